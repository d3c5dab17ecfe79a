/*
 * Tests the report designer at three levels: the routines that read, check and write a design, the
 * TfRaporDizayn window driven by clicks and mouse events, and the label dialog that opens it.
 * Delivered designs are in YRAPHARM and the firm's own in YRAPHAR; reading prefers the firm's rows
 * and falls back to the delivered ones. Window tests hand a lambda to design(), which runs it
 * while the modal window is up and answers the code saved under. Replies to message boxes are
 * queued on the host before the click that asks for them.
 */
#include "reporting/rapordizayn.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/ui/dialoghost.h"
#include "reporting/mrsetiketsor.h"
#include "testing/scripteddialoghost.h"
#include "testing/sessionscope.h"
#include "testing/testfirm.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace vx;

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// QString, the global one. Inside the anonymous namespace below it would not be found, and
// failures would print unreadable values.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The delivered barcode label and account label designs, the firm's own layouts empty.
class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tables must exist before the delivered rows are copied into them.
        firm.createTables({"PARL", "YRAPHARM", "YRAPHAR", "NOLAR"});
        vx::testing::copyDeliveredRows(firm.db(), "YRAPHARM", "RKODU in ('stok_barkod','cari_etiket')");
        scope = std::make_unique<vx::testing::SessionScope>(firm.db());
    }

    // The stored rows of a layout: kind, name, type, pairs and decimals, in order.
    QStringList rows(const char* table, const QString& kod)
    {
        // A table name cannot be a bound parameter, so it is put into the text while the code is
        // bound. RAPHARNO sorts the rows but is not part of the output, so a copy with other
        // numbers still compares equal.
        QStringList out;
        Query q(firm.db(), QStringLiteral("select SECTIP, SADI, TIP, SAHA, GETDEC from %1 where RKODU=:K and "
                                          "SECDIZ='R' order by RAPHARNO")
                               .arg(QLatin1String(table)));
        q.bind(QStringLiteral("K"), kod);
        q.exec();
        while (q.next())
            out << QStringList{q.text("SECTIP"), q.text("SADI"), q.text("TIP"), q.text("SAHA"), q.text("GETDEC")}.join(u'/');
        return out;
    }
    // Counts the rows of all codes, so zero means that nothing was saved under any name.
    int ownRows() { return firm.db().scalar(QStringLiteral("select count(*) from YRAPHAR")).toInt(); }

    // Opens the designer on the code; `inside` runs while it is up. Answers the code saved under.
    QString design(const QString& kod, const std::function<void(TfRaporDizayn&)>& inside)
    {
        // The callback has to be registered first, because raporDizaynAc() returns only after the
        // window has closed.
        host.onModal("fRaporDizayn", [&] {
            inside(*TfRaporDizayn::shown);
            // Ends the modal run whatever the lambda did. The code that design() answers comes
            // from saving, not from this result.
            return int(mrCancel);
        });
        return raporDizaynAc(kod, nullptr);
    }

    // Answers -1 for an unknown name. Positions shift when elements are added or deleted, so look
    // the index up again after such a step.
    static int index(const TfRaporDizayn& f, const QString& ad)
    {
        for (int i = 0; i < f.Ogeler.size(); ++i)
            if (f.Ogeler[i].Ad == ad) return i;
        return -1;
    }
    // Types a value into the property row of that name, as a user edits the table.
    static void type(TfRaporDizayn& f, const QString& property, const QString& value)
    {
        for (int r = 0; r < f.ozellik->rowCount(); ++r)
            if (f.ozellik->item(r, 0) && f.ozellik->item(r, 0)->text() == property) {
                f.ozellik->item(r, 1)->setText(value);
                return;
            }
        const int last = f.ozellik->rowCount() - 1; // the empty row adds a pair
        // The value goes in before the name, so the pair is already complete when the name
        // arrives.
        f.ozellik->item(last, 1)->setText(value);
        f.ozellik->item(last, 0)->setText(property);
    }
    static void mouse(QWidget* w, QEvent::Type t, QPoint at)
    {
        // On release no button is held any more, so the button state is empty; press and move
        // report the left button as down, which makes the move a drag.
        QMouseEvent e(t, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::LeftButton,
                      t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }

    // Members are destroyed in reverse order. The session scope was built on firm.db(), so firm
    // must be declared before it and outlive it.
    vx::testing::TempFirm firm;
    std::unique_ptr<vx::testing::SessionScope> scope;
    vx::testing::ScriptedDialogHost host;
};

