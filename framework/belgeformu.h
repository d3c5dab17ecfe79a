#pragma once
#include "framework/baseformdbmd.h"

namespace vx {

class Database;

// What the document base does for a document, declared in its constructor. A form that
// declares no table gets none of it.
struct BelgeTanimi {
    QString tablo{};   // the header table ("SIPM"); its revision copy "D" on a delete
    QString anahtar{}; // the document's number in it ("SIPNO")
    // The delete: BELGE's column of the document ("Döküman/Belge linkleri silinsin mi?"
    // asked, the links deleted on yes); empty: not asked.
    QString belgeSutunu{};
    QString silmeLogu{}; // LOGBILGI's table of the delete ("SERFATURA"); empty: none
    // The save's checks: a refusal is followed by "Kayıt işlemi tamamlanamadı".
    bool kontrolReddiBildirilir = true;
};

// The header-and-lines document: the shell every document shares, its own steps as hooks.
//  - one document shown alone: tekBelgeSec before the base's MasterShow, tekBelgeYoksaUyar after;
//  - the save's checks: belgeKontrolu, a plain check that refuses with its message (u4Uyari,
//    then Abort); the line being edited is posted first;
//  - the delete: its own checks, the period check, the links question; inside the
//    transaction the revision copy, the links, the document's own deletes and the log row.
class TfBelgeFormu : public TfBaseFormDBMD {
    Q_OBJECT
public:
    explicit TfBelgeFormu(QWidget* parent = nullptr);

    BelgeTanimi belge;

    // The document `no` of the header table alone, within the form's fixed filter (not on
    // a new record, nor for no number). When it is there, or `bulunmasaDa`, the filter holds
    // it only and the list is hidden. False when asked for and not there.
    bool tekBelgeSec(double no, bool bulunmasaDa = false);
    bool tekBelge() const { return m_tekBelge; }
    bool tekBelgeBulundu() const { return m_tekBelge && m_bulundu; }
    // "Kayıt bulunamadı" when the document asked for is not there; true then.
    bool tekBelgeYoksaUyar();

protected:
    // The save's checks, before the transaction (see kontrolEdilsin).
    virtual void belgeKontrolu() {}
    // False: the save runs without the checks this time.
    virtual bool kontrolEdilsin() { return true; }
    // A check refused, before the failure text.
    virtual void kontrolReddedildi() {}

    // The delete's own checks before the period check (a lock may be taken first); those
    // after it.
    virtual void silmeKontrolleri() {}
    virtual void silmeSorulari() {}
    // The delete's checks refused (a lock they took goes back).
    virtual void silmeReddedildi() {}
    // Inside the delete's transaction: before the revision copy; the document's own
    // deletes after the links; the text of the log row.
    virtual void silmeOncesi() {}
    virtual void belgeyiSil(Database&, double) {}
    virtual QString silmeBilgisi() const { return QString(); }

    double belgeNo() const;

    void saveQuestions() override;
    void deleteQuestions() override;
    void dSetBeforeDelete() override;

private:
    bool tanimli() const { return !belge.tablo.isEmpty(); }
    bool m_tekBelge = false;
    bool m_bulundu = true;
    bool m_belgeLinkleriSilinsin = false;
};

} // namespace vx
