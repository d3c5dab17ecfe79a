// The activity board through its handlers, on the engine of the run.
#include "core/raporyazdir.h"
#include "fieldteams/aktsteplist.h"
#include "fieldteams/calendartext.h"
#include "fieldteams/ekipgonder.h"
#include "fieldteams/tests/akttakipfixture.h"
#include "reporting/tests/pdftext.h"
#include "service/kodaktar.h"
#include "testing/testfirm.h"
#include "testing/formopening.h"

#include <QMenu>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace vx;
using vx::testing::AktTakip;
using vx::testing::day;

namespace {

// "Std.Ekran" of the board's "Diğer" menu, as a user finds it there.
QAction* stdEkran(TakipPanosu* b)
{
    for (QAction* a : b->PopupDiger->actions())
        if (a->text() == QStringLiteral("Std.Ekran")) return a;
    return nullptr;
}


// Texts of the visible tool buttons, in toolbar order. The cast skips separators and widgets that
// are no tool button. Visibility is asked of the action and not of the button, so the answer does
// not depend on the window being on screen.
QStringList gorunenDugmeler(TakipPanosu* b)
{
    QStringList out;
    for (QAction* a : b->ToolBar2->actions())
        if (auto* t = qobject_cast<QToolButton*>(b->ToolBar2->widgetForAction(a)); t && a->isVisible()) out << t->text();
    return out;
}

// The lists are compared whole and in order, so a command that is added, lost, renamed or moved
// fails here, as does a changed shortcut or order field.
TEST_F(AktTakip, TheBoardOpensItsSetWithTheActivityCommandsAndNoRightsOrBulkCommands)
{
    ac();
    EXPECT_EQ(board->windowTitle(), QStringLiteral("Aktivite Takip Ekranı"));
    EXPECT_EQ(gorunenDugmeler(board), (QStringList{"İş Planı", "Ekip İşlem", "Diğer", "Görüşme No", "< Tamamı >", "Aşağı",
                                                   "Yukarı", "Ana", "Ekr.Kaydet", "Ekr.İptal", "Çıkış"}));
    EXPECT_EQ(board->tbIsPlani->toolTip(), QStringLiteral("Standart Ekran"));
    QStringList menu;
    for (QAction* a : board->EkipMenu->actions())
        menu << a->text() + (a->shortcut().isEmpty() ? QString() : u'=' + a->shortcut().toString());
    EXPECT_EQ(menu, (QStringList{"Acil=Space", "Yeni Kayıt=F2", "İş Dökümü=F4", "Aktivite Ara=F5", "İşlem Başladı",
                                 "İşlem Bitti", "Standart Ekran", "Araç Çubuğu", "Kod Değiştir", "Gönder"}));
    QStringList sira;
    for (QAction* a : board->PopupOrder->actions()) sira << a->text() + u'=' + a->data().toString();
    EXPECT_EQ(sira, (QStringList{"Görüşme No=GORUSNO", "C.H.Kodu=KODU", "Görüşme Tarihi=TARIH,BASSAAT",
                                 "Ran.Tarihi=RTARIH,RSAAT", "İş Sıra No=ISSIRANO"}));
    QStringList adlar;
    for (EkipPaneli* p : board->paneller()) adlar << p->objectName();
    // N_12 has to be missing: step 12 has a row in the set, but that row is not active.
    EXPECT_EQ(adlar, (QStringList{"N_1", "N_2", "N_10", "N_11", "N_20"}));
    // The board's own grid columns; RSAAT as hours and minutes.
    ASSERT_EQ(kol(1)->EkipGrid->gridDef().columns.size(), 3);
    EXPECT_EQ(kol(1)->EkipGrid->gridDef().columns[0].fieldName, QStringLiteral("KODU"));
    EXPECT_EQ(kol(1)->EkipQuery.FieldByName("FIRMA").asString(), QStringLiteral("Deneme Ltd"));
    QAbstractItemModel* m = kol(1)->EkipGrid->view()->model();
    EXPECT_EQ(m->data(m->index(0, 2)).toString(), QStringLiteral("14:05"));
    // The people of step 1, TEKN and TEKN2, joined with " - ".
    EXPECT_EQ(kol(1)->durumMetni(1), QStringLiteral("P1 - P2"));
}

// "Std.Ekran" in "Diğer" puts a panel moved by hand back into the standard screen.
TEST_F(AktTakip, StdEkranInTheOtherMenuRestoresTheStandardScreen)
{
    ac();
    board->EkipZemin->resize(1206, 606); // w = 200, h = 300
    QAction* a = stdEkran(board);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isVisible());
    // Both panels leave their places first, so the check below cannot pass on positions that were
    // right from the start.
    kol(1)->setGeometry(400, 90, 150, 120);
    kol(2)->setGeometry(10, 10, 60, 60);
    a->trigger();
    // The first panel starts at 3 and is 197 wide, so the second starts at 3 + 197 = 200.
    EXPECT_EQ(kol(1)->geometry(), QRect(3, 3, 197, 300));
    EXPECT_EQ(kol(2)->geometry(), QRect(200, 3, 197, 300));
}

