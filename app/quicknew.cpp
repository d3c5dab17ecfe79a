#include "app/quicknew.h"

#include "core/openroutines.h"
#include "core/session.h"
#include "core/u4teklifpaket.h"
#include "framework/ppyeni.h"
#include "service/numaratorgir.h"
#include "stock/emir.h"

namespace vx {

const std::vector<QuickNewKind>& quickNewKinds()
{
    static const std::vector<QuickNewKind> kinds = {
        {QStringLiteral("6"), [] { return gorusmelerAcSeam().installed(); },
         [](QWidget* owner) {
             gorusmelerAcSeam()(false, true, QString(), 0, QString(), QString(), QString(), owner, 0, 0, 0, 0, 0, 0,
                                QString(), QString());
         }},
        {QStringLiteral("15"), [] { return arz_bAcSeam().installed(); },
         [](QWidget* owner) {
             arz_bAcSeam()(true, QString(), false, QString(), QString(), 0, owner, QString(), QString(), QString(), 0, 0);
         }},
        {QStringLiteral("20"), [] { return teklifAcSeam().installed(); },
         [](QWidget* owner) {
             teklifAcSeam()(false, true, QString(), 0, QString(), QString(), session().OturumTarihi, owner,
                            QStringLiteral("Verilen"));
         }},
        {QStringLiteral("40"), [] { return siparisAcSeam().installed(); },
         [](QWidget* owner) { siparisAcSeam()(true, false, false, 0, QString(), owner, 0, QStringLiteral("Alınan"), false); }},
        {QStringLiteral("50"), [] { return irsaliyeAcSeam().installed(); },
         [](QWidget* owner) { irsaliyeAcSeam()(QStringLiteral("Satış"), true, false, QString(), QString(), owner); }},
        {QStringLiteral("60"), [] { return furetimharAcSeam().installed(); },
         [](QWidget* owner) {
             furetimharAcSeam()(QStringLiteral("04"), QStringLiteral("0050"), true, 0, QString(), false, false, owner);
         }},
        {QStringLiteral("70"), [] { return stokAcSeam().installed(); },
         [](QWidget*) { stokAcSeam()(false, 1, QString(), QString(), QString(), QStringLiteral("M")); }},
        {QStringLiteral("85"), [] { return true; },
         [](QWidget*) { emirAc(false, true, QString(), QString(), QString(), QString(), QString()); }},
        {QStringLiteral("80"), [] { return true; },
         [](QWidget* owner) { numaratorgirAc(false, true, QString(), owner, QString(), QString(), QString()); }},
    };
    return kinds;
}

namespace {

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
