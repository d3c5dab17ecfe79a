/*
 * Runs the composer against a provider object instead of the HTTP gateway. The test class installs
 * a factory that makes fake providers, and these write each exchange into a log owned by the test,
 * which is compared with the tables and dialogs afterwards. Parameters and the failing exchange
 * must be set before the form sends.
 */
#include "testing/printers.h"
#include "core/dmderi.h"
#include "messaging/sendsms.h"
#include "messaging/smssaglayici.h"
#include "messaging/tests/smsfixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

using namespace vx;

namespace {

// What the provider was asked: the numbers of every exchange that carried messages.
struct ProviderLog {
    // A refused exchange is listed too, so the size counts attempts, not successes.
    QList<QStringList> sends;
    int errorOnSend = 0; // the exchange that fails, 1-based; 0 none
    int nextId = 100;
};

// The log is held by reference because the factory can make several providers; ids and sends run
// on across them.
class FakeProvider : public SmsSaglayici {
public:
    explicit FakeProvider(ProviderLog& log) : m_log(log) {}
    void Start(const QString& user, const QString&) override
    {
        m_numbers.clear();
        m_error = 0;
        EXPECT_EQ(user, "vorta") << "the provider gets the user without the dealer code";
    }
    void SMSInsert(const QString& n, const QString&, const QDateTime&) override { m_numbers << n; }
    void CreditBalance() override {}
    void IdentityCheck() override {}
    void End() override
    {
        // A slow provider would otherwise keep database locks for as long as it takes to answer.
        EXPECT_FALSE(dbDeri().connection().inTransaction()) << "the provider was asked inside a transaction";
        // Balance and identity queries end here without numbers; they are not listed and do not
        // count towards errorOnSend.
        if (m_numbers.isEmpty()) return;
        m_log.sends << m_numbers;
        if (m_log.sends.size() == m_log.errorOnSend) m_error = 7;
    }
    int ErrorOccurred() override { return m_error; }
    QString ErrorString(int) override { return "kota aşıldı"; }
    // The blanks around the id check that it is trimmed before it is logged.
    QString ResultOfInsert(int) override { return QString(" %1 ").arg(m_log.nextId++); }
    double ResultOfBalance() override { return 5000; }
    QString ResultOfIdentity() override { return "Vorta Bilişim"; }

private:
    ProviderLog& m_log;
    QStringList m_numbers;
    int m_error = 0;
};

class Provider : public vx::testing::SmsTest {
protected:
    Provider()
    {
        param("SMSSERVERTIP", "POSTAGUVERCINI");
        // The factory captures this test object, so the destructor has to remove it again.
        smsSaglayiciSeam() = [this] { return std::make_unique<FakeProvider>(log); };
    }
    ~Provider() override
    {
        delete form.data();
        smsSaglayiciSeam().reset();
    }
    Tfsendsms* open(int n)
    {
        QStringList codes, names, numbers;
        for (int i = 0; i < n; ++i) {
            codes << QString("C%1").arg(i);
            names << QString("Alıcı %1").arg(i);
            // Gives ten digits: i = 0 makes 5320000000, i = 1599 makes 5320001599.
            numbers << QString("5%1").arg(320000000 + i);
        }
        form = sendsmsAc(codes, names, numbers, "K", "SMSAKT", "Merhaba", 0, 0, 0, nullptr, false);
        if (form) form->IptalEdildi = [] { return false; };
        return form;
    }
    ProviderLog log;
    QPointer<Tfsendsms> form;
};

TEST_F(Provider, WithoutLoggingTheNumbersGoInBatchesOf800)
{
    param("SMSLOGBILGI", "H");
    // 1600 fills two batches exactly, so an empty third one would show.
    ASSERT_TRUE(open(1600));
    EXPECT_EQ(form->edtKredi->text(), "5000");
    EXPECT_EQ(form->Label8->text(), "Vorta Bilişim");
    form->tbGonder->click();
    ASSERT_EQ(log.sends.size(), 2);
    EXPECT_EQ(log.sends[0].size(), 800);
    EXPECT_EQ(log.sends[1].size(), 800);
    EXPECT_EQ(log.sends[1].last(), "5320001599");
    EXPECT_EQ(count("SMSH"), 0);
    EXPECT_EQ(count("GORUSMELER"), 1600);
    EXPECT_EQ(dialogs.texts(), QStringList{"Mesaj gönderimi tamamlanmıştır"});
}

TEST_F(Provider, WithLoggingEachNumberIsOneExchangeAndItsIdIsLogged)
{
    log.errorOnSend = 2;
    ASSERT_TRUE(open(3));
    form->tbGonder->click();
    // The run goes on after the refusal. No id is drawn for the refused exchange, so C2 gets 101.
    ASSERT_EQ(log.sends.size(), 3);
    for (const QStringList& s : log.sends) EXPECT_EQ(s.size(), 1);
    EXPECT_EQ(rows("SELECT SMSNO, CEPTEL FROM SMSH ORDER BY REFNO"), (QStringList{"100|5320000000", "101|5320000002"}))
        << "the refused exchange logs nothing";
    EXPECT_EQ(rows("SELECT KODU FROM GORUSMELER ORDER BY GORUSNO"), (QStringList{"C0", "C2"}));
    EXPECT_EQ(dialogs.texts(), QStringList{"Hata : kota aşıldı"});
}

TEST_F(Provider, NoProviderNoAccount)
{
    // Without a factory the form still opens, with a warning; the click then fails on the account
    // data.
    smsSaglayiciSeam().reset();
    ASSERT_TRUE(open(1));
    EXPECT_EQ(dialogs.texts(), QStringList{"Sms sunucusuna bağlantı sağlanamadı"});
    dialogs.clear();
    form->tbGonder->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"SMS hesap bilgilerinde eksik bilgi var"});
}

} // namespace
