/*
 * Runs the shipment form on KARGO and leaves a revision copy with each save. A new record takes
 * its number when it is created, and YeniKayit then steers the two post handlers: a changed row is
 * copied before it is overwritten, a new one after it has been written. The flag falls only with
 * the commit. The form is opened through kargoAc, which the registry entry calls as well.
 */
#include "crm/kargo.h"

#include "core/session.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "framework/dbcontrols.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"

#include <QPointer>

namespace vx {

namespace {

const QString kKARGO = QStringLiteral("KARGO");

QString refnoKosulu(const DataSet& d)
{
    // Written without decimals and in quotes: 42 gives REFNO='42'.
    const QString n = QString::number(d.FieldByName(QStringLiteral("REFNO")).asFloat(), 'f', 0);
    return QStringLiteral("REFNO=") + u'\'' + n + u'\'';
}

} // namespace

const FormDeclaration& TfKargo::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("TfKargo"),
                                   .table = kKARGO,
                                   .module = QStringLiteral("M_KARGO"),
                                   .screen = QStringLiteral("0986"),
                                   .caption = QStringLiteral("Kargo Takibi"),
                                   .returnField = QString(),
                                   .queryFirst = true,
                                   .menuCodes = {QStringLiteral("3015")}};
    return d;
}

TfKargo::TfKargo(QWidget* parent) : TfBaseFormDBM(parent)
{
    takeDeclaration(declaration());
}

void TfKargo::MasterShow()
{
    TfBaseFormDBM::MasterShow();
    setWindowTitle(declaration().caption);
    if (Field* f = dSet.FindField(QStringLiteral("REFNO"))) f->DisplayFormat = QStringLiteral("0");
    // The number is whole; the screen gives every number edit the amount decimals.
    if (auto* e = qobject_cast<DBNumberEdit*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("REFNO")))) e->setDecimals(0);
}

void TfKargo::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    const auto set = [this](const char* f, const QVariant& v) { dSet.FieldByName(QLatin1String(f)).setValue(v); };
    set("REFNO", u4NumaraAl(QStringLiteral("KARGOREFNO"), kKARGO, QStringLiteral("REFNO")));
    YeniKayit = true;
}

void TfKargo::dSetBeforeEdit()
{
    TfBaseFormDBM::dSetBeforeEdit();
    // Marks the record as a stored one, so the coming save copies it as "U" and not as "I".
    YeniKayit = false;
}

// Inside the save's transaction: the stored version of a changed shipment is copied first.
void TfKargo::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    if (!YeniKayit && dSet.State() != DataSetState::Insert) u4LogKaydet(kKARGO, refnoKosulu(dSet), QString(), QStringLiteral("U"));
}

void TfKargo::dSetAfterPost()
{
    TfBaseFormDBM::dSetAfterPost(); // the row is written here
    if (Yukleniyor || cycle().loading()) return;
    // Has to follow the base call: the copy is picked by REFNO from the table, and before that
    // call the new row is not there.
    if (YeniKayit) u4LogKaydet(kKARGO, refnoKosulu(dSet), QString(), QStringLiteral("I"));
    // After a rollback this does not run, so YeniKayit stays true and the next try is again logged
    // as new. The QPointer covers a form closed before the commit.
    Baglanti->afterCommit([self = QPointer<TfKargo>(this)] {
        if (self) self->YeniKayit = false;
    });
}

TfKargo* kargoAc(const FormOptions& options)
{
    return openForm<TfKargo>(options,
                             [&](TfKargo& f) { f.Deger = options.ek.value(QStringLiteral("Deger")).toString(); });
}

void declareKargo()
{
    declareForm(DeclaredForm{TfKargo::declaration(),
                             [](const FormOptions& o) -> QWidget* {
                                 // The registry hands on three options only; `ek` stays empty, and
                                 // so does Deger.
                                 return kargoAc({.sorgu = o.sorgu, .yeni = o.yeni, .filtre = o.filtre});
                             },
                             {}});
}

} // namespace vx
