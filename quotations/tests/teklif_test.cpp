// The quotation form through its opener and handlers, on the engine of the run.
#include "core/db/schema.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/u4genel.h"
#include "core/u4teklifpaket.h"
#include "core/ui/dialoghost.h"
#include "framework/accountcardowner.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "quotations/registerforms.h"
#include "quotations/tests/teklifdeneme.h"
#include "quotations/teklif.h"
#include "quotations/teklifiskonto.h"
#include "stockdocs/teklifTutar2.h"
#include "testing/linekeys.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using namespace vx;
using vx::testing::day;


namespace {

// Runs the quotation form on a stored quotation, number 700, whose shown lines are S1, the package
// PK and S2. Most tests open it with ac, put it in edit with duzenle, change the header or line
// dataset or press a control, and then save with btnpost. Results are read in two places: satirlar
// gives the lines as the form holds them, and queries give what reached the tables. A save
// renumbers the lines, so after one they have to be found by stock code or order, not by their
// former REFNO.
class Teklif : public TeklifFormTest {};

// --- Opening and defaults ------------------------------------------------------------------------

TEST_F(Teklif, EachKindOpensWithItsCaptionRightsScreenAndNewRecordDefaults)
{
    struct Tur {
        const char *kind, *title, *module, *screen, *ekipParam;
    };
    // The kinds differ in caption, rights module, screen and the parameter that supplies the team
    // number; the remaining defaults are checked alike for both.
    const Tur cases[] = {
        {"Verilen", "Satış Teklif Yönetimi", "M_TEKLIF", "0157", "TEK2SATIS"},
        {"Alınan", "Satınalma Teklif Yönetimi", "M_TEKLIF_ALINAN", "0152", "TEK2SATINALMA"},
    };
    param("TEKONAY", "Yeni Kayıt");
    param("TEK2YENIKOD", "N");
    param("TEK2SATIS", "3");
    // The team parameter of the purchase kind is deliberately no number: EKIPNO then stays empty,
    // while the sales kind takes its 3.
    param("TEK2SATINALMA", "x");
    insert("KUR", {{"DOVKOD", "D"}, {"TARIH", day(2024, 3, 15)}, {"SATIS", 30.5}});
    insert("KUR", {{"DOVKOD", "E"}, {"TARIH", day(2024, 3, 14)}, {"SATIS", 33}}); // not the day's: 0
    for (const Tur& c : cases) {
        SCOPED_TRACE(c.kind);
        QStringList asked;
        // Stands in for the query dialog: it notes the table and caption asked for, clears the
        // condition and returns true, as if the user had accepted without a filter.
        auto screen = queryScreenSeam().scoped([&](const QString& table, const QString& caption, QString& w, QString&) {
            asked << table + u':' + caption;
            w.clear();
            return true;
        });
        form = teklifAc(true, false, QString(), 0, QString(), QString(), session().OturumTarihi, nullptr, c.kind);
        ASSERT_TRUE(form);
        EXPECT_EQ(asked, QStringList{QStringLiteral("TEKLIF:") + c.title + " Sorgu Ekranı"});
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(form->ModulKodu, c.module);
        EXPECT_EQ(form->EkranKodu, c.screen);
        EXPECT_EQ(form->SabitFiltre, QStringLiteral("FISTURU='") + c.kind + "'");
        form->btnyeni->click();
        DataSet& m = form->teklif;
        ASSERT_EQ(m.State(), DataSetState::Insert) << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(m.FieldByName("FISTURU").asString(), c.kind);
        // New numbers must lie beyond the stored ones: above 700 for the quotation and, further
        // down, above 7004 for its line.
        EXPECT_GT(m.FieldByName("FISNO").asFloat(), 700);
        EXPECT_EQ(m.FieldByName("TARIH").asDateTime(), day(2024, 3, 15));
        EXPECT_EQ(m.FieldByName("FKDV").asInteger(), 18);
        EXPECT_EQ(m.FieldByName("DOVKOD").asString(), "TL");
        EXPECT_EQ(m.FieldByName("HAZIRLAYA2").asString(), "P1");
        EXPECT_EQ(m.FieldByName("TAKIPTE").asString(), "E");
        for (const char* a : {"VAZGECILDI", "REVIZYON", "RAKIPSAT", "TEKKABUL", "ESTEKLIF", "BAYIYONL", "TESLIMEDILDI",
                              "COKLUADRES", "OZELISKONTO", "ISKONTOALINDI", "MALIYETREV"})
            EXPECT_EQ(m.FieldByName(a).asString(), "H") << a;
        EXPECT_EQ(m.FieldByName("ISLAH").asString(), "N");
        EXPECT_EQ(m.FieldByName("EKIPNO").asString(), QString(c.ekipParam) == "TEK2SATIS" ? "3" : "");
        EXPECT_EQ(m.FieldByName("ONAYKODU").asString(), "Yeni Kayıt");
        EXPECT_EQ(m.FieldByName("USDDOVKUR").asFloat(), 30.5);
        EXPECT_EQ(m.FieldByName("EURODOVKUR").asFloat(), 0);
        EXPECT_EQ(m.FieldByName("RECINSUSER").asString(), "99");
        // An empty line waits for the first item.
        ASSERT_EQ(form->tekhar.State(), DataSetState::Insert);
        EXPECT_EQ(form->tekhar.FieldByName("MD").asString(), "M");
        EXPECT_EQ(form->tekhar.FieldByName("KDV").asInteger(), 18);
        EXPECT_EQ(form->tekhar.FieldByName("FISNO").asFloat(), m.FieldByName("FISNO").asFloat());
        EXPECT_GT(form->tekhar.FieldByName("REFNO").asFloat(), 7004);
        // The new record is given up before the form is deleted, so the second kind starts without
        // an unfinished one.
        form->btncancel->click();
        delete form.data();
    }
    // A cancelled query dialog opens nothing.
    auto cancel = queryScreenSeam().scoped([](const QString&, const QString&, QString&, QString&) { return false; });
    EXPECT_EQ(teklifAc(true, false, QString(), 0, QString(), QString(), session().OturumTarihi, nullptr, "Verilen"),
              nullptr);
}

TEST_F(Teklif, NewRecordModeTakesTheAccountItsPreparerAndTheDate)
{
    // The first flag, which asked for the query dialog in the previous test, is off and the second
    // starts a new record. The 12 is the project number, which ends up on the waiting line as
    // PRJNO.
    form = teklifAc(false, true, QString(), 12, QString(), QStringLiteral("C1"), day(2024, 3, 10), nullptr,
                    QStringLiteral("Verilen"));
    ASSERT_TRUE(form);
    DataSet& m = form->teklif;
    ASSERT_EQ(m.State(), DataSetState::Insert);
    EXPECT_EQ(m.FieldByName("KODU").asString(), "C1");
    EXPECT_EQ(m.FieldByName("HAZIRLAYAN").asString(), "P1"); // the account's representative
    // The date passed to the opener wins over the session's date, which the other new records
    // take.
    EXPECT_EQ(m.FieldByName("TARIH").asDateTime(), day(2024, 3, 10));
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    EXPECT_EQ(form->tekhar.FieldByName("PRJNO").asFloat(), 12);
}

TEST_F(Teklif, ShownLinesLeaveThePackageComponentsOut)
{
    ac();
    // The package is shown as its own line PK; the lines stored for its contents are held back
    // from the form's dataset.
    EXPECT_EQ(satirlar("REFNO,STOKKOD"), (QStringList{"7001|S1", "7002|PK", "7003|S2"}));
    EXPECT_EQ(form->tekhar.FieldByName("STOKADI").asString(), "Vida");
}

// The installed system's brand, model and latest positive reading of its newest reading record.
TEST_F(Teklif, TheHeaderShowsTheSystemsBrandModelAndLatestReading)
{
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "SYS1"}, {"MARKA", "Canon"}, {"MOD", "IR-2520"}});
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "SYS2"}, {"MARKA", "Ricoh"}, {"MOD", "MP-301"}});
    const struct {
        int fisno;
        const char* kodu;
        QDateTime tarih;
        const char* sisno;
        // Each reading rules out a wrong choice for SYS1: the one of 10 February is newer but
        // zero, the next belongs to SYS2, the 9999 to account C2, and the 1200 is positive but
        // older. That leaves 1500.
        int num1;
    } okumalar[] = {{1, "C1", day(2024, 1, 10), "SYS1", 1500}, {2, "C1", day(2024, 2, 10), "SYS1", 0},
                    {3, "C1", day(2024, 2, 20), "SYS2", 1800}, {4, "C2", day(2024, 2, 25), "SYS1", 9999},
                    {5, "C1", day(2023, 12, 1), "SYS1", 1200}};
    for (const auto& o : okumalar) {
        insert("NUMARATORM", {{"FISNO", o.fisno}, {"KODU", o.kodu}, {"TARIH", o.tarih}});
        insert("NUMARATORH", {{"REFNO", o.fisno}, {"FISNO", o.fisno}, {"SISNO", o.sisno}, {"NUM1", o.num1}});
    }
    // Set in the table before the form opens, so the first checks cover the values read on
    // loading; the later change of SISNO covers those read while editing.
    db().exec("UPDATE TEKLIF SET SISNO='SYS1' WHERE FISNO=700");
    ac();
    DataSet& m = form->teklif;
    EXPECT_EQ(m.FieldByName("MARKA").asString(), "Canon");
    EXPECT_EQ(m.FieldByName("MODEL").asString(), "IR-2520");
    EXPECT_EQ(m.FieldByName("NUMSON2").DisplayLabel, "Son.Num");
    EXPECT_EQ(m.FieldByName("NUMSON2").asInteger(), 1500); // the zero reading after it and other accounts' do not count
    duzenle();
    // Changing the system in the open header is enough to refresh its reading and brand; no save
    // comes between.
    m.FieldByName("SISNO").setValue("SYS2");
    EXPECT_EQ(m.FieldByName("NUMSON2").asInteger(), 1800);
    EXPECT_EQ(m.FieldByName("MARKA").asString(), "Ricoh");
}

