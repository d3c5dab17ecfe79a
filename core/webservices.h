#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace vx {

// Client interfaces of two outside SOAP services. Nothing in the program calls them and
// there is no transport: they are declared and registered (core/serviceregistry.h) so that
// an installation can reach the services once it sets their addresses (InstallSettings).

// An array of wide strings, registered in "urn:tarvelws" as "ArrayOfString".
using ArrayOfString = QStringList;

// The customer's remote database service. Its operations take raw SQL, table and field
// names and a where text together with a user name and a password in the clear: it must
// never be implemented nor exposed by this program. Declaration only.
class ServiceSoap {
public:
    virtual ~ServiceSoap() = default;
    virtual QString u4Select(const QString& cUserName, const QString& cPassword, const QString& cSQL) = 0;
    virtual QString u4SelectTekDeger(const QString& cUserName, const QString& cPassword, const QString& cTblName,
                                     const QString& cFldName, const QString& cWhere) = 0;
    virtual int u4SelectTekDegerInt(const QString& cUserName, const QString& cPassword, const QString& cTblName,
                                    const QString& cFldName, const QString& cWhere) = 0;
    virtual double u4SelectTekDegerDouble(const QString& cUserName, const QString& cPassword, const QString& cTblName,
                                          const QString& cFldName, const QString& cWhere) = 0;
    virtual QDateTime u4SelectTekDegerDateTime(const QString& cUserName, const QString& cPassword,
                                               const QString& cTblName, const QString& cFldName,
                                               const QString& cWhere) = 0;
    virtual double u4NoAl(const QString& cUserName, const QString& cPassword, const QString& cTblName,
                          const QString& cFldName) = 0;
    virtual QString u4ParAl(const QString& cUserName, const QString& cPassword, const QString& cParKod) = 0;
    virtual bool u4QueryExec(const QString& cUserName, const QString& cPassword, const QString& cSQL) = 0;
    virtual bool u4InsertAllRows(const QString& cUserName, const QString& cPassword, const QString& cTblName,
                                 const QString& cWhere, const QString& cInsertSQLFields,
                                 const ArrayOfString& cInsertSQLValues) = 0;
};

// The outside SMS survey service; each operation sends one request document and answers
// the service's document, both defined by the service.
class SmsSurveySoap {
public:
    virtual ~SmsSurveySoap() = default;
    virtual QString RequestSurveyList(const QString& RequestSurveyList) = 0;
    virtual QString RequestSendSurvey(const QString& RequestSendSurvey) = 0;
    virtual QString RequestBriefReport(const QString& RequestBriefReport) = 0;
    virtual QString RequestExBriefReport(const QString& RequestExBriefReport) = 0;
    virtual QString RequestParticipantAnswerReport(const QString& RequestParticipantAnswerReport) = 0;
    virtual QString RequestMessageBasedReport(const QString& RequestMessageBasedReport) = 0;
    virtual QString RequestExMessageBasedReport(const QString& RequestExMessageBasedReport) = 0;
};

// Registers both interfaces; the survey namespace comes from the installation's vendor
// address as it stands at the call (empty while not set). Called at start-up.
void registerWebServices();

} // namespace vx
