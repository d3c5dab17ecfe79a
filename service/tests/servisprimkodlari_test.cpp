/*
 * Drives the bonus code form on SERPRIMKOD through its real widgets: the list with its delivered
 * layout, a new record opened with a typed code, and deletion. The fixture copies the layout rows,
 * registers the forms and inserts three codes, two of them in use elsewhere. Tests put the forms
 * they open into a shared list, from which the destructor deletes them.
 */
#include "service/servisprimkodlari.h"

#include "admin/registerforms.h"
#include "core/dmderi.h"
#include "core/seam.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/formregistry.h"
#include "service/registerforms.h"
#include "core/tests/businessfixture.h"
#include "service/tests/printers.h"

#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;

namespace {

class PrimKodTest : public vx::testing::BusinessTest {
protected:
    PrimKodTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "SERPRIMKOD", "SERPRIM", "ARZ"})
    {
        // The caption and the three grid columns checked in the list test depend on these
        // delivered rows, so they are copied before a form is opened.
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ='1366'");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='L_SERVISPRIMKOD'");
        scope.user("99");
        registerServiceForms();
        registerCodeTableForms();
        // ARZDA is used by the ARZ row and PRIMDE by the SERPRIM row below, while BOS is used by
        // neither. The deletion test needs one code of each kind.
        insert("SERPRIMKOD", {{"PRIMKOD", "ARZDA"}, {"PRIMALAN", "Arıza"}, {"PRIMPUAN", 3}});
        insert("SERPRIMKOD", {{"PRIMKOD", "PRIMDE"}, {"PRIMALAN", "Bakım"}, {"PRIMPUAN", 2}});
        insert("SERPRIMKOD", {{"PRIMKOD", "BOS"}, {"PRIMALAN", "Kurulum"}, {"PRIMPUAN", 1}});
        insert("ARZ", {{"AFIS", 1}, {"KODU", "C1"}, {"PRIMKOD", "ARZDA"}});
        insert("SERPRIM", {{"REFNO", 1}, {"PKODU", "T1"}, {"PRIMKOD", "PRIMDE"}});
    }
    ~PrimKodTest() override
    {
        // QPointer turns null when its widget is destroyed, so a form that is already gone is not
        // deleted twice.
        for (const QPointer<QWidget>& f : opened)
            if (f) delete f.data();
        resetSeams();
    }
    bool listShown(TfBaseFormDBM& f) { return f.PageControl1->isTabVisible(f.PageControl1->indexOf(f.TabSheet2)); }
    QList<QPointer<QWidget>> opened;
};

TEST_F(PrimKodTest, TheListShowsTheCodesWithItsLayout)
{
    Tfservisprimkodlari* f = servisprimkodlariAc();
    ASSERT_TRUE(f);
    opened << f;
    EXPECT_EQ(f->windowTitle(), "Prim Kodları");
    EXPECT_EQ(f->DosyaAdi, "SERPRIMKOD");
    EXPECT_EQ(f->EkranKodu, "1366");
    EXPECT_TRUE(f->ModulKodu.isEmpty());
    EXPECT_TRUE(listShown(*f));
    ASSERT_TRUE(f->qry);
    EXPECT_EQ(f->qry->RecordCount(), 3);
    EXPECT_EQ(f->DBGrid1->gridDef().columns.size(), 3);
    EXPECT_EQ(f->DBGrid1->gridDef().columns.value(1).caption, "Prim Alanı");
}

TEST_F(PrimKodTest, ATypedCodeOpensANewRecordWithTheListHidden)
{
    // Through the open routine, and through the registry as a lookup's "Yeni Kayıt" does.
    Tfservisprimkodlari* f = servisprimkodlariAc({.yeni = true, .liste = "1", .kod = "P9"});
    ASSERT_TRUE(f);
    opened << f;
    const DeclaredForm* d = formOfNewRecord("SERPRIMKOD");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->declaration.formClass, "Tfservisprimkodlari");
    YeniKodKaydiAc("SERPRIMKOD", QString(), "P8", QString());
    Tfservisprimkodlari* g = nullptr;
    // The call above hands back no form, so the second one is found among the top-level widgets,
    // leaving out f, which is still open.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<Tfservisprimkodlari*>(w); t && t != f) g = t;
    ASSERT_TRUE(g);
    opened << g;
    for (const auto& [form, kod] : {std::pair{f, "P9"}, {g, "P8"}}) {
        SCOPED_TRACE(kod);
        EXPECT_EQ(form->dSet.State(), DataSetState::Insert);
        EXPECT_EQ(form->dSet.FieldByName("PRIMKOD").asString(), kod);
        EXPECT_FALSE(listShown(*form));
        EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    }
    // Only P9 is posted. P8 stays an unsaved insert and goes away with its form.
    f->dSet.FieldByName("PRIMPUAN").setValue(5);
    f->btnpost->click();
    EXPECT_EQ(rows("select PRIMKOD, PRIMPUAN from SERPRIMKOD where PRIMKOD='P9'"), QStringList{"P9|5"});
}

TEST_F(PrimKodTest, ACodeUsedByASlipOrABonusEntryIsNotDeleted)
{
    struct Case {
        const char* kod;
        QStringList texts;
        bool kept;
    } cases[] = {
        {"ARZDA", {"Prim Kodu Kullanılmaktadır."}, true},
        {"PRIMDE", {"Prim Kodu Kullanılmaktadır."}, true},
        {"BOS", {"Kayıt silinecek?"}, false},
    };
    Tfservisprimkodlari* f = servisprimkodlariAc();
    ASSERT_TRUE(f);
    opened << f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kod);
        ASSERT_TRUE(f->qry->Locate("PRIMKOD", c.kod));
        f->DBGrid1DblClick();
        dialogs.clear();
        // Yes is queued for codes in use too. Their rows must survive even so, with the refusal as
        // the only text shown.
        dialogs.answer(mrYes);
        f->btniptal->click();
        // A refused deletion asks no question and leaves the queued answer unused. Dropping it
        // keeps it from answering a dialog of the next case.
        dialogs.dropAnswers();
        EXPECT_EQ(dialogs.texts(), c.texts);
        EXPECT_EQ(value("select count(*) from SERPRIMKOD where PRIMKOD=:K", {{"K", c.kod}}).toInt(), c.kept ? 1 : 0);
        // The next case locates its code in the list, so an edit still open is cancelled and the
        // list page brought back first.
        if (f->dSet.State() != DataSetState::Browse) f->btncancel->click();
        f->PageControl1->setCurrentWidget(f->TabSheet2);
    }
}

} // namespace
