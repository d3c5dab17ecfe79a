/*
 * Runs a period carry-over against a temporary database and checks the new firm's database row by
 * row. The fixture builds a closing-period firm in a temporary folder and seeds it with cases on
 * both sides of each rule; the tests then run PeriodCarryOver directly or through the form Tfdevir
 * and read the target back as joined text rows. The expected values follow from the seed figures,
 * so a changed seed row usually means changed expectations further down. The tests share the
 * process-wide session, install settings and dbDeri(), which makes the order of set-up and
 * tear-down matter. The last test needs no database.
 */
#include "framework/unboundedits.h"
#include "admin/devir.h"
#include "core/firmlist.h"
#include "admin/loginfrm.h"
#include "core/password.h"
#include "admin/surumdegis.h"
#include "core/db/databaseserver.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/dmderi.h"
#include "core/installsettings.h"
#include "core/session.h"
#include "core/version.h"
#include "framework/folders.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QTemporaryDir>

#include "framework/plainform.h"

using namespace vx;
using vx::testing::ScriptedDialogHost;

namespace {

// The session's login date doubles as the carry-over date: opening rows are expected to be dated
// with it, and the reminder and payment plan seeds are placed around it.
const QDate kLogin(2026, 12, 19);
const QDate kDue(2026, 11, 1); // the default: first day of the month before the login
constexpr double kDollar = 30, kEuro = 35;

// The fallback applies only when the variable is unset. A variable set to nothing gives an empty
// name, which is why the form test also has an expectation for a blank administrator.
QString adminUser()
{
    return qEnvironmentVariable("VX_TEST_PG_USER", "vx");
}

// A firm of the closing period with a little of everything the carry-over reads, in the
// firm data folder as the firm list finds it.
class CarryOverTest : public ::testing::Test {
protected:
    // Order matters here. The settings path moves into the temporary folder before the login is
    // stored, so the user's own settings stay untouched; the source is open before the session
    // scope takes it, and the session fields are filled in after the scope exists.
    void SetUp() override
    {
        InstallSettings::setPath(home.filePath("vx5.conf"));
        InstallSettings::setDatabaseLogin(DatabaseLogin{adminUser(), QString()});
        QDir().mkpath(firmDataFolder(home.path()));
        server = db.server();
        source = std::make_unique<Database>(firmConnection(db.name(), server, firmDataFolder(home.path())));
        source->open();
        // The name derives from the temporary database's own name, so the target belongs to the
        // same test run and TearDown knows what to drop without asking the test.
        target = QStringLiteral("yeni_") + db.name();
        scope = std::make_unique<vx::testing::SessionScope>(*source, "99", kLogin);
        session().GenelKlasor = home.path();
        session().FirmaAdi = QStringLiteral("Merkez");
        session().TutarOndalik = 2;
        // A line of the firm list reads caption;database;server. The form test later expects the
        // new firm's line in the same shape, ahead of this one.
        QFile f(home.filePath("firma.txt"));
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("Merkez;%1;%2\r\n").arg(db.name(), server).toUtf8());
        f.close();
        seed();
    }
    // The scope holds a reference to *source, so it goes first; the source connection closes next,
    // and only then is the target dropped.
    void TearDown() override
    {
        scope.reset();
        source.reset();
        dropTarget();
    }
    // Builds the connection from the database name instead of source->info(), because TearDown has
    // already released source when it calls this.
    void dropTarget()
    {
        DatabaseServer s(DatabaseServer::serverOf(firmConnection(db.name(), server, firmDataFolder(home.path())), adminUser(), QString()));
        s.drop(target);
    }
    // Asks the server, not the firm list, so it sees a database left behind by a broken run. It
    // needs source to be alive, unlike dropTarget().
    bool targetExists()
    {
        DatabaseServer s(DatabaseServer::serverOf(source->info(), adminUser(), QString()));
        return s.exists(target);
    }

