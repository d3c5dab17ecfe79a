/*
 * Turns tables and grids into .xlsx files through libxlsxwriter, along two paths. XlsxSheet and
 * XlsxBook collect cells in memory, so they can be written and styled in any order before save()
 * puts them out; XlsxStream passes cells on at once, needs them row by row, and suits long lists.
 * Both rest on Writer, which owns the workbook, caches its formats and turns library errors into
 * XlsxError after removing the unfinished file. writeGridXlsx streams a grid's dataset,
 * exportModelToXlsx fills a book from a model, and the export functions hand the finished path to
 * the opener.
 */
#include "framework/xlsxdump.h"

#include "framework/u4dosyaui.h"
#include "framework/datagrid.h"

#include "core/dataset/dataset.h"
#include "core/db/dialect.h"
#include "core/ui/u4fmsg.h"

#include <QCoreApplication>

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QLocale>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace vx {

QString xlsxColumnLetter(int n)
{
    if (n < 1) return QStringLiteral("A");
    if (n > 702) return QStringLiteral("ZZ");
    if (n <= 26) return QString(QChar(u'A' + n - 1));
    // Letters have no zero digit, so both parts work on n - 1: 28 gives 27 / 26 - 1 = 0 and 27 %
    // 26 = 1, "AB"; 52 gives 0 and 25, "AZ".
    return QString(QChar(u'A' + (n - 1) / 26 - 1)) + QChar(u'A' + (n - 1) % 26);
}

int xlsxColumnNumber(const QString& letters)
{
    int n = 0;
    // Base 26 with digits 1 to 26: "AB" is 1 * 26 + 2 = 28. One character outside A to Z makes the
    // whole result 0, as does an empty text.
    for (const QChar c : letters.trimmed().toUpper()) {
        if (c < u'A' || c > u'Z') return 0;
        n = n * 26 + (c.unicode() - u'A' + 1);
    }
    return n;
}

XlsxSheet::Cell& XlsxSheet::cell(int row, int col)
{
    // The limits of the xlsx format, counted from 0: the last valid cell is 1048575, 16383. Asking
    // for a cell creates it, so readers such as text() search the map instead.
    if (row < 0 || col < 0 || row >= 1048576 || col >= 16384)
        throw XlsxError(QStringLiteral("Geçersiz hücre: %1, %2").arg(row).arg(col).toStdString());
    return m_cells[{row, col}];
}

// Styles only add up: a flag once set stays set, and General or -1 in s means "not stated" and
// leaves the earlier alignment or decimals alone.
static void addStyle(XlsxStyle& to, const XlsxStyle& s)
{
    to.bold = to.bold || s.bold;
    to.red = to.red || s.red;
    to.border = to.border || s.border;
    to.text = to.text || s.text;
    if (s.align != XlsxStyle::General) to.align = s.align;
    if (s.decimals >= 0) to.decimals = s.decimals;
}

void XlsxSheet::write(int row, int col, const QString& text, const XlsxStyle& style)
{
    Cell& c = cell(row, col);
    c.text = text;
    c.hasText = true;
    addStyle(c.style, style);
}

void XlsxSheet::writeNumber(int row, int col, double value, int decimals, const XlsxStyle& style)
{
    Cell& c = cell(row, col);
    // The file gets the number itself; this text serves text() and the width fitting, so it is
    // built with Turkish separators: 1234.5 with 2 decimals is "1.234,50".
    c.text = QLocale(QLocale::Turkish, QLocale::Turkey).toString(value, 'f', qMax(0, decimals));
    c.hasText = true;
    c.isNumber = true;
    c.number = value;
    XlsxStyle s = style;
    s.decimals = qMax(0, decimals);
    addStyle(c.style, s);
}

void XlsxSheet::styleRange(int row1, int col1, int row2, int col2, const XlsxStyle& style)
{
    // Both ends are included, and a reversed range does nothing. Cells created here have no text,
    // so lastRow() and lastColumn() pass over them, yet save() writes them as styled blanks.
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c) addStyle(cell(r, c).style, style);
}

void XlsxSheet::setColumnWidth(int col, double width)
{
    m_widths[col] = width;
}

void XlsxSheet::fitColumns(int col1, int col2)
{
    // Only the range is noted; columnWidth() measures later, so texts written after this call
    // count too. An empty range, such as 0 to -1 for a table without columns, is dropped.
    if (col2 >= col1) m_fitted.emplace_back(col1, col2);
}

