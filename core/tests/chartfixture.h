#pragma once
#include "core/hesapplani.h"
#include "core/tests/businessfixture.h"

#include <initializer_list>

namespace vx::testing {

// A firm test that writes chart-of-accounts and cost-centre rows as another program would
// leave them: the code and name alone, the levels filled as the upgrade does.
class ChartTest : public BusinessTest {
protected:
    using BusinessTest::BusinessTest;

    void accounts(std::initializer_list<const char*> codes)
    {
        for (const char* k : codes) insert("MHHESAPPLAN", {{"HESAPKODU", k}, {"HESAPADI", QString(k) + " hesabı"}});
        mhKodSeviyeleriDoldur();
    }
    void costCentres(std::initializer_list<const char*> codes)
    {
        for (const char* k : codes) insert("MHMASRAF", {{"MASMERKOD", k}, {"MASMERADI", QString(k) + " masrafı"}});
        mhKodSeviyeleriDoldur();
    }
};

} // namespace vx::testing
