/*
 * Follows an expense from entry to posting: the entry form for whole documents, the form for a
 * single stored line, the advance form, and the board where lines are requested, approved,
 * rejected, taken back and posted. An entered line is a MASRAFH row whose MASONAYKOD holds its
 * state. Posting turns approved lines into KASAH cash rows or into KKM slips with their
 * instalments and mirrored rows, tied back to the line by MSREFNO. Each fixture keeps its open
 * form in a guarded pointer, and the tests compare both the messages shown and the rows stored.
 * Answers to questions are queued before the click that asks them.
 */
#include "finance/masraf.h"
#include "finance/masrafavans.h"
#include "finance/masrafgiris.h"
#include "finance/masrafyonetim.h"
#include "finance/tests/masraffixture.h"

#include "core/dataset/dbdataset.h"
#include "core/db/dberror.h"
#include "core/session.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "testing/linekeys.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>

#include <latch>
#include <thread>

using namespace vx;
using vx::testing::day;

namespace {

// The members are public because the table of refusals changes a line through a reference to this
// class. The test itself is a derived class, and C++ does not let it reach protected members
// through a base reference.
class MasrafEntryTest : public vx::testing::MasrafTest {
public:
    ~MasrafEntryTest() override
    {
        if (giris) {
            delete giris.data();
        }
    }
    TfMasrafGiris* open()
    {
        // A test that opens the form again deletes the earlier one first, since only the latest is
        // remembered here.
        giris = MasrafGirsAc(true, false, QString(), nullptr, QStringLiteral("1"));
        return giris;
    }
    void header(const char* f, const QVariant& v) { giris->masraf.FieldByName(QLatin1String(f)).setValue(v); }
    void cell(const char* f, const QVariant& v)
    {
        // A line still being inserted is written to as it is; only a line at rest has to be put
        // into edit first.
        DataSet& l = giris->masrafh;
        if (l.State() == DataSetState::Browse) l.Edit();
        l.FieldByName(QLatin1String(f)).setValue(v);
    }
    // A line that passes every check.
    void goodLine(double tutar = 50)
    {
        // The payment kind and currency are left to the new line's defaults, Nakit and TL. The
        // test cases below rely on this line being complete, so that the one thing they change is
        // what gets refused.
        cell("MASKOD", "YAKIT");
        cell("TUTAR", tutar);
        cell("ACIKLAMA2", "Benzin");
    }
    QStringList save()
    {
        dialogs.clear();
        giris->btnpost->click();
        return dialogs.texts();
    }
    QPointer<TfMasrafGiris> giris;
};

TEST_F(MasrafEntryTest, ANewDocumentStartsWithTheUsersPersonAndOneLine)
{
    scope.user("7");
    open();
    // The person is looked up from the logged-in user: user 7 belongs to P7.
    EXPECT_EQ(giris->masraf.FieldByName("PKODU").asString(), "P7");
    EXPECT_EQ(giris->masraf.FieldByName("MASONAYKOD").asString(), "Yeni Kayıt");
    EXPECT_EQ(giris->masraf.FieldByName("FTARIH").asDateTime(), day(2024, 3, 5));
    // One line appended, waiting to be typed.
    ASSERT_EQ(giris->masrafh.State(), DataSetState::Insert);
    EXPECT_EQ(giris->masrafh.FieldByName("ODEMESEKLI").asString(), "Nakit");
    EXPECT_EQ(giris->masrafh.FieldByName("DOVKOD").asString(), "TL");
    EXPECT_EQ(giris->masrafh.FieldByName("HTARIH").asDateTime(), day(2024, 3, 5));
}

TEST_F(MasrafEntryTest, EachRefusalOfALineComesInItsOrderAndWritesNothing)
{
    // Gives the special code field one known value, so that "YOK" is refused as unknown while a
    // list does exist.
    insert("OKOD", {{"OKOD", "OK1"}, {"FALAN", "MSOKOD1"}});
    struct Case {
        const char* name;
        std::function<void(MasrafEntryTest&)> change;
        QString message;
    };
    const auto set = [](const char* f, QVariant v) {
        return [f, v](MasrafEntryTest& t) {
            // Without the field's own check the bad value gets into the line, and it is the save
            // that has to refuse it.
            t.giris->masrafh.FieldByName(QLatin1String(f)).OnValidate = nullptr;
            t.cell(f, v);
        };
    };
    // The limit for amounts is 1, so 0.5 is refused both in the line's currency and in TUTARTL.
    // For the local amount the currency and TUTAR are entered first and TUTARTL last, so that 0.5
    // stands whatever the other two did to it. A card payment needs account, card and due date
    // together; leaving out either the date or the account gives the same message.
    const Case cases[] = {
        {"blank code", set("MASKOD", QString()), "Masraf kodu giriniz"},
        {"unknown code", set("MASKOD", "YOK"), "Masraf kodu giriniz"},
        {"code with sub-codes", set("MASKOD", "GENEL"), "Alt seviye masraf kodu giriniz"},
        {"amount below 1", set("TUTAR", 0.5), "Tutar giriniz"},
        {"local amount below 1", [](MasrafEntryTest& t) { t.cell("DOVKOD", "D"); t.cell("TUTAR", 10); t.cell("TUTARTL", 0.5); },
         "Tutar giriniz"},
        {"blank currency", set("DOVKOD", QString()), "Döviz kodu giriniz"},
        {"unknown currency", set("DOVKOD", "XX"), "Döviz kodu giriniz"},
        {"blank payment", set("ODEMESEKLI", QString()), "Ödeme şekli giriniz"},
        {"other payment", set("ODEMESEKLI", "Çek"), "Ödeme şekli giriniz"},
        {"card without due date", [](MasrafEntryTest& t) { t.cell("ODEMESEKLI", "Kredi Kartı"); t.cell("KODU", "C1"); t.cell("BKODU", "KK"); },
         "C.Kod, Banka veya vade bilgisini giriniz"},
        {"card without account", [](MasrafEntryTest& t) { t.cell("ODEMESEKLI", "Kredi Kartı"); t.cell("BKODU", "KK"); t.cell("VTARIH", day(2024, 4, 1)); },
         "C.Kod, Banka veya vade bilgisini giriniz"},
        {"unknown card", set("BKODU", "YOK"), "Banka kodu giriniz"},
        {"unknown account", set("KODU", "YOK"), "Cari kod giriniz"},
        {"unknown special code", set("MSOKOD1", "YOK"), "Özel kod giriniz"},
        {"unknown project", set("PRJNO", 42), "Proje no bulunamadı"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        goodLine();
        c.change(*this);
        // A refusal shows its own reason and then the general failure text. Exactly two texts also
        // means that checking stops at the first fault.
        EXPECT_EQ(save(), (QStringList{c.message, "Kayıt işlemi tamamlanamadı"}));
        EXPECT_EQ(count("MASRAFH"), 0);
        // The document is still being inserted, so the user could correct the line and save again.
        EXPECT_EQ(giris->masraf.State(), DataSetState::Insert);
        // The next case needs a fresh document, without the value this one spoiled.
        delete giris.data();
    }
}

TEST_F(MasrafEntryTest, TheDocumentChecksComeBeforeTheLines)
{
    open();
    // The first line is still blank here and would be refused too. Only the period message
    // appears, which shows that the date is checked before the lines.
    header("FTARIH", day(2023, 12, 31));
    EXPECT_EQ(save(), (QStringList{"Dönem dışı, işlem yapamazsınız", "Kayıt işlemi tamamlanamadı"}));
    header("FTARIH", day(2024, 3, 5));
    // The line being typed is cancelled first and then the posted rows are cleared, which leaves
    // the document without lines.
    giris->masrafh.Cancel();
    giris->masrafh.clearRows();
    EXPECT_EQ(save(), (QStringList{"Hareket girilmemiş", "Kayıt işlemi tamamlanamadı"}));
    EXPECT_EQ(count("MASRAFH"), 0);
}

TEST_F(MasrafEntryTest, OnlyAnApproverEntersForAnotherPerson)
{
    scope.user("7");
    open();
    goodLine();
    // The line is complete, so the person is the only reason to refuse: user 7 is P7 and may not
    // enter for P8. User 99 does the same below and it is stored.
    header("PKODU", "P8");
    EXPECT_EQ(save(), (QStringList{"Farklı personele masraf girmeyiniz", "Kayıt işlemi tamamlanamadı"}));
    EXPECT_EQ(count("MASRAFH"), 0);
    delete giris.data();

    scope.user("99");
    open();
    goodLine();
    header("PKODU", "P8");
    EXPECT_EQ(save(), QStringList());
    EXPECT_EQ(rows("SELECT PKODU FROM MASRAFH"), QStringList{"P8"});
}

TEST_F(MasrafEntryTest, ATwoLineDocumentWritesTwoRowsUnderOneReference)
{
    open();
    header("ACIKLAMA", "İzmir fuarı");
    goodLine(120);
    // The first line has to be posted before the next is appended; goodLine then fills the new
    // one.
    giris->masrafh.Post();
    giris->masrafh.Append();
    goodLine(80);
    cell("ODEMESEKLI", "Banka");
    // An instalment count of 0 is stored as 1, as the second row below shows.
    cell("TAKSIT", 0);
    EXPECT_EQ(save(), QStringList());
    const QStringList stored =
        rows("SELECT PKODU, FTARIH, ACIKLAMA, MASONAYKOD, TUTAR, TUTARTL, ODEMESEKLI, TAKSIT, RECINSUSER FROM MASRAFH "
             "ORDER BY REFNO");
    ASSERT_EQ(stored.size(), 2);
    // The two ends of the row are compared separately, which leaves out the document date between
    // them and how it is written as text.
    EXPECT_TRUE(stored[0].startsWith("P99|")) << stored[0].toStdString();
    EXPECT_TRUE(stored[0].endsWith("|İzmir fuarı|Yeni Kayıt|120|120|Nakit|1|99")) << stored[0].toStdString();
    EXPECT_TRUE(stored[1].endsWith("|İzmir fuarı|Yeni Kayıt|80|80|Banka|1|99")) << stored[1].toStdString();
    // The two rows share one TAKIPREFNO, which holds the document together, while each has its own
    // REFNO.
    EXPECT_EQ(value("SELECT COUNT(DISTINCT TAKIPREFNO) FROM MASRAFH").toInt(), 1);
    EXPECT_TRUE(value("SELECT MIN(TAKIPREFNO) FROM MASRAFH").toString().startsWith("MASRAFH_"));
    EXPECT_EQ(value("SELECT COUNT(DISTINCT REFNO) FROM MASRAFH").toInt(), 2);
    // One copy for each inserted line, not one for the document.
    EXPECT_EQ(rows("SELECT LOGTIP FROM MASRAFH_LOG ORDER BY LOGREFNO"), (QStringList{"I", "I"}));
    EXPECT_EQ(value("SELECT COUNT(*) FROM MASRAFH WHERE RECINSTAR IS NULL").toInt(), 0);
}

// The same two lines typed into the grid with the keys: the first into the line the new
// document starts with, the second after Insert.
TEST_F(MasrafEntryTest, TwoLinesTypedIntoTheGridWithTheKeysAreSaved)
{
    open();
    giris->resize(1000, 600);
    giris->show();
    header("ACIKLAMA", "İzmir fuarı");
    DataGrid& g = *giris->cxGrid1;
    ASSERT_TRUE(vx::testing::typeLine(g, {{"MASKOD", "YAKIT"}, {"TUTAR", "120"}, {"ACIKLAMA2", "Benzin"}}));
    ASSERT_TRUE(vx::testing::typeLine(g, {{"MASKOD", "YAKIT"}, {"TUTAR", "80"}, {"ACIKLAMA2", "Otopark"}}));
    EXPECT_EQ(g.model()->rowCount(), 2);
    EXPECT_EQ(save(), QStringList());
    // The header's ACIKLAMA is repeated in both rows, and the payment kind comes from the default,
    // as it was not typed.
    EXPECT_EQ(rows("SELECT MASKOD, TUTAR, TUTARTL, ACIKLAMA2, ODEMESEKLI, ACIKLAMA FROM MASRAFH ORDER BY REFNO"),
              (QStringList{"YAKIT|120|120|Benzin|Nakit|İzmir fuarı", "YAKIT|80|80|Otopark|Nakit|İzmir fuarı"}));
    EXPECT_EQ(value("SELECT COUNT(DISTINCT TAKIPREFNO) FROM MASRAFH").toInt(), 1);
}

class MasrafTekTest : public vx::testing::MasrafTest {
protected:
    ~MasrafTekTest() override { delete tek.data(); }
    QPointer<TfMasrafGirisTek> tek;
};

TEST_F(MasrafTekTest, TheSingleLineFormRefusesABankPaymentAndStampsTheChange)
{
    const double refno = line("P99", "Yeni Kayıt", 40, "Banka");
    // The form is opened on one stored line, chosen by the condition text passed in.
    tek = MasrafGirisTekAc(QStringLiteral("REFNO=%1").arg(refno), nullptr);
    ASSERT_TRUE(tek);
    ASSERT_EQ(tek->dSet.FieldByName("REFNO").asFloat(), refno);
    tek->btnedit->click();
    tek->dSet.FieldByName("TUTAR").setValue(45);
    dialogs.clear();
    tek->btnpost->click();
    // This form refuses "Banka", although the entry form stores a line with it. The stored amount
    // stays 40.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Ödeme şekli giriniz", "Kayıt işlemi tamamlanamadı"}));
    EXPECT_EQ(value("SELECT TUTAR FROM MASRAFH").toDouble(), 40);

    // The refused edit is still open and keeps the 45, so changing only the payment kind is enough
    // for the next save.
    tek->dSet.FieldByName("ODEMESEKLI").setValue("Nakit");
    dialogs.clear();
    tek->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(rows("SELECT TUTAR, TUTARTL, ODEMESEKLI, RECUPDUSER FROM MASRAFH"), QStringList{"45|45|Nakit|99"});
    // The copy holds the values from before the change: 40, not 45.
    EXPECT_EQ(rows("SELECT LOGTIP, TUTAR FROM MASRAFH_LOG"), QStringList{"U|40"});
    EXPECT_TRUE(tek->btnyeni->isHidden());
    // Its list shows the delivered layout's captions, not field names.
    for (const auto& [field, caption] : {std::pair{"MASONAYKOD", "Onay Durumu"}, std::pair{"TUTARTL", "Tutar TL"},
                                         std::pair{"HTARIH", "Masraf Tarihi"}})
        EXPECT_EQ(tek->DBGrid1->model()->headerData(tek->DBGrid1->columnOf(field), Qt::Horizontal).toString(),
                  QString::fromUtf8(caption))
            << field;
}

TEST_F(MasrafTekTest, ALineThatLeftNewCannotBeChangedAnyMore)
{
    const double refno = line("P99", "Yeni Kayıt", 40);
    tek = MasrafGirisTekAc(QStringLiteral("REFNO=%1").arg(refno), nullptr);
    tek->btnedit->click();
    tek->dSet.FieldByName("TUTAR").setValue(45);
    // Changes the state in the database after the edit has begun, so the form still holds "Yeni
    // Kayıt". The save has to look at the stored state, or the 45 would go into a line already
    // waiting for approval.
    db().exec("UPDATE MASRAFH SET MASONAYKOD='Onay Bekliyor'");
    dialogs.clear();
    tek->btnpost->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Masraf yeni kayıt konumunda değil", "Kayıt işlemi tamamlanamadı"}));
    EXPECT_EQ(value("SELECT TUTAR FROM MASRAFH").toDouble(), 40);
}

class MasrafAvansTest : public vx::testing::MasrafTest {
protected:
    ~MasrafAvansTest() override { delete avans.data(); }
    QPointer<TfMasrafAvans> avans;
};

TEST_F(MasrafAvansTest, AnAdvanceIsGivenWithItsDefaultsCheckedAndCopied)
{
    avans = MasrafAvansAc(true, false, QString(), nullptr, QStringLiteral("1"));
    DataSet& d = avans->dSet;
    EXPECT_EQ(d.FieldByName("FISTURU").asString(), "Verilen Avans");
    EXPECT_EQ(d.FieldByName("DOVKOD").asString(), "TL");
    EXPECT_EQ(d.FieldByName("TARIH").asDateTime(), day(2024, 3, 5));
    // The advance has its number as soon as the form opens, before anything is saved.
    const double refno = d.FieldByName("REFNO").asFloat();
    EXPECT_GT(refno, 0);
    d.FieldByName("PKODU").setValue("P7");
    d.FieldByName("TUTAR").setValue(0.5);
    dialogs.clear();
    avans->btnpost->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Tutar giriniz", "Kayıt işlemi tamamlanamadı"}));
    // With the amount put right the currency is the next thing to fail, so the amount is checked
    // first.
    d.FieldByName("TUTAR").setValue(750);
    d.FieldByName("DOVKOD").setValue("XX");
    dialogs.clear();
    avans->btnpost->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Döviz kodu giriniz", "Kayıt işlemi tamamlanamadı"}));
    EXPECT_EQ(count("MASRAFAVANS"), 0);
    d.FieldByName("DOVKOD").setValue("TL");
    // The amount is entered again once the currency is back to TL; the stored row must carry 750
    // in both amounts.
    d.FieldByName("TUTAR").setValue(750);
    dialogs.clear();
    avans->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(rows("SELECT PKODU, FISTURU, TUTAR, TUTARTL, RECINSUSER FROM MASRAFAVANS"),
              QStringList{"P7|Verilen Avans|750|750|99"});
    EXPECT_EQ(rows("SELECT LOGTIP FROM MASRAFAVANS_LOG"), QStringList{"I"});
}

// --- the board's workflow ---------------------------------------------------------------

class MasrafBoardTest : public vx::testing::MasrafTest {
protected:
    ~MasrafBoardTest() override { delete board.data(); }
    TfMasrafYonetim* open()
    {
        // Null when the user has no person assigned, so tests that need the board assert the
        // result.
        board = MasrafYonetimAc();
        return board;
    }
    QPointer<TfMasrafYonetim> board;
};

TEST_F(MasrafBoardTest, TheTransitionTableSaysWhoMovesALineWhere)
{
    using namespace masrafdurum;
    struct Case {
        MasrafAdim adim;
        QString from;
        bool onayci;
        bool posted;
        QString to;
        QString message;
    };
    // These texts have a comma after "Masraf"; the refusal to edit a line uses a similar text
    // without one.
    const QString notPending = "Masraf, onay bekliyor konumunda değil", notNew = "Masraf, yeni kayıt konumunda değil",
                  none = "İşlem yapılmadı";
    // A request moves a new line to pending, for approvers and others alike. Only an approver
    // decides, and only on a pending line. Taking back goes one step: pending returns to new even
    // for a non-approver, while approved or rejected returns to pending for an approver only. A
    // posted line does not move at all, whatever its state. An empty target goes together with a
    // message and means that the step is refused.
    const Case cases[] = {
        {MasrafAdim::Talep, YeniKayit, false, false, OnayBekliyor, {}},
        {MasrafAdim::Talep, OnayBekliyor, true, false, {}, notNew},
        {MasrafAdim::Onay, OnayBekliyor, true, false, Onaylandi, {}},
        {MasrafAdim::Red, OnayBekliyor, true, false, Onaylanmadi, {}},
        {MasrafAdim::Onay, YeniKayit, true, false, {}, notPending},
        {MasrafAdim::Red, Onaylandi, true, false, {}, notPending},
        {MasrafAdim::Onay, OnayBekliyor, false, false, {}, none},
        {MasrafAdim::GeriAl, OnayBekliyor, false, false, YeniKayit, {}},
        {MasrafAdim::GeriAl, Onaylandi, true, false, OnayBekliyor, {}},
        {MasrafAdim::GeriAl, Onaylanmadi, true, false, OnayBekliyor, {}},
        {MasrafAdim::GeriAl, Onaylandi, false, false, {}, none},
        {MasrafAdim::GeriAl, YeniKayit, true, false, {}, none},
        {MasrafAdim::GeriAl, Onaylandi, true, true, {}, none},
        {MasrafAdim::Talep, YeniKayit, true, true, {}, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.from + " " + QString::number(int(c.adim)) + (c.onayci ? " approver" : "")).toStdString());
        // Each case is checked twice: first the rule alone, then the routine that applies it to a
        // stored line.
        const MasrafGecis g = masrafGecisi(c.adim, c.from, c.onayci, c.posted);
        EXPECT_EQ(g.yeniDurum, c.to);
        EXPECT_EQ(g.mesaj, c.message);

        const double refno = line("P7", c.from, 10);
        // A KKM row pointing at the line through MSREFNO is what makes it count as posted.
        if (c.posted) insert("KKM", {{"REFNO", refno}, {"MSREFNO", refno}});
        dialogs.clear();
        EXPECT_EQ(MasrafOnay_Update(db(), refno, c.adim, c.onayci), c.message.isEmpty());
        // A refused step leaves the stored state as it was.
        EXPECT_EQ(state(refno), c.message.isEmpty() ? c.to : c.from);
        EXPECT_EQ(dialogs.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        if (c.message.isEmpty()) {
            // A step that succeeds also stamps the user who made it.
            EXPECT_EQ(value("SELECT RECUPDUSER FROM MASRAFH WHERE REFNO=:R", {{"R", refno}}).toString(), "99");
        }
    }
}

TEST_F(MasrafBoardTest, AUserWithoutAPersonnelCardGetsNoBoard)
{
    scope.user("5");
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList{"Personel kartına kullanıcı kodu giriniz"});
}

TEST_F(MasrafBoardTest, ANonApproverSeesAndSumsOnlyHisOwnLines)
{
    line("P7", "Yeni Kayıt", 100);
    line("P7", "Onaylandı", 40);
    // Another person's line and advance. Their large amounts would show in the sums below if the
    // totals were not limited to the user as the list is.
    line("P8", "Onaylandı", 999);
    advance("P7", "Verilen Avans", 300);
    advance("P8", "Verilen Avans", 5000);
    scope.user("7");
    ASSERT_TRUE(open());
    EXPECT_EQ(board->q()->RecordCount(), 2);
    EXPECT_EQ(board->lblTum->text(), "2");
    // 100 + 40 entered gives 140. Only the approved 40 counts against the advance, so 300 - 40 =
    // 260 stays open.
    EXPECT_EQ(board->lblGirilen->text(), "140");
    EXPECT_EQ(board->lblOnayli->text(), "40");
    EXPECT_EQ(board->lblAvans->text(), "300");
    EXPECT_EQ(board->lblAcik->text(), "260");
    EXPECT_TRUE(board->btnOnay->isHidden());
    EXPECT_TRUE(board->btnRed->isHidden());
    EXPECT_TRUE(board->edtPersKodu->isHidden());
    // Requesting approval stays available to a non-approver; approving, rejecting and choosing a
    // person do not.
    EXPECT_FALSE(board->btnTalep->isHidden());
    // The person box of an approver is no way round the rule.
    board->edtPersKodu->setText("P8");
    board->SorguAc(QString());
    EXPECT_EQ(board->q()->RecordCount(), 2);

    delete board.data();
    scope.user("99");
    ASSERT_TRUE(open());
    // An approver sees the lines of both persons, and the person box narrows them to one, sums
    // included.
    EXPECT_EQ(board->q()->RecordCount(), 3);
    board->edtPersKodu->setText("P8");
    board->btnPersGoster->click();
    EXPECT_EQ(board->q()->RecordCount(), 1);
    EXPECT_EQ(board->lblGirilen->text(), "999");
}

TEST_F(MasrafBoardTest, TheTotalsPanelNetsTheAdvancesAgainstTheApprovedExpenses)
{
    advance("P99", "Verilen Avans", 1000);
    advance("P99", "İade Avans", 200);
    line("P99", "Onaylandı", 500);
    line("P99", "Onay Bekliyor", 70.4);
    line("P99", "Onaylanmadı", 30);
    line("P99", "Yeni Kayıt", 12000);
    ASSERT_TRUE(open());
    // Returned advances are taken off the given ones: 1000 - 200 = 800, and the approved 500
    // leaves 300 open. The entered total counts all four states: 500 + 70.4 + 30 + 12000 =
    // 12600.4, shown without decimals and with a dot for thousands.
    EXPECT_EQ(board->lblAvans->text(), "800");
    EXPECT_EQ(board->lblAvansDetay->text(), "(1.000-200)");
    EXPECT_EQ(board->lblOnayli->text(), "500");
    EXPECT_EQ(board->lblAcik->text(), "300");
    EXPECT_EQ(board->lblGirilen->text(), "12.600");
    for (QLabel* l : {board->lblYeni, board->lblBekleyen, board->lblOnaylanan, board->lblReddedilen})
        EXPECT_EQ(l->text(), "1");
    EXPECT_EQ(board->lblTum->text(), "4");
    // Limits the list to the pending line, which also makes it the current line for the approval
    // that follows.
    board->btnBekleyenGoster->click();
    ASSERT_EQ(board->q()->RecordCount(), 1);
    EXPECT_EQ(board->q()->FieldByName("MASONAYKOD").asString(), "Onay Bekliyor");
    // A step shows every line again.
    board->MasrafOnay1->trigger();
    EXPECT_EQ(board->q()->RecordCount(), 4);
    // The pending 70.4 is now approved as well: 570.4, shown as 570.
    EXPECT_EQ(board->lblOnayli->text(), "570");

    db().exec("DELETE FROM MASRAFAVANS WHERE FISTURU='İade Avans'");
    board->SorguAc(QString());
    // With no returned advance there is nothing to break down, so the detail stays blank.
    EXPECT_EQ(board->lblAvansDetay->text(), "");
    EXPECT_EQ(board->lblAvans->text(), "1.000");
}

TEST_F(MasrafBoardTest, TheListCarriesNamesAndPostingLinks)
{
    const double cash = line("P7", "Onaylandı", 10);
    const double card = line("P7", "Onaylandı", 10, "Kredi Kartı", 1, day(2024, 4, 1));
    // The three rows below stand for postings: the cash line has a KASAH row, and the card line a
    // KKM and a BANKAH row.
    insert("KASAH", {{"KREFNO", 1}, {"MSREFNO", cash}});
    insert("KKM", {{"REFNO", 1}, {"MSREFNO", card}});
    insert("BANKAH", {{"BREFNO", 1}, {"MSREFNO", card}});
    ASSERT_TRUE(open());
    QueryDataSet& q = *board->q();
    ASSERT_EQ(q.RecordCount(), 2);
    q.First();
    // The card line was stored second but comes first in the list.
    EXPECT_EQ(q.FieldByName("REFNO").asFloat(), card);
    EXPECT_EQ(q.FieldByName("XADSOYAD").asString(), "Ayşe Işık");
    // Each kind of posting has its own column holding the line's number, and the column is null
    // where no such row exists. The cash line therefore fills XMSREFNO and the card line the other
    // two.
    EXPECT_EQ(q.FieldByName("XKMSREFNO").asFloat(), card);
    EXPECT_EQ(q.FieldByName("XbMSREFNO").asFloat(), card);
    EXPECT_TRUE(q.FieldByName("XMSREFNO").isNull());
    q.Next();
    EXPECT_EQ(q.FieldByName("XMSREFNO").asFloat(), cash);
    EXPECT_TRUE(q.FieldByName("XKMSREFNO").isNull());
    // The state column shows each state's picture before its text.
    const int durum = board->cxGrid1->columnOf("MASONAYKOD");
    ASSERT_GE(durum, 0);
    EXPECT_TRUE(board->cxGrid1->columnImageWithText(durum));
    // A set keeps equal keys once, so a size of 4 means that no two states share a pixmap.
    QSet<qint64> pictures;
    for (const char* state : {"Yeni Kayıt", "Onay Bekliyor", "Onaylandı", "Onaylanmadı"}) {
        const QPixmap px = board->cxGrid1->columnImage(durum, QString::fromUtf8(state));
        EXPECT_FALSE(px.isNull()) << state;
        pictures << px.cacheKey();
    }
    EXPECT_EQ(pictures.size(), 4);
}

TEST_F(MasrafBoardTest, OnlyANewLineOpensForEditing)
{
    line("P99", "Onay Bekliyor", 10);
    ASSERT_TRUE(open());
    dialogs.clear();
    // Called directly in place of a mouse double click. The only line is pending, so a message is
    // shown where a new line would open for editing.
    board->cxGrid1DblClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Masraf yeni kayıt konumunda değil"});
}

// --- postings -------------------------------------------------------------------------

TEST_F(MasrafBoardTest, ACashExpenseIsPostedOnceAndIsThenFixed)
{
    // Only this line fits a cash posting: the next one is not approved yet and the third is paid
    // by card.
    const double ok = line("P99", "Onaylandı", 250);
    line("P99", "Onay Bekliyor", 30);
    line("P99", "Onaylandı", 60, "Kredi Kartı", 1, day(2024, 4, 1));
    ASSERT_TRUE(open());
    dialogs.answer(mrYes);
    // Posting asks twice, first for confirmation and then for the cash box, so both answers are
    // lined up here.
    dialogs.answerInput("K1");
    dialogs.clear();
    board->btnKasa->click();
    EXPECT_EQ(dialogs.texts().last(), "1 adet kasa kaydı yapılmıştır");
    // The row carries the line's REFNO in MSREFNO, which is how a later run finds the line already
    // posted.
    EXPECT_EQ(rows("SELECT KASAKOD, KA, MSREFNO, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, ISLEMTUR, MASKOD, CACIKLAMA FROM KASAH"),
              QStringList{QStringLiteral("K1|K|%1|B|250|250|TL|N|02|YAKIT|Fuar Satır %1").arg(ok)});
    EXPECT_EQ(value("SELECT HTARIH FROM KASAH").toDateTime(), day(2024, 3, 5));

    dialogs.answer(mrYes);
    dialogs.answerInput("K1");
    dialogs.clear();
    board->btnKasa->click();
    // The count reports the rows written in this run, so a second run over the same line says 0
    // and adds nothing.
    EXPECT_EQ(dialogs.texts().last(), "0 adet kasa kaydı yapılmıştır");
    EXPECT_EQ(count("KASAH"), 1);
    // Even straight to the routine: the line is held and found posted.
    EXPECT_EQ(masrafKasaSatiri(ok, "K1"), 0);
    EXPECT_EQ(count("KASAH"), 1);

    // The action works on the board's current line, so the posted one is selected first. Even an
    // approver cannot take it back now.
    ASSERT_TRUE(board->q()->Locate("REFNO", ok));
    dialogs.clear();
    board->IslemiGeriAl1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"İşlem yapılmadı"});
    EXPECT_EQ(state(ok), "Onaylandı");
}