TEST_F(Teklif, SavingWritesTheLinesUnderFreshNumbersAndRegeneratesTheComponents)
{
    ac();
    duzenle();
    form->btnpost->click();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    // The lines in their order under new numbers; the package's two components after them.
    const QStringList stored = rows("select REFNO,REFNOK,STOKKOD from TEKHAR where FISNO=700 order by REFNO");
    ASSERT_EQ(stored.size(), 5) << stored.join(" ; ").toStdString();
    QStringList kodlar;
    // 7004 is the highest line number before the save. Raising the bound with each row checks two
    // things at once: the numbers are new, and they increase in the order read.
    double onceki = 7004;
    for (const QString& r : stored) {
        const QStringList c = r.split(u'|');
        EXPECT_GT(c[0].toDouble(), onceki);
        onceki = c[0].toDouble();
        kodlar << c[2];
    }
    // Three shown lines first, then the package's S1 and S2, which makes five rows.
    EXPECT_EQ(kodlar, (QStringList{"S1", "PK", "S2", "S1", "S2"}));
    // The second stored row is PK; its new number must be the REFNOK of both components, or they
    // would point at a line number that no longer exists.
    const double paket = stored[1].split(u'|')[0].toDouble();
    EXPECT_EQ(stored[3].split(u'|')[1].toDouble(), paket);
    EXPECT_EQ(stored[4].split(u'|')[1].toDouble(), paket);
    // Totals and net values as computed, the state before the save copied.
    EXPECT_EQ(value("select TOPTUTAR from TEKLIF where FISNO=700").toDouble(), 1500);
    EXPECT_EQ(value("select GENTOP from TEKLIF where FISNO=700").toDouble(), 1770);
    EXPECT_EQ(value("select NETTUTAR from TEKHAR where FISNO=700 and STOKKOD='PK'").toDouble(), 400);
    EXPECT_EQ(value("select count(*) from TEKLIF_LOG where FISNO=700 and LOGTIP='U'").toInt(), 1);
    // The form shows the stored lines again, still without components.
    EXPECT_EQ(satirlar("STOKKOD"), (QStringList{"S1", "PK", "S2"}));
    // Saving unchanged again still gives every line a new number.
    const double ilk = form->tekhar.rowValue(0, form->tekhar.FieldByName("REFNO")).toDouble();
    duzenle();
    form->btnpost->click();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done);
    EXPECT_GT(form->tekhar.rowValue(0, form->tekhar.FieldByName("REFNO")).toDouble(), ilk);
    EXPECT_EQ(count("TEKHAR"), 5);
}

