#pragma once
#include <QWidget>

class QTableWidget;
class QToolButton;

namespace vx {

class BilgiGirisBar;

// "Muhasebe Entegre Bağlanti Kodları": the list of link-code sets; a set opens its editor.
class TfmhEntegreBaglantiKodlari : public QWidget {
    Q_OBJECT
public:
    explicit TfmhEntegreBaglantiKodlari(QWidget* parent = nullptr);

    BilgiGirisBar* ToolBar1;
    QToolButton* ToolButton1; // "Tamam"
    QToolButton* ToolButton3; // "Çıkış"
    QTableWidget* sg1;        // caption, hidden set code

    void FormShow();
    void sg1DblClick();
    void ToolButton1Click();
    void ToolButton3Click();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void openCurrent();
    bool m_shown = false;
};

// Registers the chooser as the form class the menu opens by name.
void registerEntegreBaglantiKodlari();

} // namespace vx
