/*
 * Checks the calculation of document totals with worked cases on a database, running each case for
 * two header tables that share the line table STOKHAR. For each case the stored rows are rebuilt
 * and opened as data sets, the calculation fills those sets, and the test posts the header and
 * applies the cached line updates before reading the columns back by SQL. Further tests cover an
 * amount beyond the limit and a requested change of the sub-total. Rounding and the currency
 * columns depend on session values, which the fixture sets before a calculation runs.
 */
#include "core/dataset/dbdataset.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/ui/dialoghost.h"
#include "stockdocs/fathesap.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <QMap>

#include <gtest/gtest.h>

#include <optional>

using namespace vx;
using vx::testing::ScriptedDialogHost;
using vx::testing::SessionScope;
using vx::testing::TempFirm;

namespace {

// One stored line. fiyat is in the line's own currency and kur converts it: 3 × 12.50 is 37.50,
// and at 30.5 that makes 1143.75 local. The three discounts are percentages taken one after the
// other, each from what the one before has left.
struct Satir {
    double miktar, fiyat, kur;
    const char* dovkod;
    int kdv;
    double isk1 = 0, isk2 = 0, isk3 = 0;
};

using Degerler = QMap<QString, double>;

// One case: the state stored before the call and the values wanted after it. Columns not named in
// an expectation map are not compared. The table fills this with designated initialisers, which
// C++ requires in declaration order, so moving a member here breaks the table.
struct Durum {
    const char* ad{};
    Degerler baslik{};           // header values before the call
    std::vector<Satir> satirlar{}; // lines
    const char* kind = "04";
    // Stored as the masrafkdv parameter. With "E" the expenses contain their VAT, so 118 is split
    // into 100 and 18; with "H" the VAT comes on top, so 100 becomes 118.
    const char* masrafKdv = "H";
    const char* dovkod = "TL"; // the document's currency
    Degerler beklenenBaslik{};   // header columns after the call (in the database)
    std::vector<Degerler> beklenenSatirlar{}; // line columns after the call, by line; empty: not checked
    const char* mesaj = nullptr; // the refusal shown
};

// The Part's edge cases and worked values. Session: 2 money, 2 quantity, 4 price decimals;
// currencies TL, USD, EUR, GBP. The header starts with GENTOP 999 and GENTOPC 777, so an
// untouched header shows.
std::vector<Durum> durumlar()
{
    // A spread discount is rounded per line and the last line takes the rest: 10 over three equal
    // lines is 3.33, 3.33 and 3.34. Expenses have no line, so their share goes there too: 10 % of
    // 100 + 100 + 100 is 30, split into 10 and 20. For the USD document the VAT is 18 % of 33.75,
    // rounded to 6.08, which gives 39.83 in GENTOPC. CHF has no slot in the session, so 10 × 2
    // reaches GENTOP as 20 while GENTOPC keeps its 777.
    return {
        {.ad = "no lines but expenses",
         .baslik = {{"MASRAF1", 60}, {"MASRAF2", 40}},
         .beklenenBaslik = {{"TOPTUTAR", 100}, {"KDVTOP_1", 18}, {"KDV1", 18}, {"KDVTOP", 18}, {"ARATUTAR", 100},
                            {"ARATUTAR1", 0}, {"TOPTUTAR1", 0}, {"GENTOP", 118}, {"GENTOP1", 18}, {"GENTOPC", 118}}},
        {.ad = "fixed discount spread, remainder on the last line",
         .baslik = {{"SISKONTO", 10}},
         .satirlar = {{1, 10, 1, "TL", 0}, {1, 10, 1, "TL", 0}, {1, 10, 1, "TL", 0}},
         .beklenenBaslik = {{"TOPTUTAR", 30}, {"ISKTUTAR", 10}, {"ISKYUZDE", 0}, {"ARATUTAR", 20}, {"ARATUTAR1", 20},
                            {"ISKTUTAR1", 10}, {"GENTOP", 20}, {"GENTOPC", 20}},
         .beklenenSatirlar = {{{"INDIRIM", 3.33}, {"NETTUTAR", 6.67}},
                              {{"INDIRIM", 3.33}, {"NETTUTAR", 6.67}},
                              {{"INDIRIM", 3.34}, {"NETTUTAR", 6.66}, {"NETFIYAT", 6.66}}}},
        {.ad = "the expenses' share of the document discount on the last line",
         .baslik = {{"MASRAF1", 100}, {"FISKONTO", 10}},
         .satirlar = {{1, 100, 1, "TL", 18}, {1, 100, 1, "TL", 18}},
         .beklenenBaslik = {{"TOPTUTAR", 300}, {"ISKYUZDE", 30}, {"ISKTUTAR", 30}, {"ARATUTAR", 270},
                            {"KDVTOP_1", 48.6}, {"KDV1", 48.6}, {"FKDV", 18}, {"GENTOP", 318.6}, {"ARATUTAR1", 170},
                            {"GENTOP1", 218.6}},
         .beklenenSatirlar = {{{"INDIRIM", 10}, {"NETTUTAR", 90}}, {{"INDIRIM", 20}, {"NETTUTAR", 80}}}},
        {.ad = "cascaded line and document discounts",
         .baslik = {{"FISKONTO", 10}, {"FISKONTO2", 10}, {"FISKONTO3", 10}, {"FISKONTO4", 10}, {"FISKONTO5", 10}},
         .satirlar = {{1, 1000, 1, "TL", 0, 10, 10, 10}},
         // 1000 - 100 - 90 - 81 = 729; then 72.90, 138.51, 197.56, 250.70, 298.53
         .beklenenBaslik = {{"SATISKTUT", 271}, {"ISKYUZDE", 298.53}, {"ISKTUTAR", 569.53}, {"ARATUTAR", 430.47}},
         .beklenenSatirlar = {{{"INDIRIM", 569.53}, {"NETTUTAR", 430.47}}}},
        {.ad = "DOVKUR 1 counts as local for the currency values",
         .satirlar = {{2, 5, 1, "USD", 0, 10}},
         .beklenenBaslik = {{"TOPTUTAR", 10}, {"TOPTUTAR2", 10}, {"ARATUTAR2", 9}, {"ISKTUTAR2", 1}, {"ARATUTAR1", 0}},
         .beklenenSatirlar = {{{"TUTARTL", 10}, {"INDIRIM", 1}, {"NETTUTAR", 9}, {"NETTUTARD", 9}, {"INDIRIMD", 1},
                               {"NETFIYAT", 4.5}, {"NETFIYATD", 4.5}}}},
        {.ad = "a foreign line with its NETTUTARD, GENTOPC in DOVKOD2",
         .satirlar = {{3, 12.5, 30.5, "USD", 18, 10}},
         .dovkod = "USD",
         // 37.50 × 30.5 = 1143.75; 10 % = 114.375 → 114.38; 1029.37 net; VAT 185.2866
         .beklenenBaslik = {{"TOPTUTAR", 1143.75}, {"SATISKTUT", 114.38}, {"ARATUTAR", 1029.37},
                            {"KDVTOP_1", 185.29}, {"KDVTOP", 185.29}, {"GENTOP", 1214.66}, {"TOPTUTAR2", 37.5},
                            {"ARATUTAR2", 33.75}, {"ISKTUTAR2", 3.75}, {"KDV2", 6.08}, {"GENTOP2", 39.83},
                            {"GENTOPC", 39.83}},
         .beklenenSatirlar = {{{"TUTAR", 37.5}, {"TUTARTL", 1143.75}, {"INDIRIM", 114.38}, {"NETTUTAR", 1029.37},
                               {"NETFIYAT", 343.12}, {"NETTUTARD", 33.75}, {"NETFIYATD", 11.25}, {"INDIRIMD", 3.75}}}},
        {.ad = "a line at KDV 0 uses no rate slot",
         .satirlar = {{1, 100, 1, "TL", 18}, {1, 100, 1, "TL", 0}, {1, 100, 1, "TL", 8}},
         .beklenenBaslik = {{"FKDV", 18}, {"KKDV", 8}, {"KDVTOP_1", 18}, {"KDVTOP_2", 8}, {"KDVTOP", 26},
                            {"KDV1", 26}, {"GENTOP", 326}, {"GENTOP1", 326}}},
        {.ad = "a third rate is refused",
         .satirlar = {{1, 100, 1, "TL", 18}, {1, 100, 1, "TL", 8}, {1, 100, 1, "TL", 1}},
         .beklenenBaslik = {{"GENTOP", 999}, {"GENTOPC", 777}, {"FKDV", 0}},
         .beklenenSatirlar = {{{"KDV", 18}}, {{"KDV", 8}}, {{"KDV", 0}, {"NETTUTAR", 100}}},
         .mesaj = "İkiden fazla KDV uygulanamaz"},
        {.ad = "withholding 3/10",
         .baslik = {{"TAHKDVPAY", 3}, {"TAHKDVPAYDA", 10}},
         .satirlar = {{1, 1000, 1, "TL", 18}},
         .beklenenBaslik = {{"TEVKDVPAY", 7}, {"TEVKDVPAYDA", 10}, {"TEVKDVTUTAR", 126}, {"TAHKDVTUTAR", 54},
                            {"KDVTOP_1", 180}, {"KDVTOP", 54}, {"GENTOP", 1054}, {"GENTOPC", 1054},
                            {"GENTOP1", 1180}}},
        {.ad = "3/0 is no withholding",
         .baslik = {{"TAHKDVPAY", 3}, {"TAHKDVPAYDA", 0}, {"TEVKDVTUTAR", 5}},
         .satirlar = {{1, 1000, 1, "TL", 18}},
         .beklenenBaslik = {{"TEVKDVPAY", 0}, {"TEVKDVPAYDA", 0}, {"TEVKDVTUTAR", 0}, {"TAHKDVTUTAR", 0},
                            {"KDVTOP", 180}, {"GENTOP", 1180}}},
        {.ad = "an exact half rounds up",
         .satirlar = {{1, 2.345, 1, "TL", 0}},
         .beklenenBaslik = {{"TOPTUTAR", 2.35}, {"GENTOP", 2.35}},
         .beklenenSatirlar = {{{"FIYAT", 2.345}, {"TUTAR", 2.35}}}},
        {.ad = "quantity and price rounded to their decimals",
         .satirlar = {{1.234, 3.14159, 1, "TL", 0}},
         .beklenenSatirlar = {{{"MIKTAR", 1.23}, {"FIYAT", 3.1416}, {"TUTAR", 3.86}}}},
        {.ad = "MASRAFKDV E",
         .baslik = {{"MASRAF1", 118}},
         .masrafKdv = "E",
         .beklenenBaslik = {{"TOPTUTAR", 100}, {"KDVTOP_1", 18}, {"KDV1", 18}, {"GENTOP", 118}}},
        {.ad = "KDVFARK joins the first rate",
         .baslik = {{"KDVFARK", 0.05}},
         .satirlar = {{1, 100, 1, "TL", 18}},
         .beklenenBaslik = {{"KDVTOP_1", 18.05}, {"KDV1", 18.05}, {"KDVTOP", 18.05}, {"GENTOP", 118.05}}},
        {.ad = "kind 01 writes lines only", .satirlar = {{1, 10, 1, "TL", 18}}, .kind = "01",
         .beklenenBaslik = {{"GENTOP", 999}, {"TOPTUTAR", 0}},
         .beklenenSatirlar = {{{"TUTAR", 10}, {"NETTUTAR", 10}}}},
        {.ad = "kind 02 writes lines only", .satirlar = {{1, 10, 1, "TL", 18}}, .kind = "02",
         .beklenenBaslik = {{"GENTOP", 999}}, .beklenenSatirlar = {{{"NETTUTAR", 10}}}},
        {.ad = "kind 05 writes lines only", .satirlar = {{1, 10, 1, "TL", 18}}, .kind = "05",
         .beklenenBaslik = {{"GENTOP", 999}}, .beklenenSatirlar = {{{"NETTUTAR", 10}}}},
        {.ad = "kind 99 writes the header", .satirlar = {{1, 10, 1, "TL", 18}}, .kind = "99",
         .beklenenBaslik = {{"GENTOP", 11.8}, {"GENTOPC", 11.8}}},
        {.ad = "GENTOPC of a fifth currency is kept",
         .satirlar = {{1, 10, 2, "CHF", 0}},
         .dovkod = "CHF",
         .beklenenBaslik = {{"GENTOP", 20}, {"GENTOPC", 777}, {"ARATUTAR1", 0}, {"TOPTUTAR2", 0}}},
    };
}

// The test parameter. Table and link column belong together: STOKHAR points to STKFIS through
// FISNO and to IRSM through IFISNO.
struct Belge {
    const char* baslikTablosu;
    const char* satirBaglantisi; // the lines' column that holds the header's FISNO
};

// Runs the table over one header table and STOKHAR, on the suite's engine.
class BelgeToplam : public ::testing::TestWithParam<Belge> {
protected:
    void SetUp() override
    {
        firm.createTables({"STKFIS", "IRSM", "STOKHAR", "PARL"});
        // The scope has to exist before the session is filled below, as the values are meant for
        // the session it sets up on this database.
        scope = std::make_unique<SessionScope>(firm.db());
        Session& s = session();
        s.TutarOndalik = 2;
        s.MiktarOndalik = 2;
        s.FiyatOndalik = 4;
        const char* kodlar[] = {"TL", "USD", "EUR", "GBP"};
        // The position of a code selects the numbered header columns: TL in first place feeds
        // TOPTUTAR1 and GENTOP1, USD in second place TOPTUTAR2 and GENTOP2. Another order would
        // move the expected values to other columns.
        for (int i = 0; i < 4; ++i) s.DovizKodlari[i] = QLatin1String(kodlar[i]);
    }

