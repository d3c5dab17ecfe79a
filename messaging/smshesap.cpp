#include "messaging/smshesap.h"

#include "core/installsettings.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"

#include <QLineEdit>

namespace vx {

namespace {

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

Tfsmshesap::Tfsmshesap(QWidget* parent) : TfBaseFormDBM(parent)
{
    applyDeclaration(*this, declaration());
    setWindowTitle(QStringLiteral("SMS Hesapları"));
}

void Tfsmshesap::MasterShow()
{
    EkranKodu = QStringLiteral("0911");
    DosyaAdi = QStringLiteral("SMS");
    if (!edtSmsPass) {
        edtSmsPass = new QLineEdit(GirisPaneli);
        edtSmsPass->setObjectName(QStringLiteral("edtSmsPass"));
        edtSmsPass->setEchoMode(QLineEdit::Password);
    }
    edtSmsPass->setReadOnly(true);
    TfBaseFormDBM::MasterShow();
    const Field* pass = dSet.FindField(QStringLiteral("SMSPASS"));
    // The cipher writes two digits per character.
    edtSmsPass->setMaxLength((pass && pass->Size > 0 ? pass->Size : 100) / 2);
    if (QWidget* user = u4EkranKontrolBul(GirisPaneli, QStringLiteral("SMSUSER"))) {
        edtSmsPass->setGeometry(user->x(), user->y() + 24, user->width(), user->height());
        setTabOrder(user, edtSmsPass);
    }
    edtSmsPass->show();
}

void Tfsmshesap::KayitOku()
{
    TfBaseFormDBM::KayitOku();
    if (!dSet.Active() || dSet.IsEmpty()) return;
    edtSmsPass->setText(coz(dSet.FieldByName(QStringLiteral("SMSPASS")).asString()));
    edtSmsPass->setModified(false);
}

void Tfsmshesap::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    if (edtSmsPass) {
        edtSmsPass->clear();
        edtSmsPass->setModified(false);
    }
}

void Tfsmshesap::dSetBeforePost()
{
    TfBaseFormDBM::dSetBeforePost();
    // Only a changed password is enciphered again.
    Field& pass = dSet.FieldByName(QStringLiteral("SMSPASS"));
    const QString typed = edtSmsPass ? edtSmsPass->text() : coz(pass.asString());
    if (typed != coz(pass.asString())) pass.setValue(sifrele(typed));
}

void Tfsmshesap::dSourceStateChange()
{
    TfBaseFormDBM::dSourceStateChange();
    if (!edtSmsPass) return;
    const DataSetState st = dSet.State();
    edtSmsPass->setReadOnly(!(st == DataSetState::Edit || st == DataSetState::Insert));
    if (st == DataSetState::Browse) {
        edtSmsPass->setText(dSet.Active() && !dSet.IsEmpty()
                                ? coz(dSet.FieldByName(QStringLiteral("SMSPASS")).asString())
                                : QString());
        edtSmsPass->setModified(false);
    }
}

bool Tfsmshesap::unsavedChanges()
{
    return TfBaseFormDBM::unsavedChanges() || (edtSmsPass && edtSmsPass->isModified());
}

Tfsmshesap* smshesapAc()
{
    return openForm<Tfsmshesap>({});
}

} // namespace vx
