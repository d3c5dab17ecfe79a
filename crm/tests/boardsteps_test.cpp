// The step forms of the activity, shipment and dispatch boards and their detail-card fields,
// through their handlers, on the engine of the run.
#include "core/tests/businessfixture.h"
#include "testing/formcleanup.h"
#include "crm/aktstep.h"
#include "crm/registerforms.h"
#include "crm/sevkstep.h"
#include "fieldteams/ekiptgir.h"
#include "fieldteams/registerforms.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/dblookupedit.h"
#include "framework/formregistry.h"
#include "framework/u4ekranyap.h"
#include "core/ui/dialoghost.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QToolButton>

#include <functional>

using namespace vx;

namespace {

constexpr int kDarkBlue = 8404992;
constexpr int kAlmostWhite = 16776957;

class BoardSteps : public vx::testing::BusinessTest {
public:
    BoardSteps()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "OKOD", "PERS", "GORUSMELER", "AKTSTEP",
                        "AKTSTEPH", "SEVKSTEP", "SEVKSTEPH", "EKIPM", "EKIPMH"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0087', '0088', '0089', '0090', '0091', '0092')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_AKTSTEP', 'L_AKTSTEPH', 'L_SEVKSTEP', 'L_SEVKSTEPH', 'L_EKIPM', 'L_EKIPMH')");
        scope.user("99");
        registerCrmForms();
        registerFieldteamsForms();
    }
    ~BoardSteps() override
    {
        vx::testing::deleteWindows<TfBaseFormDBM>();
    }
    static TQDXDBComEdit5* colourEdit(TfBaseFormDBM* f, const char* field)
    {
        return qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(f->GirisPaneli, QString::fromLatin1(field)));
    }
    static bool showsColour(TQDXDBComEdit5* e, int colourRef)
    {
        const QColor c = colorOfRef(unsigned(colourRef));
        return e->palette().color(QPalette::Base) == c && e->palette().color(QPalette::Text) == c;
    }
    // A step shown on the entry page, as a double click on its list row opens it.
    static void showStep(BoardStepForm* f, int ekipNo)
    {
        f->qry->Refresh();
        ASSERT_TRUE(f->qry->Locate("EKIPNO", ekipNo));
        f->DBGrid1DblClick();
        ASSERT_EQ(f->steps.FieldByName("EKIPNO").asInteger(), ekipNo);
    }
};

struct StepCase {
    const char* table;
    std::function<BoardStepForm*()> open;
    const char* caption;
};

const StepCase kStepForms[] = {
    {"AKTSTEP", [] { return static_cast<BoardStepForm*>(aktstepAc()); }, "Aktivite Aşama Giriş Ekranı"},
    {"SEVKSTEP", [] { return static_cast<BoardStepForm*>(SevkStepAc()); }, "Aktivite Aşama Giriş"},
    {"EKIPM", [] { return static_cast<BoardStepForm*>(ekiptgirAc()); }, "Ekip Giriş Ekranı"},
};

TEST_F(BoardSteps, ANewStepTakesTheBoardColoursAndShowsThem)
{
    for (const StepCase& c : kStepForms) {
        SCOPED_TRACE(c.table);
        BoardStepForm* f = c.open();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(f->steps.TableName, c.table);
        f->btnyeni->click();
        ASSERT_EQ(f->steps.State(), DataSetState::Insert);
        EXPECT_EQ(f->steps.FieldByName("EKIPRENK").asInteger(), kDarkBlue);
        EXPECT_EQ(f->steps.FieldByName("BTNRENK").asInteger(), kAlmostWhite);
        EXPECT_EQ(f->steps.FieldByName("DETAY").asString(), "H");
        ASSERT_TRUE(colourEdit(f, "EKIPRENK"));
        EXPECT_TRUE(showsColour(colourEdit(f, "EKIPRENK"), kDarkBlue));
        EXPECT_TRUE(showsColour(colourEdit(f, "BTNRENK"), kAlmostWhite));
        // The number is typed by the user.
        f->steps.FieldByName("EKIPNO").setValue(20);
        f->steps.FieldByName("EKIPADI").setValue("Yeni Aşama");
        f->btnpost->click();
        EXPECT_EQ(rows(QStringLiteral("SELECT EKIPADI, EKIPRENK, BTNRENK, DETAY FROM %1").arg(c.table)),
                  QStringList{"Yeni Aşama|8404992|16776957|H"});
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
        delete f;
    }
}

