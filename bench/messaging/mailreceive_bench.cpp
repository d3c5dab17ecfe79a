// 1,000 mails received from a loopback POP3 peer into the mail store, with 100,000 account
// cards behind the address lookup, on SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL.
// Each mail's sender is on a card (found through the EMAIL index); every mail is addressed
// to the account itself. The anchor: the same TOP and RETR exchanges with the same peer,
// bare, in the same run. Reported: mails per second; limit 50 a second.
#include "core/mailsifre.h"
#include "core/db/query.h"
#include "messaging/mailtask.h"
#include "messaging/tests/mailpeers.h"
#include "testing/sessionscope.h"

#include "benchmain.h"
#include "benchsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>

#include <vmime/platforms/posix/posixHandler.hpp>
#include <vmime/vmime.hpp>

namespace {

constexpr int kMails = 1000;
constexpr int kCards = 100000;
// Only written to the counters as limit_per_s; a slower run is not failed here.
constexpr double kLimitPerSecond = 50;
const QString kHesap = QStringLiteral("satis@vorta.com.tr");

QByteArray mail(int i)
{
    return QStringLiteral("Message-ID: <bench%1@ornek.com>\r\nFrom: \"Kart %1\" <kart%2@ornek.com>\r\nTo: %3\r\n"
                          "Subject: Sipariş %1\r\nDate: Fri, 15 Mar 2024 10:30:00 +0300\r\nMIME-Version: 1.0\r\n"
                          "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
                          "Merhaba, %1 numaralı siparişimiz hakkında bilgi rica ederiz.\r\n")
        .arg(i)
        .arg(i * 97 % kCards)
        .arg(kHesap)
        .toUtf8();
}

// The peer's TOP and RETR for every mail, through the mail library, nothing stored.
void bareFetch(int port)
{
    auto session = vmime::net::session::create();
    auto store = session->getStore(vmime::utility::url("pop3", "127.0.0.1", port));
    store->setProperty("options.need-authentication", true);
    store->setProperty("auth.username", std::string("satis"));
    store->setProperty("auth.password", std::string("gizli"));
    store->connect();
    auto folder = store->getDefaultFolder();
    folder->open(vmime::net::folder::MODE_READ_WRITE);
    const size_t n = folder->getMessageCount();
    auto msgs = folder->getMessages(vmime::net::messageSet::byNumber(1, n));
    folder->fetchMessages(msgs, vmime::net::fetchAttributes(vmime::net::fetchAttributes::UID));
    // Message numbers start at 1 and the vector at 0, hence k - 1. Counting down to 1 also keeps
    // the unsigned k from wrapping below zero.
    for (size_t k = n; k >= 1; --k) {
        // The header fetch causes the TOP and the extract below the RETR, so each mail costs two
        // exchanges.
        folder->fetchMessage(msgs[k - 1], vmime::net::fetchAttributes(vmime::net::fetchAttributes::FULL_HEADER));
        std::string raw;
        vmime::utility::outputStreamStringAdapter out(raw);
        msgs[k - 1]->extract(out);
    }
    store->disconnect();
}

void receive(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = nullptr;
    try {
        f = vx::bench::firm(engine, {"PARL", "NOLAR", "KULLAN", "KART", "KARTYETKILI", "MAILACCOUNT", "MAILMESSAGE",
                                     "MAILMSGPART", "MAILMSGRCPTN"},
                            [](vx::Database& db) {
                                QSqlQuery q(db.handle());
                                // One transaction around all the card inserts, since a commit per
                                // row would make the filling far slower.
                                db.handle().transaction();
                                q.prepare("INSERT INTO KART (KODU, CKP, FIRMA, EMAIL) VALUES (?, 'K', ?, ?)");
                                for (int i = 0; i < kCards; ++i) {
                                    q.addBindValue(QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')));
                                    q.addBindValue(QStringLiteral("Firma %1").arg(i));
                                    q.addBindValue(QStringLiteral("kart%1@ornek.com").arg(i));
                                    q.exec();
                                }
                                db.handle().commit();
                                db.exec("INSERT INTO MAILACCOUNT (REFNO, KNO, POP3ACCOUNT, POP3SERVER, POP3USER, "
                                        "POP3PASS, MAILCOPY) VALUES (1, '99', :A, '127.0.0.1', 'satis', :P, 'E')",
                                        {{"A", kHesap}, {"P", vx::mailSifreSifrele("gizli")}});
                            });
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    vx::Database& db = f->db();
    vx::testing::SessionScope scope(db, "99", QDate(2024, 3, 15));
    vx::test::ScriptPeer peer;
    QDir().mkpath(peer.file("kutu"));
    for (int i = 0; i < kMails; ++i) {
        // Padding to five digits makes the names sort in mail order, 00000.eml to 00999.eml. Each
        // file is closed at the end of its pass, so all are written out before the peer starts.
        QFile m(peer.file(QStringLiteral("kutu/%1.eml").arg(i, 5, 10, QLatin1Char('0'))));
        m.open(QIODevice::WriteOnly);
        m.write(mail(i));
    }
    // The user and password must match both the account row and the ones in bareFetch.
    if (!peer.start("pop3peer.py", {peer.file("kutu"), peer.file("pop3.log"), "satis", "gizli"})) {
        state.SkipWithError("the POP3 peer did not start");
        return;
    }
    // The port is known only once the peer runs, so the account row was inserted without it.
    db.exec("UPDATE MAILACCOUNT SET POP3PORT = :P", {{"P", peer.port()}});
    double ours = 0, anchor = 0;
    for (auto _ : state) {
        // Each pass starts from empty mail tables, because the check below expects exactly kMails
        // rows. The deletes are outside the measured time.
        for (const char* t : {"MAILMESSAGE", "MAILMSGPART", "MAILMSGRCPTN"}) db.exec(QStringLiteral("DELETE FROM ") + t);
        vx::MailGorevDurumu d;
        QStringList errors;
        d.durum = [](const QString&) {};
        d.yuzde = [](int) {};
        d.mesaj = [](const QString&) {};
        // Errors are collected only to explain a failed count in the skip message.
        d.hata = [&](const QString& e) { errors << e; };
        vx::bench::Stopwatch w;
        vx::mailAlHesap(db, "99", kHesap, d);
        const double ms = w.ms();
        const int stored = db.scalar("SELECT COUNT(*) FROM MAILMESSAGE").toInt();
        // Each mail must leave one such row with a code, so a run whose card lookup failed is not
        // reported as a fast one. A NULL KODU fails the comparison too and counts as missing.
        const int coded = db.scalar("SELECT COUNT(*) FROM MAILMSGRCPTN WHERE RECIPIENTTYPE = -1 AND KODU <> ''").toInt();
        if (stored != kMails || coded != kMails) {
            state.SkipWithError(("mails missing: " + errors.join(" | ")).toStdString().c_str());
            break;
        }
        ours += ms;
        vx::bench::Stopwatch a;
        bareFetch(peer.port());
        anchor += a.ms();
        // Only the receiving time is handed over; the deletes, the checks and the anchor stay out
        // of it.
        state.SetIterationTime(ms / 1000.0);
    }
    const double n = double(state.iterations());
    vx::bench::reportAnchor(state, ours / n, anchor / n);
    // Uses the mean per pass: 20,000 ms over 2 passes is 10,000 ms each, or 100 mails a second.
    state.counters["mails_per_s"] = kMails / (ours / n / 1000.0);
    state.counters["anchor_mails_per_s"] = kMails / (anchor / n / 1000.0);
    state.counters["limit_per_s"] = kLimitPerSecond;
}

void setup()
{
    // VMime needs its platform handler before the first session is created.
    vmime::platform::setHandler<vmime::platforms::posix::posixHandler>();
    vx::bench::registerRuns({{"MailReceive1000", receive, 2}});
}

// The initializer runs before main, which is how the benchmark gets listed without being called
// from elsewhere.
[[maybe_unused]] const bool registered = vx::bench::addFile("mailreceive", setup);

} // namespace
