/*
 * Maps the kind codes of the quick-new menu to routines that open a form on a new record. Most
 * entries go through the form registry by class name, while "85" and "80" call their opener
 * directly and count as built at all times. registerQuickNew puts opening and the built check
 * behind two seams; both look the code up with kindOf and ask built() at the moment of the call.
 */
#include "app/quicknew.h"

#include "framework/formregistry.h"
#include "framework/ppyeni.h"
#include "service/numaratorgir.h"
#include "stock/emir.h"

namespace vx {

namespace {

// A declared form on a new record, by its name: the kind's options, the caller its owner.
QuickNewKind document(const char* kind, const char* formClass, const FormOptions& options)
{
    const QString cls = QString::fromLatin1(formClass);
    // Asked anew on each call instead of being stored, so a form declared after the table was set
    // up still counts as built.
    return {QString::fromLatin1(kind), [cls] { return declaredForm(cls) != nullptr; },
            [cls, options](QWidget* owner) {
                // The captured options are const inside this lambda and serve later openings too,
                // so the owner is set on a copy.
                FormOptions o = options;
                o.owner = owner;
                openDeclaredForm(cls, o);
            }};
}

} // namespace

const std::vector<QuickNewKind>& quickNewKinds()
{
    static const std::vector<QuickNewKind> kinds = {
        document("6", "Tfgorusmeler", {.yeni = true}),
        document("15", "Tfarz_b", {.yeni = true}),
        document("20", "Tfteklif", {.yeni = true, .tur = QStringLiteral("Verilen")}),
        document("40", "Tfsiparis", {.yeni = true, .tur = QStringLiteral("Alınan")}),
        document("50", "Tfirsaliye", {.yeni = true, .tur = QStringLiteral("Satış")}),
        document("60", "Turetimhar", {.yeni = true, .tur = QStringLiteral("04"), .ekran = QStringLiteral("0050")}),
        document("70", "Tfstok", {.yeni = true, .ek = {{QStringLiteral("StokTipi"), QStringLiteral("M")}}}),
        {QStringLiteral("85"), [] { return true; },
         [](QWidget*) { emirAc(false, true, QString(), QString(), QString(), QString(), QString()); }},
        {QStringLiteral("80"), [] { return true; },
         [](QWidget* owner) { numaratorgirAc(false, true, QString(), owner, QString(), QString(), QString()); }},
    };
    return kinds;
}

namespace {

// The pointer stays valid for the rest of the run because the table is a static const vector.
const QuickNewKind* kindOf(const QString& Kind)
{
    for (const QuickNewKind& k : quickNewKinds())
        if (k.kind == Kind) return &k;
    return nullptr;
}

} // namespace

void yeniKayitAc(const QString& Kind, QWidget* Owner)
{
    const QuickNewKind* k = kindOf(Kind);
    if (k && k->built()) k->open(Owner);
}

void registerQuickNew()
{
    yeniKayitAcSeam().install(yeniKayitAc);
    quickNewKindBuiltSeam().install([](const QString& Kind) {
        const QuickNewKind* k = kindOf(Kind);
        return k && k->built();
    });
}

} // namespace vx
