/*
 * Fills the first sheet of an .xlsx template and writes it back with the rest of the workbook
 * kept. The constructor reads the sheet's rows, styles and strings into Impl; the setters change
 * that row map, and insertRow moves its rows and notes the row number in `inserts`. Formulas,
 * ranges and anchors keep the template's numbers until they are read or saved, when they are taken
 * through `inserts` in order. save() streams the original XML, swaps in the new rows, then
 * corrects the other parts and closes the container. Row numbers given to the methods count the
 * insertions made before.
 */
#include "reporting/xlsxtemplate.h"

#include "framework/xlsxdump.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "reporting/zipparts.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdlib>
#include <cstring>

namespace vx {

namespace {

using Attrs = QList<std::pair<QString, QString>>;

// Quotes stay as they are, which element text allows; an attribute value needs escapeAttr.
QString escapeText(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        default: out += c;
        }
    }
    return out;
}

// The quotes are replaced after escapeText has run. The other way round, the "&" of "&quot;" would
// be escaped a second time.
QString escapeAttr(const QString& s)
{
    return escapeText(s).replace(u'"', QLatin1String("&quot;"));
}

// A text as a cell may hold it: line breaks as "\n", no control characters XML cannot
// carry, and a literal "_xHHHH_" kept from being read as an escape.
QString cellText(const QString& s)
{
    // A reader of the format turns "_x0041_" into "A". Written as "_x005F_x0041_", the first
    // underscore is itself the escape, and the text comes back as it was typed.
    static const QRegularExpression escapeLike(QStringLiteral("_(x[0-9A-Fa-f]{4}_)"));
    QString t = s;
    // The pair goes first: replacing a lone "\r" before it would turn each "\r\n" into two line
    // breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    QString out;
    out.reserve(t.size());
    for (const QChar c : t)
        if (c.unicode() >= 0x20 || c == u'\n' || c == u'\t') out += c;
    return out.replace(escapeLike, QStringLiteral("_x005F_\\1"));
}

// Each attribute brings its own leading space, so the result can stand right after a tag's name
// and an empty list adds nothing.
QString attrsText(const Attrs& attrs)
{
    QString out;
    for (const auto& [k, v] : attrs) out += u' ' + k + QLatin1String("=\"") + escapeAttr(v) + u'"';
    return out;
}

// A missing attribute and an empty one both answer with an empty text, and the callers treat them
// alike.
QString attr(const Attrs& attrs, const QString& key)
{
    for (const auto& [k, v] : attrs)
        if (k == key) return v;
    return QString();
}

// Changes a value in place, so the attribute keeps its position; a new key goes to the end.
void setAttr(Attrs& attrs, const QString& key, const QString& value)
{
    for (auto& [k, v] : attrs)
        if (k == key) {
            v = value;
            return;
        }
    attrs.append({key, value});
}

void removeAttr(Attrs& attrs, const QString& key)
{
    attrs.removeIf([&](const std::pair<QString, QString>& a) { return a.first == key; });
}

// A reader that processes namespaces reports their declarations apart from the attributes. They
// are put back as xmlns attributes, because the prefixes of a copied element would otherwise be
// unbound.
Attrs readerAttrs(const QXmlStreamReader& r)
{
    Attrs out;
    for (const QXmlStreamNamespaceDeclaration& ns : r.namespaceDeclarations())
        out.append({ns.prefix().isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + ns.prefix().toString(),
                    ns.namespaceUri().toString()});
    for (const QXmlStreamAttribute& a : r.attributes()) out.append({a.qualifiedName().toString(), a.value().toString()});
    return out;
}

// Lets a tag be recognised whatever prefix the file uses: "x:row" and "row" both give "row".
QString localName(QStringView qualified)
{
    const qsizetype i = qualified.indexOf(u':');
    return (i < 0 ? qualified : qualified.mid(i + 1)).toString();
}

// Copies XML token by token; a start tag is closed by "/>" when its element is empty.
class XmlCopy {
public:
    // Writes into the caller's string, which has to outlive the copier.
    explicit XmlCopy(QString& out) : m_out(out) {}
    // Leaves the tag without its ">" and sets m_open. The next call decides: end() makes it "/>",
    // anything else closes it through flush().
    void start(const QString& name, const Attrs& attrs)
    {
        flush();
        m_out += u'<' + name + attrsText(attrs);
        m_open = true;
    }
    void end(const QString& name)
    {
        if (m_open) {
            m_out += QLatin1String("/>");
            m_open = false;
        } else {
            m_out += QLatin1String("</") + name + u'>';
        }
    }
    // The text goes in unescaped, so the caller escapes it. Even an empty text closes a pending
    // start tag, giving "<f></f>" in place of "<f/>"; callers that want the short form skip the
    // call.
    void raw(const QString& text)
    {
        flush();
        m_out += text;
    }
    // The current token of the reader, as it came.
    void token(QXmlStreamReader& r)
    {
        // The reader has already decoded entities, so text is escaped again here. The declaration
        // is written as UTF-8 whatever the source said, since the finished string is encoded with
        // toUtf8(). Token types not listed are dropped.
        switch (r.tokenType()) {
        case QXmlStreamReader::StartDocument:
            raw(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"));
            break;
        case QXmlStreamReader::StartElement: start(r.qualifiedName().toString(), readerAttrs(r)); break;
        case QXmlStreamReader::EndElement: end(r.qualifiedName().toString()); break;
        case QXmlStreamReader::Characters: raw(escapeText(r.text().toString())); break;
        case QXmlStreamReader::Comment: raw(QLatin1String("<!--") + r.text().toString() + QLatin1String("-->")); break;
        case QXmlStreamReader::ProcessingInstruction:
            raw(QLatin1String("<?") + r.processingInstructionTarget().toString() + u' ' + r.processingInstructionData().toString() +
                QLatin1String("?>"));
            break;
        default: break;
        }
    }
    // The current element with all it holds.
    void element(QXmlStreamReader& r)
    {
        // The reader must stand on a start tag. The comma expression advances it just while the
        // element is still open, so it ends on the matching end tag and the caller's next
        // readNext() goes on behind it.
        int depth = 0;
        do {
            token(r);
            if (r.isStartElement()) ++depth;
            else if (r.isEndElement()) --depth;
        } while (depth > 0 && !r.atEnd() && (r.readNext(), true));
    }
    // Has to run before the output is used when a start tag may have been the last thing written;
    // otherwise its ">" would be missing.
    void flush()
    {
        if (m_open) {
            m_out += u'>';
            m_open = false;
        }
    }

private:
    QString& m_out;
    bool m_open = false;
};

// "B3" → row 3, column 2; false for anything else.
bool parseRef(QStringView ref, int& row, int& col)
{
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter()) ++i;
    // One to three letters and at least one character after them; a bare "B", a bare "3" and a
    // "$B$3" are all refused.
    if (i == 0 || i > 3 || i == ref.size()) return false;
    col = xlsxColumnNumber(ref.left(i).toString().toUpper());
    bool ok = false;
    row = ref.mid(i).toInt(&ok);
    return ok && row > 0 && col > 0;
}

QString xmlError(const QString& part, const QXmlStreamReader& r)
{
    return QStringLiteral("%1 okunamadı: %2").arg(part, r.errorString());
}

} // namespace

// The row comes first in the arguments and last in the text: (3, 2) gives "B3".
QString xlsxCellRef(int row, int col)
{
    return xlsxColumnLetter(col) + QString::number(row);
}

namespace {

// One end of a reference: a cell, a whole row (no column) or a whole column (no row), as
// the formula spells it; an end that did not change is written back as it stood.
struct RefEnd {
    // A zero in `col` or `row` marks the half that is absent. The letters are kept as typed, so a
    // lower case reference that does not move stays lower case.
    QString letters;
    int col = 0, row = 0;
    bool colAbs = false, rowAbs = false;
};

// `e` tells which halves exist and which carry "$"; `col` and `row` are the new numbers. "$b5"
// moved to row 6 becomes "$b6", its letters untouched because the column did not change.
QString refEndText(const RefEnd& e, int col, int row)
{
    QString out;
    if (e.col) out += (e.colAbs ? QStringLiteral("$") : QString()) + (col == e.col ? e.letters : xlsxColumnLetter(col));
    if (e.row) out += (e.rowAbs ? QStringLiteral("$") : QString()) + QString::number(row);
    return out;
}

bool nameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'.';
}

// What may not follow a reference for it to be one (a name, a call, a sheet's name).
bool refTail(const QString& f, qsizetype k)
{
    // LOG10( shows the need: LOG is a valid column, so LOG10 would pass for a cell if the bracket
    // after it were not looked at. In the same way Q1! is a sheet named Q1.
    return k < f.size() && (nameChar(f[k]) || f[k] == u'(' || f[k] == u'!');
}

// A cell ($A$5, XY12) at i.
bool cellAt(const QString& f, qsizetype i, RefEnd& e, qsizetype& end)
{
    const qsizetype n = f.size();
    qsizetype j = i;
    e.colAbs = j < n && f[j] == u'$';
    if (e.colAbs) ++j;
    const qsizetype letters = j;
    while (j < n && f[j].isLetter() && f[j].unicode() < 128) ++j;
    // On false, `e` may be half filled, so callers use it just after a true answer or let lineAt
    // reset it.
    if (j - letters < 1 || j - letters > 3) return false;
    e.letters = f.mid(letters, j - letters);
    e.col = xlsxColumnNumber(e.letters.toUpper());
    e.rowAbs = j < n && f[j] == u'$';
    if (e.rowAbs) ++j;
    const qsizetype digits = j;
    while (j < n && f[j].isDigit()) ++j;
    // The last column is 16384 (XFD), so XFE1 is taken for a name.
    if (j == digits || refTail(f, j) || e.col < 1 || e.col > 16384) return false;
    e.row = f.mid(digits, j - digits).toInt();
    end = j;
    return e.row > 0;
}

