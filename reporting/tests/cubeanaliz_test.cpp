// The cube window: opened from parallel lists, its table with the total colour, the chart's
// menus, every output after the title question, arrangements saved and loaded, dimensions
// dragged between the areas. With VX_SHOT_DIR set, pictures of the table and the chart.
#include "reporting/cubeanaliz.h"

#include "core/cubeseam.h"
#include "core/dataset/dataset.h"
#include "core/tests/businessfixture.h"
#include "core/session.h"
#include "framework/tests/xlsxread.h"
#include "reporting/pivotview.h"
#include "reporting/registerforms.h"
#include "testing/openedfiles.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPieSeries>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using namespace vx;

namespace {

// The fixture fills an in-memory dataset of 36 records and opens one cube window on it. Tests
// script the dialogs first through exportTo, printTo and the dialog host, then call the window's
// click methods directly, so no modal dialog waits for a user. Files go to a temporary folder that
// disappears with the fixture.
class CubeForm : public vx::testing::BusinessTest {
protected:
    CubeForm() : BusinessTest({}) {}
    void SetUp() override
    {
        // A failed ASSERT in SetUp makes googletest skip the test body but still run TearDown,
        // where deleting the null form does nothing.
        ASSERT_TRUE(tmp.isValid());
        // Set before the window opens: the first test expects its load and save dialogs to start
        // in this folder.
        param("REPORT_PATH", tmp.path());
        // Two decimals for amounts; the expected cell texts such as "3.606,75" depend on it.
        session().TutarOndalik = 2;
        d.addField("BOLGE", u'V', 20);
        d.addField("URUN", u'V', 20);
        d.addField("AY", u'V', 7);
        d.addField("TUTAR", u'F');
        d.addField("FISNO", u'V', 10);
        d.Open();
        // The last region carries '<', '>' and '&', so each output can be checked for how it
        // escapes text. The Turkish letters check the sort order.
        const char* regions[] = {"Ege", "Marmara", "İç Anadolu", "<Karadeniz & Co>"};
        const char* products[] = {"Vida", "Somun", "Pul"};
        int n = 0;
        // The amount encodes its own origin: region thousands, product hundreds, month units and a
        // quarter. Ege (r = 0), Pul (p = 2), February (m = 2) gives 1000 + 200 + 2 + 0,25 =
        // 1202,25, so a wrong sum shows which part was added wrongly.
        for (int r = 0; r < 4; ++r)
            for (int p = 0; p < 3; ++p)
                for (int m = 1; m <= 3; ++m)
                    d.appendRow({QString::fromUtf8(regions[r]), QString::fromUtf8(products[p]), QStringLiteral("2026-%1").arg(m, 2, 10, QChar(u'0')),
                                 1000.0 * (r + 1) + 100.0 * p + m + 0.25, QStringLiteral("F%1").arg(++n)});
        // The six lists are parallel, one entry per field. YOKALAN is not a field of the dataset
        // and is expected in no area, although it asks for the rows. TUTAR becomes a summary
        // through its kind, though its area is dgNone, and FISNO of unknown kind is neither
        // dimension nor summary.
        form = cubeAnalizAc(&d, "Satış Analizi", {"BOLGE", "URUN", "AY", "TUTAR", "FISNO", "YOKALAN"},
                            {"Bölge", "Ürün", "Ay", "Tutar", "Fiş", "Yok"},
                            {dsDimension, dsDimension, dsDimension, dsSummary, dsUnknown, dsDimension},
                            {dgRow, dgCol, dgPage, dgNone, dgNone, dgRow}, {ftSum, ftSum, ftSum, ftSum, ftCount, ftSum});
        ASSERT_TRUE(form);
        form->resize(1100, 700);
    }
    // The window was opened on `d`, so it has to go before the members are destroyed, which
    // happens after TearDown.
    void TearDown() override { delete form; }

