#pragma once
#include "framework/baseformdbm.h"

#include <QWidget>

#include <memory>

class QStandardItemModel;
class QTableView;
class QToolButton;
class QMenu;

namespace vx {

class QueryDataSet;
struct DocColumn;

// The document list "Döküman Yönetimi": every document but quotation costings; adds
// files, makes new Word and Excel documents from the templates, opens and deletes.
class Tfbelge : public QWidget {
    Q_OBJECT
public:
    explicit Tfbelge(QWidget* parent = nullptr);
    ~Tfbelge() override;

    QToolButton *ToolButton1, *btnTamam;          // "Çıkış", the hidden "Tamam"
    QToolButton *btnEkle, *btnSatirIptal, *btnExcel, *btnWord;
    QTableView* DBGrid1;
    QStandardItemModel* gridModel;
    QMenu* PopupMenu1; // "Birlikte aç", "Düzelt", "İptal"
    double SecilenDOCNO = 0; // kept by "Tamam"
    QueryDataSet& query() { return *m_query; }

    void Yenile(bool toLast = false);
    void EkleClick();
    // ".XLS" or ".DOC": a copy of the template MASTER with that kind, numbered from the counter.
    void YeniBelgeClick(const QString& Uzanti);
    void SilClick();
    void AcClick();
    void DuzeltClick();
    void TamamClick();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool syncCurrent();
    std::unique_ptr<QueryDataSet> m_query;
};

// The template of a new document: SABLONPATH/MASTER with the extension (.XLS, .DOC) or its
// newer kinds (.xlsx, .ods; .docx, .odt), the first that exists; the classic name when none.
QString belgeSablonu(const QString& Uzanti);

// The record editor of BELGE: the single-table form on screen "0981".
class TfBelgeF : public TfBaseFormDBM {
    Q_OBJECT
public:
    using TfBaseFormDBM::TfBaseFormDBM;
    Tfbelge* SahipListe = nullptr;
    void MasterShow() override;

protected:
    // DOCNAME and DOCSPECFOLD may not lead out of the document folder; a new row draws its DOCNO.
    void dSetBeforePost() override;
    void dSetAfterPost() override;
};

// Opens the document record editor, after the query screen when QueryDialog.
void BelgeFAc(bool QueryDialog, bool NewRecord, const QString& Filter, const QString& ListeGizle, Tfbelge* OwnerList);

} // namespace vx
