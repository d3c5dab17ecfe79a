/*
 * Builds the rows of a read-only record header and later fills them from a data set.
 * readOnlyFieldRow files each edit in a hash under its field name, and showFields walks that hash,
 * so an edit gets a value only when the same hash is passed to both.
 */
#include "service/readonlyfields.h"

#include "core/dataset/dataset.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace vx {

void readOnlyFieldRow(QGridLayout* grid, int row, int column, const QString& caption, const QString& prefix,
                      std::initializer_list<std::pair<const char*, int>> fields, QHash<QString, QLineEdit*>& edits)
{
    QWidget* parent = grid->parentWidget();
    grid->addWidget(new QLabel(caption, parent), row, column * 2);
    auto* h = new QHBoxLayout;
    h->setSpacing(2);
    for (const auto& [field, width] : fields) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(prefix + QLatin1String(field));
        e->setReadOnly(true);
        if (width > 0) e->setFixedWidth(width);
        edits.insert(QLatin1String(field), e);
        h->addWidget(e, width > 0 ? 0 : 1);
    }
    grid->addLayout(h, row, column * 2 + 1);
}

void showFields(const DataSet& d, const QHash<QString, QLineEdit*>& edits)
{
    const bool row = d.Active() && !d.IsEmpty();
    for (auto it = edits.begin(); it != edits.end(); ++it) {
        // No record, a field the data set lacks and a null value all end in an empty text, so
        // nothing of the record shown before remains.
        const Field* f = row ? d.FindField(it.key()) : nullptr;
        QString text;
        if (f && !f->isNull())
            text = f->DataType == u'D' ? f->asDateTime().toString(QStringLiteral("dd.MM.yyyy")) : f->asString();
        it.value()->setText(text);
        it.value()->setCursorPosition(0);
    }
}

} // namespace vx
