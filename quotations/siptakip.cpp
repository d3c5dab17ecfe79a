/*
 * Builds an order tracking table with one row per stock item and a column set that depends on the
 * data: item texts, a column per warehouse, then orders and projected balances. Kurucu runs the
 * queries and collects columns and sparse row values, sipTakipListele loads them into the data set
 * through a read-only row store, and the form shows that in a grid coloured by column tag. The
 * summary has one pair of order columns and one balance; the detailed report has a column per
 * order and a balance per month. A column's position in the list ties its field, its values, its
 * grid column and its colour together, so these must stay in the same order.
 */
#include "quotations/siptakip.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "framework/u4menu.h"
#include "framework/unboundedits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <tuple>

namespace vx {

namespace {

// Indexed by month number minus one; used as the captions of the month-end balance columns.
const char* const kAyAdlari[] = {"OCAK", "ŞUBAT", "MART", "NISAN", "MAYIS", "HAZİRAN",
                                 "TEMMUZ", "AĞUSTOS", "EYLÜL", "EKİM", "KASIM", "ARALIK"};

// The day an empty report date binds: every dated line is on or after it.
const QDateTime kSifirTarih(QDate(1899, 12, 30), QTime(0, 0));

// One row per item: the card texts in full, every number column as (column, value) pairs,
// made into a whole row only when it is read.
class SeyrekSatirlar : public RowStore {
public:
    // The item texts fill the leading columns by position, while a number names its own column. An
    // item that takes part in few orders stays small however many order columns the report has.
    struct Satir {
        DataRow sabit;
        std::vector<std::pair<int, double>> sayilar; // by column
    };
    explicit SeyrekSatirlar(int genislik) : m_genislik(genislik) {}

    int count() override { return int(m_satirlar.size()); }
    // Builds the asked row in one shared buffer. The reference it returns is overwritten by the
    // next call for another index, so a caller that needs two rows at once must copy the first.
    const Row& row(int i) override
    {
        // Repeated reads of the same row, one per cell for example, reuse the buffer instead of
        // rebuilding it.
        if (i != m_tampondaki) {
            m_tampon = DataRow(m_genislik);
            const Satir& s = m_satirlar[size_t(i)];
            for (int c = 0; c < s.sabit.size() && c < m_genislik; ++c) m_tampon[c] = s.sabit[c];
            // A column without a pair keeps the fresh row's empty value, which is how "no order"
            // differs from a quantity of 0.
            for (const auto& [c, v] : s.sayilar) m_tampon[c] = v;
            m_tampondaki = i;
        }
        return m_tampon;
    }
    bool writable() const override { return false; }
    // The store is read-only: inserts and updates report -1, and a removal does nothing.
    int insertRow(int, const Row&) override { return -1; }
    int updateRow(int, const Row&) override { return -1; }
    void removeRow(int) override {}
    void clear() override
    {
        m_satirlar.clear();
        // Without this reset, row() could serve the buffered row of the old contents when the same
        // index is asked for again.
        m_tampondaki = -1;
    }
    // Direct access for filling the store. It does not reset the buffer, so the rows must be in
    // place before the first row() call.
    std::vector<Satir>& satirlar() { return m_satirlar; }

private:
    int m_genislik;
    std::vector<Satir> m_satirlar;
    DataRow m_tampon;
    int m_tampondaki = -1;
};

// A piece of SQL together with the parameters it names; the two must be used together.
struct StokKosulu {
    QString sql;
    Params params;
};

// The pieces start with " AND ", so the statement they are appended to needs a WHERE already, if
// only "WHERE 1=1". Blank fields add nothing, and an empty sql tells depolar that it can do
// without the join to STOK.
StokKosulu stokKosulu(const SipTakipIstegi& r)
{
    StokKosulu k;
    if (!r.StokKodu.trimmed().isEmpty()) {
        k.sql += QStringLiteral(" AND STOK.STOKKOD=:STOKKOD");
        k.params.push_back({QStringLiteral("STOKKOD"), r.StokKodu});
    }
    if (!r.StokGrup.trimmed().isEmpty()) {
        k.sql += QStringLiteral(" AND STOK.SGRUP1=:SGRUP");
        k.params.push_back({QStringLiteral("SGRUP"), r.StokGrup});
    }
    return k;
}

// The customer conditions of the order columns on SIPH S.
void cariKosulu(const SipTakipIstegi& r, QString& sql, Params& p)
{
    if (!r.CariKodu.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND S.KODU=:KODU");
        p.push_back({QStringLiteral("KODU"), r.CariKodu});
    }
    // The customer group is tested by a subquery and not a join, so an order line cannot be
    // multiplied and its quantity counted twice.
    if (!r.CariGrup.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND S.KODU IN (SELECT G.KODU FROM KART G WHERE G.GRKOD=:GRKOD)");
        p.push_back({QStringLiteral("GRKOD"), r.CariGrup});
    }
}

// Both texts expect SIPH under the alias S. A line with a null KAPALI counts as open.
const QString kAcikSatir = QStringLiteral("COALESCE(S.KAPALI,'')<>'E'");
// Ordered less delivered, with nulls as 0: 10 ordered and 4 delivered leave 6 open.
const QString kAcikMiktar = QStringLiteral("(COALESCE(S.MIKTAR,0)-COALESCE(S.TESLIMEDILEN,0))");

// The two order kinds as parameters, for statements that name both :ALINAN and :VERILEN.
Params turler()
{
    return {{QStringLiteral("ALINAN"), QStringLiteral("Alınan")}, {QStringLiteral("VERILEN"), QStringLiteral("Verilen")}};
}

// Collects the report's columns and rows. The calls have a fixed order: kalemler sets up the rows,
// depolar the stock balances, and then either genel or ayrintili adds the orders using both. It
// keeps references to the database and the request, which must outlive it.
class Kurucu {
public:
    Kurucu(Database& db, const SipTakipIstegi& r) : m_db(db), m_r(r) {}

