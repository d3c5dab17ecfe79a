#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/form1.h"
#include "framework/formregistry.h"

#include <functional>

class QAction;

namespace vx {

// The colour edits of a step's entry panel (lookup edits of exactly TQDXDBComEdit5 bound to
// EKIPRENK or BTNRENK) show the colour they hold; one that holds no number shows none.
void showStepColours(QWidget* panel);

// A step of the activity or the shipment board: a card over its step table. A new step
// takes the board's default colours; "Detay Sahaları" (F8) opens the board's detail-card
// fields. Deleting a step checks nothing of its own.
class BoardStepForm : public TForm1 {
    Q_OBJECT
public:
    BoardStepForm(QWidget* parent, const FormDeclaration& declaration, std::function<void()> openDetailFields);

    TableDataSet steps;
    QAction* mDetaySahalari = nullptr;

    void MasterShow() override;
    void qryAfterOpen() override;
    void mDetaySahalariClick();
    // After each move to a step: its colours on the colour edits.
    void stepsAfterScroll();

protected:
    void dSetNewRecord() override;

private:
    std::function<void()> m_openDetailFields;
};

// The detail-card fields of a board: a single-table form whose new row takes its key from
// the board's counter.
class BoardCardFieldsForm : public TfBaseFormDBM {
    Q_OBJECT
public:
    BoardCardFieldsForm(QWidget* parent, const FormDeclaration& declaration, const QString& counterFlag,
                        const QString& keyField);
    void MasterShow() override;
    void qryAfterOpen() override;

protected:
    void dSetNewRecord() override;

private:
    QString m_counterFlag, m_keyField;
};

} // namespace vx
