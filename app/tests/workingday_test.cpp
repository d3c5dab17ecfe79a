// A new user's day on the real main window, driven by the keyboard and the mouse only: the
// login typed into its dialog, every form opened by clicking through the main menu, every
// value typed into the widgets on the screen, every button pressed with the mouse. Each step
// says which step failed; the rows it left are checked in the database.
#include "app/demostart.h"
#include "app/tests/demofirm.h"
#include "core/db/database.h"
#include "core/dataset/field.h"
#include "framework/baseformdbm.h"
#include "framework/datagrid.h"
#include "framework/mastdet2.h"
#include "finance/cariharfisturusecimi.h"
#include "quotations/teklif.h"
#include "accounts/sorcekstre.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"
#include "ledger/mhentegrasyon.h"
#include "ledger/mhmizann.h"
#include "reporting/reportpreview.h"
#include "stockdocs/irsaliye.h"
#include "framework/u4ekranyap.h"
#include "testing/linekeys.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace vx;
using vx::testing::describe;
using vx::testing::settle;

namespace {

// The steps a user's hand makes, built on the login fixture, which supplies the window, the firm
// and the scripted dialog host. A step arms its answers to modal dialogs, clicks a menu entry,
// takes the active form, types into it and saves. The answers must be armed before the click,
// because a modal dialog runs inside the click that opens it and the call returns only when the
// dialog is done.
class WorkingDay : public vx::testing::DemoLogin {
protected:
    // The login as a user makes it: the firm and the user typed, "Tamam" clicked, then the
    // first login's upgrade started and continued with its buttons.
    void typedLogin()
    {
        // The scoped replacements last until this method returns, so the login and the upgrade
        // have to take place while the main window is created, shown and settled below.
        const auto dialog = loginSeams().showDialog.scoped([](TLoginForm& f) {
            f.FormShow(); // as the login opens it: the firm list and the users read
            f.show();
            settle();
            // Both boxes are editable combo boxes, so the text goes to their inner line edits.
            // Ctrl+A first selects whatever the box already holds, so the typed text replaces it
            // instead of being added to it.
            for (auto [box, text] : {std::pair{f.edtFirma, "DEMO"}, std::pair{f.edtUserName, "99"}}) {
                QLineEdit* e = box->lineEdit();
                e->setFocus();
                QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(e, QString::fromLatin1(text));
            }
            QTest::mouseClick(f.BtnTamam, Qt::LeftButton);
            // The form's own verdict decides the result: a login it refused is passed on as
            // cancelled, and the check of the session user in the tests then fails.
            return f.accepted() ? mrOk : mrCancel;
        });
        // Runs the upgrade form without a modal loop: it is shown, its one button is clicked
        // twice, and finished() tells the caller whether the upgrade went through before the form
        // is destroyed.
        const auto upgrade = loginSeams().runUpgrade.scoped([this](const QString& user) {
            Tfsurumdegis f(*dbDeri().DBConn, vx::testing::sysdefPath(), firm->home.filePath("SurumLog.txt"), user,
                           fmenu);
            f.show();
            settle();
            QTest::mouseClick(f.tbBaslat, Qt::LeftButton); // "Başlat"
            QTest::mouseClick(f.tbBaslat, Qt::LeftButton); // "Devam"
            return f.finished();
        });
        // A login that fails may ask for the program to end. That request becomes a test failure
        // here, with the test still running to report it.
        const auto end = loginSeams().endProgram.scoped([] { ADD_FAILURE() << "the program ended"; });
        // Created only after the three replacements are in place, since the main window starts the
        // login that uses them.
        window = std::make_unique<Tfmenu>();
        // A fixed size, so the room for the menu bar and the forms does not follow from a default.
        window->resize(1280, 900);
        window->show();
        settle();
    }

    // The menu entry of the code reached with the mouse: its top menu clicked on the menu
    // bar, then each entry on the way in its opened menu.
    ::testing::AssertionResult menu(const QString& code)
    {
        // Works as a stack: during the search it holds the entries from the menu bar down to the
        // current one. When the code is found it is left as it is, and so gives the clicks to make
        // in order.
        QList<QAction*> path;
        // Depth-first search through the nested menus. It reads the actions only and opens
        // nothing, so a code that is not in the menu is reported before the first click.
        const std::function<bool(const QList<QAction*>&)> find = [&](const QList<QAction*>& actions) {
            for (QAction* a : actions) {
                path << a;
                // An entry carries its menu code as its tooltip, which is what the search
                // compares; the visible text plays no part.
                if (a->toolTip() == code) return true;
                if (a->menu() && find(a->menu()->actions())) return true;
                // Neither this entry nor anything below it matched, so it leaves the path again
                // before its neighbour is tried.
                path.removeLast();
            }
            return false;
        };
        QMenuBar* bar = window->MainMenu1;
        if (!find(bar->actions())) return ::testing::AssertionFailure() << "no menu entry " << code.toStdString();
        // The menu bar is one widget, so the click goes to the middle of the area it gives to the
        // top entry.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(path[0]).center());
        settle();
        // Starts at 1 because the top entry is already clicked. For a path of top menu, submenu
        // and entry, the loop clicks the submenu in the first popup and the entry in the second.
        for (int i = 1; i < path.size(); ++i) {
            QMenu* m = path[i - 1]->menu();
            // Without this check a popup that stayed shut would still be sent a click, and the
            // step would fail later with a less useful message.
            if (!m || !m->isVisible())
                return ::testing::AssertionFailure() << "menu " << path[i - 1]->text().toStdString() << " did not open";
            // A disabled entry ignores the click without a word, so it is named here.
            if (!path[i]->isEnabled()) return ::testing::AssertionFailure() << path[i]->text().toStdString() << " is grey";
            // The mouse moves onto the entry first, which makes it the popup's current entry
            // before the click arrives.
            QTest::mouseMove(m, m->actionGeometry(path[i]).center());
            QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(path[i]).center());
            settle();
        }
        // Success means the entry was clicked, not that a form opened. The callers find that out
        // with active().
        return ::testing::AssertionSuccess();
    }