void XlsxSheet::freezePanes(int row, int col)
{
    m_freezeRow = row;
    m_freezeCol = col;
}

QString XlsxSheet::text(int row, int col) const
{
    const auto it = m_cells.find({row, col});
    return it == m_cells.end() ? QString() : it->second.text;
}

int XlsxSheet::lastRow() const
{
    int last = -1;
    // The cell must hold a text, since a styled range also leaves entries in the map. An empty
    // text that was written still counts.
    for (const auto& [rc, c] : m_cells)
        if (c.hasText) last = std::max(last, rc.first);
    return last;
}

int XlsxSheet::lastColumn() const
{
    int last = -1;
    for (const auto& [rc, c] : m_cells)
        if (c.hasText) last = std::max(last, rc.second);
    return last;
}

double XlsxSheet::widthOfText(const QString& text, bool bold)
{
    qsizetype longest = 0;
    for (const QString& line : text.split(u'\n')) longest = std::max(longest, line.size());
    // About one unit a character (units are the default font's digit width), bold a tenth
    // wider, and a little room on both sides.
    const double w = double(longest) * (bold ? 1.1 : 1.0) + 1.0;
    // Ten characters give 11 units plain and 12 in bold. Excel accepts no column wider than 255.
    return std::min(w, 255.0);
}

// A fitted width wins over a set one; a fitted column in which no cell was written falls back to
// the set width, and 0 leaves the default. Each call for a fitted column walks through all cells
// of the sheet.
double XlsxSheet::columnWidth(int col) const
{
    double fitted = 0;
    bool isFitted = false;
    for (const auto& [a, b] : m_fitted)
        if (col >= a && col <= b) isFitted = true;
    if (isFitted) {
        for (const auto& [rc, c] : m_cells)
            if (rc.second == col && c.hasText) fitted = std::max(fitted, widthOfText(c.text, c.style.bold));
        if (fitted > 0) return fitted;
    }
    return m_widths.value(col, 0.0);
}

XlsxSheet& XlsxBook::addSheet(const QString& name)
{
    // The sheets lie in a vector, so adding another may move them: use the returned reference only
    // until the next addSheet().
    m_sheets.emplace_back(name);
    return m_sheets.back();
}

