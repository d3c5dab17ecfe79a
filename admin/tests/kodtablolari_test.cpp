/*
 * Drives the small code-table forms, the pickers and the code check against a test database, with
 * a scripted host standing in for message boxes and modal windows. A typical test inserts rows
 * with exec, opens a form through its opener or by a typed code, sets dataset fields, clicks the
 * real buttons, and then compares the recorded texts and the row counts. Answers to questions have
 * to be given to the host before the action that asks them, since the question comes up inside the
 * click or key call. The forms are separate top-level widgets unless a main window is up, so a
 * test deletes a form before it counts or looks up the next one. A table-driven test clears the
 * host at the start of every case to keep one case's texts out of the next.
 */
#include "admin/depo.h"
#include "admin/kartadres.h"
#include "admin/sordepodurum.h"
#include "framework/fu4list.h"
#include "framework/u4listac.h"
#include "framework/u4listold.h"
#include "framework/form1.h"
#include "framework/guarded.h"
#include "framework/u4ekranyap.h"
#include "testing/testfirm.h"
#include "admin/karttelefon.h"
#include "admin/mhhesaplist.h"
#include "admin/ozelkod.h"
#include "admin/sehir.h"
#include "admin/semt.h"
#include "admin/stoklot.h"
#include "admin/stokraf.h"
#include "admin/u4liststokagac.h"
#include "admin/registerforms.h"
#include "core/dataset/datasource.h"
#include "core/dmderi.h"
#include "core/ui/dialoghost.h"
#include "framework/dbcontrols.h"
#include "framework/dblookupedit.h"
#include "framework/formopen.h"
#include "framework/formregistry.h"
#include "framework/u4menu.h"
#include "core/tests/businessfixture.h"

#include "framework/menu.h"
#include "framework/seams.h"
#include "testing/eventually.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QLineEdit>
#include <QKeyEvent>
#include <QToolButton>

using namespace vx;

namespace vx {
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
} // namespace vx

namespace {

// The fixture shared by the tests below. The base supplies the database, the parameters and the
// dialog host; this class adds the form registration, the cleanup of leftover forms and short
// helpers for opening, saving and counting.
class KodTablolariTest : public vx::testing::BusinessTest {
protected:
    // These are the tables handed to the base fixture. A test that needs others creates them
    // itself, as the stock tree test does with STOKAGAC and STOK.
    KodTablolariTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "DEPO", "STOKHAR", "STOKRAF", "STOKLOT",
                        "OKOD", "YOKOD", "KARTTELEFON", "SEMT", "SEHIR", "KARTADRES", "KOY", "STOKFIYATKOD", "KOLI",
                        "ODEMESEKLI", "KART"})
    {
        // The forms must be registered before a test body runs, because the tests that open a form
        // by table name or class name go through that registry.
        registerCodeTableForms();
    }
    // A failed ASSERT leaves its test before the delete at the end, so forms still open are
    // removed here and cannot be counted by the next test.
    void TearDown() override
    {
        // The forms are gathered first and deleted afterwards, since deleting changes the set of
        // top-level widgets. QPointer turns null if one form's destructor takes another with it,
        // and deleting null does nothing.
        QList<QPointer<QWidget>> forms;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TfBaseFormDBM*>(w)) forms << w;
        for (const QPointer<QWidget>& w : forms) delete w.data();
    }
    void exec(const QString& sql, const Params& p = {}) { db().exec(sql, p); }
    // The condition is pasted into the statement as it stands, so callers write complete SQL with
    // quoted literals. Without a condition "1=1" counts the whole table.
    int count(const QString& table, const QString& where = "1=1")
    {
        return db().scalar("SELECT COUNT(*) FROM " + table + " WHERE " + where).toInt();
    }
    // Points at the base fixture's own host, so clearing it or queueing an answer acts on the
    // dialogs the forms raise.
    vx::testing::ScriptedDialogHost* host = &dialogs;
    // The form on one record of its table, its list hidden.
    template <class F>
    F* openOn(const QString& filter)
    {
        // The filter and the hidden list have to be set before MasterShow, which opens the form
        // with them; a filter that matches one row leaves that row open for editing.
        auto* f = openMdiForm<F>(nullptr);
        f->SabitFiltre = filter;
        f->ListeGizle = "1";
        f->MasterShow();
        return f;
    }
    // Saving goes through the button and not the dataset, so the form's own checks and messages
    // take part. A disabled button would ignore the click.
    void post(TfBaseFormDBM* f) { f->btnpost->click(); }
    // The code forms shown now.
    static QList<TfBaseFormDBM*> shownForms()
    {
        // Hidden forms are left out, and so are forms inside a main window's area, because those
        // are not top-level widgets.
        QList<TfBaseFormDBM*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfBaseFormDBM*>(w); f && f->isVisible()) out << f;
        return out;
    }

};

// The three codes share one STOKHAR row, so a single movement blocks the deletion of the
// warehouse, the shelf and the lot. The same cases then run again without that table, where the
// deletes must go through.
TEST_F(KodTablolariTest, DeleteGuardsRefuseWhileStockMovementsUseTheCode)
{
    exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')");
    exec("INSERT INTO STOKRAF (RAFKODU) VALUES ('R1')");
    exec("INSERT INTO STOKLOT (LOTNO, STOKKOD) VALUES ('L1', 'S1')");
    exec("INSERT INTO STOKHAR (REFNO, DEPOKOD, RAFKODU, LOTNO) VALUES (1, 'D1', 'R1', 'L1')");
    // The opener is stored as a function because every case is opened twice, once in each loop,
    // and each form is deleted at the end of its turn.
    struct Case {
        const char* table;
        const char* key;
        std::function<TfBaseFormDBM*()> open;
        QString refusal;
    } cases[] = {
        {"DEPO", "DEPOKOD", [&] { return openOn<TfDepo>("DEPOKOD='D1'"); }, "Depo kodu ile ilgili stok kayıtları var!"},
        {"STOKRAF", "RAFKODU", [&] { return openOn<TfStokRaf>("RAFKODU='R1'"); }, "Stok hareket kayıtları var!"},
        {"STOKLOT", "LOTNO", [&] { return StokLotAc(oneRecord("LOTNO", "L1")); }, "Lot numarasına ait stok hareket var"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        host->clear();
        TfBaseFormDBM* f = c.open();
        ASSERT_EQ(f->master().State(), DataSetState::Edit);
        // Yes is queued even though a refusal is expected: if the guard let the delete through,
        // the row would really go and the count below would show it.
        host->answer(mrYes);
        f->btniptal->click();
        EXPECT_TRUE(host->texts().contains(c.refusal)) << host->texts().join('|').toStdString();
        EXPECT_EQ(count(c.table), 1);
        delete f;
    }
    // A firm without the movement table yet: nothing uses the codes.
    exec("DROP TABLE STOKHAR");
    // The rows survived the first loop, so the same filters still find them. This time the count
    // must fall from 1 to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        host->clear();
        TfBaseFormDBM* f = c.open();
        host->answer(mrYes);
        f->btniptal->click();
        EXPECT_FALSE(host->texts().contains(c.refusal));
        EXPECT_EQ(count(c.table), 0);
        delete f;
    }
}

