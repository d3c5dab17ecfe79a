/*
 * Walks the user through three stacked pages and then runs the installation inside the window
 * itself. The constructor builds the pages and fills the drive list; the location page's signals
 * feed the drive choice into m_o.prefix and redraw the derived folders. The engine and the server
 * fields stay in their widgets until chosenOptions() reads them into a copy of m_o. The install
 * button checks that copy, hands it to an Installer and stays in the handler until the run ends,
 * with callbacks filling the progress list and log. While m_running is set, Esc and closing the
 * window are refused.
 */
#include "setup/setupwindow.h"

#include "setup/installer.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStorageInfo>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace vx {

namespace {

// Column 1 of the progress list: "B" the running picture, "X" the done picture.
class MarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class is not called, so a cell shows the picture alone and a mark other than B or X
    // leaves it empty. Both pictures are placed by offsets from the cell's centre, so they follow
    // the cell if its size changes. The painter is shared with the view's other cells, hence the
    // save and restore around the changed pen and hint.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString mark = index.data(Qt::UserRole).toString();
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(option.rect).adjusted(0, 0, -1, -1);
        const QPointF c = r.center();
        if (mark == QLatin1String("B")) {
            QPainterPath arrow;
            arrow.moveTo(c.x() - 4, c.y() - 6);
            arrow.lineTo(c.x() + 6, c.y());
            arrow.lineTo(c.x() - 4, c.y() + 6);
            arrow.closeSubpath();
            p->fillPath(arrow, QColor(0x1E, 0x5A, 0xC8));
        } else if (mark == QLatin1String("X")) {
            QPen pen(QColor(0x1E, 0x8C, 0x32), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            p->setPen(pen);
            p->drawPolyline(QPolygonF{QPointF(c.x() - 6, c.y()), QPointF(c.x() - 2, c.y() + 4), QPointF(c.x() + 6, c.y() - 5)});
        }
        p->restore();
    }
};

} // namespace

// The pages are added in the order 0 agreement, 1 location, 2 progress, and the button handlers
// switch by these numbers, so a page put in between shifts them.
SetupWindow::SetupWindow(SetupOptions options, QWidget* parent) : QDialog(parent), m_o(std::move(options))
{
    setObjectName(QStringLiteral("fsetup"));
    setWindowTitle(QStringLiteral("Vorta Zavid Eduvera Zivadoravo Kurulumu"));
    logo = new QLabel(this);
    logo->setFixedWidth(170);
    logo->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    logo->setStyleSheet(QStringLiteral("background: #1E3A6E;"));
    // A medium without a readable logo.jpg still gives a usable window: the plain coloured panel
    // stays.
    QPixmap pic(QDir(m_o.medium).filePath(QStringLiteral("logo.jpg")));
    if (!pic.isNull()) logo->setPixmap(pic.scaledToWidth(170, Qt::SmoothTransformation));
    pages = new QStackedWidget(this);
    pages->addWidget(agreementPage());
    pages->addWidget(locationPage());
    pages->addWidget(progressPage());
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(logo);
    auto* right = new QVBoxLayout;
    right->setContentsMargins(14, 12, 14, 12);
    right->addWidget(pages);
    h->addLayout(right);
    setFixedSize(640, 440);

    const QList<DriveItem> drives = fixedDrives();
    // This has to follow locationPage(), which creates the button group, the box and the layout
    // that setDrives() fills. The drive proposed is the one chosen from the file system holding
    // /opt.
    setDrives(drives, defaultDrive(drives, QStorageInfo(QStringLiteral("/opt")).rootPath()));
    pages->setCurrentIndex(0);
    rbRet->setFocus();
}

