// Production recipes: the save and line rules, the product of a recipe in use, the delete, the
// copy and the recipe print with and without its cost.
#include "stock/tests/uretimfixture.h"

#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "testing/linekeys.h"
#include "reporting/registerforms.h"
#include "reporting/tests/pdftext.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

using namespace vxtest_uretim;

namespace {

// The start of the message, since the test compares with startsWith() and leaves open what
// follows.
const QString kEksikSatir = QStringLiteral("Reçete hareket bilgilerinde eksik var");

// Helpers that drive the real form: yeni() starts a recipe, satir() adds a line and tells whether
// it was accepted, and gridSutunu() tells on which column a refused line left the cursor.
class ReceteTest : public UretimTest {
public:
    // The form on a new recipe R1 of P.
    Tfrecete* yeni(const char* kod = "R1", const char* urun = "P")
    {
        // Opens the form without a filter and presses its "new" button, so the defaults of a new
        // record are set by the form itself. An empty product code leaves STOKKOD untouched.
        Tfrecete* f = receteAc(false, false, QString(), QString(), QString());
        EXPECT_TRUE(f);
        f->btnyeni->click();
        EXPECT_EQ(f->recm.State(), DataSetState::Insert);
        f->recm.FieldByName("RECETEKOD").setValue(kod);
        if (*urun) f->recm.FieldByName("STOKKOD").setValue(urun);
        return f;
    }
    // Appends a line; false when its post was refused.
    bool satir(Tfrecete& f, const QString& stok, double adet, const QString& birim = "ADET")
    {
        // The component goes in before the unit, because the unit is checked against the
        // component's own units. ADET here is the quantity column, while "ADET" as a value is the
        // name of a unit.
        f.rech.Append();
        f.rech.FieldByName("RSTOKKOD").setValue(stok);
        f.rech.FieldByName("ADET").setValue(adet);
        f.rech.FieldByName("BIRIM").setValue(birim);
        bool ok = true;
        // The inner catch just notes the refusal and throws again, so runGuarded() still receives
        // the exception and handles it. Swallowing it here would hide from the test any message
        // that belongs to the refusal. After a refusal the line is still in Insert, and the caller
        // has to cancel it.
        vx::runGuarded([&] {
            try {
                f.rech.Post();
            } catch (...) {
                ok = false;
                throw;
            }
        });
        return ok;
    }
    // A refused line puts the cursor on the column at fault, and this reads it back as a field
    // name. Without a current cell or a field behind it the result is an empty string, which
    // matches no expected column.
    QString gridSutunu(Tfrecete& f)
    {
        const QModelIndex i = f.DBGrid2->view()->currentIndex();
        const Field* fld = i.isValid() ? f.DBGrid2->model()->fieldOf(i.column()) : nullptr;
        return fld ? fld->FieldName : QString();
    }
};

} // namespace

TEST_F(ReceteTest, ASavedRecipeCarriesItsHeaderIntoEveryLine)
{
    Tfrecete* f = yeni();
    // None of these three was set by yeni(): unit and flag are defaults, and the name was fetched
    // from the product's card when STOKKOD was set.
    EXPECT_EQ(f->recm.FieldByName("BIRIM").asString(), "ADET");
    EXPECT_EQ(f->recm.FieldByName("AKTIF").asString(), "E");
    EXPECT_EQ(f->recm.FieldByName("STOKADI").asString(), "Ürün P");
    f->recm.FieldByName("ISLEM").setValue("Kesim");
    ASSERT_TRUE(satir(*f, "K1", 2.5, "KOLI"));
    ASSERT_TRUE(satir(*f, "K2", -1));
    EXPECT_EQ(f->rech.FieldByName("STOKACIK").asString(), "Açıklama K2");
    dialogs.clear();
    f->btnpost->click();
    EXPECT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join('\n').toStdString();
    // The number is read after the save and then used in the expected lines, so the test does not
    // depend on which number the recipe was given.
    const QString no = f->recm.FieldByName("RREFNOM").asString();
    // The header values must also stand in every line: the query further down finds code, product,
    // operation and flag again in RECH, although satir() sets none of them. K1 in KOLI has the
    // factor 12, K2 in the base unit 1.
    EXPECT_EQ(rows("SELECT RECETEKOD, STOKKOD, BIRIM, AKTIF, ISLEM FROM RECM"), QStringList{"R1|P|ADET|E|Kesim"});
    // A negative quantity is kept; the factor comes from the unit row.
    EXPECT_EQ(rows("SELECT RREFNOM, RECETEKOD, STOKKOD, ISLEM, AKTIF, RSTOKKOD, ADET, BIRIM, BCARPAN FROM RECH ORDER BY RREFNO"),
              (QStringList{no + "|R1|P|Kesim|E|K1|2.5|KOLI|12", no + "|R1|P|Kesim|E|K2|-1|ADET|1"}));
}