// Covers the lists kept in OKOD, whose layout comes from YOKOD, and then the parameter that locks
// the shared lists against changes.
TEST_F(KodTablolariTest, OkodListsKeepTheirLengthAndTheChangeLock)
{
    // The row with SIRA '00' names the group and the one with '01' the list itself, which together
    // give the title "Servis ; Kazan Tipi". BOY 3 becomes the length limit of the code edit, and
    // the empty USTFALAN hides the parent code edit.
    exec("INSERT INTO YOKOD (FALAN, GRUP, SIRA, ACIKLAMA, BOY) VALUES ('GKAZAN', 'G1', '00', 'Servis', 0)");
    exec("INSERT INTO YOKOD (FALAN, GRUP, SIRA, ACIKLAMA, BOY, USTFALAN) VALUES ('KAZAN', 'G1', '01', 'Kazan Tipi', 3, '')");
    Tfozelkod* f = ozelkodAc({.yeni = true, .kod = "AB", .ek = {{"Falan", "KAZAN"}}});
    EXPECT_EQ(f->windowTitle(), "Servis ; Kazan Tipi");
    EXPECT_EQ(f->DBEdit1->maxLength(), 3);
    EXPECT_TRUE(f->DBEdtUstOKod->isHidden());
    ASSERT_EQ(f->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(f->dSet.FieldByName("OKOD").asString(), "AB");
    post(f);
    // The parent code was never filled in, and it is stored as a single space, not as an empty
    // string.
    EXPECT_EQ(count("OKOD", "FALAN='KAZAN' AND OKOD='AB' AND USTOKOD=' '"), 1);
    delete f;

    // "H" locks the shared lists: the save is refused and nothing lands.
    param("OKODCHNGE", "H");
    host->clear();
    f = ozelkodAc({.yeni = true, .kod = "CD", .ek = {{"Falan", "KAZAN"}}});
    post(f);
    EXPECT_TRUE(host->texts().contains("Bu bilgiler üzerinde işlem yapamazsınız"));
    EXPECT_EQ(count("OKOD", "OKOD='CD'"), 0);
    delete f;
    host->clear();
    // The same parameter also covers the city table, not just the OKOD lists.
    TfSehir* s = sehirAc({.yeni = true, .kod = "ANKARA"});
    post(s);
    EXPECT_TRUE(host->texts().contains("Bu bilgiler üzerinde işlem yapamazsınız"));
    EXPECT_EQ(count("SEHIR"), 0);
    delete s;
}

// Checks how a typed code is spread over the fields of a new record, and that one account cannot
// hold the same phone number twice.
TEST_F(KodTablolariTest, DistrictPrefillAndPhoneDuplicates)
{
    // The code carries district and city separated by a semicolon. With no semicolon, as in the
    // second call, the whole text is the city and the district stays empty.
    Tfsemt* s = semtAc({.yeni = true, .kod = "MERKEZ;SIVAS"});
    EXPECT_EQ(s->dSet.FieldByName("SEMT").asString(), "MERKEZ");
    EXPECT_EQ(s->dSet.FieldByName("SEHIR").asString(), "SIVAS");
    delete s;
    s = semtAc({.yeni = true, .kod = "SIVAS"});
    EXPECT_EQ(s->dSet.FieldByName("SEMT").asString(), "");
    EXPECT_EQ(s->dSet.FieldByName("SEHIR").asString(), "SIVAS");
    delete s;

    exec("INSERT INTO KARTTELEFON (REFNO, KODU, TELEFON) VALUES (1, 'C1', '5551234')");
    Tfkarttelefon* t = karttelefonAc({.yeni = true}, "C1", 1);
    EXPECT_TRUE(t->btnyeni->isHidden());
    EXPECT_EQ(t->dSet.FieldByName("KODU").asString(), "C1");
    // C1 already has 5551234, so this save is refused. The form stays usable with its new record,
    // and the second save with 5559999 goes through on the same form.
    t->dSet.FieldByName("TELEFON").setValue("5551234");
    post(t);
    EXPECT_TRUE(host->texts().contains("Kayıt Mevcut"));
    EXPECT_EQ(count("KARTTELEFON"), 1);
    t->dSet.FieldByName("TELEFON").setValue("5559999");
    post(t);
    EXPECT_EQ(count("KARTTELEFON", "KODU='C1' AND TELEFON='5559999'"), 1);
    delete t;
}

// Follows one edit through three exits: the new form cancelled, the same code left again, and the
// new form saved under a changed code. No main window is involved, so the form is found among the
// top-level widgets.
TEST_F(KodTablolariTest, ATypedUnknownCodeOpensItsFormAndTheSavedCodeComesBack)
{
    // A dataset built in memory with one field stands for the asking form's record; Append leaves
    // it with a row the edit can write into.
    DataSet d;
    d.addField("SEHIR", u'V', 20);
    d.Open();
    d.Append();
    DataSource src(&d);
    TQDXDBComEdit5 e;
    e.setDataSource(&src);
    e.setDataField("SEHIR");
    e.XlTable = "SEHIR";
    e.XlKey = "SEHIR";
    e.wireLookup();

    auto openForm = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfSehir*>(w); f && !f->isHidden()) return f;
        return static_cast<TfSehir*>(nullptr);
    };
    // Cancel: the edit keeps what was typed, nothing is saved.
    e.setText("IZMIR");
    // The edit is never focused here, so the typed text is moved into the field by hand before the
    // exit check is called directly.
    e.updateField();
    host->answer(mrYes);
    e.KodKontrolExit();
    TfSehir* f = openForm();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->YeniKayitModu);
    EXPECT_EQ(f->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(f->dSet.FieldByName("SEHIR").asString(), "IZMIR");
    // The code is altered before the cancel. If a cancelled form still handed its code back, the
    // field would read IZMIR2 and not IZMIR.
    f->dSet.FieldByName("SEHIR").setValue("IZMIR2");
    f->btncancel->click();
    delete f;
    EXPECT_EQ(count("SEHIR"), 0);
    EXPECT_EQ(d.FieldByName("SEHIR").asString(), "IZMIR");

    // Leaving again with the same code asks nothing.
    host->clear();
    // IZMIR is still missing from SEHIR, so the silence comes from the edit remembering the code
    // it has already asked about, not from a successful lookup.
    e.KodKontrolExit();
    EXPECT_TRUE(host->texts().isEmpty());
    // Saved: the (changed) code comes back into the edit.
    e.setText("IZMIR3");
    e.updateField();
    host->answer(mrYes);
    e.KodKontrolExit();
    f = openForm();
    ASSERT_NE(f, nullptr);
    // IZMIR3 was typed and IZMIR35 is saved, so the value that comes back must be read from the
    // saved record and not from what the edit sent out.
    f->dSet.FieldByName("SEHIR").setValue("IZMIR35");
    post(f);
    EXPECT_EQ(count("SEHIR", "SEHIR='IZMIR35'"), 1);
    EXPECT_EQ(d.FieldByName("SEHIR").asString(), "IZMIR35");
    EXPECT_EQ(e.text(), "IZMIR35");
    delete f;

    // Unknown tables and another case open nothing.
    const int before = int(QApplication::topLevelWidgets().size());
    // Table names are matched with their letter case, so "okod" does not reach the OKOD form.
    // Comparing the number of top-level widgets also catches a form that was created but never
    // shown.
    YeniKodKaydiAc("okod", "", "X", "");
    YeniKodKaydiAc("DOVIZ", "", "X", "");
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), before);
}

