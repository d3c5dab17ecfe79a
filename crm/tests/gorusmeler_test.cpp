// The activity record through its handlers, on the engine of the run: its defaults, its save
// and delete, its products, its conversions and what it hands back to its caller.
#include "crm/tests/aktivitefirmasi.h"
#include "core/worddocument.h"

#include "core/u4genel.h"
#include "core/u4kilit.h"
#include "core/u4liste.h"
#include "fieldteams/calendartext.h"
#include "framework/accountcardowner.h"
#include "framework/aktivitesahibi.h"
#include "framework/dbrichedit.h"
#include "messaging/mailcenter.h"
#include "messaging/mailstore.h"
#include "messaging/yerelposta.h"
#include "orders/siparis.h"
#include "quotations/teklif.h"
#include "reporting/ekryaz.h"
#include "reporting/printsor.h"
#include "testing/formopening.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

using namespace vx;
using namespace vxtest_aktivite;
using vx::testing::day;

namespace {

// Drives the activity form through its own buttons, menu actions and fields and compares the
// result with the tables, the messages shown and the calls its owner receives. The tests share a
// firm that starts with activity 50 of account C1 and two product rows, 501 for S1 with quantity 2
// and 502 for S2 with quantity 0. They open a form, enter values, save, and then read the
// database. Dialog answers, query screens and output seams have to be prepared before the click
// that needs them, since the handlers ask for them while the click is still running.
class Aktivite : public AktiviteFirmasi {};

// --- Opening and defaults -------------------------------------------------------------------

// Each opener's values and the parameters on a new activity; a blank activity code takes
// the default one, a given one stays.
TEST_F(Aktivite, ANewActivityTakesItsOpenersValuesAndTheParameters)
{
    // Each case gives its links different numbers, and those not given are 0, so a number that
    // lands in the wrong field is noticed. The code of three blanks must be treated like an empty
    // one, while TELEFON has to survive the default.
    const struct {
        const char* ad;
        const char* kodu;
        const char* akttur;
        const char* aktivite;
        const char* aciklama;
        double teklif, firsat, sip, sikayet, prj, sozlesme;
        const char* beklenenAktivite;
    } cases[] = {
        {"quick new", "", "", "", "", 0, 0, 0, 0, 0, 0, "ZİYARET"},
        {"account card", "C1", "", "", "", 0, 0, 0, 0, 0, 0, "ZİYARET"},
        {"site visit", "C1", "S", "", "", 0, 0, 0, 0, 0, 0, "ZİYARET"},
        {"quotation", "C1", "", "TELEFON", "", 700, 0, 0, 0, 0, 0, "TELEFON"},
        {"blank code", "C1", "", "   ", "", 0, 3, 0, 0, 0, 0, "ZİYARET"},
        {"service slip", "C1", "", "", "Servis ziyareti", 0, 0, 9, 4, 6, 0, "ZİYARET"},
        {"contract", "C1", "", "", "", 0, 0, 0, 0, 0, 12, "ZİYARET"},
    };
    QList<double> numaralar;
    for (const auto& c : cases) {
        // Six numbers of the same type follow each other here, in the reverse of the order the
        // case struct lists them: contract first, quotation last. The compiler cannot notice a
        // swap; the field by field comparison below does.
        Tfgorusmeler* f = gorusmelerAc(false, true, QString(), 0, c.akttur, c.aktivite, c.aciklama, nullptr, c.sozlesme,
                                       c.prj, c.sikayet, c.sip, c.firsat, c.teklif, QString(), c.kodu);
        ASSERT_TRUE(f) << c.ad;
        ASSERT_EQ(f->gorusmeler.State(), DataSetState::Insert) << c.ad;
        EXPECT_TRUE(f->YeniKayit) << c.ad;
        EXPECT_EQ(metin(f, "KODU"), c.kodu) << c.ad;
        EXPECT_EQ(metin(f, "AKTTUR"), c.akttur) << c.ad;
        EXPECT_EQ(metin(f, "AKTIVITE"), c.beklenenAktivite) << c.ad;
        EXPECT_EQ(metin(f, "ACIKLAMA"), c.aciklama) << c.ad;
        EXPECT_EQ(metin(f, "HANGI_YOLLA"), "TELEFON") << c.ad;
        EXPECT_EQ(metin(f, "ISLAH"), "Y") << c.ad;
        EXPECT_EQ(metin(f, "GORUSEN"), "P1") << c.ad;
        EXPECT_EQ(metin(f, "YETKIKODU"), "Y1") << c.ad;
        // Only the day is compared, since the new record takes the session's date whatever time of
        // day comes with it.
        EXPECT_EQ(f->gorusmeler.FieldByName("TARIH").asDateTime().date(), session().OturumTarihi.date()) << c.ad;
        const std::pair<const char*, double> baglar[] = {{"TEKLIFNO", c.teklif}, {"FIRSATNO", c.firsat},
                                                         {"SIPNO", c.sip},       {"SKREFNO", c.sikayet},
                                                         {"PRJNO", c.prj},       {"BTAKIPMNO", c.sozlesme}};
        for (const auto& [a, n] : baglar) EXPECT_EQ(f->gorusmeler.FieldByName(a).asFloat(), n) << c.ad << " " << a;
        // The Word output belongs to site visits, so of the seven cases only the one with type S
        // may show it.
        EXPECT_EQ(f->WordDokumu1->isVisible(), QString::fromUtf8(c.akttur) == "S") << c.ad;
        EXPECT_EQ(f->promosyon.RecordCount(), 0) << c.ad;
        numaralar << f->gorusmeler.FieldByName("GORUSNO").asFloat();
        // The entry is dropped, so none of the cases leaves a row behind and the table still holds
        // activity 50 alone afterwards. The drawn number is not given back: the next case must get
        // a higher one.
        f->btncancel->click();
    }
    // Every new activity draws its own number.
    for (int i = 1; i < numaralar.size(); ++i) EXPECT_GT(numaralar[i], numaralar[i - 1]);
    EXPECT_EQ(count("GORUSMELER"), 1);

    // Without the automatic authority code the new activity has none.
    param("YETKIKODUOTM", "H");
    Tfgorusmeler* f = ac(true);
    ASSERT_TRUE(f);
    EXPECT_EQ(metin(f, "YETKIKODU"), "");
}

// The list flag "1" opens the form on the entry page with the one activity of the condition. Where
// the condition finds nothing there is no form to show, so the opener returns null after its
// message.
TEST_F(Aktivite, OneActivityOpensAloneAndAMissingOneSaysSo)
{
    Tfgorusmeler* f = elli();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->EkranKodu, "0082");
    EXPECT_EQ(f->ModulKodu, "M_PZR_AKTBILGI");
    EXPECT_EQ(f->windowTitle(), "Müşteri Görüşme Takibi");
    EXPECT_EQ(f->PageControl1->currentWidget(), f->TabSheet1);
    EXPECT_EQ(metin(f, "FIRMA"), "Deneme Ltd");
    EXPECT_EQ(f->promosyon.RecordCount(), 2);
    EXPECT_EQ(f->promosyon.FieldByName("URUN").asString(), "S1");
    // The entry page edits the record it shows: its lock is taken.
    EXPECT_EQ(f->gorusmeler.State(), DataSetState::Edit);
    // The lock is a row in YKILIT, so counting that table tells whether the form holds one.
    EXPECT_EQ(count("YKILIT"), 1);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << texts().toStdString();

    EXPECT_EQ(ac(false, "GORUSNO=51", QString(), "1"), nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList{"Kayıt bulunamadı"});
}

// The same replacement is used for both calls and reads kabul by reference: the first is refused
// and returns no form, the second is accepted and lists the single activity of C1.
TEST_F(Aktivite, TheQueryScreenComesFirst)
{
    QStringList sorulan;
    bool kabul = false;
    auto ekran = queryScreenSeam().scoped([&](const QString& t, const QString& c, QString& where, QString&) {
        sorulan << t + u'|' + c;
        where = QStringLiteral("KODU='C1'");
        return kabul;
    });
    EXPECT_EQ(gorusmelerAc(true, false, QString(), 0, QString(), QString(), QString(), nullptr, 0, 0, 0, 0, 0, 0,
                           QString(), QString()),
              nullptr);
    EXPECT_EQ(sorulan, QStringList{"GORUSMELER|Görüşme/Aktivite Sorgu Ekranı"});
    kabul = true;
    Tfgorusmeler* f = gorusmelerAc(true, false, QString(), 0, QString(), QString(), QString(), nullptr, 0, 0, 0, 0, 0,
                                   0, QString(), QString());
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->SorguModu);
    EXPECT_EQ(f->qry->RecordCount(), 1);
}