    QList<SipTakipSutun> sutunlar;
    std::vector<SeyrekSatirlar::Satir> satirlar;
    QHash<QString, int> satirNo; // item code -> row

    // Appends a column whose field name is the tag plus the caption, compared without regard to
    // case. A second January balance becomes "~~~OCAK#2" and a third "~~~OCAK#3", while the
    // caption stays "OCAK". The column number used by deger is the list size before this call, so
    // callers read that first.
    void sutun(const QString& etiket, const QString& baslik)
    {
        QString alan = etiket + baslik;
        // A caption seen before (a month of another year) keeps its text; the field differs.
        for (int n = 2; m_alanlar.contains(alan.toUpper()); ++n) alan = etiket + baslik + QStringLiteral("#%1").arg(n);
        m_alanlar.insert(alan.toUpper());
        sutunlar << SipTakipSutun{alan, baslik, etiket};
    }
    // Adds a value without looking for an earlier one in the same cell. If a column is given twice
    // for a row, row() keeps one of them and does not add them up.
    void deger(int satir, int sutun, double v) { satirlar[size_t(satir)].sayilar.emplace_back(sutun, v); }

    // Loads the items that make up the rows, together with the ten text columns. Later queries can
    // add values to these rows but no new rows.
    void kalemler()
    {
        const StokKosulu k = stokKosulu(m_r);
        QString sql = QStringLiteral("SELECT STOK.STOKKOD, STOK.CINSI, STOK.OK1, STOK.OK2, STOK.OK3, STOK.OK4, STOK.SGRUP1,"
                                     " STOK.TEKGRUP0, STOK.TEKGRUP1, STOK.TEKGRUP2 FROM STOK WHERE 1=1");
        if (m_r.SipGorenler) sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM SIPH S WHERE S.STOKKOD=STOK.STOKKOD)");
        sql += k.sql + QStringLiteral(" ORDER BY STOK.STOKKOD");
        // The pairs follow the order of the SELECT list, because field i of the query is stored as
        // column i. The tag in front decides the colour and whether the stock card option hides
        // the column.
        for (const auto& [e, b] : {std::pair{"aaa", "STOKKOD"}, {"aaa", "CINSI"}, {"aaa", "UYERI"}, {"ok2", "ÖKod2"},
                                   {"ok3", "Kod3"}, {"ok4", "ÖKod4"}, {"sg1", "SGrup1"}, {"tg0", "TGrup0"},
                                   {"tg1", "TGrup1"}, {"tg2", "TGrup2"}})
            sutun(QString::fromUtf8(e), QString::fromUtf8(b));
        Query q(m_db, sql);
        q.bind(k.params);
        q.setStreaming(true);
        q.exec();
        while (q.next()) {
            SeyrekSatirlar::Satir s;
            s.sabit.resize(10);
            // A null becomes an empty variant and not an empty text.
            for (int i = 0; i < 10; ++i) s.sabit[i] = q.value(i).isNull() ? QVariant() : QVariant(q.value(i).toString());
            // The row number is taken before the row is appended, so it equals the new row's
            // index. Codes are looked up in upper case, so a difference in case between tables
            // does not lose the match.
            satirNo.insert(q.value(0).toString().toUpper(), int(satirlar.size()));
            satirlar.push_back(std::move(s));
        }
    }

    // The item's row, -1 for an item not listed.
    int satirOf(const QVariant& kod) const { return satirNo.value(kod.toString().toUpper(), -1); }

