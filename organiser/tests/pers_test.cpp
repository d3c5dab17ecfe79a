#include "organiser/pers.h"
#include "organiser/perskimlik.h"
#include "organiser/tests/persfixture.h"

#include "core/raporyazdir.h"
#include "admin/registerforms.h"
#include "core/dmderi.h"
#include "core/worddocument.h"
#include "core/u4liste.h"
#include "core/ui/dialoghost.h"
#include "framework/dokyonet.h"
#include "framework/tests/xlsxread.h"
#include "framework/xlsxdump.h"
#include "framework/u4ekranyap.h"
#include "reporting/reportengine.h"
#include "reporting/tests/dokumdata.h"
#include "reporting/tests/xlsxtemplatefile.h"
#include "framework/formregistry.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

using namespace vx;
using namespace vx::testing;

namespace {

// The rows inserted here are the common ground of the tests below, and several expected texts
// depend on them. Changing a code, a name or a kind means following it through the expected lists.
class PersCardTest : public PersTest {
protected:
    PersCardTest()
    {
        // One person of each kind: P1 is of kind K with no YSKODU, P2 is of kind S and tied to the
        // firm S1. The list tests expect exactly one code per kind, so another row here would
        // break them.
        insert("PERS", {{"PKODU", "P1"}, {"ADSOYAD", "Ali Usta"}, {"CKP", "K"}, {"AKTIF", "E"}});
        insert("PERS", {{"PKODU", "P2"}, {"ADSOYAD", "Veli Servis"}, {"CKP", "S"}, {"AKTIF", "E"}, {"YSKODU", "S1"}});
        insert("KART", {{"KODU", "S1"}, {"CKP", "S"}, {"FIRMA", "Yıldız Teknik"}});
        insert("SEHIR", {{"SEHIR", "ANKARA"}});
        insert("SEMT", {{"SEHIR", "ANKARA"}, {"SEMT", "ÇANKAYA"}});
        // BORNOVA exists, but only under İZMİR, so a card with SEHIR ANKARA and SEMT BORNOVA tests
        // the pair and not merely the district's name.
        insert("SEMT", {{"SEHIR", "İZMİR"}, {"SEMT", "BORNOVA"}});
        // This firm name is expected in cell A1 of the Excel output and on the identity card of a
        // person without a YSKODU.
        insert("SERVIS", {{"FIRMAADI", "Vorta Bilişim"}});
    }
    // Tests that need one given person pass "1" as liste and a condition on PKODU as filtre, which
    // brings the card up on that record.
    Tfpers* card(const QString& kind, bool yeni, const QString& liste = {}, const QString& kod = {},
                 const QString& filtre = {})
    {
        return keep(persAc(kind, false, yeni, liste, kod, filtre));
    }
    // A new card with the code, ready to save.
    Tfpers* newCard(const QString& kod, const QString& kind = QStringLiteral("K"))
    {
        // Only the code and the name are filled in, so whatever else a saved row holds came from
        // the card's own defaults.
        Tfpers* f = card(kind, true);
        f->pers.FieldByName("PKODU").setValue(kod);
        f->pers.FieldByName("ADSOYAD").setValue(QStringLiteral("Yeni Kişi"));
        return f;
    }
    QStringList post(TfBaseFormDBM& f)
    {
        // Cleared first, so the texts returned belong to this click alone and an empty list means
        // the save went through without a word.
        dialogs.clear();
        f.btnpost->click();
        return dialogs.texts();
    }
    QStringList erase(Tfpers& f)
    {
        dialogs.clear();
        dialogs.answer(mrYes); // "Kayıt silinecek?", when it is asked
        f.btniptal->click();
        // A refused delete never reaches the question and leaves the Yes in the queue; dropped
        // here, it can't answer a later dialog.
        dialogs.dropAnswers();
        return dialogs.texts();
    }
    static QStringList listed(Tfpers& f)
    {
        // Walks the card's own list query, so afterwards its cursor stands at the end and not on
        // the row it had before.
        QStringList out;
        DataSet& q = *f.qry;
        for (q.First(); !q.Eof(); q.Next()) out << q.FieldByName("PKODU").asString();
        return out;
    }
};

// The three parts are joined with " and " in the order fixed, kind, authority. An empty part adds
// nothing, not even the " and ", and blanks around the fixed part are trimmed: " PKODU='P1' " with
// kind K starts as "PKODU='P1' and CKP='K'".
TEST_F(PersCardTest, TheListHoldsTheFixedConditionTheKindAndTheAuthorityFilter)
{
    struct Case {
        const char* fixed;
        const char* kind;
        const char* authority;
        const char* condition;
    } cases[] = {
        {"", "K", "", "CKP='K'"},
        {"", "S", "", "CKP='S'"},
        {"YSKODU='S1'", "S", "", "YSKODU='S1' and CKP='S'"},
        {"", "K", "YETKIKODU IN ('A')", "CKP='K' and YETKIKODU IN ('A')"},
        {" PKODU='P1' ", "K", "YETKIKODU IN ('A')", "PKODU='P1' and CKP='K' and YETKIKODU IN ('A')"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(persListeKosulu(c.fixed, c.kind, c.authority), QString::fromUtf8(c.condition)) << c.fixed << c.kind;

    // The same condition seen through real cards: each kind lists its own person, and the title,
    // screen code and module code change with the kind.
    EXPECT_EQ(listed(*card("K", false)), QStringList{"P1"});
    Tfpers* s = card("S", false);
    EXPECT_EQ(listed(*s), QStringList{"P2"});
    EXPECT_EQ(s->windowTitle(), "Yetkili Servis Personel Kartı");
    EXPECT_EQ(s->EkranKodu, "0502");
    EXPECT_EQ(s->ModulKodu, "M_YPER_KART");
    // Documents hang on a different BELGE column for each kind, PKODU3 for S and PKODU for K. The
    // identity card tests store their photo rows by this rule.
    EXPECT_EQ(s->DokYonet1->DokBelgeDataSetFields, "PKODU3");
    Tfpers* k = card("K", false);
    EXPECT_EQ(k->EkranKodu, "0500");
    EXPECT_EQ(k->ModulKodu, "M_PERS_KART");
    EXPECT_EQ(k->DokYonet1->DokBelgeDataSetFields, "PKODU");
    EXPECT_FALSE(k->AktifPasif1->isVisible());
}

TEST_F(PersCardTest, ANewPersonTakesTheDefaultsOfItsKind)
{
    // CAR_SEHIR supplies the city. YETKIKODUOTM together with the user's KULLANH row supplies the
    // authority code ANK, which closes the expected line.
    param("CAR_SEHIR", "ANKARA");
    param("YETKIKODUOTM", "E");
    insert("KULLANH", {{"KNO", "99"}, {"YETKIKODU", "ANK"}});
    insert("OKOD", {{"FALAN", "YETKIKODU"}, {"OKOD", "ANK"}});
    for (const char* kind : {"K", "S"}) {
        SCOPED_TRACE(kind);
        // Gives NK and NS, so both kinds can be saved in the same table within one test.
        const QString kod = QStringLiteral("N") + kind;
        Tfpers* f = newCard(kod, kind);
        EXPECT_EQ(post(*f), QStringList());
        // The columns come back joined by "|" in the order of the SELECT. After the city, the kind
        // and AKTIF=E there are eleven H; the second E is MAXISKSINIRI, four more H follow, and
        // then ANK. A column added to the query needs its value at the same place.
        EXPECT_EQ(rows("SELECT SEHIR, CKP, AKTIF, SELEMAN, SATELEMAN, OFISELEMAN, STAJELEMAN, URETELEMAN, FINANSELEMAN, "
                       "SERTIP1, SERTIP2, SERTIP3, SERTIP4, SERTIP5, MAXISKSINIRI, FINANSYONL, SIPOZELMAIL, SEVKENGELONAY, "
                       "KIMLIKVERILDI, YETKIKODU FROM PERS WHERE PKODU=:K",
                       {{"K", kod}}),
                  QStringList{QStringLiteral("ANKARA|%1|E|H|H|H|H|H|H|H|H|H|H|H|E|H|H|H|H|ANK").arg(kind)});
    }
}

// The checks in their order; the first that fails stops the save and the row stays unsaved.
TEST_F(PersCardTest, TheSaveChecksRefuseInTheirOrder)
{
    // The first four cases carry a second wrong value that a later check would catch, so the
    // message also proves the order. In the first, SEMT is YOK as well, yet only the superior is
    // complained about. In the last case the first address is good, so the complaint must come
    // from the second.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> values;
        QStringList said;
    } cases[] = {
        {"superior is the person", {{"USTYETKILI", "N1"}, {"SEMT", "YOK"}},
         {"Personel kodu ve üst yetkili kodu aynı", kFailed}},
        {"unknown superior", {{"USTYETKILI", "P9"}, {"SEMT", "YOK"}},
         {"P9\r\n\r\n Kod bulunamadı. Yeni Kayıt?", kFailed}},
        {"district of another city", {{"SEHIR", "ANKARA"}, {"SEMT", "BORNOVA"}, {"DOGIL", "YOK"}},
         {"BORNOVA\r\n\r\n Kod bulunamadı. Yeni Kayıt?", kFailed}},
        {"unknown city of birth", {{"SEHIR", "ANKARA"}, {"SEMT", "ÇANKAYA"}, {"DOGIL", "ROMA"}, {"EMAIL1", "x"}},
         {"ROMA\r\n\r\n Kod bulunamadı. Yeni Kayıt?", kFailed}},
        {"no dot after the at sign", {{"EMAIL1", "ali@firma"}}, {"Email i kontrol ediniz", kFailed}},
        {"second address", {{"EMAIL1", "ali@firma.com"}, {"EMAIL2", "veli"}}, {"Email i kontrol ediniz", kFailed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tfpers* f = newCard("N1");
        for (const auto& [field, v] : c.values) f->pers.FieldByName(field).setValue(QString::fromUtf8(v));
        // The unknown-code cases end in a question whether to create the code; No makes the check
        // fail. The other cases ask nothing, so the answer stays queued until dropAnswers.
        dialogs.answer(mrNo); // a new record is not wanted
        EXPECT_EQ(post(*f), c.said);
        dialogs.dropAnswers();
        // A refused save must leave the card in insert, with the typed values still open for
        // correction, and write nothing to PERS.
        EXPECT_EQ(f->pers.State(), DataSetState::Insert);
        EXPECT_EQ(value("SELECT COUNT(*) FROM PERS WHERE PKODU='N1'").toInt(), 0);
        // Every case uses the code N1 again, so the refused card is freed before the next one
        // opens.
        delete f;
    }

    // Blank codes and addresses pass; the transfer marks are emptied at every save.
    Tfpers* f = newCard("N1");
    f->pers.FieldByName("AKTAR").setValue(QStringLiteral("E"));
    f->pers.FieldByName("AKTAR2").setValue(QStringLiteral("E"));
    EXPECT_EQ(post(*f), QStringList());
    // Two columns joined by "|" with nothing on either side; COALESCE makes a null and an empty
    // mark count alike.
    EXPECT_EQ(rows("SELECT COALESCE(AKTAR,''), COALESCE(AKTAR2,'') FROM PERS WHERE PKODU='N1'"), QStringList{"|"});
    Tfpers* g = newCard("N2");
    // The counterpart of the refused cases: every code exists, the district belongs to its city,
    // and an address with two dots after the at sign passes.
    for (const auto& [field, v] : {std::pair{"USTYETKILI", "P1"}, {"SEHIR", "ANKARA"}, {"SEMT", "ÇANKAYA"},
                                   {"DOGIL", "ANKARA"}, {"EMAIL1", "ali@firma.com.tr"}})
        g->pers.FieldByName(field).setValue(QString::fromUtf8(v));
    EXPECT_EQ(post(*g), QStringList());
    EXPECT_EQ(value("SELECT USTYETKILI FROM PERS WHERE PKODU='N2'").toString(), "P1");
}

TEST_F(PersCardTest, APersonInUseIsNotDeletedAndADeleteIsLogged)
{
    // One case for each column that can hold the person, so TEKN and TEKN2, or GORUSEN and
    // GORUSEN2, are proved separately although their messages are the same.
    struct Case {
        const char* name;
        const char* table;
        Params row;
        const char* said;
    } cases[] = {
        {"technician", "ARZ", {{"AFIS", 1}, {"TEKN", "P1"}}, "Servis kayıtları var!"},
        {"second technician", "ARZ", {{"AFIS", 2}, {"TEKN2", "P1"}}, "Servis kayıtları var!"},
        {"activity", "GORUSMELER", {{"GORUSNO", 1}, {"GORUSEN", "P1"}}, "Aktivite kayıtları var!"},
        {"second in an activity", "GORUSMELER", {{"GORUSNO", 2}, {"GORUSEN2", "P1"}}, "Aktivite kayıtları var!"},
        {"leave", "PERSIZIN", {{"REFNO", 1}, {"PKODU", "P1"}}, "İzin kayıtları var!"},
    };
    // Even a passive person stays.
    db().exec("UPDATE PERS SET AKTIF='H' WHERE PKODU='P1'");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before each case, so the refusal can only come from the row this case inserts
        // and not from one left by the case before.
        for (const char* t : {"ARZ", "GORUSMELER", "PERSIZIN"}) db().exec(QStringLiteral("DELETE FROM ") + t);
        insert(c.table, c.row);
        Tfpers* f = card("K", false, "1", {}, "PKODU='P1'");
        ASSERT_EQ(f->text("PKODU"), "P1");
        // The refusal has to be the first text, which also shows that the delete question was not
        // asked before it.
        EXPECT_EQ(erase(*f).value(0), QString::fromUtf8(c.said));
        EXPECT_EQ(count("PERS WHERE PKODU='P1'"), 1);
        // A refused delete must leave no trace in the log either.
        EXPECT_EQ(count("LOGBILGI"), 0);
        delete f;
    }
    for (const char* t : {"ARZ", "GORUSMELER", "PERSIZIN"}) db().exec(QStringLiteral("DELETE FROM ") + t);
    // A service record that names another person must not hold P1 back; the check goes by the
    // code, not by whether the table has rows.
    insert("ARZ", {{"AFIS", 3}, {"TEKN", "P2"}});
    Tfpers* f = card("K", false, "1", {}, "PKODU='P1'");
    EXPECT_EQ(erase(*f), QStringList{"Kayıt silinecek?"});
    EXPECT_EQ(count("PERS WHERE PKODU='P1'"), 0);
    // One log row, joined as table, type, condition and text: D marks the delete, and the
    // condition names the key of the deleted row.
    EXPECT_EQ(rows("SELECT DOSYA, TIP, XWHERE, BILGI FROM LOGBILGI"), QStringList{"PERS|D|PKODU='P1'|,Pers.K: P1"});
}

TEST_F(PersCardTest, MovingAPersonBetweenTheKindsSavesTheRowAndLeavesTheList)
{
    Tfpers* f = card("K", false);
    ASSERT_EQ(listed(*f), QStringList{"P1"});
    f->btneditClick();
    ASSERT_EQ(f->text("PKODU"), "P1");
    // An unsaved change blocks the move before the question is even asked; the cancel below drops
    // the change, so the next attempt starts from a clean record.
    f->pers.FieldByName("ADSOYAD").setValue(QStringLiteral("Ali Usta Değişti"));
    dialogs.clear();
    f->ServisPersGecis1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
    f->btncancelClick();

    // The card is in edit again but unchanged, and that is enough for the move to go on to its
    // question. Answering No leaves CKP at K.
    f->btneditClick();
    dialogs.clear();
    dialogs.answer(mrNo);
    f->ServisPersGecis1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Servis Pers. geçiş yapılacak. Devam edecekmisiniz?"});
    EXPECT_EQ(value("SELECT CKP FROM PERS WHERE PKODU='P1'").toString(), "K");

    dialogs.clear();
    dialogs.answer(mrYes);
    f->ServisPersGecis1Click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Servis Pers. geçiş yapılacak. Devam edecekmisiniz?"});
    EXPECT_EQ(value("SELECT CKP FROM PERS WHERE PKODU='P1'").toString(), "S");
    // The list is still filtered by CKP='K', so the moved person drops out of it and, P1 being the
    // only one, it ends up empty.
    EXPECT_EQ(listed(*f), QStringList());
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet2);

    // And back from the service staff's card.
    Tfpers* s = card("S", false, "1", {}, "PKODU='P1'");
    // The same method moves the other way here, from S to K: the direction follows the card's
    // kind.
    dialogs.answer(mrYes);
    s->ServisPersGecis1Click();
    EXPECT_EQ(value("SELECT CKP FROM PERS WHERE PKODU='P1'").toString(), "K");
}

// A blank service-type name hides its label and the switch of the same number.
TEST_F(PersCardTest, ServiceTypeNamesReplaceTheCaptionsAndABlankOneHidesTheField)
{
    // PSERTIP3 is left out on purpose; it is the blank name that case 3 expects to hide its field.
    param("PSERTIP1", "Klima");
    param("PSERTIP2", "Kombi");
    param("PSERTIP4", "Asansör");
    Tfpers* f = card("K", true);
    // Qt reports a child of an unshown window as not visible, so without this call the visibility
    // checks below would fail for every field.
    f->show();
    // Finds a label by its present text, so a null result for "S.Tipi 1" proves that the caption
    // was replaced and not just joined by a second label.
    auto label = [&](const QString& text) -> QLabel* {
        for (QLabel* l : f->GirisPaneli->findChildren<QLabel*>())
            if (l->text() == text) return l;
        return nullptr;
    };
    struct Case {
        int n;
        const char* caption; // "" when hidden
    } cases[] = {{1, "Klima"}, {2, "Kombi"}, {3, ""}, {4, "Asansör"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        QWidget* control = u4EkranKontrolBul(f->GirisPaneli, QStringLiteral("SERTIP%1").arg(c.n));
        ASSERT_TRUE(control);
        if (*c.caption) {
            ASSERT_TRUE(label(QString::fromUtf8(c.caption)));
            EXPECT_TRUE(label(QString::fromUtf8(c.caption))->isVisible());
            EXPECT_TRUE(control->isVisible());
            EXPECT_FALSE(label(QStringLiteral("S.Tipi %1").arg(c.n)));
        } else {
            // A hidden field keeps its old caption, which is how its label can still be found
            // here.
            ASSERT_TRUE(label(QStringLiteral("S.Tipi %1").arg(c.n)));
            EXPECT_FALSE(label(QStringLiteral("S.Tipi %1").arg(c.n))->isVisible());
            EXPECT_FALSE(control->isVisible());
        }
    }
    // The fifth type has no parameter: it keeps its caption.
    ASSERT_TRUE(label("S.Tipi 5"));
    EXPECT_TRUE(label("S.Tipi 5")->isVisible());
}

TEST_F(PersCardTest, ThePageDigerNeedsItsSubRight)
{
    // The user first gets the module right alone; with no YETKIH row for PERS_DIGER the page stays
    // open to them.
    insert("YETKI", {{"KNO", "7"}, {"MODUL", "M_PERS_KART"}, {"YETKI", "E"}});
    scope.user("7");
    Tfpers* f = card("K", false);
    EXPECT_TRUE(f->PageGiris->isTabVisible(f->PageGiris->indexOf(f->tsDiger)));
    // An explicit H on the sub-right closes the page. A second card is opened to see it, since the
    // first one was opened before this row existed.
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_PERS_KART"}, {"YETKIKODU", "PERS_DIGER"}, {"YETKI", "H"}});
    Tfpers* g = card("K", false);
    EXPECT_FALSE(g->PageGiris->isTabVisible(g->PageGiris->indexOf(g->tsDiger)));
}

TEST_F(PersCardTest, AnUnknownPersonnelCodeOffersANewCardWithTheCode)
{
    registerCodeTableForms(); // the new-record registry behind the code check
    dialogs.answer(mrYes);
    QString sonuc;
    u4KodKontrol("PERS", "PKODU", QString(), QString(), QString(), "0", "P55", sonuc);
    EXPECT_EQ(dialogs.texts(), QStringList{"P55\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    Tfpers* f = nullptr;
    // The code check does not hand the card back, so it is looked up among the open windows and
    // passed to keep like the cards opened directly.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<Tfpers*>(w)) f = keep(p);
    ASSERT_TRUE(f);
    // The caller gave no kind, and the card offered for an unknown code is one of kind K, with the
    // code already filled in.
    EXPECT_EQ(f->KartTipi, "K");
    ASSERT_EQ(f->pers.State(), DataSetState::Insert);
    EXPECT_EQ(f->text("PKODU"), "P55");
    f->pers.FieldByName("ADSOYAD").setValue(QStringLiteral("Yeni Teknisyen"));
    EXPECT_EQ(post(*f), QStringList());
    EXPECT_EQ(rows("SELECT PKODU, CKP FROM PERS WHERE PKODU='P55'"), QStringList{"P55|K"});
}

TEST_F(PersCardTest, MailAndSmsGoToThePerson)
{
    insert("PERS", {{"PKODU", "P3"}, {"ADSOYAD", "Ayşe Işık"}, {"CKP", "K"}, {"EMAIL1", "ayse@firma.com"},
                    {"CEPTEL", "05321234567"}});
    QStringList mail, sms;
    QWidget* mailOwner = nullptr;
    // Takes the place of the form registered under this name while m lives. It notes the options
    // the card passes and returns null, so no mail window opens.
    ScopedFormOpener m(QStringLiteral("Tfmailsend"), [&](const FormOptions& o) -> QWidget* {
        const QStringList k = o.ek.value("Kodlar").toStringList();
        const QStringList a = o.ek.value("Adlar").toStringList();
        const QStringList e = o.ek.value("Adresler").toStringList();
        QWidget* owner = o.owner;
        // The three lists are flattened into one. With a single person that gives code, name and
        // address, so a list of the wrong length shows up in the comparison too.
        mail << k << a << e;
        mailOwner = owner;
        return nullptr;
    });
    ScopedFormOpener s(QStringLiteral("Tfsendsms"), [&](const FormOptions& o) -> QWidget* {
        const QStringList k = o.ek.value("Kodlar").toStringList();
        const QStringList a = o.ek.value("Adlar").toStringList();
        const QStringList n = o.ek.value("Numaralar").toStringList();
        sms << k << a << n;
        return nullptr;
    });
    Tfpers* f = card("K", false, "1", {}, "PKODU='P3'");
    f->MailGonder1->trigger();
    f->SmsGonder1->trigger();
    EXPECT_EQ(mail, (QStringList{"P3", "Ayşe Işık", "ayse@firma.com"}));
    // The card itself must be passed as the owner of the mail form.
    EXPECT_EQ(mailOwner, f);
    EXPECT_EQ(sms, (QStringList{"P3", "Ayşe Işık", "05321234567"}));
}

TEST_F(PersCardTest, WordOutputAndTheExcelDesignListTakeThePerson)
{
    insert("PERS", {{"PKODU", "P3"}, {"ADSOYAD", "Ayşe Işık"}, {"CKP", "K"}, {"EMAIL1", "ayse@firma.com"}});
    Tfpers* f = card("K", false, "1", {}, "PKODU='P3'");
    QStringList word;
    // Stands in for the Word output and writes down each argument as text; the flags for a null
    // cari and for the right owner become "1" when they hold.
    auto w = WordDokumAlSeam().scoped([&](DataSet* master, DataSet*, DataSet* cari, const QString& key, const QString&,
                                          const QString& belge, const QVariant& no, double, QWidget* owner,
                                          const NamedDataSetList* named, const QString& pkodu, bool, const QString& mail) {
        // A record the output may take: not in edit.
        EXPECT_EQ(master->State(), DataSetState::Browse);
        word << master->FieldByName("ADSOYAD").asString() << QString::number(cari == nullptr) << key << belge
             << no.toString() << QString::number(owner == f) << (named ? named->value(0).first : QString()) << pkodu
             << mail;
    });
    f->WordDokum1->trigger();
    // Read in the order noted above: name, no cari, key field, document, number, owner, the first
    // named data set, person code and mail address.
    EXPECT_EQ(word, (QStringList{"Ayşe Işık", "1", "PKODU", "P3", "P3", "1", "PERS", "P3", "ayse@firma.com"}));

    QStringList list;
    auto l = rapharmMaslisSeam().scoped([&](const RaporListesiArgs& a) {
        list << a.RKodu << a.SecDiz << QString::number(a.CiktiTipi) << a.MasterData->FieldByName("PKODU").asString();
    });
    f->ExcelDizayn1->trigger();
    // The design list gets the layout code F_PERSXLS, the selector F, output type 1 and the data
    // set standing on the person.
    EXPECT_EQ(list, (QStringList{"F_PERSXLS", "F", "1", "P3"}));
}

// "Excel Dökümü" fills the delivered "F_PERSXLS" into a copy of the personnel template: the
// firm, the captions and the person's values, on a card just shown (its record in edit without
// changes); the copy is registered as a document and opened.
TEST_F(PersCardTest, ExcelOutputFillsTheDeliveredLayoutAndFilesTheWorkbook)
{
    copyDeliveredRows(db(), "YRAPHARM", "RKODU='F_PERSXLS'");
    QTemporaryDir dir;
    const QString templates = dir.filePath("sablon");
    // The template folder has to exist before the template is written into it, and SABLONPATH and
    // PERSXLSSABLON must be set before the action looks for the file.
    QDir().mkpath(templates);
    param("DOCPATH", dir.filePath("docs"));
    param("SABLONPATH", templates);
    param("PERSXLSSABLON", "personel.xlsx");
    ASSERT_TRUE(writeQuotationTemplate(templates + "/personel.xlsx"));
    insert("PERS", {{"PKODU", "P3"}, {"ADSOYAD", "Ayşe Işık"}, {"CKP", "K"}, {"EMAIL1", "ayse@firma.com"},
                    {"GOREV", "Muhasebe"}, {"TELEFON", "0312 111 22 33"}, {"IZINGUN", 14}});
    Tfpers* f = card("K", false, "1", {}, "PKODU='P3'");
    ASSERT_TRUE(f);
    QStringList opened;
    // Records the path in place of opening the workbook, so the test can read the finished file
    // back itself.
    auto open = xlsxOpenSeam().scoped([&](const QString& path) { opened << path; });
    // Queued before the trigger, because the document name is asked for while the action runs.
    chooseDocument(dialogs, "Ayşe kart");
    f->ExcelDokum1->trigger();
    ASSERT_EQ(opened.size(), 1) << dialogs.texts().join(" | ").toStdString();
    EXPECT_TRUE(opened[0].endsWith("/Ayşe kart.xlsx")) << opened[0].toStdString();
    const XlsxRead x = readXlsx(opened[0]);
    ASSERT_TRUE(x.ok);
    // Column A holds captions and column B the person's values. B11 shows that the number IZINGUN
    // 14 arrives as the text "14", and A1 is the firm from SERVIS.
    const std::pair<const char*, const char*> cells[] = {
        {"A1", "Vorta Bilişim"},  {"A2", "Personel Kartı"}, {"A4", "Personel Kodu"}, {"B4", "P3"},
        {"A5", "Adı Soyadı"},     {"B5", "Ayşe Işık"},      {"B6", "Muhasebe"},      {"B7", "0312 111 22 33"},
        {"A9", "E-Mail"},         {"B9", "ayse@firma.com"}, {"A11", "Yıllık İzin Günü"}, {"B11", "14"},
    };
    for (const auto& [cell, text] : cells) EXPECT_EQ(x.text(cell), QString::fromUtf8(text)) << cell;
    // The name was given without an extension; the registered document carries .xlsx.
    EXPECT_EQ(rows("SELECT DOCNAME FROM BELGE"), QStringList{"Ayşe kart.xlsx"});
}

// --- The identity card ------------------------------------------------------------------

class PersKimlikTest : public PersCardTest {
protected:
    // The base constructor has already run, so P2 exists for the UPDATE below. The photo lies
    // inside the DOCPATH tree, under pers, while the upper and lower pictures lie beside the tree
    // and are reached through their own parameters.
    PersKimlikTest()
    {
        root = QDir(tmp.path()).filePath("belgeler");
        QDir().mkpath(root + "/pers");
        param("DOCPATH", root);
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::darkBlue);
        ust = tmp.filePath("ust.png");
        alt = tmp.filePath("alt.png");
        img.save(ust);
        img.save(alt);
        img.save(root + "/pers/foto.png");
        db().exec("UPDATE PERS SET BARKOD='PK-1001', KIMLIKNO='12345678901', SIGNO='SSK-77', KANGRUBU='A Rh+' "
                  "WHERE PKODU='P2'");
        // P2 is of kind S, so its photo is tied by PKODU3.
        insert("BELGE", {{"DOCNO", 1}, {"PKODU3", "P2"}, {"DOCNAME", "foto.png"}, {"DOCPATH", root + "/pers"}});
    }
    // The card's one page built and painted as the preview does it: its texts, and the page at
    // `scale` times the design's pixels.
    void ciz(const RaporYazdirIstegi& r, double scale, QStringList& texts, QImage& image)
    {
        ReportEngine e(raporDizayniOku(db(), r.DizaynKodu), r.Veriler, r.Parametreler);
        e.build();
        // ASSERT leaves only this method, so on a failure image stays null; the callers check for
        // that before they read pixels.
        ASSERT_EQ(e.pages().size(), 1u);
        for (const ReportItem& it : e.pages()[0].items)
            if (it.kind == ReportItem::Text) texts << e.itemText(it);
        // The layout gives points, 72 to the inch, and the design works at 96, so a paper 595
        // points wide becomes about 793 pixels. With scale 2 the image is then about 1587 pixels
        // wide.
        const QSizeF paper = e.pageLayout().fullRectPoints().size() * (96.0 / 72.0);
        image = QImage((paper * scale).toSize(), QImage::Format_RGB32);
        // A new QImage has undefined pixels; without the fill, places where nothing is painted
        // could not be expected to be white.
        image.fill(Qt::white);
        QPainter p(&image);
        // The painter carries the scale, so paintPage can go on drawing in the design's own
        // pixels.
        p.scale(scale, scale);
        e.paintPage(p, 0);
    }
    // The folder and every picture in it are removed when the fixture goes.
    QTemporaryDir tmp;
    QString root, ust, alt;
};

TEST_F(PersKimlikTest, TheFrontNeedsTheNumberThenThreePictureFilesInOrder)
{
    Tfpers* f = card("S", false, "1", {}, "PKODU='P2'");
    std::optional<RaporYazdirIstegi> printed;
    QStringList firm;
    // Noting the request in printed is how the test knows that printing was reached; the data
    // set's fields are read here, inside the call.
    auto engine = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        printed = r;
        DataSet& d = *r.Veriler.value(0).Veri;
        firm << d.FieldByName("YETSERADI").asString() << d.FieldByName("ADSOYAD").asString()
             << QString::number(d.FieldByName("FOTO").value().toByteArray().size() > 0);
    });
    // The set-ups build on each other. At first both picture files are missing and only the upper
    // one is named; the second case cures that one, the third cures the lower and breaks the
    // photo. The order of the cases must therefore stay.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        const char* said;
    } cases[] = {
        {"no upper picture", [&] { param("KIMLIKUST", tmp.filePath("yok.png")); param("KIMLIKALT", tmp.filePath("yok2.png")); },
         "Kimlik üst resim dosyası bulunamadı"},
        {"no lower picture", [&] { param("KIMLIKUST", ust); }, "Kimlik alt resim dosyası bulunamadı"},
        {"no photo", [&] {
             param("KIMLIKALT", alt);
             db().exec("UPDATE BELGE SET DOCNAME='yok.png'");
         },
         "Kimlik resim dosyası bulunamadı"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        // The BELGE row may have been changed behind the card's back, so its document list is read
        // again before the action looks for the photo.
        f->DokYonet1->Yenile();
        dialogs.clear();
        f->KimlikOn1->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{QString::fromUtf8(c.said)});
        EXPECT_FALSE(printed);
    }
    db().exec("UPDATE BELGE SET DOCNAME='foto.png'");
    f->DokYonet1->Yenile();
    dialogs.clear();
    f->KimlikOn1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList());
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->DizaynKodu, "persr_on");
    EXPECT_EQ(printed->Veriler.value(0).Ad, "frx_persr_arkadb");
    // P2's YSKODU S1 leads to the firm name in KART, and the last "1" says the photo's bytes were
    // loaded.
    EXPECT_EQ(firm, (QStringList{"Yıldız Teknik", "Veli Servis", "1"}));

    // Without an identity number neither side prints.
    db().exec("UPDATE PERS SET BARKOD=NULL WHERE PKODU='P2'");
    // BARKOD is the number meant; KIMLIKNO is still filled. A new card is opened because f was
    // loaded before the UPDATE.
    Tfpers* g = card("S", false, "1", {}, "PKODU='P2'");
    // Reset, since the successful print above left a request in it that would spoil the last
    // check.
    printed.reset();
    for (QAction* a : {g->KimlikOn1, g->KimlikArka1}) {
        dialogs.clear();
        a->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{"Personel kimlik no giriniz"});
    }
    EXPECT_FALSE(printed);
}

