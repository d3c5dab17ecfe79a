#pragma once
#include "core/ui/dialoghost.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vx {

// The one-line input box: a prompt, the editor and "Tamam"/"Vazgeç". Escape and the
// title bar's close button answer Cancel (2); "Tamam" and Enter answer OK (1).
class Tfu4inputboxfrm : public QDialog {
    Q_OBJECT
public:
    Tfu4inputboxfrm(const QString& caption, const QString& prompt, const QString& value, bool password,
                    QWidget* parent = nullptr);
    // Kind "M" gives a memo 200 pixels high; a required answer may not be left blank.
    Tfu4inputboxfrm(const InputRequest& r, const QString& value, QWidget* parent = nullptr);

    QString value() const;
    QLabel* label() const { return m_label; }
    QLineEdit* editor() const { return m_edit; }
    QPushButton *btnTamam, *btnVazgec;

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void btnTamamClick();

    QLabel* m_label;
    QLineEdit* m_edit;
    QPlainTextEdit* m_memo = nullptr;
    bool m_required = false;
};

} // namespace vx
