/*
 * Describes two outside SOAP services as data and hands the descriptions to the service registry.
 * arg and op are small builders; serviceSoap and smsSurveySoap each assemble one interface, and
 * registerWebServices passes both on. The names and argument lists repeat the abstract classes of
 * the header by hand, so a change there has to be made here as well.
 */
#include "core/webservices.h"

#include "core/installsettings.h"
#include "core/serviceregistry.h"

namespace vx {

namespace {

SoapArgument arg(const char* element, SoapType type = SoapType::WideString)
{
    return SoapArgument{QString::fromLatin1(element), type};
}

SoapOperation op(const char* name, std::vector<SoapArgument> args, SoapType result)
{
    return SoapOperation{QString::fromLatin1(name), std::move(args), result};
}

SoapInterface serviceSoap()
{
    const QString ns = QStringLiteral("urn:tarvelws");
    // The four single-value reads share one argument list and differ only in name and result type.
    const auto single = [](const char* name, SoapType result) {
        return op(name, {arg("cUserName"), arg("cPassword"), arg("cTblName"), arg("cFldName"), arg("cWhere")}, result);
    };
    SoapInterface i;
    i.name = QStringLiteral("ServiceSoap");
    i.nameSpace = ns;
    i.actionPattern = ns + QStringLiteral("/%operationName%");
    i.operations = {
        op("u4Select", {arg("cUserName"), arg("cPassword"), arg("cSQL")}, SoapType::WideString),
        single("u4SelectTekDeger", SoapType::WideString),
        single("u4SelectTekDegerInt", SoapType::Integer),
        single("u4SelectTekDegerDouble", SoapType::Double),
        single("u4SelectTekDegerDateTime", SoapType::DateTime),
        op("u4NoAl", {arg("cUserName"), arg("cPassword"), arg("cTblName"), arg("cFldName")}, SoapType::Double),
        op("u4ParAl", {arg("cUserName"), arg("cPassword"), arg("cParKod")}, SoapType::WideString),
        op("u4QueryExec", {arg("cUserName"), arg("cPassword"), arg("cSQL")}, SoapType::Boolean),
        op("u4InsertAllRows",
           {arg("cUserName"), arg("cPassword"), arg("cTblName"), arg("cWhere"), arg("cInsertSQLFields"),
            arg("cInsertSQLValues", SoapType::StringArray)},
           SoapType::Boolean),
    };
    // The array type used by cInsertSQLValues is declared in the service's own namespace.
    i.types = {SoapArrayType{QStringLiteral("ArrayOfString"), QStringLiteral("ArrayOfString"), ns}};
    return i;
}

SoapInterface smsSurveySoap()
{
    // Trailing slashes are cut so that the joined namespace has exactly one: a vendor text ending
    // in "//" still yields a single "/SmsSurvey".
    QString vendor = InstallSettings::smsSurveyVendor().trimmed();
    while (vendor.endsWith(u'/')) vendor.chop(1);
    SoapInterface i;
    i.name = QStringLiteral("SmsSurveySoap");
    // Without a vendor address the namespace and action pattern stay empty, but the operations
    // below are registered all the same.
    if (!vendor.isEmpty()) {
        i.nameSpace = vendor + QStringLiteral("/SmsSurvey");
        i.actionPattern = i.nameSpace + QStringLiteral("/%operationName%");
    }
    // Each operation's single argument bears the operation's own name.
    for (const char* name : {"RequestSurveyList", "RequestSendSurvey", "RequestBriefReport", "RequestExBriefReport",
                             "RequestParticipantAnswerReport", "RequestMessageBasedReport",
                             "RequestExMessageBasedReport"})
        i.operations.push_back(op(name, {arg(name)}, SoapType::WideString));
    return i;
}

} // namespace

void registerWebServices()
{
    registerSoapInterface(serviceSoap());
    registerSoapInterface(smsSurveySoap());
}

} // namespace vx
