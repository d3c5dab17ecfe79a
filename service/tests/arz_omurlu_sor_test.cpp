/*
 * These tests run the queries, query form and list windows for parts with a limited life against a
 * small seeded database. The fixture inserts three customers with one system and two parts each,
 * and a filter value becomes a query, an open data set and then a list of "KODU/SISNO/OMURKOD"
 * keys to compare. The first tests check that set directly: which rows each filter keeps, how
 * chunked reading behaves and what the computed columns hold. Later ones press the real buttons of
 * the query form and of the list it opens, with dialogs, send forms and the Excel export replaced
 * by recorders. Row counts in the tests rest on the fixture's six parts, so a part added there
 * changes many expectations.
 */
#include "service/arz_omurlu_sor.h"

#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/u4liste.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/unboundedits.h"
#include "reporting/tests/pdftext.h"
#include "service/arz_omurlu_list.h"
#include "service/tests/fixture.h"
#include "service/tests/printers.h"
#include "framework/formregistry.h"
#include "testing/eventually.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>

using namespace vx;

namespace {

QDateTime day(int y, int m, int d)
{
    return vx::testing::day(y, m, d);
}

// The working day of the fixture's session is 15 March 2024.
class OmurluListeTest : public vx::testing::BusinessTest {
protected:
    // Seeds the rows every test starts from. The expectations are written against these exact
    // values and against 15 March 2024, so check the tables of cases below before altering one.
    OmurluListeTest() : BusinessTest(vx::testing::serviceTables())
    {
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_OTAKIP5','L_OTAKIP6','L_OTAKIP7')");
        scope.user("99");
        // The three accounts differ on purpose in what they have: A1 has two mobile numbers, a fax
        // and only EMAIL, M1 only EMAIL2, Z9 both addresses but no telephone. The send tests tell
        // shown and skipped recipients apart by this.
        kart("A1", {{"FIRMA", "Alfa Ltd."}, {"SEMT", "KADIKOY"}, {"SEHIR", "ISTANBUL"}, {"BOLGEKOD", "B1"},
                    {"OZELKOD1", "O1"}, {"CEPTEL", "0532 111"}, {"CEPTEL2", "0533 111"}, {"EMAIL", "a@alfa.com"},
                    {"FAX", "0212 111"}, {"DURUM", "CARI"}});
        kart("M1", {{"FIRMA", "Mavi A.Ş."}, {"SEHIR", "ANKARA"}, {"BOLGEKOD", "B2"}, {"OZELKOD2", "O2"},
                    {"CEPTEL", "0532 222"}, {"EMAIL2", "m2@mavi.com"}});
        kart("Z9", {{"FIRMA", "Zeta"}, {"OZELKOD3", "O3"}, {"EMAIL", "z@zeta.com"}, {"EMAIL2", "z2@zeta.com"}});
        // The account of A1 has the state CARI while its system has AKTIF, so a filter or a column
        // that takes DURUM from the wrong table is noticed.
        sistem("A1", "01", {{"MOD", "M10"}, {"UKODU", "U1"}, {"MARKA", "MA"}, {"SISTEM", "S1"},
                            {"DURUM", "AKTIF"}, {"SGTARIH", day(2024, 1, 10)}, {"MONTARIH", day(2020, 5, 1)},
                            {"GBITTAR", day(2024, 3, 14)}});
        sistem("M1", "01", {{"MOD", "M20"}, {"UKODU", "U2"}, {"MARKA", "MB"}, {"SISTEM", "S2"},
                            {"DURUM", "PASIF"}, {"SGTARIH", day(2024, 2, 20)}, {"MONTARIH", day(2022, 1, 1)},
                            {"GBITTAR", day(2024, 3, 15)}});
        // Z9's system has no state, visit date or warranty date, so it drops out of each of those
        // filters. Its installation date has a time, so a window ending on 15 June 2023 must reach
        // past midnight of that day to include it.
        sistem("Z9", "05", {{"MOD", "M30"}, {"MONTARIH", QDateTime(QDate(2023, 6, 15), QTime(10, 30))}});
        // Due by reading; equal to the reading; due by today's date (at 14:00); never due by a
        // reading of 0; a later and an earlier change date.
        parca("A1", "01", "TONER", {{"DEGISIMNO", 8000}, {"NUMSON2", 8001}});
        parca("A1", "01", "DRUM", {{"DEGISIMNO", 8000}, {"NUMSON2", 8000}});
        parca("M1", "01", "TONER", {{"DEGISIMNO", 0}, {"NUMSON2", 500},
                                    {"DEGISIMTAR", QDateTime(QDate(2024, 3, 15), QTime(14, 0))}});
        parca("M1", "01", "FIXER", {{"DEGISIMNO", 0}, {"NUMSON2", 900}});
        parca("Z9", "05", "BELT", {{"DEGISIMNO", 100}, {"NUMSON2", 50}, {"DEGISIMTAR", day(2024, 3, 20)}});
        parca("Z9", "05", "TONER", {{"DEGISIMNO", 0}, {"NUMSON2", 0}, {"DEGISIMTAR", day(2024, 3, 14)}});
        // Field team 7 has two slips of M1; team 8 none.
        insert("ARZ", {{"AFIS", 1}, {"KODU", "M1"}, {"SISNO", "01"}, {"EKIPNO", 7}});
        insert("ARZ", {{"AFIS", 2}, {"KODU", "M1"}, {"SISNO", "01"}, {"EKIPNO", 7}});
        // Slip 3 gives A1 the fault code AK1 on the listed system 01. Slip 4 gives M1 the same
        // code, but on system 02, so a filter that matched slips by customer alone would wrongly
        // list M1/01.
        insert("ARZ", {{"AFIS", 3}, {"KODU", "A1"}, {"SISNO", "01"}, {"EKIPNO", 9}, {"ARZKOD", "AK1"}});
        insert("ARZ", {{"AFIS", 4}, {"KODU", "M1"}, {"SISNO", "02"}, {"ARZKOD", "AK1"}});
    }
    ~OmurluListeTest() override
    {
        // Guarded pointers are collected first because deleting one window may delete another that
        // belongs to it. The second pointer is then null, and deleting null does nothing; with raw
        // pointers it would be deleted twice.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("vx::Tfarz_omurlu_sor") || w->inherits("vx::Tfarz_omurlu_list")) windows << w;
        // The windows go before the seams are reset, so that whatever they do while closing still
        // meets the test's replacements. Members of a derived fixture are already destroyed by
        // this time.
        for (const QPointer<QWidget>& w : windows) delete w.data();
        resetSeams();
    }

