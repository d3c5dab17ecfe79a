/*
 * Opens the restrictions of an account and keeps them tied to the card they were opened from. Both
 * ways in meet in kisitAc, which turns the account code into a bound filter and hands it to the
 * form as the default of new rows. On close the form asks the card to reload its list.
 */
#include "crm/gorusmekisit.h"

#include "core/dmderi.h"
#include "framework/accountcardowner.h"
#include "framework/openform.h"

namespace vx {

const FormDeclaration& Tfgorusmekisit::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfgorusmekisit"),
                                   .table = QStringLiteral("GORUSMEKISIT"),
                                   .screen = QStringLiteral("0141"),
                                   .caption = QStringLiteral("Kısıt Bilgileri")};
    return d;
}

Tfgorusmekisit::Tfgorusmekisit(QWidget* parent) : TfBaseFormDBM(parent)
{
    applyDeclaration(*this, declaration());
    setWindowTitle(QStringLiteral("Aktivite Kısıt"));
}

void Tfgorusmekisit::MasterShow()
{
    TfBaseFormDBM::MasterShow();
}

void Tfgorusmekisit::dSetNewRecord()
{
    TfBaseFormDBM::dSetNewRecord();
    // Without an opener's account, KODU stays as the base class left it.
    if (!CariKod.isEmpty()) dSet.FieldByName(QStringLiteral("KODU")).setValue(CariKod);
}

bool Tfgorusmekisit::FormClose()
{
    // The base can refuse to close, so the card is told only afterwards. Sahip becomes null when
    // the card is destroyed first, and the cast then yields null.
    if (!TfBaseFormDBM::FormClose()) return false;
    if (auto* card = dynamic_cast<AccountCardLists*>(Sahip.data())) {
        // The card's list is a courtesy: its failure must not keep this form open.
        try {
            card->kisit_refresh();
        } catch (...) {
        }
    }
    return true;
}

// Extends the filter and binds the code, so the code needs no quoting. "AKTIF=1" becomes "AKTIF=1
// AND KODU=:KODU"; an empty code leaves the options unchanged.
void gorusmekisitFiltre(FormOptions& o, const QString& CariKod)
{
    if (CariKod.isEmpty()) return;
    if (!o.filtre.trimmed().isEmpty()) o.filtre += QStringLiteral(" AND");
    o.filtre += QStringLiteral(" KODU=:KODU");
    o.parametreler.emplace_back(QStringLiteral("KODU"), CariKod);
}

namespace {

// `kod` is the opener's account: the list's filter and a new row's KODU; the owner is the card told on close.
Tfgorusmekisit* kisitAc(FormOptions o, const QString& Metin)
{
    const QString kod = o.kod;
    // The code leaves the options here because the filter and CariKod carry it from now on.
    o.kod.clear();
    gorusmekisitFiltre(o, kod);
    QWidget* sahip = o.owner;
    return openForm<Tfgorusmekisit>(o, [&](Tfgorusmekisit& f) {
        f.CariKod = kod;
        f.Metin = Metin;
        f.Sahip = sahip;
    });
}

} // namespace

Tfgorusmekisit* gorusmekisitAc(bool SorguModu, bool YeniKayit, const QString& SabitFiltre, QWidget* Sahip,
                               const QString& ListeSecenek, const QString& CariKod, const QString& Metin)
{
    return kisitAc({.sorgu = SorguModu,
                    .yeni = YeniKayit,
                    .filtre = SabitFiltre,
                    .liste = ListeSecenek,
                    .kod = CariKod,
                    .owner = Sahip},
                   Metin);
}

void declareGorusmekisit()
{
    declareForm(DeclaredForm{Tfgorusmekisit::declaration(),
                             [](const FormOptions& o) -> QWidget* { return kisitAc(o, QString()); }});
}

} // namespace vx