    // The export dialog answers with a file of the temporary folder.
    void exportTo(const QString& name)
    {
        // The handler runs later, when the window opens its dialog, so `name` is captured by
        // value. It picks the file in the dialog itself, because the window reads the choice from
        // there after the accepted result.
        dialogs.onModal("ExportDialog", [this, name] {
            form->ExportDialog->selectFile(tmp.filePath(name));
            return int(QDialog::Accepted);
        });
    }
    QString cell(int r, int c) const { return form->tableModel()->text(r, c); }
    // The print dialog answers with a printer that writes the PDF file `name`.
    void printTo(const QString& name)
    {
        dialogs.onModal("PrintDialog1", [this, name] {
            // Looked up by object name while the dialog is open. The local `d` hides the fixture's
            // dataset of the same name.
            auto* d = form->findChild<QPrintDialog*>("PrintDialog1");
            // With the PDF format set, the same print path runs without a real printer and leaves
            // a file whose text can be read back.
            d->printer()->setOutputFormat(QPrinter::PdfFormat);
            d->printer()->setOutputFileName(tmp.filePath(name));
            return int(QDialog::Accepted);
        });
    }

    QTemporaryDir tmp;
    DataSet d;
    TfcubeAnaliz* form = nullptr;
};

} // namespace

// The caption, the areas as handed, the sums with the amount decimals, totals in their colour.
TEST_F(CubeForm, OpensWithTheFieldsInTheirAreas)
{
    // The caption argument serves as window title here and as the chart's first title in
    // ChartMenus.
    EXPECT_EQ(form->windowTitle(), "Satış Analizi");
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabTablo);
    EXPECT_EQ(QDir(form->LoadDialog->directory()), QDir(tmp.path())) << "the cube reports' folder";
    EXPECT_EQ(QDir(form->SaveDialog->directory()), QDir(tmp.path()));
    EXPECT_EQ(form->hcAnaliz.area(dgRow), QStringList{"BOLGE"});
    EXPECT_EQ(form->hcAnaliz.area(dgCol), QStringList{"URUN"});
    EXPECT_EQ(form->hcAnaliz.area(dgPage), QStringList{"AY"});
    // Only TUTAR is a summary, and its ftSum arrives as the single function Topla.
    ASSERT_EQ(form->hcAnaliz.summaries().size(), 1);
    EXPECT_EQ(form->hcAnaliz.summaries()[0].functions, QList<PivotFunction>{PivotFunction::Topla});

    // Rows: Ege, İç Anadolu, Marmara, <Karadeniz & Co> in Turkish order ('<' first), then the total.
    const PivotTableModel* m = form->tableModel();
    // Row 0 holds the product captions and row 1 the region caption with the measure names, so
    // data starts at row 2. Column 0 holds the regions, columns 1 to 3 the products Pul, Somun and
    // Vida, column 4 the total.
    ASSERT_EQ(m->headerRows(), 2);
    ASSERT_EQ(m->headerColumns(), 1);
    EXPECT_EQ(cell(1, 0), "Bölge");
    EXPECT_EQ(cell(0, 0), "Ürün");
    EXPECT_EQ(cell(0, 1), "Pul");
    EXPECT_EQ(cell(1, 1), "Tutar Topla");
    EXPECT_EQ(cell(0, 4), "Genel Toplam");
    EXPECT_EQ(cell(2, 0), "<Karadeniz & Co>");
    EXPECT_EQ(cell(3, 0), "Ege");
    EXPECT_EQ(cell(4, 0), "İç Anadolu");
    EXPECT_EQ(cell(6, 0), "Genel Toplam");
    // Ege, Pul: 1200 + 1..3 + 0.75
    EXPECT_EQ(cell(3, 1), "3.606,75");
    // An ordinary cell returns no background at all; the total column, the total row and the total
    // row's header share one colour.
    EXPECT_EQ(m->data(m->index(3, 1), Qt::BackgroundRole), QVariant());
    EXPECT_EQ(m->data(m->index(3, 4), Qt::BackgroundRole).value<QColor>(), QColor(0xF2, 0xEB, 0xB5));
    EXPECT_EQ(m->data(m->index(6, 1), Qt::BackgroundRole).value<QColor>(), QColor(0xF2, 0xEB, 0xB5));
    EXPECT_EQ(m->data(m->index(6, 0), Qt::BackgroundRole).value<QColor>(), QColor(0xF2, 0xEB, 0xB5));
    // The region thousands add up to 10.000 and occur 9 times, the product hundreds to 300 and
    // occur 12 times, the months to 6 and occur 12 times; 36 quarters make 9,00.
    EXPECT_EQ(cell(6, 4), "93.681,00") << "36 records: 90.000 by region, 3.600 by product, 72 by month, 36 quarters";

    // Pictures are made only when the variable names a folder; unset or empty, the test ends here.
    // Events are processed before each grab so that pending layout and painting are done.
    if (const QString dir = qEnvironmentVariable("VX_SHOT_DIR"); !dir.isEmpty()) {
        form->show();
        QApplication::processEvents();
        form->grab().save(dir + "/cube-table.png");
        form->PageControl1->setCurrentWidget(form->TabGrafik);
        QApplication::processEvents();
        form->grab().save(dir + "/cube-chart.png");
        form->chooseChartItem(form->mnSeri, PivotChartOptions::Pie);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        form->grab().save(dir + "/cube-chart-pie.png");
    }
}

