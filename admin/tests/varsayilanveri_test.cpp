/*
 * Checks that the functions seeding a new firm and the ones fixing data around an upgrade leave
 * exactly the expected rows. Most of these functions take no arguments, so a test first builds a
 * temporary firm database, makes it current through a SessionScope, and fills in whatever rows the
 * case needs. It then calls the function and compares the table's content as text through rows()
 * or as a number through count(). The seeding tests share one fixture with its tables, password
 * setting and currency parameters, while the failure and upgrade tests build their own firm
 * because they need special tables or an older state.
 */
#include "core/hesapplani.h"
#include "core/password.h"
#include "core/varsayilanpanolar.h"
#include "core/varsayilanveri.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/installsettings.h"
#include "core/session.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace vx;
using vx::testing::ScriptedDialogHost;
using vx::testing::SessionScope;
using vx::testing::TempFirm;

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to live in the namespace of
// QString. The macros open that namespace when Qt is built with one and do nothing otherwise.
QT_BEGIN_NAMESPACE
// Readable failure output.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// The capitals matter: the password test also tries the same words in lower case and expects a
// refusal.
const QString kAdminSifre = QStringLiteral("Gizli Şifre 1");

// Rows of a query joined as "a|b;c|d", for comparing a table's content in one line.
QString rows(Database& db, const QString& sql)
{
    // A null column turns into an empty string here, the same as an empty value. Queries that must
    // tell the two apart therefore wrap the column in COALESCE(...,'<null>'). Row order is
    // whatever the SQL gives, so a comparison of several rows needs an ORDER BY.
    Query q(db, sql);
    q.exec();
    QStringList out;
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.columnCount(); ++i) cols << q.value(i).toString();
        out << cols.join(u'|');
    }
    return out.join(u';');
}

// A date column as either engine hands it back.
QDateTime asDate(const QVariant& v)
{
    // An engine with a real date type delivers a QDateTime, which is taken as it is. Anything else
    // is read as text through parseDateText, so tests can compare dates without knowing the
    // engine.
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : parseDateText(v.toString());
}

// Table and condition are pasted into the SQL as they stand, so pass only fixed text. An empty
// condition leaves out the WHERE and counts the whole table, which the "" entries in the tables of
// expected counts rely on.
int count(Database& db, const QString& table, const QString& where = QString())
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table
                     + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
        .toInt();
}

// The installation settings of one test, in a file of its own.
class SettingsScope {
public:
    // The path is a static setting shared by the whole process, so it is pointed at the test's own
    // directory here and put back to empty in the destructor. The destructor body runs before
    // m_dir is destroyed, so the path is reset while the directory still exists.
    SettingsScope() { InstallSettings::setPath(m_dir.filePath(QStringLiteral("vx5.conf"))); }
    ~SettingsScope() { InstallSettings::setPath(QString()); }

private:
    QTemporaryDir m_dir;
};

// The fixture creates these tables for each of its tests. They start empty except for the currency
// parameters SetUp puts into PARL.
const QStringList kSeedTables{
    "KULLAN",   "DONEM",     "YETKI",    "YETKIH",   "YETKIHM",  "YMENUSYS",  "STKFISTIP",   "PARL",
    "DOVIZ",    "KASAM",     "OKOD",     "EKIPM",    "EKIPMH",   "SEVKSTEP",  "SEVKSTEPH",   "AKTSTEP",
    "AKTSTEPH", "TEKSTEP2",  "TEKSTEPH2", "MHHESAPPLAN", "MENUBTN", "SERVIS"};

class VarsayilanVeriTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tables must exist before the parameters go in below. The password is written after
        // the settings member has redirected the path, so it lands in the test's own file.
        firm.createTables(kSeedTables);
        InstallSettings::setInitialAdminPassword(kAdminSifre);
        // Four currencies as code and name pairs. Two codes are longer than three characters on
        // purpose: EURO shortens to EUR, and USDX shortens to USD and so meets DOVKOD2. Four
        // parameters thus give three currency rows.
        for (const auto& [kod, deger] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"DOVKOD1", "TL"}, {"DOVAD1", "Türk Lirası"}, {"DOVKOD2", "USD"}, {"DOVAD2", "Amerikan Doları"},
                 {"DOVKOD3", "EURO"}, {"DOVAD3", "Avro"}, {"DOVKOD4", "USDX"}, {"DOVAD4", "Dolar"}})
            db().exec("INSERT INTO PARL (PARGRP,PARKOD,PARDATA) VALUES ('GENEL',:K,:D)",
                      {{"K", QString::fromUtf8(kod)}, {"D", QString::fromUtf8(deger)}});
    }
    Database& db() { return firm.db(); }

    // The order of these members matters. The settings path is redirected before the firm is
    // built, and the scope needs the firm's database. Destruction runs backwards, so the session
    // lets go of the database before the firm is removed.
    SettingsScope settings;
    TempFirm firm;
    SessionScope scope{firm.db()};
    ScriptedDialogHost host;
};

} // namespace

