// "Anket Yönetimi" through its handlers, on the engine of the run.
#include "core/cubeseam.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "crm/anketyonet.h"
#include "crm/registerforms.h"
#include "crm/soruformm.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "testing/formcleanup.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;

namespace {

// Drives the survey management screen by calling its handlers as a user's clicks would, then
// checks labels, grid, dialog texts and database rows. The fixture seeds four customers and the
// settings before a test opens the screen, because the screen reads its lists, rights and
// remembered project on opening. Most tests go through open, then createProject, and then act on
// f, the screen shared by the helpers and the tests. Answers to questions are queued in dialogs
// before the handler that asks, since the handler runs to its end within the call.
class SurveyScreen : public vx::testing::BusinessTest {
public:
    SurveyScreen()
        : BusinessTest({"YSAHA", "YRAPHAR", "YRAPHARM", "NOLAR", "KULLAN", "KART", "ARZ", "TEKNIKT", "SORUFORM", "SORUFORH",
                        "SORUFORMM", "SORUFORMH", "ANKETPRJM", "ANKETPRJH", "ANKETPRJKLIST", "PERS", "CARIHAR", "OKOD", "YETKIH", "YDOSYAL", "YIND", "YINDFIELD", "LOGBILGI", "YKILIT", "YITML", "YITMLKD", "YETKI"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0953', '0954', '0955')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU LIKE 'L_SORUFOR%'");
        registerCrmForms();
        // The screen keeps its per-user file in this folder, so a temporary one gives each test a
        // fresh start and lets it read or plant that file.
        session().SistemKlasoru = dir.path();
        insert("KULLAN", {{"KNO", "7"}, {"ADI", "Anketör"}});
        insert("SORUFORM", {{"FORMNO", "F1"}, {"ACIKLAMA", "Memnuniyet"}, {"ANKETMI", "E"}, {"ANKETADET", 0}});
        // Two status codes are stored, but the opening test expects only code 1 in the status
        // list; the slips below carry that same code.
        insert("OKOD", {{"FALAN", "ISLAH"}, {"OKOD", "1"}, {"ACIKLAMA", "Tamamlandı"}});
        insert("OKOD", {{"FALAN", "ISLAH"}, {"OKOD", "A"}, {"ACIKLAMA", "Açık"}});
        insert("PERS", {{"PKODU", "T1"}, {"ADSOYAD", "Ali Usta"}});
        param("ANKETDEGERP", "0.5");
        param("ANKETDEGERQ", "0.5");
        param("ANKETDEGERT", "1.96");
        param("ANKETDEGERD", "0.05");
        // M1 to M4 each get one slip by technician T1, dated 10 December 2009. That lies inside 1
        // to 31 December 2009, the range the January 2010 project works on, so all four can be
        // drawn.
        for (int i = 1; i <= 4; ++i) {
            const QString kodu = QStringLiteral("M%1").arg(i);
            insert("KART", {{"KODU", kodu}, {"CKP", "A"}});
            insert("ARZ", {{"AFIS", i}, {"KODU", kodu}, {"TEKN", "T1"}, {"GTARIH", vx::testing::day(2009, 12, 10)},
                           {"ISLAH", "1"}});
        }
    }
    // A closed screen stays as a hidden window: it goes while the firm is there.
    ~SurveyScreen() override
    {
        // The pointer is already null when a test has let the screen be deleted, and deleting null
        // does nothing.
        delete f.data();
        // Takes the screens f no longer points at: a test that closes and calls open again
        // overwrites f while the first screen may still exist hidden.
        windows.close<Tfanketyonet>();
    }
    // Hands the screen over in f rather than returning it, because ASSERT_TRUE can stand only in a
    // function returning void.
    void open(bool servis = false)
    {
        f = anketyonetAc(servis);
        ASSERT_TRUE(f);
    }
    // A project of January 2010 for surveyor 7 through the criteria page.
    void createProject()
    {
        // Starts a new project before the fields are filled; PrjListeClick comes last because it
        // builds the customer list from them.
        f->tbYeniClick();
        f->edtKno->setText("7");
        f->edtFormNo->setText("F1");
        f->edtYil->setText("2010");
        f->cmbDonem->setCurrentIndex(0);
        // Called by hand after the year and the period are set. For 2010 and index 0 the tests
        // then expect the dates 1 and 31 December 2009, the month before the period.
        f->cmbDonemSelect();
        f->PrjListeClick();
    }
    QTemporaryDir dir;
    vx::testing::OpenedWindows windows;
    // Becomes null by itself when the screen is deleted, which the last test checks and the
    // destructor relies on.
    QPointer<Tfanketyonet> f;
};

TEST_F(SurveyScreen, OpeningFillsTheListsAndHidesTheServiceCode)
{
    open();
    EXPECT_EQ(f->windowTitle(), "Anket Yönetimi");
    ASSERT_EQ(f->lstDurum->count(), 1);
    EXPECT_EQ(f->lstDurum->item(0)->text(), "1 (Tamamlandı)");
    EXPECT_EQ(f->lstDurum->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(f->cmbIsaret1->itemText(0), "İÇİNDE");
    // open passes servis as false by default, and in that mode the service code stays hidden.
    EXPECT_TRUE(f->edtYsKodu->isHidden());
    // isHidden tells whether the widget itself was hidden, so the check holds even if the page it
    // sits on is not the one showing.
    EXPECT_FALSE(f->tbYeni->isHidden());
    EXPECT_EQ(f->lblListelenen->text(), "0");
}

TEST_F(SurveyScreen, CreateCompleteAndThePerUserFile)
{
    open();
    createProject();
    // The dialog texts go into the failure message: if the handler refused to build the project,
    // they tell why.
    ASSERT_EQ(count("ANKETPRJM"), 1) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(f->edtTarih1->date(), QDate(2009, 12, 1));
    EXPECT_EQ(f->edtTarih2->date(), QDate(2009, 12, 31));
    // The project number is assigned while the project is created, so it is read back and not
    // written into the test.
    const QString no = value("SELECT ANKPRJMNO FROM ANKETPRJM").toString();
    EXPECT_EQ(f->lblProjeNo->text(), no);
    EXPECT_EQ(f->lblListelenen->text(), "4"); // at least 3, the technician's all 4 at c·r = 3.86
    EXPECT_EQ(f->lblToplam->text(), "4");
    EXPECT_EQ(f->lblYapilan->text(), "0");
    EXPECT_EQ(f->qSorgu.FieldByName("TEKNADI").asString(), "Ali Usta");
    // The current row must be M3 before the close, because closing stores it in AKTIFKOD and the
    // next opening returns to it.
    f->qSorgu.Locate("KODU", "M3");
    f->close();
    QFile file(dir.filePath("7DefEkrAnketYonet.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).trimmed(), no);
    EXPECT_EQ(value("SELECT AKTIFKOD FROM ANKETPRJM").toString(), "M3");
    // Opened again: the project and its customer come back.
    open();
    EXPECT_EQ(f->lblProjeNo->text(), no);
    EXPECT_EQ(f->qSorgu.FieldByName("KODU").asString(), "M3");
    // Queued ahead of the call: the completion handler asks for confirmation before it marks the
    // project and empties the screen.
    dialogs.answer(mrYes);
    f->dxNavBar1TamamlandiClick();
    EXPECT_EQ(value("SELECT TAMAMLANDI FROM ANKETPRJM").toString(), "E");
    EXPECT_EQ(f->lblProjeNo->text(), "");
    EXPECT_TRUE(f->qSorgu.IsEmpty());
}

TEST_F(SurveyScreen, AFileWithoutANumberOpensNothing)
{
    QFile file(dir.filePath("7DefEkrAnketYonet.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("proje\n");
    // Closing writes the buffered text to disk, so the screen finds it when it opens next.
    file.close();
    open();
    EXPECT_EQ(f->lblProjeNo->text(), "");
    EXPECT_EQ(dialogs.texts(), QStringList{});
}

TEST_F(SurveyScreen, ReplacementRefusedForASurveyedCustomer_NonManagersAreStopped)
{
    open();
    createProject();
    const double no = value("SELECT ANKPRJMNO FROM ANKETPRJM").toDouble();
    // ANKPRJMNO ties the sheet to the project; with it M1 counts as surveyed once the list is read
    // again.
    insert("SORUFORMM", {{"ANKETNO", 1}, {"FORMNO", "F1"}, {"KODU", "M1"}, {"ANKPRJMNO", no}});
    f->grid_refresh();
    // Replacement works on the current row, so M1 has to be selected before DegistirClick.
    f->qSorgu.Locate("KODU", "M1");
    // The surveyed customer's row is red with white text, the others keep the grid's colours.
    const std::optional<RowColors> surveyed = f->cxGrid->rowColors(0);
    ASSERT_TRUE(surveyed);
    EXPECT_EQ(surveyed->background, QColor(Qt::red));
    EXPECT_EQ(surveyed->text, QColor(Qt::white));
    for (int row = 1; row < f->qSorgu.RecordCount(); ++row) EXPECT_FALSE(f->cxGrid->rowColors(row)) << row;
    EXPECT_EQ(f->lblYapilan->text(), "1");
    dialogs.clear();
    f->dxNavBar1DegistirClick();
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Belirtilen müşteriye zaten anket yapılmış.\r\nDeğiştirme işlemi yapamazsınız."});
    // A denied sub-right hides the manager commands and refuses them.
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_KALITE_ANKETYONET"}, {"YETKIKODU", "ANKPRJYONETICI"}, {"YETKI", "H"}});
    // The denied right is inserted while the screen is open, so it is closed and opened again to
    // take effect.
    f->close();
    open();
    EXPECT_TRUE(f->tbYeni->isHidden());
    EXPECT_TRUE(f->KaraListe->isHidden());
    dialogs.clear();
    // The handlers are called although their buttons are hidden: each must check the right itself,
    // giving three refusals and leaving the project in place.
    f->tbYeniClick();
    f->tbIptalClick();
    f->PrjListeClick();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Yetkiniz yok", "Yetkiniz yok", "Yetkiniz yok"}));
    EXPECT_EQ(count("ANKETPRJM"), 1);
}

TEST_F(SurveyScreen, CancelAsksAndDeletesTheProject)
{
    open();
    createProject();
    // First No, which must leave the project, then Yes on the same project, which must delete it.
    dialogs.answer(mrNo);
    f->tbIptalClick();
    EXPECT_EQ(count("ANKETPRJM"), 1);
    dialogs.answer(mrYes);
    f->tbIptalClick();
    EXPECT_EQ(dialogs.lastText(), "Bu projeyi silmek istediğinizden emin misiniz?");
    // Counts cannot be negative, so a sum of 0 proves that both the project and its customer lines
    // are gone.
    EXPECT_EQ(count("ANKETPRJM") + count("ANKETPRJH"), 0);
    EXPECT_EQ(f->lblProjeNo->text(), "");
}

TEST_F(SurveyScreen, TheCriteriaPageRangesLimitTheDrawnCustomers)
{
    // M1, M2 special code "A", M3, M4 "B"; systems of the slips: M1 KOMBI/X, M2 KOMBI/Y, M3 KLIMA/X.
    for (int i = 1; i <= 4; ++i) {
        const QString kodu = QStringLiteral("M%1").arg(i);
        db().exec(QStringLiteral("UPDATE KART SET OZELKOD1=:O WHERE KODU=:K"), {{"O", i <= 2 ? "A" : "B"}, {"K", kodu}});
        // Customer code and SISNO together lead from a slip to its system. M4 gets S1 too but has
        // no TEKNIKT row, so it is the customer without a system.
        db().exec(QStringLiteral("UPDATE ARZ SET SISNO='S1' WHERE KODU=:K"), {{"K", kodu}});
    }
    insert("TEKNIKT", {{"KODU", "M1"}, {"SISNO", "S1"}, {"SISTEM", "KOMBI"}, {"MARKA", "X"}});
    insert("TEKNIKT", {{"KODU", "M2"}, {"SISNO", "S1"}, {"SISTEM", "KOMBI"}, {"MARKA", "Y"}});
    insert("TEKNIKT", {{"KODU", "M3"}, {"SISNO", "S1"}, {"SISTEM", "KLIMA"}, {"MARKA", "X"}});
    open();
    // Finds an edit by its object name and gives null when there is none, hence the assertion
    // before its first use below.
    const auto lookup = [&](const char* name) { return f->findChild<TaComboEdit*>(QString::fromLatin1(name)); };
    // Naming std::tuple in the first entry fixes the element type for the plain braces after it.
    // In the edit names a final 1 is the lower end of a range and a final 2 the upper.
    for (auto [name, table, filter] : {std::tuple{"edtOzel11", "OKOD", "FALAN='MOZELKOD1'"},
                                       {"edtOzel32", "OKOD", "FALAN='MOZELKOD3'"}, {"edtSistem1", "OKOD", "FALAN='KAZAN'"},
                                       {"edtUrun2", "OKOD", "FALAN='BRULOR'"}, {"edtMarka1", "OKOD", "FALAN='PANEL'"},
                                       {"edtModel2", "OKOD", "FALAN='BOYLER'"}, {"edtSemt1", "SEMT", ""}}) {
        TaComboEdit* e = lookup(name);
        ASSERT_TRUE(e) << name;
        EXPECT_EQ(e->XlTable, table) << name;
        EXPECT_EQ(e->XlFilter, filter) << name;
    }
    struct Case {
        std::vector<std::pair<const char*, const char*>> edits;
        QStringList drawn;
    };
    // Ranges combine, each one narrowing the list. In the fourth case KLIMA to KOMBI admits M1, M2
    // and M3, and make X to X then drops M2, whose make is Y. In the fifth, codes up to A leave M1
    // and M2, and makes up to X leave M1.
    const std::vector<Case> cases{
        {{{"edtOzel11", "A"}, {"edtOzel12", "A"}}, {"M1", "M2"}},
        {{{"edtOzel11", "B"}}, {"M3", "M4"}}, // a blank upper end takes every code from B on
        {{{"edtSistem1", "KOMBI"}}, {"M1", "M2"}},
        {{{"edtSistem1", "KLIMA"}, {"edtSistem2", "KOMBI"}, {"edtMarka1", "X"}, {"edtMarka2", "X"}}, {"M1", "M3"}},
        {{{"edtOzel12", "A"}, {"edtMarka2", "X"}}, {"M1"}}, // blank lower ends
        {{}, {"M1", "M2", "M3", "M4"}}, // no system range: M4 without a system is drawn too
    };
    for (const Case& c : cases) {
        // Empties the lookups first, or a range typed for the previous case would narrow this one
        // as well.
        for (QLineEdit* e : f->findChildren<TaComboEdit*>()) e->clear();
        for (auto [name, text] : c.edits) lookup(name)->setText(QString::fromUtf8(text));
        dialogs.clear();
        // The first case has no project to overwrite, so no question comes and no answer is queued
        // that a later dialog could pick up.
        if (count("ANKETPRJM") > 0) dialogs.answer(mrYes); // the rebuild's overwrite question
        createProject();
        EXPECT_EQ(rows("SELECT KODU FROM ANKETPRJH ORDER BY KODU"), c.drawn) << dialogs.texts().join(" | ").toStdString();
    }
}

TEST_F(SurveyScreen, ListAnalysisOpensTheCubeOnACopyOfTheList)
{
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='L_KART'");
    QStringList alanlar, basliklar;
    QList<TDimSumType> roller;
    QList<TDimGroup> yerler;
    QList<TFunctionTipleri> islevler;
    // Stays at -1 until the replaced cube opener runs, which tells "not called" from "called with
    // no rows".
    int satir = -1;
    QString baslik;
    // The replacement lasts as long as undo. It writes to the locals above by reference, so undo
    // is declared after them and goes before they do.
    auto undo = cubeAnalizAcSeam().scoped([&](DataSet* d, const QString& c, const QStringList& f, const QStringList& cs,
                                              const QList<TDimSumType>& r, const QList<TDimGroup>& g,
                                              const QList<TFunctionTipleri>& fn, QWidget*) {
        satir = d->RecordCount();
        baslik = c;
        alanlar = f;
        basliklar = cs;
        roller = r;
        yerler = g;
        islevler = fn;
    });
    open();
    f->dxNavBar1ListeAnalizClick(); // an empty list opens nothing
    EXPECT_EQ(satir, -1);
    createProject();
    f->dxNavBar1ListeAnalizClick();
    EXPECT_EQ(satir, 4);
    EXPECT_EQ(baslik, "Anket Yönetimi");
    // The layout's balance column is read with the list, as every other column.
    EXPECT_EQ(alanlar, (QStringList{"KODU", "FIRMA", "SEHIR", "SEMT", "TELEFON", "CEPTEL", "EMAIL", "XCARIBAKIYE",
                                    "TEKNADI", "ANKETCNT"}));
    EXPECT_EQ(basliklar.first(), "Cari Kodu");
    EXPECT_EQ(basliklar.last(), "Müşteri Sayısı");
    // Ten fields are passed: nine dimensions and, last, ANKETCNT as the summary. The three lists
    // must match the field list in length and order.
    QList<TDimSumType> r(9, dsDimension);
    r << dsSummary;
    EXPECT_EQ(roller, r);
    QList<TDimGroup> g(10, dgPage);
    g[0] = dgRow;
    EXPECT_EQ(yerler, g);
    EXPECT_EQ(islevler, QList<TFunctionTipleri>(10, ftCount));
}

// The balance column of the customer list shows each customer's balance.
TEST_F(SurveyScreen, TheCustomerListShowsTheBalance)
{
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='L_KART'");
    // BA decides the sign: 150.25 on side A less 50 on side B gives 100.25 for M2, while M1 has no
    // movements and reads 0.
    insert("CARIHAR", {{"CREFNO", 1}, {"KODU", "M2"}, {"BA", "A"}, {"TUTARTL", 150.25}});
    insert("CARIHAR", {{"CREFNO", 2}, {"KODU", "M2"}, {"BA", "B"}, {"TUTARTL", 50}});
    open();
    createProject();
    ASSERT_TRUE(f->qSorgu.Locate("KODU", "M2"));
    EXPECT_DOUBLE_EQ(f->qSorgu.FieldByName("XCARIBAKIYE").asFloat(), 100.25);
    ASSERT_TRUE(f->qSorgu.Locate("KODU", "M1"));
    EXPECT_DOUBLE_EQ(f->qSorgu.FieldByName("XCARIBAKIYE").asFloat(), 0);
}

TEST_F(SurveyScreen, AClosedSheetHandsBackToTheCustomerList)
{
    // A closed window is deleted through a deferred event, and no event loop runs in the test, so
    // these events are delivered by hand.
    const auto flush = [] { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    scope.user("99");
    open();
    createProject();
    const double no = value("SELECT ANKPRJMNO FROM ANKETPRJM").toDouble();
    // Sheet 1 is dated 10 March and sheet 2 11 March 2024, so sheet 2 is the newer one.
    for (int n : {1, 2})
        insert("SORUFORMM", {{"ANKETNO", n}, {"FORMNO", "F1"}, {"KODU", "M2"}, {"ANKETMI", "E"}, {"ANKPRJMNO", no},
                             {"TARIH", vx::testing::day(2024, 3, 9 + n)}});
    // Still 0 although both sheets are stored: the list was read before they were inserted, and
    // only closing a sheet refreshes it here.
    EXPECT_EQ(f->lblYapilan->text(), "0");
    ASSERT_TRUE(f->qSorgu.Locate("KODU", "M2"));
    QPointer<TfSoruformM> sheet = SoruformMAc(false, false, "ANKETNO=1", f, true, "1", 0, no, {}, {}, {});
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->close());
    flush();
    EXPECT_FALSE(sheet);
    // The counters and the red row follow; the customer's sheet list stands on the closed sheet.
    EXPECT_EQ(f->lblYapilan->text(), "1") << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(f->qSorgu.FieldByName("KODU").asString(), "M2");
    EXPECT_EQ(f->qSorgu.FieldByName("ANKETCNT").asInteger(), 2);
    EXPECT_EQ(f->qAnket.RecordCount(), 2);
    EXPECT_EQ(f->qAnket.FieldByName("ANKETNO").asInteger(), 1); // the newer sheet 2 comes first
    // The screen closed first: the sheet closes without it.
    sheet = SoruformMAc(false, false, "ANKETNO=1", f, true, "1", 0, no, {}, {}, {});
    ASSERT_TRUE(sheet);
    f->close();
    flush();
    EXPECT_FALSE(f);
    // The sheet may go together with the screen or outlive it; either way it must end up deleted.
    if (sheet) {
        EXPECT_TRUE(sheet->close());
        flush();
    }
    EXPECT_FALSE(sheet);
    // The texts are not cleared during this test, so an empty list means no dialog came up in
    // either closing order.
    EXPECT_EQ(dialogs.texts(), QStringList{});
}

} // namespace
