#pragma once
#include "stock/stokanalizformu.h"
#include "stock/stoksorguliste.h"

#include <QDate>

class QComboBox;

namespace vx {

class Database;
class TaComboEdit;
class TaDateEdit;

struct ToplamSatisIstegi {
    QDate tarih1{}, tarih2{}; // each when set; the to-date counts with its whole day
    QString stokKod1{}, stokKod2{}, stokGrup{};
    bool musteriBazli = false; // grouped by item and account
};

// The layout's select list without XMIKTAR and XTUTAR; refused when an entry could reach
// past its own column (a comment, a separator, an open quote).
QString toplamSatisSahalari(const QString& sahaListesi);

// The invoice lines (KAYNAK "F") of the range per item (and account): the layout's columns
// and XMIKTAR / XTUTAR, sales less returns received (base units, NETTUTAR), largest first.
StockReportSql toplamSatisSorgusu(const QString& sahaListesi, const ToplamSatisIstegi& r);

inline constexpr auto kToplamSatisStokListe = "L_STOK_TOPLAMSATRAKAM";
inline constexpr auto kToplamSatisCariListe = "L_STOK_TOPLAMSATRAKAMCARI";

// "Toplam Satış Rakamları".
class Tfstok_toplamsatisrakam : public StokSorguListeFormu {
    Q_OBJECT
public:
    explicit Tfstok_toplamsatisrakam(QWidget* parent = nullptr);

    TaComboEdit *edStokKod1, *edStokKod2, *edGrup;
    TaDateEdit *edTarih1, *edTarih2;
    QComboBox* ComboBox1; // "Rapor Tipi"

    void mastershow();
    ToplamSatisIstegi istek() const;
    QString listeKodu() const;
    void ComboBox1Change();
    void sorguac();
    void tbRapor1Click() override;

protected:
    void listeOncesi() override;
    void SorguAc() override;
    void cxGrid1DblClick() override;
};

Tfstok_toplamsatisrakam* stok_toplamsatisrakamAc();

} // namespace vx
