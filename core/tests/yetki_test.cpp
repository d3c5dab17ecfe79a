/*
 * Runs the permission functions of core/u4yetki against a temporary firm database and checks their
 * Boolean answers, the dialog texts the scripted host recorded, and the SQL or rows that the
 * filters give. The fixture creates the tables and sets session user 5; each test then inserts the
 * rows it needs and switches users through the session scope. User 99 passes without any rights
 * rows, although a record code must still exist for it. Table-driven tests clear the host before
 * each case, so that a refusal text belongs to the case being checked. A derived fixture adds
 * users, menu entries and sub-right templates for the tests that generate missing rights rows.
 */
#include "core/db/query.h"
#include "core/u4genel.h"
#include "core/u4yetki.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

using namespace vx;
using vx::testing::ScriptedDialogHost;
using vx::testing::SessionScope;
using vx::testing::TempFirm;

namespace {

// The SQL literals in the tests repeat this code as '5', so a change here has to be made there
// too.
const QString kUser = QStringLiteral("5");
// The single quote would end an SQL literal early unless it is doubled: O'B has to be written
// 'O''B'.
const QString kQuotedUser = QStringLiteral("O'B");
// Module and sub-right refusals share this text; the checks of record codes expect texts of their
// own.
const QString kNoRight = QStringLiteral("Bu bölüm için yetkiniz yok");

class YetkiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tables that the tests' own statements name are all in this list.
        firm.createTables({"KULLAN", "YETKI", "YETKIH", "YETKIHM", "YMENUSYS", "KULLANH", "KULLANHK", "OKOD", "KASAM", "KART"});
        scope.user(kUser);
    }
    void exec(const QString& sql, const Params& p = {}) { firm.db().exec(sql, p); }
    int count(const QString& sql) { return firm.db().scalar(sql).toInt(); }
    // Returns the first column as text in row order. NULL and '' both arrive as an empty string,
    // and a comparison with a fixed list needs an ORDER BY in the statement.
    QStringList column(const QString& sql)
    {
        QStringList out;
        Query q(firm.db(), sql);
        q.exec();
        while (q.next()) out << q.value(0).toString();
        return out;
    }
    // Compares the whole list of recorded texts, so an extra dialog fails just as a missing one
    // does. With an empty list there is no last dialog to look at, which is why the caption and
    // buttons are checked only when a text is expected.
    void expectRefusal(const QStringList& texts)
    {
        EXPECT_EQ(host.texts(), texts);
        if (!texts.isEmpty()) {
            EXPECT_EQ(host.lastCaption(), "Uyarı");
            EXPECT_EQ(host.shown().last().buttons, 2);
        }
    }

    // Declaration order matters: scope is initialised from firm.db(), so firm has to come first,
    // and it is then destroyed after scope.
    TempFirm firm;
    SessionScope scope{firm.db()};
    ScriptedDialogHost host;
};

} // namespace

// --- Module rights and sub-rights ----------------------------------------------------

TEST_F(YetkiTest, ModuleNeedsARowThatAllows)
{
    // For user 5 the rows give three outcomes: 'E' allows, 'H' forbids, and M_KASA has a row for
    // user 7 only, which must count as no row.
    exec("INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('5', 'M_STOK', 'E')");
    exec("INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('5', 'M_CARI', 'H')");
    exec("INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('7', 'M_KASA', 'E')");
    // show says whether a refusal may open a dialog, ok is the expected answer, and the expected
    // text follows from both. M_CARI for user 5 must record kNoRight with show true and return the
    // same false in silence with show false.
    struct Case {
        QString user, module;
        bool show, ok;
    } cases[] = {
        {kUser, "M_STOK", true, true},  {kUser, "M_CARI", true, false}, {kUser, "M_KASA", true, false}, // another user's row
        {kUser, "M_CARI", false, false}, {"99", "M_CARI", true, true},   {"99", "M_YOK", true, true},
    };
    // The user is set again for each case because the table mixes 5 and 99. For 99 even M_YOK, a
    // module without any row, is expected to pass.
    for (const Case& c : cases) {
        scope.user(c.user);
        host.clear();
        EXPECT_EQ(u4ModulYetkiKontrol(c.module, c.show), c.ok) << qPrintable(c.user + " " + c.module);
        expectRefusal(c.ok || !c.show ? QStringList{} : QStringList{kNoRight});
    }
}

