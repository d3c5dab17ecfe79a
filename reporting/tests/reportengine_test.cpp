/*
 * Prints reports from layouts built in code and checks the pages that come out. A layout, its
 * datasets and its parameters go into a request for raporYazdir(), and the finished PDF is read
 * back as text, page size, fonts or word positions; where the PDF can't show a detail, a
 * ReportEngine is built directly and its page items are inspected. The grid tests start one step
 * earlier, with a DataGrid whose list printing makes the request itself. Dialogs run through a
 * scripted host, so refusals and previews can be checked without a user.
 */
#include "reporting/reportengine.h"

#include "core/dataset/dataset.h"
#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "framework/datagrid.h"
#include "framework/formseams.h"
#include "reporting/registerforms.h"
#include "reporting/tests/designparts.h"
#include "reporting/tests/pdftext.h"
#include "reporting/ultimdbreport.h"
#include "testing/scripteddialoghost.h"
#include "testing/testfirm.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vx;
using vx::testing::band;
using vx::testing::field;
using vx::testing::pdfInfo;
using vx::testing::pdfLines;
using vx::testing::pdfPageSize;
using vx::testing::pdfWord;
using vx::testing::pdfText;
using vx::testing::text;

// GoogleTest finds PrintTo by argument-dependent lookup, so this must stay in QString's own global
// namespace and not move into the unnamed one below. It makes a failed comparison show readable
// UTF-8 text in quotes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Sales lines of two regions, 30 each, so that the list runs over two pages.
class ReportEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        rows.addField(QStringLiteral("BOLGE"), u'V', 20);
        rows.addField(QStringLiteral("KODU"), u'V', 20);
        // The display format carries over to the printed field and to sums over it: 100.5 prints
        // as "100,50" and 6030 as "6.030,00".
        rows.addField(QStringLiteral("TUTAR"), u'F').DisplayFormat = QStringLiteral(",0.00");
        rows.Open();
        // Record i has the amount i * 100.5, so the expected totals follow from sums of i. EGE
        // holds 1 to 30, which add up to 465, giving 46.732,50; MARMARA holds 31 to 60, which add
        // up to 1365, giving 137.182,50; together 1830 gives 183.915,00. Changing the row count or
        // the factor changes the totals the tests compare with, and the page breaks too.
        for (int i = 1; i <= 60; ++i)
            rows.appendRow({i <= 30 ? QStringLiteral("EGE") : QStringLiteral("MARMARA"), QStringLiteral("K%1").arg(i, 3, 10, QLatin1Char('0')),
                            i * 100.5});
        rows.First();
    }

    // Builds the layout that several tests share and then alter: a page header, a group on BOLGE
    // with header and footer, the data band, two summary bands and a page footer. It returns a
    // fresh value on each call, so a test may change its own copy freely.
    RaporDizayni design()
    {
        RaporDizayni d;
        d.Baslik = QStringLiteral("Satışlar");
        RaporBant head = band("PageHeader1", "PageHeader", 24);
        // The second text starts at 500, where the 500-wide first one ends, so both come back from
        // the PDF as one line.
        head.Nesneler << text("PageHeader1", "[FIRMA] satışları, Sayfa [PAGE#] / [TOTALPAGES#]", 0, 500)
                      << text("PageHeader1", "Kur [KUR] tarih [GUN]", 500, 220);
        RaporBant group = band("GroupHeader1", "GroupHeader", 20, "frxDBDataset1");
        // Kosul names the field whose change of value closes one group and opens the next. The
        // rows must therefore arrive sorted by region, as SetUp() adds them.
        group.Kosul = QStringLiteral("BOLGE");
        group.Nesneler << text("GroupHeader1", "Bölge : [frxDBDataset1.\"BOLGE\"]", 0);
        RaporBant data = band("MasterData1", "MasterData", 18, "frxDBDataset1");
        data.Golge = QStringLiteral("F0F0F0");
        data.Nesneler << field("MasterData1", "KODU", 0) << field("MasterData1", "TUTAR", 200);
        // An invisible object in a band that does print, so that its absence can only come from
        // the object's own flag.
        RaporNesne hidden = text("MasterData1", "GİZLİ NOT", 400);
        hidden.Gorunur = false;
        data.Nesneler << hidden;
        RaporBant gfoot = band("GroupFooter1", "GroupFooter", 20);
        // The second argument of SUM and the argument of COUNT name the band whose records are
        // counted. The same expression stands in the summary and gives another result there,
        // because the band it is placed in decides which records it covers.
        gfoot.Nesneler << text("GroupFooter1", "Bölge kayıt [COUNT(MasterData1)] toplam [SUM(<frxDBDataset1.\"TUTAR\">,MasterData1)]", 0, 600);
        RaporBant flag = band("Flagged", "ReportSummary", 20);
        // This band prints only when the parameter DETAYLI is on, which sets it apart from the
        // unconditional summary after it.
        flag.Parametre = QStringLiteral("DETAYLI");
        flag.Nesneler << text("Flagged", "Ayrıntılı döküm", 0);
        RaporBant summary = band("ReportSummary1", "ReportSummary", 24);
        summary.Nesneler << text("ReportSummary1", "Genel kayıt [COUNT(MasterData1)] toplam [SUM(<frxDBDataset1.\"TUTAR\">,MasterData1)]", 0, 600);
        RaporBant foot = band("PageFooter1", "PageFooter", 20);
        foot.Nesneler << text("PageFooter1", "Sayfa kayıt [COUNT(MasterData1)]", 0);
        // The order matters to callers: the group header is at index 1, and the test for groups on
        // a new page changes it by that index.
        d.Bantlar << head << group << data << gfoot << flag << summary << foot;
        return d;
    }

    // Prints to the same rapor.pdf on each call, so a test has to read what it needs from one
    // print before it starts the next. A refused print leaves through SilentAbort and the path is
    // never returned.
    QString print(const RaporDizayni& d, const QList<RaporParametre>& params)
    {
        RaporYazdirIstegi r;
        r.Dizayn = d;
        r.Veriler = {{QStringLiteral("frxDBDataset1"), &rows}};
        r.Parametreler = params;
        r.Cikti = RaporCikti::Pdf;
        r.Dosya = dir.filePath(QStringLiteral("rapor.pdf"));
        raporYazdir(r);
        return r.Dosya;
    }

    // Holds the PDFs of one test and is removed together with the fixture.
    QTemporaryDir dir;
    MemDataSet rows;
    // Stands in for the user: it answers modal dialogs by script and keeps the message texts, so a
    // refusal can be compared word for word.
    vx::testing::ScriptedDialogHost host;
};

