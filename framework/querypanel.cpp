/*
 * Builds the filter rows of a report on a grid: the caption goes in column 0, the edits in columns
 * 1 and 2, and m_row holds the row being filled. Each add method places its widgets on m_row and
 * then advances it, so rows appear in call order. Code edits first pass their lookup through
 * resolve(), which prefers the dictionary over what the report gave. A report can make the calls
 * itself or hand a list to addCriteria().
 */
#include "framework/querypanel.h"

#include <QVBoxLayout>

#include "core/db/dberror.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "framework/unboundedits.h"
#include "framework/dblookupedit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace vx {

namespace {
constexpr int kEditWidth = 150;
} // namespace

QueryPanel::QueryPanel(QWidget* parent, Database* db) : QWidget(parent), m_db(db), m_grid(new QGridLayout(this))
{
    setObjectName(QStringLiteral("Panel1"));
    m_grid->setContentsMargins(12, 8, 12, 8);
    m_grid->setVerticalSpacing(4);
    m_grid->setColumnStretch(3, 1);
}

// For "STOKHAR.DEPOKOD" the dot is at 7, so the table is the first 7 characters and the field name
// starts at 8. A dictionary entry with a lookup table replaces table, key and filter together,
// even when its filter is empty; with no dot, no match or a database error the lookup comes back
// as given.
QueryLookup QueryPanel::resolve(const QueryLookup& lookup) const
{
    const int dot = lookup.field.indexOf(u'.');
    if (dot < 0) return lookup;
    try {
        // A panel made without a database reads through the connection of dbDeri().
        Database& db = m_db ? *m_db : dbDeri().connection();
        const QString name = lookup.field.mid(dot + 1);
        for (const FieldDef& f : readFieldDefs(db, lookup.field.left(dot))) {
            if (f.name.compare(name, Qt::CaseInsensitive) != 0 || f.lookupTable.isEmpty()) continue;
            return QueryLookup{lookup.field, f.lookupTable, f.lookupField, f.lookupFilter};
        }
    } catch (const DbError&) {
        // A firm without the dictionary: the lookup given.
    }
    return lookup;
}

void QueryPanel::caption(const QString& text)
{
    auto* l = new QLabel(text, this);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->addWidget(l, m_row, 0);
}

// Leaves m_row alone, so that a range can put two edits on one row; the caller advances it.
TaComboEdit* QueryPanel::codeEdit(const char* name, const QueryLookup& lookup, int column)
{
    auto* e = new TaComboEdit(this);
    e->setObjectName(QLatin1String(name));
    e->XlTable = lookup.table;
    e->XlOrder = lookup.key;
    e->XlKey = lookup.key;
    e->XlFilter = lookup.filter;
    e->setFixedWidth(kEditWidth);
    m_grid->addWidget(e, m_row, column);
    return e;
}

TaComboEdit* QueryPanel::addCode(const QString& text, const char* name, const QueryLookup& lookup)
{
    caption(text);
    TaComboEdit* e = codeEdit(name, resolve(lookup), 1);
    ++m_row;
    return e;
}

QPair<TaComboEdit*, TaComboEdit*> QueryPanel::addRange(const QString& text, const char* from, const char* to,
                                                       const QueryLookup& lookup)
{
    caption(text);
    // Resolved once for both ends, which saves a second dictionary read.
    const QueryLookup l = resolve(lookup);
    QPair<TaComboEdit*, TaComboEdit*> edits{codeEdit(from, l, 1), codeEdit(to, l, 2)};
    ++m_row;
    return edits;
}

QPair<TaDateEdit*, TaDateEdit*> QueryPanel::addDates(const QString& text, const char* from, const char* to)
{
    caption(text);
    QPair<TaDateEdit*, TaDateEdit*> edits;
    int column = 1;
    // The pairs hold pointers into `edits`, so the loop fills first (column 1) and then second
    // (column 2).
    for (auto [edit, name] : {std::pair{&edits.first, from}, std::pair{&edits.second, to}}) {
        *edit = new TaDateEdit(this);
        (*edit)->setObjectName(QLatin1String(name));
        (*edit)->setFixedWidth(kEditWidth);
        m_grid->addWidget(*edit, m_row, column++);
    }
    ++m_row;
    return edits;
}

QComboBox* QueryPanel::addChoice(const QString& text, const char* name, const QStringList& items)
{
    caption(text);
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setFixedWidth(kEditWidth);
    m_grid->addWidget(c, m_row, 1);
    ++m_row;
    return c;
}

void QueryPanel::addRow(const QString& text, QWidget* edit)
{
    caption(text);
    // The panel becomes the edit's parent and so deletes it with itself.
    edit->setParent(this);
    edit->setFixedWidth(kEditWidth);
    m_grid->addWidget(edit, m_row, 1);
    ++m_row;
}

void QueryPanel::addCriteria(const QList<QueryCriterion>& rows)
{
    for (const QueryCriterion& r : rows) {
        switch (r.kind) {
        case QueryCriterion::Code: addCode(r.caption, r.from, r.lookup); break;
        case QueryCriterion::Range: addRange(r.caption, r.from, r.to, r.lookup); break;
        case QueryCriterion::Dates: addDates(r.caption, r.from, r.to); break;
        case QueryCriterion::Choice: addChoice(r.caption, r.from, r.items); break;
        }
    }
}

QVBoxLayout* queryWindowBody(QWidget& window, QWidget* toolBar)
{
    // Needs a window that has no layout yet; the body takes the height the tool bar leaves.
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 8);
    layout->addLayout(body, 1);
    return body;
}

} // namespace vx
