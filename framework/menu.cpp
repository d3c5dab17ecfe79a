#include "framework/menu.h"
#include "framework/formfit.h"
#include "framework/closequery.h"

#include "core/dataset/dbdataset.h"
#include "core/db/turkish.h"
#include "core/dmderi.h"
#include "core/installsettings.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4kur.h"
#include "core/version.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/folders.h"
#include "framework/formregistry.h"
#include "framework/editdialogs.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/icons.h"
#include "framework/plaindatagrid.h"
#include "framework/seams.h"
#include "framework/u4pencere.h"
#include "framework/vxapplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>

#include <cstdlib>
#include <functional>

namespace vx {

Tfmenu* fmenu = nullptr;

namespace detail {

// The MDI client: the background gradient with the main picture centred on it.
class MdiBackground : public QMdiArea {
public:
    MdiBackground(const QPixmap& logo, QWidget* parent) : QMdiArea(parent), m_logo(logo) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(viewport());
        const TemaRenk& t = session().TemaRenkleri;
        u4GradyanBoya(p, viewport(), t.MENUZEMIN1, t.MENUZEMIN2, 0, 1);
        if (!m_logo.isNull()) {
            const QRect r = m_logo.rect();
            p.drawPixmap(viewport()->rect().center() - r.center(), m_logo);
        }
    }

private:
    const QPixmap& m_logo;
};

} // namespace detail

