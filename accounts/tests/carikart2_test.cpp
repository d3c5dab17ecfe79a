/*
 * Tests the card form that serves several kinds of card: customers, prospects, dealers, service
 * firms, contact persons and competitors. The kind is passed in the options and decides the
 * screen, the visible pages and the defaults. Tests write rows directly or through the form, act
 * by its buttons and menu entries, then compare the recorded messages with the expected ones and
 * read KART and its revision table back. Answers are queued before the action that asks for them
 * and are used up in that order. Opened forms are kept in a list and deleted with the fixture.
 */
#include "accounts/carikart2.h"
#include "accounts/registerforms.h"

#include "admin/registerforms.h"
#include "core/db/schema.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4genel.h"
#include "core/ui/dialoghost.h"
#include "framework/dblookupedit.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"
#include "framework/u4ekranyap.h"
#include "testing/printers.h"
#include "testing/workarea.h"
#include "core/tests/businessfixture.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

#include <functional>
#include <ostream>


using namespace vx;

namespace {

const QString kFailed = QStringLiteral("Kayıt işlemi tamamlanamadı");
const QString kDelete = QStringLiteral("Kayıt silinecek?");
const QString kActivities = QStringLiteral("Görüşme bilgileri silinsin mi?");
const QString kDocuments = QStringLiteral("Döküman/Belge linkleri silinsin mi?");
// The common end of the duplicate warnings. The cases put the kind of value and the code of the
// other card before it, as in: Telefon bilgisi "K1" cari kartında mevcut.
const QString kDevam = QStringLiteral(" cari kartında mevcut\r\nDevam etmek istiyor musunuz?");

// The screens whose delivered design rows the fixture copies. They include the main screen of each
// kind, such as "0300" for K, and the extra designs shown on the pages.
const QStringList kScreens{"0298", "0299", "0300", "0301", "0302", "0303", "0304",
                           "0305", "0309", "0310", "0320", "0322", "0324"};

class Carikart2Test : public vx::testing::BusinessTest {
protected:
    Carikart2Test()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "KART",
                        "SEMT", "SEHIR", "KOY", "KARTISK", "MHMASRAF", "CARIHAR", "TEKNIKT", "ARZ", "BTAKIPM", "TEKLIF",
                        "GORUSMELER", "GORUSMEKISIT", "BELGE", "NOTYAZ", "KARTSEKTOR", "KARTPAZURUN", "PAZPRJH",
                        "KARTTELEFON"})
    {
        // The revision copies of saves, deletes and conversions go to this table. Its columns are
        // derived from the delivered definition of KART.
        createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "KART")));
        QStringList quoted;
        // Quotes the codes one by one, so that the condition reads XOBJ IN ('0298','0299', and so
        // on).
        for (const QString& s : kScreens) quoted << "'" + s + "'";
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN (" + quoted.join(',') + ")");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU = 'L_KART'");
        scope.user("99");
        registerAccountsForms();
        registerCodeTableForms();
    }
    ~Carikart2Test() override
    {
        // A form that was closed and destroyed during the test has become null in its QPointer and
        // is not deleted twice.
        for (const QPointer<Tfcarikart2>& f : opened)
            if (f) delete f.data();
    }

    // The card of a kind, listing that kind only unless told otherwise.
    Tfcarikart2* open(const QString& kind, FormOptions o = {}, bool kindFilter = true)
    {
        // The options are taken by value, so adding the kind here does not change those of the
        // caller.
        o.ek.insert(QStringLiteral("kartTipi"), kind);
        // Without this condition a card remains listed after its kind has changed, which the
        // conversion test needs in order to find it again.
        if (kindFilter) o.ek.insert(QStringLiteral("ckpFiltre"), true);
        Tfcarikart2* f = carikart2Ac(o);
        if (f) opened << f;
        return f;
    }
    // Writes the row straight into KART, past the form's rules, defaults and revision copies. The
    // tests that count KART_LOG therefore start from an empty table.
    void card(const QString& kodu, const QString& ckp, const Params& more = {})
    {
        Params p{{"KODU", kodu}, {"CKP", ckp}, {"FIRMA", "Firma " + kodu}};
        p.insert(p.end(), more.begin(), more.end());
        insert("KART", p);
    }
    // A new card of the kind with a code, a name and the given values, then "Kaydet"; the
    // messages shown.
    QStringList saveNew(Tfcarikart2& f, const QString& kodu, const std::vector<std::pair<QString, QVariant>>& values)
    {
        dialogs.clear();
        f.btnyeni->click();
        set(f, "KODU", kodu);
        set(f, "FIRMA", "Yeni " + kodu);
        // Set after the code and the name, so a case can override either of them.
        for (const auto& [field, v] : values) set(f, field, v);
        f.btnpost->click();
        return dialogs.texts();
    }
    static void set(Tfcarikart2& f, const QString& field, const QVariant& v) { f.dSet.FieldByName(field).setValue(v); }
    // The card of the code on its entry page.
    void show(Tfcarikart2& f, const QString& kodu)
    {
        // Leaves the entry page first, since the card is chosen from the list. The refresh makes
        // cards inserted behind the form's back appear there.
        if (f.PageControl1->currentWidget() != f.TabSheet2) f.btnCikis->click();
        f.qry->Refresh();
        // ASSERT ends this helper only; the calling test goes on after a failure here.
        ASSERT_TRUE(f.qry->Locate("KODU", kodu));
        runGuarded([&] { f.DBGrid1DblClick(); });
    }
    // Takes a piece of SQL as its condition and pastes it in unchanged, so texts must already be
    // quoted by the caller.
    int kart(const QString& where) { return value("SELECT COUNT(*) FROM KART WHERE " + where).toInt(); }
    // Ordered by the log number, so the letters come back in the order in which the copies were
    // written.
    QStringList logTypes() { return rows("SELECT LOGTIP FROM KART_LOG ORDER BY LOGREFNO"); }

    QList<QPointer<Tfcarikart2>> opened;
};

