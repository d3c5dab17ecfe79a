// Service bonuses: the entries form, the monthly comparison and the yearly report, their
// amounts and printouts, on the engine of the run.
#include "core/dataset/dataset.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "fieldteams/ayliksorservisprim.h"
#include "fieldteams/rapservisprim.h"
#include "fieldteams/registerforms.h"
#include "fieldteams/servisprim.h"
#include "fieldteams/servisprimhesap.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/u4ekranyap.h"
#include "framework/unboundedits.h"
#include "reporting/tests/pdftext.h"
#include "testing/formcleanup.h"
#include "testing/eventually.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

// Seeds a small set of codes, people, service slips and bonus entries, then checks the figures
// made from them in the monthly calculation, the yearly query, and the forms and PDFs built on
// both. The constructor fills the tables anew for each test, and the expected amounts follow from
// those rows, so a changed slip or entry shifts numbers in several tests. An amount is the count
// times PRIMPUAN times PRIMTUTAR, which is 10 here. Windows left open by a test are deleted in the
// destructor, while the inherited part of the fixture still exists.
class ServisPrim : public vx::testing::BusinessTest {
public:
    ServisPrim()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "OKOD", "KART", "PERS", "ARZ", "SERPRIM",
                        "SERPRIMKOD"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ='1365'");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM",
                                       "RKODU IN ('L_SERVISPRIM', 'aylikservisprim', 'servisprimgenel')");
        scope.user("99");
        registerFieldteamsForms();
        // The forms read this when they compute, so a test can change it between two clicks. The
        // helpers aylik and yillik pass 10 themselves and do not follow a change here.
        param("PRIMTUTAR", "10");
        insert("SERPRIMKOD", {{"PRIMKOD", "P1"}, {"PRIMALAN", "Bakım"}, {"PRIMPUAN", 2}});
        insert("SERPRIMKOD", {{"PRIMKOD", "P2"}, {"PRIMALAN", "Montaj"}, {"PRIMPUAN", 3}});
        insert("SERPRIMKOD", {{"PRIMKOD", "P3"}, {"PRIMALAN", "Arıza"}, {"PRIMPUAN", 5}});
        insert("PERS", {{"PKODU", "T1"}, {"ADSOYAD", "Ali Usta"}});
        insert("PERS", {{"PKODU", "T2"}, {"ADSOYAD", "Veli Usta"}});
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Deneme"}});
        // Slips: two of T1, one of T2 (T1 only the second technician), one of a technician with
        // no card, one of a customer with no card, one in February.
        fis(1, "P1", "T1", "C1", day(2024, 3, 1));
        // 20:00 on the last day of March: counted only if the month's range reaches the end of
        // that day, not just its midnight start.
        fis(2, "P1", "T1", "C1", day(2024, 3, 31).addSecs(20 * 3600));
        fis(3, "P1", "T2", "C1", day(2024, 3, 10));
        fis(4, "P1", "T9", "C1", day(2024, 3, 10));
        // C9 has no KART row: the monthly figures leave this slip out, the yearly ones take it.
        // Slip 4, of the unknown T9, goes the other way. For all persons both therefore give P1
        // four slips in March, but from different rows: 1, 2, 3, 4 monthly and 1, 2, 3, 5 yearly.
        fis(5, "P1", "T1", "C9", day(2024, 3, 10));
        fis(6, "P2", "T2", "C1", day(2024, 3, 12), {{"TEKN2", "T1"}});
        fis(7, "P1", "T1", "C1", day(2024, 2, 29));
        // Entries: one of T1, one of a person with no card, one in April.
        prim(1, "P2", "T1", day(2024, 3, 5));
        // X has no PERS row, so this entry counts nowhere; with it P1 would read 4+1 for March.
        prim(2, "P1", "X", day(2024, 3, 5));
        prim(3, "P1", "T1", day(2024, 4, 1));
    }
    ~ServisPrim() override { vx::testing::deleteWindows<QWidget>(); }
    void fis(int afis, const char* kod, const char* tekn, const char* kodu, const QDateTime& g, const Params& more = {})
    {
        Params p{{"AFIS", afis}, {"PRIMKOD", kod}, {"TEKN", tekn}, {"KODU", kodu}, {"GTARIH", g}};
        p.insert(p.end(), more.begin(), more.end());
        insert("ARZ", p);
    }
    void prim(int refno, const char* kod, const char* pkodu, const QDateTime& t)
    {
        insert("SERPRIM", {{"REFNO", refno}, {"PRIMKOD", kod}, {"PKODU", pkodu}, {"TARIH", t}});
    }
    // Gives one line per bonus code, as "code slips+entries amount". P2 with one slip and one
    // entry at 3 points reads "P2 1+1 60", from 2*3*10.
    QStringList aylik(const QDate& ay, const QString& pkodu)
    {
        QStringList out;
        for (const AylikPrim& p : aylikPrimHesapla(db(), ay, pkodu, 10))
            out << QStringLiteral("%1 %2+%3 %4").arg(p.PRIMKOD).arg(p.TOPLAMARZ).arg(p.TOPLAMSERPRIM).arg(p.TUTAR);
        return out;
    }
    // Wraps the report's query as a subselect to pick some of its columns. A line holds the code,
    // the counts of February, March and April, March's points, then the year's count, points and
    // amount. P1 for all persons: 1+4+1 = 6, 6*2 = 12 points, 12*10 = 120.
    QStringList yillik(const QString& pkodu)
    {
        const QueryFilter q = yillikPrimSorgusu(db().dialect(), 2024, pkodu, 10);
        return rows(QStringLiteral("SELECT PRIMKOD, SUBAT, MART, NISAN, AYLIKTOPLAMMART, TOPLAM, PTOPLAM, YTOPLAM FROM (%1) X "
                                   "ORDER BY PRIMKOD")
                        .arg(q.sql),
                    q.params);
    }
    // A click on the box itself, as a person ticks it.
    static void klik(QCheckBox* c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(8, c->height() / 2)); }
    static QString uyari(const char* deger)
    {
        return QStringLiteral("\"PRIMTUTAR\" parametresinin değeri sayı değil: \"%1\"").arg(QString::fromUtf8(deger));
    }
};

