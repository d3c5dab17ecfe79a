/*
 * Narrows the rows of a grid by user-entered conditions, from the input controls down to the data
 * set. Apply, Enter and the clear button all end in setFilterConditions, which takes the complete
 * list of conditions, not a change to it. For a TableDataSet that list becomes SQL text with bound
 * parameters; another data set gets a predicate run per record. The filter found before the first
 * call is kept in the m_base members and combined with each new list, so an empty list restores
 * it. The controls are built on first use, so m_filterRow stays null until then.
 */
#include "framework/datagrid.h"

#include "core/dataset/dbdataset.h"
#include "core/db/dialect.h"
#include "framework/guarded.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

// The filter row of DataGrid: conditions joined by AND, bound values, a re-query.

namespace vx {

namespace {

// The select item of a computed column without its alias, as an expression.
QString bareExpression(const QString& item)
{
    // Anchored at the end, so only a trailing alias goes: "a + b AS total" becomes "a + b", while
    // "CAST(x AS int)" ends in a bracket and stays whole.
    static const QRegularExpression alias(QStringLiteral("\\s+as\\s+\\w+\\s*$"), QRegularExpression::CaseInsensitiveOption);
    QString e = item;
    e.remove(alias);
    // The brackets keep the expression together once a comparison is put after it.
    return u'(' + e + u')';
}

} // namespace

void DataGrid::buildFilterRow(QVBoxLayout& lay)
{
    if (m_filterRow) return; // made once, when first needed
    m_filterRow = new QWidget(this);
    m_filterRow->setObjectName(QStringLiteral("suzgecSatiri"));
    auto* fl = new QHBoxLayout(m_filterRow);
    fl->setContentsMargins(6, 3, 6, 3);
    m_filterField = new QComboBox(m_filterRow);
    m_filterOp = new QComboBox(m_filterRow);
    m_filterOp->addItems(filterOperatorNames());
    m_filterValue = new QLineEdit(m_filterRow);
    m_filterValue->setPlaceholderText(QStringLiteral("Değer"));
    auto* apply = new QPushButton(QStringLiteral("Süz"), m_filterRow);
    auto* clear = new QPushButton(QStringLiteral("Temizle"), m_filterRow);
    auto* hide = new QToolButton(m_filterRow);
    hide->setObjectName(QStringLiteral("suzgecSatiriKapat"));
    hide->setText(QStringLiteral("✕"));
    hide->setToolTip(QStringLiteral("Süzgeç satırını kapat"));
    hide->setAutoRaise(true);
    fl->addWidget(m_filterField);
    fl->addWidget(m_filterOp);
    fl->addWidget(m_filterValue, 1);
    fl->addWidget(apply);
    fl->addWidget(clear);
    fl->addStretch(1);
    fl->addWidget(hide);
    connect(hide, &QToolButton::clicked, this, [this] { setFilterRowVisible(false); });
    connect(apply, &QPushButton::clicked, this, guarded([this] { filterRowApply(); }));
    connect(m_filterValue, &QLineEdit::returnPressed, this, guarded([this] { filterRowApply(); }));
    connect(clear, &QPushButton::clicked, this, guarded([this] { setFilterConditions({}); }));
    connect(m_filterOp, &QComboBox::currentIndexChanged, this,
        guarded([this](int i) { m_filterValue->setEnabled(filterTakesValue(FilterOp(std::max(0, i)))); }));
    // Connected before the fields are filled in below: the first addItem moves the index from -1
    // to 0, and that signal fits the operators to the first field.
    connect(m_filterField, &QComboBox::currentIndexChanged, this, guarded([this] { filterOperatorsForField(); }));
    m_filterRow->hide();
    // Taking the index of m_filterBar puts the row directly above that bar.
    lay.insertWidget(lay.indexOf(m_filterBar), m_filterRow);
    // Tab goes through the row where it stands, after the group panel, as if made with the grid.
    QWidget* after = m_groupPanel->findChild<QToolButton*>(QStringLiteral("grupKaldir"));
    for (QWidget* w : std::initializer_list<QWidget*>{m_filterField, m_filterOp, m_filterValue, apply, clear, hide}) {
        QWidget::setTabOrder(after, w);
        after = w;
    }
    // Columns without a field cannot be filtered and are left out. The field name travels as item
    // data, which findData and currentData use, so captions may repeat.
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (m_model->fieldOf(c)) m_filterField->addItem(m_model->columns()[c].caption, m_model->columns()[c].fieldName);
}

void DataGrid::setFilterRowVisible(bool on)
{
    // Hiding a row that was never built must not build it.
    if (!on && !m_filterRow) return;
    buildFilterRow(*static_cast<QVBoxLayout*>(layout()));
    m_filterRow->setVisible(on);
}

void DataGrid::openFilterRow(int column)
{
    setFilterRowVisible(true);
    const QString field = column >= 0 && column < m_model->columnCount() && m_model->fieldOf(column)
                              ? m_model->fieldOf(column)->FieldName
                              : QString();
    // A column out of range or without a field gives -1, and the field chosen earlier stays.
    const int i = field.isEmpty() ? -1 : m_filterField->findData(field);
    if (i >= 0) m_filterField->setCurrentIndex(i);
    m_filterValue->setFocus(Qt::ShortcutFocusReason);
}

bool DataGrid::filterRowVisible() const
{
    // isHidden asks about the row itself; isVisible would also be false while the grid around it
    // is not on screen.
    return m_filterRow && !m_filterRow->isHidden();
}

QString DataGrid::conditionColumn(const Field& f) const
{
    auto* t = dynamic_cast<TableDataSet*>(dataSet());
    if (!t || !t->Connection) return QString();
    const auto e = t->ColumnExpressions.constFind(f.FieldName);
    // SQL does not let WHERE refer to a select alias, so a computed column is compared by its
    // expression.
    if (e != t->ColumnExpressions.constEnd()) return bareExpression(*e);
    return t->Connection->dialect().quoteIdent(f.FieldName);
}

void DataGrid::filterOperatorsForField()
{
    auto* items = qobject_cast<QStandardItemModel*>(m_filterOp->model());
    const Field* f = dataSet() ? dataSet()->FindField(m_filterField->currentData().toString()) : nullptr;
    if (!items || !f) return;
    // The position in the combo box is the FilterOp value, so filterOperatorNames must keep the
    // order of the enum.
    for (int i = 0; i < items->rowCount(); ++i)
        if (QStandardItem* item = items->item(i)) item->setEnabled(filterOperatorFits(FilterOp(i), *f));
    // Disabling an item does not deselect it, so an operator that no longer fits is replaced by
    // the first one.
    if (!filterOperatorFits(FilterOp(std::max(0, m_filterOp->currentIndex())), *f)) m_filterOp->setCurrentIndex(0);
}

void DataGrid::filterRowApply()
{
    const QString field = m_filterField->currentData().toString();
    if (field.isEmpty()) return;
    FilterCondition c{field, FilterOp(std::max(0, m_filterOp->currentIndex())), m_filterValue->text()};
    // Works on a copy: a value refused in setFilterConditions leaves m_conditions alone, and the
    // typed text stays because it is cleared last.
    QList<FilterCondition> all = m_conditions;
    all << c;
    setFilterConditions(all);
    m_filterValue->clear();
}

QString DataGrid::captionOf(const QString& fieldName) const
{
    const int col = columnOf(fieldName);
    if (col >= 0) return m_model->columns()[col].caption;
    const Field* f = dataSet() ? dataSet()->FindField(fieldName) : nullptr;
    return f ? f->caption() : fieldName;
}

void DataGrid::setFilterConditions(const QList<FilterCondition>& conditions)
{
    DataSet* d = dataSet();
    if (!d) return;
    for (const FilterCondition& c : conditions)
        if (!d->FindField(c.fieldName)) throw std::invalid_argument("filter on a field the list does not have");
    if (auto* t = dynamic_cast<TableDataSet*>(d)) {
        // Taken once only. On a later call t->Filter already holds our own conditions, and keeping
        // it again would pile them up.
        if (!m_baseKept) {
            m_baseFilter = t->Filter;
            m_baseParams = t->FilterParams;
            m_baseKept = true;
        }
        // Built whole before anything changes: a refused value leaves the list as it was.
        QStringList parts;
        // Brackets protect an OR in the base: "A=1 OR B=2" with one more condition gives "(A=1 OR
        // B=2) AND ...".
        if (!m_baseFilter.trimmed().isEmpty()) parts << QStringLiteral("(%1)").arg(m_baseFilter);
        Params params = m_baseParams;
        for (int i = 0; i < conditions.size(); ++i) {
            const Field& f = d->FieldByName(conditions[i].fieldName);
            // Parameters are numbered by position, VX_F0, VX_F1 and so on, so two conditions on
            // the same field do not share a name.
            parts << filterSql(conditionColumn(f), f, conditions[i], QStringLiteral("VX_F%1").arg(i), params, captionOf(f.FieldName));
        }
        t->Filter = parts.join(QStringLiteral(" AND "));
        t->FilterParams = params;
        m_conditions = conditions;
        // A closed data set is not opened here; it only has its filter set.
        if (t->Active()) t->Refresh();
    } else {
        // The result is dropped; the call matters for its exception, which must come before the
        // data set is touched.
        for (const FilterCondition& c : conditions) // refuses bad values now
            filterValue(d->FieldByName(c.fieldName), c, captionOf(c.fieldName));
        if (!m_baseKept) {
            m_baseRecordFilter = d->OnFilterRecord;
            m_baseFiltered = d->Filtered();
            m_baseKept = true;
        }
        m_conditions = conditions;
        if (conditions.isEmpty()) {
            d->OnFilterRecord = m_baseRecordFilter;
            d->setFiltered(false);
            if (m_baseFiltered) d->setFiltered(true);
        } else {
            const auto base = m_baseRecordFilter;
            const bool baseOn = m_baseFiltered;
            // Captured by value, as the predicate outlives this call and must not follow later
            // changes of m_conditions.
            d->OnFilterRecord = [base, baseOn, conditions](DataSet& s) {
                // A base predicate that was present but switched off does not restrict the
                // records.
                if (baseOn && base && !base(s)) return false;
                for (const FilterCondition& c : conditions) {
                    const Field& f = s.FieldByName(c.fieldName);
                    if (!filterAccepts(f.value(), f, c)) return false;
                }
                return true;
            };
            // Off and then on, so that switching on is a real change even when the filter was
            // already active.
            d->setFiltered(false);
            d->setFiltered(true);
        }
    }
    QStringList shown;
    for (const FilterCondition& c : m_conditions) {
        const QString caption = captionOf(c.fieldName);
        // The arguments go in with one arg() call, so a "%1" typed into a value is not replaced in
        // turn.
        shown << (filterTakesValue(c.op) ? QStringLiteral("%1 %2 \"%3\"").arg(caption, filterOperatorName(c.op), c.value)
                                         : QStringLiteral("%1 %2").arg(caption, filterOperatorName(c.op)));
    }
    m_filterShown->setText(shown.isEmpty() ? QString() : QStringLiteral("Süzgeç: ") + shown.join(QStringLiteral(" ve ")));
    m_filterBar->setVisible(!shown.isEmpty());
}

} // namespace vx
