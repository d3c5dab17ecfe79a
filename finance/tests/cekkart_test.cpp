// The cheque portfolio picker, the cheque card, the series dialog and the two cheque lists,
// over a portfolio with a card in every position, on the engine of the run.
#include "testing/openedfiles.h"
#include "finance/cek.h"
#include "finance/cek_siraliolustur.h"
#include "finance/cekkart.h"
#include "finance/cekportfoy.h"
#include "finance/sormuscek.h"
#include "finance/tests/financefixture.h"

#include "core/raporyazdir.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formregistry.h"
#include "framework/formseams.h"
#include "framework/tests/xlsxread.h"
#include "framework/unboundedits.h"
#include "reporting/registerforms.h"
#include "reporting/tests/pdftext.h"
#include "reporting/u4export.h"
#include "framework/u4menu.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>

using namespace vx;
using vx::testing::day;

namespace {

// Catches the files handed to the desktop to open.
using AcilanDosyalar = vx::testing::OpenedFiles;

// One row becomes one CEKB record in the fixture's constructor: kind goes to ISLEMTUR, kodu to
// KODU and bkodu to BKODU. An empty string means the slip has no account or no bank, as with slip
// 8, which has neither.
struct Slip {
    int no;
    const char* kind;
    const char* kodu;
    const char* bkodu;
};
// Every slip of the portfolio is dated 1 March 2024.
const Slip kSlips[] = {{1, "51", "C1", ""},  {2, "51", "C2", ""},  {3, "52", "C2", ""},  {4, "53", "", "B1"},
                       {5, "53", "", "B2"},  {6, "54", "", "B1"},  {7, "59", "", "B1"},  {8, "56", "", ""},
                       {9, "52", "C1", ""},  {10, "58", "", ""},   {11, "60", "C2", ""}, {12, "61", "", "B2"},
                       {13, "62", "C2", ""}, {14, "63", "", ""},   {15, "52", "C2", ""}, {16, "55", "C1", ""},
                       {17, "57", "", "B1"}, {18, "68", "", ""},   {19, "64", "C1", ""}, {20, "65", "", "B1"},
                       {21, "66", "", ""},   {22, "67", "", ""},   {23, "52", "C1", ""}};

// One row becomes one CEKM record plus one CEKH record for each entry of moves. The last entry
// gives the card its present position, so the order inside moves matters as much as its contents.
struct Card {
    int no;
    const char* fircek;
    double tutar;
    const char* dovkod;
    QDate vade;
    std::vector<std::pair<int, const char*>> moves; // slip, status, in order
};
// Changing a row here shifts expectations all over the file: the offered and listed cards, the 53
// movements counted after a refused copy, and the printed total of 35.700,00. Card 126 is due in
// 2025, so it drops out wherever the due dates are limited to 2024.
const Card kCards[] = {
    {101, "H", 1000, "TL", {2024, 3, 25}, {{1, "PO"}}},
    {102, "H", 2000, "TL", {2024, 4, 10}, {{2, "PO"}}},
    {103, "H", 1500, "TL", {2024, 5, 1}, {{1, "PO"}, {3, "CI"}}},
    {104, "H", 1100, "TL", {2024, 5, 2}, {{1, "PO"}, {4, "TK"}}},
    {105, "H", 1200, "TL", {2024, 5, 3}, {{2, "PO"}, {5, "TK"}}},
    {106, "H", 1300, "TL", {2024, 5, 4}, {{1, "PO"}, {6, "TM"}}},
    {107, "H", 1400, "TL", {2024, 5, 5}, {{1, "PO"}, {4, "TK"}, {7, "BK"}}},
    {108, "H", 1600, "TL", {2024, 5, 6}, {{1, "PO"}, {8, "PT"}}},
    {109, "E", 1700, "TL", {2024, 5, 7}, {{9, "CI"}}},
    {110, "H", 1800, "TL", {2024, 5, 8}, {{2, "PO"}, {10, "PK"}}},
    {111, "H", 3000, "TL", {2024, 4, 14}, {{1, "PO"}, {3, "CI"}, {11, "MP"}}},
    {112, "H", 1900, "TL", {2024, 5, 9}, {{2, "PO"}, {5, "TK"}, {12, "BP"}}},
    {113, "H", 2100, "TL", {2024, 5, 10}, {{1, "PO"}, {3, "CI"}, {13, "MK"}}},
    {114, "H", 2200, "TL", {2024, 5, 11}, {{2, "PO"}, {14, "KA"}}},
    {115, "E", 2300, "TL", {2024, 5, 12}, {{15, "CI"}}},
    {116, "H", 2400, "TL", {2024, 5, 13}, {{1, "PO"}, {16, "MI"}}},
    {117, "H", 2500, "TL", {2024, 5, 14}, {{1, "PO"}, {4, "TK"}, {17, "BT"}}},
    {118, "H", 2600, "TL", {2024, 5, 15}, {{1, "PO"}, {3, "CI"}, {18, "CT"}}},
    {119, "E", 2700, "TL", {2024, 5, 16}, {{9, "CI"}, {19, "FI"}}},
    {120, "E", 2800, "TL", {2024, 5, 17}, {{9, "CI"}, {20, "FT"}}},
    {121, "H", 2900, "TL", {2024, 5, 18}, {{1, "PO"}, {21, "KT"}}},
    {122, "E", 3100, "TL", {2024, 5, 19}, {{9, "CI"}, {22, "KO"}}},
    // Endorsed twice: to C2, back, then to C1.
    {123, "H", 3200, "TL", {2024, 5, 20}, {{1, "PO"}, {3, "CI"}, {11, "MP"}, {23, "CI"}}},
    {124, "H", 100, "CHF", {2024, 5, 21}, {{2, "PO"}}},
    {125, "H", 500, "USD", {2024, 5, 22}, {{2, "PO"}}},
    {126, "H", 900, "TL", {2025, 2, 1}, {{1, "PO"}}},
};

// The numbers come out ascending because kCards is written in that order, which lets the result be
// compared directly with the sorted list from numbersOf.
QList<int> allCards()
{
    QList<int> out;
    for (const Card& c : kCards) out << c.no;
    return out;
}

// Sorting makes the comparison independent of the query's row order. Duplicates are kept, so a
// card joined to two slips by mistake would show up twice and fail the test.
QList<int> numbersOf(const DataSet& d)
{
    QList<int> out;
    const Field& e = d.FieldByName(QStringLiteral("EREFNO"));
    for (int r = 0; r < d.RecordCount(); ++r) out << qRound(d.rowValue(r, e).toDouble());
    std::sort(out.begin(), out.end());
    return out;
}

// Each test gets its own database state, with all slips and cards already in it. The helpers drive
// the real forms through their key and click handlers, so a test follows the path a user takes
// from slip to picker and back.
class CekKartTest : public vx::testing::FinanceTest {
public:
    CekKartTest()
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0550', '0551')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM",
                                       "RKODU IN ('L_CEKB', 'F_CEK1', 'L_CEKKART', 'L_CEKLST', 'R_CEK_LISTESI')");
        const auto sysdef = vx::testing::openSysdef();
        createTable(db(), revisionSchema(readTableSchema(*sysdef, "CEKB")));
        firm.createTables({"SERVIS"});
        // These three codes reach the cheque list's totals as USD, EUR and GBP, after TL. CHF is
        // left out on purpose of the sums: card 124 is listed but adds to no total.
        session().DovizKodlari[1] = QStringLiteral("USD");
        session().DovizKodlari[2] = QStringLiteral("EUR");
        session().DovizKodlari[3] = QStringLiteral("GBP");
        // Files written by the forms, such as the Excel export, land in a directory that is
        // removed with the fixture.
        session().GenelKlasor = tmp.path();
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Alıcı Ltd"}, {"CKP", "K"}});
        insert("KART", {{"KODU", "C2"}, {"FIRMA", "Satıcı AŞ"}, {"CKP", "K"}});
        insert("BANKA", {{"BKODU", "B1"}, {"BADI", "Ziraat"}, {"HESAPNO", "TR01"}, {"DOVKOD", "TL"}});
        insert("BANKA", {{"BKODU", "B2"}, {"BADI", "Garanti"}, {"HESAPNO", "TR02"}, {"DOVKOD", "TL"}});
        for (const Slip& s : kSlips)
            insert("CEKB", {{"BOREFNO", s.no}, {"ISLEMTUR", s.kind}, {"TARIH", day(2024, 3, 1)}, {"KODU", s.kodu},
                            {"BKODU", s.bkodu}, {"DOVKOD", "TL"}});
        // The counter runs on over all cards, so within one card a later move has a higher
        // EHREFNO. For card 123 the four moves keep the order PO, CI, MP, CI, and the last CI is
        // the latest status.
        int ehrefno = 0;
        for (const Card& c : kCards) {
            // TUTARTL repeats TUTAR even for the CHF and USD cards, so no exchange rate is
            // involved. The firm's own cheques, marked E, carry bank B1 on the card itself; that
            // is what lets kind 65 find 109 and 115, whose slips name no bank.
            insert("CEKM", {{"EREFNO", c.no}, {"FIRCEK", c.fircek}, {"TUTAR", c.tutar}, {"TUTARTL", c.tutar},
                            {"DOVKOD", c.dovkod}, {"VADE", QDateTime(c.vade, QTime(0, 0))},
                            {"BORCLU", QStringLiteral("Borçlu %1").arg(c.no)}, {"BANKA", "Akbank"}, {"SUBE", "Ostim"},
                            {"CEKNO", QStringLiteral("N%1").arg(c.no)}, {"BKODU", *c.fircek == 'E' ? "B1" : ""}});
            for (const auto& [slip, status] : c.moves)
                insert("CEKH", {{"EHREFNO", ++ehrefno}, {"EREFNO", c.no}, {"BOREFNO", slip}, {"DURUM", status}});
        }
    }
    // Forms left open would otherwise be found by the next test's shown<>() call. They are
    // gathered as QPointers before the first delete, so one that goes away together with another
    // turns null and its delete does nothing.
    ~CekKartTest() override
    {
        QList<QPointer<QWidget>> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Tfcekkart*>(w) || qobject_cast<Tfcekmkart*>(w) || qobject_cast<Tfsormuscek*>(w)
                || qobject_cast<Tfsormusceklst*>(w))
                open << w;
        for (const QPointer<QWidget>& w : open) delete w.data();
        // The slip goes last, after the pickers that may have been opened from it. Deleting is
        // harmless if the test has already closed it, since the QPointer is then null.
        delete slip.data();
    }

    // Runs the picker's query without a form. Mode "S" picks by slip kind and party, and mode "T"
    // is browsing, where the kind is empty.
    QList<int> offered(const QString& mode, const QString& kind, const QString& kodu = QString(),
                       const QString& bkodu = QString())
    {
        CekKartListesi d;
        cekKartlariOku(db(), d, mode, kind, kodu, bkodu);
        return numbersOf(d);
    }

    // A new slip of the kind, its party set, and its picker opened by F7.
    Tfcekkart* picker(const QString& kind, const char* kodu, std::initializer_list<double> onSlip = {})
    {
        // A slip from an earlier call in the same test is dropped first, so the pointer refers to
        // a single open slip.
        delete slip.data();
        slip = cekAc({.yeni = true, .tur = kind});
        slip->cekb.FieldByName("KODU").setValue(kodu);
        // The lines must be on the slip before F7 is sent, because the picker marks cards that are
        // already there when it opens.
        for (double n : onSlip) slip->addCardLine(n);
        QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
        slip->DBGrid2KeyDown(&f7);
        // The result can be null if no picker came up. The expectation only records the failure,
        // so callers still have to assert on the pointer before using it.
        Tfcekkart* p = shown<Tfcekkart>();
        EXPECT_TRUE(p);
        return p;
    }
    bool locate(Tfcekkart& p, double erefno) { return p.cekkart.Locate(QStringLiteral("EREFNO"), erefno); }
    // Double-clicks the card's row and returns the mark it has afterwards: "E" for ticked, "H" for
    // unticked again, "X" for a card already on the slip. Calling it twice on one card therefore
    // undoes the choice.
    QString tick(Tfcekkart& p, double erefno)
    {
        EXPECT_TRUE(locate(p, erefno));
        p.cxGrid1DBTableView1DblClick();
        return p.cekkart.FieldByName("OKUNDU").asString();
    }

    QTemporaryDir tmp;
    // A QPointer, since tests delete the slip while its picker is still open and the pointer has
    // to turn null by itself.
    QPointer<Tfcek> slip;
};

