/*
 * Checks the report query builder, from stored layout rows to the SQL text, the rows it returns
 * and the window that lists them. A test writes or copies layouts into a temporary firm database,
 * then calls mrsYapilandir to set up a ReportQuery for a report code, DizaynSec to pick a layout,
 * and SorguYap to turn criteria into a statement. The fixture tests compare that statement and its
 * rows with a small set of known customers and movements. The tests over all report codes use the
 * delivered layouts instead and ask that each offered code runs. Refusals show up as exceptions
 * plus the text left in the scripted dialog host.
 */
#include "reporting/mrs.h"

#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dict/tabledef.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/u4teklifpaket.h"
#include "framework/datagrid.h"
#include "framework/unboundedits.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"
#include "reporting/tests/mrslayout.h"

#include <algorithm>
#include <QComboBox>
#include <QSet>
#include <QTabWidget>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vx;

namespace {

// Fixture for tests that write their own layouts. Each test gets a new firm database with the same
// three customers and four movements, so the expected row lists below depend on the values in
// SetUp; changing one there means rechecking them.
class ReportQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only these tables exist in the fixture, so a test for a report code that reads another
        // table has to add it here first.
        firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "KART", "CARIHAR", "TEKPROJE", "KARTSEKTOR", "ARZ", "TEKNIKT", "STOK",
                           "TEKHAR", "TEKLIF", "STOKHAR", "KULLANH", "YETKI", "YETKIH", "PERS", "DEPO"});
        scope = std::make_unique<vx::testing::SessionScope>(firm.db());
        Database& db = firm.db();
        const auto kart = [&db](const char* k, const char* f, const char* ckp, const char* sehir, const char* cep,
                                const char* mail, const char* mail2, const char* fax) {
            // The values are bound, so the apostrophe in "O'Neil AŞ" needs no doubling here. The
            // generated conditions carry their values as literals, which is why the expected texts
            // show 'O''Neil'.
            db.exec("INSERT INTO KART (KODU, FIRMA, CKP, SEHIR, CEPTEL, EMAIL, EMAIL2, FAX) VALUES (:K,:F,:C,:S,:T,:M,:M2,:X)",
                    {{"K", k}, {"F", f}, {"C", ckp}, {"S", sehir}, {"T", cep}, {"M", mail}, {"M2", mail2}, {"X", fax}});
        };
        // K1 and K2 have CKP 'K' and P1 has 'P', so a report with the fixed filter KART.CKP='K'
        // lists the first two only. The dotted capital İ in two of the cities gives the caseless
        // comparisons something that plain ASCII folding would miss.
        kart("K1", "Alfa Ltd", "K", "İstanbul", "0532 1", "a@alfa.com", "b@alfa.com", "0212 1");
        kart("K2", "O'Neil AŞ", "K", "İzmir", "", "o@neil.com", "", "");
        kart("P1", "Aday", "P", "Ankara", "0533 3", "", "", "0312 3");
        const auto har = [&db](int ref, const char* tarih, const char* kodu, const char* ba, double tutar, const char* acik) {
            db.exec("INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, BA, TUTARTL, CACIKLAMA) VALUES (:R,:T,:K,:B,:U,:A)",
                    {{"R", ref}, {"T", QDateTime::fromString(QLatin1String(tarih), Qt::ISODate)}, {"K", kodu}, {"B", ba},
                     {"U", tutar}, {"A", acik}});
        };
        // The amounts 100, 250.5, 150 and 0 lie on and around the bounds used in the cases: 150
        // tests > against <=, and 0 tests a range whose first value is blank. The dates do the
        // same for HTARIH, with 30 June as the inclusive end of one range.
        har(1, "2026-01-15T00:00:00", "K1", "A", 100, "ilk");
        har(2, "2026-03-10T00:00:00", "K1", "B", 250.5, "O'Neil ödemesi");
        har(3, "2026-06-30T00:00:00", "K2", "A", 150, "");
        har(4, "2026-09-01T00:00:00", "P1", "B", 0, "");
        // K2 alone has a sector and K1 alone has an ARZ row, so each virtual criterion can tell
        // the two customers apart.
        db.exec("INSERT INTO KARTSEKTOR (KODU, SEKTORKOD) VALUES ('K2', 'GIDA')");
        db.exec("INSERT INTO ARZ (AFIS, KODU, GTARIH) VALUES (1, 'K1', :T)",
                {{"T", QDateTime(QDate(2026, 12, 9), QTime(0, 0))}});
    }

    // The layout 01 of a code in YRAPHAR.
    void layout(const QString& code, std::initializer_list<vx::testing::LayoutRow> rows, const QString& rapno = QStringLiteral("01"),
                const QString& defrap = QStringLiteral("E"), const QString& table = QStringLiteral("YRAPHAR"))
    {
        // The running number in m_next is shared by every call in a test, since a test may write
        // several layouts, even to different tables.
        vx::testing::writeLayout(firm.db(), m_next, code, rows, rapno, defrap, table);
    }

    // {C:T.F} a quoted column, {D:yyyy-MM-dd} a date literal, {NOW} the current time.
    QString expand(QString s)
    {
        // Turns the placeholders of an expected text into the form of the engine under test, so
        // one text serves them all. Each loop replaces the first match until none is left, so a
        // replacement must not itself contain its placeholder or the loop would not end.
        const Dialect& d = firm.db().dialect();
        // A table name may hold capitals and underscores only, while a column name may also hold
        // digits. A name outside these patterns stays unexpanded and makes the comparison fail.
        static const QRegularExpression col(QStringLiteral("\\{C:([A-Z_]+)\\.([A-Z_0-9]+)\\}"));
        static const QRegularExpression date(QStringLiteral("\\{D:([0-9-]+)\\}"));
        QRegularExpressionMatch m;
        while ((m = col.match(s)).hasMatch())
            s.replace(m.capturedStart(), m.capturedLength(), d.quoteIdent(m.captured(1)) + u'.' + d.quoteIdent(m.captured(2)));
        while ((m = date.match(s)).hasMatch())
            s.replace(m.capturedStart(), m.capturedLength(), u4SqlTarih(QDate::fromString(m.captured(1), Qt::ISODate)));
        s.replace(QStringLiteral("{NOW}"), d.currentTimestamp());
        // {CI} stands for what the dialect's caselessText makes of an empty expression, so it is
        // written straight after the wrapped column, as in COALESCE(...,''){CI}='K2'.
        s.replace(QStringLiteral("{CI}"), d.caselessText(QString()));
        return s;
    }

    // Runs the statement and returns one column as text, where c counts from 0. The rows keep the
    // order of the engine, so callers that expect more than one distinct value add an "order by".
    QStringList column(const QString& sql, int c = 0)
    {
        QStringList out;
        Query q(firm.db(), sql);
        q.exec();
        while (q.next()) out << q.value(c).toString();
        return out;
    }

    // Brings numbers to one spelling, so that "1" and "1.0" compare equal whichever way the engine
    // returns the column. Text that is not a number becomes "0".
    static QStringList numbers(const QStringList& l)
    {
        QStringList out;
        for (const QString& s : l) out << QString::number(s.toDouble());
        return out;
    }

    // Members are destroyed in reverse order, so firm must stay above scope: the session scope is
    // built on firm.db() and has to end before the database goes.
    vx::testing::TempFirm firm;
    std::unique_ptr<vx::testing::SessionScope> scope;
    vx::testing::ScriptedDialogHost host;
    int m_next = 0;
};

