/*
 * Puts the small sales definition screens on the shared single-table form, so that a class adds
 * little beyond a static declaration with its table, rights module, screen and menu codes. The
 * constructors hand that declaration to TfKodTablosu. The overridden hooks call the base first and
 * then add a default or a check, and a check refuses a save by warning and then calling Abort. The
 * open routines pack their arguments into FormOptions for openForm, while declareSatisTanimlari
 * makes the forms known to the form registry.
 */
#include "quotations/tanimlar.h"

#include "core/db/database.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/dbcontrols.h"
#include "framework/formregistry.h"
#include "framework/openform.h"
#include "framework/u4ekranyap.h"

#include <QResizeEvent>

namespace vx {

namespace {

// Opens the form and, when a code was given, hands onDegerYaz the pair of field name and code. A
// null form from the opener is passed on, so callers must test the result.
template <class F>
F* presetliAc(const FormOptions& o, const char* alan, const QString& deger)
{
    F* f = openForm<F>(o);
    // The trimmed copy serves the test only: a code of blanks counts as none, while a real one is
    // written with the spaces it came with.
    if (f && !deger.trimmed().isEmpty()) onDegerYaz(*f, {{QLatin1String(alan), deger}});
    return f;
}

} // namespace

// --- KARTISK -------------------------------------------------------------------------------

const FormDeclaration& Tfkartisk::declaration()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. Designated initialisers must follow the member order of FormDeclaration, and a
    // member left out keeps its default.
    static const FormDeclaration d{.formClass = QStringLiteral("Tfkartisk"),
                                   .table = QStringLiteral("KARTISK"),
                                   .module = QStringLiteral("M_TNM_KARTISK"),
                                   .screen = QStringLiteral("0312"),
                                   .caption = QStringLiteral("İskonto Oranları"),
                                   .returnField = QStringLiteral("BISKONTO"),
                                   .menuCodes = {QStringLiteral("311308")},
                                   .newRecordTables = {QStringLiteral("KARTISK")}};
    return d;
}

Tfkartisk::Tfkartisk(QWidget* parent) : TfKodTablosu(parent, declaration())
{
}

// Both bounds are allowed: 0 and 99 pass, while -1 and 99.5 are refused.
void Tfkartisk::dSetBeforePost()
{
    TfKodTablosu::dSetBeforePost();
    const double oran = dSet.FieldByName(QStringLiteral("ISKORAN")).asFloat();
    if (oran < 0 || oran > 99) {
        u4Uyari(QStringLiteral("İskonto oranlarını düzeltiniz"));
        // The warning alone stops nothing; Abort is what keeps the rate from being stored.
        Abort();
    }
}

// --- KARTISKV ------------------------------------------------------------------------------

const FormDeclaration& Tfkartiskv::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfkartiskv"),
                                   .table = QStringLiteral("KARTISKV"),
                                   .module = QStringLiteral("M_TNM_VADEISK"),
                                   .screen = QStringLiteral("0311"),
                                   .caption = QStringLiteral("Vade Bazlı İskonto Oranları"),
                                   .returnField = QStringLiteral("VISKONTO"),
                                   .menuCodes = {QStringLiteral("311309")},
                                   .newRecordTables = {QStringLiteral("KARTISKV")}};
    return d;
}

Tfkartiskv::Tfkartiskv(QWidget* parent) : TfKodTablosu(parent, declaration())
{
}

// --- TEKLIFNOT -----------------------------------------------------------------------------

const FormDeclaration& TfTeklifNot::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("TfTeklifNot"),
                                   .table = QStringLiteral("TEKLIFNOT"),
                                   .module = QStringLiteral("M_TEKLIFNOT"),
                                   .screen = QStringLiteral("0155"),
                                   .caption = QStringLiteral("Teklif Açıklama"),
                                   .returnField = QStringLiteral("YAZIKODU"),
                                   .menuCodes = {QStringLiteral("311322")},
                                   .newRecordTables = {QStringLiteral("TEKLIFNOT")}};
    return d;
}

TfTeklifNot::TfTeklifNot(QWidget* parent) : TfKodTablosu(parent, declaration())
{
}

// Does nothing until the entry panel exists and its screen holds the YAZI edit, since a resize can
// arrive before either. A panel of 800 by 600 gives an edit of 798 by 560.
void TfTeklifNot::FormResize()
{
    if (!GirisPaneli) return;
    QWidget* yazi = u4EkranKontrolBul(GirisPaneli, QStringLiteral("YAZI"));
    if (!yazi) return;
    // The lower limit of 0 matters for a very small panel: a height of 30 would otherwise ask for
    // -10.
    yazi->resize(std::max(0, GirisPaneli->width() - 2), std::max(0, GirisPaneli->height() - 40));
}

// The base handles the event first, so the panel is measured after the base has done its part.
void TfTeklifNot::resizeEvent(QResizeEvent* e)
{
    TfKodTablosu::resizeEvent(e);
    FormResize();
}

// --- ALTTEKTANIM ---------------------------------------------------------------------------

