/*
 * Drives the list-and-entry base form through its buttons, edits and tabs on a test firm's
 * database, and checks the stored rows, the lock rows in YKILIT, the dataset's state and the
 * recorded dialogs. The fixture seeds three depots and describes their list and screen 9001 in the
 * definition tables the form builds itself from. A test calls open(), which makes the form, lets
 * the test set the opener's fields and then runs MasterShow; openDepot() goes on to the entry
 * page. Answers to questions are handed to the dialog host before the click that asks. Many tests
 * end by counting YKILIT, since a finished edit must leave no lock behind.
 */
#include "framework/baseformdbm.h"
#include "framework/datagrid.h"
#include "framework/datasetmodel.h"
#include "framework/formopen.h"
#include "framework/formregistry.h"
#include "framework/formseams.h"
#include "framework/guarded.h"
#include "framework/tests/fixture.h"
#include "framework/u4ekranyap.h"

#include "core/db/schema.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/u4kilit.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "testing/sessionscope.h"
#include "testing/workarea.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace vx;

namespace {

// These texts are compared whole with what the dialog host recorded. The refusal is raised by the
// test form below, the other two by the form under test.
const QString kSaveQuestion = QStringLiteral("Değişiklikleri kaydetmek istiyor musunuz?");
const QString kSaveFailed = QStringLiteral("Kayıt işlemi tamamlanamadı");
const QString kRefusal = QStringLiteral("Kapalı depo adı verilemez");

// A development descendant: the depot table on screen "9001", with one check of its own.
class Tfdepotest : public TfBaseFormDBM {
public:
    using TfBaseFormDBM::TfBaseFormDBM;
    // The names of the hooks that ran, in order of call.
    QStringList hooks;
    void MasterShow() override
    {
        // Table, module and screen are set before the base's MasterShow, which builds the list and
        // the entry page from them.
        DosyaAdi = QStringLiteral("DEPO");
        ModulKodu = QStringLiteral("M_DEPO");
        EkranKodu = QStringLiteral("9001");
        TfBaseFormDBM::MasterShow();
    }

protected:
    void dSetBeforePost() override
    {
        // The base's part runs first, so a "BeforePost" in hooks also tells that the base let the
        // record through.
        TfBaseFormDBM::dSetBeforePost();
        hooks << QStringLiteral("BeforePost");
        if (dSet.FieldByName("DEPOADI").asString() == QLatin1String("KAPALI")) {
            // The message comes from here and Abort() stops the post without one of its own; the
            // save then adds its general failure text, so the tests expect two texts for this
            // refusal.
            u4Uyari(kRefusal);
            Abort();
        }
    }
    void dSetBeforeDelete() override
    {
        // Noted after the base's part, as in dSetBeforePost.
        TfBaseFormDBM::dSetBeforeDelete();
        hooks << QStringLiteral("BeforeDelete");
    }
    // A default of the form's own.
    void dSetNewRecord() override
    {
        // The base fills its defaults first, so the value set here is the one that stays.
        TfBaseFormDBM::dSetNewRecord();
        dSet.FieldByName("YER").setValue(QStringLiteral("I"));
    }
};

// The same table and screen stated once, in a declaration the form takes when it is made.
class Tfdepodeclared : public TfBaseFormDBM {
public:
    static const FormDeclaration& declaration()
    {
        // Built at the first call and kept for the rest of the program, so the returned reference
        // stays valid.
        static const FormDeclaration d{.formClass = QStringLiteral("Tfdepodeclared"),
                                       .table = QStringLiteral("DEPO"),
                                       .module = QStringLiteral("M_DEPO"),
                                       .screen = QStringLiteral("9001"),
                                       .caption = QStringLiteral("Depo Tanımları")};
        return d;
    }
    // Taking the declaration in the constructor gives the form its name, caption and module before
    // MasterShow runs.
    explicit Tfdepodeclared(QWidget* parent = nullptr) : TfBaseFormDBM(parent) { takeDeclaration(declaration()); }
};

class BaseFormTest : public vxtest::FirmFormTest {
protected:
    void SetUp() override
    {
        FirmFormTest::SetUp();
        openFirm({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "DEPO", "YITML",
                            "YITMLKD", "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN"});
        // The delete test looks for the removed row in DEPO_LOG, so DEPO gets its revision table
        // and, with LOGDOSYA, its logging.
        createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "DEPO")));
        db().exec("UPDATE YDOSYAL SET LOGDOSYA = 'E' WHERE DOSYA = 'DEPO'");
        // The list definition: this row is its head, the next two are its columns DEPOADI and YER.
        // The key DEPOKOD is left out, so a test can see the form put it in front by itself.
        exec("INSERT INTO YRAPHARM (RAPHARNO, PRJKOD, RKODU, RAPNO, SECTIP, SECDIZ, DEFRAP, SADI) "
             "VALUES (1, 'Vortanix5', 'L_DEPO', '01', 'M', 'L', 'E', 'Depolar')");
        exec("INSERT INTO YRAPHARM (RAPHARNO, PRJKOD, RKODU, RAPNO, SECTIP, SECDIZ, SADI, TIP, SAHA, BOY) "
             "VALUES (2, 'Vortanix5', 'L_DEPO', '01', 'C', 'L', 'Depo Adı', 'V', 'DEPOADI', 200)");
        exec("INSERT INTO YRAPHARM (RAPHARNO, PRJKOD, RKODU, RAPNO, SECTIP, SECDIZ, SADI, TIP, SAHA, BOY) "
             "VALUES (3, 'Vortanix5', 'L_DEPO', '01', 'C', 'L', 'Depo Yeri', 'C', 'YER', 60)");
        // Item 0000 is the page with its caption and size; the items after it are the edits for
        // the code and the name.
        screenItem("9001", "0000", "", 0, "", "", "'Depolar', 'DEPO', 20, 20, 500, 300");
        screenItem("9001", "0001", "dbedit", 1, "DEPOKOD", "E", "NULL, NULL, 90, 10, 120, 21");
        screenItem("9001", "0002", "dbedit", 2, "DEPOADI", "", "NULL, NULL, 90, 40, 200, 21");
        // Makes both edits required, which gives ZorunluAlanlar its "DEPOKOD;DEPOADI;" and lets a
        // save with an empty name be refused.
        db().exec("UPDATE YITML SET XNULL = 'E' WHERE XITMGET IN ('DEPOKOD', 'DEPOADI')");
        // Code and name share one literal: "D02|Şube" splits into D02 and Şube. All three start
        // with YER 'I'.
        for (const char* d : {"D01|Merkez", "D02|Şube", "D03|Ambar"}) {
            const QStringList p = QString::fromUtf8(d).split(u'|');
            exec("INSERT INTO DEPO (DEPOKOD, DEPOADI, YER) VALUES (:K, :A, 'I')", {{"K", p[0]}, {"A", p[1]}});
        }
    }
    void TearDown() override
    {
        // The form goes before the base fixture takes down what it works on. If it has already
        // closed and deleted itself, the pointer is null and the delete does nothing.
        delete form.data();
        FirmFormTest::TearDown();
    }

    // Reads the table itself, so it shows what was stored and not what the form holds.
    QString depotName(const QString& code)
    {
        return db().scalar("SELECT DEPOADI FROM DEPO WHERE DEPOKOD = :K", {{"K", code}}).toString();
    }
    // Forbids sub-rights of the module to user "7" and logs him in.
    void forbid(const QStringList& rights)
    {
        // One row with 'H' refuses one sub-right. The login follows the rows and also happens for
        // an empty list; user "7" then works with nothing forbidden.
        for (const QString& r : rights)
            exec("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('7', 'M_DEPO', :R, 'H')", {{"R", r}});
        scope->user("7");
    }
    // `before` runs between the making of the form and MasterShow, the point at which an opener
    // sets fields such as SabitFiltre or YeniKayitModu. The member holds only the latest form, so
    // a test that opens several gets rid of the earlier one first.
    Tfdepotest* open(std::function<void(Tfdepotest&)> before = {})
    {
        form = openMdiForm<Tfdepotest>(nullptr);
        if (before) before(*form);
        form->MasterShow();
        return form;
    }
    // Finds the control the screen definition made for the field; null when there is none or when
    // it is not a line edit.
    QLineEdit* edit(const char* field) { return qobject_cast<QLineEdit*>(u4EkranKontrolBul(form->GirisPaneli, field)); }
    // A failed ASSERT leaves only this helper, not the test that called it. The same holds for
    // openDepot.
    void type(const char* field, const QString& text)
    {
        QLineEdit* e = edit(field);
        ASSERT_NE(e, nullptr) << field;
        // As typed: the text, and the edit's notice that the user changed it.
        e->setText(text);
        Q_EMIT e->textEdited(text);
    }
    // The list on the depot, the entry page shown by a double click.
    void openDepot(const QString& code)
    {
        // The double click acts on the list's current row, so the depot has to be made current
        // first.
        ASSERT_TRUE(form->qry->Locate("DEPOKOD", code));
        vx::runGuarded([this] { form->DBGrid1DblClick(); }); // as the grid's signal runs it
        ASSERT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    }
    bool onList() const { return form->PageControl1->currentWidget() == form->TabSheet2; }

    // Turns null by itself when the form is deleted, which is how the tests see that a closed form
    // is really gone.
    QPointer<Tfdepotest> form;
};

} // namespace

