/*
 * Unpacks three XML parts of a workbook and folds them into one XlsxRead, so that a test can ask
 * for the text or look of a cell by its address. readXlsx fetches each part through xlsxPart,
 * which runs one unzip process per call. The sheet part is fetched first, because without it there
 * is nothing to report, but it is parsed last, when the shared texts it points into are ready. The
 * looks are joined to the cells only on demand, through the style index kept for each cell.
 * widthIs is the matching check for the widths read here.
 */
#pragma once
// Reads back what a written .xlsx holds: the texts, the looks of the cells, the column
// widths and the frozen pane of its first sheet.
// The parts are read with the unzip tool: QuaZip exports minizip's function names with
// its own meaning, and in one process with libxlsxwriter it takes over the writer's calls.
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QVector>
#include <QXmlStreamReader>

namespace vx::testing {

struct XlsxRead {
    struct Look {
        bool bold = false, red = false, border = false;
        QString align;
        int numFmtId = 0; // 49 is the text format "@"
        QString numFmt;   // the format's code: a custom one, or "@" for 49
    };
    // Tells only that the sheet part could be unpacked; a workbook without shared strings or
    // styles still counts as read.
    bool ok = false;
    // A cell that is present but empty has an entry with an empty text, so contains() tells it
    // from a cell the sheet lacks, while text() gives an empty string for both.
    QMap<QString, QString> cells; // "A1" → text
    QMap<QString, int> styleOf;   // "A1" → cellXfs index
    QMap<QString, QString> typeOf; // "A1" → "n" for a number, "s" for a text (shared or inline)
    // In the order of the xf elements in cellXfs, since styleOf holds positions in this list.
    QVector<Look> looks;
    QMap<int, double> widths; // column number (1 = A) → width as stored
    QString paneState, paneTopLeft;
    double paneYSplit = 0, paneXSplit = 0;

    // A cell the sheet lacks falls back to style 0, and an index beyond the list gives a default
    // Look, so a wrong address does not fail by itself.
    Look look(const QString& cell) const { return looks.value(styleOf.value(cell, 0)); }
    QString text(const QString& cell) const { return cells.value(cell); }
};

// Blocks until unzip has ended. The flag behind ok separates a part that is really empty from one
// that could not be read, as both return no bytes.
inline QByteArray xlsxPart(const QString& path, const QString& name, bool* ok = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, name});
    // A tool that cannot start, runs longer than 30 seconds, crashes or ends with a non-zero code
    // counts as a failure, and its partial output is dropped.
    const bool done = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok) *ok = done;
    return done ? p.readAllStandardOutput() : QByteArray();
}

