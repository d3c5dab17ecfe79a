// The dispatch board's job commands through their handlers, on the engine of the run.
#include "fieldteams/calendartext.h"
#include "fieldteams/ekipgonder.h"
#include "fieldteams/ekiptopluis.h"
#include "fieldteams/tests/ekiptakipfixture.h"
#include "framework/baseformdbm.h"
#include "framework/dblookupedit.h"
#include "framework/takipasamalistesi.h"
#include "service/kodaktar.h"
#include "service/arz_omurlu_sor.h"
#include "framework/unboundedits.h"
#include "framework/seams.h"
#include "testing/formopening.h"
#include "reporting/rapordizayn.h"
#include "reporting/tests/pdftext.h"
#include "framework/formregistry.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace vx;
using vx::testing::day;

namespace {

// Runs the board's commands on top of the EkipTakip fixture, which supplies the teams, slips and
// board. The tests call the handlers directly, script the modal dialogs beforehand, and then read
// the tables and columns to see what was done. The helpers here add a lock held by someone else, a
// scripted bulk send and a change of user.
class EkipKomut : public vx::testing::EkipTakip {
public:
    // The life-limited control window is opened apart from the board, so it is closed here in case
    // a test ended before doing so.
    ~EkipKomut() override { windows.close<Tfarz_omurlu_sor>(); }
    // Slip, TOPLUSECIM, KNO of the slips 100 to 106.
    QStringList secimler()
    {
        // NULL and empty text are shown alike, since both mean that a slip has no mark and no
        // owner.
        return rows("SELECT AFIS, COALESCE(TOPLUSECIM,''), COALESCE(KNO,'') FROM ARZ ORDER BY AFIS");
    }
    void kilitle(double no, const char* kullanici = "8")
    {
        // The lock is taken over a second connection, as another workstation would do it. The
        // connection is kept in a member so that it outlives this call and stays open for the rest
        // of the test.
        baska = firm.connect();
        // An empty text means that the lock was obtained; otherwise the test has no conflict to
        // check and ends here.
        ASSERT_TRUE(tryRecordLock(*baska, "ARZ", QString::number(no), kullanici, session().OturumTarihi).isEmpty());
    }
    // The bulk send dialog answered with a team number.
    void gonder(const QString& ekip)
    {
        // The answer is scripted before the command starts, because the command waits in the
        // dialog until it is closed. The handler runs the real OK check, so a refused team number
        // ends the dialog as rejected and nothing is sent.
        dialogs.onModal("TfEkipTopluIsGonder", [ekip] {
            fEkipTopluIsGonder->edEkipNo->setText(ekip);
            return fEkipTopluIsGonder->TamamClick() ? QDialog::Accepted : QDialog::Rejected;
        });
        board->SecilenleriAktar1Click();
    }
    // Another user, with the same choice file.
    void kullanici(const char* kod)
    {
        scope.user(kod);
        const QString yol = QDir(home.path()).filePath(QString::fromLatin1(kod) + "DefEkrEkipt.txt");
        // QFile::copy does not overwrite an existing file, so the earlier one is removed first.
        // The choice file carries the user code in its name, and without the copy the new user's
        // board would not open with the same columns.
        QFile::remove(yol);
        QFile::copy(secimYolu(), yol);
    }
    std::unique_ptr<Database> baska;
};

TEST_F(EkipKomut, SelectionHonoursAnotherUsersOwnerAndTheBoardsClearingFreesIt)
{
    // The board runs as user 5 while slip 101 already carries the mark of user 8, which none of
    // the following commands may change.
    kullanici("5");
    db().exec("UPDATE ARZ SET TOPLUSECIM='E', KNO='8' WHERE AFIS=101");
    ac();
    sec(1, 100);
    board->Sec1Click();
    sec(1, 101);
    board->Sec1Click(); // another user's: nothing changes
    EXPECT_EQ(secimler().mid(0, 2), (QStringList{"100|E|5", "101|E|8"}));
    sec(1, 100);
    board->Sec1Click(); // unselect
    // Unselecting writes "H" and clears the owner; it does not set the mark back to blank. The
    // bulk selection after it takes the slip again in spite of the "H".
    EXPECT_EQ(secimler().front(), "100|H|");
    board->TopluSecim1Click();
    EXPECT_EQ(secimler().mid(0, 2), (QStringList{"100|E|5", "101|E|8"}));
    // The user's marks and their owner go when the board closes.
    board->close();
    // Closing blanks the mark and the owner of this user's slips only. Had it cleared all marks,
    // the selection of user 8 would be lost.
    EXPECT_EQ(secimler().mid(0, 2), (QStringList{"100||", "101|E|8"}));
}

TEST_F(EkipKomut, ActiveCustomerSelectionTakesOnlyThatCustomersUnmarkedSlips)
{
    // Slips 107 and 108 belong to the same customer and team as 100. 108 gets the "H" of an
    // earlier unselect, which is different from having no mark.
    fis(107, "C1", 1, "B", QDateTime(), 3);
    fis(108, "C1", 1, "A", QDateTime(), 4);
    db().exec("UPDATE ARZ SET TOPLUSECIM='H' WHERE AFIS=108");
    ac();
    sec(1, 100);
    board->AktifMusteriTopluSecim1Click();
    // 100 and 107 are taken. 101 belongs to another customer, and 108 is left because its "H"
    // means that someone took it out on purpose; only slips without a mark are picked up.
    EXPECT_EQ(rows("SELECT AFIS, COALESCE(TOPLUSECIM,''), COALESCE(KNO,'') FROM ARZ WHERE EKIPNO=1 ORDER BY AFIS"),
              (QStringList{"100|E|99", "101||", "107|E|99", "108|H|"}));
    // Marking several slips must not move the user away from the current one.
    EXPECT_EQ(board->aktifKolon()->EkipQuery.FieldByName("AFIS").asFloat(), 100);
}

TEST_F(EkipKomut, TwoDispatchersOnTwoConnectionsSelectingOneSlipOnlyOneGetsIt)
{
    // Both boards live in one process and share the session, so the user is switched before each
    // call to act as the right dispatcher.
    kullanici("5");
    ac();
    auto baglanti = firm.connect();
    QPointer<TfEkipTakip> ikinci = new TfEkipTakip;
    // The connection is set before the board is shown, so that its columns load over the second
    // connection and not over the first.
    ikinci->Baglanti = baglanti.get();
    ikinci->show();
    EXPECT_TRUE(board->Fis_Sec("E", 102));
    kullanici("6");
    // Slip 102 belongs to user 5, so user 6 can neither take it nor clear its mark. Both calls
    // report this by returning false.
    EXPECT_FALSE(ikinci->Fis_Sec("E", 102));
    EXPECT_FALSE(ikinci->Fis_Sec("", 102));
    EXPECT_EQ(secimler().at(2), "102|E|5");
    // Once the first lets it go the second may take it.
    kullanici("5");
    EXPECT_TRUE(board->Fis_Sec("", 102));
    kullanici("6");
    EXPECT_TRUE(ikinci->Fis_Sec("E", 102));
    EXPECT_EQ(secimler().at(2), "102|E|6");
    // The second board holds a plain pointer to its connection, so it has to be deleted before
    // that connection goes out of scope.
    delete ikinci.data();
}

TEST_F(EkipKomut, BulkSendMovesTheUsersSelectedSlipsAndUnselectsThem)
{
    // Slips 100 and 107 are marked by the board's own user and 101 by user 8, all in team 1. The
    // bulk send may move only the first two.
    fis(107, "C8", 1, "B", QDateTime(), 3);
    ac();
    db().exec("UPDATE ARZ SET TOPLUSECIM='E', KNO='99' WHERE AFIS IN (100, 107)");
    db().exec("UPDATE ARZ SET TOPLUSECIM='E', KNO='8' WHERE AFIS=101");
    sec(1, 100);
    gonder("2");
    // A "-" stands for NULL in the technician columns. The moved slips take T3, the technician of
    // team 2, keep their state and lose mark and owner. 101 stays in team 1 with the mark of user
    // 8.
    EXPECT_EQ(rows("SELECT AFIS, EKIPNO, ISLAH, COALESCE(TEKN,'-'), COALESCE(TEKN2,'-'), COALESCE(TOPLUSECIM,''), "
                   "COALESCE(KNO,'') FROM ARZ WHERE AFIS IN (100, 101, 107) ORDER BY AFIS"),
              (QStringList{"100|2|A|T3|-||", "101|1|*|-|-|E|8", "107|2|B|T3|-||"}));
    EXPECT_EQ(kodlar(2), (QStringList{"C1", "C7", "C8"}));
}

TEST_F(EkipKomut, BulkSendRefusals)
{
    // EKIPISVER lists the users who may give jobs to a team, separated by semicolons. With "1;"
    // user 5 is refused and with "5;" he is admitted. The rule holds for team 3 as well, although
    // it has no column on the board.
    struct Case {
        const char* name;
        const char* liste; // EKIPISVER of team 2 and of team 3 (no column)
        const char* ekip;
        QStringList mesajlar;
        const char* ekipNo; // slip 100 afterwards
    } cases[] = {
        {"blank number", "", "", {"Lütfen bilgi giriniz"}, "1"},
        {"unknown team", "", "55", {"Ekip no veya tanımlı yetki bulunamadı"}, "1"},
        {"column refuses", "1;", "2", {"Bu ekibe iş atama için yetkiniz yok"}, "1"},
        {"no column, list refuses", "1;", "3", {"Bu ekibe iş atama için yetkiniz yok"}, "1"},
        {"no column, list allows", "5;", "3", {}, "3"},
    };
    kullanici("5");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("UPDATE EKIPM SET EKIPISVER=:L WHERE EKIPNO IN (2, 3)", {{"L", c.liste}});
        // The slip goes back to team 1 before each case, so that a move made by one case cannot
        // pass for the result of the next.
        db().exec("UPDATE ARZ SET EKIPNO=1 WHERE AFIS=100");
        ac();
        db().exec("UPDATE ARZ SET TOPLUSECIM='E', KNO='5' WHERE AFIS=100");
        dialogs.clear();
        sec(1, 100);
        gonder(c.ekip);
        EXPECT_EQ(dialogs.texts(), c.mesajlar);
        EXPECT_EQ(rows("SELECT EKIPNO FROM ARZ WHERE AFIS=100"), QStringList{c.ekipNo});
        // The board is deleted so that ac() opens a new one, which reads the lists changed for the
        // next case.
        delete board.data();
    }
}