// The worked time follows either end at once.
TEST_F(Aktivite, TheWorkedTimeFollowsTheStartAndTheEnd)
{
    Tfgorusmeler* f = ac(true, QString(), "C1");
    ASSERT_TRUE(f);
    // Each assignment recomputes the difference at once, with no save in between. From 9:00 to
    // 10:30 is 1:30; moving the start to 10:00 leaves 0:30, and moving the end to 12:15 gives
    // 2:15.
    alan(f, "BASSAAT", timeValue(QTime(9, 0)));
    alan(f, "BITSAAT", timeValue(QTime(10, 30)));
    EXPECT_EQ(hhmm(f->gorusmeler.FieldByName("CALSAAT").value()), "01:30");
    alan(f, "BASSAAT", timeValue(QTime(10, 0)));
    EXPECT_EQ(hhmm(f->gorusmeler.FieldByName("CALSAAT").value()), "00:30");
    alan(f, "BITSAAT", timeValue(QTime(12, 15)));
    EXPECT_EQ(hhmm(f->gorusmeler.FieldByName("CALSAAT").value()), "02:15");
}

// --- Save -----------------------------------------------------------------------------------

TEST_F(Aktivite, ANewActivityIsSavedWithItsProductsAndItsInsertCopy)
{
    Tfgorusmeler* f = ac(true, QString(), "C1");
    ASSERT_TRUE(f);
    // Read before the save because the number is drawn when the entry begins; the later queries
    // use it to find the stored rows.
    const double no = f->gorusmeler.FieldByName("GORUSNO").asFloat();
    urunEkle(f, "S1", 3);
    // A quantity of 0 is no reason to drop a product: the row is stored with the activity, and
    // only the conversions leave it out.
    urunEkle(f, "S2", 0);
    ASSERT_EQ(kaydet(f), RecordCycle::Result::Done) << texts().toStdString();
    EXPECT_EQ(urunler(no), (QStringList{"S1|3", "S2|0"}));
    // As many different numbers as rows means that the new product rows share no number with each
    // other or with the two of activity 50.
    EXPECT_EQ(value("SELECT COUNT(DISTINCT REFNO) FROM STOKHAR_PRM").toInt(), count("STOKHAR_PRM"));
    EXPECT_EQ(value("SELECT KODU FROM GORUSMELER WHERE GORUSNO=:N", {{"N", no}}).toString(), "C1");
    EXPECT_EQ(rows("SELECT LOGTIP FROM GORUSMELER_LOG WHERE GORUSNO=:N", {{"N", no}}), QStringList{"I"});
    // The form remembers the last number it saved and passes it to a recording owner when it
    // closes.
    EXPECT_EQ(f->SonGorusNo, no);
    EXPECT_EQ(count("YKILIT"), 0);
}

// Editing takes the lock and copies the stored row; the save rewrites the products and
// removes only this user's reminders of the activity.
TEST_F(Aktivite, EditingLocksCopiesTheRowAndRewritesTheProducts)
{
    // Three reminders separate the two conditions of the removal. Number 1 is this user's and of
    // this activity; number 2 belongs to another user and number 3 to another activity, so both of
    // these must survive.
    insert("UYARI", {{"REFNO", 1}, {"KNO", "99"}, {"REFFTUR", "GORUSNO"}, {"REFFNO", 50}});
    insert("UYARI", {{"REFNO", 2}, {"KNO", "8"}, {"REFFTUR", "GORUSNO"}, {"REFFNO", 50}});
    insert("UYARI", {{"REFNO", 3}, {"KNO", "99"}, {"REFFTUR", "GORUSNO"}, {"REFFNO", 77}});
    Tfgorusmeler* f = elli();
    ASSERT_TRUE(f);
    f->btnedit->click();
    ASSERT_EQ(f->gorusmeler.State(), DataSetState::Edit);
    EXPECT_FALSE(f->YeniKayit);
    // The entry page had already taken the lock on opening, so pressing the button must leave one
    // lock row and not add a second.
    EXPECT_EQ(count("YKILIT"), 1);
    f->promosyon.First();
    f->promosyon.Edit();
    // The change reaches the table only with the save of the activity. The quantity of S1 goes
    // from 2 to 5, the S2 row of quantity 0 stays, and the added S2 row makes three.
    f->promosyon.FieldByName("ADET").setValue(5);
    f->promosyon.Post();
    urunEkle(f, "S2", 1);
    alan(f, "ACIKLAMA", "İkinci görüşme");
    ASSERT_EQ(kaydet(f), RecordCycle::Result::Done) << texts().toStdString();
    EXPECT_EQ(urunler(50), (QStringList{"S1|5", "S2|0", "S2|1"}));
    EXPECT_EQ(rows("SELECT REFNO FROM UYARI ORDER BY REFNO"), (QStringList{"2", "3"}));
    // The copy carries the text from before the change, so it records what the save replaced and
    // not what it wrote.
    EXPECT_EQ(rows("SELECT LOGTIP, ACIKLAMA FROM GORUSMELER_LOG WHERE GORUSNO=50"), QStringList{"U|İlk görüşme"});
    EXPECT_EQ(count("YKILIT"), 0);
    EXPECT_EQ(f->SonGorusNo, 50); // opened under a fixed condition
    // The save gave the lock back, so editing must take it anew. The two ways out without a save,
    // cancelling and closing, have to release it as well, or the activity would stay blocked for
    // other users.
    f->btnedit->click();
    EXPECT_EQ(count("YKILIT"), 1);
    f->btncancel->click();
    EXPECT_EQ(count("YKILIT"), 0);
    f->btnedit->click();
    f->close();
    EXPECT_EQ(count("YKILIT"), 0);
}

// The lock is taken over a second connection in the name of user 8, and an empty answer from
// tryRecordLock means that it was obtained. Opening and the edit button each try for the lock and
// each show who holds it; the record stays in browse and the foreign lock row is left untouched.
TEST_F(Aktivite, ASecondEditorGetsTheLockMessage)
{
    auto other = firm.connect();
    ASSERT_EQ(tryRecordLock(*other, "GORUSMELER", "50", "8", day(2024, 3, 15)), QString());
    Tfgorusmeler* f = elli();
    ASSERT_TRUE(f);
    EXPECT_EQ(dialogs.texts(), QStringList{vxtest_stokbelgesi::kKayitKullanimda + "8"});
    EXPECT_EQ(f->gorusmeler.State(), DataSetState::Browse);
    dialogs.clear();
    f->btnedit->click();
    EXPECT_EQ(dialogs.texts(), QStringList{vxtest_stokbelgesi::kKayitKullanimda + "8"});
    EXPECT_EQ(f->gorusmeler.State(), DataSetState::Browse);
    EXPECT_EQ(rows("SELECT KNO FROM YKILIT"), QStringList{"8"});
}

