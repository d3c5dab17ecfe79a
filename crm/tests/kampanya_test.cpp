// Campaigns: the list and its header form, the target list built from criteria, ticked and
// sent, on the engine of the run.
#include "core/dataset/dbdataset.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/ui/dialoghost.h"
#include "crm/aktyonet.h"
#include "crm/aktyonet2.h"
#include "crm/aktyonetsorgu.h"
#include "crm/campaigntargets.h"
#include "crm/registerforms.h"
#include "framework/datagrid.h"
#include "framework/menu.h"
#include "framework/seams.h"
#include "framework/u4ekranyap.h"
#include "framework/u4listac.h"
#include "messaging/mailcenter.h"
#include "reporting/mrsetiketsor.h"
#include "testing/formcleanup.h"
#include "testing/eventually.h"
#include "testing/formopening.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <latch>
#include <thread>

// Checks how a campaign gets its targets and what happens to them afterwards, first by calling the
// functions directly and then through the windows a user works in. Criteria go into
// buildCampaignTargets, which writes rows to PAZPRJH; the SEC mark on those rows decides who
// enters the recipient lists, and the lists are handed to the fax, SMS, mail and label forms.
// Campaigns seeds the same cards, activities and single campaign before each test, and
// CampaignForms adds helpers that find open windows and read their datasets. Dialogs are scripted,
// so an answer has to be given before the click that asks the question.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace vx;
using vx::testing::day;

namespace {

// Number of the campaign the fixture creates, and the default of the helpers below. Several
// expectations spell it as a literal 1, such as the picker's filter and the "|1" at the end of the
// sent lines, so changing it here means changing those too.
constexpr double kKampanya = 1;

// The cards form a small fixed world: A1 and A3 are accounts (K), A2 a prospect (P), B1 is of kind
// B, and Y1 to Y3 are contacts (Y) whose USTKODU names their account, A1 for the first two and A3
// for the last. The expected lists and counts below rest on these rows, so one more card or
// address here changes results in many tests.
class Campaigns : public vx::testing::BusinessTest {
public:
    Campaigns()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "KART", "KARTSEKTOR",
                        "KARTPAZURUN", "PERS", "CARIHAR", "GORUSMELER", "GORUSMEKISIT", "PAZPRJM", "PAZPRJH"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ = '0987'");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM",
                                       "RKODU IN ('L_PAZPRJM','L_KART','L_KARTYETKILI','L_GORUSMELER')");
        // User 99 is also the KNO of person P1 and of the seeded campaign; the tests for the new
        // header and for the window title rely on that match.
        scope.user("99");
        registerCrmForms();
        // Two mail addresses on one card make A1 appear twice in a mail list but once in a fax,
        // SMS or label list.
        kart("A1", "K", "Anadolu Gıda", {{"SEMT", "KADIKÖY"}, {"SEHIR", "İSTANBUL"}, {"OZELKODP1", "O1"},
                                         {"EMAIL", "a1@ornek.com"}, {"EMAIL2", "satis@ornek.com"}, {"FAX", "0216 1"},
                                         {"CEPTEL", "0532 1"}});
        // A2 has a fax number together with FAXMANUEL "E", so it shows that the mark, and not a
        // missing number, keeps a card out of the fax list. It also has no activity at all, which
        // the period criteria need.
        kart("A2", "P", "Başkent Aday", {{"SEHIR", "ANKARA"}, {"FAX", "0312 2"}, {"FAXMANUEL", "E"}, {"CEPTEL", "0533 2"}});
        // The apostrophe in the address is there for the criterion that searches for "o'neil": it
        // has to reach the query as plain text and still match.
        kart("A3", "K", "Ege Ltd", {{"SEHIR", "İZMİR"}, {"ADRES", "Kordon O'Neil Sk."}, {"EMAIL", "ege@ornek.com"},
                                    {"FAX", "0232 3"}});
        kart("B1", "B", "Bayi", {{"SEHIR", "BURSA"}});
        kart("Y1", "Y", "Ali Veli", {{"USTKODU", "A1"}, {"EMAIL", "ali@ornek.com"}, {"CEPTEL", "0544 1"}});
        // The address has no dot after the "@" part. The mail check must report it, yet the mail
        // recipient list still carries it as it stands.
        kart("Y2", "Y", "Ayşe Kaya", {{"USTKODU", "A1"}, {"EMAIL", "ayse@ornek"}});
        // Only a fax number: Y3 can turn up in a fax or label list, but not in a mail or SMS list.
        kart("Y3", "Y", "Can Ege", {{"USTKODU", "A3"}, {"FAX", "0232 9"}});
        insert("KARTSEKTOR", {{"KODU", "A1"}, {"SEKTORKOD", "GIDA"}});
        insert("KARTPAZURUN", {{"KODU", "A3"}, {"PURUNKOD", "URUN1"}});
        // Counted from 15.03.2024, A1's activity is 65 days old and A3's 166. The 65 lies between
        // 60 days and 10 weeks (70 days), and between two and three months, so each of those
        // limits moves A1 in or out.
        gorusme(1, "A1", day(2024, 1, 10), "MAIL", "TEL");
        gorusme(2, "A3", day(2023, 10, 1), "TELEFON", "TEL");
        insert("PERS", {{"PKODU", "P1"}, {"ADSOYAD", "Selin Kampanyacı"}, {"KNO", "99"}});
        // These are the codes the header form can look up. Y1 is the only authority code that
        // exists here, which is what makes "Y9" unknown even to a user who holds it.
        for (const auto& [falan, okod] : {std::pair{"AKTIVITE", "MAIL"}, std::pair{"AKTIVITE", "TELEFON"},
                                          std::pair{"KAMPANYATIP", "BAHAR"}, std::pair{"YETKIKODU", "Y1"}})
            insert("OKOD", {{"FALAN", falan}, {"OKOD", okod}, {"ACIKLAMA", okod}});
        insert("PAZPRJM", {{"PAZPRJMNO", kKampanya}, {"PROJEADI", "Bahar"}, {"AKTIF", "E"}, {"AKTIVITE", "MAIL"},
                           {"KNO", "99"}});
    }
    // This body runs before the base class is torn down, so the forms are destroyed while the
    // database they read from still exists. Tests can therefore leave their windows open;
    // TfMailCenter is in the list because sending mail from the targets page brings it up.
    ~Campaigns() override
    {
        resetSeams();
        vx::testing::deleteWindows<Tfaktyonet>();
        vx::testing::deleteWindows<Tfaktyonetsorgu>();
        vx::testing::deleteWindows<Tfaktyonet2>();
        vx::testing::deleteWindows<TfMailCenter>();
    }

    // `more` is taken by value and the three fixed columns are put in front of it, so a caller
    // must not pass KODU, CKP or FIRMA again there, or the column would be named twice in the
    // insert.
    void kart(const QString& kodu, const QString& ckp, const QString& firma, Params more = {})
    {
        more.insert(more.begin(), {{"KODU", kodu}, {"CKP", ckp}, {"FIRMA", firma}});
        insert("KART", more);
    }
    // Ties the activity to the seeded campaign, whichever account it belongs to.
    void gorusme(double no, const QString& kodu, const QDateTime& tarih, const QString& aktivite, const QString& yol)
    {
        insert("GORUSMELER", {{"GORUSNO", no}, {"KODU", kodu}, {"TARIH", tarih}, {"AKTIVITE", aktivite},
                              {"HANGI_YOLLA", yol}, {"PAZPRJMNO", kKampanya}});
    }
    // Gives each target as "code|parent", for example "Y1|A1". Sorting by code keeps the
    // comparison independent of the order in which a build inserted the rows.
    QStringList targets(double no = kKampanya)
    {
        return rows("SELECT KODU, USTKODU FROM PAZPRJH WHERE PAZPRJMNO=:N ORDER BY KODU", {{"N", no}});
    }
    QStringList codes(double no = kKampanya)
    {
        return rows("SELECT KODU FROM PAZPRJH WHERE PAZPRJMNO=:N ORDER BY KODU", {{"N", no}});
    }
    // Returns the number of targets the build added, not the length of the list. The day is fixed
    // at 15.03.2024, so period criteria give the same result whenever the tests run; a test that
    // needs another day calls buildCampaignTargets itself.
    int build(const CampaignCriteria& c, bool deleteList = false, double no = kKampanya)
    {
        return buildCampaignTargets(db(), no, c, deleteList, QDate(2024, 3, 15));
    }
    // Joins what the dialogs said into one line, used as the failure text where no dialog was
    // expected.
    QString said() const { return dialogs.texts().join(" / "); }
};