// --- Picker -------------------------------------------------------------------------------

struct Offer {
    // kind, kodu and bkodu are the new slip's values, and cards is the full expected offer in
    // ascending order.
    const char* kind;
    const char* kodu;
    const char* bkodu;
    QList<int> cards;
};

// The offer depends on the latest status, and for many kinds also on the party. Kind 60 for C2
// gives 103 alone: 123 was endorsed to C2 as well, but came back and now lies with C1, so it is
// offered for C1 instead.
TEST_F(CekKartTest, EachKindIsOfferedExactlyTheCardsItMayMove)
{
    // Cards whose latest status is PO, MP or BP: five that never left, 111 returned from an
    // endorsement and 112 returned from a bank. Cards 110, 113 and 114 are missing because their
    // last moves are PK, MK and KA.
    const QList<int> portfolio{101, 102, 111, 112, 124, 125, 126};
    const Offer offers[] = {
        {"51", "C1", "", {}},
        {"52", "C1", "", portfolio},
        {"53", "", "B1", portfolio},
        {"54", "", "B2", portfolio},
        {"58", "", "", portfolio},
        {"55", "C1", "", {101, 111, 113, 126}},
        {"55", "C2", "", {102, 110, 112, 114, 124, 125}},
        {"56", "", "", {101, 102, 110, 111, 112, 113, 114, 124, 125, 126}},
        {"57", "", "B1", {104, 106}},
        {"57", "", "B2", {105}},
        {"59", "", "B1", {104, 106}},
        {"60", "C2", "", {103}},
        {"60", "C1", "", {123}},
        {"62", "C2", "", {103}},
        {"61", "", "B1", {104, 106, 107}},
        {"61", "", "B2", {105}},
        {"63", "", "", {101, 102, 110, 111, 112, 113, 124, 125, 126}},
        {"64", "C1", "", {109}},
        {"64", "C2", "", {115}},
        {"65", "", "B1", {109, 115}},
        {"68", "", "", {103, 123}},
        {"66", "", "", allCards()},
        {"67", "", "", allCards()},
    };
    // Each case is traced with its kind and party, as the loop would otherwise report a failure
    // without saying which row caused it.
    for (const Offer& o : offers) {
        SCOPED_TRACE(std::string(o.kind) + " " + o.kodu + o.bkodu);
        EXPECT_EQ(offered("S", o.kind, o.kodu, o.bkodu), o.cards);
    }
    // Browse mode lists every card, whatever its position.
    EXPECT_EQ(offered("T", ""), allCards());
}

