#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>

class QFileDialog;
class QLabel;
class QPlainTextEdit;
class QStatusBar;
class QToolButton;

namespace vx {

class BilgiGirisBar;

// "Ekran Önizleme": a printed page as plain text, to read, correct and save as a file.
class Tfekryaz : public QDialog {
    Q_OBJECT
public:
    explicit Tfekryaz(QWidget* parent = nullptr);

    BilgiGirisBar* ToolBar1;
    QToolButton* btnKaydet;
    QToolButton* btnCikis;
    QPlainTextEdit* Memo1;
    QStatusBar* StatusBar1;
    QFileDialog* SaveDialog1;

    void FormShow();
    void btnKaydetClick();
    void btnCikisClick();
    // "Satır %d : Sütun %d" of the caret.
    QString DurumMetni() const;
    void DurumGuncelle();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLabel* m_status;
};

// The form while it is shown (tests answer it through the dialog host).
extern Tfekryaz* fekryaz;

// Shows the lines in the preview, modally.
void ekryazGoster(const QStringList& Lines);

// The preview's monospace font: "Courier New", else DejaVu Sans Mono, 13 pixels high.
QFont ekryazFont();

} // namespace vx