TEST_F(EkipKomut, BulkCommandsSkipASlipOpenElsewhereAndSayHowMany)
{
    ac();
    db().exec("UPDATE ARZ SET TOPLUSECIM='E', KNO='99' WHERE AFIS IN (100, 101)");
    // Slip 101 is marked by this user but locked by another one. The command has to pass over it
    // and still process 100.
    kilitle(101);
    sec(1, 100);
    gonder("2");
    EXPECT_EQ(dialogs.lastText(), "1 fiş başka bir kullanıcı tarafından kullanıldığı için işlenmedi");
    // The skipped slip keeps its owner 99, so it stays selected and can be sent again once the
    // other user has closed it.
    EXPECT_EQ(rows("SELECT AFIS, EKIPNO, COALESCE(KNO,'') FROM ARZ WHERE AFIS IN (100, 101) ORDER BY AFIS"),
              (QStringList{"100|2|", "101|1|99"}));
}

TEST_F(EkipKomut, TheCloseDialogKeepsItselfOpenUntilItsDataIsComplete)
{
    // Each refused case breaks a single rule and leaves the other fields valid, so the message can
    // only come from that rule. A result of one space counts as blank.
    struct Case {
        const char* name;
        const char* kod;
        const char* sonuc;
        const char* tekn;
        bool tarih;
        const char* mesaj; // empty: closes
    } cases[] = {
        {"no state", "", "Bitti", "P1", true, "Lütfen bilgi giriniz"},
        {"no result", "K", " ", "P1", true, "Lütfen bilgi giriniz"},
        {"no technician", "K", "Bitti", "", true, "Lütfen bilgi giriniz"},
        {"no date", "K", "Bitti", "P1", false, "Lütfen bilgi giriniz"},
        {"finished state", " * ", "Bitti", "P1", true, "Lütfen iş bitiş kodu giriniz"},
        {"new state", "A", "Bitti", "P1", true, "Lütfen iş bitiş kodu giriniz"},
        {"complete", "K", "Bitti", "P1", true, ""},
    };
    // The dialog is used on its own here, so the state codes that the board would hand over are
    // set by hand.
    TfEkipTopluIsKapat d;
    d.cArtKod = "A";
    d.cBekKod = "B";
    d.cBitKod = "*";
    // The date starts as the session's date, not as that of the computer.
    EXPECT_EQ(d.edTarih->date(), QDate(2024, 3, 15));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        // One dialog serves all cases, so every field is set each time. " * " is compared after
        // trimming, and both it and the new state "A" are refused as closing codes.
        d.edTakipKodu->setText(c.kod);
        d.edSonuc->setPlainText(c.sonuc);
        d.edTeknisyen->setText(c.tekn);
        // A default QDate is a null date and stands for the cleared date field.
        d.edTarih->setDate(c.tarih ? QDate(2024, 3, 16) : QDate());
        EXPECT_EQ(d.TamamClick(), !*c.mesaj);
        EXPECT_EQ(dialogs.texts(), *c.mesaj ? QStringList{c.mesaj} : QStringList{});
    }
}