// A whole row's number ($5, 12) or a whole column's letters ($A, XFD) at i.
bool lineAt(const QString& f, qsizetype i, bool column, RefEnd& e, qsizetype& end)
{
    const qsizetype n = f.size();
    qsizetype j = i;
    const bool abs = j < n && f[j] == u'$';
    if (abs) ++j;
    const qsizetype from = j;
    while (j < n && (column ? f[j].isLetter() && f[j].unicode() < 128 : f[j].isDigit())) ++j;
    if (j == from || refTail(f, j) || (j < n && f[j] == u'$')) return false;
    // Clears what an earlier cellAt try left in `e`; a stale row or column would otherwise be
    // written out with this reference.
    e = RefEnd{};
    if (column) {
        if (j - from > 3) return false;
        e.letters = f.mid(from, j - from);
        e.col = xlsxColumnNumber(e.letters.toUpper());
        e.colAbs = abs;
        if (e.col < 1 || e.col > 16384) return false;
    } else {
        e.row = f.mid(from, j - from).toInt();
        e.rowAbs = abs;
        if (e.row < 1) return false;
    }
    end = j;
    return true;
}

// A reference at i: a cell, a range of cells, of whole rows (5:7) or of whole columns (A:C).
int referenceAt(const QString& f, qsizetype i, RefEnd& a, RefEnd& b, qsizetype& end)
{
    qsizetype e1 = 0, e2 = 0;
    // Cells are tried first. When no cell follows the colon, as in A1:INDEX(B:B,3), A1 alone is
    // answered and editRefs goes on from the colon.
    if (cellAt(f, i, a, e1)) {
        if (e1 < f.size() && f[e1] == u':' && cellAt(f, e1 + 1, b, e2)) {
            end = e2;
            return 2;
        }
        end = e1;
        return 1;
    }
    // A lone "A" or "5" is a name or a number, so a whole column or row counts just as a pair
    // around a colon, with both ends of the same kind.
    for (const bool column : {true, false})
        if (lineAt(f, i, column, a, e1) && e1 < f.size() && f[e1] == u':' && lineAt(f, e1 + 1, column, b, e2)) {
            end = e2;
            return 2;
        }
    return 0;
}

// Each reference of a formula through `edit`, told the sheet's name before it (empty for
// none) and whether that sheet lies in another workbook; texts in quotes, structured
// references in brackets and names stay as they are.
using RefEdit = std::function<void(RefEnd&, int& col, int& row, const QString& qualifier, bool external)>;

// A sheet's name at i, 'quoted' ('' inside) or plain; `closed` false for a quote left open.
// A plain name that is a cell reference (the A1 of A1:'B'!C1) is none.
bool sheetNameAt(const QString& f, qsizetype i, QString& name, qsizetype& end, bool& closed)
{
    const qsizetype n = f.size();
    closed = true;
    if (i < n && f[i] == u'\'') {
        qsizetype close = i + 1;
        // Steps over doubled quotes to the closing one: 'It''s' ends at its last quote and gives
        // the name It's.
        for (;;) {
            close = f.indexOf(u'\'', close);
            if (close < 0 || close + 1 >= n || f[close + 1] != u'\'') break;
            close += 2;
        }
        if (close < 0) {
            closed = false;
            return false;
        }
        name = f.mid(i + 1, close - i - 1).replace(QLatin1String("''"), QLatin1String("'"));
        end = close + 1;
        return true;
    }
    // A plain name starts with a letter or an underscore; a sheet whose name starts otherwise is
    // quoted in a formula.
    if (i >= n || !(f[i].isLetter() || f[i] == u'_')) return false;
    qsizetype e = i;
    while (e < n && nameChar(f[e])) ++e;
    RefEnd cell;
    qsizetype cellEnd = 0;
    // In A1:'B'!C1 the A1 is a cell and must not become the start of a span of sheets. In Q1!A1
    // the Q1 stays a name, because cellAt refuses it before "!".
    if (cellAt(f, i, cell, cellEnd) && cellEnd == e) return false;
    name = f.mid(i, e - i);
    end = e;
    return true;
}

