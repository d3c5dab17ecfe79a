/*
 * Fills a .docx template from datasets and hands the result on to be opened, mailed or faxed.
 * WordDokumAl has the user choose template and target, gathers datasets and settings into a
 * WordFillInput, fills a working copy and puts it in the target's place once it has been saved.
 * The filling edits the document's XML in two passes: bookmarks, then detail tables, whose rows
 * below the first are repeated for the records. Both passes name their data as component__field,
 * turn the value into a Piece and the Piece into w:r elements. QDom elements are handles to shared
 * nodes, so helpers that take one by value still change the document.
 */
#include "messaging/worddokum.h"
#include "core/worddocument.h"

#include "core/dataset/dbdataset.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/rtfreader.h"
#include "core/u4genel.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dokyonet.h"
#include "framework/formregistry.h"
#include "framework/u4coklusecenek.h"
#include "framework/xlsxdump.h"
#include "messaging/docxdocument.h"
#include "reporting/belgesec.h"
#include "reporting/dokumrun.h"
#include "reporting/formyazdir.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QLineEdit>

#include <cmath>
#include <stdexcept>

namespace vx {

namespace {

// Two characters long, and the code that cuts placeholders apart skips it with a literal + 2, so a
// separator of another length needs those places changed too.
const QString kSep = QStringLiteral("__");

// Looks at direct children only, so the rows and cells of a nested table are not mixed with the
// outer table's. The returned list does not change with the tree, so callers may add or remove
// nodes while they walk it.
QList<QDomElement> childElements(const QDomElement& e, const QString& tag)
{
    QList<QDomElement> out;
    for (QDomElement c = e.firstChildElement(tag); !c.isNull(); c = c.nextSiblingElement(tag)) out << c;
    return out;
}

// The runs of a paragraph in order, also inside links, insertions and content controls.
void collectRuns(const QDomElement& e, QList<QDomElement>& out)
{
    // A run is listed but not entered, so runs in a text box inside it stay out. Elements not
    // named here, such as w:del with its deleted text, are passed over whole.
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        const QString t = c.tagName();
        if (t == QLatin1String("w:r")) out << c;
        else if (t == QLatin1String("w:hyperlink") || t == QLatin1String("w:ins") || t == QLatin1String("w:smartTag")
                 || t == QLatin1String("w:sdt") || t == QLatin1String("w:sdtContent") || t == QLatin1String("w:fldSimple")
                 || t == QLatin1String("w:customXml"))
            collectRuns(c, out);
    }
}

// A tab or break counts as one character, which lets cellText match text positions to runs. A
// break becomes \v, which makeRun turns back into w:br. Other children of the run add nothing.
QString runText(const QDomElement& r)
{
    QString s;
    for (QDomElement c = r.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        const QString t = c.tagName();
        if (t == QLatin1String("w:t")) s += c.text();
        else if (t == QLatin1String("w:tab")) s += u'\t';
        else if (t == QLatin1String("w:br") || t == QLatin1String("w:cr")) s += u'\v';
    }
    return s;
}

// w:drawing is the newer markup for pictures and shapes, w:pict the older VML one; either counts
// when it is a direct child of the run.
bool hasDrawing(const QDomElement& r)
{
    return !r.firstChildElement(QStringLiteral("w:drawing")).isNull() || !r.firstChildElement(QStringLiteral("w:pict")).isNull();
}

// A cell's text as the word processor gives it (paragraphs joined by "\r") and the run that
// holds each character (none for the paragraph marks).
struct CellText {
    QString text;
    // Kept as long as text, so an index into one fits the other: paragraphs "ab" and "c" give the
    // text "ab\rc" and four entries, the third of them null.
    QList<QDomElement> runOf;
    // Blanks and paragraph marks alone do not count. append() uses this to decide between the
    // paragraph already there and a new one.
    bool content = false; // text or a picture
};

CellText cellText(const QDomElement& tc)
{
    CellText c;
    bool first = true;
    for (const QDomElement& p : childElements(tc, QStringLiteral("w:p"))) {
        if (!first) {
            c.text += u'\r';
            c.runOf << QDomElement();
        }
        first = false;
        QList<QDomElement> runs;
        collectRuns(p, runs);
        for (const QDomElement& r : runs) {
            const QString t = runText(r);
            c.text += t;
            for (qsizetype i = 0; i < t.size(); ++i) c.runOf << r;
            if (hasDrawing(r)) c.content = true;
        }
    }
    if (!c.text.trimmed().isEmpty()) c.content = true;
    return c;
}

// Null for a null run and for one without w:rPr. The element returned is still part of its run,
// and appending it elsewhere would move it, so it has to be cloned before it is put anywhere.
QDomElement runProperties(const QDomElement& run)
{
    return run.isNull() ? QDomElement() : run.firstChildElement(QStringLiteral("w:rPr"));
}

QDomElement paragraphProperties(QDomDocument& d, QDomElement p)
{
    QDomElement pPr = p.firstChildElement(QStringLiteral("w:pPr"));
    if (pPr.isNull()) {
        pPr = d.createElement(QStringLiteral("w:pPr"));
        // w:pPr must come first in a paragraph. In an empty one firstChild() is null, which QDom
        // takes as an insertion at the front.
        p.insertBefore(pPr, p.firstChild());
    }
    return pPr;
}

// The format the end of a cell gives to what is appended: its last paragraph mark's.
QDomElement cellEndFormat(const QDomElement& tc)
{
    const QList<QDomElement> ps = childElements(tc, QStringLiteral("w:p"));
    if (ps.isEmpty()) return {};
    // firstChildElement() on a null element gives null again, so a paragraph without w:pPr or
    // w:rPr needs no check of its own.
    return ps.last().firstChildElement(QStringLiteral("w:pPr")).firstChildElement(QStringLiteral("w:rPr"));
}

// Empties a cell: one paragraph stays, its mark in the format of the cell's last text.
void emptyCell(QDomDocument& d, QDomElement tc)
{
    // Each run with text overwrites the one before, so the last one decides. If there is no such
    // run, or it has no w:rPr, the format of the last paragraph mark is used.
    QDomElement format;
    for (const QDomElement& p : childElements(tc, QStringLiteral("w:p"))) {
        QList<QDomElement> runs;
        collectRuns(p, runs);
        for (const QDomElement& r : runs)
            if (!runText(r).isEmpty()) format = runProperties(r);
    }
    if (format.isNull()) format = cellEndFormat(tc);
    // Copied before anything is removed: the original may sit in the very paragraph mark whose
    // w:rPr is replaced below.
    format = format.isNull() ? QDomElement() : format.cloneNode(true).toElement();
    QDomElement keep = tc.firstChildElement(QStringLiteral("w:p"));
    if (keep.isNull()) keep = d.createElement(QStringLiteral("w:p"));
    // The next sibling is fetched before the removal, since a detached node no longer has one.
    // w:tcPr stays because it holds the cell's width and borders, which cellWidthEmu reads later.
    for (QDomNode c = tc.firstChild(); !c.isNull();) {
        const QDomNode next = c.nextSibling();
        if (c != keep && !(c.isElement() && c.toElement().tagName() == QLatin1String("w:tcPr"))) tc.removeChild(c);
        c = next;
    }
    // Only a paragraph made above has no parent yet. A cell without any w:p is not valid in the
    // format.
    if (keep.parentNode().isNull()) tc.appendChild(keep);
    for (QDomNode c = keep.firstChild(); !c.isNull();) {
        const QDomNode next = c.nextSibling();
        if (!(c.isElement() && c.toElement().tagName() == QLatin1String("w:pPr"))) keep.removeChild(c);
        c = next;
    }
    QDomElement pPr = paragraphProperties(d, keep);
    // A paragraph mark has one w:rPr, so the old one goes out before the new one is added.
    const QDomElement old = pPr.firstChildElement(QStringLiteral("w:rPr"));
    if (!old.isNull()) pPr.removeChild(old);
    if (!format.isNull()) pPr.appendChild(format);
}

// A run of text in a format; line breaks and tabs as the format writes them.
QDomElement makeRun(QDomDocument& d, const QDomElement& rPr, const QString& text)
{
    QDomElement r = d.createElement(QStringLiteral("w:r"));
    // w:rPr has to stand before the run's text. It is cloned because one format may serve several
    // runs.
    if (!rPr.isNull()) r.appendChild(rPr.cloneNode(true));
    QString chunk;
    const auto flush = [&] {
        // With nothing collected no w:t is written, so "a\n\nb" becomes w:t, w:br, w:br, w:t.
        if (chunk.isEmpty()) return;
        QDomElement t = d.createElement(QStringLiteral("w:t"));
        // Without this attribute blanks at either end of the w:t may be dropped when the document
        // is read.
        t.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        t.appendChild(d.createTextNode(chunk));
        r.appendChild(t);
        chunk.clear();
    };
    // \r is skipped, so "\r\n" gives one break and not two; a lone \r gives none.
    for (QChar c : text) {
        if (c == u'\n' || c == u'\v') {
            flush();
            r.appendChild(d.createElement(QStringLiteral("w:br")));
        } else if (c == u'\t') {
            flush();
            r.appendChild(d.createElement(QStringLiteral("w:tab")));
        } else if (c != u'\r') {
            chunk += c;
        }
    }
    flush();
    return r;
}

QDomElement rtfRunProperties(QDomDocument& d, const RtfRun& run)
{
    QDomElement rPr = d.createElement(QStringLiteral("w:rPr"));
    // Appends the element to rPr at once and returns it, so that the font can be given its three
    // attributes afterwards.
    const auto add = [&](const char* tag, const char* attr = nullptr, const QString& value = QString()) {
        QDomElement e = d.createElement(QLatin1String(tag));
        if (attr) e.setAttribute(QLatin1String(attr), value);
        rPr.appendChild(e);
        return e;
    };
    if (!run.font.isEmpty()) {
        QDomElement f = add("w:rFonts");
        for (const char* a : {"w:ascii", "w:hAnsi", "w:cs"}) f.setAttribute(QLatin1String(a), run.font);
    }
    if (run.bold) add("w:b");
    if (run.italic) add("w:i");
    if (run.underline) add("w:u", "w:val", QStringLiteral("single"));
    // Six upper-case hex digits padded with zeros: 255 is written as 0000FF. A negative colour
    // writes no element, leaving the text in the document's own colour.
    if (run.colour >= 0) add("w:color", "w:val", QStringLiteral("%1").arg(run.colour, 6, 16, QLatin1Char('0')).toUpper());
    if (run.size > 0) {
        // w:sz counts half points, so a size of 10.5 is written as 21. w:szCs repeats it for
        // complex scripts.
        const QString half = QString::number(qRound(run.size * 2));
        add("w:sz", "w:val", half);
        add("w:szCs", "w:val", half);
    }
    return rPr;
}

// What a placeholder puts into the document.
struct Piece {
    // Text with an empty string is the default, so a function that returns {} makes the
    // placeholder disappear instead of leaving its name in the document.
    enum Kind { Text, Rich, Picture } kind = Text;
    QString text;
    QList<RtfRun> runs;
    QString file; // Picture: the image file
};

Piece richPiece(const QString& memo)
{
    const RtfText t = readRtf(memo);
    Piece p;
    p.kind = Piece::Rich;
    p.runs = t.runs;
    // Text that comes back without runs is wrapped in a single one, so that pieceRuns has only the
    // run list to deal with.
    if (p.runs.isEmpty() && !t.plain.isEmpty()) p.runs << RtfRun{t.plain};
    for (RtfRun& r : p.runs) r.text.remove(u'\r');
    return p;
}

Piece fieldPiece(DataSet& d, const Field& f)
{
    // A closed or empty dataset gives an empty piece: the placeholder is cleared, and no field is
    // read without a record.
    if (!d.Active() || d.IsEmpty()) return {};
    if (f.DataType == u'T') return richPiece(f.asString());
    if (f.DataType == u'F' || f.DataType == u'I' || f.DataType == u'D') return {Piece::Text, f.displayText(), {}, {}};
    if (f.DataType == u'R') return {};
    return {Piece::Text, f.asString(), {}, {}};
}

// The runs of a piece of text or rich text: formatted runs keep their own format, plain
// ones take `base`.
QList<QDomElement> pieceRuns(QDomDocument& d, const Piece& p, const QDomElement& base, bool formatted)
{
    // A Text piece gives one run even when its string is empty. A Rich piece gives one for each of
    // its runs when formatted is set, otherwise a single run.
    QList<QDomElement> out;
    if (p.kind == Piece::Text) {
        out << makeRun(d, base, p.text);
    } else if (p.kind == Piece::Rich) {
        if (formatted)
            for (const RtfRun& r : p.runs) out << makeRun(d, rtfRunProperties(d, r), r.text);
        else {
            // The runs are joined into one in the format of the place they go to: the memo's words
            // and line breaks stay, its fonts and colours do not.
            QString plain;
            for (const RtfRun& r : p.runs) plain += r.text;
            out << makeRun(d, base, plain);
        }
    }
    return out;
}

// The next node in document order, into `n`'s children or past them.
QDomNode nextNode(const QDomNode& n, bool intoChildren)
{
    // Without children to enter, climbs until a node or one of its parents has a next sibling;
    // null means the end of the document. Passing false skips the node's whole subtree, which is
    // how replaceRange steps over a run it has collected.
    if (intoChildren && !n.firstChild().isNull()) return n.firstChild();
    for (QDomNode at = n; !at.isNull(); at = at.parentNode())
        if (!at.nextSibling().isNull()) return at.nextSibling();
    return {};
}

// True for the elements that may hold a w:r directly. A bookmark can also start elsewhere, such as
// between two paragraphs of the body, where a run may not stand.
bool inlineParent(const QDomNode& n)
{
    const QString t = n.toElement().tagName();
    return t == QLatin1String("w:p") || t == QLatin1String("w:hyperlink") || t == QLatin1String("w:ins")
           || t == QLatin1String("w:smartTag") || t == QLatin1String("w:customXml") || t == QLatin1String("w:fldSimple");
}

// Holds references to the document and the input, so both must outlive it. The two picture caches
// last for one filling.
class Filler {
public:
    Filler(DocxDocument& doc, const WordFillInput& in) : m_doc(doc), m_d(doc.document()), m_in(in) {}