// In the main window: the code form opened for a typed code closes after its save and
// hands the code back, and the form that asked is active again with the focus in its edit;
// a refused code is asked about once per edit, not again as the focus moves.
TEST_F(KodTablolariTest, TheNewCodesFormClosesAfterItsSaveAndTheAskingFormComesBack)
{
    // The main window reaches the login, the toolbar fill and the form opener through these seams.
    // Replacing them gives it a user and a working date without a login dialog.
    seams().LoginFrmAc = [](bool) {
        session().KullaniciKodu = QStringLiteral("99");
        session().OturumTarihi = QDateTime(QDate(2025, 3, 14), QTime(0, 0));
    };
    seams().ppYeniDoldur = [] {};
    seams().u4FormAc = [](const QString&, bool) {};
    Tfmenu menu;
    menu.resize(1000, 700);
    menu.show();
    // QApplication reports a focus widget only while one of its windows is active, so the focus
    // checks further down depend on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    // Opened first, as "Menü Kısayolları" is: the area's next window in creation order.
    auto* kisayol = new QWidget;
    kisayol->setObjectName("fkisayolmenu");
    menu.addMdiChild(kisayol);

    DataSet d;
    d.addField("SEHIR", u'V', 20);
    d.Open();
    d.Append();
    DataSource src(&d);
    auto* cagiran = new QWidget;
    cagiran->setObjectName("Cagiran");
    // The edit belongs to the asking window but is bound to the local data source, which matters
    // for the cleanup at the end of the test.
    auto* e = new TQDXDBComEdit5(cagiran);
    e->setDataSource(&src);
    e->setDataField("SEHIR");
    e->XlTable = "SEHIR";
    e->XlKey = "SEHIR";
    e->wireLookup();
    e->setGeometry(10, 10, 150, 22);
    // A second edit gives Tab and the mouse somewhere to move the focus, which is what triggers
    // the code check.
    auto* diger = new QLineEdit(cagiran);
    diger->setGeometry(10, 40, 150, 22);
    QMdiSubWindow* cagiranPencere = menu.addMdiChild(cagiran);
    menu.mdiArea->setActiveSubWindow(cagiranPencere);
    // With a main window the city form opens as one of its child windows, so it is looked up there
    // and not among the top-level widgets. A null result means that it has closed.
    const auto sehirFormu = [&menu]() -> TfSehir* {
        for (QMdiSubWindow* s : menu.MDIChildren())
            if (auto* f = qobject_cast<TfSehir*>(s->widget())) return f;
        return nullptr;
    };
    const QString soru = QStringLiteral("IZMIR\r\n\r\n Kod bulunamadı. Yeni Kayıt?");

    e->setFocus();
    QTest::keyClicks(e, "IZMIR");
    host->clear();
    host->answer(mrYes);
    // Tab takes the focus out of the edit and so starts the check. The new form then takes the
    // focus as well, which must not raise the question a second time.
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(host->texts(), QStringList{soru}) << "asked once, not again as the new form takes the focus";
    TfSehir* f = sehirFormu();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->dSet.FieldByName("SEHIR").asString(), "IZMIR");
    QTest::mouseClick(f->btnpost, Qt::LeftButton);
    EXPECT_EQ(count("SEHIR", "SEHIR='IZMIR'"), 1);
    // The form does not have to be gone when the click returns, so its disappearance is polled for
    // up to 2000 ms.
    VX_EXPECT_EVENTUALLY_TIMEOUT(!sehirFormu(), 2000);
    // The focus comes back a moment after the form has gone.
    VX_EXPECT_EVENTUALLY_EQ(QApplication::focusWidget(), e);
    EXPECT_EQ(d.FieldByName("SEHIR").asString(), "IZMIR");
    EXPECT_EQ(menu.mdiArea->activeSubWindow(), cagiranPencere) << "not the shortcut window";

    // Refused: asked once; moving the focus about does not ask again; an edit does.
    e->selectAll();
    // The old code is selected first, so typing replaces IZMIR and does not add to it.
    QTest::keyClicks(e, "ANKARA");
    host->clear();
    host->answer(mrNo);
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(host->texts().size(), 1);
    // The focus goes in and out of the edit twice with the text unchanged. The refused code ANKARA
    // must not be asked about again, so the number of texts stays at 1.
    QTest::mouseClick(e, Qt::LeftButton);
    QTest::mouseClick(diger, Qt::LeftButton);
    QTest::mouseClick(e, Qt::LeftButton);
    QTest::keyClick(e, Qt::Key_Tab);
    EXPECT_EQ(host->texts().size(), 1) << host->texts().join(" | ").toStdString();
    e->setFocus();
    // End drops the selection and puts the cursor behind ANKARA, so the next key makes ANKARA2.
    // That is a different code, and it is asked about once more.
    QTest::keyClick(e, Qt::Key_End);
    QTest::keyClicks(e, "2");
    host->answer(mrNo);
    QTest::keyClick(e, Qt::Key_Tab);
    // The host was not cleared after the first refusal, so both questions are expected here in the
    // order they were asked.
    EXPECT_EQ(host->texts(), (QStringList{"ANKARA\r\n\r\n Kod bulunamadı. Yeni Kayıt?",
                                          "ANKARA2\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}));

    // "Çıkış" without a save: the asking form comes back too.
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, "BURSA");
    host->answer(mrYes);
    QTest::keyClick(e, Qt::Key_Tab);
    f = sehirFormu();
    ASSERT_TRUE(f);
    host->answer(mrNo); // unsaved changes: not kept
    QTest::mouseClick(f->btnCikis, Qt::LeftButton);
    VX_EXPECT_EVENTUALLY_TIMEOUT(!sehirFormu(), 2000);
    VX_EXPECT_EVENTUALLY_EQ(QApplication::focusWidget(), e);
    EXPECT_EQ(menu.mdiArea->activeSubWindow(), cagiranPencere);
    // The fixture's cleanup looks at top-level widgets and would miss these. They must also go
    // before the locals do: the data source and dataset are declared after the menu and so are
    // destroyed before it, which would leave the edit bound to a source that no longer exists.
    for (QMdiSubWindow* s : menu.MDIChildren()) delete s;
}

// Calls the code check directly, without an edit. Mode "0" wants the code to exist and "1" wants
// it to be new; the result is empty when the check passes, "0" for a missing code and "1" for a
// code already there.
TEST_F(KodTablolariTest, CodeCheckModes)
{
    exec("INSERT INTO SEMT (SEMT, SEHIR) VALUES ('MERKEZ', 'SIVAS')");
    QStringList opened;
    // The opener for new records is replaced while this variable lives, so a Yes records the table
    // and the codes in place of opening a form.
    const auto seam = newCodeRecordSeam().scoped(
        [&](const QString& t, const QString&, const QString& codes, const QString&, QWidget*) { opened << t + ":" + codes; });
    // The condition counts towards the lookup: MERKEZ exists for SIVAS but is missing for TOKAT.
    // Answering Yes there asks for a new record with "MERKEZ;TOKAT", while an empty city stops
    // after the question with a message. The result remains "0" even after Yes, as the code still
    // does not exist when the check returns.
    struct Case {
        const char* name;
        const char* cond;
        const char* value;
        const char* mode;
        const char* code;
        int answer; // -1: no question
        QString result;
        QStringList texts, opened;
    } cases[] = {
        {"exists, must exist", "SEHIR=:SEHIR", "SIVAS", "0", "MERKEZ", -1, "", {}, {}},
        {"exists, must be new", "", "", "1", "MERKEZ", -1, "1", {"MERKEZ\r\n\r\n Kod mevcut"}, {}},
        {"new, must be new", "", "", "1", "YENI", -1, "", {}, {}},
        {"empty code", "", "", "0", "", -1, "", {}, {}},
        {"missing, No", "SEHIR=:SEHIR", "SIVAS", "0", "KALE", mrNo, "0", {"KALE\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}, {}},
        {"missing, no city", "SEHIR=:SEHIR", "", "0", "KALE", mrYes, "0",
         {"KALE\r\n\r\n Kod bulunamadı. Yeni Kayıt?", "Şehir girilmemiş"}, {}},
        {"missing, city", "SEHIR=:SEHIR", "TOKAT", "0", "MERKEZ", mrYes, "0",
         {"MERKEZ\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}, {"SEMT:MERKEZ;TOKAT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->clear();
        opened.clear();
        // An answer is queued just for the cases that ask, so no unused answer is put in by a case
        // without a question.
        if (c.answer >= 0) host->answer(c.answer);
        QString r;
        u4KodKontrol("SEMT", "SEMT", c.cond, c.value, "", c.mode, c.code, r);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(host->texts(), c.texts);
        EXPECT_EQ(opened, c.opened);
        if (QString(c.name) == "exists, must be new") { EXPECT_EQ(host->lastCaption(), ""); }
    }
}

// The chart of accounts as the picker reads it; each row "code|name|ALT".
void chartOfAccounts(Database& db, std::initializer_list<const char*> rows)
{
    // The column types come from the dialect, so the same statement suits whichever database the
    // test runs on. A plain table takes the name the picker reads.
    const auto& dl = db.dialect();
    db.exec("CREATE TABLE MHHESAPPLANVIEW (HESAPKODU " + dl.columnType(u'V', 20) + ", HESAPADI " + dl.columnType(u'V', 100)
            + ", AKTIF " + dl.columnType(u'C', 1) + ", ALT " + dl.columnType(u'C', 1) + ")");
    for (const char* a : rows) {
        // Every row needs both bars, because the third part is read without a check. "100|Kasa|"
        // splits into "100", "Kasa" and an empty ALT, while a trailing X marks a posting account.
        const QStringList p = QString::fromUtf8(a).split(u'|');
        db.exec("INSERT INTO MHHESAPPLANVIEW (HESAPKODU, HESAPADI, AKTIF, ALT) VALUES (:K, :A, 'E', :L)",
                {{"K", p[0]}, {"A", p[1]}, {"L", p[2]}});
    }
}

// Each mode of the picker is tried against accounts inside and outside the cash group, chosen by
// code or by name.
TEST_F(KodTablolariTest, ChartOfAccountsPickerRefusesByMode)
{
    // 120.01.002 has no sub-accounts but is not marked a posting account.
    chartOfAccounts(db(), {"100|Kasa|", "100.01|TL Kasası|", "100.01.001|Merkez Kasa|X", "120|Alıcılar|",
                           "120.01|Yurt İçi|", "120.01.001|Müşteri A|X", "120.01.002|Müşteri B|"});
    // Makes 100 the cash account, so 100.01 and 100.01.001 belong to the cash group while the 120
    // accounts do not.
    param("MUH_KASAKODU", "100");
    // Mode "0" wants a cash account that is also a posting account, so 100.01 passes the first
    // test and fails the second. Mode "1" refuses cash accounts but accepts 120.01.002 without the
    // mark. Mode "2" demands the mark whatever the group, and an empty mode accepts even the main
    // account 120.
    struct Case {
        const char* mode;
        bool byName;
        const char* account;
        QString refusal; // empty: accepted
    } cases[] = {
        {"0", false, "100.01.001", ""},
        {"0", false, "120.01.001", "Lütfen kasa hesabı seçiniz"},
        {"0", false, "100.01", "Lütfen alt hesap seçiniz"},
        {"1", false, "100.01.001", "Lütfen kasa hesabı seçmeyiniz"},
        {"1", true, "Merkez Kasa", "Lütfen kasa hesabı seçmeyiniz"},
        {"1", false, "120.01.002", ""},
        {"2", true, "Müşteri B", "Lütfen alt hesap seçiniz"},
        {"2", true, "Müşteri A", ""},
        {"", false, "120", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.account);
        host->clear();
        TfmhHesapList f(c.mode, db());
        EXPECT_EQ(f.windowTitle(), "Hesap Planı Listesi");
        // Index 1 switches the search from the code to the name. The handler is called by hand
        // after the index is set, as choosing an entry in the box would do.
        if (c.byName) {
            f.indfields->setCurrentIndex(1);
            f.indfieldsSelect();
        }
        f.aramatext->setText(QString::fromUtf8(c.account));
        const bool ok = f.Button_OKClick();
        EXPECT_EQ(ok, c.refusal.isEmpty());
        EXPECT_EQ(host->texts(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
        if (ok) {
            // The picker returns a code even when the account was searched by name, so for those
            // cases the expected code is fetched from the table.
            EXPECT_EQ(f.Sonuc, c.byName ? db().scalar("SELECT HESAPKODU FROM MHHESAPPLANVIEW WHERE HESAPADI=:A",
                                                      {{"A", QString::fromUtf8(c.account)}}).toString()
                                        : QString::fromUtf8(c.account));
        }
    }
}

// Covers the search edit of the picker in both views: moving the current row with keys typed into
// the edit, and matching names by the Turkish pairs of dotted and dotless i.
TEST_F(KodTablolariTest, ChartOfAccountsSearchFollowsTurkishCaseAndMovesTheListByKeys)
{
    chartOfAccounts(db(), {"100|Kasa|", "100.01|Merkez Kasa|X", "191|İndirilecek KDV|X", "320|Ilgaz Şubesi|X"});
    TfmhHesapList f("", db());
    f.show();
    // The picker has two views, the tree by code and the grid by name, so the current row is read
    // from whichever page is showing. An empty string means that no row is current.
    const auto current = [&f] {
        if (f.PageControl1->currentWidget() == f.cxHesapList)
            return f.cxHesapList->currentItem() ? f.cxHesapList->currentItem()->text(0) : QString();
        const int r = f.cxGrid1DBBandedTableView1->currentRow();
        return r < 0 ? QString() : f.cxGrid1DBBandedTableView1->item(r, 0)->text();
    };
    // The event is sent straight to the edit and handled before sendEvent returns, so the edit
    // needs no focus and the event can live on the stack.
    const auto press = [&f](int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(f.aramatext, &e);
    };

    // The tree by code: the arrow and page keys in the search edit move its current account.
    f.aramatext->setText("100");
    ASSERT_EQ(current(), "100");
    press(Qt::Key_Down);
    // Down from 100 enters its child 100.01 before it reaches 191, so the tree has to be open for
    // these steps. With four accounts, a page key goes to the last or the first one.
    EXPECT_EQ(current(), "100.01");
    press(Qt::Key_Down);
    EXPECT_EQ(current(), "191");
    press(Qt::Key_Up);
    EXPECT_EQ(current(), "100.01");
    press(Qt::Key_PageDown);
    EXPECT_EQ(current(), "320");
    press(Qt::Key_PageUp);
    EXPECT_EQ(current(), "100");
    // The keys must act on the list alone: the typed text is unchanged and the cursor is still
    // behind the third character.
    EXPECT_EQ(f.aramatext->text(), "100");
    EXPECT_EQ(f.aramatext->cursorPosition(), 3);

    // The list by name: "i" is the capital "İ", "ı" the capital "I".
    f.indfields->setCurrentIndex(1);
    f.indfieldsSelect();
    const struct {
        const char* typed;
        const char* found;
    } cases[] = {
        {"i", "İndirilecek KDV"}, {"İND", "İndirilecek KDV"}, {"ı", "Ilgaz Şubesi"},
        {"ılg", "Ilgaz Şubesi"},  {"ILG", "Ilgaz Şubesi"},    {"merkez", "Merkez Kasa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Going back to Kasa before each search makes sure that the row found comes from this
        // search and was not left over from the previous case.
        f.aramatext->setText("Kasa");
        ASSERT_EQ(current(), "Kasa");
        f.aramatext->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(current(), QString::fromUtf8(c.found));
    }
    f.aramatext->setText("Kasa");
    press(Qt::Key_Down);
    EXPECT_EQ(current(), "Merkez Kasa");
    press(Qt::Key_Up);
    EXPECT_EQ(current(), "Kasa");
}

// The tree mixes groups and stock items, and just a node with a stock code may be returned.
TEST_F(KodTablolariTest, StockTreeReturnsOnlyAnItem)
{
    // These two tables are not in the fixture's list, so they are created here before the inserts.
    firm.createTables({"STOKAGAC", "STOK"});
    exec("INSERT INTO STOK (STOKKOD, CINSI) VALUES ('VD-6', 'Vida M6')");
    exec("INSERT INTO STOKAGAC (UREFNO, USTUREFNO, SIRANO, STOKKOD, ACIKLAMA) VALUES (1, 0, 1, '', 'Bağlantı')");
    // USTUREFNO 1 points at the UREFNO of the group above, which makes this row its child. The
    // group itself has USTUREFNO 0 and no stock code.
    exec("INSERT INTO STOKAGAC (UREFNO, USTUREFNO, SIRANO, STOKKOD, ACIKLAMA) VALUES (2, 1, 2, 'VD-6', 'Vida')");
    Tfu4liststokagac f(db());
    ASSERT_EQ(f.cxStokAgac->topLevelItemCount(), 1);
    EXPECT_EQ(f.cxStokAgac->topLevelItem(0)->childCount(), 1);
    // The second column shows CINSI from the stock card, "Vida M6", and not the tree row's own
    // text "Vida".
    EXPECT_EQ(f.cxStokAgac->topLevelItem(0)->child(0)->text(1), "Vida M6");
    EXPECT_FALSE(f.BitBtn3Click());
    EXPECT_EQ(host->texts(), QStringList{"Lütfen bir ürün seçiniz"});
    // The search ignores letter case: "vd" makes VD-6 the current node, and the same button now
    // accepts.
    f.aramatext->setText("vd");
    EXPECT_TRUE(f.BitBtn3Click());
    EXPECT_EQ(f.Sonuc, "VD-6");
}

// Opening a new OKOD record from a typed code first checks the user's insert right, and then takes
// the list name out of the condition text.
TEST_F(KodTablolariTest, NewOkodNeedsTheInsertRightAndTakesTheFamily)
{
    auto openForms = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Tfozelkod*>(w) && !w->isHidden()) ++n;
        return n;
    };
    // YETKI 'H' withholds the insert right for this module. Once the row is deleted below, the
    // same kind of call opens the form, so a missing row does not refuse.
    exec("INSERT INTO YETKIH (KNO, MODUL, YETKIKODU, YETKI) VALUES ('7', 'M_TNM_OKOD', 'INS', 'H')");
    YeniKodKaydiAc("OKOD", "falan='STOKBIRIM'", "KG", "");
    EXPECT_EQ(host->texts(), QStringList{"Bu bölüm için yetkiniz yok"});
    EXPECT_EQ(openForms(), 0);

    exec("DELETE FROM YETKIH");
    YeniKodKaydiAc("OKOD", "FALAN='KAZAN'", "KD", "");
    ASSERT_EQ(openForms(), 1);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Tfozelkod*>(w)) {
            // The list name comes from the quoted value in "FALAN='KAZAN'". It has to reach both
            // the form's own member and the new record's field.
            EXPECT_EQ(f->Falan, "KAZAN");
            EXPECT_EQ(f->dSet.FieldByName("OKOD").asString(), "KD");
            EXPECT_EQ(f->dSet.FieldByName("FALAN").asString(), "KAZAN");
        }
}

// Walks through the warehouse card: defaults of a new record, refusal of a taken code, a save, and
// the stock report opened by a key on an existing card.
TEST_F(KodTablolariTest, WarehouseCardEditsItsTableAndOpensItsStockReport)
{
    vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ = '0405'");
    exec("INSERT INTO DEPO (DEPOKOD, DEPOADI, YER) VALUES ('D1', 'Merkez', 'D')");
    TfDepo* f = depoAc();
    EXPECT_TRUE(qobject_cast<TForm1*>(f));
    // The base form's buttons work on master(), so it has to be the very dataset the card declares
    // and not a copy.
    EXPECT_EQ(&f->master(), static_cast<DataSet*>(&f->depo));

    // A new card takes its defaults; a code already taken is refused as it is typed.
    f->btnyeni->click();
    ASSERT_EQ(f->depo.State(), DataSetState::Insert);
    // Typing starts in the code, not on the menu button.
    ASSERT_NE(u4EkranKontrolBul(f->GirisPaneli, "DEPOKOD"), nullptr);
    EXPECT_EQ(f->focusWidget(), u4EkranKontrolBul(f->GirisPaneli, "DEPOKOD"));
    EXPECT_EQ(f->depo.FieldByName("YER").asString(), "D");
    EXPECT_EQ(f->depo.FieldByName("STOKTIPI").asString(), "M");
    EXPECT_EQ(f->depo.FieldByName("DETAY").asString(), "H");
    EXPECT_EQ(f->depo.FieldByName("EKIPRENK").value().toInt(), 0x804000);
    EXPECT_EQ(f->depo.FieldByName("BTNRENK").value().toInt(), 0xFFFEFD);
    const int sira = f->depo.FieldByName("DEPOSIRA").value().toInt();
    EXPECT_GT(sira, 0);
    host->clear();
    // The check runs inside setValue. It shows its message and then throws, so the rejected code
    // never stays in the field and the record can go on with another one.
    EXPECT_THROW(f->depo.FieldByName("DEPOKOD").setValue("D1"), SilentAbort);
    EXPECT_EQ(host->texts(), QStringList{"D1\r\n\r\n Kod mevcut"});
    EXPECT_EQ(f->depo.FieldByName("DEPOKOD").asString(), "");
    f->depo.FieldByName("DEPOKOD").setValue("D2");
    f->depo.FieldByName("DEPOADI").setValue("Şube");
    post(f);
    EXPECT_EQ(count("DEPO", "DEPOKOD='D2' AND YER='D' AND STOKTIPI='M'"), 1);
    EXPECT_EQ(f->depo.State(), DataSetState::Browse);

    // F4 on the card: the stock report of this warehouse, both ends of the range set.
    vx::runGuarded([&] { f->btnCikisClick(); });
    // The list is placed on D1 first, because the double click loads the list's current row into
    // the card. F4 then reports on that warehouse and not on the D2 just saved.
    ASSERT_TRUE(f->qry->Locate("DEPOKOD", "D1"));
    f->DBGrid1DblClick();
    ASSERT_EQ(f->depo.FieldByName("DEPOKOD").asString(), "D1");
    EXPECT_EQ(f->mDepoDurum->text(), "Depo Durum Raporu");
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QApplication::sendEvent(f, &f4);
    Tfsordepodurum* r = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<Tfsordepodurum*>(w)) r = d;
    ASSERT_NE(r, nullptr);
    ASSERT_NE(r->findChild<QLineEdit*>("edit5"), nullptr);
    // edit5 and edit6 are the two ends of the report's warehouse range; the same code in both
    // limits it to one warehouse.
    EXPECT_EQ(r->findChild<QLineEdit*>("edit5")->text(), "D1");
    EXPECT_EQ(r->findChild<QLineEdit*>("edit6")->text(), "D1");
    delete r;
    delete f;
}

// Checks an address card opened for one account: its filter and defaults, two refused saves, a
// good save and a logged delete.
TEST_F(KodTablolariTest, AccountAddressCardChecksItsAccountAndDistrict)
{
    exec("INSERT INTO SEMT (SEMT, SEHIR) VALUES ('MERKEZ', 'SIVAS')");
    // This address belongs to another account. It explains why the count stays at 1 after the
    // refused saves, and it must still be there after C1's address is deleted.
    exec("INSERT INTO KARTADRES (KODU, ADRESKOD, ADRES, SEHIR, SEMT) VALUES ('C2', '1', 'Başka', 'SIVAS', 'MERKEZ')");
    // A new address takes its city from this parameter, which the SEHIR check below relies on.
    param("CAR_SEHIR", "SIVAS");
    Tfkartadres* f = kartadresAc({.yeni = true, .kod = "A1"}, "C1");
    EXPECT_TRUE(qobject_cast<TForm1*>(f));
    // Only this account's addresses are read.
    EXPECT_EQ(f->kartadres.Filter, " KODU=:KODU");
    EXPECT_EQ(f->kartadres.FilterParams, (Params{{"KODU", "C1"}}));
    ASSERT_EQ(f->kartadres.State(), DataSetState::Insert);
    EXPECT_EQ(f->kartadres.FieldByName("KODU").asString(), "C1");
    EXPECT_EQ(f->kartadres.FieldByName("ADRESKOD").asString(), "A1");
    EXPECT_EQ(f->kartadres.FieldByName("SEHIR").asString(), "SIVAS");

    // A district the city does not have: the question, No, nothing saved.
    f->kartadres.FieldByName("SEMT").setValue("KALE");
    host->clear();
    host->answer(mrNo);
    // The district is looked up together with the city, and KALE is not in SIVAS. Answering No
    // cancels the save but keeps the new record open, so the same form can be corrected and saved
    // later.
    post(f);
    EXPECT_EQ(host->texts().value(0), "KALE\r\n\r\n Kod bulunamadı. Yeni Kayıt?");
    EXPECT_EQ(count("KARTADRES"), 1);
    EXPECT_EQ(f->kartadres.State(), DataSetState::Insert);

    // Without an account: "Eksik bilgi".
    f->kartadres.FieldByName("SEMT").setValue("MERKEZ");
    // The district is valid again by now, so the refusal can come just from the empty account.
    f->kartadres.FieldByName("KODU").setValue("");
    host->clear();
    post(f);
    EXPECT_EQ(host->texts().value(0), "Eksik bilgi");
    EXPECT_EQ(count("KARTADRES"), 1);

    f->kartadres.FieldByName("KODU").setValue("C1");
    host->clear();
    post(f);
    EXPECT_TRUE(host->texts().isEmpty()) << host->texts().join('|').toStdString();
    EXPECT_EQ(count("KARTADRES", "KODU='C1' AND ADRESKOD='A1' AND SEMT='MERKEZ'"), 1);
    delete f;

    // Deleting an address leaves its operation-log row.
    f = kartadresAc({}, "C1");
    // Without a new-record request the form opens on its list, so the address is located there and
    // loaded by a double click before it can be deleted.
    ASSERT_TRUE(f->qry->Locate("ADRESKOD", "A1"));
    f->DBGrid1DblClick();
    host->answer(mrYes);
    f->btniptal->click();
    EXPECT_EQ(count("KARTADRES", "KODU='C1'"), 0);
    EXPECT_EQ(count("KARTADRES"), 1);
    EXPECT_EQ(count("LOGBILGI", "DOSYA='KARTADRES'"), 1);
    delete f;
}

// Every table of the new-record registry: which form opens for a typed code, with what in
// its new record, and whether its list page stays.
TEST_F(KodTablolariTest, NewRecordRegistryOpensTheFormOfEachTable)
{
    // Codes with a semicolon fill two fields. For KARTADRES "A2;C1" is address then account, while
    // a lone "C1" is the account and leaves the address code empty. For DEPO the condition
    // "YER='S'" overrides the default "D".
    struct Case {
        const char* table;
        const char* condition;
        const char* code;
        const char* form; // empty: nothing opens
        QList<std::pair<const char*, const char*>> values{};
        bool listShown = false;
    } cases[] = {
        {"OKOD", "FALAN='KAZAN'", "KD", "Tfozelkod", {{"FALAN", "KAZAN"}, {"OKOD", "KD"}}},
        {"SEMT", "SEHIR=:SEHIR", "MERKEZ;SIVAS", "Tfsemt", {{"SEMT", "MERKEZ"}, {"SEHIR", "SIVAS"}}},
        {"SEHIR", "", "IZMIR", "TfSehir", {{"SEHIR", "IZMIR"}}},
        {"KOY", "", "KARAKOY", "Tfkoy", {{"KOY", "KARAKOY"}}},
        {"KARTADRES", "", "A2;C1", "Tfkartadres", {{"ADRESKOD", "A2"}, {"KODU", "C1"}}},
        {"KARTADRES", "", "C1", "Tfkartadres", {{"ADRESKOD", ""}, {"KODU", "C1"}}},
        {"DEPO", "YER='S'", "D9", "TfDepo", {{"DEPOKOD", "D9"}, {"YER", "S"}}},
        {"DEPO", "", "D8", "TfDepo", {{"DEPOKOD", "D8"}, {"YER", "D"}}},
        {"STOKFIYATKOD", "", "F1", "Tfstokfiyatkod", {{"FIYATKOD", "F1"}}},
        {"KOLI", "", "K1", "TfStokKoli", {{"KOLIKODU", "K1"}}, true},
        {"STOKRAF", "", "R9", "TfStokRaf", {{"RAFKODU", "R9"}}, true},
        {"STOKLOT", "", "L9;S1", "TfStokLot", {{"LOTNO", "L9"}, {"STOKKOD", "S1"}}},
        {"ODEMESEKLI", "", "NAKIT", "Tfodemesekli", {{"ODEMESEKLI", "NAKIT"}}},
        // Tables whose forms belong to subsystems not here yet, another letter case, and a
        // table without a form: nothing opens and nothing is said.
        {"ROOT_BOLGE", "", "B1", ""}, {"MHHESAPPLAN", "", "100.01", ""}, {"MHMASRAF", "", "M1", ""},
        {"SERPRIMKOD", "", "P1", ""}, {"KART", "", "120.001", ""}, {"STOK", "", "ST1", ""}, {"PERS", "", "P1", ""},
        {"TEKNIKT", "", "120.001;1", ""}, {"KASAMASRAF", "", "M1", ""}, {"BANKA", "", "B1", ""},
        {"okod", "FALAN='KAZAN'", "KD", ""}, {"KARTYETKILI", "", "Y1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.code);
        host->clear();
        YeniKodKaydiAc(c.table, c.condition, c.code, "");
        const QList<TfBaseFormDBM*> forms = shownForms();
        EXPECT_TRUE(host->texts().isEmpty()) << host->texts().join('|').toStdString();
        if (!*c.form) {
            EXPECT_TRUE(forms.isEmpty());
            continue;
        }
        ASSERT_EQ(forms.size(), 1);
        TfBaseFormDBM* f = forms.first();
        // The class name in Qt's meta object includes the namespace, hence the added prefix.
        EXPECT_EQ(QString(f->metaObject()->className()), "vx::" + QString(c.form));
        EXPECT_EQ(f->master().State(), DataSetState::Insert);
        for (const auto& [field, value] : c.values) EXPECT_EQ(f->master().FieldByName(field).asString(), value) << field;
        // The list page stays for KOLI and STOKRAF alone; the other forms hide it. Either way the
        // entry page is the current one.
        EXPECT_EQ(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabSheet2)), c.listShown);
        EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet1);
        // The next case expects exactly one visible form or none, so this one has to go first.
        delete f;
    }
    // The caller's form is handed to the openers that take one.
    QWidget owner;
    YeniKodKaydiAc("KARTADRES", "", "A3;C1", "", &owner);
    const QList<TfBaseFormDBM*> forms = shownForms();
    ASSERT_EQ(forms.size(), 1);
    auto* address = dynamic_cast<Tfkartadres*>(forms.first());
    ASSERT_TRUE(address);
    // The form keeps the pointer it was given, so the owner on the stack has to outlive it; the
    // form is deleted before the test ends.
    EXPECT_EQ(address->Sahip, &owner);
    delete address;
}

// The parameter U4LISTTIP chooses between two list windows behind the same call. The scripted
// handlers note which one opened and choose a row in it.
TEST_F(KodTablolariTest, StandartListTypeShowsTheClassicList)
{
    exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D1', 'Merkez')");
    exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D2', 'Şube')");
    QStringList shown;
    // The handler runs in place of the modal loop, while the window exists and its global pointer
    // can be used. Searching for "d2" picks the second row, so this list must return D2.
    host->onModal("Tfu4listold", [&] {
        shown << "Tfu4listold";
        fu4listold->aramatext->setText("d2");
        fu4listold->tbTamamClick();
        return int(mrOk);
    });
    // This handler accepts without searching, so the list returns the row it starts on, D1. The
    // different results show that each call went through its own window.
    host->onModal("Tfu4list", [&] {
        shown << "Tfu4list";
        fu4list->ToolButton3Click();
        return int(mrOk);
    });
    QString result;
    param("U4LISTTIP", "Standart");
    u4listAc("DEPO", "", "", "DEPOKOD", "", "", nullptr, "", "", "", result);
    EXPECT_EQ(result, "D2");
    param("U4LISTTIP", "");
    u4listAc("DEPO", "", "", "DEPOKOD", "", "", nullptr, "", "", "", result);
    EXPECT_EQ(result, "D1");
    EXPECT_EQ(shown, QStringList({"Tfu4listold", "Tfu4list"}));
}

} // namespace

// The refusal has to come before the delete question, and the lookup of movements must cope with a
// code that contains a quote.
TEST_F(KodTablolariTest, TheDeleteGuardRefusesBeforeTheQuestionWithABoundValue)
{
    // A code with a quote in it is looked up as a value, not as SQL.
    exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D''1', 'Merkez')");
    exec("INSERT INTO DEPO (DEPOKOD, DEPOADI) VALUES ('D2', 'Şube')");
    exec("INSERT INTO STOKHAR (REFNO, DEPOKOD) VALUES (1, 'D''1')");
    // The doubled quote is SQL notation for the value D'1. Pasted into a statement unescaped, that
    // value would end the string literal early, and the guard would not find the movement.
    TfDepo* f = openOn<TfDepo>("DEPOKOD='D''1'");
    host->clear();
    // No answer is queued here, and the single recorded text shows that the user was not asked
    // before the refusal.
    f->btniptal->click();
    EXPECT_EQ(host->texts(), QStringList{"Depo kodu ile ilgili stok kayıtları var!"});
    EXPECT_EQ(count("DEPO"), 2);
    delete f;
    // A warehouse no movement uses: the question, then the delete.
    f = openOn<TfDepo>("DEPOKOD='D2'");
    host->clear();
    host->answer(mrYes);
    f->btniptal->click();
    EXPECT_EQ(host->texts(), QStringList{"Kayıt silinecek?"});
    EXPECT_EQ(count("DEPO", "DEPOKOD='D2'"), 0);
    delete f;
}

// Compares every declaration in the form registry with the form it opens, so a form that disagrees
// with its declared table, module or screen is caught.
TEST_F(KodTablolariTest, EachDeclaredFormOpensByItsNameOnItsTableModuleAndScreen)
{
    const std::vector<const DeclaredForm*> forms = declaredForms();
    QStringList names;
    for (const DeclaredForm* d : forms) names << d->declaration.formClass;
    // The loop below would pass on an empty registry, so the forms that must be declared are
    // checked by name first.
    for (const char* name : {"Tfsemt", "TfSehir", "Tfkoy", "TfDepo", "TfStokRaf", "TfStokLot", "TfStokKoli",
                             "Tfstokfiyatkod", "Tfodemesekli", "Tfkartadres", "Tfozelkod"})
        EXPECT_TRUE(names.contains(name)) << name;
    for (const DeclaredForm* d : forms) {
        const FormDeclaration& decl = d->declaration;
        SCOPED_TRACE(decl.formClass.toStdString());
        // Comparing pointers also catches a menu code or table claimed by two declarations, since
        // the lookup can return just one of them.
        for (const QString& code : decl.menuCodes) EXPECT_EQ(formOfMenuCode(code), d);
        for (const QString& table : decl.newRecordTables) EXPECT_EQ(formOfNewRecord(table), d);
        host->clear();
        u4FormAc(decl.formClass, false);
        const QList<TfBaseFormDBM*> shown = shownForms();
        ASSERT_EQ(shown.size(), 1);
        TfBaseFormDBM* f = shown.first();
        EXPECT_EQ(f->objectName(), decl.formClass);
        EXPECT_EQ(QString(f->metaObject()->className()), "vx::" + decl.formClass);
        EXPECT_EQ(f->DosyaAdi, decl.table);
        EXPECT_EQ(f->ModulKodu, decl.module);
        EXPECT_EQ(f->EkranKodu, decl.screen);
        delete f;
    }
}
