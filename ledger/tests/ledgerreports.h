#pragma once
#include "ledger/tests/ledgerfixture.h"

namespace vx::testing {

// The ledger fixture with the reports' delivered layouts and lines with amounts.
class LedgerReportTest : public LedgerTest {
protected:
    LedgerReportTest()
    {
        copyDeliveredRows(db(), "YRAPHARM",
                          "RKODU IN ('L_MHMIZAN', 'R_MUH_MIZAN_RAPORU', 'R_MUH_MASRAF_DURUM', 'R_MUH_MASRAF_EKSTRE')");
    }
    // A voucher line of local-currency debit and credit.
    void post(const QString& column, const QString& code, const QDateTime& tarih, double borc, double alacak,
              const char* tur = "54", const QString& hesap = QString())
    {
        ++m_refno;
        Params p{{"REFNO", m_refno}, {"FISNO", m_refno}, {"FISTURU", tur}, {"TARIH", tarih},
                 {"BORCTL", borc},   {"ALACAKTL", alacak}, {"ACIKLAMA", QStringLiteral("satır %1").arg(m_refno)},
                 {column, code}};
        if (!hesap.isEmpty()) p.push_back({"HESAPKODU", hesap});
        insert("MHFISH", p);
    }

private:
    double m_refno = 0;
};

} // namespace vx::testing