// Each refusal shows its text and then the failure text; nothing is written and the record
// stays in edit. A link number of 0 is not looked up.
TEST_F(Aktivite, EachSaveRefusalShowsItsTextAndWritesNothing)
{
    // The activity belongs to C1. Quotation 700 and order 900 exist but belong to C2, while
    // quotation 701 and opportunity 801 do not exist at all; both kinds of failure give the same
    // text. Opportunity 800 is of the same account and passes.
    insert("TEKLIF", {{"FISNO", 700}, {"KODU", "C2"}, {"FISTURU", "Verilen"}, {"EVRAKNO", "TK-7"}});
    insert("FIRSAT", {{"FISNO", 800}, {"KODU", "C1"}, {"EVRAKNO", "FR-8"}});
    insert("SIPM", {{"SIPNO", 900}, {"KODU", "C2"}, {"FISTURU", "Alınan"}});
    insert("UYARI", {{"REFNO", 1}, {"KNO", "99"}, {"REFFTUR", "GORUSNO"}, {"REFFNO", 50}});
    const struct {
        const char* alan;
        QVariant deger;
        const char* metin; // null: saved
    } cases[] = {
        {"TARIH", day(2023, 12, 31), "Dönem dışı, işlem yapamazsınız"},
        {"TEKLIFNO", 700, "Teklif no bulunamadı veya farklı cari koda ait"},
        {"TEKLIFNO", 701, "Teklif no bulunamadı veya farklı cari koda ait"},
        {"FIRSATNO", 801, "Fırsat no bulunamadı veya farklı cari koda ait"},
        {"SIPNO", 900, "Sipariş no bulunamadı veya farklı cari koda ait"},
        {"FIRSATNO", 800, nullptr},
    };
    for (const auto& c : cases) {
        Tfgorusmeler* f = elli();
        ASSERT_TRUE(f);
        f->btnedit->click();
        alan(f, c.alan, c.deger);
        alan(f, "ACIKLAMA", "değişti");
        // The extra product and the changed text make sure that there is something to write, so
        // the unchanged tables below show that the refusal came before, or undid, every part of
        // the save.
        urunEkle(f, "S1", 9);
        const RecordCycle::Result r = kaydet(f);
        if (!c.metin) {
            EXPECT_EQ(r, RecordCycle::Result::Done) << c.alan << " " << texts().toStdString();
            EXPECT_EQ(urunler(50).size(), 3) << c.alan;
            // The saved case changes activity 50 for good, which would break the checks for
            // untouched rows in any case after it. It therefore has to stay the last entry of the
            // table.
            break;
        }
        EXPECT_EQ(r, RecordCycle::Result::Failed) << c.alan;
        EXPECT_EQ(dialogs.texts(), (QStringList{QString::fromUtf8(c.metin), kKayitOlmadi})) << c.alan;
        EXPECT_EQ(f->gorusmeler.State(), DataSetState::Edit) << c.alan;
        EXPECT_EQ(value("SELECT ACIKLAMA FROM GORUSMELER WHERE GORUSNO=50").toString(), "İlk görüşme") << c.alan;
        EXPECT_EQ(urunler(50), (QStringList{"S1|2", "S2|0"})) << c.alan;
        EXPECT_EQ(count("UYARI"), 1) << c.alan;
        EXPECT_EQ(count("GORUSMELER_LOG"), 0) << c.alan;
        // The refused record is still in edit and holds its lock; cancelling gives both up, so the
        // next case can open and edit the same activity.
        f->btncancel->click();
        delete f;
    }
}

// User 7 has the insert, update and delete rights of the module but holds only the authority code
// Y1. The save therefore fails because of the code on the record and not for want of a right.
// Correcting the field to Y1 lets the same open entry be saved, so a refusal does not spoil it.
TEST_F(Aktivite, AnAuthorityCodeTheUserDoesNotHoldIsRefused)
{
    insert("KULLANH", {{"KNO", "7"}, {"YETKIKODU", "Y1"}});
    for (const char* y : {"INS", "UPD", "DEL"})
        insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_PZR_AKTBILGI"}, {"YETKIKODU", y}, {"YETKI", "E"}});
    scope.user("7");
    Tfgorusmeler* f = ac(true, QString(), "C1");
    ASSERT_TRUE(f);
    ASSERT_EQ(f->gorusmeler.State(), DataSetState::Insert) << texts().toStdString();
    alan(f, "YETKIKODU", "Y2");
    EXPECT_EQ(kaydet(f), RecordCycle::Result::Failed);
    EXPECT_EQ(dialogs.texts(), (QStringList{"Bu işlemi yapmaya yetkiniz yoktur", kKayitOlmadi}));
    EXPECT_EQ(count("GORUSMELER"), 1);
    alan(f, "YETKIKODU", "Y1");
    EXPECT_EQ(kaydet(f), RecordCycle::Result::Done) << texts().toStdString();
}

// With AKTKARTISLE the account takes the activity's marketing state unless its own is later;
// without it the account is left alone.
TEST_F(Aktivite, TheAccountsMarketingStateFollowsItsLatestActivity)
{
    // An account without a date or with an earlier one takes the state, and so does one with the
    // same day. Only a later date, 10 March against the activity's 1 March, keeps SOGUK. An "H" or
    // an empty parameter turns the transfer off whatever the dates are.
    const struct {
        const char* parametre;
        QVariant kartTarihi; // KART.PAZDURUMD
        QDateTime aktTarihi;
        const char* beklenen; // KART.PAZDURUM after the save
    } cases[] = {
        {"E", QVariant(), day(2024, 3, 1), "SICAK"},
        {"E", day(2024, 2, 1), day(2024, 3, 1), "SICAK"},
        {"E", day(2024, 3, 1), day(2024, 3, 1), "SICAK"},
        {"E", day(2024, 3, 10), day(2024, 3, 1), "SOGUK"},
        {"H", day(2024, 2, 1), day(2024, 3, 1), "SOGUK"},
        {"", QVariant(), day(2024, 3, 1), "SOGUK"},
    };
    for (const auto& c : cases) {
        param("AKTKARTISLE", c.parametre);
        // Every case works on the same account, so its state and date are put back first;
        // otherwise a SICAK left by one case would be taken for the result of the next.
        db().exec("UPDATE KART SET PAZDURUM='SOGUK', PAZDURUMD=:D WHERE KODU='C1'", {{"D", c.kartTarihi}});
        Tfgorusmeler* f = elli();
        ASSERT_TRUE(f);
        f->btnedit->click();
        alan(f, "TARIH", c.aktTarihi);
        alan(f, "PAZDURUM", "SICAK");
        ASSERT_EQ(kaydet(f), RecordCycle::Result::Done) << texts().toStdString();
        const QString durum = value("SELECT PAZDURUM FROM KART WHERE KODU='C1'").toString();
        EXPECT_EQ(durum, c.beklenen) << c.parametre << " " << c.kartTarihi.toString().toStdString();
        // The date moves together with the state. It is checked only where the state was taken,
        // since the other cases must keep their own date.
        if (durum == "SICAK") {
            EXPECT_EQ(value("SELECT PAZDURUMD FROM KART WHERE KODU='C1'").toDateTime().date(), c.aktTarihi.date());
        }
        delete f;
    }
    // An activity without a state leaves the account as it is.
    param("AKTKARTISLE", "E");
    // The account's date is empty and the parameter is on, so the transfer would happen for any
    // state. Only the empty state of the activity holds it back.
    db().exec("UPDATE KART SET PAZDURUM='SOGUK', PAZDURUMD=NULL WHERE KODU='C1'");
    Tfgorusmeler* f = elli();
    f->btnedit->click();
    alan(f, "PAZDURUM", "");
    ASSERT_EQ(kaydet(f), RecordCycle::Result::Done);
    EXPECT_EQ(value("SELECT PAZDURUM FROM KART WHERE KODU='C1'").toString(), "SOGUK");
}

// A product row that cannot be written fails the whole save: the activity, the reminders,
// the account and the stored products are as they were.
TEST_F(Aktivite, AFailedProductRewriteLeavesEverythingUnchanged)
{
    // The parameter is on and a state is entered below, so the save has an account update to undo
    // as well as the activity, the reminder and the products.
    param("AKTKARTISLE", "E");
    insert("UYARI", {{"REFNO", 1}, {"KNO", "99"}, {"REFFTUR", "GORUSNO"}, {"REFFNO", 50}});
    Tfgorusmeler* f = elli();
    ASSERT_TRUE(f);
    f->btnedit->click();
    alan(f, "ACIKLAMA", "değişti");
    alan(f, "PAZDURUM", "SICAK");
    urunEkle(f, "S1", 4);
    // Two rows of one number: the second insert breaks the key.
    f->promosyon.Edit();
    // The row just added is still the current one. Number 501 is already that of the first S1 row,
    // so the rewrite of the products gets as far as the duplicate and fails there.
    f->promosyon.FieldByName("REFNO").setValue(501);
    f->promosyon.Post();
    EXPECT_EQ(kaydet(f), RecordCycle::Result::Failed);
    // The failure comes from the database and not from one of the form's checks, so the general
    // text stands alone, with no reason in front of it.
    EXPECT_EQ(dialogs.texts(), QStringList{kKayitOlmadi});
    EXPECT_EQ(f->gorusmeler.State(), DataSetState::Edit);
    EXPECT_EQ(value("SELECT ACIKLAMA FROM GORUSMELER WHERE GORUSNO=50").toString(), "İlk görüşme");
    EXPECT_EQ(count("UYARI"), 1);
    EXPECT_TRUE(value("SELECT PAZDURUM FROM KART WHERE KODU='C1'").toString().isEmpty());
    EXPECT_EQ(urunler(50), (QStringList{"S1|2", "S2|0"}));
    EXPECT_EQ(count("GORUSMELER_LOG"), 0);
    EXPECT_EQ(f->promosyon.RecordCount(), 3); // what the user typed is still there
}

