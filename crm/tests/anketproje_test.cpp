// Survey projects: the sample, the draw per technician, rebuilds, replacements and cancelling,
// on the engine of the run.
#include "core/tests/businessfixture.h"
#include "crm/anketproje.h"

#include <QDateTime>
#include <QSet>

#include <latch>
#include <thread>

using namespace vx;

namespace {

// 278 agrees with the usual sample formula for a finite population, N·p·q·t² / (d²·(N−1) +
// p·q·t²): 960.4 / 3.4579 = 277.7.
TEST(AnketOrneklem, SampleSizeAndPerTechnicianCounts)
{
    const AnketDegerleri v{0.5, 0.5, 1.96, 0.05};
    EXPECT_EQ(anketOrneklem(1000, v), 278.0);
    EXPECT_NEAR(278.0 / 1000, 0.278, 1e-12);
    EXPECT_EQ(anketOrneklem(0, v), 0.0);
    // 25 × 0.278 = 6.95 gives 7. For 5 the share is 1.39, raised to the minimum of 3; for 2 the
    // minimum is cut to the 2 customers there are.
    struct Case {
        int c;
        int k;
    } cases[] = {{25, 7}, {10, 3}, {5, 3}, {2, 2}, {0, 0}, {1000, 278}};
    for (const Case& c : cases) EXPECT_EQ(anketTeknisyenAdedi(c.c, 0.278), c.k) << c.c;
    EXPECT_EQ(anketTeknisyenAdedi(10, 0.25), 3);  // 2.5 goes to the even 2, then the minimum
    EXPECT_EQ(anketTeknisyenAdedi(26, 0.25), 6);  // 6.5 goes to 6
    EXPECT_EQ(anketTeknisyenAdedi(30, 0.25), 8);  // 7.5 goes to 8
    QString hata;
    // Values left at their defaults give no sample size at all, and the message names the
    // parameters to fill in.
    EXPECT_FALSE(anketOrneklem(1000, AnketDegerleri{}, &hata));
    EXPECT_TRUE(hata.contains("ANKETDEGERP") && hata.contains("ANKETDEGERD")) << hata.toStdString();
}

TEST(AnketOrneklem, MonthBeforeTheChosenOneAndTheSurveyAge)
{
    // January reaches back into the year before, and March 2012 gives a February of 29 days.
    EXPECT_EQ(anketDonemTarihleri(2010, 1), std::make_pair(QDate(2009, 12, 1), QDate(2009, 12, 31)));
    EXPECT_EQ(anketDonemTarihleri(2012, 3), std::make_pair(QDate(2012, 2, 1), QDate(2012, 2, 29)));
    // A year of 0 gives invalid dates instead of some distant month.
    EXPECT_FALSE(anketDonemTarihleri(0, 3).first.isValid());
    // The 31st shows how short months are handled: one month back is 29 February 2024, thirteen
    // back 28 February 2023. An empty unit counts months.
    const QDate o(2024, 3, 31);
    struct Case {
        const char* birim;
        int n;
        QDate sinir;
    } cases[] = {{"Gün", 10, QDate(2024, 3, 21)}, {"Hafta", 2, QDate(2024, 3, 17)},
                 {"Ay", 1, QDate(2024, 2, 29)},   {"Yıl", 1, QDate(2023, 3, 31)},
                 {"", 13, QDate(2023, 2, 28)}};
    for (const Case& c : cases) EXPECT_EQ(anketYasSiniri(o, c.n, QString::fromUtf8(c.birim)), c.sinir) << c.birim;
}

// Holds a small firm whose matching customers are known by number, and the criteria k that fit
// them. A test changes k or the tables, calls create and counts the lines, with messages and
// questions recorded on the side.
class SurveyProjects : public vx::testing::BusinessTest {
public:
    SurveyProjects()
        : BusinessTest({"YSAHA", "NOLAR", "KULLAN", "KART", "ARZ", "TEKNIKT", "SORUFORM", "SORUFORMM", "SORUFORMH",
                        "ANKETPRJM", "ANKETPRJH", "ANKETPRJKLIST", "PERS"})
    {
        insert("KULLAN", {{"KNO", "77"}, {"ADI", "Anketör"}});
        insert("SORUFORM", {{"FORMNO", "F1"}, {"ACIKLAMA", "Memnuniyet"}, {"ANKETMI", "E"}, {"ANKETADET", 0}});
        // For 42 customers these values give 42 · 0.25 · 4 / (0.0625 · 41 + 1) = 42 / 3.5625 =
        // 11.8, the n of 12 below.
        param("ANKETDEGERP", "0.5");
        param("ANKETDEGERQ", "0.5");
        param("ANKETDEGERT", "2");
        param("ANKETDEGERD", "0.25");
        // 42 customers of December 2009: 25, 10, 5 and 2 per technician; n = 12, r = 12/42.
        int no = 0;
        // The codes run on over the teams: C001 to C025 belong to T1, C026 to C035 to T2, C036 to
        // C040 to T3, C041 and C042 to T4. Later tests rely on these blocks.
        const std::pair<const char*, int> teams[] = {{"T1", 25}, {"T2", 10}, {"T3", 5}, {"T4", 2}};
        for (const auto& [tekn, c] : teams)
            for (int i = 0; i < c; ++i) customer(QStringLiteral("C%1").arg(++no, 3, 10, QChar('0')), tekn);
        // An earlier slip of another technician: the line keeps the later one's.
        slip(1, "C001", "T9", vx::testing::day(2009, 12, 2));
        // Left out: a slip without technician, one outside the month, one of another status.
        insert("KART", {{"KODU", "X1"}});
        slip(9001, "X1", "", vx::testing::day(2009, 12, 5));
        insert("KART", {{"KODU", "X2"}});
        slip(9002, "X2", "T1", vx::testing::day(2009, 11, 30));
        insert("KART", {{"KODU", "X3"}});
        slip(9003, "X3", "T1", vx::testing::day(2009, 12, 5), "2");
        k.kno = "77";
        k.formNo = "F1";
        k.yil = 2010;
        k.ayAdi = "OCAK";
        // January 2010 is chosen, so the slips that count are those of 1 to 31 December 2009.
        std::tie(k.tarih1, k.tarih2) = anketDonemTarihleri(2010, 1);
        k.durumlar = {"1"};
    }
    void customer(const QString& kodu, const char* tekn)
    {
        insert("KART", {{"KODU", kodu}, {"CKP", "A"}});
        // Numbered by the slips already stored, so C001 gets 1000 and C002 gets 1001. The
        // constructor adds its other slips after the customers, which keeps these numbers fixed.
        slip(1000 + count("ARZ"), kodu, tekn, vx::testing::day(2009, 12, 10));
    }
    // The default status "1" is the one in k.durumlar, so a slip counts unless the test says
    // otherwise.
    void slip(double afis, const QString& kodu, const char* tekn, const QDateTime& gtarih, const char* islah = "1")
    {
        insert("ARZ", {{"AFIS", afis}, {"KODU", kodu}, {"TEKN", tekn}, {"GTARIH", gtarih}, {"ISLAH", islah}});
    }
    // Answers the overwrite question with the given value and keeps its text in asked, so a test
    // can also see that nothing was asked.
    double create(bool overwrite = true)
    {
        return anketProjeOlustur(db(), k, [&](const QString& q) {
            asked << q;
            return overwrite;
        });
    }
    // Selected lines per technician.
    QStringList selection(double no)
    {
        return rows("SELECT TEKN, COUNT(*) FROM ANKETPRJH WHERE ANKPRJMNO=:N AND ANKETYAP='E' GROUP BY TEKN ORDER BY TEKN",
                    {{"N", no}});
    }
    AnketKriter k;
    QStringList asked;
};

TEST_F(SurveyProjects, CreationDrawsPerTechnician)
{
    const double no = create();
    ASSERT_GT(no, 0) << dialogs.texts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(rows("SELECT PROJEADI, FORMNO, KNO, TAMAMLANDI FROM ANKETPRJM"), QStringList{"2010 OCAK|F1|77|"});
    // Every matching customer gets a line, drawn or not; ANKETYAP marks the drawn ones.
    EXPECT_EQ(count("ANKETPRJH"), 42);
    // With r = 12/42 the shares are 7.1, 2.9, 1.4 and 0.6. The last two go to the minimum of 3,
    // but T4 has only 2 customers, so 15 are drawn where n is 12.
    EXPECT_EQ(selection(no), (QStringList{"T1|7", "T2|3", "T3|3", "T4|2"}));
    // Only slip and technician are compared, because whether C001 is drawn changes from run to
    // run.
    EXPECT_EQ(rows("SELECT AFIS, TEKN, ANKETYAP FROM ANKETPRJH WHERE KODU='C001'").value(0).section('|', 0, 1),
              "1000|T1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM ANKETPRJH WHERE KODU LIKE 'X%'").toInt(), 0);
}