TEST_F(EkipKomut, BulkCloseWritesTheSlipsAndTheirSystemCardsAndLeavesTheBoard)
{
    fis(107, "C1", 1, "B", QDateTime(), 3);
    // Slip 107 has no system number. Closing it has to work although there is no system card to
    // update.
    db().exec("UPDATE ARZ SET SISNO='' WHERE AFIS=107");
    // The transfer mark is set beforehand so that the test can see the closing reset it.
    db().exec("UPDATE ARZ SET AKTAR='X' WHERE AFIS IN (100, 107)");
    ac();
    db().exec("UPDATE ARZ SET TOPLUSECIM='E', KNO='99' WHERE AFIS IN (100, 107)");
    db().exec("UPDATE ARZ SET TOPLUSECIM='E', KNO='8' WHERE AFIS=101");
    sec(1, 100);
    dialogs.onModal("TfEkipTopluIsKapat", [] {
        // The fields are filled in as a user would do it, and the real OK check decides whether
        // the dialog is accepted.
        fEkipTopluIsKapat->edTakipKodu->setText("K");
        fEkipTopluIsKapat->edSonuc->setPlainText("Değişim yapıldı");
        fEkipTopluIsKapat->edTeknisyen->setText("P1");
        fEkipTopluIsKapat->edTarih->setDate(QDate(2024, 3, 14));
        return fEkipTopluIsKapat->TamamClick() ? QDialog::Accepted : QDialog::Rejected;
    });
    board->SecilenleriKapat1Click();
    // The closed slips leave team 1 for 0 and get the state, technician and result from the
    // dialog. Their transfer marks, selection and owner end up blank. Slip 101 of user 8 keeps its
    // state, its team and its selection.
    EXPECT_EQ(rows("SELECT AFIS, EKIPNO, ISLAH, TEKN, NETICE, COALESCE(AKTAR,''), COALESCE(AKTAR2,''), "
                   "COALESCE(TOPLUSECIM,''), COALESCE(KNO,'') FROM ARZ WHERE AFIS IN (100, 101, 107) ORDER BY AFIS"),
              (QStringList{"100|0|K|P1|Değişim yapıldı||||", "101|1|*|NULL|NULL||X|E|8",
                           "107|0|K|P1|Değişim yapıldı||||"}));
    // The closing date has to be the one entered in the dialog, 14 March, and not the session date
    // of 15 March.
    EXPECT_EQ(rows("SELECT AFIS FROM ARZ WHERE GTARIH=:G ORDER BY AFIS", {{"G", day(2024, 3, 14)}}),
              (QStringList{"100", "107"}));
    // The system card of the closed slip knows its last visit.
    EXPECT_EQ(db().scalar("SELECT SGTARIH FROM TEKNIKT WHERE KODU='C1' AND SISNO='S1'").toDateTime(), day(2024, 3, 14));
    // Only the unclosed slip of C2 is left in the column, so the board was refreshed as well as
    // the table.
    EXPECT_EQ(kodlar(1), (QStringList{"C2"}));
}

TEST_F(EkipKomut, CheckInAndCheckOutStampTheTimesAndFinishTheSlip)
{
    ac();
    sec(1, 100);
    // One second is taken off because the stored time may have lost its fraction and could
    // otherwise seem earlier than the start of the test.
    const QTime once = QTime::currentTime().addSecs(-1);
    board->Girdi1Click();
    Query r(db(), "SELECT VSAAT, ASAAT, CALSAAT, COALESCE(AKTAR2,'') FROM ARZ WHERE AFIS=100");
    r.exec();
    ASSERT_TRUE(r.next());
    // Checking in stamps the arrival and sets the departure and working times back to zero, which
    // makes the slip look started but not finished.
    EXPECT_GE(timeOfDay(r.value(0)), once);
    EXPECT_EQ(hhmm(r.value(1)), "00:00");
    EXPECT_EQ(hhmm(r.value(2)), "00:00");
    EXPECT_EQ(r.value(3).toString(), "");
    // The column's header names the district of the slip being worked on.
    EXPECT_EQ(kol(1)->EkipSemt(), "Konak");
    // The arrival is moved 95 minutes back, so that checking out has a known working time to
    // calculate without any waiting.
    db().exec("UPDATE ARZ SET VSAAT=:V WHERE AFIS=100", {{"V", QVariant(timeValue(QTime::currentTime().addSecs(-95 * 60)))}});
    // The change went past the board, so the column has to read its rows again. The slip is then
    // selected anew before checking out.
    board->EkipYenile(kol(1));
    sec(1, 100);
    board->Cikti1Click();
    EXPECT_EQ(rows("SELECT ISLAH FROM ARZ WHERE AFIS=100"), QStringList{"*"});
    Query s(db(), "SELECT CALSAAT FROM ARZ WHERE AFIS=100");
    s.exec();
    ASSERT_TRUE(s.next());
    // One minute of tolerance covers the time that passes between setting the arrival and checking
    // out.
    EXPECT_NEAR(durationMinutes(durationValue(0), s.value(0)), 95, 1);
}

TEST_F(EkipKomut, TheThreeSearchesShareTheirTextAndSayWhatWasNotFound)
{
    db().exec("UPDATE ARZ SET EVRAK='EV-77' WHERE AFIS=106");
    db().exec("UPDATE KART SET FIRMA='İzmir Isı' WHERE KODU='C2'");
    ac();
    // The first value chooses the search: 0 by customer code, 1 by firm, 2 by document number.
    // Part of the text is enough and case does not matter, so "ev-7" finds EV-77. Each kind has
    // its own not-found message.
    struct Case {
        int tur;
        const char* metin;
        double kolon; // 0: not found
        const char* mesaj;
    } cases[] = {
        {0, "c3", 10, ""},
        {0, "Z", 0, "Aradığınız kod bulunamadı"},
        {1, "izmir ı", 1, ""}, // Turkish case: "i" is the capital "İ"
        {1, "Yok", 0, "Aradığınız firma bulunamadı"},
        {2, "ev-7", 2, ""},
        {2, "EV-8", 0, "Aradığınız evrak no bulunamadı"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metin);
        dialogs.clear();
        dialogs.answerInput(c.metin);
        board->FisAra(c.tur);
        EXPECT_EQ(dialogs.texts(), *c.mesaj ? QStringList{c.mesaj} : QStringList{});
        // A hit makes the column that holds the slip the active one; "c3" for example leads to
        // state column 10.
        if (c.kolon > 0) { EXPECT_EQ(board->aktifKolon(), kol(c.kolon)); }
        EXPECT_EQ(dialogs.shown().front().text.isEmpty(), false);
    }
    // The last text is offered again; a cancel does nothing.
    dialogs.clear();
    // After a cancelled input no search may run and the stored text has to remain. "EV-8" was
    // typed in the document search and is still there in the firm search, so the kinds share one
    // text.
    dialogs.cancelInput();
    board->FisAra(1);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(board->AramaMetni, "EV-8");
}