namespace {

// libxlsxwriter frees the workbook in workbook_close; a book left unclosed is closed here
// and its file removed.
class Writer {
public:
    explicit Writer(const QString& path, bool constantMemory = false) : m_path(path), m_bytes(QFile::encodeName(path))
    {
        lxw_workbook_options options{};
        options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
        m_book = workbook_new_opt(m_bytes.constData(), &options);
        if (!m_book) fail(QStringLiteral("bellek yetersiz"));
    }
    ~Writer()
    {
        if (m_book) {
            // workbook_close is also what writes the file, so the removal has to come after it.
            workbook_close(m_book);
            QFile::remove(m_path);
        }
    }
    [[noreturn]] void fail(const QString& why)
    {
        if (m_book) {
            workbook_close(m_book);
            // Cleared because the exception below unwinds through the destructor, which would
            // otherwise close the freed workbook a second time.
            m_book = nullptr;
        }
        QFile::remove(m_path);
        throw XlsxError(QStringLiteral("Excel dosyası oluşturulamadı: %1\r\n%2").arg(QDir::toNativeSeparators(m_path), why).toStdString());
    }
    void check(lxw_error e)
    {
        if (e != LXW_NO_ERROR) fail(QString::fromUtf8(lxw_strerror(e)));
    }
    lxw_format* format(const XlsxStyle& s)
    {
        // A plain style gets no format at all; callers rely on the null to tell that a blank cell
        // needs no writing.
        if (!s.bold && !s.red && !s.border && !s.text && s.align == XlsxStyle::General && s.decimals < 0
            && s.dateFormat.isEmpty())
            return nullptr;
        // One format is kept for each distinct look, as every added format goes into the file. The
        // flags take bits 0 to 2, the alignment bits 3 and 4, text bit 5, and the decimals plus
        // one the bits from 6 up: bold with 2 decimals is 1 + (3 << 6) = 193, and -1 decimals adds
        // nothing.
        const std::pair<int, QString> key{int(s.bold) | int(s.red) << 1 | int(s.border) << 2 | int(s.align) << 3
                                              | int(s.text) << 5 | (s.decimals + 1) << 6,
                                          s.dateFormat};
        auto it = m_formats.find(key);
        if (it != m_formats.end()) return it->second;
        lxw_format* f = workbook_add_format(m_book);
        if (!f) fail(QStringLiteral("bellek yetersiz"));
        if (s.bold) format_set_bold(f);
        if (s.red) format_set_font_color(f, LXW_COLOR_RED);
        if (s.border) format_set_border(f, LXW_BORDER_THIN);
        if (s.align == XlsxStyle::Left) format_set_align(f, LXW_ALIGN_LEFT);
        if (s.align == XlsxStyle::Center) format_set_align(f, LXW_ALIGN_CENTER);
        if (s.decimals >= 0) {
            // Two decimals give "#,##0.00", none "#,##0". The file always uses this punctuation;
            // Excel shows the separators of the user's own settings.
            const QByteArray n = (QStringLiteral("#,##0") + (s.decimals > 0 ? QStringLiteral(".") + QString(s.decimals, u'0') : QString())).toLatin1();
            format_set_num_format(f, n.constData());
        }
        // A format holds one number format and the last one set stays, so text wins over decimals
        // and a date format over both.
        if (s.text) format_set_num_format(f, "@");
        if (!s.dateFormat.isEmpty()) format_set_num_format(f, s.dateFormat.toUtf8().constData());
        m_formats[key] = f;
        return f;
    }
    const QString& path() const { return m_path; }
    lxw_worksheet* sheet(const QString& name)
    {
        // Sheet names: at most 31 characters, none of []:*?/\ .
        QString n = name;
        n.replace(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")), QStringLiteral("_"));
        n = n.left(31);
        // Checked after the replacing and cutting, so that blank names get "Sayfa1", "Sayfa2" and
        // so on. A name the library refuses, such as one already used in the book, comes back as
        // null below and fails the file.
        if (n.trimmed().isEmpty()) n = QStringLiteral("Sayfa%1").arg(++m_unnamed);
        const QByteArray b = n.toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(m_book, b.constData());
        if (!ws) fail(QStringLiteral("sayfa eklenemedi: %1").arg(n));
        return ws;
    }
    void close()
    {
        // workbook_close frees the workbook even when it reports an error, so the pointer is given
        // up first; neither fail() nor the destructor then closes it again.
        lxw_workbook* done = std::exchange(m_book, nullptr);
        const lxw_error e = workbook_close(done);
        if (e != LXW_NO_ERROR) fail(QString::fromUtf8(lxw_strerror(e)));
        if (!QFileInfo(m_path).isFile()) fail(QStringLiteral("dosya yazılamadı"));
    }

private:
    QString m_path;
    QByteArray m_bytes;
    lxw_workbook* m_book = nullptr;
    std::map<std::pair<int, QString>, lxw_format*> m_formats;
    int m_unnamed = 0;
};

} // namespace

void XlsxBook::save(const QString& path) const
{
    // The target is removed before writing starts, so an earlier file of that name is gone even if
    // the save fails; XlsxStream keeps it until the new one is complete.
    QFile::remove(path);
    Writer w(path);
    for (const XlsxSheet& s : m_sheets) {
        lxw_worksheet* ws = w.sheet(s.name());
        // Used as a set: the columns that hold a cell together with those given a width, each of
        // which gets its width once below.
        std::map<int, bool> columns;
        for (const auto& [rc, c] : s.m_cells) {
            columns[rc.second] = true;
            lxw_format* f = w.format(c.style);
            if (c.isNumber) {
                w.check(worksheet_write_number(ws, lxw_row_t(rc.first), lxw_col_t(rc.second), c.number, f));
            } else if (c.hasText && !c.text.isEmpty()) {
                // Excel holds at most 32767 characters in a cell.
                const QByteArray t = c.text.left(32767).toUtf8();
                w.check(worksheet_write_string(ws, lxw_row_t(rc.first), lxw_col_t(rc.second), t.constData(), f));
            } else if (f) {
                // A cell with a style but no text is still written, so that borders and the text
                // format of empty cells survive.
                w.check(worksheet_write_blank(ws, lxw_row_t(rc.first), lxw_col_t(rc.second), f));
            }
        }
        for (auto it = s.m_widths.cbegin(); it != s.m_widths.cend(); ++it) columns[it.key()] = true;
        for (const auto& [col, unused] : columns) {
            const double width = s.columnWidth(col);
            if (width > 0) w.check(worksheet_set_column(ws, lxw_col_t(col), lxw_col_t(col), width, nullptr));
        }
        if (s.m_freezeRow >= 0) worksheet_freeze_panes(ws, lxw_row_t(s.m_freezeRow), lxw_col_t(std::max(0, s.m_freezeCol)));
    }
    // A workbook needs at least one sheet to be a valid file, so an empty book gets a blank one.
    if (m_sheets.empty()) w.sheet(QStringLiteral("Sayfa1"));
    w.close();
}

struct XlsxStream::Impl {
    // The writer must be declared before the sheet: members are built in that order, and the sheet
    // is created by the writer's workbook, which also owns it.
    Impl(const QString& temp, const QString& sheetName) : writer(temp, true), sheet(writer.sheet(sheetName)) {}
    Writer writer;
    lxw_worksheet* sheet;
};

namespace {

// A name beside the target that is not taken, for the file being written.
QString siblingTemp(const QString& path)
{
    const QFileInfo fi(path);
    const QDir dir = fi.absoluteDir();
    // Checked up front so that the message names the missing folder as the cause.
    if (!dir.exists())
        throw XlsxError(QStringLiteral("Excel dosyası oluşturulamadı: %1\r\nklasör bulunamadı").arg(QDir::toNativeSeparators(path)).toStdString());
    QString temp;
    for (int i = 0;; ++i) {
        // For "liste.xlsx" in process 4711 the first try is ".liste.xlsx.4711.0.tmp". Staying in
        // the target's folder keeps the final rename within one file system.
        temp = dir.filePath(QStringLiteral(".%1.%2.%3.tmp").arg(fi.fileName()).arg(QCoreApplication::applicationPid()).arg(i));
        if (!QFileInfo::exists(temp)) return temp;
    }
}

} // namespace

XlsxStream::XlsxStream(const QString& path, const QString& sheetName)
    : m_path(path), m_impl(std::make_unique<Impl>(siblingTemp(path), sheetName))
{
}

// Defined here because the header knows Impl only by name. Destroying it runs Writer's destructor,
// which removes the temporary file if close() was not reached.
XlsxStream::~XlsxStream() = default;

void XlsxStream::write(int row, int col, const QString& text, const XlsxStyle& style)
{
    // An empty text leaves a cell only when it has a style.
    if (text.isEmpty()) {
        writeBlank(row, col, style);
        return;
    }
    const QByteArray t = text.left(32767).toUtf8();
    m_impl->writer.check(worksheet_write_string(m_impl->sheet, lxw_row_t(row), lxw_col_t(col), t.constData(), m_impl->writer.format(style)));
}

void XlsxStream::writeNumber(int row, int col, double value, int decimals, const XlsxStyle& style)
{
    XlsxStyle s = style;
    // The argument replaces any decimals in the style, and a negative count becomes 0, so the cell
    // gets a number format in any case.
    s.decimals = qMax(0, decimals);
    m_impl->writer.check(worksheet_write_number(m_impl->sheet, lxw_row_t(row), lxw_col_t(col), value, m_impl->writer.format(s)));
}

void XlsxStream::writeDate(int row, int col, const QDateTime& value, const XlsxStyle& style)
{
    const QDate d = value.date();
    const QTime t = value.time();
    // Date and time go in as they read, without a zone conversion; milliseconds become part of the
    // seconds, 5 s 250 ms being 5.25. Without a date format in the style Excel would show the bare
    // serial number.
    lxw_datetime dt{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
    m_impl->writer.check(worksheet_write_datetime(m_impl->sheet, lxw_row_t(row), lxw_col_t(col), &dt, m_impl->writer.format(style)));
}

void XlsxStream::writeBlank(int row, int col, const XlsxStyle& style)
{
    // A blank without a style is no cell at all.
    if (lxw_format* f = m_impl->writer.format(style))
        m_impl->writer.check(worksheet_write_blank(m_impl->sheet, lxw_row_t(row), lxw_col_t(col), f));
}

void XlsxStream::setColumnWidth(int col, double width)
{
    // Widths may follow the rows even in constant memory mode, since the library puts the sheet
    // together on closing; writeGridXlsx depends on this.
    m_impl->writer.check(worksheet_set_column(m_impl->sheet, lxw_col_t(col), lxw_col_t(col), width, nullptr));
}

void XlsxStream::freezePanes(int row, int col)
{
    worksheet_freeze_panes(m_impl->sheet, lxw_row_t(row), lxw_col_t(col));
}

void XlsxStream::close()
{
    const QString temp = m_impl->writer.path();
    // If this throws, the target has not been touched yet.
    m_impl->writer.close();
    // The old file goes only now that the new one is complete.
    if (QFileInfo::exists(m_path) && !QFile::remove(m_path)) {
        QFile::remove(temp);
        throw XlsxError(QStringLiteral("Excel dosyası oluşturulamadı: %1\r\ndosya silinemedi").arg(QDir::toNativeSeparators(m_path)).toStdString());
    }
    // QFile::rename does not overwrite, hence the removal before it. The closed writer no longer
    // cleans up, so the temporary file is removed by hand on failure.
    if (!QFile::rename(temp, m_path)) {
        QFile::remove(temp);
        throw XlsxError(QStringLiteral("Excel dosyası oluşturulamadı: %1\r\ndosya yazılamadı").arg(QDir::toNativeSeparators(m_path)).toStdString());
    }
}

int formatDecimals(const QString& format)
{
    const int dot = int(format.indexOf(u'.'));
    if (dot < 0) return 0;
    int n = 0;
    // Counts the 0 and # signs right after the first dot and stops at anything else: ",0.00" gives
    // 2, "0.0# TL" also 2, and ",0" has no dot and gives 0.
    for (int i = dot + 1; i < format.size() && (format[i] == u'0' || format[i] == u'#'); ++i) ++n;
    return n;
}

QList<GridExportColumn> gridExportColumns(const DataGrid& grid)
{
    QList<GridExportColumn> out;
    const DataSetModel* model = grid.model();
    const QHeaderView* header = grid.view()->horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        // v is the position on screen and c the model's column; they differ once columns have been
        // moved.
        const int c = header->logicalIndex(v);
        if (header->isSectionHidden(c) || c >= model->columns().size()) continue;
        const Field* f = model->fieldOf(c);
        if (!f) continue;
        const ModelColumn& mc = model->columns()[c];
        out << GridExportColumn{model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), f->FieldName, f->DataType,
                                mc.displayFormat.isEmpty() ? f->DisplayFormat : mc.displayFormat};
    }
    return out;
}