// Builds a criterion as the window would hand it over. An empty dosya leaves the field to the
// report's main table, so KODU becomes CARIHAR.KODU in the cases below. The prefix test marks the
// second value as shown for "ARASINDA" and for "ARASINDA DEĞİL" alike.
MrsDeger deger(const char* saha, const char* op, const char* v1, const char* v2 = "", const char* dosya = "")
{
    MrsDeger d;
    d.SAHA = QString::fromUtf8(saha);
    d.SADI = d.SAHA;
    d.DOSYA = QString::fromUtf8(dosya);
    d.Operator = QString::fromUtf8(op);
    d.Deger1 = QString::fromUtf8(v1);
    d.Deger2 = QString::fromUtf8(v2);
    d.ikinciGorunur = d.Operator.startsWith(QLatin1String("ARASINDA"));
    return d;
}

// Each criterion by operator and type: the condition as text, and the movements it lists.
TEST_F(ReportQueryTest, CriteriaGiveTheirConditionAndRowsOnBothEngines)
{
    // The reference number is the only column, so column 0 of the result names the movements that
    // passed the condition.
    layout("R_CARI_HAREKET_MRS", {{"M", "Cari Hareket Listesi", ""}, {"", "Ref", "CREFNO"}});
    struct Case {
        MrsDeger value;
        // Written with the placeholders of expand(); an empty text means that the criterion adds
        // no condition and all four movements stay.
        const char* condition;
        // The expected reference numbers in ascending order, separated by spaces.
        const char* refs;
    };
    // The column is wrapped by type so that NULL compares as a blank: '' for text, 0 for numbers,
    // 0001-01-01 for dates. A blank first value of a range becomes 0 or 1899-12-30. For example,
    // TUTARTL from "" to 120 gives "between 0 and 120", which keeps the amounts 100 and 0, that is
    // movements 1 and 4. A range includes both ends, and its negation leaves both out.
    const Case cases[] = {
        {deger("KODU", "İÇİNDE", "k1"), " COALESCE({C:CARIHAR.KODU},'') like '%k1%'", "1 2"},
        {deger("KODU", "=", "K2"), " COALESCE({C:CARIHAR.KODU},''){CI}='K2'", "3"},
        {deger("KODU", "<>", "K2"), " COALESCE({C:CARIHAR.KODU},''){CI}<>'K2'", "1 2 4"},
        {deger("KODU", "ARASINDA", "K1", "K1zzzzzzzzzz"), " COALESCE({C:CARIHAR.KODU},''){CI} between 'K1' and 'K1zzzzzzzzzz'", "1 2"},
        {deger("KODU", "ARASINDA DEĞİL", "K1", "K1"), " COALESCE({C:CARIHAR.KODU},''){CI} not between 'K1' and 'K1'", "3 4"},
        {deger("CACIKLAMA", "=", "O'Neil ödemesi"), " COALESCE({C:CARIHAR.CACIKLAMA},''){CI}='O''Neil ödemesi'", "2"},
        {deger("TUTARTL", "ARASINDA", "100", "200"), " COALESCE({C:CARIHAR.TUTARTL},0) between 100 and 200", "1 3"},
        {deger("TUTARTL", "ARASINDA", "", "120"), " COALESCE({C:CARIHAR.TUTARTL},0) between 0 and 120", "1 4"},
        {deger("TUTARTL", ">", "150"), " COALESCE({C:CARIHAR.TUTARTL},0)>150", "2"},
        {deger("TUTARTL", "<=", "150"), " COALESCE({C:CARIHAR.TUTARTL},0)<=150", "1 3 4"},
        {deger("TUTARTL", "ARASINDA DEĞİL", "100", "200"), " COALESCE({C:CARIHAR.TUTARTL},0) not between 100 and 200", "2 4"},
        {deger("TUTARTL", "=", ""), "", "1 2 3 4"}, // 0 counts as blank
        {deger("HTARIH", "ARASINDA", "2026-03-01", "2026-06-30"),
         " COALESCE({C:CARIHAR.HTARIH},{D:0001-01-01}) between {D:2026-03-01} and {D:2026-06-30}", "2 3"},
        {deger("HTARIH", "ARASINDA", "", "2026-02-01"),
         " COALESCE({C:CARIHAR.HTARIH},{D:0001-01-01}) between {D:1899-12-30} and {D:2026-02-01}", "1"},
        {deger("HTARIH", ">=", "2026-06-30"), " COALESCE({C:CARIHAR.HTARIH},{D:0001-01-01})>={D:2026-06-30}", "3 4"},
        {deger("FIRMA", "İÇİNDE", "ALFA", "", "KART"), " COALESCE({C:KART.FIRMA},'') like '%ALFA%'", "1 2"},
        {deger("CKP", "=", "P", "", "KART"), " COALESCE({C:KART.CKP},''){CI}='P'", "4"},
        // Caseless under Turkish rules on both engines, the column wrapped: "izmir" is "İzmir".
        {deger("SEHIR", "=", "izmir", "", "KART"), " COALESCE({C:KART.SEHIR},''){CI}='izmir'", "3"},
        {deger("SEHIR", "<>", "İZMİR", "", "KART"), " COALESCE({C:KART.SEHIR},''){CI}<>'İZMİR'", "1 2 4"},
        {deger("SEHIR", "ARASINDA", "izmir", "izmir", "KART"), " COALESCE({C:KART.SEHIR},''){CI} between 'izmir' and 'izmir'", "3"},
        {deger("KODU", "=", "k2"), " COALESCE({C:CARIHAR.KODU},''){CI}='k2'", "3"},
        {deger("NOSUCH", "=", "x"), "", "1 2 3 4"},  // no column: no controls, no condition
        {deger("KODU", "LIKE", "K1"), "", "1 2 3 4"}, // an operator the field does not offer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.SAHA.toStdString() + " " + c.value.Operator.toStdString());
        // A new query for each case keeps the layout and criteria of one case from reaching the
        // next.
        ReportQuery q(firm.db());
        ASSERT_TRUE(mrsYapilandir(q, "R_CARI_HAREKET_MRS", "M_CARI_HAREKET_MRS", ""));
        ASSERT_TRUE(q.DizaynSec());
        const QString sql = q.SorguYap({c.value});
        EXPECT_EQ(q.KosulYap({c.value}), expand(QString::fromUtf8(c.condition)));
        // The statement has no order of its own, so one is appended before the references are
        // compared as a list.
        EXPECT_EQ(numbers(column(sql + QStringLiteral(" order by 1"))).join(u' '), QString::fromUtf8(c.refs)) << sql.toStdString();
    }
}

