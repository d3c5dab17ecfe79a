// Stock counts: entry through the panel, the save rules, the serial numbers of the lines, the
// acceptance into a count document and the zero lines of uncounted items.
#include "stock/tests/sayimfixture.h"

#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "testing/linekeys.h"
#include "stock/sayimislem.h"
#include "core/raporyazdir.h"
#include "testing/eventually.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <latch>
#include <thread>

using namespace vxtest_sayim;

namespace {

const QString kBulunamadi = QStringLiteral("\"%1\" stok kodu bulunamadı");
// A notice and not a refusal: when the item already has a line on that shelf, the new quantity is
// added to it. %1 is the item and %2 the shelf.
const QString kMevcut = QStringLiteral("\"%1\" Belirtilen stok kodunun \"%2\" rafında sayım girişi yapılmış");
const QString kIkinciSayim = QStringLiteral("Bir depo için aynı anda birden fazla sayım kaydı olamaz.");

} // namespace

TEST_F(SayimTest, ThePanelAddsCountedQuantitiesPerItemAndShelf)
{
    // "G" brings stock in and "C" takes it out. S1 has 5 on shelf A and 7 - 1 = 6 on B, and S2 has
    // 10 without a shelf; these are the balances the counts are compared with.
    har(1, "S1", "G", 5, "A");
    har(2, "S1", "G", 7, "B");
    har(3, "S1", "C", 1, "B");
    har(4, "S2", "G", 10);
    insert("STOKBARKOD", {{"STBARKOD", "8690001"}, {"STOKKOD", "S1"}});
    Tfsayim* f = yeniSayim();

    // The item's shelf comes from its card; balance and difference follow the edits.
    f->edtStokKodu->setText("S1");
    EXPECT_EQ(f->edtRafKodu->text(), "A");
    // The balance shown is that of item and shelf together, 5 on A and not the 11 of the whole
    // depot, so a count of 5 leaves no difference.
    f->edtSayilan->setValue(5);
    EXPECT_EQ(f->lblBakiye->text(), "5");
    EXPECT_EQ(f->lblFark->text(), "0");

    dialogs.clear();
    ekle(*f, "S1", "A", 5);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(f->edtStokKodu->text(), "");
    EXPECT_EQ(f->edtSayilan->value(), 0);
    // A second entry for the same item and shelf warns and adds: 5 + 3 = 8 against 5 gives 3.
    // Shelf B is a line of its own, with 4 against 6 giving -2, and raises no notice.
    ekle(*f, "S1", "A", 3);
    EXPECT_EQ(dialogs.texts(), QStringList{kMevcut.arg("S1", "A")});
    ekle(*f, "S1", "B", 4);
    EXPECT_EQ(satirlar(*f), (QStringList{"S1|A|8|5|3", "S1|B|4|6|-2"}));

    // A foreign purchase price: the local amount at the count date's rate.
    ekle(*f, "S2", "", 12);
    // A reference to the form's live lines and not a copy, so the edits made through it further
    // down are what the save writes.
    DataSet& s = f->sayim.satirlar;
    ASSERT_TRUE(s.Locate("STOKKOD", "S2"));
    EXPECT_EQ(s.FieldByName("DOVKOD").asString(), "USD");
    EXPECT_DOUBLE_EQ(s.FieldByName("DOVKUR").asFloat(), 30);
    // The amounts value the difference and not the count: 12 - 10 = 2 pieces at 2 USD are 4, and
    // at the rate of 30 they are 120 in local money.
    EXPECT_DOUBLE_EQ(s.FieldByName("TUTAR").asFloat(), 2 * 2);
    EXPECT_DOUBLE_EQ(s.FieldByName("TUTARTL").asFloat(), 2 * 2 * 30);
    EXPECT_EQ(s.FieldByName("STOKADI").asString(), "Ürün S2");

    // A barcode is taken as its item; one not found as a code, refused when it is none.
    dialogs.clear();
    // The barcode leads to S1 on shelf A, which already has a line, so 1 is added to the 8. The
    // notice for that line and the refusal of "XYZ" are then the two messages expected, in this
    // order.
    ekle(*f, QString(), "A", 1, "8690001");
    EXPECT_EQ(satirlar(*f).at(0), "S1|A|9|5|4");
    ekle(*f, QString(), "", 1, "XYZ");
    EXPECT_EQ(dialogs.texts(), (QStringList{kMevcut.arg("S1", "A"), kBulunamadi.arg("XYZ")}));

    // A negative count is refused and leaves the line as it was.
    dialogs.clear();
    // Both messages appear: the notice about the existing line comes before the check of the
    // quantity. The line must still hold 9, so the refusal comes before the addition.
    ekle(*f, "S1", "A", -2);
    EXPECT_EQ(dialogs.texts(),
              (QStringList{kMevcut.arg("S1", "A"), "\"S1\" Sayılan adet \"0\" (Sıfır)'dan küçük girilemez"}));
    EXPECT_EQ(satirlar(*f).size(), 3);
    EXPECT_EQ(satirlar(*f).at(0), "S1|A|9|5|4");

    // A count typed into the grid recomputes the line.
    ASSERT_TRUE(s.Locate("STOKKOD", "S2"));
    s.Edit();
    // Editing the count in the grid recomputes the difference and both amounts: 11 - 10 = 1 piece,
    // 2 USD, 60 local. The count is then set back to 12, which is what the saved rows below
    // expect.
    s.FieldByName("DEPOSAY").setValue(11);
    s.Post();
    EXPECT_DOUBLE_EQ(s.FieldByName("DEPOFARK").asFloat(), 1);
    EXPECT_DOUBLE_EQ(s.FieldByName("TUTAR").asFloat(), 2);
    EXPECT_DOUBLE_EQ(s.FieldByName("TUTARTL").asFloat(), 60);
    s.Edit();
    s.FieldByName("DEPOSAY").setValue(12);
    s.Post();

    // The user cannot append a line in the grid.
    vx::runGuarded([&] { s.Append(); });
    EXPECT_EQ(s.RecordCount(), 3);

    dialogs.clear();
    f->btnpost->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    const double fisno = f->SAYIMM.FieldByName("FISNO").asFloat();
    // Ordered by REFNO the rows come in the order of entry. Each line carries the number and depot
    // of its header, and the count after it checks that the date went into the lines too.
    EXPECT_EQ(rows("SELECT STOKKOD, RAFKODU, DEPOSAY, DEPOMIK, DEPOKOD, FISNO FROM SAYIM ORDER BY REFNO"),
              (QStringList{"S1|A|9|5|D1|" + QString::number(fisno), "S1|B|4|6|D1|" + QString::number(fisno),
                           "S2||12|10|D1|" + QString::number(fisno)}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM SAYIM WHERE TARIH=:T", {{"T", kTarih}}).toInt(), 3);
}

// A count worked with the keys: lines come from the entry panel ("&Ekle" by Alt+E), Insert in
// the grid adds none (its lines are the program's), and a count typed over in the grid
// recomputes the line's difference.
TEST_F(SayimTest, ACountEnteredWithTheKeysIsSaved)
{
    har(1, "S1", "G", 5, "A");
    har(2, "S4", "G", 3);
    Tfsayim* f = yeniSayim();
    f->resize(1100, 700);
    f->show();
    f->activateWindow();
    // Keys sent to a window that is not active may miss the focused widget, so the test stops here
    // if the window system does not activate it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // Some entry fields hand their focus to an inner editor, so the keys are sent to that one.
    // Ctrl+A selects the old content first, and the typed text then replaces it.
    const auto yaz = [](QWidget* w, const QString& metin) {
        QWidget* at = w->focusProxy() ? w->focusProxy() : w;
        at->setFocus();
        QTest::keyClick(at, Qt::Key_A, Qt::ControlModifier);
        vx::testing::typeText(at, metin);
    };
    yaz(f->edtStokKodu, "S1");
    // Tab leaves the code field as a user would; the line added below carries shelf A, which was
    // not typed.
    QTest::keyClick(f->edtStokKodu->focusProxy() ? f->edtStokKodu->focusProxy() : f->edtStokKodu, Qt::Key_Tab);
    // Alt held, E typed, Alt let go; the button takes its press a moment later.
    const auto ekle = [&] {
        QTest::keyPress(f->edtSayilan, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyClick(f->edtSayilan, Qt::Key_E, Qt::AltModifier);
        QTest::keyRelease(f->edtSayilan, Qt::Key_Alt);
        // The code field is emptied once the line is in, so this waits for the button's action to
        // end. Typing the next item without waiting could be wiped by that clearing.
        VX_EXPECT_EVENTUALLY(f->edtStokKodu->text().isEmpty());
    };
    yaz(f->edtSayilan, "7");
    ekle();
    yaz(f->edtStokKodu, "S4");
    yaz(f->edtSayilan, "3");
    ekle();
    ASSERT_EQ(satirlar(*f), (QStringList{"S1|A|7|5|2", "S4||3|3|0"})) << dialogs.texts().join(" | ").toStdString();
    DataGrid& g = *f->DBGrid2;
    g.view()->setFocus();
    // Insert must leave the row count at 2, because lines come from the panel.
    QTest::keyClick(g.view(), Qt::Key_Insert);
    EXPECT_EQ(g.model()->rowCount(), 2);
    g.view()->setCurrentIndex(g.model()->index(0, 0));
    // Steps with Tab from the first cell to the count column, so the cells are reached by keys
    // alone. Typing 6 over the 7 turns the difference from 2 into 1, which the saved row shows.
    ASSERT_TRUE(vx::testing::tabToCell(g, "DEPOSAY"));
    ASSERT_TRUE(vx::testing::typeIntoCell(g, "6"));
    dialogs.clear();
    f->btnpost->click();
    ASSERT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    // COALESCE makes a missing shelf and an empty one read alike, since the test is about the
    // quantities and not about how an absent shelf is stored.
    EXPECT_EQ(rows("SELECT STOKKOD, COALESCE(RAFKODU,''), DEPOSAY, DEPOMIK, DEPOFARK FROM SAYIM ORDER BY STOKKOD"),
              (QStringList{"S1|A|6|5|1", "S4||3|3|0"}));
}

TEST_F(SayimTest, TheSaveRefusesMissingParts)
{
    Tfsayim* f = yeniSayim();
    dialogs.clear();
    f->btnpost->click();
    EXPECT_EQ(dialogs.texts().value(0), "Sayim hareket bilgileri girilmemiş");
    EXPECT_EQ(count("SAYIMM"), 0);

    ekle(*f, "S1", "A", 2);
    // A date of the previous year is refused. The wording is left open: the test asks that some
    // message appears and that no header is written.
    f->SAYIMM.FieldByName("TARIH").setValue(day(2023, 12, 31));
    dialogs.clear();
    f->btnpost->click();
    EXPECT_EQ(count("SAYIMM"), 0);
    EXPECT_FALSE(dialogs.texts().isEmpty());

    // With the date put right the same form saves, so the refused attempts have lost neither the
    // header nor the line typed before.
    f->SAYIMM.FieldByName("TARIH").setValue(kTarih);
    f->btnpost->click();
    EXPECT_EQ(count("SAYIMM"), 1);
    EXPECT_EQ(count("SAYIM"), 1);
}

TEST_F(SayimTest, OneDepotHasOneCountAtATime)
{
    // Writes count 7 straight into the tables, so the depot is taken before the form starts its
    // own count.
    sayimKaydet(7, "D1", {{"S1", "A", 1, 0}});
    Tfsayim* f = yeniSayim("D1");
    ekle(*f, "S2", "", 3);
    dialogs.clear();
    f->btnpost->click();
    EXPECT_EQ(dialogs.texts().value(0), kIkinciSayim);
    EXPECT_EQ(count("SAYIMM"), 1);

    // Another depot is free; the first count gone, the depot is free again.
    f->SAYIMM.FieldByName("DEPOKOD").setValue("D2");
    dialogs.clear();
    f->btnpost->click();
    EXPECT_EQ(count("SAYIMM"), 2);
    // Once count 7 is gone, D1 can be counted again. The two headers left are the one in D2 and
    // the new one in D1.
    db().exec("DELETE FROM SAYIMM WHERE FISNO=7");
    Tfsayim* g = yeniSayim("D1");
    ekle(*g, "S1", "A", 3);
    g->btnpost->click();
    EXPECT_EQ(count("SAYIMM"), 2);
    EXPECT_EQ(value("SELECT COUNT(*) FROM SAYIMM WHERE DEPOKOD='D1'").toInt(), 1);
}

TEST_F(SayimTest, TwoUsersSavingCountsOfOneDepotAtOnceLeaveOne)
{
    // On PostgreSQL both pass the check before either writes and the unique key decides; a
    // transaction on SQLite holds the write lock from its start, so the second waits for the first.
    const bool pg = db().engine() == Engine::PostgreSQL;
    // The latch lets both threads go on once both have arrived, which makes the overlap certain
    // instead of a matter of timing.
    std::latch checked(2);
    // Each thread writes its own element alone, and the arrays are read after both joins, so they
    // need no lock.
    bool saved[2] = {false, false};
    std::string errors[2];
    std::vector<std::thread> users;
    for (int u = 0; u < 2; ++u)
        users.emplace_back([&, u] {
            // A connection of its own for each thread: the two must be separate sessions, or there
            // would be no second transaction to compete with.
            auto c = firm.connect();
            // On SQLite the meeting has to come before the transaction. Waiting inside it would
            // block for good: the first thread would hold the write lock while it waits for a
            // second that cannot get past the start of its own.
            if (!pg) checked.arrive_and_wait();
            try {
                Transaction t(*c);
                const int others = c->scalar("SELECT COUNT(*) FROM SAYIMM WHERE DEPOKOD='D1'").toInt();
                // On PostgreSQL both have counted 0 by the time they meet here, so the check alone
                // would let both in. The insert that comes second must then fail on the unique
                // key.
                if (pg) checked.arrive_and_wait();
                // The later transaction on SQLite ends here: it sees the row committed by the
                // first and leaves without writing, with saved still false and no error.
                if (others > 0) return;
                // The two numbers differ, 10 and 11, so a clash can come from the depot alone and
                // not from the key of the document number.
                c->exec("INSERT INTO SAYIMM (FISNO, TARIH, DEPOKOD) VALUES (:F, :T, 'D1')",
                        {{"F", 10 + u}, {"T", kTarih}});
                t.commit();
                saved[u] = true;
            } catch (const DbError& e) {
                // The error must be caught inside the thread, since an exception leaving it would
                // end the whole test program. The text is kept for the message of the check after
                // the joins.
                errors[u] = e.message().toStdString();
            }
        });
    for (auto& t : users) t.join();
    EXPECT_EQ(int(saved[0]) + int(saved[1]), 1) << errors[0] << " / " << errors[1];
    EXPECT_EQ(value("SELECT COUNT(*) FROM SAYIMM WHERE DEPOKOD='D1'").toInt(), 1);

    // A count the form was writing meanwhile is refused inside its save.
    db().exec("DELETE FROM SAYIMM");
    Tfsayim* f = yeniSayim("D2");
    ekle(*f, "S1", "A", 1);
    auto other = firm.connect();
    // Another session takes D2 after the form has begun its count but before it saves, so a check
    // made at the start would have passed. The save has to refuse it and must not leave its line
    // behind.
    other->exec("INSERT INTO SAYIMM (FISNO, TARIH, DEPOKOD) VALUES (99, :T, 'D2')", {{"T", kTarih}});
    dialogs.clear();
    f->btnpost->click();
    EXPECT_TRUE(dialogs.texts().contains(kIkinciSayim));
    EXPECT_EQ(value("SELECT COUNT(*) FROM SAYIMM WHERE DEPOKOD='D2'").toInt(), 1);
    EXPECT_EQ(count("SAYIM"), 0);
}

TEST_F(SayimTest, TheSerialDialogKeepsAsManyNumbersAsCounted)
{
    Tfsayim* f = yeniSayim();
    ekle(*f, "S4", "", 0);
    // Counted 0: no dialog.
    f->btnSeriNo->click();
    // With a count of 0 there are no numbers to ask for, so the button must not open a dialog.
    // Other messages may have been shown before; what counts is that the last one is not modal.
    ASSERT_TRUE(dialogs.shown().isEmpty() || dialogs.shown().last().kind != "modal");

    // Adds 4 to the line of 0, so the dialog has to ask for four numbers.
    ekle(*f, "S4", "", 4);
    struct Adim {
        QStringList seriler;
        const char* mesaj;
    };
    // One number too few, then four with "A1" twice, then four different ones. The second has the
    // right quantity, so it can be refused for the repetition alone.
    const Adim adimlar[] = {
        {{"A1", "A2", "A3"}, "Lütfen miktar kadar seri numarası giriniz"},
        {{"A1", "A2", "A3", "A1"}, "Aynı seri numara kullanılmış"},
        {{"A1", "A2", "A3", "A4"}, ""},
    };
    for (const Adim& a : adimlar) {
        SCOPED_TRACE(a.mesaj);
        dialogs.clear();
        // The handler runs in place of the user while the button's call is waiting on the dialog,
        // and its return value ends that dialog. The rows are cleared first, so each step starts
        // from its own list.
        dialogs.onModal("Tftopluserino2", [&] {
            EXPECT_EQ(ftopluserino2->lblStokKod->text(), "S4");
            EXPECT_EQ(ftopluserino2->lblMiktar->text(), "4");
            ftopluserino2->tmpSeriNo.clearRows();
            for (const QString& s : a.seriler) ftopluserino2->SatirEkle(s);
            ftopluserino2->TamamClick();
            return ftopluserino2->result();
        });
        f->btnSeriNo->click();
        const QStringList mesajlar = dialogs.texts();
        if (*a.mesaj) EXPECT_EQ(mesajlar, QStringList{QString::fromUtf8(a.mesaj)});
        else EXPECT_TRUE(mesajlar.isEmpty());
    }
    // Only the accepted list has reached the form's buffer; neither of the two refused attempts
    // has added to it.
    EXPECT_EQ(f->tmpTopSerino.RecordCount(), 4);

    // "Oluştur" replaces the list from a start number after the question.
    dialogs.clear();
    dialogs.onModal("Tftopluserino2", [&] {
        EXPECT_EQ(ftopluserino2->tmpSeriNo.RecordCount(), 4);
        ftopluserino2->edtBasSeriNo->setText("SN08");
        // The answer is queued before OlusturClick() because the question about losing the old
        // numbers comes up inside that call.
        dialogs.answer(mrYes);
        ftopluserino2->OlusturClick();
        ftopluserino2->TamamClick();
        return ftopluserino2->result();
    });
    f->btnSeriNo->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Mevcut seri numaraları silinecektir emin misiniz?"});
    dialogs.clear();
    f->btnpost->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    // Four numbers are made for a count of 4, counting up from the start value and keeping its
    // width: SN08, SN09, SN10, SN11. None of A1 to A4 is left.
    EXPECT_EQ(rows("SELECT SERINO FROM SAYIM_SNO ORDER BY SERINO"), (QStringList{"SN08", "SN09", "SN10", "SN11"}));
}

TEST_F(SayimTest, TheSaveKeepsSerialNumbersOnlyForLinesCountedAsMany)
{
    Tfsayim* f = yeniSayim();
    ekle(*f, "S4", "", 4);
    ekle(*f, "S1", "A", 1.5);
    DataSet& s = f->sayim.satirlar;
    // The numbers are tied to a line by its REFNO, which it already has before the save. Row 0 is
    // S4 and row 1 is S1, the order in which they were added.
    const double s4 = s.rowValue(0, s.FieldByName("REFNO")).toDouble();
    const double s1 = s.rowValue(1, s.FieldByName("REFNO")).toDouble();
    // Three numbers for a count of 4. The buffer is filled directly here, past the dialog with its
    // own check, so it is the save that has to notice.
    for (const char* n : {"X1", "X2", "X3"}) topluserino2TamponaEkle(f->tmpTopSerino, s4, n, QString());
    dialogs.clear();
    f->btnpost->click();
    EXPECT_EQ(dialogs.texts().value(0), "Miktardan farklı sayıda seri numarası girişi yapılmış");
    EXPECT_EQ(count("SAYIMM"), 0);
    EXPECT_EQ(count("SAYIM_SNO"), 0);

    // S4 is now complete with four numbers, so the next refusal can come from S1 alone, whose 1.5
    // match neither one number nor two.
    topluserino2TamponaEkle(f->tmpTopSerino, s4, "X4", QString());
    // 1.5 counted: one or two numbers are never as many.
    for (const char* n : {"Y1", "Y2"}) topluserino2TamponaEkle(f->tmpTopSerino, s1, n, QString());
    dialogs.clear();
    f->btnpost->click();
    EXPECT_EQ(dialogs.texts().value(0), "Miktardan farklı sayıda seri numarası girişi yapılmış");
    f->tmpTopSerino.clearRows();
    // S1 is left without numbers this time and the save passes: a line may have none at all, but
    // once it has some they must be as many as the count.
    for (const char* n : {"X1", "X2", "X3", "X4"}) topluserino2TamponaEkle(f->tmpTopSerino, s4, n, QString());
    dialogs.clear();
    f->btnpost->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(count("SAYIM_SNO"), 4);

    // A line removed from the count loses its numbers at the next save.
    f->btnedit->click();
    // Puts the cursor on S4, as the delete button works on the current line. Without it the line
    // of S1 might go instead.
    ASSERT_TRUE(s.Locate("STOKKOD", "S4"));
    f->SpeedButton1Click();
    f->btnpost->click();
    EXPECT_EQ(count("SAYIM"), 1);
    EXPECT_EQ(count("SAYIM_SNO"), 0);
}

TEST_F(SayimTest, RepeatedSerialNumbersOfAnItemAreWarnedAboutAtTheSave)
{
    Tfsayim* f = yeniSayim();
    // Two lines of one item on different shelves, each counted 1 with one number, so the check of
    // the quantity passes for both. The repetition shows only when the lines of the item are
    // looked at together, and it warns without stopping the save.
    ekle(*f, "S4", "A", 1);
    ekle(*f, "S4", "B", 1);
    DataSet& s = f->sayim.satirlar;
    for (int r = 0; r < 2; ++r)
        topluserino2TamponaEkle(f->tmpTopSerino, s.rowValue(r, s.FieldByName("REFNO")).toDouble(), "Z9", QString());
    dialogs.clear();
    f->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"\"S4\" kodlu ürün için \"Z9\" seri numarası tekrarlanmış"});
    EXPECT_EQ(count("SAYIM_SNO"), 2);
}

// --- Acceptance ------------------------------------------------------------------------------

TEST_F(SayimTest, AcceptanceWritesTheDifferencesAsOneCountDocument)
{
    har(1, "S1", "G", 5, "A");
    har(2, "S2", "G", 10);
    har(3, "S3", "G", 3);
    // The values of a line are item, shelf, counted, on record, serial numbers and note. One line
    // is over, one short and one even, so all three outcomes meet in one document.
    sayimKaydet(5, "D1",
                {{"S1", "A", 8, 5, {}, "fazla"}, {"S2", "", 7.5, 10}, {"S3", "", 3, 3}});
    const double belge = sayimKabulYaz(db(), 5);
    ASSERT_GT(belge, 0);
    EXPECT_EQ(rows("SELECT FISTURU, GC, MD, ACIKLAMA, KAPALI, DEPOKOD, GENTOP FROM STKFIS WHERE FISNO=:F", {{"F", belge}}),
              QStringList{"Sayım|C|M|Sayım|E|D1|0"});
    // S1 comes in with 8 - 5 = 3, worth 30, and S2 goes out with 2.5, worth 5 in its own currency.
    // The quantity is stored positive and GC gives the direction. S3 has no difference and gets no
    // row. An empty note still leaves the blank after "Sayım".
    EXPECT_EQ(rows("SELECT STOKKOD, GC, MIKTAR, BCARPAN, RAFKODU, FISTURU, ACIKLAMA, HASARLI, TUTAR, NETTUTARD"
                   " FROM STOKHAR WHERE FISNO=:F ORDER BY REFNO",
                   {{"F", belge}}),
              (QStringList{"S1|G|3|1|A|Sayım|Sayım fazla|H|30|30", "S2|C|2.5|1||Sayım|Sayım |H|5|5"}));
    EXPECT_EQ(count("SAYIMM") + count("SAYIM"), 0);
    EXPECT_EQ(value("SELECT RAFKODU FROM STOK WHERE STOKKOD='S1'").toString(), "A");

    // All differences 0: a document without lines, the count removed.
    sayimKaydet(6, "D1", {{"S3", "", 3, 3}});
    const double bos = sayimKabulYaz(db(), 6);
    // The return value is the number of the document, and it is above 0 even without lines. That
    // sets an accepted count with no differences apart from a refused one, which returns 0.
    ASSERT_GT(bos, 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM STOKHAR WHERE FISNO=:F", {{"F", bos}}).toInt(), 0);
    EXPECT_EQ(count("SAYIMM"), 0);
}

TEST_F(SayimTest, AcceptanceReplacesTheSerialNumbersInHand)
{
    har(1, "S4", "G", 2, "", "D1", day(2024, 3, 1), {"s1", "s2"});
    // Difference 0: nothing changes although the counted numbers differ.
    sayimKaydet(5, "D1", {{"S4", "", 2, 2, {"s2", "s3"}}});
    sayimKabulYaz(db(), 5);
    EXPECT_EQ(eldekiler("S4"), (QStringList{"s1", "s2"}));

    sayimKaydet(6, "D1", {{"S4", "", 3, 2, {"s2", "s3", "s4"}}});
    const double belge = sayimKabulYaz(db(), 6);
    // Three rows for one item: quantity 0 out with the 2 numbers in hand, quantity 0 in with the 3
    // counted, and 1 in for the difference without numbers. The swap of numbers thus leaves the
    // quantity alone, and the stock rises by 3 - 2 = 1.
    EXPECT_EQ(rows("SELECT H.GC, H.MIKTAR, (SELECT COUNT(*) FROM STOKHAR_SNO N WHERE N.STHARREFNO=H.REFNO)"
                   " FROM STOKHAR H WHERE H.FISNO=:F ORDER BY H.REFNO",
                   {{"F", belge}}),
              (QStringList{"C|0|2", "G|0|3", "G|1|0"}));
    EXPECT_EQ(rows("SELECT N.SERINO, COALESCE(N.ACIKLAMA,'') FROM STOKHAR_SNO N JOIN STOKHAR H ON H.REFNO=N.STHARREFNO"
                   " WHERE H.FISNO=:F AND H.GC='G' ORDER BY N.SERINO",
                   {{"F", belge}}),
              (QStringList{"s2|say s2", "s3|say s3", "s4|say s4"}));
    EXPECT_EQ(eldekiler("S4"), (QStringList{"s2", "s3", "s4"}));
}

TEST_F(SayimTest, AnItemOnSeveralShelvesIsClearedOnceAndGetsTheNumbersOfAllItsLines)
{
    har(1, "S4", "G", 2, "A", "D1", day(2024, 3, 1), {"s1", "s2"});
    // The two lines of S4 are kept apart by one of S2, so the clearing cannot rely on the lines of
    // an item standing together. Clearing again at shelf B would take out the s2, s3 and s4 just
    // brought in. Shelf B has no difference, yet its s5 must come in.
    sayimKaydet(5, "D1", {{"S4", "A", 3, 2, {"s2", "s3", "s4"}}, {"S2", "", 1, 0}, {"S4", "B", 1, 1, {"s5"}}});
    const double belge = sayimKabulYaz(db(), 5);
    EXPECT_EQ(eldekiler("S4"), (QStringList{"s2", "s3", "s4", "s5"}));
    // One clearing row of quantity 0 going out for the whole item, not one for each shelf.
    EXPECT_EQ(value("SELECT COUNT(*) FROM STOKHAR WHERE FISNO=:F AND STOKKOD='S4' AND MIKTAR=0 AND GC='C'",
                    {{"F", belge}})
                  .toInt(),
              1);
}

TEST_F(SayimTest, AUnitWithoutItsRowCountsAsTheBaseUnit)
{
    // The card's unit is KOLI but no unit row gives its factor. The factor falls back to 1, so the
    // 4 counted are booked as 4 and the balance asked for afterwards agrees.
    sayimKaydet(5, "D1", {{"S3", "", 4, 0}});
    sayimKabulYaz(db(), 5);
    EXPECT_EQ(rows("SELECT BIRIM, BCARPAN, MIKTAR FROM STOKHAR"), QStringList{"KOLI|1|4"});
    EXPECT_DOUBLE_EQ(sayimBakiyeBul(db(), "S3", "D1", "", kTarih), 4);
}

TEST_F(SayimTest, AcceptanceIsRefusedBeforeAnythingIsWritten)
{
    // The good line comes first on purpose: a run that checked each line just before writing it
    // would already have booked S1 when it met the unknown code.
    sayimKaydet(5, "D1", {{"S1", "A", 2, 0}, {"YOK", "", 1, 0}});
    dialogs.clear();
    // A refusal is told by the return value 0 and a message, not by an exception, and the count
    // stays complete with both lines so it can be corrected.
    EXPECT_EQ(sayimKabulYaz(db(), 5), 0);
    EXPECT_EQ(dialogs.texts(), QStringList{"\"YOK\" Belirtilen stok kodu bulunamadı"});
    EXPECT_EQ(count("STKFIS") + count("STOKHAR"), 0);
    EXPECT_EQ(count("SAYIM"), 2);
}

TEST_F(SayimTest, AFailurePartWayLeavesTheCountAndNoDocument)
{
    har(1, "S4", "G", 1, "", "D1", day(2024, 3, 1), {"s1"});
    sayimKaydet(5, "D1", {{"S1", "A", 2, 0}, {"S4", "", 2, 1, {"s1", "s2"}}});
    // The shelf codes are written after the document: make their update fail.
    // Raw: the trigger bodies hold statements of their own.
    QSqlQuery raw(db().handle());
    // PostgreSQL wants a function behind the trigger, while SQLite takes the statement in the
    // trigger itself. Both make any update of STOK fail with the same text.
    if (db().engine() == Engine::PostgreSQL) {
        ASSERT_TRUE(raw.exec("CREATE FUNCTION sayim_bozuk() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'bozuk'; END $$"
                             " LANGUAGE plpgsql"))
            << raw.lastError().text().toStdString();
        ASSERT_TRUE(raw.exec("CREATE TRIGGER sayim_bozuk BEFORE UPDATE ON STOK FOR EACH ROW EXECUTE FUNCTION sayim_bozuk()"));
    } else {
        ASSERT_TRUE(raw.exec("CREATE TRIGGER sayim_bozuk BEFORE UPDATE ON STOK BEGIN SELECT RAISE(ABORT, 'bozuk'); END"))
            << raw.lastError().text().toStdString();
    }
    // A database error leaves the function as DbError, unlike the refusal of an unknown item. By
    // then document, movements and serial numbers have been written, so all of it must be taken
    // back together.
    EXPECT_THROW(sayimKabulYaz(db(), 5), DbError);
    EXPECT_EQ(count("STKFIS"), 0);
    // The one movement left is the receipt entered at the start. The swap of the serial numbers is
    // undone as well, so s1 is still the number on record and the count keeps its header, lines
    // and numbers.
    EXPECT_EQ(count("STOKHAR"), 1);
    EXPECT_EQ(rows("SELECT SERINO FROM STOKHAR_SNO ORDER BY SERINO"), QStringList{"s1"});
    EXPECT_EQ(count("SAYIMM"), 1);
    EXPECT_EQ(count("SAYIM"), 2);
    EXPECT_EQ(count("SAYIM_SNO"), 2);
}

TEST_F(SayimTest, TheAcceptCommandAsksFirstAndNeedsASavedCount)
{
    har(1, "S1", "G", 5, "A");
    Tfsayim* f = yeniSayim();
    ekle(*f, "S1", "A", 6);
    dialogs.clear();
    f->SaymKabul1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
    f->btnpost->click();

    dialogs.clear();
    // Two answers are queued since two dialogs follow each other: OK to the reminder about the
    // reports, then No to the question. With the No nothing has been written.
    dialogs.answer(mrOk);
    dialogs.answer(mrNo);
    f->SaymKabul1->trigger();
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"Sayım kabul yapmadan önce gerekli raporları alınız", "Sayım kabul yapacak mısınız ?"}));
    EXPECT_EQ(dialogs.shown().last().caption, "Dikkat");
    EXPECT_EQ(count("STKFIS"), 0);

    dialogs.clear();
    dialogs.answer(mrOk);
    dialogs.answer(mrYes);
    f->SaymKabul1->trigger();
    EXPECT_EQ(count("STKFIS"), 1);
    // 6 counted against 5 on record is booked as 1 coming in. The query asks for the document
    // type, because the receipt entered at the start is in the same table.
    EXPECT_EQ(rows("SELECT GC, MIKTAR FROM STOKHAR WHERE FISTURU='Sayım'"), QStringList{"G|1"});
    EXPECT_EQ(count("SAYIMM"), 0);
    // The count the form was showing no longer exists after the acceptance, and the form goes to
    // its TabSheet2 page.
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet2);
}

