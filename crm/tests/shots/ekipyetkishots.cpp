// Saves a picture of "Ekip Yetkileri" over a scratch firm: crm_shots ekipyetki OUTDIR.
#include "core/db/database.h"
#include "core/session.h"
#include "crm/ekipyetki.h"
#include "framework/vxapplication.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QTableWidget>

namespace {

using namespace vx;

// Seeds a scratch database with four users and three teams, opens the team form on it and writes
// one PNG. The initializer of a namespace constant enters the function in the page registry, so
// nothing here calls it directly. Order matters: the application object exists before any widget,
// the tables before the inserts, and the session scope and dialog host before the form. A missing
// folder argument ends the run with 2.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"PARL", "YDOSYAL", "YSAHA", "KULLAN", "EKIPM"});
    Database& db = firm.db();
    testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    testing::ScriptedDialogHost dialogs;
    for (auto [k, a] : {std::pair{"1", "Ayşe Yılmaz"}, {"12", "Mehmet Öz"}, {"5", "Can Demir"}, {"99", "Yönetici"}})
        db.exec("INSERT INTO KULLAN (KNO, ADI) VALUES (:K, :A)", {{"K", k}, {"A", QString::fromUtf8(a)}});
    // The three lists hold KNO values from KULLAN, each closed by a semicolon: "1;12;" stands for
    // users 1 and 12. Team 1 has empty lists.
    const struct {
        int no;
        const char *ad, *izle, *al, *ver;
    } ekipler[] = {{1, "Ekip 1 - Merkez", "", "", ""},
                   {2, "Ekip 2 - Anadolu", "1;12;", "12;", "1;12;"},
                   {3, "Ekip 3 - Avrupa", "1;5;", "1;", "5;"}};
    for (const auto& e : ekipler)
        db.exec("INSERT INTO EKIPM (EKIPNO, EKIPADI, ISLAH, DETAY, EKIPIZLE, EKIPISAL, EKIPISVER) VALUES (:N, :A, '', 'H', "
                ":I, :L, :V)",
                {{"N", e.no}, {"A", QString::fromUtf8(e.ad)}, {"I", e.izle}, {"L", e.al}, {"V", e.ver}});
    auto* f = new TfEkipYetki;
    f->show();
    f->gridKullanici->setCurrentCell(0, 0);
    testing::shoot(f, out + "/ekipyetki.png", QSize(640, 360));
    // The form has no parent to free it, and it goes while the session and database are still
    // alive.
    delete f;
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("ekipyetki", shotPage);

} // namespace
