/*
 * Prepares the tables, codes and rates a service slip form needs, and opens real slip forms over
 * rows written by hand. The constructor fills the database and registers the forms before a test
 * body runs, and it installs an ArzEtkileri whose contract step can be made to throw. A test can
 * call line() to write item rows into a table, open() to insert the slip and show it, and save()
 * to click the post button and collect the messages. The forms that open() shows are kept in one
 * list, which the destructor deletes before it puts the previous effects back.
 */
#pragma once
// The firm of the service slip's line tests: customer C1 with systems S1 and S2, two items,
// the open states, the personnel, the currencies; slips opened alone on their entry page.
#include "service/arz_b.h"

#include "core/sistembakim.h"
#include "admin/registerforms.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/u4listac.h"
#include "framework/formregistry.h"
#include "service/arzetki.h"
#include "service/bellektablosu.h"
#include "service/serviceseams.h"
#include "service/registerforms.h"
#include "core/tests/businessfixture.h"
#include "service/tests/printers.h"
#include "service/tests/fixture.h"

#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <stdexcept>

namespace vxtest_arzsatir {

using namespace vx;

inline QDateTime day(int y, int m, int d)
{
    return vx::testing::day(y, m, d);
}

// Fails the save after the lines are written, when asked to.
struct Etkiler : ArzEtkileri {
    bool fail = false;
    // With fail off the call does nothing, so this step of a save leaves the contract visits
    // alone. With it on, the exception comes out of the middle of the save.
    void arz_bBakimKapat(Database&, double, std::optional<double>) override
    {
        if (fail) throw std::runtime_error("contract visit refused");
    }
};

class ArzSatirTest : public vx::testing::BusinessTest {
protected:
    explicit ArzSatirTest(const QStringList& more = {})
        : BusinessTest(vx::testing::serviceTables() + more
                       + QStringList{"ARZ_T", "STOKHAR_ARZ", "STOKHAR_ARZO", "ARZ_ISLEM", "ARZ_OH", "STKFIS", "IRSM",
                                     "NOTYAZ", "STOKARZKOD", "SERPRIMKOD", "CARIHAR", "STOKF", "STOKBIRIM", "STOKRAF",
                                     "KUR", "PERS", "TALEP"})
    {
        // ARZ has its own step because its schema passes through revisionSchema before the table
        // is created.
        createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "ARZ")));
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0027','0036')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM",
                                       "RKODU IN ('L_ARZ','L_STOKHAR_ARZ','L_STOKHAR_ARZO','L_ARZ_ISLEM')");
        scope.user("99");
        registerServiceForms();
        registerCodeTableForms();
        old = installArzEtkileri(&etki);
        session().DovizKodlari[0] = QStringLiteral("TL");
        insert("KART", {{"KODU", "C1"}, {"CKP", "K"}, {"FIRMA", "Birinci Ltd."}});
        insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S1"}, {"STOKKOD", "KOMBI1"}, {"MOD", "M24"}});
        insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S2"}, {"STOKKOD", "KOMBI1"}, {"MOD", "M28"}});
        for (const char* k : {"A", "B", "T", "K"}) insert("OKOD", {{"FALAN", "ISLAH"}, {"OKOD", k}});
        insert("OKOD", {{"FALAN", "ISLEMDURUM"}, {"OKOD", "BITTI"}});
        insert("PERS", {{"PKODU", "T1"}, {"ADSOYAD", "Ali Usta"}});
        for (const auto& [kod, ad] : {std::pair{"TL", "Türk Lirası"}, {"D", "Dolar"}})
            insert("DOVIZ", {{"DOVKOD", kod}, {"DOVADI", ad}});
        insert("STOK", {{"STOKKOD", "ST1"}, {"CINSI", "Filtre"}, {"OK1", "F"}, {"BIRIM", "AD"}, {"KDV", 18},
                        {"SATFIYAT", 118}, {"SATPCNS", "TL"}});
        insert("STOK", {{"STOKKOD", "ST2"}, {"CINSI", "Pompa"}, {"BIRIM", "KG"}, {"KDV", 8}, {"SATFIYAT", 50},
                        {"SATPCNS", "D"}});
        // The rate carries the date that open() gives GTARIH by default, so ST2, priced in D, has
        // a rate of 30 on the slip's own day.
        insert("KUR", {{"DOVKOD", "D"}, {"TARIH", day(2024, 3, 10)}, {"SATIS", 30}});
        param("ARTKOD", "A");
        param("BEKKOD", "B");
        param("BITKOD", "T");
        param("KDV", "18");
        param("STK_DEPO", "D1");
    }
    ~ArzSatirTest() override
    {
        // A QPointer turns null when a test has deleted its form itself, so no form is deleted
        // twice. The forms go while etki is still installed, and the old effects return before the
        // member etki is destroyed.
        for (const QPointer<QWidget>& f : opened)
            if (f) delete f.data();
        installArzEtkileri(old);
        resetSeams();
    }
    // Slip `afis` of C1/S1, opened alone on its entry page (editing).
    Tfarz_b* open(double afis, const Params& more = {})
    {
        Params p{{"AFIS", afis},           {"KODU", "C1"},
                 {"SISNO", "S1"},          {"ISLAH", "A"},
                 {"BTARIH", day(2024, 3, 1)}, {"GTARIH", day(2024, 3, 10)}};
        // A name already present has its default replaced in place, and a new one is appended.
        // Adding both would name the column twice in the insert. For example, more with SISNO S2
        // leaves one SISNO, now S2.
        for (const auto& [name, v] : more) {
            auto it = std::find_if(p.begin(), p.end(), [&](const auto& x) { return x.first == name; });
            if (it != p.end()) it->second = v;
            else p.emplace_back(name, v);
        }
        insert("ARZ", p);
        Tfarz_b* f = arz_bAc(false, arzKosulu(afis), false, {}, {}, nullptr, 0, {}, QStringLiteral("1"));
        if (f) opened << f;
        return f;
    }
    void line(const char* table, double refno, double afis, const Params& more = {})
    {
        // DEPOKOD X9 differs from the STK_DEPO parameter D1, so a test can tell the line's own
        // depot from the configured one.
        Params p{{"REFNO", refno}, {"AFIS", afis}, {"KODU", "C1"}, {"SISNO", "S1"}, {"STOKKOD", "ST1"},
                 {"MIKTAR", 1},     {"FIYAT", 10},  {"KDV", 0},      {"DOVKOD", "TL"}, {"DOVKUR", 0},
                 {"DEPOKOD", "X9"}, {"KDVDAH", "H"}};
        for (const auto& [name, v] : more) {
            auto it = std::find_if(p.begin(), p.end(), [&](const auto& x) { return x.first == name; });
            if (it != p.end()) it->second = v;
            else p.emplace_back(name, v);
        }
        insert(table, p);
    }
    static void set(DataSet& d, const char* field, const QVariant& v) { d.FieldByName(field).setValue(v); }
    static QVariant get(const DataSet& d, const char* field) { return d.FieldByName(field).value(); }
    static double num(const DataSet& d, const char* field) { return d.FieldByName(field).asFloat(); }
    static QString str(const DataSet& d, const char* field) { return d.FieldByName(field).asString(); }
    QStringList save(Tfarz_b& f)
    {
        // Cleared first so that the returned list holds just the messages of this click.
        dialogs.clear();
        f.btnpost->click();
        return dialogs.texts();
    }

    Etkiler etki;
    ArzEtkileri* old = nullptr;
    QList<QPointer<QWidget>> opened;
};

} // namespace vxtest_arzsatir
