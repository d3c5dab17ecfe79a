/*
 * Extends the money-document firm with what expense and loan tests need, and gives them short
 * helpers for writing rows and reading them back. The base constructor has already run, so its
 * accounts, cards and expense codes are there to refer to, and user 99 is already set. Tests add
 * expense lines or advances, keep the number that line() returns, act on it, and ask state() for
 * the approval code now stored.
 */
#pragma once
#include "finance/tests/moneydocsfixture.h"

#include "core/session.h"

namespace vx::testing {

// The money firm with the expense and loan tables, their revision tables, screens and
// layouts; users "99" (person "P99") and "7" (person "P7", no approver right) and "8"
// (person "P8"); the working date 5 March 2024.
class MasrafTest : public MoneyDocsTest {
protected:
    MasrafTest()
    {
        firm.createTables({"MASRAFH", "MASRAFAVANS", "PERS", "KRM", "KRH"});
        for (const char* t : {"MASRAFH", "MASRAFAVANS"})
            createTable(db(), revisionSchema(readTableSchema(*openSysdef(), QLatin1String(t))));
        copyDeliveredRows(db(), "YITML", "XOBJ IN ('1402', '1403', '1404', '1510')");
        copyDeliveredRows(db(), "YRAPHARM",
                          "RKODU IN ('L_MASRAFGIRIS', 'L_MASRAFH', 'L_MASRAFYONETIM', 'L_MASRAFAVANS', 'L_KRM', 'L_KRH', 'L_KRH2')");
        insert("PERS", {{"PKODU", "P99"}, {"ADSOYAD", "Yönetici"}, {"KNO", "99"}});
        insert("PERS", {{"PKODU", "P7"}, {"ADSOYAD", "Ayşe Işık"}, {"KNO", "7"}});
        insert("PERS", {{"PKODU", "P8"}, {"ADSOYAD", "Ömer Çelik"}, {"KNO", "8"}});
        // Users 7 and 8 both get an explicit H for this right; 99 gets no row here.
        for (const char* kno : {"7", "8"})
            insert("YETKIH", {{"KNO", kno}, {"MODUL", "M_MASRAFYONET"}, {"YETKIKODU", "M_MASRAF_A1ONAY"}, {"YETKI", "H"}});
    }
    // One expense line as the entry form would have written it.
    double line(const QString& pkodu, const QString& durum, double tutar, const QString& odeme = "Nakit",
                int taksit = 1, const QDateTime& vtarih = QDateTime())
    {
        // Numbers start at 101 and are shared with advance(), so an expense and an advance never
        // carry the same REFNO within a test.
        const double refno = ++m_refno;
        insert("MASRAFH", {{"REFNO", refno},
                           {"FTARIH", day(2024, 3, 1)},
                           {"HTARIH", day(2024, 3, 1)},
                           {"PKODU", pkodu},
                           {"MASONAYKOD", durum},
                           {"ACIKLAMA", "Fuar"},
                           {"ACIKLAMA2", QStringLiteral("Satır %1").arg(refno)},
                           {"MASKOD", "YAKIT"},
                           {"DOVKOD", "TL"},
                           {"TUTAR", tutar},
                           {"TUTARTL", tutar},
                           {"ODEMESEKLI", odeme},
                           {"KODU", odeme == "Kredi Kartı" ? QVariant("C1") : QVariant()},
                           {"BKODU", odeme == "Kredi Kartı" ? QVariant("KK") : QVariant()},
                           {"VTARIH", vtarih.isValid() ? QVariant(vtarih) : QVariant()},
                           {"TAKSIT", taksit},
                           {"PRJNO", 0}});
        return refno;
    }
    void advance(const QString& pkodu, const QString& tur, double tutar)
    {
        insert("MASRAFAVANS", {{"REFNO", ++m_refno}, {"TARIH", day(2024, 3, 1)}, {"PKODU", pkodu}, {"FISTURU", tur},
                               {"DOVKOD", "TL"}, {"TUTAR", tutar}, {"TUTARTL", tutar}});
    }
    QString state(double refno)
    {
        // Reads the table itself, so a test sees what was saved and not what a form still holds in
        // memory.
        return value("SELECT MASONAYKOD FROM MASRAFH WHERE REFNO=:R", {{"R", refno}}).toString();
    }
    double m_refno = 100;
};

} // namespace vx::testing