TEST_F(ReportEngineTest, BandsGroupsTotalsPagesAndParametersPrintIntoThePdf)
{
    // Puts the cursor on a record that is neither first nor last, so that a print which merely
    // rewinds the dataset would fail the RecNo() check further down.
    rows.setRecNo(7);
    const QString pdf = print(design(), {{QStringLiteral("FIRMA"), QStringLiteral("Vorta Ltd.")},
                                         {QStringLiteral("KUR"), 34.5},
                                         {QStringLiteral("GUN"), QDate(2026, 12, 19)},
                                         {QStringLiteral("DETAYLI"), false}});
    const QStringList text = pdfLines(pdf);
    ASSERT_EQ(pdfInfo(pdf, "Pages"), "2");
    // The total page count is already right on page 1, so the engine has to know it before the
    // header text is settled. Numbers and dates passed as parameters are formatted too: 34.5
    // becomes "34,50" and the date 19.12.2026.
    EXPECT_EQ(text.value(0), "Vorta Ltd. satışları, Sayfa 1 / 2 Kur 34,50 tarih 19.12.2026");
    EXPECT_TRUE(text.contains("Vorta Ltd. satışları, Sayfa 2 / 2 Kur 34,50 tarih 19.12.2026"));
    EXPECT_EQ(text.value(1), "Bölge : EGE");
    EXPECT_EQ(text.value(2), "K001 100,50");
    EXPECT_TRUE(text.contains("K060 6.030,00"));
    // Each group's footer counts and sums its own records, the summary all of them.
    EXPECT_TRUE(text.contains("Bölge kayıt 30 toplam 46.732,50")) << text.join('\n').toStdString();
    EXPECT_TRUE(text.contains("Bölge kayıt 30 toplam 137.182,50"));
    EXPECT_TRUE(text.contains("Genel kayıt 60 toplam 183.915,00"));
    EXPECT_TRUE(text.contains("Bölge : MARMARA"));
    // The page footers count the records of their own page.
    QStringList perPage;
    for (const QString& l : text)
        if (l.startsWith("Sayfa kayıt")) perPage << l;
    ASSERT_EQ(perPage.size(), 2);
    // "Sayfa kayıt " is 12 characters long, so mid(12) leaves the bare number. Only the sum of the
    // two pages is fixed at 60; where the page breaks may shift with the layout without failing
    // the test.
    EXPECT_EQ(perPage[0].mid(12).toInt() + perPage[1].mid(12).toInt(), 60);
    EXPECT_FALSE(text.join('\n').contains("GİZLİ NOT"));
    EXPECT_FALSE(text.join('\n').contains("Ayrıntılı döküm")) << "the flag is off";
    EXPECT_EQ(rows.RecNo(), 7) << "the print leaves the cursor where it was";
    EXPECT_EQ(pdfPageSize(pdf), "595 x 842 pts (A4)");

    // Only DETAYLI is given this time. That turns the flagged band on and at the same time leaves
    // [FIRMA] without a value, which must print literally instead of vanishing.
    const QString flagged = print(design(), {{QStringLiteral("DETAYLI"), true}});
    EXPECT_TRUE(pdfText(flagged).contains("Ayrıntılı döküm"));
    EXPECT_TRUE(pdfText(flagged).contains("[FIRMA] satışları")) << "a name the report does not know prints as it stands";
}