namespace {

const QString kTitle = QStringLiteral("Zavid Eduvera Zivadoravo");
const QString kVersion = QStringLiteral("Sürüm: ") + QLatin1String(kProgramVersion);

// A Boolean of the settings file: a number other than 0 is yes; no number keeps the default.
bool iniBool(const QSettings& ini, const QString& key, bool def)
{
    bool ok = false;
    const int n = ini.value(key).toString().trimmed().toInt(&ok);
    return ok ? n != 0 : def;
}

QString iniBoolText(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// The date alone when it has no time of day, else date and time.
QString dateTimeText(const QDateTime& dt)
{
    if (!dt.isValid()) return QString();
    if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("dd.MM.yyyy"));
    return dt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// Closed MDI windows are hidden until they are deleted.
bool isOpen(const QMdiSubWindow* s)
{
    return !s->isHidden() || !s->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

} // namespace

Tfmenu::Tfmenu(QWidget* parent) : QMainWindow(parent)
{
    fmenu = this;
    setObjectName(QStringLiteral("fmenu"));
    setContextMenuPolicy(Qt::NoContextMenu);

    mdiArea = new detail::MdiBackground(m_logo, this);
    // A window that closes hands over to the one worked in before it, not to the first one
    // opened (the shortcut window), which would come up over the others.
    mdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(mdiArea);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    // The designed widths; a text that does not fit widens its panel instead of being cut.
    for (int w : {100, 150, 100, 110, 110}) {
        auto* l = new QLabel(StatusBar);
        l->setMinimumWidth(w);
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        StatusBar->addWidget(l);
        m_panels << l;
    }
    setStatusBar(StatusBar);

    ToolBar1 = new QToolBar(this);
    paintGradientUnder(*ToolBar1, BarGradient::MenuBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setFixedHeight(55);
    ToolBar1->setIconSize(QSize(24, 24));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    tbsSMS = ToolBar1->addSeparator();
    tbsSMS->setObjectName(QStringLiteral("tbsSMS"));
    ppYeni = new QMenu(this);
    ppYeni->setObjectName(QStringLiteral("ppYeni"));
    tbYeni = addButton("tbYeni", QStringLiteral("Yeni"), QStyle::SP_FileIcon);
    tbYeni->setMenu(ppYeni);
    tbYeni->setPopupMode(QToolButton::MenuButtonPopup);
    tbTicket = addButton("tbTicket", QStringLiteral("Ticket"), QStyle::SP_MessageBoxWarning);
    tBwww = addButton("tBwww", QStringLiteral("İnternet"), QStyle::SP_DriveNetIcon);
    tBHesap = addButton("tBHesap", QStringLiteral("Hesap M."), QStyle::SP_ComputerIcon);
    tbSMS = addButton("tbSMS", QStringLiteral("SMS"), QStyle::SP_FileDialogInfoView);
    m_smsAction = ToolBar1->actions().last();
    ToolButton20 = addButton("ToolButton20", QStringLiteral("Günlük Kur"), QStyle::SP_FileDialogDetailedView);
    tlbhelp = addButton("tlbhelp", QStringLiteral("Yardım"), QStyle::SP_DialogHelpButton);
    ToolButton21 = addButton("ToolButton21", QStringLiteral("Prg. Hakkında"), QStyle::SP_MessageBoxInformation);
    ToolButton22 = addButton("ToolButton22", QStringLiteral("   Çıkış   "), QStyle::SP_DialogCloseButton);
    ToolButton22->setToolTip(QStringLiteral("Çıkış"));

    pnlResim = new QWidget(ToolBar1);
    pnlResim->setObjectName(QStringLiteral("pnlResim"));
    pnlResim->setMinimumWidth(180);
    pnlResim->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* lay = new QHBoxLayout(pnlResim);
    lay->setContentsMargins(0, 0, 10, 0);
    MenuImage = new QLabel(pnlResim);
    MenuImage->setObjectName(QStringLiteral("MenuImage"));
    MenuImage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lay->addWidget(MenuImage);
    m_pnlResimAction = ToolBar1->addWidget(pnlResim);

    connect(tbYeni, &QToolButton::clicked, this, guarded(this, &Tfmenu::tbYeniClick));
    connect(tbTicket, &QToolButton::clicked, this, guarded([] { seams().tbTicketClick(); }));
    connect(tBwww, &QToolButton::clicked, this, guarded(this, &Tfmenu::tBwwwClick));
    connect(tBHesap, &QToolButton::clicked, this, guarded(this, &Tfmenu::tBHesapClick));
    connect(tbSMS, &QToolButton::clicked, this, guarded(this, &Tfmenu::tbSMSClick));
    connect(ToolButton20, &QToolButton::clicked, this, guarded(this, &Tfmenu::ToolButton20Click));
    connect(tlbhelp, &QToolButton::clicked, this, guarded(this, &Tfmenu::tlbhelpClick));
    connect(ToolButton21, &QToolButton::clicked, this, guarded(this, &Tfmenu::ToolButton21Click));
    connect(ToolButton22, &QToolButton::clicked, this, guarded([this] { u4menuclick(ToolButton22); }));

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(MainMenu1);
    // F10 opens the first menu, as in every desktop program.
    auto* f10 = new QAction(this);
    f10->setObjectName(QStringLiteral("actF10"));
    f10->setShortcut(QKeySequence(Qt::Key_F10));
    f10->setShortcutContext(Qt::WindowShortcut);
    addAction(f10);
    connect(f10, &QAction::triggered, this, [this] {
        for (QAction* a : MainMenu1->actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator()) {
                MainMenu1->setFocus(Qt::ShortcutFocusReason);
                MainMenu1->setActiveAction(a);
                return;
            }
    });

    const auto timer = [this](const char* name) {
        auto* t = new QTimer(this);
        t->setObjectName(QLatin1String(name));
        return t;
    };
    Timer1 = timer("Timer1");
    Timer_Uyari = timer("Timer_Uyari");
    timerUniConn = timer("timerUniConn");
    timerTicket = timer("timerTicket");
    timerTicketFlash = timer("timerTicketFlash");
    TimerSaat = timer("TimerSaat");
    connect(Timer1, &QTimer::timeout, this, guarded([this] { if (!m_closing) seams().Timer1Timer(); }));
    connect(Timer_Uyari, &QTimer::timeout, this, guarded([] { seams().Timer_UyariTimer(); }));
    connect(timerUniConn, &QTimer::timeout, this, guarded([this] { if (!m_closing) seams().timerUniConnTimer(); }));
    connect(timerTicket, &QTimer::timeout, this, guarded([this] { if (!m_closing) seams().timerTicketTimer(); }));
    connect(timerTicketFlash, &QTimer::timeout, this, guarded([] { seams().timerTicketFlashTimer(); }));
    connect(TimerSaat, &QTimer::timeout, this, guarded([] { seams().TimerSaatTimer(); }));

    qApp->installEventFilter(this);
}

Tfmenu::~Tfmenu()
{
    if (fmenu == this) fmenu = nullptr;
}

QToolButton* Tfmenu::addButton(const char* name, const QString& caption, int icon)
{
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    // The theme's picture for the caption; the style's where the theme has none.
    QIcon pic = captionIcon(caption);
    if (pic.isNull()) pic = style()->standardIcon(QStyle::StandardPixmap(icon));
    b->setIcon(pic);
    b->setIconSize(QSize(24, 24));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    // 75 x 44 as designed; a caption wider than that widens its button rather than being cut.
    b->setFixedHeight(44);
    b->setMinimumWidth(75);
    b->setToolTip(QString());
    ToolBar1->addWidget(b);
    return b;
}

QLabel* Tfmenu::Panel(int i) const
{
    return m_panels.value(i);
}

QList<QMdiSubWindow*> Tfmenu::MDIChildren() const
{
    QList<QMdiSubWindow*> open;
    for (QMdiSubWindow* s : mdiArea->subWindowList(QMdiArea::CreationOrder))
        if (isOpen(s)) open << s;
    return open;
}

QMdiSubWindow* Tfmenu::addMdiChild(QWidget* form)
{
    // The form's own size and place are its window's, frame included; a form that set
    // neither is placed and sized by the frame.
    const bool sized = form->testAttribute(Qt::WA_Resized);
    const bool placed = form->testAttribute(Qt::WA_Moved);
    const QRect own(form->pos(), form->size());
    // A form that closes itself (its "Çıkış", Esc) is freed and takes its frame along.
    form->setAttribute(Qt::WA_DeleteOnClose);
    const int before = int(MDIChildren().size());
    QMdiSubWindow* sub = mdiArea->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (sized) sub->resize(own.size().expandedTo(sub->minimumSizeHint()));
    if (placed) sub->move(own.topLeft());
    else sub->move(cascadePlace(before, sub->size()));
    // A form that closes itself takes its frame along; queued, so a frame already
    // being destroyed drops the call.
    connect(form, &QObject::destroyed, sub, &QMdiSubWindow::close, Qt::QueuedConnection);
    sub->show();
    // Once its open routine has built its pages, the window grows to what they need: a
    // centred window stays centred, every window stays in the work area.
    QTimer::singleShot(0, sub, [this, sub] {
        const QRect was = sub->geometry();
        const QRect room = mdiArea->viewport()->rect();
        const bool centred = std::abs(was.center().x() - room.center().x()) <= 1
                             && std::abs(was.center().y() - room.center().y()) <= 1;
        fitFormToContent(*sub);
        if (sub->size() == was.size()) return;
        QPoint at = centred ? room.center() - QPoint(sub->width() / 2, sub->height() / 2) : sub->pos();
        at.setX(std::max(0, std::min(at.x(), room.width() - sub->width())));
        at.setY(std::max(0, std::min(at.y(), room.height() - sub->height())));
        sub->move(at);
    });
    return sub;
}

// Each new window one title bar lower and to the right of the last, starting again at the
// top left where it would leave the work area.
QPoint Tfmenu::cascadePlace(int index, const QSize& size) const
{
    constexpr int step = 24;
    const QSize area = mdiArea->viewport()->size();
    int fit = 8; // before the frame is laid out
    if (area.width() > 1 && area.height() > 1)
        fit = std::max(1, std::min((area.width() - size.width()) / step + 1, (area.height() - size.height()) / step + 1));
    const int n = index % fit;
    return QPoint(n * step, n * step);
}

bool Tfmenu::activateForm(const QString& formName)
{
    QWidget* w = findForm(formName);
    if (!w) return false;
    auto* sub = qobject_cast<QMdiSubWindow*>(w);
    if (!sub) sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    if (!sub) return false;
    if (sub->isMinimized()) sub->showNormal();
    mdiArea->setActiveSubWindow(sub);
    sub->raise();
    return true;
}

bool Tfmenu::isForm(const QMdiSubWindow* child, const QString& formName)
{
    if (!child) return false;
    if (child->objectName() == formName) return true;
    return child->widget() && child->widget()->objectName() == formName;
}

QWidget* Tfmenu::findForm(const QString& formName) const
{
    const QList<QMdiSubWindow*> children = MDIChildren();
    for (int i = int(children.size()) - 1; i >= 0; --i) {
        QMdiSubWindow* s = children[i];
        if (s->objectName() == formName) return s;
        if (s->widget() && s->widget()->objectName() == formName) return s->widget();
    }
    return nullptr;
}

void Tfmenu::setVisible(bool visible)
{
    if (visible && m_firstShow) {
        m_firstShow = false;
        runGuarded([this] { FormShow(); });
        if (m_terminated) return;
    }
    QMainWindow::setVisible(visible);
}

void Tfmenu::FormShow()
{
    Session& s = session();
    // The title stays on the main window alone: Qt on X11 appends an application display
    // name to every window's title, which cut short dialog titles ("Fiş Türü…adoravo").
    dbDeri();
    m_closing = false;
    s.clearUser();
    s.TemaRenkleri.NOTNULLFIELD = 0xE0E2E2;
    s.TemaRenkleri.LISTEZEMIN = 0xFFEBE7;
    timerTicketFlash->setInterval(300);
    timerTicketFlash->start();

    s.ProgramKlasoru = programFolder();
    s.SistemKlasoru = systemFolder();
    forceDirectories(s.SistemKlasoru);

    // A shared folder that cannot be made anywhere shows up at the first write to it.
    s.GenelKlasor = sharedFolder();
    if (!QDir().mkpath(s.GenelKlasor) || !QFileInfo(s.GenelKlasor).isDir()) {
        s.GenelKlasor = sharedFolderFallback();
        QDir().mkpath(s.GenelKlasor);
    }

    seams().LoginFrmAc(true);
    if (s.KullaniciKodu.trimmed().isEmpty()) {
        m_terminated = true;
        if (VxApplication* app = VxApplication::instance()) app->Terminate();
        return;
    }

    TableDataSet& kullan = dbDeri().kullan();
    u4AlanlariYap(QStringLiteral("KULLAN"), kullan);
    if (Field* kno = kullan.FindField(QStringLiteral("KNO")))
        kno->OnChange = [](Field& f) { dbDeri().kullanKNOChange(f); };

    forceDirectories(s.GenelKlasor + QStringLiteral("/MailTemp"));
    s.MailTempKlasoru = mailTempFolder(s.GenelKlasor, s.KullaniciKodu);
    forceDirectories(s.MailTempKlasoru);

    Panel(3)->setText(kVersion);
    setWindowTitle(kTitle);

    readScreenSettings();
    loadPictures();
    seams().ppYeniDoldur();
    seams().u4FormAc(QStringLiteral("Tfozlusoz"), false);
    if (u4ParamOku(QStringLiteral("OTOKURAL")) == QLatin1String("E")) u4KurIndir();
    u4FormDiziYerlestir();
}

void Tfmenu::readScreenSettings()
{
    const QSettings ini(userSettingsPath(), QSettings::IniFormat);
    ToolBar1->setVisible(iniBool(ini, QStringLiteral("VX/ToolBar"), true));
    StatusBar->setVisible(iniBool(ini, QStringLiteral("VX/StatusBar"), true));
    if (!iniBool(ini, QStringLiteral("VX/TreeMenu"), true))
        for (QMdiSubWindow* s : MDIChildren())
            if (isForm(s, QStringLiteral("ftreemenu"))) s->close();
}

void Tfmenu::loadPictures()
{
    const QString logo = session().ProgramKlasoru + QStringLiteral("logo.jpg");
    if (QFileInfo::exists(logo)) m_logo.load(logo);
    const QString logo2 = session().ProgramKlasoru + QStringLiteral("logo2.jpg");
    QPixmap small;
    if (QFileInfo::exists(logo2) && small.load(logo2)) {
        MenuImage->setPixmap(small.height() > 50 ? small.scaledToHeight(50, Qt::SmoothTransformation) : small);
    } else {
        m_pnlResimAction->setVisible(false);
    }
    mdiArea->viewport()->update();
}

namespace {

QAction* actionOfCode(const QList<QAction*>& actions, const QString& code)
{
    for (QAction* a : actions) {
        if (a->toolTip() == code) return a;
        if (a->menu())
            if (QAction* found = actionOfCode(a->menu()->actions(), code)) return found;
    }
    return nullptr;
}

// The letter after a single "&", upper-cased as Qt matches access keys; a null character
// when there is none.
QChar accessKeyOf(const QString& caption)
{
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return QChar();
}

} // namespace

void Tfmenu::decorateMainMenu()
{
    // Alt letters: the caption's own "&" first; the others get one of their own letters,
    // the earliest possible, matched so that no two menus share one.
    const QList<QAction*> tops = MainMenu1->actions();
    QSet<QChar> taken;
    QList<QAction*> open;
    for (QAction* a : tops) {
        if (a->isSeparator()) continue;
        if (const QChar k = accessKeyOf(a->text()); !k.isNull()) taken.insert(k);
        else open << a;
    }
    QHash<QChar, int> owner; // letter -> index in open
    std::vector<int> at(size_t(open.size()), -1); // chosen position in the caption
    const std::function<bool(int, QSet<QChar>&)> place = [&](int m, QSet<QChar>& seen) {
        const QString t = open[m]->text();
        for (int i = 0; i < t.size(); ++i) {
            if (!t[i].isLetterOrNumber()) continue;
            const QChar k = t[i].toUpper();
            if (taken.contains(k) || seen.contains(k)) continue;
            seen.insert(k);
            const auto o = owner.constFind(k);
            if (o == owner.constEnd() || place(*o, seen)) {
                owner.insert(k, m);
                at[size_t(m)] = i;
                return true;
            }
        }
        return false;
    };
    // First come, first served; a menu left without a letter may then move an earlier one on.
    for (int m = 0; m < int(open.size()); ++m) {
        const QString t = open[m]->text();
        for (int i = 0; i < t.size(); ++i) {
            const QChar k = t[i].toUpper();
            if (!t[i].isLetterOrNumber() || taken.contains(k) || owner.contains(k)) continue;
            owner.insert(k, m);
            at[size_t(m)] = i;
            break;
        }
    }
    for (int m = 0; m < int(open.size()); ++m) {
        if (at[size_t(m)] >= 0) continue;
        QSet<QChar> seen;
        place(m, seen);
    }
    for (int m = 0; m < int(open.size()); ++m) {
        const int i = at[size_t(m)];
        // A letter given away to another menu leaves this one's stale choice behind.
        if (i < 0 || owner.value(open[m]->text()[i].toUpper(), -1) != m) continue;
        const QString t = open[m]->text();
        open[m]->setText(t.left(i) + u'&' + t.mid(i));
    }

    // Check marks that follow the bars, whichever way they were shown or hidden.
    const std::pair<const char*, QWidget*> bars[] = {{"3302", ToolBar1}, {"3303", StatusBar}};
    for (const auto& [code, bar] : bars)
        if (QAction* a = actionOfCode(tops, QLatin1String(code))) {
            // A picture would stand in the check mark's place.
            a->setIcon(QIcon());
            a->setCheckable(true);
            a->setChecked(bar->isVisibleTo(this));
            if (QMenu* m = qobject_cast<QMenu*>(a->parent()))
                connect(m, &QMenu::aboutToShow, a, [a, bar = bar, this] { a->setChecked(bar->isVisibleTo(this)); });
        }

    if (QAction* pencere = actionOfCode(tops, QStringLiteral("33")); pencere && pencere->menu()) {
        QMenu* m = pencere->menu();
        connect(m, &QMenu::aboutToShow, this, guarded([this, m] { fillWindowMenu(m); }));
    }
}

// Below the rows of "Pencere": the window commands and the open windows, the active one
// checked. Rebuilt each time the menu opens.
void Tfmenu::fillWindowMenu(QMenu* menu)
{
    const char* const kTag = "vxWindowItem";
    for (QAction* a : menu->actions())
        if (a->property(kTag).toBool()) {
            menu->removeAction(a);
            a->deleteLater();
        }
    const auto add = [&](const QString& caption) {
        QAction* a = caption.isEmpty() ? menu->addSeparator() : menu->addAction(caption);
        a->setProperty(kTag, true);
        return a;
    };
    add(QString());
    connect(add(QStringLiteral("&Basamakla")), &QAction::triggered, mdiArea, &QMdiArea::cascadeSubWindows);
    connect(add(QStringLiteral("&Döşe")), &QAction::triggered, mdiArea, &QMdiArea::tileSubWindows);
    connect(add(QStringLiteral("&Tümünü Kapat")), &QAction::triggered, this, guarded([this] { closeAllForms(); }));
    const QList<QMdiSubWindow*> open = MDIChildren();
    if (open.isEmpty()) return;
    add(QString());
    int n = 0;
    for (QMdiSubWindow* s : open) {
        ++n;
        const QString title = s->windowTitle().isEmpty() && s->widget() ? s->widget()->windowTitle() : s->windowTitle();
        QAction* a = add((n < 10 ? QStringLiteral("&%1 ").arg(n) : QString()) + title);
        a->setCheckable(true);
        a->setChecked(s == mdiArea->activeSubWindow());
        QPointer<QMdiSubWindow> target = s;
        connect(a, &QAction::triggered, this, [this, target] {
            if (!target) return;
            if (target->isMinimized()) target->showNormal();
            mdiArea->setActiveSubWindow(target);
        });
    }
}

// A window that refused to close still holds work the user wants to keep: it stops the rest.
bool Tfmenu::closeAllForms()
{
    QList<QPointer<QMdiSubWindow>> forms;
    for (QMdiSubWindow* s : MDIChildren())
        if (!isToolWindow(s)) forms << s;
    // Every window that may refuse answers before any closes.
    for (int i = int(forms.size()) - 1; i >= 0; --i) {
        auto* query = forms[i] ? dynamic_cast<CloseQuery*>(forms[i]->widget()) : nullptr;
        if (!query) continue;
        bool agreed = false;
        runGuarded([&] { agreed = query->FormCloseQuery(); });
        if (!agreed) return false;
    }
    for (int i = int(forms.size()) - 1; i >= 0; --i) {
        if (!forms[i]) continue;
        forms[i]->close();
        if (forms[i] && isOpen(forms[i])) return false;
    }
    return true;
}

void Tfmenu::fillSessionPanels()
{
    const Session& s = session();
    Panel(0)->setText(QStringLiteral("Kullanıcı: ") + s.KullaniciKodu);
    Panel(1)->setText(QStringLiteral("Firma: ") + turkishUpper(s.FirmaAdi));
    Panel(2)->setText(QStringLiteral("Tarih: ") + dateTimeText(s.OturumTarihi));
}

void Tfmenu::setSmsVisible(bool visible)
{
    m_smsAction->setVisible(visible);
    tbsSMS->setVisible(visible);
}

void Tfmenu::closeEvent(QCloseEvent* e)
{
    bool close = false;
    runGuarded([&] { close = FormClose(); });
    if (close) e->accept();
    else e->ignore();
}

// The program's own windows (menu tree, shortcuts, work centre) ask nothing; they close only
// once every business form has agreed, so an exit cancelled at a form's question leaves
// them open.
bool Tfmenu::FormClose()
{
    if (u4Mesaj(QStringLiteral("Programdan çıkmak istediğinize emin misiniz?"), QStringLiteral("Uyarı"), 1) != mrYes)
        return false;
    m_closing = true;
    if (!closeAllForms()) {
        m_closing = false;
        return false;
    }
    for (QMdiSubWindow* s : MDIChildren()) s->close();
    m_closing = MDIChildren().isEmpty();
    return m_closing;
}

bool Tfmenu::isToolWindow(const QMdiSubWindow* child)
{
    for (const char* name : {"ftreemenu", "fkisayolmenu", "famyworkday"})
        if (isForm(child, QLatin1String(name))) return true;
    return false;
}

void Tfmenu::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    runGuarded([this] { FormResize(); });
}

// pnlResim takes the rest of the tool bar through its size policy.
void Tfmenu::FormResize()
{
    u4FormDiziYerlestir();
}

void Tfmenu::EkrKaydet()
{
    const QString path = userSettingsPath();
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue(QStringLiteral("VX/ToolBar"), iniBoolText(ToolBar1->isVisibleTo(this)));
    ini.setValue(QStringLiteral("VX/StatusBar"), iniBoolText(StatusBar->isVisibleTo(this)));

    QWidget* tree = findForm(QStringLiteral("ftreemenu"));
    QWidget* shortcuts = findForm(QStringLiteral("fkisayolmenu"));
    QWidget* workday = findForm(QStringLiteral("famyworkday"));
    if (tree) u4FormKonumKaydet(tree);
    ini.setValue(QStringLiteral("VX/TreeMenu"), iniBoolText(tree != nullptr));
    if (shortcuts) {
        u4FormKonumKaydet(shortcuts);
        seams().KisayolKaydet();
    }
    if (workday) u4FormKonumKaydet(workday);

    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw std::runtime_error(QStringLiteral("Ekran ayarları kaydedilemedi: %1").arg(path).toStdString());
    u4Uyari(QStringLiteral("Ekran ayarları kaydedildi"));
}

void Tfmenu::YardimAc()
{
    const QString help = session().ProgramKlasoru + QStringLiteral("vxhelp.chm");
    if (!QFileInfo::exists(help)) {
        u4Uyari(QStringLiteral("Yardım dosyası yüklü değil."));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(help))) u4Uyari(QStringLiteral("Yardım dosyası açılamadı."));
}

void Tfmenu::u4menuclick(QObject* Sender)
{
    QString hint;
    if (auto* a = qobject_cast<QAction*>(Sender)) hint = a->toolTip();
    else if (auto* w = qobject_cast<QWidget*>(Sender)) hint = w->toolTip();
    else return;
    seams().u4fprg(hint);
}

void Tfmenu::tbYeniClick()
{
    if (!ppYeni->isEmpty()) ppYeni->popup(tbYeni->mapToGlobal(QPoint(0, tbYeni->height())));
}

void Tfmenu::tBwwwClick()
{
    const QString address = InstallSettings::internetAddress().trimmed();
    if (!QDesktopServices::openUrl(QUrl::fromUserInput(address))) u4Uyari(address + QStringLiteral(" açılamadı"));
}

// The program's own calculator: nothing outside the program needs to be installed.
void Tfmenu::tBHesapClick()
{
    double value = 0;
    calculate(this, value);
}

void Tfmenu::tbSMSClick()
{
    // A message to type, to no one chosen yet.
    const QStringList blank{QString()};
    openDeclaredForm(QStringLiteral("Tfsendsms"), {.owner = this,
                                                  .ek = {{QStringLiteral("Kodlar"), blank},
                                                         {QStringLiteral("Adlar"), blank},
                                                         {QStringLiteral("Numaralar"), blank},
                                                         {QStringLiteral("KartTip"), QStringLiteral("K")}}});
}

void Tfmenu::ToolButton20Click()
{
    seams().u4FormAc(QStringLiteral("TFKURR"), false);
}

void Tfmenu::tlbhelpClick()
{
    YardimAc();
}

void Tfmenu::ToolButton21Click()
{
    seams().u4FormAc(QStringLiteral("TFhakkinda"), false);
}

void Tfmenu::bakimrpr()
{
    seams().u4FormAc(QStringLiteral("Tfarz_bakimli"), true);
}

void Tfmenu::gunluk_kasa_rap()
{
    seams().u4FormAc(QStringLiteral("Tfsorgunkasa"), false);
}

void Tfmenu::kasa_masrafbak_rap()
{
    seams().u4FormAc(QStringLiteral("Tfmasrafbaksor"), false);
}

namespace {

// The form's own button, labelled field or page with the Alt letter: the button is pressed,
// the field or page comes forward. A greyed button of the letter takes it and does nothing, so
// that "&Kaydet" with nothing to save does not open the main menu's "&Kalite". False when the
// form has none.
bool pressMnemonic(QWidget* form, const QKeySequence& key)
{
    const auto usable = [](const QWidget* w) { return w->isVisible() && w->isEnabled(); };
    bool greyed = false;
    for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->window() != form->window() || QKeySequence::mnemonic(b->text()) != key) continue;
        if (!b->isEnabled()) {
            greyed = true;
            continue;
        }
        b->animateClick();
        return true;
    }
    for (QLabel* l : form->findChildren<QLabel*>())
        if (QWidget* buddy = l->buddy(); buddy && usable(l) && usable(buddy) && QKeySequence::mnemonic(l->text()) == key) {
            buddy->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    for (QTabBar* t : form->findChildren<QTabBar*>())
        if (usable(t))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabEnabled(i) && t->isTabVisible(i) && QKeySequence::mnemonic(t->tabText(i)) == key) {
                    t->setCurrentIndex(i);
                    return true;
                }
    return greyed;
}

} // namespace

