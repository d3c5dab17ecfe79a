/*
 * Checks the two-way exchange between the notes in UYARI and an iCalendar file. Most tests put
 * notes in the database and events in a file in a temporary folder, queue the answers to expected
 * questions, run the exchange and compare both sides as rows joined with "|". A pair is linked
 * twice: OUTLOOKID holds the event's UID, and X-VORTA-REFNO the note's number. Many tests run once
 * more to show that a settled state stays as it is. The last fixture starts the same exchange from
 * the work centre's window, with VX5_HOME pointing to a temporary folder.
 */
#include "organiser/amyworkday.h"
#include "organiser/calendarstore.h"
#include "organiser/registerforms.h"
#include "organiser/takvimsync.h"
#include "organiser/tests/workdaytables.h"

#include "core/db/dialect.h"
#include "core/tests/businessfixture.h"
#include "framework/scheduler.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>

#include <libical/ical.h>

#include <cstdlib>

using namespace vx;
using vx::testing::day;

namespace {

// A note keeps its times on the base date 30 December 1899 and its day in TARIH, so only the hour
// and minute count here.
QDateTime saat(int h, int m = 0) { return QDateTime(QDate(1899, 12, 30), QTime(h, m)); }

// libical gives a null pointer for a property that is not there; it becomes an empty string, so a
// missing field shows as an empty column.
QString yazi(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

// The file's events as libical reads them: "UID|X-VORTA-REFNO|SUMMARY|DTSTART|DTEND|alarm".
QStringList olaylar(const QString& dosya)
{
    QFile f(dosya);
    // A missing or unparsable file gives one marker row, which differs from the empty list of a
    // readable calendar without events.
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<yok>")};
    const QByteArray ham = f.readAll();
    // Parsed with libical directly and not through IcalTakvim, so the checks do not lean on the
    // reader under test.
    icalcomponent* kok = icalparser_parse_string(ham.constData());
    if (!kok) return {QStringLiteral("<bozuk>")};
    QStringList r;
    for (icalcomponent* ev = icalcomponent_get_first_component(kok, ICAL_VEVENT_COMPONENT); ev;
         ev = icalcomponent_get_next_component(kok, ICAL_VEVENT_COMPONENT)) {
        // Extension properties all share one kind in libical, so the right one is picked by its
        // name. An event without it leaves the column empty.
        QString no;
        for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_X_PROPERTY); p;
             p = icalcomponent_get_next_property(ev, ICAL_X_PROPERTY))
            if (yazi(icalproperty_get_x_name(p)) == QLatin1String("X-VORTA-REFNO")) no = yazi(icalproperty_get_x(p));
        // Gives the value as it is written in the file, without conversion: a local time reads
        // 20240315T100000, and a UTC time would keep its Z.
        auto zaman = [&](icalproperty_kind k) {
            icalproperty* p = icalcomponent_get_first_property(ev, k);
            return p ? yazi(icalproperty_get_value_as_string(p)) : QString();
        };
        // Only the first alarm is read, as action and trigger with a space between, such as
        // "DISPLAY -PT15M". Without an alarm the column is empty.
        QString alarm;
        if (icalcomponent* a = icalcomponent_get_first_component(ev, ICAL_VALARM_COMPONENT)) {
            icalproperty* act = icalcomponent_get_first_property(a, ICAL_ACTION_PROPERTY);
            icalproperty* tr = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
            alarm = (act ? yazi(icalproperty_get_value_as_string(act)) : QString()) + u' '
                    + (tr ? yazi(icalproperty_get_value_as_string(tr)) : QString());
        }
        r << QStringList{yazi(icalcomponent_get_uid(ev)), no, yazi(icalcomponent_get_summary(ev)),
                         zaman(ICAL_DTSTART_PROPERTY), zaman(ICAL_DTEND_PROPERTY), alarm}
                 .join(u'|');
    }
    // The texts were copied into QStrings above, so the tree they came from can be freed.
    icalcomponent_free(kok);
    return r;
}

// Columns count from 0: column 1 of "abc|7|Ziyaret" is "7". The split goes by "|", so the texts
// used in these tests must not contain that character.
QStringList sutun(const QStringList& satirlar, int i)
{
    QStringList r;
    for (const QString& s : satirlar) r << s.section(u'|', i, i);
    return r;
}