// Accounts, their orders and the orders' lines: the detail's cursor follows each order so
// that its lines can follow it; a footer with the detail's data closes each account's orders
// with their own sums; a detail's header prints before its records.
TEST_F(ReportEngineTest, SubDetailsFollowTheirDetailAndADetailFooterSumsItsOwnRecords)
{
    MemDataSet hesap, siparis, satir;
    hesap.addField(QStringLiteral("KODU"), u'V', 10);
    hesap.Open();
    for (const char* k : {"A", "B"}) hesap.appendRow({QString::fromLatin1(k)});
    hesap.First();
    siparis.addField(QStringLiteral("NO"), u'V', 10);
    siparis.addField(QStringLiteral("TUTAR"), u'F').DisplayFormat = QStringLiteral(",0.00");
    siparis.Open();
    satir.addField(QStringLiteral("MAL"), u'V', 20);
    satir.Open();
    const QHash<QString, QList<std::pair<QString, double>>> siparisler{{"A", {{"A1", 10}, {"A2", 5}}}, {"B", {{"B1", 7}}}};
    const QHash<QString, QStringList> mallar{{"A1", {"vida", "somun"}}, {"A2", {"pul"}}, {"B1", {"civata"}}};
    // Refills the lines for the order under the cursor. The order list may be empty while it is
    // being rebuilt, so the field is read only when there is a record to read it from.
    const auto satirlariDoldur = [&] {
        satir.clearRows();
        if (!siparis.IsEmpty())
            for (const QString& m : mallar.value(siparis.FieldByName("NO").asString())) satir.appendRow({m});
        satir.First();
    };
    // Refills the orders of the current account and then the lines of the first order. The direct
    // call at the end makes the lines match even if moving to the first order raises no scroll
    // event.
    const auto siparisleriDoldur = [&] {
        siparis.clearRows();
        for (const auto& [no, tutar] : siparisler.value(hesap.FieldByName("KODU").asString())) siparis.appendRow({no, tutar});
        siparis.First();
        satirlariDoldur();
    };
    // The two handlers chain the datasets: moving the account rebuilds the orders, and moving the
    // order rebuilds the lines. The engine only has to move cursors to see the right details. The
    // handlers capture locals by reference, so they work only within this test body.
    hesap.AfterScroll = [&](DataSet&) { siparisleriDoldur(); };
    siparis.AfterScroll = [&](DataSet&) { satirlariDoldur(); };
    // hesap was positioned before its handler was attached, so the details of account A have to be
    // loaded by hand once.
    siparisleriDoldur();

    RaporDizayni d;
    RaporBant m = band("MasterData1", "MasterData", 18, "dbHesap");
    m.Nesneler << text("MasterData1", "Hesap [dbHesap.\"KODU\"]", 0);
    // A header band tied to the detail's dataset prints once for each account, ahead of that
    // account's orders.
    RaporBant dh = band("Header1", "Header", 18, "dbSiparis");
    dh.Nesneler << text("Header1", "Sipariş başlığı", 0);
    RaporBant det = band("DetailData1", "DetailData", 18, "dbSiparis");
    det.Nesneler << field("DetailData1", "NO", 20, 100, "dbSiparis") << field("DetailData1", "TUTAR", 200, 100, "dbSiparis");
    RaporBant sub = band("SubdetailData1", "SubdetailData", 18, "dbSatir");
    // The sub-detail band depends on the parameter DETAY, which takes the text "E" for on and "H"
    // for off.
    sub.Parametre = QStringLiteral("DETAY");
    sub.Nesneler << field("SubdetailData1", "MAL", 40, 100, "dbSatir");
    RaporBant foot = band("Footer1", "Footer", 18, "dbSiparis");
    foot.Nesneler << text("Footer1", "Hesap toplamı [SUM(<dbSiparis.\"TUTAR\">,DetailData1)]", 0, 400);
    // With no dataset of its own, this footer belongs to no detail and closes the report once,
    // after the last account.
    RaporBant son = band("Footer2", "Footer", 18);
    son.Nesneler << text("Footer2", "Son", 0);
    d.Bantlar << m << dh << det << sub << foot << son;

    // The second round reuses the datasets as the first one left them, so it also depends on the
    // cursors having been put back.
    for (const bool detay : {true, false}) {
        RaporYazdirIstegi r;
        r.Dizayn = d;
        r.Veriler = {{QStringLiteral("dbHesap"), &hesap}, {QStringLiteral("dbSiparis"), &siparis},
                     {QStringLiteral("dbSatir"), &satir}};
        r.Parametreler = {{QStringLiteral("DETAY"), detay ? QStringLiteral("E") : QStringLiteral("H")}};
        r.Cikti = RaporCikti::Pdf;
        r.Dosya = dir.filePath(QStringLiteral("alt.pdf"));
        raporYazdir(r);
        // Account A sums 10 + 5 = 15,00 and B starts again from zero with 7,00. Both sums are the
        // same with the lines switched off, since they count DetailData1 and not what is printed
        // under it.
        const QStringList beklenen =
            detay ? QStringList{"Hesap A", "Sipariş başlığı", "A1 10,00", "vida", "somun", "A2 5,00", "pul",
                                "Hesap toplamı 15,00", "Hesap B", "Sipariş başlığı", "B1 7,00", "civata",
                                "Hesap toplamı 7,00", "Son"}
                  : QStringList{"Hesap A", "Sipariş başlığı", "A1 10,00", "A2 5,00", "Hesap toplamı 15,00", "Hesap B",
                                "Sipariş başlığı", "B1 7,00", "Hesap toplamı 7,00", "Son"};
        EXPECT_EQ(pdfLines(r.Dosya), beklenen) << detay;
        // Both cursors must be back on record 1. For siparis this also means that the orders were
        // refilled for the first account, because its rows are replaced whenever hesap moves.
        EXPECT_EQ(hesap.RecNo(), 1);
        EXPECT_EQ(siparis.RecNo(), 1);
    }
}

TEST_F(ReportEngineTest, PaperMarginsAndOrientationComeFromTheLayout)
{
    RaporDizayni d = design();
    d.Sayfa.Yatay = true;
    // The margin is in millimetres, while item positions are in report units, hence the
    // kReportUnitsPerMm factor in the check.
    d.Sayfa.Sol = 30;
    const QString pdf = print(d, {});
    EXPECT_EQ(pdfPageSize(pdf), "842 x 595 pts (A4)");
    // Builds the pages without writing a PDF, because exact item positions and counts are easier
    // to read here than from the file.
    ReportEngine e(d, {{QStringLiteral("frxDBDataset1"), &rows}});
    e.build();
    ASSERT_FALSE(e.pages().empty());
    EXPECT_NEAR(e.pages()[0].items.front().rect.left(), 30 * kReportUnitsPerMm, 0.01);
    // A landscape page holds fewer lines than a portrait one.
    ReportEngine portrait(design(), {{QStringLiteral("frxDBDataset1"), &rows}});
    portrait.build();
    EXPECT_LT(e.pages()[0].items.size(), portrait.pages()[0].items.size());
}

