/*
 * Shows a modal column of buttons, one per voucher type, and hands back the code of the one
 * clicked. The constructor picks one of two fixed type lists from the class of the calling form
 * and builds the buttons; showing the dialog clears the previous choice, fits the height to the
 * buttons and places it over the caller. The code travels in the button's tooltip: a click copies
 * it to Secim and accepts, and the opener returns Secim only for an accepted dialog.
 */
#include "finance/cariharfisturusecimi.h"

#include "core/ui/dialoghost.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"

#include <QEvent>
#include <QFont>
#include <QPushButton>

namespace vx {

const QList<VoucherType>& accountVoucherTypes()
{
    static const QList<VoucherType> types{{"71", "&Nakit Tahsilat"}, {"72", "N&akit Ödeme"},  {"73", "&Borç Dekont"},
                                          {"74", "A&lacak Dekont"},  {"75", "&Virman Fişi"}, {"76", "Cari &Açılış Fişi"}};
    return types;
}

const QList<VoucherType>& bankVoucherTypes()
{
    static const QList<VoucherType> types{{"80", "&Banka İşlem Fişi"}, {"81", "Gelen Havale"},    {"82", "Gönderilen Havale"},
                                          {"83", "Açılış Fişi"},       {"84", "Banka Masrafları"}, {"85", "Banka Gelirleri"}};
    return types;
}

namespace {

void buttonText(QPushButton* b, bool focused)
{
    QFont f = b->font();
    f.setBold(focused);
    b->setFont(f);
    b->setStyleSheet(focused ? QStringLiteral("color: black;") : QStringLiteral("color: gray;"));
}

} // namespace

TfcariharFisTuruSecimi::TfcariharFisTuruSecimi(QWidget* CagiranForm) : QDialog(CagiranForm), m_cagiran(CagiranForm)
{
    setObjectName(QStringLiteral("TfcariharFisTuruSecimi"));
    setWindowTitle(QStringLiteral("Fiş Türü Seçimi"));
    resize(220, 300);
    // The caller is recognised by its class name as text, which needs no include of that form;
    // renaming the class or its namespace would bring up the bank types without an error. No
    // caller at all also gives the bank types.
    const bool account = CagiranForm && CagiranForm->inherits("vx::Tfcaritopluhareket");
    for (const VoucherType& t : account ? accountVoucherTypes() : bankVoucherTypes())
        FisTuruButonEkle(QString::fromLatin1(t.code), QString::fromUtf8(t.caption));
}

void TfcariharFisTuruSecimi::FisTuruButonEkle(const QString& Kod, const QString& Baslik)
{
    auto* b = new QPushButton(Baslik, this);
    b->setObjectName(QStringLiteral("btn") + Kod);
    b->setToolTip(Kod); // the hint holds the type
    b->setAutoDefault(false);
    b->installEventFilter(this);
    buttonText(b, false);
    // bottom() of a QRect is top + height - 1, so + 1 gives the true lower edge and 2 is the gap:
    // the first button covers 10 to 49, the second starts at 52.
    const int top = Dugmeler.isEmpty() ? 10 : Dugmeler.last()->geometry().bottom() + 1 + 2;
    b->setGeometry((width() - 150) / 2, top, 150, 40);
    connect(b, &QPushButton::clicked, this, guarded([this, b] { FisTuruButonClick(b); }));
    Dugmeler.append(b);
}

void TfcariharFisTuruSecimi::FisTuruButonClick(QPushButton* Dugme)
{
    Secim = Dugme->toolTip();
    accept();
}

void TfcariharFisTuruSecimi::FormShow()
{
    Secim.clear();
    setListColour(*this); // the theme's form colour
    for (QPushButton* b : Dugmeler) b->move((width() - 150) / 2, b->y());
    setFixedHeight(Dugmeler.last()->geometry().bottom() + 1 + 40);
    if (m_cagiran) {
        const QRect f = m_cagiran->frameGeometry();
        QPoint p(f.left() + f.width() / 2 - width() / 2, f.top() + f.height() / 2 - height() / 2);
        if (m_cagiran->parentWidget()) p = m_cagiran->parentWidget()->mapToGlobal(p);
        move(p);
    }
}

void TfcariharFisTuruSecimi::showEvent(QShowEvent* e)
{
    runGuarded([this] { FormShow(); });
    QDialog::showEvent(e);
}

bool TfcariharFisTuruSecimi::eventFilter(QObject* o, QEvent* e)
{
    if (auto* b = qobject_cast<QPushButton*>(o)) {
        // Hovering only moves the focus; the FocusIn and FocusOut this causes do the restyling, so
        // mouse and keyboard share one highlighted button.
        if (e->type() == QEvent::FocusIn) buttonText(b, true);
        else if (e->type() == QEvent::FocusOut) buttonText(b, false);
        else if (e->type() == QEvent::Enter) b->setFocus();
    }
    return QDialog::eventFilter(o, e);
}

QString cariharFisTuruSecimiAc(QWidget* CagiranForm)
{
    TfcariharFisTuruSecimi d(CagiranForm);
    const int r = dialogHost().modal(QStringLiteral("TfcariharFisTuruSecimi"), [&d] { return d.exec(); });
    return r == QDialog::Accepted ? d.Secim : QString();
}

} // namespace vx
