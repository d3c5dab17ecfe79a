/*
 * Prints a grid by building a report design from its columns. columnsOf picks the columns with
 * their widths and total settings, and gridRaporIstegi lays them out in title, header, row,
 * summary and footer bands and packs the design with the dataset and the two texts into a request.
 * gridYazdir checks the grid and hands that request to the print seam. The tableView flag runs
 * through all of it and separates the two public calls: it decides the columns taken, some
 * measures, and where the totals come from.
 */
#include "reporting/ultimdbreport.h"

#include "core/dataset/dataset.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "reporting/reportengine.h"

#include <QHeaderView>

#include <cmath>

namespace vx {

namespace {

constexpr double kMarginFactor = 3.78; // millimetres of a margin to report units
constexpr int kGap = 5;
const QString kBlue = QStringLiteral("0000FF");

// One printed column. The column number is the model's index, not the print position; it makes the
// object names unique and finds the footer text.
struct PrintColumn {
    int column = 0;
    QString caption, field;
    int width = 0;
    bool numeric = false, totalled = false;
    QString totalFormat;
};

RaporNesne memo(const QString& band, const QString& name, int x, int y, int w, int h)
{
    RaporNesne n;
    n.Ad = name;
    n.Bant = band;
    n.X = x;
    n.Y = y;
    n.W = w;
    n.H = h;
    return n;
}

RaporBant band(const QString& name, const QString& kind, int h)
{
    RaporBant b;
    b.Ad = name;
    b.Tur = kind;
    b.H = h;
    return b;
}

QList<PrintColumn> columnsOf(DataGrid& grid, bool tableView)
{
    const DataSetModel* model = grid.model();
    const QHeaderView* header = grid.view()->horizontalHeader();
    QList<PrintColumn> out;
    for (int visual = 0; visual < model->columnCount(); ++visual) {
        // A data grid prints its column list in order, hidden ones too; a table view what it shows.
        const int c = tableView ? header->logicalIndex(visual) : visual;
        if (c < 0 || (tableView && grid.view()->isColumnHidden(c))) continue;
        const ModelColumn& mc = model->columns().at(c);
        const Field* f = model->fieldOf(c);
        // A column without a dataset field has nothing to print and takes no space.
        if (!f) continue;
        PrintColumn p;
        p.column = c;
        p.caption = mc.caption;
        p.field = f->FieldName;
        const int shown = grid.printWidth(c);
        // The first positive width wins: the grid's print width, then the model's, then the
        // header's default, so a column does not end up with width 0 for lack of a setting.
        p.width = shown > 0 ? shown : (mc.width > 0 ? mc.width : header->defaultSectionSize());
        p.numeric = f->isNumeric();
        p.totalled = mc.totalled;
        p.totalFormat = mc.totalFormat.isEmpty() ? mc.displayFormat : mc.totalFormat;
        out << p;
    }
    return out;
}

} // namespace

RaporYazdirIstegi gridRaporIstegi(DataGrid& Grid, const QString& Baslik, const QString& Alt, bool tableView)
{
    const QString data = QString::fromLatin1(kGridRaporVeri), master = QString::fromLatin1(kGridRaporBant);
    RaporDizayni d;
    d.Baslik = Baslik;
    // A reference into the design: turning the page below changes d itself.
    RaporSayfa& page = d.Sayfa;
    const QList<PrintColumn> columns = columnsOf(Grid, tableView);

    RaporBant title = band(QStringLiteral("ReportTitle1"), QStringLiteral("ReportTitle"), tableView ? 50 : 38);
    RaporBant header = band(QStringLiteral("Header1"), QStringLiteral("Header"), 20);
    RaporBant rows = band(master, QStringLiteral("MasterData"), 20);
    rows.Veri = data;
    RaporBant summary = band(QStringLiteral("ReportSummary1"), QStringLiteral("ReportSummary"), 150);
    RaporBant footer = band(QStringLiteral("PageFooter1"), QStringLiteral("PageFooter"), 20);

    // The captions decide the paper: once they run past a portrait page it turns, never back.
    double x = tableView ? kGap : 0;
    for (const PrintColumn& c : columns) {
        RaporNesne n = memo(header.Ad, QStringLiteral("Baslik%1").arg(c.column), int(x), 0, c.width, 18);
        n.Metin = c.caption;
        n.Cerceve = QStringLiteral("B");
        if (c.numeric) n.Hiza = u'R';
        header.Nesneler << n;
        x += std::floor(double(c.width)) + kGap;
        const double printable = page.Genislik * kReportUnitsPerMm - (page.Sol + page.Sag) * kMarginFactor;
        // The Yatay test lets the sides be swapped just once; a second swap would bring the narrow
        // page back.
        if (x > printable && !page.Yatay) {
            page.Yatay = true;
            std::swap(page.Genislik, page.Yukseklik);
        }
    }
    // Taken after the loop, because the page may have been turned there; title and footer need the
    // final width.
    const int pageWidth = int(page.Genislik * kReportUnitsPerMm - (page.Sol + page.Sag) * kMarginFactor);

    RaporNesne t = memo(title.Ad, QStringLiteral("Memo1"), 0, 0, pageWidth, 25);
    t.Metin = QStringLiteral("[BASLIK]");
    t.Hiza = u'C';
    t.FontBoyu = 12;
    t.Kalin = true;
    t.Renk = kBlue;
    title.Nesneler << t;

    x = kGap;
    for (const PrintColumn& c : columns) {
        // The value and its total start at the same x, so totals stand under their column.
        RaporNesne v = memo(rows.Ad, QStringLiteral("Veri%1").arg(c.column), int(x), 0, c.width, rows.H - 4);
        v.Veri = data;
        v.Alan = c.field;
        rows.Nesneler << v;

        RaporNesne s = memo(summary.Ad, QStringLiteral("Toplam%1").arg(c.column), int(x), 0, c.width, 22);
        s.Cerceve = QStringLiteral("T");
        // Other columns keep an empty summary cell, whose top line still closes the column.
        if (c.numeric && c.totalled) {
            s.Hiza = u'R';
            if (tableView) {
                // A table view prints the total text the grid already has; otherwise the report
                // engine sums the field over the row band, using the format chosen in columnsOf.
                s.Metin = Grid.footerText(c.column);
            } else {
                // All three values go into one arg() call, so a percent sign in a field name is
                // not taken for a placeholder.
                s.Metin = QStringLiteral("[SUM(<%1.\"%2\">,%3)]").arg(data, c.field, master);
                s.Bicim = c.totalFormat;
            }
        }
        summary.Nesneler << s;
        x += std::floor(double(c.width)) + kGap;
    }
    RaporNesne count = memo(summary.Ad, QStringLiteral("Sayi"), 5, 30, 200, 20);
    // Counts the rows of the master band, so the name must be the one given to that band above.
    count.Metin = QStringLiteral("Listelenen kayıt sayısı : [COUNT(%1)]").arg(master);
    summary.Nesneler << count;

    RaporNesne rule = memo(footer.Ad, QStringLiteral("Cizgi"), 0, 0, pageWidth - 30, 2);
    rule.FontBoyu = 8;
    rule.Renk = QStringLiteral("808080");
    rule.Cerceve = QStringLiteral("T");
    RaporNesne foot = memo(footer.Ad, QStringLiteral("AltBilgi"), 5, 0, pageWidth - 30, 18);
    foot.FontBoyu = 8;
    foot.Metin = QStringLiteral("[ALTBILGI]");
    footer.Nesneler << rule << foot;

    // The bands are copied here, so objects have to be added to them before this line.
    d.Bantlar << title << header << rows << summary << footer;

    RaporYazdirIstegi r;
    r.RaporAdi = Baslik;
    r.Dizayn = d;
    r.Veriler = {{data, Grid.dataSet()}};
    // These keys must match the bracketed names in the title and footer texts.
    r.Parametreler = {{QStringLiteral("BASLIK"), Baslik}, {QStringLiteral("ALTBILGI"), Alt}};
    r.Owner = Grid.window();
    return r;
}

namespace {

void gridYazdir(DataGrid* grid, const QString& Baslik, const QString& Alt, bool tableView)
{
    // The next line dereferences the grid, so this relies on Abort() not returning.
    if (!grid || !grid->dataSet() || !grid->dataSet()->Active()) Abort();
    raporYazdirSeam()(gridRaporIstegi(*grid, Baslik, Alt, tableView));
}

} // namespace

// Hidden columns print too, and totals are calculated by the report itself.
void DBGridYazdir(DataGrid* Grid, const QString& Baslik, const QString& Alt)
{
    gridYazdir(Grid, Baslik, Alt, false);
}

void cxGridYazdir(DataGrid* View, const QString& Baslik, const QString& Alt)
{
    // The grid's filter is the dataset's own: the print reads the rows the view shows, and the
    // view keeps its filter when the preview closes.
    gridYazdir(View, Baslik, Alt, true);
}

} // namespace vx