    // Each column name serves as its own placeholder, so cols and values must match in length and
    // order. Values are bound, while table and column names go straight into the SQL text.
    void ins(const QString& table, const QStringList& cols, const QVariantList& values)
    {
        QStringList ph;
        Params p;
        for (int i = 0; i < cols.size(); ++i) {
            ph << u':' + cols[i];
            p.emplace_back(cols[i], values[i]);
        }
        source->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), ph.join(u',')), p);
    }
    // A null shelf is stored as NULL and "" as an empty string. Both occur for item A in depot D1,
    // and the carry-over has to treat them as one group: 6 in and 1 out give a single row of 5.
    void move(int refno, const char* item, const char* depot, const char* shelf, const char* gc, double qty, double factor = 1)
    {
        ins("STOKHAR", {"REFNO", "STOKKOD", "DEPOKOD", "RAFKODU", "GC", "MIKTAR", "BCARPAN", "TARIH"},
            {refno, item, depot, shelf ? QVariant(QString::fromUtf8(shelf)) : QVariant(), gc, qty, factor, QDateTime(QDate(2026, 3, 1), QTime(0, 0))});
    }
    // The code and reference columns have different names in CARIHAR, KASAH and BANKAH, hence the
    // two column arguments. kind fills HESTUR, which only the bank rows set; without it the column
    // is left out of the INSERT.
    void account(const char* table, const char* keyCol, int ref, const char* refCol, const char* code, const char* cur, const char* ba,
                 double amount, double local, const char* kind = nullptr)
    {
        QStringList cols{refCol, keyCol, "DOVKOD", "BA", "TUTAR", "TUTARTL"};
        QVariantList v{ref, code, cur, ba, amount, local};
        if (kind) {
            cols << "HESTUR";
            v << kind;
        }
        ins(table, cols, v);
    }

    // Only the tables named here are created in the source. Others that the carry-over looks for,
    // AKTSTEP and YDIL among them, are absent on purpose and must turn up in missingTables instead
    // of stopping the run.
    void seed()
    {
        const auto sys = vx::testing::openSysdef();
        for (const char* t : {"SERVIS", "KULLAN", "PARL", "STOK", "STOKHAR", "STOKHAR_SNO", "CARIHAR", "KASAH", "BANKAH", "CEKM", "CEKH",
                              "CEKB", "SIPM", "SIPH", "UYARI", "ODEMEPLNM", "ODEMEPLNH", "OTAKIP", "ARZ", "YSAHA"})
            createTable(*source, readTableSchema(*sys, t));
        source->exec("INSERT INTO SERVIS (FIRMAADI, VERSNO) VALUES ('Merkez A.Ş.', :V)", {{"V", QString(kProgramVersion)}});
        source->exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('G', 'DOVKOD1', 'TL')");
        // This user has to survive the carry-over: the form test logs in to the new firm as AHMET
        // with this password.
        ins("KULLAN", {"KNO", "ADI", "SIFRE", "AKTIF"}, {"AHMET", "Ahmet", passwordHash("Gizli1"), "E"});
        // One dictionary row is enough to tell an emptied YSAHA in the target from one that had
        // nothing to copy.
        ins("YSAHA", {"DOSYA", "SADI"}, {"STOKHAR", "REFNO"});

        // Stock: A +5 and -2 (carried with both rows), B +2 and -5 (not carried), C in a
        // pack of two on a shelf, priced in euro.
        ins("STOK", {"STOKKOD", "BIRIM", "KDV", "GIRFIYAT", "GIRPCNS"}, {"A", "ADET", 18, 10.0, "D"});
        ins("STOK", {"STOKKOD", "GIRFIYAT", "GIRPCNS"}, {"B", 4.0, "TL"});
        ins("STOK", {"STOKKOD", "GIRFIYAT", "GIRPCNS"}, {"C", 2.0, "E"});
        move(1, "A", "D1", nullptr, "G", 6);
        move(2, "A", "D1", "", "C", 1);
        move(3, "A", "D2", nullptr, "G", 1);
        move(4, "A", "D2", nullptr, "C", 3);
        move(5, "B", "D1", nullptr, "G", 2);
        move(6, "B", "D2", nullptr, "C", 5);
        // The factor multiplies the quantity: 4 packs of 2 open the new period as 8 pieces, worth
        // 8 x 70 = 560.
        move(7, "C", "D1", "R1", "G", 4, 2);
        // Serials: S1 came in and stays, S2 came in and went out, S3 belongs to an item not carried.
        for (auto [ref, sno] : {std::pair{1, "S1"}, {1, "S2"}, {2, "S2"}, {5, "S3"}})
            ins("STOKHAR_SNO", {"STHARREFNO", "SERINO"}, {ref, sno});

        // Accounts: K1 owes 70; K2 is even in local money though not in dollars; K3 is owed 50.
        account("CARIHAR", "KODU", 1, "CREFNO", "K1", "TL", "A", 100, 100);
        account("CARIHAR", "KODU", 2, "CREFNO", "K1", "TL", "B", 30, 30);
        // K2's local amounts are 300 against 300, so no opening row is expected although 5 dollars
        // remain open. The local balance decides whether an account is carried.
        account("CARIHAR", "KODU", 3, "CREFNO", "K2", "USD", "A", 10, 300);
        account("CARIHAR", "KODU", 4, "CREFNO", "K2", "USD", "B", 5, 300);
        account("CARIHAR", "KODU", 5, "CREFNO", "K3", "TL", "B", 50, 50);
        account("KASAH", "KASAKOD", 1, "KREFNO", "KS1", "TL", "A", 200, 200);
        account("KASAH", "KASAKOD", 2, "KREFNO", "KS1", "TL", "B", 50, 50);
        account("KASAH", "KASAKOD", 3, "KREFNO", "KS2", "TL", "B", 20, 20);
        // The bank cases differ from the others: BK2 balances to zero yet still gets a row of 0,
        // and BK1 gets a second row because its BKRK movement is kept apart from BCHS and is
        // written as AKRK.
        account("BANKAH", "BKODU", 1, "BREFNO", "BK1", "TL", "B", 500, 500, "BCHS");
        account("BANKAH", "BKODU", 2, "BREFNO", "BK1", "TL", "A", 200, 200, "BCHS");
        account("BANKAH", "BKODU", 3, "BREFNO", "BK2", "TL", "A", 100, 100, "ACHS");
        account("BANKAH", "BKODU", 4, "BREFNO", "BK2", "TL", "B", 100, 100, "ACHS");
        account("BANKAH", "BKODU", 5, "BREFNO", "BK1", "TL", "A", 1000, 1000, "BKRK");

        // Cheques: E1 due the day before the due date, E2 on it, E3 no longer open, E4 moved
        // from slip 10 to slip 11.
        auto cheque = [&](int e, const QDate& due, double amount) {
            ins("CEKM", {"EREFNO", "VADE", "TUTAR", "TUTARTL", "DOVKOD"}, {e, QDateTime(due, QTime(0, 0)), amount, amount, "TL"});
        };
        cheque(1, kDue.addDays(-1), 11);
        cheque(2, kDue, 22);
        cheque(3, QDate(2027, 1, 10), 33);
        cheque(4, QDate(2027, 2, 1), 44);
        // Each tuple is movement, cheque, slip, state. A cheque's last movement decides whether it
        // is still open: E3 ends in TH and is left behind, while E4 ends in TK on slip 11 and is
        // carried with both of its movements.
        for (auto [eh, e, bo, st] : {std::tuple{1, 1, 12, "PO"}, {2, 2, 10, "PO"}, {3, 3, 10, "PO"}, {4, 3, 12, "TH"}, {5, 4, 10, "PO"}, {6, 4, 11, "TK"}})
            ins("CEKH", {"EHREFNO", "EREFNO", "BOREFNO", "DURUM"}, {eh, e, bo, st});
        // The 999 is deliberately wrong for every slip. The carried slips must have totals worked
        // out anew from their cheques, so a 999 in the target would mean the old figure was
        // copied.
        for (int bo : {10, 11, 12}) ins("CEKB", {"BOREFNO", "KODU", "ISLEMTUR", "DOVKOD", "TUTAR"}, {bo, "K1", "01", "TL", 999.0});

        // Orders: 1 has a line 4 of 10 delivered; 2 was delivered whole; 3 keeps one of two lines.
        auto line = [&](int h, int s, double qty, double done, double local) {
            ins("SIPH", {"SIPHNO", "SIPNO", "STOKKOD", "MIKTAR", "TESLIMEDILEN", "TUTARTL"}, {h, s, "A", qty, done, local});
        };
        // Order 3 totals 300 while its one surviving line is worth 200; order 1 totals 100 with a
        // line of 100. Only order 3 is expected in ordersToResave.
        for (auto [s, top] : {std::pair{1, 100.0}, {2, 50.0}, {3, 300.0}}) ins("SIPM", {"SIPNO", "KODU", "TOPTUTAR"}, {s, "K1", top});
        line(1, 1, 10, 4, 100);
        line(2, 2, 10, 10, 50);
        line(3, 3, 5, 5, 100);
        line(4, 3, 5, 0, 200);

        ins("UYARI", {"REFNO", "TARIH"}, {1, QDateTime(kLogin.addDays(-1), QTime(0, 0))});
        ins("UYARI", {"REFNO", "TARIH"}, {2, QDateTime(kLogin, QTime(0, 0))});
        ins("ODEMEPLNM", {"ODMFISNO", "KAPALI"}, {1, "E"});
        ins("ODEMEPLNM", {"ODMFISNO", "KAPALI"}, {2, "H"});
        ins("ODEMEPLNH", {"ODMREFNO", "ODMFISNO", "VADE", "DOVKOD", "KAPALI"}, {1, 1, QDateTime(kLogin, QTime(0, 0)), "TL", "E"});
        ins("ARZ", {"AFIS", "IREFNO", "FATREFNO"}, {1, 5, 6});
        // The replacement date and counter (June 1, 25) must become the new period's starting date
        // and counter, in place of January 1 and 10.
        ins("OTAKIP", {"KODU", "SISNO", "OMURKOD", "DEVIRTAR", "DEGISIMTAR", "DEVIRNO", "DEGISIMNO"},
            {"K1", "1", "O", QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2026, 6, 1), QTime(0, 0)), 10, 25});
    }

    // The values a user would otherwise enter on the form. negativeStock is not set here, so tests
    // built on this rely on its default, under which an item with a negative total stays behind.
    CarryOverOptions options() const
    {
        CarryOverOptions o;
        o.target = target;
        o.adminUser = adminUser();
        o.date = kLogin;
        o.chequeDue = kDue;
        o.dollarRate = kDollar;
        o.euroRate = kEuro;
        o.localCurrency = QStringLiteral("TL");
        return o;
    }

    // The PeriodCarryOver object is built only to ask for the target's connection details; run()
    // is not called, so the target must already exist.
    std::unique_ptr<Database> openTarget()
    {
        auto t = std::make_unique<Database>(PeriodCarryOver(*source, options()).targetConnection());
        t->open();
        return t;
    }

    // Turns a result set into one string per row, with columns joined by a bar. NULL and the empty
    // string both come out as nothing between two bars, so this helper cannot tell them apart.
    QStringList rows(Database& t, const QString& sql)
    {
        QStringList out;
        Query q(t, sql);
        q.exec();
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.columnCount(); ++i) {
                const QVariant v = q.value(i);
                bool num = false;
                const double d = v.toString().toDouble(&num);
                // Numbers lose their trailing zeros, so 5.00 reads as 5, while text made of digits
                // stays text and is only trimmed of padding. Six significant digits are kept: a
                // seeded amount of 1000000 would appear as 1e+06.
                r << (num && v.typeId() != QMetaType::QString ? QString::number(d) : v.toString().trimmed());
            }
            out << r.join(u'|');
        }
        return out;
    }

    // Members are destroyed in reverse order, so even without TearDown the scope would go before
    // source, and source before the temporary database and the folder.
    QTemporaryDir home;
    vx::testing::TempDatabase db;
    QString server;
    QString target;
    std::unique_ptr<Database> source;
    std::unique_ptr<vx::testing::SessionScope> scope;
};

} // namespace