TEST_F(VarsayilanVeriTest, SeedingTwiceLandsEveryDefaultOnce)
{
    // User 5 and the M_CARI menu entry are there so that seeding has a user and a module to
    // combine: the last entry of the count table expects exactly one YETKI row for the pair, with
    // the value 'H'.
    db().exec("INSERT INTO KULLAN (KNO,ADI,AKTIF) VALUES ('5','Ayşe','E')");
    db().exec("INSERT INTO YMENUSYS (ID,MENU_SIRA,MENU_DEFINE,MENU_ADI) VALUES (1,'1001','M_CARI','Cari Kartlar')");
    db().exec("INSERT INTO DOVIZ (DOVKOD,DOVADI) VALUES ('GBP','Sterlin')"); // by hand: gone after the rebuild

    // The second run is the real check. A seeding step that inserted without looking for existing
    // rows would double its count or fail on a key.
    loadDefaultData(QStringLiteral("5.1240.01"));
    loadDefaultData(QStringLiteral("5.1240.01"));
    EXPECT_TRUE(host.shown().isEmpty());

    // Each entry is a table, a condition and the number of rows after both runs. OKOD holds
    // several independent code lists, so it is counted once per FALAN value. DOVIZ has 3 rows
    // because the GBP row is gone and the four parameters share three shortened codes.
    const struct {
        const char* table;
        const char* where;
        int expected;
    } counts[] = {
        {"KULLAN", "KNO='99'", 1},       {"DONEM", "", 1},              {"STKFISTIP", "", 39},
        {"DOVIZ", "", 3},                {"KASAM", "", 1},              {"OKOD", "FALAN='U_GRUP'", 14},
        {"OKOD", "FALAN='ISLAH'", 13},   {"OKOD", "FALAN='SIS_YAKIT'", 5}, {"OKOD", "FALAN='SEVKISLAH'", 3},
        {"OKOD", "FALAN='PERIYOD'", 4},  {"OKOD", "FALAN='AKTISLAH'", 4}, {"OKOD", "FALAN='ISISLAH'", 4},
        {"OKOD", "FALAN='ONCELIKKOD'", 3}, {"OKOD", "FALAN='ODEMESEKLI'", 2}, {"EKIPM", "", 13},
        {"EKIPMH", "", 6},               {"SEVKSTEP", "", 10},          {"SEVKSTEPH", "", 6},
        {"AKTSTEP", "", 6},              {"AKTSTEPH", "", 6},           {"TEKSTEP2", "", 13},
        {"TEKSTEPH2", "", 6},            {"MHHESAPPLAN", "", 257},      {"YETKI", "KNO='5' AND MODUL='M_CARI' AND YETKI='H'", 1},
    };
    for (const auto& c : counts)
        EXPECT_EQ(count(db(), c.table, QString::fromUtf8(c.where)), c.expected) << c.table << " " << c.where;

    EXPECT_EQ(rows(db(), "SELECT KNO,ADI,AKTIF FROM KULLAN WHERE KNO='99'"), "99|Yönetici|E");
    EXPECT_EQ(rows(db(), "SELECT DONEMKOD,AKTIF FROM DONEM"), "2026|E");
    Query d(db(), "SELECT DBASTAR, DBITTAR FROM DONEM");
    d.exec();
    ASSERT_TRUE(d.next());
    // Both ends of the seeded period are the same day at midnight. They go through asDate because
    // the text form of a date differs between engines.
    for (int i : {0, 1}) EXPECT_EQ(asDate(d.value(i)), QDateTime(QDate(2026, 12, 19), QTime(0, 0)));
    EXPECT_EQ(rows(db(), "SELECT FISNO,FISKOD FROM STKFISTIP WHERE FISNO IN ('01','14','15','86') ORDER BY FISNO"),
              "01|Üretim işlem;14|Depo Transfer;15|Raf Transfer;86|Banka Virman Fişi");
    EXPECT_EQ(rows(db(), "SELECT KASAKOD,KASAADI FROM KASAM"), "KASA|KASA HESABI");
    // The trailing bar with nothing after it shows that USTOKOD is stored as an empty string; a
    // null would appear as <null>.
    EXPECT_EQ(rows(db(), "SELECT OKOD,ACIKLAMA,COALESCE(USTOKOD,'<null>') FROM OKOD WHERE FALAN='ISLAH' AND OKOD IN ('*','T') "
                         "ORDER BY OKOD"),
              "*|İş tamam|;T|Ücret alınmayacak|");
    EXPECT_EQ(rows(db(), "SELECT OKOD,ACIKLAMA FROM OKOD WHERE FALAN='ODEMESEKLI' ORDER BY OKOD"),
              "Kredi Kartı|Kredi Kartı;Nakit|Nakit");
}