TEST_F(MasrafBoardTest, NoCashBoxChosenPostsNothing)
{
    line("P99", "Onaylandı", 250);
    ASSERT_TRUE(open());
    dialogs.answer(mrYes);
    // The question is answered with yes and the cash box is then not chosen, so the run stops at
    // its second step.
    dialogs.cancelInput();
    dialogs.clear();
    board->btnKasa->click();
    EXPECT_EQ(dialogs.texts().last(), "İşlem iptal edildi");
    EXPECT_EQ(count("KASAH"), 0);
}

TEST_F(MasrafBoardTest, ACardExpenseBecomesASlipWithItsInstalmentsAndMirroredRows)
{
    // The three due dates start at the end of January 2023, a year without 29 February. The second
    // line has an instalment count of 0, which must still produce one instalment.
    const double refno = line("P99", "Onaylandı", 100, "Kredi Kartı", 3, day(2023, 1, 31));
    const double one = line("P99", "Onaylandı", 55.55, "Kredi Kartı", 0, day(2024, 4, 10));
    ASSERT_TRUE(open());
    dialogs.answer(mrYes);
    dialogs.clear();
    board->btnKK->click();
    EXPECT_EQ(dialogs.texts().last(), "2 adet slip kaydı yapılmıştır");
    // The slip has its own number, found through the expense it was made from; the instalments and
    // mirrored rows are then looked up by the slip's number.
    const double slip = value("SELECT REFNO FROM KKM WHERE MSREFNO=:R", {{"R", refno}}).toDouble();
    EXPECT_EQ(rows("SELECT KODU, BKODU, ISLEMTUR, TUTAR, TUTARTL, DOVKOD, ACIKLAMA, MASKOD FROM KKM WHERE REFNO=:S",
                   {{"S", slip}}),
              QStringList{QStringLiteral("C1|KK|43|100|100|TL|KK Alış Satır %1|YAKIT").arg(refno)});
    EXPECT_EQ(value("SELECT TARIH FROM KKM WHERE REFNO=:S", {{"S", slip}}).toDateTime(), day(2024, 3, 5));
    Query k(db(), "SELECT VTARIH, TUTAR, TUTARTL FROM KKH WHERE REFNOM=:S ORDER BY VTARIH");
    k.bind("S", slip);
    k.exec();
    QList<QDate> dues;
    QList<double> amounts;
    double sum = 0;
    while (k.next()) {
        dues << k.value(0).toDateTime().date();
        amounts << k.value(1).toDouble();
        sum += k.value(2).toDouble();
    }
    // The dates keep to the end of the month: 28 February does not pull March back from the 31st.
    // 100 / 3 gives 33.33 twice, and the last instalment takes 33.34 so that the sum stays 100.
    EXPECT_EQ(dues, (QList<QDate>{QDate(2023, 1, 31), QDate(2023, 2, 28), QDate(2023, 3, 31)}));
    EXPECT_EQ(amounts, (QList<double>{33.33, 33.33, 33.34}));
    EXPECT_NEAR(sum, 100, 1e-9);
    EXPECT_EQ(rows("SELECT KODU, BA, TUTAR, ICINSI, KA, CACIKLAMA, MASKOD FROM CARIHAR WHERE KREFNO=:S", {{"S", slip}}),
              QStringList{QStringLiteral("C1|B|100|K|K|(KK.Slip) Satır %1|YAKIT").arg(refno)});
    // The account row falls due with the first instalment, while the slip itself is dated 5 March
    // 2024.
    EXPECT_EQ(value("SELECT CVADE FROM CARIHAR WHERE KREFNO=:S", {{"S", slip}}).toDateTime(), day(2023, 1, 31));
    EXPECT_EQ(rows("SELECT BKODU, HESTUR, TUTAR, ISLEMTUR, KA, BA, ACIKLAMA FROM BANKAH WHERE KKREFNO=:S", {{"S", slip}}),
              QStringList{"KK|AKRK|100|43|K|A|KK Alış C1 Fuar"});
    const double slip2 = value("SELECT REFNO FROM KKM WHERE MSREFNO=:R", {{"R", one}}).toDouble();
    // The count of 0 gives a single instalment for the whole amount.
    EXPECT_EQ(rows("SELECT TUTAR FROM KKH WHERE REFNOM=:S", {{"S", slip2}}), QStringList{"55.55"});

    dialogs.answer(mrYes);
    dialogs.clear();
    board->btnKK->click();
    // Both lines now have a slip, so a second run finds none left to post.
    EXPECT_EQ(dialogs.texts().last(), "0 adet slip kaydı yapılmıştır");
    EXPECT_EQ(count("KKM"), 2);
}

