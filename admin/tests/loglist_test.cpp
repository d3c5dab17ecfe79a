/*
 * Tests the list of record histories, a window with a query page and a list page, and the menu
 * that opens a history by its kind. The fixture creates one log table with three entries chosen
 * around the limits of the filter. It also replaces the viewer hook, so the arguments of an
 * opening are collected in a string list instead of showing a window. The tests move between the
 * pages by button and by key and compare those arguments.
 */
#include "framework/unboundedits.h"
#include "admin/loglist.h"
#include "framework/plainform.h"

#include "core/db/schema.h"
#include "core/tests/businessfixture.h"
#include "framework/datagrid.h"
#include "framework/formseams.h"
#include "testing/eventually.h"

#include <QComboBox>
#include <QPointer>
#include <QTableWidget>
#include <QToolButton>

using namespace vx;

namespace {

class LogListFormTest : public vx::testing::BusinessTest {
protected:
    LogListFormTest() : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN"})
    {
        TableSchema log = revisionSchema(readTableSchema(*vx::testing::openSysdef(), "KART"));
        // row() fills only six fields, so the columns from index 6 on must accept null or the
        // inserts would fail.
        for (int i = 6; i < log.columns.size(); ++i) log.columns[i].notNull = false;
        createTable(db(), log);
        // For a query of 15 March only the first entry qualifies: 23:59 is still that day, the
        // second has type 'R', and midnight of the 16th is already the next day.
        row(1, "U", "C'1", QDateTime(QDate(2024, 3, 15), QTime(23, 59)));
        row(2, "R", "C'1", QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        row(3, "U", "C2", QDateTime(QDate(2024, 3, 16), QTime(0, 0)));
        formSeams().LogViewMAc = [this](const QString& Caption, const QString& Table, const QString& Detail, QWidget*,
                                        const QString& Where, const QString& Screen) {
            opened << Caption << Table << Detail << Where << Screen;
        };
    }
    void row(int ref, const char* tip, const char* kod, const QDateTime& when)
    {
        insert("KART_LOG", {{"LOGREFNO", ref}, {"LOGREFNOUST", 0}, {"LOGUSER", "7"}, {"LOGTARIH", when},
                            {"LOGTIP", tip}, {"KODU", QString::fromLatin1(kod)}});
    }
    void TearDown() override
    {
        // A test that never made a form, or whose form closed itself, leaves null here, and
        // deleting null does nothing.
        delete form;
        resetSeams();
    }
    TfLogList* form = nullptr;
    QStringList opened;
};

} // namespace

TEST_F(LogListFormTest, QueryListAndBack)
{
    form = new TfLogList;
    form->mastershow();
    ASSERT_EQ(form->cb->count(), 17);
    EXPECT_EQ(form->cb->itemText(0), "Tamamı");
    EXPECT_EQ(form->cb->itemText(9), "Kredi Kartı Har.");
    EXPECT_EQ(form->cb2->itemText(2), "Düzeltme");
    EXPECT_EQ(form->Tarih1->date(), QDate(2024, 3, 15));
    EXPECT_FALSE(form->btnRapor->isEnabled());
    EXPECT_FALSE(form->btnExcel->isEnabled());

    // A blank date is refused on the query page.
    form->Tarih2->setDate(QDate());
    form->btnListeClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Rapor tarihi giriniz"});
    EXPECT_FALSE(form->onListPage());

    form->Tarih2->setDate(QDate(2024, 3, 15));
    form->cb->setCurrentIndex(1); // "Cari Kartlar"
    form->btnListeClick();
    EXPECT_TRUE(form->onListPage());
    EXPECT_EQ(form->btnCikis->text(), "Geri");
    EXPECT_TRUE(form->btnRapor->isEnabled());
    EXPECT_FALSE(form->btnListe->isEnabled());
    ASSERT_EQ(form->qry->RecordCount(), 1); // the revision and the next day stay out
    form->cxGrid1DblClick();
    // The quote in the code C'1 must be doubled in the condition, giving 'C''1', or it would end
    // the literal early.
    EXPECT_EQ(opened, (QStringList{"Kayıt Geçmişi (Kayıt Geçmişleri Listesi)", "KART_LOG", "",
                                   "LOGTIP<>'R' and " + db().dialect().quoteIdent("KODU") + "='C''1'", "0300"}));
    form->btnCikisClick();
    EXPECT_FALSE(form->onListPage());
    EXPECT_EQ(form->btnCikis->text(), "Çıkış");
    EXPECT_FALSE(form->btnExcel->isEnabled());
}

// Enter lists from the query page, Esc goes back to it and then closes the window.
TEST_F(LogListFormTest, EnterListsAndEscGoesBackThenCloses)
{
    form = new TfLogList;
    form->mastershow();
    form->cb->setCurrentIndex(1);
    QTest::keyClick(form, Qt::Key_Return);
    ASSERT_TRUE(form->onListPage());
    EXPECT_EQ(form->cxGrid1->model()->rowCount(), 1);
    EXPECT_EQ(form->btnCikis->text(), "Geri");
    QTest::keyClick(form, Qt::Key_Return); // nothing on the list page
    EXPECT_TRUE(form->onListPage());
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_FALSE(form->onListPage());
    EXPECT_EQ(form->btnCikis->text(), "Çıkış");
    // Closing deletes the window, later and by itself. The guarded pointer turns null then, and
    // copying it back into form keeps TearDown from deleting the window twice.
    QPointer<TfLogList> open = form;
    QTest::keyClick(form, Qt::Key_Escape);
    VX_EXPECT_EVENTUALLY(open.isNull());
    form = open.data();
}

TEST_F(LogListFormTest, TheKindsMenuOpensTheViewerOnItsTable)
{
    TfLogViewList menu;
    ASSERT_EQ(menu.StringGrid1->rowCount(), 16);
    EXPECT_EQ(menu.StringGrid1->item(0, 0)->text(), "Kart Geçmişleri");
    EXPECT_TRUE(menu.StringGrid1->isColumnHidden(1));
    // The second row stands for the offers. No single record is chosen here, so the condition only
    // leaves out the 'R' entries.
    menu.StringGrid1->setCurrentCell(1, 0);
    menu.StringGrid1DblClick();
    EXPECT_EQ(opened, (QStringList{"Teklif Geçmişleri", "TEKLIF_LOG", "TEKHAR_LOG", "LOGTIP<>'R'", "0157"}));
}
