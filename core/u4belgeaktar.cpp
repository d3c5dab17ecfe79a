/*
 * Copies a stored document into a new one of the same or another table, steered by a kind number.
 * u4BelgeAktar refuses unknown kinds, and Conversion::run opens a transaction, asks plan() for a
 * description of the copy and carries it out. The description names tables, columns and the values
 * that differ from the source, so most kinds differ in data and not in code. The header is copied
 * first because its new key links the lines and the follow-up work. The result is the new header's
 * key, or 0 when nothing was converted.
 */
#include "core/u4belgeaktar.h"

#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4carihareket.h"
#include "core/u4kayitaktar.h"
#include "core/u4numara.h"
#include "core/u4takip.h"
#include "core/u4teklifpaket.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"

#include <QHash>

#include <functional>
#include <optional>

namespace vx {

namespace {

// Column groups shared by the documents.
const char* const kTotals = "FKDV KKDV ARATUTAR TOPTUTAR SISKONTO FISKONTO FISKONTO2 FISKONTO3 FISKONTO4 FISKONTO5 "
                            "SATISKTUT KDVFARK KDVTOP KDVTOP_1 KDVTOP_2 ISKTUTAR ISKYUZDE GENTOP GENTOPC DOVKOD";
// The groups may name more columns than a given table has: itemsFor drops those the target lacks,
// so one group can serve tables of different shape.
const char* const kRates = "ARATUTAR1 ARATUTAR2 ARATUTAR3 ARATUTAR4 KDV1 KDV2 KDV3 KDV4 TOPTUTAR1 TOPTUTAR2 "
                           "TOPTUTAR3 TOPTUTAR4 GENTOP1 GENTOP2 GENTOP3 GENTOP4 ISKTUTAR1 ISKTUTAR2 ISKTUTAR3 ISKTUTAR4";
const char* const kWithholding = "TAHKDVPAY TAHKDVPAYDA TAHKDVTUTAR TEVKDVPAY TEVKDVPAYDA TEVKDVTUTAR";
const char* const kNotes = "TEKACIK1 TEKACIK2 TEKACIK3 TEKACIK4 TEKACIK5 TEKACIK6 TEKACIK7 TEKACIK8";
// DOVKUR is not part of this group. Kinds that need it name it beside @LINES, and copyLines looks
// for it by that name when a line's rate comes from the quotation.
const char* const kLineValues = "STOKKOD MIKTAR BIRIM FIYAT TUTAR DOVKOD TUTARTL KDV ISKONTO ISKONTO2 ISKONTO3 "
                                "INDIRIM INDIRIMD NETFIYAT NETFIYATD NETTUTAR NETTUTARD ACIKLAMA MD KDVDAH";

// A column list written with blanks; @TOTALS, @RATES, @WITHHOLDING, @NOTES and @LINES
// stand for the groups above.
QStringList columns(const QString& shape)
{
    // Each group's text goes through this function again, and the order of the words is kept:
    // "FISNO @NOTES" gives FISNO, then TEKACIK1 to TEKACIK8. A word that is no group, even one
    // starting with @, is kept as a column name, and itemsFor drops it if the target has no such
    // column.
    static const QHash<QString, const char*> groups{{QStringLiteral("@TOTALS"), kTotals},
                                                    {QStringLiteral("@RATES"), kRates},
                                                    {QStringLiteral("@WITHHOLDING"), kWithholding},
                                                    {QStringLiteral("@NOTES"), kNotes},
                                                    {QStringLiteral("@LINES"), kLineValues}};
    QStringList out;
    for (const QString& w : shape.split(u' ', Qt::SkipEmptyParts)) {
        if (const auto it = groups.constFind(w); it != groups.constEnd()) out << columns(QLatin1String(*it));
        else out << w;
    }
    return out;
}

// One table's part of a conversion: the target columns in order and the values that are
// not the source column of the same name.
struct Step {
    // key is the column the source record is identified by, targetKey the one that receives the
    // new key. They differ when the tables do: TEKLIF is read by FISNO and SIPM is written under
    // SIPNO.
    QString source, key, target, targetKey;
    QStringList columns;
    // Overrides only. An entry for a column that is not in columns has no effect, because itemsFor
    // walks columns and merely looks here.
    QHash<QString, CopySource> set;

    // Returns the step itself so that calls can be chained. A second entry for the same column
    // replaces the first.
    Step& with(const QString& column, const CopySource& s)
    {
        set.insert(column, s);
        return *this;
    }
    Step& text(const QString& column, const QString& v) { return with(column, CopySource::text(v)); }
    // The target column comes first, then the source column: from("TEKREFNO", "FISNO") puts the
    // quotation's FISNO into TEKREFNO.
    Step& from(const QString& column, const QString& sourceColumn) { return with(column, CopySource::of(sourceColumn)); }
    Step& number(const QString& column, double v) { return with(column, CopySource::number(v)); }
    Step& date(const QStringList& cols, const QDateTime& v)
    {
        for (const QString& c : cols) with(c, CopySource::date(v));
        return *this;
    }
};

// The lines of a conversion and which of them are copied.
struct Lines {
    // step.key is the line's own key and gives the reading order; it is not the column that ties
    // the line to its header, which is parent.
    Step step;
    QString parent;           // the line table's column holding the source key
    bool needStockCode = false; // kind 1: lines without a product stay behind
    // Kinds 1, 21, 22: one level, each package once as its own line, its components stay
    // behind. Kinds 2, 3: the same, and the copy's packages are expanded again.
    bool mainOnly = false;
    bool rateByCurrency = false; // kinds 1, 21, 22: DOVKUR from the quotation's rates
    // Runs in copyLines, after the header has been written. plan() cannot fill this column itself,
    // because the new key does not exist yet while it runs.
    std::function<void(Step&, double newKey)> link; // the line's columns that name the new header
};

// What plan() hands to run(). lines stays empty for the kinds that write a header alone: 7, 10 and
// 20.
struct Plan {
    Step header;
    std::optional<Lines> lines;
    bool repointWaybill = false; // kind 7
    // Kind 21 sets this too. It switches two things in run(): the copier is told not to post the
    // account row, and postTradeAccountRow posts it, so the movement is entered by one of them and
    // not by both.
    bool tradeAccountRow = false; // kind 7: the account row as the invoice's own save writes it
    bool expandPackages = false; // kinds 2, 3
};

// An invalid or NULL value becomes an empty string, so a document kind that could not be read
// matches none of the names it is compared with.
QString keepTrim(const QVariant& v)
{
    return v.toString().trimmed();
}

// One object serves one conversion and carries state between its steps: run() sets the work date
// and the recipe code before plan() uses them, and plan() reads the two exchange rates that
// copyLines applies later.
class Conversion {
public:
    // The conversion is one transaction that fails whole: its copies need no savepoint each.
    Conversion(int kind, double key) : m_kind(kind), m_key(key), m_db(dbDeri().connection()), m_copier(m_db, false) {}

    double run();

private:
    std::optional<Plan> plan();
    QVariant sourceValue(const QString& table, const QString& key, const QString& column);
    QList<CopyItem> itemsFor(const Step& s);
    void copyLines(const Lines& l, double newKey);
    // The account row of the new invoice through the trade documents' routine: the six
    // trade kinds post, as the invoice's own save would.
    void postTradeAccountRow(double fisNo);

