/*
 * Tests the window that lists the sets of ledger link codes and the editor that maintains the
 * rules of one set. The rules of the sets share the table MHENTEGRE and are told apart by
 * MODULKODU. The chooser opens an editor for the selected row; most editor tests skip it and call
 * mhBaglantiKodlariAc with the set's code. The editor decides from that code which screen,
 * caption, list columns and checks apply. New rules go through save(), after which the dialog
 * texts, the row count and the state of dSet tell whether the rule was stored.
 */
#include "core/u4genel.h"
#include "framework/datagrid.h"
#include "framework/u4menu.h"
#include "ledger/mhbaglantikodlari.h"
#include "ledger/mhentegrebaglantikodlari.h"
#include "ledger/tests/ledgerfixture.h"

#include <QKeyEvent>
#include <QTableWidget>
#include <QToolButton>

#include <tuple>

using namespace vx;

namespace {

// The closing message of a refused save. It follows the message that names the reason, so a
// refusal shows two texts.
const QString kSaveFailed = QStringLiteral("Kayıt işlemi tamamlanamadı");

// Supplies the delivered rows the editors need and removes the windows a test leaves open. Its
// helpers find windows through the application, because the code under test creates them.
class LinkCodes : public vx::testing::LedgerTest {
protected:
    LinkCodes()
    {
        // These five numbers are the screens the editors report in EkranKodu, from 1256 for set 30
        // to 1260 for set 61.
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('1256', '1257', '1258', '1259', '1260')");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU = 'L_MHENTEGRE'");
    }
    ~LinkCodes() override
    {
        // The windows are gathered first and deleted afterwards, so the widget list is not walked
        // while its members disappear. QPointer turns null when deleting one window takes another
        // with it, and deleting null does nothing. This runs before the base class is torn down,
        // while the test database is still there.
        QList<QPointer<QWidget>> forms;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Tfmhbaglantikodlari*>(w) || qobject_cast<TfmhEntegreBaglantiKodlari*>(w)) forms << w;
        for (const QPointer<QWidget>& w : forms) delete w.data();
    }
    // Qt promises no order for top-level widgets, so take first() only after checking that there
    // is exactly one editor.
    QList<Tfmhbaglantikodlari*> editors()
    {
        QList<Tfmhbaglantikodlari*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<Tfmhbaglantikodlari*>(w)) out << f;
        return out;
    }
    TfmhEntegreBaglantiKodlari* chooser()
    {
        // Opened by class name, the way the program's menu code does it, and then looked up. The
        // callers assert the pointer because the lookup gives null when no such window is shown.
        u4FormAc(QStringLiteral("TfmhEntegreBaglantiKodlari"), false);
        return shown<TfmhEntegreBaglantiKodlari>();
    }
    // A new rule of the editor's set with these fields, saved.
    void save(Tfmhbaglantikodlari* f, const Params& fields)
    {
        // The new record has to be started before its fields are set. Messages are cleared between
        // filling and posting, so texts() afterwards belongs to the save alone.
        f->btnyeni->click();
        for (const auto& [name, v] : fields) f->dSet.FieldByName(name).setValue(v);
        dialogs.clear();
        f->btnpost->click();
    }
};