TEST_F(ReportEngineTest, LabelsGoAcrossTheBandsColumns)
{
    RaporDizayni d;
    RaporBant b = band("MasterData1", "MasterData", 60, "frxDBDataset1");
    // Three columns, each 200 wide with a gap of 20, so a label starts every 220 units: at 0, 220
    // and 440. The fourth record has no column left and goes back to 0, one band height of 60
    // lower.
    b.Sutun = 3;
    b.SutunGenislik = 200;
    b.SutunArasi = 20;
    RaporNesne frame;
    frame.Ad = "Shape1";
    frame.Bant = b.Ad;
    frame.Tur = "Shape";
    frame.W = 200;
    frame.H = 60;
    // The frame is a shape that is marked as not printing. The positions below are taken from text
    // items alone, so the frame can't disturb them.
    frame.Yazdirilir = false;
    b.Nesneler << frame << field(b.Ad, "KODU", 4, 190);
    d.Bantlar << b;
    ReportEngine e(d, {{QStringLiteral("frxDBDataset1"), &rows}});
    e.build();
    QList<QPointF> at;
    for (const ReportItem& it : e.pages()[0].items)
        if (it.kind == ReportItem::Text && at.size() < 4) at << it.rect.topLeft();
    ASSERT_EQ(at.size(), 4);
    // The layout sets no margin, so the 10 mm here is the default one. The field stands 4 units
    // inside its label, which adds 4 to each expected x.
    const double left = 10 * kReportUnitsPerMm;
    EXPECT_DOUBLE_EQ(at[0].x(), left + 4);
    EXPECT_DOUBLE_EQ(at[1].x(), left + 4 + 220);
    EXPECT_DOUBLE_EQ(at[2].x(), left + 4 + 440);
    EXPECT_DOUBLE_EQ(at[3].x(), left + 4);
    EXPECT_DOUBLE_EQ(at[3].y(), at[0].y() + 60);
    const QStringList text = pdfLines(print(d, {}));
    // The labels run across before they run down, so neighbouring records share a line.
    EXPECT_EQ(text.value(0), "K001 K002 K003");
    EXPECT_EQ(text.value(1), "K004 K005 K006");
}

// Two master bands one after the other, the second on a new page; records whose flag field
// is off left out (and out of the shading); a summary on a page of its own without the
// column header, its rich text wrapped over lines; "%2.2n" as a grouped two-decimal number.
TEST_F(ReportEngineTest, MastersInTurnNewPagesRowFiltersHiddenHeadersAndRichText)
{
    MemDataSet second, notes;
    for (DataSet* d : {static_cast<DataSet*>(&second)}) {
        d->addField(QStringLiteral("AD"), u'V', 20);
        d->addField(QStringLiteral("GOSTER"), u'I');
        d->addField(QStringLiteral("TUTAR"), u'F');
        d->Open();
    }
    second.appendRow({QStringLiteral("Görünen"), 1, 1234.5});
    second.appendRow({QStringLiteral("Saklı"), 0, 7.0});
    // The amount is null here. The row must still print because its flag is on, with the amount
    // left blank rather than shown as zero.
    second.appendRow({QStringLiteral("Sonraki"), 1, QVariant()});
    notes.addField(QStringLiteral("DIPNOT"), u'T');
    notes.Open();
    // The text mixes bold runs, escaped letters and a paragraph that can't fit into 400 units.
    // Each \'fd must come out as "ı", as in the Turkish code page, and the markup itself must not
    // show.
    notes.appendRow({QStringLiteral("{\\rtf1\\ansi Birinci paragraf \\b kal\\'fdn\\b0  yaz\\'fd.\\par ") +
                     QStringLiteral("uzun ").repeated(60) + QStringLiteral("son}")});
    notes.First();
    RaporDizayni d;
    RaporBant head = band("ColumnHeader1", "ColumnHeader", 20);
    head.Nesneler << text("ColumnHeader1", "SÜTUN BAŞLIĞI", 0);
    RaporBant one = band("MasterData1", "MasterData", 18, "frxDBDataset1");
    one.Nesneler << field("MasterData1", "KODU", 0);
    RaporBant two = band("MasterData2", "MasterData", 18, "frxDBDataset2");
    two.YeniSayfa = true;
    // Suzgec names the field that decides for each record whether its line prints; 0 leaves the
    // record out.
    two.Suzgec = QStringLiteral("GOSTER");
    two.Golge = QStringLiteral("F0F0F0");
    RaporNesne ad = field("MasterData2", "AD", 0);
    // field() ties the object to the fixture's dataset unless told otherwise, so each object that
    // reads another one needs its Veri set.
    ad.Veri = QStringLiteral("frxDBDataset2");
    RaporNesne tutar = field("MasterData2", "TUTAR", 200);
    tutar.Veri = QStringLiteral("frxDBDataset2");
    tutar.Bicim = QStringLiteral("%2.2n");
    two.Nesneler << ad << tutar;
    RaporBant sum = band("ReportSummary1", "ReportSummary", 20);
    sum.YeniSayfa = true;
    // From this band on, the named header no longer prints. As the summary also starts a new page,
    // that page comes out without column captions.
    sum.Gizlenenler = {QStringLiteral("ColumnHeader1")};
    RaporNesne rich = field("ReportSummary1", "DIPNOT", 0, 400);
    rich.Veri = QStringLiteral("frxDBDataset3");
    rich.Tur = QStringLiteral("RichText");
    rich.Y = 20;
    sum.Nesneler << text("ReportSummary1", "Dipnot", 0) << rich;
    d.Bantlar << head << one << two << sum;

    RaporYazdirIstegi r;
    r.Dizayn = d;
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &rows}, {QStringLiteral("frxDBDataset2"), &second},
                 {QStringLiteral("frxDBDataset3"), &notes}};
    r.Cikti = RaporCikti::Pdf;
    r.Dosya = dir.filePath(QStringLiteral("sirali.pdf"));
    raporYazdir(r);
    // Each page's text ends in a form feed, so the split gives one piece per page, and skipping
    // empty parts drops the remainder after the last. The four pages are two of sales lines, one
    // for the second master and one for the summary.
    const QStringList pages = pdfText(r.Dosya).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 4) << pdfText(r.Dosya).toStdString();
    EXPECT_TRUE(pages[1].contains("K060"));
    const QStringList p3 = pdfLines(r.Dosya).filter(QRegularExpression("Görünen|Saklı|Sonraki"));
    EXPECT_EQ(p3, (QStringList{"Görünen 1.234,50", "Sonraki"}));
    EXPECT_TRUE(pages[2].contains("SÜTUN BAŞLIĞI")) << "the second master starts a page under the header";
    EXPECT_FALSE(pages[2].contains("K0"));
    EXPECT_FALSE(pages[3].contains("SÜTUN BAŞLIĞI")) << "left out from the summary on";
    EXPECT_TRUE(pages[3].contains("Dipnot"));
    const QStringList notesText = pdfLines(r.Dosya).filter(QRegularExpression("paragraf|uzun|son$"));
    ASSERT_GE(notesText.size(), 3) << "the long paragraph wraps";
    EXPECT_EQ(notesText[0], "Birinci paragraf kalın yazı.");
    EXPECT_TRUE(notesText.last().endsWith("son"));
    // Only the rows printed alternate their shading: one shaded row between two plain ones.
    ReportEngine e(d, r.Veriler);
    e.build();
    // Two rows print, so alternate shading gives exactly one fill, whichever row begins. If the
    // left-out "Saklı" also took a turn, the rows around it would share the same shading and the
    // count would be 0 or 2.
    int fills = 0;
    for (const ReportItem& it : e.pages()[2].items) fills += it.kind == ReportItem::Fill;
    EXPECT_EQ(fills, 1);
}

