/*
 * Tests employee leave from three sides: the entry form for single leave rows, the yearly chart
 * that sums them per person, and the yearly accrual that writes entitlement rows. The tests share
 * the PERS and PERSIZIN tables of the fixture's firm, where four known persons are inserted before
 * a test body runs. Chart tests insert leave rows directly and read back two data sets, persons
 * with totals and the accepted rows behind them. Form tests set fields and press the post button,
 * then compare the dialogs shown and the rows stored. Accrual tests start from the persons' start
 * dates and yearly days, and check refusals, locks and a run by two users at once.
 */
#include "organiser/persizincizelge.h"
#include "organiser/persizinhesap.h"
#include "organiser/persizinleri.h"
#include "organiser/tests/persfixture.h"

#include "core/raporyazdir.h"
#include "core/db/query.h"
#include "core/db/turkish.h"
#include "core/u4kilit.h"
#include "framework/dblookupedit.h"
#include "framework/u4ekranyap.h"
#include "framework/u4menu.h"
#include "framework/unboundedits.h"
#include "reporting/reportengine.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTemporaryDir>
#include <QToolButton>

#include <latch>
#include <thread>

using namespace vx;
using namespace vx::testing;

namespace {

// The four persons differ so that a rule can leave each of them in or out. Several expected
// numbers rest on them: an unfiltered chart has four persons, and an accrual for 2025 writes two
// rows. Adding a person here changes those counts.
class PersIzinTest : public PersTest {
protected:
    PersIzinTest()
    {
        // The only person given the special code MERKEZ, so the chart's filter on OK1 must return
        // P1 alone.
        insert("PERS", {{"PKODU", "P1"}, {"ADSOYAD", "Ali Usta"}, {"CKP", "K"}, {"AKTIF", "E"}, {"IZINGUN", 14},
                        {"GTARIH", day(2019, 6, 10)}, {"OK1", "MERKEZ"}});
        // The start date of 29 February makes the accrual choose a day in years that have no such
        // date.
        insert("PERS", {{"PKODU", "P2"}, {"ADSOYAD", "Veli Kaya"}, {"CKP", "K"}, {"AKTIF", "E"}, {"IZINGUN", 20},
                        {"GTARIH", day(2016, 2, 29)}});
        // Passive: the accrual writes nothing for P3, and a chart of active persons leaves him
        // out.
        insert("PERS", {{"PKODU", "P3"}, {"ADSOYAD", "Ayşe Işık"}, {"CKP", "K"}, {"AKTIF", "H"}, {"IZINGUN", 14},
                        {"GTARIH", day(2020, 1, 1)}});
        // Active but with zero yearly days, so the accrual passes over P4 while the chart still
        // lists him with zeros.
        insert("PERS", {{"PKODU", "P4"}, {"ADSOYAD", "Can Öz"}, {"CKP", "K"}, {"AKTIF", "E"}, {"IZINGUN", 0},
                        {"GTARIH", day(2020, 1, 1)}});
    }
    // Inserts a leave row straight into the table, past the form's checks, so a test can store
    // combinations the form would refuse, such as a taken leave still waiting for approval.
    // Without a valid end date the leave ends on its start date. Returns the REFNO given.
    int leave(const QString& pkodu, const char* islem, const char* tur, const char* durum, const char* onay,
              const char* yillik, double gun, const QDateTime& b, const QDateTime& g = {})
    {
        // Counts from 1 in each test, because GoogleTest builds a new fixture object per test.
        // Rows saved by the form or written by the accrual do not move this counter, so calling
        // this after them could repeat a number.
        ++refno;
        insert("PERSIZIN", {{"REFNO", refno},
                            {"PKODU", pkodu},
                            {"ISLEMKODU", QString::fromUtf8(islem)},
                            {"IZINTURU", QString::fromUtf8(tur)},
                            {"IZINDURUM", QString::fromUtf8(durum)},
                            {"ONAYDURUM", QString::fromUtf8(onay)},
                            {"YILLIKIZINDURUM", QString::fromUtf8(yillik)},
                            {"IZINGUN", gun},
                            {"BTARIH", b},
                            {"GTARIH", g.isValid() ? g : b}});
        return refno;
    }
    // Opens the leave form, on a new row when yeni is true. The fixture deletes it after the test;
    // a test may also delete it earlier, since the fixture holds it by QPointer.
    Tfpersizinleri* entry(bool yeni)
    {
        return keep(persizinleriAc(QString(), yeni, QString(), QString()));
    }
    static QWidget* control(Tfpersizinleri& f, const char* field)
    {
        return u4EkranKontrolBul(f.GirisPaneli, QLatin1String(field));
    }
    // Imitates a user choosing an entry in a combo box. It returns void because the ASSERT macros
    // need that; a failed one leaves only this helper, and the calling test goes on with the
    // failure recorded.
    static void pick(Tfpersizinleri& f, const char* field, const QString& text)
    {
        auto* c = qobject_cast<QComboBox*>(control(f, field));
        ASSERT_TRUE(c);
        const int i = c->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        // The pick writes the value into the row, then the click handler runs.
        f.dSet.FieldByName(QLatin1String(field)).setValue(text);
        c->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user.
        // Without this line a handler connected to activated would not run.
        emit c->activated(i);
    }
    // Presses the post button and returns only the messages of this save, since older ones are
    // cleared first. An empty list means that the save raised no message.
    QStringList post(TfBaseFormDBM& f)
    {
        dialogs.clear();
        f.btnpost->click();
        return dialogs.texts();
    }
    int refno = 0;
};

TEST_F(PersIzinTest, ANewLeaveRowTakesItsDefaultsAndIsRefusedUnchanged)
{
    Tfpersizinleri* f = entry(true);
    ASSERT_EQ(f->dSet.State(), DataSetState::Insert);
    auto text = [&](const char* n) { return f->dSet.FieldByName(n).asString(); };
    // The table is empty, so the first number is 1.
    EXPECT_EQ(f->dSet.FieldByName("REFNO").asFloat(), 1);
    EXPECT_EQ(text("ISLEMKODU"), "Kullanılan");
    EXPECT_EQ(text("IZINTURU"), "Ücretli");
    EXPECT_EQ(text("IZINDURUM"), "Gerçekleşti");
    EXPECT_EQ(text("YILLIKIZINDURUM"), "İşlem Yapma");
    EXPECT_EQ(text("BORDAKTAR"), "Hayır");
    EXPECT_EQ(text("ONAYDURUM"), "Beklemede");
    EXPECT_EQ(f->dSet.FieldByName("BTARIH").asDateTime(), day(2024, 3, 15));
    EXPECT_EQ(f->dSet.FieldByName("GTARIH").asDateTime(), day(2024, 3, 15));
    EXPECT_EQ(f->dSet.FieldByName("BSAAT").asDateTime().time(), QTime(0, 0));
    // With both dates equal, the times 00:00 and 23:59 make the default leave cover one whole day.
    EXPECT_EQ(f->dSet.FieldByName("GSAAT").asDateTime().time(), QTime(23, 59));
    f->dSet.FieldByName("PKODU").setValue(QStringLiteral("P1"));
    // Taken but not approved: refused (kept as the rule reads).
    EXPECT_EQ(post(*f), (QStringList{kOnaysizIzin, kFailed}));
    EXPECT_EQ(count("PERSIZIN"), 0);
    // The refused row is still in the form and can be corrected there. Only the approval changes
    // before the second post, which shows that it alone caused the refusal.
    f->dSet.FieldByName("ONAYDURUM").setValue(QStringLiteral("Kabul Edildi"));
    EXPECT_EQ(post(*f), QStringList());
    EXPECT_EQ(count("PERSIZIN"), 1);
}

TEST_F(PersIzinTest, OnlyIdenticalDatesCountAsTheSameLeave)
{
    // The stored leave runs from 4 to 6 March. The first case repeats it exactly, and each of the
    // others changes one thing: the dates, the movement or the person.
    leave("P1", "Kullanılan", "Ücretli", "Gerçekleşti", "Kabul Edildi", "Çıkar", 3, day(2024, 3, 4), day(2024, 3, 6));
    struct Case {
        const char* name;
        const char* pkodu;
        const char* islem;
        QDateTime b, g;
        bool refused;
    } cases[] = {
        {"same person, movement and dates", "P1", "Kullanılan", day(2024, 3, 4), day(2024, 3, 6), true},
        {"overlapping dates", "P1", "Kullanılan", day(2024, 3, 5), day(2024, 3, 8), false},
        {"another movement", "P1", "Devredilen", day(2024, 3, 4), day(2024, 3, 6), false},
        {"another person", "P2", "Kullanılan", day(2024, 3, 4), day(2024, 3, 6), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tfpersizinleri* f = entry(true);
        f->dSet.FieldByName("PKODU").setValue(QString::fromUtf8(c.pkodu));
        f->dSet.FieldByName("ISLEMKODU").setValue(QString::fromUtf8(c.islem));
        f->dSet.FieldByName("ONAYDURUM").setValue(QStringLiteral("Kabul Edildi"));
        f->dSet.FieldByName("BTARIH").setValue(c.b);
        f->dSet.FieldByName("GTARIH").setValue(c.g);
        // Accepted cases leave their rows behind, so the count is taken afresh each time: it stays
        // at 1 for the refused case, then goes to 2, 3 and 4.
        const int before = count("PERSIZIN");
        const QStringList said = c.refused ? QStringList{kAyniIzin, kFailed} : QStringList();
        EXPECT_EQ(post(*f), said);
        EXPECT_EQ(count("PERSIZIN"), before + (c.refused ? 0 : 1));
        // The fixture's QPointer turns null here, so its destructor does not delete the form a
        // second time.
        delete f;
    }
    // The row itself, saved again, is not its own double.
    Tfpersizinleri* g = keep(persizinleriAc(QString(), false, QString(), QString()));
    g->SabitFiltre.clear();
    g->DBGrid1DblClick();
    // Number 1 is the row inserted at the top of the test. Its person, movement and dates stay as
    // they are and only the days go from 3 to 4, so a duplicate check that did not leave out the
    // row itself would refuse this save.
    ASSERT_EQ(g->dSet.FieldByName("REFNO").asInteger(), 1);
    g->dSet.FieldByName("IZINGUN").setValue(4);
    EXPECT_EQ(post(*g), QStringList());
    EXPECT_EQ(value("SELECT IZINGUN FROM PERSIZIN WHERE REFNO=1").toInt(), 4);
}

// What the two combo boxes show decides which controls may be used.
TEST_F(PersIzinTest, TheEnablingRulesFollowTheMovementAndTheLeaveKind)
{
    Tfpersizinleri* f = entry(true);
    f->show();
    struct Case {
        const char* islem;
        const char* tur;
        bool durum, yillik, tur_, tarih;
        const char* yillikDeger; // YILLIKIZINDURUM after the clicks
    } cases[] = {
        {"Kullanılan", "Ücretli", true, true, true, true, "Çıkar"},
        {"Kullanılan", "Ücretsiz", true, false, true, true, "İşlem Yapma"},
        {"Kullanılan", "Doktor Raporu", true, false, true, true, "İşlem Yapma"},
        {"Hakediş", "Ücretsiz", false, false, false, true, "İşlem Yapma"},
        {"Devredilen", "Ücretsiz", false, false, false, false, "İşlem Yapma"},
        // As the rules read: a paid kind enables the yearly effect whatever the movement.
        {"Devredilen", "Ücretli", false, true, false, false, "Çıkar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.islem) + " " + c.tur);
        // Put back before each case, so that an expected "İşlem Yapma" must come from this case's
        // clicks and is not left over from the case before.
        f->dSet.FieldByName("YILLIKIZINDURUM").setValue(QStringLiteral("Çıkar"));
        // One form serves all cases, so the rules must also switch controls back on:
        // YILLIKIZINDURUM is disabled from the second to the fifth case and enabled again in the
        // sixth.
        pick(*f, "ISLEMKODU", QString::fromUtf8(c.islem));
        pick(*f, "IZINTURU", QString::fromUtf8(c.tur));
        EXPECT_EQ(control(*f, "IZINDURUM")->isEnabled(), c.durum);
        EXPECT_EQ(control(*f, "YILLIKIZINDURUM")->isEnabled(), c.yillik);
        EXPECT_EQ(control(*f, "IZINTURU")->isEnabled(), c.tur_);
        // The two dates and two times go together. Of the three movements only "Devredilen"
        // disables them; "Hakediş" disables the status and the leave kind but leaves the dates
        // open.
        for (const char* t : {"BTARIH", "GTARIH", "BSAAT", "GSAAT"}) EXPECT_EQ(control(*f, t)->isEnabled(), c.tarih) << t;
        EXPECT_EQ(f->dSet.FieldByName("YILLIKIZINDURUM").asString(), QString::fromUtf8(c.yillikDeger));
    }

    // A saved row read from the list: the rules run on the row shown, and nothing changes it.
    leave("P1", "Devredilen", "Ücretsiz", "Gerçekleşti", "Kabul Edildi", "Ekle", 5, day(2024, 1, 2));
    Tfpersizinleri* g = keep(persizinleriAc(QString(), false, QString(), QString()));
    g->show();
    g->DBGrid1DblClick();
    // No combo box is picked on this form, so the disabled controls must come from opening the row
    // itself.
    EXPECT_FALSE(control(*g, "BTARIH")->isEnabled());
    EXPECT_FALSE(control(*g, "YILLIKIZINDURUM")->isEnabled());
    EXPECT_FALSE(control(*g, "IZINDURUM")->isEnabled());
}

// --- The chart ----------------------------------------------------------------------

// One accepted row of each kind lands in its column only.
TEST_F(PersIzinTest, EachChartColumnSumsItsOwnRows)
{
    // The cases also show which text decides when several could. A cancelled row with "Çıkar" goes
    // to IPTAL and not to KULLANILAN, and a planned unpaid one to PLANLANDI and not to UCRETSIZ. A
    // "Hakediş" row counts even with an empty leave kind, and a row awaiting approval counts
    // nowhere.
    struct Case {
        const char* islem;
        const char* tur;
        const char* durum;
        const char* onay;
        const char* yillik;
        const char* column; // "" when it counts nowhere
    } cases[] = {
        {"Devredilen", "Ücretli", "Gerçekleşti", "Kabul Edildi", "İşlem Yapma", "DEVIR"},
        {"Kullanılan", "Ücretli", "Gerçekleşti", "Kabul Edildi", "Ekle", "EKLENEN"},
        {"Kullanılan", "Ücretli", "Gerçekleşti", "Kabul Edildi", "Çıkar", "KULLANILAN"},
        {"Kullanılan", "Ücretsiz", "Gerçekleşti", "Kabul Edildi", "İşlem Yapma", "UCRETSIZ"},
        {"Kullanılan", "Doktor Raporu", "Gerçekleşti", "Kabul Edildi", "İşlem Yapma", "ISTRAHAT"},
        {"Kullanılan", "Ücretli", "İptal Edildi", "Kabul Edildi", "Çıkar", "IPTAL"},
        {"Kullanılan", "Ücretsiz", "Planlandı", "Kabul Edildi", "İşlem Yapma", "PLANLANDI"},
        {"Hakediş", "Ücretli", "Gerçekleşti", "Kabul Edildi", "İşlem Yapma", "HAKEDILEN"},
        {"Kullanılan", "Ücretli", "Gerçekleşti", "Beklemede", "Çıkar", ""},
        {"Kullanılan", "Ücretli", "Gerçekleşti", "Kabul Edildi", "İşlem Yapma", ""},
        // Empty texts: a row counts where its other texts put it, or nowhere.
        {"Kullanılan", "", "Gerçekleşti", "Kabul Edildi", "Çıkar", ""},
        {"Kullanılan", "", "İptal Edildi", "Kabul Edildi", "", "IPTAL"},
        {"Hakediş", "", "Gerçekleşti", "Kabul Edildi", "", "HAKEDILEN"},
        {"Devredilen", "Ücretli", "", "Kabul Edildi", "İşlem Yapma", ""},
    };
    // Each row also with its texts in capitals: they count as the columns compare them.
    for (const bool buyuk : {false, true})
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.islem) + "/" + c.tur + "/" + c.durum + "/" + c.onay + "/" + c.yillik + (buyuk ? " in capitals" : ""));
        // Returns a byte array, not a pointer, so that the constData() pointers below stay valid
        // until the call to leave() has ended.
        const auto yaz = [&](const char* t) { return (buyuk ? turkishUpper(QString::fromUtf8(t)) : QString::fromUtf8(t)).toUtf8(); };
        // Each case needs the table to itself, as the sums below expect a single row within the
        // year.
        db().exec("DELETE FROM PERSIZIN");
        const auto row = [&](double gun, const QDateTime& bas) {
            leave("P1", yaz(c.islem).constData(), yaz(c.tur).constData(), yaz(c.durum).constData(), yaz(c.onay).constData(),
                  yaz(c.yillik).constData(), gun, bas);
        };
        // Three days inside the year against 100 outside it: a wrong year limit would show as 103
        // or 203. The outer rows stand right at the borders, one in the last minute of 2023 and
        // one at midnight on 1 January 2025.
        row(3, day(2024, 5, 2));
        // The same row a year earlier and later counts in neither.
        row(100, QDateTime(QDate(2023, 12, 31), QTime(23, 59)));
        row(100, day(2025, 1, 1));
        DataSet kisiler, satirlar;
        izinCizelgesi(db(), 2024, {}, kisiler, satirlar);
        ASSERT_TRUE(kisiler.Locate("PKODU", "P1"));
        for (const QString& col : izinToplamAlanlari())
            EXPECT_EQ(kisiler.FieldByName(col).asFloat(), col == QLatin1String(c.column) ? 3 : 0) << col.toStdString();
        // TOPLAM is DEVIR plus EKLENEN plus HAKEDILEN, and KALAN is TOPLAM less KULLANILAN. A
        // person with only 3 used days therefore has a remainder of 0 - 3 = -3. Unpaid, sick,
        // cancelled and planned days touch neither figure.
        const double total = QString(c.column) == "DEVIR" || QString(c.column) == "EKLENEN" || QString(c.column) == "HAKEDILEN" ? 3 : 0;
        EXPECT_EQ(kisiler.FieldByName("TOPLAM").asFloat(), total);
        EXPECT_EQ(kisiler.FieldByName("KALAN").asFloat(), total - (QString(c.column) == "KULLANILAN" ? 3 : 0));
        // A detail row needs only approval and a start within the year. An approved row that
        // counts in no column is still listed, so the details need not add up to the totals.
        EXPECT_EQ(satirlar.RecordCount(), QString(c.onay) == "Kabul Edildi" ? 1 : 0);
    }
}