TEST_F(MasrafBoardTest, AFailedSlipLeavesTheOtherLinesPosted)
{
    const double first = line("P99", "Onaylandı", 100, "Kredi Kartı", 2, day(2024, 4, 1));
    const double broken = line("P99", "Onaylandı", 77, "Kredi Kartı", 2, day(2024, 4, 1));
    // An account row that the broken line's own would duplicate under a unique index.
    db().exec("CREATE UNIQUE INDEX UQ_TEST_CARIHAR ON CARIHAR (KODU, TUTAR)");
    // The index allows one row for each account and amount. This row takes C1 with 77, so the
    // account row of the second line fails while that of the first, C1 with 100, goes through.
    insert("CARIHAR", {{"CREFNO", 900}, {"KODU", "C1"}, {"TUTAR", 77}});
    ASSERT_TRUE(open());
    dialogs.answer(mrYes);
    dialogs.clear();
    board->btnKK->click();
    // The failure is reported in between and the run goes on to its closing count, which includes
    // only the slip that was completed.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Onaylanmış ve kredi kartına işlenmemiş kayıtlar işlenir. Devam ?",
                                           "Hata oluştu", "1 adet slip kaydı yapılmıştır"}));
    EXPECT_EQ(rows("SELECT MSREFNO FROM KKM"), QStringList{QString::number(first)});
    // Two instalments and one bank row are those of the first line. The failed line leaves no part
    // of its slip behind, although it broke down on just one of the rows that belong to it.
    EXPECT_EQ(value("SELECT COUNT(*) FROM KKH").toInt(), 2);
    EXPECT_EQ(value("SELECT COUNT(*) FROM BANKAH").toInt(), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM KKM WHERE MSREFNO=:R", {{"R", broken}}).toInt(), 0);
}

