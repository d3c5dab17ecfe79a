/*
 * Checks the table of stock kinds and the functions that go with it, then the view that sums stock
 * movements by shelf. The first and last tests build a temporary firm with just the tables they
 * name, because seeded rows and views need a database. The three tests between them need no firm:
 * they walk stokFisTipleri(), look kinds up by code with stokFisTipiKod() or by text with
 * stokFisTipiAdi(), and pass a kind's text to gCal() and ticariFisTuru().
 */
#include "core/sistemtablolari.h"
#include "core/varsayilanveri.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "stock/stokfistip.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <QMap>

#include <gtest/gtest.h>

using namespace vx;
using vx::testing::SessionScope;
using vx::testing::TempFirm;

// The kind table against the rows a new firm is seeded with: every stock kind is there
// with the same text, and the codes 01 to 15 are all stock kinds.
TEST(StockKindsSeeded, EveryKindIsAStkfistipRowOfTheSameText)
{
    TempFirm firm;
    firm.createTables({"STKFISTIP"});
    SessionScope scope(firm.db());
    u4StokFisTipleriYap();
    // QMap keeps its keys sorted, so the codes collected from it below come out in ascending order
    // whatever order the query returns.
    QMap<QString, QString> seeded;
    Query q(firm.db(), QStringLiteral("select FISNO, FISKOD from STKFISTIP"));
    q.exec();
    while (q.next()) seeded.insert(q.text(QStringLiteral("FISNO")).trimmed(), q.text(QStringLiteral("FISKOD")));
    // Rows sharing a FISNO would collapse into one map entry, so this counts distinct codes and
    // also catches a duplicate.
    ASSERT_EQ(seeded.size(), 39);
    QStringList stokKodlari;
    // The codes are compared as text, which works while they have two digits: "15" is taken and
    // "21" is not, but a code like "100" would sort before "15" and be taken too.
    for (auto it = seeded.cbegin(); it != seeded.cend(); ++it)
        if (it.key() <= QLatin1String("15")) stokKodlari << it.key();
    QStringList tabloKodlari;
    for (const StokFisTipi& t : stokFisTipleri()) {
        tabloKodlari << t.kod;
        EXPECT_EQ(seeded.value(t.kod), t.fisTuru) << t.kod.toStdString();
    }
    // Comparing whole lists catches a kind missing on either side, and also requires
    // stokFisTipleri() to be in ascending order of code.
    EXPECT_EQ(tabloKodlari, stokKodlari);
}

TEST(StockKinds, TheFormsKindsCarryTheirScreenModuleLayoutAndPrintKey)
{
    struct Case {
        const char *kod, *menu, *ekran, *modul, *liste, *baski;
    } cases[] = {
        {"01", "0403", "0051", "M_URETIM_FISLERI", "L_UREISLEMDET", "F_UREISLEM"},
        {"03", "0701", "0050", "M_FAT_ALIS", "L_FATDET", "F_FAT1"},
        {"04", "0702", "0050", "M_FAT_SATIS", "L_FATDET", "F_FAT1"},
        {"05", "0405", "0052", "M_MALZEME_SARF_FISI", "L_SARFFISIDET", "F_SARFFISI"},
        {"07", "0703", "0050", "M_FAT_IADEAL", "L_FATDET", "F_FAT1"},
        {"08", "0704", "0050", "M_FAT_IADEVER", "L_FATDET", "F_FAT1"},
        {"09", "0705", "0050", "M_FAT_KONSGIR", "L_FATDET", "F_FAT1"},
        {"10", "0706", "0050", "M_KONSCIK", "L_FATDET", "F_FAT1"},
        {"13", "0915", "0059", "M_SAYIM_FISLERI", "L_FATDET", "F_SAYIM"},
        {"14", "0911", "0048", "M_DEPO_TRANSFER", "L_DEPOTRANSDET", "F_DEPOTRANS"},
        {"15", "0912", "0044", "M_RAF_TRANSFER", "L_RAFTRANSDET", "F_FAT1"},
    };
    // Counting the kinds with a menu code keeps the cases complete: a kind that gains a menu code
    // without a case here fails the test. Codes 02, 06, 11 and 12 have no case, so they must have
    // an empty menuKodu.
    int formTurleri = 0;
    for (const StokFisTipi& t : stokFisTipleri())
        if (!t.menuKodu.isEmpty()) ++formTurleri;
    EXPECT_EQ(formTurleri, 11);
    for (const Case& c : cases) {
        const StokFisTipi* t = stokFisTipiKod(QLatin1String(c.kod));
        ASSERT_NE(t, nullptr) << c.kod;
        EXPECT_EQ(QStringList({t->menuKodu, t->ekranKodu, t->modulKodu, t->satirListe, t->baskiKodu}),
                  QStringList({c.menu, c.ekran, c.modul, c.liste, c.baski}))
            << c.kod;
        // This compares pointers, so both lookups must return the same table entry; a copy with
        // equal values would fail.
        EXPECT_EQ(stokFisTipiAdi(t->fisTuru), t);
    }
    EXPECT_EQ(stokFisTipiKod(QStringLiteral("21")), nullptr); // an order kind, no stock kind
    EXPECT_EQ(stokFisTipiAdi(QStringLiteral("Verilen")), nullptr);
}

