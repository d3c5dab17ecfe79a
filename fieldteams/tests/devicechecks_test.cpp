// The code check of the system cards, the device black list and its check, the contract
// devices, the measurement units, the product-group fault codes and the mobile service's
// declaration, on the engine of the run.
#include "core/dataset/dbdataset.h"
#include "core/db/transaction.h"
#include "core/seam.h"
#include "core/serviceregistry.h"
#include "core/tests/businessfixture.h"
#include "core/ui/dialoghost.h"
#include "testing/formopening.h"
#include "fieldteams/arz_karaliste.h"
#include "fieldteams/arz_karaliste_knt.h"
#include "fieldteams/arz_oh3.h"
#include "fieldteams/registerforms.h"
#include "fieldteams/rwrongokodview.h"
#include "fieldteams/sozbakcihaz.h"
#include "fieldteams/urungrubuarizakodlari.h"
#include "fieldteams/vortamobileservice.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/menutimers.h"
#include "reporting/tests/pdftext.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

// Fixture for the device tests. It hands BusinessTest the tables to create, copies the delivered
// rows that the screens and printed designs read, and registers the forms before a test body runs.
// Tests pass the windows they open to keep(), and the destructor frees whatever is still alive.
class DeviceChecks : public vx::testing::BusinessTest {
protected:
    DeviceChecks()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "OKOD", "TEKNIKT", "SISKONTH",
                        "TEKNIKT_KLST", "ARZ_OK", "ARZ_OH", "STOKARZGRKOD", "BTAKIPM", "BTAKIPMGH", "KART"})
    {
        // Screen definitions and report designs come from the delivered data, not from made-up
        // rows, so caption, width and printed-text checks run against what is shipped. A test for
        // a further screen or design has to add its code to these two filters.
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0132', '0243')");
        vx::testing::copyDeliveredRows(
            db(), "YRAPHARM", "RKODU IN ('L_TEKNIKT_KLST', 'L_TEKNIKT_KLST2', 'L_ARZ_OK', 'sozbakcihaz')");
        registerFieldteamsForms();
    }
    // The body of this destructor runs before that of BusinessTest, so the windows are deleted
    // while the database they use still exists, and the seams are reset after the last window is
    // gone.
    ~DeviceChecks() override
    {
        // A window that a test closed itself may already be deleted. Its QPointer is then null and
        // is skipped, which avoids a double delete.
        for (const QPointer<QWidget>& f : opened)
            if (f) delete f.data();
        resetSeams();
    }
    template <class F>
    F* keep(F* f)
    {
        // Keeping the same window twice does no harm: once the first entry has deleted it, the
        // second one reads null.
        opened << f;
        return f;
    }
    void kod(const QString& falan, const QString& okod) { insert("OKOD", {{"FALAN", falan}, {"OKOD", okod}}); }
    // The four codes are variants so that a test can store a real NULL with QVariant() as well as
    // empty or blank text. The check has to treat these alike.
    void sistem(const QString& kodu, const QString& sisno, const QVariant& sistem, const QVariant& ukodu,
                const QVariant& marka, const QVariant& mod)
    {
        insert("TEKNIKT", {{"KODU", kodu}, {"SISNO", sisno}, {"SISTEM", sistem}, {"UKODU", ukodu}, {"MARKA", marka},
                           {"MOD", mod}});
    }
    // Findings come back in the order of their running number, which is the order the check wrote
    // them in, so the tests can compare sequences and not just sets.
    QStringList bulgular() { return rows("select ACIKLAMA from SISKONTH order by SISKONTHNO"); }
    // The texts the grid shows, top to bottom.
    static QStringList gridTexts(DataGrid* g)
    {
        QStringList out;
        for (int r = 0; r < g->model()->rowCount(); ++r) out << g->model()->index(r, 0).data().toString();
        return out;
    }
    // Double clicks a row of a grid as a person does; the system card openings it made.
    QStringList openedCards(DataGrid* g, int row)
    {
        QStringList calls;
        // While this opener is in scope it stands in for the system card. It notes the bound
        // filter and the list flag and returns no widget, so no real card opens and the TEKNIKT
        // card form needs no data.
        ScopedFormOpener card(QStringLiteral("Tfteknikt"), [&](const FormOptions& o) -> QWidget* {
            calls << vx::testing::boundFilter(o) + " | " + o.liste;
            return nullptr;
        });
        // The click position comes from the row's place in the laid-out view, so callers have to
        // show the form first.
        const QRect r = g->view()->visualRect(g->model()->index(row, 0));
        QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(g->view()->viewport(), Qt::LeftButton, {}, r.center());
        return calls;
    }
    QList<QPointer<QWidget>> opened;
};

// --- The code check ----------------------------------------------------------------------