TEST_F(DesignerTest, SavingUnchangedWritesTheDeliveredRowsAsTheFirmsOwn)
{
    const QStringList delivered = rows("YRAPHARM", "stok_barkod");
    // Guards against comparing two empty lists, which would pass without having tested anything.
    ASSERT_GE(delivered.size(), 4);
    // Starts as true so that the check for false proves that the call set it.
    bool own = true;
    const QList<RaporDizaynOgesi> e = raporDizaynOgeleriOku(firm.db(), "stok_barkod", &own);
    EXPECT_FALSE(own);
    raporDizaynYaz(firm.db(), "stok_barkod", e);
    EXPECT_EQ(rows("YRAPHAR", "stok_barkod"), delivered);
    raporDizaynOgeleriOku(firm.db(), "stok_barkod", &own);
    EXPECT_TRUE(own);
    // Saved twice: replaced, not added.
    raporDizaynYaz(firm.db(), "stok_barkod", e);
    EXPECT_EQ(ownRows(), delivered.size());
    // Compares two ways to the same design: one read back from the stored rows, one built straight
    // from the element list.
    EXPECT_EQ(raporDizayniOku(firm.db(), "stok_barkod").nesne("Memo1")->W,
              raporDizayniOgelerden("stok_barkod", e).nesne("Memo1")->W);
}

TEST_F(DesignerTest, AnEditedPropertyIsSavedAndPrintsFromTheFirmsLayout)
{
    const int x = raporDizayniOku(firm.db(), "stok_barkod").nesne("Memo1")->X;
    const QString saved = design("stok_barkod", [&](TfRaporDizayn& f) {
        EXPECT_EQ(f.windowTitle(), "Rapor Dizaynı - stok_barkod");
        EXPECT_EQ(f.lblDurum->text(), "Teslim edilen dizayn");
        // The tree names the report, its band and the objects with their fields.
        EXPECT_FALSE(f.agac->findItems("Memo1 [STOKKOD]", Qt::MatchExactly | Qt::MatchRecursive).isEmpty());
        // Selects through the tree as a user would, so this also covers the step from the tree
        // item to Secili, which f.sec() skips.
        f.agac->setCurrentItem(f.agac->findItems("Memo1 [STOKKOD]", Qt::MatchExactly | Qt::MatchRecursive).first());
        // A failed ASSERT returns from the lambda only; the window still closes and the rest of
        // the test runs on.
        ASSERT_EQ(f.Secili, index(f, "Memo1"));
        type(f, "x", QString::number(x + 12));
        type(f, "color", "FF0000"); // a new pair through the empty last row
        EXPECT_TRUE(f.Degisti);
        f.btnKaydet->click();
        EXPECT_FALSE(f.Degisti);
        EXPECT_EQ(f.lblDurum->text(), "Dizayn kaydedildi: stok_barkod");
    });
    EXPECT_EQ(saved, "stok_barkod");
    // A successful save is reported in lblDurum alone, without a message box.
    EXPECT_TRUE(host.texts().isEmpty()) << host.texts().join(" | ").toStdString();
    const RaporDizayni d = raporDizayniOku(firm.db(), "stok_barkod");
    EXPECT_EQ(d.nesne("Memo1")->X, x + 12);
    EXPECT_EQ(d.nesne("Memo1")->Renk, "FF0000");
    // The delivered layout stays as it was.
    EXPECT_TRUE(rows("YRAPHARM", "stok_barkod").join("").contains(QStringLiteral("x=%1|").arg(x)));
}

