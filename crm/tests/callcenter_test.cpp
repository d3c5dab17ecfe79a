// The call centre: its search paths, the quick card's checks and questions, writing the card,
// and deleting a ticket from its list; on the engine of the run.
#include "crm/callcenter.h"
#include "crm/callcenterara.h"
#include "crm/sikayet.h"
#include "crm/tests/sikayetfirmasi.h"
#include "accounts/sublist.h"
#include "core/db/schema.h"
#include "core/dmderi.h"
#include "core/u4alan.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/u4ekranyap.h"

#include <QComboBox>
#include <QGroupBox>

#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

using namespace vx;
using namespace vxtest_sikayet;

// Must stand in the global namespace, outside the unnamed one below: GoogleTest finds it by
// argument-dependent lookup on QString. With it a failed comparison prints the text in quotes.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Two customer cards with one ticket each, plus a prospect card. C1 carries the fax, e-mail and
// tax number, C2 the mobile, identity number and serial, so a hit or a duplicate question points
// to exactly one card. Changing a value here shifts the expectations of several tests.
class CagriMerkezi : public SikayetFirmasi {
public:
    CagriMerkezi()
    {
        // Built from KART's own definition, so the columns stay in step with it. The edit test
        // counts the row that a save leaves in KART_LOG.
        createTable(db(), revisionSchema(readTableSchema(*vx::testing::openSysdef(), "KART")));
        // C1 and C2 must already exist here: an UPDATE that matches no row changes nothing and
        // reports no error. Their names and C1's telephone are not set in this constructor either.
        db().exec("UPDATE KART SET ADRES='Atatürk Bulvarı No:5 Kızılay', SEHIR='ANKARA', FAX='0312 444 55 66', "
                  "EMAIL='info@anadolu.com', VNUMARA='1234567890' WHERE KODU='C1'");
        db().exec("UPDATE KART SET ADRES='Kordon Boyu 7', SEHIR='İZMİR', CEPTEL='0532 111 22 33', "
                  "KIMLIKNO='11111111111' WHERE KODU='C2'");
        // The quote in the name tests that search text travels as a bound value. CKP "P" marks the
        // row as a prospect, which the duplicate check on phones passes over.
        insert("KART", {{"KODU", "P9"}, {"CKP", "P"}, {"FIRMA", "O'Neil Aday"}, {"TELEFON", "0216 999 88 77"}});
        insert("TEKNIKT", {{"KODU", "C2"}, {"SISNO", "1"}, {"SERINO", "AB 12 34"}});
        insert("SEHIR", {{"SEHIR", "ANKARA"}});
        insert("SEHIR", {{"SEHIR", "İZMİR"}});
        // The ticket number repeats the ticket's time: 7 March 2026 09:05:03 gives
        // 07032026-09:05:03, followed by P1. The search tests type this number with blanks in
        // other places.
        sikayet(5, "C1", at(2026, 3, 7, 9, 5, 3), "07032026-09:05:03-P1");
        sikayet(6, "C2", at(2026, 3, 8, 9, 0), "08032026-09:00:00-P1");
    }
    ~CagriMerkezi() override { vx::testing::deleteWindows<Tfcallcenter>(); }

    // Runs one search statement and returns one column of its rows. An empty statement yields "-",
    // which keeps "no card search was made" apart from a search that found nothing. Tickets are
    // compared by customer code too, since KODU is the default column.
    QStringList kodlar(const QString& sql, const Params& p, const char* field = "KODU")
    {
        QStringList out;
        if (sql.isEmpty()) return {QStringLiteral("-")};
        Query q(db(), sql);
        q.bind(p);
        q.exec();
        while (q.next()) out << q.value(q.columnIndex(QLatin1String(field))).toString();
        return out;
    }
    // Runs the form's start-up code directly, without showing the window. The test deletes the
    // form itself; the fixture's destructor clears up after a test that stopped at a failed
    // ASSERT.
    Tfcallcenter* ekran()
    {
        auto* f = new Tfcallcenter;
        f->FormShow(); // the search's timer is left to wait
        return f;
    }
    // Starts the card through the button's handler, so the defaults are in place before the given
    // values overwrite them. The values go straight into the dataset, past the edits and their
    // masks.
    DataSet& yeniKart(Tfcallcenter* f, const Params& values)
    {
        f->tbYeniClick();
        for (const auto& [k, v] : values) f->dSet.FieldByName(k).setValue(v);
        return f->dSet;
    }
};

