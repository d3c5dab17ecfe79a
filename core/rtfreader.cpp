/*
 * Turns RTF into plain text and formatted runs in a single forward pass. Reader::run calls step
 * until the text ends; step takes a brace, a control word or symbol, or a stretch of text, and
 * document text reaches the result through text(). A stack of groups holds the current destination
 * and format, so a closing brace restores what was in force before its group. Bytes written as
 * \'xx wait in m_bytes and must be flushed before group, destination or format changes, or they
 * would take on the new one.
 */
#include "core/rtfreader.h"

#include "core/u4crypto.h"

#include <QHash>

#include <algorithm>

namespace vx {

namespace {

enum class Dest { Text, Skip, FontTable, ColourTable };

// A character format in the numbers the text uses, looked up in the tables only when a run is
// made. A font of -1 means none was named, so the \deff font applies; 24 half-points are 12
// points; colour 0 is the automatic colour.
struct Format {
    int font = -1;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int colour = 0;
};

bool sameFormat(const Format& a, const Format& b)
{
    return a.font == b.font && a.halfPoints == b.halfPoints && a.bold == b.bold && a.italic == b.italic
           && a.underline == b.underline && a.colour == b.colour;
}

struct Group {
    Dest dest = Dest::Text;
    int uc = 1;
    Format fmt;
};

// Destinations whose text is not part of the document.
bool skippedDestination(QStringView w)
{
    static const char16_t* const names[] = {u"stylesheet", u"info",      u"pict",        u"object",    u"header",
                                            u"headerl",    u"headerr",   u"headerf",     u"footer",    u"footerl",
                                            u"footerr",    u"footerf",   u"listtable",   u"listoverridetable",
                                            u"themedata",  u"datastore", u"latentstyles", u"xmlnstbl", u"rsidtbl",
                                            u"generator",  u"fldinst",   u"filetbl",     u"revtbl",    u"footnote",
                                            u"colorschememapping", u"pntext", u"pntxta", u"pntxtb"};
    for (const char16_t* n : names)
        if (w == QStringView(n)) return true;
    return false;
}

// Every other character a plain text needs; empty for words that only format.
QStringView symbolOf(QStringView w)
{
    // A table row becomes one line with a tab after each cell: a\cell b\cell\row reads "a", tab,
    // "b", tab, line break.
    if (w == u"par" || w == u"line" || w == u"sect" || w == u"row") return u"\n";
    if (w == u"tab" || w == u"cell") return u"\t";
    if (w == u"emdash") return u"\u2014";
    if (w == u"endash") return u"\u2013";
    if (w == u"bullet") return u"\u2022";
    if (w == u"lquote") return u"\u2018";
    if (w == u"rquote") return u"\u2019";
    if (w == u"ldblquote") return u"\u201C";
    if (w == u"rdblquote") return u"\u201D";
    if (w == u"emspace" || w == u"enspace" || w == u"qmspace") return u" ";
    return {};
}

class Reader {
public:
    explicit Reader(const QString& s) : m_s(s), m_n(s.size()) { m_stack.append(Group{}); }

    RtfText run()
    {
        // Each step moves m_pos by at least one, whatever it finds, so broken input still ends.
        for (m_pos = 0; m_pos < m_n;) step();
        flushBytes();
        // text() adds the same characters to plain and to the last run, so a final line break is
        // cut from both. Only one goes: a\par\par keeps one line break after the "a".
        if (m_out.plain.endsWith(u'\n')) {
            m_out.plain.chop(1);
            RtfRun& last = m_out.runs.last();
            last.text.chop(1);
            if (last.text.isEmpty()) m_out.runs.removeLast();
        }
        return std::move(m_out);
    }

private:
    // Deeper groups are counted in m_overflow instead of stored, which bounds the stack for a text
    // of nothing but opening braces. They share the deepest stored group, and their closing braces
    // lower the count before anything is popped.
    static constexpr int kMaxDepth = 256;

    Group& group() { return m_stack.last(); }