TEST_F(YetkiTest, ChangedRightCountsAtTheNextCheck)
{
    // The first check must not leave its 'H' answer behind: the row is changed by plain SQL with
    // no reload call in between, and the next check has to see 'E'.
    exec("INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('5', 'M_STOK', 'H')");
    EXPECT_FALSE(u4ModulYetkiKontrol("M_STOK", false));
    exec("UPDATE YETKI SET YETKI = 'E' WHERE KNO = '5'");
    EXPECT_TRUE(u4ModulYetkiKontrol("M_STOK", false));
}

TEST_F(YetkiTest, SubRightIsForbiddenOnlyByH)
{
    // The default is the reverse of the module check: a missing row, an empty string and NULL all
    // allow, and only 'H' refuses.
    exec("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('5', 'M_STOK', 'INS', 'E')");
    exec("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('5', 'M_STOK', 'UPD', '')");
    exec("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('5', 'M_STOK', 'R_EXCEL', NULL)");
    exec("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('5', 'M_STOK', 'DEL', 'H')");
    // The same right code under another module: a check that ignored MODUL would mix this 'H' with
    // the 'E' of M_STOK.
    exec("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('5', 'M_CARI', 'INS', 'H')");
    struct Case {
        QString user, module, right;
        bool show, ok;
    } cases[] = {
        {kUser, "M_STOK", "INS", true, true},      {kUser, "M_STOK", "UPD", true, true},
        {kUser, "M_STOK", "R_EXCEL", true, true},  {kUser, "M_STOK", "R_RAPOR", true, true}, // no row allows
        {kUser, "M_STOK", "DEL", true, false},     {kUser, "M_STOK", "DEL", false, false},
        {kUser, "M_CARI", "INS", true, false},     {"99", "M_STOK", "DEL", true, true},
    };
    for (const Case& c : cases) {
        scope.user(c.user);
        host.clear();
        EXPECT_EQ(u4AltYetkiKontrol(c.module, c.right, c.show), c.ok) << qPrintable(c.user + " " + c.module + " " + c.right);
        expectRefusal(c.ok || !c.show ? QStringList{} : QStringList{kNoRight});
    }
}

// --- Record filters ------------------------------------------------------------------

TEST_F(YetkiTest, FilterTexts)
{
    // The texts are compared character by character, including the two blanks before the last
    // parenthesis, so a reworded filter needs a change here even if it selects the same rows.
    EXPECT_EQ(u4YetkiFiltre(""),
              "( (COALESCE(YETKIKODU,'')='') OR (COALESCE(YETKIKODU,'') IN (SELECT YETKIKODU FROM KULLANH WHERE KNO='5'))  )");
    // The alias goes on the outer column only; the column inside the subquery stays bare and
    // belongs to KULLANH.
    EXPECT_EQ(u4YetkiFiltre("K"),
              "( (COALESCE(K.YETKIKODU,'')='') OR (COALESCE(K.YETKIKODU,'') IN (SELECT YETKIKODU FROM KULLANH WHERE KNO='5'))  )");
    // A blank alias has to count as none, or the column would be preceded by blanks and a dot.
    EXPECT_EQ(u4YetkiFiltre("  "), u4YetkiFiltre(""));
    EXPECT_EQ(u4KasaFiltre(""),
              "( (COALESCE(KASAKOD,'') IN (SELECT KASAKOD FROM KULLANHK WHERE KNO='5')) OR (COALESCE(KASAKOD,'')='') )");
    EXPECT_EQ(u4KasaFiltre("H"),
              "( (COALESCE(H.KASAKOD,'') IN (SELECT KASAKOD FROM KULLANHK WHERE KNO='5')) OR (COALESCE(H.KASAKOD,'')='') )");
    EXPECT_EQ(u4KasaFiltre("  "), u4KasaFiltre(""));
    // User 99 gets an empty text, not a condition that is always true, so a caller has to test for
    // it before joining it with "and".
    scope.user("99");
    EXPECT_EQ(u4YetkiFiltre("K"), "");
    EXPECT_EQ(u4KasaFiltre("K"), "");
}

