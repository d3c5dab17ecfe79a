// The rights editor driven through its handlers: loading a user, the subtree toggle, the
// parent check, the save in one transaction, leaving a changed user, the copy, all-yes /
// all-no, and the two spreadsheet overviews read back from their files.
#include "admin/yetkihak.h"

#include "admin/registerforms.h"
#include "core/db/dberror.h"
#include "core/tests/businessfixture.h"
#include "framework/registerforms.h"
#include "framework/seams.h"
#include "framework/tests/xlsxread.h"
#include "framework/u4listac.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>

#include <ostream>

// Has to stay in the global namespace beside QString, or GoogleTest's argument-dependent lookup
// will not find it when it prints a failed comparison.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;
using vx::testing::readXlsx;

namespace {

// Compared character for character, line breaks included. Leaving a user and closing the form must
// both ask with this same text.
const QString kDegisti = QStringLiteral("Kullanıcı yetkilerinde değişiklik yapılmış.\r\n\r\nKayıt etmek istiyor musunuz?");

// Holds a small menu with users in contrasting states: 5 is granted everything, 8 is mostly
// refused and lacks a row for M_CARI_KART, and W has no rights rows at all. The helpers turn the
// stored rights and the rights held in the form into strings of one format, so a test can compare
// either with a literal.
class YetkiHak : public vx::testing::BusinessTest {
protected:
    YetkiHak() : BusinessTest({"KULLAN", "YETKI", "YETKIH", "YETKIHM", "YMENUSYS"})
    {
        // 99 is the user the grid leaves out and the copy list excludes, and the overviews show it
        // as holder of every item.
        scope.user(QStringLiteral("99"));
        // MENU_SIRA takes two digits a level, so sorting it as text gives tree order: 01, 0101,
        // 010101, 0102, 02, 0201. The separator row is there to prove that it reaches neither the
        // tree nor the overviews.
        const struct {
            int id, parent;
            const char *sira, *adi, *modul;
        } menu[] = {{1, 0, "01", "Stok", "M_STOK"},
                    {2, 1, "0101", "Stok Kartları", "M_STOK_KART"},
                    {3, 2, "010101", "Kart Raporu", "M_STOK_RAPOR"},
                    {4, 1, "0102", "-", "MENU_SEPARATOR"},
                    {5, 0, "02", "Cari", "M_CARI"},
                    {6, 5, "0201", "Cari Kartlar", "M_CARI_KART"}};
        for (const auto& m : menu)
            insert("YMENUSYS", {{"ID", m.id}, {"PARENT_ID", m.parent}, {"MENU_SIRA", m.sira}, {"MENU_ADI", m.adi}, {"MENU_DEFINE", m.modul}});
        insert("KULLAN", {{"KNO", "99"}, {"ADI", "Yönetici"}, {"WEBKULL", "H"}});
        insert("KULLAN", {{"KNO", "5"}, {"ADI", "Ayşe"}, {"WEBKULL", "H"}});
        // WEBKULL is not given for this user, who must still get a column in the matrix overview,
        // while W with "E" must not.
        insert("KULLAN", {{"KNO", "8"}, {"ADI", "Mehmet"}});
        insert("KULLAN", {{"KNO", "W"}, {"ADI", "Web"}, {"WEBKULL", "E"}});
        for (const char* m : {"M_STOK", "M_STOK_KART", "M_STOK_RAPOR", "M_CARI", "M_CARI_KART"}) yetki("5", m, "E");
        yetki("8", "M_STOK", "H");
        yetki("8", "M_STOK_KART", "H");
        yetki("8", "M_STOK_RAPOR", "H");
        yetki("8", "M_CARI", "E");
        insert("YETKIHM", {{"MODUL", "M_STOK_KART"}, {"YETKIKODU", "INS"}, {"ACIKLAMA", "Ekleme"}});
        insert("YETKIHM", {{"MODUL", "M_STOK_KART"}, {"YETKIKODU", "DEL"}, {"ACIKLAMA", "Silme"}});
        insert("YETKIHM", {{"MODUL", "M_CARI_KART"}, {"YETKIKODU", "UPD"}, {"ACIKLAMA", "Değiştirme"}});
        alt("5", "M_STOK_KART", "INS", "E");
        alt("5", "M_STOK_KART", "DEL", "E");
        // A value that is neither "E" nor "H": it must not flip, must survive a save unchanged and
        // must not count as granted in the overviews.
        alt("5", "M_CARI_KART", "UPD", "X");
        alt("8", "M_STOK_KART", "INS", "H");
        alt("8", "M_STOK_KART", "DEL", "E");
        oldTmp = qgetenv("TMPDIR");
        // QDir::tempPath reads TMPDIR on Unix, so the overview files land in a folder that
        // dosyalar can list and that is removed with the fixture.
        qputenv("TMPDIR", tmp.path().toUtf8());
    }
    // The destructor body runs before the members are destroyed, so TMPDIR no longer names the
    // folder when tmp deletes it.
    ~YetkiHak() override { qputenv("TMPDIR", oldTmp); }