TEST_F(LinkCodes, TheChooserListsTheSetsInOrder)
{
    TfmhEntegreBaglantiKodlari* f = chooser();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Muhasebe Entegre Bağlanti Kodları");
    EXPECT_EQ(f->size(), QSize(365, 428));
    EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(f->ToolButton1->text(), "     Tamam      ");
    EXPECT_EQ(f->ToolButton3->text(), "Çıkış");
    // The second column holds the set's code. It is hidden from the user, and the tests read it to
    // identify a row.
    EXPECT_TRUE(f->sg1->isColumnHidden(1));
    const QString sep(36, u' ');
    // Written as code, bar, caption; a separator has no code and 36 spaces as caption. Other tests
    // address rows by position in this list, counted from 0: 1 and 11 are separators, 2 is set 50,
    // 8 is set 53 and 12 is set 01. Inserting a set here shifts those numbers.
    const QStringList expected{
        "30|Cari Bağlantı Kodları", "|" + sep, "50|Banka Bağlantı Kodları", "52|Banka Takas Çek Kodları",
        "86|Banka Takas Senet Kodları", "55|Banka Gider Bağlantı Kodları", "56|Banka Gelir Bağlantı Kodları",
        "41|Banka Talimat Bağlantı Kodları", "53|Banka Firma Çek Bağlantı Kodları",
        "92|Banka Tahsil Senet Bağlantı Kodları", "93|Banka Firma Senet Bağlantı Kodları", "|" + sep,
        "01|Stok Alım Bağlantı Kodları", "02|Stok Satış Bağlantı Kodları", "03|Stok Alım İade Bağlantı Kodları",
        "04|Stok Satış İade Bağlantı Kodları", "|" + sep, "70|Kdv Alım Bağlantı Kodları", "71|Kdv Satış Bağlantı Kodları",
        "72|Kdv Alım İade Bağlantı Kodları", "73|Kdv Satış İade Bağlantı Kodları", "|" + sep,
        "60|Firma Çek Bağlantı Kodları", "61|Müşteri Çek Bağlantı Kodları", "64|Karşılıksız Çek Bağlantı Kodları",
        "|" + sep, "80|Firma Senet Bağlantı Kodları", "81|Müşteri Senet Bağlantı Kodları",
        "84|Karşılıksız Senet Bağlantı Kodları"};
    QStringList grid;
    for (int r = 0; r < f->sg1->rowCount(); ++r) grid << f->sg1->item(r, 1)->text() + u'|' + f->sg1->item(r, 0)->text();
    EXPECT_EQ(grid, expected);
}

TEST_F(LinkCodes, ASeparatorOpensNothingAndASetOpensItsEditor)
{
    TfmhEntegreBaglantiKodlari* f = chooser();
    ASSERT_TRUE(f);
    f->sg1->setCurrentCell(1, 0); // the separator after "30"
    // Both ways of opening are tried on the separator. Neither opens an editor, and no message
    // appears.
    f->ToolButton1Click();
    f->sg1DblClick();
    EXPECT_TRUE(editors().isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());

    f->sg1->setCurrentCell(2, 0); // "50"
    // Goes through the real button this time, which also proves that it is connected to its
    // handler.
    f->ToolButton1->click();
    ASSERT_EQ(editors().size(), 1);
    Tfmhbaglantikodlari* e = editors().first();
    EXPECT_EQ(e->baglantiKodu(), "50");
    EXPECT_EQ(e->windowTitle(), "Banka Bağlantı Kodları");
    EXPECT_EQ(e->DosyaAdi, "MHENTEGRE");
    EXPECT_EQ(e->EkranKodu, "1257");
    EXPECT_EQ(e->ModulKodu, "");
    EXPECT_TRUE(e->windowFlags() & Qt::WindowStaysOnTopHint);

    f->sg1->setCurrentCell(8, 0); // "53", one of the added bank slots
    f->sg1DblClick();
    // The second set gets an editor of its own, and the first one stays open beside it.
    ASSERT_EQ(editors().size(), 2);
    f->ToolButton3->click();
    // The chooser is destroyed by a deferred delete, which waits for an event loop. The test runs
    // none, so the pending deletion is carried out here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shown<TfmhEntegreBaglantiKodlari>(), nullptr);
}