TEST_F(EkipKomut, DropsAreRefusedOnTheirOwnColumnWithoutTheGiveRightAndOnALockedSlip)
{
    kullanici("5");
    // User 5 is not on the list of team 2, so he may not give jobs to that team.
    db().exec("UPDATE EKIPM SET EKIPISVER='1;' WHERE EKIPNO=2");
    ac();
    // The first grid is the target and the second the source. A drop on the column the slip came
    // from is refused, and so is one on team 2 for lack of the right. State column 11 accepts it.
    EXPECT_FALSE(board->VortaEkipDragOver(kol(1)->EkipGrid, kol(1)->EkipGrid));
    EXPECT_FALSE(board->VortaEkipDragOver(kol(2)->EkipGrid, kol(1)->EkipGrid));
    EXPECT_TRUE(board->VortaEkipDragOver(kol(11)->EkipGrid, kol(1)->EkipGrid));
    kilitle(100);
    // The whole row is kept as text, so the comparison after the refused drop would notice a
    // change in any of its fields.
    const QString once = fisSatiri(100);
    birak(1, 11, 100);
    EXPECT_EQ(fisSatiri(100), once);
    EXPECT_TRUE(dialogs.lastText().startsWith("Kayıt şu an kullanımdadır."));
    EXPECT_EQ(kodlar(1), (QStringList{"C1", "C2"}));
}

TEST_F(EkipKomut, ADropOnATeamTakesTheShownDateAndKeepsItUnderTheEmptyEntry)
{
    // With a date on the button the slip takes it, here the 21st. With "all" or no date on the
    // button it keeps its own, the 20th.
    struct Case {
        const char* tarih; // the appointment button
        int gun;
    } cases[] = {
        {"21.03.2024", 21},
        {"< Tamamı >", 20},
        {"", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tarih);
        // Each case begins with the slip outside any team and dated 20 March, so the day found
        // afterwards shows whether the drop changed it.
        db().exec("UPDATE ARZ SET EKIPNO=0, RTARIH=:R WHERE AFIS=102", {{"R", day(2024, 3, 20)}});
        ac();
        // The date the move takes is the button's, whatever the state column shows.
        board->tbRandevuList->setText(c.tarih);
        birak(10, 2, 102);
        EXPECT_EQ(rows("SELECT EKIPNO FROM ARZ WHERE AFIS=102"), QStringList{"2"});
        EXPECT_EQ(db().scalar("SELECT RTARIH FROM ARZ WHERE AFIS=102").toDateTime(), day(2024, 3, c.gun));
        delete board.data();
    }
}

TEST_F(EkipKomut, TheOrderSwapStopsAtBothEnds)
{
    // The swap works on the job order number, so the user's choice file has to sort the main set
    // by that column.
    secim(QStringLiteral("Ana;ISSIRANO\n"));
    fis(107, "C8", 1, "B", QDateTime(), 3);
    ac();
    auto sira = [&] { return rows("SELECT AFIS, ISSIRANO FROM ARZ WHERE EKIPNO=1 ORDER BY AFIS"); };
    const QStringList ilk = sira();
    // The starting numbers are asserted because the swaps below only make sense with 1, 2 and 3 in
    // this order.
    ASSERT_EQ(ilk, (QStringList{"100|1", "101|2", "107|3"}));
    sec(1, 100);
    // The first slip cannot go further up and the last one not further down. Both calls must leave
    // all numbers as they are.
    board->IsSiraDegistir(-1);
    sec(1, 107);
    board->IsSiraDegistir(+1);
    EXPECT_EQ(sira(), ilk);
    // Slip 107 changes places with its upper neighbour: 3 becomes 2 and 101 gets 3. The moved slip
    // stays current, so it can be moved on with repeated calls.
    board->IsSiraDegistir(-1);
    EXPECT_EQ(sira(), (QStringList{"100|1", "101|3", "107|2"}));
    EXPECT_EQ(board->aktifKolon()->EkipQuery.FieldByName("AFIS").asFloat(), 107);
    // Under another order the swap is refused.
    board->OrderSelect("A.Fiş No", "AFIS");
    board->IsSiraDegistir(-1);
    EXPECT_EQ(dialogs.lastText(), "Sıralama iş sıra no'ya göre olmalı");
}

TEST_F(EkipKomut, TheCardSearchRaisesTheTextAndBindsTheCustomersCode)
{
    // The typed text is trimmed, raised and put between percent signs. The "ç" stays as typed, and
    // the quote is kept because the value is bound and not written into the statement.
    EXPECT_EQ(TfKartAra::kodDeseni(" ab'çd "), "%AB'çD%");
    TfKartAra d;
    d.edCariKod->setText("O'NEIL");
    // The filter holds only a parameter name, with the code travelling beside it as a value. That
    // way a quote as in O'NEIL cannot break the statement.
    EXPECT_EQ(d.edSistemNo->XlFilter, "KODU=:KODU");
    ASSERT_EQ(d.edSistemNo->XlDegerler.size(), 1u);
    EXPECT_EQ(d.edSistemNo->XlDegerler[0].second.toString(), "O'NEIL");
}

TEST_F(EkipKomut, APasteFromAStateColumnMovesTheJobAndRefreshesBothSides)
{
    // Team 2 has no technicians, once as empty text and once as NULL. The paste must then clear
    // the people who are on the slip instead of keeping them.
    db().exec("UPDATE EKIPM SET TEKN='', TEKN2=NULL WHERE EKIPNO=2");
    db().exec("UPDATE ARZ SET TEKN='OLD', TEKN2='OLD2', AKTAR2='X' WHERE AFIS=102");
    ac();
    sec(10, 102);
    board->EkiplereIsDagitimi1Click();
    // The command gives back no pointer to its window, so it is found among the living widgets.
    Tfekipgonder* f = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* g = qobject_cast<Tfekipgonder*>(w)) f = g;
    ASSERT_TRUE(f);
    // The tool opens with the current slip already cut. The source team is 0 because the slip lay
    // in a state column and not with a team.
    EXPECT_EQ(f->KesilenIs, 102);
    EXPECT_EQ(f->KaynakEkip, 0);
    // Teams of the set with their open jobs, from one statement.
    QStringList ekipler;
    for (int i = 0; i < f->gridEkip->rowCount(); ++i)
        ekipler << f->gridEkip->item(i, 0)->text() + "=" + f->gridEkip->item(i, 1)->text();
    EXPECT_EQ(ekipler, (QStringList{"Ekip 1=2", "Ekip 2=1"}));
    f->gridEkip->setCurrentCell(1, 0);
    f->Yapistir1Click();
    // The old technicians are gone and both fields hold empty text, since a NULL would show as "-"
    // here. The transfer mark AKTAR2 is set as well.
    EXPECT_EQ(rows("SELECT EKIPNO, COALESCE(TEKN,'-'), COALESCE(TEKN2,'-'), AKTAR2 FROM ARZ WHERE AFIS=102"),
              QStringList{"2|||X"});
    EXPECT_EQ(kodlar(2), (QStringList{"C3", "C7"}));
    // The slip has left the state column on the board. The tool has dropped its cut job, which
    // prevents a second paste, and has raised the count of team 2 from 1 to 2.
    EXPECT_FALSE(kol(10)->EkipQuery.Locate("AFIS", 102));
    EXPECT_EQ(f->KesilenIs, 0);
    EXPECT_EQ(f->gridEkip->item(1, 1)->text(), "2");
    f->close();
}

} // namespace

