#include "organiser/animsatici3.h"
#include "organiser/tests/animsaticifixture.h"

#include "core/db/query.h"

#include <functional>

using namespace vx;
using vx::testing::day;
using vxtest_uyari::AnimsaticiFirmasi;

namespace {

class AnimsaticiTest : public AnimsaticiFirmasi {
protected:
    AnimsaticiTest()
    {
        parametreler();
        veriler();
    }
    UyariOrtami ortam(const QDate& gun = QDate(2024, 3, 15)) { return uyariOrtami(db(), "7", gun); }
    // The rows a call wrote.
    QStringList yazilan(const std::function<int()>& calis, int* adet = nullptr)
    {
        const double once = sonRefNo();
        const int n = calis();
        if (adet) *adet = n;
        return uyarilar(QStringLiteral("REFNO > :N"), {{"N", once}});
    }
};

// Each source: its due items (the fixture's others are not due, gated or guarded), with
// text, date, time and references; a second run of the source writes nothing.
TEST_F(AnimsaticiTest, EachSourceWritesItsDueItemsOnceWithTextDateAndReferences)
{
    const UyariOrtami o = ortam();
    using R = std::function<int(Database&, const UyariOrtami&)>;
    struct Case {
        const char* name;
        R run;
        QStringList rows;
    };
    const Case cases[] = {
        {"garanti", uyari_garanti,
         // S1 ends in 3 days: caught up although 5 days ahead is the 20th.
         {"Garanti|(C1 S1) Garanti tarihi bitti.|2024-03-15|09:00|KODU=C1|SISNO=S1|KNO=7"}},
        {"teknik", uyari_teknik,
         // Monthly from 31 January: 29 February is the last period date on 15 March.
         {"Teknik|Filtre değişimi (C2 S9)|2024-02-29|09:00|KODU=C2|SISNO=S9|KNO=7"}},
        {"rota", uyari_rota,
         // B1's other slot is written whatever its date; B3's first slot is user 8's.
         {"SAT|B1- Kadıköy turu|2024-03-15|09:00|REFFTUR=BOLGEKODU|REFFNO=1|KODU=B1|KNO=7",
          "SAT|B1- Yaz turu|2024-03-15|09:00|REFFTUR=BOLGEKODU|REFFNO=2|KODU=B1|KNO=7",
          "SAT|B3- Ek|2024-03-15|09:00|REFFTUR=BOLGEKODU|REFFNO=2|KODU=B3|KNO=7"}},
        {"bakim", uyari_bakim,
         // A past visit keeps its day; C4's text shows the day moved by the late visit before it.
         {"Bakım|C3 10.02.2024 tarihinde bakım sözünüz var|2024-02-10|09:00|REFFTUR=BTAKIPMNO|REFFNO=1|BTAKIPHNO=12|KNO=7",
          "Bakım|C3 20.03.2024 tarihinde bakım sözünüz var|2024-03-15|09:00|REFFTUR=BTAKIPMNO|REFFNO=1|BTAKIPHNO=11|KNO=7",
          "Bakım|C4 28.03.2024 tarihinde bakım sözünüz var|2024-03-15|09:00|REFFTUR=BTAKIPMNO|REFFNO=2|BTAKIPHNO=16|KNO=7"}},
        {"bakimsoz", uyari_bakimsoz,
         {"BakımSöz|C3 01.04.2024 tarihinde bakım anlaşmanız bitiyor|2024-03-15|09:00|REFFTUR=BTAKIPMNO|REFFNO=1|KNO=7"}},
        {"persdogum", uyari_persdogum,
         {"Doğum Günü|(P8 Doğum Günü )|2024-03-15|09:00|REFFTUR=PKODUDTARIH|PKODU=P8|KNO=7"}},
        {"kart", uyari_kart, {"Pazarlama|Ziyaret et (C5)|2024-03-11|09:00|KODU=C5|KNO=7"}},
        {"ozelgun DOGTAR",
         [](Database& db, const UyariOrtami& o) { return uyari_ozelgun(db, o, "DOGTAR", "kendisinin doğum günü"); },
         {"Doğum Günü|(C1 K1) kendisinin doğum günü|2024-03-15|09:00|REFFTUR=DOGTAR|KODU=C1|KULKODU=K1|KNO=7"}},
        {"ozelgun ESDOGTAR",
         [](Database& db, const UyariOrtami& o) { return uyari_ozelgun(db, o, "ESDOGTAR", "eşinin doğum günü"); },
         {"Doğum Günü|(C1 K2) eşinin doğum günü|2024-03-15|09:00|REFFTUR=ESDOGTAR|KODU=C1|KULKODU=K2|KNO=7"}},
        {"ozelgun EVLENMETAR",
         [](Database& db, const UyariOrtami& o) { return uyari_ozelgun(db, o, "EVLENMETAR", "evlilik yıldönümü"); },
         {}},
        {"ozelgun COCUKDOGTAR2",
         [](Database& db, const UyariOrtami& o) { return uyari_ozelgun(db, o, "COCUKDOGTAR2", "çocuğunun doğum günü"); },
         {"Doğum Günü|(C1 K1) çocuğunun doğum günü|2024-03-15|09:00|REFFTUR=COCUKDOGTAR2|KODU=C1|KULKODU=K1|KNO=7"}},
        {"cek", uyari_cek,
         // The endorsed cheque due in June and the collected one are not reminded.
         {"Çek|Cirolu, 19.03.2024 vadeli çekiniz var. (3.000)|2024-03-15|09:00|EREFNO=2|KNO=7",
          "Çek|Pörtföy de 18.03.2024 vadeli çekiniz var. (12.500)|2024-03-15|09:00|EREFNO=1|KNO=7"}},
        {"teklif G", [](Database& db, const UyariOrtami& o) { return uyari_teklif(db, o, "G"); },
         {"Teklif|C.H.Kodu: C1 Teklif No: T-001  teklifin geçerlilik tarihi doluyor|2024-03-15|09:00|REFFTUR=G|EREFNO=5|KNO=7"}},
        {"teklif T", [](Database& db, const UyariOrtami& o) { return uyari_teklif(db, o, "T"); },
         {"Teklif|C.H.Kodu: C1 Teklif No: T-002  teklifin teslim tarihi doluyor|2024-03-15|09:00|REFFTUR=T|EREFNO=6|KNO=7"}},
        {"teklifhat", uyari_teklifhat, {"Teklif Hat.|Teklifi ara (5 / T-001)|2024-03-15|09:00|EREFNO=5|KNO=7"}},
        {"fatura", uyari_fatura, {"Fatura|C1 19.03.2024 vadeli fatura var|2024-03-15|09:00|KODU=C1|FISNO=70|KNO=7"}},
        {"randevu", uyari_randevu,
         {"Takvim|(C1 Anadolu Ltd 0212 555 randevunuz var) Sunum|2024-03-16|14:30|REFFTUR=GORUSNO|REFFNO=21|KODU=C1|KNO=7"}},
        {"sikayet", uyari_sikayet,
         {"Kalite|(Müşteri Takibi) C1; Cihaz ses yapıyor|2024-03-15|09:00|REFFTUR=SIKAYETREFNO|REFFNO=31|KNO=7"}},
        {"dof", uyari_dof, {"Kalite-Döf|(DÖF Takibi) C.H.Kodu=C1|2024-03-15|09:00|REFFTUR=DOFREFNO|REFFNO=41|KNO=7"}},
        {"kredi", uyari_kredi,
         {"Kredi|Kredi taksidi; Kredi Kod: KR1 Vade: 18.03.2024 Tutar: 1250,5|2024-03-15|09:00|REFFTUR=KRHREFNO|REFFNO=51|KNO=7"}},
        {"egitim", uyari_egitim,
         {"Egitim|Eğitim tekrarı; Personel Kod: P7 Eğitim: ISG|2024-03-15|09:00|REFFTUR=EGTREFNO|REFFNO=61|KNO=7"}},
        {"gorev A", [](Database& db, const UyariOrtami& o) { return uyari_gorev(db, o, "A"); },
         {"Görev|(Görev) C1 Teklif hazırla|2024-03-15|09:00|REFFTUR=ISTAKIPREFNO|REFFNO=71|KNO=7"}},
        // Task 71 is the user's as giver too: reminded once today.
        {"gorev V", [](Database& db, const UyariOrtami& o) { return uyari_gorev(db, o, "V"); },
         {"Görev|(Görev) C1 Aylık rapor|2024-03-15|09:00|REFFTUR=ISTAKIPREFNO2|REFFNO=73|KNO=7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int n = -1;
        EXPECT_EQ(yazilan([&] { return c.run(db(), o); }, &n), c.rows);
        EXPECT_EQ(n, c.rows.size());
        EXPECT_EQ(yazilan([&] { return c.run(db(), o); }, &n), QStringList());
        EXPECT_EQ(n, 0);
    }
    // The reminder of the visit closed since is gone; user 8's route reminder stays.
    EXPECT_EQ(value("SELECT COUNT(*) FROM UYARI WHERE REFNO = 2").toInt(), 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM UYARI WHERE REFNO = 1").toInt(), 1);
}

// A birthday on 29 February is remembered on the 28th in a year without a 29th, and on the
// 29th in a leap year (the days ahead as the parameters say: 2 for staff, 1 for contacts).
TEST_F(AnimsaticiTest, A29FebruaryBirthdayIsRememberedEveryYear)
{
    insert("PERS", {{"PKODU", "P29"}, {"KNO", "9"}, {"DTARIH", day(2000, 2, 29)}});
    insert("KART", {{"KODU", "K29"}, {"USTKODU", "C1"}, {"DOGTAR", day(1996, 2, 29)}});
    struct Case {
        QDate staffDay, contactDay;
        int staff, contacts;
    } cases[] = {
        {{2025, 2, 26}, {2025, 2, 27}, 1, 1}, // 28 February of 2025
        {{2028, 2, 27}, {2028, 2, 28}, 1, 1}, // 29 February of 2028
        {{2028, 2, 26}, {2028, 2, 27}, 0, 0}, // 28 February of 2028: the day comes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.staffDay.toString(Qt::ISODate).toStdString());
        db().exec("DELETE FROM UYARI");
        EXPECT_EQ(value("SELECT COUNT(*) FROM UYARI").toInt(), 0);
        yazilan([&] { return uyari_persdogum(db(), ortam(c.staffDay)); });
        EXPECT_EQ(value("SELECT COUNT(*) FROM UYARI WHERE PKODU = 'P29'").toInt(), c.staff);
        yazilan([&] { return uyari_ozelgun(db(), ortam(c.contactDay), "DOGTAR", "kendisinin doğum günü"); });
        EXPECT_EQ(value("SELECT COUNT(*) FROM UYARI WHERE KULKODU = 'K29'").toInt(), c.contacts);
    }
}

// The whole run: every source in turn, the same rows, none twice.
TEST_F(AnimsaticiTest, TheRunWritesEveryDueReminderAndNothingTheSecondTime)
{
    const UyariSonucu s = uyariCalistir(db(), "7", QDate(2024, 3, 15));
    EXPECT_TRUE(s.Hatalar.isEmpty()) << s.Hatalar.join(" | ").toStdString();
    EXPECT_FALSE(s.BaskaOturum);
    EXPECT_EQ(s.Yazilan, 27);
    EXPECT_EQ(value("SELECT COUNT(*) FROM UYARI WHERE KNO = '7'").toInt(), 27);
    EXPECT_EQ(value("SELECT COUNT(DISTINCT REFNO) FROM UYARI").toInt(), count("UYARI"));
    const QStringList once = uyarilar();
    const UyariSonucu ikinci = uyariCalistir(db(), "7", QDate(2024, 3, 15));
    EXPECT_EQ(ikinci.Yazilan, 0);
    EXPECT_EQ(uyarilar(), once);
}

// The gates: switches, user groups tested in the program and inside the statements.
TEST_F(AnimsaticiTest, GatesKeepSourcesOffForOtherGroupsAndSwitches)
{
    struct Case {
        const char* name;
        std::function<void()> setup;
        const char* absent; // the condition of the reminders that must not appear
    };
    const Case cases[] = {
        {"switch not exactly E", [&] { param("CEKMSG", "e"); }, "GRUP = 'Çek'"},
        {"another group", [&] { param("BAKIMMSG_GRP", "SRV"); }, "GRUP = 'Bakım'"},
        {"TEKGECGUN 0", [&] { param("TEKGECGUN", "0"); }, "GRUP = 'Teklif' AND REFFTUR = 'G'"},
        {"TEKTESGUN 0", [&] { param("TEKTESGUN", "0"); }, "GRUP = 'Teklif' AND REFFTUR = 'T'"},
        {"statement gate", [&] { param("KREGECMSG_GRP", "SRV"); }, "GRUP = 'Kredi'"},
        {"route group blank", [&] { param("ROOT_GRP", ""); }, "GRUP = 'SAT'"},
        {"no personnel record", [&] { db().exec("DELETE FROM PERS WHERE KNO = '7'"); }, "GRUP IN ('Takvim', 'Görev', 'Kalite')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM UYARI WHERE KNO = '7'");
        parametreler();
        if (value("SELECT COUNT(*) FROM PERS WHERE PKODU = 'P7'").toInt() == 0) insert("PERS", {{"PKODU", "P7"}, {"KNO", "7"}});
        c.setup();
        const UyariSonucu s = uyariCalistir(db(), "7", QDate(2024, 3, 15));
        EXPECT_TRUE(s.Hatalar.isEmpty()) << s.Hatalar.join(" | ").toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM UYARI WHERE KNO = '7' AND ") + QString::fromUtf8(c.absent)).toInt(), 0);
        EXPECT_GT(value("SELECT COUNT(*) FROM UYARI WHERE KNO = '7'").toInt(), 10); // the others ran
    }
    // Blank groups: a gate in the program passes a user without a group when the parameter
    // is missing too; one inside a statement does not.
    db().exec("DELETE FROM UYARI WHERE KNO = '7'");
    parametreler();
    db().exec("UPDATE KULLAN SET GRUPKOD = NULL WHERE KNO = '7'");
    param("CEKMSG_GRP", "");
    param("KREGECMSG_GRP", "");
    uyariCalistir(db(), "7", QDate(2024, 3, 15));
    EXPECT_EQ(value("SELECT COUNT(*) FROM UYARI WHERE KNO = '7' AND GRUP = 'Çek'").toInt(), 2);
    EXPECT_EQ(value("SELECT COUNT(*) FROM UYARI WHERE KNO = '7' AND GRUP = 'Kredi'").toInt(), 0);
}

// The last period date of a periodic reminder, computed by the database.
TEST_F(AnimsaticiTest, ThePeriodDateCountsWholePeriodsFromTheStart)
{
    struct Case {
        QDate start, today;
        const char* kind;
        int count;
        const char* expected; // "" for none
    };
    const Case cases[] = {
        {{2024, 1, 31}, {2024, 2, 28}, "A", 1, "2024-01-31"}, // a month has not passed yet
        {{2024, 1, 31}, {2024, 2, 29}, "A", 1, "2024-02-29"},
        {{2024, 1, 31}, {2024, 3, 30}, "A", 1, "2024-02-29"},
        {{2024, 1, 31}, {2024, 3, 31}, "A", 1, "2024-03-31"}, // counted from the start, not from February
        {{2023, 1, 31}, {2023, 2, 28}, "A", 1, "2023-02-28"},
        {{2024, 1, 31}, {2024, 7, 30}, "A", 3, "2024-04-30"},
        {{2023, 11, 30}, {2024, 2, 29}, "A", 3, "2024-02-29"}, // across a year end
        {{2024, 3, 1}, {2024, 3, 15}, "G", 10, "2024-03-11"},
        {{2024, 3, 1}, {2024, 3, 15}, "H", 1, "2024-03-15"},
        {{2024, 3, 1}, {2024, 3, 14}, "H", 1, "2024-03-08"},
        {{2024, 3, 1}, {2024, 3, 14}, "H", 2, "2024-03-01"},
        {{2024, 3, 1}, {2024, 3, 15}, "X", 1, ""},
        {{2024, 3, 1}, {2024, 3, 15}, "G", 0, ""},
    };
    const QString expr = periyotTarihiSql(db().dialect(), db().dialect().dateOnly("PERBASTAR"), "PERIYOD", "PERADET");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.start.toString(Qt::ISODate).toStdString() + " "
                     + c.today.toString(Qt::ISODate).toStdString());
        db().exec("DELETE FROM KART WHERE KODU = 'PER'");
        insert("KART", {{"KODU", "PER"}, {"PERBASTAR", QDateTime(c.start, QTime(10, 30))}, {"PERIYOD", c.kind},
                        {"PERADET", c.count}});
        const QVariant v = value("SELECT " + expr + " FROM KART WHERE KODU = 'PER'",
                                 {{"BUGUN", day(c.today.year(), c.today.month(), c.today.day())},
                                  {"BUGUNAY", bugunAy(c.today)}});
        EXPECT_EQ(v.isNull() ? QString() : vxtest_uyari::tarihOku(v).toString("yyyy-MM-dd HH:mm"),
                  *c.expected ? QString::fromLatin1(c.expected) + " 00:00" : QString());
    }
}

// A monthly card reminder started on 31 January: due at the end of February, then on 31 March.
TEST_F(AnimsaticiTest, AMonthlyReminderFromTheLastOfJanuaryFollowsTheMonthEnds)
{
    insert("KART", {{"KODU", "AY"}, {"UYARI", "Aylık"}, {"PERIYOD", "A"}, {"PERADET", 1},
                    {"PERBASTAR", day(2024, 1, 31)}, {"GRUPKOD", "SAT"}});
    db().exec("DELETE FROM KART WHERE KODU <> 'AY'");
    const auto gun = [&](int m, int d) {
        return yazilan([&] { return uyari_kart(db(), ortam(QDate(2024, m, d))); });
    };
    EXPECT_EQ(gun(2, 28), QStringList()); // a period has not passed
    EXPECT_EQ(gun(2, 29), QStringList{"Pazarlama|Aylık (AY)|2024-02-29|09:00|KODU=AY|KNO=7"});
    EXPECT_EQ(gun(3, 30), QStringList());
    EXPECT_EQ(gun(3, 31), QStringList{"Pazarlama|Aylık (AY)|2024-03-31|09:00|KODU=AY|KNO=7"});
    EXPECT_EQ(gun(4, 15), QStringList());
}

TEST(AnimsaticiGorevPeriyodu, ATaskAlarmIsDueOnItsDayAndEveryPeriodAfter)
{
    struct Case {
        QDate alarm, today;
        const char* kind;
        int count;
        bool due;
    };
    const Case cases[] = {
        {{2024, 3, 15}, {2024, 3, 15}, "G", 1, true},  {{2024, 3, 13}, {2024, 3, 15}, "G", 1, true},
        {{2024, 3, 13}, {2024, 3, 15}, "G", 2, true},  {{2024, 3, 14}, {2024, 3, 15}, "G", 2, false},
        {{2024, 3, 15}, {2024, 3, 15}, "H", 1, true},  {{2024, 3, 1}, {2024, 3, 15}, "H", 2, true},
        {{2024, 3, 1}, {2024, 3, 15}, "H", 3, false},  {{2024, 3, 8}, {2024, 3, 15}, "H", 1, true},
        {{2024, 2, 15}, {2024, 3, 15}, "A", 1, true},  {{2024, 1, 15}, {2024, 3, 15}, "A", 2, true},
        {{2024, 2, 15}, {2024, 3, 15}, "A", 2, false}, {{2023, 3, 15}, {2024, 3, 15}, "A", 12, true},
        // The day of the month, or the month's last day when it has fewer.
        {{2024, 1, 31}, {2024, 2, 29}, "A", 1, true},  {{2024, 1, 31}, {2024, 2, 28}, "A", 1, false},
        {{2024, 1, 31}, {2024, 4, 30}, "A", 1, true},  {{2024, 1, 30}, {2024, 4, 30}, "A", 1, true},
        {{2024, 1, 31}, {2024, 4, 30}, "A", 2, false}, {{2023, 1, 29}, {2023, 2, 28}, "A", 1, true},
        {{2024, 3, 15}, {2024, 3, 15}, "X", 1, false}, {{2024, 3, 15}, {2024, 3, 15}, "G", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gorevPeriyoduGeldi(c.alarm, c.today, QString::fromLatin1(c.kind), c.count), c.due)
            << c.kind << c.count << " " << c.alarm.toString(Qt::ISODate).toStdString() << " "
            << c.today.toString(Qt::ISODate).toStdString();
}

// What the ruled mends change, each on the fixture.
TEST_F(AnimsaticiTest, MendsCatchUpMissedDaysYearsAndNeighbouringReminders)
{
    // Next year's birthday is reminded again, while last year's row stays (read).
    EXPECT_EQ(yazilan([&] { return uyari_persdogum(db(), ortam()); }).size(), 1);
    db().exec("UPDATE UYARI SET OKUNDU = 'E' WHERE GRUP = 'Doğum Günü'");
    EXPECT_EQ(yazilan([&] { return uyari_persdogum(db(), ortam(QDate(2025, 3, 15))); }),
              QStringList{"Doğum Günü|(P8 Doğum Günü )|2025-03-15|09:00|REFFTUR=PKODUDTARIH|PKODU=P8|KNO=7"});
    EXPECT_EQ(yazilan([&] { return uyari_ozelgun(db(), ortam(QDate(2025, 3, 15)), "DOGTAR", "x"); }).size(), 1);

    // A quotation reminder with the cheque's number does not hide the cheque.
    insert("UYARI", {{"REFNO", 900}, {"KNO", "7"}, {"GRUP", "Teklif"}, {"EREFNO", 1}, {"REFFTUR", "G"},
                     {"TARIH", day(2024, 3, 14)}, {"OKUNDU", "H"}});
    EXPECT_EQ(yazilan([&] { return uyari_cek(db(), ortam()); }).size(), 2);

    // Missed days: with 5 days ahead, a cheque, warranty and invoice due in 2 days are caught
    // up on a later login; one already past is not.
    db().exec("DELETE FROM UYARI WHERE GRUP IN ('Çek', 'Garanti', 'Fatura')");
    db().exec("UPDATE CEKM SET VADE = :V WHERE EREFNO = 1", {{"V", day(2024, 3, 17)}});
    db().exec("UPDATE TEKNIKT SET GBITTAR = :V WHERE SISNO = 'S1'", {{"V", day(2024, 3, 17)}});
    db().exec("UPDATE STKFIS SET FVADE = :V WHERE FISNO = 70", {{"V", day(2024, 3, 17)}});
    db().exec("UPDATE STKFIS SET FVADE = :V WHERE FISNO = 71", {{"V", day(2024, 3, 14)}});
    const UyariOrtami o = ortam();
    EXPECT_EQ(uyari_cek(db(), o) + uyari_garanti(db(), o) + uyari_fatura(db(), o), 4);
    EXPECT_EQ(value("SELECT COUNT(*) FROM UYARI WHERE FISNO = 71").toInt(), 0);

    // A closed corrective action is not reminded; a closed complaint neither.
    EXPECT_EQ(yazilan([&] { return uyari_dof(db(), o); }).size(), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM UYARI WHERE REFFTUR = 'DOFREFNO' AND REFFNO = 42").toInt(), 0);
}

// A source that fails is rolled back and named; the other sources still run.
TEST_F(AnimsaticiTest, AFailingSourceIsNamedAtTheEndAndTheOthersStillRun)
{
    param("CEKGUN", "beş");
    param("TEKTESGUN", "");
    db().exec("DROP TABLE KYSDOF");
    scope.user("7");
    const UyariSonucu s = uyari_create();
    ASSERT_EQ(s.Hatalar.size(), 3) << s.Hatalar.join(" | ").toStdString();
    EXPECT_EQ(s.Hatalar[0].toStdString(), "uyari_cek: \"CEKGUN\" parametresi gün sayısı değil: \"beş\"");
    EXPECT_EQ(s.Hatalar[1].toStdString(), "uyari_teklif (T): \"TEKTESGUN\" parametresi gün sayısı değil: \"\"");
    EXPECT_TRUE(s.Hatalar[2].startsWith("uyari_dof: ")) << s.Hatalar[2].toStdString();
    EXPECT_EQ(value("SELECT COUNT(*) FROM UYARI WHERE GRUP IN ('Çek', 'Kalite-Döf') OR REFFTUR = 'T'").toInt(), 0);
    EXPECT_EQ(s.Yazilan, 27 - 2 - 1 - 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM UYARI WHERE KNO = '7'").toInt(), s.Yazilan);
    // One warning names them all.
    ASSERT_EQ(dialogs.texts().size(), 1);
    const QString mesaj = dialogs.texts().first();
    EXPECT_TRUE(mesaj.startsWith("Şu anımsatıcılar oluşturulamadı:\r\nuyari_cek: ")) << mesaj.toStdString();
    EXPECT_TRUE(mesaj.contains("\r\nuyari_dof: ")) << mesaj.toStdString();
}

// Texts longer than the column are cut; a source does not fail on them.
TEST_F(AnimsaticiTest, LongTextsAreCutToTheColumn)
{
    db().exec("UPDATE GORUSMELER SET ACIKLAMA = :A WHERE GORUSNO = 21", {{"A", QString(240, u'x')}});
    db().exec("UPDATE ISTAKIP SET GOREV = :A WHERE REFNO = 71", {{"A", QString(255, u'y')}});
    const UyariOrtami o = ortam();
    EXPECT_EQ(uyari_randevu(db(), o), 1);
    EXPECT_EQ(uyari_gorev(db(), o, "A"), 1);
    EXPECT_EQ(value("SELECT ACIKLAMA FROM UYARI WHERE REFFTUR = 'GORUSNO'").toString(),
              ("(C1 Anadolu Ltd 0212 555 randevunuz var) " + QString(240, u'x')).left(255));
    EXPECT_EQ(value("SELECT ACIKLAMA FROM UYARI WHERE GRUP = 'Görev'").toString(),
              ("(Görev) C1 " + QString(255, u'y')).left(255));
}

} // namespace
