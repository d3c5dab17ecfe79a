#pragma once
#include "core/dataset/dataset.h"
#include "core/db/database.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace vx {

class Database;

// One source of the integration: the number the screen is opened with, its menu code,
// caption, listing layout, table and key, and the origin letter of its vouchers.
struct EntegrasyonKaynagi {
    int no;
    const char* menuKodu;
    QString baslik;
    QString liste;
    QString tablo;
    QString anahtar;
    QString kaynak;
};
// Sources 0 to 6; any other number raises DbError.
const EntegrasyonKaynagi& entegrasyonKaynagi(int no);
// The first source of an origin letter ("F": the purchase invoices); nullptr for a letter
// the integration does not write ("M", "K").
const EntegrasyonKaynagi* entegrasyonKaynagiHarf(const QString& harf);
// The rows of a source table a voucher of the letter holds (:MHFISNO, the voucher number),
// by date and key; empty for a letter without a source.
QString entegreFisSorgusu(const QString& kaynak);

// The posting periods of cmbGrup, by index.
enum EntegrasyonPeriyodu { OnGunluk = 0, Gunluk = 1, Birebir = 2 };

// A working voucher line (tmpFish): REFNO is the line key that names its source row.
struct EntFisSatiri {
    double REFNO = 0;
    double FISNO = 0;
    QString FISTURU;
    QDateTime TARIH;
    QString HESAPKODU, MASMERKOD, ACIKLAMA, DOVKOD;
    double DOVKUR = 1, BORC = 0, ALACAK = 0, BORCTL = 0, ALACAKTL = 0;
    int BA = 0;
    int SATIRNO = 0;
    double MIKTAR = 0;
    double XGRUP = 0;
};

// A working voucher header (tmpFism).
struct EntFisBasligi {
    QString FISTURU;
    double FISNO = 0;
    QString EVRAKNO;
    QString DOVKOD;
    double DOVKUR = 1;
    QString KAYNAK;
    double XGRUP = 0;
    QDateTime TARIH;
    double TBORCTL = 0, TALACAKTL = 0, TBORCTLBAKIYE = 0, TALACAKTLBAKIYE = 0;
};

// The link of a posted source row to the line that carries it (tmpFish2).
struct EntFisBaglantisi {
    double FISNO = 0;
    double REFNO = 0;    // line key
    double HARREFNO = 0; // key of the source row
};

// An account with its cost centre.
struct EntHesap {
    QString kod, masraf;
};

struct EntUyari {
    QString UYARI;
    double REFNO = 0;
};

// The integration of one source without a window: the listing of the unposted movements
// (qch copied into qchM), the working sets of a posting run and its writing. A run writes
// all its vouchers, lines and marks in one transaction of the connection, or nothing.
class IntegrationRun {
public:
    IntegrationRun(Database& db, int kaynak);

    const EntegrasyonKaynagi& Kaynak;

    // The choices of the screen.
    QDate Tarih1, Tarih2;
    int Grup = OnGunluk;        // cmbGrup
    bool SatirBirlestir = true; // cmbSatir "Evet"
    bool DovizGrupla = false;   // cmbDoviz "Evet"

    DataSet qchM; // the listing, SEC "E" ticked, "H" unticked

    std::vector<EntFisSatiri> tmpFish;
    std::vector<EntFisBasligi> tmpFism;
    std::vector<EntFisBaglantisi> tmpFish2;
    std::vector<EntUyari> tmpUyari;
    QStringList tmpMesaj;

    // The source's listing statement, its parameters TARIH1, TARIH2 and GRUP1..GRUP3.
    QString listeSql() const;
    Params listeParametreleri() const;
    // False, listing nothing, with "Farklı ay girmeyiniz" when the dates lie in different months.
    bool mhListe_Refresh();
    void listeKapat(); // the listing emptied, as after a run
    bool listeAcik() const { return qchM.Active(); }

    // The rows of the listing: ticked or unticked, every one.
    void TopluSec(const QString& sec);
    void secimDegistir(int row); // "E" <-> "H"

    // The run: the source's posting rule, then the listing closed. Nothing without a listing.
    // False when the writing failed and was rolled back.
    bool btnfisolusturClick();
    int yazilanFisAdedi() const { return m_yazilan; }

    void mhCarEnt();
    void mhBankaEnt();
    void mhKredikEnt();
    void mhCekEnt();
    void mhSenEnt();
    void mhFatEnt();

    void muhfis_har_ekle_2t(const QString& FisTuru, const QString& HesapKodu, double RefNo, double FisNo,
                            const QDateTime& Tarih, const QString& MasMerKod, const QString& Aciklama,
                            const QString& DovKod, double DovKur, double Borc, double Alacak, double BorcTL,
                            double AlacakTL, int BA, int SatirNo, double Miktar, double XGrup, double HarRefNo);
    void tmpfis_master_create(const QString& Kaynak);
    void tmpfis_kontrol() {}
    bool tmpfis_muhfis_create(const QString& Tablo, const QString& Anahtar);
    double muhfis_ekle_t(EntFisBasligi& h, double fisNo);
    void muhfis_upd(double FisNo, const QString& Tablo, const QString& Anahtar);

    void UyariEkle(const QString& Uyari, double RefNo);
    void MesajEkle(const QString& Mesaj);

private:
    // The tables, prefix and account slots of cheque or note slips.
    struct Bordro;
    void bordroEnt(const Bordro& b);
    // Starts a rule: the description keys read, the working sets emptied, the first message.
    void kuralBasla();
    // Each ticked row of the listing in order, with its count from 0.
    void isaretliSatirlar(const std::function<void(int row, int sayac)>& satir);
    // The headers, the hook and the writing, with the source's origin letter, table and key.
    void kuralBitir();
    // The rate of a row: local amount / amount for a foreign currency (1 when the amount is 0).
    double kur(const QString& dovKod, double tutar, double tutarTL) const;
    void ikiSatir(const QString& fisTuru, const QString& borcHesap, const QString& borcMasraf,
                  const QString& alacakHesap, const QString& alacakMasraf, double borcAnahtar, double alacakAnahtar,
                  int row, const QDateTime& tarih, const QString& aciklama);
    // The two lines of an amount: debit line number borcSatirNo, credit line number 2.
    void ikiSatir(const QString& fisTuru, const EntHesap& borc, const EntHesap& alacak, double borcAnahtar,
                  double alacakAnahtar, int borcSatirNo, int row, const QDateTime& tarih, const QString& aciklama,
                  const QString& dovKod, double tutar, double tutarTL);
    QString aciklama(const QString& on, double refNo, const QDateTime& tarih, const QString& acik,
                     const QString& evrak, const QString& kodu) const;
    QString text(int row, const char* field) const;
    double number(int row, const char* field) const;
    QDateTime date(int row, const char* field) const;
    // Sorts tmpFish by MUH_FISSIRA.
    void satirlariSirala();

    Database& m_db;
    QString m_yerel; // the local currency
    QString m_acik[6];
    QHash<QString, int> m_satirYeri; // tmpFish by the merge key
    QHash<double, bool> m_bagli;     // source keys with a link
    int m_yazilan = 0;
    bool m_tamam = true;
};

} // namespace vx
