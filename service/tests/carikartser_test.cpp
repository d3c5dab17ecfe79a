/*
 * Drives the service card of one customer against a seeded test database and checks what its
 * lists, filter, report, mail and buttons do. The fixture's constructor creates the tables,
 * registers the forms and writes two customers with systems, parts, slips, readings and notes; the
 * expected values below are worked out from those rows, so a changed seed row changes several
 * tests. A test opens the card, acts on it through buttons, grid signals or row moves, and reads
 * the resulting data sets back as string lists. Forms, the report engine and Word output are
 * reached through replaceable hooks, which the tests use to record the arguments. Windows left
 * open are deleted when the fixture ends.
 */
#include "service/carikartser.h"

#include "accounts/sublist.h"
#include "core/sistembakim.h"
#include "admin/registerforms.h"
#include "core/dmderi.h"
#include "core/worddocument.h"
#include "core/session.h"
#include "framework/datagrid.h"
#include "framework/u4not.h"
#include "reporting/tests/pdftext.h"
#include "testing/formopening.h"
#include "service/arz_b.h"
#include "service/carikartserliste.h"
#include "service/carikartserserino.h"
#include "service/registerforms.h"
#include "service/teknikt.h"
#include "core/tests/businessfixture.h"
#include "service/tests/fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace vx;