TEST_F(LinkCodes, TheChooserTakesEnterAndEscBeforeItsGrid)
{
    TfmhEntegreBaglantiKodlari* f = chooser();
    ASSERT_TRUE(f);
    // The key is sent to the grid, which holds the focus in normal use. The chooser has to catch
    // it there, since a table widget has its own use for such keys.
    const auto press = [f](int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(f->sg1, &e);
    };
    f->sg1->setCurrentCell(11, 0); // a separator
    press(Qt::Key_Return);
    EXPECT_TRUE(editors().isEmpty());
    f->sg1->setCurrentCell(12, 0); // "01"
    press(Qt::Key_Return);
    ASSERT_EQ(editors().size(), 1);
    EXPECT_EQ(editors().first()->baglantiKodu(), "01");
    // Escape destroys the chooser, so f must not be used after it. The guarded pointer can still
    // be asked.
    QPointer<TfmhEntegreBaglantiKodlari> alive(f);
    press(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(LinkCodes, EachSetHasItsScreenAndCaption)
{
    // Sixteen of the chooser's 24 sets, with at least one for each of the five screens. The
    // grouping does not follow the captions: the firm's own cheques and notes, 60 and 80, use the
    // bank screen 1257, while 61 and 84 use 1260.
    const struct {
        const char* set;
        const char* screen;
        const char* caption;
    } cases[] = {
        {"30", "1256", "Cari Bağlantı Kodları"},          {"50", "1257", "Banka Bağlantı Kodları"},
        {"52", "1257", "Banka Takas Çek Kodları"},        {"86", "1257", "Banka Takas Senet Kodları"},
        {"55", "1257", "Banka Gider Bağlantı Kodları"},   {"56", "1257", "Banka Gelir Bağlantı Kodları"},
        {"41", "1257", "Banka Talimat Bağlantı Kodları"}, {"92", "1257", "Banka Tahsil Senet Bağlantı Kodları"},
        {"60", "1257", "Firma Çek Bağlantı Kodları"},     {"80", "1257", "Firma Senet Bağlantı Kodları"},
        {"01", "1258", "Stok Alım Bağlantı Kodları"},     {"04", "1258", "Stok Satış İade Bağlantı Kodları"},
        {"70", "1259", "Kdv Alım Bağlantı Kodları"},      {"73", "1259", "Kdv Satış İade Bağlantı Kodları"},
        {"61", "1260", "Müşteri Çek Bağlantı Kodları"},   {"84", "1260", "Karşılıksız Senet Bağlantı Kodları"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // Opens the editor directly and returns it, so the loop does not depend on the chooser.
        Tfmhbaglantikodlari* e = mhBaglantiKodlariAc(false, {}, {}, c.set);
        EXPECT_EQ(e->EkranKodu, c.screen);
        EXPECT_EQ(e->windowTitle(), QString::fromUtf8(c.caption));
        // The screen's entry controls are there: the account on every one.
        EXPECT_NE(e->GirisPaneli->findChild<QWidget*>(), nullptr);
        delete e;
    }
}

TEST_F(LinkCodes, TwoEditorsStampTheirOwnSetAndListOnlyIt)
{
    accounts({"120", "120.01", "191", "191.18"});
    // Stored beforehand as inactive and with number 5: it must still appear in the list of set 30,
    // and the new rules are numbered after it.
    insert("MHENTEGRE", {{"REFNO", 5}, {"MODULKODU", "30"}, {"AKTIF", "H"}, {"HESAPKODU", "120.01"}});
    Tfmhbaglantikodlari* cari = mhBaglantiKodlariAc(false, {}, {}, "30");
    Tfmhbaglantikodlari* kdv = mhBaglantiKodlariAc(false, {}, {}, "70");
    // Every rule of the set, active or not.
    EXPECT_EQ(cari->qry->RecordCount(), 1);
    EXPECT_EQ(kdv->qry->RecordCount(), 0);
    // Each list shows the columns that select a rule of its set.
    const auto hidden = [](Tfmhbaglantikodlari* f, const char* field) {
        // The column is looked up by field name, so the checks do not depend on the order of the
        // columns.
        return f->DBGrid1->view()->isColumnHidden(f->DBGrid1->columnOf(QLatin1String(field)));
    };
    EXPECT_FALSE(hidden(cari, "KODU"));
    EXPECT_FALSE(hidden(cari, "GRKOD"));
    EXPECT_TRUE(hidden(cari, "BKODU"));
    EXPECT_TRUE(hidden(cari, "KDVORAN"));
    EXPECT_FALSE(hidden(kdv, "KDVORAN"));
    EXPECT_TRUE(hidden(kdv, "KODU"));
    EXPECT_FALSE(hidden(kdv, "HESAPKODU"));
    // Both editors start a rule before either one saves. The numbers are handed out at this
    // moment, and they must differ although the first rule is not stored yet: taking the highest
    // stored number plus one would give 6 twice.
    cari->btnyeni->click();
    kdv->btnyeni->click();
    EXPECT_EQ(cari->dSet.FieldByName("MODULKODU").asString(), "30");
    EXPECT_EQ(kdv->dSet.FieldByName("MODULKODU").asString(), "70");
    // A new rule starts as active without anyone filling the field.
    EXPECT_EQ(cari->dSet.FieldByName("AKTIF").asString(), "E");
    EXPECT_EQ(cari->dSet.FieldByName("REFNO").asFloat(), 6);
    EXPECT_EQ(kdv->dSet.FieldByName("REFNO").asFloat(), 7);
    cari->dSet.FieldByName("HESAPKODU").setValue("120.01");
    kdv->dSet.FieldByName("HESAPKODU").setValue("191.18");
    kdv->dSet.FieldByName("KDVORAN").setValue(18);
    cari->btnpost->click();
    kdv->btnpost->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    // Each rule is stored under the set of its editor, and the old inactive rule is unchanged.
    // NULL stands for a tax rate that was not entered.
    EXPECT_EQ(rows("SELECT REFNO, MODULKODU, AKTIF, HESAPKODU, KDVORAN FROM MHENTEGRE ORDER BY REFNO"),
              (QStringList{"5|30|H|120.01|NULL", "6|30|E|120.01|NULL", "7|70|E|191.18|18"}));
    // The lists are read again after saving, from 1 to 2 rules in one editor and from 0 to 1 in
    // the other.
    EXPECT_EQ(cari->qry->RecordCount(), 2);
    EXPECT_EQ(kdv->qry->RecordCount(), 1);
}

TEST_F(LinkCodes, TheQueryDialogKeepsTheListToTheSet)
{
    // Rules 1 and 3 are active, rules 1 and 2 belong to set 30. Only rule 1 satisfies both
    // conditions.
    for (const auto& [refno, set, aktif] : {std::tuple{1, "30", "E"}, {2, "30", "H"}, {3, "50", "E"}})
        insert("MHENTEGRE", {{"REFNO", refno}, {"MODULKODU", set}, {"AKTIF", aktif}});
    Tfmhbaglantikodlari* e = mhBaglantiKodlariAc(false, {}, {}, "30");
    // Stands in for the query screen: it supplies the condition and returns true as if the user
    // had confirmed. The returned object keeps the replacement in force, so it must live until the
    // click below is done.
    const auto query = queryScreenSeam().scoped([](const QString&, const QString&, QString& where, QString& top) {
        where = QStringLiteral("AKTIF='E'");
        top.clear();
        return true;
    });
    e->sbSorguClick();
    // The entered condition alone would find two rules. One remains because the editor adds its
    // own set to it.
    EXPECT_EQ(e->qry->RecordCount(), 1);
    EXPECT_EQ(e->qry->FieldByName("REFNO").asFloat(), 1);
}

// Saves one rule per case in a fresh editor. An account is required in each set tried and must
// have no sub-accounts: 320 is accepted although it is a main account, 120.01 is not because
// 120.01.001 lies under it. The remaining checks depend on the set, so the unknown bank code B9 is
// refused in set 50 and saved in set 61, which has no bank code.
TEST_F(LinkCodes, TheChecksOfEachSet)
{
    accounts({"120", "120.01", "120.01.001", "320"});
    costCentres({"M1", "M1.01"});
    insert("BANKA", {{"BKODU", "B1"}});
    insert("KART", {{"KODU", "C001"}});
    insert("STOK", {{"STOKKOD", "S1"}});
    // Group codes are kept by family. A exists only for accounts and G1 only for stock, so each is
    // refused in the other's set. A2 makes sure that a stock group A is not found by its first
    // letter.
    insert("OKOD", {{"FALAN", "CKARTGRUP"}, {"OKOD", "A"}});
    insert("OKOD", {{"FALAN", "SGRUP"}, {"OKOD", "G1"}});
    insert("OKOD", {{"FALAN", "SGRUP"}, {"OKOD", "A2"}});
    const struct {
        const char* name;
        const char* set;
        Params fields;
        const char* refusal; // nullptr: saved
        // Account and cost centre checks empty the wrong field; bank, card, stock and group checks
        // leave the entry standing, marked by a null pointer here.
        const char* emptied; // the field emptied by the refusal
    } cases[] = {
        {"an account with sub-accounts", "30", {{"HESAPKODU", "120.01"}}, "Alt seviye hesap kodu giriniz", "HESAPKODU"},
        {"an account not in the chart", "61", {{"HESAPKODU", "999"}}, "Alt seviye hesap kodu giriniz", "HESAPKODU"},
        {"no account", "71", {{"KDVORAN", 18}}, "Alt seviye hesap kodu giriniz", "HESAPKODU"},
        {"a posting-level account", "61", {{"HESAPKODU", "120.01.001"}}, nullptr, nullptr},
        {"a main account without sub-accounts", "64", {{"HESAPKODU", "320"}}, nullptr, nullptr},
        {"a cost centre not at posting level", "30", {{"HESAPKODU", "320"}, {"MASMERKOD", "M1"}},
         "Alt seviye masraf kodu giriniz", "MASMERKOD"},
        {"a posting-level cost centre", "30", {{"HESAPKODU", "320"}, {"MASMERKOD", "M1.01"}}, nullptr, nullptr},
        {"a bank code that does not exist", "50", {{"HESAPKODU", "320"}, {"BKODU", "B9"}}, "Banka Kodu Bulunamadı",
         nullptr},
        {"the last bank code", "55", {{"HESAPKODU", "320"}, {"BKODU", "B1"}, {"BKODU2", "B9"}},
         "Banka Kodu Bulunamadı", nullptr},
        {"a bank code on an added slot", "93", {{"HESAPKODU", "320"}, {"BKODU2", "B7"}}, "Banka Kodu Bulunamadı",
         nullptr},
        {"a bank code of the firm cheques", "60", {{"HESAPKODU", "320"}, {"BKODU", "B7"}}, "Banka Kodu Bulunamadı",
         nullptr},
        {"bank codes that exist", "86", {{"HESAPKODU", "320"}, {"BKODU", "B1"}, {"BKODU2", "B1"}}, nullptr, nullptr},
        {"a bank code on a set that has none", "61", {{"HESAPKODU", "320"}, {"BKODU", "B9"}}, nullptr, nullptr},
        {"a first account code", "30", {{"HESAPKODU", "320"}, {"KODU", "C999"}}, "Başlangıç Kodu Bulunamadı", nullptr},
        {"a last account code", "30", {{"HESAPKODU", "320"}, {"KODU", "C001"}, {"KODU2", "C999"}},
         "Bitiş Kodu Bulunamadı", nullptr},
        {"an account group", "30", {{"HESAPKODU", "320"}, {"GRKOD", "G1"}}, "Grup Kodu Bulunamadı", nullptr},
        {"both codes empty, a group", "30", {{"HESAPKODU", "320"}, {"GRKOD", "A"}}, nullptr, nullptr},
        {"a first stock code", "04", {{"HESAPKODU", "320"}, {"STOKKOD", "S9"}}, "Başlangıç Kodu Bulunamadı", nullptr},
        {"a first stock code of purchases", "01", {{"HESAPKODU", "320"}, {"STOKKOD", "S9"}},
         "Başlangıç Kodu Bulunamadı", nullptr},
        {"a last stock code", "02", {{"HESAPKODU", "320"}, {"STOKKOD", "S1"}, {"STOKKOD2", "S9"}},
         "Bitiş Kodu Bulunamadı", nullptr},
        {"a stock group of another family", "03", {{"HESAPKODU", "320"}, {"SGRUP1", "A"}}, "Grup Kodu Bulunamadı",
         nullptr},
        {"stock codes and group that exist", "03",
         {{"HESAPKODU", "320"}, {"STOKKOD", "S1"}, {"STOKKOD2", "S1"}, {"SGRUP1", "G1"}}, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tfmhbaglantikodlari* e = mhBaglantiKodlariAc(false, {}, {}, c.set);
        // The table grows with each accepted case, so the count is taken anew each time.
        const int before = count("MHENTEGRE");
        save(e, c.fields);
        if (c.refusal) {
            EXPECT_EQ(dialogs.texts(), (QStringList{QString::fromUtf8(c.refusal), kSaveFailed}));
            EXPECT_EQ(count("MHENTEGRE"), before);
            // The record stays in insert after a refusal, so the user can correct it and save
            // again.
            EXPECT_EQ(e->dSet.State(), DataSetState::Insert);
            // Walks through the fields the case entered and expects an empty value for the emptied
            // one only. In the case without an account the field is not among them, so just the
            // tax rate is compared.
            for (const auto& [name, v] : c.fields) {
                const QString now = e->dSet.FieldByName(name).asString();
                EXPECT_EQ(now, c.emptied && name == QLatin1String(c.emptied) ? QString() : v.toString()) << name.toStdString();
            }
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList{});
            EXPECT_EQ(count("MHENTEGRE"), before + 1);
            // New rules get rising numbers, which makes the highest number the rule just saved.
            EXPECT_EQ(value("SELECT MODULKODU FROM MHENTEGRE WHERE REFNO=(SELECT MAX(REFNO) FROM MHENTEGRE)").toString(),
                      c.set);
        }
        // Discards the refused record together with its editor, so the next case starts clean.
        delete e;
    }
}

} // namespace
