/*
 * Tests the life codes of a model and the parts made from them. Tfarz_omurkod keeps a model in
 * OTAKIPM and its rules in OTAKIPH; arz_omurluOlustur copies those rules into OTAKIP for one
 * system, and Tfarz_omurlu lists and edits the result. Most tests fill a new model through the
 * fixture's helpers, save it with the form's own button, and compare the messages shown and the
 * rows stored. A system can get parts only after its model's rules are saved, so the tests on
 * parts begin with newModel.
 */
#include "service/arz_omurkod.h"
#include "service/arz_omurlu.h"

#include "core/ui/dialoghost.h"
#include "service/registerforms.h"
#include "service/serviceseams.h"
#include "service/tests/printers.h"
#include "core/tests/businessfixture.h"
#include "service/tests/fixture.h"

#include <QPointer>
#include <QToolButton>
#include "testing/linekeys.h"

using namespace vx;

namespace {

// One rule as a test types it. The defaults are also what gets stored for a rule given by its code
// alone: {"TONER"} ends up as "TONER|0|0|H".
struct Kural {
    const char* omurkod;
    int ortOmur = 0;
    int demoOmur = 0;
    const char* mikHesap = "H";
};

class OmurKodTest : public vx::testing::BusinessTest {
protected:
    OmurKodTest() : BusinessTest(vx::testing::serviceTables() + QStringList{"OTAKIPM", "OTAKIPH"})
    {
        // The two object codes match the EkranKodu of the forms under test: 0182 for the model
        // rules, 0181 for the parts of a system.
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0182','0181')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_OTAKIPM','L_OTAKIPH','L_OTAKIP')");
        scope.user("99");
        registerServiceForms();
        // The life codes a rule may use. KAGIT is left out on purpose, as one test needs a code
        // that is not in the list.
        for (const char* k : {"TONER", "DRUM", "FUSER"}) insert("OKOD", {{"FALAN", "OMURKOD"}, {"OKOD", k}});
        // M1 and M2 are the models that the tests save. M9 is not among them and appears only as
        // the model of a system without rules.
        insert("OKOD", {{"FALAN", "BOYLER"}, {"OKOD", "M1"}});
        insert("OKOD", {{"FALAN", "BOYLER"}, {"OKOD", "M2"}});
        insert("KART", {{"KODU", "C1"}, {"CKP", "K"}});
    }
    ~OmurKodTest() override
    {
        for (const QPointer<QWidget>& f : opened)
            if (f) delete f.data();
        resetSeams();
    }
    // Opens the form and registers it for deletion. A new model needs no filter; an existing one
    // is picked by its condition, such as MODEL='M1'.
    Tfarz_omurkod* open(bool yeni, const QString& filtre = {}, const QString& liste = {})
    {
        Tfarz_omurkod* f = arz_omurkodAc(false, yeni, filtre, liste);
        if (f) opened << f;
        return f;
    }
    void type(Tfarz_omurkod& f, const char* field, const QVariant& v)
    {
        // Only a row at rest is switched to editing. A row already being inserted or edited is
        // left in its state, so several calls in a row fill the same record.
        if (f.otakiph.State() == DataSetState::Browse) f.otakiph.Edit();
        f.otakiph.FieldByName(field).setValue(v);
    }
    // Fills one rule. With append false it writes into the row that a new model already starts
    // with; otherwise the pending row is posted first and a fresh one added. Appending for the
    // first rule would leave that starting row behind without a code.
    void rule(Tfarz_omurkod& f, const Kural& k, bool append = true)
    {
        if (append) {
            if (f.otakiph.State() != DataSetState::Browse) f.otakiph.Post();
            f.otakiph.Append();
        }
        type(f, "OMURKOD", k.omurkod);
        type(f, "ORTOMUR", k.ortOmur);
        type(f, "DEMOOMUR", k.demoOmur);
        type(f, "OMURMIKHESAP", k.mikHesap);
    }
    QStringList save(Tfarz_omurkod& f)
    {
        // Clears earlier messages so that the result belongs to this save alone; an empty list
        // means it went through without a word.
        dialogs.clear();
        f.btnpost->click();
        return dialogs.texts();
    }
    // A new model with its rules, saved; the messages shown.
    QStringList newModel(const QString& model, const std::vector<Kural>& kurallar)
    {
        Tfarz_omurkod* f = open(true);
        // A text no test expects, so a form that fails to open shows up as a failed comparison and
        // not as a crash.
        if (!f) return {"no form"};
        f->otakipm.FieldByName("MODEL").setValue(model);
        bool first = true;
        for (const Kural& k : kurallar) {
            rule(*f, k, !first);
            first = false;
        }
        return save(*f);
    }
    // Sorted by model and code, so expected lists are alphabetical and not in typing order: DRUM
    // stands before TONER. REFNO is left out because it changes with each save.
    QStringList rules() { return rows("select MODEL, OMURKOD, ORTOMUR, DEMOOMUR, OMURMIKHESAP from OTAKIPH order by MODEL, OMURKOD"); }

