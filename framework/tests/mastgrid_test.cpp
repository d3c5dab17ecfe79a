// The one-grid edit form over the daily rates (KUR): rows edited in place, inserted,
// deleted and saved; a failing save keeps what was typed.
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/formopen.h"
#include "framework/mastgrid.h"
#include "framework/tests/fixture.h"

#include "core/dataset/dbdataset.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/ui/u4fmsg.h"

#include <QDate>
#include <QPointer>
#include <QTest>
#include <QToolButton>

using namespace vx;

namespace {

class Tfkur : public TFmastgrid {
public:
    explicit Tfkur(QWidget* parent = nullptr) : TFmastgrid(parent), KUR(nullptr, QStringLiteral("KUR")) {}
    TableDataSet KUR;
    void MasterShow() override
    {
        KUR.Connection = dbDeri().DBConn.get();
        u4AlanlariYapBag(KUR.TableName, KUR, *KUR.Connection);
        KUR.OrderBy = QStringLiteral("DOVKOD");
        dsource.setDataSet(&KUR);
        ModulKodu = QStringLiteral("M_KUR");
        TFmastgrid::MasterShow();
    }
};

class MastgridTest : public vxtest::FirmFormTest {
protected:
    void SetUp() override
    {
        FirmFormTest::SetUp();
        openFirm({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "KUR", "YETKI", "YETKIH", "KULLAN"});
        for (const auto& [code, rate] : {std::pair{"EUR", 35.5}, std::pair{"USD", 32.25}})
            exec("INSERT INTO KUR (DOVKOD, TARIH, ALIS, SATIS) VALUES (:K, :T, :A, :A)",
                 {{"K", code}, {"T", QDate(2026, 12, 18)}, {"A", rate}});
    }
    void TearDown() override
    {
        delete form.data();
        FirmFormTest::TearDown();
    }
    Tfkur* open()
    {
        auto* f = openMdiForm<Tfkur>(nullptr);
        form = f;
        f->MasterShow();
        f->show();
        return f;
    }
    // Types into a cell as the user does and leaves it with Enter.
    void typeInCell(Tfkur* f, int row, const char* field, const QString& text)
    {
        QAbstractItemView* v = f->DBGrid1->view();
        v->setFocus();
        v->setCurrentIndex(v->model()->index(row, f->DBGrid1->columnOf(field)));
        QTest::keyClick(v, Qt::Key_F2); // opens the editor with the cell's text
        QWidget* editor = f->DBGrid1->cellEditor();
        ASSERT_NE(editor, nullptr) << field;
        QWidget* input = editor->focusProxy() ? editor->focusProxy() : editor;
        QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(input, text);
        QTest::keyClick(input, Qt::Key_Return);
    }
    double rate(const char* code)
    {
        return db().scalar("SELECT ALIS FROM KUR WHERE DOVKOD = :K", {{"K", code}}).toDouble();
    }
    QPointer<Tfkur> form;
};

} // namespace

