/*
 * Gives datasets their fields from a table's dictionary, formats numbers by the session's
 * decimals, and builds the insert, update and delete texts. The parameters of such a text are
 * matched to fields by name, which is how the last function fills them from the current record.
 * Variants without a connection argument pass on the one of dbDeri(). Adding fields closes the
 * dataset first, so it has to be opened afterwards.
 */
#include "core/u4alan.h"

#include "core/dataset/dataset.h"
#include "core/db/query.h"
#include "core/dict/dml.h"
#include "core/dict/tabledef.h"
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

// The fields and keys the statements need, and no more of the dictionary.
TableDef statementDefinition(Database& Conn, const QString& Table)
{
    TableDef t;
    t.name = Table;
    t.fields = readFieldDefs(Conn, Table);
    t.keyFields = readKeyFields(Conn, Table);
    return t;
}

} // namespace

void u4AlanlariYapBag(const QString& Table, DataSet& Data, Database& Conn)
{
    Data.Close();
    for (const FieldDef& d : readFieldDefs(Conn, Table)) {
        const QChar type = d.type();
        // Skipping names already present lets a second call add nothing and leaves earlier
        // settings alone.
        if (type.isNull() || d.name.isEmpty() || Data.FindField(d.name)) continue;
        Field& f = Data.addField(d.name, type, (type == u'V' || type == u'C') ? d.width : 0);
        f.ComponentName = Table + d.name;
        f.DisplayLabel = d.label();
        f.Required = d.required;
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
        // Blanks alone count as empty.
        if (!f.asString().trimmed().isEmpty()) continue;
        u4Uyari(f.caption() + QStringLiteral(" alanı boş geçilemez"));
        Abort();
    }
}

void u4UpdateSQLYapBag(const QString& Table, TUpdateSQL& Update, Database& Conn)
{
    // A blank table name leaves the statements already in Update untouched.
    if (Table.trimmed().isEmpty()) return;
    const TableDef t = statementDefinition(Conn, Table);
    const Dialect& d = Conn.dialect();
    Update.InsertSQL = dml::insertText(d, t);
    Update.ModifySQL = dml::updateText(d, t);
    Update.DeleteSQL = dml::deleteText(d, t);
}

void u4UpdateSQLYap(const QString& Table, TUpdateSQL& Update)
{
    u4UpdateSQLYapBag(Table, Update, dbDeri().connection());
}

void u4InsertSQLYapBag(const QString& Table, Query& Q, Database& Conn)
{
    // A blank name leaves the query without a statement, as a blank update object would.
    Q.prepare(Table.trimmed().isEmpty() ? QString() : dml::insertText(Conn.dialect(), statementDefinition(Conn, Table)));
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
    // For OLD_KODU the prefix is cut off and the value KODU had when read is bound, so a condition
    // on it still finds the row after KODU was edited.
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