// A line typed into the grid with the keys goes with the quotation (the grid's Insert,
// the form has no line key of its own); Enter on its last cell leaves no empty line.
TEST_F(Teklif, ALineTypedIntoTheGridWithTheKeysIsSaved)
{
    ac();
    duzenle();
    form->resize(1000, 600);
    // The form is shown because the test works with real key events, the current cell and an open
    // cell editor.
    form->show();
    DataGrid& g = *form->cxGrid1;
    const int shown = g.model()->rowCount();
    ASSERT_TRUE(vx::testing::typeLine(g, {{"STOKKOD", "S2"}, {"MIKTAR", "7"}}));
    EXPECT_EQ(g.model()->rowCount(), shown + 1);
    // Enter on the line's last cell walks on from its first cell, in the same line: no empty
    // line appears above it (on the cell, and with its editor open).
    QAbstractItemView* v = g.view();
    const int row = v->currentIndex().row();
    EXPECT_EQ(row, shown) << "the new line is the last";
    ASSERT_TRUE(vx::testing::tabToCell(g, "STOKKOD"));
    // The last cell is found by stepping back from STOKKOD, which avoids naming a column that the
    // grid's layout could change.
    QTest::keyClick(v, Qt::Key_Backtab);
    const int last = v->currentIndex().column();
    EXPECT_NE(last, g.columnOf("STOKKOD"));
    for (const bool editor : {false, true}) {
        SCOPED_TRACE(editor ? "with its editor open" : "on the cell");
        v->setCurrentIndex(g.model()->index(row, last));
        QWidget* at = v;
        if (editor) {
            QTest::keyClick(v, Qt::Key_F2);
            ASSERT_TRUE(g.cellEditor());
            // A composite editor may pass its focus to an inner widget. The key has to go to that
            // widget, as it would when a user types.
            at = g.cellEditor()->focusProxy() ? g.cellEditor()->focusProxy() : g.cellEditor();
        }
        QTest::keyClick(at, Qt::Key_Return);
        // Work that the key press has queued is finished first; otherwise a line appended late
        // would escape the row count.
        QApplication::processEvents();
        EXPECT_EQ(g.model()->rowCount(), shown + 1);
        EXPECT_EQ(v->currentIndex().row(), row);
        for (int r = 0; r < g.model()->rowCount(); ++r)
            EXPECT_FALSE(g.model()->index(r, g.columnOf("STOKKOD")).data().toString().isEmpty()) << "row " << r;
    }
    form->btnpost->click();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(value("SELECT COUNT(*) FROM TEKHAR WHERE FISNO=700 AND STOKKOD='S2' AND MIKTAR=7").toInt(), 1);
    // The form's dataset could hide a blank line that was stored all the same, so the table is
    // asked as well.
    EXPECT_EQ(value("SELECT COUNT(*) FROM TEKHAR WHERE FISNO=700 AND COALESCE(STOKKOD,'')=''").toInt(), 0);
    EXPECT_EQ(satirlar("STOKKOD").size(), shown + 1);
}

