#include "framework/seams.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/folders.h"
#include "framework/menu.h"

#include <QFileInfo>

#include <memory>
#include <stdexcept>

namespace vx {

namespace {

const QStringList kDictionary = {QStringLiteral("YDOSYAL"), QStringLiteral("YSAHA"), QStringLiteral("YIND"),
                                 QStringLiteral("YINDFIELD")};
const QStringList kDemoTables = {QStringLiteral("PARL"), QStringLiteral("SERVIS"), QStringLiteral("KULLAN"),
                                 QStringLiteral("DONEM"), QStringLiteral("PARL2")};

// The dictionary rows of the tables, so that the forms find captions and field rules.
void copyDictionary(Database& sys, Database& db, const QStringList& tables)
{
    for (const QString& dict : kDictionary) {
        const QStringList cols = db.columnNames(dict);
        QStringList names, values;
        for (const QString& c : cols) {
            names << db.dialect().quoteIdent(c);
            values << u':' + c;
        }
        Query ins(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(dict, names.join(u','), values.join(u',')));
        for (const QString& t : tables) {
            Query src(sys, QStringLiteral("SELECT * FROM %1 WHERE DOSYA = :DOSYA").arg(dict));
            src.bind(QStringLiteral("DOSYA"), t);
            src.exec();
            while (src.next()) {
                for (const QString& c : cols) ins.bind(c, src.value(c));
                ins.exec();
            }
        }
    }
}

std::unique_ptr<Database> openDemoFirm()
{
    const QString path = demoFirmPath(session().GenelKlasor);
    forceDirectories(QFileInfo(path).absolutePath());
    ConnectionInfo ci;
    ci.engine = Engine::SQLite;
    ci.database = path;
    auto db = std::make_unique<Database>(ci);
    db->open();

    QStringList missing;
    for (const QString& t : kDictionary + kDemoTables)
        if (!db->tableExists(t)) missing << t;
    if (missing.isEmpty()) return db;

    const QString sysPath = session().ProgramKlasoru + QStringLiteral("VXSys.db");
    if (!QFileInfo::exists(sysPath))
        throw std::runtime_error(QStringLiteral("Sistem tanım dosyası bulunamadı: %1").arg(sysPath).toStdString());
    ConnectionInfo si;
    si.engine = Engine::SQLite;
    si.database = sysPath;
    si.readOnly = true;
    Database sys(si);
    sys.open();
    Transaction tr(*db);
    for (const QString& t : missing) createTable(*db, readTableSchema(sys, t));
    copyDictionary(sys, *db, missing);
    tr.commit();
    return db;
}

} // namespace

Seams& seams()
{
    static Seams s;
    return s;
}

void demoLoginFrmAc(bool)
{
    Session& s = session();
    try {
        dbDeri().setConnection(openDemoFirm());
        s.OturumTarihi = u4SunucuTarih();
    } catch (...) {
        const QString msg = exceptionMessage(std::current_exception());
        dbDeri().setConnection(nullptr);
        u4Mesaj(QStringLiteral("\r\n") + msg, QStringLiteral("Hata"), 2);
        return;
    }
    s.FirmaAdi = QStringLiteral("DEMO");
    s.KullaniciKodu = QStringLiteral("99");
    s.KullaniciAdi = QStringLiteral("Yönetici");
    if (fmenu) fmenu->fillSessionPanels();
}

void defaultU4fprg(const QString& Code)
{
    if (!fmenu) return;
    if (Code == QLatin1String("3501") || Code == QStringLiteral("Çıkış")) fmenu->close();
    else if (Code == QLatin1String("3306")) fmenu->EkrKaydet();
    else if (Code == QLatin1String("3401")) fmenu->YardimAc();
    else Abort();
}

} // namespace vx
