#pragma once
#include "core/rtfreader.h"

#include <QString>

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vx {

class XlsxTemplateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The first worksheet of an .xlsx workbook, edited in place of a spreadsheet program: the
// zip container through libzip, the parts as XML. Rows and columns count from 1.
// Inserting a row moves everything below it one down: rows and cells, merged cells, the
// cell references of this sheet's formulas, conditional formats, validations, links, tables,
// pivot tables, pictures and comments, and what other sheets, charts, names and pivot caches
// refer to on it (spans of sheets with it among them too; other workbooks' sheets stay). A
// shared formula whose cells no longer read alike from its first cell is written out cell by
// cell; other sheets' formulas naming this sheet lose their cached values. The saved sheet
// opens selected with A1 as its current cell. Texts go in as inline strings.
class XlsxTemplate {
public:
    // Opens the workbook; XlsxTemplateError when it is no .xlsx (an old .xls among them).
    explicit XlsxTemplate(const QString& path);
    ~XlsxTemplate();
    XlsxTemplate(const XlsxTemplate&) = delete;
    XlsxTemplate& operator=(const XlsxTemplate&) = delete;

    void setText(int row, int col, const QString& text);
    void setNumber(int row, int col, double value);
    // Formatted runs; without formats (plain) one run of the cell's own font.
    void setRuns(int row, int col, const QList<RtfRun>& runs, bool formatted);
    // Line breaks shown: the cell's style with wrapping on.
    void setWrap(int row, int col);
    // The row's height in points (as a custom height).
    void setRowHeight(int row, double points);
    // A row inserted before `row`; it takes the cell styles of the row above.
    void insertRow(int row);

    // Reading back (also the template's own cells): the text or number as shown unformatted.
    QString text(int row, int col) const;
    bool isNumber(int row, int col) const;
    QList<RtfRun> runs(int row, int col) const;
    bool wraps(int row, int col) const;
    double rowHeight(int row) const;
    // A column's width in characters of the standard font (the sheet's default when unset).
    double columnWidth(int col) const;
    QStringList mergedCells() const;
    QString dimension() const;
    QString formula(int row, int col) const;
    int lastRow() const;

    // Writes the changed parts back; the archive is replaced only when all is written.
    void save();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A cell reference "B3" of a row and column.
QString xlsxCellRef(int row, int col);
// References in a formula or range text with rows at or below `row` moved `by` rows (cells,
// whole rows; whole columns stay): the references without a sheet's name when `unqualified`,
// and those naming `sheet` or a span of sheets taking it in by the workbook's order `sheets`
// (without the order only a span ending on it); texts in quotes, structured references and
// references to other sheets or workbooks stay.
QString xlsxShiftRows(const QString& formula, int row, int by, const QString& sheet = QString(), bool unqualified = true,
                      const QStringList& sheets = {});
// A formula as it reads `rows` down and `cols` right of its cell (a shared formula's member):
// the relative references move, those fixed by "$" stay.
QString xlsxOffsetFormula(const QString& formula, int rows, int cols);

} // namespace vx
