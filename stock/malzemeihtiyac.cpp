/*
 * Computes how far the stock falls short of what a set of work orders needs, in memory after a few
 * queries. hazirla clears the previous run and loads cards, recipes and, on request, open
 * purchases, so it has to come before the other steps. ReceteIhtiyacEkle then explodes an order's
 * recipe recursively into m_sonuc, with emirUrunu naming the product that new rows are filed
 * under. yariMamulNetle afterwards takes back what semi-finished stock covers, and sifirlariSil
 * drops the rows without a shortfall. m_sira holds the position of a component in m_sonuc, so the
 * two must change together.
 */
#include "stock/malzemeihtiyac.h"

#include "core/db/database.h"
#include "core/db/query.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

// Codes are trimmed as they are read, so padding in one table does not stop them from matching the
// keys taken from another.
QString kod(const QVariant& v)
{
    return v.toString().trimmed();
}

} // namespace

// what() carries only the fixed text; the code of the recipe is available through stokKod and
// mesaj().
HataliRecete::HataliRecete(const QString& k)
    : std::runtime_error("Hatalı reçete"), stokKod(k), m_mesaj(QStringLiteral("Hatalı reçete :   ") + k)
{
}

MalzemeIhtiyacPlani::MalzemeIhtiyacPlani(Database& db) : m_db(db) {}

void MalzemeIhtiyacPlani::hazirla(const IhtiyacSecenekleri& s)
{
    m_malzemeler.clear();
    m_bilesenler.clear();
    m_receteParti.clear();
    m_urunParti.clear();
    m_receteUrunleri.clear();
    m_sonuc.clear();
    m_sira.clear();
    {
        // Every material card with its balance over all depots and shelves, the movements
        // summed once per item.
        Query q(m_db, QStringLiteral(
                          "select S.STOKKOD, S.CINSI, S.URETICIKOD, S.SATICIKOD, S.GUNLUK, B.BAKIYE from STOK S left join"
                          " (select H.STOKKOD, sum(case when H.GC=:G then H.MIKTAR*H.BCARPAN when H.GC=:C"
                          " then -H.MIKTAR*H.BCARPAN else 0 end) as BAKIYE from STOKHAR H group by H.STOKKOD) B"
                          " on B.STOKKOD=S.STOKKOD where S.STOKTIPI=:STIP"));
        q.bind({{QStringLiteral("G"), QStringLiteral("G")},
                {QStringLiteral("C"), QStringLiteral("C")},
                {QStringLiteral("STIP"), QStringLiteral("M")}});
        q.exec();
        while (q.next()) {
            Malzeme m;
            m.CINSI = q.value(1).toString();
            m.URETICIKOD = q.value(2).toString();
            m.SATICIKOD = q.value(3).toString();
            m.GUNLUK = q.value(4).toDouble();
            m.BAKIYE = q.value(5).toDouble();
            m_malzemeler.insert(kod(q.value(0)), m);
        }
    }
    {
        Query q(m_db, QStringLiteral("select RECETEKOD, STOKKOD, ADET from RECM order by RREFNOM"));
        q.exec();
        while (q.next()) {
            const QString recete = kod(q.value(0)), urun = kod(q.value(1));
            const QVariant adet = q.value(2);
            // Rows come in RREFNOM order and only the first one of a code is kept. A null batch
            // becomes 0 here but 1 in m_urunParti, where it is used as a divisor.
            if (!m_receteParti.contains(recete)) m_receteParti.insert(recete, adet.isNull() ? 0.0 : adet.toDouble());
            if (!m_urunParti.contains(urun)) m_urunParti.insert(urun, adet.isNull() ? 1.0 : adet.toDouble());
            m_receteUrunleri.insert(urun);
        }
    }
    {
        // Repeated lines of one component are summed: quantities 2 and 3 under the same product
        // give one pair with 5.
        Query q(m_db, QStringLiteral("select STOKKOD, RSTOKKOD, sum(ADET) from RECH where AKTIF=:A"
                                     " group by STOKKOD, RSTOKKOD order by STOKKOD, RSTOKKOD desc"));
        q.bind(QStringLiteral("A"), QStringLiteral("E"));
        q.exec();
        while (q.next()) m_bilesenler[kod(q.value(0))].emplace_back(kod(q.value(1)), q.value(2).toDouble());
        // The order of the database's collation is kept; it differs from a plain sort of the codes.
    }
    // Comes after the cards are loaded, because it only adds to entries already in m_malzemeler.
    if (s.acikSiparisEkle) AcikSiparisEkle(s.donem);
}

