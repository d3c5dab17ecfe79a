#pragma once
#include "core/raporyazdir.h"
#include "core/dataset/dataset.h"
#include "stock/stokanalizformu.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace vx {

class Database;
class TaComboEdit;
class TaDateEdit;

// The filter panel of the invoice analysis and list. Each date end is used when set (the
// to-date with its whole day); a code range when either edit is not blank.
struct FatAnalizFiltre {
    QDate Tarih1, Tarih2, SevkTarih1, SevkTarih2;
    QString EvrakNo1, EvrakNo2, Ok11, Ok12, Ok21, Ok22, Kodu1, Kodu2;
    QString OzelKod11, OzelKod12, OzelKod21, OzelKod22, OzelKod31, OzelKod32; // KART.OZELKOD1..3
    QString FatOzelKod1, FatOzelKod2; // STKFIS.OZELKOD
    QString ParaCinsi, FaturaCinsi, KdvOrani;
    bool KdvHaric = false;
};

// FROM and WHERE over STKFIS A (joined with its account's card B when any account special
// code edit holds text); `liste` adds the kind filter.
StockReportSql fatKosulu(const FatAnalizFiltre& f, bool liste);
// The sums of each document day (TARIH, GKDV, CKDV, GTOP, GITOP, CTOP, CITOP).
StockReportSql fatAnalizSorgusu(const FatAnalizFiltre& f);
// One row per month number of TARIH: AYNO, AY, GKDV, CKDV, FKDV, GTOP, GITOP, CTOP, CITOP, FTOP.
void fatAnalizYukle(DataSet& d, Database& db, const FatAnalizFiltre& f);
// The documents by date as read (TARIH the day): TARIH, EVRAKNO, FISTURU, KODU, FKDV, KDVTOP, GC, ARATUTAR,
// GENTOPC, DOVKOD.
StockReportSql fatListSorgusu(Database& db, const FatAnalizFiltre& f);

// The list's sums: GENTOPC per configured currency (in the order of `kodlar`; another
// currency adds to none) and the four amount columns.
struct FatListToplam {
    double Doviz[4] = {0, 0, 0, 0};
    double Kdv = 0, Alis = 0, Satis = 0, AraTutar = 0;
};
// One row per document by date: TARIH, EVRAKNO, FISTURU, KODU, FIRMA, FKDV, KDVTOP, ALISFAT,
// SATISFAT, ARATUTAR and GENTOPC (both negated for incoming documents), DOVKOD; the sums
// taken on the way.
FatListToplam fatListYukle(DataSet& d, Database& db, const FatAnalizFiltre& f, const QString (&kodlar)[4]);

// The month rows as a bar chart (sales, purchases, returns), PNG bytes.
QByteArray fatAnalizGrafigi(DataSet& analiz, QSize boyut = QSize(700, 300));

// "Fatura Analizi" (kind "A") and "Fatura Listesi" (kind "L"): one filter panel, straight to
// the report preview.
class TfFatAnaliz : public StockQueryForm {
    Q_OBJECT
public:
    explicit TfFatAnaliz(QWidget* parent = nullptr);
    ~TfFatAnaliz() override;

    QString Tur;
    TaDateEdit *edTarih1, *edTarih2, *edSevkTarih1, *edSevkTarih2;
    QLineEdit *edEvrakNo1, *edEvrakNo2, *edKdv;
    TaComboEdit *edOk11, *edOk12, *edOk21, *edOk22, *edKodu1, *edKodu2;
    TaComboEdit *edOzelKod11, *edOzelKod12, *edOzelKod21, *edOzelKod22, *edOzelKod31, *edOzelKod32;
    TaComboEdit *edFatOzelKod1, *edFatOzelKod2, *edParaCinsi;
    QComboBox* cmbFaturaCinsi;
    QLabel* lblFaturaCinsi;
    QCheckBox* chkKdvHaric;
    DataSet veri;   // frxDB1 / frxDB2
    DataSet grafik; // the chart's picture, one row

    FatAnalizFiltre filtre() const;
    void MasterShow();
    void ToolButton3Click() override;
    void FatAnaliz();
    void FatList();
};

TfFatAnaliz* FatAnalizAc(const QString& Tur);

} // namespace vx
