// Saves pictures of the system card, its accessories, changed parts, help and copy windows
// over a scratch firm: service_shots service OUTDIR.
#include "core/db/query.h"
#include "core/dmderi.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/vxapplication.h"
#include "service/arz_b.h"
#include "service/registerforms.h"
#include "service/teknikkopya.h"
#include "service/teknikt.h"
#include "service/teknikt_aks.h"
#include "service/teknikt_omurhelp.h"
#include "service/teknikt_ostok.h"
#include "service/tests/fixture.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

namespace {

using namespace vx;

// Builds one customer with one richly filled system card, opens a session and walks through the
// card's tabs, its helper windows and the service slip. Data and pictures are interleaved at the
// end: the slips are inserted only after the system windows have been saved, so those pictures are
// taken while ARZ is still empty. Returns 2 without an output directory.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    vx::testing::TempFirm firm;
    firm.createTables(QStringList{"PARL", "NOTYAZ"} + vx::testing::serviceTables());
    Database& db = firm.db();
    vx::testing::copyServiceDesigns(db);
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0027','0036')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU='L_ARZ'");
    auto exec = [&](const char* sql, const Params& p = {}) { db.exec(QString::fromUtf8(sql), p); };
    exec("INSERT INTO KART (KODU, CKP, FIRMA, ADRES, SEHIR, SEMT, TELEFON) VALUES ('120-001', 'K', "
         "'Anadolu Makina San. A.Ş.', 'Ostim OSB 1234. Cad. No: 5', 'ANKARA', 'YENİMAHALLE', '0312 385 10 10')");
    // The four values are the ones the system card below stores in SISTEM, UKODU, MARKA and MOD,
    // in that order.
    for (const auto& [f, o] : {std::pair{"KAZAN", "Kombi"}, {"BRULOR", "Fotokopi"}, {"PANEL", "Canon"}, {"BOYLER", "IR-2520"}})
        exec("INSERT INTO OKOD (FALAN, OKOD) VALUES (:F, :O)", {{"F", f}, {"O", o}});
    exec("INSERT INTO STOK (STOKKOD, CINSI, OMURKOD, OMURADET) VALUES ('TNR-01', 'Toner Kartuşu C-EXV33', 'TONER', 14600)");
    exec("INSERT INTO STOK (STOKKOD, CINSI, OMURKOD, OMURADET) VALUES ('DRM-01', 'Drum Ünitesi', 'DRUM', 50000)");
    // :F is bound to both FATTAR and MONTARIH; GBITTAR is exactly two years later. STOKKOD names
    // the toner card inserted just above.
    exec("INSERT INTO TEKNIKT (KODU, SISNO, SISTEM, UKODU, MARKA, MOD, SERINO, STOKKOD, FATTAR, GBITTAR, MONTARIH, "
         "ADRES1, SEHIR, SEMT, TELEFON, ACIKLAMA1) VALUES ('120-001', '01', 'Kombi', 'Fotokopi', 'Canon', 'IR-2520', "
         "'QKT-448120', 'TNR-01', :F, :G, :F, 'Ostim OSB 1234. Cad. No: 5', 'ANKARA', 'YENİMAHALLE', '0312 385 10 10', "
         "'Muhasebe katı')",
         {{"F", QDateTime(QDate(2025, 3, 15), QTime())}, {"G", QDateTime(QDate(2027, 3, 15), QTime())}});
    // Two opposite states for the parts tab: the toner's NUMSON2 is 500 past DEGISIMNO, while the
    // drum still has its full 50000 to go.
    exec("INSERT INTO OTAKIP (KODU, SISNO, OMURKOD, ORTOMUR, DEGISIMNO, NUMSON2, DEVIRNO) VALUES "
         "('120-001', '01', 'TONER', 14600, 12000, 12500, 0)");
    exec("INSERT INTO OTAKIP (KODU, SISNO, OMURKOD, ORTOMUR, DEGISIMNO, NUMSON2, DEVIRNO) VALUES "
         "('120-001', '01', 'DRUM', 50000, 62500, 12500, 0)");
    // One agreement for the calendar year 2026, with H in KAPALI. The BTAKIPMGH row after it ties
    // system 01 to agreement 7.
    exec("INSERT INTO BTAKIPM (BTAKIPMNO, KODU, BASTAR, BITTAR, KAPALI) VALUES (7, '120-001', :A, :B, 'H')",
         {{"A", QDateTime(QDate(2026, 1, 1), QTime())}, {"B", QDateTime(QDate(2026, 12, 31), QTime())}});
    exec("INSERT INTO BTAKIPMGH (BTAKIPMGHNO, BTAKIPMNO, KODU, SISNO) VALUES (1, 7, '120-001', '01')");
    // The month doubles as the record number, and m / 3 gives the quarter: 3 becomes "1. çeyrek
    // bakımı", 12 becomes "4. çeyrek bakımı". Only the December row has H in KAPALI, and its date,
    // the 15th, is four days before the session date.
    for (int m : {3, 6, 9, 12})
        exec("INSERT INTO BTAKIPH (BTAKIPHNO, BTAKIPMNO, SISNO, BAKTAR, ACIKLAMA, KAPALI) VALUES (:N, 7, '01', :T, :A, :K)",
             {{"N", m}, {"T", QDateTime(QDate(2026, m, 15), QTime())}, {"A", QStringLiteral("%1. çeyrek bakımı").arg(m / 3)},
              {"K", m < 12 ? "E" : "H"}});
    // REFNO, STOKKOD, month, quantity. The toner appears twice, 2 in February and 1 in September,
    // and the drum once in May.
    const std::tuple<int, const char*, int, double> moves[] = {
        {1, "TNR-01", 2, 2}, {2, "DRM-01", 5, 1}, {3, "TNR-01", 9, 1}};
    for (const auto& [n, s, m, q] : moves)
        exec("INSERT INTO STOKHAR (REFNO, KODU, SISNO, STOKKOD, TARIH, MIKTAR, FISTURU) VALUES (:N, '120-001', '01', :S, :T, :Q, 'Satış')",
             {{"N", n}, {"S", QString::fromLatin1(s)}, {"T", QDateTime(QDate(2026, m, 10), QTime())}, {"Q", q}});
    // These notes are keyed by customer and system together, while NOTYAZ, used for the slip
    // further down, has a single key column.
    exec("INSERT INTO NOTYAZT (YAZIKODU, SISNO, NOTNO, YAZI) VALUES ('120-001', '01', '000', 'Kağıt sıkışması şikayeti')");
    exec("INSERT INTO TEKNIKT_AKS (REFNO, KODU, SISNO, ACIKLAMA) VALUES (1, '120-001', '01', 'Dubleks ünitesi')");
    exec("INSERT INTO TEKNIKT_AKS (REFNO, KODU, SISNO, ACIKLAMA) VALUES (2, '120-001', '01', 'Ek kaset (500 yaprak)')");
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    registerServiceForms();

