// The quality document card, the document list, the tracking board and the folder editor,
// driven through their buttons, menus and keys, on the engine of the run.
#include "organiser/kalite_dokumanlist.h"
#include "organiser/kalite_dokumantakibi.h"
#include "organiser/kalite_sistemklasorleri.h"
#include "organiser/kysbelge.h"
#include "organiser/kysbelgedagitim.h"
#include "organiser/tests/kysfixture.h"

#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/u4ekranyap.h"
#include "framework/dokyonet.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTableView>
#include <QToolTip>
#include <QHelpEvent>
#include <QToolButton>
#include <QTreeWidget>

using namespace vx;

namespace {

class KysForm : public vx::testing::KysTest {
protected:
    QTemporaryDir dir;
    QString dosya(const QString& ad, const QByteArray& icerik)
    {
        QFile f(dir.filePath(ad));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(icerik);
        return f.fileName();
    }
    Tfkysbelge* kart(double refno)
    {
        Tfkysbelge* f = kysbelgeAc(oneRecord("REFNO", refno, {.ek = {{"deger", "H"}}}));
        EXPECT_TRUE(f);
        return f;
    }
    // Presses Alt+letter in the window as a person does.
    static void altTus(QWidget* w, Qt::Key tus)
    {
        QWidget* pencere = w->window();
        pencere->show();
        pencere->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(pencere));
        QWidget* odak = QApplication::focusWidget() ? QApplication::focusWidget() : pencere;
        QTest::keyClick(odak, tus, Qt::AltModifier);
        QTest::qWait(250); // a mnemonic presses its button after a short show of it pressed
    }
    // "Kaydet" by Alt+K; what it said.
    QStringList kaydet(TfBaseFormDBM& f)
    {
        dialogs.clear();
        altTus(&f, Qt::Key_K);
        return dialogs.texts();
    }
    // The visible items of the list's context menu on its current row.
    static QStringList menu(Tfkalite_dokumanlist& l)
    {
        l.pmMenuPopup();
        QStringList r;
        for (QAction* a : l.pmMenu->actions())
            if (a->isVisible() && !a->isSeparator()) r << a->text();
        return r;
    }
};

// A new kind "H" document saved with a file is in "DY" with one stored file; a second file
// replaces it, leaving one row; the "I" and "U" copies are written; past "DY" no file is taken.
TEST_F(KysForm, TheCardStoresItsFileAndReplacesIt)
{
    QString secilen = dosya("Prosedur.doc", "ilk");
    auto secim = openFileDialogSeam().scoped([&](QWidget*, const QString&) { return secilen; });
    Tfkysbelge* f = kysbelgeAc({.yeni = true, .liste = "1", .ek = {{"deger", "H"}}});
    ASSERT_TRUE(f);
    ASSERT_EQ(f->KYSBELGE.State(), DataSetState::Insert);
    EXPECT_EQ(f->KYSBELGE.FieldByName("DKD").asString(), "H");
    EXPECT_EQ(f->KYSBELGE.FieldByName("REFNO").asFloat(), 1);
    EXPECT_TRUE(f->btnKlasoreEkle->isVisible());
    auto* yetki = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(f->GirisPaneli, "YETKIKODU"));
    ASSERT_TRUE(yetki);
    EXPECT_EQ(yetki->XlTable, "KULLANH"); // the user's own codes
    QTest::mouseClick(f->btnKlasoreEkle, Qt::LeftButton);
    EXPECT_EQ(f->KYSBELGE.FieldByName("DOKADI").asString(), "Prosedur.doc");
    EXPECT_EQ(kaydet(*f), QStringList());
    EXPECT_EQ(rows("SELECT ONAYKOD, OKUNDU, XWHERE, DOKREFNO FROM KAYITONAY"), QStringList{"DY|X|REFNO=1|1"});
    EXPECT_EQ(rows("SELECT FILESIZE FROM BELGEBLOB"), QStringList{"3"});
    EXPECT_EQ(rows("SELECT RECINSUSER, BLOBREFNO FROM KYSBELGE"), QStringList{"7|1"});
    EXPECT_EQ(rows("SELECT LOGTIP FROM KYSBELGE_LOG ORDER BY LOGREFNO"), QStringList{"I"});

    // Saved again with another file: one stored row, under a new number.
    f->close();
    f = kart(1);
    secilen = dosya("Prosedur2.doc", "ikinci");
    f->DokumanEkleClick();
    EXPECT_EQ(kaydet(*f), QStringList());
    EXPECT_EQ(rows("SELECT BLOBREFNO, FILESIZE FROM BELGEBLOB"), QStringList{"2|6"});
    EXPECT_EQ(rows("SELECT DOKADI, BLOBREFNO, RECUPDUSER FROM KYSBELGE"), QStringList{"Prosedur2.doc|2|7"});
    EXPECT_EQ(rows("SELECT LOGTIP FROM KYSBELGE_LOG ORDER BY LOGREFNO"), (QStringList{"I", "U"}));
    EXPECT_EQ(count("KAYITONAY"), 1);

    KysOnayKaydet(db(), 1, "DFB", QString());
    dialogs.clear();
    f->DokumanEkleClick();
    EXPECT_EQ(dialogs.texts(), QStringList{"Belge ekleyemessiniz"});
}