TEST_F(PersIzinTest, TheChartFiltersPersonsAndSumsPerPerson)
{
    leave("P1", "Hakediş", "Ücretli", "Gerçekleşti", "Kabul Edildi", "İşlem Yapma", 14, day(2024, 6, 10));
    leave("P1", "Kullanılan", "Ücretli", "Gerçekleşti", "Kabul Edildi", "Çıkar", 5, day(2024, 7, 1));
    leave("P1", "Kullanılan", "Ücretli", "Gerçekleşti", "Kabul Edildi", "Çıkar", 2, day(2024, 8, 1));
    leave("P2", "Devredilen", "Ücretli", "Gerçekleşti", "Kabul Edildi", "İşlem Yapma", 4, day(2024, 1, 1));
    struct Case {
        const char* name;
        // An empty filter limits nothing, and both ends of a code range are included: P2 appears
        // in "from P2" and in "up to P2". The text with quotes must be compared as one code, which
        // no person has; read as part of the condition it could match everyone.
        PersIzinSuzgeci s;
        QStringList persons; // code|total|remainder
    } cases[] = {
        {"everyone", {}, {"P1|14|7", "P2|4|4", "P3|0|0", "P4|0|0"}},
        {"from P2", {.PKodu1 = "P2"}, {"P2|4|4", "P3|0|0", "P4|0|0"}},
        {"up to P2", {.PKodu2 = "P2"}, {"P1|14|7", "P2|4|4"}},
        {"special code", {.OK1 = "MERKEZ"}, {"P1|14|7"}},
        {"passive", {.Aktif = "H"}, {"P3|0|0"}},
        {"active", {.Aktif = "E"}, {"P1|14|7", "P2|4|4", "P4|0|0"}},
        {"a quote in a code", {.PKodu1 = "P1' OR '1'='1", .PKodu2 = "P1' OR '1'='1"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataSet kisiler, satirlar;
        izinCizelgesi(db(), 2024, c.s, kisiler, satirlar);
        // P1 has 14 earned less 5 and 2 used, which leaves 7. Persons without leave rows still
        // appear with zeros. Comparing whole lists also fixes the order, by person code.
        QStringList got;
        for (kisiler.First(); !kisiler.Eof(); kisiler.Next())
            got << QStringLiteral("%1|%2|%3").arg(kisiler.FieldByName("PKODU").asString()).arg(kisiler.FieldByName("TOPLAM").asFloat()).arg(kisiler.FieldByName("KALAN").asFloat());
        EXPECT_EQ(got, c.persons);
    }
}

// Codes and texts count as the columns compare them: whatever their case.
TEST_F(PersIzinTest, TheChartSumsRowsWrittenInAnotherCase)
{
    // Both of P1's rows must reach the same person although one is stored under "p1": 14 earned
    // less 4 used gives the remainder of 10.
    leave("p1", "KULLANILAN", "ÜCRETLİ", "gerçekleşti", "kabul edildi", "ÇIKAR", 4, day(2024, 3, 1));
    leave("P1", "hakediş", "Ücretli", "GERÇEKLEŞTİ", "Kabul Edildi", "İşlem Yapma", 14, day(2024, 1, 2));
    leave("P9", "Hakediş", "Ücretli", "Gerçekleşti", "Kabul Edildi", "İşlem Yapma", 30, day(2024, 1, 2));
    DataSet kisiler, satirlar;
    izinCizelgesi(db(), 2024, {}, kisiler, satirlar, true);
    ASSERT_TRUE(kisiler.Locate("PKODU", "P1"));
    EXPECT_EQ(kisiler.FieldByName("KULLANILAN").asFloat(), 4);
    EXPECT_EQ(kisiler.FieldByName("HAKEDILEN").asFloat(), 14);
    EXPECT_EQ(kisiler.FieldByName("KALAN").asFloat(), 10);
    // The row of a code without a person is in no sum and no detail.
    EXPECT_EQ(kisiler.RecordCount(), 4);
    EXPECT_EQ(satirlar.RecordCount(), 2);
}

// With "Detay" the chart's rows are the accepted ones of the year, a person's together and in
// date order, whatever order they were entered in; the form shows each person his own.
TEST_F(PersIzinTest, TheChartsRowsStandByPersonAndDate)
{
    // P2 is entered before P1, and P1's July leave before his June one, so a chart that kept the
    // order of entry would fail. The planned leave is listed because it is approved; the one of
    // April is not.
    leave("P2", "Kullanılan", "Ücretli", "Gerçekleşti", "Kabul Edildi", "Çıkar", 6, day(2024, 3, 1));
    leave("P1", "Kullanılan", "Doktor Raporu", "Gerçekleşti", "Kabul Edildi", "İşlem Yapma", 2, day(2024, 7, 1));
    leave("P1", "Kullanılan", "Ücretsiz", "Gerçekleşti", "Beklemede", "İşlem Yapma", 1, day(2024, 4, 1));
    leave("P1", "Hakediş", "Ücretli", "Gerçekleşti", "Kabul Edildi", "İşlem Yapma", 14, day(2024, 6, 10));
    leave("P2", "Kullanılan", "Ücretli", "Planlandı", "Kabul Edildi", "Çıkar", 3, day(2024, 2, 1));
    DataSet kisiler, satirlar;
    izinCizelgesi(db(), 2024, {}, kisiler, satirlar, true);
    QStringList shown;
    for (satirlar.First(); !satirlar.Eof(); satirlar.Next())
        shown << satirlar.FieldByName("PKODU").asString() + " " +
                     satirlar.FieldByName("BTARIH").asDateTime().date().toString("yyyy-MM-dd") + " " +
                     satirlar.FieldByName("IZINTURU").asString();
    EXPECT_EQ(shown, (QStringList{"P1 2024-06-10 Ücretli", "P1 2024-07-01 Doktor Raporu", "P2 2024-02-01 Ücretli",
                                  "P2 2024-03-01 Ücretli"}));
}

// The chart printed to PDF and read back: the persons with their totals, the rows only with
// "Detay".
TEST_F(PersIzinTest, TheChartPrintsThePersonsAndTheRowsWithDetail)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    leave("P1", "Hakediş", "Ücretli", "Gerçekleşti", "Kabul Edildi", "İşlem Yapma", 14, day(2024, 6, 10));
    leave("P1", "Kullanılan", "Doktor Raporu", "Gerçekleşti", "Kabul Edildi", "İşlem Yapma", 2, day(2024, 7, 1));
    leave("P2", "Kullanılan", "Ücretli", "Gerçekleşti", "Kabul Edildi", "Çıkar", 6, day(2024, 3, 1));
    QTemporaryDir tmp;
    QString text;
    // Takes the place of the print engine: the form's request is copied, turned into a PDF in the
    // temporary directory and printed, and its text is read back. The report is thus built from
    // what the form really asked for.
    auto engine = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        RaporYazdirIstegi pdf = r;
        pdf.Cikti = RaporCikti::Pdf;
        pdf.Dosya = tmp.filePath("cizelge.pdf");
        raporYazdir(pdf);
        QProcess p;
        // The option -layout keeps the words of a printed line together, and the final "-" sends
        // the text to standard output, where it is read below.
        p.start("pdftotext", {"-layout", pdf.Dosya, "-"});
        ASSERT_TRUE(p.waitForFinished(60000));
        text = QString::fromUtf8(p.readAllStandardOutput());
    });
    for (bool detay : {false, true}) {
        SCOPED_TRACE(detay);
        int shown = 0;
        // Must be set up before the form is opened, because the handler works while the modal form
        // is up. It is not handed the form and so looks for it among the application's widgets.
        dialogs.onModal("Tfpers_izin_cizelge", [&] {
            Tfpers_izin_cizelge* form = nullptr;
            for (QWidget* w : QApplication::allWidgets())
                if (auto* c = qobject_cast<Tfpers_izin_cizelge*>(w)) form = c;
            EXPECT_TRUE(form);
            // ASSERT cannot be used in a lambda that returns a value, so this return keeps a form
            // that was not found from being used.
            if (!form) return int(mrCancel);
            EXPECT_EQ(form->Tarih->date(), QDate(2024, 1, 1));
            form->cbAktif->setCurrentIndex(0); // "Evet"
            form->cbDetay->setChecked(detay);
            form->btnTamam->click();
            ++shown;
            return int(mrOk);
        });
        u4FormAc("Tfpers_izin_cizelge", true);
        // Stops the test if the handler did not run; otherwise the checks below could read the
        // text of the previous pass.
        ASSERT_EQ(shown, 1);
        EXPECT_TRUE(text.contains("Personel İzin Kullanım Çizelgesi 2024")) << text.toStdString();
        EXPECT_TRUE(text.contains("Ali Usta"));
        EXPECT_TRUE(text.contains("Veli Kaya"));
        EXPECT_FALSE(text.contains("Ayşe Işık")) << "passive";
        EXPECT_TRUE(text.contains("Genel Toplam"));
        // These two texts stand only in the leave rows, not in the persons' totals, so they must
        // appear exactly when the detail box is checked.
        EXPECT_EQ(text.contains("Doktor Raporu"), detay);
        EXPECT_EQ(text.contains("Hakediş"), detay);
    }
}

