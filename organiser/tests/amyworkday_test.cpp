/*
 * Drives the daily work window through its tree, lists, menus and calendar, and checks both what
 * it shows and what it writes back to the tables. Each test inserts its rows first and opens the
 * window afterwards, because the tree, the group list and the calendar columns are expected to
 * reflect those rows as soon as it opens. The expected results take 15 March 2024 as today and
 * user 7, with person code P7, as the one signed in. Menu commands act on the current row of the
 * window's query, so tests place that row before triggering one. Where a command would open
 * another form, a scoped opener usually takes its place and records the options passed to it.
 */
#include "organiser/amyworkday.h"
#include "organiser/istakip.h"
#include "organiser/animsatici.h"
#include "organiser/registerforms.h"
#include "organiser/tests/workdaytables.h"

#include "core/session.h"
#include "core/tests/businessfixture.h"
#include "core/u4teklifpaket.h"
#include "framework/datagrid.h"
#include "framework/formregistry.h"
#include "framework/menutimers.h"
#include "framework/scheduler.h"
#include "testing/formopening.h"
#include "testing/workarea.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

using namespace vx;
using vx::testing::day;

namespace {

QDateTime saat(int h, int m = 0) { return QDateTime(QDate(1899, 12, 30), QTime(h, m)); }

// Shared ground of the tests: the tables, the users and their rights, and helpers that insert rows
// and read the window back as plain strings, so that a whole list can be compared in one
// expectation.
class WorkdayTest : public vx::testing::BusinessTest {
protected:
    // Users 7 and 8 have a person row, 9 has none. User 7 has one address in KULLAN (yedi@) and
    // another in PERS (p7@), which lets the mail tests tell the sender's address from the
    // receiver's. The YETKI row with "E" is what allows user 7 to open the window.
    WorkdayTest()
        : BusinessTest(vx::testing::workdayTables())
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0650','0655')");
        vx::testing::copyWorkdayLayouts(db());
        registerOrganiserForms();
        insert("KULLAN", {{"KNO", "7"}, {"EMAIL", "yedi@firma.com"}});
        insert("KULLAN", {{"KNO", "8"}});
        insert("KULLAN", {{"KNO", "9"}});
        insert("PERS", {{"PKODU", "P7"}, {"KNO", "7"}, {"EMAIL1", "p7@firma.com"}, {"CKP", "K"}});
        insert("PERS", {{"PKODU", "P8"}, {"KNO", "8"}, {"EMAIL1", "p8@firma.com"}});
        insert("YETKI", {{"KNO", "7"}, {"MODUL", "M_MYWORKDAY"}, {"YETKI", "E"}});
        scope.user("7");
    }
    ~WorkdayTest() override
    {
        // The windows are collected before the first one is deleted. Deleting one may take another
        // with it; its QPointer then turns null, and deleting null does nothing.
        QList<QPointer<QWidget>> acik;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Tfamyworkday*>(w) || w->inherits("vx::Tfistakip") || w->inherits("vx::Tfanimsatici_msg")) acik << w;
        for (const QPointer<QWidget>& w : acik) delete w.data();
    }
    // Takes a single right from user 7 by a YETKIH row with "H". The tests insert no row for a
    // right that is granted, so a right without a row counts as given.
    void hakYok(const char* kod) { insert("YETKIH", {{"KNO", "7"}, {"MODUL", "M_MYWORKDAY"}, {"YETKIKODU", kod}, {"YETKI", "H"}}); }
    // Inserts one reminder. SAAT is 09:00 plus the number in minutes (number 5 gives 09:05), so
    // reminders of one day sort by their numbers as long as these stay below 60. A null okundu is
    // for rows that were not marked at all, which the window counts as unread.
    void uyari(int no, const char* kno, const QDateTime& tarih, const char* grup, const char* okundu = "H",
               const Params& ek = {})
    {
        Params p{{"REFNO", no}, {"KNO", kno}, {"TARIH", tarih}, {"GRUP", grup}, {"OKUNDU", okundu},
                 {"ACIKLAMA", QStringLiteral("Uyarı %1").arg(no)}, {"SAAT", saat(9, no % 60)}};
        // The extra columns are appended, not merged, so ek should name columns that p does not
        // hold yet, such as SAAT2 or REFFNO.
        for (const auto& e : ek) p.push_back(e);
        insert("UYARI", p);
    }
    Tfamyworkday* ac()
    {
        Tfamyworkday* f = amyworkdayAc();
        return f;
    }
    // Reads one column of the list now shown, from the first row to the last. It leaves the query
    // on the first row, so a test that needs another row must call setRecNo after this and not
    // before. A window without a query gives an empty list.
    static QStringList liste(Tfamyworkday* f, const char* alan = "REFNO")
    {
        QStringList r;
        if (!f->qry) return r;
        for (f->qry->First(); !f->qry->Eof(); f->qry->Next()) r << f->qry->FieldByName(QLatin1String(alan)).asString();
        f->qry->First();
        return r;
    }
    // Finds a command by its exact caption. A caption that differs in one character gives nullptr.
    static QAction* komut(QMenu* m, const QString& baslik)
    {
        for (QAction* a : m->actions())
            if (a->text() == baslik) return a;
        return nullptr;
    }
    // The captions of the tree from top to bottom, a parent before its children, with "*" after a
    // bold one: a bold "Bugün (2)" comes out as "Bugün (2)*".
    static QStringList dugumler(Tfamyworkday* f)
    {
        QStringList r;
        for (QTreeWidgetItemIterator it(f->tvNav); *it; ++it)
            r << (*it)->text(0) + ((*it)->font(0).bold() ? QStringLiteral("*") : QString());
        return r;
    }
};

