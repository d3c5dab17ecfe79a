/*
 * Asks the user for one text, in a single line or a memo, and hands it back through value() once
 * the dialog has ended with OK. The basic constructor builds the line editor; the request
 * constructor runs it first and then swaps in a memo where asked. From then on m_memo tells
 * value(), showEvent and btnTamamClick which of the two editors is in use.
 */
#include "framework/u4inputbox.h"

#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace vx {

Tfu4inputboxfrm::Tfu4inputboxfrm(const QString& caption, const QString& prompt, const QString& value, bool password,
                                 QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("fu4inputboxfrm"));
    setWindowTitle(caption);
    setFixedSize(299, 116);

    setListColour(*this);

    m_label = new QLabel(prompt, this);
    m_label->move(35, 17);
    m_label->adjustSize();

    m_edit = new QLineEdit(value, this);
    m_edit->setGeometry(35, 40, 225, m_edit->sizeHint().height());
    if (password) m_edit->setEchoMode(QLineEdit::Password);

    btnTamam = new QPushButton(QStringLiteral("Tamam"), this);
    btnTamam->setObjectName(QStringLiteral("btnTamam"));
    btnTamam->setGeometry(67, 80, 75, 25);
    btnTamam->setDefault(true);
    connect(btnTamam, &QPushButton::clicked, this, guarded(this, &Tfu4inputboxfrm::btnTamamClick));

    btnVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    btnVazgec->setGeometry(163, 80, 75, 25);
    // With auto-default off, Enter still goes to Tamam even while this button has the focus.
    btnVazgec->setAutoDefault(false);
    connect(btnVazgec, &QPushButton::clicked, this, &Tfu4inputboxfrm::reject);
}

Tfu4inputboxfrm::Tfu4inputboxfrm(const InputRequest& r, const QString& value, QWidget* parent)
    : Tfu4inputboxfrm(r.caption, r.prompt, value, r.password, parent)
{
    m_required = r.required;
    if (r.kind == u'M') {
        // The line editor is only hidden, so editor() still returns a valid widget, but its text
        // no longer counts.
        m_edit->hide();
        m_memo = new QPlainTextEdit(value, this);
        m_memo->setGeometry(35, 40, 225, 200);
        // The memo ends at 40 + 200 = 240. The extra 180 pixels take the dialog from 116 to 296
        // and the buttons from 80 to 260, just below it.
        setFixedSize(width(), height() + 180);
        btnTamam->move(btnTamam->x(), btnTamam->y() + 180);
        btnVazgec->move(btnVazgec->x(), btnVazgec->y() + 180);
    }
}

QString Tfu4inputboxfrm::value() const
{
    return m_memo ? m_memo->toPlainText() : m_edit->text();
}

void Tfu4inputboxfrm::showEvent(QShowEvent* e)
{
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    if (m_memo) {
        m_memo->setFocus();
    } else {
        m_edit->setFocus();
        // With the old value selected, typing replaces it at once.
        m_edit->selectAll();
    }
    QDialog::showEvent(e);
}

void Tfu4inputboxfrm::btnTamamClick()
{
    // Spaces alone count as blank here. The entry is emptied and the dialog stays open; an
    // accepted answer is returned untrimmed.
    if (m_required && value().trimmed().isEmpty()) {
        u4Uyari(QStringLiteral("Lütfen bilgi giriniz"));
        if (m_memo) m_memo->clear();
        else m_edit->clear();
        return;
    }
    done(mrOk);
}

void Tfu4inputboxfrm::reject()
{
    // QDialog's own reject would end with 0 instead of the Cancel code.
    done(mrCancel);
}

} // namespace vx
