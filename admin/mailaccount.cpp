#include "admin/mailaccount.h"

#include "admin/kullan.h"
#include "core/u4numara.h"
#include "framework/u4ekranyap.h"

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

Tfmailaccount::Tfmailaccount(QWidget* parent) : TfKullaniciYan(parent, declaration(), QString()) {}

void Tfmailaccount::MasterShow()
{
    if (!edtPop3Pass) {
        edtPop3Pass = new QLineEdit(GirisPaneli);
        edtPop3Pass->setObjectName(QStringLiteral("edtPop3Pass"));
        edtPop3Pass->setEchoMode(QLineEdit::Password);
    }
    edtPop3Pass->setReadOnly(true);
    TfKullaniciYan::MasterShow();
    const Field* pass = dSet.FindField(QStringLiteral("POP3PASS"));
    // The cipher writes two digits per character.
    edtPop3Pass->setMaxLength(kullanSifreBoyu(pass && pass->Size > 0 ? pass->Size : 100));
    if (QWidget* user = u4EkranKontrolBul(GirisPaneli, QStringLiteral("POP3USER"))) {
        edtPop3Pass->setGeometry(user->x(), user->y() + 24, user->width(), user->height());
        setTabOrder(user, edtPop3Pass);
    }
    edtPop3Pass->show();
}

void Tfmailaccount::KayitOku()
{
    TfKullaniciYan::KayitOku();
    if (!dSet.Active() || dSet.IsEmpty()) return;
    edtPop3Pass->setText(mailSifreCoz(dSet.FieldByName(QStringLiteral("POP3PASS")).asString()));
    edtPop3Pass->setModified(false);
}

void Tfmailaccount::dSetNewRecord()
{
    TfKullaniciYan::dSetNewRecord();
    dSet.FieldByName(QStringLiteral("REFNO"))
        .setValue(u4NumaraAl(QStringLiteral("MAILACCOUNT_REFNO"), QStringLiteral("MAILACCOUNT"), QStringLiteral("REFNO")));
    dSet.FieldByName(QStringLiteral("POP3PORT")).setValue(110);
    dSet.FieldByName(QStringLiteral("SMTPPORT")).setValue(25);
    dSet.FieldByName(QStringLiteral("SMTPLOGIN")).setValue(QStringLiteral("H"));
    dSet.FieldByName(QStringLiteral("MAILCOPY")).setValue(QStringLiteral("H"));
    if (edtPop3Pass) {
        edtPop3Pass->clear();
        edtPop3Pass->setModified(false);
    }
}

void Tfmailaccount::dSetBeforePost()
{
    TfKullaniciYan::dSetBeforePost();
    // Only a changed password is enciphered again: an unchanged save leaves the stored text.
    Field& pass = dSet.FieldByName(QStringLiteral("POP3PASS"));
    const QString typed = edtPop3Pass ? edtPop3Pass->text() : mailSifreCoz(pass.asString());
    if (typed != mailSifreCoz(pass.asString())) pass.setValue(mailSifreSifrele(typed));
}

void Tfmailaccount::dSourceStateChange()
{
    TfKullaniciYan::dSourceStateChange();
    if (!edtPop3Pass) return;
    const DataSetState st = dSet.State();
    const bool edit = st == DataSetState::Edit || st == DataSetState::Insert;
    edtPop3Pass->setReadOnly(!edit);
    if (st == DataSetState::Browse) {
        // Saved or given up: the box shows what is stored.
        edtPop3Pass->setText(dSet.Active() && !dSet.IsEmpty()
                                 ? mailSifreCoz(dSet.FieldByName(QStringLiteral("POP3PASS")).asString())
                                 : QString());
        edtPop3Pass->setModified(false);
    }
}

bool Tfmailaccount::unsavedChanges()
{
    const bool typed = edtPop3Pass && edtPop3Pass->isModified();
    return TfKullaniciYan::unsavedChanges() || typed;
}

void Tfmailaccount::sahibiYenile()
{
    // Every open users form; a failure there is not this form's.
    QList<Tfkullan*> forms;
    for (QWidget* w : QApplication::topLevelWidgets()) {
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