// --- The accrual --------------------------------------------------------------------

// The chart prints by its button only, never on Enter; Esc closes it, and it stays for
// whoever showed it.
TEST_F(PersIzinTest, TheChartPrintsByItsButtonAndEscClosesIt)
{
    int printed = 0;
    auto engine = raporYazdirSeam().scoped([&](const RaporYazdirIstegi&) { ++printed; });
    Tfpers_izin_cizelge f;
    f.show();
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_EQ(printed, 0);
    f.btnTamam->click();
    EXPECT_EQ(printed, 1);
    QTest::keyClick(&f, Qt::Key_Escape);
    // Carries out pending deletions now. The form lives on the stack, so if Esc made it delete
    // itself, that would surface here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(PersIzinTest, TheAccrualWritesOneEntitlementPerActivePersonOnce)
{
    // Red holds the reason for a refusal and is empty when the run went through; Yazilan is the
    // number of rows written. Here these are P1 and P2, since P3 is passive and P4 has no yearly
    // days.
    const IzinTahakkukSonucu s = izinTahakkukOlustur(db(), 2025, {}, "99");
    EXPECT_EQ(s.Red, "");
    EXPECT_EQ(s.Yazilan, 2);
    EXPECT_EQ(rows("SELECT PKODU, ISLEMKODU, IZINTURU, IZINDURUM, YILLIKIZINDURUM, ONAYDURUM, BORDAKTAR, IZINGUN FROM PERSIZIN "
                   "ORDER BY PKODU"),
              (QStringList{"P1|Hakediş|Ücretli|Gerçekleşti|İşlem Yapma|Kabul Edildi|Hayır|14",
                           "P2|Hakediş|Ücretli|Gerçekleşti|İşlem Yapma|Kabul Edildi|Hayır|20"}));
    Query q(db(), "SELECT PKODU, BTARIH, BSAAT, GTARIH, GSAAT, REFNO FROM PERSIZIN ORDER BY PKODU");
    q.exec();
    // An entitlement begins on the day and month of the start date in the accrual's year and ends
    // five years later: a start on 10 June 2019 gives 10 June 2025 to 10 June 2030.
    struct Want {
        QDate b, g;
    } want[] = {{QDate(2025, 6, 10), QDate(2030, 6, 10)},
                // Started on 29 February: 28 February in 2025 and in 2030.
                {QDate(2025, 2, 28), QDate(2030, 2, 28)}};
    QList<double> refs;
    for (const Want& w : want) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(1).toDateTime().date(), w.b);
        EXPECT_EQ(q.value(2).toDateTime().time(), QTime(0, 0));
        EXPECT_EQ(q.value(3).toDateTime().date(), w.g);
        EXPECT_EQ(q.value(4).toDateTime().time(), QTime(23, 59));
        refs << q.value(5).toDouble();
    }
    EXPECT_EQ(refs, (QList<double>{1, 2}));

    // A leap year keeps the day.
    EXPECT_EQ(tahakkukGunu(QDate(2016, 2, 29), 2028), QDate(2028, 2, 29));

    // The second run of the year is refused and writes nothing, even for a narrower filter.
    for (const PersIzinSuzgeci& f : {PersIzinSuzgeci{}, PersIzinSuzgeci{.PKodu1 = "P2", .PKodu2 = "P2"}}) {
        const IzinTahakkukSonucu again = izinTahakkukOlustur(db(), 2025, f, "99");
        EXPECT_EQ(again.Red, kTahakkukVar);
        EXPECT_EQ(again.Yazilan, 0);
    }
    EXPECT_EQ(count("PERSIZIN"), 2);
    // A filter without a person of that year's entitlements runs.
    insert("PERS", {{"PKODU", "P5"}, {"CKP", "K"}, {"AKTIF", "E"}, {"IZINGUN", 10}, {"GTARIH", day(2021, 9, 1)}});
    // There is no upper limit, but P5 is the last code, so the filter covers him alone. The rows
    // of P1 and P2 lie outside it and do not block the run.
    const IzinTahakkukSonucu p5 = izinTahakkukOlustur(db(), 2025, {.PKodu1 = "P5"}, "99");
    EXPECT_EQ(p5.Red, "");
    EXPECT_EQ(p5.Yazilan, 1);
    // No lock stays behind.
    EXPECT_EQ(count("YKILIT"), 0);
}