TEST_F(Carikart2Test, EachKindHasItsScreenModuleAndPages)
{
    // The expectations for one kind. hiddenPages and hiddenEntries are complete: what they do not
    // name must be visible. The two list fields name samples, and a sub-list in neither of them is
    // not checked.
    struct Case {
        const char* kind;
        const char* screen;
        const char* module;
        const char* title;
        QStringList hiddenPages;
        QStringList shownLists, hiddenLists;
        QStringList hiddenEntries;
    };
    const Case cases[] = {
        {"K", "0300", "M_CARI_KART", "Cari Kart", {"Adres"}, {"Kişiler", "Diğer Telefonlar"}, {}, {}},
        {"P", "0320", "M_PZR_KART", "Aday Müşteri", {"Adres", "Paz. O. Kod", "Banka Hes. Risk Takibi"}, {"Kişiler"},
         {"Diğer Telefonlar"}, {"Bayi-Cari Geçiş", "Servis-Cari Geçiş", "Ekstre"}},
        {"B", "0301", "M_BAYI_KART", "Bayi Kart", {"Adres"}, {"Kişiler"}, {"Diğer Telefonlar"},
         {"Aday-Cari Geçiş", "Servis-Cari Geçiş"}},
        {"S", "0302", "M_YSER_KART", "Servis Kartı", {"Adres"}, {"Aktivite"}, {"Kişiler", "Diğer Telefonlar"},
         {"Aday-Cari Geçiş", "Bayi-Cari Geçiş"}},
        {"Y", "0299", "M_CARI_KISILER", "Kişi Bilgileri", {"Diğer", "Banka Hes. Risk Takibi", "Mail-Web", "Paz. O. Kod"},
         {"Diğer Adresler", "Döküman Yönetimi"}, {"Kişiler", "Aktivite", "Sektör"},
         {"Ekstre", "Servis Rapor", "Aday-Cari Geçiş", "Bayi-Cari Geçiş", "Servis-Cari Geçiş"}},
        {"R", "0303", "M_RAKIP_KART", "Rakip Kart",
         {"Adres", "Diğer", "Banka Hes. Risk Takibi", "Mail-Web", "Paz. O. Kod", "Kontrol"}, {"Kişiler", "Aktivite"},
         {"Sektör", "Satış Teklifleri", "Sistem Kartları"},
         {"Servis Rapor", "Aday-Cari Geçiş", "Bayi-Cari Geçiş", "Servis-Cari Geçiş"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Tfcarikart2* f = open(c.kind);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->EkranKodu, c.screen);
        EXPECT_EQ(f->ModulKodu, c.module);
        EXPECT_EQ(f->windowTitle(), c.title);
        EXPECT_EQ(f->PageGiris->tabText(0), "Bilgi");
        for (int i = 0; i < f->PageGiris->count(); ++i) {
            const QString t = f->PageGiris->tabText(i);
            // Compared in both directions, so a page that appears without being expected fails as
            // well as one that is missing.
            EXPECT_EQ(f->PageGiris->isTabVisible(i), !c.hiddenPages.contains(t)) << t.toStdString();
        }
        for (const QString& l : c.shownLists) EXPECT_TRUE(f->subListShown(l)) << l.toStdString();
        for (const QString& l : c.hiddenLists) EXPECT_FALSE(f->subListShown(l)) << l.toStdString();
        for (QAction* a : f->ppCari->actions())
            if (!a->isSeparator() && a->text() != "Yet.Servis Personeli") {
                // Separators have no text to look up. The entry for service staff is skipped
                // because it has its own check below: it belongs to kind S.
                EXPECT_EQ(a->isVisible(), !c.hiddenEntries.contains(a->text())) << a->text().toStdString();
            }
        EXPECT_EQ(f->YetServisPersoneli1->isVisible(), QString(c.kind) == "S");
        // The extra designs are built on their pages; "0298" only for a contact person.
        EXPECT_TRUE(u4EkranKontrolBul(f->tsDiger, "CISK"));
        EXPECT_TRUE(u4EkranKontrolBul(f->tsKayitBilgileri, "RECINSTAR"));
        // The address design is found on its page for kind Y alone, which agrees with the page
        // "Adres" being hidden for the other kinds in the table.
        EXPECT_EQ(u4EkranKontrolBul(f->tsAdres, "ADRES") != nullptr, QString(c.kind) == "Y");
        f->close();
    }
}

TEST_F(Carikart2Test, ANewCardTakesTheDefaultsOfItsKind)
{
    // The parameter supplies the default city, which a new card is expected to take over below.
    param("CAR_SEHIR", "İZMİR");
    Tfcarikart2* f = open("P");
    f->btnyeni->click();
    EXPECT_TRUE(f->YeniKayit);
    EXPECT_EQ(f->dSet.FieldByName("CKP").asString(), "P");
    EXPECT_EQ(f->dSet.FieldByName("SEHIR").asString(), "İZMİR");
    EXPECT_EQ(f->dSet.FieldByName("ULKE").asString(), "TÜRKİYE");
    // The yes/no fields start at "H" and not empty.
    for (const char* h : {"DTS", "SEVKENGEL", "ACIL", "FAXMANUEL", "SEHIRDISI", "TVIP", "TKULLANICI", "TYETKILI",
                          "TILYETKILI", "TSATYETKILI", "MAILMERGE"})
        EXPECT_EQ(f->dSet.FieldByName(h).asString(), "H") << h;
    for (const char* z : {"RISKTEKISLEM", "RISKSIPISLEM", "RISKIRSISLEM", "RISKDIGISLEM", "RISKSERISLEM"})
        EXPECT_EQ(f->dSet.FieldByName(z).asString(), "0") << z;
    EXPECT_EQ(f->dSet.FieldByName("CMD").asString(), "T");
    EXPECT_EQ(f->dSet.FieldByName("PERADET").asInteger(), 0);
    EXPECT_EQ(f->dSet.FieldByName("PERIYOD").asString(), "Gün");
    // An offer cannot be started from a card that is not saved yet. Cancelling the new card gives
    // the button back.
    EXPECT_FALSE(f->sbTeklifYeni->isEnabled());
    f->btncancel->click();
    EXPECT_TRUE(f->sbTeklifYeni->isEnabled());
}

TEST_F(Carikart2Test, TheUsersFirstAuthorityCodeWhenTheParameterAsksForIt)
{
    insert("KULLANH", {{"KNO", "99"}, {"YETKIKODU", "ANK"}});
    Tfcarikart2* f = open("K");
    // First without the parameter: the user has an authority code, yet the new card must stay
    // without one.
    f->btnyeni->click();
    EXPECT_EQ(f->dSet.FieldByName("YETKIKODU").asString(), "");
    f->btncancel->click();
    // Changed while the form is open, so the next new card shows that the parameter is not fixed
    // at the time of opening.
    param("YETKIKODUOTM", "E");
    f->btnyeni->click();
    EXPECT_EQ(f->dSet.FieldByName("YETKIKODU").asString(), "ANK");
}

TEST_F(Carikart2Test, ACodeEndingInADashTakesTheNextNumber)
{
    // The typed prefix plays no part in the count: 124 follows the 123 of A-123, not the 7 of B-7,
    // although none of the typed codes begins with A.
    card("A-123", "K");
    card("B-7", "K");
    Tfcarikart2* f = open("K");
    // The width is taken from the field itself, so the last case fills the column exactly whatever
    // its size.
    const int width = f->dSet.FieldByName("KODU").Size;
    struct Case {
        QString typed, stored;
    };
    // "XY-" becomes "XY-124", while a dash alone gives the bare number "124". Without a dash the
    // code stays as typed. In the last case the prefix and the dash already use the full width,
    // leaving no room for a number, so it too stays unchanged.
    const Case cases[] = {{"XY-", "XY-124"}, {"-", "124"}, {"XY", "XY"}, {QString(width - 1, 'Z') + "-", QString(width - 1, 'Z') + "-"}};
    for (const Case& c : cases) {
        f->btnyeni->click();
        set(*f, "KODU", c.typed);
        EXPECT_EQ(f->dSet.FieldByName("KODU").asString(), c.stored) << c.typed.toStdString();
        // Cancelled and not saved, so the highest number remains 123 and the following case again
        // expects 124.
        f->btncancel->click();
    }
}

// Each save rule, with what the user answers: a refusal writes nothing and keeps the values.
TEST_F(Carikart2Test, TheSaveRulesInTheirOrder)
{
    insert("SEHIR", {{"SEHIR", "ANKARA"}});
    insert("SEMT", {{"SEMT", "ÇANKAYA"}, {"SEHIR", "ANKARA"}});
    // Owns the phone, tax number, e-mail and outside code that later cases try to use a second
    // time.
    card("K1", "K", {{"TELEFON", "0312 555 11 22"}, {"VNUMARA", "1234567890"}, {"EMAIL", "a@b.com"}, {"SAPKODU", "S-1"}});
    // Of another kind than the cards saved below, so its phone number may be repeated without a
    // question.
    card("P1", "P", {{"CEPTEL", "0532 000 00 00"}});
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QVariant>> values;
        QList<int> answers;
        QStringList texts; // the messages shown
        bool saved;
    };
    // The text of the question asked for an unknown code. Answering no declines the new code
    // record and with it refuses the save.
    const QString noSehir = QStringLiteral("İSTANBUL\r\n\r\n Kod bulunamadı. Yeni Kayıt?");
    // The values stand on both sides of a limit: discount 99 passes while 99.5 and -1 do not, and
    // VAT "18" passes while "18,5" does not. "0312 55511" is refused as too short, "0312 5551122"
    // is accepted. Saved cards stay in the table for the cases that follow, so the order matters:
    // the outside code is saved a second time in the last case, after the refusal that must name
    // K1.
    const Case cases[] = {
        {"known city and district", {{"SEHIR", "ANKARA"}, {"SEMT", "ÇANKAYA"}}, {}, {}, true},
        {"unknown city, no new code", {{"SEHIR", "İSTANBUL"}}, {mrNo}, {noSehir}, false},
        {"district of another city",
         {{"SEHIR", "ANKARA"}, {"SEMT", "KADIKÖY"}},
         {mrNo},
         {"KADIKÖY\r\n\r\n Kod bulunamadı. Yeni Kayıt?"},
         false},
        {"discount 99", {{"CISK", 99}}, {}, {}, true},
        {"discount 99.5", {{"CISK2", 99.5}}, {}, {"İskonto bilgilerini düzeltiniz"}, false},
        {"discount -1", {{"CISK3", -1}}, {}, {"İskonto bilgilerini düzeltiniz"}, false},
        {"VAT whole", {{"KDV", "18"}}, {}, {}, true},
        {"VAT not whole", {{"KDV", "18,5"}}, {}, {"KDV bilgisi hatalı girilmiş"}, false},
        {"phone of 10", {{"FAX", "0312 55511"}}, {}, {"Telefon numarası eksik girilmiş"}, false},
        {"phone of 11", {{"CEPTEL2", "0312 5551122"}}, {}, {}, true},
        {"phone of another card of the kind, no",
         {{"TELEFON2", "0312 555 11 22"}},
         {mrNo},
         {"Telefon bilgisi \"K1\"" + kDevam},
         false},
        {"phone of another card of the kind, yes",
         {{"CEPTEL", "0312 555 11 22"}},
         {mrYes},
         {"Telefon bilgisi \"K1\"" + kDevam},
         true},
        {"phone of a card of another kind", {{"CEPTEL", "0532 000 00 00"}}, {}, {}, true},
        {"tax number, no", {{"VNUMARA", "1234567890"}}, {mrNo}, {"Vergi numarası \"K1\"" + kDevam}, false},
        {"bad e-mail", {{"EMAIL2", "ab.com"}}, {}, {"Email i kontrol ediniz"}, false},
        {"e-mail of another card, no", {{"EMAIL2", "a@b.com"}}, {mrNo}, {"Email \"K1\"" + kDevam}, false},
        {"outside code, no", {{"SAPKODU", "S-1"}}, {mrNo}, {"\"S-1\" kodu \"K1\"" + kDevam}, false},
        {"outside code, yes", {{"SAPKODU", "S-1"}}, {mrYes}, {"\"S-1\" kodu \"K1\"" + kDevam}, true},
    };
    Tfcarikart2* f = open("K");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new code for each case, N1, N2 and so on, so cards saved earlier do not clash and the
        // count below finds exactly this case.
        const QString kodu = QStringLiteral("N%1").arg(++n);
        for (int a : c.answers) dialogs.answer(a);
        QStringList texts = saveNew(*f, kodu, c.values);
        // Checked before the cancel below, which would throw the typed values away.
        if (!c.saved) {
            EXPECT_EQ(f->dSet.State(), DataSetState::Insert);
            for (const auto& [field, v] : c.values)
                EXPECT_EQ(f->dSet.FieldByName(field).asString(), v.toString()) << field.toStdString();
        }
        // A saved card has left the insert state and needs no cancel. Testing the state and not
        // the expectation keeps the next case usable when this one goes wrong.
        if (f->dSet.State() == DataSetState::Insert) f->btncancel->click();
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(kart("KODU='" + kodu + "'"), c.saved ? 1 : 0);
        // An answer left over would mean a question was not asked, and it would be taken by a
        // question of the next case.
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
    }
}

