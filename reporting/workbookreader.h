#pragma once
#include <QList>
#include <QString>

#include <map>
#include <stdexcept>

namespace vx {

class WorkbookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One cell as a workbook holds it: a number with its value, or a text.
struct WorkbookCell {
    bool isNumber = false;
    double number = 0;
    QString text; // the text, or the number written without a format
};

// One worksheet: its name and its cells by row and column (both from 1).
struct WorkbookSheet {
    QString name;
    std::map<int, std::map<int, WorkbookCell>> rows;
    // The last row that holds a cell; 0 for an empty sheet.
    int lastRow() const { return rows.empty() ? 0 : rows.rbegin()->first; }
    const WorkbookCell* cell(int row, int col) const;
    QString text(int row, int col) const;
};

// Every worksheet of an .xlsx (libzip and the parts as XML: shared and inline strings,
// numbers) or an .xls workbook (libfreexl), in the workbook's order, without a
// spreadsheet program. WorkbookError when the file cannot be read as either.
QList<WorkbookSheet> readWorkbook(const QString& path);

// The column letters of a column number ("A" for 1, "AA" for 27).
QString workbookColumnName(int col);

} // namespace vx
