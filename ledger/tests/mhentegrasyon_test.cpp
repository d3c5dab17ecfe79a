/*
 * Drives the screen that turns a source's movements into ledger vouchers through its own buttons:
 * open() builds it for a source number, list() fills the grid for a period, and btnfisolustur
 * posts the rows still ticked. Results are read back from the grid's model, the form's datasets
 * and the database. The helpers share one screen pointer, so a test that opens several screens
 * deletes the earlier one itself.
 */
#include "finance/registerforms.h"
#include "accounts/cariharekr.h"
#include "core/session.h"
#include "finance/bnkh01.h"
#include "finance/cek.h"
#include "finance/kredik.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/formseams.h"
#include "framework/unboundedits.h"
#include "ledger/mhentegrasyon.h"
#include "ledger/tests/integrationfixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;

namespace {

class IntegrationScreen : public vx::testing::IntegrationTest {
protected:
    // A QPointer turns null when its object dies, so this delete does nothing after a test that
    // has already freed the screen.
    ~IntegrationScreen() override { delete form; }
    TfmhEntegrasyon* open(int source)
    {
        form = mhEntegrasyonAc(source);
        return form;
    }
    void list(const QDate& from, const QDate& to)
    {
        form->aDateEdit1->setDate(from);
        form->aDateEdit2->setDate(to);
        form->btnlistele->click();
    }
    // Reads the tick marks through the model's check state, one letter per row: three rows with
    // the second unticked give x, -, x.
    QStringList ticks()
    {
        QStringList out;
        DataSetModel* m = form->cxGrid_Ent->model();
        const int col = m->columnOf("SEC");
        for (int r = 0; r < m->rowCount(); ++r)
            out << (m->data(m->index(r, col), Qt::CheckStateRole).toInt() == Qt::Checked ? "x" : "-");
        return out;
    }
    // Goes by row index, counted from 0, and not by stepping the current record, whose position
    // other checks depend on.
    QStringList column(DataSet& d, const char* field)
    {
        QStringList out;
        for (int r = 0; r < d.RecordCount(); ++r) out << d.rowValue(r, d.FieldByName(field)).toString();
        return out;
    }
    QPointer<TfmhEntegrasyon> form;
};

TEST_F(IntegrationScreen, OpensOnThePreviousMonthWithTheFirstChoices)
{
    ASSERT_TRUE(open(0));
    EXPECT_EQ(form->windowTitle(), "Muhasebe Entegrasyon");
    EXPECT_EQ(form->Label5->text(), "Cari Hareketleri");
    EXPECT_EQ(form->aDateEdit1->date(), QDate(2024, 2, 1));
    EXPECT_EQ(form->aDateEdit2->date(), QDate(2024, 2, 29));
    EXPECT_EQ(form->cmbGrup->currentText(), "On Günlük Fiş Oluştur");
    EXPECT_EQ(form->cmbSatir->currentText(), "Evet");
    EXPECT_EQ(form->cmbDoviz->currentText(), "Hayır");
    EXPECT_EQ(form->PageControl1->tabText(1), "Muh.Fiş");
    EXPECT_FALSE(form->PageControl1->isTabVisible(1));
    delete form;
    // In January the month before is December of the year before.
    scope.session().OturumTarihi = QDateTime(QDate(2024, 1, 9), QTime(0, 0));
    // The session date is changed before opening, because the default period is set while the
    // screen is built.
    ASSERT_TRUE(open(3));
    EXPECT_EQ(form->Label5->text(), "Kredi Kartı Hareketleri");
    EXPECT_EQ(form->aDateEdit1->date(), QDate(2023, 12, 1));
    EXPECT_EQ(form->aDateEdit2->date(), QDate(2023, 12, 31));
}

TEST_F(IntegrationScreen, TheListingIsTickedAndTheUserUnticksRows)
{
    // Rows 2 and 3 differ both in their ten-day period (4 and 14 February) and in their A/B
    // letter, so they end up in two vouchers, of types 52 and 53.
    car(1, QDateTime(QDate(2024, 2, 3), QTime(9, 0)), "C001", "N", "A", 10, {{"KASAKOD", "K1"}});
    car(2, QDateTime(QDate(2024, 2, 4), QTime(9, 0)), "C002", "N", "A", 20, {{"KASAKOD", "K1"}});
    car(3, QDateTime(QDate(2024, 2, 14), QTime(9, 0)), "C002", "N", "B", 30, {{"KASAKOD", "K1"}});
    ASSERT_TRUE(open(0));
    list(QDate(2024, 2, 1), QDate(2024, 2, 29));
    DataSetModel* m = form->cxGrid_Ent->model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Seçim");
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Grup");
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), "Ref.No");
    EXPECT_EQ(ticks(), (QStringList{"x", "x", "x"}));
    // The double click acts on the query's current record and not on a mouse position, so the
    // record is set first; RecNo counts from 1.
    form->calisma().qchM.setRecNo(2);
    form->cxGrid_EntDBTableView1DblClick();
    EXPECT_EQ(ticks(), (QStringList{"x", "-", "x"}));
    form->ToolButton3->click();
    EXPECT_EQ(ticks(), (QStringList{"-", "-", "-"}));
    EXPECT_EQ(form->calisma().qchM.RecNo(), 2) << "the row that was current";
    form->ToolButton5->click();
    EXPECT_EQ(ticks(), (QStringList{"x", "x", "x"}));
    form->calisma().qchM.setRecNo(1);
    form->cxGrid_EntDBTableView1DblClick();

    form->btnfisolustur->click();
    // FieldByName reads the current record, so this holds only while the message dataset stands on
    // its last row, the one with the outcome.
    EXPECT_EQ(form->tmpMesaj.FieldByName("UYARI").asString(), "Oluşturulan fiş adedi: 2") << "the outcome is shown";
    EXPECT_EQ(column(form->tmpMesaj, "UYARI").first(), "Cari Hareketleri inceleniyor");
    EXPECT_EQ(column(form->tmpMesaj, "UYARI").last(), "Oluşturulan fiş adedi: 2");
    // Row 1 was unticked before posting and keeps 0; rows 2 and 3 carry the numbers of vouchers 1
    // and 2.
    EXPECT_EQ(rows("SELECT CREFNO, COALESCE(MHFISNO, 0) FROM CARIHAR ORDER BY CREFNO"), (QStringList{"1|0", "2|1", "3|2"}));
    EXPECT_EQ(form->cxGrid_Ent->model()->rowCount(), 0) << "the listing is emptied";
    EXPECT_EQ(column(form->tmpFism, "FISTURU"), (QStringList{"52", "53"}));
    EXPECT_EQ(column(form->tmpFish, "HESAPKODU"), (QStringList{"100.01", "120.02", "120.02", "100.01"}));
    // Pressed again without a listing: nothing happens.
    form->btnfisolustur->click();
    EXPECT_EQ(count("MHFISM"), 2);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(IntegrationScreen, AMonthCheckFailureListsNothing)
{
    car(1, QDateTime(QDate(2024, 2, 3), QTime(9, 0)), "C001", "N", "A", 10);
    ASSERT_TRUE(open(0));
    // The row of 3 February lies inside this range, so the empty grid comes from refusing a period
    // that spans two months and not from a lack of data.
    list(QDate(2024, 1, 15), QDate(2024, 2, 10));
    EXPECT_EQ(dialogs.texts(), QStringList{"Farklı ay girmeyiniz"});
    EXPECT_EQ(form->cxGrid_Ent->model()->rowCount(), 0);
}

