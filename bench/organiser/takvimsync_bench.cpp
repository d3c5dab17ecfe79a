// The work centre's "Gönder / Al" for a user with 2,000 calendar notes against a calendar
// file of 2,000 events, on SQLite and (when VX_TEST_PG_PORT is set) PostgreSQL: 1,900 notes
// matched with their events (200 of them moved in the calendar, so the notes set them back
// and the file is written), 100 new notes sent as events, 100 events made elsewhere taken in
// as notes. Beside it, in the same run, the anchor: libical's own parse and write of the same
// file, and the run's database work as bare statements (the notes read, 100 links written,
// 100 notes inserted). Limits: 2 s, and 3 times the libical anchor plus the bare statements.
#include "core/db/query.h"
#include "core/session.h"
#include "organiser/calendarstore.h"
#include "organiser/takvimsync.h"
#include "testing/scripteddialoghost.h"

#include "benchmain.h"
#include "benchsupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <libical/ical.h>

#include <cstdlib>

namespace {

constexpr int kNotlar = 2000, kEslesen = 1900, kKayan = 200, kDis = 100;
constexpr double kButce = 2000.0;

QDateTime gun(int i) { return QDateTime(QDate(2026, 1, 1).addDays(i % 300), QTime(8 + i % 9, (i % 4) * 15)); }

void fill(vx::Database& db)
{
    db.exec("INSERT INTO PARL (PARGRP, PARKOD, PARDATA) VALUES ('ILETISIM', 'MAILSYNCMASTER', 'Vorta BYS')");
    QSqlQuery q(db.handle());
    db.handle().transaction();
    q.prepare("INSERT INTO UYARI (REFNO, KNO, TARIH, SAAT, SAAT2, ACIKLAMA, GRUP, OKUNDU, OUTLOOKID) "
              "VALUES (?, '99', ?, ?, ?, ?, 'Takvim', 'H', ?)");
    for (int i = 1; i <= kNotlar; ++i) {
        const QDateTime b = gun(i);
        q.addBindValue(i);
        q.addBindValue(QDateTime(b.date(), QTime(0, 0)));
        q.addBindValue(QDateTime(QDate(1899, 12, 30), b.time()));
        q.addBindValue(QDateTime(QDate(1899, 12, 30), b.time().addSecs(3600)));
        q.addBindValue(QStringLiteral("Müşteri ziyareti %1").arg(i));
        q.addBindValue(i <= kEslesen ? QStringLiteral("e%1@vorta").arg(i) : QString());
        q.exec();
    }
    // Other users' reminders beside them.
    q.prepare("INSERT INTO UYARI (REFNO, KNO, TARIH, ACIKLAMA, GRUP, OKUNDU) VALUES (?, ?, ?, 'Bakım', 'Bakım', 'H')");
    for (int i = 1; i <= 20000; ++i) {
        q.addBindValue(100000 + i);
        q.addBindValue(QString::number(i % 50));
        q.addBindValue(gun(i));
        q.exec();
    }
    db.handle().commit();
}

// The calendar at the start of each run.
QByteArray takvimMetni(const QString& yol)
{
    QFile::remove(yol);
    vx::IcalTakvim t(yol);
    for (int i = 1; i <= kEslesen + kDis; ++i) {
        vx::TakvimOlayi e;
        const bool dis = i > kEslesen;
        e.uid = dis ? QStringLiteral("d%1@ornek").arg(i) : QStringLiteral("e%1@vorta").arg(i);
        e.refno = dis ? QString() : QString::number(i);
        e.ozet = dis ? QStringLiteral("Dışarıda yazılmış olay %1").arg(i) : QStringLiteral("Müşteri ziyareti %1").arg(i);
        e.baslangic = gun(i).addSecs(i <= kKayan ? 3600 : 0);
        e.bitis = e.baslangic.addSecs(3600);
        e.teslim = e.baslangic.toUTC();
        e.hatirlat = !dis;
        e.hatirlatDakika = 15;
        t.olustur(e);
    }
    return t.metin();
}

void yaz(const QString& yol, const QByteArray& b)
{
    QFile f(yol);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(b);
}

// libical alone: the file parsed, written back as text, saved through a temporary file.
void icalCapa(const QString& yol, const QString& hedef)
{
    QFile f(yol);
    f.open(QIODevice::ReadOnly);
    const QByteArray ham = f.readAll();
    icalcomponent* c = icalparser_parse_string(ham.constData());
    int olay = 0;
    for (icalcomponent* e = icalcomponent_get_first_component(c, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(c, ICAL_VEVENT_COMPONENT))
        ++olay;
    benchmark::DoNotOptimize(olay);
    char* s = icalcomponent_as_ical_string_r(c);
    QSaveFile o(hedef);
    o.open(QIODevice::WriteOnly);
    o.write(s);
    o.commit();
    std::free(s);
    icalcomponent_free(c);
}

// The run's database work as bare statements: the notes read, the links in one transaction,
// each taken-in note in a transaction of its own. Its rows are removed afterwards, untimed.
double dbCapa(vx::Database& db)
{
    vx::bench::Stopwatch w;
    QSqlQuery s(db.handle());
    s.prepare("SELECT REFNO, OUTLOOKID, ACIKLAMA, TARIH, SAAT, SAAT2 FROM UYARI WHERE GRUP='Takvim' AND KNO=? ORDER BY REFNO");
    s.addBindValue(QStringLiteral("99"));
    vx::bench::bareRead(s);
    db.handle().transaction();
    QSqlQuery u(db.handle());
    u.prepare("UPDATE UYARI SET OUTLOOKID=? WHERE REFNO=?");
    for (int i = 0; i < kNotlar - kEslesen; ++i) {
        u.addBindValue(QStringLiteral("yeni-%1").arg(i));
        u.addBindValue(kEslesen + 1 + i);
        u.exec();
    }
    db.handle().commit();
    QSqlQuery n(db.handle());
    n.prepare("INSERT INTO UYARI (REFNO, OUTLOOKID, KNO, SAAT, SAAT2, ACIKLAMA, GRUP, TARIH, OKUNDU) "
              "VALUES (?, ?, '99', ?, ?, ?, 'Takvim', ?, 'H')");
    for (int i = 0; i < kDis; ++i) {
        db.handle().transaction();
        n.addBindValue(900000 + i);
        n.addBindValue(QStringLiteral("d%1@ornek").arg(i));
        n.addBindValue(QDateTime(QDate(1899, 12, 30), QTime(9, 0)));
        n.addBindValue(QDateTime(QDate(1899, 12, 30), QTime(10, 0)));
        n.addBindValue(QStringLiteral("Dışarıda yazılmış olay %1").arg(i));
        n.addBindValue(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        n.exec();
        db.handle().commit();
    }
    const double ms = w.ms();
    db.exec("DELETE FROM UYARI WHERE REFNO>=900000 AND REFNO<900100");
    return ms;
}

void esitle(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = nullptr;
    try {
        f = vx::bench::firm(engine, {"PARL", "NOLAR", "KULLAN", "UYARI"}, fill);
    } catch (const vx::DbError& e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    vx::Database& db = f->db();
    db.refreshStatistics();
    vx::testing::SessionScope scope(db, QStringLiteral("99"), QDate(2026, 12, 20));
    vx::testing::ScriptedDialogHost host;
    QTemporaryDir temp;
    const QString yol = temp.filePath(QStringLiteral("Takvim.ics"));
    const QByteArray ilk = takvimMetni(yol);
    std::vector<double> ours, ical, bare;
    for (auto _ : state) {
        // Back to the start: the calendar as it was, the new notes unsent, the taken-in ones gone.
        yaz(yol, ilk);
        db.exec("DELETE FROM UYARI WHERE GRUP='Takvim' AND REFNO>:N", {{"N", kNotlar}});
        db.exec("UPDATE UYARI SET OUTLOOKID='' WHERE REFNO>:N AND REFNO<=:M", {{"N", kEslesen}, {"M", kNotlar}});
        vx::bench::Stopwatch w;
        const vx::TakvimSonucu s = vx::takvimDosyasiEsitle(db, yol, QStringLiteral("99"));
        const double ms = w.ms();
        if (!s.tamam || s.olusturulanOlay != kNotlar - kEslesen || s.eklenenNot != kDis || s.guncellenenOlay != kKayan
            || !host.texts().isEmpty()) {
            const std::string m = QStringLiteral("unexpected run: %1 sent, %2 set, %3 taken in; %4")
                                      .arg(s.olusturulanOlay)
                                      .arg(s.guncellenenOlay)
                                      .arg(s.eklenenNot)
                                      .arg(host.texts().join(u'/'))
                                      .toStdString();
            state.SkipWithError(m.c_str());
            break;
        }
        ours.push_back(ms);
        yaz(yol, ilk);
        vx::bench::Stopwatch a;
        icalCapa(yol, temp.filePath(QStringLiteral("capa.ics")));
        ical.push_back(a.ms());
        bare.push_back(dbCapa(db));
        state.SetIterationTime(ms / 1000.0);
    }
    const double om = vx::bench::median(ours), im = vx::bench::median(ical), bm = vx::bench::median(bare);
    vx::bench::reportAnchor(state, om, im + bm);
    state.counters["ours_median_ms"] = om;
    state.counters["libical_ms"] = im;
    state.counters["statements_ms"] = bm;
    state.counters["limit_ms"] = 3 * im + bm;
    state.counters["budget_ms"] = kButce;
}

void setup()
{
    vx::bench::registerRuns({{"TakvimGonderAl2000x2000", esitle, 10}});
}

[[maybe_unused]] const bool registered = vx::bench::addFile("takvimsync", setup);

} // namespace