namespace {

TEST_F(EkipKomut, TheTeamListsLifeLimitedControlOpensForTheSelectedTeamAndAppliesNothing)
{
    ac();
    QString baslik;
    dialogs.onModal("Tfekiplist", [&baslik] {
        // The scripted dialog need not be the active modal window, so it is also looked up by its
        // object name.
        auto* d = qobject_cast<TakipAsamaListesi*>(QApplication::activeModalWidget());
        for (QWidget* w : QApplication::allWidgets())
            if (!d && w->objectName() == "Tfekiplist") d = qobject_cast<TakipAsamaListesi*>(w);
        // The enum is turned into int because all returns of this lambda must have the same type.
        if (!d) return int(QDialog::Rejected);
        baslik = d->btnListe->text();
        // All teams are unticked first. If the list were applied on leaving, the columns of the
        // board would vanish, so finding them afterwards proves that nothing was applied.
        d->TumunuIsaretle(false);
        d->Grid->setCurrentCell(1, 0);
        d->btnListe->click();
        return d->result();
    });
    board->AsamaSec();
    EXPECT_EQ(baslik, "Ömürlü Kontrol");
    // Cancelled: the panels stay.
    EXPECT_TRUE(kol(1) && kol(2));
    Tfarz_omurlu_sor* o = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<Tfarz_omurlu_sor*>(w)) o = f;
    ASSERT_TRUE(o);
    // Grid row 1 is team 2, and that number has to reach the opened control.
    EXPECT_EQ(o->EkipNo, "2");
    EXPECT_EQ(o->Tur, "K");
    o->close();
}

} // namespace

namespace {

TEST_F(EkipKomut, EnterInAColumnOpensItsCurrentSlip)
{
    ac();
    sec(1, 101);
    // The key is sent straight to the grid's view, so the test does not depend on which window is
    // active.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(kol(1)->EkipGrid->view(), &enter);
    QStringList acilan;
    // The slip form is recognised by its class name at run time, which works without including its
    // header. Its fixed filter tells which slip it opened on.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<TfBaseFormDBM*>(w); f && w->inherits("vx::Tfarz_b")) acilan << f->SabitFiltre;
    EXPECT_EQ(acilan, QStringList{"AFIS=101"}) << dialogs.texts().join("\n").toStdString();
}

} // namespace

namespace {

TEST_F(EkipKomut, CodeChangeOpensForTheSlipsCustomerOnlyWithItsRight)
{
    ac();
    sec(1, 101);
    QStringList gorulen;
    dialogs.onModal("Tfkodaktar", [&gorulen] {
        // The dialog's fields are read while it is open. Cancelling then makes sure that no
        // customer code is really changed.
        gorulen << fkodaktar->EskiKod << fkodaktar->FormBaslik << fkodaktar->KodDosya << fkodaktar->KodSaha;
        return int(mrCancel);
    });
    board->KodDeitir1Click();
    // Slip 101 belongs to C2, so the dialog has to start with that code and point to the key
    // column of the customer table.
    EXPECT_EQ(gorulen, (QStringList{"C2", "Cari Kod Değiştirme", "KART", "KODU"}));
    // Without the module right (no YETKI row) the refusal shows and nothing opens.
    kullanici("5");
    // The old board goes first, so that the next one is opened by user 5 from the start.
    delete board.data();
    ac();
    sec(1, 101);
    dialogs.clear();
    board->KodDeitir1Click();
    EXPECT_FALSE(dialogs.texts().isEmpty());
    // Still the four entries of the first call: the handler did not run again, so the dialog
    // stayed shut.
    EXPECT_EQ(gorulen.size(), 4);
}

TEST_F(EkipKomut, ACutJobIsPastedFromItsNewSourceTeam)
{
    ac();
    // Opening the tool on slip 100 cuts that one first. The later cut has to replace it together
    // with its source team.
    sec(1, 100);
    board->EkiplereIsDagitimi1Click();
    Tfekipgonder* f = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* g = qobject_cast<Tfekipgonder*>(w)) f = g;
    ASSERT_TRUE(f);
    // Team 2's only open job cut instead, pasted on team 1.
    f->gridEkip->setCurrentCell(1, 0);
    // Choosing a team fills the job grid below it. Exactly one job must be there, because the cut
    // takes the current one.
    ASSERT_EQ(f->gridIs->rowCount(), 1);
    f->Kes1Click();
    EXPECT_EQ(f->KesilenIs, 106);
    EXPECT_EQ(f->KaynakEkip, 2);
    f->gridEkip->setCurrentCell(0, 0);
    f->Yapistir1Click();
    // Slip 106 goes to team 1 and takes its technicians T1 and T2. Slip 100, which was cut first
    // and then given up, is unchanged.
    EXPECT_EQ(rows("SELECT AFIS, EKIPNO, TEKN, TEKN2 FROM ARZ WHERE AFIS IN (100, 106) ORDER BY AFIS"),
              (QStringList{"100|1|NULL|NULL", "106|1|T1|T2"}));
    EXPECT_EQ(kodlar(1), (QStringList{"C1", "C2", "C7"}));
    EXPECT_EQ(kodlar(2), QStringList{});
    f->close();
}

} // namespace

namespace {

TEST_F(EkipKomut, TheTeamListsPeopleEditsAreSavedAndTheTeamsSlipsWrittenAgain)
{
    // A state row has no people of its own. This leftover value shows whether saving clears it.
    db().exec("UPDATE EKIPM SET TEKN='ESKI' WHERE EKIPNO=10");
    ac();
    QStringList gorulen;
    dialogs.onModal("Tfekiplist", [&gorulen] {
        TakipAsamaListesi* d = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == "Tfekiplist") d = qobject_cast<TakipAsamaListesi*>(w);
        if (!d) return int(QDialog::Rejected);
        d->show();
        auto* t1 = d->findChild<TaComboEdit*>("edTekn1");
        auto* t2 = d->findChild<TaComboEdit*>("edTekn2");
        // If an editor is missing the dialog is left at once; the test then fails on the empty
        // list instead of crashing.
        if (!t1 || !t2) return int(QDialog::Rejected);
        d->Grid->setCurrentCell(1, 0); // team 2
        gorulen << t1->text() + "/" + t2->text() + (t1->isEnabled() ? " açık" : " kapalı");
        t1->setText("T9");
        // Setting the text from code is not the same as a user leaving the field, so the signal
        // that the list reacts to is sent by hand.
        emit t1->editingFinished();
        d->Grid->setCurrentCell(3, 0); // the state "A": its people go
        gorulen << t1->text() + "/" + t2->text() + (t1->isEnabled() ? " açık" : " kapalı");
        d->KaydetClick();
        return d->result();
    });
    board->AsamaSec();
    EXPECT_EQ(gorulen, (QStringList{"T3/ açık", "/ kapalı"}));
    // Team 2 has the new technician and state 10 has lost its old value, although the test changed
    // nothing in the row of that state.
    EXPECT_EQ(rows("SELECT EKIPNO, COALESCE(TEKN,''), COALESCE(TEKN2,'') FROM EKIPM WHERE EKIPNO IN (2, 10) ORDER BY EKIPNO"),
              (QStringList{"2|T9|", "10||"}));
    // The team's slip on the board took its new technician.
    EXPECT_EQ(rows("SELECT TEKN FROM ARZ WHERE AFIS=106"), QStringList{"T9"});
}

} // namespace