// Default criteria have the prospects ticked, so that flag has to be cleared to leave the accounts
// alone: A1 and A3 of the seeded cards.
CampaignCriteria accounts()
{
    CampaignCriteria c;
    c.aday = false;
    c.cari = true;
    return c;
}

// Each criterion, the values bound: a range's blank upper end reaches to the last code, a
// quote in a free value is only a character, and each activity unit counts back from the
// session's day (15.03.2024; A1's latest activity is on 10.01.2024, A3's on 01.10.2023).
TEST_F(Campaigns, TheCriteriaPickTheirAccounts)
{
    // Starts each case from accounts and prospects, that is A1, A2 and A3, so an expected list
    // shows directly which of the three the changed criterion removed. The change works on a local
    // copy and cannot leak into the next case.
    const auto with = [](auto change) {
        CampaignCriteria c = accounts();
        c.aday = true;
        change(c);
        return c;
    };
    // A period keeps the accounts with no matching activity since the limit. 60 days before
    // 15.03.2024 is 15.01., so A1's activity of 10.01. is older and A1 is listed; 10 weeks reach
    // back to 05.01., so A1 drops out. Two months end on 15.01. (listed), three on 15.12.2023
    // (dropped). With an activity or channel given, only those activities count: A1 has no TELEFON
    // activity and stays in. A2 has none at all and passes each period.
    const struct {
        const char* name;
        CampaignCriteria c;
        QStringList expected;
    } cases[] = {
        {"prospects alone (the default)", CampaignCriteria{}, {"A2"}},
        {"accounts", accounts(), {"A1", "A3"}},
        {"every group", with([](CampaignCriteria& c) { c.bayi = c.kisiler = true; }), {"A1", "A2", "A3", "B1", "Y1", "Y2", "Y3"}},
        {"code from A2, no upper end", with([](CampaignCriteria& c) { c.kodu1 = "A2"; }), {"A2", "A3"}},
        {"code up to A2", with([](CampaignCriteria& c) { c.kodu2 = "A2"; }), {"A1", "A2"}},
        {"city", with([](CampaignCriteria& c) { c.sehir1 = c.sehir2 = "ankara"; }), {"A2"}},
        {"district from K", with([](CampaignCriteria& c) { c.semt1 = "K"; }), {"A1"}},
        {"special code 1", with([](CampaignCriteria& c) { c.ozel11 = "O1"; c.ozel12 = "O1"; }), {"A1"}},
        {"sector", with([](CampaignCriteria& c) { c.sektor = "GIDA"; }), {"A1"}},
        {"saleable product", with([](CampaignCriteria& c) { c.urun = "URUN1"; }), {"A3"}},
        {"free: address contains a quote", with([](CampaignCriteria& c) { c.musteri1 = {"ADRES", "İÇİNDE", "o'neil"}; }),
         {"A3"}},
        {"free: a quote cannot widen the condition",
         with([](CampaignCriteria& c) { c.musteri2 = {"KODU", "=", "A1' OR '1'='1"}; }), {}},
        {"free: city not equal", with([](CampaignCriteria& c) { c.musteri1 = {"SEHIR", "<>", "İZMİR"}; }), {"A1", "A2"}},
        {"never any activity", with([](CampaignCriteria& c) { c.hicAktiviteYok = true; c.sure = 5; }), {"A2"}},
        {"60 days", with([](CampaignCriteria& c) { c.sure = 60; c.birim = "Gün"; }), {"A1", "A2", "A3"}},
        {"10 weeks", with([](CampaignCriteria& c) { c.sure = 10; c.birim = "Hafta"; }), {"A2", "A3"}},
        {"2 months", with([](CampaignCriteria& c) { c.sure = 2; c.birim = "Ay"; }), {"A1", "A2", "A3"}},
        {"3 months", with([](CampaignCriteria& c) { c.sure = 3; c.birim = "Ay"; }), {"A2", "A3"}},
        {"1 year", with([](CampaignCriteria& c) { c.sure = 1; c.birim = "Yıl"; }), {"A2"}},
        {"3 months of TELEFON activities",
         with([](CampaignCriteria& c) { c.sure = 3; c.aktivite = "TELEFON"; }), {"A1", "A2", "A3"}},
        {"3 months by another channel", with([](CampaignCriteria& c) { c.sure = 3; c.irtibat = "ZIYARET"; }),
         {"A1", "A2", "A3"}},
    };
    // Each build deletes the list first; otherwise targets of an earlier case would stay and hide
    // a criterion that finds too little. Finding nobody is no error either: the case with the
    // quote ends with an empty list and no dialog.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        build(k.c, true);
        EXPECT_EQ(codes(), k.expected);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << said().toStdString();
    }
}

