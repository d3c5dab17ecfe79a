// The project activity list through its handlers, on the engine of the run: the projects of
// the condition with their account, the activities under the cursor, the report's title.
#include "crm/tests/projefirmasi.h"

#include "core/raporyazdir.h"
#include "core/u4genel.h"
#include "crm/projeaktliste.h"
#include "crm/tekproje.h"
#include "framework/datagrid.h"
#include "reporting/tests/pdftext.h"
#include "testing/eventually.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;
using namespace vxtest_proje;

namespace {

// Activities 40 and 41 belong to project 1, 42 to project 2, and 43 carries the number 0, which no
// project has. Project 3 stays without activities. 41 names no person and is dated later than 40,
// so a list with the newest first runs against the order of the numbers.
class AktiviteListesi : public ProjeFirmasi {
public:
    AktiviteListesi()
    {
        proje(1, "Birinci");
        proje(2, "İkinci");
        proje(3, "Üçüncü");
        const struct {
            double no, prj;
            const char* gorusen;
            QDateTime tarih;
        } akt[] = {{40, 1, "P1", day(2024, 3, 1)}, {41, 1, "", day(2024, 3, 5)}, {42, 2, "P1", day(2024, 3, 2)},
                   {43, 0, "P1", day(2024, 3, 2)}};
        for (const auto& a : akt)
            insert("GORUSMELER",
                   {{"GORUSNO", a.no}, {"PRJNO", a.prj}, {"KODU", "C1"}, {"GORUSEN", a.gorusen}, {"TARIH", a.tarih}});
    }
    ~AktiviteListesi() override { vx::testing::deleteWindows<TfProjeAktListe>(); }
    // Opens the list with the query screen answered in advance: kosul is the condition, and kabul
    // false stands for a cancelled screen, which yields a null pointer. The replacement ends on
    // return, so a later click on "Sorgula" needs one of its own.
    TfProjeAktListe* ac(const QString& kosul, bool kabul = true)
    {
        auto ekran = queryScreenSeam().scoped([&](const QString&, const QString&, QString& where, QString&) {
            where = kosul;
            return kabul;
        });
        return ProjeAktListeAc();
    }
    static QStringList numaralar(DataSet& d, const char* alan)
    {
        QStringList out;
        // QString::number keeps six significant digits by default: 41 comes out as "41", but a
        // number of seven digits would take the exponent form.
        for (int r = 0; r < d.RecordCount(); ++r) out << QString::number(d.rowValue(r, d.FieldByName(alan)).toDouble());
        return out;
    }
};

TEST_F(AktiviteListesi, ProjectsAndTheActivitiesOfTheOneUnderTheCursor)
{
    EXPECT_EQ(ac(QString(), false), nullptr);
    TfProjeAktListe* f = ac(QStringLiteral("PRJNO<3"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Proje Aktivite Listesi");
    EXPECT_EQ(f->lblKayitSay->text(), "Kayıt Sayısı : 2");
    EXPECT_EQ(f->projeler.FieldByName("FIRMA_ISMI").asString(), "Deneme Ltd");
    EXPECT_EQ(f->projeler.FieldByName("XFIRMA").asString(), "Deneme Ltd");
    const struct {
        double prj;
        QStringList aktiviteler;
    } cases[] = {{1, {"41", "40"}}, {2, {"42"}}};
    // Locate moves the cursor of the projects alone; the activities have to follow it without a
    // further call, newest first: 41 of March 5 before 40 of March 1.
    for (const auto& c : cases) {
        ASSERT_TRUE(f->projeler.Locate("PRJNO", c.prj));
        EXPECT_EQ(numaralar(f->aktiviteler, "GORUSNO"), c.aktiviteler) << c.prj;
    }
    ASSERT_TRUE(f->projeler.Locate("PRJNO", 2));
    // Activity 42 stores the person code P1; the name is that of the PERS row the base fixture
    // inserts.
    EXPECT_EQ(f->aktiviteler.FieldByName("ADSOYAD").asString(), "Ayşe Yılmaz");

    // "Sorgula" cancelled keeps the list; accepted it replaces the condition.
    {
        // Fills in a condition and still returns false. The form has to go by the return value, or
        // the list would shrink to project 3.
        auto ekran = queryScreenSeam().scoped([](const QString&, const QString& c, QString& where, QString&) {
            EXPECT_TRUE(c.startsWith("Proje"));
            where = QStringLiteral("PRJNO=3");
            return false;
        });
        f->btnSorgula->click();
    }
    EXPECT_EQ(f->projeler.RecordCount(), 2);
    {
        auto ekran = queryScreenSeam().scoped([](const QString&, const QString&, QString& where, QString&) {
            where = QStringLiteral("PRJNO=3");
            return true;
        });
        f->btnSorgula->click();
    }
    EXPECT_EQ(f->lblKayitSay->text(), "Kayıt Sayısı : 1");
    EXPECT_EQ(f->aktiviteler.RecordCount(), 0); // a project without activities
}

// The typed title reaches the report as a value, a quote in it as it was typed.
TEST_F(AktiviteListesi, TheReportTakesTheTypedTitleAsAValue)
{
    TfProjeAktListe* f = ac(QString());
    ASSERT_TRUE(f);
    RaporYazdirIstegi alinan;
    // Catches the request instead of printing it, so this test looks at the hand-over alone.
    auto rapor = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) { alinan = r; });
    // The answer is set before the click because the title is asked for while the click is being
    // handled.
    dialogs.answerInput(QStringLiteral("Ali'nin projeleri"));
    f->btnRapor->click();
    EXPECT_EQ(dialogs.shown().first().caption, "Rapor");
    EXPECT_EQ(alinan.DizaynKodu, "projeaktivitelistesi");
    ASSERT_EQ(alinan.Parametreler.size(), 1);
    EXPECT_EQ(alinan.Parametreler[0].Deger.toString(), "Ali'nin projeleri");
    ASSERT_EQ(alinan.Veriler.size(), 2);
}

// The delivered design prints each project with its own activities under it, newest first,
// and the typed title in the page header; an activity without a project is never printed.
TEST_F(AktiviteListesi, TheReportPrintsEachProjectWithItsActivities)
{
    // The base fixture copies other layouts but not this design, so it has to be in the table
    // before the report is printed.
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='projeaktivitelistesi'");
    TfProjeAktListe* f = ac(QString());
    ASSERT_TRUE(f);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("liste.pdf");
    dialogs.answerInput(QStringLiteral("Ali'nin projeleri"));
    {
        const auto into = vx::testing::printIntoPdf(pdf);
        f->btnRapor->click();
    }
    const QStringList lines = vx::testing::pdfLines(pdf);
    const QString all = lines.join(u'\n');
    // Index of the first line holding the text, or -1 when there is none; 0 or more therefore
    // means printed.
    const auto satir = [&](const QString& text) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(text)) return i;
        return -1;
    };
    for (const char* s : {"Ali'nin projeleri", "Sayfa No : 1"})
        EXPECT_GE(satir(QString::fromUtf8(s)), 0) << s << "\n" << all.toStdString();
    const int birinci = satir("1 Birinci Deneme Ltd"), ikinci = satir(QString::fromUtf8("2 İkinci Deneme Ltd")),
              ucuncu = satir(QString::fromUtf8("3 Üçüncü Deneme Ltd"));
    // These three stop the test on failure, as the positions serve as bounds for the activities
    // below. The rising order also proves that the second and third heading were found.
    ASSERT_GE(birinci, 0) << all.toStdString();
    ASSERT_GT(ikinci, birinci) << all.toStdString();
    ASSERT_GT(ucuncu, ikinci) << all.toStdString();
    const struct {
        const char* text;
        int after, before;
    } cases[] = {{"41 05.03.2024", birinci, ikinci},
                 {"40 01.03.2024 Ayşe Yılmaz", birinci, ikinci},
                 {"42 02.03.2024 Ayşe Yılmaz", ikinci, ucuncu}};
    // An activity has to stand between its own project's heading and the next one. A text that is
    // not found gives -1 and fails the first check, as the headings lie at 0 or above.
    for (const auto& c : cases) {
        const int at = satir(QString::fromUtf8(c.text));
        EXPECT_GT(at, c.after) << c.text << "\n" << all.toStdString();
        EXPECT_LT(at, c.before) << c.text << "\n" << all.toStdString();
    }
    EXPECT_LT(satir("41 05.03.2024"), satir("40 01.03.2024"));
    EXPECT_LT(satir("43 02.03.2024"), 0) << all.toStdString();
}

