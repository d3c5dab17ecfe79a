// Saves pictures of both pages of "Servis Fişi İrsaliye Aktarım" over a scratch firm: the slips
// to bill with a slip's materials, and after the run the waybills with the slips each holds:
// service_shots arzirsyap OUTDIR.
#include "accounts/sublist.h"
#include "core/session.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "framework/vxapplication.h"
#include "service/arz_irsyap3.h"
#include "service/registerforms.h"
#include "service/tests/fixture.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QTabWidget>

namespace {

using namespace vx;

// Stocks a scratch firm with five finished slips and their materials, then drives the billing form
// by calling its button handlers directly. The list is filled and pictured, three slips are
// billed, the list is filled again, and the second page is loaded with the waybills. Each picture
// depends on the state left by the step before it, so the order of the calls matters. It returns 2
// without an output directory and 0 at the end.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    vx::testing::TempFirm firm;
    firm.createTables(QStringList{"PARL"} + vx::testing::serviceTables() + QStringList{"STOKHAR_ARZ", "IRSM", "DEPO"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_STOKHAR_ARZ','L_IRSM','L_ARZ')");
    auto exec = [&](const char* sql, const Params& p = {}) { db.exec(QString::fromUtf8(sql), p); };
    const auto day = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); };
    // The first entry spells out std::pair and the other braces take their type from it, so
    // whichever entry stands first must keep the name.
    for (const auto& [k, v] : {std::pair{"ARTKOD", "A"}, {"BEKKOD", "B"}, {"BITKOD", "T"}, {"KDV", "20"}, {"STK_DEPO", "MRK"}})
        exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', :K, :V)", {{"K", k}, {"V", v}});
    exec("INSERT INTO KART (KODU, CKP, FIRMA, ADRES, SEMT, SEHIR, TELEFON) VALUES ('120-001', 'K', "
         "'Anadolu Makina San. A.Ş.', 'Organize Sanayi 4. Cad. No:12', 'Çiğli', 'İzmir', '0232 555 10 20')");
    exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('MRK', 'Merkez Depo')");
    exec("INSERT INTO STOK (STOKKOD, CINSI, MARKA, UKODU, SATFIYAT) VALUES ('KMB-24', 'Kombi 24 kW', 'Vorta', 'KOMBI', 0)");
    exec("INSERT INTO STOK (STOKKOD, CINSI, MARKA, SATFIYAT) VALUES ('CNT-01', 'Conta seti', 'Vorta', 45)");
    exec("INSERT INTO STOK (STOKKOD, CINSI, MARKA, SATFIYAT) VALUES ('PMP-3', 'Sirkülasyon pompası', 'Grundfos', 1850)");
    exec("INSERT INTO STOK (STOKKOD, CINSI, MARKA, SATFIYAT) VALUES ('FLT-9', 'Filtre', 'Vorta', 120)");
    const char* const arizalar[] = {"Kombi su akıtıyor", "Sıcak su gelmiyor", "Basınç düşüyor", "Yıllık bakım",
                                    "Pompa sesi"};
    int ref = 0;
    // Slips 3001 to 3005, with the system alternating between 01 and 02. For i = 2 that is slip
    // 3003 on system 01, with BTARIH 5 December and GTARIH 6 December. The bound must match the
    // number of texts in arizalar.
    for (int i = 0; i < 5; ++i) {
        exec("INSERT INTO ARZ (AFIS, KODU, SISNO, STOKKOD, ISLAH, EVRAK, BTARIH, GTARIH, BARIZ, NETICE) VALUES "
             "(:A, '120-001', :S, 'KMB-24', 'K', :E, :B, :G, :R, 'Parça değişti, test edildi')",
             {{"A", 3001 + i}, {"S", QStringLiteral("0%1").arg(1 + i % 2)}, {"E", QStringLiteral("SF-%1").arg(3001 + i)},
              {"B", day(2026, 12, 1 + 2 * i)}, {"G", day(2026, 12, 2 + 2 * i)}, {"R", QString::fromUtf8(arizalar[i])}});
        // The pump's quantity is i % 2, so it is 1 on slips 3002 and 3004 and 0 on the others.
        // Those two slips add up to 45 + 1850 + 240 = 2135, the rest to 285.
        const struct {
            const char* stok;
            double miktar, fiyat;
        } satirlar[] = {{"CNT-01", 1, 45}, {"PMP-3", double(i % 2), 1850}, {"FLT-9", 2, 120}};
        for (const auto& s : satirlar) {
            // Skipping here, before the counter moves, leaves REFNO without gaps: 1 to 12 for the
            // twelve lines written.
            if (s.miktar == 0) continue;
            // TUTAR and TUTARTL share one bound value because the lines are in TL at a rate of 1.
            exec("INSERT INTO STOKHAR_ARZ (REFNO, AFIS, STOKKOD, BIRIM, BCARPAN, MIKTAR, FIYAT, KDV, DOVKOD, DOVKUR, TUTAR, "
                 "TUTARTL, GARANTI) VALUES (:R, :A, :S, 'AD', 1, :M, :F, 20, 'TL', 1, :T, :T, 'H')",
                 {{"R", ++ref}, {"A", 3001 + i}, {"S", s.stok}, {"M", s.miktar}, {"F", s.fiyat}, {"T", s.miktar * s.fiyat}});
        }
    }
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    // The currency and the period are set after the scope has been made and before a form is
    // opened. The period has to contain the December dates of the slips.
    session().DovizKodlari[0] = QStringLiteral("TL");
    session().DonemBaslangic = day(2026, 1, 1);
    session().DonemBitis = day(2026, 12, 31);
    vx::testing::ScriptedDialogHost host;
    registerServiceForms();

    auto* f = new Tfarz_irsyap3;
    f->edtBayi->setText("120-001");
    f->aDateEdit1->setDate(QDate(2026, 12, 1));
    f->aDateEdit2->setDate(QDate(2026, 12, 31));
    // The customer and the dates are filled in first, since this call loads the list by them; the
    // range takes in all five slips.
    f->BitBtn3Click();
    // Moves to the second record once there are records to move to, so the picture shows the
    // materials of that slip.
    f->TV4->data->setRecNo(2);
    vx::testing::shoot(f, out + "/arzirsyap-fisler.png");

    // Three slips billed: the run, then the waybill page on the new waybill.
    exec("UPDATE ARZ SET ISLAH='A' WHERE AFIS>3003");
    // The answer is queued ahead of the run, which asks for a confirmation while BitBtn2Click is
    // still executing. At this point slips 3004 and 3005 carry ISLAH A, which leaves 3001 to 3003
    // to be billed.
    host.answer(mrYes);
    f->BitBtn2Click();
    // Puts 3004 and 3005 back only after the run, so they were not billed and can stand in the
    // list again. The reload on the next line is what brings the change into the form.
    exec("UPDATE ARZ SET ISLAH='K' WHERE AFIS>3003");
    f->BitBtn3Click();
    vx::testing::shoot(f, out + "/arzirsyap-sonuc.png");
    f->PageControl1->setCurrentIndex(1);
    // The second page has its own pair of dates and its own load button, so the range is given
    // again before BitBtn4Click.
    f->aDateEdit5->setDate(QDate(2026, 12, 1));
    f->aDateEdit6->setDate(QDate(2026, 12, 31));
    f->BitBtn4Click();
    vx::testing::shoot(f, out + "/arzirsyap-irsaliyeler.png");
    delete f;
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("arzirsyap", shotPage);

} // namespace