// A group that starts on a new page when the parameter says so: every group after the first
// (never an empty first page); "F" and "FALSE" do not.
TEST_F(ReportEngineTest, AGroupStartsANewPageOnlyWhenItsParameterIsSet)
{
    RaporDizayni d = design();
    // The break is requested by the band but made subject to the parameter "sayfa", so the
    // parameter's value alone tells the cases apart.
    d.Bantlar[1].YeniSayfa = true;
    d.Bantlar[1].YeniSayfaParametre = QStringLiteral("sayfa");
    struct Durum {
        QVariant deger;
        bool yeniSayfa;
    };
    // The values are texts, so a plain "not empty" test would take "F" and "FALSE" for true. The
    // lower-case "false" makes sure that case plays no part.
    for (const Durum& c : {Durum{QStringLiteral("T"), true}, Durum{QStringLiteral("TRUE"), true}, Durum{QStringLiteral("F"), false},
                           Durum{QStringLiteral("FALSE"), false}, Durum{QStringLiteral("false"), false}}) {
        const QStringList pages = pdfText(print(d, {{QStringLiteral("sayfa"), c.deger}})).split(u'\f', Qt::SkipEmptyParts);
        // The report takes two pages either way: 30 + 30 records with the break, or one continuous
        // run that overflows the first page without it. The page count therefore proves nothing
        // about the break; what decides is the page on which MARMARA and K031 appear.
        ASSERT_EQ(pages.size(), 2) << c.deger.toString().toStdString();
        EXPECT_TRUE(pages[0].contains("Bölge : EGE")) << c.deger.toString().toStdString();
        EXPECT_TRUE(pages[0].contains("K030"));
        EXPECT_EQ(pages[0].contains("Bölge : MARMARA"), !c.yeniSayfa) << c.deger.toString().toStdString();
        EXPECT_EQ(pages[1].contains("K031"), c.yeniSayfa) << c.deger.toString().toStdString();
    }
}

// "lineif": a record whose field is empty opens and closes its group but prints and counts no
// line; "style": the record's "B"/"I" sets its line's font.
TEST_F(ReportEngineTest, LineConditionAndRowStyleByFieldValue)
{
    MemDataSet set;
    set.addField(QStringLiteral("GRUP"), u'V', 10);
    set.addField(QStringLiteral("KOD"), u'V', 10);
    set.addField(QStringLiteral("STIL"), u'V', 2);
    set.Open();
    set.appendRow({QStringLiteral("A"), QStringLiteral("K1"), QStringLiteral("B")});
    set.appendRow({QStringLiteral("A"), QStringLiteral("K2"), QStringLiteral("I")});
    // The only record of group B has no KOD. Its header must print with no line below it, and
    // COUNT must skip it: five records give "Kayıt 4".
    set.appendRow({QStringLiteral("B"), QVariant(), QStringLiteral("B")});
    set.appendRow({QStringLiteral("C"), QStringLiteral("K3"), QString()});
    // Lower case and both letters together: the line must be bold and italic at once.
    set.appendRow({QStringLiteral("C"), QStringLiteral("K4"), QStringLiteral("bi")});
    set.First();
    RaporDizayni d;
    RaporBant group = band("GroupHeader1", "GroupHeader", 20, "frxDBDataset1");
    group.Kosul = QStringLiteral("GRUP");
    group.Nesneler << text("GroupHeader1", "Grup [frxDBDataset1.\"GRUP\"]", 0);
    RaporBant data = band("MasterData1", "MasterData", 18, "frxDBDataset1");
    data.SatirKosulu = QStringLiteral("KOD");
    data.Stil = QStringLiteral("STIL");
    data.Nesneler << text("MasterData1", "Satır", 0, 100) << field("MasterData1", "KOD", 100);
    RaporBant sum = band("ReportSummary1", "ReportSummary", 20);
    sum.Nesneler << text("ReportSummary1", "Kayıt [COUNT(MasterData1)]", 0);
    d.Bantlar << group << data << sum;

    const QList<RaporVeri> veri = {{QStringLiteral("frxDBDataset1"), &set}};
    ReportEngine e(d, veri);
    e.build();
    ASSERT_EQ(e.pages().size(), 1u);
    // Collects each text with its font as a suffix, such as "K4/B/I". The style applies to all
    // objects of the line, the fixed "Satır" included, but does not reach the group headers or the
    // summary.
    QStringList seen;
    for (const ReportItem& it : e.pages()[0].items) {
        if (it.kind != ReportItem::Text) continue;
        const QFont f = e.itemFont(it);
        seen << e.itemText(it) + (f.bold() ? "/B" : "") + (f.italic() ? "/I" : "");
    }
    EXPECT_EQ(seen, (QStringList{"Grup A", "Satır/B", "K1/B", "Satır/I", "K2/I", "Grup B", "Grup C", "Satır", "K3",
                                 "Satır/B/I", "K4/B/I", "Kayıt 4"}));

    // The bold and italic faces are what the PDF uses.
    RaporYazdirIstegi r;
    r.Dizayn = d;
    r.Veriler = veri;
    r.Cikti = RaporCikti::Pdf;
    r.Dosya = dir.filePath(QStringLiteral("stil.pdf"));
    raporYazdir(r);
    const QString fonts = vx::testing::pdfTool(QStringLiteral("pdffonts"), {r.Dosya});
    // The space after the name keeps "DejaVuSans-Bold" from being found inside
    // "DejaVuSans-BoldOblique", so each face has to be present in its own right.
    for (const char* face : {"DejaVuSans-Bold", "DejaVuSans-Oblique", "DejaVuSans-BoldOblique"})
        EXPECT_TRUE(fonts.contains(QLatin1String(face) + u' ')) << face << '\n' << fonts.toStdString();
    EXPECT_EQ(pdfLines(r.Dosya), (QStringList{"Grup A", "Satır K1", "Satır K2", "Grup B", "Grup C", "Satır K3", "Satır K4", "Kayıt 4"}));
}

