/*
 * Checks the BA/BS declaration from its period rules to the written XML file. The first tests call
 * the free functions directly: period, character encoding and fetch. The next drive a real form
 * through its buttons and menu actions, then compare its state, its dialogs and the database. The
 * last group saves a form, writes the file to a temporary folder and compares it byte for byte
 * with stored samples. Most tests follow one path: documents, new form, save, command. The fetch
 * and the XML command need a saved header, so the order matters.
 */
#include "ledger/tests/babsfixture.h"

#include "framework/formseams.h"
#include "framework/guarded.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTabWidget>

#include <tuple>

using namespace vx;
using vx::testing::BabsBelge;

namespace {

const QString kOnceKaydet = QStringLiteral("Önce kaydetmelisiniz");
// Follows the reason of a refused save as a second dialog, so such tests expect two texts in this
// order.
const QString kSaveFailed = QStringLiteral("Kayıt işlemi tamamlanamadı");

// Gives the form tests their own suite name; it adds nothing to the fixture.
class Babs : public vx::testing::BabsTest {};

// Month names are matched in the unaccented spelling of the list: "Subat" gives February, "Şubat"
// is refused. February ends on the 29th in 2024 and on the 28th in 2023. A monthly period ends at
// 23:59:59, a yearly one at midnight opening 31 December, and a yearly period ignores the month.
TEST(BabsPeriod, MonthOrYearFromTheNamesAndThePeriodType)
{
    struct Case {
        int yil;
        const char* ay;
        const char* tip;
        bool ok;
        const char *bas, *bit;
    } cases[] = {
        {2024, "Mart", "aylik", true, "2024-03-01 00:00:00", "2024-03-31 23:59:59"},
        {2024, "Subat", "aylik", true, "2024-02-01 00:00:00", "2024-02-29 23:59:59"},
        {2023, "Subat", "aylik", true, "2023-02-01 00:00:00", "2023-02-28 23:59:59"},
        {2024, "Aralik", "aylik", true, "2024-12-01 00:00:00", "2024-12-31 23:59:59"},
        {2024, "Mart", "yillik", true, "2024-01-01 00:00:00", "2024-12-31 00:00:00"},
        {2024, "", "", true, "2024-01-01 00:00:00", "2024-12-31 00:00:00"},
        {2024, "Şubat", "aylik", false, "", ""}, // not a name of the list
        {2024, "", "aylik", false, "", ""},
        {0, "Mart", "aylik", false, "", ""},
        {-3, "", "yillik", false, "", ""},
    };
    for (const Case& c : cases) {
        // Names the failing row, since all cases share the same assertions.
        SCOPED_TRACE(std::to_string(c.yil) + " " + c.ay + " " + c.tip);
        QDateTime bas, bit;
        ASSERT_EQ(babsDonemTarihleri(c.yil, QString::fromUtf8(c.ay), QLatin1String(c.tip), bas, bit), c.ok);
        // After a refusal the two dates have no promised value, so they are not compared.
        if (!c.ok) continue;
        EXPECT_EQ(bas.toString("yyyy-MM-dd HH:mm:ss"), c.bas);
        EXPECT_EQ(bit.toString("yyyy-MM-dd HH:mm:ss"), c.bit);
    }
    // The month number counts from 1, and 0 means an unknown name.
    EXPECT_EQ(babsAyNo("Ocak"), 1);
    EXPECT_EQ(babsAyNo("Agustos"), 8);
    EXPECT_EQ(babsAyNo("Ağustos"), 0);
}

// ISO 8859-9 is Latin-1 with six places given to Turkish letters. The Latin-1 letters that lost
// their places must become numeric references, or 0xD0 meant as Ð would be read as Ğ. Markup
// passes unchanged, so escaping "<" and "&" is not this function's task. A character outside the
// basic plane gives one reference, &#128512;, and not one for each surrogate.
TEST(BabsXml, TurkishLettersAtTheirPlacesAndTheRestAsReferences)
{
    struct Case {
        const char* text;
        QByteArray bytes;
    } cases[] = {
        {"abc <&>", "abc <&>"},
        {"ĞİŞğış", "\xD0\xDD\xDE\xF0\xFD\xFE"},
        {"ÇÖÜçöü", "\xC7\xD6\xDC\xE7\xF6\xFC"},
        {"ÐÝÞðýþ", "&#208;&#221;&#222;&#240;&#253;&#254;"}, // their places hold the Turkish letters
        {"€ ☃ 😀", "&#8364; &#9731; &#128512;"},
        {"\xC2\x85", "&#133;"}, // a C1 control is no character of the set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(iso88599(QString::fromUtf8(c.text)), c.bytes);
    }
}

// --- The fetch --------------------------------------------------------------------------

TEST_F(Babs, FetchCountsTheSeriesDocumentsOfThePeriodAboveTheLimit)
{
    // Each case replaces the documents and expects the listed lines and the sum of the others. The
    // limit is 5000 and must be exceeded: 2500 + 2500 goes to the others. Amounts are summed
    // before VAT and then truncated, so three times 4000.60 gives 12001.80 and is listed as 12001.
    struct Case {
        const char* what;
        const char* tur;
        const char* ozelKod;
        QList<BabsBelge> belgeler;
        QStringList satirlar; // "SIRANO|KODU|UNVAN|ULKE|VERGINO|ADET|BEDEL"
        double diger;
    } cases[] = {
        {"exactly the limit is not listed and counts with the others",
         "BS", "", {{"C1", "F_1", at(3, 5), "Satış", 2500, 2950}, {"C1", "F_2", at(3, 6), "Satış", 2500, 2950}},
         {}, 5000},
        {"three of 4,000.60: three documents, 12001, the tax number without blanks",
         "BS", "",
         {{"C1", "F_1", at(3, 5), "Satış", 4000.60, 4720.71}, {"C1", "F_2", at(3, 6), "Satış", 4000.60, 4720.71},
          {"C1", "F_3", at(3, 7), "Satış", 4000.60, 4720.71}},
         {"1|C1|Bir Ltd.|Türkiye|1234567890|3|12001"}, 0},
        {"the series as a literal prefix: '_' matches itself, blank and missing numbers count nowhere",
         "BS", "",
         {{"C1", "F_10", at(3, 5), "Satış", 6000, 7080}, {"C1", "FX10", at(3, 5), "Satış", 9000, 9000},
          {"C1", "XF_10", at(3, 5), "Satış", 9000, 9000}, {"C1", "", at(3, 5), "Satış", 9000, 9000},
          {"C1", QVariant(), at(3, 5), "Satış", 9000, 9000}},
         {"1|C1|Bir Ltd.|Türkiye|1234567890|1|6000"}, 0},
        {"sales and returns given count on BS, purchases and returns taken not",
         "BS", "",
         {{"C2", "F_1", at(3, 5), "Satış", 3000, 3540}, {"C2", "F_2", at(3, 6), "İade Verilen", 2500.50, 2950},
          {"C2", "F_3", at(3, 7), "Alış", 8000, 9440}, {"C2", "F_4", at(3, 8), "İade Alınan", 1000, 1180}},
         {"1|C2|İki A.Ş.|Almanya|DE999|2|5500"}, 0},
        {"the same documents on BA: purchases and returns taken, the rest below the limit",
         "BA", "",
         {{"C2", "F_1", at(3, 5), "Satış", 3000, 3540}, {"C2", "F_3", at(3, 7), "Alış", 8000, 9440},
          {"C2", "F_4", at(3, 8), "İade Alınan", 1000, 1180}, {"C3", "F_5", at(3, 8), "Alış", 4999.99, 5900}},
         {"1|C2|İki A.Ş.|Almanya|DE999|2|9000"}, 4999},
        {"an account without a card counts nowhere",
         "BS", "", {{"X9", "F_1", at(3, 5), "Satış", 9000, 9000}, {"C3", "F_2", at(3, 5), "Satış", 10.5, 12}}, {}, 10},
        {"both ends of the month whole, nothing outside",
         "BS", "",
         {{"C3", "F_1", at(3, 1, 0, 0), "Satış", 3000, 3540}, {"C3", "F_2", at(3, 31, 23, 30), "Satış", 2100, 2478},
          {"C3", "F_3", at(4, 1, 0, 0), "Satış", 9000, 9000}, {"C3", "F_4", at(2, 29, 23, 59), "Satış", 9000, 9000}},
         {"1|C3|Üç Kardeş|||2|5100"}, 0},
        {"the special code keeps only its cards, the others count nowhere",
         "BS", "OK", {{"C1", "F_1", at(3, 5), "Satış", 7000, 8260}, {"C2", "F_2", at(3, 5), "Satış", 8000, 9440},
                       {"C1", "F_3", at(3, 5), "Satış", 0.99, 1}},
         {"1|C1|Bir Ltd.|Türkiye|1234567890|2|7000"}, 0},
        {"lines in account-code order numbered from 1, the others truncated one by one",
         "BS", "",
         {{"C3", "F_1", at(3, 5), "Satış", 5000.01, 5900}, {"C1", "F_2", at(3, 5), "Satış", 5200.75, 6137},
          {"C2", "F_3", at(3, 5), "Satış", 1234.99, 1457}, {"X9", "F_4", at(3, 5), "Satış", 1.5, 1.5}},
         {"1|C1|Bir Ltd.|Türkiye|1234567890|1|5200", "2|C3|Üç Kardeş|||1|5000"}, 1234},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        documents(c.belgeler);
        // The end is given as a date, yet its whole day counts: the document of 31 March 23:30 is
        // included and the one of 1 April 00:00 is not. The limit is compared with the untruncated
        // sum, since 5000.01 is listed although it shows as 5000.
        const BabsSonuc r = babsVeriAl(db(), {babsFisTurleri(QLatin1String(c.tur)), QDate(2024, 3, 1), QDate(2024, 3, 31), "F_"},
                                       QLatin1String(c.ozelKod), babsLimit());
        QStringList got;
        double toplam = 0;
        for (const BabsSatiri& s : r.satirlar) {
            got << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(s.siraNo)
                       .arg(s.kodu, s.unvan, s.ulke, s.vergiNo)
                       .arg(s.belgeSayisi)
                       .arg(s.toplamBedel, 0, 'f', 2);
            // The sales total is built from the truncated lines, so the form adds up to what it
            // shows.
            toplam += s.toplamBedel;
        }
        QStringList want;
        // The amounts were formatted with two decimals, so ".00" also proves that the fetch cut
        // the fraction off rather than the formatting hiding it.
        for (const QString& s : c.satirlar) want << s + QStringLiteral(".00");
        EXPECT_EQ(got, want);
        // Exact comparison of doubles is fine here because both sides are sums of whole numbers.
        EXPECT_EQ(r.toplamSatisBedeli, toplam);
        EXPECT_EQ(r.digerMalVeHizTop, c.diger);
        EXPECT_EQ(r.genelToplam, toplam + c.diger);
    }
}

// A parameter that can't be read as a number must stop the fetch. Treating it as 0 would list
// every account, so the message names the parameter and its text instead.
TEST_F(Babs, ALimitThatIsNoNumberIsShownAndFetchesNothing)
{
    param("FORMBALIMIT", "beş bin");
    documents({{"C1", "F_1", at(3, 5), "Satış", 9000, 9000}});
    Tfbabsform* f = open();
    newForm(*f);
    dialogs.clear();
    f->VeriAl1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"FORMBALIMIT parametresi bir sayı değil: 'beş bin'"});
    EXPECT_TRUE(f->ebeyannameh.IsEmpty());
    // The refusal comes before the header is put into edit; a fetch that succeeds leaves it in
    // Edit.
    EXPECT_EQ(f->dSet.State(), DataSetState::Browse);
}

