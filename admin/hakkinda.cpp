/*
 * Builds the fixed-size about window and fills its two centred labels. The constructor only lays
 * out empty labels; their texts arrive in FormShow, which the first show event runs through
 * runGuarded. Key presses go to formKey with closing the window as the action, and reach QWidget
 * only when formKey does not take them.
 */
#include "admin/hakkinda.h"

#include "framework/plainform.h"
#include "core/version.h"
#include "framework/guarded.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace vx {

TFhakkinda::TFhakkinda(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Fhakkinda"));
    setWindowTitle(QStringLiteral("Hakkında"));
    setFixedSize(447, 369);
    // Closing also deletes the widget, so a plain pointer kept to it dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    lblPrgAdi = new QLabel(this);
    lblPrgAdi->setObjectName(QStringLiteral("lblPrgAdi"));
    lblPrgAdi->setAlignment(Qt::AlignCenter);
    QFont f = lblPrgAdi->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    lblPrgAdi->setFont(f);
    lblSurum = new QLabel(this);
    lblSurum->setObjectName(QStringLiteral("lblSurum"));
    lblSurum->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch(2);
    layout->addWidget(lblPrgAdi);
    layout->addSpacing(12);
    layout->addWidget(lblSurum);
    layout->addStretch(3);
}

void TFhakkinda::FormShow()
{
    setListColour(*this);
    lblPrgAdi->setText(QStringLiteral("Zavid Eduvera Zivadoravo"));
    lblSurum->setText(QStringLiteral("Sürüm: ") + QString::fromLatin1(kProgramVersion));
}

void TFhakkinda::keyPressEvent(QKeyEvent* e)
{
    if (!formKey(e, {}, [this] { closeForm(*this); })) QWidget::keyPressEvent(e);
}

void TFhakkinda::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Show events come again after a hide; the flag is set before FormShow runs, so the fill is
    // attempted once only.
    if (m_shown) return;
    m_shown = true;
    runGuarded([this] { FormShow(); });
}

void TFhakkinda::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    update();
}

} // namespace vx
