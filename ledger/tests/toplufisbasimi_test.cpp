/*
 * Drives two ledger windows over a scratch firm: the batch printing of vouchers and the check that
 * looks for faulty ones. Both fixtures extend VoucherForm, which supplies the database,
 * storedVoucher and the scripted dialogs. The printing tests list vouchers, tick some and compare
 * the questions asked and the text of the PDF written. The check tests put faults into correct
 * vouchers and expect the number of the first check that finds one, first from the function itself
 * and then through its form. Answers to dialogs must be queued before the click that asks for
 * them.
 */
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "ledger/hesapkodbosliste.h"
#include "ledger/tests/voucherform.h"
#include "ledger/toplufisbasimi.h"
#include "reporting/tests/pdftext.h"
#include "testing/eventually.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

// Saved vouchers of several dates, document numbers and special codes, and the voucher
// print layout writing into a PDF file.
class BatchPrint : public vx::testing::VoucherForm {
protected:
    // The base class has already built the voucher tables and the chart. Members are constructed
    // before this body runs, so home exists and pdf() gives a valid path for the layout row.
    BatchPrint()
    {
        firm.createTables({"STKFISTIP", "SERVIS"});
        insert("SERVIS", {{"FIRMAADI", "Vorta Ltd."}});
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_MHFISM', 'F_MHFISM')");
        db().exec("UPDATE YRAPHARM SET YAZTIP='W', YAZPRNNAME=:P WHERE RKODU='F_MHFISM' AND SECTIP='M'", {{"P", pdf()}});
        // Vouchers 1 and 4 fall one day outside February 2024, while 2 and 3 sit on its first and
        // last day. The document numbers are picked so that text order and number order differ.
        const struct {
            double no;
            QDateTime date;
            const char* evrak;
            const char* ozel;
        } vouchers[] = {
            {1, day(2024, 1, 31), "A-1", ""},
            {2, day(2024, 2, 1), "A-10", ""},
            {3, QDateTime(QDate(2024, 2, 29), QTime(14, 30)), "A-100", ""}, // late on the last day
            {4, day(2024, 3, 1), "A-20", ""},
            {5, day(2024, 2, 10), "A-21", "K1"},
            {6, day(2024, 2, 15), "B-1", "K2"},
        };
        // Both sides get ten times the voucher number, so voucher 3 balances at 30. An empty
        // special code is stored as null.
        for (const auto& v : vouchers)
            storedVoucher(v.no, "54", v.date, v.evrak, {{"120.01", 0, 10 * v.no}, {"600.01", 1, 10 * v.no}}, 0, v.ozel);
    }
    // Runs before home and the firm are destroyed. If the window has already closed itself, the
    // pointer is null and the delete does nothing.
    ~BatchPrint() override { delete batch.data(); }
    QString pdf() const { return home.filePath("fis.pdf"); }
    Tftoplufisbasimi& show()
    {
        // FormShow is called by hand because the window is never put on screen. The fixture keeps
        // ownership, so tests do not delete the form.
        batch = new Tftoplufisbasimi;
        batch->FormShow();
        return *batch;
    }
    // The listed vouchers: number and tick.
    QStringList listed()
    {
        // Gives 2H for voucher 2 unticked and 2E once ticked, in list order. rowValue counts rows
        // from 0 and leaves the current row alone, so RecNo can still be checked afterwards.
        QStringList out;
        DataSet& l = batch->mhfism;
        for (int r = 0; r < l.RecordCount(); ++r)
            out << QStringLiteral("%1%2").arg(l.rowValue(r, l.FieldByName("FISNO")).toInt()).arg(
                       l.rowValue(r, l.FieldByName("SEC")).toString());
        return out;
    }
    // Rows count from 1 here, unlike rowValue. In the February list of 2, 3, 5 and 6, row 2 is
    // voucher 3 and row 4 is voucher 6.
    void tick(int row, const char* sec)
    {
        DataSet& l = batch->mhfism;
        l.setRecNo(row);
        l.Edit();
        l.FieldByName("SEC").setValue(sec);
        l.Post();
    }

    QTemporaryDir home;
    QPointer<Tftoplufisbasimi> batch;
};