    // Takes the fields by value and adds the key columns to its own copy, so a caller gives only
    // what matters to its case. The helpers for systems and parts work the same way.
    void kart(const QString& kodu, Params p)
    {
        p.emplace_back("KODU", kodu);
        p.emplace_back("CKP", "K");
        insert("KART", p);
    }
    void sistem(const QString& kodu, const QString& sisno, Params p)
    {
        p.emplace_back("KODU", kodu);
        p.emplace_back("SISNO", sisno);
        insert("TEKNIKT", p);
    }
    void parca(const QString& kodu, const QString& sisno, const QString& omurkod, Params p)
    {
        p.emplace_back("KODU", kodu);
        p.emplace_back("SISNO", sisno);
        p.emplace_back("OMURKOD", omurkod);
        insert("OTAKIP", p);
    }

    // The working day is set by hand because these filters go straight to omurluSorgusu() without
    // a form. An empty end of the change date window falls back on it.
    OmurluSorguFiltre filtre(const char* tur)
    {
        OmurluSorguFiltre f;
        f.Tur = QLatin1String(tur);
        f.Oturum = QDate(2024, 3, 15);
        return f;
    }
    // Opens a set the way the tests need it: the chunk size has to be in place before the rows are
    // read. The default of 200 is above every row count in this document, so a test that wants
    // later chunks passes a small number.
    std::unique_ptr<OmurluSonuc> ac(const OmurluSorguFiltre& f, int chunk = 200)
    {
        auto d = std::make_unique<OmurluSonuc>(&db());
        d->ChunkSize = chunk;
        d->ac(omurluSorgusu(db(), f));
        return d;
    }
    // "KODU/SISNO/OMURKOD" of every row, in the list's order.
    static QStringList anahtarlar(const DataSet& d)
    {
        // Goes by RecordCount() and not by the end of the data, so a count that disagrees with the
        // rows read shows up as missing or surplus keys.
        QStringList out;
        const Field& k = d.FieldByName("KODU");
        const Field& s = d.FieldByName("SISNO");
        const Field& o = d.FieldByName("OMURKOD");
        for (int r = 0; r < d.RecordCount(); ++r)
            out << d.rowValue(r, k).toString() + '/' + d.rowValue(r, s).toString() + '/' + d.rowValue(r, o).toString();
        return out;
    }
};

struct Secim {
    const char* ad;
    const char* tur;
    // Changes the bare filter of the kind. It may be empty, which means the case runs with no
    // filter at all.
    std::function<void(OmurluSorguFiltre&)> ayar;
    QStringList beklenen;
};

TEST_F(OmurluListeTest, EachKindWithEachKindOfFilterListsItsParts)
{
    // All six parts in list order: by customer, then system, then life code. The expected lists
    // below are in the same order, because the comparison is by position.
    const QStringList hepsi{"A1/01/DRUM", "A1/01/TONER", "M1/01/FIXER", "M1/01/TONER", "Z9/05/BELT", "Z9/05/TONER"};
    // Kind K keeps a part when its last reading is above a change reading other than 0, or when
    // its change date lies in the window. For example A1/01/TONER is due with 8001 over 8000,
    // while DRUM at 8000 over 8000 is not. The window therefore adds parts and never removes those
    // due by reading: from 16 March to the empty end, taken as 15 March, no date fits and
    // A1/01/TONER still stays. Ranges of customers may be open at either end, but a model range
    // with only its lower end matches nothing.
    const Secim durumlar[] = {
        {"K, both change dates empty: due by reading, or changed today", "K", {}, {"A1/01/TONER", "M1/01/TONER"}},
        {"K, window 14 to 20 March", "K",
         [](auto& f) {
             f.BakTar1 = QDate(2024, 3, 14);
             f.BakTar2 = QDate(2024, 3, 20);
         },
         {"A1/01/TONER", "M1/01/TONER", "Z9/05/BELT", "Z9/05/TONER"}},
        {"K, window from 16 March to the empty (today's) end", "K", [](auto& f) { f.BakTar1 = QDate(2024, 3, 16); },
         {"A1/01/TONER"}},
        {"L, no filter", "L", {}, hepsi},
        {"I, no filter", "I", {}, hepsi},
        {"L, customers from M", "L", [](auto& f) { f.Kodu = {"M", ""}; },
         {"M1/01/FIXER", "M1/01/TONER", "Z9/05/BELT", "Z9/05/TONER"}},
        {"L, customers up to A1", "L", [](auto& f) { f.Kodu = {"", "A1"}; }, {"A1/01/DRUM", "A1/01/TONER"}},
        {"L, a model range with the lower end only lists nothing", "L", [](auto& f) { f.Mod = {"M10", ""}; }, {}},
        {"L, models M10 to M20", "L", [](auto& f) { f.Mod = {"M10", "M20"}; },
         {"A1/01/DRUM", "A1/01/TONER", "M1/01/FIXER", "M1/01/TONER"}},
        {"L, product", "L", [](auto& f) { f.UKodu = {"U2", "U2"}; }, {"M1/01/FIXER", "M1/01/TONER"}},
        {"L, brand", "L", [](auto& f) { f.Marka = {"MA", "MA"}; }, {"A1/01/DRUM", "A1/01/TONER"}},
        {"L, system", "L", [](auto& f) { f.Sistem = {"S2", "S9"}; }, {"M1/01/FIXER", "M1/01/TONER"}},
        {"L, a fault code of the system's slips", "L", [](auto& f) { f.ArzKod = {"AK1", "AK1"}; },
         {"A1/01/DRUM", "A1/01/TONER"}},
        {"L, region", "L", [](auto& f) { f.BolgeKod = {"B2", "B2"}; }, {"M1/01/FIXER", "M1/01/TONER"}},
        {"L, district", "L", [](auto& f) { f.Semt = {"KADIKOY", "KADIKOY"}; }, {"A1/01/DRUM", "A1/01/TONER"}},
        {"L, city", "L", [](auto& f) { f.Sehir = {"ANKARA", "ANKARA"}; }, {"M1/01/FIXER", "M1/01/TONER"}},
        {"L, the system's state, not the account's", "L", [](auto& f) { f.Durum = {"AKTIF", "AKTIF"}; },
         {"A1/01/DRUM", "A1/01/TONER"}},
        {"L, last visit from 1 February", "L", [](auto& f) { f.SonGidTar1 = QDate(2024, 2, 1); },
         {"M1/01/FIXER", "M1/01/TONER"}},
        {"L, last visit up to 10 January", "L", [](auto& f) { f.SonGidTar2 = QDate(2024, 1, 10); },
         {"A1/01/DRUM", "A1/01/TONER"}},
        {"L, installed on 15 June 2023 (at 10:30)", "L",
         [](auto& f) {
             f.MonTar1 = QDate(2023, 6, 15);
             f.MonTar2 = QDate(2023, 6, 15);
         },
         {"Z9/05/BELT", "Z9/05/TONER"}},
        {"L, special code 1", "L", [](auto& f) { f.OzelKod1 = "O1"; }, {"A1/01/DRUM", "A1/01/TONER"}},
        {"L, special code 2", "L", [](auto& f) { f.OzelKod2 = "O2"; }, {"M1/01/FIXER", "M1/01/TONER"}},
        {"L, special code 3", "L", [](auto& f) { f.OzelKod3 = "O3"; }, {"Z9/05/BELT", "Z9/05/TONER"}},
        {"I, life code", "I", [](auto& f) { f.OmurKod = "TONER"; }, {"A1/01/TONER", "M1/01/TONER", "Z9/05/TONER"}},
        {"I, a field team with slips", "I", [](auto& f) { f.EkipNo = "7"; }, {"M1/01/FIXER", "M1/01/TONER"}},
        {"K, a field team with slips", "K", [](auto& f) { f.EkipNo = "7"; }, {"M1/01/TONER"}},
        {"L, a field team without slips lists nothing", "L", [](auto& f) { f.EkipNo = "8"; }, {}},
    };
    // Each case gets a fresh filter and a fresh set, so nothing carries over. Team 7 has two slips
    // for M1/01, and the exact comparison also proves that the second slip does not list the parts
    // twice.
    for (const Secim& s : durumlar) {
        SCOPED_TRACE(s.ad);
        OmurluSorguFiltre f = filtre(s.tur);
        // Calling an empty std::function throws, so cases without a change to the filter are
        // passed over here.
        if (s.ayar) s.ayar(f);
        const auto d = ac(f);
        EXPECT_EQ(anahtarlar(*d), s.beklenen);
        EXPECT_EQ(d->RecordCount(), s.beklenen.size());
    }
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(OmurluListeTest, PartsWhoseCodesAreSpeltInAnotherLetterCaseAreListedAndCounted)
{
    // The account's code and the system's number as the cards spell them, or otherwise.
    kart("R5", {{"FIRMA", "Rota"}});
    // Neither the system nor its parts need to match the card's spelling R5: one part is R5/0a and
    // the other r5/0A, and both must find the system r5/0A and the card.
    sistem("r5", "0A", {});
    parca("a1", "01", "FILTER", {});
    parca("R5", "0a", "TONER", {});
    parca("r5", "0A", "DRUM", {});
    // The order ignores letter case as well: a1/01/FILTER stands between the DRUM and TONER of A1,
    // where a byte order would put it after every capital. The keys keep the spelling of the
    // part's own row.
    const QStringList beklenen{"A1/01/DRUM", "a1/01/FILTER", "A1/01/TONER", "M1/01/FIXER", "M1/01/TONER",
                               "r5/0A/DRUM", "R5/0a/TONER", "Z9/05/BELT", "Z9/05/TONER"};
    // With 2 rows a chunk the nine rows need five reads, and with 200 just one. A chunk boundary
    // that compared codes by exact letters would lose or repeat rows only in the first run. Inside
    // this loop the name parca is the chunk size and hides the fixture's method.
    for (int parca : {2, 200}) {
        SCOPED_TRACE(parca);
        const auto d = ac(filtre("L"), parca);
        EXPECT_EQ(d->RecordCount(), beklenen.size());
        EXPECT_EQ(anahtarlar(*d), beklenen);
    }
    OmurluSorguFiltre f = filtre("L");
    f.Kodu = {"R", ""};
    // The range from R upwards starts at the sixth expected key, r5/0A/DRUM, so four rows remain.
    // One row a chunk puts a boundary between the two spellings r5 and R5.
    EXPECT_EQ(anahtarlar(*ac(f, 1)), QStringList(beklenen.mid(5)));
}

TEST_F(OmurluListeTest, ARowReadInALaterChunkHoldsTheValuesOfTheFirstChunksRead)
{
    // Row by row (every row after the first in a later chunk) and all in the first chunk:
    // texts, numbers, dates with and without a time, and NULLs of every column type.
    insert("STOK", {{"STOKKOD", "T1"}, {"OMURKOD", "TONER"}, {"SATFIYAT", 12.5}});
    // One sale for A1's TONER gives that row a sold quantity and a price, while the other rows
    // have none, so the computed columns too are compared both filled and empty.
    insert("STOKHAR", {{"REFNO", 1}, {"KODU", "A1"}, {"SISNO", "01"}, {"STOKKOD", "T1"}, {"FISTURU", "Satış"},
                       {"MIKTAR", 2}, {"TARIH", day(2024, 1, 5)}});
    const auto tek = ac(filtre("L"), 1);
    const auto hepsi = ac(filtre("L"), 200);
    // Fatal checks, because the loops below read rows 0 to 5 of both sets.
    ASSERT_EQ(tek->RecordCount(), 6);
    ASSERT_EQ(hepsi->RecordCount(), 6);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < hepsi->fieldCount(); ++c) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(r).arg(hepsi->field(c).FieldName).toStdString());
            const QVariant a = tek->rowValue(r, c), b = hepsi->rowValue(r, c);
            // Type and null state are compared on their own because QVariant can call two values
            // of different numeric types equal. Without this, a column that changed its type in a
            // later chunk would pass.
            EXPECT_EQ(a.typeId(), b.typeId());
            EXPECT_EQ(a.isNull(), b.isNull());
            EXPECT_EQ(a, b);
        }
}