// A path that cannot be opened, such as a folder, gives an empty array and no failure, so a before
// and after comparison works for it too.
QByteArray icerik(const QString& dosya)
{
    QFile f(dosya);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void yaz(const QString& dosya, const QByteArray& metin)
{
    QFile f(dosya);
    // ASSERT_TRUE leaves only this helper when it fails; the calling test is marked as failed but
    // goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(metin);
}

// A calendar made by another program: events given as "UID|SUMMARY|DTSTART|DTEND-or-DURATION[|REFNO]".
QByteArray disTakvim(const QStringList& olaylar)
{
    QByteArray r = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Ornek//Takvim//TR\r\n";
    for (const QString& o : olaylar) {
        const QStringList p = o.split(u'|');
        r += "BEGIN:VEVENT\r\nUID:" + p[0].toUtf8() + "\r\nDTSTAMP:20240301T080000Z\r\nSUMMARY:" + p[1].toUtf8()
             + "\r\nDTSTART:" + p[2].toUtf8() + "\r\n";
        // The fourth field decides the form: "PT45M" begins with P and becomes a DURATION, while
        // "20240320T153000" becomes a DTEND.
        r += p[3].startsWith(u'P') ? "DURATION:" + p[3].toUtf8() + "\r\n" : "DTEND:" + p[3].toUtf8() + "\r\n";
        // The fifth field is optional; without it the event carries no note number, as one made
        // outside the program.
        if (p.size() > 4) r += "X-VORTA-REFNO:" + p[4].toUtf8() + "\r\n";
        r += "END:VEVENT\r\n";
    }
    return r + "END:VCALENDAR\r\n";
}

// Fails on the n-th new event or the n-th write, after the others went through; or from the
// n-th save on, as a full disk does.
class BozukTakvim : public TakvimDeposu {
public:
    // Each number counts down to the call that fails, and 0 switches that failure off, since the
    // counter then goes to -1 and away from zero. With olusturHata 3, two events are made and the
    // third call throws before it reaches the real store.
    BozukTakvim(TakvimDeposu& asil, int olusturHata, int yazHata, int kaydetHata)
        : m(asil), m_olustur(olusturHata), m_yaz(yazHata), m_kaydet(kaydetHata)
    {
    }
    QStringList kimlikler() const override { return m.kimlikler(); }
    std::optional<TakvimOlayi> oku(const QString& uid) const override { return m.oku(uid); }
    void yaz(const TakvimOlayi& e) override
    {
        if (--m_yaz == 0) throw TakvimHatasi(QStringLiteral("Disk dolu"));
        m.yaz(e);
    }
    QString olustur(const TakvimOlayi& e) override
    {
        if (--m_olustur == 0) throw TakvimHatasi(QStringLiteral("Disk dolu"));
        return m.olustur(e);
    }
    void sil(const QString& uid) override { m.sil(uid); }
    void kaydet() override
    {
        // Unlike the other two, this failure lasts: once the flag is set, each later save throws
        // as well. The counter is guarded, so 0 leaves saving alone.
        if (m_kaydet > 0 && --m_kaydet == 0) m_dolu = true;
        if (m_dolu) throw TakvimHatasi(QStringLiteral("Disk dolu"));
        m.kaydet();
    }

private:
    // A reference to the real store, which must outlive this wrapper.
    TakvimDeposu& m;
    int m_olustur, m_yaz, m_kaydet;
    bool m_dolu = false;
};

// Keeps notes, calendar file and recorded progress together for one test. Notes belong to user 7
// unless stated otherwise, and the exchange is run for that same user.
class TakvimSyncTest : public vx::testing::BusinessTest {
protected:
    TakvimSyncTest() : BusinessTest({"UYARI", "NOLAR", "KULLAN"}), dosya(dir.filePath(QStringLiteral("Takvim.ics")))
    {
        param("MAILSYNCMASTER", "Vorta BYS");
    }
    // The underscore is needed because "not" is an operator word in C++. The times are whole
    // hours, and an empty outlookId stands for a note that was not sent yet.
    void not_(int no, const QString& aciklama, const QDate& gun, int s1, int s2, const QString& outlookId = {},
              const char* kno = "7")
    {
        insert("UYARI", {{"REFNO", no},
                         {"KNO", kno},
                         {"TARIH", QDateTime(gun, QTime(0, 0))},
                         {"SAAT", saat(s1)},
                         {"SAAT2", saat(s2)},
                         {"ACIKLAMA", aciklama},
                         {"GRUP", "Takvim"},
                         {"OKUNDU", "H"},
                         {"OUTLOOKID", outlookId}});
    }
    // Runs the exchange through the file, as the program does, and records each progress report as
    // "done/total". The list grows over several runs, so a test that compares it clears it first.
    TakvimSonucu calistir()
    {
        TakvimKancalari k;
        k.ilerle = [this](int d, int m) { ilerleme << QStringLiteral("%1/%2").arg(d).arg(m); };
        return takvimDosyasiEsitle(db(), dosya, QStringLiteral("7"), k);
    }
    static QString zaman(const QVariant& v)
    {
        if (v.isNull()) return QStringLiteral("NULL");
        // The database may hand a date back as a date value or as text; both are brought to one
        // form, so the comparisons do not depend on the driver.
        const QDateTime t = v.metaType().id() == QMetaType::QDateTime ? v.toDateTime() : parseDateText(v.toString());
        return t.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
    }
    // The notes: "REFNO|KNO|ACIKLAMA|TARIH|SAAT|SAAT2|OUTLOOKID|OKUNDU".
    QStringList notlar()
    {
        // The text "2024-03-15 10:00" is cut into the date, its first 10 characters, and the time
        // from position 11 on. A null date shows as "NULL", but a null time as an empty column,
        // because nothing is left of "NULL" at position 11. Sorting by REFNO keeps the row order
        // fixed for the comparisons.
        Query q(db(), QStringLiteral("SELECT REFNO, KNO, ACIKLAMA, TARIH, SAAT, SAAT2, OUTLOOKID, OKUNDU FROM UYARI ORDER BY REFNO"));
        q.exec();
        QStringList r;
        while (q.next())
            r << QStringList{QString::number(q.value(0).toDouble(), 'f', 0), q.value(1).toString(), q.value(2).toString(),
                             zaman(q.value(3)).left(10), zaman(q.value(4)).mid(11), zaman(q.value(5)).mid(11),
                             q.value(6).toString(), q.value(7).toString()}
                     .join(u'|');
        return r;
    }
    QString outlookId(int no)
    {
        return value(QStringLiteral("SELECT OUTLOOKID FROM UYARI WHERE REFNO=:R"), {{"R", no}}).toString();
    }

    // Declared before dosya on purpose: members are initialised in this order, and the file path
    // is built from the folder.
    QTemporaryDir dir;
    QString dosya;
    QStringList ilerleme;
};

// A note without an event is sent whatever the master side is, so the same expectations hold for
// all three settings. Note 3 belongs to user 8 and must stay unsent.
TEST_F(TakvimSyncTest, NewNoteBecomesEventWithAlarmAndASecondRunChangesNothing)
{
    for (const char* yon : {"Vorta BYS", "Outlook", "Lotus"}) {
        SCOPED_TRACE(yon);
        db().exec(QStringLiteral("DELETE FROM UYARI"));
        // With the file gone each setting starts without a calendar, so the run has to create it
        // too.
        QFile::remove(dosya);
        param("MAILSYNCMASTER", QString::fromUtf8(yon));
        not_(1, QStringLiteral("Anadolu Ltd ziyareti"), QDate(2024, 3, 15), 10, 11);
        not_(2, QStringLiteral("Çağrı: İstanbul şubesi"), QDate(2024, 3, 18), 14, 16);
        not_(3, QStringLiteral("Başka kullanıcının notu"), QDate(2024, 3, 18), 9, 10, {}, "8");
        ilerleme.clear();
        const TakvimSonucu s = calistir();
        EXPECT_TRUE(s.tamam);
        const QStringList e = olaylar(dosya);
        ASSERT_EQ(e.size(), 2);
        // The UID is made during the run and cannot be known here, so the comparison starts at the
        // second column; the UID is then checked against the note's OUTLOOKID.
        EXPECT_EQ(e[0].section(u'|', 1), "1|Anadolu Ltd ziyareti|20240315T100000|20240315T110000|DISPLAY -PT15M");
        EXPECT_EQ(e[1].section(u'|', 1), "2|Çağrı: İstanbul şubesi|20240318T140000|20240318T160000|DISPLAY -PT15M");
        EXPECT_EQ(outlookId(1), e[0].section(u'|', 0, 0));
        EXPECT_EQ(outlookId(2), e[1].section(u'|', 0, 0));
        EXPECT_FALSE(outlookId(1).isEmpty());
        EXPECT_EQ(outlookId(3), "");
        // The delivery time is the start in UTC.
        IcalTakvim okunan(dosya);
        // The expected value is converted with the machine's own time zone, so the test does not
        // depend on where it runs.
        EXPECT_EQ(okunan.oku(outlookId(1))->teslim, QDateTime(QDate(2024, 3, 15), QTime(10, 0)).toUTC());
        EXPECT_TRUE(icerik(dosya).contains("DTSTAMP:" + QDateTime(QDate(2024, 3, 15), QTime(10, 0)).toUTC()
                                                             .toString(QStringLiteral("yyyyMMddThhmmss'Z'"))
                                                             .toLatin1()));
        // The bar: the two notes, then the two events pass 1 made.
        EXPECT_EQ(ilerleme, (QStringList{"0/2", "1/2", "2/2", "3/4", "4/4"}));

        // The raw bytes are kept, so a second run that merely rewrote a stamp or changed the order
        // of events would be noticed.
        const QByteArray once = icerik(dosya);
        const QStringList notlarOnce = notlar();
        ilerleme.clear();
        const TakvimSonucu ikinci = calistir();
        EXPECT_TRUE(ikinci.tamam);
        EXPECT_EQ(icerik(dosya), once);
        EXPECT_EQ(notlar(), notlarOnce);
        EXPECT_EQ(ikinci.olusturulanOlay + ikinci.guncellenenOlay + ikinci.eklenenNot + ikinci.guncellenenNot, 0);
        // The two events are in the file from the start this time, so the total is 2 + 2 and the
        // bar still ends at 4/4.
        EXPECT_EQ(ilerleme.last(), "4/4");
        EXPECT_TRUE(dialogs.texts().isEmpty());
    }
}

// A note with an OUTLOOKID whose event is gone counts as deleted in the calendar. Nothing is asked
// here because another event is still there; a calendar with no events at all is a different case
// and has its own test.
TEST_F(TakvimSyncTest, EventRemovedFromTheFileRemovesItsNoteWithoutAsking)
{
    not_(1, QStringLiteral("Kalır"), QDate(2024, 3, 15), 10, 11);
    not_(2, QStringLiteral("Silinecek"), QDate(2024, 3, 16), 10, 11);
    ASSERT_TRUE(calistir().tamam);
    {
        // The inner scope closes this store before the exchange opens the same file.
        IcalTakvim t(dosya);
        t.sil(outlookId(2));
        t.kaydet();
    }
    const TakvimSonucu s = calistir();
    EXPECT_TRUE(s.tamam);
    EXPECT_EQ(s.silinenNot, 1);
    EXPECT_EQ(sutun(notlar(), 0), QStringList{"1"});
    EXPECT_EQ(sutun(olaylar(dosya), 1), QStringList{"1"});
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// The first question offers to delete the event, the second, asked only after a No, to take it in
// as a note. Two Noes leave the event in the file with its old number 5.
TEST_F(TakvimSyncTest, OrphanIsDeletedTakenInOrLeftAsAnswered)
{
    struct Case {
        const char* name;
        QList<int> cevaplar;
        QStringList olayNumaralari; // after the run
        QStringList notlar;         // REFNO|ACIKLAMA|TARIH|SAAT|SAAT2|OKUNDU
    };
    const Case cases[] = {
        {"deleted", {mrYes}, {"1"}, {"1|Kalan not|2024-03-15|10:00|11:00|H"}},
        {"taken in", {mrNo, mrYes}, {"1", "2"},
         {"1|Kalan not|2024-03-15|10:00|11:00|H", "2|Bayi toplantısı|2024-03-20|15:00|16:30|H"}},
        {"left alone", {mrNo, mrNo}, {"1", "5"}, {"1|Kalan not|2024-03-15|10:00|11:00|H"}},
    };
    const QStringList sorular{"\"Bayi toplantısı\" Takvim notu silinecek emin misiniz?",
                              "\"Bayi toplantısı\" Takvim notu uyarılara eklensinmi"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("DELETE FROM UYARI"));
        // The counter is cleared with the notes, so that the note taken in gets number 2, the next
        // after the one that is left.
        db().exec(QStringLiteral("DELETE FROM NOLAR"));
        QFile::remove(dosya);
        dialogs.clear();
        not_(1, QStringLiteral("Kalan not"), QDate(2024, 3, 15), 10, 11);
        not_(5, QStringLiteral("Bayi toplantısı"), QDate(2024, 3, 20), 15, 16);
        ASSERT_TRUE(calistir().tamam);
        {
            // The event is moved in the calendar, the note deleted in the program.
            IcalTakvim t(dosya);
            TakvimOlayi e = *t.oku(outlookId(5));
            // The end moves from 16:00 to 16:30, so a note taken in with 16:30 proves that it was
            // built from the event and not from the deleted note.
            e.bitis = e.bitis.addSecs(1800);
            t.yaz(e);
            t.kaydet();
        }
        const QString uid = outlookId(5);
        db().exec(QStringLiteral("DELETE FROM UYARI WHERE REFNO=5"));
        for (int a : c.cevaplar) dialogs.answer(a);
        EXPECT_TRUE(calistir().tamam);
        // There are as many expected questions as queued answers: a Yes to deletion ends the
        // matter after the first one.
        EXPECT_EQ(dialogs.texts(), sorular.mid(0, c.cevaplar.size()));
        EXPECT_EQ(sutun(olaylar(dosya), 1), c.olayNumaralari);
        QStringList n;
        // KNO and OUTLOOKID are left out of the row because the UID differs in each run; for the
        // note taken in it is checked separately below.
        for (const QString& s : notlar()) n << QStringList{s.section(u'|', 0, 0), s.section(u'|', 2, 5), s.section(u'|', 7)}.join(u'|');
        EXPECT_EQ(n, c.notlar);
        if (c.notlar.size() > 1) {
            EXPECT_EQ(outlookId(2), uid);
        }
        // Left alone it is asked about again at the next run; otherwise nothing is asked.
        dialogs.clear();
        // Only an event still numbered 5 is an orphan at this point, and it needs two more
        // answers; in the other cases any question would fail the count.
        if (c.olayNumaralari.contains("5")) {
            dialogs.answer(mrNo);
            dialogs.answer(mrNo);
        }
        EXPECT_TRUE(calistir().tamam);
        EXPECT_EQ(dialogs.texts().size(), c.olayNumaralari.contains("5") ? 2 : 0);
    }
}

// Number 4 exists, but its note is user 8's. The run for user 7 must not take the pair as linked,
// and after two Noes the other user's note is unchanged.
TEST_F(TakvimSyncTest, AnEventCarryingAnotherUsersNumberIsAnOrphan)
{
    not_(4, QStringLiteral("Sekizin notu"), QDate(2024, 3, 15), 10, 11, QStringLiteral("ortak-1"), "8");
    yaz(dosya, disTakvim({"ortak-1|Sekizin notu|20240315T100000|20240315T110000|4"}));
    dialogs.answer(mrNo);
    dialogs.answer(mrNo);
    EXPECT_TRUE(calistir().tamam);
    EXPECT_EQ(dialogs.texts(), (QStringList{"\"Sekizin notu\" Takvim notu silinecek emin misiniz?",
                                            "\"Sekizin notu\" Takvim notu uyarılara eklensinmi"}));
    EXPECT_EQ(notlar(), QStringList{"4|8|Sekizin notu|2024-03-15|10:00|11:00|ortak-1|H"});
}

// An event without a note number is taken in without asking, unlike one whose number leads to no
// note of this user. The UID is kept as the other program wrote it, braces included.
TEST_F(TakvimSyncTest, EventMadeOutsideBecomesANoteWithItsNumberWrittenBack)
{
    struct Case {
        const char* name;
        QString olay;
        QString not_; // KNO|ACIKLAMA|TARIH|SAAT|SAAT2|OUTLOOKID|OKUNDU
    };
    const Case cases[] = {
        {"start and end", "dis-1@ornek.com|Müşteri ziyareti|20240320T140000|20240320T153000",
         "7|Müşteri ziyareti|2024-03-20|14:00|15:30|dis-1@ornek.com|H"},
        {"start and duration", "{8f0c-22}|Telefon görüşmesi|20240321T091500|PT45M",
         "7|Telefon görüşmesi|2024-03-21|09:15|10:00|{8f0c-22}|H"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("DELETE FROM UYARI"));
        insert("UYARI", {{"REFNO", 40}, {"KNO", "9"}, {"GRUP", "Bakım"}}); // the counter goes on from here
        yaz(dosya, disTakvim({c.olay}));
        dialogs.clear();
        const TakvimSonucu s = calistir();
        EXPECT_TRUE(s.tamam);
        EXPECT_EQ(s.eklenenNot, 1);
        EXPECT_TRUE(dialogs.texts().isEmpty());
        const QStringList n = notlar();
        ASSERT_EQ(n.size(), 2);
        // The second row is the new note, since its number is above 40. The duration case ends at
        // 10:00, which is 09:15 plus the 45 minutes.
        EXPECT_EQ(n[1].section(u'|', 1), c.not_);
        const QString no = n[1].section(u'|', 0, 0);
        // Only the lower bound is checked, because the counter table is not cleared between the
        // two cases.
        EXPECT_GT(no.toInt(), 40);
        EXPECT_EQ(sutun(olaylar(dosya), 1), QStringList{no});
        // Nothing more at the next run.
        const QByteArray once = icerik(dosya);
        EXPECT_TRUE(calistir().tamam);
        EXPECT_EQ(icerik(dosya), once);
        EXPECT_EQ(notlar(), n);
    }
}

// With "Vorta BYS" the note overwrites the event, and with "Outlook" the event overwrites the
// note, even when only the losing side was changed. With "Lotus" neither is copied, so both sides
// keep their own change.
TEST_F(TakvimSyncTest, TheMasterSideDecidesAChangedTime)
{
    struct Case {
        const char* yon;
        bool notDegisti, olayDegisti;
        QString beklenenNot;  // ACIKLAMA|TARIH|SAAT|SAAT2
        QString beklenenOlay; // SUMMARY|DTSTART|DTEND
    };
    const QString ilkNot = "Toplantı|2024-03-15|10:00|11:00", ilkOlay = "Toplantı|20240315T100000|20240315T110000";
    const QString yeniNot = "Toplantı (ertelendi)|2024-03-16|13:00|14:30";
    const QString yeniNotOlay = "Toplantı (ertelendi)|20240316T130000|20240316T143000";
    const QString yeniOlay = "Toplantı - salon B|20240315T120000|20240315T124500";
    const QString yeniOlayNot = "Toplantı - salon B|2024-03-15|12:00|12:45";
    const Case cases[] = {
        {"Vorta BYS", true, false, yeniNot, yeniNotOlay},
        {"Vorta BYS", false, true, ilkNot, ilkOlay},
        {"Outlook", false, true, yeniOlayNot, yeniOlay},
        {"Outlook", true, false, ilkNot, ilkOlay},
        {"Lotus", true, true, yeniNot, yeniOlay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.yon) + (c.notDegisti ? " note" : "") + (c.olayDegisti ? " event" : ""));
        db().exec(QStringLiteral("DELETE FROM UYARI"));
        QFile::remove(dosya);
        // The first exchange makes the linked pair from equal data. The setting is put back here
        // because the round before left its own value in place.
        param("MAILSYNCMASTER", "Vorta BYS");
        not_(1, QStringLiteral("Toplantı"), QDate(2024, 3, 15), 10, 11);
        ASSERT_TRUE(calistir().tamam);
        param("MAILSYNCMASTER", QString::fromUtf8(c.yon));
        if (c.notDegisti)
            db().exec(QStringLiteral("UPDATE UYARI SET ACIKLAMA=:A, TARIH=:T, SAAT=:S, SAAT2=:S2 WHERE REFNO=1"),
                      {{"A", QStringLiteral("Toplantı (ertelendi)")}, {"T", day(2024, 3, 16)}, {"S", saat(13)}, {"S2", saat(14, 30)}});
        if (c.olayDegisti) {
            IcalTakvim t(dosya);
            TakvimOlayi e = *t.oku(outlookId(1));
            e.ozet = QStringLiteral("Toplantı - salon B");
            e.baslangic = QDateTime(QDate(2024, 3, 15), QTime(12, 0));
            e.bitis = QDateTime(QDate(2024, 3, 15), QTime(12, 45));
            // Written and saved before the run, so the exchange meets the change as if another
            // program had made it.
            t.yaz(e);
            t.kaydet();
        }
        EXPECT_TRUE(calistir().tamam);
        const QString n = notlar().value(0);
        EXPECT_EQ(n.section(u'|', 2, 5), c.beklenenNot);
        const QString e = olaylar(dosya).value(0);
        EXPECT_EQ(e.section(u'|', 2, 4), c.beklenenOlay);
        // The overwriting goes into the existing event: it keeps its number, and no second event
        // appears beside it.
        EXPECT_EQ(e.section(u'|', 1, 1), "1");
        EXPECT_EQ(olaylar(dosya).size(), 1);
    }
}

