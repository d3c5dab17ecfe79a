/*
 * Runs the loan card form on KRM and opens a loan's repayment plan from its menu. A new loan
 * starts in the session's first currency, and deleting one first removes its KRH rows. The card
 * and the plan are tied by KREDIKODU alone, so the plan opens just for a record that is not being
 * edited.
 */
#include "finance/kredi.h"

#include "core/db/database.h"
#include "core/session.h"
#include "core/ui/u4fmsg.h"
#include "finance/financeshared.h"
#include "finance/kredi_odmpln.h"
#include "framework/openform.h"

#include <QAction>
#include <QMenu>

namespace vx {

const FormDeclaration& Tfkredi::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfkredi"),
                                   .table = QStringLiteral("KRM"),
                                   .module = QStringLiteral("M_BNKREDI_HAR"),
                                   .screen = QStringLiteral("1510"),
                                   .caption = QStringLiteral("Krediler"),
                                   .returnField = QStringLiteral("KREDIKODU"),
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("161301")}};
    return d;
}

Tfkredi::Tfkredi(QWidget* parent) : TfBaseFormDBM(parent)
{
    takeDeclaration(declaration());
}

void Tfkredi::MasterShow()
{
    AnahtarAlanlar = {QStringLiteral("KREDIKODU")};
    TfBaseFormDBM::MasterShow();
    // The action is made once; showing the form again must not add a second menu entry.
    if (!GeridemePlan1) {
        GeridemePlan1 = addOperation(ppMenu, "Geri Ödeme Planı", QKeySequence(Qt::Key_F7), [this] { GeridemePlan1Click(); });
        GeridemePlan1->setObjectName(QStringLiteral("GeridemePlan1"));
        showOperationsButton(*this);
    }
}

void Tfkredi::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    dSet.FieldByName(QStringLiteral("DOVKOD")).setValue(session().DovizKodlari[0]);
}

void Tfkredi::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    // Removes the loan's KRH rows before the card itself goes, while KREDIKODU can still be read
    // from the dataset; otherwise they would stay behind without a loan.
    Baglanti->exec(QStringLiteral("delete from KRH where KREDIKODU=:KREDIKODU"),
                   {{QStringLiteral("KREDIKODU"), dSet.FieldByName(QStringLiteral("KREDIKODU")).asString()}});
}

void Tfkredi::GeridemePlan1Click()
{
    // The plan receives nothing but the code, so unsaved changes on the card would not reach it.
    if (editing()) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return;
    }
    if (!dSet.Active() || dSet.IsEmpty()) return;
    Kredi_OdmPlnAc(dSet.FieldByName(QStringLiteral("KREDIKODU")).asString());
}

Tfkredi* krediAc(const FormOptions& options)
{
    return openForm<Tfkredi>(options);
}

void declareKredi()
{
    declareForm<Tfkredi>();
}

} // namespace vx