// --- The form ---------------------------------------------------------------------------

TEST_F(Babs, EachKindHasItsCaptionsModuleAndCondition)
{
    // One stored form of each kind, so that a count of 1 below proves the filter: without it the
    // list would show both.
    for (const char* kind : {"BA", "BS"}) {
        SCOPED_TRACE(kind);
        insert("EBEYANNAMEM", {{"REFNO", kind[1] == 'A' ? 1 : 2}, {"TURU", kind}, {"YIL", 2024}});
    }
    for (const char* kind : {"BA", "BS"}) {
        SCOPED_TRACE(kind);
        Tfbabsform* f = open(QLatin1String(kind));
        ASSERT_TRUE(f);
        const QString caption = QLatin1String(kind) + QStringLiteral(" Formu");
        EXPECT_EQ(f->windowTitle(), caption);
        EXPECT_EQ(f->PageGiris->tabText(f->PageGiris->indexOf(f->tsSatirlar)), caption);
        EXPECT_EQ(f->PageGiris->tabText(f->PageGiris->indexOf(f->TabGiris1)), "Genel Bilgiler");
        EXPECT_EQ(f->PageGiris->tabText(f->PageGiris->indexOf(f->tsDuzenleme)), "Düzenleme Bilgileri");
        // Right and filter are both built from the kind: "BS" gives M_BEYAN_FORMBS and TURU='BS'.
        EXPECT_EQ(f->ModulKodu, QStringLiteral("M_BEYAN_FORM") + QLatin1String(kind));
        EXPECT_EQ(f->SabitFiltre, QStringLiteral(" TURU='") + QLatin1String(kind) + u'\'');
        EXPECT_EQ(f->qry->RecordCount(), 1);
        EXPECT_EQ(f->qry->FieldByName("TURU").asString(), kind);
        // Both screens are built on their pages.
        EXPECT_TRUE(u4EkranKontrolBul(f->GirisPaneli, "DONEMTIPI"));
        EXPECT_TRUE(u4EkranKontrolBul(f->tsDuzenleme, "YMMTEL"));
        QStringList ops;
        // The order of the menu entries is compared as well as their texts.
        for (QAction* a : f->ppIslemler->actions()) ops << a->text();
        EXPECT_EQ(ops, (QStringList{"Veri Al", "XML Oluştur", "Excel Dökümü"}));
    }
}

