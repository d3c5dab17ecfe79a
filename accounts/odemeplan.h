#pragma once
#include <QDate>
#include <QString>

#include <utility>
#include <vector>

namespace vx {

class Database;
class DataSet;

// What the instalment generator is given: total, down payment, count, interval in days,
// first due date and collection date.
struct PlanGeneratorInput {
    double toplam = 0;
    double odenen = 0;
    int taksit = 0;
    int aralik = 0;
    QDate ilkVade;
    QDate tahsilat;
};

// The generator's checks in their order; the first failing one's message, else empty.
QString planGeneratorCheck(const PlanGeneratorInput& in);

struct PlanInstalment {
    QDate vade;
    double tutar = 0;
    QDate tahsilat;
};
// The instalments of (total - paid) ÷ count, due every interval days from the first due
// date. Each is rounded to `decimals` and the rounding goes on the last one, so that the
// instalments add up to the planned amount.
std::vector<PlanInstalment> planInstalments(const PlanGeneratorInput& in, int decimals);

// The generator's count and interval from the payment terms (ODEMESEKLI); a code without a
// row gives 0 and 30.
std::pair<int, int> planTermDefaults(Database& db, const QString& odemeSekli);

// The instalment checks of a save, row by row in grid order: the first failing row (its
// RecNo) and its message, or 0 and empty.
std::pair<int, QString> planInstalmentCheck(DataSet& lines);

// The payment ways an instalment takes.
inline constexpr auto kOdemeSekilleri = "NCSBH";

} // namespace vx
