// Saves pictures of the meter reading, its list, the model life codes and a system's
// life-limited parts over a scratch firm: service_shots numarator OUTDIR.
#include "core/db/query.h"
#include "framework/vxapplication.h"
#include "service/arz_omurkod.h"
#include "service/arz_omurlu.h"
#include "service/numaratorgir.h"
#include "service/registerforms.h"
#include "service/tests/fixture.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/shotpages.h"

#include <QApplication>

namespace {

using namespace vx;

// Fills a scratch firm with one customer, two systems of the same model, life rules for that model
// and four meter readings, then opens a session and photographs the windows one after another. The
// order of the windows matters: some need a dialog answer queued just before they open, and one is
// photographed again after a double click has changed it. Returns 2 without an output directory.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    vx::testing::TempFirm firm;
    firm.createTables(QStringList{"PARL", "PERS", "OTAKIPM", "OTAKIPH"} + vx::testing::serviceTables());
    Database& db = firm.db();
    vx::testing::copyServiceDesigns(db);
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0181','0182','0185')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_NUMARATORM','L_NUMARATORH','L_NUMARATORH2','L_OTAKIPM',"
                                                   "'L_OTAKIPH','L_OTAKIP')");
    auto exec = [&](const char* sql, const Params& p = {}) { db.exec(QString::fromUtf8(sql), p); };
    const auto day = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime()); };
    exec("INSERT INTO KART (KODU, CKP, FIRMA) VALUES ('120-001', 'K', 'Anadolu Makina San. A.Ş.')");
    // Ties the person code TEK01, which the readings carry in DATAGIREN, to 99, the code the
    // session is opened with.
    exec("INSERT INTO PERS (PKODU, KNO) VALUES ('TEK01', '99')");
    // Only the first element spells out its type; the braced ones take it from there. The values
    // match the model of both systems and the three life codes in the rules below.
    for (const auto& [f, o] : {std::pair{"BOYLER", "IR-2520"}, {"OMURKOD", "TONER"}, {"OMURKOD", "DRUM"},
                               {"OMURKOD", "FUSER"}})
        exec("INSERT INTO OKOD (FALAN, OKOD) VALUES (:F, :O)", {{"F", f}, {"O", o}});
    for (const char* s : {"01", "02"})
        exec("INSERT INTO TEKNIKT (KODU, SISNO, MARKA, MOD) VALUES ('120-001', :S, 'Canon', 'IR-2520')",
             {{"S", QString::fromLatin1(s)}});
    exec("INSERT INTO STOK (STOKKOD, CINSI, OMURKOD, OMURGUN, OMURADET) VALUES ('TNR-01', 'Toner C-EXV33', 'TONER', 0, 14600)");
    // The drum has both an OMURGUN and an OMURADET, while the toner has 0 in OMURGUN, so both
    // kinds of stock card are present.
    exec("INSERT INTO STOK (STOKKOD, CINSI, OMURKOD, OMURGUN, OMURADET) VALUES ('DRM-01', 'Drum Ünitesi', 'DRUM', 180, 50000)");
    // Both stock movements belong to system 01. System 02 has none, and no OTAKIP row is inserted
    // for either system.
    exec("INSERT INTO STOKHAR (REFNO, KODU, SISNO, STOKKOD, TARIH, MIKTAR, BCARPAN, FISTURU) VALUES "
         "(1, '120-001', '01', 'TNR-01', :T, 2, 1, 'Satış')", {{"T", day(2026, 9, 10)}});
    exec("INSERT INTO STOKHAR (REFNO, KODU, SISNO, STOKKOD, TARIH, MIKTAR, BCARPAN, FISTURU) VALUES "
         "(2, '120-001', '01', 'DRM-01', :T, 1, 1, 'Satış')", {{"T", day(2026, 5, 2)}});
    exec("INSERT INTO OTAKIPM (MODEL, ACIKLAMA) VALUES ('IR-2520', 'Canon fotokopi sarf malzemeleri')");
    // REFNO, OMURKOD, ORTOMUR, DEMOOMUR, OMURMIKHESAP. Only TONER has a DEMOOMUR below its ORTOMUR
    // (3000 against 14600), and only FUSER has E in the last column; FUSER also has no stock card
    // above.
    const std::tuple<int, const char*, int, int, const char*> rules[] = {
        {1, "TONER", 14600, 3000, "H"}, {2, "DRUM", 50000, 50000, "H"}, {3, "FUSER", 150000, 150000, "E"}};
    for (const auto& [n, k, o, d, e] : rules)
        exec("INSERT INTO OTAKIPH (REFNO, MODEL, OMURKOD, ORTOMUR, DEMOOMUR, OMURMIKHESAP) VALUES (:N, 'IR-2520', :K, :O, :D, :E)",
             {{"N", n}, {"K", QString::fromLatin1(k)}, {"O", o}, {"D", d}, {"E", QString::fromLatin1(e)}});
    int fis = 0;
    // Month, then the NUM1 of system 01 and of system 02. Both counters rise from one reading to
    // the next, and each pass writes one header with two lines.
    for (const auto& [m, n1, n2] : {std::tuple{3, 8200, 4100}, {6, 12500, 6900}, {9, 16800, 9100}, {12, 21400, 11800}}) {
        ++fis;
        exec("INSERT INTO NUMARATORM (FISNO, KODU, TARIH, DATAGIREN) VALUES (:F, '120-001', :T, 'TEK01')",
             {{"F", fis}, {"T", day(2026, m, 5)}});
        exec("INSERT INTO NUMARATORH (REFNO, FISNO, SISNO, NUM1, NUMA4SB, NUMA3SB, NUMA4R, NUMA3R, FIRE, HESAP) VALUES "
             "(:R, :F, '01', :N, :A, :B, :C, :D, 12, '')",
             {{"R", fis * 10}, {"F", fis}, {"N", n1}, {"A", n1 * 6 / 10}, {"B", n1 / 10}, {"C", n1 * 2 / 10}, {"D", n1 - n1 * 6 / 10 - n1 / 10 - n1 * 2 / 10}});
        // System 02 puts its whole count in NUMA4SB and has X in HESAP, where system 01 has an
        // empty text.
        exec("INSERT INTO NUMARATORH (REFNO, FISNO, SISNO, NUM1, NUMA4SB, NUMA3SB, NUMA4R, NUMA3R, FIRE, HESAP) VALUES "
             "(:R, :F, '02', :N, :N, 0, 0, 0, 3, 'X')",
             {{"R", fis * 10 + 1}, {"F", fis}, {"N", n2}});
    }
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    // The period spans all of 2026 and so takes in the four readings, from 5 March to 5 December,
    // and both stock movements.
    scope.period(QDate(2026, 1, 1), QDate(2026, 12, 31));
    vx::testing::ScriptedDialogHost host;
    registerServiceForms();

    // Header 4 is the last one the loop made, the December reading with 21400 and 11800.
    Tfnumaratorgir* g = numaratorgirAc(false, false, QStringLiteral("FISNO=4"), nullptr, {}, {}, QStringLiteral("1"));
    vx::testing::shoot(g, out + "/service-numarator.png");
    // The second flag is true for the two windows saved as "yeni". They get no record condition;
    // this one gets the system and customer instead.
    Tfnumaratorgir* y = numaratorgirAc(false, true, {}, nullptr, QStringLiteral("01"), QStringLiteral("120-001"), {});
    vx::testing::shoot(y, out + "/service-numarator-yeni.png");
    Tfnumaratorlist* l = numaratorlistAc(QStringLiteral("120-001"), QStringLiteral("01"));
    vx::testing::shoot(l, out + "/service-numarator-liste.png");
    Tfarz_omurkod* k = arz_omurkodAc(false, false, QStringLiteral("MODEL='IR-2520'"), QStringLiteral("1"));
    vx::testing::shoot(k, out + "/service-omurkod.png");
    host.answer(mrYes); // the parts of system 02 made from its model's rules
    Tfarz_omurlu* o = arz_omurluAc(QStringLiteral("120-001"), QStringLiteral("02"), QStringLiteral("IR-2520"));
    vx::testing::shoot(o, out + "/service-omurlu-liste.png", QSize(1100, 420));
    // A second answer for the second opening; the one queued earlier was for system 02.
    host.answer(mrYes);
    Tfarz_omurlu* p = arz_omurluAc(QStringLiteral("120-001"), QStringLiteral("01"), QStringLiteral("IR-2520"));
    vx::testing::shoot(p, out + "/service-omurlu.png", QSize(1100, 420));
    // The double click acts on the window just saved, so the list picture has to be taken before
    // it.
    p->DBGrid1DblClick();
    vx::testing::shoot(p, out + "/service-omurlu-giris.png", QSize(760, 420));
    Tfarz_omurkod* yk = arz_omurkodAc(false, true, {}, {});
    vx::testing::shoot(yk, out + "/service-omurkod-yeni.png");
    return 0;
}

// Registered at program start; "numarator" is the word that selects this page.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("numarator", shotPage);

} // namespace
