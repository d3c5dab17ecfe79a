/*
 * Builds the main menu and its tree form from the menu table and the user's rights, and opens
 * forms by class name. u4menuyap carries the data through: readMenuRows fetches the permitted rows
 * in code order, layoutMenu gives each a level, a parent index and visibility, and the two fill
 * functions make tree nodes and actions from that one flat list. They build in a single pass with
 * vectors parallel to the entries, so a parent must stand before its children. u4FormAc stands
 * apart and shares only fmenu with the menu code.
 */
#include "framework/u4menu.h"

#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "framework/icons.h"
#include "framework/menu.h"
#include "framework/seams.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStandardItemModel>

#include <memory>

namespace vx {

namespace {

const QString kAdmin = QStringLiteral("99");
// The builder keeps parents for this many levels.
constexpr int kMaxLevel = 5;

bool refused(const QString& right)
{
    return right.trimmed().compare(QLatin1String("H"), Qt::CaseInsensitive) == 0;
}

// Ends the local event loop of a modal plain widget when the widget is hidden (closed).
class HideWatcher : public QObject {
public:
    explicit HideWatcher(QEventLoop& loop) : m_loop(loop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& m_loop;
};

int showModal(QWidget& form)
{
    if (auto* dialog = qobject_cast<QDialog*>(&form)) return dialog->exec();
    QEventLoop loop;
    HideWatcher watcher(loop);
    form.installEventFilter(&watcher);
    form.setWindowModality(Qt::ApplicationModal);
    form.show();
    // A form can close itself while being shown. The quit from HideWatcher would then have come
    // before exec, where it has no effect, and the loop would never end.
    if (form.isVisible()) loop.exec();
    form.removeEventFilter(&watcher);
    return mrNone;
}

// Forms are known by their form name: the class name without its leading "T".
QString formNameOf(const QString& formClass)
{
    return formClass.startsWith(u'T') ? formClass.mid(1) : formClass;
}

} // namespace

std::vector<MenuRow> readMenuRows(Database& db, const QString& user)
{
    // The outer join keeps menu rows for which the user has no right record, with YETKI null; user
    // 99 gets them all that way, apart from M_YTK.
    QString sql = QStringLiteral(
        "SELECT M.ID, M.PARENT_ID, M.MENU_SIRA, M.MENU_ADI, M.MENU_DEFINE, M.IMAGEINDEX, Y.YETKI "
        "FROM YMENUSYS M LEFT OUTER JOIN YETKI Y ON Y.MODUL = M.MENU_DEFINE AND Y.KNO=:KNO "
        "WHERE M.MENU_DEFINE<>'M_YTK' ");
    const bool admin = user == kAdmin;
    // For other users a null YETKI fails the comparison, so an entry without a right record is
    // dropped along with those set to H. A separator, named '-', comes only when its parent menu
    // has the right E.
    if (!admin)
        sql += QStringLiteral(
            "AND ((Y.YETKI<>:YETKI AND M.MENU_ADI<>'-') OR "
            " ((M.MENU_ADI='-') AND ( (SELECT YETKI FROM YETKI WHERE MODUL=(SELECT MENU_DEFINE FROM YMENUSYS "
            "WHERE ID=M.PARENT_ID) AND KNO=:KNO)='E') ) ) ");
    // In text order 01 comes before 0101 and that before 02, which gives layoutMenu each parent
    // ahead of its children.
    sql += QStringLiteral("ORDER BY M.MENU_SIRA");

    Query q(db, sql);
    q.bind(QStringLiteral("KNO"), user);
    if (!admin) q.bind(QStringLiteral("YETKI"), QStringLiteral("H"));
    q.exec();
    std::vector<MenuRow> rows;
    while (q.next()) {
        MenuRow r;
        r.ID = q.value(QStringLiteral("ID")).toInt();
        r.PARENT_ID = q.value(QStringLiteral("PARENT_ID")).toInt();
        // Blanks around the code would lengthen it, and layoutMenu takes the level from its
        // length.
        r.MENU_SIRA = q.text(QStringLiteral("MENU_SIRA")).trimmed();
        r.MENU_ADI = q.text(QStringLiteral("MENU_ADI"));
        r.MENU_DEFINE = q.text(QStringLiteral("MENU_DEFINE"));
        const QVariant image = q.value(QStringLiteral("IMAGEINDEX"));
        r.IMAGEINDEX = image.isNull() ? -1 : image.toInt();
        r.YETKI = q.text(QStringLiteral("YETKI"));
        rows.push_back(r);
    }
    return rows;
}

// The parent is looked up by its code, not taken as the last entry of the level above: a
// row whose parent is missing must not hang under a neighbour, which would lose its click.
std::vector<MenuEntry> layoutMenu(const std::vector<MenuRow>& rows)
{
    std::vector<MenuEntry> entries;
    entries.reserve(rows.size());
    QHash<QString, int> byCode;
    for (const MenuRow& row : rows) {
        MenuEntry e;
        e.row = row;
        // Two characters make a level: 010203 is level 3 and its parent is the first four, 0102.
        e.level = int(row.MENU_SIRA.size()) / 2;
        // Codes under two or over eleven characters get level 0. They stay in the list so that
        // indexes still match the rows, and both fill functions pass over them.
        if (e.level < 1 || e.level > kMaxLevel) {
            e.level = 0;
            e.visible = false;
        } else if (e.level > 1) {
            const auto parent = byCode.constFind(row.MENU_SIRA.left(2 * (e.level - 1)));
            if (parent == byCode.constEnd()) {
                e.visible = false;
            } else {
                e.parent = *parent;
                // The parent's visibility is already final, so hiding one entry hides the whole
                // branch below it.
                e.visible = entries[size_t(e.parent)].visible && !refused(row.YETKI);
            }
        }
        entries.push_back(e);
        // Separators stay out of the lookup and so cannot become a parent. For a repeated code the
        // later row takes over the children that follow.
        if (e.level > 0 && !e.separator()) byCode.insert(row.MENU_SIRA, int(entries.size()) - 1);
    }
    return entries;
}

QStandardItemModel& menuTreeModel()
{
    // The application owns the model; QPointer turns null when it is deleted, so a later call
    // makes a new one instead of using a dead pointer.
    static QPointer<QStandardItemModel> model;
    if (!model) model = new QStandardItemModel(QCoreApplication::instance());
    return *model;
}

QString menuCodeOf(const QModelIndex& node)
{
    return node.data(MenuCodeRole).toString();
}

void fillMenuTree(QStandardItemModel& model, const std::vector<MenuEntry>& entries)
{
    model.clear();
    std::vector<QStandardItem*> nodes(entries.size(), nullptr);
    for (size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& e = entries[i];
        if (e.level < 1 || e.separator() || !e.visible) continue;
        QStandardItem* parent = e.level == 1 ? model.invisibleRootItem() : nodes[size_t(e.parent)];
        if (!parent) continue;
        auto* node = new QStandardItem(menuIcon(e.row.MENU_ADI), QString(e.row.MENU_ADI).remove(u'&'));
        node->setEditable(false);
        node->setData(e.row.MENU_SIRA, MenuCodeRole);
        node->setData(e.visible, MenuVisibleRole);
        node->setData(e.row.IMAGEINDEX, MenuImageIndexRole);
        parent->appendRow(node);
        nodes[i] = node;
    }
    // A leaf whose form is not built yet shows grey; so does a branch with no live leaf.
    const std::function<bool(QStandardItem*)> enable = [&enable](QStandardItem* node) {
        bool live = false;
        if (node->rowCount() == 0) live = seams().menuCodeBuilt(node->data(MenuCodeRole).toString());
        // The call stands before the "or" so that it runs for every child; the other way round,
        // the first live child would leave its later siblings unvisited.
        for (int r = 0; r < node->rowCount(); ++r) live = enable(node->child(r)) || live;
        node->setEnabled(live);
        return live;
    };
    for (int r = 0; r < model.invisibleRootItem()->rowCount(); ++r) enable(model.invisibleRootItem()->child(r));
}

void fillMainMenu(QMenuBar& menu, const std::vector<MenuEntry>& entries)
{
    // The menus of an earlier build stay children of the bar after it is cleared.
    const QList<QMenu*> old = menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly);
    menu.clear();
    qDeleteAll(old);