TEST_F(CarryOverTest, OpeningRowsOfEveryKind)
{
    const CarryOverResult r = PeriodCarryOver(*source, options()).run();
    EXPECT_TRUE(r.missingTables.contains("AKTSTEP"));
    EXPECT_TRUE(r.missingTables.contains("YDIL"));
    EXPECT_FALSE(r.missingTables.contains("STOK"));
    // The orders come back as text because the form puts them into its closing message.
    EXPECT_EQ(r.ordersToResave, QStringList{"3"});
    auto t = openTarget();

    // The source was seeded with kProgramVersion, but the new database starts at this fixed
    // version. The form test depends on that to see the upgrade run at the first login.
    EXPECT_EQ(t->scalar("SELECT VERSNO FROM SERVIS").toString().trimmed(), "5.0101.01");
    // A totals 5 - 2 = 3 across its depots, so both groups come over, the negative one included; B
    // totals 2 - 5 = -3 and is missing. The decision is made per item, the rows are written per
    // item, depot and shelf.
    EXPECT_EQ(rows(*t, "SELECT REFNO, STOKKOD, DEPOKOD, RAFKODU, MIKTAR, FIYAT, TUTAR, TUTARTL, BIRIM, KDV, DOVKOD, FISTURU, GC, "
                       "ACIKLAMA, HASARLI, MD, KAYNAK, BCARPAN, FISNO FROM STOKHAR ORDER BY REFNO"),
              (QStringList{"1|A|D1||5|300|1500|1500|ADET|18|TL|Alış|G|DEVİR|H|M|S|1|0",
                           "2|A|D2||-2|300|-600|-600|ADET|18|TL|Alış|G|DEVİR|H|M|S|1|0",
                           "3|C|D1|R1|8|70|560|560||0|TL|Alış|G|DEVİR|H|M|S|1|0"}));
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM STOKHAR WHERE TARIH = :D", {{"D", QDateTime(kLogin, QTime(0, 0))}}).toInt(), 3);
    // S1 now points at the new opening row 1, not at the old movement number.
    EXPECT_EQ(rows(*t, "SELECT STHARREFNO, SERINO FROM STOKHAR_SNO"), QStringList{"1|S1"});

    // K1 has 100 - 30 = 70 on side A. Rows 3 to 6 are the two carried slips, entered on side A and
    // again on side B, so K1's balance stays at 70.
    EXPECT_EQ(rows(*t, "SELECT CREFNO, KODU, TUTAR, TUTARTL, DOVKOD, BA, ICINSI, KA, CACIKLAMA FROM CARIHAR ORDER BY CREFNO"),
              (QStringList{"1|K1|70|70|TL|A|F|C|DEVİR", "2|K3|50|50|TL|B|F|C|DEVİR",
                           // the carried slips, twice each, cancelling out
                           "3|K1|22|22|TL|A|C|E|DEVİR", "4|K1|44|44|TL|A|C|E|DEVİR",
                           "5|K1|22|22|TL|B|F|C|DEVİR", "6|K1|44|44|TL|B|F|C|DEVİR"}));
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM CARIHAR WHERE HTARIH = :D AND CVADE = :D", {{"D", QDateTime(kLogin, QTime(0, 0))}}).toInt(), 6);
    EXPECT_EQ(rows(*t, "SELECT KREFNO, KASAKOD, TUTAR, BA, ISLEMTUR, ICINSI, KA FROM KASAH ORDER BY KREFNO"),
              (QStringList{"1|KS1|150|A|08|N|K", "2|KS2|20|B|07|N|K"}));
    // BK1 has 500 on side B against 200 on side A, which leaves 300 on B.
    EXPECT_EQ(rows(*t, "SELECT BREFNO, BKODU, HESTUR, TUTAR, ISLEMTUR, BA, KA FROM BANKAH ORDER BY BREFNO"),
              (QStringList{"1|BK1|BCHS|300|37|B|B", "2|BK2|ACHS|0|38|A|B", "3|BK1|AKRK|1000|38|A|B"}));

    // A cheque due exactly on the limit is carried: E2 falls on November 1 and stays, E1 on
    // October 31 does not.
    EXPECT_EQ(rows(*t, "SELECT EREFNO FROM CEKM ORDER BY EREFNO"), (QStringList{"2", "4"}));
    EXPECT_EQ(rows(*t, "SELECT EHREFNO FROM CEKH ORDER BY EHREFNO"), (QStringList{"2", "5", "6"}));
    // Slip 10 counts E2 alone, 22, because E4 has moved on to slip 11 with its 44. Slip 12 held
    // only E1 and E3 and disappears. CREFNO points at the new account rows 3 and 4 checked above.
    EXPECT_EQ(rows(*t, "SELECT BOREFNO, CREFNO, KODU, TUTAR, ACIKLAMA FROM CEKB ORDER BY BOREFNO"),
              (QStringList{"10|3|K1|22|DEVİR", "11|4|K1|44|DEVİR"}));

    // Clean-up: the undelivered rest of the orders, reminders from the carry-over date,
    // open payment plans, no dictionary, no links of service slips.
    EXPECT_EQ(rows(*t, "SELECT SIPHNO, MIKTAR FROM SIPH ORDER BY SIPHNO"), (QStringList{"1|6", "4|5"}));
    EXPECT_EQ(rows(*t, "SELECT SIPNO FROM SIPM ORDER BY SIPNO"), (QStringList{"1", "3"}));
    EXPECT_EQ(rows(*t, "SELECT REFNO FROM UYARI"), QStringList{"2"});
    EXPECT_EQ(rows(*t, "SELECT ODMFISNO FROM ODEMEPLNM"), QStringList{"2"});
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM ODEMEPLNH").toInt(), 0);
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM YSAHA").toInt(), 0);
    EXPECT_EQ(rows(*t, "SELECT IREFNO, FATREFNO FROM ARZ"), QStringList{"0|0"});
    EXPECT_EQ(rows(*t, "SELECT DEVIRNO FROM OTAKIP"), QStringList{"25"});
    EXPECT_EQ(t->scalar("SELECT COUNT(*) FROM OTAKIP WHERE DEVIRTAR = :D", {{"D", QDateTime(QDate(2026, 6, 1), QTime(0, 0))}}).toInt(), 1);
    // The closing period keeps its rows.
    EXPECT_EQ(source->scalar("SELECT COUNT(*) FROM SIPH").toInt(), 4);
    // The dictionary is emptied in the target only. A clean-up statement run on the wrong
    // connection would show up here.
    EXPECT_EQ(source->scalar("SELECT COUNT(*) FROM YSAHA").toInt(), 1);
}