    void step()
    {
        const QChar c = m_s.at(m_pos);
        if (c == u'{') {
            flushBytes();
            m_skip = 0;
            if (m_stack.size() < kMaxDepth) m_stack.append(m_stack.last());
            else ++m_overflow;
            ++m_pos;
            return;
        }
        if (c == u'}') {
            flushBytes();
            m_skip = 0;
            if (m_overflow > 0) --m_overflow;
            else if (m_stack.size() > 1) endGroup();
            ++m_pos;
            return;
        }
        if (c == u'\\') {
            control();
            return;
        }
        ++m_pos;
        // Raw line breaks only wrap the source; they are neither text nor counted as replacement
        // characters.
        if (c == u'\r' || c == u'\n') return;
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        flushBytes();
        if (group().dest != Dest::Text) {
            character(c);
            return;
        }
        // Ordinary text goes out a stretch at a time.
        qsizetype end = m_pos;
        while (end < m_n) {
            const QChar d = m_s.at(end);
            if (d == u'{' || d == u'}' || d == u'\\' || d == u'\r' || d == u'\n') break;
            ++end;
        }
        // m_pos is already past c, hence the -1 and +1: for "abc{" it is 1 and end is 3, so three
        // characters are taken from 0.
        text(QStringView(m_s).mid(m_pos - 1, end - m_pos + 1));
        m_pos = end;
    }

    void endGroup()
    {
        const Group closed = m_stack.takeLast();
        // A font entry may end with its group instead of a semicolon.
        if (closed.dest == Dest::FontTable && m_fontNo >= 0 && !m_fontName.trimmed().isEmpty()) endFont();
    }

    void character(QChar c)
    {
        switch (group().dest) {
        case Dest::Text:
            text(QStringView(&c, 1));
            break;
        case Dest::FontTable:
            if (c == u';') endFont();
            else m_fontName += c;
            break;
        case Dest::ColourTable:
            if (c == u';') {
                // An entry with no \red, \green or \blue is the automatic colour.
                // \colortbl;\red255\green0\blue0; gives -1 at index 0 and 0xFF0000 at index 1,
                // which \cf1 then picks.
                m_colours.append(m_colourSet ? (m_red << 16 | m_green << 8 | m_blue) : -1);
                m_red = m_green = m_blue = 0;
                m_colourSet = false;
            }
            break;
        case Dest::Skip:
            break;
        }
    }

    void endFont()
    {
        if (m_fontNo >= 0) m_fonts.insert(m_fontNo, m_fontName.trimmed());
        m_fontName.clear();
        m_fontNo = -1;
    }

    void text(QStringView t)
    {
        if (t.isEmpty()) return;
        if (group().dest == Dest::FontTable) {
            m_fontName += t;
            return;
        }
        if (group().dest != Dest::Text) return;
        const Format& f = group().fmt;
        m_out.plain += t;
        if (!m_out.runs.isEmpty() && sameFormat(f, m_runFormat)) {
            m_out.runs.last().text += t;
            return;
        }
        RtfRun r;
        // Font and colour are resolved now, so the tables have to come before the text that uses
        // them; an unknown number gives an empty name or -1.
        r.font = m_fonts.value(f.font < 0 ? m_defaultFont : f.font);
        r.size = f.halfPoints / 2.0;
        r.bold = f.bold;
        r.italic = f.italic;
        r.underline = f.underline;
        r.colour = f.colour > 0 ? m_colours.value(f.colour, -1) : -1;
        m_runFormat = f;
        // Different numbers can resolve to the same look, such as \cf0 and a \cf beyond the colour
        // table; the last run then goes on.
        if (!m_out.runs.isEmpty() && m_out.runs.last().sameFormat(r)) {
            m_out.runs.last().text += t;
        } else {
            r.text = t.toString();
            m_out.runs.append(std::move(r));
        }
    }

    void flushBytes()
    {
        if (m_bytes.isEmpty()) return;
        const QString t = fromCp1254(m_bytes);
        m_bytes.clear();
        text(t);
    }

