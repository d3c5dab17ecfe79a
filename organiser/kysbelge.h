#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/form1.h"
#include "framework/formregistry.h"

#include <QPointer>

class QAction;
class QToolButton;

namespace vx {

// A form that recounts when a quality document's card or list it opened closes.
class KysPanoSahibi {
public:
    virtual ~KysPanoSahibi() = default;
    virtual void EkranYenile() = 0;
};

// Tells the opener that a card or list it opened has closed; errors there are ignored.
void kysPanoyuYenile(QWidget* Cagiran);

// "Kalite Dökümanları": a quality document (KYSBELGE) with its stored file (BELGEBLOB).
// Kind "H" takes part in the approval workflow; kind "E" is kept under its own right.
class Tfkysbelge : public TForm1 {
    Q_OBJECT
public:
    explicit Tfkysbelge(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    TableDataSet KYSBELGE;
    QueryDataSet qDizin;
    QString Deger;               // the kind, "H" or "E"
    QPointer<QWidget> Cagiran;   // the form that opened the card
    QString SecilenDosya;        // chosen, not stored yet
    bool DosyaSecildi = false;
    bool YeniKayit = false;
    QWidget* tsKayitBilgileri = nullptr;
    QToolButton* btnKlasoreEkle = nullptr;
    QAction* DokumanEkle1 = nullptr;

    void MasterShow() override;
    void TabSheet1Show() override;
    void DokumanEkleClick(); // "Döküman Ekle" and "Klasöre Döküman Ekle"
    void BelgeKopyala();
    double refno() const;

protected:
    void dSetNewRecord() override;
    void dSetBeforeEdit() override;
    void dSetBeforePost() override;
    void dSetAfterPost() override;
    void dSetBeforeDelete() override;
    bool FormClose() override;
};

// Opens the documents: the fixed condition joined with the user's authority filter, the
// query screen first when asked (cancelled: none); `ek` "deger" is the kind ("H" or "E"),
// `Cagiran` the board refreshed after a change.
Tfkysbelge* kysbelgeAc(const FormOptions& options, QWidget* Cagiran = nullptr);

void declareKysbelge();

} // namespace vx