// The front rendered as the preview draws it: the upper picture at the top, the photo at the
// left, the lower picture at the foot (each kept in its proportions from its box's corner),
// the firm and the person beside the photo.
TEST_F(PersKimlikTest, TheFrontShowsThePicturesInTheirPlacesWithTheFirmAndThePerson)
{
    const auto resim = [](const QString& yol, Qt::GlobalColor renk) {
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(renk);
        ASSERT_TRUE(img.save(yol));
    };
    // Overwrites the fixture's three equal pictures with one colour each, so that a pixel tells
    // which picture was drawn there.
    resim(ust, Qt::red);
    resim(alt, Qt::green);
    resim(root + "/pers/foto.png", Qt::blue);
    param("KIMLIKUST", ust);
    param("KIMLIKALT", alt);
    Tfpers* f = card("S", false, "1", {}, "PKODU='P2'");
    f->DokYonet1->Yenile();
    QStringList texts;
    QImage image;
    constexpr double kScale = 2.0; // the design's pixels at 192 dpi
    auto engine = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        EXPECT_EQ(r.DizaynKodu, "persr_on");
        ciz(r, kScale, texts, image);
    });
    dialogs.clear();
    f->KimlikOn1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList());
    ASSERT_FALSE(image.isNull());
    for (const char* t : {"YETKİLİ SERVİS", "Firma Adı", "Yıldız Teknik", "Adı Soyadı", "Veli Servis"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    // The points are multiplied by the scale before the look-up: {48, 70} is read at pixel (96,
    // 140). The white point guards against a picture spreading over the text side.
    const struct {
        const char* ad;
        QPoint at; // in the design's pixels
        QColor renk;
    } yerler[] = {
        {"upper picture", {20, 20}, Qt::red},
        {"photo", {48, 70}, Qt::blue},
        {"lower picture", {20, 187}, Qt::green},
        {"beside the photo, below the name", {200, 155}, Qt::white},
    };
    for (const auto& y : yerler)
        EXPECT_EQ(image.pixelColor(y.at * kScale).name(), y.renk.name()) << y.ad;
    // Keeps the rendered page for a look by eye when the variable names a folder; the result of
    // the test does not depend on it.
    if (!qEnvironmentVariable("VX_SHOT_DIR").isEmpty()) image.save(qEnvironmentVariable("VX_SHOT_DIR") + "/persr_on.png");
}

TEST_F(PersKimlikTest, AnOwnEmployeesCardNamesTheFirmAndAPhotoOutsideTheTreeIsRefused)
{
    DataSet d;
    // Called directly, without a card. P1 has no YSKODU, so the firm comes from SERVIS, where P2's
    // card shows the firm from KART.
    persKimlikVerisi(db(), "P1", QString(), ust, alt, d);
    EXPECT_EQ(d.FieldByName("YETSERADI").asString(), "Vorta Bilişim");
    EXPECT_EQ(d.FieldByName("KIMLIK_UST").asString(), ust);
    EXPECT_GT(d.FieldByName("UST").value().toByteArray().size(), 0);

    // A stored folder outside DOCPATH never reaches the card.
    insert("BELGE", {{"DOCNO", 2}, {"PKODU", "P1"}, {"DOCNAME", "ust.png"}, {"DOCPATH", tmp.path()}});
    param("KIMLIKUST", ust);
    param("KIMLIKALT", alt);
    // With the number and both pictures in order, the photo is the only thing left that can stop
    // the print.
    db().exec("UPDATE PERS SET BARKOD='PK-1' WHERE PKODU='P1'");
    Tfpers* f = card("K", false, "1", {}, "PKODU='P1'");
    f->DokYonet1->Yenile();
    bool printed = false;
    auto engine = raporYazdirSeam().scoped([&](const RaporYazdirIstegi&) { printed = true; });
    dialogs.clear();
    f->KimlikOn1->trigger();
    // Only the last text is compared; whatever was said before it is left open.
    EXPECT_EQ(dialogs.texts().value(dialogs.texts().size() - 1), "Kimlik resim dosyası bulunamadı");
    EXPECT_FALSE(printed);
}

// The back rendered as the preview draws it: zbar reads the bar code back as BARKOD, and
// the four lines are the parameters' texts as typed.
TEST_F(PersKimlikTest, TheBackCarriesTheNumberAsABarCodeAndTheLinesAsTyped)
{
    param("KIMLIKARKA1", "Bu kart O'Neil Ltd. malıdır.");
    // The quotes and the bracket would end a string if the line were pasted into script text; it
    // has to come out as plain text, character for character.
    param("KIMLIKARKA2", "'); ShowMessage('x");
    param("KIMLIKARKA3", "Bulan lütfen iade ediniz");
    param("KIMLIKARKA4", "Tel: 0312 000 00 00");
    Tfpers* f = card("S", false, "1", {}, "PKODU='P2'");
    QStringList texts;
    QImage image;
    auto engine = raporYazdirSeam().scoped([&](const RaporYazdirIstegi& r) {
        EXPECT_EQ(r.DizaynKodu, "persr_arka");
        // 600 / 96 gives a scale of 6.25, which draws the bars with enough pixels for a reader to
        // tell their widths apart.
        ciz(r, 600.0 / 96.0, texts, image); // 600 dpi
    });
    f->KimlikArka1->trigger();
    // Besides the four typed lines, this looks for the person's KIMLIKNO, SIGNO and KANGRUBU from
    // the fixture and two of the captions.
    for (const char* t : {"Bu kart O'Neil Ltd. malıdır.", "'); ShowMessage('x", "Bulan lütfen iade ediniz",
                          "Tel: 0312 000 00 00", "12345678901", "SSK-77", "A Rh+", "T.C. Kimlik No", "Kan Grubu"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    ASSERT_FALSE(image.isNull());
    // The texts have been checked by now; without the tool only the reading of the bar code is
    // skipped.
    if (QStandardPaths::findExecutable("zbarimg").isEmpty()) GTEST_SKIP() << "zbarimg is not installed";
    const QString png = tmp.filePath("arka.png");
    ASSERT_TRUE(image.save(png));
    QProcess zbar;
    // With --raw the tool prints the bare content without the type of the code in front, so it can
    // be compared with BARKOD directly; the line break at its end is trimmed.
    zbar.start("zbarimg", {"--quiet", "--raw", png});
    ASSERT_TRUE(zbar.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), "PK-1001");
}

} // namespace