    void run()
    {
        // Goes first and takes every bookmark mark out of the document, so the rows that tables()
        // clones carry no bookmarks that would then appear twice.
        bookmarks();
        tables();
    }

private:
    // A component by name: a dataset, none when the name is unknown; a component that is no
    // dataset is an error.
    DataSet* dataSet(const QString& name) const
    {
        // Case and outer blanks are ignored and the first match wins. Entries with a null pointer
        // are passed over.
        const QString n = name.trimmed();
        for (const auto& [key, d] : m_in.dataSets)
            if (d && key.compare(n, Qt::CaseInsensitive) == 0) return d;
        // Comes after the datasets because WordDokumAl lists every named child object of the form
        // here, which can include the datasets themselves. The exception ends the filling before
        // the copy is put in the target's place.
        for (const QString& o : m_in.otherNames)
            if (o.compare(n, Qt::CaseInsensitive) == 0)
                throw std::runtime_error(("'" + n + "' bir veri kümesi değil").toStdString());
        return nullptr;
    }

    static std::pair<QString, QString> split(const QString& placeholder)
    {
        // Expects a separator to be present, as bookmarks() checks. Text after a second one is cut
        // off, so bookmarks, whose names must differ, can show the same field twice: MASTER__ADI
        // and MASTER__ADI__2 both give MASTER and ADI.
        const qsizetype at = placeholder.indexOf(kSep);
        const QString rest = placeholder.mid(at + 2);
        const qsizetype end = rest.indexOf(kSep);
        return {placeholder.left(at), end < 0 ? rest : rest.left(end)};
    }

