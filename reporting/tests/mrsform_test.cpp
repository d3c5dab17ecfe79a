/*
 * Tests the generic query and list window, whose criteria, columns and footers come from layout
 * rows in the database. A typical test writes a layout, opens the window with mrsshwAc, fills
 * controls found by name, lists, and reads the result set, footers or messages. Drill-downs and
 * hand-overs are caught by scoped form openers that record what they receive and return no window.
 * The fixture supplies three accounts and three movements whose amounts add up to 500.5, and most
 * expected figures derive from them. Windows stay open until TearDown unless a test deletes or
 * closes them.
 */
#include "reporting/mrs.h"

#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "framework/formregistry.h"
#include "testing/formopening.h"
#include "core/session.h"
#include "core/u4teklifpaket.h"
#include "framework/datagrid.h"
#include "framework/groupmodel.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "testing/formopening.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"
#include "reporting/tests/mrslayout.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace vx;

namespace {

// Accounts and their movements, a query window over them.
class ReportFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "KART", "CARIHAR", "TEKPROJE", "ARZ", "TEKNIKT", "NUMARATORM", "NUMARATORH", "KULLANH", "YETKI",
                           "YETKIH", "PERS", "GORUSMELER", "SIPH", "TEKLIF", "STOK"});
        scope = std::make_unique<vx::testing::SessionScope>(firm.db());
        Database& db = firm.db();
        // K1 has every contact field filled, K2 only a fax number, and K3 has the type P instead
        // of K. The hand-over test relies on these differences to show who is left out.
        db.exec("INSERT INTO KART (KODU, FIRMA, CKP, CEPTEL, EMAIL, EMAIL2, FAX) VALUES "
                "('K1','Alfa','K','0532 1','a@alfa.com','b@alfa.com','0212 1'), ('K2','Beta','K','','','','0216 2'), "
                "('K3','Gama','P','0533 3','g@gama.com','','')");
        // K1 gets 100 and 250.5, K2 gets 150 and K3 nothing, so there are two groups of unequal
        // size for the footers.
        const char* rows[][4] = {{"1", "2026-01-15 00:00:00", "K1", "100"}, {"2", "2026-03-10 00:00:00", "K1", "250.5"},
                                 {"3", "2026-06-30 00:00:00", "K2", "150"}};
        for (const auto& r : rows)
            db.exec("INSERT INTO CARIHAR (CREFNO, HTARIH, KODU, TUTARTL, BA) VALUES (:R, :T, :K, :U, 'A')",
                    {{"R", QString::fromLatin1(r[0]).toInt()}, {"T", QDateTime::fromString(QLatin1String(r[1]), "yyyy-MM-dd HH:mm:ss")},
                     {"K", r[2]}, {"U", QString::fromLatin1(r[3]).toDouble()}});
    }
    void TearDown() override
    {
        // The windows are collected first and deleted afterwards, as QPointers, so that one which
        // disappears along with another is not deleted twice. This runs before the scope and firm
        // members are destroyed, while the database the windows use still exists.
        QList<QPointer<QWidget>> forms;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("Tfmrs")) forms << w;
        for (const QPointer<QWidget>& w : forms) delete w.data();
    }

    void layout(const QString& code, std::initializer_list<vx::testing::LayoutRow> rows, const QString& rapno = QStringLiteral("01"),
                const QString& table = QStringLiteral("YRAPHAR"))
    {
        vx::testing::writeLayout(firm.db(), next, code, rows, rapno, QStringLiteral("E"), table);
    }

    // The movement report with a code and a date criterion, a KART column and a total.
    Tfmrs* movements()
    {
        // The first entry of a row tells its use: M is the window title, S a criterion, empty a
        // listed column. Caption, field and source table follow, then the footer kind: S for a
        // sum, A for a count, O for an average, and after it the decimals.
        layout("R_CARI_HAREKET_MRS", {{"M", "Cari Hareketler", ""},
                                      {"S", "Cari Kod", "KODU"},
                                      {"S", "Tarih", "HTARIH"},
                                      {"S", "Tutar", "TUTARTL"},
                                      {"", "Ref", "CREFNO"},
                                      {"", "Kodu", "KODU"},
                                      {"", "Firma", "FIRMA", "KART"},
                                      {"", "Tutar", "TUTARTL", "", "S", 2},
                                      {"", "Adet", "(CREFNO) AS ADET", "", "A"},
                                      {"", "Ortalama", "(TUTARTL) AS ORT", "", "O", 2}});
        return mrsshwAc("R_CARI_HAREKET_MRS", "M_CARI_HAREKET_MRS");
    }

    template <class W>
    W* child(Tfmrs* f, const QString& name)
    {
        // The result is null both when no control has that name and when it is of another class,
        // so asserting non-null also checks the type of editor that was built.
        return qobject_cast<W*>(f->kontrol(name));
    }

    vx::testing::TempFirm firm;
    std::unique_ptr<vx::testing::SessionScope> scope;
    vx::testing::ScriptedDialogHost host;
    int next = 0;
};