namespace {

QDateTime day(int y, int m, int d)
{
    // The qualified name is needed: a plain day(y, m, d) here would call this function itself
    // without end.
    return vx::testing::day(y, m, d);
}

// A card's fixed filter and the values it binds: "KODU=:KODU AND SISNO=:SISNO [C1,02]".
QString sabitFiltre(const TfBaseFormDBM& f)
{
    return vx::testing::boundFilter({.filtre = f.SabitFiltre, .parametreler = f.SabitParametreler});
}

// The values of one field over every row of a set.
QStringList column(const DataSet* d, const char* field)
{
    QStringList out;
    // A missing or closed set reads as an empty list, so a test comparing it with expected rows
    // fails with a readable difference instead of crashing.
    if (!d || !d->Active()) return out;
    const Field& f = d->FieldByName(QLatin1String(field));
    // Rows are read by index and the current row stays where it was; tests rely on this when they
    // read a whole list and then ask for its current slip or system.
    for (int r = 0; r < d->RecordCount(); ++r) {
        const QVariant v = d->rowValue(r, f);
        // Null becomes "-", which keeps it apart from an empty text. Numbers go through double, so
        // 101 reads "101" whatever numeric type the column has. QString::number keeps six
        // significant digits by default: 12345 comes out whole, but 1234567 would read
        // "1.23457e+06", so keep seeded numbers short.
        out << (v.isNull() ? QStringLiteral("-") : f.isNumeric() ? QString::number(v.toDouble()) : v.toString());
    }
    return out;
}

// Today is 15 March 2024 in the fixture's session.
class CarikartserTest : public vx::testing::BusinessTest {
protected:
    CarikartserTest()
        : BusinessTest(vx::testing::serviceTables()
                       + QStringList{"NOTYAZ", "SIKAYET", "SERVIS", "ARZ_T", "STOKHAR_ARZ", "STOKHAR_ARZO", "ARZ_ISLEM",
                                     "ARZ_OH", "STKFIS", "IRSM", "STOKARZKOD", "SERPRIMKOD", "CARIHAR"})
    {
        vx::testing::copyServiceDesigns(db());
        // The slip revision table is not in the base list; its layout is derived from that of ARZ
        // in the system definition.
        createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "ARZ")));
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0027','0036')");
        vx::testing::copyDeliveredRows(
            db(), "YRAPHARM", "RKODU IN ('L_ARZ','L_OTAKIP2','L_SIKAYET','L_KART','R_SISTEMVESERVISRAPORU')");
        scope.user("99");
        registerServiceForms();
        registerCodeTableForms();
        // The parts as the fixture writes them; the card's recomputation is recorded.
        arz_omurluHesaplaSeam() = [this](const QString& k, const QString& s) { recomputed << k + '/' + s; };
        // This firm name is expected again at the head of the mail subject and of the PDF title.
        insert("SERVIS", {{"FIRMAADI", "Vorta Teknik"}});
        insert("KART", {{"KODU", "C1"}, {"CKP", "K"}, {"FIRMA", "Birinci Ltd."}, {"ADRES", "Cad. 1"},
                        {"SEHIR", "ANKARA"}, {"TELEFON", "0312 1"}, {"EMAIL", "c1@ornek.com"}, {"OZELKOD2", "OK2"}});
        insert("KART", {{"KODU", "C2"}, {"CKP", "K"}, {"FIRMA", "İkinci A.Ş."}});
        // C1: three systems, 01 under warranty; C2 has one of the same serial as 01.
        system("C1", "01", "SN-1", day(2025, 1, 1), "MOD1");
        system("C1", "02", "", day(2023, 1, 1), "MOD2");
        system("C1", "A1", "SN-3", QDateTime(), "MOD3");
        system("C2", "07", "SN-1", QDateTime(), "MOD1");
        // Parts: 8001 over 8000 due, 8000/8000 not, a date before today due, a later one not.
        part("C1", "01", "TONER", 8000, 8001, {});
        // Equal to the limit is still within it: the counter must pass 8000 for the part to be
        // due.
        part("C1", "01", "DRUM", 8000, 8000, {});
        part("C1", "02", "FIXER", 0, 500, day(2024, 3, 1));
        // 500 is above 0, yet BELT is expected as not due: a DEGISIMNO of 0 sets no counter limit,
        // and the date alone decides. With today at 15 March, 1 March makes FIXER due and 1 April
        // leaves BELT alone.
        part("C1", "02", "BELT", 0, 500, day(2024, 4, 1));
        // Belongs to C2 and must stay out of the lists of C1.
        part("C2", "07", "TONER", 9000, 1, {});
        // Slips: two of 01 (one of them on the day of a reading), one of 02, one of C2.
        slip(101, "C1", "01", day(2024, 1, 10), "Kağıt sıkıştırıyor");
        slip(102, "C1", "02", day(2024, 2, 20), "Ses yapıyor");
        slip(103, "C1", "01", day(2024, 3, 5), "Toner değişimi");
        slip(104, "C2", "07", day(2024, 3, 6), "Arıza");
        // Readings of 01 on 5 March: first a zero one, then 12345, then 999 in a later reading.
        insert("NUMARATORM", {{"FISNO", 1}, {"KODU", "C1"}, {"TARIH", day(2024, 3, 5)}});
        insert("NUMARATORH", {{"REFNO", 1}, {"FISNO", 1}, {"SISNO", "01"}, {"NUM1", 0}});
        // Slip 103 of system 01 is dated 5 March and must show this reading: 0 would mean that
        // zero readings are not skipped, 999 that a later one wins.
        insert("NUMARATORH", {{"REFNO", 2}, {"FISNO", 1}, {"SISNO", "01"}, {"NUM1", 12345}});
        insert("NUMARATORM", {{"FISNO", 2}, {"KODU", "C1"}, {"TARIH", day(2024, 3, 5)}});
        insert("NUMARATORH", {{"REFNO", 3}, {"FISNO", 2}, {"SISNO", "01"}, {"NUM1", 999}});
        insert("SIKAYET", {{"REFNO", 11}, {"KODU", "C1"}, {"SIKAYET", "Geç gelindi"}, {"TARIH", day(2024, 2, 1)}});
        // Another customer's complaint, there to prove that the list is limited to the card's own
        // customer.
        insert("SIKAYET", {{"REFNO", 12}, {"KODU", "C2"}, {"SIKAYET", "Başkası"}});
        // Notes share one table and are told apart by key: the customer code for a customer's
        // note, "AF~" and the slip number for a slip's. Slip 101 gets none on purpose, so the
        // report also meets a slip without notes.
        insert("NOTYAZ", {{"YAZIKODU", "C1"}, {"NOTNO", "000"}, {"YAZI", "Cari notu satırı"}});
        insert("NOTYAZ", {{"YAZIKODU", "AF~103"}, {"NOTNO", "000"}, {"YAZI", "Fiş 103 notu"}});
        insert("NOTYAZ", {{"YAZIKODU", "AF~102"}, {"NOTNO", "000"}, {"YAZI", "Fiş 102 notu"}});
    }
    ~CarikartserTest() override
    {
        // The windows are collected first and deleted afterwards, because deleting changes the
        // list of top-level widgets. Deleting one may take another with it if it owns it; the
        // QPointer is then null and deleting null does nothing. This runs before the base class is
        // torn down.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("vx::Tfcarikartser") || w->inherits("vx::TfcarikartserSeriNo") || w->inherits("vx::Tfteknikt")
                || w->inherits("vx::Tfarz_b"))
                windows << w;
        for (const QPointer<QWidget>& w : windows) delete w.data();
        // The recomputation hook set in the constructor captures this fixture, so it must not stay
        // in place after the fixture is gone.
        resetSeams();
    }

    void system(const QString& kodu, const QString& sisno, const QString& serino, const QDateTime& gbittar,
                const QString& mod)
    {
        Params p{{"KODU", kodu}, {"SISNO", sisno}, {"SERINO", serino}, {"MOD", mod}, {"SISTEM", "Kombi"}};
        // An invalid date leaves the column out of the insert. Systems such as A1 thus have no
        // warranty end and are expected to show "H".
        if (gbittar.isValid()) p.emplace_back("GBITTAR", gbittar);
        insert("TEKNIKT", p);
    }
    void part(const QString& kodu, const QString& sisno, const QString& omurkod, int degisimno, int numson2,
              const QDateTime& degisimtar)
    {
        Params p{{"KODU", kodu}, {"SISNO", sisno}, {"OMURKOD", omurkod}, {"DEGISIMNO", degisimno}, {"NUMSON2", numson2}};
        // Without a date only the counter can make the part due.
        if (degisimtar.isValid()) p.emplace_back("DEGISIMTAR", degisimtar);
        insert("OTAKIP", p);
    }
    void slip(int afis, const QString& kodu, const QString& sisno, const QDateTime& gtarih, const QString& bariz)
    {
        // Unlike the two helpers above, the date is passed on even when invalid; slip 107 uses
        // this to be a slip without a date.
        insert("ARZ", {{"AFIS", afis}, {"KODU", kodu}, {"SISNO", sisno}, {"GTARIH", gtarih}, {"BARIZ", bariz},
                       {"ISLAH", "A"}});
    }
    Tfcarikartser* open(const QString& kodu = "C1", const QString& sisno = {}, const QString& modul = {})
    {
        return carikartserAc(kodu, sisno, modul);
    }
    // One "KODU/SISNO" entry per call of the recomputation hook; an empty system number, as in
    // "C1/", stands for the whole customer.
    QStringList recomputed;
    static void moveTo(SubList& l, const char* field, const QVariant& v)
    {
        // A failed ASSERT leaves just this helper, not the test that called it. The test goes on
        // and its later checks then run on the old row.
        ASSERT_TRUE(l.data);
        ASSERT_TRUE(l.data->Locate(QLatin1String(field), v));
    }
    // A click on the title of a slip column, as the user makes it.
    static void clickTitle(Tfcarikartser& f, const char* field)
    {
        const int c = f.arz->grid->columnOf(QLatin1String(field));
        // A column absent from the grid design stops here, before a signal with a bad index is
        // sent.
        ASSERT_GE(c, 0) << field;
        // The header's signal is emitted directly, so the card's handler runs without a real mouse
        // event or a visible window.
        emit f.arz->grid->view()->horizontalHeader()->sectionClicked(c);
    }
};