TEST_F(ReportQueryTest, RangeWithoutItsSecondValueAndUnknownTablesAreRefused)
{
    layout("R_CARI_HAREKET_MRS", {{"M", "Cari Hareket Listesi", ""}, {"", "Ref", "CREFNO"}});
    ReportQuery q(firm.db());
    mrsYapilandir(q, "R_CARI_HAREKET_MRS", "M_CARI_HAREKET_MRS", "");
    q.DizaynSec();
    // Only the second value is blank. A blank first value is accepted as the lowest bound, as in
    // the cases above, but a blank second value stops the statement.
    MrsDeger d = deger("TUTARTL", "ARASINDA", "5", "");
    // The message names the field by its label, so the label is set apart from the column name to
    // show which of the two is used.
    d.SADI = QStringLiteral("Tutar");
    EXPECT_THROW(q.SorguYap({d}), SilentAbort);
    EXPECT_EQ(host.lastText(), QStringLiteral("\"Tutar\" alanını için \"ARASINDA\" seçilmiş fakat 2.değer girilmemiş"));
    EXPECT_EQ(host.lastCaption(), QStringLiteral("Uyarı"));
    // Cleared so that the next text read can only come from the next call.
    host.clear();
    // STOK exists as a table, but the relations for this report give no way to join it to CARIHAR,
    // and the refusal comes from that.
    EXPECT_THROW(q.SorguYap({deger("STOKKOD", "=", "S1", "", "STOK")}), SilentAbort);
    EXPECT_EQ(host.lastText(), QStringLiteral("Rapor dizynında belirtilen \"STOK\" dosyası ilişki tablosunda bulunamadı"));
    host.clear();
    // A column the table does not have is refused before anything runs.
    layout("R_CARI_HAREKET_MRS", {{"", "Bozuk", "NOSUCHCOL"}});
    // The layout row was added after DizaynSec had run, and the refusal shows that SorguYap reads
    // the columns again when it is called.
    EXPECT_THROW(q.SorguYap({}), SilentAbort);
    EXPECT_EQ(host.lastText(), QStringLiteral("Rapor dizaynında belirtilen \"CARIHAR.NOSUCHCOL\" alanı tabloda bulunamadı"));
}