TEST_F(VarsayilanVeriTest, AdministratorStoresAHashOfTheInstallationPassword)
{
    u4YoneticiKullaniciYap();
    const QString stored = db().scalar("SELECT SIFRE FROM KULLAN WHERE KNO='99'").toString();
    // The stored value must be neither empty nor contain the readable word, yet verifyPassword
    // must accept the original. The two refusals below cover a password that differs only in case
    // and an empty one.
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(QStringLiteral("Gizli")));
    EXPECT_TRUE(verifyPassword(stored, kAdminSifre));
    EXPECT_FALSE(verifyPassword(stored, QStringLiteral("gizli şifre 1")));
    EXPECT_FALSE(verifyPassword(stored, QString()));

    // An existing administrator, active or not, keeps his password.
    db().exec("UPDATE KULLAN SET AKTIF='H', SIFRE='eski'");
    // The setting now differs from what the row was made with. If the function updated an existing
    // row 99, or looked only at active users, SIFRE or AKTIF would change or a second row would
    // appear.
    InstallSettings::setInitialAdminPassword(QStringLiteral("başka"));
    u4YoneticiKullaniciYap();
    EXPECT_EQ(rows(db(), "SELECT KNO,AKTIF,SIFRE FROM KULLAN"), "99|H|eski");

    // An empty setting stores an empty value.
    db().exec("DELETE FROM KULLAN");
    InstallSettings::setInitialAdminPassword(QString());
    u4YoneticiKullaniciYap();
    EXPECT_EQ(rows(db(), "SELECT KNO,COALESCE(SIFRE,'<null>') FROM KULLAN"), "99|");
}

TEST_F(VarsayilanVeriTest, RowsAUserHasAreKept)
{
    // Each insert clashes with a default in its own way. DONEM and ISLAH get a key that is not a
    // default, while the others reuse a default key with a different text. This separates steps
    // that fill only an empty list from steps that add the missing keys.
    db().exec("INSERT INTO DONEM (DONEMKOD,AKTIF) VALUES ('2020','H')");
    db().exec("INSERT INTO STKFISTIP (FISNO,FISKOD) VALUES ('03','Alım')");
    db().exec("INSERT INTO KASAM (KASAKOD,KASAADI) VALUES ('KASA','Merkez Kasa')");
    db().exec("INSERT INTO OKOD (FALAN,OKOD,ACIKLAMA) VALUES ('ISLAH','Z','Bizim kod')");
    db().exec("INSERT INTO OKOD (FALAN,OKOD,ACIKLAMA) VALUES ('U_GRUP','Bakım','Periyodik bakım')");
    db().exec("INSERT INTO OKOD (FALAN,OKOD,ACIKLAMA) VALUES ('SIS_YAKIT','M','Mazot')");

    u4IlkDonemYap();
    u4StokFisTipleriYap();
    u4KasaYap();
    u4OkodIslahYap();
    u4OkodUGrupYap();
    u4OkodSisYakitYap();

    EXPECT_EQ(rows(db(), "SELECT DONEMKOD,AKTIF FROM DONEM"), "2020|H");
    // The type '03' entered above counts as one of the 39, so 38 were added around it and its text
    // stays 'Alım'.
    EXPECT_EQ(count(db(), "STKFISTIP"), 39);
    EXPECT_EQ(rows(db(), "SELECT FISKOD FROM STKFISTIP WHERE FISNO='03'"), "Alım");
    EXPECT_EQ(rows(db(), "SELECT KASAADI FROM KASAM"), "Merkez Kasa");
    // The ISLAH list is all or nothing: the single row 'Z' keeps its 13 defaults out.
    EXPECT_EQ(rows(db(), "SELECT OKOD FROM OKOD WHERE FALAN='ISLAH'"), "Z");
    // U_GRUP and SIS_YAKIT are completed key by key instead. The user's 'Bakım' is one of the 14,
    // and 'M' keeps the text 'Mazot' among the five fuel codes.
    EXPECT_EQ(count(db(), "OKOD", "FALAN='U_GRUP'"), 14);
    EXPECT_EQ(rows(db(), "SELECT ACIKLAMA FROM OKOD WHERE FALAN='U_GRUP' AND OKOD='Bakım'"), "Periyodik bakım");
    EXPECT_EQ(rows(db(), "SELECT OKOD,ACIKLAMA FROM OKOD WHERE FALAN='SIS_YAKIT' ORDER BY OKOD"),
              "D|Doğalgaz;F|Fuel/Oil;M|Mazot;P|Propan;X|Mix");
}

