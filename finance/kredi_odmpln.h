#pragma once
#include "core/dataset/dataset.h"

#include <QDate>
#include <QList>
#include <QWidget>

class QLabel;
class QToolButton;

namespace vx {

class Database;
class DataGrid;
class TaCalcEdit;
class TaDateEdit;

// What a plan is computed from: the edits of the plan form.
struct KrediBilgisi {
    double tutar = 0;  // principal
    double vade = 0;   // number of monthly instalments, cut to a whole number
    double faiz = 0;   // monthly rate in percent
    double bsmv = 0;   // fractions of the interest
    double kkdf = 0;
    QDate bastar;      // the first instalment falls one month after it
    QString dovkod;
};

// One instalment (a KRH row).
struct KrediTaksit {
    double REFNO = 0;
    int TAKSITNO = 0;
    QDate VADE;
    double TAKSITTUTARI = 0, TAKSITANAPARA = 0, TAKSITFAIZ = 0, KKDF = 0, BSMV = 0, ANAPARABAKIYE = 0;
    QString ODENDI = QStringLiteral("H");
    double TAKSITTUTARTL = 0;
    QString DOVKOD;
    double DOVKUR = 1;
    bool paid() const { return ODENDI == QLatin1String("E"); }
};

// The annuity of the plan: the rate with both taxes on the interest.
double Kredi_Hesapla(double Tutar, double Faiz, int Vade, double Bsmv, double Kkdf);
// Two decimals, halves to even.
double krediYuvarla(double v);
// The plan of the loan; the paid instalments of `eski` are kept with their numbers, values
// and REFNO, and replace the computed instalment of the same number. Empty when the data
// cannot be computed (see krediHesaplanabilir).
QList<KrediTaksit> krediPlani(const KrediBilgisi& k, const QList<KrediTaksit>& eski);
bool krediHesaplanabilir(const KrediBilgisi& k);
// The refusal of a save, empty when the plan may be saved.
QString krediPlaniKontrol(double tutar, const QList<KrediTaksit>& plan);
// Replaces the plan of the loan and updates its card, in one transaction; rows without a
// REFNO get one from counter "KRHREFNO" and keep it in `plan`.
void krediPlaniKaydet(Database& db, const QString& krediKodu, const KrediBilgisi& k, QList<KrediTaksit>& plan);

// "Geri Ödeme Planı": the monthly instalments of one loan, computed or typed, kept in
// memory until "Kaydet".
class TfKredi_OdmPln : public QWidget {
    Q_OBJECT
public:
    explicit TfKredi_OdmPln(QWidget* parent = nullptr);
    ~TfKredi_OdmPln() override;

    QString KrediKodu;
    QString KrediDovizKodu;
    bool Okunuyor = false;
    bool Degisti = false;
    DataSet dxTmp; // the plan rows

    TaCalcEdit *KrediTutari, *VadeSayisi, *FaizOrani, *bsmv, *kkdf;
    TaDateEdit* bastar;
    QLabel *aylilkTaksit, *toplamodeme, *toplamfaiz, *toplamBSMV, *toplamkkdf;
    QToolButton *btnHesapla, *btnYeni, *btnAraya, *btnIptal, *ToolButton2, *btnOdendi, *btnRapor, *btnExcel,
        *btnListDiz, *btnCikis;
    DataGrid* cxGrid1;

    void mastershow();
    void SorguAc();
    void KrediHesap();
    void KrediHesap2();
    void ToolButton2Click(); // "Kaydet"
    void YeniKayitClick(bool araya);
    void IptalClick();
    void OdendiClick(); // marks the current instalment paid or open
    void RaporClick();
    void ExcelClick();
    void ListeDizayniClick();

    KrediBilgisi bilgi() const;
    QList<KrediTaksit> satirlar() const;
    void satirlariYaz(const QList<KrediTaksit>& plan);

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool elle() const; // the current row was typed by hand
    bool m_closing = false;
};

TfKredi_OdmPln* Kredi_OdmPlnAc(const QString& KrediKodu);

} // namespace vx
