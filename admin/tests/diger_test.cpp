/*
 * Checks the smaller administration tools on seeded tables: the list of codes that can be renamed,
 * the two-level browser of special code groups, the tools list, and the maintenance routines that
 * add life-limited parts, close contracts and update system states. Forms are driven by calling
 * their handlers directly. Seams and scoped form openers replace whatever a handler would open or
 * recompute, and record the arguments instead. The routines are judged by the rows they leave, the
 * dialogs they raise and whether a transaction is still open.
 */
#include "admin/diger.h"
#include "core/sistembakim.h"
#include "admin/kodaktarm.h"
#include "admin/registerforms.h"
#include "admin/yokodm.h"

#include "core/db/query.h"
#include "core/tests/businessfixture.h"
#include "framework/formregistry.h"
#include "framework/u4menu.h"

#include <QTableWidget>
#include <QToolButton>

#include <ostream>

// The test library finds this by argument-dependent lookup, so it must sit in QString's own
// namespace, the global one, and not in the unnamed namespace below. Without it, failed
// comparisons would not print as readable text.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;
using vx::testing::day;

namespace {

class CodeListTest : public vx::testing::BusinessTest {
protected:
    // The base class gets the names of the tables to create, so YOKOD already exists when the rows
    // are inserted. The row with SIRA 00 carries the group's caption, the others are its lists.
    CodeListTest() : BusinessTest({"YOKOD"})
    {
        // Two groups; their lists in an order the captions must put right.
        yokod("STK", "00", "STKGRP", "Stok Kodları");
        yokod("STK", "02", "STOZEL2", "Renk");
        yokod("STK", "01", "STOZEL1", "Beden");
        yokod("CAR", "00", "CARGRP", "Cari Kodları");
        yokod("CAR", "01", "CAROZEL", "Bölge");
    }
    void yokod(const char* grup, const char* sira, const char* falan, const char* aciklama)
    {
        insert("YOKOD", {{"GRUP", grup}, {"SIRA", sira}, {"FALAN", falan}, {"ACIKLAMA", aciklama}});
    }
    void TearDown() override { resetSeams(); }
};

QStringList captions(const QList<KodTuru>& list)
{
    QStringList out;
    for (const KodTuru& k : list) out << k.baslik;
    return out;
}

TEST_F(CodeListTest, TheKindsForEachUser)
{
    const QStringList fixed = {"Cari Kod",  "Semt Kod",  "Sehir Kod",   "Masraf Merkezi Kod", "Kasa Kod",
                               "Stok Kod",  "Depo Kod",  "Stok Raf Kod", "Personel Kod",      "Banka Kod",
                               "Reçete Kod", "Root Bölge Kodları"};
    // The empty caption is the separator between the fixed codes and the special code lists. Lists
    // are ordered by group and then by SIRA, not by insertion: Beden (01) precedes Renk (02)
    // although it was added later.
    const QStringList lists = {"", "Cari Kodları -> Bölge", "Stok Kodları -> Beden", "Stok Kodları -> Renk"};
    struct Case {
        const char* user;
        // User 99 alone gets the extra entry for user codes. It stands before the separator and so
        // shifts everything after it by one.
        QStringList expected;
    } cases[] = {{"99", fixed + QStringList{"Kullanıcı Kodu"} + lists}, {"7", fixed + lists}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        const QList<KodTuru> list = kodDegistirmeListesi(db(), QString::fromLatin1(c.user));
        EXPECT_EQ(captions(list), c.expected);
        const KodTuru& renk = list.last();
        EXPECT_EQ(renk.dosya, "OKOD");
        EXPECT_EQ(renk.alan, "OKOD");
        // All special codes share the table OKOD, so the filter on FALAN is what confines a rename
        // to one list.
        EXPECT_EQ(renk.kosul, "FALAN='STOZEL2'");
        // Three lists follow the separator, which puts it fourth from the end for both users. Its
        // empty table name marks it as something that cannot be chosen.
        EXPECT_TRUE(list.at(list.size() - 4).dosya.isEmpty());
    }
}

// A row hands its kind to the code-change dialog; the header and the separator do nothing.
TEST_F(CodeListTest, ChoosingARow)
{
    QList<QVariantMap> asked;
    const ScopedFormOpener undo("Tfkodaktar", [&](const FormOptions& o) -> QWidget* {
        asked << o.ek;
        return nullptr;
    });
    scope.user(QStringLiteral("99"));
    Tfkodaktarm form;
    form.FormShow();
    // 12 fixed codes, the user code, the separator and 3 lists make 17 rows. The grid's header is
    // not among them, so Sec() counts from 0 and gets -1 for the header.
    ASSERT_EQ(form.StringGrid1->rowCount(), 17);
    EXPECT_TRUE(form.StringGrid1->isColumnHidden(1));
    form.Sec(13); // the separator
    form.Sec(-1);
    EXPECT_TRUE(asked.isEmpty());
    // Row 1 is the district code, whose dialog also needs the city: SehirKodlu is set here and
    // must be off for the list in row 16.
    form.Sec(1); // "Semt Kod"
    form.Sec(16);
    // Row 12 is the user code, present only because the session user was switched to 99 before the
    // form was built.
    form.Sec(12);
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked.at(0).value("KodDosya").toString(), "SEMT");
    EXPECT_TRUE(asked.at(0).value("SehirKodlu").toBool());
    EXPECT_FALSE(asked.at(0).value("YetkiliServis").toBool());
    EXPECT_EQ(asked.at(1).value("FormBaslik").toString(), "Stok Kodları -> Renk");
    EXPECT_EQ(asked.at(1).value("KodFiltre").toString(), "FALAN='STOZEL2'");
    EXPECT_FALSE(asked.at(1).value("SehirKodlu").toBool());
    EXPECT_EQ(asked.at(2).value("KodDosya").toString(), "KULLAN");
    EXPECT_EQ(asked.at(2).value("KodSaha").toString(), "KNO");
}

