/*
 * Turns formatted runs into RTF text, and moves runs into and out of a QTextDocument. writeRtf
 * passes over the runs twice: first to collect the font and colour tables, then to write the text
 * with references into those tables. documentRuns and fillDocument mirror each other, with "\n" in
 * the runs standing for a new block whose format is that of the run holding the break.
 */
#include "crm/rtfwriter.h"

#include "core/u4crypto.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

// The letters Windows-1254 holds above ASCII, with their bytes.
const QHash<char16_t, uchar>& cp1254Bytes()
{
    static const QHash<char16_t, uchar> table = [] {
        QHash<char16_t, uchar> t;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const QString s = fromCp1254(QByteArray(1, char(b)));
            if (s.size() == 1 && s.at(0) != QChar(QChar::ReplacementCharacter)) t.insert(s.at(0).unicode(), uchar(b));
        }
        return t;
    }();
    return table;
}

void appendEscaped(QString& out, QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    const QHash<char16_t, uchar>& bytes = cp1254Bytes();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += u'\\';
            out += c;
        } else if (u == u'\t') {
            out += QLatin1String("\\tab ");
        } else if (u < 0x20) {
            // other control characters have no place in a paragraph
        } else if (u < 0x80) {
            out += c;
        } else if (const auto it = bytes.constFind(u); it != bytes.constEnd()) {
            out += QLatin1String("\\'");
            out += QLatin1Char(hex[*it >> 4]);
            out += QLatin1Char(hex[*it & 15]);
        } else {
            // \u takes a signed 16-bit number; the "?" is the replacement older readers show.
            out += QLatin1String("\\u") + QString::number(int(qint16(u))) + u'?';
        }
    }
}

struct State {
    // These defaults repeat the \f0\fs24 of the header in writeRtf (24 half points are 12 pt). If
    // the two differ, a control word the first run needs is left out.
    int font = 0;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int colour = 0; // index in the colour table, 0 = automatic
};

int halfPointsOf(double size)
{
    // RTF sizes are whole half points: 9.5 gives 19, 10.3 gives 20.6 and so 21, and 0 is raised to
    // 1.
    return std::clamp(int(std::lround(size * 2)), 1, 3276);
}

} // namespace

QString writeRtf(const RtfText& text, const QString& DefaultFont)
{
    QList<RtfRun> runs = text.runs;
    if (runs.isEmpty() && !text.plain.isEmpty()) runs.append(RtfRun{text.plain});
    // True for an empty list as well. A run holding only "\n" isn't empty and still gives a
    // document.
    if (std::all_of(runs.cbegin(), runs.cend(), [](const RtfRun& r) { return r.text.isEmpty(); })) return QString();

    QStringList fonts;
    QList<int> colours;
    // Has to finish before any text is written, since the tables come first and the runs refer to
    // them by index. Index 0 is the first run's font, which \deff0 and \f0 select.
    for (RtfRun& r : runs) {
        if (r.font.trimmed().isEmpty()) r.font = DefaultFont;
        if (!fonts.contains(r.font)) fonts << r.font;
        if (r.colour >= 0 && !colours.contains(r.colour & 0xFFFFFF)) colours << (r.colour & 0xFFFFFF);
    }

    QString out;
    out.reserve(256 + text.plain.size() * 2);
    out += QLatin1String("{\\rtf1\\ansi\\ansicpg1254\\deff0\\deflang1055{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i) {
        out += QStringLiteral("{\\f%1\\fnil\\fcharset162 ").arg(i);
        appendEscaped(out, fonts[i]);
        out += QLatin1String(";}");
    }
    // The lone ";" is entry 0, the automatic colour, so the first collected colour is \cf1; that
    // is why the lookup below adds 1.
    out += QLatin1String("}\r\n{\\colortbl ;");
    for (int c : colours)
        out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg((c >> 16) & 255).arg((c >> 8) & 255).arg(c & 255);
    out += QLatin1String("}\r\n\\viewkind4\\uc1\\pard\\f0\\fs24 ");

    State cur;
    for (const RtfRun& r : runs) {
        if (r.text.isEmpty()) continue;
        const State want{int(fonts.indexOf(r.font)), halfPointsOf(r.size), r.bold, r.italic, r.underline,
                         r.colour >= 0 ? int(colours.indexOf(r.colour & 0xFFFFFF)) + 1 : 0};
        QString words;
        // Only differences from the run before are written: right after the header, a bold 10 pt
        // run in font 0 without a colour gives just \fs20\b.
        if (want.font != cur.font) words += QStringLiteral("\\f%1").arg(want.font);
        if (want.halfPoints != cur.halfPoints) words += QStringLiteral("\\fs%1").arg(want.halfPoints);
        if (want.bold != cur.bold) words += want.bold ? QLatin1String("\\b") : QLatin1String("\\b0");
        if (want.italic != cur.italic) words += want.italic ? QLatin1String("\\i") : QLatin1String("\\i0");
        if (want.underline != cur.underline) words += want.underline ? QLatin1String("\\ul") : QLatin1String("\\ulnone");
        if (want.colour != cur.colour) words += QStringLiteral("\\cf%1").arg(want.colour);
        // The space ends the last control word and isn't text. Without it, bold text starting with
        // "0" would read as \b0, bold off.
        if (!words.isEmpty()) out += words + u' ';
        cur = want;
        const QStringList paragraphs = r.text.split(u'\n');
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            if (i > 0) out += QLatin1String("\\par\r\n");
            appendEscaped(out, paragraphs[i]);
        }
    }
    // Every paragraph ends with its mark, the last one too.
    out += QLatin1String("\\par\r\n}");
    return out;
}