// The same lines typed into the grid with the keys, the second after Insert: the factor of
// the typed unit and the item's name come with them.
TEST_F(ReceteTest, LinesTypedIntoTheGridWithTheKeysAreSaved)
{
    Tfrecete* f = yeni();
    f->resize(1000, 600);
    f->show();
    DataGrid& g = *f->DBGrid2;
    // The quantity is typed with a decimal comma, as a user would, and must reach the database as
    // 2.5.
    ASSERT_TRUE(vx::testing::typeLine(g, {{"RSTOKKOD", "K1"}, {"ADET", "2,5"}, {"BIRIM", "KOLI"}}));
    ASSERT_TRUE(vx::testing::typeLine(g, {{"RSTOKKOD", "K2"}, {"ADET", "-1"}, {"BIRIM", "ADET"}}));
    // Two rows and not three: the second Insert posted the first line, and no empty line is left
    // over after the last one.
    EXPECT_EQ(g.model()->rowCount(), 2);
    dialogs.clear();
    f->btnpost->click();
    EXPECT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(rows("SELECT RSTOKKOD, ADET, BIRIM, BCARPAN FROM RECH ORDER BY RREFNO"),
              (QStringList{"K1|2.5|KOLI|12", "K2|-1|ADET|1"}));
}

// The recipe's own entries, declared as it is made, stay in its operations menu once it is
// shown, before the base's entries.
TEST_F(ReceteTest, TheOperationsMenuHoldsTheRecipesEntriesBeforeTheBasesOwn)
{
    Tfrecete* f = receteAc(false, false, QString(), QString(), QString());
    ASSERT_TRUE(f);
    QStringList menu;
    // Separators and hidden entries are skipped, so the positions compared below are those a user
    // sees.
    for (QAction* a : f->ppMenu->actions())
        if (!a->isSeparator() && a->isVisible()) menu << a->text();
    ASSERT_GE(menu.size(), 3);
    // The recipe's three entries must lead in exactly this order. The base's entries follow, and
    // "Ekran Dizaynı" closes the menu once, so putting the two groups together has repeated
    // nothing.
    EXPECT_EQ(menu.mid(0, 3), (QStringList{"Kopyasını Oluştur", "Reçete", "Reçete+Maliyet"}));
    EXPECT_TRUE(menu.contains("Excel Form Dizaynı")) << menu.join('|').toStdString();
    EXPECT_EQ(menu.last(), "Ekran Dizaynı");
    EXPECT_EQ(menu.count("Ekran Dizaynı"), 1);
}

// Each case breaks one rule on a recipe that is otherwise new and has no lines. The header cases
// would thus also fail for want of lines, and getting the header message first proves the order of
// the checks.
TEST_F(ReceteTest, TheHeaderSaveRefusesInOrder)
{
    struct Durum {
        const char* ad;
        std::function<void(Tfrecete&)> hazirla;
        QString mesaj;
    };
    // Two blanks count as no unit, and the flag must be an upper-case E or H. The last case leaves
    // a line open without a quantity, so the save has to deal with the line still being typed
    // instead of passing over it.
    const std::vector<Durum> durumlar = {
        {"no product", [](Tfrecete& f) { f.recm.FieldByName("STOKKOD").setValue(QVariant()); }, "Eksik bilgi girdiniz"},
        {"no unit", [](Tfrecete& f) { f.recm.FieldByName("BIRIM").setValue("  "); }, "Eksik bilgi girdiniz"},
        {"lower-case flag", [](Tfrecete& f) { f.recm.FieldByName("AKTIF").setValue("e"); },
         "Aktif alanına <E> veya <H> giriniz"},
        {"no lines", [](Tfrecete&) {}, "Hareket girilmemiş"},
        {"a line of quantity 0 being typed",
         [](Tfrecete& f) {
             f.rech.Append();
             f.rech.FieldByName("RSTOKKOD").setValue("K1");
             f.rech.FieldByName("BIRIM").setValue("ADET");
         },
         kEksikSatir},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        Tfrecete* f = yeni();
        d.hazirla(*f);
        dialogs.clear();
        f->btnpost->click();
        EXPECT_NE(f->lastSave(), RecordCycle::Result::Done);
        // The first message alone is compared. value(0) gives an empty string when there was none,
        // so a silent refusal fails here instead of reading outside the list.
        EXPECT_TRUE(dialogs.texts().value(0).startsWith(d.mesaj)) << dialogs.texts().join('\n').toStdString();
        EXPECT_EQ(count("RECM"), 0);
        // After a refusal the record stays in Insert, so the user can complete it and save again.
        // The test then cancels before it deletes the window, so that no open edit is left when
        // the form goes.
        EXPECT_EQ(f->recm.State(), DataSetState::Insert);
        f->btncancel->click();
        vx::testing::deleteWindows<Tfrecete>();
    }

    // The flag is compared as typed: upper case passes.
    Tfrecete* f = yeni();
    f->recm.FieldByName("AKTIF").setValue("H");
    ASSERT_TRUE(satir(*f, "K1", 1));
    f->btnpost->click();
    EXPECT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join('\n').toStdString();
    // The flag of the header has gone into the line as well.
    EXPECT_EQ(value("SELECT AKTIF FROM RECH").toString(), "H");
}