// Into a group, a list opened (the browser stays), back to the groups on that group.
TEST_F(CodeListTest, TheGroupBrowsersTwoLevels)
{
    QStringList opened;
    // The seam receives the FALAN of the chosen list, which shows that the browser passes the key
    // and not the visible caption.
    auto undo = ozelkodAcSeam().scoped([&](const QString& falan) { opened << falan; });
    Tfyokodm form;
    form.FormShow();
    const auto shown = [&form] {
        QStringList out;
        for (int r = 0; r < form.DBGrid1->rowCount(); ++r) out << form.DBGrid1->item(r, 0)->text();
        return out;
    };
    EXPECT_EQ(shown(), (QStringList{"Cari Kodları", "Stok Kodları"}));
    EXPECT_EQ(form.windowTitle(), "Özel Kod Grupları");
    EXPECT_EQ(form.btnCikis->text(), "Çıkış ");
    // Row 1 is the stock group. Starting from the second row makes the return meaningful, since a
    // browser that simply went back to the top would end on row 0.
    form.DBGrid1->setCurrentCell(1, 0);
    form.btnAcClick();
    EXPECT_EQ(shown(), (QStringList{"Beden", "Renk"}));
    EXPECT_EQ(form.windowTitle(), "Özel Kodlar [ Stok Kodları ]");
    EXPECT_EQ(form.DBGrid1->horizontalHeaderItem(0)->text(), "Özel Kodlar [ Stok Kodları ]");
    EXPECT_EQ(form.btnCikis->text(), "Geri");
    // Two lists are opened one after the other, Renk and then Beden, and the browser must still be
    // on the list level afterwards.
    form.DBGrid1->setCurrentCell(1, 0);
    form.btnAcClick();
    form.DBGrid1->setCurrentCell(0, 0);
    form.btnAcClick();
    EXPECT_EQ(opened, (QStringList{"STOZEL2", "STOZEL1"}));
    EXPECT_FALSE(form.GrupSeviyesi());
    // On the list level this button leads back one step instead of closing, as its changed caption
    // says.
    form.btnCikisClick();
    EXPECT_TRUE(form.GrupSeviyesi());
    EXPECT_EQ(shown(), (QStringList{"Cari Kodları", "Stok Kodları"}));
    EXPECT_EQ(form.DBGrid1->currentRow(), 1);
    EXPECT_EQ(form.windowTitle(), "Özel Kod Grupları");
    EXPECT_EQ(form.btnCikis->text(), "Çıkış ");
}

TEST(AdminForms, TheMenuOpensTheirClasses)
{
    registerAdminForms();
    // A class missing from the registration would fail only when its menu entry is used, so each
    // is looked up by name here.
    for (const char* cls : {"Tfyokodm", "Tfkodaktarm", "Tfdiger"})
        EXPECT_NE(declaredForm(QString::fromLatin1(cls)), nullptr) << cls;
}