TEST_F(ReportFormTest, QueryPageBuildsRowsByTypeAndKeepsTypedValuesAcrossARebuild)
{
    Tfmrs* f = movements();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Cari Hareketler"));
    // Three S rows give the counter 03. The same two-digit row number is part of each control's
    // name, as in TUTARTL_03_edt2, which is the second value of the third criterion.
    EXPECT_EQ(f->SatirSayaci, QStringLiteral("03"));
    auto* cmb = child<QComboBox>(f, "KODU_01_cmb");
    ASSERT_NE(cmb, nullptr);
    EXPECT_EQ(cmb->currentText(), QStringLiteral("İÇİNDE"));
    auto* kod = child<TaComboEdit>(f, "KODU_01_edt1");
    ASSERT_NE(kod, nullptr); // the dictionary's lookup of CARIHAR.KODU
    EXPECT_EQ(kod->XlTable, QStringLiteral("KART"));
    EXPECT_EQ(child<QComboBox>(f, "HTARIH_02_cmb")->currentText(), QStringLiteral("ARASINDA"));
    ASSERT_NE(child<TaDateEdit>(f, "HTARIH_02_edt1"), nullptr);
    ASSERT_NE(child<TaCalcEdit>(f, "TUTARTL_03_edt2"), nullptr);
    // The second editor shows only while the operator needs two values: KODU starts with İÇİNDE
    // and hides it, HTARIH starts with ARASINDA and shows it.
    EXPECT_TRUE(child<QWidget>(f, "KODU_01_edt2")->isHidden());
    EXPECT_FALSE(child<QWidget>(f, "HTARIH_02_edt2")->isHidden());
    EXPECT_EQ(child<QComboBox>(f, "KODU_01_cmb")->count(), 9);
    EXPECT_EQ(child<QComboBox>(f, "TUTARTL_03_cmb")->count(), 8);

    // "ARASINDA" on a text: the second value follows the first with z's.
    cmb->setCurrentText(QStringLiteral("ARASINDA"));
    EXPECT_FALSE(child<QWidget>(f, "KODU_01_edt2")->isHidden());
    kod->setText(QStringLiteral("K"));
    // The handler is called directly with the control's name. It fills the upper bound by padding
    // the typed text with z's, so the range K to Kzzz… takes in the codes that begin with K.
    f->EditChange(QStringLiteral("KODU_01_edt1"));
    EXPECT_EQ(child<QLineEdit>(f, "KODU_01_edt2")->text(), QStringLiteral("Kzzzzzzzzzz"));
    child<TaDateEdit>(f, "HTARIH_02_edt1")->setDate(QDate(2026, 2, 1));
    child<TaDateEdit>(f, "HTARIH_02_edt2")->setDate(QDate(2026, 12, 31));

    // Another layout: the fields it shares keep their typed values, the others go.
    layout("R_CARI_HAREKET_MRS", {{"M", "İkinci", ""}, {"S", "Tarih", "HTARIH"}, {"S", "Açıklama", "CACIKLAMA"}}, "02");
    f->RaporNo = QStringLiteral("02");
    f->SorguSayfasiYap();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("İkinci"));
    EXPECT_EQ(f->kontrol("KODU_01_cmb"), nullptr);
    ASSERT_NE(child<TaDateEdit>(f, "HTARIH_01_edt1"), nullptr);
    EXPECT_EQ(child<TaDateEdit>(f, "HTARIH_01_edt1")->date(), QDate(2026, 2, 1));
    EXPECT_EQ(child<TaDateEdit>(f, "HTARIH_01_edt2")->date(), QDate(2026, 12, 31));
    // A field that the earlier layout did not have must start empty and not inherit the value of
    // whatever stood in its row.
    EXPECT_EQ(child<QLineEdit>(f, "CACIKLAMA_02_edt1")->text(), QString());

    // "Sorgu Temizle" empties the values, keeps the operators.
    f->SorguTemizle1Click();
    EXPECT_FALSE(child<TaDateEdit>(f, "HTARIH_01_edt1")->date().isValid());
    EXPECT_EQ(child<QComboBox>(f, "HTARIH_01_cmb")->currentText(), QStringLiteral("ARASINDA"));
}

