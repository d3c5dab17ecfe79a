/*
 * Checks the list of source rows behind one ledger voucher, opened by a source letter and a
 * voucher number. The fixture's constructor seeds the source tables once per test; the tests then
 * open the list for voucher 7 and look at its query, grid, printed report and the form a double
 * click leads to. Rows of voucher 8 and rows without a voucher are there to show that the filter
 * keeps them out. The list is held in one shared pointer and has to be deleted before the next is
 * opened.
 */
#include "finance/registerforms.h"
#include "accounts/cariharekr.h"
#include "core/dataset/field.h"
#include "core/db/schema.h"
#include "finance/bnkh01.h"
#include "finance/caritopluhareket.h"
#include "finance/cek.h"
#include "finance/kredik.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "ledger/mhentegrefisler.h"
#include "ledger/mhfisgirisi.h"
#include "ledger/tests/integrationfixture.h"
#include "stock/stokfistip.h"
#include "reporting/tests/pdftext.h"
#include "stockdocs/uretimhar.h"

#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace vx;

namespace {

// The hour is deliberately not midnight, so the stored values hold a time part when the date
// columns are checked.
QDateTime at(int d)
{
    return QDateTime(QDate(2024, 1, d), QTime(9, 0));
}

// The rows of voucher 7 in every source table, beside rows of voucher 8 and unposted ones.
class EntegreFisler : public vx::testing::IntegrationTest {
protected:
    EntegreFisler()
    {
        // The account voucher and cheque slip forms read them.
        firm.createTables({"CARIHARM", "TEKPROJE", "STKFISTIP"});
        // The invoice rows below carry the type's name in FISTURU, while the stock form is
        // expected to get a code such as 04, so the delivered types are put into the table that
        // pairs the two.
        for (const StokFisTipi& t : stokFisTipleri()) insert("STKFISTIP", {{"FISNO", t.kod}, {"FISKOD", t.fisTuru}});
        // Row 2 goes in before row 1 and has the later date, so a list that comes out as 1, 2 has
        // been sorted and does not merely repeat the order of insertion.
        car(2, at(6), "C001", "N", "A", 10, {{"MHFISNO", 7}});
        // The CFISNO makes this row part of an account voucher: a double click on it opens that
        // voucher by number 5 and not the single movement by number 1.
        car(1, at(5), "C001", "D", "A", 10, {{"MHFISNO", 7}, {"CFISNO", 5}});
        car(3, at(5), "C001", "N", "A", 10, {{"MHFISNO", 8}});
        car(4, at(5), "C001", "N", "A", 10);
        bank(11, at(5), "31", 10, {{"MHFISNO", 7}});
        bank(12, at(5), "31", 10, {{"MHFISNO", 8}});
        card(41, at(5), "42", 10, {{"MHFISNO", 7}});
        insert("CEKB", {{"BOREFNO", 21}, {"TARIH", at(5)}, {"ISLEMTUR", "51"}, {"MHFISNO", 7}});
        insert("STKFIS", {{"FISNO", 51}, {"FISTURU", "Satış"}, {"TARIH", at(5)}, {"KODU", "C001"}, {"MHFISNO", 7}});
        insert("STKFIS", {{"FISNO", 52}, {"FISTURU", "İç sarf"}, {"TARIH", at(6)}, {"MHFISNO", 7}});
        insert("STKFIS", {{"FISNO", 53}, {"FISTURU", "Satış"}, {"TARIH", at(6)}, {"MHFISNO", 8}});
    }
    ~EntegreFisler() override { delete form.data(); }
    QStringList keys()
    {
        QStringList out;
        if (!form->qry.Active()) return out;
        for (int r = 0; r < form->qry.RecordCount(); ++r)
            out << QString::number(form->qry.rowValue(r, form->qry.FieldByName("REFNO")).toDouble());
        return out;
    }
    QPointer<TfmhEntegreFisler> form;
};

TEST_F(EntegreFisler, EachLetterListsTheRowsOfItsVoucher)
{
    struct Case {
        QString letter, caption, firstColumn;
        QStringList keys;
    };
    const Case cases[] = {
        {"C", "Cari Hareketleri", "Ref.No", {"1", "2"}},
        {"B", "Banka Hareketleri", "Ref.No", {"11"}},
        {"E", "Çek Hareketleri", "Ref.No", {"21"}},
        {"R", "Kredi Kartı Hareketleri", "Ref.No", {"41"}},
        {"F", "Fatura Hareketleri", "Fiş No", {"51", "52"}},
        {"S", "Senet Hareketleri", "Ref.No", {"21"}}, // notes are slips of the cheque tables
        // Entered by hand, or of a letter without a source: an empty list without a caption.
        {"M", "Entegrasyon Fişleri", "", {}},
        {"K", "Entegrasyon Fişleri", "", {}},
    };
    for (const Case& c : cases) {
        form = mhEntegreFislerAc(c.letter, 7);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->windowTitle(), c.caption) << c.letter.toStdString();
        EXPECT_EQ(keys(), c.keys) << c.letter.toStdString();
        DataSetModel* m = form->cxGrid_Ent->model();
        EXPECT_EQ(m->rowCount(), c.keys.size()) << c.letter.toStdString();
        if (!c.firstColumn.isEmpty()) {
            EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), c.firstColumn) << c.letter.toStdString();
        }
        EXPECT_EQ(form->size(), QSize(928, 480));
        if (!c.keys.isEmpty()) {
            // The account movements name their date column HTARIH, the other sources TARIH.
            const Field& tarih = form->qry.FieldByName(c.letter == "C" ? "HTARIH" : "TARIH");
            EXPECT_EQ(tarih.DataType, u'D') << c.letter.toStdString() << ": a date on every engine";
            // asDateTime reads the current record, so the query is put on its first row before the
            // month is read.
            form->qry.First();
            EXPECT_EQ(tarih.asDateTime().date().month(), 1) << c.letter.toStdString();
        }
        EXPECT_FALSE(form->cxGrid_Ent->groupPanel()->isVisibleTo(form)) << "no group box";
        delete form;
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// "Rapor" prints the list under the form's caption: its rows and their count; a list without a
// source prints nothing.
TEST_F(EntegreFisler, ReportPrintsTheListUnderItsCaption)
{
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath("liste.pdf");
    QStringList basliklar;
    // Printing goes into the file while undo lives, and the callback keeps the title parameter of
    // each report sent, so an empty basliklar means that nothing was printed.
    auto undo = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) {
        for (const RaporParametre& p : r.Parametreler)
            if (p.Ad == "BASLIK") basliklar << p.Deger.toString();
    });
    form = mhEntegreFislerAc("B", 7);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->tbRapor2->text(), "Rapor");
    QTest::mouseClick(form->tbRapor2, Qt::LeftButton);
    EXPECT_EQ(basliklar, QStringList{"Banka Hareketleri"});
    const QStringList satirlar = vx::testing::pdfLines(pdf);
    const QString metin = satirlar.join(u'\n');
    EXPECT_TRUE(satirlar.contains("Banka Hareketleri")) << metin.toStdString();
    EXPECT_TRUE(metin.contains("Listelenen kayıt sayısı : 1")) << metin.toStdString();
    EXPECT_TRUE(metin.contains("11")) << metin.toStdString();
    // The digits are searched in the whole text, so a seeded date, amount or number that contains
    // 12 would break this check.
    EXPECT_FALSE(metin.contains("12")) << "voucher 8's row: " << metin.toStdString();
    delete form;
    // Cleared so that the title of the first report can't pass for one printed by the list without
    // a source.
    basliklar.clear();
    form = mhEntegreFislerAc("M", 7);
    QTest::mouseClick(form->tbRapor2, Qt::LeftButton);
    EXPECT_TRUE(basliklar.isEmpty());
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
}

