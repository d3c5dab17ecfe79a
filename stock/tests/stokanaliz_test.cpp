/*
 * Checks the stock reports at two levels. The query builders turn a filter into SQL with bound
 * parameters, which the tests run inside an outer SELECT to compare named columns; the forms are
 * then driven by buttons and keys, with printing, the cube, exports and other windows caught by
 * scoped replacements. The fixtures fill a small set of movements whose sums can be worked out by
 * hand, and the derived fixtures add their own on top. Quantities are compared in base units, that
 * is the quantity times the line's factor.
 */
#include "stock/aylikdagilim.h"
#include "stock/rapstokortsatsure.h"
#include "stock/sordepodurum2.h"
#include "stock/sorgugenelderidurum.h"
#include "stock/stok_toplamsatisrakam.h"
#include "stock/stokanalizsor.h"

#include "core/cubeseam.h"
#include "core/dataset/dbdataset.h"
#include "framework/formregistry.h"
#include "testing/formopening.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/tests/xlsxread.h"
#include "framework/unboundedits.h"
#include "framework/xlsxdump.h"
#include "reporting/tests/pdftext.h"
#include "stock/tests/printers.h"
#include "stock/tests/stokharfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QToolButton>

#include <cmath>

using namespace vx;
using vx::testing::day;

