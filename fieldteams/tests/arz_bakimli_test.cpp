// The unvisited maintenance visits: due dates in the window, the slips already there, the
// selection, the slips opened in bulk, and two screens on two connections.
#include "core/db/dberror.h"
#include "core/db/statementtap.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "fieldteams/arz_bakimli.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formregistry.h"
#include "framework/u4menu.h"
#include "framework/unboundedits.h"
#include "fieldteams/registerforms.h"
#include "reporting/tests/pdftext.h"
#include "testing/formcleanup.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace vx;
using vx::testing::day;

namespace {

// Session date 15 March 2024, user "7" holding authority codes Y1 and Y2. Open states:
// "A" (ARTKOD), "B" (BEKKOD), "C" (BITKOD); "K" is done.
class UnvisitedMaintenance : public vx::testing::BusinessTest {
public:
    UnvisitedMaintenance()
        : BusinessTest({"BTAKIPM", "BTAKIPH", "KART", "TEKNIKT", "ARZ", "KULLANH", "NOLAR", "YRAPHARM", "YRAPHAR", "OKOD"})
    {
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='L_BAKIMSEC'");
        param("ARTKOD", "A");
        param("BEKKOD", "B");
        param("BITKOD", "C");
        param("BAKIMSERMSG", "Periyodik bakım");
        param("BAKIMEKIPNO", "3");
        param("KDV", "18");
        param("YETKIKODUOTM", "E");
        insert("KULLANH", {{"KNO", "7"}, {"YETKIKODU", "Y2"}});
        insert("KULLANH", {{"KNO", "7"}, {"YETKIKODU", "Y1"}});
    }

    // A contract of customer `kodu` with its rules (OTELE, OTELEBAS, OTELESURE).
    void contract(double no, const char* kodu, const char* otele, const char* bas, const char* sure,
                  const char* yetki = "", const char* kapali = "H", const char* grup = "")
    {
        if (value("SELECT COUNT(*) FROM KART WHERE KODU=:K", {{"K", kodu}}).toInt() == 0)
            insert("KART", {{"KODU", kodu}, {"FIRMA", QStringLiteral("Firma ") + kodu}, {"SEMT", "MERKEZ"}, {"SEHIR", "ANKARA"}});
        insert("BTAKIPM", {{"BTAKIPMNO", no},
                           {"KODU", kodu},
                           {"OTELE", otele},
                           {"OTELEBAS", bas},
                           {"OTELESURE", sure},
                           {"YETKIKODU", yetki},
                           {"KAPALI", kapali},
                           {"GRUPKODU", grup},
                           {"KB", "B"}});
    }
    // A visit; a done one is closed.
    void visit(double no, double sozlesme, const QDateTime& plan, const QDateTime& gittar = {}, const char* sisno = "S1",
               const char* aciklama = "")
    {
        insert("BTAKIPH", {{"BTAKIPHNO", no},
                           {"BTAKIPMNO", sozlesme},
                           {"BAKTAR", plan},
                           {"GITTAR", gittar.isValid() ? QVariant(gittar) : QVariant()},
                           {"KAPALI", gittar.isValid() ? "E" : "H"},
                           {"SISNO", sisno ? QVariant(sisno) : QVariant()},
                           {"ACIKLAMA", aciklama}});
    }
    void slip(double afis, const char* kodu, const QVariant& sisno, const char* islah, const QDateTime& gtarih = {})
    {
        insert("ARZ", {{"AFIS", afis}, {"KODU", kodu}, {"SISNO", sisno}, {"ISLAH", islah},
                       {"GTARIH", gtarih.isValid() ? QVariant(gtarih) : QVariant()}});
    }