// The technician's code in another case on some slips is still the same technician: his 25
// lines get 7, not 6 of 20 and 3 of 5.
TEST_F(SurveyProjects, ATechnicianCodeInAnotherCaseIsTheSameTechnician)
{
    db().exec("UPDATE ARZ SET TEKN='t1' WHERE KODU IN ('C001', 'C002', 'C003', 'C004', 'C005')");
    const double no = create();
    // The column compares without case: both spellings.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ANKETPRJH WHERE ANKPRJMNO=:N AND ANKETYAP='E' AND TEKN='T1'", {{"N", no}}).toInt(), 7);
    // The same total as without the change, 7 + 3 + 3 + 2.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ANKETPRJH WHERE ANKETYAP='E'").toInt(), 15);
}

// Each rebuild draws again: the same seven of T1's 25 customers five times over would be a fixed pick.
TEST_F(SurveyProjects, EachRebuildDrawsAgain)
{
    QSet<QString> draws;
    for (int i = 0; i < 5; ++i) {
        const double no = create();
        // Sorted by code, so two draws of the same customers give the same text whatever order
        // they were drawn in.
        draws.insert(rows("SELECT KODU FROM ANKETPRJH WHERE ANKPRJMNO=:N AND ANKETYAP='E' AND TEKN='T1' ORDER BY KODU",
                          {{"N", no}})
                         .join(','));
        EXPECT_EQ(selection(no), (QStringList{"T1|7", "T2|3", "T3|3", "T4|2"}));
    }
    // There are 480,700 ways to take 7 of 25, so five equal draws by chance are practically ruled
    // out.
    EXPECT_GT(draws.size(), 1);
}