// The fourth argument carries the route number, stored as ROOT_REFNO. A later edit opened without
// a route passes 0, and that must not overwrite the stored 33.
TEST_F(Aktivite, ARouteActivityTakesTheRouteNumberAndKeepsItWhenEditedElsewhere)
{
    Tfgorusmeler* f = gorusmelerAc(false, true, QString(), 33, QString(), QString(), QString(), nullptr, 0, 0, 0, 0, 0,
                                   0, QString(), "C1");
    ASSERT_TRUE(f);
    const double no = f->gorusmeler.FieldByName("GORUSNO").asFloat();
    ASSERT_EQ(kaydet(f), RecordCycle::Result::Done) << texts().toStdString();
    EXPECT_EQ(value("SELECT ROOT_REFNO FROM GORUSMELER WHERE GORUSNO=:N", {{"N", no}}).toDouble(), 33);
    delete f;
    // From the account card: no route number, the stored one stays.
    f = ac(false, "GORUSNO=" + QString::number(no, 'f', 0), QString(), "1");
    ASSERT_TRUE(f);
    f->btnedit->click();
    alan(f, "ACIKLAMA", "kartta");
    ASSERT_EQ(kaydet(f), RecordCycle::Result::Done) << texts().toStdString();
    EXPECT_EQ(value("SELECT ROOT_REFNO FROM GORUSMELER WHERE GORUSNO=:N", {{"N", no}}).toDouble(), 33);
}

// --- Products -------------------------------------------------------------------------------

TEST_F(Aktivite, AProductRowIsRemovedOnlyAfterTheQuestionAndAnUnknownCodeIsRefused)
{
    Tfgorusmeler* f = elli();
    ASSERT_TRUE(f);
    // A refusal first: the row count stays at 2, and the text and caption of the question are
    // checked before the log is cleared for the second attempt.
    dialogs.answer(mrNo);
    f->btnUrunSil->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Satır iptal edecek misiniz?"});
    EXPECT_EQ(dialogs.lastCaption(), "Dikkat");
    EXPECT_EQ(f->promosyon.RecordCount(), 2);
    dialogs.clear();
    dialogs.answer(mrYes);
    // The current row is still the first, S1, so after the save S2 with quantity 0 is the one
    // left.
    f->btnUrunSil->click();
    EXPECT_EQ(f->promosyon.RecordCount(), 1);
    EXPECT_TRUE(f->unsavedChanges()); // the removal is saved with the activity
    ASSERT_EQ(kaydet(f), RecordCycle::Result::Done) << texts().toStdString();
    EXPECT_EQ(urunler(50), QStringList{"S2|0"});

    // A code that is no item card offers a new card; declined, the row keeps its code.
    f->btnedit->click();
    f->promosyon.Append();
    f->promosyon.FieldByName("URUN").setValue("S2");
    dialogs.clear();
    dialogs.answer(mrNo);
    // The field's own check asks, gets the prepared No and leaves by SilentAbort, which reaches
    // the code that sets the value. The value must not have been taken by then, so the field still
    // reads S2.
    EXPECT_THROW(f->promosyon.FieldByName("URUN").setValue("YOK"), SilentAbort);
    EXPECT_FALSE(dialogs.texts().isEmpty());
    EXPECT_EQ(f->promosyon.FieldByName("URUN").asString(), "S2");
    // Drops whatever prepared answers were not used, so that none is given to a later question.
    dialogs.dropAnswers();
}

// --- Delete ---------------------------------------------------------------------------------

TEST_F(Aktivite, DeletingRemovesItsDocumentsNoteRemindersAndProducts)
{
    // Activity 60 belongs to the same account and has one of everything, a product, a document, a
    // note and a reminder. A removal that went by account instead of by activity number would take
    // them too.
    aktivite(60, "C1", day(2024, 3, 2));
    urun(601, 60, "S1", 1);
    insert("BELGE", {{"DOCNO", 1}, {"GORUSNO", 50}, {"KODU", "C1"}});
    insert("BELGE", {{"DOCNO", 2}, {"GORUSNO", 60}, {"KODU", "C1"}});
    insert("NOTYAZ", {{"YAZIKODU", "GORUS~50"}, {"NOTNO", "000"}});
    insert("NOTYAZ", {{"YAZIKODU", "GORUS~60"}, {"NOTNO", "000"}});
    insert("UYARI", {{"REFNO", 1}, {"KNO", "99"}, {"REFFTUR", "GORUSNO"}, {"REFFNO", 50}});
    // Deleting goes further than saving: the reminder of user 8 goes as well, since the activity
    // it points to no longer exists. Number 4 carries the same 50 but another type, so the type
    // has to be part of the condition.
    insert("UYARI", {{"REFNO", 2}, {"KNO", "8"}, {"REFFTUR", "GORUSNO"}, {"REFFNO", 50}});
    insert("UYARI", {{"REFNO", 3}, {"KNO", "8"}, {"REFFTUR", "GORUSNO"}, {"REFFNO", 60}});
    insert("UYARI", {{"REFNO", 4}, {"KNO", "8"}, {"REFFTUR", "AFIS"}, {"REFFNO", 50}});
    Tfgorusmeler* f = elli();
    ASSERT_TRUE(f);
    dialogs.answer(mrYes);
    f->btniptal->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Kayıt silinecek?"});
    EXPECT_EQ(rows("SELECT GORUSNO FROM GORUSMELER"), QStringList{"60"});
    EXPECT_EQ(rows("SELECT DOCNO FROM BELGE"), QStringList{"2"});
    EXPECT_EQ(rows("SELECT YAZIKODU FROM NOTYAZ"), QStringList{"GORUS~60"});
    EXPECT_EQ(rows("SELECT REFNO FROM UYARI ORDER BY REFNO"), (QStringList{"3", "4"}));
    EXPECT_EQ(rows("SELECT PRMREFNO FROM STOKHAR_PRM"), QStringList{"60"});
    // The copy marked D is written with the removal and is what remains of the activity
    // afterwards.
    EXPECT_EQ(rows("SELECT LOGTIP FROM GORUSMELER_LOG WHERE GORUSNO=50"), QStringList{"D"});
    EXPECT_EQ(count("YKILIT"), 0);
}

// The date is moved out of the period directly in the table, so the form opens with it and the
// refusal can only come from the delete. It comes after the confirmed question, and the activity,
// both products and the free lock show that nothing was left half done.
TEST_F(Aktivite, AnActivityOutsideThePeriodIsNotDeleted)
{
    db().exec("UPDATE GORUSMELER SET TARIH=:T WHERE GORUSNO=50", {{"T", day(2023, 6, 1)}});
    Tfgorusmeler* f = elli();
    ASSERT_TRUE(f);
    dialogs.answer(mrYes);
    f->btniptal->click();
    EXPECT_TRUE(dialogs.texts().contains("Dönem dışı, işlem yapamazsınız")) << texts().toStdString();
    EXPECT_EQ(count("GORUSMELER"), 1);
    EXPECT_EQ(urunler(50).size(), 2);
    EXPECT_EQ(count("YKILIT"), 0);
}

// --- Conversions ----------------------------------------------------------------------------

template <class F>
F* sonAcilan()
{
    // A form that is closed but not yet deleted can still be among the top-level windows, so
    // hidden ones are skipped; with no match the result is null. If several are open the last in
    // Qt's list is returned, which need not be the newest, so the tests delete a found form before
    // they open another of its type.
    F* son = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<F*>(w); f && !f->isHidden()) son = f;
    return son;
}