TEST_F(YetkiTest, FiltersShowEmptyOrHeldCodesOnly)
{
    for (const QString& user : {kUser, kQuotedUser}) {
        // Bound parameters store the quoted user code as it is, which leaves the quoting to the
        // filters under test.
        exec("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES (:U, 'A')", {{"U", user}});
        exec("INSERT INTO KULLANHK (KNO, KASAKOD) VALUES (:U, 'K1')", {{"U", user}});
        exec("INSERT INTO KULLANHK (KNO, KASAKOD) VALUES (:U, 'K2')", {{"U", user}});
    }
    exec("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('7', 'B')");
    exec("INSERT INTO KULLANHK (KNO, KASAKOD) VALUES ('7', 'K3')");
    // yetki is a QVariant so that K1 can carry NULL and K4 an empty string; the authority filter
    // must treat both as open to everyone.
    struct Row {
        const char* kasa;
        QVariant yetki;
    } rows[] = {{"K1", QVariant()}, {"K2", "A"}, {"K3", "B"}, {"K4", ""}, {"", "A"}};
    for (const Row& r : rows) exec("INSERT INTO KASAM (KASAKOD, YETKIKODU) VALUES (:K, :Y)", {{"K", r.kasa}, {"Y", r.yetki}});

    // A row has to pass both filters. For user 5, K1 passes by its NULL code, K2 by code A and the
    // row without a cash box by the empty branch of the cash filter, while K4 fails on the cash
    // box alone. User 7 misses the row without a cash box because its code is A. User 8 holds
    // nothing, and no row is empty in both columns.
    struct Case {
        QString user;
        QStringList visible;
    } cases[] = {
        {kUser, {"", "K1", "K2"}},
        {kQuotedUser, {"", "K1", "K2"}}, // a quote in the user code stays inside its literal
        {"7", {"K3"}},
        {"8", {}},
        {"99", {"", "K1", "K2", "K3", "K4"}},
    };
    for (const Case& c : cases) {
        scope.user(c.user);
        QStringList parts;
        // Empty filters are dropped before joining; for user 99 both are empty and the statement
        // gets no WHERE at all.
        for (const QString& f : {u4YetkiFiltre(""), u4KasaFiltre("")})
            if (!f.isEmpty()) parts << f;
        const QString where = parts.isEmpty() ? QString() : " WHERE " + parts.join(" and ");
        EXPECT_EQ(column("SELECT KASAKOD FROM KASAM" + where + " ORDER BY KASAKOD"), c.visible) << qPrintable(c.user);
    }
    // With an alias in a join.
    scope.user(kUser);
    // KART and KASAM both have a YETKIKODU column, so each filter needs its alias. H.KASAKOD='K1'
    // narrows KASAM to one row, and card 121 drops out because user 5 does not hold code B.
    exec("INSERT INTO KART (KODU, YETKIKODU) VALUES ('120', 'A')");
    exec("INSERT INTO KART (KODU, YETKIKODU) VALUES ('121', 'B')");
    EXPECT_EQ(column("SELECT C.KODU FROM KART C, KASAM H WHERE H.KASAKOD='K1' and " + u4YetkiFiltre("C") + " and "
                     + u4KasaFiltre("H") + " ORDER BY C.KODU"),
              QStringList{"120"});
}