TEST_F(OmurluListeTest, AFieldTeamThatIsNoNumberIsRefused)
{
    OmurluSorguFiltre f = filtre("L");
    f.EkipNo = "7x";
    // The number is checked while the query is being built, so no set is ever opened. The user
    // sees the message, and SilentAbort only ends the action without a second one.
    EXPECT_THROW(omurluSorgusu(db(), f), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Ekip No için bir sayı giriniz"});
}

// Each case a system of its own under customer P; the set is read two rows a chunk, so
// later chunks must find their own sales.
struct Hesap {
    const char* ad;
    // Fields of the OTAKIP row, apart from its keys. A field left out stays NULL, which several
    // cases depend on.
    Params parca;
    struct Satis {
        const char* stok;
        QDateTime tarih;
        double miktar, carpan;
        // Only the order within one case; the test adds 100 times the case number before
        // inserting.
        int refno;
        const char* fisturu = "Satış";
        const char* sisno = nullptr; // another system of P
        const char* kodu = "P";
    };
    std::vector<Satis> satislar;
    // The sum of MIKTAR over the sales of this customer and system whose item has the part's life
    // code. Other kinds of slip do not count, and BCARPAN is not multiplied in.
    const char* satadet;
    // The higher of NUMSON2 and DEGISIMNO, less DEVIRNO, less SATADET times ORTOMUR. In the fourth
    // case this is 6000 - 500 - 3 * 1000 = 2500.
    const char* farknum;
    // NUMSON2 less DEVIRNO, divided by ORTOMUR and brought to a whole number; DEGISIMNO plays no
    // part. So (5000 - 500) / 1000 = 4.5 gives 5, and (100 - 1600) / 1000 = -1.5 gives -1. An
    // ORTOMUR of 0 or NULL gives 0 instead of a division by zero.
    const char* ihtiyac;
    // SATADET less IHTIYAC: 3 sold and 5 needed give -2, and a positive number means more was sold
    // than needed.
    const char* bakiye;
    // SATFIYAT of the item in the latest sale that counts, or NULL when there is none. Sales of
    // the same day are ordered by REFNO, and undated sales come before all dated ones.
    const char* satfiyat2;
    const char* numson2 = nullptr; // the part's own NUMSON2 when null
};

TEST_F(OmurluListeTest, TheComputedColumnsOfEveryRow)
{
    // Stock items of the life code TONER at two prices, and one of another code.
    insert("STOK", {{"STOKKOD", "T10"}, {"OMURKOD", "TONER"}, {"SATFIYAT", 10.0}});
    insert("STOK", {{"STOKKOD", "T12"}, {"OMURKOD", "TONER"}, {"SATFIYAT", 12.5}});
    insert("STOK", {{"STOKKOD", "T20"}, {"OMURKOD", "TONER"}, {"SATFIYAT", 20.0}});
    insert("STOK", {{"STOKKOD", "D1"}, {"OMURKOD", "DRUM"}, {"SATFIYAT", 99.0}});
    // The life code is in small letters here, and the item code is Tx, while the sales say Tx, TX
    // and tx. All three must still reach this card and its price of 30.
    insert("STOK", {{"STOKKOD", "Tx"}, {"OMURKOD", "toner"}, {"SATFIYAT", 30.0}});
    kart("P", {{"FIRMA", "Parça"}});
    // The order of the cases matters, since row r of the result is compared with case r. In the
    // seventh case the REFNOs become 709 and 1700 on the same day: as numbers 1700 is later and
    // gives the price 10, while as text "709" would win and give 20.
    const Hesap durumlar[] = {
        {"ORTOMUR 0: no need, the balance is the units sold",
         {{"ORTOMUR", 0}, {"NUMSON2", 2500}, {"DEVIRNO", 0}},
         {{"T10", day(2024, 1, 5), 2, 1, 1}},
         "2", "2500", "0", "2", "10"},
        {"ORTOMUR NULL: no need", {{"NUMSON2", 2500}}, {}, "0", "2500", "0", "0", "NULL"},
        {"2500 copies, nothing carried over, 1000 a part: 3 parts needed",
         {{"ORTOMUR", 1000}, {"NUMSON2", 2500}, {"DEVIRNO", 0}},
         {},
         "0", "2500", "3", "-3", "NULL"},
        {"the change reading above the last one; sales of other codes, systems and kinds left out",
         {{"ORTOMUR", 1000}, {"NUMSON2", 5000}, {"DEGISIMNO", 6000}, {"DEVIRNO", 500}},
         {{"T10", day(2024, 1, 5), 2, 1, 1},
          {"T12", day(2024, 2, 5), 1, 1, 2},
          {"D1", day(2024, 3, 1), 4, 1, 3},
          {"T20", day(2024, 3, 2), 7, 1, 4, "Alış"},
          {"T20", day(2024, 3, 3), 5, 1, 5, "Satış", "99"}},
         "3", "2500", "5", "-2", "12.5"},
        {"units sold without the unit factor",
         {{"ORTOMUR", 100}, {"NUMSON2", 150}, {"DEVIRNO", 0}},
         {{"T10", day(2024, 1, 5), 2, 12, 6}},
         "2", "-50", "2", "0", "10"},
        {"the latest sale's price; the same day goes by REFNO",
         {{"ORTOMUR", 1000}, {"NUMSON2", 1000}, {"DEVIRNO", 0}},
         {{"T20", day(2024, 2, 1), 1, 1, 9}, {"T10", day(2024, 2, 1), 1, 1, 8}, {"T12", day(2024, 1, 1), 1, 1, 7}},
         "3", "-2000", "1", "2", "20"},
        {"an undated sale before the dated ones; REFNO as a number; item codes in another letter case",
         {{"ORTOMUR", 1000}, {"NUMSON2", 1000}, {"DEVIRNO", 0}},
         {{"T20", day(2024, 2, 1), 1, 1, 9}, {"t10", day(2024, 2, 1), 1, 1, 1000}, {"t12", QDateTime(), 1, 1, 2000}},
         "3", "-2000", "1", "2", "10"},
        {"codes spelt in other letter cases: the card's life code, an item code unlike every card, the customer",
         {{"ORTOMUR", 1000}, {"NUMSON2", 1000}, {"DEVIRNO", 0}},
         {{"Tx", day(2024, 2, 1), 1, 1, 1}, {"TX", day(2024, 2, 3), 2, 1, 2}, {"tx", day(2024, 2, 2), 4, 1, 3, "Satış", nullptr, "p"}},
         "7", "-6000", "1", "6", "30"},
        {"the carried-over reading above the last one", {{"ORTOMUR", 1000}, {"NUMSON2", 100}, {"DEVIRNO", 1600}},
         {}, "0", "-1500", "-1", "1", "NULL"},
        {"no last reading counts as 0", {{"ORTOMUR", 1000}, {"DEGISIMNO", 300}, {"DEVIRNO", 0}}, {}, "0", "300",
         "0", "0", "NULL", "0"},
    };
    int n = 0;
    for (const Hesap& h : durumlar) {
        // The system numbers are padded to two digits because the list sorts them as text.
        // Unpadded, 10 would come before 2 and the rows would no longer line up with the cases.
        const QString sis = QStringLiteral("%1").arg(++n, 2, 10, QLatin1Char('0'));
        sistem("P", sis, {});
        parca("P", sis, "TONER", h.parca);
        // A sale without a system of its own belongs to the case's system. The one for system 99
        // checks that sales of the same customer elsewhere stay out of the sum.
        for (const auto& s : h.satislar)
            insert("STOKHAR", {{"REFNO", n * 100 + s.refno}, {"FISTURU", QString::fromUtf8(s.fisturu)},
                               {"KODU", s.kodu}, {"SISNO", s.sisno ? QString::fromLatin1(s.sisno) : sis},
                               {"STOKKOD", s.stok}, {"TARIH", s.tarih}, {"MIKTAR", s.miktar}, {"BCARPAN", s.carpan}});
    }
    OmurluSorguFiltre f = filtre("I");
    f.Kodu = {"P", "P"};
    const auto d = ac(f, 2);
    // Fatal, because the row number is used as an index into the cases below.
    ASSERT_EQ(d->RecordCount(), n);
    // NULL is told apart from 0, which matters for the price: a part never sold has no price, not
    // a price of 0.
    const auto text = [&](int r, const char* alan) {
        const QVariant v = d->rowValue(r, d->FieldByName(QLatin1String(alan)));
        return v.isNull() ? QStringLiteral("NULL") : QString::number(v.toDouble());
    };
    for (int r = 0; r < n; ++r) {
        const Hesap& h = durumlar[r];
        SCOPED_TRACE(h.ad);
        EXPECT_EQ(text(r, "SATADET"), h.satadet);
        EXPECT_EQ(text(r, "FARKNUM"), h.farknum);
        EXPECT_EQ(text(r, "IHTIYAC"), h.ihtiyac);
        EXPECT_EQ(text(r, "BAKIYE"), h.bakiye);
        EXPECT_EQ(text(r, "SATFIYAT2"), h.satfiyat2);
        // Only the last case sets it: its part has no NUMSON2, and the column must show 0 and not
        // NULL.
        if (h.numson2) { EXPECT_EQ(text(r, "NUMSON2"), h.numson2); }
    }
}

TEST_F(OmurluListeTest, TheLifeCodeTextTheSystemStateAndTheWarrantyMark)
{
    insert("OKOD", {{"FALAN", "OMURKOD"}, {"OKOD", "TONER"}, {"ACIKLAMA", "Toner kartuşu"}});
    // The same code DRUM exists in another family of codes. If the lookup ignored FALAN, the DRUM
    // part would take this text instead of staying NULL.
    insert("OKOD", {{"FALAN", "ARZKOD"}, {"OKOD", "DRUM"}, {"ACIKLAMA", "Başka bir aile"}});
    const auto d = ac(filtre("L"));
    const QStringList keys = anahtarlar(*d);
    // Finds a row by its key, so the checks do not depend on row numbers. The check for a missing
    // key cannot be fatal, since a lambda that returns a value cannot use ASSERT.
    const auto deger = [&](const char* key, const char* alan) {
        const int r = int(keys.indexOf(QLatin1String(key)));
        EXPECT_GE(r, 0) << key;
        const QVariant v = d->rowValue(r, d->FieldByName(QLatin1String(alan)));
        return v.isNull() ? QStringLiteral("NULL") : v.toString();
    };
    EXPECT_EQ(deger("A1/01/TONER", "XOMURKODACIK"), "Toner kartuşu");
    EXPECT_EQ(deger("A1/01/DRUM", "XOMURKODACIK"), "NULL");
    // DURUM is the account's, TDURUM the system's.
    EXPECT_EQ(deger("A1/01/TONER", "DURUM"), "CARI");
    EXPECT_EQ(deger("A1/01/TONER", "TDURUM"), "AKTIF");
    EXPECT_EQ(deger("A1/01/TONER", "FIRMA"), "Alfa Ltd.");
    EXPECT_EQ(deger("A1/01/TONER", "MOD"), "M10");
    // Warranty ended the day before; ends today; none.
    EXPECT_EQ(deger("A1/01/TONER", "FLG_GBITTAR"), "E");
    // The end day itself still counts as covered, so only a date before the working day gives the
    // mark. Both this row and the one without a date hold an empty text, not NULL.
    EXPECT_EQ(deger("M1/01/TONER", "FLG_GBITTAR"), "");
    EXPECT_EQ(deger("Z9/05/BELT", "FLG_GBITTAR"), "");
}

struct Tur {
    const char* tur;
    const char* baslik;
    // Whether the two change date fields can be edited; only kind K can use them.
    bool tarihler;
    // Code of the layout that sets the columns of the list.
    const char* sekil;
};
const Tur kTurler[] = {{"K", "Ömürlü Malzeme Kontrol Listesi", true, "L_OTAKIP5"},
                       {"L", "Ömürlü Malzeme Listesi", false, "L_OTAKIP6"},
                       {"I", "Ömürlü Malzeme İhtiyaç Listesi", false, "L_OTAKIP7"}};

TEST_F(OmurluListeTest, TheQueryFormOfEachKindAndItsList)
{
    for (const Tur& t : kTurler) {
        SCOPED_TRACE(t.tur);
        // An empty team leaves the team field empty. Both date fields are expected to show the
        // working day from the start, even where they are disabled.
        Tfarz_omurlu_sor* f = arz_omurlu_sorAc(QString(), QLatin1String(t.tur));
        EXPECT_EQ(f->windowTitle(), t.baslik);
        EXPECT_EQ(f->eBakTar->isEnabled(), t.tarihler);
        EXPECT_EQ(f->eBakTar2->isEnabled(), t.tarihler);
        EXPECT_EQ(f->eBakTar->date(), QDate(2024, 3, 15));
        EXPECT_EQ(f->eBakTar2->date(), QDate(2024, 3, 15));
        EXPECT_EQ(f->nekipNo->text(), "");
        EXPECT_EQ(f->Label35->text(), "* Bakım Yap.Tarih sorgusu, sadece gün bazlı ömürlü malzemeler için kullanılır.");
        EXPECT_EQ(f->GroupBox1->title(), "Ömürlü Malz.Liste Kontrol ");
        f->BitBtn1->click();
        auto* l = vx::testing::lastWindow<Tfarz_omurlu_list>();
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->windowTitle(), t.baslik);
        EXPECT_EQ(l->qOtakip.get(), f->qOtakip.get());
        // Kind K lists only A1/01/TONER and M1/01/TONER with the dates as they open; the other
        // kinds list all six parts. The Latin-1 comparison looks at the text, where comparing two
        // char pointers would look at addresses.
        const int satir = t.tur == QLatin1String("K") ? 2 : 6;
        EXPECT_EQ(l->lblKayitSayisi->text(), QStringLiteral("Kayıt Sayısı: %1").arg(satir));
        GridDef sekil;
        QString baslik, alanlar;
        u4ListeSahaYap(&sekil, QLatin1String(t.sekil), baslik, alanlar);
        // Guards the next comparison: an empty or missing layout on both sides would otherwise
        // agree as 0 columns.
        ASSERT_GT(sekil.columns.size(), 5);
        EXPECT_EQ(l->DBGrid1->model()->columnCount(), sekil.columns.size());
        EXPECT_EQ(l->DBGrid1->model()->rowCount(), satir);
        // A second press opens a second list on the same set.
        f->BitBtn1->click();
        // The first list is still open, so it has to be excluded for the search to prove that a
        // second window appeared.
        auto* l2 = vx::testing::lastWindow<Tfarz_omurlu_list>([&](Tfarz_omurlu_list& w) { return &w != l; });
        ASSERT_NE(l2, nullptr);
        EXPECT_EQ(l2->qOtakip.get(), l->qOtakip.get());
        // The lists keep their rows after the query form has gone.
        QPointer<Tfarz_omurlu_list> kalan = l;
        // Without a parent the lists cannot be destroyed as children of the query form, so what is
        // tested is whether the shared set outlives the form.
        kalan->setParent(nullptr);
        l2->setParent(nullptr);
        f->BitBtn2->click();
        // A deletion put off with deleteLater() waits for the event loop, which is not running
        // here. Delivering it by hand makes sure a form deleted that way is gone before the lists
        // are looked at.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(kalan);
        EXPECT_EQ(kalan->DBGrid1->model()->rowCount(), satir);
        // With no parent left, the test has to delete both lists itself, before the next kind
        // opens its own.
        delete kalan.data();
        delete l2;
    }
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(OmurluListeTest, TheFieldTeamJobListPresetsItsTeam)
{
    Tfarz_omurlu_sor* f = arz_omurlu_sorAc(QStringLiteral("7"), QStringLiteral("K"));
    EXPECT_EQ(f->nekipNo->text(), "7");
    // Cleared dates are filled in by SorguAc() and written back to the fields. A1/01/TONER is due
    // by its reading as well, but its slip belongs to team 9, so only M1/01/TONER remains.
    f->eBakTar->setDate(QDate());
    f->eBakTar2->setDate(QDate());
    f->SorguAc();
    EXPECT_EQ(anahtarlar(*f->qOtakip), QStringList{"M1/01/TONER"});
    // The empty change dates took the working day.
    EXPECT_EQ(f->eBakTar->date(), QDate(2024, 3, 15));
    EXPECT_EQ(f->eBakTar2->date(), QDate(2024, 3, 15));
}

// Enter opens no list (only "Tamam" does); Esc closes the query form.
TEST_F(OmurluListeTest, EnterOpensNoListAndEscCloses)
{
    // Remembers the windows that were there already, so that only a list opened by the Enter key
    // would fail the test.
    QSet<QWidget*> once;
    for (QWidget* w : QApplication::topLevelWidgets()) once.insert(w);
    QPointer<Tfarz_omurlu_sor> f = arz_omurlu_sorAc(QString(), QStringLiteral("L"));
    ASSERT_TRUE(f);
    QTest::keyClick(f.data(), Qt::Key_Return);
    EXPECT_EQ(vx::testing::lastWindow<Tfarz_omurlu_list>([&](Tfarz_omurlu_list& w) { return !once.contains(&w); }),
              nullptr);
    EXPECT_FALSE(f->qOtakip) << "nothing was queried";
    QTest::keyClick(f.data(), Qt::Key_Escape);
    // Closing by Esc does not have to delete the form within the key event, so the check waits for
    // it.
    VX_EXPECT_EVENTUALLY(f.isNull());
}

TEST_F(OmurluListeTest, BaslaRecomputesEveryPartOnlyWhenAnsweredYes)
{
    insert("NUMARATORM", {{"FISNO", 1}, {"KODU", "Z9"}, {"TARIH", day(2024, 3, 1)}});
    // The reading belongs to system 05 of Z9 and is the only one in the database. After the
    // recount the BELT goes from 50 to 4321, and A1's TONER falls from 8001 to 0.
    insert("NUMARATORH", {{"REFNO", 1}, {"FISNO", 1}, {"SISNO", "05"}, {"NUM1", 4321}});
    Tfarz_omurlu_sor* f = arz_omurlu_sorAc(QString(), QStringLiteral("L"));
    const QString parcalar = QStringLiteral("SELECT KODU, SISNO, OMURKOD, DEGISIMNO, NUMSON2 FROM OTAKIP ORDER BY 1, 2, 3");
    const QStringList once = rows(parcalar);
    // The answer is set before the press because the question is asked and answered within
    // click().
    dialogs.answer(mrNo);
    f->btnBasla->click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, "Ömürlü malzeme dosyası yeniden hesaplanacaktır\r\nDevam edecek misiniz?");
    EXPECT_EQ(dialogs.shown()[0].caption, "Uyarı");
    // All parts are compared with the state before the press, so a recount that started before the
    // answer would be noticed.
    EXPECT_EQ(rows(parcalar), once);
    dialogs.answer(mrYes);
    f->btnBasla->click();
    EXPECT_EQ(value("SELECT NUMSON2 FROM OTAKIP WHERE KODU='Z9' AND OMURKOD='BELT'").toInt(), 4321);
    // Every part: the system without readings gets 0.
    EXPECT_EQ(value("SELECT NUMSON2 FROM OTAKIP WHERE KODU='A1' AND OMURKOD='TONER'").toInt(), 0);
}