TEST_F(Teklif, ARefusedSaveKeepsTheLinesOnTheForm)
{
    ac();
    duzenle();
    // An empty account code is the missing entry that makes the save refuse.
    form->teklif.FieldByName("KODU").setValue(QString());
    form->btnpost->click();
    EXPECT_EQ(form->lastSave(), RecordCycle::Result::Refused);
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Eksik bilgi girdiniz (CARI KOD)"))
                || dialogs.texts().join(" ").contains(QStringLiteral("Eksik bilgi girdiniz")))
        << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(satirlar("STOKKOD"), (QStringList{"S1", "PK", "S2"}));
    // A save would have given the line a new number. Finding 7001 still stored shows that the
    // refusal came before the lines were rewritten.
    EXPECT_EQ(value("select count(*) from TEKHAR where FISNO=700 and REFNO=7001").toInt(), 1);
}

TEST_F(Teklif, LinesMoveUpAndDownButNotPastTheEnds)
{
    ac();
    duzenle();
    DataSet& h = form->tekhar;
    h.First();
    // A negative step moves the current line up. On the first line it has nowhere to go and must
    // leave the order alone, as a positive step must on the last.
    form->SatirTasi(-1);
    EXPECT_EQ(satirlar("STOKKOD"), (QStringList{"S1", "PK", "S2"}));
    h.Last();
    form->SatirTasi(1);
    EXPECT_EQ(satirlar("STOKKOD"), (QStringList{"S1", "PK", "S2"}));
    // Record numbers count from 1, so this is PK, the middle line.
    h.setRecNo(2);
    form->SatirTasi(1);
    // The numbers stay with the positions and the contents change places: PK goes from 7002 to
    // 7003 and S2 takes 7002. Sorting by REFNO therefore gives the new order.
    EXPECT_EQ(satirlar("REFNO,STOKKOD"), (QStringList{"7001|S1", "7002|S2", "7003|PK"}));
    // The cursor follows the moved line, so a repeated command would go on moving the same one.
    EXPECT_EQ(h.FieldByName("STOKKOD").asString(), "PK");
    form->btnpost->click();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done);
    // REFNOK=0 selects the quotation's own lines and leaves out the package components, which the
    // save writes after them.
    EXPECT_EQ(rows("select STOKKOD from TEKHAR where FISNO=700 and REFNOK=0 order by REFNO"),
              (QStringList{"S1", "S2", "PK"}));
}