namespace {

// The board's team list while it is open.
TakipAsamaListesi* ekipListesi()
{
    // The object name identifies the dialog, since a scripted dialog need not be the active
    // window. Without one the result is null, which the callers have to check.
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == "Tfekiplist") return qobject_cast<TakipAsamaListesi*>(w);
    return nullptr;
}

// Adds the data that the printed job list needs: the delivered design, a currency code, a system
// card with its state text, and three more slips for team 1. Its helpers read the list in two
// ways, from the statement itself and through the print button of the team list.
class EkipListesi : public EkipKomut {
public:
    EkipListesi()
    {
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='arz_islistesi'");
        session().DovizKodlari[0] = QStringLiteral("TL");
        db().exec("UPDATE KART SET FIRMA='Akdeniz AŞ' WHERE KODU='C2'");
        // The system has its own district and phone number, different from the customer's, so the
        // tests can tell which of the two the list shows.
        insert("TEKNIKT", {{"KODU", "C2"}, {"SISNO", "S1"}, {"SEMT", "Buca"}, {"TELEFON", "0232 111"}, {"DURUM", "D1"}});
        insert("OKOD", {{"FALAN", "SIS_DRM"}, {"OKOD", "D1"}, {"ACIKLAMA", "Bakımda"}});
        fis(107, "C2", 1, "B", day(2024, 3, 20), 3);
        fis(108, "C1", 1, "A", QDateTime(), 4);
        fis(109, "C1", 1, "K", day(2024, 3, 20), 5); // closed: never listed
        // Slip 107 is marked as urgent, so the default order has to put it before slip 100.
        db().exec("UPDATE ARZ SET ACIL='E', BTARIH=:B WHERE AFIS=107", {{"B", day(2024, 3, 2)}});
    }
    // The slips of the list's statement for team 1, in its order.
    QStringList listelenen()
    {
        // Runs the statement with its parameters as the board builds them, so filter and order can
        // be tested without printing anything.
        const IsListesiSorgusu s = board->isListesiSorgusu(1, true);
        QStringList out;
        Query q(db(), s.sql);
        q.bind(s.params);
        q.exec();
        while (q.next()) out << QString::number(q.value("AFIS").toDouble());
        return out;
    }
    // The list's job print on a grid row; whether its button was enabled there.
    bool isDokumu(int satir)
    {
        // The handler writes into this local variable by reference. That is valid because
        // AsamaSec() returns only after the dialog has ended.
        bool etkin = false;
        dialogs.onModal("Tfekiplist", [&etkin, satir] {
            TakipAsamaListesi* d = ekipListesi();
            auto* b = d ? d->findChild<QPushButton*>("btnIsDokumu") : nullptr;
            if (!b) return int(QDialog::Rejected);
            d->Grid->setCurrentCell(satir, 0);
            etkin = b->isEnabled();
            // A disabled button is not clicked. The result then tells whether the print was
            // offered, and the rejection leaves the board's columns as they are.
            if (etkin) b->click();
            return int(QDialog::Rejected);
        });
        board->AsamaSec();
        return etkin;
    }
    QStringList afisler(double kolon)
    {
        QStringList out;
        DataSet& d = kol(kolon)->EkipQuery;
        for (int i = 0; i < d.RecordCount(); ++i) out << QString::number(d.rowValue(i, d.FieldByName("AFIS")).toDouble());
        return out;
    }
};

TEST_F(EkipListesi, TheJobPrintListsTheTeamsOpenSlipsOfTheBoardsDayInTheBoardsOrder)
{
    ac();
    // Slips 100 and 107 are dated the 20th, 101 and 108 have no date. By customer code 100 (C1)
    // comes before 107 (C2); by firm the order turns round. The closed slip 109 has the right day
    // and still must not appear.
    const struct {
        const char* gun; // the appointment choice; "" the slips without a date
        const char* sira;
        QStringList fisler;
    } cases[] = {
        {"20.03.2024", "ISNULL(ACIL,'H'),BTARIH", {"107", "100"}}, // urgent first
        {"20.03.2024", "KODU", {"100", "107"}},
        {"20.03.2024", "FIRMA", {"107", "100"}}, // Akdeniz AŞ before Deneme Ltd
        {"", "KODU", {"108", "101"}},
    };
    for (const auto& c : cases) {
        board->PopupRandevuClick(QString::fromLatin1(c.gun));
        board->OrderSelect(QString::fromLatin1(c.sira), QString::fromLatin1(c.sira));
        EXPECT_EQ(listelenen(), c.fisler) << c.gun << " " << c.sira;
    }
    // The customer's and the system's columns come along, the system's under their own names.
    board->PopupRandevuClick("20.03.2024");
    const IsListesiSorgusu s = board->isListesiSorgusu(1, true);
    // Wrapping the statement lets the columns be read by name, so these names must be unambiguous.
    // For slip 107 the customer's district is Bornova while the system's is Buca, which the list
    // carries as TSEMT.
    EXPECT_EQ(rows("SELECT X.AFIS, X.FIRMA, X.SEMT, X.TSEMT, X.TTELEFON, X.ACIKLAMA FROM (" + s.sql + ") X WHERE X.AFIS=107",
                   s.params),
              QStringList{"107|Akdeniz AŞ|Bornova|Buca|0232 111|Bakımda"});
}

TEST_F(EkipListesi, TheJobPrintListsOnlyTheSlipsTheUsersAuthorityCodesShow)
{
    db().exec("UPDATE ARZ SET YETKIKODU='Y2' WHERE AFIS=100");
    db().exec("UPDATE ARZ SET YETKIKODU='Y1' WHERE AFIS=107");
    // User 5 has the authority code Y1 only, so he sees slip 107 and not 100 with its Y2. User 99
    // sees both.
    insert("KULLANH", {{"KNO", "5"}, {"YETKIKODU", "Y1"}});
    const struct {
        const char* kullanici;
        QStringList fisler;
    } cases[] = {{"99", {"100", "107"}}, {"5", {"107"}}};
    for (const auto& c : cases) {
        kullanici(c.kullanici);
        // A new board is needed for each user, so that it is opened under that user's rights.
        delete board.data();
        ac();
        board->PopupRandevuClick("20.03.2024");
        board->OrderSelect("KODU", "KODU");
        EXPECT_EQ(listelenen(), c.fisler) << c.kullanici;
    }
}