    // Adds a column per listed warehouse and works out each item's stock, both per warehouse and
    // overall. The overall balance goes into genelBakiye, the starting point of the projections in
    // genel and ayrintili.
    void depolar()
    {
        QStringList kodlar;
        {
            // Warehouses with YER 'I' get no column; a null YER is listed.
            Query q(m_db, QStringLiteral("SELECT DEPOKOD FROM DEPO WHERE COALESCE(YER,'')<>'I' ORDER BY DEPOKOD"));
            q.exec();
            while (q.next()) kodlar << q.value(0).toString();
        }
        QHash<QString, int> depoSira; // warehouse code -> its place among the columns
        // Column number of the first warehouse. With the ten item columns before it this is 10, so
        // the second warehouse is column 11.
        const int bas = int(sutunlar.size());
        for (const QString& d : kodlar) {
            depoSira.insert(d.toUpper(), depoSira.size());
            sutun(QStringLiteral("DEP"), d);
        }
        genelBakiye.assign(satirlar.size(), 0.0);
        // Every warehouse counts in the overall balance; the listed ones get their column, 0 included.
        std::vector<std::vector<double>> depoda(satirlar.size(), std::vector<double>(size_t(kodlar.size()), 0.0));
        const StokKosulu k = stokKosulu(m_r);
        // Entries less exits, with the quantity multiplied by its factor first. Two entered at a
        // factor of 12 and five taken out at a factor of 1 leave 19.
        QString sql = QStringLiteral(
            "SELECT H.STOKKOD, H.DEPOKOD, SUM(CASE WHEN H.GC='G' THEN H.MIKTAR*H.BCARPAN ELSE 0 END)"
            "-SUM(CASE WHEN H.GC='C' THEN H.MIKTAR*H.BCARPAN ELSE 0 END) FROM STOKHAR H");
        // STOK is joined just when an item condition needs it.
        if (!k.sql.isEmpty()) sql += QStringLiteral(" JOIN STOK ON STOK.STOKKOD=H.STOKKOD WHERE 1=1") + k.sql;
        sql += QStringLiteral(" GROUP BY H.STOKKOD, H.DEPOKOD");
        Query q(m_db, sql);
        q.bind(k.params);
        q.setStreaming(true);
        q.exec();
        while (q.next()) {
            const int s = satirOf(q.value(0));
            // The statement does not repeat the "items with orders" choice, so movements of items
            // outside the list can turn up and are skipped here.
            if (s < 0) continue;
            const double v = q.value(2).toDouble();
            genelBakiye[size_t(s)] += v;
            const auto c = depoSira.constFind(q.value(1).toString().toUpper());
            if (c != depoSira.constEnd()) depoda[size_t(s)][size_t(c.value())] += v;
        }
        for (size_t s = 0; s < satirlar.size(); ++s)
            for (int d = 0; d < kodlar.size(); ++d) deger(int(s), bas + d, depoda[s][size_t(d)]);
    }

    // Open quantity per item and kind over open lines: customer conditions for the order
    // columns, none for the projected balance; `vade` bounds the due date from below.
    QHash<QString, std::pair<double, double>> acikMiktarlar(bool cariyle, const QVariant& vade)
    {
        // Besides returning the sums, the method records in m_var which kinds had a line for an
        // item. That is what separates an open quantity of 0 from no order at all.
        QString sql = QStringLiteral("SELECT S.STOKKOD, S.FISTURU, SUM(") + kAcikMiktar
                      + QStringLiteral(") FROM SIPH S WHERE ") + kAcikSatir
                      + QStringLiteral(" AND S.FISTURU IN (:ALINAN,:VERILEN)");
        Params p = turler();
        // A bound on TERMINTAR also drops the lines without a due date, since a comparison with
        // null does not hold.
        if (vade.isValid()) {
            sql += QStringLiteral(" AND S.TERMINTAR>=:TERMIN1");
            p.push_back({QStringLiteral("TERMIN1"), vade});
        }
        if (cariyle) cariKosulu(m_r, sql, p);
        sql += QStringLiteral(" GROUP BY S.STOKKOD, S.FISTURU");
        Query q(m_db, sql);
        q.bind(p);
        q.exec();
        QHash<QString, std::pair<double, double>> out; // alınan, verilen
        QHash<QString, std::pair<bool, bool>> var;
        while (q.next()) {
            const QString kod = q.value(0).toString().toUpper();
            // The WHERE admits two kinds, so whatever is not "Alınan" here is "Verilen".
            const bool alinan = q.value(1).toString() == QStringLiteral("Alınan");
            (alinan ? out[kod].first : out[kod].second) += q.value(2).toDouble();
            (alinan ? var[kod].first : var[kod].second) = true;
        }
        // Overwritten by the next call, so genel copies it before asking for the projection.
        m_var = var;
        return out;
    }