// --- Stamping a record with a code -----------------------------------------------------

TEST_F(YetkiTest, AuthorityCodeMustBeHeldOrExist)
{
    // An ordinary user is checked against the codes held, user 99 against the codes that exist. B
    // exists but is not held by 5, and C exists only under FALAN 'CGRUP', which must not count as
    // an authority code.
    exec("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('5', 'A')");
    exec("INSERT INTO OKOD (FALAN, OKOD) VALUES ('YETKIKODU', 'A')");
    exec("INSERT INTO OKOD (FALAN, OKOD) VALUES ('YETKIKODU', 'B')");
    exec("INSERT INTO OKOD (FALAN, OKOD) VALUES ('CGRUP', 'C')");
    const QString refused = "Bu işlemi yapmaya yetkiniz yoktur";
    const QString missing = "Yetki kodu bulunamadı";
    // text is the refusal to expect and stays empty when the code is accepted or show is false. A
    // blank code is accepted for both users. The code containing OR would match a row if its
    // quotes were not doubled or bound; it has to be refused like any code not held.
    struct Case {
        QString user, code;
        bool show, ok;
        QString text;
    } cases[] = {
        {kUser, "  ", true, true, ""},
        {kUser, "A", true, true, ""},
        {kUser, "B", true, false, refused},
        {kUser, "B", false, false, ""},
        {kUser, "x' OR '1'='1", true, false, refused},
        {"99", "B", true, true, ""},
        {"99", "C", true, false, missing}, // another family's code
        {"99", "Z'", true, false, missing},
        {"99", "", true, true, ""},
    };
    for (const Case& c : cases) {
        scope.user(c.user);
        host.clear();
        EXPECT_EQ(u4YetkiKontrol(c.code, c.show), c.ok) << qPrintable(c.user + " " + c.code);
        expectRefusal(c.text.isEmpty() ? QStringList{} : QStringList{c.text});
    }
}

TEST_F(YetkiTest, CashBoxMustBeHeldOrExist)
{
    exec("INSERT INTO KULLANHK (KNO, KASAKOD) VALUES ('5', 'K1')");
    exec("INSERT INTO KASAM (KASAKOD) VALUES ('K1')");
    exec("INSERT INTO KASAM (KASAKOD) VALUES ('K2')");
    // In these cases user 5 meets the first text even for a box that exists, such as K2, and user
    // 99 meets the second, for K9, which is in no row of KASAM.
    const QString refused = "Bu kasa kodu için yetkiniz yoktur";
    const QString missing = "Kasa kodu bulunamadı";
    struct Case {
        QString user, code;
        bool show, ok;
        QString text;
    } cases[] = {
        {kUser, "", true, true, ""},
        {kUser, "K1", true, true, ""},
        {kUser, "K2", true, false, refused},
        {kUser, "K2", false, false, ""},
        {kUser, "K1' OR 'a'='a", true, false, refused},
        {"99", "K2", true, true, ""},
        {"99", "K9", true, false, missing},
        {"99", "K9", false, false, ""},
    };
    for (const Case& c : cases) {
        scope.user(c.user);
        host.clear();
        EXPECT_EQ(u4KasaYetkiKontrol(c.code, c.show), c.ok) << qPrintable(c.user + " " + c.code);
        expectRefusal(c.text.isEmpty() ? QStringList{} : QStringList{c.text});
    }
}