    // --- Bookmarks ---------------------------------------------------------------------

    void bookmarks()
    {
        const QDomElement root = m_d.documentElement();
        // The elements are copied into containers first, because a QDomNodeList is live and would
        // shift while the marks are removed below.
        QList<QDomElement> starts;
        QHash<QString, QDomElement> ends;
        const QDomNodeList s = root.elementsByTagName(QStringLiteral("w:bookmarkStart"));
        for (int i = 0; i < s.count(); ++i) starts << s.at(i).toElement();
        const QDomNodeList e = root.elementsByTagName(QStringLiteral("w:bookmarkEnd"));
        for (int i = 0; i < e.count(); ++i) ends.insert(e.at(i).toElement().attribute(QStringLiteral("w:id")), e.at(i).toElement());
        // Runs from last to first. An inner bookmark is thus filled before the one around it, and
        // if that one is replaced too, its own text is what remains. Two bookmarks ahead of the
        // same paragraph also keep their order, as each insertion goes in front of the previous
        // one.
        for (qsizetype i = starts.size(); i-- > 0;) {
            QDomElement start = starts[i];
            const QString name = start.attribute(QStringLiteral("w:name"));
            // take() removes the entry, so whatever is left in ends after the loop had no start. A
            // start without an end gets a null element here.
            QDomElement end = ends.take(start.attribute(QStringLiteral("w:id")));
            if (name.contains(kSep)) {
                const auto [component, field] = split(name);
                // An unknown dataset or field leaves the bookmarked text as it stands; only the
                // marks around it are removed below.
                if (DataSet* d = dataSet(component))
                    if (const Field* f = d->FindField(field)) replaceRange(start, end, fieldPiece(*d, *f));
            }
            start.parentNode().removeChild(start);
            if (!end.isNull()) end.parentNode().removeChild(end);
        }
        for (QDomElement& end : ends) // ends without a start
            end.parentNode().removeChild(end);
    }