    // Summary form: open received orders, open given orders and the projected balance per item.
    // The customer conditions narrow the two order columns, while the balance counts open orders
    // of all customers.
    void genel()
    {
        const QVariant tarih = m_r.RaporTarihi.isValid() ? QVariant(QDateTime(m_r.RaporTarihi, QTime(0, 0))) : QVariant();
        const auto siparis = acikMiktarlar(true, tarih);
        const auto varCari = m_var;
        // Without a report date the zero day is bound instead of leaving the condition out. The
        // balance then takes in whatever has a due date on or after that day and still leaves out
        // lines without one, which the order columns do count.
        const auto projeksiyon = acikMiktarlar(false, tarih.isValid() ? tarih : QVariant(kSifirTarih));
        const int als = int(sutunlar.size());
        sutun(QStringLiteral("ALS"), QStringLiteral("Alınan Sipariş"));
        sutun(QStringLiteral("VES"), QStringLiteral("Verilen Siprariş"));
        sutun(QStringLiteral("~~~"), QStringLiteral("Bakiye"));
        // The hash has no useful order, but the row number comes from the entry's value, so the
        // values land in the right rows.
        for (auto it = satirNo.constBegin(); it != satirNo.constEnd(); ++it) {
            const int s = it.value();
            const auto a = siparis.value(it.key());
            const auto v = varCari.value(it.key());
            // No line at all leaves the cell empty, as a sum over nothing does.
            if (v.first) deger(s, als, a.first);
            if (v.second) deger(s, als + 1, a.second);
            const auto b = projeksiyon.value(it.key());
            // Given orders bring stock in and received orders take it out. With 100 in stock, 30
            // open on given orders and 50 on received ones, the balance is 80.
            deger(s, als + 2, genelBakiye[size_t(s)] + b.second - b.first);
        }
    }

    // A month of a year, ordered by year and then by month, so it can be a map key and be compared
    // in the running balance.
    struct Ay {
        int yil, ay;
        bool operator<(const Ay& o) const { return yil != o.yil ? yil < o.yil : ay < o.ay; }
        bool operator==(const Ay& o) const { return yil == o.yil && ay == o.ay; }
    };

