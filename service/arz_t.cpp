/*
 * Runs the service request form on ARZ_T: a declaration handed to the common database form,
 * overrides that add to the base's handling of a record, and one operation of its own. A new
 * record draws its number, and saving or deleting one must pass the period check on its date. The
 * operation hands the number of the request in hand to the service slip's form, so an edit with
 * changes has to be stored first.
 */
#include "service/arz_t.h"

#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/openform.h"
#include "service/arz_b.h"
#include "service/servicewindow.h"
#include "framework/dbcontrols.h"
#include "framework/u4ekranyap.h"

#include <QAction>
#include <QMenu>

namespace vx {

namespace {

const QString kTablo = QStringLiteral("ARZ_T");
const QString kATALEPNO = QStringLiteral("ATALEPNO");

} // namespace

const FormDeclaration& Tfarz_t::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfarz_t"),
                                   .table = kTablo,
                                   .module = QStringLiteral("M_SRV_TALEPFORM"),
                                   .screen = QStringLiteral("0131"),
                                   .caption = QStringLiteral("Servis Talep Formu"),
                                   .returnField = kATALEPNO,
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("0202")}};
    return d;
}

Tfarz_t::Tfarz_t(QWidget* parent) : TfBaseFormDBM(parent)
{
    takeDeclaration(declaration());
    PopupMenu1 = addOperationsMenu("PopupMenu1", sbIslemler);
    ServisFiiA1 = addOperation(PopupMenu1, "Servis Fişi Aç", QKeySequence(), [this] { ServisFiiA1Click(); });
    ServisFiiA1->setObjectName(QStringLiteral("ServisFiiA1"));
    // The same entry on the list's rows.
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives in the grid's own coordinates, while popup wants screen coordinates, hence
    // mapToGlobal.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            guarded([this](const QPoint& p) { PopupMenu1->popup(DBGrid1->mapToGlobal(p)); }));
}

void Tfarz_t::MasterShow()
{
    TfBaseFormDBM::MasterShow();
    setWindowTitle(declaration().caption);
    // The request number is whole, on the entry page as in the list.
    dSet.FieldByName(kATALEPNO).DisplayFormat = QStringLiteral("0");
    if (auto* e = qobject_cast<DBNumberEdit*>(u4EkranKontrolBul(GirisPaneli, kATALEPNO))) e->setDecimals(0);
}

void Tfarz_t::qryAfterOpen()
{
    TfBaseFormDBM::qryAfterOpen();
    wholeNumbers(qry, {"ATALEPNO"});
}

void Tfarz_t::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    // Drawn after the base has prepared the record, so this number is the value that stands in the
    // key.
    dSet.FieldByName(kATALEPNO).setValue(u4NumaraAl(kATALEPNO, kTablo, kATALEPNO));
}

void Tfarz_t::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    // Abort ends the post when the period check refuses TARIH, so the record stays unsaved.
    if (!u4DonemKontrol(dSet.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
}

void Tfarz_t::dSetBeforeDelete()
{
    TfBaseFormDBM::dSetBeforeDelete();
    if (!u4DonemKontrol(dSet.FieldByName(QStringLiteral("TARIH")).asDateTime())) Abort();
}

void Tfarz_t::ServisFiiA1Click()
{
    // The entry page edits the request it shows: an edit without changes is given up first.
    if (master().State() == DataSetState::Edit && !unsavedChanges()) master().Cancel();
    // What is still open here is a new record or an edit with changes. Its values are not stored
    // yet, so no slip is opened from it.
    if (editing()) {
        u4Uyari(QStringLiteral("Önce kaydetmelisiniz"));
        return;
    }
    // An empty list hands no request: the slip opens empty.
    double talepNo = 0;
    // The record on the form comes before the row the list stands on; 0 is passed when neither has
    // a record.
    if (master().Active() && !master().IsEmpty()) talepNo = master().FieldByName(kATALEPNO).asFloat();
    else if (qry && qry->Active() && !qry->IsEmpty()) talepNo = qry->FieldByName(kATALEPNO).asFloat();
    arz_bAc(true, QString(), false, QString(), QString(), this, talepNo, QString(), QString());
}

Tfarz_t* arz_tAc(const FormOptions& options)
{
    return openForm<Tfarz_t>(options);
}

void declareArzT()
{
    declareForm<Tfarz_t>();
}

} // namespace vx