class OmurluGonderTest : public OmurluListeTest {
protected:
    // Opens a list through the query form, as a user would, and returns only a window that was not
    // there before. Tests that call it in a loop still have their earlier lists open.
    Tfarz_omurlu_list* liste(const char* tur = "L")
    {
        QSet<QWidget*> once;
        for (QWidget* w : QApplication::topLevelWidgets()) once.insert(w);
        Tfarz_omurlu_sor* f = arz_omurlu_sorAc(QString(), QLatin1String(tur));
        f->BitBtn1->click();
        return vx::testing::lastWindow<Tfarz_omurlu_list>([&](Tfarz_omurlu_list& w) { return !once.contains(&w); });
    }
    // The list's layout without the named columns.
    static void sutunlariKaldir(Tfarz_omurlu_list& l, const QStringList& alanlar)
    {
        // Only the grid's layout changes; the data set keeps the fields. This is how the tests
        // show that the send buttons go by the columns on display.
        GridDef g = l.DBGrid1->gridDef();
        g.columns.removeIf([&](const GridColumnDef& c) { return alanlar.contains(c.fieldName); });
        l.DBGrid1->setGridDef(g);
    }
    // What a send form was last asked to open with. The three lists are parallel: entry i of each
    // describes the same recipient, so a missing name must be an empty text and not a gap.
    struct Kayit {
        int kez = 0;
        QStringList kodlar, adlar, adresler;
        QString kartTipi;
        QWidget* sahip = nullptr;
    };
    Kayit sms, mail, faks;
    // Replaces the openers of the three send forms with recorders. They return no window, so
    // nothing is sent or shown. The mail form uses the keys "Adresler" and "KartTipi", where the
    // other two use "Numaralar" and "KartTip"; a change of key in the list window shows up here as
    // an empty record.
    void kaydet()
    {
        m_sms.emplace(QStringLiteral("Tfsendsms"), [this](const FormOptions& o) -> QWidget* {
            const QStringList k = o.ek.value("Kodlar").toStringList();
            const QStringList a = o.ek.value("Adlar").toStringList();
            const QStringList n = o.ek.value("Numaralar").toStringList();
            const QString tip = o.ek.value("KartTip").toString();
            QWidget* owner = o.owner;
            // The right side is evaluated in full before the assignment, so the counter goes up by
            // one while the rest is replaced.
            sms = {sms.kez + 1, k, a, n, tip, owner};
            return nullptr;
        });
        m_mail.emplace(QStringLiteral("Tfmailsend"), [this](const FormOptions& o) -> QWidget* {
                const QStringList k = o.ek.value("Kodlar").toStringList();
                const QStringList a = o.ek.value("Adlar").toStringList();
                const QStringList m = o.ek.value("Adresler").toStringList();
                const QString tip = o.ek.value("KartTipi").toString();
                QWidget* owner = o.owner;
                mail = {mail.kez + 1, k, a, m, tip, owner};
                return nullptr;
        });
        m_faks.emplace(QStringLiteral("Tfsendfax"), [this](const FormOptions& o) -> QWidget* {
            const QStringList k = o.ek.value("Kodlar").toStringList();
            const QStringList a = o.ek.value("Adlar").toStringList();
            const QStringList n = o.ek.value("Numaralar").toStringList();
            const QString tip = o.ek.value("KartTip").toString();
            QWidget* owner = o.owner;
            faks = {faks.kez + 1, k, a, n, tip, owner};
            return nullptr;
        });
    }
    // Each opener is replaced for as long as its object lives. They are declared after the records
    // they write to and are therefore destroyed first.
    std::optional<ScopedFormOpener> m_sms;
    std::optional<ScopedFormOpener> m_mail;
    std::optional<ScopedFormOpener> m_faks;
};

