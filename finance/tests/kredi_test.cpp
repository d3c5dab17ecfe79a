/*
 * Checks loan repayment plans from the bare calculation up to the forms that show, store and track
 * them. The fixture stores the loan KR1, and example() repeats its values as a struct, so the
 * functions and the plan form can be held to the same figures. KrediHesap fills the form's dxTmp
 * rows and marks the plan as changed; clicking ToolButton2 writes them to KRH and updates the card
 * in KRM. Tests that look at KRH, the card's deletion or the tracking list therefore compute and
 * save a plan first.
 */
#include "finance/kredi.h"
#include "finance/kredi_odmpln.h"
#include "finance/kreditakibi.h"
#include "finance/tests/masraffixture.h"

#include "core/dataset/dbdataset.h"
#include "core/session.h"
#include "framework/datagrid.h"
#include "framework/unboundedits.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

class KrediTest : public vx::testing::MasrafTest {
protected:
    KrediTest()
    {
        // FAIZ is a percentage per instalment, while BSMV and KKDF are fractions of the interest:
        // 1 percent of 12000 is 120, on which they add 6 and 18.
        insert("KRM", {{"KREDIKODU", "KR1"}, {"KREDIADI", "İşletme kredisi"}, {"BKODU", "B1"}, {"KREDITUTARI", 12000},
                       {"VADEAY", 12}, {"FAIZ", 1}, {"BSMV", 0.05}, {"KKDF", 0.15}, {"DOVKOD", "TL"},
                       {"BASTAR", day(2024, 1, 31)}});
    }
    ~KrediTest() override { delete plan.data(); }
    // Only the latest form is remembered, so a test that opens a second one deletes the first
    // itself.
    TfKredi_OdmPln* open(const QString& kod = "KR1")
    {
        plan = Kredi_OdmPlnAc(kod);
        return plan;
    }
    static KrediBilgisi example()
    {
        // Filled by position: the count comes before the rate here, whereas Kredi_Hesapla takes
        // the rate first.
        return {12000, 12, 1, 0.05, 0.15, QDate(2024, 1, 31), "TL"};
    }
    QPointer<TfKredi_OdmPln> plan;
};

TEST_F(KrediTest, TheWorkedExampleGivesItsFirstRowsAndTotals)
{
    // The two taxes raise the rate from 1 to 1.2 percent, so the level payment is 12000 * 0.012 /
    // (1 - 1.012^-12) = 1079.71.
    EXPECT_NEAR(Kredi_Hesapla(12000, 1, 12, 0.05, 0.15), 1079.71, 0.005);
    const QList<KrediTaksit> p = krediPlani(example(), {});
    ASSERT_EQ(p.size(), 12);
    // In row one 1079.71 less 120, 18 and 6 leaves 935.71 of principal. In row two the rounded
    // parts add up to 1079.70, a hundredth under the instalment, so a row's parts need not sum to
    // it exactly.
    const struct {
        double faiz, kkdf, bsmv, anapara, bakiye;
    } expected[] = {{120.00, 18.00, 6.00, 935.71, 11064.29}, {110.64, 16.60, 5.53, 946.93, 10117.36}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[i].TAKSITNO, i + 1);
        EXPECT_DOUBLE_EQ(p[i].TAKSITTUTARI, 1079.71);
        EXPECT_DOUBLE_EQ(p[i].TAKSITFAIZ, expected[i].faiz);
        EXPECT_DOUBLE_EQ(p[i].KKDF, expected[i].kkdf);
        EXPECT_DOUBLE_EQ(p[i].BSMV, expected[i].bsmv);
        EXPECT_DOUBLE_EQ(p[i].TAKSITANAPARA, expected[i].anapara);
        EXPECT_DOUBLE_EQ(p[i].ANAPARABAKIYE, expected[i].bakiye);
        EXPECT_EQ(p[i].ODENDI, "H");
        EXPECT_EQ(p[i].REFNO, 0);
    }
    // From the 31st: each due date from the start, cut to the month's end where needed.
    EXPECT_EQ(p[0].VADE, QDate(2024, 2, 29));
    EXPECT_EQ(p[1].VADE, QDate(2024, 3, 31));
    EXPECT_EQ(p[2].VADE, QDate(2024, 4, 30));
    // The tolerance leaves room for a few hundredths of rounding in the last balance.
    EXPECT_NEAR(p.last().ANAPARABAKIYE, 0, 0.05);

    open();
    plan->KrediHesap();
    EXPECT_EQ(plan->dxTmp.RecordCount(), 12);
    EXPECT_EQ(plan->aylilkTaksit->text(), "1.079,71");
    // The total is twelve times the rounded instalment: 12 * 1079.71 = 12956.52.
    EXPECT_EQ(plan->toplamodeme->text(), "12.956,52");
    EXPECT_TRUE(plan->Degisti);
}

