/*
 * Shows a field's RTF as formatted text and hands the user's changes back as plain text. A data
 * change on the link rebuilds the document from the runs that readRtf returns. Typing, cutting and
 * pasting first ask tryEdit, after which any text change marks the link modified and OnUpdateData
 * supplies the new text.
 */
#include "stock/dbrichedit.h"

#include "core/dataset/field.h"
#include "core/rtfreader.h"
#include "framework/editparts.h"
#include "framework/guarded.h"

#include <QColor>
#include <QFont>
#include <QKeyEvent>
#include <QTextDocument>
#include <QTextCharFormat>
#include <QTextCursor>

namespace vx {

DBRichEdit::DBRichEdit(QWidget* parent) : QTextEdit(parent), DataAware(this)
{
    setAcceptRichText(false);
    setTabChangesFocus(true);
    m_link.OnDataChange = [this] { showField(); };
    m_link.OnUpdateData = [this]() -> QVariant { return toPlainText(); };
    connect(this, &QTextEdit::textChanged, this, guarded([this] {
                // The flag keeps showField's own clearing and inserting from counting as edits;
                // without it, merely showing a record would mark the field modified.
                if (!m_showing) m_link.modified();
            }));
}

void DBRichEdit::showField()
{
    const Field* f = field();
    const RtfText text = readRtf(f ? f->asString() : QString());
    m_showing = true;
    clear();
    QTextCursor c(document());
    for (const RtfRun& run : text.runs) {
        QTextCharFormat fmt;
        if (!run.font.isEmpty()) fmt.setFontFamilies({run.font});
        // A run with no positive size is shown at 10 points.
        fmt.setFontPointSize(run.size > 0 ? run.size : 10);
        fmt.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
        fmt.setFontItalic(run.italic);
        fmt.setFontUnderline(run.underline);
        // The colour is packed as 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0. A negative
        // value leaves the default colour.
        if (run.colour >= 0) fmt.setForeground(QColor((run.colour >> 16) & 0xFF, (run.colour >> 8) & 0xFF, run.colour & 0xFF));
        c.insertText(run.text, fmt);
    }
    if (text.runs.isEmpty() && !text.plain.isEmpty()) c.insertText(text.plain);
    document()->setModified(false);
    m_showing = false;
}

void DBRichEdit::kes()
{
    if (textCursor().hasSelection() && tryEdit()) cut();
}

void DBRichEdit::kopyala()
{
    copy();
}

void DBRichEdit::yapistir()
{
    if (tryEdit()) paste();
}

void DBRichEdit::keyPressEvent(QKeyEvent* e)
{
    const bool edits = e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut) || e->key() == Qt::Key_Backspace
                       || e->key() == Qt::Key_Delete || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter
                       || (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !e->text().isEmpty()
                           && e->text().at(0).isPrint());
    // Cursor movement and copying pass without tryEdit, so reading a text doesn't open the record
    // for editing.
    if (edits && !tryEdit()) return;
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
