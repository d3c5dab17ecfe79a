// Saves pictures of the request forms: the request board with ticked rows, a new request
// being typed, one request in the single-row edit and a price request: orders_shots talep
// <folder>; run under Xvfb.
#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "framework/vxapplication.h"
#include "orders/fiyattalep.h"
#include "orders/registerforms.h"
#include "orders/talepgiris.h"
#include "orders/talepyonetim.h"
#include "stockdocs/registerforms.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

namespace {

using namespace vx;

// Prepares requests, stock and one price request in a temporary firm and pictures four forms. The
// board and the single-row edit show inserted rows, while the new request is filled through its
// form, so its field handlers and line rules take part. The price request is inserted late, just
// before its own form opens.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "OKOD", "KART", "STOK",
                       "STOKBIRIM", "STOKF", "DEPO", "DOVIZ", "PERS", "TEKPROJE", "TEKNIKT", "SIPH", "STOKHAR", "TALEP",
                       "FIYATTALEP", "FIYATTALEPH", "BELGE"});
    Database& db = firm.db();
    const auto sysdef = vx::testing::openSysdef();
    // Adds the revision tables of the two request tables, built from the delivered table
    // definitions. Forms that write a revision copy on saving need them beside the main tables.
    for (const char* t : {"TALEP", "FIYATTALEP"}) createTable(db, revisionSchema(readTableSchema(*sysdef, t)));
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('1350','1351','0168')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM",
                                   "RKODU IN ('L_TALEPGIRIS','L_TALEPYONETIM','L_FIYATTALEP','L_FIYATTALEPH')");
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    session().DovizKodlari[0] = QStringLiteral("TL");
    session().TutarOndalik = 2;
    session().MiktarOndalik = 2;
    // The period covers the whole of 2026, so the requests of December and the working date lie
    // inside it.
    session().DonemBaslangic = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    session().DonemBitis = QDateTime(QDate(2026, 12, 31), QTime(0, 0));
    vx::testing::ScriptedDialogHost host;
    registerStockDocsForms();
    registerOrdersForms();
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('TALEP', 'TALEPONAY', 'Öneri')");
    // KNO 99 ties this person to the user of the session; the next one has no user and is the one
    // named in TALEPEDEN of the requests.
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD, KNO) VALUES ('P01', 'Elif Demir', '99')");
    db.exec("INSERT INTO PERS (PKODU, ADSOYAD) VALUES ('P02', 'Murat Kaya')");
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('TL', 'Türk Lirası')");
    db.exec("INSERT INTO DOVIZ (DOVKOD, DOVADI) VALUES ('USD', 'ABD Doları')");
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('MRK', 'Merkez')");
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('SRV', 'Servis')");
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120.01', 'Öztürk Bilişim Ltd. Şti.', 'K')");
    db.exec("INSERT INTO KART (KODU, FIRMA, CKP) VALUES ('120.07', 'Yıldız Yapı Market', 'K')");
    // A contact is a KART row of its own, placed under its company by USTKODU. The price request
    // below names it in GORUSULEN.
    db.exec("INSERT INTO KART (KODU, USTKODU, FIRMA, GOREVI, EMAIL) VALUES ('Y-01', '120.01', 'Selin Aydın', "
            "'Satın Alma Uzmanı', 'selin@ozturk.com.tr')");
    const char* items[][3] = {{"MDM-01", "ADSL Modem", "ADET"}, {"KBL-05", "Ethernet Kablosu 5 m", "ADET"},
                              {"ADP-12", "Güç Adaptörü 12 V", "ADET"}, {"SW-08", "8 Port Switch", "ADET"},
                              {"TNR-2", "Toner Kartuşu", "KUTU"}};
    for (const auto& i : items) {
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM) VALUES (:K, :C, :B)", {{"K", i[0]}, {"C", i[1]}, {"B", i[2]}});
        // Every item gets one unit with factor 1, so a quantity in that unit equals the stock
        // quantity.
        db.exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES (:K, :B, 1)", {{"K", i[0]}, {"B", i[2]}});
    }
    int ref = 1;
    // ADP-12 is left out, so the request for it is the one without stock.
    for (const auto& [kod, miktar] : {std::pair{"MDM-01", 8.0}, std::pair{"KBL-05", 140.0}, std::pair{"SW-08", 3.0},
                                      std::pair{"TNR-2", 12.0}})
        db.exec("INSERT INTO STOKHAR (REFNO, FISNO, STOKKOD, GC, MIKTAR, BCARPAN, DEPOKOD, REFNOK) VALUES (:R, 9, :K, 'G', "
                ":M, 1, 'MRK', 0)",
                {{"R", ref++}, {"K", kod}, {"M", miktar}});
    // One request row. Only the day is kept, as all of them fall in December 2026.
    struct Talep {
        int no;
        int gun;
        const char *kodu, *stok;
        double miktar, karsilanan;
        const char *tur, *onay, *kapali, *aciklama;
    };
    // The rows differ where the board can show it: approved and proposed, open and partly met (20
    // of 50), three values of tur, and one request without an account.
    const Talep talepler[] = {
        {101, 18, "120.01", "MDM-01", 10, 0, "S", "Onaylandı", "H", "Şube açılışı"},
        {102, 18, "120.01", "KBL-05", 50, 20, "S", "Onaylandı", "K", "Şube açılışı"},
        {103, 17, "120.07", "ADP-12", 6, 0, "D", "Öneri", "H", "Servis deposu"},
        {104, 16, "", "TNR-2", 4, 0, "I", "Onaylandı", "H", "Muhasebe yazıcısı"},
        {105, 15, "120.07", "SW-08", 2, 0, "S", "Öneri", "H", "Yedek cihaz"},
    };
    // TAKIPREFNO is built from the day, so 18 gives "120.01_261218". Requests 101 and 102 have the
    // same day and therefore the same value, which makes them two lines of one request.
    for (const Talep& t : talepler)
        db.exec("INSERT INTO TALEP (REFNO, TAKIPREFNO, TARIH, KODU, TALEPEDEN, STOKKOD, MIKTAR, BIRIM, KARSILAMATURU, "
                "KARSILANAN, IPTALEDILEN, KAPALI, TALEPONAY, GARANTI, ACIKLAMA, DEPOKOD, PRJNO) VALUES (:N, :TR, :T, :K, "
                "'P02', :S, :M, 'ADET', :TUR, :KA, 0, :KP, :O, 'H', :A, 'MRK', 0)",
                {{"N", t.no}, {"TR", QStringLiteral("120.01_2612%1").arg(t.gun)}, {"T", QDateTime(QDate(2026, 12, t.gun), QTime(0, 0))},
                 {"K", t.kodu}, {"S", t.stok}, {"M", t.miktar}, {"TUR", t.tur}, {"KA", t.karsilanan}, {"KP", t.kapali},
                 {"O", t.onay}, {"A", t.aciklama}});
    // TALEPNO ties this order line to request 102. Its 20 delivered agree with the 20 that the
    // request row gives as met.
    db.exec("INSERT INTO SIPH (SIPHNO, SIPNO, STOKKOD, MIKTAR, TESLIMEDILEN, TALEPNO) VALUES (1, 1, 'KBL-05', 30, 20, 102)");

    Tftalepyonetim* pano = talepyonetimAc(QString(), false);
    // SecDegistir acts on the current row, so each request is located before it is ticked.
    for (double no : {101.0, 102.0}) {
        pano->taleplist()->Locate(QStringLiteral("REFNO"), no);
        pano->SecDegistir();
    }
    vx::testing::shoot(pano, folder + "/talep_yonetim.png", QSize(1350, 520));

    Tftalepgiris* giris = talepgirisAc(true, false, QString(), QStringLiteral("1"), nullptr);
    // The header goes through the fields of the open form and not through SQL, so whatever the
    // form does on a change of account happens here too.
    giris->talepm.FieldByName(QStringLiteral("KODU")).setValue(QStringLiteral("120.01"));
    giris->talepm.FieldByName(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("Yeni şube kurulumu"));
    giris->talepm.FieldByName(QStringLiteral("DEPOKOD")).setValue(QStringLiteral("MRK"));
    // Types three lines. The state is tested twice because it can differ: the form may already
    // stand on a new line, when a second Append is not wanted, and leaving the item column may
    // have posted the row, when it must be put in edit again before the quantity is set.
    for (const auto& [kod, miktar] : {std::pair{"MDM-01", 4.0}, std::pair{"KBL-05", 20.0}, std::pair{"SW-08", 1.0}}) {
        if (giris->talep.State() == DataSetState::Browse) giris->talep.Append();
        giris->edtcolumn_exit(QStringLiteral("STOKKOD"), QString::fromLatin1(kod));
        if (giris->talep.State() == DataSetState::Browse) giris->talep.Edit();
        giris->talep.FieldByName(QStringLiteral("MIKTAR")).setValue(miktar);
        // Posting brings the data set back to browse, which is what lets the next turn append its
        // own line.
        giris->talep.Post();
    }
    vx::testing::shoot(giris, folder + "/talep_giris.png", QSize(1100, 560));

    // The filter picks one row of a request that has two, so the single-row edit is seen on the
    // partly met one.
    Tftalepgiristek* tek = talepgiristekAc(QStringLiteral("REFNO=102"), nullptr);
    vx::testing::shoot(tek, folder + "/talep_tek.png", QSize(980, 360));

    // Inserted only now, before its form is opened. FISNO 1 joins this header with the lines below
    // and is also the filter given to the opener.
    db.exec("INSERT INTO FIYATTALEP (FISNO, EVRAKNO, TARIH, KODU, GORUSULEN, HAZIRLAYAN) VALUES (1, 'FT-000012', :T, "
            "'120.01', 'Y-01', 'P01')",
            {{"T", QDateTime(QDate(2026, 12, 19), QTime(0, 0))}});
    // Item, unit, price and currency as text; the price is converted when bound. One price is in
    // USD, so the picture has both currencies.
    const char* fiyatlar[][4] = {{"MDM-01", "ADET", "1450", "TL"}, {"SW-08", "ADET", "38", "USD"},
                                 {"KBL-05", "ADET", "95", "TL"}};
    int no = 1;
    for (const auto& f : fiyatlar)
        db.exec("INSERT INTO FIYATTALEPH (REFNO, FISNO, STOKKOD, BIRIM, FIYAT, DOVKOD, ACIKLAMA) VALUES (:R, 1, :S, :B, :F, "
                ":D, 'Son satış fiyatı')",
                {{"R", no++}, {"S", f[0]}, {"B", f[1]}, {"F", QString(f[2]).toDouble()}, {"D", f[3]}});
    Tffiyattalep* fiyat = fiyattalepAc(false, false, QStringLiteral("FISNO=1"), QStringLiteral("1"));
    vx::testing::shoot(fiyat, folder + "/fiyat_talep.png", QSize(1100, 560));

    // The forms are deleted before the function returns, as the database and the session they use
    // are local objects that end there.
    delete fiyat;
    delete tek;
    delete giris;
    delete pano;
    return 0;
}

// Entered in the page table before main runs, under the name given on the command line.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("talep", shotPage);

} // namespace
