#pragma once
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace vx {

// The new-record form of one quick-new kind ("15" service slip, "70" stock card ...): built
// while its module has installed its open routine.
struct QuickNewKind {
    QString kind;
    std::function<bool()> built;
    std::function<void(QWidget* Owner)> open;
};
// Every kind the quick-new menu opens besides the account cards; each module adds its own.
const std::vector<QuickNewKind>& quickNewKinds();
// Opens the kind's form on a new record; an unknown or unbuilt kind opens nothing.
void yeniKayitAc(const QString& Kind, QWidget* Owner);
// Installs the dispatcher behind the quick-new menu.
void registerQuickNew();

} // namespace vx