    // Detailed form. For a listed month it adds a column per received order, then one per given
    // order, then the balance at the month's end. The columns are known only once the orders have
    // been read, so the orders are collected first and the columns written afterwards.
    void ayrintili()
    {
        const Dialect& d = m_db.dialect();
        // Taking the year or month out of a date is left to the database's dialect, so the SQL
        // below is not tied to one server.
        const auto yil = [&d](const QString& e) { return d.yearOf(e); };
        const auto ay = [&d](const QString& e) { return d.monthOf(e); };
        // 1: the months of every line, the due date's or else the line date's.
        std::vector<Ay> aylar;
        {
            const QString tarih = QStringLiteral("COALESCE(S.TERMINTAR,S.TARIH)");
            QString sql = QStringLiteral("SELECT X.Y, X.M FROM (SELECT ") + yil(tarih) + QStringLiteral(" AS Y, ") + ay(tarih)
                          + QStringLiteral(" AS M FROM SIPH S WHERE ") + tarih + QStringLiteral(" IS NOT NULL");
            Params p;
            if (m_r.RaporTarihi.isValid()) {
                sql += QStringLiteral(" AND S.TARIH>=:TARIH");
                p.push_back({QStringLiteral("TARIH"), QDateTime(m_r.RaporTarihi, QTime(0, 0))});
            }
            sql += QStringLiteral(") X GROUP BY X.Y, X.M ORDER BY X.Y, X.M");
            Query q(m_db, sql);
            q.bind(p);
            q.exec();
            while (q.next()) aylar.push_back({q.value(0).toInt(), q.value(1).toInt()});
        }
        // 2: the open orders per month and kind, with their open quantity per item.
        struct Hucre {
            int satir;
            double miktar;
        };
        using Cift = std::pair<double, QString>; // order number, account
        // Sorted maps, so a month's order columns come out by order number and then by account.
        std::map<Ay, std::map<Cift, std::vector<Hucre>>> alinan, verilen;
        siparisler(QStringLiteral("Alınan"), alinan);
        siparisler(QStringLiteral("Verilen"), verilen);
        // The month-end balance: open lines due before the next month, every customer.
        std::vector<std::vector<std::pair<Ay, double>>> hareket(satirlar.size());
        {
            // One signed sum per item and due month, given orders counting as plus and received
            // ones as minus. Neither the report date nor the customer choice limits it, because
            // the balance has to reflect the whole stock.
            const QString sql = QStringLiteral("SELECT X.STOKKOD, X.Y, X.M, SUM(X.N) FROM (SELECT S.STOKKOD, ") + yil(QStringLiteral("S.TERMINTAR"))
                                + QStringLiteral(" AS Y, ") + ay(QStringLiteral("S.TERMINTAR"))
                                + QStringLiteral(" AS M, CASE WHEN S.FISTURU=:VERILEN THEN ") + kAcikMiktar
                                + QStringLiteral(" ELSE -") + kAcikMiktar
                                + QStringLiteral(" END AS N FROM SIPH S WHERE ") + kAcikSatir
                                + QStringLiteral(" AND S.FISTURU IN (:ALINAN,:VERILEN) AND S.TERMINTAR IS NOT NULL) X"
                                                 " GROUP BY X.STOKKOD, X.Y, X.M");
            Query q(m_db, sql);
            q.bind(turler());
            q.exec();
            while (q.next()) {
                const int s = satirOf(q.value(0));
                if (s >= 0) hareket[size_t(s)].push_back({{q.value(1).toInt(), q.value(2).toInt()}, q.value(3).toDouble()});
            }
        }
        // The query has no ORDER BY, and the running sum below moves forward through the months
        // without going back.
        for (auto& h : hareket) std::sort(h.begin(), h.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        // For an item, the position of the first movement not yet added to its running balance.
        std::vector<size_t> konum(satirlar.size(), 0);
        // Starts from a copy of today's overall stock, which depolar must have filled.
        std::vector<double> birikim(genelBakiye);
        // This list decides what is shown. Orders due in a month that is not in it get no column,
        // though their open quantity still enters the balance of a later listed month.
        for (const Ay& a : aylar) {
            for (const auto& [etiket, harita] : {std::pair{"ALS", &alinan}, {"VES", &verilen}}) {
                const auto it = harita->find(a);
                if (it == harita->end()) continue;
                for (const auto& [cift, hucreler] : it->second) {
                    const int c = int(sutunlar.size());
                    // The caption joins the account and the order number without decimals: account
                    // "C1" and order 57 give "C1-N0=57". The number c was read before the call and
                    // is the new column's position.
                    sutun(QLatin1String(etiket), cift.second + QStringLiteral("-N0=") + QString::number(cift.first, 'f', 0));
                    for (const Hucre& h : hucreler) deger(h.satir, c, h.miktar);
                }
            }
            const int c = int(sutunlar.size());
            sutun(QStringLiteral("~~~"), QString::fromUtf8(kAyAdlari[a.ay - 1]));
            for (size_t s = 0; s < satirlar.size(); ++s) {
                // Adds the movements up to and including this month, so those due before the first
                // listed month enter at once. With 100 in stock, -20 in January and +50 in March,
                // the columns show 80 for January, 80 for February and 130 for March.
                const auto& h = hareket[s];
                while (konum[s] < h.size() && !(a < h[konum[s]].first)) birikim[s] += h[konum[s]++].second;
                deger(int(s), c, birikim[s]);
            }
        }
    }

    // Collects the orders of one kind by month, order and item. It is a template because the cell
    // type of the map is local to ayrintili and cannot be named here.
    template <class Harita>
    void siparisler(const QString& tur, Harita& harita)
    {
        const Dialect& d = m_db.dialect();
        const bool alinan = tur == QStringLiteral("Alınan");
        // Made into a 0/1 column and not a WHERE condition. One line that qualifies selects the
        // order for that month, and its other lines are then shown too.
        QString secili = m_r.RaporTarihi.isValid() ? QStringLiteral("S.TERMINTAR>=:TARIH") : QStringLiteral("1=1");
        // A given order is chosen by its open lines, a received one by its open header.
        if (!alinan) secili += QStringLiteral(" AND ") + kAcikSatir;
        // A closed line yields a null quantity. An item whose lines are all closed therefore sums
        // to null and gets no cell, while the order itself can still have its column. The join to
        // KART leaves out lines whose account has no card.
        QString sql = QStringLiteral("SELECT X.Y, X.M, X.SIPNO, X.KODU, X.STOKKOD, SUM(X.N), MAX(X.SECILI) FROM (SELECT ")
                      + d.yearOf(QStringLiteral("S.TERMINTAR")) + QStringLiteral(" AS Y, ")
                      + d.monthOf(QStringLiteral("S.TERMINTAR"))
                      + QStringLiteral(" AS M, S.SIPNO, S.KODU, S.STOKKOD, CASE WHEN ") + kAcikSatir + QStringLiteral(" THEN ")
                      + kAcikMiktar + QStringLiteral(" END AS N, CASE WHEN ") + secili
                      + QStringLiteral(" THEN 1 ELSE 0 END AS SECILI FROM SIPH S JOIN KART K ON K.KODU=S.KODU");
        if (alinan) sql += QStringLiteral(" JOIN SIPM M ON M.SIPNO=S.SIPNO");
        sql += QStringLiteral(" WHERE S.FISTURU=:TUR AND S.TERMINTAR IS NOT NULL");
        if (alinan) sql += QStringLiteral(" AND COALESCE(M.KAPALI,'')<>'E'");
        Params p{{QStringLiteral("TUR"), tur}};
        // Bound just when a report date is set, because without one the statement does not mention
        // :TARIH.
        if (m_r.RaporTarihi.isValid()) p.push_back({QStringLiteral("TARIH"), QDateTime(m_r.RaporTarihi, QTime(0, 0))});
        cariKosulu(m_r, sql, p);
        sql += QStringLiteral(") X GROUP BY X.Y, X.M, X.SIPNO, X.KODU, X.STOKKOD");
        Query q(m_db, sql);
        q.bind(p);
        q.exec();
        // An order's lines within one month, held back until it is known whether one of them
        // selects it.
        struct Grup {
            bool secili = false;
            std::vector<std::pair<QVariant, QVariant>> kalemler; // item, quantity
        };
        std::map<Ay, std::map<std::pair<double, QString>, Grup>> gruplar;
        while (q.next()) {
            // The month is part of the key, so an order with due dates in May and June becomes two
            // columns and is selected separately for each.
            Grup& g = gruplar[Ay{q.value(0).toInt(), q.value(1).toInt()}][{q.value(2).toDouble(), q.value(3).toString()}];
            // With a report date of 15 May, a received order with one item due on 10 May and
            // another on 20 May is selected by the second, and both items appear in its May
            // column.
            g.secili = g.secili || q.value(6).toInt() == 1;
            g.kalemler.emplace_back(q.value(4), q.value(5));
        }
        for (auto& [a, ciftler] : gruplar)
            for (auto& [cift, g] : ciftler) {
                if (!g.secili) continue;
                // The entry is created before any cell is added, so a selected order gets its
                // column even if none of its items is listed.
                auto& hucreler = harita[a][cift];
                for (const auto& [kod, miktar] : g.kalemler) {
                    const int s = satirOf(kod);
                    if (s >= 0 && !miktar.isNull()) hucreler.push_back({s, miktar.toDouble()});
                }
            }
    }

    // Overall stock per row, in the order of satirlar; set by depolar and read by genel and
    // ayrintili.
    std::vector<double> genelBakiye;

private:
    Database& m_db;
    const SipTakipIstegi& m_r;
    // The field names used so far, in upper case; sutun checks it to keep them unique.
    QSet<QString> m_alanlar;
    QHash<QString, std::pair<bool, bool>> m_var;
};

} // namespace

// The order, balance and warehouse colours are the ones the explanation box on the form describes,
// so a change here needs one there. A tag not named here gets the last colour, which covers the
// item columns.
QColor sipTakipRengi(const QString& Etiket)
{
    if (Etiket == QLatin1String("DEP")) return QColor(Qt::red);
    if (Etiket == QLatin1String("ALS")) return QColor(Qt::yellow);
    if (Etiket == QLatin1String("VES")) return QColor(0x33, 0x99, 0xFF); // menu highlight
    if (Etiket == QLatin1String("~~~")) return QColor(0xFF, 0x00, 0xFF);
    return QColor(0xC0, 0xDC, 0xC0); // money green
}

// Runs the report and loads it into sonuc, replacing its previous fields and rows. The returned
// column list has the same order as the fields, and the form uses it to set up the grid.
QList<SipTakipSutun> sipTakipListele(Database& db, const SipTakipIstegi& r, SipTakipVerisi& sonuc)
{
    Kurucu k(db, r);
    k.kalemler();
    k.depolar();
    if (r.Ayrintili)
        k.ayrintili();
    else
        k.genel();
    // The queries have finished by this point, so sonuc is changed just when the new data is
    // complete. It is closed before its fields are replaced.
    sonuc.Close();
    sonuc.clearFields();
    for (int i = 0; i < k.sutunlar.size(); ++i) {
        // The first ten columns are the texts from kalemler and become text fields of size 100;
        // the rest hold numbers. Both tests on 10 must follow the number of columns declared
        // there.
        Field& f = sonuc.addField(k.sutunlar[i].Alan, i < 10 ? u'V' : u'F', i < 10 ? 100 : 0);
        f.DisplayLabel = k.sutunlar[i].Baslik;
    }
    auto store = std::make_unique<SeyrekSatirlar>(int(k.sutunlar.size()));
    for (auto& s : k.satirlar) std::sort(s.sayilar.begin(), s.sayilar.end());
    // The rows are moved in before the data set gets the store, so no row can be buffered before
    // they are there.
    store->satirlar() = std::move(k.satirlar);
    sonuc.setStore(std::move(store));
    sonuc.Open();
    sonuc.First();
    return k.sutunlar;
}

// --- The window ---------------------------------------------------------------------

namespace {

// Paints a column's cells in its tag's colour.
class EtiketRengi : public QStyledItemDelegate {
public:
    EtiketRengi(QColor renk, QObject* parent) : QStyledItemDelegate(parent), m_renk(renk) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        // A selected cell is left unfilled so that the selection highlight shows. The fill comes
        // before the base class paints, otherwise it would cover the text.
        if (!(o.state & QStyle::State_Selected)) p->fillRect(o.rect, m_renk);
        QStyledItemDelegate::paint(p, o, i);
    }

private:
    QColor m_renk;
};

} // namespace

