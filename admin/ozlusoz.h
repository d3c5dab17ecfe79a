#pragma once
#include <QDialog>

class QTextEdit;

namespace vx {

// "Sizin için günün sözü;": a saying picked at random, shown at start-up beside the
// main window's lower right corner; closes itself when there is none.
class Tfozlusoz : public QDialog {
    Q_OBJECT
public:
    explicit Tfozlusoz(QWidget* parent = nullptr);
    QTextEdit* Memo1; // the saying
    QTextEdit* Memo2; // its author
    void FormShow();

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_shown = false;
};

} // namespace vx
