#include "framework/formfit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <utility>
#include <vector>

namespace vx {

namespace {

// Room right of and below the placed controls of a designed page.
constexpr int kKenar = 8;

// The widgets and layouts from `page` up to `form` forget what they knew of their sizes
// (a hidden page does not tell them).
void invalidateUp(QWidget* page, const QWidget& form)
{
    for (QWidget* w = page; w; w = w->parentWidget()) {
        w->updateGeometry();
        if (QLayout* l = w->layout()) l->invalidate();
        if (w == &form) break;
    }
}

// The least size of `form` with every designed page (u4EkranYap marks it with its screen
// code) asking for the room of its placed controls. A page of a tab not shown yet has no
// size of its own, so it asks through the layouts, for the moment of the question only.
QSize minimumWithDesigns(QWidget& form)
{
    std::vector<std::pair<QWidget*, QSize>> saved;
    for (QWidget* page : form.findChildren<QWidget*>()) {
        if (!page->property("Hint").isValid()) continue;
        const QRect used = page->childrenRect();
        if (used.isEmpty()) continue;
        saved.emplace_back(page, page->minimumSize());
        page->setMinimumSize(page->minimumSize().expandedTo(QSize(used.right() + 1 + kKenar, used.bottom() + 1 + kKenar)));
        invalidateUp(page, form);
    }
    const QSize least = form.minimumSizeHint();
    for (const auto& [page, min] : saved) {
        page->setMinimumSize(min);
        invalidateUp(page, form);
    }
    return least;
}

} // namespace

void fitFormToContent(QMdiSubWindow& sub)
{
    QWidget* form = sub.widget();
    QMdiArea* area = sub.mdiArea();
    if (!form || !area || sub.isMaximized() || sub.isMinimized()) return;
    if (form->minimumSize() == form->maximumSize()) return;
    const QSize room = area->viewport()->size();
    if (room.width() < 2 || room.height() < 2) return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QSize frame = sub.size() - form->size();
    QSize want = sub.size();
    if (const QSize hint = form->sizeHint(); hint.isValid()) want = want.expandedTo(hint + frame);
    if (const QSize least = minimumWithDesigns(*form); least.isValid()) want = want.expandedTo(least + frame);
    want = want.boundedTo(room).expandedTo(sub.size());
    if (want != sub.size()) sub.resize(want);
}

} // namespace vx
