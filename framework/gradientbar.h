#pragma once
#include <QStyle>
#include <QToolBar>

class QToolButton;

namespace vx {

// The theme's gradients, left to right: the entry bars' (BILGIGIRIS1 to BILGIGIRIS2) and
// the main window's tool bar (MENUTBAR1 to MENUTBAR2).
enum class BarGradient { Entry, MenuBar };

// Paints the widget's background in the gradient before the widget paints itself (its
// frame and buttons stay on top; the main window's bar paints nothing of its own); any
// widget, for as long as it lives.
void paintGradientUnder(QWidget& w, BarGradient gradient = BarGradient::Entry);

// The tool bar of entry and list windows, painted from BILGIGIRIS1 to BILGIGIRIS2.
class BilgiGirisBar : public QToolBar {
    Q_OBJECT
public:
    explicit BilgiGirisBar(QWidget* parent = nullptr);

    // A flat button with its caption under a 24-pixel picture.
    QToolButton* addBarButton(const char* name, const QString& caption, QStyle::StandardPixmap icon);
    // A flat button of its caption alone, at least `size`; a wider caption widens it.
    QToolButton* addTextButton(const char* name, const QString& caption, QSize size);
};

// A small dialog's "ToolBar1" with its confirm and "Çı&kış" buttons, 76×44 each.
BilgiGirisBar* tamamCikisBar(QWidget* parent, QToolButton*& tamam, QToolButton*& cikis,
                             const char* tamamName = "btnTamam", const char* cikisName = "btnCikis",
                             const QString& tamamCaption = QStringLiteral("&Tamam"));

} // namespace vx