TEST_F(MasrafBoardTest, TwoUsersPostingOneCardExpenseAtOnceMakeOneSlip)
{
    const double refno = line("P99", "Onaylandı", 90, "Kredi Kartı", 3, day(2024, 4, 1));
    constexpr int kUsers = 2;
    // Each thread writes only its own element of the two arrays, so they need no lock.
    double slips[kUsers] = {};
    std::string errors[kUsers];
    std::latch ready(kUsers);
    std::vector<std::thread> threads;
    // The index is captured by value, because the loop variable changes while the threads are
    // running.
    for (int s = 0; s < kUsers; ++s)
        threads.emplace_back([&, s] {
            // An exception that left a thread's function would end the whole program, so its text
            // is kept and checked after the join.
            try {
                auto conn = firm.connect();
                // Both connections are made before either thread goes on, which brings the two
                // postings as close together as possible.
                ready.arrive_and_wait();
                slips[s] = masrafKKSatiri(*conn, refno);
            } catch (const std::exception& e) {
                errors[s] = e.what();
            }
        });
    // The results may be read only after both threads have ended.
    for (auto& t : threads) t.join();
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    // Exactly one call returns a slip number; the other finds the line posted and returns nothing
    // above 0, without an error. The counts below confirm a single slip with its three instalments
    // and one row in each mirrored table.
    EXPECT_EQ(int(slips[0] > 0) + int(slips[1] > 0), 1);
    EXPECT_EQ(count("KKM"), 1);
    EXPECT_EQ(count("KKH"), 3);
    EXPECT_EQ(count("CARIHAR"), 1);
    EXPECT_EQ(count("BANKAH"), 1);
}

} // namespace
