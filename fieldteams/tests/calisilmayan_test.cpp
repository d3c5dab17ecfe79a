// Idle customers and the slips with their used materials: statements, the forms' checks and
// the printed lists read back, on the engine of the run.
#include "core/dataset/dataset.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "fieldteams/arz_calisilmayanmusteri.h"
#include "fieldteams/kulmalserfis.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "reporting/tests/pdftext.h"

#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace vx;
using vx::testing::day;

namespace {

// Checks two printed lists, customers without a slip in a period and slips with the materials they
// used, from stored rows to the text on paper. Each test inserts its rows through the fixture's
// helpers first, because the form or statement under test reads them from the database. The form
// tests then send the printout into a PDF in the fixture's temporary directory and search its
// text. The filter test leaves the form out and runs the statement itself, so a wrong row can be
// traced to the filter.
class ServisListe : public vx::testing::BusinessTest {
public:
    ServisListe()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "OKOD", "KART", "TEKNIKT", "ARZ",
                        "STOK", "STOKHAR_ARZ"})
    {
        // The two codes name the report designs these forms print with, so their delivered rows
        // have to be in YRAPHARM before a form prints.
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('calisilmayanmusteriler', 'servis_malz_rapor')");
    }
    void kart(const char* kodu, const char* ckp, const char* firma)
    {
        insert("KART", {{"KODU", kodu}, {"CKP", ckp}, {"FIRMA", firma}});
    }
    // The pairs in more are appended and replace nothing, so pass only columns that are not among
    // the four set here. KODU is a QVariant so that a slip can have a NULL customer.
    void fis(int afis, const QVariant& kodu, const QDateTime& g, const Params& more = {})
    {
        Params p{{"AFIS", afis}, {"KODU", kodu}, {"SISNO", "S1"}, {"GTARIH", g}};
        p.insert(p.end(), more.begin(), more.end());
        insert("ARZ", p);
    }
    // AFIS ties the material to its slip, while REFNO numbers the material row itself and differs
    // for each row.
    void malzeme(int refno, int afis, const char* stok, double miktar)
    {
        insert("STOKHAR_ARZ", {{"REFNO", refno}, {"AFIS", afis}, {"STOKKOD", stok}, {"MIKTAR", miktar}});
    }
    QTemporaryDir tmp;
};

