/*
 * Builds a small firm in a test database and opens the stock-document form on it. The StokBelgesi
 * constructor fills tables, parameters and session values first, because the forms read them while
 * opening; a test then adds rows with belge and satir and opens a form with faturaAc, yeniFatura
 * or the opener itself. The form under test is kept in the shared pointer `form`, which the
 * helpers read and the destructor clears. maliyetAcilisi stands apart and turns a window's opening
 * options into one comparable line of text.
 */
#pragma once
// The firm of the stock-document form's tests: a sales invoice 100 of account C1 with two
// lines of item S1 in depot D1, the kinds, the period and the currencies.
#include "core/db/schema.h"
#include "core/formoptions.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "stock/stokfistip.h"
#include "stockdocs/registerforms.h"
#include "stockdocs/uretimhar.h"
#include "testing/formcleanup.h"

#include <QPointer>

#include <initializer_list>
#include <utility>

#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace vxtest_stokbelgesi {

using namespace vx;
using vx::testing::day;

// Only the start of the lock message: a test appends the code of the user holding the lock, such
// as "8", and compares the whole text.
const QString kKayitKullanimda = QStringLiteral("Kayıt şu an kullanımdadır.\r\nKullanıcı kodu: ");

// Base of the form tests. It keeps one form at a time in `form`; a test that opens several in turn
// deletes the old one first.
class StokBelgesi : public vx::testing::BusinessTest {
public:
    StokBelgesi()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULLANHK", "OKOD", "KART",
                        "KARTADRES", "STKFIS", "STOKHAR", "STOKHAR_SNO", "STOK", "STOKBIRIM", "STOKF",
                        "STOKRAF", "STOKLOT", "DEPO", "DOVIZ", "KUR", "PERS", "TEKPROJE", "TEKNIKT", "ARZ",
                        "KASAMASRAF", "BANKAH", "CARIHAR", "SIPM", "SIPH", "TALEP", "SERVIS", "STKFISTIP", "KASAH", "IRSM",
                        "ODEMEPLNM", "ODEMEPLNH", "KASAM"})
    {
        // The XOBJ list includes the screen codes the tests open, such as 0050 for invoices and
        // 0048 for the depot transfer.
        vx::testing::copyDeliveredRows(db(), "YITML",
                                       "XOBJ IN ('0044','0046','0047','0048','0050','0051','0052','0057','0059')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM",
                                       "RKODU IN ('L_STKFIS','L_FATDET','L_DEPOTRANSDET','L_RAFTRANSDET',"
                                       "'L_UREISLEMDET','L_SARFFISIDET')");
        // The revision tables of header and line are derived from their own schema in the system
        // definition, so their columns follow it. The save test reads STKFIS_LOG.
        const auto sysdef = vx::testing::openSysdef();
        for (const char* t : {"STKFIS", "STOKHAR"}) createTable(db(), revisionSchema(readTableSchema(*sysdef, t)));
        scope.user("99");
        session().DovizKodlari[0] = QStringLiteral("TL");
        session().DovizKodlari[1] = QStringLiteral("USD");
        session().TutarOndalik = 2;
        // The dates the fixture writes lie inside this period.
        session().DonemBaslangic = day(2024, 1, 1);
        session().DonemBitis = day(2024, 12, 31);
        registerStockDocsForms();
        // One row per kind from the program's own list, so the table and the code agree on numbers
        // and names.
        for (const StokFisTipi& t : stokFisTipleri()) insert("STKFISTIP", {{"FISNO", t.kod}, {"FISKOD", t.fisTuru}});
        param("KDV", "18");
        insert("DOVIZ", {{"DOVKOD", "TL"}, {"DOVADI", "Türk Lirası"}});
        insert("DOVIZ", {{"DOVKOD", "USD"}, {"DOVADI", "Dolar"}});
        insert("DEPO", {{"DEPOKOD", "D1"}, {"DEPOADI", "Merkez"}});
        insert("DEPO", {{"DEPOKOD", "D2"}, {"DEPOADI", "Şube"}});
        insert("KASAM", {{"KASAKOD", "K1"}});
        insert("KART", {{"KODU", "C1"}, {"FIRMA", "Deneme Ltd"}, {"VALOR", 30}});
        // The sale price 118 with 18 % VAT was chosen to give a round net price: 118 / 1.18 = 100.
        insert("STOK", {{"STOKKOD", "S1"}, {"CINSI", "Vida"}, {"BIRIM", "ADET"}, {"KDV", 18}, {"SATFIYAT", 118},
                        {"SATPCNS", "TL"}, {"GIRPCNS", "TL"}, {"MALPCNS", "TL"}, {"AKUGUC", "12V"}, {"AKUADET", "2"},
                        {"KAPASITE", "7Ah"}});
        insert("STOKBIRIM", {{"STOKKOD", "S1"}, {"BIRIM", "ADET"}, {"BCARPAN", 1}});
        // A parcel is 12 pieces; the tests that change a line's unit to KOLI rely on this row.
        insert("STOKBIRIM", {{"STOKKOD", "S1"}, {"BIRIM", "KOLI"}, {"BCARPAN", 12}});
        // The lines come to 2 x 50 + 1 x 30 = 130, while the header's TOPTUTAR is stored as 0.
        belge(100, "Satış", "EVR-1", "C1");
        satir(1001, 100, "S1", 2, 50);
        satir(1002, 100, "S1", 1, 30);
    }
    // The forms the test opened go while the firm is there.
    ~StokBelgesi() override
    {
        // A form that is already gone has reset the QPointer, and deleting null does nothing.
        delete form.data();
        windows.close<TfBaseFormDBM>();
    }

    // Direction C, depot D1 and 1 March 2024 are written whatever the kind, so a test that needs
    // an incoming document inserts its own header.
    void belge(double fisno, const char* tur, const char* evrak, const char* kodu, const char* yetki = "",
               const char* kasa = "")
    {
        insert("STKFIS", {{"FISNO", fisno}, {"FISTURU", tur}, {"EVRAKNO", evrak}, {"KODU", kodu}, {"DEPOKOD", "D1"},
                          {"TARIH", day(2024, 3, 1)}, {"GC", "C"}, {"MD", "M"}, {"KAPALI", "H"}, {"OFISNO", 0},
                          {"AFIS", 0}, {"YETKIKODU", yetki}, {"KASAKOD", kasa}, {"TOPTUTAR", 0}});
    }
    // SIRANO repeats the REFNO, so lines sort in the order of their numbers. REFNOK 0 marks an
    // ordinary line, not a counter line, and at rate 1 both amounts are miktar x fiyat.
    void satir(double refno, double fisno, const char* stok, double miktar, double fiyat)
    {
        insert("STOKHAR", {{"REFNO", refno}, {"SIRANO", int(refno)}, {"FISNO", fisno}, {"REFNOK", 0},
                           {"FISTURU", "Satış"}, {"GC", "C"}, {"STOKKOD", stok}, {"MIKTAR", miktar}, {"BIRIM", "ADET"},
                           {"BCARPAN", 1}, {"FIYAT", fiyat}, {"DOVKOD", "TL"}, {"DOVKUR", 1}, {"KDV", 18},
                           {"TUTAR", miktar * fiyat}, {"TUTARTL", miktar * fiyat}, {"TARIH", day(2024, 3, 1)}});
    }
    // The sales invoice 100 on the entry page, in edit.
    void faturaAc(const QString& kind = "04")
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        form = furetimharAc(kind, "0050", false, 100, QString(), false, nullptr);
        ASSERT_TRUE(form);
        ASSERT_EQ(form->stkfis.State(), DataSetState::Edit) << dialogs.texts().join(" | ").toStdString();
    }
    // Walks the form's own list query, so its cursor stands at the end afterwards.
    QStringList listFisNo()
    {
        QStringList out;
        DataSet& q = *form->qry;
        for (q.First(); !q.Eof(); q.Next()) out << q.FieldByName("FISNO").asString();
        return out;
    }
    // Counts the lock rows of every user and table, so a lock left by another connection is
    // counted too.
    int kilitSayisi() { return count("YKILIT"); }
    // A new invoice of `kind` ("04" sales, "03" purchase) on the entry page, shown, its header
    // filled as the header page would be; its lines are still to be typed.
    Turetimhar* yeniFatura(const char* kind, const char* title, const char* gc, double fisno)
    {
        // The earlier form goes first, since `form` can follow only one.
        delete form.data();
        auto* f = new Turetimhar;
        form = f;
        f->FisTuruAdi = title;
        f->FisTuruKodu = kind;
        f->EkranKodu = "0050";
        f->YeniKayitModu = true;
        f->MasterShow();
        f->resize(1000, 600);
        f->show();
        // Null tells the caller that the form did not start a new record; callers assert on the
        // result.
        if (f->stkfis.State() != DataSetState::Insert) return nullptr;
        f->YeniFis = true;
        for (const auto& [a, v] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"FISNO", fisno}, {"FISTURU", title}, {"TARIH", day(2024, 3, 2)}, {"DEPOKOD", "D1"}, {"GC", gc},
                 {"MD", "M"}, {"KODU", "C1"}, {"OFISNO", 0}, {"AFIS", 0}})
            f->stkfis.FieldByName(a).setValue(v);
        return f;
    }
    vx::testing::OpenedWindows windows;
    QPointer<Turetimhar> form;
};

// The cost window's opening as a test records it: caption, what `satirlar` says of its lines,
// the rate lookup, the date, the sum of its rates and percents, the caller.
inline QString maliyetAcilisi(const FormOptions& o, const QString& satirlar)
{
    // An option that was not given reads as an empty QVariant: an empty text, or 0 in the sum.
    const auto ek = [&](const char* name) { return o.ek.value(QLatin1String(name)); };
    double toplam = 0;
    for (const char* oran : {"UsdKur", "EurKur", "GbpKur", "JpyKur", "MasrafYuzde", "BolenYuzde"})
        toplam += ek(oran).toDouble();
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(ek("Caption").toString(), satirlar)
        .arg(ek("KurBul").toBool())
        .arg(ek("Tarih").toDateTime().toString(QStringLiteral("yyyy-MM-dd")))
        .arg(toplam)
        .arg(ek("Cagiran").toString());
}

} // namespace vxtest_stokbelgesi
