/*
 * Holds the price arithmetic and the SQL behind price-update lists. Lines enter a `DataSet` from
 * the stock cards or from FGUNCELLEH, with their sale prices computed by `priceLinePrices` on
 * request, and a workbook can then overwrite their inputs. `writePriceListLines` stores them, both
 * on saving and on applying. `applyPriceList` claims the list, stores its lines, copies their
 * prices to STOK and then reprices the packages, an order in which each step reads what the one
 * before it wrote.
 */
#include "stock/fiyatguncellemeislem.h"

#include "core/dataset/dataset.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dict/dml.h"
#include "core/session.h"
#include "core/u4yazi.h"
#include "reporting/workbookreader.h"

#include <QHash>
#include <QLocale>

#include <cmath>
#include <limits>

namespace vx {

namespace {

// The columns of a list line, in the order they are stored.
const QStringList& lineColumns()
{
    // REFNO must stay first: `writePriceListLines` puts the list number into position 0 of each
    // row.
    static const QStringList c{"REFNO",  "STOKKOD", "CINSI",  "ACIKLAMA", "SGRUP1",   "MARKA",
                               "ESKIALIS", "ESKISATIS", "YENIALIS", "MASRAF", "KAR",  "HAMSAT",
                               "MONTAJ", "SATFIYAT", "SAPKODU", "OK1",     "OK2"};
    return c;
}

// Null counts as 0, which `priceLinePrices` treats as not given: no new price means the old one,
// no factor means no markup.
double number(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

// The lines' rows with their sale prices computed, without the events of each line.
void appendComputed(DataSet& lines, DataSet::Row row, int decimals, bool compute)
{
    if (!compute) {
        lines.appendRow(row);
        return;
    }
    const auto at = [&lines](const char* f) { return lines.FieldByName(QLatin1String(f)).index(); };
    // The row is not in the table yet, so its values are reached by field index and not through
    // the current record.
    const PriceLinePrices p = priceLinePrices(number(row[at("YENIALIS")]), number(row[at("ESKIALIS")]),
                                              number(row[at("MASRAF")]), number(row[at("KAR")]),
                                              number(row[at("MONTAJ")]), decimals);
    row[at("HAMSAT")] = p.hamsat;
    row[at("SATFIYAT")] = p.satfiyat;
    lines.appendRow(row);
}

// The lines emptied and filled again with the grid detached; the cursor on the first line.
class Refill {
public:
    // The order matters: the grid is detached before the rows vanish, and the table is open before
    // it is cleared.
    explicit Refill(DataSet& lines) : m_lines(lines)
    {
        m_lines.DisableControls();
        if (!m_lines.Active()) m_lines.Open();
        m_lines.clearRows();
    }
    // Also runs when filling fails halfway, so the controls do not stay disabled. The cursor moves
    // first, and only then does the grid see the table again.
    ~Refill()
    {
        m_lines.First();
        m_lines.EnableControls();
    }
    // A copy would enable the controls a second time for a single disabling.
    Refill(const Refill&) = delete;
    Refill& operator=(const Refill&) = delete;

private:
    DataSet& m_lines;
};

} // namespace

// With two decimals, a base of 100, `masraf` 1.1, `kar` 1.25 and `montaj` 10, HAMSAT is 137.50 and
// the sum 147.50, which rises to 150.
PriceLinePrices priceLinePrices(double yeniAlis, double eskiAlis, double masraf, double kar, double montaj,
                                int decimals)
{
    PriceLinePrices p;
    const double base = yeniAlis > 0 ? yeniAlis : eskiAlis;
    double factor = masraf * kar;
    // The negated test also catches NaN. The factors count only as a product, so if one is 0 the
    // other has no effect either: 1.1 and 0 give factor 1.
    if (!(factor > 0)) factor = 1;
    p.hamsat = u4Yuvarla(decimals, base * factor);
    // The sum is a money amount: rounded to its decimals, so that 14.90 + 0.10 is 15 and
    // not a hair above it (which would climb to 20).
    const double g = u4Yuvarla(decimals, p.hamsat + montaj);
    // The limit lies below the largest 64-bit integer, about 9.22e18, because converting a larger
    // value, an infinity or NaN to `qint64` is undefined. It also leaves room for adding up to 5.
    if (!std::isfinite(g) || std::fabs(g) >= 9.0e18) {
        p.satfiyat = g; // beyond 64-bit whole numbers: left as it is
        return p;
    }
    const qint64 t = qint64(std::trunc(g));
    const qint64 r = t % 5;
    // A sum of 147.50 has t 147 and r 2, giving 147 + 5 - 2 = 150. For 145.01 r is 0 but a
    // fraction remains, giving 150, while exactly 145 stays 145.
    p.satfiyat = double((r != 0 || g - double(t) > 0) ? t + 5 - r : t);
    return p;
}

void loadPriceListCards(Database& db, double refno, const PriceListFilter& filter, DataSet& lines, bool compute)
{
    QString sql = QStringLiteral(
        "select STOKKOD,CINSI,ACIKLAMA,SGRUP1,SAPKODU,OK1,OK2,MARKA,GIRFIYAT,SATFIYAT,MFIYAT from STOK "
        "where STOKTIPI='M'");
    Params p;
    const std::pair<const char*, QString> conditions[] = {
        {"OK1", filter.ok1.trimmed()}, {"OK2", filter.ok2.trimmed()}, {"SGRUP1", filter.grup.trimmed()},
        {"MARKA", filter.marka.trimmed()}};
    for (const auto& [column, value] : conditions) {
        if (value.isEmpty()) continue;
        // The column name doubles as the parameter name, as in "and MARKA=:MARKA". Only the fixed
        // names above enter the SQL text; the filter values are bound.
        sql += QStringLiteral(" and %1=:%1").arg(QLatin1String(column));
        p.push_back({QLatin1String(column), value});
    }
    sql += QStringLiteral(" order by STOKKOD");
    Query q(db, sql);
    q.bind(p);
    q.exec();

    const int decimals = session().TutarOndalik;
    // Created after the query has run, so a failing query leaves the present lines in place.
    const Refill refill(lines);
    const auto at = [&lines](const char* f) { return lines.FieldByName(QLatin1String(f)).index(); };
    while (q.next()) {
        DataSet::Row row(lines.fieldCount());
        row[at("REFNO")] = refno;
        for (const char* f : {"STOKKOD", "CINSI", "ACIKLAMA", "SGRUP1", "SAPKODU", "OK1", "OK2", "MARKA"})
            row[at(f)] = q.value(QLatin1String(f));
        // The card's prices become the old prices of the line, while YENIALIS, MASRAF and KAR stay
        // null. With `compute`, GIRFIYAT 12 and MFIYAT 1.5 therefore give HAMSAT 12 and SATFIYAT
        // 15.
        row[at("ESKIALIS")] = q.value(QStringLiteral("GIRFIYAT"));
        row[at("ESKISATIS")] = q.value(QStringLiteral("SATFIYAT"));
        row[at("MONTAJ")] = q.value(QStringLiteral("MFIYAT"));
        appendComputed(lines, row, decimals, compute);
    }
}

void readPriceListLines(Database& db, double refno, DataSet& lines, bool compute)
{
    Query q(db, QStringLiteral("select * from FGUNCELLEH where REFNO=:REFNO order by STOKKOD"));
    q.bind(QStringLiteral("REFNO"), refno);
    q.exec();
    const int decimals = session().TutarOndalik;
    const Refill refill(lines);
    while (q.next()) {
        DataSet::Row row(lines.fieldCount());
        for (int i = 0; i < lines.fieldCount(); ++i) {
            const Field& f = lines.field(i);
            // Columns are matched by name, so the column order of the table does not matter, and a
            // field without a column stays null.
            if (q.columnIndex(f.FieldName) >= 0) row[i] = f.normalize(q.value(f.FieldName));
        }
        // With `compute`, the stored HAMSAT and SATFIYAT are replaced in memory by freshly
        // computed values.
        appendComputed(lines, row, decimals, compute);
    }
}

void writePriceListLines(Database& db, double refno, DataSet& lines)
{
    // Without a surrounding transaction, a failure after this delete would leave the list without
    // its stored lines.
    db.exec(QStringLiteral("delete from FGUNCELLEH where REFNO=:REFNO"), {{QStringLiteral("REFNO"), refno}});
    TableDef t;
    t.name = QStringLiteral("FGUNCELLEH");
    for (const QString& c : lineColumns()) {
        FieldDef f;
        f.name = c;
        t.fields << f;
    }
    QVector<dml::RowValues> rows;
    rows.reserve(lines.RecordCount());
    QList<const Field*> fields;
    for (const QString& c : lineColumns()) fields << &lines.FieldByName(c);
    for (int r = 0; r < lines.RecordCount(); ++r) {
        dml::RowValues v;
        v.reserve(fields.size());
        for (const Field* f : fields) v << lines.rowValue(r, *f);
        // The caller's number wins over whatever REFNO the line holds, so the rows always belong
        // to the list just emptied.
        v[0] = refno;
        rows << v;
    }
    for (const dml::Statement& s : dml::insertRows(db.dialect(), t, rows)) dml::run(db, s);
}

// A null cell leaves `value` untouched, but text that cannot be read still overwrites it, so
// callers must go by the result.
bool workbookNumber(const WorkbookCell* cell, double& value)
{
    if (!cell) return false;
    if (cell->isNumber) {
        value = cell->number;
        return true;
    }
    bool ok = false;
    value = QLocale(QLocale::Turkish, QLocale::Turkey).toDouble(cell->text.trimmed(), &ok);
    return ok;
}

void importPriceWorkbook(Database& db, const QList<WorkbookSheet>& sheets, DataSet& lines, bool finishedSale,
                         bool bySap, const std::function<void()>& recompute)
{
    const QString key = bySap ? QStringLiteral("SAPKODU") : QStringLiteral("STOKKOD");
    // The first line of each code, compared exactly.
    QHash<QString, int> first;
    const Field& keyField = lines.FieldByName(key);
    // Runs backwards so that the lowest row is stored last and wins: if rows 0 and 3 share a code,
    // the entry ends at 0.
    for (int r = lines.RecordCount() - 1; r >= 0; --r) first[lines.rowValue(r, keyField).toString()] = r;
    const QString exists = QStringLiteral("select count(*) from STOK where %1=:KOD").arg(key);
    for (const WorkbookSheet& sheet : sheets) {
        for (int row = 2; row <= sheet.lastRow(); ++row) {
            // Only the blank test trims. The code itself is looked up as written, so a leading
            // space keeps it from matching.
            const QString code = sheet.text(row, 1);
            if (code.trimmed().isEmpty()) continue;
            const auto line = first.constFind(code);
            if (line == first.cend()) continue;
            if (db.scalar(exists, {{QStringLiteral("KOD"), code}}).toInt() == 0) continue;
            double alis = 0;
            // An empty purchase cell fails here too, once its code has matched. The check comes
            // before `Edit`, so the error leaves no half-edited line.
            if (!workbookNumber(sheet.cell(row, 2), alis))
                throw PriceImportError(QStringLiteral("\"%1\" sayfası, %2. satır, %3 hücresi: \"%4\" geçerli bir sayı değil")
                                           .arg(sheet.name)
                                           .arg(row)
                                           .arg(workbookColumnName(2) + QString::number(row), sheet.text(row, 2)));
            // Unlike the purchase price, these columns may be missing or unreadable; they then
            // count as 0 and overwrite the line's earlier value.
            const auto cellNumber = [&](int col) {
                double v = 0;
                return workbookNumber(sheet.cell(row, col), v) ? v : 0.0;
            };
            // The map holds row numbers from 0, while record numbers start at 1. A code repeated
            // in the workbook lands on the same line again, so its last row counts.
            lines.setRecNo(*line + 1);
            lines.Edit();
            {
                // The imported columns are read-only to the user.
                const auto quiet = lines.suspendEvents();
                lines.FieldByName(QStringLiteral("YENIALIS")).setValue(alis);
                if (finishedSale) {
                    lines.FieldByName(QStringLiteral("SATFIYAT")).setValue(cellNumber(3));
                } else {
                    lines.FieldByName(QStringLiteral("MONTAJ")).setValue(cellNumber(3));
                    lines.FieldByName(QStringLiteral("KAR")).setValue(cellNumber(4));
                    lines.FieldByName(QStringLiteral("MASRAF")).setValue(cellNumber(5));
                }
            }
            // Runs once, after all inputs are set and before `Post`, so the computed prices are
            // posted together with them.
            if (!finishedSale && recompute) recompute();
            lines.Post();
        }
    }
}

void repricePackages(Database& db)
{
    // Component prices and shares: the sums run over the rows of the same package.
    const QString purchaseSum = QStringLiteral(
        "(select sum(P2.MIKTAR*COALESCE(S2.GIRFIYAT,0)) from STOKPAKET P2 join STOK S2 on S2.STOKKOD=P2.ALTSTOKKOD "
        "where P2.STOKKOD=STOKPAKET.STOKKOD)");
    const QString saleSum = QStringLiteral(
        "(select sum(P2.MIKTAR*COALESCE(S2.SATFIYAT,0)) from STOKPAKET P2 join STOK S2 on S2.STOKKOD=P2.ALTSTOKKOD "
        "where P2.STOKKOD=STOKPAKET.STOKKOD)");
    // The inner COALESCE covers a card without a price; the outer ones in the update cover a
    // component without a card.
    const QString component = QStringLiteral("(select COALESCE(S.%1,0) from STOK S where S.STOKKOD=STOKPAKET.ALTSTOKKOD)");
    // A share is quantity times price over the package sum: 2 pieces at 10 and 1 at 30 sum to 50,
    // giving ALISORAN 0.4 and 0.6. A sum of 0 or null gives share 0 instead of a division by zero.
    db.exec(QStringLiteral("update STOKPAKET set FIYAT=COALESCE(%1,0), ALISFIYAT=COALESCE(%2,0), "
                           "ALISORAN=CASE WHEN COALESCE(%3,0)=0 THEN 0 ELSE MIKTAR*COALESCE(%2,0)/%3 END, "
                           "ORAN=CASE WHEN COALESCE(%4,0)=0 THEN 0 ELSE MIKTAR*COALESCE(%1,0)/%4 END")
                .arg(component.arg(QStringLiteral("SATFIYAT")), component.arg(QStringLiteral("GIRFIYAT")), purchaseSum,
                     saleSum));
    // Package cards from their rows as they are now.
    const QString sum = QStringLiteral("(select sum(P.MIKTAR*%1) from STOKPAKET P%2 where P.STOKKOD=STOK.STOKKOD)");
    const QString joined = QStringLiteral(" join STOK C on C.STOKKOD=P.ALTSTOKKOD");
    const QString sale = sum.arg(QStringLiteral("COALESCE(P.FIYAT,0)"), QString());
    // Runs second because the sale sum reads the FIYAT just written, while the purchase and MFIYAT
    // sums read the component cards directly. A package whose sale sum is 0 or that has no rows
    // keeps all its prices.
    db.exec(QStringLiteral("update STOK set SATFIYAT=%1, GIRFIYAT=COALESCE(%2,0), MFIYAT=COALESCE(%3,0) "
                           "where STOKTIPI='P' and COALESCE(%1,0)>0")
                .arg(sale, sum.arg(QStringLiteral("COALESCE(C.GIRFIYAT,0)"), joined),
                     sum.arg(QStringLiteral("COALESCE(C.MFIYAT,0)"), joined)));
}

bool applyPriceList(Database& db, double refno, DataSet& lines, const QDateTime& date)
{
    Transaction t(db);
    // The claim comes first: it holds the list's row until the commit, so of two users
    // applying one list the second finds it applied and writes nothing.
    if (db.exec(QStringLiteral("update FGUNCELLEM set UYGULANDI='E', TARIH=:TARIH "
                               "where REFNO=:REFNO and COALESCE(UYGULANDI,'H')<>'E'"),
                {{QStringLiteral("TARIH"), date}, {QStringLiteral("REFNO"), refno}})
        != 1)
        return false;
    // The lines as applied are the list's lines from now on; the cards take their prices
    // from them in one statement.
    writePriceListLines(db, refno, lines);
    // The first placeholder takes the expression, the second the parameter name, so each use binds
    // the same number under its own name. Each card may have only one line in the list, as the
    // subselect must yield a single value.
    const QString line = QStringLiteral("(select %1 from FGUNCELLEH H where H.REFNO=:%2 and H.STOKKOD=STOK.STOKKOD)");
    // With YENIALIS 0 and ESKIALIS 12 the card gets 12, and SATFIYAT falls back to ESKISATIS in
    // the same way, but an empty MONTAJ becomes 0. Without the `exists` test, cards outside the
    // list would have their prices set to null.
    db.exec(QStringLiteral("update STOK set GIRFIYAT=%1, SATFIYAT=%2, MFIYAT=%3 where exists %4")
                .arg(line.arg(QStringLiteral("CASE WHEN H.YENIALIS>0 THEN H.YENIALIS ELSE COALESCE(H.ESKIALIS,0) END"),
                              QStringLiteral("R1")),
                     line.arg(QStringLiteral("CASE WHEN H.SATFIYAT>0 THEN H.SATFIYAT ELSE COALESCE(H.ESKISATIS,0) END"),
                              QStringLiteral("R2")),
                     line.arg(QStringLiteral("COALESCE(H.MONTAJ,0)"), QStringLiteral("R3")),
                     line.arg(QStringLiteral("1"), QStringLiteral("R4"))),
            {{QStringLiteral("R1"), refno}, {QStringLiteral("R2"), refno}, {QStringLiteral("R3"), refno},
             {QStringLiteral("R4"), refno}});
    // Must follow the card update, since packages are summed from the new component prices, and
    // must precede the commit, so that cards and packages change together.
    repricePackages(db);
    t.commit();
    return true;
}

} // namespace vx