// Note 1 has an OUTLOOKID that is in no file. If an unreadable calendar were taken for an empty
// one, that note would be up for deletion; the run must stop first and leave both sides as they
// were.
TEST_F(TakvimSyncTest, UnreadableCalendarEndsTheRunAndDeletesNothing)
{
    not_(1, QStringLiteral("Gönderilmiş"), QDate(2024, 3, 15), 10, 11, QStringLiteral("eski-1"));
    not_(2, QStringLiteral("Yeni"), QDate(2024, 3, 16), 10, 11);
    const QStringList once = notlar();
    struct Case {
        const char* name;
        std::function<void()> hazirla;
    };
    const Case cases[] = {
        {"not a calendar", [&] { yaz(dosya, "Bu bir takvim değil\r\n"); }},
        {"a folder in its place", [&] { QFile::remove(dosya); QDir().mkpath(dosya); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.hazirla();
        const QByteArray ham = icerik(dosya);
        dialogs.clear();
        EXPECT_FALSE(calistir().tamam);
        ASSERT_EQ(dialogs.texts().size(), 1);
        // Only the beginning is compared, because the rest of the message gives the cause and
        // differs between the cases.
        EXPECT_TRUE(dialogs.lastText().startsWith("Takvim dosyası okunamadı: " + QDir::toNativeSeparators(dosya)))
            << dialogs.lastText().toStdString();
        EXPECT_EQ(notlar(), once);
        EXPECT_EQ(icerik(dosya), ham);
    }
}

// A file of zero length is a calendar without events, not an unreadable one. One question covers
// both sent notes. After Yes they go and only note 3 is sent, giving one event; after No all three
// are sent, giving three.
TEST_F(TakvimSyncTest, EmptyCalendarAsksOnceBeforeDeletingTheSentNotes)
{
    struct Case {
        const char* name;
        int cevap;
        QStringList kalanNotlar;
        int olaySayisi;
    };
    const Case cases[] = {
        {"yes", mrYes, {"3"}, 1},
        {"no", mrNo, {"1", "2", "3"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("DELETE FROM UYARI"));
        // The ids on notes 1 and 2 have no event behind them, as when the calendar was emptied
        // after the notes were sent.
        not_(1, QStringLiteral("Gönderilmiş 1"), QDate(2024, 3, 15), 10, 11, QStringLiteral("eski-1"));
        not_(2, QStringLiteral("Gönderilmiş 2"), QDate(2024, 3, 15), 12, 13, QStringLiteral("eski-2"));
        not_(3, QStringLiteral("Yeni"), QDate(2024, 3, 16), 10, 11);
        yaz(dosya, QByteArray());
        dialogs.clear();
        dialogs.answer(c.cevap);
        EXPECT_TRUE(calistir().tamam);
        EXPECT_EQ(dialogs.texts(),
                  QStringList{"Takvimde hiç kayıt yok. Takvime gönderilmiş notların hepsi silinecek, emin misiniz?"});
        EXPECT_EQ(sutun(notlar(), 0), c.kalanNotlar);
        const QStringList e = olaylar(dosya);
        EXPECT_EQ(e.size(), c.olaySayisi);
        // Every note kept is linked to its event again.
        for (const QString& no : c.kalanNotlar) {
            // Looks the event up by the note's number, then requires the note to hold that event's
            // new UID in place of the old one.
            const int i = int(sutun(e, 1).indexOf(no));
            ASSERT_GE(i, 0) << no.toStdString();
            EXPECT_EQ(outlookId(no.toInt()), e[i].section(u'|', 0, 0));
        }
    }
}

// Whatever was written before the error has to be linked on both sides, and whatever was not must
// show no half link. The next run can then finish the work without making anything twice.
TEST_F(TakvimSyncTest, AFailureLeavesBothSidesConsistentForWhatWasWritten)
{
    struct Case {
        const char* name;
        int olusturHata, yazHata, kaydetHata;
        QStringList gonderilen; // notes with their event
    };
    const Case cases[] = {
        {"third new event", 3, 0, 0, {"1", "2"}},
        {"second number written into an outside event", 0, 2, 0, {"1", "2", "3", "4"}},
        {"the calendar cannot be saved", 0, 0, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("DELETE FROM UYARI"));
        db().exec(QStringLiteral("DELETE FROM NOLAR"));
        for (int i = 1; i <= 4; ++i) not_(i, QStringLiteral("Not %1").arg(i), QDate(2024, 3, 10 + i), 9, 10);
        yaz(dosya, disTakvim({"dis-a|Dış A|20240401T090000|20240401T100000", "dis-b|Dış B|20240402T090000|20240402T100000"}));
        dialogs.clear();
        {
            // The wrapper is passed to takvimEsitle directly, so the failure can be placed inside
            // the run. The scope ends before the file is read back.
            IcalTakvim asil(dosya);
            BozukTakvim t(asil, c.olusturHata, c.yazHata, c.kaydetHata);
            EXPECT_FALSE(takvimEsitle(db(), t, QStringLiteral("7")).tamam);
        }
        EXPECT_EQ(dialogs.texts(), QStringList{"Takvim eşitlemesi tamamlanamadı.\r\nDisk dolu"});
        const QStringList e = olaylar(dosya);
        QStringList linked;
        for (int i = 1; i <= 4; ++i) {
            const QString uid = outlookId(i);
            const int j = int(sutun(e, 0).indexOf(uid));
            if (uid.isEmpty()) {
                // An unlinked note must have no event with its number in the file either, or the
                // next run would meet an event whose note does not know it.
                EXPECT_FALSE(sutun(e, 1).contains(QString::number(i))) << i;
                continue;
            }
            ASSERT_GE(j, 0) << i;
            EXPECT_EQ(e[j].section(u'|', 1, 1), QString::number(i));
            linked << QString::number(i);
        }
        EXPECT_EQ(linked, c.gonderilen);
        // Every number in the file belongs to a note linked to that event.
        for (const QString& o : e) {
            // The same link checked from the file's side, which also covers notes made from the
            // outside events. An event without a number is one the run did not get to.
            const QString no = o.section(u'|', 1, 1);
            if (no.isEmpty()) continue;
            EXPECT_EQ(outlookId(no.toInt()), o.section(u'|', 0, 0)) << o.toStdString();
        }
        // A run without the failure completes it: one event per note, no duplicates.
        EXPECT_TRUE(calistir().tamam);
        const QStringList son = olaylar(dosya);
        // Four notes and two outside events make six pairs; six different numbers among six events
        // show that none was sent twice.
        EXPECT_EQ(son.size(), 6);
        EXPECT_EQ(count("UYARI"), 6);
        QStringList numaralar = sutun(son, 1);
        numaralar.sort();
        numaralar.removeDuplicates();
        EXPECT_EQ(numaralar.size(), 6);
    }
}

// The file as an independent reader sees it.
TEST_F(TakvimSyncTest, AnotherReaderSeesTheSameEventsAlarmsAndNumbers)
{
    not_(1, QStringLiteral("Anadolu Ltd ziyareti"), QDate(2024, 3, 15), 10, 11);
    // Semicolon and comma have to be escaped in iCalendar text, so this title shows whether
    // another reader gets the original back.
    not_(2, QStringLiteral("Çağrı; İstanbul, şube: \"acil\""), QDate(2024, 12, 31), 22, 23);
    ASSERT_TRUE(calistir().tamam);
    // Falls back to the search path when the usual place is empty. The script also needs the
    // Python package icalendar; without it the exit code is not 0 and the test fails with the
    // error output shown.
    const QString py = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                         : QStringLiteral("python3");
    const QString betik = QStringLiteral(
        "import sys, icalendar\n"
        "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
        "for e in cal.walk('VEVENT'):\n"
        "    a = [x for x in e.walk('VALARM')]\n"
        "    t = a[0].get('TRIGGER').dt if a else None\n"
        "    print('|'.join([str(e.get('UID')), str(e.get('X-VORTA-REFNO')), str(e.get('SUMMARY')),\n"
        "        e.get('DTSTART').dt.strftime('%Y%m%dT%H%M%S'), e.get('DTEND').dt.strftime('%Y%m%dT%H%M%S'),\n"
        "        str(a[0].get('ACTION')) if a else '', str(int(t.total_seconds() // 60)) if a else '']))\n");
    QProcess p;
    p.start(py, {QStringLiteral("-c"), betik, dosya});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList okunan = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The reader gives the alarm as a time span: -900 seconds divided by 60 is -15, that is 15
    // minutes before the start.
    EXPECT_EQ(okunan, (QStringList{outlookId(1) + "|1|Anadolu Ltd ziyareti|20240315T100000|20240315T110000|DISPLAY|-15",
                                   outlookId(2) + "|2|Çağrı; İstanbul, şube: \"acil\"|20241231T220000|20241231T230000|DISPLAY|-15"}));
}

// The calendar file on its own: events made elsewhere, read in local time and kept stable.
TEST(TakvimDosyasi, ReadsEventsMadeElsewhereAndKeepsTheirIds)
{
    QTemporaryDir dir;
    const QString dosya = dir.filePath(QStringLiteral("Takvim.ics"));
    const QDateTime utc(QDate(2024, 6, 1), QTime(7, 30), Qt::UTC);
    yaz(dosya, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Ornek//TR\r\n"
               "BEGIN:VEVENT\r\nSUMMARY:Kimliksiz\r\nDTSTART:20240601T090000\r\nDTEND:20240601T100000\r\nEND:VEVENT\r\n"
               "BEGIN:VEVENT\r\nUID:utc-1\r\nSUMMARY:UTC saatli\r\nDTSTART:20240601T073000Z\r\nDTEND:20240601T083000Z\r\n"
               "END:VEVENT\r\n"
               "BEGIN:VEVENT\r\nUID:gun-1\r\nSUMMARY:Tüm gün\r\nDTSTART;VALUE=DATE:20240602\r\nEND:VEVENT\r\n"
               "END:VCALENDAR\r\n");
    QString kimliksiz;
    {
        IcalTakvim t(dosya);
        const QStringList k = t.kimlikler();
        ASSERT_EQ(k.size(), 3);
        // An id made up on reading, so it is not known beforehand; it is remembered to check that
        // the saved file gives the same one.
        kimliksiz = k[0];
        EXPECT_FALSE(kimliksiz.isEmpty());
        EXPECT_EQ(k.mid(1), (QStringList{"utc-1", "gun-1"}));
        struct Case {
            QString uid, ozet;
            QDateTime bas, bit;
        };
        const Case cases[] = {
            {kimliksiz, "Kimliksiz", QDateTime(QDate(2024, 6, 1), QTime(9, 0)), QDateTime(QDate(2024, 6, 1), QTime(10, 0))},
            {"utc-1", "UTC saatli", utc.toLocalTime(), utc.addSecs(3600).toLocalTime()},
            {"gun-1", "Tüm gün", QDateTime(QDate(2024, 6, 2), QTime(0, 0)), QDateTime(QDate(2024, 6, 2), QTime(0, 0))},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.ozet.toStdString());
            const std::optional<TakvimOlayi> e = t.oku(c.uid);
            ASSERT_TRUE(e.has_value());
            EXPECT_EQ(e->ozet, c.ozet);
            EXPECT_EQ(e->baslangic, c.bas);
            EXPECT_EQ(e->bitis, c.bit);
            EXPECT_EQ(e->refno, "");
            EXPECT_FALSE(e->hatirlat);
        }
        EXPECT_TRUE(t.degisti()); // the id given to the event without one is to be kept
        t.kaydet();
    }
    // Its id is in the file from now on; the untouched events keep theirs.
    IcalTakvim t(dosya);
    EXPECT_EQ(t.kimlikler(), (QStringList{kimliksiz, "utc-1", "gun-1"}));
    // Reading the saved file calls for no further change, which shows that the id was really
    // written and not made anew.
    EXPECT_FALSE(t.degisti());
    EXPECT_EQ(sutun(olaylar(dosya), 0), (QStringList{kimliksiz, "utc-1", "gun-1"}));
    // Saving must leave nothing beside the calendar, such as a temporary copy.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Takvim.ics"});
}

// "Gönder / Al" in the work centre.
class TakvimGonderAlTest : public vx::testing::BusinessTest {
protected:
    // Sets up a user 7 with the right to the work centre and points VX5_HOME to a temporary
    // folder. The Mail folder is not made here, because its presence is one of the conditions
    // tested.
    TakvimGonderAlTest()
        : BusinessTest(vx::testing::workdayTables())
    {
        vx::testing::copyDeliveredRows(db(), "YITML", "XOBJ IN ('0650','0655')");
        vx::testing::copyWorkdayLayouts(db());
        registerOrganiserForms();
        insert("KULLAN", {{"KNO", "7"}});
        insert("YETKI", {{"KNO", "7"}, {"MODUL", "M_MYWORKDAY"}, {"YETKI", "E"}});
        m_eski = qgetenv("VX5_HOME");
        // Remembered apart from the value, since an unset variable and an empty one both read as
        // empty but must be restored differently.
        m_vardi = qEnvironmentVariableIsSet("VX5_HOME");
        qputenv("VX5_HOME", home.path().toLocal8Bit());
        param("MAILSYNCMASTER", "Vorta BYS");
    }
    ~TakvimGonderAlTest() override
    {
        // A test that stops at a failed ASSERT leaves its window open, so the remaining ones are
        // closed here. Guarded pointers are used because deleting one window may take another with
        // it; the pointer is then null and deleting it does nothing.
        QList<QPointer<QWidget>> acik;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<Tfamyworkday*>(w)) acik << w;
        for (const QPointer<QWidget>& w : acik) delete w.data();
        if (m_vardi) qputenv("VX5_HOME", m_eski);
        else qunsetenv("VX5_HOME");
    }
    QTemporaryDir home;
    QByteArray m_eski;
    bool m_vardi = false;
};

// Both the mail method "Outlook" and a Mail folder under VX5_HOME are needed. If either is missing
// the action does nothing and says nothing; a calendar that cannot be read does give a message.
TEST_F(TakvimGonderAlTest, RunsOnlyWithTheOutlookMethodAndTheLocalStore)
{
    struct Case {
        const char* name;
        const char* yontem;
        bool depo;
        bool calisir;
        QByteArray takvim; // the file before the run
        QStringList mesajlar;
    };
    const QString dosya = QDir(home.path()).filePath(QStringLiteral("Mail/Takvim.ics"));
    const Case cases[] = {
        {"the program's own mail", "Vorta BYS", true, false, {}, {}},
        {"no local store", "Outlook", false, false, {}, {}},
        {"both", "Outlook", true, true, {}, {}},
        {"a calendar that cannot be read", "Outlook", true, false, "bozuk",
         {"Takvim dosyası okunamadı: " + QDir::toNativeSeparators(dosya) + "\r\nDosya bir iCalendar takvimi değil."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec(QStringLiteral("DELETE FROM UYARI"));
        // Clears the folder left by the case before, with its calendar, and makes it again, so
        // that the Mail folder exists only where the case asks for it.
        QDir(home.path()).removeRecursively();
        QDir().mkpath(home.path());
        if (c.depo) QDir(home.path()).mkpath(QStringLiteral("Mail"));
        if (!c.takvim.isEmpty()) yaz(dosya, c.takvim);
        param("MAILYONTEM", QString::fromUtf8(c.yontem));
        insert("UYARI", {{"REFNO", 1}, {"KNO", "7"}, {"TARIH", day(2024, 3, 15)}, {"SAAT", saat(10)}, {"SAAT2", saat(11)},
                         {"ACIKLAMA", "Ziyaret"}, {"GRUP", "Takvim"}, {"OKUNDU", "H"}});
        insert("UYARI", {{"REFNO", 2}, {"KNO", "7"}, {"TARIH", day(2024, 3, 15)}, {"SAAT", saat(14)}, {"SAAT2", saat(15)},
                         {"ACIKLAMA", "Sunum"}, {"GRUP", "Takvim"}, {"OKUNDU", "H"}});
        Tfamyworkday* f = amyworkdayAc();
        ASSERT_NE(f, nullptr);
        dialogs.clear(); // what the reminder generator said on opening
        f->dugumSec(Tfamyworkday::dTakvim, int(Scheduler::View::Day));
        // The action is found by its caption in the calendar's menu and triggered there, so the
        // test also covers the menu's connection to the run.
        QAction* gonderAl = nullptr;
        for (QAction* a : f->pmTakvim->actions())
            if (a->text() == QStringLiteral("Gönder / Al")) gonderAl = a;
        ASSERT_NE(gonderAl, nullptr);
        gonderAl->trigger();
        EXPECT_EQ(dialogs.texts(), c.mesajlar);
        EXPECT_FALSE(f->pbTakvim->isVisible());
        // The file is there if the run made it or if the case had put it there beforehand; the
        // unreadable one is not removed.
        EXPECT_EQ(QFile::exists(dosya), c.calisir || !c.takvim.isEmpty());
        // COALESCE counts a null OUTLOOKID and an empty one alike as not sent.
        EXPECT_EQ(value("SELECT COUNT(*) FROM UYARI WHERE COALESCE(OUTLOOKID,'')<>''").toInt(), c.calisir ? 2 : 0);
        if (c.calisir) {
            EXPECT_EQ(olaylar(dosya).size(), 2);
            // Two notes, then the two events made of them.
            EXPECT_EQ(f->pbTakvim->maximum(), 4);
            EXPECT_EQ(f->pbTakvim->value(), 4);
        }
        delete f;
    }
}

} // namespace

namespace {

// Answers as the scripted host does, noting the progress bar at each question.
class BarGozcusu : public vx::testing::ScriptedDialogHost {
public:
    QProgressBar* bar = nullptr;
    QStringList goruldu;
    int message(const QString& text, const QString& caption, int kind) override
    {
        // Noted before the answer is given, so it is the state the user would see behind the
        // question. Nothing is recorded until bar has been set.
        if (bar) goruldu << QStringLiteral("%1 %2/%3").arg(bar->isHidden() ? "gizli" : "görünür").arg(bar->value()).arg(bar->maximum());
        return ScriptedDialogHost::message(text, caption, kind);
    }
};

// The question comes in the middle of the run, which is the one moment when the test can look at
// the bar before the run hides it again.
TEST_F(TakvimGonderAlTest, TheProgressBarShowsTheRunAndGoesAtItsEnd)
{
    const QString dosya = QDir(home.path()).filePath(QStringLiteral("Mail/Takvim.ics"));
    QDir(home.path()).mkpath(QStringLiteral("Mail"));
    param("MAILYONTEM", "Outlook");
    for (int i = 1; i <= 3; ++i)
        insert("UYARI", {{"REFNO", i}, {"KNO", "7"}, {"TARIH", day(2024, 3, 15)}, {"SAAT", saat(9 + i)}, {"SAAT2", saat(10 + i)},
                         {"ACIKLAMA", QStringLiteral("Not %1").arg(i)}, {"GRUP", "Takvim"}, {"OKUNDU", "H"}});
    // An event made elsewhere, then an orphan.
    yaz(dosya, disTakvim({"dis-1|Dış olay|20240315T150000|20240315T160000",
                          "yetim-1|Silinmiş not|20240315T170000|20240315T180000|99"}));
    Tfamyworkday* f = amyworkdayAc();
    ASSERT_NE(f, nullptr);
    f->dugumSec(Tfamyworkday::dTakvim, int(Scheduler::View::Day));
    BarGozcusu host;
    // The bar belongs to the window, so the observer can be given it only after the window is
    // open.
    host.bar = f->pbTakvim;
    host.answer(mrNo);
    host.answer(mrNo);
    f->GnderAl1Click();
    // 3 notes and 2 events, then the 3 events pass 1 made: the orphan is the 5th step of 8.
    EXPECT_EQ(host.goruldu, (QStringList{"görünür 5/8", "görünür 5/8"}));
    EXPECT_TRUE(f->pbTakvim->isHidden());
    EXPECT_EQ(f->pbTakvim->value(), 8);
    // The two outside events stay and three are made from the notes, which gives 5. The notes
    // become 4, because the outside event is taken in while the orphan, refused twice, gets none.
    EXPECT_EQ(olaylar(dosya).size(), 5);
    EXPECT_EQ(count("UYARI"), 4);
    delete f;
}

} // namespace