    QList<QPointer<QWidget>> opened;
};

TEST_F(OmurKodTest, AModelIsSavedWithItsRules)
{
    Tfarz_omurkod* f = open(true);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Model Ömürlü Kodları");
    EXPECT_EQ(f->ModulKodu, "M_TNM_OMURKOD");
    EXPECT_EQ(f->EkranKodu, "0182");
    ASSERT_EQ(f->otakipm.State(), DataSetState::Insert);
    ASSERT_EQ(f->otakiph.State(), DataSetState::Insert) << "a first rule row";
    EXPECT_EQ(f->otakiph.FieldByName("OMURMIKHESAP").asString(), "H");
    f->otakipm.FieldByName("MODEL").setValue("M1");
    rule(*f, {"TONER", 3000, 5000, "H"}, false);
    rule(*f, {"DRUM", 20000, 0, "E"});
    // The DRUM rule is still unposted at this point, so the save itself has to take in the row
    // being edited.
    EXPECT_EQ(save(*f), QStringList());
    EXPECT_EQ(count("OTAKIPM"), 1);
    EXPECT_EQ(rules(), (QStringList{"M1|DRUM|20000|0|E", "M1|TONER|3000|5000|H"}));
    EXPECT_EQ(f->otakiph.RecordCount(), 2) << "read back";
}