    // "visit due-date slip" per row of the list, in list order.
    static QStringList shown(const BakimIsListesi& l)
    {
        QStringList out;
        const DataSet& d = l.liste;
        for (int r = 0; r < d.RecordCount(); ++r)
            out << QStringLiteral("%1 %2 %3%4")
                       .arg(d.rowValue(r, d.FieldByName("BTAKIPHNO")).toDouble())
                       .arg(d.rowValue(r, d.FieldByName("BAKTAR")).toDateTime().date().toString("dd.MM.yyyy"))
                       .arg(d.rowValue(r, d.FieldByName("NAFIS")).toDouble())
                       .arg(d.rowValue(r, d.FieldByName("FIS")).toString());
        return out;
    }
    static int rowOf(const BakimIsListesi& l, double hno)
    {
        for (int r = 0; r < l.liste.RecordCount(); ++r)
            if (l.liste.rowValue(r, l.liste.FieldByName("BTAKIPHNO")).toDouble() == hno) return r;
        return -1;
    }
    // A list of June, the session in March.
    std::unique_ptr<BakimIsListesi> june(Database& on)
    {
        auto l = std::make_unique<BakimIsListesi>(on);
        l->parametreleriOku();
        l->varsayilanPencere(QDate(2024, 3, 15));
        l->pencereAyarla(QDate(2024, 6, 1), QDate(2024, 6, 30));
        return l;
    }
};

TEST_F(UnvisitedMaintenance, DueDatesKeepOnlyTheVisitsInsideTheWindow)
{
    // Period and delay: monthly, 10 days late -> 15 May + one month + 10 days.
    contract(1, "M1", "E", "E", "E");
    visit(11, 1, day(2024, 4, 15), day(2024, 4, 25));
    visit(12, 1, day(2024, 5, 15));
    // Yearly (365 days): one year and 10 days.
    contract(2, "M2", "E", "E", "E");
    visit(21, 2, day(2022, 6, 5), day(2022, 6, 15));
    visit(22, 2, day(2023, 6, 5));
    // 90 days: 100 days after.
    contract(3, "M3", "E", "E", "E");
    visit(31, 3, day(2023, 12, 13), day(2023, 12, 23));
    visit(32, 3, day(2024, 3, 12));
    // Period 30, delay 40: one period less, 10.
    contract(4, "M4", "E", "E", "E");
    visit(41, 4, day(2024, 4, 10), day(2024, 5, 20));
    visit(42, 4, day(2024, 5, 10));
    // Delay only: 5 days late moves 5 days; done early moves nothing.
    contract(5, "M5", "E", "E", "H");
    visit(51, 5, day(2024, 5, 1), day(2024, 5, 6));
    visit(52, 5, day(2024, 6, 10));
    contract(6, "M6", "E", "E", "H");
    visit(61, 6, day(2024, 5, 1), day(2024, 4, 28));
    visit(62, 6, day(2024, 6, 10));
    // Planned inside the window, due outside it (20 days late): dropped.
    contract(7, "M7", "E", "E", "H");
    visit(71, 7, day(2024, 5, 1), day(2024, 5, 21));
    visit(72, 7, day(2024, 6, 25));
    // No postponement: the planned date, inside the window only.
    contract(8, "M8", "H", "H", "H");
    visit(81, 8, day(2024, 6, 5));
    visit(82, 8, day(2024, 7, 5));
    // A closed contract and a closed visit are not listed.
    contract(9, "M9", "H", "H", "H", "", "E");
    visit(91, 9, day(2024, 6, 6));
    insert("BTAKIPH", {{"BTAKIPHNO", 83}, {"BTAKIPMNO", 8}, {"BAKTAR", day(2024, 6, 7)}, {"KAPALI", "E"}});

    auto lp = june(db());
    BakimIsListesi& l = *lp;
    l.SorguAc({});
    QStringList got = shown(l);
    got.sort();
    EXPECT_EQ(got, QStringList({"12 25.06.2024 0", "22 15.06.2024 0", "32 20.06.2024 0", "42 20.06.2024 0",
                                "52 15.06.2024 0", "62 10.06.2024 0", "81 05.06.2024 0"}));
    for (int r = 0; r < l.liste.RecordCount(); ++r) EXPECT_EQ(l.liste.rowValue(r, l.liste.FieldByName("SEC")).toString(), " ");
}

TEST_F(UnvisitedMaintenance, TheDefaultWindowAndTheStartRules)
{
    // 1 January to the end of March's last day.
    contract(1, "M1", "H", "H", "H");
    visit(11, 1, day(2024, 1, 1));
    visit(12, 1, QDateTime(QDate(2024, 3, 31), QTime(15, 0)));
    visit(13, 1, day(2024, 4, 1));
    visit(14, 1, QDateTime(QDate(2023, 12, 31), QTime(23, 0)));
    // Postponed from the start month: from the session's month of its year only.
    contract(2, "M2", "E", "H", "H");
    visit(21, 2, day(2024, 2, 10));
    visit(22, 2, day(2024, 3, 2));
    // Postponed from any start: everything planned up to the window's end.
    contract(3, "M3", "E", "E", "H");
    visit(31, 3, day(2023, 11, 10));

    BakimIsListesi l(db());
    l.parametreleriOku();
    l.varsayilanPencere(QDate(2024, 3, 15));
    EXPECT_EQ(l.Bas, day(2024, 1, 1));
    EXPECT_EQ(l.Bit, QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59, 999)));
    l.SorguAc({});
    QStringList got = shown(l);
    got.sort();
    // Visit 31 is due in November: outside the window although its planning qualifies.
    EXPECT_EQ(got, QStringList({"11 01.01.2024 0", "12 31.03.2024 0", "22 02.03.2024 0"}));
}