TEST_F(Babs, ANewFormStartsFromTheFirmRecordForTheWholeYear)
{
    Tfbabsform* f = open();
    // The firm record fills the sender's fields: FIRMAADI becomes SOYAD, FVERNO becomes VERGIKNO
    // and FIRTEL becomes TEL.
    f->btnyeni->click();
    const DataSet& d = f->dSet;
    const auto v = [&d](const char* n) { return d.FieldByName(QLatin1String(n)).asString(); };
    EXPECT_EQ(d.FieldByName("REFNO").asFloat(), 1);
    EXPECT_EQ(v("TURU"), "BS");
    EXPECT_EQ(v("SOYAD"), "Vorta Yazılım");
    EXPECT_EQ(v("VDAIRE"), "Kadıköy");
    EXPECT_EQ(v("VERGIKNO"), "1234567890");
    EXPECT_EQ(v("EMAIL"), "info@vorta.com.tr");
    EXPECT_EQ(v("TEL"), "2165551234");
    EXPECT_EQ(v("TCKIMLIKNO"), "12345678901");
    EXPECT_EQ(v("TICSICILNO"), "98765");
    EXPECT_EQ(v("DONEMTIPI"), "aylik");
    EXPECT_EQ(v("SIFATTURU"), "kendisi");
    // A new form takes its year from the system clock and not from the fixture's fixed day, so the
    // expected year is read the same way.
    const int year = QDate::currentDate().year();
    EXPECT_EQ(d.FieldByName("YIL").asInteger(), year);
    // The type starts as monthly, but until a month is chosen the dates span the whole year.
    EXPECT_EQ(d.FieldByName("BASTAR").asDateTime(), QDateTime(QDate(year, 1, 1), QTime(0, 0)));
    EXPECT_EQ(d.FieldByName("BITTAR").asDateTime(), QDateTime(QDate(year, 12, 31), QTime(0, 0)));
    // A month narrows the period; the yearly type widens it again and turns the month off.
    f->dSet.FieldByName("YIL").setValue(2024);
    // Setting the field is enough to recompute both dates, with no save between: February 2024
    // ends on the 29th.
    f->dSet.FieldByName("AY").setValue("Subat");
    EXPECT_EQ(d.FieldByName("BASTAR").asDateTime(), QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
    EXPECT_EQ(d.FieldByName("BITTAR").asDateTime(), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)));
    QWidget* ay = u4EkranKontrolBul(f->GirisPaneli, "AY");
    ASSERT_TRUE(ay);
    EXPECT_TRUE(ay->isEnabled());
    auto* tip = qobject_cast<QComboBox*>(u4EkranKontrolBul(f->GirisPaneli, "DONEMTIPI"));
    ASSERT_TRUE(tip);
    tip->setCurrentIndex(tip->findText("Yıllık"));
    // setCurrentIndex does not emit activated, which Qt sends for a user's choice alone, so the
    // test emits it to run the form's reaction.
    emit tip->activated(tip->currentIndex());
    EXPECT_EQ(v("DONEMTIPI"), "yillik");
    EXPECT_FALSE(ay->isEnabled());
    EXPECT_EQ(d.FieldByName("BITTAR").asDateTime(), QDateTime(QDate(2024, 12, 31), QTime(0, 0)));
    f->btncancel->click();
    // The number 1 shown above was only in memory; cancelling leaves no header behind.
    EXPECT_EQ(count("EBEYANNAMEM"), 0);
}

