#pragma once
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <stdexcept>

namespace vx {

class Database;
class DataSet;

// The factor of a unit of an item to its base unit (STOKBIRIM.BCARPAN); 1 when the row is
// missing or holds no usable number.
double stokBirimCarpani(Database& db, const QString& stokKod, const QString& birim);

// What the postings read of a work order (EMIR).
struct IsEmri {
    double urefno = 0;
    QDateTime tarih, bittarih, testtestar, testtar;
    QString evrakno, kapali, stokkod, birim, depokod, uruncek, uruncekdepo, kullanisle, uretisle, altemirisle;
    QString recetekod, aciklama, duzenleyen, sorumlu, serino;
    double miktar = 0, rrefnom = 0, siphno = 0, prjno = 0;
};
IsEmri isEmriOku(const DataSet& emir);

// A posting that failed after its start; its text follows "!!!Dikkat!!! İşlem tamamlanamadı".
class UretimHatasi : public std::runtime_error {
public:
    explicit UretimHatasi(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

// The production vouchers of one work order: the depot transfer, the consumption and the
// receipt (STKFIS/STOKHAR rows with its UREFNO, KAYNAK "U"), and its sub work orders.
// hazirla() reads and checks (before the save's transaction: it shows its refusals and stops
// with a silent abort); yaz() removes the old vouchers and writes the new ones as a joined
// write of the caller's transaction, raising UretimHatasi or DbError when it fails.
class UretimFisleri {
public:
    UretimFisleri(Database& db, const IsEmri& emir, double partiMiktari);

    // The product's serial numbers (topluserino buffer) and the record that owns them
    // (UREFNO and MIKTAR); none: no serial numbers are written.
    DataSet* seriTampon = nullptr;
    DataSet* seriSahibi = nullptr;
    // The entry screen's sub-work-order control is there and enabled.
    bool altEmirEtkin = false;

    // Steps 2 and 3: the working copy of the recipe and its checks, the balances without the
    // work order's own vouchers; alternatives replace short components in block mode.
    void hazirla();
    void yaz();

    // The working copy as it will be posted: component|unit|quantity.
    struct Satir {
        QString stokkod, birim;
        double adet = 0, bcarpan = 1;
    };
    const QList<Satir>& satirlar() const { return m_satirlar; }
    // The work orders written by the last yaz(), in order: UREFNO.
    const QList<double>& altEmirler() const { return m_altEmirler; }

    // Removes every voucher line, voucher and serial number of the work order.
    static void UretimFisleriSil(Database& db, double urefno);

private:
    struct Fiyat {
        double fiyat = 0;
        QString dovkod;
    };
    double UretimFisiEkle(const QString& fisTuru, const QString& gc, const QString& aciklama);
    double UretimHareketiEkle(const QString& stokKod, const QString& birim, const QString& fisTuru, const QString& gc,
                       double fisno, double refnok, double bazMiktar, double fiyat, const QString& dovkod,
                       const QString& aciklama, bool urunSatiri);
    Fiyat bilesenFiyati(const QString& stokKod);
    void depolar(const QString& fisTuru, const QString& gc, QString& depo, QString& depoK) const;
    void YariMamulEmirOlustur(const QString& receteKod, const QString& stokKod, double ustNo, const QString& ustKod,
                              double miktar, const QString& birim);

    Database& m_db;
    IsEmri m_emir;
    double m_parti;
    bool m_hazir = false;
    bool m_maliyetOrtalama = false, m_girisMaliyet = false;
    QString m_yerel;
    QList<Satir> m_satirlar;
    QSet<QString> m_ziyaret;
    int m_altSayac = 0;
    QList<double> m_altEmirler;
};

} // namespace vx