TEST_F(EkipListesi, TheJobPrintIsReadBackFromItsPdf)
{
    ac();
    board->PopupRandevuClick("20.03.2024");
    board->OrderSelect("KODU", "KODU");
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath("islistesi.pdf");
    RaporYazdirIstegi gorulen;
    // The hook keeps a copy of the request while the PDF is still written, so one print gives both
    // the parameters and the finished page.
    auto undo = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) { gorulen = r; });
    EXPECT_TRUE(isDokumu(0));
    EXPECT_EQ(gorulen.DizaynKodu, "arz_islistesi");
    QStringList p;
    for (const RaporParametre& x : gorulen.Parametreler) p << x.Ad + "=" + x.Deger.toString();
    // The title takes the name of the chosen team, and "TL" comes from the session's first
    // currency code set in the fixture.
    EXPECT_EQ(p, (QStringList{"dovkod=TL", "sektor=0", "BASLIK=Ekip 1 Servis İş Listesi"}));
    const QStringList satirlar = vx::testing::pdfLines(pdf);
    const QString metin = satirlar.join(u'\n');
    // Whole lines are compared. Blank columns leave no trace in the text, so slip 100 goes
    // straight from the firm to the system number, while 107 shows the district and phone of its
    // system. The total counts the two slips of that day.
    for (const char* beklenen : {"Ekip 1 Servis İş Listesi", "Fiş No Müşteri Firma Semt Telefon Sistem No Bildirilen Arıza R.Tarihi",
                                 "100 C1 Deneme Ltd S1 Arıza 100 20.03.2024",
                                 "107 C2 Akdeniz AŞ Buca 0232 111 S1 Arıza 107 20.03.2024", "Toplam iş : 2", "Sayfa No: 1"})
        EXPECT_TRUE(satirlar.contains(QString::fromUtf8(beklenen))) << beklenen << "\n" << metin.toStdString();
}

TEST_F(EkipListesi, TheJobPrintsDesignNamedByItsParameterAndItsRefusals)
{
    ac();
    board->PopupRandevuClick("20.03.2024");
    // A blank parameter means the standard design, and the ending ".fr3" is ignored. If the named
    // design does not exist the user is told so, and the list is still printed with the standard
    // one.
    const struct {
        const char* parametre;
        const char* mesaj; // nullptr: none
    } cases[] = {{"", nullptr}, {"arz_islistesi.fr3", nullptr}, {"ozel_liste.fr3", "ozel_liste.fr3 dosya bulunamadı"}};
    for (const auto& c : cases) {
        param("EKIPRAPOR", QString::fromLatin1(c.parametre));
        dialogs.clear();
        QString dizayn;
        // Replaces the print itself and notes the design, so no page is produced in these cases.
        auto undo = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) { dizayn = r.DizaynKodu; });
        EXPECT_TRUE(isDokumu(0));
        EXPECT_EQ(dizayn, "arz_islistesi") << c.parametre;
        EXPECT_EQ(dialogs.texts(), c.mesaj ? QStringList{QString::fromUtf8(c.mesaj)} : QStringList{}) << c.parametre;
    }
    // A team without an open slip on that day, and a state row where the print is off.
    dialogs.clear();
    bool basildi = false;
    auto undo = raporYazdirSeam().scoped([&](const RaporYazdirIstegi&) { basildi = true; });
    // Team 3 has the button but no slip on that day, so the click brings a message and no print.
    // For the state row the button is disabled from the start.
    EXPECT_TRUE(isDokumu(2)); // team 3
    EXPECT_EQ(dialogs.texts(), QStringList{"Belirtilen ekibe görev verilmemiş"});
    EXPECT_FALSE(isDokumu(3)); // the state "A"
    EXPECT_FALSE(basildi);
}

// "Rap.Dizaynı" of the team list: shown with the design right only; it opens the designer on the
// job print's design named by EKIPRAPOR, the default one when that is blank.
TEST_F(EkipListesi, TheJobPrintsDesignButtonOpensTheDesignerOnItsDesign)
{
    // Unlike the print, the designer does not fall back: with an unknown design it reports the
    // missing file and stays shut. For the standard design a blank parameter also brings the
    // advice to save under another name, which naming the design explicitly does not.
    const struct {
        const char* kullanici;
        const char* parametre;
        const char* mesaj;  // nullptr: none
        const char* dizayn; // nullptr: the designer stays shut
    } cases[] = {{"99", "", "Orjinal dosyayı farklı bir isimle kaydedip çalışınız", "arz_islistesi"},
                 {"99", "arz_islistesi.fr3", nullptr, "arz_islistesi"},
                 {"99", "ozel_liste.fr3", "Dosya bulunamadı", nullptr},
                 {"5", "", nullptr, nullptr}};
    for (const auto& c : cases) {
        if (QLatin1String(c.kullanici) != QLatin1String("99")) { // 99 is the fixture's own
            kullanici(c.kullanici);
            // User 5 gets a row that denies the design right, so the button must be hidden.
            insert("YETKIH", {{"KNO", c.kullanici}, {"MODUL", "M_SRV_EKIP"}, {"YETKIKODU", "EKIP_RDIZAYN"}, {"YETKI", "H"}});
        }
        delete board.data();
        ac();
        param("EKIPRAPOR", QString::fromLatin1(c.parametre));
        dialogs.clear();
        bool gorunur = false;
        QString acilan;
        // The designer opens from within the team list. Both handlers therefore have to be in
        // place before the list itself is opened.
        dialogs.onModal("fRaporDizayn", [&] {
            acilan = TfRaporDizayn::shown->Kod;
            return int(QDialog::Rejected);
        });
        dialogs.onModal("Tfekiplist", [&] {
            TakipAsamaListesi* d = ekipListesi();
            auto* b = d ? d->findChild<QPushButton*>("btnRapDizayni") : nullptr;
            if (!b) return int(QDialog::Rejected);
            EXPECT_EQ(b->text(), "Rap.Dizaynı");
            gorunur = !b->isHidden(); // the scripted dialog is never shown on screen
            if (gorunur) b->click();
            return int(QDialog::Rejected);
        });
        // The designer's handler runs inside the list's handler, so both results are known when
        // this call returns.
        board->AsamaSec();
        EXPECT_EQ(gorunur, QLatin1String(c.kullanici) == QLatin1String("99")) << c.kullanici << " " << c.parametre;
        EXPECT_EQ(acilan, c.dizayn ? QString::fromLatin1(c.dizayn) : QString()) << c.parametre;
        EXPECT_EQ(dialogs.texts(), c.mesaj ? QStringList{QString::fromUtf8(c.mesaj)} : QStringList{}) << c.parametre;
    }
}