namespace {

// Gives a line a time of day, for movements late on the last day of a range: a filter that
// compares with the start of that day would lose them.
QDateTime at(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

class StokAnalizTest : public vx::testing::StokHareketTest {
protected:
    StokAnalizTest()
    {
        // The forms look up their report designs and list layouts by these codes, so the rows must
        // be in the database before a form prints or lists.
        vx::testing::copyDeliveredRows(db(), "YRAPHARM",
                                       "RKODU IN ('geneldepodurum', 'stokdepodurum2', 'stok_ayliksatisrap', "
                                       "'stokayliksatisrap_cari', 'stokayliksatisrap_carigrup', 'L_STOKORTSATSURE', "
                                       "'L_STOK_TOPLAMSATRAKAM', 'L_STOK_TOPLAMSATRAKAMCARI')");
        // This has no WHERE and turns the depots already there into kind D. It must stay ahead of
        // the inserts below, or the other kinds would be overwritten too.
        db().exec("UPDATE DEPO SET YER = 'D'");
        insert("DEPO", {{"DEPOKOD", "U1"}, {"DEPOADI", "Üretim"}, {"YER", "U"}});
        insert("DEPO", {{"DEPOKOD", "F1"}, {"DEPOADI", "Fason"}, {"YER", "F"}});
        insert("DEPO", {{"DEPOKOD", "I1"}, {"DEPOADI", "Iskarta"}, {"YER", "I"}});
        insert("DEPO", {{"DEPOKOD", "X1"}, {"DEPOADI", "Başka"}, {"YER", "X"}});
    }
    void account(const QString& kodu, const QString& grup = QString(), const Params& more = {})
    {
        // The firm name is derived from the code, so C1 is expected as "Firma C1" in the results.
        // Without a group GRKOD is left out of the insert instead of being written as empty text;
        // the account then drops out of the report by groups.
        Params p{{"KODU", kodu}, {"FIRMA", "Firma " + kodu}};
        if (!grup.isEmpty()) p.emplace_back("GRKOD", grup);
        p.insert(p.end(), more.begin(), more.end());
        insert("KART", p);
    }
    // A line of a document kind; the header carries the salesperson when given.
    void line(double refno, const QString& kod, const QDateTime& t, const QString& tur, double miktar, double carpan,
              double tutar, const Params& more = {}, const QString& temsilci = QString())
    {
        // The direction follows from the document kind: purchases and returns received are
        // entries, "G", and other kinds count as exits, "C". A further entry kind has to be added
        // here, or its lines get the wrong sign.
        static const QStringList giris{"Alış", "İade alınan"};
        Params p{{"FISTURU", tur}, {"NETTUTAR", tutar}};
        p.insert(p.end(), more.begin(), more.end());
        hareket(refno, kod, t, giris.contains(tur) ? "G" : "C", miktar, carpan, p);
        // The salesperson sits on the header, not on the line, and the two are tied by number and
        // kind. Lines without one get no header row at all, so a salesperson filter leaves them
        // out.
        if (!temsilci.isEmpty()) insert("STKFIS", {{"FISNO", refno}, {"FISTURU", tur}, {"PKODU", temsilci}});
    }
};

// The sheet the button's export writes, read back.
vx::testing::XlsxRead exported(QToolButton* button)
{
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("liste.xlsx");
    // While s lives, the grid goes to a file in the temporary folder instead of through the usual
    // export. The sheet is read into the return value before dir goes out of scope and takes the
    // file with it.
    auto s = formSeams().cxGridExcelAc.scoped([&](DataGrid* g) { writeGridXlsx(*g, xlsx, "Sheet1"); });
    button->click();
    return vx::testing::readXlsx(xlsx);
}

// --- Warehouse status ------------------------------------------------------------------

TEST_F(StokAnalizTest, GeneralStatusSumsEachWarehouseKindInBaseUnits)
{
    card("S1");
    card("S2", {{"STOKTIPI", "H"}});
    card("S3");
    // The lines give S1 something in each kind of depot, an exit in two of them, and 9 in a kind
    // the report has no column for.
    hareket(1, "S1", day(2024, 1, 2), "G", 2, 12);                         // 24 in the main depot
    hareket(2, "S1", day(2024, 1, 3), "C", 4, 1);
    hareket(3, "S1", day(2024, 1, 4), "G", 5, 1, {{"DEPOKOD", "U1"}});
    hareket(4, "S1", day(2024, 1, 5), "G", 3, 1, {{"DEPOKOD", "F1"}});
    hareket(5, "S1", day(2024, 1, 6), "C", 1, 1, {{"DEPOKOD", "F1"}});
    hareket(6, "S1", day(2024, 1, 7), "G", 1, 1, {{"DEPOKOD", "I1"}});
    hareket(7, "S1", day(2024, 1, 8), "G", 9, 1, {{"DEPOKOD", "X1"}}); // a kind of no column
    hareket(8, "S2", day(2024, 1, 8), "G", 7, 1);
    const QString sums = "SELECT STOKKOD, MIKTAR1G, MIKTAR1C, MIKTAR2G, MIKTAR3G, MIKTAR3C, MIKTAR4G, DEPO, URETIM, FASON, "
                         "ISKARTA, TOPLAM FROM (%1) T";
    // S1 works out as 24 - 4 = 20 in the main depot, 5 in production, 3 - 1 = 2 at subcontractors
    // and 1 scrapped, together 28. The 9 of depot X1 is missing from the total as well. A kind
    // without lines stays NULL, not 0, and S3 keeps its row although it has no movement.
    struct Case {
        GenelDepoDurumSuzgeci s;
        QStringList expected;
    } cases[] = {
        {{}, {"S1|24|4|5|3|1|1|20|5|2|1|28", "S2|7|NULL|NULL|NULL|NULL|NULL|7|NULL|NULL|NULL|7",
              "S3|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL"}},
        {{"S1", "S2", ""}, {"S1|24|4|5|3|1|1|20|5|2|1|28", "S2|7|NULL|NULL|NULL|NULL|NULL|7|NULL|NULL|NULL|7"}},
        {{"S2", "", ""}, {}}, // the from-end alone: the to-end is the empty text
        {{"", "", "H"}, {"S2|7|NULL|NULL|NULL|NULL|NULL|7|NULL|NULL|NULL|7"}},
    };
    for (const Case& c : cases) {
        const StockReportSql q = genelDepoDurumSorgusu(c.s);
        QStringList got = rows(sums.arg(q.sql), q.params);
        // Strips the decimals the database may add, so that the expected rows can be whole
        // numbers. It works on the whole text: a value like 1.05 would turn into 15, so the test
        // data has to stay with whole quantities.
        for (QString& r : got) r.replace(".0", "");
        EXPECT_EQ(got, c.expected) << (c.s.stokKod1 + u'/' + c.s.stokKod2 + u'/' + c.s.stokTipi).toStdString();
    }
}

TEST_F(StokAnalizTest, GeneralStatusPrintsTheNetPerKindAndBlanksZeros)
{
    card("S1");
    card("S2");
    hareket(1, "S1", day(2024, 1, 2), "G", 2, 12);
    hareket(2, "S1", day(2024, 1, 3), "C", 4, 1, {{"DEPOKOD", "U1"}});
    QTemporaryDir dir;
    const QString pdf = dir.filePath("genel.pdf");
    // Requests are copied as they come in, so the design and data set names can be checked after
    // the form is done.
    QList<RaporYazdirIstegi> seen;
    {
        auto print = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) { seen << r; });
        auto* f = keep(new Tfsdepodurum);
        f->FormShow();
        EXPECT_EQ(f->windowTitle(), "Genel Depo Durum Raporu");
        EXPECT_EQ(f->ToolButton3->text(), "     &Liste     ");
        // Return on the form has the same effect as the list button. One key press must lead to
        // exactly one print request.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(f, &enter);
    }
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].DizaynKodu, "geneldepodurum");
    EXPECT_EQ(seen[0].Veriler.value(0).Ad, "frxDBDataset1");
    const QStringList lines = vx::testing::pdfLines(pdf);
    // S1 has 24 in the main depot and -4 in production, so the total is 20. The two kinds between
    // them are zero and print blank, which is why the expected line reads "S1 24 -4 20" with
    // nothing in the gap.
    const QString text = lines.join(u'\n');
    for (const char* s : {"Genel Depo Durum Raporu", "Stok Kodu Depo Üretim Fason Iskarta Toplam", "S1 24 -4 20",
                          "Listelenen Kayıt : 2", "Sayfa No : 1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // The card without lines prints its code alone.
    EXPECT_TRUE(lines.contains("S2")) << text.toStdString();
}

TEST_F(StokAnalizTest, BalancePerAccountKeepsNonZeroGroupsByWarehouseAndItem)
{
    card("S1", {{"SGRUP1", "G1"}});
    card("S2");
    account("C1");
    hareket(1, "S1", day(2024, 1, 2), "G", 2, 12, {{"KODU", "C1"}, {"ADRESKOD", "A1"}});
    hareket(2, "S1", day(2024, 1, 3), "C", 4, 1, {{"KODU", "C1"}, {"ADRESKOD", "A1"}});
    // Grouping is by depot, item and account. S1 therefore has two rows in depot 01: 24 - 4 = 20
    // for C1 and 3 without an account. S2 nets 5 - 5 = 0 there and disappears, while its single
    // unit in depot 02 remains.
    hareket(3, "S1", day(2024, 1, 3), "G", 3, 1);                      // no account: a group of its own
    hareket(4, "S2", day(2024, 1, 4), "G", 5, 1, {{"KODU", "C1"}});
    hareket(5, "S2", day(2024, 1, 5), "C", 5, 1, {{"KODU", "C1"}});   // cancels out
    hareket(6, "S2", day(2024, 1, 6), "G", 1, 1, {{"DEPOKOD", "02"}, {"KODU", "C1"}});
    const QString cols = "SELECT DEPOKOD, STOKKOD, COALESCE(KODU, '-'), COALESCE(FIRMA, '-'), GMIKTAR, CMIKTAR, BAKIYE FROM (%1) T";
    // A range needs both ends here: with cari1 alone the upper end is the empty text and nothing
    // matches. The sevk pair works on the line's address code and so drops the line that has none.
    struct Case {
        DepoBakiyeSuzgeci s;
        QStringList expected;
    } cases[] = {
        {{}, {"01|S1|-|-|3|0|3", "01|S1|C1|Firma C1|24|4|20", "02|S2|C1|Firma C1|1|0|1"}},
        {{.depo1 = "02", .depo2 = "02"}, {"02|S2|C1|Firma C1|1|0|1"}},
        {{.stokGrup = "G1"}, {"01|S1|-|-|3|0|3", "01|S1|C1|Firma C1|24|4|20"}},
        {{.sevk1 = "A1", .sevk2 = "A1"}, {"01|S1|C1|Firma C1|24|4|20"}},
        {{.cari1 = "C1"}, {}},
        {{.stokKod = "S2"}, {"02|S2|C1|Firma C1|1|0|1"}},
    };
    for (const Case& c : cases) {
        const StockReportSql q = depoBakiyeSorgusu(c.s);
        QStringList got = rows(cols.arg(q.sql), q.params);
        for (QString& r : got) r.replace(".0", "");
        // The line without an account sorts with the others of its item.
        std::sort(got.begin(), got.end());
        // Both sides are in plain text order. The "-" that replaces a missing account sorts before
        // "C", so the row without an account comes first for S1.
        EXPECT_EQ(got, c.expected);
    }

    QTemporaryDir dir;
    const QString pdf = dir.filePath("depo2.pdf");
    {
        auto print = vx::testing::printIntoPdf(pdf);
        // The window is modal, so the steps that drive it run inside this callback, while
        // fSorDepoDurum2 points to it. Once SorDepoDurum2Ac returns, the pointer is expected to be
        // null.
        dialogs.onModal("TfSorDepoDurum2", [] {
            // The same code in both fields limits the list to one depot. That leaves the S1 rows
            // with 20 and 3, hence the sum 23,00 and two listed records.
            fSorDepoDurum2->edit5->setText("01");
            fSorDepoDurum2->edit6->setText("01");
            fSorDepoDurum2->ToolButton3->click();
            EXPECT_FALSE(fSorDepoDurum2->sqlDepo()->Active()); // closed once the preview returns
            fSorDepoDurum2->ToolButton4->click();
            return fSorDepoDurum2->result();
        });
        SorDepoDurum2Ac();
    }
    EXPECT_EQ(fSorDepoDurum2, nullptr);
    const QString text = vx::testing::pdfLines(pdf).join(u'\n');
    for (const char* s : {"Müşteri-Depo Bakiye Listesi", "Depo Kodu : 01 Merkez", "Stok Kod Stok Adı Müşteri Kodu Firma Adı",
                          "S1 Ürün S1 C1 Firma C1 24,00 4,00 20,00", "23,00", "Listelenen Kayıt : 2"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QString::fromUtf8("Şube"))) << text.toStdString();
}

// --- Movement analysis -----------------------------------------------------------------

TEST_F(StokAnalizTest, MovementAnalysisSelectsInvoiceLinesByItsFilters)
{
    card("S1", {{"OK1", "K1"}});
    card("S2");
    account("C1", QString(), {{"OZELKOD1", "O1"}});
    account("C2", QString(), {{"OZELKOD1", "O2"}});
    // The amount passed to line() goes to NETTUTAR and is 0 in these lines. The analysis takes its
    // amounts from TUTARTL, so a figure read from the wrong column would show up as 0.
    const Params c1{{"KODU", "C1"}, {"TUTARTL", 100}, {"INDIRIM", 10}, {"KDV", 20}, {"OZELKOD", "H1"}};
    line(1, "S1", day(2024, 1, 2), "Alış", 2, 12, 0, c1);
    line(2, "S1", at(2024, 1, 31, 18, 0), "Satış", 3, 1, 0, {{"KODU", "C2"}, {"TUTARTL", 60}});
    line(3, "S2", day(2024, 2, 1), "Satış", 1, 1, 0);                                  // no account
    line(4, "S2", day(2024, 2, 1), "İade alınan", 1, 1, 0, {{"KODU", "C1"}});          // another kind
    // DEPOKODK marks the transfer. The kind is Alış, so the kind alone would let the line through;
    // without a depot filter it has to be held back by that column.
    hareket(5, "S2", day(2024, 2, 2), "G", 1, 1, {{"DEPOKODK", "02"}, {"FISTURU", "Alış"}}); // a transfer's other side
    const auto refs = [&](const StokAnalizSuzgeci& s) {
        const StockReportSql q = stokAnalizSorgusu(s);
        return rows("SELECT STOKKOD, COALESCE(KODU, '-'), GMIKTAR, CMIKTAR FROM (" + q.sql + ") T", q.params);
    };
    struct Case {
        const char* what;
        StokAnalizSuzgeci s;
        int count;
    } cases[] = {
        {"all but the transfer and the return", {}, 3},
        {"the warehouse takes its transfers too", {.depo = "01"}, 4},
        {"a from-code alone: upwards", {.stokKod1 = "S2"}, 1},
        {"only the start date: nothing", {.tarih1 = QDate(2024, 1, 1)}, 0},
        {"the whole to-day", {.tarih1 = QDate(2024, 1, 1), .tarih2 = QDate(2024, 1, 31)}, 2},
        {"account special code drops lines without an account", {.cariOzel1 = "O1"}, 1},
        {"an account range drops lines without an account", {.cari1 = "C1"}, 2},
        {"line special code and account special code each filter", {.harOzel1 = "H1", .cariOzel1 = "O2"}, 0},
        {"stock special code range", {.ok1a = "K1", .ok1b = "K1"}, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(refs(c.s).size(), c.count) << c.what << "\n" << refs(c.s).join(u'\n').toStdString();

    // One line traced through the computed columns: the quantity is 2 x 12 = 24, and the amount
    // with tax is taken after the discount, (100 - 10) x 1.20 = 108. The exit quantity, amount and
    // tax columns are 0 for an entry.
    const StockReportSql q = stokAnalizSorgusu({.cari1 = "C1", .cari2 = "C1"});
    EXPECT_EQ(rows("SELECT STOKKOD, KODU, FIRMA, FISTURU, GC, GMIKTAR, CMIKTAR, GTUTAR, CTUTAR, GINDIRIM, GKDV, CKDV FROM (" + q.sql
                       + ") T",
                   q.params),
              QStringList{"S1|C1|Firma C1|Alış|G|24|0|100|0|10|108|0"});
}

TEST_F(StokAnalizTest, MovementAnalysisHandsTheCubeItsFieldsAndRoles)
{
    card("S1");
    account("C1");
    line(1, "S1", day(2024, 1, 2), "Satış", 2, 1, 0, {{"KODU", "C1"}, {"TUTARTL", 50}});
    // Collects what the form passes on, with the enum values kept as plain numbers so that the
    // lists compare simply.
    struct Got {
        QString caption;
        QStringList fields, captions;
        QList<int> roles, groups, functions;
        int rows = 0;
        double out = 0;
    } got;
    // Takes the place of the cube window. The data set arrives as a pointer, so the row count and
    // the amount are read during the call and only copies are kept for the checks.
    auto cube = cubeAnalizAcSeam().scoped([&](DataSet* d, const QString& c, const QStringList& f, const QStringList& cs,
                                              const QList<TDimSumType>& r, const QList<TDimGroup>& g,
                                              const QList<TFunctionTipleri>& fn, QWidget*) {
        got.caption = c;
        got.fields = f;
        got.captions = cs;
        for (auto x : r) got.roles << x;
        for (auto x : g) got.groups << x;
        for (auto x : fn) got.functions << x;
        got.rows = d->RecordCount();
        d->First();
        got.out = d->FieldByName("CTUTAR").asFloat();
    });
    TfstokAnalizSor* f = keep(stokAnalizSorAc());
    EXPECT_EQ(f->windowTitle(), "Stok Hareket Analiz");
    f->ToolButton3->click();
    EXPECT_EQ(got.caption, "Stok Hareket Analiz");
    EXPECT_EQ(got.fields, QStringList({"KODU", "FIRMA", "STOKKOD", "GMIKTAR", "CMIKTAR", "GTUTAR", "CTUTAR", "GINDIRIM",
                                        "CINDIRIM", "GKDV", "CKDV", "FISTURU", "FOZELKOD"}));
    EXPECT_EQ(got.captions,
              QStringList({"M.Kodu", "Firma", "Stok Kod", "Gir.Miktar", "Çık.Miktar", "Gir.Tutar", "Çık.Tutar", "Top.Gir.İsk",
                           "Top.Çık.İsk", "Kdvli Gir.Tut", "Kdvli Çık.Tut", "Fiş Türü", "Fat.Ö.Kod"}));
    // The five lists belong together by position, so a field added or moved in one must be added
    // or moved in the others. GMIKTAR, at index 3, has role 2, group 0 and function 1; STOKKOD, at
    // index 2, has 1, 0 and 0. The eight figures share one pattern, and the text columns differ
    // among themselves only in the group.
    EXPECT_EQ(got.roles, QList<int>({1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1}));
    EXPECT_EQ(got.groups, QList<int>({2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2}));
    EXPECT_EQ(got.functions, QList<int>({0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}));
    EXPECT_EQ(got.rows, 1);
    // The 50 comes from TUTARTL; the line's NETTUTAR is 0.
    EXPECT_EQ(got.out, 50);
}

// --- Average time to sell --------------------------------------------------------------

TEST_F(StokAnalizTest, TimeToSellFollowsTheStockThroughItsGaps)
{
    // One movement: the time, "G" for in or "C" for out, the quantity and the factor to base
    // units.
    struct Move {
        QDateTime t;
        const char* gc;
        double miktar, carpan;
    };
    // The result is days divided by units sold, where the days during which the item was out of
    // stock are taken off first. In the first case 1 to 31 January is 30 days and 15 units are
    // sold. Stock is zero from the 11th until the entry on the 21st, so 10 days go and 20 / 15
    // gives 1.33.
    struct Case {
        const char* what;
        // The length is the difference of the two dates, so 1 to 31 January counts 30 days and a
        // range from a day to itself counts none. Such a range has nothing to divide and leaves
        // the row unfilled.
        QDate a, b;
        // What opens a gap is stock reaching exactly zero. In the third case it is -5 from the 5th
        // and becomes 0 through the entry on the 10th, so the gap runs from the 10th to the 20th,
        // not from the 5th. In the fourth it is 0 on the 6th, an exit takes it to -2 on the 11th,
        // and the gap lasts until the entry on the 16th, again 10 days.
        QList<Move> moves;
        // False stands for a row that comes back without figures; the numbers given beside it are
        // then not compared.
        bool filled;
        // ftc is the quantity that went out, in base units: 12 + 3 = 15 in the case with two
        // units. fsure is fgun / ftc with two decimals, and a tie goes to the even digit: 1 / 8 =
        // 0.125 becomes 0.12. With nothing sold there is no division, and the whole 30 days are
        // reported.
        double ftc, fsure;
        // fgun is the period less faragun. A gap counts once a later entry closes it: in the last
        // case stock runs out on the 4th and nothing comes in after, so faragun stays 0, fgun
        // stays 30 and 30 / 3 gives 10.
        int fgun, faragun;
    } cases[] = {
        {"the gap between running out and the next entry",
         QDate(2024, 1, 1), QDate(2024, 1, 31),
         {{day(2024, 1, 1), "G", 10, 1}, {day(2024, 1, 11), "C", 10, 1}, {day(2024, 1, 21), "G", 5, 1}, {day(2024, 1, 26), "C", 5, 1}},
         true, 15, 1.33, 20, 10},
        {"no movements", QDate(2024, 1, 1), QDate(2024, 1, 31), {}, true, 0, 30, 30, 0},
        {"an entry after negative stock runs it out",
         QDate(2024, 1, 1), QDate(2024, 1, 31),
         {{day(2024, 1, 5), "C", 5, 1}, {day(2024, 1, 10), "G", 5, 1}, {day(2024, 1, 20), "G", 5, 1}},
         true, 5, 4, 20, 10},
        {"an exit while out of stock does not end the gap",
         QDate(2024, 1, 1), QDate(2024, 1, 31),
         {{day(2024, 1, 1), "G", 5, 1}, {day(2024, 1, 6), "C", 5, 1}, {day(2024, 1, 11), "C", 2, 1}, {day(2024, 1, 16), "G", 4, 1}},
         true, 7, 2.86, 20, 10},
        {"a period of no days", QDate(2024, 1, 31), QDate(2024, 1, 31), {}, false, 0, 0, 0, 0},
        {"two units and a line late on the to-day",
         QDate(2024, 1, 1), QDate(2024, 1, 31),
         {{day(2024, 1, 1), "G", 2, 12}, {day(2024, 1, 5), "C", 1, 12}, {at(2024, 1, 31, 23, 30), "C", 3, 1}},
         true, 15, 2, 30, 0},
        {"halves to even", QDate(2024, 1, 1), QDate(2024, 1, 2), {{day(2024, 1, 1), "C", 8, 1}}, true, 8, 0.12, 1, 0},
        {"lines before and after the period do not count",
         QDate(2024, 1, 10), QDate(2024, 1, 20),
         {{day(2024, 1, 9), "G", 8, 1}, {day(2024, 1, 21), "C", 8, 1}, {day(2024, 1, 15), "C", 2, 1}},
         true, 2, 5, 10, 0},
        {"exhausted at the end keeps those days",
         QDate(2024, 1, 1), QDate(2024, 1, 31),
         {{day(2024, 1, 1), "G", 3, 1}, {day(2024, 1, 4), "C", 3, 1}},
         true, 3, 10, 30, 0},
    };
    // Runs on over the cases, so movement numbers stay unique in the shared table.
    double refno = 0;
    int n = 0;
    for (const Case& c : cases) {
        // A card of its own for each case, K01, K02 and so on, keeps the movements of earlier
        // cases out of the sums.
        const QString kod = QStringLiteral("K%1").arg(++n, 2, 10, QChar(u'0'));
        card(kod);
        for (const Move& m : c.moves) hareket(++refno, kod, m.t, m.gc, m.miktar, m.carpan);
        // The same code at both ends of the range picks one item, so one row is expected even when
        // the item has no movement in the period.
        const auto got = ortalamaSatisSuresi(db(), {.tarih1 = c.a, .tarih2 = c.b, .stokKod1 = kod, .stokKod2 = kod});
        ASSERT_EQ(got.size(), 1u) << c.what;
        const OrtSatisSuresiSatiri& r = got[0];
        EXPECT_EQ(r.hesaplandi, c.filled) << c.what;
        if (!c.filled) continue;
        EXPECT_EQ(r.ftc, c.ftc) << c.what;
        EXPECT_EQ(r.fgun, c.fgun) << c.what;
        // 1.33 and the like are rounded decimals that a double cannot hold exactly, hence the
        // tolerant comparison; the quantities are whole numbers and compare exactly.
        EXPECT_DOUBLE_EQ(r.fsure, c.fsure) << c.what;
        EXPECT_EQ(r.faragun, c.faragun) << c.what;
        EXPECT_EQ(r.basTar, c.a) << c.what;
        EXPECT_EQ(r.bitTar, c.b) << c.what;
    }
}

TEST_F(StokAnalizTest, TimeToSellFormListsPrintsExportsAndOpensTheStatus)
{
    card("S1", {{"SGRUP1", "G1"}});
    card("S2");
    hareket(1, "S1", day(2024, 1, 1), "G", 10, 1);
    hareket(2, "S1", day(2024, 1, 11), "C", 10, 1);
    hareket(3, "S1", day(2024, 1, 21), "G", 5, 1);
    auto* f = keep(new Tfrapstokortsatsure);
    f->FormShow();
    EXPECT_EQ(f->windowTitle(), "Stokların Ortalama Satış Süresi");
    EXPECT_EQ(f->edTarih1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(f->edTarih2->date(), QDate(2024, 3, 15));
    EXPECT_EQ(f->tbCikis->text(), "         Çıkış        ");
    EXPECT_FALSE(f->tbRapor1->isEnabled());
    EXPECT_FALSE(f->tbExcel->isEnabled());

    // Without a start date the list is refused with a message, and the form stays on its query
    // page.
    f->edTarih1->setDate(QDate());
    f->tbListe->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Başlangıç ve bitiş tarihlerini giriniz"});
    EXPECT_FALSE(f->listeSayfasinda());

    f->edTarih1->setDate(QDate(2024, 1, 1));
    f->edTarih2->setDate(QDate(2024, 1, 31));
    // Group G1 contains S1 alone, so S2 must not show up. Return then does the work of the list
    // button.
    f->edGrup->setText("G1");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f, &enter);
    ASSERT_TRUE(f->listeSayfasinda());
    EXPECT_EQ(f->tbCikis->text(), "Geri");
    EXPECT_TRUE(f->tbRapor1->isEnabled());
    EXPECT_FALSE(f->tbListe->isEnabled());
    ASSERT_EQ(f->sonuc.RecordCount(), 1);
    // Out of stock from the 11th to the 21st: 30 - 10 = 20 days for 10 units sold gives 2.
    EXPECT_EQ(f->sonuc.FieldByName("FSURE").asFloat(), 2);
    EXPECT_EQ(f->sonuc.FieldByName("FARAGUN").asFloat(), 10);

    QStringList printed, status;
    auto s1 = formSeams().DBGridYazdir.scoped([&](DataGrid*, const QString& t, const QString&) { printed << t; });
    // Records which item the status window was asked for and returns no window, so nothing has to
    // be closed afterwards.
    ScopedFormOpener s2("Tfstokbilgi", [&](const FormOptions& o) -> QWidget* {
        const QString kod = o.kod;
        status << kod;
        return nullptr;
    });
    // The answer to the input box becomes the title of the printout. Cancelling the second box
    // prints nothing, so the list of titles keeps one entry.
    dialogs.answerInput("Ocak");
    f->tbRapor1->click();
    dialogs.cancelInput();
    f->tbRapor1->click();
    EXPECT_EQ(printed, QStringList{"Ocak"});
    emit f->cxGrid1->activated();
    EXPECT_EQ(status, QStringList{"S1"});

    // Row 1 holds the column headings and the data start in row 2; G2 must match the figure
    // checked in the result set above.
    const auto x = exported(f->tbExcel);
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.text("A1"), "Stok Kod");
    EXPECT_EQ(x.text("G1"), "Satış Süresi");
    EXPECT_EQ(x.text("A2"), "S1");
    EXPECT_DOUBLE_EQ(x.text("G2").toDouble(), 2);

    // Without the stock-card right the double click opens nothing.
    user("7", {});
    emit f->cxGrid1->activated();
    EXPECT_EQ(status, QStringList{"S1"});

    // On the list page Escape leads back to the query page, and the buttons return to their first
    // state.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(f, &esc);
    EXPECT_FALSE(f->listeSayfasinda());
    EXPECT_EQ(f->tbCikis->text(), "         Çıkış        ");
    EXPECT_TRUE(f->tbListe->isEnabled());
}

// --- Monthly distributions -------------------------------------------------------------

class AylikTest : public StokAnalizTest {
protected:
    // One set of lines serves the reports by item, by account and by group. Most lines sit at an
    // edge: the last half hour of the year, the last day of the year before, a return without a
    // sale, a month that ends up negative and a second depot.
    AylikTest()
    {
        card("S1");
        card("S2");
        card("S3", {{"SGRUP1", "G9"}});
        account("C1", "G1");
        account("C2", "G1");
        account("C3");
        // January for S1: 2 x 12 = 24 sold less 5 returned leaves 19, and in amounts 240 - 50
        // leaves 190. Both documents carry P1, so the salesperson filter keeps the whole month.
        line(1, "S1", day(2024, 1, 10), "Satış", 2, 12, 240, {{"KODU", "C1"}}, "P1");
        line(2, "S1", day(2024, 1, 20), "İade alınan", 5, 1, 50, {{"KODU", "C1"}}, "P1");
        line(3, "S1", at(2024, 12, 31, 23, 30), "Satış", 1, 1, 10, {{"KODU", "C2"}}, "P2");
        line(4, "S1", day(2023, 12, 31), "Satış", 7, 1, 70, {{"KODU", "C1"}});
        // S2 has a return but no sale in the year and therefore gets no row by item. By account
        // its 30 does count: C3 has a sale of its own in April and shows -30 in March.
        line(5, "S2", day(2024, 3, 5), "İade alınan", 3, 1, 30, {{"KODU", "C3"}});
        line(6, "S1", day(2024, 2, 1), "Alış", 4, 1, 40, {{"KODU", "C3"}});
        line(7, "S1", day(2024, 2, 9), "İade verilen", 1, 1, 10, {{"KODU", "C3"}});
        // Sold 6 and returned 8, so April for S3 is -2 in units and -20 in amount. Both lines are
        // in depot 02 and have no salesperson.
        line(8, "S3", day(2024, 4, 1), "Satış", 6, 1, 60, {{"KODU", "C3"}, {"DEPOKOD", "02"}});
        line(9, "S3", day(2024, 4, 2), "İade alınan", 8, 1, 80, {{"KODU", "C3"}, {"DEPOKOD", "02"}});
    }
    QStringList run(const AylikDagilimIstegi& r)
    {
        const StockReportSql q = aylikDagilimSorgusu(r);
        QStringList out = rows("SELECT * FROM (" + q.sql + ") T", q.params);
        // Takes off ".0" just before a separator or at the end of the row, which leaves other
        // decimals as they are. SELECT * keeps the order of the columns under test too: code and
        // name, or the group alone, then twelve months and the total.
        for (QString& s : out) s.replace(".0|", "|").replace(QRegularExpression("\\.0$"), "");
        return out;
    }
};

TEST_F(AylikTest, MonthsCountTheKindLessItsReturns)
{
    // Texts left empty mean no filter, and the row basis is not set, so the request falls back to
    // rows by item.
    const auto stok = [](const char* tur, bool miktar, const char* temsilci = "", const char* depo = "") {
        AylikDagilimIstegi r;
        r.tur = tur;
        r.yil = 2024;
        r.miktar = miktar;
        r.temsilci = temsilci;
        r.depo = depo;
        return r;
    };
    struct Case {
        const char* what;
        // The filters reach the months and the total alike. With P1 the December unit of P2 is
        // gone and S1 totals 19 instead of 20. Purchases run the other way round: 4 bought less 1
        // given back leaves 3 in February.
        AylikDagilimIstegi r;
        QStringList expected;
    } cases[] = {
        {"quantities in base units, a late line in December, a negative month",
         stok("S", true),
         {"S1|Ürün S1|19|0|0|0|0|0|0|0|0|0|0|1|20", "S3|Ürün S3|0|0|0|-2|0|0|0|0|0|0|0|0|-2"}},
        {"amounts", stok("S", false), {"S1|Ürün S1|190|0|0|0|0|0|0|0|0|0|0|10|200", "S3|Ürün S3|0|0|0|-20|0|0|0|0|0|0|0|0|-20"}},
        {"the salesperson in every sum", stok("S", true, "P1"), {"S1|Ürün S1|19|0|0|0|0|0|0|0|0|0|0|0|19"}},
        {"another salesperson", stok("S", true, "P2"), {"S1|Ürün S1|0|0|0|0|0|0|0|0|0|0|0|1|1"}},
        {"a warehouse for the rows and the sums", stok("S", true, "", "02"), {"S3|Ürün S3|0|0|0|-2|0|0|0|0|0|0|0|0|-2"}},
        {"purchases less returns given", stok("A", true), {"S1|Ürün S1|0|3|0|0|0|0|0|0|0|0|0|0|3"}},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.r), c.expected) << c.what;

    AylikDagilimIstegi g = stok("S", true);
    // G9 is the group of S3 alone. The group is cleared again before the code filter, which, with
    // a from-code only, reads upwards from S2 and finds S3.
    g.stokGrup = "G9";
    EXPECT_EQ(run(g).size(), 1);
    g.stokGrup.clear();
    g.stokKod1 = "S2";
    EXPECT_EQ(run(g), QStringList{"S3|Ürün S3|0|0|0|-2|0|0|0|0|0|0|0|0|-2"});
}

TEST_F(AylikTest, AccountsAndGroupsSumTheirLines)
{
    // The quantity flag is left alone here, so these cases come out in amounts.
    const auto cari = [](AylikSatirBazi baz, const char* temsilci = "", const char* k1 = "", const char* k2 = "") {
        AylikDagilimIstegi r;
        r.tur = "S";
        r.yil = 2024;
        r.baz = baz;
        r.temsilci = temsilci;
        r.cariKod1 = k1;
        r.cariKod2 = k2;
        return r;
    };
    // C3 collects lines of two items: -30 in March from S2 and 60 - 80 = -20 in April from S3,
    // together -50. Group G1 joins C1 with 190 in January and C2 with 10 in December to 200; C3
    // has no group and is left out. A from-code alone reads upwards, so C2 brings C3 with it.
    struct Case {
        const char* what;
        AylikDagilimIstegi r;
        QStringList expected;
    } cases[] = {
        {"per account",
         cari(AylikSatirBazi::Cari),
         {"C1|Firma C1|190|0|0|0|0|0|0|0|0|0|0|0|190", "C2|Firma C2|0|0|0|0|0|0|0|0|0|0|0|10|10",
          "C3|Firma C3|0|0|-30|-20|0|0|0|0|0|0|0|0|-50"}},
        {"an account range", cari(AylikSatirBazi::Cari, "", "C2"), {"C2|Firma C2|0|0|0|0|0|0|0|0|0|0|0|10|10", "C3|Firma C3|0|0|-30|-20|0|0|0|0|0|0|0|0|-50"}},
        {"the salesperson", cari(AylikSatirBazi::Cari, "P2"), {"C2|Firma C2|0|0|0|0|0|0|0|0|0|0|0|10|10"}},
        {"groups drop accounts without one", cari(AylikSatirBazi::CariGrup), {"G1|190|0|0|0|0|0|0|0|0|0|0|10|200"}},
        {"groups and the salesperson", cari(AylikSatirBazi::CariGrup, "P1"), {"G1|190|0|0|0|0|0|0|0|0|0|0|0|190"}},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.r), c.expected) << c.what;
}

