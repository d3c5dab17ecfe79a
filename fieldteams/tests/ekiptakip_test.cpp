// The dispatch board through its handlers, on the engine of the run.
#include "fieldteams/tests/ekiptakipfixture.h"
#include <QLabel>

using namespace vx;
using vx::testing::day;
using vx::testing::EkipTakip;

namespace {

// The choice file is removed before the board opens, so nothing names a set: no panels come up,
// the order falls back to AFIS, the date to all dates, and the timer stays off. The one set of the
// menu then brings up its five columns.
TEST_F(EkipTakip, WithoutTheUsersFileTheBoardOpensEmptyByNumberForEveryDate)
{
    QFile::remove(secimYolu());
    ac();
    EXPECT_EQ(board->windowTitle(), QStringLiteral("Ekip Takip Ekranı"));
    EXPECT_TRUE(board->ekranAdi().isEmpty());
    EXPECT_TRUE(board->paneller().isEmpty());
    EXPECT_EQ(board->siraAlani(), QStringLiteral("AFIS"));
    EXPECT_EQ(board->tbOrder->text(), QStringLiteral("A.Fiş No"));
    EXPECT_EQ(board->tarihSecimi(), QStringLiteral("< Tamamı >"));
    EXPECT_FALSE(board->EkipTakipTimer.isActive());
    // The tool bar in its order; "Ekipler" hidden, "Diğer" shown for its items.
    QStringList dugmeler;
    // Separators and other non-button widgets fail the cast and are skipped. Visibility is asked
    // relative to the board, so a button counts by its own state even when the board is not on the
    // screen.
    for (QAction* a : board->ToolBar2->actions())
        if (auto* b = qobject_cast<QToolButton*>(board->ToolBar2->widgetForAction(a)); b && b->isVisibleTo(board))
            dugmeler << b->text();
    // Only the first four captions and the last one are pinned, so buttons between them may change
    // without touching this test.
    EXPECT_EQ(dugmeler.mid(0, 4), (QStringList{"B.Takibi", "İş Planı", "Ekip İşlem", "Diğer"}));
    EXPECT_EQ(dugmeler.back(), QStringLiteral("Çıkış"));
    // The size is asserted, not just expected, because front() on an empty list is undefined.
    ASSERT_EQ(board->PopupEkran->actions().size(), 1);
    board->PopupEkran->actions().front()->trigger();
    EXPECT_EQ(board->ekranAdi(), QStringLiteral("Ana"));
    EXPECT_EQ(board->paneller().size(), 5);
}

// An empty board says why: no team defined yet (and where to define them), or teams
// that stand on no chosen layout; a board with columns says nothing.
TEST_F(EkipTakip, AnEmptyBoardSaysWhereTheTeamsAreDefined)
{
    // Gives an empty text both when the label does not exist and when it is hidden, so a
    // comparison with QString() covers either way of saying nothing.
    const auto ipucu = [this]() -> QString {
        return board->lblBosPano && board->lblBosPano->isVisibleTo(board) ? board->lblBosPano->text() : QString();
    };
    QFile::remove(secimYolu());
    ac();
    EXPECT_TRUE(ipucu().startsWith(QStringLiteral("Panoda gösterilecek ekip yok."))) << ipucu().toStdString();
    board->PopupEkran->actions().front()->trigger();
    ASSERT_FALSE(board->paneller().isEmpty());
    EXPECT_EQ(ipucu(), QString());
    // The opened board has already read its teams, so it is deleted and another one is opened
    // after the tables are emptied.
    delete board.data();

    // A new firm: no team at all.
    db().exec("DELETE FROM EKIPT");
    db().exec("DELETE FROM EKIPM");
    ac();
    EXPECT_TRUE(board->paneller().isEmpty());
    EXPECT_TRUE(ipucu().startsWith(QStringLiteral("Henüz saha ekibi tanımlanmamış."))) << ipucu().toStdString();
    EXPECT_TRUE(ipucu().contains(QStringLiteral("Sistem > Tanımlar > Ekip Giriş Ekranı")));
}

// The first line of the file is "set;order" and the second the date. The order is taken only if
// the menu has it; otherwise AFIS is used and the set still opens. An empty second line reads as
// all dates.
TEST_F(EkipTakip, TheFilesOrderIsUsedOnlyWhenTheOrderMenuOffersIt)
{
    // The second case holds a further semicolon and a statement in the order part: it matches no
    // menu item, so it becomes AFIS. The last case shows that an order with commas, quotes and
    // brackets is still found when the menu has exactly that text.
    struct Case {
        const char* dosya;
        const char* sira, *baslik, *tarih;
    } cases[] = {
        {"Ana;BTARIH,SAAT\n21.03.2024\n", "BTARIH,SAAT", "Bil.Tarihi", "21.03.2024"},
        {"Ana;KODU; DROP TABLE ARZ\n", "AFIS", "A.Fiş No", "< Tamamı >"},
        {"Ana\n\n", "AFIS", "A.Fiş No", "< Tamamı >"},
        {"Ana;ISNULL(ACIL,'H'),BTARIH\n", "ISNULL(ACIL,'H'),BTARIH", "Acil İş", "< Tamamı >"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dosya);
        secim(QString::fromUtf8(c.dosya));
        ac();
        EXPECT_EQ(board->ekranAdi(), QStringLiteral("Ana"));
        EXPECT_EQ(board->siraAlani(), QString::fromUtf8(c.sira));
        EXPECT_EQ(board->tbOrder->text(), QString::fromUtf8(c.baslik));
        EXPECT_EQ(board->tarihSecimi(), QString::fromUtf8(c.tarih));
        delete board.data();
    }
    // The table still has its seven rows, so no text from the file was run as a statement.
    EXPECT_EQ(count("ARZ"), 7);
}

// Two kinds of column share the board: a team's column takes slips by EKIPNO, a state's column
// takes slips without a team by ISLAH. Slip 100 therefore appears under team 1 and not under state
// A as well.
TEST_F(EkipTakip, AnAssignedSlipStandsOnlyInItsTeamsColumnAndAnUnassignedOneInItsStates)
{
    ac();
    QStringList adlar;
    for (EkipPaneli* p : board->paneller()) adlar << p->objectName();
    EXPECT_EQ(adlar, (QStringList{"N_1", "N_2", "N_10", "N_11", "N_20"}));
    // The stale layout row went, the team without one came in unticked.
    EXPECT_EQ(rows("SELECT EKIPNO, NWIDTH, NHEIGHT, NLEFT, NTOP, COALESCE(AKTIF,'') FROM EKIPT WHERE "
                   "EKRSETNAME='Ana' AND EKIPNO IN (3, 99)"),
              (QStringList{"3|150|200|200|200|"}));
    EXPECT_EQ(kodlar(1), (QStringList{"C1", "C2"})); // a finished slip stays with its team
    EXPECT_EQ(kodlar(2), (QStringList{"C7"}));
    EXPECT_EQ(kodlar(10), (QStringList{"C3"}));
    EXPECT_EQ(kodlar(11), (QStringList{"C4"}));
    // A state column answers 0 as its team number, the value an unassigned slip carries, and 10 is
    // only its own number on the board. Code that writes EKIPNO must use the first, code that
    // looks up a panel the second.
    EXPECT_EQ(kol(10)->EkipNo(), 0);
    EXPECT_EQ(kol(10)->EkipCompNo(), 10);
    // Text 0 is the number of slips in the column, text 1 the technicians of the team joined by "
    // - ". A state has no technicians, so its text 1 is empty.
    EXPECT_EQ(kol(1)->durumMetni(0), QStringLiteral("2"));
    EXPECT_EQ(kol(1)->durumMetni(1), QStringLiteral("T1 - T2"));
    EXPECT_EQ(kol(2)->durumMetni(1), QStringLiteral("T3"));
    EXPECT_EQ(kol(10)->durumMetni(1), QString());
    // The configured grid columns, the customer's name among them.
    EXPECT_EQ(kol(1)->EkipQuery.FieldByName("FIRMA").asString(), QStringLiteral("Deneme Ltd"));
    EXPECT_EQ(kol(1)->EkipGrid->gridDef().columns.size(), 3);
    EXPECT_EQ(kol(1)->EkipGrid->gridDef().columns[1].fieldName, QStringLiteral("FIRMA"));
}

// An empty date and "< Tamamı >" are different choices: the first keeps only slips without a date
// (C2 in column 1), the second lifts the filter (C1 and C2).
TEST_F(EkipTakip, TheDateFiltersTakeAWholeDayAllDatesOrTheSlipsWithoutOne)
{
    ac();
    struct Case {
        const char* tarih;
        QStringList ekip1, durumA, ekip2;
    } cases[] = {
        {"20.03.2024", {"C1"}, {"C3"}, {}},
        {"21.03.2024", {}, {}, {"C7"}},
        {"", {"C2"}, {}, {}},
        {"< Tamamı >", {"C1", "C2"}, {"C3"}, {"C7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tarih);
        board->PopupRandevuClick(QString::fromUtf8(c.tarih));
        EXPECT_EQ(kodlar(1), c.ekip1);
        EXPECT_EQ(kodlar(10), c.durumA);
        EXPECT_EQ(kodlar(2), c.ekip2);
    }
    // The menu: all, then the days newest first, then the slips without a date.
    QStringList menu;
    for (QAction* a : board->PopupRandevu->actions())
        if (!a->isSeparator()) menu << a->text() + u'=' + a->data().toString();
    // The text is for the reader, the data is what goes to PopupRandevuClick. For "Diğer" the data
    // is empty, the same value that selects the undated slips. The 2 beside 20.03.2024 matches C1
    // and C3 in the cases above.
    EXPECT_EQ(menu, (QStringList{"< Tamamı >=< Tamamı >", "(    1 )  21.03.2024 Perşembe=21.03.2024",
                                 "(    2 )  20.03.2024 Çarşamba=20.03.2024", "(    3 )  Diğer="}));
}

// User 5 holds code Y1 only, so C1 (Y1) stays and C2 (Y2) goes, although both belong to team 1.
// C3, which gets no code here, stays visible in its state.
TEST_F(EkipTakip, TheAuthorityFilterKeepsOtherCodesSlipsOff)
{
    db().exec("UPDATE ARZ SET YETKIKODU='Y1' WHERE AFIS=100");
    db().exec("UPDATE ARZ SET YETKIKODU='Y2' WHERE AFIS=101");
    insert("KULLAN", {{"KNO", "5"}, {"ADI", "Beş"}});
    insert("KULLANH", {{"KNO", "5"}, {"YETKIKODU", "Y1"}});
    scope.user("5");
    secim(QStringLiteral("Ana;AFIS\n"));
    // The file name begins with the user's number, so the choices written for the fixture's user
    // are copied under 5. Without the copy the board would open with no set and no columns to
    // check.
    QFile::copy(secimYolu(), QDir(home.path()).filePath(QStringLiteral("5DefEkrEkipt.txt")));
    ac();
    EXPECT_EQ(kodlar(1), (QStringList{"C1"}));
    EXPECT_EQ(kodlar(10), (QStringList{"C3"}));
}

// The order of the rules matters where a row meets several. A slip with VSAAT but no ASAAT is blue
// even when it is urgent; urgent turns red only when no visit is open; both times together give
// green.
TEST_F(EkipTakip, RowsArePaintedByTheFirstMatchingRule)
{
    ac();
    TVortaEkip5* p = kol(1);
    struct Case {
        const char* name;
        QVariant vsaat, asaat;
        const char* acil;
        const char* islah;
        QColor zemin;
    } cases[] = {
        {"working", day(2024, 3, 20).addSecs(9 * 3600), QVariant(), "E", "*", QColor(0, 0, 255)},
        {"urgent", QVariant(), QVariant(), "E", "*", QColor(255, 0, 0)},
        {"finished", day(2024, 3, 20).addSecs(9 * 3600), day(2024, 3, 20).addSecs(11 * 3600), "H", "*",
         QColor(0, 255, 0)},
        {"plain", QVariant(), QVariant(), "H", "A", QColor(0xFD, 0xFE, 0xFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("UPDATE ARZ SET VSAAT=:V, ASAAT=:A, ACIL=:C, ISLAH=:I WHERE AFIS=101",
                  {{"V", c.vsaat}, {"A", c.asaat}, {"C", c.acil}, {"I", c.islah}});
        board->EkipYenile(p);
        // Focus is taken off the grid and the cursor is parked on slip 100, so the row asked about
        // is neither focused nor current and the rule alone decides its colour.
        p->EkipGrid->view()->clearFocus();
        ASSERT_TRUE(p->EkipQuery.Locate("AFIS", 100));
        // RecNo counts from 1 while RowValues takes a row index from 0, hence the minus one. The
        // -1 for a missing slip is caught by the assertion below, before it is used as an index.
        const int satir = p->EkipQuery.Locate("AFIS", 101) ? p->EkipQuery.RecNo() - 1 : -1;
        p->EkipQuery.Locate("AFIS", 100);
        ASSERT_GE(satir, 0);
        const auto renk = board->VortaEkipDrawColumnCell(p, RowValues(p->EkipQuery, satir));
        ASSERT_TRUE(renk);
        EXPECT_EQ(renk->background, c.zemin);
        EXPECT_EQ(renk->text, QColor(0, 0, 0));
    }
    // Checked in without check-out: the district of the customer heads the column.
    EXPECT_TRUE(kol(1)->EkipSemt().isEmpty());
    // The last case of the loop left slip 101 without any visit time, so the district was empty;
    // setting VSAAT alone opens a visit again.
    db().exec("UPDATE ARZ SET VSAAT=:V, ASAAT=NULL WHERE AFIS=101", {{"V", day(2024, 3, 20).addSecs(9 * 3600)}});
    board->EkipYenile(p);
    EXPECT_EQ(kol(1)->EkipSemt(), QStringLiteral("Bornova"));
}

// A mark is TOPLUSECIM='E' together with the KNO of the user who set it. Slip 100 is marked by the
// board's own user 99, slip 101 by user 8, so the two rows can be told apart by clearing and by
// picture.
TEST_F(EkipTakip, PictureColumnsShowTheSelectionsOwner)
{
    db().exec("UPDATE ARZ SET TOPLUSECIM='E', KNO='99' WHERE AFIS=100");
    db().exec("UPDATE ARZ SET TOPLUSECIM='E', KNO='8' WHERE AFIS=101");
    ac();
    // The board cleared the user's own marks when it opened; another user's stay.
    EXPECT_EQ(rows("SELECT AFIS, COALESCE(TOPLUSECIM,''), KNO FROM ARZ WHERE KNO IS NOT NULL ORDER BY AFIS"),
              (QStringList{"100||", "101|E|8"}));
    TVortaEkip5* p = kol(1);
    ASSERT_TRUE(p->EkipHucreResmi);
    // A null picture means there is nothing to draw. It comes back for a picture column without a
    // mark, as here, and further down for KODU, which is no picture column.
    EXPECT_TRUE(p->EkipHucreResmi(RowValues(p->EkipQuery, 0), "TOPLUSECIM").isNull());
    const QPixmap baska = p->EkipHucreResmi(RowValues(p->EkipQuery, 1), "TOPLUSECIM");
    EXPECT_FALSE(baska.isNull());
    // The mark is set again only after opening, because opening would have cleared it.
    db().exec("UPDATE ARZ SET TOPLUSECIM='E', KNO='99' WHERE AFIS=100");
    board->EkipYenile(p);
    const QPixmap kendi = p->EkipHucreResmi(RowValues(p->EkipQuery, 0), "TOPLUSECIM");
    EXPECT_FALSE(kendi.isNull());
    // QPixmap has no comparison operator, so the pictures are compared as images.
    EXPECT_NE(kendi.toImage(), baska.toImage());
    EXPECT_TRUE(p->EkipHucreResmi(RowValues(p->EkipQuery, 0), "KODU").isNull());
    board->close();
    // Closing clears the user's own mark again. KNO becomes an empty text and not NULL, which is
    // why slip 100 still passes the IS NOT NULL filter.
    EXPECT_EQ(rows("SELECT AFIS, COALESCE(TOPLUSECIM,''), KNO FROM ARZ WHERE KNO IS NOT NULL ORDER BY AFIS"),
              (QStringList{"100||", "101|E|8"}));
}

// A drop on a team writes its number and leaves ISLAH alone; a drop on a state sets EKIPNO to 0
// and ISLAH to that state. With EKIPTEKNAKT 'E' the technician of team 2 (T3) comes along; with
// 'H' the slip gets none, although team 1 has two. In all four cases ISSIRANO ends as 0 and AKTAR2
// empty.
TEST_F(EkipTakip, DropsAssignTheTeamWithItsTechniciansOrTakeTheSlipToAState)
{
    struct Case {
        const char* name;
        const char* teknAkt;
        double kaynak, hedef, afis;
        const char* satir; // EKIPNO|ISLAH|ISSIRANO|TEKN|TEKN2|AKTAR2
    } cases[] = {
        {"to a team", "E", 10, 2, 102, "2|A|0|T3|-|"},
        {"to a team, no copy", "H", 10, 1, 102, "1|A|0|-|-|"},
        {"to the new state", "E", 1, 10, 100, "0|A|0|||"},
        {"to another state", "E", 1, 11, 100, "0|B|0|-|-|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        param("EKIPTEKNAKT", c.teknAkt);
        // Both slips are put back for each case, since an earlier one may have moved them. AKTAR2
        // starts as X so that its clearing can be seen, and the board opens afterwards so that it
        // reads these values.
        db().exec("UPDATE ARZ SET EKIPNO=0, ISLAH='A', TEKN=NULL, TEKN2=NULL, AKTAR2='X' WHERE AFIS=102");
        db().exec("UPDATE ARZ SET EKIPNO=1, ISLAH='A', TEKN=NULL, TEKN2=NULL, AKTAR2='X', ISSIRANO=1 WHERE AFIS=100");
        ac();
        birak(c.kaynak, c.hedef, c.afis);
        EXPECT_EQ(fisSatiri(c.afis), QString::fromLatin1(c.satir));
        // The drop refreshes both ends: the slip is found in the target's loaded rows and no
        // longer in the source's.
        EXPECT_TRUE(kol(c.hedef)->EkipQuery.Locate("AFIS", c.afis));
        EXPECT_FALSE(kol(c.kaynak)->EkipQuery.Locate("AFIS", c.afis));
        delete board.data();
    }
}

// Numbers run from 1 within a column when the board is sorted by ISSIRANO. AKTAR2 tells whether a
// row was written: 100 and 101 already have 1 and 2 and keep their X, while 102 goes from 5 to 1
// and loses it.
TEST_F(EkipTakip, RenumberingWritesOnlyChangedNumbersAndSkipsALockedSlip)
{
    secim(QStringLiteral("Ana;ISSIRANO\n"));
    db().exec("UPDATE ARZ SET ISSIRANO=5 WHERE AFIS=102");
    ac();
    EXPECT_EQ(rows("SELECT AFIS, ISSIRANO, COALESCE(AKTAR2,'') FROM ARZ WHERE AFIS IN (100, 101, 102) ORDER BY AFIS"),
              (QStringList{"100|1|X", "101|2|X", "102|1|"}));
    // A refresh that changes nothing writes nothing.
    {
        // The counter lives only in this block, so the opening above and the updates below are not
        // counted.
        vx::testing::StatementCounter n;
        board->EkipleriYenile();
        board->EkipTakipTimerTimer();
        EXPECT_EQ(yazan(n), 0) << n.statements().join("\n").toStdString();
        // Reads must have happened, otherwise the zero writes would prove only that the refresh
        // did nothing at all.
        EXPECT_GT(n.count("SELECT"), 0);
    }
    // Slip 101 is being edited by another user: it keeps its number, 100 is renumbered.
    auto other = firm.connect();
    // An empty answer means the lock was obtained. It is held through a second connection for user
    // 8, so to the board it is someone else's lock.
    ASSERT_TRUE(tryRecordLock(*other, "ARZ", "101", "8", session().OturumTarihi).isEmpty());
    // Both slips now have a wrong number. Slip 100 takes 1; slip 101 would take 2, but its lock
    // keeps it at 7, and the refresh goes on without it.
    db().exec("UPDATE ARZ SET ISSIRANO=7 WHERE AFIS IN (100, 101)");
    board->EkipleriYenile();
    EXPECT_EQ(rows("SELECT AFIS, ISSIRANO FROM ARZ WHERE AFIS IN (100, 101) ORDER BY AFIS"),
              (QStringList{"100|1", "101|7"}));
}

// The form hands back whether the slip is new, a filter text and the slip number. The changes are
// made directly in the database, so a column shows them only if the handler reads it again.
TEST_F(EkipTakip, TheSlipFormsHandBacksRefreshTheColumnsThatHoldTheSlip)
{
    ac();
    fis(200, "N1", QVariant(), "B", QDateTime(), 0);
    board->arzKapandi(true, QString(), 200);
    EXPECT_EQ(kodlar(11), (QStringList{"C4", "N1"}));
    // A hand-back without a slip number has nothing to look up; the call only has to pass.
    board->arzKapandi(true, QString(), 0);
    // Saved into another state: its column and the new state's column.
    db().exec("UPDATE ARZ SET ISLAH='B' WHERE AFIS=102");
    // Column 10 still has slip 102 in its loaded rows, and the database already says state B. Both
    // columns must be read again, or the slip would stand in two places or in none.
    board->arzKapandi(false, QStringLiteral("AFIS=102 and ( (COALESCE(YETKIKODU,'')='') )"), 102);
    EXPECT_EQ(kodlar(10), QStringList{});
    EXPECT_EQ(kodlar(11), (QStringList{"C3", "C4", "N1"}));
    // Nothing saved: the holding column alone.
    db().exec("UPDATE ARZ SET KODU='C1X' WHERE AFIS=100");
    board->Kayit_Refresh(QStringLiteral("AFIS=100"), 0);
    EXPECT_EQ(kodlar(1), (QStringList{"C1X", "C2"}));
    // A slip that left the board: nothing is refreshed.
    db().exec("UPDATE ARZ SET ISLAH='K', KODU='C2X' WHERE AFIS=101");
    db().exec("UPDATE ARZ SET KODU='C1Y' WHERE AFIS=100");
    board->Kayit_Refresh(QStringLiteral("AFIS=105"), 105);
    // Column 1 still shows C1X and C2 while the database has C1Y and C2X, so it was not read
    // again.
    EXPECT_EQ(kodlar(1), (QStringList{"C1X", "C2"}));
}

// Saving takes the geometry from the live panels and adds the teams that have none. Teams 3, 12
// and 30 therefore enter the new set unticked, at the default 150 by 200 and position 200, 200.
TEST_F(EkipTakip, SetsAreSavedCompletedAndDeletedWithTheirTexts)
{
    ac();
    // setGeometry takes left and top first, while the query below lists width and height first:
    // 20, 30, 180, 220 comes back as 180|220|20|30.
    kol(1)->setGeometry(20, 30, 180, 220);
    insert("EKIPM", {{"EKIPNO", 30}, {"EKIPADI", "Yeni Ekip"}, {"DETAY", "H"}});
    dialogs.answerInput("Yeni");
    board->tbKaydetClick();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Kayıt tamam"));
    EXPECT_EQ(board->ekranAdi(), QStringLiteral("Yeni"));
    EXPECT_EQ(rows("SELECT EKIPNO, NWIDTH, NHEIGHT, NLEFT, NTOP, COALESCE(AKTIF,'') FROM EKIPT WHERE "
                   "EKRSETNAME='Yeni' ORDER BY EKIPNO"),
              (QStringList{"1|180|220|20|30|X", "2|150|200|170|10|X", "3|150|200|200|200|", "10|150|200|330|10|X",
                           "11|150|200|490|10|X", "12|150|200|200|200|", "20|150|200|10|230|X",
                           "30|150|200|200|200|"}));
    EXPECT_EQ(board->PopupEkran->actions().size(), 2);
    // With its spaces this name has 14 characters, over the limit of 12. Nothing is saved, so the
    // table keeps 15 rows: 7 of "Ana" and 8 of "Yeni".
    dialogs.answerInput("Onüç harfli ad");
    board->tbKaydetClick();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("12 karakter giriniz"));
    EXPECT_EQ(count("EKIPT"), 15);
    // Deleting asks first, and "No" must leave the rows as they are.
    dialogs.answer(mrNo);
    board->ToolButton7Click();
    EXPECT_EQ(count("EKIPT"), 15);
    dialogs.answer(mrYes);
    board->ToolButton7Click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Seçili ekran ayarı silinecektir emin misiniz?"));
    EXPECT_EQ(dialogs.lastCaption(), QStringLiteral("Ekran Sil"));
    // Only the rows of the chosen set go. The board then stands without a set and does not switch
    // to "Ana" by itself.
    EXPECT_EQ(count("EKIPT"), 7);
    EXPECT_TRUE(board->ekranAdi().isEmpty());
    EXPECT_TRUE(board->paneller().isEmpty());
}

// Order and date are changed through the handlers and reach the file when the board closes. The
// choice of undated slips is written as an empty second line.
TEST_F(EkipTakip, TheUsersFileIsWrittenAtClose)
{
    ac();
    board->OrderSelect("Ran.Tarihi", "RTARIH,RSAAT");
    board->PopupRandevuClick("");
    board->close();
    EXPECT_EQ(secimDosyasi(), QStringLiteral("Ana;RTARIH,RSAAT\n\n"));
}

// The lists hold user numbers separated by semicolons, and a closing semicolon does no harm. User
// 5 is missing from EKIPIZLE of team 2, so that column is not created at all, and for team 1 is in
// EKIPISAL but not in EKIPISVER.
TEST_F(EkipTakip, TheRightsListsDecideWhoSeesTakesAndGivesJobs)
{
    insert("KULLAN", {{"KNO", "5"}, {"ADI", "Beş"}});
    db().exec("UPDATE EKIPM SET EKIPIZLE='1;7' WHERE EKIPNO=2");
    db().exec("UPDATE EKIPM SET EKIPISAL='5', EKIPISVER='6;' WHERE EKIPNO=1");
    scope.user("5");
    QFile::copy(secimYolu(), QDir(home.path()).filePath(QStringLiteral("5DefEkrEkipt.txt")));
    ac();
    EXPECT_FALSE(kol(2));
    ASSERT_TRUE(kol(1));
    EXPECT_TRUE(kol(1)->EkipIsAl);
    EXPECT_FALSE(kol(1)->EkipIsVer);
    // The target comes first, the source second. Giving a job to team 1 needs EkipIsVer and is
    // refused; taking one from it to a state needs EkipIsAl and is allowed.
    EXPECT_FALSE(board->VortaEkipDragOver(kol(1)->EkipGrid, kol(10)->EkipGrid));
    EXPECT_TRUE(board->VortaEkipDragOver(kol(10)->EkipGrid, kol(1)->EkipGrid));
    delete board.data();
    // User 99 stands in none of these lists and still sees team 2 and may give jobs to team 1.
    scope.user("99");
    ac();
    EXPECT_TRUE(kol(2));
    EXPECT_TRUE(kol(1)->EkipIsVer);
}

// A right is taken away by a row with YETKI 'H'. The three rows disable four buttons, and the
// buttons not covered by them stay enabled.
TEST_F(EkipTakip, SubRightsDisableTheirButtons)
{
    insert("KULLAN", {{"KNO", "5"}, {"ADI", "Beş"}});
    for (const char* k : {"EKIP_ADEL", "EKIP_ISSIRA", "EKIP_SIRA"})
        insert("YETKIH", {{"KNO", "5"}, {"MODUL", "M_SRV_EKIP"}, {"YETKIKODU", k}, {"YETKI", "H"}});
    scope.user("5");
    ac();
    EXPECT_FALSE(board->ToolButton7->isEnabled());
    EXPECT_FALSE(board->tbOrder->isEnabled());
    EXPECT_FALSE(board->ToolButton5->isEnabled());
    EXPECT_FALSE(board->ToolButton6->isEnabled());
    EXPECT_TRUE(board->tbKaydet->isEnabled());
    EXPECT_TRUE(board->tbEkipIslem->isEnabled());
    EXPECT_TRUE(board->tbRandevuList->isEnabled());
    EXPECT_FALSE(board->tbBTakibi->isEnabled()); // no module right to the maintenance list
    EXPECT_FALSE(board->TelefonaGonder1->isVisible());
    EXPECT_FALSE(board->MobilServisYenile1->isVisible());
}

// Configured fields go into the card's query only after a check. A refused one never reaches the
// SQL, but its caption stays on the card with an empty value, so the card keeps its five lines.
TEST_F(EkipTakip, TheCardShowsCheckedFieldsAndEmptyValuesForOthers)
{
    ac();
    ASSERT_TRUE(board->Detay);
    const QString sql = board->Detay->EkipQuery.SQL;
    EXPECT_FALSE(sql.contains("--"));
    EXPECT_FALSE(sql.contains("STOK"));
    // The scroll handler fills the card from the current row of the data set it is given, here
    // slip 100 in the first column.
    board->VortaEkipDataSetAfterScroll(kol(1)->EkipQuery);
    EXPECT_EQ(board->Detay->satirlar(),
              (QStringList{"Arıza : Arıza 100", "Firma : Deneme Ltd", "Marka : Vortex", "Kötü :", "Başka :"}));
}

TEST_F(EkipTakip, TwoBoardsOnTwoConnectionsSeeEachOthersMovesAtTheirNextRefresh)
{
    ac();
    auto baglanti = firm.connect();
    QPointer<TfEkipTakip> ikinci = new TfEkipTakip;
    // The second board gets its own connection before it is shown, so the two boards share only
    // the database.
    ikinci->Baglanti = baglanti.get();
    ikinci->show();
    ASSERT_TRUE(ikinci->kolon(2));
    ikinci->odakla(ikinci->kolon(10));
    // The dragged slip is made current in the focused source column first, as it would be when a
    // user picks it up.
    ASSERT_TRUE(ikinci->kolon(10)->EkipQuery.Locate("AFIS", 102));
    ikinci->VortaEkipDragDrop(ikinci->kolon(2)->EkipGrid, ikinci->kolon(10)->EkipGrid, QStringLiteral("102"));
    // The first board still shows its loaded rows; the move becomes visible only with its timer's
    // refresh.
    EXPECT_EQ(kodlar(2), (QStringList{"C7"}));
    board->EkipTakipTimerTimer();
    EXPECT_EQ(kodlar(2), (QStringList{"C3", "C7"}));
    birak(2, 11, 106);
    ikinci->EkipleriYenile();
    QStringList durum;
    DataSet& d = ikinci->kolon(11)->EkipQuery;
    // The second board's rows are read by hand because kodlar() looks at the fixture's board.
    for (int i = 0; i < d.RecordCount(); ++i) durum << d.rowValue(i, d.FieldByName("KODU")).toString();
    EXPECT_EQ(durum, (QStringList{"C4", "C7"}));
    // The board holds a plain pointer to the connection, so it must go before baglanti leaves the
    // scope.
    delete ikinci.data();
}

// EKIPSURE is in seconds, the interval in milliseconds: 30 becomes 30000. While Mesgul is set a
// tick refreshes nothing, so the slip moved to team 2 stays unseen until the next free tick; the
// timer itself keeps running.
TEST_F(EkipTakip, TheTimerFollowsItsParameterAndSkipsWhileBusy)
{
    param("EKIPSURE", "30");
    ac();
    EXPECT_TRUE(board->EkipTakipTimer.isActive());
    EXPECT_EQ(board->EkipTakipTimer.interval(), 30000);
    db().exec("UPDATE ARZ SET EKIPNO=2 WHERE AFIS=102");
    board->Mesgul = true;
    board->EkipTakipTimerTimer();
    EXPECT_EQ(kodlar(2), (QStringList{"C7"}));
    board->Mesgul = false;
    board->EkipTakipTimerTimer();
    EXPECT_EQ(kodlar(2), (QStringList{"C3", "C7"}));
    EXPECT_TRUE(board->EkipTakipTimer.isActive());
}

// A digit looks for a team number, a letter for a state in either case. "0" lands on column 10, a
// state column, whose team number is 0. Neighbouring cases have different targets, so each one
// needs a real jump.
TEST_F(EkipTakip, ATypedDigitOrStateJumpsToItsColumn)
{
    ac();
    struct Case {
        const char* key;
        double kolon;
    } cases[] = {{"2", 2}, {"0", 10}, {"b", 11}, {"1", 1}, {"a", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        board->FormKeyPress(QString::fromLatin1(c.key));
        EXPECT_EQ(board->aktifKolon(), kol(c.kolon));
    }
    board->FormKeyPress("7"); // no such team: the focus stays
    EXPECT_EQ(board->aktifKolon(), kol(10));
}

// The surface has the size used in the table of the standard screen below, so the same rectangles
// are expected here on real panels. Tiling is asked for five places, one per column; the card is
// not counted.
TEST_F(EkipTakip, StandardScreenAndTilingArrangeTheBoardsPanels)
{
    ac();
    board->EkipZemin->resize(1206, 606);
    board->StdEkran1Click();
    EXPECT_EQ(kol(2)->geometry(), QRect(200, 3, 197, 300));
    EXPECT_EQ(kol(10)->geometry(), QRect(1008, 3, 197, 300));
    EXPECT_EQ(board->Detay->geometry(), QRect(3, 487, 591, 117));
    board->EkranDose1Click();
    EXPECT_EQ(kol(1)->geometry(), ekranDoseYerleri(5, QSize(1206, 606)).front());
}

// --- The arrangements, headless -------------------------------------------------------

TEST(BoardLayout, StandardScreenPlacesTeamsStatesAndTheCard)
{
    // Each panel is 3 narrower than w, and the teams step by that 197: 3, 200, 397, 594, 791.
    const QSize zemin(1206, 606); // w = 200, h = 300
    // Teams 6 to 8 are only 183 high, ending at 486, so that the card fits below them from 487
    // over three widths (591). Team 12 has no fixed place: it keeps its present left of 77 and
    // gets the lower row's top and the usual size.
    struct Case {
        double no;
        const char* islah;
        bool kart;
        QRect yer;
    } cases[] = {
        {1, "", false, QRect(3, 3, 197, 300)},     {2, "", false, QRect(200, 3, 197, 300)},
        {3, "", false, QRect(397, 3, 197, 300)},   {4, "", false, QRect(594, 3, 197, 300)},
        {5, "", false, QRect(791, 3, 197, 300)},   {6, "", false, QRect(3, 303, 197, 183)},
        {7, "", false, QRect(200, 303, 197, 183)}, {8, "", false, QRect(397, 303, 197, 183)},
        {9, "", false, QRect(594, 303, 197, 300)}, {0, "A", false, QRect(1008, 3, 197, 300)},
        {0, "*", false, QRect(811, 303, 197, 300)}, {0, "B", false, QRect(1008, 303, 197, 300)},
        {12, "", false, QRect(77, 303, 197, 300)}, {0, "", true, QRect(3, 487, 591, 117)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.no).arg(QString::fromLatin1(c.islah)).toStdString());
        EXPECT_EQ(standartEkranYeri(c.no, QString::fromLatin1(c.islah), c.kart, QRect(77, 88, 10, 10), zemin), c.yer);
    }
}

// A margin of 5 runs around the surface, which leaves 990 by 690. Five panels make rows of three
// and two: the first row has widths of 330, the last shares the 990 as 495 each. Zero panels give
// an empty list.
TEST(BoardLayout, TilingFillsEveryRowTheLastOneToo)
{
    struct Case {
        int n;
        QList<QRect> yerler;
    } cases[] = {
        {1, {QRect(5, 5, 990, 690)}},
        {3, {QRect(5, 5, 495, 345), QRect(500, 5, 495, 345), QRect(5, 350, 990, 345)}},
        {5,
         {QRect(5, 5, 330, 345), QRect(335, 5, 330, 345), QRect(665, 5, 330, 345), QRect(5, 350, 495, 345),
          QRect(500, 350, 495, 345)}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(ekranDoseYerleri(c.n, QSize(1000, 700)), c.yerler);
    }
}

// A margin of 3 is kept on each side. Past the bottom, the top becomes 600 - 200 - 3 = 397; past
// the right, the left becomes 800 - 150 - 3 = 647. A panel too large is cut to the surface less 6
// (794 or 594) and set at 3, and the other direction stays untouched.
TEST(BoardLayout, KeyboardMovesAreClampedIntoTheSurface)
{
    const QSize zemin(800, 600);
    struct Case {
        const char* name;
        QRect once, sonra;
    } cases[] = {
        {"inside", QRect(100, 100, 150, 200), QRect(100, 100, 150, 200)},
        {"past the bottom", QRect(100, 450, 150, 200), QRect(100, 397, 150, 200)},
        {"past the right", QRect(700, 100, 150, 200), QRect(647, 100, 150, 200)},
        {"above the top", QRect(100, -20, 150, 200), QRect(100, 3, 150, 200)},
        {"left of the left", QRect(0, 100, 150, 200), QRect(3, 100, 150, 200)},
        {"wider than the surface", QRect(10, 10, 900, 200), QRect(3, 10, 794, 200)},
        {"taller than the surface", QRect(10, 10, 150, 700), QRect(10, 3, 150, 594)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zemineSigdir(c.once, zemin), c.sonra);
    }
}

} // namespace
