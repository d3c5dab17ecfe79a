// Saves pictures of the service request, the suggested materials of a customer, the device
// measurements with their chart and the measurement entry over a scratch firm:
// service_shots arztalep OUTDIR.
#include "framework/vxapplication.h"
#include "service/arz_oh.h"
#include "service/arz_onerilen.h"
#include "service/arz_t.h"
#include "service/registerforms.h"
#include "service/tests/fixture.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QComboBox>

namespace {

using namespace vx;

// Gives two customers requests, slips, materials and measurements spread over one year, then opens
// the forms in turn and pictures them. The rows refer to each other by slip number, so the slip
// list, the material lines and the readings have to be changed together. The measurement entry is
// opened on top of the measurement form, which must therefore exist first. It returns 2 without an
// output directory and 0 at the end.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    vx::testing::TempFirm firm;
    firm.createTables(QStringList{"PARL", "PERS", "ARZ_T", "ARZ_OH", "ARZ_OK", "STOKHAR_ARZ", "STOKHAR_ARZO"}
                      + vx::testing::serviceTables());
    Database& db = firm.db();
    vx::testing::copyServiceDesigns(db);
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0131')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_ARZ_T','L_STOKHAR_ARZO2')");
    auto exec = [&](const char* sql, const Params& p = {}) { db.exec(QString::fromUtf8(sql), p); };
    const auto day = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime()); };
    exec("INSERT INTO KART (KODU, CKP, FIRMA) VALUES ('120-001', 'K', 'Anadolu Makina San. A.Ş.')");
    exec("INSERT INTO KART (KODU, CKP, FIRMA) VALUES ('120-002', 'K', 'Ege Tekstil Ltd. Şti.')");
    for (const auto& [s, sistem, marka] : {std::tuple{"01", "KOMBI", "Vaillant"}, {"02", "KLIMA", "Daikin"}})
        exec("INSERT INTO TEKNIKT (KODU, SISNO, SISTEM, MARKA, MOD) VALUES ('120-001', :S, :Y, :M, 'ecoTEC')",
             {{"S", QString::fromLatin1(s)}, {"Y", QString::fromLatin1(sistem)}, {"M", QString::fromLatin1(marka)}});
    // gun is a day of December 2026. Request 2 has no system and request 3 is closed, so the list
    // shows an open request with a system, one without, and a closed one.
    const struct {
        int no;
        const char *kodu, *sisno, *aciklama, *kapali;
        int gun;
    } talepler[] = {{1, "120-001", "01", "Kombi basınç düşürüyor, petekler ısınmıyor", "H", 12},
                    {2, "120-002", "", "Yıllık bakım randevusu isteniyor", "H", 14},
                    {3, "120-001", "02", "Klima dış ünite ses yapıyor", "E", 3}};
    for (const auto& t : talepler)
        exec("INSERT INTO ARZ_T (ATALEPNO, TARIH, KAPALI, KODU, SISNO, ACIKLAMA) VALUES (:N, :T, :K, :C, :S, :A)",
             {{"N", t.no}, {"T", day(2026, 12, t.gun)}, {"K", QString::fromLatin1(t.kapali)}, {"C", QString::fromUtf8(t.kodu)},
              {"S", QString::fromUtf8(t.sisno)}, {"A", QString::fromUtf8(t.aciklama)}});
    for (const auto& [k, ad] : {std::pair{"FLT-10", "Su filtresi"}, {"CNT-20", "Eşanjör contası"}, {"PMP-30", "Sirkülasyon pompası"}})
        exec("INSERT INTO STOK (STOKKOD, CINSI) VALUES (:K, :A)", {{"K", QString::fromLatin1(k)}, {"A", QString::fromUtf8(ad)}});
    // FLT-10 has a G of 10 and a C of 4, which leaves 6 when one is taken from the other. PMP-30
    // has a single G of 2, and CNT-20 has no movement at all.
    exec("INSERT INTO STOKHAR (REFNO, STOKKOD, GC, MIKTAR, BCARPAN) VALUES (1, 'FLT-10', 'G', 10, 1)");
    exec("INSERT INTO STOKHAR (REFNO, STOKKOD, GC, MIKTAR, BCARPAN) VALUES (2, 'FLT-10', 'C', 4, 1)");
    exec("INSERT INTO STOKHAR (REFNO, STOKKOD, GC, MIKTAR, BCARPAN) VALUES (3, 'PMP-30', 'G', 2, 1)");
    // Slip number, month, day and system. BTARIH is the day before GTARIH in the same month, so a
    // day has to be 2 or later: slip 201 runs from 3 to 4 March.
    const std::tuple<int, int, int, const char*> fisler[] = {{201, 3, 4, "01"}, {202, 6, 10, "01"}, {203, 9, 15, "01"}, {204, 12, 5, "02"}};
    for (const auto& [afis, ay, gun, sis] : fisler)
        exec("INSERT INTO ARZ (AFIS, KODU, SISNO, BTARIH, GTARIH, ISLAH) VALUES (:A, '120-001', :S, :B, :G, 'K')",
             {{"A", afis}, {"S", QString::fromLatin1(sis)}, {"B", day(2026, ay, gun - 1)}, {"G", day(2026, ay, gun)}});
    const std::tuple<const char*, int, int, const char*, const char*, double, double, int> satirlar[] = {
        {"STOKHAR_ARZO", 1, 202, "01", "FLT-10", 2, 150, 10}, {"STOKHAR_ARZO", 2, 203, "01", "PMP-30", 1, 4200, 15},
        {"STOKHAR_ARZO", 3, 204, "02", "CNT-20", 0, 85, 5}, {"STOKHAR_ARZ", 1, 203, "01", "CNT-20", 1, 85, 15},
        {"STOKHAR_ARZ", 2, 201, "01", "FLT-10", 1, 150, 4}};
    for (const auto& [tablo, ref, afis, sis, stok, miktar, fiyat, gun] : satirlar) {
        // Repeats the months of fisler: slip 203 gives 9, and with day 15 the line is dated 15
        // September like the slip. A slip number not named here falls to December.
        const int ay = afis == 201 ? 3 : afis == 202 ? 6 : afis == 203 ? 9 : 12;
        db.exec(QStringLiteral("INSERT INTO %1 (REFNO, AFIS, KODU, SISNO, TARIH, STOKKOD, MIKTAR, BIRIM, FIYAT, TUTAR) "
                               "VALUES (:R, :A, '120-001', :S, :T, :K, :M, 'ADET', :F, :U)")
                    .arg(QLatin1String(tablo)),
                {{"R", ref}, {"A", afis}, {"S", QString::fromLatin1(sis)}, {"T", day(2026, ay, gun)},
                 {"K", QString::fromLatin1(stok)}, {"M", miktar}, {"F", fiyat}, {"U", miktar * fiyat}});
    }
    exec("INSERT INTO ARZ_OK (BIRIMKOD, SIRANO, ACIKLAMA, MINDEGER, MAXDEGER) VALUES ('BASINC', 1, 'Su basıncı (bar)', 1, 2)");
    exec("INSERT INTO ARZ_OK (BIRIMKOD, SIRANO, ACIKLAMA, MINDEGER, MAXDEGER) VALUES ('BACA', 2, 'Baca gazı (ppm)', 0, 100)");
    // Two readings for each of three slips, numbered 1 to 6. The limits are written into each
    // reading and match those in ARZ_OK.
    int ref = 0;
    // The pressure on slip 203 is 0.8, under the minimum of 1, while 1.1 and 1.6 lie between 1 and
    // 2. The flue gas readings rise to 95 and stay below 100. This gives the chart a value outside
    // its limits as well as values inside.
    for (const auto& [afis, basinc, baca] : {std::tuple{201, 1.1, 40.0}, {202, 1.6, 55.0}, {203, 0.8, 95.0}}) {
        exec("INSERT INTO ARZ_OH (REFNO, AFIS, KODU, SISNO, BIRIMKOD, OLCUM, MINDEGER, MAXDEGER) VALUES (:R, :A, '120-001', '01', 'BASINC', :V, 1, 2)",
             {{"R", ++ref}, {"A", afis}, {"V", basinc}});
        exec("INSERT INTO ARZ_OH (REFNO, AFIS, KODU, SISNO, BIRIMKOD, OLCUM, MINDEGER, MAXDEGER) VALUES (:R, :A, '120-001', '01', 'BACA', :V, 0, 100)",
             {{"R", ++ref}, {"A", afis}, {"V", baca}});
    }
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    // The period is the whole of 2026, which takes in the slips from March to December.
    scope.period(QDate(2026, 1, 1), QDate(2026, 12, 31));
    vx::testing::ScriptedDialogHost host;
    registerServiceForms();

    Tfarz_t* t = arz_tAc();
    vx::testing::shoot(t, out + "/service-talep-liste.png");
    // The double click turns the list into the request on the same form, so t is pictured twice.
    t->DBGrid1DblClick();
    vx::testing::shoot(t, out + "/service-talep.png");
    TfArz_OnerilenLst* o = Arz_OnerilenLstAc(QStringLiteral("120-001"), QString());
    // Both fields are needed, because REFNO 2 exists among the used materials as well as the
    // suggested ones. The suggested line with that number is PMP-30 on slip 203. The record is
    // found before TmpSec is called.
    o->qry->Locate(QStringLiteral("HTIP;REFNO"), {QStringLiteral("Öneri"), 2});
    o->TmpSec();
    vx::testing::shoot(o, out + "/service-onerilen.png", QSize(1300, 360));
    Tfarz_oh* l = arz_ohAc(QStringLiteral("120-001"), 203);
    vx::testing::shoot(l, out + "/service-olcum.png", QSize(1100, 620));
    // An empty customer and slip 0 open the same form without a given slip, in contrast to the
    // call for slip 203 above.
    Tfarz_oh* m = arz_ohAc(QString(), 0);
    vx::testing::shoot(m, out + "/service-olcum-menu.png", QSize(900, 420));
    // Slip 203 already has readings, and its customer and system are the ones those readings were
    // stored under. The open form l is handed over, so it must still exist here.
    Tfarz_oh2* g = arz_oh2Ac(QStringLiteral("U"), QStringLiteral("120-001"), QStringLiteral("01"), 203, l);
    vx::testing::shoot(g, out + "/service-olcum-giris.png");
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("arztalep", shotPage);

} // namespace
