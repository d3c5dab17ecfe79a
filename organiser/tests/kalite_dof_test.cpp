/*
 * Checks the form for corrective and preventive actions together with the tasks linked to it
 * through DOFREFNO, its mails and its printed report. A test usually stores an action and its
 * tasks directly in the tables, opens the action through the list and a double click, and then
 * uses the form's buttons and actions. Results are read back from the tables, the visible task
 * list, the recorded dialogs or the generated PDF. The mail and print tests put a callback in
 * place first, to see what the form hands over.
 */
#include "organiser/kalite_dof.h"
#include "organiser/linkedtasks.h"
#include "organiser/tests/linkedtasksfixture.h"

#include "core/raporyazdir.h"
#include "core/ui/dialoghost.h"
#include "framework/formregistry.h"
#include "reporting/mrs.h"
#include "reporting/tests/pdftext.h"

#include <QAction>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace vx;
using vx::testing::day;

namespace {

// Adds the people, firm, stock item and code descriptions behind the lookups. P2 has no EMAIL1,
// and the code K1 stands under two families; the tests depend on both.
class KaliteDofTest : public vx::testing::LinkedTasksTest {
protected:
    KaliteDofTest()
    {
        insert("PERS", {{"PKODU", "P1"}, {"ADSOYAD", "Ayşe Kılıç"}, {"EMAIL1", "ayse@firma.com.tr"}});
        insert("PERS", {{"PKODU", "P2"}, {"ADSOYAD", "Mehmet Öz"}});
        insert("KART", {{"KODU", "C1"}, {"CKP", "K"}, {"FIRMA", "Anadolu Ltd"}});
        insert("STOK", {{"STOKKOD", "S1"}, {"CINSI", "Vana"}});
        insert("OKOD", {{"FALAN", "KOKNEDEN"}, {"OKOD", "K1"}, {"ACIKLAMA", "Eğitim eksikliği"}});
        insert("OKOD", {{"FALAN", "DOFUYGUN"}, {"OKOD", "U1"}, {"ACIKLAMA", "Ölçü dışı ürün"}});
        insert("OKOD", {{"FALAN", "SURECKODU"}, {"OKOD", "S1"}, {"ACIKLAMA", "Üretim"}});
        // The same code under another family is not the root cause's description.
        insert("OKOD", {{"FALAN", "DOFUYGUN"}, {"OKOD", "K1"}, {"ACIKLAMA", "Yanlış aile"}});
    }
    // A double, like the REFNO it is compared with through asFloat().
    static constexpr double kAction = 5;
    // `extra` changes the default action: a field already present gets the new value, and another
    // one is appended. With {"REFNO", 6} the row keeps all other defaults; {"KOKNEDEN", "K1"}
    // becomes an additional column.
    void storeAction(const Params& extra = {})
    {
        Params p{{"REFNO", kAction},
                 {"DOFNO", "R-2024-05"},
                 {"TARIH", day(2024, 3, 1)},
                 {"DOFTIP", "D"},
                 {"DOFHATA", "I"},
                 {"KODU", "C1"},
                 {"APKODU", "P1"},
                 {"SPKODU", "P2"},
                 {"DEFGEREKCE", "Ölçü hatası"},
                 {"HATAGORULDU", "E"},
                 {"DOKDEGISIM", "H"},
                 {"DOFKAPATILDI", "H"}};
        for (const auto& [k, v] : extra) {
            // Replacing the value in place matters, because an INSERT may not name the same column
            // twice.
            auto it = std::find_if(p.begin(), p.end(), [&](const auto& x) { return x.first == k; });
            if (it != p.end()) it->second = v;
            else p.emplace_back(k, v);
        }
        insert("KYSDOF", p);
    }
    // `dof` is the number of the action the task belongs to. Nothing checks that this action
    // exists, so a test can add tasks of a foreign action 6.
    void task(double refno, double dof, const char* gorev)
    {
        insert("ISTAKIP", {{"REFNO", refno}, {"DOFREFNO", dof}, {"GOREV", gorev}, {"GALAN", "P1"}, {"GVEREN", "P2"},
                           {"BASTAR", day(2024, 3, 2)}});
    }
    // The stored action shown on the entry page, as the work centre opens it.
    Tfkalite_duzonleyicifaaliyet* showAction()
    {
        // The form opens on its list, filtered by a named parameter. The 5 is the value of
        // kAction, so the two have to change together.
        Tfkalite_duzonleyicifaaliyet* f = kalite_duzonleyicifaaliyetAc({.filtre = "REFNO=:REFNO", .parametreler = {{"REFNO", 5}}});
        EXPECT_TRUE(f);
        // ASSERT can't be used in a function that returns a value. The null pointer makes the
        // ASSERT_TRUE(f) of the calling test stop it.
        if (!f) return nullptr;
        EXPECT_EQ(f->qry->RecordCount(), 1);
        runGuarded([&] { f->DBGrid1DblClick(); });
        EXPECT_EQ(f->dSet.FieldByName("REFNO").asFloat(), kAction);
        return f;
    }
    // Returns the task texts sorted, so the tests check which tasks are shown and not their order.
    // A list without data gives an empty result.
    QStringList taskList(Tfkalite_duzonleyicifaaliyet& f)
    {
        QStringList out;
        DataSet* d = f.gorevler->list.data.get();
        if (!d) return out;
        for (int r = 0; r < d->RecordCount(); ++r)
            out << d->rowValue(r, d->FieldByName("GOREV")).toString();
        out.sort();
        return out;
    }
};

TEST_F(KaliteDofTest, ANewActionTakesItsNumberDateAndFlagsAndShowsItsLookups)
{
    Tfkalite_duzonleyicifaaliyet* f = kalite_duzonleyicifaaliyetAc({.yeni = true});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Düzeltici ve Önleyici Faaliyet");
    ASSERT_EQ(f->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(f->dSet.FieldByName("REFNO").asFloat(), 1);
    EXPECT_EQ(f->dSet.FieldByName("TARIH").asDateTime(), day(2024, 3, 15)); // the session date
    for (const char* flag : {"HATAGORULDU", "DOKDEGISIM", "DOFKAPATILDI"}) EXPECT_EQ(text(f->dSet, flag), "H") << flag;
    // A new action has a task list that is loaded but empty, not a missing one.
    EXPECT_TRUE(f->gorevler->list.data && f->gorevler->list.data->IsEmpty());

    struct Case {
        const char *key, *value, *lookup, *shown;
    };
    // All cases run on the same unsaved row. The last one sets KODU to an unknown code and expects
    // the firm name left by the first case to disappear.
    const Case cases[] = {{"KODU", "C1", "FIRMA", "Anadolu Ltd"}, {"STOKKOD", "S1", "CINSI", "Vana"},
                          {"TPKODU", "P2", "TPAD", "Mehmet Öz"},  {"APKODU", "P1", "APAD", "Ayşe Kılıç"},
                          {"SPKODU", "P2", "SPAD", "Mehmet Öz"},  {"KODU", "YOK", "FIRMA", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        f->dSet.FieldByName(QLatin1String(c.key)).setValue(QString::fromUtf8(c.value));
        EXPECT_EQ(text(f->dSet, c.lookup), QString::fromUtf8(c.shown));
    }
    EXPECT_EQ(f->dSet.FieldByName("TPAD").DisplayLabel, "TAdı");
    // Puts back a valid firm code, because the case before left YOK in the row that is now saved.
    f->dSet.FieldByName("KODU").setValue(QStringLiteral("C1"));
    EXPECT_EQ(post(*f), QStringList());
    // The date is taken from the table itself, so this line doesn't depend on how a date is turned
    // into text. The day is checked on its own below.
    EXPECT_EQ(rows("SELECT REFNO, TARIH, HATAGORULDU, DOKDEGISIM, DOFKAPATILDI, KODU FROM KYSDOF"),
              QStringList{"1|" + value("SELECT TARIH FROM KYSDOF").toString() + "|H|H|H|C1"});
    EXPECT_EQ(value("SELECT TARIH FROM KYSDOF").toDateTime().date(), QDate(2024, 3, 15));
}

TEST_F(KaliteDofTest, EnteringAnActionShowsItsTasksAndItsDocumentsInFront)
{
    storeAction();
    task(11, kAction, "Talimatı güncelle");
    task(12, kAction, "Eğitim ver");
    // Belongs to action 6 and must stay out of the list of action 5.
    task(13, 6, "Başka faaliyet");
    Tfkalite_duzonleyicifaaliyet* f = showAction();
    ASSERT_TRUE(f);
    EXPECT_EQ(taskList(*f), (QStringList{"Eğitim ver", "Talimatı güncelle"}));
    // The documents page is in front although the action has tasks, which sit on another page of
    // the same control.
    EXPECT_EQ(f->PageControl2->currentWidget(), f->tsDokYonet);
    EXPECT_EQ(f->PageControl2->tabText(f->PageControl2->indexOf(f->tsGorevler)), "Yapılması Gerekenler");
    // The lookups are filled for a stored row too, not just when a code is typed in.
    EXPECT_EQ(text(f->dSet, "FIRMA"), "Anadolu Ltd");
    EXPECT_EQ(text(f->dSet, "APAD"), "Ayşe Kılıç");
}

TEST_F(KaliteDofTest, ATaskAddedFromTheActionCarriesItsNumberAndTheListReloadsOnClose)
{
    storeAction();
    task(11, kAction, "Talimatı güncelle");
    Tfkalite_duzonleyicifaaliyet* f = showAction();
    ASSERT_TRUE(f);
    runGuarded([&] { f->gorevler->btnEkle->click(); });
    ASSERT_EQ(opened<Tfistakip>().size(), 1);
    saveNewTask(QStringLiteral("Kalibrasyon"));
    // Receiver empty, the action's number; the list has it without a refresh of its own.
    EXPECT_EQ(rows("SELECT COALESCE(GALAN,''), DOFREFNO, COALESCE(TREFNO,0) FROM ISTAKIP WHERE GOREV='Kalibrasyon'"),
              QStringList{"|5|0"});
    EXPECT_EQ(taskList(*f), (QStringList{"Kalibrasyon", "Talimatı güncelle"}));
}

TEST_F(KaliteDofTest, AnActionNotSavedYetRefusesATask)
{
    Tfkalite_duzonleyicifaaliyet* f = kalite_duzonleyicifaaliyetAc({.yeni = true});
    ASSERT_TRUE(f);
    // Cleared so that the comparison below sees only the dialog of this click.
    dialogs.clear();
    runGuarded([&] { f->gorevler->btnEkle->click(); });
    // The new action already shows a number, but no row in KYSDOF has it yet, so a task would
    // point to an action that isn't stored.
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
    EXPECT_TRUE(opened<Tfistakip>().isEmpty());
    // Saved, the same button opens the task form.
    EXPECT_EQ(post(*f), QStringList());
    dialogs.clear();
    runGuarded([&] { f->gorevler->btnEkle->click(); });
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(opened<Tfistakip>().size(), 1);
}

TEST_F(KaliteDofTest, ADoubleClickOpensTheTaskAndSilDeletesItOnlyOnYes)
{
    storeAction();
    task(11, kAction, "Talimatı güncelle");
    task(12, kAction, "Eğitim ver");
    // The number lies right beside 12 and the task belongs to action 6. A delete that rounded the
    // number or ignored the action could take this row along.
    task(12.5, 6, "Başka faaliyet");
    Tfkalite_duzonleyicifaaliyet* f = showAction();
    ASSERT_TRUE(f);
    DataSet& list = *f->gorevler->list.data;
    // The double click opens the current row of the list, so the cursor is set first.
    ASSERT_TRUE(list.Locate("REFNO", 12));
    runGuarded([&] { f->DBGrid2DblClick(); });
    ASSERT_EQ(opened<Tfistakip>().size(), 1);
    Tfistakip* t = opened<Tfistakip>().first();
    EXPECT_EQ(t->istakip.FieldByName("REFNO").asFloat(), 12);
    // Only the start is compared, as further conditions may follow. The task is looked up by its
    // own number and by that of the action, here 12 and 5.
    EXPECT_TRUE(t->SabitFiltre.startsWith("REFNO=:REFNO AND DOFREFNO=:DOFREFNO")) << t->SabitFiltre.toStdString();
    ASSERT_EQ(t->SabitParametreler.size(), 2u);
    EXPECT_EQ(t->SabitParametreler[0].second.toLongLong(), 12);
    EXPECT_EQ(t->SabitParametreler[1].first, "DOFREFNO");
    EXPECT_EQ(t->SabitParametreler[1].second.toLongLong(), 5);
    delete t;

    dialogs.clear();
    // Answering no must leave all three tasks in the table.
    dialogs.answer(mrNo);
    runGuarded([&] { f->gorevler->btnSil->click(); });
    EXPECT_EQ(dialogs.texts(), QStringList{"Kayıt silinecek?"});
    EXPECT_EQ(count("ISTAKIP"), 3);

    // The cursor is placed on task 12 again before the second attempt, so that the delete doesn't
    // depend on where the first one left it.
    ASSERT_TRUE(f->gorevler->list.data->Locate("REFNO", 12));
    dialogs.answer(mrYes);
    runGuarded([&] { f->gorevler->btnSil->click(); });
    // Only 12 is gone: 11 of the same action and 12.5 of the other one remain.
    EXPECT_EQ(rows("SELECT GOREV FROM ISTAKIP ORDER BY REFNO"), (QStringList{"Talimatı güncelle", "Başka faaliyet"}));
    EXPECT_EQ(taskList(*f), QStringList{"Talimatı güncelle"});
}

TEST_F(KaliteDofTest, DeletingAnActionLeavesItsTasksAndDocuments)
{
    storeAction();
    task(11, kAction, "Talimatı güncelle");
    // A document linked to the action, to show that the delete doesn't reach BELGE either.
    insert("BELGE", {{"DOCNO", 1}, {"DOFREFNO", kAction}, {"DOCNAME", "rapor.pdf"}});
    Tfkalite_duzonleyicifaaliyet* f = showAction();
    ASSERT_TRUE(f);
    dialogs.clear();
    dialogs.answer(mrYes); // "Kayıt silinecek?"
    runGuarded([&] { f->btniptal->click(); });
    EXPECT_EQ(count("KYSDOF"), 0);
    // The task keeps the 5 even though that action no longer exists; the link is neither cleared
    // nor followed.
    EXPECT_EQ(rows("SELECT DOFREFNO FROM ISTAKIP"), QStringList{"5"});
    EXPECT_EQ(rows("SELECT DOFREFNO FROM BELGE"), QStringList{"5"});
}

TEST_F(KaliteDofTest, TheMailsGoToTheOpenedForAndTheFollowingUpPerson)
{
    storeAction();
    Tfkalite_duzonleyicifaaliyet* f = showAction();
    ASSERT_TRUE(f);
    QStringList seen;
    QWidget* owner = nullptr;
    // Takes the place of the mail form while `m` is in scope: it records the options passed and
    // returns null, so no mail window opens.
    ScopedFormOpener m(QStringLiteral("Tfmailsend"), [&](const FormOptions& opt) -> QWidget* {
        const QStringList k = opt.ek.value("Kodlar").toStringList();
        const QStringList a = opt.ek.value("Adlar").toStringList();
        const QStringList e = opt.ek.value("Adresler").toStringList();
        const QString konu = opt.ek.value("Konu").toString();
        const QString govde = opt.ek.value("Govde").toString();
        QWidget* o = opt.owner;
        // Joins code, name and address with "|", followed by subject and text. An address list
        // holding one empty string still leaves its bar, which is why P2 is expected to end in
        // "|".
        seen << (k + a + e).join(u'|') << konu << govde;
        owner = o;
        return nullptr;
    });
    struct Case {
        QAction* action;
        const char* recipient; // code|name|address
    };
    // The recipients come from APKODU (P1) and SPKODU (P2) of the stored action.
    const Case cases[] = {{f->AcilanPersonelMail1, "P1|Ayşe Kılıç|ayse@firma.com.tr"},
                          {f->TakipEdenPersonelMail1, "P2|Mehmet Öz|"}}; // no EMAIL1: an empty address
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipient);
        seen.clear();
        c.action->trigger();
        // The text is built from the action's own TARIH and DEFGEREKCE, with the date written as
        // day.month.year.
        EXPECT_EQ(seen, (QStringList{QString::fromUtf8(c.recipient), "Düzeltici ve Önleyici Faaliyet",
                                     "Tarih: 01.03.2024 Uygunsuzluk Açıklaması: Ölçü hatası"}));
        EXPECT_EQ(owner, f);
    }
    EXPECT_EQ(f->AcilanPersonelMail1->text(), "DÖF Açılan Personele Mail Gönder");
    EXPECT_EQ(f->TakipEdenPersonelMail1->text(), "DÖF Takip Eden Personele Mail Gönder");
}

// The report's values are typed parameters: a quote in a description stays text.
TEST_F(KaliteDofTest, TheReportsParametersFollowTheActionsCodesAndFlags)
{
    insert("OKOD", {{"FALAN", "SURECKODU"}, {"OKOD", "S2"}, {"ACIKLAMA", "Satış'; End."}});
    struct Case {
        const char* name;
        Params values;
        QStringList expected; // koktanim|uyguntanim|surectanim|hata|degisim|kapat|doftip|dofhata
    };
    // Each code is searched in its own family: U1 gives a text as DOFUT but none as KOKNEDEN.
    // Where DOFTIP is not "D" or DOFHATA not "I", as with "O", "M" and the empty values here, the
    // other text of the pair is expected.
    const Case cases[] = {
        {"codes in their lists",
         {{"KOKNEDEN", "K1"}, {"DOFUT", "U1"}, {"SURECKODU", "S1"}, {"HATAGORULDU", "E"}, {"DOKDEGISIM", "E"},
          {"DOFKAPATILDI", "E"}, {"DOFTIP", "D"}, {"DOFHATA", "I"}},
         {"Eğitim eksikliği", "Ölçü dışı ürün", "Üretim", "true", "true", "true", "Düzeltici", "İşletme"}},
        {"codes missing from their lists",
         {{"KOKNEDEN", "U1"}, {"DOFUT", "X9"}, {"SURECKODU", ""}, {"HATAGORULDU", "H"}, {"DOKDEGISIM", ""},
          {"DOFKAPATILDI", "H"}, {"DOFTIP", "O"}, {"DOFHATA", "M"}},
         {"", "", "", "false", "false", "false", "Önleyici", "Müşteri"}},
        {"a description with a quote, no kind",
         {{"SURECKODU", "S2"}, {"DOFTIP", ""}, {"DOFHATA", ""}},
         {"", "", "Satış'; End.", "false", "false", "false", "Önleyici", "Müşteri"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built in memory without a form or a KYSDOF row: the function takes the codes from this
        // dataset and the descriptions from the database.
        DataSet d;
        for (const char* n : {"KOKNEDEN", "DOFUT", "SURECKODU", "HATAGORULDU", "DOKDEGISIM", "DOFKAPATILDI", "DOFTIP",
                              "DOFHATA"})
            d.addField(QLatin1String(n), u'V', 30);
        d.Open();
        d.Append();
        for (const auto& [k, v] : c.values) d.FieldByName(k).setValue(v);
        QStringList got, names;
        for (const RaporParametre& p : dofRaporParametreleri(db(), d)) {
            names << p.Ad;
            // Looks at the type and not just the text: a flag passed on as "E" or "H" would show
            // up as that letter and fail the comparison.
            got << (p.Deger.typeId() == QMetaType::Bool ? QString::fromLatin1(p.Deger.toBool() ? "true" : "false")
                                                          : p.Deger.toString());
        }
        // The order of the names is part of the check, since the expected values are listed in the
        // same order.
        EXPECT_EQ(names, (QStringList{"koktanim", "uyguntanim", "surectanim", "hata", "degisim", "kapat", "doftip", "dofhata"}));
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(KaliteDofTest, TheReportPrintsTheActionItsTasksAndDescriptions)
{
    // These three codes are not among the defaults, so they are appended; the printed descriptions
    // depend on them.
    storeAction({{"KOKNEDEN", "K1"}, {"DOFUT", "U1"}, {"SURECKODU", "S1"}});
    task(11, kAction, "Talimatı güncelle");
    Tfkalite_duzonleyicifaaliyet* f = showAction();
    ASSERT_TRUE(f);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("dof.pdf"));
    QStringList sets;
    QString design;
    {
        // The callback notes the design and the row count of each dataset at printing time. The
        // block limits it to this one print, and the file is read after it ends.
        auto printer = vx::testing::printIntoPdf(pdf, [&](const RaporYazdirIstegi& r) {
            design = r.DizaynKodu;
            for (const RaporVeri& v : r.Veriler) sets << v.Ad + u'=' + QString::number(v.Veri->RecordCount());
        });
        f->DofRaporu1->trigger();
    }
    EXPECT_EQ(design, "DOFraporu");
    EXPECT_EQ(sets, (QStringList{"frxDBDataset1=1", "frxDBDataset2=1", "frxDBDataset3=0"}));
    // simplified() turns line breaks and runs of spaces into single spaces, so that a text wrapped
    // on the page is still found.
    const QString text = vx::testing::pdfText(pdf).simplified();
    for (const char* s : {"DÜZELTİCİ VE ÖNLEYİCİ FAALİYET RAPORU", "R-2024-05", "Düzeltici", "İşletme", "Eğitim eksikliği",
                          "Ölçü dışı ürün", "Üretim", "Ölçü hatası", "Yapılması Gerekenler", "Talimatı güncelle"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s << "\n" << text.toStdString();
    // The action has DOFHATA "I", so "İşletme" is printed and the text for the other case must be
    // absent.
    EXPECT_FALSE(text.contains("Müşteri"));
}

TEST_F(KaliteDofTest, TheMenuOpensTheQueryScreenAndTheReportListsTheActions)
{
    const DeclaredForm* d = formOfMenuCode("2516");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->declaration.formClass, "Tfkalite_duzonleyicifaaliyet");
    EXPECT_EQ(d->declaration.module, "M_KALITE_DOF");
    EXPECT_EQ(d->declaration.caption, "Düzeltici Ve Önleyici Faaliyet");
    // The menu opens the query page first, unlike the tests above that open a new action or a
    // filtered list.
    EXPECT_TRUE(d->declaration.queryFirst);

    storeAction();
    // The second action needs its own REFNO and number; its other values are the same defaults as
    // in the first.
    storeAction({{"REFNO", 6}, {"DOFNO", "R-2024-06"}});
    Tfmrs* r = mrsshwAc("R_KYSDOF", "M_KALITE_DOFLIST");
    ASSERT_TRUE(r);
    r->tbListeClick();
    EXPECT_EQ(r->qSorgu->RecordCount(), 2);
}

} // namespace
