#pragma once
#include "core/seam.h"

#include <QString>

#include <vector>

class QWidget;

namespace vx {

// One item of the quick-new menu of the "Yeni" tool button.
struct QuickNewItem {
    QString module;  // its sub-right "INS" decides whether it shows
    QString caption;
    int image = -1;
    QString kind;    // the item's hint
    bool separatorBefore = false;
};
const std::vector<QuickNewItem>& quickNewItems();

// The new-record forms of the kinds whose units are not linked here ("6" activity, "15"
// service slip, "20" quotation ...); the accounts' kinds go to the account card. Owner is
// the main window.
Seam<void(const QString& Kind, QWidget* Owner)>& yeniKayitAcSeam();

// Whether the kind's new-record form is there: items whose form is not built yet show grey.
bool quickNewBuilt(const QString& Kind);
// The same for the kinds behind yeniKayitAcSeam, answered by whoever installs it; while
// none answers, every such kind counts as built once the seam is installed.
Seam<bool(const QString& Kind)>& quickNewKindBuiltSeam();
// Fills the quick-new menu of fmenu for the session's user (Tfmenu.ppYeniDoldur).
void ppYeniDoldur();
// Opens the new-record form of the item; the right is checked again, as it may have
// changed since the menu was filled (Tfmenu.ppYeniClick).
void ppYeniClick(const QString& Kind);

} // namespace vx