TEST_F(OmurluGonderTest, TheRecipientsOfEveryRowFromTheFirstKeepingTheCurrentRow)
{
    kaydet();
    Tfarz_omurlu_list* l = liste();
    ASSERT_NE(l, nullptr);
    // A record in the middle: reading from the current row onwards would lose A1's numbers, and a
    // position not restored afterwards would show in the checks of RecNo().
    l->qOtakip->setRecNo(4);
    l->tbSMS->click();
    // Two parts of A1, each with both mobile numbers; not de-duplicated.
    EXPECT_EQ(sms.kez, 1);
    // A1 gives two numbers for each of its two parts, M1 one for each, and Z9 has none, so six
    // entries. A row without a number adds nothing to any of the three lists.
    EXPECT_EQ(sms.adresler, (QStringList{"0532 111", "0533 111", "0532 111", "0533 111", "0532 222", "0532 222"}));
    EXPECT_EQ(sms.kodlar, (QStringList{"A1", "A1", "A1", "A1", "M1", "M1"}));
    EXPECT_EQ(sms.adlar, (QStringList{"Alfa Ltd.", "Alfa Ltd.", "Alfa Ltd.", "Alfa Ltd.", "Mavi A.Ş.", "Mavi A.Ş."}));
    EXPECT_EQ(sms.kartTipi, "K");
    EXPECT_EQ(sms.sahip, l);
    EXPECT_EQ(l->qOtakip->RecNo(), 4);

    // EMAIL is shown, EMAIL2 is not: only the first address of each row.
    l->tbEPosta->click();
    EXPECT_EQ(mail.adresler, (QStringList{"a@alfa.com", "a@alfa.com", "z@zeta.com", "z@zeta.com"}));
    EXPECT_EQ(mail.kodlar, (QStringList{"A1", "A1", "Z9", "Z9"}));
    EXPECT_EQ(mail.adlar, (QStringList{"Alfa Ltd.", "Alfa Ltd.", "Zeta", "Zeta"}));
    EXPECT_EQ(mail.kartTipi, "K");
    // EMAIL2 shown in its place, and no FIRMA: the names stay empty.
    GridDef g = l->DBGrid1->gridDef();
    // A1 has no EMAIL2, so its rows now drop out and those of M1 come in.
    for (GridColumnDef& c : g.columns)
        if (c.fieldName == QLatin1String("EMAIL")) c.fieldName = c.source = QStringLiteral("EMAIL2");
    l->DBGrid1->setGridDef(g);
    sutunlariKaldir(*l, {"FIRMA"});
    l->tbEPosta->click();
    EXPECT_EQ(mail.adresler, (QStringList{"m2@mavi.com", "m2@mavi.com", "z2@zeta.com", "z2@zeta.com"}));
    // Mail works without FIRMA and keeps one empty name per address. Fax refuses the same list,
    // and that refusal is the only message of the whole test.
    EXPECT_EQ(mail.adlar, (QStringList{"", "", "", ""}));

    l->tbFaks->click();
    EXPECT_EQ(faks.kez, 0) << "FIRMA is not shown";
    // Restores the list's own layout, which brings FIRMA back, so the same button now goes
    // through.
    l->mastershow();
    l->tbFaks->click();
    EXPECT_EQ(faks.adresler, (QStringList{"0212 111", "0212 111"}));
    EXPECT_EQ(faks.kodlar, (QStringList{"A1", "A1"}));
    EXPECT_EQ(faks.kartTipi, "K");
    EXPECT_EQ(l->qOtakip->RecNo(), 4);
    EXPECT_EQ(dialogs.texts(), QStringList{"Listede \"KODU\", \"FIRMA\" veya \"FAX\" alanı olmadığı için bu işlem "
                                           "gerçekleştirilemiyor"});
}