    // Stores one case and opens both data sets on it. It runs many times on one fixture and reuses
    // FISNO 1 and the line numbers from 1, so it empties the tables first; rows left over would be
    // added into the next case's totals.
    void hazirla(const Durum& d)
    {
        Database& db = firm.db();
        const Belge b = GetParam();
        db.exec("DELETE FROM PARL");
        db.exec("INSERT INTO PARL (PARGRP, PARSIRA, PARKOD, PARDATA) VALUES ('STOK', '02', 'masrafkdv', :D)", {{"D", d.masrafKdv}});
        db.exec(QStringLiteral("DELETE FROM %1").arg(b.baslikTablosu));
        db.exec("DELETE FROM STOKHAR");
        QString cols = "FISNO, FISTURU, DOVKOD, GENTOP, GENTOPC", vals = ":FISNO, :FISTURU, :DOVKOD, 999, 777";
        Params p{{"FISNO", 1}, {"FISTURU", QStringLiteral("Satış")}, {"DOVKOD", d.dovkod}};
        // The column list, the placeholder list and the parameters grow together. A case must not
        // name one of the five columns already listed above, since the INSERT would then hold that
        // column twice.
        for (auto it = d.baslik.cbegin(); it != d.baslik.cend(); ++it) {
            cols += ", " + it.key();
            vals += ", :" + it.key();
            p.push_back({it.key(), it.value()});
        }
        db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(b.baslikTablosu, cols, vals), p);
        // Lines are numbered 1, 2, 3 in the order of the case, which is how the expectations find
        // them again.
        int refno = 0;
        for (const Satir& s : d.satirlar)
            db.exec(QStringLiteral("INSERT INTO STOKHAR (REFNO, %1, REFNOK, MIKTAR, FIYAT, DOVKUR, DOVKOD, KDV,"
                                   " ISKONTO, ISKONTO2, ISKONTO3) VALUES (:R, 1, 0, :M, :F, :K, :D, :V, :I1, :I2, :I3)")
                        .arg(b.satirBaglantisi),
                    {{"R", ++refno}, {"M", s.miktar}, {"F", s.fiyat}, {"K", s.kur}, {"D", s.dovkod}, {"V", s.kdv},
                     {"I1", s.isk1}, {"I2", s.isk2}, {"I3", s.isk3}});
        baslik = std::make_unique<TableDataSet>(&db, QString::fromLatin1(b.baslikTablosu));
        baslik->Filter = QStringLiteral("FISNO = 1");
        baslik->Open();
        satirlar = std::make_unique<TableDataSet>(&db, QStringLiteral("STOKHAR"));
        satirlar->Filter = QStringLiteral("%1 = 1").arg(b.satirBaglantisi);
        // Sorting by REFNO makes the record number equal the line's place in the case. The
        // remainder of a discount goes to the last line, so the order affects the amounts as well.
        satirlar->OrderBy = QStringLiteral("REFNO");
        // Line changes stay in memory until ApplyUpdates, so a test that reads STOKHAR by SQL has
        // to apply them first.
        satirlar->CachedUpdates = true;
        satirlar->Open();
    }