TEST(CagriAramaMetni, BlanksGoAndTurkishUpperCase)
{
    // Needs no database, hence the plain TEST. Turkish casing keeps two letters apart: dotless "ı"
    // becomes "I" and dotted "i" becomes "İ", where ordinary upper-casing would turn both into
    // "I".
    EXPECT_EQ(cagriAramaMetni(" 0312 555 11 22 "), "03125551122");
    EXPECT_EQ(cagriAramaMetni("kızılay ılıca"), "KIZILAYILICA");
    EXPECT_EQ(cagriAramaMetni("istanbul"), "İSTANBUL");
}

TEST_F(CagriMerkezi, SearchPathsFindTicketsAndCards)
{
    struct Case {
        const char* name;
        CagriArama a;
        QStringList tickets, cards; // "-": the card list is left as it was
    };
    // Each case starts from a default CagriArama and changes only what it names. Cases that set
    // just kart[0].value therefore also rely on the default field and operator of that condition.
    auto with = [](auto set) {
        CagriArama a;
        set(a);
        return a;
    };
    // Phones are compared with blanks removed on both sides: "0312 444 55 66" becomes 03124445566,
    // which contains 4445566. The fax column is searched along with the telephones.
    const Case cases[] = {
        {"phone typed in other groups", with([](CagriArama& a) { a.telefon = "0312555 1122"; }), {"C1"}, {"C1"}},
        {"fax", with([](CagriArama& a) { a.telefon = "4445566"; }), {"C1"}, {"C1"}},
        {"serial without its blanks", with([](CagriArama& a) { a.seriNo = "ab1234"; }), {"C2"}, {"C2"}},
        {"two address words in either order",
         with([](CagriArama& a) {
             // The stored address has Atatürk before Kızılay. Giving the words the other way round
             // finds the card only if each word is matched on its own.
             a.adres1 = "kızılay";
             a.adres2 = "atatürk";
         }),
         {"C1"},
         {"C1"}},
        {"address and city", with([](CagriArama& a) { a.adres1 = "izmir"; }), {"C2"}, {"C2"}},
        {"ticket number split by a blank",
         with([](CagriArama& a) {
             // The blank after 0703 is dropped before comparing. The phone belongs to C2, so if it
             // were combined with the number, C1's ticket would not be found.
             a.ticketNo = "0703 2026-09:05:03-P1";
             a.telefon = "0532"; // ignored with a ticket number
         }),
         {"C1"},
         {"-"}},
        {"contains keeps inner blanks", with([](CagriArama& a) { a.kart[0].value = "ege yapı"; }), {"C2"}, {"C2"}},
        {"contains with blanks gone finds nothing", with([](CagriArama& a) { a.kart[0].value = "egeyapı"; }), {}, {}},
        {"equals the whole column", with([](CagriArama& a) { a.kart[0] = {"FIRMA", "=", "ege yapı"}; }), {"C2"}, {"C2"}},
        {"equals not a part", with([](CagriArama& a) { a.kart[0] = {"FIRMA", "=", "ege"}; }), {}, {}},
        {"a quote is a value", with([](CagriArama& a) { a.kart[0].value = "o'neil"; }), {}, {"P9"}},
        {"conditions together",
         with([](CagriArama& a) {
             // The city fits only C1 and the phone only C2. Joined by AND they find nothing;
             // joined by OR they would find both cards.
             a.kart[1] = {"SEHIR", "İÇİNDE", "ankara"};
             a.telefon = "0532";
         }),
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CagriAramaSorgusu s = cagriAramaSorgusu(db(), c.a);
        // Both statements are bound from the same parameter set, so each has to accept it as it
        // stands.
        EXPECT_EQ(kodlar(s.sikayetSql, s.params), c.tickets);
        EXPECT_EQ(kodlar(s.kartSql, s.params), c.cards);
    }
    // A field the list does not offer never reaches the statement.
    CagriArama a;
    // A column name cannot be bound like a value, so the builder has to compare it with its own
    // list. It throws before any statement is returned.
    a.kart[2] = {"KODU) OR (1=1", "=", "x"};
    EXPECT_THROW(cagriAramaSorgusu(db(), a), SilentAbort);
}

// The search dialog: a ticket number that finds one ticket picks it at once, and the screen
// loads that card and opens the ticket.
TEST_F(CagriMerkezi, APickedTicketLoadsItsCardAndOpensIt)
{
    // Takes the place of the user in the modal dialog, so it has to be registered before
    // tbAramaClick opens that dialog. The handler receives no pointer and looks the dialog up
    // among the top-level windows.
    dialogs.onModal("TfcallcenterAra", [] {
        TfcallcenterAra* d = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* x = qobject_cast<TfcallcenterAra*>(w)) d = x;
        d->edTicketNo->setText("07032026 -09:05:03-p1");
        d->tbListeClick();
        // No row is chosen here: Secildi can be set only by the search itself. Otherwise the
        // dialog returns mrCancel and the card checks below fail.
        return d->Secildi ? mrOk : mrCancel;
    });
    Tfcallcenter* f = ekran();
    f->tbAramaClick();
    EXPECT_EQ(f->text("KODU"), "C1");
    EXPECT_EQ(f->text("FIRMA"), "Anadolu Isı");
    EXPECT_EQ(f->sikayet->data->RecordCount(), 1);
    EXPECT_TRUE(f->btnYeniTicket->isEnabled());
    EXPECT_TRUE(f->tbDuzelt->isEnabled());
    EXPECT_FALSE(f->tbKaydet->isEnabled());
    Tfsikayet* s = last<Tfsikayet>();
    ASSERT_TRUE(s);
    // The ticket form is limited to the picked ticket and keeps a link back to the screen that
    // opened it.
    EXPECT_EQ(s->SabitFiltre, "REFNO=5");
    EXPECT_EQ(s->CagiranForm.data(), f);
    delete f;
}