TEST_F(ReportEngineTest, AFieldTheRowsLackOrAMissingLayoutIsRefusedWithAMessage)
{
    RaporDizayni d = design();
    // The extra object asks for a field that the dataset does not have. The print must stop with a
    // message naming the field and leave no file behind.
    d.bant("MasterData1")->Nesneler << field("MasterData1", "TELEFON", 500);
    EXPECT_THROW(print(d, {}), SilentAbort);
    EXPECT_EQ(host.texts(), QStringList{"TELEFON alanı tanımlı değil"});
    EXPECT_FALSE(QFile::exists(dir.filePath("rapor.pdf")));

    // Clears the first refusal's message so that the next comparison sees only its own.
    host.clear();
    RaporYazdirIstegi r;
    r.RaporAdi = "Boş";
    // The request does carry a layout here, but an empty one, and that must be refused in the same
    // way as having none, with the report's name in the message.
    r.Dizayn = RaporDizayni();
    EXPECT_THROW(raporYazdir(r), SilentAbort);
    EXPECT_EQ(host.texts(), QStringList{raporDizayniYokMesaji("Boş")});
}

TEST_F(ReportEngineTest, ThePreviewOpensThroughTheDialogSeam)
{
    QStringList shown;
    // Runs while the preview is open, which is the only time its window can be found among the
    // top-level widgets. Returning mrOk closes it so that raporYazdir() can go on.
    host.onModal("RaporOnizleme", [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QDialog") && w->objectName() == "RaporOnizleme") shown << w->windowTitle();
        return int(mrOk);
    });
    // The title a person reads: a report named by its file shows the design's title, or the
    // title of its window when the design has none.
    QWidget owner;
    owner.setWindowTitle("Cari Hesap Ekstre");
    const struct {
        const char* name;
        const char* designTitle;
        const char* shown;
    } cases[] = {
        {"Satışlar", "Satış Listesi", "Satışlar"},
        {"Stok Listesi", "", "Stok Listesi"},
        {"carihesapekstre", "Cari Hesap Ekstresi", "Cari Hesap Ekstresi"},
        {"StokEkstre", "Stok Ekstre Listesi", "Stok Ekstre Listesi"},
        {"fat_fatanaliz", "", "Cari Hesap Ekstre"},
        {"", "Kasa Raporu", "Kasa Raporu"},
    };
    // The request leaves Cikti alone, so it goes to the preview by default. A readable name such
    // as "Satışlar" wins over the design's title, while "carihesapekstre" and even "StokEkstre"
    // give way to it. "fat_fatanaliz" has no title to fall back on and takes the owner's window
    // title. Comparing with a one-element list also proves that the preview opened exactly once.
    for (const auto& c : cases) {
        shown.clear();
        RaporYazdirIstegi r;
        r.RaporAdi = QString::fromUtf8(c.name);
        r.Dizayn = design();
        r.Dizayn->Baslik = QString::fromUtf8(c.designTitle);
        r.Veriler = {{QStringLiteral("frxDBDataset1"), &rows}};
        r.Owner = &owner;
        raporYazdir(r);
        EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.shown)}) << c.name;
    }
}

// A list in a grid: a text column, a totalled amount, an amount without the total mark.
class GridPrintTest : public ReportEngineTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because the PDFs written here need its temporary
        // directory.
        ReportEngineTest::SetUp();
        list.addField(QStringLiteral("KODU"), u'V', 20);
        list.addField(QStringLiteral("ADI"), u'V', 60);
        list.addField(QStringLiteral("TUTAR"), u'F');
        list.addField(QStringLiteral("ADET"), u'I');
        list.Open();
        const struct {
            const char* kod;
            const char* adi;
            double tutar;
            int adet;
        } data[] = {{"C1", "Birinci A.Ş.", 1250.5, 2}, {"C2", "Özgür İnşaat", 300, 5}, {"C3", "Çağlar Gıda", 49.5, 1},
                    {"C4", "Işık Tekstil", 1000, 7}, {"C5", "Üstün Yapı", 0.25, 3}};
        // The amounts add up to 2.600,25. They are spread so that the filters 49,5 and 100 used
        // later cut at different places.
        for (const auto& r : data) list.appendRow({QString::fromUtf8(r.kod), QString::fromUtf8(r.adi), r.tutar, r.adet});
        list.First();
    }
    // Gives the grid its columns and data. Only the width of the name column varies, and it
    // decides whether the list fits a portrait page. Until this is called the grid has no dataset,
    // which one test relies on.
    void shape(int width)
    {
        GridDef g;
        g.columns << GridColumnDef{.caption = "Cari Kodu", .fieldName = "KODU", .width = 90}
                  << GridColumnDef{.caption = "Ünvanı", .fieldName = "ADI", .width = width}
                  << GridColumnDef{.caption = "Tutarı", .fieldName = "TUTAR", .width = 100, .totalled = true,
                                   .totalFormat = ",0.00"}
                  << GridColumnDef{.caption = "Adet", .fieldName = "ADET", .width = 60};
        grid.setGridDef(g);
        grid.setDataSet(&list);
    }
    // The request the list printing made, printed into a PDF.
    QString printed(void (*routine)(DataGrid*, const QString&, const QString&), const QString& alt = QString())
    {
        const QString file = dir.filePath(QStringLiteral("liste.pdf"));
        auto capture = vx::testing::printIntoPdf(file, [&](const RaporYazdirIstegi& r) {
            EXPECT_EQ(r.Cikti, RaporCikti::Onizleme);
            during = list.RecordCount();
        });
        routine(&grid, QStringLiteral("Cari Listesi"), alt);
        return file;
    }
    MemDataSet list;
    DataGrid grid;
    // Starts at -1 so that a print which never made a request can't be mistaken for one that saw
    // an empty list.
    int during = -1;
};

