/*
 * Drives the reminder card and the reminder pop-up against a test database, clicking their real
 * buttons and then reading the UYARI table and the recorded dialog texts. Cards are opened through
 * animsatici_2Ac or, by name, through openDeclaredForm; pop-ups come from animsatici_msgAc. The
 * fixture seeds four unread reminders and sets the user and the period first, because defaults,
 * refusals and list filters depend on them. Two small widgets implement the owner interfaces and
 * count the calls made to them when a card closes or a pop-up is marked read.
 */
#include "organiser/animsatici.h"
#include "organiser/animsaticisahibi.h"
#include "organiser/registerforms.h"

#include "core/db/dialect.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/tests/businessfixture.h"
#include "framework/formregistry.h"
#include "framework/guarded.h"

#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

#include <stdexcept>

using namespace vx;
using vx::testing::day;

namespace {

// The general failure text that comes after the specific reason, so a refused save or delete is
// expected to leave two texts in this order.
const QString kFailed = QStringLiteral("Kayıt işlemi tamamlanamadı");
const QString kDeleteFailed = QStringLiteral("İptal işlemi tamamlanamadı");

// Stand-ins of the work centre and the ticket window, recording their call-backs.
struct Workday : QWidget, WorkdayReminderOwner {
    // The two counters tell the call-backs apart: closing a card raises pages, marking a pop-up
    // read raises lists.
    int lists = 0, pages = 0;
    void uyari_refresh() override { ++lists; }
    void uyari_refresh_m() override { ++pages; }
};
struct Ticket : QWidget, TicketReminderOwner {
    int calls = 0;
    bool fail = false;
    void ticket_refresh() override
    {
        ++calls;
        // The count is raised before the throw, so a test can see that the call was made even when
        // it failed.
        if (fail) throw std::runtime_error("liste okunamadı");
    }
};

// The seeded rows differ in the values the rules look at: row 2 belongs to user 8 and the rest to
// user 7, row 3 is in the maintenance group, and row 4 alone carries a complaint number, 31.
class AnimsaticiFormTest : public vx::testing::BusinessTest {
protected:
    AnimsaticiFormTest()
        : BusinessTest({"YDOSYAL", "YSAHA", "YIND", "YINDFIELD", "NOLAR", "LOGBILGI", "YKILIT", "YITML", "YITMLKD",
                        "YRAPHAR", "YRAPHARM", "YETKI", "YETKIH", "KULLAN", "KULLANH", "OKOD", "PERS", "UYARI"})
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ = '0121'");
        vx::testing::copyDeliveredRows(db(), "YRAPHARM", "RKODU = 'L_UYARI'");
        // The period is the year 2024, so the rows dated 15 March 2024 can be edited, while a date
        // in 2023 is refused.
        scope.user("99").period(QDate(2024, 1, 1), QDate(2024, 12, 31));
        registerOrganiserForms();
        uyari(1, "7", "Kendi uyarım", "Pazarlama");
        uyari(2, "8", "Başkasının uyarısı", "Pazarlama");
        uyari(3, "7", "Bakım ziyareti", "Bakım");
        uyari(4, "7", "Şikayet takibi", "Kalite", 31);
    }
    ~AnimsaticiFormTest() override
    {
        // A form that has already deleted itself leaves a null QPointer and is skipped, which
        // avoids a double delete. This body runs before the base fixture is destroyed, so the
        // remaining forms go first.
        for (const QPointer<QWidget>& f : opened)
            if (f) delete f.data();
    }
    void uyari(int no, const char* kno, const char* metin, const char* grup, int sikayet = 0)
    {
        // A complaint number of 0 is stored as NULL, not as 0.
        insert("UYARI", {{"REFNO", no}, {"KNO", kno}, {"ACIKLAMA", metin}, {"GRUP", grup}, {"OKUNDU", "H"},
                         {"TARIH", day(2024, 3, 15)}, {"SKREFNO", sikayet ? QVariant(sikayet) : QVariant()}});
    }
    // A user with every right of the form.
    void user7()
    {
        insert("YETKI", {{"KNO", "7"}, {"MODUL", "M_ANIMSATICI"}, {"YETKI", "E"}});
        // Until this call a test runs as user 99, whose list is not limited to his own rows.
        scope.user("7");
    }
    Tfanimsatici_m* card(bool yeni, double refno = 0, QWidget* owner = nullptr, double sikayet = 0,
                         const QString& metin = {}, const QString& grup = {}, const QDateTime& tarih = {})
    {
        // An omitted date becomes 15 March 2024, so a card opened through this helper is given a
        // valid date.
        Tfanimsatici_m* f = animsatici_2Ac(yeni, metin, owner, sikayet, grup, tarih.isValid() ? tarih : day(2024, 3, 15), refno);
        if (f) opened << f;
        return f;
    }
    static QString text(DataSet& d, const char* f) { return d.FieldByName(QLatin1String(f)).asString(); }
    QStringList post(TfBaseFormDBM& f)
    {
        // Earlier texts are dropped first, so the result holds just what this save showed; an
        // empty list means it raised no message.
        dialogs.clear();
        f.btnpost->click();
        return dialogs.texts();
    }
    QStringList listed(Tfanimsatici_m& f)
    {
        QStringList out;
        f.qry->First();
        while (!f.qry->Eof()) {
            out << QString::number(f.qry->FieldByName("REFNO").asInteger());
            f.qry->Next();
        }
        // The order is that of text, where "10" would come before "2"; the expected lists hold
        // single digits. The walk leaves the query at its end.
        std::sort(out.begin(), out.end());
        return out;
    }
    QList<QPointer<QWidget>> opened;
};