// --- The lists ----------------------------------------------------------------------------

TEST_F(CarikartserTest, TheFiveListsOfTheCustomer)
{
    // A code of blanks counts as no customer: no window comes back.
    EXPECT_EQ(open(QStringLiteral("  ")), nullptr);
    Tfcarikartser* f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->KartAlanlari.value("FIRMA")->text(), "Birinci Ltd.");
    EXPECT_EQ(f->KartAlanlari.value("OZELKOD2")->text(), "OK2");
    EXPECT_TRUE(f->KartAlanlari.value("FIRMA")->isReadOnly());
    EXPECT_TRUE(f->cbCariNotlari->isChecked());
    EXPECT_TRUE(f->cbServisNotlari->isChecked());
    EXPECT_FALSE(f->cbSisFiltre->isChecked());
    EXPECT_EQ(f->btnSeriNo->toolTip(), "F5 - Seri No kontrolü");
    EXPECT_EQ(recomputed, QStringList{"C1/"}); // every system of the customer, once

    EXPECT_EQ(column(f->teknikt->data.get(), "SISNO"), (QStringList{"01", "02", "A1"}));
    // Measured on 15 March 2024: 01 runs to 1 January 2025, 02 ended in 2023 and A1 has no date.
    EXPECT_EQ(column(f->teknikt->data.get(), "GARANTI"), (QStringList{"E", "H", "H"}));
    EXPECT_EQ(column(f->teknikt->data.get(), "XFIRMA"), QStringList(3, "Birinci Ltd."));
    EXPECT_EQ(f->teknikt->grid->gridDef().columns.value(0).caption, "Gar.");
    EXPECT_EQ(f->teknikt->grid->gridDef().columns.value(0).width, 30);

    // The due list holds just the parts past their limit: TONER by counter (8001 over 8000), FIXER
    // by date.
    EXPECT_EQ(column(f->otakip->data.get(), "OMURKOD"), (QStringList{"TONER", "FIXER"}));
    EXPECT_EQ(column(f->otakip->data.get(), "DEGIS"), (QStringList{"X", "X"}));
    EXPECT_EQ(column(f->otakip->data.get(), "MOD"), (QStringList{"MOD1", "MOD2"})); // the system card's columns
    // The full list goes by system number and then by part code, which is why TONER of 01 comes
    // before BELT of 02.
    EXPECT_EQ(column(f->otakipt->data.get(), "OMURKOD"), (QStringList{"DRUM", "TONER", "BELT", "FIXER"}));
    EXPECT_EQ(column(f->otakipt->data.get(), "DEGIS"), (QStringList{"", "X", "", "X"}));
    for (SubList* l : {f->otakip.get(), f->otakipt.get()}) {
        EXPECT_EQ(l->grid->gridDef().columns.value(0).fieldName, "DEGIS");
        EXPECT_EQ(l->grid->gridDef().columns.value(0).width, 45);
        EXPECT_EQ(l->grid->gridDef().columns.value(1).fieldName, "SISNO"); // then L_OTAKIP2
    }

    EXPECT_EQ(column(f->qSikayet->data.get(), "REFNO"), QStringList{"11"});
    // Newest first: 5 March, 20 February, 10 January. Slip 104 belongs to C2 and is absent.
    EXPECT_EQ(column(f->arz->data.get(), "AFIS"), (QStringList{"103", "102", "101"}));
    EXPECT_EQ(column(f->arz->data.get(), "XFIRMA"), QStringList(3, "Birinci Ltd."));
    // The first positive reading of the slip's system on its day; none on other days.
    EXPECT_EQ(column(f->arz->data.get(), "XGNUM1"), (QStringList{"12345", "-", "-"}));
    EXPECT_EQ(column(f->arz->data.get(), "XUKODUT"), QStringList(3, "-"));
    EXPECT_GT(f->arz->grid->columnOf("GTARIH"), -1); // L_ARZ
}

TEST_F(CarikartserTest, TheGivenSystemNumberFocusesTheFirstSystemItBegins)
{
    // These two give the search letters in both cases: "0b" must find "0B" and "B" must find "b7".
    system("C1", "0B", "", {}, "M");
    system("C1", "b7", "", {}, "M");
    struct Case {
        const char* given;
        const char* focused;
    };
    // "0" begins both 01 and 0B and takes the first in list order. "Z" begins none, and like an
    // empty text it leaves the first system focused.
    for (const Case c : {Case{"0", "01"}, Case{"0b", "0B"}, Case{"B", "b7"}, Case{"A", "A1"}, Case{"Z", "01"},
                         Case{"", "01"}}) {
        Tfcarikartser* f = open("C1", QString::fromUtf8(c.given));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->teknikt->text("SISNO"), c.focused) << c.given;
        delete f;
    }
}