// One pass from left to right in which each branch copies or rewrites a piece and moves `i` behind
// it. `edit` gets the column and row by reference and changes them there; everything that is not a
// reference is copied character for character.
QString editRefs(const QString& formula, const RefEdit& edit)
{
    QString out;
    out.reserve(formula.size() + 8);
    const qsizetype n = formula.size();
    // Moves `i` and writes to `out` just when a reference is found, so a caller may try it and go
    // on from the same place. A range calls `edit` twice, once for each end.
    auto reference = [&](qsizetype& i, const QString& qualifier, bool external) {
        RefEnd ends[2];
        qsizetype end = 0;
        const int count = referenceAt(formula, i, ends[0], ends[1], end);
        if (!count) return false;
        for (int k = 0; k < count; ++k) {
            int col = ends[k].col, row = ends[k].row;
            edit(ends[k], col, row, qualifier, external);
            if (k) out += u':';
            out += refEndText(ends[k], col, row);
        }
        i = end;
        return true;
    };
    bool quoted = false;
    for (qsizetype i = 0; i < n;) {
        const QChar c = formula[i];
        // A doubled quote inside a text switches the state off and on again, so the text goes on
        // without special handling.
        if (c == u'"') {
            quoted = !quoted;
            out += c;
            ++i;
            continue;
        }
        if (quoted) {
            out += c;
            ++i;
            continue;
        }
        if (c == u'[') {
            // A workbook's number ([1]) or a table's columns ([[#This Row],[KDV18]]); ' escapes.
            qsizetype e = i, depth = 0;
            // Brackets nest, so the depth is counted, and the character after an apostrophe is
            // skipped as escaped. If the bracket never closes, the rest of the formula is copied
            // and the loop ends.
            for (; e < n; ++e) {
                if (formula[e] == u'\'') ++e;
                else if (formula[e] == u'[') ++depth;
                else if (formula[e] == u']' && --depth == 0) break;
            }
            out += formula.mid(i, e + 1 - i);
            i = e + 1;
            continue;
        }
        // A reference or a name can start just where the character before is not part of one.
        // After "!" the sheet branch has already tried; in Data!Total the word Total is then
        // copied letter by letter.
        const QChar prev = i > 0 ? formula[i - 1] : QChar();
        const bool boundary = i == 0 || !(nameChar(prev) || prev == u'!');
        // A sheet's name before "!", or a span of sheets: 'A:C', A:C, A:'C' or 'A':'C'.
        QString qualifier;
        qsizetype after = -1;
        qsizetype e = 0;
        // `after` stays -1 unless a "!" is found, and is then the place right behind it. An
        // unquoted sheet name must begin at a boundary; a quoted one may begin anywhere outside a
        // text.
        if (c == u'\'' || (boundary && (c.isLetter() || c == u'_'))) {
            bool closed = true;
            if (sheetNameAt(formula, i, qualifier, e, closed)) {
                QString last;
                qsizetype e2 = 0;
                bool closed2 = true;
                if (e + 1 < n && formula[e] == u':' && sheetNameAt(formula, e + 1, last, e2, closed2) && e2 < n && formula[e2] == u'!') {
                    // Both ends are joined by a colon, which namesSheet splits again: 'Jan:Mar'!A1
                    // and Jan:Mar!A1 give the same qualifier.
                    qualifier += u':' + last;
                    after = e2 + 1;
                } else if (e < n && formula[e] == u'!') {
                    after = e + 1;
                }
            }
            // With no closing quote nothing behind it can be told apart, so the rest is copied
            // unchanged.
            if (!closed) {
                out += formula.mid(i);
                break;
            }
            if (after < 0 && c == u'\'') {
                // A quoted text that names no sheet.
                out += formula.mid(i, e - i);
                i = e;
                continue;
            }
        }
        if (after >= 0) {
            // "[1]Name!" is a sheet of another workbook.
            const bool external = prev == u']' || qualifier.startsWith(u'[');
            out += formula.mid(i, after - i);
            i = after;
            // The answer is not needed: when a defined name follows the "!", `i` has not moved and
            // the loop copies the name.
            reference(i, qualifier, external);
            continue;
        }
        if (boundary && (c == u'$' || c.isLetterOrNumber())) {
            if (reference(i, QString(), false)) continue;
            // A name or a number: copied whole, so that its tail is not read as a reference.
            qsizetype e = i + 1;
            while (e < n && (nameChar(formula[e]) || formula[e] == u'$')) ++e;
            // 1.5E3 goes through in one piece here, so the E3 in it is not taken for a cell.
            out += formula.mid(i, e - i);
            i = e;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Whether a sheet's name before "!" takes in `sheet`: the same name, or a span of sheets
// "First:Last" with it at one end or between them in the workbook's order.
bool namesSheet(const QString& qualifier, const QString& sheet, const QStringList& order)
{
    // Sheet names compare without regard to case. With the order Jan, Feb, Mar the span Jan:Mar
    // takes in Feb, as 0 <= 1 <= 2; min and max let a span written backwards work as well. An end
    // that is not in `order` gives -1 and so false, unless `sheet` is itself an end.
    const QStringList span = qualifier.split(u':');
    if (span.size() == 1) return qualifier.compare(sheet, Qt::CaseInsensitive) == 0;
    if (span.size() != 2) return false;
    if (span[0].compare(sheet, Qt::CaseInsensitive) == 0 || span[1].compare(sheet, Qt::CaseInsensitive) == 0) return true;
    const auto at = [&](const QString& name) {
        for (qsizetype k = 0; k < order.size(); ++k)
            if (order[k].compare(name, Qt::CaseInsensitive) == 0) return k;
        return qsizetype(-1);
    };
    const qsizetype a = at(span[0]), b = at(span[1]), self = at(sheet);
    return a >= 0 && b >= 0 && self >= 0 && self >= std::min(a, b) && self <= std::max(a, b);
}

} // namespace

// `unqualified` tells whether references without a sheet name belong to the sheet whose rows move.
// Rows from `row` on move by `by`, "$" or not: inserting at 5 turns SUM(A3:$A$7) into SUM(A3:$A$8)
// and leaves A4 alone. A whole column has row 0 and stays.
QString xlsxShiftRows(const QString& formula, int row, int by, const QString& sheet, bool unqualified, const QStringList& sheets)
{
    return editRefs(formula, [&](RefEnd&, int&, int& r, const QString& qualifier, bool external) {
        const bool move = qualifier.isEmpty() ? unqualified : !external && !sheet.isEmpty() && namesSheet(qualifier, sheet, sheets);
        if (move && r >= row) r += by;
    });
}

// Does what copying a formula to another cell does: relative halves move, "$" halves stay, and
// sheet names play no part. Two rows down and one column right, A1+$B$2 becomes B3+$B$2.
QString xlsxOffsetFormula(const QString& formula, int rows, int cols)
{
    return editRefs(formula, [&](RefEnd& e, int& c, int& r, const QString&, bool) {
        // Clamping keeps the result a valid reference at the sheet's edges. The test on e.col
        // leaves a whole row's missing column at 0, which refEndText takes as absent.
        if (e.col && !e.colAbs) c = std::clamp(c + cols, 1, 16384);
        if (e.row && !e.rowAbs) r = std::clamp(r + rows, 1, kXlsxMaxRows);
    });
}

namespace {

// A shared formula's group: the text its first cell holds and where that cell stands.
struct SharedFormula {
    // For this sheet the place is the template's, from before any insertion, so a distance between
    // cells must be taken from template rows too.
    QString text;
    int row = 0, col = 0;
};

// A cell's formula element: its text and, when shared, its group (si) and whether it is
// the group's first cell, which holds the text.
struct CellFormula {
    QString text, si;
    bool shared = false, master = false;
};

// The attributes are read before the text, because readElementText() moves the reader to </f>. The
// group's first cell is known by its text; the other members carry just the group's number.
CellFormula formulaOf(QXmlStreamReader& r)
{
    CellFormula f;
    f.shared = r.attributes().value(QLatin1String("t")) == QLatin1String("shared");
    f.si = r.attributes().value(QLatin1String("si")).toString();
    f.text = r.readElementText();
    f.master = f.shared && !f.text.isEmpty();
    return f;
}

// The cell's content may hold several elements side by side, so a root is put around it to make it
// readable. Without a formula the answer is empty.
CellFormula formulaOf(const QString& inner)
{
    QXmlStreamReader r(QStringLiteral("<x>") + inner + QStringLiteral("</x>"));
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("f")) return formulaOf(r);
    return {};
}

// Where the cells of a sheet's XML stand while it is read: a row or cell without its
// number follows the one before.
struct CellCursor {
    int row = 0, col = 0;
    // Must see each start tag in document order, or cells without a reference would be counted
    // wrongly. A new row sets the column back to 0, so its first such cell becomes column 1.
    void step(const QXmlStreamReader& r)
    {
        const QString name = localName(r.qualifiedName());
        const QStringView ref = r.attributes().value(QLatin1String("r"));
        if (name == QLatin1String("row")) {
            const int no = ref.toInt();
            row = no > 0 ? no : row + 1;
            col = 0;
        } else if (name == QLatin1String("c")) {
            int rr = 0, cc = 0;
            if (parseRef(ref, rr, cc)) row = rr, col = cc;
            else ++col;
        }
    }
};

// A shared formula's attributes taken off, for a cell that holds its formula itself.
void unshare(Attrs& a)
{
    // "ref" goes as well: it is the range of the whole group and means nothing on a formula that
    // stands alone.
    for (const char* k : {"t", "si", "ref"}) removeAttr(a, QLatin1String(k));
}

} // namespace

// Two numberings live here side by side. The keys of `rows` are current rows and change with each
// insertRow; Cell::fromRow, the places in sharedFormulas and the texts in `merges` stay as the
// template had them and go through mapRow or mapRange when needed.
struct XlsxTemplate::Impl {
    struct Cell {
        // `inner` is finished XML and is written without escaping unless the cell is a formula, so
        // whoever fills it must escape the text first. `extra` holds the remaining attributes,
        // already escaped and with their leading spaces.
        QString s, t, extra, inner;
        bool formula = false;
        int fromRow = 0; // the template's row of a formula
    };
    struct Row {
        Attrs attrs; // without r and spans
        std::map<int, Cell> cells;
    };
    struct Xf {
        Attrs attrs, alignment;
        // The children other than alignment, as XML. Alignment is kept apart so that setWrap can
        // change it in a copy.
        QString rest;
    };

    QString path;
    std::unique_ptr<ZipParts> zip;
    QString sheetPart, stylesPart = QStringLiteral("xl/styles.xml");
    QByteArray sheetXml, stylesXml, workbookXml, relsXml, typesXml;
    QString sheetName;
    QStringList sheetOrder;  // the workbook's sheets' names, in their order
    QStringList otherSheets; // the workbook's other sheets' parts
    QStringList shared;
    std::map<int, Row> rows;
    std::vector<Xf> xfs;
    // How many styles the template had; those from this index on were added by setWrap and are
    // what newStyles appends.
    int baseXfCount = 0;
    QHash<int, int> wrapOf;    // style → its wrapping copy
    std::vector<int> inserts;  // rows inserted, in order
    QHash<QString, SharedFormula> sharedFormulas; // this sheet's, as read
    // Stays true once a formula has been read, even if its cell is overwritten later, since the
    // calculation chain may still name that cell.
    bool hadFormulas = false;
    // Set by the const foreignPart while the other sheets are written, which is why save() builds
    // the workbook part after them.
    mutable bool recompute = false; // values of other sheets' formulas dropped
    QStringList merges;        // as read, mapped when written
    std::map<int, double> widths; // column → width, from <cols>
    double defaultWidth = 8.43;

    // The container's errors as the workbook's.
    QByteArray entry(const QString& name, bool required)
    {
        try {
            return zip->read(name, required);
        } catch (const ZipPartsError& e) {
            throw XlsxTemplateError(e.what());
        }
    }

    void replace(const QString& name, const QByteArray& data)
    {
        try {
            zip->write(name, data);
        } catch (const ZipPartsError& e) {
            throw XlsxTemplateError(e.what());
        }
    }

    // Each insertion counts in the numbering of its moment, so the order matters. With inserts 5
    // and then 3, row 5 goes to 6 and then 7, while row 4 passes the first unchanged and becomes
    // 5.
    int mapRow(int r) const
    {
        for (const int p : inserts)
            if (r >= p) ++r;
        return r;
    }
    // A range text ("A1:C3 E5") with its rows mapped through the insertions.
    QString mapRange(const QString& text) const
    {
        // Cell references are split into letters and digits and just the digits change: with an
        // insertion at 3, "A1:C3 E5" becomes "A1:C4 E6". A whole column range such as A:C has no
        // digits and is copied.
        if (inserts.empty()) return text;
        static const QRegularExpression ref(QStringLiteral("(\\$?[A-Za-z]{1,3}\\$?)(\\d+)"));
        QString out;
        qsizetype last = 0;
        for (auto it = ref.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out += text.mid(last, m.capturedStart() - last) + m.captured(1) + QString::number(mapRow(m.captured(2).toInt()));
            last = m.capturedEnd();
        }
        return out + text.mid(last);
    }
    // For formulas standing on this sheet, where a reference without a sheet name means the sheet
    // itself; hence `unqualified` is true here and false in mapForeign.
    QString mapFormula(const QString& f) const
    {
        QString out = f;
        // Sequential: each insertion moves what lies at or below it.
        for (const int p : inserts) out = xlsxShiftRows(out, p, 1, sheetName, true, sheetOrder);
        return out;
    }
    // A formula elsewhere (another sheet, a chart, a name): only what names this sheet moves.
    QString mapForeign(const QString& f) const
    {
        QString out = f;
        for (const int p : inserts) out = xlsxShiftRows(out, p, 1, sheetName, false, sheetOrder);
        return out;
    }

    void readWorkbook()
    {
        QString rid;
        QStringList otherIds;
        QXmlStreamReader r(workbookXml);
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("sheet")) {
                QString id;
                for (const QXmlStreamAttribute& a : r.attributes())
                    if (a.name() == QLatin1String("id")) id = a.value().toString();
                sheetOrder << r.attributes().value(QLatin1String("name")).toString();
                // The first sheet in the list is the one that gets filled; the ids of the later
                // ones are collected for saveOthers. The names of all go into sheetOrder, which
                // spans of sheets are resolved against.
                if (!rid.isEmpty()) {
                    otherIds << id;
                    continue;
                }
                rid = id;
                sheetName = r.attributes().value(QLatin1String("name")).toString();
            }
        }
        if (r.hasError()) throw XlsxTemplateError(xmlError(QStringLiteral("workbook.xml"), r).toStdString());
        QXmlStreamReader rels(relsXml);
        while (!rels.atEnd()) {
            rels.readNext();
            if (rels.isStartElement() && rels.name() == QLatin1String("Relationship")) {
                const QString type = rels.attributes().value(QLatin1String("Type")).toString();
                const QString target = rels.attributes().value(QLatin1String("Target")).toString();
                const QString id = rels.attributes().value(QLatin1String("Id")).toString();
                // Relationships may come in any order, so this pass runs after the sheet ids are
                // known.
                if (id == rid) sheetPart = target;
                else if (otherIds.contains(id)) otherSheets << target;
                if (type.endsWith(QLatin1String("/styles"))) stylesPart = target;
            }
        }
        if (sheetPart.isEmpty()) throw XlsxTemplateError(QStringLiteral("%1 içinde çalışma sayfası yok").arg(path).toStdString());
        // Makes one spelling of three: "/xl/a.xml", "xl/a.xml" and "a.xml" all become "xl/a.xml",
        // the form in which the container is asked.
        const auto resolve = [](const QString& t) {
            return t.startsWith(u'/') ? t.mid(1) : t.startsWith(QLatin1String("xl/")) ? t : QStringLiteral("xl/") + t;
        };
        sheetPart = resolve(sheetPart);
        stylesPart = resolve(stylesPart);
        for (QString& o : otherSheets) o = resolve(o);
    }

    // An item is added at its end tag, so one without text still takes its place and later indexes
    // stay right. Phonetic text is left out. Empty data, as from an absent part, adds nothing.
    void readShared(const QByteArray& xml)
    {
        QXmlStreamReader r(xml);
        QString cur;
        int phonetic = 0;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement()) {
                if (r.name() == QLatin1String("si")) cur.clear();
                else if (r.name() == QLatin1String("rPh")) ++phonetic;
                else if (r.name() == QLatin1String("t") && !phonetic) cur += r.readElementText();
            } else if (r.isEndElement()) {
                if (r.name() == QLatin1String("si")) shared << cur;
                else if (r.name() == QLatin1String("rPh")) --phonetic;
            }
        }
    }

    void readStyles()
    {
        QXmlStreamReader r(stylesXml);
        // cellStyleXfs holds <xf> elements too, but a cell's style number counts those of cellXfs
        // alone.
        bool inXfs = false;
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("cellXfs")) inXfs = true;
            else if (r.isEndElement() && r.name() == QLatin1String("cellXfs")) inXfs = false;
            else if (inXfs && r.isStartElement() && r.name() == QLatin1String("xf")) {
                Xf xf;
                xf.attrs = readerAttrs(r);
                XmlCopy rest(xf.rest);
                while (!r.atEnd()) {
                    r.readNext();
                    if (r.isEndElement() && r.name() == QLatin1String("xf")) break;
                    if (r.isStartElement() && r.name() == QLatin1String("alignment")) {
                        xf.alignment = readerAttrs(r);
                        // Leaves the reader on </alignment>, so the loop goes on to the remaining
                        // children of the same style.
                        r.skipCurrentElement();
                    } else if (r.isStartElement()) {
                        rest.element(r);
                    }
                }
                // Closes a tag still pending in xf.rest before the style is copied into the list.
                rest.flush();
                xfs.push_back(xf);
            }
        }
        if (r.hasError()) throw XlsxTemplateError(xmlError(stylesPart, r).toStdString());
        baseXfCount = int(xfs.size());
    }

    void readSheet()
    {
        QXmlStreamReader r(sheetXml);
        // Names now arrive with their prefix, so the comparisons go through localName.
        r.setNamespaceProcessing(false);
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement()) continue;
            const QString name = localName(r.qualifiedName());
            if (name == QLatin1String("mergeCell")) {
                merges << r.attributes().value(QLatin1String("ref")).toString();
            } else if (name == QLatin1String("sheetFormatPr")) {
                const double w = r.attributes().value(QLatin1String("defaultColWidth")).toDouble();
                const double base = r.attributes().value(QLatin1String("baseColWidth")).toDouble();
                // An explicit default width wins; otherwise a base width of 10 gives 10.71. With
                // neither, the initial value stays.
                if (w > 0) defaultWidth = w;
                else if (base > 0) defaultWidth = base + 0.71;
            } else if (name == QLatin1String("col")) {
                const int from = r.attributes().value(QLatin1String("min")).toInt();
                const int to = r.attributes().value(QLatin1String("max")).toInt();
                const double w = r.attributes().value(QLatin1String("width")).toDouble();
                // One <col> covers a run of columns and is spread over them here. The limits keep
                // a wide range inside the sheet, and a width of 0 or none is not stored, so
                // columnWidth answers the default.
                for (int c = std::max(from, 1); c <= std::min(to, 16384) && w > 0; ++c) widths[c] = w;
            } else if (name == QLatin1String("row")) {
                // A row without its number follows the one before.
                int rowNo = r.attributes().value(QLatin1String("r")).toInt();
                if (rowNo < 1) rowNo = rows.empty() ? 1 : rows.rbegin()->first + 1;
                Row row;
                // The row number is the map's key and changes with insertions, and "spans" could
                // contradict cells added later; both are left out, and rowsXml writes the number
                // afresh.
                for (const auto& [k, v] : readerAttrs(r))
                    if (k != QLatin1String("r") && k != QLatin1String("spans")) row.attrs.append({k, v});
                int nextCol = 1;
                while (!r.atEnd()) {
                    r.readNext();
                    if (r.isEndElement() && localName(r.qualifiedName()) == QLatin1String("row")) break;
                    if (!r.isStartElement() || localName(r.qualifiedName()) != QLatin1String("c")) continue;
                    Cell c;
                    int cr = rowNo, cc = nextCol;
                    for (const auto& [k, v] : readerAttrs(r)) {
                        // The cell is filed under the number of its row element; the row in its
                        // own reference serves as the template row of a formula.
                        if (k == QLatin1String("r")) parseRef(v, cr, cc);
                        else if (k == QLatin1String("s")) c.s = v;
                        else if (k == QLatin1String("t")) c.t = v;
                        else c.extra += u' ' + k + QLatin1String("=\"") + escapeAttr(v) + u'"';
                    }
                    XmlCopy inner(c.inner);
                    while (!r.atEnd()) {
                        r.readNext();
                        if (r.isEndElement() && localName(r.qualifiedName()) == QLatin1String("c")) break;
                        // Just elements are copied, so blanks between them do not make an
                        // otherwise empty cell look filled.
                        if (r.isStartElement()) {
                            if (localName(r.qualifiedName()) == QLatin1String("f")) c.formula = true;
                            inner.element(r);
                        }
                    }
                    inner.flush();
                    hadFormulas = hadFormulas || c.formula;
                    if (c.formula) {
                        // Remembers where the formula stood, because insertRow changes the row's
                        // key and the distance to a shared group's first cell is counted in
                        // template rows.
                        c.fromRow = cr;
                        const CellFormula f = formulaOf(c.inner);
                        if (f.master) sharedFormulas.insert(f.si, SharedFormula{f.text, cr, cc});
                    }
                    row.cells[cc] = c;
                    nextCol = cc + 1;
                }
                rows[rowNo] = row;
            }
        }
        if (r.hasError()) throw XlsxTemplateError(xmlError(sheetPart, r).toStdString());
    }

    // Makes the row and the cell when they are missing, so a setter works on an empty place too.
    // Map nodes do not move, so the reference holds while other cells are added. A place outside
    // the sheet throws before anything is created.
    Cell& cell(int row, int col)
    {
        if (row < 1 || col < 1 || row > kXlsxMaxRows || col > 16384)
            throw XlsxTemplateError(QStringLiteral("Geçersiz hücre: satır %1, sütun %2").arg(row).arg(col).toStdString());
        Row& r = rows[row];
        auto it = r.cells.find(col);
        if (it == r.cells.end()) {
            Cell c;
            // A formatted row lends its style to a new cell.
            if (attr(r.attrs, QStringLiteral("customFormat")) == QLatin1String("1")) c.s = attr(r.attrs, QStringLiteral("s"));
            it = r.cells.emplace(col, c).first;
        }
        return it->second;
    }
    // The reading counterpart of cell(): it creates nothing, so a question about an empty place
    // does not enlarge the sheet.
    const Cell* find(int row, int col) const
    {
        const auto r = rows.find(row);
        if (r == rows.end()) return nullptr;
        const auto c = r->second.cells.find(col);
        return c == r->second.cells.end() ? nullptr : &c->second;
    }

    QString rowsXml() const
    {
        QString out;
        out.reserve(int(rows.size()) * 120);
        // Worked out once for the whole sheet, as it parses each formula cell.
        const QSet<QString> split = splitShared();
        for (const auto& [no, row] : rows) {
            // A row without cells is still written when it has attributes, such as a height. The
            // map's order gives rows and cells in the rising order the format needs.
            if (row.cells.empty() && row.attrs.isEmpty()) continue;
            out += QLatin1String("<row r=\"") + QString::number(no) + u'"' + attrsText(row.attrs);
            if (row.cells.empty()) {
                out += QLatin1String("/>");
                continue;
            }
            out += u'>';
            for (const auto& [col, c] : row.cells) {
                out += QLatin1String("<c r=\"") + xlsxCellRef(no, col) + u'"';
                if (!c.s.isEmpty()) out += QLatin1String(" s=\"") + c.s + u'"';
                if (!c.t.isEmpty()) out += QLatin1String(" t=\"") + c.t + u'"';
                out += c.extra;
                QString inner = c.inner;
                // Formula cells are rewritten for the insertions; the content of other cells is
                // written as it is stored.
                if (c.formula) inner = formulaXml(c, col, split);
                if (inner.isEmpty()) out += QLatin1String("/>");
                else out += u'>' + inner + QLatin1String("</c>");
            }
            out += QLatin1String("</row>");
        }
        return out;
    }

    // The shared formulas whose cells no longer read right from the group's first cell: the
    // insertions moved the references of some cells and not of others, or the first cell
    // itself was written over. Their cells then hold their formulas each.
    QSet<QString> splitShared() const
    {
        // `present` collects the groups whose first cell still holds its formula; `out` is the
        // answer.
        QSet<QString> out, present;
        if (sharedFormulas.isEmpty()) return out;
        for (const auto& [no, row] : rows)
            for (const auto& [col, c] : row.cells) {
                if (!c.formula) continue;
                const CellFormula f = formulaOf(c.inner);
                if (!f.shared) continue;
                if (f.master) {
                    present.insert(f.si);
                    continue;
                }
                const auto m = sharedFormulas.constFind(f.si);
                if (m == sharedFormulas.cend()) continue;
                // Compares what the cell should read with what it would read from the moved first
                // cell. Say B2 holds A1, B3 shares it as A2, and a row is inserted at 3. B3, now
                // B4, should still read A2, but two rows below B2 the shared text gives A3, so the
                // group is split.
                const QString own = mapFormula(xlsxOffsetFormula(m->text, c.fromRow - m->row, col - m->col));
                if (own != xlsxOffsetFormula(mapFormula(m->text), no - mapRow(m->row), col - m->col)) out.insert(f.si);
            }
        // A group whose first cell was overwritten has lost its text in the sheet, so its
        // remaining members must spell out their own.
        for (auto it = sharedFormulas.cbegin(); it != sharedFormulas.cend(); ++it)
            if (!present.contains(it.key())) out.insert(it.key());
        return out;
    }

    // A formula cell's content with its references moved and no cached value, so that the
    // program computes it again; a cell of a split shared formula spells its formula out.
    QString formulaXml(const Cell& c, int col, const QSet<QString>& split) const
    {
        QString out;
        QXmlStreamReader r(QStringLiteral("<x>") + c.inner + QStringLiteral("</x>"));
        XmlCopy copy(out);
        r.readNext(); // document
        r.readNext(); // <x>
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement()) continue;
            if (r.name() == QLatin1String("f")) {
                Attrs a = readerAttrs(r);
                const QString si = attr(a, QStringLiteral("si"));
                QString text = r.readElementText();
                const auto group = sharedFormulas.constFind(si);
                if (attr(a, QStringLiteral("t")) == QLatin1String("shared") && split.contains(si) && group != sharedFormulas.cend()) {
                    // Both rows are the template's, because mapFormula below applies the
                    // insertions. For the group's first cell the distance is 0 and it gets its own
                    // text back.
                    text = xlsxOffsetFormula(group->text, c.fromRow - group->row, col - group->col);
                    unshare(a);
                }
                const QString ref = attr(a, QStringLiteral("ref"));
                // The range of a shared or array formula lies on this sheet and moves with its
                // rows.
                if (!ref.isEmpty()) setAttr(a, QStringLiteral("ref"), mapRange(ref));
                copy.start(QStringLiteral("f"), a);
                // A member of an unsplit group has no text; without this test it would be written
                // as "<f></f>" instead of "<f/>".
                if (!text.isEmpty()) copy.raw(escapeText(mapFormula(text)));
                copy.end(QStringLiteral("f"));
            } else if (r.name() == QLatin1String("v")) {
                r.skipCurrentElement();
            } else {
                copy.element(r);
            }
        }
        copy.flush();
        return out;
    }

    // Counts rows that hold cells, styled empty ones included, and passes over rows with just a
    // height. Zero means "none yet", as rows and columns start at 1. One cell gives "B3", several
    // give "A1:D9", an empty sheet "A1".
    QString dimensionRef() const
    {
        int minRow = 0, maxRow = 0, minCol = 0, maxCol = 0;
        for (const auto& [no, row] : rows) {
            if (row.cells.empty()) continue;
            if (!minRow) minRow = no;
            maxRow = no;
            const int first = row.cells.begin()->first, last = row.cells.rbegin()->first;
            if (!minCol || first < minCol) minCol = first;
            if (last > maxCol) maxCol = last;
        }
        if (!minRow) return QStringLiteral("A1");
        const QString a = xlsxCellRef(minRow, minCol), b = xlsxCellRef(maxRow, maxCol);
        return a == b ? a : a + u':' + b;
    }

    QByteArray newSheet() const
    {
        QString out;
        XmlCopy w(out);
        QXmlStreamReader r(sheetXml);
        r.setNamespaceProcessing(false);
        static const QStringList sqrefs = {QStringLiteral("conditionalFormatting"), QStringLiteral("dataValidation"),
                                           QStringLiteral("ignoredError"), QStringLiteral("protectedRange")};
        // <brk> is used for row and for column breaks; its number is a row just inside
        // <rowBreaks>, so column breaks must pass unchanged.
        bool rowBreaks = false;
        // `inView` is true between the tags of a sheet view, `selected` once that view has a
        // selection; together they decide whether one must be added.
        bool selected = false, inView = false;
        while (!r.atEnd()) {
            r.readNext();
            // A view without a selection gets one, where the format wants it: after the pane.
            const QString tag = localName(r.qualifiedName());
            if (inView && !selected &&
                ((r.isEndElement() && tag == QLatin1String("sheetView")) ||
                 (r.isStartElement() && (tag == QLatin1String("pivotSelection") || tag == QLatin1String("extLst"))))) {
                w.raw(QStringLiteral("<selection activeCell=\"A1\" sqref=\"A1\"/>"));
                selected = true;
            }
            if (r.isEndElement() && tag == QLatin1String("sheetView")) inView = false;
            if (r.isStartElement()) {
                const QString q = r.qualifiedName().toString();
                const QString name = localName(q);
                Attrs a = readerAttrs(r);
                // The old rows are skipped and the row map is written in their place. The skip
                // ends on the closing tag, which is written by hand here, so the loop must not
                // copy it again.
                if (name == QLatin1String("sheetData")) {
                    w.start(q, a);
                    w.raw(rowsXml());
                    r.skipCurrentElement();
                    w.end(q);
                    continue;
                }
                if (name == QLatin1String("dimension")) setAttr(a, QStringLiteral("ref"), dimensionRef());
                else if (name == QLatin1String("sheetView")) {
                    // The sheet opens in front, scrolled to A1 and with A1 as its current cell.
                    selected = false;
                    inView = true;
                    setAttr(a, QStringLiteral("tabSelected"), QStringLiteral("1"));
                    if (!attr(a, QStringLiteral("topLeftCell")).isEmpty()) setAttr(a, QStringLiteral("topLeftCell"), QStringLiteral("A1"));
                } else if (name == QLatin1String("rowBreaks")) {
                    rowBreaks = true;
                } else if (name == QLatin1String("colBreaks")) {
                    rowBreaks = false;
                } else if (rowBreaks && name == QLatin1String("brk")) {
                    // A page break under a row goes down with it.
                    setAttr(a, QStringLiteral("id"), QString::number(mapRow(attr(a, QStringLiteral("id")).toInt())));
                } else if (name == QLatin1String("selection")) {
                    selected = true;
                    setAttr(a, QStringLiteral("activeCell"), QStringLiteral("A1"));
                    setAttr(a, QStringLiteral("sqref"), QStringLiteral("A1"));
                    // It points into the list of ranges in "sqref", which now has a single entry.
                    removeAttr(a, QStringLiteral("activeCellId"));
                } else if (name == QLatin1String("mergeCell") || name == QLatin1String("hyperlink") ||
                         name == QLatin1String("autoFilter"))
                    setAttr(a, QStringLiteral("ref"), mapRange(attr(a, QStringLiteral("ref"))));
                // Not part of the chain above: a link has both the cells it covers, mapped there
                // as a range, and a target inside the workbook, which moves just when it names
                // this sheet.
                if (name == QLatin1String("hyperlink") && !attr(a, QStringLiteral("location")).isEmpty())
                    setAttr(a, QStringLiteral("location"), mapForeign(attr(a, QStringLiteral("location"))));
                else if (sqrefs.contains(name) && !attr(a, QStringLiteral("sqref")).isEmpty())
                    setAttr(a, QStringLiteral("sqref"), mapRange(attr(a, QStringLiteral("sqref"))));
                w.start(q, a);
                // Conditions and validations stand on this sheet, so their plain references mean
                // its own rows. Reading the text ends on the closing tag, which therefore is
                // written here.
                if (name == QLatin1String("formula") || name == QLatin1String("formula1") || name == QLatin1String("formula2")) {
                    const QString text = r.readElementText();
                    w.raw(escapeText(mapFormula(text)));
                    w.end(q);
                }
                continue;
            }
            w.token(r);
        }
        if (r.hasError()) throw XlsxTemplateError(xmlError(sheetPart, r).toStdString());
        w.flush();
        return out.toUtf8();
    }

    // Copies the styles and adds the wrapping copies at the end of cellXfs. The old entries keep
    // their positions, so the style numbers in cells that were not touched stay valid.
    QByteArray newStyles() const
    {
        QString out;
        XmlCopy w(out);
        QXmlStreamReader r(stylesXml);
        r.setNamespaceProcessing(false);
        bool inXfs = false;
        while (!r.atEnd()) {
            r.readNext();
            const QString name = localName(r.qualifiedName());
            if (r.isStartElement() && name == QLatin1String("cellXfs")) {
                inXfs = true;
                Attrs a = readerAttrs(r);
                setAttr(a, QStringLiteral("count"), QString::number(xfs.size()));
                w.start(r.qualifiedName().toString(), a);
                continue;
            }
            if (inXfs && r.isEndElement() && name == QLatin1String("cellXfs")) {
                for (size_t i = size_t(baseXfCount); i < xfs.size(); ++i) {
                    const Xf& xf = xfs[i];
                    // The alignment is written before the other children, which is the order the
                    // format expects.
                    w.raw(QLatin1String("<xf") + attrsText(xf.attrs) + QLatin1String("><alignment") +
                          attrsText(xf.alignment) + QLatin1String("/>") + xf.rest + QLatin1String("</xf>"));
                }
                // Goes on to the copy below, which writes the closing tag after the added styles.
                inXfs = false;
            }
            w.token(r);
        }
        w.flush();
        return out.toUtf8();
    }

    // The workbook opens on the filled sheet; with formulas it recomputes on opening, and
    // the names (the print area among them) move with the rows.
    QByteArray newWorkbook(bool recalc) const
    {
        QString out;
        XmlCopy w(out);
        QXmlStreamReader r(workbookXml);
        r.setNamespaceProcessing(false);
        // True once the calculation element is written or when none is wanted, so the insertion
        // further down happens at most once.
        bool calc = !recalc;
        static const QStringList afterCalc = {"oleSize", "customWorkbookViews", "pivotCaches", "smartTagPr",
                                              "smartTagTypes", "webPublishing", "fileRecoveryPr", "webPublishObjects",
                                              "extLst"};
        while (!r.atEnd()) {
            r.readNext();
            const QString q = r.qualifiedName().toString();
            const QString name = localName(q);
            if (r.isStartElement() && name == QLatin1String("workbookView")) {
                Attrs a = readerAttrs(r);
                // Without these attributes the first sheet is the active and first visible one,
                // and that is the sheet being filled.
                removeAttr(a, QStringLiteral("activeTab"));
                removeAttr(a, QStringLiteral("firstSheet"));
                w.start(q, a);
                continue;
            }
            if (recalc && r.isStartElement() && name == QLatin1String("calcPr")) {
                Attrs a = readerAttrs(r);
                setAttr(a, QStringLiteral("fullCalcOnLoad"), QStringLiteral("1"));
                w.start(q, a);
                calc = true;
                continue;
            }
            // The format fixes the order of these elements. If no calcPr was met by the time one
            // of its successors or the end of the workbook comes, it has to go in right here.
            if (!calc && ((r.isStartElement() && afterCalc.contains(name)) ||
                          (r.isEndElement() && name == QLatin1String("workbook")))) {
                w.raw(QStringLiteral("<calcPr fullCalcOnLoad=\"1\"/>"));
                calc = true;
            }
            if (r.isStartElement() && name == QLatin1String("definedName")) {
                w.start(q, readerAttrs(r));
                // Names belong to the workbook, so just references that carry this sheet's name
                // move.
                w.raw(escapeText(mapForeign(r.readElementText())));
                w.end(q);
                continue;
            }
            w.token(r);
        }
        w.flush();
        return out.toUtf8();
    }

    // A part copied token by token; `edit` sees each token first and answers whether it
    // wrote it (or skipped it) itself.
    static QByteArray rewritten(const QByteArray& xml, const QString& part,
                                const std::function<bool(QXmlStreamReader&, XmlCopy&)>& edit)
    {
        // When `edit` answers true, the token is not copied, and what it wrote must match the
        // place where it left the reader: after readElementText() or skipCurrentElement() that is
        // the end tag. An unreadable part throws instead of being written back cut short.
        QString out;
        XmlCopy w(out);
        QXmlStreamReader r(xml);
        r.setNamespaceProcessing(false);
        while (!r.atEnd()) {
            r.readNext();
            if (!edit(r, w)) w.token(r);
        }
        if (r.hasError()) throw XlsxTemplateError(xmlError(part, r).toStdString());
        w.flush();
        return out.toUtf8();
    }

    // Another sheet or a chart: the formulas naming this sheet moved (a changed formula of a
    // cell loses its stale value), and no other sheet stays selected beside this one.
    QByteArray foreignPart(const QByteArray& xml, const QString& part, bool sheet) const
    {
        // Set at a cell's formula and cleared at the cell's end, so that the <v> after the formula
        // in the same cell is dropped.
        bool stale = false;
        QHash<QString, SharedFormula> groups;
        // Found in a pass of its own beforehand, because whether a group must be split can depend
        // on a member that comes after its first cell.
        const QSet<QString> split = sheet ? splitForeignShared(xml, groups) : QSet<QString>();
        CellCursor at;
        return rewritten(xml, part, [&](QXmlStreamReader& r, XmlCopy& w) {
            const QString q = r.qualifiedName().toString();
            const QString name = localName(q);
            if (r.isEndElement() && name == QLatin1String("c")) stale = false;
            if (!r.isStartElement()) return false;
            at.step(r);
            Attrs a = readerAttrs(r);
            if (sheet && name == QLatin1String("f") && attr(a, QStringLiteral("t")) == QLatin1String("shared") &&
                split.contains(attr(a, QStringLiteral("si")))) {
                // A cell of a split shared formula: its own formula, moved.
                const SharedFormula& g = groups[attr(a, QStringLiteral("si"))];
                r.skipCurrentElement();
                // The distance needs no mapping here: the rows of the other sheet have not moved,
                // just those it refers to.
                const QString own = xlsxOffsetFormula(g.text, at.row - g.row, at.col - g.col), moved = mapForeign(own);
                stale = moved != own || namesThisSheet(own);
                unshare(a);
                w.start(q, a);
                w.raw(escapeText(moved));
                w.end(q);
                return true;
            }
            if (sheet && name == QLatin1String("sheetView")) removeAttr(a, QStringLiteral("tabSelected"));
            if (sheet && name == QLatin1String("hyperlink") && !attr(a, QStringLiteral("location")).isEmpty())
                setAttr(a, QStringLiteral("location"), mapForeign(attr(a, QStringLiteral("location"))));
            if (sheet && stale && name == QLatin1String("v")) {
                r.skipCurrentElement();
                // Tells save() that values are missing, so the workbook is marked to be
                // recalculated on opening even if this sheet has no formulas and no inserted rows.
                recompute = true;
                return true;
            }
            w.start(q, a);
            if (name == QLatin1String("f") || name == QLatin1String("formula") || name == QLatin1String("formula1") ||
                name == QLatin1String("formula2")) {
                const QString text = r.readElementText();
                const QString moved = mapForeign(text);
                // What this sheet's cells give changed with the filling.
                const QString si = attr(a, QStringLiteral("si"));
                // A member of a shared group that was not split carries no text; whether it reads
                // this sheet is judged by the group's formula.
                const bool member = text.isEmpty() && attr(a, QStringLiteral("t")) == QLatin1String("shared") && groups.contains(si);
                // The value is stale even when no reference moved, since the filled cells may have
                // changed what the formula gives.
                stale = stale || (name == QLatin1String("f") && (moved != text || namesThisSheet(member ? groups[si].text : text)));
                if (!moved.isEmpty()) w.raw(escapeText(moved));
                w.end(q);
            }
            return true;
        });
    }

    // Whether a formula refers to this sheet by its name (or a span of sheets with it).
    bool namesThisSheet(const QString& formula) const
    {
        // Uses editRefs as a scanner: the callback changes nothing and the returned text is
        // dropped.
        bool named = false;
        editRefs(formula, [&](RefEnd&, int&, int&, const QString& qualifier, bool external) {
            named = named || (!qualifier.isEmpty() && !external && namesSheet(qualifier, sheetName, sheetOrder));
        });
        return named;
    }

    // The shared formulas of another sheet some of whose cells refer to moved cells of this
    // one: a moved reference means a formula of its own for each cell of the group (and no
    // stale value), as a group's cells all read from its first. `groups` gets them all.
    QSet<QString> splitForeignShared(const QByteArray& xml, QHash<QString, SharedFormula>& groups) const
    {
        // Members are collected first and checked when all groups are known, so a member may stand
        // before its group's first cell.
        struct Member {
            QString si;
            int row, col;
        };
        QList<Member> members;
        CellCursor at;
        QXmlStreamReader r(xml);
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement) continue;
            at.step(r);
            if (r.name() != QLatin1String("f")) continue;
            const CellFormula f = formulaOf(r);
            if (f.master) groups.insert(f.si, SharedFormula{f.text, at.row, at.col});
            else if (f.shared) members.append({f.si, at.row, at.col});
        }
        QSet<QString> out;
        // First the groups whose own text moves, then below those where just a member's does. With
        // an insertion at 5, a first cell reading Data!A4 stays, but the member under it reads
        // Data!A5 and must become Data!A6.
        for (auto it = groups.cbegin(); it != groups.cend(); ++it)
            if (mapForeign(it->text) != it->text) out.insert(it.key());
        for (const Member& m : members) {
            const auto g = groups.constFind(m.si);
            if (g == groups.cend() || out.contains(m.si)) continue;
            const QString own = xlsxOffsetFormula(g->text, m.row - g->row, m.col - g->col);
            if (mapForeign(own) != own) out.insert(m.si);
        }
        return out;
    }

    // A part whose `element`s name ranges of this sheet by "ref" (comments' cells, a pivot
    // table's place).
    QByteArray refPart(const QByteArray& xml, const QString& part, const char* element) const
    {
        return rewritten(xml, part, [&](QXmlStreamReader& r, XmlCopy& w) {
            // Elements of another name answer false and are copied unchanged.
            if (!r.isStartElement() || localName(r.qualifiedName()) != QLatin1String(element)) return false;
            Attrs a = readerAttrs(r);
            if (!attr(a, QStringLiteral("ref")).isEmpty()) setAttr(a, QStringLiteral("ref"), mapRange(attr(a, QStringLiteral("ref"))));
            w.start(r.qualifiedName().toString(), a);
            return true;
        });
    }

    // A pivot cache whose source is a range of this sheet (not one of another workbook,
    // which a relationship names, nor a name or table, which move by themselves).
    QByteArray pivotCachePart(const QByteArray& xml, const QString& part) const
    {
        return rewritten(xml, part, [&](QXmlStreamReader& r, XmlCopy& w) {
            if (!r.isStartElement() || localName(r.qualifiedName()) != QLatin1String("worksheetSource")) return false;
            Attrs a = readerAttrs(r);
            // The relationship attribute carries a prefix, so it is found by its local name.
            const bool external = std::any_of(a.cbegin(), a.cend(), [](const auto& kv) { return localName(kv.first) == QLatin1String("id"); });
            if (external || attr(a, QStringLiteral("ref")).isEmpty() ||
                attr(a, QStringLiteral("sheet")).compare(sheetName, Qt::CaseInsensitive) != 0)
                return false;
            setAttr(a, QStringLiteral("ref"), mapRange(attr(a, QStringLiteral("ref"))));
            w.start(r.qualifiedName().toString(), a);
            return true;
        });
    }

    // A table of this sheet: its range and filter grow or move with the rows.
    QByteArray tablePart(const QByteArray& xml, const QString& part) const
    {
        return rewritten(xml, part, [&](QXmlStreamReader& r, XmlCopy& w) {
            if (!r.isStartElement()) return false;
            const QString q = r.qualifiedName().toString();
            const QString name = localName(q);
            Attrs a = readerAttrs(r);
            // Taken from whatever element carries a "ref", so the table and the filter inside it
            // stay in step. An insertion at 5 stretches A3:D6 to A3:D7; one at 3 moves it to
            // A4:D7.
            if (!attr(a, QStringLiteral("ref")).isEmpty()) setAttr(a, QStringLiteral("ref"), mapRange(attr(a, QStringLiteral("ref"))));
            w.start(q, a);
            if (name == QLatin1String("calculatedColumnFormula") || name == QLatin1String("totalsRowFormula")) {
                w.raw(escapeText(mapFormula(r.readElementText())));
                w.end(q);
            }
            return true;
        });
    }

    // Pictures and charts on this sheet: an anchor that moves and sizes with the cells takes
    // both corners' rows through the insertions; one that only moves keeps its height; an
    // absolute one stays. Rows count from 0 here.
    QByteArray drawingPart(const QByteArray& xml, const QString& part) const
    {
        enum { None, TwoCell, OneCell } mode = None;
        // `corner` is 0 outside both corners, so a "row" element elsewhere is left alone.
        // `fromShift` carries how far the upper corner moved to the lower one, which comes after
        // it.
        int corner = 0, fromShift = 0; // 1 from, 2 to
        return rewritten(xml, part, [&](QXmlStreamReader& r, XmlCopy& w) {
            const QString name = localName(r.qualifiedName());
            if (r.isEndElement() && (name == QLatin1String("from") || name == QLatin1String("to"))) corner = 0;
            if (!r.isStartElement()) return false;
            if (name == QLatin1String("twoCellAnchor")) {
                const QString as = r.attributes().value(QLatin1String("editAs")).toString();
                // Without editAs a two-cell anchor moves and sizes with its cells, so anything but
                // the two named values means TwoCell.
                mode = as == QLatin1String("absolute") ? None : as == QLatin1String("oneCell") ? OneCell : TwoCell;
                fromShift = 0;
            } else if (name == QLatin1String("oneCellAnchor")) {
                mode = OneCell;
                fromShift = 0;
            } else if (name == QLatin1String("absoluteAnchor")) {
                mode = None;
            } else if (name == QLatin1String("from") || name == QLatin1String("to")) {
                corner = name == QLatin1String("from") ? 1 : 2;
            } else if (name == QLatin1String("row") && corner && mode != None) {
                const QString q = r.qualifiedName().toString();
                w.start(q, readerAttrs(r));
                const int at = r.readElementText().trimmed().toInt();
                int moved = at;
                if (corner == 1) {
                    // Converted to a sheet row and back: a stored 4 is row 5, and an insertion at
                    // 5 makes it row 6, stored as 5.
                    moved = mapRow(at + 1) - 1;
                    fromShift = moved - at;
                } else {
                    // A picture that sizes with its cells has its lower corner mapped on its own
                    // and grows with rows inserted inside it. One that just moves takes over the
                    // upper corner's shift, so its height in rows stays.
                    moved = mode == TwoCell ? mapRow(at + 1) - 1 : at + fromShift;
                }
                w.raw(QString::number(moved));
                w.end(q);
                return true;
            }
            return false;
        });
    }

    // The comment boxes of this sheet (VML, which need not be well-formed XML): each
    // names its cell's row and the rows its box spans, from 0.
    QByteArray vmlPart(const QByteArray& vml) const
    {
        static const QRegularExpression row(QStringLiteral("(<x:Row>\\s*)(\\d+)")), anchor(QStringLiteral("(<x:Anchor>)([^<]*)"));
        QString text = QString::fromUtf8(vml);
        // Rebuilds the text around the matches: the first group is written back as it was, the
        // second goes through `change`. The result replaces `text`, so the second call works on
        // what the first produced.
        auto each = [&text](const QRegularExpression& re, const std::function<QString(const QString&)>& change) {
            QString out;
            qsizetype last = 0;
            for (auto it = re.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                out += text.mid(last, m.capturedStart() - last) + m.captured(1) + change(m.captured(2));
                last = m.capturedEnd();
            }
            text = out + text.mid(last);
        };
        each(row, [this](const QString& n) { return QString::number(mapRow(n.toInt() + 1) - 1); });
        each(anchor, [this](const QString& list) {
            QStringList v = list.split(u',');
            // The list holds column, offset, row, offset for the upper left corner and the same
            // for the lower right, so the rows are entries 2 and 6. A list of another length is
            // left as it is.
            if (v.size() != 8) return list;
            for (const int i : {2, 6}) v[i] = u' ' + QString::number(mapRow(v[i].trimmed().toInt() + 1) - 1);
            return v.join(u',');
        });
        return text.toUtf8();
    }

    // The parts beside this sheet's own: the other sheets always (one selected sheet), the
    // rest when rows were inserted.
    void saveOthers()
    {
        // Runs without insertions too, as each other sheet has to lose its selected mark and the
        // stale values of formulas that read this one.
        for (const QString& part : otherSheets)
            if (zip->has(part)) replace(part, foreignPart(entry(part, true), part, true));
        // What follows holds positions on this sheet, and those change just through inserted rows.
        if (inserts.empty()) return;
        const QStringList names = zip->names();
        // Taken by name from the whole container, since a chart or pivot cache belonging to any
        // sheet can refer to this one.
        for (const QString& part : names)
            if (part.startsWith(QLatin1String("xl/charts/chart")) && part.endsWith(QLatin1String(".xml")))
                replace(part, foreignPart(entry(part, true), part, false));
            else if (part.startsWith(QLatin1String("xl/pivotCache/pivotCacheDefinition")) && part.endsWith(QLatin1String(".xml")))
                replace(part, pivotCachePart(entry(part, true), part));
        const qsizetype slash = sheetPart.lastIndexOf(u'/');
        const QString folder = sheetPart.left(slash + 1);
        // For "xl/worksheets/sheet1.xml" this is "xl/worksheets/_rels/sheet1.xml.rels". It is
        // optional: a sheet without tables, drawings or comments need not have one, and empty data
        // yields no relationships.
        const QByteArray rels = entry(folder + QLatin1String("_rels/") + sheetPart.mid(slash + 1) + QLatin1String(".rels"), false);
        QXmlStreamReader r(rels);
        while (!r.atEnd()) {
            r.readNext();
            if (!r.isStartElement() || r.name() != QLatin1String("Relationship")) continue;
            // An external target, such as a web link, is not a part of the container.
            if (r.attributes().value(QLatin1String("TargetMode")) == QLatin1String("External")) continue;
            const QString type = r.attributes().value(QLatin1String("Type")).toString();
            const QString target = r.attributes().value(QLatin1String("Target")).toString();
            // Targets are relative to the sheet's folder: "../drawings/drawing1.xml" from
            // xl/worksheets/ becomes "xl/drawings/drawing1.xml".
            const QString part = target.startsWith(u'/') ? target.mid(1) : QDir::cleanPath(folder + target);
            if (!zip->has(part)) continue;
            if (type.endsWith(QLatin1String("/table"))) replace(part, tablePart(entry(part, true), part));
            else if (type.endsWith(QLatin1String("/drawing"))) replace(part, drawingPart(entry(part, true), part));
            else if (type.endsWith(QLatin1String("/comments"))) replace(part, refPart(entry(part, true), part, "comment"));
            else if (type.endsWith(QLatin1String("/vmlDrawing"))) replace(part, vmlPart(entry(part, true)));
            else if (type.endsWith(QLatin1String("/pivotTable"))) replace(part, refPart(entry(part, true), part, "location"));
        }
    }

    // A part list without the calculation chain, which names cells that moved.
    static QByteArray withoutCalcChain(const QByteArray& xml, const char* element, const char* key)
    {
        // Skipping the element and answering true leaves it out altogether. Used for the
        // relationship list and the content types, which name the chain in different elements and
        // attributes.
        return rewritten(xml, QString::fromLatin1(element), [&](QXmlStreamReader& r, XmlCopy&) {
            if (!r.isStartElement() || localName(r.qualifiedName()) != QLatin1String(element) ||
                !r.attributes().value(QLatin1String(key)).endsWith(QLatin1String("calcChain.xml")))
                return false;
            r.skipCurrentElement();
            return true;
        });
    }
};

