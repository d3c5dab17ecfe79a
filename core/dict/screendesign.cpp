/*
 * Loads a screen's design rows into ScreenItems and answers who may see or change an item. A
 * screen comes wholly from YITMLKD when that table has a row for it, otherwise from YITML; the two
 * are not mixed. Both the table choice and the finished design are kept in the connection's
 * dictionary store, so later reads are copies from memory. The user lists are stored as raw text
 * and only evaluated when visibleTo or changeableBy is called.
 */
#include "core/dict/screendesign.h"

#include "core/db/query.h"
#include "core/db/turkish.h"
#include "core/dict/dictstore.h"

#include <algorithm>

namespace vx {

namespace {

// The kinds of ordinary items. formRow needs them because an item may also carry the code "0000";
// the comparison is exact and relies on the reader having trimmed and upper-cased the kind.
const QStringList kKinds = {QStringLiteral("LABEL"),   QStringLiteral("DBTIME"),  QStringLiteral("DBTKBAR"),
                            QStringLiteral("DBEDIT"),  QStringLiteral("DBLEDIT"), QStringLiteral("DBCEDIT"),
                            QStringLiteral("DBLABEL"), QStringLiteral("DBCHKBX"), QStringLiteral("DBIMAGE"),
                            QStringLiteral("DBMEMO"),  QStringLiteral("BUTTON")};

// YITML has no user lists: a column the table lacks reads as blank.
QString text(const Query& q, const char* column)
{
    const int i = q.columnIndex(QLatin1String(column));
    if (i < 0) return QString();
    const QVariant v = q.value(i);
    return v.isNull() ? QString() : v.toString();
}

// A missing column, a NULL and a text that is no number all read as 0.
int number(const Query& q, const char* column)
{
    const int i = q.columnIndex(QLatin1String(column));
    return i < 0 ? 0 : q.value(i).toInt();
}

// A blank list admits everyone. Otherwise one entry must equal the user after turkishUpper on both
// sides; the empty entry that "ALI;VELI;" ends with matches nobody, so a list of just ";" shuts
// everyone out.
bool listed(const QString& users, const QString& user)
{
    if (users.trimmed().isEmpty()) return true;
    const QString me = turkishUpper(user);
    const QStringList entries = users.split(u';');
    return std::any_of(entries.cbegin(), entries.cend(),
                       [&](const QString& e) { return !e.isEmpty() && turkishUpper(e) == me; });
}

} // namespace

bool ScreenItem::visibleTo(const QString& user) const
{
    return listed(visibleUsers, user);
}

bool ScreenItem::changeableBy(const QString& user) const
{
    return listed(changingUsers, user);
}

// The pointer leads into this design's own items, so it is good only while the design lives and
// its items are unchanged. It is null when no "0000" row has a kind outside the list.
const ScreenItem* ScreenDesign::formRow() const
{
    for (const ScreenItem& i : items)
        if (i.code == QLatin1String("0000") && !kKinds.contains(i.kind)) return &i;
    return nullptr;
}

QString screenDesignTable(Database& db, const QString& screenCode)
{
    if (const auto it = db.dictionaryStore().screenTables.constFind(screenCode); it != db.dictionaryStore().screenTables.cend())
        return *it;
    const int n = db.scalar(QStringLiteral("select count(*) from YITMLKD where XOBJ=:XOBJ"), {{QStringLiteral("XOBJ"), screenCode}})
                      .toInt();
    const QString table = n > 0 ? QStringLiteral("YITMLKD") : QStringLiteral("YITML");
    // Rows added to YITMLKD later take effect only once this entry has left the store.
    db.dictionaryStore().screenTables.insert(screenCode, table);
    return table;
}

ScreenDesign readScreenDesign(Database& db, const QString& screenCode, bool deliveredOnly)
{
    // The flag is part of the key because one screen can have two designs: the delivered one, and
    // the one from the table screenDesignTable picks.
    const QString key = detail::storeKey(screenCode, deliveredOnly ? QStringLiteral("1") : QStringLiteral("0"));
    if (const auto it = db.dictionaryStore().screens.constFind(key); it != db.dictionaryStore().screens.cend()) return *it;
    ScreenDesign d;
    d.code = screenCode;
    d.sourceTable = deliveredOnly ? QStringLiteral("YITML") : screenDesignTable(db, screenCode);
    // XITM breaks ties of XTAB, so both engines build the items in one order.
    Query q(db, QStringLiteral("select * from %1 where XOBJ=:XOBJ order by XTAB, XITM").arg(d.sourceTable));
    q.bind(QStringLiteral("XOBJ"), screenCode);
    q.exec();
    while (q.next()) {
        ScreenItem i;
        // Codes, kinds and field names are trimmed since they are compared or looked up; captions,
        // filters and order texts stay as stored.
        i.code = text(q, "XITM").trimmed();
        i.kind = text(q, "XTYP").trimmed().toUpper();
        i.left = number(q, "XLEFT");
        i.top = number(q, "XTOP");
        i.width = number(q, "XWIDTH");
        i.height = number(q, "XHEIGHT");
        i.field = text(q, "XITMGET").trimmed();
        i.subKind = text(q, "XITMTIP").trimmed();
        i.caption = text(q, "XITMSAY");
        i.lookupTable = text(q, "XLTABLE").trimmed();
        i.lookupFilter = text(q, "XLFILTER");
        i.lookupOrder = text(q, "XLORDER");
        i.lookupKey = text(q, "XLKEY").trimmed();
        // Only exactly "E" sets a flag; blank, NULL or a missing column leaves it off.
        i.key = text(q, "XINDEX") == QLatin1String("E");
        i.required = text(q, "XNULL") == QLatin1String("E");
        i.readOnly = text(q, "XREADONLY") == QLatin1String("E");
        i.tabOrder = number(q, "XTAB");
        i.listItems = text(q, "ITEMLIST").split(u';', Qt::SkipEmptyParts);
        i.listValues = text(q, "ITEMVALUE").split(u';', Qt::SkipEmptyParts);
        i.visibleUsers = text(q, "VISUSERS");
        i.changingUsers = text(q, "UPDUSERS");
        i.formCaption = text(q, "XOBJNAME");
        i.formTable = text(q, "XTABLE").trimmed();
        d.items << i;
    }
    // A screen without rows is kept as well, as a design with no items.
    db.dictionaryStore().screens.insert(key, d);
    return d;
}

} // namespace vx