// After "Yeniden Sorgula" the list shows the dialog's rows; choosing a column in the index
// combo runs MasterShow's list (TemelSQL) again in that column's order.
TEST_F(BaseFormTest, AnIndexColumnAfterARequeryRunsTheBaseListInItsOrder)
{
    open();
    auto names = [this] {
        QStringList out;
        for (int r = 0; r < form->qry->RecordCount(); ++r)
            out << form->qry->rowValue(r, form->qry->FieldByName("DEPOADI")).toString();
        return out;
    };
    // Stands in for the query dialog as long as `screen` lives: the condition picks D02, the
    // cleared top means no row limit, and true is the dialog's OK.
    auto screen = queryScreenSeam().scoped([](const QString& table, const QString&, QString& where, QString& top) {
        EXPECT_EQ(table, "DEPO");
        where = "DEPOKOD='D02'";
        top.clear();
        return true;
    });
    form->sbSorgu->click();
    EXPECT_EQ(names(), QStringList{"Şube"});
    const int adi = form->indfields->findText("Depo Adı");
    ASSERT_GE(adi, 0);
    form->indfields->setCurrentIndex(adi);
    // Setting the index from code is not a choice by the user, so the handler of that choice is
    // called directly.
    form->indfieldsSelect();
    // All three depots are back, sorted by name: the dialog's condition is gone, not carried into
    // the new order.
    EXPECT_EQ(names(), (QStringList{"Ambar", "Merkez", "Şube"}));
    QHeaderView* h = form->DBGrid1->view()->horizontalHeader();
    // logicalIndex(0) is the column standing leftmost on the screen, whatever its place in the
    // model.
    EXPECT_EQ(h->logicalIndex(0), form->DBGrid1->columnOf("DEPOADI")) << "the chosen column comes first";
    // Neither the requery nor the sort has changed the base statement.
    EXPECT_EQ(form->TemelSQL, "select DEPOKOD,DEPOADI,YER from DEPO");
}

