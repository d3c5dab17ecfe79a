#pragma once
#include <QList>
#include <QString>

#include <optional>

namespace vx {

class Database;

// A column row of a list layout.
struct ListColumn {
    QString caption;  // SADI
    QString field;    // SAHA as stored: a field, a computed lookup "X...", or "(...) AS NAME"
    QString typeCode; // TIP
    int width = 0;    // BOY, pixels
    bool totalled = false;        // TOPLAM not blank
    std::optional<int> decimals;  // GETDEC; none: the total has no format

    // The field the column shows: for an expression "(...) AS NAME" the upper-cased NAME
    // after its last " AS ", otherwise SAHA itself.
    QString boundField() const;
};

// The list layout of a code (group "L"). The firm's own layout in YRAPHAR wins over the
// delivered one in YRAPHARM, as a whole. Kept by the connection until it writes a layout
// (Database::dictionaryStore).
struct ListLayout {
    QString code;            // upper case
    QString number;          // RAPNO read
    bool delivered = false;  // the rows came from YRAPHARM
    bool hasHeader = false;
    QString title;           // SADI of the header row
    QList<ListColumn> columns;

    bool isEmpty() const { return !hasHeader && columns.isEmpty(); }
};

// The default numbered layout of `code` in YRAPHAR ("01" when none is marked); when
// YRAPHAR has no row of that number, layout "01" of YRAPHARM. Rows in RAPHARNO order.
ListLayout readListLayout(Database& db, const QString& code);

} // namespace vx
