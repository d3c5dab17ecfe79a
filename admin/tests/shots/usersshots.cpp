// Saves pictures of the period, firm and parameter windows over a scratch firm:
// users_shots OUTDIR.
#include "admin/donem.h"
#include "admin/firma.h"
#include "admin/parl.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "framework/vxapplication.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <QDir>
#include <QImage>
#include <QTabWidget>
#include <QTableWidget>
#include <QEventLoop>
#include <QTimer>

using namespace vx;

namespace {

void copyRows(Database& from, Database& to, const QString& table, const QString& where)
{
    Query target(to, QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table));
    target.exec();
    QStringList own;
    for (int i = 0; i < target.columnCount(); ++i) own << target.columnName(i).toUpper();
    Query q(from, QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, where));
    q.exec();
    while (q.next()) {
        QStringList cols, names;
        Params p;
        for (int i = 0; i < q.columnCount(); ++i) {
            if (!own.contains(q.columnName(i).toUpper())) continue;
            cols << q.columnName(i);
            names << QLatin1Char(':') + q.columnName(i);
            p.emplace_back(q.columnName(i), q.value(i));
        }
        to.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(u','), names.join(u',')), p);
    }
}

void shoot(QWidget* w, const QString& path)
{
    w->move(20, 20);
    w->show();
    QEventLoop loop;
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
    w->grab().save(path);
}

} // namespace

int main(int argc, char** argv)
{
    VxApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString out = QString::fromLocal8Bit(argv[1]);
    testing::TempFirm firm;
    firm.createTables({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "DONEM", "YITML", "YITMLKD",
                       "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "SERVIS", "PARL", "DOVIZ"});
    Database& db = firm.db();
    auto sys = testing::openSysdef();
    copyRows(*sys, db, "YITML", "XOBJ = '0920'");
    copyRows(*sys, db, "YRAPHARM", "RKODU = 'L_DONEM'");
    copyRows(*sys, db, "PARL", "1=1");
    db.exec("INSERT INTO DONEM (DONEMKOD, DBASTAR, DBITTAR, AKTIF) VALUES ('2025', :B, :E, 'H')",
            {{"B", QDateTime(QDate(2025, 1, 1), QTime())}, {"E", QDateTime(QDate(2025, 12, 31), QTime())}});
    db.exec("INSERT INTO DONEM (DONEMKOD, DBASTAR, DBITTAR, AKTIF) VALUES ('2026', :B, :E, 'E')",
            {{"B", QDateTime(QDate(2026, 1, 1), QTime())}, {"E", QDateTime(QDate(2026, 12, 31), QTime())}});
    db.exec("INSERT INTO SERVIS (FIRMAADI, FIRADRES1, SEHIR, FIRTEL, FVERDAIRE, FVERNO) VALUES "
            "('Vorta Bilişim Ltd. Şti.', 'Atatürk Cad. No: 12', 'Ankara', '0312 555 12 12', 'Çankaya', '1234567890')");
    testing::SessionScope scope(db);

    auto* d = donem1Ac();
    shoot(d, out + "/users-donem-liste.png");
    d->qry->Locate("DONEMKOD", "2026");
    d->DBGrid1DblClick();
    shoot(d, out + "/users-donem-giris.png");
    auto* f = new Tffirma;
    shoot(f, out + "/users-firma.png");
    f->btnDuzeltClick();
    shoot(f, out + "/users-firma-duzelt.png");
    auto* p = new Tfparl;
    shoot(p, out + "/users-parl.png");
    return 0;
}