    // The form of the active window.
    template <class F>
    F* active() const
    {
        // Null stands for both cases, no active window and a form of another class, so one ASSERT
        // on the result covers them. The pointer belongs to the window and is dead once the form
        // closes.
        QMdiSubWindow* s = window->mdiArea->activeSubWindow();
        return s ? qobject_cast<F*>(s->widget()) : nullptr;
    }

    void press(QAbstractButton* b)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on with its next
        // statement. The message tests b once more because the check also fails for a null button.
        ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << (b ? b->text().toStdString() : std::string("no button"));
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }

    // A field of the entry page clicked and typed into.
    void typeField(TfBaseFormDBM& f, const char* field, const QString& text)
    {
        // Finds the control by its database field name on the entry page. A control on a hidden
        // tab counts as missing, since a user could not click it either.
        QWidget* w = u4EkranKontrolBul(f.GirisPaneli, QLatin1String(field));
        ASSERT_TRUE(w && w->isVisible()) << field << " is not on the screen";
        // A composite control passes its focus to an inner widget, and the keys must go there. For
        // an editable combo box the next line picks the line edit instead.
        QWidget* input = w->focusProxy() ? w->focusProxy() : w;
        if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit()) input = c->lineEdit();
        QTest::mouseClick(input, Qt::LeftButton);
        // Selects the old content, so a default value of a new record is replaced and not
        // extended.
        QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
        vx::testing::typeText(input, text);
        settle();
    }

    // Reads from the firm's own connection. A sum over no rows is NULL in SQL and a null QVariant
    // converts to 0, so a missing row shows up in the sums as 0 against the expected amount.
    QVariant scalar(const QString& sql) { return dbDeri().DBConn->scalar(sql); }

    // The voucher's kind from its chooser, its button clicked with the mouse.
    void chooseVoucherKind(const char* kind)
    {
        // Has to be called before the menu click that opens the chooser. The handler keeps the
        // bare kind pointer, so callers pass string literals.
        host->onModal(QStringLiteral("TfcariharFisTuruSecimi"), [kind] {
            // The handler is given no dialog, so it looks for the chooser among the top-level
            // widgets and then for the button whose tooltip is the kind.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<TfcariharFisTuruSecimi*>(w))
                    for (QPushButton* b : d->Dugmeler)
                        if (b->toolTip() == QLatin1String(kind)) {
                            // A mouse click needs a visible button, so the dialog is shown first.
                            d->show();
                            QTest::mouseClick(b, Qt::LeftButton);
                            return 1;
                        }
            // Reached when no chooser or no button of that kind exists; the result then differs
            // from the 1 given after a click.
            return 0;
        });
    }

    // The forms a step opened, left with "Çıkış" (the mouse), else Esc.
    void closeForms(const QList<QMdiSubWindow*>& before)
    {
        // Worked out anew at each call, because closing one form changes the list. The windows in
        // "before" are only compared by address and never used, so it does no harm if one of them
        // has gone.
        const auto opened = [&] {
            QList<QMdiSubWindow*> out;
            for (QMdiSubWindow* s : window->mdiArea->subWindowList())
                if (!before.contains(s)) out << s;
            return out;
        };
        // The limit of 12 rounds ends the loop when a form refuses to close; the check at the end
        // then reports it by name.
        for (int i = 0; i < 12 && !opened().isEmpty(); ++i) {
            // Takes the last window of the list that was not there before the step.
            QWidget* w = opened().last()->widget();
            auto* f = qobject_cast<TfBaseFormDBM*>(w);
            if (f && f->btnCikis && f->btnCikis->isVisible() && f->btnCikis->isEnabled())
                QTest::mouseClick(f->btnCikis, Qt::LeftButton);
            else
                QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape);
            settle();
        }
        // What is still open is listed by class name together with what the dialog host recorded,
        // as a question may have kept the form from closing.
        QStringList left;
        for (QMdiSubWindow* s : opened()) left << QString::fromLatin1(s->widget() ? s->widget()->metaObject()->className() : "?");
        EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString() << " " << describe(*host).toStdString();
    }

    // The query screen a list opens with: "Tamam" pressed with the mouse.
    void queryScreenOk()
    {
        // Has to be called before the menu click, as the query screen runs inside it. The dialog
        // is recognised by its object name among the top-level widgets.
        host->onModal(QStringLiteral("TfmFilterFrm"), [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(w); d && d->objectName() == QLatin1String("fmFilterFrm")) {
                    auto* ok = d->findChild<QToolButton*>(QStringLiteral("ToolButton3"));
                    // Without the button the search ends and the query counts as cancelled.
                    if (!ok) break;
                    d->show();
                    QTest::mouseClick(ok, Qt::LeftButton);
                    // Takes the answer from the dialog itself: if the click did not accept it, the
                    // caller gets a cancel.
                    return d->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
                }
            return int(mrCancel);
        });
    }
};