QWidget* SetupWindow::agreementPage()
{
    auto* page = new QWidget(this);
    agreement = new QTextEdit(page);
    agreement->setReadOnly(true);
    QFile f(QDir(m_o.medium).filePath(QStringLiteral("Sozlesme.rtf")));
    if (f.open(QIODevice::ReadOnly)) agreement->setPlainText(rtfPlainText(f.readAll()));
    rbKabul = new QRadioButton(QStringLiteral("Sözleşmeyi kabul &ediyorum"), page);
    rbRet = new QRadioButton(QStringLiteral("Sözleşmeyi kabul et&miyorum"), page);
    // Refusal is checked before the connection below exists, so no signal arrives to set the Next
    // button; it is disabled by hand. From then on rbKabul's toggled value drives it both ways,
    // and going back to refusal disables it again.
    rbRet->setChecked(true);
    btnCikis = new QPushButton(QStringLiteral("Çı&kış"), page);
    btnIleri = new QPushButton(QStringLiteral("İ&leri"), page);
    btnIleri->setEnabled(false);
    connect(rbKabul, &QRadioButton::toggled, btnIleri, &QPushButton::setEnabled);
    connect(btnCikis, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnIleri, &QPushButton::clicked, this, &SetupWindow::btnIleriClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCikis);
    buttons->addWidget(btnIleri);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(agreement, 1);
    v->addWidget(rbKabul);
    v->addWidget(rbRet);
    v->addLayout(buttons);
    return page;
}

QWidget* SetupWindow::locationPage()
{
    auto* page = new QWidget(this);
    auto* gbTip = new QGroupBox(QStringLiteral(" Yükleme Tipi  "), page);
    rbSunucu = new QRadioButton(QStringLiteral("Ana Bilgisayar Kurulumu (PostgreSQL, Vorta BYS)"), gbTip);
    rbGomulu = new QRadioButton(QStringLiteral("Tek Bilgisayar Kurulumu (SQLite, Vorta BYS)"), gbTip);
    (m_o.engine == SetupEngine::Server ? rbSunucu : rbGomulu)->setChecked(true);
    auto* vt = new QVBoxLayout(gbTip);
    vt->addWidget(rbSunucu);
    vt->addWidget(rbGomulu);
    // One connection is enough: the two buttons share a parent and exclude each other, so choosing
    // either one toggles rbSunucu.
    connect(rbSunucu, &QRadioButton::toggled, this, &SetupWindow::typeChosen);

    gbYer = new QGroupBox(QStringLiteral(" Yükleme Yeri  "), page);
    m_driveLayout = new QVBoxLayout(gbYer);
    drivesGroup = new QButtonGroup(this);
    connect(drivesGroup, &QButtonGroup::idClicked, this, &SetupWindow::driveChosen);

    lblProgram = new QLabel(page);
    lblVeri = new QLabel(page);
    auto* folders = new QFormLayout;
    folders->addRow(QStringLiteral("Program Konumu :"), lblProgram);
    folders->addRow(QStringLiteral("Veri Konumu       :"), lblVeri);

    gbSunucu = new QGroupBox(QStringLiteral(" Sunucu Yöneticisi  "), page);
    edtSunucu = new QLineEdit(m_o.host + u':' + QString::number(m_o.port), gbSunucu);
    edtYonetici = new QLineEdit(m_o.adminUser, gbSunucu);
    edtSifre = new QLineEdit(m_o.adminPassword, gbSunucu);
    edtSifre->setEchoMode(QLineEdit::Password);
    auto* fs = new QFormLayout(gbSunucu);
    fs->addRow(QStringLiteral("Sunucu :"), edtSunucu);
    fs->addRow(QStringLiteral("Kullanıcı :"), edtYonetici);
    fs->addRow(QStringLiteral("Şifre :"), edtSifre);
    connect(edtSunucu, &QLineEdit::textChanged, this, &SetupWindow::showFolders);

    btnGeri = new QPushButton(QStringLiteral("Geri"), page);
    btnYukle = new QPushButton(QStringLiteral("Yükle"), page);
    connect(btnGeri, &QPushButton::clicked, this, &SetupWindow::btnGeriClick);
    connect(btnYukle, &QPushButton::clicked, this, &SetupWindow::btnYukleClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnGeri);
    buttons->addWidget(btnYukle);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(gbTip);
    v->addWidget(gbYer);
    v->addLayout(folders);
    v->addWidget(gbSunucu);
    v->addStretch();
    v->addLayout(buttons);
    // Called by hand because the initial check was made before the signal was connected. It must
    // stay after the widgets are created, since it reaches gbSunucu, both folder labels, edtSunucu
    // and btnYukle.
    typeChosen();
    return page;
}