TEST_F(Carikart2Test, AnAuthorityCodeTheUserMayNotUseRefusesTheSave)
{
    // Makes ANK a known code, so that the refusal comes from the user's rights and not from an
    // unknown code.
    insert("OKOD", {{"FALAN", "YETKIKODU"}, {"OKOD", "ANK"}});
    insert("KULLAN", {{"KNO", "7"}, {"ADI", "Ayşe"}});
    // User 7 may use the module but has no row in KULLANH that grants the code ANK.
    insert("YETKI", {{"KNO", "7"}, {"MODUL", "M_CARI_KART"}, {"YETKI", "E"}});
    // Switched before the form is opened, so that the form works under the rights of this user
    // from the start.
    scope.user("7");
    Tfcarikart2* f = open("K");
    const QStringList texts = saveNew(*f, "Y1", {{"YETKIKODU", "ANK"}});
    // The wording is left open here; what counts is that some message was shown and that nothing
    // was written.
    EXPECT_FALSE(texts.isEmpty());
    EXPECT_EQ(f->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(count("KART"), 0);
}

TEST_F(Carikart2Test, StampsAndRevisionCopiesOfANewAndAnEditedCard)
{
    Tfcarikart2* f = open("K");
    ASSERT_TRUE(saveNew(*f, "R1", {{"AKTAR", "E"}, {"AKTAR2", "E"}}).isEmpty());
    // The two transfer marks were set to "E" above and must come out empty. RECUPDUSER is read
    // without COALESCE, so a missing update stamp shows as the text NULL.
    EXPECT_EQ(rows("SELECT RECINSUSER, COALESCE(AKTAR, ''), COALESCE(AKTAR2, ''), RECUPDUSER FROM KART WHERE KODU='R1'"),
              QStringList{"99|||NULL"});
    EXPECT_EQ(logTypes(), QStringList{"I"});
    show(*f, "R1");
    f->btnedit->click();
    EXPECT_FALSE(f->YeniKayit);
    set(*f, "FIRMA", "Değişti");
    f->btnpost->click();
    // The list was last cleared inside saveNew, so it covers the opening of the card and the edit
    // as well as the save.
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(rows("SELECT FIRMA, RECUPDUSER FROM KART WHERE KODU='R1'"), QStringList{"Değişti|99"});
    EXPECT_EQ(logTypes(), (QStringList{"I", "U"}));
    // The "U" copy holds the row as it was before the change.
    EXPECT_EQ(rows("SELECT FIRMA FROM KART_LOG WHERE LOGTIP='U'"), QStringList{"Yeni R1"});
}

TEST_F(Carikart2Test, ADeleteRefusedByAUsageKeepsTheCardAndItsRows)
{
    // One table that can refer to a card, with a row for it and the message that refuses the
    // delete.
    struct Case {
        const char* table;
        Params row;
        const char* message;
    };
    const Case cases[] = {
        {"CARIHAR", {{"CREFNO", 1}, {"KODU", "D1"}}, "Cari hareket kayıtları var!"},
        {"TEKNIKT", {{"KODU", "D1"}, {"SISNO", 1}}, "Cihaz kayıtları var!"},
        {"ARZ", {{"AFIS", 1}, {"KODU", "D1"}}, "Servis kayıtları var!"},
        {"BTAKIPM", {{"BTAKIPMNO", 1}, {"KODU", "D1"}}, "Bakım kayıtları var!"},
        {"TEKLIF", {{"FISNO", 1}, {"KODU", "D1"}}, "Teklif kayıtları var!"},
    };
    card("D1", "K");
    // A contact person under D1. A successful delete takes such rows along, so their survival
    // shows that the refused one stopped before writing.
    card("D1Y", "Y", {{"USTKODU", "D1"}});
    insert("KARTTELEFON", {{"REFNO", 1}, {"KODU", "D1"}, {"TELEFON", "0312 111 22 33"}});
    Tfcarikart2* f = open("K");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Just one usage exists at a time, so the message can be traced to this table. The row is
        // removed again at the end of the loop.
        insert(c.table, c.row);
        show(*f, "D1");
        dialogs.clear();
        // No answer is queued: the usage is found before the delete question, and the refusal is
        // expected to be the only message.
        f->btniptal->click();
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_EQ(kart("KODU IN ('D1','D1Y')"), 2);
        EXPECT_EQ(count("KARTTELEFON"), 1);
        EXPECT_EQ(count("LOGBILGI"), 0);
        db().exec(QStringLiteral("DELETE FROM ") + c.table);
    }
}