TEST(StockKinds, GCalGivesEachKindsDirection)
{
    // gc is the direction passed in, gcOld the one the row was created with and sonuc the expected
    // result. Most kinds get the opposite of their own direction as input, which shows that the
    // kind overrides it: "Alış" turns "C" into "G". Production with an empty gcOld gives "C" even
    // when gc is "G". The match is case-sensitive, so "alış" counts as unknown and keeps "C".
    struct Case {
        const char *fisTuru, *gc, *gcOld, *sonuc;
    } cases[] = {
        {"Alış", "C", "", "G"},           {"İade alınan", "", "", "G"},     {"Konsinye giriş", "C", "", "G"},
        {"Numune giriş", "C", "", "G"},   {"Satış", "G", "", "C"},          {"Üretime çıkış", "G", "", "C"},
        {"İç sarf", "G", "", "C"},        {"Fire", "G", "", "C"},           {"İade verilen", "G", "", "C"},
        {"Konsinye çıkış", "G", "", "C"}, {"Numune çıkış", "G", "", "C"},   {"Depo Transfer", "G", "", "C"},
        {"Raf Transfer", "G", "", "C"},
        // production goes by the direction it was created with
        {"Üretim işlem", "C", "G", "G"},  {"Üretim işlem", "G", "C", "C"},  {"Üretim işlem", "G", "", "C"},
        // counts and texts of no stock kind keep their direction
        {"Sayım", "G", "C", "G"},         {"Sayım", "C", "G", "C"},         {"Verilen", "G", "", "G"},
        {"alış", "C", "", "C"},           {"", "C", "", "C"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gCal(QString::fromUtf8(c.fisTuru), QLatin1String(c.gc), QLatin1String(c.gcOld)), QLatin1String(c.sonuc))
            << c.fisTuru << " " << c.gc << "/" << c.gcOld;
}

TEST(StockKinds, TradeKindsAreTheSixInvoiceKinds)
{
    QStringList ticari;
    for (const StokFisTipi& t : stokFisTipleri())
        if (ticariFisTuru(t.fisTuru)) ticari << t.kod;
    EXPECT_EQ(ticari, QStringList({"03", "04", "07", "08", "09", "10"}));
}

// Shelf balances in base units, per item, depot and shelf; only rows with a balance.
TEST(DepoRafView, BalancesByItemDepotAndShelf)
{
    TempFirm firm;
    firm.createTables({"STOKHAR", "YVIEW"});
    // The view's definition is a row of YVIEW, so it has to be copied before u4ViewlariOlustur()
    // runs, and STOKHAR has to exist by then as well.
    vx::testing::copyDeliveredRows(firm.db(), QStringLiteral("YVIEW"), QStringLiteral("VIEWADI='DEPORAFVIEW'"));
    u4ViewlariOlustur(firm.db());
    // Quantities count as miktar times carpan: two units of 12 in R2 give 24. For S3, 0.1 comes in
    // and 0.5 * 3 = 1.5 goes out, so the balance is -1.4; a negative balance still gets a row.
    struct Move {
        int refno;
        const char *stok, *depo, *raf, *gc;
        double miktar, carpan;
    } moves[] = {
        {1, "S1", "D1", "R1", "G", 10, 1}, {2, "S1", "D1", "R1", "C", 3, 1},   {3, "S1", "D1", "R2", "G", 2, 12},
        {4, "S1", "D2", "", "G", 5, 1},    {5, "S2", "D1", "R1", "G", 4, 1},   {6, "S2", "D1", "R1", "C", 4, 1},
        {7, "S3", "D1", "R1", "X", 7, 1},  {8, "S3", "D1", "R1", "C", 0.5, 3}, {9, "S3", "D1", "R1", "G", 0.1, 1},
    };
    for (const Move& m : moves)
        firm.db().exec("INSERT INTO STOKHAR (REFNO, STOKKOD, DEPOKOD, RAFKODU, GC, MIKTAR, BCARPAN)"
                       " VALUES (:R, :S, :D, :F, :G, :M, :B)",
                       {{"R", m.refno}, {"S", m.stok}, {"D", m.depo}, {"F", m.raf}, {"G", m.gc}, {"M", m.miktar},
                        {"B", m.carpan}});
    QStringList rows;
    // The order is fixed here because the rows are compared as one list. QString::arg writes a
    // double with six significant digits, which hides the rounding error in 0.1 - 1.5.
    Query q(firm.db(), QStringLiteral("select * from DEPORAFVIEW order by STOKKOD, DEPOKOD, RAFKODU"));
    q.exec();
    while (q.next())
        rows << QStringLiteral("%1/%2/%3:%4/%5/%6")
                    .arg(q.text(QStringLiteral("STOKKOD")).trimmed(), q.text(QStringLiteral("DEPOKOD")).trimmed(),
                         q.text(QStringLiteral("RAFKODU")).trimmed())
                    .arg(q.value(QStringLiteral("GMIKTAR")).toDouble())
                    .arg(q.value(QStringLiteral("CMIKTAR")).toDouble())
                    .arg(q.value(QStringLiteral("BAKIYE")).toDouble());
    // S2 in D1/R1 balances out and is left out; S3's "X" row counts neither way.
    EXPECT_EQ(rows, QStringList({"S1/D1/R1:10/3/7", "S1/D1/R2:24/0/24", "S1/D2/:5/0/5", "S3/D1/R1:0.1/1.5/-1.4"}));
}