// A file that cannot be stored fails the save with its message; nothing is written.
TEST_F(KysForm, AFileThatCannotBeStoredFailsTheSave)
{
    const QString yol = dosya("Gidecek.doc", "x");
    auto secim = openFileDialogSeam().scoped([&](QWidget*, const QString&) { return yol; });
    Tfkysbelge* f = kysbelgeAc({.yeni = true, .liste = "1", .ek = {{"deger", "H"}}});
    ASSERT_TRUE(f);
    f->DokumanEkleClick();
    QFile::remove(yol);
    EXPECT_EQ(kaydet(*f), (QStringList{yol + " dosyası bulunamadı", "Kayıt işlemi tamamlanamadı"}));
    EXPECT_EQ(count("KYSBELGE"), 0);
    EXPECT_EQ(count("KAYITONAY"), 0);
    EXPECT_EQ(count("BELGEBLOB"), 0);
}

// Deleting: a kind "H" document in "DY" goes with its approval rows and stored file; past
// "DY" it stays; a kind "E" document goes alone.
TEST_F(KysForm, TheDeleteRules)
{
    struct Case {
        QStringList adimlar;
        const char* dkd;
        bool silinir;
    };
    const Case cases[] = {{{"DY"}, "H", true}, {{}, "H", true}, {{"DY", "DFB"}, "H", false}, {{}, "E", true}};
    double no = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adimlar.join(u'>').toStdString() + c.dkd);
        ++no;
        belge(no, c.adimlar, QString(), c.dkd);
        insert("BELGEBLOB", {{"BLOBREFNO", no}, {"FILESIZE", 1}});
        db().exec("UPDATE KYSBELGE SET BLOBREFNO=REFNO WHERE REFNO=:N", {{"N", no}});
        Tfkysbelge* f = kysbelgeAc(oneRecord("REFNO", no, {.ek = {{"deger", c.dkd}}}));
        ASSERT_TRUE(f);
        dialogs.clear();
        dialogs.answer(mrYes);
        QTest::mouseClick(f->btniptal, Qt::LeftButton);
        const QStringList soylenen = dialogs.texts();
        EXPECT_EQ(count(QStringLiteral("KYSBELGE WHERE REFNO=%1").arg(no)), c.silinir ? 0 : 1);
        EXPECT_EQ(count(QStringLiteral("KAYITONAY WHERE DOKREFNO=%1").arg(no)), c.silinir ? 0 : int(c.adimlar.size()));
        // A kind "E" card keeps the stored file of a row it deletes (it never has one of its own).
        EXPECT_EQ(count(QStringLiteral("BELGEBLOB WHERE BLOBREFNO=%1").arg(no)), c.silinir && *c.dkd == 'H' ? 0 : 1);
        if (!c.silinir) {
            EXPECT_TRUE(soylenen.contains("Belge onay hareketleri var!")) << soylenen.join(" / ").toStdString();
        } else {
            EXPECT_EQ(value(QStringLiteral("SELECT LOGTIP FROM KYSBELGE_LOG WHERE REFNO=%1").arg(no)).toString(), "D");
        }
        f->close();
    }
}

