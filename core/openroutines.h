#pragma once
#include <QString>

#include <any>
#include <functional>

class QWidget;

namespace vx {

// Open routines of the form units by name, for code that must open a form of a subsystem
// it cannot link against (core opening the account card). Each unit registers its own
// routines; a name nobody registered gives an empty function, and its caller does nothing.
namespace detail {
void storeOpenRoutine(const QString& name, std::any fn);
const std::any* findOpenRoutine(const QString& name);
} // namespace detail

template <class Signature>
void registerOpenRoutine(const QString& name, std::function<Signature> fn)
{
    detail::storeOpenRoutine(name, std::move(fn));
}

// The routine registered under `name` with this signature; empty when there is none.
template <class Signature>
std::function<Signature> openRoutine(const QString& name)
{
    const std::any* a = detail::findOpenRoutine(name);
    if (!a) return {};
    const auto* fn = std::any_cast<std::function<Signature>>(a);
    return fn ? *fn : std::function<Signature>();
}

void unregisterOpenRoutine(const QString& name);

// The account card: card kind, query dialog first, open mode (1 = on a new record),
// kind filter, fixed filter, list hidden, preset code, parent code, owner form.
using Carikart2AcFn = void(const QString& KartTipi, bool SorguModu, int YeniKayitModu, bool CKPFiltre,
                           const QString& SabitFiltre, bool ListeGizle, const QString& Kod, const QString& UstKod,
                           QWidget* Sahip);
inline const QString kCarikart2Ac = QStringLiteral("carikart2Ac");

} // namespace vx
