// Saves pictures of the authorised-service statistics sheet's preview and the unvisited
// maintenance list with a visit selected and one holding a slip, over a scratch firm:
// fieldteams_shots bakimli OUTDIR; run under Xvfb.
#include "core/db/database.h"
#include "core/raporyazdir.h"
#include "fieldteams/arz_bakimli.h"
#include "fieldteams/serkart_analiz.h"
#include "framework/vxapplication.h"
#include "reporting/reportengine.h"
#include "reporting/reportpreview.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shotpages.h"
#include "testing/shots.h"
#include "testing/testfirm.h"

#include <QDir>

namespace {

using namespace vx;

// Renders two unrelated screens from one set of generated rows: twelve customers, M1 to M12, and
// one service firm, S1. For the statistics sheet, a callback is put on the report printing seam
// before the form's print button is triggered, so the report ends up in a preview that can be
// pictured. The maintenance contracts are added after that, and the list form is opened on them.
// Dates come from gun, which gives midnight of a day, and row variety comes from remainders of the
// loop counter, so each run produces the same data.
QDateTime gun(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "KART", "ARZ", "TEKNIKT", "PERS",
                       "SIKAYET", "SORUFORMM", "KARTSORU", "OKOD", "BTAKIPM", "BTAKIPH", "KULLANH", "NOLAR", "SEMT", "SEHIR"});
    Database& db = firm.db();
    // The report layout is read from YRAPHARM by the print callback below, so these rows must be
    // copied in before the button is triggered.
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('serkart_analiz', 'L_BAKIMSEC')");
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2024, 3, 15));
    vx::testing::ScriptedDialogHost host;
    const auto ins = [&db](const QString& sql, const Params& p) { db.exec(sql, p); };
    const char* semtler[] = {"KADIKÖY", "MODA", "ÜSKÜDAR", "BEŞİKTAŞ"};
    // Odd customers get region R1 and even ones R2, while i % 4 picks the district, so M1 is in
    // MODA and M4 in KADIKÖY. The device's SISNO '1' is repeated in the slips and visits below and
    // has to match there.
    for (int i = 1; i <= 12; ++i) {
        const QString k = QStringLiteral("M%1").arg(i);
        ins("INSERT INTO KART (KODU, FIRMA, CKP, BOLGEKOD, SEMT, SEHIR, ADRES) VALUES (:K, :F, 'A', :B, :S, 'İSTANBUL', :A)",
            {{"K", k}, {"F", QStringLiteral("Müşteri %1 Tic. Ltd.").arg(i)}, {"B", i % 2 ? "R1" : "R2"},
             {"S", semtler[i % 4]}, {"A", QStringLiteral("Bağdat Cad. No:%1").arg(i)}});
        ins("INSERT INTO TEKNIKT (KODU, SISNO, UKODU, MOD, SERINO, ADRES1) VALUES (:K, '1', 'KOMBİ', 'EKO 24', :S, :A)",
            {{"K", k}, {"S", QStringLiteral("SN-%1").arg(1000 + i)}, {"A", QStringLiteral("Bağdat Cad. No:%1").arg(i)}});
    }
    ins("INSERT INTO KART (KODU, FIRMA, CKP, BOLGEKOD) VALUES ('S1', 'Anadolu Teknik Servis', 'S', 'R1')", {});
    ins("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('ISLAH', 'K', 'KAPANDI')", {});
    ins("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('ISLAH', 'A', 'AÇIK')", {});
    ins("INSERT INTO OKOD (FALAN, OKOD, ACIKLAMA) VALUES ('ISLAH', 'B', 'BEKLEMEDE')", {});
    // Sixty slips give each customer five. The day is at most 27, so it is valid in any month.
    // State A is tested before B: slip 35 divides by both 7 and 5 and becomes A, dated 9 December
    // 2024. The totals are 8 A, 11 B and 41 K.
    for (int i = 1; i <= 60; ++i)
        ins("INSERT INTO ARZ (AFIS, KODU, SISNO, YSKODU, GTARIH, ISLAH) VALUES (:A, :K, '1', 'S1', :G, :I)",
            {{"A", i}, {"K", QStringLiteral("M%1").arg(1 + i % 12)}, {"G", gun(2019 + i % 6, 1 + i % 12, 1 + i % 27)},
             {"I", i % 7 == 0 ? "A" : i % 5 == 0 ? "B" : "K"}});
    // LİSE appears three times and the others once, so a count by school has unequal groups.
    const char* okullar[] = {"LİSE", "ÜNİVERSİTE", "MESLEK LİSESİ", "LİSE", "ÖN LİSANS", "LİSE"};
    for (int i = 0; i < 6; ++i)
        ins("INSERT INTO PERS (PKODU, ADSOYAD, AKTIF, YSKODU, OKUL) VALUES (:P, :A, 'E', 'S1', :O)",
            {{"P", QStringLiteral("T%1").arg(i)}, {"A", QStringLiteral("Teknisyen %1").arg(i)}, {"O", okullar[i]}});
    // Complaints 3, 6, 9 and 12 get a null SONUCTAR; the other ten have a result date.
    for (int i = 1; i <= 14; ++i)
        ins("INSERT INTO SIKAYET (REFNO, KODU, YSKODU, TARIH, SONUCTAR) VALUES (:R, :K, 'S1', :T, :S)",
            {{"R", i}, {"K", QStringLiteral("M%1").arg(1 + i % 12)}, {"T", gun(2021 + i % 4, 1 + i % 12, 10)},
             {"S", i % 3 ? QVariant(gun(2024, 1, 1)) : QVariant()}});
    // Scores stay between 55 and 94: form 5 gets 55 + 35 = 90, and form 6 wraps round to 55 + 2 =
    // 57.
    for (int i = 1; i <= 9; ++i)
        ins("INSERT INTO SORUFORMM (ANKETNO, YSKODU, ANKETMI, TARIH, PUANTOPM) VALUES (:N, 'S1', 'H', :T, :P)",
            {{"N", i}, {"T", gun(2020 + i % 5, 3, 1)}, {"P", 55 + (i * 7) % 40}});
    const char* sorular[][3] = {{"S01", "Yedek parça deposu var mı", "V"}, {"S02", "Servis aracı var mı", "V"},
                                {"S03", "Yetkili belgesi güncel mi", "Y"}};
    for (const auto& s : sorular)
        ins("INSERT INTO KARTSORU (KODU, SORUKOD, SORU, VARYOK, TARIH, ACIKLAMA) VALUES ('S1', :K, :S, :V, :T, 'Denetimde bakıldı')",
            {{"K", s[0]}, {"S", QString::fromUtf8(s[1])}, {"V", s[2]}, {"T", gun(2024, 2, 20)}});

    // The statistics sheet in its preview.
    auto engine = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        // The design code, data and parameters all come from the print request. The engine is
        // started before the preview is built on it, and both live on the stack until the picture
        // is saved.
        ReportEngine re(raporDizayniOku(db, r.DizaynKodu), r.Veriler, r.Parametreler);
        re.start();
        ReportPreview preview(re, r.RaporAdi);
        vx::testing::shoot(&preview, QDir(out).filePath("serkart_analiz.png"), QSize(1000, 1200));
    });
    auto* s = serkart_analizAc(QStringLiteral("S1"));
    vx::testing::shoot(s, QDir(out).filePath("serkart_analiz_form.png"));
    // Calls the button's handler directly; this is the step that leads to the callback above, so
    // it must come before the form is closed.
    s->ToolButton3Click();
    s->close();

    // The unvisited maintenance list: contracts with monthly visits, one visit already on a slip.
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('SERVIS', 'ARTKOD', 'A')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('SERVIS', 'BEKKOD', 'B')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('SERVIS', 'BITKOD', 'C')");
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('SERVIS', 'BAKIMISAC', 'E')");
    // One contract per customer, running from 2023 to 2025 and so covering the session date of 15
    // March 2024. OTELE is 'E' for contracts 3, 6, 9 and 12.
    for (int i = 1; i <= 12; ++i) {
        ins("INSERT INTO BTAKIPM (BTAKIPMNO, KODU, KB, BASTAR, BITTAR, OTELE, OTELEBAS, OTELESURE, KAPALI) VALUES (:N, :K, 'B',"
            " :B, :E, :O, 'E', 'E', 'H')",
            {{"N", i}, {"K", QStringLiteral("M%1").arg(i)}, {"B", gun(2023, 1, 1)}, {"E", gun(2025, 12, 31)},
             {"O", i % 3 ? "H" : "E"}});
        // Visits fall in January, February and March on day 5 + i, so the March ones run from the
        // 6th to the 17th, on both sides of the session date. The key i * 10 + m stays unique
        // because m is below 10: contract 12 has 120 to 122.
        for (int m = 0; m < 3; ++m)
            ins("INSERT INTO BTAKIPH (BTAKIPHNO, BTAKIPMNO, SISNO, BAKTAR, KAPALI, ACIKLAMA) VALUES (:H, :N, '1', :T, 'H', :A)",
                {{"H", i * 10 + m}, {"N", i}, {"T", gun(2024, 1 + m, 5 + i)}, {"A", QStringLiteral("%1. periyodik bakım").arg(m + 1)}});
    }
    auto* f = new Tfarz_bakimli;
    f->FormCreate();
    f->show();
    // cksecim takes no argument and works from the list's current record, so the position is set
    // before each call.
    f->Liste.liste.setRecNo(4);
    f->cksecim();
    f->Liste.liste.setRecNo(6);
    f->cksecim();
    vx::testing::shoot(f, QDir(out).filePath("arz_bakimli.png"), QSize(1200, 640));
    // The form was created without a parent, so it is deleted here, while the database and session
    // are still alive.
    delete f;
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("bakimli", shotPage);

} // namespace
