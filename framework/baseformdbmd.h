#pragma once
#include "framework/baseformdbm.h"
#include "framework/detaillink.h"

class QGroupBox;
class QSplitter;

namespace vx {

// The header/lines form: the header is a live table (as in the card form), the lines a
// dataset behind dSourceh that the descendant supplies, normally a table with cached
// updates kept on the header by a MasterDetailLink. The lines can be typed into only
// while the header edits; the save writes header and lines in one transaction.
class TfBaseFormDBMD : public TfBaseFormDBM {
    Q_OBJECT
public:
    explicit TfBaseFormDBMD(QWidget* parent = nullptr);
    ~TfBaseFormDBMD() override;

    DataSource dSourceh;
    bool YeniKayitGecisi = false; // set while "Ye&ni Kayıt" inserts

    QSplitter* Splitter1;
    QGroupBox* GroupBox3;
    QWidget* Panel2;
    QToolButton* SpeedButton2; // "Rapor" on the list bar
    // "Satır iptal", the widget named "SpeedButton1" (the list bar's report button is
    // SpeedButton2 here); SatirIptal is the same button.
    QToolButton* SpeedButton1;
    QToolButton* SatirIptal;

    DataSet* detail() const { return dSourceh.dataSet(); }
    // The lines as a declared detail of the header (called before MasterShow): the base
    // filters, links, fills, deletes and shows them (DeclaredDetail); the lines keep
    // their cached updates and are written with the header.
    void declareDetail(TableDataSet& lines, DeclaredDetail::Link link);
    // The same, linked as the dictionary links the lines' table to its master.
    void declareDetail(TableDataSet& lines);
    // The same with the whole declaration (lines the document deletes itself at its own
    // step of the delete: deletedWithHeader false).
    void declareDetail(TableDataSet& lines, DetailDeclaration declaration);
    DeclaredDetail* declaredDetail() const { return m_detail.get(); }

    void MasterShow() override;

    void btnyeniClick() override;
    void btncancelClick() override;
    void TabSheet2Show() override;
    // "Satır iptal": deletes the current line without a question.
    void SpeedButton1Click() override;
    // A new line in the line grid (Insert, Down on the last line): the line being typed is
    // posted (its own rules may refuse it), then one is appended with the lines' defaults.
    virtual void appendLine();
    virtual void SpeedButton2Click();

protected:
    void dSourceStateChange() override;
    void dSetAfterPost() override;
    void adjustPolicy(RecordCyclePolicy& p) override;
    bool FormClose() override;
    bool unsavedChanges() override;
    void dSetBeforeDelete() override;
    void detailCancel();
    // In the header's save, after its row is written: the declared lines' cached changes. A
    // document whose lines must be written otherwise overrides it, says why, and forgets
    // the cached changes once the save commits (detailWrittenOnCommit).
    virtual void writeDetail();
    // After the commit of a save that wrote the lines itself: their cached changes dropped
    // and the lines of the header read again; a rollback keeps them as typed.
    void detailWrittenOnCommit();

private:
    std::unique_ptr<DeclaredDetail> m_detail;
};

} // namespace vx
