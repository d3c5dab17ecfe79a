/*
 * Drives the form that stores a customer's dated meter reading, a header in NUMARATORM with one
 * line per system in NUMARATORH, and the list of one system's readings. The fixture opens the
 * forms, fills lines through the dataset and presses the real save button, then the tests compare
 * the dialog texts and the rows in the database. Earlier readings are put straight into the
 * tables, past the form's checks. The tests share the session's user and its period, the year
 * 2024, and the last one types into the grid with keys instead.
 */
#include "service/numaratorgir.h"

#include "accounts/sublist.h"
#include "core/db/schema.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/u4pencere.h"
#include "service/registerforms.h"
#include "service/tests/printers.h"
#include "core/tests/businessfixture.h"
#include "service/tests/fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QToolButton>
#include "testing/linekeys.h"

using namespace vx;

namespace {

// Ends where the form adds the system number, so a test expects kLower + "S1" for system S1.
const QString kLower = QStringLiteral("Önceki bir tarihde daha yüksek numaratör girilmiş\r\n\r\nSistem No: ");
const QString kSum = QStringLiteral("Numaratorler toplamı, Top.Numaratorden farklı");

QDateTime day(int y, int m, int d)
{
    return vx::testing::day(y, m, d);
}

// The counts of one line. num1 is the total, and the four after it must add up to it, as in 1000 =
// 600 + 100 + 250 + 50. hesap comes last with a default, so most lines can leave it out.
struct Sayac {
    const char* sisno;
    int num1, a4sb, a3sb, a4r, a3r;
    const char* hesap = "";
};

// Holds the customers C1, with systems S1 and S2, and C2, with S9, and keeps track of every form a
// test opens so that none outlives its database.
class NumaratorTest : public vx::testing::BusinessTest {
protected:
    NumaratorTest() : BusinessTest(vx::testing::serviceTables() + QStringList{"PERS", "OTAKIPH", "OTAKIPM"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ = '0185'");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_NUMARATORM','L_NUMARATORH','L_NUMARATORH2')");
        // The period limits which dates may be saved or deleted. User 99 is tied to P7 by the PERS
        // row, which is where the DATAGIREN default of a new reading comes from.
        scope.user("99").period(QDate(2024, 1, 1), QDate(2024, 12, 31));
        registerServiceForms();
        insert("PERS", {{"PKODU", "P7"}, {"KNO", "99"}});
        insert("KART", {{"KODU", "C1"}, {"CKP", "K"}, {"FIRMA", "Birinci Ltd."}});
        insert("KART", {{"KODU", "C2"}, {"CKP", "K"}, {"FIRMA", "İkinci A.Ş."}});
        // S9 belongs to C2 only, so it serves as a system that exists but is wrong for C1.
        for (const auto& [kodu, sisno] : {std::pair{"C1", "S1"}, {"C1", "S2"}, {"C2", "S9"}})
            insert("TEKNIKT", {{"KODU", kodu}, {"SISNO", sisno}});
    }
    ~NumaratorTest() override
    {
        // A form may have been deleted already when it was closed. Its QPointer is then null, so
        // only the forms still alive are deleted here, before the base fixture is torn down.
        for (const QPointer<QWidget>& f : opened)
            if (f) delete f.data();
        resetSeams();
    }
    // Opens the form with C1 as the default customer. The result can be null, so tests check it
    // before use.
    Tfnumaratorgir* open(bool yeni, const QString& filtre = {}, QWidget* cagiran = nullptr, const QString& sisno = {},
                         const QString& kodu = QStringLiteral("C1"), const QString& liste = {})
    {
        Tfnumaratorgir* f = numaratorgirAc(false, yeni, filtre, cagiran, sisno, kodu, liste);
        if (f) opened << f;
        return f;
    }
    DataSet& lines(Tfnumaratorgir& f) { return f.numaratorh; }
    void type(Tfnumaratorgir& f, const char* field, const QVariant& v)
    {
        // Only a line at rest has to be put into edit. One being inserted or edited already takes
        // values as it is.
        if (lines(f).State() == DataSetState::Browse) lines(f).Edit();
        lines(f).FieldByName(field).setValue(v);
    }
    // The counts of a line; the first line of a new reading is there already.
    void line(Tfnumaratorgir& f, const Sayac& s, bool append = true)
    {
        if (append) {
            // A line still being typed is posted first, so its values are settled before a new one
            // is started.
            if (lines(f).State() != DataSetState::Browse) lines(f).Post();
            lines(f).Append();
        }
        type(f, "SISNO", s.sisno);
        type(f, "NUM1", s.num1);
        type(f, "NUMA4SB", s.a4sb);
        type(f, "NUMA3SB", s.a3sb);
        type(f, "NUMA4R", s.a4r);
        type(f, "NUMA3R", s.a3r);
        type(f, "HESAP", s.hesap);
    }
    QStringList save(Tfnumaratorgir& f)
    {
        // Cleared first, so the returned texts belong to this save alone. An empty list means it
        // went through without a word.
        dialogs.clear();
        f.btnpost->click();
        return dialogs.texts();
    }
    // A reading stored as the form would store it.
    double stored(const QString& kodu, const QDateTime& t, const std::vector<Sayac>& sayaclar)
    {
        // Numbers are drawn from the counters, not fixed, so several readings in one test do not
        // collide. The header's number is returned for tests that open the reading by it.
        const double fis = u4NumaraAlBag("NUMARATORMNO", "NUMARATORM", "FISNO", db());
        insert("NUMARATORM", {{"FISNO", fis}, {"KODU", kodu}, {"TARIH", t}});
        for (const Sayac& s : sayaclar)
            insert("NUMARATORH", {{"REFNO", u4NumaraAlBag("NUMARATORHNO", "NUMARATORH", "REFNO", db())}, {"FISNO", fis},
                                  {"SISNO", s.sisno}, {"NUM1", s.num1},
                                  {"NUMA4SB", s.a4sb}, {"NUMA3SB", s.a3sb}, {"NUMA4R", s.a4r}, {"NUMA3R", s.a3r}});
        return fis;
    }
    // Sorted by system and without REFNO, which changes at every save. An empty HESAP leaves a "|"
    // at the end of the line.
    QStringList storedLines()
    {
        return rows("select H.SISNO, H.NUM1, H.NUMA4SB, H.NUMA3SB, H.NUMA4R, H.NUMA3R, H.HESAP from NUMARATORH H "
                    "order by H.SISNO");
    }