TEST_F(Carikart2Test, ADeleteAsksItsQuestionsBeforeItsTransactionAndTakesTheCardsRows)
{
    struct Case {
        int activities, documents;
    };
    int n = 0;
    // The two rounds cross the answers, so each of the two questions is answered once with yes and
    // once with no, independently of the other.
    for (const Case& c : {Case{mrYes, mrNo}, Case{mrNo, mrYes}}) {
        const QString kodu = QStringLiteral("E%1").arg(++n);
        SCOPED_TRACE(kodu.toStdString());
        card(kodu, "K");
        card(kodu + "Y", "Y", {{"USTKODU", kodu}});
        insert("KARTTELEFON", {{"REFNO", n}, {"KODU", kodu}});
        // Numbers are spread by tens to stay unique over both rounds: 10 and 11 for E1, 20 and 21
        // for E2.
        insert("GORUSMELER", {{"GORUSNO", n * 10}, {"KODU", kodu}});
        // AKTTUR "S" marks the service activity, the one that survives even when the user agrees
        // to delete the activities.
        insert("GORUSMELER", {{"GORUSNO", n * 10 + 1}, {"KODU", kodu}, {"AKTTUR", "S"}});
        insert("BELGE", {{"DOCNO", n}, {"KODU", kodu}});
        insert("NOTYAZ", {{"YAZIKODU", kodu}, {"NOTNO", 1}});
        insert("KARTSEKTOR", {{"KODU", kodu}, {"SEKTORKOD", "S"}});
        Tfcarikart2* f = open("K");
        show(*f, kodu);
        dialogs.clear();
        // Queued in the order of the questions: the delete itself, then the activities, then the
        // documents.
        dialogs.answer(mrYes);
        dialogs.answer(c.activities);
        dialogs.answer(c.documents);
        f->btniptal->click();
        EXPECT_EQ(dialogs.texts(), (QStringList{kDelete, kActivities, kDocuments}));
        const Params k{{"K", kodu}};
        // Covers the contact person too, whose USTKODU is the deleted card.
        EXPECT_EQ(value("SELECT COUNT(*) FROM KART WHERE KODU=:K OR USTKODU=:K", k).toInt(), 0);
        EXPECT_EQ(value("SELECT COUNT(*) FROM KARTTELEFON WHERE KODU=:K", k).toInt(), 0);
        EXPECT_EQ(value("SELECT COUNT(*) FROM NOTYAZ WHERE YAZIKODU=:K", k).toInt(), 0);
        EXPECT_EQ(value("SELECT COUNT(*) FROM KARTSEKTOR WHERE KODU=:K", k).toInt(), 0);
        // The service activity stays whatever the answer.
        EXPECT_EQ(value("SELECT COUNT(*) FROM GORUSMELER WHERE KODU=:K", k).toInt(), c.activities == mrYes ? 1 : 2);
        EXPECT_EQ(value("SELECT COUNT(*) FROM BELGE WHERE KODU=:K", k).toInt(), c.documents == mrYes ? 0 : 1);
        EXPECT_EQ(rows("SELECT DOSYA, TIP, XWHERE, BILGI FROM LOGBILGI WHERE XWHERE=:W", {{"W", "KODU='" + kodu + "'"}}),
                  QStringList{"KART|D|KODU='" + kodu + "'|,Müş.K: " + kodu});
        // Counts the copy of the card itself; the contact has a code of its own, such as E1Y, and
        // is not covered by this condition.
        EXPECT_EQ(value("SELECT COUNT(*) FROM KART_LOG WHERE KODU=:K AND LOGTIP='D'", k).toInt(), 1);
        f->close();
    }
}

