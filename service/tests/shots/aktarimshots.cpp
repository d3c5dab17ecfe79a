// Saves pictures of the system card transfer with two sub-systems proposed, the short transfer
// with the customer found for a number, and the code change of a district with its city:
// service_shots aktarim OUTDIR.
#include "framework/dblookupedit.h"
#include "framework/vxapplication.h"
#include "service/kodaktar.h"
#include "service/registerforms.h"
#include "service/teknikaktar.h"
#include "service/tests/fixture.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/shotpages.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

namespace {

using namespace vx;

// Builds a scratch firm with one boiler system and two parts under it, then fills three forms by
// hand and pictures each in turn. The application object comes first because Qt widgets need it.
// The rows, the session and the dialog host are in place before a form is made. It returns 2 when
// no output directory is given and 0 at the end.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    vx::testing::TempFirm firm;
    firm.createTables(QStringList{"PARL"} + vx::testing::serviceTables());
    Database& db = firm.db();
    auto exec = [&](const char* sql) { db.exec(QString::fromUtf8(sql)); };
    exec("INSERT INTO KART (KODU, CKP, FIRMA) VALUES ('120-001', 'K', 'Anadolu Makina San. A.Ş.')");
    exec("INSERT INTO KART (KODU, CKP, FIRMA) VALUES ('120-014', 'K', 'Ege Tekstil Ltd.')");
    // KZN-01 has an empty USTSISNO and the next two rows name it as theirs, which gives the
    // transfer form two sub-systems to list.
    exec("INSERT INTO TEKNIKT (KODU, SISNO, USTSISNO) VALUES ('120-001', 'KZN-01', '')");
    exec("INSERT INTO TEKNIKT (KODU, SISNO, USTSISNO) VALUES ('120-001', 'BRL-01', 'KZN-01')");
    exec("INSERT INTO TEKNIKT (KODU, SISNO, USTSISNO) VALUES ('120-001', 'PMP-01', 'KZN-01')");
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    vx::testing::ScriptedDialogHost host;
    registerServiceForms();

    // Shown first: opening empties the sub-system table.
    auto* f = new Tfteknikaktar;
    f->show();
    f->e_eskikod->setText("120-001");
    f->e_eskisis->setText("KZN-01");
    f->e_yenikod->setText("120-014");
    f->e_yenisis->setText("KZN-05");
    // The cell is written through without a null check, so the texts set above must already have
    // put a row in the grid.
    f->DBGrid1->item(0, 1)->setText("BRL-05");
    vx::testing::shoot(f, out + "/teknikaktar.png");

    auto* k = new Tfteknikaktar2;
    k->show();
    k->e_eskisis->setText("KZN-01");
    k->l_musteri->setText("120-001");
    k->e_yenikod->setText("120-014");
    vx::testing::shoot(k, out + "/teknikaktar2.png");

    auto* d = new Tfkodaktar;
    d->FormBaslik = QStringLiteral("Semt Kod");
    d->KodDosya = QStringLiteral("SEMT");
    d->KodSaha = QStringLiteral("SEMT");
    d->SehirKodlu = true;
    d->EskiKod = QStringLiteral("Merkez");
    vx::testing::shoot(d, out + "/kodaktar.png");
    d->Edit2->setText("Alsancak");
    d->EdtFirma->setText("İzmir");
    vx::testing::shoot(d, out + "/kodaktar-dolu.png");
    // The forms have no parent and are freed by hand while the database, the session and the
    // application, all locals, still exist.
    delete d;
    delete k;
    delete f;
    return 0;
}

[[maybe_unused]] const bool registered = vx::testing::addShotPage("aktarim", shotPage);

} // namespace
