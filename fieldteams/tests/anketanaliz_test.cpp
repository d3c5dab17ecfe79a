// The survey statistics: periods, thresholds, trends, technician and question scores, the
// report card's refusals, its print, mail file and the technicians' grid, on the engine of the run.
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "fieldteams/anketanaliz.h"
#include "fieldteams/serkart_anketanaliz.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/tests/xlsxread.h"
#include "reporting/tests/pdftext.h"
#include "reporting/u4export.h"
#include "testing/formcleanup.h"
#include "testing/openedfiles.h"
#include "framework/formregistry.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;

// Checks the survey statistics from the bare date and mean arithmetic up to the screen that prints
// and mails the card. One fixture fills a small firm with slips and survey sheets, and its tests
// build criteria with kriter(), run anketAnaliziYap on them and compare counts, scores and trends,
// so a row added to the fixture shifts the expected numbers of several tests. Refusals are read
// from the recorded dialogs, which pile up until they are cleared. The printer for QString stands
// in the global namespace, where QString itself lives, because GoogleTest finds it by
// argument-dependent lookup.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

TEST(AnketAnalizDonemi, SurveyMonthsAndTheServiceMonthsBefore)
{
    // Only the month of each date matters: the 17th comes before the 2nd here and still gives the
    // whole of March. Both periods are half open, the second value being the first day that no
    // longer belongs.
    const AnketAnalizDonemi mart = anketAnalizDonemi(QDate(2010, 3, 17), QDate(2010, 3, 2));
    EXPECT_EQ(mart.Anket1, vx::testing::day(2010, 3, 1));
    EXPECT_EQ(mart.Anket2, vx::testing::day(2010, 4, 1));
    EXPECT_EQ(mart.Servis1, vx::testing::day(2010, 2, 1));
    EXPECT_EQ(mart.Servis2, vx::testing::day(2010, 3, 1)); // up to 28 February
    // The service month steps back over the year's end, and day 31 must not spill into another
    // month.
    const AnketAnalizDonemi ocak = anketAnalizDonemi(QDate(2010, 1, 31), QDate(2010, 1, 31));
    EXPECT_EQ(ocak.Servis1, vx::testing::day(2009, 12, 1));
    EXPECT_EQ(ocak.Servis2, vx::testing::day(2010, 1, 1));
    // A missing date gives an invalid period, not a default month.
    EXPECT_FALSE(anketAnalizDonemi(QDate(), QDate(2010, 1, 1)).Anket1.isValid());

    // The mean runs from row to row, weighted by the number of sheets: the second row is (80*10 +
    // 60*30) / 40 = 65, where a plain mean would give 70. The last field starts at 0 and is filled
    // by the call.
    QList<AnketTrendSatiri> t{{2010, 2, "2010-01", 80, 10, 0}, {2010, 3, "2010-02", 60, 30, 0}};
    anketAgirlikliOrtalama(t);
    EXPECT_DOUBLE_EQ(t[0].AGIRLIKLIORT, 80);
    EXPECT_DOUBLE_EQ(t[1].AGIRLIKLIORT, 65);

    // The value becomes part of a file name, so path characters must not survive: in "../../etc/x"
    // each ".." and each slash turns into one underscore. The whole country has no value and takes
    // a fixed name.
    const struct {
        AnketKapsam k;
        const char* deger;
        const char* dosya;
    } names[] = {{AnketKapsam::Turkiye, "", "TÜRKİYE.pdf"},
                 {AnketKapsam::YetkiliServis, "S1", "S1.pdf"},
                 {AnketKapsam::Sehir, "../../etc/x", "____etc_x.pdf"},
                 {AnketKapsam::Bolge, "..", "_.pdf"},
                 {AnketKapsam::Bolge, "a\\b:c", "a_b_c.pdf"}};
    for (const auto& n : names) EXPECT_EQ(anketKarneDosyaAdi(n.k, QString::fromUtf8(n.deger)), QString::fromUtf8(n.dosya));
}

