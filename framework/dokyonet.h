#pragma once
#include "core/seam.h"

#include <QFrame>
#include <QStyle>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class QStandardItemModel;
class QTableView;
class QToolButton;

namespace vx {

class DataSet;
class QueryDataSet;

// --- Document folders -------------------------------------------------------------
// Stored rows may write "\" between folders; paths are built with "/".

// The kind-folder parameter of a link column (AFIS → DOCFOLDARZ ...); empty for none.
QString kindFolderParam(const QString& linkColumn);
// The link columns that choose a kind folder, in their order of precedence.
const QStringList& kindFolderColumns();
// Parts of a ";"-separated field list, blanks dropped.
QStringList splitDocFields(const QString& fields);

// A relative folder (DOCSPECFOLD, a kind folder) made safe: "\" read as "/", empty and "."
// parts dropped. False when it would climb out ("..") or is absolute.
bool cleanSubfolder(const QString& folder, QString& clean);
// A file name (DOCNAME) as it may be stored: a plain name, no folder, not "." or "..", no
// line break.
bool cleanDocName(const QString& name, QString& clean);
// Yes when `path` lies inside `root` (or is it), after both are cleaned, and also where links
// lead: a part that does not exist yet counts below its deepest existing folder.
bool pathUnder(const QString& path, const QString& root);
// Files that are never opened from the document tree: programs, scripts, desktop entries,
// packages and the pages and consoles a desktop runs.
bool isRunnableFile(const QString& path);

// The file-open dialog of the document screens: the chosen file, empty when cancelled.
Seam<QString(QWidget* Owner, const QString& Filter)>& openFileDialogSeam();

// The folder of the BELGE row the dataset stands on (empty when none or refused): the row's
// own DOCPATH only when it lies inside the DOCPATH parameter's tree.
void DokKlasorYolu(DataSet& Query, QString& Folder);
QString DokKlasorYolu(DataSet& Query);
// The file `stored` (a DOCNAME) in a document folder, when both stay inside the tree; else empty.
QString docFileIn(const QString& folder, const QString& stored);
// The file of the row inside the document tree; empty (after the message) when refused.
QString DokDosyaYolu(DataSet& Query);
// Opens the document of the row with its program; programs and names that leave their
// folder are refused.
void DokBelgeAc(DataSet& Query);

// Copies a file into the document tree and (InsertRow) records it in BELGE. StoredPath is
// the full path of the copy, empty when nothing was stored. A copy that fails writes no row.
void DokBelgeEkle(const QString& SourceFile, const QString& NewName, const QString& Title, const QString& BelgeFields,
                  const QString& MasterFields, DataSet* MasterDataSet, const QVariantList* LinkValues,
                  const QString& FixedSubfolder, bool AskSubfolder, bool CheckFile, bool InsertRow, bool ShowMessages,
                  QString& StoredPath);

// The statement and parameters that list the documents of a master record.
struct DocListQuery {
    QString sql;
    QVariantMap params;
};
// False (with the message shown) when the field lists are missing, of different lengths or
// name no column of BELGE.
bool docListQuery(const QString& BelgeFields, const QString& MasterFields, DataSet& Master, DocListQuery& q);

// Fills a grid model with the rows of a dataset, columns from list layout "L_BELGE" (or
// the given columns when the layout is empty).
struct DocColumn {
    QString caption;
    QString field;
    int width = 80;
};
QList<DocColumn> docColumns(const QList<DocColumn>& fallback);
void fillDocModel(QStandardItemModel& model, DataSet& data, const QList<DocColumn>& columns);

// A flat button of the left strip of the document screens, at left 3 and the given top,
// with image `glyph` of the 16-pixel list (a standard picture while the list lacks it).
QToolButton* docStripButton(QWidget* strip, const char* name, int top, int glyph, QStyle::StandardPixmap fallback,
                            const QString& hint);
// The read-only grid of the document screens: whole rows, one at a time.
QTableView* docGrid(QWidget* parent, QStandardItemModel* model);

// The document panel of card and document forms: the documents of the master's current
// record, with add, open, delete and manage.
class TDokYonet : public QFrame {
    Q_OBJECT
public:
    explicit TDokYonet(QWidget* parent = nullptr);
    ~TDokYonet() override;

    DataSet* DokMasterDataSet = nullptr;
    QString DokBelgeDataSetFields;
    QString DokMasterDataSetFields;

    QToolButton *btnEkle, *btnAc, *btnSil, *btnYonetim;
    QTableView* DBGrid1;
    QStandardItemModel* gridModel;
    QueryDataSet& query() { return *m_query; }

    void Yenile();
    void EkleClick();
    void AcClick();
    void SilClick();
    void YonetimClick();

private:
    // Moves the list's cursor to the grid's current row.
    bool syncCurrent();
    std::unique_ptr<QueryDataSet> m_query;
    QList<DocColumn> m_columns;
};

// The document panel "DokYonet1" filling the entry page `sayfa`, for `baslik`'s record: its
// fields `baslikAlanlari` are BELGE's `belgeAlanlari`.
TDokYonet* dokumanPaneli(QWidget* sayfa, DataSet& baslik, const QString& baslikAlanlari, const QString& belgeAlanlari);

} // namespace vx
