// Saves a picture of the visit pick of a maintenance slip ("Kapatılacak bakım tarihini
// seçiniz") over a scratch firm: service_shots arzguncelle OUTDIR.
#include "core/session.h"
#include "framework/fu4list.h"
#include "framework/vxapplication.h"
#include "service/arzguncelle.h"
#include "service/registerforms.h"
#include "service/tests/fixture.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/shotpages.h"

#include <QApplication>

namespace {

using namespace vx;

// Prepares one maintenance contract with visits already made and visits still open, then asks for
// the visit that a slip closes and pictures the list that comes up. The picture is taken inside
// the modal handler, because the call that opens the list does not return until the list is
// closed. The handler then cancels, so the run ends without a pick.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    vx::testing::TempFirm firm;
    firm.createTables(QStringList{"PARL"} + vx::testing::serviceTables());
    Database& db = firm.db();
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU='L_TMPBTAKSEC'");
    auto exec = [&](const char* sql, const Params& p = {}) { db.exec(QString::fromUtf8(sql), p); };
    const auto day = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); };
    exec("INSERT INTO KART (KODU, CKP, FIRMA) VALUES ('120-001', 'K', 'Anadolu Makina San. A.Ş.')");
    // The slip built further down carries the same code, BAK; change the two together.
    exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('SERVIS', 'BAKKOD', 'BAK')");
    exec("INSERT INTO BTAKIPM (BTAKIPMNO, KODU, KB, BASTAR, BITTAR, KAPALI, OTELE, OTELEBAS) "
         "VALUES (7, '120-001', 'B', :B, :E, 'H', 'H', 'H')",
         {{"B", day(2026, 1, 1)}, {"E", day(2026, 12, 31)}});
    // One counter numbers both tables: the two systems of the contract get 1 and 2, the six visits
    // 3 to 8.
    int ref = 0;
    for (const char* s : {"01", "02"})
        exec("INSERT INTO BTAKIPMGH (BTAKIPMGHNO, BTAKIPMNO, KODU, SISNO) VALUES (:R, 7, '120-001', :S)",
             {{"R", ++ref}, {"S", QString::fromLatin1(s)}});
    // Visits fall on the 15th of every second month. January to July are closed, so m = 3 gives
    // slip 1003 and the 17th of March as GITTAR. September and November stay open with slip 0 and
    // a NULL GITTAR.
    for (int m = 1; m <= 12; m += 2)
        exec("INSERT INTO BTAKIPH (BTAKIPHNO, BTAKIPMNO, SISNO, BAKTAR, ACIKLAMA, AFIS, KAPALI, GITTAR) VALUES "
             "(:R, 7, '01', :T, :A, :F, :K, :G)",
             {{"R", ++ref}, {"T", day(2026, m, 15)}, {"A", m < 11 ? QStringLiteral("Periyodik bakım") : QStringLiteral("Yıl sonu bakımı")},
              {"F", m < 9 ? 1000 + m : 0}, {"K", m < 9 ? QStringLiteral("E") : QStringLiteral("H")},
              {"G", m < 9 ? QVariant(day(2026, m, 17)) : QVariant()}});
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    vx::testing::ScriptedDialogHost host;
    registerServiceForms();

    // The handler has to be registered before arz_bBakimSec is called, and it reads fu4list when
    // the dialog is up, not now.
    host.onModal(QStringLiteral("Tfu4list"), [&] {
        vx::testing::shoot(fu4list, out + "/arz-bakimsec.png", QSize(640, 360));
        return int(mrCancel);
    });
    // The slip is dated 12 November 2026, so it falls between the two open visits of 15 September
    // and 15 November.
    const ArzEtkiFisi fis{2001, QStringLiteral("120-001"), QStringLiteral("01"), QStringLiteral("BAK"),
                          QStringLiteral("H"), day(2026, 11, 12), 0};
    arz_bBakimSec(db, fis);
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("arzguncelle", shotPage);

} // namespace
