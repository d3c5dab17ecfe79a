#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/u4loglist.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

using namespace vx;

namespace {

// The sixteen history tables, with rows around a three-day range.
class LogListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto sysdef = vx::testing::openSysdef();
        for (const LogListeTuru& t : logListeTurleri()) {
            TableSchema log = revisionSchema(readTableSchema(*sysdef, t.tablo));
            for (int i = 6; i < log.columns.size(); ++i) log.columns[i].notNull = false; // rows with a few columns
            createTable(firm.db(), log);
        }
        // KART: one per operation kind and one revision, inside the range.
        row("KART_LOG", 1, "I", "ALI", QDateTime(QDate(2026, 3, 10), QTime(0, 0)), "KODU", "C1");
        row("KART_LOG", 2, "U", "ALI", QDateTime(QDate(2026, 3, 11), QTime(9, 0)), "KODU", "C1");
        row("KART_LOG", 3, "D", "VELI", QDateTime(QDate(2026, 3, 12), QTime(23, 59)), "KODU", "C2");
        row("KART_LOG", 4, "R", "ALI", QDateTime(QDate(2026, 3, 11), QTime(9, 0)), "KODU", "C1");
        // Just outside both ends.
        row("KART_LOG", 5, "U", "ALI", QDateTime(QDate(2026, 3, 13), QTime(0, 0)), "KODU", "C1");
        row("KART_LOG", 6, "U", "ALI", QDateTime(QDate(2026, 3, 9), QTime(23, 59)), "KODU", "C1");
        row("KKM_LOG", 7, "U", "ALI", QDateTime(QDate(2026, 3, 11), QTime(12, 0)), "REFNO", 44);
        row("TEKLIF_LOG", 8, "U", "VELI", QDateTime(QDate(2026, 3, 12), QTime(8, 0)), "FISNO", 12);
        row("TEKLIF_LOG", 9, "R", "VELI", QDateTime(QDate(2026, 3, 12), QTime(8, 0)), "FISNO", 12);
    }
    void row(const QString& table, int ref, const char* tip, const char* user, const QDateTime& when,
             const QString& field, const QVariant& value)
    {
        firm.db().exec(QStringLiteral("INSERT INTO %1 (LOGREFNO, LOGREFNOUST, LOGUSER, LOGTARIH, LOGTIP, %2) "
                                      "VALUES (:R, 0, :U, :T, :P, :V)")
                           .arg(table, field),
                       {{"R", ref}, {"U", QString::fromLatin1(user)}, {"T", when}, {"P", QString::fromLatin1(tip)}, {"V", value}});
    }
    // "TBLNAME/LOGREFNO" of the listed rows, in the list's order.
    QStringList list(int kind, const QString& tip = {}, const QString& user = {},
                     const QDate& from = QDate(2026, 3, 10), const QDate& to = QDate(2026, 3, 12))
    {
        Params p;
        const QString sql = logListeSorgusu(firm.db().dialect(), kind, from, to, tip, user, p);
        Query q(firm.db(), sql);
        for (const auto& [k, v] : p) q.bind(k, v);
        q.exec();
        QStringList out;
        while (q.next()) {
            out << q.value(QStringLiteral("TBLNAME")).toString() + u'/' + QString::number(q.value(QStringLiteral("LOGREFNO")).toInt());
            last = {q.value(QStringLiteral("FISNO")).toString(), q.value(QStringLiteral("KODU")).toString(),
                    q.value(QStringLiteral("GACIK")).toString()};
        }
        return out;
    }
    vx::testing::TempFirm firm;
    QStringList last;
};

} // namespace

TEST_F(LogListTest, KindsAndTheInclusiveDayRange)
{
    // All kinds: ordered by kind text and time; revisions and the days outside left out; the
    // first and last minute of the range are in.
    EXPECT_EQ(list(-1), (QStringList{"KART/1", "KART/2", "KART/3", "KKM/7", "TEKLIF/8"}));
    EXPECT_EQ(list(-1, {}, {}, QDate(2026, 3, 13), QDate(2026, 3, 13)), QStringList{"KART/5"});
    EXPECT_TRUE(list(-1, {}, {}, QDate(2026, 4, 1), QDate(2026, 4, 30)).isEmpty()); // no rows: an empty list
    // One kind: only its table, with its own number and code columns.
    EXPECT_EQ(list(8), QStringList{"KKM/7"}); // "Kredi Kartı Har."
    EXPECT_EQ(last.value(0).toDouble(), 44);
    EXPECT_EQ(last.value(2), "");
    EXPECT_EQ(list(0), (QStringList{"KART/1", "KART/2", "KART/3"}));
    EXPECT_EQ(last.value(1), "C2");
    EXPECT_EQ(list(1), QStringList{"TEKLIF/8"});
}

TEST_F(LogListTest, OperationKindsAndUser)
{
    const std::tuple<const char*, const char*, QStringList> cases[] = {
        {"U", "", {"KART/2", "KKM/7", "TEKLIF/8"}},
        {"D", "", {"KART/3"}},
        {"I", "", {"KART/1"}},
        {"", "VELI", {"KART/3", "TEKLIF/8"}},
        {"U", "ALI", {"KART/2", "KKM/7"}},
        {"U", "NOBODY", {}},
    };
    for (const auto& [tip, user, expected] : cases)
        EXPECT_EQ(list(-1, QString::fromLatin1(tip), QString::fromLatin1(user)), expected) << tip << "/" << user;
    // A user text is a value, not SQL.
    EXPECT_TRUE(list(-1, {}, "ALI' or '1'='1").isEmpty());
}

TEST_F(LogListTest, EveryListedTableOpensItsRecord)
{
    for (const LogListeTuru& t : logListeTurleri()) {
        LogAcilis a;
        EXPECT_TRUE(logAcilisi(t.tablo, a)) << t.tablo.toStdString();
    }
    LogAcilis a;
    ASSERT_TRUE(logAcilisi("TEKLIF", a));
    EXPECT_EQ(a.ekranKodu, "0157");
    EXPECT_EQ(a.detayTablo, "TEKHAR_LOG");
    EXPECT_EQ(a.alan, "FISNO");
    ASSERT_TRUE(logAcilisi("SENB", a));
    EXPECT_EQ(a.ekranKodu, "0551");
    EXPECT_FALSE(logAcilisi("DEPO", a));
}