// Form F1 with three questions: 1 (technician, scores "0;5;10"), 2 (scores "5;10;0": the greatest
// is not the first) and 3 (scores "0": no maximum). Services S1 (İstanbul, region B1, manager P9)
// and S2 (Ankara, B1); technicians T1 of S1 and T2 of S2.
// Sheets: A 5 March (slip 101, T1): 10, 5, 0 -> 75; B 20 March (slip 102, T1): 5, 0 -> 25;
// C 10 February (slip 103, T1): 10, 10 -> 100; D 8 March without a slip; E 9 March (slip 104)
// without an answer; F 12 March (slip 106 of S2, T2): 0, 10 -> 50.
// February's slips of S1: 101 "G", 102 "S", 105 "R" (T2); slip 103 is January's, 106 S2's "G".
class SurveyStatistics : public vx::testing::BusinessTest {
public:
    SurveyStatistics()
        : BusinessTest({"SORUFORM", "SORUFORH", "SORUFORMM", "SORUFORMH", "ARZ", "KART", "PERS", "KULLAN", "YETKIH",
                        "OKOD", "SEHIR", "YRAPHARM", "YRAPHAR", "NOLAR"})
    {
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='serkart_AnketAnaliz'");
        // KARNEADET 0 sets no threshold, so S2 counts with its single sheet. The threshold test
        // raises the value itself.
        insert("SORUFORM", {{"FORMNO", "F1"}, {"ANKETMI", "E"}, {"AKTIF", "E"}, {"KARNEADET", 0}});
        // Only this question is marked as a technician question; the technicians' scores and the
        // technician scope rest on it alone.
        question(1, "Teknisyen ilgili miydi", "0;5;10", "E");
        question(2, "İş zamanında bitti mi", "5;10;0", "H");
        question(3, "Yorumunuz", "0", "H");
        insert("KART", {{"KODU", "S1"}, {"CKP", "S"}, {"FIRMA", "Birinci Servis"}, {"SEHIR", "İSTANBUL"},
                        {"BOLGEKOD", "B1"}, {"TEMSILCI", "P9"}, {"EMAIL", "s1@servis.test"}});
        // S2 has no TEMSILCI, which is why the scope of manager P9 finds S1 only.
        insert("KART", {{"KODU", "S2"}, {"CKP", "S"}, {"FIRMA", "İkinci Servis"}, {"SEHIR", "ANKARA"}, {"BOLGEKOD", "B1"}});
        insert("PERS", {{"PKODU", "T1"}, {"ADSOYAD", "Ali Usta"}, {"AKTIF", "E"}, {"YSKODU", "S1"}});
        insert("PERS", {{"PKODU", "T2"}, {"ADSOYAD", "Veli Usta"}, {"AKTIF", "E"}, {"YSKODU", "S2"}});
        insert("PERS", {{"PKODU", "P9"}, {"ADSOYAD", "Sorumlu Selim"}, {"AKTIF", "E"}});
        slip(101, "S1", "T1", vx::testing::day(2010, 2, 10), "G");
        slip(102, "S1", "T1", vx::testing::day(2010, 2, 15), "S");
        slip(103, "S1", "T1", vx::testing::day(2010, 1, 20), "C");
        slip(104, "S1", "T1", vx::testing::day(2010, 2, 16), "G");
        // T2 belongs to S2 but this slip is S1's: it counts among S1's slips, not among T1's, and
        // stays out of the count for the scope of technician T2.
        slip(105, "S1", "T2", vx::testing::day(2010, 2, 20), "R");
        slip(106, "S2", "T2", vx::testing::day(2010, 2, 12), "G");
        // Questions 1 and 2 both have the maximum 10, so this sheet makes 15 of 20, or 75.
        // Question 3 has no maximum and its 0 does not pull the score down.
        sheet(1, vx::testing::day(2010, 3, 5), 101, {{1, 10}, {2, 5}, {3, 0}});
        sheet(2, vx::testing::day(2010, 3, 20), 102, {{1, 5}, {2, 0}});
        sheet(3, vx::testing::day(2010, 2, 10), 103, {{1, 10}, {2, 10}});
        // No slip 999 exists. These full marks would raise both the sheet count and the mean if a
        // sheet without a slip were let in.
        sheet(4, vx::testing::day(2010, 3, 8), 999, {{1, 10}, {2, 10}});
        // This sheet has a slip but nothing scored: it counts towards the form's threshold and not
        // towards ANKETCNT.
        sheet(5, vx::testing::day(2010, 3, 9), 104, {});
        sheet(6, vx::testing::day(2010, 3, 12), 106, {{1, 0}, {2, 10}});
    }
    // A closed screen stays as a hidden window: it goes while the firm is there.
    ~SurveyStatistics() override { windows.close<Tfserkart_anketanaliz>(); }
    // Adds an active question to F1. The texts hold Turkish letters and are converted from UTF-8;
    // puan is the list of possible scores, whose greatest value is the maximum.
    void question(int no, const char* soru, const char* puan, const char* tekn)
    {
        insert("SORUFORH", {{"FORMNO", "F1"}, {"SIRANO", no}, {"SORU", QString::fromUtf8(soru)}, {"PUAN", puan},
                            {"AKTIF", "E"}, {"TEKNSORU", tekn}});
    }
    void slip(double afis, const char* ys, const char* tekn, const QDateTime& gtarih, const char* islah)
    {
        insert("ARZ", {{"AFIS", afis}, {"KODU", "M1"}, {"YSKODU", ys}, {"TEKN", tekn}, {"GTARIH", gtarih}, {"ISLAH", islah}});
    }
    // Each pair in cevaplar is a question number and the points given.
    void sheet(double no, const QDateTime& tarih, double afis, const QList<std::pair<int, double>>& cevaplar)
    {
        insert("SORUFORMM", {{"ANKETNO", no}, {"TARIH", tarih}, {"FORMNO", "F1"}, {"ANKETMI", "E"}, {"AFIS", afis}});
        // An unanswered line of question 3 on every sheet: blank answers never count.
        insert("SORUFORMH", {{"ANKETNO", no}, {"SIRANO", 9}, {"ACIKM", " "}, {"PUANM", 10}});
        // The text in ACIKM is what makes a line an answer, so 0 points with a text still count as
        // a score of 0, as for question 2 of sheet B.
        for (const auto& [s, p] : cevaplar)
            insert("SORUFORMH", {{"ANKETNO", no}, {"SIRANO", s}, {"ACIKM", "cevap"}, {"PUANM", p}});
    }
    // Criteria for March 2010 on form F1. The two flags of a question are its row and its trend;
    // only question 2 asks for a trend. karne chooses between the card, which also looks back at
    // earlier months, and the report, which keeps to the chosen ones.
    AnketAnalizKriter kriter(AnketKapsam k, const char* deger, bool karne = true)
    {
        AnketAnalizKriter c;
        c.Kapsam = k;
        c.Deger = QString::fromUtf8(deger);
        c.Karne = karne;
        c.Donem1 = c.Donem2 = QDate(2010, 3, 15);
        c.FormNo = "F1";
        c.Sorular = {{1, "Teknisyen ilgili miydi", true, false},
                     {2, "İş zamanında bitti mi", true, true},
                     {3, "Yorumunuz", true, false}};
        return c;
    }
    // One line per month: label, mean, number of sheets, running weighted mean. Two fixed decimals
    // let the tests compare text instead of rounding doubles.
    static QStringList trend(const QList<AnketTrendSatiri>& t)
    {
        QStringList out;
        for (const AnketTrendSatiri& r : t)
            out << QStringLiteral("%1 %2 %3 %4").arg(r.YILAY).arg(r.PUANORT, 0, 'f', 2).arg(r.ADET).arg(r.AGIRLIKLIORT, 0, 'f', 2);
        return out;
    }
    vx::testing::OpenedWindows windows;
};

