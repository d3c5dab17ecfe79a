/*
 * Runs a database upgrade from a modal window and, when the program was started with /VERS, lets
 * the user edit the list of changed tables first. DatabaseUpgrade does the work and reports back
 * through callbacks that fill the log, bar and label. Two flags steer the main window: one blocks
 * closing during a run, the other turns the start button into a continue button and fixes the
 * result at mrOk. The second window works on a copy of the list and gives it back only when
 * confirmed.
 */
#include "admin/surumdegis.h"

#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/folders.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vx {

// --- Tfsurumdegis ----------------------------------------------------------------

namespace {


QToolButton* addToolButton(QToolBar* bar, const QString& name, const QString& caption)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    return b;
}

} // namespace

// Delegates to the full constructor with the session's connection and the default paths; the other
// one lets a caller supply its own.
Tfsurumdegis::Tfsurumdegis(const QString& KullaniciKodu, QWidget* parent)
    : Tfsurumdegis(dbDeri().connection(), definitionFile(), logFile(), KullaniciKodu, parent)
{
}

Tfsurumdegis::Tfsurumdegis(Database& db, const QString& sysPath, const QString& logPath,
                           const QString& KullaniciKodu, QWidget* parent)
    : QDialog(parent)
{
    // The widgets must exist first, because the callbacks given to the upgrade below write to
    // them.
    build();
    m_surum = std::make_unique<DatabaseUpgrade>(
        db, sysPath, logPath, KullaniciKodu,
        [this](const QString& line, bool, bool) {
            memoLog->appendPlainText(line);
            // Baslat runs inside the click handler, so the event loop is not painting meanwhile;
            // repaint shows the line at once.
            memoLog->repaint();
        },
        [this](int position, int maximum) {
            // The maximum goes first because QProgressBar ignores a value outside its range: with
            // an old maximum of 10, position 50 would be dropped. A negative maximum becomes 0,
            // which Qt shows as a busy bar.
            prGenelBar->setMaximum(std::max(maximum, 0));
            prGenelBar->setValue(position);
        });
    m_surum->showStep = [this](const QString& text) {
        lblTableName->setText(text);
        lblTableName->repaint();
        // Lets pending paint and system events through during the run, but holds back clicks and
        // keys so no button handler starts in the middle of a step.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Without /VERS the hook stays as DatabaseUpgrade left it, and this window never offers the
    // list for editing.
    if (versArgument()) m_surum->editChangedTables = [](QStringList& l) { return showChangedTablesList(l); };
}

Tfsurumdegis::~Tfsurumdegis() = default;

void Tfsurumdegis::build()
{
    setObjectName(QStringLiteral("fsurumdegis"));
    setWindowTitle(QStringLiteral("Sürüm Güncelleme"));
    // Wide enough for the caption and the log's lines; the user may make it larger.
    setMinimumSize(560, 441);
    resize(640, 480);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    tbBaslat = addToolButton(bar, QStringLiteral("tbBaslat"), QStringLiteral("     &Başlat     "));
    tbCikis = addToolButton(bar, QStringLiteral("tbCikis"), QStringLiteral("Çıkış"));
    lay->addWidget(bar);
    lblTableName = new QLabel(this);
    lblTableName->setObjectName(QStringLiteral("lblTableName"));
    QFont bold = lblTableName->font();
    bold.setBold(true);
    lblTableName->setFont(bold);
    lblTableName->setContentsMargins(6, 4, 6, 4);
    lay->addWidget(lblTableName);
    prGenelBar = new QProgressBar(this);
    prGenelBar->setObjectName(QStringLiteral("prGenelBar"));
    prGenelBar->setTextVisible(false);
    lay->addWidget(prGenelBar);
    memoLog = new QPlainTextEdit(this);
    memoLog->setObjectName(QStringLiteral("memoLog"));
    memoLog->setReadOnly(true);
    memoLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lay->addWidget(memoLog, 1);
    connect(tbBaslat, &QToolButton::clicked, this, guarded([this] { tbBaslatClick(); }));
    connect(tbCikis, &QToolButton::clicked, this, guarded([this] { tbCikisClick(); }));
}

QString Tfsurumdegis::definitionFile()
{
    const QString folder = session().ProgramKlasoru.isEmpty() ? programFolder() : session().ProgramKlasoru;
    // The name is appended without a separator, so the folder text has to end with one.
    return folder + QStringLiteral("VXSys.db");
}

QString Tfsurumdegis::logFile()
{
    // Creates the folder with its missing parents; an existing one is no error.
    QDir().mkpath(stateFolder());
    return stateFolder() + QStringLiteral("/SurumLog.txt");
}

// Puts the window back to its not-yet-run state on each show, so a finished run from an earlier
// showing no longer counts.
void Tfsurumdegis::FormShow()
{
    setListColour(*this);
    m_tamam = false;
    tbBaslat->setText(QStringLiteral("     &Başlat     "));
    tbBaslat->setEnabled(true);
    tbCikis->setEnabled(true);
    prGenelBar->setValue(0);
    lblTableName->setText(QStringLiteral("Lütfen işlemi başlatınız..."));
    memoLog->clear();
}

void Tfsurumdegis::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void Tfsurumdegis::tbBaslatClick()
{
    // After a finished run the same button reads "Devam" and only closes the window.
    if (m_tamam) {
        done(mrOk);
        return;
    }
    tbBaslat->setEnabled(false);
    tbCikis->setEnabled(false);
    // Set before the run so that done() refuses to close the window until Baslat has returned or
    // thrown.
    m_calisiyor = true;
    bool bitti = false;
    try {
        bitti = m_surum->Baslat();
    } catch (...) {
        m_calisiyor = false;
        // A failure before anything was started may be retried; afterwards only leaving is
        // possible. The exception goes on to the guarded click handler.
        tbBaslat->setEnabled(!m_surum->started());
        tbCikis->setEnabled(true);
        throw;
    }
    m_calisiyor = false;
    if (bitti) {
        m_tamam = true;
        tbBaslat->setText(QStringLiteral("     &Devam     "));
        tbBaslat->setEnabled(true);
        // The upgrade is complete, so continuing is the one button left.
        tbCikis->setEnabled(false);
        return;
    }
    // A run that changed things cannot be started again from this window.
    tbBaslat->setEnabled(!m_surum->started());
    tbCikis->setEnabled(true);
    // The user gave up in the table list, so this window closes as well.
    if (m_surum->listCancelled()) done(mrCancel);
}

void Tfsurumdegis::tbCikisClick()
{
    done(mrCancel);
}

// Every way of closing passes here, including QDialog's own reject. The argument is ignored: after
// a finished run even mrCancel ends as mrOk, and without one even mrOk ends as mrCancel.
void Tfsurumdegis::done(int)
{
    if (m_calisiyor) return; // not in the middle of a run
    QDialog::done(m_tamam ? mrOk : mrCancel);
}

void Tfsurumdegis::keyPressEvent(QKeyEvent* e)
{
    // Takes the same path as the exit button, so Escape has no effect while a run is going on.
    if (e->key() == Qt::Key_Escape) {
        tbCikisClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

int openUpgradeWindow(const QString& KullaniciKodu)
{
    Tfsurumdegis f(KullaniciKodu);
    // The window lives on the stack and exec() blocks, so the captured reference stays valid for
    // the whole call.
    return dialogHost().modal(QStringLiteral("Tfsurumdegis"), [&f]() { return f.exec(); });
}

// --- Tfverstable -----------------------------------------------------------------

Tfverstable::Tfverstable(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fverstable"));
    setWindowTitle(QStringLiteral("Versiyon değişikliğine uğrayan tablolar"));
    setSizeGripEnabled(true);
    resize(420, 480);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    tbDefault = addToolButton(bar, QStringLiteral("tbDefault"), QStringLiteral("     Default     "));
    tbDevam = addToolButton(bar, QStringLiteral("tbDevam"), QStringLiteral("&Devam"));
    tbCikis = addToolButton(bar, QStringLiteral("tbCikis"), QStringLiteral("Çı&kış"));
    lay->addWidget(bar);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lay->addWidget(Memo1, 1);
    Memo2 = new QPlainTextEdit(this);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    // Never shown and not in the layout; it only keeps the computed list so that Memo1 can be
    // reset to it.
    Memo2->setVisible(false);
    connect(tbDefault, &QToolButton::clicked, this, guarded([this] { tbDefaultClick(); }));
    connect(tbDevam, &QToolButton::clicked, this, guarded([this] { tbDevamClick(); }));
    connect(tbCikis, &QToolButton::clicked, this, guarded([this] { tbCikisClick(); }));
}

void Tfverstable::FormShow()
{
    // Runs on every show, so edits left in Memo1 from an earlier showing are replaced.
    Memo1->setPlainText(Memo2->toPlainText());
}

void Tfverstable::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void Tfverstable::tbDefaultClick()
{
    Memo1->setPlainText(Memo2->toPlainText());
}

void Tfverstable::tbDevamClick()
{
    // Any answer but yes leaves the window open with the edits intact.
    if (u4Mesaj(QStringLiteral("Devam etmek istediğinize emin misiniz?"), QStringLiteral("Uyarı"), 1) == mrYes)
        done(mrOk);
}

void Tfverstable::tbCikisClick()
{
    if (u4Mesaj(QStringLiteral("Versiyon değişikliği işlemini kesmek istediğinize emin misiniz?"),
                QStringLiteral("Soru"), 1)
        == mrYes)
        done(mrCancel);
}

bool showChangedTablesList(QStringList& tables)
{
    Tfverstable f;
    // Memo2 has to be filled before FormShow copies it; the show event inside exec() then copies
    // the same text again.
    f.Memo2->setPlainText(tables.join(u'\n'));
    f.FormShow();
    // Any result other than mrOk leaves the caller's list untouched.
    if (dialogHost().modal(QStringLiteral("Tfverstable"), [&f]() { return f.exec(); }) != mrOk) return false;
    // Blank lines are kept as empty entries, so an emptied memo gives a list with one empty
    // string, not an empty list.
    tables = f.Memo1->toPlainText().split(u'\n');
    return true;
}

bool versArgument()
{
    const QStringList args = QCoreApplication::arguments();
    // Entry 0 is the program itself, hence the size check before reading entry 1. "/vers" matches
    // too, but not in a later position.
    return args.size() > 1 && args.at(1).toUpper() == QLatin1String("/VERS");
}

} // namespace vx