// February 2024 has 29 days, which tests the end of the month. The call with 5 January checks the
// step back into December of the year before.
TEST_F(BatchPrint, OpensOnThePreviousMonthWithTheDateRangeChosen)
{
    Tftoplufisbasimi& f = show();
    EXPECT_EQ(f.windowTitle(), "Toplu Fiş Basımı");
    // The working date is 15 March 2024.
    EXPECT_EQ(f.aDateEdit1->date(), QDate(2024, 2, 1));
    EXPECT_EQ(f.aDateEdit2->date(), QDate(2024, 2, 29));
    EXPECT_TRUE(f.RadioTarih->isChecked());
    EXPECT_TRUE(f.aDateEdit1->isEnabled());
    EXPECT_FALSE(f.Edit2->isEnabled());
    // Each radio button enables its own pair of bounds and disables the other pair.
    f.RadioFisNo->click();
    EXPECT_FALSE(f.aDateEdit2->isEnabled());
    EXPECT_TRUE(f.Edit3->isEnabled());
    f.RadioTarih->click();
    EXPECT_TRUE(f.aDateEdit2->isEnabled());
    EXPECT_FALSE(f.Edit2->isEnabled());
    EXPECT_EQ(f.Edit1->XlFilter, "FALAN='MHFISMOZELKOD'");
    EXPECT_EQ(oncekiAy(QDate(2024, 1, 5)), std::make_pair(QDate(2023, 12, 1), QDate(2023, 12, 31)));
    // The list's columns: the tick, then the voucher layout's.
    const GridDef& d = f.cxGrid1->gridDef();
    // An assertion that ends the test, because the lines below index the first two columns.
    ASSERT_GE(d.columns.size(), 3);
    EXPECT_EQ(d.columns[0].caption, "Seç");
    EXPECT_EQ(d.columns[1].fieldName, "FISNO");
}

// Voucher 3 is dated 14:30 on 29 February and must still be listed, so the end date covers its
// whole day.
TEST_F(BatchPrint, EachRangeListsItsVouchersUnticked)
{
    Tftoplufisbasimi& f = show();
    f.JvImgBtn1->click();
    EXPECT_EQ(listed(), (QStringList{"2H", "3H", "5H", "6H"}));
    EXPECT_EQ(f.lblkayitsay->text(), "Listelenen Kayıt Sayısı: 4");
    // The special code narrows the date range further: of the four vouchers only 5 carries K1. The
    // single space set afterwards counts as no code.
    f.Edit1->setText("K1");
    f.JvImgBtn1->click();
    EXPECT_EQ(listed(), QStringList{"5H"});
    f.Edit1->setText(" ");
    f.RadioFisNo->click();
    // Document numbers compare as text: A-100 lies between.
    f.Edit2->setText("a-10");
    // As text, A-10, A-100 and A-20 are in range, A-1 comes before it, and A-21 and B-1 after. The
    // lower-case bound matches too. Voucher 4 is dated 1 March, so the date range plays no part
    // here.
    f.Edit3->setText("A-20");
    f.JvImgBtn1->click();
    EXPECT_EQ(listed(), (QStringList{"2H", "3H", "4H"}));
    EXPECT_EQ(f.lblkayitsay->text(), "Listelenen Kayıt Sayısı: 3");
    EXPECT_EQ(dialogs.texts(), QStringList{});
    // Only the tick can be changed in the list.
    for (int i = 0; i < f.mhfism.fieldCount(); ++i)
        EXPECT_EQ(f.mhfism.field(i).ReadOnly, f.mhfism.field(i).FieldName != "SEC") << f.mhfism.field(i).FieldName.toStdString();
}

// Enter lists nothing by itself (the list comes from "Listele"); Esc closes the window.
TEST_F(BatchPrint, EnterListsNothingAndEscCloses)
{
    // The list stays empty until the button is clicked, and Enter must not trigger that button.
    Tftoplufisbasimi& f = show();
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_EQ(listed(), QStringList{});
    f.JvImgBtn1->click();
    EXPECT_EQ(listed(), (QStringList{"2H", "3H", "5H", "6H"}));
    QTest::keyClick(&f, Qt::Key_Escape);
    // The window is destroyed some time after the key press, so the test waits for the pointer to
    // clear. The reference f must not be used from here on.
    VX_EXPECT_EVENTUALLY(batch.isNull());
}

