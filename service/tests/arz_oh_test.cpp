/*
 * Tests a customer's device measurements: the list form Tfarz_oh with its history chart, the entry
 * form Tfarz_oh2 that adds, changes or removes one system's values on a slip, and the way in from
 * the slip form Tfarz_b. The fixture seeds slips, unit codes and measurements and installs its own
 * ArzEtkileri for the length of a test. The tests then drive the forms, script the dialogs they
 * raise, and compare datasets and the ARZ_OH table with expected rows. The seeded numbers, dates
 * and limits are shared by the tests, so changing one shifts expectations in several of them.
 */
#include "service/arz_oh.h"

#include "admin/registerforms.h"
#include "core/db/schema.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formregistry.h"
#include "service/arz_b.h"
#include "service/arzetki.h"
#include "service/registerforms.h"
#include "core/tests/businessfixture.h"
#include "service/tests/fixture.h"

#include <QAction>
#include <QCategoryAxis>
#include <QChart>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;

namespace {

// Overrides nothing, so the tests run with whatever the base class does by default.
struct SessizEtkiler : ArzEtkileri {};

QDateTime day(int y, int m, int d)
{
    return vx::testing::day(y, m, d);
}

class ArzOlcumTest : public vx::testing::BusinessTest {
protected:
    ArzOlcumTest()
        : BusinessTest(vx::testing::serviceTables()
                       + QStringList{"ARZ_T", "ARZ_OH", "ARZ_OK", "STOKHAR_ARZ", "STOKHAR_ARZO", "ARZ_ISLEM", "NOTYAZ",
                                     "CARIHAR"})
    {
        vx::testing::copyServiceDesigns(db());
        // The schema of this table is not read as it stands but derived by revisionSchema from
        // that of ARZ.
        createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "ARZ")));
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0027','0036')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='L_ARZ'");
        scope.user("99");
        registerServiceForms();
        registerCodeTableForms();
        // The earlier effects are kept so that the destructor can put them back.
        old = installArzEtkileri(&etki);
        insert("KART", {{"KODU", "C1"}, {"CKP", "K"}, {"FIRMA", "Birinci Ltd."}});
        for (const char* s : {"S1", "S2", "S3"}) insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", s}});
        // S9 belongs to another customer, so it must not turn up among the systems offered for C1.
        insert("TEKNIKT", {{"KODU", "C2"}, {"SISNO", "S9"}});
        // Listed by SIRANO, not by code.
        insert("ARZ_OK", {{"BIRIMKOD", "VOLT"}, {"SIRANO", 2}, {"MINDEGER", 210}, {"MAXDEGER", 230}});
        // Inserted after VOLT but with the lower SIRANO, so the entry rows come out as BASINC,
        // VOLT and not in insertion order.
        insert("ARZ_OK", {{"BIRIMKOD", "BASINC"}, {"SIRANO", 1}, {"MINDEGER", 1}, {"MAXDEGER", 2}});
        // The dates run against the numbers: by visit date the slips are 90, 110, 100, which is
        // neither their numeric order nor the order of these inserts. The history test depends on
        // that difference.
        slip(100, day(2024, 3, 10));
        slip(90, day(2024, 1, 5));
        slip(110, day(2024, 2, 1));
        // The fixture uses the row numbers 1 to 5 itself; the save test counts on 6 being the next
        // one drawn.
        olcum(1, 100, "S1", "BASINC", 1.5, 1, 2);
        olcum(2, 100, "S1", "VOLT", 220, 210, 230);
        olcum(3, 90, "S1", "BASINC", 1.2, 1, 2);
        olcum(4, 110, "S1", "BASINC", 1.8, 1, 2);
        // The only values of S2 are on slip 110: it is missing from the list of slip 100 but
        // present when all slips of C1 are listed.
        olcum(5, 110, "S2", "BASINC", 0.9, 1, 2);
    }
    ~ArzOlcumTest() override
    {
        // Entry forms are not in opened, so they are searched for until none is left. They go
        // before the lists, since each was handed a list when it was opened.
        for (Tfarz_oh2* f = vx::testing::lastWindow<Tfarz_oh2>(); f; f = vx::testing::lastWindow<Tfarz_oh2>()) delete f;
        for (const QPointer<QWidget>& f : opened)
            if (f) delete f.data();
        // Must happen here in the body: etki is a member and is destroyed right after it, which
        // would leave the installed pointer dangling.
        installArzEtkileri(old);
        resetSeams();
    }
    void slip(double afis, const QDateTime& gtarih)
    {
        insert("ARZ", {{"AFIS", afis}, {"KODU", "C1"}, {"SISNO", "S1"}, {"ISLAH", "K"}, {"GTARIH", gtarih}});
    }
    // The limits are stored with each measurement, beside those in ARZ_OK, so a row carries the
    // limits it was measured against.
    void olcum(double refno, double afis, const char* sisno, const char* birim, double v, double mn, double mx)
    {
        insert("ARZ_OH", {{"REFNO", refno}, {"AFIS", afis}, {"KODU", "C1"}, {"SISNO", sisno}, {"BIRIMKOD", birim},
                          {"OLCUM", v}, {"MINDEGER", mn}, {"MAXDEGER", mx}});
    }
    // Opens a list and registers it for deletion by the destructor; a null result is passed on for
    // the test to assert.
    Tfarz_oh* liste(const QString& kodu, double afis)
    {
        Tfarz_oh* f = arz_ohAc(kodu, afis);
        if (f) opened << f;
        return f;
    }
    // Reads one field from every row as text. A null or closed dataset gives an empty list, so a
    // comparison fails instead of crashing.
    static QStringList column(const DataSet* d, const char* field)
    {
        QStringList out;
        if (!d || !d->Active()) return out;
        for (int r = 0; r < d->RecordCount(); ++r) out << d->rowValue(r, d->FieldByName(field)).toString();
        return out;
    }
    static QStringList offered(const Tfarz_oh2& f)
    {
        QStringList out;
        for (int i = 0; i < f.cb1->count(); ++i) out << f.cb1->itemText(i);
        return out;
    }
    // The entry rows: unit code, value, limits and row number.
    static QStringList entries(const Tfarz_oh2& f)
    {
        QStringList out;
        const DataSet& d = f.tmpH;
        for (int r = 0; r < d.RecordCount(); ++r) {
            QStringList cells;
            for (const char* c : {"BIRIMKOD", "OLCUM", "MINDEGER", "MAXDEGER", "REFNO"}) {
                const QVariant v = d.rowValue(r, d.FieldByName(c));
                // A null is written as "-" to tell an empty value from a measured 0. An untouched
                // pressure row reads "BASINC|-|1|2|0", where the final 0 means it has no stored
                // row yet.
                cells << (v.isNull() ? QStringLiteral("-") : v.toString());
            }
            out << cells.join(u'|');
        }
        return out;
    }
    // Types a value into an entry row as a user would: edit, set, post. The row counts from 1
    // here, unlike rowValue above, which counts from 0; an invalid QVariant empties the value.
    static void enter(Tfarz_oh2& f, int row, const QVariant& v)
    {
        f.tmpH.setRecNo(row);
        f.tmpH.Edit();
        f.tmpH.FieldByName("OLCUM").setValue(v);
        f.tmpH.Post();
    }
    // Leaves REFNO out, because a changed system is written again under new numbers, and sorts so
    // that the result does not depend on insertion order.
    QStringList stored(double afis)
    {
        return rows("select SISNO, BIRIMKOD, OLCUM, MINDEGER, MAXDEGER from ARZ_OH where AFIS=:A order by SISNO, BIRIMKOD",
                    {{"A", afis}});
    }

    SessizEtkiler etki;
    ArzEtkileri* old = nullptr;
    // Guarded pointers, since a form may be deleted by its test or by itself before the destructor
    // gets here; the entry is then null and is skipped.
    QList<QPointer<QWidget>> opened;
};

