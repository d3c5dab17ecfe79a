// The non-working-day calendar: "Yıl Ekle" adding a year of days (one statement in a
// transaction, then the grid read again) over a calendar of forty years (limit 100 ms),
// beside the same statement, the count and the first page through bare Qt SQL (limit 2x).
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "fieldteams/gunhes.h"

#include "formbench.h"
#include "testing/scripteddialoghost.h"

#include <QSqlQuery>

namespace {

// Times the click that adds a year and, in the same pass, a bare SQL counterpart on the same
// calendar. The fill covers 2000 to 2039, and yilEkle works only on 2050, outside that range, so
// the filled days stay as they are. Both sides must start without 2050, so the year is deleted,
// untimed, before each of them. The medians of the two series are reported at the end.
constexpr int kYil = 2050;

void fill(vx::Database& db)
{
    for (int yil = 2000; yil < 2040; ++yil) vx::gunhesYilEkle(db, yil);
    db.refreshStatistics();
}

vx::testing::TempFirm* firm(const char* engine)
{
    return vx::bench::firm(engine, {"PARL", "YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "CALGUN"}, fill);
}

// The form's statement as it is sent, through bare Qt SQL, then what the grid reads.
int bareAdd(vx::Database& db)
{
    const vx::Dialect& d = db.dialect();
    const QString gun = d.addDays(d.typedParam(QStringLiteral(":BAS"), u'D'), QStringLiteral("gunler.n"));
    const QDate ilk(kYil, 1, 1);
    // The half-open range on TARIH also finds a stored day that carries a time of day, which an
    // equality test would miss. A day already present is left out, so sending this twice adds
    // nothing the second time.
    QSqlQuery& q = vx::bench::bare(
        db, QStringLiteral("INSERT INTO CALGUN (TARIH, ISGUN) "
                           "WITH RECURSIVE gunler(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM gunler WHERE n < :SON) "
                           "SELECT %1, CASE WHEN (gunler.n + :HAFTA) % 7 >= 5 THEN 'E' ELSE '' END FROM gunler "
                           "WHERE NOT EXISTS (SELECT 1 FROM CALGUN C WHERE C.TARIH >= %1 AND C.TARIH < %2)")
                .arg(gun, d.addDays(gun, QStringLiteral("1"))));
    db.handle().transaction();
    q.bindValue(QStringLiteral(":BAS"), d.bindValue(QDateTime(ilk, QTime(0, 0))));
    // n starts at 0, so 365 days end at n = 364.
    q.bindValue(QStringLiteral(":SON"), ilk.daysInYear() - 1);
    // Monday counts as 0, so weekends give 5 and 6. 2050 begins on a Saturday: HAFTA is 5, n = 0
    // and n = 1 get 'E', and n = 2 gives 7 % 7 = 0 and an empty mark.
    q.bindValue(QStringLiteral(":HAFTA"), ilk.dayOfWeek() - 1);
    vx::bench::bareExec(q);
    db.handle().commit();
    int n = 0;
    QSqlQuery& c = vx::bench::bare(db, QStringLiteral("SELECT COUNT(*) FROM CALGUN"));
    vx::bench::bareExec(c);
    QSqlQuery& p = vx::bench::bare(db, QStringLiteral("SELECT TARIH, ISGUN FROM CALGUN ORDER BY TARIH LIMIT 200"));
    if (!p.exec()) throw vx::DbError(QStringLiteral("bare page"));
    while (p.next()) n += p.value(1).toString().size();
    p.finish();
    return n;
}

void yilEkle(benchmark::State& state, const char* engine)
{
    vx::testing::TempFirm* f = firm(engine);
    vx::testing::SessionScope scope(f->db(), QStringLiteral("99"), QDate(2024, 3, 15));
    vx::testing::ScriptedDialogHost host;
    auto* form = new vx::Tfgunhes;
    form->show();
    std::vector<double> ours, anchors;
    for (auto _ : state) {
        vx::gunhesYilSil(f->db(), kYil);
        host.answerInput(QString::number(kYil));
        vx::bench::Stopwatch w;
        form->YilEkleClick();
        ours.push_back(w.ms());
        if (f->db().scalar("SELECT COUNT(*) FROM CALGUN WHERE TARIH >= :B", {{"B", QDateTime(QDate(kYil, 1, 1), QTime())}})
                .toInt()
            != 365)
            state.SkipWithError("the year was not added");
        // With the click's rows still there, NOT EXISTS would reject every day and the anchor
        // would time an insert of nothing.
        vx::gunhesYilSil(f->db(), kYil);
        vx::bench::Stopwatch a;
        benchmark::DoNotOptimize(bareAdd(f->db()));
        anchors.push_back(a.ms());
    }
    delete form;
    vx::bench::reportMedians(state, ours, anchors);
    state.counters["rows"] = f->db().scalar("SELECT COUNT(*) FROM CALGUN").toDouble();
    state.counters["limit_ms"] = 100;
    state.counters["limit_x"] = 2;
}

void setup()
{
    vx::bench::registerForms({{"yil_ekle", yilEkle}}, 20);
}

[[maybe_unused]] const bool registered = vx::bench::addFile("gunhes", setup);

} // namespace