TEST_F(BatchPrint, AMissingBoundStopsTheList)
{
    Tftoplufisbasimi& f = show();
    const struct {
        bool byNumber;
        const char* from;
        const char* to;
        bool noStart, noEnd;
        const char* says;
    } cases[] = {
        {true, "", "A-2", false, false, "Başlangıç Fiş Numarasını Belirtiniz"},
        {true, "A-1", "", false, false, "Bitiş Fiş Numarasını Belirtiniz"},
        {false, "", "", true, false, "Başlangıç Tarihini Belirtiniz"},
        {false, "", "", false, true, "Bitiş Tarihini Belirtiniz"},
    };
    // Fills the list with the four February vouchers first, so that a refused query can be seen to
    // leave them in place.
    f.JvImgBtn1->click();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        (c.byNumber ? f.RadioFisNo : f.RadioTarih)->click();
        f.Edit2->setText(c.from);
        f.Edit3->setText(c.to);
        // Every pass sets all four bounds again, so nothing carries over from the case before. A
        // default QDate is invalid and stands for an empty date field.
        f.aDateEdit1->setDate(c.noStart ? QDate() : QDate(2024, 2, 1));
        f.aDateEdit2->setDate(c.noEnd ? QDate() : QDate(2024, 2, 29));
        dialogs.clear();
        f.JvImgBtn1->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.says)});
        EXPECT_EQ(f.mhfism.RecordCount(), 4); // the list stays as it was
    }
}

// Follows the print button through its outcomes: an empty list, nothing ticked, a refusal, and a
// run in which one voucher is printed repeatedly.
TEST_F(BatchPrint, TicksAndThePrintLoopUntilYes)
{
    Tftoplufisbasimi& f = show();
    // With an empty list there is only the message; the confirming question is not asked.
    f.ToolButton13->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Bastırılacak Kayıt Yok"});
    f.JvImgBtn1->click();
    f.mhfism.setRecNo(3);
    // ToolButton9 ticks every row and ToolButton11 clears them again. Row 3 is made current
    // beforehand to show that neither moves the list.
    f.ToolButton9->click();
    EXPECT_EQ(listed(), (QStringList{"2E", "3E", "5E", "6E"}));
    EXPECT_EQ(f.mhfism.RecNo(), 3); // the list stays on its row
    f.ToolButton11->click();
    EXPECT_EQ(listed(), (QStringList{"2H", "3H", "5H", "6H"}));
    EXPECT_EQ(f.mhfism.RecNo(), 3);

    // Nothing ticked: the question, then nothing printed.
    dialogs.clear();
    // The answer is queued after clear() and before the click, which asks the question while it
    // runs.
    dialogs.answer(mrYes);
    f.ToolButton13->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Seçilen fişler yazdırılacaktır. Emin misiniz?"});
    EXPECT_FALSE(QFile::exists(pdf()));
    // "No" to the question prints nothing either.
    tick(2, "E");
    dialogs.clear();
    dialogs.answer(mrNo);
    f.ToolButton13->click();
    EXPECT_FALSE(QFile::exists(pdf()));

    // Vouchers 3 and 5: the first printed again after "No", each asked until "Yes".
    tick(4, "E");
    dialogs.clear();
    // The first Yes starts the run. No, No, Yes belong to A-100, which is therefore printed three
    // times, and the last Yes to B-1: five answers for five questions.
    for (int a : {mrYes, mrNo, mrNo, mrYes, mrYes}) dialogs.answer(a);
    f.ToolButton13->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Seçilen fişler yazdırılacaktır. Emin misiniz?", "A-100 nolu fatura bastırıldımı ?",
                                            "A-100 nolu fatura bastırıldımı ?", "A-100 nolu fatura bastırıldımı ?",
                                            "B-1 nolu fatura bastırıldımı ?"}));
    for (const auto& s : dialogs.shown())
        if (s.kind == "message") { EXPECT_EQ(s.caption, "Yazdır"); }
    // The last voucher printed is B-1, straight to the printer (no output question).
    const QString text = vx::testing::pdfLines(pdf()).join(u'\n');
    EXPECT_TRUE(text.contains("Evrak No : B-1")) << text.toStdString();
    EXPECT_TRUE(text.contains("Fiş No : 6")) << text.toStdString();
}

