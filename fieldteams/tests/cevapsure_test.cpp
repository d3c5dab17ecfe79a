// The response-time and fault-code pivots: their statements on the engine of the run, and the
// fields each form hands to the cube viewer.
#include "core/cubeseam.h"
#include "core/dataset/dataset.h"
#include "core/db/dialect.h"
#include "core/tests/businessfixture.h"
#include "fieldteams/arizakodanaliz.h"
#include "fieldteams/arz_cevapsure.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"

#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

// What the cube viewer was handed.
struct Kup {
    QString baslik;
    // These two lists and the three below run in parallel: the same index in each belongs to the
    // same field.
    QStringList alanlar, basliklar;
    // Kept as int so that the enum values handed over can be compared with plain lists of numbers.
    QList<int> roller, yerler, ozetler;
    // Taken during the call, as the data set itself is not kept.
    int satir = 0;
};

// Slips are stored with fis, then a test either reads the statement's rows as text or opens a form
// while kupYakala stands in for the cube viewer. The calendar in CALGUN is empty until a test
// calls ocak2024, and without it no day is marked as off.
class ServisPivot : public vx::testing::BusinessTest {
public:
    ServisPivot()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "ARZ", "CALGUN", "KART", "OKOD", "TEKNIKT"})
    {
        // These three state codes are the ones the fault-code statement leaves out. Slips made by
        // fis have state G unless told otherwise, so they are counted.
        param("ARTKOD", "A");
        param("BEKKOD", "B");
        param("BITKOD", "*");
    }
    // January 2024 with its weekends marked, and New Year's Day.
    void ocak2024()
    {
        for (int g = 1; g <= 31; ++g) {
            const QDate d(2024, 1, g);
            // Qt numbers Saturday 6 and Sunday 7. 1 January 2024 is a Monday and needs its own
            // condition.
            const bool tatil = d.dayOfWeek() >= 6 || g == 1;
            // E marks a day off, whatever the column's name suggests. Working days are stored with
            // an empty value.
            insert("CALGUN", {{"TARIH", day(2024, 1, g)}, {"ISGUN", tatil ? "E" : ""}});
        }
    }
    void fis(int afis, const QString& ys, const QVariant& b, const QVariant& g, const Params& more = {})
    {
        Params p{{"AFIS", afis}, {"KODU", "C1"}, {"SISNO", "S1"}, {"ISLAH", "G"}, {"YSKODU", ys}, {"BTARIH", b},
                 {"GTARIH", g}};
        // A column that is already in the list gets the new value, and any other is appended.
        // Passing ISLAH as S therefore replaces the G and does not name the column twice in the
        // insert.
        for (const auto& m : more) {
            bool set = false;
            for (auto& x : p)
                if (x.first == m.first) {
                    x.second = m.second;
                    set = true;
                }
            if (!set) p.push_back(m);
        }
        insert("ARZ", p);
    }
    // "ISLAH|YSKODU|YIL|AY|FARK|ADET" of the response rows, in order.
    QStringList satirlar(const CevapSureKriter& k)
    {
        DataSet d;
        cevapSureOku(db(), k, d);
        QStringList out;
        for (int r = 0; r < d.RecordCount(); ++r) {
            QStringList c;
            for (const char* f : {"ISLAH", "YSKODU", "YIL", "AY", "FARK", "ADET"}) {
                const QVariant v = d.rowValue(r, d.FieldByName(QLatin1String(f)));
                // NULL is written out so that it cannot be mistaken for an empty text in the
                // expected rows.
                c << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            }
            out << c.join(u'|');
        }
        // Sorted as text, so expected lists have to be in that order and the engine's own row
        // order does not matter.
        out.sort();
        return out;
    }
    // "YSKODU FARK ADET" of the response rows, in order.
    QStringList cevaplar(const CevapSureKriter& k)
    {
        QStringList out;
        for (const QString& r : satirlar(k)) {
            const QStringList c = r.split(u'|');
            // Parts 1, 4 and 5 are the service, the bucket and the count. State and month are
            // dropped without merging rows, so the same service and bucket can appear on several
            // lines.
            out << c[1] + u' ' + c[4] + u' ' + c[5];
        }
        // Needed again because the state led the first sort: a row S|Y1 came after G|Y2 there, but
        // has to come before it here.
        out.sort();
        return out;
    }
    auto kupYakala(Kup& k)
    {
        // Keep the returned value for as long as the form may open the cube, and declare the Kup
        // before it, since the callback writes through a reference.
        return cubeAnalizAcSeam().scoped([&k](DataSet* d, const QString& c, const QStringList& f, const QStringList& cs,
                                              const QList<TDimSumType>& r, const QList<TDimGroup>& g,
                                              const QList<TFunctionTipleri>& fn, QWidget*) {
            k.baslik = c;
            k.alanlar = f;
            k.basliklar = cs;
            // These loops append, while the caption, the field lists and the row count are
            // replaced. After a second call on the same Kup the roles, places and summaries are
            // there twice, so only the replaced members can still be compared directly.
            for (auto x : r) k.roller << x;
            for (auto x : g) k.yerler << x;
            for (auto x : fn) k.ozetler << x;
            k.satir = d->RecordCount();
        });
    }
};