TEST_F(Teklif, AHeaderClickSortsTheLinesForGoodOnceConfirmed)
{
    ac();
    duzenle();
    QHeaderView* header = form->cxGrid1->view()->horizontalHeader();
    const int tutar = form->cxGrid1->columnOf("TUTAR");
    ASSERT_GE(tutar, 0);
    dialogs.answer(mrNo);
    // The header's signal is emitted directly, so the test needs neither a visible window nor
    // mouse coordinates.
    emit header->sectionClicked(tutar);
    EXPECT_EQ(satirlar("STOKKOD"), (QStringList{"S1", "PK", "S2"}));
    dialogs.clear();
    dialogs.answer(mrYes);
    emit header->sectionClicked(tutar);
    EXPECT_EQ(dialogs.texts(),
              QStringList{"\"Tutar\" alanına göre kalıcı olarak sıralama yapmak istediğinize emin misiniz?"});
    // Ascending by amount: S2 with 100, PK with 400, S1 with 1000, the reverse of the stored
    // order.
    EXPECT_EQ(satirlar("STOKKOD"), (QStringList{"S2", "PK", "S1"}));
    const QStringList refno = satirlar("REFNO");
    EXPECT_LT(refno[0].toDouble(), refno[1].toDouble());
    EXPECT_LT(refno[1].toDouble(), refno[2].toDouble());
    // Sorting hands out new numbers at once, before any save, and in the sorted order. The order
    // is permanent because the lines are read back by REFNO.
    EXPECT_GT(refno[0].toDouble(), 7004);
    form->btnpost->click();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done);
    EXPECT_EQ(rows("select STOKKOD from TEKHAR where FISNO=700 and REFNOK=0 order by REFNO"),
              (QStringList{"S2", "PK", "S1"}));
}

TEST_F(Teklif, ATypedQuantityRecomputesTheLineAndTheTotals)
{
    ac();
    duzenle();
    DataSet& h = form->tekhar;
    h.First();
    h.Edit();
    // The price is 100, so 20 pieces make 2000; with 400 for PK and 100 for S2 the total becomes
    // 2500. Both values are expected at once, before the line is posted.
    h.FieldByName("MIKTAR").setValue(20);
    EXPECT_EQ(h.FieldByName("TUTAR").asFloat(), 2000);
    EXPECT_EQ(form->teklif.FieldByName("TOPTUTAR").asFloat(), 2500);
    // Ten percent of the line's 2000 is 200, which the header shows as its line discounts.
    h.FieldByName("ISKONTO").setValue(10);
    EXPECT_EQ(form->teklif.FieldByName("SATISKTUT").asFloat(), 200);
    h.Post();
    // 2500 less 200 leaves 2300, and with 18 percent VAT 2714. The comparison allows a tiny
    // difference because 1.18 has no exact binary form.
    EXPECT_NEAR(form->teklif.FieldByName("GENTOP").asFloat(), 2300 * 1.18, 1e-9);
}

