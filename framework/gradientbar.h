#pragma once
#include <QStyle>
#include <QToolBar>

class QToolButton;

namespace vx {

// The tool bar of entry and list windows, painted from BILGIGIRIS1 to BILGIGIRIS2.
class BilgiGirisBar : public QToolBar {
    Q_OBJECT
public:
    explicit BilgiGirisBar(QWidget* parent = nullptr);

    // A flat button with its caption under a 24-pixel picture.
    QToolButton* addBarButton(const char* name, const QString& caption, QStyle::StandardPixmap icon);
    // A flat button of its caption alone, at least `size`; a wider caption widens it.
    QToolButton* addTextButton(const char* name, const QString& caption, QSize size);

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace vx