TEST_F(Babs, FetchFillsTheLinesAndTotalsAndTheSaveKeepsThem)
{
    // C1 sums to 12001.80 and C3 to 6000.40 in March, so both are listed. C2 stands exactly at
    // 5000 and goes to the others, and the April document lies outside the period.
    documents({{"C1", "F_1", at(3, 5), "Satış", 4000.60, 4720}, {"C1", "F_2", at(3, 6), "Satış", 4000.60, 4720},
               {"C1", "F_3", at(3, 7), "Satış", 4000.60, 4720}, {"C2", "F_4", at(3, 8), "Satış", 5000, 5900},
               {"C3", "F_5", at(3, 9), "İade Verilen", 6000.40, 7080}, {"C3", "F_6", at(4, 9), "Satış", 6000, 7080}});
    Tfbabsform* f = open();
    newForm(*f);
    EXPECT_EQ(f->dSet.State(), DataSetState::Browse);
    f->VeriAl1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    // The fetch starts from a saved header and leaves it in Edit, since the new lines and totals
    // still need a save.
    EXPECT_EQ(f->dSet.State(), DataSetState::Edit);
    EXPECT_EQ(f->PageGiris->currentWidget(), f->tsSatirlar);
    const QStringList fetched{"1|Bir Ltd.|Türkiye|1234567890|3|12001", "2|Üç Kardeş|||1|6000"};
    EXPECT_EQ(lines(*f), fetched);
    // 12001 + 6000 = 18001 for the lines, 5000 for the others, 23001 together.
    EXPECT_EQ(totals(*f), "18001|5000|23001");
    // Nothing is stored until the form is saved.
    EXPECT_EQ(count("EBEYANNAMEH"), 0);
    save(*f);
    // BEYANMREFNO ties each line to header 1. The fetch leaves TCKIMLIKNO unset, so it is stored
    // as NULL and not as an empty text.
    EXPECT_EQ(rows("SELECT BEYANMREFNO, SIRANO, UNVAN, ULKE, VERGIKNO, BELGESAYISI, TOPLAMBEDEL, TCKIMLIKNO "
                   "FROM EBEYANNAMEH ORDER BY SIRANO"),
              (QStringList{"1|1|Bir Ltd.|Türkiye|1234567890|3|12001|NULL", "1|2|Üç Kardeş|||1|6000|NULL"}));
    EXPECT_EQ(rows("SELECT TOPLAMSATISBEDELI, DIGERMALVEHIZTOP, GENELTOPLAM FROM EBEYANNAMEM"),
              QStringList{"18001|5000|23001"});
    // Shown again from the list: the stored lines in their order.
    f->btnCikis->click();
    // The list was read before the save, so it is refreshed before the record is looked up.
    f->qry->Refresh();
    ASSERT_TRUE(f->qry->Locate("REFNO", 1));
    runGuarded([&] { f->DBGrid1DblClick(); });
    EXPECT_EQ(lines(*f), fetched);
}