    void replaceRange(QDomElement start, const QDomElement& end, const Piece& piece)
    {
        // Collects the runs between the two marks. They are removed only after the walk, which
        // needs them in the tree to find the next node. Paragraphs in the range stay, and without
        // an end mark nothing is collected, so the piece is just inserted.
        QList<QDomElement> runs;
        if (!end.isNull())
            for (QDomNode n = nextNode(start, true); !n.isNull() && n != end;) {
                if (n.isElement() && n.toElement().tagName() == QLatin1String("w:r")) {
                    runs << n.toElement();
                    n = nextNode(n, false);
                } else {
                    n = nextNode(n, true);
                }
            }
        // The format for plain text is the first of these to be found: that of the first run with
        // text, that of the first run of all, that of the nearest earlier sibling run that has
        // one.
        QDomElement format;
        for (const QDomElement& r : runs)
            if (!runText(r).isEmpty()) {
                format = runProperties(r);
                break;
            }
        if (format.isNull() && !runs.isEmpty()) format = runProperties(runs.first());
        if (format.isNull())
            for (QDomNode p = start.previousSibling(); !p.isNull() && format.isNull(); p = p.previousSibling())
                if (p.isElement() && p.toElement().tagName() == QLatin1String("w:r")) format = runProperties(p.toElement());
        format = format.isNull() ? QDomElement() : format.cloneNode(true).toElement();
        for (QDomElement& r : runs) r.parentNode().removeChild(r);

        // New runs go right behind the start mark, which is still in place because bookmarks()
        // removes it after this call.
        QDomNode parent = start.parentNode();
        QDomNode after = start;
        if (!inlineParent(parent)) {
            // A bookmark between paragraphs: its text goes at the start of the next one.
            QDomNode n = nextNode(start, false);
            while (!n.isNull() && !(n.isElement() && n.toElement().tagName() == QLatin1String("w:p"))) n = nextNode(n, true);
            if (n.isNull()) return;
            parent = n;
            // The text must follow w:pPr, which has to stay first. Without one this is null and
            // the first run is put at the front of the paragraph.
            after = n.firstChildElement(QStringLiteral("w:pPr"));
        }
        for (const QDomElement& r : pieceRuns(m_d, piece, format, m_in.richFormats)) {
            // The position moves on to the run just inserted, so several runs come out in their
            // own order.
            after = after.isNull() ? parent.insertBefore(r, parent.firstChild()) : parent.insertAfter(r, after);
        }
    }

    // --- Detail tables -----------------------------------------------------------------

    struct Item {
        // Both count from 0: row 0 is the table's heading row, and col is the position of the w:tc
        // in its row, not a grid column.
        int row = 0, col = 0;
        QString text;
        // Null for a cell with one item, where append() takes the cell's end format. In a cell of
        // several, an item without a format gets an empty w:rPr instead, which append() still
        // treats as the item's own.
        QDomElement font; // the template's format of the item in a cell of several
    };

    // A table is a detail table when its cell (2, 1) names a field.
    static bool detailTable(const QDomElement& tbl)
    {
        const QList<QDomElement> rows = childElements(tbl, QStringLiteral("w:tr"));
        // A heading row and at least one template row are needed. tables() relies on this check
        // when it reads rows[1] and its first cell.
        if (rows.size() < 2) return false;
        const QList<QDomElement> second = childElements(rows[1], QStringLiteral("w:tc"));
        return !second.isEmpty() && cellText(second.first()).text.contains(kSep);
    }

    // The detail tables in document order, wherever they stand: in the body, inside the
    // cells of other tables and in text boxes (both the drawing and its fallback picture
    // hold a copy). A detail table's own cells are its template block and are not searched.
    static void detailTablesOf(const QDomElement& e, QList<QDomElement>& out)
    {
        for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
            if (c.tagName() == QLatin1String("w:tbl") && detailTable(c)) out << c;
            else detailTablesOf(c, out);
        }
    }