// A month back from the 31st is the last day of the shorter month: on 31.03.2024 one month
// reaches back to 29.02.2024, and an activity later that day is not older.
TEST_F(Campaigns, AMonthBackFromTheEndOfAMonthEndsOnTheShorterMonthsLastDay)
{
    // The two times lie on either side of the start of 29.02.: A1 at 09:00 that day is inside the
    // month, A3 at 18:00 the evening before is outside. A limit taken as the 28th, or one that
    // counted the whole 29th as older, would change the result.
    db().exec("UPDATE GORUSMELER SET TARIH=:T WHERE KODU='A1'", {{"T", QDateTime(QDate(2024, 2, 29), QTime(9, 0))}});
    db().exec("UPDATE GORUSMELER SET TARIH=:T WHERE KODU='A3'", {{"T", QDateTime(QDate(2024, 2, 28), QTime(18, 0))}});
    CampaignCriteria c = accounts();
    c.sure = 1;
    // Called directly because build() always passes 15.03.2024.
    buildCampaignTargets(db(), kKampanya, c, true, QDate(2024, 3, 31));
    EXPECT_EQ(codes(), QStringList{"A3"});
}

// The counts follow the cards: the first build finds A1 and A3, the second adds A2, Y1, Y2 and Y3,
// and a third with the same criteria adds none. A card that is not a contact is stored as its own
// parent, a contact with its account's code. With no group ticked, the build says so and throws
// SilentAbort, and the list stays as it was.
TEST_F(Campaigns, ATargetKeepsItsParentAndTheSecondBuildAddsOnlyNewAccounts)
{
    EXPECT_EQ(build(accounts()), 2);
    CampaignCriteria more = accounts();
    more.aday = more.kisiler = true;
    EXPECT_EQ(build(more), 4);
    EXPECT_EQ(targets(), (QStringList{"A1|A1", "A2|A2", "A3|A3", "Y1|A1", "Y2|A1", "Y3|A3"}));
    EXPECT_EQ(build(more), 0);
    EXPECT_EQ(build(accounts(), true), 2) << "the list deleted first";
    EXPECT_EQ(codes(), (QStringList{"A1", "A3"}));
    CampaignCriteria none;
    none.aday = false;
    EXPECT_THROW(build(none), SilentAbort);
    EXPECT_EQ(dialogs.texts(), QStringList{"Müşteri grubu seçiniz"});
    EXPECT_EQ(codes(), (QStringList{"A1", "A3"}));
}

// The third condition lists the contact persons of the accounts it finds; contacts already
// listed stay once.
TEST_F(Campaigns, ContactModeListsTheContactsOfTheMatchingAccountsOnce)
{
    // Y1 is listed and ticked beforehand, so the test can tell a row left alone from one deleted
    // and inserted again: the second would lose its "E".
    insert("PAZPRJH", {{"PAZPRJMNO", kKampanya}, {"KODU", "Y1"}, {"USTKODU", "A1"}, {"SEC", "E"}});
    CampaignCriteria c = accounts();
    // The match ignores case: "gıda" finds "Anadolu Gıda". A1 has two contacts and Y1 is already
    // listed, so one row is added, and A1 itself is not.
    c.yetkili = {"FIRMA", "İÇİNDE", "gıda"};
    EXPECT_EQ(build(c), 1);
    EXPECT_EQ(targets(), (QStringList{"Y1|A1", "Y2|A1"}));
    EXPECT_EQ(value("SELECT SEC FROM PAZPRJH WHERE KODU='Y1'").toString(), "E") << "a listed contact is left as it was";
    // Now A1 and A3 both match, but only Y3 is new, so the count is again 1.
    c.yetkili = {"KODU", ">=", "A"};
    EXPECT_EQ(build(c), 1);
    EXPECT_EQ(targets(), (QStringList{"Y1|A1", "Y2|A1", "Y3|A3"}));
}