// Reuses the base form's buttons and panel, and adds the customer, item and report type choices
// along with the check boxes that decide which columns show.
Tfsiptakip::Tfsiptakip(QWidget* parent)
    : StokSorguListeFormu("fsiptakip", QStringLiteral("Müşteri ve Ürün Bazlı Sipariş Takibi"), QStringLiteral("Excel Dökümü"),
                          false, QStringLiteral("Çıkış"), parent)
{
    // The report's one output is the spreadsheet, under the handler's name.
    tbRapor1->setObjectName(QStringLiteral("tbRapor"));
    tbRapor1->hide();
    tbExcel->setObjectName(QStringLiteral("tbRapor1"));
    std::tie(edRaporTarihi, edBitisTarihi) = panel->addDates(QStringLiteral("Rapor Tarihi"), "edRaporTarihi", "edBitisTarihi");
    // The end date is still created and set, but istek() does not read it, so the user is not
    // offered it.
    edBitisTarihi->hide();
    edCariKodu = panel->addCode(QStringLiteral("Cari Kodu"), "edCariKodu",
                                {.table = QStringLiteral("KART"), .key = QStringLiteral("KODU"), .filter = QStringLiteral("CKP='K'")});
    edCariGrup = panel->addCode(QStringLiteral("Cari Kart Grup Kodu"), "edCariGrup", stokOzelKodArama("CKARTGRUP"));
    edStokKodu = panel->addCode(QStringLiteral("Stok Kodu"), "edStokKodu", {.table = QStringLiteral("STOK"), .key = QStringLiteral("STOKKOD")});
    edStokGrup = panel->addCode(QStringLiteral("Stok Grup Kodu"), "edStokGrup", stokOzelKodArama("SGRUP"));
    cmbRaporTuru = panel->addChoice(QStringLiteral("Rapor Türü"), "cmbRaporTuru", {QStringLiteral("Genel"), QStringLiteral("Ayrıntılı")});
    // The check boxes go in without a row caption, since the box carries its own text.
    const auto kutu = [this](const QString& t, const char* ad, bool acik) {
        auto* c = new QCheckBox(t, this);
        c->setObjectName(QLatin1String(ad));
        c->setChecked(acik);
        panel->addRow(QString(), c);
        return c;
    };
    chkSipGoren = kutu(QStringLiteral("Sip. Gören Stoklar Listelensin"), "chkSipGoren", true);
    chkAlinan = kutu(QStringLiteral("Alınan Siparişler Listelensin"), "chkAlinan", true);
    chkVerilen = kutu(QStringLiteral("Verilen Siparişler Listelensin"), "chkVerilen", true);
    // Off at first, so the special code and group columns start hidden.
    chkStokKart = kutu(QStringLiteral("Stok Kart Bilgileri Listelensin"), "chkStokKart", false);
    auto* aciklama = new QGroupBox(QStringLiteral(" Açıklama Bilgileri "), this);
    aciklama->setObjectName(QStringLiteral("GroupBox1"));
    auto* al = new QVBoxLayout(aciklama);
    for (const char* t : {"- Sarı renk ile listelenen siparişler alınan siparişlerdir.",
                          "- Mavi renk ile listelenen siprarişler verilen siparişlerdir.",
                          "- Mor renk ile listelenen sütun o ay sonundaki stok bakiyesidir.",
                          "- Kırmızı renk ile listelenen sütun depo da bulunan stok bakiyesidir.",
                          "- Cari Kod, Cari Kart Grup Kodu seçimleri sipariş miktarlarını etkiler. Depo bakiye listesini "
                          "etkilemez. Sadece sipariş bilgisi içindir.",
                          "- Rapor Tarihi sorgusu seçilen tarihten sonraki siprarişleri listeler."}) {
        auto* l = new QLabel(QString::fromUtf8(t), aciklama);
        l->setWordWrap(true);
        al->addWidget(l);
    }
    sorguyaEkle(aciklama);
    resize(900, 620);
}