// Two views of the same query are checked: browsing takes the party from the latest slip, while a
// return to the customer takes it from the entry slip.
TEST_F(CekKartTest, EachRowShowsTheSlipThatHoldsTheCardAndItsName)
{
    CekKartListesi d;
    cekKartlariOku(db(), d, "T", "", "", "");
    ASSERT_TRUE(d.Locate("EREFNO", 123));
    EXPECT_EQ(d.FieldByName("CKODU").asString(), "C1");
    EXPECT_EQ(d.FieldByName("XFIRMA").asString(), "Alıcı Ltd");
    EXPECT_EQ(d.FieldByName("CEKDURUM").asString(), "Ciro edildi");
    EXPECT_EQ(d.FieldByName("DURUM").asString(), "CI");
    EXPECT_EQ(d.FieldByName("OKUNDU").asString(), "");
    ASSERT_TRUE(d.Locate("EREFNO", 104));
    EXPECT_EQ(d.FieldByName("BKODU").asString(), "B1");
    EXPECT_EQ(d.FieldByName("CEKDURUM").asString(), "Banka tahsile ver.");
    // A return to the customer shows the slip the cheque came in on.
    cekKartlariOku(db(), d, "S", "55", "C1", "");
    ASSERT_TRUE(d.Locate("EREFNO", 113));
    EXPECT_EQ(d.FieldByName("CKODU").asString(), "C1");
    EXPECT_EQ(d.FieldByName("CEKDURUM").asString(), "Portföye girdi");
    // Only the status text goes back to the entry slip. DURUM still holds the latest code, MK from
    // slip 13, although CKODU shows C1 from slip 1.
    EXPECT_EQ(d.FieldByName("DURUM").asString(), "MK");
}

