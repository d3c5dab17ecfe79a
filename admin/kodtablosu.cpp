/*
 * Holds the steps the code forms share: refusing locked changes, counting the use of a code,
 * prefilling a new record and preparing the card's table. The functions keep no state of their
 * own; the form templates in the header call several of them, and their fallback connection is the
 * one of dbDeri().
 */
#include "admin/kodtablosu.h"

#include "core/dataset/dbdataset.h"
#include "core/db/database.h"

#include <QToolButton>
#include "core/u4alan.h"
#include "core/params.h"
#include "core/u4genel.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/dmderi.h"
#include "framework/menu.h"

namespace vx {

void ortakKodKilidi()
{
    if (u4ParamOku(QStringLiteral("OKODCHNGE")) != QLatin1String("H")) return;
    u4Uyari(QStringLiteral("Bu bilgiler üzerinde işlem yapamazsınız"));
    Abort();
}

bool hareketVar(Database& db, const QString& Table, const QString& Field, const QString& Value)
{
    if (!db.tableExists(Table)) return false;
    // Names cannot be bound, so table and field are quoted by the dialect; the value is bound.
    const QString sql = QStringLiteral("select count(*) as CNT from ") + db.dialect().quoteIdent(Table)
                        + QStringLiteral(" where ") + db.dialect().quoteIdent(Field) + QStringLiteral("=:V");
    return db.scalar(sql, {{QStringLiteral("V"), Value}}).toInt() > 0;
}

QPair<QString, QString> ikiParca(const QString& text)
{
    const int i = text.indexOf(u';');
    // Only the first ";" splits: "a;b;c" gives "a" and "b;c".
    if (i < 0) return {text, QString()};
    return {text.left(i), text.mid(i + 1)};
}

Database& kodBaglantisi()
{
    return dbDeri().connection();
}

void kodOnDegerYaz(TfBaseFormDBM& form, const QList<QPair<QString, QString>>& fields)
{
    DataSet& d = form.master();
    // A record already being inserted is kept; otherwise the dataset must be open before
    // btnyeniClick starts one.
    if (d.State() != DataSetState::Insert) {
        if (!d.Active()) d.Open();
        form.btnyeniClick();
    }
    // If no insert came about, nothing is written, so the values cannot land on an existing row.
    if (d.State() != DataSetState::Insert) return;
    for (const auto& [name, value] : fields) d.FieldByName(name).setValue(value);
}

void TfKodKarti::kartTablosuHazirla(TableDataSet& table)
{
    table.Connection = &vt();
    // Fields are created only on a closed table that has none, so a repeated show does not add
    // them twice.
    if (!table.Active() && table.fieldCount() == 0) u4AlanlariYapBag(table.TableName, table, *table.Connection);
}

bool kodSorgusu(bool sorgu, const QString& table, const QString& baslik, QString& where, QString& top)
{
    // Without sorgu the screen is not shown, where and top stay untouched and the answer is yes.
    return !sorgu || u4SorguEkrani(table, baslik, where, top);
}

QWidget* kodFormSahibi()
{
    return fmenu;
}

} // namespace vx
