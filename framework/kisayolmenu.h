#pragma once
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

class QMenu;
class QMimeData;

namespace vx {

class Database;

// One stored shortcut button of a user.
struct ShortcutRow {
    QString code;    // MENU_SIRA
    QString caption; // MENU_ADI
    int left = 0;
    int top = 0;
    int imageIndex = -1;
};

// The user's buttons whose menu entry still exists.
QList<ShortcutRow> readShortcuts(Database& db, const QString& user);
// Replaces the user's buttons in one transaction, each insert under a savepoint: a button
// that cannot be written is left out and its caption returned; the others are saved.
QStringList saveShortcuts(Database& db, const QString& user, const QList<ShortcutRow>& rows);

// A shortcut button: a drag moves it, a click without movement dispatches its code.
class ShortcutButton : public QToolButton {
    Q_OBJECT
public:
    explicit ShortcutButton(QWidget* parent);
    QString code() const { return toolTip(); }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    // The picture on top, the caption wrapped under it.
    void paintEvent(QPaintEvent* e) override;

private:
    QPoint m_pressPoint;
    bool m_moved = false;
};

// The shortcut window "Menü Kısayolları".
class Tfkisayolmenu : public QWidget {
    Q_OBJECT
public:
    explicit Tfkisayolmenu(QWidget* parent = nullptr);

    QMenu* PopupMenu1; // "Sil"
    // The button pressed last and where (in its own co-ordinates).
    QPointer<ShortcutButton> lastButton;
    QPoint lastPoint;

    void u4menu_show();
    ShortcutButton* KisayolEkle(int Left, int Top, const QString& MenuCode, const QString& Caption, int ImageIndex);
    // Removes the button the popup was opened on.
    void Sil1Click();
    QList<ShortcutButton*> buttons() const;
    QList<ShortcutRow> rows() const;

    // A menu entry dropped at a point of the window; false for anything else.
    bool dropEntry(const QMimeData* data, const QPoint& pos);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Opens the shortcut window with the user's buttons.
Tfkisayolmenu* kisayolmenuAc();
// Saves the buttons of the open shortcut window for the session's user (Tfmenu.KisayolKaydet).
void KisayolKaydet();
void KisayolKaydet(Tfkisayolmenu& form);

} // namespace vx