TEST_F(SurveyProjects, TheChecksStopInOrderAndWriteNothing)
{
    // The first two cases break two rules at once and expect just the earlier message, which fixes
    // the order of the checks. C001 in the service code case is a customer in KART, and that
    // doesn't make it a service.
    struct Case {
        std::function<void(AnketKriter&)> change;
        const char* message;
    } cases[] = {
        {[](AnketKriter& c) { c.kno.clear(); c.formNo.clear(); }, "\"Kullanıcı Kodu\" girilmemiş"},
        {[](AnketKriter& c) { c.formNo.clear(); c.yil = 0; }, "\"Anket Form Kodu\" girilmemiş"},
        {[](AnketKriter& c) { c.yetkiliServisModu = true; }, "\"Yetkili Servis Kodu\" girilmemiş"},
        {[](AnketKriter& c) { c.yil = 0; c.ayAdi.clear(); }, "\"Yıl\" girilmemiş"},
        {[](AnketKriter& c) { c.ayAdi.clear(); }, "\"Dönem\" girilmemiş"},
        {[](AnketKriter& c) { c.kno = "00"; }, "\"Kullanıcı Kodu\" bulunamadı."},
        {[](AnketKriter& c) { c.formNo = "YOK"; }, "\"Anket Form Kodu\" bulunamadı."},
        {[](AnketKriter& c) { c.yetkiliServisModu = true; c.ysKodu = "C001"; }, "\"Yetkili Servis Kodu\" bulunamadı."},
        {[](AnketKriter& c) { c.durumlar.clear(); }, "\"Takip Kodu\" seçilmedi."},
    };
    for (const Case& c : cases) {
        // The change is made on the fixture's own k, so it is put back before the next case.
        AnketKriter saved = k;
        c.change(k);
        dialogs.clear();
        // The user has already been told by the message; SilentAbort only ends the action.
        EXPECT_THROW(create(), SilentAbort) << c.message;
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(count("ANKETPRJM"), 0);
        k = saved;
    }
}

