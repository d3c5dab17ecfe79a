#pragma once
#include "stock/stoksorguliste.h"

#include <QDate>

#include <vector>

class QComboBox;

namespace vx {

class Database;
class TaComboEdit;
class TaDateEdit;

// How the cost of the quantity sold is taken.
enum class KarZararMaliyet { OrtalamaTamami, OrtalamaTarihKontrol, KartAlisFiyati };

struct KarZararIstegi {
    QDate tarih1, tarih2; // the to-date counts with its whole day
    QString stokKod1, stokKod2, grup, ok1, ok2, ok3, fOzelKod;
    KarZararMaliyet maliyet = KarZararMaliyet::OrtalamaTamami;
};

struct KarZararSatiri {
    QString stokKod, cinsi, sgrup1;
    double alisTutar = 0, satisTutar = 0, alisMiktar = 0, satisMiktar = 0;
    double satMaliyet = 0, vergi = 0, kar = 0;
};

// The invoice lines (KAYNAK "F") of the range grouped per item, ordered by STOKKOD, with the
// cost of the quantity sold, all from one grouped query (the cards' prices converted here).
std::vector<KarZararSatiri> stokKarZarar(Database& db, const KarZararIstegi& istek);

// "Stok Kar Zarar Listesi".
class Tfstok_karzarar : public StokSorguListeFormu {
    Q_OBJECT
public:
    explicit Tfstok_karzarar(QWidget* parent = nullptr);

    TaDateEdit *edTarih1, *edTarih2;
    TaComboEdit *edStokKod1, *edStokKod2, *edGrup, *edOk1, *edOk2, *edOk3, *edFOzel;
    QComboBox* cbMaliyet; // "Maliyet Hesabı"

    void mastershow();
    KarZararIstegi istek() const;
    void tbRapor1Click() override;

protected:
    void listeOncesi() override;
    void SorguAc() override;
    void cxGrid1DblClick() override;
};

Tfstok_karzarar* stok_karzararAc();

inline constexpr auto kStokKarZararListe = "L_STOKKARZARAR";

} // namespace vx