// --- Zero lines ------------------------------------------------------------------------------

TEST_F(SayimTest, UncountedItemsWithABalanceComeInAsZeroLinesOnce)
{
    // At the count date D1 holds S1 with 5 on A and 4 on B, and S2 with -2 on B. S1 on B is
    // already counted, so two lines are due. The 9 in the other depot and the receipt of a later
    // day must not come into the 5.
    har(1, "S1", "G", 5, "A");
    har(2, "S2", "C", 2, "B");
    har(3, "S1", "G", 4, "B");
    har(4, "S1", "G", 9, "A", "D2");
    har(5, "S1", "G", 1, "A", "D1", day(2024, 4, 1)); // after the count date
    sayimKaydet(5, "D1", {{"S1", "B", 4, 4}});
    const SayimBasligi h{5, "D1", kTarih};
    EXPECT_EQ(sayimSifirSatirlariEkle(db(), h), 2);
    // The difference is counted minus recorded: 0 - 5 = -5 at 10 is -50, and 0 - (-2) = 2 at 2 USD
    // is 4, or 120 in local money. A negative balance needs a line too, or it would stay on
    // record.
    EXPECT_EQ(rows("SELECT STOKKOD, RAFKODU, DEPOMIK, DEPOSAY, DEPOFARK, DOVKOD, DOVKUR, TUTAR, TUTARTL FROM SAYIM"
                   " WHERE DEPOSAY=0 ORDER BY STOKKOD"),
              (QStringList{"S1|A|5|0|-5|TL|1|-50|-50", "S2|B|-2|0|2|USD|30|4|120"}));
    // A second run finds the two items already in the count and adds nothing, so the command can
    // be repeated without doubling lines.
    EXPECT_EQ(sayimSifirSatirlariEkle(db(), h), 0);
    EXPECT_EQ(count("SAYIM"), 3);

    // The acceptance writes the stock off (and in).
    sayimKabulYaz(db(), 5);
    // The zero lines turn into movements that cancel the balance: 5 go out for S1, and 2 come in
    // for S2.
    EXPECT_DOUBLE_EQ(sayimBakiyeBul(db(), "S1", "D1", "A", kTarih), 0);
    EXPECT_DOUBLE_EQ(sayimBakiyeBul(db(), "S2", "D1", "B", kTarih), 0);
}

