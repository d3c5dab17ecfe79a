// Team rights per user through the window's handlers, on the engine of the run.
#include "core/tests/businessfixture.h"
#include "crm/ekipyetki.h"
#include "core/dataset/dataset.h"
#include "framework/fu4list.h"

#include <QTableWidget>

using namespace vx;

namespace {

// Drives the team rights window against three ordinary teams, one detail team and four users, and
// checks both the grid and the stored lists. A team keeps its watch, take and give rights as lists
// of user numbers, each closed by a semicolon; the window shows them as one E or H per user and
// team. The toggles change only the matrix in memory and saving writes it back, while copying
// changes the stored lists at once. Each test opens the window with ac and selects a user before
// it calls a handler.
class EkipYetki : public vx::testing::BusinessTest {
public:
    EkipYetki()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "YITML", "YITMLKD", "KULLAN", "KULLANH",
                        "YETKIH", "YRAPHAR", "YRAPHARM", "OKOD", "EKIPM"})
    {
        scope.user("99");
        for (const char* k : {"1", "12", "5", "99"}) insert("KULLAN", {{"KNO", k}, {"ADI", QStringLiteral("Kullanıcı %1").arg(k)}});
        // Team 1 has blank lists, which grant everybody. Team 9 is a detail team, so it is stored
        // but must stay out of the matrix.
        ekip(1, "Ekip 1", "", "", "", "H");
        ekip(2, "Ekip 2", "12;", "12;", "", "H");
        ekip(3, "Ekip 3", "1;5;", "1;", "1;5;", "H");
        ekip(9, "Detay", "12;", "", "", "E");
    }
    void ekip(double no, const char* ad, const char* izle, const char* al, const char* ver, const char* detay)
    {
        insert("EKIPM", {{"EKIPNO", no}, {"EKIPADI", ad}, {"EKIPIZLE", izle}, {"EKIPISAL", al}, {"EKIPISVER", ver},
                         {"DETAY", detay}});
    }
    void ac()
    {
        f = new TfEkipYetki;
        f->show();
    }
    void kullanici(const char* kno)
    {
        // The number list and the user grid share their row order. A failed ASSERT leaves only
        // this helper, so the calling test would go on with the old selection.
        const int r = int(f->Kullanicilar.indexOf(QString::fromLatin1(kno)));
        ASSERT_GE(r, 0);
        f->gridKullanici->setCurrentCell(r, 0);
    }
    // The rights grid of the selected user: team IZLE ISAL ISVER.
    QStringList gosterilen()
    {
        QStringList out;
        for (int i = 0; i < f->gridYetki->rowCount(); ++i)
            out << QStringLiteral("%1 %2%3%4")
                       .arg(f->gridYetki->item(i, 0)->text(), f->gridYetki->item(i, 1)->data(Qt::UserRole).toString(),
                            f->gridYetki->item(i, 2)->data(Qt::UserRole).toString(),
                            f->gridYetki->item(i, 3)->data(Qt::UserRole).toString());
        return out;
    }
    QStringList listeler() { return rows("SELECT EKIPNO, EKIPIZLE, EKIPISAL, EKIPISVER FROM EKIPM ORDER BY EKIPNO"); }
    // A derived destructor runs before the base one, so the window goes while the fixture it works
    // on still exists.
    ~EkipYetki() override { delete f; }
    TfEkipYetki* f = nullptr;
};

TEST_F(EkipYetki, TheMatrixFollowsTheMembershipRuleWithoutTheAdministratorAndTheCard)
{
    ac();
    EXPECT_EQ(f->Kullanicilar, (QStringList{"1", "12", "5"}));
    kullanici("1");
    // User 1 is not in "12;", so an entry must match as a whole number: team 2 gives H for watch
    // and take, and E for give from its blank list.
    EXPECT_EQ(gosterilen(), (QStringList{"Ekip 1 EEE", "Ekip 2 HHE", "Ekip 3 EEE"}));
    kullanici("12");
    EXPECT_EQ(gosterilen(), (QStringList{"Ekip 1 EEE", "Ekip 2 EEE", "Ekip 3 HHH"}));
    // Three users times three teams; the administrator and team 9 add nothing.
    EXPECT_EQ(f->Matris.size(), 9);
}