// The complaint form's "Anımsatıcı ekle": its text, group, deadline and number go into the new reminder.
TEST_F(AnimsaticiFormTest, ANewReminderTakesItsCallersDefaults)
{
    Tfanimsatici_m* f = card(true, 0, nullptr, 31, "(C1) Cihaz ses yapıyor", "Kalite", day(2024, 3, 20));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Anımsatıcı");
    EXPECT_FALSE(f->PageControl1->isTabVisible(f->PageControl1->indexOf(f->TabSheet2)));
    EXPECT_EQ(text(f->uyari, "KNO"), "99");
    // The fixture's highest number is 4, so the new record takes 5 before it is saved.
    EXPECT_EQ(f->uyari.FieldByName("REFNO").asInteger(), 5);
    EXPECT_TRUE(f->uyari.FieldByName("SAAT").asDateTime().isValid());
    EXPECT_EQ(post(*f), QStringList());
    EXPECT_EQ(rows("SELECT KNO, ACIKLAMA, GRUP, OKUNDU, SKREFNO FROM UYARI WHERE REFNO = 5"),
              QStringList{"99|(C1) Cihaz ses yapıyor|Kalite|H|31"});
    const QVariant t = value("SELECT TARIH FROM UYARI WHERE REFNO = 5");
    // The date may come back from the database as a date-time or as text, so both forms are read
    // before the day is compared.
    EXPECT_EQ((t.metaType().id() == QMetaType::QDateTime ? t.toDateTime() : parseDateText(t.toString())).date(),
              QDate(2024, 3, 20));

    // The menu's new record: the session date, no group, no complaint.
    Tfanimsatici_m* g = card(true);
    EXPECT_EQ(text(g->uyari, "GRUP"), "");
    // The helper passes complaint number 0 here, and the card keeps the field null.
    EXPECT_TRUE(g->uyari.FieldByName("SKREFNO").isNull());
    EXPECT_EQ(g->uyari.FieldByName("TARIH").asDateTime().date(), QDate(2024, 3, 15));
    EXPECT_EQ(text(g->uyari, "OKUNDU"), "H");
}