// The swatch follows the step shown; a colour that is not a number shows none, and says nothing.
TEST_F(BoardSteps, ColourEditsShowTheStepsColourAndNothingForANonNumber)
{
    insert("AKTSTEP", {{"EKIPNO", 1}, {"EKIPADI", "Grup 1"}, {"DETAY", "H"}, {"EKIPRENK", 255}, {"BTNRENK", 0xFF0000}});
    insert("AKTSTEP", {{"EKIPNO", 2}, {"EKIPADI", "Renksiz"}, {"DETAY", "H"}});
    Tfaktstep* f = aktstepAc();
    ASSERT_TRUE(f);
    TQDXDBComEdit5* renk = colourEdit(f, "EKIPRENK");
    TQDXDBComEdit5* buton = colourEdit(f, "BTNRENK");
    ASSERT_TRUE(renk && buton);
    const QColor plain = f->GirisPaneli->palette().color(QPalette::Base);

    showStep(f, 1);
    // A step number shows as the whole number it is, in the list and on the card.
    EXPECT_EQ(f->qry->FieldByName("EKIPNO").displayText(), "1");
    EXPECT_EQ(f->steps.FieldByName("EKIPNO").displayText(), "1");
    EXPECT_TRUE(showsColour(renk, 255));
    EXPECT_TRUE(showsColour(buton, 0xFF0000));

    // Back to the list and to a step without colours: the last step's swatch does not stay.
    f->btncancel->click();
    f->btnCikis->click();
    showStep(f, 2);
    EXPECT_EQ(renk->text(), "");
    EXPECT_EQ(renk->palette().color(QPalette::Base), plain);
    EXPECT_EQ(buton->palette().color(QPalette::Base), plain);

    // A typed colour shows only when the step is shown again; "12x" then shows no swatch.
    renk->setText("12x");
    buton->setText("65280");
    EXPECT_EQ(buton->palette().color(QPalette::Base), plain);
    f->stepsAfterScroll();
    EXPECT_EQ(renk->palette().color(QPalette::Base), plain);
    EXPECT_TRUE(showsColour(buton, 65280));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
    delete f;
}

struct FieldsCase {
    const char* table;
    const char* key;
    const char* flag;
    std::function<TfBaseFormDBM*()> open;
    const char* caption;
};

const FieldsCase kFieldForms[] = {
    {"AKTSTEPH", "AKTSTEPHNO", "AKTSTEPHNO", [] { return static_cast<TfBaseFormDBM*>(aktstephAc()); },
     "Aktivite Takip Detay Bilgi"},
    {"SEVKSTEPH", "EKIPMHNO", "SEVKSTEPHNO", [] { return static_cast<TfBaseFormDBM*>(SevkStephAc()); },
     "Ekip Takip Detay Bilgi"},
    {"EKIPMH", "EKIPMHNO", "EKIPMHNO", [] { return static_cast<TfBaseFormDBM*>(ekiptgirhAc()); },
     "Ekip Takip Detay Bilgi"},
};