TEST_F(PersIzinTest, APassivePersonsEarlierEntitlementStillBlocksTheRun)
{
    // P3 would get no row himself, yet his entitlement for 2025 is within the empty filter and
    // stops the run for P1 and P2 as well. The one row counted at the end is this one.
    leave("P3", "Hakediş", "Ücretli", "Gerçekleşti", "Kabul Edildi", "İşlem Yapma", 14, day(2025, 1, 1));
    EXPECT_EQ(izinTahakkukOlustur(db(), 2025, {}, "99").Red, kTahakkukVar);
    EXPECT_EQ(count("PERSIZIN"), 1);
}

TEST_F(PersIzinTest, APersonWithoutAStartDateGetsNoRowAndIsNamed)
{
    db().exec("UPDATE PERS SET GTARIH=NULL WHERE PKODU='P2'");
    int shown = 0;
    // Three clicks on one form: without a date it only asks for one, with a date it writes P1 and
    // names P2, and the third is refused because P1's row now exists. The dialogs are cleared in
    // between, so each check sees the messages of its own click.
    dialogs.onModal("Tfizin_tahakkuk", [&] {
        Tfizin_tahakkuk* form = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* c = qobject_cast<Tfizin_tahakkuk*>(w)) form = c;
        EXPECT_TRUE(form);
        if (!form) return int(mrCancel);
        dialogs.clear();
        form->Tarih->setDate(QDate());
        form->btnTamam->click();
        EXPECT_EQ(dialogs.texts(), QStringList{"Tarih giriniz"});
        form->Tarih->setDate(QDate(2025, 1, 1));
        dialogs.clear();
        form->btnTamam->click();
        EXPECT_EQ(dialogs.texts(), QStringList{"İşlem tamamlanmıştır\r\n\r\nİşe giriş tarihi olmayan personele izin "
                                               "tahakkuku yazılmadı: P2"});
        dialogs.clear();
        form->btnTamam->click();
        EXPECT_EQ(dialogs.texts(), QStringList{kTahakkukVar});
        ++shown;
        return int(mrOk);
    });
    u4FormAc("Tfizin_tahakkuk", true);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(rows("SELECT PKODU FROM PERSIZIN"), QStringList{"P1"});
}