TEST_F(SurveyProjects, BadParametersAreNamedAndNothingIsWritten)
{
    param("ANKETDEGERP", "");
    param("ANKETDEGERQ", "");
    param("ANKETDEGERT", "");
    param("ANKETDEGERD", "");
    EXPECT_THROW(create(), SilentAbort);
    // Four empty parameters still give a single message.
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.lastText().contains("ANKETDEGERT")) << dialogs.lastText().toStdString();
    // Text that is no number is refused like an empty value, and the parameter is named.
    param("ANKETDEGERD", "yüzde beş");
    dialogs.clear();
    EXPECT_THROW(create(), SilentAbort);
    EXPECT_TRUE(dialogs.lastText().contains("ANKETDEGERD")) << dialogs.lastText().toStdString();
    // The counts can't be negative, so a sum of 0 means both tables are empty.
    EXPECT_EQ(count("ANKETPRJM") + count("ANKETPRJH"), 0);
}

TEST_F(SurveyProjects, ARefusedRebuildLeavesTheOldProjectAsItWas)
{
    const double no = create();
    // Includes ANKETYAP, so a new draw would show as well as lost lines.
    const QStringList before = rows("SELECT KODU, ANKETYAP, AFIS, TEKN FROM ANKETPRJH ORDER BY KODU");
    // Above the 42 matching customers, so the rebuild is refused after the user has agreed to
    // overwrite.
    db().exec("UPDATE SORUFORM SET ANKETADET=300");
    EXPECT_THROW(create(), SilentAbort);
    // One question only: the first creation found no project of that name and didn't ask.
    EXPECT_EQ(asked, QStringList{"\"2010 OCAK\" isimli bir proje var üzerine yazılsın mı?"});
    EXPECT_EQ(dialogs.texts(), QStringList{"Listelenecek Kayıt Sayısı 300 den fazla olmalıdır."});
    EXPECT_EQ(rows("SELECT KODU, ANKETYAP, AFIS, TEKN FROM ANKETPRJH ORDER BY KODU"), before);
    EXPECT_EQ(rows("SELECT ANKPRJMNO FROM ANKETPRJM"), QStringList{QString::number(no)});
}

TEST_F(SurveyProjects, RebuildKeepsTheNumberAndTheSheets_NoKeepsEverything)
{
    const double no = create();
    insert("SORUFORMM", {{"ANKETNO", 500}, {"FORMNO", "F1"}, {"KODU", "C001"}, {"ANKPRJMNO", no}});
    // Makes the stored project differ from what a rebuild would write, in header and lines, so
    // that both answers leave a visible trace.
    db().exec("UPDATE ANKETPRJM SET TAMAMLANDI='E', KNO='55'");
    db().exec("DELETE FROM ANKETPRJH WHERE KODU='C002'");
    // Answering no returns 0, and the 41 lines show that the deleted one was not filled in again.
    EXPECT_EQ(create(false), 0);
    EXPECT_EQ(rows("SELECT TAMAMLANDI, KNO FROM ANKETPRJM"), QStringList{"E|55"});
    EXPECT_EQ(count("ANKETPRJH"), 41);
    EXPECT_EQ(create(true), no);
    // The rebuild clears the completion mark and takes the user from the criteria.
    EXPECT_EQ(rows("SELECT TAMAMLANDI, KNO FROM ANKETPRJM"), QStringList{"|77"});
    EXPECT_EQ(count("ANKETPRJH"), 42);
    // The sheet is still tied to the project because the number was kept.
    EXPECT_EQ(rows("SELECT ANKPRJMNO FROM SORUFORMM"), QStringList{QString::number(no)});
}

TEST_F(SurveyProjects, NoMatchingCustomerGivesAnEmptyProject)
{
    // A day without slips. With ANKETADET 0 there is no minimum to miss, so the project is made
    // without lines.
    k.tarih1 = k.tarih2 = QDate(2001, 1, 1);
    const double no = create();
    EXPECT_GT(no, 0);
    EXPECT_EQ(count("ANKETPRJM"), 1);
    EXPECT_EQ(count("ANKETPRJH"), 0);
}

