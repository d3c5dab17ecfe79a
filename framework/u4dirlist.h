#pragma once
#include <QDialog>
#include <QString>

class QFileSystemModel;
class QToolBar;
class QToolButton;
class QTreeView;

namespace vx {

// The folder picker: a folder tree (with files in file mode) from a root folder.
class Tfu4DirList : public QDialog {
    Q_OBJECT
public:
    explicit Tfu4DirList(QWidget* parent = nullptr);

    QToolBar* ToolBar1;
    QToolButton* ToolButton3; // "   &Tamam   "
    QToolButton* ToolButton4; // "Çıkış"
    QTreeView* ShellTreeView1;
    QFileSystemModel* model;
    bool DosyaSecilebilir = false; // files may be chosen

    void setRoot(const QString& root);
    // Selects a path of the tree (it must lie under the root).
    bool selectPath(const QString& path);
    QString selectedPath() const;

    // OK: the selection must be an existing file in file mode, an existing folder otherwise.
    void ToolButton3Click();
    void ToolButton4Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
};

// Shows the picker modally; Path is the chosen folder or file, empty when cancelled.
// A blank Caption is "Dizi Listesi", a blank Root the home folder.
void u4DirListAc(const QString& Caption, const QString& Root, bool FilesToo, QString& Path);

} // namespace vx