TEST_F(ServisListe, IdleCustomersAreCardsOfKAndBWithoutASlipInTheWholeRange)
{
    kart("C1", "K", "Son Gün Ltd");   // a slip late on the month's last day
    kart("C2", "K", "Şubat Ltd");     // its slip is in February
    kart("C3", "B", "Bayi AŞ");       // a dealer without any slip
    kart("C4", "S", "Servis AŞ");     // an authorised service: never listed
    kart("C5", "K", "İlk Gün Ltd");   // a slip at midnight of the first day
    // 23:30 on 31 March. A range that ended at midnight of its last day would miss this slip and
    // list C1 as idle.
    fis(1, "C1", day(2024, 3, 31).addSecs(23 * 3600 + 30 * 60));
    fis(2, "C2", day(2024, 2, 29));
    fis(3, "C5", day(2024, 3, 1));
    // In SQL, NOT IN over a set that contains NULL is never true, so a statement written that way
    // would list nobody because of this one slip.
    fis(4, QVariant(), day(2024, 3, 10)); // a slip without a customer empties nothing

    Tfarz_calisilmayanmusteri f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Çalışılmayan Müşteriler");
    EXPECT_EQ(f.edtTar1->date(), QDate(2024, 3, 1));
    EXPECT_EQ(f.edtTar2->date(), QDate(2024, 3, 31));
    const QString pdf = tmp.filePath("calisilmayan.pdf");
    int istek = 0;
    // Has to stay in place to the end of the test, since the February run prints through it too
    // and is counted in istek.
    auto undo = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) {
        ++istek;
        EXPECT_EQ(r.DizaynKodu, "calisilmayanmusteriler");
    });
    QTest::keyClick(&f, Qt::Key_Return);
    // An ASSERT, because everything below reads the PDF. If the form refused to print, the texts
    // of its dialogs show why.
    ASSERT_EQ(istek, 1) << dialogs.texts().join(" / ").toStdString();
    const QStringList satirlar = vx::testing::pdfLines(pdf);
    const QString metin = satirlar.join(u'\n');
    for (const char* beklenen : {"Çalışılmayan Müşteriler", "01.03.2024 - 31.03.2024", "C2 Şubat Ltd", "C3 Bayi AŞ",
                                 "Listelenen Kayıt : 2"})
        EXPECT_TRUE(metin.contains(QString::fromUtf8(beklenen))) << beklenen << "\n" << metin.toStdString();
    // The space after the code matches the way a row is printed, as in "C2 Şubat Ltd", so that
    // only a code followed by its name counts.
    for (const char* yok : {"C1", "C4", "C5"})
        EXPECT_FALSE(metin.contains(QString::fromUtf8(yok) + u' ')) << yok << "\n" << metin.toStdString();

    // February: C1 and C5 had no slip then, C2 had.
    f.edtTar1->setDate(QDate(2024, 2, 1));
    // The leap day is the day of C2's slip, so the last day of the range is tested once more.
    f.edtTar2->setDate(QDate(2024, 2, 29));
    f.btnListe->click();
    QStringList kodlar;
    for (int r = 0; r < f.qryMusteri->RecordCount(); ++r)
        kodlar << f.qryMusteri->rowValue(r, f.qryMusteri->FieldByName("KODU")).toString();
    // C4 has no slip in February either and is still missing, since its CKP is S. The comparison
    // covers the row order as well.
    EXPECT_EQ(kodlar, (QStringList{"C1", "C3", "C5"}));

    // An empty end: nothing runs.
    f.edtTar2->clear();
    QTest::keyClick(f.edtTar2, Qt::Key_Tab);
    f.btnListe->click();
    EXPECT_EQ(dialogs.lastText(), "Tarih aralığını belirtiniz.");
    // One print for March and one for February. The refused run added none.
    EXPECT_EQ(istek, 2);
    QTest::keyClick(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(ServisListe, SlipFiltersTakeTheirWholeFirstAndLastDays)
{
    kart("C1", "K", "Deneme");
    kart("C2", "K", "Başka");
    // The device belongs to C1 and S1 together. C2's slips carry S1 as well but have no device
    // row, which is why the model filter below finds slips 1 and 2 only.
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S1"}, {"MOD", "M1"}, {"SERINO", "SN-1"}});
    insert("OKOD", {{"FALAN", "BOYLER"}, {"OKOD", "M1"}, {"ACIKLAMA", "Yoğuşmalı"}});
    fis(1, "C1", day(2024, 1, 1), {{"RTARIH", day(2023, 12, 30)}, {"ISTESALMUS", "Ayşe"}, {"ARZOKOD2", "K2"}});
    // 15:00 on the last day of the year has to be inside the range, while slips 3 and 4 lie one
    // day outside it on either side.
    fis(2, "C1", day(2024, 12, 31).addSecs(15 * 3600), {{"BTARIH", day(2024, 12, 30)}});
    fis(3, "C2", day(2023, 12, 31));
    fis(4, "C2", day(2025, 1, 1));
    const auto fisler = [&](const KulMalKriter& k) {
        // The statement is wrapped as a subquery so that the test can choose the columns and the
        // order. Its parameters have to go along with it.
        const QueryFilter q = kulMalSlipSorgusu(k);
        QStringList out;
        for (const QString& r : rows(QStringLiteral("SELECT AFIS, FIRMA, MODEL, MODELACIKLAMA, SERINO FROM (%1) X ORDER BY AFIS").arg(q.sql),
                                     q.params))
            out << r;
        return out;
    };
    const KulMalKriter yil{.Gidilen1 = QDate(2024, 1, 1), .Gidilen2 = QDate(2024, 12, 31)};
    EXPECT_EQ(fisler(yil), (QStringList{"1|Deneme|M1|Yoğuşmalı|SN-1", "2|Deneme|M1|Yoğuşmalı|SN-1"}));
    // Each case sets one criterion and leaves the rest open. Without visit dates the year does not
    // matter, so account C2 returns slips 3 and 4 from 2023 and 2025.
    const struct {
        const char* what;
        KulMalKriter k;
        QStringList afis;
    } cases[] = {
        {"account", {.CariKodu = "C2"}, {"3", "4"}},
        {"appointment", {.Randevu1 = QDate(2023, 12, 30), .Randevu2 = QDate(2023, 12, 30)}, {"1"}},
        {"reported", {.Bildirilen1 = QDate(2024, 12, 30)}, {"2"}},
        {"signed", {.Imza = "Ayşe"}, {"1"}},
        {"model", {.Model = "M1"}, {"1", "2"}},
        {"special code", {.OzelKod2 = "K2"}, {"1"}},
    };
    for (const auto& c : cases) {
        QStringList afis;
        for (const QString& r : fisler(c.k)) afis << r.section(u'|', 0, 0);
        EXPECT_EQ(afis, c.afis) << c.what;
    }
}

TEST_F(ServisListe, SlipsPrintWithTheirMaterialsOrOnlyThoseThatUsedTheChosenOne)
{
    kart("C1", "K", "Deneme");
    insert("STOK", {{"STOKKOD", "M1"}, {"CINSI", "Ateşleme Elektrodu"}});
    insert("STOK", {{"STOKKOD", "M2"}, {"CINSI", "Pompa"}});
    fis(1, "C1", day(2024, 1, 1), {{"BARIZ", "Yanmıyor"}, {"NETICE", "Elektrot değişti"}});
    fis(2, "C1", day(2024, 5, 5), {{"BARIZ", "Bakım"}});
    fis(3, "C1", day(2024, 6, 6), {{"BARIZ", "Su kaçırıyor"}});
    // Slip 1 used both materials, slip 3 only M2 and slip 2 none.
    malzeme(1, 1, "M1", 2);
    malzeme(2, 1, "M2", 1);
    malzeme(3, 3, "M2", 1);

    Tfkulmalserfis f;
    f.show();
    EXPECT_EQ(f.edtGidilen1->date(), QDate(2024, 1, 1));
    EXPECT_EQ(f.edtGidilen2->date(), QDate(2024, 12, 31));
    const QString pdf = tmp.filePath("malzeme.pdf");
    auto undo = vx::testing::printIntoPdf(pdf);
    QTest::keyClick(&f, Qt::Key_Return);
    QString metin = vx::testing::pdfLines(pdf).join(u'\n');
    // The count is of slips: joined to their materials they would make four rows, two for slip 1
    // and one each for the others. Slip 2 is printed although it used nothing.
    for (const char* beklenen : {"Servis Fişi ve Kullanılan Malzemeler", "Seri No", "Yanmıyor", "Bakım", "Su kaçırıyor",
                                 "M1 Ateşleme Elektrodu 2,00", "M2 Pompa 1,00", "Listelenen Kayıt : 3"})
        EXPECT_TRUE(metin.contains(QString::fromUtf8(beklenen))) << beklenen << "\n" << metin.toStdString();

    QTest::keyClicks(f.edtMalzeme, "M2");
    f.btnListe->click();
    // The second run prints to the same path, so the text has to be read again.
    metin = vx::testing::pdfLines(pdf).join(u'\n');
    for (const char* beklenen : {"Yanmıyor", "Su kaçırıyor", "M2 Pompa 1,00", "Listelenen Kayıt : 2"})
        EXPECT_TRUE(metin.contains(QString::fromUtf8(beklenen))) << beklenen << "\n" << metin.toStdString();
    // Slip 1 stays because it used M2, but its M1 line goes. Slip 2 used no material and drops out
    // entirely.
    for (const char* yok : {"Bakım", "Ateşleme"})
        EXPECT_FALSE(metin.contains(QString::fromUtf8(yok))) << yok << "\n" << metin.toStdString();
}

} // namespace
