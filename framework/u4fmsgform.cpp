/*
 * Lays out a fixed-size message box and turns each way of leaving it into a result code. The
 * constructor builds the picture, the text and all four buttons, still hidden; FormShow places and
 * shows those of the kind each time the dialog appears. Buttons end the dialog through done with
 * their own code, Escape is turned into a click on one of them, and reject covers the remaining
 * way out.
 */
#include "framework/u4fmsgform.h"

#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "framework/listcolour.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>

namespace vx {

namespace {

// The button starts hidden at the left edge; FormShow later gives it its place. The dialog pointer
// in the handler stays valid because the button is the dialog's child and goes with it.
QPushButton* makeButton(QWidget* parent, const QString& caption, const char* name, int result, QDialog* dlg)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(0, 110, 90, 39);
    b->setAutoDefault(true);
    b->hide();
    QObject::connect(b, &QPushButton::clicked, dlg, [dlg, result] { dlg->done(result); });
    return b;
}

} // namespace

Tfu4fmsg::Tfu4fmsg(const QString& text, const QString& caption, int kind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_kind(kind)
{
    setObjectName(QStringLiteral("fu4fmsg"));
    setWindowTitle(caption);
    setFixedSize(411, 163);

    setListColour(*this);

    m_panel = new QWidget(this);
    m_panel->setGeometry(0, 0, 411, 100);
    m_panel->setFocusPolicy(Qt::NoFocus);

    m_picture = new QLabel(m_panel);
    m_picture->setGeometry(13, 22, 64, 64);
    const QStyle::StandardPixmap icon =
        kind == 2 ? QStyle::SP_MessageBoxInformation : QStyle::SP_MessageBoxQuestion;
    m_picture->setPixmap(style()->standardIcon(icon).pixmap(48, 48));
    m_picture->setAlignment(Qt::AlignCenter);

    m_memo = new QTextEdit(m_panel);
    m_memo->setGeometry(411 - 324, 0, 324, 100);
    m_memo->setFrameShape(QFrame::NoFrame);
    m_memo->setReadOnly(true);
    m_memo->setFocusPolicy(Qt::NoFocus);
    m_memo->setTextInteractionFlags(Qt::NoTextInteraction);
    m_memo->viewport()->setAutoFillBackground(false);
    m_memo->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    // Two empty lines above the message.
    m_memo->setPlainText(QStringLiteral("\n\n") + QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Alignment belongs to the text block, and setPlainText makes one block per line, so the whole
    // document has to be selected to centre each line. This must follow setPlainText, which
    // replaces the blocks.
    QTextCursor all(m_memo->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);

    // All four are made whatever the kind, so the public pointers can be used even for a button
    // that is never shown.
    btnTamam = makeButton(this, QStringLiteral("&Tamam"), "btnTamam", mrOk, this);
    btnEvet = makeButton(this, QStringLiteral("&Evet"), "btnEvet", mrYes, this);
    btnHayir = makeButton(this, QStringLiteral("&Hayır"), "btnHayir", mrNo, this);
    btnIptal = makeButton(this, QStringLiteral("&Vazgeç"), "btnIptal", mrCancel, this);
}

void Tfu4fmsg::FormShow()
{
    struct Place {
        QPushButton* button;
        int left;
    };
    QList<Place> shown;
    switch (m_kind) {
    case 1: shown = {{btnEvet, 180}, {btnHayir, 280}}; break;
    case 2: shown = {{btnTamam, 200}}; break;
    case 3: shown = {{btnEvet, 100}, {btnHayir, 200}, {btnIptal, 300}}; break;
    case 4: shown = {{btnTamam, 180}, {btnIptal, 280}}; break;
    default: break;
    }
    for (const Place& p : shown) {
        p.button->move(p.left, 110);
        p.button->show();
    }
    // The first button of the kind gets the focus and, being an auto-default button, also answers
    // Enter: Evet for kinds 1 and 3, Tamam for 2 and 4.
    if (!shown.isEmpty()) shown.first().button->setFocus();
    // Centred on the free area without the taskbar. If that area's centre is (959, 519), the box
    // of 411 by 163 with its own centre (205, 81) moves to (754, 438).
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void Tfu4fmsg::showEvent(QShowEvent* e)
{
    FormShow();
    QDialog::showEvent(e);
}

QPushButton* Tfu4fmsg::escapeButton() const
{
    switch (m_kind) {
    case 1: return btnHayir;
    case 2: return btnTamam;
    case 3:
    case 4: return btnIptal;
    default: return nullptr;
    }
}

// Escape is caught before QDialog sees it, since QDialog would call reject and answer Cancel; kind
// 1 has to give No and kind 2 OK. For a kind without buttons the key is accepted and does nothing.
void Tfu4fmsg::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        if (QPushButton* b = escapeButton()) b->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Reached by the title bar's close button: the answer is Cancel whatever the kind.
void Tfu4fmsg::reject()
{
    // QDialog's own reject would end with 0, which is none of the codes callers expect.
    done(mrCancel);
}

} // namespace vx