TEST_F(VarsayilanVeriTest, CurrenciesAreRebuiltFromTheParameters)
{
    // A currency without a parameter does not survive, unlike the user rows in the other seeded
    // tables: the parameters alone decide what DOVIZ holds.
    db().exec("INSERT INTO DOVIZ (DOVKOD,DOVADI) VALUES ('GBP','Sterlin')");
    u4DovizleriYap();
    // Codes cut to three; of the two "USD" parameters the fourth names the row, as it comes second.
    EXPECT_EQ(rows(db(), "SELECT DOVKOD,DOVADI FROM DOVIZ ORDER BY DOVKOD"), "EUR|Avro;TL|Türk Lirası;USD|Dolar");
    // The session arrays count from 0, so DOVKOD1 is at index 0. They keep the full parameter
    // codes, EURO and USDX, and both dollar entries; shortening and merging affect the table only.
    // That is why index 1 still reads 'Amerikan Doları' while the USD row says 'Dolar'.
    const Session& s = session();
    EXPECT_EQ(QStringList({s.DovizKodlari[0], s.DovizKodlari[1], s.DovizKodlari[2], s.DovizKodlari[3]}).join(u','),
              "TL,USD,EURO,USDX");
    EXPECT_EQ(s.DovizAdlari[1], "Amerikan Doları");

    // A changed name has to reach the table on the next run, and the number of rows has to stay at
    // three.
    db().exec("UPDATE PARL SET PARDATA='Yeni Lira' WHERE PARKOD='DOVAD1'");
    u4DovizleriYap();
    EXPECT_EQ(rows(db(), "SELECT DOVADI FROM DOVIZ WHERE DOVKOD='TL'"), "Yeni Lira");
    EXPECT_EQ(count(db(), "DOVIZ"), 3);
}

TEST_F(VarsayilanVeriTest, BoardsGetTheirDefaultColumns)
{
    u4EkipMYap();
    u4SevkStepYap();
    u4AktStepYap();
    u4TekStepYap();
    // Builds the numbered part of a board: groups("Ekip ", 2) gives "1|Ekip 1||H;2|Ekip 2||H;".
    // The closing semicolon lets the fixed columns be appended directly.
    const auto groups = [](const QString& name, int n) {
        QStringList out;
        for (int i = 1; i <= n; ++i) out << QString::number(i) + u'|' + name + QString::number(i) + QStringLiteral("||H");
        return out.join(u';') + u';';
    };
    // The fixed columns start at number 10 whatever the count of groups, so numbers can be left
    // free between them: SEVKSTEP has 1 to 6 and 10 to 13, ten rows in all, and AKTSTEP has 1, 2
    // and 10 to 13, six rows.
    const struct {
        const char* table;
        QString expected;
    } boards[] = {
        {"EKIPM", groups("Ekip ", 9) + "10|Arızalar|A|H;11|Bekleyenler|B|H;12|Bitenler|*|H;13|Detay Bilgi||E"},
        {"SEVKSTEP",
         groups("Sevkiyat Grubu ", 6) + "10|Sevkiyatlar|A|H;11|Bekleyenler|B|H;12|Bitenler|*|H;13|Detay Bilgi||E"},
        {"AKTSTEP",
         groups("Aktivite Grubu ", 2) + "10|Yeni Aktiviteler|A|H;11|Bekleyenler|B|H;12|Bitenler|*|H;13|Detay Bilgi||E"},
        {"TEKSTEP2", groups("Teklif Grubu ", 8)
                         + "10|Basılacaklar||H;11|Gönderilecekler|A|H;12|Sipariş Bekleyenler||H;"
                           "13|Sipariş Bekleyenler (Sevk Engelli)||H;14|Detay Bilgi||E"},
    };
    for (const auto& b : boards) {
        const QString t = QString::fromLatin1(b.table);
        EXPECT_EQ(rows(db(), "SELECT CAST(EKIPNO AS INTEGER),EKIPADI,ISLAH,DETAY FROM " + t + " ORDER BY EKIPNO"),
                  b.expected)
            << b.table;
        // Counts the rows that break the rule, so 0 is the good result. The null check on ISLAH is
        // needed because rows() prints null and empty alike.
        EXPECT_EQ(count(db(), t, "EKIPRENK<>8404992 OR BTNRENK<>16776957 OR ISLAH IS NULL"), 0) << b.table;
    }
}