// Today's count is 2: reminder 3 is read and 7 belongs to user 8. "Bugüne kadar" leaves today out
// and counts reminder 4, whose OKUNDU is null. "Yarın" takes in whatever lies after today, so 1
// May counts along with 16 March. Reminder 2 carries 14:00 in its TARIH and still belongs to
// today.
TEST_F(WorkdayTest, TreeCountsUnreadRemindersAndPhoneNotes)
{
    uyari(1, "7", day(2024, 3, 15), "Pazarlama");
    uyari(2, "7", QDateTime(QDate(2024, 3, 15), QTime(14, 0)), "Kalite");
    uyari(3, "7", day(2024, 3, 15), "Kalite", "E"); // read
    uyari(4, "7", day(2024, 3, 1), "Kalite", nullptr);
    uyari(5, "7", day(2024, 3, 16), "Kalite");
    uyari(6, "7", day(2024, 5, 1), "Kalite");
    uyari(7, "8", day(2024, 3, 15), "Kalite"); // another user's
    insert("ISTAKIPTEL", {{"REFNO", 1}, {"PKODU", "P7"}, {"OKUNDU", "H"}, {"TARIH", day(2024, 3, 14)}});
    insert("ISTAKIPTEL", {{"REFNO", 2}, {"PKODU", "P7"}, {"OKUNDU", "E"}, {"TARIH", day(2024, 3, 14)}});
    insert("ISTAKIPTEL", {{"REFNO", 3}, {"PKODU", "P8"}, {"TARIH", day(2024, 3, 14)}});
    // 101 receivers, two more than the tree takes. The number is padded to three digits so that
    // text order equals number order and the cut falls after R098.
    for (int i = 0; i < 101; ++i)
        insert("ISTAKIP", {{"REFNO", i + 1}, {"GALAN", QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0'))}});
    Tfamyworkday* f = ac();
    ASSERT_NE(f, nullptr);
    // The positions follow from the order of the tree: four reminder lines at 0 to 3, "Görevler"
    // at 4, the 99 receivers at 5 to 103, and the calendar and phone notes from 104.
    const QStringList d = dugumler(f);
    EXPECT_EQ(d.mid(0, 4), (QStringList{"Uyarılar", "Bugün (2)*", "Bugüne kadar (1)*", "Yarın (2)*"}));
    EXPECT_EQ(d[4], "Görevler");
    EXPECT_EQ(d[5], "R000");
    EXPECT_EQ(d[103], "R098"); // at most 99 receivers
    EXPECT_EQ(d.mid(104), (QStringList{"Takvim", "Günlük", "Haftalık", "Aylık", "Telefon Notları (1)*"}));
    // "Bugün" is selected and lists today's unread reminders in time order.
    EXPECT_EQ(f->tvNav->currentItem()->text(0), "Bugün (2)");
    EXPECT_EQ(liste(f), (QStringList{"1", "2"}));
}

// Checks the day range, the ticked groups and the unread/all choice together. Reminder 3 has a
// null OKUNDU and must appear among the unread; reminder 7 is another user's and must stay out in
// all cases.
TEST_F(WorkdayTest, ReminderListFollowsRangeGroupsAndFilter)
{
    uyari(1, "7", day(2024, 3, 15), "Pazarlama");
    uyari(2, "7", day(2024, 3, 15), "Kalite", "E");
    uyari(3, "7", day(2024, 3, 15), "Kalite", nullptr);
    uyari(4, "7", day(2024, 3, 10), "Kalite");
    uyari(5, "7", day(2024, 3, 16), "Pazarlama");
    uyari(6, "7", day(2025, 1, 1), "Kalite");
    uyari(7, "8", day(2024, 3, 15), "Kalite");
    Tfamyworkday* f = ac();
    ASSERT_NE(f, nullptr);
    struct Case {
        const char* name;
        Tfamyworkday::GunAraligi aralik;
        bool tumu;
        QStringList isaretsiz;
        QStringList beklenen;
    };
    // With both groups unticked the list must be empty, not unfiltered. "Yarin" has no upper end:
    // reminder 6, dated 2025, is in it.
    const Case cases[] = {
        {"today, unread", Tfamyworkday::Bugun, false, {}, {"1", "3"}},
        {"today, all", Tfamyworkday::Bugun, true, {}, {"1", "2", "3"}},
        {"today, Kalite only", Tfamyworkday::Bugun, true, {"Pazarlama"}, {"2", "3"}},
        {"no group ticked", Tfamyworkday::Bugun, true, {"Pazarlama", "Kalite"}, {}},
        {"before today", Tfamyworkday::BugunekKadar, false, {}, {"4"}},
        {"every day after today", Tfamyworkday::Yarin, false, {}, {"5", "6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f->cbListe->setCurrentIndex(c.tumu ? 1 : 0);
        // Every item is set again, ticked or not, because the window is shared by the cases and
        // would otherwise keep the ticks of the one before.
        for (int i = 0; i < f->lbGruplar->count(); ++i) {
            QListWidgetItem* it = f->lbGruplar->item(i);
            it->setCheckState(c.isaretsiz.contains(it->text()) ? Qt::Unchecked : Qt::Checked);
        }
        f->uyari_refresh(c.aralik, false);
        EXPECT_EQ(liste(f), c.beklenen);
    }
}

// The display texts are checked here, not the field values: the reminder shows its time as hours
// and minutes, and the phone note shows its day and time in a single column.
TEST_F(WorkdayTest, ListsShowDatesAndTimesAsTheTableHoldsThem)
{
    uyari(5, "7", day(2024, 3, 15), "Kalite");
    insert("ISTAKIPTEL", {{"REFNO", 12}, {"PKODU", "P7"}, {"OKUNDU", "H"},
                          {"TARIH", QDateTime(QDate(2024, 3, 14), QTime(16, 45))}});
    Tfamyworkday* f = ac();
    ASSERT_NE(f, nullptr);
    // The text in the first row of the named column. A missing column gives a text such as "<SAAT
    // yok>", so the failure message names it instead of reading an invalid index.
    const auto hucre = [](DataGrid* g, const char* alan) {
        const int c = g->columnOf(QLatin1String(alan));
        return c < 0 ? QStringLiteral("<%1 yok>").arg(QLatin1String(alan)) : g->model()->index(0, c).data(Qt::DisplayRole).toString();
    };
    EXPECT_TRUE(hucre(f->gridUyari, "TARIH").startsWith("15.03.2024")) << hucre(f->gridUyari, "TARIH").toStdString();
    EXPECT_EQ(hucre(f->gridUyari, "SAAT"), "09:05");
    f->telefonnot_refresh();
    EXPECT_EQ(hucre(f->gridTelefon, "TARIH"), "14.03.2024 16:45");
}

TEST_F(WorkdayTest, GroupPicturesAndReadMark)
{
    // The letter expected for each group. Several groups share one, and "Kredi" has none.
    const std::pair<const char*, const char*> gruplar[] = {
        {"Takvim", "T"}, {"Çek", "F"}, {"Fatura", "F"}, {"Teklif", "F"}, {"Bakım", "B"}, {"BakımSöz", "B"},
        {"Pazarlama", "P"}, {"Kalite", "P"}, {"Görev", "P"}, {"Doğum Günü", "D"}, {"Garanti", "G"}, {"Kredi", ""}};
    int no = 0;
    for (const auto& [g, r] : gruplar) uyari(++no, "7", day(2024, 3, 15), g);
    // The thirteenth row is a "Takvim" reminder that has been read. It must show "R" and not "T",
    // so the read mark goes before the group's letter.
    uyari(++no, "7", day(2024, 3, 15), "Takvim", "E");
    Tfamyworkday* f = ac();
    ASSERT_NE(f, nullptr);
    f->cbListe->setCurrentIndex(1);
    QStringList beklenen;
    for (const auto& [g, r] : gruplar) beklenen << QString::fromUtf8(r);
    beklenen << "R";
    EXPECT_EQ(liste(f, "XGRUPRESIM"), beklenen);

    // "Okundu" marks the row read and stands on the one that followed it.
    f->cbListe->setCurrentIndex(0);
    // Back in the unread list the row number equals the reminder number, so row 2 is reminder 2.
    // Once it is marked it drops out, reminder 3 becomes the current row, and 11 of the 12 unread
    // ones are left.
    f->qry->setRecNo(2);
    komut(f->pmUyari, "Okundu")->trigger();
    EXPECT_EQ(value("SELECT OKUNDU FROM UYARI WHERE REFNO=2").toString(), "E");
    EXPECT_EQ(f->qry->FieldByName("REFNO").asInteger(), 3);
    EXPECT_EQ(liste(f).size(), 11);
}

// Follows tasks from the tree node of their receiver through the list and its state commands to
// the mail. Of the three ISISLAH codes only "K" becomes a command; "A" and "*" are not offered.
TEST_F(WorkdayTest, TaskListStateChangeAndMail)
{
    insert("OKOD", {{"FALAN", "ISISLAH"}, {"OKOD", "A"}, {"ACIKLAMA", "Açık"}});
    insert("OKOD", {{"FALAN", "ISISLAH"}, {"OKOD", "K"}, {"ACIKLAMA", "Kapandı"}});
    insert("OKOD", {{"FALAN", "ISISLAH"}, {"OKOD", "*"}, {"ACIKLAMA", "Yıldız"}});
    insert("KULLANH", {{"KNO", "7"}, {"YETKIKODU", "Y1"}});
    // GALAN has to stay the first pair, because the lambda below replaces the receiver by
    // position, through p[0].
    const Params ortak{{"GALAN", "P8"}, {"GVEREN", "P7"}, {"KODU", "C1"}, {"ONCELIKKOD", "Yüksek"}};
    auto gorev = [&](int no, const QDateTime& bas, const QVariant& islah, const QVariant& yetki, const char* galan = "P8") {
        Params p = ortak;
        p[0].second = galan;
        p.push_back({"REFNO", no});
        p.push_back({"BASTAR", bas});
        p.push_back({"ISLAH", islah});
        p.push_back({"YETKIKODU", yetki});
        p.push_back({"GOREV", QStringLiteral("Teklif hazırlanacak ve müşteriye gönderilecek %1").arg(no)});
        insert("ISTAKIP", p);
    };
    // Under P8 the full list is 2, 3, 1, in order of BASTAR. Task 4 stays out because the user
    // holds authority code Y1 and not Y2, task 5 because its receiver is P7. A null state and the
    // unlisted "B" both count as open and show "A"; only "K" is closed.
    gorev(1, day(2024, 3, 12), QVariant(), QVariant());
    gorev(2, day(2024, 3, 10), "B", "Y1");
    gorev(3, day(2024, 3, 11), "K", QVariant());
    gorev(4, day(2024, 3, 9), "A", "Y2"); // not the user's authority code
    gorev(5, day(2024, 3, 9), "A", QVariant(), "P7");
    Tfamyworkday* f = ac();
    ASSERT_NE(f, nullptr);
    QStringList durumlar;
    for (QAction* a : f->durumKomutlari) durumlar << a->text();
    EXPECT_EQ(durumlar, QStringList{"K-Kapandı"});
    ASSERT_TRUE(f->dugumSec(Tfamyworkday::dGorev, 0, "P8"));
    EXPECT_EQ(f->pcListe->currentWidget(), f->gridGorev);
    EXPECT_EQ(liste(f), (QStringList{"2", "1"}));
    EXPECT_EQ(liste(f, "XDURUMRESIM"), (QStringList{"A", "A"}));
    f->cbListe->setCurrentIndex(1);
    EXPECT_EQ(liste(f), (QStringList{"2", "3", "1"}));
    EXPECT_EQ(liste(f, "XDURUMRESIM"), (QStringList{"A", "K", "A"}));

    // The state of an open task changes; a closed one keeps its own.
    f->qry->setRecNo(2);
    f->gorevDurumu("K");
    EXPECT_EQ(value("SELECT ISLAH FROM ISTAKIP WHERE REFNO=3").toString(), "K");
    // Row 1 is task 2. The full list keeps it after it is closed, and the window moves on to the
    // next row, task 3.
    f->qry->setRecNo(1);
    f->durumKomutlari[0]->trigger();
    EXPECT_EQ(value("SELECT ISLAH FROM ISTAKIP WHERE REFNO=2").toString(), "K");
    EXPECT_EQ(f->qry->FieldByName("REFNO").asInteger(), 3);

    // The mail to the receiver.
    QStringList kayit;
    // Takes the place of the mail form while it is in scope. It notes the options and returns no
    // window, so the test reads what would have filled the mail.
    ScopedFormOpener mail(QStringLiteral("Tfmailsend"), [&](const FormOptions& o) -> QWidget* {
        const QStringList kod = o.ek.value("Kodlar").toStringList();
        const QStringList ad = o.ek.value("Adlar").toStringList();
        const QStringList adres = o.ek.value("Adresler").toStringList();
        const QString gonderen = o.ek.value("Gonderen").toString();
        const QString konu = o.ek.value("Konu").toString();
        const QString govde = o.ek.value("Govde").toString();
        kayit << kod.join(',') << ad.join(',') << adres.join(',') << gonderen << konu << govde;
        return nullptr;
    });
    // Row 3 is task 1. Its subject carries the task number and the first 30 characters of the
    // text, which end inside "müşteriye". The receiver's address is EMAIL1 of P8, the sender's is
    // EMAIL of user 7. C1 has no KART row in this test, and its name is expected to be empty.
    f->qry->setRecNo(3);
    komut(f->pmGorev, "İlgiliye Mail Gönder")->trigger();
    EXPECT_EQ(kayit.join('|').toStdString(), (QStringList{"C1", "", "p8@firma.com", "yedi@firma.com",
                                  "(Görev No: 1)  Teklif hazırlanacak ve müşteri",
                                  " Görev: Teklif hazırlanacak ve müşteriye gönderilecek 1\r\n Müşteri: C1\r\n"
                                  " Başl.Tarihi: 12.03.2024\r\n Öncelik: Yüksek\r\n İşin Sahibi: P8\r\n Yönlendiren: P7"}.join('|').toStdString()));
}

// Phone notes run from the newest to the oldest: 2 (15 March), 1 (14 March), 3 (13 March). The
// unread list drops note 2 and keeps note 3, which has no OKUNDU value. Note 4 belongs to P8 and
// does not appear.
TEST_F(WorkdayTest, PhoneNotesListAndMail)
{
    insert("KART", {{"KODU", "C1"}, {"FIRMA", "Anadolu Ltd"}});
    insert("ISTAKIPTEL", {{"REFNO", 1}, {"PKODU", "P7"}, {"KODU", "C1"}, {"TARIH", QDateTime(QDate(2024, 3, 14), QTime(10, 30))},
                          {"ACIL", "E"}, {"OKUNDU", "H"}, {"ACIKLAMA", "Sözleşme yenilemesi için geri aranacak"},
                          {"ARAYAN", "Ali Veli"}, {"ARAYANTEL", "0212 555"}});
    insert("ISTAKIPTEL", {{"REFNO", 2}, {"PKODU", "P7"}, {"TARIH", day(2024, 3, 15)}, {"OKUNDU", "E"}});
    insert("ISTAKIPTEL", {{"REFNO", 3}, {"PKODU", "P7"}, {"TARIH", day(2024, 3, 13)}});
    insert("ISTAKIPTEL", {{"REFNO", 4}, {"PKODU", "P8"}, {"TARIH", day(2024, 3, 13)}});
    Tfamyworkday* f = ac();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->dugumSec(Tfamyworkday::dTelefon));
    EXPECT_EQ(liste(f), (QStringList{"1", "3"}));
    EXPECT_EQ(liste(f, "XFIRMA"), (QStringList{"Anadolu Ltd", ""}));
    EXPECT_EQ(liste(f, "XACILRESIM"), (QStringList{"E", ""}));
    f->cbListe->setCurrentIndex(1);
    EXPECT_EQ(liste(f), (QStringList{"2", "1", "3"}));

    QStringList kayit;
    ScopedFormOpener mail(QStringLiteral("Tfmailsend"), [&](const FormOptions& o) -> QWidget* {
        const QStringList kod = o.ek.value("Kodlar").toStringList();
        const QStringList adres = o.ek.value("Adresler").toStringList();
        const QString gonderen = o.ek.value("Gonderen").toString();
        const QString konu = o.ek.value("Konu").toString();
        const QString govde = o.ek.value("Govde").toString();
        kayit << kod.join(',') << adres.join(',') << gonderen << konu << govde;
        return nullptr;
    });
    // Row 2 of the full list is note 1. Its subject puts the urgent mark before the first 30
    // characters of the text, and the cut falls just after the space that follows "geri".
    f->qry->setRecNo(2);
    komut(f->pmTelefon, "İlgiliye Mail Gönder")->trigger();
    EXPECT_EQ(kayit.join('|').toStdString(), (QStringList{"C1", "p7@firma.com", "yedi@firma.com", "Telefon Notu:! ACİL ! Sözleşme yenilemesi için geri ",
                                  " Not: Sözleşme yenilemesi için geri aranacak\r\n Arayan: Ali Veli\r\n C.H.Kodu: C1\r\n"
                                  " Arayan Tel: 0212 555\r\n Tarih: 14.03.2024 10:30:00"}.join('|').toStdString()));
    // "Okundu"
    f->cbListe->setCurrentIndex(0);
    // Changing the filter has reloaded the list, and the command acts on its first row, note 1.
    // Note 3 is then the only unread one left.
    komut(f->pmTelefon, "Okundu")->trigger();
    EXPECT_EQ(value("SELECT OKUNDU FROM ISTAKIPTEL WHERE REFNO=1").toString(), "E");
    EXPECT_EQ(liste(f), QStringList{"3"});
}

// Every open routine a reminder can reach, recorded.
struct Kayitci {
    // One entry for each recorded opening, so a form opened twice or a second form opened besides
    // the right one shows up as an extra entry.
    QStringList calls;
    // Deletes the openers, which live on the heap because they must outlast the call that
    // registers them. A Kayitci must not be copied: both copies would delete the same openers, and
    // the recording lambdas keep pointing at the first object.
    std::vector<std::function<void()>> geri;
    // A declared form's opener, recorded with the options it was asked with.
    void form(const char* formClass, std::function<void(const FormOptions&)> f)
    {
        auto* s = new ScopedFormOpener(QString::fromLatin1(formClass), [f](const FormOptions& o) -> QWidget* {
            f(o);
            return nullptr;
        });
        geri.push_back([s] { delete s; });
    }
    // A declared form by name: its name, its fixed filter with the values it binds, and what
    // `ek` picks out of its options.
    void form(const char* sinif, const char* ad, std::function<QString(const FormOptions&)> ek = {})
    {
        // ad is kept as a bare pointer, so it has to be a string literal or something else that
        // outlives the recorder.
        auto* s = new ScopedFormOpener(QString::fromLatin1(sinif), [this, ad, ek](const FormOptions& o) -> QWidget* {
            QStringList parca{QString::fromUtf8(ad), vx::testing::boundFilter(o), ek ? ek(o) : QString()};
            // Empty parts are dropped before joining, so a form opened without a filter gives
            // "detay 5" with single spaces. An empty text equals QString() here, so it goes as
            // well as a null one.
            parca.removeAll(QString());
            calls << parca.join(u' ');
            return nullptr;
        });
        geri.push_back([s] { delete s; });
    }
    ~Kayitci()
    {
        for (auto& g : geri) g();
    }
};

// Runs one reminder per case through uyariKaydiAc and compares the recorded opening. The group
// chooses the form; REFFTUR and the filled reference columns choose the record. Where the
// reference is missing, many groups fall back to the reminder's own detail form, while some open
// nothing.
TEST_F(WorkdayTest, ARemindersRecordOpensByItsGroupAndReference)
{
    // Makes "SAT" the name of the root group, so that a reminder of that group with REFFTUR
    // BOLGEKODU leads to the region form.
    param("ROOT_GRP", "SAT");
    insert("BTAKIPM", {{"BTAKIPMNO", 40}, {"KB", "S"}});
    // The apostrophe in the code shows that the key reaches the form as a bound value: the filter
    // text stays KODU=:KODU and C'1 arrives beside it.
    insert("KART", {{"KODU", "C'1"}, {"CKP", "K"}});
    insert("PERS", {{"PKODU", "P9"}, {"CKP", "S"}});
    insert("STKFIS", {{"FISNO", 50}, {"FISTURU", "Satış"}});
    insert("STKFIS", {{"FISNO", 51}, {"FISTURU", "Sayım"}});
    insert("KRH", {{"REFNO", 60}, {"KREDIKODU", "KR1"}});
    Kayitci k;
    auto& c = k.calls;
    k.form("Tfanimsatici_m", "detay", [](const FormOptions& o) { return QString::number(o.no); });
    k.form("Tfarz_b", "arz_b");
    k.form("Tfbtakip", "btakip", [](const FormOptions& o) { return o.ek.value("Tur").toString(); });
    k.form("Tfcekmkart", [&](const FormOptions& o) { c << QStringLiteral("cekmkart %1").arg(o.no); });
    // The option is spelled kartTipi here and KartTipi for the person form below. Keys are
    // case-sensitive, so the two spellings must be kept apart.
    k.form("Tfcarikart2", "carikart2", [](const FormOptions& o) { return o.ek.value("kartTipi").toString(); });
    k.form("Tfpers", "pers", [](const FormOptions& o) { return o.ek.value("KartTipi").toString(); });
    k.form("Turetimhar", [&](const FormOptions& o) {
        c << QStringLiteral("furetimhar %1 %2 %3").arg(o.tur, o.ekran).arg(o.no);
    });
    k.form("Tfteknikt", "teknikt");
    k.form("Tfsikayet", "sikayet");
    k.form("Tfkalite_duzonleyicifaaliyet", "dof");
    k.form("Tfgorusmeler", "gorusmeler", [](const FormOptions& o) { return o.kod; });
    // Gives "undated" only if a Tarih option was passed and holds no valid date. A call without
    // the option adds nothing to the entry, so the two can be told apart.
    k.form("Tfteklif", "teklif", [](const FormOptions& o) {
        return o.ek.contains("Tarih") && !o.ek.value("Tarih").toDateTime().isValid() ? QStringLiteral("undated")
                                                                                     : QString();
    });
    k.form("Tfrootbolge", "rootbolge");
    k.form("TfKredi_OdmPln", [&](const FormOptions& o) { c << "kredi " + o.ek.value("KREDIKODU").toString(); });

    struct Case {
        const char* grup;
        Params ek;
        QString beklenen;
    };
    // An empty expectation means that nothing may open, not even the detail form; %1 stands for
    // the reminder's own number, so the fifth case expects "detay 5". Where two references are
    // filled, one has priority: "Kalite" with SKREFNO 31 and REFFNO 32 opens 31. Slip 50, a sale,
    // opens with type 04 and screen 0050, while slip 51, a count, opens nothing.
    const Case cases[] = {
        {"Araç", {{"KODU", "C1"}}, ""},
        {"A.Servis Fat", {{"FISNO", 5}}, ""},
        {"Servis Fişi", {{"FISNO", 77}}, "arz_b AFIS=:AFIS [77]"},
        {"Bakım", {{"REFFTUR", "BTAKIPMNO"}, {"REFFNO", 40}}, "btakip BTAKIPMNO=:BTAKIPMNO [40] K"},
        {"BakımSöz", {{"REFFTUR", "BTAKIPHNO"}, {"REFFNO", 40}}, "detay %1"},
        {"Çek", {{"EREFNO", 12}}, "cekmkart 12"},
        {"Çek", {}, "detay %1"},
        {"Doğum Günü", {{"KODU", "C'1"}}, "carikart2 KODU=:KODU [C'1] K"},
        {"Doğum Günü", {}, "detay %1"},
        {"Doğum Günü", {{"REFFTUR", "PKODUDTARIH"}, {"PKODU", "P9"}}, "pers PKODU=:PKODU [P9] S"},
        {"Doğum Günü", {{"REFFTUR", "PKODUDTARIH"}, {"KODU", "C'1"}}, "detay %1"},
        {"Fatura", {{"FISNO", 50}}, "furetimhar 04 0050 50"},
        {"Fatura", {{"FISNO", 51}}, ""},
        {"Fatura", {}, "detay %1"},
        {"Garanti", {{"KODU", "C1"}, {"SISNO", "S1"}}, "teknikt KODU=:KODU AND SISNO=:SISNO [C1,S1]"},
        {"Teknik", {{"KODU", "C1"}}, "detay %1"},
        {"Kalite", {{"SKREFNO", 31}, {"REFFTUR", "SIKAYETREFNO"}, {"REFFNO", 32}}, "sikayet REFNO=:REFNO [31]"},
        {"Kalite", {{"REFFTUR", "SIKAYETREFNO"}, {"REFFNO", 32}}, "sikayet REFNO=:REFNO [32]"},
        {"Kalite", {{"REFFNO", 32}}, "detay %1"},
        {"Kalite-Döf", {{"REFFTUR", "DOFREFNO"}, {"REFFNO", 8}}, "dof REFNO=:REFNO [8]"},
        {"Kalite-Döf", {}, "detay %1"},
        {"Pazarlama", {{"KODU", "C'1"}}, "carikart2 KODU=:KODU [C'1] K"},
        {"Pazarlama", {}, "detay %1"},
        {"Takvim", {{"REFFTUR", "GORUSNO"}, {"REFFNO", 9}, {"KODU", "C1"}}, "gorusmeler GORUSNO=:GORUSNO [9] C1"},
        {"Takvim", {}, ""},
        {"Teklif", {{"EREFNO", 70}}, "teklif FISNO=:FISNO [70] undated"},
        {"Teklif Hat.", {}, "detay %1"},
        {"SAT", {{"REFFTUR", "BOLGEKODU"}, {"KODU", "B'1"}}, "rootbolge BOLGEKODU=:BOLGEKODU [B'1]"},
        {"SAT", {{"KODU", "B1"}}, "detay %1"},
        {"Kredi", {{"REFFTUR", "KRHREFNO"}, {"REFFNO", 60}}, "kredi KR1"},
        {"Kredi", {}, "detay %1"},
        {"Egitim", {{"REFFNO", 3}}, ""},
        {"Görev", {}, ""},
    };
    int no = 0;
    for (const Case& cs : cases) uyari(++no, "7", day(2024, 3, 15), cs.grup, "H", cs.ek);
    Tfamyworkday* f = ac();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(liste(f).size(), int(std::size(cases)));
    std::map<int, const Case*> byNo;
    no = 0;
    // The cases are found by reminder number, so the check does not depend on the order in which
    // the list shows them.
    for (const Case& cs : cases) byNo[++no] = &cs;
    for (f->qry->First(); !f->qry->Eof(); f->qry->Next()) {
        const int r = f->qry->FieldByName("REFNO").asInteger();
        const Case& cs = *byNo[r];
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(r).arg(QString::fromUtf8(cs.grup)).toStdString());
        c.clear();
        // The row is noted and set again after the opening, so the walk continues from the same
        // reminder wherever the call left the query.
        const int recno = f->qry->RecNo();
        f->uyariKaydiAc();
        f->qry->setRecNo(recno);
        // For an expectation without %1, arg() returns the text unchanged and only logs a warning.
        EXPECT_EQ(c, cs.beklenen.isEmpty() ? QStringList() : QStringList{cs.beklenen.arg(r)});
    }
}

// No opener is registered here, so the real task window opens. The test finds it among the
// top-level windows, and the fixture's destructor deletes it. The task number 44 must arrive as
// the single bound parameter of the fixed filter.
TEST_F(WorkdayTest, ATaskReminderOpensItsTask)
{
    insert("ISTAKIP", {{"REFNO", 44}, {"GOREV", "Ara"}, {"GALAN", "P7"}});
    uyari(1, "7", day(2024, 3, 15), "Görev", "H", {{"REFFTUR", "ISTAKIPREFNO"}, {"REFFNO", 44}});
    Tfamyworkday* f = ac();
    ASSERT_NE(f, nullptr);
    f->uyariKaydiAc();
    Tfistakip* t = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<Tfistakip*>(w)) t = x;
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->SabitFiltre.startsWith("REFNO=:REFNO")) << t->SabitFiltre.toStdString();
    ASSERT_EQ(t->SabitParametreler.size(), 1u);
    EXPECT_EQ(t->SabitParametreler[0].second.toLongLong(), 44);
}

// Each case takes away some rights, tries one write in the calendar, and compares both its return
// value and the table with what is allowed. INS, UPD and DEL cover the user's own column; another
// user's column needs KNO_UPD as well.
TEST_F(WorkdayTest, CalendarWritesUnderEachRight)
{
    struct Case {
        const char* name;
        QStringList yok; // rights taken away
        // The action and the user whose column it is aimed at: "tasi8" moves the event of user 8.
        const char* islem;
        bool yazildi;
    };
    const Case cases[] = {
        {"new in own column", {}, "ekle7", true},
        {"new without INS", {"INS"}, "ekle7", false},
        {"new in another column", {"KNO_UPD"}, "ekle8", false},
        {"new in another column with KNO_UPD", {}, "ekle8", true},
        {"move own", {}, "tasi7", true},
        {"move own without UPD", {"UPD"}, "tasi7", false},
        {"move another's without KNO_UPD", {"KNO_UPD"}, "tasi8", false},
        {"move another's", {}, "tasi8", true},
        {"delete own", {}, "sil7", true},
        {"delete without DEL", {"DEL"}, "sil7", false},
        {"delete another's without KNO_UPD", {"KNO_UPD"}, "sil8", false},
        {"delete another's", {}, "sil8", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database. PARL2 is emptied too, because closing the window writes
        // the ticked users back there and the next case inserts them anew.
        db().exec("DELETE FROM UYARI");
        db().exec("DELETE FROM YETKIH");
        db().exec("DELETE FROM PARL2");
        for (const QString& h : c.yok) hakYok(h.toUtf8().constData());
        insert("PARL2", {{"KNO", "7"}, {"PARGRP", "GIT_CHKBX"}, {"PARKOD", "7"}, {"PARDATA", "7"}});
        insert("PARL2", {{"KNO", "7"}, {"PARGRP", "GIT_CHKBX"}, {"PARKOD", "8"}, {"PARDATA", "8"}});
        uyari(1, "7", day(2024, 3, 15), "Takvim", "H", {{"SAAT2", saat(10)}});
        uyari(2, "8", day(2024, 3, 15), "Takvim", "H", {{"SAAT2", saat(11)}});
        uyari(3, "9", day(2024, 3, 15), "Takvim"); // not ticked: no column
        uyari(4, "7", day(2024, 4, 15), "Takvim"); // another month
        Tfamyworkday* f = ac();
        ASSERT_NE(f, nullptr);
        Scheduler* s = f->takvim;
        ASSERT_EQ(s->resources().size(), 2);
        // Four reminders, two events: user 9 has no column, and the one of 15 April lies outside
        // the days shown.
        ASSERT_EQ(s->events().size(), 2);
        // The calendar gives its events ids of its own, so the id is looked up by the reminder
        // number in the event's fields; 0 means not found.
        auto olay = [&](int refno) {
            for (const SchedulerEvent& e : s->events())
                if (e.field("REFNO").toInt() == refno) return e.id;
            return 0;
        };
        const QString islem = QString::fromLatin1(c.islem);
        // Columns count from 1 in the order 7, 8. The reminder of user 7 is number 1 and that of
        // user 8 number 2, so the column number below also serves as the REFNO.
        const int kolon = islem.endsWith('7') ? 1 : 2;
        bool sonuc = false;
        if (islem.startsWith("ekle")) {
            sonuc = s->createEvent(QDateTime(QDate(2024, 3, 15), QTime(13, 0)), QDateTime(QDate(2024, 3, 15), QTime(14, 0)),
                                   "Müşteri ziyareti", kolon) > 0;
            // The numbers up to 4 are taken by the rows above, so REFNO>4 finds just the new one.
            // It must belong to the user of its column, unread and without a reference.
            const QStringList r = rows("SELECT KNO, GRUP, OKUNDU, ACIKLAMA, REFFNO, KODU FROM UYARI WHERE REFNO>4");
            EXPECT_EQ(r, c.yazildi ? QStringList{QStringLiteral("%1|Takvim|H|Müşteri ziyareti|0|").arg(kolon == 1 ? 7 : 8)}
                                   : QStringList());
        } else if (islem.startsWith("tasi")) {
            sonuc = s->moveEventTo(olay(kolon), QDateTime(QDate(2024, 3, 15), QTime(15, 30)), kolon);
            // SAAT is read back from the table, so a refused move has to leave the old time there:
            // 09:01 for reminder 1.
            const QDateTime t = parseDateText(value(QStringLiteral("SELECT SAAT FROM UYARI WHERE REFNO=%1").arg(kolon)).toString());
            EXPECT_EQ(t.time() == QTime(15, 30), c.yazildi) << t.toString().toStdString();
        } else {
            sonuc = s->deleteEvent(olay(kolon));
            EXPECT_EQ(count("UYARI"), c.yazildi ? 3 : 4);
        }
        EXPECT_EQ(sonuc, c.yazildi);
        // An open window would be handed back by the next opening, with what it had already
        // loaded. Closing it and letting the events run removes it first.
        f->close();
        QApplication::processEvents();
    }
}

// Reminder 3 has no user and 4 is not of the group "Takvim", so neither becomes an event. The 18th
// is a Monday and falls into the week after the 15th, so the week view still holds one event until
// the date is moved.
TEST_F(WorkdayTest, CalendarReadsTheShownDaysAndReloadsAfterAWrite)
{
    insert("PARL2", {{"KNO", "7"}, {"PARGRP", "GIT_CHKBX"}, {"PARKOD", "7"}, {"PARDATA", "7"}});
    uyari(1, "7", day(2024, 3, 15), "Takvim", "H", {{"SAAT2", saat(10)}});
    uyari(2, "7", day(2024, 3, 18), "Takvim");
    uyari(3, "", day(2024, 3, 15), "Takvim");
    uyari(4, "7", day(2024, 3, 15), "Kalite");
    Tfamyworkday* f = ac();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->dugumSec(Tfamyworkday::dTakvim, int(Scheduler::View::Day)));
    ASSERT_EQ(f->takvim->events().size(), 1);
    const SchedulerEvent e = f->takvim->events()[0];
    EXPECT_EQ(e.caption, "Uyarı 1");
    EXPECT_EQ(e.start, QDateTime(QDate(2024, 3, 15), QTime(9, 1)));
    EXPECT_EQ(e.end, QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    ASSERT_TRUE(f->dugumSec(Tfamyworkday::dTakvim, int(Scheduler::View::Week)));
    EXPECT_EQ(f->takvim->events().size(), 1);
    f->takvim->setDate(QDate(2024, 3, 18));
    ASSERT_EQ(f->takvim->events().size(), 1);
    EXPECT_EQ(f->takvim->events()[0].field("REFNO").toInt(), 2);
    // A write reloads the events 50 ms later.
    ASSERT_TRUE(f->takvim->resizeEventTo(f->takvim->events()[0].id, QDateTime(QDate(2024, 3, 18), QTime(11, 0))));
    // The row is changed behind the calendar's back. The old caption right after it shows that the
    // reload has not run yet, so no events may be processed between the resize and that check.
    db().exec("UPDATE UYARI SET ACIKLAMA='Değişti' WHERE REFNO=2");
    EXPECT_EQ(f->takvim->events()[0].caption, "Uyarı 2");
    // Longer than the 50 ms delay, and it lets the timer fire.
    QTest::qWait(120);
    EXPECT_EQ(f->takvim->events()[0].caption, "Değişti");
}

// Moving the week view back and forth: every event keeps its own number, user, column and
// times whatever the events of the week before carried; a copy taken earlier stays as it was.
TEST_F(WorkdayTest, CalendarEventsCarryTheirOwnNumberAndUserOnEveryWeek)
{
    insert("PARL2", {{"KNO", "7"}, {"PARGRP", "GIT_CHKBX"}, {"PARKOD", "7"}, {"PARDATA", "7"}});
    insert("PARL2", {{"KNO", "7"}, {"PARGRP", "GIT_CHKBX"}, {"PARKOD", "8"}, {"PARDATA", "8"}});
    uyari(11, "7", day(2024, 3, 13), "Takvim", "H", {{"SAAT2", saat(10)}});
    uyari(12, "8", day(2024, 3, 13), "Takvim", "H", {{"SAAT2", saat(10)}});
    uyari(13, "8", day(2024, 3, 14), "Takvim");
    uyari(21, "8", day(2024, 3, 20), "Takvim", "H", {{"SAAT2", saat(12, 30)}});
    uyari(22, "7", day(2024, 3, 21), "Takvim", "H", {{"SAAT2", saat(15)}});
    // An end of 00:00 lies before the start at 09:41, so the event is expected to end where it
    // starts. Reminder 13, with no SAAT2 at all, comes out the same way as 09:13-09:13.
    uyari(41, "7", day(2024, 4, 3), "Takvim", "H", {{"SAAT2", saat(0)}});
    Tfamyworkday* f = ac();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->dugumSec(Tfamyworkday::dTakvim, int(Scheduler::View::Week)));
    Scheduler* s = f->takvim;
    ASSERT_EQ(s->resources().size(), 2);
    // One line per event: number, user, column name, start and end. resource counts from 1, so 1
    // is taken off for the list, and an event without a column gives an empty name. Sorting makes
    // the comparison independent of the loading order.
    const auto olaylar = [s] {
        QStringList r;
        for (const SchedulerEvent& e : s->events())
            r << QStringLiteral("%1|%2|%3|%4-%5")
                     .arg(e.field("REFNO").toInt())
                     .arg(e.field("KNO").toString(),
                          e.resource >= 1 ? s->resources()[e.resource - 1].name : QString(),
                          e.start.toString("dd.MM hh:mm"), e.end.toString("hh:mm"));
        r.sort();
        return r;
    };
    const QStringList hafta1{"11|7|7|13.03 09:11-10:00", "12|8|8|13.03 09:12-10:00", "13|8|8|14.03 09:13-09:13"};
    const QStringList hafta2{"21|8|8|20.03 09:21-12:30", "22|7|7|21.03 09:22-15:00"};
    const QStringList hafta4{"41|7|7|03.04 09:41-09:41"};
    ASSERT_EQ(olaylar(), hafta1);
    // A copy by value, taken before the weeks change. Reloading the calendar must not reach into
    // its fields, which the last two checks confirm.
    const SchedulerEvent tutulan = s->events()[0];
    // The steps pass through an empty week, which must clear the earlier events, and then return
    // to weeks shown before. setDate loads at once, so the events are compared without waiting.
    const struct {
        QDate gun;
        QStringList beklenen;
    } adimlar[] = {{QDate(2024, 3, 20), hafta2}, {QDate(2024, 3, 27), {}}, {QDate(2024, 4, 3), hafta4},
                   {QDate(2024, 3, 20), hafta2}, {QDate(2024, 3, 13), hafta1}};
    for (const auto& a : adimlar) {
        SCOPED_TRACE(a.gun.toString(Qt::ISODate).toStdString());
        s->setDate(a.gun);
        EXPECT_EQ(olaylar(), a.beklenen);
    }
    EXPECT_EQ(tutulan.field("REFNO").toInt(), 11);
    EXPECT_EQ(tutulan.field("KNO").toString(), "7");
}

// The list holds users 7, 8 and 9 as items 0, 1 and 2. Ticking changes the columns at once, but
// the choice is compared in PARL2 after the window has closed: 8 is gone, 7 and 9 are there.
TEST_F(WorkdayTest, CalendarUsersAndClosingKeepTheTickedOnes)
{
    insert("PARL2", {{"KNO", "7"}, {"PARGRP", "GIT_CHKBX"}, {"PARKOD", "8"}, {"PARDATA", "8"}});
    {
        Tfamyworkday* f = ac();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->lbKullanicilar->count(), 3);
        EXPECT_EQ(f->takvim->resources().size(), 1);
        EXPECT_EQ(f->takvim->resources()[0].name, "8");
        f->lbKullanicilar->item(0)->setCheckState(Qt::Checked); // user 7
        f->lbKullanicilar->item(2)->setCheckState(Qt::Checked); // user 9
        f->lbKullanicilar->item(1)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(f->takvim->resources().size(), 2);
        // Turns null when the window is destroyed, which shows that closing deletes it and does
        // not just hide it.
        QPointer<Tfamyworkday> p(f);
        f->close();
        QApplication::processEvents();
        EXPECT_TRUE(p.isNull());
    }
    EXPECT_EQ(rows("SELECT PARKOD, PARDATA FROM PARL2 WHERE KNO='7' AND PARGRP='GIT_CHKBX' ORDER BY PARKOD"),
              (QStringList{"7|7", "9|9"}));
    // Without KNO_IZLE only the own column, and it cannot be changed.
    hakYok("KNO_IZLE");
    Tfamyworkday* f = ac();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->lbKullanicilar->count(), 1);
    EXPECT_EQ(f->lbKullanicilar->item(0)->text(), "7");
    EXPECT_FALSE(f->lbKullanicilar->item(0)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(f->takvim->resources().size(), 1);
}

