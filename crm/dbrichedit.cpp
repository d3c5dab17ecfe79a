/*
 * Binds a text editor to a long text field through the data link. showField loads the field into
 * the document; an edit by the user marks the link as modified, and fieldText later supplies the
 * value to store. m_showing tells the two directions apart. Typing, pasting and loading a file all
 * ask tryEdit first and leave the text alone when it refuses.
 */
#include "crm/dbrichedit.h"

#include "core/dataset/field.h"
#include "core/db/dberror.h"
#include "core/u4crypto.h"
#include "crm/rtfwriter.h"
#include "framework/editparts.h"
#include "framework/guarded.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>

namespace vx {

DBRichEdit::DBRichEdit(QWidget* parent) : QTextEdit(parent), DataAware(this)
{
    setTabChangesFocus(false);
    m_link.OnDataChange = [this] { showField(); };
    m_link.OnUpdateData = [this]() -> QVariant { return fieldText(); };
    connect(this, &QTextEdit::textChanged, this, guarded([this] {
                // textChanged also fires for text that showField loads; without this test, merely
                // showing a record would mark it as modified.
                if (!m_showing) m_link.modified();
            }));
}

void DBRichEdit::setPlainTextMode(bool plain)
{
    m_plain = plain;
    setAcceptRichText(!plain);
    showField();
}

QString DBRichEdit::fieldText() const
{
    if (m_plain) return toPlainText();
    return writeRtf(documentRuns(*document()), document()->defaultFont().family());
}

void DBRichEdit::showField()
{
    const Field* f = field();
    const QString t = f ? f->asString() : QString();
    m_showing = true;
    if (m_plain) setPlainText(t);
    else fillDocument(*document(), readRtf(t));
    m_showing = false;
}

void DBRichEdit::LoadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("%1 dosyası okunamadı: %2").arg(QFileInfo(path).fileName(), file.errorString()));
    // The file is read before tryEdit is asked, so an unreadable file raises without touching the
    // record's state.
    const QByteArray data = file.readAll();
    if (!tryEdit()) return;
    const bool rtf = data.startsWith("{\\rtf");
    // RTF is ASCII with Windows-1254 escapes; other files are read as UTF-8.
    const QString text = rtf ? fromCp1254(data) : QString::fromUtf8(data);
    if (m_plain) {
        setPlainText(text);
        return;
    }
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (rtf) fillDocument(*document(), readRtf(text));
    else if (suffix == QLatin1String("htm") || suffix == QLatin1String("html")) setHtml(text);
    else setPlainText(text);
}

void DBRichEdit::keyPressEvent(QKeyEvent* e)
{
    // Keys that carry no text and change nothing, such as the arrows, skip tryEdit, so moving
    // through the text starts no edit.
    if (!e->text().isEmpty() || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete
        || e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut)) {
        if (!tryEdit()) return;
    }
    QTextEdit::keyPressEvent(e);
}

void DBRichEdit::insertFromMimeData(const QMimeData* source)
{
    if (tryEdit()) QTextEdit::insertFromMimeData(source);
}

void DBRichEdit::focusOutEvent(QFocusEvent* e)
{
    QTextEdit::focusOutEvent(e);
    if (detail::leftForGood(e)) leave();
}

} // namespace vx