TEST_F(CarryOverTest, NegativeStockTickedCarriesEveryGroup)
{
    // With the option on, B passes despite its total of -3 and takes reference numbers 3 and 4,
    // which pushes C from 3 to 5. Its serial S3 then has a row to belong to.
    CarryOverOptions o = options();
    o.negativeStock = true;
    PeriodCarryOver(*source, o).run();
    auto t = openTarget();
    EXPECT_EQ(rows(*t, "SELECT REFNO, STOKKOD, DEPOKOD, MIKTAR, FIYAT FROM STOKHAR ORDER BY REFNO"),
              (QStringList{"1|A|D1|5|300", "2|A|D2|-2|300", "3|B|D1|2|4", "4|B|D2|-5|4", "5|C|D1|8|70"}));
    EXPECT_EQ(rows(*t, "SELECT STHARREFNO, SERINO FROM STOKHAR_SNO ORDER BY SERINO"), (QStringList{"1|S1", "3|S3"}));
}

// A failure mid-way leaves no new database, and the carry-over runs again under the name.
TEST_F(CarryOverTest, FailureDropsTheNewDatabase)
{
    PeriodCarryOver failing(*source, options());
    QStringList steps;
    // onStep runs inside run(), so throwing from it stands in for a database error at that table.
    // The STOKHAR check below proves that the stock step had already been reached by then.
    failing.onStep = [&](const QString& s) {
        steps << s;
        if (s == "CARIHAR") throw std::runtime_error("kesildi");
    };
    EXPECT_THROW(failing.run(), std::runtime_error);
    EXPECT_TRUE(steps.contains("STOKHAR"));
    EXPECT_FALSE(targetExists());

    PeriodCarryOver(*source, options()).run();
    EXPECT_TRUE(targetExists());
    // Once there, the name is refused before anything changes.
    try {
        PeriodCarryOver(*source, options()).run();
        FAIL() << "a second carry-over under the same name went through";
    } catch (const CarryOverRefused& e) {
        EXPECT_TRUE(e.message().startsWith("Firma oluşturulurken bir hata oluştu.\r\nBu firma önceden tanımlanmış olabilir\r\n"));
    }
    // A refused run must leave the existing database alone: the clean-up after a failure may only
    // drop what that same run created.
    EXPECT_TRUE(targetExists());
}