// The number is the calendar days from start to service, both included, less the marked days after
// the start. 5 to 8 January is four days, less the 6th and 7th, which gives 2.Gün. Results from 0
// to 5 have their own bucket, and anything below or above falls into Diğer.
TEST_F(ServisPivot, WorkingDaysLeaveOutTheMarkedDaysAfterTheStart)
{
    ocak2024();
    const struct {
        const char* ys;
        QDateTime b, g;
        const char* fark;
    } cases[] = {
        {"Y01", day(2024, 1, 5), day(2024, 1, 8), "2.Gün"},             // Friday to Monday over the weekend
        {"Y02", day(2024, 1, 10), day(2024, 1, 10).addSecs(5 * 3600), "1.Gün"}, // the same day
        {"Y03", day(2024, 1, 10), day(2024, 1, 9), "0.Gün"},            // the day before
        {"Y04", day(2024, 1, 10), day(2024, 1, 8), "Diğer"},            // two days before
        {"Y05", day(2024, 1, 4), day(2024, 1, 11), "Diğer"},            // eight days, two of them off: six
        {"Y06", day(2024, 1, 6), day(2024, 1, 8), "2.Gün"},             // from a Saturday: the start day stays
        {"Y07", day(2024, 1, 12), day(2024, 1, 15), "3.Gün"},           // Saturday 13th is missing: a working day
        {"Y08", day(2023, 12, 29), day(2024, 1, 2), "4.Gün"},           // from before the calendar, over New Year
        {"Y09", day(2024, 2, 2), day(2024, 2, 5), "4.Gün"},             // after the calendar: nothing marked
        {"Y10", day(2024, 1, 2).addSecs(9 * 3600), day(2024, 1, 8).addSecs(16 * 3600), "5.Gün"}, // times of day
    };
    // A day without a row counts as worked. From 12 to 15 January only the 14th is then taken off,
    // and Y07 gets three days where it would otherwise get two.
    db().exec("DELETE FROM CALGUN WHERE TARIH=:T", {{"T", day(2024, 1, 13)}});
    int afis = 1;
    QStringList beklenen;
    for (const auto& c : cases) {
        fis(afis++, c.ys, c.b, c.g);
        // The expected rows are not sorted, so the codes have to ascend as text. The leading zero
        // keeps Y02 ahead of Y10.
        beklenen << QStringLiteral("%1 %2 1").arg(QLatin1String(c.ys), QString::fromUtf8(c.fark));
    }
    // Without a service date: left out.
    fis(afis++, "Y11", day(2024, 1, 5), QVariant());
    // 1 January 1900 is treated as an empty date, just like NULL.
    fis(afis++, "Y12", day(2024, 1, 5), day(1900, 1, 1));
    // Without a start: no month, and no bucket of days.
    fis(afis++, "Y13", QVariant(), day(2024, 1, 5));
    beklenen << QStringLiteral("Y13 Diğer 1");
    // The slip is still counted, with year and month NULL, so the totals of the pivot include it.
    EXPECT_TRUE(satirlar({}).contains("G|Y13|NULL|NULL|Diğer|1"));
    EXPECT_EQ(cevaplar({}), beklenen);
}

