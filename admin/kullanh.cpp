/*
 * Behaviour shared by the forms for one user's side rows, and the form for his KULLANH rows. The
 * opener sets the user code and the owner form, MasterShow() narrows the rows before the base
 * class shows them, and a new record takes the user code in KNO. A completed save or a close makes
 * the owner refresh its side grids.
 */
#include "admin/kullanh.h"

#include "admin/kullan.h"
#include "core/db/database.h"
#include "core/dmderi.h"
#include "core/session.h"

namespace vx {

TfKullaniciYan::TfKullaniciYan(QWidget* parent, const FormDeclaration& declaration, const QString& caption)
    : TfBaseFormDBM(parent)
{
    applyDeclaration(*this, declaration);
    setWindowTitle(caption);
}

// The filter must be in place before the base call. For user 12 and an opener condition A OR B it
// becomes (A OR B) AND KNO='12'; without the brackets the AND would bind to B alone.
void TfKullaniciYan::MasterShow()
{
    const QString user = session().KullaniciKodu;
    if (!kullanYonetici(user)) {
        // Whatever the opener asked for: his own rows, his own code on a new one.
        KullaniciKodu = user;
        const QString own = kullanSabitFiltre(dbDeri().connection(), user);
        SabitFiltre = SabitFiltre.trimmed().isEmpty() ? own : u'(' + SabitFiltre + QStringLiteral(") AND ") + own;
    }
    TfBaseFormDBM::MasterShow();
}

void TfKullaniciYan::btnpostClick()
{
    TfBaseFormDBM::btnpostClick();
    if (lastSave() == RecordCycle::Result::Done) sahibiYenile();
}

void TfKullaniciYan::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    dSet.FieldByName(QStringLiteral("KNO")).setValue(KullaniciKodu);
}

bool TfKullaniciYan::FormClose()
{
    if (!TfBaseFormDBM::FormClose()) return false;
    // The form closes even when the owner cannot re-read its grids.
    try {
        sahibiYenile();
    } catch (...) {
    }
    return true;
}

void TfKullaniciYan::sahibiYenile()
{
    // An owner already destroyed, or of another class, gives null here and nothing is refreshed.
    if (auto* k = qobject_cast<Tfkullan*>(Sahip.data())) k->Detay_Refresh();
}

bool kullanYanYonetici()
{
    return kullanYonetici(session().KullaniciKodu);
}

const FormDeclaration& Tfkullanh::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfkullanh"),
                                   .table = QStringLiteral("KULLANH"),
                                   .screen = QStringLiteral("0982")};
    return d;
}

Tfkullanh::Tfkullanh(QWidget* parent) : TfKullaniciYan(parent, declaration(), QStringLiteral("Kullanıcı Yetki Kodları"))
{
}

Tfkullanh* kullanhAc(const FormOptions& o)
{
    return kullanYoneticiYanAc<Tfkullanh>(o);
}

} // namespace vx
