#pragma once
#include "accounts/sublist.h"
#include "core/sistemtablolari.h"
#include "admin/registerforms.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "framework/guarded.h"
#include "stock/registerforms.h"
#include "stock/stok.h"

#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

namespace vx::testing {

// A firm with the stock card's tables, its delivered screens and layouts, the ledger codes it
// checks against and the tables whose rows keep a card from being deleted.
class StokTest : public BusinessTest {
protected:
    StokTest()
        : BusinessTest({"YDOSYAL", "YSAHA",      "YIND",      "YINDFIELD", "NOLAR",   "LOGBILGI", "YKILIT",  "YITML",
                        "YITMLKD", "YRAPHAR",    "YRAPHARM",  "YETKI",     "YETKIH",  "KULLAN",   "KULLANH", "OKOD",
                        "YVIEW",   "STOK",       "STOKBIRIM", "STOKF",     "STOKPAKET", "STOKALT", "STOKBARKOD",
                        "STOKARZKOD", "STOKHAR", "TEKHAR",    "SIPH",      "SAYIM",   "MHHESAPPLAN", "MHMASRAF",
                        "DOVIZ",   "DEPO",       "BELGE",     "KART",      "STOKRAF", "SERVIS"})
    {
        copyDeliveredRows(db(), "YITML",
                          "XOBJ IN ('0398','0399','0400','0401','0402','0403','0404','0410','0415')");
        copyDeliveredRows(db(), "YRAPHARM",
                          "RKODU IN ('L_STOK','L_STOKBARKOD','L_STOKARZKOD2','L_STOKPAKET','L_STOKBIRIM','L_STOKF')");
        copyDeliveredRows(db(), "YVIEW", "VIEWADI = 'MHHESAPPLANVIEW'");
        u4ViewlariOlustur(db());
        scope.user("99");
        session().DovizKodlari[0] = QStringLiteral("TL");
        registerStockForms();
        registerCodeTableForms();
        param("STK_FIREDEPO", "FIRE");
        param("STK_BIRIM", "ADET");
        param("KDV", "18");
        insert("DEPO", {{"DEPOKOD", "FIRE"}, {"DEPOADI", "Fire deposu"}});
    }
    ~StokTest() override
    {
        for (const QPointer<QWidget>& f : opened)
            if (f) delete f.data();
        resetSeams();
    }

    // A stored card of the type with a name and the given values.
    void card(const QString& kod, const QString& tip, const Params& more = {})
    {
        Params p{{"STOKKOD", kod},   {"CINSI", "Ürün " + kod}, {"STOKTIPI", tip},   {"BIRIM", "ADET"},
                 {"FIREDEPO", "FIRE"}, {"MALPCNS", "TL"},        {"SATPCNS", "TL"}, {"GIRPCNS", "TL"}};
        for (const auto& [k, v] : more) {
            auto it = std::find_if(p.begin(), p.end(), [&](const auto& e) { return e.first == k; });
            if (it != p.end()) it->second = v;
            else p.emplace_back(k, v);
        }
        insert("STOK", p);
    }
    void unit(const QString& kod, const QString& birim, double carpan, const QString& mbirim = {})
    {
        insert("STOKBIRIM", {{"STOKKOD", kod}, {"BIRIM", birim}, {"BCARPAN", carpan},
                             {"MBIRIM", mbirim.isEmpty() ? QVariant() : QVariant(mbirim)}});
    }
    Tfstok* open(const QString& tip, bool yeni = false, const QString& kod = {})
    {
        Tfstok* f = stokAc(false, yeni, QString(), QString(), kod, tip);
        if (f) opened << f;
        return f;
    }
    Tfstok* openCard(const QString& kod)
    {
        Tfstok* f = stokKartiAc(kod);
        if (f) opened << f;
        return f;
    }
    static void set(Tfstok& f, const QString& field, const QVariant& v) { f.stok.FieldByName(field).setValue(v); }
    // A new card of the form's type with the code and a name, the values, then "Kaydet"; the
    // messages shown.
    QStringList saveNew(Tfstok& f, const QString& kod, const Params& values)
    {
        dialogs.clear();
        f.btnyeni->click();
        set(f, "STOKKOD", kod);
        set(f, "CINSI", "Yeni " + kod);
        for (const auto& [field, v] : values) set(f, field, v);
        f.btnpost->click();
        return dialogs.texts();
    }
    // The stored card of the code on the form's entry page.
    void show(Tfstok& f, const QString& kod)
    {
        if (f.PageControl1->currentWidget() != f.TabSheet2) f.btnCikis->click();
        f.qry->Refresh();
        ASSERT_TRUE(f.qry->Locate("STOKKOD", kod));
        runGuarded([&] { f.DBGrid1DblClick(); });
    }
    // A package row in memory: its code, then its quantity.
    static void component(Tfstok& f, const QString& kod, double miktar)
    {
        runGuarded([&] {
            f.Temp2.Append();
            f.Temp2.FieldByName("ALTSTOKKOD").setValue(kod);
            f.Temp2.FieldByName("MIKTAR").setValue(miktar);
            f.Temp2.Post();
        });
    }
    QStringList units(const QString& kod)
    {
        return rows("SELECT BIRIM, BCARPAN, COALESCE(MBIRIM,'') FROM STOKBIRIM WHERE STOKKOD=:K ORDER BY BCARPAN, BIRIM",
                    {{"K", kod}});
    }

    // The newest window of class T the test has not met yet; it goes with the test.
    template <class T>
    T* newWindow()
    {
        T* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && !opened.contains(QPointer<QWidget>(t))) found = t;
        if (found) opened << found;
        return found;
    }

    QList<QPointer<QWidget>> opened;
};

} // namespace vx::testing
