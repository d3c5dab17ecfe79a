#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace vx {

class CurrencyConverter;
class Database;

// One movement line as the FIFO pass reads it.
struct FifoHareket {
    QDateTime tarih;
    double refno = 0;
    QString gc;      // "G" in, "C" out
    QString fisTuru; // "Alış" and "Üretim işlem" entries are cost layers
    double fisNo = 0;
    std::optional<double> miktar, bcarpan;
    QString dovKod;
    std::optional<double> netFiyatD, netTutarD;
};

// First-in first-out costing of one item, in one pass over its movements in (TARIH, REFNO)
// order, in the target currency; the rules are those of the database function
// FIFO_OrtFiyat:
// - layers are the entries ("G") of kind "Alış" or "Üretim işlem", MIKTAR × BCARPAN units
//   at the converted NETFIYATD ÷ BCARPAN (a factor of 0 or none counts 1);
// - exits ("C") of a document (FISNO > 0) use the layers up from the front; what the
//   layers before an exit do not cover costs nothing, and later layers meet it first.
class FifoValuator {
public:
    FifoValuator(CurrencyConverter& kur, const QString& hedefDoviz);

    // Adds the next line; its FIFO cost (exits of a document), else 0.
    double add(const FifoHareket& h);

    // The value on hand at a date: the converted net amounts of the document entries up
    // to the date less what the exits before it used up of the layers up to (date, refno);
    // refno 0 takes every layer of the date. FIFO_OrtFiyat(.., date, "F", .., refno, "D").
    double stokDegeri(const QDateTime& tarih, double refno) const;
    // The same for what is on hand before the date: entries, exits and layers dated before it.
    double acilisDegeri(const QDateTime& tarih) const;
    // The cost of the document exits dated from `bas` to `bit`, after the exits before
    // `bas` have used up their layers. FIFO_OrtFiyat(.., bit, "F", "", 0, "C", bas, bit).
    double donemCikisMaliyeti(const QDateTime& bas, const QDateTime& bit) const;

    int lines() const { return m_lines; }

private:
    struct Key {
        QDateTime tarih;
        double refno;
    };
    static bool before(const Key& a, const Key& b)
    {
        return a.tarih < b.tarih || (a.tarih == b.tarih && a.refno < b.refno);
    }
    struct Layer {
        Key key;
        double birim;   // unit cost
        double adet;    // units
        double topAdet; // units of this and every earlier layer
        double topMaliyet;
    };
    struct Point {
        Key key;
        double toplam; // running total up to and including this line
    };
    // The cost of the first `adet` units of the first `n` layers (capped at what they hold).
    double ilkBirimler(double adet, size_t n) const;
    // Layers whose key is before or at (tarih, refno); refno 0: all of the date.
    size_t katmanSayisi(const QDateTime& tarih, double refno) const;
    // Running total of the points before `t` (strictly, or up to it with `dahil`).
    static double toplamOnce(const std::vector<Point>& v, const QDateTime& t, bool dahil);

    CurrencyConverter& m_kur;
    QString m_hedef;
    std::vector<Layer> m_layers;
    std::vector<Point> m_cikislar; // document exits, running units
    std::vector<Point> m_girisler; // document entries, running converted amounts
    int m_lines = 0;
};

// The item's movements for a FIFO pass, in (TARIH, REFNO) order, a blank depot or shelf
// being no filter: the statement and its columns in the order FifoHareket takes them.
QString fifoHareketSql(bool depo, bool raf);
FifoHareket fifoHareketOku(const class Query& q, int first = 0);

// FIFO_OrtFiyat with the "F" order computed by the valuator over the item's movements at
// the depot and shelf (blank: all), in the currency: "" the cost of the line `fisNo`, "D"
// the value at the date, "C" the cost of the exits from basTar to bitTar.
double fifoOrtFiyat(Database& db, const QString& stokKod, const QDateTime& tarih, double fisNo, const QString& devir,
                    const QDateTime& basTar, const QDateTime& bitTar, const QString& depo, const QString& raf,
                    const QString& doviz);

} // namespace vx