TEST_F(Carikart2Test, ADeleteAnsweredNoWritesNothing)
{
    card("F1", "K");
    Tfcarikart2* f = open("K");
    show(*f, "F1");
    // A single answer is enough: a no to the first question ends the delete before the other two
    // are reached.
    dialogs.answer(mrNo);
    f->btniptal->click();
    EXPECT_EQ(kart("KODU='F1'"), 1);
    EXPECT_EQ(count("KART_LOG"), 0);
    EXPECT_EQ(count("LOGBILGI"), 0);
}

TEST_F(Carikart2Test, KindConversionsKeepTheDateOfTheFirstConversion)
{
    card("G1", "K");
    // Without the kind condition: the converted card stays in the list.
    Tfcarikart2* f = open("K", {}, false);
    // Unsaved changes: first save.
    show(*f, "G1");
    set(*f, "FIRMA", "Kaydedilmedi");
    dialogs.clear();
    f->AdayCariGei1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
    // Drops the unsaved name, so the steps below start from the stored card.
    f->btncancel->click();

    // One conversion attempt with the kind expected afterwards. "dated" tells whether RECGECTAR
    // must be filled after the step, whether this step or an earlier one wrote it.
    struct Step {
        QAction* entry;
        const char* question;
        int answer;
        const char* ckp;
        bool dated;
    };
    // The steps build on each other. K stays K after a no, becomes P after a yes, returns to K
    // through the dealer entry and becomes S through the service entry. The date is missing while
    // the card goes from K to P and is there from the move back to K on.
    const Step steps[] = {
        {f->AdayCariGei1, "Aday/Cari geçiş yapılacak. Devam edecekmisiniz?", mrNo, "K", false},
        {f->AdayCariGei1, "Aday/Cari geçiş yapılacak. Devam edecekmisiniz?", mrYes, "P", false},
        {f->BayiCariGei1, "Bayi/Cari geçiş yapılacak. Devam edecekmisiniz?", mrYes, "K", true},
        {f->ServisCariGei1, "Servis/Cari geçiş yapılacak. Devam edecekmisiniz?", mrYes, "S", true},
    };
    int revisions = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.question);
        show(*f, "G1");
        dialogs.clear();
        dialogs.answer(s.answer);
        s.entry->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{s.question});
        EXPECT_EQ(value("SELECT CKP FROM KART WHERE KODU='G1'").toString(), s.ckp);
        EXPECT_EQ(!value("SELECT RECGECTAR FROM KART WHERE KODU='G1'").isNull(), s.dated);
        // A confirmed conversion writes one revision copy. A refused one writes none, so the
        // expected number stays as it was.
        if (s.answer == mrYes) ++revisions;
        EXPECT_EQ(count("KART_LOG"), revisions);
        // Saved: back to the list; refused: still on the card.
        EXPECT_EQ(f->PageControl1->currentWidget() == f->TabSheet2, s.answer == mrYes);
    }
    // Back to "K" keeps the first date.
    db().exec("UPDATE KART SET RECGECTAR=:D WHERE KODU='G1'", {{"D", vx::testing::day(2020, 1, 2)}});
    // The date put in the table is years before the working day, so a conversion that wrote a new
    // one would be noticed below.
    show(*f, "G1");
    dialogs.answer(mrYes);
    // The entry works both ways: it turned K into S above and turns S back into K here.
    f->ServisCariGei1->trigger();
    EXPECT_EQ(value("SELECT CKP FROM KART WHERE KODU='G1'").toString(), "K");
    EXPECT_EQ(value("SELECT RECGECTAR FROM KART WHERE KODU='G1'").toDateTime().date(), QDate(2020, 1, 2));
}