TEST_F(EntegreFisler, TheStatementUsesTheVoucherNumberAsItIs)
{
    for (const char* letter : {"C", "B", "E", "R", "F", "S"}) {
        const QString sql = entegreFisSorgusu(QLatin1String(letter));
        // The plain comparison also leaves out unposted rows: in SQL a NULL voucher number is not
        // equal to any value, so no COALESCE is needed for them.
        EXPECT_TRUE(sql.contains("where H.MHFISNO=:MHFISNO")) << sql.toStdString();
        EXPECT_FALSE(sql.contains("COALESCE")) << sql.toStdString();
    }
    EXPECT_TRUE(entegreFisSorgusu("M").isEmpty());
}

// A double click opens the row in the form of its source, with this list as owner where
// the form takes one.
TEST_F(EntegreFisler, ADoubleClickOpensTheSourceForm)
{
    // The source row by its number, bound.
    struct Case {
        QString letter;
        // Counted from 1 in the order of the list, so for letter C row 1 is the movement with
        // CFISNO 5 and row 2 the one without.
        int row;
        const char* key;
        int no;
        std::function<TfBaseFormDBM*()> opened;
    };
    registerFinanceForms();
    const Case cases[] = {
        {"C", 1, "CFISNO", 5, [this] { return shown<Tfcaritopluhareket>(); }},
        {"C", 2, "CREFNO", 2, [this] { return shown<Tfcariharekr>(); }},
        {"B", 1, "BREFNO", 11, [this] { return shown<Tfbnkh01>(); }},
        {"E", 1, "BOREFNO", 21, [this] { return shown<Tfcek>(); }},
        {"S", 1, "BOREFNO", 21, [this] { return shown<Tfcek>(); }},
        {"R", 1, "REFNO", 41, [this] { return shown<Tfkredik>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter.toStdString() + " " + c.key);
        form = mhEntegreFislerAc(c.letter, 7);
        form->qry.setRecNo(c.row);
        form->cxGrid_EntDBTableView1DblClick();
        TfBaseFormDBM* f = c.opened();
        ASSERT_TRUE(f);
        const QString key = QLatin1String(c.key);
        EXPECT_TRUE(f->SabitFiltre.startsWith(key + "=:" + key)) << f->SabitFiltre.toStdString();
        EXPECT_EQ(f->SabitParametreler, (Params{{key, c.no}}));
        // The cast gives null for the other classes, so the owner and screen codes are checked for
        // the single account movement alone.
        if (auto* h = qobject_cast<Tfcariharekr*>(f)) {
            EXPECT_EQ(h->EkranKodu, "0061");
            EXPECT_EQ(h->ModulKodu, "M_CARI_HAREKET");
            EXPECT_EQ(h->Sahip.data(), static_cast<QWidget*>(form.data()));
        }
        // Letters E and S open the same class for the same slip; a form left over from one could
        // be taken for the result of the other.
        delete f;
        delete form;
    }
}

// An invoice opens alone in the stock-document form of its kind; another kind opens nothing.
TEST_F(EntegreFisler, AnInvoiceOpensInTheStockDocumentForm)
{
    firm.createTables({"KARTADRES", "STOKHAR_SNO", "STOKBIRIM", "STOKF", "STOKRAF", "STOKLOT", "DEPO", "KUR", "PERS",
                       "TEKNIKT", "ARZ", "KASAMASRAF", "SIPM", "SIPH", "TALEP", "SERVIS", "KASAH", "IRSM", "ODEMEPLNM", "ODEMEPLNH", "KULLANH", "KULLANHK"});
    // The invoice form also needs the revision tables of its header and lines, built here from the
    // same delivered definitions as the tables themselves.
    for (const char* t : {"STKFIS", "STOKHAR"}) createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), t)));
    // The delivered rows are picked by 0050, the same screen code the opened form must report
    // below.
    vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ = '0050'");
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_STKFIS','L_FATDET')");
    form = mhEntegreFislerAc("F", 7);
    form->qry.setRecNo(1);
    form->cxGrid_EntDBTableView1DblClick();
    Turetimhar* f = shown<Turetimhar>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->FisTuruKodu, "04");
    EXPECT_EQ(f->EkranKodu, "0050");
    EXPECT_EQ(f->GosterFisNo, 51);
    EXPECT_EQ(f->SahipForm, static_cast<QWidget*>(form.data()));
    // Freed before the second double click, so that finding no such form afterwards proves that
    // row 2, slip 52, opened nothing.
    delete f;
    form->qry.setRecNo(2); // "İç sarf"
    form->cxGrid_EntDBTableView1DblClick();
    EXPECT_FALSE(shown<Turetimhar>());
}

TEST_F(EntegreFisler, TheVoucherFormsF9OpensTheList)
{
    // Calls the list through the seam the voucher form uses, with no owner. The test then picks up
    // the list as a shown window instead of taking a returned pointer.
    mhEntegreFislerAcSeam()("E", 7, nullptr);
    form = shown<TfmhEntegreFisler>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Çek Hareketleri");
    EXPECT_EQ(keys(), QStringList{"21"});
    form->tbCikis->click();
    QApplication::processEvents();
    EXPECT_TRUE(form.isNull()) << "Çıkış closes and frees the list";
}

} // namespace
