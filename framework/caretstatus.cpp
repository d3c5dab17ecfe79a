/*
 * Turns the text cursor's zero-based block and offset into a one-based line and column text.
 */
#include "framework/caretstatus.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace vx {

QString caretStatusText(const QPlainTextEdit& Memo)
{
    const QTextCursor c = Memo.textCursor();
    return QStringLiteral("Satır %1 : Sütun %2").arg(c.blockNumber() + 1).arg(c.positionInBlock() + 1);
}

} // namespace vx
