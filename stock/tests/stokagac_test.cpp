/*
 * Runs the product tree window against a test database and compares two states: the working copy
 * held in the form, read by shown(), and the STOKAGAC table, read by stored(). Nodes are added,
 * renamed, moved and deleted in the working copy, and the table follows at the save. The first
 * real change takes a lock that a save or a close gives back. Answers to message boxes, input
 * boxes and lookups are queued in dialogs before the call that opens them, so the order of those
 * two steps matters throughout.
 */
#include "stock/tests/stokfixture.h"

#include "core/db/dberror.h"
#include "framework/fu4list.h"
#include "stock/stokagac.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QStandardItemModel>
#include <QTreeView>

using namespace vx;

namespace {

const QString kSaveQuestion = QStringLiteral("Kaydetmek istediğinize emin misiniz?");
const QString kDeleteQuestion = QStringLiteral("Bu adımı ve varsa alt adımlarını silmek istediğinize emin misiniz?");

class StokAgacTest : public vx::testing::StokTest {
protected:
    // STOKAGAC has to exist before a form loads it; card K1 lets a node's code find a product
    // name, while a code such as "  X2 " finds none.
    StokAgacTest()
    {
        firm.createTables({"STOKAGAC"});
        card("K1", "M");
    }
    Tfstokagac* open()
    {
        auto* f = new Tfstokagac;
        opened << f;
        f->show();
        return f;
    }
    // SIRANO repeats the key, so siblings appear in the order of their keys; a parent of 0 puts
    // the node at the top.
    void node(qint64 ref, qint64 parent, const QString& kod, const QString& text)
    {
        insert("STOKAGAC", {{"UREFNO", ref}, {"USTUREFNO", parent}, {"SIRANO", ref}, {"STOKKOD", kod}, {"ACIKLAMA", text}});
    }
    QStringList stored()
    {
        // A missing code is read as empty text, so heading A at the top comes back as "1|0|1||A":
        // key, parent, position, code, text.
        return rows("SELECT UREFNO, USTUREFNO, SIRANO, COALESCE(STOKKOD,''), ACIKLAMA FROM STOKAGAC ORDER BY UREFNO");
    }
    // The working copy as "text<parent" in the order shown, depth first.
    static QStringList shown(Tfstokagac& f)
    {
        QStringList out;
        // The lambda calls itself through the std::function, captured by reference. A child is
        // tagged with its parent's text, not its key, so a test that must tell parents apart has
        // to give them different texts.
        std::function<void(const QModelIndex&, const QString&)> walk = [&](const QModelIndex& parent, const QString& up) {
            for (int r = 0; r < f.model->rowCount(parent); ++r) {
                const QModelIndex i = f.model->index(r, 0, parent);
                out << i.data().toString() + u'<' + up;
                walk(i, i.data().toString());
            }
        };
        walk(QModelIndex(), QString());
        return out;
    }
    void heading(Tfstokagac& f, void (Tfstokagac::*add)(), const QString& text)
    {
        dialogs.answerInput(text);
        runGuarded([&] { (f.*add)(); });
    }
    void save(Tfstokagac& f)
    {
        // Earlier messages are dropped first, so that afterwards texts() holds just the save
        // question and what followed it.
        dialogs.clear();
        dialogs.answer(mrYes);
        runGuarded([&] { f.Button_OKClick(); });
    }
};

TEST_F(StokAgacTest, EmptyTreeOffersMainGroupsAndPastedDevicesGoOnTop)
{
    Tfstokagac* f = open();
    EXPECT_EQ(f->windowTitle(), "Ürün Ağacı");
    // The tree is empty in both calls: the flag passed in, not the tree, decides which entries are
    // visible.
    f->ppMenuPopup(false);
    QStringList visible;
    for (QAction* a : f->ppMenu->actions())
        if (!a->isSeparator() && a->isVisible()) visible << a->text();
    EXPECT_EQ(visible, (QStringList{"Ana Grup Ekle", "Kopyalanan Cihazları Ekle"}));
    f->ppMenuPopup(true);
    visible.clear();
    for (QAction* a : f->ppMenu->actions())
        if (!a->isSeparator() && a->isVisible()) visible << a->text();
    EXPECT_EQ(visible, (QStringList{"Alt Grup Ekle", "Alt Cihaz Ekle", "Kopyalanan Cihazları Ekle", "Yukarı Taşı",
                                    "Aşağı Taşı", "Başlık Değiştir", "Sil"}));

    QGuiApplication::clipboard()->setText("K1\n  X2 \n\nK1");
    // Four lines go in and three nodes come out: the empty line is skipped, the repeated K1 is
    // kept and the blanks around X2 stay part of its code.
    dialogs.answerInput("K1\n  X2 \n\nK1");
    runGuarded([&] { f->Kopyalanan1Click(); });
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_EQ(dialogs.shown().first().caption, "Alt Cihazlar");
    EXPECT_EQ(dialogs.shown().first().text, "Eklenecek Alt Cihazlar");
    EXPECT_EQ(shown(*f), (QStringList{"K1<", "  X2 <", "K1<"}));
    save(*f);
    EXPECT_EQ(dialogs.texts(), (QStringList{kSaveQuestion, "Kayıt işlemi başarılı"}));
    EXPECT_EQ(stored(), (QStringList{"1|0|1|K1|K1", "2|0|2|  X2 |  X2 ", "3|0|3|K1|K1"}));
    // Reloaded: the card's name beside its code, none for a code of no card.
    EXPECT_EQ(f->model->index(0, 1).data().toString(), "Ürün K1");
    EXPECT_EQ(f->model->index(1, 1).data().toString(), "");
}

TEST_F(StokAgacTest, HeadingsAndDevicesGoUnderTheCurrentNode)
{
    Tfstokagac* f = open();
    // No node selected: "Alt Grup Ekle" adds at the top.
    heading(*f, &Tfstokagac::AltGrupEkle1Click, "Klimalar");
    // The node just added becomes the current one, so Split lands under Klimalar and the device
    // below lands under Split.
    heading(*f, &Tfstokagac::AltGrupEkle1Click, "Split");
    dialogs.onModal("Tfu4list", [] {
        fu4list->qry().Locate(QStringLiteral("STOKKOD"), QStringLiteral("K1"));
        fu4list->ToolButton3Click();
        return int(mrOk);
    });
    runGuarded([&] { f->AltStokEkle1Click(); });
    EXPECT_EQ(shown(*f), (QStringList{"Klimalar<", "Split<Klimalar", "K1<Split"}));
    const int device = f->Temp.indexOf(f->currentRefNo());
    ASSERT_GE(device, 0);
    EXPECT_EQ(f->Temp.nodes[size_t(device)].stokkod, "K1");
    EXPECT_EQ(f->Temp.nodes[size_t(device)].cinsi, ""); // shown after the save's reload

    // A blank heading, a cancelled input box and a cancelled lookup add nothing and draw no number.
    const int drawn = value("SELECT FLAGNO FROM NOLAR WHERE FLAG='STOKAGAC_UREFNO'").toInt();
    heading(*f, &Tfstokagac::AnaGrupEkle1Click, "   ");
    dialogs.cancelInput();
    runGuarded([&] { f->AnaGrupEkle1Click(); });
    dialogs.onModal("Tfu4list", [] { return int(mrCancel); });
    runGuarded([&] { f->AltStokEkle1Click(); });
    EXPECT_EQ(shown(*f).size(), 3);
    EXPECT_EQ(value("SELECT FLAGNO FROM NOLAR WHERE FLAG='STOKAGAC_UREFNO'").toInt(), drawn);

    // Renaming keeps the code.
    dialogs.clear();
    dialogs.answerInput("Salon tipi");
    runGuarded([&] { f->BaslikDegistir1Click(); });
    EXPECT_EQ(dialogs.shown().first().caption, "Başlık Değiştirme");
    // The index found earlier still fits, because the refused additions in between left the node
    // list alone.
    EXPECT_EQ(f->Temp.nodes[size_t(device)].aciklama, "Salon tipi");
    EXPECT_EQ(f->Temp.nodes[size_t(device)].stokkod, "K1");
    // Closing without saving leaves the table as it was.
    f->close();
    EXPECT_EQ(count("STOKAGAC"), 0);
    EXPECT_EQ(count("YKILIT"), 0);
}

TEST_F(StokAgacTest, MovingSwapsWithTheNeighbourAndStopsAtBothEnds)
{
    node(1, 0, "", "A");
    node(2, 0, "", "B");
    node(3, 0, "", "C");
    node(4, 2, "", "B1");
    Tfstokagac* f = open();
    EXPECT_EQ(shown(*f), (QStringList{"A<", "B<", "B1<B", "C<"}));
    // Node 1 is the first and node 3 the last of its level, so neither can move. The key handler
    // still reports the key as handled.
    f->setCurrentRefNo(1);
    runGuarded([&] { f->YukariTasi1Click(); });
    f->setCurrentRefNo(3);
    EXPECT_TRUE(f->cxStokAgacKeyDown(Qt::Key_Down, Qt::ControlModifier));
    EXPECT_EQ(shown(*f), (QStringList{"A<", "B<", "B1<B", "C<"}));
    EXPECT_FALSE(f->holdsLock()); // nothing changed
    // B passes A and brings its child B1 along; the selection stays on the moved node.
    f->setCurrentRefNo(2);
    EXPECT_TRUE(f->cxStokAgacKeyDown(Qt::Key_Up, Qt::ControlModifier));
    EXPECT_EQ(shown(*f), (QStringList{"B<", "B1<B", "A<", "C<"}));
    EXPECT_EQ(f->currentRefNo(), 2);
    runGuarded([&] { f->AsagiTasi1Click(); });
    EXPECT_EQ(shown(*f), (QStringList{"A<", "B<", "B1<B", "C<"}));
    save(*f);
    EXPECT_EQ(stored(), (QStringList{"1|0|1||A", "2|0|2||B", "3|0|3||C", "4|2|4||B1"}));
}

TEST_F(StokAgacTest, DeletedBranchIsGoneAfterTheSave)
{
    node(1, 0, "", "Üst");
    node(2, 1, "", "Orta");
    node(3, 2, "", "Alt");
    node(4, 3, "K1", "K1");
    node(5, 0, "", "Diğer");
    Tfstokagac* f = open();
    // The branch is four levels deep, nodes 1 to 4, so the delete has to reach below the direct
    // children. A No leaves the five nodes in place.
    f->setCurrentRefNo(1);
    dialogs.answer(mrNo);
    runGuarded([&] { f->Sil1Click(); });
    EXPECT_EQ(shown(*f).size(), 5);
    dialogs.clear();
    dialogs.answer(mrYes);
    EXPECT_TRUE(f->cxStokAgacKeyDown(Qt::Key_Delete, Qt::NoModifier));
    EXPECT_EQ(dialogs.texts(), QStringList{kDeleteQuestion});
    EXPECT_EQ(dialogs.lastCaption(), "Uyarı");
    EXPECT_EQ(shown(*f), QStringList{"Diğer<"});
    EXPECT_EQ(f->currentRefNo(), 5); // nothing above it: the first node of the top
    save(*f);
    EXPECT_EQ(stored(), QStringList{"5|0|5||Diğer"});
}

TEST_F(StokAgacTest, FailingSaveLeavesTableAndWorkingCopyAsTheyWere)
{
    node(1, 0, "", "A");
    node(2, 1, "K1", "K1");
    Tfstokagac* f = open();
    // A node whose key is taken: the insert fails after every row was deleted.
    ProductTreeNode twin = f->Temp.nodes.front();
    twin.aciklama = "İkiz";
    f->Temp.append(twin);
    save(*f);
    // One text is the save question, the other the failure. The old rows must be there again, so
    // the delete has to be undone together with the inserts.
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_NE(dialogs.texts().last(), "Kayıt işlemi başarılı");
    EXPECT_EQ(stored(), (QStringList{"1|0|1||A", "2|1|2|K1|K1"}));
    EXPECT_EQ(f->Temp.nodes.size(), 3u);
}

TEST_F(StokAgacTest, SecondUserMayLookButNotChange)
{
    node(1, 0, "", "A");
    Tfstokagac* a = open();
    heading(*a, &Tfstokagac::AnaGrupEkle1Click, "B");
    EXPECT_TRUE(a->holdsLock());

    // From here calls run as user B2; the lock taken above belongs to user 99, whose code the
    // refusal names.
    scope.user("B2");
    Tfstokagac* b = open();
    EXPECT_EQ(shown(*b), QStringList{"A<"});
    dialogs.clear();
    heading(*b, &Tfstokagac::AnaGrupEkle1Click, "C");
    EXPECT_EQ(dialogs.texts(), QStringList{"Dosya şu an kullanımdadır.\r\nKullanıcı kodu: 99"});
    EXPECT_EQ(shown(*b), QStringList{"A<"});
    // The save asks its question first and then meets the lock, hence two texts.
    save(*b);
    EXPECT_EQ(dialogs.texts(), (QStringList{kSaveQuestion, "Dosya şu an kullanımdadır.\r\nKullanıcı kodu: 99"}));

    // The first user's save frees the table.
    scope.user("99");
    save(*a);
    EXPECT_FALSE(a->holdsLock());
    EXPECT_EQ(stored(), (QStringList{"1|0|1||A", "2|0|2||B"}));
    scope.user("B2");
    // The second form still holds the tree from before the other save, so it reloads before
    // changing it.
    b->AgacYukle();
    heading(*b, &Tfstokagac::AnaGrupEkle1Click, "C");
    EXPECT_TRUE(b->holdsLock());
    b->close();
    EXPECT_EQ(count("YKILIT"), 0);
}

TEST_F(StokAgacTest, DoubleClickOnADeviceOpensItsCard)
{
    node(1, 0, "", "A");
    node(2, 1, "K1", "K1");
    Tfstokagac* f = open();
    f->setCurrentRefNo(1);
    runGuarded([&] { f->cxStokAgacDblClick(); });
    EXPECT_EQ(newWindow<Tfstok>(), nullptr);
    f->setCurrentRefNo(2);
    runGuarded([&] { f->cxStokAgacDblClick(); });
    Tfstok* card = newWindow<Tfstok>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->stok.FieldByName("STOKKOD").asString(), "K1");
}

} // namespace
