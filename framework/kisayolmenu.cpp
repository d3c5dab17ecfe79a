/*
 * Keeps a user's menu shortcuts as movable buttons in a window of their own. kisayolmenuAc() shows
 * the window and then loads the stored rows, and KisayolEkle() makes a button for each, as it does
 * for an entry dropped in. While the window is open the buttons are the only record of the
 * changes: moving, adding and deleting touch no table. On closing, or through KisayolKaydet(),
 * rows() reads the buttons back and saveShortcuts() replaces the user's stored set.
 */
#include "framework/kisayolmenu.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/u4fmsg.h"
#include "framework/guarded.h"
#include "framework/menu.h"
#include "framework/treemenu.h"
#include "framework/u4pencere.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace vx {

QList<ShortcutRow> readShortcuts(Database& db, const QString& user)
{
    // The join leaves out a shortcut whose MENU_SIRA has no row in YMENUSYS.
    Query q(db, QStringLiteral("SELECT B.NLEFT,B.NTOP,B.MENU_ADI,B.MENU_SIRA,M.IMAGEINDEX "
                               "FROM MENUBTN B,YMENUSYS M WHERE B.MENU_SIRA=M.MENU_SIRA AND B.KULNO=:KULNO"));
    q.bind(QStringLiteral("KULNO"), user);
    q.exec();
    QList<ShortcutRow> rows;
    while (q.next()) {
        ShortcutRow r;
        r.left = q.value(QStringLiteral("NLEFT")).toInt();
        r.top = q.value(QStringLiteral("NTOP")).toInt();
        r.caption = q.text(QStringLiteral("MENU_ADI"));
        r.code = q.text(QStringLiteral("MENU_SIRA"));
        const QVariant image = q.value(QStringLiteral("IMAGEINDEX"));
        // A null would convert to 0 and look like a stored index 0, so -1 marks "no image".
        r.imageIndex = image.isNull() ? -1 : image.toInt();
        rows << r;
    }
    return rows;
}

// Replaces all of the user's rows: delete first, then insert, under one outer transaction. Returns
// the captions that could not be stored; an empty list means all were.
QStringList saveShortcuts(Database& db, const QString& user, const QList<ShortcutRow>& rows)
{
    QStringList failed;
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM MENUBTN WHERE KULNO=:KULNO"), {{QStringLiteral("KULNO"), user}});
    for (const ShortcutRow& r : rows) {
        // Each row gets an inner transaction, so a failing insert is undone alone. With three rows
        // and the second failing, the other two are still committed and one caption is returned.
        Transaction one(db);
        try {
            db.exec(QStringLiteral("INSERT INTO MENUBTN (KULNO,MENU_SIRA,MENU_ADI,NLEFT,NTOP) "
                                   "VALUES (:KULNO,:MENU_SIRA,:MENU_ADI,:NLEFT,:NTOP)"),
                    {{QStringLiteral("KULNO"), user},
                     {QStringLiteral("MENU_SIRA"), r.code},
                     {QStringLiteral("MENU_ADI"), r.caption},
                     {QStringLiteral("NLEFT"), r.left},
                     {QStringLiteral("NTOP"), r.top}});
            one.commit();
        } catch (...) {
            one.rollback();
            failed << r.caption;
        }
    }
    tx.commit();
    return failed;
}

ShortcutButton::ShortcutButton(QWidget* parent) : QToolButton(parent)
{
    setFixedSize(55, 55);
    setIconSize(QSize(24, 24));
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setPointSizeF(7.5);
    setFont(f);
    // Makes Qt repaint the button when the pointer enters or leaves, which the underMouse() test
    // in paintEvent() relies on.
    setAttribute(Qt::WA_Hover);
}

void ShortcutButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (underMouse() || isDown()) {
        p.setPen(palette().color(QPalette::Mid));
        p.setBrush(QColor(255, 255, 255, isDown() ? 140 : 90));
        p.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 3, 3);
    }
    const QSize is = iconSize();
    // With a 55 pixel button and a 24 pixel icon, the icon starts at x 15, y 2, and the caption
    // gets the 53 by 28 area from y 27 down.
    icon().paint(&p, QRect((width() - is.width()) / 2, 2, is.width(), is.height()));
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(1, is.height() + 3, width() - 2, height() - is.height() - 3),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text());
}

void ShortcutButton::mousePressEvent(QMouseEvent* e)
{
    m_pressPoint = e->position().toPoint();
    m_moved = false;
    // The window remembers the button pressed last and the point inside it.
    if (auto* w = qobject_cast<Tfkisayolmenu*>(parentWidget())) {
        w->lastButton = this;
        w->lastPoint = m_pressPoint;
    }
    QToolButton::mousePressEvent(e);
}

void ShortcutButton::mouseMoveEvent(QMouseEvent* e)
{
    if (!(e->buttons() & Qt::LeftButton)) {
        QToolButton::mouseMoveEvent(e);
        return;
    }
    // Both points are in the button's own coordinates, and the button follows the pointer, so
    // m_pressPoint must stay unchanged during a drag. Pressed at (10, 10) and now at (14, 12), the
    // button moves by (4, 2), which puts the pointer back at (10, 10) inside it.
    const QPoint delta = e->position().toPoint() - m_pressPoint;
    if (delta.isNull()) return;
    m_moved = true;
    setDown(false);
    move(pos() + delta);
}