    // Reads the stored row and not the data set, so the header must have been posted. A NULL comes
    // back as 0, hence an expected 0 also fits a column that was not written.
    double baslikDegeri(const QString& kolon)
    {
        return firm.db()
            .scalar(QStringLiteral("SELECT %1 FROM %2 WHERE FISNO = 1").arg(kolon, GetParam().baslikTablosu))
            .toDouble();
    }

    // Members are destroyed in reverse order: the data sets go first, then the session scope, and
    // last the database that both of them use.
    TempFirm firm;
    std::unique_ptr<SessionScope> scope;
    std::unique_ptr<TableDataSet> baslik, satirlar;
};

} // namespace

TEST_P(BelgeToplam, TableOfCases)
{
    for (const Durum& d : durumlar()) {
        SCOPED_TRACE(d.ad);
        // The cases share one test and one fixture; the trace set above names the case in which an
        // assertion failed.
        hazirla(d);
        ScriptedDialogHost dialogs;
        if (d.mesaj) dialogs.answer(mrOk);
        satirlar->Last(); // the cursor comes back here
        const int sonSatir = satirlar->RecNo();
        bool durdu = false;
        try {
            BelgeToplamHesapla(*baslik, *satirlar, 18, QLatin1String(d.kind));
        } catch (const SilentAbort&) {
            durdu = true;
        }
        // The calculation must stop for the cases that carry a message and run through for the
        // others, so an unexpected abort fails here as well.
        EXPECT_EQ(durdu, d.mesaj != nullptr);
        EXPECT_EQ(dialogs.texts(), d.mesaj ? QStringList{QString::fromUtf8(d.mesaj)} : QStringList());
        EXPECT_EQ(satirlar->RecNo(), sonSatir);
        if (durdu) {
            // the header untouched, still in browse
            EXPECT_EQ(baslik->State(), DataSetState::Browse);
        } else {
            // Kinds 01, 02 and 05 calculate the lines and leave the header in browse. For the
            // other kinds the header is left in edit and posting is up to the caller, here the
            // test.
            const bool baslikYazilir = QByteArray(d.kind) != "01" && QByteArray(d.kind) != "02" &&
                                       QByteArray(d.kind) != "05";
            EXPECT_EQ(baslik->State(), baslikYazilir ? DataSetState::Edit : DataSetState::Browse);
            if (baslikYazilir) baslik->Post();
        }
        // Applied after a refusal too: the case with three rates expects the third line's KDV to
        // be stored as 0, while the header keeps 999 and 777.
        satirlar->ApplyUpdates();
        for (auto it = d.beklenenBaslik.cbegin(); it != d.beklenenBaslik.cend(); ++it)
            EXPECT_NEAR(baslikDegeri(it.key()), it.value(), 1e-9) << it.key().toStdString();
        // An empty list makes no comparison. Index 0 stands for REFNO 1, because hazirla counts
        // lines from 1.
        for (size_t i = 0; i < d.beklenenSatirlar.size(); ++i)
            for (auto it = d.beklenenSatirlar[i].cbegin(); it != d.beklenenSatirlar[i].cend(); ++it)
                EXPECT_NEAR(firm.db()
                                .scalar(QStringLiteral("SELECT %1 FROM STOKHAR WHERE REFNO = :R").arg(it.key()),
                                        {{"R", int(i) + 1}})
                                .toDouble(),
                            it.value(), 1e-9)
                    << "line " << i + 1 << " " << it.key().toStdString();
    }
}