TEST_F(KrediTest, TheInstalmentCountIsLimitedAndCutToAWholeNumber)
{
    struct Case {
        double vade;
        int rows;
    };
    // A count above 999 gives no plan at all instead of a shortened one, and 12.7 is cut to 12,
    // not rounded to 13.
    for (const Case c : {Case{1000, 0}, Case{999, 999}, Case{12.7, 12}, Case{0, 0}}) {
        SCOPED_TRACE(c.vade);
        KrediBilgisi k = example();
        k.vade = c.vade;
        EXPECT_EQ(krediPlani(k, {}).size(), c.rows);
    }
    open();
    plan->VadeSayisi->setValue(1000);
    dialogs.clear();
    plan->btnHesapla->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Kredi bilgilerini giriniz"});
    EXPECT_EQ(plan->dxTmp.RecordCount(), 0);
    // The count is made valid again so that the zero rate alone causes the second refusal.
    plan->VadeSayisi->setValue(12);
    plan->FaizOrani->setValue(0);
    dialogs.clear();
    plan->btnHesapla->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Kredi bilgilerini giriniz"});
}

TEST_F(KrediTest, ASavedPlanReplacesTheRowsAndUpdatesTheCard)
{
    open();
    // Differs from the card's 12, which shows that the save writes the new count back to KRM.
    plan->VadeSayisi->setValue(6);
    plan->KrediHesap();
    dialogs.clear();
    plan->ToolButton2->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Kayıt tamamlanmıştır"});
    EXPECT_FALSE(plan->Degisti);
    EXPECT_EQ(count("KRH"), 6);
    EXPECT_EQ(rows("SELECT VADEAY, MASRAF FROM KRM"), QStringList{"6|0"});
    EXPECT_EQ(value("SELECT COUNT(*) FROM KRH WHERE TAKSITTUTARTL=TAKSITTUTARI AND DOVKUR=1 AND DOVKOD='TL'").toInt(), 6);
    // The numbers are kept for comparison because a save that rewrote the rows under new ones
    // would leave the count at 6 and go unnoticed.
    const QStringList numbers = rows("SELECT REFNO FROM KRH ORDER BY TAKSITNO");
    // A second save of the unchanged plan keeps every number.
    plan->ToolButton2->click();
    EXPECT_EQ(rows("SELECT REFNO FROM KRH ORDER BY TAKSITNO"), numbers);
}

