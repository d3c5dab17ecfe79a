#pragma once
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QVBoxLayout;

namespace vx {

class Database;
class TaComboEdit;
class TaDateEdit;

// Where a filter edit looks its codes up: the dictionary's lookup of a field
// ("STOKHAR.DEPOKOD": PDOSYA/PSAHA/DSART) when it has one, else the table, key
// and filter given.
struct QueryLookup {
    QString field{};
    QString table{}, key{}, filter{};
};

// One row of a query screen as a report declares it: a code, a code range, a date range or
// a choice, with the object names of its edits (`to` for the ranges).
struct QueryCriterion {
    enum Kind { Code, Range, Dates, Choice };
    Kind kind = Code;
    QString caption{};
    const char* from = nullptr;
    const char* to = nullptr;
    QueryLookup lookup{};
    QStringList items{};
};

// A report's query screen: one row per filter, its caption on the left and one
// or two edits after it. The report reads the edits by their object names.
class QueryPanel : public QWidget {
    Q_OBJECT
public:
    explicit QueryPanel(QWidget* parent = nullptr, Database* db = nullptr);

    TaComboEdit* addCode(const QString& caption, const char* name, const QueryLookup& lookup);
    QPair<TaComboEdit*, TaComboEdit*> addRange(const QString& caption, const char* from, const char* to,
                                               const QueryLookup& lookup);
    QPair<TaDateEdit*, TaDateEdit*> addDates(const QString& caption, const char* from, const char* to);
    QComboBox* addChoice(const QString& caption, const char* name, const QStringList& items);
    // Any other edit as the next row.
    void addRow(const QString& caption, QWidget* edit);
    // The declared rows in their order; the report reads the edits by their names.
    void addCriteria(const QList<QueryCriterion>& rows);

    // The lookup an edit of this panel gets (the dictionary read as the row is
    // added).
    QueryLookup resolve(const QueryLookup& lookup) const;

private:
    TaComboEdit* codeEdit(const char* name, const QueryLookup& lookup, int column);
    void caption(const QString& text);
    Database* m_db;
    QGridLayout* m_grid;
    int m_row = 0;
};

// A query window's layout: its tool bar on top, then the body (returned, with the usual
// margins) that takes the panel and what follows it.
QVBoxLayout* queryWindowBody(QWidget& window, QWidget* toolBar);

} // namespace vx