XlsxTemplate::XlsxTemplate(const QString& path) : d(std::make_unique<Impl>())
{
    d->path = path;
    {
        // The first bytes are looked at before the container is opened, so that an old .xls or
        // some other file gets a message of its own. The block closes the file again before
        // ZipParts opens it.
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw XlsxTemplateError((path + QStringLiteral(" dosyası açılamadı: ") + f.errorString()).toStdString());
        const QByteArray magic = f.read(4);
        if (magic == QByteArray("\xD0\xCF\x11\xE0", 4))
            throw XlsxTemplateError((path + QStringLiteral(" eski Excel biçiminde (.xls). Şablonu bir kez Excel çalışma "
                                                          "kitabı (.xlsx) olarak kaydedip yeniden seçiniz."))
                                        .toStdString());
        if (!magic.startsWith("PK"))
            throw XlsxTemplateError((path + QStringLiteral(" bir Excel çalışma kitabı (.xlsx) değil.")).toStdString());
    }
    try {
        d->zip = std::make_unique<ZipParts>(path);
    } catch (const ZipPartsError& e) {
        throw XlsxTemplateError(e.what());
    }
    // The order matters: readWorkbook finds the names of the sheet and style parts, which are then
    // read. Styles and shared strings may be absent; without styles setWrap leaves the formatting
    // alone.
    d->workbookXml = d->entry(QStringLiteral("xl/workbook.xml"), true);
    d->relsXml = d->entry(QStringLiteral("xl/_rels/workbook.xml.rels"), true);
    d->readWorkbook();
    d->sheetXml = d->entry(d->sheetPart, true);
    d->stylesXml = d->entry(d->stylesPart, false);
    d->readShared(d->entry(QStringLiteral("xl/sharedStrings.xml"), false));
    if (!d->stylesXml.isEmpty()) d->readStyles();
    d->readSheet();
}