Tfsiptakip::~Tfsiptakip()
{
    // gridKur gives the grid the address of veri, so the grid lets go of it before the form's
    // members are destroyed.
    cxGrid1->setDataSet(nullptr);
}

// Gathers what the queries need. The boxes for received orders, given orders and stock card
// details are left out because they just hide columns; the "items with orders" box is in, as it
// changes which rows are read.
SipTakipIstegi Tfsiptakip::istek() const
{
    SipTakipIstegi r;
    r.RaporTarihi = edRaporTarihi->date();
    r.CariKodu = edCariKodu->text();
    r.CariGrup = edCariGrup->text();
    r.StokKodu = edStokKodu->text();
    r.StokGrup = edStokGrup->text();
    // Compared by text, so this must stay equal to the choice added in the constructor.
    r.Ayrintili = cmbRaporTuru->currentText() == QStringLiteral("Ayrıntılı");
    r.SipGorenler = chkSipGoren->isChecked();
    return r;
}

// Starts with the month of the session date: a session on 17 May gives 1 May as the report date
// and 31 May as the end date.
void Tfsiptakip::FormShow()
{
    listeHazirla(QString());
    const QDate bugun = session().OturumTarihi.date();
    edRaporTarihi->setDate(QDate(bugun.year(), bugun.month(), 1));
    edBitisTarihi->setDate(QDate(bugun.year(), bugun.month(), bugun.daysInMonth()));
}

