/*
 * Supplies the parts of a service card window: the frame with its tool bar, the header of
 * read-only edits, titled list pages and centring in the MDI area. serviceWindowBar hands out the
 * layout that the other parts go into. readOnlyFieldRow files its edits by field name in a hash,
 * and showFields fills them from that hash.
 */
#include "service/servicewindow.h"

#include "core/dataset/dataset.h"
#include "framework/gradientbar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vx {

BilgiGirisBar* serviceWindowBar(QWidget* window, const char* name, QSize size, QVBoxLayout*& layout)
{
    window->setObjectName(QLatin1String(name));
    // The window must be created with new, since closing deletes it; a pointer kept elsewhere
    // dangles afterwards.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->resize(size);
    layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* bar = new BilgiGirisBar(window);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    layout->addWidget(bar);
    return bar;
}

void centreMdiChild(QWidget* form)
{
    // The parent is a sub-window only once the form has been added to an MDI area, so this has to
    // be called after that.
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    QMdiArea* area = sub ? sub->mdiArea() : nullptr;
    if (!area) return;
    const QSize room = area->viewport()->size();
    // Half of the free room goes to each side: 1000 wide with a window of 600 gives x = 200. A
    // window larger than the area is put at 0, which keeps its top left corner in view.
    sub->move(std::max(0, (room.width() - sub->width()) / 2), std::max(0, (room.height() - sub->height()) / 2));
}

QGridLayout* headerGrid(QWidget* parent)
{
    auto* g = new QGridLayout(parent);
    g->setContentsMargins(6, 2, 6, 2);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);
    return g;
}

void readOnlyFieldRow(QGridLayout* grid, int row, int column, const QString& caption, const QString& prefix,
                      std::initializer_list<std::pair<const char*, int>> fields, QHash<QString, QLineEdit*>& edits)
{
    // The grid must already be set on a widget, because the caption and the edits take their
    // parent from it.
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
    // With fixed widths alone, a stretch at the end takes the spare room and keeps the edits
    // together at the left. An edit of width 0 takes that room itself.
    bool fixed = true;
    for (const auto& field : fields) fixed = fixed && field.second > 0;
    if (fixed) h->addStretch(1);
    grid->addLayout(h, row, column * 2 + 1);
}

QWidget* titledPage(QWidget* parent, const char* name, const QString& caption, QToolButton** button,
                    const char* buttonName, const QString& buttonCaption)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QLatin1String(name));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    // Without caption and button there is no title row, but the layout is already set for the
    // list.
    if (caption.isEmpty() && !button) return w;
    auto* top = new QHBoxLayout;
    top->setContentsMargins(2, 1, 2, 1);
    auto* title = new QLabel(caption, w);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    top->addWidget(title);
    top->addStretch(1);
    // `button` is both the request and the result: the caller gets the pointer, the page stays the
    // owner.
    if (button) {
        *button = new QToolButton(w);
        (*button)->setObjectName(QLatin1String(buttonName));
        (*button)->setText(buttonCaption);
        (*button)->setAutoRaise(true);
        top->addWidget(*button);
    }
    l->addLayout(top);
    return w;
}

// Changes the display format alone, so the values keep their decimals; a null data set or an
// unknown field name is passed over.
void wholeNumbers(DataSet* d, std::initializer_list<const char*> fields)
{
    if (!d) return;
    for (const char* name : fields)
        if (Field* f = d->FindField(QLatin1String(name))) f->DisplayFormat = QStringLiteral("0");
}

void showFields(const DataSet& d, const QHash<QString, QLineEdit*>& edits)
{
    const bool row = d.Active() && !d.IsEmpty();
    for (auto it = edits.begin(); it != edits.end(); ++it) {
        const Field* f = row ? d.FindField(it.key()) : nullptr;
        QString text;
        if (f && !f->isNull())
            text = f->DataType == u'D' ? f->asDateTime().toString(QStringLiteral("dd.MM.yyyy")) : f->asString();
        it.value()->setText(text);
        // setText leaves the cursor at the end, where a long text would show its tail; position 0
        // shows its beginning.
        it.value()->setCursorPosition(0);
    }
}

} // namespace vx