TEST_F(ReportFormTest, SavingCriteriaNeedsTheDesignRightAndWritesEveryRow)
{
    Tfmrs* f = movements();
    child<QLineEdit>(f, "KODU_01_edt1")->setText(QStringLiteral("K1"));
    child<TaCalcEdit>(f, "TUTARTL_03_edt1")->setValue(12.5);
    child<TaCalcEdit>(f, "TUTARTL_03_edt2")->setValue(99);
    ASSERT_TRUE(f->SorguKaydet1->isEnabled());
    // The rights check happens when saving, not when the window opens: the button was enabled
    // above, and the user is switched afterwards. The value 'H' in YETKIH refuses the right.
    scope->user(QStringLiteral("5"));
    firm.db().exec("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('5', 'M_YTK', 'YTK_RAPORDIZAYN', 'H')");
    f->SorguKaydet1Click();
    EXPECT_EQ(host.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
    // A refusal must leave the layout untouched, so no row may have received an operator, not even
    // the rows before a failing one.
    EXPECT_EQ(firm.db().scalar("SELECT COUNT(*) FROM YRAPHAR WHERE SOROPR IS NOT NULL AND SOROPR<>''").toInt(), 0);
    host.clear();
    scope->user(QStringLiteral("99"));
    host.answer(mrOk);
    f->SorguKaydet1Click();
    EXPECT_EQ(host.texts(), QStringList{"Sorgu kaydı tamamlanmıştır"});
    // Joins operator and both values with bars, so an empty value still shows as a gap. A missing
    // row gives an empty string without bars and cannot be mistaken for a saved row with no
    // values.
    const auto saved = [this](const char* saha) {
        Query q(firm.db(), "SELECT SOROPR, SORDEGER1, SORDEGER2 FROM YRAPHAR WHERE SECTIP='S' AND SAHA=:S");
        q.bind("S", QLatin1String(saha));
        q.exec();
        return q.next() ? q.text("SOROPR") + u'|' + q.text("SORDEGER1") + u'|' + q.text("SORDEGER2") : QString();
    };
    EXPECT_EQ(saved("KODU"), QStringLiteral("İÇİNDE|K1|"));
    // Numbers are stored with a decimal point, unlike the comma shown in the footers. A criterion
    // without values, like HTARIH, still saves its operator.
    EXPECT_EQ(saved("TUTARTL"), QStringLiteral("ARASINDA|12.5|99"));
    EXPECT_EQ(saved("HTARIH"), QStringLiteral("ARASINDA||"));
    // The next window starts from the saved criteria.
    Tfmrs* g = mrsshwAc("R_CARI_HAREKET_MRS", "M_CARI_HAREKET_MRS");
    EXPECT_EQ(child<QLineEdit>(g, "KODU_01_edt1")->text(), QStringLiteral("K1"));
    EXPECT_DOUBLE_EQ(child<TaCalcEdit>(g, "TUTARTL_03_edt1")->value(), 12.5);
}

TEST_F(ReportFormTest, ShippedLayoutsCannotBeSaved)
{
    // The layout is written to YRAPHARM only, and YRAPHAR has none for this code. The window then
    // works from the delivered table, and saving criteria is switched off.
    layout("R_CARI_HAREKET_MRS", {{"M", "Teslim", ""}, {"S", "Cari Kod", "KODU"}}, "01", "YRAPHARM");
    Tfmrs* f = mrsshwAc("R_CARI_HAREKET_MRS", "M_CARI_HAREKET_MRS");
    EXPECT_EQ(f->TanimTablosu, QStringLiteral("YRAPHARM"));
    EXPECT_FALSE(f->SorguKaydet1->isEnabled());
}

// "Liste": rows, the count, the footers from one aggregate; "Geri" back to the query page.
TEST_F(ReportFormTest, ListShowsRowsCountAndFooters)
{
    Tfmrs* f = movements();
    // Typed in lower case on purpose: the criterion must still find the two movements of K1.
    child<QLineEdit>(f, "KODU_01_edt1")->setText(QStringLiteral("k1"));
    f->tbListeClick();
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet2);
    EXPECT_EQ(f->tbCikis->text(), QStringLiteral("Geri"));
    EXPECT_FALSE(f->tbListe->isEnabled());
    EXPECT_TRUE(f->tbRapor->isEnabled());
    EXPECT_EQ(f->qSorgu->RecordCount(), 2);
    EXPECT_EQ(f->statusPanel->text(), QStringLiteral("Kayıt Sayısı : 2"));
    EXPECT_EQ(f->cxGrid1->model()->cellText(0, 2), QStringLiteral("Alfa"));
    // The footers cover only the listed rows of K1: 100 + 250.5 = 350.5, a count of 2, and 350.5 /
    // 2 = 175.25. Columns without a footer kind give empty texts, so positions match the columns.
    EXPECT_EQ(f->altToplamMetinleri(),
              (QStringList{"", "", "", "350,50", "2", "175,25"}));
    f->tbCikisClick();
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet1);
    EXPECT_TRUE(f->tbListe->isEnabled());
    EXPECT_FALSE(f->tbRapor->isEnabled());
    EXPECT_EQ(f->tbCikis->text(), QStringLiteral("Çıkış"));
}

// The dealer report: its delivered layout lists the latest row of each dealer; a layout with an
// account column lists every dealer row.
TEST_F(ReportFormTest, DealerReportListsEachDealersLatestRowUnlessAccountColumnsAreListed)
{
    firm.createTables({"TARVELBAYI"});
    vx::testing::copyDeliveredRows(firm.db(), "YRAPHARM", "RKODU='R_TARVELBAYI'");
    Database& db = firm.db();
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('B1','Bayi Bir','B'), ('B2','Bayi İki','B')");
    // For B2 the later date belongs to the lower number: row 3 is from February 2026 and row 4
    // from December 2025. Choosing the highest number instead of the latest date would therefore
    // list 4:B2 and fail.
    const char* rows[][3] = {{"1", "B1", "2026-01-10"}, {"2", "B1", "2026-04-20"}, {"3", "B2", "2026-02-05"}, {"4", "B2", "2025-12-31"}};
    for (const auto& r : rows)
        db.exec("INSERT INTO TARVELBAYI (TARVELBAYINO, BAYIKODU, TARIH) VALUES (:N, :K, :T)",
                {{"N", QString::fromLatin1(r[0]).toInt()}, {"K", r[1]}, {"T", QDateTime(QDate::fromString(QLatin1String(r[2]), Qt::ISODate), QTime(0, 0))}});
    // Walks the result set with its own cursor, which ends behind the last row. The sort makes the
    // comparison independent of the order in which the query returns the rows.
    const auto listed = [](Tfmrs* f) {
        QStringList out;
        for (f->qSorgu->First(); !f->qSorgu->Eof(); f->qSorgu->Next())
            out << f->qSorgu->FieldByName("TARVELBAYINO").asString() + u':' + f->qSorgu->FieldByName("BAYIKODU").asString();
        out.sort();
        return out;
    };

    Tfmrs* f = mrsshwAc("R_TARVELBAYI", "M_X");
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Bayi Listesi"));
    QTest::mouseClick(f->tbListe, Qt::LeftButton);
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet2) << host.texts().join(u'|').toStdString();
    EXPECT_EQ(listed(f), (QStringList{"2:B1", "3:B2"}));
    EXPECT_EQ(f->statusPanel->text(), QStringLiteral("Kayıt Sayısı : 2"));
    // A criterion on the dealer keeps to the latest rows.
    f->tbCikisClick();
    auto* kod = child<QLineEdit>(f, "BAYIKODU_01_edt1");
    ASSERT_NE(kod, nullptr);
    kod->setFocus();
    QTest::keyClicks(kod, QStringLiteral("B2"));
    QTest::mouseClick(f->tbListe, Qt::LeftButton);
    EXPECT_EQ(listed(f), QStringList{"3:B2"});

    // A layout in use with a column of the accounts reads every row of the dealers.
    layout("R_TARVELBAYI", {{"M", "Bayiler", ""}, {"", "No", "TARVELBAYINO"}, {"", "Bayi", "BAYIKODU"}, {"", "Firma", "FIRMA", "KART"}});
    Tfmrs* g = mrsshwAc("R_TARVELBAYI", "M_X");
    EXPECT_EQ(g->windowTitle(), QStringLiteral("Bayiler"));
    QTest::mouseClick(g->tbListe, Qt::LeftButton);
    EXPECT_EQ(listed(g), (QStringList{"1:B1", "2:B1", "3:B2", "4:B2"}));
    EXPECT_EQ(g->cxGrid1->model()->cellText(0, 2).isEmpty(), false);
    EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join(u'|').toStdString();
}