TEST_F(Carikart2Test, ASecondUserOnTheCardGetsTheLockMessage)
{
    card("L1", "K");
    Tfcarikart2* first = open("K");
    show(*first, "L1");
    // Opening the card by double click already starts the edit, and with it the lock that the
    // second form runs into.
    ASSERT_EQ(first->dSet.State(), DataSetState::Edit);
    // Both forms run as user 99, so the lock belongs to the open form and not to the user. The
    // message names the holder, here the same number.
    Tfcarikart2* second = open("K");
    dialogs.clear();
    show(*second, "L1");
    // The second form may show the card but must not be able to change it.
    EXPECT_NE(second->dSet.State(), DataSetState::Edit);
    EXPECT_EQ(dialogs.texts(), QStringList{"Kayıt şu an kullanımdadır.\r\nKullanıcı kodu: 99"});
}

TEST_F(Carikart2Test, OneCardAloneAndAnExcludedCode)
{
    insert("KULLAN", {{"KNO", "7"}, {"ADI", "Ayşe"}});
    // User 7 is limited to the authority code ANK. H1 carries it and H2 does not, which is what
    // separates the two attempts below.
    insert("KULLANH", {{"KNO", "7"}, {"YETKIKODU", "ANK"}});
    insert("YETKI", {{"KNO", "7"}, {"MODUL", "M_CARI_KART"}, {"YETKI", "E"}});
    card("H1", "K", {{"YETKIKODU", "ANK"}});
    card("H2", "K", {{"YETKIKODU", "IST"}});
    scope.user("7");
    Tfcarikart2* f = open("K", oneRecord(QStringLiteral("KODU"), QStringLiteral("H1")));
    ASSERT_TRUE(f);
    // With a single record asked for, the form goes straight to its entry page and skips the list.
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet1);
    EXPECT_EQ(f->dSet.FieldByName("KODU").asString(), "H1");
    dialogs.clear();
    // The card exists, but the user may not see it. The message is the plain one for a code not
    // found, so it does not tell that there is such a card.
    EXPECT_FALSE(open("K", oneRecord(QStringLiteral("KODU"), QStringLiteral("H2"))));
    EXPECT_EQ(dialogs.texts(), QStringList{"Kod bulunamadı"});
    EXPECT_FALSE(open("K", oneRecord(QStringLiteral("KODU"), QStringLiteral("YOK"))));
}