// Decides by tag whether a column shows. Hiding the orders leaves the balance columns as they are,
// since those were computed from the open orders regardless.
bool Tfsiptakip::gorunur(const SipTakipSutun& s) const
{
    const QString& e = s.Etiket;
    if (e.startsWith(QLatin1String("TEK"))) return false;
    if (e == QLatin1String("ALS")) return chkAlinan->isChecked();
    if (e == QLatin1String("VES")) return chkVerilen->isChecked();
    for (const char* k : {"ok2", "ok3", "ok4", "sg1", "tg0", "tg1", "tg2"})
        if (e == QLatin1String(k)) return chkStokKart->isChecked();
    return true;
}

// Binds the grid to the new columns. It is called after sipTakipListele, when sutunlar and the
// fields of veri agree.
void Tfsiptakip::gridKur()
{
    GridDef def;
    for (const SipTakipSutun& s : sutunlar) {
        GridColumnDef c;
        c.caption = s.Baslik;
        c.fieldName = s.Alan;
        c.width = s.Etiket == QLatin1String("aaa") && s.Baslik == QLatin1String("CINSI") ? 180 : 90;
        def.columns << c;
    }
    cxGrid1->setGridDef(def);
    cxGrid1->setDataSet(&veri);
    cxGrid1->setEditable(false);
    QTableView* v = cxGrid1->view();
    for (int i = 0; i < sutunlar.size(); ++i) {
        // One painter a colour, kept by the view across runs.
        const QColor renk = sipTakipRengi(sutunlar[i].Etiket);
        // The object name is the key for finding the painter again, for example "renk_#ff0000" for
        // the warehouse columns.
        const QString ad = QStringLiteral("renk_") + renk.name();
        auto* boya = v->findChild<EtiketRengi*>(ad, Qt::FindDirectChildrenOnly);
        if (!boya) {
            boya = new EtiketRengi(renk, v);
            boya->setObjectName(ad);
        }
        v->setItemDelegateForColumn(i, boya);
        // Set in both directions for each column, because the view is kept between runs and a
        // position hidden last time may now hold another column.
        v->setColumnHidden(i, !gorunur(sutunlar[i]));
    }
}

// Runs the summary form whatever the report type box says; SorguAc makes the choice.
void Tfsiptakip::GenelSorguac()
{
    SipTakipIstegi r = istek();
    r.Ayrintili = false;
    // The grid is detached while the fields and rows of veri are replaced beneath it; gridKur
    // attaches it again.
    cxGrid1->setDataSet(nullptr);
    sutunlar = sipTakipListele(dbDeri().connection(), r, veri);
    gridKur();
}

// Runs the detailed form. The name differs from SorguAc just in the case of one letter, and
// SorguAc is the one that calls this.
void Tfsiptakip::Sorguac()
{
    SipTakipIstegi r = istek();
    r.Ayrintili = true;
    cxGrid1->setDataSet(nullptr);
    sutunlar = sipTakipListele(dbDeri().connection(), r, veri);
    gridKur();
}

// Starts the report of the chosen type and then shows the number of rows, which has to wait until
// veri is reloaded. The Turkish locale writes 1234 as "1.234".
void Tfsiptakip::SorguAc()
{
    if (istek().Ayrintili)
        Sorguac();
    else
        GenelSorguac();
    lblKayit->setText(QStringLiteral("Kayıt Sayısı : ") + QLocale(QLocale::Turkish, QLocale::Turkey).toString(qlonglong(veri.RecordCount())));
}

void Tfsiptakip::tbRapor1Click()
{
    // The spreadsheet button carries the name tbRapor1, so a click handled under that name goes on
    // to the export.
    tbExcelClick();
}

Tfsiptakip* siptakipAc()
{
    auto* f = new Tfsiptakip;
    // Called before the form is shown, so the report date is already filled in when it appears.
    f->FormShow();
    stokRaporuGoster(*f);
    return f;
}

void declareSiptakip()
{
    declareForm({.formClass = QStringLiteral("Tfsiptakip")}, [] { return static_cast<QWidget*>(siptakipAc()); });
}

} // namespace vx
