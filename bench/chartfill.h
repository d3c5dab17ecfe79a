#pragma once
// A chart of 10,000 accounts in four levels for the ledger benchmarks: 100 main accounts
// 100 .. 199, ten under each, eight under each of those, and one posting account ".99" under
// each of the first 900 third-level accounts.
#include "core/db/database.h"

#include "benchsupport.h"

namespace vx::bench {

inline constexpr int kChartSecond = 1000;
inline constexpr int kChartThird = 8000;
inline constexpr int kChartFourth = 900;

// The code of third-level account number J (0 .. 7,999), as SQL over the expression J.
inline QString thirdLevelCode(const QString& j)
{
    return QStringLiteral("CAST(100 + (%1) / 80 AS VARCHAR(3)) || '.0' || CAST(((%1) / 8) %% 10 AS VARCHAR(2)) "
                          "|| '.0' || CAST((%1) %% 8 AS VARCHAR(2))")
        .arg(j)
        .replace(QStringLiteral("%%"), QStringLiteral("%"));
}

// The code of fourth-level (posting) account number J (0 .. 899), as SQL over J.
inline QString postingCode(const QString& j)
{
    return thirdLevelCode(j) + QStringLiteral(" || '.99'");
}

inline void chartAccounts(Database& db, int n, const QString& code, const QString& parent, const QString& main)
{
    db.exec("INSERT INTO MHHESAPPLAN (HESAPKODU, HESAPADI, AKTIF, USTHESAPKODU, ANAHESAPKODU) " + numbers(n)
            + QStringLiteral("SELECT %1, 'Hesap ' || CAST(I AS VARCHAR(10)), 'E', %2, %3 FROM N").arg(code, parent, main));
}

// The 10,000 accounts, inside the caller's transaction.
inline void fillChart(Database& db)
{
    const QString main = QStringLiteral("CAST(99 + I AS VARCHAR(3))");
    chartAccounts(db, 100, main, main, main);
    const QString main2 = QStringLiteral("CAST(100 + (I - 1) / 10 AS VARCHAR(3))");
    chartAccounts(db, kChartSecond, main2 + QStringLiteral(" || '.0' || CAST((I - 1) % 10 AS VARCHAR(2))"), main2, main2);
    const QString main3 = QStringLiteral("CAST(100 + (I - 1) / 80 AS VARCHAR(3))");
    const QString parent3 = main3 + QStringLiteral(" || '.0' || CAST(((I - 1) / 8) % 10 AS VARCHAR(2))");
    chartAccounts(db, kChartThird, thirdLevelCode("I - 1"), parent3, main3);
    chartAccounts(db, kChartFourth, postingCode("I - 1"), thirdLevelCode("I - 1"), main3);
}

} // namespace vx::bench