// --- Dialogs -------------------------------------------------------------------------------------

TEST_F(Teklif, SectionDiscountsGoOntoTheLinesAndAreSavedWithThem)
{
    // Two sections are made before the form reads the lines: A holds S1 and S2, B holds the
    // package alone.
    Query(db(), "update TEKHAR set TEKGRUP='A' where REFNO in (7001,7003)").exec();
    Query(db(), "update TEKHAR set TEKGRUP='B' where REFNO=7002").exec();
    ac();
    QStringList kisimlar;
    // The handler runs while the dialog is open and plays the user: it notes the sections listed,
    // gives the first one, A, ten percent and presses the apply button.
    dialogs.onModal("TfTeklif_iskonto", [&] {
        DataSet& k = fTeklif_iskonto->kisimlar;
        for (k.First(); !k.Eof(); k.Next()) kisimlar << k.FieldByName("TEKGRUP").asString();
        k.First();
        k.Edit();
        k.FieldByName("ISKYUZDE").setValue(10);
        k.Post();
        fTeklif_iskonto->btnUygula->click();
        return fTeklif_iskonto->result();
    });
    // The answers are queued in the order the messages come: yes to the question, then OK to the
    // closing notice. They must be in place before the command starts.
    dialogs.answer(mrYes);
    dialogs.answer(mrOk);
    form->KisimIskontolari1Click();
    EXPECT_EQ(kisimlar, (QStringList{"A", "B"}));
    EXPECT_EQ(dialogs.texts(), (QStringList{"Iskonto uygulamasına devam edecek misiniz?", "İşlem tamamlanmıştır"}));
    EXPECT_EQ(rows("select TEKGRUP,ISKONTO from TEKHAR where FISNO=700 and REFNOK=0 order by REFNO"),
              (QStringList{"A|10", "B|0", "A|10"}));
    // Ten percent of section A's 1000 and 100 is 110; the package in section B keeps its full 400.
    EXPECT_EQ(value("select SATISKTUT from TEKLIF where FISNO=700").toDouble(), 110);
    // Neither duzenle nor btnpost was used: the command stores the quotation itself and leaves the
    // form browsing.
    EXPECT_EQ(form->teklif.State(), DataSetState::Browse);
}

TEST_F(Teklif, TheSubTotalChangeMovesTheSpecialDiscount)
{
    ac();
    duzenle();
    // The subtotal is computed first, so that the dialog starts from 1500 and the expected
    // discount follows from a known figure.
    form->TeklifToplamHesapla();
    ASSERT_EQ(form->teklif.FieldByName("ARATUTAR").asFloat(), 1500);
    dialogs.onModal("TfTeklifTutar2", [] {
        fTeklifTutar2->edtTutar->setText("1200");
        fTeklifTutar2->btnUygula->click();
        return fTeklifTutar2->result();
    });
    form->AraToplamDegisim1Click();
    // The wanted subtotal is reached through the special discount: 1500 less 1200 gives 300, and
    // the lines' amounts are not touched.
    EXPECT_EQ(form->teklif.FieldByName("SISKONTO").asFloat(), 300);
    EXPECT_EQ(form->teklif.FieldByName("ARATUTAR").asFloat(), 1200);
}

// --- Rights and closing --------------------------------------------------------------------------

TEST_F(Teklif, AKindLessFormTakesItsRightsFromTheRecordsKind)
{
    teklif(701, "Alınan", "TA-1");
    scope.user("7");
    // Both rights are refused for the purchase module alone. The same user opening a sales
    // quotation must still see the two controls.
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_TEKLIF_ALINAN"}, {"YETKIKODU", "UPD"}, {"YETKI", "H"}});
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_TEKLIF_ALINAN"}, {"YETKIKODU", "ARATUTAR_DEG"}, {"YETKI", "H"}});
    ac(701, QString());
    EXPECT_EQ(form->EkranKodu, "0152");
    EXPECT_EQ(form->ModulKodu, "M_TEKLIF_ALINAN");
    // Visibility is asked relative to the form, so the answer does not depend on whether the
    // window itself is on screen.
    EXPECT_FALSE(form->btnedit->isVisibleTo(form));
    EXPECT_FALSE(form->AraToplamDegisim1->isVisible());
    delete form.data();
    ac(700, QString());
    // Without a kind the screen stays 0152 even for a sales quotation, which opens on 0157 when
    // its kind is given. Only the rights module follows the record.
    EXPECT_EQ(form->EkranKodu, "0152");
    EXPECT_EQ(form->ModulKodu, "M_TEKLIF");
    EXPECT_TRUE(form->btnedit->isVisibleTo(form));
    EXPECT_TRUE(form->AraToplamDegisim1->isVisible());
}