TEST_F(ReportFormTest, TimeAndRatioFooters)
{
    // The column alias selects the special footer. CALSAAT sums days and shows hours, and
    // XTARVEL_K ignores its own value 0 and divides the sum of XTARVEL_KXKAR by the sum of
    // XTARVEL_KAR.
    layout("R_CARI_HAREKET_MRS", {{"M", "Saat", ""},
                                  {"", "Süre", "(1.5) AS CALSAAT", "", "S"},
                                  {"", "Kat", "(0) AS XTARVEL_K"},
                                  {"", "Kar", "(TUTARTL) AS XTARVEL_KAR", "", "S"},
                                  {"", "KxKar", "(TUTARTL*2) AS XTARVEL_KXKAR", "", "S"}});
    Tfmrs* f = mrsshwAc("R_CARI_HAREKET_MRS", "M_CARI_HAREKET_MRS");
    f->tbListeClick();
    const QStringList t = f->altToplamMetinleri();
    ASSERT_EQ(t.size(), 4);
    EXPECT_EQ(t[0], QStringLiteral("108:00")); // three rows of 1.5 days
    EXPECT_EQ(t[1], QStringLiteral("2"));      // (2 × 500.5) / 500.5
    firm.db().exec("UPDATE CARIHAR SET TUTARTL=0");
    // The footers belong to the last listing, so the changed amounts show only after going back
    // and listing again.
    f->tbCikisClick();
    f->tbListeClick();
    EXPECT_EQ(f->altToplamMetinleri()[1], QString()); // no ratio of a zero sum
}

// Grouped by a column: each group's row shows its hours and its own ratio, from one GROUP BY;
// the helper columns of the ratio stay hidden.
TEST_F(ReportFormTest, GroupFootersShowHoursAndTheRatioPerGroup)
{
    // KXKAR multiplies by CREFNO here, so the rows carry weights 1, 2 and 3 and each group gets a
    // different ratio. A constant factor would give the same ratio everywhere and hide a footer
    // that used the grand total.
    layout("R_CARI_HAREKET_MRS", {{"M", "Saat", ""},
                                  {"", "Kodu", "KODU"},
                                  {"", "Süre", "(0.5) AS CALSAAT", "", "S"},
                                  {"", "Adet", "(CREFNO) AS ADET", "", "A"},
                                  {"", "Kat", "(0) AS XTARVEL_K", "", "", 2},
                                  {"", "Kar", "(TUTARTL) AS XTARVEL_KAR", "", "S", -1, -1},
                                  {"", "KxKar", "(TUTARTL*CREFNO) AS XTARVEL_KXKAR", "", "S", -1, -1}});
    Tfmrs* f = mrsshwAc("R_CARI_HAREKET_MRS", "M_CARI_HAREKET_MRS");
    f->tbListeClick();
    // (100×1 + 250,5×2 + 150×3) / 500,5
    const QStringList t = f->altToplamMetinleri();
    ASSERT_EQ(t.size(), 6);
    // Three half days are 1.5 days, or 36 hours. The ratio is 1051 / 500.5 = 2.0999, shown as
    // 2,10.
    EXPECT_EQ(t.mid(0, 4), (QStringList{"", "36:00", "3", "2,10"}));
    EXPECT_EQ(t[5], "1.051");
    EXPECT_TRUE(f->cxGrid1->footerVisible());
    // Counts the statements sent, so that grouping costs one query for all groups together. One
    // query per group would give 2 here and grow with the data.
    const qint64 before = firm.db().statementsSent();
    ASSERT_TRUE(f->cxGrid1->groupBy("KODU"));
    EXPECT_EQ(firm.db().statementsSent() - before, 1);
    GroupModel* g = f->cxGrid1->groupModel();
    ASSERT_EQ(g->rowCount(), 2);
    // K1: (100 + 501) / 350,5; K2: 450 / 150.
    EXPECT_EQ(g->index(0, 0).data().toString(), "Kodu : K1 (2 kayıt)    Süre: 24:00    Adet: 2    Kat: 1,71");
    EXPECT_EQ(g->index(1, 0).data().toString(), "Kodu : K2 (1 kayıt)    Süre: 12:00    Adet: 1    Kat: 3,00");
    // A group whose margin is 0 shows no ratio.
    firm.db().exec("UPDATE CARIHAR SET TUTARTL=0 WHERE KODU='K2'");
    f->tbCikisClick();
    f->tbListeClick();
    ASSERT_TRUE(f->cxGrid1->groupBy("KODU"));
    // The zero sum removes the whole "Kat" part, caption included, while hours and count remain.
    // K1's ratio is unaffected.
    EXPECT_EQ(f->cxGrid1->groupModel()->index(1, 0).data().toString(), "Kodu : K2 (1 kayıt)    Süre: 12:00    Adet: 1");
    EXPECT_EQ(f->cxGrid1->groupFooterText(0, 3), "1,71");
}