TEST_F(YetkiTest, LookupEditsOfferTheCodesTheUserMayChoose)
{
    // A local type can be passed only because the two lookup functions are templates; these four
    // members are all they can rely on here.
    struct Edit {
        QString XlTable, XlFilter, XlOrder, XlKey;
    };
    const auto target = [](const Edit& e) { return QStringList{e.XlTable, e.XlFilter, e.XlOrder, e.XlKey}; };
    Edit e;
    u4YetkiLookupAyarla(e);
    EXPECT_EQ(target(e), (QStringList{"KULLANH", "KNO='5'", "YETKIKODU", "YETKIKODU"}));
    u4KasaLookupAyarla(e);
    EXPECT_EQ(target(e), (QStringList{"KULLANHK", "KNO='5'", "KASAKOD", "KASAKOD"}));
    scope.user(kQuotedUser);
    u4YetkiLookupAyarla(e);
    // XlFilter is SQL text and not a bound value, so the quote has to appear doubled.
    EXPECT_EQ(e.XlFilter, "KNO='O''B'");
    // User 99 chooses from the tables of existing codes, OKOD and KASAM, where user 5 is given
    // only the codes held.
    scope.user("99");
    u4YetkiLookupAyarla(e);
    EXPECT_EQ(target(e), (QStringList{"OKOD", "FALAN='YETKIKODU'", "OKOD", "OKOD"}));
    // The Edit is reused, so a call has to overwrite all four members: XlFilter still holds the
    // FALAN condition here and must come back empty.
    u4KasaLookupAyarla(e);
    EXPECT_EQ(target(e), (QStringList{"KASAM", "", "KASAKOD", "KASAKOD"}));
}

// --- Creating the missing rights rows ----------------------------------------------

class YetkiOlusturTest : public YetkiTest {
protected:
    void SetUp() override
    {
        // Has to run first, since it creates the tables filled below.
        YetkiTest::SetUp();
        // Users 99 and 7, the latter with WEBKULL 'E', must get no rows; 5 has none yet, and 8 has
        // some already. WEBKULL is left out for 8, which must count like 'H'.
        exec("INSERT INTO KULLAN (KNO, ADI) VALUES ('99', 'Yönetici')");
        exec("INSERT INTO KULLAN (KNO, ADI, WEBKULL) VALUES ('5', 'Ayşe', 'H')");
        exec("INSERT INTO KULLAN (KNO, ADI, WEBKULL) VALUES ('7', 'Web', 'E')");
        exec("INSERT INTO KULLAN (KNO, ADI) VALUES ('8', 'Mehmet')");
        // Only two of the four menu entries are modules: the separator and the entry without
        // MENU_DEFINE must yield no rights row.
        exec("INSERT INTO YMENUSYS (ID, PARENT_ID, MENU_SIRA, MENU_ADI, MENU_DEFINE) VALUES (1, 0, '01', 'Stok', 'M_STOK')");
        exec("INSERT INTO YMENUSYS (ID, PARENT_ID, MENU_SIRA, MENU_ADI, MENU_DEFINE) VALUES (2, 1, '0101', '-', 'MENU_SEPARATOR')");
        exec("INSERT INTO YMENUSYS (ID, PARENT_ID, MENU_SIRA, MENU_ADI, MENU_DEFINE) VALUES (3, 1, '0102', 'Cari Kartlar', 'M_CARI')");
        exec("INSERT INTO YMENUSYS (ID, PARENT_ID, MENU_SIRA, MENU_ADI, MENU_DEFINE) VALUES (4, 0, '02', 'Grup', NULL)");
        // Templates of the sub-rights: a user who gets rows must end up with one YETKIH row for
        // each of these.
        exec("INSERT INTO YETKIHM (MODUL, YETKIKODU, ACIKLAMA) VALUES ('M_STOK', 'INS', 'Ekleme')");
        exec("INSERT INTO YETKIHM (MODUL, YETKIKODU, ACIKLAMA) VALUES ('M_STOK', 'DEL', 'Silme')");
        // User 8 has one of the two rows in each table, with values that generation would not
        // write ('Eski' for 'Stok', 'H' for INS), so an overwrite would show.
        exec("INSERT INTO YETKI (KNO, MODUL, PRGADI, YETKI) VALUES ('8', 'M_STOK', 'Eski', 'E')");
        exec("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, ACIKLAMA, YETKI) VALUES ('8', 'M_STOK', 'INS', 'Ekleme', 'H')");
    }
    // One string stands for one row, such as 8:M_STOK:Eski:E. Joining with NULL gives NULL in SQL,
    // so a row with a missing part turns into an empty string and fails the comparison.
    QStringList rights() { return column("SELECT KNO || ':' || MODUL || ':' || PRGADI || ':' || YETKI FROM YETKI ORDER BY KNO, MODUL"); }
    QStringList subRights()
    {
        return column("SELECT KNO || ':' || MODUL || ':' || YETKIKODU || ':' || ACIKLAMA || ':' || YETKI FROM YETKIH "
                      "ORDER BY KNO, MODUL, YETKIKODU");
    }
};