// Two users press "Kampanya Oluştur " for one campaign at once, each on his own connection.
TEST_F(Campaigns, TwoBuildsAtOnceListEachAccountOnce)
{
    CampaignCriteria c = accounts();
    c.aday = c.bayi = c.kisiler = true;
    constexpr int kUsers = 2;
    // Each thread writes only to its own element of the two arrays, and they are read after join,
    // so no lock is needed.
    int added[kUsers] = {};
    std::string errors[kUsers];
    // Holds both threads until each has its connection open, so that the builds overlap instead of
    // one finishing while the other is still connecting.
    std::latch ready(kUsers);
    std::vector<std::thread> threads;
    for (int u = 0; u < kUsers; ++u)
        threads.emplace_back([&, u] {
            // An exception that left a std::thread would terminate the whole test program; it is
            // kept as text and checked after the join.
            try {
                auto conn = firm.connect();
                ready.arrive_and_wait();
                added[u] = buildCampaignTargets(*conn, kKampanya, c, false, QDate(2024, 3, 15));
            } catch (const std::exception& e) {
                errors[u] = e.what();
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(errors[0], "");
    EXPECT_EQ(errors[1], "");
    // How the seven cards are split between the two builds depends on timing, so only the sum is
    // fixed. The row count then shows that neither build wrote an account the other had already
    // listed.
    EXPECT_EQ(added[0] + added[1], 7);
    EXPECT_EQ(count("PAZPRJH"), 7);
}

// The ticked targets, those restricted for the campaign's activity left out with their
// contacts, and each kind's list: two mail addresses are two entries, a manual fax is skipped.
TEST_F(Campaigns, RecipientsLeaveOutRestrictedTargetsAndTheirContacts)
{
    CampaignCriteria c = accounts();
    c.aday = true;
    build(c);
    setAllTargets(db(), kKampanya, "E");
    // Runs the recipients query anew on each call, so restrictions and ticks written between two
    // calls take effect. The kind is M for mail, F for fax and S for mobile numbers. The three
    // lists in the result are parallel: index i in each belongs to the same recipient.
    const auto lists = [&](bool contacts, QChar kind) {
        QueryDataSet r(&db(), campaignRecipientsSql(contacts));
        r.Parameters = campaignRecipientsParams(kKampanya, "MAIL");
        r.Open();
        const RecipientLists l = recipientLists(r, kind);
        QStringList out;
        for (int i = 0; i < l.kodlar.size(); ++i) out << l.kodlar[i] + u'|' + l.adlar[i] + u'|' + l.numaralar[i];
        return out;
    };
    // A2 is ticked but has no mail address, so it yields no entry; a missing address is not an
    // error.
    EXPECT_EQ(lists(false, u'M'), (QStringList{"A1|Anadolu Gıda|a1@ornek.com", "A1|Anadolu Gıda|satis@ornek.com",
                                               "A3|Ege Ltd|ege@ornek.com"}));
    EXPECT_EQ(lists(false, u'F'), (QStringList{"A1|Anadolu Gıda|0216 1", "A3|Ege Ltd|0232 3"}));
    EXPECT_EQ(lists(false, u'S'), (QStringList{"A1|Anadolu Gıda|0532 1", "A2|Başkent Aday|0533 2"}));
    // Contacts follow their own account, before the next account begins. They come along although
    // only A1, A2 and A3 are rows of the target list.
    EXPECT_EQ(lists(true, u'M'), (QStringList{"A1|Anadolu Gıda|a1@ornek.com", "A1|Anadolu Gıda|satis@ornek.com",
                                              "Y1|Ali Veli|ali@ornek.com", "Y2|Ayşe Kaya|ayse@ornek",
                                              "A3|Ege Ltd|ege@ornek.com"}));
    // One restriction on the account is enough to drop Y1 and Y2 as well, though neither has a row
    // of its own in GORUSMEKISIT.
    insert("GORUSMEKISIT", {{"KODU", "A1"}, {"AKTIVITE", "MAIL"}});
    insert("GORUSMEKISIT", {{"KODU", "A3"}, {"AKTIVITE", "TELEFON"}}); // another activity: no matter
    insert("GORUSMEKISIT", {{"KODU", "Y3"}, {"AKTIVITE", "MAIL"}});    // a contact restricted on its own
    EXPECT_EQ(lists(true, u'M'), QStringList{"A3|Ege Ltd|ege@ornek.com"});
    EXPECT_EQ(lists(true, u'F'), QStringList{"A3|Ege Ltd|0232 3"});
    setAllTargets(db(), kKampanya, "");
    // With A2 as the only ticked target, the empty fax list can be due only to its manual mark,
    // since the earlier SMS list showed that A2 is not restricted.
    db().exec("UPDATE PAZPRJH SET SEC='E' WHERE KODU='A2'");
    EXPECT_EQ(lists(false, u'F'), QStringList{}) << "a manual fax number is not sent to";
}

// --- The forms ----------------------------------------------------------------------------

class CampaignForms : public Campaigns {
public:
    // The window is created without a parent and left to the fixture's destructor. The check is an
    // EXPECT because gtest's ASSERT macros return without a value and so cannot be used in a
    // function that returns one.
    Tfaktyonet2* list()
    {
        auto* f = new Tfaktyonet2;
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
        return f;
    }
    // Finds the campaign window among the application's top-level windows, or gives null. It
    // returns the first match, so a test that opens a second campaign must delete the first, or it
    // may examine the old window again.
    Tfaktyonet* opened() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<Tfaktyonet*>(w)) return f;
        return nullptr;
    }
    // Same search for the header form; callers assert the result before using it, since null means
    // that the click opened nothing.
    Tfaktyonetsorgu* header() const
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<Tfaktyonetsorgu*>(w)) return f;
        return nullptr;
    }
    // A double click on a row of a grid, as the mouse makes it: a click, then the double click.
    static void doubleClick(DataGrid* g, int row)
    {
        QAbstractItemView* v = g->view();
        // The position is taken from the view's own geometry, and the events go to the viewport,
        // because an item view receives its mouse events there and visualRect is in viewport
        // coordinates.
        const QPoint at = v->visualRect(v->model()->index(row, 1)).center();
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
    }
    // Reads by row number and leaves the current record where it is; the targets page test depends
    // on that when it lists the codes and then checks which target is current.
    static QStringList listed(DataSet& d, const char* field)
    {
        QStringList out;
        for (int r = 0; r < d.RecordCount(); ++r) out << d.rowValue(r, d.FieldByName(field)).toString();
        return out;
    }
};

// The open and the closed page, newest first; a campaign opens on its targets when it has
// some, else on its criteria; the closed page's "Kampanya Sorgu" opens the header.
TEST_F(CampaignForms, TheListOpensACampaignOnItsTargetsOrItsCriteria)
{
    insert("PAZPRJM", {{"PAZPRJMNO", 2}, {"PROJEADI", "Yaz"}, {"AKTIF", "E"}, {"AKTIVITE", "TELEFON"}});
    insert("PAZPRJM", {{"PAZPRJMNO", 3}, {"PROJEADI", "Kış"}, {"AKTIF", "H"}});
    // Only campaign 2 gets a target. That is the difference that sends "Yaz" to the targets page
    // and "Bahar" to the criteria page.
    insert("PAZPRJH", {{"PAZPRJMNO", 2}, {"KODU", "A1"}, {"USTKODU", "A1"}});
    Tfaktyonet2* f = list();
    EXPECT_EQ(listed(f->qAcik, "PROJEADI"), (QStringList{"Yaz", "Bahar"}));
    // "Bahar" is the second row, so a reload that fell back to the first row would show "Yaz" and
    // be noticed.
    f->qAcik.Locate("PAZPRJMNO", 1);
    f->gridrefresh();
    EXPECT_EQ(f->qAcik.FieldByName("PROJEADI").asString(), "Bahar") << "the row kept over a reload";
    f->tbKampanya->click();
    Tfaktyonet* t = opened();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->PageControl1->currentWidget(), t->TabSorgu);
    EXPECT_FALSE(t->PageControl1->isTabVisible(1));
    EXPECT_EQ(t->lblKampanya->text(), "Bahar");
    EXPECT_EQ(t->lblAktivite->text(), "MAIL");
    // Needed before the next campaign is opened, because opened() returns the first such window it
    // meets.
    delete t;
    f->qAcik.First(); // "Yaz" has a target
    doubleClick(f->cxGridAcik, 0);
    t = opened();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->PageControl1->currentWidget(), t->TabIslemler);
    // Campaign 2 was inserted without a KNO, so the name cannot come from its row. The title holds
    // 15 of the 16 characters of the person's name.
    EXPECT_EQ(t->lblBaslik->text(), "Yaz - TELEFON - Selin Kampanyac");
    EXPECT_EQ(listed(t->hedefler, "KODU"), QStringList{"A1"});
    delete t;
    f->PageControl1->setCurrentIndex(1);
    EXPECT_EQ(listed(f->qKapali, "PROJEADI"), QStringList{"Kış"});
    f->tbSorgu->click();
    Tfaktyonetsorgu* h = header();
    ASSERT_TRUE(h);
    EXPECT_EQ(h->dSet.FieldByName("PROJEADI").asString(), "Kış");
    EXPECT_FALSE(h->btniptal->isVisible());
    EXPECT_FALSE(h->btnyeni->isVisible());
    EXPECT_FALSE(u4EkranKontrolBul(h->GirisPaneli, "PROJEADI")->isEnabled()) << "the name is fixed once saved";
    EXPECT_TRUE(dialogs.texts().isEmpty()) << said().toStdString();
}

