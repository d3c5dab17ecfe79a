#pragma once
#include "core/dict/listlayout.h"
#include "core/dict/screendesign.h"
#include "core/dict/tabledef.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace vx::detail {

// A YINDFIELD row of a table.
struct IndexFieldRow {
    QString ikod; // as stored: "PK_%" is matched on it
    QString name;
    bool descending = false;
};

// One table's dictionary rows as the readers last read them, each part when first asked.
struct DictionaryTable {
    std::optional<TableInfo> info;
    std::optional<QList<FieldDef>> fields;
    std::optional<QList<IndexFieldRow>> indexFields;
    std::optional<QList<IndexDef>> indexes; // YIND rows, without their columns
};

// A YETKIH row of a user and module.
struct SubRight {
    QString code;  // YETKIKODU
    QString value; // YETKI
};

// What the readers of core/dict and the rights checks keep for one connection
// (Database::dictionaryStore). Keys are the names as the callers asked for them.
struct DictionaryStore {
    QHash<QString, DictionaryTable> tables;    // by DOSYA
    QHash<QString, QString> screenTables;      // by XOBJ: "YITMLKD" or "YITML"
    QHash<QString, ScreenDesign> screens;      // by XOBJ, and whether only the delivered design
    QHash<QString, ListLayout> layouts;        // by RKODU in upper case
    QHash<QString, QList<SubRight>> subRights; // by KNO and MODUL
    QHash<QString, qint64> subRightsReadAt;    // the steady clock's milliseconds of each read
};

// Joins the parts of a key.
inline QString storeKey(const QString& a, const QString& b)
{
    return a + QChar(0x1f) + b;
}

} // namespace vx::detail
