#pragma once
#include "framework/baseformdbm.h"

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

    void btnyeniClick() override;
    void btncancelClick() override;
    void TabSheet2Show() override;
    // "Satır iptal": deletes the current line without a question.
    void SpeedButton1Click() override;
    virtual void SpeedButton2Click();

protected:
    void dSourceStateChange() override;
    void dSetAfterPost() override;
    void adjustPolicy(RecordCyclePolicy& p) override;
    bool FormClose() override;
    bool unsavedChanges() override;
    void detailCancel();
};

} // namespace vx