TEST_F(SurveyProjects, RangesAndSurveyAgeNarrowTheCustomers)
{
    k.kodu1 = "C010";
    k.kodu2 = "C019";
    // C010 to C019 with both ends included.
    EXPECT_EQ(anketEslesenSayisi(db(), k), 10);
    k.kodu2.clear(); // up to "ZZZZZZZZZZZZZZZ": X codes are out for their slips
    // C010 to C042.
    EXPECT_EQ(anketEslesenSayisi(db(), k), 33);
    k.kodu1.clear();
    insert("SORUFORMM", {{"ANKETNO", 1}, {"FORMNO", "F1"}, {"KODU", "C001"}, {"TARIH", vx::testing::day(2024, 3, 1)}});
    insert("SORUFORMM", {{"ANKETNO", 2}, {"FORMNO", "F1"}, {"KODU", "C002"}, {"TARIH", vx::testing::day(2023, 1, 1)}});
    k.periyot = 1; // a month before 15 March 2024
    // C001 was surveyed on 1 March, after the limit of 15 February, and drops out; the survey of
    // C002 is old enough.
    EXPECT_EQ(anketEslesenSayisi(db(), k), 41);
    k.periyotBirimi = "Gün";
    k.periyot = 10;
    // Ten days back is 5 March, so the survey of 1 March no longer stands in the way.
    EXPECT_EQ(anketEslesenSayisi(db(), k), 42);
    // Any earlier survey excludes now, however old, so C001 and C002 both go.
    k.hicAnketYapilmamis = true;
    EXPECT_EQ(anketEslesenSayisi(db(), k), 40);
}

TEST_F(SurveyProjects, ReplacementSkipsRecentBlackListEntries)
{
    const double no = create();
    // With every line drawn, the two reset next are the only candidates to step in.
    db().exec("UPDATE ANKETPRJH SET ANKETYAP='E'");
    db().exec("UPDATE ANKETPRJH SET ANKETYAP='H' WHERE KODU IN ('C030', 'C031')");
    // Taken from the database, so the ages below don't depend on the clock of the machine running
    // the test.
    const QDateTime now = value("SELECT " + db().dialect().currentTimestamp()).toDateTime();
    insert("ANKETPRJKLIST", {{"KODU", "C030"}, {"TARIH", now.addMonths(-5)}});
    insert("ANKETPRJKLIST", {{"KODU", "C031"}, {"TARIH", now.addMonths(-7)}});
    insert("ANKETPRJKLIST", {{"KODU", "C001"}, {"TARIH", now.addYears(-2)}});
    // C030, listed 5 months ago, is still held back; C031, after 7 months, may step in.
    EXPECT_EQ(anketMusteriDegistir(db(), no, "C001", [] { return true; }), "C031");
    EXPECT_EQ(rows("SELECT KODU FROM ANKETPRJH WHERE ANKETYAP='H' ORDER BY KODU"), (QStringList{"C001", "C030"}));
    const QStringList entries = rows("SELECT TARIH FROM ANKETPRJKLIST WHERE KODU='C001'");
    // The two-year-old entry of C001 is replaced by a fresh one, not joined by a second.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_GT(QDateTime::fromString(entries[0], Qt::ISODate), now.addDays(-1)) << entries[0].toStdString();
    // C001 is listed now and C030 still: no replacement, nothing changes.
    bool asked = false;
    // The callback would set asked, so the flag also shows that no question comes without a
    // candidate.
    EXPECT_EQ(anketMusteriDegistir(db(), no, "C002", [&] { return asked = true; }), QString());
    EXPECT_FALSE(asked);
    EXPECT_EQ(value("SELECT ANKETYAP FROM ANKETPRJH WHERE KODU='C002'").toString(), "E");
}