struct Eksik {
    const char* ad;
    QStringList kaldir;
    // The button as a pointer to a member, because each case runs on a list of its own that does
    // not exist yet when the table is built.
    QToolButton* Tfarz_omurlu_list::*dugme;
    const char* mesaj;
};

TEST_F(OmurluGonderTest, ASendButtonRefusesAListWithoutItsColumns)
{
    kaydet();
    const char* smsMesaj = "Listede \"KODU\", \"FIRMA\" veya \"CEPTEL\" alanı olmadığı için bu işlem gerçekleştirilemiyor";
    const char* mailMesaj = "Listede \"KODU\", \"EMAIL\" veya \"EMAIL2\" alanı olmadığı için bu işlem gerçekleştirilemiyor";
    const char* faksMesaj = "Listede \"KODU\", \"FIRMA\" veya \"FAX\" alanı olmadığı için bu işlem gerçekleştirilemiyor";
    // Mail needs only one of its two address columns, as the test above shows, so its case has to
    // remove both to be refused.
    const Eksik durumlar[] = {
        {"SMS without KODU", {"KODU"}, &Tfarz_omurlu_list::tbSMS, smsMesaj},
        {"SMS without FIRMA", {"FIRMA"}, &Tfarz_omurlu_list::tbSMS, smsMesaj},
        {"SMS without CEPTEL", {"CEPTEL"}, &Tfarz_omurlu_list::tbSMS, smsMesaj},
        {"mail without KODU", {"KODU"}, &Tfarz_omurlu_list::tbEPosta, mailMesaj},
        {"mail without EMAIL or EMAIL2", {"EMAIL", "EMAIL2"}, &Tfarz_omurlu_list::tbEPosta, mailMesaj},
        {"fax without FAX", {"FAX"}, &Tfarz_omurlu_list::tbFaks, faksMesaj},
        {"fax without KODU", {"KODU"}, &Tfarz_omurlu_list::tbFaks, faksMesaj},
    };
    for (const Eksik& e : durumlar) {
        SCOPED_TRACE(e.ad);
        Tfarz_omurlu_list* l = liste();
        sutunlariKaldir(*l, e.kaldir);
        // Leaves only the message of this case for the comparison, which also proves that one
        // press gives exactly one message.
        dialogs.clear();
        (l->*e.dugme)->click();
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(e.mesaj)});
        // The counters run on over all cases, so the sum must stay 0: a refused button may not
        // open its form after the message.
        EXPECT_EQ(sms.kez + mail.kez + faks.kez, 0);
    }
}

