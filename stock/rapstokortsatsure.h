#pragma once
#include "stock/stoksorguliste.h"

#include <QDate>
#include <QHash>

#include <vector>

namespace vx {

class Database;
class TaComboEdit;
class TaDateEdit;

struct OrtSatisSuresiIstegi {
    QDate tarih1{}, tarih2{}; // the to-date counts with its whole day
    QString stokKod1{}, stokKod2{}, grup{}, ok1{}, ok2{}, ok3{};
};

// The days an item was in stock over a period and the quantity that went out, fed one
// movement at a time in date order (quantities in base units).
class SatisSuresiHesabi {
public:
    SatisSuresiHesabi(const QDate& bas, const QDate& bit) : baslangic(bas), bitis(bit) {}
    void hareket(const QDate& tarih, double miktar, bool cikis);
    // Days / out (days alone without an out), two decimals, halves to even.
    double sure() const;
    int gun() const { return int(baslangic.daysTo(bitis)) - bosluk; }

    QDate baslangic, bitis;
    double giris = 0, cikis = 0;
    int bosluk = 0; // days without stock
private:
    bool m_bitti = false;
    QDate m_bittigi;
};

struct OrtSatisSuresiSatiri {
    QString stokKod, cinsi;
    bool hesaplandi = false; // false: the computed columns stay empty (a time of 0)
    QDate basTar, bitTar;
    double ftc = 0, fsure = 0;
    int fgun = 0, faragun = 0;
};

// The selected cards (by STOKKOD) and their figures from one ordered pass over their
// movements of the period.
std::vector<OrtSatisSuresiSatiri> ortalamaSatisSuresi(Database& db, const OrtSatisSuresiIstegi& istek);

inline constexpr auto kOrtSatSureListe = "L_STOKORTSATSURE";

// "Stokların Ortalama Satış Süresi".
class Tfrapstokortsatsure : public StokSorguListeFormu {
    Q_OBJECT
public:
    explicit Tfrapstokortsatsure(QWidget* parent = nullptr);

    TaDateEdit *edTarih1, *edTarih2;
    TaComboEdit *edStokKod1, *edStokKod2, *edGrup, *edOk1, *edOk2, *edOk3;

    void FormShow();
    OrtSatisSuresiIstegi istek() const;
    void surehesap();
    void tbRapor1Click() override;

protected:
    void listeOncesi() override;
    void SorguAc() override;
    void cxGrid1DblClick() override;
};

} // namespace vx
