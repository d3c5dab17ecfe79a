// One text to 2,000 recipients through the SMS composer, with logging on, against a loopback
// gateway peer, on SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL. The composer asks for
// the credit before every recipient and sends once at the end; its rows go in one
// transaction. The anchor: as many bare round trips to the same peer through the gateway
// library plus the bare inserts of the same SMSH rows in one transaction. Limit: 2x.
#include "core/dmderi.h"
#include "core/installsettings.h"
#include "core/db/query.h"
#include "messaging/registerforms.h"
#include "messaging/sendsms.h"
#include "smsgateway/quobitsms.h"
#include "testing/scripteddialoghost.h"
#include "testserver.h"

#include "benchmain.h"
#include "benchsupport.h"

#include <QApplication>
#include <QSqlQuery>
#include <QToolButton>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sizes the recipient lists, both peer scripts, the row check and the anchor's inserts, so the two
// sides stay at the same scale.
constexpr int kRecipients = 2000;
constexpr double kLimit = 2.0;

using vx::test::Answer;

// Builds the peer's answers in order: the credit replies first, then, with send set, one message
// ID and one more credit reply. script(2001, true) gives 2,001 + 2 = 2,003 answers; script(2002,
// false) gives 2,002 credit replies and no ID.
std::vector<Answer> script(int credits, bool send)
{
    std::vector<Answer> a(credits, Answer::reply("100000\r\nVORTA\r\n"));
    if (send) {
        a.push_back(Answer::reply("ID: 4711"));
        a.push_back(Answer::reply("100000\r\nVORTA\r\n"));
    }
    return a;
}

// Each pass times one click of the send button and then the anchor. ours and anchor add up
// milliseconds over the passes and are divided by the number of passes at the end.
void smsSend(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = nullptr;
    try {
        f = vx::bench::firm(engine, {"PARL", "NOLAR", "LOGBILGI", "SMS", "SMSH", "YRAPHAR", "YRAPHARM", "KULLAN", "PERS"},
                            [](vx::Database& db) {
                                db.exec("INSERT INTO SMS (SMSACCOUNT, SMSUSER, SMSPASS) VALUES ('VORTA', 'vorta', :P)",
                                        {{"P", vx::InstallSettings::encipher("s")}});
                                for (const char* p : {"SMSSERVERTIP=QUOBIT", "SMSLOGBILGI=E"}) {
                                    const QStringList kv = QString::fromLatin1(p).split('=');
                                    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('GENEL', :K, :V)",
                                            {{"K", kv[0]}, {"V", kv[1]}});
                                }
                            });
    } catch (const vx::DbError& e) {
        // A firm that cannot be built skips this engine with the database's message instead of
        // ending the whole run.
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db, "99", QDate(2024, 3, 15));
    vx::registerMessagingForms();
    QStringList codes, names, numbers;
    for (int i = 0; i < kRecipients; ++i) {
        codes << QString("P%1").arg(i);
        names << QString("Alıcı %1").arg(i);
        // Gives 5320000000 to 5320001999: ten digits, and a different number for each recipient.
        numbers << QString("5%1").arg(320000000 + i);
    }
    double ours = 0, anchor = 0;
    for (auto _ : state) {
        // The row check below counts the whole table, so the rows of an earlier pass must go
        // first.
        db.exec("DELETE FROM SMSH");
        vx::testing::ScriptedDialogHost host;
        double ms = 0;
        {
            vx::test::TestServer peer(script(kRecipients + 1, true));
            // The address is known only once the peer exists, and it has to be in place before the
            // form is used.
            qputenv("QUOBITSMS_GATEWAY", QByteArray::fromStdString(peer.address()));
            auto* form = vx::sendsmsAc(codes, names, numbers, "P", "SMS", "Toplantı yarın 09:00", 0, 0, 0, nullptr, false);
            form->IptalEdildi = [] { return false; };
            // click() runs its handlers before it returns, so the clock covers the send itself.
            // Starting the peer and opening the form stay outside.
            const auto a = std::chrono::steady_clock::now();
            form->tbGonder->click();
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
            delete form;
        }
        // A short count fails the run with the dialog texts the host collected. break, unlike
        // return, still reaches the removal of the variable below.
        if (db.scalar("SELECT COUNT(*) FROM SMSH").toInt() != kRecipients) {
            state.SkipWithError(("rows missing: " + host.texts().join(" | ")).toStdString().c_str());
            break;
        }
        ours += ms;
        // The anchor: the same round trips and the same rows, bare.
        db.exec("DELETE FROM SMSH");
        {
            // 2,000 + 2 credit replies, one for each turn of the round trip loop below. The
            // composer's peer has already gone out of scope.
            vx::test::TestServer peer(script(kRecipients + 2, false));
            qputenv("QUOBITSMS_GATEWAY", QByteArray::fromStdString(peer.address()));
            vx::bench::Stopwatch w;
            for (int i = 0; i < kRecipients + 2; ++i) {
                QuobitSMSGateway* g = Gateway_create();
                // The reply is released through the library's own free function, and before the
                // gateway it came from is destroyed.
                QuobitSMS_free(Gateway_getinfo(g, "vorta-", "s"));
                Gateway_destroy(g);
            }
            QSqlQuery q(db.handle());
            db.handle().transaction();
            q.prepare("INSERT INTO SMSH (REFNO, SMSNO, TARIH, KNO, CEPTEL, SMSTEXT) VALUES (?, ?, ?, ?, ?, ?)");
            for (int i = 0; i < kRecipients; ++i) {
                // Values bind by position, so these six calls must keep the column order of the
                // INSERT. After exec() the next addBindValue starts again at the first
                // placeholder.
                q.addBindValue(double(i + 1));
                q.addBindValue(QStringLiteral("4711"));
                q.addBindValue(QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
                q.addBindValue(QStringLiteral("99"));
                q.addBindValue(numbers[i].mid(0));
                q.addBindValue(QStringLiteral("Toplantı yarın 09:00"));
                q.exec();
            }
            db.handle().commit();
            anchor += w.ms();
        }
        // Takes seconds, hence the division. The value holds the click alone, without the anchor.
        state.SetIterationTime(ms / 1000.0);
    }
    // The last peer is gone, so its address must not reach benchmarks that run later in the same
    // process.
    qunsetenv("QUOBITSMS_GATEWAY");
    const double n = double(state.iterations());
    vx::bench::reportAnchor(state, ours / n, anchor / n);
    state.counters["limit"] = kLimit;
}

void setup()
{
    vx::bench::registerRuns({{"SmsSend2000", smsSend, 3}});
}

// Initialising this constant is what adds the file to the bench program; its value is not read.
[[maybe_unused]] const bool registered = vx::bench::addFile("sms", setup);

} // namespace
