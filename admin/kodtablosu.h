#pragma once
#include "framework/form1.h"

#include <QPair>
#include <QString>

#include <functional>

namespace vx {

class Database;
class TableDataSet;

// Change lock of the shared code lists (OKOD codes, districts, cities): parameter
// OKODCHNGE "H" refuses with its message and a silent abort; any other value allows.
void ortakKodKilidi();
// Yes when Table has a row whose Field equals Value; a table this firm does not have yet
// counts as empty.
bool hareketVar(Database& db, const QString& Table, const QString& Field, const QString& Value);
// "a;b" split at the first ";" (the second part empty without one).
QPair<QString, QString> ikiParca(const QString& text);
// The connection of the code forms that were given none.
Database& kodBaglantisi();
// A code form's prefill: the entry page on a new record with the fields written.
void kodOnDegerYaz(TfBaseFormDBM& form, const QList<QPair<QString, QString>>& fields);

// What a code form keeps for a code typed elsewhere: the code to prefill and, for a new
// record a lookup edit asked for, the key field handed back and who receives it.
struct KodDonusu {
    virtual ~KodDonusu() = default;
    QString Kod;                                   // prefill
    QString DonusAlani;                            // the key field handed back
    std::function<void(const QString&)> KodDondur; // receives the saved code
};

// The code form over either base: the single-table form or the card form.
template <class Base>
class KodFormu : public Base, public KodDonusu {
public:
    explicit KodFormu(QWidget* parent = nullptr) : Base(parent) {}

protected:
    Database& vt() { return this->Baglanti ? *this->Baglanti : kodBaglantisi(); }
    // After the save: the saved key goes back once to whoever asked for the new record.
    void dSetAfterPost() override
    {
        const QString kod = DonusAlani.isEmpty() ? QString() : this->master().FieldByName(DonusAlani).asString();
        Base::dSetAfterPost();
        if (KodDondur && !kod.isEmpty()) {
            auto back = std::move(KodDondur);
            KodDondur = nullptr;
            back(kod);
        }
    }
    // The entry page on a new record (started here unless new-record mode did) with the
    // fields written.
    void onDegerYaz(const QList<QPair<QString, QString>>& fields) { kodOnDegerYaz(*this, fields); }
};

// The thin single-table code form.
class TfKodTablosu : public KodFormu<TfBaseFormDBM> {
    Q_OBJECT
public:
    using KodFormu::KodFormu;
};

// The code card: the entry page edits a live table the descendant places on the form.
class TfKodKarti : public KodFormu<TForm1> {
    Q_OBJECT
public:
    using KodFormu::KodFormu;

protected:
    // The table of the card on the form's connection with its dictionary fields.
    void kartTablosuHazirla(TableDataSet& table);
};

// The open routine's common steps: the query-filter screen when asked (cancel: none), the
// form, its modes and the prefill. MasterShow is the caller's.
template <class F>
F* kodFormuOlustur(bool sorgu, bool yeni, const QString& filtre, const QString& liste, const QString& kod,
                   const QString& table, const QString& baslik);
bool kodSorgusu(bool sorgu, const QString& table, const QString& baslik, QString& where, QString& top);
QWidget* kodFormSahibi();

} // namespace vx

#include "framework/formopen.h"

template <class F>
F* vx::kodFormuOlustur(bool sorgu, bool yeni, const QString& filtre, const QString& liste, const QString& kod,
                       const QString& table, const QString& baslik)
{
    QString where, top;
    if (!kodSorgusu(sorgu, table, baslik, where, top)) return nullptr;
    F* f = openMdiForm<F>(kodFormSahibi());
    f->YeniKayitModu = yeni;
    f->SabitFiltre = filtre;
    f->ListeGizle = liste;
    f->SorguModu = sorgu;
    if (sorgu) {
        f->SorguFiltre = where;
        f->SorguTop = top;
    }
    f->Kod = kod;
    return f;
}