// The save refusals arrive as warnings, each followed by the base's failure; nothing is saved.
TEST_F(AnimsaticiFormTest, TheSaveRefusesCalendarNotesUnknownReadFlagsAndOtherPeriods)
{
    struct Case {
        const char* field;
        QVariant value;
        const char* message;
    };
    // Each case spoils one field of an otherwise acceptable record, so the message can come from
    // one rule alone. 31 December 2023 is the last day before the period starts.
    const Case cases[] = {
        {"GRUP", "Takvim", "Takvim grubunu takvim bölümünden giriniz"},
        {"OKUNDU", "X", "Eksik bilgi girdiniz"},
        {"TARIH", day(2023, 12, 31), "Dönem dışı, işlem yapamazsınız"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Tfanimsatici_m* f = card(true);
        f->uyari.FieldByName("ACIKLAMA").setValue(QStringLiteral("Deneme"));
        f->uyari.FieldByName(QLatin1String(c.field)).setValue(c.value);
        EXPECT_EQ(post(*f), (QStringList{QString::fromUtf8(c.message), kFailed}));
        EXPECT_EQ(count("UYARI"), 4);
        // The refused record is still pending in the data set, so it is dropped before the form
        // closes.
        f->uyari.Cancel();
        f->close();
    }
}

// A generated maintenance reminder goes with its visit, not by hand; one outside the period stays too.
TEST_F(AnimsaticiFormTest, TheDeleteRefusesMaintenanceRemindersAndOtherPeriods)
{
    uyari(9, "7", "Eski", "Pazarlama");
    // The helper dates each row 15 March 2024, so this one is moved out of the period afterwards.
    db().exec("UPDATE UYARI SET TARIH = :T WHERE REFNO = 9", {{"T", day(2023, 6, 1)}});
    struct Case {
        int refno;
        const char* message;
    };
    // Row 3 is inside the period but in the maintenance group; row 9 is in an ordinary group but
    // outside the period. Each therefore meets one refusal.
    for (const Case& c : {Case{3, "Bakım uyarı iptalini bakım anlaşmasından bakım kapatarak yapınız"},
                          Case{9, "Dönem dışı, işlem yapamazsınız"}}) {
        SCOPED_TRACE(c.refno);
        Tfanimsatici_m* f = card(false, c.refno);
        // The delete acts on the current record, so the test stops here if the card opened on
        // another one.
        ASSERT_EQ(f->uyari.FieldByName("REFNO").asInteger(), c.refno);
        dialogs.clear();
        // The answer must be queued before the click, because the question is asked while the
        // click is being handled.
        dialogs.answer(mrYes); // "Kayıt silinecek?"
        f->btniptal->click();
        // The first text is the confirmation question; mid(1) leaves the reason and the general
        // failure.
        EXPECT_EQ(dialogs.texts().mid(1), (QStringList{QString::fromUtf8(c.message), kDeleteFailed}));
        EXPECT_EQ(value("SELECT COUNT(*) FROM UYARI WHERE REFNO = :N", {{"N", c.refno}}).toInt(), 1);
    }
    // Another reminder goes.
    Tfanimsatici_m* f = card(false, 1);
    dialogs.answer(mrYes);
    f->btniptal->click();
    EXPECT_EQ(value("SELECT COUNT(*) FROM UYARI WHERE REFNO = 1").toInt(), 0);
}

// A user sees his own reminders, the administrator all, a complaint its own; a number that is
// not in the list leaves the form on its list.
TEST_F(AnimsaticiFormTest, TheListShowsTheUsersOwnRemindersAndOneByNumberAlone)
{
    Tfanimsatici_m* admin = card(false);
    EXPECT_EQ(listed(*admin), (QStringList{"1", "2", "3", "4"}));
    // The complaint filter stands alone, without a user condition: row 4 belongs to user 7 and is
    // still listed for user 99.
    Tfanimsatici_m* complaint = card(false, 0, nullptr, 31);
    EXPECT_EQ(listed(*complaint), QStringList{"4"});
    EXPECT_EQ(complaint->SabitFiltre, "SKREFNO=:SKREFNO");
    EXPECT_EQ(complaint->SabitParametreler, (Params{{"SKREFNO", 31}}));

    user7();
    Tfanimsatici_m* own = card(false);
    EXPECT_EQ(own->SabitFiltre, "KNO=:KNO");
    EXPECT_EQ(own->SabitParametreler, (Params{{"KNO", "7"}}));
    EXPECT_EQ(listed(*own), (QStringList{"1", "3", "4"}));

    Tfanimsatici_m* one = card(false, 3);
    EXPECT_EQ(one->PageControl1->currentWidget(), one->TabSheet1);
    EXPECT_FALSE(one->PageControl1->isTabVisible(one->PageControl1->indexOf(one->TabSheet2)));
    EXPECT_EQ(text(one->uyari, "ACIKLAMA"), "Bakım ziyareti");

    // Another user's reminder by number: his own list instead.
    Tfanimsatici_m* other = card(false, 2);
    // Row 2 belongs to user 8, so the user's filter excludes it and the card falls back to the
    // list page, whose tab was hidden when row 3 was found.
    EXPECT_EQ(other->PageControl1->currentWidget(), other->TabSheet2);
    EXPECT_TRUE(other->PageControl1->isTabVisible(other->PageControl1->indexOf(other->TabSheet2)));
    EXPECT_EQ(listed(*other), (QStringList{"1", "3", "4"}));
}

// Closing hands back to the work centre or the ticket window; their errors do not stop the close.
TEST_F(AnimsaticiFormTest, ClosingReloadsTheCallersReminderLists)
{
    Workday workday;
    Ticket ticket;
    card(false, 0, &workday)->close();
    EXPECT_EQ(workday.pages, 1);
    EXPECT_EQ(workday.lists, 0);
    card(false, 1, &ticket)->close();
    EXPECT_EQ(ticket.calls, 1);
    ticket.fail = true;
    QPointer<Tfanimsatici_m> f = card(false, 1, &ticket);
    f->close();
    EXPECT_EQ(ticket.calls, 2);
    // Deferred deletes are not handled without a running event loop, so they are sent by hand. The
    // null pointer then proves that the form was destroyed although its owner threw.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(" | ").toStdString();
}

// By name with the complaint form's options: its text, complaint and group on the new card; without
// a date the session's.
TEST_F(AnimsaticiFormTest, ByNameTheOptionsFillTheNewCard)
{
    auto* f = qobject_cast<Tfanimsatici_m*>(openDeclaredForm(
        QStringLiteral("Tfanimsatici_m"), {.yeni = true,
                                           .ek = {{QStringLiteral("Aciklama"), QStringLiteral("Adıyla")},
                                                  {QStringLiteral("SikayetNo"), 31},
                                                  {QStringLiteral("Grup"), QStringLiteral("Kalite")}}}));
    // The cast gives null if the name opened nothing or a form of another class, and the test
    // stops before using it.
    ASSERT_TRUE(f);
    opened << f;
    EXPECT_EQ(text(f->uyari, "ACIKLAMA"), "Adıyla");
    EXPECT_EQ(f->uyari.FieldByName("SKREFNO").asInteger(), 31);
    EXPECT_EQ(text(f->uyari, "GRUP"), "Kalite");
    EXPECT_EQ(f->uyari.FieldByName("TARIH").asDateTime().date(), QDate(2024, 3, 15));
}

// Five reminders due today: five pop-ups, each 5 pixels further right and down.
TEST_F(AnimsaticiFormTest, PopUpsOpenFivePixelsApartAndStayOnTop)
{
    QList<QPointer<Tfanimsatici_msg>> p;
    // The second argument is the offset in pixels, here 0, 5, 10, 15 and 20, so neighbours differ
    // by 5 both ways. The third is the reminder's number; the text is passed separately and need
    // not match that row.
    for (int i = 0; i < 5; ++i) p << animsatici_msgAc(QStringLiteral("Uyarı %1").arg(i), i * 5, 1);
    for (auto& x : p) opened << x.data();
    for (int i = 1; i < 5; ++i) EXPECT_EQ(p[i]->pos() - p[i - 1]->pos(), QPoint(5, 5)) << i;
    // The title puts "Uyarı " before the text, which itself starts with that word, hence the
    // repetition.
    EXPECT_EQ(p[0]->windowTitle(), "Uyarı Uyarı 0");
    EXPECT_EQ(p[0]->Memo1->toPlainText(), "Uyarı 0");
    EXPECT_TRUE(p[0]->Memo1->isReadOnly());
    EXPECT_TRUE(p[0]->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(p[0]->isModal());
    EXPECT_EQ(p[0]->btnCikis->text(), "       Çıkış       ");
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(p[i]->isVisible());
}

// "Okundu" marks its reminder read and closes; with no work centre open nothing else moves.
// "Çıkış" leaves the reminder unread.
TEST_F(AnimsaticiFormTest, ReadMarksOnlyItsRowAndReloadsAnOpenWorkCentre)
{
    QPointer<Tfanimsatici_msg> a = animsatici_msgAc("Kendi uyarım", 0, 1);
    a->btnOkundu->click();
    // The pop-up may be hidden or already destroyed at this point; both count as closed.
    EXPECT_FALSE(a && a->isVisible());
    EXPECT_EQ(rows("SELECT REFNO, OKUNDU FROM UYARI ORDER BY REFNO"), (QStringList{"1|E", "2|H", "3|H", "4|H"}));

    QPointer<Tfanimsatici_msg> b = animsatici_msgAc("Başkasının", 5, 2);
    b->btnCikis->click();
    EXPECT_EQ(value("SELECT OKUNDU FROM UYARI WHERE REFNO = 2").toString(), "H");

    // The work centre is neither shown nor passed to the pop-up; that it exists is enough for its
    // list to be reloaded once.
    Workday workday;
    QPointer<Tfanimsatici_msg> c = animsatici_msgAc("Bakım", 10, 3);
    c->btnOkundu->click();
    EXPECT_EQ(workday.lists, 1);
    EXPECT_EQ(value("SELECT OKUNDU FROM UYARI WHERE REFNO = 3").toString(), "E");
    // Both buttons must lead to deletion, not just hiding, so the pending deletes are carried out
    // before the pointers are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull() && b.isNull() && c.isNull());
}

} // namespace
