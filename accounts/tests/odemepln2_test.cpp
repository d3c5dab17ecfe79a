// Payment plans: the generator, the save and delete rules, through the form's handlers.
#include "accounts/odemepln2.h"
#include "accounts/registerforms.h"

#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "testing/formcleanup.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/unboundedits.h"
#include "testing/linekeys.h"

#include <QApplication>
#include <QPointer>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

// Drives the payment plan form through its own buttons and datasets, over a scratch database with
// a few currencies, one account and one payment term. Most tests open a plan for invoice 55, run
// the generator dialog to fill the instalment lines, save, and then compare the stored rows and
// the messages shown. The scripted dialogs object is shared by these steps, so a dialog's handler
// or answer has to be set before the click that opens it. One test calls the generator's functions
// directly, without a form.
class PaymentPlanTest : public vx::testing::BusinessTest {
protected:
    // The period set here is the year 2024, so a plan dated 31 December 2023 falls outside it. The
    // two amount decimals decide how instalments are rounded, and TL is the currency a new plan
    // and its lines receive.
    PaymentPlanTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "OKOD", "KART", "DOVIZ", "ODEMEPLNM",
                        "ODEMEPLNH", "ODEMESEKLI", "STKFIS"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ = '0066'");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_ODEMEPLNM', 'L_ODEMEPLNH')");
        scope.user("99").period(QDate(2024, 1, 1), QDate(2024, 12, 31));
        session().DovizKodlari[0] = QStringLiteral("TL");
        session().TutarOndalik = 2;
        registerAccountsForms();
        // The currency fields refuse a code that has no row in DOVIZ, so TL and USD must exist
        // before a test sets them.
        for (const char* c : {"TL", "USD"}) insert("DOVIZ", {{"DOVKOD", c}, {"DOVADI", c}});
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Anadolu"}});
        // Term 3AY stands for 3 instalments 30 days apart, the numbers the generator offers once a
        // plan carries this term.
        insert("ODEMESEKLI", {{"ODEMESEKLI", "3AY"}, {"TAKSIT", 3}, {"VADEARALIK", 30}});
    }
    // Runs before the base fixture's destructor, so the forms are gone while what the base set up
    // is still there.
    ~PaymentPlanTest() override
    {
        vx::testing::deleteWindows<Tfodemepln2>();
    }
    // The generator run with its defaults, or with the count and interval given.
    void generate(Tfodemepln2& f, int taksit = -1, double odenen = -1)
    {
        dialogs.onModal("Tfodemeplncrt", [=] {
            if (taksit >= 0) fodemeplncrt->aCalcEdit3->setValue(taksit);
            if (odenen >= 0) fodemeplncrt->aCalcEdit2->setValue(odenen);
            fodemeplncrt->btnTamamClick();
            return fodemeplncrt->result();
        });
        f.OdemePlaniOlustur1Click();
    }
    // A new plan of invoice 55 for 1000 TL dated 1 March 2024.
    Tfodemepln2* newPlan(double tutar = 1000)
    {
        Tfodemepln2* f = odemepln2Ac(true, false, QString(), "FATNO", 55, tutar, "C1", "Alış", "F-55", day(2024, 3, 1));
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(f);
        return f;
    }
    // Clears the recorded messages first, so that what a test reads afterwards comes from this
    // save alone and value(0) is its first message.
    void save(Tfodemepln2& f)
    {
        dialogs.clear();
        f.btnpost->click();
    }
    // One text per instalment, its columns joined with a bar in the order selected. Tests compare
    // the start and the end of these texts, so changing the column list or the ordering changes
    // what they must expect.
    QStringList lines(double plan)
    {
        return rows("SELECT ODMREFNO, VADE, TUTAR, DOVKOD, OTURU, KAPALI, FISTURU FROM ODEMEPLNH WHERE ODMFISNO=:P "
                    "ORDER BY ODMREFNO",
                    {{"P", plan}});
    }
};

} // namespace