// Drill-down opens the recorded form with the row's condition; a column not listed does nothing.
TEST_F(ReportFormTest, DrillDownOpensTheRecordedForm)
{
    QStringList opened;
    // While this object lives, requests for the named form land in the lambda. It notes the
    // options and returns null, so no real window is built.
    ScopedFormOpener card(QStringLiteral("Tfcarikart2"), [&](const FormOptions& o) -> QWidget* {
        opened << QStringLiteral("carikart2 ") + o.ek.value("kartTipi").toString() + u' ' + vx::testing::boundFilter(o)
                      + (o.liste == "1" ? " hidden" : "");
        return nullptr;
    });
    ScopedFormOpener service(QStringLiteral("Tfcarikartser"), [&](const FormOptions& o) -> QWidget* {
        opened << QStringLiteral("carikartser ") + o.kod + u'/' + o.ek.value("SisNo").toString();
        return nullptr;
    });
    layout("R_CARI_KARTLIS", {{"M", "Cari Kart Listesi", ""}, {"", "Kod", "KODU"}, {"", "Tip", "CKP"}});
    Tfmrs* f = mrsshwAc("R_CARI_KARTLIS", "M_CARI_KARTLIS");
    f->tbListeClick();
    // Moves to the second row first, so that the test would notice a drill-down that always took
    // the first record.
    f->qSorgu->setRecNo(2);
    f->GridDblClick();
    EXPECT_EQ(opened, QStringList{"carikart2 K KODU=:KODU [K2] hidden"});

    opened.clear();
    // The layout lists KODU but not SISNO. The service form therefore gets the account with an
    // empty system number, although the TEKNIKT row has one; hence the expected text ends in a
    // slash.
    layout("R_SISLIS_G2", {{"M", "Garanti", ""}, {"", "Kod", "KODU"}});
    firm.db().exec("INSERT INTO TEKNIKT (KODU, SISNO) VALUES ('K1', 'S-1')");
    Tfmrs* s = mrsshwAc("R_SISLIS_G2", "M_SRV_GTAKIP2");
    s->tbListeClick();
    s->GridDblClick();
    EXPECT_EQ(opened, QStringList{"carikartser K1/"});

    opened.clear();
    layout("R_PZR_KARTLIS2", {{"M", "Adaylar", ""}, {"", "Firma", "FIRMA"}});
    Tfmrs* n = mrsshwAc("R_PZR_KARTLIS2", "M_PZR_KARTLIS2");
    n->tbListeClick();
    n->GridDblClick();
    EXPECT_TRUE(opened.isEmpty()); // no KODU column
}

