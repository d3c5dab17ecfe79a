#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

namespace vx {

// A stretch of text with one character format.
struct RtfRun {
    QString text{};
    QString font{};    // name from the font table; empty when the text names none
    double size = 12;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int colour = -1;   // 0xRRGGBB from the colour table; -1 = the automatic colour

    bool sameFormat(const RtfRun& o) const
    {
        return font == o.font && size == o.size && bold == o.bold && italic == o.italic && underline == o.underline
               && colour == o.colour;
    }
};

// What a rich-text memo holds: its plain text (paragraphs end in "\n", the document's last
// paragraph mark gives none) and the same text as formatted runs.
struct RtfText {
    QString plain;
    QList<RtfRun> runs;
};

// Reads RTF as memo fields and files hold it: \'xx bytes in Windows-1254, \u escapes with
// their \uc replacement counts, the font and colour tables, \b \i \ul \fs \f \cf \plain.
// Memos are outside input: broken, truncated or deeply nested text is read as far as it
// goes, in one pass, never raising. A text that does not start with "{\rtf" is plain text.
RtfText readRtf(const QString& memo);
RtfText readRtf(const QByteArray& data); // RTF bytes as cp1254, other bytes as UTF-8

QString rtfPlainText(const QString& memo);
QString rtfPlainText(const QByteArray& data);

} // namespace vx