TEST_F(Babs, CommandsWhileTheHeaderIsEditedAskForASaveFirst)
{
    documents({{"C1", "F_1", at(3, 5), "Satış", 9000, 9000}});
    QTemporaryDir dir;
    param("BEYANPATH", dir.path());
    Tfbabsform* f = open();
    f->btnyeni->click();
    f->dSet.FieldByName("AY").setValue("Mart");
    // Both commands must stop at the same check and leave the header in Insert, so the user can go
    // on typing and then save.
    for (QAction* a : {f->VeriAl1, f->XMLOlutur1}) {
        SCOPED_TRACE(a->text().toStdString());
        dialogs.clear();
        a->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{kOnceKaydet});
        EXPECT_TRUE(f->ebeyannameh.IsEmpty());
        EXPECT_EQ(f->dSet.State(), DataSetState::Insert);
    }
    // The folder exists and is configured, so an empty folder shows that the XML command stopped
    // before writing.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(Babs, APeriodWithoutMonthOrYearIsRefusedByFetchAndSave)
{
    documents({{"C1", "F_1", at(3, 5), "Satış", 9000, 9000}});
    // The month is asked for only with the monthly type. The year must be above 0 for both types:
    // 0 and -1 are refused.
    struct Case {
        const char *ay, *tip;
        int yil;
        const char* message;
    } cases[] = {
        {"", "aylik", 2024, "Ay Bilgisi Dolu Olmalıdır."},
        {"Mart", "aylik", 0, "Yıl Bilgisi Dolu Olmalıdır."},
        {"", "yillik", -1, "Yıl Bilgisi Dolu Olmalıdır."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Tfbabsform* f = open();
        f->btnyeni->click();
        f->dSet.FieldByName("AY").setValue(c.ay);
        f->dSet.FieldByName("DONEMTIPI").setValue(c.tip);
        f->dSet.FieldByName("YIL").setValue(c.yil);
        dialogs.clear();
        f->btnpost->click();
        // First the reason, then the general failure. The record stays in Insert with nothing
        // stored.
        EXPECT_EQ(dialogs.texts(), (QStringList{c.message, kSaveFailed}));
        EXPECT_EQ(count("EBEYANNAMEM"), 0);
        EXPECT_EQ(f->dSet.State(), DataSetState::Insert);
        f->btncancel->click();
        // Each case starts from a fresh form, so no field of the previous case can carry over.
        delete f;
    }
    // A stored form whose month was taken away by another workstation: the fetch refuses too.
    insert("EBEYANNAMEM", {{"REFNO", 9}, {"TURU", "BS"}, {"YIL", 2024}, {"DONEMTIPI", "aylik"}, {"AY", ""}});
    // The row was inserted straight into the table, as the form's own save would have refused it.
    Tfbabsform* f = open();
    ASSERT_TRUE(f->qry->Locate("REFNO", 9));
    runGuarded([&] { f->DBGrid1DblClick(); });
    // Takes the header out of any edit the double click began; otherwise the fetch would stop at
    // the save-first message and never reach the period check.
    f->dSet.Cancel();
    dialogs.clear();
    f->VeriAl1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"Ay Bilgisi Dolu Olmalıdır."});
    EXPECT_TRUE(f->ebeyannameh.IsEmpty());
}

