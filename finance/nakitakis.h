#pragma once
#include <QDate>
#include <QString>

#include <vector>

namespace vx {

class Database;
class DataSet;

// The boxes of the cash-flow options page. The first thirteen are stored as letters
// ("E"/"H") in this order; the loan box is not stored and starts ticked.
struct NakitAkisSecenek {
    enum Kutu {
        Kasa,
        Banka,
        Tahmini,
        SenetGelir,
        SenetGider,
        SatisFatura,
        AlisFatura,
        CariAlacak, // hidden
        CariBorc,   // hidden
        KkAlis,
        KkSatis,
        CekGelir,
        CekGider,
        SakliKutuSayisi // the stored ones
    };
    bool kutu[SakliKutuSayisi] = {true, true, true, true, true, true, true, true, true, true, true, true, true};
    bool kredi = true;

    QString harfler() const;
    // Blank text leaves the boxes as they are; a letter missing at the end leaves its box.
    void harflerdenOku(const QString& harfler);
    bool operator[](Kutu k) const { return kutu[k]; }
};

// Where a row of the flow comes from, in the order rows of one date are listed.
enum class NakitKaynak { Kasa, Banka, Tahmini, CekGelir, CekGider, SatisFatura, AlisFatura, KkAlis, KkSatis, Kredi };

struct NakitSatiri {
    QDate TARIH;
    double BTUTAR = 0; // outflow, local currency
    double ATUTAR = 0; // inflow, local currency
    QString DOVKOD;
    double TUTAR = 0; // the source amount in its currency
    QString KODU, ACIKLAMA, KAYNAK, XWHERE, XFIRMA;
    double BAKIYE = 0;
    NakitKaynak kaynak = NakitKaynak::Kasa;
    double anahtar = 0; // the source row's key: keeps rows of one date and source in order
};

struct NakitToplam {
    int anahtar = 0; // year * 100 + week or month
    QString etiket;  // "2024 05"
    double BTUTAR = 0, ATUTAR = 0, BAKIYE = 0;
};

struct NakitAkisSorgusu {
    NakitAkisSecenek secenek;
    QDate raporTarihi;  // sources from this day on
    QDate oturumTarihi; // the day the cash and bank balances are taken at
    QString yerelDoviz;
    int ondalik = 2; // money decimals: loan instalments are rounded to them
};

// The open part of an invoice from the account's movements, one ordered pass per account.
struct FaturaHareketi {
    QDateTime HTARIH;
    double CREFNO = 0;
    QChar BA;
    double TUTARTL = 0;
    double FISNO = 0;
};
// For each asked document number (in `fisnolar`), its open part among one account's
// movements: the balance on the side of the invoice's movement (none when the account leans
// the other way) goes to that side's latest movements first. No movement: 0.
std::vector<double> faturaAcikKisimlari(std::vector<FaturaHareketi> hareketler, const std::vector<double>& fisnolar);

// Every row of the selected sources, in date, source and key order, with running balances.
std::vector<NakitSatiri> nakitAkisi(Database& db, const NakitAkisSorgusu& s);
// The same rows grouped by ISO week (labelled with the week's year) and by month.
std::vector<NakitToplam> haftalikAkis(const std::vector<NakitSatiri>& satirlar);
std::vector<NakitToplam> aylikAkis(const std::vector<NakitSatiri>& satirlar);

// The three result sets as the grids show them: the daily one keeps only rows that move money.
void gunlukSonucYaz(const std::vector<NakitSatiri>& satirlar, DataSet& out);
void toplamSonucYaz(const std::vector<NakitToplam>& toplamlar, const QString& etiketAlani, DataSet& out);

} // namespace vx
