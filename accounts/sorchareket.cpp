/*
 * Runs the query dialog of the account movement list. The constructor builds the toolbar and the
 * filter rows and keeps a pointer to each edit. "Liste" collects their contents through options()
 * into a MovementList, takes a print request from it and hands that to the report seam, which
 * decides how it is shown.
 */
#include "accounts/sorchareket.h"

#include "framework/plainform.h"
#include "core/dmderi.h"
#include "framework/dblookupedit.h"
#include "framework/gradientbar.h"
#include "framework/guarded.h"
#include "framework/listcolour.h"
#include "framework/querypanel.h"
#include "framework/u4coklusecenek.h"
#include "framework/unboundedits.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

namespace vx {

Tfsorchareket::Tfsorchareket(QWidget* parent)
    : ReportForm("fsorchareket", QStringLiteral("Cari Hareket"), Shape::Body, parent)
{
    setToolBar({ReportButton::liste("btnListe", QStringLiteral("&Liste")).runs([this] { btnListeClick(); })
                    .into(&btnListe),
                ReportButton::cikis("btnCikis", QStringLiteral("Çı&kış")).afterSeparator().runs([this] {
                    btnCikisClick();
                }).into(&btnCikis)});

    QueryPanel* panel = queryPanel();
    // The name goes between the quotes as it stands, so it must be a literal without a quote of
    // its own: okod("CARIHAR") filters on falan='CARIHAR'.
    const auto okod = [](const char* falan) {
        return QueryLookup{.table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"),
                           .filter = QStringLiteral("falan='%1'").arg(QLatin1String(falan))};
    };
    std::tie(aDateEdit1, aDateEdit2) = panel->addDates(QStringLiteral("Tarih"), "aDateEdit1", "aDateEdit2");
    std::tie(Edit1, Edit2) = panel->addRange(QStringLiteral("Cari Kodu"), "Edit1", "Edit2",
                                             {.table = QStringLiteral("KART"), .key = QStringLiteral("KODU")});
    std::tie(Edit3, Edit4) = panel->addRange(QStringLiteral("Cari Özel Kod"), "Edit3", "Edit4", okod("MOZELKOD1"));
    // Edit8 and Edit9 stand above Edit5 and Edit6, so the numbers do not follow the rows.
    // options() relies on this pairing: 8 and 9 are the movement's code, 5 and 6 the group.
    std::tie(Edit8, Edit9) = panel->addRange(QStringLiteral("Cari H.Özel Kod"), "Edit8", "Edit9", okod("CARIHAR"));
    std::tie(Edit5, Edit6) = panel->addRange(QStringLiteral("Cari Grup Kod"), "Edit5", "Edit6", okod("CKARTGRUP"));
    Edit7 = panel->addCode(QStringLiteral("İşlem [N/F/D]"), "Edit7", {});
    Edit7->OnButtonClick = [this] { IslemSecClick(); };

    body()->addStretch(1);
    resize(520, 320);
    // Comes last, when the edits and buttons exist.
    FormShow();
}

// The movement kinds to choose from; the choice becomes the text.
void Tfsorchareket::IslemSecClick()
{
    QString secilen;
    u4CokluSecenekAc(this, QStringLiteral("İşlem"),
                     {QStringLiteral("N - Nakit"), QStringLiteral("F - Fatura"), QStringLiteral("D - Virman")},
                     {QStringLiteral("N"), QStringLiteral("F"), QStringLiteral("D")}, {-1, -1, -1}, 200, 240, secilen);
    // An empty result keeps the text that was there before.
    if (!secilen.isEmpty()) Edit7->setText(secilen);
}

void Tfsorchareket::FormShow()
{
    setListColour(*this);
}

MovementListOptions Tfsorchareket::options() const
{
    MovementListOptions o;
    o.from = aDateEdit1->date();
    o.to = aDateEdit2->date();
    o.koduFrom = Edit1->text();
    o.koduTo = Edit2->text();
    o.ozelFrom = Edit3->text();
    o.ozelTo = Edit4->text();
    o.chOzelFrom = Edit8->text();
    o.chOzelTo = Edit9->text();
    o.grupFrom = Edit5->text();
    o.grupTo = Edit6->text();
    o.icinsi = Edit7->text();
    return o;
}

void Tfsorchareket::btnListeClick()
{
    // The list stays in scope until the seam returns, and the request gets its owner before it is
    // passed on.
    const MovementList list(dbDeri().connection(), options());
    RaporYazdirIstegi q = list.request();
    q.Owner = this;
    raporYazdirSeam()(q);
}

void Tfsorchareket::btnCikisClick()
{
    closeForm(*this);
}

} // namespace vx