// The new entry already has a product, so the first message is about the missing save alone.
// Activity 70 is the other way round, stored but without products. All four conversions must stop
// at both points, and the one document counted at the end is the waybill the firm began with.
TEST_F(Aktivite, AConversionNeedsASavedActivityWithProducts)
{
    Tfgorusmeler* f = ac(true, QString(), "C1");
    ASSERT_TRUE(f);
    urunEkle(f, "S1", 1);
    for (QAction* a : {f->TeklifGecis1, f->SiparisGecis1, f->IrsaliyeGecis1, f->KonsinyeIrsaliyeGecis1}) {
        dialogs.clear();
        a->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz"}) << a->text().toStdString();
    }
    ASSERT_EQ(kaydet(f), RecordCycle::Result::Done);
    aktivite(70, "C1", day(2024, 3, 5));
    Tfgorusmeler* g = ac(false, "GORUSNO=70", QString(), "1");
    ASSERT_TRUE(g);
    for (QAction* a : {g->TeklifGecis1, g->SiparisGecis1, g->IrsaliyeGecis1, g->KonsinyeIrsaliyeGecis1}) {
        dialogs.clear();
        a->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{"Hareket girilmemiş"}) << a->text().toStdString();
    }
    EXPECT_EQ(count("TEKLIF") + count("SIPM") + count("IRSM"), 1); // waybill 500 of the firm
}

// The waybill is saved at once with the rows of a positive quantity, each with its item's
// VAT rate or else the default one; asked again, the same waybill opens alone.
TEST_F(Aktivite, TheWaybillConversionSavesTheWaybillWithTheItemsVat)
{
    // With this S2 has a quantity above 0 and is taken over; the added row of -1 is the one that
    // must be left out, so three products make two waybill lines.
    db().exec("UPDATE STOKHAR_PRM SET ADET=3 WHERE REFNO=502");
    urun(503, 50, "S1", -1);
    Tfgorusmeler* f = elli();
    ASSERT_TRUE(f);
    dialogs.clear();
    f->IrsaliyeGecis1->trigger();
    EXPECT_EQ(dialogs.texts().value(0), "Dikkat\r\n\r\nOluşan irsaliyeyi kaydetmeden çıkmayınız");
    // The waybill is found through the activity number stored on it. The same link lets a second
    // request find it again and lets the other conversions refuse.
    const double fisno = value("SELECT FISNO FROM IRSM WHERE GORUSNO=50").toDouble();
    ASSERT_GT(fisno, 0) << texts().toStdString();
    EXPECT_EQ(rows("SELECT FISTURU, KODU, DEPOKOD FROM IRSM WHERE FISNO=:F", {{"F", fisno}}),
              QStringList{"Satış|C1|D1"});
    EXPECT_EQ(rows("SELECT STOKKOD, MIKTAR, KDV, BIRIM FROM STOKHAR WHERE IFISNO=:F ORDER BY REFNO", {{"F", fisno}}),
              (QStringList{"S1|2|8|ADET", "S2|3|20|ADET"}));
    // Building the lines walks through the products, yet the form's list must still stand on its
    // first row.
    EXPECT_EQ(f->promosyon.RecNo(), 1);
    auto* irs = sonAcilan<Tfirsaliye>();
    ASSERT_TRUE(irs);
    EXPECT_EQ(irs->SahipForm, f);
    // Deleted so that the next search finds the form opened by the second request and not this
    // one.
    delete irs;

    dialogs.clear();
    f->IrsaliyeGecis1->trigger();
    // Nothing is created this time, so the warning to save before leaving does not appear again
    // either.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << texts().toStdString();
    irs = sonAcilan<Tfirsaliye>();
    ASSERT_TRUE(irs);
    EXPECT_EQ(irs->irsm.FieldByName("FISNO").asFloat(), fisno);
    EXPECT_EQ(value("SELECT COUNT(*) FROM IRSM WHERE GORUSNO=50").toInt(), 1);
    delete irs;
    // One activity, one kind of document.
    for (QAction* a : {f->TeklifGecis1, f->SiparisGecis1}) {
        dialogs.clear();
        a->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{"İrsaliye geçişi yapılmış"}) << a->text().toStdString();
    }
    EXPECT_EQ(count("TEKLIF") + count("SIPM"), 0);
}

// Unlike the waybill, the quotation is only filled in and left open in insert, so the table stays
// empty until its own save button is pressed. From then on it is tied to activity 50: asking again
// opens the stored one, and the order and the waybill are refused.
TEST_F(Aktivite, TheQuotationConversionBuildsAnUnsavedQuotationAndBlocksTheOthers)
{
    Tfgorusmeler* f = elli();
    ASSERT_TRUE(f);
    dialogs.clear();
    f->TeklifGecis1->trigger();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << texts().toStdString();
    Tfteklif* t = sonAcilan<Tfteklif>();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->teklif.State(), DataSetState::Insert);
    EXPECT_EQ(t->teklif.FieldByName("KODU").asString(), "C1");
    EXPECT_EQ(t->teklif.FieldByName("GORUSNO").asFloat(), 50);
    ASSERT_EQ(t->tekhar.RecordCount(), 1); // the row of quantity 0 is left out
    t->tekhar.First();
    EXPECT_EQ(t->tekhar.FieldByName("STOKKOD").asString(), "S1");
    EXPECT_EQ(t->tekhar.FieldByName("MIKTAR").asFloat(), 2);
    EXPECT_EQ(count("TEKLIF"), 0);
    t->btnpost->click();
    ASSERT_EQ(t->lastSave(), RecordCycle::Result::Done) << texts().toStdString();
    // Taken before the form is deleted; the comparison below shows that the second request opens
    // this very quotation and no new one.
    const double fisno = t->teklif.FieldByName("FISNO").asFloat();
    delete t;

    dialogs.clear();
    f->TeklifGecis1->trigger();
    t = sonAcilan<Tfteklif>();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->teklif.FieldByName("FISNO").asFloat(), fisno);
    EXPECT_EQ(count("TEKLIF"), 1);
    delete t;
    for (QAction* a : {f->SiparisGecis1, f->IrsaliyeGecis1}) {
        dialogs.clear();
        a->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{"Teklif geçişi yapılmış"}) << a->text().toStdString();
    }
}

// The order follows the quotation's pattern: it opens in insert with the account, the activity
// number and the one product of quantity 2, and it is stored only by its own save. Its type is
// "Verilen", and its tracking number begins with the account code and an underscore. Once it is
// stored, the quotation and the waybill are refused.
TEST_F(Aktivite, TheOrderConversionBuildsAnUnsavedGivenOrderAndBlocksTheOthers)
{
    Tfgorusmeler* f = elli();
    ASSERT_TRUE(f);
    dialogs.clear();
    f->SiparisGecis1->trigger();
    Tfsiparis* s = sonAcilan<Tfsiparis>();
    ASSERT_TRUE(s) << texts().toStdString();
    EXPECT_EQ(s->sipm.State(), DataSetState::Insert);
    EXPECT_EQ(s->sipm.FieldByName("FISTURU").asString(), "Verilen");
    EXPECT_EQ(s->sipm.FieldByName("KODU").asString(), "C1");
    EXPECT_EQ(s->sipm.FieldByName("GORUSNO").asFloat(), 50);
    EXPECT_TRUE(s->sipm.FieldByName("TAKIPREFNO").asString().startsWith("C1_"));
    ASSERT_EQ(s->siph.RecordCount(), 1);
    s->siph.First();
    EXPECT_EQ(s->siph.FieldByName("STOKKOD").asString(), "S1");
    EXPECT_EQ(s->siph.FieldByName("MIKTAR").asFloat(), 2);
    EXPECT_EQ(count("SIPM"), 0);
    s->btnpost->click();
    ASSERT_EQ(s->lastSave(), RecordCycle::Result::Done) << texts().toStdString();
    delete s;
    for (QAction* a : {f->TeklifGecis1, f->IrsaliyeGecis1}) {
        dialogs.clear();
        a->trigger();
        EXPECT_EQ(dialogs.texts(), QStringList{"Sipariş geçişi yapılmış"}) << a->text().toStdString();
    }
}

