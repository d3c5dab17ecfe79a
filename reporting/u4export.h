#pragma once
#include "framework/xlsxdump.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;

namespace vx {

class DataGrid;
class DataSet;

// The window shown while a list is exported: borderless, sky-blue, a bar over the text
// "Aktarım yapılıyor. Lütfen bekleyiniz.", in the middle of the screen; not modal.
class ExportProgress : public QWidget {
    Q_OBJECT
public:
    explicit ExportProgress(int maximum, QWidget* parent = nullptr);
    // Moves the bar; the screen is brought up to date now and then, not at every record.
    void step(int done);
    QLabel* label() const { return m_label; }
    QProgressBar* bar() const { return m_bar; }

private:
    QLabel* m_label;
    QProgressBar* m_bar;
};

// The records a sheet takes below its caption row.
inline constexpr int kExcelMaxRecords = kXlsxMaxRows - 1;

// The grid's shown columns of the dataset's records into a new workbook the user names:
// captions on row 1, every data cell text-formatted with the value as text ("0012" stays
// "0012", 1234.5 is "1234,5"), nulls left empty. Every record is read through the dataset, not only the pages
// on screen. Then "Excele aktarım işlemi tamamlanmıştır." and the file opens with its
// program. Without a dataset the grid's own is exported; no grid or dataset ends silently.
void ExcelAktar(DataSet* DataSet, DataGrid* Grid, int MaxRecords = kExcelMaxRecords);

// The headless part of ExcelAktar: writes the file, returns the records written.
int excelAktarYaz(DataSet& Data, const QList<GridExportColumn>& Columns, const QString& Path, int MaxRecords,
                  const std::function<void(int done)>& Progress = {});

// The grid into GenelKlasor + <user>Sheet1.xlsx, numbers kept as numbers, opened with its program.
void cxGridExcelAc(DataGrid* Grid, int MaxRecords = kExcelMaxRecords);
// The grid into GenelKlasor + <user>Text.txt: comma-separated shown texts, a caption line
// first, Windows-1254, CR LF; opened with its program.
void cxGridTxtAc(DataGrid* Grid);
// What cxGridTxtAc writes.
QByteArray gridText(const DataGrid& Grid);
// A value for a comma-separated line: quoted, quotes doubled, when it holds a comma, a
// quote or a line break.
QString csvField(const QString& Text);

// The file names of the two fixed exports of the session's user.
QString cxGridExcelDosyaAdi();
QString cxGridTxtDosyaAdi();

} // namespace vx