TEST_F(ServisPivot, ResponseRowsGroupByStateServiceAndMonthOfTheStart)
{
    ocak2024();
    // The slips hold only the service code. The region filter has to find BOLGEKOD through the
    // service's card.
    insert("KART", {{"KODU", "Y1"}, {"CKP", "S"}, {"BOLGEKOD", "EGE"}});
    insert("KART", {{"KODU", "Y2"}, {"CKP", "S"}, {"BOLGEKOD", "MARMARA"}});
    fis(1, "Y1", day(2024, 1, 3), day(2024, 1, 3));
    fis(2, "Y1", day(2024, 1, 17), day(2024, 1, 17));
    fis(3, "Y1", day(2024, 1, 17), day(2024, 1, 18), {{"ISLAH", "S"}});
    // Served in February but counted under January, because the month comes from the start.
    fis(4, "Y2", day(2024, 1, 31), day(2024, 2, 1));
    // Measured from the appointment when it has one.
    fis(5, "Y2", day(2024, 1, 2), day(2024, 1, 31), {{"RTARIH", day(2024, 1, 30)}});
    // Codes that differ in letter case only are one group.
    fis(6, "y1", day(2024, 1, 3), day(2024, 1, 3), {{"ISLAH", "g"}});

    // By default the appointment is ignored: slip 5 runs from 2 to 31 January and lands in Diğer.
    // The count of 3 for Y1 is slips 1, 2 and 6.
    EXPECT_EQ(satirlar({}), (QStringList{"G|Y1|2024|01-OCAK|1.Gün|3", "G|Y2|2024|01-OCAK|2.Gün|1", "G|Y2|2024|01-OCAK|Diğer|1",
                           "S|Y1|2024|01-OCAK|2.Gün|1"}));

    CevapSureKriter randevu;
    randevu.RandevuTarihi = true;
    // Slip 5 now runs from 30 to 31 January, two days, and joins slip 4 in 2.Gün. Slips without an
    // appointment are still measured from the reported date.
    EXPECT_EQ(cevaplar(randevu), (QStringList{"Y1 1.Gün 3", "Y1 2.Gün 1", "Y2 2.Gün 2"}));

    // The dates are compared with the start of the slip, not with the service. Slip 5 was served
    // on 31 January but started on the 2nd, so the range of that single day returns slip 4 alone.
    const struct {
        const char* what;
        CevapSureKriter k;
        QStringList rows;
    } filters[] = {
        {"from a day, the end open", {.Tarih1 = QDate(2024, 1, 17)}, {"Y1 1.Gün 1", "Y1 2.Gün 1", "Y2 2.Gün 1"}},
        {"up to a day, its whole day", {.Tarih2 = QDate(2024, 1, 17)}, {"Y1 1.Gün 3", "Y1 2.Gün 1", "Y2 Diğer 1"}},
        {"the last of the range", {.Tarih1 = QDate(2024, 1, 31), .Tarih2 = QDate(2024, 1, 31)}, {"Y2 2.Gün 1"}},
        {"a state", {.TakipKodu = "S"}, {"Y1 2.Gün 1"}},
        {"a service", {.YetkiliServis = "Y2"}, {"Y2 2.Gün 1", "Y2 Diğer 1"}},
        {"its region", {.BolgeKodu = "EGE"}, {"Y1 1.Gün 3", "Y1 2.Gün 1"}},
    };
    for (const auto& f : filters) EXPECT_EQ(cevaplar(f.k), f.rows) << f.what;
}