// Columns from joined tables, computed columns and the statement they give.
TEST_F(ReportQueryTest, ColumnsJoinsAndComputedColumnsMakeTheStatement)
{
    // Covers each kind of column: one of the main table, one of a joined table, a named computed
    // column (XFIRMA), the date functions XYIL, XAY and XGUN with an alias, and a free expression
    // in parentheses.
    layout("R_CARI_HAREKET_MRS", {{"M", "Cari Hareket Listesi", ""},
                                  {"", "Ref", "CREFNO"},
                                  {"", "Firma", "FIRMA", "KART"},
                                  {"", "Firma2", "XFIRMA"},
                                  {"", "Yıl", "XYIL(HTARIH) AS YIL"},
                                  {"", "Ay", "XAY(HTARIH) as AY"},
                                  {"", "Gün", "XGUN(HTARIH) AS GUN"},
                                  {"", "İfade", "(isnull(CACIKLAMA,'-')) AS ACIK"}});
    ReportQuery q(firm.db());
    mrsYapilandir(q, "R_CARI_HAREKET_MRS", "M_CARI_HAREKET_MRS", "");
    q.DizaynSec();
    const QString sql = q.SorguYap({});
    const Dialect& d = firm.db().dialect();
    // The year is cut from the date's text form: the first four characters of "2026-01-15..." are
    // "2026". The expected text therefore needs the dialect's own conversion of HTARIH.
    const QString tarih = d.dateTimeText(expand("{C:CARIHAR.HTARIH}"));
    EXPECT_TRUE(sql.startsWith(expand("select {C:CARIHAR.CREFNO},{C:KART.FIRMA},(select FIRMA from KART where KART.KODU=CARIHAR.KODU) as XFIRMA,(SUBSTR(")
                               + tarih + QStringLiteral(",1,4)) AS YIL,")))
        << sql.toStdString();
    // KART is joined because the Firma column names it. The outer join keeps a movement whose
    // customer code has no card.
    EXPECT_TRUE(sql.endsWith(QStringLiteral(",(COALESCE(CACIKLAMA,'-')) AS ACIK from CARIHAR left outer join KART on CARIHAR.KODU=KART.KODU")))
        << sql.toStdString();
    // Ordering by the reference number makes the rows arrive as movements 1 to 4, which the steps
    // below rely on.
    Query r(firm.db(), sql + QStringLiteral(" order by 1"));
    r.exec();
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.text("FIRMA"), QStringLiteral("Alfa Ltd"));
    EXPECT_EQ(r.text("XFIRMA"), QStringLiteral("Alfa Ltd"));
    EXPECT_EQ(r.text("YIL"), QStringLiteral("2026"));
    // The month number comes before the name, so sorting the text gives calendar order.
    EXPECT_EQ(r.text("AY"), QStringLiteral("01-Ocak"));
    EXPECT_EQ(r.text("GUN"), QStringLiteral("Perşembe")); // 15 January 2026
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.text("AY"), QStringLiteral("03-Mart"));
    EXPECT_EQ(r.text("GUN"), QStringLiteral("Salı"));
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.text("GUN"), QStringLiteral("Salı")); // 30 June 2026
    // Movement 3 holds an empty description, not NULL, so COALESCE keeps the empty text and the
    // '-' does not appear.
    EXPECT_EQ(r.text("ACIK"), QStringLiteral(""));
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.text("AY"), QStringLiteral("09-Eylül"));
    EXPECT_EQ(r.text("GUN"), QStringLiteral("Salı")); // 1 September 2026
}

