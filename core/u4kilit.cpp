#include "core/u4kilit.h"

#include "core/dataset/dataset.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/turkish.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/u4fmsg.h"

#include <QCryptographicHash>
#include <QHash>
#include <QSysInfo>

namespace vx {

namespace {


// The time stamp each held lock was written with: the session date moves on with the
// hourly clock, and a release must still match the row it wrote.
QHash<QString, QDateTime>& heldLocks()
{
    static QHash<QString, QDateTime> held;
    return held;
}

QString heldKey(const QString& user, const QString& table, const QString& key)
{
    return user + QChar(0x1F) + table.toUpper() + QChar(0x1F) + key;
}

bool hasHolder(Database& db, const QString& table, const QString& key, QString& holder)
{
    Query q(db, QStringLiteral("select kno from YKILIT\nwhere dosya=:dosya and xWhere=:xWhere"));
    q.bind(QStringLiteral("dosya"), table);
    q.bind(QStringLiteral("xWhere"), key);
    q.exec();
    if (!q.next()) return false;
    holder = q.value(0).toString();
    return true;
}

// XWHERE holds a key of up to 255 characters as it is. A longer one is keyed on its first
// characters and a digest of the whole, folded the way the column compares, so that it
// fits the key on both engines; XWHERETAM keeps the whole text.
constexpr qsizetype kKeyWidth = 255, kKeyLead = 190;

QString storedKey(const QString& key)
{
    if (key.size() <= kKeyWidth) return key;
    const QByteArray digest = QCryptographicHash::hash(turkishUpper(key).toUtf8(), QCryptographicHash::Sha256).toHex();
    return key.left(kKeyLead) + u'#' + QString::fromLatin1(digest);
}

QString tableRefusal(const QString& holder)
{
    return QStringLiteral("Dosya şu an kullanımdadır.\r\nKullanıcı kodu: ") + holder;
}

QString recordRefusal(const QString& holder)
{
    return QStringLiteral("Kayıt şu an kullanımdadır.\r\nKullanıcı kodu: ") + holder;
}

} // namespace

QString lockKey(const DataSet& dataSet, const QStringList& keyFields)
{
    QStringList parts;
    for (const QString& f : keyFields) {
        QString v = dataSet.FieldByName(f.trimmed()).asString();
        while (!v.isEmpty() && v.back().isSpace()) v.chop(1);
        parts << v;
    }
    return parts.join(u';');
}

QString lockWorkstation()
{
    const QString own = session().Istasyon.trimmed();
    return own.isEmpty() ? QSysInfo::machineHostName() : own;
}

QString tryRecordLock(Database& db, const QString& table, const QString& key, const QString& user,
                      const QDateTime& date, const QString& workstation)
{
    QString holder;
    const QString stored = storedKey(key);
    // The lock of a whole table is told as the table's, however the race went.
    const auto refusal = [&key, &table](const QString& h) { return key == table ? tableRefusal(h) : recordRefusal(h); };
    // The key makes the insert the atomic step: of two sessions that both found no row,
    // the second inserts nothing and is answered with the first one's code.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (hasHolder(db, table, table, holder)) return tableRefusal(holder);
        if (hasHolder(db, table, stored, holder)) return refusal(holder);
        if (db.exec(QStringLiteral("insert into YKILIT\n(DOSYA,KNO,TARIH,XWHERE,XWHERETAM,ISTASYON,ALINDI)\nVALUES\n"
                                   "(:DOSYA,:KNO,:TARIH,:XWHERE,:XWHERETAM,:ISTASYON,:ALINDI)\nON CONFLICT DO NOTHING"),
                    {{QStringLiteral("DOSYA"), table},
                     {QStringLiteral("KNO"), user},
                     {QStringLiteral("TARIH"), date},
                     {QStringLiteral("XWHERE"), stored},
                     {QStringLiteral("XWHERETAM"), key},
                     {QStringLiteral("ISTASYON"), workstation},
                     {QStringLiteral("ALINDI"), QDateTime::currentDateTime()}})
            == 1)
            return QString();
        if (hasHolder(db, table, stored, holder)) return refusal(holder);
        // The holder let go in between: look again.
    }
    throw DbError(QStringLiteral("Kayıt kilidi alınamadı: %1 %2").arg(table, key));
}

bool u4KayitKilitle(const QString& Dosya, const DataSet& DataSet, const QStringList& KeyFields)
{
    if (Dosya.trimmed().isEmpty()) return true;
    const QString key = lockKey(DataSet, KeyFields);
    const QString user = session().KullaniciKodu;
    const QDateTime date = session().OturumTarihi;
    const QString refusal = tryRecordLock(dbDeri().connection(), Dosya, key, user, date);
    if (!refusal.isEmpty()) {
        u4Uyari(refusal);
        return false;
    }
    heldLocks().insert(heldKey(user, Dosya, key), date);
    return true;
}

bool u4KilitAc(const QString& Dosya, const DataSet& DataSet, const QStringList& KeyFields)
{
    if (Dosya.trimmed().isEmpty()) return true;
    releaseRecordLock(Dosya, lockKey(DataSet, KeyFields));
    return true;
}

void releaseRecordLock(const QString& Dosya, const QString& Key)
{
    if (Dosya.trimmed().isEmpty()) return;
    const QString user = session().KullaniciKodu;
    const QString held = heldKey(user, Dosya, Key);
    const QDateTime date = heldLocks().value(held, session().OturumTarihi);
    Database& db = dbDeri().connection();
    db.exec(QStringLiteral("delete from YKILIT\nwhere DOSYA=:DOSYA and XWHERE=:XWHERE and KNO=:KNO and TARIH=:TARIH"),
            {{QStringLiteral("DOSYA"), Dosya},
             {QStringLiteral("XWHERE"), storedKey(Key)},
             {QStringLiteral("KNO"), user},
             {QStringLiteral("TARIH"), date}});
    heldLocks().remove(held);
    // The row comes back with a rollback, and must still be released by its own date.
    if (db.inTransaction()) db.onRollback([held, date] { heldLocks().insert(held, date); });
}

bool lockWholeTable(const QString& table)
{
    const QString user = session().KullaniciKodu;
    const QDateTime date = session().OturumTarihi;
    const QString refusal = tryRecordLock(dbDeri().connection(), table, table, user, date);
    if (!refusal.isEmpty()) {
        u4Uyari(refusal);
        return false;
    }
    heldLocks().insert(heldKey(user, table, table), date);
    return true;
}

void releaseWholeTable(const QString& table)
{
    releaseRecordLock(table, table);
}

bool u4KilitleriTemizle()
{
    const QString user = session().KullaniciKodu;
    // Rows written before locks knew their workstation count as this one's.
    dbDeri().connection().exec(
        QStringLiteral("delete from YKILIT\nwhere KNO=:KNO and (ISTASYON=:ISTASYON or ISTASYON is null or ALINDI is null "
                       "or ALINDI<:ESKI)"),
        {{QStringLiteral("KNO"), user},
         {QStringLiteral("ISTASYON"), lockWorkstation()},
         {QStringLiteral("ESKI"), QDateTime::currentDateTime().addSecs(-3600LL * kLockTimeoutHours)}});
    const QString prefix = user + QChar(0x1F);
    for (auto it = heldLocks().begin(); it != heldLocks().end();)
        it = it.key().startsWith(prefix) ? heldLocks().erase(it) : std::next(it);
    return true;
}

} // namespace vx