TEST_F(DeviceChecks, CodeCheckWritesTheFindingsInSystemAndFamilyOrder)
{
    // One code goes into each family: K1 is valid as system, B1 as product, P1 as brand and M1 as
    // model. A code put in another column is therefore a finding although it exists in OKOD, as
    // C0/S9 shows with P1 as its system and K1 as its model.
    kod("KAZAN", "K1");
    kod("BRULOR", "B1");
    kod("PANEL", "P1");
    kod("BOYLER", "M1");
    sistem("C1", "S1", "K1", "B1", "YOK", "M1");     // a brand missing from "PANEL"
    sistem("C1", "S2", "k1", "B1", "P1", "M1");      // all found: the code compares without case
    // NULL, two spaces and empty text are the three ways a code can be blank. With the blank check
    // off this system gives nothing, with it on it gives three findings.
    sistem("C2", "S1", QVariant(), "  ", "", "M1");  // three blank
    // Inserted last but expected first: the findings are ordered by customer code and system
    // number, not by insertion.
    sistem("C0", "S9", "P1", "B1", "P1", "K1");      // a brand code in the system's and the model's column
    struct Case {
        bool bos;
        // Without blanks the four systems give three findings, with blanks six. The blank findings
        // of C2 follow those of C1 because the order is by system first and by column within a
        // system.
        QStringList want;
    } cases[] = {
        {false,
         {"C0 , S9 kartındaki \"P1\" Sistem kodu bulunamadı", "C0 , S9 kartındaki \"K1\" Model kodu bulunamadı",
          "C1 , S1 kartındaki \"YOK\" Marka kodu bulunamadı"}},
        {true,
         {"C0 , S9 kartındaki \"P1\" Sistem kodu bulunamadı", "C0 , S9 kartındaki \"K1\" Model kodu bulunamadı",
          "C1 , S1 kartındaki \"YOK\" Marka kodu bulunamadı", "C2 , S1 kartında Sistem kodu boş",
          "C2 , S1 kartında Ürün kodu boş", "C2 , S1 kartında Marka kodu boş"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bos);
        // The second pass runs over the results of the first, so an exact match of the six
        // findings also proves that the earlier three were removed.
        const KodKontrolSonucu s = teknikKodKontrol(db(), c.bos);
        EXPECT_EQ(bulgular(), c.want);
        EXPECT_EQ(s.Bulgu, c.want.size());
        EXPECT_FALSE(s.Durdu);
    }
    // Each finding names its system; YETSER is written empty, the numbers follow the counter.
    EXPECT_EQ(rows("select KODU, SISNO, YETSER from SISKONTH order by SISKONTHNO").value(5), "C2|S1|");
    // The first run used the numbers 1 to 3. The second deletes those rows but goes on counting,
    // so its smallest number is 4. Code that reads SISKONTH must not expect the numbers to start
    // at 1.
    EXPECT_EQ(value("select min(SISKONTHNO) from SISKONTH").toInt(), 4);
}

TEST_F(DeviceChecks, CodeCheckWithAllFourCodesBlankGivesOneFindingAColumn)
{
    // One system, all columns blank in different ways. The findings must come in the fixed column
    // order system, product, brand, model.
    sistem("C1", "S1", QVariant(), "", " ", QVariant());
    teknikKodKontrol(db(), true);
    EXPECT_EQ(bulgular(), (QStringList{"C1 , S1 kartında Sistem kodu boş", "C1 , S1 kartında Ürün kodu boş",
                                       "C1 , S1 kartında Marka kodu boş", "C1 , S1 kartında Model kodu boş"}));
    // With blanks ignored this system has no finding at all, so an empty table here can only come
    // from clearing the old result.
    teknikKodKontrol(db(), false);
    EXPECT_TRUE(bulgular().isEmpty()) << "a second run replaces every finding of the first";
}

TEST_F(DeviceChecks, CodeCheckStopsAfterTheSystemThatReachesSevenHundredFifty)
{
    kod("KAZAN", "K1");
    kod("BRULOR", "B1");
    kod("PANEL", "P1");
    kod("BOYLER", "M1");
    // 749 systems with one bad brand each, then one with all four bad, then more.
    auto fill = [&](int tek) {
        // Clearing and refilling go through one transaction, which spares a commit for each of
        // several hundred inserts.
        Transaction t(db());
        db().exec("delete from TEKNIKT");
        // The numbers are padded to four digits so that text order equals numeric order: S0000 to
        // S0748 come before T0000, and customer D comes after both. The expected totals depend on
        // this order.
        for (int i = 0; i < tek; ++i) sistem("C", QStringLiteral("S%1").arg(i, 4, 10, QChar(u'0')), "K1", "B1", "X", "M1");
        // This system adds four findings at once, which makes it possible to overshoot the limit.
        sistem("C", "T0000", "X", "X", "X", "X");
        for (int i = 0; i < 20; ++i) sistem("D", QStringLiteral("S%1").arg(i, 4, 10, QChar(u'0')), "X", "B1", "P1", "M1");
        t.commit();
    };
    // The limit is tested after a whole system, not after each finding. With 749, T0000 lifts the
    // count to 753 and the run stops there. With 745 it reaches 749, so one system of D follows
    // and makes 750. With 744 it reaches 748 and two of D follow. With 700 the total is 700 + 4 +
    // 20 = 724 and the run ends normally.
    struct Case {
        int tek, bulgu;
        bool durdu;
    } cases[] = {{749, 753, true}, {745, 750, true}, {744, 750, true}, {700, 724, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tek);
        fill(c.tek);
        const KodKontrolSonucu s = teknikKodKontrol(db(), false);
        EXPECT_EQ(s.Bulgu, c.bulgu);
        EXPECT_EQ(s.Durdu, c.durdu);
        // The returned total has to agree with the rows really stored, also when the run was cut
        // short.
        EXPECT_EQ(count("SISKONTH"), c.bulgu);
    }
}

TEST_F(DeviceChecks, CodeCheckScreenAsksRunsShowsAndReportsTheStop)
{
    // The test starts as user 99 and later changes to user 7, who gets a row that denies the
    // export.
    scope.user("99");
    // No code is defined in OKOD here, so each of the 750 systems has one unknown system code and
    // three blanks. With blanks ignored that makes exactly 750 findings, just enough to trigger
    // the stop.
    for (int i = 0; i < 750; ++i) sistem("C", QStringLiteral("S%1").arg(i, 4, 10, QChar(u'0')), "K", QVariant(), QVariant(), QVariant());
    auto* f = keep(rwrongokodviewAc());
    f->show();
    // The answer is queued before the click because the question is asked, and must be answered,
    // while the click is still being handled.
    dialogs.answer(mrNo);
    QTest::mouseClick(f->ToolButton3, Qt::LeftButton);
    // The first text is the question about blank codes, the second the notice that not all cards
    // were examined. The notice appears because the limit was reached, even though no system was
    // left over.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Boş kod kontrolü yapılsınmı?",
                                            "Tüm sistem kartlarınız incelenmemiştir.\r\n\r\nLütfen bu kodları "
                                            "düzenledikten sonra yeniden rapor alınız"}));
    // The screen's result set has to exist before it is read; the assert ends the test here
    // instead of letting it crash on a null pointer.
    ASSERT_TRUE(f->qSiskont);
    EXPECT_EQ(f->qSiskont->RecordCount(), 750);
    const QStringList shown = gridTexts(f->DBGrid2);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first(), "C , S0000 kartındaki \"K\" Sistem kodu bulunamadı");
    EXPECT_EQ(f->DBGrid2->gridDef().columns.value(0).caption, "Açıklama");
    EXPECT_EQ(f->DBGrid2->gridDef().columns.value(0).width, 400);

    // Blank codes too: the first 750 findings again, without the stop's own system beyond.
    db().exec("delete from TEKNIKT where SISNO <> 'S0000'");
    // Only S0000 is left, so the second run gives one unknown code and three blanks. Four findings
    // are far below the limit, and the question is then the only text shown.
    dialogs.clear();
    dialogs.answer(mrYes);
    f->ToolButton3->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Boş kod kontrolü yapılsınmı?"});
    EXPECT_EQ(gridTexts(f->DBGrid2),
              (QStringList{"C , S0000 kartındaki \"K\" Sistem kodu bulunamadı", "C , S0000 kartında Ürün kodu boş",
                           "C , S0000 kartında Marka kodu boş", "C , S0000 kartında Model kodu boş"}));
    // A finding's double click opens its system's card alone.
    EXPECT_EQ(openedCards(f->DBGrid2, 2), QStringList{"KODU=:KODU AND SISNO=:SISNO [C,S0000] | 1"});

    // "&Rapor" prints the grid; "E&xcel" exports it only with the sub-right.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("kodkont.pdf");
    {
        // The print redirection lives in its own block, so it is undone before the finished PDF is
        // read back.
        auto print = vx::testing::printIntoPdf(pdf);
        QTest::mouseClick(f->ToolButton6, Qt::LeftButton);
    }
    const QString text = vx::testing::pdfLines(pdf).join('\n');
    EXPECT_TRUE(text.contains("Teknik Kart Kod Kontrol")) << text.toStdString();
    EXPECT_TRUE(text.contains("C , S0000 kartında Marka kodu boş")) << text.toStdString();
    int exported = 0;
    // The export is replaced by a counter of the records handed over. A refused export leaves it
    // at 0, and an allowed one adds the four findings on the grid.
    auto excel = formSeams().ExcelAktar.scoped([&](DataSet* d, DataGrid*) { exported += d->RecordCount(); });
    scope.user("7");
    // A sub-right row with "H" denies the export. Deleting the row further down allows it again,
    // so a missing row counts as permission.
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_YTK"}, {"YETKIKODU", "YTK_EXCEL"}, {"YETKI", "H"}});
    dialogs.clear();
    f->ToolButton7->click();
    EXPECT_EQ(exported, 0);
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
    db().exec("delete from YETKIH");
    QTest::mouseClick(f->ToolButton7, Qt::LeftButton);
    EXPECT_EQ(exported, 4);

    // Esc closes and frees the screen.
    QPointer<QWidget> w = f;
    QTest::keyClick(f, Qt::Key_Escape);
    QApplication::processEvents();
    // Both outcomes are accepted, because the deletion may still be waiting in the event queue
    // when the window is already hidden.
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

