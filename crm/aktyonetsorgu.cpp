/*
 * Runs the entry form for one PAZPRJM row. aktyonetsorguAc opens it and hands over the calling
 * list; MasterShow lets the base class set the form up before it adjusts single controls. The
 * button handlers wrap the base versions and act on the state these leave, so PROJEADI stays
 * editable just until a new row is saved. On leaving, the calling list is reloaded if it still
 * exists.
 */
#include "crm/aktyonetsorgu.h"

#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "crm/aktyonet2.h"
#include "crm/campaigntargets.h"
#include "framework/dbcontrols.h"
#include "framework/dblookupedit.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"

#include <QToolButton>

namespace vx {

namespace {
const QString kPAZPRJM = QStringLiteral("PAZPRJM");
}

const FormDeclaration& Tfaktyonetsorgu::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfaktyonetsorgu"),
                                   .table = kPAZPRJM,
                                   .module = QStringLiteral("M_PAZARLAMA"),
                                   .screen = QStringLiteral("0987"),
                                   .caption = QStringLiteral("Kampanya Yönetimi"),
                                   .returnField = QStringLiteral("PAZPRJMNO")};
    return d;
}

Tfaktyonetsorgu::Tfaktyonetsorgu(QWidget* parent) : TfBaseFormDBM(parent)
{
    takeDeclaration(declaration());
}

void Tfaktyonetsorgu::MasterShow()
{
    // A connection set earlier is kept; otherwise the shared one is borrowed, not owned.
    // dSetBeforePost dereferences this pointer, so it must be set before the first save.
    if (!Baglanti) Baglanti = dbDeri().DBConn.get();
    TfBaseFormDBM::MasterShow();
    setWindowTitle(declaration().caption);
    // The number is whole; the screen gives every number edit the amount decimals.
    if (Field* f = dSet.FindField(QStringLiteral("PAZPRJMNO"))) f->DisplayFormat = QStringLiteral("0");
    if (auto* e = qobject_cast<DBNumberEdit*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("PAZPRJMNO")))) e->setDecimals(0);
    if (auto* yetki = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("YETKIKODU"))))
        u4YetkiLookupAyarla(*yetki);
    adAlaniAyarla(YeniKayitModu);
    // PROJEADI is disabled for an existing row and could not take the focus, so AKTIVITE gets it
    // there.
    const QString odak = YeniKayitModu ? QStringLiteral("PROJEADI") : QStringLiteral("AKTIVITE");
    if (QWidget* w = u4EkranKontrolBul(GirisPaneli, odak)) w->setFocus();
}

void Tfaktyonetsorgu::adAlaniAyarla(bool acik)
{
    if (QWidget* w = u4EkranKontrolBul(GirisPaneli, QStringLiteral("PROJEADI"))) w->setEnabled(acik);
}

void Tfaktyonetsorgu::btnyeniClick()
{
    TfBaseFormDBM::btnyeniClick();
    adAlaniAyarla(dSet.State() == DataSetState::Insert);
}

void Tfaktyonetsorgu::btnpostClick()
{
    TfBaseFormDBM::btnpostClick();
    // A save that did not go through leaves PROJEADI as it was, so the name can still be
    // corrected.
    if (lastSave() == RecordCycle::Result::Done) adAlaniAyarla(false);
}

void Tfaktyonetsorgu::btnCikisClick()
{
    // Copied to a local so that no member is read after the base call, even if that ends the form.
    const QPointer<Tfaktyonet2> liste = Cagiran;
    TfBaseFormDBM::btnCikisClick();
    if (liste) liste->gridrefresh();
}

void Tfaktyonetsorgu::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    dSet.FieldByName(QStringLiteral("PAZPRJMNO"))
        .setValue(u4NumaraAl(QStringLiteral("PAZPRJMPAZPRJMNO"), kPAZPRJM, QStringLiteral("PAZPRJMNO")));
    dSet.FieldByName(QStringLiteral("KNO")).setValue(session().KullaniciKodu);
}

void Tfaktyonetsorgu::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    checkCampaignHeader(*Baglanti, dSet, dSet.State() == DataSetState::Insert);
}

Tfaktyonetsorgu* aktyonetsorguAc(bool YeniKayit, const QString& SabitFiltre, Tfaktyonet2* Cagiran)
{
    auto* f = openForm<Tfaktyonetsorgu>({.yeni = YeniKayit, .filtre = SabitFiltre, .liste = QStringLiteral("1")},
                                        [&](Tfaktyonetsorgu& form) { form.Cagiran = Cagiran; });
    if (!f) return nullptr;
    // Both buttons are hidden first and btnyeni comes back for a new campaign, so a form opened on
    // an existing one offers neither.
    f->btnyeni->setVisible(false);
    f->btniptal->setVisible(false);
    if (YeniKayit) f->btnyeni->setVisible(true);
    return f;
}

} // namespace vx
