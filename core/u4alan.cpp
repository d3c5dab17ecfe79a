#include "core/u4alan.h"

#include "core/dataset/dataset.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

namespace vx {

int u4AlanOndalik(const QString& FieldName)
{
    const Session& s = session();
    if (FieldName == QLatin1String("MIKTAR")) return s.MiktarOndalik;
    if (FieldName == QLatin1String("DOVKUR") || FieldName == QLatin1String("EURODOVKUR")
        || FieldName == QLatin1String("USDDOVKUR") || FieldName == QLatin1String("STERLINDOVKUR")
        || FieldName == QLatin1String("YENDOVKUR"))
        return s.DovizTutarOndalik;
    if (FieldName == QLatin1String("FIYAT")) return s.FiyatOndalik;
    return s.TutarOndalik;
}

namespace {

void setNumberFormats(Field& f, bool edit)
{
    if (f.DataType == u'F') {
        const int n = u4AlanOndalik(f.FieldName);
        f.DisplayFormat = QStringLiteral(",0.") + QString(n, u'0');
        if (edit) f.EditFormat = QStringLiteral("#.") + QString(n, u'#');
    } else if (f.DataType == u'I') {
        f.DisplayFormat = QStringLiteral(",0");
        if (edit) f.EditFormat = QStringLiteral("#");
    }
}

} // namespace

void u4AlanlariYapBag(const QString& Table, DataSet& Data, Database& Conn)
{
    Data.Close();
    Query q(Conn, QStringLiteral("select * from YSAHA where DOSYA=:DOSYA order by SIRA"));
    q.bind(QStringLiteral("DOSYA"), Table);
    q.exec();
    while (q.next()) {
        const QString tip = q.text(QStringLiteral("TIP"));
        if (tip.size() != 1 || !QStringLiteral("VCFIDRT").contains(tip)) continue;
        const QString name = q.text(QStringLiteral("SADI")).trimmed();
        if (name.isEmpty() || Data.FindField(name)) continue;
        const int boy = q.value(QStringLiteral("BOY")).toInt();
        Field& f = Data.addField(name, tip.at(0), (tip == QLatin1String("V") || tip == QLatin1String("C")) ? boy : 0);
        f.ComponentName = Table + name;
        const QString sacik = q.text(QStringLiteral("SACIK"));
        f.DisplayLabel = sacik.isEmpty() ? name : sacik;
        f.Required = q.text(QStringLiteral("NOTNULL")) == QLatin1String("E");
        setNumberFormats(f, true);
    }
}

void u4AlanlariYap(const QString& Table, DataSet& Data)
{
    u4AlanlariYapBag(Table, Data, dbDeri().connection());
}

void u4BosAlanKontrol(DataSet& Data)
{
    for (int i = 0; i < Data.fieldCount(); ++i) {
        Field& f = Data.field(i);
        if (!f.Required) continue;
        if (!f.asString().trimmed().isEmpty()) continue;
        u4Uyari(f.caption() + QStringLiteral(" alanı boş geçilemez"));
        Abort();
    }
}

void u4UpdateSQLYapBag(const QString& Table, TUpdateSQL& Update, Database& Conn)
{
    if (Table.trimmed().isEmpty()) return;
    QStringList fields, keys;
    {
        Query q(Conn, QStringLiteral("select SADI from YSAHA where DOSYA=:DOSYA order by SIRA"));
        q.bind(QStringLiteral("DOSYA"), Table);
        q.exec();
        while (q.next()) fields << q.value(0).toString().trimmed();
    }
    {
        Query q(Conn, QStringLiteral("select ALANADI from YINDFIELD where DOSYA=:DOSYA and IKOD like :IKOD order by INDFLDNO"));
        q.bind(QStringLiteral("DOSYA"), Table).bind(QStringLiteral("IKOD"), QStringLiteral("PK_%"));
        q.exec();
        while (q.next()) keys << q.value(0).toString().trimmed();
    }
    const Dialect& d = Conn.dialect();
    QStringList cols, vals, sets, where;
    for (const QString& f : fields) {
        const QString col = d.quoteIdent(f);
        cols << col;
        vals << u':' + f;
        sets << col + QStringLiteral("=:") + f;
    }
    for (const QString& k : keys) where << d.quoteIdent(k) + QStringLiteral("=:OLD_") + k;
    Update.InsertSQL = QStringLiteral("insert into ") + Table + QStringLiteral(" (\n") + cols.join(QStringLiteral(",\n"))
                       + QStringLiteral("\n) values (\n") + vals.join(QStringLiteral(",\n")) + QStringLiteral("\n)");
    Update.ModifySQL = QStringLiteral("update ") + Table + QStringLiteral(" set\n") + sets.join(QStringLiteral(",\n"))
                       + QStringLiteral("\n where \n") + where.join(QStringLiteral(" AND\n"));
    Update.DeleteSQL = QStringLiteral("delete from ") + Table + QStringLiteral(" where \n") + where.join(QStringLiteral(" AND\n"));
}

void u4UpdateSQLYap(const QString& Table, TUpdateSQL& Update)
{
    u4UpdateSQLYapBag(Table, Update, dbDeri().connection());
}

void u4InsertSQLYapBag(const QString& Table, Query& Q, Database& Conn)
{
    TUpdateSQL u;
    u4UpdateSQLYapBag(Table, u, Conn);
    Q.prepare(u.InsertSQL);
}

void u4InsertSQLYap(const QString& Table, Query& Q)
{
    u4InsertSQLYapBag(Table, Q, dbDeri().connection());
}

void u4AlanFormatla(DataSet& Data)
{
    for (int i = 0; i < Data.fieldCount(); ++i) setNumberFormats(Data.field(i), false);
}

int u4UpdateSQLCalistir(Database& Conn, const QString& Sql, const DataSet& Data)
{
    Query q(Conn, Sql);
    for (const QString& name : Conn.prepared(Sql).names) {
        if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) {
            const Field& f = Data.FieldByName(name.mid(4));
            q.bind(name, f.oldValue());
        } else {
            q.bind(name, Data.FieldByName(name).value());
        }
    }
    q.exec();
    return q.rowsAffected();
}

} // namespace vx
