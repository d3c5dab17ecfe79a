#pragma once
// Data the output tests share.
#include "core/dataset/dataset.h"

namespace vx::testing {

// Two accounts, K1 "Birinci A.Ş." and K2 "Özgür İnşaat", the cursor on the first.
inline void twoAccounts(DataSet& accounts)
{
    accounts.addField(QStringLiteral("KODU"), u'V', 20);
    accounts.addField(QStringLiteral("UNVAN"), u'V', 60);
    accounts.Open();
    accounts.appendRow({QStringLiteral("K1"), QStringLiteral("Birinci A.Ş.")});
    accounts.appendRow({QStringLiteral("K2"), QStringLiteral("Özgür İnşaat")});
    accounts.First();
}

} // namespace vx::testing