// Defined here, where Impl is complete; the unique_ptr needs that to delete it.
XlsxTemplate::~XlsxTemplate() = default;

// Written as an inline string, so the shared string table stays untouched. The formula mark must
// be cleared, or rowsXml would treat the new content as a formula. The cell keeps its style.
void XlsxTemplate::setText(int row, int col, const QString& text)
{
    Impl::Cell& c = d->cell(row, col);
    c.formula = false;
    c.t = QStringLiteral("inlineStr");
    // Without the preserve mark leading and trailing blanks could be lost on reading.
    c.inner = QLatin1String("<is><t xml:space=\"preserve\">") + escapeText(cellText(text)) + QLatin1String("</t></is>");
}

void XlsxTemplate::setNumber(int row, int col, double value)
{
    // A cell's number cannot be infinite or NaN, so such a value goes in as the text Qt gives for
    // it.
    if (!std::isfinite(value)) {
        setText(row, col, QString::number(value));
        return;
    }
    Impl::Cell& c = d->cell(row, col);
    c.formula = false;
    // A cell without a type is a number.
    c.t.clear();
    c.inner = QLatin1String("<v>") + QString::number(value, 'g', 15) + QLatin1String("</v>");
}

void XlsxTemplate::setRuns(int row, int col, const QList<RtfRun>& runs, bool formatted)
{
    // Without formatting the runs are joined into one plain text, and the cell's own style
    // applies.
    if (!formatted) {
        QString plain;
        for (const RtfRun& r : runs) plain += r.text;
        setText(row, col, plain);
        return;
    }
    Impl::Cell& c = d->cell(row, col);
    c.formula = false;
    c.t = QStringLiteral("inlineStr");
    QString x = QStringLiteral("<is>");
    for (const RtfRun& r : runs) {
        const QString text = cellText(r.text);
        // Tested after the cleaning, so a run of nothing but control characters is dropped too.
        if (text.isEmpty()) continue;
        x += QLatin1String("<r><rPr>");
        if (!r.font.isEmpty()) x += QLatin1String("<rFont val=\"") + escapeAttr(r.font) + QLatin1String("\"/>");
        if (r.bold) x += QLatin1String("<b/>");
        if (r.italic) x += QLatin1String("<i/>");
        // A negative colour means none. The format wants the opacity in front: 255 is padded to
        // 0000FF and written as FF0000FF.
        if (r.colour >= 0)
            x += QLatin1String("<color rgb=\"FF") + QStringLiteral("%1").arg(r.colour, 6, 16, QLatin1Char('0')).toUpper() +
                 QLatin1String("\"/>");
        x += QLatin1String("<sz val=\"") + QString::number(r.size, 'g', 6) + QLatin1String("\"/>");
        if (r.underline) x += QLatin1String("<u/>");
        x += QLatin1String("</rPr><t xml:space=\"preserve\">") + escapeText(text) + QLatin1String("</t></r>");
    }
    c.inner = x + QLatin1String("</is>");
}