TEST_F(ReportQueryTest, VirtualCriteriaFixedFiltersAndGrouping)
{
    layout("R_CARI_KARTLIS", {{"M", "Cari Kart Listesi", ""}, {"", "Kod", "KODU"}, {"", "Şehir", "SEHIR"}});
    {
        ReportQuery q(firm.db());
        mrsYapilandir(q, "R_CARI_KARTLIS", "M_CARI_KARTLIS", "");
        q.DizaynSec();
        // XSEKTOR is not a column of KART. It becomes a subquery on KARTSEKTOR with the value on
        // the left of "in", and the report's fixed filter follows the criterion with "and".
        const QString sql = q.SorguYap({deger("XSEKTOR", "=", "GIDA")});
        EXPECT_EQ(sql, expand("select {C:KART.KODU},{C:KART.SEHIR} from KART where 'GIDA' in (select SEKTORKOD FROM "
                              "KARTSEKTOR X WHERE X.KODU=KART.KODU) and KART.CKP='K'"));
        EXPECT_EQ(column(sql), QStringList{"K2"});
    }
    {
        // Days since the last service visit: K1 was visited on 9 December; the others never.
        ReportQuery q(firm.db());
        mrsYapilandir(q, "R_CARI_KARTLIS", "M_CARI_KARTLIS", "");
        q.DizaynSec();
        // K2 has no ARZ row, yet it passes "more than 3650" and falls outside 0 to 36500 below, so
        // a customer without a visit counts as more than 36500 days. P1 has none either, but the
        // fixed filter on CKP drops it.
        const QString more = q.SorguYap({deger("XNGUN", ">", "3650")});
        EXPECT_EQ(column(more), QStringList{"K2"});
        // Between compares the same expression (it used to name a column XNGUN).
        const QString range = q.SorguYap({deger("XNGUN", "ARASINDA", "0", "36500")});
        EXPECT_TRUE(range.contains(QStringLiteral(") between 0 and 36500"))) << range.toStdString();
        EXPECT_EQ(column(range + QStringLiteral(" order by 1")), (QStringList{"K1"}));
    }
    {
        // A count among the columns makes the statement group by the plain ones. K1 and K2 live in
        // different cities, so the result is two groups of one, and P1 is filtered out before the
        // counting.
        layout("R_KARTLIS", {{"M", "Servis Müşteri Listesi", ""}, {"", "Şehir", "SEHIR"}, {"", "Adet", "(count(*)) AS ADET"}});
        ReportQuery q(firm.db());
        mrsYapilandir(q, "R_KARTLIS", "M_SRV_KARTLIS", "");
        q.DizaynSec();
        const QString sql = q.SorguYap({});
        EXPECT_EQ(sql, expand("select {C:KART.SEHIR},(count(*)) AS ADET from KART where KART.CKP='K' group by {C:KART.SEHIR}"));
        EXPECT_EQ(column(sql + QStringLiteral(" order by 1"), 1), (QStringList{"1", "1"}));
    }
}