// The steps build on one another: depot WD1, account C100, stock S100, bank B100 and cash box K100
// are created first and used in the documents after them. Steps 15 and 16 add up the amounts typed
// earlier, so a changed quantity or price must be changed there too.
TEST_F(WorkingDay, ANewUsersDayThroughTheKeyboardAndTheMouse)
{
    {
        SCOPED_TRACE("step 1: log in to a new demo firm");
        offerDemoFirm();
        typedLogin();
        // Everything after this needs the session, so a failed login ends the test here.
        ASSERT_EQ(session().KullaniciKodu, "99") << describe(*host).toStdString();
        ASSERT_TRUE(window->isVisible());
    }
    {
        SCOPED_TRACE("step 2: a depot on its card");
        ASSERT_TRUE(menu(QStringLiteral("0908")));
        auto* f = active<TfBaseFormDBM>();
        ASSERT_TRUE(f) << describe(*host).toStdString();
        press(f->btnyeni);
        typeField(*f, "DEPOKOD", QStringLiteral("WD1"));
        typeField(*f, "DEPOADI", QStringLiteral("Merkez Depo"));
        // Emptied just before saving, so that the check after it sees only the messages the save
        // itself brought up.
        host->clear();
        press(f->btnpost);
        EXPECT_TRUE(host->shown().isEmpty()) << describe(*host).toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT DEPOADI FROM DEPO WHERE DEPOKOD='WD1'")).toString(), "Merkez Depo");
        press(f->btnCikis);
    }
    {
        SCOPED_TRACE("step 3: an account on its card");
        host->clear();
        queryScreenOk();
        ASSERT_TRUE(menu(QStringLiteral("1605")));
        auto* f = active<TfBaseFormDBM>();
        // Compared by the class name of the meta-object, which includes the namespace.
        ASSERT_TRUE(f && QByteArray(f->metaObject()->className()) == "vx::Tfcarikart2") << describe(*host).toStdString();
        press(f->btnyeni);
        typeField(*f, "KODU", QStringLiteral("C100"));
        typeField(*f, "FIRMA", QStringLiteral("Deneme Ticaret"));
        host->clear();
        press(f->btnpost);
        EXPECT_TRUE(host->shown().isEmpty()) << describe(*host).toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT FIRMA FROM KART WHERE KODU='C100'")).toString(), "Deneme Ticaret");
    }
    {
        SCOPED_TRACE("step 4: a stock card");
        host->clear();
        queryScreenOk();
        ASSERT_TRUE(menu(QStringLiteral("090301")));
        // The account card of the step before was not closed. This works because a newly opened
        // form becomes the active window, and active() looks at that one alone.
        auto* f = active<TfBaseFormDBM>();
        ASSERT_TRUE(f) << describe(*host).toStdString();
        press(f->btnyeni);
        // No VAT rate is typed on this card, yet the invoices later come to 18 %, so the expected
        // totals rest on the rate a new card gets by itself.
        typeField(*f, "STOKKOD", QStringLiteral("S100"));
        typeField(*f, "CINSI", QStringLiteral("Vida"));
        typeField(*f, "BIRIM", QStringLiteral("ADET"));
        // The depot must exist already, which step 2 saw to.
        typeField(*f, "DEPOKOD", QStringLiteral("WD1"));
        typeField(*f, "FIREDEPO", QStringLiteral("WD1"));
        host->clear();
        press(f->btnpost);
        EXPECT_TRUE(host->shown().isEmpty()) << describe(*host).toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT CINSI FROM STOK WHERE STOKKOD='S100'")).toString(), "Vida");
    }
    // The invoices: the header typed, two lines typed into the grid, saved.
    const auto invoice = [&](const char* code, const char* evrak, const char* kind) {
        // Shared by purchase and sale, which differ only in menu code and document number. A
        // failed ASSERT in here leaves the lambda, not the test.
        SCOPED_TRACE(std::string("an invoice of kind ") + kind);
        host->clear();
        queryScreenOk();
        ASSERT_TRUE(menu(QString::fromLatin1(code)));
        auto* f = active<Tfmastdet2>();
        ASSERT_TRUE(f) << describe(*host).toStdString();
        press(f->btnyeni);
        typeField(*f, "EVRAKNO", QString::fromLatin1(evrak));
        typeField(*f, "KODU", QStringLiteral("C100"));
        typeField(*f, "DEPOKOD", QStringLiteral("WD1"));
        DataGrid& g = *f->DBGrid2;
        ASSERT_TRUE(vx::testing::typeLine(g, {{"STOKKOD", "S100"}, {"MIKTAR", "4"}, {"BIRIM", "ADET"}, {"FIYAT", "10"}}));
        // The price is typed with a decimal comma. The lines come to 4 × 10 = 40 and 6 × 12,5 =
        // 75, together 115 before VAT, which is the figure steps 15 and 16 use.
        ASSERT_TRUE(vx::testing::typeLine(g, {{"STOKKOD", "S100"}, {"MIKTAR", "6"}, {"BIRIM", "ADET"}, {"FIYAT", "12,5"}}));
        host->clear();
        press(f->btnpost);
        EXPECT_TRUE(host->shown().isEmpty()) << describe(*host).toStdString();
        // The document number stands only on the header, so the lines are reached through the
        // shared FISNO. The depot typed in the header must have arrived on both lines.
        EXPECT_EQ(dbDeri().DBConn->scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAR H JOIN STKFIS F ON F.FISNO=H.FISNO "
                                                         "WHERE F.EVRAKNO=:E AND H.STOKKOD='S100' AND H.DEPOKOD='WD1'"),
                                          {{QStringLiteral("E"), QString::fromLatin1(evrak)}})
                      .toInt(),
                  2);
        // Closed, so the second invoice starts on a form of its own.
        press(f->btnCikis);
    };
    {
        SCOPED_TRACE("step 5: a purchase invoice with two lines");
        invoice("0701", "AF-1", "Alış");
    }
    {
        SCOPED_TRACE("step 6: a sales invoice with two lines");
        invoice("0702", "SF-1", "Satış");
    }
    {
        SCOPED_TRACE("step 7: a customer's cheques into the portfolio");
        host->clear();
        ASSERT_TRUE(menu(QStringLiteral("190101")));
        auto* f = active<Tfmastdet2>();
        // This form opens on a new record at once, so there is neither a query screen to answer
        // nor a button to press for a new one.
        ASSERT_TRUE(f && f->master().State() == DataSetState::Insert) << describe(*host).toStdString();
        typeField(*f, "KODU", QStringLiteral("C100"));
        DataGrid& g = *f->DBGrid2;
        ASSERT_TRUE(vx::testing::typeLine(g, {{"BORCLU", "Müşteri A"}, {"BANKA", "Akbank"}, {"CEKNO", "C-1"}, {"TUTAR", "150"}}));
        // 150 and 75 give the 225 that both the cheques and their slip must show below.
        ASSERT_TRUE(vx::testing::typeLine(g, {{"BORCLU", "Müşteri B"}, {"BANKA", "Yapı"}, {"CEKNO", "C-2"}, {"TUTAR", "75"}}));
        host->clear();
        press(f->btnpost);
        EXPECT_TRUE(host->shown().isEmpty()) << describe(*host).toStdString();
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SUM(TUTAR) FROM CEKM WHERE CEKNO IN ('C-1','C-2')")).toDouble(), 225.0);
        // The slip's amount is nowhere typed; it has to come from the sum of its lines.
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT TUTAR FROM CEKB WHERE KODU='C100'")).toDouble(), 225.0);
        press(f->btnCikis);
    }
    {
        SCOPED_TRACE("step 8: a bank account on its card");
        host->clear();
        queryScreenOk();
        ASSERT_TRUE(menu(QStringLiteral("161103")));
        auto* f = active<TfBaseFormDBM>();
        ASSERT_TRUE(f) << describe(*host).toStdString();
        press(f->btnyeni);
        typeField(*f, "BKODU", QStringLiteral("B100"));
        typeField(*f, "BADI", QStringLiteral("Ziraat"));
        typeField(*f, "DOVKOD", QStringLiteral("TL"));
        host->clear();
        press(f->btnpost);
        EXPECT_TRUE(host->shown().isEmpty()) << describe(*host).toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT BADI FROM BANKA WHERE BKODU='B100'")).toString(), "Ziraat");
        press(f->btnCikis);
    }
    {
        SCOPED_TRACE("step 9: a bank voucher of two typed lines");
        host->clear();
        queryScreenOk();
        // Two dialogs can come up on the way to this form, the query screen and the kind chooser,
        // and both answers must be ready before the menu click.
        chooseVoucherKind("81");
        ASSERT_TRUE(menu(QStringLiteral("161101")));
        auto* f = active<Tfmastdet2i>();
        ASSERT_TRUE(f) << describe(*host).toStdString();
        press(f->btnyeni);
        // The state must be Insert before typing, otherwise the lines would go to no new voucher.
        ASSERT_EQ(f->master().State(), DataSetState::Insert) << describe(*host).toStdString();
        DataGrid& g = *f->cxGrid1;
        // Each line names the bank and the account together, so saving has to write it on both
        // sides.
        ASSERT_TRUE(vx::testing::typeLine(g, {{"BKODU", "B100"}, {"KODU", "C100"}, {"BORC", "300"}}));
        ASSERT_TRUE(vx::testing::typeLine(g, {{"BKODU", "B100"}, {"KODU", "C100"}, {"BORC", "200"}}));
        host->clear();
        press(f->btnpost);
        EXPECT_TRUE(host->shown().isEmpty()) << describe(*host).toStdString();
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SUM(TUTAR) FROM BANKAH WHERE BKODU='B100'")).toDouble(), 500.0);
        // The same 300 + 200 must appear as the account's movements; step 16 counts them as two of
        // its seven rows.
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SUM(TUTAR) FROM CARIHAR WHERE KODU='C100' AND KA='B'")).toDouble(), 500.0);
        press(f->btnCikis);
    }
    {
        SCOPED_TRACE("step 10: a cash box on its card");
        host->clear();
        queryScreenOk();
        ASSERT_TRUE(menu(QStringLiteral("161502")));
        auto* f = active<TfBaseFormDBM>();
        ASSERT_TRUE(f) << describe(*host).toStdString();
        press(f->btnyeni);
        typeField(*f, "KASAKOD", QStringLiteral("K100"));
        typeField(*f, "KASAADI", QStringLiteral("Merkez Kasa"));
        host->clear();
        press(f->btnpost);
        EXPECT_TRUE(host->shown().isEmpty()) << describe(*host).toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT KASAADI FROM KASAM WHERE KASAKOD='K100'")).toString(), "Merkez Kasa");
        press(f->btnCikis);
    }
    {
        SCOPED_TRACE("step 11: a cash collection from the account");
        host->clear();
        queryScreenOk();
        // The same chooser as for the bank voucher, answered with another kind.
        chooseVoucherKind("71");
        ASSERT_TRUE(menu(QStringLiteral("1602")));
        auto* f = active<Tfmastdet2i>();
        ASSERT_TRUE(f) << describe(*host).toStdString();
        press(f->btnyeni);
        ASSERT_EQ(f->master().State(), DataSetState::Insert) << describe(*host).toStdString();
        // The line names only the account and the amount. The check below nevertheless expects the
        // row under K100, the box created in step 10.
        ASSERT_TRUE(vx::testing::typeLine(*f->cxGrid1, {{"KODU", "C100"}, {"ALACAK", "120"}}));
        host->clear();
        press(f->btnpost);
        EXPECT_TRUE(host->shown().isEmpty()) << describe(*host).toStdString();
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SUM(TUTAR) FROM KASAH WHERE KASAKOD='K100'")).toDouble(), 120.0);
        press(f->btnCikis);
    }
    {
        SCOPED_TRACE("step 12: a quotation of two typed lines, accepted and made an order");
        // Noted before the menu click, so closeForms later closes what this step opened and leaves
        // older forms alone.
        const QList<QMdiSubWindow*> before = window->mdiArea->subWindowList();
        host->clear();
        queryScreenOk();
        ASSERT_TRUE(menu(QStringLiteral("1401")));
        auto* f = active<Tfteklif>();
        ASSERT_TRUE(f) << describe(*host).toStdString();
        // The form may already stand on a new record when it opens; the button is pressed only if
        // it does not.
        if (f->teklif.State() != DataSetState::Insert) press(f->btnyeni);
        ASSERT_EQ(f->teklif.State(), DataSetState::Insert) << describe(*host).toStdString();
        typeField(*f, "KODU", QStringLiteral("C100"));
        DataGrid& g = *f->cxGrid1;
        ASSERT_TRUE(vx::testing::typeLine(g, {{"STOKKOD", "S100"}, {"MIKTAR", "3"}, {"FIYAT", "20"}}));
        // 3 and 2 pieces make the quantity of 5 that the order is checked for after the
        // conversion.
        ASSERT_TRUE(vx::testing::typeLine(g, {{"STOKKOD", "S100"}, {"MIKTAR", "2"}, {"FIYAT", "15"}}));
        // The acceptance: the box ticked with the mouse, its date typed.
        auto* kabul = qobject_cast<QCheckBox*>(u4EkranKontrolBul(f->GirisPaneli, QStringLiteral("TEKKABUL")));
        ASSERT_TRUE(kabul && kabul->isVisible()) << "\"Kabul Edildi\" is not on the screen";
        // Clicked 8 pixels from the left edge, on the box itself. A check box reacts only over its
        // box and text, so the middle of a wide one might miss.
        QTest::mouseClick(kabul, Qt::LeftButton, {}, QPoint(8, kabul->height() / 2));
        settle();
        ASSERT_TRUE(kabul->isChecked());
        typeField(*f, "KABULTAR", QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        host->clear();
        press(f->btnpost);
        // Browse state shows that the record was posted. Its number is read only afterwards, and
        // the queries below depend on it.
        ASSERT_EQ(f->teklif.State(), DataSetState::Browse) << describe(*host).toStdString();
        const double fisno = f->teklif.FieldByName(QStringLiteral("FISNO")).value().toDouble();
        ASSERT_GT(fisno, 0);
        EXPECT_EQ(dbDeri().DBConn->scalar(QStringLiteral("SELECT COUNT(*) FROM TEKHAR WHERE FISNO=:F AND STOKKOD='S100'"),
                                          {{QStringLiteral("F"), fisno}})
                      .toInt(),
                  2);
        EXPECT_EQ(dbDeri().DBConn->scalar(QStringLiteral("SELECT TEKKABUL FROM TEKLIF WHERE FISNO=:F"), {{QStringLiteral("F"), fisno}})
                      .toString(),
                  "E");
        // F7: the order, after its question answered "Evet".
        host->clear();
        // The answer is queued before the key is sent, because the question appears while the key
        // is being handled.
        host->answer(mrYes);
        QTest::keyClick(f->GirisPaneli, Qt::Key_F7);
        settle();
        // The size is tested first, as front() on an empty list is not allowed.
        EXPECT_TRUE(host->shown().size() >= 1
                    && host->shown().front().text == QStringLiteral("Sipariş geçiş işlemine devam edecek misiniz?"))
            << describe(*host).toStdString();
        // The order is found through the quotation number it keeps in TEKREFNO, which also proves
        // the link between the two documents.
        const QVariant sipno = dbDeri().DBConn->scalar(QStringLiteral("SELECT SIPNO FROM SIPM WHERE TEKREFNO=:F AND KODU='C100'"),
                                                       {{QStringLiteral("F"), fisno}});
        // The next queries take the order number as a parameter, so without one the test stops
        // here.
        ASSERT_FALSE(sipno.isNull()) << describe(*host).toStdString();
        EXPECT_EQ(dbDeri().DBConn->scalar(QStringLiteral("SELECT COUNT(*) FROM SIPH WHERE SIPNO=:S AND STOKKOD='S100'"),
                                          {{QStringLiteral("S"), sipno}})
                      .toInt(),
                  2);
        EXPECT_DOUBLE_EQ(dbDeri().DBConn->scalar(QStringLiteral("SELECT SUM(MIKTAR) FROM SIPH WHERE SIPNO=:S"), {{QStringLiteral("S"), sipno}})
                             .toDouble(),
                         5.0);
        // The forms the conversion opened closed from their windows.
        closeForms(before);
    }
    {
        SCOPED_TRACE("step 13: a waybill of two typed lines, then its invoice");
        // As in the quotation step, this marks the forms that were open before, since the invoice
        // may bring up a form of its own.
        const QList<QMdiSubWindow*> before = window->mdiArea->subWindowList();
        host->clear();
        queryScreenOk();
        ASSERT_TRUE(menu(QStringLiteral("0802")));
        auto* f = active<Tfirsaliye>();
        ASSERT_TRUE(f) << describe(*host).toStdString();
        // Pressed only when the form has not opened on a new record by itself.
        if (f->irsm.State() != DataSetState::Insert) press(f->btnyeni);
        ASSERT_EQ(f->irsm.State(), DataSetState::Insert) << describe(*host).toStdString();
        typeField(*f, "EVRAKNO", QStringLiteral("IR-1"));
        typeField(*f, "KODU", QStringLiteral("C100"));
        typeField(*f, "DEPOKOD", QStringLiteral("WD1"));
        DataGrid& g = *f->DBGrid2;
        // 1 × 30 and 2 × 30 make 90 before VAT, the amount of the invoice made from this waybill.
        // The three pieces also lower the stock in step 16.
        ASSERT_TRUE(vx::testing::typeLine(g, {{"STOKKOD", "S100"}, {"MIKTAR", "1"}, {"BIRIM", "ADET"}, {"FIYAT", "30"}}));
        ASSERT_TRUE(vx::testing::typeLine(g, {{"STOKKOD", "S100"}, {"MIKTAR", "2"}, {"BIRIM", "ADET"}, {"FIYAT", "30"}}));
        host->clear();
        press(f->btnpost);
        ASSERT_EQ(f->irsm.State(), DataSetState::Browse) << describe(*host).toStdString();
        const QVariant irs = scalar(QStringLiteral("SELECT FISNO FROM IRSM WHERE EVRAKNO='IR-1' AND KODU='C100'"));
        ASSERT_FALSE(irs.isNull());
        // Waybill lines lie in the same table as invoice lines but are linked by IFISNO; the
        // invoice's own link, FISNO, is checked after the conversion.
        EXPECT_EQ(dbDeri().DBConn->scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAR WHERE IFISNO=:I AND STOKKOD='S100' "
                                                         "AND DEPOKOD='WD1'"),
                                          {{QStringLiteral("I"), irs}})
                      .toInt(),
                  2);
        // "Fatura Geçiş" by its key, its question answered "Evet".
        host->clear();
        // Queued before F7, whose handling brings up the question.
        host->answer(mrYes);
        QTest::keyClick(f->GirisPaneli, Qt::Key_F7);
        settle();
        // The conversion writes the number of the new invoice back to the waybill, and the
        // remaining checks start from it.
        const QVariant fat = dbDeri().DBConn->scalar(QStringLiteral("SELECT FATFISNO FROM IRSM WHERE FISNO=:I"), {{QStringLiteral("I"), irs}});
        ASSERT_GT(fat.toDouble(), 0) << describe(*host).toStdString();
        EXPECT_EQ(dbDeri().DBConn->scalar(QStringLiteral("SELECT KODU FROM STKFIS WHERE FISNO=:F"), {{QStringLiteral("F"), fat}})
                      .toString(),
                  "C100");
        // The two lines must now be reachable by the invoice number as well. Step 16 shows that
        // they were not added a second time: the stock ends at -3, while copied lines would make
        // it -6.
        EXPECT_EQ(dbDeri().DBConn->scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAR WHERE FISNO=:F AND STOKKOD='S100'"),
                                          {{QStringLiteral("F"), fat}})
                      .toInt(),
                  2);
        // Compares two values the program stored, the account's movement and the invoice total;
        // the amount itself is checked in the last step.
        EXPECT_DOUBLE_EQ(dbDeri().DBConn->scalar(QStringLiteral("SELECT SUM(TUTAR) FROM CARIHAR WHERE FISNO=:F AND KODU='C100'"),
                                                 {{QStringLiteral("F"), fat}})
                             .toDouble(),
                         dbDeri().DBConn->scalar(QStringLiteral("SELECT GENTOP FROM STKFIS WHERE FISNO=:F"), {{QStringLiteral("F"), fat}})
                             .toDouble());
        closeForms(before);
    }
    {
        SCOPED_TRACE("step 14: the account statement, its preview opened and closed");
        host->clear();
        // Filled by the handlers below through references, so these variables must stay alive
        // until the menu click has returned.
        QString page;
        bool closed = false;
        // The preview: its page read, closed with Esc.
        host->onModal(QStringLiteral("RaporOnizleme"), [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = dynamic_cast<ReportPreview*>(w)) {
                    // The order matters: shown, settled, its text read, and only then closed with
                    // Esc. This handler runs nested inside the one for the query, when "Rapor"
                    // opens the preview.
                    p->show();
                    settle();
                    page = p->pageText();
                    QTest::keyClick(p, Qt::Key_Escape);
                    closed = !p->isVisible();
                    return p->result();
                }
            return int(QDialog::Rejected);
        });
        // The query: the account typed into both ends of the range, "Rapor" by Alt+R, then "Çıkış".
        bool asked = false;
        host->onModal(QStringLiteral("Tfsorcekstre"), [&] {
            // The handler reaches the dialog through its global pointer and cancels if that is
            // null. "asked" then stays false and the check after the menu click reports it.
            if (!fsorcekstre) return int(mrCancel);
            asked = true;
            Tfsorcekstre& d = *fsorcekstre;
            d.show();
            settle();
            // Both ends of the range get the same account, which limits the statement to C100.
            for (TaComboEdit* e : {d.Edit1, d.Edit2}) {
                QWidget* input = e->focusProxy() ? e->focusProxy() : e;
                QTest::mouseClick(input, Qt::LeftButton);
                QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
                vx::testing::typeText(input, QStringLiteral("C100"));
                // Leaves the field with Tab, as a user does, so the entry is finished before the
                // next one is clicked.
                QTest::keyClick(input, Qt::Key_Tab);
                settle();
            }
            // Alt+R: a button answers its letter with an animated press, which clicks it a
            // moment later; the preview's page is there once it has.
            QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : &d;
            QTest::keyPress(at, Qt::Key_Alt, Qt::AltModifier);
            QTest::keyClick(at, Qt::Key_R, Qt::AltModifier);
            QTest::keyRelease(at, Qt::Key_Alt);
            // Keeps the events running until the preview handler has stored its text. If that
            // never happens the wait ends after its time limit and the check fails instead of
            // hanging.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !page.isEmpty(); })) << "Alt+R pressed \"Rapor\"";
            QTest::mouseClick(d.btnCikis, Qt::LeftButton);
            return d.result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
        });
        // Query and preview both run inside this click, so their results are complete when it
        // returns.
        ASSERT_TRUE(menu(QStringLiteral("162110")));
        EXPECT_TRUE(asked) << describe(*host).toStdString();
        EXPECT_TRUE(page.startsWith(QStringLiteral("Sayfa 1"))) << page.toStdString() << " " << describe(*host).toStdString();
        EXPECT_TRUE(closed) << "the preview closed with Esc";
    }
    {
        SCOPED_TRACE("step 15: the day's documents into the ledger, then the trial balance");
        const QList<QMdiSubWindow*> before = window->mdiArea->subWindowList();
        // One integration screen from the menu: the month of the day's documents typed over
        // the screen's previous month, "Listele" and "Muhasebe Fişlerini Oluştur" clicked,
        // the screen left with "Çıkış". The count of rows it listed.
        const QDate bugun = session().OturumTarihi.date();
        // First day of the month of the session date, not of the computer's clock. The last day is
        // found by adding the month's length less one: in a month of 30 days, the 1st plus 29
        // gives the 30th.
        const QDate ilk(bugun.year(), bugun.month(), 1);
        // Returns -1 when the screen could not be opened, a count no caller expects. As the lambda
        // returns a value it cannot use ASSERT, so it reports with ADD_FAILURE and returns.
        const auto entegre = [&](const char* code) -> int {
            SCOPED_TRACE(std::string("integration ") + code);
            host->clear();
            if (!menu(QString::fromLatin1(code))) return -1;
            auto* f = active<TfmhEntegrasyon>();
            if (!f) {
                ADD_FAILURE() << describe(*host).toStdString();
                return -1;
            }
            for (auto [e, gun] : {std::pair{f->aDateEdit1, ilk}, std::pair{f->aDateEdit2, ilk.addDays(ilk.daysInMonth() - 1)}}) {
                QTest::mouseClick(e, Qt::LeftButton);
                QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
                vx::testing::typeText(e, gun.toString(QStringLiteral("dd.MM.yyyy")));
                // Tab finishes the entry in the date field before the next click.
                QTest::keyClick(e, Qt::Key_Tab);
            }
            settle();
            // The dates are checked before the listing, so a typing problem does not look like
            // missing documents.
            EXPECT_EQ(f->aDateEdit1->date(), ilk);
            EXPECT_EQ(f->aDateEdit2->date(), ilk.addDays(ilk.daysInMonth() - 1));
            QTest::mouseClick(f->btnlistele, Qt::LeftButton);
            settle();
            // Counted before the vouchers are created, since that may change the list. A grid
            // without a model counts as empty.
            const int listed = f->cxGrid_Ent->model() ? f->cxGrid_Ent->model()->rowCount() : 0;
            QTest::mouseClick(f->btnfisolustur, Qt::LeftButton);
            settle();
            EXPECT_TRUE(host->shown().isEmpty()) << describe(*host).toStdString();
            // Both sides are yes or no: rows listed must lead to at least one voucher, and an
            // empty list to none. The number of vouchers per row is left open.
            EXPECT_EQ(f->calisma().yazilanFisAdedi() > 0, listed > 0) << "a voucher for what was listed";
            press(f->ToolButton8);
            return listed;
        };
        // The cash collection is a current-account movement; the bank voucher's two lines,
        // the cheque slip, the purchase invoice, and the sales invoice with the waybill's.
        EXPECT_EQ(entegre("221501"), 1);
        // The two lines of the one bank voucher are listed separately.
        EXPECT_EQ(entegre("221502"), 2);
        EXPECT_EQ(entegre("221503"), 1);
        EXPECT_EQ(entegre("221506"), 1);
        // The sales invoice of step 6 and the one made from the waybill in step 13.
        EXPECT_EQ(entegre("221507"), 2);
        // Every document of the day went to a voucher, and no row twice: a second run lists nothing.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM STKFIS WHERE KODU='C100' AND COALESCE(MHFISNO,0)=0")).toInt(), 0);
        // A missing voucher number may be NULL or 0, and COALESCE treats both as not yet posted.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM BANKAH WHERE BKODU='B100' AND COALESCE(MHFISNO,0)=0")).toInt(), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CEKB WHERE KODU='C100' AND COALESCE(MHFISNO,0)=0")).toInt(), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CARIHAR WHERE KODU='C100' AND KASAKOD='K100' "
                                        "AND COALESCE(MHFISNO,0)=0"))
                      .toInt(),
                  0);
        // The second run also goes through the check in the lambda that no voucher is written for
        // an empty list.
        EXPECT_EQ(entegre("221507"), 0);
        // The vouchers: each balances, its header carries its lines' totals, and the lines
        // carry the day's amounts, each once on each side.
        const int fisler = scalar(QStringLiteral("SELECT COUNT(*) FROM MHFISM")).toInt();
        // Five screens listed rows, and each had to write at least one voucher. More are allowed,
        // as the grouping of rows into vouchers is not tested here.
        EXPECT_GE(fisler, 5);
        // Counts the vouchers whose two sides differ by more than half a hundredth, which leaves
        // room for floating-point remainders.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT FISNO FROM MHFISH GROUP BY FISNO "
                                        "HAVING ABS(SUM(BORCTL) - SUM(ALACAKTL)) > 0.005) X"))
                      .toInt(),
                  0)
            << "a voucher that does not balance";
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM MHFISM M WHERE ABS(M.TBORCTL - (SELECT SUM(H.BORCTL) FROM MHFISH H "
                                        "WHERE H.FISNO=M.FISNO)) > 0.005 OR ABS(M.TALACAKTL - (SELECT SUM(H.ALACAKTL) "
                                        "FROM MHFISH H WHERE H.FISNO=M.FISNO)) > 0.005"))
                      .toInt(),
                  0)
            << "a header whose totals are not its lines'";
        // Cash 120, bank 500 and cheques 225, then the purchase and the sale at 115 × 1.18 =
        // 135.70 each and the waybill's invoice at 90 × 1.18 = 106.20, together 1222.60.
        const double gun = 120 + 500 + 225 + 115 * 1.18 + 115 * 1.18 + 90 * 1.18;
        const double borc = scalar(QStringLiteral("SELECT SUM(BORCTL) FROM MHFISH")).toDouble();
        const double alacak = scalar(QStringLiteral("SELECT SUM(ALACAKTL) FROM MHFISH")).toDouble();
        // Both sides are compared with the typed amounts, not just with each other, so a document
        // posted twice would be noticed although its voucher balances.
        EXPECT_NEAR(borc, gun, 0.005);
        EXPECT_NEAR(alacak, gun, 0.005);
        // The trial balance lists the posted accounts, its totals line the vouchers' totals.
        host->clear();
        ASSERT_TRUE(menu(QStringLiteral("220901")));
        auto* m = active<Tfmhmizann>();
        ASSERT_TRUE(m) << describe(*host).toStdString();
        QTest::mouseClick(m->tbListe, Qt::LeftButton);
        settle();
        EXPECT_TRUE(m->listeSayfasinda()) << describe(*host).toStdString();
        EXPECT_GT(m->cxGrid1->model()->rowCount(), 0);
        // Finds a column by its field name, so the test does not depend on the order of the
        // columns; -1 means there is none.
        const auto sutun = [&](const char* field) {
            const QList<GridColumnDef>& c = m->cxGrid1->gridDef().columns;
            for (int i = 0; i < c.size(); ++i)
                if (c[i].fieldName == QLatin1String(field)) return i;
            return -1;
        };
        const int b = sutun("BORC"), a = sutun("ALACAK");
        // The positions are used as column numbers right after this, so a missing column must end
        // the test.
        ASSERT_TRUE(b >= 0 && a >= 0);
        // The footer holds text, so the expected 1222.60 is put through the number format before
        // comparing.
        EXPECT_EQ(m->cxGrid1->footerText(b), formatNumber(gun, QStringLiteral(",0.00")));
        EXPECT_EQ(m->cxGrid1->footerText(a), formatNumber(gun, QStringLiteral(",0.00")));
        closeForms(before);
    }
    {
        SCOPED_TRACE("step 16: the day's rows and balances");
        // The invoices with the card's 18 % VAT: bought 4 × 10 + 6 × 12,5 and sold the same,
        // then 3 × 30 on the invoiced waybill.
        const double alis = 115 * 1.18, satis = 115 * 1.18, irsFatura = 90 * 1.18;
        // For sums only: a NULL result turns into 0 and so misses the expected amount.
        const auto sum = [&](const char* sql) { return scalar(QString::fromLatin1(sql)).toDouble(); };
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM STKFIS WHERE KODU='C100'")).toInt(), 3);
        // 135.70 + 135.70 + 106.20 = 377.60 over the three invoices.
        EXPECT_NEAR(sum("SELECT SUM(GENTOP) FROM STKFIS WHERE KODU='C100'"), alis + satis + irsFatura, 0.005);
        // The account: debited by the two sales, credited by the purchase, the cheques, the
        // bank and the cash.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CARIHAR WHERE KODU='C100'")).toInt(), 7);
        // The two sales: 135.70 + 106.20 = 241.90. Together with the credit side below, this
        // accounts for the seven rows: three invoices, one cheque slip, two bank lines and one
        // cash line.
        EXPECT_NEAR(sum("SELECT SUM(TUTAR) FROM CARIHAR WHERE KODU='C100' AND BA='B'"), satis + irsFatura, 0.005);
        // The purchase and the payments: 135.70 + 225 + 500 + 120 = 980.70.
        EXPECT_NEAR(sum("SELECT SUM(TUTAR) FROM CARIHAR WHERE KODU='C100' AND BA='A'"), alis + 225 + 500 + 120, 0.005);
        // Debit less credit, 241.90 - 980.70 = -738.80. The 845 is the sum of cheques, bank and
        // cash.
        EXPECT_NEAR(sum("SELECT SUM(CASE WHEN BA='B' THEN TUTAR ELSE -TUTAR END) FROM CARIHAR WHERE KODU='C100'"),
                    satis + irsFatura - alis - 845, 0.005);
        // The stock: ten bought, ten sold on the invoice and three on the waybill, all in WD1.
        EXPECT_DOUBLE_EQ(sum("SELECT SUM(CASE WHEN GC='G' THEN MIKTAR ELSE -MIKTAR END) FROM STOKHAR WHERE STOKKOD='S100' "
                             "AND DEPOKOD='WD1'"),
                         -3.0);
        // No movement of this stock may lie in another depot or carry none; COALESCE makes a NULL
        // depot count as a wrong one.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM STOKHAR WHERE STOKKOD='S100' AND COALESCE(DEPOKOD, '')<>'WD1'"))
                      .toInt(),
                  0);
        // The cash box took the collection in, the bank account the voucher's 500, the
        // portfolio holds the two cheques.
        EXPECT_DOUBLE_EQ(sum("SELECT SUM(CASE WHEN BA='A' THEN TUTAR ELSE -TUTAR END) FROM KASAH WHERE KASAKOD='K100'"), 120.0);
        // The signs are the reverse of the cash box: there BA 'A' adds to the balance, here 'B'
        // does.
        EXPECT_DOUBLE_EQ(sum("SELECT SUM(CASE WHEN BA='B' THEN TUTAR ELSE -TUTAR END) FROM BANKAH WHERE BKODU='B100'"), 500.0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CEKM WHERE CEKNO IN ('C-1','C-2')")).toInt(), 2);
    }
}