TEST_F(DesignerTest, DraggingMovesAndSizesAnObjectAndLeavingWithoutSavingWritesNothing)
{
    design("stok_barkod", [&](TfRaporDizayn& f) {
        const int i = index(f, "Memo1");
        f.sec(i);
        const RaporDizaynOgesi before = f.Ogeler[i];
        const QRect r = f.sayfa->ogeAlani(i);
        // An element without an area on the page would give a null rectangle, and the mouse events
        // would land somewhere else.
        ASSERT_FALSE(r.isNull());
        mouse(f.sayfa, QEvent::MouseButtonPress, r.center());
        // A move of 10 by 5 pixels must change x by 10 and y by 5, so the page is expected to work
        // at one unit per pixel.
        mouse(f.sayfa, QEvent::MouseMove, r.center() + QPoint(10, 5));
        mouse(f.sayfa, QEvent::MouseButtonRelease, r.center() + QPoint(10, 5));
        EXPECT_EQ(f.Ogeler[i].deger("x").toInt(), before.deger("x").toInt() + 10);
        EXPECT_EQ(f.Ogeler[i].deger("y").toInt(), before.deger("y").toInt() + 5);
        EXPECT_EQ(f.Ogeler[i].deger("w"), before.deger("w"));
        // The sizing corner at the bottom right.
        const QRect moved = f.sayfa->ogeAlani(i);
        // A point just inside the corner starts sizing instead of moving: w grows by 15 while x
        // keeps the value from the first drag.
        const QPoint corner = moved.bottomRight() - QPoint(1, 1);
        mouse(f.sayfa, QEvent::MouseButtonPress, corner);
        mouse(f.sayfa, QEvent::MouseMove, corner + QPoint(15, 0));
        mouse(f.sayfa, QEvent::MouseButtonRelease, corner + QPoint(15, 0));
        EXPECT_EQ(f.Ogeler[i].deger("w").toInt(), before.deger("w").toInt() + 15);
        EXPECT_EQ(f.Ogeler[i].deger("x").toInt(), before.deger("x").toInt() + 10);
        EXPECT_TRUE(f.Degisti);
        // Cancel must leave both the window and the unsaved changes in place, which is why the
        // second click asks the same question again.
        host.answer(mrCancel); // "kaydedilsin mi?" Vazgeç: stays open
        f.btnCikis->click();
        EXPECT_TRUE(f.Degisti);
        host.answer(mrNo);
        f.btnCikis->click();
    });
    EXPECT_EQ(host.texts(), QStringList(2, "Dizayndaki değişiklikler kaydedilsin mi?"));
    EXPECT_EQ(ownRows(), 0);
}

