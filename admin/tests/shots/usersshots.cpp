// Saves pictures of the period, firm and parameter windows over a scratch firm:
// admin_shots users OUTDIR.
#include "admin/donem.h"
#include "admin/firma.h"
#include "admin/kullan.h"
#include "admin/mailaccount.h"
#include "admin/parl.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "framework/vxapplication.h"
#include "testing/sessionscope.h"
#include "testing/shots.h"
#include "testing/testfirm.h"
#include "testing/shotpages.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTabWidget>
#include <QTableWidget>
#include <QEventLoop>
#include <QTimer>

namespace {

using namespace vx;
using testing::shoot;

// Returns 2 without an output directory, otherwise 0 once the last picture has been taken. Unlike
// the tool window page it starts no event loop of its own: the windows are opened one after
// another and shoot is called at each state worth a picture.
int shotPage(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "DONEM", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "SERVIS", "PARL", "DOVIZ", "KULLANH", "KULLANHK",
                       "MAILACCOUNT", "OKOD", "KASAM"});
    Database& db = firm.db();
    // The descriptions of screens and lists have to be in the scratch firm before the windows that
    // use them are opened.
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ = '0920'");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU = 'L_DONEM'");
    // The helper takes a condition, and 1=1 holds for every row, so all delivered parameters are
    // copied.
    vx::testing::copyDeliveredRows(db, "PARL", "1=1");
    vx::testing::copyDeliveredRows(db, "YITML", "XOBJ IN ('0979', '0982', '0983', '0110')");
    vx::testing::copyDeliveredRows(db, "YRAPHARM", "RKODU IN ('L_KULLAN', 'L_KULLANH', 'L_KULLANHK', 'L_MAILACCOUNT')");
    db.exec("INSERT INTO KULLAN (KNO, ADI, AKTIF, GRUPKOD, EMAIL) VALUES ('99', 'Yönetici', 'E', 'ADM', 'admin@vorta.com.tr')");
    db.exec("INSERT INTO KULLAN (KNO, ADI, AKTIF, GRUPKOD, EMAIL) VALUES ('5', 'Ayşe Yılmaz', 'E', 'SAT', 'ayse@vorta.com.tr')");
    // These rows and the mail account below carry KNO 5, so the entry page of that user has
    // details to show; user 99 has none.
    db.exec("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('5', 'SATIS')");
    db.exec("INSERT INTO KULLANH (KNO, YETKIKODU) VALUES ('5', 'MERKEZ')");
    db.exec("INSERT INTO KULLANHK (KNO, KASAKOD) VALUES ('5', 'MRK')");
    db.exec("INSERT INTO MAILACCOUNT (REFNO, KNO, POP3ACCOUNT, POP3SERVER, POP3PORT, POP3USER, SMTPSERVER, SMTPPORT) "
            "VALUES (1, '5', 'ayse@vorta.com.tr', 'pop.vorta.com.tr', 110, 'ayse', 'smtp.vorta.com.tr', 25)");
    // A valid date with an invalid QTime is taken as midnight, so both bounds of the period are
    // stored at 00:00.
    db.exec("INSERT INTO DONEM (DONEMKOD, DBASTAR, DBITTAR, AKTIF) VALUES ('2025', :B, :E, 'H')",
            {{"B", QDateTime(QDate(2025, 1, 1), QTime())}, {"E", QDateTime(QDate(2025, 12, 31), QTime())}});
    db.exec("INSERT INTO DONEM (DONEMKOD, DBASTAR, DBITTAR, AKTIF) VALUES ('2026', :B, :E, 'E')",
            {{"B", QDateTime(QDate(2026, 1, 1), QTime())}, {"E", QDateTime(QDate(2026, 12, 31), QTime())}});
    db.exec("INSERT INTO SERVIS (FIRMAADI, FIRADRES1, SEHIR, FIRTEL, FVERDAIRE, FVERNO) VALUES "
            "('Vorta Bilişim Ltd. Şti.', 'Atatürk Cad. No: 12', 'Ankara', '0312 555 12 12', 'Çankaya', '1234567890')");
    // The windows are opened without a database argument, so the session has to be set up before
    // the first one.
    testing::SessionScope scope(db);

    auto* d = donem1Ac();
    // The list is taken first, because the double click below changes the same window to the entry
    // of the located period.
    shoot(d, out + "/users-donem-liste.png");
    d->qry->Locate("DONEMKOD", "2026");
    d->DBGrid1DblClick();
    shoot(d, out + "/users-donem-giris.png");
    auto* f = new Tffirma;
    shoot(f, out + "/users-firma.png");
    // Puts the same window into its editing state, so the plain view had to be taken before this
    // call.
    f->btnDuzeltClick();
    shoot(f, out + "/users-firma-duzelt.png");
    auto* k = kullanAc();
    shoot(k, out + "/users-kullan-liste.png");
    // User 5 is chosen because the permission, cash and mail rows above belong to that number.
    k->qry->Locate("KNO", "5");
    k->DBGrid1DblClick();
    shoot(k, out + "/users-kullan-giris.png");
    // The mail page is brought to the front for its own picture, taken from the entry already
    // open.
    k->PageControl2->setCurrentWidget(k->tsMail);
    shoot(k, out + "/users-kullan-eposta.png");
    // The cursor is put on the account before the handler opens it. The handler's window is not
    // handed back, so it is looked for by type among the top-level windows.
    k->qMailAccount.First();
    k->sbAcClick();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<Tfmailaccount*>(w)) shoot(m, out + "/users-mailaccount.png");
    auto* p = new Tfparl;
    shoot(p, out + "/users-parl.png");
    return 0;
}

// Entered at program start under the name "users", which selects this page on the command line.
[[maybe_unused]] const bool registered = vx::testing::addShotPage("users", shotPage);

} // namespace
