/*
 * Checks the session helpers against a temporary firm database: parameters, the active period, the
 * server date, firm fields and the checks on codes. The tests write rows with plain SQL, call a
 * helper, then look at its result, at the table or at the texts the scripted dialog host recorded.
 * The helpers take no connection; they work in the session that SessionScope sets up on the firm's
 * database, with its current user and period.
 */
#include "core/dataset/dbdataset.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <gtest/gtest.h>

using namespace vx;
using vx::testing::ScriptedDialogHost;
using vx::testing::SessionScope;
using vx::testing::TempFirm;

namespace {

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override { firm.createTables({"PARL", "PARL2", "DONEM", "SERVIS", "KULLAN"}); }
    // Declared first because scope takes its database, and so destroyed last, after the scope and
    // the host.
    TempFirm firm;
    SessionScope scope{firm.db()};
    ScriptedDialogHost host;
};

} // namespace

TEST_F(SessionTest, ParameterIsReadFreshByCodeInAnyLetterCase)
{
    EXPECT_EQ(u4ParamOku("OTOKURAL"), "");
    firm.db().exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'OTOKURAL', 'H')");
    EXPECT_EQ(u4ParamOku("otokural"), "H");
    firm.db().exec("UPDATE PARL SET PARDATA = 'E' WHERE PARKOD = 'OTOKURAL'");
    // Preset to a number to show that this overload replaces the old value: 5 becomes E.
    QVariant v = 5;
    u4ParamOku("OtoKurAl", v);
    EXPECT_EQ(v.toString(), "E");
}

TEST_F(SessionTest, ParameterScopeReadsEachCodeOnceUntilItEnds)
{
    firm.db().exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'OTOKURAL', 'H')");
    {
        // H is read and kept, so the UPDATE to E shows only after this block. YOKPAR is looked up
        // before its row exists and stays empty in the same way until the block ends, then gives
        // X.
        ParametreKapsami dis;
        EXPECT_EQ(u4ParamOku("OTOKURAL"), "H");
        EXPECT_EQ(u4ParamOku("YOKPAR"), "");
        firm.db().exec("UPDATE PARL SET PARDATA = 'E' WHERE PARKOD = 'OTOKURAL'");
        firm.db().exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'YOKPAR', 'X')");
        {
            ParametreKapsami ic; // shares the outer run's values and ends none of them
            EXPECT_EQ(u4ParamOku("otokural"), "H");
        }
        EXPECT_EQ(u4ParamOku("OtoKurAl"), "H");
        EXPECT_EQ(u4ParamOku("YOKPAR"), ""); // a missing code is kept missing too
    }
    EXPECT_EQ(u4ParamOku("OTOKURAL"), "E");
    EXPECT_EQ(u4ParamOku("YOKPAR"), "X");
}

TEST_F(SessionTest, PerUserParametersBelongToTheirUser)
{
    u4KulParamYaz("Ekran", "gorunum", "gun");
    u4KulParamYaz("EKRAN", "GORUNUM", "hafta"); // other letter case: same row, spelled anew
    u4KulParamYaz("EKRAN", "RENK", "mavi");
    EXPECT_EQ(firm.db().scalar("SELECT COUNT(*) FROM PARL2").toInt(), 2);
    EXPECT_EQ(firm.db().scalar("SELECT PARGRP || '/' || PARKOD || '=' || PARDATA FROM PARL2 WHERE PARKOD = 'GORUNUM'").toString(),
              "EKRAN/GORUNUM=hafta");
    EXPECT_EQ(u4KulParamOku("ekran", "gorunum"), "hafta");
    // The rows so far belong to user 99, so user 5 reads nothing and then gets a row of its own
    // for the same group and code.
    scope.user("5");
    EXPECT_EQ(u4KulParamOku("EKRAN", "GORUNUM"), "");
    u4KulParamYaz("EKRAN", "GORUNUM", "ay");
    u4KulParamSil("EKRAN", "  "); // a blank code removes the whole group of this user only
    EXPECT_EQ(firm.db().scalar("SELECT COUNT(*) FROM PARL2 WHERE KNO = '5'").toInt(), 0);
    EXPECT_EQ(firm.db().scalar("SELECT COUNT(*) FROM PARL2 WHERE KNO = '99'").toInt(), 2);
    scope.user("99");
    u4KulParamSil("EKRAN", "RENK");
    EXPECT_EQ(firm.db().scalar("SELECT COUNT(*) FROM PARL2").toInt(), 1);
}