TEST_F(DesignerTest, AFaultyDesignIsRefusedWithItsMessageAndNothingIsWritten)
{
    // With "text=" in front, this value alone takes 255 characters, so the object's other pairs
    // push it over the limit.
    const QString longText(250, u'a');
    const struct {
        const char* object;
        const char* property;
        QString value;
        QString message;
    } cases[] = {
        {"Memo1", "band", "Yok", "\"Memo1\" nesnesinin bandı \"Yok\" dizaynda yok."},
        {"Memo1", "Ad", "Shape1", "\"Shape1\" adı iki kez kullanılmış."},
        {"Memo1", "Ad", "", "Adı boş bir bant ya da nesne var."},
        {"Memo1", "text", "a|b", "\"Memo1\" ögesinin \"text\" özelliğinde '|' kullanılamaz."},
        {"Memo1", "x", "on", "\"Memo1\" ögesinin \"x\" özelliği tam sayı olmalı."},
        {"Memo1", "h", "-3", "\"Memo1\" ögesinin \"h\" özelliği tam sayı olmalı."},
        {"MasterData1", "colw", "2,5", "\"MasterData1\" ögesinin \"colw\" özelliği tam sayı olmalı."},
        {"Memo1", "text", longText, "\"Memo1\" ögesinin özellikleri 255 karakteri aşıyor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Clears the messages of the previous case, because the check below looks at the first
        // text only.
        host.clear();
        design("stok_barkod", [&](TfRaporDizayn& f) {
            f.sec(index(f, c.object));
            // Sets a property of the selected element, so sec() has to come first.
            f.ozellikAta(c.property, c.value);
            f.btnKaydet->click();
            // A refused save keeps the change mark, so leaving asks again and needs the "no"
            // queued below.
            EXPECT_TRUE(f.Degisti);
            host.answer(mrNo);
            f.btnCikis->click();
        });
        ASSERT_FALSE(host.texts().isEmpty());
        // Compares the beginning only, since the message about the length goes on after the part
        // given in the table.
        EXPECT_TRUE(host.texts().first().startsWith(c.message)) << host.texts().first().toStdString();
        EXPECT_EQ(ownRows(), 0);
    }
    // The same check before any write of the headless routine.
    QList<RaporDizaynOgesi> e = raporDizaynOgeleriOku(firm.db(), "stok_barkod");
    // The report row is the first element, so removing it leaves a design without one.
    e.removeFirst();
    EXPECT_EQ(raporDizaynKontrol("stok_barkod", e), "stok_barkod dizaynının rapor satırı yok.");
    EXPECT_THROW(raporDizaynYaz(firm.db(), "stok_barkod", e), std::exception);
    EXPECT_EQ(ownRows(), 0);
}

TEST_F(DesignerTest, BandsAndObjectsAreAddedAndDeletedWithTheirObjects)
{
    design("stok_barkod", [&](TfRaporDizayn& f) {
        // The new object goes onto the band that is selected. With the report selected there is
        // none, and the click only gives a message.
        f.sec(0); // the report itself has no band
        f.btnNesne->click();
        EXPECT_EQ(host.lastText(), "Nesne eklemek için önce bir bant seçiniz.");
        // Adding a band also selects it, so the next click on btnNesne puts its object there.
        f.btnBant->click();
        const int band = index(f, "Band1");
        ASSERT_GE(band, 0);
        EXPECT_EQ(f.Secili, band);
        EXPECT_EQ(f.Ogeler[band].deger("data"), "frxDB1");
        const qsizetype before = f.Ogeler.size();
        f.btnNesne->click();
        ASSERT_EQ(f.Ogeler.size(), before + 1);
        // The name is kept because the selection and the positions change in the following steps.
        const QString memo = f.Ogeler[f.Secili].Ad;
        EXPECT_TRUE(memo.startsWith("Memo"));
        EXPECT_EQ(f.Ogeler[f.Secili].deger("band"), "Band1");
        // A renamed band takes its objects along.
        f.sec(band);
        // Objects refer to their band by name. If the rename did not reach them, the save below
        // would be refused for a missing band.
        f.ozellikAta("Ad", "Alt");
        EXPECT_EQ(f.Ogeler[index(f, memo)].deger("band"), "Alt");
        f.btnKaydet->click();
        const RaporDizayni d = raporDizayniOku(firm.db(), "stok_barkod");
        ASSERT_NE(d.bant("Alt"), nullptr);
        EXPECT_EQ(d.bant("Alt")->Nesneler.size(), 1);
        f.sec(index(f, "Alt"));
        // Deleting a band asks first, since the objects on it go too; the memo must disappear
        // together with "Alt".
        host.answer(mrYes);
        f.btnSil->click();
        EXPECT_EQ(index(f, "Alt"), -1);
        EXPECT_EQ(index(f, memo), -1);
        f.btnKaydet->click();
        f.btnCikis->click();
    });
    EXPECT_TRUE(host.texts().contains("\"Alt\" bandı ve üzerindeki nesneler silinsin mi?"));
    EXPECT_EQ(raporDizayniOku(firm.db(), "stok_barkod").bant("Alt"), nullptr);
    // After adding, renaming, deleting and saving again, the firm's rows must match the delivered
    // ones with nothing left over.
    EXPECT_EQ(rows("YRAPHAR", "stok_barkod"), rows("YRAPHARM", "stok_barkod"));
}

TEST_F(DesignerTest, SaveAsTakesANewBareNameAndTheDefaultComesBack)
{
    const QString saved = design("stok_barkod", [&](TfRaporDizayn& f) {
        f.sec(index(f, "Memo1"));
        f.ozellikAta("x", "30");
        // A name with path characters is refused.
        host.answerInput("../etiket");
        f.btnFarkliKaydet->click();
        // This name exists only among the delivered designs, yet it counts as taken.
        host.answerInput("cari_etiket");
        f.btnFarkliKaydet->click();
        // Neither refused name may have written anything.
        EXPECT_EQ(ownRows(), 0);
        host.answerInput("benim_etiket");
        f.btnFarkliKaydet->click();
        EXPECT_EQ(f.windowTitle(), "Rapor Dizaynı - benim_etiket");
        // A design of the firm's own has no delivered state to go back to.
        f.btnVarsayilan->click();
        f.btnCikis->click();
    });
    const QStringList t = host.texts();
    // Exactly three messages: two refused names and the missing delivered state. The successful
    // save and the closing that followed asked nothing.
    ASSERT_EQ(t.size(), 3);
    EXPECT_TRUE(t[0].startsWith("Dizayn adı en çok 30 karakter olabilir"));
    EXPECT_EQ(t[1], "\"cari_etiket\" adlı bir dizayn zaten var.\r\nLütfen başka bir isim veriniz.");
    EXPECT_EQ(t[2], "\"benim_etiket\" dizaynının teslim edilen hali yok.");
    EXPECT_EQ(saved, "benim_etiket");
    EXPECT_EQ(raporDizayniOku(firm.db(), "benim_etiket").nesne("Memo1")->X, 30);
    // The changed x went into the copy only; the design it started from still has no rows of the
    // firm's own.
    EXPECT_TRUE(rows("YRAPHAR", "stok_barkod").isEmpty());

    // The firm's own copy of a delivered design goes back to the delivered one.
    host.clear();
    design("stok_barkod", [&](TfRaporDizayn& f) {
        f.sec(index(f, "Memo1"));
        f.ozellikAta("x", "31");
        f.btnKaydet->click();
        EXPECT_EQ(f.lblDurum->text(), "Dizayn kaydedildi: stok_barkod");
        // Going back to the delivered design deletes the firm's rows, so it asks first, and "no"
        // must keep them.
        host.answer(mrNo);
        f.btnVarsayilan->click();
        EXPECT_FALSE(rows("YRAPHAR", "stok_barkod").isEmpty());
        host.answer(mrYes);
        f.btnVarsayilan->click();
        // After "yes" the window has loaded the delivered elements again, so the edited 31 is gone
        // from the screen as well as from the table.
        EXPECT_NE(f.Ogeler[index(f, "Memo1")].deger("x"), "31");
        EXPECT_EQ(f.lblDurum->text(), "Teslim edilen dizayn");
        f.btnCikis->click();
    });
    EXPECT_TRUE(rows("YRAPHAR", "stok_barkod").isEmpty());
    // Resetting one code must not touch the firm's other designs.
    EXPECT_EQ(raporDizaynOgeleriOku(firm.db(), "benim_etiket").size(), rows("YRAPHARM", "stok_barkod").size());
}

TEST_F(DesignerTest, TheLabelDialogOpensTheDesignerAndTakesTheCopy)
{
    QTemporaryDir dir;
    // The system folder is a new, empty one, so files on the machine cannot influence the result.
    session().SistemKlasoru = dir.path();
    design("nothing_here", [](TfRaporDizayn&) { ADD_FAILURE() << "no layout: no designer"; });
    EXPECT_EQ(host.lastText(), "nothing_here rapor dizaynı bulunamadı.");

    Tfmrsetiketsor f;
    // The label kind must be set before FormShow(), which chooses the proposed design from it.
    f.EtiketTuru = "KART";
    f.FormShow();
    // isVisible() is true only once the parent window is shown, so the checks below need this
    // call.
    f.show();
    EXPECT_TRUE(f.btnDizayn->isVisible());
    EXPECT_TRUE(f.Memo1->isVisible());
    ASSERT_EQ(f.Edit12->text(), "cari_etiket.fr3");
    // Registered directly and not through design(), because here the dialog's own button opens the
    // designer.
    host.onModal("fRaporDizayn", [&] {
        TfRaporDizayn& d = *TfRaporDizayn::shown;
        EXPECT_EQ(d.Kod, "cari_etiket");
        host.answerInput("cari_etiket2");
        d.btnFarkliKaydet->click();
        return int(mrCancel);
    });
    f.btnDizayn->click();
    // The dialog works with the file name and the designer with the bare code: ".fr3" is dropped
    // on the way in and added again to the new name. The copy is taken over although the designer
    // closed with cancel.
    EXPECT_EQ(f.Edit12->text(), "cari_etiket2.fr3");
    EXPECT_FALSE(rows("YRAPHAR", "cari_etiket2").isEmpty());
}

} // namespace
