// Saves pictures of the stock status, the stock statement's filter panel, a financial
// statement (FIFO) printed to PDF and the stock movement form: stock_shots stokhar <folder>; run
// under Xvfb. The PDF goes beside the pictures as ekstre_fifo.pdf.
#include "core/raporyazdir.h"
#include "admin/registerforms.h"
#include "core/db/database.h"
#include "core/session.h"
#include "framework/guarded.h"
#include "framework/vxapplication.h"
#include "reporting/reportengine.h"
#include "stock/registerforms.h"
#include "stock/stex1s.h"
#include "stock/stokbilgi.h"
#include "stock/stokhar.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QRadioButton>
#include <QToolButton>

namespace {

using namespace vx;

// Builds a temporary firm with one stock card and seven movements, then drives three stock windows
// over it and writes what they show into the folder. The tables, the session and the form
// registrations come first, because the windows opened later work on that shared state. The status
// window is pictured as opened, the statement is pictured and then sent to PDF through a replaced
// print step, and the movement form is pictured during an unsaved entry and again as a list. The
// page is entered in the shot registry under the name stokhar at the end.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    // The folder is argv[1] although the command line reads "stokhar <folder>", so the page name
    // is already gone from the arguments here. Without an argument the pictures go to the current
    // directory.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML",
                       "YITMLKD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "STOK",
                       "STOKBIRIM", "STOKF", "STOKHAR", "STOKHAR_SNO", "SIPH", "DOVIZ", "KUR", "DEPO", "STOKRAF",
                       "KART", "STKFIS", "IRSM", "SERVIS"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ = '0420'");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU = 'L_STOKHAR' OR RKODU LIKE 'StokEkstre%'");
    // Declared after firm, so it is destroyed first, while the database it was given still exists.
    // The fixed date is the day of the last movement below.
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    session().DovizKodlari[0] = QStringLiteral("TL");
    vx::testing::ScriptedDialogHost host;
    registerStockForms();
    registerCodeTableForms();
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', 'STK_DEPO', 'MERKEZ')");
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')");
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('USD', 'Amerikan Doları')");
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('MERKEZ', 'Merkez Depo')");
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('SUBE', 'Kadıköy Şube')");
    db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('120.01', 'Anadolu Bilişim Ltd')");
    db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('320.07', 'Ege Dağıtım AŞ')");
    db.exec("INSERT INTO STOK (STOKKOD, CINSI, STOKTIPI, BIRIM, MALPCNS, RAFKODU) VALUES "
            "('MDM-01', 'ADSL Modem', 'M', 'ADET', 'TL', 'A-01')");
    db.exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('MDM-01', 'ADET', 1)");
    db.exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES ('MDM-01', 'KOLI', 12)");
    // The single USD rate is dated the same day as movement 3, the one movement priced in USD.
    db.exec("INSERT INTO KUR (DOVKOD, TARIH, SATIS) VALUES ('USD', '2026-03-02 00:00:00', 30)");
    // Slips 11 and 12 belong to movements 3 and 5. The other movements carry slip numbers that
    // have no STKFIS row here.
    db.exec("INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO) VALUES (11, 'Alış', 'AF-2026-011')");
    db.exec("INSERT INTO STKFIS (FISNO, FISTURU, EVRAKNO) VALUES (12, 'Satış', 'SF-2026-104')");
    // Quantities count in pieces as miktar x carpan. Movement 1 brings in 8 x 12 = 96 and movement
    // 2 takes 20, so 76 pieces stand before the first movement of 2026. At the end MERKEZ holds 96
    // - 20 + 10 - 30 - 3 = 53 and SUBE 10 - 6 = 4, together 57.
    const struct {
        double refno;
        const char *tarih, *gc, *tur;
        double miktar, carpan, fiyat;
        const char *dov, *depo, *kodu, *aciklama;
        double fisno;
    } moves[] = {
        {1, "2025-11-10 10:00:00", "G", "Alış", 8, 12, 1080, "TL", "MERKEZ", "320.07", "Kasım alımı", 1},
        {2, "2025-12-15 14:00:00", "C", "Satış", 20, 1, 130, "TL", "MERKEZ", "120.01", "Aralık satışı", 2},
        {3, "2026-03-02 09:30:00", "G", "Alış", 10, 1, 3, "USD", "MERKEZ", "320.07", "İthal parti", 11},
        {4, "2026-03-02 11:00:00", "G", "Alış", 10, 1, 95, "TL", "SUBE", "320.07", "Şube alımı", 13},
        {5, "2026-05-20 16:45:00", "C", "Satış", 30, 1, 140, "TL", "MERKEZ", "120.01", "Kampanya satışı", 12},
        {6, "2026-09-01 08:15:00", "C", "Satış", 1, 6, 750, "TL", "SUBE", "120.01", "Koli satış", 14},
        {7, "2026-12-19 17:20:00", "C", "Satış", 3, 1, 150, "TL", "MERKEZ", "120.01", "Yıl sonu", 15},
    };
    // Named parameters repeat in the statement: C sets both the factor and the unit name, and N
    // fills the three amount columns. N is price times quantity in the movement's own currency, so
    // movement 1 stores 1080 x 8 = 8640 and movement 3 stores 3 x 10 = 30.
    for (const auto& m : moves)
        db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, TARIH, GC, FISTURU, MIKTAR, BCARPAN, BIRIM, FIYAT, NETFIYATD, "
                "NETTUTARD, NETTUTAR, DOVKOD, DEPOKOD, KODU, ACIKLAMA, FISNO, KAYNAK, TUTAR) VALUES (:R, 'MDM-01', :T, :G, "
                ":F, :M, :C, CASE WHEN :C = 1 THEN 'ADET' ELSE 'KOLI' END, :P, :P, :N, :N, :D, :DE, :K, :A, :FN, 'S', :N)",
                {{"R", m.refno}, {"T", m.tarih}, {"G", m.gc}, {"F", m.tur}, {"M", m.miktar}, {"C", m.carpan},
                 {"P", m.fiyat}, {"N", m.fiyat * m.miktar}, {"D", m.dov}, {"DE", m.depo}, {"K", m.kodu},
                 {"A", m.aciklama}, {"FN", m.fisno}});
    // An order line of 8 with 3 delivered leaves 5 open.
    db.exec("INSERT INTO SIPH (SIPHNO, SIPNO, FISTURU, STOKKOD, MIKTAR, TESLIMEDILEN, REZERVE, KAPALI) VALUES "
            "(1, 1, 'Alınan', 'MDM-01', 8, 3, 'E', 'H')");

    Tfstokbilgi* durum = stokbilgiAc(QStringLiteral("MDM-01"), QString());
    vx::testing::shoot(durum, folder + "/stokbilgi.png");
    durum->close();

    // FIFO is chosen before the picture, so the filter panel shows it selected. The picture is
    // taken before the statement is prepared.
    Tfstex1s* ekstre = stex1sAc(QStringLiteral("MDM-01"), true);
    ekstre->rbFifo->setChecked(true);
    vx::testing::shoot(ekstre, folder + "/stex1s_finansal.png");
    const QString pdf = folder + "/ekstre_fifo.pdf";
    // The replacement lasts as long as the variable print, so it must still be in scope when
    // ekstrehazirla runs below. The request arrives as const, hence the copy, which differs from
    // the original in output kind and file name.
    auto print = raporYazdirSeam().scoped([pdf](const RaporYazdirIstegi& r) {
        RaporYazdirIstegi p = r;
        p.Cikti = RaporCikti::Pdf;
        p.Dosya = pdf;
        raporYazdir(p);
    });
    runGuarded([ekstre] { ekstre->ekstrehazirla(); });
    ekstre->close();

    Tfstokhar* hareket = stokharAc(false, QString(), QString());
    // Starts a new record and fills it without saving: 4 pieces at 2.5 USD make 10 USD, or 300 TL
    // at the rate of 30.
    runGuarded([hareket] {
        hareket->btnyeni->click();
        hareket->stokhar.FieldByName(QStringLiteral("STOKKOD")).setValue(QStringLiteral("MDM-01"));
        hareket->stokhar.FieldByName(QStringLiteral("BIRIM")).setValue(QStringLiteral("ADET"));
        hareket->stokhar.FieldByName(QStringLiteral("DOVKOD")).setValue(QStringLiteral("USD"));
        hareket->stokhar.FieldByName(QStringLiteral("DOVKUR")).setValue(30.0);
        hareket->stokhar.FieldByName(QStringLiteral("MIKTAR")).setValue(4.0);
        hareket->stokhar.FieldByName(QStringLiteral("FIYAT")).setValue(2.5);
        hareket->stokhar.FieldByName(QStringLiteral("DEPOKODK")).setValue(QStringLiteral("SUBE"));
        hareket->stokhar.FieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("120.01"));
    });
    vx::testing::shoot(hareket, folder + "/stokhar_giris.png", QSize(980, 520));
    // The entry is cancelled before leaving it, so the sample movement does not stay pending. The
    // form lives on after btnCikis, since the list picture is taken from the same object.
    runGuarded([hareket] { hareket->btncancel->click(); });
    runGuarded([hareket] { hareket->btnCikis->click(); });
    vx::testing::shoot(hareket, folder + "/stokhar_liste.png", QSize(980, 420));
    hareket->close();
    return 0;
}

// The initialiser runs as static initialisation and does the registration; the constant itself is
// not read. The unnamed namespace lets the sibling shot files use the same two names without
// clashing at link time.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("stokhar", shotPage);

} // namespace