TEST_F(CarikartserTest, TheFilterFollowsTheSystemAndIsRestoredWhenUnchecked)
{
    Tfcarikartser* f = open();
    ASSERT_TRUE(f);
    f->cbSisFiltre->setChecked(true);
    // Ticking the box applies the filter at once, for the system that is current at that moment.
    EXPECT_EQ(f->arzFiltre, "SISNO='01'");
    EXPECT_EQ(column(f->arz->data.get(), "AFIS"), (QStringList{"103", "101"}));
    EXPECT_EQ(column(f->otakip->data.get(), "OMURKOD"), QStringList{"TONER"});
    EXPECT_EQ(column(f->otakipt->data.get(), "OMURKOD"), (QStringList{"DRUM", "TONER"}));
    // With the box on, moving in the system list is enough to read the slips and both part lists
    // again.
    moveTo(*f->teknikt, "SISNO", "02");
    EXPECT_EQ(column(f->arz->data.get(), "AFIS"), QStringList{"102"});
    EXPECT_EQ(column(f->otakip->data.get(), "OMURKOD"), QStringList{"FIXER"});
    EXPECT_EQ(column(f->otakipt->data.get(), "OMURKOD"), (QStringList{"BELT", "FIXER"}));
    moveTo(*f->teknikt, "SISNO", "A1");
    // A1 has neither slips nor parts, so the lists must become empty and not keep the rows of 02.
    EXPECT_TRUE(f->arz->data->IsEmpty());
    EXPECT_TRUE(f->otakipt->data->IsEmpty());
    f->cbSisFiltre->setChecked(false);
    EXPECT_TRUE(f->arzFiltre.isEmpty());
    EXPECT_EQ(column(f->arz->data.get(), "AFIS"), (QStringList{"103", "102", "101"}));
    EXPECT_EQ(column(f->otakip->data.get(), "OMURKOD"), (QStringList{"TONER", "FIXER"}));
    EXPECT_EQ(f->otakipt->data->RecordCount(), 4);
    // Unchecked, moving reads nothing again.
    const DataSet* slips = f->arz->data.get();
    moveTo(*f->teknikt, "SISNO", "01");
    EXPECT_EQ(f->arz->data.get(), slips);
}

TEST_F(CarikartserTest, KartRefreshKeepsTheSlipAndTheSystemAndLeavesThePartsAndComplaints)
{
    Tfcarikartser* f = open();
    ASSERT_TRUE(f);
    moveTo(*f->teknikt, "SISNO", "02");
    moveTo(*f->arz, "AFIS", 102);
    // This change and the rows that follow are written past the card, so nothing shows them until
    // it refreshes.
    db().exec("UPDATE KART SET FIRMA='Yeni Ünvan' WHERE KODU='C1'");
    slip(105, "C1", "A1", day(2024, 3, 14), "Yeni");
    system("C1", "00", "", {}, "M");
    part("C1", "A1", "NEW", 5, 10, {});
    insert("SIKAYET", {{"REFNO", 13}, {"KODU", "C1"}, {"SIKAYET", "Yeni şikayet"}});
    f->systemCardClosed(); // what a system card or a slip opened from the card calls when it closes
    EXPECT_EQ(f->KartAlanlari.value("FIRMA")->text(), "Yeni Ünvan");
    EXPECT_EQ(column(f->arz->data.get(), "AFIS"), (QStringList{"105", "103", "102", "101"}));
    // The new slip 105 takes the top row, so the card must find slip 102 again by its number;
    // keeping the row position would land on another slip.
    EXPECT_EQ(f->arz->value("AFIS").toInt(), 102);
    EXPECT_EQ(column(f->teknikt->data.get(), "SISNO"), (QStringList{"00", "01", "02", "A1"}));
    // Likewise "00" now sorts first and pushes 02 one row down.
    EXPECT_EQ(f->teknikt->text("SISNO"), "02");
    // Still 4 and not 5: part NEW is in the database, but this refresh does not read the parts.
    // The same holds for the complaint added above.
    EXPECT_EQ(f->otakipt->data->RecordCount(), 4);
    EXPECT_EQ(f->qSikayet->data->RecordCount(), 1);
    // With the filter on, the refreshed slips still follow the system.
    f->cbSisFiltre->setChecked(true);
    f->kart_refresh();
    EXPECT_EQ(f->teknikt->text("SISNO"), "02");
    EXPECT_EQ(column(f->arz->data.get(), "AFIS"), QStringList{"102"});
}

TEST_F(CarikartserTest, SlipTitleClicksOrderTheListAscendingFirst)
{
    // Same date as slip 102, so the order of these two depends on the slip number.
    slip(106, "C1", "02", day(2024, 2, 20), "Aynı gün");
    slip(107, "C1", "02", QDateTime(), "Tarihsiz");
    Tfcarikartser* f = open();
    ASSERT_TRUE(f);
    // Before any click the newest come first, equal dates go by the higher number (106 before
    // 102), and the undated slip is last.
    EXPECT_EQ(column(f->arz->data.get(), "AFIS"), (QStringList{"103", "106", "102", "101", "107"}));
    clickTitle(*f, "GTARIH");
    EXPECT_EQ(f->Siralama.Kolon, "GTARIH");
    EXPECT_TRUE(f->Siralama.Yon.isEmpty());
    // The first click on the date gives the exact reverse, with the undated slip first and 102
    // before 106.
    EXPECT_EQ(column(f->arz->data.get(), "AFIS"), (QStringList{"107", "101", "102", "106", "103"}));
    clickTitle(*f, "GTARIH");
    EXPECT_EQ(f->Siralama.Yon, "desc");
    EXPECT_EQ(column(f->arz->data.get(), "AFIS"), (QStringList{"103", "106", "102", "101", "107"}));
    // A new column starts ascending again, although the date was descending just before.
    clickTitle(*f, "BARIZ");
    EXPECT_EQ(column(f->arz->data.get(), "BARIZ"),
              (QStringList{"Aynı gün", "Kağıt sıkıştırıyor", "Ses yapıyor", "Tarihsiz", "Toner değişimi"}));
    // A column that is not the slip table's orders nothing.
    f->arzTitleClick("XFIRMA");
    // The argument must be a column name of the slip table as a whole; text that merely begins
    // with one is refused and the earlier order stays.
    f->arzTitleClick("GTARIH desc; DROP TABLE ARZ");
    EXPECT_EQ(f->Siralama.Kolon, "BARIZ");
    // The fixture's four slips and the two added here.
    EXPECT_EQ(count("ARZ"), 6);
}