const FormDeclaration& Tfalttektanim::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfalttektanim"),
                                   .table = QStringLiteral("ALTTEKTANIM"),
                                   .module = QStringLiteral("M_TNM_ALTTEKTANIM"),
                                   .screen = QStringLiteral("1395"),
                                   .caption = QStringLiteral("Alternatif Teklim Tanımları"),
                                   .menuCodes = {QStringLiteral("311324")}};
    return d;
}

Tfalttektanim::Tfalttektanim(QWidget* parent) : TfKodTablosu(parent, declaration())
{
}

void Tfalttektanim::MasterShow()
{
    // The base goes first because the edit is looked up on the screen afterwards; if it is absent
    // or of another type, the cast gives null and nothing happens.
    TfKodTablosu::MasterShow();
    // The record number is a whole number; the screen gives number edits the amount decimals.
    if (auto* e = qobject_cast<DBNumberEdit*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("REFNO")))) e->setDecimals(0);
}

// REFNO is drawn when the record is started, not when it is saved.
void Tfalttektanim::dSetNewRecord()
{
    TfKodTablosu::dSetNewRecord();
    dSet.FieldByName(QStringLiteral("REFNO"))
        .setValue(u4NumaraAl(QStringLiteral("ALTEKTANIMREFNO"), QStringLiteral("ALTTEKTANIM"), QStringLiteral("REFNO")));
}

void Tfalttektanim::dSetBeforePost()
{
    TfKodTablosu::dSetBeforePost();
    // An existing record would find its own row in this count, which does not leave it out, so the
    // test is kept to inserts.
    if (dSet.State() != DataSetState::Insert) return;
    if (Baglanti
            ->scalar(QStringLiteral("select count(*) from ALTTEKTANIM where SIRANO=:SIRANO"),
                     {{QStringLiteral("SIRANO"), dSet.FieldByName(QStringLiteral("SIRANO")).value()}})
            .toInt()
        > 0) {
        u4Uyari(QStringLiteral("Bu sırada bulunan başlık var. Başka bir sıra veriniz."));
        Abort();
    }
}

// --- SIPTISLEM -----------------------------------------------------------------------------

const FormDeclaration& Tfsiptislem::declaration()
{
    static const FormDeclaration d{.formClass = QStringLiteral("Tfsiptislem"),
                                   .table = QStringLiteral("SIPTISLEM"),
                                   .module = QStringLiteral("M_SIPTISLEM"),
                                   .screen = QStringLiteral("0103"),
                                   .caption = QStringLiteral("Sipariş Üretim Takibi İşlem Kodları"),
                                   .returnField = QStringLiteral("ISLEMTIPI"),
                                   .menuCodes = {QStringLiteral("311321")}};
    return d;
}

Tfsiptislem::Tfsiptislem(QWidget* parent) : TfKodTablosu(parent, declaration())
{
}

// --- Open routines -------------------------------------------------------------------------

Tfkartisk* kartiskAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, const QString& BISKONTO)
{
    return presetliAc<Tfkartisk>({.sorgu = SorguModu, .yeni = YeniKayitModu, .filtre = SabitFiltre}, "BISKONTO", BISKONTO);
}

Tfkartiskv* kartiskvAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, const QString& VISKONTO)
{
    return presetliAc<Tfkartiskv>({.sorgu = SorguModu, .yeni = YeniKayitModu, .filtre = SabitFiltre}, "VISKONTO", VISKONTO);
}

TfTeklifNot* teklifnotAc()
{
    return openForm<TfTeklifNot>(FormOptions{});
}

Tfalttektanim* alttektanimAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre)
{
    Tfalttektanim* f = openForm<Tfalttektanim>({.sorgu = SorguModu, .yeni = YeniKayitModu, .filtre = SabitFiltre});
    // There is no preset code to write here; the form is shown directly if the opener returned
    // one.
    if (f) f->show();
    return f;
}

Tfsiptislem* siptislemAc(bool SorguModu, bool YeniKayitModu, const QString& SabitFiltre, const QString& ListeGizle,
                         const QString& ISLEMTIPI)
{
    return presetliAc<Tfsiptislem>(
        {.sorgu = SorguModu, .yeni = YeniKayitModu, .filtre = SabitFiltre, .liste = ListeGizle}, "ISLEMTIPI", ISLEMTIPI);
}

void declareSatisTanimlari()
{
    declareForm<Tfkartisk>();
    declareForm<Tfkartiskv>();
    // The shared declaration is const, so a copy takes the second menu opening, 311323 under
    // M_TEKLIFNOT2, beside its own 311322.
    FormDeclaration not2 = TfTeklifNot::declaration();
    not2.menuOpenings = {opening(QStringLiteral("311323"), QStringLiteral("M_TEKLIFNOT2"))};
    // The copy is registered with its own open function, because the short declareForm call names
    // just the class and could not carry the added opening.
    declareForm(DeclaredForm{not2, [](const FormOptions& o) -> QWidget* { return openForm<TfTeklifNot>(o); }, {}});
    declareForm<Tfalttektanim>();
    declareForm<Tfsiptislem>();
}

} // namespace vx