TEST_F(SurveyProjects, CancelDeletesAnswersSheetsLinesAndHeader)
{
    const double no = create();
    // Project 900 has the same customer and form, so only the project number can tell its rows
    // apart.
    insert("ANKETPRJM", {{"ANKPRJMNO", 900}, {"PROJEADI", "Başka"}});
    insert("ANKETPRJH", {{"ANKPRJMNO", 900}, {"KODU", "C001"}});
    insert("SORUFORMM", {{"ANKETNO", 1}, {"FORMNO", "F1"}, {"KODU", "C001"}, {"ANKPRJMNO", no}});
    // Answers carry just the sheet number; which project they belong to is known only through the
    // sheet.
    insert("SORUFORMH", {{"ANKETNO", 1}, {"SIRANO", 1}});
    insert("SORUFORMM", {{"ANKETNO", 2}, {"FORMNO", "F1"}, {"KODU", "C001"}, {"ANKPRJMNO", 900}});
    insert("SORUFORMH", {{"ANKETNO", 2}, {"SIRANO", 1}});
    anketProjeIptal(db(), no);
    EXPECT_EQ(rows("SELECT ANKPRJMNO FROM ANKETPRJM"), QStringList{"900"});
    EXPECT_EQ(rows("SELECT ANKPRJMNO FROM ANKETPRJH"), QStringList{"900"});
    EXPECT_EQ(rows("SELECT ANKETNO FROM SORUFORMM"), QStringList{"2"});
    EXPECT_EQ(rows("SELECT ANKETNO FROM SORUFORMH"), QStringList{"2"});
}

TEST_F(SurveyProjects, GoneCustomersLeaveEveryProject)
{
    create();
    // The same customer in a second project, to show that the clean-up isn't limited to one.
    insert("ANKETPRJH", {{"ANKPRJMNO", 900}, {"KODU", "C002"}});
    db().exec("DELETE FROM KART WHERE KODU='C002'");
    anketKayipMusterileriSil(db());
    EXPECT_EQ(value("SELECT COUNT(*) FROM ANKETPRJH WHERE KODU='C002'").toInt(), 0);
    // 42 lines and the one of project 900, less the two of C002.
    EXPECT_EQ(count("ANKETPRJH"), 41);
}

TEST_F(SurveyProjects, SecondConnectionFindsTheProjectAndKeepsItsNumber)
{
    const double no = create();
    auto other = firm.connect();
    // Same criteria through another connection: the project is found by what is stored, not by
    // anything held in the first one.
    EXPECT_EQ(anketProjeOlustur(*other, k, [](const QString&) { return true; }), no);
    EXPECT_EQ(count("ANKETPRJM"), 1);
}

// Two managers press "  Proje Oluştur  " for the same month at once, each on his own connection.
TEST_F(SurveyProjects, TwoManagersCreatingTheSameProjectAtOnceMakeOne)
{
    constexpr int kManagers = 2;
    double numbers[kManagers] = {};
    std::string errors[kManagers];
    // Holds both threads until each has its connection, so the two calls start as close together
    // as possible.
    std::latch ready(kManagers);
    std::vector<std::thread> threads;
    for (int m = 0; m < kManagers; ++m)
        threads.emplace_back([&, m] {
            // An exception leaving a thread would end the whole program, so its text is kept and
            // checked after the join. Each thread writes only its own slot, which needs no lock.
            try {
                auto conn = firm.connect();
                ready.arrive_and_wait();
                numbers[m] = anketProjeOlustur(*conn, k, [](const QString&) { return true; });
            } catch (const std::exception& e) {
                errors[m] = e.what();
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    EXPECT_GT(numbers[0], 0);
    EXPECT_EQ(numbers[0], numbers[1]) << "the later one rebuilds the project the first made";
    EXPECT_EQ(rows("SELECT PROJEADI FROM ANKETPRJM"), QStringList{"2010 OCAK"});
    // 42 lines, not 84: the second run replaced the lines of the first and added none beside them.
    EXPECT_EQ(value("SELECT COUNT(*) FROM ANKETPRJH WHERE ANKPRJMNO=:N", {{"N", numbers[0]}}).toInt(), 42);
    EXPECT_EQ(selection(numbers[0]), (QStringList{"T1|7", "T2|3", "T3|3", "T4|2"}));
}

} // namespace