namespace {

// A date format of the lists (Qt's letters) in Excel's: months and days as they are, hours
// in lower case; Excel tells minutes from months by the hours before them.
QString excelDateFormat(const QString& qtFormat)
{
    // "dd.MM.yyyy HH:mm" becomes "dd.mm.yyyy hh:mm"; other characters pass unchanged.
    QString out;
    for (const QChar c : qtFormat) out += c == u'M' ? u'm' : c == u'H' ? u'h' : c;
    return out;
}

} // namespace

void writeGridXlsx(const DataGrid& grid, const QString& path, const QString& sheetName, int maxRecords)
{
    const QList<GridExportColumn> columns = gridExportColumns(grid);
    DataSet* d = grid.dataSet();
    XlsxStream out(path, sheetName);
    XlsxStyle bold;
    bold.bold = true;
    // The stream holds only the current row, so the widest text of each column is tracked here
    // while writing, starting from the bold caption.
    std::vector<double> widths(size_t(columns.size()), 0.0);
    for (int i = 0; i < columns.size(); ++i) {
        out.write(0, i, columns[i].caption, bold);
        widths[size_t(i)] = XlsxSheet::widthOfText(columns[i].caption, true);
    }
    if (d && d->Active()) {
        // Looked up once for all rows and kept in step with the columns; a field the dataset lacks
        // is null and its column stays empty under the caption.
        std::vector<const Field*> fields;
        for (const GridExportColumn& c : columns) fields.push_back(d->FindField(c.fieldName));
        const int rows = std::min(d->RecordCount(), maxRecords);
        for (int r = 0; r < rows; ++r) {
            for (int i = 0; i < columns.size(); ++i) {
                const Field* f = fields[size_t(i)];
                if (!f) continue;
                const QVariant v = d->rowValue(r, *f);
                if (v.isNull()) continue;
                const GridExportColumn& c = columns[i];
                bool number = false;
                // The flag stays false for a field that is not numeric and for a value that does
                // not convert; such a cell falls through to its shown text.
                const double n = f->isNumeric() ? v.toDouble(&number) : 0.0;
                const QString shown = DataSetModel::displayText(v, c.type, c.displayFormat);
                // Dates may arrive as text and are then parsed. One that cannot be read stays
                // invalid, and the cell goes on to the number or text case.
                const QDateTime when = c.type == u'D' ? (v.typeId() == QMetaType::QString ? parseDateText(v.toString()) : v.toDateTime())
                                                      : QDateTime();
                if (when.isValid()) {
                    // The list's format, or the one the list shows this value in.
                    XlsxStyle date;
                    date.dateFormat = excelDateFormat(!c.displayFormat.isEmpty() ? c.displayFormat
                                                      : when.time() == QTime(0, 0) ? QStringLiteral("dd.MM.yyyy")
                                                                                   : QStringLiteral("dd.MM.yyyy HH:mm"));
                    out.writeDate(r + 1, i, when, date);
                } else if (number) out.writeNumber(r + 1, i, n, formatDecimals(c.displayFormat.isEmpty() ? defaultDisplayFormat(c.type) : c.displayFormat));
                else if (!shown.isEmpty()) out.write(r + 1, i, shown);
                // Numbers and dates are measured by their text in the list, which is close to what
                // Excel will show.
                widths[size_t(i)] = std::max(widths[size_t(i)], XlsxSheet::widthOfText(shown, false));
            }
        }
    }
    for (int i = 0; i < columns.size(); ++i) out.setColumnWidth(i, widths[size_t(i)]);
    out.freezePanes(1, 0);
    out.close();
}

