#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/editdialogs.h"
#include "framework/dblookupedit.h"
#include "framework/fu4list.h"
#include "framework/form1.h"
#include "framework/formopen.h"
#include "framework/guarded.h"
#include "framework/mastdet2.h"
#include "framework/tests/documentforms.h"
#include "framework/u4ekranyap.h"

#include "core/dataset/dbdataset.h"
#include "core/dataset/masterlink.h"
#include "core/db/dberror.h"
#include "core/diaglog.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "testing/sessionscope.h"

#include <QApplication>
#include <gtest/gtest-spi.h>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace vx;

namespace {

const QString kSaveFailed = QStringLiteral("Kayıt işlemi tamamlanamadı");
const QString kRefusal = QStringLiteral("Kapalı depo adı verilemez");

// A card over the depot table.
class Tfdepokart : public TForm1 {
public:
    explicit Tfdepokart(QWidget* parent = nullptr) : TForm1(parent), DEPO(nullptr, QStringLiteral("DEPO"))
    {
        useLiveMaster(DEPO);
    }
    TableDataSet DEPO;
    void MasterShow() override
    {
        DEPO.Connection = dbDeri().DBConn.get();
        if (!DEPO.Active()) u4AlanlariYapBag(QStringLiteral("DEPO"), DEPO, *DEPO.Connection);
        ModulKodu = QStringLiteral("M_DEPO");
        EkranKodu = QStringLiteral("9001");
        TForm1::MasterShow();
    }

protected:
    void dSetBeforePost() override
    {
        TForm1::dSetBeforePost();
        if (DEPO.FieldByName("DEPOADI").asString() == QLatin1String("KAPALI")) {
            u4Uyari(kRefusal);
            Abort();
        }
    }
};

class CardFormTest : public vxtest::DocumentFormTest {
protected:
    void SetUp() override
    {
        FirmFormTest::SetUp();
        openFirm(planTables() << "DEPO" << "PARL");
        listColumn(1, "L_DEPO", "M", "Depolar", "", "", 0);
        listColumn(2, "L_DEPO", "C", "Depo Adı", "V", "DEPOADI", 200);
        planDesign();
        screenItem("9001", "0000", "", 0, "", "", "'Depolar', 'DEPO', 20, 20, 500, 300");
        screenItem("9001", "0001", "dbedit", 1, "DEPOKOD", "E", "NULL, NULL, 90, 10, 120, 21");
        screenItem("9001", "0002", "dbedit", 2, "DEPOADI", "", "NULL, NULL, 90, 40, 200, 21");
        db().exec("UPDATE YITML SET XNULL = 'E' WHERE XITMGET IN ('DEPOKOD', 'DEPOADI')");
        for (const char* d : {"D01|Merkez", "D02|Şube", "D03|Ambar"}) {
            const QStringList p = QString::fromUtf8(d).split(u'|');
            exec("INSERT INTO DEPO (DEPOKOD, DEPOADI, YER) VALUES (:K, :A, 'I')", {{"K", p[0]}, {"A", p[1]}});
        }
        exec("INSERT INTO ODEMEPLNM (ODMFISNO, TARIH, ACIKLAMA) VALUES (1, :T, 'Birinci')", {{"T", QDate(2026, 1, 1)}});
        for (int i = 1; i <= 2; ++i)
            exec("INSERT INTO ODEMEPLNH (ODMREFNO, ODMFISNO, VADE, DOVKOD, TUTAR) VALUES (:R, 1, :V, 'TL', :T)",
                 {{"R", i}, {"V", QDate(2026, 1, 31)}, {"T", i * 100}});
    }
    void TearDown() override
    {
        delete form.data();
        FirmFormTest::TearDown();
    }
    template <class F>
    F* open()
    {
        auto* f = openMdiForm<F>(nullptr);
        form = f;
        f->MasterShow();
        return f;
    }
    void type(const char* field, const QString& text)
    {
        auto* e = qobject_cast<QLineEdit*>(u4EkranKontrolBul(form->GirisPaneli, field));
        ASSERT_NE(e, nullptr) << field;
        e->setText(text);
        Q_EMIT e->textEdited(text);
    }
    QString shownText(const char* field)
    {
        auto* e = qobject_cast<QLineEdit*>(u4EkranKontrolBul(form->GirisPaneli, field));
        return e ? e->text() : QString();
    }
    void openRow(const QString& field, const QVariant& value)
    {
        ASSERT_TRUE(form->qry->Locate(field, value));
        vx::runGuarded([this] { form->DBGrid1DblClick(); });
        ASSERT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    }
    QStringList captions() const
    {
        QStringList out;
        for (const auto& s : host->shown()) out << s.caption;
        return out;
    }

    QPointer<TfBaseFormDBM> form;
};

using Plan = vxtest::Tfodemeplan<Tfmastdet2>;
using PlanI = vxtest::Tfodemeplan<Tfmastdet2i>;

// A plan that numbers its lines afresh on every save (so writes them itself, as a whole)
// and deletes them at its own step of the delete.
class RewritingPlan : public Plan {
public:
    explicit RewritingPlan(QWidget* parent = nullptr) : Plan(parent)
    {
        declareDetail(ODEMEPLNH, DetailDeclaration{.link = {{"ODMFISNO", "ODMFISNO"}}, .deletedWithHeader = false});
    }
    bool failAfterLines = false;
    QList<int> linesAtOwnDelete; // the stored lines when the plan's delete step runs

protected:
    int stored() const
    {
        return ODEMEPLNM.Connection
            ->scalar("SELECT COUNT(*) FROM ODEMEPLNH WHERE ODMFISNO = :N", {{"N", ODEMEPLNM.FieldByName("ODMFISNO").value()}})
            .toInt();
    }
    void writeDetail() override
    {
        Database& db = *ODEMEPLNM.Connection;
        const int no = ODEMEPLNM.FieldByName("ODMFISNO").asInteger();
        db.exec("DELETE FROM ODEMEPLNH WHERE ODMFISNO = :N", {{"N", no}});
        const int amount = ODEMEPLNH.FieldByName("TUTAR").index();
        for (int r = 0; r < ODEMEPLNH.RecordCount(); ++r)
            db.exec("INSERT INTO ODEMEPLNH (ODMREFNO, ODMFISNO, VADE, DOVKOD, TUTAR) VALUES (:R, :N, :V, 'TL', :T)",
                    {{"R", 100 * no + r + 1}, {"N", no}, {"V", QDate(2026, 2, 28)}, {"T", ODEMEPLNH.rowValue(r, amount)}});
        if (failAfterLines) throw DbError(QStringLiteral("Satırlar yazılamadı"));
        detailWrittenOnCommit();
    }
    void dSetBeforeDelete() override
    {
        Plan::dSetBeforeDelete();
        linesAtOwnDelete << stored();
        declaredDetail()->deleteLines();
    }
};

// With VX_SHOT_DIR set, the window is saved there as it stands (screenshots for review).
void shot(QWidget* w, const char* name)
{
    const QString dir = qEnvironmentVariable("VX_SHOT_DIR");
    if (dir.isEmpty()) return;
    w->resize(760, 520);
    w->show();
    QApplication::processEvents();
    w->grab().save(dir + QStringLiteral("/cardmd-") + QLatin1String(name) + QStringLiteral(".png"));
}

} // namespace