    // Takes the caption from YMENUSYS, so the menu rows must be inserted before any right is.
    void yetki(const QString& kno, const QString& modul, const QString& v)
    {
        // The caption as it was when the row was made, with the padding of a fixed-width column.
        insert("YETKI", {{"KNO", kno}, {"MODUL", modul}, {"PRGADI", menuAdi(modul) + "  "}, {"YETKI", v}});
    }
    void alt(const QString& kno, const QString& modul, const QString& kod, const QString& v)
    {
        insert("YETKIH", {{"KNO", kno}, {"MODUL", modul}, {"YETKIKODU", kod}, {"ACIKLAMA", kod}, {"YETKI", v}});
    }
    QString menuAdi(const QString& modul)
    {
        return value("SELECT MENU_ADI FROM YMENUSYS WHERE MENU_DEFINE=:M", {{"M", modul}}).toString();
    }
    // A user's rights in the database, "MODUL=YETKI" in module order, sub-rights after "|".
    QString kayitli(const QString& kno)
    {
        // The " / " is written even when one side is empty. The ORDER BY clauses fix the order, so
        // two snapshots of the same rights are equal strings.
        return rows("SELECT MODUL, YETKI FROM YETKI WHERE KNO=:K ORDER BY MODUL", {{"K", kno}}).join(",") + " / " +
               rows("SELECT MODUL, YETKIKODU, YETKI FROM YETKIH WHERE KNO=:K ORDER BY MODUL, YETKIKODU", {{"K", kno}}).join(",");
    }
    // Gives the form's unsaved state in the format of kayitli. The modules are listed here in the
    // alphabetical order the query there uses, and one without a row is left out, as M_CARI_KART
    // is for user 8.
    QString formda(const Tfyetkihak& f)
    {
        QStringList m, a;
        for (const char* k : {"M_CARI", "M_CARI_KART", "M_STOK", "M_STOK_KART", "M_STOK_RAPOR"})
            if (!f.modulYetki(k).isEmpty()) m << QString::fromLatin1(k) + "|" + f.modulYetki(k);
        for (const auto& r : f.altYetkiler()) a << r.MODUL + "|" + r.YETKIKODU + "|" + r.YETKI;
        return m.join(",") + " / " + a.join(",");
    }
    // The tree as "text(child, ...)" with "+" or "-" for the picture's value.
    static QString agac(const QStandardItemModel& m, const QModelIndex& parent = {})
    {
        QStringList out;
        for (int r = 0; r < m.rowCount(parent); ++r) {
            const QModelIndex i = m.index(r, 0, parent);
            QString s = i.data().toString();
            // Brackets appear only around children, so a leaf is its caption alone, and a chain of
            // three levels reads "Stok(Stok Kartları(Kart Raporu))".
            if (m.rowCount(i) > 0) s += "(" + agac(m, i) + ")";
            out << s;
        }
        return out.join(", ");
    }
    static const QStandardItemModel& model(const Tfyetkihak& f)
    {
        // The cast is unchecked: it holds only while the tree view is filled from a
        // QStandardItemModel.
        return *static_cast<const QStandardItemModel*>(f.psDBTreeView1->model());
    }
    int kullaniciSatiri(const Tfyetkihak& f, const QString& kno)
    {
        for (int r = 0; r < f.DBGrid1->rowCount(); ++r)
            if (f.DBGrid1->item(r, 0)->text() == kno) return r;
        // An unknown code gives -1; in ac the check on the current user then reports it.
        return -1;
    }
    // Opens the editor on a user.
    void ac(Tfyetkihak& f, const QString& kno)
    {
        // FormShow fills the user grid, so it must come before the row is looked up.
        f.FormShow();
        f.kullaniciSec(kullaniciSatiri(f, kno));
        // A fatal assertion in a helper returns from the helper only; the calling test goes on
        // after it.
        ASSERT_EQ(f.kullanici(), kno);
    }
    QStringList dosyalar() const { return QDir(tmp.path()).entryList(QDir::Files); }

