/*
 * Builds the database and session that the production tests share, then offers short helpers that
 * insert stock cards, units, recipes and stock entries directly as rows. The constructor lists the
 * tables for the base class, copies the delivered layouts, sets up the session and registers the
 * forms before it adds the master data. A test then adds its own recipes and movements, opens a
 * form and compares stored rows as text. Nothing checks the rows on the way in, so the caller has
 * to keep keys unique and codes matching. The destructor removes the recipe and work-order
 * windows.
 */
#pragma once
// The firm of the production tests: depots URT (production) and ANA (supply), a product P made
// of components K1 (TL, 10) and K2 (USD, 2), K3 an alternative of K2, units ADET and KOLI (12),
// and the recipe and work-order screens and layouts as delivered.
#include "admin/registerforms.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "framework/guarded.h"
#include "stock/emir.h"
#include "stock/recete.h"
#include "stock/registerforms.h"
#include "testing/formcleanup.h"

#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

#include <ostream>

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the global namespace,
// where QString lives. Failed comparisons then print the text itself.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace vxtest_uretim {

using namespace vx;
using vx::testing::day;

class UretimTest : public vx::testing::BusinessTest {
public:
    UretimTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "STOK", "STOKBIRIM",
                        "STOKHAR", "STOKHAR_SNO", "STKFIS", "DEPO", "DOVIZ", "KUR", "SERVIS", "RECM", "RECH", "EMIR",
                        "KART", "KARTADRES", "TEKPROJE", "SIPM", "SIPH", "PERS", "BELGE"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0049','0060')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM",
                                       "RKODU IN ('L_RECM','L_RECH','L_EMIR','F_EMIR','F_RECXLS','uretim_recete',"
                                       "'rptrecete3')");
        // The dates used by this fixture, 1 and 15 March 2024, lie inside this period.
        scope.user("99").period(QDate(2024, 1, 1), QDate(2024, 12, 31));
        session().DovizKodlari[0] = QStringLiteral("TL");
        session().DovizKodlari[1] = QStringLiteral("USD");
        session().DovizKodlari[2] = QStringLiteral("EUR");
        session().TutarOndalik = 2;
        param("DOVKOD1", "TL");
        param("KDV", "18");
        registerStockForms();
        registerCodeTableForms();
        for (const char* d : {"URT", "ANA"}) insert("DEPO", {{"DEPOKOD", d}, {"DEPOADI", QString("Depo ") + d}});
        insert("DEPO", {{"DEPOKOD", "YAN"}, {"DEPOADI", "Yan depo"}, {"ILGILI", "Ayşe Usta"}});
        for (const char* c : {"TL", "USD", "EUR"}) insert("DOVIZ", {{"DOVKOD", c}, {"DOVADI", c}});
        // Buying and selling rates differ on purpose of the data: a K2 at 2 USD is 58 TL at 29 and
        // 60 TL at 30, so a result shows which rate was applied.
        insert("KUR", {{"DOVKOD", "USD"}, {"TARIH", day(2024, 3, 1)}, {"ALIS", 29}, {"SATIS", 30}});
        insert("KUR", {{"DOVKOD", "EUR"}, {"TARIH", day(2024, 3, 1)}, {"ALIS", 32}, {"SATIS", 33}});
        kart("P", "ADET", 100, "TL");
        kart("K1", "ADET", 10, "TL");
        // The last argument fills STOKKODA1, which makes K3 the alternative of K2.
        kart("K2", "ADET", 2, "USD", "K3");
        kart("K3", "ADET", 3, "USD");
        for (const char* s : {"P", "K1", "K2", "K3"}) birim(s, "ADET", 1);
        birim("K1", "KOLI", 12);
    }
    // Runs before the base class destructor, so open forms are gone while the base's part of the
    // test still exists.
    ~UretimTest() override
    {
        vx::testing::deleteWindows<Tfrecete>();
        vx::testing::deleteWindows<Tfemir>();
    }

    static inline const QDateTime kTarih = QDateTime(QDate(2024, 3, 15), QTime(10, 30));

    void kart(const QString& kod, const char* birim, double fiyat, const char* dov, const QString& alt = {})
    {
        insert("STOK", {{"STOKKOD", kod}, {"CINSI", "Ürün " + kod}, {"BIRIM", birim}, {"GIRFIYAT", fiyat},
                        {"GIRPCNS", dov}, {"MALPCNS", "TL"}, {"STOKKODA1", alt}, {"ACIKLAMA", "Açıklama " + kod}});
    }
    void birim(const QString& stok, const char* birim, double carpan)
    {
        insert("STOKBIRIM", {{"STOKKOD", stok}, {"BIRIM", birim}, {"BCARPAN", carpan}});
    }
    // A stored recipe with lines (component, quantity, unit).
    struct Satir {
        QString stok;
        double adet;
        // Also decides BCARPAN in recete(): KOLI gives 12, another unit gives 1. STOKBIRIM is not
        // consulted, so a box of a different size would need its own handling.
        const char* birim = "ADET";
    };
    // Stores the header and its lines with the same recipe number, code and product, and returns
    // the number it was given. A parti left at 0 is stored as ADET 0, and aktif goes to the header
    // and the lines alike.
    double recete(double no, const QString& kod, const QString& urun, const std::vector<Satir>& satirlar,
                  double parti = 0, const char* aktif = "E")
    {
        insert("RECM", {{"RREFNOM", no}, {"RECETEKOD", kod}, {"STOKKOD", urun}, {"BIRIM", "ADET"}, {"AKTIF", aktif},
                        {"ISLEM", "1"}, {"ADET", parti}});
        // Line keys follow from the recipe number: recipe 5 gets 501, 502 and so on. With whole
        // recipe numbers, up to 100 lines fit before the keys run into those of the next recipe.
        double ref = no * 100;
        for (const Satir& s : satirlar)
            insert("RECH", {{"RREFNO", ++ref}, {"RREFNOM", no}, {"RECETEKOD", kod}, {"STOKKOD", urun}, {"ISLEM", "1"},
                            {"AKTIF", aktif}, {"RSTOKKOD", s.stok}, {"ADET", s.adet}, {"BIRIM", s.birim},
                            {"BCARPAN", s.birim == QLatin1String("KOLI") ? 12 : 1}});
        return no;
    }
    // A stock entry of the item into the depot.
    void giris(double refno, const QString& stok, double miktar, const char* depo = "URT", double fiyat = 0,
               const char* dov = "TL")
    {
        // The amount is price times quantity, so 5 pieces at 10 give NETTUTARD 50, and the default
        // price gives 0. REFNOK 0 marks a movement that points to no other one, and refno has to
        // be new for each call.
        insert("STOKHAR", {{"REFNO", refno}, {"FISNO", 1}, {"FISTURU", "Alış"}, {"GC", "G"}, {"STOKKOD", stok},
                           {"MIKTAR", miktar}, {"BCARPAN", 1}, {"DEPOKOD", depo}, {"TARIH", day(2024, 3, 1)},
                           {"REFNOK", 0}, {"NETTUTARD", fiyat * miktar}, {"DOVKOD", dov}, {"UREFNO", 0}});
    }
    // Joins the result rows with line breaks, so a test can compare a whole result with one
    // string.
    QString s(const QString& sql, const Params& p = {}) { return rows(sql, p).join(u'\n'); }
};

} // namespace vxtest_uretim