QWidget* SetupWindow::progressPage()
{
    auto* page = new QWidget(this);
    progress = new QTableWidget(0, 2, page);
    progress->horizontalHeader()->hide();
    progress->verticalHeader()->hide();
    progress->setColumnWidth(0, 225);
    progress->setColumnWidth(1, 25);
    progress->verticalHeader()->setDefaultSectionSize(20);
    // The view does not take ownership of a delegate, so the table is given as its parent and
    // deletes it.
    progress->setItemDelegateForColumn(1, new MarkDelegate(progress));
    progress->setEditTriggers(QAbstractItemView::NoEditTriggers);
    progress->setSelectionMode(QAbstractItemView::NoSelection);
    progress->setFocusPolicy(Qt::NoFocus);
    progress->setShowGrid(true);
    // Comes to 254 by 44 pixels, with room for two rows of 20; an engine with more rows would need
    // a taller table.
    progress->setFixedSize(225 + 25 + 4, 20 * 2 + 4);
    log = new QPlainTextEdit(page);
    log->setReadOnly(true);
    btnBitti = new QPushButton(QStringLiteral("İşlem Tamamlandı"), page);
    connect(btnBitti, &QPushButton::clicked, this, &SetupWindow::btnBittiClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnBitti);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(progress);
    v->addWidget(log, 1);
    v->addLayout(buttons);
    return page;
}

// Can be called again with another list: the old buttons are deleted first, and the new ones get
// their list index as id, which driveChosen() uses to look up the root. An index outside the list,
// such as -1, checks nothing and leaves m_o.prefix as it was.
void SetupWindow::setDrives(const QList<DriveItem>& drives, int chosen)
{
    m_drives = drives;
    for (QAbstractButton* b : drivesGroup->buttons()) {
        drivesGroup->removeButton(b);
        delete b;
    }
    for (qsizetype i = 0; i < drives.size(); ++i) {
        auto* rb = new QRadioButton(driveItemText(drives[i]), gbYer);
        drivesGroup->addButton(rb, int(i));
        m_driveLayout->addWidget(rb);
    }
    if (chosen >= 0 && chosen < drives.size()) {
        drivesGroup->button(chosen)->setChecked(true);
        // setChecked() does not emit idClicked, which reports user clicks only, so the prefix is
        // derived by a direct call.
        driveChosen(chosen);
    } else {
        showFolders();
    }
}

void SetupWindow::driveChosen(int index)
{
    if (index >= 0 && index < m_drives.size()) m_o.prefix = prefixForRoot(m_drives[index].root);
    showFolders();
}

void SetupWindow::typeChosen()
{
    gbSunucu->setEnabled(rbSunucu->isChecked());
    showFolders();
}

// Works on a copy so that m_o.engine keeps its starting value and the radio buttons remain the
// source of the choice. The server text is shown as typed, without a check, because this runs on
// each keystroke; chosenOptions() judges it. Without a prefix there is nowhere to install, so the
// install button is off.
void SetupWindow::showFolders()
{
    SetupOptions o = m_o;
    o.engine = rbSunucu->isChecked() ? SetupEngine::Server : SetupEngine::Embedded;
    lblProgram->setText(o.prefix.isEmpty() ? QString() : QDir::toNativeSeparators(o.programFolder()));
    if (o.engine == SetupEngine::Server) lblVeri->setText(QStringLiteral("PostgreSQL sunucusu ") + edtSunucu->text().trimmed());
    else lblVeri->setText(o.prefix.isEmpty() ? QString() : QDir::toNativeSeparators(o.dataFolder()));
    btnYukle->setEnabled(!o.prefix.isEmpty());
}

void SetupWindow::btnIleriClick()
{
    pages->setCurrentIndex(1);
}

void SetupWindow::btnGeriClick()
{
    pages->setCurrentIndex(0);
}

