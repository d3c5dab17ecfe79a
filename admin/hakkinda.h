/*
 * Declares a small window with two labels whose texts are set on the first show event.
 */
#pragma once
#include <QWidget>

class QLabel;

namespace vx {

// "Hakkında": the program's name and version.
class TFhakkinda : public QWidget {
    Q_OBJECT
public:
    explicit TFhakkinda(QWidget* parent = nullptr);
    QLabel* lblPrgAdi;
    QLabel* lblSurum;
    void FormShow();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Set by the first show event and never reset.
    bool m_shown = false;
};

} // namespace vx