// Two base tables are cross joined, so a join condition may name the second (a STOK column
// on R_TEKHAR_ALIST); the extra WHERE of a caller replaces nothing on codes without it.
TEST_F(ReportQueryTest, SecondBaseTablesAndExtraWhere)
{
    Database& db = firm.db();
    // The offer line reaches its customer only through the offer: TEKHAR 70 belongs to offer 7,
    // whose KODU is K1. "Alfa Ltd" in the result therefore proves the join from the second base
    // table.
    db.exec("INSERT INTO TEKLIF (FISNO, FISTURU, KODU) VALUES (7, 'Alınan', 'K1')");
    db.exec("INSERT INTO TEKHAR (REFNO, FISNO, FISTURU, STOKKOD, MIKTAR) VALUES (70, 7, 'Alınan', 'S1', 2)");
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI) VALUES ('S1', 'Vida', 'M')");
    layout("R_TEKHAR_ALIST", {{"M", "Alınan Teklif Hareketleri", ""}, {"", "No", "FISNO"}, {"", "Cinsi", "CINSI", "STOK"},
                              {"", "Firma", "FIRMA", "KART"}});
    ReportQuery q(db);
    mrsYapilandir(q, "R_TEKHAR_ALIST", "M_TEKHAR_ALIST", "FISNO=1");
    // 27 characters reach just into the "and" after the link between the two tables. The "FISNO=1"
    // passed above is not applied for this code: the offer added here is number 7 and is still
    // listed.
    EXPECT_EQ(q.SabitFiltre.left(27), QStringLiteral("TEKHAR.FISNO=TEKLIF.FISNO a"));
    q.DizaynSec();
    const QString sql = q.SorguYap({});
    EXPECT_TRUE(sql.contains(QStringLiteral(" from TEKHAR CROSS JOIN TEKLIF left outer join STOK on TEKHAR.STOKKOD=STOK.STOKKOD "
                                            "left outer join KART on TEKLIF.KODU=KART.KODU where ")))
        << sql.toStdString();
    // Columns count from 0, so 1 is Cinsi and 2 is Firma.
    EXPECT_EQ(column(sql, 1), QStringList{"Vida"});
    EXPECT_EQ(column(sql, 2), QStringList{"Alfa Ltd"});

    ReportQuery c(db);
    // This code does take the caller's condition, which becomes the fixed filter with its outer
    // spaces trimmed.
    mrsYapilandir(c, "R_CARI_HAREKET_MRS", "M_CARI_HAREKET_MRS", "  CARIHAR.KODU='K2' ");
    EXPECT_EQ(c.SabitFiltre, QStringLiteral("CARIHAR.KODU='K2'"));
    // A condition that carries a second statement is refused while the query is being set up,
    // before any SQL is built.
    EXPECT_THROW(mrsYapilandir(c, "R_CARI_HAREKET_MRS", "M", "1=1; DELETE FROM KART"), DbError);
}

// The layout: YRAPHAR first, under the user's authority codes, by number or default; then
// the delivered YRAPHARM; print-design rows of the same group are not report-query rows.
TEST_F(ReportQueryTest, LayoutChoice)
{
    Database& db = firm.db();
    // Row kinds used here: "M" is the header with the title, "S" a criterion, and an empty kind a
    // column. With no layout in YRAPHAR for this code, the delivered one is taken.
    layout("R_STOK_LISTE", {{"M", "Teslim", ""}, {"S", "Kod", "STOKKOD"}, {"", "Kod", "STOKKOD"}}, "01", "E", "YRAPHARM");
    ReportQuery q(db);
    mrsYapilandir(q, "R_STOK_LISTE", "M_STOK_LISTE", "");
    ASSERT_TRUE(q.DizaynSec());
    EXPECT_EQ(q.TanimTablosu, QStringLiteral("YRAPHARM"));
    EXPECT_EQ(q.Baslik, QStringLiteral("Teslim"));
    ASSERT_EQ(q.Kriterler.size(), 1);

    // Layout 01 is marked 'H' and 02 is marked 'E', so picking 02 shows that the default mark
    // outranks the lower number.
    layout("R_STOK_LISTE", {{"M", "Birinci", ""}, {"S", "Kod", "STOKKOD"}, {"S", "Cins", "CINSI"}}, "01", "H");
    layout("R_STOK_LISTE", {{"M", "Varsayılan", ""}, {"B", "Band", "x"}, {"O", "Memo", "y"}, {"", "Kod", "STOKKOD"}}, "02", "E");
    db.exec("UPDATE YRAPHAR SET ALTBASLIK='Alt' WHERE SADI='Varsayılan'");
    ReportQuery d(db);
    mrsYapilandir(d, "R_STOK_LISTE", "M_STOK_LISTE", "");
    ASSERT_TRUE(d.DizaynSec());
    EXPECT_EQ(d.TanimTablosu, QStringLiteral("YRAPHAR"));
    EXPECT_EQ(d.Baslik, QStringLiteral("Varsayılan"));
    EXPECT_EQ(d.AltBaslik, QStringLiteral("Alt"));
    EXPECT_EQ(d.RaporNo, QStringLiteral("02"));
    EXPECT_TRUE(d.Kriterler.isEmpty());
    // Columns are loaded by a step of their own here, since the test does not call SorguYap.
    d.KolonlariOku();
    ASSERT_EQ(d.Kolonlar.size(), 1); // the "B" and "O" rows are not columns
    // Setting the number before DizaynSec picks that layout even though 02 is the default.
    d.RaporNo = QStringLiteral("01");
    ASSERT_TRUE(d.DizaynSec());
    EXPECT_EQ(d.Baslik, QStringLiteral("Birinci"));
    EXPECT_EQ(d.Kriterler.size(), 2);

    // A layout of another authority code is not the user's.
    db.exec("UPDATE YRAPHAR SET YETKIKODU='GIZLI' WHERE SADI='Varsayılan'");
    scope->user(QStringLiteral("5"));
    ReportQuery u(db);
    mrsYapilandir(u, "R_STOK_LISTE", "M_STOK_LISTE", "");
    ASSERT_TRUE(u.DizaynSec());
    EXPECT_EQ(u.Baslik, QStringLiteral("Birinci")); // no default left: the first header
}