// Wrapping belongs to a style, not to a cell, so the cell is given a copy of its style with
// wrapping on; other cells with the original style do not change.
void XlsxTemplate::setWrap(int row, int col)
{
    Impl::Cell& c = d->cell(row, col);
    if (d->stylesXml.isEmpty()) return;
    // No style gives 0, the style such a cell has anyway.
    const int s = c.s.toInt();
    if (s >= 0 && s < int(d->xfs.size()) && attr(d->xfs[size_t(s)].alignment, QStringLiteral("wrapText")) == QLatin1String("1"))
        return;
    // One copy serves all cells that came from the same style, so wrapping a long column adds one
    // entry and not one for each cell.
    auto it = d->wrapOf.find(s);
    if (it == d->wrapOf.end()) {
        // A style number outside the list starts from an empty style, which then gets the plain
        // defaults.
        Impl::Xf xf = s >= 0 && s < int(d->xfs.size()) ? d->xfs[size_t(s)] : Impl::Xf{};
        if (xf.attrs.isEmpty()) xf.attrs = {{QStringLiteral("numFmtId"), QStringLiteral("0")}, {QStringLiteral("fontId"), QStringLiteral("0")},
                                            {QStringLiteral("fillId"), QStringLiteral("0")}, {QStringLiteral("borderId"), QStringLiteral("0")}};
        setAttr(xf.attrs, QStringLiteral("applyAlignment"), QStringLiteral("1"));
        setAttr(xf.alignment, QStringLiteral("wrapText"), QStringLiteral("1"));
        d->xfs.push_back(xf);
        it = d->wrapOf.insert(s, int(d->xfs.size()) - 1);
    }
    c.s = QString::number(*it);
}

