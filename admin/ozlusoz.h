#pragma once
#include "core/dataset/dbdataset.h"
#include "framework/form1.h"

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

// "Özlü Sözler": the sayings, one card each; a new saying takes the next number of the
// counter "OZLUSOZREFNO".
class Tfozlusozler : public TForm1 {
    Q_OBJECT
public:
    explicit Tfozlusozler(QWidget* parent = nullptr);
    TableDataSet OZLUSOZ;
    void MasterShow() override;

protected:
    void dSetNewRecord() override;
};

Tfozlusozler* ozlusozlerAc();

} // namespace vx