TEST_F(BatchPrint, ADoubleClickOpensTheVoucher)
{
    Tftoplufisbasimi& f = show();
    f.JvImgBtn1->click();
    f.mhfism.setRecNo(2);
    // The grid's signal stands in for the double click. Row 2 is voucher 3, so the form has to
    // open on the current row and not on the first.
    emit f.cxGrid1->activated();
    TfmhFisGririsi* opened = shown<TfmhFisGririsi>();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->mhfism.FieldByName("FISNO").asInteger(), 3);
    // The opened voucher form is a window of its own that the fixture does not hold, so the test
    // deletes it.
    delete opened;
}

// A clean ledger and one fault at a time: each check finds only its own, in order.
class VoucherCheck : public vx::testing::VoucherForm {
protected:
    // Line numbers follow from storedVoucher: voucher 1 has REFNO 101 and 102, voucher 2 has 201
    // to 203. The faults below address lines by these numbers.
    VoucherCheck()
    {
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_MHFISM', 'L_MHFISH', 'L_MHFISH_TOPLAM')");
        storedVoucher(1, "54", day(2024, 1, 10), "A-1", {{"120.01", 0, 100}, {"600.01", 1, 100}});
        // Cents that add up only when each amount is rounded as the server rounds.
        storedVoucher(2, "54", day(2024, 1, 11), "A-2", {{"120.01", 0, 0.1}, {"120.01", 0, 0.2}, {"600.01", 1, 0.3}});
        // Less than a cent away from the credit total of 100, so the check must still treat the
        // two as equal.
        db().exec("UPDATE MHFISM SET TBORCTL=100.004 WHERE FISNO=1");
    }
    ~VoucherCheck() override { delete check.data(); }
    // Returns the number of the first check with a hit, or -1 if there is none, and collects the
    // voucher number of each row found. A voucher with three faulty lines appears three times.
    int run()
    {
        QueryDataSet q(&db());
        const int k = fisKontroluCalistir(q);
        found.clear();
        for (q.First(); !q.Eof(); q.Next()) found << q.FieldByName("FISNO").asString();
        return k;
    }
    QStringList found;
    QPointer<Tfhesapkodbosliste> check;
};