TEST_F(DeviceChecks, TheToolsEntryOpensTheCodeCheck)
{
    // The menu reaches the screen by its declared name, which registerFieldteamsForms() in the
    // fixture has to provide.
    ASSERT_TRUE(declaredForm("Tfrwrongokodview"));
    openDeclaredForm("Tfrwrongokodview", {});
    Tfrwrongokodview* f = nullptr;
    // The opening call gives this test no pointer to the window, so it is looked up among the
    // living widgets by its type.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* v = qobject_cast<Tfrwrongokodview*>(w)) f = v;
    ASSERT_TRUE(f);
    // Handed to the fixture for deletion, since this test does not close the window.
    keep(f);
    EXPECT_EQ(f->windowTitle(), "Teknik Kart Kod Kontrol");
}

// --- The black list and its check ------------------------------------------------------

TEST_F(DeviceChecks, BlackListCheckMatchesOnEitherSerialNumber)
{
    // Two black-listed serials are set against six systems, which cover a match on the first
    // serial, on the second, on both, and on none.
    insert("TEKNIKT_KLST", {{"SERINO", "A1"}, {"ACIKLAMA", "Çalıntı"}, {"TARIH", day(2024, 1, 5)}});
    insert("TEKNIKT_KLST", {{"SERINO", "B2"}, {"ACIKLAMA", "Sahte"}, {"TARIH", day(2024, 2, 6)}});
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S1"}, {"SERINO", "A1"}, {"SERINO2", "X"}});  // first serial
    // Stored in lower case against the listed B2, so the serials are compared without regard to
    // case.
    insert("TEKNIKT", {{"KODU", "C2"}, {"SISNO", "S1"}, {"SERINO", "X"}, {"SERINO2", "b2"}});  // second serial
    // One row comes out for each black list entry that matches, so a system with two listed
    // serials appears twice. C4 carries the same serial in both fields, matches a single entry and
    // appears once.
    insert("TEKNIKT", {{"KODU", "C3"}, {"SISNO", "S1"}, {"SERINO", "A1"}, {"SERINO2", "B2"}}); // both, two rows
    insert("TEKNIKT", {{"KODU", "C4"}, {"SISNO", "S1"}, {"SERINO", "A1"}, {"SERINO2", "A1"}}); // both, one row
    // A NULL first serial must not drop the system when the second one matches. Its result line
    // has two spaces because the serial between them is empty.
    insert("TEKNIKT", {{"KODU", "C5"}, {"SISNO", "S1"}, {"SERINO2", "A1"}});                   // no first serial
    insert("TEKNIKT", {{"KODU", "C6"}, {"SISNO", "S1"}, {"SERINO", "Z"}, {"SERINO2", "Y"}});   // neither
    Tfarz_karaliste_knt* f = keep(arz_karaliste_kntAc());
    ASSERT_TRUE(f->qKaraListe);
    QStringList got;
    DataSet& d = *f->qKaraListe;
    for (d.First(); !d.Eof(); d.Next())
        got << d.FieldByName("KODU").asString() + " " + d.FieldByName("SERINO").asString() + " "
                   + d.FieldByName("ACIKLAMA").asString();
    // The order of the query is not what is tested here. The plain sort compares character codes,
    // which is why "Sahte" stands before "Çalıntı" in the expected list.
    got.sort();
    EXPECT_EQ(got, (QStringList{"C1 A1 Çalıntı", "C2 X Sahte", "C3 A1 Sahte", "C3 A1 Çalıntı", "C4 A1 Çalıntı",
                                "C5  Çalıntı"}));
    EXPECT_EQ(f->windowTitle(), "Kara Liste Kontrol");
    EXPECT_EQ(f->DBGrid1->gridDef().columns.value(0).caption, "Seri No");
    EXPECT_EQ(f->ToolButton1->text(), "      Liste      ");
    f->show();
    // Here the query's own order does matter: the first grid row has to be C1/S1.
    EXPECT_EQ(openedCards(f->DBGrid1, 0), QStringList{"KODU=:KODU AND SISNO=:SISNO [C1,S1] | 1"});

    // "      Liste      " prints the grid under its title.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("karaliste.pdf");
    {
        auto print = vx::testing::printIntoPdf(pdf);
        f->ToolButton1->click();
    }
    const QString text = vx::testing::pdfLines(pdf).join('\n');
    EXPECT_TRUE(text.contains("Kara Liste Kontrol")) << text.toStdString();
    EXPECT_TRUE(text.contains("Sahte")) << text.toStdString();
}

