#pragma once
#include "core/rtfreader.h"

#include <QString>

class QTextDocument;

namespace vx {

// Writes formatted runs as RTF that readRtf, the print engine and word processors read:
// the font and colour tables, \f \fs \b \i \ul \cf, a \par after every paragraph ("\n" in
// the runs), Turkish letters as Windows-1254 \'xx escapes and any other letter as \u.
// A run without a font name takes DefaultFont. Nothing at all gives an empty text, not an
// empty document.
QString writeRtf(const RtfText& text, const QString& DefaultFont = QStringLiteral("Tahoma"));

// The runs of a text document (its default font for characters that name none), and a
// document filled from runs; what neither side knows (alignment, lists, pictures) is left out.
RtfText documentRuns(const QTextDocument& doc);
void fillDocument(QTextDocument& doc, const RtfText& text);

} // namespace vx