TEST_F(PersIzinTest, ARunWhileTheTableIsLockedWritesNothing)
{
    // An empty result means that the lock was obtained. It is held for user 7 while the accrual
    // runs for user 99, and the refusal names the holder.
    ASSERT_EQ(tryRecordLock(db(), "PERSIZIN", "PERSIZIN", "7", day(2024, 3, 15), "BASKA"), "");
    const IzinTahakkukSonucu s = izinTahakkukOlustur(db(), 2025, {}, "99");
    EXPECT_EQ(s.Red, "Dosya şu an kullanımdadır.\r\nKullanıcı kodu: 7");
    EXPECT_EQ(count("PERSIZIN"), 0);
}

// Two users run the accrual for one year at once: one writes, the other is refused.
TEST_F(PersIzinTest, TwoUsersRunningTheAccrualAtOnceWriteTheRowsOnce)
{
    // Fifty more persons, T10 to T59, make the run longer, so the two users are more likely to
    // overlap. With P1 and P2 that makes 52 rows.
    for (int i = 10; i < 60; ++i)
        insert("PERS", {{"PKODU", QStringLiteral("T%1").arg(i)}, {"CKP", "K"}, {"AKTIF", "E"}, {"IZINGUN", 14},
                        {"GTARIH", day(2018, 4, 1)}});
    // Each thread writes only to the places of its own index, and the test reads them after both
    // joins, so no mutex is needed.
    IzinTahakkukSonucu result[2];
    std::string errors[2];
    // Holds both threads until each has its connection, so that the time taken to connect does not
    // put one run after the other.
    std::latch ready(2);
    std::vector<std::thread> threads;
    for (int u = 0; u < 2; ++u)
        threads.emplace_back([&, u] {
            try {
                auto conn = firm.connect();
                ready.arrive_and_wait();
                result[u] = izinTahakkukOlustur(*conn, 2025, {}, u == 0 ? QStringLiteral("7") : QStringLiteral("8"));
            } catch (const std::exception& e) {
                // An exception that left a thread's function would end the whole test program, so
                // its text is kept and checked on the main thread.
                errors[u] = e.what();
            }
        });
    for (auto& t : threads) t.join();
    ASSERT_EQ(errors[0], "");
    ASSERT_EQ(errors[1], "");
    EXPECT_EQ(result[0].Yazilan + result[1].Yazilan, 52);
    // The sum is 52 and one of the two must be 0, so a single run wrote all the rows and they were
    // not shared out between the users.
    const int loser = result[0].Yazilan ? 1 : 0;
    EXPECT_EQ(result[loser].Yazilan, 0);
    // Either refusal is right, depending on timing: the loser met the lock while the winner was
    // working, or came after its release and found the year's entitlements already written.
    EXPECT_TRUE(result[loser].Red.startsWith("Dosya şu an kullanımdadır.") || result[loser].Red == kTahakkukVar)
        << result[loser].Red.toStdString();
    EXPECT_EQ(count("PERSIZIN"), 52);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT REFNO) FROM PERSIZIN").toInt(), 52);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT PKODU) FROM PERSIZIN").toInt(), 52);
    EXPECT_EQ(count("YKILIT"), 0);
}

} // namespace