// The sums follow each tick at once, whether it comes from a double-click or from Enter, and cover
// the newly chosen cards alone.
TEST_F(CekKartTest, TicksSumTheChosenCardsAndACardOnTheSlipCannotBeTicked)
{
    Tfcekkart* p = picker("52", "C2", {102});
    ASSERT_TRUE(p);
    EXPECT_EQ(p->windowTitle(), "Çek Kart Bilgileri");
    EXPECT_EQ(p->ToolButton3->text(), "     &Aktar     ");
    EXPECT_EQ(p->cekkart.RecNo(), 1);
    // Card 102 is on the slip already but is not counted, so the number starts at 0.
    EXPECT_EQ(p->edAdet->text(), "0");
    // The card already on the slip is marked and stays so.
    ASSERT_TRUE(locate(*p, 102));
    EXPECT_EQ(p->cekkart.FieldByName("OKUNDU").asString(), "X");
    EXPECT_EQ(tick(*p, 102), "X");
    // 1000 due in 10 days and 3000 due in 30 days from the slip date.
    EXPECT_EQ(tick(*p, 101), "E");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    ASSERT_TRUE(locate(*p, 111));
    EXPECT_TRUE(p->cxGrid1DBTableView1KeyDown(&enter));
    EXPECT_EQ(p->cekkart.FieldByName("OKUNDU").asString(), "E");
    EXPECT_EQ(p->edAdet->text(), "2");
    // The days are weighted by amount: (1000 x 10 + 3000 x 30) / 4000 = 25. Counted from 15 March
    // 2024 this gives the average due date of 9 April on the next line.
    EXPECT_EQ(p->edGun->text(), "25");
    EXPECT_EQ(p->edOrtVade->text(), "09/04/24");
    EXPECT_EQ(p->edTutar->text(), "4.000");
    // Ticked again: unticked, left out of the sums.
    EXPECT_EQ(tick(*p, 124), "E");
    EXPECT_EQ(tick(*p, 124), "H");
    EXPECT_EQ(p->edAdet->text(), "2");
    EXPECT_EQ(p->edTutar->text(), "4.000");
    EXPECT_EQ(p->cekkart.FieldByName("EREFNO").asFloat(), 124) << "the cursor stays";
}

// Follows the cards from the picker to the slip's lines and on to the saved movements.
TEST_F(CekKartTest, CopiedCardsBecomeSlipLinesAndTheSaveMovesThemWithTheKindsStatus)
{
    Tfcekkart* p = picker("52", "C2", {102});
    ASSERT_TRUE(p);
    QPointer<Tfcekkart> alive(p);
    tick(*p, 101);
    tick(*p, 111);
    // Card 125 is ticked and unticked, so it must not be among the copied lines.
    tick(*p, 125);
    tick(*p, 125);
    p->ToolButton3->click();
    // The picker is deleted later through the event queue. No event loop runs here, so the pending
    // delete has to be delivered by hand before the pointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive) << "the picker closes";
    EXPECT_FALSE(slip->SatirYukleniyor);
    ASSERT_EQ(slip->cekh.RecordCount(), 3);
    QList<double> lines;
    for (slip->cekh.First(); !slip->cekh.Eof(); slip->cekh.Next()) {
        lines << slip->cekh.FieldByName("EREFNO").asFloat();
        // A line has no movement number until the slip is saved; 0 marks it as new.
        EXPECT_EQ(slip->cekh.FieldByName("EHREFNO").asFloat(), 0);
    }
    // The existing line stays first and the chosen cards are appended after it.
    EXPECT_EQ(lines, (QList<double>{102, 101, 111}));
    slip->cekh.Last();
    EXPECT_EQ(slip->cekh.FieldByName("CEKNO").asString(), "N111");
    EXPECT_EQ(slip->cekh.FieldByName("BORCLU").asString(), "Borçlu 111");
    // Closing the picker worked the slip's totals out.
    EXPECT_EQ(slip->cekb.FieldByName("TUTAR").asFloat(), 6000);
    EXPECT_EQ(slip->cekb.FieldByName("ADET").asInteger(), 3);
    // Earlier messages are dropped, so the next check sees those of the save alone.
    dialogs.clear();
    slip->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    const double no = slip->cekb.FieldByName("BOREFNO").asFloat();
    // CI is the status that kind 52 gives, and it replaces none of the earlier movements: the
    // cards get new CEKH rows under the new slip.
    EXPECT_EQ(rows("SELECT EREFNO, DURUM FROM CEKH WHERE BOREFNO=:B ORDER BY EHREFNO", {{"B", no}}),
              (QStringList{"102|CI", "101|CI", "111|CI"}));
    // Moving a card adds no card. The count would grow if the save treated the copied lines as new
    // cheques.
    EXPECT_EQ(count("CEKM"), int(std::size(kCards)));
}

// The picker outlives its slip here, so the copy has to notice that its target is gone before it
// touches it.
TEST_F(CekKartTest, CopyingAfterTheSlipWasClosedCopiesNothing)
{
    Tfcekkart* p = picker("52", "C2");
    ASSERT_TRUE(p);
    tick(*p, 101);
    delete slip.data();
    dialogs.clear();
    p->ToolButton3Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Çek giriş ekranı kapatılmış"});
    // Any delete still waiting in the queue is carried out first; otherwise a picker that was
    // about to close would still be found.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown<Tfcekkart>()) << "the picker stays open";
    // 53 is the number of moves in kCards, so it has to follow any change to that table.
    EXPECT_EQ(count("CEKH"), 53);
}

// Kind 51 brings new cheques in, so there is no existing card to choose from.
TEST_F(CekKartTest, AnEntrySlipsPickerIsEmpty)
{
    Tfcekkart* p = picker("51", "C1");
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->cekkart.IsEmpty());
    EXPECT_EQ(p->edTutar->text(), "0");
}