    // Takes out paragraph marks, so a name broken over two paragraphs is read as one: "DET__\rADI"
    // gives "DET__ADI". Character 7 is the mark that Word's own cell text ends with.
    static QString cleanItem(QString s)
    {
        s.remove(u'\r');
        s.remove(QChar(7));
        return s.trimmed();
    }

    void tables()
    {
        // All tables are found before the first one is filled, so rows and values added to one
        // cannot change which others are picked.
        QList<QDomElement> all;
        detailTablesOf(m_doc.body(), all);
        for (QDomElement tbl : all) {
            const QList<QDomElement> rows = childElements(tbl, QStringLiteral("w:tr"));
            const QString c21 = cellText(childElements(rows[1], QStringLiteral("w:tc")).first()).text;
            // The component named in the first cell of the second row drives the whole table: its
            // records decide how often the rows are repeated. An unknown name leaves the table
            // untouched.
            DataSet* d = dataSet(cleanItem(c21.left(c21.indexOf(kSep))));
            if (!d) continue;
            table(tbl, rows, *d);
        }
    }

    void table(QDomElement tbl, const QList<QDomElement>& rows, DataSet& d)
    {
        // All rows after the heading form the block for one record. With three rows b is 2, and
        // template row r for record k stands at r + k * b.
        const int b = int(rows.size()) - 1;
        const int records = d.Active() ? d.RecordCount() : 0;
        // The first record uses the template rows themselves, so copies start at the second. With
        // no records the block stays once, its placeholders emptied further down.
        for (int k = 1; k < records; ++k)
            for (int r = 1; r <= b; ++r) {
                QDomElement copy = rows[r].cloneNode(true).toElement();
                // Only cells with a placeholder are emptied, so fixed text in the block is
                // repeated for each record.
                for (QDomElement tc : childElements(copy, QStringLiteral("w:tc")))
                    if (cellText(tc).text.contains(kSep)) emptyCell(m_d, tc);
                tbl.appendChild(copy);
            }
        // Read again to include the copies, so that cells[t] is row t of the table at its full
        // length.
        const QList<QDomElement> all = childElements(tbl, QStringLiteral("w:tr"));
        QList<QList<QDomElement>> cells;
        for (const QDomElement& tr : all) cells << childElements(tr, QStringLiteral("w:tc"));

        QList<Item> items;
        for (int r = 1; r <= b; ++r)
            for (int c = 0; c < cells[r].size(); ++c) {
                const CellText ct = cellText(cells[r][c]);
                const QStringList parts = ct.text.split(u';');
                // Position of the current part in the cell's text. For "A__X;B__Y" it is 0 and
                // then 5, the extra 1 standing for the semicolon that split() took out.
                qsizetype at = 0;
                for (const QString& part : parts) {
                    Item it{r, c, cleanItem(part), {}};
                    if (parts.size() > 1) {
                        // The format is read from the part's second character. If the part begins
                        // with a paragraph mark, which has no run, this steps past it. The upper
                        // limit keeps a last part of one character or none inside the text.
                        const qsizetype second = std::min(at + 1, ct.text.size() - 1);
                        if (second >= 0 && second < ct.runOf.size()) it.font = runProperties(ct.runOf[second]);
                        if (!it.font.isNull()) it.font = it.font.cloneNode(true).toElement();
                        else it.font = m_d.createElement(QStringLiteral("w:rPr"));
                    }
                    items << it;
                    at += part.size() + 1;
                }
                // Emptied only now that the items and their formats have been read from it; the
                // copied rows were emptied when they were made.
                if (ct.text.contains(kSep)) emptyCell(m_d, cells[r][c]);
            }

        // Each item walks all records before the next item starts. Items that share a cell are
        // therefore added in their template order, one below the other.
        for (const Item& it : items) {
            if (!it.text.contains(kSep)) continue;
            const qsizetype sep = it.text.indexOf(kSep);
            DataSet* s = dataSet(it.text.left(sep));
            if (!s) continue;
            const QString field = it.text.mid(sep + 2).trimmed();
            // DETSIRA and TEKRESIM are handled here and need no such field in the dataset; they
            // also come before a real field of that name. The component in front of them must
            // still be a known dataset.
            const bool number = field.compare(QLatin1String("DETSIRA"), Qt::CaseInsensitive) == 0;
            const bool picture = field.compare(QLatin1String("TEKRESIM"), Qt::CaseInsensitive) == 0;
            const Field* f = s->FindField(field);
            if (!f && !number && !picture) continue;
            if (!d.Active() || d.IsEmpty()) continue;
            ControlsOff off(d);
            int k = 0;
            // The table's dataset d is stepped through while values are read from s. If the item
            // names another dataset, its current record is what is shown, and it changes from row
            // to row only if that dataset follows d.
            for (d.First(); !d.Eof(); d.Next(), ++k) {
                // With b = 2, an item in row 1 goes to row 1 + 2 * 2 = 5 for the third record (k =
                // 2). The check below skips records beyond the rows made from RecordCount().
                const int t = it.row + k * b;
                if (t >= cells.size() || it.col >= cells[t].size()) continue;
                QDomElement tc = cells[t][it.col];
                if (picture) {
                    putPicture(tc);
                    continue;
                }
                Piece p;
                // With a single template row, t is k + 1 and b is 1, so the number is k + 1: 1, 2,
                // 3 and so on, behind the prefix.
                if (number) p = {Piece::Text, m_in.rowPrefix + QString::number(t + 1 - b), {}, {}};
                else p = fieldPiece(*s, *f);
                append(tc, it, p);
            }
        }
    }