class ToolsTest : public vx::testing::BusinessTest {
protected:
    // State codes are parameters, not constants: GAR for warranty, BAK for a maintenance contract
    // and UCR for the state a system falls to when either has ended. The rows below must use these
    // same codes.
    ToolsTest() : BusinessTest({"TEKNIKT", "OTAKIP", "OTAKIPH", "BTAKIPM", "BTAKIPMGH"})
    {
        param(QStringLiteral("SISGARKOD"), QStringLiteral("GAR"));
        param(QStringLiteral("SISBAKKOD"), QStringLiteral("BAK"));
        param(QStringLiteral("SISUCRKOD"), QStringLiteral("UCR"));
    }
    void TearDown() override { resetSeams(); }
    void system(const char* kodu, const char* sisno, const char* mod, const char* durum = "",
                const QDateTime& gbittar = {})
    {
        insert("TEKNIKT", {{"KODU", kodu}, {"SISNO", sisno}, {"MOD", mod}, {"DURUM", durum}, {"GBITTAR", gbittar}});
    }
    // Writes a contract header and one line linking it to a system; the line number is ten times
    // the contract's. KAPALI is a QVariant so that a test can store NULL, which differs from "H".
    void contract(double no, const char* kodu, const QDateTime& bittar, const QVariant& kapali, const char* sisno)
    {
        insert("BTAKIPM", {{"BTAKIPMNO", no}, {"KODU", kodu}, {"BASTAR", day(2023, 1, 1)}, {"BITTAR", bittar},
                           {"KAPALI", kapali}});
        insert("BTAKIPMGH", {{"BTAKIPMGHNO", no * 10}, {"BTAKIPMNO", no}, {"KODU", kodu}, {"SISNO", sisno}});
    }
};

TEST_F(ToolsTest, LifeLimitedPartsByModel)
{
    system("K1", "S1", "M1");
    system("K1", "S2", "M2");
    system("K2", "S1", "M1");
    // DEMOOMUR becomes the starting counter DEVIRNO, but 0 and NULL both turn into 1. The three
    // parts cover the three cases: 3 stays 3, 0 gives 1 and a missing value gives 1.
    insert("OTAKIPH", {{"REFNO", 1}, {"MODEL", "M1"}, {"OMURKOD", "FILTRE"}, {"ORTOMUR", 100}, {"DEMOOMUR", 3},
                       {"OMURMIKHESAP", "E"}});
    insert("OTAKIPH", {{"REFNO", 2}, {"MODEL", "M1"}, {"OMURKOD", "POMPA"}, {"ORTOMUR", 200}, {"DEMOOMUR", 0}});
    insert("OTAKIPH", {{"REFNO", 3}, {"MODEL", "M1"}, {"OMURKOD", "NOZUL"}, {"ORTOMUR", 50}});
    // K1/S1 already has this part with its own figures, 9 and 7. They must survive, because the
    // tool only adds what is missing.
    insert("OTAKIP", {{"KODU", "K1"}, {"SISNO", "S1"}, {"OMURKOD", "POMPA"}, {"DEVIRNO", 9}, {"ORTOMUR", 7}});
    QStringList recomputed;
    auto undo = arz_omurluHesaplaSeam().scoped(
        [&](const QString& k, const QString& s) { recomputed << k + u'/' + s; });

    // Two systems of model M1 with three parts each make 6 pairs; one exists already, so 5 are
    // added. K1/S2 is of model M2, which has no parts.
    EXPECT_EQ(omurluKodEkle(), 5);
    EXPECT_EQ(rows(QStringLiteral("SELECT KODU, SISNO, OMURKOD, DEVIRNO, ORTOMUR, OMURMIKHESAP FROM OTAKIP "
                                   "ORDER BY KODU, SISNO, OMURKOD")),
              (QStringList{"K1|S1|FILTRE|3|100|E", "K1|S1|NOZUL|1|50|NULL", "K1|S1|POMPA|9|7|NULL",
                           "K2|S1|FILTRE|3|100|E", "K2|S1|NOZUL|1|50|NULL", "K2|S1|POMPA|1|200|NULL"}));
    // One recomputation per system, not per added part. The second run adds nothing and so must
    // not recompute either.
    EXPECT_EQ(recomputed, (QStringList{"K1/S1", "K2/S1"}));
    recomputed.clear();
    EXPECT_EQ(omurluKodEkle(), 0);
    EXPECT_TRUE(recomputed.isEmpty());
}

TEST_F(ToolsTest, TheToolsList)
{
    system("K1", "S1", "M1");
    system("K2", "S9", "M1");
    QStringList refreshed;
    int codeChecks = 0;
    auto u1 = arz_bTekniktGuncelleSeam().scoped([&](const QString& k, const QString& s) { refreshed << k + u'/' + s; });
    const ScopedFormOpener u2("Tfrwrongokodview", [&](const FormOptions&) -> QWidget* {
        ++codeChecks;
        return nullptr;
    });
    Tfdiger form;
    QStringList titles;
    // Row 0 is the heading. The tools start at row 1, and Calistir() takes the same number: 2 is
    // the code check and 3 the last visits.
    for (int r = 1; r < form.StringGrid1->rowCount(); ++r) titles << form.StringGrid1->item(r, 0)->text();
    EXPECT_EQ(titles, (QStringList{"Excel -> Vorta Kayıt Aktarım", "Sistem Kod Kontrol", "Sistem Son Gidilen Tarih Düzenle",
                                   "Sistem Kartlarına Model Bazlı Ömürlü Kod Ekleme"}));

    // Last visits: asked first, then every system.
    dialogs.answer(mrNo);
    form.Calistir(3);
    EXPECT_TRUE(refreshed.isEmpty());
    dialogs.answer(mrYes);
    form.Calistir(3);
    // Sorted first, because the order in which systems are visited is not part of what is being
    // tested.
    refreshed.sort();
    EXPECT_EQ(refreshed, (QStringList{"K1/S1", "K2/S9"}));
    // The texts of both runs are collected together: two questions but only one closing message,
    // so the refused run ended without reporting success.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Devam etmek istiyor musunuz?", "Devam etmek istiyor musunuz?",
                                            "İşlem tamamlandı"}));

    // The code check is for "99" alone; for him it closes the list.
    form.open();
    form.Calistir(2);
    EXPECT_EQ(codeChecks, 0);
    EXPECT_TRUE(form.isVisible());
    scope.user(QStringLiteral("99"));
    form.Calistir(2);
    EXPECT_EQ(codeChecks, 1);
    EXPECT_FALSE(form.isVisible());
}

