/*
 * Costs the stock of one item first-in first-out from a single ordered pass over its movements.
 * Each line goes through add, which extends three lists with running totals: cost layers, document
 * entries and document exits. The value and period queries then find their place in those lists by
 * binary search and need no second pass. This works only if lines arrive by date and then
 * reference number, as the statement here orders them. A cost is the difference between two
 * prefixes of the layers, so used-up layers are not marked or removed.
 */
#include "stock/fifovaluator.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/turkish.h"
#include "stock/currencyconverter.h"

#include <algorithm>

namespace vx {

namespace {

// Fixed kinds and values read from the table go through the same Turkish upper-casing and
// trimming, so case and outer blanks do not matter in a comparison.
QString upper(const QString& s)
{
    return turkishUpper(s).trimmed();
}

const QString& kAlis()
{
    static const QString s = upper(QStringLiteral("Alış"));
    return s;
}

const QString& kUretim()
{
    static const QString s = upper(QStringLiteral("Üretim işlem"));
    return s;
}

} // namespace

// The converter is kept by reference and must outlive the valuator.
FifoValuator::FifoValuator(CurrencyConverter& kur, const QString& hedefDoviz) : m_kur(kur), m_hedef(hedefDoviz) {}

// With layers of 10 units at 5 and 10 units at 8, the running units are 10 and 20 and the running
// costs 50 and 130. For 15 units the second layer is found and the result is 50 + 5 × 8 = 90; 25
// units are capped at 20 and give 130. The search relies on running units that do not fall from
// layer to layer.
double FifoValuator::ilkBirimler(double adet, size_t n) const
{
    if (n == 0 || adet <= 0) return 0;
    adet = std::min(adet, m_layers[n - 1].topAdet);
    // The first layer whose running units reach the amount.
    const auto end = m_layers.begin() + qsizetype(n);
    const auto it = std::lower_bound(m_layers.begin(), end, adet,
                                     [](const Layer& l, double a) { return l.topAdet < a; });
    if (it == end) return m_layers[n - 1].topMaliyet;
    const double oncekiAdet = it == m_layers.begin() ? 0 : std::prev(it)->topAdet;
    const double oncekiMaliyet = it == m_layers.begin() ? 0 : std::prev(it)->topMaliyet;
    return oncekiMaliyet + (adet - oncekiAdet) * it->birim;
}

double FifoValuator::add(const FifoHareket& h)
{
    ++m_lines;
    if (!h.tarih.isValid()) return 0; // a line without a date meets no condition of a date
    const QString gc = upper(h.gc);
    const double adet = h.miktar && h.bcarpan ? *h.miktar * *h.bcarpan : 0;
    const Key key{h.tarih, h.refno};
    if (gc == QLatin1String("G")) {
        const QString tur = upper(h.fisTuru);
        if (tur == kAlis() || tur == kUretim()) {
            // The price is per movement unit, so a price of 120 with a factor of 12 becomes 10 per
            // base unit.
            const double carpan = h.bcarpan && *h.bcarpan != 0 ? *h.bcarpan : 1;
            const double birim = m_kur.paracevir(h.dovKod, m_hedef, h.tarih, h.netFiyatD.value_or(0)) / carpan;
            const double oncekiAdet = m_layers.empty() ? 0 : m_layers.back().topAdet;
            const double oncekiMaliyet = m_layers.empty() ? 0 : m_layers.back().topMaliyet;
            m_layers.push_back({key, birim, adet, oncekiAdet + adet, oncekiMaliyet + adet * birim});
        }
        // Entry amounts depend on the document number and not on the kind, so an entry can count
        // here without being a layer, and a layer can lack an amount here.
        if (h.fisNo > 0) {
            const double tutar = m_kur.paracevir(h.dovKod, m_hedef, h.tarih, h.netTutarD.value_or(0));
            m_girisler.push_back({key, (m_girisler.empty() ? 0 : m_girisler.back().toplam) + tutar});
        }
        return 0;
    }
    if (gc != QLatin1String("C") || !(h.fisNo > 0)) return 0;
    const double once = m_cikislar.empty() ? 0 : m_cikislar.back().toplam;
    m_cikislar.push_back({key, once + adet});
    // If 5 units went out before and this exit takes 10, the layers of the example above give 90
    // for the first 15 less 25 for the first 5, so 65. Only layers added so far can bear the cost.
    return ilkBirimler(once + adet, m_layers.size()) - ilkBirimler(once, m_layers.size());
}

size_t FifoValuator::katmanSayisi(const QDateTime& tarih, double refno) const
{
    // Reference number 0 stands for no limit within the date, so the search compares dates alone.
    if (refno == 0) {
        return size_t(std::upper_bound(m_layers.begin(), m_layers.end(), tarih,
                                       [](const QDateTime& t, const Layer& l) { return t < l.key.tarih; })
                      - m_layers.begin());
    }
    const Key k{tarih, refno};
    return size_t(std::upper_bound(m_layers.begin(), m_layers.end(), k,
                                   [](const Key& a, const Layer& l) { return before(a, l.key); })
                  - m_layers.begin());
}

double FifoValuator::toplamOnce(const std::vector<Point>& v, const QDateTime& t, bool dahil)
{
    const auto it = dahil ? std::upper_bound(v.begin(), v.end(), t,
                                             [](const QDateTime& x, const Point& p) { return x < p.key.tarih; })
                          : std::lower_bound(v.begin(), v.end(), t,
                                             [](const Point& p, const QDateTime& x) { return p.key.tarih < x; });
    return it == v.begin() ? 0 : std::prev(it)->toplam;
}

// Entries dated exactly at the date count, exits at that date do not. Entries worth 130 and 15
// units gone out earlier, costing 90, leave 40.
double FifoValuator::stokDegeri(const QDateTime& tarih, double refno) const
{
    // Like the server's sum over no lines, no document entry up to the date gives nothing.
    const auto girisler = std::upper_bound(m_girisler.begin(), m_girisler.end(), tarih,
                                           [](const QDateTime& x, const Point& p) { return x < p.key.tarih; });
    if (girisler == m_girisler.begin()) return 0;
    const double tutar = std::prev(girisler)->toplam;
    const double cikan = toplamOnce(m_cikislar, tarih, false);
    return tutar - ilkBirimler(cikan, katmanSayisi(tarih, refno));
}

// Unlike stokDegeri, it leaves out entries and layers of the date itself.
double FifoValuator::acilisDegeri(const QDateTime& tarih) const
{
    const double tutar = toplamOnce(m_girisler, tarih, false);
    const double cikan = toplamOnce(m_cikislar, tarih, false);
    const size_t n = size_t(std::lower_bound(m_layers.begin(), m_layers.end(), tarih,
                                             [](const Layer& l, const QDateTime& t) { return l.key.tarih < t; })
                            - m_layers.begin());
    return tutar - ilkBirimler(cikan, n);
}

double FifoValuator::donemCikisMaliyeti(const QDateTime& bas, const QDateTime& bit) const
{
    const double once = toplamOnce(m_cikislar, bas, false);
    const double donem = toplamOnce(m_cikislar, bit, true) - once;
    if (donem <= 0) return 0;
    // Both prefixes use the layers up to the end of the period, so units that went out before it
    // take the front layers first and the period pays for what follows.
    const size_t n = katmanSayisi(bit, 0);
    return ilkBirimler(once + donem, n) - ilkBirimler(once, n);
}

// fifoHareketOku reads these columns by position, so a change of their order must be made in both
// places.
QString fifoHareketSql(bool depo, bool raf)
{
    QString sql = QStringLiteral("SELECT TARIH, REFNO, GC, FISTURU, FISNO, MIKTAR, BCARPAN, DOVKOD, NETFIYATD, NETTUTARD "
                                 "FROM STOKHAR WHERE STOKKOD = :STOKKOD");
    if (depo) sql += QStringLiteral(" AND DEPOKOD = :DEPOKOD");
    if (raf) sql += QStringLiteral(" AND RAFKODU = :RAFKODU");
    return sql + QStringLiteral(" ORDER BY TARIH, REFNO");
}

FifoHareket fifoHareketOku(const Query& q, int first)
{
    // Null stays distinct from 0, because add treats a missing factor or quantity separately.
    const auto number = [&q](int i) {
        const QVariant v = q.value(i);
        return v.isNull() ? std::optional<double>() : std::optional<double>(v.toDouble());
    };
    FifoHareket h;
    h.tarih = dateOfValue(q.value(first));
    h.refno = q.value(first + 1).toDouble();
    h.gc = q.value(first + 2).toString();
    h.fisTuru = q.value(first + 3).toString();
    h.fisNo = q.value(first + 4).toDouble();
    h.miktar = number(first + 5);
    h.bcarpan = number(first + 6);
    h.dovKod = q.value(first + 7).toString();
    h.netFiyatD = number(first + 8);
    h.netTutarD = number(first + 9);
    return h;
}

double fifoOrtFiyat(Database& db, const QString& stokKod, const QDateTime& tarih, double fisNo, const QString& devir,
                    const QDateTime& basTar, const QDateTime& bitTar, const QString& depo, const QString& raf,
                    const QString& doviz)
{
    const bool d = !depo.trimmed().isEmpty(), r = !raf.trimmed().isEmpty();
    Query q(db, fifoHareketSql(d, r));
    q.setStreaming(true);
    q.bind(QStringLiteral("STOKKOD"), stokKod);
    if (d) q.bind(QStringLiteral("DEPOKOD"), depo.trimmed());
    if (r) q.bind(QStringLiteral("RAFKODU"), raf.trimmed());
    CurrencyConverter kur(db);
    // Rates are loaded before the streamed movement query starts.
    kur.tumKurlariOku();
    q.exec();
    FifoValuator v(kur, doviz);
    const QString tur = upper(devir);
    double sonuc = 0;
    while (q.next()) {
        const FifoHareket h = fifoHareketOku(q);
        const double maliyet = v.add(h);
        // Despite its name, fisNo is compared with the line's REFNO, not its FISNO. If no line
        // matches, the result stays 0.
        if (tur.isEmpty() && h.refno == fisNo) sonuc = maliyet;
    }
    // These two are asked only after the loop, since they need the complete lists; for "D" a fisNo
    // of 0 takes in all layers of the date.
    if (tur == QLatin1String("D")) return v.stokDegeri(tarih, fisNo);
    if (tur == QLatin1String("C")) return v.donemCikisMaliyeti(basTar, bitTar);
    return sonuc;
}

} // namespace vx