// A text as the file holds it: "_xHHHH_" stands for a character XML cannot carry as it is.
inline QString xlsxUnescape(QString t)
{
    static const QRegularExpression escaped(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QRegularExpressionMatch m;
    // The search goes on one place after the decoded character, so that character never becomes
    // the start of another escape. In "_x005F_x0041_" the first seven characters turn into "_",
    // the search resumes at "x0041_" and finds nothing, and the result is the literal text
    // "_x0041_".
    for (qsizetype at = 0; (at = t.indexOf(escaped, at, &m)) >= 0; ++at)
        t.replace(at, m.capturedLength(), QChar(m.captured(1).toUShort(nullptr, 16)));
    return t;
}

inline XlsxRead readXlsx(const QString& path)
{
    XlsxRead out;
    bool ok = false;
    const QByteArray sheet = xlsxPart(path, QStringLiteral("xl/worksheets/sheet1.xml"), &ok);
    if (!ok) return out;
    // Position matters: a cell of type "s" holds an index into this list.
    QStringList shared;
    {
        // If the part is missing, the reader gets no data, reports an error at once and the loop
        // ends with an empty list.
        QXmlStreamReader x(xlsxPart(path, QStringLiteral("xl/sharedStrings.xml")));
        // One si can split its text over several t elements, one for each formatted run, so the
        // pieces are joined until the si closes.
        QString cur;
        bool in = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("si")) {
                in = true;
                cur.clear();
            } else if (x.isStartElement() && x.name() == QLatin1String("t") && in) {
                cur += x.readElementText();
            } else if (x.isEndElement() && x.name() == QLatin1String("si")) {
                shared << cur;
                in = false;
            }
        }
    }
    {
        QXmlStreamReader x(xlsxPart(path, QStringLiteral("xl/styles.xml")));
        // Look serves here as a partial record: the fonts fill only bold and red, the borders only
        // border. Red means exactly the stored value FFFF0000, and one thin side is enough for
        // border.
        QVector<XlsxRead::Look> fonts, borders;
        // Format 49 is built in and so needs no numFmt element in the file; other built-in ids
        // without one end up with an empty numFmt.
        QMap<int, QString> formats{{49, QStringLiteral("@")}};
        // The container opened last. It is needed because the same element name occurs in several
        // places: xf stands in both cellStyleXfs and cellXfs, and only the latter is what cells
        // refer to.
        QString section;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement()) continue;
            const auto n = x.name();
            if (n == QLatin1String("numFmt"))
                formats[x.attributes().value(QLatin1String("numFmtId")).toInt()] = x.attributes().value(QLatin1String("formatCode")).toString();
            else if (n == QLatin1String("fonts") || n == QLatin1String("borders") || n == QLatin1String("cellXfs") ||
                n == QLatin1String("cellStyleXfs") || n == QLatin1String("fills"))
                section = n.toString();
            else if (section == QLatin1String("fonts") && n == QLatin1String("font")) fonts << XlsxRead::Look{};
            else if (section == QLatin1String("fonts") && n == QLatin1String("b")) fonts.last().bold = true;
            else if (section == QLatin1String("fonts") && n == QLatin1String("color"))
                fonts.last().red = x.attributes().value(QLatin1String("rgb")) == QLatin1String("FFFF0000");
            else if (section == QLatin1String("borders") && n == QLatin1String("border")) borders << XlsxRead::Look{};
            else if (section == QLatin1String("borders") &&
                     (n == QLatin1String("left") || n == QLatin1String("right") || n == QLatin1String("top") ||
                      n == QLatin1String("bottom")))
                borders.last().border = borders.last().border || x.attributes().value(QLatin1String("style")) == QLatin1String("thin");
            else if (section == QLatin1String("cellXfs") && n == QLatin1String("xf")) {
                XlsxRead::Look l;
                const int font = x.attributes().value(QLatin1String("fontId")).toInt();
                const int border = x.attributes().value(QLatin1String("borderId")).toInt();
                // Works because the fonts, borders and formats stand before cellXfs in the part
                // and are already collected. An index out of range gives a default Look.
                l.bold = fonts.value(font).bold;
                l.red = fonts.value(font).red;
                l.border = borders.value(border).border;
                l.numFmtId = x.attributes().value(QLatin1String("numFmtId")).toInt();
                l.numFmt = formats.value(l.numFmtId);
                out.looks << l;
            } else if (section == QLatin1String("cellXfs") && n == QLatin1String("alignment"))
                out.looks.last().align = x.attributes().value(QLatin1String("horizontal")).toString();
        }
    }
    {
        QXmlStreamReader x(sheet);
        // Both outlive the c element's start, so that the t and v elements that follow know which
        // cell they belong to and how to read it.
        QString ref, type;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement()) continue;
            const auto a = x.attributes();
            if (x.name() == QLatin1String("c")) {
                ref = a.value(QLatin1String("r")).toString();
                type = a.value(QLatin1String("t")).toString();
                out.styleOf[ref] = a.value(QLatin1String("s")).toInt();
                // No type attribute means a number. Types other than "inlineStr" are kept as
                // stored.
                out.typeOf[ref] = type.isEmpty() ? QStringLiteral("n") : type == QLatin1String("inlineStr") ? QStringLiteral("s") : type;
                if (!out.cells.contains(ref)) out.cells[ref] = QString();
            } else if (x.name() == QLatin1String("t") && type == QLatin1String("inlineStr")) {
                // Appended, as an inline text may come in several runs too.
                out.cells[ref] += xlsxUnescape(x.readElementText());
            } else if (x.name() == QLatin1String("v")) {
                const QString v = x.readElementText();
                // With type "s" and a value of 2, the text is the third shared string; otherwise
                // the value is kept as the file spells it.
                out.cells[ref] = type == QLatin1String("s") ? xlsxUnescape(shared.value(v.toInt())) : v;
            } else if (x.name() == QLatin1String("col")) {
                const int from = a.value(QLatin1String("min")).toInt(), to = a.value(QLatin1String("max")).toInt();
                // One col element can cover a range: min 2 and max 4 give columns B, C and D the
                // same width.
                for (int c = from; c <= to; ++c) out.widths[c] = a.value(QLatin1String("width")).toDouble();
            } else if (x.name() == QLatin1String("pane")) {
                out.paneState = a.value(QLatin1String("state")).toString();
                out.paneTopLeft = a.value(QLatin1String("topLeftCell")).toString();
                out.paneYSplit = a.value(QLatin1String("ySplit")).toDouble();
                out.paneXSplit = a.value(QLatin1String("xSplit")).toDouble();
            }
        }
    }
    out.ok = true;
    return out;
}

// A width in characters as the file stores it: the cell padding added.
inline bool widthIs(double stored, double characters)
{
    // For 10 characters a stored 10.71 passes, while a bare 10 does not, which shows that the
    // padding is missing.
    return stored > characters + 0.5 && stored < characters + 0.9;
}

} // namespace vx::testing