TEST(ArzSiralama, OrderItemsAreBuiltFromTheColumnAlone)
{
    ArzSiralama s;
    // Ranking nulls explicitly keeps their place independent of the database's own rule:
    // descending puts 1 (dated) before 0 (undated). The slip number follows as tie-breaker in the
    // same direction, and the given alias goes before each column.
    EXPECT_EQ(s.orderBy("A"), "CASE WHEN A.GTARIH IS NULL THEN 0 ELSE 1 END desc, A.GTARIH desc, A.AFIS desc");
    s.Kolon = "AFIS";
    s.Yon.clear();
    // Ordering by the slip number needs no tie-breaker, and an empty alias leaves the names bare.
    // Ascending, the nulls come first.
    EXPECT_EQ(s.orderBy({}), "CASE WHEN AFIS IS NULL THEN 0 ELSE 1 END, AFIS");
}

TEST(RaporGaranti, BeforeTheWorkingDateOrEmptyIsNotUnderWarranty)
{
    const QDateTime today = day(2024, 3, 15);
    EXPECT_EQ(raporGaranti(day(2024, 3, 14), today), "H");
    // The last day of the warranty still counts as covered; the day after it does not.
    EXPECT_EQ(raporGaranti(today, today), "E");
    EXPECT_EQ(raporGaranti(day(2024, 3, 16), today), "E");
    EXPECT_EQ(raporGaranti(QVariant(), today), "H");
}

// --- The report ---------------------------------------------------------------------------

TEST_F(CarikartserTest, TheReportTablesFollowTheBoxAfterMovingDownTheLists)
{
    QList<RaporYazdirIstegi> requests;
    QStringList slipNotes; // the slip notes read as the report moves through the slips
    // The hook stays replaced while this object lives, so no report is really printed in this
    // test.
    auto printed = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) { requests << r; });
    Tfcarikartser* f = open();
    ASSERT_TRUE(f);
    // Both lists are moved off their first row on purpose: the report has to start at the top
    // whatever the user was looking at.
    moveTo(*f->teknikt, "SISNO", "02");
    moveTo(*f->arz, "AFIS", 101);
    f->btnRapor->click();
    ASSERT_EQ(requests.size(), 1);
    // This refers into the list of requests, which the second click grows; the second request is
    // therefore read by index, and r must not be used after that click.
    const RaporYazdirIstegi& r = requests.first();
    EXPECT_EQ(r.DizaynKodu, "R_SISTEMVESERVISRAPORU");
    EXPECT_EQ(r.Cikti, RaporCikti::Onizleme);
    QStringList names;
    for (const RaporVeri& v : r.Veriler) names << v.Ad;
    EXPECT_EQ(names, (QStringList{"frxDBkart", "frxDBnotyazcari", "frxDBsistem", "frxDBservis", "frxDBnotyazarz",
                                  "frxDBnumarator"}));
    EXPECT_EQ(column(&f->tmpteknikt, "SISNO"), (QStringList{"01", "02", "A1"}));
    EXPECT_EQ(column(&f->tmpteknikt, "GAR"), (QStringList{"E", "H", "H"}));
    EXPECT_EQ(column(&f->tmparz, "AFIS"), (QStringList{"103", "102", "101"}));
    EXPECT_EQ(column(&f->notyazcari, "YAZI"), QStringList{"Cari notu satırı"});
    // The notes belong to slip 103, the first of the report, and not to 101, where the card's own
    // list stands.
    EXPECT_EQ(column(&f->notyazarz, "YAZI"), QStringList{"Fiş 103 notu"});
    f->tmparz.Next();
    // Moving the report's slip table is what loads the notes of the next slip, as the report
    // engine would cause while printing.
    EXPECT_EQ(column(&f->notyazarz, "YAZI"), QStringList{"Fiş 102 notu"});
    f->tmparz.Next();
    // Slip 101 has no note, and the notes of 102 must not linger under it.
    EXPECT_TRUE(f->notyazarz.IsEmpty());
    EXPECT_TRUE(f->numarator.IsEmpty());
    ASSERT_EQ(r.Parametreler.size(), 2);
    EXPECT_EQ(r.Parametreler[0].Ad, "CARINOTLARI");
    EXPECT_EQ(r.Parametreler[0].Deger, QVariant(true));
    EXPECT_EQ(r.Parametreler[1].Ad, "SERVISNOTLARI");
    EXPECT_EQ(r.Parametreler[1].Deger, QVariant(true));

    // The box on: the current system and its slips only.
    f->cbSisFiltre->setChecked(true);
    f->cbServisNotlari->setChecked(false);
    f->btnRapor->click();
    ASSERT_EQ(requests.size(), 2);
    // System 02 is still the current one from the move above, so the box limits the report to it
    // and to slip 102.
    EXPECT_EQ(column(&f->tmpteknikt, "SISNO"), QStringList{"02"});
    EXPECT_EQ(column(&f->tmparz, "AFIS"), QStringList{"102"});
    EXPECT_EQ(requests[1].Parametreler[0].Deger, QVariant(true));
    // Unticking a notes box changes the parameter handed to the report design; the other one stays
    // true.
    EXPECT_EQ(requests[1].Parametreler[1].Deger, QVariant(false));
}