TEST_F(UnvisitedMaintenance, SlipsGoToTheVisitsInListOrderOneEach)
{
    // Two visits of M1/S1 and one open slip: the first visit gets it. Slip 400 is done ("K")
    // and gives the latest visit date only.
    contract(1, "M1", "H", "H", "H");
    visit(11, 1, day(2024, 6, 3));
    visit(12, 1, day(2024, 6, 17));
    slip(500, "M1", "S1", "A");
    slip(400, "M1", "S1", "K", day(2024, 1, 20));
    slip(401, "M1", "S1", "K", day(2023, 5, 2));
    // Two slips for one visit: the lowest number; a blank system matches a missing one.
    contract(2, "M2", "H", "H", "H");
    visit(21, 2, day(2024, 6, 4), {}, nullptr);
    slip(700, "M2", "", "C");
    slip(650, "M2", QVariant(), "B");
    // Another system of the same customer and another state do not count.
    contract(3, "M3", "H", "H", "H");
    visit(31, 3, day(2024, 6, 5), {}, "S2");
    slip(800, "M3", "S1", "A");
    slip(801, "M3", "S2", "X");

    auto lp = june(db());
    BakimIsListesi& l = *lp;
    l.SorguAc({});
    EXPECT_EQ(shown(l), QStringList({"11 03.06.2024 500*", "12 17.06.2024 0", "21 04.06.2024 650*", "31 05.06.2024 0"}));
    EXPECT_EQ(l.liste.rowValue(0, l.liste.FieldByName("GTARIH")).toDateTime(), day(2024, 1, 20));
    EXPECT_EQ(l.liste.rowValue(1, l.liste.FieldByName("GTARIH")).toDateTime(), day(2024, 1, 20));
    EXPECT_TRUE(l.liste.rowValue(2, l.liste.FieldByName("GTARIH")).isNull());
}