// Forms whose entry pages are placed by their screen design open large enough for their
// layout and for every control of the page, within the work area: not at the base form's
// 600 × 460 with the right half of the card cut off.
TEST_F(WorkingDay, FormsOpenLargeEnoughForTheirEntryPages)
{
    // The test has its own fixture with a new firm and login, and uses nothing from the day above.
    offerDemoFirm();
    typedLogin();
    ASSERT_EQ(session().KullaniciKodu, "99") << describe(*host).toStdString();
    // The area the forms can occupy, taken from the viewport and not from the main window, whose
    // menu bar is not part of it.
    const QSize room = window->mdiArea->viewport()->size();
    for (const char* code : {"1605", "0206", "1306", "1501", "1311"}) {
        SCOPED_TRACE(code);
        const QList<QMdiSubWindow*> before = window->mdiArea->subWindowList();
        host->clear();
        queryScreenOk();
        ASSERT_TRUE(menu(QString::fromLatin1(code)));
        auto* f = active<TfBaseFormDBM>();
        ASSERT_TRUE(f) << describe(*host).toStdString();
        QMdiSubWindow* sub = window->mdiArea->activeSubWindow();
        // What the window adds around its form, that is its borders and title bar.
        const QSize frame = sub->size() - f->size();
        // The window must offer the form's size hint plus the frame, but no more than the work
        // area has. With a hint of 900 and a frame of 8, a room of 1200 asks for at least 908 and
        // a room of 800 only for 800.
        EXPECT_TRUE(sub->width() >= std::min(room.width(), f->sizeHint().width() + frame.width())
                    && sub->height() >= std::min(room.height(), f->sizeHint().height() + frame.height()))
            << sub->width() << "x" << sub->height() << " for a hint of " << f->sizeHint().width() << "x"
            << f->sizeHint().height();
        EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(sub->geometry())) << "outside the work area";
        // The entry page of a new record: every placed control inside the page.
        if (f->PageControl1->currentWidget() != f->TabSheet1) press(f->btnyeni);
        // The controls are measured on the entry page, which has to be the current one for its
        // layout to count.
        ASSERT_EQ(f->PageControl1->currentWidget(), f->TabSheet1) << describe(*host).toStdString();
        QWidget* page = f->GirisPaneli;
        ASSERT_TRUE(page && page->isVisible());
        // childrenRect encloses the visible children only, so controls the form hides on purpose
        // do not fail the check.
        EXPECT_TRUE(page->rect().contains(page->childrenRect()))
            << "controls up to " << page->childrenRect().right() << "," << page->childrenRect().bottom() << " on a page of "
            << page->width() << "x" << page->height();
        // Must be ready before the form is closed, as the question comes up during the closing.
        host->answer(mrNo); // the untouched new record not saved
        closeForms(before);
        // A form that closed without asking leaves the answer unused; dropped here, it cannot
        // answer a question of the next form.
        host->dropAnswers();
    }
}

} // namespace