TEST_F(BaseFormTest, MasterShowBuildsTheListWithItsKeyAndCount)
{
    // Codes E0004 to E1234 add 1231 rows to the three seeded ones, 1234 in all: more than one
    // page, and enough to need a thousands separator.
    for (int i = 4; i <= 1234; ++i) exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES (:K, 'X')", {{"K", QStringLiteral("E%1").arg(i, 4, 10, QChar(u'0'))}});
    open();
    EXPECT_EQ(form->ListeAlanlari, "DEPOKOD,DEPOADI,YER"); // the key put in front
    EXPECT_EQ(form->AnahtarAlanlar, QStringList{"DEPOKOD"});
    EXPECT_EQ(form->TemelSQL, "select DEPOKOD,DEPOADI,YER from DEPO");
    EXPECT_EQ(form->ZorunluAlanlar, "DEPOKOD;DEPOADI;");
    EXPECT_TRUE(form->EklemeAlanlari.contains(edit("DEPOKOD")->objectName()));
    // The first page is there before the count, and no number is shown until it is exact.
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 200);
    EXPECT_EQ(form->lblKayitSay->text(), "Kayıt Sayısı :");
    // The count and the remaining rows arrive through the event loop, so nothing changes until it
    // runs here.
    QCoreApplication::processEvents();
    EXPECT_EQ(form->lblKayitSay->text(), "Kayıt Sayısı : 1.234");
    EXPECT_EQ(form->DBGrid1->model()->rowCount(), 1234);
    EXPECT_EQ(form->indfields->itemText(0), "Depo Adı");
    // The index box is as wide as its longest caption ("Depo Kod" was cut).
    form->resize(420, 300); // narrow: the search box gives way, not the index box
    form->show();
    QCoreApplication::processEvents();
    // The 20 pixels on top of the text leave room for the frame and the arrow of the combo.
    for (int i = 0; i < form->indfields->count(); ++i)
        EXPECT_GE(form->indfields->width(), form->indfields->fontMetrics().horizontalAdvance(form->indfields->itemText(i)) + 20)
            << form->indfields->itemText(i).toStdString();
    // The second combo holds the column names in the order of the captions in the first: "Depo
    // Adı" and DEPOADI both stand at 0.
    EXPECT_EQ(form->indfields2->itemText(0), "DEPOADI");
    EXPECT_TRUE(onList());
    EXPECT_FALSE(form->btnpost->isEnabled());
    EXPECT_FALSE(form->btncancel->isEnabled());
    // The parts are looked up by object name, so renaming one breaks this even if its member keeps
    // its name.
    for (const char* name : {"btnyeni", "btniptal", "btnedit", "btnpost", "btncancel", "btnCikis", "PageControl1",
                             "TabSheet1", "TabSheet2", "DBGrid1", "edt_ara", "indfields", "lblKayitSay", "PageGiris",
                             "TabGiris1", "btnDropDown"})
        EXPECT_NE(form->findChild<QWidget*>(name), nullptr) << name;
    // Incremental search in the sort column.
    form->edt_ara->setText("şu");
    // "şu" in lower case reaches Şube: the search takes the beginning of the name and ignores
    // case, also for the Turkish letter.
    EXPECT_EQ(form->qry->FieldByName("DEPOKOD").asString(), "D02");
}

// The list's rows and a part the grid makes later (a filter row) are in the application's
// font; the search bar, its buttons and the entry page follow the form's.
TEST_F(BaseFormTest, ListCellsKeepTheApplicationFontAndTheBarsTheForms)
{
    // Sets the application font for this test and puts the old one back on every way out, a failed
    // ASSERT included. It has to stand before open(), so that the form is made under the 13 point
    // font.
    struct AppFont {
        QFont was = QApplication::font();
        AppFont()
        {
            QFont f = was;
            f.setPointSize(13);
            QApplication::setFont(f);
        }
        ~AppFont() { QApplication::setFont(was); }
    } appFont;
    open();
    const qreal formSize = form->font().pointSizeF();
    // If the form's own font were 13 points too, the checks below could not tell the two apart.
    ASSERT_NE(formSize, 13);
    auto* grid = form->DBGrid1;
    // Made after the form, the label has only what it inherits from the grid, so it shows that the
    // grid passes the application font on.
    auto* later = new QLabel(QStringLiteral("Süzgeç"), grid); // as the grid's own parts made when first used
    for (QWidget* w : {static_cast<QWidget*>(grid->view()), grid->view()->viewport(), static_cast<QWidget*>(later)})
        EXPECT_EQ(w->font().pointSizeF(), 13) << w->metaObject()->className();
    for (QWidget* w : {static_cast<QWidget*>(form->edt_ara), static_cast<QWidget*>(form->indfields),
                       static_cast<QWidget*>(form->SpeedButton1), static_cast<QWidget*>(form->TabSheet2),
                       static_cast<QWidget*>(edit("DEPOADI"))})
        EXPECT_EQ(w->font().pointSizeF(), formSize) << qPrintable(w->objectName());
    EXPECT_EQ(form->lblKayitSay->font().pointSizeF(), formSize);
    EXPECT_TRUE(form->lblKayitSay->font().bold());
}