TEST_F(EkipYetki, TogglesRefuseToLeaveATakeOrGiveRightWithoutTheWatchRight)
{
    ac();
    kullanici("1");
    // The cases run in order and build on each other: team 1 goes from EEE to HHH, and watch can
    // be switched off only once take and give are off.
    struct Case {
        int satir;
        void (TfEkipYetki::*komut)();
        const char* mesaj;
        const char* sonra;
    } cases[] = {
        {0, &TfEkipYetki::EkipIzle1Click, "İzleme yetkisini kapatamassınız", "Ekip 1 EEE"},
        {0, &TfEkipYetki::IsAl1Click, "", "Ekip 1 EHE"},
        {0, &TfEkipYetki::IsVer1Click, "", "Ekip 1 EHH"},
        {0, &TfEkipYetki::EkipIzle1Click, "", "Ekip 1 HHH"},
        {0, &TfEkipYetki::IsAl1Click, "İzleme yetkisi olmalıdır", "Ekip 1 HHH"},
        {0, &TfEkipYetki::IsVer1Click, "İzleme yetkisi olmalıdır", "Ekip 1 HHH"},
        {1, &TfEkipYetki::IsVer1Click, "", "Ekip 2 HHH"}, // watch off, give on: may be switched off
        {1, &TfEkipYetki::IsVer1Click, "İzleme yetkisi olmalıdır", "Ekip 2 HHH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sonra);
        dialogs.clear();
        f->gridYetki->setCurrentCell(c.satir, 0);
        (f->*c.komut)();
        EXPECT_EQ(dialogs.texts(), *c.mesaj ? QStringList{c.mesaj} : QStringList{});
        EXPECT_EQ(gosterilen().at(c.satir), c.sonra);
    }
    // Only the matrix changed.
    EXPECT_EQ(listeler().front(), "1|||");
}

TEST_F(EkipYetki, SaveWritesEveryListedUserAndABlankListWhenNobodyIsLeft)
{
    ac();
    kullanici("12");
    f->gridYetki->setCurrentCell(1, 0);
    f->IsAl1Click();
    // Writes to the matrix directly, past the checks of the toggles, to take team 3 from all its
    // users.
    for (TfEkipYetki::Satir& t : f->Matris)
        if (t.EKIPNO == 3) t.ISAL = t.ISVER = t.IZLE = "H";
    f->KaydetClick();
    // Team 2's take list loses 12, its only name, and its blank give list comes back with all
    // three users named. Team 9 is not in the matrix and keeps its row.
    EXPECT_EQ(listeler(), (QStringList{"1|1;12;5;|1;12;5;|1;12;5;", "2|12;||1;12;5;", "3|||", "9|12;||"}));
    // A list left blank grants every user again.
    delete f;
    ac();
    kullanici("5");
    EXPECT_EQ(gosterilen(), (QStringList{"Ekip 1 EEE", "Ekip 2 HEE", "Ekip 3 EEE"}));
}

TEST_F(EkipYetki, CopyGivesTheTargetTheSourcesMembershipsAndLeavesTwelveAlone)
{
    // The second case starts from the lists the first one left, so their order matters.
    struct Case {
        const char* hedef;
        const char* kaynak;
        QStringList sonra;
    } cases[] = {
        // 1 gets 12's: named where 12 is, removed where 12 is not; a list naming only 1 goes blank.
        {"1", "12", {"1|||", "2|12;1;|12;1;|", "3|5;||5;", "9|12;1;||"}},
        // Back to 5's: 12's entries stay as they were.
        {"1", "5", {"1|||", "2|12;|12;|", "3|5;1;||5;1;", "9|12;||"}},
    };
    ac();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kaynak);
        kullanici(c.hedef);
        dialogs.answer(mrYes);
        const QString kaynak = QString::fromLatin1(c.kaynak);
        // Runs while the picker is open. Neither the administrator nor the target user may be
        // offered as a source.
        dialogs.onModal("Tfu4list", [kaynak] {
            DataSet& q = fu4list->qry();
            EXPECT_FALSE(q.Locate("KNO", "99"));
            EXPECT_FALSE(q.Locate("KNO", "1"));
            EXPECT_TRUE(q.Locate("KNO", kaynak));
            fu4list->ToolButton3Click();
            return int(mrOk);
        });
        f->YetkiKopyalaClick();
        // No save click is needed, and the detail team is changed too. A new name goes to the end
        // of the list: "12;" becomes "12;1;".
        EXPECT_EQ(listeler(), c.sonra);
        EXPECT_EQ(dialogs.lastText(), "Yetki kopyalama işlemi tamamlanmıştır");
        EXPECT_EQ(f->seciliKullanici(), c.hedef);
    }
    // "No" to the question copies nothing.
    dialogs.answer(mrNo);
    f->YetkiKopyalaClick();
    EXPECT_EQ(listeler(), cases[1].sonra);
}

} // namespace
