/*
 * Tests the exchange-rate code from lookup to download: rates are read from the KUR table, used to
 * convert amounts, parsed out of a bank page and fetched over HTTP. The database tests share a
 * fixture with a temporary firm and a session dated 5 March 2024, and that date counts as today.
 * The download tests add a local page server whose URL is written to a temporary settings file, so
 * a call runs from the PARL rule through the HTTP request and the page parser into KUR. The last
 * two tests exercise the HTTP helpers and the text decoding by themselves.
 */
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/installsettings.h"
#include "core/u4crypto.h"
#include "core/u4http.h"
#include "core/u4kur.h"
#include "core/params.h"
#include "core/session.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include "testing/application.h"
#include "testing/pageserver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using namespace vx;
using vx::testing::SessionScope;
using vx::testing::TempFirm;

namespace {

void ensureApplication()
{
    vx::testing::ensureCoreApplication();
}

// Wraps the call in a constructor so that a fixture can hold it as a member and have it run before
// the members declared after it.
struct Application {
    Application() { ensureApplication(); }
};

// The central bank's daily page as it was recorded: fixed columns of buying, selling,
// banknote buying and banknote selling, in the Turkish single-byte code page.
const QString kGoodPage = QStringLiteral(
    "<html><head><title>T.C. MERKEZ BANKASI</title></head><body><pre>\n"
    "                      DÖVİZ ALIŞ   DÖVİZ SATIŞ   EFEKTİF ALIŞ EFEKTİF SATIŞ\n"
    "1 ABD DOLARI          32.1200      32.1800       32.1000      32.2500\n"
    "1 AVUSTRALYA DOLARI   21.0100      21.1500       20.9000      21.3000\n"
    "1 EURO                34.9000      34.9600       34.8700      35.0200\n"
    "1 İNGİLİZ STERLİNİ    40.7000      40.9100       40.6700      41.0200\n"
    "100 JAPON YENİ        21.3300      21.4700       21.2000      21.6100\n"
    "</pre></body></html>\n");

// Member order matters here: the application comes first, and scope is built from firm.db(), so
// firm has to be declared before it. GoogleTest builds a new fixture for each test, so rates added
// by one test are not seen by another.
class RateTest : public ::testing::Test {
protected:
    void SetUp() override { firm.createTables({"KUR", "PARL"}); }
    // The selling rate comes before the buying rate because the lookups and conversions are
    // checked against selling; buying stays 0 where a test does not need it.
    void addRate(const QString& code, const QDate& day, double selling, double buying = 0)
    {
        firm.db().exec("INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES (:C, :T, :A, :S)",
                       {{"C", code}, {"T", day}, {"A", buying}, {"S", selling}});
    }
    QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

    Application app;
    TempFirm firm;
    SessionScope scope{firm.db(), "7", QDate(2024, 3, 5)};
};

class RateDownloadTest : public RateTest {
protected:
    // The base SetUp creates KUR and PARL. The settings path must be set before QSettings opens
    // the file, and sync() writes the server's URL out before a test starts a download.
    void SetUp() override
    {
        RateTest::SetUp();
        InstallSettings::setPath(dir.filePath("vx5.conf"));
        QSettings s(InstallSettings::path(), QSettings::IniFormat);
        s.setValue("ExchangeRates/Url", server.url());
        s.sync();
    }
    // The path is static state that outlives the fixture, while the temporary directory it points
    // into is deleted with the fixture.
    void TearDown() override { InstallSettings::setPath(QString()); }
    // Deletes the old row first, so a test can change the rule and still have a single KURAL row.
    void setRule(const QString& kural)
    {
        firm.db().exec("DELETE FROM PARL WHERE PARKOD = 'KURAL'");
        firm.db().exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'KURAL', :V)", {{"V", kural}});
    }
    // Gives each KUR row as code, date, buying and selling, sorted by code. Numbers lose their
    // trailing zeros, so 32.1200 on the page reads 32.12 here.
    QStringList rows()
    {
        QStringList out;
        Query q(firm.db(), "SELECT * FROM KUR ORDER BY DOVKOD");
        q.exec();
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(q.text("DOVKOD"), parseDateText(q.text("TARIH")).toString("yyyy-MM-dd"))
                       .arg(q.value("ALIS").toDouble())
                       .arg(q.value("SATIS").toDouble());
        return out;
    }