    static int hexDigit(QChar c)
    {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') return u - u'0';
        if (u >= u'a' && u <= u'f') return u - u'a' + 10;
        if (u >= u'A' && u <= u'F') return u - u'A' + 10;
        return -1;
    }

    void control()
    {
        ++m_pos; // the backslash
        if (m_pos >= m_n) return;
        const QChar d = m_s.at(m_pos);
        if (d == u'\'') {
            ++m_pos;
            int v = 0, digits = 0;
            // One hex digit is accepted when no second follows. \'e7 gives 14 * 16 + 7 = 231, the
            // cp1254 byte of ç.
            while (digits < 2 && m_pos < m_n && hexDigit(m_s.at(m_pos)) >= 0) {
                v = v * 16 + hexDigit(m_s.at(m_pos));
                ++m_pos;
                ++digits;
            }
            if (digits == 0) return;
            if (m_skip > 0) {
                --m_skip;
                return;
            }
            if (group().dest == Dest::ColourTable || group().dest == Dest::Skip) return;
            m_bytes += char(v);
            return;
        }
        if (!d.isLetter() || d.unicode() > 0x7F) {
            ++m_pos;
            if (d == u'*') {
                // The whole group is skipped, whatever word follows. In {\f0 Arial{\*\falt
                // Helvetica};} the inner group is dropped and the semicolon still ends the name
                // "Arial".
                group().dest = Dest::Skip;
                return;
            }
            if (m_skip > 0) {
                --m_skip;
                return;
            }
            flushBytes();
            // A backslash at the end of a source line is a paragraph break; with CR LF the CR
            // gives it and step drops the LF. Symbols not named here produce nothing.
            if (d == u'~') text(u"\u00A0");
            else if (d == u'_') text(u"\u2011");
            else if (d == u'\\' || d == u'{' || d == u'}') character(d);
            else if (d == u'\r' || d == u'\n') text(u"\n");
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_n && m_s.at(m_pos).unicode() < 0x80 && m_s.at(m_pos).isLetter()) ++m_pos;
        const QStringView word = QStringView(m_s).mid(start, m_pos - start);
        bool hasArg = false;
        bool negative = false;
        long long arg = 0;
        if (m_pos < m_n && m_s.at(m_pos) == u'-') {
            negative = true;
            ++m_pos;
        }
        while (m_pos < m_n && m_s.at(m_pos).isDigit() && m_s.at(m_pos).unicode() < 0x80) {
            // The limit keeps the number below 1,000,000,000, so it fits an int; further digits
            // are still consumed rather than read as text.
            if (arg < 100000000) arg = arg * 10 + (m_s.at(m_pos).unicode() - u'0');
            hasArg = true;
            ++m_pos;
        }
        if (negative) arg = -arg;
        // One space belongs to the control word as its delimiter; a second one is text.
        if (m_pos < m_n && m_s.at(m_pos) == u' ') ++m_pos;
        word_(word, hasArg, int(arg));
    }

