/*
 * Paints gradients, keeps chosen MDI windows fitted to the main window and stores form positions
 * per user. The fitting rests on one process-wide list of form classes: u4FormDiziEkle adds to it
 * and at once calls u4FormDiziYerlestir, which resizes the matching open windows. The two position
 * functions share the settings file and the section name, the form's object name, so a form
 * without a name is neither saved nor restored.
 */
#include "framework/u4pencere.h"

#include "framework/datasetmodel.h"
#include "core/session.h"
#include "framework/menu.h"

#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPainter>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QWidget>

namespace vx {

namespace {

// A function-local static is built on first use, so classes can be registered whatever the
// start-up order of other globals.
QList<const QMetaObject*>& formDizi()
{
    static QList<const QMetaObject*> list;
    return list;
}

bool ofRegisteredClass(const QObject* o)
{
    if (!o) return false;
    for (const QMetaObject* m : formDizi())
        if (o->metaObject()->inherits(m)) return true;
    return false;
}

// The window that carries a form's position: its MDI window when it has one.
QWidget* positionedWindow(QWidget* form)
{
    // The widget() test accepts only the sub-window's own content, not some other child placed
    // inside it.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()); sub && sub->widget() == form) return sub;
    return form;
}

} // namespace

bool u4GradyanBoya(QPainter& DC, const QWidget* Control, unsigned Colour1, unsigned Colour2, int Offset, int Direction)
{
    if (!DC.isActive() || !Control) return false;
    const int w = Control->width();
    const int h = Control->height();
    const QColor c1 = colorOfRef(Colour1);
    const QColor c2 = colorOfRef(Colour2);
    QRect area;
    QLinearGradient g;
    // With Offset 50 and a width of 200, pixels 50 to 199 are filled and the colours run from 50
    // to 200; what lies before Offset is left unpainted.
    if (Direction == 1) {
        area = QRect(QPoint(Offset, 0), QPoint(w - 1, h - 1));
        g = QLinearGradient(Offset, 0, w, 0);
    } else {
        area = QRect(QPoint(0, Offset), QPoint(w - 1, h - 1));
        g = QLinearGradient(0, Offset, 0, h);
    }
    g.setColorAt(0, c1);
    g.setColorAt(1, c2);
    DC.fillRect(area, g);
    return true;
}

void u4FormDiziEkle(const QMetaObject* FormClass)
{
    // A null or already listed class is not added, but the windows are fitted again all the same.
    if (FormClass && !formDizi().contains(FormClass)) formDizi().append(FormClass);
    u4FormDiziYerlestir();
}

const QList<const QMetaObject*>& TFormDizi()
{
    return formDizi();
}

void u4FormDiziTemizle()
{
    // Open windows keep their present size; they are just no longer refitted.
    formDizi().clear();
}

void u4FormDiziYerlestir()
{
    if (!fmenu) return;
    const QList<QMdiSubWindow*> children = fmenu->MDIChildren();
    const QWidget* menuBar = fmenu->menuWidget();
    // isVisibleTo asks whether a bar would show once the main window does, so the sums also hold
    // while that window is still hidden.
    const int clientHeight = fmenu->height() - (menuBar && menuBar->isVisibleTo(fmenu) ? menuBar->height() : 0);
    const bool toolBar = fmenu->ToolBar1->isVisibleTo(fmenu);
    const bool statusBar = fmenu->StatusBar->isVisibleTo(fmenu);
    // A main window 800 high with a menu bar of 20, a tool bar of 40 and a status bar of 25 gives
    // 780 - 50 - 25 = 705.
    const int height = clientHeight - (toolBar ? fmenu->ToolBar1->height() + 10 : 10)
                       - (statusBar ? fmenu->StatusBar->height() : 0);
    for (int i = int(children.size()) - 1; i >= 0; --i) {
        QMdiSubWindow* sub = children[i];
        QWidget* form = sub->widget();
        if (Tfmenu::isForm(sub, QStringLiteral("ftreemenu"))) continue;
        if (!ofRegisteredClass(sub) && !ofRegisteredClass(form)) continue;
        sub->setGeometry(0, 0, fmenu->width() - 20, height);
    }
}

QString userSettingsPath()
{
    return session().SistemKlasoru + QLatin1Char('/') + session().KullaniciKodu + QStringLiteral("VortaView.ini");
}

void u4FormKonumKaydet(QWidget* Form)
{
    if (!Form || Form->objectName().isEmpty()) return;
    const QWidget* w = positionedWindow(Form);
    QSettings ini(userSettingsPath(), QSettings::IniFormat);
    ini.beginGroup(Form->objectName());
    ini.setValue(QStringLiteral("Top"), w->y());
    ini.setValue(QStringLiteral("Left"), w->x());
    ini.setValue(QStringLiteral("Width"), w->width());
    ini.setValue(QStringLiteral("Height"), w->height());
    ini.endGroup();
    ini.sync();
}

void u4FormKonumOku(QWidget* Form)
{
    if (!Form || Form->objectName().isEmpty()) return;
    QWidget* w = positionedWindow(Form);
    QSettings ini(userSettingsPath(), QSettings::IniFormat);
    ini.beginGroup(Form->objectName());
    bool saved = false;
    const auto read = [&](const char* key, int current) {
        bool ok = false;
        const int v = ini.value(QLatin1String(key)).toString().trimmed().toInt(&ok);
        // Set as soon as one key holds a number; a missing or unreadable partner falls back to the
        // current value. With only Left stored, the window moves sideways and keeps its top.
        saved = saved || ok;
        return ok ? v : current;
    };
    // Nothing saved: the window stays where its frame would put it.
    const int top = read("Top", w->y());
    const int left = read("Left", w->x());
    if (saved) w->move(left, top);
    // Reset so that position and size are restored independently of each other.
    saved = false;
    const int width = read("Width", w->width());
    const int height = read("Height", w->height());
    if (saved) w->resize(width, height);
    ini.endGroup();
}

} // namespace vx
