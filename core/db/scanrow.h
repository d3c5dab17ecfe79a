#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <string_view>

struct pg_result;
struct sqlite3_stmt;

namespace vx {

// One row of Database::scan, valid only while the visitor runs. A value is read from the
// engine's own buffer when it is asked for, in the form asked for: no QVariant is made of
// a value unless value() is called. A column is numbered from 0.
class ScanRow {
public:
    int columnCount() const { return int(m_names.size()); }
    const QStringList& columnNames() const { return m_names; } // upper case
    // Case-blind; -1 when there is no such column.
    int columnIndex(const QString& name) const { return m_index.value(name.toUpper(), -1); }

    bool isNull(int i) const;
    // The value's text in UTF-8 as the engine hands it; empty for NULL.
    std::string_view utf8(int i) const;
    QString text(int i) const; // a null QString for NULL
    // 0 for NULL and for a text that is no number.
    double toDouble(int i) const;
    qint64 toLongLong(int i) const; // a fraction is rounded, as QVariant does
    bool toBool(int i) const;       // "t", "true" or a number other than 0
    // Invalid for NULL and for a text that is no date.
    QDateTime dateTime(int i) const;
    QDate date(int i) const { return dateTime(i).date(); }
    // The value as Query would give it (the type the engine's driver in Qt makes of it).
    QVariant value(int i) const;

private:
    friend class Database;
    pg_result* m_pg = nullptr; // PostgreSQL: the row is row 0 of this result, in text form
    sqlite3_stmt* m_st = nullptr;
    QStringList m_names;
    QHash<QString, int> m_index;
    std::vector<unsigned> m_types; // PostgreSQL: the type of each column
};

// Reads a date the engines write: "yyyy-MM-dd", then optionally " HH:mm", ":ss" and a
// fraction of a second (or "T" for the blank); anything else through parseDateText.
QDateTime scanDateTime(std::string_view text);

} // namespace vx
