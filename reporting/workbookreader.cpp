/*
 * Turns a workbook file into sheets of sparse cell maps. readWorkbook picks the branch by the
 * file's first bytes: a zip container is read as XML parts, anything else goes to FreeXL. Both
 * branches fill the same rows and columns, counted from 1, and leave out cells without a value. In
 * the zip branch the relationships and the shared strings are loaded before the sheets, because a
 * sheet is found through a relationship id and a text cell may hold just an index. Failures leave
 * as WorkbookError.
 */
#include "reporting/workbookreader.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <freexl.h>
#include <zip.h>

#include <memory>

namespace vx {

// Looks the cell up without creating it, so asking for an absent one gives nullptr and does not
// change lastRow(). The pointer leads into the sheet's own map and ends with that entry.
const WorkbookCell* WorkbookSheet::cell(int row, int col) const
{
    const auto r = rows.find(row);
    if (r == rows.end()) return nullptr;
    const auto c = r->second.find(col);
    return c == r->second.end() ? nullptr : &c->second;
}

QString WorkbookSheet::text(int row, int col) const
{
    const WorkbookCell* c = cell(row, col);
    return c ? c->text : QString();
}

// Column letters have no zero digit, hence the col - 1 in both steps. For 28: 27 % 26 = 1 gives
// "B", 27 / 26 = 1 goes round again and gives "A" in front, so "AB". Zero or less gives an empty
// text.
QString workbookColumnName(int col)
{
    QString name;
    for (; col > 0; col = (col - 1) / 26) name.prepend(QChar(u'A' + (col - 1) % 26));
    return name;
}

namespace {

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 comes out as 0.3. From 1e+15 on the
// text is in exponent form.
QString numberText(double v)
{
    return QString::number(v, 'g', 15);
}

// --- .xlsx ---------------------------------------------------------------------------

struct ZipCloser {
    // Discarding closes the archive without writing anything back, which suits a file opened for
    // reading.
    void operator()(zip_t* z) const { zip_discard(z); }
};

class XlsxParts {
public:
    explicit XlsxParts(const QString& path)
    {
        int err = 0;
        m_zip.reset(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err));
        if (!m_zip) throw WorkbookError("not a zip container");
    }
    // zip_name_locate answers -1 for a name it does not find, and index 0 is a valid hit.
    bool has(const QString& name) const { return zip_name_locate(m_zip.get(), name.toUtf8().constData(), 0) >= 0; }
    QByteArray read(const QString& name) const
    {
        const QByteArray n = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        // An absent part reads as empty data; one that is listed but cannot be opened or read in
        // full throws.
        if (zip_stat(m_zip.get(), n.constData(), 0, &st) != 0) return {};
        zip_file_t* f = zip_fopen(m_zip.get(), n.constData(), 0);
        if (!f) throw WorkbookError(zip_strerror(m_zip.get()));
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        // The buffer starts uninitialized, so a short read must not be passed on as data.
        if (got != zip_int64_t(st.size)) throw WorkbookError("a part of the workbook cannot be read");
        return data;
    }

private:
    std::unique_ptr<zip_t, ZipCloser> m_zip;
};

// The text of a string item (<si> or <is>): its <t> elements, phonetic runs left out.
QString stringItem(QXmlStreamReader& r)
{
    // The reader must stand on the opening tag. Its name is kept so that the same loop stops at
    // </si> or at </is>.
    const QString end = r.name().toString();
    QString text;
    int phonetic = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("rPh")) ++phonetic;
            else if (r.name() == QLatin1String("t") && phonetic == 0) text += r.readElementText();
        } else if (r.isEndElement()) {
            if (r.name() == QLatin1String("rPh")) --phonetic;
            else if (r.name() == end) break;
        }
    }
    return text;
}