    // The walk of a table's dataset runs with its controls silent, also when it fails.
    struct ControlsOff {
        explicit ControlsOff(DataSet& d) : d(d) { d.DisableControls(); }
        ~ControlsOff() { d.EnableControls(); }
        DataSet& d;
    };

    void append(QDomElement tc, const Item& it, const Piece& p)
    {
        QList<QDomElement> ps = childElements(tc, QStringLiteral("w:p"));
        if (ps.isEmpty()) {
            tc.appendChild(m_d.createElement(QStringLiteral("w:p")));
            // The list was taken before the paragraph was added, so it has to be read again.
            ps = childElements(tc, QStringLiteral("w:p"));
        }
        QDomElement para = ps.last();
        // The first item uses the paragraph that emptyCell left. Later ones get a paragraph of
        // their own with the same w:pPr, so alignment and spacing carry on.
        if (cellText(tc).content) {
            QDomElement next = m_d.createElement(QStringLiteral("w:p"));
            const QDomElement pPr = para.firstChildElement(QStringLiteral("w:pPr"));
            if (!pPr.isNull()) next.appendChild(pPr.cloneNode(true));
            tc.insertAfter(next, para);
            para = next;
        }
        // Read after the new paragraph is in, which is now the cell's last; its copied w:pPr
        // carries the earlier mark's format along.
        QDomElement format = it.font.isNull() ? cellEndFormat(tc) : it.font;
        if (!it.font.isNull()) {
            // The cell's last character (its mark) takes the item's font.
            QDomElement pPr = paragraphProperties(m_d, para);
            const QDomElement old = pPr.firstChildElement(QStringLiteral("w:rPr"));
            if (!old.isNull()) pPr.removeChild(old);
            pPr.appendChild(it.font.cloneNode(true));
        }
        // In a table cell, rich text follows one blank in the item's format; replaceRange adds
        // none.
        if (p.kind == Piece::Rich) para.appendChild(makeRun(m_d, format, QStringLiteral(" ")));
        for (const QDomElement& r : pieceRuns(m_d, p, format, m_in.richFormats)) para.appendChild(r);
    }

    // --- Pictures ----------------------------------------------------------------------

    QString pictureFile()
    {
        // Uses the current record of m_in.detail, not the table's dataset, so the picture changes
        // from row to row only when that is the dataset being walked.
        DataSet* d = m_in.detail;
        const Field* code = d && d->Active() && !d->IsEmpty() ? d->FindField(QStringLiteral("STOKKOD")) : nullptr;
        if (!code) return {};
        const QString stok = code->asString();
        if (auto it = m_pictureOf.constFind(stok); it != m_pictureOf.cend()) return *it;
        // The query has no order, so with several .jpg entries for one code the database decides
        // which comes first.
        QueryDataSet q(&dbDeri().connection(),
                       QStringLiteral("select * from BELGE where STOKKOD=:STOKKOD and DOCNAME like '%.jpg'"));
        q.setParam(QStringLiteral("STOKKOD"), stok);
        q.Open();
        QString file;
        if (!q.IsEmpty()) {
            q.First();
            // Only a file inside the document tree is read.
            file = docFileIn(DokKlasorYolu(q), q.FieldByName(QStringLiteral("DOCNAME")).asString());
        }
        // An empty result is kept as well, so a code without a picture is queried only once.
        m_pictureOf.insert(stok, file);
        return file;
    }

    // The cell's content replaced by the line's picture, when it has one.
    void putPicture(QDomElement tc)
    {
        const QString file = pictureFile();
        if (file.isEmpty()) return;
        // Keyed by file, so a picture shown on several lines is added to the document once and
        // referred to by the same id each time.
        auto media = m_media.constFind(file);
        if (media == m_media.cend()) {
            QFile f(file);
            Media m;
            if (f.open(QIODevice::ReadOnly)) {
                const QByteArray bytes = f.readAll();
                QImageReader reader(file);
                m.size = reader.size();
                // The picture is added only if the file has content and the reader finds a real
                // size in it, since drawing() works out the dimensions from that size. Otherwise
                // the id stays empty and the file is not tried again.
                if (!bytes.isEmpty() && m.size.isValid() && !m.size.isEmpty())
                    m.id = m_doc.addPicture(bytes, QFileInfo(file).suffix());
            }
            media = m_media.insert(file, m);
        }
        // Left before emptyCell, so other items already written into the cell survive when there
        // is no usable picture.
        if (media->id.isEmpty()) return;
        emptyCell(m_d, tc);
        QDomElement para = tc.firstChildElement(QStringLiteral("w:p"));
        QDomElement r = m_d.createElement(QStringLiteral("w:r"));
        r.appendChild(drawing(media->id, media->size, cellWidthEmu(tc), QFileInfo(file).fileName()));
        para.appendChild(r);
    }

    struct Media {
        QString id;
        QSize size;
    };

    // Gives 0, which drawing() takes as no limit, when the width is missing or is a percentage or
    // automatic. A width without a type counts as twips.
    static qint64 cellWidthEmu(const QDomElement& tc)
    {
        const QDomElement w = tc.firstChildElement(QStringLiteral("w:tcPr")).firstChildElement(QStringLiteral("w:tcW"));
        if (w.isNull() || w.attribute(QStringLiteral("w:type"), QStringLiteral("dxa")) != QLatin1String("dxa")) return 0;
        // A twip is 1/1440 inch and an inch is 914400 EMU, so one twip is 635 EMU: a cell of 2880
        // twips gives 1828800, two inches.
        return qint64(w.attribute(QStringLiteral("w:w")).toLongLong()) * 635; // twips
    }