TEST_F(AylikTest, TheFormsPrintTheYearAndTheirTitle)
{
    EXPECT_EQ(AyAdi(1), "OCAK");
    EXPECT_EQ(AyAdi(8), "AGUSTOS");
    // Numbers outside 1 to 12 end up as December, on both sides of the range.
    EXPECT_EQ(AyAdi(13), "ARALIK");
    EXPECT_EQ(AyAdi(0), "ARALIK");

    QTemporaryDir dir;
    const QString pdf = dir.filePath("aylik.pdf");
    QList<RaporYazdirIstegi> seen;
    {
        auto print = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) { seen << r; });
        // Registered before the window is opened, because stok_ayliksatrapAc comes back only after
        // the modal window is done.
        dialogs.onModal("Tfstok_ayliksatrap", [] {
            Tfstok_ayliksatrap* f = fstok_ayliksatrap;
            EXPECT_EQ(f->windowTitle(), "Aylık Satış Raporu");
            EXPECT_EQ(f->DateEdit1->date(), QDate(2024, 1, 1));
            EXPECT_EQ(f->ComboBox1->currentText(), "Miktar Bazlı");
            f->ToolButton3->click();
            return 0;
        });
        stok_ayliksatrapAc("S");
    }
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].DizaynKodu, "stok_ayliksatisrap");
    QStringList values;
    for (const auto& p : seen[0].Parametreler) values << p.Ad + u'=' + p.Deger.toString();
    // The year is taken from the date field, and the title follows from the "S" handed to the
    // opening call. The order of the parameters is checked along with their values.
    EXPECT_EQ(values, QStringList({"YIL=2024", "BASLIK=Aylık Satış Raporu"}));
    const QString text = vx::testing::pdfLines(pdf).join(u'\n');
    // S1 shows 19 for January and 20 for the year, S3 the -2 of April: two records.
    for (const char* s : {"Aylık Satış Raporu", "Yıl : 2024", "Stokkod Stok Adı Ocak Şubat Mart", "Aralık Toplam",
                          "S1 Ürün S1 19,00", "20,00", "-2,00", "Listelenen Kayıt : 2"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();

    seen.clear();
    QList<int> counts;
    // This time the request is caught and nothing is printed. The records are counted while the
    // request is made, because it refers to the form's data set, and that form is finished before
    // the checks below.
    auto spy = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        seen << r;
        counts << r.Veriler.value(0).Veri->RecordCount();
    });
    dialogs.onModal("Tfstok_aylikrap_cari", [] {
        Tfstok_aylikrap_cari* f = fstok_aylikrap_cari;
        EXPECT_EQ(f->windowTitle(), "Cari Bazlı Aylık Alım Raporu");
        f->edCari1->setText("C1");
        // The index is set first and the handler called after it, since the handler reads the new
        // choice. Changing to groups empties and locks the account fields, so an old account range
        // cannot narrow the group report unseen; changing back unlocks them.
        f->ComboBox1->setCurrentIndex(1);
        f->ComboBox1Click();
        EXPECT_EQ(f->edCari1->text(), "");
        EXPECT_FALSE(f->edCari1->isEnabled());
        f->ToolButton3->click();
        f->ComboBox1->setCurrentIndex(0);
        f->ComboBox1Click();
        EXPECT_TRUE(f->edCari2->isEnabled());
        f->ToolButton3->click();
        return 0;
    });
    stok_aylikrap_cariAc("A");
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].DizaynKodu, "stokayliksatisrap_carigrup");
    EXPECT_EQ(seen[1].DizaynKodu, "stokayliksatisrap_cari");
    // Purchases of the year were from the account without a group only.
    EXPECT_EQ(counts, QList<int>({0, 1}));
    EXPECT_EQ(seen[0].Parametreler.value(1).Deger.toString(), "Aylık Alım Raporu (Cari Bazlı)");
    EXPECT_EQ(seen[1].Parametreler.value(1).Deger.toString(), "Aylık Alım Raporu");
}