// The form: its defaults, checks in order, the question, the closing messages; then a login
// into the new firm, which is in the firm list and is upgraded.
TEST_F(CarryOverTest, FormCarriesOverAndTheNewFirmUpgradesAtLogin)
{
    // Stands in for the message boxes: it records their texts and returns the prepared answers, so
    // the form can run without a user.
    ScriptedDialogHost host;
    Tfdevir f;
    f.FormShow();
    EXPECT_EQ(f.edtKaynak->text(), DatabaseServer::nameOf(source->info()));
    EXPECT_EQ(f.edtDevirTar->date(), kLogin);
    EXPECT_EQ(f.edtVade->date(), kDue);
    EXPECT_FALSE(f.stkbak->isChecked());
    // The password captions name the administrator: the server's on PostgreSQL, never "sa".
    EXPECT_EQ(f.lblSifre1->text(), f.edtYonetici->isEnabled() ? "\"postgres\" Şifre" : "Yönetici Şifre");
    f.edtYonetici->setText(adminUser());
    const QString named = adminUser().trimmed().isEmpty() ? QStringLiteral("Yönetici") : "\"" + adminUser().trimmed() + "\"";
    EXPECT_EQ(f.lblSifre1->text(), named + " Şifre");
    EXPECT_EQ(f.lblSifre2->text(), named + " Şifre (Tekrar)");

    // The cases build on one another: each repairs the previous mistake and introduces the next,
    // so they fail in the order in which the form checks. Moving one means rewriting its
    // neighbours. The second shows that names are compared without regard to case.
    struct Case {
        std::function<void()> set;
        const char* message;
    } cases[] = {
        {[&] { f.edtHedef->setText("  "); }, "Açılacak firma adı belirtilmemiş"},
        {[&] { f.edtHedef->setText(f.edtKaynak->text().toUpper()); }, "Üzerinde çalıştığınız firma ile yeni firma adları aynı"},
        {[&] {
             f.edtHedef->setText(target);
             f.edtSifre1->setText("a");
         },
         "Şifre farklı girilmiş"},
        {[&] {
             f.edtSifre1->clear();
             f.edtDevirTar->setDate(QDate());
         },
         "Devir tarihi girilmemiş"},
        {[&] {
             f.edtDevirTar->setDate(kLogin);
             f.edtVade->setDate(QDate());
         },
         "Çek devir vade tarihi girilmemiş"},
        {[&] {
             f.edtVade->setDate(kDue);
             // Only the dollar rate is filled in, so the missing euro rate alone must trigger the
             // message.
             f.edtDolar->setValue(kDollar);
         },
         "Döviz kurlarında eksik bilgi var"},
    };
    for (const Case& c : cases) {
        host.clear();
        c.set();
        EXPECT_FALSE(f.Button1Click());
        // Comparing the whole list also proves that checking stops at the first mistake and that
        // the confirmation question is not reached.
        EXPECT_EQ(host.texts(), QStringList{c.message});
    }
    f.edtEuro->setValue(kEuro);
    host.clear();
    host.answer(mrNo);
    EXPECT_FALSE(f.Button1Click());
    EXPECT_EQ(host.texts(), QStringList{"Devir işlemine devam etmek istediğinize emin misiniz?"});
    EXPECT_FALSE(targetExists());

    host.clear();
    host.answer(mrYes);
    ASSERT_TRUE(f.Button1Click()) << qPrintable(host.texts().join(" | "));
    const QStringList texts = host.texts();
    // Guards the indexing below: text 0 is the question, 1 the missing tables, and the remaining
    // three are compared as a block.
    ASSERT_GE(texts.size(), 4);
    EXPECT_TRUE(texts[1].startsWith("Firmada bulunmayan tablolar aktarılmadı:\r\n"));
    EXPECT_EQ(texts.mid(2), (QStringList{"Yeni firmada 3\r\nno lu siparişleri yeniden kaydedin",
                                         "Kısmi sevkiyat yapılmış siparişleri yeniden kaydediniz", "İşlem tamamlanmıştır"}));

    // The firm list has the new firm on the current one's server; a login upgrades it.
    FirmList list;
    list.read(home.path());
    ASSERT_FALSE(list.Lines.isEmpty());
    // The new firm goes to the head of the list, and its database name serves as its caption too,
    // since none was entered.
    EXPECT_EQ(list.Lines.first(), QStringLiteral("%1;%1;%2").arg(target, server));

    // The login has to start from a session of its own. Only the general folder is set again,
    // because the firm list is read from there.
    scope.reset();
    session().GenelKlasor = home.path();
    int upgrades = 0;
    // Replaces the upgrade step for as long as this handle lives, so it must stay in a named
    // variable. The connection is looked up when the step runs, not when it is installed here.
    const auto upgrade = loginSeams().runUpgrade.scoped([&](const QString& user) {
        ++upgrades;
        DatabaseUpgrade up(*dbDeri().DBConn, vx::testing::sysdefPath(), home.filePath("SurumLog.txt"), user);
        return up.Baslat();
    });
    host.clear();
    TLoginForm login;
    login.FormShow();
    login.edtFirma->setEditText(target);
    login.edtUserName->setEditText("AHMET");
    login.edtPassWord->setText("Gizli1");
    ASSERT_TRUE(login.BtnTamamClick()) << qPrintable(host.texts().join(" | "));
    EXPECT_EQ(upgrades, 1);
    // The login form gives up its connection and dbDeri() becomes the owner. The reference t below
    // is good only until setConnection(nullptr).
    dbDeri().setConnection(login.takeConnection());
    Database& t = *dbDeri().DBConn;
    EXPECT_EQ(t.scalar("SELECT VERSNO FROM SERVIS").toString().trimmed(), kProgramVersion);
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM STOKHAR WHERE ACIKLAMA = 'DEVİR'").toInt(), 3);
    EXPECT_EQ(t.scalar("SELECT COUNT(*) FROM CARIHAR").toInt(), 6);
    // The carry-over left the dictionary empty and the upgrade filled it again. The primary key
    // check below likewise looks at the table as it stands after the upgrade.
    EXPECT_GT(t.scalar("SELECT COUNT(*) FROM YSAHA WHERE DOSYA = 'STOKHAR'").toInt(), 10);
    EXPECT_FALSE(t.primaryKey("STOKHAR").isEmpty());
    dbDeri().setConnection(nullptr);
    // The scope was released before the login, so TearDown can no longer restore the session; it
    // is reset by hand for the tests that follow.
    session() = Session();
}

// Covers January, where the month before lies in the previous year, and March 31, whose day does
// not exist in February. The third case ties kLogin to kDue.
TEST(CarryOverDefaults, ChequeDueDateIsTheFirstOfTheMonthBefore)
{
    EXPECT_EQ(PeriodCarryOver::defaultChequeDue(QDate(2027, 1, 15)), QDate(2026, 12, 1));
    EXPECT_EQ(PeriodCarryOver::defaultChequeDue(QDate(2026, 3, 31)), QDate(2026, 2, 1));
    EXPECT_EQ(PeriodCarryOver::defaultChequeDue(QDate(2026, 12, 19)), QDate(2026, 11, 1));
}
