/*
 * Edits the mail accounts of a user, adding a ciphered password box and automatic numbering to the
 * base form. The dataset overrides let the base class work first and then bring m_pass into line:
 * the password is shown on read, cleared for a new row and written into the row just before the
 * post.
 */
#include "admin/mailaccount.h"

#include "admin/kullan.h"
#include "core/mailsifre.h"
#include "core/u4numara.h"

#include <QApplication>
#include <QLineEdit>

namespace vx {

const FormDeclaration& Tfmailaccount::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfmailaccount"),
                                   .table = QStringLiteral("MAILACCOUNT"),
                                   .screen = QStringLiteral("0110")};
    return d;
}

Tfmailaccount::Tfmailaccount(QWidget* parent)
    : TfKullaniciYan(parent, declaration(), QString()),
      m_pass(QStringLiteral("POP3PASS"), QStringLiteral("POP3USER"), mailSifreCoz, mailSifreSifrele)
{
}

void Tfmailaccount::MasterShow()
{
    // The box is created before the base class runs, so it already exists if a record is read or
    // the state changes meanwhile.
    edtPop3Pass = m_pass.create(GirisPaneli, QStringLiteral("edtPop3Pass"));
    TfKullaniciYan::MasterShow();
    m_pass.place(dSet, GirisPaneli);
}

void Tfmailaccount::KayitOku()
{
    TfKullaniciYan::KayitOku();
    if (dSet.Active() && !dSet.IsEmpty()) m_pass.showStored(dSet);
}

void Tfmailaccount::dSetNewRecord()
{
    TfKullaniciYan::dSetNewRecord();
    dSet.FieldByName(QStringLiteral("REFNO"))
        .setValue(u4NumaraAl(QStringLiteral("MAILACCOUNT_REFNO"), QStringLiteral("MAILACCOUNT"), QStringLiteral("REFNO")));
    m_pass.clear();
}

void Tfmailaccount::dSetBeforePost()
{
    TfKullaniciYan::dSetBeforePost();
    m_pass.writeInto(dSet);
}

void Tfmailaccount::dSourceStateChange()
{
    TfKullaniciYan::dSourceStateChange();
    m_pass.stateChanged(dSet);
}

bool Tfmailaccount::unsavedChanges()
{
    // A typed password enters the dataset only in dSetBeforePost, so the base check alone could
    // miss it.
    return TfKullaniciYan::unsavedChanges() || m_pass.modified();
}

void Tfmailaccount::sahibiYenile()
{
    // Every open users form; a failure there is not this form's.
    QList<Tfkullan*> forms;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // findChildren does not return the widget it is called on, so a users form that is itself
        // top-level needs its own test.
        if (auto* k = qobject_cast<Tfkullan*>(w)) forms << k;
        forms += w->findChildren<Tfkullan*>();
    }
    for (Tfkullan* k : forms) {
        try {
            k->MailHesaplariYenile();
        } catch (...) {
        }
    }
}

Tfmailaccount* mailaccountAc(bool YeniKayitModu, const QString& KullaniciKodu, const QString& SabitFiltre,
                             const QString& ListeGizle)
{
    return openForm<Tfmailaccount>({.yeni = YeniKayitModu, .filtre = SabitFiltre, .liste = ListeGizle},
                                   [&](Tfmailaccount& f) { f.KullaniciKodu = KullaniciKodu; });
}

} // namespace vx