    // Prefixes are written as part of the plain tag name. QDom does not declare them here, so each
    // one used needs an xmlns attribute on the element or above it.
    QDomElement el(const char* tag, std::initializer_list<std::pair<const char*, QString>> attrs = {})
    {
        QDomElement e = m_d.createElement(QLatin1String(tag));
        for (const auto& [k, v] : attrs) e.setAttribute(QLatin1String(k), v);
        return e;
    }

    // An inline picture at 96 dots an inch, no wider than its cell.
    QDomElement drawing(const QString& id, const QSize& px, qint64 maxWidth, const QString& name)
    {
        // The prefixes wp and r are declared on the root unless the template already has them; a
        // and pic are declared on the new elements themselves.
        QDomElement root = m_d.documentElement();
        if (!root.hasAttribute(QStringLiteral("xmlns:wp")))
            root.setAttribute(QStringLiteral("xmlns:wp"),
                              QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"));
        if (!root.hasAttribute(QStringLiteral("xmlns:r")))
            root.setAttribute(QStringLiteral("xmlns:r"),
                              QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships"));
        // At 96 dots an inch a pixel is 914400 / 96 = 9525 EMU.
        qint64 cx = qint64(px.width()) * 9525, cy = qint64(px.height()) * 9525;
        if (maxWidth > 0 && cx > maxWidth) {
            // The height is scaled first because it needs the old width. An 800 x 600 picture is
            // 7620000 x 5715000; in a cell of 1828800 it becomes 1828800 x 1371600.
            cy = qint64(std::llround(double(cy) * double(maxWidth) / double(cx)));
            cx = maxWidth;
        }
        // Written into both wp:extent, the space kept in the line, and a:ext, the size of the
        // shape, so that the two agree.
        const QString w = QString::number(cx), h = QString::number(cy);
        // Drawings added here are numbered from 1001 upward, so no two of them share an id.
        const QString no = QString::number(++m_pictures + 1000);
        const QString a = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/main");
        const QString picNs = QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/picture");

        QDomElement dr = el("w:drawing");
        QDomElement in = el("wp:inline", {{"distT", "0"}, {"distB", "0"}, {"distL", "0"}, {"distR", "0"}});
        dr.appendChild(in);
        in.appendChild(el("wp:extent", {{"cx", w}, {"cy", h}}));
        in.appendChild(el("wp:docPr", {{"id", no}, {"name", QStringLiteral("Resim ") + no}}));
        QDomElement frame = el("wp:cNvGraphicFramePr");
        frame.appendChild(el("a:graphicFrameLocks", {{"xmlns:a", a}, {"noChangeAspect", "1"}}));
        in.appendChild(frame);
        QDomElement graphic = el("a:graphic", {{"xmlns:a", a}});
        in.appendChild(graphic);
        QDomElement data = el("a:graphicData", {{"uri", picNs}});
        graphic.appendChild(data);
        QDomElement pic = el("pic:pic", {{"xmlns:pic", picNs}});
        data.appendChild(pic);
        QDomElement nv = el("pic:nvPicPr");
        nv.appendChild(el("pic:cNvPr", {{"id", "0"}, {"name", name}}));
        nv.appendChild(el("pic:cNvPicPr"));
        pic.appendChild(nv);
        QDomElement fill = el("pic:blipFill");
        // r:embed ties the drawing to the image: the id is the one addPicture gave for it.
        fill.appendChild(el("a:blip", {{"r:embed", id}}));
        QDomElement stretch = el("a:stretch");
        stretch.appendChild(el("a:fillRect"));
        fill.appendChild(stretch);
        pic.appendChild(fill);
        QDomElement sp = el("pic:spPr");
        QDomElement xfrm = el("a:xfrm");
        xfrm.appendChild(el("a:off", {{"x", "0"}, {"y", "0"}}));
        xfrm.appendChild(el("a:ext", {{"cx", w}, {"cy", h}}));
        sp.appendChild(xfrm);
        QDomElement geom = el("a:prstGeom", {{"prst", "rect"}});
        geom.appendChild(el("a:avLst"));
        sp.appendChild(geom);
        pic.appendChild(sp);
        return dr;
    }

    DocxDocument& m_doc;
    QDomDocument& m_d;
    const WordFillInput& m_in;
    QHash<QString, QString> m_pictureOf; // stock code → picture file
    QHash<QString, Media> m_media;       // picture file → its part
    int m_pictures = 0;
};

} // namespace

// Changes the document in memory only; saving is up to the caller. If a placeholder names a
// component that is not a dataset, this throws and may leave the document partly filled.
void fillWordTemplate(DocxDocument& doc, const WordFillInput& in)
{
    Filler(doc, in).run();
}

void WordDokumAl(DataSet* MasterData, DataSet* DetayData, DataSet* CariData, const QString& KeyField,
                 const QString& CariKod, const QString& BelgeAdi, const QVariant& BelgeNo, double ProjeNo, QWidget* Sahip,
                 const NamedDataSetList* EkKap, const QString& PKodu, bool TeklifMalzeme, const QString& MailAdres)
{
    // Checked before any dialog opens: the user is told to save first and nothing is created.
    if (dokumEditing(MasterData)) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return;
    }
    Tfbelgesec chooser(Sahip);
    chooser.ProjeNo = ProjeNo;
    chooser.Sahip = Sahip;
    chooser.TeklifMalzeme = TeklifMalzeme;
    chooser.BelgeNo = BelgeNo;
    chooser.PersonelKodu = PKodu;
    chooser.Edit1->setText(BelgeAdi);
    QString target, sablon;
    const TemplateTarget kind{QStringLiteral("docx"), QStringLiteral("Belgelerin saklanacağı alan belirtilmemiş"),
                              [](const QString& path) {
                                  // Gives a message for a template that cannot be used and a null
                                  // string for a .docx. The suffix is lower-cased, so .DOCX passes
                                  // too. The older .doc is not a package of XML parts, so it gets
                                  // its own advice to save it as .docx.
                                  const QString suffix = QFileInfo(path).suffix().toLower();
                                  if (suffix == QLatin1String("doc"))
                                      return path + QStringLiteral(" eski Word biçiminde. Şablonu bir kez Word belgesi "
                                                                   "(.docx) olarak kaydedip yeniden seçiniz.");
                                  if (suffix != QLatin1String("docx")) return path + QStringLiteral(" bir Word belgesi (.docx) değil.");
                                  return QString();
                              }};
    if (!chooseTarget(chooser, kind, target, sablon)) return;