// A cell names its string by position, so an empty item is appended as well; skipping it would
// shift each later index.
QStringList sharedStrings(const QByteArray& xml)
{
    QStringList out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("si")) out << stringItem(r);
    }
    if (r.hasError()) throw WorkbookError("shared strings cannot be read");
    return out;
}

// Reads the letters as base 26 digits from 1 to 26: "BC12" gives B = 2, then 2 * 26 + 3 = 55, so
// column 55 and row 12. Without letters or digits the answer is false.
bool cellRef(QStringView ref, int& row, int& col)
{
    col = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i) col = col * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
    bool ok = false;
    row = ref.mid(i).toInt(&ok);
    return ok && col > 0 && row > 0;
}

void readSheet(const QByteArray& xml, const QStringList& strings, WorkbookSheet& sheet)
{
    QXmlStreamReader r(xml);
    // The place a row or cell takes when it carries no reference: the row after the last one, the
    // column after the last cell.
    int rowNo = 0, nextCol = 1;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        if (r.name() == QLatin1String("row")) {
            const int n = r.attributes().value(QLatin1String("r")).toInt();
            rowNo = n > 0 ? n : rowNo + 1;
            nextCol = 1;
            continue;
        }
        if (r.name() != QLatin1String("c")) continue;
        int row = rowNo, col = nextCol;
        const QStringView ref = r.attributes().value(QLatin1String("r"));
        if (!ref.isEmpty() && !cellRef(ref, row, col)) throw WorkbookError("a cell reference cannot be read");
        // Counts on from an explicit reference too: after C5 a cell without one lands in column 4.
        nextCol = col + 1;
        const QString type = r.attributes().value(QLatin1String("t")).toString();
        QString value;
        bool hasValue = false;
        // Consumes the whole cell up to </c>. A formula's text is passed over; its stored result
        // in <v> is what counts.
        while (!r.atEnd()) {
            r.readNext();
            if (r.isEndElement() && r.name() == QLatin1String("c")) break;
            if (!r.isStartElement()) continue;
            if (r.name() == QLatin1String("v")) {
                value = r.readElementText();
                hasValue = true;
            } else if (r.name() == QLatin1String("is")) {
                value = stringItem(r);
                hasValue = true;
            }
        }
        // A cell with just a style is not stored, so lastRow() does not count it.
        if (!hasValue) continue;
        WorkbookCell c;
        if (type == QLatin1String("s")) {
            const int i = value.toInt();
            // An index outside the table gives an empty text instead of an error.
            c.text = i >= 0 && i < strings.size() ? strings[i] : QString();
        } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str") || type == QLatin1String("e")) {
            c.text = value;
        } else if (type == QLatin1String("b")) {
            c.text = value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        } else {
            // No type or an unlisted one means a number; a value that does not parse is kept as
            // text with isNumber false.
            bool ok = false;
            const double v = value.toDouble(&ok);
            c.isNumber = ok;
            c.number = v;
            c.text = ok ? numberText(v) : value;
        }
        sheet.rows[row][col] = c;
    }
    if (r.hasError()) throw WorkbookError("a worksheet cannot be read");
}

// Targets are relative to the xl folder unless they begin with a slash: "worksheets/sheet1.xml"
// and "/xl/worksheets/sheet1.xml" name the same part.
QString resolveTarget(const QString& target)
{
    if (target.startsWith(u'/')) return target.mid(1);
    return QStringLiteral("xl/") + target;
}