// AKTEKIPSURE is in seconds and the timer in milliseconds, so 20 gives 20000; both "0" and a blank
// value leave the timer off. EKIPSURE is set the opposite way in each case, so a board that reads
// the wrong parameter fails.
TEST_F(AktTakip, TheTimerFollowsTheBoardsOwnParameter)
{
    struct Case {
        const char* akt;
        const char* ekip;
        bool acik;
        int aralik;
    } cases[] = {{"0", "30", false, 0}, {"20", "0", true, 20000}, {"", "30", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.akt);
        param("AKTEKIPSURE", c.akt);
        param("EKIPSURE", c.ekip);
        ac();
        EXPECT_EQ(board->EkipTakipTimer.isActive(), c.acik);
        if (c.acik) { EXPECT_EQ(board->EkipTakipTimer.interval(), c.aralik); }
        // The next round has to open a new board under its own parameters. `board` is a QPointer
        // and turns null here.
        delete board.data();
    }
}

// User 5 gets a KULLAN row but none in KULLANH, so the user holds no right at all. Each pair of
// columns is then tried as target and source.
TEST_F(AktTakip, EveryColumnTakesAndGivesForAUserWithoutAnyRight)
{
    insert("KULLAN", {{"KNO", "5"}, {"ADI", "Beş"}});
    scope.user("5");
    // The choice file goes by user code, and the one from the fixture belongs to user 99; without
    // this file user 5 would have no set chosen.
    writeChoiceFileFor("5");
    ac();
    EXPECT_EQ(board->paneller().size(), 5);
    for (TVortaEkip5* hedef : board->kolonlar())
        for (TVortaEkip5* kaynak : board->kolonlar()) {
            SCOPED_TRACE((hedef->objectName() + " <- " + kaynak->objectName()).toStdString());
            EXPECT_TRUE(hedef->EkipIsAl);
            // The one refused pair is a column dropped on itself.
            EXPECT_EQ(board->VortaEkipDragOver(hedef->EkipGrid, kaynak->EkipGrid), hedef != kaynak);
        }
    for (QToolButton* b : {board->ToolButton7, board->tbKaydet, board->tbEkipIslem, board->tbIsPlani, board->tbOrder,
                           board->tbRandevuList, board->ToolButton5, board->ToolButton6})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
}