TEST_F(SessionTest, PeriodBoundsAndCheck)
{
    firm.db().exec("INSERT INTO DONEM (DONEMKOD, DBASTAR, DBITTAR, AKTIF) VALUES ('2025', :B, :E, 'H')",
                   {{"B", QDate(2025, 1, 1)}, {"E", QDate(2025, 12, 31)}});
    firm.db().exec("INSERT INTO DONEM (DONEMKOD, DBASTAR, DBITTAR, AKTIF) VALUES ('2026', :B, :E, 'E')",
                   {{"B", QDate(2026, 1, 1)}, {"E", QDate(2026, 12, 31)}});
    // Clears the period so that the bounds checked below must come from u4AktifDonemOku, which has
    // to pick 2026, the row with AKTIF 'E', over 2025.
    scope.noPeriod();
    u4AktifDonemOku();
    EXPECT_EQ(session().DonemBaslangic.date(), QDate(2026, 1, 1));
    EXPECT_EQ(session().DonemBitis.date(), QDate(2026, 12, 31));
    // Both bounds are inclusive by date: the last day counts up to 23:59 although DBITTAR holds a
    // bare date. One minute before the first day, or midnight after the last, is outside.
    struct Case {
        QDateTime when;
        bool inside;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 31), QTime(23, 59)), true},
        {QDateTime(QDate(2026, 1, 1), QTime(0, 0)), true},
        {QDateTime(QDate(2027, 1, 1), QTime(0, 0)), false},
        {QDateTime(QDate(2025, 12, 31), QTime(23, 59)), false},
    };
    for (const Case& c : cases) {
        // The host gathers texts across calls; without this the second refused date would find two
        // warnings instead of one.
        host.clear();
        EXPECT_EQ(u4DonemKontrol(c.when), c.inside) << qPrintable(c.when.toString());
        EXPECT_EQ(host.texts(), c.inside ? QStringList{} : QStringList{"Dönem dışı, işlem yapamazsınız"});
    }
}

TEST_F(SessionTest, NoActivePeriodWarnsAndRefusesEveryDate)
{
    u4AktifDonemOku();
    EXPECT_EQ(host.texts(), QStringList{"Aktif dönem belirtilmemiş"});
    EXPECT_EQ(host.lastCaption(), "Uyarı");
    EXPECT_FALSE(u4DonemKontrol(QDateTime(QDate(2026, 6, 1), QTime(12, 0))));
    EXPECT_EQ(host.lastText(), "Dönem dışı, işlem yapamazsınız");
}

TEST_F(SessionTest, ServerDateHasNoTimeOfDayAndFirmFieldsRead)
{
    const QDateTime d = u4SunucuTarih();
    EXPECT_EQ(d.time(), QTime(0, 0));
    // One day of difference is allowed because the server and this machine may be on different
    // sides of midnight.
    EXPECT_LE(qAbs(d.date().daysTo(QDate::currentDate())), 1);
    EXPECT_TRUE(u4SunucuTarihSaat().isValid());
    EXPECT_EQ(u4ServisAlanOku("VERSNO"), "");
    firm.db().exec("INSERT INTO SERVIS (FIRMAADI, VERSNO) VALUES ('Vorta Ltd', '5.1240.01')");
    EXPECT_EQ(u4ServisAlanOku("VERSNO"), "5.1240.01");
    EXPECT_EQ(u4ServisAlanOku("FIRMAADI"), "Vorta Ltd");
}

TEST_F(SessionTest, UserCodeCannotBecomeAnExistingOne)
{
    firm.db().exec("INSERT INTO KULLAN (KNO, ADI) VALUES ('5', 'Ayşe')");
    firm.db().exec("INSERT INTO KULLAN (KNO, ADI) VALUES ('7', 'Mehmet')");
    TableDataSet& k = dbDeri().kullan();
    k.Filter = "KNO = '7'";
    k.Open();
    k.FieldByName("KNO").OnChange = [](Field& f) { dbDeri().kullanKNOChange(f); };
    k.Edit();
    EXPECT_THROW(k.FieldByName("KNO").setValue("5"), SilentAbort);
    EXPECT_EQ(host.lastText(), "5\r\n\r\n Kod mevcut");
    EXPECT_EQ(host.lastCaption(), "");
    EXPECT_EQ(k.FieldByName("KNO").asString(), "7");
    // The refused change left 7 in the field and the record in edit, so another code can be set
    // and posted without a new Edit.
    k.FieldByName("KNO").setValue("8");
    k.Post();
    EXPECT_EQ(firm.db().scalar("SELECT ADI FROM KULLAN WHERE KNO = '8'").toString(), "Mehmet");
    k.Close();
}

TEST_F(SessionTest, CodeCheckOffersANewRecordForAMissingCode)
{
    QStringList opened;
    // Stands in for the routine that opens a new record until the test ends, and notes the table
    // and code it was asked for.
    const auto newRecord = newCodeRecordSeam().scoped([&](const QString& t, const QString&, const QString& codes, const QString&, QWidget*) { opened << t + ":" + codes; });
    firm.db().exec("INSERT INTO KULLAN (KNO, ADI) VALUES ('5', 'Ayşe')");
    QString r;
    u4KodKontrol("KULLAN", "KNO", "", "", "", "0", "5", r); // exists: nothing to say
    EXPECT_EQ(r, "");
    EXPECT_TRUE(host.shown().isEmpty());
    // The answer is queued before the call that asks. No sets r to "0" and opens no record; the
    // Yes further down opens one.
    host.answer(mrNo);
    u4KodKontrol("KULLAN", "KNO", "ADI=:ADI", "Ayşe", "", "0", "6", r);
    EXPECT_EQ(r, "0");
    EXPECT_EQ(host.lastText(), "6\r\n\r\n Kod bulunamadı. Yeni Kayıt?");
    EXPECT_TRUE(opened.isEmpty());
    host.answer(mrYes);
    u4KodKontrol("KULLAN", "KNO", "", "", "", "0", "O'Brien", r); // a quote in a code stays a value
    EXPECT_EQ(opened, QStringList{"KULLAN:O'Brien"});
}
