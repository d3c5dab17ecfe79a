/*
 * Holds an iCalendar file in memory as one libical tree and lets events be read, rewritten, added
 * and removed by id. The constructor parses the file and indexes the first component of each id;
 * reading turns such a component into a TakvimOlayi, and writing replaces the matching properties
 * in place. Changes stay in memory and raise m_degisti until kaydet writes the whole tree back.
 * Starts and ends are written as floating local times, while the stamp is kept in UTC.
 */
#include "organiser/calendarstore.h"

#include "messaging/yerelposta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimeZone>
#include <QUuid>

#include <libical/ical.h>

#include <cstdlib>

namespace vx {

namespace {

// Carries refno inside an event. Names are compared without regard to case, both when reading and
// when removing.
const char* const kNumara = "X-VORTA-REFNO";

QString yazi(const char* s) { return s ? QString::fromUtf8(s) : QString(); }

// Floating local times compared by their day and time, without the zone rules.
bool onceMi(const QDateTime& a, const QDateTime& b)
{
    return a.date() < b.date() || (a.date() == b.date() && a.time() < b.time());
}

// A time as the file holds it, turned into local time. Floating times are local already.
QDateTime yerelZaman(icaltimetype t)
{
    // A missing or broken time becomes an invalid QDateTime, which olayiOku tests for when it
    // settles the end.
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t)) return {};
    // Tested before the zones, so that an all-day date stays on its calendar day at midnight
    // instead of shifting with an offset.
    if (t.is_date) return QDateTime(QDate(t.year, t.month, t.day), QTime(0, 0));
    if (icaltime_is_utc(t)) return QDateTime::fromSecsSinceEpoch(icaltime_as_timet(t), Qt::UTC).toLocalTime();
    if (t.zone) return QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(t, t.zone), Qt::UTC).toLocalTime();
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

// A local time as a floating date-time.
icaltimetype serbestZaman(const QDateTime& z)
{
    icaltimetype t = icaltime_null_time();
    const QDate d = z.date();
    const QTime s = z.time();
    t.year = d.year();
    t.month = d.month();
    t.day = d.day();
    t.hour = s.hour();
    t.minute = s.minute();
    t.second = s.second();
    // With no zone and is_date off, the time is written with neither Z nor TZID, so yerelZaman
    // later returns the same clock time.
    t.is_date = 0;
    t.zone = nullptr;
    return t;
}

