#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;
class QWidget;

namespace vx {

// The message box: a picture and the centred text above, the buttons of its kind below.
// Kind 1 Evet/Hayır, 2 Tamam, 3 Evet/Hayır/Vazgeç, 4 Tamam/Vazgeç, any other none.
// The result is 1 OK, 2 Cancel, 6 Yes or 7 No; Escape answers with the last button of
// the kind, closing through the title bar with Cancel.
class Tfu4fmsg : public QDialog {
    Q_OBJECT
public:
    Tfu4fmsg(const QString& text, const QString& caption, int kind, QWidget* parent = nullptr);

    int kind() const { return m_kind; }
    QTextEdit* memo() const { return m_memo; }
    QPushButton *btnTamam, *btnEvet, *btnHayir, *btnIptal;

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void FormShow();
    QPushButton* escapeButton() const;

    int m_kind;
    QWidget* m_panel;
    QLabel* m_picture;
    QTextEdit* m_memo;
};

} // namespace vx