TEST_F(OmurluGonderTest, CariKartOpensTheServiceCardOfTheRowsSystem)
{
    QStringList acilan;
    // Notes what the service card would be opened with. The last part of the text is the module
    // code, which the list is expected to leave empty.
    ScopedFormOpener undo(QStringLiteral("Tfcarikartser"), [&](const FormOptions& o) -> QWidget* {
        acilan << o.kod + '/' + o.ek.value("SisNo").toString() + '/' + o.ek.value("ModulKodu").toString();
        return nullptr;
    });
    Tfarz_omurlu_list* l = liste("L");
    l->qOtakip->setRecNo(5);
    EXPECT_EQ(l->CariKart1->text(), "Cari Kart");
    EXPECT_EQ(l->CariKart1->shortcut(), QKeySequence(Qt::Key_F5));
    l->CariKart1->trigger();
    EXPECT_EQ(acilan, QStringList{"Z9/05/"});
}

TEST_F(OmurluGonderTest, TheListsButtonsAndTheWarrantyPicture)
{
    Tfarz_omurlu_list* l = liste("K");
    QStringList dugmeler;
    // The search goes through all levels of the window, so the buttons are narrowed down to the
    // toolbar's own. Buttons without a text are passed over.
    for (QToolButton* b : l->findChildren<QToolButton*>())
        if (b->parentWidget() && b->parentWidget()->objectName() == QLatin1String("ToolBar1") && !b->text().isEmpty())
            dugmeler << b->text();
    EXPECT_EQ(dugmeler, (QStringList{"Rapor", "SMS Gönder", "E-Posta", "Faks Gönder", "Excel'e Gönder", "Çıkış"}));
    const int c = l->DBGrid1->columnOf(QStringLiteral("FLG_GBITTAR"));
    ASSERT_GE(c, 0);
    // The picture follows the mark "E" alone, so a row whose warranty still runs shows an empty
    // cell.
    EXPECT_FALSE(l->DBGrid1->columnImage(c, QStringLiteral("E")).isNull());
    EXPECT_TRUE(l->DBGrid1->columnImage(c, QString()).isNull());
    // Dates show as dates on every engine: M1's change date today, second row.
    const int t = l->DBGrid1->columnOf(QStringLiteral("DEGISIMTAR"));
    ASSERT_GE(t, 0);
    EXPECT_EQ(l->DBGrid1->model()->index(1, t).data().toString(), QStringLiteral("15.03.2024 14:00"));
}