// The stamp is an instant, not a clock time, so it is converted to UTC, unlike the values from
// serbestZaman.
icaltimetype utcZaman(const QDateTime& z)
{
    return icaltime_from_timet_with_zone(time_t(z.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
}

// Starts again from the first property each round, because the one just found has been freed.
// Removing only detaches it from the component; the memory must then be freed here.
void ozellikleriSil(icalcomponent* c, icalproperty_kind kind)
{
    while (icalproperty* p = icalcomponent_get_first_property(c, kind)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

// Moves the event's own property iterator, so it must not be called from inside another property
// walk over the same event.
icalproperty* numaraOzelligi(icalcomponent* ev)
{
    for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(ev, ICAL_X_PROPERTY)) {
        const char* ad = icalproperty_get_x_name(p);
        if (ad && qstricmp(ad, kNumara) == 0) return p;
    }
    return nullptr;
}

// Loops in case the number stands there more than once; other X- properties are left alone.
void numaraSil(icalcomponent* ev)
{
    while (icalproperty* p = numaraOzelligi(ev)) {
        icalcomponent_remove_property(ev, p);
        icalproperty_free(p);
    }
}

// Removes every alarm, so an event that came with several has at most one after olayiYaz.
void alarmlariSil(icalcomponent* ev)
{
    while (icalcomponent* a = icalcomponent_get_first_component(ev, ICAL_VALARM_COMPONENT)) {
        icalcomponent_remove_component(ev, a);
        icalcomponent_free(a);
    }
}

// The event's values, written over what it had.
void olayiYaz(icalcomponent* ev, const TakvimOlayi& e)
{
    ozellikleriSil(ev, ICAL_SUMMARY_PROPERTY);
    ozellikleriSil(ev, ICAL_DTSTART_PROPERTY);
    ozellikleriSil(ev, ICAL_DTEND_PROPERTY);
    // A DURATION left behind would stand beside the new DTEND, or give olayiOku an end where none
    // was written. Properties not removed here, such as a location or a recurrence rule, survive
    // the rewrite.
    ozellikleriSil(ev, ICAL_DURATION_PROPERTY);
    ozellikleriSil(ev, ICAL_DTSTAMP_PROPERTY);
    numaraSil(ev);
    alarmlariSil(ev);
    const QByteArray ozet = e.ozet.toUtf8();
    icalcomponent_add_property(ev, icalproperty_new_summary(ozet.constData()));
    icalcomponent_add_property(ev, icalproperty_new_dtstart(serbestZaman(e.baslangic)));
    // An end before or at the start is left out: the event then ends at its start.
    if (e.bitis.isValid() && onceMi(e.baslangic, e.bitis))
        icalcomponent_add_property(ev, icalproperty_new_dtend(serbestZaman(e.bitis)));
    // A stamp is written in any case, so an event without a delivery time reads back with its
    // start as teslim.
    const QDateTime teslim = e.teslim.isValid() ? e.teslim : e.baslangic;
    icalcomponent_add_property(ev, icalproperty_new_dtstamp(utcZaman(teslim)));
    if (!e.refno.isEmpty()) {
        const QByteArray no = e.refno.toUtf8();
        icalproperty* p = icalproperty_new_x(no.constData());
        icalproperty_set_x_name(p, kNumara);
        icalcomponent_add_property(ev, p);
    }
    if (e.hatirlat) {
        icalcomponent* a = icalcomponent_new_valarm();
        icalcomponent_add_property(a, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icaltriggertype tr;
        // The null time marks the trigger as relative. Its duration is negative to fire before the
        // start: 15 minutes become -900 seconds.
        tr.time = icaltime_null_time();
        tr.duration = icaldurationtype_from_int(-60 * e.hatirlatDakika);
        icalcomponent_add_property(a, icalproperty_new_trigger(tr));
        icalcomponent_add_property(a, icalproperty_new_description(ozet.isEmpty() ? "Takvim" : ozet.constData()));
        icalcomponent_add_component(ev, a);
    }
}

// A DTSTART or DTEND in local time; a TZID is looked up in the calendar, then among the
// zones libical knows.
QDateTime ozellikZamani(icalcomponent* kok, icalproperty* p, icaltimetype t)
{
    if (icalparameter* z = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER)) {
        const char* tzid = icalparameter_get_tzid(z);
        icaltimezone* zone = tzid ? icalcomponent_get_timezone(kok, tzid) : nullptr;
        if (!zone && tzid) zone = icaltimezone_get_builtin_timezone_from_tzid(tzid);
        if (!zone && tzid) zone = icaltimezone_get_builtin_timezone(tzid);
        // If no lookup finds the TZID, the zone is null and the clock time is taken as local.
        t.zone = zone;
    }
    return yerelZaman(t);
}

// Gathers the values in one pass, whatever order the properties stand in; the end depends on
// several of them and is settled after the loop.
TakvimOlayi olayiOku(icalcomponent* kok, icalcomponent* ev)
{
    TakvimOlayi e;
    int sure = -1;
    bool bitisVar = false;
    for (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(ev, ICAL_ANY_PROPERTY)) {
        switch (icalproperty_isa(p)) {
        case ICAL_UID_PROPERTY: e.uid = yazi(icalproperty_get_uid(p)); break;
        case ICAL_SUMMARY_PROPERTY: e.ozet = yazi(icalproperty_get_summary(p)); break;
        case ICAL_DTSTART_PROPERTY: e.baslangic = ozellikZamani(kok, p, icalproperty_get_dtstart(p)); break;
        case ICAL_DTEND_PROPERTY:
            e.bitis = ozellikZamani(kok, p, icalproperty_get_dtend(p));
            bitisVar = true;
            break;
        case ICAL_DURATION_PROPERTY: sure = icaldurationtype_as_int(icalproperty_get_duration(p)); break;
        case ICAL_DTSTAMP_PROPERTY: {
            const icaltimetype t = icalproperty_get_dtstamp(p);
            // Stays in UTC, unlike the start and end, which come back in local time.
            if (!icaltime_is_null_time(t))
                e.teslim = QDateTime::fromSecsSinceEpoch(icaltime_as_timet_with_zone(t, icaltimezone_get_utc_timezone()), Qt::UTC);
            break;
        }
        case ICAL_X_PROPERTY: {
            const char* ad = icalproperty_get_x_name(p);
            if (ad && qstricmp(ad, kNumara) == 0) e.refno = yazi(icalproperty_get_x(p)).trimmed();
            break;
        }
        default: break;
        }
    }
    // DURATION counts only when there is no DTEND: a 09:00 start with 5400 seconds ends at 10:30.
    if (!bitisVar && sure > 0 && e.baslangic.isValid()) e.bitis = e.baslangic.addSecs(sure);
    // A missing, unreadable or earlier end becomes the start, giving an event of no length.
    if (!e.bitis.isValid() || onceMi(e.bitis, e.baslangic)) e.bitis = e.baslangic;
    // Only the first alarm is read.
    if (icalcomponent* a = icalcomponent_get_first_component(ev, ICAL_VALARM_COMPONENT)) {
        e.hatirlat = true;
        if (icalproperty* t = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY)) {
            const icaltriggertype tr = icalproperty_get_trigger(t);
            // A trigger at a fixed time leaves hatirlatDakika at its default. For a relative one
            // the sign is turned: -900 seconds give 15 minutes, and -90 give 1, as the division
            // drops the rest.
            if (icaltime_is_null_time(tr.time)) e.hatirlatDakika = -icaldurationtype_as_int(tr.duration) / 60;
        }
    }
    return e;
}

// VERSION and PRODID are required in every iCalendar object. The caller owns the result.
icalcomponent* yeniTakvim()
{
    icalcomponent* c = icalcomponent_new_vcalendar();
    icalcomponent_add_property(c, icalproperty_new_version("2.0"));
    icalcomponent_add_property(c, icalproperty_new_prodid("-//Vorta BYS//Takvim//TR"));
    return c;
}

} // namespace

// Owns the whole tree through kok. The pointers in olaylar are borrowed from it, so an event
// removed from the tree must leave the index too. sira keeps the order, which the hash does not.
struct IcalTakvim::Veri {
    icalcomponent* kok = nullptr;
    QStringList sira;
    QHash<QString, icalcomponent*> olaylar;
    ~Veri()
    {
        if (kok) icalcomponent_free(kok);
    }
    icalcomponent* bul(const QString& uid) const { return olaylar.value(uid); }
};

QString IcalTakvim::varsayilanDosya() { return QDir(YerelPosta::kokKlasoru()).filePath(QStringLiteral("Takvim.ics")); }

IcalTakvim::IcalTakvim(const QString& dosya) : d(std::make_unique<Veri>()), m_dosya(dosya)
{
    QFile f(dosya);
    QByteArray ham;
    if (f.exists()) {
        // An existing file that cannot be opened raises instead of counting as empty; otherwise a
        // later save would replace it with a new calendar.
        if (QFileInfo(dosya).isDir() || !f.open(QIODevice::ReadOnly))
            throw TakvimHatasi(QStringLiteral("Takvim dosyası okunamadı: ") + QDir::toNativeSeparators(dosya));
        ham = f.readAll();
    }
    // A missing or blank file starts a new calendar without raising m_degisti.
    if (ham.trimmed().isEmpty()) {
        d->kok = yeniTakvim();
        return;
    }
    icalcomponent* kok = icalparser_parse_string(ham.constData());
    if (!kok || icalcomponent_isa(kok) != ICAL_VCALENDAR_COMPONENT) {
        if (kok) icalcomponent_free(kok);
        throw TakvimHatasi(QStringLiteral("Takvim dosyası okunamadı: ") + QDir::toNativeSeparators(dosya)
                           + QStringLiteral("\r\nDosya bir iCalendar takvimi değil."));
    }
    // libical notes lines it could not parse as error properties in the tree; left in, they would
    // be written out by the next save.
    icalcomponent_strip_errors(kok);
    d->kok = kok;
    for (icalcomponent* ev = icalcomponent_get_first_component(kok, ICAL_VEVENT_COMPONENT); ev;
         ev = icalcomponent_get_next_component(kok, ICAL_VEVENT_COMPONENT)) {
        QString uid = yazi(icalcomponent_get_uid(ev));
        if (uid.isEmpty()) {
            // An event without an id gets one, kept in the file from the next save on.
            uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
            icalcomponent_set_uid(ev, uid.toUtf8().constData());
            m_degisti = true;
        }
        // Further components of one id (changed occurrences) go with the first.
        if (d->olaylar.contains(uid)) continue;
        d->olaylar.insert(uid, ev);
        d->sira << uid;
    }
}

IcalTakvim::~IcalTakvim() = default;

QStringList IcalTakvim::kimlikler() const { return d->sira; }

// Answers nothing for an unknown id. For an id with several components, the values are those of
// the first.
std::optional<TakvimOlayi> IcalTakvim::oku(const QString& uid) const
{
    icalcomponent* ev = d->bul(uid);
    if (!ev) return std::nullopt;
    TakvimOlayi e = olayiOku(d->kok, ev);
    e.uid = uid;
    return e;
}

// Replaces all the values olayiYaz handles, so an empty refno or a cleared hatirlat removes what
// the event had. Further components of the same id are not touched.
void IcalTakvim::yaz(const TakvimOlayi& e)
{
    icalcomponent* ev = d->bul(e.uid);
    if (!ev) throw TakvimHatasi(QStringLiteral("Takvimde olay bulunamadı: ") + e.uid);
    olayiYaz(ev, e);
    m_degisti = true;
}

QString IcalTakvim::olustur(const TakvimOlayi& e)
{
    const QString uid = e.uid.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : e.uid;
    // The index holds one component per id, so a second event under a used id is refused.
    if (d->olaylar.contains(uid)) throw TakvimHatasi(QStringLiteral("Takvimde bu kimlikte bir olay var: ") + uid);
    icalcomponent* ev = icalcomponent_new_vevent();
    icalcomponent_set_uid(ev, uid.toUtf8().constData());
    olayiYaz(ev, e);
    // From here the tree owns the event and frees it with the rest.
    icalcomponent_add_component(d->kok, ev);
    d->olaylar.insert(uid, ev);
    d->sira << uid;
    m_degisti = true;
    return uid;
}

// An unknown id is ignored and does not mark the calendar as changed.
void IcalTakvim::sil(const QString& uid)
{
    if (!d->olaylar.remove(uid)) return;
    d->sira.removeOne(uid);
    const QByteArray u = uid.toUtf8();
    // Walks the whole tree rather than using the index, because further components of the id are
    // not indexed and would otherwise stay behind.
    for (icalcomponent* ev = icalcomponent_get_first_component(d->kok, ICAL_VEVENT_COMPONENT); ev;) {
        // Fetched before the removal, since the current component may be freed below.
        icalcomponent* sonraki = icalcomponent_get_next_component(d->kok, ICAL_VEVENT_COMPONENT);
        const char* id = icalcomponent_get_uid(ev);
        if (id && u == id) {
            icalcomponent_remove_component(d->kok, ev);
            icalcomponent_free(ev);
        }
        ev = sonraki;
    }
    m_degisti = true;
}

QByteArray IcalTakvim::metin() const
{
    // The _r form hands over its buffer, which is copied and then released with free.
    char* s = icalcomponent_as_ical_string_r(d->kok);
    QByteArray r(s);
    std::free(s);
    return r;
}

// Writes nothing when nothing changed. QSaveFile replaces the old file only on commit, so a failed
// write leaves it intact, and m_degisti stays raised so that the save can be tried again.
void IcalTakvim::kaydet()
{
    if (!m_degisti) return;
    QDir().mkpath(QFileInfo(m_dosya).absolutePath());
    QSaveFile f(m_dosya);
    const QByteArray ham = metin();
    if (!f.open(QIODevice::WriteOnly) || f.write(ham) != ham.size() || !f.commit())
        throw TakvimHatasi(QStringLiteral("Takvim dosyası yazılamadı: ") + QDir::toNativeSeparators(m_dosya) + QStringLiteral("\r\n")
                           + f.errorString());
    m_degisti = false;
}

} // namespace vx
