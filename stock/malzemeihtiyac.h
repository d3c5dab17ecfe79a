#pragma once
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <stdexcept>
#include <utility>
#include <vector>

namespace vx {

class Database;

// A work order of the planning lists (RECETEKOD, STOKKOD, TARIH, MIKTAR, UREFNO of EMIR).
struct IhtiyacIsEmri {
    QString RECETEKOD, STOKKOD;
    QDateTime TARIH;
    double MIKTAR = 0, UREFNO = 0;
};

struct IhtiyacSecenekleri {
    bool sifirIhtiyacListele = false; // rows whose need is 0 stay in the result
    bool acikSiparisEkle = false;     // open purchase orders count as incoming stock
    QString donem{};                  // restricts those orders to one period; blank: all
};

// One component of the result. IHTIYAC is the shortfall as a negative number (0 when none);
// USTKOD "YM" marks a semi-finished component that was exploded further.
struct IhtiyacSatiri {
    QString RSTOKKOD, STOKKOD, CINSI, URETICIKOD, SATICIKOD, USTKOD;
    double ADET = 0, BAKIYE = 0, YOLDAMIK = 0, IHTIYAC = 0;
};

// A recipe that contains itself through its components.
class HataliRecete : public std::runtime_error {
public:
    explicit HataliRecete(const QString& stokKod);
    QString mesaj() const { return m_mesaj; }
    QString stokKod;

private:
    QString m_mesaj;
};

// Material requirements of a set of work orders, worked out in memory for one run: the
// material cards with their balances in one grouped query, the active recipes read once,
// the result indexed by component. Nothing is written to the database.
class MalzemeIhtiyacPlani {
public:
    explicit MalzemeIhtiyacPlani(Database& db);

    // The whole run: reads what it needs, explodes every work order in its order, nets the
    // semi-finished stock, drops the zero needs unless asked to keep them.
    std::vector<IhtiyacSatiri> hesapla(const std::vector<IhtiyacIsEmri>& emirler, const IhtiyacSecenekleri& s);

    // The steps of the run, for callers that go one at a time.
    void hazirla(const IhtiyacSecenekleri& s);
    void AcikSiparisEkle(const QString& donem);
    void ReceteIhtiyacEkle(const QString& urun, double carpan);
    void ReceteIhtiyacDus(const QString& yariMamul, double parti);
    void emirUrunu(const QString& stokKod) { m_emirUrunu = stokKod; }
    // The batch multiplier of a work order: 1 when its quantity equals the batch quantity of
    // the first recipe of its code, else the quantity.
    double carpan(const IhtiyacIsEmri& e) const;
    void yariMamulNetle();
    void sifirlariSil();
    const std::vector<IhtiyacSatiri>& sonuc() const { return m_sonuc; }

private:
    struct Malzeme {
        QString CINSI, URETICIKOD, SATICIKOD;
        double GUNLUK = 0, BAKIYE = 0, YOLDAMIK = 0;
    };
    const Malzeme* malzeme(const QString& kod) const;
    IhtiyacSatiri* satir(const QString& kod);
    void ekle(const QString& urun, double carpan, QStringList& yol);
    void altaIn(const QString& bilesen, double carpan, QStringList& yol);

    Database& m_db;
    QHash<QString, Malzeme> m_malzemeler;
    // Product -> (component, summed quantity) of its active recipe lines, by component descending.
    QHash<QString, std::vector<std::pair<QString, double>>> m_bilesenler;
    QHash<QString, double> m_receteParti; // recipe code -> batch of its first recipe
    QHash<QString, double> m_urunParti;   // product -> batch of its first recipe
    QSet<QString> m_receteUrunleri;       // products of any recipe, active or not
    std::vector<IhtiyacSatiri> m_sonuc;
    QHash<QString, int> m_sira; // component -> index in m_sonuc
    QString m_emirUrunu;
};

} // namespace vx