// An opener with several lists to refresh; just the quotation list is counted, since that is the
// one a closing quotation has to renew.
struct Kart : public QWidget, public AccountCardLists {
    int teklifler = 0;
    void gorusmeler_refresh() override {}
    void adresler_refresh() override {}
    void digertelefon_refresh() override {}
    void kisit_refresh() override {}
    void teklif_refresh() override { ++teklifler; }
    void siparis_refresh() override {}
    void sikayet_refresh() override {}
};

// A project card as the quotation form sees its opener: a list of quotations to read again.
struct Proje : public QWidget, public QuotationListOwner {
    int teklifler = 0;
    void teklif_refresh() override { ++teklifler; }
};

// Notes which of the two callbacks came and with what arguments, so that a new quotation and a
// changed one can be told apart.
struct Pano : public QWidget, public TeklifTakipSahibi {
    QStringList cagrilar;
    void YeniKayit_Refresh(double FisNo) override { cagrilar << QStringLiteral("yeni %1").arg(FisNo); }
    void Kayit_Refresh(const QString& SabitFiltre, double SonFisNo) override
    {
        cagrilar << SabitFiltre + QStringLiteral(" %1").arg(SonFisNo);
    }
};

TEST_F(Teklif, ClosingHandsBackToTheFormThatOpenedIt)
{
    Kart kart;
    ac(700, "Verilen", &kart);
    form->close();
    // The list is refreshed once on closing even though nothing was edited or saved.
    EXPECT_EQ(kart.teklifler, 1);

    Pano pano;
    ac(700, "Verilen", &pano);
    duzenle();
    form->btnpost->click();
    ASSERT_EQ(form->lastSave(), RecordCycle::Result::Done);
    form->close();
    // A saved existing quotation is reported through Kayit_Refresh, with a filter that selects
    // just that record. The single entry also shows that the callback for new quotations was not
    // used.
    EXPECT_EQ(pano.cagrilar, QStringList{"FISNO=700 and FISTURU='Verilen' 700"});

    Proje proje;
    ac(700, "Verilen", &proje);
    // The lock of a quotation left in edit goes with the form.
    duzenle();
    // Going into edit placed one lock row. It is counted here so that the zero at the end proves
    // its removal.
    ASSERT_EQ(count("YKILIT"), 1);
    form->teklif.FieldByName("ACIKLAMA").setValue("değişti");
    // Closing with a changed header raises a question; the answer no is prepared for it. The
    // opener's list is refreshed all the same.
    dialogs.answer(mrNo);
    form->close();
    EXPECT_EQ(proje.teklifler, 1);
    EXPECT_EQ(count("YKILIT"), 0);
}

TEST_F(Teklif, TheQuotationOpenedByNameGivesTheRealFormToTheSharedRoutines)
{
    // The opener is reached by the form's name, as routines that do not know its class would do
    // it. What comes back is a pair of dataset pointers, not the form.
    const QuotationForm f =
        quotationFormOf(formOpenerSeam()("Tfteklif", {.yeni = true, .tur = QStringLiteral("Verilen")}));
    ASSERT_TRUE(f.teklif);
    ASSERT_TRUE(f.tekhar);
    EXPECT_EQ(f.teklif->State(), DataSetState::Insert);
    EXPECT_EQ(f.teklif->FieldByName("FISTURU").asString(), "Verilen");
    // The form is found again as the top-level window whose header dataset is the very object
    // returned, compared by address. This proves that the routines work on the form's own data and
    // not on a copy.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<Tfteklif*>(w); t && &t->teklif == f.teklif) form = t;
    EXPECT_TRUE(form);
}

} // namespace