    void word_(QStringView w, bool hasArg, int arg)
    {
        Group& g = group();
        // Tested before the check for skipped groups because pictures, which are skipped, can hold
        // binary data, and a brace inside it would upset the group stack.
        if (w == u"bin") {
            // Binary data: that many characters follow, whatever they are.
            m_pos = std::min<qsizetype>(m_n, m_pos + std::max(0, arg));
            return;
        }
        if (g.dest == Dest::Skip) return;
        if (w == u"fonttbl") {
            flushBytes();
            g.dest = Dest::FontTable;
            return;
        }
        if (w == u"colortbl") {
            flushBytes();
            g.dest = Dest::ColourTable;
            return;
        }
        if (skippedDestination(w)) {
            flushBytes();
            g.dest = Dest::Skip;
            return;
        }
        if (g.dest == Dest::ColourTable) {
            if (w == u"red") m_red = std::clamp(arg, 0, 255);
            else if (w == u"green") m_green = std::clamp(arg, 0, 255);
            else if (w == u"blue") m_blue = std::clamp(arg, 0, 255);
            else return;
            m_colourSet = true;
            return;
        }
        if (w == u"f") {
            if (g.dest == Dest::FontTable) {
                // Entries need not have groups of their own: a new \f also closes a name that had
                // no semicolon.
                if (m_fontNo >= 0 && !m_fontName.trimmed().isEmpty()) endFont();
                m_fontNo = arg;
                m_fontName.clear();
            } else {
                flushBytes();
                g.fmt.font = arg;
            }
            return;
        }
        if (g.dest == Dest::FontTable) return;
        if (w == u"u") {
            flushBytes();
            const int unit = arg < 0 ? arg + 65536 : arg;
            if (unit > 0 && unit <= 0xFFFF) {
                const QChar ch{char16_t(unit)};
                text(QStringView(&ch, 1));
            }
            m_skip = g.uc;
            return;
        }
        if (w == u"deff") {
            m_defaultFont = arg;
            return;
        }
        if (w == u"uc") {
            g.uc = std::clamp(arg, 0, 16);
            return;
        }
        const QStringView sym = symbolOf(w);
        if (!sym.isEmpty()) {
            flushBytes();
            if (m_skip > 0) {
                --m_skip;
                return;
            }
            text(sym);
            return;
        }
        const bool on = !hasArg || arg != 0;
        if (w == u"b" || w == u"i" || w == u"ul" || w == u"ulnone" || w == u"fs" || w == u"cf" || w == u"plain"
            || w == u"uld" || w == u"uldb" || w == u"ulw" || w == u"ulwave" || w == u"uldash" || w == u"ulth")
            flushBytes();
        // A zero, negative or missing \fs number falls back to 24, and the largest is 3276
        // half-points, 1638 points. Words handled nowhere, such as \pard, have no effect.
        if (w == u"b") g.fmt.bold = on;
        else if (w == u"i") g.fmt.italic = on;
        else if (w == u"ul") g.fmt.underline = on;
        else if (w == u"uld" || w == u"uldb" || w == u"ulw" || w == u"ulwave" || w == u"uldash" || w == u"ulth")
            g.fmt.underline = on;
        else if (w == u"ulnone") g.fmt.underline = false;
        else if (w == u"fs") g.fmt.halfPoints = arg > 0 ? std::min(arg, 3276) : 24;
        else if (w == u"cf") g.fmt.colour = std::max(0, arg);
        else if (w == u"plain") g.fmt = Format{};
    }

    // Held by reference: the memo must outlive the Reader, as it does in readRtf.
    const QString& m_s;
    const qsizetype m_n;
    qsizetype m_pos = 0;
    QList<Group> m_stack;
    int m_overflow = 0;
    int m_skip = 0; // replacement characters still to drop after \u
    QByteArray m_bytes;
    QHash<int, QString> m_fonts;
    int m_fontNo = -1;
    int m_defaultFont = -1;
    QString m_fontName;
    QList<int> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSet = false;
    RtfText m_out;
    Format m_runFormat; // the format the last run was made from
};

bool isRtf(QStringView s)
{
    // The prefix must be at the very start; a leading space or line break makes the memo plain
    // text.
    return s.startsWith(u"{\\rtf");
}

} // namespace

RtfText readRtf(const QString& memo)
{
    if (!isRtf(memo)) {
        RtfText t;
        t.plain = memo;
        if (!memo.isEmpty()) t.runs.append(RtfRun{memo});
        return t;
    }
    return Reader(memo).run();
}

RtfText readRtf(const QByteArray& data)
{
    return readRtf(data.startsWith("{\\rtf") ? fromCp1254(data) : QString::fromUtf8(data));
}

QString rtfPlainText(const QString& memo)
{
    return readRtf(memo).plain;
}

QString rtfPlainText(const QByteArray& data)
{
    return readRtf(data).plain;
}

} // namespace vx