TEST_F(ReportQueryTest, StoredTextTakesTheEnginesForm)
{
    const Dialect& d = firm.db().dialect();
    struct Case {
        const char* in;
        const char* out;
    };
    // Only whole words outside quotes are changed. TOP n moves to the end of its own select as
    // LIMIT n, so in the second case it stays inside the parentheses, before "=Y". Spacing such as
    // "ISNULL (" is kept.
    const Case cases[] = {
        {"isnull(A,0)+ISNULL (B,'x')", "COALESCE(A,0)+COALESCE (B,'x')"},
        {"(select top 1 SISNO from T where X=1)=Y", "(select SISNO from T where X=1 LIMIT 1)=Y"},
        {"select TOP 5 * from T", "select * from T LIMIT 5"},
        {"D<=getdate() and 'isnull(getdate())'=Z", "D<={NOW} and 'isnull(getdate())'=Z"},
        {"myisnull(A) and top_x", "myisnull(A) and top_x"},
    };
    for (const Case& c : cases) EXPECT_EQ(mrsPortableSql(d, QString::fromUtf8(c.in)), expand(QString::fromUtf8(c.out)));
    // And they run.
    EXPECT_EQ(column(mrsPortableSql(d, "select KODU from KART where isnull(SEHIR,'')<>'' and "
                                        "KODU=(select top 1 KODU from KART order by KODU) and getdate()>'2000-01-01'")),
              QStringList{"K1"});
    // A column expression is refused when it holds a statement separator or a comment mark; a
    // select in parentheses with an alias is allowed.
    EXPECT_FALSE(mrsGuvenliIfade(QStringLiteral("(1); DELETE FROM KART")));
    EXPECT_FALSE(mrsGuvenliIfade(QStringLiteral("(1) -- x")));
    EXPECT_TRUE(mrsGuvenliIfade(QStringLiteral("(select 1) AS X")));
}

// The delivered views the report codes read.
const char* const kViews[] = {"PRIMF_VIEW", "PRIMT_VIEW", "SIKESKDURUMVIEW", "TEKPROJEMASRAF"};

// Every configured code: the offered ones have a delivered layout whose statement runs.
TEST(ReportCodes, EveryOfferedCodeHasALayoutWhoseStatementRuns)
{
    vx::testing::TempFirm firm;
    firm.createAllTables();
    vx::testing::SessionScope scope(firm.db());
    vx::testing::ScriptedDialogHost host;
    // Copies the report-query rows of the delivered layouts. The tables must exist before this,
    // and the views below must exist before the codes that read them are run.
    vx::testing::copyDeliveredRows(firm.db(), "YRAPHARM", "SECDIZ='R'");
    auto sys = vx::testing::openSysdef();
    for (const char* v : kViews)
        firm.db().exec(QStringLiteral("CREATE VIEW %1 AS ").arg(QLatin1String(v))
                       + sys->scalar("SELECT VIEWKOMUT FROM YVIEW WHERE VIEWADI=:V", {{"V", QLatin1String(v)}}).toString());
    const QStringList codes = mrsRaporKodlari();
    // This total and the 74 below are pinned on purpose: adding, removing or withdrawing a code
    // has to change them here too.
    EXPECT_EQ(codes.size(), 79);
    int offered = 0;
    for (const QString& code : codes) {
        SCOPED_TRACE(code.toStdString());
        ReportQuery q(firm.db());
        // Asked before the offered check, so the five codes that are not offered must still be
        // configurable.
        ASSERT_TRUE(mrsYapilandir(q, code, "M_X", ""));
        if (!mrsRaporSunulur(code)) continue;
        ++offered;
        ASSERT_TRUE(q.DizaynSec());
        EXPECT_FALSE(q.Baslik.isEmpty());
        QList<MrsDeger> values;
        for (const MrsKriter& k : q.Kriterler) {
            MrsDeger d;
            d.SAHA = k.SAHA;
            d.DOSYA = k.DOSYA;
            d.SADI = k.SADI;
            // Uses the operator that the field's type offers by default, because an operator the
            // field does not offer would silently give no condition and leave the criterion
            // untested.
            d.Operator = ReportQuery::varsayilanOperator(q.kriterTipi(k), k.SAHA);
            d.ikinciGorunur = d.Operator.startsWith(QLatin1String("ARASINDA"));
            const QString tip = q.kriterTipi(k);
            d.Deger1 = tip == "D" ? QStringLiteral("2026-01-01") : QStringLiteral("1");
            // Filled for every operator, since a range without its second value would be refused.
            d.Deger2 = tip == "D" ? QStringLiteral("2026-12-31") : QStringLiteral("9");
            values << d;
        }
        const QString sql = q.SorguYap(values);
        EXPECT_FALSE(q.Kolonlar.isEmpty());
        // Only asks that the engine accepts and runs the statement; the rows are not looked at.
        EXPECT_NO_THROW({
            Query r(firm.db(), sql);
            r.exec();
        }) << sql.toStdString();
    }
    EXPECT_EQ(offered, 74);
    EXPECT_TRUE(mrsRaporSunulur("R_TARVELBAYI"));
    EXPECT_FALSE(mrsRaporSunulur("R_MARKET_RAP"));
}

