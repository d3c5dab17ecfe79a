#pragma once
#include "core/dataset/dbdataset.h"
#include "finance/financeshared.h"
#include "framework/belgecikti.h"
#include "framework/formregistry.h"
#include "framework/mastdet2.h"

#include <QDate>
#include <QDialog>

#include <memory>

class QAction;
class QLineEdit;
class QToolButton;

namespace vx {

class TaCalcEdit;
class TaDateEdit;

// The due date of a card's instalment: day KSONGUN (1 when empty or not a number) of the
// month after the date, the month's last day when it is shorter.
QDate kkVadeTarihi(const QDate& Tarih, const QString& KSonGun);
// The card's KSONGUN.
QString kkSonGun(const QString& BKodu);

// One instalment of a plan.
struct KKTaksit {
    QDate vade;
    double tutar = 0;
};
// Count instalments of the total, each rounded to the money decimals with the remainder on
// the last, so that they add up to the total; due the first due date plus 0, 1, 2 ...
// months (the month's last day where the day is missing).
QList<KKTaksit> kkPlan(double Toplam, int Sayi, const QDate& IlkVade, int Ondalik);

// "Kredi Kartı Slip Girişi": a purchase paid or a sale collected by one of the firm's cards,
// with its instalments; saving writes the card's BANKAH row and the account's CARIHAR row.
class Tfkredik : public FinansBelgeFormu {
    Q_OBJECT
public:
    explicit Tfkredik(QWidget* parent = nullptr);
    static const FormDeclaration& declaration();

    TableDataSet kkm; // the slip
    DataSet kkh;      // its instalments
    SatirKaynagi satirKaynagi{dSourceh, kkh};
    QString Metin;    // the opener's text, kept
    bool Yukleniyor = false;

    QAction *PlanOlustur1 = nullptr, *CariKart1 = nullptr;
    BelgeCiktilari cikti{*this, {.baslik = &kkm}}; // "Cari Kart": the slip's account

    void MasterShow() override;
    void kkhRefresh(); // the instalments of the slip from the database
    void toplamal();
    void PlanOlustur1Click();

protected:
    void dSetNewRecord() override; // kkmNewRecord
    void saveQuestions() override;
    void dSetBeforePost() override; // kkmBeforePost, its writes
    void deleteQuestions() override;
    void dSetBeforeDelete() override; // kkmBeforeDelete
    void satirlariTekrarOku() override { kkhRefresh(); }
    // The slip's log row of `tur`, the instalments' key beside its own.
    void belgeLogu(const QString& tur) override;

private:
    void kkhNewRecord();
};

// "Ödeme/Tahsilat Planı Oluştur": equal instalments added to the slip's.
class Tfkredikpln : public QDialog {
    Q_OBJECT
public:
    Tfkredikpln(Tfkredik& Slip, QWidget* parent = nullptr);
    TaCalcEdit* edtToplam;
    QLineEdit* edtTaksit;
    TaDateEdit* edtIlkVade;
    QToolButton *btnTamam, *btnCikis;

    void FormShow();
    void btnTamamClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    Tfkredik& m_slip;
};

// New record, the query dialog first, the fixed condition, a text kept on the form, a value
// not read, the values the condition names (bound).
Tfkredik* kredikAc(bool YeniKayitModu, bool SorguModu, const QString& SabitFiltre, const QString& Metin,
                   const QString& Diger, const Params& Parametreler = {});
void declareKredik();

} // namespace vx
