#pragma once
#include "core/raporyazdir.h"

#include <QDate>
#include <QString>

#include <array>
#include <memory>

namespace vx {

class Database;
class DataSet;

// The filters of the account movement report; an end left blank leaves its side open.
struct MovementListOptions {
    QDate from, to;                     // movement dates, both days included
    QString koduFrom, koduTo;           // account code
    QString ozelFrom, ozelTo;           // the account's special code 1
    QString chOzelFrom, chOzelTo;       // the movement's special code
    QString grupFrom, grupTo;           // the account's group code
    QString icinsi;                     // movement kind ("N", "F", "D"), exactly
};

// The movements in date order across every account with the debit and credit columns and
// one running balance per session currency over the whole list (`frxDBDataset1`), and the
// totals per currency and in local currency (`frxDBToplam`, one row).
class MovementList {
public:
    MovementList(Database& db, const MovementListOptions& o);
    ~MovementList();
    DataSet& rows() const { return *m_rows; }
    DataSet& totals() const { return *m_totals; }
    // The delivered design "R_CARIHAREKETLISTESI" with the datasets and the currency codes.
    RaporYazdirIstegi request() const;

private:
    std::unique_ptr<DataSet> m_rows, m_totals;
};

inline constexpr auto kCariHareketDizayn = "R_CARIHAREKETLISTESI";

// The one row of the totals of the four session currencies in their column order (XDOVKODn,
// XBORCn, XALACAKn, XBAKIYEn = credits minus debits) and in local currency (XTUTARTL).
void fillCurrencyTotals(DataSet& t, const std::array<QString, 4>& codes, const std::array<double, 4>& debit,
                        const std::array<double, 4>& credit, double tl, const QString& format);

} // namespace vx