TEST_F(WorkdayTest, OpeningNeedsTheRightAndReusesTheOpenOne)
{
    db().exec("DELETE FROM YETKI");
    insert("YETKI", {{"KNO", "7"}, {"MODUL", "M_MYWORKDAY"}, {"YETKI", "H"}});
    // A missing right refuses the opening silently: no window and no message.
    EXPECT_EQ(amyworkdayAc(), nullptr);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    db().exec("DELETE FROM YETKI");
    insert("YETKI", {{"KNO", "7"}, {"MODUL", "M_MYWORKDAY"}, {"YETKI", "E"}});
    // Opens through the hook that the menu timers use. The window is then looked up among the
    // top-level ones, and a second opening must return that same window.
    timerSeams().amyworkdayAc();
    QList<Tfamyworkday*> acik;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Tfamyworkday*>(w)) acik << f;
    ASSERT_EQ(acik.size(), 1);
    EXPECT_EQ(acik[0]->objectName(), "famyworkday");
    EXPECT_EQ(acik[0]->windowTitle(), "Günlük İş Takibi");
    EXPECT_EQ(amyworkdayAc(), acik[0]);
}

// With "E" a message window comes up for each of today's reminders; the one of 14 March gets none.
// With "H" none comes up.
TEST_F(WorkdayTest, TodaysRemindersPopUpWhenAsked)
{
    uyari(1, "7", day(2024, 3, 15), "Kalite");
    uyari(2, "7", day(2024, 3, 15), "Kalite");
    uyari(3, "7", day(2024, 3, 14), "Kalite");
    for (const char* deger : {"H", "E"}) {
        SCOPED_TRACE(deger);
        param("UYARI_GOSTER", deger);
        Tfamyworkday* f = ac();
        ASSERT_NE(f, nullptr);
        QStringList popups;
        QList<QPointer<QWidget>> sil;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<Tfanimsatici_msg*>(w)) {
                popups << QString::number(m->RefNo);
                sil << m;
            }
        // The message windows are deleted once the walk over the top-level windows is done, and
        // before the next value is tried, so they cannot be counted twice.
        for (const QPointer<QWidget>& w : sil) delete w.data();
        // The order of the top-level windows is not fixed, so the numbers are sorted before
        // comparing.
        popups.sort();
        EXPECT_EQ(popups, QString(deger) == "E" ? (QStringList{"1", "2"}) : QStringList());
        f->close();
        QApplication::processEvents();
    }
}

