/*
 * Works out when each planned maintenance visit falls due once an earlier visit of the same
 * contract was done late. The database overload reads the visits contract by contract and passes
 * each group to the overload that works on a list, which finds the period and the late visit that
 * counts, and leaves the date arithmetic to dueDate(). The grouping relies on the statement
 * returning a contract's visits next to each other.
 */
#include "fieldteams/maintenancedue.h"

#include "core/db/query.h"

#include <QDateTime>

#include <algorithm>

namespace vx {

namespace {

const QString kE = QStringLiteral("E");

bool doneLate(const MaintenanceVisit& v)
{
    return v.KAPALI && v.GITTAR.isValid() && v.BAKTAR.isValid() && v.GITTAR > v.BAKTAR;
}

// A non-null late has passed doneLate(), so both its dates are valid and the delay is at least one
// day.
QDate dueDate(const MaintenanceRules& rules, const MaintenanceVisit& v, const MaintenanceVisit* late, qint64 period)
{
    if (rules.OTELE != kE || !late || !v.BAKTAR.isValid()) return v.BAKTAR;
    qint64 delay = late->BAKTAR.daysTo(late->GITTAR);
    if (rules.OTELESURE == QLatin1String("H")) return v.BAKTAR.addDays(delay);
    if (rules.OTELESURE != kE || period <= 0) return v.BAKTAR;
    // One period is taken off once, not repeatedly: with a period of 30, a delay of 45 becomes 15,
    // 70 becomes 40, and 30 stays 30.
    if (delay > period) delay -= period;
    // The calendar step comes first and may be cut to the month's end: 31 January 2023 with a
    // delay of 3 goes to 28 February, then 3 March.
    if (period >= 29 && period <= 31) return v.BAKTAR.addMonths(1).addDays(delay);
    if (period >= 360 && period <= 366) return v.BAKTAR.addYears(1).addDays(delay);
    return v.BAKTAR.addDays(period + delay);
}

// The day of a stored date. SQLite's canonical text is read without building a date and
// time: a local date-time asks the system for its zone each time.
QDate dayValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    const QString t = v.toString();
    if (t.size() >= 10 && t.at(4) == u'-' && t.at(7) == u'-') {
        const QDate d(t.mid(0, 4).toInt(), t.mid(5, 2).toInt(), t.mid(8, 2).toInt());
        if (d.isValid()) return d;
    }
    return parseDateText(t).date();
}

} // namespace

QHash<double, QDate> maintenanceDueDates(const MaintenanceRules& rules, QList<MaintenanceVisit> visits)
{
    const auto planned = [](const MaintenanceVisit& a, const MaintenanceVisit& b) {
        if (a.BAKTAR != b.BAKTAR) return a.BAKTAR < b.BAKTAR;
        return a.BTAKIPHNO < b.BTAKIPHNO;
    };
    if (!std::is_sorted(visits.cbegin(), visits.cend(), planned)) std::stable_sort(visits.begin(), visits.end(), planned);
    QHash<double, QDate> due;
    due.reserve(visits.size());
    // Zero stands for no usable period, and two first visits on one day give it too; dueDate()
    // then keeps the planned date when OTELESURE is "E".
    const qint64 period = visits.size() < 2 || !visits[0].BAKTAR.isValid() || !visits[1].BAKTAR.isValid()
                              ? 0
                              : visits[0].BAKTAR.daysTo(visits[1].BAKTAR);
    // The latest late visit planned strictly before the current one: visits planned on the
    // same day do not see each other.
    const MaintenanceVisit* late = nullptr;
    qsizetype sameDay = 0;
    for (qsizetype i = 0; i < visits.size(); ++i) {
        if (i > 0 && visits[i].BAKTAR != visits[i - 1].BAKTAR) {
            // The day just finished is scanned only when the date changes. With two late visits on
            // 1 May and one visit on 1 June, neither May visit is moved by the other, and June
            // uses the second. The pointer stays good because the list is not changed after the
            // sort.
            for (qsizetype j = sameDay; j < i; ++j)
                if (doneLate(visits[j])) late = &visits[j];
            sameDay = i;
        }
        due.insert(visits[i].BTAKIPHNO, dueDate(rules, visits[i], late, period));
    }
    return due;
}

QHash<double, QDate> maintenanceDueDates(Database& db, const QString& contractCondition, const Params& params)
{
    QString sql = QStringLiteral("SELECT A.BTAKIPMNO, A.OTELE, A.OTELESURE, B.BTAKIPHNO, B.BAKTAR, B.GITTAR, B.KAPALI "
                                 "FROM BTAKIPM A JOIN BTAKIPH B ON B.BTAKIPMNO = A.BTAKIPMNO");
    if (!contractCondition.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + contractCondition;
    // The order of the visits index: no sort. Visits of one day are put in order by the pass.
    sql += QStringLiteral(" ORDER BY B.BTAKIPMNO, B.BAKTAR");
    Query q(db, sql);
    q.bind(params);
    q.setStreaming(true);
    q.exec();
    QHash<double, QDate> due;
    MaintenanceRules rules;
    QList<MaintenanceVisit> visits;
    double contract = 0;
    const auto flush = [&] {
        if (visits.isEmpty()) return;
        due.insert(maintenanceDueDates(rules, std::move(visits)));
        // A moved-from list has no promised content, so it is cleared before it collects the next
        // contract.
        visits.clear();
    };
    while (q.next()) {
        const double no = q.value(0).toDouble();
        // The empty test catches the first row even if its number equals the initial 0.
        if (visits.isEmpty() || no != contract) {
            flush();
            contract = no;
            rules = {q.value(1).toString().trimmed(), q.value(2).toString().trimmed()};
        }
        visits.push_back({q.value(3).toDouble(), dayValue(q.value(4)), dayValue(q.value(5)),
                          q.value(6).toString().trimmed() == kE});
    }
    // No further row follows the last contract to trigger its flush.
    flush();
    return due;
}

} // namespace vx
