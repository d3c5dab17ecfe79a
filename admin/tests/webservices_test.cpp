/*
 * Checks the registry of SOAP interfaces that registerWebServices fills: operations, argument
 * order, result types, namespaces and action strings. The fixture points the installation settings
 * at a file in a fresh temporary folder and empties the registry before and after a test, because
 * both are shared by the whole process. One test registers with no settings stored; the other
 * writes the survey addresses first and then registers twice.
 */
#include "core/webservices.h"
#include "core/installsettings.h"
#include "core/serviceregistry.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this overload by argument-dependent lookup, so it has to sit in the global
// namespace, where QString lives. With it a failed comparison prints readable text.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;

namespace {

class WebServices : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
        // own settings file.
        ASSERT_TRUE(dir.isValid());
        InstallSettings::setPath(dir.filePath("vx5.conf"));
        clearSoapInterfaces();
    }
    void TearDown() override
    {
        clearSoapInterfaces();
        // Resets the path before dir is destroyed, which deletes the folder the path pointed into.
        InstallSettings::setPath(QString());
    }
    QTemporaryDir dir;
};

// A null operation gives an empty list, so a missing name shows up as a failed comparison and not
// as a crash.
QStringList elements(const SoapOperation* o)
{
    QStringList out;
    if (o)
        for (const SoapArgument& a : o->arguments) out << a.element;
    return out;
}

TEST_F(WebServices, BothInterfacesAreRegisteredWithTheirOperations)
{
    registerWebServices();
    EXPECT_EQ(registeredSoapInterfaces(), (QStringList{"ServiceSoap", "SmsSurveySoap"}));

    const SoapInterface* s = findSoapInterface("ServiceSoap");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->nameSpace, "urn:tarvelws");
    EXPECT_EQ(s->soapAction("u4Select"), "urn:tarvelws/u4Select");
    EXPECT_EQ(s->charset, "utf-8");
    EXPECT_TRUE(s->documentStyle);
    EXPECT_EQ(s->operations.size(), 9u);
    EXPECT_EQ(elements(s->operation("u4Select")), (QStringList{"cUserName", "cPassword", "cSQL"}));
    EXPECT_EQ(elements(s->operation("u4SelectTekDegerDateTime")),
              (QStringList{"cUserName", "cPassword", "cTblName", "cFldName", "cWhere"}));
    EXPECT_EQ(s->operation("u4SelectTekDegerDateTime")->result, SoapType::DateTime);
    EXPECT_EQ(elements(s->operation("u4NoAl")), (QStringList{"cUserName", "cPassword", "cTblName", "cFldName"}));
    EXPECT_EQ(elements(s->operation("u4ParAl")), (QStringList{"cUserName", "cPassword", "cParKod"}));
    EXPECT_EQ(s->operation("u4QueryExec")->result, SoapType::Boolean);
    const SoapOperation* insert = s->operation("u4InsertAllRows");
    ASSERT_TRUE(insert);
    EXPECT_EQ(elements(insert), (QStringList{"cUserName", "cPassword", "cTblName", "cWhere", "cInsertSQLFields",
                                             "cInsertSQLValues"}));
    EXPECT_EQ(insert->arguments.back().type, SoapType::StringArray);
    // The string array argument above needs this one declared type; the scalar arguments need
    // none.
    ASSERT_EQ(s->types.size(), 1u);
    EXPECT_EQ(s->types[0].xmlName, "ArrayOfString");
    EXPECT_EQ(s->types[0].nameSpace, "urn:tarvelws");

    const SoapInterface* sms = findSoapInterface("SmsSurveySoap");
    ASSERT_TRUE(sms);
    EXPECT_EQ(sms->operations.size(), 7u);
    for (const SoapOperation& o : sms->operations) {
        // A survey operation takes a single argument whose element has the name of the operation
        // itself.
        EXPECT_EQ(elements(&o), QStringList{o.name});
        EXPECT_EQ(o.result, SoapType::WideString);
    }
    EXPECT_TRUE(sms->operation("RequestExMessageBasedReport"));
    // Nothing is given for the addresses until the installation sets them.
    EXPECT_TRUE(sms->nameSpace.isEmpty());
    EXPECT_TRUE(InstallSettings::customerServiceUrl().isEmpty());
    EXPECT_TRUE(InstallSettings::smsSurveyUrl().isEmpty());
}

TEST_F(WebServices, TheSurveyNamespaceComesFromTheVendorAddress)
{
    {
        // The inner block matters: QSettings writes its pending values to the file when it is
        // destroyed, before the registration below.
        QSettings ini(InstallSettings::path(), QSettings::IniFormat);
        ini.setValue("WebServices/SmsSurveyVendor", "https://anket.example.com");
        ini.setValue("WebServices/SmsSurveyUrl", "https://anket.example.com/SmsSurvey.asmx");
    }
    registerWebServices();
    registerWebServices(); // again: still one of each
    EXPECT_EQ(registeredSoapInterfaces().size(), 2);
    const SoapInterface* sms = findSoapInterface("SmsSurveySoap");
    ASSERT_TRUE(sms);
    // The namespace is the vendor value plus "/SmsSurvey"; an action adds a slash and the
    // operation name to that.
    EXPECT_EQ(sms->nameSpace, "https://anket.example.com/SmsSurvey");
    EXPECT_EQ(sms->soapAction("RequestSendSurvey"), "https://anket.example.com/SmsSurvey/RequestSendSurvey");
    EXPECT_EQ(InstallSettings::smsSurveyUrl(), "https://anket.example.com/SmsSurvey.asmx");
}

} // namespace
