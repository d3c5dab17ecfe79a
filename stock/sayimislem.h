#pragma once
#include "core/dataset/dataset.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>
#include <utility>

namespace vx {

class Database;

// The book balance of an item at a depot (every depot when blank) and shelf on a date:
// entries minus exits in base units. A movement without a shelf counts as the empty shelf.
double sayimBakiyeBul(Database& db, const QString& StokKod, const QString& DepoKod, const QString& RafKodu,
                      const QDateTime& Tarih);
double SayimBakiyeBul(const QString& StokKod, const QString& DepoKod, const QString& RafKodu, const QDateTime& Tarih);

// The header values the line routines read: number, depot and date of the open count.
struct SayimBasligi {
    double fisno = 0;
    QString depoKod;
    QDateTime tarih;
};

// The lines of an open count in memory with their serial buffer, and the routines that fill,
// check and write them. The count form holds one; tests drive it without a window.
class SayimSatirlari {
public:
    SayimSatirlari();

    DataSet satirlar;     // SAYIM's fields and STOKADI
    DataSet tmpTopSerino; // SAYIM_SNO's fields, the serial numbers of every line
    bool SatirYukleniyor = false;
    bool SatirEklemeIzni = false;

    std::function<SayimBasligi()> baslik;
    // Puts the header into edit mode when it is not being edited.
    std::function<void()> baslikDuzenle;

    // Fields from the dictionary; both sets opened empty.
    void alanlariYap(Database& db);

    void SayimSatirlariOku();
    // Deletes the count's SAYIM rows and inserts the lines in memory (the caller's transaction).
    void SayimSatirlariKaydet();
    // Book balance and difference for the entry panel and the imports.
    std::pair<double, double> SayimBakiyeFarkHesapla(const QString& StokKod, const QString& RafKodu, double Sayilan);
    bool SayimSatirEkle(const QString& StokKod, const QString& RafKodu, const QString& SeriNo, double Miktar,
                        double Bakiye, bool HatadaDur, bool MevcutUyar);
    // Warns about the first serial number that repeats for an item; no when one does.
    bool SayimSeriTekrarKontrol();
    // DEPOFARK, TUTAR and TUTARTL of the current line from its count, balance, price and rate.
    void satirHesapla();
    // The row of the item and shelf, -1 when the count has none.
    int satirBul(const QString& StokKod, const QString& RafKodu);

    // While an import runs: the cards of its items and their balances at the count's depot and
    // date, read in a few statements instead of some for every record.
    void onbellekDoldur(const QStringList& StokKodlari);
    void onbellekBosalt();

private:
    struct Kart {
        bool var = false;
        QString cinsi, birim, girpcns;
        double girfiyat = 0;
    };
    Kart kartOku(const QString& StokKod);
    bool m_onbellek = false;
    QHash<QString, Kart> m_kartlar;
    QHash<QString, double> m_bakiyeler;
    QHash<QString, double> m_kurlar;
    void yeniSatir();
    void indeksYap();
    static QString anahtar(const QString& stokKod, const QString& rafKodu);
    QHash<QString, int> m_indeks;
    Database* m_db = nullptr;
    // Line numbers drawn in a block and not handed out yet.
    double m_refNo = 0, m_refNoSon = -1;
};

// The uncounted item and shelf pairs of a depot on a date (balance not 0) inserted as lines
// counted 0 into the count, in one transaction. Returns the lines added.
int sayimSifirSatirlariEkle(Database& db, const SayimBasligi& sayim);

// The stock-document number an accepted count wrote; 0 when the acceptance was refused
// (its message shown) and nothing was written.
double sayimKabulYaz(Database& db, double SayimFisNo);

// Deletes the count: its lines' serial numbers, the lines and the header (caller's transaction).
void sayimSil(Database& db, double SayimFisNo);

// "Bir depo için aynı anda birden fazla sayım kaydı olamaz." when another count has the depot.
bool sayimDepoBos(Database& db, double FisNo, const QString& DepoKod);

// The report statements: every card counted nowhere; the cards uncounted at the depot with
// stock there (MIKTAR above 0).
QString sayilmayanlarSql();
QString bakiyeliSayilmayanlarSql();

} // namespace vx