    // The condition selects one card by customer and number. The later call with an empty
    // condition is the one saved as the list.
    Tfteknikt* t = tekniktAc(false, false, false, tekniktKosulu("120-001", "01"), {}, "1", nullptr);
    vx::testing::shoot(t, out + "/service-teknikt-omurlu.png");
    // The same window is reused for the next pictures, so the tab has to be switched before each
    // one. The first picture shows whichever tab the card opens on.
    t->PageControl2->setCurrentWidget(t->tsBakim);
    vx::testing::shoot(t, out + "/service-teknikt-bakim.png");
    t->PageControl2->setCurrentWidget(t->tsParca);
    vx::testing::shoot(t, out + "/service-teknikt-parca.png");
    // This page sits in a different tab widget from the two before it.
    t->PageGiris->setCurrentWidget(t->tsHatirlatma);
    vx::testing::shoot(t, out + "/service-teknikt-hatirlatma.png");
    Tfteknikt* list = tekniktAc(false, false, false, {}, {}, {}, nullptr);
    vx::testing::shoot(list, out + "/service-teknikt-liste.png");

    Tfteknikt_aks* a = teknikt_aksAc("120-001", "01");
    vx::testing::shoot(a, out + "/service-aksesuar.png", QSize(620, 380));
    // TONER is the OMURKOD of stock card TNR-01, the item with two movements above.
    Tfteknikt_ostok* o = teknikt_ostokAc("120-001", "01", "TONER");
    vx::testing::shoot(o, out + "/service-ostok.png");
    Tfteknikt_omurhelp* h = teknikt_omurhelpAc();
    vx::testing::shoot(h, out + "/service-omurhelp.png");
    // This window lives on the stack, so it is destroyed on return before the session, the firm
    // and the application declared earlier. Its two fields are filled by hand because nothing is
    // passed in when it is created.
    TfTeknikKopya k;
    k.edtKodu->setText("120-001");
    k.edtSisNo->setText("01");
    vx::testing::shoot(&k, out + "/service-kopya.png");
    // The times are stored as date-times on 30 December 1899, the zero day of OLE and Delphi
    // dates, so only the time part counts. 10:00 to 12:30 gives the 2:30 in CALSAAT.
    exec("INSERT INTO ARZ (AFIS, KODU, SISNO, ISLAH, BTARIH, GTARIH, VSAAT, ASAAT, CALSAAT, BARIZ, NETICE, FATREFNO) "
         "VALUES (1, '120-001', '01', 'K', :B, :B, :V, :A, :C, 'Kağıt sıkıştırıyor', 'Merdane değişti', 0)",
         {{"B", QDateTime(QDate(2026, 12, 18), QTime())}, {"V", QDateTime(QDate(1899, 12, 30), QTime(10, 0))},
          {"A", QDateTime(QDate(1899, 12, 30), QTime(12, 30))}, {"C", QDateTime(QDate(1899, 12, 30), QTime(2, 30))}});
    // Unlike slip 1, this one has F in ISLAH and a non-zero FATREFNO, which gives the slip list
    // two different rows.
    exec("INSERT INTO ARZ (AFIS, KODU, SISNO, ISLAH, BTARIH, BARIZ, FATREFNO) VALUES (2, '120-001', '01', 'F', :B, "
         "'Toner bitti', 70)", {{"B", QDateTime(QDate(2026, 12, 10), QTime())}});
    // The key ends in 1, the AFIS of the slip opened next, so the note has to exist before that
    // window does.
    exec("INSERT INTO NOTYAZ (YAZIKODU, NOTNO, YAZI) VALUES ('AF~1', '000', 'Müşteri öğleden sonra arayacak')");
    Tfarz_b* arz = arz_bAc(false, arzKosulu(1), false, {}, {}, nullptr, 0, {}, "1");
    vx::testing::shoot(arz, out + "/service-arz.png");
    // With an empty condition instead of arzKosulu(1) the form is not tied to slip 1.
    Tfarz_b* arzList = arz_bAc(false, {}, false, {}, {}, nullptr, 0, {}, {});
    vx::testing::shoot(arzList, out + "/service-arz-liste.png");
    return 0;
}

// Registered at program start under the command line word "service".
[[maybe_unused]] const bool registered = vx::testing::addShotPage("service", shotPage);

} // namespace
