// The board panels offscreen: moving, resizing, focus, column widths, Enter, drags, the card.
#include "fixture.h"

#include "framework/vortaekip5.h"

#include <QApplication>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>

using namespace vx;

namespace {

// Gives each test the rows K1 to K3 in OKOD and a visible surface of 800 × 600 to put panels on.
// Mouse input is sent straight to the widgets, so no real pointer is needed.
class VortaEkip5Test : public vxtest::FirmFormTest {
protected:
    void SetUp() override
    {
        FirmFormTest::SetUp();
        openFirm({"OKOD"});
        for (int i = 1; i <= 3; ++i)
            exec(QStringLiteral("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('T', :K, :A)"),
                 {{QStringLiteral("K"), QStringLiteral("K%1").arg(i)}, {QStringLiteral("A"), QStringLiteral("Satır %1").arg(i)}});
        // The surface is shown before the tests add panels, because a child counts as visible and
        // can take focus only inside a visible parent.
        surface.resize(800, 600);
        surface.show();
    }

    // A column on the surface over the OKOD rows (none with `bos`).
    TVortaEkip5* kolon(bool bos = false)
    {
        // The surface owns the column as its parent, so the tests never delete it.
        auto* p = new TVortaEkip5(&surface);
        p->EkipQuery.Connection = &db();
        // WHERE 1=0 keeps the two fields but returns no row, which gives an open query over an
        // empty column.
        p->EkipQuery.SQL = bos ? QStringLiteral("SELECT OKOD, ACIKLAMA FROM OKOD WHERE 1=0")
                               : QStringLiteral("SELECT OKOD, ACIKLAMA FROM OKOD ORDER BY OKOD");
        p->EkipQuery.Open();
        GridDef d;
        // The titles are numbers because the grid shares its width by them: 1 and 3 give OKOD a
        // quarter and ACIKLAMA three quarters.
        for (auto [baslik, alan] : {std::pair{"1", "OKOD"}, std::pair{"3", "ACIKLAMA"}}) {
            GridColumnDef c;
            c.caption = QString::fromLatin1(baslik);
            c.fieldName = QString::fromLatin1(alan);
            d.columns << c;
        }
        p->EkipGrid->setGridDef(d);
        p->EkipAnahtarAlan = QStringLiteral("OKOD");
        // The moving and sizing tests calculate from this position and size; a change here shifts
        // their expected rectangles.
        p->setGeometry(100, 100, 150, 200);
        p->show();
        return p;
    }

