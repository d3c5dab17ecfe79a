/*
 * Drives the system card window and its helper rules through real widgets, then checks both the
 * window and the database rows behind it. A fixture seeds customers, brands, models and cities,
 * opens cards through the same opener the program uses, and deletes the windows at the end.
 * Message boxes go through a recorder, so a test queues its answers before the click and reads the
 * texts afterwards. Printing, recomputing and some neighbouring forms are replaced by scoped seams
 * that only note how they were called. Two rules, the prefill text and the warranty end, need no
 * database and are tested as plain functions.
 */
#include "service/teknikt.h"

#include "accounts/sublist.h"
#include "testing/printers.h"
#include "admin/registerforms.h"
#include "core/sistembakim.h"
#include "core/dmderi.h"
#include "testing/formopening.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/guarded.h"
#include "service/registerforms.h"
#include "service/serviceseams.h"
#include "service/systemcardowner.h"
#include "service/teknikkopya.h"
#include "service/tekniktkural.h"
#include "service/teknikt_aks.h"
#include "service/teknikt_omurhelp.h"
#include "service/teknikt_ostok.h"
#include "core/tests/businessfixture.h"
#include "service/tests/fixture.h"
#include "framework/formregistry.h"
#include "testing/eventually.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

using namespace vx;

namespace {

// These texts are compared letter by letter with what the delete button shows, so a change of
// wording in the form must be made here too. The third one appears only after the coverage
// question was answered yes.
const QString kDelete = QStringLiteral("Kayıt silinecek?");
const QString kCoverage = QStringLiteral("Bakım kapsam bilgileri silinsin mi?");
const QString kCancelContracts = QStringLiteral("Gerekiyorsa sözleşme bilgilerini bakım bölümünden iptal ediniz");

QDateTime day(int y, int m, int d)
{
    return vx::testing::day(y, m, d);
}

// Base of the database tests here. Every test starts from the same small set of master rows, and
// user 99 is the current user until a test switches. Tests that need a restricted user switch to 7
// and add the KULLANH row that says what this user may use.
class TekniktTest : public vx::testing::BusinessTest {
protected:
    TekniktTest() : BusinessTest(vx::testing::serviceTables())
    {
        // The designs and the form registrations come first because the tests open windows by form
        // name and through menu actions as well as by direct calls.
        vx::testing::copyServiceDesigns(db());
        scope.user("99");
        registerServiceForms();
        registerCodeTableForms();
        insert("KART", {{"KODU", "C1"}, {"CKP", "K"}, {"FIRMA", "Birinci Ltd."}, {"ADRES", "Cad. 1"}});
        insert("KART", {{"KODU", "C2"}, {"CKP", "K"}, {"FIRMA", "İkinci A.Ş."}});
        // Each row is family, code and owning brand. MOD1 belongs to MARKA1 and MOD2 to MARKA2,
        // while MODX has no owner and must be accepted under a brand. KOMBI and URUN sit in
        // different families, so that a code can exist and still be wrong for a field.
        for (const auto& [falan, okod, ust] : {std::tuple{"KAZAN", "KOMBI", ""}, {"BRULOR", "URUN", ""},
                                               {"PANEL", "MARKA1", ""}, {"PANEL", "MARKA2", ""},
                                               {"BOYLER", "MOD1", "MARKA1"}, {"BOYLER", "MOD2", "MARKA2"},
                                               {"BOYLER", "MODX", ""}})
            insert("OKOD", {{"FALAN", falan}, {"OKOD", okod}, {"USTOKOD", ust}});
        insert("SEHIR", {{"SEHIR", "ANKARA"}});
        insert("SEMT", {{"SEHIR", "ANKARA"}, {"SEMT", "ÇANKAYA"}});
    }
    // This body runs before the base class is destroyed, so the windows go while db() still works.
    // The seams are reset after the windows, because a window being deleted may still call one.
    ~TekniktTest() override
    {
        // A window that a test closed or deleted itself has turned its QPointer into null and is
        // skipped, which prevents a double delete.
        for (const QPointer<QWidget>& f : opened)
            if (f) delete f.data();
        resetSeams();
    }

    // Writes the row straight into the table, past the form. None of the save checks run and no
    // warranty end is computed, so a test can set up states the form would refuse, such as two
    // cards with one serial.
    void card(const QString& kodu, const QString& sisno, const Params& more = {})
    {
        Params p{{"KODU", kodu}, {"SISNO", sisno}};
        p.insert(p.end(), more.begin(), more.end());
        insert("TEKNIKT", p);
    }
    // Opens without the offset argument and remembers the window for the destructor. The result
    // can be null, so callers assert on it before use.
    Tfteknikt* open(const QString& filtre = {}, const QString& liste = {}, bool yeni = false, const QString& onDeger = {},
                    QWidget* sahip = nullptr)
    {
        Tfteknikt* f = tekniktAc(false, yeni, false, filtre, onDeger, liste, sahip);
        if (f) opened << f;
        return f;
    }
    // Opens exactly one stored card: the condition names customer and system number, and the list
    // argument "1" makes the window hide its list page and go straight to the record.
    Tfteknikt* show(const QString& kodu, const QString& sisno, QWidget* sahip = nullptr)
    {
        return open(tekniktKosulu(kodu, sisno), "1", false, {}, sahip);
    }
    // Writes through the form's own data set, so the form reacts as it does to typing: the
    // warranty icon follows GBITTAR. On a stored card this also leaves an unsaved edit, which the
    // copy test uses to get its refusal.
    static void set(Tfteknikt& f, const QString& field, const QVariant& v) { f.dSet.FieldByName(field).setValue(v); }
    // A new card C1/<sisno> with the values, then "Kaydet"; the messages shown.
    QStringList saveNew(Tfteknikt& f, const QString& sisno, const std::vector<std::pair<QString, QVariant>>& values)
    {
        // Drops the messages of earlier steps so that the returned list belongs to this save
        // alone. Answers queued before the call have to survive this clear, since the missing city
        // test gives its yes beforehand.
        dialogs.clear();
        f.btnyeni->click();
        set(f, "KODU", "C1");
        set(f, "SISNO", sisno);
        // Applied in the given order after the two keys, so a brand or city listed first is
        // already in place when the model or district follows.
        for (const auto& [field, v] : values) set(f, field, v);
        f.btnpost->click();
        return dialogs.texts();
    }
    // The condition is pasted into the SQL as it stands, so it must be complete SQL with its own
    // quotes; "1=1" counts the whole table.
    int cards(const QString& where) { return value("SELECT COUNT(*) FROM TEKNIKT WHERE " + where).toInt(); }