// The day passed in does not matter: the 15th, the 31st and the 1st each stand for their whole
// month. A code nobody used, like P3, still gets its line of zeros.
TEST_F(ServisPrim, MonthlyAmountsPerCodeForAllOrOnePerson)
{
    // All: slips of customers with a card whoever served them; entries of known persons.
    EXPECT_EQ(aylik(QDate(2024, 3, 15), QString()), (QStringList{"P1 4+0 80", "P2 1+1 60", "P3 0+0 0"}));
    // One person: his slips as first technician and his entries.
    EXPECT_EQ(aylik(QDate(2024, 3, 31), "T1"), (QStringList{"P1 2+0 40", "P2 0+1 30", "P3 0+0 0"}));
    EXPECT_EQ(aylik(QDate(2024, 2, 1), QString()), (QStringList{"P1 1+0 20", "P2 0+0 0", "P3 0+0 0"}));
}

TEST_F(ServisPrim, YearlyCountsPerMonthOnlyForKnownPersons)
{
    // The slip of T9 counts nowhere; the slip of the customer without a card counts.
    EXPECT_EQ(yillik(QString()), (QStringList{"P1|1|4|1|8|6|12|120", "P2|0|2|0|6|2|6|60", "P3|0|0|0|0|0|0|0"}));
    // T1 has 3 in March here, slips 1, 2 and 5, against 2 in the monthly figures, since the yearly
    // query does not ask for the customer's card.
    EXPECT_EQ(yillik("T1"), (QStringList{"P1|1|3|1|6|5|10|100", "P2|0|1|0|3|1|3|30", "P3|0|0|0|0|0|0|0"}));
}

