/*
 * Sets up a firm database with a fixed list of tables, registered stock and code table forms, two
 * currencies and two depots for tests to build on. Tests add their own rows through small insert
 * helpers, whose defaults can be overridden column by column, and may switch from user 99 to one
 * with limited rights. Widgets handed to keep stay tracked until the destructor, which deletes
 * those still alive and then resets the seams.
 */
#pragma once
#include "admin/registerforms.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "framework/seams.h"
#include "stock/registerforms.h"

#include <QPointer>

namespace vx::testing {

// A firm with the stock movements and what the status, the movement form and the
// statement read: cards, units, depots, shelves, orders, rates and the delivered screens.
class StokHareketTest : public BusinessTest {
protected:
    StokHareketTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "STOK", "STOKBIRIM",
                        "STOKF", "STOKHAR", "STOKHAR_SNO", "SIPH", "DOVIZ", "KUR", "DEPO", "STOKRAF", "KART",
                        "STKFIS", "IRSM", "SERVIS"})
    {
        copyDeliveredRows(db(), "YITML", "XOBJ = '0420'");
        copyDeliveredRows(db(), "YRAPHARM", "RKODU = 'L_STOKHAR' OR RKODU LIKE 'StokEkstre%'");
        scope.user("99");
        registerStockForms();
        registerCodeTableForms();
        insert("DOVIZ", {{"DOVKOD", "TL"}, {"DOVADI", "Türk Lirası"}});
        insert("DOVIZ", {{"DOVKOD", "USD"}, {"DOVADI", "Dolar"}});
        insert("DEPO", {{"DEPOKOD", "01"}, {"DEPOADI", "Merkez"}});
        insert("DEPO", {{"DEPOKOD", "02"}, {"DEPOADI", "Şube"}});
    }
    ~StokHareketTest() override
    {
        // A QPointer turns null once its widget is destroyed, so a form that is already gone is
        // skipped and not deleted twice. This body runs before the base destructor, while the
        // base's members still exist.
        for (const QPointer<QWidget>& f : opened)
            if (f) delete f.data();
        resetSeams();
    }

    void card(const QString& kod, const Params& more = {})
    {
        Params p{{"STOKKOD", kod}, {"CINSI", "Ürün " + kod}, {"STOKTIPI", "M"}, {"BIRIM", "ADET"}, {"MALPCNS", "TL"},
                 {"SATPCNS", "TL"}, {"GIRPCNS", "TL"}};
        // A column already among the defaults is replaced in place and a new one is appended:
        // {"BIRIM", "KG"} overwrites ADET, so the insert doesn't name BIRIM twice.
        for (const auto& [k, v] : more) {
            auto it = std::find_if(p.begin(), p.end(), [&](const auto& e) { return e.first == k; });
            if (it != p.end()) it->second = v;
            else p.emplace_back(k, v);
        }
        insert("STOK", p);
    }
    void unit(const QString& kod, const QString& birim, double carpan)
    {
        insert("STOKBIRIM", {{"STOKKOD", kod}, {"BIRIM", birim}, {"BCARPAN", carpan}});
    }
    void rate(const QString& dovkod, const QDateTime& tarih, double satis)
    {
        // The one rate fills both ALIS and SATIS.
        insert("KUR", {{"DOVKOD", dovkod}, {"TARIH", tarih}, {"ALIS", satis}, {"SATIS", satis}});
    }
    // A movement row: number, item, date, in/out, quantity, factor, then any other columns.
    void hareket(double refno, const QString& kod, const QDateTime& tarih, const QString& gc, double miktar, double carpan,
                 const Params& more = {})
    {
        // FISTURU follows the gc argument, and anything but "G" gives "Satış"; overriding GC
        // through more leaves it unchanged. FISNO repeats refno unless overridden.
        Params p{{"REFNO", refno},    {"STOKKOD", kod}, {"TARIH", tarih},  {"GC", gc},
                 {"MIKTAR", miktar},  {"BCARPAN", carpan}, {"DEPOKOD", "01"}, {"FISNO", refno},
                 {"FISTURU", gc == "G" ? "Alış" : "Satış"}, {"DOVKOD", "TL"}, {"KAYNAK", "F"}};
        for (const auto& [k, v] : more) {
            auto it = std::find_if(p.begin(), p.end(), [&](const auto& e) { return e.first == k; });
            if (it != p.end()) it->second = v;
            else p.emplace_back(k, v);
        }
        insert("STOKHAR", p);
    }
    // A user other than the administrator with the module rights ("E") and sub-rights ("H"
    // forbids) given.
    void user(const QString& kno, const QStringList& modules, const QList<QPair<QString, QString>>& forbidden = {})
    {
        insert("KULLAN", {{"KNO", kno}, {"ADI", "Kullanıcı " + kno}});
        for (const QString& m : modules) insert("YETKI", {{"KNO", kno}, {"MODUL", m}, {"YETKI", "E"}});
        for (const auto& [m, y] : forbidden)
            insert("YETKIH", {{"KNO", kno}, {"MODUL", m}, {"YETKIKODU", y}, {"YETKI", "H"}});
        // Switching last means the user and rights rows are in place before the session changes to
        // that user.
        scope.user(kno);
    }

    template <class T>
    T* keep(T* f)
    {
        // The fixture will delete f, so it must be a heap object; null is returned without being
        // tracked.
        if (f) opened << f;
        return f;
    }
    QList<QPointer<QWidget>> opened;
};

} // namespace vx::testing