// Through the window, every offered code lists from its delivered layout; a code without a
// fixed condition shows the one row of its main table.
TEST(ReportCodes, EveryOfferedCodeListsThroughTheWindow)
{
    vx::testing::TempFirm firm;
    firm.createAllTables();
    vx::testing::SessionScope scope(firm.db());
    vx::testing::ScriptedDialogHost host;
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "SECDIZ='R'");
    auto sys = vx::testing::openSysdef();
    for (const char* v : kViews)
        db.exec(QStringLiteral("CREATE VIEW %1 AS ").arg(QLatin1String(v))
                + sys->scalar("SELECT VIEWKOMUT FROM YVIEW WHERE VIEWADI=:V", {{"V", QLatin1String(v)}}).toString());
    // One row in each main table, every column filled by its type.
    QSet<QString> filled;
    for (const QString& code : mrsRaporKodlari()) {
        // Several codes share a main table, so each table is filled once. Views are skipped
        // because the row is meant for real tables.
        const QString table = mrsAnaTablo(code);
        if (!mrsRaporSunulur(code) || filled.contains(table) || table.endsWith(QLatin1String("_VIEW"))
            || std::find(std::begin(kViews), std::end(kViews), table) != std::end(kViews))
            continue;
        filled.insert(table);
        const TableDef def = readTableDef(db, table);
        QStringList cols, marks;
        Params values;
        for (const FieldDef& f : def.fields) {
            // The field type picks the value: text for V, C and T, 1 for F and I, a date for D.
            // Columns of other types are left out of the insert.
            const QChar t = f.type();
            QVariant v;
            if (t == u'V' || t == u'C' || t == u'T') v = QStringLiteral("X").left(qMax(1, f.width));
            else if (t == u'F' || t == u'I') v = 1;
            else if (t == u'D') v = QDateTime(QDate(2026, 6, 1), QTime(0, 0));
            else continue;
            cols << db.dialect().quoteIdent(f.name);
            marks << u':' + f.name;
            values.push_back({f.name, v});
        }
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), marks.join(u',')), values);
    }
    int listed = 0;
    for (const QString& code : mrsRaporKodlari()) {
        if (!mrsRaporSunulur(code)) continue;
        SCOPED_TRACE(code.toStdString());
        Tfmrs* f = mrsshwAc(code, QStringLiteral("M_X"));
        f->SorguTemizle1Click();
        EXPECT_NO_THROW(f->tbListeClick());
        // A refusal would leave the window on another page, so the collected dialog texts are
        // printed as the reason.
        EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet2) << host.texts().join(u'|').toStdString();
        // The single generic row need not satisfy a fixed filter or match a second base table, and
        // views were not filled, so a row is demanded only where none of these apply.
        if (f->SabitFiltre.isEmpty() && f->IkinciTablolar.isEmpty() && !f->AnaTablo.endsWith(QLatin1String("_VIEW"))) {
            EXPECT_GE(f->qSorgu->RecordCount(), 1);
            EXPECT_TRUE(f->statusPanel->text().startsWith(QStringLiteral("Kayıt Sayısı : ")));
            ++listed;
        }
        // The window belongs to the test. The checks above are EXPECTs, which do not leave the
        // loop, so a failed one still reaches this line.
        delete f;
    }
    // Guards the condition above: if it came to exclude nearly every code, the row check would
    // pass without testing much.
    EXPECT_GT(listed, 30);
    // The host is not cleared during the run, so one message from any code fails here.
    EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join(u'|').toStdString();
}

TEST(ReportFooters, TimeTextsAndFormats)
{
    // The value is in days and the hours run past 24: 1.5 days is 36:00. A null value gives an
    // empty text, not 00:00.
    EXPECT_EQ(mrsSaatMetni(1.5), QStringLiteral("36:00"));
    EXPECT_EQ(mrsSaatMetni(0.25), QStringLiteral("06:00"));
    EXPECT_EQ(mrsSaatMetni(QVariant()), QString());
    EXPECT_EQ(mrsSayiFormati(std::nullopt), QString());
    EXPECT_EQ(mrsSayiFormati(0), QStringLiteral(",0"));
    EXPECT_EQ(mrsSayiFormati(2), QStringLiteral(",0.00"));
    // Without a number of decimals the format is empty, yet the text is still rounded to a whole
    // number and grouped with the Turkish point: 1234.4 becomes "1.234".
    EXPECT_EQ(mrsSayiMetni(1234.4, std::nullopt), QStringLiteral("1.234"));
}

} // namespace
