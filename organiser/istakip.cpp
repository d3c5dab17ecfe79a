/*
 * Edits tasks and links them to the form that opened them. Sahip and SahipRefNo are set on
 * opening; dSetNewRecord uses them to fill the receiver and the link number, and FormClose uses
 * Sahip to have the caller reload its list. The caller's kind is found by dynamic_cast to the
 * owner interfaces, so a form takes part by implementing one of them. SonKayitNo carries the saved
 * number from dSetAfterPost to the closing notice.
 */
#include "organiser/istakip.h"

#include "core/dmderi.h"
#include "core/params.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "framework/dblookupedit.h"
#include "framework/u4ekranyap.h"
#include "organiser/gorevsahibi.h"

namespace vx {

const FormDeclaration& Tfistakip::declaration()
{
    // The form's sub-rights are those of the project module; the menu opens it on its own right.
    static const FormDeclaration d{.formClass = QStringLiteral("Tfistakip"),
                                   .table = QStringLiteral("ISTAKIP"),
                                   .module = QStringLiteral("M_TEKLIF_PROJE"),
                                   .screen = QStringLiteral("0650"),
                                   .caption = QStringLiteral("Görevler"),
                                   .menuCodes = {QStringLiteral("3009")},
                                   .menuModule = QStringLiteral("M_ISTAKIP")};
    return d;
}

Tfistakip::Tfistakip(QWidget* parent) : TfKodKarti(parent, declaration()), istakip(nullptr, QStringLiteral("ISTAKIP"))
{
    useLiveMaster(istakip);
}

QString Tfistakip::text(const char* field) const
{
    return istakip.FieldByName(QLatin1String(field)).asString();
}

void Tfistakip::set(const char* field, const QVariant& v)
{
    istakip.FieldByName(QLatin1String(field)).setValue(v);
}

void Tfistakip::MasterShow()
{
    kartTablosuHazirla(istakip);
    for (const char* f : {"REFNO", "TREFNO", "DOFREFNO", "EKIPNO"})
        if (Field* x = istakip.FindField(QLatin1String(f))) x->DisplayFormat = QStringLiteral("0");
    TForm1::MasterShow();
    // The control is searched for by name and may be absent or of another type; the cast then
    // gives null and the lookup is skipped.
    if (auto* e = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(GirisPaneli, QStringLiteral("YETKIKODU"))))
        u4YetkiLookupAyarla(*e);
}

void Tfistakip::dSetNewRecord()
{
    TfKodKarti::dSetNewRecord();
    const QDateTime simdi = u4SunucuTarihSaat(); // once, before the number is drawn
    set("REFNO", u4NumaraAl(QStringLiteral("ISTAKIPREFNO"), QStringLiteral("ISTAKIP"), QStringLiteral("REFNO")));
    QString pkodu;
    u4PersKodu(pkodu);
    set("GVEREN", pkodu);
    // The user is put in as receiver unless the caller is a corrective or preventive action, where
    // the receiver is left to be chosen. A null caller fails the cast too, so a task opened on its
    // own goes to the user.
    if (!dynamic_cast<ActionTaskOwner*>(Sahip.data())) set("GALAN", pkodu);
    set("BASTAR", simdi);
    set("ALARMATARIH", simdi);
    set("ALARMGTARIH", simdi);
    // Zero means no number to link. A work centre matches neither branch, so its tasks get no
    // link.
    if (SahipRefNo > 0) {
        if (dynamic_cast<MeetingTaskOwner*>(Sahip.data())) set("TREFNO", SahipRefNo);
        else if (dynamic_cast<ActionTaskOwner*>(Sahip.data())) set("DOFREFNO", SahipRefNo);
    }
}

void Tfistakip::dSetBeforePost()
{
    TfKodKarti::dSetBeforePost();
    if (!u4YetkiKontrol(text("YETKIKODU"), true)) Abort();
    if (!u4DonemKontrol(istakip.FieldByName(QStringLiteral("BASTAR")).asDateTime())) Abort();
    // A team belongs only to the new, waiting and finished states.
    const QString islah = text("ISLAH");
    // One match is enough: if ISLAH equals the ISBEKKOD parameter, the three steps give false,
    // true, true and the team stays. With no match EKIPNO is reset to 0.
    bool teamState = false;
    for (const char* p : {"ISYENIKOD", "ISBEKKOD", "ISBITKOD"}) teamState |= islah == u4ParamOku(QString::fromLatin1(p));
    if (!teamState) set("EKIPNO", 0);
}

void Tfistakip::dSetAfterPost()
{
    // Read before the base's after-post runs, so that nothing it does to the current record can
    // change the number remembered below.
    const double refno = istakip.FieldByName(QStringLiteral("REFNO")).asFloat();
    TfKodKarti::dSetAfterPost();
    if (YeniKayitModu || !SabitFiltre.isEmpty()) SonKayitNo = refno;
}

void Tfistakip::dSetBeforeDelete()
{
    TfKodKarti::dSetBeforeDelete();
    if (!u4DonemKontrol(istakip.FieldByName(QStringLiteral("BASTAR")).asDateTime())) Abort();
}

bool Tfistakip::FormClose()
{
    // If the base refuses to close, the form stays open and the caller is not told yet.
    if (!TfKodKarti::FormClose()) return false;
    try {
        sahibeBildir();
    } catch (...) {
        // The caller's list is a convenience: the task is saved whatever it does.
    }
    return true;
}

void Tfistakip::sahibeBildir()
{
    // Sahip is a QPointer and turns null when the caller has been destroyed; the casts then all
    // fail and nobody is called. The first matching interface wins, and only the work centre
    // receives the number.
    QWidget* sahip = Sahip.data();
    if (auto* w = dynamic_cast<WorkdayTaskOwner*>(sahip)) w->gorevYeniKayit_refresh(SonKayitNo);
    else if (auto* m = dynamic_cast<MeetingTaskOwner*>(sahip)) m->yapilmasigerekenlerrefresh();
    else if (auto* a = dynamic_cast<ActionTaskOwner*>(sahip)) a->gorevrefresh();
}

Tfistakip* istakipAc(const FormOptions& options)
{
    FormOptions o = options;
    o.filtre = options.filtre.trimmed();
    const QString yetki = u4YetkiFiltre(QString());
    // With the condition A and the authority filter B the result is "A and B"; an empty A gives B
    // alone. No brackets are added, so a condition containing "or" must bring its own.
    if (!yetki.isEmpty()) o.filtre = o.filtre.isEmpty() ? yetki : o.filtre + QStringLiteral(" and ") + yetki;
    return openForm<Tfistakip>(o, [&](Tfistakip& f) {
        f.Sahip = options.owner;
        f.SahipRefNo = options.ek.value(QStringLiteral("SahipRefNo")).toDouble();
    });
}

void declareIstakip()
{
    declareForm(DeclaredForm{Tfistakip::declaration(),
                             [](const FormOptions& o) -> QWidget* {
                                 // The extra values are not passed on, so SahipRefNo becomes 0 and
                                 // a task opened through the registry gets no link number, even
                                 // when an owner is given.
                                 return istakipAc({.yeni = o.yeni, .filtre = o.filtre, .liste = o.liste, .owner = o.owner});
                             },
                             {}});
}

} // namespace vx
