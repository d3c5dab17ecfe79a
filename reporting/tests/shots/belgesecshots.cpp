// Saves a picture of "Belge Seçim" for a quotation with two stored documents and its default
// template: reporting_shots belgesec <folder>. Uses a temporary SQLite firm.
#include "core/db/database.h"
#include "framework/vxapplication.h"
#include "reporting/belgesec.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QDir>
#include <QLineEdit>
#include <QTableView>

namespace {

using namespace vx;

// Sets the firm up first and makes the dialog last. The tables exist before the session scope
// takes over the firm's database, and the rows are in before the dialog loads. Locals are
// destroyed in reverse order, so the dialog goes before the scope, the firm and the application.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);
    // Put in the environment ahead of the firm, so the engine choice is already there when
    // TempFirm is constructed.
    qputenv("VX_TEST_ENGINE", "sqlite");
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "PARL", "BELGE", "NOLAR", "YRAPHAR", "YRAPHARM"});
    testing::SessionScope scope(firm.db());
    Database& db = firm.db();
    const auto param = [&db](const char* k, const char* v) {
        db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('SABLON', :K, :V)", {{"K", k}, {"V", QString::fromUtf8(v)}});
    };
    param("DOCPATH", "/srv/vorta/belgeler");
    param("SABLONPATH", "/srv/vorta/sablonlar");
    param("TEKXLSSABLON", "Teklif Şablonu.xlsx");
    // Both documents carry TEKLIFNO 1024, the number given to the dialog as BelgeNo below; change
    // one and the other has to follow.
    db.exec("INSERT INTO BELGE (DOCNO, DOCNAME, DOCTITLE, DOCPATH, TEKLIFNO) VALUES "
            "(1, 'Teklif 1024 - Özgür İnşaat.xlsx', 'İlk teklif, kazan dairesi', 'Teklif', 1024)");
    db.exec("INSERT INTO BELGE (DOCNO, DOCNAME, DOCTITLE, DOCPATH, TEKLIFNO) VALUES "
            "(2, 'Teklif 1024 revizyon 1.xlsx', 'Fiyat güncellemesi (İskonto %5)', 'Teklif', 1024)");

    Tfbelgesec d;
    d.SahipSinif = QStringLiteral("Tfteklif");
    d.Uzanti = QStringLiteral("xlsx");
    d.BelgeNo = 1024;
    d.Edit1->setText(QStringLiteral("Teklif 1024 - Özgür İnşaat"));
    // Called directly because the dialog is not opened modally here. The owner class, extension
    // and number are set before it so that they are in place when it runs.
    d.FormShow();
    d.DBGrid1->selectRow(0);
    testing::shoot(&d, QDir(folder).filePath(QStringLiteral("belge-secim.png")));
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("belgesec", shotPage);

} // namespace