TEST_F(OmurluGonderTest, ExcelNeedsItsRight)
{
    int disari = 0;
    // Takes the place of the real export and counts the calls, so no spreadsheet program is
    // needed. The replacement lasts as long as undo.
    auto undo = formSeams().ExcelAktar.scoped([&](DataSet* d, DataGrid* g) {
        EXPECT_NE(d, nullptr);
        EXPECT_NE(g, nullptr);
        ++disari;
    });
    scope.user("7");
    // An explicit "H" for this user takes the right away. The fixture's own user is left alone, as
    // the change of user above applies to this test.
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_YTK"}, {"YETKIKODU", "YTK_EXCEL"}, {"YETKI", "H"}});
    Tfarz_omurlu_list* l = liste("L");
    l->tbExcel->click();
    EXPECT_EQ(disari, 0);
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
    // Without a row the right is granted. The list was opened while it was still denied, so the
    // second press also proves that the right is looked up at each press and not remembered.
    db().exec("DELETE FROM YETKIH");
    l->tbExcel->click();
    EXPECT_EQ(disari, 1);
}

TEST_F(OmurluGonderTest, ThePrintedListOfEveryKindHasTheControlListsTitle)
{
    // The text of the PDF can be read back only with this tool, so the test is skipped, not
    // failed, where it is missing.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir tmp;
    for (const char* tur : {"K", "I"}) {
        SCOPED_TRACE(tur);
        const QString pdf = tmp.filePath(QStringLiteral("liste%1.pdf").arg(QLatin1String(tur)));
        QString baslik;
        // Sends the print job into the file and picks the title out of its parameters. This has to
        // be in place before the report button is pressed.
        auto print = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) {
            for (const RaporParametre& p : r.Parametreler)
                if (p.Ad == QLatin1String("BASLIK")) baslik = p.Deger.toString();
        });
        Tfarz_omurlu_list* l = liste(tur);
        l->tbRapor->click();
        const QString text = vx::testing::pdfText(pdf);
        EXPECT_TRUE(baslik.startsWith(QStringLiteral("Ömürlü Malzeme Kontrol Listesi     15.03.2024 "))) << baslik.toStdString();
        // Runs of blanks are reduced to one first, since the text taken from a PDF need not keep
        // the five blanks of the title.
        EXPECT_TRUE(text.simplified().contains(QStringLiteral("Ömürlü Malzeme Kontrol Listesi 15.03.2024"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Alfa Ltd."))) << text.toStdString();
        // Every column fits across the page, the last one too.
        EXPECT_TRUE(text.contains(QStringLiteral("0212 111"))) << text.toStdString();
        // Z9 has no part due on the working day, so Zeta must be missing from the printout of K
        // and present in that of I. This shows that the report prints the rows of its own list.
        EXPECT_EQ(text.contains(QStringLiteral("Zeta")), QLatin1String(tur) == QLatin1String("I")) << text.toStdString();
    }
}

} // namespace
