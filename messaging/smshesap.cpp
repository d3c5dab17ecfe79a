/*
 * Runs the form over table SMS and leaves its password to m_pass, which is built with coz for
 * showing and sifrele for storing. The data overrides let the base form do its step first and then
 * bring the box in line with dSet; MasterShow alone also acts before the base, to create the box.
 */
#include "messaging/smshesap.h"

#include "core/installsettings.h"
#include "framework/openform.h"

#include <QLineEdit>

namespace vx {

namespace {

// An empty password stays empty here and in sifrele, so it never reaches the cipher.
QString coz(const QString& s)
{
    return s.isEmpty() ? QString() : InstallSettings::decipher(s);
}

QString sifrele(const QString& s)
{
    return s.isEmpty() ? QString() : InstallSettings::encipher(s);
}

} // namespace

const FormDeclaration& Tfsmshesap::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfsmshesap"),
                                   .table = QStringLiteral("SMS"),
                                   .module = QStringLiteral("M_ILET_SMSHESAP"),
                                   .screen = QStringLiteral("0911"),
                                   .caption = QStringLiteral("SMS Hesapları"),
                                   .returnField = QStringLiteral("SMSACCOUNT"),
                                   .menuCodes = {QStringLiteral("311315")}};
    return d;
}

Tfsmshesap::Tfsmshesap(QWidget* parent)
    : TfBaseFormDBM(parent), m_pass(QStringLiteral("SMSPASS"), QStringLiteral("SMSUSER"), coz, sifrele)
{
    takeDeclaration(declaration());
}

void Tfsmshesap::MasterShow()
{
    edtSmsPass = m_pass.create(GirisPaneli, QStringLiteral("edtSmsPass"));
    TfBaseFormDBM::MasterShow();
    m_pass.place(dSet, GirisPaneli);
}

void Tfsmshesap::KayitOku()
{
    TfBaseFormDBM::KayitOku();
    // A closed or empty dSet has no row to take a password from.
    if (dSet.Active() && !dSet.IsEmpty()) m_pass.showStored(dSet);
}

void Tfsmshesap::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    m_pass.clear();
}

void Tfsmshesap::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    m_pass.writeInto(dSet);
}

void Tfsmshesap::dSourceStateChange()
{
    TfBaseFormDBM::dSourceStateChange();
    m_pass.stateChanged(dSet);
}

bool Tfsmshesap::unsavedChanges()
{
    // A password typed but not yet written into dSet also counts as unsaved.
    return TfBaseFormDBM::unsavedChanges() || m_pass.modified();
}

Tfsmshesap* smshesapAc()
{
    return openForm<Tfsmshesap>({});
}

} // namespace vx