TEST_F(KrediTest, TheSaveRefusesAnIncompletePlanAndWritesNothing)
{
    struct Case {
        const char* name;
        std::function<void(TfKredi_OdmPln&)> change;
        QString message;
    };
    // Each change spoils one thing in a plan that is otherwise complete, so the message can be
    // traced to it.
    const Case cases[] = {
        {"no amount", [](TfKredi_OdmPln& f) { f.KrediTutari->setValue(0); }, "Kredi tutarı giriniz"},
        {"no rows", [](TfKredi_OdmPln& f) { f.dxTmp.clearRows(); }, "Kredi taksidi giriniz"},
        {"an empty hand row", [](TfKredi_OdmPln& f) { f.YeniKayitClick(false); }, "Kredi bilgilerini tam giriniz"},
        {"a hand row without interest",
         [](TfKredi_OdmPln& f) {
             // Everything but the interest is filled in, so the zero rate of interest in this row
             // is what the save rejects.
             f.YeniKayitClick(false);
             DataSet& d = f.dxTmp;
             d.Edit();
             d.FieldByName("TAKSITNO").setValue(13);
             d.FieldByName("VADE").setValue(day(2025, 2, 28));
             d.FieldByName("TAKSITTUTARI").setValue(100);
             d.FieldByName("TAKSITANAPARA").setValue(100);
             d.FieldByName("TAKSITFAIZ").setValue(0);
             d.Post();
         },
         "Kredi bilgilerini tam giriniz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh form per case keeps one case's damage out of the next; nothing was saved, so KR1
        // still has no stored plan.
        open();
        plan->KrediHesap();
        c.change(*plan);
        dialogs.clear();
        plan->ToolButton2->click();
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_EQ(count("KRH"), 0);
        plan->Degisti = false;
        delete plan.data();
    }
}

TEST_F(KrediTest, AComputedRowKeepsItsFiguresWhileAHandRowIsTyped)
{
    open();
    plan->KrediHesap();
    DataSet& d = plan->dxTmp;
    d.First();
    d.Edit();
    // A computed row rejects the change by throwing, which leaves the row in edit mode; the Cancel
    // that follows ends that before anything else is done.
    EXPECT_THROW(d.FieldByName("TAKSITTUTARI").setValue(5), SilentAbort);
    d.Cancel();
    EXPECT_DOUBLE_EQ(d.FieldByName("TAKSITTUTARI").asFloat(), 1079.71);
    // The added row becomes the current one, so the edit below lands on row 13 and not on a
    // computed row.
    plan->YeniKayitClick(true);
    EXPECT_EQ(d.RecordCount(), 13);
    d.Edit();
    d.FieldByName("TAKSITTUTARI").setValue(5);
    d.Post();
    EXPECT_DOUBLE_EQ(d.FieldByName("TAKSITTUTARI").asFloat(), 5);
}

TEST_F(KrediTest, APaidMarkSurvivesASaveAndARecalculation)
{
    open();
    plan->KrediHesap();
    // OdendiClick marks the current row, so the second instalment is selected first.
    plan->dxTmp.setRecNo(2);
    plan->OdendiClick();
    // "Ödeme Durumu" shows the paid mark as a tick, the others as a cross, no text.
    const int odendi = plan->cxGrid1->columnOf("ODENDI");
    ASSERT_GE(odendi, 0);
    const QPixmap paid = plan->cxGrid1->columnImage(odendi, "E");
    const QPixmap unpaid = plan->cxGrid1->columnImage(odendi, "H");
    EXPECT_FALSE(paid.isNull());
    EXPECT_FALSE(unpaid.isNull());
    // Compared as images because QPixmap has no equality operator.
    EXPECT_NE(paid.toImage(), unpaid.toImage());
    EXPECT_FALSE(plan->cxGrid1->columnImageWithText(odendi));
    plan->ToolButton2->click();
    EXPECT_EQ(rows("SELECT TAKSITNO FROM KRH WHERE ODENDI='E'"), QStringList{"2"});
    const double paidRef = value("SELECT REFNO FROM KRH WHERE TAKSITNO=2").toDouble();
    // The form is reopened so that the paid mark has to come from the database and not from rows
    // still in memory.
    delete plan.data();

    open();
    plan->FaizOrani->setValue(2);
    dialogs.answer(mrNo);
    dialogs.clear();
    plan->KrediHesap();
    EXPECT_EQ(dialogs.texts(), QStringList{"Ödeme yapılan taksit var. Devam edecek misiniz?"});
    // Declining leaves the old rows in place even though the rate field already says 2.
    EXPECT_EQ(plan->satirlar()[0].TAKSITFAIZ, 120); // unchanged

    dialogs.answer(mrYes);
    plan->KrediHesap();
    const QList<KrediTaksit> p = plan->satirlar();
    ASSERT_EQ(p.size(), 12);
    EXPECT_EQ(p[1].ODENDI, "E");
    EXPECT_EQ(p[1].REFNO, paidRef);
    EXPECT_DOUBLE_EQ(p[1].TAKSITFAIZ, 110.64); // the paid figures stay
    // Two percent of 12000 is 240, against 120 at the old rate.
    EXPECT_DOUBLE_EQ(p[0].TAKSITFAIZ, 240);    // the open ones follow the new rate
    // Recomputed open rows have no number until they are saved; the paid row keeps its own.
    EXPECT_EQ(p[0].REFNO, 0);
    plan->ToolButton2->click();
    EXPECT_EQ(rows("SELECT TAKSITNO, REFNO FROM KRH WHERE ODENDI='E'"),
              QStringList{QStringLiteral("2|%1").arg(paidRef)});
    // The paid row is kept among the twelve, not added as a thirteenth.
    EXPECT_EQ(count("KRH"), 12);
}

TEST_F(KrediTest, LeavingAChangedPlanAsksFirst)
{
    open();
    plan->KrediHesap();
    dialogs.answer(mrNo);
    dialogs.clear();
    plan->close();
    EXPECT_EQ(dialogs.texts(), QStringList{"Kaydetmeden çıkmak istiyormusunuz"});
    // The No stops the close: the form must neither be destroyed nor hidden.
    EXPECT_TRUE(plan);
    EXPECT_TRUE(plan->isVisible());
}

TEST_F(KrediTest, DeletingTheCardDeletesItsPlan)
{
    open();
    plan->KrediHesap();
    plan->ToolButton2->click();
    delete plan.data();
    ASSERT_EQ(count("KRH"), 12);
    QPointer<Tfkredi> card = krediAc();
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->qry->Locate("KREDIKODU", "KR1"));
    // Opens the located card on the entry page, where the deletion takes it together with its
    // instalments.
    card->DBGrid1DblClick();
    dialogs.answer(mrYes);
    card->btniptal->click();
    EXPECT_EQ(count("KRM"), 0);
    EXPECT_EQ(count("KRH"), 0);
    delete card.data();
}