// The table name becomes the suffix of the test name, for which googletest demands unique names of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Belgeler, BelgeToplam,
                         ::testing::Values(Belge{"STKFIS", "FISNO"}, Belge{"IRSM", "IFISNO"}),
                         [](const auto& info) { return std::string(info.param.baslikTablosu); });

// An amount above the limit stops without a message; the line stays in edit and the
// header is untouched.
TEST_P(BelgeToplam, AnAmountAboveTheLimitAbortsSilently)
{
    // The first line is harmless. The second comes to about 10,000,000,000,000, so the stop
    // happens in the middle of the lines and not at the start.
    Durum d{.ad = "limit", .satirlar = {{1, 10, 1, "TL", 18}, {100000, 100000000.12346, 1, "TL", 18}}};
    hazirla(d);
    ScriptedDialogHost dialogs;
    satirlar->First();
    EXPECT_THROW(BelgeToplamHesapla(*baslik, *satirlar, 18, QStringLiteral("04")), SilentAbort);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(satirlar->RecNo(), 2);
    EXPECT_EQ(satirlar->State(), DataSetState::Edit);
    // 100000000.12346 has already been cut to the four price decimals when the limit stops the
    // run.
    EXPECT_DOUBLE_EQ(satirlar->FieldByName("FIYAT").asFloat(), 100000000.1235);
    EXPECT_EQ(baslik->State(), DataSetState::Browse);
    // The controls must be enabled again even though the calculation was left by an exception;
    // otherwise a bound grid would stay frozen.
    EXPECT_FALSE(satirlar->ControlsDisabled());
}