void MalzemeIhtiyacPlani::AcikSiparisEkle(const QString& donem)
{
    // What is still to come of open and partly delivered purchase lines, in base units
    // (TESLIMEDILEN is kept in base units by the deliveries).
    QString sql = QStringLiteral(
        "select H.STOKKOD, sum(case when H.MIKTAR*coalesce(B.BCARPAN,1)-coalesce(H.TESLIMEDILEN,0)>0"
        " then H.MIKTAR*coalesce(B.BCARPAN,1)-coalesce(H.TESLIMEDILEN,0) else 0 end)"
        " from SIPH H left join STOKBIRIM B on B.STOKKOD=H.STOKKOD and B.BIRIM=H.BIRIM"
        " where coalesce(H.KAPALI,:H)<>:E and H.FISTURU=:FT and H.MD=:MD");
    // A null KAPALI counts as open. With MIKTAR 10, a unit factor of 12 and 100 delivered, 20 are
    // still to come; an over-delivered line counts as 0 instead of reducing the others.
    Params p{{QStringLiteral("H"), QStringLiteral("H")},
             {QStringLiteral("E"), QStringLiteral("E")},
             {QStringLiteral("FT"), QStringLiteral("Verilen")},
             {QStringLiteral("MD"), QStringLiteral("M")}};
    if (!donem.trimmed().isEmpty()) {
        sql += QStringLiteral(" and H.DONEM=:DONEM");
        p.emplace_back(QStringLiteral("DONEM"), donem.trimmed());
    }
    sql += QStringLiteral(" group by H.STOKKOD");
    Query q(m_db, sql);
    q.bind(p);
    q.exec();
    while (q.next()) {
        auto it = m_malzemeler.find(kod(q.value(0)));
        // Codes without a loaded material card are passed over. The amount is added, so a second
        // call without hazirla in between would count the orders twice.
        if (it != m_malzemeler.end()) it->YOLDAMIK += q.value(1).toDouble();
    }
}

const MalzemeIhtiyacPlani::Malzeme* MalzemeIhtiyacPlani::malzeme(const QString& k) const
{
    auto it = m_malzemeler.constFind(k);
    return it == m_malzemeler.cend() ? nullptr : &*it;
}

IhtiyacSatiri* MalzemeIhtiyacPlani::satir(const QString& k)
{
    auto it = m_sira.constFind(k);
    // The pointer is good only until the next push_back on m_sonuc, which may move the rows.
    return it == m_sira.cend() ? nullptr : &m_sonuc[size_t(*it)];
}

double MalzemeIhtiyacPlani::carpan(const IhtiyacIsEmri& e) const
{
    // With a batch of 50, an order of 50 gives 1 and an order of 120 gives 120. An unknown recipe
    // code has batch 0, so a nonzero quantity comes back unchanged.
    const double parti = m_receteParti.value(e.RECETEKOD.trimmed(), 0.0);
    return e.MIKTAR == parti ? 1.0 : e.MIKTAR;
}

void MalzemeIhtiyacPlani::ReceteIhtiyacEkle(const QString& urun, double x)
{
    QStringList yol;
    ekle(urun.trimmed(), x, yol);
}

void MalzemeIhtiyacPlani::altaIn(const QString& bilesen, double x, QStringList& yol)
{
    if (!m_receteUrunleri.contains(bilesen)) return;
    // The caller must already have a row for this component, since satir is dereferenced without a
    // check.
    satir(bilesen)->USTKOD = QStringLiteral("YM");
    // yol holds the products being exploded at this moment. If A needs B and B needs A again, A is
    // found in it and the recursion stops with an exception.
    if (yol.contains(bilesen)) throw HataliRecete(bilesen);
    ekle(bilesen, x, yol);
}