// --- Browse mode and the card ---------------------------------------------------------------

TEST_F(CekKartTest, BrowseModeListsEveryCardAndOpensItsReadOnlyCardWithHistory)
{
    // Browsing has no slip behind it, hence the null slip and the empty date. The same button that
    // copies cards for a slip opens the chosen card here.
    Tfcekkart* p = cekkartAc("T", nullptr, QDateTime());
    EXPECT_EQ(p->ToolButton3->text(), "   &Detay   ");
    EXPECT_EQ(p->cekkart.RecordCount(), int(std::size(kCards)));
    ASSERT_TRUE(locate(*p, 123));
    p->ToolButton3->click();
    Tfcekmkart* k = shown<Tfcekmkart>();
    ASSERT_TRUE(k);
    EXPECT_EQ(k->windowTitle(), "Çek Kart");
    EXPECT_EQ(k->cekm.FieldByName("CEKNO").asString(), "N123");
    EXPECT_FALSE(k->PageControl1->isTabVisible(k->PageControl1->indexOf(k->TabSheet2)));
    for (QToolButton* b : {k->btnpost, k->btnedit, k->btncancel, k->btniptal, k->btnyeni})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    QStringList history;
    // The rows are read by index, leaving the form's cursor where it is. Account and kind belong
    // to the slip of each movement, so card 123 shows C1, C2, C2 and C1 in turn.
    for (int r = 0; r < k->hareket.rowsAtHand(); ++r)
        history << QStringLiteral("%1|%2|%3|%4")
                       .arg(k->hareket.rowValue(r, k->hareket.FieldByName("BOREFNO")).toInt())
                       .arg(k->hareket.rowValue(r, k->hareket.FieldByName("KODU")).toString(),
                            k->hareket.rowValue(r, k->hareket.FieldByName("ISLEMTUR")).toString(),
                            k->hareket.rowValue(r, k->hareket.FieldByName("DURUM")).toString());
    EXPECT_EQ(history, (QStringList{"1|C1|51|Portföye girdi", "3|C2|52|Ciro edildi", "11|C2|60|Müş. portf.iade",
                                    "23|C1|52|Ciro edildi"}));
    EXPECT_EQ(k->cxGrid1->model()->headerData(4, Qt::Horizontal).toString(), "Durum");
    // The daily work centre opens a card by its class name; a number without one says so.
    dialogs.clear();
    openDeclaredForm(QStringLiteral("Tfcekmkart"), {.no = 999});
    EXPECT_EQ(dialogs.texts(), QStringList{"Kayıt bulunamadı"});
}

// --- Series of cheques ----------------------------------------------------------------------

struct Series {
    // dates and numbers are the expected results for a series of count cheques that starts at
    // first with the given number.
    QDate first;
    int count;
    const char* number;
    QList<QDate> dates;
    QStringList numbers;
};

// Each date is reckoned from the first one and not from the one before. From 31 January 2024 the
// second falls on 29 February, yet the third is 31 March again; stepping from the February date
// would give 29 March.
TEST_F(CekKartTest, ASeriesStepsMonthlyFromTheFirstDueDateAndCountsWholeNumbersOn)
{
    const Series cases[] = {
        {{2024, 1, 31}, 3, "0099", {{2024, 1, 31}, {2024, 2, 29}, {2024, 3, 31}}, {"0099", "100", "101"}},
        {{2023, 1, 31}, 4, "7", {{2023, 1, 31}, {2023, 2, 28}, {2023, 3, 31}, {2023, 4, 30}}, {"7", "8", "9", "10"}},
        {{2024, 11, 30}, 3, "A-12", {{2024, 11, 30}, {2024, 12, 30}, {2025, 1, 30}}, {"A-12", "A-12", "A-12"}},
        {{2024, 5, 15}, 2, "", {{2024, 5, 15}, {2024, 6, 15}}, {"", ""}},
        {{2024, 5, 15}, 1, "5", {{2024, 5, 15}}, {"5"}},
    };
    for (const Series& s : cases) {
        SCOPED_TRACE(s.number);
        QList<QDate> dates;
        QStringList numbers;
        for (const CekSeriSatiri& x : cekSerisi(s.first, s.count, QString::fromUtf8(s.number))) {
            dates << x.VADE;
            numbers << x.CEKNO;
        }
        EXPECT_EQ(dates, s.dates);
        EXPECT_EQ(numbers, s.numbers);
    }
    // The second row breaks all three rules and still gets the amount's message, so the amount is
    // checked first, and 0.5 counts as not entered. The count may run from 1 to 100, and an empty
    // message means the input is accepted.
    const std::tuple<double, int, QDate, const char*> refusals[] = {
        {0, 3, QDate(2024, 1, 1), "Tutar girilmemiş"},
        {0.5, 0, QDate(), "Tutar girilmemiş"},
        {100, 0, QDate(2024, 1, 1), "Lütfen taksit sayısını kontrol ediniz"},
        {100, 101, QDate(2024, 1, 1), "Lütfen taksit sayısını kontrol ediniz"},
        {100, 3, QDate(), "İlk vade girilmemiş"},
        {100, 100, QDate(2024, 1, 1), ""},
    };
    for (const auto& [tutar, adet, ilk, mesaj] : refusals)
        EXPECT_EQ(cekSeriKontrol(tutar, adet, ilk), QString::fromUtf8(mesaj)) << tutar << " " << adet;
}