TEST_F(VarsayilanVeriTest, BoardsGetTheirDefaultCardFields)
{
    u4EkipMHYap();
    u4SevkStepHYap();
    u4AktStepHYap();
    u4TekStepHYap();
    // The first four card fields are the same on all four boards. Only fields 5 and 6 differ, as
    // they come from the board's own table.
    const QString common = "1|KART|FIRMA|Firma;2|KART|SEMT|Semt;3|KART|SEHIR|Şehir;4|KART|TELEFON|Telefon;";
    // The name of the number column is part of the case, because it does not follow the table
    // name: SEVKSTEPH uses EKIPMHNO, just as EKIPMH does.
    const struct {
        const char* table;
        const char* number;
        const char* rest;
    } boards[] = {
        {"EKIPMH", "EKIPMHNO", "5|ARZ|RTARIH|R.Tarihi;6|ARZ|BARIZ|S.Nedeni"},
        {"SEVKSTEPH", "EKIPMHNO", "5|SIPM|SEVKTAR|Sevk.Tar.;6|SIPM|ACIKLAMA|Açıklama"},
        {"AKTSTEPH", "AKTSTEPHNO", "5|GORUSMELER|RTARIH|R.Tarihi;6|GORUSMELER|ACIKLAMA|Açıklama"},
        {"TEKSTEPH2", "TEKSTEPHNO", "5|TEKLIF|TARIH|Tarih;6|TEKLIF|EVRAKNO|Evrak No"},
    };
    for (const auto& b : boards) {
        const QString no = QString::fromLatin1(b.number);
        EXPECT_EQ(rows(db(), "SELECT CAST(" + no + " AS INTEGER),DOSYA,SAHA,ACIKLAMA FROM " + QString::fromLatin1(b.table)
                                 + " ORDER BY " + no),
                  common + QString::fromUtf8(b.rest))
            << b.table;
    }
}

TEST_F(VarsayilanVeriTest, ABoardWithAnyRowKeepsItsOwnSet)
{
    // One row is enough to count as the user's own set, even though its number 5 is not among the
    // defaults of AKTSTEP. The second insert does the same for a field table, so each pair has one
    // filled and one empty half.
    db().exec("INSERT INTO AKTSTEP (EKIPNO,EKIPADI,DETAY) VALUES (5,'Bizim adım','H')");
    db().exec("INSERT INTO EKIPMH (EKIPMHNO,DOSYA,SAHA,ACIKLAMA) VALUES (1,'KART','KODU','Kod')");
    u4AktStepYap();
    u4AktStepHYap();
    u4EkipMYap();
    u4EkipMHYap();
    EXPECT_EQ(rows(db(), "SELECT EKIPADI FROM AKTSTEP"), "Bizim adım");
    EXPECT_EQ(count(db(), "AKTSTEPH"), 6); // the field table is seeded on its own
    // The reverse pairing: the board table is filled although its field table already had a row,
    // and that row stays alone.
    EXPECT_EQ(count(db(), "EKIPM"), 13);
    EXPECT_EQ(rows(db(), "SELECT SAHA FROM EKIPMH"), "KODU");
}

