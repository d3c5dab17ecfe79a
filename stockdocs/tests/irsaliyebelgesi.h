/*
 * Builds a ready firm database and drives the waybill form against it as a user would. The
 * constructor fills tables through the row helpers; a test then opens the form with irsAc or
 * yeniIrs, changes it through the header and line helpers, and saves through the form's own
 * button. All of these share the one form held in `irs`, so an opener must run before any helper
 * that edits or saves. The helpers differ in whether IcGuncelleme is up while they write.
 */
#pragma once
// The firm of the waybill form's tests: the stock-document firm, the waybill screens and
// layouts, and a "Satış" waybill 500 of account C1 with two lines of S1 in depot D1.
#include "stockdocs/irsaliye.h"
#include "stockdocs/tests/stokbelgesi.h"

#include <QToolButton>

namespace vxtest_irsaliye {

using namespace vx;
using vx::testing::day;

const QString kKayitOlmadi = QStringLiteral("Kayıt işlemi tamamlanamadı");

class IrsaliyeBelgesi : public vxtest_stokbelgesi::StokBelgesi {
public:
    IrsaliyeBelgesi()
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0054','0055','0056')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_IRSM','L_IRSDET')");
        const auto sysdef = vx::testing::openSysdef();
        // IRSM must exist before the irsaliye() call below can insert into it.
        createTable(db(), revisionSchema(readTableSchema(*sysdef, "IRSM")));
        param("STK_DEPO", "D1");
        irsaliye(500, "Satış", "IRS-1", "C1");
        irsSatir(5001, 500, "S1", 2, 50);
        irsSatir(5002, 500, "S1", 1, 30);
    }
    // Runs before the base class is torn down, so the form goes while the firm is still there.
    // Deleting null is harmless when no form was opened.
    ~IrsaliyeBelgesi() override { delete irs.data(); }

    void irsaliye(double fisno, const char* tur, const char* evrak, const char* kodu, const char* depoK = "")
    {
        insert("IRSM", {{"FISNO", fisno}, {"FISTURU", tur}, {"EVRAKNO", evrak}, {"KODU", kodu}, {"DEPOKOD", "D1"},
                        {"DEPOKODK", depoK}, {"TARIH", day(2024, 3, 1)}, {"GC", irsaliyeGc(tur, "C")}, {"FATFISNO", 0},
                        {"DOVKOD", "TL"}, {"AFIS", 0}, {"TOPTUTAR", 0}, {"GENTOP", 0}, {"GENTOPC", 0}});
    }
    // The amounts follow from the arguments: 2 at 50 gives TUTAR and TUTARTL 100. The header's
    // totals stay 0, as irsaliye() wrote them.
    void irsSatir(double refno, double ifisno, const char* stok, double miktar, double fiyat, const char* tur = "Satış")
    {
        insert("STOKHAR", {{"REFNO", refno}, {"IFISNO", ifisno}, {"FISNO", 0}, {"REFNOK", 0}, {"FISTURU", tur},
                           {"GC", irsaliyeGc(tur, "C")}, {"STOKKOD", stok}, {"MIKTAR", miktar}, {"BIRIM", "ADET"},
                           {"BCARPAN", 1}, {"FIYAT", fiyat}, {"DOVKOD", "TL"}, {"DOVKUR", 1}, {"KDV", 18},
                           {"NETFIYAT", fiyat}, {"NETFIYATD", fiyat}, {"DEPOKOD", "D1"}, {"TUTAR", miktar * fiyat}, {"TUTARTL", miktar * fiyat},
                           {"TARIH", day(2024, 3, 1)}, {"KAYNAK", "I"}, {"MD", "M"}});
    }
    // Waybill `fisno` of kind `tur` alone on the entry page, in edit.
    void irsAc(double fisno, const QString& tur = "Satış")
    {
        delete irs.data();
        // Format 'f' with no decimals keeps a large number out of exponent form, which the default
        // would give 1234567.
        irs = irsaliyeAc(tur, false, false, "FISNO=" + QString::number(fisno, 'f', 0), "1", nullptr);
        ASSERT_TRUE(irs);
        ASSERT_EQ(irs->irsm.State(), DataSetState::Edit) << dialogs.texts().join(" | ").toStdString();
        dialogs.clear();
    }
    // A new waybill of kind `tur`.
    void yeniIrs(const QString& tur = "Satış")
    {
        delete irs.data();
        irs = irsaliyeAc(tur, true, false, QString(), QString(), nullptr);
        ASSERT_TRUE(irs);
        ASSERT_EQ(irs->irsm.State(), DataSetState::Insert);
    }
    // A header column without the typing rules.
    void bas(const char* alan, const QVariant& v)
    {
        // The flag is lowered to false afterwards, not put back to its earlier value. Nothing is
        // posted here.
        irs->IcGuncelleme = true;
        irs->irsm.FieldByName(alan).setValue(v);
        irs->IcGuncelleme = false;
    }
    // A column of line `n` (from 0) as the form itself would write it.
    void satirDegistir(int n, const char* alan, const QVariant& v)
    {
        DataSet& s = irs->stokhar;
        irs->IcGuncelleme = true;
        s.setRecNo(n + 1);
        s.Edit();
        s.FieldByName(alan).setValue(v);
        s.Post();
        irs->IcGuncelleme = false;
    }
    // A line typed in whole, posted through its rules.
    void satirEkle(const char* stok, double miktar, double fiyat)
    {
        DataSet& s = irs->stokhar;
        s.Append();
        irs->IcGuncelleme = true;
        s.FieldByName("STOKKOD").setValue(stok);
        s.FieldByName("BIRIM").setValue("ADET");
        s.FieldByName("MIKTAR").setValue(miktar);
        s.FieldByName("FIYAT").setValue(fiyat);
        s.FieldByName("DOVKUR").setValue(1);
        // Lowered before Post, unlike in satirDegistir, so that posting runs with the rules on.
        irs->IcGuncelleme = false;
        s.Post();
    }
    RecordCycle::Result kaydet()
    {
        // Texts left afterwards come from this save alone.
        dialogs.clear();
        irs->btnpost->click();
        return irs->lastSave();
    }
    void kaydedildi() { ASSERT_EQ(kaydet(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString(); }
    // What a save writes, as text.
    QString yazilanlar()
    {
        // COALESCE makes a null REFNOK read as 0, and the fixed order lets two results be compared
        // as strings. The three closing counts run together: 0, 2 and 1 end the text in "#021".
        return rows("SELECT REFNO, IFISNO, FISNO, STOKKOD, MIKTAR, COALESCE(REFNOK,0), DEPOKOD FROM STOKHAR ORDER BY REFNO")
                   .join(",")
               + " #" + rows("SELECT FISNO, FISTURU, KODU, EVRAKNO, FATFISNO FROM IRSM ORDER BY FISNO").join(",") + " #"
               + QString::number(count("CARIHAR")) + QString::number(count("STOKHAR_SNO")) + QString::number(count("STKFIS"));
    }
    // Becomes null by itself when the form is destroyed, so the deletes above never meet a stale
    // pointer.
    QPointer<Tfirsaliye> irs;
};

} // namespace vxtest_irsaliye