TEST_F(MastgridTest, EditsInsertsDeletesAndSavesInTheGrid)
{
    Tfkur* f = open();
    for (QToolButton* b : {f->btnyeni, f->btniptal, f->btnedit, f->btnpost, f->btncancel})
        EXPECT_FALSE(b->isHidden()) << b->objectName().toStdString();
    EXPECT_FALSE(f->btnpost->isEnabled());

    // Typing into a cell puts the row into edit; Enter commits it and moves on a column.
    typeInCell(f, 0, "ALIS", "36,75");
    EXPECT_EQ(f->KUR.State(), DataSetState::Edit);
    EXPECT_TRUE(f->btnpost->isEnabled());
    EXPECT_FALSE(f->btnedit->isEnabled());
    EXPECT_EQ(f->DBGrid1->view()->currentIndex().column(), f->DBGrid1->columnOf("ALIS") + 1);
    EXPECT_EQ(rate("EUR"), 35.5); // nothing written before the save
    f->btnpost->click();
    EXPECT_TRUE(host->shown().isEmpty()) << host->texts().join('|').toStdString();
    EXPECT_EQ(rate("EUR"), 36.75);
    EXPECT_EQ(f->KUR.State(), DataSetState::Browse);

    // A new row.
    f->btnyeni->click();
    ASSERT_EQ(f->KUR.State(), DataSetState::Insert);
    f->KUR.FieldByName("DOVKOD").setValue(QStringLiteral("GBP"));
    f->KUR.FieldByName("TARIH").setValue(QDate(2026, 12, 18));
    const int row = f->KUR.RecNo() - 1;
    typeInCell(f, row, "ALIS", "41,5");
    f->btnpost->click();
    EXPECT_EQ(rate("GBP"), 41.5);
    EXPECT_EQ(count("KUR"), 3);

    // Delete: Hayır keeps the row, Evet deletes it; Ctrl+Del in the grid deletes nothing.
    ASSERT_TRUE(f->KUR.Locate("DOVKOD", "USD"));
    QTest::keyClick(f->DBGrid1->view(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(count("KUR"), 3);
    host->answer(mrNo);
    f->btniptal->click();
    EXPECT_EQ(count("KUR", "DOVKOD = 'USD'"), 1);
    host->clear();
    host->answer(mrYes);
    f->btniptal->click();
    EXPECT_EQ(host->texts(), QStringList{"Bu kaydı silmek istediğinizden emin misiniz?"});
    EXPECT_EQ(host->shown().first().caption, "Dikkat");
    EXPECT_EQ(count("KUR", "DOVKOD = 'USD'"), 0);

    // "&Vazgeç" drops a typed change.
    typeInCell(f, 0, "ALIS", "99");
    f->btncancel->click();
    EXPECT_EQ(f->KUR.State(), DataSetState::Browse);
    EXPECT_EQ(rate("EUR"), 36.75);
}

TEST_F(MastgridTest, AFailingSaveKeepsTheTypedRow)
{
    Tfkur* f = open();
    f->btnyeni->click();
    f->KUR.FieldByName("DOVKOD").setValue(QStringLiteral("EUR")); // EUR of that day exists
    f->KUR.FieldByName("TARIH").setValue(QDate(2026, 12, 18));
    typeInCell(f, f->KUR.RecNo() - 1, "ALIS", "50");
    host->clear();
    f->btnpost->click();
    // The data layer's error goes to the error box; the row stays as typed, in insert.
    ASSERT_EQ(host->shown().size(), 1);
    EXPECT_EQ(f->KUR.State(), DataSetState::Insert);
    EXPECT_EQ(f->KUR.FieldByName("DOVKOD").asString(), "EUR");
    EXPECT_DOUBLE_EQ(f->KUR.FieldByName("ALIS").asFloat(), 50.0);
    EXPECT_EQ(count("KUR"), 2);
    EXPECT_EQ(rate("EUR"), 35.5);
    // Mended, it saves.
    f->KUR.FieldByName("TARIH").setValue(QDate(2026, 12, 19));
    host->clear();
    f->btnpost->click();
    EXPECT_TRUE(host->shown().isEmpty()) << host->texts().join('|').toStdString();
    EXPECT_EQ(count("KUR", "DOVKOD = 'EUR'"), 2);
}

// Another user saved the rate while it sat in the grid: the edit typed after that starts from
// that save and is not refused as a change made meanwhile.
TEST_F(MastgridTest, AnEditStartedAfterAnotherUsersSaveIsSaved)
{
    Tfkur* f = open();
    const auto other = firm->connect();
    other->exec("UPDATE KUR SET ALIS = 40 WHERE DOVKOD = 'EUR'");
    f->KUR.First();
    typeInCell(f, 0, "ALIS", "41");
    ASSERT_EQ(f->KUR.State(), DataSetState::Edit);
    host->clear();
    f->btnpost->click();
    EXPECT_TRUE(host->shown().isEmpty()) << host->texts().join('|').toStdString();
    EXPECT_EQ(rate("EUR"), 41.0);
    // Changed elsewhere while the edit is open: refused, the typing kept.
    typeInCell(f, 0, "ALIS", "42");
    other->exec("UPDATE KUR SET ALIS = 43 WHERE DOVKOD = 'EUR'");
    host->clear();
    f->btnpost->click();
    EXPECT_EQ(host->shown().size(), 1);
    EXPECT_EQ(f->KUR.State(), DataSetState::Edit);
    EXPECT_EQ(rate("EUR"), 43.0);
    f->btncancel->click();
}

TEST_F(MastgridTest, ClosingDropsAnUnsavedRowWithoutAQuestion)
{
    Tfkur* f = open();
    typeInCell(f, 0, "ALIS", "1");
    ASSERT_EQ(f->KUR.State(), DataSetState::Edit);
    EXPECT_TRUE(f->close());
    EXPECT_TRUE(host->shown().isEmpty());
    EXPECT_EQ(rate("EUR"), 35.5);
}

TEST_F(MastgridTest, RightsOfTheModuleGovernTheButtonsAndTheGrid)
{
    scope->user(QStringLiteral("05"));
    for (const char* right : {"UPD", "DEL"})
        exec("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('05', 'M_KUR', :R, 'H')", {{"R", right}});
    Tfkur* f = open();
    EXPECT_TRUE(f->btnedit->isHidden());
    EXPECT_TRUE(f->btniptal->isHidden());
    EXPECT_FALSE(f->btnyeni->isHidden());
    EXPECT_FALSE(f->btnpost->isHidden());
    // Typing into a row without the right to change it is cancelled at once.
    QAbstractItemView* v = f->DBGrid1->view();
    v->setCurrentIndex(v->model()->index(0, f->DBGrid1->columnOf("ALIS")));
    v->model()->setData(v->currentIndex(), 1.0);
    EXPECT_EQ(f->KUR.State(), DataSetState::Browse);
    EXPECT_EQ(rate("EUR"), 35.5);
    // A new row is allowed.
    f->btnyeni->click();
    EXPECT_EQ(f->KUR.State(), DataSetState::Insert);
}
