// The card index: lists locked by a password, their cards and their definition, on the
// engine of the run.
#include "core/password.h"
#include "core/tests/businessfixture.h"
#include "core/ui/dialoghost.h"
#include "crm/kartoteks.h"
#include "crm/registerforms.h"
#include "framework/datagrid.h"
#include "testing/formcleanup.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;

namespace {

class Kartoteks : public vx::testing::BusinessTest {
public:
    Kartoteks()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "KULL", "KARTX"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ = '0970'");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU IN ('L_KARTX', 'L_KULL')");
        scope.user("99");
        registerCrmForms();
        insert("KULL", {{"KUL", "ACIK"}, {"SIFRE", ""}});
        insert("KULL", {{"KUL", "KILITLI"}, {"SIFRE", passwordHash("gizli")}});
        insert("KULL", {{"KUL", "O'NEIL"}, {"SIFRE", "  eski "}}); // kept as text from before
        for (const char* kul : {"ACIK", "KILITLI", "O'NEIL"}) {
            insert("KARTX", {{"KUL", kul}, {"KODU", "K1"}, {"FIRMA", QString::fromLatin1(kul) + " 1"}});
            insert("KARTX", {{"KUL", kul}, {"KODU", "K2"}, {"FIRMA", QString::fromLatin1(kul) + " 2"}});
        }
        liste = new Tfkartoteks;
        liste->show();
    }
    ~Kartoteks() override
    {
        vx::testing::deleteWindows<TfBaseFormDBM>();
        delete liste.data();
    }
    void sec(const char* kul) { ASSERT_TRUE(liste->qry->Locate("KUL", QString::fromUtf8(kul))); }
    // The password prompt answers with `typed`; nullptr: "Vazgeç".
    void sifre(const char* typed)
    {
        dialogs.onModal("Tfkartosifre", [this, typed] {
            EXPECT_TRUE(fkartosifre);
            if (!fkartosifre) return int(mrCancel);
            ++sorulan;
            kod = fkartosifre->edtKul->text();
            EXPECT_TRUE(fkartosifre->edtKul->isReadOnly());
            EXPECT_EQ(fkartosifre->edtSifre->echoMode(), QLineEdit::Password);
            if (!typed) {
                fkartosifre->btnVazgec->click();
            } else {
                fkartosifre->edtSifre->setText(QString::fromUtf8(typed));
                fkartosifre->btnTamam->click();
            }
            return fkartosifre->result();
        });
    }
    template <class F>
    static F* acik()
    {
        F* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<F*>(w); f && f->isVisible()) found = f;
        return found;
    }
    static QStringList kartlar(Tfkartomast* f)
    {
        QStringList out;
        for (int r = 0; r < f->qry->RecordCount(); ++r) out << f->qry->rowValue(r, f->qry->FieldByName("FIRMA")).toString();
        return out;
    }
    static void kapat(QWidget* w)
    {
        QPointer<QWidget> p = w;
        w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(p.isNull());
    }
    QString saklanan(const char* kul)
    {
        return value("SELECT SIFRE FROM KULL WHERE KUL=:K", {{"K", QString::fromUtf8(kul)}}).toString();
    }
    QPointer<Tfkartoteks> liste;
    int sorulan = 0;
    QString kod;
};

TEST_F(Kartoteks, TheWindowListsTheCodes)
{
    EXPECT_EQ(liste->windowTitle(), "Kartoteks Listesi");
    ASSERT_EQ(liste->cxGrid1->gridDef().columns.size(), 1);
    EXPECT_EQ(liste->cxGrid1->gridDef().columns[0].caption, "Kullanıcı kodu");
    EXPECT_EQ(liste->qry->RecordCount(), 3);
}

// Enter on a code opens its list; Esc closes the window.
TEST_F(Kartoteks, EnterOpensAListAndEscCloses)
{
    sec("ACIK");
    QTest::keyClick(liste->cxGrid1->view(), Qt::Key_Return);
    Tfkartomast* f = acik<Tfkartomast>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Kul, "ACIK");
    kapat(f);
    ASSERT_TRUE(liste->isVisible());
    QTest::keyClick(liste, Qt::Key_Escape);
    EXPECT_FALSE(liste->isVisible());
}