// A card search lists the cards and the tickets of the cards found.
TEST_F(CagriMerkezi, TheSearchDialogListsTheFoundCardsAndTheirTickets)
{
    TfcallcenterAra d;
    d.FormShow();
    d.edTelefon->setText("0532 111");
    d.tbListeClick();
    ASSERT_TRUE(d.kart && d.sikayet);
    EXPECT_EQ(d.kart->RecordCount(), 1);
    EXPECT_EQ(d.kart->FieldByName("KODU").asString(), "C2");
    EXPECT_EQ(d.sikayet->RecordCount(), 1);
    EXPECT_EQ(d.sikayet->FieldByName("EVRAKNO").asString(), "08032026-09:00:00-P1");
    // A card search does not pick by itself, even with a single hit, unlike a search by ticket
    // number. Picking the card then leaves the ticket number empty, so no ticket is chosen with
    // it.
    EXPECT_FALSE(d.Secildi);
    d.kartSec();
    EXPECT_TRUE(d.Secildi);
    EXPECT_EQ(d.SecilenKodu, "C2");
    EXPECT_EQ(d.SecilenEvrakNo, "");
}

// The condition lists show the dictionary's captions, never a field name; a caption chosen
// by the keyboard and a value typed find the cards by the field behind it.
TEST_F(CagriMerkezi, TheConditionListsShowCaptionsAndFilterByTheirField)
{
    TfcallcenterAra d;
    d.FormShow();
    d.show();
    // The focus changes, keys and clicks below are sent to a real window, so it has to be on
    // screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QStringList shown;
    for (int i = 0; i < d.cbAlan[0]->count(); ++i) shown << d.cbAlan[0]->itemText(i);
    for (const char* raw : {"KODU", "FIRMA", "OZELKOD3", "SEHIR", "EMAIL"}) EXPECT_FALSE(shown.contains(raw)) << raw;
    EXPECT_TRUE(shown.contains("Cari Kodu")) << shown.join(u'|').toStdString();
    EXPECT_EQ(d.cbAlan[0]->currentText(), "Firma Ünvanı");
    EXPECT_EQ(d.cbAlan[1]->currentText(), "Şehir");
    EXPECT_EQ(d.cbAlan[2]->currentText(), "E-Mail");
    // The first list moved from "Firma Ünvanı" to "Şehir" with the arrow keys.
    QComboBox* c = d.cbAlan[0];
    const int to = c->findText("Şehir");
    // findText gives -1 for a caption that is not in the list, and the key loop below would then
    // never end.
    ASSERT_GE(to, 0);
    c->setFocus();
    while (c->currentIndex() != to) QTest::keyClick(c, c->currentIndex() < to ? Qt::Key_Down : Qt::Key_Up);
    QTest::mouseClick(d.edDeger[0], Qt::LeftButton);
    QTest::keyClicks(d.edDeger[0], "izmir");
    QTest::mouseClick(d.tbListe, Qt::LeftButton);
    ASSERT_TRUE(d.kart);
    ASSERT_EQ(d.kart->RecordCount(), 1);
    EXPECT_EQ(d.kart->FieldByName("KODU").asString(), "C2");
    // The same text under "Firma Ünvanı" finds nothing.
    while (c->currentIndex() != c->findText("Firma Ünvanı")) QTest::keyClick(c, Qt::Key_Up);
    // The typed text is still in the edit and only the chosen caption has changed, so the field is
    // read anew at each search. The loop above presses only Up and ends only while "Firma Ünvanı"
    // stands above "Şehir".
    QTest::mouseClick(d.tbListe, Qt::LeftButton);
    EXPECT_EQ(d.kart->RecordCount(), 0);
}