TEST_F(ServisPrim, ANewEntryTakesItsNumberAndTheWorkingDate)
{
    // FLAGNO is the last number given out, so the next entry gets 41.
    insert("NOLAR", {{"FLAG", "SERPRIMREFNO"}, {"FLAGNO", 40}});
    Tfservisprim* f = servisprimAc();
    ASSERT_TRUE(f);
    f->btnyeni->click();
    ASSERT_EQ(f->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(f->dSet.FieldByName("TARIH").asDateTime().date(), QDate(2024, 3, 15));
    const int no = f->dSet.FieldByName("REFNO").asInteger();
    EXPECT_EQ(no, 41);
    auto* pkodu = qobject_cast<QLineEdit*>(u4EkranKontrolBul(f->GirisPaneli, "PKODU"));
    auto* primkod = qobject_cast<QLineEdit*>(u4EkranKontrolBul(f->GirisPaneli, "PRIMKOD"));
    ASSERT_TRUE(pkodu && primkod);
    QTest::keyClicks(pkodu, "T2");
    QTest::keyClicks(primkod, "P3");
    f->btnpost->click();
    EXPECT_EQ(rows("SELECT PKODU, PRIMKOD FROM SERPRIM WHERE REFNO=:R", {{"R", no}}), QStringList{"T2|P3"})
        << dialogs.texts().join(" / ").toStdString();
    // The next entry takes the next number.
    f->btnyeni->click();
    EXPECT_EQ(f->dSet.FieldByName("REFNO").asInteger(), no + 1);
    // Leaves the insert state, so no unsaved entry is pending when the destructor deletes the
    // window.
    f->btncancel->click();
}

TEST_F(ServisPrim, MonthlyComparisonPrintsBothMonthsWithTheirCharts)
{
    // Set before the form is built, because its two dates start from the working date.
    session().OturumTarihi = day(2024, 3, 31);
    Tfayliksorservisprim f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Aylık Servis Prim Analizi");
    EXPECT_EQ(f.edtAy1->date(), QDate(2024, 3, 31));
    EXPECT_EQ(f.edtAy2->date(), QDate(2024, 2, 29)); // the shorter month's last day
    EXPECT_TRUE(f.chkGenel->isChecked());
    EXPECT_FALSE(f.edtPersonel->isEnabled());

    QTemporaryDir tmp;
    const QString pdf = tmp.filePath("aylik.pdf");
    int istek = 0;
    RaporYazdirIstegi gorulen;
    // The lambda counts the print requests and keeps the last one. It holds istek and gorulen by
    // reference, so they and the temporary folder are declared before undo and outlive it.
    auto undo = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) {
        ++istek;
        gorulen = r;
    });
    // One person asked for and none given.
    klik(f.chkGenel);
    EXPECT_TRUE(f.edtPersonel->isEnabled());
    QTest::keyClick(&f, Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList{"Personel Kodunu Giriniz."});
    EXPECT_EQ(istek, 0);

    klik(f.chkGenel);
    f.btnTamam->click();
    ASSERT_EQ(istek, 1);
    EXPECT_EQ(gorulen.DizaynKodu, "aylikservisprim");
    EXPECT_EQ(f.grafik1.RecordCount(), 3);
    f.grafik1.First();
    // The chart's label is the name cut short: Bakım becomes Bak.
    EXPECT_EQ(f.grafik1.FieldByName("AA").asString(), "Bak");
    EXPECT_EQ(f.grafik1.FieldByName("TUTAR").asFloat(), 80);
    EXPECT_FALSE(f.resimler.FieldByName("GRAFIK1").value().toByteArray().isEmpty());
    const QString metin = vx::testing::pdfLines(pdf).join(u'\n');
    // March has 80 for P1 and 60 for P2, 140 together; February has only slip 7, worth 20.
    for (const char* beklenen : {"Mart 2024 Servis Prim Analizi", "Şubat 2024 Servis Prim Analizi", "Bakım 80,00",
                                 "Montaj 60,00", "Bakım 20,00", "Toplam 140,00", "Toplam 20,00"})
        EXPECT_TRUE(metin.contains(QString::fromUtf8(beklenen))) << beklenen << "\n" << metin.toStdString();
    // Each month's total under its own list.
    EXPECT_LT(metin.indexOf("Toplam 140,00"), metin.indexOf(QString::fromUtf8("Şubat 2024 Servis Prim Analizi")));

    // One person, then an amount per point that is no number or missing.
    klik(f.chkGenel);
    QTest::keyClicks(f.edtPersonel, "T1");
    f.btnTamam->click();
    f.grafik1.First();
    EXPECT_EQ(f.grafik1.FieldByName("TUTAR").asFloat(), 40);
    // A word and an empty value are both refused, with a message and no further print request.
    // Clearing the dialogs first leaves only this round's message to compare.
    for (const char* deger : {"on", ""}) {
        dialogs.clear();
        param("PRIMTUTAR", QString::fromUtf8(deger));
        const int once = istek;
        f.btnTamam->click();
        EXPECT_EQ(dialogs.texts(), QStringList{uyari(deger)});
        EXPECT_EQ(istek, once);
    }
}

