/*
 * Lets the user pick a folder, or a file when DosyaSecilebilir is set, from a tree below a given
 * root. u4DirListAc sets that flag first and calls setRoot after it, because setRoot derives the
 * model's filter from the flag. The OK button, a double click and Enter all end in
 * ToolButton3Click, which accepts only a selection of the wanted kind. The path is then read from
 * the tree's current node once the dialog has closed.
 */
#include "framework/u4dirlist.h"

#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/treemenu.h"
#include "framework/u4pencere.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace vx {

Tfu4DirList::Tfu4DirList(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fu4DirList"));
    resize(362, 478);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* bar = new BilgiGirisBar(this);
    ToolBar1 = bar;
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolButton3 = bar->addBarButton("ToolButton3", QStringLiteral("   &Tamam   "), QStyle::SP_DialogOkButton);
    ToolButton4 = bar->addBarButton("ToolButton4", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton);
    lay->addWidget(ToolBar1);

    model = new QFileSystemModel(this);
    // The tree is for choosing only; nothing can be renamed or moved through the model.
    model->setReadOnly(true);
    model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    ShellTreeView1 = new QTreeView(this);
    ShellTreeView1->setObjectName(QStringLiteral("ShellTreeView1"));
    ShellTreeView1->setModel(model);
    // Column 0 holds the name; size, type and date are hidden.
    for (int c = 1; c < model->columnCount(); ++c) ShellTreeView1->hideColumn(c);
    ShellTreeView1->setHeaderHidden(true);
    ShellTreeView1->setIndentation(19);
    ShellTreeView1->setRootIsDecorated(true);
    ShellTreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ShellTreeView1->setContextMenuPolicy(Qt::NoContextMenu);
    lay->addWidget(ShellTreeView1);

    connect(ToolButton3, &QToolButton::clicked, this, guarded(this, &Tfu4DirList::ToolButton3Click));
    connect(ToolButton4, &QToolButton::clicked, this, guarded(this, &Tfu4DirList::ToolButton4Click));
    connect(ShellTreeView1, &QTreeView::doubleClicked, this, guarded([this] { ToolButton3Click(); }));
}

void Tfu4DirList::setRoot(const QString& root)
{
    // Replaces the filter set in the constructor, so changing DosyaSecilebilir later has no effect
    // on the tree until this runs again.
    model->setFilter(DosyaSecilebilir ? QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot
                                      : QDir::AllDirs | QDir::NoDotAndDotDot);
    // An empty root means the home directory. Cleaning resolves dots and drops a trailing slash:
    // "/tmp/a/../b/" becomes "/tmp/b".
    const QString path = QDir::cleanPath(root.isEmpty() ? QDir::homePath() : root);
    model->setRootPath(path);
    ShellTreeView1->setRootIndex(model->index(path));
}

bool Tfu4DirList::selectPath(const QString& path)
{
    const QModelIndex i = model->index(QDir::cleanPath(path));
    // A path the model does not know leaves the current selection alone.
    if (!i.isValid()) return false;
    ShellTreeView1->setCurrentIndex(i);
    ShellTreeView1->scrollTo(i);
    return true;
}

QString Tfu4DirList::selectedPath() const
{
    const QModelIndex i = ShellTreeView1->currentIndex();
    return i.isValid() ? model->filePath(i) : QString();
}

void Tfu4DirList::ToolButton3Click()
{
    // Looks at the disk and not at the model, so an entry deleted in the meantime is refused as
    // well.
    const QFileInfo fi(selectedPath());
    if (DosyaSecilebilir) {
        // In this mode a folder is refused too; the dialog stays open after the warning and the
        // user can choose again.
        if (selectedPath().isEmpty() || !fi.isFile()) {
            u4Uyari(QStringLiteral("Dosya seçmelisiniz"));
            return;
        }
    } else if (selectedPath().isEmpty() || !fi.isDir()) {
        u4Uyari(QStringLiteral("Klasör seçmelisiniz"));
        return;
    }
    accept();
}

void Tfu4DirList::ToolButton4Click()
{
    reject();
}

void Tfu4DirList::keyPressEvent(QKeyEvent* e)
{
    // Enter takes the same check as the OK button instead of QDialog's own handling of a default
    // button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        runGuarded([this] { ToolButton3Click(); });
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Tfu4DirList::showEvent(QShowEvent* e)
{
    paintListBackground(this);
    // Moves the top left corner back by half the size: at 362 by 478 that is 180 left and 238 up
    // from the middle of the usable screen area. This happens at each show, so an earlier position
    // is not kept.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    QDialog::showEvent(e);
}

void u4DirListAc(const QString& Caption, const QString& Root, bool FilesToo, QString& Path)
{
    // Cleared first, so a cancelled dialog leaves an empty path and not the caller's old value.
    Path.clear();
    Tfu4DirList dlg(QApplication::activeWindow());
    dlg.setWindowTitle(Caption.trimmed().isEmpty() ? QStringLiteral("Dizi Listesi") : Caption);
    dlg.DosyaSecilebilir = FilesToo;
    dlg.setRoot(Root);
    if (dialogHost().modal(QStringLiteral("Tfu4DirList"), [&dlg] { return dlg.exec(); }) == QDialog::Accepted)
        Path = dlg.selectedPath();
}

} // namespace vx
