#pragma once
#include <QDialog>

class QPlainTextEdit;
class QToolButton;

namespace vx {

// "Fiyat Güncelleme Yardımı": how a price workbook must be laid out.
class Tffiyatguncellemeyardim : public QDialog {
    Q_OBJECT
public:
    explicit Tffiyatguncellemeyardim(QWidget* parent = nullptr);
    QPlainTextEdit* Memo1;
    QToolButton* btnCikis;
    static QString yardimMetni();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
};

void fiyatguncellemeyardimAc(QWidget* Owner);

} // namespace vx