TEST_F(VoucherCheck, EachCheckFindsOnlyItsOwnFault)
{
    // Shows that the starting data passes every check, so a later hit comes from the fault put in.
    EXPECT_EQ(run(), -1);
    // The checks run in order and stop at the first hit. With a credit line of 99.99 the header
    // totals still agree, so check 1 reports it and not check 0. Moving voucher 2's lines to 7
    // also leaves a header without lines, but check 3 comes before check 4.
    const struct {
        const char* fault;
        std::function<void(Database&)> make;
        int check;
        QStringList found;
    } cases[] = {
        {"header totals differ",
         [](Database& d) { d.exec("UPDATE MHFISM SET TALACAKTL=90 WHERE FISNO=1"); }, 0, {"1"}},
        {"a line without an account, totals equal",
         [](Database& d) { d.exec("UPDATE MHFISH SET HESAPKODU=NULL WHERE REFNO=202"); }, 0, {"2"}},
        {"a line with an empty account",
         [](Database& d) { d.exec("UPDATE MHFISH SET HESAPKODU='' WHERE REFNO=101"); }, 0, {"1"}},
        {"lines that do not balance",
         [](Database& d) { d.exec("UPDATE MHFISH SET ALACAKTL=99.99 WHERE REFNO=102"); }, 1, {"1"}},
        {"an account not in the chart",
         [](Database& d) { d.exec("UPDATE MHFISH SET HESAPKODU='999' WHERE REFNO=102"); }, 2, {"1"}},
        {"lines without a header",
         [](Database& d) { d.exec("UPDATE MHFISH SET FISNO=7 WHERE FISNO=2"); }, 3, {"7", "7", "7"}},
        {"a header without lines", [](Database& d) { d.exec("DELETE FROM MHFISH WHERE FISNO=2"); }, 4, {"2"}},
        {"a header dated apart from its lines",
         [](Database& d) {
             // Same day as the lines but at 09:00, so the time counts in the comparison. The case
             // after this moves only one of three lines and passes: one line on the header's date
             // is enough.
             d.exec("UPDATE MHFISM SET TARIH=:T WHERE FISNO=2", {{"T", QDateTime(QDate(2024, 1, 11), QTime(9, 0))}});
         },
         5, {"2"}},
        {"a line dated apart from the header, another on its date",
         [](Database& d) { d.exec("UPDATE MHFISH SET TARIH=:T WHERE REFNO=201", {{"T", day(2024, 2, 1)}}); }, -1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each fault lives in a transaction that is rolled back, so the next case starts from the
        // same two vouchers.
        db().beginTransaction();
        c.make(db());
        EXPECT_EQ(run(), c.check);
        if (c.check >= 0) { EXPECT_EQ(found, c.found); }
        db().rollbackTransaction();
    }
}

// All faults at once: the form shows the first check's rows in its layout; each correction
// lets "Sorgula" go on to the next check, until the check completes.
TEST_F(VoucherCheck, TheFormWalksThroughTheChecksInOrder)
{
    db().exec("UPDATE MHFISM SET TALACAKTL=90 WHERE FISNO=1");
    db().exec("UPDATE MHFISH SET BORCTL=0.25 WHERE REFNO=202");
    db().exec("UPDATE MHFISH SET HESAPKODU='999' WHERE REFNO=201");
    insert("MHFISH", {{"REFNO", 701}, {"FISNO", 7}, {"HESAPKODU", "120.01"}, {"BORCTL", 0}, {"ALACAKTL", 0}});
    storedVoucher(8, "54", day(2024, 1, 12), "A-8", {});
    db().exec("UPDATE MHFISM SET TARIH=:T WHERE FISNO=2", {{"T", QDateTime(QDate(2024, 1, 11), QTime(9, 0))}});
    check = new Tfhesapkodbosliste;
    // Opening the form already runs the checks: the message and Kontrol 0 appear before any click.
    check->FormShow();
    EXPECT_EQ(check->windowTitle(), "Fiş Kontrol");
    const QString notDone = QStringLiteral("Kontrol tamamlanmadı. Listelenen kayıtları inceleyip, sorgulamaya devam ediniz");
    // Reads the grid definition anew on each call, because the layout changes with the check that
    // has found something.
    const auto columns = [this] {
        QStringList out;
        for (const GridColumnDef& c : check->cxGrid1->gridDef().columns) out << c.fieldName;
        return out;
    };
    EXPECT_EQ(check->Kontrol, 0);
    EXPECT_EQ(dialogs.texts(), QStringList{notDone});
    EXPECT_TRUE(columns().contains("EVRAKNO"));
    EXPECT_EQ(check->fism.FieldByName("FISNO").asInteger(), 1);
    // Each step repairs only the fault of the current check, so next rises by one until -1. The
    // last row has no column to look for, since nothing is listed any more.
    const struct {
        const char* fix;
        Params params;
        int next;
        const char* column; // a column of the next check's layout
        double fisNo;       // the first row it lists
    } steps[] = {
        {"UPDATE MHFISM SET TALACAKTL=100 WHERE FISNO=1", {}, 1, "TALACAKTL", 2},
        {"UPDATE MHFISH SET BORCTL=0.2 WHERE REFNO=202", {}, 2, "TBORCTL", 2},
        {"UPDATE MHFISH SET HESAPKODU='120.01' WHERE REFNO=201", {}, 3, "FISNO", 7}, // the voucher the lines name
        {"DELETE FROM MHFISH WHERE FISNO=7", {}, 4, "EVRAKNO", 8},
        {"DELETE FROM MHFISM WHERE FISNO=8", {}, 5, "EVRAKNO", 2},
        {"UPDATE MHFISM SET TARIH=:T WHERE FISNO=2", {{"T", day(2024, 1, 11)}}, -1, nullptr, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.fix);
        db().exec(s.fix, s.params);
        // The texts add up over the steps, so they are cleared to leave just the message of this
        // click.
        dialogs.clear();
        check->ToolButton4->click();
        EXPECT_EQ(check->Kontrol, s.next);
        EXPECT_EQ(dialogs.texts(), QStringList{s.next >= 0 ? notDone : QStringLiteral("Kontrol tamamlandı")});
        if (!s.column) continue;
        EXPECT_TRUE(columns().contains(s.column)) << columns().join(',').toStdString();
        EXPECT_EQ(check->fism.FieldByName("FISNO").asFloat(), s.fisNo);
    }
    // After the last repair no rows of the earlier check may remain in the list.
    EXPECT_TRUE(check->fism.IsEmpty());
}

} // namespace
