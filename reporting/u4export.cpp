/*
 * Exports a grid's records as a workbook or as comma-separated text. ExcelAktar lets the user name
 * the file and leaves the writing to excelAktarYaz, which needs no window; cxGridExcelAc and
 * cxGridTxtAc write under fixed names into the shared folder and open the result. The three run
 * their writing inside written(), which turns an XlsxError into a message and a false result, so
 * nothing is opened after a failure. A wait cursor, and in ExcelAktar a progress window too, lasts
 * as long as the writing.
 */
#include "reporting/u4export.h"

#include "framework/folders.h"
#include "core/dataset/dataset.h"
#include "core/session.h"
#include "core/u4crypto.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/u4dosyaui.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>

#include <algorithm>
#include <memory>
#include <vector>

namespace vx {

ExportProgress::ExportProgress(int maximum, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ExportProgress"));
    // The window must not take the keyboard focus from the form that started the export.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(260, 50);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xA6, 0xCA, 0xF0)); // sky blue
    setPalette(p);
    m_bar = new QProgressBar(this);
    m_bar->setGeometry(5, 5, 250, 20);
    // A range of 0 to 0 would turn the bar into Qt's endless busy display, so an empty export gets
    // a maximum of 1.
    m_bar->setRange(0, qMax(1, maximum));
    m_bar->setTextVisible(false);
    m_label = new QLabel(QStringLiteral("Aktarım yapılıyor. Lütfen bekleyiniz."), this);
    m_label->setGeometry(0, 28, 260, 20);
    m_label->setAlignment(Qt::AlignCenter);
    QFont f = m_label->font();
    f.setBold(true);
    m_label->setFont(f);
    if (const QScreen* s = QApplication::primaryScreen()) move(s->geometry().center() - rect().center());
}

// Repaints at multiples of 512 and at the end: 1300 records give 512, 1024 and 1300. User input is
// held back while events are processed, so a click cannot start a second action in the middle of
// the export loop.
void ExportProgress::step(int done)
{
    // Painting every record would cost more than writing it.
    if (done % 512 != 0 && done != m_bar->maximum()) return;
    m_bar->setValue(done);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

namespace {

// A field's value as text: a date as the list shows it, a number in its shortest form with the
// decimal comma, the rest as the dataset's fields give it.
QString valueText(const QVariant& v, QChar type, const QString& displayFormat)
{
    if (type == u'D') return DataSetModel::displayText(v, type, displayFormat);
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 comes out as "0,3". From
    // 1e15 upwards this format switches to an exponent.
    if (type == u'F') return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
    return v.toString();
}

// More records than a sheet takes: the user decides first (Yes writes the first ones).
bool rowLimitAccepted(int records, int maxRecords)
{
    if (records <= maxRecords) return true;
    return u4Mesaj(QStringLiteral("%1 dan fazla kayit olamaz").arg(maxRecords), QStringLiteral("??"), 1) == mrYes;
}

// Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
// gives it on early returns and exceptions too; copying is barred because a copy would restore a
// second time.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The shared local folder, made when missing.
QString exportFolder()
{
    const QString folder = session().GenelKlasor.trimmed();
    // mkpath also succeeds when the folder already exists. The failure is thrown as an XlsxError
    // because that is the type written() catches.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        throw XlsxError(QStringLiteral("Dosya oluşturulamadı: ortak klasör bulunamadı (%1)").arg(QDir::toNativeSeparators(folder)).toStdString());
    return folder;
}

// A failed write tells why and ends; nothing else happens.
template <class Work>
bool written(Work&& work)
{
    // Other exception types pass through to the caller.
    try {
        work();
        return true;
    } catch (const XlsxError& e) {
        u4Uyari(QString::fromStdString(e.what()));
        return false;
    }
}

} // namespace

// Row 0 holds the captions, so record r goes to row r + 1. Progress may be empty; otherwise it
// gets the number of records done so far, from 1 up to the returned count. A failure reaches the
// caller as an exception.
int excelAktarYaz(DataSet& Data, const QList<GridExportColumn>& Columns, const QString& Path, int MaxRecords,
                  const std::function<void(int)>& Progress)
{
    std::vector<const Field*> fields;
    // Fields are looked up once, not per record. A column whose field the dataset lacks keeps its
    // caption and gets blank cells.
    for (const GridExportColumn& c : Columns) fields.push_back(Data.FindField(c.fieldName));
    XlsxStream out(Path, QStringLiteral("Sayfa1"));
    for (int i = 0; i < Columns.size(); ++i) out.write(0, i, Columns[i].caption);
    XlsxStyle text;
    text.text = true;
    // A closed dataset gives 0 records, so the sheet holds the captions alone.
    const int records = Data.Active() ? std::min(Data.RecordCount(), MaxRecords) : 0;
    for (int r = 0; r < records; ++r) {
        for (int i = 0; i < Columns.size(); ++i) {
            const Field* f = fields[size_t(i)];
            const QVariant v = f ? Data.rowValue(r, *f) : QVariant();
            if (v.isNull()) out.writeBlank(r + 1, i, text);
            else out.write(r + 1, i, valueText(v, f->DataType, Columns[i].displayFormat), text);
        }
        if (Progress) Progress(r + 1);
    }
    out.close();
    return records;
}

// The columns come from the grid even when another dataset is passed; they are matched to it by
// field name. The questions come in a fixed order, row limit, file name, overwriting, and each
// refusal ends the export before anything is written.
void ExcelAktar(DataSet* DataSet, DataGrid* Grid, int MaxRecords)
{
    if (!Grid) return;
    // The parameter hides the class of the same name, hence the vx:: in front of the type.
    vx::DataSet* d = DataSet ? DataSet : Grid->dataSet();
    if (!d || !d->Active()) return;
    const int records = d->RecordCount();
    if (!rowLimitAccepted(records, MaxRecords)) return;

    QFileDialog dialog(Grid->window(), QStringLiteral("Kaydet"));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // "Dosya silinsin mi?" asks instead
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("Excel (*.xlsx)"));
    dialog.setDirectory(documentsFolder());
    if (dialogHost().modal(QStringLiteral("SaveDialog1"), [&] { return dialog.exec(); }) != QDialog::Accepted) return;
    QString path = dialog.selectedFiles().value(0).trimmed();
    if (path.isEmpty()) return;
    // The extension first, so that the question is about the file that is written.
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) path += QStringLiteral(".xlsx");
    if (QFileInfo::exists(path) && u4Mesaj(QStringLiteral("Dosya silinsin mi?"), QStringLiteral("sil"), 1) != mrYes) return;