TEST_F(BaseFormTest, EditAndSaveThroughTheButtons)
{
    open();
    openDepot("D02");
    EXPECT_EQ(form->dSet.State(), DataSetState::Edit);
    EXPECT_EQ(edit("DEPOADI")->text(), "Şube");
    EXPECT_FALSE(edit("DEPOKOD")->isEnabled()); // a key is typed only into a new record
    // Opening the record for editing takes the lock at once; the lock row names the table and the
    // key value.
    EXPECT_EQ(count("YKILIT", "DOSYA = 'DEPO' AND XWHERE = 'D02'"), 1);
    type("DEPOADI", "Şube 2");
    form->btnpost->click();
    EXPECT_TRUE(host->shown().isEmpty());
    EXPECT_EQ(depotName("D02"), "Şube 2");
    // The save gives the lock back and leaves the form on the same record, now only browsed.
    EXPECT_EQ(count("YKILIT"), 0);
    EXPECT_EQ(form->dSet.State(), DataSetState::Browse);
    EXPECT_TRUE(form->btnedit->isEnabled());
    // One save means one post: a second entry would show the record posted twice.
    EXPECT_EQ(form->hooks, QStringList{"BeforePost"});
    // "Dü&zelt" takes the lock again; "&Vazgeç" gives it back.
    form->btnedit->click();
    EXPECT_EQ(count("YKILIT"), 1);
    form->btncancel->click();
    EXPECT_EQ(count("YKILIT"), 0);
    // Back to the list: the list shows the saved name.
    form->btnCikis->click();
    EXPECT_TRUE(onList());
    // Looked up by key, so the check does not depend on which row the list made current on return.
    ASSERT_TRUE(form->qry->Locate("DEPOKOD", QStringLiteral("D02")));
    EXPECT_EQ(form->qry->FieldByName("DEPOADI").asString(), "Şube 2");
}