TEST_F(GridPrintTest, DBGridYazdirPrintsTitleCaptionsRowsTotalsCountAndFooter)
{
    shape(250);
    const QString pdf = printed(DBGridYazdir, QStringLiteral("Vorta Ltd. iç kullanım"));
    // The line numbers follow from the content: title 0, captions 1, five records 2 to 6, total 7,
    // count 8 and footer 9. The final size check rules out any further line.
    const QStringList text = pdfLines(pdf);
    EXPECT_EQ(pdfPageSize(pdf), "595 x 842 pts (A4)") << "a narrow list stays portrait";
    EXPECT_EQ(text.value(0), "Cari Listesi");
    EXPECT_EQ(text.value(1), "Cari Kodu Ünvanı Tutarı Adet");
    EXPECT_EQ(text.value(2), "C1 Birinci A.Ş. 1.250,50 2");
    EXPECT_EQ(text.value(5), "C4 Işık Tekstil 1.000,00 7");
    // The marked amount is summed; the count column without the mark is not.
    EXPECT_EQ(text.value(7), "2.600,25");
    EXPECT_EQ(text.value(8), "Listelenen kayıt sayısı : 5");
    EXPECT_EQ(text.value(9), "Vorta Ltd. iç kullanım");
    EXPECT_EQ(text.size(), 10);
}

TEST_F(GridPrintTest, ALongListRepeatsItsCaptionsAndFooterOnEveryPage)
{
    // Adds 75 records of 1,00 each to the first five, so the total becomes 2.600,25 + 75 =
    // 2.675,25 and the list needs a second page.
    for (int i = 6; i <= 80; ++i) list.appendRow({QStringLiteral("C%1").arg(i), QStringLiteral("Firma %1").arg(i), 1.0, 1});
    shape(250);
    const QString pdf = printed(DBGridYazdir, QStringLiteral("Vorta Ltd."));
    ASSERT_EQ(pdfInfo(pdf, "Pages"), "2");
    const QStringList text = pdfLines(pdf);
    EXPECT_EQ(text.count("Cari Kodu Ünvanı Tutarı Adet"), 2);
    EXPECT_EQ(text.count("Vorta Ltd."), 2);
    EXPECT_EQ(text.count("Cari Listesi"), 1) << "the title opens the report only";
    EXPECT_TRUE(text.contains("C80 Firma 80 1,00 1"));
    EXPECT_TRUE(text.contains("Listelenen kayıt sayısı : 80"));
    EXPECT_TRUE(text.contains("2.675,25"));
}

TEST_F(GridPrintTest, AWideListTurnsTheFirstPageToLandscape)
{
    shape(600); // 90 + 600 + 100 + 60 with the gaps is wider than a portrait page's 718
    const QString pdf = printed(DBGridYazdir);
    EXPECT_EQ(pdfPageSize(pdf), "842 x 595 pts (A4)");
    EXPECT_TRUE(pdfText(pdf).contains("Listelenen kayıt sayısı : 5"));
    // Each caption's right edge and gap against the portrait page's 718 units less margins:
    // 90+5, then +width+5, +100+5, +60+5.
    shape(440);
    // gridRaporIstegi() returns the request without printing it, so the chosen orientation can be
    // read from the layout. The limit is a portrait A4 page less its two 10 mm margins: 190 mm at
    // 96 to the inch is 718. A sum of 710 still fits and 720 does not.
    EXPECT_FALSE(gridRaporIstegi(grid, "x", "", false).Dizayn->Sayfa.Yatay) << "710";
    shape(450);
    EXPECT_TRUE(gridRaporIstegi(grid, "x", "", false).Dizayn->Sayfa.Yatay) << "720";
}

// On paper the page keeps its 10 mm margin and each column the width it has on screen
// (96 a inch, 0.75 pt a pixel) plus the gap of 5: captions from the margin's edge on a data
// grid and 5 further in on a table view, the records 5 in on both.
TEST_F(GridPrintTest, ColumnsStandAtTheirScreenWidthsInsideTheMillimetreMargin)
{
    // PDF positions are in points, so 10 mm is about 28.35. One pixel is 72 / 96 = 0.75 points.
    constexpr double margin = 10 * 72 / 25.4, pt = 0.75;
    const struct {
        void (*routine)(DataGrid*, const QString&, const QString&);
        double captionX;
    } cases[] = {{DBGridYazdir, 0}, {cxGridYazdir, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.captionX);
        shape(250);
        // Widens the first column on screen from the defined 90 to 120. The positions below hold
        // only if the print takes the width from the view and not from the column definition.
        grid.view()->setColumnWidth(0, 120);
        const QString pdf = printed(c.routine);
        // Widths 120, 250, 100, 60: columns start at 0, 125 and 380 (captions) or 5, 130, 385 (records).
        EXPECT_NEAR(pdfWord(pdf, "Cari", 1).x, margin + c.captionX * pt, 2.0);
        EXPECT_NEAR(pdfWord(pdf, "Ünvanı").x, margin + (c.captionX + 125) * pt, 2.0);
        EXPECT_NEAR(pdfWord(pdf, "C1").x, margin + 5 * pt, 2.0);
        EXPECT_NEAR(pdfWord(pdf, "Birinci").x, margin + 130 * pt, 2.0);
        // The amount is right-aligned in its 100 pixels.
        EXPECT_NEAR(pdfWord(pdf, "1.250,50").right, margin + (385 + 100) * pt, 3.0);
    }
}