TEST_F(ServisPivot, ResponseFormHandsTheCubeItsFields)
{
    ocak2024();
    fis(1, "Y1", day(2024, 1, 5), day(2024, 1, 8));
    fis(2, "Y1", day(2024, 1, 5), day(2024, 1, 8), {{"RTARIH", day(2024, 1, 8)}});
    Kup kup;
    // In place before the form lists anything, so that the call to the viewer ends up in kup.
    auto seam = kupYakala(kup);
    TfArz_CevapSure* f = Arz_CevapSureAc();
    f->show();
    f->activateWindow();
    EXPECT_TRUE(f->rdBildirilen->isChecked());
    QTest::keyClick(f, Qt::Key_Return);
    EXPECT_EQ(kup.baslik, "Servis Cevap Verme Süresi");
    // The captions, roles and places that follow are expected in this same field order.
    EXPECT_EQ(kup.alanlar, (QStringList{"ISLAH", "YSKODU", "YIL", "AY", "FARK", "ADET"}));
    EXPECT_EQ(kup.basliklar, (QStringList{"Takip Kodu", "Yet.Servis", "Yıl", "Ay", "Cevap Süresi", "Adet"}));
    EXPECT_EQ(kup.roller, (QList<int>{dsDimension, dsDimension, dsDimension, dsDimension, dsDimension, dsSummary}));
    EXPECT_EQ(kup.yerler, (QList<int>{dgPage, dgPage, dgPage, dgPage, dgRow, dgRow}));
    // ADET already holds a number of slips per row, so the cube has to add the values up; counting
    // rows would give too little.
    EXPECT_EQ(kup.ozetler.last(), int(ftSum));
    EXPECT_EQ(kup.satir, 1); // both 2.Gün
    // From the appointment: the second slip is served the same day.
    QTest::mouseClick(f->rdRandevu, Qt::LeftButton);
    f->btnListe->click();
    // Slip 1 has no appointment and stays in 2.Gün, while slip 2 moves to 1.Gün, which splits the
    // single row in two. The lists in kup have been appended to by now, so only the row count is
    // checked.
    EXPECT_EQ(kup.satir, 2);
    QTest::keyClick(f, Qt::Key_Escape);
    QCoreApplication::processEvents();
}

