/*
 * Describes a SOAP interface with five operations and hands the description to the service
 * registry. It only declares names and types; no operation is carried out here. The description is
 * completed in a local object first, and registration is the last step.
 */
#include "fieldteams/vortamobileservice.h"

#include "core/serviceregistry.h"

namespace vx {

void registerVortaMobileService()
{
    const QString ns = QStringLiteral("urn:VortaMobile");
    // Every argument and return value is declared as a wide string, so an operation is fully given
    // by its name and its argument names in order.
    const auto op = [](const char* name, std::initializer_list<const char*> args) {
        SoapOperation o{QString::fromLatin1(name), {}, SoapType::WideString};
        for (const char* a : args) o.arguments.push_back({QString::fromLatin1(a), SoapType::WideString});
        return o;
    };
    SoapInterface i;
    i.name = QStringLiteral("VortaMobileServiceSoap");
    i.nameSpace = ns;
    // The placeholder stands for the operation's name, so one pattern serves all five.
    i.actionPattern = ns + QStringLiteral("/%operationName%");
    i.operations = {
        op("NetSelect", {"cCryptoUserName", "cCryptoPassword", "cCryptoFields", "cCryptoWhere", "cCryptoOrder"}),
        op("NetSelectIsListe", {"cCryptoUserName", "cCryptoPassword"}),
        op("NetCommand", {"cCryptoUserName", "cCryptoPassword", "cCryptoSQL"}),
        op("NetCommandYonlDurum", {"cCryptoUserName", "cCryptoPassword", "cCryptoAfis", "cCryptoNetice", "cCryptoDurum"}),
        op("NetCommandKayitEkle",
           {"cCryptoUserName", "cCryptoPassword", "cCryptoTblName", "cCryptoFields", "cCryptoValues", "cCryptoWhere"}),
    };
    // Each name is an operation's name plus "Result"; an operation added above needs its entry
    // here to follow the same scheme.
    for (const char* t : {"NetSelectResult", "NetSelectIsListeResult", "NetCommandResult", "NetCommandYonlDurumResult",
                          "NetCommandKayitEkleResult"})
        i.types.push_back(SoapArrayType{QString::fromLatin1(t), QString::fromLatin1(t), ns, SoapType::WideString, false});
    registerSoapInterface(std::move(i));
}

} // namespace vx