    QTemporaryDir dir;
    vx::testing::PageServer server;
};

} // namespace

TEST_F(RateTest, RateLookup)
{
    addRate("E", QDate(2024, 3, 1), 30);
    addRate("E", QDate(2024, 3, 3), 32);
    addRate("D", QDate(2024, 3, 1), 0); // a rate of 0 counts as none
    addRate("D", QDate(2024, 3, 4), 35);
    // For D on 2 March the row of 1 March holds 0 and is passed over, so the result is 35 from 4
    // March. S has no rows and falls back to 1, which leaves an amount unchanged when multiplied.
    struct Case {
        const char* code;
        QDateTime when;
        double rate;
    } cases[] = {
        {"E", day(2024, 3, 2), 30},                                  // the latest before
        {"E", QDateTime(QDate(2024, 3, 3), QTime(16, 45)), 32},      // the day itself, whatever the hour
        {"E", day(2024, 2, 28), 30},                                 // none before: the earliest after
        {"E", day(2024, 4, 1), 32},
        {"D", day(2024, 3, 2), 35},                                  // the latest before is 0
        {"S", day(2024, 3, 2), 1},                                   // no rows at all
        {"TL", day(2024, 3, 2), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(u4KurOku(c.code, c.when), c.rate);
    }
}

TEST_F(RateTest, LocalCurrencyNeedsNoQuery)
{
    // With the table gone a query must fail, so getting 1 for the local currency shows that none
    // was run. The code is given in lower case with a trailing space to show that it is normalised
    // first. The DbError for E confirms that other codes do reach the table.
    firm.db().exec("DROP TABLE KUR");
    EXPECT_EQ(u4KurOku("tl ", day(2024, 3, 2)), 1);
    EXPECT_THROW(u4KurOku("E", day(2024, 3, 2)), DbError);
}

TEST_F(RateTest, Conversion)
{
    addRate("D", QDate(2024, 3, 5), 31);
    addRate("E", QDate(2024, 3, 5), 34);
    const QDateTime today = day(2024, 3, 5);
    // The expected value is 100 * from rate / to rate, with TL counting as 1. The usd rate applies
    // to D and the eur rate to E, and 0 means the document has none. With 30 and 33, E to D gives
    // 100 * 33 / 30 = 110; with only 33 given and look-up on, D comes from KUR: 100 * 33 / 31.
    struct Case {
        const char* name;
        const char* from;
        const char* to;
        bool lookUp;
        double usd, eur;
        double expected;
    } cases[] = {
        {"the document's dollar rate wins over KUR", "D", "TL", true, 30.5, 0, 3050},
        {"no document rate: the day's rate", "D", "TL", true, 0, 0, 3100},
        {"to a foreign currency", "TL", "E", true, 0, 0, 100.0 / 34},
        {"without look-up both rates count as 1", "E", "D", false, 0, 0, 100},
        {"both document rates", "E", "D", false, 30, 33, 110},
        {"one side looked up", "E", "D", true, 0, 33, 100 * 33.0 / 31},
        {"same currency, same rate", "D", "D", false, 30, 0, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(u4DovizCevir(c.from, c.to, c.lookUp, today, 100, c.usd, c.eur, 0, 0), c.expected);
    }
}

// Unlike u4KurOku, this lookup does not move to a neighbouring day and answers 0 instead of 1 when
// it finds nothing. A stored 0 therefore looks the same as no row.
TEST_F(RateTest, DailyRateOfExactlyThatDay)
{
    addRate("E", QDate(2024, 3, 4), 33);
    addRate("E", QDate(2024, 3, 5), 34);
    addRate("S", QDate(2024, 3, 5), 0);
    EXPECT_EQ(u4GunlukKurOku("E", day(2024, 3, 5)), 34);
    EXPECT_EQ(u4GunlukKurOku("E", day(2024, 3, 6)), 0); // no fallback to the day before
    EXPECT_EQ(u4GunlukKurOku("S", day(2024, 3, 5)), 0);
}

// "Döviz" takes the first two number columns and "Efektif" the last two. Yen is quoted per 100
// units, so 21.3300 becomes 0.2133. Without the dollar line the whole page is rejected, while a
// bad value in another line drops just that currency, even if its other column is good.
TEST(RatePage, ColumnsByRule)
{
    struct Case {
        const char* name;
        QString page;
        QString kural;
        QStringList expected; // code buying selling
    } cases[] = {
        {"foreign exchange", kGoodPage, "Döviz", {"D 32.12 32.18", "E 34.9 34.96", "Y 0.2133 0.2147", "S 40.7 40.91"}},
        {"banknotes", kGoodPage, "Efektif", {"D 32.1 32.25", "E 34.87 35.02", "Y 0.212 0.2161", "S 40.67 41.02"}},
        {"download switched off", kGoodPage, "Hayır", {}},
        {"no dollar marker", QString(kGoodPage).replace("1 ABD DOLARI", "1 ABD DOLAR "), "Döviz", {}},
        {"yen missing", QString(kGoodPage).remove(QRegularExpression("100 JAPON[^\n]*\n")), "Döviz",
         {"D 32.12 32.18", "E 34.9 34.96", "S 40.7 40.91"}},
        {"yen zero and a pound that is no number", QString(kGoodPage).replace("21.3300", " 0.0000").replace("40.7000", "40,70.0"),
         "Döviz", {"D 32.12 32.18", "E 34.9 34.96"}},
        {"an implausible rate", QString(kGoodPage).replace("34.9600", "9999999.9"), "Döviz",
         {"D 32.12 32.18", "Y 0.2133 0.2147", "S 40.7 40.91"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList got;
        // The list comparison also fixes the order D, E, Y, S, although the page has the pound
        // before the yen.
        for (const PageRate& r : ratesFromPage(c.page, c.kural))
            got << QStringLiteral("%1 %2 %3").arg(r.code).arg(r.buying).arg(r.selling);
        EXPECT_EQ(got, c.expected);
    }
}

// The stored date is the session's, as the page carries none. Rows come back sorted by code, so S
// stands before Y here.
TEST_F(RateDownloadTest, GoodPageFillsTodaysRatesOnce)
{
    server.serve(toCp1254(kGoodPage));
    setRule("Döviz");
    u4KurIndir();
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(server.lastPath(), "/kurlar/today.html");
    EXPECT_EQ(rows(), QStringList({"D 2024-03-05 32.12 32.18", "E 2024-03-05 34.9 34.96", "S 2024-03-05 40.7 40.91",
                                   "Y 2024-03-05 0.2133 0.2147"}));
    u4KurIndir(); // today's rates are there: no second download
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(RateDownloadTest, NewFirmsCurrenciesConvertWithTheDownloadedRates)
{
    // The parameters a new firm gets from the definition file, read the way the login does.
    {
        auto sys = vx::testing::openSysdef();
        Query src(*sys, "SELECT PARGRP, PARKOD, PARDATA FROM PARL WHERE PARKOD <> 'KURAL'");
        src.exec();
        while (src.next())
            firm.db().exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES (:G, :K, :D)",
                           {{"G", src.value(0)}, {"K", src.value(1)}, {"D", src.value(2)}});
    }
    Session& s = session();
    // DOVKOD1 to DOVKOD4 fill indexes 0 to 3, which the cases below use as from and to.
    for (int i = 0; i < 4; ++i) s.DovizKodlari[i] = u4ParamOku(QStringLiteral("DOVKOD%1").arg(i + 1));
    ASSERT_EQ(QStringList({s.DovizKodlari[0], s.DovizKodlari[1], s.DovizKodlari[2], s.DovizKodlari[3]}),
              QStringList({"TL", "D", "E", "S"}));

    server.serve(toCp1254(kGoodPage));
    setRule("Döviz");
    u4KurIndir();
    // The downloaded selling rates are used: 100 D give 100 * 32.18 = 3218 TL, and D to E goes
    // through TL as 100 * 32.18 / 34.96.
    const QDateTime today = day(2024, 3, 5);
    const struct {
        int from, to;
        double expected;
    } cases[] = {{1, 0, 3218}, {2, 0, 3496}, {3, 0, 4091}, {0, 1, 100 / 32.18}, {1, 2, 100 * 32.18 / 34.96}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(u4DovizCevir(s.DovizKodlari[c.from], s.DovizKodlari[c.to], true, today, 100, 0, 0, 0, 0), c.expected)
            << qPrintable(s.DovizKodlari[c.from]) << " > " << qPrintable(s.DovizKodlari[c.to]);
}

TEST_F(RateDownloadTest, NothingIsFetchedUnlessARuleIsSet)
{
    // A good page is on offer, so an unwanted request would show up both in the counter and as
    // rows in KUR.
    server.serve(toCp1254(kGoodPage));
    u4KurIndir();
    setRule("Hayır");
    u4KurIndir();
    EXPECT_EQ(server.requests(), 0);
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(RateDownloadTest, FailedDownloadLeavesRatesUnchanged)
{
    // The existing rate is from the day before. A rate for 5 March would stop the download, as
    // GoodPageFillsTodaysRatesOnce shows, and the failures would not be reached.
    addRate("E", QDate(2024, 3, 4), 34.5, 34.4);
    const QStringList before = rows();
    setRule("Efektif");
    // The 503 case sends a page that would parse, so it is the status alone that must reject it.
    struct Case {
        const char* name;
        std::function<void()> setUp;
    } cases[] = {
        {"malformed page", [&]() { server.serve("<html><body>Sayfa bakımda</body></html>", "text/html; charset=utf-8"); }},
        {"error status with a page", [&]() { server.serve(toCp1254(kGoodPage), "text/html", 503); }},
        {"server does not answer", [&]() { server.hang(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        // The counter runs on across the cases, so each one compares with its own starting value.
        // Exactly one more request also means that a failure is not retried.
        const int asked = server.requests();
        u4KurIndir(300);
        EXPECT_EQ(server.requests(), asked + 1);
        EXPECT_EQ(rows(), before);
    }
}

TEST_F(RateDownloadTest, NoServerAtTheAddress)
{
    setRule("Döviz");
    // Listening on port 0 lets the system pick a free port; closing it again leaves a port number
    // where a connection should be refused. The URL written by SetUp is then replaced with it.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    QSettings s(InstallSettings::path(), QSettings::IniFormat);
    s.setValue("ExchangeRates/Url", QStringLiteral("http://127.0.0.1:%1/kurlar/today.html").arg(port));
    s.sync();
    u4KurIndir(300);
    EXPECT_TRUE(rows().isEmpty());
}

TEST(Http, GetAndPostWithTimeOut)
{
    ensureApplication();
    vx::testing::PageServer server;
    server.serve("tamam", "text/plain; charset=utf-8");
    HttpResult r = httpPost(QUrl(server.url()), "<a/>", "text/xml", 2000);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.text(), "tamam");
    server.serve("yok", "text/plain", 404);
    r = httpGet(QUrl(server.url()), 2000);
    // transportOk says that an answer arrived, ok() that it was a success: a 404 sets the first
    // and not the second. After a time-out there is no answer, so status is 0.
    EXPECT_TRUE(r.transportOk);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status, 404);
    server.hang();
    r = httpGet(QUrl(server.url()), 200);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.status, 0);
}

// The byte literal is split after \x93 because a hex escape swallows all hex digits that follow,
// and the D and E of DEN would become part of it.
TEST(Http, TextDecoding)
{
    // 0x80 euro, 0x85 ellipsis, 0x93/0x94 curly quotes, then the six Turkish letters.
    const QByteArray bytes("\x80 \x85 \x93" "DEN\xDD" "Z\x94 \xD0\xDD\xDE\xF0\xFD\xFE");
    const QString text = QStringLiteral("€ … “DENİZ” ĞİŞğış");
    const struct {
        const char* charset;
        QString expected;
    } cases[] = {
        {"windows-1254", text}, {"cp1254", text}, {"ISO-8859-9", text}, {"latin5", text},
        {"", text}, // not UTF-8 and no label: the Turkish code page
        {"utf-8", QString::fromUtf8(bytes)},
    };
    // The ISO-8859-9 and latin5 labels must also yield the euro sign and curly quotes, so they are
    // read as windows-1254. An explicit utf-8 label is obeyed even though these bytes are not
    // valid UTF-8.
    for (const auto& c : cases) EXPECT_EQ(decodeHttpText(bytes, c.charset), c.expected) << c.charset;
    // Without a label, text that is valid UTF-8 is decoded as such; the Turkish code page is the
    // fallback.
    EXPECT_EQ(decodeHttpText(text.toUtf8()), text);

    ensureApplication();
    vx::testing::PageServer server;
    // Repeats the check over a real request, where the charset has to be taken from the
    // Content-Type header.
    server.serve(bytes, "text/html; charset=windows-1254");
    const HttpResult r = httpGet(QUrl(server.url()), 2000);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.text(), text);
}
