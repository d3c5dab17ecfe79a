/*
 * Extends the production firm with the data that the planning screens work on: materials with a
 * stock, stock movements, orders and work orders. The helpers insert rows directly, and the
 * movement helper draws its keys from one running number. A material's opening stock is itself
 * written as a movement, so the stock is the sum of movements and not a figure on the card. Order
 * lines create their header on first use, so a test can start with the line.
 */
#pragma once
// The production firm with the planning layouts and designs: material cards (STOKTIPI "M")
// with a stock, customer and purchase order lines.
#include "stock/tests/uretimfixture.h"

#include "stock/emirsiparis.h"
#include "stock/malzihtlist.h"
#include "stock/siph2uret.h"

namespace vxtest_uretim {

class UretimPlanTest : public UretimTest {
public:
    UretimPlanTest()
    {
        // The base constructor has already run, so the database is there and the first set of
        // layouts is in it; these are added to them.
        vx::testing::copyDeliveredRows(db(), "YRAPHARM",
                                       "RKODU IN ('L_EMIRRECH','L_EMIRRECH2','L_SIPH2URET','L_EMIR2','F_EMIRXLS',"
                                       "'malzemeihtiyac','malzemeihtiyac2')");
    }
    ~UretimPlanTest() override
    {
        // These two windows go first, then the base destructor removes the recipe and work-order
        // windows.
        vx::testing::deleteWindows<Tfmalzihtlist>();
        vx::testing::deleteWindows<Tfemirsiparis>();
    }

    // A card of the kind with a stock entered into depot URT (none when 0; a negative stock
    // is an issue).
    void malzeme(const QString& kod, double stok, const char* tip = "M", const QString& satici = {},
                 const QString& ad = {})
    {
        // The producer code takes at most eight characters of the card code: MALZEME123 becomes
        // U-MALZEME1.
        insert("STOK", {{"STOKKOD", kod}, {"CINSI", ad.isEmpty() ? "Malzeme " + kod : ad}, {"BIRIM", "ADET"},
                        {"STOKTIPI", tip}, {"SATICIKOD", satici}, {"URETICIKOD", "U-" + kod.left(8)}});
        // The sign picks the direction and the quantity stays positive: -5 is stored as an issue C
        // of 5.
        if (stok != 0) hareket(kod, stok > 0 ? "G" : "C", std::abs(stok), "URT");
    }
    void hareket(const QString& kod, const char* gc, double miktar, const char* depo, double siphno = 0,
                 const char* tur = "Alış", double carpan = 1)
    {
        // The key is raised before use, so the first movement is 1001. An order line number of 0
        // is stored as null, not as 0.
        insert("STOKHAR", {{"REFNO", ++m_ref}, {"FISNO", 1}, {"FISTURU", tur}, {"GC", gc}, {"STOKKOD", kod},
                           {"MIKTAR", miktar}, {"BCARPAN", carpan}, {"DEPOKOD", depo}, {"TARIH", day(2024, 3, 1)},
                           {"SIPHNO", siphno > 0 ? QVariant(siphno) : QVariant()}, {"REFNOK", 0}, {"UREFNO", 0}});
    }
    // An order line of the kind ("Alınan", "Verilen"), its header made when missing.
    void siparis(double siphno, double sipno, const char* tur, const QString& stok, double miktar,
                 const char* kapali = "H", double teslim = 0, const char* birim = "ADET", const char* donem = "",
                 const char* kodu = "C1")
    {
        // Lines with the same sipno share one header. It keeps the kodu of the first call, even if
        // a later line passes another.
        if (value("SELECT COUNT(*) FROM SIPM WHERE SIPNO=:S", {{"S", sipno}}).toInt() == 0)
            insert("SIPM", {{"SIPNO", sipno}, {"KODU", kodu}, {"EVRAKNO", QString("S-%1").arg(sipno)},
                            {"ACIKLAMA", QString("Sipariş %1").arg(sipno)}});
        insert("SIPH", {{"SIPHNO", siphno}, {"SIPNO", sipno}, {"FISTURU", tur}, {"KODU", kodu}, {"STOKKOD", stok},
                        {"MIKTAR", miktar}, {"BIRIM", birim}, {"MD", "M"}, {"KAPALI", kapali}, {"TESLIMEDILEN", teslim},
                        {"DONEM", donem}, {"TARIH", day(2024, 3, 2)}});
    }
    void emir(double no, const QString& recete, const QString& urun, double miktar, const char* kapali = "H")
    {
        // Spreads the dates while staying within 1 to 28 March: work order 9 falls on the 10th, 28
        // on the 1st.
        insert("EMIR", {{"UREFNO", no}, {"TARIH", day(2024, 3, int(no) % 28 + 1)}, {"RECETEKOD", recete},
                        {"STOKKOD", urun}, {"MIKTAR", miktar}, {"BIRIM", "ADET"}, {"DEPOKOD", "URT"}, {"KAPALI", kapali}});
    }

private:
    // Starts at 1000 to leave the numbers up to there to movements that a test enters through
    // giris() with a key of its own.
    double m_ref = 1000;
};

} // namespace vxtest_uretim