// A button that was moved lets go without a click.
void ShortcutButton::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_moved) {
        m_moved = false;
        setDown(false);
        e->accept();
        return;
    }
    QToolButton::mouseReleaseEvent(e);
}

Tfkisayolmenu::Tfkisayolmenu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fkisayolmenu"));
    setWindowTitle(QStringLiteral("Menü Kısayolları"));
    // Closing destroys the window and its buttons, so closeEvent() is the last chance to save
    // them.
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    resize(520, 360);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* sil = PopupMenu1->addAction(QStringLiteral("Sil"));
    sil->setObjectName(QStringLiteral("Sil1"));
    connect(sil, &QAction::triggered, this, guarded(this, &Tfkisayolmenu::Sil1Click));
}

void Tfkisayolmenu::u4menu_show()
{
    for (const ShortcutRow& r : readShortcuts(dbDeri().connection(), session().KullaniciKodu))
        KisayolEkle(r.left, r.top, r.code, r.caption, r.imageIndex);
}

ShortcutButton* Tfkisayolmenu::KisayolEkle(int Left, int Top, const QString& MenuCode, const QString& Caption,
                                           int ImageIndex)
{
    auto* b = new ShortcutButton(this);
    b->setText(Caption);
    b->setToolTip(MenuCode);
    b->setIcon(menuIcon24(ImageIndex, Caption));
    // Kept on the button only so that rows() can hand it back.
    b->setProperty("IMAGEINDEX", ImageIndex);
    b->move(Left, Top);
    b->installEventFilter(this);
    connect(b, &QToolButton::clicked, this, guarded([b] {
        if (fmenu) fmenu->u4menuclick(b);
    }));
    // A child added to a window that is already visible stays hidden until it is shown.
    b->show();
    return b;
}

bool Tfkisayolmenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu) {
        if (auto* b = qobject_cast<ShortcutButton*>(watched)) {
            // popup() returns at once, so the button is noted here for Sil1Click() to find when
            // the entry is chosen.
            lastButton = b;
            PopupMenu1->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Tfkisayolmenu::Sil1Click()
{
    // The deleted button is no longer a child, so the next save leaves it out; until then its row
    // stays in the table.
    if (lastButton) delete lastButton.data();
}

QList<ShortcutButton*> Tfkisayolmenu::buttons() const
{
    return findChildren<ShortcutButton*>(Qt::FindDirectChildrenOnly);
}

QList<ShortcutRow> Tfkisayolmenu::rows() const
{
    QList<ShortcutRow> out;
    for (const ShortcutButton* b : buttons())
        out << ShortcutRow{b->code(), b->text(), b->x(), b->y(), b->property("IMAGEINDEX").toInt()};
    return out;
}

bool Tfkisayolmenu::dropEntry(const QMimeData* data, const QPoint& pos)
{
    MenuEntryDrag e;
    if (!readMenuEntryMime(data, e)) return false;
    KisayolEkle(pos.x(), pos.y(), e.code, e.caption, e.imageIndex);
    return true;
}

void Tfkisayolmenu::dragEnterEvent(QDragEnterEvent* e)
{
    // Without an accepted enter event Qt delivers no drop to this window.
    if (e->mimeData()->hasFormat(QLatin1String(kMenuEntryMime))) e->acceptProposedAction();
}

void Tfkisayolmenu::dragMoveEvent(QDragMoveEvent* e)
{
    if (e->mimeData()->hasFormat(QLatin1String(kMenuEntryMime))) e->acceptProposedAction();
}

void Tfkisayolmenu::dropEvent(QDropEvent* e)
{
    bool taken = false;
    // An exception leaves `taken` false, so the drag source is not told that the drop succeeded.
    runGuarded([&] { taken = dropEntry(e->mimeData(), e->position().toPoint()); });
    if (taken) e->acceptProposedAction();
}

void Tfkisayolmenu::closeEvent(QCloseEvent* e)
{
    // A failed save has been shown; the window closes all the same.
    runGuarded([this] { KisayolKaydet(*this); });
    e->accept();
}

Tfkisayolmenu* kisayolmenuAc()
{
    auto* f = new Tfkisayolmenu;
    showMenuWindow(f);
    f->u4menu_show();
    return f;
}

void KisayolKaydet(Tfkisayolmenu& form)
{
    const QStringList failed = saveShortcuts(dbDeri().connection(), session().KullaniciKodu, form.rows());
    for (const QString& caption : failed)
        u4Mesaj(caption + QStringLiteral("\r\n") + QStringLiteral("Menü kaydı yapılamadı"), QStringLiteral("Hata"), 2);
}

// Saves the shortcut window if the main menu finds one open; otherwise the stored rows stay as
// they are.
void KisayolKaydet()
{
    if (!fmenu) return;
    if (auto* f = qobject_cast<Tfkisayolmenu*>(fmenu->findForm(QStringLiteral("fkisayolmenu")))) KisayolKaydet(*f);
}

} // namespace vx
