/*
 * Builds a filled database in the constructor, then gives tests short calls to add a request, add
 * a stock movement and read a request back as text. The constructor works in layers: tables first,
 * then delivered screen and layout rows, session values and form registration, and last the
 * records. The helpers write through insert and not through a form, so a test sets the exact
 * column values it starts from. Tests name rows by the REFNO they pass in.
 */
#pragma once
// The firm of the request tests: the waybill and stock-document firm with the request and
// price-request tables, their screens and layouts, the order screens, two people ("P99" the
// administrator's, "P7") and item S2 beside S1; the working date 5 March 2024.
#include "core/session.h"
#include "orders/registerforms.h"
#include "stockdocs/tests/irsaliyebelgesi.h"

namespace vxtest_talep {

using namespace vx;
using vx::testing::day;

// The base constructor runs first and has to leave KART, PERS, STOK, STOKBIRIM and STOKHAR in
// place: this class fills or empties them without creating them.
class TalepFirmasi : public vxtest_irsaliye::IrsaliyeBelgesi {
public:
    TalepFirmasi()
    {
        firm.createTables({"FIYATTALEP", "FIYATTALEPH", "BELGE", "SIPTAKIPH", "SIPTISLEM", "STOKHAR_ARZ", "GORUSMELER",
                           "NOTYAZ", "RENK"});
        vx::testing::copyDeliveredRows(db(), "YITML",
                                       "XOBJ IN ('1350','1351','0168','0099','0100','0101','0102','0104')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM",
                                       "RKODU IN ('L_TALEPGIRIS','L_TALEPYONETIM','L_FIYATTALEP','L_FIYATTALEPH',"
                                       "'L_SIPM','L_SIPDET','L_GORUSMELER')");
        const auto sysdef = vx::testing::openSysdef();
        for (const char* t : {"TALEP", "FIYATTALEP", "SIPM", "SIPH"})
            createTable(db(), revisionSchema(readTableSchema(*sysdef, t)));
        session().OturumTarihi = day(2024, 3, 5);
        session().MiktarOndalik = 2;
        registerOrdersForms();
        param("TALEPONAY", "Öneri");
        insert("PERS", {{"PKODU", "P99"}, {"ADSOYAD", "Yönetici"}, {"KNO", "99"}, {"GOREV", "Müdür"}});
        insert("PERS", {{"PKODU", "P7"}, {"ADSOYAD", "Ayşe Işık"}, {"KNO", "7"}});
        insert("KART", {{"KODU", "T1"}, {"FIRMA", "Tedarikçi AŞ"}, {"CKP", "K"}, {"EMAIL", "t1@ornek.com"}});
        insert("STOK", {{"STOKKOD", "S2"}, {"CINSI", "Somun"}, {"BIRIM", "KOLI"}, {"KDV", 18}, {"SATFIYAT", 10},
                        {"SATPCNS", "TL"}});
        insert("STOKBIRIM", {{"STOKKOD", "S2"}, {"BIRIM", "KOLI"}, {"BCARPAN", 6}});
        // The fixture's own stock lines stay out of the balances below.
        db().exec("DELETE FROM STOKHAR");
    }

    // One stored request.
    double talep(double refno, const char* stok, double miktar, const QVariantMap& ek = {})
    {
        Params p{{"REFNO", refno},     {"TAKIPREFNO", "C1_1"},  {"TARIH", day(2024, 3, 1)}, {"KODU", "C1"},
                 {"TALEPEDEN", "P7"},  {"STOKKOD", stok},       {"MIKTAR", miktar},         {"BIRIM", "ADET"},
                 {"KARSILAMATURU", "T"}, {"KARSILANAN", 0},     {"IPTALEDILEN", 0},         {"KAPALI", "H"},
                 {"TALEPONAY", "Onaylandı"}, {"GARANTI", "H"}, {"PRJNO", 0}};
        for (auto it = ek.begin(); it != ek.end(); ++it) {
            // Tells a replaced column from a new one. Without it a replaced key would be appended
            // too and the insert would name that column twice.
            bool var = false;
            for (auto& [ad, v] : p)
                if (ad == it.key()) {
                    v = it.value();
                    var = true;
                }
            if (!var) p.emplace_back(it.key(), it.value());
        }
        insert("TALEP", p);
        return refno;
    }
    // Every movement shares FISNO 900, depot D1 and type "Alış", whatever gc says. carpan is
    // stored beside miktar and not multiplied into it.
    void hareket(double refno, const char* stok, const char* gc, double miktar, double carpan = 1)
    {
        insert("STOKHAR", {{"REFNO", refno}, {"FISNO", 900}, {"STOKKOD", stok}, {"GC", gc}, {"MIKTAR", miktar},
                           {"BCARPAN", carpan}, {"DEPOKOD", "D1"}, {"REFNOK", 0}, {"FISTURU", "Alış"}});
    }
    // sutunlar becomes the select list as it stands, so it can name several columns. A refno with
    // no row gives an empty string.
    QString talepSatiri(double refno, const QString& sutunlar)
    {
        return rows("SELECT " + sutunlar + " FROM TALEP WHERE REFNO=:R", {{"R", refno}}).value(0);
    }
};

} // namespace vxtest_talep
