#pragma once
#include <QString>
#include <Qt>

#include <functional>
#include <vector>

class QMenuBar;
class QModelIndex;
class QStandardItemModel;
class QWidget;

namespace vx {

class Database;

// One row of YMENUSYS as the menu query returns it for the session's user.
struct MenuRow {
    int ID = 0;
    int PARENT_ID = 0;
    QString MENU_SIRA;   // the menu code, two characters per level
    QString MENU_ADI;    // the caption; "-" is a separator
    QString MENU_DEFINE; // the module code
    int IMAGEINDEX = -1;
    QString YETKI;       // the user's joined right; empty when he has no row
};

// A row placed in the menu: its level, its parent entry (by index, -1 at the top or when
// the parent is not among the rows) and whether it shows.
struct MenuEntry {
    MenuRow row;
    int level = 0;
    int parent = -1;
    bool visible = true;
    bool separator() const { return row.MENU_ADI == QLatin1String("-"); }
};

// The menu rows the user may see, in code order: every row but module "M_YTK" for "99";
// for anyone else the entries whose right exists and is not "H", and the separators whose
// parent entry's right is "E".
std::vector<MenuRow> readMenuRows(Database& db, const QString& user);
// Levels, parents and visibility: a row below the top shows only under a shown parent and
// when its own joined right is not "H".
std::vector<MenuEntry> layoutMenu(const std::vector<MenuRow>& rows);

// Roles of the menu-tree nodes (the text is the caption without "&").
enum MenuTreeRole {
    MenuCodeRole = Qt::UserRole + 1,
    MenuVisibleRole,
    MenuImageIndexRole,
};

// The model of the menu tree window; u4menuyap fills it, the tree window shows it.
QStandardItemModel& menuTreeModel();
QString menuCodeOf(const QModelIndex& node);

void fillMenuTree(QStandardItemModel& model, const std::vector<MenuEntry>& entries);
// Builds the main menu: a menu per top-level entry, a sub-menu per entry with children and
// an action per leaf whose tool tip (the hint) is its code and whose click reaches
// Tfmenu::u4menuclick. Hidden rows keep their place, invisibly.
void fillMainMenu(QMenuBar& menu, const std::vector<MenuEntry>& entries);

// Builds the menu tree always and the main menu of fmenu when MainMenuToo.
void u4menuyap(bool MainMenuToo);

// Creates a declared form (framework/formregistry.h) by its class: modal shows it through
// the dialog host and frees it afterwards; otherwise it is shown as an MDI child (or a
// window of its own, as its declaration says) that frees itself when closed. A class no
// module declared opens nothing.
void u4FormAc(const QString& FormClass, bool Modal);

} // namespace vx