TEST_F(CubeForm, EmptyListsOpenAnEmptyCube)
{
    // No parent is given, so the test deletes this window itself. With no fields the table still
    // has its two header rows and nothing below them.
    TfcubeAnaliz* empty = cubeAnalizAc(&d, "Boş", {}, {}, {}, {}, {});
    EXPECT_EQ(empty->windowTitle(), "Boş");
    EXPECT_EQ(empty->hcAnaliz.measures().size(), 0);
    EXPECT_EQ(empty->tableModel()->rowCount(), 2);
    delete empty;
}

// Forms that do not link the report engine open the cube through its seam.
TEST_F(CubeForm, TheSeamOpensTheCubeForFormsOutsideTheReportEngine)
{
    // Has to come before the seam is called below, since the window is reached only through that
    // seam and not by a direct call.
    registerReportingForms();
    // The owner lives on the stack and is the window's parent: the window is found among its
    // children and deleted with it.
    QWidget owner;
    // TUTAR is handed with the page area but is a dsSummary: it has to show up among the
    // summaries, leaving two dimensions. ftCount turns its measure into a count, hence the caption
    // "Adet".
    cubeAnalizAcSeam()(&d, "Anket Yönetimi", {"BOLGE", "URUN", "TUTAR"}, {"Bölge", "Ürün", "Tutar"},
                       {dsDimension, dsDimension, dsSummary}, {dgRow, dgPage, dgPage}, {ftCount, ftCount, ftCount}, &owner);
    auto* opened = owner.findChild<TfcubeAnaliz*>();
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->windowTitle(), "Anket Yönetimi");
    ASSERT_EQ(opened->hcAnaliz.summaries().size(), 1);
    EXPECT_EQ(opened->hcAnaliz.summaries()[0].caption, "Tutar");
    EXPECT_EQ(opened->hcAnaliz.measures()[0].caption(), "Adet"); // counted
    ASSERT_EQ(opened->hcAnaliz.dimensions().size(), 2);
    EXPECT_EQ(opened->hcAnaliz.dimensions()[0].area, dgRow);
    EXPECT_EQ(opened->hcAnaliz.dimensions()[1].area, dgPage);
}

