/*
 * Checks the follow-up routines that update orders, requests and service contracts after documents
 * change, along with the helpers for tracking references and cheque states. Tests insert rows, run
 * the routine under test, then read the tables back and compare quantities and states. In KAPALI,
 * H stands for open, K for partly done and E for closed. The order and request follow-ups pick a
 * document by field name and number, and a flag makes them count as if that document's lines were
 * already gone. They need a transaction opened by the caller, which inSave() supplies.
 */
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/u4takip.h"
#include "core/tests/businessfixture.h"

#include <QRegularExpression>

#include <functional>

using namespace vx;

namespace {

using vx::testing::day;

// The names handed to the base are the tables that the tests insert into, so a test that needs
// another table has to add it here.
class FollowUpTest : public vx::testing::BusinessTest {
protected:
    FollowUpTest()
        : BusinessTest({"SIPM", "SIPH", "TALEP", "STOKHAR", "TEKNIKT", "BTAKIPM", "BTAKIPMGH", "CEKH", "STOKBIRIM"})
    {
    }

    // One STOKHAR row. The quantity in base units is qty times factor, and a refnok other than 0
    // makes the row a sub-line of the line with that REFNO.
    struct Line {
        double refno;
        double fisno, ifisno;
        const char* kind;
        double siphno, talepno;
        double qty, factor;
        double refnok = 0;
    };
    void addLine(const Line& l)
    {
        insert("STOKHAR", {{"REFNO", l.refno},
                           {"FISNO", l.fisno},
                           {"IFISNO", l.ifisno},
                           {"FISTURU", l.kind},
                           {"SIPHNO", l.siphno},
                           {"TALEPNO", l.talepno},
                           {"MIKTAR", l.qty},
                           {"BCARPAN", l.factor},
                           {"REFNOK", l.refnok},
                           {"STOKKOD", "S1"}});
    }
    // Table and key become part of the SQL text and only the number is bound, so pass fixed names
    // here.
    QString state(const QString& table, const QString& key, double no)
    {
        return value(QStringLiteral("SELECT KAPALI FROM %1 WHERE %2=:N").arg(table, key), {{"N", no}}).toString();
    }
    // A number, or an invalid value for NULL.
    QVariant quantity(const QString& sql, double no)
    {
        const QVariant v = value(sql, {{"N", no}});
        return v.isNull() ? QVariant() : QVariant(v.toDouble());
    }
    // Runs a follow-up inside a save, as the document forms do.
    void inSave(const std::function<void()>& f)
    {
        // If f throws, commit() is skipped and the transaction rolls back when t goes out of
        // scope.
        Transaction t(db());
        f();
        t.commit();
    }
};

// The steps share one set of tables and build on each other, so their order matters: the expected
// values include what earlier steps left behind.
TEST_F(FollowUpTest, OrderLinesAndOrdersCloseAfterSavesAndDeletes)
{
    insert("SIPM", {{"SIPNO", 1}, {"KODU", "C1"}, {"KAPALI", "H"}});
    insert("SIPM", {{"SIPNO", 2}, {"KODU", "C1"}, {"KAPALI", "H"}});
    insert("SIPH", {{"SIPHNO", 11}, {"SIPNO", 1}, {"STOKKOD", "S1"}, {"MIKTAR", 10}, {"KAPALI", "H"}});
    insert("SIPH", {{"SIPHNO", 12}, {"SIPNO", 1}, {"STOKKOD", "S1"}, {"MIKTAR", 5}, {"KAPALI", "H"}});
    insert("SIPH", {{"SIPHNO", 21}, {"SIPNO", 2}, {"STOKKOD", "S1"}, {"MIKTAR", 4}, {"KAPALI", "H"}});
    struct Step {
        const char* name;
        QList<Line> add;
        const char* field;
        // True stands for a deletion: the document's lines are still in the table but must not
        // count.
        bool leaveOut;
        double number;
        QVariant delivered11, delivered12, delivered21; // invalid: empty
        const char *line11, *line12, *line21, *order1, *order2;
    } steps[] = {
        {"waybill delivers line 11 in full", {{1, 0, 100, "Satış", 11, 0, 10, 1}}, "IFISNO", false, 100,
         10.0, {}, {}, "E", "H", "H", "K", "H"},
        {"waybill delivers line 12 in boxes of 5", {{2, 0, 101, "Satış", 12, 0, 1, 5}}, "IFISNO", false, 101,
         10.0, 5.0, {}, "E", "E", "H", "E", "H"},
        {"waybill 101 is deleted", {}, "IFISNO", true, 101, 10.0, {}, {}, "E", "H", "H", "K", "H"},
        {"invoice of part of line 21; its sub-line and a consumption do not count",
         {{3, 200, 0, "Alış", 21, 0, 3, 1}, {4, 200, 0, "Alış", 21, 0, 1, 1, 3}, {5, 200, 0, "Sarf", 21, 0, 1, 1}},
         "FISNO", false, 200, 10.0, {}, 3.0, "E", "H", "K", "K", "K"},
        {"invoice of waybill 100 leaves the order lines alone", {{6, 201, 100, "Satış", 21, 0, 1, 1}}, "FISNO", false,
         201, 10.0, {}, 3.0, "E", "H", "K", "K", "K"},
        {"the only waybill of line 11 is deleted", {}, "IFISNO", true, 100, {}, {}, 3.0, "H", "H", "K", "H", "K"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        for (const Line& l : s.add) addLine(l);
        inSave([&] { u4SiparisTeslimGuncelle(s.field, s.leaveOut, s.number); });
        // The rows go only after the follow-up, which needs them to find the order lines
        // concerned. Removing them here keeps the next step from counting them again.
        if (s.leaveOut) db().exec(QStringLiteral("DELETE FROM STOKHAR WHERE %1=:N").arg(s.field), {{"N", s.number}});
        const char* sql = "SELECT TESLIMEDILEN FROM SIPH WHERE SIPHNO=:N";
        EXPECT_EQ(quantity(sql, 11), s.delivered11);
        EXPECT_EQ(quantity(sql, 12), s.delivered12);
        EXPECT_EQ(quantity(sql, 21), s.delivered21);
        EXPECT_EQ(state("SIPH", "SIPHNO", 11), s.line11);
        EXPECT_EQ(state("SIPH", "SIPHNO", 12), s.line12);
        EXPECT_EQ(state("SIPH", "SIPHNO", 21), s.line21);
        EXPECT_EQ(state("SIPM", "SIPNO", 1), s.order1);
        EXPECT_EQ(state("SIPM", "SIPNO", 2), s.order2);
    }
}

// A request closes when met plus cancelled quantity reaches the requested one, as in request 1
// with 6 + 4 = 10.
TEST_F(FollowUpTest, RequestsCloseOnMetPlusCancelledQuantity)
{
    // Request 2 has NULL as its cancelled quantity, which must count as zero and not spoil the
    // sum: 2 times 5 meets its 10 alone.
    const struct {
        double refno, qty;
        QVariant cancelled;
    } requests[] = {{1, 10, 4.0}, {2, 10, QVariant()}, {3, 5, 0.0}, {4, 5, 0.0}};
    for (const auto& r : requests)
        insert("TALEP", {{"REFNO", r.refno}, {"MIKTAR", r.qty}, {"IPTALEDILEN", r.cancelled}, {"KAPALI", "H"}});
    addLine({1, 300, 0, "Sarf", 0, 1, 6, 1});
    addLine({2, 300, 0, "Satış", 0, 2, 2, 5});
    // Request 3 gets 2 of 5 and stays at K. The sub-line's 9 would close it if it were counted.
    addLine({3, 300, 0, "Satış", 0, 3, 2, 1});
    addLine({4, 300, 0, "Satış", 0, 3, 9, 1, 3}); // a sub-line
    // Request 4 is served only by document 301, so a follow-up for 300 must leave it at H.
    addLine({5, 301, 0, "Alış", 0, 4, 1, 1});   // another document
    struct Step {
        const char* name;
        bool leaveOut;
        QVariant met1, met2, met3;
        const char *s1, *s2, *s3, *s4;
    } steps[] = {
        {"saved", false, 6.0, 10.0, 2.0, "E", "E", "K", "H"},
        {"deleted", true, {}, {}, {}, "H", "H", "H", "H"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // No rows are deleted between the two steps, so the flag alone has to take the lines out.
        // The met quantity then returns to NULL, not 0, and request 1 reopens to H although 4 of
        // it are cancelled.
        inSave([&] { u4TalepKarsilamaGuncelle("FISNO", s.leaveOut, 300); });
        const char* sql = "SELECT KARSILANAN FROM TALEP WHERE REFNO=:N";
        EXPECT_EQ(quantity(sql, 1), s.met1);
        EXPECT_EQ(quantity(sql, 2), s.met2);
        EXPECT_EQ(quantity(sql, 3), s.met3);
        EXPECT_EQ(state("TALEP", "REFNO", 1), s.s1);
        EXPECT_EQ(state("TALEP", "REFNO", 2), s.s2);
        EXPECT_EQ(state("TALEP", "REFNO", 3), s.s3);
        EXPECT_EQ(state("TALEP", "REFNO", 4), s.s4);
    }
}

// A request in boxes is met by pieces counted in base units: 2 boxes of 12 by 24 pieces.
TEST_F(FollowUpTest, ARequestInItsOwnUnitIsMetByTheLinesBaseUnits)
{
    insert("STOKBIRIM", {{"STOKKOD", "S1"}, {"BIRIM", "KOLI"}, {"BCARPAN", 12}});
    // Requests 1 and 2 are in boxes: 24 pieces / 12 = 2, which fills the first and leaves the
    // second at 2 of 3. Requests 3 and 4 are in pieces: 2 boxes times 12 = 24, which fills the
    // first and leaves the second at 24 of 30.
    const struct {
        double refno, qty;
        const char* unit;
    } requests[] = {{1, 2, "KOLI"}, {2, 3, "KOLI"}, {3, 24, "ADET"}, {4, 30, "ADET"}};
    for (const auto& r : requests)
        insert("TALEP", {{"REFNO", r.refno}, {"STOKKOD", "S1"}, {"BIRIM", r.unit}, {"MIKTAR", r.qty}, {"KAPALI", "H"}});
    addLine({1, 300, 0, "Satış", 0, 1, 24, 1}); // 24 pieces
    addLine({2, 300, 0, "Satış", 0, 2, 2, 12}); // 2 boxes
    addLine({3, 300, 0, "Satış", 0, 3, 2, 12});
    addLine({4, 300, 0, "Satış", 0, 4, 24, 1});
    inSave([&] { u4TalepKarsilamaGuncelle("FISNO", false, 300); });
    // KARSILANAN is kept in the request's own unit, so request 1 shows 2 and not 24.
    EXPECT_EQ(rows("SELECT REFNO, KARSILANAN, KAPALI FROM TALEP ORDER BY REFNO"),
              (QStringList{"1|2|E", "2|2|K", "3|24|E", "4|24|K"}));
}

TEST_F(FollowUpTest, OnlyTheTwoDocumentFieldsAreAccepted)
{
    // Without an open transaction the follow-up throws DbError as well, so one is opened to make
    // sure the field name is what gets refused.
    Transaction t(db());
    // The lower-case "fisno" shows that the names are compared exactly, case included.
    for (const char* field : {"EVRAKNO", "FISNO=0 OR 1=1 --", "fisno"}) {
        SCOPED_TRACE(field);
        EXPECT_THROW(u4SiparisTeslimGuncelle(field, false, 1), DbError);
        EXPECT_THROW(u4TalepKarsilamaGuncelle(field, false, 1), DbError);
    }
}

TEST_F(FollowUpTest, FollowUpsJoinTheCallersTransaction)
{
    insert("SIPM", {{"SIPNO", 1}, {"KODU", "C1"}, {"KAPALI", "H"}});
    insert("SIPH", {{"SIPHNO", 11}, {"SIPNO", 1}, {"STOKKOD", "S1"}, {"MIKTAR", 10}, {"KAPALI", "H"}});
    addLine({1, 0, 100, "Satış", 11, 0, 10, 1});
    // Called outside a transaction, the follow-up refuses to run instead of opening one of its
    // own.
    EXPECT_THROW(u4SiparisTeslimGuncelle("IFISNO", false, 100), DbError);
    {
        Transaction t(db());
        u4SiparisTeslimGuncelle("IFISNO", false, 100);
        // Inside the transaction the change is already visible. The block then ends without a
        // commit, and both line and order must be back at H, which shows that the follow-up
        // committed nothing itself.
        EXPECT_EQ(state("SIPH", "SIPHNO", 11), "E");
    } // rolled back
    EXPECT_EQ(state("SIPH", "SIPHNO", 11), "H");
    EXPECT_EQ(state("SIPM", "SIPNO", 1), "H");
}

// Contracts are judged against 15 March 2024, the day on which contract 6 ends. A system under a
// current contract gets the SISBAKKOD state, one without gets the SISUCRKOD state.
TEST_F(FollowUpTest, ContractRefreshSetsDatesAndStatesOfTheSystems)
{
    param("SISBAKKOD", "BAK");
    param("SISUCRKOD", "UCR");
    // The old dates are there to be overwritten: S3 and S5 must end up with empty dates, not
    // merely keep what they had.
    const QDateTime old = day(2020, 1, 1);
    for (const char* sisno : {"S1", "S2", "S3", "S4", "S5", "S6"})
        insert("TEKNIKT", {{"KODU", "K1"}, {"SISNO", sisno}, {"SOZBAST", old}, {"SOZBITT", old}, {"DURUM", "ESKI"}});
    insert("TEKNIKT", {{"KODU", "K2"}, {"SISNO", "S1"}, {"DURUM", "ESKI"}});
    // S2 keeps the dates of its expired contract but gets UCR, and an empty KAPALI counts as not
    // closed. In S4 the contract's own DURUM wins over BAK. S5 has only a closed contract, which
    // is ignored. S6 has two running ones and takes both dates from the one that started first;
    // its last day still counts as covered.
    const struct {
        double no;
        const char* kodu;
        QDateTime from, to;
        const char* closed;
        const char* state;
        QStringList systems;
    } contracts[] = {
        {1, "K1", day(2024, 1, 1), day(2024, 12, 31), "H", "", {"S1"}},
        {2, "K1", day(2023, 2, 1), day(2024, 1, 31), "", "", {"S2"}},
        {3, "K1", day(2024, 1, 1), day(2024, 12, 31), "H", "OZEL", {"S4"}},
        {4, "K1", day(2024, 1, 1), day(2024, 12, 31), "E", "", {"S5"}},
        {5, "K1", day(2024, 2, 1), day(2025, 1, 31), "H", "", {"S6"}},
        {6, "K1", day(2023, 6, 1), day(2024, 3, 15), "H", "", {"S6"}}, // earliest start, ends today
        {7, "K2", day(2024, 1, 1), day(2024, 12, 31), "H", "", {"S3"}}, // another customer's
    };
    double gh = 0;
    for (const auto& c : contracts) {
        insert("BTAKIPM", {{"BTAKIPMNO", c.no}, {"KODU", c.kodu}, {"BASTAR", c.from}, {"BITTAR", c.to},
                           {"KAPALI", c.closed}, {"DURUM", c.state}});
        for (const QString& s : c.systems)
            insert("BTAKIPMGH", {{"BTAKIPMGHNO", ++gh}, {"BTAKIPMNO", c.no}, {"KODU", c.kodu}, {"SISNO", s}});
    }
    // Only K1 is refreshed, so the K2 system must keep ESKI, and K2's contract for S3 must not
    // reach K1's system of the same number.
    inSave([] { u4SistemSozlesmeGuncelle("K1"); });
    const struct {
        const char* kodu;
        const char* sisno;
        QDateTime from, to;
        const char* state;
    } expected[] = {
        {"K1", "S1", day(2024, 1, 1), day(2024, 12, 31), "BAK"},
        {"K1", "S2", day(2023, 2, 1), day(2024, 1, 31), "UCR"},
        {"K1", "S3", {}, {}, "UCR"},
        {"K1", "S4", day(2024, 1, 1), day(2024, 12, 31), "OZEL"},
        {"K1", "S5", {}, {}, "UCR"},
        {"K1", "S6", day(2023, 6, 1), day(2024, 3, 15), "BAK"},
        {"K2", "S1", {}, {}, "ESKI"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(std::string(e.kodu) + "/" + e.sisno);
        Query q(db(), "SELECT SOZBAST, SOZBITT, DURUM FROM TEKNIKT WHERE KODU=:K AND SISNO=:S");
        q.bind("K", e.kodu).bind("S", e.sisno);
        q.exec();
        ASSERT_TRUE(q.next());
        // The column may come back as a date or as text, so both forms are brought to QDateTime
        // before comparing.
        const auto date = [](const QVariant& v) {
            return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : parseDateText(v.toString());
        };
        EXPECT_EQ(date(q.value(0)), e.from);
        EXPECT_EQ(date(q.value(1)), e.to);
        EXPECT_EQ(q.text("DURUM"), e.state);
    }
}

TEST_F(FollowUpTest, TrackingReferenceIsTheCodeAndTheServerTime)
{
    // The second of slack on both sides allows for the clock moving on between the calls.
    const QDateTime before = u4SunucuTarihSaat().addSecs(-1);
    const QString ref = u4TakipRefNo("  K1 ");
    const QDateTime after = u4SunucuTarihSaat().addSecs(1);
    const QRegularExpressionMatch m = QRegularExpression("^K1_(\\d{12})$").match(ref);
    ASSERT_TRUE(m.hasMatch()) << ref.toStdString();
    // The reference has a two-digit year, so the century is put in front; Qt would read a bare yy
    // as 19xx.
    const QDateTime at = QDateTime::fromString("20" + m.captured(1), "yyyyMMddHHmmss");
    // The reference holds whole seconds, so the milliseconds are cut from the lower bound;
    // otherwise a time in the same second could seem too early.
    EXPECT_GE(at, before.addMSecs(-before.time().msec()));
    EXPECT_LE(at, after);
}

TEST_F(FollowUpTest, ChequeStateNames)
{
    // The trailing blanks belong to the names: apart from 68, the known ones are padded to 19
    // characters. Unknown codes give an empty name.
    const std::pair<const char*, const char*> names[] = {
        {"51", "Portföye girdi     "}, {"52", "Ciro edildi        "}, {"53", "Banka tahsile ver. "},
        {"54", "Banka teminata ver."}, {"55", "Müş.iade edildi    "}, {"56", "Portföyden tahsil  "},
        {"57", "Bankada tahsil edi."}, {"58", "Portf. karşılıksız "}, {"59", "Bankada karşılıksız"},
        {"60", "Müş. portf.iade    "}, {"61", "Bankadan port.iade "}, {"62", "Müş. karşıl.iade   "},
        {"63", "Tahsil edilemiyor  "}, {"64", "Müşteriden iade    "}, {"65", "Bankada.müş. tahsil"},
        {"68", "Ciroda tahsil"},       {"66", ""},                    {"67", ""},
        {"", ""},                      {"5", ""},
    };
    for (const auto& [code, name] : names) {
        // Starting with a text shows that an unknown code clears the output rather than leaving
        // the old value.
        QString out = "önceki";
        u4CekDurumAdi(code, out);
        EXPECT_EQ(out, QString::fromUtf8(name)) << code;
        if (*name && QLatin1String(code) != QLatin1String("68")) { EXPECT_EQ(out.size(), 19) << code; }
    }
}

TEST_F(FollowUpTest, LatestChequeMovementAsASubSelect)
{
    // The latest movement is the one with the highest EHREFNO, not the last inserted: cheque 100
    // gets 5 before 3, and the answer is 53, not 52.
    const struct {
        double eh, e;
        const char* state;
    } rows[] = {{1, 100, "51"}, {5, 100, "53"}, {3, 100, "52"}, {2, 200, "51"}, {9, 200, "57"}};
    for (const auto& r : rows) insert("CEKH", {{"EHREFNO", r.eh}, {"EREFNO", r.e}, {"BOREFNO", 0}, {"DURUM", r.state}});
    Query q(db(), "SELECT C.EREFNO, " + u4CekSonHareketSql("DURUM", "C")
                      + " AS SONDURUM FROM CEKH C GROUP BY C.EREFNO ORDER BY C.EREFNO");
    q.exec();
    QStringList got;
    while (q.next()) got << q.value(0).toString() + "=" + q.text("SONDURUM");
    EXPECT_EQ(got, QStringList({"100=53", "200=57"}));
    // Column and alias must each be a plain identifier: a blank, a semicolon, a dot, a leading
    // digit or an empty name is refused.
    for (const auto& [column, alias] : std::initializer_list<std::pair<const char*, const char*>>{
             {"DURUM", "C D"}, {"DURUM;DELETE FROM CEKH", "C"}, {"", "C"}, {"DURUM", ""}, {"C.DURUM", "C"}, {"1X", "C"}}) {
        SCOPED_TRACE(std::string(column) + " / " + alias);
        EXPECT_THROW(u4CekSonHareketSql(column, alias), DbError);
    }
}

} // namespace
