#pragma once
#include "framework/reportform.h"
#include "stock/stokdegerleme.h"

#include <QDate>
#include <QWidget>

#include <vector>

class QCheckBox;
class QComboBox;
class QToolButton;

namespace vx {

class DataSet;
class TaComboEdit;
class TaDateEdit;

// Valuation sources of the balance list ("Stok Kart Alış/Satış", "Stok Hareket") and of the
// inventory (the card, "Stok Hareket(Ortalama)", "Stok Hareket(FIFO)").
enum class BakiyeMaliyet { Kart, Hareket, Fifo };

struct StokBakiyeIstegi {
    StokSuzgeci suzgec; // ranges as "between"
    bool envanter = false;
    QDate tarih1, tarih2; // each optional; the to-date counts with its whole day
    QString garanti;       // "", "H" or "E"
    bool bakiyesizler = false; // "E": cards whose balance is 0 are listed too
    bool kritik = false;       // "E": only cards under their critical level
    bool adSirali = false;
    QString doviz;
    BakiyeMaliyet maliyet = BakiyeMaliyet::Kart;
    bool bugunKur = false;  // inventory: lines convert at the working date
    bool kdvHaric = false;  // inventory: values without VAT
};

// One card of the balance list or the inventory; quantities in base units (MIKTAR × BCARPAN),
// values in the report currency.
struct StokBakiyeSatiri {
    StokKarti kart;
    double gMiktar = 0, cMiktar = 0;
    double girTop = 0, cikTop = 0;                     // the list's valued entries and exits
    double birimFiyat = 0, bakMik = 0, birimFiyatCik = 0; // the inventory's figures
    double birimDeger = 0; // the inventory's unit value, shown as its absolute value
    double satMaliyet = 0; // the cost of the goods sold
    double bakiye() const { return gMiktar - cMiktar; }
    double bakiyeTutar() const { return birimDeger * bakiye(); }
};

// The cards with a matching line, in the chosen order, from one ordered pass over their
// movements. `oturum` is the working date, `miktarOndalik` the quantity decimals a balance
// of 0 is judged at.
std::vector<StokBakiyeSatiri> stokBakiyeHesapla(Database& db, const StokBakiyeIstegi& istek, const QDateTime& oturum,
                                                 int miktarOndalik);

// The delivered designs of the two reports.
inline constexpr auto kStokBakiyeDizayn = "stokbakiyelistesi";
inline constexpr auto kStokEnvanterDizayn = "stokenvanter";

// "Stok Bakiye Listesi" and "Stok Envanter": the query panel and its report.
class TfStokBakiyeSor : public ReportForm {
    Q_OBJECT
public:
    explicit TfStokBakiyeSor(QWidget* parent = nullptr);
    ~TfStokBakiyeSor() override;

    bool Envanter = false;
    StokSuzgecAlanlari alanlar;
    TaComboEdit* edDoviz;
    TaDateEdit *edTarih1, *edTarih2;
    QComboBox *cbGaranti, *cbBakiyesiz, *cbKritik, *cbSiralama, *cbMaliyet, *cbKurTarihi;
    QCheckBox *cbKdvHaric, *cbSatMaliyet;
    QToolButton* ToolButton3; // "     &Liste     "
    QToolButton* ToolButton4; // "Çıkış"
    DataSet* rapor() const { return m_rapor.get(); }

    void MasterShow();
    StokBakiyeIstegi istek() const;
    void ToolButton3Click();
    void ToolButton4Click();

protected:

private:
    std::unique_ptr<DataSet> m_rapor;
};

TfStokBakiyeSor* StokBakiyeSorAc(bool Envanter);

} // namespace vx