namespace {

RtfRun runOf(const QTextCharFormat& f, const QFont& def)
{
    RtfRun r;
    const QStringList families = f.fontFamilies().toStringList();
    r.font = families.isEmpty() ? def.family() : families.first();
    // A default font set in pixels reports a point size of -1; the run then keeps its initial
    // size.
    if (f.hasProperty(QTextFormat::FontPointSize)) r.size = f.fontPointSize();
    else if (def.pointSizeF() > 0) r.size = def.pointSizeF();
    r.bold = f.fontWeight() > QFont::Normal;
    r.italic = f.fontItalic();
    r.underline = f.fontUnderline();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        r.colour = int(f.foreground().color().rgb() & 0xFFFFFF);
    return r;
}

void append(RtfText& t, RtfRun r)
{
    if (r.text.isEmpty()) return;
    // The plain text grows together with the runs, so it stays equal to their joined text;
    // neighbours of the same format become one run.
    t.plain += r.text;
    if (!t.runs.isEmpty() && t.runs.last().sameFormat(r)) t.runs.last().text += r.text;
    else t.runs.append(std::move(r));
}

} // namespace

RtfText documentRuns(const QTextDocument& doc)
{
    RtfText t;
    const QFont def = doc.defaultFont();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // The break before a paragraph carries that paragraph's own format, as fillDocument sets it.
        if (b != doc.begin()) {
            RtfRun br = runOf(b.charFormat(), def);
            br.text = QStringLiteral("\n");
            append(t, std::move(br));
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid()) continue;
            RtfRun r = runOf(frag.charFormat(), def);
            r.text = frag.text();
            // A soft line break inside a block becomes "\n", and so a full paragraph once the runs
            // are written or filled into a document.
            r.text.replace(QChar(QChar::LineSeparator), u'\n');
            r.text.remove(QChar(QChar::ObjectReplacementCharacter));
            append(t, std::move(r));
        }
    }
    return t;
}

void fillDocument(QTextDocument& doc, const RtfText& text)
{
    doc.clear();
    QTextCursor c(&doc);
    bool first = true;
    for (const RtfRun& r : text.runs) {
        QTextCharFormat f;
        if (!r.font.isEmpty()) f.setFontFamilies(QStringList{r.font});
        f.setFontPointSize(r.size);
        f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(r.italic);
        f.setFontUnderline(r.underline);
        if (r.colour >= 0) f.setForeground(QColor::fromRgb(QRgb(r.colour)));
        // The first block exists already and never passes through insertBlock, so its format is
        // set here; otherwise an empty first paragraph would lose its font and size.
        if (first) c.setBlockCharFormat(f);
        first = false;
        const QStringList paragraphs = r.text.split(u'\n');
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            if (i > 0) c.insertBlock(QTextBlockFormat(), f);
            if (!paragraphs[i].isEmpty()) c.insertText(paragraphs[i], f);
        }
    }
}

} // namespace vx