TEST_F(SurveyStatistics, AServiceCardCountsScoresAndTrends)
{
    // The card's trend reaches back to sheet C, while ANKETCNT stays with March. C alone gives
    // 100; A and B average (75 + 25) / 2 = 50, and the running mean becomes (100*1 + 50*2) / 3 =
    // 66.67.
    const AnketAnalizi a = anketAnaliziYap(db(), kriter(AnketKapsam::YetkiliServis, "S1"));
    const AnketGenelBilgi& g = a.Genel;
    EXPECT_TRUE(g.Var);
    EXPECT_EQ(QStringList({g.KODU, g.FIRMA, g.SEHIR, g.TEMSILCI, g.BOLGEKOD, g.TEKN}),
              QStringList({"S1", "Birinci Servis", "İSTANBUL", "Sorumlu Selim", "B1", ""}));
    // February's slips of S1; January's slip 103 and S2's are outside.
    EXPECT_EQ(QList<int>({g.ARZCNT, g.ARZGCNT, g.ARZSCNT, g.ARZCCNT, g.ARZRCNT}), QList<int>({4, 2, 1, 0, 1}));
    // March's scored sheets: A and B (D has no slip, E no answer).
    EXPECT_EQ(g.ANKETCNT, 2);
    // Survey months 2010-02 and 2010-03, labelled with the service months before them.
    EXPECT_EQ(trend(a.Trend), QStringList({"2010-01 100.00 1 100.00", "2010-02 50.00 2 66.67"}));
    // Stops here on an empty list, since first() needs an element.
    ASSERT_EQ(a.Teknisyenler.size(), 1);
    const AnketTeknisyenPuani& t = a.Teknisyenler.first();
    EXPECT_EQ(QStringList({t.YSKODU, t.TEKN, t.ADSOYAD}), QStringList({"S1", "T1", "Ali Usta"}));
    EXPECT_DOUBLE_EQ(t.PUANORT, 75); // question 1 only: 100 and 50
    EXPECT_EQ(t.ANKETCNT, 2);
    EXPECT_EQ(t.SERVISCNT, 3); // slips 101, 102 and 104 in February
    // Question 2's maximum is its greatest score 10 (not its first, 5); question 3 has none.
    ASSERT_EQ(a.Sorular.size(), 3);
    EXPECT_DOUBLE_EQ(a.Sorular[0].PUANORT, 75);
    // Sheet A gave 5 of 10 and B 0 of 10, so (50 + 0) / 2 = 25. With the first listed score 5 as
    // maximum it would be 50.
    EXPECT_DOUBLE_EQ(a.Sorular[1].PUANORT, 25);
    // Without a maximum there is nothing to divide by, and the question stays in the list with 0.
    EXPECT_DOUBLE_EQ(a.Sorular[2].PUANORT, 0);
    ASSERT_TRUE(a.SoruTrendleri.contains(2));
    // C gave 10 of 10, then March 25 over two sheets: (100*1 + 25*2) / 3 = 50.
    EXPECT_EQ(trend(a.SoruTrendleri.value(2)), QStringList({"2010-01 100.00 1 100.00", "2010-02 25.00 2 50.00"}));
    EXPECT_FALSE(a.SoruTrendleri.contains(1));
}