    QTemporaryDir tmp;
    QByteArray oldTmp;
};

TEST_F(YetkiHak, OpensOnTheFirstUserButTheAdministratorWithItsTree)
{
    Tfyetkihak f;
    f.FormShow();
    EXPECT_EQ(f.windowTitle(), "Kullanıcı Yetki Tanımları");
    QStringList users;
    for (int r = 0; r < f.DBGrid1->rowCount(); ++r) users << f.DBGrid1->item(r, 0)->text();
    // 99 is missing, while the web user W is listed: web users are left out of the matrix
    // overview, not of the editor.
    EXPECT_EQ(users, QStringList({"5", "8", "W"}));
    EXPECT_EQ(f.DBGrid1->horizontalHeaderItem(0)->text(), "Kullanıcı No");
    EXPECT_EQ(f.kullanici(), "5");
    EXPECT_EQ(f.DBText1->text(), "5");
    EXPECT_EQ(f.DBText2->text(), "Ayşe");
    // The menu row with "-" under Stok gives no node.
    EXPECT_EQ(agac(model(f)), "Stok(Stok Kartları(Kart Raporu)), Cari(Cari Kartlar)");
    EXPECT_FALSE(f.btnKaydet->isEnabled());
    EXPECT_FALSE(f.btnVazgec->isEnabled());
    // The first node is selected and collapsed; its module has no sub-rights.
    EXPECT_EQ(f.pnlBaslik->text(), "Stok");
    EXPECT_FALSE(f.psDBTreeView1->isExpanded(model(f).index(0, 0)));
    EXPECT_TRUE(f.gorunenAltYetkiler().isEmpty());
    ASSERT_TRUE(f.modulSec("M_STOK_KART"));
    EXPECT_EQ(f.pnlBaslik->text(), "Stok Kartları");
    // Sub-rights come in code order, DEL before INS, although the fixture inserted INS first. Row
    // numbers passed to altYetkiDegistir rely on this.
    EXPECT_EQ(f.gorunenAltYetkiler(), QStringList({"DEL=E", "INS=E"}));
    // A user without module rows sees an empty tree, and "Tümüne Evet" does nothing.
    f.kullaniciSec(kullaniciSatiri(f, "W"));
    EXPECT_EQ(model(f).rowCount(), 0);
    f.tbEvet->click();
    EXPECT_FALSE(f.degisiklikVar());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(YetkiHak, ATopItemSetsItsWholeSubtreeAndTheSaveWritesTheChanges)
{
    Tfyetkihak f;
    ac(f, "5");
    // Kept to show that saving one user leaves the rows of another alone.
    const QString other = kayitli("8");
    ASSERT_TRUE(f.modulSec("M_STOK"));
    f.modulDegistir();
    // Stok goes from "E" to "H" and takes both levels below it along. The other branch keeps its
    // values, and so do the sub-rights, which a module toggle does not touch.
    EXPECT_EQ(formda(f), "M_CARI|E,M_CARI_KART|E,M_STOK|H,M_STOK_KART|H,M_STOK_RAPOR|H"
                         " / M_CARI_KART|UPD|X,M_STOK_KART|DEL|E,M_STOK_KART|INS|E");
    EXPECT_TRUE(f.btnKaydet->isEnabled());
    EXPECT_TRUE(f.btnVazgec->isEnabled());
    // A sub-right flips; one that is neither "E" nor "H" does not.
    ASSERT_TRUE(f.modulSec("M_STOK_KART"));
    // Row 1 is INS, as the rows are sorted by code.
    f.altYetkiDegistir(1);
    EXPECT_EQ(f.gorunenAltYetkiler(), QStringList({"DEL=E", "INS=H"}));
    ASSERT_TRUE(f.modulSec("M_CARI_KART"));
    f.altYetkiDegistir(0);
    EXPECT_EQ(f.gorunenAltYetkiler(), QStringList{"UPD=X"});
    // Enter on the sub-right grid flips the current row.
    ASSERT_TRUE(f.modulSec("M_STOK_KART"));
    // The key acts on the current row, so one has to be set first. sendEvent delivers at once, and
    // the result can be checked on the next line.
    f.DBGrid2->setCurrentIndex(f.DBGrid2->model()->index(0, 1));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f.DBGrid2, &enter);
    EXPECT_EQ(f.gorunenAltYetkiler(), QStringList({"DEL=H", "INS=H"}));
    // The second Enter brings DEL back to the value it was loaded with, so it has to count as
    // unchanged in the save below although it was touched.
    QApplication::sendEvent(f.DBGrid2, &enter);
    EXPECT_EQ(f.gorunenAltYetkiler(), QStringList({"DEL=E", "INS=H"}));
    // Nothing is written before the save.
    EXPECT_EQ(kayitli("5"), "M_CARI|E,M_CARI_KART|E,M_STOK|E,M_STOK_KART|E,M_STOK_RAPOR|E"
                            " / M_CARI_KART|UPD|X,M_STOK_KART|DEL|E,M_STOK_KART|INS|E");
    // Another administrator refuses DEL meanwhile: the save leaves sub-rights it did not change.
    db().exec("UPDATE YETKIH SET YETKI='H' WHERE KNO='5' AND YETKIKODU='DEL'");
    EXPECT_TRUE(f.btnKaydetClick());
    // DEL ends as "H", the value written from outside, although the form still held "E". Only INS
    // and the three Stok modules differed from what was loaded, and those are the values written.
    EXPECT_EQ(kayitli("5"), "M_CARI|E,M_CARI_KART|E,M_STOK|H,M_STOK_KART|H,M_STOK_RAPOR|H"
                            " / M_CARI_KART|UPD|X,M_STOK_KART|DEL|H,M_STOK_KART|INS|H");
    EXPECT_EQ(kayitli("8"), other);
    EXPECT_FALSE(f.btnKaydet->isEnabled());
    EXPECT_FALSE(f.btnVazgec->isEnabled());
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // Space on the tree flips the selected module back; "&Vazgeç" drops it.
    ASSERT_TRUE(f.modulSec("M_STOK_RAPOR"));
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(f.psDBTreeView1, &space);
    EXPECT_EQ(f.modulYetki("M_STOK_RAPOR"), "E");
    // A toggle runs down the tree and not up, so the parent stays refused.
    EXPECT_EQ(f.modulYetki("M_STOK_KART"), "H");
    f.btnVazgec->click();
    // Dropping the changes brings back the saved value, which is "H" since the save above and no
    // longer the "E" of the fixture.
    EXPECT_EQ(f.modulYetki("M_STOK_RAPOR"), "H");
    EXPECT_FALSE(f.degisiklikVar());
}

TEST_F(YetkiHak, AGrantedModuleUnderARefusedParentIsNotSaved)
{
    Tfyetkihak f;
    ac(f, "8");
    const QString before = kayitli("8");
    ASSERT_TRUE(f.modulSec("M_STOK_KART"));
    // EkleCikar sets the given value where modulDegistir flips the present one. Like the toggle it
    // reaches the items below and leaves the parent alone.
    f.EkleCikar("E");
    EXPECT_EQ(f.modulYetki("M_STOK_KART"), "E");
    EXPECT_EQ(f.modulYetki("M_STOK_RAPOR"), "E");
    EXPECT_EQ(f.modulYetki("M_STOK"), "H");
    f.btnKaydet->click();
    // Only Stok Kartları is named: its parent Stok is "H", while Kart Raporu below it has a
    // granted parent.
    EXPECT_EQ(dialogs.texts(), QStringList{"'Stok Kartları' yetkilendirmesinde hata var. Kayıt Tamamlanamadı."});
    EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
    EXPECT_EQ(kayitli("8"), before);
    // A refused save must keep the form marked as changed, so the user can correct the rights and
    // save again.
    EXPECT_TRUE(f.degisiklikVar());
    EXPECT_EQ(f.modulYetki("M_STOK_KART"), "E");
    // With the parent granted too, it goes through; a module whose parent has no row passes.
    ASSERT_TRUE(f.modulSec("M_STOK"));
    f.EkleCikar("E");
    db().exec("DELETE FROM YETKI WHERE KNO='8' AND MODUL='M_CARI'");
    EXPECT_TRUE(f.btnKaydetClick());
    // M_CARI was loaded before it was deleted, yet the save does not put it back.
    EXPECT_EQ(rows("SELECT MODUL, YETKI FROM YETKI WHERE KNO='8' ORDER BY MODUL"),
              QStringList({"M_STOK|E", "M_STOK_KART|E", "M_STOK_RAPOR|E"}));
}

TEST_F(YetkiHak, AFailedSaveWritesNothingAndKeepsTheChanges)
{
    Tfyetkihak f;
    ac(f, "5");
    const QString before = kayitli("5");
    ASSERT_TRUE(f.modulSec("M_CARI"));
    f.modulDegistir();
    ASSERT_TRUE(f.modulSec("M_STOK_KART"));
    f.altYetkiDegistir(0);
    const QString changes = formda(f);
    // The sub-rights cannot be written after the module rows were.
    db().exec("ALTER TABLE YETKIH RENAME TO YETKIH_YOK");
    // The handler is called directly because Qt does not support exceptions thrown through signal
    // delivery, which a click would use.
    EXPECT_THROW(f.btnKaydetClick(), DbError);
    // The table needs its name back before the next line, as kayitli reads YETKIH too.
    db().exec("ALTER TABLE YETKIH_YOK RENAME TO YETKIH");
    // M_CARI is still "E" in the database: the module rows written before the failure were rolled
    // back with the rest.
    EXPECT_EQ(kayitli("5"), before);
    EXPECT_EQ(formda(f), changes);
    EXPECT_TRUE(f.btnKaydet->isEnabled());
    // The same changes saved once the table is back.
    EXPECT_TRUE(f.btnKaydetClick());
    // The retry writes both the module and the sub-right change, so the failed attempt must not
    // have marked any of them as saved.
    EXPECT_EQ(kayitli("5"), "M_CARI|H,M_CARI_KART|H,M_STOK|E,M_STOK_KART|E,M_STOK_RAPOR|E"
                            " / M_CARI_KART|UPD|X,M_STOK_KART|DEL|H,M_STOK_KART|INS|E");
}

TEST_F(YetkiHak, LeavingAChangedUserAsksFirst)
{
    const struct {
        int answer;
        const char* saved;
    } cases[] = {{mrNo, "M_CARI|E"}, {mrYes, "M_CARI|H"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        dialogs.clear();
        // The passes share one database and the "yes" pass writes "H", so the starting value is
        // set anew before a form loads it.
        db().exec("UPDATE YETKI SET YETKI='E' WHERE KNO='5'");
        Tfyetkihak f;
        ac(f, "5");
        ASSERT_TRUE(f.modulSec("M_CARI"));
        f.modulDegistir();
        // The answer has to be queued first, because the question opens inside setCurrentCell.
        dialogs.answer(c.answer);
        f.DBGrid1->setCurrentCell(kullaniciSatiri(f, "8"), 0);
        EXPECT_EQ(dialogs.texts(), QStringList{kDegisti});
        EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
        EXPECT_EQ(f.kullanici(), "8");
        EXPECT_EQ(f.DBText2->text(), "Mehmet");
        EXPECT_EQ(f.modulYetki("M_CARI"), "E"); // user 8's own row
        EXPECT_FALSE(f.degisiklikVar());
        // "No" leaves the stored "E"; "yes" writes the toggled "H" before the other user is
        // loaded.
        EXPECT_EQ(rows("SELECT MODUL, YETKI FROM YETKI WHERE KNO='5' AND MODUL='M_CARI'").join(","), c.saved);
    }
}

TEST_F(YetkiHak, ARefusedSaveOnLeavingKeepsTheUserAndHisChanges)
{
    Tfyetkihak f;
    ac(f, "8");
    ASSERT_TRUE(f.modulSec("M_STOK_KART"));
    f.EkleCikar("E");
    dialogs.answer(mrYes);
    f.DBGrid1->setCurrentCell(kullaniciSatiri(f, "5"), 0);
    // "Yes" starts the save, which the parent check refuses, so a second box follows the question.
    EXPECT_EQ(dialogs.texts(), QStringList({kDegisti, "'Stok Kartları' yetkilendirmesinde hata var. Kayıt Tamamlanamadı."}));
    EXPECT_EQ(f.kullanici(), "8");
    // The selection must end on user 8 again, or the grid would point at one user while the tree
    // shows the rights of another.
    EXPECT_EQ(f.DBGrid1->currentRow(), kullaniciSatiri(f, "8"));
    EXPECT_EQ(f.modulYetki("M_STOK_KART"), "E");
    EXPECT_TRUE(f.degisiklikVar());
}

// "Çıkış", Esc and the frame's close ask the same question before a toggled right is lost.
TEST_F(YetkiHak, ClosingWithChangedRightsAsksFirst)
{
    // The ways out of the form, each tried with all three answers: "yes" saves and closes, "no"
    // closes without saving, and "cancel" keeps the form open with nothing written.
    enum Route { Cikis, Escape, Close };
    const struct {
        Route route;
        int answer;
        const char* saved;
        bool open;
    } cases[] = {{Cikis, mrYes, "M_CARI|H", false}, {Cikis, mrNo, "M_CARI|E", false}, {Cikis, mrCancel, "M_CARI|E", true},
                 {Escape, mrYes, "M_CARI|H", false}, {Escape, mrNo, "M_CARI|E", false}, {Escape, mrCancel, "M_CARI|E", true},
                 {Close, mrYes, "M_CARI|H", false}, {Close, mrNo, "M_CARI|E", false}, {Close, mrCancel, "M_CARI|E", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "route " << c.route << " answer " << c.answer);
        dialogs.clear();
        db().exec("UPDATE YETKI SET YETKI='E' WHERE KNO='5'");
        Tfyetkihak f;
        // The form has to be visible first, since isVisible is what later tells whether it closed.
        f.show();
        ac(f, "5");
        ASSERT_TRUE(f.modulSec("M_CARI"));
        f.modulDegistir();
        dialogs.answer(c.answer);
        switch (c.route) {
        case Cikis: f.tbCikis->click(); break;
        case Escape: {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&f, &esc);
            break;
        }
        case Close: f.close(); break;
        }
        // Exactly one question is expected: a route that asks and then closes the form must not
        // ask again on the close.
        EXPECT_EQ(dialogs.texts(), QStringList{kDegisti});
        EXPECT_EQ(rows("SELECT MODUL, YETKI FROM YETKI WHERE KNO='5' AND MODUL='M_CARI'").join(","), c.saved);
        EXPECT_EQ(f.isVisible(), c.open);
        if (c.open) {
            EXPECT_TRUE(f.degisiklikVar()) << "the toggled right was dropped";
        }
    }
    // Nothing changed: no question.
    dialogs.clear();
    Tfyetkihak f;
    f.show();
    ac(f, "5");
    f.tbCikis->click();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_FALSE(f.isVisible());
}

TEST_F(YetkiHak, CopiesAnotherUsersRightsOntoTheSelectedOne)
{
    insert("KULLAN", {{"KNO", "3"}, {"ADI", "Can"}});
    yetki("3", "M_STOK", "E");
    // User 3 holds just two rows, one granted module and one refused sub-right, which makes it a
    // source with gaps.
    alt("3", "M_STOK_KART", "DEL", "H");
    param("U4LISTTIP", "Standart");
    QStringList asked;
    QString choice = "5";
    // Stands in for the selection list, records what was asked for and hands back the chosen code.
    // It captures by reference, so later changes to choice take effect; returning false means that
    // nobody was chosen.
    auto pick = klasikListeSeam().scoped([&](const ListeAcIstegi& r, Database&, QString& result) {
        asked << r.Table + " | " + r.Filter + " | " + r.KeyField;
        result = choice;
        return !choice.isEmpty();
    });
    Tfyetkihak f;
    ac(f, "8");
    // Row totals before any copy, to show at the end that copying changes values only.
    const QString count = rows("SELECT COUNT(*) FROM YETKI").join("") + "/" + rows("SELECT COUNT(*) FROM YETKIH").join("");

    // Answering no, or choosing nobody, changes nothing.
    dialogs.answer(mrNo);
    f.tbKopyala->click();
    // The confirmation comes before the list, so after "no" the list was never opened.
    EXPECT_TRUE(asked.isEmpty());
    choice.clear();
    dialogs.answer(mrYes);
    f.tbKopyala->click();
    // The filter leaves out 99 and the target user, who cannot be copied onto himself.
    EXPECT_EQ(asked, QStringList{"KULLAN | KNO not in ('99','8') | KNO"});
    EXPECT_EQ(kayitli("8"), "M_CARI|E,M_STOK|H,M_STOK_KART|H,M_STOK_RAPOR|H / M_STOK_KART|DEL|E,M_STOK_KART|INS|H");

    // From user 5: unsaved changes are dropped, every existing row takes the source's value.
    ASSERT_TRUE(f.modulSec("M_CARI"));
    f.modulDegistir();
    choice = "5";
    dialogs.clear();
    dialogs.answer(mrYes);
    f.tbKopyala->click();
    EXPECT_EQ(dialogs.texts(),
              QStringList({"Aktif kullanıcıya seçilecek kullanıcının yetkileri kopyalanır.\r\n"
                           "İşlem tamamlandığında otomatik kaydedilecek ve işlem geri alınamayacaktır.\r\n"
                           "Devam etmek istediğinize emin misiniz",
                           "Yetki kopyalama işlemi tamamlanmıştır"}));
    EXPECT_EQ(dialogs.shown().first().caption, "Uyarı");
    // INS turns from "H" to "E" and DEL stays "E". M_CARI_KART and its UPD, which user 5 has and
    // user 8 lacks, are not added.
    EXPECT_EQ(kayitli("8"), "M_CARI|E,M_STOK|E,M_STOK_KART|E,M_STOK_RAPOR|E / M_STOK_KART|DEL|E,M_STOK_KART|INS|E");
    // The form must show the copied rights at once; otherwise a later save could work from old
    // values.
    EXPECT_EQ(formda(f), "M_CARI|E,M_STOK|E,M_STOK_KART|E,M_STOK_RAPOR|E / M_STOK_KART|DEL|E,M_STOK_KART|INS|E");
    EXPECT_FALSE(f.degisiklikVar());

    // From user 3, who lacks most rows: those become "H"; no row is added or removed.
    choice = "3";
    dialogs.answer(mrYes);
    f.tbKopyala->click();
    // M_STOK is "E" and DEL is "H" from user 3's own rows. M_CARI, M_STOK_KART, M_STOK_RAPOR and
    // INS have no counterpart there and fall to "H".
    EXPECT_EQ(kayitli("8"), "M_CARI|H,M_STOK|E,M_STOK_KART|H,M_STOK_RAPOR|H / M_STOK_KART|DEL|H,M_STOK_KART|INS|H");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM YETKI").join("") + "/" + rows("SELECT COUNT(*) FROM YETKIH").join(""), count);
    EXPECT_EQ(kayitli("3"), "M_STOK|E / M_STOK_KART|DEL|H");
}

TEST_F(YetkiHak, AllYesAndAllNoSetEveryRightOfTheUser)
{
    Tfyetkihak f;
    ac(f, "8");
    // Starts two levels deep, so that the move of the selection up to Stok can be seen below.
    ASSERT_TRUE(f.modulSec("M_STOK_RAPOR"));
    f.tbEvet->click();
    // Unlike a module toggle, this sets the sub-rights as well: INS goes from "H" to "E".
    EXPECT_EQ(formda(f), "M_CARI|E,M_STOK|E,M_STOK_KART|E,M_STOK_RAPOR|E / M_STOK_KART|DEL|E,M_STOK_KART|INS|E");
    EXPECT_TRUE(f.btnKaydet->isEnabled());
    // Collapsed, on the top item above the one selected, its sub-rights shown again.
    EXPECT_EQ(f.pnlBaslik->text(), "Stok");
    EXPECT_FALSE(f.psDBTreeView1->isExpanded(model(f).index(0, 0)));
    EXPECT_TRUE(f.gorunenAltYetkiler().isEmpty());
    EXPECT_TRUE(f.btnKaydetClick());
    EXPECT_EQ(kayitli("8"), "M_CARI|E,M_STOK|E,M_STOK_KART|E,M_STOK_RAPOR|E / M_STOK_KART|DEL|E,M_STOK_KART|INS|E");
    f.tbHayir->click();
    EXPECT_TRUE(f.btnKaydetClick());
    EXPECT_EQ(kayitli("8"), "M_CARI|H,M_STOK|H,M_STOK_KART|H,M_STOK_RAPOR|H / M_STOK_KART|DEL|H,M_STOK_KART|INS|H");
    EXPECT_EQ(kayitli("5"), "M_CARI|E,M_CARI_KART|E,M_STOK|E,M_STOK_KART|E,M_STOK_RAPOR|E"
                            " / M_CARI_KART|UPD|X,M_STOK_KART|DEL|E,M_STOK_KART|INS|E");
}

TEST_F(YetkiHak, TheIndentedOverview)
{
    QStringList opened;
    // Records the path of the finished workbook in place of opening it.
    auto undo = xlsxOpenSeam().scoped([&](const QString& p) { opened << p; });
    Tfyetkihak f;
    ac(f, "5");
    // Refused while there are unsaved changes.
    f.modulDegistir();
    f.tbExcel1->click();
    f.tbExcel2->click();
    EXPECT_EQ(dialogs.texts(), QStringList({"Önce kaydetmelisiniz", "Önce kaydetmelisiniz"}));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(dosyalar().isEmpty());
    // Drops the toggle made above, because both overviews refuse to run while a change is pending.
    f.btnVazgecClick();

    f.tbExcel1->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith(tmp.path()));
    const auto x = readXlsx(opened[0]);
    ASSERT_TRUE(x.ok);
    const QString admin = "*** 99 (Yönetici) ***", ayse = "*** 5 (Ayşe) ***", mehmet = "*** 8 (Mehmet) ***";
    // The column shows the depth. Stok is in A1, its holders one column to the right in B2 and B3,
    // and its child in B4. Sub-rights follow an item's children, one column in, with captions from
    // YETKIHM: Silme in C10 comes after Kart Raporu in C7. User 8 is refused Stok Kartları but
    // holds DEL, hence D13. Değiştirme lists only 99, as user 5 has "X" there. Comparing the whole
    // map also catches surplus cells.
    const QMap<QString, QString> expected{
        {"A1", "Stok"},         {"B2", admin},  {"B3", ayse},   {"B4", "Stok Kartları"}, {"C5", admin},
        {"C6", ayse},           {"C7", "Kart Raporu"},  {"D8", admin},  {"D9", ayse},    {"C10", "Silme"},
        {"D11", admin},         {"D12", ayse},  {"D13", mehmet}, {"C14", "Ekleme"},      {"D15", admin},
        {"D16", ayse},          {"A17", "Cari"}, {"B18", admin}, {"B19", ayse},          {"B20", mehmet},
        {"B21", "Cari Kartlar"}, {"C22", admin}, {"C23", ayse},  {"C24", "Değiştirme"},  {"D25", admin}};
    EXPECT_EQ(x.cells, expected);
    // Holder lines are red, item and sub-right captions are not.
    for (const char* c : {"B2", "B3", "D13", "D25"}) EXPECT_TRUE(x.look(c).red) << c;
    for (const char* c : {"A1", "B4", "C10", "C24"}) EXPECT_FALSE(x.look(c).red) << c;
}