TEST_F(ServisPivot, FaultCodesCountOnlySlipsOffTheBoardWithTheirDevice)
{
    insert("OKOD", {{"FALAN", "ARZKOD"}, {"OKOD", "A10"}, {"ACIKLAMA", "Ateşleme yok"}});
    // Two devices of one customer, told apart by SISNO. Slip 2 names S2 and has to show KAZAN, not
    // the KOMBI of S1.
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S1"}, {"SISTEM", "KOMBI"}, {"UKODU", "U1"}, {"MARKA", "VX"}, {"MOD", "M1"}});
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S2"}, {"SISTEM", "KAZAN"}, {"UKODU", "U2"}, {"MARKA", "VY"}, {"MOD", "M2"}});
    fis(1, "Y1", day(2024, 1, 2), day(2024, 1, 3), {{"ARZKOD", "A10"}});
    fis(2, "Y1", day(2024, 2, 2), day(2024, 2, 29), {{"ARZKOD", "A10"}, {"SISNO", "S2"}});
    // Neither the fault code nor the device exists. The slip has to stay in the result, with an
    // empty description after the dash and NULL for the device columns.
    fis(3, "Y1", day(2024, 1, 2), day(2024, 1, 4), {{"ARZKOD", "A99"}, {"SISNO", "YOK"}});
    // Slips 4 to 6 carry the three state codes set in the constructor and must not appear in any
    // result below.
    fis(4, "Y1", day(2024, 1, 2), day(2024, 1, 4), {{"ISLAH", "A"}});
    fis(5, "Y1", day(2024, 1, 2), day(2024, 1, 4), {{"ISLAH", "B"}});
    fis(6, "Y1", day(2024, 1, 2), day(2024, 1, 4), {{"ISLAH", "*"}});

    // Inside this test the name means this lambda and not the fixture's method, which reads the
    // response rows.
    const auto satirlar = [&](const ArizaKodKriter& k) {
        const QueryFilter q = arizaKodSorgusu(db().dialect(), k);
        return rows(QStringLiteral("SELECT AFIS, KODU, ARZKOD, YIL, AY, SISTEM, UKODU, MARKA, MOD FROM (%1) X ORDER BY AFIS").arg(q.sql),
                    q.params);
    };
    EXPECT_EQ(satirlar({}), (QStringList{"1|C1|A10 - Ateşleme yok|2024|01-OCAK|KOMBI|U1|VX|M1",
                                         "2|C1|A10 - Ateşleme yok|2024|02-ŞUBAT|KAZAN|U2|VY|M2",
                                         "3|C1|A99 - |2024|01-OCAK|NULL|NULL|NULL|NULL"}));
    const auto fisler = [&](const ArizaKodKriter& k) {
        QStringList out;
        for (const QString& r : satirlar(k)) out << r.section(u'|', 0, 0);
        return out;
    };
    ArizaKodKriter subat;
    // Slip 2 was reported on 2 February and served on the 29th. That it is found shows that the
    // range applies to the service date.
    subat.Tarih1 = QDate(2024, 2, 29);
    EXPECT_EQ(fisler(subat), QStringList{"2"});
    ArizaKodKriter ocak;
    // Slip 3 was served on 4 January itself, so the end day is included.
    ocak.Tarih2 = QDate(2024, 1, 4);
    EXPECT_EQ(fisler(ocak), (QStringList{"1", "3"}));
    ArizaKodKriter sistem;
    // With only the lower end set, KAZAN is left out because it sorts before KOMBI, and slip 3
    // because it has no system at all.
    sistem.Sistem1 = "KOMBI";
    EXPECT_EQ(fisler(sistem), QStringList{"1"});
    ArizaKodKriter model;
    model.Model1 = "M2";
    model.Model2 = "M2";
    // An upper end alone also works: VY lies below VZ. VX does too, so it is the model that leaves
    // slip 1 out.
    model.Marka2 = "VZ";
    EXPECT_EQ(fisler(model), QStringList{"2"});
}

TEST_F(ServisPivot, FaultCodeFormHandsTheCubeItsFields)
{
    fis(1, "Y1", day(2024, 1, 2), day(2024, 1, 3), {{"ARZKOD", "A10"}});
    Kup kup;
    auto seam = kupYakala(kup);
    TfArizaKodAnaliz* f = ArizaKodAnalizAc();
    f->show();
    QTest::keyClicks(f->edtTarih1, "01.01.2024");
    // One Return both takes over the typed date and runs the list, which is why kup is filled
    // without a click on the button.
    QTest::keyClick(f->edtTarih1, Qt::Key_Return);
    EXPECT_EQ(f->edtTarih1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(kup.baslik, "Arıza Kod Analizi");
    EXPECT_EQ(kup.alanlar, (QStringList{"KODU", "ARZKOD", "YIL", "AY", "AFIS", "SISTEM", "UKODU", "MARKA", "MOD"}));
    EXPECT_EQ(kup.basliklar,
              (QStringList{"Kod", "Arıza Kodu", "Yıl", "Ay", "Servis Fişi", "Sistem", "Ürün", "Marka", "Model"}));
    // The 2 belongs to AFIS, the one summary field here; the others are dimensions.
    EXPECT_EQ(kup.roller, (QList<int>{1, 1, 1, 1, 2, 1, 1, 1, 1}));
    EXPECT_EQ(kup.yerler, (QList<int>{dgPage, dgRow, dgPage, dgPage, dgRow, dgPage, dgPage, dgPage, dgPage}));
    // Index 4 is AFIS. It is a slip number, so the cube counts it, as a sum of numbers would mean
    // nothing.
    EXPECT_EQ(kup.ozetler.at(4), int(ftCount));
    // The slip has no device row and its fault code no description, and it still reaches the cube.
    EXPECT_EQ(kup.satir, 1);
    f->btnCikis->click();
    QCoreApplication::processEvents();
}

} // namespace
