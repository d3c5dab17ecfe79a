// The stock-document form both the waybill and the stock slip are: a line's long description
// typed in the floating editor, the save, the record lock and the close.
#include "framework/datagrid.h"
#include "stockdocs/tests/irsaliyebelgesi.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <functional>

using namespace vx;

namespace {

// Adds nothing to IrsaliyeBelgesi, whose openers irsAc and faturaAc leave their forms in irs and
// form; the test reaches both through the common StokBelgeFormu pointer.
class StokBelgeFormuTest : public vxtest_irsaliye::IrsaliyeBelgesi {};

TEST_F(StokBelgeFormuTest, TheLongDescriptionTypedInTheFloatingEditorIsSavedAndTheCloseGivesTheLockBack)
{
    // REFNO names the stock line whose text is read back after the save, so it must be the line in
    // the grid's first row, the one clicked.
    const struct {
        const char* ad;
        std::function<StokBelgeFormu*()> ac;
        const char* kapat;
        double refno;
    } kCases[] = {
        {"waybill", [this]() -> StokBelgeFormu* { irsAc(500); return irs.data(); }, "btnStokAcikKapat", 5001},
        {"invoice", [this]() -> StokBelgeFormu* { faturaAc(); return form.data(); }, "btnStokAcikTamam", 1001},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.ad);
        StokBelgeFormu* f = c.ac();
        ASSERT_TRUE(f);
        EXPECT_EQ(count("YKILIT"), 1); // the document in edit holds its lock
        f->resize(900, 500);
        f->show();
        const int sutun = f->DBGrid2->columnOf("STOKACIK");
        ASSERT_GE(sutun, 0);
        QAbstractItemView* v = f->DBGrid2->view();
        const QModelIndex i = f->DBGrid2->model()->index(0, sutun);
        v->setCurrentIndex(i);
        // A real click on the cell opens the editor. It needs the cell's rectangle, which is why
        // the form is sized and shown first.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
        ASSERT_TRUE(f->pnlStokAcik->isVisible());
        auto* kapat = f->findChild<QPushButton*>(QString::fromLatin1(c.kapat));
        ASSERT_TRUE(kapat);
        EXPECT_EQ(kapat->text(), "Kapat");
        f->reStokAcik->setPlainText("kutulu teslim");
        // Text set by code leaves the document unmodified, where typing would mark it; the flag is
        // set by hand to stand for typing.
        f->reStokAcik->document()->setModified(true);
        kapat->click();
        EXPECT_FALSE(f->pnlStokAcik->isVisible());
        dialogs.clear();
        f->btnpost->click();
        ASSERT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" | ").toStdString();
        EXPECT_EQ(rows("SELECT STOKACIK FROM STOKHAR WHERE REFNO=" + QString::number(c.refno)), QStringList{"kutulu teslim"});
        // Back into edit, so that the close meets a held lock.
        f->btnedit->click();
        EXPECT_EQ(count("YKILIT"), 1);
        EXPECT_TRUE(f->close());
        // The next case also relies on this zero, as it expects exactly one lock after opening.
        EXPECT_EQ(count("YKILIT"), 0);
    }
}

} // namespace