// The list of a kind shows its states; the context menu offers a state's steps by sub-right;
// a step asks its comment and confirms only what it wrote.
TEST_F(KysForm, TheListOffersTheStepsOfTheStateByRight)
{
    belge(1, {"DY"});
    belge(2, {"DY", "DFB", "DFO"});
    belge(3, {"DY", "DFB", "DFO", "DRI", "DRO", "DRE"});
    belge(4, {"DY", "DFB", "DFO", "DAI", "DAO", "DAA"});
    belge(5, {"DY", "DFB", "DFO", "DAI", "DAR"});
    Tfkalite_dokumanlist* l = kalite_dokumanlistAc("GUN", "Güncel Dökümanlar", nullptr);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->windowTitle(), "Güncel Dökümanlar");
    EXPECT_EQ(l->lblKayitSay->text(), "Listelenen Kayıt Sayısı : 2");
    ASSERT_TRUE(l->qry->Locate("REFNO", 2));
    const QStringList herkes{"Döküman İşlem Geçmişi", "Mesaj Gönder", "Döküman Detay", "Döküman Belge Aç",
                             "Excel Dökümü", "Rapor"};
    EXPECT_EQ(menu(*l), (QStringList{"Revizyon Talep", "Arşiv Talep", "Son İşlemi Geri Al"} + herkes));
    l->close();

    struct Case {
        QStringList yol;
        const char* yasak; // sub-right taken away; empty for none
        QStringList adimlar;
    };
    const Case cases[] = {
        {{"DY"}, "", {"Döküman Onay Talebi"}},
        {{"DY"}, "M_KALITE_A0ONAYTALEP", {}},
        {{"DY", "DFB"}, "", {"Döküman Onayla", "Döküman Reddet", "Son İşlemi Geri Al"}},
        {{"DY", "DFB"}, "M_KALITE_A1DOKONAY", {}},
        {{"DY", "DFB", "DFO", "DRI"}, "", {"Revizyon Onayla", "Revizyon Reddet", "Son İşlemi Geri Al"}},
        {{"DY", "DFB", "DFO", "DRI", "DRO"}, "", {"Döküman Revizyon", "Son İşlemi Geri Al"}},
        {{"DY", "DFB", "DFO", "DRI", "DRO"}, "M_KALITE_B2REVIZE", {"Son İşlemi Geri Al"}},
        {{"DY", "DFB", "DFO", "DAI"}, "M_KALITE_A3ARSONAY", {}},
        {{"DY", "DFB", "DFO", "DAI", "DAO"}, "", {"Dökümanı Arşive Al", "Son İşlemi Geri Al"}},
        {{"DY", "DFB", "DFO", "DAI", "DAO"}, "M_KALITE_B3_ONAY", {"Son İşlemi Geri Al"}},
        {{"DY", "DFB", "DFO", "DAI", "DAO", "DAA"}, "", {}},
    };
    double no = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yol.join(u'>').toStdString() + " " + c.yasak);
        ++no;
        db().exec("DELETE FROM YETKIH");
        if (*c.yasak) altYetkiYok(c.yasak);
        belge(no, c.yol);
        Tfkalite_dokumanlist* g = kalite_dokumanlistAc("GEN", QString(), nullptr);
        ASSERT_TRUE(g->qry->Locate("REFNO", no));
        EXPECT_EQ(menu(*g), c.adimlar + herkes);
        g->close();
    }
}