// The chart follows its menus: by rows or columns, the series kind, the sort; each choice
// becomes the button's text and hint.
TEST_F(CubeForm, ChartMenus)
{
    // The window draws a new chart at each change.
    auto chart = [this] { return form->hcChart->chart(); };
    EXPECT_EQ(chart()->title(), "Satış Analizi");
    // The hints before any choice show the defaults: bars, categories from the rows, strong
    // colours for high values.
    EXPECT_EQ(form->btnSeri->toolTip(), "Bar");
    EXPECT_EQ(form->btnBoyut->toolTip(), "Satır");
    EXPECT_EQ(form->btnRenk->toolTip(), "Yüksek değerler canlı renk");
    ASSERT_EQ(chart()->series().size(), 1);
    // A bar chart is one series holding a set per product, unlike the line, point and area charts
    // below, which have a series per member.
    auto* bars = qobject_cast<QAbstractBarSeries*>(chart()->series().first());
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->count(), 3) << "one set per product";
    // The hottest set holds the highest total (Pul has the highest amounts).
    QBarSet* hottest = nullptr;
    // A lower hue lies nearer to red, so the set with the smallest hue is taken as the hottest.
    for (QBarSet* s : bars->barSets())
        if (!hottest || s->color().hue() < hottest->color().hue()) hottest = s;
    EXPECT_EQ(hottest->label(), "Pul");
    // Member texts reach the chart escaped, since its labels are rich text.
    auto* axis = qobject_cast<QBarCategoryAxis*>(chart()->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(axis);
    // The first category is the region that sorts first. The escaping belongs to the chart only:
    // pivotChartData below returns the same member as plain text.
    EXPECT_EQ(axis->categories().value(0), "&lt;Karadeniz &amp; Co&gt;");

    const PivotChartData byRows = pivotChartData(form->hcAnaliz, form->ChartOptions);
    EXPECT_EQ(byRows.categories, QStringList({"<Karadeniz & Co>", "Ege", "İç Anadolu", "Marmara"}));
    // By columns the products become the categories and the four regions the series, which the
    // series counts further down rely on.
    form->chooseChartItem(form->mnBoyut, PivotChartOptions::ByColumns);
    EXPECT_EQ(pivotChartData(form->hcAnaliz, form->ChartOptions).categories, QStringList({"Pul", "Somun", "Vida"}));
    // The product totals are Pul 32.427, Somun 31.227 and Vida 30.027, so descending by value
    // gives the same order as by name. Pul: 10.000 × 3 months + 200 × 12 + 6 × 4 + 12 quarters.
    form->chooseChartItem(form->mnSirala, PivotChartOptions::ByValue);
    EXPECT_EQ(pivotChartData(form->hcAnaliz, form->ChartOptions).categories, QStringList({"Pul", "Somun", "Vida"}));
    EXPECT_EQ(form->btnSirala->toolTip(), "Değerlere göre sıralı");

    // A pie shows one slice per category, here the three products, inside a single series.
    form->chooseChartItem(form->mnSeri, PivotChartOptions::Pie);
    ASSERT_EQ(chart()->series().size(), 1);
    auto* pie = qobject_cast<QPieSeries*>(chart()->series().first());
    ASSERT_TRUE(pie);
    EXPECT_EQ(pie->count(), 3);
    EXPECT_TRUE(chart()->axes().isEmpty()) << "a pie has no axes";
    EXPECT_EQ(form->btnSeri->text(), "Pie");
    for (int s : {PivotChartOptions::Line, PivotChartOptions::Point, PivotChartOptions::Area}) {
        form->chooseChartItem(form->mnSeri, s);
        EXPECT_EQ(chart()->series().size(), 4) << "one series per region, kind " << s;
    }
    form->chooseChartItem(form->mnSeri, PivotChartOptions::HorizontalBar);
    // Bars again put everything into one series, now with a set per region because the chart is
    // still by columns.
    ASSERT_EQ(chart()->series().size(), 1);
    EXPECT_EQ(chart()->series().first()->type(), QAbstractSeries::SeriesTypeHorizontalBar);
    EXPECT_EQ(qobject_cast<QAbstractBarSeries*>(chart()->series().first())->count(), 4);
    // The menus hold the items in order.
    QStringList items;
    for (QAction* a : form->mnSeri->actions()) items << a->text();
    EXPECT_EQ(items, QStringList({"Bar", "Line", "Horizontal bar", "Point", "Pie", "Area"}));
}