TEST_F(BaseFormTest, NewRecordChecksAndSave)
{
    // The order of the cases matters: a refused save leaves the form in Insert, and the next case
    // types over that same record. Only the last one stores D09.
    open();
    struct Case {
        const char* what;
        const char* code;
        const char* name;
        QStringList texts;
        bool saved;
    } cases[] = {
        {"required name empty", "D09", "", {"Eksik bilgi girdiniz (Depo Adı)"}, false},
        {"key taken", "D01", "Kopya", {"Kod Mevcut"}, false},
        {"refused by the form's own check", "D09", "KAPALI", {kRefusal, kSaveFailed}, false},
        {"new depot", "D09", "Yeni", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host->clear();
        // New is pressed only when no insert is open, which here is the first case.
        if (form->dSet.State() != DataSetState::Insert) form->btnyeni->click();
        ASSERT_EQ(form->dSet.State(), DataSetState::Insert);
        EXPECT_TRUE(edit("DEPOKOD")->isEnabled());
        type("DEPOKOD", QString::fromUtf8(c.code));
        type("DEPOADI", QString::fromUtf8(c.name));
        form->btnpost->click();
        // The base's own checks give one text each; the form's refusal gives two, its own and the
        // general failure.
        EXPECT_EQ(host->texts(), c.texts);
        EXPECT_EQ(count("DEPO", "DEPOKOD = 'D09'"), c.saved ? 1 : 0);
        EXPECT_EQ(form->dSet.State(), c.saved ? DataSetState::Browse : DataSetState::Insert);
        if (!c.saved) { EXPECT_EQ(edit("DEPOADI")->text(), QString::fromUtf8(c.name)); } // the user's values stay
    }
    // The refused copy under the taken key D01 has not overwritten the depot that owns it.
    EXPECT_EQ(depotName("D01"), "Merkez");
    EXPECT_EQ(count("YKILIT"), 0);
}

TEST_F(BaseFormTest, DeleteCopiesTheRowAndReturnsToTheList)
{
    open();
    openDepot("D03");
    // Refused first, so the row must still be there, then confirmed. The host collects both
    // questions.
    host->answer(mrNo);
    form->btniptal->click();
    EXPECT_EQ(count("DEPO"), 3);
    host->answer(mrYes);
    form->btniptal->click();
    EXPECT_EQ(host->texts(), (QStringList{"Kayıt silinecek?", "Kayıt silinecek?"}));
    EXPECT_EQ(count("DEPO", "DEPOKOD = 'D03'"), 0);
    // The deleted row is kept in the revision table, marked 'D'.
    EXPECT_EQ(count("DEPO_LOG", "DEPOKOD = 'D03' AND LOGTIP = 'D'"), 1);
    EXPECT_EQ(count("YKILIT"), 0);
    EXPECT_TRUE(onList());
    // The list has dropped the row without a requery by the test.
    EXPECT_EQ(form->qry->RecordCount(), 2);
    EXPECT_TRUE(form->hooks.contains("BeforeDelete"));
}

TEST_F(BaseFormTest, RightsShowTheButtonsAndRefuseTheEdit)
{
    struct Case {
        QStringList forbidden;
        bool yeni, iptal, edit;
    } cases[] = {
        {{}, true, true, true},
        {{"INS"}, false, true, true},
        {{"DEL"}, true, false, true},
        {{"UPD"}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forbidden.join(',').toStdString());
        // Takes away the refusals of the case before, so each case has only its own.
        exec("DELETE FROM YETKIH");
        forbid(c.forbidden);
        open();
        // isHidden() tells whether the button itself was hidden. isVisible() would also be false
        // when only a parent is not shown.
        EXPECT_EQ(!form->btnyeni->isHidden(), c.yeni);
        EXPECT_EQ(!form->btniptal->isHidden(), c.iptal);
        EXPECT_EQ(!form->btnedit->isHidden(), c.edit);
        EXPECT_FALSE(form->btnpost->isHidden());
        openDepot("D01");
        // Without UPD the record is shown but not edited, and not locked.
        EXPECT_EQ(form->dSet.State(), c.edit ? DataSetState::Edit : DataSetState::Browse);
        EXPECT_EQ(count("YKILIT"), c.edit ? 1 : 0);
        form->close();
        EXPECT_EQ(count("YKILIT"), 0);
        // The closed form is deleted later, by a posted event; delivering that event here lets the
        // next line see the form gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(form.isNull());
    }
    // A missing right hides its button or leaves the record in Browse; in none of the cases does a
    // message come up.
    EXPECT_TRUE(host->shown().isEmpty());
}

// The defaults a new record starts with are not the user's changes: leaving it untouched asks
// nothing and saves nothing; a typed value asks.
TEST_F(BaseFormTest, ANewRecordWithItsDefaultsAloneIsNoChange)
{
    open();
    form->btnyeni->click();
    ASSERT_EQ(form->dSet.State(), DataSetState::Insert);
    // The default of the test form is in the record, so what follows is about a record that is not
    // empty but untouched.
    EXPECT_EQ(form->dSet.FieldByName("YER").asString(), "I");
    form->btnCikis->click();
    EXPECT_TRUE(host->shown().isEmpty()) << host->texts().join('|').toStdString();
    EXPECT_TRUE(onList());
    EXPECT_EQ(count("DEPO"), 3);
    form->btnyeni->click();
    type("DEPOADI", "Yeni");
    // Cancel keeps the entry page, so the question can be checked and the insert is still there to
    // be dropped below.
    host->answer(mrCancel);
    form->btnCikis->click();
    EXPECT_EQ(host->texts(), QStringList{kSaveQuestion});
    EXPECT_FALSE(onList());
    form->btncancel->click();
}

TEST_F(BaseFormTest, ExitAndCloseAskAboutUnsavedChanges)
{
    open();
    openDepot("D01");
    type("DEPOADI", "Değişti");
    // Vazgeç stays, Hayır drops the change.
    host->answer(mrCancel);
    // Cancel leaves page, state and typed text as they were, so the next click asks about the same
    // change.
    form->btnCikis->click();
    EXPECT_EQ(host->lastText(), kSaveQuestion);
    EXPECT_FALSE(onList());
    EXPECT_EQ(form->dSet.State(), DataSetState::Edit);
    host->answer(mrNo);
    form->btnCikis->click();
    EXPECT_TRUE(onList());
    EXPECT_EQ(depotName("D01"), "Merkez");
    EXPECT_EQ(count("YKILIT"), 0);

    // Evet saves, then the list.
    openDepot("D01");
    type("DEPOADI", "Evet denildi");
    host->answer(mrYes);
    form->btnCikis->click();
    EXPECT_TRUE(onList());
    EXPECT_EQ(depotName("D01"), "Evet denildi");

    // Leaving by the list tab asks too; a failed save keeps the page and the changes.
    openDepot("D01");
    type("DEPOADI", "KAPALI");
    host->clear();
    host->answer(mrYes);
    // Changing the page starts the same question as the exit button. The save fails on the name
    // KAPALI, so the form has to turn the page back.
    form->PageControl1->setCurrentWidget(form->TabSheet2);
    EXPECT_EQ(host->texts(), (QStringList{kSaveQuestion, kRefusal, kSaveFailed}));
    EXPECT_EQ(form->PageControl1->currentWidget(), form->TabSheet1);
    EXPECT_EQ(edit("DEPOADI")->text(), "KAPALI");

    // Closing the window: Vazgeç and a failed save keep it open; Hayır closes it.
    host->answer(mrCancel);
    // close() gives false when the form refuses to close. The two refusals must also leave the
    // edit and its one lock in place.
    EXPECT_FALSE(form->close());
    host->answer(mrYes);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(form->dSet.State(), DataSetState::Edit);
    EXPECT_EQ(count("YKILIT"), 1);
    host->answer(mrNo);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(count("YKILIT"), 0);
    // The name saved earlier is still there: answering no dropped KAPALI.
    EXPECT_EQ(depotName("D01"), "Evet denildi");
}

TEST_F(BaseFormTest, RecordLockedElsewhereIsShownButNotEdited)
{
    // A lock row of another user, B2, written straight into the table as that user's program would
    // have left it.
    exec("INSERT INTO YKILIT (DOSYA, KNO, TARIH, XWHERE) VALUES ('DEPO', 'B2', :T, 'D02')", {{"T", QDate(2026, 12, 1)}});
    open();
    openDepot("D02");
    EXPECT_EQ(host->texts(), QStringList{"Kayıt şu an kullanımdadır.\r\nKullanıcı kodu: B2"});
    // The record is shown, but the form stays in Browse, so there is nothing to save.
    EXPECT_EQ(form->dSet.State(), DataSetState::Browse);
    EXPECT_EQ(edit("DEPOADI")->text(), "Şube");
    EXPECT_FALSE(form->btnpost->isEnabled());
}

TEST_F(BaseFormTest, NewRecordModeOpensOnTheEntryPageAndClosesOnCancel)
{
    open([](Tfdepotest& f) { f.YeniKayitModu = true; });
    // Page 0 is the list; with it hidden, the user has only the entry page.
    EXPECT_FALSE(form->PageControl1->isTabVisible(0));
    EXPECT_EQ(form->dSet.State(), DataSetState::Insert);
    EXPECT_TRUE(form->btnyeni->isHidden());
    EXPECT_TRUE(form->btniptal->isHidden());
    type("DEPOKOD", "D20");
    type("DEPOADI", "Hızlı");
    form->btnpost->click();
    EXPECT_EQ(depotName("D20"), "Hızlı");
    EXPECT_EQ(form->dSet.State(), DataSetState::Browse); // stays on the saved record
    form->btnedit->click();
    EXPECT_EQ(form->dSet.State(), DataSetState::Edit);
    form->btncancel->click();
    EXPECT_FALSE(form.isNull());

    // Without INS the form refuses and closes.
    delete form.data();
    // This also logs in as user "7", so the form opened next meets the refusal.
    forbid({"INS"});
    open([](Tfdepotest& f) { f.YeniKayitModu = true; });
    EXPECT_EQ(host->texts(), QStringList{"Bu bölüm için yetkiniz yok"});
    // The form has closed itself by now; its deletion still waits as a posted event.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(BaseFormTest, ListButtonsNeedTheirRightsAndCallTheirSeams)
{
    QStringList seen;
    // Both seams are replaced by recorders until their handles go out of scope, so nothing is
    // printed or exported.
    auto print = formSeams().DBGridYazdir.scoped([&](DataGrid*, const QString& t, const QString&) { seen << "print " + t; });
    auto excel = formSeams().ExcelAktar.scoped([&](DataSet* d, DataGrid*) { seen << QStringLiteral("excel %1").arg(d->RecordCount()); });
    forbid({"R_EXCEL"});
    open();
    form->setWindowTitle("Depolar");
    // The print button asks for a title; this is the answer, and it must arrive in the recorder.
    host->answerInput("Depo Listesi");
    form->SpeedButton1->click();
    form->sbExcelExport->click();
    EXPECT_EQ(seen, QStringList{"print Depo Listesi"});
    EXPECT_EQ(host->lastText(), "Bu bölüm için yetkiniz yok");
    // The form stays open while the refusal is removed, and the next click works: the right is
    // asked at the click and not kept from the opening.
    exec("DELETE FROM YETKIH");
    form->sbExcelExport->click();
    EXPECT_EQ(seen, (QStringList{"print Depo Listesi", "excel 3"}));
}

TEST_F(BaseFormTest, OpenerFieldsShapeTheList)
{
    // Each case sets the opener's fields and states the base statement and the row count that must
    // follow. The row limit cuts the list to 1 but does not appear in TemelSQL.
    struct Case {
        const char* what;
        std::function<void(Tfdepotest&)> set;
        int rows;
        const char* temelSql;
    } cases[] = {
        {"fixed condition", [](Tfdepotest& f) { f.SabitFiltre = "DEPOKOD<>'D02'"; }, 2,
         "select DEPOKOD,DEPOADI,YER from DEPO where DEPOKOD<>'D02'"},
        {"query mode with a row limit",
         [](Tfdepotest& f) {
             f.SorguModu = true;
             f.SorguFiltre = "YER='I'";
             f.SorguTop = "1";
             f.SabitFiltre = "DEPOKOD<>'D03'";
         },
         1, "SELECT DEPOKOD,DEPOADI,YER from DEPO where YER='I' and (DEPOKOD<>'D03')"},
        {"the opener's own statement",
         [](Tfdepotest& f) {
             f.ListeSQL = "select DEPOKOD, DEPOADI from DEPO where DEPOKOD in ('D01','D03')";
             f.SabitFiltre = "1=0"; // emptied by a statement of the opener's
         },
         2, "select DEPOKOD, DEPOADI from DEPO where DEPOKOD in ('D01','D03')"},
    };
    // With D03 on 'D', the query YER='I' finds D01 and D02, and the limit of 1 leaves one of them.
    // The fixed condition of the first case finds D01 and D03.
    exec("UPDATE DEPO SET YER = 'D' WHERE DEPOKOD = 'D03'");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.set);
        EXPECT_EQ(form->TemelSQL, c.temelSql);
        EXPECT_EQ(form->qry->RecordCount(), c.rows);
        EXPECT_EQ(form->lblKayitSay->text(), QStringLiteral("Kayıt Sayısı : %1").arg(c.rows));
        openDepot(form->qry->FieldByName("DEPOKOD").asString());
        // The name is looked up by the key of the entry record itself, so the page and the table
        // must agree on the same depot.
        EXPECT_EQ(edit("DEPOADI")->text(), depotName(form->dSet.FieldByName("DEPOKOD").asString()));
        // The form is deleted while its record is still being edited; the count after the loop
        // shows that this gives the lock back too.
        delete form.data();
    }
    EXPECT_EQ(count("YKILIT"), 0);
}