// A line the order refuses stops the building with the order's own message; the lines built
// before it stay on the open order, with their totals.
TEST_F(Aktivite, ARefusedLineWhileAnOrderIsBuiltIsShownAndTheBuiltLinesStay)
{
    // In order of number the products are S1 with 2, S2 with 0, the unknown ZZ and S2 with 4. S1
    // is built, the 0 is skipped and ZZ stops the loop, so the S2 of quantity 4 is never reached
    // and must be missing from the order.
    urun(503, 50, "ZZ", 1); // no such item
    urun(504, 50, "S2", 4);
    Tfgorusmeler* f = elli();
    ASSERT_TRUE(f);
    dialogs.clear();
    // Prepared before the conversion, because the question about a new item card comes up while
    // the lines are being built.
    dialogs.answer(mrNo); // no new item card for "ZZ"
    f->SiparisGecis1->trigger();
    EXPECT_TRUE(texts().contains("ZZ")) << texts().toStdString();
    Tfsiparis* s = sonAcilan<Tfsiparis>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->sipm.State(), DataSetState::Insert);
    QStringList satirlar;
    for (int r = 0; r < s->siph.RecordCount(); ++r)
        satirlar << s->siph.rowValue(r, s->siph.FieldByName("STOKKOD")).toString();
    EXPECT_TRUE(satirlar.contains("S1")) << satirlar.join(",").toStdString();
    EXPECT_FALSE(satirlar.contains("S2")) << satirlar.join(",").toStdString();
    dialogs.dropAnswers();
}

// User 7 is denied the insert right for orders and for waybills, while nothing is recorded for
// quotations, and a right without an entry does not hide the command. A hidden action has to lose
// its shortcut too, or the key would still start it.
TEST_F(Aktivite, TheConversionsHideWithoutTheirRightsButTheConsignmentOne)
{
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_SIP_ESKI"}, {"YETKIKODU", "INS"}, {"YETKI", "H"}});
    insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_IRSALIYE"}, {"YETKIKODU", "INS"}, {"YETKI", "H"}});
    scope.user("7");
    Tfgorusmeler* f = elli();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->TeklifGecis1->isVisible());
    EXPECT_FALSE(f->SiparisGecis1->isVisible());
    EXPECT_FALSE(f->IrsaliyeGecis1->isVisible());
    EXPECT_TRUE(f->IrsaliyeGecis1->shortcut().isEmpty());
    EXPECT_TRUE(f->KonsinyeIrsaliyeGecis1->isVisible());
}

// The consignment waybill shows without the waybill right but makes nothing without it; the
// others refuse alike when the right goes while the form is open.
TEST_F(Aktivite, EachConversionNeedsTheInsertRightOfWhatItMakes)
{
    struct Durum {
        const char* modul;
        // A pointer to the action's member, so that one loop can trigger a different command on
        // the new form of each pass.
        QAction* Tfgorusmeler::*komut;
    };
    for (const Durum& d : {Durum{"M_IRSALIYE", &Tfgorusmeler::KonsinyeIrsaliyeGecis1},
                           Durum{"M_IRSALIYE", &Tfgorusmeler::IrsaliyeGecis1},
                           Durum{"M_SIP_ESKIA", &Tfgorusmeler::SiparisGecis1},
                           Durum{"M_TEKLIF", &Tfgorusmeler::TeklifGecis1}}) {
        SCOPED_TRACE(d.modul);
        // Every pass starts without stored rights, so only the denial added for its own module can
        // be the cause of the refusal.
        db().exec("DELETE FROM YETKIH");
        Tfgorusmeler* f = elli();
        ASSERT_TRUE(f);
        // The denial and the change of user come after the form is open. Its menu was set up for
        // user 99 and still offers the command, so the refusal must come from a check made when
        // the command runs.
        insert("YETKIH", {{"KNO", "7"}, {"MODUL", d.modul}, {"YETKIKODU", "INS"}, {"YETKI", "H"}});
        const int once = count("IRSM") + count("SIPM") + count("TEKLIF");
        scope.user("7");
        dialogs.clear();
        (f->*d.komut)->trigger();
        // Back to user 99 before the checks, so that the form is also deleted, and the next one
        // opened, under the user of the other tests.
        scope.user("99");
        EXPECT_EQ(dialogs.texts(), QStringList{"Bu bölüm için yetkiniz yok"});
        EXPECT_EQ(count("IRSM") + count("SIPM") + count("TEKLIF"), once);
        delete f;
    }
}

// --- E-mail ---------------------------------------------------------------------------------

TEST_F(Aktivite, TheEmailViewSaysWhyItCannotShowTheMail)
{
    Tfgorusmeler* f = elli();
    ASSERT_TRUE(f);
    f->EPostaGoruntule1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu aktiviteye ilişik bir e-posta bulunmamaktadır."});
    db().exec("UPDATE GORUSMELER SET MAILID=12 WHERE GORUSNO=50");
    // The form keeps the record as it read it, so a mail number written directly into the table is
    // seen only by a form opened afterwards.
    delete f;
    f = elli();
    dialogs.clear();
    f->EPostaGoruntule1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"Bu aktiviteye ilişik mail silinmiş."});
    insert("MAILMESSAGE", {{"MAILID", 12}, {"FOLDERID", 1}, {"MAILACCOUNT", "satis"}, {"SUBJECT", "Teklif"}});
    dialogs.clear();
    // No new form is needed for this step: the mail itself is looked up each time the command
    // runs. With the mail found, the missing mail centre is the last obstacle.
    f->EPostaGoruntule1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"E-Postayı görüntülemek için \"Mail\" ekranı açık olmalı"});
}

// The activity's mail in the open mail centre: its folder chosen in the tree and the mail
// opened; a mail whose folder is gone, and one the centre's list does not hold, say so.
class AktiviteMaili : public Aktivite {
protected:
    // Creates just the tables the firm does not have yet, and points both the session's mail
    // folder and the program's home at a temporary directory, so that no mail file is written
    // elsewhere.
    AktiviteMaili()
    {
        for (const char* t : {"MAILACCOUNT", "MAILFOLDER", "MAILMSGPART", "MAILMSGRCPTN", "SISKONTM", "KARTYETKILI"})
            if (!db().tableExists(t)) firm.createTables({t});
        session().MailTempKlasoru = temp.filePath("mailtemp");
        qputenv("VX5_HOME", temp.path().toLocal8Bit());
    }
    ~AktiviteMaili() override
    {
        // The windows are collected as guarded pointers first. Deleting one may take another with
        // it; its pointer then becomes null and the second delete does nothing.
        QList<QPointer<QWidget>> pencereler;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Tfmailview*>(w) || qobject_cast<TfMailCenter*>(w)) pencereler << w;
        for (const QPointer<QWidget>& w : pencereler) delete w.data();
        session().MailTempKlasoru.clear();
        qunsetenv("VX5_HOME");
    }
    // Stores a plain text mail in the given account and folder and returns the number it was
    // given, which the tests then write into the activity.
    double mail(const QString& hesap, int klasor, const QString& konu)
    {
        MailMesajBilgi m;
        m.MAILACCOUNT = hesap;
        m.FOLDERID = klasor;
        m.MSGDATE = m.CREATEDATE = QDateTime(QDate(2024, 3, 1), QTime(9, 0));
        m.SUBJECT = konu;
        m.FROMADDRESS = "ali@deneme.com";
        m.RECIPIENTS = hesap;
        m.WASREAD = "E";
        MailParca metin;
        metin.mediaType = "text/plain";
        metin.metin = "Metin " + konu;
        return mailKaydet(db(), m, {{-1, "ali@deneme.com", ""}}, {metin});
    }
    // The mail of activity 50 shown from its form; the texts it said.
    QStringList goster(double mailid)
    {
        // The number is stored before the form opens, since the form reads it with the record. The
        // messages are cleared after the opening, so the returned texts are those of the mail
        // command alone. A method with a return value cannot use ASSERT_TRUE, hence the extra test
        // for null.
        db().exec("UPDATE GORUSMELER SET MAILID=:M WHERE GORUSNO=50", {{"M", mailid}});
        Tfgorusmeler* f = elli();
        EXPECT_TRUE(f);
        dialogs.clear();
        if (f) f->EPostaGoruntule1->trigger();
        delete f;
        return dialogs.texts();
    }
    static Tfmailview* gosterici()
    {
        // Null when no viewer is open, which is how the tests check that a refused mail opened
        // none.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<Tfmailview*>(w)) return v;
        return nullptr;
    }
    QTemporaryDir temp;
};