// Each table output asks the title first; a cancelled title writes nothing and says nothing.
TEST_F(CubeForm, TableOutputs)
{
    // Without a title the export must stop before its file dialog; no ExportDialog answer is
    // scripted at this point, and the folder has to stay empty.
    dialogs.cancelInput();
    form->TabloPdfClick();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::Files).isEmpty());

    // The title carries markup characters on purpose: Excel has to keep them as typed, HTML has to
    // escape them.
    dialogs.answerInput("Bölge <Satış> & Ürün");
    exportTo("kup.xlsx");
    form->TabloXlsClick();
    EXPECT_EQ(dialogs.lastText(), "Excel dosyası oluşturuldu");
    // The title is in row 1 and the table starts at row 3, so table row r stands in sheet row r +
    // 3. Bölge at table row 1 is A4 and Ege at table row 3 is A6.
    const auto x = vx::testing::readXlsx(tmp.filePath("kup.xlsx"));
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.text("A1"), "Bölge <Satış> & Ürün");
    EXPECT_EQ(x.text("A4"), "Bölge");
    EXPECT_EQ(x.text("A6"), "Ege");
    // The amount is stored as a number and not as its formatted text, so the sheet can calculate
    // with it.
    EXPECT_EQ(x.typeOf.value("B6"), "n");
    EXPECT_DOUBLE_EQ(x.text("B6").toDouble(), 3606.75);

    // Catches the request to open the finished page. The HTML output hands its file over for
    // opening, where the Excel, PDF and BMP outputs show a message.
    vx::testing::OpenedFiles opened;
    dialogs.answerInput("Bölge <Satış> & Ürün");
    exportTo("kup.htm");
    form->TabloHtmlClick();
    EXPECT_EQ(opened.paths, QStringList{tmp.filePath("kup.htm")});
    QFile html(tmp.filePath("kup.htm"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(html.readAll());
    EXPECT_TRUE(page.contains("<title>Bölge &lt;Satış&gt; &amp; Ürün</title>"));
    EXPECT_TRUE(page.contains("&lt;Karadeniz &amp; Co&gt;"));
    // A raw "<Karadeniz" would mean that a member text got into the page as markup.
    EXPECT_FALSE(page.contains("<Karadeniz"));
    EXPECT_TRUE(page.contains("3.606,75"));

    dialogs.answerInput("Satış Tablosu");
    exportTo("kup.pdf");
    form->TabloPdfClick();
    EXPECT_EQ(dialogs.lastText(), "PDF dosyası oluşturuldu");
    QProcess text;
    // The "-" makes pdftotext write to its standard output. If the program is missing,
    // waitForFinished returns false and the test stops here.
    text.start("pdftotext", {"-layout", tmp.filePath("kup.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(pdf.contains("Satış Tablosu"));
    EXPECT_TRUE(pdf.contains("3.606,75"));
    EXPECT_TRUE(pdf.contains("Genel Toplam"));
    // QFile::copy does not replace an existing file, so an earlier copy in the picture folder
    // stays as it was.
    if (const QString dir = qEnvironmentVariable("VX_SHOT_DIR"); !dir.isEmpty()) QFile::copy(tmp.filePath("kup.pdf"), dir + "/cube-table.pdf");

    dialogs.answerInput("Satış Tablosu");
    exportTo("kup.bmp");
    form->TabloBmpClick();
    EXPECT_EQ(dialogs.lastText(), "BMP dosyası oluşturuldu");
    const QImage bmp(tmp.filePath("kup.bmp"));
    // A picture that failed to load has width 0, so this also checks that the file is readable.
    EXPECT_GT(bmp.width(), 300);

    // The printed table, through a printer that writes a file.
    dialogs.answerInput("Basılı Tablo");
    printTo("baski.pdf");
    form->TabloYazdirClick();
    // The same QProcess can be started again because the first run has finished.
    text.start("pdftotext", {tmp.filePath("baski.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains("Basılı Tablo"));
}

// The chart outputs: the printed chart asks after the print dialog; the title replaces the chart's.
TEST_F(CubeForm, ChartOutputs)
{
    dialogs.answerInput("Bölgeler");
    exportTo("grafik.bmp");
    // The title typed for the output stays in the window's chart afterwards, which the next lines
    // read from hcChart.
    form->GrafikBmpClick();
    EXPECT_EQ(dialogs.lastText(), "BMP dosyası oluşturuldu");
    EXPECT_EQ(form->hcChart->chart()->title(), "Bölgeler");
    const QImage bmp(tmp.filePath("grafik.bmp"));
    ASSERT_FALSE(bmp.isNull());
    EXPECT_GE(bmp.width(), 400);

    dialogs.answerInput("Basılı Grafik");
    // The title answer and the printer answer are scripted independently, so their order here need
    // not match the order in which the window asks.
    printTo("grafik.pdf");
    form->GrafikYazdirClick();
    EXPECT_EQ(form->hcChart->chart()->title(), "Basılı Grafik");
    if (const QString dir = qEnvironmentVariable("VX_SHOT_DIR"); !dir.isEmpty()) {
        QFile::copy(tmp.filePath("grafik.pdf"), dir + "/cube-chart-print.pdf");
        QFile::copy(tmp.filePath("grafik.bmp"), dir + "/cube-chart.bmp");
    }
    QProcess text;
    text.start("pdftotext", {tmp.filePath("grafik.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    // The PDF's text may carry the "fi" ligature.
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).contains("Basılı Grafik"));
}

// A dimension moved in the area editor rearranges the table; the arrangement saved to a
// ".hc" file loads back into another window of the same analysis.
TEST_F(CubeForm, AreasAndArrangementFiles)
{
    // The test works on the editor's list widgets directly. They are the view the cube follows, so
    // each change to them has to end up in the cube's areas.
    PivotAreaEditor* e = form->AlanDuzenleyici;
    QListWidget* pages = e->list(dgPage);
    ASSERT_EQ(pages->count(), 1);
    // A drop as the list views make it: the item's data dropped on the row list, then taken
    // from the page list; the cube follows once the event loop runs.
    QListWidget* rows = e->list(dgRow);
    // The model hands over the mime data with its ownership, hence the unique_ptr. Row
    // rows->count() drops the item behind BOLGE, which gives the order BOLGE, AY.
    std::unique_ptr<QMimeData> dragged(pages->model()->mimeData({pages->model()->index(0, 0)}));
    ASSERT_TRUE(rows->model()->dropMimeData(dragged.get(), Qt::MoveAction, rows->count(), 0, {}));
    // takeItem gives the item to the caller, so it is deleted here. Between the drop and this line
    // AY stands in both lists; the cube must not read them in that state.
    delete pages->takeItem(0);
    EXPECT_EQ(form->hcAnaliz.area(dgRow), QStringList{"BOLGE"}) << "not before the drop has ended";
    QApplication::processEvents();
    EXPECT_EQ(form->hcAnaliz.area(dgRow), QStringList({"BOLGE", "AY"}));
    // With two row dimensions the table has two header columns. Three months take rows 2 to 4 and
    // the region's subtotal follows at row 5.
    EXPECT_EQ(cell(2, 0), "<Karadeniz & Co>");
    EXPECT_EQ(cell(2, 1), "2026-01");
    EXPECT_EQ(cell(5, 1), "<Karadeniz & Co> Toplam");
    // Ortalama too, as a percentage of the column.
    e->summaryList()->setCurrentRow(0);
    e->functionList()->item(int(PivotFunction::Ortalama))->setCheckState(Qt::Checked);
    EXPECT_EQ(form->hcAnaliz.measures().size(), 2);
    form->chooseChartItem(form->mnSeri, PivotChartOptions::Line);

    dialogs.onModal("SaveDialog", [this] {
        // Typed without an extension; the window has to add ".hc", as the check for "satis.hc"
        // shows.
        form->SaveDialog->selectFile(tmp.filePath("satis"));
        return int(QDialog::Accepted);
    });
    form->RaporKaydetClick();
    ASSERT_TRUE(QFileInfo::exists(tmp.filePath("satis.hc")));

    // The second window starts with AY on the page and only the sum, so a table equal to the first
    // one can only come from the loaded file.
    TfcubeAnaliz* other = cubeAnalizAc(&d, "Satış Analizi", {"BOLGE", "URUN", "AY", "TUTAR"}, {"Bölge", "Ürün", "Ay", "Tutar"},
                                       {dsDimension, dsDimension, dsDimension, dsSummary}, {dgRow, dgCol, dgPage, dgNone},
                                       {ftSum, ftSum, ftSum, ftSum});
    // The handler needs the window it answers for: each TfcubeAnaliz has its own LoadDialog.
    dialogs.onModal("LoadDialog", [this, other] {
        other->LoadDialog->selectFile(tmp.filePath("satis.hc"));
        return int(QDialog::Accepted);
    });
    other->RaporYukleClick();
    EXPECT_EQ(other->hcAnaliz.area(dgRow), QStringList({"BOLGE", "AY"}));
    EXPECT_EQ(other->AlanDuzenleyici->list(dgRow)->count(), 2);
    EXPECT_EQ(other->ChartOptions.series, PivotChartOptions::Line);
    // The sizes are asserted before the cells, so a wrong shape stops the test instead of being
    // compared cell by cell.
    ASSERT_EQ(other->tableModel()->rowCount(), form->tableModel()->rowCount());
    ASSERT_EQ(other->tableModel()->columnCount(), form->tableModel()->columnCount());
    for (int r = 0; r < form->tableModel()->rowCount(); ++r)
        for (int c = 0; c < form->tableModel()->columnCount(); ++c)
            ASSERT_EQ(other->tableModel()->text(r, c), cell(r, c)) << r << "," << c;

    // A page member chosen in the editor.
    other->AlanDuzenleyici->list(dgPage)->addItem(other->AlanDuzenleyici->list(dgRow)->takeItem(1));
    // Item 1 of the row list is AY; addItem takes over its ownership. applyLists brings the change
    // into the cube at once, without the event loop that a drop needs.
    other->AlanDuzenleyici->applyLists();
    QComboBox* months = other->AlanDuzenleyici->pageCombo("AY");
    ASSERT_TRUE(months);
    // The combo is searched by the member's value. The table then counts only that month: 1000 +
    // 200 + 2 + 0,25.
    months->setCurrentIndex(months->findData("2026-02"));
    EXPECT_EQ(other->tableModel()->text(3, 1), "1.202,25") << "Ege, Pul, February only";

    // A file of some other kind.
    QFile bad(tmp.filePath("bozuk.hc"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Readable JSON without the content of an arrangement: loading must return false and name the
    // file in its message.
    bad.write("{\"x\":1}");
    // Closing flushes the text to disk before raporYukle reads the file. It is given the path
    // directly, so no dialog is involved.
    bad.close();
    EXPECT_FALSE(other->raporYukle(tmp.filePath("bozuk.hc")));
    EXPECT_EQ(dialogs.lastText(), "Küp rapor dosyası okunamadı:\r\n" + QDir::toNativeSeparators(tmp.filePath("bozuk.hc")));
    delete other;
}

