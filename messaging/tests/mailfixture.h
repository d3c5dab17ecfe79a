#pragma once
#include "testing/printers.h"
#include "core/tests/businessfixture.h"
#include "messaging/mailcenter.h"
#include "messaging/mailsend.h"
#include "messaging/mailsendyerel.h"
#include "messaging/mailstore.h"
#include "messaging/mailtask.h"
#include "testing/formcleanup.h"

namespace vx::testing {

// A firm with the mail store, the accounts and contacts the address lookup reads, and the
// activity table with its revision copies.
class MailTest : public BusinessTest {
protected:
    MailTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "KULLAN", "OKOD", "PERS",
                        "MAILACCOUNT", "MAILFOLDER", "MAILMESSAGE", "MAILMSGPART", "MAILMSGRCPTN", "SISKONTM",
                        "GORUSMELER", "KART", "KARTYETKILI"})
    {
        scope.user("99");
    }
    // The windows a test opened go while its firm is there: a send task finishing later
    // would refresh a mail centre on a closed connection.
    ~MailTest() override
    {
        windows.close<Tfmailtask>();
        windows.close<Tfmailsend>();
        windows.close<TfYerelMesaj>();
        windows.close<TfMailCenter>();
    }
    // A queued mail of the account with its recipients (type, address, code).
    double queued(const QString& account, const QString& subject, const QList<MailAlici>& to,
                  const QList<MailParca>& parts = {}, const QString& body = QStringLiteral("Merhaba"))
    {
        MailMesajBilgi m;
        m.MAILACCOUNT = account;
        m.CHARSET = QStringLiteral("Windows-1254");
        m.FOLDERID = MailKlasor::Giden;
        m.MSGDATE = m.CREATEDATE = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
        m.SUBJECT = subject;
        m.FROMADDRESS = m.FROMNAME = account;
        m.ISYOURMAIL = QStringLiteral("E");
        for (const MailAlici& a : to) m.RECIPIENTS += a.adres + QStringLiteral("; ");
        return mailKaydet(db(), m, to, parts, body);
    }
    OpenedWindows windows;
};

} // namespace vx::testing