TEST_F(SayimTest, AShelfLeftEmptyAndOneLeftNullAreOneShelfForTheZeroLines)
{
    // Inserts a movement without naming RAFKODU, so the column is left NULL, whereas har() with ""
    // stores an empty text. SQL keeps the two apart in comparisons and in GROUP BY.
    const auto rafsiz = [&](double refno, const char* stok, const char* gc, double miktar) {
        insert("STOKHAR", {{"REFNO", refno}, {"FISNO", 0}, {"FISTURU", "Alış"}, {"GC", gc}, {"STOKKOD", stok},
                           {"MIKTAR", miktar}, {"BCARPAN", 1}, {"DEPOKOD", "D1"}, {"TARIH", day(2024, 3, 1)},
                           {"REFNOK", 0}});
    };
    // S3: 3 on the empty shelf, 4 in and 1 out without a shelf; S4: 2 in on the empty shelf,
    // 2 out without one, nothing left.
    har(1, "S3", "G", 3, "");
    // S3 comes to 3 + 4 - 1 = 6 when both kinds of missing shelf are taken as one. For S4 the 2 in
    // and the 2 out cancel; kept apart they would give two lines, +2 and -2, for an item with
    // nothing in stock.
    rafsiz(2, "S3", "G", 4);
    rafsiz(3, "S3", "C", 1);
    har(4, "S4", "G", 2, "");
    rafsiz(5, "S4", "C", 2);
    // The count needs a header to add lines to. Its one line is S1 with 0 against 0, which the
    // condition on DEPOFARK below leaves out.
    sayimKaydet(6, "D1", {{"S1", "B", 0, 0}});
    EXPECT_EQ(sayimSifirSatirlariEkle(db(), {6, "D1", kTarih}), 1);
    EXPECT_EQ(rows("SELECT STOKKOD, RAFKODU, DEPOMIK, DEPOSAY, DEPOFARK, TUTAR FROM SAYIM WHERE DEPOFARK<>0"),
              QStringList{"S3||6|0|-6|-24"});
}