// --- Total sales figures ---------------------------------------------------------------

class ToplamSatisTest : public StokAnalizTest {
protected:
    // Net figures for March: A has 6 + 1 x 4 - 2 = 8 units and 60 + 40 - 20 = 80 in amount, C has
    // 1 - 5 = -4, and B has just a purchase and stays at 0. D has 20 late on the last day, 100 on
    // the day after the period, and 5 on a waybill line that does not count in either case.
    ToplamSatisTest()
    {
        for (const char* k : {"A", "B", "C", "D"}) card(k);
        account("C1");
        account("C2");
        line(1, "A", day(2024, 3, 2), "Satış", 6, 1, 60, {{"KODU", "C1"}});
        line(2, "A", day(2024, 3, 3), "Satış", 1, 4, 40, {{"KODU", "C2"}});  // a pack of 4
        line(3, "A", day(2024, 3, 4), "İade alınan", 2, 1, 20, {{"KODU", "C1"}});
        line(4, "B", day(2024, 3, 4), "Alış", 9, 1, 90);
        line(5, "C", day(2024, 3, 5), "Satış", 1, 1, 10, {{"KODU", "C1"}});
        line(6, "C", day(2024, 3, 6), "İade alınan", 5, 1, 50, {{"KODU", "C1"}});
        line(7, "D", at(2024, 3, 31, 22, 0), "Satış", 20, 1, 200, {{"KODU", "C2"}});
        line(8, "D", day(2024, 4, 1), "Satış", 100, 1, 1000, {{"KODU", "C2"}});
        line(9, "D", day(2024, 3, 8), "Satış", 5, 1, 50, {{"KODU", "C2"}, {"KAYNAK", "I"}}); // a waybill line
    }
    // The column list in the form a layout supplies it: bracketed expressions with a name, and the
    // two computed columns by their bare names.
    static QString stokListe() { return "(STOKHAR.STOKKOD) AS STOKKOD,(MAX(STOK.CINSI)) AS CINSI,XMIKTAR,XTUTAR"; }
    QStringList run(const QString& liste, const ToplamSatisIstegi& r, const QString& cols)
    {
        const StockReportSql q = toplamSatisSorgusu(liste, r);
        // The statement is wrapped so that a case can pick its columns by name. The rows are
        // compared in the order they arrive, because the ranking is part of what is tested.
        QStringList out = rows("SELECT " + cols + " FROM (" + q.sql + ") T", q.params);
        for (QString& s : out) s.replace(".0|", "|").replace(QRegularExpression("\\.0$"), "");
        return out;
    }
};