// Each list of the window opened in the work area shows its last column whole: the window is
// as wide as the widest list's columns.
TEST_F(WorkdayTest, EachListShowsItsLastColumnWhole)
{
    // One row for each of the three lists, all reachable by user 7; the task is found under the
    // receiver node P7.
    uyari(1, "7", day(2024, 3, 15), "Kalite");
    insert("ISTAKIP", {{"REFNO", 1}, {"GALAN", "P7"}, {"GVEREN", "P8"}, {"GOREV", "Teklif hazırla"}, {"BASTAR", day(2024, 3, 9)}});
    insert("ISTAKIPTEL", {{"REFNO", 1}, {"PKODU", "P7"}, {"OKUNDU", "H"}, {"TARIH", day(2024, 3, 14)}});
    QMdiArea area;
    Tfamyworkday* f = ac();
    ASSERT_NE(f, nullptr);
    vx::testing::showInWorkArea(area, f);
    const struct {
        int dugum, aralik;
        const char* anahtar;
        DataGrid* grid;
    } cases[] = {{Tfamyworkday::dUyari, Tfamyworkday::Bugun, "", f->gridUyari},
                 {Tfamyworkday::dGorev, 0, "P7", f->gridGorev},
                 {Tfamyworkday::dTelefon, 0, "", f->gridTelefon}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grid->objectName().toStdString());
        ASSERT_TRUE(f->dugumSec(c.dugum, c.aralik, QString::fromLatin1(c.anahtar)));
        // Lets the pending layout work finish, so the column widths and positions below are the
        // final ones.
        QApplication::processEvents();
        ASSERT_TRUE(c.grid->isVisible());
        QHeaderView* h = c.grid->view()->horizontalHeader();
        // Walks from the right by visual position and turns it into the logical number, because
        // hidden or moved columns make the two differ.
        int last = -1;
        for (int v = h->count() - 1; v >= 0 && last < 0; --v)
            if (!h->isSectionHidden(h->logicalIndex(v))) last = h->logicalIndex(v);
        ASSERT_GE(last, 0);
        // The position below is measured from the visible edge. A list scrolled to the right would
        // bring its last column into view and pass without being wide enough.
        EXPECT_EQ(c.grid->view()->horizontalScrollBar()->value(), 0);
        const int right = h->sectionViewportPosition(last) + h->sectionSize(last);
        EXPECT_LE(right, c.grid->view()->viewport()->width()) << h->model()->headerData(last, Qt::Horizontal).toString().toStdString();
    }
}

} // namespace