TEST_F(DeviceChecks, TheStartUpCheckAndTheMenuCommandFollowTheGroupParameter)
{
    // This line only makes sure that the timer's seam has a handler. The cases below open the
    // check through the menu command.
    ASSERT_TRUE(timerSeams().arz_karaliste_kntAc.installed());
    insert("KULLAN", {{"KNO", "7"}, {"GRUPKOD", "SATIS"}});
    Tfarz_karaliste* f = keep(arz_karalisteAc());
    ASSERT_TRUE(f);
    // Counts every check window that is alive, including those of earlier cases, so the cases
    // compare the difference to the count before. Each one found is also handed to keep() for
    // deletion.
    auto checks = [&] {
        int n = 0;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* k = qobject_cast<Tfarz_karaliste_knt*>(w)) {
                ++n;
                keep(k);
            }
        return n;
    };
    // The check opens when the user's group equals the parameter. Blanks around the parameter are
    // ignored but case counts, so " SATIS " opens it and "satis" does not. A blank parameter is
    // not a wildcard: it opens the check for a user without a group and not for one in SATIS.
    struct Case {
        const char *grup, *param;
        int opened;
    } cases[] = {{"SATIS", "SATIS", 1}, {"SATIS", " SATIS ", 1}, {"SATIS", "satis", 0}, {"SATIS", "", 0}, {"", "", 1}, {"", "SATIS", 0}};
    int before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.grup) + "/" + c.param);
        // Group and parameter change while the same form stays open, so the command has to read
        // both afresh on each trigger; a value remembered from the first case would fail the later
        // ones.
        db().exec("update KULLAN set GRUPKOD=:G where KNO='7'", {{"G", c.grup}});
        param("KARALST_GRP", c.param);
        f->KaraListeKontrol1->trigger();
        const int now = checks();
        EXPECT_EQ(now - before, c.opened);
        before = now;
    }
}

