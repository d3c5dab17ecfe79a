// The mail centre opened on an account holding 100,000 mails (96,000 in its inbox, one in
// ten unread, the rest in the other folders), on SQLite and (when VX_TEST_PG_PORT is set)
// PostgreSQL: the time to the first screen, the tree with every folder's unread count and
// the inbox's first page shown with its first mail. Beside it, in the same run, the anchor:
// the bare first page of the inbox, its count and the tree's unread counts as plain
// statements. Limit: 2 times the anchor ("ratio" and "limit" in the output).
#include "core/mailsifre.h"
#include "core/db/query.h"
#include "core/session.h"
#include "messaging/mailcenter.h"
#include "testing/scripteddialoghost.h"

#include "benchmain.h"
#include "benchsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <vmime/platforms/posix/posixHandler.hpp>
#include <vmime/vmime.hpp>

namespace {

constexpr int kMails = 100000;
constexpr double kLimit = 2.0;
const QString kHesap = QStringLiteral("satis@vorta.com.tr");

void fill(vx::Database& db)
{
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('ILETISIM', 'MAILYONTEM', 'Vorta BYS')");
    db.exec("INSERT INTO MAILACCOUNT (REFNO, KNO, POP3ACCOUNT) VALUES (1, '99', :A)", {{"A", kHesap}});
    db.exec("INSERT INTO MAILACCOUNT (REFNO, KNO, POP3ACCOUNT) VALUES (2, '99', 'yedek@vorta.com.tr')");
    QSqlQuery q(db.handle());
    db.handle().transaction();
    q.prepare("INSERT INTO MAILMESSAGE (MAILID, MAILACCOUNT, MAILMSGID, FOLDERID, PRIORITY, MSGDATE, CREATEDATE, "
              "RECIPIENTS, SUBJECT, FROMADDRESS, FROMNAME, BODYFORMAT, WASREAD, WASDELETE, WASSEND, ISDRAFT, ISYOURMAIL) "
              "VALUES (?, ?, ?, ?, 3, ?, ?, ?, ?, ?, ?, 1, ?, 'H', 'H', 'H', 'H')");
    const QDateTime t0(QDate(2024, 1, 1), QTime(0, 0));
    for (int i = 1; i <= kMails; ++i) {
        q.addBindValue(i);
        q.addBindValue(kHesap);
        q.addBindValue(QStringLiteral("<m%1@ornek.com>").arg(i));
        q.addBindValue(i % 20 == 0 ? -1 - (i / 20) % 5 : -1);
        q.addBindValue(t0.addSecs(i * 60));
        q.addBindValue(t0);
        q.addBindValue(kHesap);
        q.addBindValue(QStringLiteral("Konu %1").arg(i));
        q.addBindValue(QStringLiteral("k%1@ornek.com").arg(i));
        q.addBindValue(QStringLiteral("Kişi %1").arg(i));
        q.addBindValue(i % 10 == 0 ? QStringLiteral("H") : QStringLiteral("E"));
        q.exec();
    }
    db.handle().commit();
}

// The first screen as bare statements: the inbox's count and first page, the unread counts.
void bare(vx::Database& db)
{
    for (const char* acc : {"yedek@vorta.com.tr", "satis@vorta.com.tr"})
        for (int f = -1; f >= -5; --f) {
            QSqlQuery c(db.handle());
            c.prepare("SELECT COUNT(*) FROM MAILMESSAGE WHERE MAILACCOUNT = ? AND FOLDERID = ? AND "
                      "COALESCE(WASREAD, 'H') <> 'E'");
            c.addBindValue(QString::fromLatin1(acc));
            c.addBindValue(f);
            vx::bench::bareRead(c);
        }
    QSqlQuery n(db.handle());
    n.prepare("SELECT COUNT(*) FROM MAILMESSAGE WHERE MAILACCOUNT = ? AND FOLDERID = -1");
    n.addBindValue(kHesap);
    vx::bench::bareRead(n);
    QSqlQuery p(db.handle());
    p.prepare("SELECT * FROM MAILMESSAGE WHERE MAILACCOUNT = ? AND FOLDERID = -1 ORDER BY MSGDATE DESC, MAILID DESC "
              "LIMIT 200");
    p.addBindValue(kHesap);
    vx::bench::bareRead(p);
}

void open(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = nullptr;
    try {
        f = vx::bench::firm(engine, {"PARL", "NOLAR", "KULLAN", "YRAPHAR", "YRAPHARM", "MAILACCOUNT", "MAILFOLDER",
                                     "MAILMESSAGE", "MAILMSGPART", "MAILMSGRCPTN"},
                            fill);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    vx::Database& db = f->db();
    db.refreshStatistics();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 19));
    vx::testing::ScriptedDialogHost host;
    QTemporaryDir temp;
    vx::session().MailTempKlasoru = temp.path();
    const int inbox =
        db.scalar("SELECT COUNT(*) FROM MAILMESSAGE WHERE MAILACCOUNT = :A AND FOLDERID = -1", {{"A", kHesap}}).toInt();
    std::vector<double> ours, anchor;
    for (auto _ : state) {
        vx::bench::Stopwatch w;
        vx::TfMailCenter* c = vx::MailCenterAc();
        QApplication::processEvents();
        const double ms = w.ms();
        if (!c || c->tmpMail().RecordCount() != inbox || c->g.edtSubject->text().isEmpty()) {
            state.SkipWithError("the inbox was not shown");
            delete c;
            break;
        }
        delete c;
        ours.push_back(ms);
        vx::bench::Stopwatch a;
        bare(db);
        anchor.push_back(a.ms());
        state.SetIterationTime(ms / 1000.0);
    }
    const double om = vx::bench::median(ours), am = vx::bench::median(anchor);
    vx::bench::reportAnchor(state, om, am);
    state.counters["ours_median_ms"] = om;
    state.counters["ratio"] = am > 0 ? om / am : 0;
    state.counters["limit"] = kLimit;
}

void setup()
{
    vmime::platform::setHandler<vmime::platforms::posix::posixHandler>();
    vx::bench::registerRuns({{"MailCentreOpen100k", open, 10}});
}

[[maybe_unused]] const bool registered = vx::bench::addFile("mailcenter", setup);

} // namespace