// The campaign is given two targets first, so that the empty PAZPRJH at the end proves a deletion.
// Answering No leaves the campaign in place; Yes removes it and its targets, while both activities
// survive even though they carry the campaign's number.
TEST_F(CampaignForms, CancellingACampaignKeepsItsActivities)
{
    build(accounts());
    Tfaktyonet2* f = list();
    dialogs.answer(mrNo);
    f->tbIptal->click();
    EXPECT_EQ(count("PAZPRJM"), 1);
    EXPECT_EQ(dialogs.texts(),
              QStringList{"Kampanya çalışmasını iptal etmek istiyormusunuz?\r\n\r\n(Aktiviteler iptal edilmeyecektir)"});
    dialogs.answer(mrYes);
    f->tbIptal->click();
    EXPECT_EQ(count("PAZPRJM"), 0);
    EXPECT_EQ(count("PAZPRJH"), 0);
    EXPECT_EQ(count("GORUSMELER"), 2);
    EXPECT_TRUE(f->qAcik.IsEmpty());
}

// A new campaign takes the counter, the user and "E"; each check stops the save with its text.
TEST_F(CampaignForms, TheHeaderChecksStopTheSaveInOrder)
{
    Tfaktyonet2* f = list();
    f->tbEkle->click();
    Tfaktyonetsorgu* h = header();
    ASSERT_TRUE(h);
    ASSERT_EQ(h->dSet.State(), DataSetState::Insert);
    EXPECT_TRUE(h->btnyeni->isVisible());
    EXPECT_TRUE(u4EkranKontrolBul(h->GirisPaneli, "PROJEADI")->isEnabled());
    EXPECT_EQ(h->dSet.FieldByName("KNO").asString(), "99");
    EXPECT_EQ(h->dSet.FieldByName("AKTIF").asString(), "E");
    // The number is already assigned while the record is still being inserted. It is kept so that
    // the saved row can be found by its key later.
    const double no = h->dSet.FieldByName("PAZPRJMNO").asFloat();
    EXPECT_GT(no, 0);
    // Each entry is the one wrong value in an otherwise valid form. "bahar" differs from the
    // seeded "Bahar" only in case and still counts as taken, and the quote in "YOK'" must end as
    // an ordinary unknown code, not as a database error.
    const struct {
        const char *field, *value, *message;
    } cases[] = {
        {"PROJEADI", "bahar", "bahar Kampanya kayıtlıdır."},
        {"KTIPI", "YOK", "Kampanya Tipi Bulunamadı"},
        {"AKTIVITE", "YOK", "Aktivite Bulunamadı"},
        {"KSORUMLU", "YOK", "Kampanya Sorumlusu Bulunamadı"},
        {"AKTIFKOD", "YOK'", "Aktif Kod Bulunamadı"},
        {"YETKIKODU", "YOK", "Yetki kodu bulunamadı"},
    };
    // Puts valid values back into all six checked fields. A refused save leaves the record open
    // with its wrong value, so without this the previous case's error would be reported again.
    const auto fill = [&](const char* upto) {
        h->dSet.FieldByName("PROJEADI").setValue("Güz");
        h->dSet.FieldByName("KTIPI").setValue("BAHAR");
        h->dSet.FieldByName("AKTIVITE").setValue("MAIL");
        h->dSet.FieldByName("KSORUMLU").setValue("P1");
        h->dSet.FieldByName("AKTIFKOD").setValue("A1");
        h->dSet.FieldByName("YETKIKODU").setValue("Y1");
        if (upto) h->dSet.FieldByName(upto).setValue(QString());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        // The scripted host collects its texts, so they are cleared to make first() the message of
        // this case.
        dialogs.clear();
        fill(nullptr);
        h->dSet.FieldByName(c.field).setValue(QString::fromUtf8(c.value));
        h->btnpostClick();
        // Has to be an ASSERT: with no text at all, first() on the empty list below would be
        // invalid.
        ASSERT_FALSE(dialogs.texts().isEmpty());
        EXPECT_EQ(dialogs.texts().first(), QString::fromUtf8(c.message));
        EXPECT_EQ(count("PAZPRJM"), 1);
    }
    dialogs.clear();
    fill(nullptr);
    // The failing cases call the handler directly; this save goes through a real mouse click on
    // the button, so the button's connection is covered too.
    QTest::mouseClick(h->btnpost, Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << said().toStdString();
    EXPECT_EQ(rows("SELECT PROJEADI, KNO, AKTIF, AKTIVITE FROM PAZPRJM WHERE PAZPRJMNO=:N", {{"N", no}}),
              QStringList{"Güz|99|E|MAIL"});
    EXPECT_FALSE(u4EkranKontrolBul(h->GirisPaneli, "PROJEADI")->isEnabled());
    // Saving again does not find itself a duplicate.
    h->btneditClick();
    h->dSet.FieldByName("AKTIF").setValue("H");
    h->btnpostClick();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << said().toStdString();
    h->btnCikisClick();
    EXPECT_EQ(listed(f->qAcik, "PROJEADI"), QStringList{"Bahar"}) << "the closed campaign left the open page";
}

// A user who holds the code passes the right but not an unknown code; one who does not hold it
// is refused with the rights' own text.
TEST_F(CampaignForms, TheAuthorityCodeIsTheUsersAndAKnownOne)
{
    scope.user("7");
    insert("YETKI", {{"KNO", "7"}, {"MODUL", "M_PAZARLAMA"}, {"YETKI", "E"}});
    // User 7 holds Y1 and Y9 but not Y2. Y9 has no OKOD row, so it passes the right and fails only
    // at the lookup.
    insert("KULLANH", {{"KNO", "7"}, {"YETKIKODU", "Y1"}});
    insert("KULLANH", {{"KNO", "7"}, {"YETKIKODU", "Y9"}});
    Tfaktyonetsorgu* h = aktyonetsorguAc(true, QString(), nullptr);
    ASSERT_TRUE(h);
    // Neither Y2 nor Y9 is a known code, so the differing messages also show the order of the
    // checks: the user's right comes before the lookup. Were they swapped, Y2 would be answered
    // with the text for an unregistered code.
    for (const auto& [code, message] : {std::pair{"Y2", "Bu işlemi yapmaya yetkiniz yoktur"},
                                        std::pair{"Y9", "Yetki Kodu Kayıtlı Değil"}}) {
        dialogs.clear();
        h->dSet.FieldByName("PROJEADI").setValue("Güz");
        h->dSet.FieldByName("YETKIKODU").setValue(code);
        h->btnpostClick();
        ASSERT_FALSE(dialogs.texts().isEmpty());
        EXPECT_EQ(dialogs.texts().first(), message);
    }
    EXPECT_EQ(count("PAZPRJM"), 1);
}

// The criteria typed and ticked as a user does, then the targets page: ticks by mouse and
// Space are written at once, "T.Seç"/"T.Kaldır", "Çıkar" and "Ekle", the current target kept.
TEST_F(CampaignForms, TheCriteriaPageBuildsAndTheTargetsPageTicks)
{
    Tfaktyonet* t = aktyonetAc("Bahar", "MAIL", QString(), nullptr, 1);
    t->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t));
    // Prospects are ticked by default, and Space adds the accounts. The city range from "A" lets
    // A1, A2 and A3 through, "kordon" in the address leaves A3, and three months keep it because
    // its last activity was on 01.10.2023. The build therefore lists exactly one target.
    QTest::keyClick(t->chkCari, Qt::Key_Space);
    QTest::keyClicks(t->edtSehir1, "A");
    // Chosen by the field name stored with the entry, so the test does not depend on the caption
    // or on its place in the list.
    t->cmbAlan1->setCurrentIndex(t->cmbAlan1->findData("ADRES"));
    QTest::keyClicks(t->edtDeger1, "kordon");
    t->edtSure->setValue(3);
    dialogs.answer(mrOk);
    t->btnOlustur->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Kampanya oluşturuldu."});
    EXPECT_EQ(codes(), QStringList{"A3"});
    EXPECT_EQ(t->PageControl1->currentWidget(), t->TabIslemler);
    EXPECT_EQ(t->lblKayitSay->text(), "1");

    // Written behind the form's back, hence the explicit refresh. A1 sorts before A3, so A3 moves
    // from row 0 to row 1 and has to be found again by its code to stay current.
    insert("PAZPRJH", {{"PAZPRJMNO", kKampanya}, {"KODU", "A1"}, {"USTKODU", "A1"}});
    t->grid_refresh();
    EXPECT_EQ(listed(t->hedefler, "KODU"), (QStringList{"A1", "A3"}));
    EXPECT_EQ(t->hedefler.FieldByName("KODU").asString(), "A3") << "the current target kept over the reload";
    EXPECT_EQ(listed(t->kisiler, "KODU"), QStringList{"Y3"}) << "the contacts of the current target";
    EXPECT_EQ(listed(t->gorusmeler, "GORUSNO"), QStringList{"2"});
    QTableView* v = t->cxGrid->view();
    const int sec = t->cxGrid->columnOf("SEC");
    ASSERT_EQ(sec, 0);
    // Row 1 is A3. The database is queried straight after the click, with no save in between,
    // since a tick has to be stored at once for a later sending to see it.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, sec)).center());
    EXPECT_EQ(rows("SELECT KODU FROM PAZPRJH WHERE SEC='E'"), QStringList{"A3"});
    // Moving the current cell to A1 is enough to reload the contacts and activities of that
    // account; no refresh is called.
    v->setCurrentIndex(v->model()->index(0, sec));
    QStringList kisiler = listed(t->kisiler, "KODU");
    kisiler.sort(); // the contact list keeps no order of its own
    EXPECT_EQ(kisiler, (QStringList{"Y1", "Y2"}));
    EXPECT_EQ(listed(t->gorusmeler, "GORUSNO"), QStringList{"1"});
    // Space toggles: the first press adds A1's tick, the second takes it away, and A3's tick is
    // untouched by either.
    QTest::keyClick(v, Qt::Key_Space);
    EXPECT_EQ(rows("SELECT KODU FROM PAZPRJH WHERE SEC='E' ORDER BY KODU"), (QStringList{"A1", "A3"}));
    QTest::keyClick(v, Qt::Key_Space);
    EXPECT_EQ(rows("SELECT KODU FROM PAZPRJH WHERE SEC='E' ORDER BY KODU"), QStringList{"A3"});
    t->btnTSec->click();
    EXPECT_EQ(value("SELECT COUNT(*) FROM PAZPRJH WHERE SEC='E'").toInt(), 2);
    t->btnTKaldir->click();
    EXPECT_EQ(value("SELECT COUNT(*) FROM PAZPRJH WHERE SEC='E'").toInt(), 0);

    // A direct insert into the grid is refused silently.
    EXPECT_THROW(t->hedefler.Append(), SilentAbort);
    EXPECT_EQ(count("PAZPRJH"), 2);

    param("U4LISTTIP", "Standart");
    // Stands in for the account picker as long as `pick` lives. The filter it receives leaves out
    // the accounts already in this campaign, so the same one cannot be offered twice. Returning
    // true with "Y3" acts as the user's choice, and the new row gets A3, the parent of Y3, as its
    // USTKODU.
    auto pick = klasikListeSeam().scoped([&](const ListeAcIstegi& r, Database&, QString& result) {
        EXPECT_EQ(r.Table, "KART");
        EXPECT_EQ(r.Filter, "KODU not in (select KODU from PAZPRJH where PAZPRJMNO=1)");
        result = "Y3";
        return true;
    });
    QTest::keyClick(v, Qt::Key_Insert);
    EXPECT_EQ(targets(), (QStringList{"A1|A1", "A3|A3", "Y3|A3"}));
    EXPECT_EQ(t->hedefler.FieldByName("KODU").asString(), "Y3") << "the added account is current";

    // Deleting works on the current target. Y3 was current after the insert, so the test moves to
    // A1 first.
    t->hedefler.Locate("KODU", "A1");
    dialogs.answer(mrYes);
    QTest::keyClick(v, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(dialogs.texts().last(), "Kayıt listeden silinsin mi?");
    EXPECT_EQ(codes(), (QStringList{"A3", "Y3"}));
    EXPECT_EQ(t->lblKayitSay->text(), "2");

    // Closing stores the code of the current target in the campaign's AKTIFKOD, and the next
    // opening goes to that row. Y3 is the last of the two targets, so simply opening on the first
    // row would not pass.
    t->hedefler.Locate("KODU", "Y3");
    t->close();
    EXPECT_EQ(value("SELECT AKTIFKOD FROM PAZPRJM WHERE PAZPRJMNO=1").toString(), "Y3");
    t = aktyonetAc("Bahar", "MAIL", QString(), nullptr, 0);
    EXPECT_EQ(t->hedefler.FieldByName("KODU").asString(), "Y3") << "back on the target left last";
}