// Expired contracts close with their systems refreshed; a NULL KAPALI is not closed, and
// a contract ending on the session date stays open.
TEST_F(ToolsTest, ContractsClose)
{
    // The contract cases lie around this date: K1 ended the day before, K3 ends on it.
    const QDateTime today = day(2024, 3, 15);
    system("K1", "S1", "M", "BAK");
    system("K2", "S1", "M", "BAK");
    system("K3", "S1", "M", "BAK");
    system("K4", "S1", "M", "BAK");
    contract(1, "K1", day(2024, 3, 14), "H", "S1");
    contract(2, "K2", day(2024, 3, 14), QVariant(), "S1");
    contract(3, "K3", today, "H", "S1");
    // Already closed, yet its system still says BAK. It must stay that way: only systems whose
    // contract closes in this run are moved to UCR.
    contract(4, "K4", day(2024, 1, 1), "E", "S1");
    BakimSozlesmeKapat();
    EXPECT_EQ(rows(QStringLiteral("SELECT BTAKIPMNO, KAPALI FROM BTAKIPM ORDER BY BTAKIPMNO")),
              (QStringList{"1|E", "2|NULL", "3|H", "4|E"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT KODU, DURUM FROM TEKNIKT ORDER BY KODU")),
              (QStringList{"K1|UCR", "K2|BAK", "K3|BAK", "K4|BAK"}));
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_FALSE(db().inTransaction());
}

// A failing refresh undoes the close as well, and says nothing.
TEST_F(ToolsTest, AFailedCloseChangesNothing)
{
    contract(1, "K1", day(2024, 3, 1), "H", "S1");
    // Without this table the system states cannot be updated, which makes the routine fail after
    // it has been given a contract to close. The H found below shows that both changes stand or
    // fall together.
    db().exec(QStringLiteral("DROP TABLE TEKNIKT"));
    BakimSozlesmeKapat();
    EXPECT_EQ(rows(QStringLiteral("SELECT KAPALI FROM BTAKIPM")), QStringList{"H"});
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(ToolsTest, SystemStates)
{
    system("K1", "S1", "M", "GAR", day(2024, 3, 14)); // warranty over
    // The last day still counts as warranty, just as a contract's last day does in the test above.
    system("K1", "S2", "M", "GAR", day(2024, 3, 15)); // ends today
    system("K1", "S3", "M", "BAK");                   // no contract
    system("K1", "S4", "M", "BAK");                   // open contract
    system("K1", "S5", "M", "BAK");                   // contract with KAPALI NULL: open
    // A closed contract is worth as much as none, even though its end date lies in 2025: KAPALI
    // decides here, not the date.
    system("K1", "S6", "M", "BAK");                   // closed contract only
    // A state outside the configured codes is left alone.
    system("K1", "S7", "M", "OZEL");
    contract(1, "K1", day(2025, 1, 1), "H", "S4");
    contract(2, "K1", day(2025, 1, 1), QVariant(), "S5");
    contract(3, "K1", day(2025, 1, 1), "E", "S6");
    SistemDurumGuncelle();
    EXPECT_EQ(rows(QStringLiteral("SELECT SISNO, DURUM FROM TEKNIKT ORDER BY SISNO")),
              (QStringList{"S1|UCR", "S2|GAR", "S3|UCR", "S4|BAK", "S5|BAK", "S6|UCR", "S7|OZEL"}));
    // Each statement on its own: the first still runs when the second cannot.
    db().exec(QStringLiteral("UPDATE TEKNIKT SET DURUM='GAR' WHERE SISNO='S1'"));
    db().exec(QStringLiteral("DROP TABLE BTAKIPMGH"));
    SistemDurumGuncelle();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT DURUM FROM TEKNIKT WHERE SISNO='S1'")).toString(), "UCR");
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

} // namespace