TEST_F(YetkiHak, TheMatrixOverview)
{
    // Pads the number to two digits, U01 to U27. With 5, 8 and 99 that makes 30 columns, enough to
    // pass Z and test two-letter column names.
    for (int i = 1; i <= 27; ++i) insert("KULLAN", {{"KNO", QStringLiteral("U%1").arg(i, 2, 10, QChar(u'0'))}, {"WEBKULL", "H"}});
    db().exec("UPDATE YETKI SET KNO='u01' WHERE KNO='8' AND MODUL='M_CARI'"); // codes match without regard to case
    // With its granted row moved to u01, user 8 gets a refused one, so Cari must be marked in H
    // and not in F.
    insert("YETKI", {{"KNO", "8"}, {"MODUL", "M_CARI"}, {"PRGADI", "Cari"}, {"YETKI", "H"}});
    QStringList opened;
    auto undo = xlsxOpenSeam().scoped([&](const QString& p) { opened << p; });
    Tfyetkihak f;
    f.FormShow();
    f.tbExcel2->click();
    ASSERT_EQ(opened.size(), 1);
    const auto x = readXlsx(opened[0]);
    ASSERT_TRUE(x.ok);
    // Users but the web ones from column E: 30 of them reach AH.
    EXPECT_EQ(x.text("E1"), "5");
    EXPECT_EQ(x.text("F1"), "8");
    EXPECT_EQ(x.text("G1"), "99");
    EXPECT_EQ(x.text("H1"), "U01");
    EXPECT_EQ(x.text("AH1"), "U27");
    // W would have been the 31st user and reached AI; as a web user it gets no column.
    EXPECT_FALSE(x.cells.contains("AI1"));
    // One row an item or sub-right, "X" for 99 and every holder.
    const struct {
        const char* cell;
        const char* text;
        // Column letters in ascending order: E is user 5, F is 8, G is 99 and H is U01. Silme has
        // F because user 8 holds DEL, and Değiştirme has only G because the "X" of user 5 is no
        // grant.
        const char* marks;
    } lines[] = {{"A2", "Stok", "E,G"},         {"B3", "Stok Kartları", "E,G"}, {"C4", "Kart Raporu", "E,G"},
                 {"C5", "Silme", "E,F,G"},      {"C6", "Ekleme", "E,G"},        {"A7", "Cari", "E,G,H"},
                 {"B8", "Cari Kartlar", "E,G"}, {"C9", "Değiştirme", "G"}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.cell);
        EXPECT_EQ(x.text(l.cell), l.text);
        // Drops the column letter to get the row, "B3" giving "3". This works because the captions
        // stay within A to C.
        const QString row = QString::fromLatin1(l.cell).mid(1);
        QStringList marks;
        // Columns 5 to 34 are E to AH, the whole user block.
        for (int c = 5; c <= 34; ++c)
            if (x.text(xlsxColumnLetter(c) + row) == "X") marks << xlsxColumnLetter(c);
        EXPECT_EQ(marks.join(","), l.marks);
    }
    EXPECT_FALSE(x.cells.contains("A10"));
    // D is 30 wide; the user block is fitted, bordered and centred, its first row bold and left.
    EXPECT_TRUE(vx::testing::widthIs(x.widths.value(4), 30)) << x.widths.value(4);
    EXPECT_TRUE(vx::testing::widthIs(x.widths.value(34), 4.3)) << x.widths.value(34); // bold "U27"
    EXPECT_TRUE(x.look("AH1").bold);
    EXPECT_EQ(x.look("AH1").align, "left");
    EXPECT_TRUE(x.look("AH9").border);
    EXPECT_EQ(x.look("F5").align, "center");
    EXPECT_FALSE(x.look("F5").bold);
    EXPECT_FALSE(x.look("D5").border);
    EXPECT_EQ(x.paneState, "frozen");
    // A top left cell of A2 means that only the heading row is frozen and no column is.
    EXPECT_EQ(x.paneTopLeft, "A2");
}