using vxtest::addLine;

TEST_F(CardFormTest, CardEditsTheLiveTableWithoutLocks)
{
    auto* f = open<Tfdepokart>();
    // Change: the table's own row, no lock; the list then stands on the row before it.
    // The list is in name order: Ambar (D03), Merkez (D01), Şube (D02).
    openRow("DEPOKOD", "D02");
    EXPECT_EQ(f->DEPO.State(), DataSetState::Edit);
    EXPECT_EQ(shownText("DEPOADI"), "Şube");
    type("DEPOADI", "Şube 2");
    EXPECT_EQ(count("YKILIT"), 0);
    f->btnpost->click();
    EXPECT_TRUE(host->shown().isEmpty()) << host->texts().join('|').toStdString();
    EXPECT_EQ(db().scalar("SELECT DEPOADI FROM DEPO WHERE DEPOKOD = 'D02'").toString(), "Şube 2");
    EXPECT_EQ(f->DEPO.State(), DataSetState::Browse);
    EXPECT_EQ(f->qry->FieldByName("DEPOKOD").asString(), "D01");

    // Insert through "Ye&ni Kayıt".
    f->btnyeni->click();
    EXPECT_EQ(f->DEPO.State(), DataSetState::Insert);
    type("DEPOKOD", "D04");
    type("DEPOADI", "Depo 4");
    f->btnpost->click();
    EXPECT_EQ(db().scalar("SELECT DEPOADI FROM DEPO WHERE DEPOKOD = 'D04'").toString(), "Depo 4");

    // A refusal in BeforePost: nothing written, the user's values still on the screen.
    vx::runGuarded([&] { f->btnCikisClick(); });
    openRow("DEPOKOD", "D01");
    type("DEPOADI", "KAPALI");
    host->clear();
    f->btnpost->click();
    EXPECT_EQ(host->texts(), (QStringList{kRefusal, kSaveFailed}));
    EXPECT_EQ(db().scalar("SELECT DEPOADI FROM DEPO WHERE DEPOKOD = 'D01'").toString(), "Merkez");
    EXPECT_EQ(f->DEPO.State(), DataSetState::Edit);
    EXPECT_EQ(shownText("DEPOADI"), "KAPALI");
    EXPECT_EQ(f->DEPO.FieldByName("DEPOADI").asString(), "KAPALI");
    f->btncancel->click();

    // Delete with the card's question; no revision copy.
    host->clear();
    host->answer(mrYes);
    f->btniptal->click();
    EXPECT_EQ(host->texts(), QStringList{"Kayıt silinecek?"});
    EXPECT_EQ(count("DEPO", "DEPOKOD = 'D01'"), 0);
    EXPECT_EQ(count("DEPO"), 3);
    EXPECT_EQ(count("YKILIT"), 0);
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet2);
}

TEST_F(CardFormTest, CallersOpenTableStaysOpen)
{
    auto* f = openMdiForm<Tfdepokart>(nullptr);
    form = f;
    f->DEPO.Connection = dbDeri().DBConn.get();
    f->DEPO.Open();
    f->MasterShow();
    EXPECT_TRUE(f->MasterAcikti);
    EXPECT_TRUE(f->close());
    EXPECT_TRUE(f->DEPO.Active());
}

TEST_F(CardFormTest, DocumentHeaderAndLinesSaveTogether)
{
    auto* f = openMdiForm<Plan>(nullptr);
    form = f;
    EXPECT_EQ(f->windowTitle(), "Master / Detay");
    f->MasterShow();
    // Lines can be typed only while the header edits.
    EXPECT_FALSE(f->SatirIptal->isEnabled());
    EXPECT_FALSE(f->dSourceh.AutoEdit);

    f->btnyeni->click();
    EXPECT_TRUE(f->SatirIptal->isEnabled());
    EXPECT_TRUE(f->DBGrid2->model()->Editable);
    type("ODMFISNO", "2");
    type("ACIKLAMA", "İkinci");
    f->ODEMEPLNM.UpdateRecord(); // the header's edits left: the lines take its number
    addLine(f->ODEMEPLNH, 10, 50);
    addLine(f->ODEMEPLNH, 11, 60);
    addLine(f->ODEMEPLNH, 12, 70);
    shot(f, "document");
    // "Satır iptal" deletes the current line without a question.
    f->SatirIptal->click();
    EXPECT_EQ(f->ODEMEPLNH.RecordCount(), 2);
    EXPECT_EQ(count("ODEMEPLNH", "ODMFISNO = 2"), 0); // nothing written before the save
    f->btnpost->click();
    EXPECT_TRUE(host->shown().isEmpty()) << host->texts().join('|').toStdString();
    EXPECT_EQ(count("ODEMEPLNM", "ODMFISNO = 2"), 1);
    EXPECT_EQ(count("ODEMEPLNH", "ODMFISNO = 2"), 2);
    EXPECT_EQ(db().scalar("SELECT SUM(TUTAR) FROM ODEMEPLNH WHERE ODMFISNO = 2").toDouble(), 110.0);
    EXPECT_FALSE(f->SatirIptal->isEnabled());

    // Change an existing document: a line added, one deleted, the header changed.
    vx::runGuarded([&] { f->btnCikisClick(); });
    openRow("ODMFISNO", 1);
    EXPECT_EQ(f->ODEMEPLNH.RecordCount(), 2);
    type("ACIKLAMA", "Birinci 2");
    f->ODEMEPLNH.First();
    f->SatirIptal->click();
    addLine(f->ODEMEPLNH, 3, 300);
    f->btnpost->click();
    EXPECT_TRUE(host->shown().isEmpty()) << host->texts().join('|').toStdString();
    EXPECT_EQ(db().scalar("SELECT ACIKLAMA FROM ODEMEPLNM WHERE ODMFISNO = 1").toString(), "Birinci 2");
    EXPECT_EQ(count("ODEMEPLNH", "ODMFISNO = 1 AND ODMREFNO IN (2, 3)"), 2);
    EXPECT_EQ(count("ODEMEPLNH", "ODMFISNO = 1"), 2);

    // A missing header field names the field by its caption.
    f->btnedit->click();
    type("ACIKLAMA", "");
    host->clear();
    vx::runGuarded([&] { f->btnpostClick(); });
    EXPECT_EQ(host->texts(), QStringList{"Eksik bilgi girdiniz (Açıklama)"});
    f->btncancel->click();
}