// "I" offers the systems of C1 not yet measured on slip 100, S2 and S3, with blank rows built from
// ARZ_OK. "U" and "D" offer just the given system, already chosen, with its stored values and
// their row numbers 1 and 2.
TEST_F(ArzOlcumTest, TheSystemsOfferedAndTheEntryRowsPerMode)
{
    Tfarz_oh* l = liste("C1", 100);
    ASSERT_TRUE(l);
    struct Case {
        const char* mode;
        const char* sisno;
        QStringList offered;
        int chosen;
        QStringList entries;
        const char* button;
    } cases[] = {
        {"I", "", {"S2", "S3"}, -1, {"BASINC|-|1|2|0", "VOLT|-|210|230|0"}, "Kaydet"},
        {"U", "S1", {"S1"}, 0, {"BASINC|1.5|1|2|1", "VOLT|220|210|230|2"}, "Kaydet"},
        {"D", "S1", {"S1"}, 0, {"BASINC|1.5|1|2|1", "VOLT|220|210|230|2"}, "İptal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Tfarz_oh2* f = arz_oh2Ac(c.mode, "C1", c.sisno, 100, l);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), "Cihaz Ölçüm Bilgi Girişi");
        EXPECT_EQ(offered(*f), c.offered);
        EXPECT_EQ(f->cb1->currentIndex(), c.chosen);
        EXPECT_EQ(entries(*f), c.entries);
        EXPECT_EQ(f->tbIslem->text(), QString::fromUtf8(c.button));
        dialogs.clear();
        // An index of -1 means that no system is chosen; the click must then end in the message
        // and store nothing, which the count after the loop confirms.
        if (c.chosen < 0) {
            f->tbIslem->click();
            EXPECT_EQ(dialogs.texts(), QStringList{"Sistem seçiniz"});
        }
        delete f;
    }
    EXPECT_EQ(count("ARZ_OH"), 5);
}

TEST_F(ArzOlcumTest, ASaveWritesTheFilledValuesOnlyAndRefreshesTheList)
{
    Tfarz_oh* l = liste("C1", 100);
    ASSERT_TRUE(l);
    EXPECT_EQ(column(l->qrySistem.get(), "SISNO"), QStringList{"S1"});

    // A new system: the empty voltage writes nothing.
    l->tbYeni->click();
    Tfarz_oh2* f = vx::testing::lastWindow<Tfarz_oh2>();
    ASSERT_TRUE(f);
    // Watches for the form deleting itself; the raw pointer would tell nothing after that.
    QPointer<Tfarz_oh2> alive = f;
    f->cb1->setCurrentIndex(f->cb1->findText("S3"));
    enter(*f, 1, 1.4);
    dialogs.clear();
    f->tbIslem->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"İşlem tamalanmıştır"});
    // Deferred deletes are normally handled when control returns to the event loop, which does not
    // happen inside a test, so they are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "the entry form closes";
    EXPECT_EQ(stored(100), (QStringList{"S1|BASINC|1.5|1|2", "S1|VOLT|220|210|230", "S3|BASINC|1.4|1|2"}));
    EXPECT_EQ(value("select REFNO from ARZ_OH where SISNO='S3'").toInt(), 6);
    EXPECT_EQ(value("select KODU from ARZ_OH where SISNO='S3'").toString(), "C1");
    EXPECT_EQ(column(l->qrySistem.get(), "SISNO"), (QStringList{"S1", "S3"}));

    // Changed: the emptied voltage goes, the pressure is written again under a new number.
    ASSERT_TRUE(l->qrySistem->Locate("SISNO", "S1"));
    l->tbDuzelt->click();
    f = vx::testing::lastWindow<Tfarz_oh2>();
    ASSERT_TRUE(f);
    enter(*f, 1, 1.7);
    enter(*f, 2, QVariant());
    f->tbIslem->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(stored(100), (QStringList{"S1|BASINC|1.7|1|2", "S3|BASINC|1.4|1|2"}));
    // Number 7 instead of the old 1 shows that the row was deleted and inserted again, not updated
    // in place.
    EXPECT_EQ(value("select REFNO from ARZ_OH where AFIS=100 and SISNO='S1'").toInt(), 7);

    // Removed: the system's values on this slip only.
    ASSERT_TRUE(l->qrySistem->Locate("SISNO", "S3"));
    l->tbIptal->click();
    f = vx::testing::lastWindow<Tfarz_oh2>();
    ASSERT_TRUE(f);
    f->tbIslem->click();
    EXPECT_EQ(stored(100), QStringList{"S1|BASINC|1.7|1|2"});
    // Five rows at the start, plus one for S3, less one when the two values of S1 became one, less
    // the removed S3, leaves four.
    EXPECT_EQ(count("ARZ_OH"), 4);
}