// A new field's number is the next of its counter over the table's numbers.
TEST_F(BoardSteps, DetailFieldsNumberNewRowsFromTheirCounter)
{
    for (const FieldsCase& c : kFieldForms) {
        SCOPED_TRACE(c.table);
        for (int no : {1, 2, 6})
            insert(c.table, {{c.key, no}, {"DOSYA", "KART"}, {"SAHA", "FIRMA"}, {"ACIKLAMA", "Firma"}});
        insert("NOLAR", {{"FLAG", c.flag}, {"FLAGNO", 3}});
        TfBaseFormDBM* f = c.open();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.caption));
        f->btnyeni->click();
        EXPECT_EQ(f->dSet.FieldByName(c.key).asInteger(), 7);
        EXPECT_EQ(f->dSet.FieldByName(c.key).displayText(), "7");
        f->dSet.FieldByName("DOSYA").setValue("KART");
        f->dSet.FieldByName("SAHA").setValue("SEHIR");
        f->dSet.FieldByName("ACIKLAMA").setValue("Şehir");
        f->btnpost->click();
        EXPECT_EQ(rows(QStringLiteral("SELECT SAHA, ACIKLAMA FROM %1 WHERE %2=7").arg(c.table, c.key)),
                  QStringList{"SEHIR|Şehir"});
        // The next one follows, even when the first was drawn by another workstation.
        f->btnyeni->click();
        EXPECT_EQ(f->dSet.FieldByName(c.key).asInteger(), 8);
        f->btncancel->click();
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
        delete f;
    }
}

// F8 on a step form opens the board's detail-card fields.
TEST_F(BoardSteps, DetailFieldsOpenWithF8FromTheStepForm)
{
    const struct {
        std::function<BoardStepForm*()> open;
        const char* fieldsForm;
    } cases[] = {{kStepForms[0].open, "Tfaktsteph"}, {kStepForms[1].open, "TfSevkSteph"},
                 {kStepForms[2].open, "Tfekiptgirh"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fieldsForm);
        BoardStepForm* f = c.open();
        ASSERT_TRUE(f);
        f->btnyeni->click(); // on the entry page
        ASSERT_TRUE(f->mDetaySahalari);
        EXPECT_EQ(f->mDetaySahalari->text(), "Detay Sahaları");
        QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
        QApplication::sendEvent(f, &f8);
        int found = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(c.fieldsForm) && w->isVisible()) ++found;
        EXPECT_EQ(found, 1);
        f->btncancel->click();
    }
}

// Deleting a step asks only its question: activities still on it do not stop it.
TEST_F(BoardSteps, DeletingAStepChecksNothing)
{
    insert("SEVKSTEP", {{"EKIPNO", 3}, {"EKIPADI", "Grup 3"}, {"DETAY", "H"}});
    insert("AKTSTEP", {{"EKIPNO", 3}, {"EKIPADI", "Grup 3"}, {"DETAY", "H"}});
    insert("EKIPM", {{"EKIPNO", 3}, {"EKIPADI", "Ekip 3"}, {"DETAY", "H"}});
    insert("GORUSMELER", {{"GORUSNO", 1}, {"EKIPNO", 3}});
    for (const StepCase& c : kStepForms) {
        SCOPED_TRACE(c.table);
        BoardStepForm* f = c.open();
        ASSERT_TRUE(f);
        showStep(f, 3);
        dialogs.clear();
        dialogs.answer(mrYes);
        f->btniptal->click();
        EXPECT_EQ(dialogs.texts(), QStringList{"Kayıt silinecek?"});
        EXPECT_EQ(count(c.table), 0);
        delete f;
    }
}

// Both step forms open from their menu codes; the shipment steps under their own right.
TEST_F(BoardSteps, TheStepFormsAreDeclaredForTheirMenuCodes)
{
    const struct {
        const char* code;
        const char* form;
        const char* right;
    } cases[] = {{"311303", "Tfaktstep", "M_TNM_AKTSTEP"}, {"311304", "TfSevkStep", "M_TNM_SEVKSTEPEKR"},
                 {"311301", "Tfekiptgir", "M_TNM_EKIP"}};
    for (const auto& c : cases) {
        const DeclaredForm* d = formOfMenuCode(c.code);
        ASSERT_TRUE(d) << c.code;
        EXPECT_EQ(d->declaration.formClass, c.form);
        EXPECT_EQ(d->declaration.rightOfMenu(), c.right);
    }
}

} // namespace