// The hand-overs: the arrays they give and the message for a missing column.
TEST_F(ReportFormTest, HandOversGiveTheirArraysOrSayWhichColumnsAreMissing)
{
    QStringList got;
    // The three openers note their arrays in the same shape: codes, names, targets, card type. The
    // arrays run parallel, so entry i of each belongs to the same recipient.
    ScopedFormOpener sms(QStringLiteral("Tfsendsms"), [&](const FormOptions& o) -> QWidget* {
        const QStringList k = o.ek.value("Kodlar").toStringList();
        const QStringList a = o.ek.value("Adlar").toStringList();
        const QStringList n = o.ek.value("Numaralar").toStringList();
        const QString tip = o.ek.value("KartTip").toString();
        got << k.join(u',') + u'|' + a.join(u',') + u'|' + n.join(u',') + u'|' + tip;
        return nullptr;
    });
    ScopedFormOpener mail(QStringLiteral("Tfmailsend"), [&](const FormOptions& o) -> QWidget* {
        const QStringList k = o.ek.value("Kodlar").toStringList();
        const QStringList a = o.ek.value("Adlar").toStringList();
        const QStringList m = o.ek.value("Adresler").toStringList();
        const QString tip = o.ek.value("KartTipi").toString();
        got << k.join(u',') + u'|' + a.join(u',') + u'|' + m.join(u',') + u'|' + tip;
        return nullptr;
    });
    ScopedFormOpener fax(QStringLiteral("Tfsendfax"), [&](const FormOptions& o) -> QWidget* {
        const QStringList k = o.ek.value("Kodlar").toStringList();
        const QStringList a = o.ek.value("Adlar").toStringList();
        const QStringList n = o.ek.value("Numaralar").toStringList();
        const QString tip = o.ek.value("KartTip").toString();
        got << k.join(u',') + u'|' + a.join(u',') + u'|' + n.join(u',') + u'|' + tip;
        return nullptr;
    });
    // FAXMANUEL is computed as 'E' for K2 only. That account has a fax number and would otherwise
    // be handed over, so its absence from the fax list shows that the flag is respected.
    layout("R_CARI_KARTLIS", {{"M", "Cari Kart Listesi", ""}, {"", "Kod", "KODU"}, {"", "Firma", "FIRMA"}, {"", "Cep", "CEPTEL"},
                              {"", "Mail", "EMAIL"}, {"", "Mail2", "EMAIL2"}, {"", "Faks", "FAX"},
                              {"", "Elle", "(CASE WHEN KART.KODU='K2' THEN 'E' ELSE 'H' END) AS FAXMANUEL"}});
    Tfmrs* f = mrsshwAc("R_CARI_KARTLIS", "M_CARI_KARTLIS");
    // isVisibleTo tells whether the button would show once its window does, so the check does not
    // depend on the window being on screen.
    EXPECT_TRUE(f->tbSMS->isVisibleTo(f));
    EXPECT_TRUE(f->tbFax->isVisibleTo(f));
    EXPECT_TRUE(f->tbEtiket->isVisibleTo(f));
    EXPECT_FALSE(f->tbSMSAnket->isVisibleTo(f));
    f->tbListeClick();
    f->tbSMSClick();
    f->tbMailClick();
    f->tbFaxClick();
    // K1 has two mail addresses, so its code and name are repeated to keep the arrays equally
    // long. K2 has no mobile number or address, and K3, of type P, is in no list although it has
    // both.
    EXPECT_EQ(got, (QStringList{"K1|Alfa|0532 1|K", "K1,K1|Alfa,Alfa|a@alfa.com,b@alfa.com|K", "K1|Alfa|0212 1|K"}));
    EXPECT_TRUE(host.texts().isEmpty());

    got.clear();
    // Lists a company name and nothing else, so each hand-over lacks a column. Each must stop with
    // its own message, in the order of the calls, before opening a form.
    layout("R_YSER_SERL", {{"M", "Servisler", ""}, {"", "Firma", "FIRMA"}});
    Tfmrs* g = mrsshwAc("R_YSER_SERL", "M_YSER_SERL");
    g->tbListeClick();
    g->tbSMSClick();
    g->tbMailClick();
    g->tbFaxClick();
    g->tbMailListClick();
    EXPECT_TRUE(got.isEmpty());
    EXPECT_EQ(host.texts(), (QStringList{"Listeye \"KODU\", \"FIRMA\" veya \"CEPTEL\" alanlarını ekleyiniz",
                                         "Listeye KODU,EMAIL,EMAIL2 alanlarını ekleyiniz",
                                         "Listeye \"KODU\", \"FIRMA\", \"FAX\" ve \"FAXMANUEL\" alanlarını ekleyiniz",
                                         "Listede \"KODU\" alanı olmadığı için bu işlem gerçekleştirilemiyor"}));
}

TEST_F(ReportFormTest, SmsButtonFollowsTheMessagingRight)
{
    layout("R_PERS_LISTESI", {{"M", "Personel", ""}, {"", "Kod", "PKODU"}});
    scope->user(QStringLiteral("5"));
    Tfmrs* f = mrsshwAc("R_PERS_LISTESI", "M_PERS_LISTESI");
    EXPECT_FALSE(f->tbSMS->isVisibleTo(f));
    EXPECT_TRUE(f->tbMail->isVisibleTo(f));
    EXPECT_FALSE(f->tbFax->isVisibleTo(f));
    firm.db().exec("INSERT INTO YETKI (KNO, MODUL, YETKI) VALUES ('5', 'M_ILET_SMS', 'E')");
    // The right is granted after the first window was built, so a new window is opened to see it
    // take effect. Mail needs no such row here, and fax stays hidden for this report even before
    // the grant.
    Tfmrs* g = mrsshwAc("R_PERS_LISTESI", "M_PERS_LISTESI");
    EXPECT_TRUE(g->tbSMS->isVisibleTo(g));
}

} // namespace

