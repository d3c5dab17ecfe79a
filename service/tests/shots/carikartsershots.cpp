// Saves pictures of the customer service card, its report preview and the serial window over a
// scratch firm: service_shots carikartser OUTDIR.
#include "core/db/query.h"
#include "framework/vxapplication.h"
#include "reporting/reportengine.h"
#include "reporting/reportpreview.h"
#include "core/sistembakim.h"
#include "core/raporyazdir.h"
#include "service/carikartser.h"
#include "service/carikartserserino.h"
#include "service/registerforms.h"
#include "service/tests/fixture.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/shotpages.h"

#include <QApplication>

namespace {

using namespace vx;

// Runs in a fixed order: the application object comes before any widget, the scratch firm's tables
// are created and filled, then a session is opened and the windows are built over those rows. Each
// window is saved as a PNG in the directory named by the first argument. Returns 2 when that
// argument is absent and 0 at the end. Nothing compares the pictures, so the rows are chosen to
// make different states visible in them.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    vx::testing::TempFirm firm;
    // SERVIS, NOTYAZ and SIKAYET are filled further down, so they have to be in this list or those
    // inserts would find no table.
    firm.createTables(QStringList{"PARL", "NOTYAZ", "SIKAYET", "SERVIS"} + vx::testing::serviceTables());
    Database& db = firm.db();
    vx::testing::copyServiceDesigns(db);
    vx::testing::copyDeliveredRows(db, "YRAPHARM",
                                   "RKODU IN ('L_ARZ','L_OTAKIP2','L_SIKAYET','L_KART','R_SISTEMVESERVISRAPORU')");
    // The statements hold letters such as Ş and İ, so the bytes are decoded as UTF-8 before they
    // reach the database.
    auto exec = [&](const char* sql, const Params& p = {}) { db.exec(QString::fromUtf8(sql), p); };
    // With a valid date and a null time Qt takes midnight: day(2026, 8, 4) is 4 August 2026 00:00.
    auto day = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime()); };
    exec("INSERT INTO SERVIS (FIRMAADI) VALUES ('Vorta Teknik Servis')");
    exec("INSERT INTO KART (KODU, CKP, FIRMA, ADRES, SEHIR, SEMT, TELEFON, CEPTEL, FAX, YETKILI, YETKILIA, ACIKLAMA, "
         "OZELKOD1, RECINSTAR, EMAIL) VALUES ('120-001', 'K', 'Anadolu Makina San. A.Ş.', 'Ostim OSB 1234. Cad. No: 5', "
         "'ANKARA', 'YENİMAHALLE', '0312 385 10 10', '0532 111 22 33', '0312 385 10 11', 'Ayşe Demir', 'Satınalma', "
         "'Bakım sözleşmeli müşteri', 'A', :R, 'info@anadolumakina.com.tr')",
         {{"R", day(2019, 5, 14)}});
    exec("INSERT INTO KART (KODU, CKP, FIRMA, SEHIR) VALUES ('120-014', 'K', 'Kuzey Ofis Ltd.', 'ANKARA')");
    // An invalid garanti means the system has no such date; the insert turns it into NULL.
    struct Sys {
        const char *sisno, *sistem, *marka, *mod, *serino;
        QDateTime garanti;
    };
    // Against the session date of 19 December 2026, the four dates lie about three months ahead,
    // well in the past, 13 days ahead, and nowhere at all. System 04 also has an empty serial
    // number.
    for (const Sys& s : {Sys{"01", "Fotokopi", "Canon", "IR-2520", "QKT-448120", day(2027, 3, 15)},
                         Sys{"02", "Fotokopi", "Canon", "IR-2530", "QKT-551903", day(2025, 6, 1)},
                         Sys{"03", "Yazıcı", "HP", "LJ-400", "CNB-7781", day(2027, 1, 1)},
                         Sys{"04", "Faks", "Panasonic", "KX-FL", "", QDateTime()}})
        db.exec("INSERT INTO TEKNIKT (KODU, SISNO, SISTEM, MARKA, MOD, SERINO, GBITTAR, SEMT, DURUM) VALUES "
                "('120-001', :S, :SI, :M, :MO, :SE, :G, 'YENİMAHALLE', 'A')",
                {{"S", s.sisno}, {"SI", s.sistem}, {"M", s.marka}, {"MO", s.mod}, {"SE", s.serino},
                 {"G", s.garanti.isValid() ? QVariant(s.garanti) : QVariant()}});
    // Another customer's system with the same serial number as 120-001 / 01, the system for which
    // the serial window is opened at the end.
    exec("INSERT INTO TEKNIKT (KODU, SISNO, SISTEM, MARKA, MOD, SERINO) VALUES ('120-014', '01', 'Fotokopi', 'Canon', "
         "'IR-2520', 'QKT-448120')");
    // DEGISIMNO is 500 below NUMSON2 here. In the DRUM row it is a whole ORTOMUR above: 12500 +
    // 50000 = 62500.
    exec("INSERT INTO OTAKIP (KODU, SISNO, OMURKOD, ORTOMUR, DEGISIMNO, NUMSON2, NUM1) VALUES "
         "('120-001', '01', 'TONER', 14600, 12000, 12500, 0)");
    exec("INSERT INTO OTAKIP (KODU, SISNO, OMURKOD, ORTOMUR, DEGISIMNO, NUMSON2, NUM1) VALUES "
         "('120-001', '01', 'DRUM', 50000, 62500, 12500, 0)");
    // DEGISIMNO is NUM1 plus ORTOMUR, 15500 + 14600 = 30100, and NUMSON2 is already 400 beyond it.
    exec("INSERT INTO OTAKIP (KODU, SISNO, OMURKOD, ORTOMUR, DEGISIMNO, NUMSON2, NUM1) VALUES "
         "('120-001', '02', 'TONER', 14600, 30100, 30500, 15500)");
    // AFIS, SISNO, month, day, BARIZ, NETICE, ISLAH. System 01 gets three slips, 02 and 03 one
    // each, and 04 none. The two slips whose ISLAH is not K have an empty NETICE.
    const std::tuple<int, const char*, int, int, const char*, const char*, const char*> slips[] = {
        {1, "01", 9, 3, "Kağıt sıkıştırıyor", "Merdane değişti", "K"},
        {2, "02", 10, 21, "Toner bitti", "Toner takıldı", "K"},
        {3, "01", 11, 18, "Çizgili baskı", "Drum temizlendi", "K"},
        {4, "03", 12, 2, "Açılmıyor", "", "A"},
        {5, "01", 12, 16, "Periyodik bakım", "", "B"}};
    // One date is bound to both GTARIH and BTARIH.
    for (const auto& [afis, sisno, m, d, bariz, netice, islah] : slips)
        db.exec("INSERT INTO ARZ (AFIS, KODU, SISNO, GTARIH, BTARIH, BARIZ, NETICE, ISLAH, TEKN) VALUES "
                "(:A, '120-001', :S, :G, :G, :B, :N, :I, 'T01')",
                {{"A", afis}, {"S", QString::fromLatin1(sisno)}, {"G", day(2026, m, d)}, {"B", QString::fromUtf8(bariz)},
                 {"N", QString::fromUtf8(netice)}, {"I", QString::fromLatin1(islah)}});
    exec("INSERT INTO ARZ (AFIS, KODU, SISNO, GTARIH, BARIZ, ISLAH) VALUES (6, '120-014', '01', :G, 'Ses yapıyor', 'K')",
         {{"G", day(2026, 8, 4)}});
    exec("INSERT INTO SIKAYET (REFNO, KODU, TARIH, EVRAKNO, SIKAYET, KAPALI) VALUES (1, '120-001', :T, '2026-0041', "
         "'Teknisyen geç geldi', 'H')",
         {{"T", day(2026, 11, 20)}});
    exec("INSERT INTO NOTYAZ (YAZIKODU, NOTNO, YAZI) VALUES ('120-001', '000', 'Faturalar ay sonunda kesilir.')");
    // The key ends in 3, the AFIS of the drum slip above, which is also what the text is about.
    exec("INSERT INTO NOTYAZ (YAZIKODU, NOTNO, YAZI) VALUES ('AF~3', '000', 'Drum ömrünün sonuna yakın, teklif verilecek.')");
    // A fixed date instead of the clock's, so that the dates above keep the same distance from it
    // on every run.
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    vx::testing::ScriptedDialogHost host;
    registerServiceForms();
    // Has to be assigned before the card opens. This page inserts no meter readings, so the
    // NUMSON2 values exist only in the OTAKIP rows written by hand.
    arz_omurluHesaplaSeam() = [](const QString&, const QString&) {}; // the parts as written above

    Tfcarikartser* f = carikartserAc("120-001", "01", QString());
    vx::testing::shoot(f, out + "/service-carikartser.png", QSize(1100, 820));
    {
        // The card hands over a design code, data and parameters, and the engine is started before
        // the preview is built on it. The block makes the preview go first, then the engine it
        // refers to, then the request.
        const RaporYazdirIstegi r = f->raporHazirla();
        ReportEngine e(raporDizayniOku(db, r.DizaynKodu), r.Veriler, r.Parametreler);
        e.start();
        ReportPreview preview(e, r.RaporAdi);
        vx::testing::shoot(&preview, out + "/service-carikartser-rapor.png", QSize(1000, 900));
    }
    TfcarikartserSeriNo* s = carikartserSeriNoAc("120-001", "01");
    vx::testing::shoot(s, out + "/service-carikartser-serino.png");
    return 0;
}

// The initialiser runs at program start and files the page under the word used on the command
// line. The unnamed namespace lets the other page files reuse the names shotPage and registered.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("carikartser", shotPage);

} // namespace
