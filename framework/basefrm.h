#pragma once
#include <QWidget>

namespace vx {

// The root of the form classes: 696 × 480, the list background of the user's theme when
// it is shown.
class TfBaseForm : public QWidget {
    Q_OBJECT
public:
    explicit TfBaseForm(QWidget* parent = nullptr);

    virtual void FormShow();

protected:
    void showEvent(QShowEvent* e) override;
    // Forms with their own resource do not bind FormShow and keep the system colour.
    bool m_bindFormShow = true;
};

class TfBaseForm1 : public TfBaseForm {
    Q_OBJECT
public:
    using TfBaseForm::TfBaseForm;
};

// Base of the card, single-table and master-detail forms.
class TfBaseFormDB : public TfBaseForm1 {
    Q_OBJECT
public:
    using TfBaseForm1::TfBaseForm1;
};

} // namespace vx