TEST_F(ToplamSatisTest, RanksTheNetFiguresLargestFirst)
{
    const ToplamSatisIstegi mart{.tarih1 = QDate(2024, 3, 1), .tarih2 = QDate(2024, 3, 31)};
    // Without a to-date the period is open upwards, so D has 20 + 100 = 120. The computed columns
    // are there even when the layout leaves them out, since the ranking needs them. By customer, A
    // splits into 6 - 2 = 4 for C1 and one pack of 4 for C2.
    struct Case {
        const char* what;
        QString liste;
        ToplamSatisIstegi r;
        QString cols;
        QStringList expected;
    } cases[] = {
        {"by item; negatives last, a late line on the to-day", stokListe(), mart, "STOKKOD, XMIKTAR, XTUTAR",
         {"D|20|200", "A|8|80", "B|0|0", "C|-4|-40"}},
        {"no to-date", stokListe(), {.tarih1 = QDate(2024, 3, 1)}, "STOKKOD, XMIKTAR", {"D|120", "A|8", "B|0", "C|-4"}},
        {"a layout without the computed columns", "(STOKHAR.STOKKOD) AS STOKKOD", mart, "STOKKOD, XMIKTAR, XTUTAR",
         {"D|20|200", "A|8|80", "B|0|0", "C|-4|-40"}},
        {"a code range", stokListe(), {.tarih1 = QDate(2024, 3, 1), .stokKod1 = "B", .stokKod2 = "C"}, "STOKKOD", {"B", "C"}},
        {"by item and customer", "(STOKHAR.STOKKOD) AS STOKKOD,(STOKHAR.KODU) AS KODU,(MAX(KART.FIRMA)) AS FIRMA,XMIKTAR",
         {.tarih1 = QDate(2024, 3, 1), .tarih2 = QDate(2024, 3, 31), .stokKod1 = "A", .stokKod2 = "A", .musteriBazli = true},
         "STOKKOD, KODU, FIRMA, XMIKTAR", {"A|C1|Firma C1|4", "A|C2|Firma C2|4"}},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.liste, c.r, c.cols), c.expected) << c.what;

    // An entry that could reach past its column is refused before anything runs.
    dialogs.clear();
    // Building the statement already throws, after showing one message, so no SQL is handed back
    // to run. The four cards of the fixture are counted as proof.
    EXPECT_THROW(toplamSatisSorgusu("(STOKHAR.STOKKOD) AS STOKKOD,1); DELETE FROM STOK; --", mart), SilentAbort);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith("Hatalı bilgi girdiniz.")) << dialogs.texts()[0].toStdString();
    EXPECT_EQ(value("SELECT COUNT(*) FROM STOK").toInt(), 4);
}