    // Worked out beforehand because a parent is built before its children are met, and must by
    // then be either a sub-menu or a plain action. Hidden children count too.
    std::vector<bool> hasChildren(entries.size(), false);
    for (const MenuEntry& e : entries)
        if (e.parent >= 0) hasChildren[size_t(e.parent)] = true;

    std::vector<QMenu*> menus(entries.size(), nullptr);
    for (size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& e = entries[i];
        if (e.level < 1) continue;
        if (e.level == 1) {
            if (e.separator()) {
                menu.addSeparator()->setVisible(e.visible);
                continue;
            }
            auto* top = new QMenu(e.row.MENU_ADI + QStringLiteral("  "), &menu);
            QAction* a = menu.addMenu(top);
            a->setToolTip(e.row.MENU_SIRA);
            a->setVisible(e.visible);
            menus[i] = top;
            continue;
        }
        QMenu* parent = e.parent >= 0 ? menus[size_t(e.parent)] : nullptr;
        if (!parent) continue;
        QAction* a = nullptr;
        if (e.separator()) {
            a = parent->addSeparator();
        } else if (hasChildren[i]) {
            auto* sub = new QMenu(e.row.MENU_ADI, parent);
            a = parent->addMenu(sub);
            menus[i] = sub;
        } else {
            a = parent->addAction(menuIcon(e.row.MENU_ADI), e.row.MENU_ADI);
            a->setEnabled(seams().menuCodeBuilt(e.row.MENU_SIRA));
            QObject::connect(a, &QAction::triggered, a, guarded([a] {
                if (fmenu) fmenu->u4menuclick(a);
            }));
        }
        if (hasChildren[i]) a->setIcon(menuIcon(e.row.MENU_ADI));
        a->setToolTip(e.row.MENU_SIRA);
        a->setProperty("IMAGEINDEX", e.row.IMAGEINDEX);
        a->setVisible(e.visible);
    }
    // A sub-menu none of whose entries opens anything is grey as well.
    const std::function<bool(QMenu*)> live = [&live](QMenu* m) {
        bool any = false;
        for (QAction* a : m->actions()) {
            if (a->isSeparator() || !a->isVisible()) continue;
            // The sub-menu is settled first, so its fresh state counts for this level. Hidden
            // entries and separators were skipped above, and an empty menu comes out grey.
            if (QMenu* sub = a->menu()) a->setEnabled(live(sub));
            any = any || a->isEnabled();
        }
        return any;
    };
    for (QAction* top : menu.actions())
        if (top->menu()) top->setEnabled(live(top->menu()));
}

void u4menuyap(bool MainMenuToo)
{
    Database* db = &dbDeri().connection();
    const std::vector<MenuEntry> entries = layoutMenu(readMenuRows(*db, session().KullaniciKodu));
    fillMenuTree(menuTreeModel(), entries);
    if (MainMenuToo && fmenu) {
        fillMainMenu(*fmenu->MainMenu1, entries);
        fmenu->decorateMainMenu();
        fmenu->MainMenu1->update();
    }
}

void u4FormAc(const QString& FormClass, bool Modal)
{
    const DeclaredForm* declared = declaredForm(FormClass);
    if (!declared || !declared->open) return;
    const bool mdiChild = declared->declaration.mdiChild;
    // A form opened from the menu is opened once: the open window comes forward.
    if (!Modal && mdiChild && fmenu && fmenu->activateForm(formNameOf(FormClass))) return;
    // By name the form opens as the menu would, without the query-filter screen.
    const std::function<QWidget*(const FormOptions&)> open = declared->open;
    QWidget* form = open(FormOptions{});
    if (!form) return;
    // Gives the form the same name that activateForm is asked for above; a name the form has set
    // itself is kept.
    if (form->objectName().isEmpty()) form->setObjectName(formNameOf(FormClass));
    if (Modal) {
        // Freed here once it returns, never by its own close.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        // The owner also frees the form if the modal call throws. With delete on close still on,
        // showModal could touch a deleted form and it would be freed twice.
        const std::unique_ptr<QWidget> owned(form);
        dialogHost().modal(FormClass, [&form] { return showModal(*form); });
        return;
    }
    // A declared form's open routine has shown it already.
    if (form->isVisible()) return;
    if (mdiChild && fmenu) {
        fmenu->addMdiChild(form);
    } else {
        // Nothing here keeps a pointer to a free-standing window, so it has to delete itself on
        // closing.
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
    }
}

} // namespace vx