TEST_F(Babs, LinesTypedByHandFollowTheirRulesAndTheTotals)
{
    Tfbabsform* f = open();
    newForm(*f);
    f->btnedit->click();
    // The others' total is typed by hand and the lines never change it. It only adds to the grand
    // total: 6000 + 5500 + 700 = 12200.
    f->dSet.FieldByName("DIGERMALVEHIZTOP").setValue(700.0);
    addLine(*f, 1, "Bir", 6000);
    addLine(*f, 2, "İki", 5500);
    EXPECT_EQ(totals(*f), "11500|700|12200");
    // A new line takes the header's number by itself; addLine does not set it.
    EXPECT_EQ(f->ebeyannameh.FieldByName("BEYANMREFNO").asFloat(), 1);
    save(*f);
    EXPECT_EQ(rows("SELECT SIRANO, UNVAN, TOPLAMBEDEL FROM EBEYANNAMEH ORDER BY SIRANO"),
              (QStringList{"1|Bir|6000", "2|İki|5500"}));

    // A new line may take neither a stored number nor 0 nor one of another line; it stays in edit.
    f->btnedit->click();
    // The cases build on each other: 3 is accepted first and is therefore refused the second time.
    // Number 1 belongs to a stored line, while 3 is still only in memory, so the check must look
    // at both.
    struct Case {
        int sira;
        bool refused;
    } cases[] = {{1, true}, {0, true}, {3, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sira);
        dialogs.clear();
        // runGuarded turns the exception of a refused Post into a dialog and returns false.
        const bool posted = runGuarded([&] { addLine(*f, c.sira, "Yeni", 100); });
        EXPECT_EQ(posted, !c.refused);
        EXPECT_EQ(dialogs.texts(), c.refused ? QStringList{"Bu sıra no daha önce kullanılmıştır"} : QStringList{});
        if (c.refused) {
            EXPECT_EQ(f->ebeyannameh.State(), DataSetState::Insert);
            // The refused line is dropped, so the next case's Append starts clean and the line
            // does not enter the totals.
            f->ebeyannameh.Cancel();
        }
    }
    // Only the accepted line of 100 was added: 11500 + 100 = 11600, and 12300 with the 700.
    EXPECT_EQ(totals(*f), "11600|700|12300");
    // Changing an amount recomputes both totals, the current line stays.
    ASSERT_TRUE(f->ebeyannameh.Locate("SIRANO", 2));
    f->ebeyannameh.Edit();
    f->ebeyannameh.FieldByName("TOPLAMBEDEL").setValue(5000.0);
    f->ebeyannameh.Post();
    // 6000 + 5000 + 100 = 11100. The recomputation reads all lines, so it must return to the line
    // being edited, which the next check confirms.
    EXPECT_EQ(totals(*f), "11100|700|11800");
    EXPECT_EQ(f->ebeyannameh.FieldByName("SIRANO").asInteger(), 2);
    save(*f);
    EXPECT_EQ(rows("SELECT SIRANO, TOPLAMBEDEL FROM EBEYANNAMEH ORDER BY SIRANO"),
              (QStringList{"1|6000", "2|5000", "3|100"}));

    // Every line removed: the save removes the stored lines.
    f->btnedit->click();
    while (!f->ebeyannameh.IsEmpty()) f->ebeyannameh.Delete();
    // With no lines left the sales total falls to 0, and the grand total is the typed 700 alone.
    EXPECT_EQ(totals(*f), "0|700|700");
    save(*f);
    EXPECT_EQ(count("EBEYANNAMEH"), 0);
}

TEST_F(Babs, ARefusedSaveKeepsTheStoredLinesAndCancelBringsThemBack)
{
    documents({{"C1", "F_1", at(3, 5), "Satış", 9000, 9000}, {"C2", "F_2", at(3, 5), "Satış", 8000, 9000}});
    Tfbabsform* f = open();
    newForm(*f);
    f->btnedit->click();
    addLine(*f, 1, "Elle", 100);
    save(*f);
    // Replaces the hand-typed line in memory with C1 and C2; the stored line "Elle" is untouched
    // until a save succeeds.
    f->VeriAl1->trigger();
    EXPECT_EQ(lines(*f).size(), 2);
    // The rewrite runs inside the save: a refused save leaves the line as it was stored.
    f->dSet.FieldByName("AY").setValue("");
    dialogs.clear();
    f->btnpost->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Ay Bilgisi Dolu Olmalıdır.", kSaveFailed}));
    // Had the stored lines been deleted before the header was checked, this line would be lost.
    EXPECT_EQ(rows("SELECT SIRANO, UNVAN FROM EBEYANNAMEH"), QStringList{"1|Elle"});
    // Cancel restores the lines along with the header: the two fetched ones give way to the stored
    // one, whose unset document count reads 0.
    f->btncancel->click();
    EXPECT_EQ(lines(*f), QStringList{"1|Elle|||0|100"});
    // Deleting the form deletes its lines.
    dialogs.answer(mrYes);
    // The delete asks first, so the answer is queued before the click. Lines must go with their
    // header, or they would stay under a number that no form holds.
    f->btniptal->click();
    EXPECT_EQ(count("EBEYANNAMEM"), 0);
    EXPECT_EQ(count("EBEYANNAMEH"), 0);
}