    // A window that did not come from open() or show(), for example one found with lastWindow,
    // must be added here by the test, or it outlives the fixture.
    QList<QPointer<QWidget>> opened;
};

// --- Prefill, open, new record ------------------------------------------------------

TEST(TekniktOnDeger, SplitsIntoEightValues)
{
    // The result has eight entries however many the text holds. Short texts are padded with
    // blanks, as the six value text shows, and surplus is dropped: "C1;;A;B;C;D;E;;" has eight
    // separators and would split into nine pieces, yet eight come back.
    struct Case {
        const char* text;
        QStringList values;
    } cases[] = {
        {"", {"", "", "", "", "", "", "", ""}},
        {"C1;;Cad. 1;ÇANKAYA;ANKARA;0312", {"C1", "", "Cad. 1", "ÇANKAYA", "ANKARA", "0312", "", ""}},
        {"C1;S2;Cad. 1;ÇANKAYA;ANKARA;0312;İÇ;S1", {"C1", "S2", "Cad. 1", "ÇANKAYA", "ANKARA", "0312", "İÇ", "S1"}},
        {"C1;;A;B;C;D;E;;", {"C1", "", "A", "B", "C", "D", "E", ""}},
        // A ";" or backslash of a value comes escaped.
        {"C1;;Cad. 5\\; Kat 2\\\\B;ÇANKAYA", {"C1", "", "Cad. 5; Kat 2\\B", "ÇANKAYA", "", "", "", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(tekniktOnDegerleri(QString::fromUtf8(c.text)), c.values) << c.text;
}

// The same text is used once with six and once with eight values. The last two, ALANKOD and
// USTSISNO, must be blank in the short form instead of making the whole prefill fail.
TEST_F(TekniktTest, PrefillOfSixAndEightValuesFillsANewCard)
{
    struct Case {
        const char* text;
        const char* alankod;
        const char* ustsisno;
    } cases[] = {{"C1;;Cad. 1;ÇANKAYA;ANKARA;0312 555", "", ""}, {"C1;;Cad. 1;ÇANKAYA;ANKARA;0312 555;İÇ;S1", "İÇ", "S1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Tfteknikt* f = open({}, {}, true, QString::fromUtf8(c.text));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->dSet.State(), DataSetState::Insert);
        EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet1);
        // The pairs follow the positions in the text: customer, system number, address, district,
        // city, telephone, then ALANKOD and USTSISNO. Changing the order on either side would put
        // values into the wrong fields without an error.
        const std::pair<const char*, const char*> expected[] = {
            {"KODU", "C1"},  {"SISNO", ""},         {"ADRES1", "Cad. 1"}, {"SEMT", "ÇANKAYA"},
            {"SEHIR", "ANKARA"}, {"TELEFON", "0312 555"}, {"ALANKOD", c.alankod}, {"USTSISNO", c.ustsisno}};
        for (const auto& [field, v] : expected)
            EXPECT_EQ(f->dSet.FieldByName(field).asString(), QString::fromUtf8(v)) << field;
        // The firm name is not part of the prefill text. It can only come from the KART row of C1,
        // so this proves that the customer was looked up after the code was set.
        EXPECT_EQ(f->dSet.FieldByName("FIRMA").asString(), "Birinci Ltd.");
    }
}

TEST_F(TekniktTest, TypedSystemCodeOpensTheCardAsANewRecord)
{
    // This opener does not hand the window back to the test, so it is fetched as the last window
    // of its type and registered by hand. The second value, S9, is the typed code that must end up
    // in SISNO.
    YeniKodKaydiAc("TEKNIKT", "", "C1;S9;Cad. 1;ÇANKAYA;ANKARA;0312", "");
    Tfteknikt* f = vx::testing::lastWindow<Tfteknikt>();
    ASSERT_TRUE(f);
    opened << f;
    EXPECT_EQ(f->dSet.State(), DataSetState::Insert);
    EXPECT_EQ(f->dSet.FieldByName("SISNO").asString(), "S9");
    EXPECT_EQ(f->dSet.FieldByName("SEHIR").asString(), "ANKARA");
}

// Two cards of one customer carry different authority codes and user 7 holds only A. The condition
// KODU='C1' matches both cards, so a record count of 1 can only come from the added authority
// filter.
TEST_F(TekniktTest, OpenerAddsTheAuthorityFilterAndShowsOneCard)
{
    card("C1", "S1", {{"YETKIKODU", "A"}});
    card("C1", "S2", {{"YETKIKODU", "B"}});
    insert("KULLANH", {{"KNO", "7"}, {"YETKIKODU", "A"}});
    scope.user("7");
    Tfteknikt* f = open("KODU='C1'");
    ASSERT_TRUE(f);
    // The caller's condition must stay in front, with the authority condition joined by " and ".
    // Position 0 is checked rather than mere presence, so anything put before it would fail.
    EXPECT_EQ(f->SabitFiltre.toStdString().find("KODU='C1' and "), 0u) << f->SabitFiltre.toStdString();
    EXPECT_EQ(f->qry->RecordCount(), 1);
    EXPECT_EQ(f->windowTitle(), "Sistem Kartları");
    EXPECT_EQ(f->EkranKodu, "0009");
    EXPECT_EQ(f->ModulKodu, "M_SRV_SISTEM");

    // User 99 has no KULLANH row in this test and still sees card S2 with code B, so a user
    // without such rows is not cut off from coded cards.
    scope.user("99");
    Tfteknikt* one = show("C1", "S2");
    ASSERT_TRUE(one);
    EXPECT_FALSE(one->PageControl1->isTabVisible(one->PageControl1->indexOf(one->TabSheet2)));
    EXPECT_EQ(one->dSet.FieldByName("SISNO").asString(), "S2");
    EXPECT_EQ(one->dSet.FieldByName("FIRMA").asString(), "Birinci Ltd.");
    EXPECT_TRUE(one->bottomPagesShown());
    EXPECT_EQ(one->PageControl2->currentWidget(), one->tsOmurlu);
    EXPECT_FALSE(one->PageControl2->isTabVisible(one->PageControl2->indexOf(one->tsAltSistem)));
}

// The defaults come from parameters, the authority code from the user's KULLANH row with
// YETKIKODUOTM set to E. The system number has no default and stays blank for the user to fill.
TEST_F(TekniktTest, NewRecordTakesTheParameterDefaultsAndTheUsersFirstAuthorityCode)
{
    for (const auto& [k, v] : {std::pair{"CAR_SEHIR", "ANKARA"}, {"SISMARKA", "MARKA1"}, {"SISMODEL", "MOD1"},
                               {"SISSISTEM", "KOMBI"}, {"YETKIKODUOTM", "E"}})
        param(k, v);
    insert("KULLANH", {{"KNO", "99"}, {"YETKIKODU", "Y1"}});
    Tfteknikt* f = open();
    ASSERT_TRUE(f);
    f->btnyeni->click();
    const std::pair<const char*, const char*> expected[] = {{"SEHIR", "ANKARA"}, {"MARKA", "MARKA1"}, {"MOD", "MOD1"},
                                                            {"SISTEM", "KOMBI"}, {"YETKIKODU", "Y1"}, {"SISNO", ""}};
    for (const auto& [field, v] : expected) EXPECT_EQ(f->dSet.FieldByName(field).asString(), v) << field;
    // The card is not stored yet, so the parts page must not keep rows of a card shown before.
    EXPECT_FALSE(f->otakip->hasRow());
}

// --- Save -----------------------------------------------------------------------------

TEST_F(TekniktTest, SerialRuleAsOneTable)
{
    // The three rows serve different cases. Card 01 has a serial with product, brand and model.
    // Card 02 holds a dot, so the dot cases would find a clash if dots were compared. Card 03 has
    // a serial but no codes, which lets blank codes be matched against missing ones.
    card("C2", "01", {{"SERINO", "SN-1"}, {"UKODU", "URUN"}, {"MARKA", "MARKA1"}, {"MOD", "MOD1"}});
    card("C2", "02", {{"SERINO", "."}});
    card("C2", "03", {{"SERINO", "SN-9"}});
    // The two switches work together. A second switch of E, with the first at H or E, compares
    // serial, product, brand and model. E with H compares the serial alone. H with H, or E with a
    // blank second switch, finds nothing. The card itself is left out by customer and number
    // together, so C2 09 still clashes with C2 01.
    struct Case {
        const char* what;
        const char *ciftseri, *ciftseri2;
        const char *kodu, *sisno, *ukodu, *marka, *mod, *serino;
        const char* clash; // "" none
    } cases[] = {
        {"same product, brand, model", "H", "E", "C1", "N1", "URUN", "MARKA1", "MOD1", "SN-1", "C2 01"},
        {"another model", "H", "E", "C1", "N1", "URUN", "MARKA1", "MOD2", "SN-1", ""},
        {"another brand", "H", "E", "C1", "N1", "URUN", "MARKA2", "MOD1", "SN-1", ""},
        {"another product", "H", "E", "C1", "N1", "", "MARKA1", "MOD1", "SN-1", ""},
        {"blank codes match missing ones", "H", "E", "C1", "N1", "", "", "", "SN-9", "C2 03"},
        {"any card with the serial", "E", "H", "C1", "N1", "", "", "", "SN-1", "C2 01"},
        {"the same customer, another number", "E", "H", "C2", "09", "", "", "", "SN-1", "C2 01"},
        {"the card itself", "E", "H", "C2", "01", "URUN", "MARKA1", "MOD1", "SN-1", ""},
        {"the card itself, same model rule", "E", "E", "C2", "01", "URUN", "MARKA1", "MOD1", "SN-1", ""},
        {"both off", "H", "H", "C1", "N1", "", "", "", "SN-1", ""},
        {"CIFTSERI2 blank", "E", "", "C1", "N1", "", "", "", "SN-1", ""},
        {"a dot is never checked", "E", "H", "C1", "N1", "", "", "", ".", ""},
        {"a dot with spaces", "E", "E", "C1", "N1", "", "", "", " . ", ""},
        {"blank serial", "E", "H", "C1", "N1", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = seriNoCakisan(db(), {c.kodu, c.sisno, c.ukodu, c.marka, c.mod, QString::fromUtf8(c.serino)},
                                         c.ciftseri, c.ciftseri2);
        // The found card is joined as "C2 01" and a missing result becomes an empty text, so both
        // outcomes are compared in one line.
        EXPECT_EQ(found ? found->KODU + u' ' + found->SISNO : QString(), c.clash);
    }
}

// With E and H the serial alone decides, although the two cards belong to different customers. The
// message names the card already holding the serial, so the user can find it.
TEST_F(TekniktTest, SerialClashRefusesTheSaveNamingTheOtherCard)
{
    card("C2", "01", {{"SERINO", "SN-1"}});
    param("CIFTSERI", "E");
    param("CIFTSERI2", "H");
    Tfteknikt* f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(saveNew(*f, "N1", {{"SERINO", "SN-1"}}),
              QStringList{"C2 01 \r\nSN-1 \r\nSerino mevcut"});
    EXPECT_EQ(dialogs.shown().first().caption, "Uyarı");
    EXPECT_EQ(cards("KODU='C1'"), 0);
    // A refused save must leave the new record open with its values. The test then corrects just
    // the serial and posts the same record again, without a second click on the new button.
    EXPECT_EQ(f->dSet.State(), DataSetState::Insert);
    // Another serial saves, and saving it again does not clash with itself.
    set(*f, "SERINO", "SN-2");
    dialogs.clear();
    f->btnpost->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(cards("KODU='C1' AND SERINO='SN-2'"), 1);
}

// The warranty length arrives as text because it is a parameter. Blank, zero, negative and partly
// numeric texts such as "2 yıl" give no date instead of a guess. From 29 February 2020 one year
// ends on 28 February 2021, while four years reach 29 February 2024.
TEST(GarantiBitisi, FromInvoiceElseInstallationDate)
{
    struct Case {
        QDateTime fattar, montarih;
        const char* years;
        QDateTime end;
    } cases[] = {
        {day(2020, 3, 15), {}, "2", day(2022, 3, 15)},
        {day(2020, 3, 15), day(2019, 1, 1), "2", day(2022, 3, 15)}, // the invoice wins
        {{}, day(2019, 6, 1), "2", day(2021, 6, 1)},
        {day(2020, 2, 29), {}, "1", day(2021, 2, 28)},
        {day(2020, 2, 29), {}, "4", day(2024, 2, 29)},
        {day(2020, 3, 15), {}, "0", {}},
        {day(2020, 3, 15), {}, "", {}},
        {day(2020, 3, 15), {}, "2 yıl", {}},
        {day(2020, 3, 15), {}, "-1", {}},
        {{}, {}, "2", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(garantiBitisi(c.fattar, c.montarih, c.years), c.end)
            << c.fattar.toString().toStdString() << " " << c.montarih.toString().toStdString() << " " << c.years;
}

// With a length of 2 years, card N1 takes its end from the invoice date and N2, which has no
// invoice, from the installation date: 1 February 2021 becomes 1 February 2023.
TEST_F(TekniktTest, SaveFillsAnEmptyWarrantyEndAndClearsTheTransferMarks)
{
    param("SISGARSURE", "2");
    Tfteknikt* f = open();
    ASSERT_TRUE(f);
    EXPECT_TRUE(saveNew(*f, "N1", {{"FATTAR", day(2020, 3, 15)}, {"AKTAR", "X"}, {"AKTAR2", "Y"}}).isEmpty());
    EXPECT_EQ(rows("SELECT GBITTAR, AKTAR, AKTAR2 FROM TEKNIKT WHERE SISNO='N1'").size(), 1);
    EXPECT_EQ(value("SELECT GBITTAR FROM TEKNIKT WHERE SISNO='N1'").toDateTime(), day(2022, 3, 15));
    // Null and blank are folded together, so the check accepts either as a cleared transfer mark.
    EXPECT_EQ(value("SELECT COALESCE(AKTAR,'')||COALESCE(AKTAR2,'') FROM TEKNIKT WHERE SISNO='N1'").toString(), "");
    EXPECT_TRUE(saveNew(*f, "N2", {{"MONTARIH", day(2021, 2, 1)}}).isEmpty());
    EXPECT_EQ(value("SELECT GBITTAR FROM TEKNIKT WHERE SISNO='N2'").toDateTime(), day(2023, 2, 1));
    // A warranty end typed in stays.
    EXPECT_TRUE(saveNew(*f, "N3", {{"FATTAR", day(2020, 3, 15)}, {"GBITTAR", day(2020, 9, 1)}}).isEmpty());
    EXPECT_EQ(value("SELECT GBITTAR FROM TEKNIKT WHERE SISNO='N3'").toDateTime(), day(2020, 9, 1));
    // The parameter changes while the window stays open, and the next save already leaves the end
    // empty. The length is therefore taken at save time and must not be kept from when the form
    // opened.
    param("SISGARSURE", "");
    EXPECT_TRUE(saveNew(*f, "N4", {{"FATTAR", day(2020, 3, 15)}}).isEmpty());
    EXPECT_TRUE(value("SELECT GBITTAR FROM TEKNIKT WHERE SISNO='N4'").isNull());
}

// Each refused value is paired with the fields that make it wrong. ÇANKAYA exists but under
// ANKARA, so with İZMİR it must be refused, and URUN exists but not in the family that SISTEM
// uses.
TEST_F(TekniktTest, EachCodeCheckAsksForANewCodeAndStopsTheSave)
{
    struct Case {
        const char* field;
        const char* value;
        std::vector<std::pair<QString, QVariant>> more;
    } cases[] = {
        {"SEMT", "KIZILAY", {{"SEHIR", "ANKARA"}}},
        {"SEMT", "ÇANKAYA", {{"SEHIR", "İZMİR"}}}, // a district of another city
        {"SEHIR", "İZMİR", {}},
        {"SISTEM", "YOK", {}},
        {"SISTEM", "URUN", {}}, // a code of another family
        {"UKODU", "YOK", {}},
        {"MARKA", "YOK", {}},
        {"MOD", "MOD2", {{"MARKA", "MARKA1"}}}, // a model of another brand
    };
    Tfteknikt* f = open();
    ASSERT_TRUE(f);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        dialogs.answer(mrNo);
        // The companion fields go in first and the field under test last. In the row of the
        // foreign district the city is wrong too, yet the question names the district, so the
        // district is checked before the city.
        auto values = c.more;
        values.emplace_back(QLatin1String(c.field), QString::fromUtf8(c.value));
        const QStringList texts = saveNew(*f, "N1", values);
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts.first(), QString::fromUtf8(c.value) + "\r\n\r\n Kod bulunamadı. Yeni Kayıt?");
        EXPECT_EQ(texts.size(), 1); // the save stops after its question
        EXPECT_EQ(cards("SISNO='N1'"), 0);
        // The refused record is still in insert state, so it is cancelled before the next round
        // starts a new one.
        f->btncancel->click();
    }
    // A model of the brand and one of no brand are taken; blank codes are not checked.
    for (const char* mod : {"MOD1", "MODX"}) {
        SCOPED_TRACE(mod);
        EXPECT_TRUE(saveNew(*f, QString("M") + mod, {{"MARKA", "MARKA1"}, {"MOD", mod}, {"SEHIR", "ANKARA"},
                                                      {"SEMT", "ÇANKAYA"}, {"SISTEM", "KOMBI"}, {"UKODU", "URUN"}})
                        .isEmpty());
    }
    EXPECT_TRUE(saveNew(*f, "BLANK", {}).isEmpty());
    // The three cards are MMOD1, MMODX and BLANK. The number also shows that none of the refused
    // rounds left a row behind.
    EXPECT_EQ(cards("KODU='C1'"), 3);
}

// Both serial fields are looked up, each with its own message that ends in the reason stored on
// the list. Unlike the serial clash and the code checks, this is a warning only and the row is
// written.
TEST_F(TekniktTest, BlackListedSerialWarnsAndTheSaveGoesOn)
{
    insert("TEKNIKT_KLST", {{"SERINO", "KL-1"}, {"ACIKLAMA", "Çalıntı"}});
    insert("TEKNIKT_KLST", {{"SERINO", "KL-2"}, {"ACIKLAMA", "İade"}});
    Tfteknikt* f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(saveNew(*f, "N1", {{"SERINO", "KL-1"}, {"SERINO2", "KL-2"}}),
              (QStringList{"KL-1 seri no \"KARA LİSTE\"'de mevcut !!!\r\n\r\nÇalıntı",
                           "KL-2 seri no \"KARA LİSTE\"'de mevcut !!!\r\n\r\nİade"}));
    EXPECT_EQ(cards("SISNO='N1' AND SERINO='KL-1'"), 1);
}

// User 7 may use code A only. The test pins that a single message appears but not its wording.
// Correcting the code on the same open record is enough for the second save.
TEST_F(TekniktTest, AuthorityCodeTheUserMayNotUseRefusesTheSave)
{
    insert("KULLANH", {{"KNO", "7"}, {"YETKIKODU", "A"}});
    scope.user("7");
    Tfteknikt* f = open();
    ASSERT_TRUE(f);
    const QStringList texts = saveNew(*f, "N1", {{"YETKIKODU", "B"}});
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(cards("SISNO='N1'"), 0);
    dialogs.clear();
    set(*f, "YETKIKODU", "A");
    f->btnpost->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(cards("SISNO='N1'"), 1);
}

// --- Delete ---------------------------------------------------------------------------

TEST_F(TekniktTest, DeleteAsksAboutTheCoverageAndTakesPartsAndNotesAlways)
{
    // Both answers start from the same rows, so the tables must be emptied between the rounds.
    // LOGBILGI is left alone on purpose of the count below, which grows from one delete entry to
    // two.
    for (const int answer : {mrYes, mrNo}) {
        SCOPED_TRACE(answer == mrYes ? "yes" : "no");
        db().exec("DELETE FROM TEKNIKT");
        db().exec("DELETE FROM BTAKIPMGH");
        card("C1", "S1");
        card("C1", "S2");
        insert("TEKNIKT_AKS", {{"REFNO", 1}, {"KODU", "C1"}, {"SISNO", "S1"}});
        // S2 belongs to the same customer and gets the same rows as S1. It proves that the delete
        // goes by customer and system number together, as a delete by customer alone would take
        // the S2 rows too.
        for (const char* s : {"S1", "S2"}) {
            insert("BTAKIPMGH", {{"BTAKIPMGHNO", QString(s) == "S1" ? 1 : 2}, {"BTAKIPMNO", 5}, {"KODU", "C1"}, {"SISNO", s}});
            insert("OTAKIP", {{"KODU", "C1"}, {"SISNO", s}, {"OMURKOD", "TONER"}});
            insert("NOTYAZT", {{"YAZIKODU", "C1"}, {"SISNO", s}, {"NOTNO", "000"}, {"YAZI", "not"}});
        }
        Tfteknikt* f = show("C1", "S1");
        ASSERT_TRUE(f);
        dialogs.clear();
        // The answers are used in order: the first confirms the delete itself, the second answers
        // the coverage question and differs between the rounds.
        dialogs.answer(mrYes);
        dialogs.answer(answer);
        f->btniptal->click();
        const QStringList expected = answer == mrYes ? QStringList{kDelete, kCoverage, kCancelContracts}
                                                     : QStringList{kDelete, kCoverage};
        EXPECT_EQ(dialogs.texts(), expected);
        EXPECT_EQ(cards("SISNO='S1'"), 0);
        // A no keeps the coverage row of S1 although the card is gone, while the parts and notes
        // of S1 disappear in both rounds.
        const QStringList covered = answer == mrYes ? QStringList{"S2"} : QStringList{"S1", "S2"};
        EXPECT_EQ(rows("SELECT SISNO FROM BTAKIPMGH ORDER BY SISNO"), covered);
        EXPECT_EQ(rows("SELECT SISNO FROM OTAKIP"), QStringList{"S2"});
        EXPECT_EQ(rows("SELECT SISNO FROM NOTYAZT"), QStringList{"S2"});
        EXPECT_EQ(count("TEKNIKT_AKS"), 1); // accessories stay
        EXPECT_EQ(value("SELECT COUNT(*) FROM LOGBILGI WHERE DOSYA='TEKNIKT' AND TIP='D'").toInt(), answer == mrYes ? 1 : 2);
        db().exec("DELETE FROM TEKNIKT_AKS");
        db().exec("DELETE FROM OTAKIP");
        db().exec("DELETE FROM NOTYAZT");
        // The window goes before the next round deletes and rebuilds its rows. Its entry in the
        // list of opened windows becomes null.
        delete f;
    }
    // The first entry is from the round answered yes. The log text must name customer and system,
    // since the row itself no longer exists.
    EXPECT_EQ(rows("SELECT BILGI FROM LOGBILGI ORDER BY LOGID").value(0), ",Müş.K: C1,Sis.No: S1");
}

// --- Bottom pages -----------------------------------------------------------------------

TEST_F(TekniktTest, BottomPagesShowPartsVisitsAndChangedParts)
{
    card("C1", "S1", {{"MARKA", "MARKA1"}, {"MOD", "MOD1"}});
    insert("STOK", {{"STOKKOD", "T1"}, {"CINSI", "Toner"}, {"OMURKOD", "TONER"}, {"OMURADET", 5000}});
    insert("STOK", {{"STOKKOD", "D1"}, {"CINSI", "Drum"}, {"OMURKOD", "DRUM"}, {"OMURADET", 40000}});
    // Due by reading; not due; due by date; not changed yet.
    insert("OTAKIP", {{"KODU", "C1"}, {"SISNO", "S1"}, {"OMURKOD", "TONER"}, {"DEGISIMNO", 12000}, {"NUMSON2", 12500},
                      {"ORTOMUR", 5000}, {"DEVIRNO", 100}});
    insert("OTAKIP", {{"KODU", "C1"}, {"SISNO", "S1"}, {"OMURKOD", "DRUM"}, {"DEGISIMNO", 52500}, {"NUMSON2", 12500}});
    insert("OTAKIP", {{"KODU", "C1"}, {"SISNO", "S1"}, {"OMURKOD", "FIXER"}, {"DEGISIMTAR", day(2024, 3, 1)}});
    insert("OTAKIP", {{"KODU", "C1"}, {"SISNO", "S1"}, {"OMURKOD", "ZBELT"}, {"DEGISIMTAR", day(2024, 3, 20)}, {"NUMSON2", 7}});
    // A part of another system of the same customer. It must not appear among the four lines
    // expected below.
    insert("OTAKIP", {{"KODU", "C1"}, {"SISNO", "S2"}, {"OMURKOD", "TONER"}, {"DEGISIMNO", 1}, {"NUMSON2", 2}});
    // Two toner sales of 1.6 and 0.6, one drum sale, and a return that does not count.
    const std::tuple<int, const char*, const char*, double, int> moves[] = {
        {1, "T1", "Satış", 1.6, 2}, {2, "T1", "Satış", 0.6, 5}, {3, "D1", "Satış", 1, 8}, {4, "T1", "İade", 5, 9}};
    // Each move is reference number, stock code, slip kind, quantity and day in January 2024.
    // Stock code leads to the life code through STOK, which is how a sale of T1 counts for the
    // TONER part.
    for (const auto& [n, s, kind, q, m] : moves)
        insert("STOKHAR", {{"REFNO", n}, {"KODU", "C1"}, {"SISNO", "S1"}, {"STOKKOD", s}, {"FISTURU", QString::fromUtf8(kind)},
                           {"MIKTAR", q}, {"TARIH", day(2024, 1, m)}});
    // The counter slip is a header with the date and a line with the system and its reading. It
    // falls on 5 January, the day of the second toner sale, so only that move gets the reading
    // 9876.
    insert("NUMARATORM", {{"FISNO", 1}, {"KODU", "C1"}, {"TARIH", day(2024, 1, 5)}});
    insert("NUMARATORH", {{"REFNO", 1}, {"FISNO", 1}, {"SISNO", "S1"}, {"NUM1", 9876}});
    insert("BTAKIPM", {{"BTAKIPMNO", 5}, {"KODU", "C1"}, {"BASTAR", day(2024, 1, 1)}, {"BITTAR", day(2024, 12, 31)}});
    insert("BTAKIPMGH", {{"BTAKIPMGHNO", 1}, {"BTAKIPMNO", 5}, {"KODU", "C1"}, {"SISNO", "S1"}});
    insert("BTAKIPH", {{"BTAKIPHNO", 1}, {"BTAKIPMNO", 5}, {"SISNO", "S1"}, {"BAKTAR", day(2024, 6, 1)}, {"ACIKLAMA", "Bakım 1"}});
    insert("BTAKIPH", {{"BTAKIPHNO", 2}, {"BTAKIPMNO", 5}, {"SISNO", "S1"}, {"BAKTAR", day(2024, 9, 1)}, {"ACIKLAMA", "Bakım 2"}});
    QStringList recomputed;
    // Replaces the recomputation by a note of its arguments for as long as undo lives. Showing the
    // card must ask for it once, for this system only.
    auto undo = arz_omurluHesaplaSeam().scoped([&](const QString& k, const QString& s) { recomputed << k + '/' + s; });

    Tfteknikt* f = show("C1", "S1");
    ASSERT_TRUE(f);
    EXPECT_EQ(recomputed, QStringList{"C1/S1"});
    ASSERT_TRUE(f->otakip->data);
    // Remaining copies are DEGISIMNO less NUMSON2: 52500 - 12500 = 40000 for DRUM, 12000 - 12500 =
    // -500 for TONER, which is therefore marked. Parts without DEGISIMNO show 0 and are judged by
    // date: 1 March counts as due for FIXER, 20 March not yet for ZBELT, even though its remainder
    // is 0 as well.
    QStringList parts;
    DataSet& o = *f->otakip->data;
    for (o.First(); !o.Eof(); o.Next())
        parts << QStringList{o.FieldByName("OMURKOD").asString(), o.FieldByName("DEGIS").asString(),
                             o.FieldByName("KALANKOPYA").asString(), o.FieldByName("SATADET").asString(),
                             o.FieldByName("FARKNUM").asString(), o.FieldByName("MARKA").asString()}
                     .join('|');
    // TONER: 12500 - trunc(2.2) * ... : the sum 2.2 times 5000 is 11000, plus 100 carried over.
    EXPECT_EQ(parts, (QStringList{"DRUM||40000|1|52500|MARKA1", "FIXER|X|0||0|MARKA1", "TONER|X|-500|2|1400|MARKA1",
                                  "ZBELT||0||7|MARKA1"}));
    const GridDef& shape = f->otakip->grid->gridDef();
    ASSERT_FALSE(shape.columns.isEmpty());
    EXPECT_EQ(shape.columns.first().fieldName, "DEGIS");
    EXPECT_EQ(shape.columns.first().caption, "Değiş");
    EXPECT_EQ(shape.columns.first().width, 35);
    EXPECT_GT(f->otakip->grid->columnOf("KALANKOPYA"), 0);

    ASSERT_TRUE(f->btakip->data);
    QStringList visits;
    for (f->btakip->data->First(); !f->btakip->data->Eof(); f->btakip->data->Next())
        visits << f->btakip->data->FieldByName("ACIKLAMA").asString();
    EXPECT_EQ(visits, (QStringList{"Bakım 1", "Bakım 2"}));
    EXPECT_GT(f->btakip->grid->columnOf("BAKTAR"), -1);

    ASSERT_TRUE(f->dstok->data);
    QStringList changed;
    DataSet& d = *f->dstok->data;
    for (d.First(); !d.Eof(); d.Next())
        changed << QStringList{d.FieldByName("TARIH").asDateTime().date().toString(Qt::ISODate),
                               d.FieldByName("STOKKOD").asString(), d.FieldByName("XSTOKADI").asString(),
                               d.FieldByName("OMURADET").asString(), d.FieldByName("NUM1").asString()}
                       .join('|');
    // The newest change comes first. The return of 9 January is listed here although it does not
    // count as a sale on the parts page, so the two pages must not share one slip filter.
    EXPECT_EQ(changed, (QStringList{"2024-01-09|T1|Toner|5000|", "2024-01-08|D1|Drum|40000|",
                                    "2024-01-05|T1|Toner|5000|9876", "2024-01-02|T1|Toner|5000|"}));
    QStringList captions;
    for (const GridColumnDef& c : f->dstok->grid->gridDef().columns) captions << c.caption;
    EXPECT_EQ(captions, (QStringList{"Tarih", "Stok Kod", "Stok Adı", "Stok Ömür", "Num."}));
    // The contract covers the system on the working day.
    EXPECT_FALSE(f->imgSozlesme->isHidden());
}

// The window is limited to one life code, so the drum move of D1 must stay out. Here the meter
// reading comes from an ARZ slip of the same customer and date: 4321 belongs to the move of 4
// February and the January move stays blank.
TEST_F(TekniktTest, ChangedPartsOfOneLifeCodeWithTheSlipMeter)
{
    card("C1", "S1");
    insert("STOK", {{"STOKKOD", "T1"}, {"CINSI", "Toner"}, {"OMURKOD", "TONER"}, {"OMURADET", 5000}});
    insert("STOK", {{"STOKKOD", "D1"}, {"CINSI", "Drum"}, {"OMURKOD", "DRUM"}, {"OMURADET", 40000}});
    insert("STOKHAR", {{"REFNO", 1}, {"KODU", "C1"}, {"SISNO", "S1"}, {"STOKKOD", "T1"}, {"TARIH", day(2024, 1, 2)}});
    insert("STOKHAR", {{"REFNO", 2}, {"KODU", "C1"}, {"SISNO", "S1"}, {"STOKKOD", "D1"}, {"TARIH", day(2024, 1, 3)}});
    insert("STOKHAR", {{"REFNO", 3}, {"KODU", "C1"}, {"SISNO", "S1"}, {"STOKKOD", "T1"}, {"TARIH", day(2024, 2, 4)}});
    insert("ARZ", {{"AFIS", 1}, {"KODU", "C1"}, {"GTARIH", day(2024, 2, 4)}, {"NUM1", 4321}});
    QStringList printed;
    // Notes the title and the row count instead of printing, so the test can tell that the grid
    // handed over still holds the two toner lines.
    auto undo = formSeams().DBGridYazdir.scoped(
        [&](DataGrid* g, const QString& title, const QString&) { printed << title << QString::number(g->dataSet()->RecordCount()); });
    Tfteknikt_ostok* o = teknikt_ostokAc(" C1 ", "S1", "TONER");
    opened << o;
    ASSERT_TRUE(o);
    EXPECT_EQ(o->windowTitle(), "Değiştirilen Parçalar");
    // The code was passed with spaces around it. It is set without them before the reload, so that
    // the query finds the rows stored under C1, and the spaces return before the report to show
    // that the printed title is trimmed.
    o->Kodu = "C1";
    o->MasterShow();
    QStringList lines;
    for (o->dstok.First(); !o->dstok.Eof(); o->dstok.Next())
        lines << o->dstok.FieldByName("STOKKOD").asString() + '|' + o->dstok.FieldByName("NUM1").asString();
    EXPECT_EQ(lines, (QStringList{"T1|4321", "T1|"}));
    o->Kodu = " C1 ";
    o->btnRapor->click();
    EXPECT_EQ(printed, (QStringList{"C1 S1 TONER  Değiştirilen Parçalar", "2"}));
}

// Esc leaves the changed parts open; "Çıkış" closes them.
TEST_F(TekniktTest, ChangedPartsStayOnEscAndCloseByTheExit)
{
    card("C1", "S1");
    // Held by a QPointer because the test has to see whether the window object still exists after
    // each key and click.
    QPointer<Tfteknikt_ostok> o = teknikt_ostokAc("C1", "S1", "TONER");
    opened << o.data();
    ASSERT_TRUE(o);
    // The key goes to the grid and to the window itself, since either could handle it as a close.
    QTest::keyClick(o->DBGrid1->view(), Qt::Key_Escape);
    QTest::keyClick(o.data(), Qt::Key_Escape);
    // A closing window may be deleted through a posted event. Delivering such events now makes the
    // next check meaningful; without this a window already on its way out would still look alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(o.isNull());
    o->btnCikis->click();
    // The deletion after the exit button may arrive later, so the test waits for it rather than
    // checking at once.
    VX_EXPECT_EVENTUALLY(o.isNull());
}

TEST_F(TekniktTest, ListButtonsPrintTitlesAndTheDesignerNeedsItsRight)
{
    // The brand is stored with spaces around it and must appear trimmed in the printed title. The
    // title of the life parts carries brand and model, the one of the changed parts only customer
    // and system.
    card("C1", "S1", {{"MARKA", " MARKA1 "}, {"MOD", "MOD1"}});
    QStringList printed, designs;
    auto p = formSeams().DBGridYazdir.scoped([&](DataGrid* g, const QString& title, const QString&) {
        printed << g->objectName() + ':' + title;
    });
    auto d = formSeams().Tfrapharm_lst.scoped([&](QWidget*, const QString& c, const QString& r, const QString& n,
                                                  const QString& k) { designs << QStringList{c, r, n, k}.join('|'); });
    Tfteknikt* f = show("C1", "S1");
    ASSERT_TRUE(f);
    f->sbOmurluListe->click();
    f->sbParcaListe->click();
    EXPECT_EQ(printed, (QStringList{"DBGrid2:C1 S1 MARKA1 MOD1  Ömürlü Malzemeler", "DBGrid4:C1 S1  Değiştirilen Parçalar"}));
    f->sbListDiz2->click();
    // The four parts are the designer's title, the design name, its number and its kind. The list
    // is stored under this key, so a changed key would open a different design.
    EXPECT_EQ(designs, QStringList{"Ömürlü Malzeme Liste Dizaynı|L_OTAKIP4|01|L"});
    // Another user without the right is told so.
    scope.user("7");
    designs.clear();
    dialogs.clear();
    f->sbListDiz2->click();
    EXPECT_TRUE(designs.isEmpty());
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
    scope.user("99");
    f->sbOmurHelp->click();
    Tfteknikt_omurhelp* h = vx::testing::lastWindow<Tfteknikt_omurhelp>();
    ASSERT_TRUE(h);
    opened << h;
    EXPECT_EQ(h->windowTitle(), "Ömürlü Malzeme Liste Dizaynında Kullanılabilen Alanlar");
    const QStringList lines = h->Memo1->toPlainText().split('\n');
    // The help text has 26 lines: the field descriptions, a blank line at index 24 and a closing
    // line that refers to the other fields of the card.
    EXPECT_EQ(lines.size(), 26);
    EXPECT_EQ(lines.first(), "KODU : C.H.kodu.");
    EXPECT_EQ(lines.value(24), "");
    EXPECT_EQ(lines.last(), "DİĞER ALANLAR : Teknik kartta (cihaz kartında) kullanılan tüm alanlar");
    EXPECT_EQ(h->btnCikis->text(), "      Çıkış      ");
}

// --- Icons, popup, owner ------------------------------------------------------------

TEST_F(TekniktTest, IconsShowNotesContractAndWarranty)
{
    // The two cards differ in warranty end, 2025 against 2023, so that one is still covered on the
    // working day and the other is not. Only one of the two warranty icons may show at a time.
    card("C1", "S1", {{"GBITTAR", day(2025, 1, 1)}});
    card("C1", "S2", {{"GBITTAR", day(2023, 1, 1)}});
    insert("NOTYAZT", {{"YAZIKODU", "C1"}, {"SISNO", "S1"}, {"NOTNO", "000"}, {"YAZI", "not"}});
    // The contract's dates cover the year and its system row names S2, so KAPALI set to E is the
    // one thing that keeps the contract icon hidden.
    insert("BTAKIPM", {{"BTAKIPMNO", 5}, {"KODU", "C1"}, {"BASTAR", day(2024, 1, 1)}, {"BITTAR", day(2024, 12, 31)},
                       {"KAPALI", "E"}});
    insert("BTAKIPMGH", {{"BTAKIPMGHNO", 1}, {"BTAKIPMNO", 5}, {"KODU", "C1"}, {"SISNO", "S2"}});
    Tfteknikt* a = show("C1", "S1");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->imgNot->isHidden());
    EXPECT_FALSE(a->imgGarantili->isHidden());
    EXPECT_TRUE(a->imgGarantisiz->isHidden());
    EXPECT_TRUE(a->imgSozlesme->isHidden());
    Tfteknikt* b = show("C1", "S2");
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->imgNot->isHidden());
    EXPECT_TRUE(b->imgGarantili->isHidden());
    EXPECT_FALSE(b->imgGarantisiz->isHidden());
    EXPECT_TRUE(b->imgSozlesme->isHidden()); // the covering contract is closed
    // A warranty end typed in changes the icon; other fields leave it.
    set(*b, "GBITTAR", day(2030, 1, 1));
    EXPECT_FALSE(b->imgGarantili->isHidden());
    set(*b, "SERINO", "X");
    EXPECT_FALSE(b->imgGarantili->isHidden());
}

TEST_F(TekniktTest, PopupOpensWhatHangsOnTheCard)
{
    card("C1", "S1", {{"MOD", "MOD1"}});
    QStringList calls;
    // The openers return no window, which the menu actions have to accept. What matters is the
    // recorded call, and the options carry the values each form needs to find its record.
    ScopedFormOpener s(QStringLiteral("Tfcarikartser"), [&](const FormOptions& o) -> QWidget* {
        calls << "carikartser " + o.kod + ' ' + o.ek.value("SisNo").toString() + ' ' + o.ek.value("ModulKodu").toString();
        return nullptr;
    });
    ScopedFormOpener c(QStringLiteral("Tfcarikart2"), [&](const FormOptions& o) -> QWidget* {
        calls << "carikart2 " + o.ek.value("kartTipi").toString() + ' ' + vx::testing::boundFilter(o) + ' '
                     + QString::number(o.liste == "1");
        return nullptr;
    });
    auto o = arz_omurluAcSeam().scoped(
        [&](const QString& k, const QString& n, const QString& m) { calls << "omurlu " + k + ' ' + n + ' ' + m; });
    auto r = Arz_OnerilenLstAcSeam().scoped([&](const QString& k, const QString& n) { calls << "onerilen " + k + ' ' + n; });
    Tfteknikt* f = show("C1", "S1");
    ASSERT_TRUE(f);
    f->CariKart1->trigger();
    f->mrlMalzeme1->trigger();
    f->onerilenmalzeme->trigger();
    // The first entry ends in a blank because no module code is passed to that form. The model
    // goes only to the life parts call.
    EXPECT_EQ(calls, (QStringList{"carikartser C1 S1 ", "omurlu C1 S1 MOD1", "onerilen C1 S1"}));
    for (QAction* a : {f->ServisFisiAc1, f->AltSistemler1, f->HavuzSistemleri1, f->NumaratorBilgileri1})
        EXPECT_FALSE(a->isVisible()) << a->text().toStdString();
    EXPECT_EQ(f->CariKart1->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(f->Kopyasnolutur1->shortcut(), QKeySequence(Qt::Key_F3));

    // Opened from the customer service card: the account card itself.
    struct ServiceCard : QWidget, SystemCardOwner {
        int closed = 0;
        void systemCardClosed() override { ++closed; }
        bool customerServiceCard() const override { return true; }
    } owner;
    calls.clear();
    Tfteknikt* g = show("C1", "S1", &owner);
    ASSERT_TRUE(g);
    g->CariKart1->trigger();
    EXPECT_EQ(calls, QStringList{"carikart2 K KODU=:KODU [C1] 1"});
    // A new card has no accessories and no notes yet (the cards shown hold their lock).
    delete g;
    delete f;
    Tfteknikt* n = open();
    ASSERT_TRUE(n);
    // Both menu entries need a stored card, but they refuse differently: the accessories ask the
    // user to save first, the notes do nothing at all and show no message.
    n->btnyeni->click();
    ASSERT_EQ(n->dSet.State(), DataSetState::Insert);
    dialogs.clear();
    n->Aksesuarlar1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
    dialogs.clear();
    n->Notlar1->trigger();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(TekniktTest, ClosingRefreshesTheCallerAndIgnoresItsErrors)
{
    card("C1", "S1");
    // Plays the window that opened the card. The counter is raised before the throw, so a failed
    // refresh is still seen as a call.
    struct Picker : QWidget, SystemCardOwner {
        int closed = 0;
        bool fail = false;
        void systemCardClosed() override
        {
            ++closed;
            if (fail) throw std::runtime_error("refresh failed");
        }
    } picker;
    Tfteknikt* f = show("C1", "S1", &picker);
    ASSERT_TRUE(f);
    QPointer<Tfteknikt> p(f);
    f->close();
    QApplication::processEvents();
    EXPECT_EQ(picker.closed, 1);
    picker.fail = true;
    Tfteknikt* g = show("C1", "S1", &picker);
    ASSERT_TRUE(g);
    QPointer<Tfteknikt> q(g);
    // The error of the refresh must not stop the card from closing and must not reach the user as
    // a message. The counter is checked right after close(), so the call happens within it and not
    // through a later event.
    EXPECT_TRUE(g->close());
    EXPECT_EQ(picker.closed, 2);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

// --- Accessories ----------------------------------------------------------------------

TEST_F(TekniktTest, AccessoriesOfTheSystemNumberedByTheirCounter)
{
    // S2 has an accessory as well, so a record count of 1 shows that the list is limited to the
    // card's own system. A new line takes both keys from that card, without the user typing them.
    card("C1", "S1");
    insert("TEKNIKT_AKS", {{"REFNO", 1}, {"KODU", "C1"}, {"SISNO", "S1"}, {"ACIKLAMA", "Dubleks"}});
    insert("TEKNIKT_AKS", {{"REFNO", 2}, {"KODU", "C1"}, {"SISNO", "S2"}, {"ACIKLAMA", "Başka"}});
    Tfteknikt* f = show("C1", "S1");
    ASSERT_TRUE(f);
    f->Aksesuarlar1->trigger();
    Tfteknikt_aks* a = vx::testing::lastWindow<Tfteknikt_aks>();
    ASSERT_TRUE(a);
    opened << a;
    EXPECT_EQ(a->windowTitle(), "Havuz Aksesuarları");
    EXPECT_EQ(a->EkranKodu, "0191");
    EXPECT_EQ(a->qry->RecordCount(), 1);
    a->btnyeni->click();
    EXPECT_EQ(a->teknikt_aks.FieldByName("KODU").asString(), "C1");
    EXPECT_EQ(a->teknikt_aks.FieldByName("SISNO").asString(), "S1");
    a->teknikt_aks.FieldByName("ACIKLAMA").setValue("Ek kaset");
    dialogs.clear();
    a->btnpost->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(rows("SELECT KODU, SISNO, ACIKLAMA FROM TEKNIKT_AKS WHERE ACIKLAMA='Ek kaset'"),
              QStringList{"C1|S1|Ek kaset"});
    // The number is not typed in the test. It must be filled by the save, which also leaves one
    // counter row under AKSESUARREFNO in NOLAR.
    const double refno = value("SELECT REFNO FROM TEKNIKT_AKS WHERE ACIKLAMA='Ek kaset'").toDouble();
    EXPECT_GT(refno, 0);
    EXPECT_EQ(value("SELECT COUNT(*) FROM NOLAR WHERE FLAG='AKSESUARREFNO'").toInt(), 1);
}

// --- Copy -----------------------------------------------------------------------------

TEST_F(TekniktTest, CopyCarriesTheListedColumnsAndTheAuthorityCode)
{
    // The source card fills columns of both sorts: those the copy must carry and two it must leave
    // out, the transfer mark AKTAR and PERBASTAR. The OTAKIP row added below is not copied either,
    // so its table still counts one row afterwards.
    card("C1", "S1", {{"SISTEM", "KOMBI"}, {"MARKA", "MARKA1"}, {"MOD", "MOD1"}, {"SERINO", "SN-1"},
                      {"FATTAR", day(2024, 1, 2)}, {"UCRET", 125.5}, {"ACIKLAMA1", "Not 1"}, {"YETKIKODU", "A"},
                      {"AKTAR", "X"}, {"PERBASTAR", day(2024, 2, 1)}, {"STOKKOD", "T1"}});
    card("C2", "S5");
    insert("OTAKIP", {{"KODU", "C1"}, {"SISNO", "S1"}, {"OMURKOD", "TONER"}});
    Tfteknikt* f = show("C1", "S1");
    ASSERT_TRUE(f);
    // The refusals come first and the accepted copy last, since it creates C2/S1. An existing
    // target is refused whether it is the source itself or another card, and C9 fails because no
    // such customer exists.
    struct Case {
        const char *kodu, *sisno;
        QStringList texts;
    } cases[] = {
        {"C1", "S1", {"Sistem mevcuttur"}},
        {"C2", "S5", {"Sistem mevcuttur"}},
        {"C9", "S1", {"Cari kod bulunamadı"}},
        {"C2", "S1", {"İşlem tamamlanmıştır"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kodu) + "/" + c.sisno);
        dialogs.clear();
        QString shown;
        // Runs in place of the modal loop. The prefilled keys are read before they are
        // overwritten. If the dialog is missing, the text stays empty and the check for C1/S1
        // fails instead of the test crashing.
        dialogs.onModal("TfTeknikKopya", [&] {
            auto* d = f->findChild<TfTeknikKopya*>();
            if (!d) return int(mrCancel);
            shown = d->edtKodu->text() + '/' + d->edtSisNo->text();
            d->edtKodu->setText(c.kodu);
            d->edtSisNo->setText(c.sisno);
            d->btnAktar->click();
            return int(mrOk);
        });
        f->Kopyasnolutur1->trigger();
        EXPECT_EQ(shown, "C1/S1");
        EXPECT_EQ(dialogs.texts(), c.texts);
    }
    EXPECT_EQ(rows("SELECT SISTEM, MARKA, MOD, SERINO, UCRET, ACIKLAMA1, YETKIKODU, STOKKOD FROM TEKNIKT "
                   "WHERE KODU='C2' AND SISNO='S1'"),
              QStringList{"KOMBI|MARKA1|MOD1|SN-1|125.5|Not 1|A|T1"});
    EXPECT_EQ(value("SELECT FATTAR FROM TEKNIKT WHERE KODU='C2' AND SISNO='S1'").toDateTime(), day(2024, 1, 2));
    // The dash replaces null, so "-|-" means that neither column received a value.
    EXPECT_EQ(rows("SELECT COALESCE(AKTAR,'-'), COALESCE(CAST(PERBASTAR AS VARCHAR(30)),'-') FROM TEKNIKT "
                   "WHERE KODU='C2' AND SISNO='S1'"),
              QStringList{"-|-"});
    EXPECT_EQ(count("OTAKIP"), 1);
    // The new card is open on its own entry page.
    Tfteknikt* copy = vx::testing::lastWindow<Tfteknikt>([f](Tfteknikt& t) {
        // The source window is of the same type and still open, so it is excluded by address, and
        // only an active window on customer C2 is accepted.
        return &t != f && t.dSet.Active() && t.dSet.FieldByName("KODU").asString() == "C2";
    });
    ASSERT_TRUE(copy);
    opened << copy;
    EXPECT_EQ(copy->dSet.FieldByName("SISNO").asString(), "S1");
    EXPECT_EQ(copy->CagiranForm, f);

    // "Vazgeç" copies nothing; nor does the copy while the card is being edited.
    dialogs.clear();
    dialogs.onModal("TfTeknikKopya", [&] {
        f->findChild<TfTeknikKopya*>()->btnVazgec->click();
        return int(mrCancel);
    });
    f->Kopyasnolutur1->trigger();
    EXPECT_TRUE(dialogs.texts().isEmpty());
    set(*f, "SERINO", "SN-2");
    f->Kopyasnolutur1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"});
    // The three cards are C1/S1, C2/S5 and the copy C2/S1. Neither the cancelled dialog nor the
    // refused copy added one.
    EXPECT_EQ(cards("1=1"), 3);
}

} // namespace

namespace {

// The height is 560 plus 135 for the bottom pages. The reminder page hides them and gives the 135
// back, and returning to the first entry page must restore them, so repeated switching cannot make
// the window creep.
TEST_F(TekniktTest, WindowSizeGrowsWithTheBottomPagesAndTheOffsetMovesIt)
{
    card("C1", "S1");
    Tfteknikt* plain = show("C1", "S1");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->width(), 680);
    EXPECT_EQ(plain->height(), 560 + 135);
    plain->PageGiris->setCurrentWidget(plain->tsHatirlatma);
    EXPECT_FALSE(plain->bottomPagesShown());
    EXPECT_EQ(plain->height(), 560);
    plain->PageGiris->setCurrentWidget(plain->TabGiris1);
    EXPECT_EQ(plain->height(), 560 + 135);
    // The position is taken before the window is deleted, as the second window is measured against
    // it.
    const QPoint at = plain->pos();
    delete plain;
    // Calls the opener directly because open() passes false for the third argument, the one that
    // shifts the window by 60 and 40. For the same reason the window is registered by hand.
    Tfteknikt* moved = tekniktAc(false, false, true, tekniktKosulu("C1", "S1"), {}, "1", nullptr);
    ASSERT_TRUE(moved);
    opened << moved;
    EXPECT_EQ(moved->pos(), at + QPoint(60, 40));
}

} // namespace

namespace {

// The counterpart of the checks answered with no. The save is still refused after a yes, but the
// city form opens on a new record with the typed name filled in, so the user only has to store it
// and save the card again.
TEST_F(TekniktTest, AMissingCityAnsweredYesOpensItsCodeForm)
{
    Tfteknikt* f = open();
    ASSERT_TRUE(f);
    dialogs.answer(mrYes);
    EXPECT_EQ(saveNew(*f, "N1", {{"SEHIR", "İZMİR"}}), QStringList{"İZMİR\r\n\r\n Kod bulunamadı. Yeni Kayıt?"});
    EXPECT_EQ(cards("SISNO='N1'"), 0);
    // The code forms share this base type, so the window is picked by its object name.
    TfBaseFormDBM* city =
        vx::testing::lastWindow<TfBaseFormDBM>([](TfBaseFormDBM& w) { return w.objectName() == "TfSehir"; });
    ASSERT_TRUE(city);
    opened << city;
    EXPECT_EQ(city->master().State(), DataSetState::Insert);
    EXPECT_EQ(city->master().FieldByName("SEHIR").asString(), "İZMİR");
}

TEST_F(TekniktTest, NotesOfAStoredCardOpenUnderItsCodeAndNumber)
{
    card("C1", "S1");
    Tfteknikt* f = show("C1", "S1");
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->imgNot->isHidden());
    // The handler writes the note while the editor counts as open, as a user would. The icon was
    // hidden before, so it can only appear if the card looks at the notes after the editor
    // returns.
    dialogs.onModal("Tfu4not", [&] {
        insert("NOTYAZT", {{"YAZIKODU", "C1"}, {"SISNO", "S1"}, {"NOTNO", "000"}, {"YAZI", "yeni not"}});
        return int(mrOk);
    });
    f->Notlar1->trigger();
    ASSERT_FALSE(dialogs.shown().isEmpty());
    // For a modal form the recorder keeps the form's name as the text, which tells that the note
    // editor was opened and not a message.
    EXPECT_EQ(dialogs.shown().last().text, "Tfu4not");
    EXPECT_FALSE(f->imgNot->isHidden()); // read again once the editor closed
}

} // namespace