TEST_F(ToplamSatisTest, TheFormListsByTheLayoutOfItsReportType)
{
    Tfstok_toplamsatisrakam* f = keep(stok_toplamsatisrakamAc());
    EXPECT_EQ(f->windowTitle(), "Toplam Satış Rakamları");
    EXPECT_EQ(f->edTarih1->date(), QDate(2024, 3, 1));
    EXPECT_EQ(f->edTarih2->date(), QDate(2024, 3, 31));
    EXPECT_EQ(f->ComboBox1->currentText(), "Stok Bazlı");
    EXPECT_EQ(f->tbRapor1->text(), "    Rapor    ");
    EXPECT_EQ(f->tbExcel->text(), "Excel");
    EXPECT_EQ(f->tbDizayn->text(), "Liste Dizaynı");
    EXPECT_FALSE(f->tbDizayn->isEnabled());
    EXPECT_FALSE(f->tbExcel->isEnabled());

    // A missing start date keeps the form on the query page with a message.
    f->edTarih1->setDate(QDate());
    f->tbListe->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Rapor tarihi giriniz"});
    EXPECT_FALSE(f->listeSayfasinda());

    f->edTarih1->setDate(QDate(2024, 3, 1));
    f->tbListe->click();
    ASSERT_TRUE(f->listeSayfasinda());
    EXPECT_TRUE(f->tbDizayn->isEnabled());
    // The four items A to D include B with 0. The result stands on its first row, the largest,
    // which is what the double click further down acts on.
    ASSERT_EQ(f->sonuc.RecordCount(), 4);
    EXPECT_EQ(f->sonuc.FieldByName("STOKKOD").asString(), "D");
    EXPECT_EQ(f->sonuc.FieldByName("XMIKTAR").asFloat(), 20);
    EXPECT_EQ(f->sonuc.FieldByName("CINSI").asString(), "Ürün D");

    QStringList printed, cards, designs;
    auto s1 = formSeams().DBGridYazdir.scoped([&](DataGrid*, const QString& t, const QString&) { printed << t; });
    // Puts the parts of the request for the stock card into one text and opens no window. The
    // filter names a parameter, and the code D travels separately as its bound value.
    ScopedFormOpener s2("Tfstok", [&](const FormOptions& o) -> QWidget* {
        cards << o.filtre + u'|' + vx::testing::boundValues(o) + u'|' + o.liste + u'|' + o.ek.value("StokTipi").toString();
        return nullptr;
    });
    auto s3 = formSeams().Tfrapharm_lst.scoped([&](QWidget*, const QString& c, const QString& k, const QString& n,
                                                   const QString& g) { designs << c + u'|' + k + u'|' + n + u'|' + g; });
    f->tbRapor1->click();
    EXPECT_EQ(printed, QStringList{"Toplam Satış Rakamları"});
    emit f->cxGrid1->activated();
    EXPECT_EQ(cards, QStringList{"STOKKOD=:STOKKOD|STOKKOD=D|1|M"});

    const auto x = exported(f->tbExcel);
    ASSERT_TRUE(x.ok);
    EXPECT_EQ(x.text("A1"), "Stok Kodu");
    EXPECT_EQ(x.text("A2"), "D");
    EXPECT_EQ(x.text("E1"), "Satış Miktarı");
    EXPECT_DOUBLE_EQ(x.text("E2").toDouble(), 20);
    // Row 5 is the fourth and last item, C, so the export keeps the ranking and the negative
    // amount.
    EXPECT_DOUBLE_EQ(x.text("F5").toDouble(), -40);

    // Back to the query page: the customer-based layout.
    f->tbCikis->click();
    f->ComboBox1->setCurrentIndex(0);
    f->tbListe->click();
    ASSERT_TRUE(f->sonuc.FindField("FIRMA"));
    // One row for each item and customer: A has two customers and B, C and D one row each, B
    // without an account, which makes five. The design button must then hand over the code of the
    // customer layout.
    EXPECT_EQ(f->sonuc.RecordCount(), 5);
    f->tbDizayn->click();
    EXPECT_EQ(designs, QStringList{"Toplam Satış Rakamları Liste Dizaynı|L_STOK_TOPLAMSATRAKAMCARI|01|L"});

    // Without the rights nothing opens and the user is told.
    user("7", {}, {{"M_YTK", "YTK_EXCEL"}});
    dialogs.clear();
    f->tbDizayn->click();
    f->tbExcel->click();
    EXPECT_EQ(designs.size(), 1);
    EXPECT_EQ(dialogs.texts(), QStringList({"Bu bölüm için yetkiniz yok", "Bu bölüm için yetkiniz yok"}));
}

} // namespace