// A row outside the sheet is ignored. The row is created if needed and is written even without
// cells, because it has attributes; lastRow() does not count it then.
void XlsxTemplate::setRowHeight(int row, double points)
{
    if (row < 1 || row > kXlsxMaxRows) return;
    Impl::Row& r = d->rows[row];
    setAttr(r.attrs, QStringLiteral("ht"), QString::number(points, 'g', 6));
    setAttr(r.attrs, QStringLiteral("customHeight"), QStringLiteral("1"));
}

void XlsxTemplate::insertRow(int row)
{
    if (row < 1) row = 1;
    auto& rows = d->rows;
    // Checked before anything moves, so the sheet is unchanged when this throws.
    if (!rows.empty() && rows.rbegin()->first >= kXlsxMaxRows)
        throw XlsxTemplateError("Çalışma sayfasına yeni satır eklenemiyor: sayfanın son satırı dolu.");
    // Rows at or below move one down, from the bottom up (their nodes stay as they are).
    std::vector<int> moving;
    for (auto it = rows.rbegin(); it != rows.rend() && it->first >= row; ++it) moving.push_back(it->first);
    // Going from the last row up keeps key + 1 free for each insert; from the top down a row would
    // meet the one below it. Extracting the node moves the row without copying its cells.
    for (const int key : moving) {
        auto node = rows.extract(key);
        node.key() = key + 1;
        rows.insert(std::move(node));
    }
    // The new row looks like the row it pushed down: its cell styles and height.
    const auto below = rows.find(row + 1);
    // With no row below, nothing is copied and the new row stays absent from the map; the
    // insertion still counts for the formulas.
    if (below != rows.end()) {
        Impl::Row fresh;
        fresh.attrs = below->second.attrs;
        for (const auto& [col, c] : below->second.cells) {
            // A cell is made just where a style is to be taken over; texts, numbers and formulas
            // stay with the row that moved down.
            if (c.s.isEmpty()) continue;
            Impl::Cell styled;
            styled.s = c.s;
            fresh.cells.emplace(col, styled);
        }
        rows[row] = std::move(fresh);
    }
    // Noted in the numbering of this moment, which mapRow relies on. Merges, formulas and anchors
    // are not touched here.
    d->inserts.push_back(row);
}