    const QList<GridExportColumn> columns = gridExportColumns(*Grid);
    // The inner block ends the wait cursor and the progress window before the closing message
    // appears and the file is opened.
    bool ok = false;
    {
        WaitCursor wait;
        ExportProgress progress(std::min(records, MaxRecords));
        progress.show();
        ok = written([&] { excelAktarYaz(*d, columns, path, MaxRecords, [&](int done) { progress.step(done); }); });
    }
    if (!ok) return;
    u4Uyari(QStringLiteral("Excele aktarım işlemi tamamlanmıştır."));
    xlsxOpenSeam()(path);
}

// The user code in front keeps the exports of different users apart in the shared folder: user
// "ALI" gets "ALISheet1.xlsx".
QString cxGridExcelDosyaAdi()
{
    return session().KullaniciKodu + QStringLiteral("Sheet1.xlsx");
}

QString cxGridTxtDosyaAdi()
{
    return session().KullaniciKodu + QStringLiteral("Text.txt");
}

void cxGridExcelAc(DataGrid* Grid, int MaxRecords)
{
    if (!Grid) return;
    const DataSet* d = Grid->dataSet();
    if (d && d->Active() && !rowLimitAccepted(d->RecordCount(), MaxRecords)) return;
    // Declared outside the lambda because opening the file afterwards needs the folder too.
    QString folder;
    {
        WaitCursor wait;
        if (!written([&] {
                folder = exportFolder();
                writeGridXlsx(*Grid, QDir(folder).filePath(cxGridExcelDosyaAdi()), QStringLiteral("Sheet1"), MaxRecords);
            }))
            return;
    }
    u4DosyaAc(folder, cxGridExcelDosyaAdi(), Grid->window());
}

// Inner quotes are doubled before the outer ones are added, or the outer ones would be doubled as
// well: a"b becomes "a""b", while plain text comes back unchanged.
QString csvField(const QString& Text)
{
    if (!Text.contains(u',') && !Text.contains(u'"') && !Text.contains(u'\n') && !Text.contains(u'\r')) return Text;
    QString t = Text;
    t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + t + u'"';
}

// There is no row limit here, unlike in the workbook exports. A closed or absent dataset leaves
// just the caption line, and a column without a field stays as an empty place so that the later
// ones keep their position.
QByteArray gridText(const DataGrid& Grid)
{
    const QList<GridExportColumn> columns = gridExportColumns(Grid);
    const DataSet* d = Grid.dataSet();
    QString text;
    QStringList line;
    for (const GridExportColumn& c : columns) line << csvField(c.caption);
    text += line.join(u',') + QStringLiteral("\r\n");
    if (d && d->Active()) {
        std::vector<const Field*> fields;
        for (const GridExportColumn& c : columns) fields.push_back(d->FindField(c.fieldName));
        const int records = d->RecordCount();
        for (int r = 0; r < records; ++r) {
            line.clear();
            for (int i = 0; i < columns.size(); ++i) {
                const Field* f = fields[size_t(i)];
                line << (f ? csvField(DataSetModel::displayText(d->rowValue(r, *f), columns[i].type, columns[i].displayFormat)) : QString());
            }
            text += line.join(u',') + QStringLiteral("\r\n");
        }
    }
    return toCp1254(text);
}

void cxGridTxtAc(DataGrid* Grid)
{
    if (!Grid) return;
    QString folder;
    {
        WaitCursor wait;
        if (!written([&] {
                folder = exportFolder();
                const QString path = QDir(folder).filePath(cxGridTxtDosyaAdi());
                QSaveFile out(path);
                // The steps run left to right and stop at the first failure. Until commit()
                // succeeds, an earlier export under this name stays as it was.
                if (!out.open(QIODevice::WriteOnly) || out.write(gridText(*Grid)) < 0 || !out.commit())
                    throw XlsxError(QStringLiteral("Dosya oluşturulamadı: %1\r\n%2").arg(QDir::toNativeSeparators(path), out.errorString()).toStdString());
            }))
            return;
    }
    u4DosyaAc(folder, cxGridTxtDosyaAdi(), Grid->window());
}

} // namespace vx
