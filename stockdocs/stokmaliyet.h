#pragma once
#include "core/dataset/dataset.h"
#include "framework/reportform.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>

class QComboBox;
class QStackedWidget;
class QToolButton;

namespace vx {

class Database;
class DataGrid;
class TaComboEdit;
struct FormOptions;

// The cost methods in the order of the choice list; the texts are also the values of the
// parameter STK_MALIYET.
const QStringList& stokMaliyetYontemleri();

// What the cost of a document's lines is computed with.
struct StokMaliyetIstegi {
    int yontem = -1;          // index into stokMaliyetYontemleri(); none: no purchase basis
    QString raporDoviz;       // the report currency
    QDateTime tarih;          // the document date
    bool kurBul = true;       // rates the caller does not give are read from KUR
    double usdKur = 0, eurKur = 0, gbpKur = 0, jpyKur = 0; // the document's own rates of "D", "E", "S", "Y"
    double masrafYuzde = 0;   // above 0: overrides the items' MASRAFYUZDE
    double bolenYuzde = 0;    // the sales amount and discount are divided by (100 + this) / 100
};

struct StokMaliyetSatiri {
    QString STOKKOD, CINSI;
    double MIKTAR = 0, ALISKATSAYI = 0, TUTAR = 0, INDIRIM = 0, NETFIYAT = 0, NETFIYAT2 = 0, ALISTUTAR = 0,
           ALISINDIRIM = 0, ALISMASRAF = 0, ALISNET = 0, KAR = 0, KARY = 0, DIPFIYAT = 0, DIPTUTAR = 0, SAT_DIP = 0,
           BIRIMSFIYAT = 0, BIRIMAFIYAT = 0;
};

// Cost, expenses, profit and margin of every line of `lines`, from the first, in the report
// currency; the lines are read without moving their cursor. The purchases of all the items
// are read in one grouped query and every rate through one cache. A line of quantity 0 has
// unit figures 0. Lines without a column the computation reads (GIRISKONTO aside) fail
// with the dataset's error.
std::vector<StokMaliyetSatiri> stokMaliyetHesapla(Database& db, const DataSet& lines, const StokMaliyetIstegi& istek);

// The footers: sum of KAR over sum of ALISNET × 100 (100 when no cost), and over the rows
// with a floor amount the sum of NETFIYAT over the sum of DIPTUTAR (0 when none has one).
double stokMaliyetKarYuzdesi(const std::vector<StokMaliyetSatiri>& rows);
double stokMaliyetSatisDip(const std::vector<StokMaliyetSatiri>& rows);

// "Stok Maliyet": the query page (report currency, cost method), then the result list.
class Tfstokmaliyet : public ReportDialog {
    Q_OBJECT
public:
    Tfstokmaliyet(const QString& caption, DataSet& lines, const StokMaliyetIstegi& istek, QWidget* parent = nullptr);
    ~Tfstokmaliyet() override;

    QToolButton *tbListe, *tbRapor, *tbDizayn, *tbCikis;
    QStackedWidget* PageControl1; // 0 "Sorgu", 1 "Liste"
    TaComboEdit* edDoviz;         // "Rapor Döviz Cinsi"
    QComboBox* cbMaliyet;         // "Maliyet Hesabı"
    DataGrid* cxGrid1;
    DataSet dbMaliyet;
    std::vector<StokMaliyetSatiri> sonuc;

    void tbListeClick();
    void tbCikisClick();
    void tbRaporClick();
    void tbDizaynClick();
    void hesapla();

private:
    void sorguDurumu();
    QString m_caption;
    DataSet& m_lines;
    StokMaliyetIstegi m_istek;
};

// Shows the window modally on the caller's lines, which it only reads. `ek`: "Caption",
// "Lines" (datasetOption), "KurBul", the document date "Tarih", its "UsdKur", "EurKur",
// "GbpKur" and "JpyKur" rates (0 or none: none), "MasrafYuzde" (0 or none: the items'),
// "BolenYuzde", and "Cagiran" naming the caller ("furetimhar", "irsaliye", "firsat",
// "teklif"), the computation the same for all. Without the lines nothing shows.
void stokmaliyetAc(const FormOptions& Options);

// The window while it is shown (tests answer it through the dialog host).
extern Tfstokmaliyet* fstokmaliyet;

inline constexpr auto kStokMaliyetListe = "L_STOKMALIYET";

} // namespace vx
