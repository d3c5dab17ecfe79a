#pragma once
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace vx {

// The fields the life-limited parts list layout may use, one line each.
class Tfteknikt_omurhelp : public QWidget {
    Q_OBJECT
public:
    explicit Tfteknikt_omurhelp(QWidget* parent = nullptr);
    QPlainTextEdit* Memo1;
    QPushButton* btnCikis;
    static const QStringList& satirlar();
};

Tfteknikt_omurhelp* teknikt_omurhelpAc();

} // namespace vx