// Alt+letter on the active form presses the form's own control; Qt would take it and the main
// menu's letter for one ambiguous shortcut and open the menu. A letter the form lacks, Alt alone
// and F10 still reach the menu.
bool Tfmenu::formMnemonic(QObject* watched, QKeyEvent* key)
{
    if (key->modifiers() != Qt::AltModifier || key->key() == Qt::Key_Alt || !mdiArea) return false;
    // The form's own window only: a dialog the form opened takes its letters itself.
    QMdiSubWindow* sub = nullptr;
    for (QObject* o = watched; o && !sub; o = o->parent()) {
        sub = qobject_cast<QMdiSubWindow*>(o);
        if (const auto* w = qobject_cast<QWidget*>(o); !sub && w && w->isWindow()) return false;
    }
    if (!sub || sub != mdiArea->activeSubWindow() || !sub->widget()) return false;
    if (!pressMnemonic(sub->widget(), QKeySequence(key->modifiers() | key->key()))) return false;
    m_mnemonicKey = key->key();
    return true;
}

bool Tfmenu::eventFilter(QObject* watched, QEvent* event)
{
    bool handled = false;
    switch (event->type()) {
    case QEvent::Wheel:
        runGuarded([&] { handled = ApplicationEvents1Message(watched, event); });
        break;
    case QEvent::ShortcutOverride:
        runGuarded([&] { handled = formMnemonic(watched, static_cast<QKeyEvent*>(event)); });
        if (handled) event->accept(); // no shortcut: the key goes on to the form, and ends below
        break;
    case QEvent::KeyPress:
        // The key press that follows a mnemonic the form took.
        if (const auto* k = static_cast<QKeyEvent*>(event);
            m_mnemonicKey != 0 && k->key() == m_mnemonicKey && k->modifiers() == Qt::AltModifier) {
            m_mnemonicKey = 0;
            handled = true;
        }
        break;
    default:
        break;
    }
    if (handled) return true;
    return QMainWindow::eventFilter(watched, event);
}

// A wheel notch over a plain data grid (or, when the pointer is elsewhere, over the focused
// one) scrolls it by one line and leaves its current record where it is.
bool Tfmenu::ApplicationEvents1Message(QObject*, QEvent* event)
{
    auto* wheel = static_cast<QWheelEvent*>(event);
    PlainDataGrid* grid = plainDataGridOf(QApplication::widgetAt(wheel->globalPosition().toPoint()));
    if (!grid) grid = plainDataGridOf(QApplication::focusWidget());
    if (!grid) return false;
    const int delta = wheel->angleDelta().y();
    if (delta == 0) return false;
    grid->verticalScrollBar()->triggerAction(delta > 0 ? QAbstractSlider::SliderSingleStepSub
                                                       : QAbstractSlider::SliderSingleStepAdd);
    return true;
}

} // namespace vx