TEST_F(Carikart2Test, TheQueryDialogListsTheKindUnderTheFixedCondition)
{
    card("B1", "B", {{"SEHIR", "ANKARA"}});
    card("B2", "B", {{"SEHIR", "İZMİR"}});
    card("K1", "K", {{"SEHIR", "ANKARA"}});
    QString caption;
    // Stands in for the query dialog: it notes the caption and hands back a condition through the
    // reference parameter, as if the user had filled it in and confirmed.
    auto screen = queryScreenSeam().scoped([&](const QString&, const QString& c, QString& where, QString&) {
        caption = c;
        where = "SEHIR='ANKARA'";
        return true;
    });
    Tfcarikart2* f = open("B", {.sorgu = true});
    ASSERT_TRUE(f);
    EXPECT_EQ(caption, "Bayi Kart Sorgu Ekranı");
    // Two cards are in ANKARA and two are dealers, but only B1 is both. The user's condition is
    // joined to that of the kind and does not replace it.
    EXPECT_EQ(f->qry->RecordCount(), 1);
    EXPECT_EQ(f->qry->FieldByName("KODU").asString(), "B1");
    // Takes over from the dialog above for the rest of the test. Returning false means cancelled,
    // and then no form may be opened.
    auto cancel = queryScreenSeam().scoped([](const QString&, const QString&, QString&, QString&) { return false; });
    EXPECT_FALSE(open("K", {.sorgu = true}));
}

TEST_F(Carikart2Test, AnUnknownContactOpensANewContactUnderTheCard)
{
    insert("SEHIR", {{"SEHIR", "ANKARA"}});
    card("M1", "K", {{"ADRES", "Atatürk Cad."}, {"SEHIR", "ANKARA"}, {"TELEFON", "0312 444 55 66"}});
    Tfcarikart2* f = open("K");
    show(*f, "M1");
    f->btnedit->click();
    // The edit control is found by its field name, because the entry panel is built from the
    // screen design and has no member for it.
    auto* edit = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(f->GirisPaneli, "YETKILI"));
    ASSERT_TRUE(edit);
    edit->setText("YENIKISI");
    dialogs.answer(mrYes);
    // Called directly instead of moving the focus. It looks up the typed code, asks whether to
    // create it and opens the contact form on a yes.
    f->YetkiliOnExit(*edit);
    // The new form is not returned to the caller, so it is searched among all widgets of the
    // application: a card form of kind Y other than the parent.
    Tfcarikart2* kisi = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* c = qobject_cast<Tfcarikart2*>(w); c && c != f && c->KartTipi == "Y") kisi = c;
    ASSERT_TRUE(kisi);
    // Handed to the fixture, which deletes it if the test ends before it is closed.
    opened << kisi;
    EXPECT_EQ(kisi->SahipForm, f);
    EXPECT_EQ(kisi->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(kisi->dSet.FieldByName("KODU").asString(), "YENIKISI");
    EXPECT_EQ(kisi->dSet.FieldByName("USTKODU").asString(), "M1");
    EXPECT_EQ(kisi->dSet.FieldByName("CKP").asString(), "Y");
    // The parent's address, and its phone as the second phone.
    EXPECT_EQ(kisi->dSet.FieldByName("ADRES").asString(), "Atatürk Cad.");
    EXPECT_EQ(kisi->dSet.FieldByName("TELEFON2").asString(), "0312 444 55 66");
    // Ends the edit of the parent, so the comparison of its stored row further down is not mixed
    // up with the contact code typed there.
    f->btncancel->click();

    // Saved and closed: the parent lists it and stands on it, the parent's row unchanged.
    set(*kisi, "FIRMA", "Zeynep Kaya");
    kisi->btnpost->click();
    // The list was not cleared since the question, so this also shows that saving the contact gave
    // no message of its own.
    EXPECT_EQ(dialogs.texts(), QStringList{"YENIKISI\r\n\r\nKod bulunamadı. Yeni Kayıt?"});
    EXPECT_EQ(kart("KODU='YENIKISI' AND USTKODU='M1' AND CKP='Y'"), 1);
    // The phone was copied to the contact as TELEFON2; the same field of the parent must still be
    // empty.
    EXPECT_EQ(rows("SELECT FIRMA, TELEFON2 FROM KART WHERE KODU='M1'"), QStringList{"Firma M1|NULL"});
    // Closing the contact form is what brings the parent's list up to date, so the list is
    // examined after it.
    kisi->close();
    ASSERT_TRUE(f->kisiler->data);
    EXPECT_EQ(f->kisiler->data->RecordCount(), 1);
    EXPECT_EQ(f->kisiler->data->FieldByName("FIRMA").asString(), "Zeynep Kaya");
}

