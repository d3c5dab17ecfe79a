/*
 * Runs the management console against one small set of cash, bank, cheque, document, offer, card
 * and task rows and checks the captions, grids and chart it makes of them. The fixture's
 * constructor inserts the rows anew for each test, with dates on both sides of the day, week and
 * month limits. One test opens the form and clicks its three period buttons in turn on the same
 * window. The other adds documents and calls konsolAylikSatislar directly, without a form.
 */
#include "finance/yonetici_konsolu.h"
#include "finance/tests/cashreportsfixture.h"

#include "framework/datagrid.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>

using namespace vx;
using vx::testing::day;

namespace {

// Adds the hour and minute as seconds to day(). With 23 and 59 that is 86340 seconds, the last
// minute that still belongs to the date.
QDateTime at(int y, int m, int d, int h, int min = 0)
{
    return day(y, m, d).addSecs(h * 3600 + min * 60);
}

// The session's day is Friday 15 March 2024: its week runs from the 11th to the 17th.
class DashboardTest : public vx::testing::CashReportsTest {
protected:
    DashboardTest()
    {
        // Numbers the rows of one table and goes back to 0 before the next list, so the keys of
        // each list start at 1.
        double n = 0;
        // Collections (BA 'A') grow with the period: 100 on the day, 100 + 200 + 800 = 1100 in the
        // week, 1500 with the 400 of the 2nd. The 50 at 23:59 proves that the day is counted to
        // its end, and the 999 must stay out because its KA is not 'C'.
        const struct {
            const char* ka;
            const char* ba;
            double tutar;
            QDateTime t;
        } cari[] = {{"C", "A", 100, at(2024, 3, 15, 14)}, {"C", "A", 200, day(2024, 3, 12)}, {"C", "A", 400, day(2024, 3, 2)},
                    {"C", "B", 50, at(2024, 3, 15, 23, 59)}, {"K", "A", 999, day(2024, 3, 15)}, {"C", "A", 800, day(2024, 3, 16)}};
        for (const auto& c : cari)
            insert("CARIHAR", {{"CREFNO", ++n}, {"KA", c.ka}, {"BA", c.ba}, {"TUTAR", c.tutar}, {"TUTARTL", c.tutar},
                               {"HTARIH", c.t}, {"DOVKOD", "TL"}});
        // A cheque's amount is in CEKM and its date in CEKB, and CEKH ties the two together with a
        // status. 'PO' makes the 300 a collection of the day; 'CI' makes the 120 a payment that
        // appears from the week on.
        insert("CEKB", {{"BOREFNO", 1}, {"TARIH", at(2024, 3, 15, 9)}});
        insert("CEKB", {{"BOREFNO", 2}, {"TARIH", day(2024, 3, 11)}});
        insert("CEKM", {{"EREFNO", 1}, {"TUTAR", 300}, {"TUTARTL", 300}});
        insert("CEKM", {{"EREFNO", 2}, {"TUTAR", 120}, {"TUTARTL", 120}});
        insert("CEKH", {{"EHREFNO", 1}, {"EREFNO", 1}, {"BOREFNO", 1}, {"DURUM", "PO"}});
        insert("CEKH", {{"EHREFNO", 2}, {"EREFNO", 2}, {"BOREFNO", 2}, {"DURUM", "CI"}});
        // ISLEMTUR 42 counts as a collection and 43 as a payment. The 25 is dated the 1st, so only
        // the month shows it.
        insert("KKM", {{"REFNO", 1}, {"ISLEMTUR", "42"}, {"TUTARTL", 75}, {"TARIH", at(2024, 3, 15, 11)}});
        insert("KKM", {{"REFNO", 2}, {"ISLEMTUR", "43"}, {"TUTARTL", 25}, {"TARIH", day(2024, 3, 1)}});

        // TL comes to 500 - 100 = 400 and USD to 300, while ICINSI 'K' keeps the 999 out. The
        // dates lie in 2023 on purpose: the balance has no period.
        const struct {
            const char* ba;
            double tutartl;
            const char* dov;
            const char* icinsi;
        } kasa[] = {{"A", 500, "TL", "N"}, {"B", 100, "TL", "C"}, {"A", 300, "USD", "N"}, {"A", 999, "TL", "K"}};
        n = 0;
        for (const auto& k : kasa)
            insert("KASAH", {{"KREFNO", ++n}, {"KASAKOD", "K1"}, {"BA", k.ba}, {"TUTAR", k.tutartl}, {"TUTARTL", k.tutartl},
                             {"DOVKOD", k.dov}, {"ICINSI", k.icinsi}, {"HTARIH", day(2023, 6, 1)}});
        // B2 has BK 'K', so its 77 must not appear. B1 gives 1000 - 250 = 750 in TL and 40 in USD.
        insert("BANKA", {{"BKODU", "B1"}, {"BK", "B"}});
        insert("BANKA", {{"BKODU", "B2"}, {"BK", "K"}});
        const struct {
            const char* banka;
            const char* hestur;
            double tutar;
            const char* dov;
        } banka[] = {{"B1", "BCHS", 1000, "TL"}, {"B1", "ACHS", 250, "TL"}, {"B1", "BCHS", 40, "USD"}, {"B2", "BCHS", 77, "TL"}};
        n = 0;
        for (const auto& b : banka)
            insert("BANKAH", {{"BREFNO", ++n}, {"BKODU", b.banka}, {"HESTUR", b.hestur}, {"TUTAR", b.tutar},
                              {"TUTARTL", b.tutar}, {"DOVKOD", b.dov}, {"TARIH", day(2023, 1, 1)}});

        // The zero return slip must give no row in the grid. The January sale is seen only by the
        // chart, and the one of 31 December 2023 by neither the grids nor the chart.
        const struct {
            const char* tur;
            double tutar;
            QDateTime t;
        } fis[] = {{"Satış", 1000.7, at(2024, 3, 15, 17)}, {"Alış", 300, day(2024, 3, 13)}, {"Alış İade", 0, day(2024, 3, 15)},
                   {"Satış", 600.4, day(2024, 1, 10)},   {"Satış", 999, day(2023, 12, 31)}};
        n = 0;
        for (const auto& f : fis) insert("STKFIS", {{"FISNO", ++n}, {"FISTURU", f.tur}, {"ARATUTAR", f.tutar}, {"TARIH", f.t}});
        insert("SIPM", {{"SIPNO", 1}, {"KODU", "A1"}, {"FISTURU", "Alınan"}, {"ARATUTAR", 250}, {"TARIH", day(2024, 3, 14)}});
        insert("SIPM", {{"SIPNO", 2}, {"KODU", "A1"}, {"FISTURU", "Verilen"}, {"ARATUTAR", 90}, {"TARIH", day(2024, 3, 15)}});

        // Offers 1 and 4 carry two flags each, to check which one wins: TAKIPTE over TEKKABUL,
        // VAZGECILDI over RAKIPSAT. Offer 3 has none and falls under the empty label; offer 6 is
        // not 'Verilen' and is left out.
        const struct {
            double no;
            const char* tur;
            double tutar;
            QDate d;
            Params flags;
        } teklif[] = {{1, "Verilen", 100, {2024, 3, 15}, {{"TAKIPTE", "E"}, {"TEKKABUL", "E"}}},
                      {2, "Verilen", 200, {2024, 3, 15}, {{"TEKKABUL", "E"}}},
                      {3, "Verilen", 30, {2024, 3, 15}, {}},
                      {4, "Verilen", 40, {2024, 3, 12}, {{"VAZGECILDI", "E"}, {"RAKIPSAT", "E"}}},
                      {5, "Verilen", 15, {2024, 3, 1}, {{"ESTEKLIF", "E"}}},
                      {6, "Alınan", 999, {2024, 3, 15}, {{"TEKKABUL", "E"}}}};
        for (const auto& t : teklif) {
            Params p{{"FISNO", t.no}, {"KODU", "A1"}, {"FISTURU", t.tur}, {"ARATUTAR", t.tutar}, {"TARIH", QDateTime(t.d, QTime(0, 0))}};
            // Only the flags a row sets become columns of its insert.
            p.insert(p.end(), t.flags.begin(), t.flags.end());
            insert("TEKLIF", p);
        }
        // A4 has a code without a label of its own and lands in 'Diğer'. A5 is dated 29 February,
        // one day before the month begins, so no period counts it.
        const struct {
            const char* kodu;
            const char* ckp;
            QDateTime t;
        } kart[] = {{"A1", "K", at(2024, 3, 15, 15)}, {"A2", "P", day(2024, 3, 12)}, {"A3", "B", day(2024, 3, 16)},
                    {"A4", "X", day(2024, 3, 3)}, {"A5", "Y", day(2024, 2, 29)}};
        for (const auto& k : kart) insert("KART", {{"KODU", k.kodu}, {"CKP", k.ckp}, {"RECINSTAR", k.t}});
        // The open task of 2023 is counted in every period, since open work has no date limit. Row
        // 3 has no ISLAH at all and must count as finished on the 13th.
        insert("GORUSMELER", {{"GORUSNO", 1}, {"ISLAH", "A"}, {"TARIH", day(2023, 5, 1)}});
        insert("GORUSMELER", {{"GORUSNO", 2}, {"ISLAH", "T"}, {"TARIH", at(2024, 3, 15, 10)}});
        insert("GORUSMELER", {{"GORUSNO", 3}, {"TARIH", day(2024, 3, 13)}});
        insert("GORUSMELER", {{"GORUSNO", 4}, {"ISLAH", "*"}, {"TARIH", day(2024, 3, 15)}});
        insert("ARZ", {{"AFIS", 1}, {"ISLAH", "B"}, {"GTARIH", day(2024, 3, 15)}});
        insert("ARZ", {{"AFIS", 2}, {"ISLAH", "K"}, {"GTARIH", day(2024, 3, 2)}});
    }
    // Turns rows into "label=amount" strings, so that a failed comparison can be read directly. An
    // amount without a value is expected as NULL, which keeps it apart from 0.
    static QStringList text(const QList<KonsolSatiri>& rows)
    {
        QStringList out;
        for (const KonsolSatiri& r : rows) out << r.BASLIK + "=" + num(r.DEGER);
        return out;
    }
};

// Each grid per period, from the buttons of the open form.
TEST_F(DashboardTest, EachGridShowsItsPeriod)
{
    // mastershow() already loads the day, so the caption has its date before any button is
    // clicked.
    auto* f = new Tfyonetici_konsolu;
    f->mastershow();
    EXPECT_EQ(f->windowTitle(), "Yönetici Konsolu 15.03.2024");
    EXPECT_EQ(f->kutular[Tfyonetici_konsolu::KasaBanka]->title(), "Genel Durum (Kasa,Banka)");
    EXPECT_FALSE(f->PageControl1->isTabVisible(1));
    using G = Tfyonetici_konsolu;
    // A grid that a case does not list is not checked there: the month names neither Fatura nor
    // Siparis. KasaBanka is compared after each click instead, because its rows are the same for
    // all three.
    const struct {
        QPushButton* button;
        const char* caption;
        std::map<G::Izgara, QStringList> grids;
    } cases[] = {
        {f->PngBitBtn1,
         "Yönetici Konsolu 15.03.2024",
         {{G::Tah, {"Açık Hesap=100", "Çek=300", "Kredi Kart=75"}},
          {G::Odm, {"Açık Hesap=50", "Çek=NULL", "Kredi Kart=NULL"}},
          {G::Fatura, {"Satış=1000.7"}},
          {G::Siparis, {"Verilen=90"}},
          {G::Teklif, {"=30", "SATILDI=200", "TAKİPTE=100"}},
          {G::YeniEklenen, {"Cari=1"}},
          {G::Aktivite, {"Açık İşler=2", "Biten İşler=1"}},
          {G::Servis, {"Açık İşler=1", "Biten İşler=0"}}}},
        {f->PngBitBtn2,
         "Yönetici Konsolu (11.03.2024 17.03.2024)",
         {{G::Tah, {"Açık Hesap=1100", "Çek=300", "Kredi Kart=75"}},
          {G::Odm, {"Açık Hesap=50", "Çek=120", "Kredi Kart=NULL"}},
          {G::Fatura, {"Alış=300", "Satış=1000.7"}},
          {G::Siparis, {"Alınan=250", "Verilen=90"}},
          {G::Teklif, {"=30", "SATILDI=200", "TAKİPTE=100", "VAZGEÇİLDİ=40"}},
          {G::YeniEklenen, {"Aday=1", "Bayi=1", "Cari=1"}},
          {G::Aktivite, {"Açık İşler=2", "Biten İşler=2"}},
          {G::Servis, {"Açık İşler=1", "Biten İşler=0"}}}},
        {f->PngBitBtn3,
         "Yönetici Konsolu (01.03.2024 31.03.2024)",
         {{G::Tah, {"Açık Hesap=1500", "Çek=300", "Kredi Kart=75"}},
          {G::Odm, {"Açık Hesap=50", "Çek=120", "Kredi Kart=25"}},
          {G::Teklif, {"=30", "EŞ TEKLİF=15", "SATILDI=200", "TAKİPTE=100", "VAZGEÇİLDİ=40"}},
          {G::YeniEklenen, {"Aday=1", "Bayi=1", "Cari=1", "Diğer=1"}},
          {G::Aktivite, {"Açık İşler=2", "Biten İşler=2"}},
          {G::Servis, {"Açık İşler=1", "Biten İşler=1"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        c.button->click();
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.caption));
        for (const auto& [g, rows] : c.grids) {
            EXPECT_EQ(text(f->satirlar(g)), rows) << int(g);
            // The grid is detached while it is refilled, so this checks that it got its own data
            // set back.
            EXPECT_EQ(f->gridler[g]->dataSet(), &f->veriler[g]);
        }
        // All dates; card accounts left out.
        EXPECT_EQ(text(f->satirlar(G::KasaBanka)), (QStringList{"KASA TL=400", "KASA USD=300", "B1 TL=750", "B1 USD=40"}));
    }
    // The chart: the months with a document, their whole sales and the running average by month number.
    QStringList chart;
    // 600.4 and 1000.7 are cut to 600 and 1000. The March average is 1600 / 3 = 533.33, as
    // February counts in the divisor.
    for (const AylikSatis& a : f->aylik) chart << a.BASLIK + "=" + num(a.DEGER) + "/" + QString::number(a.DEGER2, 'f', 2);
    EXPECT_EQ(chart, (QStringList{"01-Oca=600/600.00", "03-Mar=1000/533.33"}));
    // The form was never closed, so WA_DeleteOnClose has not removed it and the test has to.
    delete f;
}

TEST_F(DashboardTest, TheChartAveragesRunOverTheMonthsOfTheYear)
{
    // Cut to 299, it brings the total to 1899 and the June average to 1899 / 6 = 316.50. The new
    // numbers start at 20 to stay clear of the fixture's 1 to 5.
    insert("STKFIS", {{"FISNO", 20}, {"FISTURU", "Satış"}, {"ARATUTAR", 299.99}, {"TARIH", at(2024, 6, 30, 23, 59)}});
    // The last day of the year is still inside, and the first of the next one, below, is outside.
    // December then shows 1899 / 12 = 158.25.
    insert("STKFIS", {{"FISNO", 21}, {"FISTURU", "Alış"}, {"ARATUTAR", 50}, {"TARIH", day(2024, 12, 31)}});
    insert("STKFIS", {{"FISNO", 22}, {"FISTURU", "Satış"}, {"ARATUTAR", 10}, {"TARIH", day(2025, 1, 1)}});
    QStringList chart;
    for (const AylikSatis& a : konsolAylikSatislar(db(), 2024))
        chart << a.BASLIK + "=" + num(a.DEGER) + "/" + QString::number(a.DEGER2, 'f', 2);
    // A purchase month has its bar at 0 and still divides by its own number.
    EXPECT_EQ(chart, (QStringList{"01-Oca=600/600.00", "03-Mar=1000/533.33", "06-Haz=299/316.50", "12-Ara=0/158.25"}));
}

} // namespace
