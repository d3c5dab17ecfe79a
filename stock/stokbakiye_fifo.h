#pragma once
#include "stock/stokdegerleme.h"
#include "stock/stoksorguliste.h"

#include <QDate>

#include <vector>

class QCheckBox;
class QComboBox;

namespace vx {

class TaComboEdit;
class TaDateEdit;

struct FifoEnvanterIstegi {
    StokSuzgeci suzgec;
    QDate tarih1, tarih2; // the period; the to-date counts with its whole day
    QString doviz;        // report currency
    bool adSirali = false; // ordered by CINSI, else by STOKKOD
    bool kdvHaric = false; // GIRFIYAT without the card's VAT
};

// One card of the periodic inventory. Quantities in base units (MIKTAR × BCARPAN), values in
// the report currency; FIFO values over the card's lines at the depot and shelf.
struct FifoEnvanterSatiri {
    QString stokKod, cinsi, birim, sgrup1, saticiKod, girPcns, satPcns;
    double girFiyat = 0, satFiyat = 0, krtStok = 0;
    double acilisMiktar = 0;  // XDBADET: before the from-date
    double giris = 0, cikis = 0; // XDIGIRIS, XDICIKIS: in the period
    double kapanisMiktar = 0; // XDSADET: up to the end of the to-date
    double girisTutar = 0;    // XDIGTUTAR
    double girisFiyat = 0;    // XGDGFIYAT
    double cikisMaliyet = 0;  // XGFIFO, XDICTUTAR
    double cikisFiyat = 0;    // XGDCFIYAT
    double acilisDeger = 0;   // XCFIFO2, XDBTUTAR
    double kapanisDeger = 0;  // XCFIFO, XDSBTUTAR
};

// The cards with a matching line, in the chosen order, from one ordered pass over their
// movements; cards whose opening, entries and exits all round to 0 at `miktarOndalik`
// decimals are left out.
std::vector<FifoEnvanterSatiri> stokFifoEnvanter(Database& db, const FifoEnvanterIstegi& istek, int miktarOndalik);

// "Dönemsel Stok Envanter (FIFO)".
class TfStokBakiye_Fifo : public StokSorguListeFormu {
    Q_OBJECT
public:
    explicit TfStokBakiye_Fifo(QWidget* parent = nullptr);

    StokSuzgecAlanlari alanlar;
    TaComboEdit* edDoviz;
    QComboBox *cbSiralama, *cbKurTarihi;
    TaDateEdit *edTarih1, *edTarih2;
    QCheckBox* cbKdvHaric;

    void MasterShow();
    FifoEnvanterIstegi istek() const;
    void tbRapor1Click() override;

protected:
    void SorguAc() override;
    void cxGrid1DblClick() override;
};

TfStokBakiye_Fifo* StokBakiye_FifoAc();

inline constexpr auto kStokFifoListe = "L_STOKFIFO";

} // namespace vx
