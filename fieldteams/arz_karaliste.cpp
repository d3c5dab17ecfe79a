/*
 * Sets up the black-list card form: its declaration names the table, module and screen, and the
 * base form works from it. On showing, the base runs first; then the title and four field captions
 * are set and a check command joins the operations menu. That command opens the check screen only
 * for users of one group.
 */
#include "fieldteams/arz_karaliste.h"

#include "core/session.h"
#include "core/params.h"
#include "fieldteams/arz_karaliste_knt.h"
#include "framework/guarded.h"
#include "framework/menutimers.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace vx {

namespace {

const QString kTEKNIKT_KLST = QStringLiteral("TEKNIKT_KLST");

// The label on the row of a field's control, to its left; a redesigned screen keeps it.
QLabel* etiketOf(QWidget* panel, const QString& alan)
{
    QWidget* c = u4EkranKontrolBul(panel, alan);
    if (!c) return nullptr;
    QLabel* best = nullptr;
    // Only labels with the same parent as the control are compared, since their positions share
    // one coordinate system. A label must end at or before the control's left edge and have its
    // centre within one control height of the control's; of those, the rightmost is the nearest.
    // With none, the result is null and the caller leaves the caption alone.
    for (QLabel* l : c->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (l->geometry().right() > c->geometry().left()) continue;
        if (qAbs(l->geometry().center().y() - c->geometry().center().y()) > c->height()) continue;
        if (!best || l->geometry().right() > best->geometry().right()) best = l;
    }
    return best;
}

} // namespace

const FormDeclaration& Tfarz_karaliste::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfarz_karaliste"),
                                   .table = kTEKNIKT_KLST,
                                   .module = QStringLiteral("M_SRV_KARALISTE"),
                                   .screen = QStringLiteral("0132"),
                                   .caption = QStringLiteral("Kara Liste"),
                                   .returnField = QStringLiteral("SERINO"),
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("0208")}};
    return d;
}

Tfarz_karaliste::Tfarz_karaliste(QWidget* parent) : TfBaseFormDBM(parent)
{
    takeDeclaration(declaration());
}

void Tfarz_karaliste::MasterShow()
{
    TfBaseFormDBM::MasterShow();
    setWindowTitle(declaration().caption);
    const std::pair<const char*, const char*> etiketler[] = {
        {"SISTEM", "Sistem"}, {"UKODU", "Ürün Kodu"}, {"MARKA", "Marka"}, {"MOD", "Model"}};
    for (const auto& [alan, baslik] : etiketler)
        if (QLabel* l = etiketOf(GirisPaneli, QLatin1String(alan))) l->setText(QString::fromUtf8(baslik));
    // The base's MasterShow fills the operations menu afresh.
    KaraListeKontrol1 = ppMenu->addAction(QStringLiteral("Kara Liste Kontrol"));
    KaraListeKontrol1->setObjectName(QStringLiteral("KaraListeKontrol1"));
    connect(KaraListeKontrol1, &QAction::triggered, this, guarded([this] { KaraListeKontrol1Click(); }));
    placeOperationsButton();
}

bool karaListeGrubunda()
{
    // The parameter is trimmed before the comparison, and letter case counts.
    return sessionUserGroup() == u4ParamOku(QStringLiteral("KARALST_GRP")).trimmed();
}

void Tfarz_karaliste::KaraListeKontrol1Click()
{
    // The group is tested at the click, not when the menu is filled; for a user of another group
    // the command does nothing and shows no message.
    if (karaListeGrubunda()) arz_karaliste_kntAc();
}

Tfarz_karaliste* arz_karalisteAc(const FormOptions& options)
{
    return openForm<Tfarz_karaliste>(options);
}

} // namespace vx