TEST_F(SurveyStatistics, ScopesNarrowTheServices)
{
    // For the whole country the three sheets are A, B and F, and the five slips are February's
    // 101, 102, 104, 105 and 106. Both services lie in region B1, so that scope must give the same
    // numbers.
    const struct {
        AnketKapsam k;
        const char* deger;
        int anket, arz;
        const char* tekn;
    } cases[] = {{AnketKapsam::Turkiye, "", 3, 5, "S1 T1|S2 T2"},
                 {AnketKapsam::Bolge, "B1", 3, 5, "S1 T1|S2 T2"},
                 {AnketKapsam::Sehir, "ANKARA", 1, 1, "S2 T2"},
                 {AnketKapsam::ServisSorumlusu, "P9", 2, 4, "S1 T1"},
                 {AnketKapsam::Teknisyen, "T2", 1, 1, "S2 T2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deger);
        const AnketAnalizi a = anketAnaliziYap(db(), kriter(c.k, c.deger, false));
        EXPECT_EQ(a.Genel.ANKETCNT, c.anket);
        EXPECT_EQ(a.Genel.ARZCNT, c.arz);
        QStringList t;
        for (const AnketTeknisyenPuani& p : a.Teknisyenler) t << p.YSKODU + u' ' + p.TEKN;
        EXPECT_EQ(t.join(u'|'), QString::fromLatin1(c.tekn));
    }
    // The technician scope scores only the technician questions: sheet F's question 1 scored 0.
    const AnketAnalizi t = anketAnaliziYap(db(), kriter(AnketKapsam::Teknisyen, "T2", false));
    EXPECT_EQ(t.Genel.TEKNADI, "Veli Usta");
    EXPECT_EQ(trend(t.Trend), QStringList({"2010-02 0.00 1 0.00"}));
    // "Rapor" keeps only the surveys of the chosen months: February's sheet C drops out.
    EXPECT_EQ(trend(anketAnaliziYap(db(), kriter(AnketKapsam::YetkiliServis, "S1", false)).Trend),
              QStringList({"2010-02 50.00 2 50.00"}));
}

TEST_F(SurveyStatistics, TheThresholdLeavesAServiceOutAndTheCardIsRefused)
{
    // S1 has three sheets of the form in March (A, B and E; D has no slip) and one in February.
    db().exec("UPDATE SORUFORM SET KARNEADET=3");
    // The threshold counts A, B and E, so S1 just reaches 3 although only two sheets are scored.
    // S2 goes with its slip too, which takes the slips from five to four.
    const AnketAnalizi rapor = anketAnaliziYap(db(), kriter(AnketKapsam::Turkiye, "", false));
    EXPECT_EQ(rapor.Genel.ANKETCNT, 2) << "S2 with one sheet is left out";
    EXPECT_EQ(rapor.Genel.ARZCNT, 4);
    EXPECT_EQ(trend(rapor.Trend), QStringList({"2010-02 50.00 2 50.00"}));
    // "Karne": the service passes the threshold, but has only two scored sheets.
    EXPECT_THROW(anketAnaliziYap(db(), kriter(AnketKapsam::YetkiliServis, "S1")), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Belirtilen şartlara uygun kayıt bulunamadı."});
    dialogs.clear();
    // With no service left, the report comes back empty without a refusal; only the card throws.
    db().exec("UPDATE SORUFORM SET KARNEADET=4");
    const AnketAnalizi yok = anketAnaliziYap(db(), kriter(AnketKapsam::YetkiliServis, "S1", false));
    EXPECT_FALSE(yok.Genel.Var);
    EXPECT_EQ(yok.Genel.ARZCNT, 0);
    EXPECT_TRUE(yok.Trend.isEmpty());
    EXPECT_TRUE(yok.Teknisyenler.isEmpty());
    // Reaching the threshold exactly is enough. It applies month by month: February's single sheet
    // falls out of the trend, and the running mean starts at March's 50.
    db().exec("UPDATE SORUFORM SET KARNEADET=2");
    const AnketAnalizi iki = anketAnaliziYap(db(), kriter(AnketKapsam::YetkiliServis, "S1"));
    EXPECT_EQ(iki.Genel.ANKETCNT, 2);
    EXPECT_EQ(trend(iki.Trend), QStringList({"2010-02 50.00 2 50.00"})) << "February had one sheet";
}

TEST_F(SurveyStatistics, RefusalsComeInOrderBeforeAnythingIsRead)
{
    // Several cases carry more than one fault to pin the order: scope value, then dates, then
    // form. The first has a blank region, no end date and no form, yet only the region is
    // reported. A single blank counts as not entered.
    const struct {
        AnketKapsam k;
        const char* deger;
        QDate d1, d2;
        const char* form;
        const char* mesaj;
    } cases[] = {
        {AnketKapsam::Bolge, " ", QDate(2010, 3, 1), QDate(), "", "\"Bölge Kodu\" girilmemiş"},
        {AnketKapsam::Sehir, "", QDate(2010, 3, 1), QDate(2010, 3, 1), "F1", "\"Şehir\" girilmemiş"},
        {AnketKapsam::ServisSorumlusu, "", QDate(2010, 3, 1), QDate(2010, 3, 1), "F1", "\"Servis Sorumlusu\" girilmemiş"},
        {AnketKapsam::YetkiliServis, "", QDate(2010, 3, 1), QDate(2010, 3, 1), "F1", "\"Yetkili Servis Kodu\" girilmemiş"},
        {AnketKapsam::Teknisyen, "", QDate(2010, 3, 1), QDate(2010, 3, 1), "F1", "\"Teknisyen Kodu\" girilmemiş"},
        {AnketKapsam::Turkiye, "", QDate(), QDate(2010, 3, 1), "", "\"Dönem Tarihi\" girilmemiş"},
        {AnketKapsam::Turkiye, "", QDate(2010, 4, 1), QDate(2010, 3, 31), "", "\"Dönem Tarihi\" hatalı girilmiş"},
        {AnketKapsam::Turkiye, "", QDate(2010, 3, 1), QDate(2010, 3, 1), " ", "\"Anket Form Kodu\" girilmemiş"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mesaj);
        // Each case expects exactly one message, so those of the case before must go first.
        dialogs.clear();
        AnketAnalizKriter k = kriter(c.k, c.deger);
        k.Donem1 = c.d1;
        k.Donem2 = c.d2;
        k.FormNo = QString::fromUtf8(c.form);
        EXPECT_THROW(anketAnaliziYap(db(), k), SilentAbort);
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.mesaj)});
        EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
    }
}