void MalzemeIhtiyacPlani::ekle(const QString& urun, double x, QStringList& yol)
{
    yol.push_back(urun);
    const auto it = m_bilesenler.constFind(urun);
    if (it != m_bilesenler.cend()) {
        for (const auto& [c, a] : *it) {
            double f;
            // f is kept outside the row because altaIn can append to m_sonuc and leave r dangling.
            if (IhtiyacSatiri* r = satir(c)) {
                r->ADET += a * x;
                // With 5 on the way and 10 in stock, a need of 12 leaves f at 3 and IHTIYAC at 0;
                // a further 8 brings f to -5, and IHTIYAC becomes -5.
                f = r->YOLDAMIK + r->BAKIYE - r->ADET;
                r->IHTIYAC = f < 0 ? f : 0;
            } else {
                IhtiyacSatiri n;
                // The row keeps the order product that first asked for the component; later orders
                // only add to ADET.
                n.STOKKOD = m_emirUrunu;
                n.RSTOKKOD = c;
                if (const Malzeme* m = malzeme(c)) {
                    n.CINSI = m->CINSI;
                    n.URETICIKOD = m->URETICIKOD;
                    n.SATICIKOD = m->SATICIKOD;
                    n.YOLDAMIK = m->YOLDAMIK;
                    // A negative balance is taken as 0, so it does not enlarge the shortfall.
                    n.BAKIYE = std::max(0.0, m->BAKIYE);
                }
                n.ADET = a * x;
                f = n.YOLDAMIK + n.BAKIYE - n.ADET;
                n.IHTIYAC = f < 0 ? f : 0;
                // The index is taken before the push_back, when the size still equals the position
                // of the new row.
                m_sira.insert(c, int(m_sonuc.size()));
                m_sonuc.push_back(n);
            }
            if (f < 0) altaIn(c, x, yol);
        }
    }
    // Only the current path stays in yol, so a component shared by two branches is not mistaken
    // for a loop.
    yol.pop_back();
}

void MalzemeIhtiyacPlani::ReceteIhtiyacDus(const QString& yariMamul, double n)
{
    const QString s = yariMamul.trimmed();
    const auto it = m_bilesenler.constFind(s);
    if (it == m_bilesenler.cend()) return;
    QStringList yol{s};
    for (const auto& [c, a] : *it) {
        IhtiyacSatiri* r = satir(c);
        // Components that have no row were not asked for in this run, so there is nothing to take
        // back.
        if (!r) continue;
        r->ADET -= a * n;
        const double h = r->YOLDAMIK + r->BAKIYE - r->ADET;
        r->IHTIYAC = h < 0 ? h : 0;
        if (h < 0) altaIn(c, n, yol);
    }
}

void MalzemeIhtiyacPlani::yariMamulNetle()
{
    // Rows appended while netting are visited as well; each row once.
    for (size_t i = 0; i < m_sonuc.size(); ++i) {
        // A copy is needed, because ReceteIhtiyacDus can append rows and move the vector's
        // storage.
        const IhtiyacSatiri r = m_sonuc[i];
        if (!(r.BAKIYE > 0) || r.USTKOD != QLatin1String("YM")) continue;
        double parti = m_urunParti.value(r.RSTOKKOD, 1.0);
        // Keeps the division below defined when the batch is zero or not a finite number.
        if (!std::isfinite(parti) || parti == 0) parti = 1;
        // A started batch counts in full: a balance of 25 with a batch of 10 gives 3.
        ReceteIhtiyacDus(r.RSTOKKOD, std::ceil(r.BAKIYE / parti));
    }
}

void MalzemeIhtiyacPlani::sifirlariSil()
{
    // The exact comparison works because rows without a shortfall are assigned a literal 0.
    m_sonuc.erase(std::remove_if(m_sonuc.begin(), m_sonuc.end(), [](const IhtiyacSatiri& r) { return r.IHTIYAC == 0; }),
                  m_sonuc.end());
    // Erasing shifts the remaining rows, so the old positions are void and the index is rebuilt.
    m_sira.clear();
    for (size_t i = 0; i < m_sonuc.size(); ++i) m_sira.insert(m_sonuc[i].RSTOKKOD, int(i));
}

std::vector<IhtiyacSatiri> MalzemeIhtiyacPlani::hesapla(const std::vector<IhtiyacIsEmri>& emirler,
                                                        const IhtiyacSecenekleri& s)
{
    hazirla(s);
    for (const IhtiyacIsEmri& e : emirler) {
        emirUrunu(e.STOKKOD.trimmed());
        ReceteIhtiyacEkle(e.STOKKOD, carpan(e));
    }
    // Netting waits until all orders are exploded, because they share one row per component and
    // ADET is complete only then.
    yariMamulNetle();
    if (!s.sifirIhtiyacListele) sifirlariSil();
    return m_sonuc;
}

} // namespace vx