TEST_F(VarsayilanVeriTest, ChartOfAccountsFillsAnEmptyChartOnly)
{
    mhHesapPlaniDoldur();
    const QString codes = rows(db(), "SELECT HESAPKODU FROM MHHESAPPLAN ORDER BY HESAPKODU");
    // The whole list of codes is compared, so a missing, extra or repeated account shows up by its
    // number and not just as a wrong count.
    EXPECT_EQ(codes.split(u';').join(u' '),
              "100 101 102 103 108 110 111 112 118 119 120 121 122 126 127 128 129 131 132 133 135 136 137 138 139 150 "
              "151 152 153 157 158 159 170 179 180 181 190 191 192 193 195 196 197 198 199 220 221 222 226 227 229 231 "
              "232 233 235 236 237 239 240 241 242 243 244 245 246 247 248 249 250 251 252 253 254 255 256 257 258 259 "
              "260 261 262 263 264 267 268 269 271 272 277 278 279 280 281 291 292 293 294 295 297 298 299 300 303 304 "
              "305 306 308 309 320 321 322 326 329 331 332 333 335 336 337 340 349 350 360 361 368 369 370 371 372 373 "
              "379 380 381 391 392 393 397 399 400 405 407 408 409 420 421 422 426 429 431 432 433 436 437 438 440 449 "
              "472 479 480 481 492 493 499 500 501 520 521 522 523 529 540 541 542 548 549 570 580 590 591 600 601 602 "
              "610 611 612 620 621 622 623 630 631 632 640 641 642 643 644 645 646 647 649 653 654 655 656 657 659 660 "
              "661 671 679 680 681 689 690 691 692 700 701 710 711 712 713 720 721 722 723 730 731 732 733 734 740 741 "
              "742 750 751 752 760 761 762 770 771 772 780 781 782 790 791 792 793 794 795 796 797 798 799");
    // Selects the exceptions instead of listing 257 rows: only account 100 may differ from type
    // '2', kind '99' and active 'E'.
    EXPECT_EQ(rows(db(), "SELECT HESAPKODU,HESAPADI,AKTIF,HESAPTURU,HESAPTIPI FROM MHHESAPPLAN "
                         "WHERE HESAPTURU<>'2' OR HESAPTIPI<>'99' OR AKTIF<>'E'"),
              "100|KASA HESABI|E|0|01");
    EXPECT_EQ(rows(db(), "SELECT HESAPKODU,HESAPADI FROM MHHESAPPLAN WHERE HESAPKODU IN ('103','227','521','690','692') "
                         "ORDER BY HESAPKODU"),
              "103|VERİLEN ÇEKLER ve ÖDEME EMİRLERİ(-);227|DIGER TICARI ALACAKLAR;521|HİSSE SENEDİ İPTAL KARLARI;"
              "690|DÖNEM KARI VEYA ZARARI;692|DÖNEM NET KARI VEYA ZARARI");
    Query names(db(), "SELECT HESAPKODU,HESAPADI FROM MHHESAPPLAN");
    names.exec();
    while (names.next()) {
        const QString ad = names.value(1).toString();
        EXPECT_FALSE(ad.trimmed().isEmpty()) << names.value(0).toString().toStdString();
        // Names are limited to 30 characters, with account 103 as the one exception; its name has
        // 35.
        if (names.value(0).toString() != QLatin1String("103")) {
            EXPECT_LE(ad.size(), 30) << ad.toStdString();
        }
    }

    // Leaves a single account. The chart then counts as filled, and the second call must not bring
    // back the other 256.
    db().exec("DELETE FROM MHHESAPPLAN WHERE HESAPKODU<>'320'");
    mhHesapPlaniDoldur();
    EXPECT_EQ(rows(db(), "SELECT HESAPKODU FROM MHHESAPPLAN"), "320");
}