// Activities 502 and 503 belong to state columns and carry the same two days as 500 and 504. They
// must stay in view whichever day is chosen, while the step columns show only the activities of
// that day.
TEST_F(AktTakip, AnAppointmentDayFiltersTheStepColumnsOnlyAndLeavesTheStatesUnread)
{
    ac();
    struct Case {
        const char* tarih;
        QStringList adim1, adim2;
    } cases[] = {
        {"20.03.2024", {"C1"}, {}},
        {"21.03.2024", {}, {"C5"}},
        {"< Tamamı >", {"C1", "C2"}, {"C5", "C1"}},
    };
    // A state's new activity stays off its column while only a day is chosen.
    insert("GORUSMELER", {{"GORUSNO", 508}, {"KODU", "C8"}, {"EKIPNO", 0}, {"ISLAH", "W"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tarih);
        board->PopupRandevuClick(QString::fromUtf8(c.tarih));
        EXPECT_EQ(kodlar(1), c.adim1);
        EXPECT_EQ(kodlar(2), c.adim2);
        EXPECT_EQ(kodlar(10), (QStringList{"C3"}));
        EXPECT_EQ(kodlar(11), (QStringList{"C4"}));
    }
    // A full refresh reads the state columns as well, so C8, inserted before the days were chosen,
    // appears only now.
    board->EkipleriYenile();
    EXPECT_EQ(kodlar(11), (QStringList{"C4", "C8"}));
    // Days of the steps' activities only, newest first; no entry for the ones without a day.
    QStringList menu;
    for (QAction* a : board->PopupRandevu->actions())
        if (!a->isSeparator()) menu << a->text() + u'=' + a->data().toString();
    // Each day counts one activity. The 21st counts 504 but not 503, which is on no step, nor 505,
    // whose state Z the board does not know. The 22nd comes from 507, although its step 3 has no
    // column. 501 has no day and 506 only the empty date, so neither gives an entry.
    EXPECT_EQ(menu, (QStringList{"< Tamamı >=< Tamamı >", "(    1 )  22.03.2024 Cuma=22.03.2024",
                                 "(    1 )  21.03.2024 Perşembe=21.03.2024", "(    1 )  20.03.2024 Çarşamba=20.03.2024"}));
}

// Guards the reading plan and not just the result: with 20000 closed rows in the table, each read
// of GORUSMELER must still go through the named index.
TEST_F(AktTakip, AmongManyClosedActivitiesTheBoardReadsTheOpenOnesThroughTheStateIndex)
{
    // I % 4 spreads the closed rows over steps 0 to 3, and all of them carry a day from the menu.
    // Only their state K keeps them off the columns, so a read that forgets the state would show
    // "CK".
    db().exec("WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I+1 FROM N WHERE I<20000) "
              "INSERT INTO GORUSMELER (GORUSNO, KODU, EKIPNO, ISLAH, RTARIH, ISSIRANO, ACIL) "
              "SELECT 1000+I, 'CK', I % 4, 'K', :R, 0, 'H' FROM N",
              {{"R", day(2024, 3, 20)}});
    // The rows arrived in bulk; without fresh statistics the database would plan its reads for the
    // small table it had before.
    db().refreshStatistics();
    // Collects the reads sent while the board opens and while its timer handler runs once. The
    // handler is called directly, so the test need not wait for a timer that the fixture switches
    // off.
    const auto sent = vx::testing::openDocumentReads(db(), [this] {
        ac();
        board->EkipTakipTimerTimer();
    });
    // Without a lower bound, an empty collection would let the loop below pass without checking
    // anything.
    ASSERT_GE(sent.size(), 5u); // the date menu and the four columns at least
    for (const auto& s : sent)
        vx::testing::expectReadThroughIndex(db(), s, QStringLiteral("GORUSMELER"), QStringLiteral("IX_GORUSMELER_ISLAH_EKIPNO"));
    for (double no : {1, 2, 10, 11}) EXPECT_FALSE(kodlar(no).contains("CK")) << no;
}

// User 5 holds code Y1 only. Of step 1's two activities 500 (Y1) stays and 501 (Y2) goes; state
// column 10 becomes empty because its only activity, 502, carries Y2.
TEST_F(AktTakip, TheAuthorityConditionKeepsOtherCodesActivitiesOff)
{
    db().exec("UPDATE GORUSMELER SET YETKIKODU='Y1' WHERE GORUSNO=500");
    db().exec("UPDATE GORUSMELER SET YETKIKODU='Y2' WHERE GORUSNO IN (501, 502)");
    insert("KULLAN", {{"KNO", "5"}, {"ADI", "Beş"}});
    insert("KULLANH", {{"KNO", "5"}, {"YETKIKODU", "Y1"}});
    scope.user("5");
    writeChoiceFileFor("5");
    ac();
    EXPECT_EQ(kodlar(1), (QStringList{"C1"}));
    EXPECT_TRUE(kodlar(10).isEmpty());
}

// The expected rows are in the form of satir: step, state, order number, two people, day. A drop
// on a step writes the step and leaves the state; a drop on a state writes step 0 and the new
// state. The order number goes back to 0 either way, as with 501, which had 2.
TEST_F(AktTakip, ADropMovesTheActivityWithTheStepsPeopleOnlyWhereItHasThem)
{
    ac();
    struct Case {
        const char* ad;
        const char* tarih;
        double kaynak, hedef, no;
        const char* satir;
    } cases[] = {
        {"a step without people keeps them", "< Tamamı >", 1, 2, 501, "2|F|0|G1|G2|-"},
        {"a step with people and a day", "20.03.2024", 11, 1, 503, "1|W|0|P1|P2|20.03.2024"},
        {"a state takes it off the step", "20.03.2024", 1, 11, 500, "0|W|0|G1|G2|20.03.2024"},
        {"a state's state is written", "< Tamamı >", 2, 10, 504, "0|Y|0|G1|G2|21.03.2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ad);
        // The day must be chosen before the drop, because the drop writes it to the activity. With
        // "< Tamamı >" chosen the activity keeps its own day, as 504 keeps the 21st.
        board->PopupRandevuClick(QString::fromUtf8(c.tarih));
        birak(c.kaynak, c.hedef, c.no);
        EXPECT_EQ(satir(c.no), QString::fromUtf8(c.satir));
    }
    board->PopupRandevuClick(QStringLiteral("< Tamamı >"));
    // The cases share one board, so the columns show their sum: 503 left state 11 and 500 came,
    // while 504 joined 502 in state 10.
    EXPECT_EQ(kodlar(11), (QStringList{"C1"}));
    EXPECT_EQ(kodlar(10), (QStringList{"C3", "C5"}));
}

TEST_F(AktTakip, WritesOfAnActivityAnotherUserHoldsAreRefusedWithTheLockMessage)
{
    ac();
    // The lock is taken after the board has opened, so it is the write that meets it and not the
    // opening.
    kilitle(500);
    const QString once = satir(500);
    // satir shows neither BASSAAT nor ACIL, so both are read on their own. The count runs over the
    // whole table and so also catches a stamp on a wrong activity.
    const auto bassaat = [this] { return rows("SELECT COUNT(*) FROM GORUSMELER WHERE BASSAAT IS NOT NULL"); };
    birak(1, 11, 500);
    EXPECT_TRUE(dialogs.lastText().startsWith("Kayıt şu an kullanımdadır.")) << dialogs.lastText().toStdString();
    sec(1, 500);
    // The old message has to go before each new command; otherwise a command that says nothing
    // would pass on the text of the one before.
    dialogs.clear();
    board->IslemBasladi1Click();
    EXPECT_TRUE(dialogs.lastText().startsWith("Kayıt şu an kullanımdadır."));
    dialogs.clear();
    board->Acil1->trigger();
    EXPECT_TRUE(dialogs.lastText().startsWith("Kayıt şu an kullanımdadır."));
    EXPECT_EQ(satir(500), once);
    EXPECT_EQ(bassaat(), QStringList{"0"});
    EXPECT_EQ(rows("SELECT ACIL FROM GORUSMELER WHERE GORUSNO=500"), QStringList{"H"});
}

// Opening by job order renumbers a step's activities from 1. With 7 and 9 stored, 500 becomes 1
// and 501 would become 2, but it is held and keeps 9. The lock and the choice file must therefore
// be in place before the board opens.
TEST_F(AktTakip, TheJobOrderIsRenumberedExceptForAHeldActivity)
{
    db().exec("UPDATE GORUSMELER SET ISSIRANO=7 WHERE GORUSNO=500");
    db().exec("UPDATE GORUSMELER SET ISSIRANO=9 WHERE GORUSNO=501");
    kilitle(501);
    secim(QStringLiteral("Ana;ISSIRANO\n"));
    ac();
    EXPECT_EQ(board->tbOrder->text(), QStringLiteral("İş Sıra No"));
    EXPECT_EQ(rows("SELECT GORUSNO, ISSIRANO FROM GORUSMELER WHERE GORUSNO IN (500, 501) ORDER BY GORUSNO"),
              (QStringList{"500|1", "501|9"}));
    // Down swaps the two numbers, then the order menu decides.
    db().exec("DELETE FROM YKILIT");
    // With the lock row gone, the next refresh catches up and 501 gets its 2.
    board->EkipleriYenile();
    EXPECT_EQ(rows("SELECT ISSIRANO FROM GORUSMELER WHERE GORUSNO=501"), QStringList{"2"});
    sec(1, 500);
    board->ToolButton5Click();
    EXPECT_EQ(kodlar(1), (QStringList{"C2", "C1"}));
    // Under any other order a move could not be seen in the column, so the same kind of command
    // now has to answer with a message.
    board->OrderSelect(QStringLiteral("Görüşme No"), QStringLiteral("GORUSNO"));
    sec(1, 500);
    dialogs.clear();
    board->ToolButton6Click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Sıralama iş sıra no'ya göre olmalı"));
}

// Follows one activity through start, urgent, end and urgent taken back, checking after each step
// both the stored row and the colour. The colours show the rank: working before urgent, urgent
// before finished, finished before the step's own.
TEST_F(AktTakip, TheStampsMarkTheStartAndTheEndAndThePaintFollows)
{
    ac();
    TVortaEkip5* p = kol(1);
    const auto renk = [&](double no) {
        // A focused grid paints its current cell sky blue, which would hide the colour asked for
        // here.
        p->EkipGrid->view()->clearFocus();
        EXPECT_TRUE(p->EkipQuery.Locate("GORUSNO", no));
        // RecNo counts from 1 and the row values from 0, hence the - 1. A cell without a paint of
        // its own gives an invalid QColor, which equals none of the expected ones.
        const auto c = board->VortaEkipDrawColumnCell(p, RowValues(p->EkipQuery, p->EkipQuery.RecNo() - 1));
        return c ? c->background : QColor();
    };
    EXPECT_EQ(renk(500), QColor(0xFD, 0xFE, 0xFF)); // the step's own colour
    EXPECT_TRUE(p->EkipSemt().isEmpty());
    sec(1, 500);
    // The stamp comes from the clock, so it is checked against a span reaching one second to
    // either side of the command.
    const QTime once = QTime::currentTime().addSecs(-1);
    board->IslemBasladi1Click();
    const QTime sonra = QTime::currentTime().addSecs(1);
    Query r(db(), QStringLiteral("SELECT BASSAAT, BITSAAT, ISLAH FROM GORUSMELER WHERE GORUSNO=500"));
    r.exec();
    ASSERT_TRUE(r.next());
    const QTime bas = timeOfDay(r.value(0));
    // Taking off the milliseconds of `once` rounds it down to a full second, so a stamp stored
    // without fractions still falls inside the span.
    EXPECT_TRUE(bas >= once.addMSecs(-once.msec()) && bas <= sonra) << bas.toString().toStdString();
    EXPECT_TRUE(r.value(1).isNull());
    EXPECT_EQ(renk(500), QColor(0, 0, 255));
    // The district of customer C1, shown only while an activity of the column is being worked on;
    // it is empty before the start and again after the end.
    EXPECT_EQ(p->EkipSemt(), QStringLiteral("Konak"));
    sec(1, 500);
    board->Acil1->trigger();
    EXPECT_EQ(rows("SELECT ACIL FROM GORUSMELER WHERE GORUSNO=500"), QStringList{"E"});
    EXPECT_EQ(renk(500), QColor(0, 0, 255)); // working comes before urgent
    sec(1, 500);
    board->IslemBitti1Click();
    Query s(db(), QStringLiteral("SELECT BITSAAT, ISLAH FROM GORUSMELER WHERE GORUSNO=500"));
    s.exec();
    ASSERT_TRUE(s.next());
    EXPECT_TRUE(timeOfDay(s.value(0)).isValid());
    EXPECT_EQ(s.value(1).toString().trimmed(), QStringLiteral("F"));
    EXPECT_TRUE(p->EkipSemt().isEmpty());
    EXPECT_EQ(renk(500), QColor(255, 0, 0)); // urgent before finished
    sec(1, 500);
    // The command toggles: this second press takes the urgent mark off, and the finished colour
    // under it can show.
    board->Acil1->trigger();
    EXPECT_EQ(renk(500), QColor(0, 255, 0));
}

// Reads the colours from the painted picture and not from the draw handler, since the current cell
// depends on the focus and on the style.
TEST_F(AktTakip, TheFocusedGridMarksItsCurrentCellOnlyInSkyBlue)
{
    ac();
    // A widget takes the focus only in a shown and active window, and both take effect through
    // events; without them the ASSERT on hasFocus fails.
    board->show();
    board->activateWindow();
    QApplication::processEvents();
    sec(1, 500);
    QAbstractItemView* v = kol(1)->EkipGrid->view();
    v->setFocus();
    v->setCurrentIndex(v->model()->index(0, 1));
    QApplication::processEvents();
    ASSERT_TRUE(v->hasFocus());
    QImage resim = v->viewport()->grab().toImage();
    // The colour most of the cell's pixels have (text and frame aside).
    const auto renk = [&](int row, int column) {
        // The rectangle is in viewport coordinates and so fits the picture, which is grabbed from
        // the viewport. right() and bottom() still belong to the cell, hence the <= in the loops.
        const QRect r = v->visualRect(v->model()->index(row, column));
        QHash<QRgb, int> say;
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y) ++say[resim.pixel(x, y)];
        QRgb enCok = 0;
        // Keeps the colour with the highest count so far; a colour that was never counted has the
        // value 0, so the first real one always replaces the start value.
        for (auto it = say.cbegin(); it != say.cend(); ++it)
            if (it.value() > say.value(enCok)) enCok = it.key();
        return QColor(enCok);
    };
    const QColor gok(166, 202, 240);
    // The current cell sky blue (the style shades the current item a little).
    const QColor hucre = renk(0, 1);
    // The three channel differences are added up: 13 off in each gives 39 and passes, 14 in each
    // gives 42 and fails.
    EXPECT_LE(std::abs(hucre.red() - gok.red()) + std::abs(hucre.green() - gok.green()) + std::abs(hucre.blue() - gok.blue()), 40)
        << hucre.name().toStdString();
    EXPECT_EQ(renk(0, 0), QColor(0xFD, 0xFE, 0xFF)); // the row's other cells in the step's colour
    EXPECT_EQ(renk(1, 1), QColor(0, 255, 0));       // another row: finished
    // A board marking whole rows paints the row's other cells sky blue too.
    kol(1)->EkipHucreSecimi = false;
    resim = v->viewport()->grab().toImage();
    // This cell is in the marked row but is not the current one, so the style does not shade it
    // and the colour must match exactly.
    EXPECT_EQ(renk(0, 0), gok);
}

// Kolon 0 stands for a code that is nowhere. "c4" is typed in lower case and must still find C4,
// in a state column.
TEST_F(AktTakip, TheSearchFindsACustomerCodeInAnyColumnOrSaysSo)
{
    ac();
    struct Case {
        const char* metin;
        double kolon;
        const char* mesaj;
    } cases[] = {{"c4", 11, ""}, {"C2", 1, ""}, {"X9", 0, "Aradığınız kod bulunamadı"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metin);
        dialogs.clear();
        // The answer has to be ready before the command runs, because the input box waits for it
        // inside trigger().
        dialogs.answerInput(QString::fromUtf8(c.metin));
        board->AktiviteAra1->trigger();
        ASSERT_FALSE(dialogs.shown().isEmpty());
        EXPECT_EQ(dialogs.shown().front().caption, QStringLiteral("Aktivite/Görüşme Arama"));
        EXPECT_EQ(dialogs.shown().front().text, QStringLiteral("Aranacak kodu giriniz"));
        // On a hit this list is empty although the question was shown: texts() does not hold the
        // input prompt, only messages such as the one for a missing code.
        EXPECT_EQ(dialogs.texts(), *c.mesaj ? QStringList{c.mesaj} : QStringList{});
        if (c.kolon > 0) {
            EXPECT_EQ(board->aktifKolon(), kol(c.kolon));
            EXPECT_EQ(kol(c.kolon)->EkipQuery.FieldByName("KODU").asString().toUpper(), QString::fromUtf8(c.metin).toUpper());
        }
    }
}

// Covers both directions: what the board hands to the activity form, and which columns it reads
// again once the form reports its changes.
TEST_F(AktTakip, TheActivityFormOpensOnTheBoardAndHandsItsChangesBack)
{
    QStringList acilan;
    // Stands in for the activity form while in scope. It writes down the options it was called
    // with and returns null, so no window opens.
    ScopedFormOpener kapsam(QStringLiteral("Tfgorusmeler"), [&](const FormOptions& o) -> QWidget* {
            const bool yeni = o.yeni;
            const QString filtre = vx::testing::boundFilter(o);
            QWidget* sahip = o.owner;
            const QString liste = o.liste;
            const QString kod = o.kod;
            acilan << QStringList{yeni ? "yeni" : "kayıt", filtre, liste, kod, sahip == board.data() ? "pano" : "?"}.join(u'|');
            return nullptr;
    });
    ac();
    sec(1, 501);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(kol(1)->EkipGrid->view(), &enter);
    board->YeniKayit1->trigger();
    EXPECT_EQ(acilan, (QStringList{"kayıt|GORUSNO=501|1|C2|pano", "yeni||||pano"}));
    // A new activity of a state shows in that state's column.
    insert("GORUSMELER", {{"GORUSNO", 509}, {"KODU", "C9"}, {"EKIPNO", 0}, {"ISLAH", "W"}});
    // The handler is called directly, as the form would on closing; its first argument tells that
    // the activity is new.
    board->gorusmeKapandi(true, QString(), 509, 509);
    EXPECT_EQ(kodlar(11), (QStringList{"C4", "C9"}));
    // An activity moved to another state leaves its column, which is read again, and the state
    // column it went to is read too (the fixed filter's authority tail is ignored).
    db().exec("UPDATE GORUSMELER SET ISLAH='Y' WHERE GORUSNO=503");
    board->gorusmeKapandi(false, QStringLiteral("GORUSNO=503 and ( (COALESCE(YETKIKODU,'')='') )"), 503, 503);
    EXPECT_EQ(kodlar(11), (QStringList{"C9"}));
    EXPECT_EQ(kodlar(10), (QStringList{"C3", "C4"}));
    // One no column holds refreshes nothing.
    db().exec("UPDATE GORUSMELER SET KODU='CX' WHERE GORUSNO=502");
    board->gorusmeKapandi(false, QStringLiteral("GORUSNO=777"), 0, 0);
    EXPECT_EQ(kodlar(10), (QStringList{"C3", "C4"}));
}

// The name of a deleted set lives on in the choice file, which the board writes on closing. The
// next opening finds the name without rows and builds the set anew, one inactive row for each of
// the six steps, so no panel appears.
TEST_F(AktTakip, DeletingTheSetKeepsItsNameAndTheNextOpeningShowsItEmpty)
{
    ac();
    dialogs.answer(mrYes);
    board->ToolButton7->click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Seçili ekran ayarı silinecektir emin misiniz?"));
    EXPECT_EQ(dialogs.lastCaption(), QStringLiteral("Ekran Sil"));
    EXPECT_EQ(board->tbEkran->text(), QStringLiteral("Ana"));
    EXPECT_TRUE(board->paneller().isEmpty());
    EXPECT_EQ(count("AKTSTEPEKR"), 0);
    board->close();
    EXPECT_EQ(vx::testing::readChoiceFile(secimYolu()), QStringLiteral("Ana;GORUSNO\n< Tamamı >\n"));
    delete board.data();
    ac();
    EXPECT_TRUE(board->paneller().isEmpty());
    EXPECT_EQ(rows("SELECT COUNT(*) FROM AKTSTEPEKR WHERE EKRSETNAME='Ana' AND COALESCE(AKTIF,'')=''"), QStringList{"6"});
}

// Labels come from the AKTSTEPH rows. The second is written in lower case and still works; the
// third, whose field name is no plain name, must give no label.
TEST_F(AktTakip, TheCardShowsTheCheckedFieldsOfTheActivityAndItsCustomer)
{
    ac();
    ASSERT_TRUE(board->Detay);
    QStringList etiketler;
    for (QLabel* l : board->Detay->findChildren<QLabel*>())
        if (l->objectName().startsWith("lbl")) etiketler << l->text();
    EXPECT_EQ(etiketler, (QStringList{"Konu :", "Firma :"}));
    sec(1, 501);
    // The card is filled by the scroll handler, called here by hand for the chosen row. FIRMA
    // comes from the customer's KART row, found through the activity's code C2.
    board->VortaEkipDataSetAfterScroll(kol(1)->EkipQuery);
    EXPECT_EQ(board->Detay->EkipQuery.FieldByName("ACIKLAMA").asString(), QStringLiteral("Konu 501"));
    EXPECT_EQ(board->Detay->EkipQuery.FieldByName("FIRMA").asString(), QStringLiteral("Ege AŞ"));
}

TEST_F(AktTakip, CodeChangeOpensForTheActivitysCustomer)
{
    ac();
    sec(1, 501);
    QStringList gorulen;
    // The function runs in place of the user once the form is up: it notes what the board filled
    // in and returns mrCancel, so no code is changed.
    dialogs.onModal("Tfkodaktar", [&gorulen] {
        gorulen << fkodaktar->EskiKod << fkodaktar->FormBaslik << fkodaktar->KodDosya << fkodaktar->KodSaha;
        return int(mrCancel);
    });
    board->KodDegistir1->trigger();
    EXPECT_EQ(gorulen, (QStringList{"C2", "Cari Kod Değiştirme", "KART", "KODU"}));
}

TEST_F(AktTakip, SendOpensTheDistributionFormForTheActivityAndItsStep)
{
    ac();
    sec(1, 501);
    board->Gonder1->trigger();
    Tfekipgonder* f = nullptr;
    // The form is not handed back by the command, so it is searched among all widgets of the
    // application.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* g = qobject_cast<Tfekipgonder*>(w)) f = g;
    ASSERT_TRUE(f);
    EXPECT_EQ(f->KesilenIs, 501);
    EXPECT_EQ(f->KaynakEkip, 1);
    // The board is compared as the base type that the form stores, because with several bases the
    // two pointers may differ in address.
    EXPECT_EQ(f->Cagiran, static_cast<IsDagitimPanosu*>(board.data()));
    // The steps of the set with their open activities; pasted on the step without people.
    ASSERT_EQ(f->gridEkip->rowCount(), 2);
    // Open activities per step: 500 and 501 on step 1, 504 and 506 on step 2. 505 is on step 2 too
    // but has a state the board does not know, so it does not count.
    EXPECT_EQ(f->gridEkip->item(0, 1)->text() + u'|' + f->gridEkip->item(1, 1)->text(), QStringLiteral("2|2"));
    f->gridEkip->setCurrentCell(1, 0);
    f->Yapistir1Click();
    // Unlike a drop on the board, which keeps G1 and G2 on a step without people, the paste clears
    // them. The query shows NULL and blank alike as "-".
    EXPECT_EQ(rows("SELECT EKIPNO, COALESCE(NULLIF(GORUSEN,''),'-'), COALESCE(NULLIF(GORUSEN2,''),'-') FROM GORUSMELER "
                   "WHERE GORUSNO=501"),
              QStringList{"2|-|-"});
    EXPECT_EQ(kodlar(1), (QStringList{"C1"}));
    EXPECT_EQ(kodlar(2), (QStringList{"C2", "C5", "C1"}));
    f->close();
}

// --- The steps' list dialog and its job print -----------------------------------------

TEST_F(AktTakip, TheStepListSavesTheStepsPeopleAndRewritesItsActivities)
{
    ac();
    QStringList etiketler;
    dialogs.onModal("Tfaktsteplist", [&] {
        auto* d = board->findChild<Tfaktsteplist*>();
        if (!d) return int(mrCancel);
        for (QLabel* l : d->findChildren<QLabel*>()) etiketler << l->text();
        auto* e1 = d->findChild<QLineEdit*>("edTekn1");
        // The detour over row 1 makes the move to row 0 a real change of the current cell; setting
        // a cell that is already current sends no signal.
        d->Grid->setCurrentCell(1, 0);
        d->Grid->setCurrentCell(0, 0); // step 1
        e1->setText("P9");
        // setText does not send editingFinished, so the test sends it as leaving the field would.
        emit e1->editingFinished();
        d->KaydetClick();
        return d->result();
    });
    board->AsamaSec();
    EXPECT_TRUE(etiketler.contains("Görüşen 1"));
    EXPECT_TRUE(etiketler.contains("Görüşen 2"));
    EXPECT_EQ(rows("SELECT TEKN FROM AKTSTEP WHERE EKIPNO=1"), QStringList{"P9"});
    // Only the first person was changed, yet both are written: G1 and G2 of the step's activities
    // give way to P9 and the unchanged P2.
    EXPECT_EQ(rows("SELECT GORUSNO, GORUSEN, GORUSEN2 FROM GORUSMELER WHERE EKIPNO=1 ORDER BY GORUSNO"),
              (QStringList{"500|P9|P2", "501|P9|P2"}));
    EXPECT_EQ(kol(1)->durumMetni(1), QStringLiteral("P9 - P2"));
}

// Rows 0 and 1 of the dialog are steps 1 and 2. Step 1 has nothing on the 21st, and the print must
// still go out once, with an empty list. C5 has no KART row, so its company stays blank, and 505
// is left out for its state.
TEST_F(AktTakip, TheJobPrintListsTheStepsActivitiesOfTheChosenDayAlsoWhenNone)
{
    ac();
    board->OrderSelect(QStringLiteral("C.H.Kodu"), QStringLiteral("KODU"));
    struct Case {
        const char* tarih;
        int satir;
        QStringList liste;
    } cases[] = {
        {"< Tamamı >", 0, {"C1|Deneme Ltd|Ziyaret|Konu 500", "C2|Ege AŞ|Ziyaret|Konu 501"}},
        {"20.03.2024", 0, {"C1|Deneme Ltd|Ziyaret|Konu 500"}},
        {"21.03.2024", 0, {}},
        {"< Tamamı >", 1, {"C1|Deneme Ltd|Telefon|Konu 506", "C5||Telefon|Konu 504"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tarih);
        board->PopupRandevuClick(QString::fromUtf8(c.tarih));
        QStringList liste, parametre;
        int basilan = 0;
        // Takes the place of the printing for this round. The data set is walked inside the call,
        // while the request that holds it is still valid.
        auto kapsam = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
            ++basilan;
            EXPECT_EQ(r.DizaynKodu, QStringLiteral("R_AKTISDOKUM"));
            for (const RaporParametre& p : r.Parametreler) parametre << p.Ad + u'=' + p.Deger.toString();
            DataSet* d = r.Veriler.value(0).Veri;
            for (d->First(); !d->Eof(); d->Next())
                liste << QStringList{d->FieldByName("KODU").asString(), d->FieldByName("FIRMA").asString(),
                                     d->FieldByName("EKIP").asString(), d->FieldByName("ACIKLAMA").asString()}
                             .join(u'|');
        });
        Tfaktsteplist d(board);
        d.doldur([](double) { return false; });
        // Goes to the other row first, so that the wanted row is a real change and the dialog
        // takes note of it.
        d.Grid->setCurrentCell(c.satir == 0 ? 1 : 0, 0);
        d.Grid->setCurrentCell(c.satir, 0);
        ASSERT_TRUE(d.btnListe->isEnabled());
        d.btnListe->click();
        EXPECT_EQ(basilan, 1);
        EXPECT_EQ(liste, c.liste);
        EXPECT_EQ(parametre, QStringList{QStringLiteral("EKIP=") + (c.satir == 0 ? "Ziyaret" : "Telefon")});
    }
    // A state's row and the card's row print nothing.
    Tfaktsteplist d(board);
    d.doldur([](double) { return false; });
    d.Grid->setCurrentCell(2, 0);
    EXPECT_FALSE(d.btnListe->isEnabled());
}