// Gives the displayed value: the shared string, the number as stored, or the joined runs of an
// inline string. For a formula that is the result kept in the template, not a new one.
QString XlsxTemplate::text(int row, int col) const
{
    const Impl::Cell* c = d->find(row, col);
    if (!c || c->inner.isEmpty()) return QString();
    QXmlStreamReader r(QStringLiteral("<x>") + c->inner + QStringLiteral("</x>"));
    QString out;
    bool phonetic = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("rPh")) phonetic = true;
        else if (r.isEndElement() && r.name() == QLatin1String("rPh")) phonetic = false;
        else if (r.isStartElement() && r.name() == QLatin1String("v")) {
            const QString v = r.readElementText();
            // A shared string's value is its index; one outside the table gives an empty text.
            if (c->t == QLatin1String("s")) return d->shared.value(v.toInt());
            return v;
        } else if (r.isStartElement() && r.name() == QLatin1String("t") && !phonetic) {
            out += r.readElementText();
        }
    }
    return out;
}

// A formula whose stored result is a number counts too. Texts, booleans and errors have another
// type and do not.
bool XlsxTemplate::isNumber(int row, int col) const
{
    const Impl::Cell* c = d->find(row, col);
    return c && (c->t.isEmpty() || c->t == QLatin1String("n")) && c->inner.contains(QLatin1String("<v>"));
}

// Reads back what setRuns writes. The properties gather in `run` and are stored at its <t>. An
// inline text without runs comes out as one run with the defaults, and a cell holding a plain
// number gives an empty list.
QList<RtfRun> XlsxTemplate::runs(int row, int col) const
{
    QList<RtfRun> out;
    const Impl::Cell* c = d->find(row, col);
    if (!c) return out;
    QXmlStreamReader r(QStringLiteral("<x>") + c->inner + QStringLiteral("</x>"));
    RtfRun run;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        const auto n = r.name();
        const QString val = r.attributes().value(QLatin1String("val")).toString();
        // Starts afresh, so that bold or a colour does not carry over from the run before.
        if (n == QLatin1String("r")) run = RtfRun{};
        else if (n == QLatin1String("rFont")) run.font = val;
        else if (n == QLatin1String("b")) run.bold = true;
        else if (n == QLatin1String("i")) run.italic = true;
        else if (n == QLatin1String("u")) run.underline = true;
        else if (n == QLatin1String("sz")) run.size = val.toDouble();
        else if (n == QLatin1String("color")) run.colour = r.attributes().value(QLatin1String("rgb")).mid(2).toInt(nullptr, 16);
        else if (n == QLatin1String("t")) {
            run.text = r.readElementText();
            out << run;
        }
    }
    return out;
}

bool XlsxTemplate::wraps(int row, int col) const
{
    const Impl::Cell* c = d->find(row, col);
    if (!c || c->s.isEmpty()) return false;
    const int s = c->s.toInt();
    return s >= 0 && s < int(d->xfs.size()) && attr(d->xfs[size_t(s)].alignment, QStringLiteral("wrapText")) == QLatin1String("1");
}

// In points, as setRowHeight takes it; 0 means the row has no height of its own.
double XlsxTemplate::rowHeight(int row) const
{
    const auto r = d->rows.find(row);
    return r == d->rows.end() ? 0 : attr(r->second.attrs, QStringLiteral("ht")).toDouble();
}

double XlsxTemplate::columnWidth(int col) const
{
    const auto it = d->widths.find(col);
    return it == d->widths.end() ? d->defaultWidth : it->second;
}

// Mapped when asked, so the ranges fit the rows as they are now, after the insertions so far.
QStringList XlsxTemplate::mergedCells() const
{
    QStringList out;
    for (const QString& m : d->merges) out << d->mapRange(m);
    return out;
}

QString XlsxTemplate::dimension() const
{
    return d->dimensionRef();
}

// Answers the formula as it would be saved now, for the cell's current place. Members of a split
// group come back from formulaXml with their own text and no longer marked as shared; the others
// are worked out from the group's first cell.
QString XlsxTemplate::formula(int row, int col) const
{
    const Impl::Cell* c = d->find(row, col);
    if (!c || !c->formula) return QString();
    const CellFormula f = formulaOf(d->formulaXml(*c, col, d->splitShared()));
    const auto group = d->sharedFormulas.constFind(f.si);
    // A shared formula's member reads as its group's first cell's formula, moved to it.
    if (f.shared && !f.master && group != d->sharedFormulas.cend())
        return xlsxOffsetFormula(d->mapFormula(group->text), row - d->mapRow(group->row), col - group->col);
    return f.text;
}

// Rows that have just a height or a format are passed over; a styled empty cell does count.
int XlsxTemplate::lastRow() const
{
    for (auto it = d->rows.rbegin(); it != d->rows.rend(); ++it)
        if (!it->second.cells.empty()) return it->first;
    return 0;
}

// The order counts: saveOthers may set `recompute`, which newWorkbook takes into account, and
// closing the container comes last.
void XlsxTemplate::save()
{
    d->replace(d->sheetPart, d->newSheet());
    // The styles are rewritten just when setWrap has added some.
    if (d->xfs.size() > size_t(d->baseXfCount)) d->replace(d->stylesPart, d->newStyles());
    const bool moved = !d->inserts.empty();
    d->saveOthers();
    d->replace(QStringLiteral("xl/workbook.xml"), d->newWorkbook(d->hadFormulas || moved || d->recompute));
    if (d->hadFormulas || moved) {
        if (d->zip->has(QStringLiteral("xl/calcChain.xml"))) {
            // The chain lists formula cells by their old places. Its relationship and its content
            // type go with it, because either would name a part that is no longer there.
            d->zip->remove(QStringLiteral("xl/calcChain.xml"));
            d->replace(QStringLiteral("xl/_rels/workbook.xml.rels"), Impl::withoutCalcChain(d->relsXml, "Relationship", "Target"));
            const QByteArray types = d->entry(QStringLiteral("[Content_Types].xml"), true);
            d->replace(QStringLiteral("[Content_Types].xml"), Impl::withoutCalcChain(types, "Override", "PartName"));
        }
    }
    try {
        d->zip->close();
    } catch (const ZipPartsError& e) {
        throw XlsxTemplateError(e.what());
    }
}

} // namespace vx