TEST_F(CagriMerkezi, NothingPickedLeavesTheScreenEmpty)
{
    Tfcallcenter* f = ekran();
    f->tbAramaClick(); // the dialog cancelled
    // A cancelled dialog must not even open the card's dataset; the buttons that need a card stay
    // disabled.
    EXPECT_FALSE(f->dSet.Active());
    EXPECT_FALSE(f->btnYeniTicket->isEnabled());
    EXPECT_FALSE(f->btnYeniAktivite->isEnabled());
    EXPECT_FALSE(f->tbDuzelt->isEnabled());
    delete f;
}

TEST_F(CagriMerkezi, AQuickCardTakesItsDefaults)
{
    // Supplies the default city, so it is set before the new card is started.
    param("CAR_SEHIR", "ANKARA");
    Tfcallcenter* f = ekran();
    // Only the code is entered. FIRMA is expected to take the same text, so a card saved without a
    // name still has one.
    DataSet& k = yeniKart(f, {{"KODU", "YENI1"}});
    const std::pair<const char*, const char*> expected[] = {
        {"SEHIR", "ANKARA"}, {"ULKE", "TÜRKİYE"}, {"CKP", "P"}, {"DTS", "H"}, {"TVIP", "H"}, {"RISKTEKISLEM", "0"},
        {"CMD", "T"},        {"PERADET", "0"},    {"PERIYOD", "Gün"}, {"FIRMA", "YENI1"}};
    for (const auto& [field, v] : expected) EXPECT_EQ(k.FieldByName(field).asString(), QString::fromUtf8(v)) << field;
    EXPECT_TRUE(f->tbKaydet->isEnabled());
    f->tbKaydet->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
    // The card is written as a prospect (CKP "P") and stamped with the user of the run, 7.
    EXPECT_EQ(rows("SELECT KODU, FIRMA, CKP, RECINSUSER FROM KART WHERE KODU='YENI1'"),
              QStringList{"YENI1|YENI1|P|7"});
    EXPECT_FALSE(value("SELECT RECINSTAR FROM KART WHERE KODU='YENI1'").isNull());
    delete f;
}

