/*
 * Prepares the firm's database for the cash flow and payment plan tests and offers one insert
 * helper per kind of record. The constructor creates the extra tables, copies the delivered screen
 * and layout rows and sets the login day; after that a test adds the records it needs. The helpers
 * book everything in TL with TUTAR equal to TUTARTL, so other currencies need a direct insert.
 */
#pragma once
#include "finance/tests/moneydocsfixture.h"

#include "core/session.h"

namespace vx::testing {

// The money firm with the estimated rows, invoices, loans and payment plans, their screens
// and layouts; the login day 15 March 2024.
class NakitAkisTest : public MoneyDocsTest {
protected:
    NakitAkisTest()
    {
        firm.createTables({"CARIHARGG", "STKFIS", "KRM", "KRH", "ODEMEPLNM", "ODEMEPLNH", "PARL2"});
        copyDeliveredRows(db(), "YITML", "XOBJ='1405'");
        copyDeliveredRows(db(), "YRAPHARM",
                          "RKODU IN ('L_NAKITAKISI', 'L_NAKITAKISI_HAFTA', 'L_NAKITAKISI_AY', 'L_CARIHARGG', "
                          "'L_ODEMEPLN2LIST', 'R_ODEMEPLN_HAFTALIK')");
        session().OturumTarihi = day(2024, 3, 15);
    }
    // Side A counts as inflow and side B as outflow; the amount itself is given without a sign.
    void estimated(double refno, const QDateTime& tarih, const char* ba, double tl, const QString& kodu = QString(),
                   const QString& aciklama = QString())
    {
        insert("CARIHARGG", {{"REFNO", refno}, {"TARIH", tarih}, {"BA", ba}, {"DOVKOD", "TL"}, {"TUTAR", tl},
                             {"TUTARTL", tl}, {"KODU", kodu}, {"ACIKLAMA", aciklama}});
    }
    // A cheque card with its status movements in order.
    void cheque(double erefno, const char* fircek, const QDateTime& vade, double tl, QStringList durumlar)
    {
        insert("CEKM", {{"EREFNO", erefno}, {"FIRCEK", fircek}, {"VADE", vade}, {"TUTARTL", tl}, {"TUTAR", tl},
                        {"DOVKOD", "TL"}});
        // The rising number gives the statuses their order, so the last entry of durumlar is the
        // cheque's present state.
        for (const QString& d : durumlar)
            insert("CEKH", {{"EHREFNO", ++m_ehrefno}, {"EREFNO", erefno}, {"BOREFNO", 1}, {"DURUM", d}});
    }
    void invoice(double fisno, const char* tur, const char* kodu, const QDateTime& vade, double tutar)
    {
        insert("STKFIS", {{"FISNO", fisno}, {"FISTURU", tur}, {"KODU", kodu}, {"FVADE", vade}, {"TARIH", vade},
                          {"GENTOPC", tutar}, {"DOVKOD", "TL"}, {"ACIKLAMA", QStringLiteral("Fatura %1").arg(fisno)}});
    }
    // Leave fisno at 0 for a payment; a number ties the movement to that invoice.
    void movement(double crefno, const char* kodu, const QDateTime& t, const char* ba, double tl, double fisno = 0)
    {
        insert("CARIHAR", {{"CREFNO", crefno}, {"KODU", kodu}, {"HTARIH", t}, {"BA", ba}, {"TUTARTL", tl}, {"TUTAR", tl},
                           {"DOVKOD", "TL"}, {"FISNO", fisno}});
    }
    // Runs on through all cheques of a test, so no two status rows share an EHREFNO.
    double m_ehrefno = 0;
};

} // namespace vx::testing