TEST_F(AktiviteListesi, ADoubleClickOpensTheProjectAlone)
{
    TfProjeAktListe* f = ac(QString());
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->projeler.Locate("PRJNO", 2));
    f->projeAc();
    Tftekproje* k = nullptr;
    // The project card is a window of its own, so it is picked out of the top-level widgets by its
    // type.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<Tftekproje*>(w)) k = x;
    ASSERT_TRUE(k);
    EXPECT_EQ(k->tekproje.FieldByName("PRJKOD").asString(), "İkinci");
    // Passes as soon as one of the three conditions says the sheet is hidden: not visible, not
    // among the pages, or its tab switched off. The index is tested before isTabVisible is asked
    // with it.
    EXPECT_FALSE(k->TabSheet2->isVisibleTo(k) && k->PageControl1->indexOf(k->TabSheet2) >= 0 &&
                 k->PageControl1->isTabVisible(k->PageControl1->indexOf(k->TabSheet2)));
}

// Enter asks for no new query and leaves the list as it is; Esc closes the window.
TEST_F(AktiviteListesi, EnterKeepsTheListAndEscCloses)
{
    QPointer<TfProjeAktListe> f = ac(QStringLiteral("PRJNO<3"));
    ASSERT_TRUE(f);
    int asked = 0;
    auto ekran = queryScreenSeam().scoped([&](const QString&, const QString&, QString&, QString&) {
        ++asked;
        return false;
    });
    QTest::keyClick(f.data(), Qt::Key_Return);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(f->lblKayitSay->text(), "Kayıt Sayısı : 2");
    QTest::keyClick(f.data(), Qt::Key_Escape);
    // The deletion may come some time after the key, so the check waits for the QPointer to turn
    // null.
    VX_EXPECT_EVENTUALLY(f.isNull());
}

} // namespace