TEST_F(Carikart2Test, TheMenuCodesAndTheNewRecordForATypedCode)
{
    QStringList asked;
    // Notes the captions and cancels every dialog. No card form is left open by the loop, which
    // the search for the new form further down depends on.
    auto screen = queryScreenSeam().scoped([&](const QString&, const QString& c, QString&, QString&) {
        asked << c;
        return false;
    });
    // The card of each kind by name, through its query dialog, asks that kind's dialog.
    for (const auto& [kind, caption] : {std::pair{"K", "Cari Kart"}, std::pair{"B", "Bayi Kart"},
                                        std::pair{"Y", "Kişi Bilgileri"}, std::pair{"S", "Servis Kartı"},
                                        std::pair{"P", "Aday Müşteri"}})
        openDeclaredForm(QStringLiteral("Tfcarikart2"),
                         {.sorgu = true, .ek = {{"kartTipi", QString::fromLatin1(kind)}, {"ckpFiltre", true}}});
    EXPECT_EQ(asked, (QStringList{"Cari Kart Sorgu Ekranı", "Bayi Kart Sorgu Ekranı", "Kişi Bilgileri Sorgu Ekranı",
                                  "Servis Kartı Sorgu Ekranı", "Aday Müşteri Sorgu Ekranı"}));

    // The form declared for new records of KART is what an unknown code typed elsewhere leads to.
    const DeclaredForm* d = formOfNewRecord("KART");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->declaration.formClass, "Tfcarikart2");
    YeniKodKaydiAc("KART", QString(), "T100", QString(), nullptr);
    // The call above gives no form back. As no other card form is open in this test, the one found
    // is the new one.
    Tfcarikart2* f = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* c = qobject_cast<Tfcarikart2*>(w)) f = c;
    ASSERT_TRUE(f);
    opened << f;
    // No kind was passed, so the card starts as K.
    EXPECT_EQ(f->KartTipi, "K");
    EXPECT_EQ(f->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(f->dSet.FieldByName("KODU").asString(), "T100");
}

// The card in the work area: on every entry page "İşlemler" is in full view and covers none
// of the page's fields.
TEST_F(Carikart2Test, TheOperationsButtonCoversNoField)
{
    card("120-001", "K");
    Tfcarikart2* f = open("K");
    ASSERT_TRUE(f);
    QMdiArea area;
    vx::testing::showInWorkArea(area, f);
    show(*f, "120-001");
    int pages = 0;
    for (int i = 0; i < f->PageGiris->count(); ++i) {
        // Hidden pages cannot be opened by the user and are left out of the check and of the
        // count.
        if (!f->PageGiris->isTabVisible(i)) continue;
        QWidget* page = f->PageGiris->widget(i);
        SCOPED_TRACE(f->PageGiris->tabText(i).toStdString());
        f->PageGiris->setCurrentIndex(i);
        // Lets the page change and its layout take effect, since the positions compared below
        // would otherwise be those from before the change.
        QApplication::processEvents();
        // One button serves all pages and moves to the current one. Being a child of the page, its
        // geometry uses the same coordinates as the page's other children.
        ASSERT_EQ(f->btnDropDown->parentWidget(), page);
        ASSERT_TRUE(f->btnDropDown->isVisible());
        const QRect button = f->btnDropDown->geometry();
        EXPECT_TRUE(page->rect().contains(button));
        // Direct children only: the geometry of a deeper widget is relative to its own parent and
        // could not be compared with that of the button.
        for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w == f->btnDropDown || !w->isVisible()) continue;
            EXPECT_FALSE(button.intersects(w->geometry())) << w->objectName().toStdString();
        }
        ++pages;
    }
    // Guards against a loop that found no visible page and so passed without checking a thing.
    EXPECT_GE(pages, 2);
    f->btncancel->click();
}

TEST(PhoneMask, TheParametersMaskAsAnInputMask)
{
    // The digits change places because the two notations use them the other way round: "0" demands
    // a digit in the parameter, "9" does so in a Qt input mask. The middle part, 1, is dropped and
    // the blank character "_" is kept.
    EXPECT_EQ(telefonMaskesi("(000) 000 00 00;1;_"), "(999) 999 99 99;_");
    // The optional "9" becomes "0", the required "0" becomes "9" in turn only where the parameter
    // has it. The leading "!" has no place in the result.
    EXPECT_EQ(telefonMaskesi("!99/99/0000;1;_"), "00/00/9999;_");
    EXPECT_EQ(telefonMaskesi(""), "");
}

} // namespace
