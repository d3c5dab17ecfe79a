#pragma once
#include <QString>

class QPlainTextEdit;

namespace vx {

// "Satır %d : Sütun %d" of the memo's caret, both counted from 1 (the memo windows' status).
QString caretStatusText(const QPlainTextEdit& Memo);

} // namespace vx
