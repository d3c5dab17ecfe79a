// Saves pictures of the production planning windows: the purchase list of a recipe, the
// order tracking and the material requirements planning: stock_shots uretimplan <folder>; run under Xvfb.
#include "core/db/database.h"
#include "core/session.h"
#include "framework/vxapplication.h"
#include "stock/emirsiparis.h"
#include "stock/malzihtlist.h"
#include "stock/registerforms.h"
#include "stock/siph2uret.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QTest>

namespace {

using namespace vx;

int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH",
                       "KULLAN", "OKOD", "STOK", "STOKBIRIM", "STOKHAR", "DEPO", "RECM", "RECH", "EMIR", "KART", "SIPM",
                       "SIPH"});
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_EMIRRECH','L_EMIRRECH2','L_SIPH2URET','L_EMIR2')");
    vx::testing::SessionScope scope(db);
    // The period covers the whole of 2026, so the December movements, orders and work orders below
    // fall inside it.
    scope.period(QDate(2026, 1, 1), QDate(2026, 12, 31));
    session().DovizKodlari[0] = QStringLiteral("TL");
    vx::testing::ScriptedDialogHost host;
    registerStockForms();
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('URETIM', 'Üretim Deposu')");
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('MERKEZ', 'Merkez Depo')");
    db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('120.01', 'Ofis Mobilya Ltd. Şti.')");
    db.exec("INSERT INTO KART (KODU, FIRMA) VALUES ('320.07', 'Demir Çelik Tedarik A.Ş.')");
    // The last column is the supplier. The two products of type Y have none, and the three
    // materials name one.
    const char* cards[][5] = {{"MAS-01", "Çalışma Masası 120x60", "ADET", "Y", ""},
                              {"TBL-120", "Masa Tablası 120x60 Meşe", "ADET", "M", "320.07"},
                              {"AYK-70", "Metal Ayak 70 cm", "ADET", "M", "320.07"},
                              {"VDA-4", "Vida 4x40", "ADET", "M", "320.09"},
                              {"DLP-02", "Dolap İki Kapaklı", "ADET", "Y", ""}};
    for (const auto& c : cards)
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, STOKTIPI, SATICIKOD, URETICIKOD) VALUES (:K, :C, :B, :T, :S, 'ÜR-1')",
                {{"K", c[0]}, {"C", c[1]}, {"B", c[2]}, {"T", c[3]}, {"S", c[4]}});
    db.exec("INSERT INTO RECM (RREFNOM, RECETEKOD, STOKKOD, BIRIM, AKTIF, ADET) VALUES (1, 'REC-MAS01', 'MAS-01', 'ADET', 'E', 0)");
    // For one desk the recipe takes 1 top, 4 legs and 16 screws. SEC is E on two lines and empty
    // on the legs, so the data holds both cases.
    const std::tuple<int, const char*, double, const char*> lines[] = {
        {1, "TBL-120", 1, "E"}, {2, "AYK-70", 4, ""}, {3, "VDA-4", 16, "E"}};
    for (const auto& [ref, kod, adet, sec] : lines)
        db.exec("INSERT INTO RECH (RREFNO, RREFNOM, RECETEKOD, STOKKOD, AKTIF, RSTOKKOD, ADET, BIRIM, BCARPAN, SEC)"
                " VALUES (:R, 1, 'REC-MAS01', 'MAS-01', 'E', :K, :A, 'ADET', 1, :S)",
                {{"R", ref}, {"K", kod}, {"A", adet}, {"S", sec}});
    int ref = 0;
    // ref is captured by reference and raised before use, so REFNO runs on from 1 across all
    // calls, including those made after the orders are inserted. An order line number of 0 is
    // passed as an empty QVariant and not as the number 0.
    const auto hareket = [&](const char* kod, const char* gc, double m, const char* depo, double siphno, const char* tur) {
        db.exec("INSERT INTO STOKHAR (REFNO, STOKKOD, GC, MIKTAR, BCARPAN, DEPOKOD, SIPHNO, FISTURU, TARIH) VALUES"
                " (:R, :K, :G, :M, 1, :D, :S, :T, :TR)",
                {{"R", ++ref}, {"K", kod}, {"G", gc}, {"M", m}, {"D", depo}, {"S", siphno > 0 ? QVariant(siphno) : QVariant()},
                 {"T", tur}, {"TR", QDateTime(QDate(2026, 12, 1), QTime(9, 0))}});
    };
    // Work order 41 below is for 25 desks, which by the recipe need 25 tops, 100 legs and 400
    // screws. The stock of 6, 30 and 90 covers none of them.
    hareket("TBL-120", "G", 6, "MERKEZ", 0, "Alış");
    hareket("AYK-70", "G", 30, "MERKEZ", 0, "Alış");
    hareket("VDA-4", "G", 90, "MERKEZ", 0, "Alış");
    db.exec("INSERT INTO SIPM (SIPNO, KODU, EVRAKNO, ACIKLAMA) VALUES (1, '120.01', 'SP-2026-118', 'Ofis projesi')");
    db.exec("INSERT INTO SIPM (SIPNO, KODU, EVRAKNO, ACIKLAMA) VALUES (2, '320.07', 'SA-2026-044', 'Tabla alımı')");
    const std::tuple<int, int, const char*, const char*, double> siparisler[] = {
        {11, 1, "Alınan", "MAS-01", 25}, {12, 1, "Alınan", "DLP-02", 8}, {13, 2, "Verilen", "TBL-120", 20}};
    for (const auto& [no, sip, tur, kod, m] : siparisler)
        db.exec("INSERT INTO SIPH (SIPHNO, SIPNO, FISTURU, KODU, STOKKOD, MIKTAR, BIRIM, KAPALI, MD, TARIH) VALUES"
                " (:N, :S, :T, :KO, :K, :M, 'ADET', 'H', 'M', :TR)",
                {{"N", no}, {"S", sip}, {"T", tur}, {"KO", sip == 1 ? "120.01" : "320.07"}, {"K", kod}, {"M", m},
                 {"TR", QDateTime(QDate(2026, 12, 2), QTime(9, 0))}});
    hareket("MAS-01", "G", 12, "URETIM", 11, "Üretimden Giriş");
    hareket("MAS-01", "C", 5, "URETIM", 11, "Satış");
    hareket("MAS-01", "G", 2, "MERKEZ", 11, "Depo Transfer");
    db.exec("INSERT INTO EMIR (UREFNO, TARIH, BITTARIH, RECETEKOD, STOKKOD, MIKTAR, BIRIM, KAPALI, SIPHNO) VALUES"
            " (41, :T, :T, 'REC-MAS01', 'MAS-01', 25, 'ADET', 'H', 11)",
            {{"T", QDateTime(QDate(2026, 12, 18), QTime(9, 0))}});
    db.exec("INSERT INTO EMIR (UREFNO, TARIH, RECETEKOD, STOKKOD, MIKTAR, BIRIM, KAPALI) VALUES"
            " (42, :T, 'REC-MAS01', 'MAS-01', 10, 'ADET', 'H')",
            {{"T", QDateTime(QDate(2026, 12, 19), QTime(9, 0))}});

    // The arguments repeat the recipe, number and quantity of work order 41, so they must change
    // together with its row.
    Tfemirsiparis* s = emirsiparisAc(QStringLiteral("REC-MAS01"), 41, 25);
    s->resize(1100, 560);
    s->show();
    // qWait keeps the event loop running, so the window can lay itself out and paint before it is
    // grabbed.
    QTest::qWait(400);
    s->grab().save(folder + QStringLiteral("/emirsiparis.png"));

    // The window is built directly and not through its opener, so FormShow is called by hand. It
    // has to come before SiparisSec, which needs a current line to mark.
    Tfsiph2uret t(true, nullptr);
    t.FormShow();
    t.SiparisSec();
    t.show();
    QTest::qWait(400);
    t.grab().save(folder + QStringLiteral("/siph2uret.png"));
    // This object is on the stack and is destroyed when the function returns, so it is hidden and
    // not closed.
    t.hide();

    auto* m = new Tfmalzihtlist;
    m->FormShow();
    // Both work orders are open (KAPALI is H) when they are brought in: 25 and 10 desks, together
    // 35.
    m->IsEmriAktar();
    m->show();
    QTest::qWait(400);
    m->grab().save(folder + QStringLiteral("/malzihtlist.png"));
    m->close();
    s->close();
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("uretimplan", shotPage);

} // namespace