// The current line fills the dialog, the accepted series is appended behind it, and the save turns
// every line into a card with its movement.
TEST_F(CekKartTest, TheSeriesDialogTakesTheCurrentLineAndAppendsTheSeriesToTheSlip)
{
    delete slip.data();
    slip = cekAc({.yeni = true, .tur = "51"});
    slip->cekb.FieldByName("KODU").setValue("C1");
    slip->cekh.Append();
    for (const auto& [f, v] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"BORCLU", "Kaya İnşaat"}, {"BANKA", "Yapı Kredi"}, {"SUBE", "Ostim"}, {"HESAPNO", "TR99"},
             {"CEKNO", "0099"}, {"TUTAR", 750}, {"VADE", day(2024, 1, 15)}})
        slip->cekh.FieldByName(f).setValue(v);
    slip->cekh.Post();
    slip->cekh.First();
    QStringList seen;
    // The handler has to be registered before the click further down, because it runs while the
    // dialog is open inside that call. What it reads is kept in seen and checked once the dialog
    // has closed.
    dialogs.onModal("TfCek_SiraliOlustur", [&] {
        auto* d = shown<TfCek_SiraliOlustur>();
        if (!d) return int(QDialog::Rejected);
        EXPECT_EQ(d->windowTitle(), "Sıralı Çek Oluşturma");
        seen << d->edBorclu->text() << d->edBanka->text() << d->edCekNo->text() << d->edTutar->text() << d->edAdet->text()
             << d->edIlkVade->date().toString(Qt::ISODate);
        EXPECT_EQ(d->edAdet->maxLength(), 2);
        // Refused inputs keep the dialog open.
        d->edAdet->setText("0");
        d->ToolButton2->click();
        EXPECT_EQ(d->result(), 0);
        d->edAdet->setText("3");
        d->edIlkVade->setDate(QDate(2024, 1, 31));
        d->ToolButton2->click();
        return d->result();
    });
    dialogs.clear();
    slip->SiracekOlusturClick();
    // The amount, number and names come from the line, but the due date does not: the line says 15
    // January and the dialog proposes 15 March 2024. The count starts at 1.
    EXPECT_EQ(seen, (QStringList{"Kaya İnşaat", "Yapı Kredi", "0099", "750", "1", "2024-03-15"}));
    EXPECT_EQ(dialogs.texts(), QStringList{"Lütfen taksit sayısını kontrol ediniz"});
    // The line entered by hand plus the three of the series.
    ASSERT_EQ(slip->cekh.RecordCount(), 4);
    EXPECT_EQ(slip->cekh.RecNo(), 1) << "the current line stays";
    dialogs.clear();
    slip->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    const double no = slip->cekb.FieldByName("BOREFNO").asFloat();
    // The limit of 20 January leaves out the first line, due on the 15th. What remains is the
    // series, due on 31 January, 29 February and 31 March.
    EXPECT_EQ(rows("SELECT M.CEKNO, M.VADE, M.TUTAR, M.BORCLU, H.DURUM FROM CEKH H JOIN CEKM M ON M.EREFNO=H.EREFNO "
                   "WHERE H.BOREFNO=:B AND M.VADE > :V ORDER BY H.EHREFNO",
                   {{"B", no}, {"V", day(2024, 1, 20)}})
                  .size(),
              3);
    // "0099" appears twice, once for the original line and once for the first cheque of the
    // series, which starts with the number it was given.
    EXPECT_EQ(rows("SELECT M.CEKNO FROM CEKH H JOIN CEKM M ON M.EREFNO=H.EREFNO WHERE H.BOREFNO=:B ORDER BY H.EHREFNO",
                   {{"B", no}}),
              (QStringList{"0099", "0099", "100", "101"}));
    // Four cheques of 750 each.
    EXPECT_EQ(slip->cekb.FieldByName("TUTAR").asFloat(), 3000);
}

// --- Cheque list ----------------------------------------------------------------------------

struct Listed {
    // position is an index into the names from cekPozisyonAdlari, or -1 when none is chosen, and
    // own selects the firm's own cheques in place of the customers'.
    int position;
    bool own;
    QList<int> cards;
};

// The entries overlap. Position 0 covers the cards in hand, so 110 to 114 are found there and
// again under 7 and 9 to 12, which pick out a single latest status.
TEST_F(CekKartTest, TheChequeListTakesEachPositionEntryOnTheLatestStatus)
{
    const Listed cases[] = {
        {-1, false, {101, 102, 103, 104, 105, 106, 107, 108, 110, 111, 112, 113, 114, 116, 117, 118, 121, 123, 124, 125}},
        {-1, true, {109, 115, 119, 120, 122}},
        {0, false, {101, 102, 110, 111, 112, 113, 114, 124, 125}},
        {1, false, {103, 123}},
        {1, true, {109, 115}},
        {2, false, {104, 105}},
        {3, false, {106}},
        {4, false, {116}},
        {5, false, {108}},
        {6, false, {117}},
        {7, false, {110}},
        {8, false, {107}},
        {9, false, {111}},
        {10, false, {112}},
        {11, false, {113}},
        {12, false, {114}},
        {13, false, {118}},
        {14, false, {}},
        {14, true, {119}},
        {15, true, {120}},
        {16, false, {121}},
        {17, true, {122}},
    };
    // The cases below use the indexes 0 to 17, so an added or removed name has to be noticed here
    // before the expectations are read against the wrong entries.
    ASSERT_EQ(cekPozisyonAdlari(false).size(), 18);
    for (const Listed& c : cases) {
        SCOPED_TRACE(c.position);
        CekListesiSorgu s;
        s.Vade1 = QDate(2024, 1, 1);
        s.Vade2 = QDate(2024, 12, 31);
        s.FirmaCeki = c.own;
        s.Pozisyon = c.position;
        DataSet rows;
        cekListesiHazirla(db(), s, rows);
        EXPECT_EQ(numbersOf(rows), c.cards);
    }
}

