#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

namespace vx {

// One event of a calendar, in local time.
struct TakvimOlayi {
    QString uid;   // the event's id in its calendar; stable from run to run
    QString refno; // the calendar note's number as text; empty on events made elsewhere
    QString ozet;
    QDateTime baslangic, bitis;
    QDateTime teslim;         // the delivery time (kept in UTC)
    bool hatirlat = false;    // a reminder before the start
    int hatirlatDakika = 0;   // its lead in minutes
};

// A calendar that cannot be opened or written.
class TakvimHatasi : public std::runtime_error {
public:
    explicit TakvimHatasi(const QString& mesaj) : std::runtime_error(mesaj.toStdString()), m_mesaj(mesaj) {}
    const QString& mesaj() const { return m_mesaj; }

private:
    QString m_mesaj;
};

// The user's calendar as the synchronisation sees it: its events by id, read and written
// one at a time; nothing reaches the store until kaydet().
class TakvimDeposu {
public:
    virtual ~TakvimDeposu() = default;
    // The ids of the events, in the calendar's order.
    virtual QStringList kimlikler() const = 0;
    virtual std::optional<TakvimOlayi> oku(const QString& uid) const = 0;
    // Writes an existing event (known by e.uid) over its old values.
    virtual void yaz(const TakvimOlayi& e) = 0;
    // A new event; answers its id (e.uid when given, else a new one).
    virtual QString olustur(const TakvimOlayi& e) = 0;
    virtual void sil(const QString& uid) = 0;
    virtual void kaydet() = 0;
};

// The calendar of the local store: an iCalendar file. UID is the event's id, X-VORTA-REFNO
// the note's number, SUMMARY the text, DTSTART/DTEND floating local times, DTSTAMP the
// delivery time in UTC, a VALARM the reminder. A missing or empty file is an empty
// calendar; a file that is not iCalendar raises TakvimHatasi. kaydet() writes a temporary
// file and renames it over the old one.
class IcalTakvim : public TakvimDeposu {
public:
    explicit IcalTakvim(const QString& dosya);
    ~IcalTakvim() override;
    IcalTakvim(const IcalTakvim&) = delete;
    IcalTakvim& operator=(const IcalTakvim&) = delete;

    // The calendar file of the local mail store.
    static QString varsayilanDosya();

    const QString& dosya() const { return m_dosya; }
    bool degisti() const { return m_degisti; }

    QStringList kimlikler() const override;
    std::optional<TakvimOlayi> oku(const QString& uid) const override;
    void yaz(const TakvimOlayi& e) override;
    QString olustur(const TakvimOlayi& e) override;
    void sil(const QString& uid) override;
    // Writes the file when something changed.
    void kaydet() override;

    // The calendar as iCalendar text.
    QByteArray metin() const;

private:
    struct Veri;
    std::unique_ptr<Veri> d;
    QString m_dosya;
    bool m_degisti = false;
};

} // namespace vx