TEST_F(Babs, ExcelNeedsItsRightAndExportsTheLineGrid)
{
    Tfbabsform* f = open();
    newForm(*f);
    QList<DataGrid*> exported;
    // Replaces the real export with a recorder while `excel` lives, so keep the result in a
    // variable. The recorded grid shows that the lines are exported and not the list of forms.
    auto excel = formSeams().cxGridExcelAc.scoped([&](DataGrid* g) { exported << g; });
    f->ExcelDkm1->trigger();
    EXPECT_EQ(exported, QList<DataGrid*>{f->cxGrid1});
    scope.user("7");
    // The right is withdrawn with 'H' while the form is already open, so the export must ask for
    // it at each use and not only when the form opens.
    db().exec("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('7', 'M_YTK', 'YTK_EXCEL', 'H')");
    exported.clear();
    dialogs.clear();
    f->ExcelDkm1->trigger();
    EXPECT_TRUE(exported.isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
}

// --- The XML file -----------------------------------------------------------------------

QByteArray expected(const char* name)
{
    // Opened without text mode, so line ends and encoding are compared as they are on disk. EXPECT
    // is used because ASSERT needs a function that returns nothing.
    QFile f(QStringLiteral(VX_BABS_TEST_DATA "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// The file parsed by libxml2 under its declared encoding, written back in UTF-8.
QString parsed(const QString& file)
{
    QProcess p;
    // Needs xmllint on the search path. A second parser reads the file by its own declaration, so
    // a wrong encoding name would show up here even if the bytes matched the sample.
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--encode"), QStringLiteral("UTF-8"), file});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

class BabsXmlFile : public vx::testing::BabsTest {
protected:
    // `dir` is declared last but is built before this body runs, so its path is ready.
    BabsXmlFile() { param("BEYANPATH", dir.path()); }
    // The form saved with the header fields and lines, then "XML Oluştur".
    QByteArray written(const Params& header, const QList<std::tuple<int, QString, QString, QString, int, double>>& rows)
    {
        Tfbabsform* f = open();
        f->btnyeni->click();
        // Fields are set in list order, so a later entry of the same name wins; the callers use
        // this to put their values over blanks().
        for (const auto& [name, v] : header) f->dSet.FieldByName(name).setValue(v);
        for (const auto& [sira, unvan, ulke, vkno, adet, bedel] : rows) {
            f->ebeyannameh.Append();
            f->ebeyannameh.FieldByName("SIRANO").setValue(sira);
            f->ebeyannameh.FieldByName("UNVAN").setValue(unvan);
            f->ebeyannameh.FieldByName("ULKE").setValue(ulke);
            f->ebeyannameh.FieldByName("VERGIKNO").setValue(vkno);
            f->ebeyannameh.FieldByName("BELGESAYISI").setValue(adet);
            f->ebeyannameh.FieldByName("TOPLAMBEDEL").setValue(bedel);
            f->ebeyannameh.Post();
        }
        // The totals as typed, after the lines' own recomputation.
        for (const char* t : {"TOPLAMSATISBEDELI", "DIGERMALVEHIZTOP", "GENELTOPLAM"})
            for (const auto& [name, v] : header)
                if (name == QLatin1String(t)) f->dSet.FieldByName(name).setValue(v);
        // The totals must be set again before this save, because each posted line recomputed them.
        save(*f);
        dialogs.clear();
        f->XMLOlutur1->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{"İşlem tamamlanmıştır"});
        // The name comes from the fixture's day and the kind, not from the declared period, so the
        // form for 2023 gets the same name.
        EXPECT_EQ(f->xmlDosyasi(), dir.filePath("15.03.2024BS.xml"));
        QFile file(dir.filePath("15.03.2024BS.xml"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        delete f;
        return file.readAll();
    }
    // Empties the person and contact fields of every block, so the firm record's defaults don't
    // reach the file and each test fills just what it expects there.
    static Params blanks()
    {
        Params p;
        for (const char* pre : {"", "BS", "BD", "BG", "YMM"})
            for (const char* col : {"VERGIKNO", "SOYAD", "AD", "TCKIMLIKNO", "TICSICILNO", "TEL"})
                p.push_back({QLatin1String(pre) + QLatin1String(col), QString()});
        // Mail has its own loop because its column names don't follow the prefix pattern: EMAIL
        // without a prefix, but BSMAIL with one.
        for (const char* mail : {"EMAIL", "BSMAIL", "BDMAIL", "BGMAIL", "YMMMAIL"}) p.push_back({QLatin1String(mail), QString()});
        return p;
    }
    QTemporaryDir dir;
};

TEST_F(BabsXmlFile, MonthlyFormWithLinesByteForByte)
{
    Params h = blanks();
    const Params values{{"VDAIRE", "Kadıköy"},
                        {"YIL", 2024},
                        {"AY", "Mart"},
                        {"VERGIKNO", "1234567890"},
                        {"SOYAD", "Vorta Yazılım & Danışmanlık Ltd. Şti."},
                        {"TICSICILNO", "98765"},
                        {"EMAIL", "info@vorta.com.tr"},
                        {"TEL", "(216) 555 12 34"},
                        {"BDVERGIKNO", "11111111111"},
                        {"BDSOYAD", "Öztürk"},
                        {"BDAD", "Ayşe"},
                        {"BDMAIL", "ayse@ornek.com"},
                        {"BDTEL", "2165550000"},
                        {"BGSOYAD", "   "},
                        {"YMMSOYAD", "Çelik"},
                        {"YMMAD", "İsmail"},
                        {"TOPLAMSATISBEDELI", 24000.0},
                        {"DIGERMALVEHIZTOP", 5000.99},
                        {"GENELTOPLAM", 29000.99}};
    // Appended after the blanks, so these values win.
    h.insert(h.end(), values.begin(), values.end());
    // The lines add up to 24000.8, while the typed sales total is 24000; the sample therefore
    // holds the header's value, not a new sum. The names cover markup characters, Turkish letters
    // and letters outside the set.
    const QByteArray xml = written(h, {{1, "Ağaç & Şişe İnşaat A.Ş.", "Türkiye", "1112223334", 3, 12001.8},
                                       {2, "Müller <GmbH>", "Almanya", "DE12345", 1, 6000},
                                       {3, "Ærø Ýýð ☃ Trading", "", "", 2, 5999}});
    EXPECT_EQ(xml, expected("aylik.xml")) << xml.toStdString();
    const QString back = parsed(dir.filePath("15.03.2024BS.xml"));
    // Ý, ð and ☃ come back from their references. Phone numbers are split after three digits,
    // whether typed as "(216) 555 12 34" or "2165550000".
    for (const char* text : {"<soyadi>Vorta Yazılım &amp; Danışmanlık Ltd. Şti.</soyadi>",
                             "<unvan>Ağaç &amp; Şişe İnşaat A.Ş.</unvan>", "<unvan>Ærø Ýýð ☃ Trading</unvan>",
                             "<unvan>Müller &lt;GmbH&gt;</unvan>", "<alanKodu>216</alanKodu>", "<telNo>5550000</telNo>"})
        EXPECT_TRUE(back.contains(QString::fromUtf8(text))) << text;
}

TEST_F(BabsXmlFile, YearlyFormHasNoMonthAndOnlyFilledItems)
{
    Params h = blanks();
    // The month is set on purpose: with the yearly type it must not reach the file.
    const Params values{{"VDAIRE", "Çankaya"},         {"DONEMTIPI", "yillik"},  {"YIL", 2023},
                        {"AY", "Mart"},                {"VERGIKNO", "5556667778"}, {"SOYAD", "Işık Gıda"},
                        {"SIFATTURU", "vekil"},        {"BSVERGIKNO", "2223334445"}, {"BSSOYAD", "Ş & Ğ Müşavirlik"},
                        {"TOPLAMSATISBEDELI", 75000.0}, {"DIGERMALVEHIZTOP", 0.0},  {"GENELTOPLAM", 75000.0}};
    h.insert(h.end(), values.begin(), values.end());
    const QByteArray xml = written(h, {{1, "Dört Mevsim", "Türkiye", "4445556667", 12, 75000}});
    EXPECT_EQ(xml, expected("yillik.xml")) << xml.toStdString();
    EXPECT_TRUE(parsed(dir.filePath("15.03.2024BS.xml")).contains(QString::fromUtf8("<soyadi>Ş &amp; Ğ Müşavirlik</soyadi>")));
}

TEST_F(BabsXmlFile, NothingToDeclareWritesNoLinesWhateverTheFormHolds)
{
    Params h = blanks();
    // BEYANIMYOK is "E" while a line of 9000 is still added below, so the flag must win over the
    // lines.
    const Params values{{"VDAIRE", "Kadıköy"}, {"YIL", 2024},       {"AY", "Aralik"},
                        {"VERGIKNO", "1234567890"}, {"SOYAD", "Vorta"}, {"BEYANIMYOK", "E"}};
    h.insert(h.end(), values.begin(), values.end());
    const QByteArray xml = written(h, {{1, "Bir", "Türkiye", "1", 3, 9000}});
    EXPECT_EQ(xml, expected("beyanimyok.xml")) << xml.toStdString();
    EXPECT_TRUE(parsed(dir.filePath("15.03.2024BS.xml")).contains("<beyanimYok/>"));
}

TEST_F(BabsXmlFile, TheSameDayOverwritesAndAMissingFolderIsSaidPlainly)
{
    Tfbabsform* f = open();
    newForm(*f, "Mart", {{"SOYAD", "İlk"}});
    // Writes the first file, which the second run has to replace.
    f->XMLOlutur1->trigger();
    f->btnedit->click();
    f->dSet.FieldByName("SOYAD").setValue("İkinci");
    save(*f);
    f->XMLOlutur1->trigger();
    QFile file(dir.filePath("15.03.2024BS.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    // 0xDD is İ in ISO 8859-9. The absence of "lk<" shows that nothing of "İlk" was left behind.
    EXPECT_TRUE(xml.contains("<soyadi>\xDDkinci</soyadi>"));
    EXPECT_FALSE(xml.contains("lk<"));
    // One file in the folder: no second copy and no temporary file remains.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"15.03.2024BS.xml"});

    struct Case {
        QString folder, message;
    } cases[] = {
        {dir.filePath("yok"), "XML dosyalarının klasörü bulunamadı: " + dir.filePath("yok")},
        {"", "XML dosyalarının klasörü tanımlı değil (BEYANPATH)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // The parameter changes while the form is open, so the folder is read again at each
        // command.
        param("BEYANPATH", c.folder);
        dialogs.clear();
        f->XMLOlutur1->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
    }
    // A missing folder is reported with its path and is not created.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("yok")));
}

// An amount no whole number of the file can hold is refused by name; no file is written.
TEST_F(BabsXmlFile, AnAmountTooLargeForTheFileIsRefused)
{
    Tfbabsform* f = open();
    f->btnyeni->click();
    f->dSet.FieldByName("YIL").setValue(2024);
    f->dSet.FieldByName("AY").setValue("Mart");
    // This is 2 to the power 63, one more than the largest signed 64-bit number. A double holds it
    // exactly, so the message can show every digit.
    addLine(*f, 1, "Büyük", 9223372036854775808.0);
    // An ordinary second line shows that one oversized amount refuses the whole file rather than
    // just its own line.
    addLine(*f, 2, "Küçük", 10.0);
    // The save accepts the amount; the limit belongs to the XML file alone.
    save(*f);
    dialogs.clear();
    f->XMLOlutur1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"TOPLAMBEDEL tutarı XML dosyasına yazılamayacak kadar büyük: 9223372036854775808"});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("15.03.2024BS.xml")));
}

} // namespace