TEST_F(CagriMerkezi, PhoneLengthIsCountedWithoutBlanks)
{
    // Eleven digits is the least that passes. "0312 555 112" has 12 characters but only 10 digits
    // and is refused; the last case has 11 digits spread over 21 characters and is saved. An empty
    // phone is not checked.
    const struct {
        const char* phone;
        bool saved;
    } cases[] = {{"0312 555 112", false}, {"0312555112", false}, {"0312 555 1122", true}, {"", true},
                 {"0 3 1 2 5 5 5 1 1 2 9", true}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        Tfcallcenter* f = ekran();
        const QString kodu = QStringLiteral("T%1").arg(++n);
        yeniKart(f, {{"KODU", kodu}, {"CEPTEL2", c.phone}});
        dialogs.clear();
        f->tbKaydet->click();
        EXPECT_EQ(value("SELECT COUNT(*) FROM KART WHERE KODU=:K", {{"K", kodu}}).toInt(), c.saved ? 1 : 0);
        EXPECT_EQ(dialogs.texts(), c.saved ? QStringList{} : QStringList{"Telefon numarası eksik girilmiş"});
        delete f;
    }
}

// The caller's phones are typed in the session's telephone format; a phone typed and wiped
// again is no phone.
TEST_F(CagriMerkezi, ThePhonesTakeTheTelephoneMaskAndAWipedOneIsEmpty)
{
    session().TelefonFormati = QStringLiteral("!(0000) 000 00 00;1;_");
    // The session outlives this test, so the format is cleared on every way out, including a
    // failed ASSERT.
    const auto geriAl = qScopeGuard([] { session().TelefonFormati.clear(); });
    Tfcallcenter* f = ekran();
    const auto edit = [f](const char* alan) {
        return qobject_cast<QLineEdit*>(u4EkranKontrolBul(f->gbKisisel, QLatin1String(alan)));
    };
    for (const char* alan : {"TELEFON", "TELEFON2", "CEPTEL", "CEPTEL2", "FAX"}) {
        ASSERT_TRUE(edit(alan)) << alan;
        // The two mask languages use 0 and 9 the other way round: a required digit is 0 in the
        // session's format and 9 in Qt. The leading "!" and the middle "1" have no place in the Qt
        // mask; the blank character "_" is kept.
        EXPECT_EQ(edit(alan)->inputMask(), "(9999) 999 99 99;_") << alan;
    }
    yeniKart(f, {{"KODU", "M1"}});
    // Types with real key events, because the mask works in the edit and a value set on the
    // dataset would pass it by.
    const auto yaz = [&](const char* alan, const char* metin) {
        edit(alan)->setFocus();
        edit(alan)->selectAll();
        QTest::keyClicks(edit(alan), QString::fromLatin1(metin));
    };
    yaz("TELEFON", "03125551122");
    yaz("CEPTEL", "0532");
    // After wiping, the edit still holds the mask's brackets and blanks. They must count neither
    // as a short phone nor as text to store; COALESCE below lets NULL and an empty string pass
    // alike.
    edit("CEPTEL")->selectAll();
    QTest::keyClick(edit("CEPTEL"), Qt::Key_Backspace);
    dialogs.clear();
    f->tbKaydet->click();
    EXPECT_EQ(dialogs.texts(), QStringList{});
    EXPECT_EQ(rows("SELECT TELEFON, COALESCE(CEPTEL, '') FROM KART WHERE KODU='M1'"), QStringList{"(0312) 555 11 22|"});
    delete f;
}

// The lookups of the card's edits ("..." button, F6, the code check) are there only while a
// card is loaded or being entered.
TEST_F(CagriMerkezi, TheCardsLookupsComeAndGoWithTheCard)
{
    Tfcallcenter* f = ekran();
    auto* sehir = qobject_cast<TQDXDBComEdit5*>(u4EkranKontrolBul(f->gbKisisel, QStringLiteral("SEHIR")));
    ASSERT_TRUE(sehir);
    // Uses isHidden, which tells the button's own state; isVisible would be false throughout, as
    // the test never shows the window.
    const auto var = [sehir] { return !sehir->button()->isHidden() && sehir->lookupWired(); };
    EXPECT_FALSE(var()) << "no card";
    yeniKart(f, {{"KODU", "L1"}});
    EXPECT_TRUE(var()) << "new card";
    f->tbVazgecClick();
    EXPECT_FALSE(var()) << "new card given up";
    f->kartYukle(QStringLiteral("C1"));
    EXPECT_TRUE(var()) << "loaded card";
    f->tbDuzeltClick();
    EXPECT_TRUE(var()) << "card in edit";
    delete f;
}