TEST_F(KrediTest, ANewCardTakesTheLocalCurrencyAndThePlanWaitsForTheSave)
{
    QPointer<Tfkredi> card = krediAc({.yeni = true});
    ASSERT_TRUE(card);
    EXPECT_EQ(card->dSet.FieldByName("DOVKOD").asString(), "TL");
    dialogs.clear();
    // The plan is stored against a loan card, so it is refused while the card itself is unsaved.
    card->GeridemePlan1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
    card->btncancel->click();
    delete card.data();
}

TEST_F(KrediTest, TheTrackingListShowsTheWorkingMonthWithTheLoansSums)
{
    open();
    plan->KrediHesap();
    // Instalments 1 and 2 fall due on 29 February and 31 March, so one paid row lies outside the
    // month shown and one inside it.
    for (int r : {1, 2}) {
        plan->dxTmp.setRecNo(r);
        plan->OdendiClick();
    }
    plan->ToolButton2->click();
    delete plan.data();
    // Set before the list opens, because the list takes its starting month from the session date.
    session().OturumTarihi = day(2024, 3, 5);
    QPointer<TfKrediTakibi> t = KrediTakibiAc();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->BuAy, "2024 03");
    EXPECT_EQ(t->aylar()->RecordCount(), 12);
    EXPECT_EQ(t->aylar()->FieldByName("Ay").asString(), "2024 03");
    QueryDataSet& q = *t->taksitler();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("TAKSITNO").asInteger(), 2);
    EXPECT_EQ(q.FieldByName("AY").asString(), "2024 03");
    EXPECT_EQ(q.FieldByName("KREDIADI").asString(), "İşletme kredisi");
    // From here the X columns cover the whole loan, not just March: 12 instalments, 2 paid, 10
    // left.
    EXPECT_EQ(q.FieldByName("XTAKSITSAYISI").asInteger(), 12);
    EXPECT_EQ(q.FieldByName("XODENENTAKSIT").asInteger(), 2);
    EXPECT_EQ(q.FieldByName("XKALANTAKSIT").asInteger(), 10);
    // The sums come from both paid rows: interest 120 + 110.64 = 230.64 and principal 935.71 +
    // 946.93 = 1882.64.
    EXPECT_NEAR(q.FieldByName("XODENENFAIZ").asFloat(), 230.64, 1e-6);
    EXPECT_NEAR(q.FieldByName("XODENENANAPARA").asFloat(), 1882.64, 1e-6);
    EXPECT_NEAR(q.FieldByName("XODENENVERGI").asFloat(), 46.13, 1e-6);
    // Two instalments of 1079.71 are 2159.42, a hundredth more than the paid parts added together;
    // the ten left make 10797.10.
    EXPECT_NEAR(q.FieldByName("XODENENTOPLAMPARA").asFloat(), 2159.42, 1e-6);
    EXPECT_NEAR(q.FieldByName("XKALANFAIZLIBORC").asFloat(), 10797.10, 1e-6);
    // Unlike the sums above, this is the tax of the listed instalment alone: 16.60 + 5.53 = 22.13.
    EXPECT_NEAR(q.FieldByName("XTAKSITVERGI").asFloat(), 22.13, 1e-6);
    // A month without instalments shows an empty list.
    t->SorguAc2("2030 01");
    EXPECT_EQ(t->taksitler()->RecordCount(), 0);
    delete t.data();
}

} // namespace