QList<WorkbookSheet> readXlsx(const QString& path)
{
    XlsxParts parts(path);
    if (!parts.has(QStringLiteral("xl/workbook.xml"))) throw WorkbookError("no workbook part");
    std::map<QString, QString> targets;
    {
        QXmlStreamReader r(parts.read(QStringLiteral("xl/_rels/workbook.xml.rels")));
        while (!r.atEnd()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("Relationship"))
                targets[r.attributes().value(QLatin1String("Id")).toString()] =
                    resolveTarget(r.attributes().value(QLatin1String("Target")).toString());
        }
    }
    const QStringList strings = parts.has(QStringLiteral("xl/sharedStrings.xml"))
                                    ? sharedStrings(parts.read(QStringLiteral("xl/sharedStrings.xml")))
                                    : QStringList();
    QList<WorkbookSheet> sheets;
    QXmlStreamReader r(parts.read(QStringLiteral("xl/workbook.xml")));
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement() || r.name() != QLatin1String("sheet")) continue;
        WorkbookSheet s;
        s.name = r.attributes().value(QLatin1String("name")).toString();
        QString id;
        // Matched by local name, since the attribute carries a namespace prefix; sheetId is a
        // different name and does not match.
        for (const QXmlStreamAttribute& a : r.attributes())
            if (a.name() == QLatin1String("id")) id = a.value().toString();
        const auto t = targets.find(id);
        // A chart sheet or a missing part holds no cells.
        if (t != targets.end() && parts.has(t->second)) readSheet(parts.read(t->second), strings, s);
        // Added even without cells, so that the list keeps the workbook's order and count.
        sheets << s;
    }
    if (r.hasError()) throw WorkbookError("the workbook part cannot be read");
    return sheets;
}

// --- .xls ----------------------------------------------------------------------------

QList<WorkbookSheet> readXls(const QString& path)
{
    const void* h = nullptr;
    const int rc = freexl_open(QFile::encodeName(path).constData(), &h);
    // Declared before the result is checked, so a handle left by a failed open is released as
    // well, as on each throw below.
    struct Close {
        const void*& h;
        ~Close()
        {
            if (h) freexl_close(h);
        }
    } close{h};
    if (rc != FREEXL_OK) throw WorkbookError("not an Excel workbook");
    unsigned int count = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) throw WorkbookError("no worksheets");
    QList<WorkbookSheet> sheets;
    for (unsigned short i = 0; i < count; ++i) {
        WorkbookSheet s;
        const char* name = nullptr;
        if (freexl_get_worksheet_name(h, i, &name) == FREEXL_OK && name) s.name = QString::fromUtf8(name);
        // The dimension and cell calls that follow read from the sheet selected here.
        if (freexl_select_active_worksheet(h, i) != FREEXL_OK) throw WorkbookError("a worksheet cannot be read");
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_worksheet_dimensions(h, &rows, &cols) != FREEXL_OK) throw WorkbookError("a worksheet cannot be read");
        for (unsigned int row = 0; row < rows; ++row)
            for (unsigned short col = 0; col < cols; ++col) {
                FreeXL_CellValue v;
                if (freexl_get_cell_value(h, row, col, &v) != FREEXL_OK) continue;
                WorkbookCell c;
                switch (v.type) {
                case FREEXL_CELL_INT:
                    c.isNumber = true;
                    c.number = v.value.int_value;
                    c.text = numberText(c.number);
                    break;
                case FREEXL_CELL_DOUBLE:
                    c.isNumber = true;
                    c.number = v.value.double_value;
                    c.text = numberText(c.number);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    c.text = QString::fromUtf8(v.value.text_value);
                    break;
                default:
                    // Goes on with the next column, so empty cells and other types are not stored.
                    continue;
                }
                // FreeXL counts from 0, WorkbookSheet from 1.
                s.rows[int(row) + 1][int(col) + 1] = c;
            }
        sheets << s;
    }
    return sheets;
}

// A file that cannot be opened answers false and so goes to readXls, whose open then reports it.
bool zipSignature(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(2) == "PK";
}

} // namespace

// The content decides, not the extension: a zip container named .xls is still read as XML parts. A
// folder is refused like a missing file.
QList<WorkbookSheet> readWorkbook(const QString& path)
{
    if (!QFileInfo(path).isFile()) throw WorkbookError("the workbook is not there");
    return zipSignature(path) ? readXlsx(path) : readXls(path);
}

} // namespace vx