TEST_F(AktiviteMaili, TheMailIsOpenedInItsFolderOrItsFolderIsSaidToBeGone)
{
    const QString hesap = QStringLiteral("satis@vorta.com.tr");
    param("MAILYONTEM", "Vorta BYS");
    insert("MAILACCOUNT", {{"REFNO", 1}, {"KNO", "99"}, {"POP3ACCOUNT", hesap}});
    // Folder 4 is the only one that exists. It gets two mails, so the centre has to choose the
    // right one within the folder too, and the mail filed under 7 has no folder to go to.
    insert("MAILFOLDER", {{"FOLDERID", 4}, {"PARENTFOLDERID", -1}, {"MAILACCOUNT", hesap}, {"FOLDERNAME", "Müşteriler"}});
    mail(hesap, -1, "Gelen başka");
    const double teklif = mail(hesap, 4, "Fiyat teklifi");
    mail(hesap, 4, "Son mail");
    const double kayip = mail(hesap, 7, "Silinen klasörde");
    QPointer<TfMailCenter> merkez = MailCenterAc();
    ASSERT_TRUE(merkez);

    EXPECT_EQ(goster(teklif), QStringList());
    // The tree item carries only a key; dugum turns it into the values of that node, from which
    // the folder and its account are read.
    const int secili = merkez->dbtree->currentItem()->data(0, Qt::UserRole).toInt();
    EXPECT_EQ(merkez->dugum(secili, "mailfolderid").toInt(), 4);
    EXPECT_EQ(merkez->dugum(secili, "mailaccount").toString(), hesap);
    EXPECT_EQ(merkez->tmpMail().FieldByName("MAILID").asFloat(), teklif);
    Tfmailview* v = gosterici();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->g.edtSubject->text(), "Fiyat teklifi");
    // The viewer is removed here, otherwise the last check would find this one and not show that
    // the second mail opened nothing.
    delete v;

    EXPECT_EQ(goster(kayip), QStringList{"E-Postanın bulunduğu dizin silinmiş"});
    EXPECT_FALSE(gosterici());
}

// In the Outlook way the centre lists the local store: a mail no longer in its box is not found.
TEST_F(AktiviteMaili, AMailTheCentresListDoesNotHoldIsNotFound)
{
    param("MAILYONTEM", "Outlook");
    YerelPosta p;
    // The local store receives one incoming mail and nothing else. The mail recorded below lies in
    // its outgoing box, so the folder can be found but the list in it has no such mail, which
    // gives a different message from a missing folder.
    p.ekle(YerelPosta::Tur::Gelen,
           "From: ali@deneme.com\r\nTo: biz@vorta.com.tr\r\nSubject: Gelen\r\nDate: Fri, 1 Mar 2024 10:00:00 +0300\r\n"
           "Content-Type: text/plain\r\n\r\nMerhaba\r\n",
           true);
    ASSERT_FALSE(p.depolar().isEmpty());
    const QString depo = p.depolar().first();
    // Filed from the outbox, which is empty now.
    const double giden = mail(depo, -2, "Giden");
    QPointer<TfMailCenter> merkez = MailCenterAc();
    ASSERT_TRUE(merkez);
    EXPECT_EQ(goster(giden), QStringList{"E-Posta bulunamadı"});
    EXPECT_FALSE(gosterici());
}

// --- Print, Word output, designs ------------------------------------------------------------

// "Form Bas" prints the delivered "F_AKTIVITE" with the activity, its account's name and its
// product rows; the preview shows the page.
TEST_F(Aktivite, FormBasPrintsTheActivityWithItsAccountAndProducts)
{
    vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU='F_AKTIVITE'");
    if (!db().tableExists("SERVIS")) firm.createTables({"SERVIS"});
    insert("SERVIS", {{"FIRMAADI", "Vorta Ltd."}});
    // Written before the form is opened, so that the form and the print work with the same stored
    // values.
    db().exec("UPDATE GORUSMELER SET GORUSULEN='Ali Bey', ACIKLAMA='Yeni fiyatlar konuşuldu' WHERE GORUSNO=50");
    Tfgorusmeler* f = elli();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->FormBas1->shortcut(), QKeySequence(Qt::Key_F4));
    // Both dialogs open while the trigger below is still running, so their handlers are registered
    // first. This one presses the button for output to the screen; the next keeps the text of the
    // preview before it closes.
    dialogs.onModal("Tfprintsor", [] {
        fprintsor->btnEkran->click();
        return int(mrOk);
    });
    QString sayfa;
    dialogs.onModal("Tfekryaz", [&] {
        sayfa = fekryaz->Memo1->toPlainText();
        return int(mrOk);
    });
    f->FormBas1->trigger();
    EXPECT_EQ(texts(), "");
    // The page is laid out with runs of blanks. Reducing each run to one blank lets the lines be
    // compared by content, whatever the column widths are.
    const QStringList satirlar = [&] {
        QStringList out;
        for (const QString& l : sayfa.split(u'\n')) out << l.simplified();
        return out;
    }();
    // A product line reads as position, code and quantity, so "2 S2 0" shows that the print keeps
    // the row of quantity 0, which the conversions leave out.
    for (const char* beklenen : {"AKTİVİTE FORMU", "Vorta Ltd.", "Görüşme No : 50", "Müşteri : C1 Deneme Ltd",
                                 "Görüşülen : Ali Bey", "Yeni fiyatlar konuşuldu", "1 S1 2", "2 S2 0"})
        EXPECT_TRUE(satirlar.contains(QString::fromUtf8(beklenen))) << beklenen << "\n" << sayfa.toStdString();
    // The products stay where they were.
    EXPECT_EQ(f->promosyon.RecNo(), 1);

    // A change not saved yet is not printed.
    f->btnedit->click();
    alan(f, "ACIKLAMA", "Değişti");
    dialogs.clear();
    // Any answer still prepared is dropped, so the refusal is the form's own message and not the
    // result of an earlier reply.
    dialogs.dropAnswers();
    f->FormBas1->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList{"Önce kaydetmelisiniz."});
}

// "Word Dökümü" (site visits only) hands the activity, its products, its account with the
// account's e-mail, the number and the file name KODU+GORUSNO; then the rows are read again.
// "Form Dizayn" opens the designs of "F_AKTIVITE".
TEST_F(Aktivite, WordOutputAndTheDesignListGetTheActivityItsProductsAndTheAccount)
{
    db().exec("UPDATE GORUSMELER SET AKTTUR='S' WHERE GORUSNO=50");
    db().exec("UPDATE KART SET EMAIL='satin@deneme.com' WHERE KODU='C1'");
    Tfgorusmeler* f = elli();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->WordDokumu1->isVisible());
    EXPECT_EQ(f->WordDokumu1->shortcut(), QKeySequence(Qt::Key_F12));
    EXPECT_EQ(f->FormDizayn1->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F4));
    QStringList verilen;
    // Compares addresses, so "datasets" means that the form handed over its own activity, product
    // and account sets and no copies. The account set must also stand on C1.
    const auto veriler = [f](DataSet* m, DataSet* d, DataSet* c) {
        return m == &f->gorusmeler && d == &f->promosyon && c == &f->kart && c->FieldByName("KODU").asString() == "C1"
                   ? QStringLiteral("datasets")
                   : QStringLiteral("other");
    };
    auto word = WordDokumAlSeam().scoped([&](DataSet* m, DataSet* d, DataSet* c, const QString& anahtar, const QString& cari,
                                             const QString& ad, const QVariant& no, double proje, QWidget* sahip,
                                             const NamedDataSetList*, const QString& pkodu, bool malzeme, const QString& mail) {
        // The state is recorded because the entry page opens in edit, while the output must find
        // the activity in browse. In the expected text C150 is the file name, account C1 followed
        // directly by number 50, and the empty place before the address means no code and no
        // material flag.
        verilen << QStringLiteral("word %1|%2|%3|%4|%5|%6|%7|%8|%9")
                       .arg(veriler(m, d, c) + (m->State() == DataSetState::Browse ? " browse" : " editing"), anahtar,
                            cari, ad, no.toString())
                       .arg(proje)
                       .arg(sahip == f ? "form" : "other", pkodu + (malzeme ? "+malzeme" : ""), mail);
        // The output filed a product meanwhile: the form shows it afterwards.
        urun(503, 50, "S1", 5);
    });
    auto dizayn = rapharmMaslisSeam().scoped([&](const RaporListesiArgs& a) {
        verilen << QStringLiteral("design %1|%2|%3|%4|%5|%6")
                       .arg(a.RKodu, a.SecDiz, veriler(a.MasterData, a.DetayData, a.CariData), a.KeyField, a.CariKod)
                       .arg(a.Owner == f ? "form" : "other");
    });
    f->WordDokumu1->trigger();
    f->FormDizayn1->trigger();
    // Two entries in this order: the Word output with the activity's number, and the design list
    // with the code F_AKTIVITE and the same three sets.
    EXPECT_EQ(verilen, QStringList({"word datasets browse|KODU|C1|C150|50|0|form||satin@deneme.com",
                                    "design F_AKTIVITE|F|datasets|KODU|C1|form"}))
        << verilen.join(" ; ").toStdString();
    EXPECT_EQ(f->promosyon.RecordCount(), 3);

    // An ordinary activity has no Word output.
    db().exec("UPDATE GORUSMELER SET AKTTUR='' WHERE GORUSNO=50");
    delete f;
    // Opened again because the type was changed directly in the table. With the type empty the
    // command must be gone together with its F12 key.
    f = elli();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->WordDokumu1->isVisible());
    EXPECT_TRUE(f->WordDokumu1->shortcut().isEmpty());
}