TEST_F(OmurKodTest, RulesThatCannotBeSaved)
{
    struct Durum {
        const char* ad;
        std::vector<Kural> kurallar;
        QStringList mesajlar;
    };
    const std::vector<Durum> durumlar = {
        {"a blank life code", {{"TONER"}, {""}}, {"Ömür kod giriniz"}},
        {"a life code twice", {{"TONER"}, {"DRUM"}, {"TONER"}}, {"Aynı omur kod kullanılmış"}},
        {"no rule", {}, {"Hareket girilmemiş"}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Tfarz_omurkod* f = open(true);
        ASSERT_TRUE(f);
        f->otakipm.FieldByName("MODEL").setValue("M1");
        // A new model opens with a rule row in insert state, so having no rule means dropping that
        // row first.
        if (d.kurallar.empty()) f->otakiph.Cancel();
        // Each earlier row is posted before the next is added, and the last stays pending. For
        // TONER, DRUM, TONER, two rows are posted and the repeated code is in the row still being
        // typed when the save is clicked.
        for (size_t i = 0; i < d.kurallar.size(); ++i) {
            if (i > 0) {
                f->otakiph.Post();
                f->otakiph.Append();
            }
            // For a blank code the field is not touched at all, as when a user skips it.
            if (*d.kurallar[i].omurkod) type(*f, "OMURKOD", d.kurallar[i].omurkod);
        }
        EXPECT_EQ(save(*f), d.mesajlar);
        EXPECT_EQ(count("OTAKIPM"), 0);
        EXPECT_EQ(count("OTAKIPH"), 0);
        // The refused model is still being inserted, so the user can correct it and save again.
        EXPECT_EQ(f->otakipm.State(), DataSetState::Insert);
    }
}

TEST_F(OmurKodTest, ALifeCodeMustBeInTheCodeList)
{
    Tfarz_omurkod* f = open(true);
    ASSERT_TRUE(f);
    // The form offers to add an unknown code to the list; answering no makes the assignment itself
    // throw, and the field keeps its former empty value.
    dialogs.answer(mrNo);
    EXPECT_THROW(type(*f, "OMURKOD", "KAGIT"), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"KAGIT\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    EXPECT_EQ(f->otakiph.FieldByName("OMURKOD").asString(), "") << "the change is refused";
}

TEST_F(OmurKodTest, ANewModelWithTheCodeOfAnExistingOne)
{
    EXPECT_EQ(newModel("M1", {{"TONER"}}), QStringList());
    // The second model is refused as a whole: its DRUM rule is not added to the existing M1
    // either.
    EXPECT_EQ(newModel("M1", {{"DRUM"}}), QStringList{"Kod Mevcut"});
    EXPECT_EQ(rules(), QStringList{"M1|TONER|0|0|H"});
}

TEST_F(OmurKodTest, EverySaveNumbersTheRulesAgain)
{
    ASSERT_EQ(newModel("M1", {{"TONER", 3000}, {"DRUM", 100}}), QStringList());
    // The helper returns only messages, so the form it opened is fetched from the end of the list.
    Tfarz_omurkod* f = qobject_cast<Tfarz_omurkod*>(opened.last().data());
    const QStringList first = rows("select REFNO from OTAKIPH");
    f->btnedit->click();
    EXPECT_EQ(save(*f), QStringList());
    const QStringList second = rows("select REFNO from OTAKIPH");
    // Has to stop the test here: with no rows the loop below would check nothing and pass.
    ASSERT_EQ(second.size(), 2);
    for (const QString& r : second) EXPECT_FALSE(first.contains(r)) << r.toStdString();
    EXPECT_EQ(rules(), (QStringList{"M1|DRUM|100|0|H", "M1|TONER|3000|0|H"}));
}

TEST_F(OmurKodTest, ADeletedModelLeavesThePartsMadeFromIt)
{
    ASSERT_EQ(newModel("M1", {{"TONER", 3000, 5000}}), QStringList());
    ASSERT_EQ(newModel("M2", {{"DRUM", 100}}), QStringList());
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S1"}, {"MOD", "M1"}});
    dialogs.answer(mrYes);
    arz_omurluOlustur("C1", "S1", "M1");
    // The rule's DEMOOMUR of 5000 becomes the part's DEVIRNO and its ORTOMUR of 3000 is carried
    // over, hence 5000 before 3000 in this column order.
    ASSERT_EQ(rows("select OMURKOD, DEVIRNO, ORTOMUR from OTAKIP"), QStringList{"TONER|5000|3000"});

    Tfarz_omurkod* f = open(false, "MODEL='M1'", "1");
    ASSERT_TRUE(f);
    ASSERT_EQ(f->otakiph.RecordCount(), 1);
    dialogs.clear();
    dialogs.answer(mrYes);
    f->btniptal->click();
    EXPECT_EQ(rows("select MODEL from OTAKIPM"), QStringList{"M2"});
    EXPECT_EQ(rules(), QStringList{"M2|DRUM|100|0|H"});
    // The part holds its own copy of the figures, so deleting the rules of M1 does not touch it.
    // M2 is there to show that only the filtered model goes.
    EXPECT_EQ(rows("select OMURKOD, DEVIRNO, ORTOMUR from OTAKIP"), QStringList{"TONER|5000|3000"});
}

// --- A system's parts -------------------------------------------------------------------

TEST_F(OmurKodTest, ASystemWithoutPartsIsOfferedThoseOfItsModel)
{
    ASSERT_EQ(newModel("M1", {{"TONER", 3000, 5000}, {"DRUM", 20000, 0, "E"}}), QStringList());
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S1"}, {"MOD", "M1"}});
    insert("TEKNIKT", {{"KODU", "C1"}, {"SISNO", "S2"}, {"MOD", "M9"}});
    const QString ask = QStringLiteral("Sistem ile ilgili ömürlü malzeme kodları oluşturulsun mu?");

    // Without a system or without a customer no form is opened.
    EXPECT_EQ(arz_omurluAc("C1", "", "M1"), nullptr);
    EXPECT_EQ(arz_omurluAc("", "S1", "M1"), nullptr);

    // Refused: no rows, no form refused either.
    dialogs.clear();
    dialogs.answer(mrNo);
    arz_omurluOlustur("C1", "S1", "M1");
    EXPECT_EQ(dialogs.texts(), QStringList{ask});
    EXPECT_EQ(count("OTAKIP"), 0);

    // A model without rules says so.
    dialogs.clear();
    dialogs.answer(mrYes);
    arz_omurluOlustur("C1", "S2", "M9");
    // The question comes first; that the model has no rules is found out only after the user has
    // agreed.
    EXPECT_EQ(dialogs.texts(), (QStringList{ask, "Cihaz bazlı ömürlü bilgisi bulunamadı"}));
    EXPECT_EQ(count("OTAKIP"), 0);

    // Through the system card's entry: the rows made, recomputed and listed.
    dialogs.clear();
    dialogs.answer(mrYes);
    arz_omurluAcSeam()("C1", "S1", "M1");
    // The form is looked up among the open windows, since the call through the seam hands nothing
    // back to the test.
    auto* f = vx::testing::lastWindow<Tfarz_omurlu>();
    ASSERT_TRUE(f);
    opened << f;
    EXPECT_EQ(dialogs.texts(), QStringList{ask});
    EXPECT_EQ(f->EkranKodu, "0181");
    // DRUM has no DEMOOMUR, so its DEVIRNO is 0. DEGISIMNO comes out equal to DEVIRNO for both
    // parts, 0 and 5000.
    EXPECT_EQ(rows("select OMURKOD, DEVIRNO, ORTOMUR, OMURMIKHESAP, DEGISIMNO from OTAKIP order by OMURKOD"),
              (QStringList{"DRUM|0|20000|E|0", "TONER|5000|3000|H|5000"}));
    ASSERT_TRUE(f->qry);
    EXPECT_EQ(f->qry->RecordCount(), 2);

    // Opened again: it has rows, nothing is asked.
    dialogs.clear();
    arz_omurluOlustur("C1", "S1", "M1");
    EXPECT_EQ(dialogs.texts(), QStringList());

    // A new part takes the system and "H"; a blank rule becomes "H" when saved.
    f->btnyeni->click();
    ASSERT_EQ(f->OTAKIP.State(), DataSetState::Insert);
    EXPECT_EQ(f->OTAKIP.FieldByName("OMURMIKHESAP").asString(), "H");
    EXPECT_EQ(f->OTAKIP.FieldByName("KODU").asString(), "C1");
    EXPECT_EQ(f->OTAKIP.FieldByName("SISNO").asString(), "S1");
    f->OTAKIP.FieldByName("OMURKOD").setValue("FUSER");
    // Wipes the "H" that the new row was given, so that the value read back at the end can only
    // come from the save.
    f->OTAKIP.FieldByName("OMURMIKHESAP").setValue("");
    dialogs.clear();
    f->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(value("select OMURMIKHESAP from OTAKIP where OMURKOD='FUSER'").toString(), "H");
}

// Rules typed into the grid with the keys: the first into the row the new model starts with,
// the second after Insert.
TEST_F(OmurKodTest, RulesTypedIntoTheGridWithTheKeysAreSaved)
{
    Tfarz_omurkod* f = open(true);
    ASSERT_TRUE(f);
    f->resize(1000, 600);
    f->show();
    f->otakipm.FieldByName("MODEL").setValue("M1");
    DataGrid& g = *f->cxGrid1;
    ASSERT_TRUE(vx::testing::typeLine(g, {{"OMURKOD", "TONER"}, {"ORTOMUR", "3000"}, {"DEMOOMUR", "5000"}}));
    ASSERT_TRUE(vx::testing::typeLine(g, {{"OMURKOD", "DRUM"}, {"ORTOMUR", "20000"}, {"OMURMIKHESAP", "E"}}));
    // Exactly two rows: the first typed line used the starting row, and no blank row was left over
    // to block the save.
    EXPECT_EQ(g.model()->rowCount(), 2);
    EXPECT_EQ(save(*f), QStringList());
    // Columns not typed keep their starting values: DEMOOMUR 0 for DRUM and "H" for TONER.
    EXPECT_EQ(rules(), (QStringList{"M1|DRUM|20000|0|E", "M1|TONER|3000|5000|H"}));
}

} // namespace
