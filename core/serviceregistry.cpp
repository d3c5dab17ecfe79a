/*
 * Keeps the SOAP interface declarations in one list that lives for the run; registering, listing,
 * finding and clearing all go through interfaces().
 */
#include "core/serviceregistry.h"

#include <algorithm>

namespace vx {

namespace {

std::vector<SoapInterface>& interfaces()
{
    // Built at the first call, so it exists even when a static initialiser registers an interface.
    static std::vector<SoapInterface> all;
    return all;
}

} // namespace

const SoapOperation* SoapInterface::operation(const QString& opName) const
{
    for (const SoapOperation& o : operations)
        if (o.name == opName) return &o;
    return nullptr;
}

QString SoapInterface::soapAction(const QString& operationName) const
{
    QString a = actionPattern;
    return a.replace(QStringLiteral("%operationName%"), operationName);
}

void registerSoapInterface(SoapInterface i)
{
    auto& all = interfaces();
    const auto found = std::find_if(all.begin(), all.end(), [&](const SoapInterface& x) { return x.name == i.name; });
    // A replaced interface keeps its place in the registration order.
    if (found != all.end()) *found = std::move(i);
    else all.push_back(std::move(i));
}

QStringList registeredSoapInterfaces()
{
    QStringList names;
    for (const SoapInterface& i : interfaces()) names << i.name;
    return names;
}

// The pointer leads into the vector: a later registration that grows it, or a clear, leaves it
// dangling.
const SoapInterface* findSoapInterface(const QString& name)
{
    for (const SoapInterface& i : interfaces())
        if (i.name == name) return &i;
    return nullptr;
}

void clearSoapInterfaces()
{
    interfaces().clear();
}

} // namespace vx
