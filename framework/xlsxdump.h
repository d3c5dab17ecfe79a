#pragma once
#include "core/seam.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

class QAbstractItemModel;

namespace vx {

class DataGrid;

// Spreadsheet files written directly (.xlsx), in place of driving a spreadsheet program.

// The column letter of column n (1 = "A"): "A" below 1, two letters from 27 ("AA") to
// 702 ("ZZ"), "ZZ" above 702.
QString xlsxColumnLetter(int n);
// The column number of a letter from xlsxColumnLetter ("A" = 1, "AA" = 27); 0 for none.
int xlsxColumnNumber(const QString& letters);

// How a cell looks; the styles of a cell add up (a range style over a written cell).
struct XlsxStyle {
    enum Align { General, Left, Center };
    bool bold = false;
    bool red = false;
    bool border = false; // a thin continuous border on every side
    Align align = General;
    int decimals = -1; // a number cell's decimals ("#,##0.00"); -1 for no number format
    bool text = false; // the text number format ("@"): what is typed in stays text
    QString dateFormat; // a date cell's Excel number format ("dd.mm.yyyy"); empty for none
};

class XlsxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One worksheet kept in memory until the book is saved. Rows and columns count from 0.
class XlsxSheet {
public:
    explicit XlsxSheet(QString name) : m_name(std::move(name)) {}

    const QString& name() const { return m_name; }
    void write(int row, int col, const QString& text, const XlsxStyle& style = {});
    // A number cell; Excel shows it with the style's decimals and thousands separators.
    void writeNumber(int row, int col, double value, int decimals, const XlsxStyle& style = {});
    // Adds the style to every cell of the block, empty ones included.
    void styleRange(int row1, int col1, int row2, int col2, const XlsxStyle& style);
    void setColumnWidth(int col, double width);
    // The columns get the width of their longest text when the book is saved.
    void fitColumns(int col1, int col2);
    void freezePanes(int row, int col);

    QString text(int row, int col) const;
    // The last row / column holding a text; -1 when the sheet is empty.
    int lastRow() const;
    int lastColumn() const;
    // The width a column gets: set, fitted from its texts, or 0 for the default.
    double columnWidth(int col) const;

    // The width, in characters, that shows every line of the text.
    static double widthOfText(const QString& text, bool bold);

private:
    friend class XlsxBook;
    struct Cell {
        QString text;
        bool hasText = false;
        bool isNumber = false;
        double number = 0;
        XlsxStyle style;
    };
    Cell& cell(int row, int col);
    QString m_name;
    std::map<std::pair<int, int>, Cell> m_cells;
    QMap<int, double> m_widths;
    std::vector<std::pair<int, int>> m_fitted;
    int m_freezeRow = -1, m_freezeCol = -1;
};

class XlsxBook {
public:
    XlsxSheet& addSheet(const QString& name = QStringLiteral("Sayfa1"));
    XlsxSheet& sheet(int i) { return m_sheets.at(size_t(i)); }
    // Writes the file; on any failure the partial file is removed and XlsxError raised.
    void save(const QString& path) const;

private:
    std::vector<XlsxSheet> m_sheets;
};

// The rows a sheet holds at most (1,048,576 in the xlsx format).
inline constexpr int kXlsxMaxRows = 1048576;

// One sheet written row by row straight into the file (libxlsxwriter's constant memory):
// rows in order, each row's cells left to right; only the current row is held. Long
// lists go this way. The file is written under a temporary name beside the target and
// takes its name only on close(), so a failed write keeps what was there before.
class XlsxStream {
public:
    XlsxStream(const QString& path, const QString& sheetName);
    ~XlsxStream(); // unclosed: the partial file is removed
    XlsxStream(const XlsxStream&) = delete;
    XlsxStream& operator=(const XlsxStream&) = delete;

    void write(int row, int col, const QString& text, const XlsxStyle& style = {});
    void writeNumber(int row, int col, double value, int decimals, const XlsxStyle& style = {});
    // A date cell (a number Excel sorts and filters as a date) shown in the style's dateFormat.
    void writeDate(int row, int col, const QDateTime& value, const XlsxStyle& style);
    // An empty cell that keeps its style (a text-formatted blank).
    void writeBlank(int row, int col, const XlsxStyle& style);
    void setColumnWidth(int col, double width);
    void freezePanes(int row, int col);
    // Writes the file and gives it its name; XlsxError on failure (nothing replaced then).
    void close();
    const QString& path() const { return m_path; }

private:
    struct Impl;
    QString m_path;
    std::unique_ptr<Impl> m_impl;
};

// One column a grid export writes: its caption over a field of the dataset.
struct GridExportColumn {
    QString caption;
    QString fieldName;
    QChar type;            // the field's type letter
    QString displayFormat; // the grid's format, else the field's
};
// The grid's shown columns in their shown order; hidden ones are left out.
QList<GridExportColumn> gridExportColumns(const DataGrid& grid);
// The decimals a display format such as ",0.00" shows.
int formatDecimals(const QString& format);

// A grid's rows read through its dataset (every row, not only the pages on screen) into a
// sheet: the captions in bold on row 1 (frozen), numbers as numbers with the list's
// decimals, other values as shown; at most `maxRecords` rows below the captions.
void writeGridXlsx(const DataGrid& grid, const QString& path, const QString& sheetName,
                   int maxRecords = kXlsxMaxRows - 1);

// A file name in the user's temporary folder that is not taken yet: title, time, ".xlsx".
QString xlsxTempPath(const QString& title);
// Opens a written file with the desktop's program for it.
Seam<void(const QString& path)>& xlsxOpenSeam();
// Saves the book into the temporary folder and opens it; returns the file's path.
QString xlsxSaveAndOpen(const XlsxBook& book, const QString& title);

// A grid's rows as a sheet: the header texts in bold on row 1 (frozen), the shown texts
// below, columns fitted; saved into the temporary folder and opened. Returns the path.
QString exportModelToXlsx(const QAbstractItemModel& model, const QString& title);
// A grid's shown columns, in their order, with its titles; numbers stay numbers.
QString exportGridToXlsx(const DataGrid& grid, const QString& title);

} // namespace vx