TEST_F(PaymentPlanTest, TheGeneratorChecksInOrderAndRoundsOntoTheLastInstalment)
{
    const QDate ilk(2024, 4, 1);
    // The cases show the order of the checks: total, paid amount, count, interval, first due date.
    // The second input breaks all of these and still reports only the total; each later rule is
    // reached by inputs that pass the ones before it. The limits are tried as well: a total of 0.5
    // is refused and 1 accepted, a count of 100 is refused while 99 moves on to the interval.
    const struct {
        PlanGeneratorInput in;
        const char* message;
    } cases[] = {
        {{0.5, 0, 3, 30, ilk, ilk}, "Toplam tutar girilmemiş"},
        {{0, -1, 0, 0, QDate(), QDate()}, "Toplam tutar girilmemiş"},
        {{100, -1, 0, 0, QDate(), QDate()}, "Ödenen tutar 0(Sıfır)'dan küçük girilemez"},
        {{100, 0, 0, 0, QDate(), QDate()}, "Lütfen taksit sayısını 1 ile 99 arasında giriniz"},
        {{100, 0, 100, 30, ilk, ilk}, "Lütfen taksit sayısını 1 ile 99 arasında giriniz"},
        {{100, 0, 99, 0, QDate(), QDate()}, "Vade aralığı girilmemiş"},
        {{100, 0, 1, 30, QDate(), QDate()}, "İlk vade girilmemiş"},
        {{1, 0, 1, 1, ilk, QDate()}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(planGeneratorCheck(c.in), QString::fromUtf8(c.message));
    }

    // 1000 over 3 is 333.33 after rounding to two decimals. The last instalment takes what is
    // left, 1000 - 666.66 = 333.34, so the plan adds up exactly.
    const std::vector<PlanInstalment> p = planInstalments({1000, 0, 3, 30, ilk, QDate(2024, 3, 1)}, 2);
    ASSERT_EQ(p.size(), 3u);
    EXPECT_DOUBLE_EQ(p[0].tutar, 333.33);
    EXPECT_DOUBLE_EQ(p[1].tutar, 333.33);
    EXPECT_DOUBLE_EQ(p[2].tutar, 333.34);
    // The first instalment falls on the first due date itself and each next one an interval later,
    // so the third is 2 x 30 days after it.
    EXPECT_EQ(p[2].vade, ilk.addDays(60));
    EXPECT_EQ(p[1].tahsilat, QDate(2024, 3, 1));
    // More paid than the total: negative instalments, still adding up.
    const std::vector<PlanInstalment> n = planInstalments({100, 130, 4, 7, ilk, ilk}, 2);
    // The amount to spread is 100 - 130 = -30, and over four instalments that is -7.5 each.
    EXPECT_DOUBLE_EQ(n[0].tutar, -7.5);
    EXPECT_DOUBLE_EQ(n[0].tutar + n[1].tutar + n[2].tutar + n[3].tutar, -30);

    EXPECT_EQ(planTermDefaults(db(), "3AY"), std::make_pair(3, 30));
    // An unknown term gives a count of 0, which the generator's check refuses, but still an
    // interval of 30.
    EXPECT_EQ(planTermDefaults(db(), "YOK"), std::make_pair(0, 30));
}

TEST_F(PaymentPlanTest, ANewPlanTakesTheCallersDefaultsAndGeneratingTwiceAppends)
{
    Tfodemepln2* f = newPlan();
    DataSet& m = f->ODEMEPLNM;
    ASSERT_EQ(m.State(), DataSetState::Insert);
    EXPECT_EQ(m.FieldByName("FATNO").asFloat(), 55);
    EXPECT_EQ(m.FieldByName("KODU").asString(), "C1");
    EXPECT_EQ(m.FieldByName("FISTURU").asString(), "Alış");
    EXPECT_EQ(m.FieldByName("EVRAKNO").asString(), "F-55");
    EXPECT_EQ(m.FieldByName("DOVKOD").asString(), "TL");
    EXPECT_EQ(m.FieldByName("KAPALI").asString(), "H");
    EXPECT_EQ(m.FieldByName("TARIH").asDateTime(), day(2024, 3, 1));
    EXPECT_EQ(m.FieldByName("TUTAR").asFloat(), 1000);
    // The plan number is already assigned while the header is being inserted, so it can be kept
    // here to find the rows after the save.
    const double no = m.FieldByName("ODMFISNO").asFloat();
    EXPECT_GT(no, 0);

    // Without payment terms the count must be typed; the interval defaults to 30.
    generate(*f, 3);
    ASSERT_EQ(f->odemeplnh.RecordCount(), 3);
    // The term now supplies the count of 3, so the second run types only the paid amount: (1000 -
    // 400) / 3 = 200 per instalment. The first three lines stay, which makes six.
    m.FieldByName("ODEMESEKLI").setValue("3AY");
    generate(*f, -1, 400);
    ASSERT_EQ(f->odemeplnh.RecordCount(), 6);
    save(*f);
    ASSERT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    const QStringList l = lines(no);
    ASSERT_EQ(l.size(), 6);
    // Numbered in grid order; each carries the plan's kind, cash and unpaid by default.
    EXPECT_TRUE(l[0].startsWith("1|")) << l[0].toStdString();
    EXPECT_TRUE(l[0].endsWith("|333.33|TL|N|H|Alış")) << l[0].toStdString();
    EXPECT_TRUE(l[2].endsWith("|333.34|TL|N|H|Alış")) << l[2].toStdString();
    // The amount may come back as text with or without a decimal, so both spellings are accepted.
    EXPECT_TRUE(l[3].endsWith("|200|TL|N|H|Alış") || l[3].endsWith("|200.0|TL|N|H|Alış")) << l[3].toStdString();
    // 1000 from the first run and 600 from the second; the generator does not hold the lines to
    // the plan's total.
    EXPECT_NEAR(value("SELECT SUM(TUTAR) FROM ODEMEPLNH WHERE ODMFISNO=:P", {{"P", no}}).toDouble(), 1600, 1e-9);
    // The first due date defaults to one interval after the plan's date: 1 March plus 30 days is
    // 31 March, then 30 April, then 30 May. Both runs end on that last day, hence two rows.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ODEMEPLNH WHERE ODMFISNO=:P AND VADE=:V", {{"P", no}, {"V", day(2024, 5, 30)}}).toInt(), 2);
}

// Insert among instalments: the new row is typed from the grid's first column, wherever the
// cursor stood, with the instalment defaults.
TEST_F(PaymentPlanTest, InsertingAnInstalmentPutsTheCursorInTheFirstColumn)
{
    Tfodemepln2* f = newPlan();
    generate(*f, 3);
    ASSERT_EQ(f->odemeplnh.RecordCount(), 3);
    GridView* v = f->DBGrid2->view();
    ASSERT_GT(v->model()->columnCount(), 2);
    // Puts the cursor on the second row and third column, away from the first column, so that the
    // check after Insert shows a real move.
    v->selectionModel()->setCurrentIndex(v->model()->index(1, 2), QItemSelectionModel::ClearAndSelect);
    ASSERT_EQ(v->currentIndex().column(), 2);
    f->odemeplnh.Insert();
    ASSERT_EQ(f->odemeplnh.State(), DataSetState::Insert);
    EXPECT_EQ(v->currentIndex().column(), 0);
    EXPECT_EQ(f->odemeplnh.FieldByName("KAPALI").asString(), "H");
    EXPECT_EQ(f->odemeplnh.FieldByName("DOVKOD").asString(), "TL");
}

TEST_F(PaymentPlanTest, TheInvoiceThatHasAPlanOpensIt)
{
    // The stored plan differs from what newPlan asks for in date, kind and lines, so the checks
    // below can tell an opened plan from a new one.
    insert("ODEMEPLNM", {{"ODMFISNO", 9}, {"TARIH", day(2024, 2, 1)}, {"KODU", "C1"}, {"FATNO", 55}, {"DOVKOD", "TL"},
                         {"KAPALI", "H"}, {"FISTURU", "Satış"}});
    insert("ODEMEPLNH", {{"ODMREFNO", 90}, {"ODMFISNO", 9}, {"VADE", day(2024, 3, 1)}, {"TUTAR", 100}, {"DOVKOD", "TL"},
                         {"OTURU", "N"}, {"KAPALI", "H"}});
    // The same call that starts a new plan elsewhere now finds plan 9 through FATNO, leaves
    // new-record mode and filters the form on the invoice.
    Tfodemepln2* f = newPlan();
    EXPECT_FALSE(f->YeniKayitModu);
    EXPECT_EQ(f->SabitFiltre, "FATNO=55");
    EXPECT_NE(f->ODEMEPLNM.State(), DataSetState::Insert);
    EXPECT_EQ(f->ODEMEPLNM.FieldByName("ODMFISNO").asFloat(), 9);
    EXPECT_EQ(f->odemeplnh.RecordCount(), 1);
    // A link column that is none of the five opens a new plan and reads nothing.
    Tfodemepln2* g = odemepln2Ac(true, false, QString(), "FATNO=55 OR 1", 55, 0, "C1", "", "", day(2024, 3, 1));
    EXPECT_EQ(g->ODEMEPLNM.State(), DataSetState::Insert);
}

TEST_F(PaymentPlanTest, SaveChecksComeInOrderAndAFailedSaveKeepsTheStoredPlan)
{
    Tfodemepln2* f = newPlan();
    const double no = f->ODEMEPLNM.FieldByName("ODMFISNO").asFloat();
    // A header without a single instalment is refused before anything is stored.
    save(*f);
    EXPECT_EQ(dialogs.texts().value(0), "Hareket girilmemiş");
    generate(*f, 2);
    save(*f);
    ASSERT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    // Taken after the good save, as the picture of the table that every refused save below must
    // leave unchanged.
    const QStringList stored = lines(no);

    // Each case spoils one field of an otherwise valid line. An empty currency can be set on the
    // line and is stopped only by the save, while an unknown code is refused as soon as it is set.
    const struct {
        const char* field;
        QVariant value;
        const char* message;
    } cases[] = {
        {"TUTAR", 0.0, "Tutar girilmemiş"},
        {"DOVKOD", "", "Para cinsi girilmemiş"},
        {"VADE", QVariant(), "Vade tarihi girilmemiş"},
        {"OTURU", "X", "Ödeme şekli N(Nakit) / C(Çek) / S(Senet) / H(Havale) / B(Bartır) olmalı"},
        {"KAPALI", "X", "Ödendi/Ödenmedi, E(Evet) / H(Hayır) olmalı"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        f->btnedit->click();
        ASSERT_EQ(f->ODEMEPLNM.State(), DataSetState::Edit) << dialogs.texts().join(" | ").toStdString();
        DataSet& h = f->odemeplnh;
        // The second line is spoiled and not the first, so the check has to go past a valid line
        // to find it; after the refusal the grid stands on that line.
        h.setRecNo(2);
        h.Edit();
        h.FieldByName(QLatin1String(c.field)).setValue(c.value);
        h.Post();
        // The header is changed too, so that the query on ACIKLAMA below can show that a refused
        // instalment keeps the header from being stored as well.
        f->ODEMEPLNM.FieldByName("ACIKLAMA").setValue("değişti");
        save(*f);
        EXPECT_NE(f->lastSave(), RecordCycle::Result::Done);
        // The line's own message comes first, then the general one saying the master record was
        // not processed.
        EXPECT_EQ(dialogs.texts(), QStringList({QString::fromUtf8(c.message), "Master fiş kaydınız işlenemedi"}));
        EXPECT_EQ(f->odemeplnh.RecNo(), 2);
        EXPECT_EQ(lines(no), stored);
        EXPECT_TRUE(value("SELECT ACIKLAMA FROM ODEMEPLNM WHERE ODMFISNO=:P", {{"P", no}}).toString().isEmpty());
        // Cancel drops the spoiled values and brings back the two stored lines, which lets the
        // next round start from a valid plan.
        f->btncancel->click();
        EXPECT_EQ(f->odemeplnh.RecordCount(), 2);
    }

    // A plan date outside the open period.
    f->btnedit->click();
    f->ODEMEPLNM.FieldByName("TARIH").setValue(day(2023, 12, 31));
    save(*f);
    EXPECT_EQ(dialogs.texts().value(0), "Dönem dışı, işlem yapamazsınız");
    EXPECT_EQ(lines(no), stored);
    f->btncancel->click();
}

TEST_F(PaymentPlanTest, AClosedPlanPaysEveryInstalmentAndCannotBeDeleted)
{
    Tfodemepln2* f = newPlan(90);
    const double no = f->ODEMEPLNM.FieldByName("ODMFISNO").asFloat();
    generate(*f, 3);
    f->ODEMEPLNM.FieldByName("KAPALI").setValue("E");
    save(*f);
    ASSERT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    // The generator wrote these lines as unpaid; it is the save of a closed header that turns all
    // three to E.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ODEMEPLNH WHERE ODMFISNO=:P AND KAPALI='E'", {{"P", no}}).toInt(), 3);

    dialogs.clear();
    // The answer is queued in case the delete asks for confirmation. The refusal must hold even
    // with a yes waiting, and dropAnswers below removes it if it was not used, so that it cannot
    // answer a later question.
    dialogs.answer(mrYes);
    f->btniptal->click();
    EXPECT_TRUE(dialogs.texts().contains("Fiş kapalıdır")) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(count("ODEMEPLNM"), 1);
    EXPECT_EQ(count("ODEMEPLNH"), 3);
    EXPECT_EQ(count("LOGBILGI"), 0);
    dialogs.dropAnswers();

    // Reopened, it goes with its instalments and one audit row.
    dialogs.clear();
    f->btnedit->click();
    ASSERT_EQ(f->ODEMEPLNM.State(), DataSetState::Edit) << dialogs.texts().join(" | ").toStdString();
    // Setting the header back to H and saving lifts the refusal; the same delete click then
    // removes the header and its three lines.
    f->ODEMEPLNM.FieldByName("KAPALI").setValue("H");
    save(*f);
    ASSERT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    dialogs.clear();
    dialogs.answer(mrYes);
    f->btniptal->click();
    EXPECT_EQ(count("ODEMEPLNM"), 0) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(count("ODEMEPLNH"), 0);
    // Read by its bars, the row holds the table, the type D, the old key and an info text that
    // itself begins with a comma.
    EXPECT_EQ(rows("SELECT DOSYA, TIP, XWHERE, BILGI FROM LOGBILGI WHERE DOSYA='ODEMEPLNM'"),
              QStringList({QStringLiteral("ODEMEPLNM|D|OLDODMFISNO=%1|,Tarih: 01.03.2024").arg(no)}));
}

TEST_F(PaymentPlanTest, AnUnknownCurrencyIsRefusedOnTheHeaderAndTheInstalments)
{
    Tfodemepln2* f = newPlan();
    DataSet& m = f->ODEMEPLNM;
    dialogs.clear();
    dialogs.answer(mrNo);
    // The unknown code brings up the question whether to add it. Answering no ends the assignment
    // with SilentAbort, and the field keeps TL.
    EXPECT_THROW(m.FieldByName("DOVKOD").setValue("XYZ"), SilentAbort);
    EXPECT_EQ(m.FieldByName("DOVKOD").asString(), "TL");
    EXPECT_EQ(dialogs.texts(), QStringList{"XYZ\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    m.FieldByName("ODOVKOD").setValue("USD");
    EXPECT_EQ(m.FieldByName("ODOVKOD").asString(), "USD");

    generate(*f, 1);
    DataSet& h = f->odemeplnh;
    h.Edit();
    dialogs.answer(mrNo);
    EXPECT_THROW(h.FieldByName("DOVKOD").setValue("ABC"), SilentAbort);
    EXPECT_EQ(h.FieldByName("DOVKOD").asString(), "TL");
    h.FieldByName("DOVKOD").setValue("USD");
    h.Post();
    EXPECT_EQ(h.FieldByName("DOVKOD").asString(), "USD");
    // Zero pending answers shows that both refusals, on the header and on the line, really asked
    // their question.
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
}

namespace {

// Instalments typed into the plan's grid with the keys: the first one Insert starts, the
// second after Down on the last line; each takes the instalment defaults.
TEST_F(PaymentPlanTest, InstalmentsTypedIntoTheGridWithTheKeysAreSaved)
{
    Tfodemepln2* f = newPlan();
    f->resize(1000, 600);
    // The keys are sent to the grid's view, so the form is given a size and shown first, unlike in
    // the tests that only set field values.
    f->show();
    const double no = f->ODEMEPLNM.FieldByName("ODMFISNO").asFloat();
    DataGrid& g = *f->DBGrid2;
    ASSERT_TRUE(vx::testing::typeLine(g, {{"VADE", "01.04.2024"}, {"TUTAR", "600"}}));
    QTest::keyClick(g.view(), Qt::Key_Down);
    ASSERT_EQ(g.model()->rowCount(), 2) << "Down on the last line adds one";
    // The second line is filled cell by cell, since Down has already started it. Moving to a cell
    // and typing are checked apart, so a failure names the column.
    for (const auto& [alan, metin] : vx::testing::LineCells{{"VADE", "01.05.2024"}, {"TUTAR", "400"}}) {
        ASSERT_TRUE(vx::testing::tabToCell(g, alan)) << alan;
        ASSERT_TRUE(vx::testing::typeIntoCell(g, metin)) << alan;
    }
    save(*f);
    ASSERT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    const QStringList l = lines(no);
    ASSERT_EQ(l.size(), 2);
    EXPECT_TRUE(l[0].startsWith("1|2024-04-01")) << l[0].toStdString();
    EXPECT_TRUE(l[0].endsWith("|600|TL|N|H|Alış")) << l[0].toStdString();
    EXPECT_TRUE(l[1].startsWith("2|2024-05-01")) << l[1].toStdString();
    EXPECT_TRUE(l[1].endsWith("|400|TL|N|H|Alış")) << l[1].toStdString();
}

} // namespace

TEST_F(PaymentPlanTest, TheAccountsNameAndTheInvoicesDateStandBesideTheirCodesAndFollowThem)
{
    insert("KART", {{"KODU", "C2"}, {"FIRMA", "Ege"}});
    // The invoice's date of 20 February differs from the plan's 1 March, so the check can tell
    // which of the two is shown.
    insert("STKFIS", {{"FISNO", 55}, {"FISTURU", "Alış Faturası"}, {"TARIH", day(2024, 2, 20)}});
    Tfodemepln2* f = newPlan();
    DataSet& m = f->ODEMEPLNM;
    EXPECT_EQ(m.FieldByName("FIRMA").asString(), "Anadolu");
    EXPECT_TRUE(m.FieldByName("FIRMA").ReadOnly);
    EXPECT_EQ(m.FieldByName("XFATTAR").asDateTime().date(), QDate(2024, 2, 20));
    // A code typed: the name beside it follows; an invoice that is not there has no date.
    m.FieldByName("KODU").setValue("C2");
    EXPECT_EQ(m.FieldByName("FIRMA").asString(), "Ege");
    m.FieldByName("FATNO").setValue(56);
    EXPECT_TRUE(m.FieldByName("XFATTAR").asString().isEmpty());
    // This firm has no order table: the order's date stays empty and nothing fails.
    m.FieldByName("SIPNO").setValue(7);
    EXPECT_TRUE(m.FieldByName("XSIPTAR").asString().isEmpty());
}