TEST_F(KysForm, AStepConfirmsOnlyWhatItWrote)
{
    belge(1, {"DY"});
    Tfkalite_dokumanlist* l = kalite_dokumanlistAc("DYN", QString(), nullptr);
    ASSERT_TRUE(l);
    ASSERT_EQ(l->qry->RecordCount(), 1);
    dialogs.clear();
    dialogs.answerInput("onaya sunuldu");
    l->OnayTalebi1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"Talebiniz gönderildi."});
    EXPECT_EQ(durum(1), "DFB");
    EXPECT_EQ(l->lblKayitSay->text(), "Listelenen Kayıt Sayısı : 0"); // no longer new

    Tfkalite_dokumanlist* g = kalite_dokumanlistAc("GEN", QString(), nullptr);
    // A blank message is refused; a cancelled comment writes nothing and says nothing.
    dialogs.clear();
    dialogs.answerInput("  ");
    g->MesajGonder1->trigger();
    dialogs.cancelInput();
    g->Onayla1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"İşlem başarısız. Mesaj giriniz."});
    EXPECT_EQ(count("KAYITONAY"), 2);
    // Another user approved after this list was read: this one's rejection writes nothing.
    KysOnayKaydet(db(), 1, "DFO", "başkası");
    dialogs.clear();
    dialogs.answerInput("red");
    g->Reddet1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(durum(1), "DFO");
    EXPECT_EQ(g->currentState(), "DFO"); // the list shows the state as it is now
    // A message sets the unread icon's value; the history read by another user clears it.
    dialogs.answerInput("bakar mısınız");
    g->MesajGonder1->trigger();
    EXPECT_EQ(g->qry->FieldByName("OKUNMAYAN").asInteger(), 1);
    {
        // Resting the mouse on the icon tells what it means.
        QTableView* v = g->cxGrid1->view();
        const QModelIndex cell = v->model()->index(v->currentIndex().row(), g->cxGrid1->columnOf("OKUNMAYAN"));
        v->scrollTo(cell);
        const QPoint at = v->visualRect(cell).center();
        QHelpEvent tip(QEvent::ToolTip, at, v->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(v->viewport(), &tip);
        EXPECT_EQ(QToolTip::text(), "Yeni Mesaj Var");
        QToolTip::hideText();
    }
    scope.user("8");
    dialogs.clear();
    g->IslemGecmisiClick();
    EXPECT_EQ(g->qry->FieldByName("OKUNMAYAN").asInteger(), 0);
    // Escape closes the list.
    QTest::keyClick(g, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(acilan<Tfkalite_dokumanlist>().size(), 1);
}

// The board counts every tile in one go: red above 0 but "Tüm Dökümanlar"; "Göster" opens the
// tile's list; "Döküman Ekle" needs the insert right.
TEST_F(KysForm, TheBoardCountsTheTilesAndOpensTheirLists)
{
    belge(1, {"DY"});
    belge(2, {"DY", "DFB"});
    belge(3, {"DY", "DFB", "DFO"}, "Y2"); // not the user's code
    altYetkiYok("INS", "M_KALITE_BELGE");
    Tfkalite_dokumantakibi* b = kalite_dokumantakibiAc();
    ASSERT_TRUE(b);
    EXPECT_EQ(b->windowTitle(), "Kalite Döküman Takibi");
    EXPECT_FALSE(b->btnDokumanEkle->isEnabled());
    auto adet = [b](const char* tur) { return b->adetEtiketi(QLatin1String(tur))->text(); };
    auto kirmizi = [b](const char* tur) {
        return b->adetEtiketi(QLatin1String(tur))->palette().color(QPalette::WindowText) == QColor(Qt::red);
    };
    EXPECT_EQ(adet("DYN"), "1");
    EXPECT_EQ(adet("DFB"), "1");
    EXPECT_EQ(adet("DFO"), "0");
    EXPECT_EQ(adet("GEN"), "2");
    EXPECT_TRUE(kirmizi("DYN"));
    EXPECT_FALSE(kirmizi("DFO"));
    EXPECT_FALSE(kirmizi("GEN"));
    EXPECT_EQ(b->kutular.size(), 15);

    db().exec("UPDATE KYSBELGE SET YETKIKODU='Y1' WHERE REFNO=3");
    altTus(b, Qt::Key_Y); // "Yenile"
    EXPECT_EQ(adet("DFO"), "1");
    EXPECT_EQ(adet("GUN"), "1");
    b->ServisAdetAl("DFB", b->adetEtiketi("DFB"), true);
    EXPECT_EQ(adet("DFB"), "1");

    auto it = std::find_if(b->kutular.begin(), b->kutular.end(), [](const auto& k) { return k.tur == "DFB"; });
    ASSERT_NE(it, b->kutular.end());
    QTest::mouseClick(it->goster, Qt::LeftButton);
    const QList<Tfkalite_dokumanlist*> listeler = acilan<Tfkalite_dokumanlist>();
    ASSERT_EQ(listeler.size(), 1);
    Tfkalite_dokumanlist* l = listeler.first();
    EXPECT_EQ(l->windowTitle(), "Onay Bekleyenler");
    EXPECT_EQ(l->qry->RecordCount(), 1);
    // The list closing recounts the board.
    KysOnayKaydet(db(), 2, "DFO", QString());
    l->close();
    EXPECT_EQ(adet("DFB"), "0");
    EXPECT_EQ(adet("DFO"), "2");
}

// The folder editor by keys: Ctrl+Up moves a folder, Delete removes it after the question;
// "Kaydet" keeps the folder another user added meanwhile; leaving unsaved asks.
TEST_F(KysForm, TheFolderEditorByKeysKeepsAnotherUsersFolder)
{
    insert("KYSDIZIN", {{"REFNO", 1}, {"ID", 1}, {"PARENT_ID", 0}, {"SIRANO", 1}, {"DIZINADI", "Prosedürler"}});
    insert("KYSDIZIN", {{"REFNO", 2}, {"ID", 2}, {"PARENT_ID", 0}, {"SIRANO", 2}, {"DIZINADI", "Formlar"}});
    auto* f = new Tfkalite_sistemklasorleri;
    f->show();
    QTreeWidget* t = f->cxDBTreeList1;
    ASSERT_EQ(t->topLevelItemCount(), 2);
    t->setCurrentItem(t->topLevelItem(1));
    QTest::keyClick(t, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(t->topLevelItem(0)->text(0), "Formlar");
    EXPECT_EQ(t->currentItem()->text(0), "Formlar");
    QTest::keyClick(t, Qt::Key_Up, Qt::ControlModifier); // already first: nothing
    EXPECT_EQ(t->topLevelItem(0)->text(0), "Formlar");

    dialogs.answerInput("Talimatlar");
    f->KlasorEkle(true); // under "Formlar"
    ASSERT_EQ(t->topLevelItem(0)->childCount(), 1);
    const double yeni = t->currentItem()->data(0, Qt::UserRole).toDouble();
    EXPECT_EQ(yeni, 3);
    // A document in the sub-folder holds its parent too.
    belge(9);
    db().exec("UPDATE KYSBELGE SET MREFNO=3");
    t->setCurrentItem(t->topLevelItem(0));
    dialogs.clear();
    QTest::keyClick(t, Qt::Key_Delete);
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu klasör altında belgeler var"});
    db().exec("DELETE FROM KYSBELGE");
    t->setCurrentItem(t->topLevelItem(1)); // "Prosedürler"
    dialogs.clear();
    dialogs.answer(mrYes);
    QTest::keyClick(t, Qt::Key_Delete);
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu dizini ve varsa alt dizinleri silmek istediğinize emin misiniz?"});
    EXPECT_EQ(t->topLevelItemCount(), 1);

    auto other = firm.connect();
    other->exec("INSERT INTO KYSDIZIN (REFNO, ID, PARENT_ID, SIRANO, DIZINADI) VALUES (7, 7, 0, 7, 'Başkası')");
    dialogs.clear();
    dialogs.answer(mrYes);
    altTus(f, Qt::Key_K);
    EXPECT_EQ(dialogs.texts(), (QStringList{"Kaydetmek istediğinize emin misiniz?", "Kayıt işlemi başarılı"}));
    EXPECT_EQ(rows("SELECT REFNO, PARENT_ID, SIRANO, DIZINADI FROM KYSDIZIN ORDER BY REFNO"),
              (QStringList{"2|0|1|Formlar", "3|2|3|Talimatlar", "7|0|7|Başkası"}));
    EXPECT_EQ(t->topLevelItemCount(), 2); // reloaded with the other user's folder
    // Saved: it closes at once.
    QPointer<QWidget> acik(f);
    dialogs.clear();
    QTest::mouseClick(f->btnCikis, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_FALSE(f->isVisible());
    delete acik.data();

    // Opened and left without a change, it still asks.
    auto* g = new Tfkalite_sistemklasorleri;
    g->show();
    dialogs.clear();
    dialogs.answer(mrNo);
    QTest::mouseClick(g->btnCikis, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{"Kaydetmeden çıkmak istediğinize emin misiniz?"});
    EXPECT_TRUE(g->isVisible());
    delete g;
}

// The distribution card: number, date, stamps and its copies.
TEST_F(KysForm, TheDistributionCardStampsAndCopies)
{
    Tfkysbelgedagitim* f = kysbelgedagitimAc({.yeni = true, .liste = "1"});
    ASSERT_TRUE(f);
    ASSERT_EQ(f->KYSBELGED.State(), DataSetState::Insert);
    f->KYSBELGED.FieldByName("DOKNO").setValue("P-1");
    EXPECT_EQ(kaydet(*f), QStringList());
    EXPECT_EQ(rows("SELECT REFNO, DOKNO, RECINSUSER FROM KYSBELGED"), QStringList{"1|P-1|7"});
    EXPECT_EQ(value("SELECT TARIH FROM KYSBELGED").toDateTime().date(), QDate(2024, 3, 15));
    EXPECT_EQ(rows("SELECT LOGTIP FROM KYSBELGED_LOG"), QStringList{"I"});
}

} // namespace
