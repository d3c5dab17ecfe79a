/*
 * Lets the user pick a voucher type in a small modal dialog and hands back its code. The buttons
 * are built from one static table, so a new row there yields a new button without other changes.
 * Each showing clears the choice, stacks the buttons and centres the dialog on the voucher form; a
 * click stores the code and closes it. The opener reads the choice once the modal run is over.
 */
#include "ledger/mhfisturusecimi.h"

#include "core/ui/dialoghost.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"

#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QPushButton>

namespace vx {

const QList<FisTuruTanimi>& fisTurleri()
{
    static const QList<FisTuruTanimi> turler{
        {"51", "&Açılış Fişi"}, {"52", "&Tahsil Fişi"},     {"53", "T&ediye Fişi"}, {"54", "&Mahsup Fişi"},
        {"55", "&Özel Fiş"},    {"56", "&Kur Farkı Fişi"}, {"69", "Ka&panış Fiş"},
    };
    return turler;
}

namespace {

void dugmeYazisi(QPushButton* b, bool odakta)
{
    QFont f = b->font();
    f.setBold(odakta);
    b->setFont(f);
    b->setStyleSheet(odakta ? QStringLiteral("color: black;") : QStringLiteral("color: gray;"));
}

} // namespace

TfmhFisTuruSecimi::TfmhFisTuruSecimi(QWidget* FisFormu) : QDialog(FisFormu), m_fisFormu(FisFormu)
{
    setObjectName(QStringLiteral("TfmhFisTuruSecimi"));
    setWindowTitle(QStringLiteral("Fiş Türü Seçimi"));
    resize(220, 300);
    for (const FisTuruTanimi& t : fisTurleri()) {
        auto* b = new QPushButton(QString::fromUtf8(t.baslik), this);
        b->setToolTip(QString::fromLatin1(t.kod));
        b->setAutoDefault(false);
        b->installEventFilter(this);
        dugmeYazisi(b, false);
        // Captured by value below, so each button keeps its own code after the loop has ended.
        const QString kod = QString::fromLatin1(t.kod);
        connect(b, &QPushButton::clicked, this, guarded([this, kod] {
                    Secim = kod;
                    accept();
                }));
        Dugmeler.append(b);
    }
}

void TfmhFisTuruSecimi::showEvent(QShowEvent* e)
{
    // Without a click the choice stays empty, even when the same dialog is shown again.
    Secim.clear();
    setListColour(*this); // the theme's form colour
    int top = 10;
    for (QPushButton* b : Dugmeler) {
        b->setGeometry((width() - 150) / 2, top, 150, 40);
        // QRect::bottom() is top + height - 1, hence the + 1; the 2 is the gap. A button at 10
        // ends at 49 and the next starts at 52.
        top = b->geometry().bottom() + 1 + 2;
    }
    const int h = Dugmeler.isEmpty() ? 40 : Dugmeler.last()->geometry().bottom() + 1 + 40;
    setFixedHeight(h);
    if (m_fisFormu) {
        const QRect f = m_fisFormu->frameGeometry();
        QPoint p(f.left() + f.width() / 2 - width() / 2, f.top() + f.height() / 2 - height() / 2);
        if (m_fisFormu->parentWidget()) p = m_fisFormu->parentWidget()->mapToGlobal(p);
        move(p);
    }
    QDialog::showEvent(e);
}

bool TfmhFisTuruSecimi::eventFilter(QObject* o, QEvent* e)
{
    if (auto* b = qobject_cast<QPushButton*>(o)) {
        if (e->type() == QEvent::FocusIn) dugmeYazisi(b, true);
        else if (e->type() == QEvent::FocusOut) dugmeYazisi(b, false);
        else if (e->type() == QEvent::Enter) b->setFocus();
    }
    return QDialog::eventFilter(o, e);
}

QString mhFisTuruSecimiAc(QWidget* FisFormu)
{
    TfmhFisTuruSecimi d(FisFormu);
    dialogHost().modal(QStringLiteral("TfmhFisTuruSecimi"), [&d] { return d.exec(); });
    return d.Secim;
}

} // namespace vx