TEST_F(IntegrationScreen, TheExcelButtonsExportTheirGridsUnderTheRight)
{
    std::vector<QString> exported;
    auto installed = formSeams().cxGridExcelAc.scoped([&](DataGrid* g) { exported.push_back(g->objectName()); });
    ASSERT_TRUE(open(0));
    form->ToolButton7->click();
    form->ToolButton1->click();
    form->ToolButton6->click();
    EXPECT_EQ(exported, (std::vector<QString>{"cxGrid_Ent", "cxGrid1", "cxGrid3"}));
    form->ToolButton8->click();
    // The event queue runs before the check, so that a deletion left pending by the click can take
    // effect.
    QApplication::processEvents();
    EXPECT_TRUE(form.isNull()) << "Çıkış closes and frees the screen";
}

// A warning's row opens in the source's own form, with this screen as its owner where the
// form takes one.
TEST_F(IntegrationScreen, AWarningOpensItsSourceRow)
{
    // Posting must draw a warning for each source in the table below. Bank row 5 is listed
    // together with row 6, but the warning opened has to be that of row 6.
    car(4, QDateTime(QDate(2024, 2, 3), QTime(9, 0)), "C001", "D", "A", 10);
    bank(5, QDateTime(QDate(2024, 2, 3), QTime(9, 0)), "37", 10);
    bank(6, QDateTime(QDate(2024, 2, 3), QTime(9, 0)), "36", 10, {{"BKODU", "B9"}});
    card(7, QDateTime(QDate(2024, 2, 3), QTime(9, 0)), "42", 10, {{"KODU", ""}});
    firm.createTables({"TEKPROJE"}); // the cheque slip form reads it
    // A customer's cheque returned by the customer: its other side has no account.
    insert("CEKB", {{"BOREFNO", 8}, {"TARIH", QDateTime(QDate(2024, 2, 3), QTime(9, 0))}, {"ISLEMTUR", "64"},
                    {"KODU", "C001"}});
    insert("CEKH", {{"EHREFNO", 1}, {"EREFNO", 1}, {"BOREFNO", 8}});
    insert("CEKM", {{"EREFNO", 1}, {"FIRCEK", "H"}, {"TUTAR", 10}, {"TUTARTL", 10}, {"DOVKOD", "TL"}});
    // The source row by its number, bound.
    struct Case {
        int source;
        const char* key;
        int no;
        // A function and not a pointer, because the form can be looked up only after the double
        // click has opened it. It returns the common base, so one loop can check different
        // classes.
        std::function<TfBaseFormDBM*()> opened;
    };
    registerFinanceForms();
    const Case cases[] = {
        {0, "CREFNO", 4, [this] { return shown<Tfcariharekr>(); }},
        {1, "BREFNO", 6, [this] { return shown<Tfbnkh01>(); }},
        {2, "BOREFNO", 8, [this] { return shown<Tfcek>(); }},
        {3, "REFNO", 7, [this] { return shown<Tfkredik>(); }},
        {6, "BOREFNO", 8, [this] { return shown<Tfcek>(); }},
    };
    for (const Case& c : cases) {
        db().exec("UPDATE CEKB SET MHFISNO=0"); // the notes list the slip the cheques posted
        ASSERT_TRUE(open(c.source));
        list(QDate(2024, 2, 1), QDate(2024, 2, 29));
        form->btnfisolustur->click();
        ASSERT_FALSE(form->tmpUyari.IsEmpty()) << c.source;
        form->cxGridDBTableView1DblClick();
        TfBaseFormDBM* f = c.opened();
        ASSERT_TRUE(f) << c.source;
        const QString key = QLatin1String(c.key);
        // Only the beginning is compared, which leaves room for further conditions: for row 4 the
        // filter starts with CREFNO=:CREFNO and the 4 itself sits in SabitParametreler.
        EXPECT_TRUE(f->SabitFiltre.startsWith(key + "=:" + key)) << f->SabitFiltre.toStdString();
        EXPECT_EQ(f->SabitParametreler, (Params{{key, c.no}})) << c.source;
        if (c.source == 0) {
            EXPECT_EQ(f->EkranKodu, "0061");
            EXPECT_EQ(f->ModulKodu, "M_CARI_HAREKET");
            EXPECT_EQ(static_cast<Tfcariharekr*>(f)->Sahip.data(), static_cast<QWidget*>(form.data()));
        }
        // Sources 2 and 6 open the same class, so the form is freed before the next lookup, and
        // before the screen that may be its owner.
        delete f;
        delete form;
    }
}

} // namespace