TEST_F(ArzOlcumTest, AFailureMidSaveLeavesTheValuesAsTheyWere)
{
    Tfarz_oh* l = liste("C1", 100);
    ASSERT_TRUE(l);
    Tfarz_oh2* f = arz_oh2Ac("U", "C1", "S1", 100, l);
    ASSERT_TRUE(f);
    enter(*f, 1, 1.9);
    // The deletes run, then no number can be drawn for the first insert.
    db().exec("DROP TABLE NOLAR");
    dialogs.clear();
    // The handler is called directly so that the exception reaches this macro; through a click it
    // would have to pass Qt's signal dispatch, which does not support exceptions.
    EXPECT_ANY_THROW(f->tbIslemClick());
    // Both old rows are back although their deletes had run, so the deletes and inserts must stay
    // within one transaction.
    EXPECT_EQ(stored(100), (QStringList{"S1|BASINC|1.5|1|2", "S1|VOLT|220|210|230"}));
    EXPECT_FALSE(dialogs.texts().contains("İşlem tamalanmıştır"));
    EXPECT_TRUE(f->isVisible()) << "the entry stays open with what was typed";
}

TEST_F(ArzOlcumTest, TheHistoryFollowsTheVisitDatesAcrossSlipsAndDrawsTheChart)
{
    Tfarz_oh* l = liste("C1", 100);
    ASSERT_TRUE(l);
    EXPECT_EQ(column(l->qryOlcum.get(), "BIRIMKOD"), (QStringList{"BASINC", "VOLT"}));
    EXPECT_EQ(l->lblOlcum->text(), "Cihaz Ölçüm Değerleri C1 S1");
    // The second caption adds the unit code of the current row, BASINC being the first, and the
    // history and chart follow that same unit.
    EXPECT_EQ(l->lblGecmis->text(), "Cihaz Ölçüm Değerleri C1 S1 - BASINC");
    EXPECT_EQ(column(l->qryOlcum2.get(), "AFIS"), (QStringList{"90", "110", "100"}));
    EXPECT_EQ(column(&l->tmpGrafik, "OLCUM"), (QStringList{"1.2", "1.8", "1.5"}));
    ASSERT_EQ(l->Series1->count(), 3);
    // The x value is the visit's position from 0, so point 1 is the February visit on slip 110.
    // Series1 holds the measurements, Series2 the lower limits and Series3 the upper ones.
    EXPECT_EQ(l->Series1->at(1), QPointF(1, 1.8));
    EXPECT_EQ(l->Series2->at(0).y(), 1);
    EXPECT_EQ(l->Series3->at(2).y(), 2);
    EXPECT_EQ(l->Series1->name(), "Ölçüm");
    EXPECT_EQ(l->Series1->pen().color(), QColor(Qt::red));
    EXPECT_EQ(l->Series3->pen().color(), QColor(0, 128, 255));
    EXPECT_FALSE(l->Series1->pointsVisible());
    auto* x = qobject_cast<QCategoryAxis*>(l->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(x);
    // The dates appear only as axis labels, so visits are evenly spaced however far apart they
    // were.
    EXPECT_EQ(x->categoriesLabels(), (QStringList{"05.01.2024", "01.02.2024", "10.03.2024"}));
    EXPECT_TRUE(l->chart()->title().isEmpty());

    // The voltage: one visit.
    ASSERT_TRUE(l->qryOlcum->Locate("BIRIMKOD", "VOLT"));
    // Called by hand because Locate moves the row without a mouse click on the grid.
    l->cxG2View1CellClick();
    EXPECT_EQ(column(&l->tmpGrafik, "OLCUM"), QStringList{"220"});
    // Another system of the slip's customer, measured on another slip only: not on this slip.
    EXPECT_FALSE(l->qrySistem->Locate("SISNO", "S2"));
}

TEST_F(ArzOlcumTest, TheChartSavedAsABitmapWithItsTitle)
{
    QTemporaryDir tmp;
    Tfarz_oh* l = liste("C1", 100);
    ASSERT_TRUE(l);
    l->resize(1000, 700);
    const QString file = tmp.filePath("olcum.bmp");
    // Runs in place of the user while the save dialog is up. By then the title has been asked for
    // and set, which is why it can be checked here.
    dialogs.onModal("SaveDialog1", [&] {
        EXPECT_EQ(l->chart()->title(), "Kombi basıncı") << "the title shows while it is saved";
        l->SaveDialog1->selectFile(file);
        return int(QDialog::Accepted);
    });
    // Cancelled title: nothing.
    dialogs.cancelInput();
    l->ToolButton1->click();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(l->chart()->title().isEmpty());

    dialogs.clear();
    dialogs.answerInput("Kombi basıncı");
    l->ToolButton1->click();
    EXPECT_EQ(dialogs.lastText(), "BMP dosyası oluşturuldu");
    EXPECT_EQ(dialogs.shown().value(0).text, "Başlık");
    EXPECT_EQ(dialogs.shown().value(0).caption, "Rapor");
    const QImage bmp(file);
    ASSERT_FALSE(bmp.isNull());
    EXPECT_GE(bmp.width(), 400);
    EXPECT_EQ(bmp.pixelColor(2, 2), QColor(Qt::white));
    // The title belongs to the one output only and is taken off the chart again afterwards.
    EXPECT_TRUE(l->chart()->title().isEmpty());
    // Keeps a copy of the picture for viewing when VX_SHOT_DIR is set; otherwise nothing happens.
    if (const QString dir = qEnvironmentVariable("VX_SHOT_DIR"); !dir.isEmpty()) QFile::copy(file, dir + "/arz_oh-chart.bmp");

    // Printed: the print dialog first, then the title; landscape.
    const QString pdf = tmp.filePath("olcum.pdf");
    bool landscape = false;
    dialogs.onModal("PrintDialog1", [&] {
        auto* d = l->findChild<QPrintDialog*>("PrintDialog1");
        // Sends the output to a PDF file, so the test needs no printer and has something to
        // measure.
        d->printer()->setOutputFormat(QPrinter::PdfFormat);
        d->printer()->setOutputFileName(pdf);
        // Read while the dialog is up, which shows that landscape was set before it opened and not
        // after it was accepted.
        landscape = d->printer()->pageLayout().orientation() == QPageLayout::Landscape;
        return int(QDialog::Accepted);
    });
    dialogs.clear();
    dialogs.answerInput("Basınç geçmişi");
    l->ToolButton4->click();
    EXPECT_TRUE(landscape);
    // A missing file has size 0, so this fails both when nothing was written and when the document
    // is next to empty.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_EQ(dialogs.shown().value(0).kind, "modal");
    EXPECT_TRUE(l->chart()->title().isEmpty());
}

TEST_F(ArzOlcumTest, FromTheMenuNothingIsListedUntilACustomerAndTheButtonsFollowTheRights)
{
    // An empty customer and slip number 0 stand for opening from the menu: the customer can be
    // typed, and the three entry buttons stay disabled even after a customer is listed, as there
    // is no slip to write to.
    Tfarz_oh* m = liste(QString(), 0);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->windowTitle(), "Cihaz Ölçüm Bilgileri");
    for (QToolButton* b : {m->tbYeni, m->tbDuzelt, m->tbIptal}) EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(m->Edit1->isEnabled());
    EXPECT_TRUE(m->Button1->isEnabled());
    EXPECT_EQ(m->Edit1->XlTable, "KART");
    EXPECT_EQ(m->Edit1->XlFilter, "CKP<>'P'");
    EXPECT_EQ(m->cxG1->dataSet(), nullptr);
    m->Edit1->setText("C1");
    m->Button1->click();
    // Every slip of the customer.
    EXPECT_EQ(column(m->qrySistem.get(), "SISNO"), (QStringList{"S1", "S2"}));
    // The values of the first system over all its visits, in the unit codes' order.
    EXPECT_EQ(column(m->qryOlcum.get(), "AFIS"), (QStringList{"100", "90", "110", "100"}));
    EXPECT_EQ(count("ARZ_OH"), 5);
    for (QToolButton* b : {m->tbYeni, m->tbDuzelt, m->tbIptal}) EXPECT_FALSE(b->isEnabled());

    // On a slip, each button needs its sub-right.
    scope.user("7");
    struct Case {
        const char* denied;
        bool yeni, duzelt, iptal;
    } cases[] = {{"", true, true, true}, {"INS", false, true, true}, {"UPD", true, false, true}, {"DEL", true, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.denied);
        // Clears the refusal of the previous round, so each case denies at most one right. With no
        // row at all, as in the first case, every button is enabled.
        db().exec("delete from YETKIH");
        if (*c.denied)
            insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_CIHAZOLCUM"}, {"YETKIKODU", c.denied}, {"YETKI", "H"}});
        Tfarz_oh* f = liste("C1", 100);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->tbYeni->isEnabled(), c.yeni);
        EXPECT_EQ(f->tbDuzelt->isEnabled(), c.duzelt);
        EXPECT_EQ(f->tbIptal->isEnabled(), c.iptal);
        EXPECT_FALSE(f->Edit1->isEnabled());
        EXPECT_FALSE(f->Button1->isEnabled());
        EXPECT_EQ(f->Edit1->text(), "C1");
        // Deleted within the round so that lists do not pile up; its entry in opened turns null.
        delete f;
    }
    const DeclaredForm* d = formOfMenuCode("021001");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->declaration.formClass, "Tfarz_oh");
}