QString xlsxTempPath(const QString& title)
{
    QString base = title.trimmed();
    // Each run of other characters becomes one underscore, while letters of any alphabet stay:
    // "Cari Liste / Mart" gives "Cari_Liste_Mart".
    base.replace(QRegularExpression(QStringLiteral("[^\\w\\-]+"), QRegularExpression::UseUnicodePropertiesOption), QStringLiteral("_"));
    if (base.isEmpty()) base = QStringLiteral("Liste");
    // An unusable TMPDIR gives an empty path, which would put the file in the working folder.
    const QString temp = QDir::tempPath();
    if (temp.isEmpty() || !QFileInfo(temp).isDir())
        throw XlsxError(QStringLiteral("Excel dosyası oluşturulamadı: geçici klasör bulunamadı").toStdString());
    const QDir dir(temp);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = dir.filePath(QStringLiteral("%1_%2.xlsx").arg(base, stamp));
    // The stamp is exact only to the second, so a second export within it gets "_2", the next
    // "_3".
    for (int i = 2; QFileInfo::exists(path); ++i) path = dir.filePath(QStringLiteral("%1_%2_%3.xlsx").arg(base, stamp).arg(i));
    return path;
}

Seam<void(const QString& path)>& xlsxOpenSeam()
{
    static Seam<void(const QString&)> s{"xlsxOpen", [](const QString& path) {
        // Without a program for the file the user still learns where it is.
        if (!openWithDesktop(path))
            u4Uyari(QStringLiteral("Dosyayı açacak program bulunamadı:\r\n") + QDir::toNativeSeparators(path));
    }};
    return s;
}

