#pragma once
#include <QDialog>
#include <QString>

class QLineEdit;
class QToolButton;
class QTreeWidget;

namespace vx {

class Database;

// "Ürün Ağacı": the product tree of STOKAGAC; a leaf's STOKKOD is the choice.
class Tfu4liststokagac : public QDialog {
    Q_OBJECT
public:
    explicit Tfu4liststokagac(Database& db, QWidget* parent = nullptr);

    QString Sonuc;
    QToolButton *BitBtn3, *BitBtn4;
    QTreeWidget* cxStokAgac;
    QLineEdit* aramatext;

    // "Tamam": a group node (no STOKKOD) says so and keeps the dialog open.
    bool BitBtn3Click();
    void aramatextChange();

    static bool listele(Database& db, QString& Result);
};

} // namespace vx