TEST_F(CardFormTest, ALineFailingHalfWayLeavesNothingAndKeepsTheTyping)
{
    auto* f = open<Plan>();
    f->btnyeni->click();
    type("ODMFISNO", "5");
    type("ACIKLAMA", "Beşinci");
    f->ODEMEPLNM.UpdateRecord();
    addLine(f->ODEMEPLNH, 20, 1);
    addLine(f->ODEMEPLNH, 21, 2);
    addLine(f->ODEMEPLNH, 1, 3); // the key of a line of document 1: the third write fails
    addLine(f->ODEMEPLNH, 22, 4);
    f->btnpost->click();
    EXPECT_EQ(host->lastText(), kSaveFailed);
    EXPECT_EQ(count("ODEMEPLNM", "ODMFISNO = 5"), 0);
    EXPECT_EQ(count("ODEMEPLNH", "ODMREFNO IN (20, 21, 22)"), 0);
    EXPECT_EQ(count("ODEMEPLNH", "ODMFISNO = 1"), 2);
    // The form still holds the header and the four lines.
    EXPECT_EQ(f->ODEMEPLNM.State(), DataSetState::Insert);
    EXPECT_EQ(shownText("ACIKLAMA"), "Beşinci");
    EXPECT_EQ(f->ODEMEPLNH.RecordCount(), 4);
    // The user mends the line and saves again: the whole document lands.
    ASSERT_TRUE(f->ODEMEPLNH.Locate("ODMREFNO", 1));
    f->ODEMEPLNH.Edit();
    f->ODEMEPLNH.FieldByName("ODMREFNO").setValue(23);
    f->ODEMEPLNH.Post();
    host->clear();
    f->btnpost->click();
    EXPECT_TRUE(host->shown().isEmpty()) << host->texts().join('|').toStdString();
    EXPECT_EQ(count("ODEMEPLNM", "ODMFISNO = 5"), 1);
    EXPECT_EQ(count("ODEMEPLNH", "ODMFISNO = 5"), 4);
}

TEST_F(CardFormTest, DeletingADocument)
{
    auto* f = open<Plan>();
    openRow("ODMFISNO", 1);
    // A failure rolls back and shows its own text after the form's.
    f->failDelete = true;
    host->answer(mrYes);
    vx::runGuarded([&] { f->btniptalClick(); });
    EXPECT_EQ(host->texts(), (QStringList{"Bu kaydı silmek istediğinizden emin misiniz?",
                                          "İptal işlemi tamamlanamadı\r\n\r\nSatırlar silinemedi"}));
    EXPECT_EQ(captions().first(), "Dikkat");
    EXPECT_EQ(count("ODEMEPLNM", "ODMFISNO = 1"), 1);
    EXPECT_EQ(count("ODEMEPLNH", "ODMFISNO = 1"), 2);
    // Hayır deletes nothing; Evet the header and its lines.
    f->failDelete = false;
    openRow("ODMFISNO", 1);
    host->answer(mrNo);
    vx::runGuarded([&] { f->btniptalClick(); });
    EXPECT_EQ(count("ODEMEPLNM"), 1);
    openRow("ODMFISNO", 1);
    host->answer(mrYes);
    vx::runGuarded([&] { f->btniptalClick(); });
    EXPECT_EQ(count("ODEMEPLNM"), 0);
    EXPECT_EQ(count("ODEMEPLNH"), 0);
}

TEST_F(CardFormTest, ADocumentWritingItsLinesItselfShowsThemAsWrittenAndKeepsTheTypingOnAFailure)
{
    auto* f = open<RewritingPlan>();
    openRow("ODMFISNO", 1);
    addLine(f->ODEMEPLNH, 3, 300);
    f->btnpost->click();
    EXPECT_TRUE(host->shown().isEmpty()) << host->texts().join('|').toStdString();
    // Stored once, as the document wrote them; the form reads them back after the commit.
    EXPECT_EQ(count("ODEMEPLNH", "ODMFISNO = 1"), 3);
    EXPECT_EQ(count("ODEMEPLNH", "ODMFISNO = 1 AND ODMREFNO IN (101, 102, 103)"), 3);
    EXPECT_EQ(db().scalar("SELECT SUM(TUTAR) FROM ODEMEPLNH WHERE ODMFISNO = 1").toDouble(), 600.0);
    ASSERT_EQ(f->ODEMEPLNH.RecordCount(), 3);
    f->ODEMEPLNH.First();
    EXPECT_EQ(f->ODEMEPLNH.FieldByName("ODMREFNO").asInteger(), 101);
    EXPECT_FALSE(f->ODEMEPLNH.UpdatesUncommitted());

    // A failure after the lines: nothing of it stays, the form keeps the lines as typed.
    f->btnedit->click();
    addLine(f->ODEMEPLNH, 4, 400);
    f->failAfterLines = true;
    host->clear();
    f->btnpost->click();
    EXPECT_EQ(host->lastText(), kSaveFailed);
    EXPECT_EQ(count("ODEMEPLNH", "ODMFISNO = 1"), 3);
    EXPECT_EQ(count("ODEMEPLNH", "ODMREFNO = 104"), 0);
    EXPECT_EQ(f->ODEMEPLNM.State(), DataSetState::Edit);
    EXPECT_EQ(f->ODEMEPLNH.RecordCount(), 4);
    f->btncancel->click();
    EXPECT_EQ(f->ODEMEPLNH.RecordCount(), 3);

    // The base leaves the lines to the document's own delete step.
    host->clear();
    host->answer(mrYes);
    vx::runGuarded([&] { f->btniptalClick(); });
    EXPECT_EQ(f->linesAtOwnDelete, QList<int>{3});
    EXPECT_EQ(count("ODEMEPLNM"), 0);
    EXPECT_EQ(count("ODEMEPLNH"), 0);
}

