/*
 * Shows lines of text in a maximized preview window with a fixed-pitch font and saves them to a
 * text file on request. ekryazGoster fills Memo1 before handing the form to showModal together
 * with the global fekryaz pointer; the show event then runs FormShow, which sets the colours, the
 * focus and the caret. After that, caret moves keep the status label current. Saving takes the
 * memo's text as it stands, so changes typed into the preview are written too.
 */
#include "reporting/ekryaz.h"

#include "framework/reportform.h"
#include "framework/folders.h"
#include "core/params.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/caretstatus.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "reporting/modalform.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace vx {

Tfekryaz* fekryaz = nullptr;

QFont ekryazFont()
{
    const QStringList families = QFontDatabase::families();
    // Lines laid out with spaces need equal character widths; the style hint and fixed pitch steer
    // Qt to a similar font when the named one is not installed.
    QFont f(families.contains(QStringLiteral("Courier New")) ? QStringLiteral("Courier New") : QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(13);
    return f;
}

Tfekryaz::Tfekryaz(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fekryaz"));
    setWindowTitle(QStringLiteral("Ekran Önizleme"));
    setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(1100, 760);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1 = new BilgiGirisBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    addBarButtons(ToolBar1, this,
                  {ReportButton::own("btnKaydet", QStringLiteral("    &Kaydet     "), QStyle::SP_DialogSaveButton,
                                     [this] { btnKaydetClick(); })
                       .into(&btnKaydet),
                   ReportButton::own("btnCikis", QStringLiteral("Çıkış"), QStyle::SP_DialogCloseButton,
                                     [this] { btnCikisClick(); })
                       .into(&btnCikis)});
    layout->addWidget(ToolBar1);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFont(ekryazFont());
    // Wrapping would break long lines and throw their columns out of alignment.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Memo1, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    m_status = new QLabel(StatusBar1);
    m_status->setMinimumWidth(160);
    StatusBar1->addWidget(m_status);
    layout->addWidget(StatusBar1);

    SaveDialog1 = new QFileDialog(this, QStringLiteral("Kaydet"));
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setNameFilter(QStringLiteral("Yazı Dosyası (*.txt)"));
    // A typed "rapor" comes back from the dialog as "rapor.txt", so the check for an existing file
    // in btnKaydetClick sees the final name.
    SaveDialog1->setDefaultSuffix(QStringLiteral("txt"));
    // The question about an existing file is ours.
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);

    // Key releases and clicks move the caret; its every move refreshes the status.
    connect(Memo1, &QPlainTextEdit::cursorPositionChanged, this, guarded([this] { DurumGuncelle(); }));
}

void Tfekryaz::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Qt does not support exceptions leaving an event handler, so FormShow runs guarded.
    runGuarded([this] { FormShow(); });
}

void Tfekryaz::FormShow()
{
    setListColour(*this);
    Memo1->setFocus();
    Memo1->moveCursor(QTextCursor::Start);
    // Needed besides the signal: a caret already at the start does not move, and the label would
    // stay empty.
    DurumGuncelle();
}

QString Tfekryaz::DurumMetni() const
{
    return caretStatusText(*Memo1);
}

void Tfekryaz::DurumGuncelle()
{
    m_status->setText(DurumMetni());
}

void Tfekryaz::btnKaydetClick()
{
    const QString docPath = u4ParamOku(QStringLiteral("DOCPATH")).trimmed();
    // Read at each save, so a changed DOCPATH takes effect while the window is open; a blank one
    // falls back to the documents folder.
    SaveDialog1->setDirectory(docPath.isEmpty() ? documentsFolder() : docPath);
    if (dialogHost().modal(QStringLiteral("SaveDialog1"), [this] { return SaveDialog1->exec(); }) != QDialog::Accepted) return;
    // value(0) gives an empty string for an empty list, where indexing would be invalid.
    const QString file = SaveDialog1->selectedFiles().value(0);
    if (file.isEmpty()) return;
    if (QFileInfo::exists(file)
        && u4Mesaj(file + QStringLiteral("\r\n\r\ndosyası mevcuttur. Üzerine yazılsın mı"), QStringLiteral("Kaydet"), 1) != mrYes)
        return;
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // save leaves an existing file as it was.
    QSaveFile out(file);
    QString text = Memo1->toPlainText();
    // The memo separates lines with "\n" alone. "A\nB" is written as "A\r\nB\r\n", while an empty
    // memo gives an empty file without a line end.
    text.replace(u'\n', QStringLiteral("\r\n"));
    if (!text.isEmpty()) text += QStringLiteral("\r\n");
    // The steps run in order and stop at the first failure, whose text goes into the error raised.
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit())
        throw std::runtime_error(QStringLiteral("%1: %2").arg(file, out.errorString()).toStdString());
}

void Tfekryaz::btnCikisClick()
{
    accept();
}

void Tfekryaz::keyPressEvent(QKeyEvent* e)
{
    // Escape takes the same way out as the exit button, so the dialog ends accepted; QDialog's own
    // handling would reject it.
    if (e->key() == Qt::Key_Escape) {
        runGuarded([this] { btnCikisClick(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

void ekryazGoster(const QStringList& Lines)
{
    // The form has no parent; the unique_ptr destroys it on return, also when showModal throws.
    auto form = std::make_unique<Tfekryaz>();
    form->Memo1->setPlainText(Lines.join(u'\n'));
    form->setWindowState(Qt::WindowMaximized);
    showModal(QStringLiteral("Tfekryaz"), *form, fekryaz);
}

} // namespace vx