    // Weak pointers, because a closed form may delete itself.
    QList<QPointer<QWidget>> opened;
};

// --- A new reading ---------------------------------------------------------------------

TEST_F(NumaratorTest, ANewReadingTakesItsDefaultsAndOneLine)
{
    // The tables are empty, so the reading gets number 1, and the line carries the same FISNO as
    // its header even before anything is saved.
    Tfnumaratorgir* f = open(true, {}, nullptr, "S2");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Numaratör Bilgileri");
    EXPECT_EQ(f->ModulKodu, "M_NUMARATORGIR");
    EXPECT_EQ(f->EkranKodu, "0185");
    EXPECT_TRUE(TFormDizi().contains(&Tfnumaratorgir::staticMetaObject));
    ASSERT_EQ(f->numaratorm.State(), DataSetState::Insert);
    EXPECT_EQ(f->numaratorm.FieldByName("FISNO").asInteger(), 1);
    EXPECT_EQ(f->numaratorm.FieldByName("KODU").asString(), "C1");
    EXPECT_EQ(f->numaratorm.FieldByName("TARIH").asDateTime(), session().OturumTarihi);
    EXPECT_EQ(f->numaratorm.FieldByName("DATAGIREN").asString(), "P7");
    EXPECT_EQ(lines(*f).State(), DataSetState::Insert);
    EXPECT_EQ(lines(*f).FieldByName("SISNO").asString(), "S2") << "the opener's system";
    EXPECT_EQ(lines(*f).FieldByName("FISNO").asInteger(), 1);
    EXPECT_GT(lines(*f).FieldByName("REFNO").asInteger(), 0);
}

TEST_F(NumaratorTest, TheSubCountersMustAddUpToTheTotal)
{
    Tfnumaratorgir* f = open(true);
    ASSERT_TRUE(f);
    // 600 + 100 + 250 + 49 is 999, one short of the total of 1000, so the save is refused. With 50
    // in the last counter the sum fits.
    line(*f, {"S1", 1000, 600, 100, 250, 49}, false);
    EXPECT_EQ(save(*f).value(0), kSum);
    EXPECT_EQ(count("NUMARATORM"), 0);
    // Neither table has a row, so the check comes before the header is written, not between header
    // and lines.
    EXPECT_EQ(count("NUMARATORH"), 0);
    EXPECT_EQ(f->numaratorm.State(), DataSetState::Insert) << "the reading stays to be mended";

    type(*f, "NUMA3R", 50);
    EXPECT_EQ(save(*f), QStringList());
    EXPECT_EQ(count("NUMARATORM"), 1);
    EXPECT_EQ(storedLines(), QStringList{"S1|1000|600|100|250|50|"});
}

TEST_F(NumaratorTest, ALowerCounterThanAnEarlierReadingWarnsWithTheSystemAndSaves)
{
    // S1's new line adds up, 700 + 110 + 260 + 30 = 1100, and its total is above the earlier 1000.
    // Only the last counter falls, from 50 to 30, so the comparison has to be made for each
    // counter. S2 rises from 500 to 600 and is not named.
    stored("C1", day(2024, 3, 1), {{"S1", 1000, 600, 100, 250, 50}, {"S2", 500, 500, 0, 0, 0}});
    // Another customer's higher reading of a system of the same number counts for nothing.
    stored("C2", day(2024, 3, 1), {{"S2", 9000, 9000, 0, 0, 0}});
    Tfnumaratorgir* f = open(true);
    ASSERT_TRUE(f);
    // Every counter higher but the colour A3 one.
    line(*f, {"S1", 1100, 700, 110, 260, 30}, false);
    line(*f, {"S2", 600, 600, 0, 0, 0});
    EXPECT_EQ(save(*f), QStringList{kLower + "S1"});
    // The two stored readings and the new one: the message is a warning and does not stop the
    // save.
    EXPECT_EQ(count("NUMARATORM"), 3);
    EXPECT_EQ(rows("select SISNO, NUM1 from NUMARATORH where FISNO=:F order by SISNO", {{"F", f->numaratorm.FieldByName("FISNO").value()}}),
              (QStringList{"S1|1100", "S2|600"}));
}

TEST_F(NumaratorTest, ReadingsOfTheSameDateAreNotCompared)
{
    // Same day and far higher, 5000 against 100, yet no warning comes. The reading of 14 March
    // added further down has the same counts but an earlier date, and saving again does warn.
    stored("C1", session().OturumTarihi, {{"S1", 5000, 5000, 0, 0, 0}});
    Tfnumaratorgir* f = open(true);
    ASSERT_TRUE(f);
    line(*f, {"S1", 100, 100, 0, 0, 0}, false);
    EXPECT_EQ(save(*f), QStringList());
    stored("C1", day(2024, 3, 14), {{"S1", 5000, 5000, 0, 0, 0}});
    f->btnedit->click();
    EXPECT_EQ(save(*f), QStringList{kLower + "S1"}) << "a day earlier is compared";
}

TEST_F(NumaratorTest, AnyMarkIsStoredAsX)
{
    Tfnumaratorgir* f = open(true);
    ASSERT_TRUE(f);
    // All counts are zero, so the sum check passes, 0 = 0, and only the mark matters. Both "1" and
    // "x" end up as "X", while an empty mark stays empty.
    line(*f, {"S1", 0, 0, 0, 0, 0, "1"}, false);
    line(*f, {"S2", 0, 0, 0, 0, 0, "x"});
    EXPECT_EQ(save(*f), QStringList());
    Tfnumaratorgir* g = open(true);
    line(*g, {"S1", 0, 0, 0, 0, 0, ""}, false);
    EXPECT_EQ(save(*g), QStringList());
    EXPECT_EQ(rows("select HESAP from NUMARATORH order by FISNO, SISNO"), (QStringList{"X", "X", ""}));
}

TEST_F(NumaratorTest, ASystemMustBeACardOfTheCustomer)
{
    Tfnumaratorgir* f = open(true);
    ASSERT_TRUE(f);
    dialogs.answer(mrNo);
    // The answer is no to making a new card, and the assignment itself throws, so the field never
    // takes the value.
    EXPECT_THROW(type(*f, "SISNO", "S9"), SilentAbort); // C2's system
    EXPECT_EQ(dialogs.texts(), QStringList{"S9\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    EXPECT_EQ(lines(*f).FieldByName("SISNO").asString(), "") << "the change is refused";
    type(*f, "SISNO", "S2");
    EXPECT_EQ(lines(*f).FieldByName("SISNO").asString(), "S2");

    // A line that came in while another customer was on the header is checked at the save.
    f->numaratorm.FieldByName("KODU").setValue("C2");
    dialogs.answer(mrNo);
    EXPECT_EQ(save(*f), QStringList{"S2\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    EXPECT_EQ(count("NUMARATORM"), 0);
}

TEST_F(NumaratorTest, WithoutLinesNothingIsSaved)
{
    Tfnumaratorgir* f = open(true);
    ASSERT_TRUE(f);
    // A new reading starts with a line, so it has to be cancelled to get a reading with no lines
    // at all.
    lines(*f).Cancel();
    ASSERT_TRUE(lines(*f).IsEmpty());
    EXPECT_EQ(save(*f), QStringList{"Hareket girilmemiş"});
    EXPECT_EQ(count("NUMARATORM"), 0);
}

TEST_F(NumaratorTest, AReadingOutsideThePeriodIsNeitherSavedNorDeleted)
{
    // The two dates lie one day outside the period on either side, 31 December 2023 and 1 January
    // 2025. This one is stored directly, since the form would refuse it.
    const double eski = stored("C1", day(2023, 12, 31), {{"S1", 100, 100, 0, 0, 0}});
    Tfnumaratorgir* f = open(true);
    ASSERT_TRUE(f);
    line(*f, {"S1", 200, 200, 0, 0, 0}, false);
    f->numaratorm.FieldByName("TARIH").setValue(day(2025, 1, 1));
    EXPECT_EQ(save(*f), QStringList{"Dönem dışı, işlem yapamazsınız"});
    EXPECT_EQ(count("NUMARATORM"), 1);
    EXPECT_EQ(count("NUMARATORH"), 1);

    Tfnumaratorgir* g = open(false, QStringLiteral("FISNO=%1").arg(eski), nullptr, {}, "C1", "1");
    ASSERT_TRUE(g);
    ASSERT_EQ(g->numaratorm.FieldByName("FISNO").asFloat(), eski);
    ASSERT_EQ(g->numaratorh.RecordCount(), 1) << "opened alone, its lines are shown";
    dialogs.clear();
    dialogs.answer(mrYes);
    g->btniptal->click();
    // Index 0 is the question whether to delete. The period is checked only after the yes, so the
    // refusal is the second text.
    EXPECT_EQ(dialogs.texts().value(1), "Dönem dışı, işlem yapamazsınız") << dialogs.texts().join(" / ").toStdString();
    EXPECT_EQ(count("NUMARATORM"), 1);
    EXPECT_EQ(count("NUMARATORH"), 1);
}

TEST_F(NumaratorTest, EverySaveNumbersTheLinesAgain)
{
    Tfnumaratorgir* f = open(true);
    ASSERT_TRUE(f);
    line(*f, {"S1", 10, 10, 0, 0, 0}, false);
    line(*f, {"S2", 20, 20, 0, 0, 0});
    EXPECT_EQ(save(*f), QStringList());
    // Kept to compare with the numbers after the second save. None may come back, so REFNO does
    // not identify a line beyond the next save, while the counts themselves stay the same.
    const QStringList first = rows("select REFNO from NUMARATORH");
    ASSERT_EQ(first.size(), 2);
    f->btnedit->click();
    EXPECT_EQ(save(*f), QStringList());
    const QStringList second = rows("select REFNO from NUMARATORH");
    ASSERT_EQ(second.size(), 2);
    for (const QString& r : second) EXPECT_FALSE(first.contains(r)) << r.toStdString();
    EXPECT_EQ(storedLines(), (QStringList{"S1|10|10|0|0|0|", "S2|20|20|0|0|0|"}));
}

TEST_F(NumaratorTest, ThePartsFollowTheSavedAndTheDeletedLines)
{
    // A part with a life of 3000, supplied to S1 on 10 March. S2 gets no supply, so only S1 can
    // have a meter value at the change.
    insert("STOK", {{"STOKKOD", "T1"}, {"OMURKOD", "TONER"}, {"OMURADET", 3000}});
    insert("STOKHAR", {{"REFNO", 1}, {"FISTURU", "Satış"}, {"KODU", "C1"}, {"SISNO", "S1"}, {"STOKKOD", "T1"},
                       {"TARIH", day(2024, 3, 10)}, {"MIKTAR", 1}, {"BCARPAN", 1}});
    for (const char* s : {"S1", "S2"})
        insert("OTAKIP", {{"KODU", "C1"}, {"SISNO", s}, {"OMURKOD", "TONER"}, {"OMURMIKHESAP", "H"}, {"DEVIRNO", 0},
                          {"NUM1", 0}, {"DEGISIMNO", 0}, {"NUMSON2", 0}});
    // Reads the table anew at each call: the system, the meter at the supply, the meter at which
    // the part is due, and the latest meter.
    const auto parts = [this] { return rows("select SISNO, NUM1, DEGISIMNO, NUMSON2 from OTAKIP order by SISNO"); };

    Tfnumaratorgir* f = open(true);
    ASSERT_TRUE(f);
    f->numaratorm.FieldByName("TARIH").setValue(day(2024, 3, 5));
    line(*f, {"S1", 8000, 8000, 0, 0, 0}, false);
    EXPECT_EQ(save(*f), QStringList());
    // The new reading counts at once: before the sale, so it is the meter at the supply too.
    EXPECT_EQ(parts(), (QStringList{"S1|8000|11000|8000", "S2|0|0|0"}));

    // The line moves to the other system: both are computed again.
    f->btnedit->click();
    type(*f, "SISNO", "S2");
    EXPECT_EQ(save(*f), QStringList());
    // S1 has no reading left, so its latest meter falls to 0, but the 8000 and 11000 worked out
    // earlier stay. S2 takes the latest meter of 8000 and, without a supply, nothing else.
    EXPECT_EQ(parts(), (QStringList{"S1|8000|11000|0", "S2|0|0|8000"}));

    dialogs.clear();
    dialogs.answer(mrYes);
    f->btniptal->click();
    EXPECT_EQ(count("NUMARATORM"), 0);
    EXPECT_EQ(count("NUMARATORH"), 0);
    // Deleting the reading computes its system again too, so S2 goes back to 0.
    EXPECT_EQ(parts(), (QStringList{"S1|8000|11000|0", "S2|0|0|0"}));
}

// --- The list of one system ------------------------------------------------------------

TEST_F(NumaratorTest, TheListShowsOneSystemNewestFirstAndRefreshesAfterAReading)
{
    // S2's 7 and the 999 of the other customer's S1 must both stay out of the list, so it has to
    // filter by customer and by system.
    stored("C1", day(2024, 2, 1), {{"S1", 100, 100, 0, 0, 0}, {"S2", 7, 7, 0, 0, 0}});
    stored("C1", day(2024, 3, 1), {{"S1", 300, 300, 0, 0, 0}});
    stored("C2", day(2024, 3, 2), {{"S1", 999, 999, 0, 0, 0}});
    // A weak pointer, since the list may be gone once it is closed at the end of the test.
    QPointer<Tfnumaratorlist> l = numaratorlistAc("C1", "S1");
    ASSERT_TRUE(l);
    opened << l.data();
    EXPECT_EQ(l->windowTitle(), "Numaratör Listesi");
    EXPECT_EQ(l->btnCikis->text(), "     Çıkış     ");
    ASSERT_TRUE(l->liste->data);
    const auto shown = [&] {
        QStringList out;
        DataSet& d = *l->liste->data;
        for (int r = 0; r < d.RecordCount(); ++r) out << d.rowValue(r, *d.FindField("NUM1")).toString();
        return out;
    };
    EXPECT_EQ(shown(), (QStringList{"300", "100"}));

    // "Numarator Gir": a new reading for the list's customer and system, the list its caller.
    l->btnNumaratorGir->click();
    auto* f = vx::testing::lastWindow<Tfnumaratorgir>();
    ASSERT_TRUE(f);
    opened << f;
    EXPECT_EQ(f->CagiranForm.data(), l.data());
    EXPECT_EQ(f->numaratorm.FieldByName("KODU").asString(), "C1");
    EXPECT_EQ(lines(*f).FieldByName("SISNO").asString(), "S1");
    line(*f, {"S1", 400, 400, 0, 0, 0}, false);
    EXPECT_EQ(save(*f), QStringList());
    f->close();
    // Runs the events still waiting after the close, so the list has been read again before it is
    // compared. The new reading has the session's date, later than 1 March, so 400 comes first.
    QApplication::processEvents();
    EXPECT_EQ(shown(), (QStringList{"400", "300", "100"})) << "refreshed when the reading closed";

    // A double click opens the current reading alone.
    l->liste->data->First();
    l->DBGrid1DblClick();
    // The entry form closed above may still be among the top-level windows, so the match takes
    // only the one opened alone.
    auto* g = vx::testing::lastWindow<Tfnumaratorgir>([](Tfnumaratorgir& w) { return w.ListeGizle == "1"; });
    ASSERT_TRUE(g);
    opened << g;
    EXPECT_EQ(g->ListeGizle, "1");
    EXPECT_EQ(g->numaratorm.FieldByName("TARIH").asDateTime().date(), session().OturumTarihi.date());
    EXPECT_EQ(g->numaratorh.FieldByName("NUM1").asInteger(), 400);

    // "Rapor" asks for a title; an empty answer prints nothing.
    dialogs.clear();
    dialogs.cancelInput();
    l->btnRapor->click();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].kind, "input");
    EXPECT_EQ(dialogs.shown()[0].text, "Başlık");
    EXPECT_EQ(dialogs.shown()[0].caption, "Rapor");

    // Esc closes it.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(l.data(), &esc);
    QApplication::processEvents();
    // Deleted or merely hidden, either counts as closed.
    EXPECT_TRUE(l.isNull() || !l->isVisible());
}

// Two systems' counters typed into the grid with the keys: the first into the line the new
// reading starts with, the second after Insert.
TEST_F(NumaratorTest, LinesTypedIntoTheGridWithTheKeysAreSaved)
{
    // Unlike the tests above, nothing is set through the dataset here, so this covers the path
    // from the grid's cells to the stored lines.
    Tfnumaratorgir* f = open(true);
    ASSERT_TRUE(f);
    f->resize(1000, 600);
    f->show();
    DataGrid& g = *f->cxGrid1;
    ASSERT_TRUE(vx::testing::typeLine(g, {{"SISNO", "S1"}, {"NUM1", "1000"}, {"NUMA4SB", "600"}, {"NUMA3SB", "400"}}));
    ASSERT_TRUE(vx::testing::typeLine(g, {{"SISNO", "S2"}, {"NUM1", "500"}, {"NUMA4R", "500"}}));
    // Just the two lines typed: the starting line was used for S1, and no blank line is left after
    // S2.
    EXPECT_EQ(g.model()->rowCount(), 2);
    EXPECT_EQ(save(*f), QStringList());
    // Counters that were not typed are stored as 0, and each line still adds up: 600 + 400 = 1000,
    // and 500 alone.
    EXPECT_EQ(storedLines(), (QStringList{"S1|1000|600|400|0|0|", "S2|500|0|0|500|0|"}));
}

} // namespace