TEST_F(BaseFormTest, HiddenListOpensTheRecordAndDeleteClosesTheForm)
{
    // With the list hidden, the one record the condition finds is opened for editing at once. Once
    // it is deleted there is no list to return to, so the form closes.
    open([](Tfdepotest& f) {
        f.SabitFiltre = "DEPOKOD='D02'";
        f.ListeGizle = "1";
    });
    EXPECT_FALSE(form->PageControl1->isTabVisible(0));
    EXPECT_EQ(form->dSet.State(), DataSetState::Edit);
    EXPECT_EQ(edit("DEPOADI")->text(), "Şube");
    host->answer(mrYes);
    form->btniptal->click();
    EXPECT_EQ(count("DEPO", "DEPOKOD = 'D02'"), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(count("YKILIT"), 0);
}

// The list buttons and the count stay whole and apart at narrow widths: they wrap under the
// search when they do not fit beside it, and stay beside it when they do.
TEST_F(BaseFormTest, ListButtonsStayReadableAtEveryWidth)
{
    open();
    form->show();
    const QList<QWidget*> parts = {form->SpeedButton1, form->sbExcelExport, form->sbSorgu, form->sbListDiz,
                                   form->lblKayitSay};
    for (int width : {420, 500, 600, 1100}) {
        SCOPED_TRACE(width);
        form->resize(width, 460);
        QCoreApplication::processEvents();
        const QRect bar = form->pn_ara->rect();
        QList<QRect> taken;
        for (QWidget* w : parts) {
            SCOPED_TRACE(w->objectName().toStdString());
            // Places are taken in the bar's coordinates, since the parts may sit in different
            // parents inside it.
            const QRect r(w->mapTo(form->pn_ara, QPoint(0, 0)), w->size());
            EXPECT_GE(r.width(), w->sizeHint().width());
            EXPECT_TRUE(bar.contains(r)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
            // Compared with the parts already placed, so every pair is checked once.
            for (const QRect& other : taken) EXPECT_FALSE(r.intersects(other));
            taken << r;
        }
        const QRect search(form->edt_ara->mapTo(form->pn_ara, QPoint(0, 0)), form->edt_ara->size());
        for (const QRect& r : taken) EXPECT_FALSE(r.intersects(search));
        // Beside means that the button's top lies above the bottom edge of the search box. Width
        // 600 is checked for overlap only, since either layout may be right there.
        const bool beside = form->sbSorgu->mapTo(form->pn_ara, QPoint(0, 0)).y() < search.bottom();
        if (width >= 1100) { EXPECT_TRUE(beside); }
        if (width <= 500) { EXPECT_FALSE(beside); }
    }
}

// "İşlemler" opens under its button, left-aligned with it, on whatever page it sits.
TEST_F(BaseFormTest, OperationsMenuOpensUnderItsButton)
{
    open();
    openDepot("D02");
    form->move(20, 20);
    form->resize(420, 360);
    form->show();
    QCoreApplication::processEvents();
    QStringList items;
    for (QAction* a : form->ppMenu->actions()) items << a->text();
    ASSERT_EQ(items, (QStringList{"Kayıt Geçmişi", "Ekran Dizaynı"}));
    ASSERT_TRUE(form->btnDropDown->isVisible());
    EXPECT_EQ(form->btnDropDown->parentWidget(), form->GirisPaneli);
    form->btnDropDownClick();
    ASSERT_TRUE(form->ppMenu->isVisible());
    // The menu's corner must lie at the button's left edge, 2 pixels below it.
    const QPoint under = form->btnDropDown->mapToGlobal(QPoint(0, form->btnDropDown->height() + 2));
    EXPECT_EQ(form->ppMenu->pos(), under);
    form->ppMenu->hide();
    form->btncancel->click();
}

// "İşlemler" stands clear of the designed fields: in its top right corner where the page is
// wide enough, right of the field beside it where it is not; a fitted window shows it whole.
TEST_F(BaseFormTest, OperationsButtonStandsClearOfTheFields)
{
    // A third field that reaches to 450 (300 plus 150), wider than the narrow window of 420, so
    // the button has no free corner there.
    screenItem("9001", "0003", "dbedit", 3, "YER", "", "NULL, NULL, 300, 10, 150, 21");
    open();
    QMdiArea area;
    QMdiSubWindow* sub = vx::testing::showInWorkArea(area, form);
    openDepot("D02");
    const struct {
        const char* name;
        int width; // of the window; 0 for the fitted one
    } cases[] = {{"fitted", 0}, {"narrow", 420}, {"wide", 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fitted case keeps the size the window got when it was shown.
        if (c.width) sub->resize(c.width, sub->height());
        QApplication::processEvents();
        QWidget* page = form->GirisPaneli;
        ASSERT_TRUE(form->btnDropDown->isVisible());
        const QRect button = form->btnDropDown->geometry();
        int fields = 0;
        for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Only visible controls built from the screen definition count. Without the tag test
            // the button would be compared with itself.
            if (!(u4KontrolTag(w) & etYapilan) || !w->isVisible()) continue;
            ++fields;
            EXPECT_FALSE(button.intersects(w->geometry())) << w->objectName().toStdString();
        }
        // Makes sure that the loop really compared all three fields and did not pass by finding
        // none.
        EXPECT_EQ(fields, 3);
        // In the narrow window the button stands right of a field that itself passes the edge, so
        // it cannot lie wholly on the page.
        if (c.width != 420) { EXPECT_TRUE(page->rect().contains(button)); }
        // QRect::right() is the last pixel inside, so width - 3 leaves two free pixels at the
        // edge.
        if (c.width == 1000) { EXPECT_EQ(button.right(), page->width() - 3) << "in the corner"; }
    }
    form->btncancel->click();
}

// Another user (a second connection) changes the depot between this user's open and save.
TEST_F(BaseFormTest, TwoUsersOnOneRecord)
{
    const QString kChanged = QStringLiteral("Kayıt siz düzenlerken başka bir kullanıcı tarafından değiştirilmiş; kaydedilemez.");
    const struct {
        const char* name;
        std::function<void(Database& other)> between; // after the open, before the typing
        QStringList shown;                                         // on the save
        QString name2, sira;                                       // DEPOADI and DEPOSIRA then stored
    } cases[] = {
        // The record sat on the screen after a cancel; "Dü&zelt" starts from the row as it stands.
        {"stale edit",
         [this](Database& o) {
             // Cancel gives the lock back, so the other user can change the row. The new edit must
             // read it again: the saved name is ours and the 9 of the other user stays.
             form->btncancel->click();
             o.exec("UPDATE DEPO SET DEPOSIRA = 9 WHERE DEPOKOD = 'D02'");
             vx::runGuarded([this] { form->btneditClick(); });
         },
         {}, "Bizim", "9"},
        // Deleted and made again elsewhere: the stale record does not overwrite it.
        {"deleted and made again",
         [](Database& o) {
             // The new row has the same key but other contents, so finding the key again is not
             // enough to allow the save.
             o.exec("DELETE FROM DEPO WHERE DEPOKOD = 'D02'");
             o.exec("INSERT INTO DEPO (DEPOKOD, DEPOADI, DEPOSIRA) VALUES ('D02', 'Yeni Şube', 4)");
         },
         {kChanged, kSaveFailed}, "Yeni Şube", "4"},
        // The same user logs in on a second workstation: the first one's live lock stays.
        {"same user on two workstations",
         [this](Database&) {
             scope->session().Istasyon = QStringLiteral("MASA-2");
             // Clearing the user's locks succeeds on the second workstation, yet the lock taken on
             // MASA-1 has to survive it.
             EXPECT_TRUE(u4KilitleriTemizle());
             EXPECT_EQ(count("YKILIT", "DOSYA = 'DEPO' AND XWHERE = 'D02'"), 1);
             // A dataset in memory with nothing but the key, as u4KayitKilitle takes the key value
             // from the current record.
             DataSet other;
             other.addField("DEPOKOD", u'V', 15);
             other.Open();
             other.Append();
             other.FieldByName("DEPOKOD").setValue("D02");
             other.Post();
             // Even the same user code is refused from the other workstation; the message then
             // names the user's own code, 99.
             EXPECT_FALSE(u4KayitKilitle("DEPO", other, {"DEPOKOD"}));
             EXPECT_EQ(host->lastText(), "Kayıt şu an kullanımdadır.\r\nKullanıcı kodu: 99");
             // Back on the first workstation, so that the save below comes from the holder of the
             // lock.
             scope->session().Istasyon = QStringLiteral("MASA-1");
         },
         {}, "Bizim", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh D02 without a DEPOSIRA, so the 9 or 4 of an earlier case
        // cannot show up in a later one.
        exec("DELETE FROM DEPO WHERE DEPOKOD = 'D02'");
        exec("INSERT INTO DEPO (DEPOKOD, DEPOADI, YER) VALUES ('D02', 'Şube', 'I')");
        scope->session().Istasyon = QStringLiteral("MASA-1");
        open();
        const auto other = firm->connect();
        openDepot("D02");
        c.between(*other);
        type("DEPOADI", "Bizim");
        // Drops the lock message of the third case, so only the texts of the save are compared.
        host->clear();
        // The slot is called directly, so the guard handles its exceptions as it would for a
        // click.
        vx::runGuarded([this] { form->btnpostClick(); });
        EXPECT_EQ(host->texts(), c.shown);
        EXPECT_EQ(depotName("D02"), c.name2);
        // A missing number reads as "-", which keeps it apart from any stored one.
        EXPECT_EQ(db().scalar("SELECT COALESCE(CAST(DEPOSIRA AS VARCHAR(10)), '-') FROM DEPO WHERE DEPOKOD = 'D02'").toString(),
                  c.sira);
        // After a refused save the typed name must still be on the screen.
        if (!c.shown.isEmpty() && c.shown.size() == 2) { EXPECT_EQ(edit("DEPOADI")->text(), "Bizim"); }
        form->btncancel->click();
        delete form.data();
        EXPECT_EQ(count("YKILIT"), 0);
    }
}

TEST_F(BaseFormTest, ADeclaredFormTakesItsTableScreenAndCaptionFromItsDeclaration)
{
    // A local form, not the fixture's member, so the test deletes it itself at the end. Name,
    // caption and module are checked before MasterShow, the list and the screen after it.
    QPointer<Tfdepodeclared> f = openMdiForm<Tfdepodeclared>(nullptr);
    EXPECT_EQ(f->objectName(), "Tfdepodeclared");
    EXPECT_EQ(f->windowTitle(), "Depo Tanımları");
    EXPECT_EQ(f->ModulKodu, "M_DEPO");
    f->MasterShow();
    EXPECT_EQ(f->TemelSQL, "select DEPOKOD,DEPOADI,YER from DEPO");
    EXPECT_EQ(f->qry->RecordCount(), 3);
    EXPECT_NE(u4EkranKontrolBul(f->GirisPaneli, QStringLiteral("DEPOKOD")), nullptr) << "screen 9001";
    EXPECT_EQ(f->ZorunluAlanlar, "DEPOKOD;DEPOADI;");
    delete f.data();
}