TEST_F(YetkiOlusturTest, UpgradeAddsForbiddenModulesAndAllowedSubRightsOnce)
{
    // The letter applies to modules only: with 'H' the new module rows are forbidden, yet the new
    // sub-rights are 'E'. User 8 gains just M_CARI and DEL.
    u4YetkiOlustur("H", "", false);
    const QStringList expectedRights{"5:M_CARI:Cari Kartlar:H", "5:M_STOK:Stok:H", "8:M_CARI:Cari Kartlar:H", "8:M_STOK:Eski:E"};
    const QStringList expectedSub{"5:M_STOK:DEL:Silme:E", "5:M_STOK:INS:Ekleme:E", "8:M_STOK:DEL:Silme:E",
                                  "8:M_STOK:INS:Ekleme:H"};
    EXPECT_EQ(rights(), expectedRights);
    EXPECT_EQ(subRights(), expectedSub);
    // A repeated run has to find the rows of the first and add nothing.
    u4YetkiOlustur("H", "", false);
    EXPECT_EQ(rights(), expectedRights);
    EXPECT_EQ(subRights(), expectedSub);
    scope.user("7"); // the web user got nothing, so every module is refused
    EXPECT_FALSE(u4ModulYetkiKontrol("M_STOK", true));
    EXPECT_EQ(host.texts(), QStringList{kNoRight});
}

TEST_F(YetkiOlusturTest, NewUserGetsEveryModuleAndHisSubRightsAnew)
{
    // Fills the gaps of the existing users first, so that the user added next is the only one
    // without module rows.
    u4YetkiOlustur("H", "", false);
    exec("INSERT INTO KULLAN (KNO, ADI) VALUES ('O''B', 'Yeni')");
    // The named user's sub-rights are made anew, so INS of 8 goes from 'H' to 'E'. Missing module
    // rows are added for whoever lacks them, here O'B, although 8 was named.
    u4YetkiOlustur("E", "8", true);
    EXPECT_EQ(rights(), (QStringList{"5:M_CARI:Cari Kartlar:H", "5:M_STOK:Stok:H", "8:M_CARI:Cari Kartlar:H",
                                     "8:M_STOK:Eski:E", "O'B:M_CARI:Cari Kartlar:E", "O'B:M_STOK:Stok:E"}));
    EXPECT_EQ(subRights(), (QStringList{"5:M_STOK:DEL:Silme:E", "5:M_STOK:INS:Ekleme:E", "8:M_STOK:DEL:Silme:E",
                                        "8:M_STOK:INS:Ekleme:E", "O'B:M_STOK:DEL:Silme:E", "O'B:M_STOK:INS:Ekleme:E"}));
    // A user code with a quote deletes that user's sub-rights only.
    exec("UPDATE YETKIH SET YETKI = 'H'");
    // All six sub-rights are 'H' at this point, and only the two of O'B may return to 'E'.
    u4YetkiOlustur("E", "O'B", true);
    // This count spans all users and the next O'B alone; two in both means that no other user's
    // row was reset.
    EXPECT_EQ(count("SELECT COUNT(*) FROM YETKIH WHERE YETKI = 'E'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM YETKIH WHERE KNO = 'O''B' AND YETKI = 'E'"), 2);
    EXPECT_TRUE(host.shown().isEmpty());
}
