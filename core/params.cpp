/*
 * Reads system parameters from PARL, and reads, writes and deletes the session user's own in
 * PARL2. A code without a row yields an empty string. ParametreKapsami puts a cache under the
 * system reader only; the per-user functions go to the database on every call.
 */
#include "core/params.h"

#include "core/dmderi.h"
#include "core/db/query.h"
#include "core/session.h"

#include <QHash>

namespace vx {

namespace {
// Null while no scope is open on this thread; each thread has its own map, so no locking is
// needed.
thread_local QHash<QString, QVariant>* t_parametreler = nullptr;
}

// Only a scope that finds no map creates one, and that scope deletes it. Nested scopes must
// therefore end before the outer one, on the same thread.
ParametreKapsami::ParametreKapsami() : m_sahip(t_parametreler == nullptr)
{
    if (m_sahip) t_parametreler = new QHash<QString, QVariant>;
}

ParametreKapsami::~ParametreKapsami()
{
    if (!m_sahip) return;
    delete t_parametreler;
    t_parametreler = nullptr;
}

void u4ParamOku(const QString& ParKod, QVariant& Value)
{
    // The query ignores letter case, so the key does too: "abc" and "ABC" share one entry.
    const QString anahtar = ParKod.toUpper();
    if (t_parametreler) {
        const auto it = t_parametreler->constFind(anahtar);
        if (it != t_parametreler->constEnd()) {
            Value = *it;
            return;
        }
    }
    Value = QString();
    Query q(dbDeri().connection(), QStringLiteral("SELECT PARKOD,PARDATA FROM PARL WHERE upper(PARKOD) = upper(:PARKOD)"));
    q.bind(QStringLiteral("PARKOD"), ParKod);
    q.exec();
    if (q.next()) Value = q.value(QStringLiteral("PARDATA"));
    // A missing code is kept as well, as an empty string, so it is not looked up again. A change
    // made to PARL meanwhile stays unseen until the outermost scope ends.
    if (t_parametreler) t_parametreler->insert(anahtar, Value);
}

QString u4ParamOku(const QString& ParKod)
{
    QVariant v;
    u4ParamOku(ParKod, v);
    return v.toString();
}

namespace {
// Shared by the reader and the writer, so that both find a row by the same rule.
const QString kSelectPARL2 = QStringLiteral("SELECT PARGRP,PARKOD,PARDATA FROM PARL2\n"
                                            "WHERE KNO = :KNO\n"
                                            "and upper(PARGRP) = upper(:PARGRP)\n"
                                            "and upper(PARKOD) = upper(:PARKOD)");
}

void u4KulParamOku(const QString& ParGrp, const QString& ParKod, QVariant& Value)
{
    Value = QString();
    Query q(dbDeri().connection(), kSelectPARL2);
    q.bind({{QStringLiteral("KNO"), session().KullaniciKodu}, {QStringLiteral("PARGRP"), ParGrp},
            {QStringLiteral("PARKOD"), ParKod}});
    q.exec();
    if (q.next()) Value = q.value(QStringLiteral("PARDATA"));
}

QString u4KulParamOku(const QString& ParGrp, const QString& ParKod)
{
    QVariant v;
    u4KulParamOku(ParGrp, ParKod, v);
    return v.toString();
}

void u4KulParamYaz(const QString& ParGrp, const QString& ParKod, const QString& ParData)
{
    Database& db = dbDeri().connection();
    const Params p{{QStringLiteral("KNO"), session().KullaniciKodu},
                   {QStringLiteral("PARGRP"), ParGrp},
                   {QStringLiteral("PARKOD"), ParKod},
                   {QStringLiteral("PARDATA"), ParData}};
    Query q(db, kSelectPARL2);
    q.bind(p);
    q.exec();
    if (!q.next()) {
        db.exec(QStringLiteral("insert into PARL2\n(KNO,PARGRP,PARKOD,PARDATA)\nVALUES\n(:KNO,:PARGRP,:PARKOD,:PARDATA)"), p);
    } else {
        // The row is found without regard to letter case, and its group and code are then
        // rewritten in the caller's spelling.
        db.exec(QStringLiteral("update PARL2 SET\nKNO= :KNO,\nPARGRP= :PARGRP,\nPARKOD= :PARKOD,\nPARDATA= :PARDATA\n"
                               "WHERE KNO = :KNO\nand upper(PARGRP) = upper(:PARGRP)\nand upper(PARKOD) = upper(:PARKOD)"),
                p);
    }
}

void u4KulParamSil(const QString& ParGrp, const QString& ParKod)
{
    QString sql = QStringLiteral("DELETE FROM PARL2\nWHERE KNO = :KNO\nand upper(PARGRP) = upper(:PARGRP)");
    Params p{{QStringLiteral("KNO"), session().KullaniciKodu}, {QStringLiteral("PARGRP"), ParGrp}};
    // The value is added together with its condition, so the list holds just the names the
    // statement uses.
    if (!ParKod.trimmed().isEmpty()) {
        sql += QStringLiteral("\nand upper(PARKOD) = upper(:PARKOD)");
        p.push_back({QStringLiteral("PARKOD"), ParKod});
    }
    dbDeri().connection().exec(sql, p);
}

void u4PersKodu(QString& Sonuc)
{
    Sonuc = dbDeri()
                .DBConn->scalar(QStringLiteral("SELECT PKODU FROM PERS WHERE KNO = :KNO"),
                                {{QStringLiteral("KNO"), session().KullaniciKodu}})
                .toString();
}

} // namespace vx
