/*
 * Each test starts from the same small stock database; the helpers then write movements and saved
 * counts, drive the count form and read the outcome back. The constructor fills the master rows
 * and registers the forms, so a test body adds just what it is about. Movements and saved counts
 * go straight into the tables, while new count lines go through the open form so that its own
 * handlers run. Results come either from the form's rows in memory or from the tables by SQL. Rows
 * a count depends on must be stored before the form reads them.
 */
#pragma once
// The firm of the stock-count tests: depots D1 and D2, shelves A and B, items S1 (TL), S2
// (priced in USD at 30 on the count date), S3 (counted in a unit without its row) and S4 (with
// serial numbers), and the count form's screens and layouts.
#include "admin/registerforms.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "framework/guarded.h"
#include "stock/registerforms.h"
#include "stock/sayim.h"
#include "stock/topluserino2.h"
#include "testing/formcleanup.h"

#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

#include <ostream>

// GoogleTest finds PrintTo through the argument's namespace, so this stands at global scope beside
// QString and not inside vxtest_sayim. Without it a failed comparison would print the string as a
// list of characters.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace vxtest_sayim {

using namespace vx;
using vx::testing::day;

class SayimTest : public vx::testing::BusinessTest {
public:
    SayimTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "STOK", "STOKBIRIM",
                        "STOKBARKOD", "STOKHAR", "STOKHAR_SNO", "STKFIS", "SAYIMM", "SAYIM", "SAYIM_SNO", "DEPO",
                        "STOKRAF", "STOKLOT", "DOVIZ", "KUR", "SERVIS"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ = '0058'");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM",
                                       "RKODU IN ('L_SAYIMM','L_SAYIM','sayim1','sayim2','sayim3')");
        // The period has to contain kTarih and the default movement date of 1 March 2024.
        scope.user("99").period(QDate(2024, 1, 1), QDate(2024, 12, 31));
        session().DovizKodlari[0] = QStringLiteral("TL");
        session().DovizKodlari[1] = QStringLiteral("USD");
        registerStockForms();
        registerCodeTableForms();
        for (const char* d : {"D1", "D2"}) insert("DEPO", {{"DEPOKOD", d}, {"DEPOADI", QString("Depo ") + d}});
        for (const char* r : {"A", "B"}) insert("STOKRAF", {{"RAFKODU", r}});
        for (const char* c : {"TL", "USD"}) insert("DOVIZ", {{"DOVKOD", c}, {"DOVADI", c}});
        // The two rates differ so that a result shows which one was used: S2 at 2 USD is 60 TL at
        // SATIS and 58 at ALIS.
        insert("KUR", {{"DOVKOD", "USD"}, {"TARIH", kTarih}, {"ALIS", 29}, {"SATIS", 30}});
        kart("S1", "ADET", 10, "TL", "A");
        kart("S2", "ADET", 2, "USD");
        kart("S3", "KOLI", 4, "TL");
        kart("S4", "ADET", 100, "TL");
        // S3 is left out on purpose; adding it would remove the case of a card whose unit, KOLI,
        // has no STOKBIRIM row.
        for (const char* s : {"S1", "S2", "S4"}) insert("STOKBIRIM", {{"STOKKOD", s}, {"BIRIM", "ADET"}, {"BCARPAN", 1}});
    }
    // This body runs before the base class is torn down, so the windows go while what the base
    // holds still exists.
    ~SayimTest() override { vx::testing::deleteWindows<Tfsayim>(); }

    // One constant dates the rate row, the saved counts and the form's header, so they stay on the
    // same day.
    static inline const QDateTime kTarih = day(2024, 3, 15);

    void kart(const char* kod, const char* birim, double fiyat, const char* dov, const char* raf = "")
    {
        insert("STOK", {{"STOKKOD", kod}, {"CINSI", QString("Ürün ") + kod}, {"BIRIM", birim}, {"GIRFIYAT", fiyat},
                        {"GIRPCNS", dov}, {"RAFKODU", raf}});
    }
    // A movement line of a document 1 at the depot; its serial numbers when given.
    void har(double refno, const char* stok, const char* gc, double miktar, const char* raf = "", const char* depo = "D1",
             const QDateTime& tarih = day(2024, 3, 1), const QStringList& seriler = {})
    {
        // MIKTAR is stored as given, and the direction lies in GC alone: G for in, C for out. The
        // caller must pass a refno not used before, because the serial rows find their line by it.
        insert("STOKHAR", {{"REFNO", refno}, {"FISNO", 0}, {"FISTURU", "Alış"}, {"GC", gc}, {"STOKKOD", stok},
                           {"MIKTAR", miktar}, {"BCARPAN", 1}, {"DEPOKOD", depo}, {"RAFKODU", raf}, {"TARIH", tarih},
                           {"REFNOK", 0}});
        // Nothing compares the number of serials with miktar; a test that gives both must make
        // them agree.
        for (const QString& s : seriler) insert("STOKHAR_SNO", {{"STHARREFNO", refno}, {"SERINO", s}, {"UREFNO", 0}});
    }
    // A saved count of the depot with lines of (item, shelf, counted, book balance).
    struct Satir {
        const char* stok;
        const char* raf;
        double sayilan;
        // Taken as the caller states it, not summed from STOKHAR, so a saved count can hold a
        // balance that differs from the movements.
        double bakiye;
        QStringList seriler = {};
        const char* aciklama = "";
    };
    double sayimKaydet(double fisno, const char* depo, const std::vector<Satir>& satirlar, double ilkRef = 0)
    {
        insert("SAYIMM", {{"FISNO", fisno}, {"TARIH", kTarih}, {"DEPOKOD", depo}});
        double ref = ilkRef > 0 ? ilkRef : fisno * 100;
        for (const Satir& s : satirlar) {
            // A surplus is positive: S1 counted 12 against a balance of 10 gives 2, and at its
            // price of 10 a TUTAR of 20.
            const double fark = s.sayilan - s.bakiye;
            const double fiyat = value("SELECT GIRFIYAT FROM STOK WHERE STOKKOD=:K", {{"K", s.stok}}).toDouble();
            insert("SAYIM", {{"FISNO", fisno}, {"REFNO", ++ref}, {"STOKKOD", s.stok}, {"RAFKODU", s.raf},
                             {"DEPOKOD", depo}, {"TARIH", kTarih}, {"DEPOSAY", s.sayilan}, {"DEPOMIK", s.bakiye},
                             {"DEPOFARK", fark}, {"BIRIM", value("SELECT BIRIM FROM STOK WHERE STOKKOD=:K", {{"K", s.stok}})},
                             {"FIYAT", fiyat}, {"DOVKOD", "TL"}, {"DOVKUR", 1}, {"TUTAR", fark * fiyat},
                             {"TUTARTL", fark * fiyat}, {"ACIKLAMA", s.aciklama}});
            // STHARREFNO holds the REFNO of the SAYIM line just written, not of a STOKHAR line.
            for (const QString& n : s.seriler)
                insert("SAYIM_SNO", {{"STHARREFNO", ref}, {"SERINO", n}, {"ACIKLAMA", "say " + n}, {"UREFNO", 0}});
        }
        return fisno;
    }
    // The serial numbers of the item in hand at the depot, in order.
    QStringList eldekiler(const char* stok, const char* depo = "D1")
    {
        // Entries minus exits per serial: in and out gives 0 and drops it, in, out and in again
        // gives 1 and keeps it. Dates play no part.
        return rows("SELECT S.SERINO FROM STOKHAR_SNO S JOIN STOKHAR H ON H.REFNO=S.STHARREFNO"
                    " WHERE H.STOKKOD=:K AND H.DEPOKOD=:D GROUP BY S.SERINO"
                    " HAVING SUM(CASE WHEN H.GC='G' THEN 1 ELSE 0 END)-SUM(CASE WHEN H.GC='C' THEN 1 ELSE 0 END)>0"
                    " ORDER BY S.SERINO",
                    {{"K", stok}, {"D", depo}});
    }

    // The count form on a new count of the depot dated kTarih.
    Tfsayim* yeniSayim(const char* depo = "D1")
    {
        Tfsayim* f = sayimAc();
        EXPECT_TRUE(f);
        f->btnyeni->click();
        EXPECT_EQ(f->SAYIMM.State(), DataSetState::Insert);
        f->SAYIMM.FieldByName("DEPOKOD").setValue(depo);
        f->SAYIMM.FieldByName("TARIH").setValue(kTarih);
        return f;
    }
    // The entry panel's add: code, shelf (the card's when null), counted quantity.
    void ekle(Tfsayim& f, const QString& kod, const char* raf, double sayilan, const QString& barkod = {})
    {
        // A barcode takes precedence and kod is then ignored. QLineEdit::setText clears the
        // modified flag, so the flag is set after the text to make it look typed.
        if (!barkod.isEmpty()) {
            f.edtBarkod->setText(barkod);
            f.edtBarkod->setModified(true);
        } else {
            f.edtStokKodu->setText(kod);
        }
        // Null leaves the shelf box untouched, while an empty string clears it.
        if (raf) f.edtRafKodu->setText(QString::fromUtf8(raf));
        f.edtSayilan->setValue(sayilan);
        vx::runGuarded([&] { f.btnEkleClick(); });
    }
    // The lines in memory: item|shelf|counted|balance|difference.
    static QStringList satirlar(Tfsayim& f)
    {
        // Rows are read by index, without stepping the cursor; S1 on shelf A counted 12 against 10
        // reads S1|A|12|10|2.
        QStringList out;
        DataSet& s = f.sayim.satirlar;
        for (int r = 0; r < s.RecordCount(); ++r) {
            QStringList c;
            for (const char* a : {"STOKKOD", "RAFKODU", "DEPOSAY", "DEPOMIK", "DEPOFARK"})
                c << s.rowValue(r, s.FieldByName(a)).toString();
            out << c.join(u'|');
        }
        return out;
    }
};

} // namespace vxtest_sayim
