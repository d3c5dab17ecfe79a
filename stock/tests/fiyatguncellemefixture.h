/*
 * Gives the price-update tests a small set of cards and helpers that drive the screen much as a
 * user does. A test typically opens the screen, calls newList, perhaps editLine, then save and
 * apply, or showList to bring a stored list back. The helpers line and lineCodes read the outcome
 * from the screen's lines. Expected prices in the tests follow from the numbers on these cards, so
 * changing one means working them out again.
 */
#pragma once
#include "stock/fguncelle_masraf_kar_gir.h"
#include "stock/fiyatguncelleme.h"
#include "stock/tests/stokfixture.h"

#include "core/db/dberror.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"

#include <QCheckBox>
#include <QLabel>

namespace vx::testing {

inline const QString kQuestion =
    QStringLiteral("Stok kartlarının fiyatları güncellenecektir.\r\nDevam etmek istediğinize emin misiniz?");

// Three material cards, a service card and two packages, the price-update tables with
// their screen and layouts.
class FiyatGuncellemeTest : public StokTest {
protected:
    FiyatGuncellemeTest()
    {
        firm.createTables({"FGUNCELLEM", "FGUNCELLEH"});
        copyDeliveredRows(db(), "YITML", "XOBJ = '1385'");
        copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_FGUNCELLEH','L_LGUNCELLEM')");
        session().TutarOndalik = 2;
        card("M1", "M", {{"GIRFIYAT", 100.0}, {"SATFIYAT", 120.0}, {"MFIYAT", 7.0}, {"OK1", "A"}, {"OK2", "X"},
                         {"SGRUP1", "G1"}, {"MARKA", "B1"}, {"SAPKODU", "SAP1"}});
        card("M2", "M", {{"GIRFIYAT", 12.3}, {"SATFIYAT", 20.0}, {"MFIYAT", 0.0}, {"OK1", "A"}, {"OK2", "Y"},
                         {"SGRUP1", "G1"}, {"MARKA", "B2"}, {"SAPKODU", "SAP2"}});
        // No MFIYAT is given, so this card covers the NULL case in a list, unlike M2 with its 0.
        card("M3", "M", {{"GIRFIYAT", 30.0}, {"SATFIYAT", 40.0}, {"OK1", "C"}, {"OK2", "X"}, {"SGRUP1", "G2"},
                         {"MARKA", "B3"}, {"SAPKODU", "SAP3"}});
        card("H1", "H", {{"GIRFIYAT", 5.0}, {"SATFIYAT", 6.0}, {"OK1", "A"}});
        // The packages start with prices that do not match their contents, so a repricing shows:
        // P1 goes from 1 and 2 to sums over M1 and M2.
        card("P1", "P", {{"GIRFIYAT", 1.0}, {"SATFIYAT", 2.0}, {"MFIYAT", 3.0}});
        card("P2", "P", {{"GIRFIYAT", 1.0}, {"SATFIYAT", 2.0}});
        insert("STOKPAKET", {{"STOKKOD", "P1"}, {"ALTSTOKKOD", "M1"}, {"MIKTAR", 1.0}});
        insert("STOKPAKET", {{"STOKKOD", "P1"}, {"ALTSTOKKOD", "M2"}, {"MIKTAR", 5.0}});
        insert("STOKPAKET", {{"STOKKOD", "P2"}, {"ALTSTOKKOD", "M3"}, {"MIKTAR", 2.0}});
    }

    Tffiyatguncelleme* open()
    {
        Tffiyatguncelleme* f = fiyatguncellemeAc(false, false, QString());
        if (f) opened << f;
        return f;
    }
    // "Yeni Kayıt" with the filters typed into the dialog and "Tamam".
    void newList(Tffiyatguncelleme& f, const PriceListFilter& filter)
    {
        // Registered before the click, since the handler runs inside it while the dialog is open.
        // The check box is clicked only when at least one filter is given.
        dialogs.onModal(QStringLiteral("Tffguncelle_masraf_kar_gir"), [&f, filter] {
            auto* d = f.findChild<Tffguncelle_masraf_kar_gir*>();
            if (!d) return int(mrCancel);
            EXPECT_EQ(d->windowTitle(), "Stok Listesi");
            EXPECT_TRUE(d->edtDeger->isHidden());
            const bool some = !(filter.ok1 + filter.ok2 + filter.grup + filter.marka).isEmpty();
            if (some) d->CheckBox1->click();
            d->edtOk1->setText(filter.ok1);
            d->edtOk2->setText(filter.ok2);
            d->edtGrup->setText(filter.grup);
            d->edtMarka->setText(filter.marka);
            d->btnTamam->click();
            return d->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
        });
        f.btnyeni->click();
    }
    void save(Tffiyatguncelleme& f)
    {
        dialogs.clear();
        f.btnpost->click();
        // A failed ASSERT leaves only save, not the test that called it, so the test runs on after
        // the failure is recorded.
        ASSERT_EQ(f.lastSave(), RecordCycle::Result::Done) << dialogs.texts().join('|').toStdString();
    }
    void apply(Tffiyatguncelleme& f)
    {
        // Answers the question with yes but does not look at the outcome; the caller checks it
        // through the dialogs or the database.
        dialogs.clear();
        dialogs.answer(mrYes);
        runGuarded([&] { f.StoklaraUygula1Click(); });
    }
    void showList(Tffiyatguncelleme& f, double refno)
    {
        if (f.PageControl1->currentWidget() != f.TabSheet2) f.btnCikis->click();
        // Without the refresh, Locate could miss a list that was stored after the query was last
        // read.
        f.qry->Refresh();
        ASSERT_TRUE(f.qry->Locate("REFNO", refno));
        runGuarded([&] { f.DBGrid1DblClick(); });
    }
    static QStringList lineCodes(Tffiyatguncelleme& f)
    {
        QStringList out;
        const Field& k = f.lines.FieldByName("STOKKOD");
        for (int r = 0; r < f.lines.RecordCount(); ++r) out << f.lines.rowValue(r, k).toString();
        return out;
    }
    // An empty value comes back as 0.0, so comparing with 0.0 does not tell NULL from 0. An
    // unknown code records a failure and gives -1.
    static double line(Tffiyatguncelleme& f, const QString& kod, const char* field)
    {
        const Field& k = f.lines.FieldByName("STOKKOD");
        for (int r = 0; r < f.lines.RecordCount(); ++r)
            if (f.lines.rowValue(r, k).toString() == kod)
                return f.lines.rowValue(r, f.lines.FieldByName(QLatin1String(field))).toDouble();
        ADD_FAILURE() << "no line " << kod.toStdString();
        return -1;
    }
    // Values typed into a line of the grid, as the user does.
    static void editLine(Tffiyatguncelleme& f, const QString& kod, const Params& values)
    {
        ASSERT_TRUE(f.lines.Locate("STOKKOD", kod));
        // Events are not suspended here, so the sale price is computed without a call to
        // satfiyathesapla.
        runGuarded([&] {
            f.lines.Edit();
            for (const auto& [field, v] : values) f.lines.FieldByName(field).setValue(v);
            f.lines.Post();
        });
    }
};

} // namespace vx::testing
