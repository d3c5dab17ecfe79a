/*
 * Builds the SQL and the bound parameters that find service slips with their customers, and the
 * question shown for a customer surveyed before. The field lists and the query share table
 * aliases: B is the slip, A the customer card, T the TEKNIKT row. Changing an alias in one place
 * breaks the conditions made in the other.
 */
#include "crm/serankcarsorgu.h"

#include "core/db/dialect.h"
#include "core/db/query.h"
#include "fieldteams/boundrange.h"

namespace vx {

FreeConditionBuilder serAnketKartKosulu(Database& db)
{
    FreeConditionBuilder b(db, QStringLiteral("KART"), QStringLiteral("A"));
    b.addGroup(QStringLiteral("Tüm Telefonlar"), {QStringLiteral("TELEFON"), QStringLiteral("TELEFON2"),
                                                  QStringLiteral("CEPTEL"), QStringLiteral("CEPTEL2"),
                                                  QStringLiteral("FAX")});
    return b;
}

FreeConditionBuilder serAnketSistemKosulu(Database& db)
{
    FreeConditionBuilder b(db, QStringLiteral("TEKNIKT"), QStringLiteral("T"));
    b.addGroup(QStringLiteral("Tüm Seri Numaraları"), {QStringLiteral("SERINO"), QStringLiteral("SERINO2")});
    return b;
}

QString serAnketSorgusu(Database& db, SerAnketKriter& k, Params& params)
{
    // Written back into the caller's criteria, so the dialog can show the date that was really
    // used.
    if (!k.tarih2.isValid() && k.tarih1.isValid()) k.tarih2 = k.tarih1;
    QueryFilter f;
    if (k.tarih1.isValid() || k.tarih2.isValid()) boundRange(f, QStringLiteral("B.GTARIH"), QStringLiteral("GT"), k.tarih1, k.tarih2);
    f.equals(QStringLiteral("B.ISLAH"), QStringLiteral("ISLAH"), k.takipKodu.trimmed());
    f.equals(QStringLiteral("B.YSKODU"), QStringLiteral("YSKODU"), k.ysKodu.trimmed());
    const FreeConditionBuilder kart = serAnketKartKosulu(db);
    // The two card conditions share one parameter set; the prefixes K1 and K2 keep their values
    // apart.
    kart.add(f, k.kart1, QStringLiteral("K1"), true);
    kart.add(f, k.kart2, QStringLiteral("K2"), true);
    serAnketSistemKosulu(db).add(f, k.sistem, QStringLiteral("S1"));
    params = f.params;
    // The 1=1 lets the collected conditions simply be appended and keeps the statement valid when
    // there are none. The left joins keep slips that have no card or TEKNIKT row, so the customer
    // columns can be null.
    return QStringLiteral("SELECT B.AFIS, B.GTARIH, B.YSKODU, A.KODU, A.FIRMA, A.SEMT, A.SEHIR, A.ADRES, A.TELEFON, "
                          "A.CEPTEL FROM ARZ B LEFT JOIN KART A ON A.KODU=B.KODU "
                          "LEFT JOIN TEKNIKT T ON T.KODU=B.KODU AND T.SISNO=B.SISNO WHERE 1=1")
         + f.sql + QStringLiteral(" ORDER BY B.GTARIH, B.AFIS");
}

QString serAnketUyarisi(Database& db, const QString& kodu)
{
    Query q(db, QStringLiteral("SELECT KODU, TARIH FROM SERANKET WHERE KODU=:KODU ORDER BY TARIH DESC"));
    q.bind(QStringLiteral("KODU"), kodu);
    q.exec();
    // Newest first, so the single row read is the latest survey.
    if (!q.next()) return {};
    const QVariant t = q.value(1);
    // The date may arrive as text instead of a date-time value, depending on the database; text is
    // parsed so that both print as dd.MM.yyyy.
    const QDateTime d = t.typeId() == QMetaType::QDateTime ? t.toDateTime() : parseDateText(t.toString());
    const QString tarih = d.toString(QStringLiteral("dd.MM.yyyy"));
    return QStringLiteral("Tarih : ") + tarih + QStringLiteral("\r\nKodu : ") + q.value(0).toString()
         + QStringLiteral("\r\nBu müşteriye anket yapılmış\r\nDevam etmek istiyor musunuz?");
}

} // namespace vx