// Seeding that fails half way leaves nothing behind, so the next run seeds again.
TEST(VarsayilanVeriHata, AFailedFillLeavesTheTableEmpty)
{
    TempFirm firm;
    SessionScope scope(firm.db());
    // Three tables are made by hand so that each can carry a CHECK refusing one default row:
    // account 500, column 13 and currency USD. Filling then fails in the database itself, not in a
    // stub.
    firm.db().exec("CREATE TABLE MHHESAPPLAN (HESAPKODU VARCHAR(20) PRIMARY KEY, HESAPADI VARCHAR(100), AKTIF VARCHAR(1), "
                   "HESAPTURU VARCHAR(2), HESAPTIPI VARCHAR(2), CHECK (HESAPKODU <> '500'))");
    firm.db().exec("CREATE TABLE TEKSTEP2 (EKIPNO INTEGER PRIMARY KEY, EKIPADI VARCHAR(50), ISLAH VARCHAR(10), "
                   "DETAY VARCHAR(1), EKIPRENK INTEGER, BTNRENK INTEGER, CHECK (EKIPNO <> 13))");
    firm.db().exec("CREATE TABLE DOVIZ (DOVKOD VARCHAR(3) PRIMARY KEY, DOVADI VARCHAR(30), CHECK (DOVKOD <> 'USD'))");
    firm.createTables({"PARL"});
    firm.db().exec("INSERT INTO PARL (PARGRP,PARKOD,PARDATA) VALUES ('GENEL','DOVKOD1','TL'),('GENEL','DOVKOD2','USD')");
    // This row must outlive the failed rebuild. The rebuild removes old currencies, so the removal
    // has to be undone together with the inserts.
    firm.db().exec("INSERT INTO DOVIZ (DOVKOD,DOVADI) VALUES ('TL','Eski')");

    const std::pair<const char*, std::function<void()>> cases[] = {
        {"MHHESAPPLAN", mhHesapPlaniDoldur}, {"TEKSTEP2", u4TekStepYap}};
    for (const auto& [table, fill] : cases) {
        EXPECT_THROW(fill(), DbError) << table;
        // Zero rows means that those written before the refused one were taken back too. A partly
        // filled table would count as the user's own and never be completed.
        EXPECT_EQ(count(firm.db(), QString::fromLatin1(table)), 0) << table;
    }
    EXPECT_THROW(u4DovizleriYap(), DbError);
    // The old name 'Eski' is the proof: a TL row written anew from the parameters would not carry
    // it.
    EXPECT_EQ(rows(firm.db(), "SELECT DOVKOD,DOVADI FROM DOVIZ"), "TL|Eski");
}

namespace {

// One upgrade's starting point: the stored version, or no SERVIS table at all.
struct SurumDurumu {
    const char* surum; // nullptr: no SERVIS table; "": SERVIS without a row
    bool toplantiDurumu;
    bool siparisOnayi;
};

} // namespace

TEST(SurumOncesiDuzelt, VersionKeyedFixesFollowTheStoredVersion)
{
    // The cases sit on both sides of each limit. The column is added up to 5.1117.02 and no longer
    // from .03, the texts are changed up to 5.1146.03 and no longer from .04. A SERVIS table
    // without a row counts as older than both limits, while no SERVIS table at all means neither
    // fix runs.
    const SurumDurumu cases[] = {
        {"5.1117.02", true, true},  {"5.1117.03", false, true}, {"5.1146.03", false, true},
        {"5.1146.04", false, false}, {"", true, true},          {nullptr, false, false},
    };
    for (const SurumDurumu& c : cases) {
        SCOPED_TRACE(c.surum ? c.surum : "no SERVIS");
        // Each case needs a new firm, since the fix may add a column that would still be there for
        // the next version.
        TempFirm firm;
        SessionScope scope(firm.db());
        Database& db = firm.db();
        firm.createTables({"PARL", "SIPM"});
        // A null pointer skips the table. An empty string creates it but fails the inner test on
        // its first character, so no version row is written.
        if (c.surum) {
            firm.createTables({"SERVIS"});
            if (*c.surum)
                db.exec("INSERT INTO SERVIS (FIRMAADI,VERSNO) VALUES ('TEST',:V)", {{"V", QString::fromLatin1(c.surum)}});
        }
        db.exec("CREATE TABLE TOPLANTIM (REFNO INTEGER PRIMARY KEY)"); // as before the column came
        db.exec("INSERT INTO TOPLANTIM (REFNO) VALUES (1)");
        db.exec("INSERT INTO PARL (PARGRP,PARKOD,PARDATA) VALUES ('SIPARIS','SIPONAY','Sevkedilemez')");
        db.exec("INSERT INTO SIPM (SIPNO,KODU,SIPONAY) VALUES (1,'C1','Sevkedilemez')");

        u4SurumOncesiDuzelt();

        const QStringList cols = db.columnNames("TOPLANTIM");
        EXPECT_EQ(cols.contains("TOPDURUM"), c.toplantiDurumu);
        if (cols.contains("TOPDURUM")) {
            // Adding the column is not enough: the row that existed before must also receive 'P'.
            EXPECT_EQ(rows(db, "SELECT TOPDURUM FROM TOPLANTIM"), "P");
        }
        // The same old text becomes two different new ones, 'Yeni Kayıt' in the parameter and
        // 'Onay Bekliyor' in the order.
        EXPECT_EQ(rows(db, "SELECT PARDATA FROM PARL"), c.siparisOnayi ? "Yeni Kayıt" : "Sevkedilemez");
        EXPECT_EQ(rows(db, "SELECT SIPONAY FROM SIPM"), c.siparisOnayi ? "Onay Bekliyor" : "Sevkedilemez");
    }
}