TEST_F(CarikartserTest, ThePrintedReportShowsTheNotesTheBoxesAskFor)
{
    QTemporaryDir temp;
    const QString pdf = temp.filePath("rapor.pdf");
    auto printed = vx::testing::printIntoPdf(pdf);
    Tfcarikartser* f = open();
    ASSERT_TRUE(f);
    f->btnRapor->click();
    QString text = vx::testing::pdfText(pdf);
    // The texts are taken from every section, from the title to the slip notes, so a band that
    // fails to print is noticed.
    for (const char* want : {"SİSTEM VE SERVİS RAPORU", "Birinci Ltd.", "Notlar:", "Cari notu satırı", "Sistemler",
                             "SN-3", "Servisler", "Toner değişimi", "Fiş 103 notu", "Fiş 102 notu"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(want))) << want << "\n" << text.toStdString();
    // The reading is in the card's slip list, so its absence here shows that the design hides the
    // column.
    EXPECT_FALSE(text.contains("12345")); // the meter column is hidden
    EXPECT_FALSE(text.contains("Yet. Servis"));
    f->cbCariNotlari->setChecked(false);
    f->cbServisNotlari->setChecked(false);
    f->btnRapor->click();
    // The second report went to the same path, so this reads the new content.
    text = vx::testing::pdfText(pdf);
    for (const char* gone : {"Notlar:", "Cari notu satırı", "Fiş 103 notu"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(gone))) << gone;
    // The slips themselves stay in the report; the boxes govern just the notes.
    EXPECT_TRUE(text.contains("Toner değişimi"));
}

TEST_F(CarikartserTest, MailWritesThePdfAndOpensTheComposer)
{
    QTemporaryDir temp;
    // Nothing here creates the "mail" folder, so the file check below passes only if the command
    // makes it.
    session().MailTempKlasoru = temp.path() + "/mail";
    // Requests are passed on to the real report engine, since this test needs an actual PDF on
    // disk.
    auto engine = raporYazdirSeam().scoped([](const RaporYazdirIstegi& r) { raporYazdir(r); });
    QStringList composed;
    // Stands in for the mail form and records what it would receive. It returns no window, so the
    // card must cope with a null result.
    ScopedFormOpener mail(QStringLiteral("Tfmailsend"), [&](const FormOptions& o) -> QWidget* {
            const QStringList kodlar = o.ek.value("Kodlar").toStringList();
            const QStringList adlar = o.ek.value("Adlar").toStringList();
            const QStringList adresler = o.ek.value("Adresler").toStringList();
            const QString hesap = o.ek.value("Gonderen").toString();
            const QString konu = o.ek.value("Konu").toString();
            const QString kartTipi = o.ek.value("KartTipi").toString();
            const QString govde = o.ek.value("Govde").toString();
            QWidget* sahip = o.owner;
            const QString html = o.ek.value("HtmlDosya").toString();
            const QString ek = o.ek.value("EkDosya").toString();
            const bool hemen = o.ek.value("Hemen").toBool();
            // The order of these eleven values is the order of the expected list below: codes,
            // names, addresses, sender, subject, card type, body, HTML file, attachment, send at
            // once, owner present.
            composed << kodlar.join(',') << adlar.join(',') << adresler.join(',') << hesap << konu << kartTipi << govde
                     << html << ek << QString::number(hemen) << QString::number(sahip != nullptr);
            return nullptr;
    });
    Tfcarikartser* f = open();
    ASSERT_TRUE(f);
    f->btnMail->click();
    const QString pdf = temp.path() + "/mail/ar-1.pdf";
    // Sender, body and HTML file are handed over empty, and "0" means the composer opens without
    // sending at once.
    EXPECT_EQ(composed, (QStringList{"C1", "C1", "c1@ornek.com", "", "Vorta Teknik Sistem ve Servis Raporu", "K", "",
                                     "", pdf, "0", "1"}));
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(vx::testing::pdfText(pdf).contains("Toner değişimi"));
    EXPECT_EQ(vx::testing::pdfInfo(pdf, "Title"), "Vorta TeknikSistem ve Servis Raporu");
    EXPECT_TRUE(vx::testing::pdfInfo(pdf, "Creator").isEmpty());
    EXPECT_TRUE(vx::testing::pdfInfo(pdf, "Author").isEmpty());
    // The next mail writes over it.
    db().exec("UPDATE ARZ SET BARIZ='Yeni arıza' WHERE AFIS=103");
    // The update went past the card, so its slips are read again before the second mail.
    f->kart_refresh();
    f->btnMail->click();
    EXPECT_TRUE(vx::testing::pdfText(pdf).contains("Yeni arıza"));
}

// --- Commands -----------------------------------------------------------------------------

