#include "framework/xlsxdump.h"

#include "framework/datagrid.h"

#include "core/ui/u4fmsg.h"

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
    return QString(QChar(u'A' + (n - 1) / 26 - 1)) + QChar(u'A' + (n - 1) % 26);
}

int xlsxColumnNumber(const QString& letters)
{
    int n = 0;
    for (const QChar c : letters.trimmed().toUpper()) {
        if (c < u'A' || c > u'Z') return 0;
        n = n * 26 + (c.unicode() - u'A' + 1);
    }
    return n;
}

XlsxSheet::Cell& XlsxSheet::cell(int row, int col)
{
    if (row < 0 || col < 0 || row >= 1048576 || col >= 16384)
        throw XlsxError(QStringLiteral("Geçersiz hücre: %1, %2").arg(row).arg(col).toStdString());
    return m_cells[{row, col}];
}

static void addStyle(XlsxStyle& to, const XlsxStyle& s)
{
    to.bold = to.bold || s.bold;
    to.red = to.red || s.red;
    to.border = to.border || s.border;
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
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c) addStyle(cell(r, c).style, style);
}

void XlsxSheet::setColumnWidth(int col, double width)
{
    m_widths[col] = width;
}

void XlsxSheet::fitColumns(int col1, int col2)
{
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
    return std::min(w, 255.0);
}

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
    m_sheets.emplace_back(name);
    return m_sheets.back();
}

namespace {

// libxlsxwriter frees the workbook in workbook_close; a book left unclosed is closed here
// and its file removed.
class Writer {
public:
    explicit Writer(const QString& path) : m_path(path), m_bytes(QFile::encodeName(path))
    {
        m_book = workbook_new(m_bytes.constData());
        if (!m_book) fail(QStringLiteral("bellek yetersiz"));
    }
    ~Writer()
    {
        if (m_book) {
            workbook_close(m_book);
            QFile::remove(m_path);
        }
    }
    [[noreturn]] void fail(const QString& why)
    {
        if (m_book) {
            workbook_close(m_book);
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
        if (!s.bold && !s.red && !s.border && s.align == XlsxStyle::General && s.decimals < 0) return nullptr;
        const int key = int(s.bold) | int(s.red) << 1 | int(s.border) << 2 | int(s.align) << 3 | (s.decimals + 1) << 5;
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
            const QByteArray n = (QStringLiteral("#,##0") + (s.decimals > 0 ? QStringLiteral(".") + QString(s.decimals, u'0') : QString())).toLatin1();
            format_set_num_format(f, n.constData());
        }
        m_formats[key] = f;
        return f;
    }
    lxw_worksheet* sheet(const QString& name)
    {
        // Sheet names: at most 31 characters, none of []:*?/\ .
        QString n = name;
        n.replace(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")), QStringLiteral("_"));
        n = n.left(31);
        if (n.trimmed().isEmpty()) n = QStringLiteral("Sayfa%1").arg(++m_unnamed);
        const QByteArray b = n.toUtf8();
        lxw_worksheet* ws = workbook_add_worksheet(m_book, b.constData());
        if (!ws) fail(QStringLiteral("sayfa eklenemedi: %1").arg(n));
        return ws;
    }
    void close()
    {
        lxw_workbook* done = std::exchange(m_book, nullptr);
        const lxw_error e = workbook_close(done);
        if (e != LXW_NO_ERROR) fail(QString::fromUtf8(lxw_strerror(e)));
        if (!QFileInfo(m_path).isFile()) fail(QStringLiteral("dosya yazılamadı"));
    }

private:
    QString m_path;
    QByteArray m_bytes;
    lxw_workbook* m_book = nullptr;
    std::map<int, lxw_format*> m_formats;
    int m_unnamed = 0;
};

} // namespace

void XlsxBook::save(const QString& path) const
{
    QFile::remove(path);
    Writer w(path);
    for (const XlsxSheet& s : m_sheets) {
        lxw_worksheet* ws = w.sheet(s.name());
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
    if (m_sheets.empty()) w.sheet(QStringLiteral("Sayfa1"));
    w.close();
}

QString xlsxTempPath(const QString& title)
{
    QString base = title.trimmed();
    base.replace(QRegularExpression(QStringLiteral("[^\\w\\-]+"), QRegularExpression::UseUnicodePropertiesOption), QStringLiteral("_"));
    if (base.isEmpty()) base = QStringLiteral("Liste");
    // An unusable TMPDIR gives an empty path, which would put the file in the working folder.
    const QString temp = QDir::tempPath();
    if (temp.isEmpty() || !QFileInfo(temp).isDir())
        throw XlsxError(QStringLiteral("Excel dosyası oluşturulamadı: geçici klasör bulunamadı").toStdString());
    const QDir dir(temp);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString path = dir.filePath(QStringLiteral("%1_%2.xlsx").arg(base, stamp));
    for (int i = 2; QFileInfo::exists(path); ++i) path = dir.filePath(QStringLiteral("%1_%2_%3.xlsx").arg(base, stamp).arg(i));
    return path;
}

Seam<void(const QString& path)>& xlsxOpenSeam()
{
    static Seam<void(const QString&)> s{"xlsxOpen", [](const QString& path) {
        // Without a program for the file the user still learns where it is.
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            u4Uyari(QStringLiteral("Dosyayı açacak program bulunamadı:\r\n") + QDir::toNativeSeparators(path));
    }};
    return s;
}

QString xlsxSaveAndOpen(const XlsxBook& book, const QString& title)
{
    const QString path = xlsxTempPath(title);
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
            if (!t.isEmpty()) sheet.write(r + 1, c, t);
        }
    sheet.fitColumns(0, columns - 1);
    sheet.freezePanes(1, 0);
    return xlsxSaveAndOpen(book, title);
}

QString exportGridToXlsx(const DataGrid& grid, const QString& title)
{
    const QAbstractItemModel& model = *grid.view()->model();
    const QHeaderView* header = grid.view()->horizontalHeader();
    QList<int> columns;
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        if (!header->isSectionHidden(c)) columns << c;
    }
    XlsxBook book;
    XlsxSheet& sheet = book.addSheet(title);
    XlsxStyle bold;
    bold.bold = true;
    for (int i = 0; i < columns.size(); ++i)
        sheet.write(0, i, model.headerData(columns[i], Qt::Horizontal, Qt::DisplayRole).toString(), bold);
    for (int r = 0; r < model.rowCount(); ++r)
        for (int i = 0; i < columns.size(); ++i) {
            const QModelIndex at = model.index(r, columns[i]);
            const QVariant v = model.data(at, Qt::EditRole);
            const QString shown = model.data(at, Qt::DisplayRole).toString();
            const int type = v.typeId();
            const bool number = !v.isNull() && (type == QMetaType::Double || type == QMetaType::Int
                                                || type == QMetaType::LongLong || type == QMetaType::Float);
            if (number) {
                const int comma = shown.lastIndexOf(u',');
                sheet.writeNumber(r + 1, i, v.toDouble(), comma < 0 ? 0 : int(shown.size() - comma - 1));
            } else if (!shown.isEmpty()) {
                sheet.write(r + 1, i, shown);
            }
        }
    if (!columns.isEmpty()) sheet.fitColumns(0, int(columns.size()) - 1);
    sheet.freezePanes(1, 0);
    return xlsxSaveAndOpen(book, title);
}

} // namespace vx