// A list without a password opens at once on its own cards; the list window waits, disabled,
// until the cards close.
TEST_F(Kartoteks, AListWithoutPasswordOpensAtOnce)
{
    sec("ACIK");
    liste->ListeAc();
    EXPECT_EQ(sorulan, 0);
    Tfkartomast* f = acik<Tfkartomast>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Kartoteks");
    EXPECT_EQ(f->SabitFiltre, "KUL=:KUL");
    EXPECT_EQ(f->SabitParametreler, (Params{{"KUL", "ACIK"}}));
    EXPECT_EQ(kartlar(f), (QStringList{"ACIK 1", "ACIK 2"}));
    EXPECT_FALSE(liste->isEnabled());
    // A new card belongs to the list.
    f->btnyeni->click();
    f->KARTX.FieldByName("KODU").setValue("K3");
    f->KARTX.FieldByName("FIRMA").setValue("Yeni");
    f->btnpost->click();
    ASSERT_EQ(f->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" / ").toStdString();
    EXPECT_EQ(rows("SELECT KUL FROM KARTX WHERE KODU='K3'"), QStringList{"ACIK"});
    kapat(f);
    EXPECT_TRUE(liste->isEnabled());
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
}

// The typed password is trimmed; a wrong one or "Vazgeç" opens nothing.
TEST_F(Kartoteks, ThePasswordPromptGuardsALockedList)
{
    const struct {
        const char* typed;
        bool opens;
        const char* says;
    } cases[] = {{"gizli", true, nullptr},
                 {"  gizli   ", true, nullptr},
                 {"Gizli", false, "Şifre kabul edilmedi"},
                 {"", false, "Şifre kabul edilmedi"},
                 {nullptr, false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "Vazgeç");
        dialogs.clear();
        sorulan = 0;
        sec("KILITLI");
        sifre(c.typed);
        liste->ListeAc();
        EXPECT_EQ(sorulan, 1);
        EXPECT_EQ(kod, "KILITLI");
        Tfkartomast* f = acik<Tfkartomast>();
        EXPECT_EQ(f != nullptr, c.opens);
        EXPECT_EQ(dialogs.texts(), c.says ? QStringList{QString::fromUtf8(c.says)} : QStringList());
        if (f) {
            EXPECT_EQ(kartlar(f), (QStringList{"KILITLI 1", "KILITLI 2"}));
            kapat(f);
        }
        EXPECT_TRUE(liste->isEnabled());
    }
}

// A password kept as text from before is accepted once, trimmed, and stored hashed from then
// on; the fixed filter quotes the code.
TEST_F(Kartoteks, AnOldPlainPasswordIsAcceptedAndStoredHashed)
{
    // A wrong text neither opens it nor touches what is stored.
    EXPECT_FALSE(kartoteksSifreDogru(db(), "O'NEIL", "eskı"));
    EXPECT_EQ(saklanan("O'NEIL"), "  eski ");
    sec("O'NEIL");
    sifre("eski ");
    liste->ListeAc();
    Tfkartomast* f = acik<Tfkartomast>();
    ASSERT_TRUE(f);
    EXPECT_EQ(kod, "O'NEIL");
    EXPECT_EQ(f->SabitParametreler, (Params{{"KUL", "O'NEIL"}}));
    EXPECT_EQ(kartlar(f), (QStringList{"O'NEIL 1", "O'NEIL 2"}));
    kapat(f);
    const QString ozet = saklanan("O'NEIL");
    EXPECT_TRUE(ozet.startsWith("$argon2id$")) << ozet.toStdString();
    EXPECT_TRUE(verifyPassword(ozet, "eski"));
    // From now on through its hash.
    EXPECT_TRUE(kartoteksSifreDogru(db(), "O'NEIL", "eski"));
    EXPECT_EQ(saklanan("O'NEIL"), ozet);
}

// "Ye&ni Kayıt" defines a list; its password is stored as the hash of the trimmed text and
// the list window reads its codes again when the definition closes.
TEST_F(Kartoteks, ANewListStoresTheHashOfItsPassword)
{
    liste->btnYeni->click();
    Tfkartogir* g = acik<Tfkartogir>();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->windowTitle(), "Kartoteks Liste Tanımı");
    EXPECT_EQ(g->size(), QSize(530, 250));
    EXPECT_TRUE(g->YeniKayitModu);
    EXPECT_EQ(g->edtSifre->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(g->edtKul->isEnabled());
    EXPECT_FALSE(liste->isEnabled());
    g->KULL.FieldByName("KUL").setValue("YENI");
    g->edtSifre->setText(" parola ");
    emit g->edtSifre->textEdited(g->edtSifre->text());
    g->btnpost->click();
    ASSERT_EQ(g->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" / ").toStdString();
    const QString ozet = saklanan("YENI");
    EXPECT_TRUE(verifyPassword(ozet, "parola")) << ozet.toStdString();
    EXPECT_NE(g->edtSifre->text(), ozet);
    kapat(g);
    EXPECT_TRUE(liste->isEnabled());
    EXPECT_EQ(liste->qry->RecordCount(), 4);
}

