/*
 * Gives the code forms a parameter-driven write lock, a fallback connection and the step that
 * binds a card's table.
 */
#include "framework/kodtablosu.h"

#include "core/dataset/dbdataset.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/u4alan.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

namespace vx {

void sharedCodeLock()
{
    if (u4ParamOku(QStringLiteral("OKODCHNGE")) != QLatin1String("H")) return;
    u4Uyari(QStringLiteral("Bu bilgiler üzerinde işlem yapamazsınız"));
    Abort();
}

QPair<QString, QString> splitPair(const QString& text)
{
    // "A;B;C" gives "A" and "B;C".
    const int i = text.indexOf(u';');
    if (i < 0) return {text, QString()};
    return {text.left(i), text.mid(i + 1)};
}

Database& codeFormDb()
{
    return dbDeri().connection();
}

void TfKodKarti::kartTablosuHazirla(TableDataSet& table)
{
    table.Connection = &codeDb();
    // A table that is open or already has fields keeps them as they are.
    if (!table.Active() && table.fieldCount() == 0) u4AlanlariYapBag(table.TableName, table, *table.Connection);
}

} // namespace vx