TEST_F(CardFormTest, TableViewLineKeys)
{
    auto* f = open<PlanI>();
    openRow("ODMFISNO", 1);
    shot(f, "document-i");
    auto* v = f->cxGrid1->view();
    ASSERT_EQ(f->ODEMEPLNH.RecordCount(), 2);
    // Del deletes nothing; Ctrl+Del the current line without a question.
    QTest::keyClick(v, Qt::Key_Delete);
    EXPECT_EQ(f->ODEMEPLNH.RecordCount(), 2);
    QTest::keyClick(v, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(f->ODEMEPLNH.RecordCount(), 1);
    EXPECT_TRUE(host->shown().isEmpty());
    // Enter walks the editable columns and comes back to the first after the last.
    auto* m = v->model();
    int last = -1;
    for (int c = 0; c < m->columnCount(); ++c)
        if (!v->isColumnHidden(c) && (m->flags(m->index(0, c)) & Qt::ItemIsEditable)) last = c;
    ASSERT_GT(last, 0);
    v->setCurrentIndex(m->index(0, 0));
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_GT(v->currentIndex().column(), 0);
    v->setCurrentIndex(m->index(0, last));
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_EQ(v->currentIndex().column(), 0);
    // With the header not editing the keys do nothing.
    f->btncancel->click();
    QTest::keyClick(v, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(f->ODEMEPLNH.RecordCount(), 2);
}

namespace {

// Opens the cell editor of a line like a user typing into the cell, and types the rest.
QWidget* typeInCell(DataGrid* grid, int row, const char* field, const QString& text)
{
    QAbstractItemView* v = grid->view();
    v->setFocus();
    v->setCurrentIndex(v->model()->index(row, grid->columnOf(field)));
    QTest::keyClick(v, text.at(0).toLatin1());
    QWidget* editor = grid->cellEditor();
    if (!editor) return nullptr;
    QWidget* input = editor->focusProxy() ? editor->focusProxy() : editor;
    QTest::keyClicks(input, text.mid(1));
    return input;
}

double amountOfLine(TableDataSet& lines, int ref)
{
    return lines.Locate("ODMREFNO", ref) ? lines.FieldByName("TUTAR").asFloat() : -1;
}

} // namespace

TEST_F(CardFormTest, KeysInsideALineCellEditor)
{
    auto* f = open<PlanI>();
    f->show();
    openRow("ODMFISNO", 1);
    DataGrid* g = f->cxGrid1;
    // The descendant's columns, the amount totalled in the footer.
    GridDef shape;
    for (const char* c : {"ODMREFNO", "VADE", "TUTAR", "DOVKOD"}) {
        GridColumnDef col;
        col.fieldName = QString::fromLatin1(c);
        col.caption = col.fieldName;
        col.totalled = col.fieldName == QLatin1String("TUTAR");
        shape.columns << col;
    }
    g->setGridDef(shape);
    g->setFooterVisible(true);
    const int amount = g->columnOf("TUTAR");
    EXPECT_EQ(g->footerText(amount), "300,00");
    // Enter in an open editor: the typed value goes into the line, the next editable
    // column takes the focus, and the editor is closed.
    QWidget* input = typeInCell(g, 0, "TUTAR", "555");
    ASSERT_NE(input, nullptr);
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_EQ(g->cellEditor(), nullptr);
    EXPECT_DOUBLE_EQ(amountOfLine(f->ODEMEPLNH, 1), 555.0);
    EXPECT_EQ(g->view()->currentIndex().column(), g->columnOf("DOVKOD"));
    EXPECT_EQ(g->footerText(amount), "755,00");
    shot(f, "document-lines");
    // Ctrl+Del in an open editor deletes the line without a question.
    input = typeInCell(g, 1, "TUTAR", "7");
    ASSERT_NE(input, nullptr);
    QTest::keyClick(input, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(f->ODEMEPLNH.RecordCount(), 1);
    EXPECT_EQ(g->footerText(amount), "555,00");
    EXPECT_TRUE(host->shown().isEmpty()) << host->texts().join('|').toStdString();
    f->btnpost->click();
    EXPECT_EQ(count("ODEMEPLNH", "ODMFISNO = 1"), 1);
    EXPECT_EQ(db().scalar("SELECT TUTAR FROM ODEMEPLNH WHERE ODMFISNO = 1").toDouble(), 555.0);
}

TEST_F(CardFormTest, F6InALineOpensTheCalculatorOrTheColumnsLookup)
{
    auto* f = open<Plan>();
    f->show();
    openRow("ODMFISNO", 1);
    DataGrid* g = f->DBGrid2;
    // A numeric cell: the calculator starts from the cell's (typed) value; OK writes the result.
    host->onModal("HesapMakinesi", [g] {
        auto* dlg = g->findChild<CalculatorDialog*>();
        EXPECT_NE(dlg, nullptr);
        if (!dlg) return int(mrCancel);
        EXPECT_EQ(dlg->display()->text(), "40");
        dlg->display()->setText("(10+2,5)*2");
        return int(mrOk);
    });
    // Enter in a plain line grid: the value typed goes in, the next visible column follows,
    // after the last the first.
    QWidget* input = typeInCell(g, 0, "TUTAR", "41");
    ASSERT_NE(input, nullptr);
    QTest::keyClick(input, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(amountOfLine(f->ODEMEPLNH, 1), 41.0);
    EXPECT_EQ(g->view()->currentIndex().column(), g->columnOf("TUTAR") + 1);
    GridView* v = g->view();
    int last = v->model()->columnCount() - 1;
    while (last > 0 && v->isColumnHidden(last)) --last;
    v->setCurrentIndex(v->model()->index(0, last));
    QTest::keyClick(v, Qt::Key_Return);
    EXPECT_EQ(v->currentIndex().column(), 0);

    input = typeInCell(g, 0, "TUTAR", "40");
    ASSERT_NE(input, nullptr);
    QTest::keyClick(input, Qt::Key_F6);
    EXPECT_DOUBLE_EQ(amountOfLine(f->ODEMEPLNH, 1), 25.0);
    // Cancel leaves the cell as it was.
    host->onModal("HesapMakinesi", [] { return int(mrCancel); });
    g->view()->setCurrentIndex(g->view()->model()->index(1, g->columnOf("TUTAR")));
    QTest::keyClick(g->view(), Qt::Key_F6);
    EXPECT_DOUBLE_EQ(amountOfLine(f->ODEMEPLNH, 2), 200.0);

    // A lookup column: F6 in its editor lists the table from the typed text and the
    // chosen code goes into the line.
    g->setColumnLookup("DOVKOD", "DEPO", "DEPOKOD");
    host->onModal("Tfu4list", [] {
        EXPECT_NE(fu4list, nullptr);
        if (!fu4list) return int(mrCancel);
        EXPECT_TRUE(fu4list->qry().Locate("DEPOKOD", "D03"));
        fu4list->ToolButton3Click();
        return int(mrOk);
    });
    input = typeInCell(g, 1, "DOVKOD", "D");
    ASSERT_NE(input, nullptr);
    EXPECT_NE(qobject_cast<TaComboEdit*>(g->cellEditor()), nullptr); // the cell shows a "..." button
    QTest::keyClick(input, Qt::Key_F6);
    EXPECT_TRUE(host->texts().isEmpty()) << host->texts().join('|').toStdString();
    ASSERT_TRUE(f->ODEMEPLNH.Locate("ODMREFNO", 2));
    EXPECT_EQ(f->ODEMEPLNH.FieldByName("DOVKOD").asString(), "D03");
    // The button of the cell editor does the same.
    host->onModal("Tfu4list", [] {
        if (!fu4list) return int(mrCancel);
        EXPECT_TRUE(fu4list->qry().Locate("DEPOKOD", "D01"));
        fu4list->ToolButton3Click();
        return int(mrOk);
    });
    typeInCell(g, 1, "DOVKOD", "X");
    auto* cell = qobject_cast<TaComboEdit*>(g->cellEditor());
    ASSERT_NE(cell, nullptr);
    cell->button()->click();
    ASSERT_TRUE(f->ODEMEPLNH.Locate("ODMREFNO", 2));
    EXPECT_EQ(f->ODEMEPLNH.FieldByName("DOVKOD").asString(), "D01");

    f->btnpost->click();
    EXPECT_EQ(db().scalar("SELECT TUTAR FROM ODEMEPLNH WHERE ODMREFNO = 1").toDouble(), 25.0);
    EXPECT_EQ(db().scalar("SELECT DOVKOD FROM ODEMEPLNH WHERE ODMREFNO = 2").toString(), "D01");
    // With the header not editing, F6 opens nothing.
    host->clear();
    QTest::keyClick(g->view(), Qt::Key_F6);
    EXPECT_TRUE(host->shown().isEmpty());
}

// --- Two users on one card or document --------------------------------------------------
// The other user is a second connection to the same firm: his rows land between the
// list's read and this user's open or save.

namespace {

const QString kGone = QStringLiteral("Kayıt siz düzenlerken başka bir kullanıcı tarafından silinmiş; kaydedilemez.");
const QString kChanged = QStringLiteral("Kayıt siz düzenlerken başka bir kullanıcı tarafından değiştirilmiş; kaydedilemez.");

class TwoUserTest;

// A form of either kind, a row it has and one the other user adds.
struct TwoUserForm {
    const char* name;
    std::function<TfBaseFormDBM*(TwoUserTest&)> open;
    QString table, key, text, other; // the key, a field on the screen, one that is not
    QVariant existing, added;
    // The other user's new row (with lines for a document).
    std::function<void(Database&)> addElsewhere;
    // The other user's delete of the existing row (with its lines).
    std::function<void(Database&)> deleteElsewhere;
};

void PrintTo(const TwoUserForm& f, std::ostream* os)
{
    *os << f.name;
}

class TwoUserTest : public CardFormTest, public ::testing::WithParamInterface<TwoUserForm> {
protected:
    Database& other()
    {
        if (!m_other) m_other = firm->connect();
        return *m_other;
    }
    void otherSets(const QString& field, const QString& value)
    {
        const TwoUserForm& p = GetParam();
        other().exec(QStringLiteral("UPDATE %1 SET %2 = :V WHERE %3 = :K").arg(p.table, field, p.key),
                     {{"V", value}, {"K", p.existing}});
    }
    QString stored(const QString& field, const QVariant& key)
    {
        const TwoUserForm& p = GetParam();
        return db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :K").arg(field, p.table, p.key), {{"K", key}})
            .toString();
    }
    int lines() const
    {
        auto* md = qobject_cast<TfBaseFormDBMD*>(form.data());
        return md && md->detail() ? md->detail()->RecordCount() : 0;
    }
    void TearDown() override
    {
        // The warehouse card as the user sees it after the case.
        if (form && GetParam().table == QLatin1String("DEPO")) {
            QString name = QStringLiteral("twouser-")
                           + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
            name.replace(u'/', u'-');
            shot(form, name.toLatin1().constData());
        }
        m_other.reset();
        CardFormTest::TearDown();
    }
    std::unique_ptr<Database> m_other;

public:
    template <class F>
    F* openForm() { return open<F>(); }
};

const TwoUserForm kTwoUserForms[] = {
    {"card", [](TwoUserTest& t) -> TfBaseFormDBM* { return t.openForm<Tfdepokart>(); }, "DEPO", "DEPOKOD", "DEPOADI",
     "ILGILI", QStringLiteral("D02"), QStringLiteral("D04"),
     [](Database& o) { o.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI, YER) VALUES ('D04', 'Başka', 'I')"); },
     [](Database& o) { o.exec("DELETE FROM DEPO WHERE DEPOKOD = 'D02'"); }},
    {"document", [](TwoUserTest& t) -> TfBaseFormDBM* { return t.openForm<Plan>(); }, "ODEMEPLNM", "ODMFISNO",
     "ACIKLAMA", "EVRAKNO", 1, 7,
     [](Database& o) {
         o.exec("INSERT INTO ODEMEPLNM (ODMFISNO, TARIH, ACIKLAMA) VALUES (7, :T, 'Başka')", {{"T", QDate(2026, 2, 1)}});
         for (int r : {70, 71, 72})
             o.exec("INSERT INTO ODEMEPLNH (ODMREFNO, ODMFISNO, VADE, DOVKOD, TUTAR) VALUES (:R, 7, :V, 'TL', 5)",
                    {{"R", r}, {"V", QDate(2026, 2, 28)}});
     },
     [](Database& o) {
         o.exec("DELETE FROM ODEMEPLNH WHERE ODMFISNO = 1");
         o.exec("DELETE FROM ODEMEPLNM WHERE ODMFISNO = 1");
     }},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Forms, TwoUserTest, ::testing::ValuesIn(kTwoUserForms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(TwoUserTest, ARowAddedElsewhereOpensAsItself)
{
    const TwoUserForm& p = GetParam();
    auto* f = p.open(*this);
    p.addElsewhere(other());
    f->qry->Refresh();
    openRow(p.key, p.added);
    EXPECT_EQ(shownText(p.text.toLatin1().constData()), "Başka");
    EXPECT_EQ(f->master().FieldByName(p.key).value(), f->master().FieldByName(p.key).normalize(p.added));
    if (p.table == QLatin1String("ODEMEPLNM")) { EXPECT_EQ(lines(), 3); }
    EXPECT_EQ(f->master().RecordCount(), 1); // the record alone, not the table
    type(p.text.toLatin1().constData(), "Bizim");
    f->btnpost->click();
    EXPECT_TRUE(host->shown().isEmpty()) << host->texts().join('|').toStdString();
    EXPECT_EQ(stored(p.text, p.added), "Bizim");
    EXPECT_NE(stored(p.text, p.existing), "Bizim");
}

TEST_P(TwoUserTest, ARowRenamedElsewhereShowsItsNewValues)
{
    const TwoUserForm& p = GetParam();
    p.open(*this);
    otherSets(p.text, "Yeni Ad");
    openRow(p.key, p.existing);
    EXPECT_EQ(shownText(p.text.toLatin1().constData()), "Yeni Ad");
}

TEST_P(TwoUserTest, ARowDeletedElsewhereIsRefused)
{
    const TwoUserForm& p = GetParam();
    auto* f = p.open(*this);
    // Deleted after the list was read: the entry page does not open, the list is read again.
    ASSERT_TRUE(f->qry->Locate(p.key, p.existing));
    p.deleteElsewhere(other());
    vx::runGuarded([f] { f->DBGrid1DblClick(); });
    EXPECT_EQ(host->texts(), QStringList{kGone});
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet2);
    EXPECT_FALSE(f->qry->Locate(p.key, p.existing));
    EXPECT_EQ(f->master().State(), DataSetState::Browse);
}

TEST_P(TwoUserTest, ARowDeletedWhileEditedIsNotSavedAndTheTypingStays)
{
    const TwoUserForm& p = GetParam();
    auto* f = p.open(*this);
    openRow(p.key, p.existing);
    type(p.text.toLatin1().constData(), "Bizim");
    p.deleteElsewhere(other());
    f->btnpost->click();
    EXPECT_EQ(host->texts(), (QStringList{kGone, kSaveFailed}));
    EXPECT_EQ(count(p.table), p.table == QLatin1String("DEPO") ? 2 : 0); // not made again
    EXPECT_EQ(f->master().State(), DataSetState::Edit);
    EXPECT_EQ(shownText(p.text.toLatin1().constData()), "Bizim");
}

TEST_P(TwoUserTest, TheSameFieldChangedByBothRefusesTheSecondSave)
{
    const TwoUserForm& p = GetParam();
    auto* f = p.open(*this);
    openRow(p.key, p.existing);
    type(p.text.toLatin1().constData(), "Bizim");
    otherSets(p.text, "Onların");
    const QtMessageHandler before = installDiagnosticLog();
    f->btnpost->click();
    uninstallDiagnosticLog(before);
    EXPECT_EQ(host->texts(), (QStringList{kChanged, kSaveFailed}));
    // The cause behind the text is in the diagnostic log, with its statement.
    QFile log(diagnosticLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << diagnosticLogPath().toStdString();
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains("vx.record")) << logged.toStdString();
    EXPECT_TRUE(logged.contains("save " + p.table)) << logged.toStdString();
    EXPECT_TRUE(logged.contains("başka bir kullanıcı tarafından değiştirilmiş")) << logged.toStdString();
    EXPECT_TRUE(logged.contains("UPDATE")) << logged.toStdString();
    EXPECT_EQ(stored(p.text, p.existing), "Onların");
    EXPECT_EQ(f->master().State(), DataSetState::Edit);
    EXPECT_EQ(shownText(p.text.toLatin1().constData()), "Bizim");
}

// A change of letter case alone by the other user is a change: it is not overwritten.
TEST_P(TwoUserTest, AFieldTheOtherChangedOnlyInCaseRefusesTheSave)
{
    const TwoUserForm& p = GetParam();
    otherSets(p.text, "ali");
    auto* f = p.open(*this);
    openRow(p.key, p.existing);
    type(p.text.toLatin1().constData(), "Bizim");
    otherSets(p.text, "Ali");
    f->btnpost->click();
    EXPECT_EQ(host->texts(), (QStringList{kChanged, kSaveFailed}));
    EXPECT_EQ(stored(p.text, p.existing), "Ali");
    EXPECT_EQ(f->master().State(), DataSetState::Edit);
}

TEST_P(TwoUserTest, DifferentFieldsChangedByBothKeepBothChanges)
{
    const TwoUserForm& p = GetParam();
    auto* f = p.open(*this);
    openRow(p.key, p.existing);
    type(p.text.toLatin1().constData(), "Bizim");
    otherSets(p.other, "Onların");
    f->btnpost->click();
    EXPECT_TRUE(host->shown().isEmpty()) << host->texts().join('|').toStdString();
    EXPECT_EQ(stored(p.text, p.existing), "Bizim");
    EXPECT_EQ(stored(p.other, p.existing), "Onların");
    // Edited again after the save, the card starts from the row as it stands.
    otherSets(p.other, "Sonra");
    vx::runGuarded([f] { f->btneditClick(); });
    type(p.text.toLatin1().constData(), "Bizim 2");
    f->btnpost->click();
    EXPECT_TRUE(host->shown().isEmpty()) << host->texts().join('|').toStdString();
    EXPECT_EQ(stored(p.other, p.existing), "Sonra");
    EXPECT_EQ(stored(p.text, p.existing), "Bizim 2");
}

TEST_F(CardFormTest, LinesAddedToAHeaderDeletedElsewhereAreRefused)
{
    auto* f = open<Plan>();
    openRow("ODMFISNO", 1);
    const auto other = firm->connect();
    other->exec("DELETE FROM ODEMEPLNH WHERE ODMFISNO = 1");
    other->exec("DELETE FROM ODEMEPLNM WHERE ODMFISNO = 1");
    // Only lines change: the header's row is still checked in the save.
    addLine(f->ODEMEPLNH, 9, 90);
    f->btnpost->click();
    EXPECT_EQ(host->texts(), (QStringList{kGone, kSaveFailed}));
    EXPECT_EQ(count("ODEMEPLNH"), 0);
    EXPECT_EQ(f->ODEMEPLNH.RecordCount(), 3);
}

namespace {

// A card that asks the user: before its save's transaction, or (wrongly) inside it.
class Tfsorankart : public Tfdepokart {
public:
    using Tfdepokart::Tfdepokart;
    bool askInside = false;

protected:
    void saveQuestions() override
    {
        if (!askInside) u4Mesaj(QStringLiteral("Emin misiniz?"), QStringLiteral("Dikkat"), 1);
    }
    void dSetBeforePost() override
    {
        Tfdepokart::dSetBeforePost();
        if (askInside) u4Mesaj(QStringLiteral("Emin misiniz?"), QStringLiteral("Dikkat"), 1);
    }
};

} // namespace

TEST_F(CardFormTest, AQuestionInsideTheSaveTransactionFailsTheTest)
{
    for (const bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "inside" : "before");
        auto* f = open<Tfsorankart>();
        f->askInside = inside;
        openRow("DEPOKOD", "D02");
        type("DEPOADI", inside ? "İçeride" : "Önce");
        host->clear();
        host->answer(mrYes);
        const QtMessageHandler before = installDiagnosticLog();
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            f->btnpost->click();
        }
        uninstallDiagnosticLog(before);
        EXPECT_EQ(host->texts(), QStringList{"Emin misiniz?"});
        QFile log(diagnosticLogPath());
        const QString logged = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
        if (!inside) {
            EXPECT_EQ(failures.size(), 0);
            EXPECT_FALSE(logged.contains("question asked while")) << logged.toStdString();
            EXPECT_EQ(db().scalar("SELECT DEPOADI FROM DEPO WHERE DEPOKOD = 'D02'").toString(), "Önce");
        } else {
            ASSERT_EQ(failures.size(), 1);
            const QString failure = QString::fromUtf8(failures.GetTestPartResult(0).message());
            EXPECT_TRUE(failures.GetTestPartResult(0).nonfatally_failed());
            EXPECT_TRUE(failure.contains("dSetBeforePost")) << failure.toStdString();
            EXPECT_TRUE(failure.contains("Emin misiniz?")) << failure.toStdString();
            // The program keeps the same report, with the asking routine, in its log.
            EXPECT_TRUE(logged.contains("vx.ui")) << logged.toStdString();
            EXPECT_TRUE(logged.contains("dSetBeforePost")) << logged.toStdString();
        }
        delete form.data();
    }
}

// The lines declared on the header by their link column: filtered and followed, the key
// in a new line, the layout "L_<lines>" and the dictionary's lookups on the line grid.
TEST_F(CardFormTest, DeclaredLinesFollowTheHeaderTakeItsKeyAndGetTheirLayoutAndLookups)
{
    listColumn(20, "L_ODEMEPLNH", "M", "Taksitler", "", "", 0);
    listColumn(21, "L_ODEMEPLNH", "C", "Vade", "D", "VADE", 90);
    listColumn(22, "L_ODEMEPLNH", "C", "Tutar", "F", "TUTAR", 90);
    listColumn(23, "L_ODEMEPLNH", "C", "Para Cinsi", "V", "DOVKOD", 60);
    listColumn(24, "L_ODEMEPLNH", "C", "Tahsilat Grubu", "V", "TAHGRUBU", 90);
    exec("INSERT INTO ODEMEPLNM (ODMFISNO, TARIH, ACIKLAMA) VALUES (3, :T, 'Üçüncü')", {{"T", QDate(2026, 2, 1)}});
    exec("INSERT INTO ODEMEPLNH (ODMREFNO, ODMFISNO, VADE, DOVKOD, TUTAR) VALUES (30, 3, :V, 'TL', 5)",
         {{"V", QDate(2026, 2, 28)}});
    auto* f = open<Plan>();
    EXPECT_EQ(f->ODEMEPLNH.Filter, "ODMFISNO = :ODMFISNO");
    openRow("ODMFISNO", 1);
    EXPECT_EQ(f->ODEMEPLNH.RecordCount(), 2);
    vx::runGuarded([&] { f->btnCikisClick(); }); // back to the list
    openRow("ODMFISNO", 3);
    EXPECT_EQ(f->ODEMEPLNH.RecordCount(), 1);

    QStringList captions;
    for (int c = 0; c < f->DBGrid2->model()->columnCount(); ++c)
        captions << f->DBGrid2->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"Vade", "Tutar", "Para Cinsi", "Tahsilat Grubu"}));
    EXPECT_TRUE(f->DBGrid2->hasColumnButton(f->DBGrid2->columnOf("DOVKOD")));
    EXPECT_TRUE(f->DBGrid2->hasColumnButton(f->DBGrid2->columnOf("TAHGRUBU")));
    EXPECT_FALSE(f->DBGrid2->hasColumnButton(f->DBGrid2->columnOf("TUTAR")));

    f->btnedit->click();
    addLine(f->ODEMEPLNH, 31, 7);
    EXPECT_EQ(f->ODEMEPLNH.FieldByName("ODMFISNO").asInteger(), 3);
    EXPECT_EQ(f->ODEMEPLNH.FieldByName("DOVKOD").asString(), "TL"); // the form's own default still runs
    f->btnpost->click();
    EXPECT_EQ(count("ODEMEPLNH", "ODMFISNO = 3"), 2);
    EXPECT_EQ(count("ODEMEPLNH", "ODMFISNO = 1"), 2);

    // Deleting the header takes its lines, and only its own.
    host->answer(mrYes);
    vx::runGuarded([&] { f->btniptalClick(); });
    EXPECT_EQ(count("ODEMEPLNM", "ODMFISNO = 3"), 0);
    EXPECT_EQ(count("ODEMEPLNH", "ODMFISNO = 3"), 0);
    EXPECT_EQ(count("ODEMEPLNH", "ODMFISNO = 1"), 2);
}

namespace {

// Tab until the cell of the field is current; false when Tab never gets there.
bool tabTo(DataGrid* g, const char* field)
{
    QAbstractItemView* v = g->view();
    const int want = g->columnOf(field);
    for (int i = 0; i < 40 && v->currentIndex().column() != want; ++i) QTest::keyClick(v, Qt::Key_Tab);
    return v->currentIndex().column() == want;
}

// Types into the current cell as a person does: the first key opens the editor.
void typeHere(DataGrid* g, const QString& text)
{
    QTest::keyClick(g->view(), text.at(0).toLatin1());
    QWidget* editor = g->cellEditor();
    ASSERT_NE(editor, nullptr);
    QWidget* input = editor->focusProxy() ? editor->focusProxy() : editor;
    QTest::keyClicks(input, text.mid(1));
}

} // namespace

// Lines are typed into either line grid with the keys alone: Insert, Down on the last line,
// typing, Tab, Enter, Esc, Ctrl+Del.
TEST_F(CardFormTest, LinesAreTypedIntoTheGridWithKeys)
{
    const auto run = [&]<class F>(F* f, DataGrid* g) {
        f->show();
        f->btnyeni->click();
        type("ODMFISNO", "7");
        type("ACIKLAMA", "Yedinci");
        QAbstractItemView* v = g->view();
        auto* m = g->model();
        v->setFocus();
        // Insert: a line with the lines' defaults, its first editable cell current.
        QTest::keyClick(v, Qt::Key_Insert);
        ASSERT_EQ(m->rowCount(), 1);
        EXPECT_EQ(f->ODEMEPLNH.State(), DataSetState::Insert);
        EXPECT_EQ(m->index(0, g->columnOf("DOVKOD")).data().toString(), "TL");
        EXPECT_EQ(m->index(0, g->columnOf("VADE")).data().toString(), "31.01.2026");
        EXPECT_TRUE(m->flags(v->currentIndex()) & Qt::ItemIsEditable);
        // Insert again on the empty line keeps it; Esc drops it.
        QTest::keyClick(v, Qt::Key_Insert);
        EXPECT_EQ(m->rowCount(), 1);
        QTest::keyClick(v, Qt::Key_Escape);
        EXPECT_EQ(m->rowCount(), 0);
        EXPECT_EQ(f->ODEMEPLNH.State(), DataSetState::Browse);
        EXPECT_TRUE(f->isVisible()); // the form did not take the Esc
        // Typing into the empty grid starts the first line.
        QTest::keyClick(v, Qt::Key_1);
        ASSERT_EQ(m->rowCount(), 1);
        EXPECT_EQ(f->ODEMEPLNH.State(), DataSetState::Insert);
        ASSERT_NE(g->cellEditor(), nullptr);
        // Esc closes the editor without its text, a second Esc drops the line left empty.
        QTest::keyClick(g->cellEditor()->focusProxy() ? g->cellEditor()->focusProxy() : g->cellEditor(), Qt::Key_Escape);
        EXPECT_EQ(g->cellEditor(), nullptr);
        QTest::keyClick(v, Qt::Key_Escape);
        EXPECT_EQ(m->rowCount(), 0);
        QTest::keyClick(v, Qt::Key_Insert);
        ASSERT_TRUE(tabTo(g, "ODMREFNO"));
        typeHere(g, "20");
        ASSERT_TRUE(tabTo(g, "TUTAR"));
        EXPECT_EQ(g->cellEditor(), nullptr);
        typeHere(g, "150,5");
        QTest::keyClick(g->cellEditor(), Qt::Key_Return);
        EXPECT_EQ(g->cellEditor(), nullptr);
        EXPECT_EQ(f->ODEMEPLNH.FieldByName("ODMREFNO").asInteger(), 20);
        EXPECT_DOUBLE_EQ(f->ODEMEPLNH.FieldByName("TUTAR").asFloat(), 150.5);
        // Down on the last line posts it and adds the next; on an empty new line it stays.
        QTest::keyClick(v, Qt::Key_Down);
        ASSERT_EQ(m->rowCount(), 2);
        EXPECT_EQ(f->ODEMEPLNH.RecordCount(), 1);
        QTest::keyClick(v, Qt::Key_Down);
        EXPECT_EQ(m->rowCount(), 2);
        ASSERT_TRUE(tabTo(g, "ODMREFNO"));
        typeHere(g, "21");
        ASSERT_TRUE(tabTo(g, "TUTAR"));
        typeHere(g, "250");
        // Down inside the editor: the value goes in, a third line comes; Up leaves it empty
        // and so drops it.
        QTest::keyClick(g->cellEditor(), Qt::Key_Down);
        ASSERT_EQ(m->rowCount(), 3);
        EXPECT_EQ(f->ODEMEPLNH.RecordCount(), 2);
        QTest::keyClick(v, Qt::Key_Up);
        EXPECT_EQ(m->rowCount(), 2);
        EXPECT_EQ(f->ODEMEPLNH.State(), DataSetState::Browse);
        EXPECT_EQ(v->currentIndex().row(), 1);
        // Ctrl+Del deletes the line the cursor is on.
        QTest::keyClick(v, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(m->rowCount(), 1);
        EXPECT_TRUE(host->shown().isEmpty()) << host->texts().join('|').toStdString();
        // Shift+Tab goes back across the editable cells.
        ASSERT_TRUE(tabTo(g, "TUTAR"));
        QTest::keyClick(v, Qt::Key_Backtab);
        EXPECT_NE(v->currentIndex().column(), g->columnOf("TUTAR"));
        EXPECT_TRUE(m->flags(v->currentIndex()) & Qt::ItemIsEditable);
        QTest::keyClick(v, Qt::Key_Insert);
        ASSERT_TRUE(tabTo(g, "ODMREFNO"));
        typeHere(g, "22");
        ASSERT_TRUE(tabTo(g, "TUTAR"));
        typeHere(g, "300");
        QTest::keyClick(g->cellEditor(), Qt::Key_Return);
        f->btnpost->click();
        EXPECT_TRUE(host->shown().isEmpty()) << host->texts().join('|').toStdString();
        EXPECT_EQ(count("ODEMEPLNH", "ODMFISNO = 7"), 2);
        EXPECT_EQ(count("ODEMEPLNH", "ODMFISNO = 7 AND ODMREFNO IN (20, 22) AND DOVKOD = 'TL'"), 2);
        EXPECT_DOUBLE_EQ(db().scalar("SELECT SUM(TUTAR) FROM ODEMEPLNH WHERE ODMFISNO = 7").toDouble(), 450.5);
        // With the header not editing, Insert adds nothing.
        QTest::keyClick(v, Qt::Key_Insert);
        EXPECT_EQ(f->ODEMEPLNH.State(), DataSetState::Browse);
        exec("DELETE FROM ODEMEPLNH WHERE ODMFISNO = 7");
        exec("DELETE FROM ODEMEPLNM WHERE ODMFISNO = 7");
        delete form.data();
    };
    {
        SCOPED_TRACE("Tfmastdet2");
        auto* f = open<Plan>();
        run(f, f->DBGrid2);
    }
    {
        SCOPED_TRACE("Tfmastdet2i");
        auto* f = open<PlanI>();
        run(f, f->cxGrid1);
    }
}