// Printing a table view follows what the user sees: column order, hidden columns and the filter.
// Printing the same grid as a data grid goes back to the defined columns in their defined order,
// as the last check shows.
TEST_F(GridPrintTest, ATableViewPrintsItsVisibleColumnsFilteredRowsAndFooterTotals)
{
    shape(250);
    grid.view()->setColumnHidden(3, true);
    grid.view()->horizontalHeader()->moveSection(1, 0); // "Ünvanı" shown first
    // "49,5" uses a decimal comma and equals the amount of C3, so the count of 4 proves both that
    // it is read as a number and that the bound is included. The next filter replaces this one
    // instead of adding to it.
    grid.setFilterConditions({{QStringLiteral("TUTAR"), FilterOp::BuyukEsit, QStringLiteral("49,5")}});
    ASSERT_EQ(list.RecordCount(), 4);
    grid.setFilterConditions({{QStringLiteral("TUTAR"), FilterOp::Buyuk, QStringLiteral("100")}});
    ASSERT_EQ(list.RecordCount(), 3);
    const QStringList text = pdfLines(printed(cxGridYazdir));
    // The filter was still in force when the request was made. The rows above 100 are C1, C2 and
    // C4, which add up to 2.550,50, the same text that the grid shows in its own footer.
    EXPECT_EQ(during, 3);
    EXPECT_EQ(text.value(1), "Ünvanı Cari Kodu Tutarı");
    EXPECT_EQ(text.value(2), "Birinci A.Ş. C1 1.250,50");
    EXPECT_EQ(text.value(5), grid.footerText(2));
    EXPECT_EQ(text.value(5), "2.550,50");
    EXPECT_EQ(text.value(6), "Listelenen kayıt sayısı : 3");
    // The view keeps showing what it showed.
    EXPECT_EQ(list.RecordCount(), 3);
    EXPECT_EQ(grid.filterConditions().size(), 1);

    // A data grid prints its hidden column too.
    EXPECT_EQ(pdfLines(printed(DBGridYazdir)).value(1), "Cari Kodu Ünvanı Tutarı Adet");
}

TEST_F(GridPrintTest, NoGridOrNoDataEndsSilently)
{
    // Counts the requests that get through. All three cases must stop before that point, and
    // without showing the user a dialog.
    int calls = 0;
    auto capture = raporYazdirSeam().scoped([&](const RaporYazdirIstegi&) { ++calls; });
    EXPECT_THROW(DBGridYazdir(nullptr, "x", ""), SilentAbort);
    EXPECT_THROW(cxGridYazdir(&grid, "x", ""), SilentAbort); // no dataset yet
    // Now the grid has columns and a dataset, but the dataset is closed, which must count as
    // having no data.
    shape(100);
    list.Close();
    EXPECT_THROW(DBGridYazdir(&grid, "x", ""), SilentAbort);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(host.shown().isEmpty());
}

TEST_F(GridPrintTest, TheReportingUnitInstallsTheEngineAndTheListPrinting)
{
    // Both seams are emptied first, so the preview below can only come from what
    // registerReportingForms() puts into them. The call then goes the whole way, from the list
    // printing seam through the engine seam to the dialog.
    auto engine = raporYazdirSeam().scoped({});
    auto listPrint = formSeams().DBGridYazdir.scoped({});
    registerReportingForms();
    shape(250);
    QStringList shown;
    host.onModal("RaporOnizleme", [&] {
        shown << "önizleme";
        return int(mrOk);
    });
    formSeams().DBGridYazdir(&grid, QStringLiteral("Cari Listesi"), QString());
    EXPECT_EQ(shown, QStringList{"önizleme"});
}

// A windowed list reads its rows a page at a time: the print still has every one.
TEST(GridPrintOfATable, AWindowedListPrintsEveryRowNotOnlyThePagesOnScreen)
{
    // A real table is needed here, as the paged reading belongs to TableDataSet and can't be seen
    // with rows held in memory. The test uses no fixture and so brings its own directory and
    // dialog host.
    vx::testing::TempFirm firm;
    firm.createTables({"DEPO"});
    for (int i = 1; i <= 450; ++i)
        firm.db().exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES (:K, :A)",
                       {{"K", QStringLiteral("D%1").arg(i, 3, 10, QLatin1Char('0'))}, {"A", QStringLiteral("Depo %1").arg(i)}});
    TableDataSet depots(&firm.db(), QStringLiteral("DEPO"));
    // Must be set before Open() so that the dataset opens in paged mode.
    depots.Windowed = true;
    depots.Open();
    DataGrid grid;
    GridDef g;
    g.columns << GridColumnDef{.caption = "Depo Kodu", .fieldName = "DEPOKOD", .width = 90}
              << GridColumnDef{.caption = "Depo Adı", .fieldName = "DEPOADI", .width = 200};
    grid.setGridDef(g);
    grid.setDataSet(&depots);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("depolar.pdf"));
    vx::testing::ScriptedDialogHost host;
    auto capture = vx::testing::printIntoPdf(file);
    DBGridYazdir(&grid, QStringLiteral("Depolar"), QString());
    const QStringList text = pdfLines(file);
    EXPECT_TRUE(text.contains("D001 Depo 1"));
    EXPECT_TRUE(text.contains("D250 Depo 250"));
    EXPECT_TRUE(text.contains("D450 Depo 450"));
    EXPECT_TRUE(text.contains("Listelenen kayıt sayısı : 450"));
    // The spot checks above cover the start, middle and end; this count finds gaps between them as
    // well as records printed twice. The pattern matches the whole line, so the title, the
    // captions and the record count line are left out.
    EXPECT_EQ(text.filter(QRegularExpression("^D\\d{3} Depo \\d+$")).size(), 450);
}

} // namespace