namespace {

// Each report code's drill-down: the seam it opens with the row's condition.
TEST_F(ReportFormTest, EachDrillDownOpensItsFormWithTheRowsCondition)
{
    firm.createTables({"SIKAYET", "SIKAYETESK", "STOKHAR"});
    Database& db = firm.db();
    QStringList opened;
    // Besides the condition, this opener notes whether an owner was passed; the expected text for
    // R_ARIZALIS ends in "caller" for that reason.
    ScopedFormOpener arz(QStringLiteral("Tfarz_b"), [&](const FormOptions& opt) -> QWidget* {
        const QString w = vx::testing::boundFilter(opt);
        const QString l = opt.liste;
        QWidget* o = opt.owner;
        opened << QStringLiteral("arz_b ") + w + u' ' + l + (o ? " caller" : "");
        return nullptr;
    });
    ScopedFormOpener pers(QStringLiteral("Tfpers"), [&](const FormOptions& o) -> QWidget* {
        opened << QStringLiteral("pers ") + o.ek.value("KartTipi").toString() + u' ' + vx::testing::boundFilter(o) + u' '
                      + o.liste;
        return nullptr;
    });
    ScopedFormOpener sip("Tfsiparis", [&](const FormOptions& o) -> QWidget* {
        opened << QStringLiteral("siparis %1 ").arg(o.no) + o.tur;
        return nullptr;
    });
    ScopedFormOpener tek(QStringLiteral("Tfteklif"), [&](const FormOptions& o) -> QWidget* {
        opened << QStringLiteral("teklif ") + vx::testing::boundFilter(o) + u' ' + o.liste + u' ' + o.tur;
        return nullptr;
    });
    ScopedFormOpener sik(QStringLiteral("Tfsikayet"), [&](const FormOptions& o) -> QWidget* {
        opened << QStringLiteral("sikayet ") + vx::testing::boundFilter(o);
        return nullptr;
    });
    ScopedFormOpener prj(QStringLiteral("Tftekproje"), [&](const FormOptions& o) -> QWidget* {
        opened << QStringLiteral("tekproje ") + vx::testing::boundFilter(o) + u' ' + o.liste;
        return nullptr;
    });
    ScopedFormOpener stok("Tfstok", [&](const FormOptions& o) -> QWidget* {
        opened << QStringLiteral("stok ") + o.filtre + u' ' + vx::testing::boundValues(o) + u' ' + o.liste + u' '
                      + o.ek.value("StokTipi").toString();
        return nullptr;
    });
    ScopedFormOpener har("Tfstokhar", [&](const FormOptions& o) -> QWidget* {
        opened << QStringLiteral("stokhar ") + o.filtre + u' ' + vx::testing::boundValues(o) + u' ' + o.liste;
        return nullptr;
    });
    db.exec("INSERT INTO ARZ (AFIS, KODU) VALUES (41, 'K1')");
    // The key holds an apostrophe, doubled here only for the SQL literal. It must arrive as P'7 in
    // a bound value, which a condition glued together as text would break.
    db.exec("INSERT INTO PERS (PKODU) VALUES ('P''7')");
    // The line number 5 and the order number 50 differ on purpose: the list shows SIPHNO, but the
    // order form has to be opened with SIPNO.
    db.exec("INSERT INTO SIPH (SIPHNO, SIPNO, STOKKOD, FISTURU) VALUES (5, 50, 'S1', 'Alınan')");
    db.exec("INSERT INTO TEKLIF (FISNO, KODU, FISTURU) VALUES (8, 'K1', 'Verilen')");
    db.exec("INSERT INTO SIKAYET (REFNO) VALUES (9)");
    // The row's own number is 3, yet the complaint form must open on 9, the value of SKREFNO,
    // under the name REFNO.
    db.exec("INSERT INTO SIKAYETESK (ESKNO, SKREFNO) VALUES (3, 9)");
    db.exec("INSERT INTO TEKPROJE (PRJNO) VALUES (12)");
    db.exec("INSERT INTO STOK (STOKKOD, STOKTIPI) VALUES ('S1', 'M')");
    db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD) VALUES (77, 'S1')");
    struct Case {
        const char* code;
        const char* table;
        const char* column;
        const char* opens;
    };
    const Case cases[] = {
        {"R_ARIZALIS", "ARZ", "AFIS", "arz_b AFIS=:AFIS [41] 1 caller"},
        {"R_PERS_LISTESI", "PERS", "PKODU", "pers K PKODU=:PKODU [P'7] 1"},
        {"R_SIPARIS_RAP", "SIPH", "SIPHNO", "siparis 50 Alınan"},
        {"R_TEKLIF_LISTE", "TEKLIF", "FISNO", "teklif FISNO=:FISNO [8] 1 Verilen"},
        {"R_KALITE_SIKLIST", "SIKAYET", "REFNO", "sikayet REFNO=:REFNO [9]"},
        {"R_KALITE_SIKESKLIST", "SIKAYETESK", "SKREFNO", "sikayet REFNO=:REFNO [9]"},
        {"R_TEKPRJ_LISTE", "TEKPROJE", "PRJNO", "tekproje PRJNO=:PRJNO [12] 1"},
        {"R_STOK_LISTE", "STOK", "STOKKOD", "stok STOKKOD=:STOKKOD STOKKOD=S1 1 M"},
        {"R_MALZEME_HAREKET_RAP", "STOKHAR", "REFNO", "stokhar REFNO=:REFNO REFNO=77 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        opened.clear();
        const QString code = QString::fromUtf8(c.code);
        layout(code, {{"M", "Liste", ""}, {"", "Alan", c.column}});
        // The order report also lists FISTURU, whose value "Alınan" is expected as the kind handed
        // to the order form.
        if (code == QLatin1String("R_SIPARIS_RAP")) layout(code, {{"", "Tür", "FISTURU"}});
        Tfmrs* f = mrsshwAc(code, QStringLiteral("M_X"));
        f->tbListeClick();
        // Each table was given a single row, so the double-click needs no positioning. Asserting
        // the count stops the case here if the listing itself went wrong.
        ASSERT_EQ(f->qSorgu->RecordCount(), 1);
        f->GridDblClick();
        EXPECT_EQ(opened, QStringList{QString::fromUtf8(c.opens)});
        delete f;
    }
}

// R_SERINOKONT: the systems sharing a serial number, the others of each under it.
TEST_F(ReportFormTest, SerialCheckListsTheMatchingSystemsUnderEachRow)
{
    Database& db = firm.db();
    // K1 and K2 share AB-1, while CD-2 occurs once. S4 below has the same letters in lower case in
    // SERINO2; it must not add a third row to the list.
    db.exec("INSERT INTO TEKNIKT (KODU, SISNO, SERINO) VALUES ('K1', 'S1', 'AB-1'), ('K2', 'S2', 'AB-1'), ('K3', 'S3', 'CD-2')");
    db.exec("INSERT INTO TEKNIKT (KODU, SISNO, SERINO, SERINO2) VALUES ('K3', 'S4', 'ZZ', 'ab-1')");
    layout("R_SERINOKONT", {{"M", "Seri No Kontrol", ""}, {"", "Kod", "KODU"}, {"", "Sistem", "SISNO"}, {"", "Seri", "SERINO"},
                            {"", "Seri 2", "SERINO2"}, {"", "Seri 3", "SERINO3"}});
    QStringList opened;
    ScopedFormOpener service(QStringLiteral("Tfcarikartser"), [&](const FormOptions& o) -> QWidget* {
        opened << o.kod + u'/' + o.ek.value("SisNo").toString();
        return nullptr;
    });
    Tfmrs* f = mrsshwAc("R_SERINOKONT", "M_SRV_SERINOKONT");
    f->tbListeClick();
    EXPECT_FALSE(f->cxGridDetay->isHidden());
    ASSERT_EQ(f->qSorgu->RecordCount(), 2);
    // Reads the detail rows by index and leaves the detail cursor alone, since the double-click
    // further down acts on the current detail row.
    const auto detail = [f] {
        QStringList out;
        for (int r = 0; r < f->qSorguDetay->RecordCount(); ++r)
            out << f->qSorguDetay->rowValue(r, f->qSorguDetay->FieldByName("KODU")).toString();
        out.sort();
        return out;
    };
    f->qSorgu->First();
    // The order of the two main rows is not fixed, so the expected values are worked out from
    // whichever comes first.
    const QString first = f->qSorgu->FieldByName("KODU").asString();
    EXPECT_EQ(detail(), QStringList{first == "K1" ? "K2" : "K1"});
    f->qSorgu->Next();
    // On the second main row the detail must have followed the cursor and show the other system,
    // which is the one that stood first. If K1 came first, the current row is K2, its detail is
    // K1, and the double-click opens K1/S1.
    EXPECT_EQ(detail(), QStringList{first == "K1" ? "K1" : "K2"});
    f->GridDetayDblClick();
    EXPECT_EQ(opened, QStringList{first == "K1" ? "K1/S1" : "K2/S2"});
}

TEST_F(ReportFormTest, OutputsNeedTheirSubRightsAndTheCubeGetsItsArrays)
{
    Tfmrs* f = movements();
    f->tbListeClick();
    // The user changes only after listing, so the refusals come from the four outputs themselves.
    // Excel is governed by the general module M_YTK, the other three by the report's own module.
    scope->user(QStringLiteral("5"));
    firm.db().exec("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('5', 'M_CARI_HAREKET_MRS', 'R_RAPOR', 'H'), "
                   "('5', 'M_YTK', 'YTK_EXCEL', 'H'), ('5', 'M_CARI_HAREKET_MRS', 'R_TXT', 'H'), "
                   "('5', 'M_CARI_HAREKET_MRS', 'R_KUPRAPOR', 'H')");
    f->tbRaporClick();
    f->tbExcelClick();
    f->tbTxtClick();
    f->tbCubeClick();
    EXPECT_EQ(host.texts(), QStringList(4, QStringLiteral("Bu bölüm için yetkiniz yok")));
    // The refused cube must not have created its data set, so the check comes before any work.
    EXPECT_EQ(f->qSorguCube, nullptr);
    // The arrays are parallel, one entry per listed column. Numbers become summaries and texts
    // dimensions, the first column goes to rows and the rest to pages. The function follows the
    // footer kind, with ftSum where the layout names none.
    const Tfmrs::KupDizileri k = f->kupDizileri();
    EXPECT_EQ(k.names, (QStringList{"CREFNO", "KODU", "FIRMA", "TUTARTL", "ADET", "ORT"}));
    EXPECT_EQ(k.captions, (QStringList{"Ref", "Kodu", "Firma", "Tutar", "Adet", "Ortalama"}));
    EXPECT_EQ(k.roles, (QList<TDimSumType>{dsSummary, dsDimension, dsDimension, dsSummary, dsSummary, dsSummary}));
    EXPECT_EQ(k.groups, (QList<TDimGroup>{dgRow, dgPage, dgPage, dgPage, dgPage, dgPage}));
    EXPECT_EQ(k.functions, (QList<TFunctionTipleri>{ftSum, ftSum, ftSum, ftSum, ftCount, ftAverage}));
}

} // namespace

namespace {

TEST_F(ReportFormTest, EnterListsEscGoesBackThenCloses)
{
    QPointer<Tfmrs> f = movements();
    const auto key = [&f](int k) {
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and the effect can be checked right after the call.
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(f.data(), &e);
    };
    key(Qt::Key_Return);
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet2);
    EXPECT_EQ(f->qSorgu->RecordCount(), 3);
    key(Qt::Key_Escape);
    ASSERT_FALSE(f.isNull());
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet1);
    key(Qt::Key_Escape);
    // The closed window is destroyed by a deferred delete, which waits for an event loop that this
    // test does not run. Sending those events by hand lets the QPointer turn null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
}

} // namespace