QString xlsxSaveAndOpen(const XlsxBook& book, const QString& title)
{
    const QString path = xlsxTempPath(title);
    // A failed save throws here, so nothing is opened.
    book.save(path);
    xlsxOpenSeam()(path);
    return path;
}

QString exportModelToXlsx(const QAbstractItemModel& model, const QString& title)
{
    XlsxBook book;
    XlsxSheet& sheet = book.addSheet(title);
    const int columns = model.columnCount();
    const int rows = model.rowCount();
    XlsxStyle header;
    header.bold = true;
    for (int c = 0; c < columns; ++c)
        sheet.write(0, c, model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), header);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const QString t = model.data(model.index(r, c), Qt::DisplayRole).toString();
            // Empty texts make no cell, which keeps the book small. Everything shown goes in as
            // text, numbers included; exportGridToXlsx keeps them as numbers.
            if (!t.isEmpty()) sheet.write(r + 1, c, t);
        }
    sheet.fitColumns(0, columns - 1);
    sheet.freezePanes(1, 0);
    return xlsxSaveAndOpen(book, title);
}

QString exportGridToXlsx(const DataGrid& grid, const QString& title)
{
    const QString path = xlsxTempPath(title);
    // Streams the rows and throws on failure, so the opener only sees a finished file.
    writeGridXlsx(grid, path, title);
    xlsxOpenSeam()(path);
    return path;
}

} // namespace vx