TEST_F(YetkiHak, AFailedOverviewLeavesNoFileAndShowsTheError)
{
    int opened = 0;
    auto undo = xlsxOpenSeam().scoped([&](const QString&) { ++opened; });
    Tfyetkihak f;
    f.FormShow();
    db().exec("ALTER TABLE YETKIHM RENAME TO YETKIHM_YOK");
    // This goes through the button, unlike the save that throws: the error has to be caught in the
    // handler and end up in a message box.
    f.tbExcel1->click();
    // The second half needs the table again, so that its export gets as far as writing the file.
    db().exec("ALTER TABLE YETKIHM_YOK RENAME TO YETKIHM");
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(dosyalar().isEmpty());
    // A folder that cannot be written: the writer's error reaches the box.
    qputenv("TMPDIR", tmp.filePath("yok").toUtf8());
    // TMPDIR now names a folder inside tmp that was never created, so the workbook cannot be
    // written there. The fixture's destructor puts the variable back.
    f.tbExcel2->click();
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_TRUE(dialogs.lastText().startsWith("Excel dosyası oluşturulamadı")) << dialogs.lastText().toStdString();
    EXPECT_EQ(opened, 0);
}

TEST_F(YetkiHak, TheMenuOpensItModally)
{
    resetSeams(); // the dialog host too: this test has its own
    registerFrameworkForms();
    registerAdminForms();
    QString shownUser;
    {
    vx::testing::ScriptedDialogHost host;
    // Runs in place of the modal loop. The form is created inside u4FormAc, so the test has no
    // pointer to it and searches the top-level widgets.
    host.onModal("Tfyetkihak", [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<Tfyetkihak*>(w)) {
                f->FormShow();
                shownUser = f->kullanici();
            }
        return int(mrCancel);
    });
    seams().u4FormAc("Tfyetkihak", true);
    }
    // An empty string here would mean that the handler never ran or found no form.
    EXPECT_EQ(shownUser, "5");
    // Freed when it returns.
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<Tfyetkihak*>(w));
    // The seams are global, so the ones set by this test are removed before another test starts.
    resetSeams();
}

} // namespace