TEST_F(UnvisitedMaintenance, CriteriaAndTheAuthorityCodesNarrowTheList)
{
    contract(1, "M1", "H", "H", "H", "Y1", "H", "G1");
    visit(11, 1, day(2024, 6, 5));
    contract(2, "M2", "H", "H", "H");
    visit(21, 2, day(2024, 6, 6));
    contract(3, "M3", "H", "H", "H", "Y9"); // a code the user does not hold
    visit(31, 3, day(2024, 6, 7));
    db().exec("UPDATE KART SET BOLGEKOD='B1', SEMT='KADIKÖY', SEHIR='İSTANBUL' WHERE KODU='M1'");
    insert("TEKNIKT", {{"KODU", "M1"}, {"SISNO", "S1"}, {"ALANKOD", "A1"}, {"UKODU", "U1"}, {"ADRES1", "Moda Cad. 1"}});
    insert("TEKNIKT", {{"KODU", "M2"}, {"SISNO", "S1"}, {"ALANKOD", "A2"}, {"UKODU", "U2"}});

    const struct {
        const char* what;
        BakimKriterleri k;
        QStringList rows;
    } cases[] = {
        {"none", {}, {"11 05.06.2024 0", "21 06.06.2024 0"}},
        {"customer region", {.CariBolge = "B1"}, {"11 05.06.2024 0"}},
        {"device region", {.CihazBolge = "A2"}, {"21 06.06.2024 0"}},
        {"product", {.UrunKodu = "U1"}, {"11 05.06.2024 0"}},
        {"district, any case", {.Semt = "kadıköy"}, {"11 05.06.2024 0"}},
        {"city", {.Sehir = "ANKARA"}, {"21 06.06.2024 0"}},
        {"contract group", {.GrupKodu = "G1"}, {"11 05.06.2024 0"}},
        {"nothing matches", {.CariBolge = "B1", .Sehir = "ANKARA"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto lp = june(db());
    BakimIsListesi& l = *lp;
        l.SorguAc(c.k);
        EXPECT_EQ(shown(l), c.rows) << "ordered by the customer's district";
    }
    auto lp = june(db());
    BakimIsListesi& l = *lp;
    l.SorguAc({.CariBolge = "B1"});
    EXPECT_EQ(l.liste.FieldByName("TADRES").asString(), "Moda Cad. 1");
    EXPECT_EQ(l.liste.FieldByName("FIRMA").asString(), "Firma M1");
}

TEST_F(UnvisitedMaintenance, SelectingOneOrAllFollowsTheParameter)
{
    contract(1, "M1", "H", "H", "H");
    visit(11, 1, day(2024, 6, 3));
    visit(12, 1, day(2024, 6, 17), {}, "S2");
    slip(500, "M1", "S1", "A");
    const auto marks = [](const BakimIsListesi& l) {
        QString s;
        for (int r = 0; r < l.liste.RecordCount(); ++r) s += l.liste.rowValue(r, l.liste.FieldByName("SEC")).toString();
        return s;
    };
    const struct {
        const char* isac;
        bool oneBySlip;       // the visit with a slip can be selected by itself
        const char* allMarks; // after "T.Seç"
    } cases[] = {{"H", true, "**"}, {"E", false, " *"}, {"", false, "**"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.isac);
        param("BAKIMISAC", c.isac);
        auto lp = june(db());
    BakimIsListesi& l = *lp;
        l.SorguAc({});
        dialogs.clear();
        EXPECT_EQ(l.cksecim(0), c.oneBySlip);
        EXPECT_EQ(dialogs.texts(), c.oneBySlip ? QStringList() : QStringList{"Açık servis fişi var"});
        EXPECT_EQ(marks(l), c.oneBySlip ? "* " : "  ");
        EXPECT_TRUE(l.cksecim(1));
        EXPECT_EQ(l.liste.RecNo(), 2) << "the cursor stays on the row";
        EXPECT_TRUE(l.cksecim(1));
        EXPECT_EQ(marks(l).at(1), u' ') << "a second flip clears it";
        if (c.oneBySlip) l.cksecim(0);
        l.tumunuSec();
        EXPECT_EQ(marks(l), c.allMarks);
        dialogs.clear();
        // Selected by "T.Seç" while the parameter is not "H": it stays selected.
        if (QString(c.allMarks).startsWith('*') && !c.oneBySlip) {
            EXPECT_FALSE(l.cksecim(0));
            EXPECT_EQ(dialogs.texts(), QStringList{"Açık servis fişi var"});
            EXPECT_EQ(marks(l), c.allMarks);
        }
    }
}

TEST_F(UnvisitedMaintenance, OpeningSlipsWritesEveryColumnInOneTransaction)
{
    contract(1, "M1", "H", "H", "H", "Y2");
    visit(11, 1, day(2024, 6, 5), {}, "S1", "Kazan bakımı");
    contract(2, "M2", "E", "E", "H");
    visit(21, 2, day(2024, 5, 1), day(2024, 5, 6), "S3");
    visit(22, 2, day(2024, 6, 10), {}, "S3", "Brülör");
    contract(3, "M3", "H", "H", "H");
    visit(31, 3, day(2024, 6, 20));
    slip(900, "M9", "S1", "K");

    auto lp = june(db());
    BakimIsListesi& l = *lp;
    l.SorguAc({});
    ASSERT_EQ(shown(l), QStringList({"11 05.06.2024 0", "22 15.06.2024 0", "31 20.06.2024 0"}));
    l.cksecim(rowOf(l, 22));
    l.cksecim(rowOf(l, 11));
    const QList<double> afis = l.arzfisac(true);
    ASSERT_EQ(afis, QList<double>({901, 902})) << "in list order, numbered after the greatest slip";
    EXPECT_EQ(rows("SELECT AFIS, KODU, SISNO, EKIPNO, ISLAH, BARIZ, BAKIMFISI, YETKIKODU, TOPTUTAR, FISKONTO, "
                   "SISKONTO, KDVTOP, GENTOP, GENTOPC, FKDV FROM ARZ WHERE AFIS>900 ORDER BY AFIS"),
              QStringList({"901|M1|S1|3|A|Periyodik bakım Kazan bakımı|E|Y2|0|0|0|0|0|0|18",
                           "902|M2|S3|3|A|Periyodik bakım Brülör|E|Y1|0|0|0|0|0|0|18"}))
        << "a contract without a code takes the user's first";
    for (const auto& [no, rtarih] : {std::pair{901, day(2024, 6, 5)}, std::pair{902, day(2024, 6, 15)}}) {
        EXPECT_EQ(value("SELECT BTARIH FROM ARZ WHERE AFIS=:A", {{"A", no}}).toDateTime(), day(2024, 3, 15));
        EXPECT_EQ(value("SELECT RTARIH FROM ARZ WHERE AFIS=:A", {{"A", no}}).toDateTime(), rtarih) << "the due date";
    }
    const QDateTime saat = value("SELECT SAAT FROM ARZ WHERE AFIS=901").toDateTime();
    EXPECT_EQ(saat.date(), QDate(1899, 12, 30)) << "a time of day";
    EXPECT_LE(std::abs(saat.time().secsTo(QTime::currentTime())), 5);
    EXPECT_EQ(count("BTAKIPH WHERE KAPALI='E'"), 1) << "the visits are not changed";

    // Without the note column in the grid the fault text is the parameter and a blank;
    // a negative team number is 0; no code stays blank without YETKIKODUOTM.
    param("BAKIMEKIPNO", "-2");
    param("YETKIKODUOTM", "H");
    auto mp = june(db());
    BakimIsListesi& m = *mp;
    m.SorguAc({});
    m.cksecim(rowOf(m, 31));
    ASSERT_EQ(m.arzfisac(false).size(), 1);
    EXPECT_EQ(rows("SELECT EKIPNO, BARIZ, YETKIKODU FROM ARZ WHERE AFIS=903"), QStringList{"0|Periyodik bakım |NULL"});

    // Nothing selected: nothing written.
    auto np = june(db());
    BakimIsListesi& n = *np;
    n.SorguAc({});
    EXPECT_TRUE(n.arzfisac(true).isEmpty());
    EXPECT_EQ(count("ARZ"), 4);
}

TEST_F(UnvisitedMaintenance, AFailedSlipOrABadParameterWritesNone)
{
    contract(1, "M1", "H", "H", "H");
    visit(11, 1, day(2024, 6, 5));
    visit(12, 1, day(2024, 6, 6), {}, "S2");
    const auto bothSelected = [this] {
        auto l = june(db());
        l->SorguAc({});
        l->tumunuSec();
        return l;
    };
    const struct {
        const char* code;
        const char* value;
        const char* message;
    } cases[] = {{"BAKIMEKIPNO", "iki", "\"BAKIMEKIPNO\" parametresinin değeri sayı değil: \"iki\""},
                 {"BAKIMEKIPNO", "2,5", "\"BAKIMEKIPNO\" parametresinin değeri tam sayı değil: \"2,5\""},
                 {"KDV", "%18", "\"KDV\" parametresinin değeri sayı değil: \"%18\""},
                 {"KDV", "8.5", "\"KDV\" parametresinin değeri tam sayı değil: \"8.5\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        param("BAKIMEKIPNO", "3");
        param("KDV", "18");
        param(c.code, c.value);
        dialogs.clear();
        auto l = bothSelected();
        EXPECT_THROW(l->arzfisac(true), SilentAbort);
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_EQ(count("ARZ"), 0);
    }
    param("BAKIMEKIPNO", "3");
    param("KDV", "18");

    // The second insert fails: the first goes with it, and so does its number.
    int inserts = 0;
    setStatementTap(db(), [&inserts](const QString& sql, const QVariantList&) {
        if (sql.startsWith("INSERT INTO ARZ") && ++inserts == 2) throw DbError("disk dolu");
    });
    auto l = bothSelected();
    EXPECT_THROW(l->arzfisac(true), DbError);
    setStatementTap(db(), {});
    EXPECT_EQ(count("ARZ"), 0);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(l->arzfisac(true), QList<double>({1, 2})) << "the numbers came back with the rollback";
}

TEST_F(UnvisitedMaintenance, TwoUsersOnTwoConnectionsKeepTheirOwnRows)
{
    contract(1, "M1", "H", "H", "H");
    visit(11, 1, day(2024, 6, 5));
    contract(2, "M2", "H", "H", "H");
    visit(21, 2, day(2024, 6, 6));
    db().exec("UPDATE KART SET BOLGEKOD='B1' WHERE KODU='M1'");
    const QStringList before = db().tableNames();
    std::unique_ptr<Database> other = firm.connect();

    auto ap = june(db());
    BakimIsListesi& a = *ap;
    auto bp = june(*other);
    BakimIsListesi& b = *bp;
    a.SorguAc({.CariBolge = "B1"});
    b.SorguAc({});
    EXPECT_EQ(shown(a), QStringList({"11 05.06.2024 0"}));
    EXPECT_EQ(shown(b), QStringList({"11 05.06.2024 0", "21 06.06.2024 0"}));
    b.tumunuSec();
    a.cksecim(0);
    // One screen opens its slip and builds its list again; the other's rows stay as they were.
    ASSERT_EQ(a.arzfisac(true).size(), 1);
    a.SorguAc({});
    EXPECT_EQ(shown(a), QStringList({"11 05.06.2024 1*", "21 06.06.2024 0"}));
    EXPECT_EQ(shown(b), QStringList({"11 05.06.2024 0", "21 06.06.2024 0"}));
    EXPECT_EQ(b.liste.rowValue(0, b.liste.FieldByName("SEC")).toString(), "*");
    EXPECT_EQ(b.liste.rowValue(1, b.liste.FieldByName("SEC")).toString(), "*");
    b.SorguAc({});
    EXPECT_EQ(shown(b), QStringList({"11 05.06.2024 1*", "21 06.06.2024 0"})) << "the other user's slip shows once it is read";
    EXPECT_EQ(db().tableNames(), before) << "no work table in the database";
}

// Alt and a letter from a field of the screen: the button with that letter is pressed (its
// click follows a moment later, as a person sees it).
void alt(QWidget* from, Qt::Key letter)
{
    from->setFocus();
    QTest::keyClick(from, letter, Qt::AltModifier);
    QTest::qWait(200);
}

// The screen as the menu opens it, worked by keys and buttons.
TEST_F(UnvisitedMaintenance, TheScreenFromTheMenu)
{
    contract(1, "M1", "H", "H", "H");
    visit(11, 1, day(2024, 2, 5), {}, "S1", "Kazan");
    visit(12, 1, day(2024, 3, 6), {}, "S2");
    slip(500, "M1", "S1", "A");
    param("BAKIMISAC", "E");
    registerFieldteamsForms();
    bool ran = false;
    dialogs.onModal("Tfarz_bakimli", [&] {
        ran = true;
        Tfarz_bakimli* f = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Tfarz_bakimli*>(w)) f = d;
        EXPECT_NE(f, nullptr);
        if (!f) return 0;
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_EQ(f->windowTitle(), "Gidilmemiş Bakımlı Müşteriler");
        EXPECT_EQ(f->edtTarih1->date(), QDate(2024, 1, 1));
        EXPECT_EQ(f->edtTarih2->date(), QDate(2024, 3, 31));
        EXPECT_EQ(f->StatusBar1->text(), "Kayıt Sayısı : 2");
        EXPECT_GE(u4cxKolonNo(f->cxGrid1->gridDef(), "ACIKLAMA_1"), 0);

        // Double click on the visit with a slip: refused.
        f->Liste.liste.setRecNo(1);
        f->cxGrid1DBTableView1DblClick();
        EXPECT_EQ(dialogs.texts(), QStringList{"Açık servis fişi var"});
        // Enter on the second row selects it.
        f->Liste.liste.setRecNo(2);
        f->cxGrid1->view()->setFocus();
        QTest::keyClick(f->cxGrid1->view(), Qt::Key_Return);
        EXPECT_EQ(f->Liste.liste.rowValue(1, f->Liste.liste.FieldByName("SEC")).toString(), "*");

        // "Sorgu" without a date: the list stays.
        dialogs.clear();
        f->edtTarih2->setDate(QDate());
        f->Button1->click();
        EXPECT_EQ(dialogs.texts(), QStringList{"Bakım tarihi başlangıç ve bitiş değerleri belirtilmelidir"});
        EXPECT_EQ(f->Liste.liste.RecordCount(), 2);
        f->edtTarih2->setDate(QDate(2024, 2, 29));
        alt(f->edtSemt, Qt::Key_S);
        EXPECT_EQ(f->StatusBar1->text(), "Kayıt Sayısı : 1");

        // "Rapor": the title is asked; cancelled, nothing prints.
        dialogs.clear();
        dialogs.cancelInput();
        alt(f->cxGrid1->view(), Qt::Key_R);
        EXPECT_EQ(dialogs.shown().last().caption, "Rapor");
        EXPECT_EQ(dialogs.shown().last().text, "Başlık");
        // Given, the list prints under it.
        QTemporaryDir dir;
        const QString pdf = dir.filePath("liste.pdf");
        dialogs.answerInput("Haziran Bakımları");
        {
            auto capture = vx::testing::printIntoPdf(pdf);
            alt(f->cxGrid1->view(), Qt::Key_R);
        }
        const QString printed = vx::testing::pdfText(pdf);
        EXPECT_TRUE(printed.contains("Haziran Bakımları")) << printed.toStdString();
        EXPECT_TRUE(printed.contains("Firma M1"));

        // "T.Seç" skips the visit with a slip ("E"); "Fiş Aç" then opens none and closes.
        f->edtTarih2->setDate(QDate(2024, 3, 31));
        f->Button1->click();
        // A grid filter narrows what is seen and counted; "T.Seç" and "Fiş Aç" still take every row.
        f->cxGrid1->setFilterConditions({{"SISNO", FilterOp::Esit, "S1"}});
        EXPECT_EQ(f->StatusBar1->text(), "Kayıt Sayısı : 1");
        alt(f->cxGrid1->view(), Qt::Key_T);
        f->cxGrid1->setFilterConditions({});
        EXPECT_EQ(f->Liste.liste.rowValue(1, f->Liste.liste.FieldByName("SEC")).toString(), "*");
        EXPECT_EQ(f->Liste.liste.rowValue(0, f->Liste.liste.FieldByName("SEC")).toString(), " ");
        alt(f->cxGrid1->view(), Qt::Key_A);
        EXPECT_FALSE(f->isVisible());
        return 1;
    });
    u4FormAc("Tfarz_bakimli", true);
    EXPECT_TRUE(ran);
    EXPECT_EQ(rows("SELECT AFIS, SISNO FROM ARZ WHERE AFIS<>500"), QStringList{"501|S2"});
    EXPECT_EQ(value("SELECT RTARIH FROM ARZ WHERE AFIS=501").toDateTime(), day(2024, 3, 6));

    // Opened again: Esc closes it and nothing is written.
    dialogs.onModal("Tfarz_bakimli", [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<Tfarz_bakimli*>(w)) {
                f->show();
                EXPECT_EQ(f->StatusBar1->text(), "Kayıt Sayısı : 2");
                f->cxGrid1->view()->setFocus();
                QTest::keyClick(f->cxGrid1->view(), Qt::Key_Escape);
                EXPECT_FALSE(f->isVisible());
            }
        return 0;
    });
    u4FormAc("Tfarz_bakimli", true);
    EXPECT_EQ(count("ARZ"), 2);
    undeclareForm("Tfarz_bakimli");
    undeclareForm("Tfyseranalizsor");
}

} // namespace