TEST(SurumSonrasiDuzelt, VersionKeyedFixesFollowThePreviousVersion)
{
    TempFirm firm;
    SessionScope scope(firm.db());
    Database& db = firm.db();
    firm.createTables({"CARIHAR", "PERS", "TEKLIF"});
    // The flags switch off one after another as the version rises: the currency code fix ends at
    // 5.1108.04, the staff type at 5.1117.02 and the offer approval at 5.1136.02. An empty version
    // counts as older than all three. Here the version comes in as an argument; there is no SERVIS
    // table.
    const struct {
        const char* surum;
        bool dovizKodu, personelTuru, teklifOnayi;
    } cases[] = {
        {"", true, true, true},
        {"5.1108.03", true, true, true},
        {"5.1108.04", false, true, true},
        {"5.1117.01", false, true, true},
        {"5.1117.02", false, false, true},
        {"5.1136.01", false, false, true},
        {"5.1136.02", false, false, false},
        {"5.1240.01", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.surum);
        // One firm serves all cases, so the rows are removed and put back in their unfixed state
        // each time; otherwise a fix from one case would be seen in the next.
        for (const char* t : {"CARIHAR", "PERS", "TEKLIF"}) db.exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        db.exec("INSERT INTO CARIHAR (CREFNO,DOVKOD) VALUES (1,' TL')");
        db.exec("INSERT INTO PERS (PKODU) VALUES ('P1')");
        db.exec("INSERT INTO TEKLIF (FISNO,KODU,ONAYKODU) VALUES (1,'C1','')");

        u4SurumSonrasiDuzelt(QString::fromLatin1(c.surum));

        EXPECT_EQ(rows(db, "SELECT DOVKOD FROM CARIHAR"), c.dovizKodu ? "TL" : " TL");
        EXPECT_EQ(rows(db, "SELECT COALESCE(CKP,'<null>') FROM PERS"), c.personelTuru ? "K" : "<null>");
        EXPECT_EQ(rows(db, "SELECT ONAYKODU FROM TEKLIF"), c.teklifOnayi ? "Onaylandı" : "");
    }
}

TEST(SurumDuzelt, ShortcutButtonsFollowTheirModuleToItsNewMenuCode)
{
    TempFirm firm;
    SessionScope scope(firm.db());
    Database& db = firm.db();
    firm.createTables({"MENUBTN", "YMENUSYS"});
    // The old menu; a group entry without a module code must not stop the clean-up.
    db.exec("INSERT INTO YMENUSYS (ID,MENU_SIRA,MENU_DEFINE) VALUES (1,'1001','M_CARI'),(2,'1002','M_STOK'),(3,'10',NULL)");
    // Two buttons match menu entries. 9999 points to nothing, and WEB01 is not in the menu either
    // but has to survive.
    for (const char* kod : {"1001", "1002", "9999", "WEB01"})
        db.exec("INSERT INTO MENUBTN (KULNO,MENU_SIRA,NLEFT,NTOP) VALUES ('5',:K,1,2)", {{"K", QString::fromLatin1(kod)}});

    // This must run while the old menu is still in place, because only there can 1001 be
    // translated to M_CARI. The button 9999 is dropped, and WEB01 stays without a module. The null
    // module matters since an SQL NOT IN over a list holding a null is never true.
    u4SurumOncesiDuzelt();
    EXPECT_EQ(rows(db, "SELECT MENU_SIRA,MENU_DEFINE FROM MENUBTN ORDER BY MENU_SIRA"),
              "1001|M_CARI;1002|M_STOK;WEB01|");

    // The new menu moved the accounts and dropped the stock module.
    db.exec("DELETE FROM YMENUSYS");
    db.exec("INSERT INTO YMENUSYS (ID,MENU_SIRA,MENU_DEFINE) VALUES (4,'2001','M_CARI'),(5,'20',NULL)");
    // The module noted in the first step now leads to the new code: button 1001 becomes 2001
    // through M_CARI and keeps its position 1,2. Button 1002 goes because M_STOK is no longer in
    // the menu.
    u4SurumSonrasiDuzelt(QStringLiteral("5.1240.01"));
    EXPECT_EQ(rows(db, "SELECT MENU_SIRA,MENU_DEFINE,NLEFT,NTOP FROM MENUBTN ORDER BY MENU_SIRA"),
              "2001|M_CARI|1|2;WEB01||1|2");
}