TEST_F(SayimTest, TheCommandsOfASavedCountWantItSaved)
{
    har(1, "S1", "G", 5, "A");
    Tfsayim* f = yeniSayim();
    ekle(*f, "S2", "", 1);
    // All three commands work on the saved count, so on an unsaved one each must stop with the
    // same message and do nothing else.
    for (QAction* a : {f->Saylmayanlar1, f->Bakiyelisaylmayanlarraporu1, f->Saylmayanlar0bakiyeolarakgetir1}) {
        SCOPED_TRACE(a->text().toStdString());
        dialogs.clear();
        a->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
    }
    f->btnpost->click();
    f->Saylmayanlar0bakiyeolarakgetir1->trigger();
    // The new line shows in the open form at once, without reopening it. S2 was counted 1 against
    // 0, and the uncounted S1 comes in as 0 against 5.
    EXPECT_EQ(satirlar(*f), (QStringList{"S2||1|0|1", "S1|A|0|5|-5"}));
}

// --- Keys ---------------------------------------------------------------------------------------

// F7, F8, Shift+F8 and F9 reach their commands from anywhere in the form; the Excel report wants
// the Excel right and hands nothing over without it.
TEST_F(SayimTest, TheOperationKeysReachTheirCommandsAndTheExcelReportWantsItsRight)
{
    har(1, "S1", "G", 5, "A");
    har(2, "S2", "G", 3, "");
    Tfsayim* f = yeniSayim();
    ekle(*f, "S1", "A", 6);
    f->btnpost->click();
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // The focus is put in the grid and the keys are sent there, although the commands belong to
    // the form. This shows that the grid does not swallow them.
    f->DBGrid2->setFocus();

    QStringList raporlar;
    // Stands in for the printing and notes the design and the number of rows handed over, which
    // tells the two reports apart without making a PDF.
    auto rapor = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        raporlar << r.DizaynKodu + u':' + QString::number(r.Veriler.first().Veri->RecordCount());
    });
    // The export asks where to save first; cancelled, it writes nothing.
    int kayitSorusu = 0;
    // Answers the file dialog with a cancel and counts how often it opens. The count tells whether
    // the export got past the check of the right.
    dialogs.onModal("SaveDialog1", [&] {
        ++kayitSorusu;
        return int(QDialog::Rejected);
    });

    QTest::keyClick(f->DBGrid2, Qt::Key_F7);
    QTest::keyClick(f->DBGrid2, Qt::Key_F8);
    EXPECT_EQ(raporlar, (QStringList{"sayim3:3", "sayim2:1"})); // S2, S3, S4 uncounted; the one counted line

    // The row with "H" takes the Excel right away from user 5. The refusal must come before the
    // file dialog, so the counter stays at 0.
    insert("YETKIH", {{"KNO", "5"}, {"MODUL", "M_YTK"}, {"YETKIKODU", "YTK_EXCEL"}, {"YETKI", "H"}});
    session().KullaniciKodu = QStringLiteral("5");
    dialogs.clear();
    QTest::keyClick(f->DBGrid2, Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
    EXPECT_EQ(kayitSorusu, 0);
    // Once the denying row is deleted, the same user gets as far as the file dialog: a missing row
    // counts as permission here, and the right is looked up again at each call.
    db().exec("DELETE FROM YETKIH");
    QTest::keyClick(f->DBGrid2, Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(kayitSorusu, 1);
    // Goes back to user 99, so the last key is tried without the limits of user 5.
    session().KullaniciKodu = QStringLiteral("99");

    dialogs.clear();
    dialogs.answer(mrOk);
    dialogs.answer(mrNo);
    // F9 leads to the same two dialogs as the menu command. Answered with No, it leaves no
    // document behind.
    QTest::keyClick(f->DBGrid2, Qt::Key_F9);
    EXPECT_EQ(dialogs.texts(),
              (QStringList{"Sayım kabul yapmadan önce gerekli raporları alınız", "Sayım kabul yapacak mısınız ?"}));
    EXPECT_EQ(count("STKFIS"), 0);
}