TEST_F(AktTakip, TheJobPrintComesOutOfItsDeliveredDesign)
{
    // The design is copied from the delivered rows, so the test fails when that design no longer
    // fits the data the print sends.
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='R_AKTISDOKUM'");
    // The fixture leaves TARIH empty; this gives the 18.03.2024 that is looked for in the printed
    // text.
    db().exec("UPDATE GORUSMELER SET TARIH=:T WHERE GORUSNO=500", {{"T", day(2024, 3, 18)}});
    ac();
    const QString pdf = QDir(home.path()).filePath(QStringLiteral("aktisdokum.pdf"));
    auto kapsam = vx::testing::printIntoPdf(pdf);
    Tfaktsteplist d(board);
    d.doldur([](double) { return false; });
    d.Grid->setCurrentCell(1, 0);
    d.Grid->setCurrentCell(0, 0);
    d.IsDokumu();
    const QString metin = vx::testing::pdfLines(pdf).join(u'\n');
    // 20.03.2024 and 14:05 are the day and hour of 500, Konak the district of its customer, and
    // the count of 2 stands for 500 and 501.
    for (const char* beklenen : {"Ziyaret Aktivite İş Listesi", "C.H.Kodu", "Firma", "R.Saati", "C1", "Deneme Ltd", "Konak",
                                 "18.03.2024", "20.03.2024", "14:05", "Konu 500", "Ege AŞ", "Listelenen kayıt sayısı : 2"})
        EXPECT_TRUE(metin.contains(QString::fromUtf8(beklenen))) << beklenen << "\n" << metin.toStdString();
}

} // namespace