// --- Hand-backs -----------------------------------------------------------------------------

class KartListeleri : public QWidget, public AccountCardLists {
public:
    int yenilenen = 0;
    bool hata = false;
    void gorusmeler_refresh() override
    {
        // Counted before the throw, so the test can tell a refresh that failed from one that was
        // never called.
        ++yenilenen;
        if (hata) throw DbError(QStringLiteral("liste okunamadı"));
    }
    void adresler_refresh() override {}
    void digertelefon_refresh() override {}
    void kisit_refresh() override {}
    void teklif_refresh() override {}
    void siparis_refresh() override {}
    void sikayet_refresh() override {}
};

// An owner that wants more than a refresh: it is told whether the form was opened for a new
// activity, under which condition, the number last saved and the number shown. Each call becomes
// one line of text, in that order, which the tests compare whole.
class Kaydedici : public QWidget, public GorusmeSahibi {
public:
    QStringList cagrilar;
    void gorusmeKapandi(bool yeni, const QString& filtre, double son, double no) override
    {
        cagrilar << QStringLiteral("%1 [%2] %3 %4").arg(yeni).arg(filtre).arg(son).arg(no);
    }
};

TEST_F(Aktivite, ClosingHandsTheActivityBackToTheAccountCardAndIgnoresItsFailure)
{
    KartListeleri kart;
    Tfgorusmeler* f = ac(true, QString(), "C1", QString(), &kart);
    ASSERT_TRUE(f);
    ASSERT_EQ(kaydet(f), RecordCycle::Result::Done);
    // The save alone must not touch the card's list; the refresh belongs to the closing of the
    // form.
    EXPECT_EQ(kart.yenilenen, 0);
    EXPECT_TRUE(f->close());
    EXPECT_EQ(kart.yenilenen, 1);
    // "Cari Kart" does nothing from a card.
    kart.hata = true;
    f = elli();
    // The calling card is set on a form that was opened without one, which is enough for the
    // account card command to do nothing and for the close to refresh this card.
    f->CagiranForm = &kart;
    QStringList acilan;
    ScopedFormOpener g(QStringLiteral("Tfcarikart2"), [&](const FormOptions& o) -> QWidget* {
        acilan << vx::testing::boundFilter(o);
        return nullptr;
    });
    f->CariKart1->trigger();
    EXPECT_TRUE(acilan.isEmpty());
    EXPECT_TRUE(f->close()); // the card's failure does not keep it open
    EXPECT_EQ(kart.yenilenen, 2);
    f = elli();
    f->CariKart1->trigger();
    // Without a calling card the same command does open the account, with the code as a bound
    // value. The opener returns null, so no real card appears.
    EXPECT_EQ(acilan, QStringList{"KODU=:KODU [C1]"});
}

TEST_F(Aktivite, ClosingTellsARecordingCallerTheModeTheConditionAndTheNumbers)
{
    Kaydedici sahip;
    Tfgorusmeler* f = ac(true, QString(), "C1", QString(), &sahip);
    ASSERT_TRUE(f);
    const double no = f->gorusmeler.FieldByName("GORUSNO").asFloat();
    ASSERT_EQ(kaydet(f), RecordCycle::Result::Done);
    EXPECT_TRUE(f->close());
    // A new activity has no condition, and as it was saved in this form the last saved number
    // equals the one shown.
    EXPECT_EQ(sahip.cagrilar, QStringList{QStringLiteral("1 [] %1 %1").arg(no)});

    sahip.cagrilar.clear();
    f = ac(false, "GORUSNO=50", QString(), "1", &sahip);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->close());
    // Nothing was saved here, so the last saved number is 0 while the number shown is still 50. An
    // owner can tell the two cases apart by this.
    EXPECT_EQ(sahip.cagrilar, QStringList{"0 [GORUSNO=50] 0 50"});

    // Closed with unsaved changes: the question first; a record saved from it is handed back.
    sahip.cagrilar.clear();
    f = ac(false, "GORUSNO=50", QString(), "1", &sahip);
    f->btnedit->click();
    alan(f, "ACIKLAMA", "kapanırken");
    dialogs.clear();
    // Yes to the question saves within the close. The save has to be finished before the owner is
    // told, which is why 50 now stands where the previous call had 0.
    dialogs.answer(mrYes);
    EXPECT_TRUE(f->close());
    EXPECT_EQ(dialogs.texts().value(0), "Değişiklikleri kaydetmek istiyor musunuz?");
    EXPECT_EQ(value("SELECT ACIKLAMA FROM GORUSMELER WHERE GORUSNO=50").toString(), "kapanırken");
    EXPECT_EQ(sahip.cagrilar, QStringList{"0 [GORUSNO=50] 50 50"});
    EXPECT_EQ(count("YKILIT"), 0);
}

// The route form's side of the hand-back, reduced to a count of how often it is asked to read its
// activities again.
class Rota : public QWidget, public RotaAktiviteSahibi {
public:
    int yenilenen = 0;
    void Aktivite_Refresh() override { ++yenilenen; }
};

// The route form reads its activities again when the activity leaves by "Çıkış".
TEST_F(Aktivite, TheRouteFormIsRefreshedByCikis)
{
    Rota rota;
    Tfgorusmeler* f = gorusmelerAc(false, true, QString(), 33, QString(), QString(), QString(), &rota, 0, 0, 0, 0, 0,
                                   0, QString(), "C1");
    ASSERT_TRUE(f);
    ASSERT_EQ(kaydet(f), RecordCycle::Result::Done) << texts().toStdString();
    EXPECT_EQ(rota.yenilenen, 0);
    // The button leads out of the form, and only then is the route refreshed: the count was still
    // 0 after the save.
    f->btnCikis->click();
    EXPECT_EQ(rota.yenilenen, 1);
}

// --- The "Açıklama" page --------------------------------------------------------------------

TEST_F(Aktivite, TheNoteMarkerShowsWhenTheDetailHasText)
{
    // The detail is stored as RTF, so the editor has to show the sentence without its control
    // words.
    db().exec("UPDATE GORUSMELER SET GORUSDETAY=:D WHERE GORUSNO=50",
              {{"D", QStringLiteral("{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}\\f0 Fiyat istendi.\\par}")}});
    aktivite(60, "C1", day(2024, 3, 2));
    Tfgorusmeler* f = elli();
    ASSERT_TRUE(f);
    // isHidden reports the marker's own setting. isVisible would also be false whenever a window
    // or page around it is not shown.
    EXPECT_FALSE(f->imgNot->isHidden());
    EXPECT_TRUE(f->reGorusDetay->toPlainText().contains("Fiyat istendi."));
    Tfgorusmeler* g = ac(false, "GORUSNO=60", QString(), "1");
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->imgNot->isHidden());
    g->btnedit->click();
    // The marker follows the field while it is being edited, without a save. Text of blanks only
    // counts as no text, so the marker disappears again.
    alan(g, "GORUSDETAY", "Numune gönderilecek");
    EXPECT_FALSE(g->imgNot->isHidden());
    alan(g, "GORUSDETAY", "   ");
    EXPECT_TRUE(g->imgNot->isHidden());
}

} // namespace