TEST_F(ReceteTest, ALineIsRefusedOnItsMissingColumn)
{
    Tfrecete* f = yeni();
    // One good line is posted first, so the refusals that follow concern the new line and not an
    // empty recipe.
    ASSERT_TRUE(satir(*f, "K1", 1));
    struct Durum {
        QString stok;
        double adet;
        QString birim;
        const char* sutun;
    };
    // Each row lacks exactly one thing, named in the last column: the component, the quantity (0
    // counts as missing) or the unit (a blank counts as missing). The refusal shows no message and
    // is told by the cursor alone.
    const Durum durumlar[] = {{"", 1, "ADET", "RSTOKKOD"}, {"K1", 0, "ADET", "ADET"}, {"K1", 1, " ", "BIRIM"}};
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.sutun);
        dialogs.clear();
        EXPECT_FALSE(satir(*f, d.stok, d.adet, d.birim));
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
        EXPECT_EQ(f->rech.State(), DataSetState::Insert);
        EXPECT_EQ(gridSutunu(*f), d.sutun);
        // Gives up the refused line, which is still in Insert. Otherwise the next Append() would
        // first have to post it and would run into the same refusal.
        f->rech.Cancel();
    }
    // A unit the component does not have offers a new unit row; declined, the line stays open.
    dialogs.answer(mrNo);
    // K1 has a KOLI unit and K2 does not, so the unit is looked up per component. With the offer
    // of a new unit row answered by No, the line stays open on BIRIM.
    EXPECT_FALSE(satir(*f, "K2", 1, "KOLI"));
    EXPECT_EQ(dialogs.texts(), QStringList{"KOLI\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    EXPECT_EQ(gridSutunu(*f), "BIRIM");
    f->rech.Cancel();
    // An unknown component is refused as it is typed.
    dialogs.clear();
    dialogs.answer(mrNo);
    f->rech.Append();
    // Here the check already runs while the field is set, before any post, so the assignment
    // itself is guarded. After the No the field is empty again and the unknown code does not stay
    // in the line.
    vx::runGuarded([&] { f->rech.FieldByName("RSTOKKOD").setValue("YOK"); });
    EXPECT_EQ(dialogs.texts(), QStringList{"YOK\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    EXPECT_TRUE(f->rech.FieldByName("RSTOKKOD").asString().isEmpty());
    f->rech.Cancel();

    // Leaving the component column takes the card's unit and posts the line: its quantity is missing.
    f->rech.Append();
    f->rech.FieldByName("RSTOKKOD").setValue("K1");
    // Calls the handler for leaving a column directly instead of moving the focus. It fills in the
    // unit from the card and tries to post, which fails on the quantity, so the line stays in
    // Insert with the cursor on ADET.
    vx::runGuarded([&] { f->satirSutunundanCikildi("RSTOKKOD"); });
    EXPECT_EQ(f->rech.FieldByName("BIRIM").asString(), "ADET");
    EXPECT_EQ(f->rech.State(), DataSetState::Insert);
    EXPECT_EQ(gridSutunu(*f), "ADET");
}

TEST_F(ReceteTest, TheProductOfARecipeInUseStays)
{
    recete(5, "R5", "P", {{"K1", 1}});
    // This work order is what makes R5 a recipe in use; it ties both the change of product and the
    // delete.
    insert("EMIR", {{"UREFNO", 1}, {"RECETEKOD", "R5"}, {"STOKKOD", "P"}, {"MIKTAR", 1}});
    Tfrecete* f = receteAc(false, false, "RREFNOM=5", QString(), "1");
    ASSERT_TRUE(f);
    f->btnedit->click();
    dialogs.clear();
    // The refusal comes while the field is set, and the old product P is back in the field
    // afterwards. The form stays in edit, so the same session can go on and save.
    vx::runGuarded([&] { f->recm.FieldByName("STOKKOD").setValue("K3"); });
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu stok koduna ait İş Emri vardır. Değiştiremezsiniz."});
    EXPECT_EQ(f->recm.FieldByName("STOKKOD").asString(), "P");
    // Set back to the work order's product it is accepted.
    dialogs.clear();
    // The rule compares with the product of the work order and does not forbid every assignment,
    // so setting P again raises no message and the save goes through.
    f->recm.FieldByName("STOKKOD").setValue("P");
    EXPECT_TRUE(dialogs.texts().isEmpty());
    f->btnpost->click();
    EXPECT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join('\n').toStdString();

    // Deleting it is refused; a recipe no work order uses goes with its lines.
    f->btncancel->click();
    dialogs.clear();
    dialogs.answer(mrYes);
    vx::runGuarded([&] { f->btniptal->click(); });
    // The confirming question is among the messages as well, so the refusal is looked for anywhere
    // in the list and not at a fixed place.
    EXPECT_TRUE(dialogs.texts().contains("Reçete iş emri olarak kullanılmış")) << dialogs.texts().join('\n').toStdString();
    EXPECT_EQ(count("RECH"), 1);
    vx::testing::deleteWindows<Tfrecete>();

    recete(6, "R6", "P", {{"K1", 1}, {"K2", 2}});
    Tfrecete* g = receteAc(false, false, "RREFNOM=6", QString(), "1");
    ASSERT_TRUE(g);
    dialogs.clear();
    dialogs.answer(mrYes);
    g->btniptal->click();
    // R6 has gone with both of its lines, while R5 and its line are untouched: the delete is bound
    // to the recipe's own number.
    EXPECT_EQ(rows("SELECT RREFNOM FROM RECM"), QStringList{"5"});
    EXPECT_EQ(rows("SELECT DISTINCT RREFNOM FROM RECH"), QStringList{"5"});
}

TEST_F(ReceteTest, TheCopyTakesANewCodeAndOpensAlone)
{
    // A lot of 4 and two lines with different quantities, so that the copy can be told from a
    // recipe built out of defaults.
    recete(5, "R5", "P", {{"K1", 2}, {"K2", 3}}, 4);
    Tfrecete* f = receteAc(false, false, "RREFNOM=5", QString(), "1");
    ASSERT_TRUE(f);
    // While editing nothing is copied.
    f->btnedit->click();
    dialogs.clear();
    f->KopyasiniOlustur();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
    f->btncancel->click();

    // An existing code copies nothing.
    dialogs.clear();
    dialogs.answer(mrYes);
    // The copy first asks for confirmation and then for the new code, and both answers are queued
    // before the call. The message about the existing code is therefore the second text, after the
    // question.
    dialogs.answerInput("R5");
    f->KopyasiniOlustur();
    EXPECT_EQ(dialogs.texts().value(1), "Recete kodu mevcut");
    EXPECT_EQ(count("RECM"), 1);

    dialogs.clear();
    dialogs.answer(mrYes);
    dialogs.answerInput("R7");
    f->KopyasiniOlustur();
    EXPECT_EQ(dialogs.texts().value(0), "Kopyasını oluşturmak istediğinize emin misiniz?");
    // The copy gets a number of its own, read back by its code. It must be above 5, which shows
    // that the source row was not renamed.
    const double yeni = value("SELECT RREFNOM FROM RECM WHERE RECETEKOD='R7'").toDouble();
    ASSERT_GT(yeni, 5);
    EXPECT_EQ(rows("SELECT STOKKOD, ADET, AKTIF, BIRIM FROM RECM WHERE RECETEKOD='R7'"), QStringList{"P|4|E|ADET"});
    // The copied lines hang on the new number and carry the new code R7, not that of the source,
    // while component and quantity are kept.
    EXPECT_EQ(rows("SELECT RSTOKKOD, ADET, RECETEKOD FROM RECH WHERE RREFNOM=:N ORDER BY RREFNO", {{"N", yeni}}),
              (QStringList{"K1|2|R7", "K2|3|R7"}));
    // The copy opens in a second form on itself alone.
    QList<Tfrecete*> forms;
    // Looks among the top-level windows first and then among all widgets, so the second form is
    // found whether it stands alone or is embedded. The contains() test keeps a window met in both
    // passes from counting twice.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<Tfrecete*>(w); r && r != f) forms << r;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* r = qobject_cast<Tfrecete*>(w); r && r != f && !forms.contains(r)) forms << r;
    ASSERT_EQ(forms.size(), 1);
    EXPECT_EQ(forms[0]->recm.FieldByName("RECETEKOD").asString(), "R7");
    EXPECT_EQ(forms[0]->rech.RecordCount(), 2);
    // Formatting with 'f' and no decimals writes the number as plain digits; the default format
    // could turn a large number into an exponent and the texts would differ.
    EXPECT_EQ(forms[0]->SabitFiltre, "RREFNOM=" + QString::number(yeni, 'f', 0));
}

TEST_F(ReceteTest, TheRecipePrintShowsDescriptionsOrCosts)
{
    // The report forms have to be registered before the first print, as this test prints through
    // the real reporting code.
    registerReportingForms();
    recete(5, "R5", "P", {{"K1", 2.5}, {"K2", 1}});
    db().exec("UPDATE RECH SET ACIKLAMA='kesilecek' WHERE RSTOKKOD='K1'");
    insert("SERVIS", {{"FIRMAADI", "Deneme Üretim A.Ş."}});
    // Two receipts of 4 pieces at 8 and 12 give K1 an average of (32 + 48) / 8 = 10. That equals
    // its purchase price, so K1 costs 25,00 either way and K2 is what tells the two methods apart:
    // 60,00 or 0,00.
    giris(1, "K1", 4, "URT", 8);
    giris(2, "K1", 4, "URT", 12);
    Tfrecete* f = receteAc(false, false, "RREFNOM=5", QString(), "1");
    ASSERT_TRUE(f);
    QTemporaryDir tmp;
    // One print: the value of the URECIKMALIYET parameter, whether costs are asked for, the texts
    // that must appear and those that must not. The second list matters as much as the first,
    // since the variants share most of their content.
    struct Durum {
        const char* ad;
        const char* parametre;
        bool maliyetli;
        QStringList var, yok;
    };
    // K1 at 10 TL: 2.5 × 10 = 25; K2 at 2 USD (30): 60; with averages K1 costs 10 (8 and 12), K2
    // without entries 0.
    const Durum durumlar[] = {
        {"descriptions", "H", false, {"Deneme Üretim A.Ş.", "kesilecek", "Açıklama"}, {"Maliyet", "Dolar Kuru"}},
        {"purchase prices", "H", true, {"Maliyet", "25,00", "60,00", "85,00", "Dolar Kuru : 30,00", "Euro Kuru : 33,00"}, {"kesilecek"}},
        {"average costs", "E", true, {"25,00", "0,00", "Toplam Maliyet : 25,00"}, {"60,00", "85,00"}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // One form serves all three prints, so the parameter has to take effect at the time of
        // printing. A value read once when the form opened would fail the third case.
        param("URECIKMALIYET", d.parametre);
        const QString pdf = tmp.filePath(QString::fromLatin1(d.ad) + ".pdf");
        // Output goes into the file while this object lives. It is made anew in each pass, so each
        // case reads its own PDF.
        auto print = vx::testing::printIntoPdf(pdf);
        dialogs.clear();
        f->ReceteYazdir(d.maliyetli);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('\n').toStdString();
        const QString text = vx::testing::pdfLines(pdf).join('\n');
        for (const QString& v : d.var) EXPECT_TRUE(text.contains(v)) << v.toStdString() << "\n" << text.toStdString();
        for (const QString& v : d.yok) EXPECT_FALSE(text.contains(v)) << v.toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(ReceteTest, WorkOrderOpensANewWorkOrderOfTheRecipe)
{
    recete(5, "R5", "P", {{"K1", 2}}, 4);
    Tfrecete* f = receteAc(false, false, "RREFNOM=5", QString(), "1");
    ASSERT_TRUE(f);
    // Opens a work order form that is already on a new record, with code and product taken from
    // the recipe.
    f->IsEmriClick();
    Tfemir* e = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* x = qobject_cast<Tfemir*>(w)) e = x;
    ASSERT_TRUE(e);
    EXPECT_EQ(e->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(e->dSet.FieldByName("RECETEKOD").asString(), "R5");
    EXPECT_EQ(e->dSet.FieldByName("STOKKOD").asString(), "P");
    // The quantity offered is the lot of the recipe, 4, and not 1 or the 2 of its line.
    EXPECT_DOUBLE_EQ(e->dSet.FieldByName("MIKTAR").asFloat(), 4);
}