// Each way of sending reaches its composer with the campaign's activity and number; labels go
// to the label form with kind "KART"; nobody ticked is said.
TEST_F(CampaignForms, SendingHandsTheRecipientsToTheComposers)
{
    build(accounts());
    Tfaktyonet* t = aktyonetAc("Bahar", "MAIL", QString(), nullptr, 0);
    // No target is ticked yet. The question about the contacts is still asked first, and only then
    // does the empty recipient list produce the second text.
    dialogs.answer(mrNo);
    t->btnFaks->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{"Yetkili kişilerde aktiviteye ilave edilsin mi?",
                                            "Seçili kayıt yok veya kısıt kontrolü uygulanıyor"}));
    t->btnTSec->click();
    // Declared before the openers whose lambdas hold a reference to it; locals are destroyed in
    // reverse order, so it outlives them.
    QStringList sent;
    // Puts a request on one line as kind|codes|numbers|card type|activity|campaign number, so that
    // a single list comparison covers the contents and the order of the three sendings.
    const auto line = [](const char* kind, const QStringList& k, const QStringList& n, const QString& tip,
                         const QString& akt, double no) {
        return QString::fromLatin1(kind) + u'|' + k.join(',') + u'|' + n.join(',') + u'|' + tip + u'|' + akt + u'|' +
               QString::number(no);
    };
    // Takes the place of the fax form's opener: it records the options passed in and returns null,
    // so no window is created. The SMS opener below works the same way with the same keys.
    ScopedFormOpener fax(QStringLiteral("Tfsendfax"), [&](const FormOptions& o) -> QWidget* {
        const QStringList k = o.ek.value("Kodlar").toStringList();
        const QStringList n = o.ek.value("Numaralar").toStringList();
        const QString tip = o.ek.value("KartTip").toString();
        const QString akt = o.ek.value("Aktivite").toString();
        const double no = o.ek.value("PazPrjNo").toDouble();
        sent << line("faks", k, n, tip, akt, no);
        return nullptr;
    });
    ScopedFormOpener sms(QStringLiteral("Tfsendsms"), [&](const FormOptions& o) -> QWidget* {
        const QStringList k = o.ek.value("Kodlar").toStringList();
        const QStringList n = o.ek.value("Numaralar").toStringList();
        const QString tip = o.ek.value("KartTip").toString();
        const QString akt = o.ek.value("Aktivite").toString();
        const double no = o.ek.value("PazPrjNo").toDouble();
        sent << line("sms", k, n, tip, akt, no);
        return nullptr;
    });
    // The mail form is handed other keys than fax and SMS: Adresler, KartTipi and AktiviteKodu in
    // place of Numaralar, KartTip and Aktivite. The last part of the line records whether the mail
    // centre already exists when the composer is opened.
    ScopedFormOpener mail(QStringLiteral("Tfmailsend"), [&](const FormOptions& o) -> QWidget* {
        const QStringList k = o.ek.value("Kodlar").toStringList();
        const QStringList n = o.ek.value("Adresler").toStringList();
        const QString tip = o.ek.value("KartTipi").toString();
        const QString akt = o.ek.value("AktiviteKodu").toString();
        const double no = o.ek.value("PazPrjNo").toDouble();
        sent << line("mail", k, n, tip, akt, no) + (fMailCenter ? "|merkez" : "|merkez yok");
        return nullptr;
    });
    dialogs.clear();
    // Yes takes the contacts along for the mail, while fax and SMS are answered with No. That is
    // why Y1 and Y2 appear only in the mail line, and why Y3's fax and Y1's mobile number are
    // absent from the other two.
    dialogs.answer(mrYes);
    t->btnMail->click();
    dialogs.answer(mrNo);
    t->btnFaks->click();
    dialogs.answer(mrNo);
    t->btnSms->click();
    // A1 occurs twice in the mail line because codes and addresses are matched by position and it
    // has two addresses.
    EXPECT_EQ(sent, (QStringList{"mail|A1,A1,Y1,Y2,A3|a1@ornek.com,satis@ornek.com,ali@ornek.com,ayse@ornek,ege@ornek.com|K|MAIL|1|merkez",
                                 "faks|A1,A3|0216 1,0232 3|K|MAIL|1", "sms|A1|0532 1|K|MAIL|1"}));
    QStringList labels;
    // Runs while the label form is open, which is when its dataset can be read, then closes it
    // with Cancel. Labels need no address: A1 comes once despite its two mail addresses, and Y3 is
    // included although it has none.
    dialogs.onModal("Tfmrsetiketsor", [&] {
        labels << fmrsetiketsor->EtiketTuru << listed(*fmrsetiketsor->VeriSeti, "KODU").join(',');
        return int(mrCancel);
    });
    dialogs.answer(mrYes);
    t->btnEtiket->click();
    EXPECT_EQ(labels, (QStringList{"KART", "A1,Y1,Y2,A3,Y3"}));
    // "Kişiler" ticked among the groups: the targets are the people, nothing is asked.
    t->chkKisiler->setChecked(true);
    dialogs.clear();
    sent.clear();
    // No answer is scripted for this click, and the empty dialog texts confirm that the question
    // about the contacts was skipped.
    t->btnSms->click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << said().toStdString();
    EXPECT_EQ(sent, QStringList{"sms|A1|0532 1|K|MAIL|1"});
}