    int m_kind;
    double m_key;
    // Has to stay declared before m_copier, which is constructed from it; members are initialised
    // in the order of their declaration.
    Database& m_db;
    RecordCopier m_copier;
    QDateTime m_workDate;
    // Both stay 0 unless plan() reads them from the quotation. copyLines looks at them only for
    // lines with rateByCurrency, which kinds 1, 21 and 22 set.
    double m_usd = 0, m_eur = 0;
    // Filled for kind 19 only, with the code the user typed.
    QString m_recipeCode;
};

// Reads one column of the record being converted, found by m_key. Both names are checked against
// the table's definition first, so an unknown one gives an invalid value instead of an SQL error.
// Each call is a query of its own.
QVariant Conversion::sourceValue(const QString& table, const QString& key, const QString& column)
{
    const Dialect& d = m_db.dialect();
    const TableDef& def = m_copier.definition(table);
    if (!def.field(column) || !def.field(key)) return {};
    return m_db.scalar(QStringLiteral("SELECT ") + d.quoteIdent(column) + QStringLiteral(" FROM ") + d.quoteIdent(def.name)
                           + QStringLiteral(" WHERE ") + d.quoteIdent(key) + QStringLiteral("=:KEY"),
                       {{QStringLiteral("KEY"), m_key}});
}

// The copy items of a step: a target column the target table lacks is left out; a column
// the source lacks is copied as a missing value.
QList<CopyItem> Conversion::itemsFor(const Step& s)
{
    const TableDef& src = m_copier.definition(s.source);
    const TableDef& dst = m_copier.definition(s.target);
    QList<CopyItem> out;
    for (const QString& c : s.columns) {
        if (!dst.field(c)) continue;
        // Without an override the value comes from the source column of the same name.
        CopySource cs = s.set.value(c, CopySource::of(c));
        // Comes after the override so that nothing else can reach the key column: a copy must not
        // carry the source's key. The copier supplies the real one, which run() gets back for the
        // header.
        if (c == s.targetKey) cs = CopySource::number(0);
        // Has to follow the override, because it tests the column that will really be read: for
        // TEKREFNO taken from FISNO it looks for FISNO in the source.
        if (cs.kind == CopySource::Column && !src.field(cs.column)) cs = CopySource::missing();
        out << CopyItem{c, cs};
    }
    return out;
}

// Reads the new invoice back from STKFIS instead of using the source record, since the plan
// replaced values such as FISTURU, GC and the dates; what is posted is what was stored. The header
// therefore has to be written before this is called. If the row is not found, nothing is posted.
void Conversion::postTradeAccountRow(double fisNo)
{
    BelgeCariBasligi b;
    {
        // The query sits in a block of its own so that it is gone before u4BelgeCariHareketEkle
        // works on the same connection.
        Query q(m_db, QStringLiteral("SELECT FISNO,TARIH,FVADE,KODU,FISTURU,GC,DOVKOD,OZELKOD,EVRAKNO,ACIKLAMA,KASAKOD,"
                                     "GENTOP,GENTOPC FROM STKFIS WHERE FISNO=:FISNO"));
        q.bind(QStringLiteral("FISNO"), fisNo);
        q.exec();
        if (!q.next()) return;
        b.FISNO = fisNo;
        b.TARIH = q.value(QStringLiteral("TARIH")).toDateTime();
        b.FVADE = q.value(QStringLiteral("FVADE")).toDateTime();
        b.KODU = q.text(QStringLiteral("KODU"));
        b.FISTURU = q.text(QStringLiteral("FISTURU"));
        b.GC = q.text(QStringLiteral("GC"));
        b.DOVKOD = q.text(QStringLiteral("DOVKOD"));
        b.OZELKOD = q.text(QStringLiteral("OZELKOD"));
        b.EVRAKNO = q.text(QStringLiteral("EVRAKNO"));
        b.ACIKLAMA = q.text(QStringLiteral("ACIKLAMA"));
        b.KASAKOD = q.text(QStringLiteral("KASAKOD"));
        b.GENTOP = q.value(QStringLiteral("GENTOP")).toDouble();
        b.GENTOPC = q.value(QStringLiteral("GENTOPC")).toDouble();
    }
    u4BelgeCariHareketEkle(m_db, b);
}

// Reads the source's lines, drops those that have to stay behind, reserves keys for the remaining
// ones and writes them together. The list of items is worked out once for all lines; each line
// then gets its own copy of it, in which only the exchange rate may differ.
void Conversion::copyLines(const Lines& l, double newKey)
{
    const Dialect& d = m_db.dialect();
    const TableDef& src = m_copier.definition(l.step.source);
    // A copy, because link writes the new header's key into it and the plan itself is const.
    Step step = l.step;
    if (l.link) l.link(step, newKey);
    const QList<CopyItem> common = itemsFor(step);
    // Position of DOVKUR among the items, or -1 when this conversion does not write it; the rate
    // step below is then skipped.
    int rateAt = -1;
    for (int i = 0; i < common.size(); ++i)
        if (common[i].target == QLatin1String("DOVKUR")) rateAt = i;

    // The lines are read whole first, so no result stays open while they are written.
    QStringList columns = m_copier.sourceColumns(step.source, step.target, step.targetKey, common);
    // These are read for the decisions below, whether they are copied or not. Kind 1, for example,
    // has no REFNOK in its column list, yet mainOnly tests it; without the value every line would
    // look like a main line. The check against the source's definition keeps a column that the
    // table lacks out of the SELECT.
    for (const char* c : {"STOKKOD", "DOVKOD", "REFNOK"})
        if (src.field(QLatin1String(c))) columns << QLatin1String(c);
    // The extra columns may already be in the list, and each should be selected once.
    columns.removeDuplicates();
    QStringList read{d.quoteIdent(l.step.key)};
    for (const QString& c : columns) read << d.quoteIdent(c);
    QList<QHash<QString, QVariant>> rows;
    {
        // Ordering by the line key hands the copies to the copier in the order of the originals.
        Query q(m_db, QStringLiteral("SELECT ") + read.join(u',') + QStringLiteral(" FROM ") + d.quoteIdent(src.name)
                          + QStringLiteral(" WHERE ") + d.quoteIdent(l.parent) + QStringLiteral("=:P ORDER BY ")
                          + d.quoteIdent(l.step.key));
        q.bind(QStringLiteral("P"), m_key);
        q.exec();
        while (q.next()) {
            QHash<QString, QVariant> r;
            // Starts at 1 because column 0 is the line key, selected first on its own. Where a
            // plan copies that key into another column, as SIRANO from REFNO, it has to come from
            // the list that follows.
            for (int i = 1; i < q.columnCount(); ++i) r.insert(q.columnName(i), q.value(i));
            rows << r;
        }
    }
    rows.removeIf([&](const QHash<QString, QVariant>& r) {
        // A value that was not read counts as blank or 0. With mainOnly, lines whose REFNOK is 0,
        // 17 and 17 leave only the first; in a table without REFNOK no line is dropped by this
        // test.
        return (l.needStockCode && r.value(QStringLiteral("STOKKOD")).toString().trimmed().isEmpty())
               || (l.mainOnly && r.value(QStringLiteral("REFNOK")).toDouble() != 0);
    });
    // The lines' keys are drawn at once; the lines are written by multi-row inserts.
    const auto keys = m_copier.reserveKeys(step.target, int(rows.size()));
    QList<std::pair<QList<CopyItem>, QHash<QString, QVariant>>> copies;
    copies.reserve(rows.size());
    for (const auto& r : rows) {
        QList<CopyItem> it = common;
        // D takes the dollar rate and E the euro rate of the quotation; any other currency, a
        // blank one included, gives 0. With m_usd at 32.5, a line in D gets DOVKUR 32.5, whatever
        // its source line held. The change goes into this line's copy of the items, so the next
        // line starts from the common list again.
        if (l.rateByCurrency && rateAt >= 0) {
            const QString currency = r.value(QStringLiteral("DOVKOD")).toString().trimmed();
            const double rate = currency == QLatin1String("D") ? m_usd : currency == QLatin1String("E") ? m_eur : 0;
            it[rateAt].source = CopySource::number(rate);
        }
        copies.append({it, r});
    }
    m_copier.copyRows(step.source, step.target, step.targetKey, copies);
}

// Describes the conversion for m_kind. The lambdas at the top are builders shared by the cases:
// header and lines set tables and columns, linkTo names the line column that takes the new
// header's key, and two more hold the line plans that several kinds use. Values read from the
// source or the parameters are fixed here, before the header is copied. A kind without a case
// gives no plan.
std::optional<Plan> Conversion::plan()
{
    const QDateTime wd = m_workDate;
    // Fetches a value from u4TakipRefNo for the source's KODU instead of carrying TAKIPREFNO over.
    // It is called only in the cases that want it; kinds 1, 6, 7, 16, 21 and 22 list the column
    // without this override and so copy the source's value.
    const auto track = [&](const QString& table, const QString& key) {
        return CopySource::text(u4TakipRefNo(keepTrim(sourceValue(table, key, QStringLiteral("KODU")))));
    };
    const QString depot = u4ParamOku(QStringLiteral("STK_DEPO"));
    Plan p;
    Step& h = p.header;
    // Puts fresh Lines into the plan and returns a reference, so that a case can add to them. The
    // return type has to be written out: a deduced one would be a copy, and the case's changes
    // would be lost.
    const auto lines = [&](const QString& source, const QString& key, const QString& parent, const QString& target,
                           const QString& targetKey, const QString& cols) -> Lines& {
        p.lines = Lines{};
        Lines& l = *p.lines;
        l.step.source = source;
        l.step.key = key;
        l.step.target = target;
        l.step.targetKey = targetKey;
        l.step.columns = columns(cols);
        l.parent = parent;
        return l;
    };
    const auto header = [&](const QString& source, const QString& key, const QString& target, const QString& targetKey,
                            const QString& cols) {
        h.source = source;
        h.key = key;
        h.target = target;
        h.targetKey = targetKey;
        h.columns = columns(cols);
    };
    // The column name is captured by value because the returned function runs after plan() has
    // ended.
    const auto linkTo = [](const QString& column) {
        return [column](Step& s, double newKey) { s.number(column, newKey); };
    };
    // Read once for the three kinds whose target depends on the direction of the quotation; other
    // kinds get an empty text without a query.
    const QString quotationKind = [&] {
        if (m_kind == 1 || m_kind == 21 || m_kind == 22)
            return keepTrim(sourceValue(QStringLiteral("TEKLIF"), QStringLiteral("FISNO"), QStringLiteral("FISTURU")));
        return QString();
    }();
    // Has to be called for a kind that sets rateByCurrency, or its D and E lines would be written
    // with rate 0.
    const auto quotationRates = [&] {
        m_usd = sourceValue(QStringLiteral("TEKLIF"), QStringLiteral("FISNO"), QStringLiteral("USDDOVKUR")).toDouble();
        m_eur = sourceValue(QStringLiteral("TEKLIF"), QStringLiteral("FISNO"), QStringLiteral("EURODOVKUR")).toDouble();
    };
    // The line plan of kinds 21 and 22. A stock line has two columns for a header key: the
    // invoice's goes into FISNO and the waybill's into IFISNO. The column not in use is set to 0,
    // since the quotation line's own FISNO would otherwise be copied along.
    const auto quotationLinesToStock = [&](const QString& fisturu, const QString& gc, bool invoice) {
        Lines& l = lines(QStringLiteral("TEKHAR"), QStringLiteral("REFNO"), QStringLiteral("FISNO"), QStringLiteral("STOKHAR"),
                         QStringLiteral("REFNO"),
                         QStringLiteral("REFNO FISNO REFNOK IFISNO FISTURU TARIH GC BCARPAN @LINES DOVKUR KODU ADRESKOD "
                                        "STBARKOD OZELKOD SERINO STOKACIK SIRANO PRJNO DEPOKOD"));
        // REFNOK can be 0 throughout because mainOnly lets no component line through.
        l.step.number(QStringLiteral("REFNOK"), 0).text(QStringLiteral("FISTURU"), fisturu).text(QStringLiteral("GC"), gc);
        l.step.date({QStringLiteral("TARIH")}, wd).number(QStringLiteral("BCARPAN"), 1);
        // The account comes from the quotation's header, so the lines carry one and the same KODU.
        l.step.text(QStringLiteral("KODU"),
                    keepTrim(sourceValue(QStringLiteral("TEKLIF"), QStringLiteral("FISNO"), QStringLiteral("KODU"))));
        // The source key as SIRANO keeps the lines sortable in the order they had in the
        // quotation.
        l.step.from(QStringLiteral("SIRANO"), QStringLiteral("REFNO")).text(QStringLiteral("DEPOKOD"), depot);
        // An invoice line carries the invoice, a waybill line the waybill.
        l.step.number(invoice ? QStringLiteral("IFISNO") : QStringLiteral("FISNO"), 0);
        l.link = linkTo(invoice ? QStringLiteral("FISNO") : QStringLiteral("IFISNO"));
        l.rateByCurrency = true;
        l.mainOnly = true;
    };

    // A service slip's material lines as the sale lines of its waybill or invoice.
    const auto slipLinesToStock = [&](bool automatic, bool invoice) {
        // Both variants read their lines from STOKHAR_ARZ; only the header table changes between
        // ARZ and ARZ_OTO. automatic swaps SERINO for OZELKOD in the column list, and invoice
        // decides whether FISNO or IFISNO takes the new header's key. Neither needStockCode nor
        // mainOnly is set, so every line of the slip is copied.
        Lines& l = lines(QStringLiteral("STOKHAR_ARZ"), QStringLiteral("REFNO"), QStringLiteral("AFIS"), QStringLiteral("STOKHAR"),
                         QStringLiteral("REFNO"),
                         QStringLiteral("REFNO REFNOK FISNO IFISNO FISTURU TARIH GC BCARPAN @LINES DOVKUR KODU STBARKOD ")
                             + (automatic ? QStringLiteral("OZELKOD") : QStringLiteral("SERINO"))
                             + QStringLiteral(" GARANTI RAFKODU DEPOKOD"));
        l.step.number(QStringLiteral("REFNOK"), 0).number(invoice ? QStringLiteral("IFISNO") : QStringLiteral("FISNO"), 0);
        l.step.text(QStringLiteral("FISTURU"), QStringLiteral("Satış")).text(QStringLiteral("GC"), QStringLiteral("C"));
        l.step.date({QStringLiteral("TARIH")}, wd).number(QStringLiteral("BCARPAN"), 1);
        l.step.text(QStringLiteral("MD"), QStringLiteral("M")).text(QStringLiteral("DEPOKOD"), depot);
        l.link = linkTo(invoice ? QStringLiteral("FISNO") : QStringLiteral("IFISNO"));
    };

    switch (m_kind) {
    case 1: {
        // The direction turns round: a quotation marked "Alınan" becomes an order marked
        // "Verilen". Any other value, a blank one included, gives "Alınan".
        const QString kind = quotationKind == QStringLiteral("Alınan") ? QStringLiteral("Verilen") : QStringLiteral("Alınan");
        header(QStringLiteral("TEKLIF"), QStringLiteral("FISNO"), QStringLiteral("SIPM"), QStringLiteral("SIPNO"),
               QStringLiteral("SIPNO FISTURU KODU TEKREFNO TARIH SEVKTAR KAPALI ODEMESEKLI SIPONAY SIPDURUM SIPALAN "
                              "ACIKLAMA2 ACIKLAMA @TOTALS @RATES ADRESKOD ISLAH SEVKSEKLI TESLIMTAR AMBALAJ TAKIPREFNO "
                              "SIPACIK @NOTES SISNO"));
        h.text(QStringLiteral("FISTURU"), kind).from(QStringLiteral("TEKREFNO"), QStringLiteral("FISNO"));
        // KAPALI is set and not copied, so the new order does not depend on the state of the
        // quotation.
        h.date({QStringLiteral("TARIH"), QStringLiteral("SEVKTAR")}, wd).text(QStringLiteral("KAPALI"), QStringLiteral("H"));
        // The order's direction picks the parameter: "Verilen" reads SIPONAYV, "Alınan" reads
        // SIPONAY.
        h.text(QStringLiteral("SIPONAY"),
               u4ParamOku(kind == QLatin1String("Verilen") ? QStringLiteral("SIPONAYV") : QStringLiteral("SIPONAY")));
        h.text(QStringLiteral("SIPDURUM"), QStringLiteral("Kabul edildi"));
        h.from(QStringLiteral("SIPALAN"), QStringLiteral("HAZIRLAYAN")).from(QStringLiteral("ACIKLAMA2"), QStringLiteral("HAZIRLAYA2"));
        h.text(QStringLiteral("ISLAH"), u4ParamOku(QStringLiteral("SEVKYENIKOD")));
        h.from(QStringLiteral("SIPACIK"), QStringLiteral("TEKLIFACIK"));
        quotationRates();
        Lines& l = lines(QStringLiteral("TEKHAR"), QStringLiteral("REFNO"), QStringLiteral("FISNO"), QStringLiteral("SIPH"),
                         QStringLiteral("SIPHNO"),
                         QStringLiteral("SIPHNO SIPNO FISTURU @LINES TARIH DOVKUR KAPALI DURUM KODU ADRESKOD MODEL URUN "
                                        "BATARYA AKUGUC AKUADET SERINO STBARKOD STOKACIK SIRANO PRJNO"));
        l.step.text(QStringLiteral("FISTURU"), kind).date({QStringLiteral("TARIH")}, wd);
        l.step.text(QStringLiteral("KAPALI"), QStringLiteral("H")).text(QStringLiteral("DURUM"), QStringLiteral("S"));
        l.step.text(QStringLiteral("KODU"),
                    keepTrim(sourceValue(QStringLiteral("TEKLIF"), QStringLiteral("FISNO"), QStringLiteral("KODU"))));
        l.step.from(QStringLiteral("SIRANO"), QStringLiteral("REFNO"));
        l.link = linkTo(QStringLiteral("SIPNO"));
        // This is the one kind that sets needStockCode: a quotation line with a blank STOKKOD does
        // not reach the order.
        l.needStockCode = true;
        l.rateByCurrency = true;
        l.mainOnly = true;
        break;
    }
    case 2:
    case 3: {
        const bool revision = m_kind == 3;
        // Kind 2 copies a quotation, kind 3 makes one from a logged state. The log tables have
        // keys of their own, so for kind 3 the caller's key has to be a LOGREFNO, and the lines
        // are found through LOGREFNOUST. The target is the same for both.
        const QString src = revision ? QStringLiteral("TEKLIF_LOG") : QStringLiteral("TEKLIF");
        const QString key = revision ? QStringLiteral("LOGREFNO") : QStringLiteral("FISNO");
        header(src, key, QStringLiteral("TEKLIF"), QStringLiteral("FISNO"),
               QStringLiteral("FISNO TARIH KODU FISTURU OK1 ACIKLAMA TEKKABUL KABULTAR KABULEDEN EVRAKNO TAKIPREFNO "
                              "VAZGECILDI VAZGECSEBEP RAKIPSAT RAKIPKOD TESLIMEDILDI TAKIPTE TAKIPDURUM TEKLIFKONU "
                              "ESTEKLIF REVIZYON @TOTALS HAZIRLAYAN TESLIMTAR TESLIMYER ODEMESEKLI USDDOVKUR EURODOVKUR "
                              "STERLINDOVKUR YENDOVKUR ADRESKOD YETKIKODU ONAYKODU @RATES BAYIYONL BAYIKODU GECERTAR OK2 "
                              "OK3 TEKLIFONEM TEKLIFTURU RAKIPSATSEBEP HAZIRLAYA2 GORUSULEN TESLIMSURE COKLUADRES "
                              "KONTROLEDEN TEKLIFACIK SEVKSEKLI SEVKODEME VISKONTO KISMISEVK QNO QDATE KAPALI AMBALAJ "
                              "ISLAH EKIPNO ACIL @NOTES"));
        h.date({QStringLiteral("TARIH")}, wd).with(QStringLiteral("TAKIPREFNO"), track(src, key));
        // These values would otherwise be taken from the source: the copy starts with its own
        // approval parameter and without the source's revision mark.
        h.text(QStringLiteral("REVIZYON"), QStringLiteral("H")).text(QStringLiteral("ONAYKODU"), u4ParamOku(QStringLiteral("TEKONAY")));
        h.text(QStringLiteral("KAPALI"), QStringLiteral("H")).text(QStringLiteral("ISLAH"), QStringLiteral("A"));
        h.number(QStringLiteral("EKIPNO"), 0);
        Lines& l = lines(revision ? QStringLiteral("TEKHAR_LOG") : QStringLiteral("TEKHAR"),
                         revision ? QStringLiteral("LOGREFNO") : QStringLiteral("REFNO"),
                         revision ? QStringLiteral("LOGREFNOUST") : QStringLiteral("FISNO"), QStringLiteral("TEKHAR"),
                         QStringLiteral("REFNO"),
                         QStringLiteral("REFNO FISNO TARIH FISTURU @LINES STOKACIK OZELKOD FOZELKOD FIRMA FATTAR FATNO "
                                        "SIPTAR TESLIMTAR ODEMETAR ODEMETUT ODEMESEKLI PRJNO ADRESKOD MODEL URUN BATARYA "
                                        "AKUGUC AKUADET SERINO REFNOK TEKGRUP MAHAL STBARKOD STOKKODOLD PKODU IHALENO "
                                        "ALISKATSAYI TEKGRUP1 DIPFIYAT DIPTUTAR GIRFIYAT GIRPCNS GRQ GRQBIRIM GRH GRHBIRIM "
                                        "GRP2 GRP2BIRIM GRN GRNBIRIM GRGERILIM GRPIPECONN"));
        l.step.date({QStringLiteral("TARIH")}, wd);
        l.link = linkTo(QStringLiteral("FISNO"));
        // REFNOK can stay in the column list above, because only lines where it is empty or 0
        // pass; run() has the packages of the copy expanded afterwards.
        l.mainOnly = true;
        p.expandPackages = true;
        break;
    }
    case 6: {
        const QString order =
            keepTrim(sourceValue(QStringLiteral("SIPM"), QStringLiteral("SIPNO"), QStringLiteral("FISTURU")));
        // An order marked "Alınan" has no branch of its own: it keeps these defaults, as does any
        // kind not named below.
        QString kind = QStringLiteral("Satış"), gc = QStringLiteral("C");
        // The comma operator joins the two assignments into the one statement that the if
        // controls; both depend on the condition.
        if (order == QLatin1String("Verilen")) kind = QStringLiteral("Alış"), gc = QStringLiteral("G");
        else if (order == QLatin1String("Konsinye verilen")) kind = QStringLiteral("Konsinye giriş"), gc = QStringLiteral("G");
        else if (order == QStringLiteral("Konsinye alınan")) kind = QStringLiteral("Konsinye çıkış"), gc = QStringLiteral("C");
        header(QStringLiteral("SIPM"), QStringLiteral("SIPNO"), QStringLiteral("IRSM"), QStringLiteral("FISNO"),
               QStringLiteral("FISNO FISTURU KODU TARIH GC FVADE FTARIH SEVKTAR EVRAKNO ODEMESEKLI PKODU SIPVEREN "
                              "SIPTARIH TAKIPREFNO SIPNO ACIKLAMA @TOTALS @RATES @WITHHOLDING ADRESKOD DEPOKOD"));
        h.text(QStringLiteral("FISTURU"), kind).text(QStringLiteral("GC"), gc);
        h.date({QStringLiteral("TARIH"), QStringLiteral("FTARIH")}, wd);
        h.from(QStringLiteral("EVRAKNO"), QStringLiteral("SEVKNO")).from(QStringLiteral("PKODU"), QStringLiteral("SIPALAN"));
        // SIPNO receives the order's EVRAKNO, not its key, while EVRAKNO receives SEVKNO. Values
        // are read from the source record, so the order of these settings does not matter.
        h.from(QStringLiteral("SIPTARIH"), QStringLiteral("TARIH")).from(QStringLiteral("SIPNO"), QStringLiteral("EVRAKNO"));
        h.text(QStringLiteral("DEPOKOD"), depot);
        Lines& l = lines(QStringLiteral("SIPH"), QStringLiteral("SIPHNO"), QStringLiteral("SIPNO"), QStringLiteral("STOKHAR"),
                         QStringLiteral("REFNO"),
                         QStringLiteral("REFNO FISNO IFISNO FISTURU TARIH GC BCARPAN @LINES DOVKUR KODU SIPHNO ADRESKOD "
                                        "MODEL URUN BATARYA AKUGUC AKUADET SERINO GARANTI REFNOK STBARKOD KULLANICI "
                                        "TALEPNO SIRANO AYAK RENKKOD HASARLI RAFKODU PRJNO DEPOKOD"));
        // FISNO stays 0 until kind 7 turns the waybill into an invoice and writes the invoice's
        // key into the lines that share its IFISNO.
        l.step.number(QStringLiteral("FISNO"), 0).text(QStringLiteral("FISTURU"), kind).text(QStringLiteral("GC"), gc);
        l.step.date({QStringLiteral("TARIH")}, wd).number(QStringLiteral("BCARPAN"), 1);
        l.step.number(QStringLiteral("SIPHNO"), 0).number(QStringLiteral("REFNOK"), 0);
        l.step.text(QStringLiteral("HASARLI"), QStringLiteral("H")).text(QStringLiteral("DEPOKOD"), depot);
        l.link = linkTo(QStringLiteral("IFISNO"));
        break;
    }
    case 7:
        header(QStringLiteral("IRSM"), QStringLiteral("FISNO"), QStringLiteral("STKFIS"), QStringLiteral("FISNO"),
               QStringLiteral("FISNO FISTURU KODU TARIH GC MD KAPALI KAPALIFAT KAPCREFNO IRSNO ITARIH EVRAKNO "
                              "ODEMESEKLI PKODU SIPVEREN SIPNO FVADE SIPTAR SEVKTAR @TOTALS ACIKLAMA TAKIPREFNO @RATES "
                              "@WITHHOLDING ADRESKOD SEVKADR1 SEVKADR2 SEVKADR3 FISACIK YETKIKODU DEPOKOD"));
        h.date({QStringLiteral("TARIH")}, wd).text(QStringLiteral("MD"), QStringLiteral("M"));
        h.text(QStringLiteral("KAPALI"), QStringLiteral("H")).text(QStringLiteral("KAPALIFAT"), QStringLiteral("H"));
        // The waybill's EVRAKNO becomes IRSNO, and the invoice's own EVRAKNO comes from FATURANO.
        h.number(QStringLiteral("KAPCREFNO"), 0).from(QStringLiteral("IRSNO"), QStringLiteral("EVRAKNO"));
        h.from(QStringLiteral("ITARIH"), QStringLiteral("TARIH")).from(QStringLiteral("EVRAKNO"), QStringLiteral("FATURANO"));
        h.from(QStringLiteral("SIPTAR"), QStringLiteral("SIPTARIH"));
        // No lines are planned here: the waybill's rows in STOKHAR become the invoice's rows as
        // well. Copying them would enter the same goods a second time.
        p.repointWaybill = true;
        p.tradeAccountRow = true;
        break;
    case 8: {
        const QString order =
            keepTrim(sourceValue(QStringLiteral("SIPM"), QStringLiteral("SIPNO"), QStringLiteral("FISTURU")));
        // Source and target are the same table, so the new key and the link of the lines are what
        // separates the copy from its original.
        header(QStringLiteral("SIPM"), QStringLiteral("SIPNO"), QStringLiteral("SIPM"), QStringLiteral("SIPNO"),
               QStringLiteral("SIPNO TARIH EVRAKNO KODU OK1 OK2 ACIKLAMA FISTURU SIPALAN SIPVEREN ODEMESEKLI "
                              "TAKIPREFNO @TOTALS DOVKUR @RATES TESLIMTAR TERMINTAR FATTAR FATNO SEVKTAR ISLAH EKIPNO "
                              "ACIL KAPALI ADRESKOD SIPONAY SIPDURUM SIPACIK @NOTES SISNO NAKLFIRMA SEVKNO SEVKEKIP "
                              "SEVKPRHAZ GERIALCIH KULLANICI SEVKNOT SEVKSEKLI"));
        h.date({QStringLiteral("TARIH")}, wd).with(QStringLiteral("TAKIPREFNO"), track(QStringLiteral("SIPM"), QStringLiteral("SIPNO")));
        // The approval value starts again from the parameter for this kind of order instead of
        // being copied from the source.
        h.text(QStringLiteral("SIPONAY"),
               u4ParamOku(order == QStringLiteral("Alınan") ? QStringLiteral("SIPONAY") : QStringLiteral("SIPONAYV")));
        Lines& l = lines(QStringLiteral("SIPH"), QStringLiteral("SIPHNO"), QStringLiteral("SIPNO"), QStringLiteral("SIPH"),
                         QStringLiteral("SIPHNO"),
                         QStringLiteral("SIPHNO SIPNO TARIH FISTURU @LINES DOVKUR KAPALI KODU TESLIMEDILEN VERILEN "
                                        "TERMINTAR RENKKOD AYAK IHRSIPNO ISLEMKOD DONEM DURUM REZERVE ADRESKOD MODEL URUN "
                                        "BATARYA AKUGUC AKUADET SERINO STBARKOD KULLANICI SIRANO RAFKODU PRJNO"));
        l.step.date({QStringLiteral("TARIH")}, wd);
        l.link = linkTo(QStringLiteral("SIPNO"));
        break;
    }
    case 10:
        header(QStringLiteral("ARZ"), QStringLiteral("AFIS"), QStringLiteral("ARZ"), QStringLiteral("AFIS"),
               QStringLiteral("AFIS KODU SISNO BTARIH GTARIH SAAT BILDIREN BARIZ NETICE ISLAH CHZDURUM ARZKOD ARZOKOD1 "
                              "TEKN TEKN2 ISTESALMUS VSAAT ASAAT SURE RTARIH RSAAT RSAAT2 RTEKN EKIPNO UCRET ACIL NUM1 "
                              "CALSAAT MESAFEKM EKHARCAMA BAYI EVRAK FKDV TOPTUTAR FISKONTO SISKONTO KDVTOP GENTOP "
                              "BYKODU YSKODU"));
        // This kind copies the slip without its lines, so the amounts are set to 0; copied ones
        // would describe lines that the new slip does not have.
        for (const char* c : {"FKDV", "TOPTUTAR", "FISKONTO", "SISKONTO", "KDVTOP", "GENTOP"})
            h.number(QLatin1String(c), 0);
        break;
    case 11:
    case 18: {
        // Kind 18 reads ARZ_OTO and kind 11 reads ARZ; both make a waybill. The column list and
        // the overrides differ slightly, and the lines come from the shared builder.
        const bool automatic = m_kind == 18;
        const QString src = automatic ? QStringLiteral("ARZ_OTO") : QStringLiteral("ARZ");
        header(src, QStringLiteral("AFIS"), QStringLiteral("IRSM"), QStringLiteral("FISNO"),
               QStringLiteral("FISNO FISTURU KODU TARIH GC FVADE FTARIH SEVKTAR ")
                   + (automatic ? QString() : QStringLiteral("TAKIPREFNO ")) + QStringLiteral("ACIKLAMA @TOTALS @RATES @WITHHOLDING ")
                   + (automatic ? QStringLiteral("FISACIK ") : QString()) + QStringLiteral("DEPOKOD"));
        // @TOTALS brought this column in. It can be removed by name here because header() has
        // already expanded the groups.
        if (automatic) h.columns.removeAll(QStringLiteral("KDVFARK"));
        h.text(QStringLiteral("FISTURU"), QStringLiteral("Satış")).text(QStringLiteral("GC"), QStringLiteral("C"));
        h.date({QStringLiteral("TARIH"), QStringLiteral("FVADE"), QStringLiteral("FTARIH"), QStringLiteral("SEVKTAR")}, wd);
        // The column list for ARZ_OTO has no TAKIPREFNO, so u4TakipRefNo is not called for it.
        if (!automatic) h.with(QStringLiteral("TAKIPREFNO"), track(src, QStringLiteral("AFIS")));
        h.text(QStringLiteral("ACIKLAMA"), QStringLiteral(" ")).text(QStringLiteral("DEPOKOD"), depot);
        slipLinesToStock(automatic, false);
        break;
    }
    case 12:
    case 17: {
        // The invoice counterpart of kinds 11 and 18. STKFIS also records the slip in AFIS, which
        // the waybill does not list, and ARZ_OTO passes on PLAKA where ARZ has TAKIPREFNO.
        const bool automatic = m_kind == 17;
        const QString src = automatic ? QStringLiteral("ARZ_OTO") : QStringLiteral("ARZ");
        header(src, QStringLiteral("AFIS"), QStringLiteral("STKFIS"), QStringLiteral("FISNO"),
               QStringLiteral("FISNO FISTURU AFIS KODU TARIH GC FVADE SEVKTAR ITARIH MD KAPALI KAPALIFAT KAPCREFNO "
                              "SIPNO SIPTAR ")
                   + (automatic ? QStringLiteral("PLAKA") : QStringLiteral("TAKIPREFNO"))
                   + QStringLiteral(" ACIKLAMA @TOTALS @RATES @WITHHOLDING ") + (automatic ? QStringLiteral("FISACIK ") : QString())
                   + QStringLiteral("DEPOKOD"));
        if (automatic) h.columns.removeAll(QStringLiteral("KDVFARK"));
        h.text(QStringLiteral("FISTURU"), QStringLiteral("Satış")).text(QStringLiteral("GC"), QStringLiteral("C"));
        h.date({QStringLiteral("TARIH"), QStringLiteral("FVADE"), QStringLiteral("SEVKTAR"), QStringLiteral("ITARIH"),
                QStringLiteral("SIPTAR")},
               wd);
        h.text(QStringLiteral("MD"), QStringLiteral("M")).text(QStringLiteral("KAPALI"), QStringLiteral("H"));
        h.text(QStringLiteral("KAPALIFAT"), QStringLiteral("H")).number(QStringLiteral("KAPCREFNO"), 0);
        h.text(QStringLiteral("SIPNO"), QString(QLatin1String("")));
        if (!automatic) h.with(QStringLiteral("TAKIPREFNO"), track(src, QStringLiteral("AFIS")));
        // The cast matters: QString::number on a double keeps six significant digits, so key
        // 1234567 would come out as 1.23457e+06. As an integer it gives AF:1234567.
        h.text(QStringLiteral("ACIKLAMA"), QStringLiteral("AF:") + QString::number(qlonglong(m_key)));
        h.text(QStringLiteral("DEPOKOD"), depot);
        slipLinesToStock(automatic, true);
        break;
    }
    case 13: {
        header(QStringLiteral("ARZ"), QStringLiteral("AFIS"), QStringLiteral("TEKLIF"), QStringLiteral("FISNO"),
               QStringLiteral("FISNO KODU TARIH FISTURU ISLAH EKIPNO ACIKLAMA TAKIPREFNO @TOTALS @RATES @WITHHOLDING"));
        const QString team = u4ParamOku(QStringLiteral("TEK2SATIS"));
        h.date({QStringLiteral("TARIH")}, wd).text(QStringLiteral("FISTURU"), QStringLiteral("Verilen"));
        h.text(QStringLiteral("ISLAH"), u4ParamOku(QStringLiteral("TEK2YENIKOD")));
        // An empty parameter is written as 0, so EKIPNO does not get a blank text.
        h.text(QStringLiteral("EKIPNO"), team.trimmed().isEmpty() ? QStringLiteral("0") : team);
        h.text(QStringLiteral("ACIKLAMA"), QStringLiteral(" ")).with(QStringLiteral("TAKIPREFNO"), track(QStringLiteral("ARZ"), QStringLiteral("AFIS")));
        Lines& l = lines(QStringLiteral("STOKHAR_ARZ"), QStringLiteral("REFNO"), QStringLiteral("AFIS"), QStringLiteral("TEKHAR"),
                         QStringLiteral("REFNO"), QStringLiteral("REFNO REFNOK FISNO TARIH FISTURU @LINES STBARKOD"));
        l.step.number(QStringLiteral("REFNOK"), 0).date({QStringLiteral("TARIH")}, wd);
        // The lines repeat the header's FISTURU, because they have that column themselves and
        // header values do not pass to them.
        l.step.text(QStringLiteral("FISTURU"), QStringLiteral("Verilen")).text(QStringLiteral("MD"), QStringLiteral("M"));
        l.link = linkTo(QStringLiteral("FISNO"));
        break;
    }
    case 14: {
        header(QStringLiteral("ARZ"), QStringLiteral("AFIS"), QStringLiteral("SIPM"), QStringLiteral("SIPNO"),
               QStringLiteral("SIPNO FISTURU KODU TARIH FVADE FATTAR SEVKTAR TERMINTAR TAKIPREFNO ISLAH KAPALI SIPONAY "
                              "SIPDURUM @TOTALS @RATES @WITHHOLDING ACIKLAMA"));
        h.text(QStringLiteral("FISTURU"), QStringLiteral("Alınan"));
        h.date({QStringLiteral("TARIH"), QStringLiteral("FVADE"), QStringLiteral("FATTAR"), QStringLiteral("SEVKTAR"),
                QStringLiteral("TERMINTAR")},
               wd);
        h.with(QStringLiteral("TAKIPREFNO"), track(QStringLiteral("ARZ"), QStringLiteral("AFIS")));
        h.text(QStringLiteral("ISLAH"), QStringLiteral("A")).text(QStringLiteral("KAPALI"), QStringLiteral("H"));
        // Both values start from the parameters of the same names, so the new order does not
        // depend on the slip for them.
        h.text(QStringLiteral("SIPONAY"), u4ParamOku(QStringLiteral("SIPONAY")));
        h.text(QStringLiteral("SIPDURUM"), u4ParamOku(QStringLiteral("SIPDURUM")));
        // The order's ACIKLAMA holds the slip's EVRAK, not its ACIKLAMA.
        h.from(QStringLiteral("ACIKLAMA"), QStringLiteral("EVRAK"));
        Lines& l = lines(QStringLiteral("STOKHAR_ARZ"), QStringLiteral("REFNO"), QStringLiteral("AFIS"), QStringLiteral("SIPH"),
                         QStringLiteral("SIPHNO"),
                         QStringLiteral("SIPHNO SIPNO FISTURU TARIH TERMINTAR @LINES DURUM KAPALI REZERVE DOVKUR KODU "
                                        "STBARKOD SERINO GARANTI PRJNO RAFKODU"));
        l.step.text(QStringLiteral("FISTURU"), QStringLiteral("Alınan"));
        l.step.date({QStringLiteral("TARIH"), QStringLiteral("TERMINTAR")}, wd);
        l.step.text(QStringLiteral("DURUM"), QStringLiteral("S")).text(QStringLiteral("KAPALI"), QStringLiteral("H"));
        l.step.text(QStringLiteral("REZERVE"), QStringLiteral("H")).text(QStringLiteral("MD"), QStringLiteral("M"));
        l.step.number(QStringLiteral("PRJNO"), 0);
        l.link = linkTo(QStringLiteral("SIPNO"));
        break;
    }
    case 15:
    case 16: {
        // Kind 15 copies a FIRSAT record within its own table, kind 16 makes a quotation of it.
        // Both read the same line table with the same column list; the quotation lines add only
        // FISTURU, which has to be set since the list shared with FIRSATH does not contain it.
        const bool toQuotation = m_kind == 16;
        const QString lineCols =
            QStringLiteral("REFNO FISNO TARIH @LINES STOKACIK OZELKOD FOZELKOD FIRMA FATTAR FATNO SIPTAR TESLIMTAR "
                           "ODEMETAR ODEMETUT ODEMESEKLI ADRESKOD MODEL URUN BATARYA AKUGUC AKUADET SERINO STBARKOD");
        if (!toQuotation) {
            header(QStringLiteral("FIRSAT"), QStringLiteral("FISNO"), QStringLiteral("FIRSAT"), QStringLiteral("FISNO"),
                   QStringLiteral("FISNO TARIH EVRAKNO KODU OK1 ACIKLAMA TEKKABUL KABULEDEN TAKIPREFNO FIRSATTIP "
                                  "SEKTORTIP HAZIRLAYAN TEKLIFKONU GECERTAR PAZDURUM OLASILIK TESLIMEDILDI TAKIPTE "
                                  "TAKIPDURUM @TOTALS TESLIMYER ODEMESEKLI USDDOVKUR EURODOVKUR ADRESKOD"));
            h.date({QStringLiteral("TARIH")}, wd).with(QStringLiteral("TAKIPREFNO"), track(QStringLiteral("FIRSAT"), QStringLiteral("FISNO")));
        } else {
            header(QStringLiteral("FIRSAT"), QStringLiteral("FISNO"), QStringLiteral("TEKLIF"), QStringLiteral("FISNO"),
                   QStringLiteral("FISNO TARIH EVRAKNO KODU FISTURU OK1 ACIKLAMA TEKKABUL TAKIPREFNO VAZGECILDI "
                                  "VAZGECSEBEP RAKIPSAT RAKIPKOD TESLIMEDILDI TAKIPTE TAKIPDURUM REVIZYON @TOTALS "
                                  "HAZIRLAYAN TESLIMYER ODEMESEKLI USDDOVKUR EURODOVKUR ADRESKOD"));
            h.date({QStringLiteral("TARIH")}, wd).text(QStringLiteral("FISTURU"), QStringLiteral("Verilen"));
            // Sets the marks of the new quotation outright. Left to the default rule, each would
            // be taken from the source column of the same name, or copied as missing where FIRSAT
            // has none.
            for (const char* c : {"TEKKABUL", "VAZGECILDI", "RAKIPSAT", "TESLIMEDILDI", "REVIZYON"})
                h.text(QLatin1String(c), QStringLiteral("H"));
            for (const char* c : {"VAZGECSEBEP", "RAKIPKOD", "TAKIPDURUM"}) h.text(QLatin1String(c), QString(QLatin1String("")));
            h.text(QStringLiteral("TAKIPTE"), QStringLiteral("E"));
        }
        Lines& l = lines(QStringLiteral("FIRSATH"), QStringLiteral("REFNO"), QStringLiteral("FISNO"),
                         toQuotation ? QStringLiteral("TEKHAR") : QStringLiteral("FIRSATH"), QStringLiteral("REFNO"),
                         lineCols + (toQuotation ? QStringLiteral(" FISTURU") : QString()));
        l.step.date({QStringLiteral("TARIH")}, wd);
        if (toQuotation) l.step.text(QStringLiteral("FISTURU"), QStringLiteral("Verilen"));
        l.link = linkTo(QStringLiteral("FISNO"));
        break;
    }
    case 19:
        header(QStringLiteral("RECM"), QStringLiteral("RREFNOM"), QStringLiteral("RECM"), QStringLiteral("RREFNOM"),
               QStringLiteral("RREFNOM RECETEKOD STOKKOD ISLEM ADET LTSU ACIKLAMA AKTIF BIRIM RECMOKOD1 RECMOKOD2"));
        // run() has made sure by now that the code is not blank and is not yet in RECM. The lines
        // repeat it, so header and lines have to be given the same text.
        h.text(QStringLiteral("RECETEKOD"), m_recipeCode);
        {
            // The braces around this keep l out of the scope of the later labels; C++ does not
            // allow a jump past an initialised variable.
            Lines& l = lines(QStringLiteral("RECH"), QStringLiteral("RREFNO"), QStringLiteral("RREFNOM"), QStringLiteral("RECH"),
                             QStringLiteral("RREFNO"),
                             QStringLiteral("RREFNO RREFNOM RECETEKOD STOKKOD ISLEM RSTOKKOD HISLEM ADET LTSU BANYO DERECE "
                                            "GRLT YZDE DAKIKA BOME BASINC ACIKLAMA AKTIF SIRA CINSI BIRIM BCARPAN"));
            l.step.text(QStringLiteral("RECETEKOD"), m_recipeCode);
            l.link = linkTo(QStringLiteral("RREFNOM"));
        }
        break;
    case 20:
        // No overrides and no lines: the record is repeated as it stands under a new EGNO.
        header(QStringLiteral("SEREGITIM"), QStringLiteral("EGNO"), QStringLiteral("SEREGITIM"), QStringLiteral("EGNO"),
               QStringLiteral("EGNO PKODU DERSKODU BASTAR BITTAR EGITMEN SURE ACIKLAMA SINAV SINAVSURE SINAVPUAN EGOKOD"));
        break;
    case 21:
    case 22: {
        const bool invoice = m_kind == 21;
        // A quotation marked "Verilen" becomes a sale with GC "C"; any other value gives a
        // purchase with "G". The lines are passed the same pair, so they agree with the header.
        const bool sale = quotationKind == QLatin1String("Verilen");
        const QString kind = sale ? QStringLiteral("Satış") : QStringLiteral("Alış");
        const QString gc = sale ? QStringLiteral("C") : QStringLiteral("G");
        if (invoice) {
            header(QStringLiteral("TEKLIF"), QStringLiteral("FISNO"), QStringLiteral("STKFIS"), QStringLiteral("FISNO"),
                   QStringLiteral("FISNO FISTURU KODU TARIH GC MD KAPALI KAPALIFAT KAPCREFNO EVRAKNO TAKIPREFNO ITARIH "
                                  "FVADE @TOTALS ACIKLAMA @RATES @WITHHOLDING ADRESKOD ODEMESEKLI FISACIK DEPOKOD"));
            h.date({QStringLiteral("TARIH"), QStringLiteral("ITARIH")}, wd).text(QStringLiteral("MD"), QStringLiteral("M"));
            // Due as the invoice form makes it: the account's payment term after the date, else the date.
            const double valor =
                m_db.scalar(QStringLiteral("SELECT VALOR FROM KART WHERE KODU=:KODU"),
                            {{QStringLiteral("KODU"),
                              keepTrim(sourceValue(QStringLiteral("TEKLIF"), QStringLiteral("FISNO"), QStringLiteral("KODU")))}})
                    .toString()
                    .trimmed()
                    .toDouble();
            // VALOR was read as text and converted, so NULL, a blank or a text that is no number
            // gives 0, and the invoice falls due on the work date. With 30 and a work date of 1
            // March, FVADE becomes 31 March. A fraction is cut: 30.5 also adds 30 days.
            h.date({QStringLiteral("FVADE")}, valor > 0 ? wd.addDays(qint64(valor)) : wd);
            h.text(QStringLiteral("KAPALI"), QStringLiteral("H")).text(QStringLiteral("KAPALIFAT"), QStringLiteral("H"));
            h.number(QStringLiteral("KAPCREFNO"), 0);
        } else {
            // The waybill has no closing columns and no due date in its list, which is why those
            // settings sit in the invoice branch only.
            header(QStringLiteral("TEKLIF"), QStringLiteral("FISNO"), QStringLiteral("IRSM"), QStringLiteral("FISNO"),
                   QStringLiteral("FISNO FISTURU KODU TARIH GC EVRAKNO TAKIPREFNO @TOTALS ACIKLAMA @RATES @WITHHOLDING "
                                  "ADRESKOD ODEMESEKLI FISACIK DEPOKOD"));
            h.date({QStringLiteral("TARIH")}, wd);
        }
        h.text(QStringLiteral("FISTURU"), kind).text(QStringLiteral("GC"), gc);
        // FISACIK is filled from TEKLIFACIK for both targets, since the source has that text under
        // another name.
        h.from(QStringLiteral("FISACIK"), QStringLiteral("TEKLIFACIK")).text(QStringLiteral("DEPOKOD"), depot);
        quotationRates();
        quotationLinesToStock(kind, gc, invoice);
        // The invoice posts as its own save in the stock-document form would.
        p.tradeAccountRow = invoice;
        break;
    }
    case 23: {
        header(QStringLiteral("MHFISM"), QStringLiteral("FISNO"), QStringLiteral("MHFISM"), QStringLiteral("FISNO"),
               QStringLiteral("FISNO TARIH FISTURU EVRAKNO OZELKOD YETKIKODU ACIKLAMA YEVMIYENO DOVKOD DOVKUR TBORCTL "
                              "TALACAKTL TBORCTLBAKIYE TALACAKTLBAKIYE KAYNAK KAPALI"));
        h.date({QStringLiteral("TARIH")}, wd);
        // The number is asked for anew through u4MaskeliEvrakNo, so the copy does not take over
        // the EVRAKNO of its source.
        h.text(QStringLiteral("EVRAKNO"), u4MaskeliEvrakNo(QString(), QStringLiteral("MHFISM"), QStringLiteral("EVRAKNO")));
        h.text(QStringLiteral("KAYNAK"), QStringLiteral("M"));
        // The amounts of the lines and the totals of the header are both copied unchanged, so they
        // agree in the copy as far as they did in the source.
        Lines& l = lines(QStringLiteral("MHFISH"), QStringLiteral("REFNO"), QStringLiteral("FISNO"), QStringLiteral("MHFISH"),
                         QStringLiteral("REFNO"),
                         QStringLiteral("REFNO FISNO TARIH FISTURU HESAPKODU ACIKLAMA DOVKOD DOVKUR BORC ALACAK BORCTL "
                                        "ALACAKTL BA SATIRNO MIKTAR MASMERKOD"));
        l.step.date({QStringLiteral("TARIH")}, wd);
        l.link = linkTo(QStringLiteral("FISNO"));
        break;
    }
    // u4BelgeAktar already stops kinds 4, 5 and 9. Should a number be let in there without getting
    // a case here, run() returns 0 before it copies anything.
    default: return std::nullopt;
    }
    return p;
}

// Keeps a fixed order: the question for kind 19, the transaction, the plan, the header, the
// account row, the lines, the follow-up work and the commit. Each later step needs the key or the
// rows of an earlier one. A step that throws leaves before the commit is reached.
double Conversion::run()
{
    const QDate today = session().OturumTarihi.date();
    // The session's date at midnight, not the clock: all documents of this conversion are dated by
    // the day the session works in.
    m_workDate = QDateTime(today, QTime(0, 0));
    if (m_kind == 19) {
        // Asked before anything is written: no transaction waits on the user.
        QString code = m_db.scalar(QStringLiteral("SELECT RECETEKOD FROM RECM WHERE RREFNOM=:K"),
                                   {{QStringLiteral("K"), m_key}})
                           .toString();
        QString answer;
        u4InputBox(QStringLiteral("Reçete Kod"), QStringLiteral("Yeni reçete kodu"), code, false, true, answer);
        // A blank answer ends the conversion with 0, before the transaction is opened.
        if (answer.trimmed().isEmpty()) return 0;
        // The code is tested exactly as typed and stored exactly as typed, so the two cannot
        // differ by a trimmed blank.
        if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM RECM WHERE RECETEKOD=:C"), {{QStringLiteral("C"), answer}})
                .toInt()
            > 0) {
            u4Uyari(QStringLiteral("Recete kodu mevcut"));
            return 0;
        }
        m_recipeCode = answer;
    }