// Esc closes the monthly comparison without freeing it: whoever showed it still reads it.
TEST_F(ServisPrim, MonthlyComparisonClosesOnEscAndStays)
{
    Tfayliksorservisprim f;
    f.show();
    ASSERT_TRUE(f.isVisible());
    QTest::keyClick(&f, Qt::Key_Escape);
    // Runs deletions put off with deleteLater, so a form that frees itself on closing would be
    // gone before the checks below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Aylık Servis Prim Analizi");
}

TEST_F(ServisPrim, YearlyReportListsPrintsAndGoesBack)
{
    Tfrapservisprim* f = rapservisprimAc();
    EXPECT_EQ(f->windowTitle(), "Servis Prim Raporu");
    EXPECT_EQ(f->edtTarih->date(), QDate(2024, 1, 1));
    EXPECT_EQ(f->PageControl1->currentWidget(), f->Sorgu);
    EXPECT_FALSE(f->btnRapor->isEnabled());
    EXPECT_FALSE(f->btnExcel->isEnabled());
    EXPECT_EQ(f->btnExcel->text(), "Excel Dökümü ");

    klik(f->chkGenel);
    f->btnListe->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Personel Kodu Giriniz"});
    EXPECT_EQ(f->PageControl1->currentWidget(), f->Sorgu);

    klik(f->chkGenel);
    // "&Liste" by its letter.
    f->activateWindow();
    // Shortcuts work in the active window, so Alt+L is sent only once the form is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    // When no widget has the focus, the keys go to the form itself.
    QWidget* odak = QApplication::focusWidget() ? QApplication::focusWidget() : f;
    QTest::keyPress(odak, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(odak, Qt::Key_L, Qt::AltModifier);
    QTest::keyRelease(odak, Qt::Key_Alt);
    VX_EXPECT_EVENTUALLY_EQ(f->PageControl1->currentWidget(), f->Liste);
    EXPECT_EQ(f->btnCikis->text(), "&Geri");
    EXPECT_TRUE(f->btnRapor->isEnabled());
    EXPECT_FALSE(f->btnListe->isEnabled());
    // Under each month its points, under the totals their sums.
    QStringList altlar;
    for (int c = 0; c < 19; ++c) altlar << f->cxGrid1->footerText(c);
    // Columns 2 to 13 are the twelve months, and their footers add up points, not counts: February
    // 1*2 = 2, March 4*2 + 2*3 = 14, April 1*2 = 2.
    EXPECT_EQ(altlar.mid(2, 4), (QStringList{"0", "2", "14", "2"})) << altlar.join(u'|').toStdString();
    // Count 6+2 = 8, points 12+6 = 18, amount 120+60 = 180.
    EXPECT_EQ(altlar.mid(14, 3), (QStringList{"8", "18,00", "180,00"})) << altlar.join(u'|').toStdString();

    QTemporaryDir tmp;
    const QString pdf = tmp.filePath("yillik.pdf");
    RaporYazdirIstegi gorulen;
    auto undo = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) { gorulen = r; });
    f->btnRapor->click();
    EXPECT_EQ(gorulen.DizaynKodu, "servisprimgenel");
    // Starts at 0, so a request without the parameter fails the comparison with 10.
    double tutar = 0;
    for (const RaporParametre& p : gorulen.Parametreler)
        if (p.Ad == "PRIMTUTAR") tutar = p.Deger.toDouble();
    EXPECT_EQ(tutar, 10);
    const QString metin = vx::testing::pdfLines(pdf).join(u'\n');
    // The Bakım line reads: points per job, January to December, then the year's count, points and
    // amount.
    for (const char* beklenen : {"2024 Yılı Servis Prim Analizi", "Bakım 2,00 0 1 4 1 0 0 0 0 0 0 0 0 6 12,00 120,00", "Aylık Puan Toplamı 0,00 2,00 14,00 2,00", "Puan Tutarı : 10,00"})
        EXPECT_TRUE(metin.contains(QString::fromUtf8(beklenen))) << beklenen << "\n" << metin.toStdString();

    // On the list page Esc returns to the query page and relabels the button; it does not close
    // the form.
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_EQ(f->PageControl1->currentWidget(), f->Sorgu);
    EXPECT_EQ(f->btnCikis->text(), "Çı&kış");
}

} // namespace