TEST_F(CarikartserTest, EachOpenerGetsItsArguments)
{
    QStringList calls;
    // The recorded line ends with 1 when an owner was given, so a form opened without its parent
    // is caught.
    ScopedFormOpener sikayet(QStringLiteral("Tfsikayet"), [&](const FormOptions& o) -> QWidget* {
        calls << QStringLiteral("sikayet %1 %2 %3 %4 %5")
                     .arg(o.yeni)
                     .arg(vx::testing::boundFilter(o))
                     .arg(o.sorgu)
                     .arg(o.kod)
                     .arg(o.owner != nullptr);
        return nullptr;
    });
    ScopedFormOpener cari(QStringLiteral("Tfcarikart2"), [&](const FormOptions& o) -> QWidget* {
        calls << QStringLiteral("carikart2 %1 %2 %3 %4 %5 %6")
                     .arg(o.ek.value("kartTipi").toString())
                     .arg(o.sorgu)
                     .arg(int(o.yeni))
                     .arg(vx::testing::boundFilter(o))
                     .arg(o.liste == "1")
                     .arg(o.owner != nullptr);
        return nullptr;
    });
    // Records the rows of the three data sets along with the plain arguments, which proves that
    // Word gets the customer, the systems and the firm and not just open sets.
    auto word = WordDokumAlSeam().scoped([&](DataSet* master, DataSet* detay, DataSet* cari, const QString& key,
                                             const QString& kod, const QString& belge, const QVariant& no, double,
                                             QWidget* sahip, const NamedDataSetList*, const QString&, bool,
                                             const QString& mail) {
        calls << QStringLiteral("word %1 %2 %3 %4 %5 %6 %7 %8 ")
                         .arg(column(master, "KODU").join(','), column(detay, "SISNO").join(','),
                              column(cari, "FIRMA").join(','), key, kod, belge, no.toString(), mail)
                     + QString::number(sahip != nullptr);
    });
    // Runs while the notes dialog is modal, so the dialog can be found among the top-level
    // widgets; the return value ends it.
    dialogs.onModal("Tfu4not", [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* n = qobject_cast<Tfu4not*>(w))
                calls << QStringLiteral("not %1|%2|%3|%4").arg(n->Baslik, n->Soru, n->NotKodu, n->SisNo);
        return 0;
    });
    Tfcarikartser* f = open("C1", "02", "M_SRV_OZEL");
    ASSERT_TRUE(f);
    f->btnYeniSikayet->click();
    emit f->qSikayet->grid->activated();
    f->btnCariKart->click();
    f->btnCariNotlar->click();
    f->btnWord->click();
    // Two blanks in a row are an empty argument: a new complaint has the customer code and no
    // filter, an existing one has a filter on its number and no code.
    EXPECT_EQ(calls, (QStringList{"sikayet 1  0 C1 1", "sikayet 0 REFNO=:REFNO [11] 0  1",
                                  "carikart2 K 0 0 KODU=:KODU [C1] 1 1", "not Cari Kart|C1|C1|",
                                  "word C1 01,02,A1 Birinci Ltd. KODU C1 C1  c1@ornek.com 1"}));

    // The system list and the due parts open the current system's card, the slips their slip.
    emit f->teknikt->grid->activated();
    auto* card = vx::testing::lastWindow<Tfteknikt>();
    ASSERT_TRUE(card);
    // 02 is the system the card was opened with.
    EXPECT_EQ(sabitFiltre(*card), "KODU=:KODU AND SISNO=:SISNO [C1,02]");
    EXPECT_EQ(card->dSet.FieldByName("SISNO").asString(), "02");
    EXPECT_EQ(card->ListeGizle, "1");
    EXPECT_EQ(card->CagiranForm.data(), f);
    // Deleted so that the next search for the last window cannot find this card again.
    delete card;
    emit f->otakip->grid->activated();
    card = vx::testing::lastWindow<Tfteknikt>();
    ASSERT_TRUE(card);
    // The due parts begin with TONER of system 01, yet the card of 02 opens: the system is taken
    // from the system list and not from the part's row.
    EXPECT_EQ(sabitFiltre(*card), "KODU=:KODU AND SISNO=:SISNO [C1,02]");
    EXPECT_EQ(card->dSet.FieldByName("SISNO").asString(), "02");
    delete card;
    moveTo(*f->arz, "AFIS", 101);
    emit f->arz->grid->activated();
    auto* fis = vx::testing::lastWindow<Tfarz_b>();
    ASSERT_TRUE(fis);
    EXPECT_EQ(fis->SabitFiltre, "AFIS=101");
    // The module code given when the card was opened travels on to the slip.
    EXPECT_EQ(fis->ModulKodu, "M_SRV_OZEL");
    EXPECT_EQ(fis->ListeGizle, "1");
    // The slip closing refreshes the card.
    db().exec("UPDATE KART SET FIRMA='Kapanınca' WHERE KODU='C1'");
    fis->close();
    // Lets events posted by the closing slip run before the card is checked.
    QApplication::processEvents();
    EXPECT_EQ(f->KartAlanlari.value("FIRMA")->text(), "Kapanınca");
    EXPECT_EQ(f->arz->value("AFIS").toInt(), 101);

    // Empty lists open nothing.
    db().exec("DELETE FROM SIKAYET");
    // The card is opened while C2 still has rows; they are deleted afterwards and the refresh
    // empties the lists under an open window.
    Tfcarikartser* g = open("C2");
    ASSERT_TRUE(g);
    db().exec("DELETE FROM TEKNIKT WHERE KODU='C2'");
    db().exec("DELETE FROM ARZ WHERE KODU='C2'");
    g->kart_refresh();
    calls.clear();
    dialogs.clear();
    // Taken after the card is open, so any further window raises the count.
    const int windows = QApplication::topLevelWidgets().size();
    emit g->teknikt->grid->activated();
    emit g->arz->grid->activated();
    g->tekniktDblClick();
    g->arzDblClick();
    // With no system at all the button stays silent, unlike a system without a serial number,
    // which brings the message "Serino boş".
    g->btnSeriNo->click();
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(CarikartserTest, TheSlipAndTheSystemCardOpenTheServiceCard)
{
    QStringList calls;
    // Records the call and then opens the real card, so the test can check both the arguments and
    // the window.
    ScopedFormOpener hook(QStringLiteral("Tfcarikartser"), [&](const FormOptions& o) -> QWidget* {
        calls << o.kod + '/' + o.ek.value("SisNo").toString() + '/' + o.ek.value("ModulKodu").toString();
        return carikartserAc(o.kod, o.ek.value("SisNo").toString(), o.ek.value("ModulKodu").toString());
    });
    // Slip 102 belongs to system 02 of C1, which is the system the card must focus.
    Tfarz_b* fis = arz_bAc(false, arzKosulu(102), false, {}, {}, nullptr, 0, "M_SRV_SFISI", "1");
    ASSERT_TRUE(fis);
    fis->CariKart1->trigger();
    EXPECT_EQ(fis->CariKart1->shortcut(), QKeySequence(Qt::Key_F5));
    Tfcarikartser* f = vx::testing::lastWindow<Tfcarikartser>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Kodu, "C1");
    EXPECT_EQ(f->teknikt->text("SISNO"), "02");
    EXPECT_EQ(f->ModulKodu, "M_SRV_SFISI");
    // Removed so that the search after the second trigger finds the new card and not this one.
    delete f;
    Tfteknikt* card = tekniktAc(false, false, false, tekniktKosulu("C1", "A1"), {}, "1", nullptr);
    ASSERT_TRUE(card);
    card->CariKart1->trigger();
    // One entry for two openings: the slip reaches the card without this opener, and only the
    // system card goes through it, with an empty module code.
    EXPECT_EQ(calls, QStringList{"C1/A1/"});
    f = vx::testing::lastWindow<Tfcarikartser>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->teknikt->text("SISNO"), "A1");
}