// The giver is taken from the entry slip and the endorsed account from the latest endorsement: 123
// went to C2 and later to C1, and is found under C1 alone. Card 111 is back in the portfolio but
// still counts for C2, its last endorsement.
TEST_F(CekKartTest, TheChequeListFiltersByTheGivingTheEndorsedAccountAndTheCollectingBank)
{
    const std::tuple<const char*, const char*, const char*, const char*, QList<int>> cases[] = {
        {"C2", "", "", "", {102, 105, 110, 112, 114, 124, 125}},
        {"", "C2", "", "", {103, 111, 113, 118}},
        {"", "C1", "", "", {123}},
        {"", "", "B1", "", {104, 107, 117}},
        {"", "", "B2", "", {105, 112}},
        {"C1", "C2", "", "", {103, 111, 113, 118}},
        {"", "", "", "111", {111}},
    };
    for (const auto& [veren, ciro, banka, portfoy, cards] : cases) {
        SCOPED_TRACE(std::string(veren) + "/" + ciro + "/" + banka + "/" + portfoy);
        CekListesiSorgu s;
        s.Vade1 = QDate(2024, 1, 1);
        s.Vade2 = QDate(2024, 12, 31);
        s.CekiVeren = veren;
        s.CiroEdilen = ciro;
        s.TakasBanka = banka;
        s.PortfoyNo = portfoy;
        DataSet rows;
        cekListesiHazirla(db(), s, rows);
        EXPECT_EQ(numbersOf(rows), cards);
    }
}

TEST_F(CekKartTest, TheChequeListPrintsItsRowsAndTheTotalsOfTheFourCurrencies)
{
    registerReportingForms();
    const QString file = tmp.filePath("cekler.pdf");
    RaporYazdirIstegi seen;
    // The callback runs while the report is being made. That is the time to look at the rows,
    // because the form closes its data set once printing is over.
    auto pdf = vx::testing::printIntoPdf(file, [&](const RaporYazdirIstegi& r) {
        seen = r;
        // The rows are there while the report runs, with the amount decimals.
        DataSet* d = r.Veriler.value(0).Veri;
        ASSERT_TRUE(d && d->Active());
        ASSERT_TRUE(d->Locate("EREFNO", 123));
        EXPECT_EQ(d->FieldByName("CKODU").asString(), "C1");
        EXPECT_EQ(d->FieldByName("CFIRMA").asString(), "Alıcı Ltd");
        EXPECT_EQ(d->FieldByName("GKODU").asString(), "C1");
        EXPECT_EQ(d->FieldByName("DURUM").asString(), "Ciro edildi");
        EXPECT_EQ(d->FieldByName("TUTAR").displayText(), "3.200,00");
        ASSERT_TRUE(d->Locate("EREFNO", 124));
        EXPECT_EQ(d->FieldByName("DOVKOD").asString(), "CHF");
    });
    u4FormAc("Tfsormuscek", false);
    Tfsormuscek* f = shown<Tfsormuscek>();
    ASSERT_TRUE(f);
    f->show();
    EXPECT_EQ(f->windowTitle(), "Çek Listesi");
    EXPECT_EQ(f->edVade1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(f->edVade2->date(), QDate(2024, 12, 31));
    EXPECT_EQ(f->cbFirCek->currentText(), "Müşteri çeki");
    EXPECT_EQ(f->cbPozisyon->currentIndex(), -1);
    EXPECT_EQ(f->cbPozisyon->count(), 18);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Enter on the form starts the report, just as the button does further down.
    EXPECT_TRUE(f->FormKeyDown(&enter));
    EXPECT_EQ(seen.DizaynKodu, "R_CEK_LISTESI");
    QStringList params;
    for (const RaporParametre& p : seen.Parametreler) params << p.Ad + "=" + p.Deger.toString();
    // 35.700,00 is the sum of the customers' TL cheques due in 2024, so it leaves out the firm's
    // own and the 900 of card 126. USD comes from card 125 alone, and currencies without a cheque
    // are still passed, as 0,00.
    EXPECT_EQ(params, (QStringList{"Memo31=TL", "Memo26=35.700,00", "Memo32=USD", "Memo27=500,00", "Memo33=EUR",
                                   "Memo28=0,00", "Memo34=GBP", "Memo29=0,00"}));
    EXPECT_FALSE(f->temp.Active()) << "the rows go once printed";
    const QString text = vx::testing::pdfLines(file).join(u'\n');
    EXPECT_TRUE(text.contains("ÇEK LİSTESİ")) << text.toStdString();
    EXPECT_TRUE(text.contains("Borçlu 123")) << text.toStdString();
    EXPECT_TRUE(text.contains("35.700,00")) << text.toStdString();
    EXPECT_TRUE(text.contains("USD 500,00")) << text.toStdString();
    EXPECT_FALSE(text.contains("Borçlu 126")) << "due in the next year";
    // A portfolio number that is not a number stops the run with its conversion error.
    f->edPortfoy->setText("12a");
    // The request is emptied first, so an empty design code afterwards proves that no report was
    // started.
    seen = RaporYazdirIstegi{};
    dialogs.clear();
    f->ToolButton3->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"'12a' geçerli bir tam sayı değil"});
    EXPECT_TRUE(seen.DizaynKodu.isEmpty());
}

// --- Movement list --------------------------------------------------------------------------