TEST_F(ArzOlcumTest, TheSlipOpensTheMeasurementsOfItsCustomerAndNumber)
{
    Tfarz_b* s = arz_bAc(false, arzKosulu(100), false, QString(), QString(), nullptr, 0, QString(), QStringLiteral("1"));
    ASSERT_TRUE(s);
    opened << s;
    EXPECT_EQ(s->CihazOlcumleri1->text(), "Cihaz Ölçümleri");
    EXPECT_EQ(s->CihazOlcumleri1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_O));
    // Leaves the slip with an unsaved change. The measurements must then refuse to open, and open
    // only once the change is cancelled.
    s->dSet.FieldByName("BARIZ").setValue("Değişti");
    dialogs.clear();
    s->CihazOlcumleri1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
    EXPECT_EQ(vx::testing::lastWindow<Tfarz_oh>(), nullptr);
    s->btncancel->click();
    s->CihazOlcumleri1->trigger();
    Tfarz_oh* l = vx::testing::lastWindow<Tfarz_oh>();
    ASSERT_TRUE(l);
    opened << l;
    EXPECT_EQ(l->Kodu, "C1");
    EXPECT_EQ(l->AFis, 100);
    EXPECT_EQ(column(l->qrySistem.get(), "SISNO"), QStringList{"S1"});
}

} // namespace