TEST_F(DeviceChecks, BlackListRowTakesTheSessionDateAndAHandedSerial)
{
    // Opened with a serial, the form skips its list and starts a new row on the entry page. The
    // serial and the session date, 15 March 2024, are already filled in.
    Tfarz_karaliste* f = keep(arz_karalisteAc({.kod = "SN-77"}));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Kara Liste");
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet1);
    EXPECT_EQ(f->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(f->dSet.FieldByName("SERINO").asString(), "SN-77");
    EXPECT_EQ(f->dSet.FieldByName("TARIH").asDateTime(), day(2024, 3, 15));
    // The captions are collected from the entry panel to show that the fields of the system card
    // appear beside the black list row.
    QStringList labels;
    for (QLabel* l : f->GirisPaneli->findChildren<QLabel*>()) labels << l->text();
    for (const char* want : {"Sistem", "Ürün Kodu", "Marka", "Model"}) EXPECT_TRUE(labels.contains(QString::fromUtf8(want)));
    f->dSet.FieldByName("ACIKLAMA").setValue("Kayıp");
    f->btnpost->click();
    // The comparison covers the whole table, so it also proves that exactly one row was stored.
    EXPECT_EQ(rows("select SERINO, ACIKLAMA from TEKNIKT_KLST"), QStringList{"SN-77|Kayıp"});
    EXPECT_EQ(value("select TARIH from TEKNIKT_KLST").toDateTime().date(), QDate(2024, 3, 15));
}

// --- Devices under contract ------------------------------------------------------------

