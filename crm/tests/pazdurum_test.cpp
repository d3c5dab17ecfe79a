// The firm statistics on the engine of the run: the twelve tables on one small firm, the
// caption's total, the cube hand-over and the printed report.
#include "crm/tests/crmraporfirmasi.h"

#include "core/cubeseam.h"
#include "crm/pazdurum.h"
#include "core/u4liste.h"
#include "framework/datagrid.h"
#include "reporting/tests/pdftext.h"

#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// GoogleTest finds this function through the namespace of QString, the global one, so it has to
// stay outside the unnamed namespace. Without it a failed comparison shows the string as a
// container of characters.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;
using namespace vxtest_crmrapor;

namespace {

// Seven cards: two accounts (K), three prospects (P), one person (Y) and one dealer (B). Some
// leave a code or a date empty, and the expected rows count these too: P3 has no entry date, so
// table 2 ends in "|1". A changed row here shifts the figures of the tests below.
class FirmaIstatistikleri : public CrmRaporFirmasi {
public:
    FirmaIstatistikleri()
    {
        kart("K1", "Kuzey Ltd", "K", {{"RECINSTAR", day(2023, 5, 1)}, {"PAZDURUM", "SICAK"}, {"TEMSILCI", "T1"},
                                      {"DURUM", "A"}, {"RECGECTAR", day(2023, 6, 10)}});
        kart("K2", "Güney AŞ", "K", {{"RECINSTAR", day(2024, 1, 10)}, {"PAZDURUM", "SICAK"}, {"TEMSILCI", "T2"},
                                     {"DURUM", "B"}, {"RECGECTAR", QDateTime(QDate(2024, 2, 1), QTime(9, 30))}});
        kart("P1", "Aday Bir", "P", {{"RECINSTAR", day(2024, 2, 1)}, {"PAZDURUM", "SOGUK"}, {"TEMSILCI", "T1"}, {"DURUM", "A"}});
        kart("P2", "Aday İki", "P", {{"RECINSTAR", day(2024, 2, 15)}, {"TEMSILCI", "T1"}});
        kart("P3", "Aday Üç", "P", {{"PAZDURUM", "SICAK"}});
        kart("Y1", "Kişi Bir", "Y", {{"RECINSTAR", day(2024, 3, 1)}});
        kart("B1", "Bayi Bir", "B", {{"RECINSTAR", day(2023, 1, 1)}, {"TEMSILCI", "T2"}});
        for (const auto& [k, s] : {std::pair{"K1", "TEKSTIL"}, std::pair{"K2", "TEKSTIL"}, std::pair{"P1", "GIDA"}})
            insert("KARTSEKTOR", {{"KODU", k}, {"SEKTORKOD", s}});
        // P1 under GORUSEN does not make this an activity of the card P1, so that prospect still
        // appears in table 12.
        aktivite(1, "K1", day(2024, 3, 1), {{"PAZDURUM", "SICAK"}, {"AKTIVITE", "ZİYARET"}, {"GORUSEN", "P1"}, {"ISLAH", "Y"}});
        aktivite(2, "K1", day(2024, 3, 2), {{"PAZDURUM", "SICAK"}, {"AKTIVITE", "TELEFON"}, {"GORUSEN", "P1"}, {"ISLAH", "K"}});
        aktivite(3, "P2", day(2024, 3, 3), {{"PAZDURUM", "ILIK"}, {"AKTIVITE", "TELEFON"}, {"GORUSEN", "P2"}, {"ISLAH", "B"}});
        aktivite(4, "K2", day(2024, 3, 4), {{"PAZDURUM", "SICAK"}, {"AKTIVITE", "TELEFON"}, {"GORUSEN", "P1"}, {"ISLAH", "Z"}});
        // Tables 8 and 9 count the activities in these three states in their first figure and all
        // activities in the second. TELEFON has the states K, B and Z; K is not among the three,
        // so its row reads 2|3.
        param("AKTYENIKOD", "Y");
        param("AKTBEKKOD", "B");
        param("AKTBITKOD", "Z");
    }
    // Runs before the base class destructor, so the windows are gone before the rest of the
    // fixture is.
    ~FirmaIstatistikleri() override { vx::testing::deleteWindows<Tfpazdurum>(); }
    Tfpazdurum* ac()
    {
        Tfpazdurum* f = pazdurumAc();
        f->show();
        return f;
    }
    // A table's rows as "a|b|c", in the grid's rows and columns.
    static QStringList tablo(const Tfpazdurum& f, int N)
    {
        const DataSet& d = f.Tablolar[N - 1].Veri;
        QStringList out;
        for (int r = 0; r < d.RecordCount(); ++r) {
            QStringList cells;
            // Walks the grid's columns and not the query's fields, so a field without a column
            // stays out and the cells keep the grid's order.
            for (const GridColumnDef& c : f.Tablolar[N - 1].Grid->gridDef().columns) {
                const Field& a = d.FieldByName(c.fieldName);
                const QVariant v = d.rowValue(r, a);
                // The null test has to come first, or a null number would read as 0. A row without
                // a code starts with an empty cell, as in "|3", and a count is written without
                // decimals.
                cells << (v.isNull() ? QString() : a.isNumeric() ? QString::number(v.toDouble(), 'f', 0) : v.toString());
            }
            out << cells.join(u'|');
        }
        return out;
    }
};

TEST_F(FirmaIstatistikleri, TheTwelveTablesCountTheCardsAndTheActivities)
{
    Tfpazdurum* f = ac();
    EXPECT_EQ(f->windowTitle(), "Firma İstatistikleri");
    EXPECT_EQ(f->PageControl1->currentIndex(), 0);
    // In tables 3 to 9 the larger count comes first and equal counts follow the code, the empty
    // one ahead: P2, Y1 and B1 have no PAZDURUM, which gives "|3" before "SICAK|3". Tables 2 and
    // 10 go by date, latest first.
    const struct {
        int n;
        QStringList rows;
    } cases[] = {
        {1, {"Bayiler|1", "Cari Kart|2", "Aday Müşteri|3", "Kişiler|1"}},
        {2, {"2024|4", "2023|2", "|1"}}, // a card without an entry date last
        {3, {"|3", "SICAK|3", "SOGUK|1"}},
        {4, {"T1|3", "|2", "T2|2"}},
        {5, {"|4", "A|2", "B|1"}},
        {6, {"TEKSTIL|2", "GIDA|1"}},
        {7, {"SICAK|3", "ILIK|1"}},
        {8, {"TELEFON|2|3", "ZİYARET|1|1"}},
        {9, {"P1|2|3", "P2|1|1"}},
        {10, {"2024|2|1", "2023|6|1"}},
        {11, {"T1|1", "T2|1"}},
        {12, {"P1|Aday Bir", "P3|Aday Üç"}},
    };
    for (const auto& c : cases) EXPECT_EQ(tablo(*f, c.n), c.rows) << "table " << c.n;
    // Demands visibility of grids 1 to 6 alone, those of the page the form opens on; from 7 on the
    // second half of the condition passes.
    for (int n = 1; n <= 12; ++n) EXPECT_TRUE(f->Tablolar[n - 1].Grid->isVisibleTo(f) || n > 6) << n;
    EXPECT_EQ(f->Tablolar[11].Baslik->text(), "Aktivite Yapılmayan Aday Müşteriler  (Toplam:2)");

    // A prospect with one activity leaves table 12 and the total drops by one.
    aktivite(5, "P1", day(2024, 3, 5));
    // The open form shows the new row once it has queried again.
    f->sorgula();
    EXPECT_EQ(tablo(*f, 12), QStringList{"P3|Aday Üç"});
    EXPECT_EQ(f->Tablolar[11].Baslik->text(), "Aktivite Yapılmayan Aday Müşteriler  (Toplam:1)");

    QPointer<Tfpazdurum> kalan(f);
    QTest::keyClick(f, Qt::Key_Escape);
    // Esc leaves the window to a deferred delete, and no event loop runs here to carry it out, so
    // it is delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(kalan.isNull());
}

// Codes that differ only in letter case, Turkish rules included, count as one.
TEST_F(FirmaIstatistikleri, SpellingsThatDifferInCaseAreOneGroup)
{
    // Adds one to SICAK, TELEFON and P1, and the state "y" counts as Y: TELEFON goes from 2|3 to
    // 3|4. In Turkish the capital of the dotless ı is I, which makes "sıcak" equal to "SICAK".
    aktivite(6, "K2", day(2024, 3, 6), {{"PAZDURUM", "sıcak"}, {"AKTIVITE", "telefon"}, {"GORUSEN", "p1"}, {"ISLAH", "y"}});
    // State K raises the second figure alone, so ZİYARET goes from 1|1 to 1|2.
    aktivite(7, "p3", day(2024, 3, 7), {{"PAZDURUM", "ILIK"}, {"AKTIVITE", "ZİYARET"}, {"GORUSEN", "P2"}, {"ISLAH", "K"}});
    kart("k3", "Küçük Harf", "k", {{"TEMSILCI", "t1"}});
    Tfpazdurum* f = ac();
    EXPECT_EQ(tablo(*f, 1), (QStringList{"Bayiler|1", "Cari Kart|3", "Aday Müşteri|3", "Kişiler|1"}));
    EXPECT_EQ(tablo(*f, 4), (QStringList{"T1|4", "|2", "T2|2"}));
    EXPECT_EQ(tablo(*f, 7), (QStringList{"SICAK|4", "ILIK|2"}));
    EXPECT_EQ(tablo(*f, 8), (QStringList{"TELEFON|3|4", "ZİYARET|1|2"}));
    EXPECT_EQ(tablo(*f, 9), (QStringList{"P1|3|4", "P2|1|2"}));
    // P3's activity is stored under "p3": P3 has one.
    EXPECT_EQ(tablo(*f, 12), QStringList{"P1|Aday Bir"});
    EXPECT_EQ(f->Tablolar[11].Baslik->text(), "Aktivite Yapılmayan Aday Müşteriler  (Toplam:1)");
}

TEST_F(FirmaIstatistikleri, TheConversionsShowTheTwelveLatestMonths)
{
    // Fourteen months, January 2021 to February 2022, join June 2023 and February 2024. The twelve
    // latest of these sixteen are the last two and the ten back to May 2021, the final row
    // expected. Table 11 has no such limit and counts all fourteen cards for T3.
    for (int i = 0; i < 14; ++i)
        kart(QByteArray("G").append(QByteArray::number(i)).constData(), "Geçen", "K",
             {{"RECGECTAR", day(2021, 1, 15).addMonths(i)}, {"TEMSILCI", "T3"}});
    Tfpazdurum* f = ac();
    const QStringList t = tablo(*f, 10);
    ASSERT_EQ(t.size(), 12);
    EXPECT_EQ(t.first(), "2024|2|1");
    EXPECT_EQ(t[1], "2023|6|1");
    EXPECT_EQ(t.last(), "2021|5|1");
    EXPECT_EQ(tablo(*f, 11), (QStringList{"T3|14", "T1|1", "T2|1"}));
}

TEST_F(FirmaIstatistikleri, TheCubeTakesTheGridsColumns)
{
    Tfpazdurum* f = ac();
    int acilan = 0;
    QStringList alanlar, basliklar;
    QList<TDimSumType> roller;
    QList<TDimGroup> yerler;
    QString baslik;
    DataSet* veri = nullptr;
    // Takes the place of the cube screen while kup lives and copies what the form hands over;
    // acilan counts the openings of both clicks below.
    auto kup = cubeAnalizAcSeam().scoped([&](DataSet* d, const QString& c, const QStringList& a, const QStringList& b,
                                             const QList<TDimSumType>& r, const QList<TDimGroup>& g,
                                             const QList<TFunctionTipleri>&, QWidget*) {
        ++acilan;
        veri = d;
        baslik = c;
        alanlar = a;
        basliklar = b;
        roller = r;
        yerler = g;
    });
    ASSERT_TRUE(f->Tablolar[0].Dugme);
    QTest::mouseClick(f->Tablolar[0].Dugme, Qt::LeftButton);
    ASSERT_EQ(acilan, 1);
    EXPECT_EQ(baslik, "Aday/Cari Kart Sayısı");
    EXPECT_EQ(alanlar, (QStringList{"CKP", "ADET"}));
    EXPECT_EQ(basliklar, (QStringList{"Kart Tipi", "Adet"}));
    EXPECT_EQ(roller, (QList<TDimSumType>{dsDimension, dsSummary}));
    EXPECT_EQ(yerler, (QList<TDimGroup>{dgRow, dgPage}));
    ASSERT_TRUE(veri);
    EXPECT_NE(veri, &f->Tablolar[0].Veri); // a query of its own
    EXPECT_EQ(sutun(*veri, "ADET"), (QStringList{"1", "2", "3", "1"}));

    // No conversions: the cube button of table 11 does nothing.
    db().exec("UPDATE KART SET RECGECTAR=NULL");
    f->sorgula();
    EXPECT_TRUE(tablo(*f, 11).isEmpty());
    // Table 11 has its button on the second page, so that page is brought to the front before the
    // click.
    f->PageControl1->setCurrentIndex(1);
    QTest::mouseClick(f->Tablolar[10].Dugme, Qt::LeftButton);
    EXPECT_EQ(acilan, 1);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << texts().toStdString();
}

TEST_F(FirmaIstatistikleri, TheReportAndTheListPrints)
{
    Tfpazdurum* f = ac();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("pazdurum.pdf");
    RaporYazdirIstegi alinan;
    {
        const auto into = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) { alinan = r; });
        QTest::mouseClick(f->btnRapor, Qt::LeftButton);
    }
    EXPECT_EQ(alinan.DizaynKodu, "pazdurum");
    // Eleven datasets for twelve tables: table 12 is not part of the report and is printed as a
    // list of its own below.
    ASSERT_EQ(alinan.Veriler.size(), 11);
    EXPECT_EQ(alinan.Veriler[0].Ad, "frxDB1");
    EXPECT_EQ(alinan.Veriler[10].Ad, "frxDB11");
    const QStringList lines = vx::testing::pdfLines(pdf);
    const QString text = lines.join(u'\n');
    for (const char* s : {"FİRMA İSTATİSTİKLERİ", "Aday/Cari Kart Sayısı", "Aday Müşteri 3", "Cari Kart 2", "2024 4",
                          "Aday/Cari Sektör Dağılımı", "TEKSTIL 2", "Aktivite Kodu Durum Dağılımı", "TELEFON 2 3",
                          "Aday/Cari Geçiş Dağılımı", "2023 6 1", "M.Temsilcisi Aday/Cari Geçiş Dağılımı"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(s)) || text.contains(QString::fromUtf8(s))) << s << "\n"
                                                                                                << text.toStdString();
    EXPECT_FALSE(text.contains("Aktivite Yapılmayan")) << text.toStdString();

    // Table 12 printed as a list under its caption with the total.
    f->PageControl1->setCurrentIndex(1);
    {
        const auto into = vx::testing::printIntoPdf(pdf);
        QTest::mouseClick(f->Tablolar[11].Dugme, Qt::LeftButton);
    }
    // The lines come back with runs of blanks made one, so the caption is looked up with a single
    // space where the label has two.
    const QString liste = vx::testing::pdfLines(pdf).join(u'\n');
    for (const char* s : {"Aktivite Yapılmayan Aday Müşteriler (Toplam:2)", "P1", "Aday Bir", "Aday Üç"})
        EXPECT_TRUE(liste.contains(QString::fromUtf8(s))) << s << "\n" << liste.toStdString();
}

} // namespace
