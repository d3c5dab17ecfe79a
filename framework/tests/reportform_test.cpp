/*
 * Presses the declared buttons of report forms and dialogs by simulated keys and clicks, using
 * small subclasses as the reports. A press leads to listele, to a replaceable hook in formSeams or
 * to a lambda, and the tests then look at the grid, at what the hook received or at a counter. The
 * fixture fills a firm with three depots and holds the form in a QPointer, because the exit may
 * delete it. Alt+letter clicks its button with a delay, so what follows from it is waited for.
 */
#include "framework/datagrid.h"
#include "framework/formseams.h"
#include "framework/gradientbar.h"
#include "framework/reportform.h"
#include "framework/tests/fixture.h"
#include "framework/tests/xlsxread.h"
#include "framework/xlsxdump.h"

#include "core/dataset/dbdataset.h"
#include "core/dmderi.h"
#include "core/queryfilter.h"
#include "framework/dblookupedit.h"
#include "testing/eventually.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace vx;

namespace {

// A depot report: a code range, "Liste" into the grid, the standard buttons besides.
class DepoRaporu : public ReportForm {
public:
    explicit DepoRaporu(Shape shape) : ReportForm("fdeporaporu", QStringLiteral("Depo Raporu"), shape)
    {
        // on() matters in the Paged shape: there tbListe works on the query page, tbRapor and
        // tbExcel on the list page, and the two buttons without a page on both. In the other
        // shapes tested here they can be used side by side.
        setToolBar({ReportButton::liste("tbListe", QStringLiteral("&Liste")).on(ButtonPage::Query),
                    ReportButton::rapor("tbRapor", QStringLiteral("&Rapor")).afterSeparator().on(ButtonPage::List),
                    ReportButton::excel("tbExcel", QStringLiteral("&Excel'e Gönder")).on(ButtonPage::List),
                    ReportButton::listeDizayni("tbDizayn", QStringLiteral("Liste &Dizaynı")).needs("M_TNM_LISTDIZ"),
                    ReportButton::cikis("tbCikis", QStringLiteral("Çı&kış")).afterSeparator()});
        // std::tie puts the returned pair into the two members, which listele reads as the lower
        // and the upper end.
        std::tie(kod1, kod2) = queryPanel()->addRange(QStringLiteral("Depo kod"), "kod1", "kod2",
                                                      {.table = QStringLiteral("DEPO"), .key = QStringLiteral("DEPOKOD")});
        resultGrid();
        layoutCode = QStringLiteral("L_DEPORAPORU");
    }
    // rows is destroyed right after this body, while the grid lives on until the base class goes,
    // so the grid has to let go of the data set here.
    ~DepoRaporu() override { resultGrid()->setDataSet(nullptr); }
    TaComboEdit *kod1, *kod2;
    // Owned here; the grid is handed a plain pointer to it.
    std::unique_ptr<QueryDataSet> rows;

protected:
    // Turns the two codes into a condition with its parameters and shows the result in the grid.
    // An empty end sets no limit: D02 with an empty kod2 gives D02 and D03, and two empty ends
    // give all three depots.
    void listele() override
    {
        QueryFilter f;
        f.ends(QStringLiteral("DEPOKOD"), QStringLiteral("K1"), QStringLiteral("K2"), kod1->text(), kod2->text());
        // The assignment to rows below destroys the former data set, so the grid is detached
        // first; otherwise a second listing would leave it pointing at a dead object.
        resultGrid()->setDataSet(nullptr);
        rows = std::make_unique<QueryDataSet>(&dbDeri().connection(),
                                              QStringLiteral("SELECT DEPOKOD, DEPOADI FROM DEPO WHERE 1=1") + f.sql
                                                  + QStringLiteral(" ORDER BY DEPOKOD"));
        // The values belong to the placeholders in f.sql and must be there before Open runs the
        // query.
        rows->Parameters = f.params;
        rows->Open();
        resultGrid()->setDataSet(rows.get());
    }
};

// A report dialog with the standard "Liste" and exit.
class DepoDiyalogu : public ReportDialog {
public:
    DepoDiyalogu() : ReportDialog("fdepodiyalogu", QStringLiteral("Depo Seçimi"), Shape::Body)
    {
        // No captions are given, so the buttons bring their own; the exit's is read back in the
        // test as "Çıkış".
        setToolBar({ReportButton::liste("tbListe"), ReportButton::cikis("tbCikis").afterSeparator()});
    }
    int listed = 0;

protected:
    void listele() override { ++listed; }
};

// A report whose Esc does not run its exit: a form, or a dialog that Esc cancels as any dialog.
template <class Base>
class NoEscapeReport : public Base {
public:
    NoEscapeReport() : Base("fnoescape", QStringLiteral("Esc"), ReportShape::Body)
    {
        // Base is a template parameter, so its members are found only through this->. The lambda
        // given to runs() takes the place of the standard exit: a click counts and leaves the
        // window open.
        this->setToolBar({ReportButton::liste("tbListe"),
                          ReportButton::cikis("tbCikis").runs([this] { ++exits; })});
        this->escapeCikis = false;
    }
    int exits = 0;
};

class ReportFormTest : public vxtest::FirmFormTest {
protected:
    void SetUp() override
    {
        FirmFormTest::SetUp();
        // YETKI is needed besides DEPO because the right that tbDizayn asks for is looked up
        // there.
        openFirm({"DEPO", "YETKI", "YETKIH", "KULLAN"});
        // Code and name in one string, parted at the bar; fromUtf8 keeps the "Ş" of "Şube" whole.
        for (const char* d : {"D01|Merkez", "D02|Şube", "D03|Ambar"}) {
            const QStringList p = QString::fromUtf8(d).split(u'|');
            exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES (:K, :A)", {{"K", p[0]}, {"A", p[1]}});
        }
    }
    void TearDown() override
    {
        // The form goes before the base class tears down what it was opened on. After an exit the
        // pointer is already null, and deleting null does nothing.
        delete form.data();
        FirmFormTest::TearDown();
    }
    // Shows a new report and waits until its window is active, since keyboard focus and the Alt
    // letters depend on that. The former pointer is overwritten without a delete, so a test that
    // opens several reports must delete each one itself, as the rights test does.
    DepoRaporu* open(ReportForm::Shape shape)
    {
        form = new DepoRaporu(shape);
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        return form;
    }
    // Alt+letter as a person presses it, on the focused edit (the button's click follows
    // animated).
    void alt(Qt::Key key)
    {
        // While nothing in the form has the focus, the form itself receives the keys.
        QWidget* at = form->focusWidget() ? form->focusWidget() : form.data();
        QTest::keyPress(at, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyClick(at, key, Qt::AltModifier);
        QTest::keyRelease(at, Qt::Key_Alt);
    }
    QToolButton* button(const char* name) { return form->findChild<QToolButton*>(name); }
    int gridRows() { return form->resultGrid()->model()->rowCount(); }
    QPointer<DepoRaporu> form;
};

TEST_F(ReportFormTest, TheBarIsBuiltFromItsDeclarationAndItsLettersPressTheButtons)
{
    QString printed, designed;
    QString excelFile = QDir(home()).filePath(QStringLiteral("liste.xlsx"));
    // The three replacements write into locals by reference. The objects returned by scoped are
    // declared after those locals and so are destroyed before them.
    auto print = formSeams().DBGridYazdir.scoped(
        [&](DataGrid* g, const QString& title, const QString&) { printed = title + QString::number(g->model()->rowCount()); });
    // Title and row count in one string, so "Depo Raporu2" shows that the hook got the right form
    // and the filtered grid.
    auto design = formSeams().Tfrapharm_lst.scoped(
        [&](QWidget*, const QString& caption, const QString& code, const QString&, const QString&) {
            designed = caption + u'|' + code;
        });
    auto excel = formSeams().cxGridExcelAc.scoped(
        [&](DataGrid* g) { writeGridXlsx(*g, excelFile, QStringLiteral("Sheet1")); });

    open(ReportForm::Shape::Flush);
    QStringList captions;
    // Qt adds a button of its own to a tool bar for items that do not fit, with a name starting
    // with "qt_"; it is no part of the declaration.
    for (QToolButton* b : form->toolBar()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (!b->objectName().startsWith(QLatin1String("qt_"))) captions << b->objectName() + u'=' + b->text();
    EXPECT_EQ(captions, (QStringList{"tbListe=&Liste", "tbRapor=&Rapor", "tbExcel=&Excel'e Gönder",
                                     "tbDizayn=Liste &Dizaynı", "tbCikis=Çı&kış"}));
    EXPECT_EQ(form->button(ReportAction::Excel), button("tbExcel"));

    form->kod1->setFocus();
    // Only the lower end is filled, and the focus stays in the edit, so the letters below must
    // reach the buttons from inside a text field.
    QTest::keyClicks(form->kod1, "D02");
    alt(Qt::Key_L);
    VX_EXPECT_EVENTUALLY_EQ(gridRows(), 2); // D02 onwards

    alt(Qt::Key_E);
    VX_EXPECT_EVENTUALLY(QFile::exists(excelFile));
    const vx::testing::XlsxRead sheet = vx::testing::readXlsx(excelFile);
    ASSERT_TRUE(sheet.ok);
    // The first sheet row holds no data row, so D02 is in row 2 and D03 with "Ambar" in row 3; an
    // empty A4 shows that nothing came after them.
    EXPECT_EQ(sheet.text("A2"), "D02");
    EXPECT_EQ(sheet.text("B3"), "Ambar");
    EXPECT_TRUE(sheet.text("A4").isEmpty());

    alt(Qt::Key_R);
    VX_EXPECT_EVENTUALLY_EQ(printed, "Depo Raporu2");
    alt(Qt::Key_D);
    VX_EXPECT_EVENTUALLY_EQ(designed, "Depo Raporu|L_DEPORAPORU");
    EXPECT_TRUE(host->texts().isEmpty()) << host->texts().join(u'\n').toStdString();

    alt(Qt::Key_K);
    // The QPointer turns null when the form is destroyed, so merely hiding it would not pass.
    VX_EXPECT_EVENTUALLY(!form);
}

TEST_F(ReportFormTest, ARightTheUserLacksGreysItsButton)
{
    struct Case {
        const char* name;
        const char* right; // the YETKI row of user "7" for the designer, none when empty
        bool enabled;
    } cases[] = {{"granted", "E", true}, {"refused", "H", false}, {"no row", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts from an empty table, which is also how the "no row" case is made: its
        // right is an empty string, and the insert below is skipped.
        exec("DELETE FROM YETKI");
        if (*c.right)
            exec("INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('7', 'M_TNM_LISTDIZ', :Y)", {{"Y", c.right}});
        // The row and the user are both in place before open() builds the bar, so the button can
        // take its state from them.
        scope->user("7");
        QString designed;
        auto design = formSeams().Tfrapharm_lst.scoped(
            [&](QWidget*, const QString&, const QString& code, const QString&, const QString&) { designed = code; });
        open(ReportForm::Shape::Body);
        EXPECT_EQ(button("tbDizayn")->isEnabled(), c.enabled);
        EXPECT_TRUE(button("tbListe")->isEnabled()) << "a button without a right";
        alt(Qt::Key_L); // a button after it, to know the letters were handled
        alt(Qt::Key_D);
        // Both codes are empty, so all three depots are listed.
        VX_EXPECT_EVENTUALLY_EQ(gridRows(), 3);
        if (c.enabled) {
            VX_EXPECT_EVENTUALLY_EQ(designed, "L_DEPORAPORU");
        } else {
            // There is no event to wait for when nothing should happen, so a wrong click is given
            // time to arrive.
            QTest::qWait(300); // longer than the animated click
            EXPECT_TRUE(designed.isEmpty());
        }
        delete form.data();
    }
}

TEST_F(ReportFormTest, APagedReportListsOnItsListPageWhereExitGoesBack)
{
    open(ReportForm::Shape::Paged);
    QStackedWidget* pages = form->pages();
    ASSERT_TRUE(pages);
    // One digit per button in bar order, 1 for enabled: "10011" has tbRapor and tbExcel off,
    // "01111" only tbListe.
    const auto enabled = [&] {
        QString s;
        for (const char* n : {"tbListe", "tbRapor", "tbExcel", "tbDizayn", "tbCikis"}) s += button(n)->isEnabled() ? u'1' : u'0';
        return s;
    };
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(enabled(), "10011") << "the list's buttons wait for the list";

    form->kod1->setFocus();
    // Enter in an edit of the query page lists and turns the page at once; unlike after
    // Alt+letter, the results are checked without waiting.
    QTest::keyClick(form->kod1, Qt::Key_Return);
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(gridRows(), 3);
    EXPECT_EQ(enabled(), "01111");
    // On the list page the exit button leads back to the query page and is captioned accordingly;
    // its own caption returns with that page.
    EXPECT_EQ(button("tbCikis")->text(), "Geri");

    // The first Esc, sent to the grid, goes back one page and keeps the report.
    QTest::keyClick(form->resultGrid(), Qt::Key_Escape);
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(button("tbCikis")->text(), "Çı&kış");
    EXPECT_EQ(enabled(), "10011");

    // On the query page the same key leaves the report, and the form is destroyed.
    QTest::keyClick(form->kod1, Qt::Key_Escape);
    VX_EXPECT_EVENTUALLY(!form);
}

TEST_F(ReportFormTest, AReportDialogListsOnEnterAndItsExitEndsTheModalRunKeepingIt)
{
    // A local object: an exit that deleted the dialog, as it does with a form, would destroy it
    // twice. Its button is read after the modal run for the same reason.
    DepoDiyalogu d;
    // exec() blocks, so the keys are queued beforehand and sent from inside its event loop. Enter
    // must leave the dialog open for the Esc that ends the loop.
    QTimer::singleShot(0, &d, [&d] {
        QTest::keyClick(&d, Qt::Key_Return);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(d.exec(), QDialog::Rejected);
    EXPECT_EQ(d.listed, 1);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.findChild<QToolButton*>("tbCikis")->text(), "Çıkış") << "the caller still reads the closed dialog";
}

TEST_F(ReportFormTest, WithoutEscapeCikisEscLeavesAFormOpenAndCancelsADialogWithoutItsExit)
{
    // Made with new and watched by a QPointer, since a form that does close may delete itself.
    QPointer<NoEscapeReport<ReportForm>> f = new NoEscapeReport<ReportForm>;
    f->show();
    QTest::keyClick(f.data(), Qt::Key_Escape);
    // A form closed by deleteLater would still be alive at this point. Carrying out the pending
    // deletions first makes the null check below mean something.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(f.isNull());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->exits, 0);
    // The setting concerns the key alone; a click still runs the exit, here the counter, so the
    // form survives and is deleted by hand.
    f->findChild<QToolButton*>("tbCikis")->click();
    EXPECT_EQ(f->exits, 1);
    delete f.data();

    NoEscapeReport<ReportDialog> d;
    QTimer::singleShot(0, &d, [&d] { QTest::keyClick(&d, Qt::Key_Escape); });
    // The dialog is rejected by QDialog's own handling of Esc, which is why the exit's counter
    // stays at 0.
    EXPECT_EQ(d.exec(), QDialog::Rejected);
    EXPECT_EQ(d.exits, 0);
}

// A small query dialog's "&Tamam" and "Çı&kış": text alone at 76×44; Enter presses
// "Tamam", Esc the exit, which cancels the dialog.
TEST_F(ReportFormTest, TamamAndItsExitAreTheSmallDialogsTextButtons)
{
    struct SmallDialog : ReportDialog {
        SmallDialog() : ReportDialog("fsmall", QStringLiteral("Küçük"), Shape::Flush)
        {
            // The members' initialisers run before this body, so the pointers stored by into() are
            // not set back to null afterwards.
            setToolBar({ReportButton::tamam().runs([this] { ++pressed; }).into(&tamam),
                        ReportButton::tamamCikis().into(&cikis)});
        }
        int pressed = 0;
        QToolButton *tamam = nullptr, *cikis = nullptr;
    } d;
    ASSERT_TRUE(d.tamam && d.cikis);
    // Neither name was passed in; they come with the ready-made buttons.
    EXPECT_EQ(d.tamam->objectName(), "btnTamam");
    EXPECT_EQ(d.cikis->objectName(), "btnCikis");
    for (QToolButton* b : {d.tamam, d.cikis}) {
        EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextOnly);
        EXPECT_EQ(b->height(), 44);
        // A lower limit, unlike the height, since a longer caption may need more room.
        EXPECT_GE(b->width(), 76);
    }
    EXPECT_EQ(d.tamam->text(), "&Tamam");
    EXPECT_EQ(d.cikis->text(), "Çı&kış");
    QTimer::singleShot(0, &d, [&d] {
        QTest::keyClick(&d, Qt::Key_Return);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(d.exec(), QDialog::Rejected);
    // Enter ran "Tamam" once without closing the dialog, and Esc did not count as a press.
    EXPECT_EQ(d.pressed, 1);
}

TEST_F(ReportFormTest, AnyFormsBarIsBuiltFromItsDeclarationIntoItsMembers)
{
    // One right is granted and the other has no row at all, so btnSil must come out greyed.
    exec("DELETE FROM YETKI");
    exec("INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('7', 'M_KAYIT', 'E')");
    scope->user("7");
    QWidget w;
    auto* bar = new BilgiGirisBar(&w);
    auto* layout = new QVBoxLayout(&w);
    layout->addWidget(bar);
    auto* edit = new QLineEdit(&w);
    layout->addWidget(edit);
    QStringList pressed;
    QToolButton *kaydet = nullptr, *sil = nullptr, *cikis = nullptr;
    // Here the bar stands in a plain QWidget, with no report class around it. The lambdas hold
    // pressed by reference, so the list has to outlive the clicks.
    addBarButtons(bar, &w,
                  {ReportButton::own("btnKaydet", QStringLiteral("&Kaydet"), QStyle::SP_DialogSaveButton,
                                     [&] { pressed << "kaydet"; })
                       .needs(QStringLiteral("M_KAYIT"))
                       .key(Qt::Key_F2)
                       .into(&kaydet),
                   ReportButton::own("btnSil", QStringLiteral("&Sil"), QStyle::SP_TrashIcon, [&] { pressed << "sil"; })
                       .needs(QStringLiteral("M_SIL"))
                       .into(&sil),
                   ReportButton::own("btnCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton,
                                     [&] { pressed << "cikis"; })
                       .afterSeparator()
                       .textOnly(QSize(70, 40))
                       .into(&cikis)});
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_EQ(kaydet, w.findChild<QToolButton*>("btnKaydet"));
    EXPECT_EQ(sil, w.findChild<QToolButton*>("btnSil"));
    EXPECT_EQ(cikis, w.findChild<QToolButton*>("btnCikis"));
    ASSERT_TRUE(kaydet && sil && cikis);
    EXPECT_TRUE(kaydet->isEnabled());
    EXPECT_FALSE(sil->isEnabled()) << "a right the user lacks";
    EXPECT_EQ(cikis->toolButtonStyle(), Qt::ToolButtonTextOnly) << "a text button";
    EXPECT_GE(cikis->width(), 70);
    const QList<QAction*> actions = bar->actions();
    // Three buttons and one separator; the separator stands before the third button.
    ASSERT_EQ(actions.size(), 4);
    EXPECT_TRUE(actions[2]->isSeparator());

    edit->setFocus();
    // F2 has to work from inside the edit, and gives the first "kaydet"; Alt+K gives the second.
    // The exit's caption has no ampersand here, so K belongs to one button.
    QTest::keyClick(edit, Qt::Key_F2);
    const auto alt = [edit](Qt::Key key) {
        QTest::keyPress(edit, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyClick(edit, key, Qt::AltModifier);
        QTest::keyRelease(edit, Qt::Key_Alt);
    };
    alt(Qt::Key_K);
    QTRY_COMPARE(pressed, (QStringList{"kaydet", "kaydet"}));
    alt(Qt::Key_S);
    // click() on a disabled button does nothing, so the greyed button is tried both by letter and
    // by click, and the exit's press must be the next entry.
    sil->click();
    cikis->click();
    QTest::qWait(300); // longer than the animated click
    EXPECT_EQ(pressed, (QStringList{"kaydet", "kaydet", "cikis"})) << "a greyed button runs nothing";
}

TEST_F(ReportFormTest, AReportsDeclaredButtonsFillTheFormsMembers)
{
    struct Raporu : ReportForm {
        Raporu() : ReportForm("fraporu", QStringLiteral("Rapor"), Shape::Body)
        {
            // liste() without arguments names its button "tbListe", the name searched for below.
            setToolBar({ReportButton::liste().into(&tbListe),
                        ReportButton::own("tbEtiket", QStringLiteral("Etiket"), QStyle::SP_FileIcon, [] {})
                            .into(&tbEtiket),
                        ReportButton::cikis().afterSeparator()});
        }
        QToolButton *tbListe = nullptr, *tbEtiket = nullptr;
    };
    Raporu r;
    // Two null pointers would be equal as well, so the last check of this test is needed too.
    EXPECT_EQ(r.tbListe, r.findChild<QToolButton*>("tbListe"));
    EXPECT_EQ(r.tbEtiket, r.findChild<QToolButton*>("tbEtiket"));
    EXPECT_TRUE(r.tbListe && r.tbEtiket);
}

TEST_F(ReportFormTest, ButtonsAndWidgetsInsertedLaterTakeTheirPlaceBeforeTheExit)
{
    struct Raporu : ReportForm {
        Raporu() : ReportForm("fraporu", QStringLiteral("Rapor"), Shape::Flush)
        {
            setToolBar({ReportButton::rapor(), ReportButton::cikis().afterSeparator()});
            // The place named is the exit together with its separator. "tbRapor | tbCikis" becomes
            // "tbRapor | tbGiris | tbCikis", and the next two insertions land behind tbGiris,
            // still before the exit's separator.
            insertButton("tbCikis", ReportButton::own("tbGiris", QStringLiteral("Giriş"), QStyle::SP_FileIcon, [] {})
                                        .afterSeparator()
                                        .into(&tbGiris));
            insertButton("tbCikis", ReportButton::own("tbYenile", QStringLiteral("Yenile"), QStyle::SP_FileIcon,
                                                      [this] { ++yenilendi; }));
            auto* filtre = new QComboBox(toolBar());
            filtre->setObjectName(QStringLiteral("cmbFiltre"));
            insertWidget("tbCikis", filtre);
        }
        QToolButton* tbGiris = nullptr;
        int yenilendi = 0;
    };
    Raporu r;
    QStringList order;
    // actions() gives the bar's real order with its separators, which a search among the child
    // widgets would not show.
    for (QAction* a : r.toolBar()->actions())
        order << (a->isSeparator() ? QStringLiteral("|") : r.toolBar()->widgetForAction(a)->objectName());
    EXPECT_EQ(order, (QStringList{"tbRapor", "|", "tbGiris", "tbYenile", "cmbFiltre", "|", "tbCikis"}));
    EXPECT_EQ(r.tbGiris, r.findChild<QToolButton*>("tbGiris"));
    r.findChild<QToolButton*>("tbYenile")->click();
    EXPECT_EQ(r.yenilendi, 1);
}

} // namespace
