/*
 * Calculates a due date from a start date and a number of days, and separately the delay between
 * two dates. The two rows are independent: a change in an input field runs VadeHesapla or
 * GecikmeHesapla, which rewrites the row's read-only result. FormShow fills in the session date on
 * the first show only. The arithmetic itself is done by dueDate and delayText.
 */
#include "admin/vadehesap.h"

#include "admin/duedate.h"
#include "framework/plainform.h"
#include "framework/unboundedits.h"
#include "framework/gradientbar.h"
#include "core/session.h"
#include "framework/guarded.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

// Base is the palette colour behind the text of an input field, so only the field's inside
// changes.
void grey(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xF0));
    w->setPalette(p);
}

} // namespace

Tfvadehesap::Tfvadehesap(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fvadehesap"));
    setWindowTitle(QStringLiteral("Vade Hesabı"));
    resize(495, 284);
    // Closing deletes the window, so a pointer kept by a caller is dead after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setListColour(*this);

    auto* bar = new BilgiGirisBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    const QSize buttonSize(59, 44);
    ToolButton1 = bar->addTextButton("ToolButton1", QStringLiteral("     Çıkış     "), buttonSize);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(6);

    aCalcEdit1 = new QLineEdit(panel);
    aCalcEdit1->setObjectName(QStringLiteral("aCalcEdit1"));
    // The validator lets an empty text or a lone minus stand while typing, so VadeHesapla has to
    // cope with both.
    aCalcEdit1->setValidator(new QIntValidator(-999999, 999999, aCalcEdit1));
    aCalcEdit1->setAlignment(Qt::AlignRight);
    aDateEdit1 = new TaDateEdit(panel);
    aDateEdit1->setObjectName(QStringLiteral("aDateEdit1"));
    grey(aDateEdit1);
    aDateEdit2 = new TaDateEdit(panel);
    aDateEdit2->setObjectName(QStringLiteral("aDateEdit2"));
    aDateEdit2->setReadOnly(true);
    // The due date is a result: read-only, without its picker button and out of the tab order.
    aDateEdit2->button()->hide();
    aDateEdit2->setFocusPolicy(Qt::NoFocus);
    grey(aDateEdit2);
    aDateEdit3 = new TaDateEdit(panel);
    aDateEdit3->setObjectName(QStringLiteral("aDateEdit3"));
    aDateEdit4 = new TaDateEdit(panel);
    aDateEdit4->setObjectName(QStringLiteral("aDateEdit4"));
    grey(aDateEdit4);
    Edit1 = new QLineEdit(panel);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setReadOnly(true);
    Edit1->setAlignment(Qt::AlignRight);
    Edit1->setFocusPolicy(Qt::NoFocus);
    grey(Edit1);

    grid->addWidget(boldLabel(QStringLiteral("Vade Hesabı"), panel), 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Gün"), panel), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Başlangıç Tarihi"), panel), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Vade Tarihi"), panel), 1, 2);
    grid->addWidget(aCalcEdit1, 2, 0);
    grid->addWidget(aDateEdit1, 2, 1);
    grid->addWidget(aDateEdit2, 2, 2);
    grid->setRowMinimumHeight(3, 18);
    grid->addWidget(boldLabel(QStringLiteral("Gecikme Hesabı"), panel), 4, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Vade Tarihi"), panel), 5, 0);
    grid->addWidget(new QLabel(QStringLiteral("Tarih"), panel), 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("Gecikme (Gün)"), panel), 5, 2);
    grid->addWidget(aDateEdit3, 6, 0);
    grid->addWidget(aDateEdit4, 6, 1);
    grid->addWidget(Edit1, 6, 2);
    grid->setRowStretch(7, 1);
    for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);

    stackBarOverPanel(*this, bar, panel);

    connect(ToolButton1, &QToolButton::clicked, this, guarded([this] { ToolButton1Click(); }));
    connect(aCalcEdit1, &QLineEdit::textChanged, this, guarded([this] { VadeHesapla(); }));
    connect(aDateEdit1, &TaDateEdit::dateChanged, this, guarded([this] { VadeHesapla(); }));
    connect(aDateEdit3, &TaDateEdit::dateChanged, this, guarded([this] { GecikmeHesapla(); }));
    connect(aDateEdit4, &TaDateEdit::dateChanged, this, guarded([this] { GecikmeHesapla(); }));
}

void Tfvadehesap::FormShow()
{
    const QDate today = session().OturumTarihi.date();
    // Without the blockers each setDate would run a calculation and show results before the user
    // has entered anything.
    const QSignalBlocker b1(aDateEdit1), b4(aDateEdit4);
    aDateEdit1->setDate(today);
    aDateEdit4->setDate(today);
    // A null date and an empty text mean that there is no result yet.
    aDateEdit2->setDate(QDate());
    Edit1->clear();
}

void Tfvadehesap::VadeHesapla()
{
    // toInt gives 0 for an empty text or a lone minus, so these count as zero days. A negative
    // number such as -10 is passed on as it is.
    aDateEdit2->setDate(dueDate(aDateEdit1->date(), aCalcEdit1->text().trimmed().toInt()));
}

void Tfvadehesap::GecikmeHesapla()
{
    // The session's TutarOndalik goes along for the formatting of the result text.
    Edit1->setText(delayText(aDateEdit3->date(), aDateEdit4->date(), session().TutarOndalik));
}

void Tfvadehesap::ToolButton1Click()
{
    closeForm(*this);
}

void Tfvadehesap::keyPressEvent(QKeyEvent* e)
{
    // Keys that formKey does not take go on to the base class.
    if (!formKey(e, {}, [this] { ToolButton1Click(); })) QWidget::keyPressEvent(e);
}

void Tfvadehesap::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Qt sends a show event each time the window reappears. Running FormShow again would put
    // today's date over the user's entries and clear the results.
    if (m_shown) return;
    m_shown = true;
    runGuarded([this] { FormShow(); });
}

} // namespace vx
