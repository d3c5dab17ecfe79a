// Saves pictures of a production recipe with its lines and of a work order:
// stock_shots uretim <folder>; run under Xvfb.
#include "admin/registerforms.h"
#include "core/db/database.h"
#include "core/session.h"
#include "framework/vxapplication.h"
#include "stock/emir.h"
#include "stock/recete.h"
#include "stock/registerforms.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

using namespace vx;

// Prepares a desk recipe in a temporary firm and pictures it, then opens a work order for the same
// recipe, fills its fields and pictures that too. The recipe is read from rows inserted here,
// while the work order exists just as unsaved field values and is cancelled after its picture.
// Tables, session values and form registrations must be in place before the windows open. Both
// windows are shown and given time to paint before they are grabbed. The page is registered under
// the name uretim.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    vx::testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML",
                       "YITMLKD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "STOK",
                       "STOKBIRIM", "STOKHAR", "STOKHAR_SNO", "STKFIS", "DEPO", "DOVIZ", "KUR", "SERVIS", "RECM", "RECH",
                       "EMIR", "KART", "KARTADRES", "TEKPROJE", "SIPM", "SIPH", "PERS"});
    Database& db = firm.db();
    // The third argument is an SQL condition on the named table, so just the rows for these form
    // objects are copied.
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0049','0060')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_RECM','L_RECH','L_EMIR')");
    vx::testing::SessionScope scope(db);
    scope.period(QDate(2026, 1, 1), QDate(2026, 12, 31));
    session().DovizKodlari[0] = QStringLiteral("TL");
    vx::testing::ScriptedDialogHost host;
    registerStockForms();
    registerCodeTableForms();
    // Both depot codes are used by the work order below, one as its own depot and one as the
    // product's target, so they must exist here.
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI, ILGILI) VALUES ('URETIM', 'Üretim Deposu', 'Mehmet Usta')");
    db.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('MERKEZ', 'Merkez Depo')");
    const char* cards[][4] = {{"MAS-01", "Çalışma Masası 120x60", "ADET", "Masa ve montaj takımı"},
                              {"TBL-120", "Masa Tablası 120x60 Meşe", "ADET", "18 mm kaplamalı"},
                              {"AYK-70", "Metal Ayak 70 cm", "ADET", "Siyah boyalı"},
                              {"VDA-4", "Vida 4x40", "PAKET", "100'lü paket"},
                              {"TKM-M", "Montaj Takımı", "ADET", "Yarı mamul"}};
    // Every card also gets a unit row with factor 1 for its own unit. For the screws that unit is
    // PAKET, so one pack is the base and not one screw.
    for (const auto& c : cards) {
        db.exec("INSERT INTO STOK (STOKKOD, CINSI, BIRIM, ACIKLAMA, GIRFIYAT, GIRPCNS, MALPCNS) VALUES (:K, :C, :B, :A, 10, 'TL', 'TL')",
                {{"K", c[0]}, {"C", c[1]}, {"B", c[2]}, {"A", c[3]}});
        db.exec("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES (:K, :B, 1)", {{"K", c[0]}, {"B", c[2]}});
    }
    db.exec("INSERT INTO RECM (RREFNOM, RECETEKOD, STOKKOD, BIRIM, AKTIF, ISLEM, ADET, ACIKLAMA) VALUES"
            " (1, 'REC-MAS01', 'MAS-01', 'ADET', 'E', 'Montaj', 0, 'Standart masa reçetesi')");
    // The screws are counted in packs of 100, so the 16 screws of one desk are 16 / 100 = 0.16
    // PAKET. The last line is a semi-finished kit with no note, which also shows an empty note
    // cell.
    const std::tuple<int, const char*, double, const char*, const char*> lines[] = {
        {1, "TBL-120", 1, "ADET", "Tabla"}, {2, "AYK-70", 4, "ADET", "Köşelere"},
        {3, "VDA-4", 0.16, "PAKET", "16 adet"}, {4, "TKM-M", 1, "ADET", ""}};
    for (const auto& [ref, kod, adet, birim, aciklama] : lines)
        db.exec("INSERT INTO RECH (RREFNO, RREFNOM, RECETEKOD, STOKKOD, ISLEM, AKTIF, RSTOKKOD, ADET, BIRIM, BCARPAN, ACIKLAMA)"
                " VALUES (:R, 1, 'REC-MAS01', 'MAS-01', 'Montaj', 'E', :K, :A, :B, 1, :C)",
                {{"R", ref}, {"K", kod}, {"A", adet}, {"B", birim}, {"C", aciklama}});

    // The condition picks the recipe by RREFNOM, so it must match the number used in the RECM and
    // RECH rows.
    Tfrecete* r = receteAc(false, false, QStringLiteral("RREFNOM=1"), QString(), QStringLiteral("1"));
    r->resize(1100, 620);
    r->show();
    QTest::qWait(400);
    r->grab().save(folder + QStringLiteral("/recete.png"));

    // No UREFNO condition is passed here, just the recipe code. The values are written straight
    // into the form's dataset before it is shown, so the first paint already has them.
    Tfemir* e = emirAc(false, true, QString(), QStringLiteral("REC-MAS01"), QString(), QString(), QString());
    e->resize(1000, 600);
    e->dSet.FieldByName("TARIH").setValue(QDateTime(QDate(2026, 12, 18), QTime(9, 0)));
    // For 25 desks the recipe comes to 25 tops, 100 legs, 25 x 0.16 = 4 packs of screws and 25
    // kits.
    e->dSet.FieldByName("MIKTAR").setValue(25);
    e->dSet.FieldByName("DEPOKOD").setValue("URETIM");
    e->dSet.FieldByName("EVRAKNO").setValue("IE-2026-041");
    e->dSet.FieldByName("URUNCEK").setValue("E");
    // The target depot differs from DEPOKOD, so the two depot fields can be told apart in the
    // picture.
    e->dSet.FieldByName("URUNCEKDEPO").setValue("MERKEZ");
    e->dSet.FieldByName("KULLANISLE").setValue("E");
    e->dSet.FieldByName("URETISLE").setValue("E");
    e->dSet.FieldByName("BITTARIH").setValue(QDateTime(QDate(2026, 12, 24), QTime(17, 0)));
    e->dSet.FieldByName("ACIKLAMA").setValue("Ofis projesi için");
    e->show();
    // Without running the event loop for a moment, the grab could catch a window that has not
    // finished its layout.
    QTest::qWait(400);
    e->grab().save(folder + QStringLiteral("/emir.png"));
    // The work order is cancelled before both windows close, so the sample values are not left as
    // a pending edit.
    e->btncancel->click();
    r->close();
    e->close();
    return 0;
}

// The call runs while statics are initialised, and the name given here is the one typed on the
// command line.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("uretim", shotPage);

} // namespace