// "Mail Kontrol" opens the card of each ticked card (or contact) with a bad address.
TEST_F(CampaignForms, TheMailCheckOpensTheCardsWithBadAddresses)
{
    build(accounts());
    setAllTargets(db(), kKampanya, "E");
    Tfaktyonet* t = aktyonetAc("Bahar", "MAIL", QString(), nullptr, 0);
    QStringList cards;
    // Records the card type, the bound filter, whether `liste` is "1", and whether the campaign
    // window is the owner, so each expected line states completely how the card was opened.
    ScopedFormOpener card(QStringLiteral("Tfcarikart2"), [&](const FormOptions& o) -> QWidget* {
        cards << o.ek.value("kartTipi").toString() + u'|' + vx::testing::boundFilter(o) + u'|'
                     + (o.liste == "1" ? "gizli" : "liste") + (o.owner == t ? "|buradan" : "");
        return nullptr;
    });
    // Two answers are queued: Yes for the question before the check, OK for the notice that ends
    // it.
    dialogs.answer(mrYes);
    dialogs.answer(mrOk);
    t->btnMailKontrol->click();
    // Y2 is not a target itself; it is reached as a contact of the ticked A1. Its "ayse@ornek" is
    // the only address rejected, so one card opens and those of A1, A3 and Y1 do not.
    EXPECT_EQ(cards, QStringList{"Y|KODU=:KODU [Y2]|gizli|buradan"});
    EXPECT_EQ(dialogs.texts(), (QStringList{"Listede seçilenlerin mail adreslerinin kontrolü yapılsın mı?",
                                            "Mail adreslerinin kontrolü tamamlanmıştır"}));
    // Enter on a target opens its card, on a contact the contact's card, on an activity that
    // activity alone.
    cards.clear();
    t->hedefler.Locate("KODU", "A3");
    QTest::keyClick(t->cxGrid->view(), Qt::Key_Return);
    // The contacts grid needs a current cell before Enter has a row to act on. A3 has one contact,
    // so row 0 is Y3.
    t->grdKisiler->view()->setCurrentIndex(t->grdKisiler->view()->model()->index(0, 0));
    QTest::keyClick(t->grdKisiler->view(), Qt::Key_Return);
    EXPECT_EQ(cards, (QStringList{"K|KODU=:KODU [A3]|gizli|buradan", "Y|KODU=:KODU [Y3]|gizli|buradan"}));
    QStringList activities;
    // The filter is on the activity's number alone, while the account's code travels separately in
    // `kod`; for A3 that is activity 2.
    ScopedFormOpener activity(QStringLiteral("Tfgorusmeler"), [&](const FormOptions& o) -> QWidget* {
        const QString where = vx::testing::boundFilter(o);
        QWidget* sahip = o.owner;
        const QString liste = o.liste;
        const QString kodu = o.kod;
        activities << where + u'|' + liste + u'|' + kodu + (sahip == t ? "|buradan" : "");
        return nullptr;
    });
    t->grdAktivite->view()->setCurrentIndex(t->grdAktivite->view()->model()->index(0, 0));
    QTest::keyClick(t->grdAktivite->view(), Qt::Key_Return);
    EXPECT_EQ(activities, QStringList{"GORUSNO=:GORUSNO [2]|1|A3|buradan"});
    // The card's hand-back reads the contacts again.
    db().exec("UPDATE KART SET USTKODU='A3' WHERE KODU='Y2'");
    // Called directly, as the card would on closing. Y2 was moved to A3 in the database just
    // before, so it can appear among A3's contacts only if they are read again.
    t->accountCardClosed("Y2", QString());
    QStringList kisiler = listed(t->kisiler, "KODU");
    kisiler.sort();
    EXPECT_EQ(kisiler, (QStringList{"Y2", "Y3"}));
    // The activity form's hand-back reads the activities again.
    gorusme(3, "A3", day(2024, 3, 1), "MAIL", "TEL");
    t->gorusmeKapandi(false, QString(), 0, 3);
    // The new activity of 01.03.2024 comes before the one of 01.10.2023, which shows that the list
    // is ordered newest first.
    EXPECT_EQ(listed(t->gorusmeler, "GORUSNO"), (QStringList{"3", "2"}));
}