// The sub-total change: 1,234.56 wanted as 1,200.00 raises SISKONTO by 34.56.
TEST_P(BelgeToplam, SubTotalChangeReachesTheWantedAmount)
{
    // 1000 + 2 × 119.78 is 1239.56, and the fixed discount of 5 brings the sub-total to the
    // 1234.56 checked below.
    Durum d{.ad = "sub-total", .baslik = {{"SISKONTO", 5}},
            .satirlar = {{1, 1000, 1, "TL", 18}, {2, 119.78, 1, "TL", 18}}};
    hazirla(d);
    BelgeToplamHesapla(*baslik, *satirlar, 18, QStringLiteral("04"));
    EXPECT_NEAR(baslik->FieldByName("ARATUTAR").asFloat(), 1234.56, 1e-9);
    baslik->Post();
    // The difference is added to the discount already there, 5 + 34.56 = 39.56, and the totals are
    // recalculated within the call, as ARATUTAR is read straight afterwards.
    AraToplamDegistir(*baslik, *satirlar, 1234.56 - 1200.00, 18, QStringLiteral("04"));
    EXPECT_NEAR(baslik->FieldByName("SISKONTO").asFloat(), 39.56, 1e-9);
    EXPECT_NEAR(baslik->FieldByName("ARATUTAR").asFloat(), 1200.00, 1e-9);
    // a wanted amount above the sub-total lowers the discount below zero
    AraToplamDegistir(*baslik, *satirlar, 1200.00 - 1300.00, 18, QStringLiteral("04"));
    // Posted first because the next checks read the database. The difference was -100, so the
    // discount went from 39.56 to -60.44 and works as a surcharge.
    baslik->Post();
    EXPECT_NEAR(baslikDegeri("SISKONTO"), -60.44, 1e-9);
    EXPECT_NEAR(baslikDegeri("ARATUTAR"), 1300.00, 1e-9);
}