// Each duplicate asks; "no" keeps the card in edit unsaved, "yes" saves it. A phone only a
// prospect carries asks nothing.
TEST_F(CagriMerkezi, DuplicateQuestionsWithBothAnswers)
{
    // The entered field differs from the stored one in two cases: the telephone matches C1's FAX,
    // and EMAIL2 matches C1's EMAIL. The check thus compares across columns of the same kind.
    const struct {
        const char *field, *value, *question;
    } cases[] = {
        {"TELEFON", "0312 444 55 66", "Telefon bilgisi \"C1\" cari kartında mevcut\r\nDevam etmek istiyor musunuz?"},
        {"VNUMARA", "1234567890", "Vergi numarası \"C1\" cari kartında mevcut\r\nDevam etmek istiyor musunuz?"},
        {"EMAIL2", "info@anadolu.com", "Email \"C1\" cari kartında mevcut\r\nDevam etmek istiyor musunuz?"},
        {"KIMLIKNO", "11111111111", "Kimlik numarası \"C2\" cari kartında mevcut\r\nDevam etmek istiyor musunuz?"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // "No" comes first because it leaves no row behind; a card saved by "yes" would already
        // carry the value in the second run.
        for (int answer : {mrNo, mrYes}) {
            SCOPED_TRACE(std::string(c.field) + (answer == mrYes ? " yes" : " no"));
            Tfcallcenter* f = ekran();
            const QString kodu = QStringLiteral("D%1").arg(++n);
            yeniKart(f, {{"KODU", kodu}, {c.field, c.value}});
            dialogs.clear();
            dialogs.answer(answer);
            f->tbKaydet->click();
            EXPECT_EQ(dialogs.texts(), QStringList{c.question});
            EXPECT_EQ(value("SELECT COUNT(*) FROM KART WHERE KODU=:K", {{"K", kodu}}).toInt(), answer == mrYes ? 1 : 0);
            EXPECT_EQ(f->dSet.State(), answer == mrYes ? DataSetState::Browse : DataSetState::Insert);
            delete f;
        }
    }
    Tfcallcenter* f = ekran();
    yeniKart(f, {{"KODU", "D99"}, {"TELEFON", "0216 999 88 77"}});
    dialogs.clear();
    f->tbKaydet->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
    EXPECT_EQ(count("KART WHERE KODU='D99'"), 1);
    delete f;
}

TEST_F(CagriMerkezi, ExistingCodeAndUnknownCityAreRefused)
{
    const struct {
        const char *kodu, *sehir, *message;
    } cases[] = {{"C2", "ANKARA", "Kod Mevcut"}, {"N1", "YOKŞEHİR", "YOKŞEHİR\r\n\r\n Kod bulunamadı. Yeni Kayıt?"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kodu);
        Tfcallcenter* f = ekran();
        yeniKart(f, {{"KODU", c.kodu}, {"SEHIR", c.sehir}, {"FIRMA", "Yeni"}});
        dialogs.clear();
        dialogs.answer(mrNo);
        f->tbKaydet->click();
        // Removes an answer that a case did not use, so that it cannot answer a question in the
        // next one.
        dialogs.dropAnswers();
        ASSERT_FALSE(dialogs.texts().isEmpty());
        EXPECT_EQ(dialogs.texts().first(), c.message);
        // The refused code must leave the existing C2 row untouched, not overwrite its name; for
        // N1 no row may appear.
        EXPECT_EQ(rows("SELECT FIRMA FROM KART WHERE KODU=:K", {{"K", c.kodu}}),
                  QString(c.kodu) == "C2" ? QStringList{"Ege Yapı"} : QStringList{});
        delete f;
    }
}

// An edit keeps the code and the insert stamps, and stamps the change; a card another user
// deleted meanwhile is not written back.
TEST_F(CagriMerkezi, EditingTheCardKeepsItsCodeAndStamps)
{
    // User 3 and a date in 2025 differ from what a save now would stamp, so an overwritten insert
    // stamp shows up.
    db().exec("UPDATE KART SET RECINSUSER='3', RECINSTAR=:T WHERE KODU='C2'", {{"T", at(2025, 1, 2, 10, 0)}});
    Tfcallcenter* f = ekran();
    f->kartYukle("C2");
    f->tbDuzeltClick();
    // Editing holds a lock row in YKILIT; the save has to release it, as the count of 0 below
    // checks.
    EXPECT_TRUE(value("SELECT COUNT(*) FROM YKILIT").toInt() > 0);
    f->dSet.FieldByName("FIRMA").setValue("Ege Yapı Ltd.");
    f->tbKaydet->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" / ").toStdString();
    EXPECT_EQ(rows("SELECT KODU, FIRMA, RECINSUSER, RECUPDUSER, CEPTEL FROM KART WHERE KODU='C2'"),
              QStringList{"C2|Ege Yapı Ltd.|3|7|0532 111 22 33"});
    EXPECT_EQ(value("SELECT RECINSTAR FROM KART WHERE KODU='C2'").toDateTime(), at(2025, 1, 2, 10, 0));
    EXPECT_FALSE(value("SELECT RECUPDTAR FROM KART WHERE KODU='C2'").isNull());
    EXPECT_EQ(count("KART_LOG"), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM YKILIT").toInt(), 0);

    f->tbDuzeltClick();
    f->dSet.FieldByName("FIRMA").setValue("Silinmiş");
    // Deletes the row directly in the database while the card is in edit. The save must notice,
    // must not insert the card again, and stays in edit so the typed text is kept.
    db().exec("DELETE FROM KART WHERE KODU='C2'");
    dialogs.clear();
    f->tbKaydet->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Kart başka bir kullanıcı tarafından silinmiş, kaydedilemedi."});
    EXPECT_EQ(count("KART WHERE KODU='C2'"), 0);
    EXPECT_EQ(f->dSet.State(), DataSetState::Edit);
    delete f;
}

// "Satır Sil" deletes the ticket as the complaint form does; out of the period it deletes
// nothing and says why.
TEST_F(CagriMerkezi, SatirSilDeletesTheTicketWithItsPartsAndTellsARefusal)
{
    eskalasyon(1, 5, at(2026, 3, 7, 10, 0), "P1", "P2", "OPEN");
    // Notes hang on the ticket by a text key: "SK~" and the REFNO, here SK~5. They go with the
    // ticket, as does its escalation row.
    insert("NOTYAZ", {{"YAZIKODU", "SK~5"}, {"NOTNO", "000"}, {"YAZI", "not"}});
    Tfcallcenter* f = ekran();
    f->kartYukle("C1");
    ASSERT_TRUE(f->sikayet->hasRow());
    dialogs.answer(mrNo);
    f->btnSatirSilClick();
    EXPECT_EQ(count("SIKAYET WHERE REFNO=5"), 1);
    EXPECT_EQ(dialogs.lastText(), "Satırı iptal edecek misiniz?");
    EXPECT_EQ(dialogs.lastCaption(), "Dikkat");

    dialogs.answer(mrYes);
    f->btnSatirSilClick();
    EXPECT_EQ(count("SIKAYET WHERE REFNO=5"), 0);
    EXPECT_EQ(count("SIKAYETESK"), 0);
    EXPECT_EQ(count("NOTYAZ"), 0);
    EXPECT_EQ(rows("SELECT XWHERE FROM LOGBILGI"), QStringList{"OLDREFNO=5"});
    EXPECT_FALSE(f->sikayet->hasRow());

    sikayet(7, "C2", at(2019, 5, 1, 9, 0));
    f->kartYukle("C2");
    // C2 has two tickets by now, 6 and 7. The button deletes the current row, so the list is moved
    // to the 2019 ticket first.
    f->sikayet->data->Locate("REFNO", 7);
    dialogs.clear();
    dialogs.answer(mrYes);
    f->btnSatirSilClick();
    // The period is checked only after the user has said yes, so the question comes before the
    // refusal.
    EXPECT_EQ(dialogs.texts(), (QStringList{"Satırı iptal edecek misiniz?", "Dönem dışı, işlem yapamazsınız"}));
    EXPECT_EQ(count("SIKAYET WHERE REFNO=7"), 1);
    delete f;
}

} // namespace