TEST_F(CekKartTest, TheMovementListTakesEachConditionAndAClearedDateDropsTheDueDates)
{
    Tfsormusceklst* f = sormusceklstAc();
    EXPECT_EQ(f->windowTitle(), "Çek Hareket Listesi");
    // The 18 positions of the cheque list plus a last entry, "Tamamı", which sets no condition on
    // the position.
    EXPECT_EQ(f->cbPozisyon->count(), 19);
    EXPECT_EQ(f->cbPozisyon->itemText(18), "Tamamı");
    EXPECT_FALSE(f->tbRapor1->isEnabled());
    EXPECT_EQ(f->tbRapor1->text(), "    Rapor    ");
    // Lists, collects "card:slip" pairs and steps back to the conditions, ready for the next run.
    // Conditions stay in the form between runs, so each case clears those it no longer wants.
    const auto run = [&] {
        f->tbListeClick();
        QStringList out;
        for (int r = 0; r < f->sonuc.rowsAtHand(); ++r)
            out << QStringLiteral("%1:%2")
                       .arg(f->sonuc.rowValue(r, f->sonuc.FieldByName("EREFNO")).toInt())
                       .arg(f->sonuc.rowValue(r, f->sonuc.FieldByName("BOREFNO")).toInt());
        f->tbCikisClick();
        return out;
    };
    // Every endorsement, also of cheques that moved on since.
    f->cbPozisyon->setCurrentIndex(1);
    // A row here is a movement and not a card, so 123 appears once for each of its two
    // endorsements.
    EXPECT_EQ(run(), (QStringList{"103:3", "111:3", "113:3", "118:3", "123:3", "123:23"}));
    f->cbPozisyon->setCurrentIndex(18);
    f->edBankaKod->setText("B2");
    EXPECT_EQ(run(), (QStringList{"105:5", "112:5", "112:12"}));
    f->edBankaKod->clear();
    f->edCariKod->setText("C1");
    f->edPortfoy->setText("123");
    // Card 123 has four movements, but slips 3 and 11 belong to C2 and fall away.
    EXPECT_EQ(run(), (QStringList{"123:1", "123:23"}));
    f->edCariKod->clear();
    f->edPortfoy->setText("126");
    EXPECT_EQ(run(), QStringList{}) << "due in the next year";
    // An invalid QDate empties the field, and with one end missing the due date no longer limits
    // the list, so card 126 from 2025 appears.
    f->edVade2->setDate(QDate());
    EXPECT_EQ(run(), QStringList{"126:1"});
    f->edPortfoy->clear();
    f->cbFirCek->setCurrentIndex(1);
    f->cbPozisyon->setCurrentIndex(15);
    f->tbListeClick();
    // The same button leaves the form or returns to the conditions, depending on whether a list is
    // showing. Its text tells which, and the report button is enabled along with the list.
    EXPECT_EQ(f->tbCikis->text(), "Geri");
    EXPECT_TRUE(f->tbRapor1->isEnabled());
    ASSERT_EQ(f->sonuc.RecordCount(), 1);
    f->sonuc.First();
    EXPECT_EQ(f->sonuc.FieldByName("CEKISLEM").asString(), "Bankada.müş. tahsil");
    EXPECT_EQ(f->sonuc.FieldByName("BADI").asString(), "Ziraat");
    EXPECT_EQ(f->sonuc.FieldByName("FIRBANKA").asString(), "B1");
    EXPECT_EQ(f->sonuc.FieldByName("DURUM").asString(), "FT");
    EXPECT_EQ(f->cxGrid1->columnOf("CEKISLEM") >= 0, true);
    f->tbCikisClick();
    EXPECT_EQ(f->tbCikis->text(), "Çıkış");
    // The kind texts of the movements.
    EXPECT_EQ(cekIslemAdi("53"), "Banka tahsile verildi");
    // A kind without a text gives an empty string and no error.
    EXPECT_EQ(cekIslemAdi("66"), "");
}

TEST_F(CekKartTest, TheMovementListGoesToExcelOnlyWithTheRight)
{
    registerReportingForms();
    AcilanDosyalar opened;
    Tfsormusceklst* f = sormusceklstAc();
    f->cbPozisyon->setCurrentIndex(1);
    f->tbListeClick();
    // An explicit "H" row withdraws the right. With the table emptied further down the export goes
    // through, so a missing row counts as permission.
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_YTK"}, {"YETKIKODU", "YTK_EXCEL"}, {"YETKI", "H"}});
    dialogs.clear();
    f->tbRapor2Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
    EXPECT_TRUE(opened.paths.isEmpty());
    db().exec("DELETE FROM YETKIH");
    f->tbRapor2Click();
    // The file name begins with the user code, so the path has to be worked out before the code is
    // changed below.
    const QString path = QDir(session().GenelKlasor).filePath(session().KullaniciKodu + "Sheet1.xlsx");
    EXPECT_EQ(opened.paths, QStringList{path});
    const auto x = vx::testing::readXlsx(path);
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.text("A1"), "Portföy");
    EXPECT_EQ(x.text("A2"), "103");
    // The card number is written as a number cell and not as text, so it can be sorted and summed
    // in the sheet.
    EXPECT_EQ(x.typeOf.value("A2"), "n");
    // The list design opens under the cheque list's title with its layout code.
    QStringList designer;
    // The stub stands in for the designer window and records its arguments. It applies while the
    // returned object lives, so that object has to be kept in a variable.
    auto stub = formSeams().Tfrapharm_lst.scoped(
        [&](QWidget*, const QString& c, const QString& k, const QString& n, const QString& g) { designer << c << k << n << g; });
    session().KullaniciKodu = "99";
    f->ToolButton5Click();
    EXPECT_EQ(designer, (QStringList{"Çek Listesi", "L_CEKLST", "01", "L"}));
}

} // namespace

