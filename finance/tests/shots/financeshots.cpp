// Saves pictures of the cash movement form, the cash-box card, the bank card and the rates
// view over a scratch firm: finance_shots finance OUTDIR.
#include "finance/banka.h"
#include "finance/kasah01.h"
#include "finance/kasam.h"
#include "finance/kurr.h"
#include "finance/registerforms.h"
#include "core/sistemtablolari.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "framework/guarded.h"
#include "framework/vxapplication.h"
#include "reporting/reportengine.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QTabWidget>
#include <QToolButton>

namespace {

using namespace vx;

// Seeds cash, bank and rate rows, opens the session over them and then walks through the cash
// movement list, the cash-box card, the bank card and the rates view. Returns 2 when no output
// directory is given and 0 at the end.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "PARL", "OKOD", "KART",
                       "DOVIZ", "KUR", "KASAH", "KASAM", "TEKPROJE", "KASAMASRAF", "BANKA", "BANKAH", "MHHESAPPLAN",
                       "MHMASRAF", "YVIEW", "CEKB", "CEKM", "CEKH"});
    Database& db = firm.db();
    // The condition 1=1 copies all delivered screens and layouts, so opening another form here
    // needs no change to a filter.
    testing::copyDeliveredRows(db, "YITML", "1=1");
    testing::copyDeliveredRows(db, "YRAPHARM", "1=1");
    db.exec("INSERT INTO KASAM (KASAKOD, KASAADI, MUHKODU, MASMERKOD) VALUES ('KASA', 'KASA HESABI', '100.01', 'GENEL')");
    db.exec("INSERT INTO KASAM (KASAKOD, KASAADI, MUHKODU) VALUES ('SUBE', 'Şube kasası', '100.02')");
    db.exec("INSERT INTO KASAMASRAF (MASKOD, MASADI) VALUES ('YAKIT', 'Yakıt giderleri')");
    db.exec("INSERT INTO TEKPROJE (PRJNO, PRJKOD) VALUES (3, 'Fabrika bakımı')");
    // The three movements differ in ISLEMTUR, and only the second has a cost code. It is the one
    // opened for the entry picture below, so it should keep its number 2.
    const std::tuple<int, const char*, const char*, const char*, double, const char*, const char*> rows[] = {
        {1, "2026-12-18 00:00:00", "01", "A", 12500, "Peşin satış tahsilatı", ""},
        {2, "2026-12-18 00:00:00", "02", "B", 1840.5, "Servis aracı yakıtı", "YAKIT"},
        {3, "2026-12-19 00:00:00", "05", "B", 10000, "Bankaya yatırılan", ""}};
    // All amounts are in TL, so one bound value fills both TUTAR and TUTARTL. The project number 3
    // matches the TEKPROJE row above, and CEVRAK is built from the number: movement 2 gets KS-2.
    for (const auto& [no, t, kind, ba, tutar, aciklama, maskod] : rows)
        db.exec("INSERT INTO KASAH (KREFNO, KASAKOD, KA, HTARIH, BA, TUTAR, TUTARTL, DOVKOD, ICINSI, ISLEMTUR, CACIKLAMA, "
                "MASKOD, CEVRAK, PRJNO) VALUES (:N, 'KASA', 'K', :T, :BA, :TU, :TU, 'TL', 'N', :K, :A, :M, :E, 3)",
                {{"N", no}, {"T", QDateTime::fromString(QLatin1String(t), Qt::ISODate)}, {"BA", QLatin1String(ba)},
                 {"TU", tutar}, {"K", QLatin1String(kind)}, {"A", QString::fromUtf8(aciklama)},
                 {"M", QLatin1String(maskod)}, {"E", QStringLiteral("KS-%1").arg(no)}});
    db.exec("INSERT INTO BANKA (BKODU, BADI, BK, DOVKOD, HESAPNO, MUHKODU, MUHKODU41, MASMERKOD) VALUES ('GARANTI-TL', "
            "'Garanti Bankası Ostim Şb.', 'B', 'TL', 'TR12 0006 2000 1234 0006 2986 57', '102.01', '780.01', 'GENEL')");
    // One movement for each of four HESTUR values. The rows carry no date and no BA, so HESTUR is
    // all that tells them apart for the account summary.
    const std::tuple<int, const char*, double> bank[] = {{1, "BCHS", 250000}, {2, "ACHS", 87450.75}, {3, "BKRK", 12000},
                                                         {4, "AKRK", 4300.4}};
    for (const auto& [no, hestur, tutar] : bank)
        db.exec("INSERT INTO BANKAH (BREFNO, BKODU, HESTUR, TUTAR, TUTARTL, DOVKOD) VALUES (:N, 'GARANTI-TL', :H, :T, :T, 'TL')",
                {{"N", no}, {"H", QLatin1String(hestur)}, {"T", tutar}});
    // The rates are dated with the machine's current day and not with the session's 19 December
    // 2026, so their date changes from run to run.
    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    // A braced list needs elements of one type, so every rate must be written as a double: a plain
    // 35 would make a different tuple and stop the loop from compiling.
    for (const auto& [k, a, s] : {std::tuple{"D", 34.1523, 34.2140}, std::tuple{"E", 35.8811, 35.9457},
                                  std::tuple{"S", 43.0120, 43.2361}, std::tuple{"Y", 0.2216, 0.2231}})
        db.exec("INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES (:K, :T, :A, :S)",
                {{"K", QLatin1String(k)}, {"T", today}, {"A", a}, {"S", s}});
    // Comes after the seeding because it needs the filled database, and before any form is opened.
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    session().DovizKodlari[0] = QStringLiteral("TL");
    testing::ScriptedDialogHost dialogs;
    registerFinanceForms();

    Tfkasah01* h = kasah01Ac(false, QString());
    testing::shoot(h, out + "/finance-kasah-liste.png", QSize(1100, 600));
    // The double-click works on the current row. The first takes the row the list opens with;
    // after Locate has moved to movement 2 it is repeated, so the picture shows the fuel expense
    // with its cost code and project.
    runGuarded([&] { h->DBGrid1DblClick(); });
    h->qry->Locate("KREFNO", 2);
    runGuarded([&] { h->DBGrid1DblClick(); });
    testing::shoot(h, out + "/finance-kasah-giris.png", QSize(1100, 600));
    TfKasam* m = kasamAc();
    // No Locate is needed here: whichever cash box is current when the list opens is the one
    // pictured.
    runGuarded([&] { m->DBGrid1DblClick(); });
    testing::shoot(m, out + "/finance-kasam-giris.png", QSize(900, 500));
    // The letter B is also the BK value of the seeded account.
    Tfbanka* b = bankaAc("B", false, false, QString(), QString(), QString());
    runGuarded([&] { b->DBGrid1DblClick(); });
    testing::shoot(b, out + "/finance-banka-bilgi.png", QSize(1000, 560));
    // The account summary, printed into a PDF beside the pictures.
    {
        // The handler redirects the summary to a PDF by changing a copy of the request. It
        // captures out by reference, which holds because out outlives the hook. The enclosing
        // block ends the redirection right after rbozet_al, and the PDF is kept as it is, with no
        // picture made from it.
        auto pdf = raporYazdirSeam().scoped([&out](const RaporYazdirIstegi& r) {
            RaporYazdirIstegi p = r;
            p.Cikti = RaporCikti::Pdf;
            p.Dosya = out + "/finance-bozet.pdf";
            raporYazdir(p);
        });
        runGuarded([&] { b->rbozet_al(); });
    }
    // The bank form is still on the same account, so switching the page is enough for a second
    // picture and nothing is loaded again.
    b->PageGiris->setCurrentWidget(b->TabGiris2);
    testing::shoot(b, out + "/finance-banka-diger.png", QSize(1000, 560));
    // Opened last and without any input; it has the four rates inserted above to show.
    auto* r = new TFKURR;
    testing::shoot(r, out + "/finance-kurr.png");
    return 0;
}

// Enters the page in the list of shot pages while static objects are initialised; nothing reads
// the variable afterwards.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("finance", shotPage);

} // namespace