// In the main window, Alt+K on the header form saves it, as a person saves with the keys.
TEST_F(CampaignForms, AltKSavesTheHeaderInTheMainWindow)
{
    // The session of the test is the login.
    auto login = seams().LoginFrmAc.scoped([](bool) {
        session().KullaniciKodu = QStringLiteral("99");
        session().OturumTarihi = day(2024, 3, 15);
    });
    Tfmenu w;
    w.show();
    Tfaktyonetsorgu* h = aktyonetsorguAc(true, QString(), nullptr);
    ASSERT_TRUE(h);
    // Key shortcuts are matched against the active window, so the test waits for activation before
    // it types.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* ad = qobject_cast<QLineEdit*>(u4EkranKontrolBul(h->GirisPaneli, "PROJEADI"));
    ASSERT_TRUE(ad);
    ad->setFocus();
    QTest::keyClicks(ad, "Kis Kampanyasi");
    // Alt is pressed, held during K and then released, the sequence a keyboard produces; the
    // release also keeps the modifier from staying down for whatever follows.
    QTest::keyPress(ad, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(ad, Qt::Key_K, Qt::AltModifier);
    QTest::keyRelease(ad, Qt::Key_Alt);
    // The check is repeated until it holds or time runs out, so the save may complete in a later
    // turn of the event loop.
    VX_EXPECT_EVENTUALLY_EQ(value("SELECT COUNT(*) FROM PAZPRJM WHERE PROJEADI='Kis Kampanyasi'").toInt(), 1);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << said().toStdString();
    EXPECT_FALSE(ad->isEnabled()) << "the name is fixed once saved";
    // Removed before `w` goes out of scope, so the form is gone before the main window is
    // destroyed.
    delete h;
}

} // namespace