    // The template is filled in a copy beside the target, which takes its name when done.
    PartialCopy part(target);
    if (!part.copyFrom(sablon)) return;

    if (CariData) {
        // Placeholders read the current record, so this dataset must be open and moved to CariKod
        // before the filling starts. Without a key field it stays where it is.
        if (!CariData->Active()) CariData->Open();
        if (!KeyField.isEmpty()) CariData->Locate(KeyField, CariKod, loCaseInsensitive | loPartialKey);
    }
    WordFillInput in;
    const PrintOwner owner = printOwnerOf(Sahip, {MasterData, DetayData, CariData});
    in.dataSets = owner.dataSets;
    // Added behind the owner's datasets. dataSet() takes the first match, so on equal names the
    // owner's is used.
    if (EkKap) in.dataSets << *EkKap;
    // With these names a placeholder that points at some other component of the form is reported
    // as an error, while a name found nowhere is just passed over.
    if (Sahip)
        for (const QObject* o : Sahip->findChildren<QObject*>())
            if (!o->objectName().isEmpty()) in.otherNames << o->objectName();
    in.detail = DetayData;
    in.richFormats = u4ParamOku(QStringLiteral("TEKSTOKACIKFRMT")) == QLatin1String("E");
    const QString prefix = u4ParamOku(QStringLiteral("TEKDETSATIR"));
    // A blank setting means no prefix. Otherwise it is used untrimmed, so a blank at its end
    // separates it from the number: "A " and 3 give "A 3".
    in.rowPrefix = prefix.trimmed().isEmpty() ? QString() : prefix;

    try {
        {
            // The inner scope destroys doc before place() works on the same file.
            DocxDocument doc(part.path());
            fillWordTemplate(doc, in);
            doc.save();
        }
        if (!part.place(chooser)) return;
        // The document is already in place here. E opens it, M and F hand it to the mail or fax
        // form, and any other answer leaves it simply saved.
        const QString way = askOutputWay(Sahip);
        if (way == QLatin1String("E")) {
            xlsxOpenSeam()(target);
            return;
        }
        const QString konu = outputSubject(Sahip, BelgeNo.toDouble());
        if (way == QLatin1String("M")) {
            // The lists describe one recipient. Only the address is known here, so code and name
            // are passed as a single empty string each.
            openDeclaredForm(QStringLiteral("Tfmailsend"),
                             {.owner = Sahip,
                              .ek = {{QStringLiteral("Kodlar"), QStringList{QString()}},
                                     {QStringLiteral("Adlar"), QStringList{QString()}},
                                     {QStringLiteral("Adresler"), QStringList{MailAdres}},
                                     {QStringLiteral("Konu"), konu},
                                     {QStringLiteral("EkDosya"), target}}});
        } else if (way == QLatin1String("F")) {
            QString kod, firma, fax;
            // CariKod can be looked up in KART only when KODU is the key. Otherwise the fax form
            // gets an empty code, name and number; with no matching row it gets just the code as
            // passed in.
            if (KeyField == QLatin1String("KODU")) {
                kod = CariKod;
                Query q(dbDeri().connection(), QStringLiteral("select KODU,FIRMA,FAX from KART where KODU=:KODU"));
                q.bind(QStringLiteral("KODU"), CariKod);
                q.exec();
                if (q.next()) {
                    kod = q.value(0).toString(); // as stored, whatever case it was typed in
                    firma = q.value(1).toString();
                    fax = q.value(2).toString();
                }
            }
            openDeclaredForm(QStringLiteral("Tfsendfax"),
                             {.owner = Sahip,
                              .ek = {{QStringLiteral("Kodlar"), QStringList{kod}},
                                     {QStringLiteral("Adlar"), QStringList{firma}},
                                     {QStringLiteral("Numaralar"), QStringList{fax}},
                                     {QStringLiteral("Belge"), target}}});
        }
    } catch (const SilentAbort&) {
        // Listed ahead of the general handler so that this one goes on to the caller without a
        // message from here.
        throw;
    } catch (const std::exception& e) {
        // dataSet() builds its error with toStdString(), which writes UTF-8, so reading it back as
        // UTF-8 keeps the Turkish letters.
        u4Uyari(QStringLiteral("İşlem sırasında bir hata oluştu\r\n\r\n") + QString::fromUtf8(e.what()));
    }
}

} // namespace vx