// A list needs a code of its own.
TEST_F(Kartoteks, ANewListNeedsANewCode)
{
    const struct {
        const char* kul;
        const char* says;
    } cases[] = {{"", "Eksik bilgi girdiniz (KUL)"}, {"kılıtlı", "Kod Mevcut"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        dialogs.clear();
        Tfkartogir* g = kartogirAc({.yeni = true}, liste);
        ASSERT_TRUE(g);
        g->KULL.FieldByName("KUL").setValue(QString::fromUtf8(c.kul));
        g->btnpost->click();
        EXPECT_EQ(g->lastSave(), RecordCycle::Result::Refused);
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.says)});
        EXPECT_EQ(count("KULL"), 3);
        g->KULL.Cancel();
        kapat(g);
    }
}

// "Dü&zelt" asks the password first, then shows that list alone with its code fixed; an
// untouched password stays, a new one is stored hashed. On an empty window it starts a list.
TEST_F(Kartoteks, DuzeltChangesOnlyThePassword)
{
    sec("KILITLI");
    sifre("yanlış");
    liste->btnDuzeltClick();
    EXPECT_EQ(acik<Tfkartogir>(), nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList{"Şifre kabul edilmedi"});

    const QString once = saklanan("KILITLI");
    sifre("gizli");
    liste->btnDuzeltClick();
    Tfkartogir* g = acik<Tfkartogir>();
    ASSERT_TRUE(g);
    EXPECT_FALSE(g->PageControl1->isTabVisible(g->PageControl1->indexOf(g->TabSheet2)));
    EXPECT_EQ(g->KULL.FieldByName("KUL").asString(), "KILITLI");
    EXPECT_FALSE(g->edtKul->isEnabled());
    EXPECT_NE(g->edtSifre->text(), once);
    g->btnpost->click();
    EXPECT_EQ(saklanan("KILITLI"), once);
    g->btnedit->click();
    g->edtSifre->setText("yeni");
    emit g->edtSifre->textEdited(g->edtSifre->text());
    g->btnpost->click();
    ASSERT_EQ(g->lastSave(), RecordCycle::Result::Done) << dialogs.texts().join(" / ").toStdString();
    EXPECT_TRUE(verifyPassword(saklanan("KILITLI"), "yeni"));
    kapat(g);

    db().exec("DELETE FROM KULL");
    liste->FormShow();
    liste->btnDuzeltClick();
    g = acik<Tfkartogir>();
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->YeniKayitModu);
}

// Deleting a list asks about its cards before the delete's transaction: yes deletes them with
// it, no keeps them, and a list made again with that code shows them.
TEST_F(Kartoteks, DeletingAListAsksAboutItsCards)
{
    for (bool kartlarGitsin : {true, false}) {
        SCOPED_TRACE(kartlarGitsin ? "yes" : "no");
        const char* kul = kartlarGitsin ? "ACIK" : "O'NEIL";
        Tfkartogir* g = kartogirAc(oneRecord("KUL", QString::fromUtf8(kul)), liste);
        ASSERT_TRUE(g);
        dialogs.clear();
        dialogs.answer(mrYes);
        dialogs.answer(kartlarGitsin ? mrYes : mrNo);
        g->btniptal->click();
        EXPECT_EQ(dialogs.texts(), (QStringList{"Kayıt silinecek?", "Kullanıcı kartoteks bilgileride silinsin mi?"}));
        EXPECT_EQ(dialogs.lastCaption(), "Dikkat");
        EXPECT_EQ(value("SELECT COUNT(*) FROM KULL WHERE KUL=:K", {{"K", kul}}).toInt(), 0);
        EXPECT_EQ(value("SELECT COUNT(*) FROM KARTX WHERE KUL=:K", {{"K", kul}}).toInt(), kartlarGitsin ? 0 : 2);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    insert("KULL", {{"KUL", "O'NEIL"}, {"SIFRE", ""}});
    liste->FormShow();
    sec("O'NEIL");
    liste->ListeAc();
    Tfkartomast* f = acik<Tfkartomast>();
    ASSERT_TRUE(f);
    EXPECT_EQ(kartlar(f), (QStringList{"O'NEIL 1", "O'NEIL 2"}));
}

} // namespace