TEST_F(DeviceChecks, ContractDevicesPrintOnlyOpenContractsAndTheGivenCriteria)
{
    // The contracts differ in KAPALI: 1 and 2 hold "H", 3 is blank and 4 is "E". Only the ones
    // with "H" count as open, so the blank one is left out as well and its device SN4 must not be
    // printed.
    insert("BTAKIPM", {{"BTAKIPMNO", 1}, {"KODU", "C1"}, {"KAPALI", "H"}, {"BASTAR", day(2024, 1, 1)},
                       {"BITTAR", day(2024, 12, 31)}, {"TUTAR", 1500}, {"DOVKOD", "TL"}, {"EKMADDE1", "Yıllık bakım"}});
    // The negative amount is deliberate: the printed page is expected to show it as "0,00 E".
    insert("BTAKIPM", {{"BTAKIPMNO", 2}, {"KODU", "C2"}, {"KAPALI", "H"}, {"TUTAR", -5}, {"DOVKOD", "E"}});
    insert("BTAKIPM", {{"BTAKIPMNO", 3}, {"KODU", "C1"}, {"KAPALI", ""}, {"TUTAR", 9}});
    insert("BTAKIPM", {{"BTAKIPMNO", 4}, {"KODU", "C1"}, {"KAPALI", "E"}, {"TUTAR", 9}});
    int ref = 0;
    // These rows tie devices to contracts. C1 has devices under contracts 1, 3 and 4, so a filter
    // on the customer alone would let the devices of contracts that are not open through.
    for (const auto& [no, kodu, sisno] : {std::tuple{1, "C1", "S1"}, {1, "C1", "S2"}, {2, "C2", "S1"}, {3, "C1", "S3"},
                                          {4, "C1", "S4"}})
        insert("BTAKIPMGH", {{"BTAKIPMGHNO", ++ref}, {"BTAKIPMNO", no}, {"KODU", kodu}, {"SISNO", sisno}});
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S1"}, {"SISTEM", "KOMBI"}, {"MARKA", "DEMIR"}, {"MOD", "M24"},
                       {"SERINO", "SN1"}, {"STOKKOD", "ST1"}, {"UKODU", "U1"}});
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S2"}, {"SISTEM", "KAZAN"}, {"MARKA", "DEMIR"}, {"SERINO", "SN2"}});
    insert("TEKNIKT", {{"KODU", "C2"}, {"SISNO", "S1"}, {"SISTEM", "KOMBI"}, {"MARKA", "ATLAS"}, {"SERINO", "SN3"}});
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S3"}, {"SISTEM", "KOMBI"}, {"SERINO", "SN4"}});
    Tfsozbakcihaz* f = keep(sozbakcihazAc());
    EXPECT_EQ(f->windowTitle(), "Sözleşme Kapsamındaki Cihazlar");
    // Blank criteria do not filter and filled ones must all hold. "KOMBI" with "DEMIR" leaves SN1
    // alone, while C2 with "DEMIR" leaves nothing because its only device is an ATLAS. "atlas" in
    // lower case still finds that one.
    struct Case {
        SozBakCihazKriter k;
        QStringList want;
    } cases[] = {
        {{}, {"1 C1 S1 SN1", "1 C1 S2 SN2", "2 C2 S1 SN3"}},
        {{"C1", "", "", ""}, {"1 C1 S1 SN1", "1 C1 S2 SN2"}},
        {{"", "KOMBI", "", ""}, {"1 C1 S1 SN1", "2 C2 S1 SN3"}},
        {{"", "", "atlas", ""}, {"2 C2 S1 SN3"}},
        {{"", "KOMBI", "DEMIR", ""}, {"1 C1 S1 SN1"}},
        {{"", "", "", "M24"}, {"1 C1 S1 SN1"}},
        {{"C2", "", "DEMIR", ""}, {}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k.Kodu.toStdString() + "/" + c.k.Sistem.toStdString() + "/" + c.k.Marka.toStdString() + "/"
                     + c.k.Model.toStdString());
        f->edKodu->setText(c.k.Kodu);
        f->edSistem->setText(c.k.Sistem);
        f->edMarka->setText(c.k.Marka);
        f->edModel->setText(c.k.Model);
        QStringList got;
        QString design;
        // The hook sees the print request before it becomes a PDF. It notes the design and walks
        // through the first data set to collect the devices.
        auto print = vx::testing::printIntoPdf(dir.filePath("soz.pdf"), [&](const RaporYazdirIstegi& r) {
            design = r.DizaynKodu;
            DataSet* d = r.Veriler.value(0).Veri;
            for (d->First(); !d->Eof(); d->Next())
                got << d->FieldByName("BTAKIPMNO").asString() + " " + d->FieldByName("KODU").asString() + " "
                           + d->FieldByName("SISNO").asString() + " " + d->FieldByName("SERINO").asString();
            // Reading left the data set at its end. It has to go back to the first row, or the
            // print that follows would start behind the last one.
            d->First();
        });
        f->ToolButton3->click();
        // The design is noted for the last case too, whose list is empty, so an empty result still
        // reaches the print.
        EXPECT_EQ(design, "sozbakcihaz");
        EXPECT_EQ(got, c.want);
    }
    // The whole list, read back from the printed page.
    for (TaComboEdit* e : {f->edKodu, f->edSistem, f->edMarka, f->edModel}) e->setText(QString());
    const QString pdf = dir.filePath("hepsi.pdf");
    {
        auto print = vx::testing::printIntoPdf(pdf);
        // Return on the form has to do the same as the print button.
        QTest::keyClick(f, Qt::Key_Return);
    }
    const QString text = vx::testing::pdfLines(pdf).join('\n');
    // The expected pieces cover the dates, the amount with its currency, the contract text and the
    // order of the device columns.
    for (const char* want : {"SÖZLEŞME KAPSAMINDAKİ CİHAZLAR", "Başlama Tarihi : 01.01.2024", "Bitiş Tarihi : 31.12.2024",
                             "1.500,00 TL", "Yıllık bakım", "S1 KOMBI U1 DEMIR M24 ST1 SN1", "0,00 E"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    // Closing frees the window: a second call makes one window again, not a second one.
    QPointer<QWidget> w = f;
    f->ToolButton4->click();
    QApplication::processEvents();
    // Plain event processing does not carry out deferred deletions outside an event loop, so they
    // are sent explicitly before the pointer is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

// --- Measurement units ---------------------------------------------------------------

TEST_F(DeviceChecks, AUnitThatMeasurementsUseIsNotDeleted)
{
    scope.user("99");
    insert("ARZ_OK", {{"BIRIMKOD", "BAR"}, {"ACIKLAMA", "Basınç"}});
    insert("ARZ_OK", {{"BIRIMKOD", "C"}, {"ACIKLAMA", "Sıcaklık"}});
    // The measurement holds "bar" in lower case while the unit is "BAR". The usage test must match
    // them anyway, or a unit in use could be deleted.
    insert("ARZ_OH", {{"REFNO", 1}, {"AFIS", 10}, {"BIRIMKOD", "bar"}, {"OLCUM", 1.5}});
    Tfarz_oh3* f = keep(arz_oh3Ac());
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Cihaz Ölçüm Birim Kodları");
    EXPECT_EQ(f->EkranKodu, "0243");
    EXPECT_EQ(f->ModulKodu, "M_CIHAZBIRIM");
    ASSERT_TRUE(f->qry);
    EXPECT_EQ(f->qry->RecordCount(), 2);
    // A unit in use is refused at once, without the delete question, and keeps its row. An unused
    // one is deleted after the question is answered with yes.
    struct Case {
        const char* kod;
        QStringList texts;
        int left;
    } cases[] = {{"BAR", {"Birim kod ölçümlerde kulanılmış"}, 1}, {"C", {"Kayıt silinecek?"}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kod);
        ASSERT_TRUE(f->qry->Locate("BIRIMKOD", c.kod));
        f->DBGrid1DblClick();
        dialogs.clear();
        dialogs.answer(mrYes);
        f->btniptal->click();
        // The refused unit never asks, so its queued yes would still be waiting. Dropping it keeps
        // it from answering a later question.
        dialogs.dropAnswers();
        EXPECT_EQ(dialogs.texts(), c.texts);
        EXPECT_EQ(value("select count(*) from ARZ_OK where BIRIMKOD=:K", {{"K", c.kod}}).toInt(), c.left);
        // A refusal can leave the row open for editing. It is cancelled, and the list page is
        // brought back, so that the next case can locate its own row.
        if (f->dSet.State() != DataSetState::Browse) f->btncancel->click();
        f->PageControl1->setCurrentWidget(f->TabSheet2);
    }
}

// --- Product-group fault codes ----------------------------------------------------------

class FaultCodes : public DeviceChecks {
protected:
    // G1 and G2 are product groups and A1 to A3 the allowed fault codes, both kept in OKOD under
    // different families. Each group starts with one stored code. The form is created after the
    // rows so that it finds them on opening.
    FaultCodes()
    {
        kod("STKUKODU", "G1");
        kod("STKUKODU", "G2");
        for (const char* k : {"A1", "A2", "A3"}) kod("STARZKODGR", k);
        insert("STOKARZGRKOD", {{"UKODU", "G1"}, {"STOKARZGRKOD", "A1"}, {"ACIKLAMA", "Eski"}});
        insert("STOKARZGRKOD", {{"UKODU", "G2"}, {"STOKARZGRKOD", "A3"}, {"ACIKLAMA", "Başka"}});
        f = keep(new Tfurungrubuarizakodlari);
        f->show();
    }
    // Reads the table, whereas listed() reads the form's memory set. Comparing the two shows what
    // is merely on screen and what has been saved.
    QStringList stored(const char* grup)
    {
        return rows("select STOKARZGRKOD, ACIKLAMA from STOKARZGRKOD where UKODU=:U order by STOKARZGRKOD", {{"U", grup}});
    }
    QStringList listed()
    {
        QStringList out;
        // Rows are read by number, without First() and Next(), so the helper does not walk the
        // cursor of the set the form is bound to.
        DataSet& d = f->mdArizaKod;
        for (int r = 0; r < d.RecordCount(); ++r)
            out << d.rowValue(r, d.FieldByName("UKODU")).toString() + " " + d.rowValue(r, d.FieldByName("STOKARZGRKOD")).toString();
        return out;
    }
    void paste(const QString& text)
    {
        // The text is put both on the clipboard and into the input dialog's answer, so the helper
        // works with either as the source.
        QApplication::clipboard()->setText(text);
        dialogs.answerInput(text);
        f->btnCokluEkle->click();
    }
    Tfurungrubuarizakodlari* f = nullptr;
};

TEST_F(FaultCodes, PastedLinesAreAddedAndADuplicateIsStoredOnce)
{
    EXPECT_EQ(listed(), QStringList{"G1 A1"});
    EXPECT_FALSE(f->btnKaydet->isEnabled());
    // The text mixes both kinds of line end and holds an empty line, which is skipped. A1 and a1
    // repeat the existing code and are still listed; duplicates are only removed on saving.
    paste("A2\r\n\r\nA1\na1");
    EXPECT_EQ(listed(), (QStringList{"G1 A1", "G1 A2", "G1 A1", "G1 a1"}));
    EXPECT_TRUE(f->btnKaydet->isEnabled());
    dialogs.clear();
    QTest::mouseClick(f->btnKaydet, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{"Kayıt İşlemi Tamamlanmıştır."});
    // A1 keeps its old description, so the pasted repeats do not overwrite it. A2 arrives with an
    // empty one. G2 has to stay as it was, since a save concerns the chosen group alone.
    EXPECT_EQ(stored("G1"), (QStringList{"A1|Eski", "A2|"}));
    EXPECT_EQ(stored("G2"), QStringList{"A3|Başka"});
    EXPECT_FALSE(f->btnKaydet->isEnabled());
}

TEST_F(FaultCodes, AnUnknownCodeStopsTheSaveBeforeAnythingIsWritten)
{
    // A2 is a known code and ZZ is not. Both are listed, because codes are checked on saving and
    // not on pasting.
    paste("A2\nZZ");
    dialogs.clear();
    dialogs.answer(mrNo); // no new record for the missing code
    EXPECT_FALSE(f->KaydetClick());
    EXPECT_EQ(dialogs.texts(), QStringList{"ZZ\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    // Even the valid A2 is not stored: the codes are checked before the first write, so a refusal
    // leaves the table as it was. The pasted rows stay in the list with saving enabled, and the
    // user can correct them.
    EXPECT_EQ(stored("G1"), QStringList{"A1|Eski"});
    EXPECT_EQ(listed(), (QStringList{"G1 A1", "G1 A2", "G1 ZZ"}));
    EXPECT_TRUE(f->btnKaydet->isEnabled());
}

TEST_F(FaultCodes, DeletingEveryRowAndSavingEmptiesTheGroup)
{
    f->btnSatirIptal->click();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_TRUE(f->btnKaydet->isEnabled());
    f->btnSatirIptal->click(); // nothing left: nothing happens
    // An empty list is a valid state to save. It removes the stored codes of G1 and has to leave
    // those of G2 alone.
    EXPECT_TRUE(f->KaydetClick());
    EXPECT_TRUE(stored("G1").isEmpty());
    EXPECT_EQ(stored("G2"), QStringList{"A3|Başka"});
}

TEST_F(FaultCodes, LeavingAGroupAsksAndTypedRowsGoInTheGroup)
{
    // A row typed into the grid: Insert, the code, Enter.
    f->activateWindow();
    // Key presses reach the grid only in an active window, so the test cannot go on before this
    // one is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    f->cxGrid2->view()->setFocus();
    QTest::keyClick(f->cxGrid2->view(), Qt::Key_Insert);
    ASSERT_EQ(f->mdArizaKod.State(), DataSetState::Insert);
    // The focus moves between the grid and its cell editor while typing, so each key goes to
    // whichever widget holds it at that moment.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // from "Ürün Kodu" to the fault code
    for (const char c : {'A', '3'}) QTest::keyClicks(QApplication::focusWidget(), QString(QChar(c))); // the editor opens on "A"
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up); // leaving the line posts it
    ASSERT_EQ(f->mdArizaKod.State(), DataSetState::Browse);
    // Only the fault code was typed; the group G1 was filled in by the form.
    EXPECT_EQ(listed(), (QStringList{"G1 A1", "G1 A3"}));
    EXPECT_TRUE(f->btnKaydet->isEnabled());
    // The first round discards the row typed above. The second goes back to G1, pastes A3 and
    // saves it. In both the list ends on G2 with nothing left to save.
    struct Case {
        int answer;
        QStringList g1;
    } cases[] = {{mrNo, {"A1|Eski"}}, {mrYes, {"A1|Eski", "A3|"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        if (c.answer == mrYes) {
            // Going back to G1 brings no question, because the list of G2 was not changed.
            f->qGruplar->First();
            paste("A3");
        }
        dialogs.clear();
        dialogs.answer(c.answer);
        f->qGruplar->Next(); // to G2
        // Only the first text is compared, as a yes can be followed by the notice of the save
        // itself.
        EXPECT_EQ(dialogs.texts().value(0), "Değişilikler kaydedilsin mi?");
        EXPECT_EQ(stored("G1"), c.g1);
        EXPECT_EQ(listed(), QStringList{"G2 A3"});
        EXPECT_FALSE(f->btnKaydet->isEnabled());
    }
    // "Çıkış" asks; only yes closes.
    QPointer<QWidget> w = f;
    dialogs.clear();
    dialogs.answer(mrNo);
    f->btnCikis->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Çıkmak istediğinize emin misiniz?"});
    EXPECT_TRUE(f->isVisible());
    dialogs.answer(mrYes);
    f->btnCikis->click();
    // The window is freed by a deferred deletion, which has to be sent by hand because no event
    // loop is running.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

// --- The mobile service ------------------------------------------------------------------

TEST_F(DeviceChecks, TheMobileServiceIsRegisteredWithItsFiveOperationsOnly)
{
    const SoapInterface* s = findSoapInterface("VortaMobileServiceSoap");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->nameSpace, "urn:VortaMobile");
    EXPECT_EQ(s->soapAction("NetCommand"), "urn:VortaMobile/NetCommand");
    EXPECT_EQ(s->charset, "utf-8");
    EXPECT_TRUE(s->documentStyle);
    // Names and their order are compared exactly, so an operation added, dropped or moved makes
    // the test fail. Clients depend on this declaration.
    QStringList ops, args;
    for (const SoapOperation& o : s->operations) {
        ops << o.name;
        EXPECT_EQ(o.result, SoapType::WideString);
    }
    EXPECT_EQ(ops, (QStringList{"NetSelect", "NetSelectIsListe", "NetCommand", "NetCommandYonlDurum", "NetCommandKayitEkle"}));
    // The argument element names are part of the message a client sends, so renaming one breaks
    // existing callers.
    for (const SoapArgument& a : s->operation("NetCommandKayitEkle")->arguments) args << a.element;
    EXPECT_EQ(args, (QStringList{"cCryptoUserName", "cCryptoPassword", "cCryptoTblName", "cCryptoFields",
                                 "cCryptoValues", "cCryptoWhere"}));
    // Each operation has its own result type in the service's name space, and none of them is an
    // array.
    QStringList types;
    for (const SoapArrayType& t : s->types) {
        types << t.xmlName;
        EXPECT_EQ(t.nameSpace, "urn:VortaMobile");
        EXPECT_FALSE(t.array);
    }
    EXPECT_EQ(types, (QStringList{"NetSelectResult", "NetSelectIsListeResult", "NetCommandResult",
                                  "NetCommandYonlDurumResult", "NetCommandKayitEkleResult"}));
    // The service is already registered at this point. Calling the registration again must not add
    // a second entry under the same name.
    registerVortaMobileService();
    EXPECT_EQ(registeredSoapInterfaces().count("VortaMobileServiceSoap"), 1);
}

} // namespace