    Transaction tx(m_db);
    // Made inside the transaction, so the values it looks up belong to the same unit of work as
    // the copies made from them.
    const std::optional<Plan> p = plan();
    if (!p) return 0;
    const Step& h = p->header;
    // Has to be set before copy() runs. For kinds 7 and 21 the account row is left to
    // postTradeAccountRow; for the others the copier keeps that task.
    m_copier.postsAccount = !p->tradeAccountRow;
    const double newKey = m_copier.copy(h.source, h.target, h.key, h.targetKey, itemsFor(h), m_key);
    // Lines, account row and the update of the waybill's rows all need a valid header key. Without
    // one they are skipped, and the value from copy() goes back to the caller as it is.
    if (newKey > 0) {
        if (p->tradeAccountRow) postTradeAccountRow(newKey);
        if (p->lines) copyLines(*p->lines, newKey);
        // m_key is the waybill's key here, which its lines hold in IFISNO. Turning waybill 40 into
        // invoice 95 sets FISNO to 95 in the rows with IFISNO 40; IFISNO itself stays, so the
        // lines belong to both documents.
        if (p->repointWaybill)
            m_db.exec(QStringLiteral("update STOKHAR set FISNO=:FISNO where IFISNO=:IFISNO"),
                      {{QStringLiteral("FISNO"), newKey}, {QStringLiteral("IFISNO"), m_key}});
        // Has to follow copyLines, because the packages to expand are among the lines just
        // written.
        if (p->expandPackages) u4TeklifPaketAc(newKey);
    }
    tx.commit();
    return newKey;
}

} // namespace

// The kinds run from 1 to 23 with gaps at 4, 5 and 9, and an unknown one is refused before a
// Conversion is built. The result 0 does not tell the reasons apart: it also stands for a recipe
// code that was left blank or is already taken.
double u4BelgeAktar(int Kind, double SourceKey)
{
    const bool known = (Kind >= 1 && Kind <= 23) && Kind != 4 && Kind != 5 && Kind != 9;
    if (!known) return 0;
    Conversion c(Kind, SourceKey);
    return c.run();
}

} // namespace vx