    // Sends one mouse event directly to `w`, with `at` in its own coordinates. `held` is the state
    // after the event, so a release passes NoButton there and names the released button in `b`.
    // The global point is worked out from where the widget is now, so after a panel has moved the
    // same `at` means another place on the screen.
    static void fare(QWidget* w, QEvent::Type t, QPoint at, Qt::MouseButtons held, Qt::MouseButton b = Qt::NoButton)
    {
        QMouseEvent e(t, QPointF(at), QPointF(w->mapToGlobal(at)), b, held, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    QWidget surface;
};

TEST_F(VortaEkip5Test, ANewColumnIsHiddenAtItsSizeWithItsDefaults)
{
    TVortaEkip5 p;
    EXPECT_FALSE(p.isVisibleTo(nullptr));
    EXPECT_EQ(p.size(), QSize(150, 200));
    EXPECT_EQ(p.lineWidth(), 3);
    EXPECT_EQ(p.minimumSize(), QSize(100, 50));
    EXPECT_TRUE(p.EkipIsAl);
    // 8404992 is 0x804000. With blue in the high byte and red in the low one, that is blue 128,
    // green 64 and red 0, the QColor(0, 64, 128) looked for in the style sheet.
    EXPECT_EQ(p.EkipRenk(), 8404992u);
    EXPECT_TRUE(p.EkipGrid->view()->styleSheet().contains(QColor(0, 64, 128).name())); // BGR 8404992
    // isVisibleTo(&p) asks whether the child would appear once the panel is shown. A plain
    // isVisible() would be false for any child here, as the panel itself is hidden.
    EXPECT_FALSE(p.EkipGrid->groupPanel()->isVisibleTo(&p));
    EXPECT_EQ(p.EkipGrid->font().pointSize(), 10);
    EXPECT_FALSE(p.findChild<QLabel*>(QStringLiteral("EkipSemtBaslik"))->isVisibleTo(&p));
    auto* baslik = p.findChild<QLabel*>(QStringLiteral("EkipBaslik"));
    EXPECT_EQ(baslik->height(), 20);
    // The header colour of a column without focus; the focus test expects it again once the focus
    // has moved on.
    EXPECT_EQ(baslik->palette().color(QPalette::Window), QColor(122, 150, 223));
    TVortaEkipDetay5 d;
    EXPECT_FALSE(d.isVisibleTo(nullptr));
    EXPECT_EQ(d.size(), QSize(300, 150));
    EXPECT_FALSE(d.EkipMasDet());
}

TEST_F(VortaEkip5Test, StepAndStateColumnsNumberAndShowTechniciansDifferently)
{
    // With an empty `islah` the column takes its number from EkipCompNo and joins the technicians
    // with " - "; a second name of blanks drops the separator too. With "A" the number is 0 and
    // the names are blank, although the same setters were called.
    struct Case {
        const char* islah;
        const char *t1, *t2;
        double no;
        const char* durum;
    } cases[] = {{"", "Ali", "Veli", 4, "Ali - Veli"}, {"", "Ali", "  ", 4, "Ali"}, {"A", "Ali", "Veli", 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.durum);
        TVortaEkip5 p;
        // Set before the number and the names, so that the setters already meet the kind of column
        // under test.
        p.EkipIslah = QString::fromUtf8(c.islah);
        p.setEkipCompNo(4);
        p.setEkipTekn1(QString::fromUtf8(c.t1));
        p.setEkipTekn2(QString::fromUtf8(c.t2));
        EXPECT_EQ(p.EkipNo(), c.no);
        // The component number stays 4 even where EkipNo reports 0.
        EXPECT_EQ(p.EkipCompNo(), 4);
        EXPECT_EQ(p.durumMetni(1), QString::fromUtf8(c.durum));
        if (*c.islah) { EXPECT_TRUE(p.EkipTekn1().isEmpty()); }
    }
}

TEST_F(VortaEkip5Test, TheHeaderMovesThePanelAndTheEdgesResizeItDownToTheMinimum)
{
    TVortaEkip5* p = kolon();
    auto* baslik = p->findChild<QLabel*>(QStringLiteral("EkipBaslik"));
    // The pointer goes from (30, 10) to (70, 40), which is 40 right and 30 down, so the panel
    // moves from (100, 100) to (140, 130).
    fare(baslik, QEvent::MouseButtonPress, {30, 10}, Qt::LeftButton, Qt::LeftButton);
    fare(baslik, QEvent::MouseMove, {70, 40}, Qt::LeftButton);
    // The panel has already moved, so this point now lies further along on the screen. The
    // position expected below shows that a release adds no movement of its own.
    fare(baslik, QEvent::MouseButtonRelease, {70, 40}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(p->pos(), QPoint(140, 130));
    // Pressing the header gives the grid the focus. Without a focus window no widget can hold it,
    // and the check then passes.
    EXPECT_TRUE(p->EkipGrid->view()->hasFocus() || !QApplication::focusWindow());

    // `at` is the press inside the panel, `by` the way dragged, `after` the geometry on the
    // surface. Dragging the top-left corner by -10 moves the origin and adds 10 to both sizes, so
    // the bottom-right corner stays put. Pulling the top edge down by 300 stops at height 50: the
    // bottom remains at 130 + 200 = 330, which puts the top at 280.
    struct Case {
        QPoint at, by;
        QRect after;
    } cases[] = {
        {{149, 100}, {30, 0}, {140, 130, 180, 200}},   // right edge
        {{75, 199}, {0, 20}, {140, 130, 150, 220}},    // bottom edge
        {{1, 1}, {-10, -10}, {130, 120, 160, 210}},    // top-left corner
        {{149, 100}, {-120, 0}, {140, 130, 100, 200}}, // not narrower than 100
        {{75, 1}, {0, 300}, {140, 280, 150, 50}},      // not lower than 50
        {{75, 100}, {50, 50}, {140, 130, 150, 200}},   // inside: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after.width());
        // Each case starts again from the same rectangle, because the one before has changed it.
        p->setGeometry(140, 130, 150, 200);
        fare(p, QEvent::MouseButtonPress, c.at, Qt::LeftButton, Qt::LeftButton);
        fare(p, QEvent::MouseMove, c.at + c.by, Qt::LeftButton);
        fare(p, QEvent::MouseButtonRelease, c.at + c.by, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(p->geometry(), c.after);
    }
}

TEST_F(VortaEkip5Test, TheCursorZoneIsWiderThanTheSizingZone)
{
    // The last argument of ekipKenari is the depth of the edge zone. With 6 the point (1, 5) is
    // near the left and the top; with 3 the height of 5 is too far down and only the left remains.
    const QSize s(150, 200);
    // 5 px below the top on the left border: the corner cursor, but only the left edge sizes.
    EXPECT_EQ(ekipKenarImleci(ekipKenari({1, 5}, s, 6)), Qt::SizeFDiagCursor);
    EXPECT_EQ(ekipKenari({1, 5}, s, 3), int(kenarSol));
    // 148 and 198 lie within 3 pixels of the far edges at 150 and 200. The bottom-right corner
    // shares its diagonal with the top-left; the top-right, on the next line, needs the other one.
    EXPECT_EQ(ekipKenarImleci(ekipKenari({148, 198}, s, 3)), Qt::SizeFDiagCursor);
    EXPECT_EQ(ekipKenarImleci(ekipKenari({148, 1}, s, 3)), Qt::SizeBDiagCursor);
    EXPECT_EQ(ekipKenarImleci(ekipKenari({75, 1}, s, 3)), Qt::SizeVerCursor);
    EXPECT_EQ(ekipKenarImleci(ekipKenari({1, 100}, s, 3)), Qt::SizeHorCursor);
    EXPECT_EQ(ekipKenarImleci(ekipKenari({75, 100}, s, 6)), Qt::ArrowCursor);
}

TEST_F(VortaEkip5Test, ColumnsShareTheWidthLess25ByTheirNumericTitles)
{
    // 125 less 25 leaves 100, split 1 to 3 into 25 and 75. The widths of 10 passed in play no part
    // when the titles are numbers.
    EXPECT_EQ(ekipSutunGenislikleri({{"1", 10}, {"3", 10}}, 125), (QList<int>{25, 75}));
    // A title that is not a number keeps its column's width: Kod stays at 40 and the other column
    // gets the remaining 60 of the 100.
    EXPECT_EQ(ekipSutunGenislikleri({{"Kod", 40}, {"60", 10}}, 125), (QList<int>{40, 60}));
    EXPECT_EQ(ekipSutunGenislikleri({{"0", 30}, {"0", 20}}, 125), (QList<int>{30, 20})); // nothing to share
    EXPECT_TRUE(ekipSutunGenislikleri({}, 125).isEmpty());
    TVortaEkip5* p = kolon();
    // The border of 3 on both sides turns 231 into 225, and 25 less leaves 200, which the titles 1
    // and 3 split into 50 and 150.
    p->resize(231, 200); // contents 225: 200 to share
    EXPECT_EQ(p->EkipGrid->view()->columnWidth(0), 50);
    EXPECT_EQ(p->EkipGrid->view()->columnWidth(1), 150);
}

TEST_F(VortaEkip5Test, EnterOpensLikeADoubleClickAndTheRowCountShows)
{
    TVortaEkip5* p = kolon();
    // Text 0 of the status is the number of rows; text 1, tested above, is the technicians.
    EXPECT_EQ(p->durumMetni(0), QStringLiteral("3"));
    QObject* gonderen = nullptr;
    p->OnEkipGridDblClick = [&](QObject* s) { gonderen = s; };
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the inner table view, yet the handler must receive the DataGrid around it as
    // sender, just as for a double click.
    QApplication::sendEvent(p->EkipGrid->view(), &enter);
    EXPECT_EQ(gonderen, p->EkipGrid);
    // The query is closed before its text changes and then opened again. The count must follow the
    // new result without any call on the panel.
    p->EkipQuery.Close();
    p->EkipQuery.SQL = QStringLiteral("SELECT OKOD FROM OKOD WHERE 1=0");
    p->EkipQuery.Open();
    EXPECT_EQ(p->durumMetni(0), QStringLiteral("0"));
}

TEST_F(VortaEkip5Test, ADragStartsAfterFivePixelsOverARowWhileTheColumnGivesJobs)
{
    TVortaEkip5* p = kolon();
    TVortaEkip5* bos = kolon(true);
    // Despite its name this is the middle of the second row, model index 1, which is why the drag
    // below carries K2. The point is in the viewport's coordinates.
    const QPoint row0 = p->EkipGrid->view()->visualRect(p->EkipGrid->model()->index(1, 0)).center();
    // The distance is the sum of both directions: 2 + 2 = 4 is too short, 3 + 2 = 5 is enough.
    EXPECT_FALSE(p->surukleBaslar(row0, row0 + QPoint(2, 2)));
    EXPECT_TRUE(p->surukleBaslar(row0, row0 + QPoint(3, 2)));
    EXPECT_FALSE(p->surukleBaslar({5, 190}, {5, 199}));            // below the last row
    EXPECT_FALSE(bos->surukleBaslar(row0, row0 + QPoint(10, 0))); // an empty column
    // With EkipIsAl off, even a move of 10 pixels over a row starts nothing. It is switched on
    // again for the real drag below.
    p->EkipIsAl = false;
    EXPECT_FALSE(p->surukleBaslar(row0, row0 + QPoint(10, 0)));
    p->EkipIsAl = true;

    // A real drag carries the row's key; a move of 4 pixels does not start one.
    QWidget* vp = p->EkipGrid->view()->viewport();
    // An item view receives its mouse events on the viewport, so they are sent there and not to
    // the view.
    fare(vp, QEvent::MouseButtonPress, row0, Qt::LeftButton, Qt::LeftButton);
    fare(vp, QEvent::MouseMove, row0 + QPoint(4, 0), Qt::LeftButton);
    EXPECT_FALSE(p->EkipGrid->findChild<QDrag*>());
    // Whatever the platform does with the drag, a release ends it.
    QTimer ende;
    // Running a drag can block inside the mouse move in an event loop of its own. The timer must
    // therefore be started before that move: it fires within the loop and sends the release from
    // there.
    ende.setSingleShot(true);
    QObject::connect(&ende, &QTimer::timeout, [&] { fare(vp, QEvent::MouseButtonRelease, row0, Qt::NoButton, Qt::LeftButton); });
    ende.start(0);
    fare(vp, QEvent::MouseMove, row0 + QPoint(8, 0), Qt::LeftButton);
    // The QDrag is a child of the grid and still there when the move returns, so its key can be
    // read from it.
    auto* d = p->EkipGrid->findChild<QDrag*>();
    ASSERT_TRUE(d);
    EXPECT_EQ(QString::fromUtf8(d->mimeData()->data(QString::fromLatin1(kEkipMimeType))), QStringLiteral("K2"));
}

TEST_F(VortaEkip5Test, TheCardsLabelsFollowItsRecordAndItsListDocksUnderThem)
{
    TVortaEkipDetay5 d(&surface);
    d.show();
    d.EkipQuery.Connection = &db();
    d.EkipListQuery.Connection = &db();
    d.resize(300, 200);
    // A field at top 0 is not added: its caption "Yok :" is absent from the lines below, though
    // its field exists in the query.
    d.SahaEkle(0, QStringLiteral("OKOD"), QStringLiteral("Yok :"));
    d.SahaEkle(28, QStringLiteral("OKOD"), QStringLiteral("Kod :"));
    d.SahaEkle(46, QStringLiteral("ACIKLAMA"), QStringLiteral("Açıklama :"));
    // No record is open yet, so the lines hold only the captions; the values join them after Open
    // below.
    EXPECT_EQ(d.satirlar(), (QStringList{"Kod :", "Açıklama :"}));
    // Labels at left 5, at least 70 wide, right-aligned; values 10 pixels after them.
    auto* etiket = d.findChild<QLabel*>(QStringLiteral("lblACIKLAMA"));
    EXPECT_EQ(etiket->pos(), QPoint(5, 46));
    EXPECT_GE(etiket->width(), 70);
    EXPECT_TRUE(etiket->alignment() & Qt::AlignRight);
    // The value starts at the label's width plus 10: for a label 70 wide that is x = 80, with the
    // label itself ending at 75.
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("dblblACIKLAMA"))->pos(), QPoint(etiket->width() + 10, 46));
    // Both labels have the same width, whatever their captions, so that the values line up.
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblOKOD"))->width(), etiket->width());
    d.EkipQuery.SQL = QStringLiteral("SELECT OKOD, ACIKLAMA FROM OKOD WHERE OKOD='K2'");
    d.EkipQuery.Open();
    EXPECT_EQ(d.satirlar(), (QStringList{"Kod : K2", "Açıklama : Satır 2"}));
    // Parked to the right of the card, 2 × 2, under the header.
    EXPECT_EQ(d.EkipGrid->geometry(), QRect(310, 26, 2, 2));
    d.EkipCompNo = 13;
    // Switching the list on docks it below the fields. Its top is 76, which is 30 under the last
    // field's top of 46.
    d.setEkipMasDet(true);
    EXPECT_TRUE(d.EkipMasDet());
    // 200 − 46 − 20 − 3 − 10 = 121 high, at the bottom inside the bevel.
    EXPECT_EQ(d.EkipGrid->geometry(), QRect(3, 76, 294, 121));
    // A docked list follows the card: 320 less two borders of 3 is 314 wide, and 260 − 46 − 20 − 3
    // − 10 is 181 high, while the top stays at 76.
    d.resize(320, 260);
    EXPECT_EQ(d.EkipGrid->geometry(), QRect(3, 76, 314, 181));
    // Switched off, the list goes back to its parking place, 10 pixels beyond the card's present
    // width: 320 + 10 = 330, where it was 310 before.
    d.setEkipMasDet(false);
    EXPECT_EQ(d.EkipGrid->geometry(), QRect(330, 26, 2, 2));
    d.setEkipYaziRenk(255); // red
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblOKOD"))->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(VortaEkip5Test, EnteringAColumnLightsItsHeaderAndFiresItsAfterScroll)
{
    TVortaEkip5* a = kolon();
    TVortaEkip5* b = kolon();
    int kaydirma = 0;
    // The handler is attached after kolon() has opened the query, so the opening is not counted.
    a->EkipQuery.AfterScroll = [&](DataSet&) { ++kaydirma; };
    surface.activateWindow();
    a->EkipGrid->view()->setFocus();
    // Activation and focus changes may arrive as events, so they are processed before the focus is
    // looked at.
    QApplication::processEvents();
    // The colours and the count below depend on real focus, so without it the test is skipped and
    // not failed.
    if (!a->EkipGrid->view()->hasFocus()) GTEST_SKIP() << "no focus offscreen";
    auto renk = [](TVortaEkip5* p) {
        return p->findChild<QLabel*>(QStringLiteral("EkipBaslik"))->palette().color(QPalette::Window);
    };
    EXPECT_TRUE(a->odakta());
    EXPECT_EQ(renk(a), QColor(0, 84, 227));
    // Entering the column fires AfterScroll exactly once, although the current record has not
    // changed.
    EXPECT_EQ(kaydirma, 1);
    b->EkipGrid->view()->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(a->odakta());
    EXPECT_EQ(renk(a), QColor(122, 150, 223));
    EXPECT_EQ(renk(b), QColor(0, 84, 227));
}

TEST_F(VortaEkip5Test, TheDistrictHeaderShowsTrimmedUnderTheCaptionAndHidesWhenBlank)
{
    TVortaEkip5* p = kolon();
    p->setEkipCaption(QStringLiteral("Ekip 1"));
    auto* semt = p->findChild<QLabel*>(QStringLiteral("EkipSemtBaslik"));
    auto* baslik = p->findChild<QLabel*>(QStringLiteral("EkipBaslik"));
    p->setEkipSemt(QStringLiteral("  Konak  "));
    // Lets the layout run, since the positions of the two headers are compared below.
    QApplication::processEvents();
    EXPECT_EQ(p->EkipSemt(), QStringLiteral("Konak"));
    EXPECT_TRUE(semt->isVisible());
    EXPECT_TRUE(semt->alignment() & Qt::AlignHCenter);
    EXPECT_LT(baslik->y(), semt->y()); // the caption stays on top
    EXPECT_EQ(baslik->text(), QStringLiteral("Ekip 1"));
    // Trimming leaves nothing of the blanks, which counts as no district and hides the header
    // again.
    p->setEkipSemt(QStringLiteral("   "));
    QApplication::processEvents();
    EXPECT_TRUE(p->EkipSemt().isEmpty());
    EXPECT_FALSE(semt->isVisible());
}

TEST_F(VortaEkip5Test, ACornerSizesBothEdgesAndTheCursorZoneReachesFurther)
{
    TVortaEkip5* p = kolon();
    // A press within 3 px of both edges takes the corner.
    fare(p, QEvent::MouseButtonPress, {1, 1}, Qt::LeftButton, Qt::LeftButton);
    // From (1, 1) to (-9, -19) is 10 left and 20 up: the origin goes from (100, 100) to (90, 80),
    // and the size from 150 × 200 to 160 × 220.
    fare(p, QEvent::MouseMove, {-9, -19}, Qt::LeftButton);
    fare(p, QEvent::MouseButtonRelease, {-9, -19}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(p->geometry(), QRect(90, 80, 160, 220));
    // 5 px below the top on the left border: the diagonal cursor, but the press sizes the left
    // edge only.
    fare(p, QEvent::MouseMove, {1, 5}, Qt::NoButton);
    // The move before this had no button down, so it changes the cursor and sizes nothing.
    EXPECT_EQ(p->cursor().shape(), Qt::SizeFDiagCursor);
    fare(p, QEvent::MouseButtonPress, {1, 5}, Qt::LeftButton, Qt::LeftButton);
    // The pointer also goes 10 up, but only the left edge was taken: x goes from 90 to 80 and the
    // width from 160 to 170, while y and the height stay.
    fare(p, QEvent::MouseMove, {-9, -5}, Qt::LeftButton);
    fare(p, QEvent::MouseButtonRelease, {-9, -5}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(p->geometry(), QRect(80, 80, 170, 220));
    // The card's cursor zone is the bevel alone.
    TVortaEkipDetay5 d(&surface);
    d.setGeometry(300, 100, 300, 150);
    d.show();
    // The same point as on the column, but 5 is outside a zone of 3, so only the left edge counts
    // and the cursor is horizontal.
    fare(&d, QEvent::MouseMove, {1, 5}, Qt::NoButton);
    EXPECT_EQ(d.cursor().shape(), Qt::SizeHorCursor);
}

TEST_F(VortaEkip5Test, TheCardsListIsPaintedInTheTextColourWithTheCurrentRowSkyBlueWhileFocused)
{
    TVortaEkipDetay5 d(&surface);
    d.setGeometry(300, 100, 300, 200);
    d.show();
    d.EkipListQuery.Connection = &db();
    d.EkipListQuery.SQL = QStringLiteral("SELECT OKOD, ACIKLAMA FROM OKOD ORDER BY OKOD");
    d.EkipListQuery.Open();
    d.setEkipMasDet(true);
    // 65280 is 0x00FF00, pure green. It becomes the background of the rows, while their text stays
    // black.
    d.setEkipYaziRenk(65280);
    DataGrid* g = d.EkipGrid;
    ASSERT_EQ(d.EkipListQuery.RecNo(), 1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // ASSERT, because the result is dereferenced on the next lines.
        ASSERT_TRUE(g->rowColors(i));
        // The grid may or may not have the focus at this point, so the colour of the current row
        // is expected accordingly.
        const bool gok = i == 0 && g->view()->hasFocus();
        EXPECT_EQ(g->rowColors(i)->background, gok ? QColor(166, 202, 240) : QColor(0, 255, 0));
        EXPECT_EQ(g->rowColors(i)->text, QColor(Qt::black));
    }
    surface.activateWindow();
    g->view()->setFocus();
    QApplication::processEvents();
    if (!g->view()->hasFocus()) GTEST_SKIP() << "no focus offscreen";
    // Moving the query to K2 must take the sky blue along to row 1 and give row 0 its green back.
    d.EkipListQuery.Locate("OKOD", QStringLiteral("K2"));
    EXPECT_EQ(g->rowColors(1)->background, QColor(166, 202, 240));
    EXPECT_EQ(g->rowColors(0)->background, QColor(0, 255, 0));
}

TEST_F(VortaEkip5Test, APictureTakesThePlaceOfItsCellsText)
{
    TVortaEkip5* p = kolon();
    p->resize(300, 200);
    QPixmap kirmizi(8, 8);
    kirmizi.fill(Qt::red);
    // The hook gets the row's values and the field name. Only the OKOD cell of K1 receives a
    // picture; a null pixmap is returned for the rest.
    p->EkipHucreResmi = [&](const RowValues& r, const QString& alan) {
        return alan == QLatin1String("OKOD") && r.value(QStringLiteral("OKOD")).toString() == QLatin1String("K1") ? kirmizi
                                                                                                                 : QPixmap();
    };
    QApplication::processEvents();
    QTableView* v = p->EkipGrid->view();
    // grab() paints the viewport into an image, so the pixels can be found with the same
    // coordinates that visualRect returns.
    const QImage resim = v->viewport()->grab().toImage();
    const QRect hucre = v->visualRect(v->model()->index(0, 0));
    EXPECT_EQ(QColor(resim.pixel(hucre.center())), QColor(Qt::red));
    // The same column one row down, where the hook gave no picture: red here would mean that the
    // picture is not tied to its row.
    const QRect ikinci = v->visualRect(v->model()->index(1, 0));
    EXPECT_NE(QColor(resim.pixel(ikinci.center())), QColor(Qt::red));
}

} // namespace