TEST_F(EkipListesi, SavingTheListRewritesEachTicketedTeamsSlipsInOneStatementAndSkipsHeldOnes)
{
    ac();
    // Slip 107 is held by another user. The save has to leave it out and still write the other
    // slips of its team.
    kilitle(107);
    // The slip numbers are noted before saving, as the board may read its columns again
    // afterwards.
    const QStringList bir = afisler(1), iki = afisler(2);
    ASSERT_TRUE(bir.contains("107"));
    dialogs.onModal("Tfekiplist", [] {
        TakipAsamaListesi* d = ekipListesi();
        auto* t1 = d ? d->findChild<TaComboEdit*>("edTekn1") : nullptr;
        if (!t1) return int(QDialog::Rejected);
        d->show();
        // Two teams are changed in one go, so a save that handles only the current row would fail
        // here.
        for (const auto& [satir, kisi] : {std::pair{0, "Y1"}, std::pair{1, "Y2"}}) {
            d->Grid->setCurrentCell(satir, 0);
            t1->setText(QLatin1String(kisi));
            emit t1->editingFinished();
        }
        d->KaydetClick();
        return d->result();
    });
    // The state columns count too, since saving rewrites the slips of every ticked row that has
    // any. The expected number is taken from the board instead of being fixed.
    int dolu = 0; // ticked columns holding slips: one statement each
    for (TVortaEkip5* k : board->kolonlar()) dolu += k->EkipQuery.IsEmpty() ? 0 : 1;
    // Counting begins here, so that the statements that opened the board and set up the data are
    // not included.
    vx::testing::StatementCounter n;
    board->AsamaSec();
    QStringList arzYazan;
    for (const QString& st : n.statements())
        if (QRegularExpression(R"(\bUPDATE\s+"?ARZ"?\s+SET\b)", QRegularExpression::CaseInsensitiveOption).match(st).hasMatch())
            arzYazan << st;
    EXPECT_EQ(arzYazan.size(), dolu) << arzYazan.join("\n").toStdString();
    // Without at least three filled columns the comparison above would say little about one
    // statement for each team.
    EXPECT_GE(dolu, 3);
    // Each slip of team 1 has the new technician Y1 except 107, which stays blank because it was
    // held.
    for (const QString& no : bir)
        EXPECT_EQ(value("SELECT COALESCE(TEKN,'') FROM ARZ WHERE AFIS=:N", {{"N", no.toDouble()}}).toString(),
                  no == "107" ? "" : "Y1")
            << no.toStdString();
    for (const QString& no : iki)
        EXPECT_EQ(value("SELECT TEKN FROM ARZ WHERE AFIS=:N", {{"N", no.toDouble()}}).toString(), "Y2") << no.toStdString();
    // The team rows themselves are saved for both teams; the held slip does not stop that.
    EXPECT_EQ(rows("SELECT EKIPNO, TEKN FROM EKIPM WHERE EKIPNO IN (1, 2) ORDER BY EKIPNO"), (QStringList{"1|Y1", "2|Y2"}));
}

} // namespace

namespace {

// The neighbouring tools of the popup: each opens its form for a user with the module right,
// and only the right's refusal for one without it.
TEST_F(EkipKomut, TheWaybillAndSystemCardToolsOpenTheirFormsOnlyWithTheirRights)
{
    const struct {
        void (TfEkipTakip::*komut)();
        const char* form;
        bool modal;
    } cases[] = {{&TfEkipTakip::SatrsaliyesiOlutur1Click, "Tfarz_irsyap3", false},
                 {&TfEkipTakip::SistemKartAktarm1Click, "Tfteknikaktar2", true}};
    for (const char* kullanici : {"99", "5"}) {
        // The loop variable hides the method of the same name, so the call needs this-> in front
        // of it.
        this->kullanici(kullanici);
        delete board.data();
        ac();
        for (const auto& c : cases) {
            QStringList acilan;
            // The opening of forms is replaced by a note of the name and of whether it was modal.
            // The tools can then be tested without the data of their forms.
            auto undo = seams().u4FormAc.scoped([&](const QString& f, bool modal) { acilan << f + (modal ? " modal" : ""); });
            dialogs.clear();
            (board->*c.komut)();
            const QString beklenen = QString::fromLatin1(c.form) + (c.modal ? " modal" : "");
            // User 99 opens exactly the one expected form and sees no message. User 5 opens
            // nothing and does get a message.
            EXPECT_EQ(acilan, kullanici == QLatin1String("99") ? QStringList{beklenen} : QStringList{}) << c.form << kullanici;
            EXPECT_EQ(dialogs.texts().isEmpty(), kullanici == QLatin1String("99")) << c.form << kullanici;
        }
    }
}

} // namespace

namespace {

TEST_F(EkipKomut, TheRequestEntryOpensOnTheOpenRequestsOnly)
{
    // The request form reads its own table, which this test creates before it opens the form.
    firm.createTables({"ARZ_T"});
    ac();
    board->talepgirisiClick();
    QStringList acilan;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<TfBaseFormDBM*>(w); f && w->inherits("vx::Tfarz_t")) acilan << f->SabitFiltre;
    // The filter hides closed requests from the start. The dialog texts are printed on failure
    // because a refusal would explain why no form was found.
    EXPECT_EQ(acilan, QStringList{"KAPALI<>'E'"}) << dialogs.texts().join("\n").toStdString();
    // The form is opened apart from the board, so the test closes it itself.
    for (QWidget* w : QApplication::allWidgets())
        if (w->inherits("vx::Tfarz_t")) w->close();
}

} // namespace

namespace {

// F8 lists the accounts whose code holds the typed part, F5 opens the customer's service card;
// either closes the search.
TEST_F(EkipKomut, TheCardSearchsKeysOpenTheAccountListOrTheServiceCard)
{
    // F8 passes the typed "ab" as the bound pattern %AB% and asks for accounts of type K. F5 hands
    // over customer, system number and the module whose rights apply.
    const struct {
        Qt::Key tus;
        const char* acilan;
    } cases[] = {{Qt::Key_F8, "K|KODU LIKE :KODU [%AB%]"}, {Qt::Key_F5, "C1|S1|M_SRV_SFISI"}};
    for (const auto& c : cases) {
        QStringList acilan;
        // Both openers are installed in each round, so a key that opened the wrong form, or both
        // forms, would show in the list.
        ScopedFormOpener liste(QStringLiteral("Tfcarikart2"), [&](const FormOptions& o) -> QWidget* {
            acilan << o.ek.value("kartTipi").toString() + "|" + vx::testing::boundFilter(o);
            return nullptr;
        });
        ScopedFormOpener kart(QStringLiteral("Tfcarikartser"), [&](const FormOptions& o) -> QWidget* {
            acilan << o.kod + "|" + o.ek.value("SisNo").toString() + "|" + o.ek.value("ModulKodu").toString();
            return nullptr;
        });
        TfKartAra d;
        // All fields are filled for both keys, so each key has to pick out the ones that belong to
        // it.
        d.edKodIcinde->setText("ab");
        d.edCariKod->setText("C1");
        d.edSistemNo->setText("S1");
        QKeyEvent k(QEvent::KeyPress, c.tus, Qt::NoModifier);
        QApplication::sendEvent(&d, &k);
        EXPECT_EQ(acilan, QStringList{QString::fromLatin1(c.acilan)});
        // The search ends as accepted even though the openers return no window.
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
}

} // namespace