TEST_F(SurveyStatistics, TheScreenPrintsMailsAndFillsTheTechnicianGrid)
{
    QTemporaryDir dir;
    // The mailed PDF is written here, which keeps it inside the temporary directory.
    session().MailTempKlasoru = dir.filePath("mail");
    auto* f = serkart_anketanalizAc(true, "S1");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->rdbtnYetSer->isChecked());
    EXPECT_TRUE(f->edtYetSer->isEnabled());
    EXPECT_FALSE(f->edtBolge->isEnabled());
    // Setting the form code loads its questions; the boxes used below exist only after this.
    f->EdtSoruFormNo->setText("F1");
    ASSERT_EQ(f->Sorular.size(), 3);
    // A day inside the month moves to the month's last day, and the start date follows to its
    // first.
    f->edtDonemTar2->setDate(QDate(2010, 3, 15));
    EXPECT_EQ(f->edtDonemTar2->date(), QDate(2010, 3, 31));
    EXPECT_EQ(f->edtDonemTar1->date(), QDate(2010, 3, 1)) << "a card is one month";
    EXPECT_FALSE(f->edtDonemTar1->isEnabled());
    // The list counts from 0: this is question 3, the next line question 2.
    f->Sorular[2].Goster->setChecked(false);
    f->Sorular[1].Trend->setChecked(true);

    const QString pdf = dir.filePath("karne.pdf");
    {
        // Printing goes into the file while capture lives, so the block ends before the PDF is
        // read.
        auto capture = vx::testing::printIntoPdf(pdf);
        f->btnRapor->click();
    }
    // A refusal would leave no card to read, so its text is shown here instead of a row of
    // misleading failures.
    ASSERT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
    const QString text = vx::testing::pdfText(pdf);
    // The service period prints with its last day included, though the engine holds 1 March as its
    // open end. The running mean prints with a decimal comma.
    for (const char* s : {"YETKİLİ SERVİS ANKET İSTATİSTİKLERİ", "01.02.2010 - 28.02.2010", "Birinci Servis", "Sorumlu Selim",
                          "Ali Usta", "2010-01", "66,67", "1. Teknisyen ilgili miydi", "2. İş zamanında bitti mi"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(text.contains("3. Yorumunuz")) << "its first box is not ticked";
    EXPECT_EQ(text.count(QString::fromUtf8("2. İş zamanında bitti mi")), 2) << "its row and its trend chart";
    EXPECT_EQ(f->cxGridPersonel->dataSet()->RecordCount(), 1);
    EXPECT_EQ(f->cxGridPersonel->dataSet()->FieldByName("ADSOYAD").asString(), "Ali Usta");
    EXPECT_EQ(f->cxGridPersonel->dataSet()->FieldByName("PUANORT").caption(), "Puan Ort.");

    // "Pers. Puanları Excel Dökümü": the technicians' grid as the user's workbook, read back.
    {
        QTemporaryDir genel;
        session().GenelKlasor = genel.path();
        // Must exist before the click, as it records the file the export opens.
        vx::testing::OpenedFiles opened;
        // Puts the real export behind the seam for this block, so that a workbook is really
        // written.
        auto excel = formSeams().cxGridExcelAc.scoped([](DataGrid* g) { cxGridExcelAc(g); });
        dialogs.clear();
        f->BtnExcel->click();
        ASSERT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
        const QString path = QDir(genel.path()).filePath(session().KullaniciKodu + "Sheet1.xlsx");
        ASSERT_EQ(opened.paths, QStringList{path});
        const auto x = vx::testing::readXlsx(path);
        ASSERT_TRUE(x.ok);
        QHash<QString, QString> sutun; // caption -> column letter
        // Columns are found by the caption in row 1, so the checks do not depend on the grid's
        // column order.
        for (char c = 'A'; c <= 'J'; ++c) sutun.insert(x.text(QString(QChar(c)) + "1"), QString(QChar(c)));
        ASSERT_TRUE(sutun.contains("Puan Ort.")) << QStringList(sutun.keys()).join(" | ").toStdString();
        const QString ad = sutun.value(f->cxGridPersonel->dataSet()->FieldByName("ADSOYAD").caption());
        // Without a column letter the next check would look up "2", which is no cell.
        ASSERT_FALSE(ad.isEmpty());
        EXPECT_EQ(x.text(ad + "2"), "Ali Usta");
        // The score must be stored as a number; a text "75" would pass the value check below but
        // not this one.
        EXPECT_EQ(x.typeOf.value(sutun.value("Puan Ort.") + "2"), "n");
        EXPECT_DOUBLE_EQ(x.text(sutun.value("Puan Ort.") + "2").toDouble(), 75);
        EXPECT_FALSE(x.cells.contains("A3")) << "one technician";
    }

    // The mail: the card as a PDF under the service's code, to the service's address.
    QStringList adresler;
    // Declared before the opener, whose handler writes into them by reference.
    QString konu, ek;
    // Stands in for the mail form: it keeps the recipients, subject and attachment it was given
    // and opens no window.
    ScopedFormOpener mail(QStringLiteral("Tfmailsend"), [&](const FormOptions& o) -> QWidget* {
        const QStringList a = o.ek.value("Adresler").toStringList();
        const QString k = o.ek.value("Konu").toString();
        const QString e = o.ek.value("EkDosya").toString();
        adresler = a;
        konu = k;
        ek = e;
        return static_cast<QWidget*>(nullptr);
        return nullptr;
    });
    // Runs the real report engine, so the attachment is a PDF that can be read back.
    auto engine = raporYazdirSeam().scoped([](const RaporYazdirIstegi& r) { raporYazdir(r); });
    f->btnMail->click();
    EXPECT_EQ(konu, "Yetkili Servis Anket Karnesi");
    EXPECT_EQ(adresler, QStringList{"s1@servis.test"});
    EXPECT_EQ(ek, QDir(session().MailTempKlasoru).filePath("S1.pdf"));
    EXPECT_TRUE(vx::testing::pdfText(ek).contains("YETKİLİ SERVİS ANKET İSTATİSTİKLERİ"));

    // The whole country: no service labels, "TÜRKİYE.pdf", no recipient.
    f->rdbtnTurkiye->click();
    EXPECT_FALSE(f->edtYetSer->isEnabled());
    f->btnMail->click();
    EXPECT_EQ(konu, "Türkiye Genel Anket Karnesi");
    // The list still held S1's address from the first mail, so an empty one shows that this mail
    // passed its own recipients.
    EXPECT_TRUE(adresler.isEmpty());
    EXPECT_TRUE(ek.endsWith(QString::fromUtf8("TÜRKİYE.pdf")));
    const QString genel = vx::testing::pdfText(ek);
    EXPECT_TRUE(genel.contains("TÜRKİYE GENEL ANKET İSTATİSTİKLERİ"));
    EXPECT_FALSE(genel.contains("Birinci Servis"));
    EXPECT_FALSE(genel.contains("Servis Sorumlusu :"));
    f->close();
}

TEST_F(SurveyStatistics, TheGeneralScreenHidesTheServiceScopeAndTheTechnicianListsItsQuestions)
{
    auto* f = serkart_anketanalizAc(false, QString());
    EXPECT_TRUE(f->rdbtnTurkiye->isChecked());
    // isHidden() tells that the widget itself was hidden; isVisible() would also be false merely
    // because its window is not shown.
    EXPECT_TRUE(f->rdbtnYetSer->isHidden());
    EXPECT_TRUE(f->edtYetSer->isHidden());
    f->EdtSoruFormNo->setText("F1");
    EXPECT_EQ(f->Sorular.size(), 3);
    // Choosing the technician scope builds the question list again with the technician questions
    // only, which leaves question 1.
    f->rdbtnTeknisyen->click();
    ASSERT_EQ(f->Sorular.size(), 1);
    EXPECT_EQ(f->Sorular.first().SiraNo, 1);
    // No technician was entered, so the screen passes on the engine's refusal for that scope.
    f->btnRapor->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"\"Teknisyen Kodu\" girilmemiş"});
    // A report may span several months, so the start date opens for entry, unlike on the card.
    f->rdRapor->click();
    EXPECT_TRUE(f->edtDonemTar1->isEnabled());
    f->close();
}

} // namespace