SetupOptions SetupWindow::chosenOptions() const
{
    SetupOptions o = m_o;
    o.engine = rbSunucu->isChecked() ? SetupEngine::Server : SetupEngine::Embedded;
    if (o.engine == SetupEngine::Server) {
        const QString s = edtSunucu->text().trimmed();
        // Splits at the last colon: "db:5433" gives host "db" and port 5433, while "db" alone gets
        // port 5432. "db:" fails because the empty port text is no number, and "db:70000" fails
        // the range check.
        const qsizetype colon = s.lastIndexOf(u':');
        o.host = colon > 0 ? s.left(colon) : s;
        bool ok = true;
        o.port = colon > 0 ? s.mid(colon + 1).toInt(&ok) : 5432;
        if (o.host.isEmpty() || !ok || o.port <= 0 || o.port > 65535)
            throw SetupError(QStringLiteral("Sunucu adresi geçersiz: \"%1\" (sunucu ya da sunucu:port)").arg(s));
        o.adminUser = edtYonetici->text().trimmed();
        o.adminPassword = edtSifre->text();
    }
    return o;
}

// Both columns need an item in each row, because setMark() stores its mark in the item of column 1
// and skips a row that has none. setRowCount() alone would leave the cells without items.
void SetupWindow::startProgress(SetupEngine engine)
{
    const QStringList rows = Installer::rowTexts(engine);
    progress->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        progress->setItem(r, 0, new QTableWidgetItem(rows[r]));
        progress->setItem(r, 1, new QTableWidgetItem);
    }
    log->clear();
    pages->setCurrentIndex(2);
    btnBitti->setText(QStringLiteral("Lütfen Bekleyiniz..."));
    btnBitti->setEnabled(false);
}

// The mark goes under Qt::UserRole, where MarkDelegate reads it, and not into the cell's text. A
// row outside the list is ignored.
void SetupWindow::setMark(int row, const QString& mark)
{
    if (QTableWidgetItem* it = progress->item(row, 1)) it->setData(Qt::UserRole, mark);
    progress->viewport()->update();
}

void SetupWindow::btnYukleClick()
{
    SetupOptions o;
    try {
        // Read before the page changes, so a bad address leaves the user on the location page with
        // the password still in its field.
        o = chosenOptions();
    } catch (const SetupError& e) {
        u4Uyari(e.message());
        return;
    }
    // Used for this run only.
    edtSifre->clear();
    // The engine is taken from o here because the next line moves o into the installer.
    startProgress(o.engine);
    Installer in(std::move(o));
    in.onMark = [this](int row, const QString& m) { setMark(row, m); };
    in.onLine = [this](const QString& s) { log->appendPlainText(s); };
    // run() holds the GUI thread, so the window repaints only when the installer calls pump. User
    // input is held back during that call, which keeps a click from starting another handler in
    // the middle of a step.
    in.pump = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    m_running = true;
    QString failure;
    try {
        in.run();
    } catch (const SetupError& e) {
        failure = e.message();
    } catch (...) {
        // Other exceptions are caught too: one leaving this slot would pass into Qt's event loop,
        // and m_running would stay set, so that the window could no longer be closed.
        failure = exceptionMessage(std::current_exception());
    }
    // Cleared before the message box opens, so Esc and closing work again after a failure as well
    // as after success.
    m_running = false;
    if (!failure.isEmpty()) {
        // The log gets a copy with plain line feeds, since replace() changes the string it is
        // called on and the message box below shows the original text.
        log->appendPlainText(QStringLiteral("Hata: ") + QString(failure).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        // The install stopped: the finish button stays disabled, Esc ends the program.
        u4Mesaj(failure, QStringLiteral("Hata"), 2);
        return;
    }
    btnBitti->setText(QStringLiteral("İşlem Tamamlandı"));
    btnBitti->setEnabled(true);
    btnBitti->setFocus();
}

// Esc is handled here in full and does not reach QDialog, whose own handling would reject the
// dialog even during a run.
void SetupWindow::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        if (!m_running) reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Covers the title bar's close button and the window manager, which do not pass through
// keyPressEvent().
void SetupWindow::closeEvent(QCloseEvent* e)
{
    if (m_running) e->ignore();
    else QDialog::closeEvent(e);
}

} // namespace vx