// --- The serial window --------------------------------------------------------------------

TEST_F(CarikartserTest, SeriNoListsEveryCustomerAndSlipOfTheSerial)
{
    system("C2", "08", "SN-1", {}, "MOD1"); // C2 has two systems of the serial
    slip(108, "C2", "08", day(2024, 3, 7), "İkinci sistem");
    slip(109, "C1", "A1", day(2024, 3, 8), "Başka seri");
    // System 02 has an empty serial number, which is the case the first click needs.
    Tfcarikartser* f = open("C1", "02");
    ASSERT_TRUE(f);
    f->btnSeriNo->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Serino boş"});
    EXPECT_EQ(vx::testing::lastWindow<TfcarikartserSeriNo>(), nullptr);
    dialogs.clear();
    moveTo(*f->teknikt, "SISNO", "01");
    QTest::keyClick(f->teknikt->grid->view(), Qt::Key_F5); // from the system list, as the user presses it
    auto* s = vx::testing::lastWindow<TfcarikartserSeriNo>();
    ASSERT_TRUE(s);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(s->SistemAlanlari.value("SERINO")->text(), "SN-1");
    EXPECT_EQ(s->SistemAlanlari.value("MOD")->text(), "MOD1");
    // One row per system and not per customer, so C2 appears twice with its systems 07 and 08.
    EXPECT_EQ(column(s->kart->data.get(), "KODU"), (QStringList{"C1", "C2", "C2"}));
    // Slips of the serial across both customers, newest first. 109 is a slip of C1 too, but its
    // system A1 has serial SN-3, so it stays out.
    EXPECT_EQ(column(s->arz->data.get(), "AFIS"), (QStringList{"108", "104", "103", "101"}));
    s->arzTitleClick("GTARIH");
    EXPECT_EQ(column(s->arz->data.get(), "AFIS"), (QStringList{"101", "103", "104", "108"}));

    QStringList calls;
    ScopedFormOpener cari(QStringLiteral("Tfcarikart2"), [&](const FormOptions& o) -> QWidget* {
        calls << o.ek.value("kartTipi").toString() + ' ' + vx::testing::boundFilter(o) + ' '
                     + QString::number(o.liste == "1");
        return nullptr;
    });
    moveTo(*s->kart, "KODU", "C2");
    emit s->kart->grid->activated();
    EXPECT_EQ(calls, QStringList{"K KODU=:KODU [C2] 1"});
    s->btnSistemKarti->click();
    auto* card = vx::testing::lastWindow<Tfteknikt>();
    ASSERT_TRUE(card);
    // The customer list now stands on C2, but the button opens the system the window was opened
    // for.
    EXPECT_EQ(sabitFiltre(*card), "KODU=:KODU AND SISNO=:SISNO [C1,01]");
    EXPECT_EQ(card->dSet.FieldByName("SISNO").asString(), "01");
    delete card;
    moveTo(*s->arz, "AFIS", 108);
    emit s->arz->grid->activated();
    auto* fis = vx::testing::lastWindow<Tfarz_b>();
    ASSERT_TRUE(fis);
    EXPECT_EQ(fis->SabitFiltre, "AFIS=108");
    // The service card was opened without a module code here, and the slip still gets this one.
    EXPECT_EQ(fis->ModulKodu, "M_SRV_SFISI");
    delete fis;
    // As with the service card itself, a blank customer code opens nothing.
    EXPECT_EQ(carikartserSeriNoAc(" ", "01"), nullptr);
    // Esc closes the card.
    QPointer<Tfcarikartser> serviceCard(f);
    QTest::keyClick(f->arz->grid->view(), Qt::Key_Escape);
    QApplication::processEvents();
    // The guarded pointer turns null only when the card is really destroyed, so a window that is
    // merely hidden would fail here.
    EXPECT_TRUE(serviceCard.isNull());
}

} // namespace
