/*
 * Brings a user's calendar notes in UYARI and the events of a calendar store into line. Both sides
 * are read into memory with lookup maps. Pass 1 goes from notes to events, creating, updating or
 * finding deletions; the calendar is then saved and the links to new events are written. Pass 2
 * goes from events to notes, taking in new events and asking about orphans. The MAILSYNCMASTER
 * parameter picks which side overwrites the other where both exist: one value acts in pass 1,
 * another in pass 2, and any other value overwrites neither.
 */
#include "organiser/takvimsync.h"

#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/params.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "messaging/yerelposta.h"
#include "organiser/calendarstore.h"

#include <QDir>
#include <QHash>
#include <QList>
#include <QSet>

#include <optional>
#include <vector>

namespace vx {

namespace {

const QString kTakvim = QStringLiteral("Takvim");
constexpr int kHatirlatmaDakika = 15;

// Accepts a date-time, a plain date (taken as midnight) or text. Null gives an invalid value, by
// which notlariOku tells a missing time from midnight.
QDateTime zamanDegeri(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    return parseDateText(v.toString());
}

// A time of day as the SAAT columns hold it.
QDateTime saatDegeri(const QTime& t) { return QDateTime(QDate(1899, 12, 30), t); }

// Local times compared by their day and time, without the zone rules.
bool ayniZaman(const QDateTime& a, const QDateTime& b) { return a.date() == b.date() && a.time() == b.time(); }

// Fixed notation without decimals, so a large number never gets an exponent and numara reads the
// same value back.
QString numaraMetni(double n) { return QString::number(n, 'f', 0); }

// The event's number; an unreadable one counts as 0.
double numara(const QString& metin)
{
    bool ok = false;
    const double n = metin.trimmed().toDouble(&ok);
    return ok ? n : 0;
}

struct Not {
    double REFNO = 0;
    QString OUTLOOKID, ACIKLAMA;
    QDate gun;
    QTime saat;
    // Kept optional because "no end" differs from an end at midnight.
    std::optional<QTime> saat2;
    QDateTime baslangic() const { return QDateTime(gun, saat); }
    // The end; one before the start, or none, is the start.
    QDateTime bitis() const
    {
        const QDateTime b = baslangic();
        if (!saat2) return b;
        // An end is taken to be on the same day: 14:00 to 15:30 stays as it is, while 14:00 to
        // 13:00 ends at 14:00.
        return *saat2 < saat ? b : QDateTime(gun, *saat2);
    }
};

// One run of the synchronisation. It keeps references to the database, the calendar and the hooks,
// so all three must outlive it. The maps hold positions in m_notlar and m_olaylar; a deleted note
// or event therefore leaves only the maps, never the lists, or the later positions would shift.
class Esitleme {
public:
    Esitleme(Database& db, TakvimDeposu& takvim, const QString& kullanici, const TakvimKancalari& k)
        : m_db(db), m_takvim(takvim), m_kno(kullanici), m_k(k)
    {
    }

    TakvimSonucu calistir();

private:
    bool sor(const QString& soru) const
    {
        // A hook takes the place of the dialog when the caller gives one, so the run can go
        // without a screen.
        if (m_k.sor) return m_k.sor(soru);
        return u4Mesaj(soru, QStringLiteral("Dikkat"), 1) == mrYes;
    }
    void bildir(const QString& mesaj) const
    {
        if (m_k.bildir) m_k.bildir(mesaj);
        else u4Uyari(mesaj);
    }
    void ilerle()
    {
        ++m_adim;
        if (m_k.ilerle) m_k.ilerle(m_adim, m_enCok);
    }

    void notlariOku();
    void olaylariOku();
    void gecis1();
    void gecis2();
    void baglantilariYaz();
    void notEkle(TakvimOlayi& A);
    void olayEkle(const QString& uid, const TakvimOlayi& e);

    Database& m_db;
    TakvimDeposu& m_takvim;
    QString m_kno, m_yon;
    const TakvimKancalari& m_k;
    int m_adim = 0, m_enCok = 0;
    TakvimSonucu m_sonuc;

    QList<Not> m_notlar;
    QHash<double, int> m_notNo;               // the user's notes by number
    QHash<QString, QList<double>> m_notBag;   // and by the event they are sent as
    std::vector<TakvimOlayi> m_olaylar;
    QHash<QString, int> m_olayId;             // the events by id
    QHash<double, int> m_olayNo;              // the first event of each number
    // Links of new events, written once the calendar holding them is saved.
    QList<std::pair<double, QString>> m_bekleyen;
};

void Esitleme::notlariOku()
{
    Query q(m_db, QStringLiteral("SELECT REFNO, OUTLOOKID, ACIKLAMA, TARIH, SAAT, SAAT2 FROM UYARI WHERE GRUP='Takvim' "
                                 "AND KNO=:KNO ORDER BY REFNO"));
    q.bind(QStringLiteral("KNO"), m_kno);
    q.exec();
    while (q.next()) {
        Not n;
        n.REFNO = q.value(0).toDouble();
        n.OUTLOOKID = q.value(1).toString().trimmed();
        n.ACIKLAMA = q.value(2).toString();
        n.gun = zamanDegeri(q.value(3)).date();
        const QDateTime s = zamanDegeri(q.value(4)), s2 = zamanDegeri(q.value(5));
        n.saat = s.isValid() ? s.time() : QTime(0, 0);
        if (s2.isValid()) n.saat2 = s2.time();
        m_notNo.insert(n.REFNO, int(m_notlar.size()));
        // More than one note may carry the same event id, hence a list for each event.
        if (!n.OUTLOOKID.isEmpty()) m_notBag[n.OUTLOOKID] << n.REFNO;
        m_notlar << n;
    }
}

void Esitleme::olayEkle(const QString& uid, const TakvimOlayi& e)
{
    const int i = int(m_olaylar.size());
    m_olaylar.push_back(e);
    m_olaylar.back().uid = uid;
    m_olayId.insert(uid, i);
    const double no = numara(e.refno);
    // With two events of the same number the first one read stands for it; the later one is still
    // found by its id. Number 0 means no note and isn't indexed.
    if (no != 0 && !m_olayNo.contains(no)) m_olayNo.insert(no, i);
}

void Esitleme::olaylariOku()
{
    for (const QString& uid : m_takvim.kimlikler())
        if (std::optional<TakvimOlayi> e = m_takvim.oku(uid)) olayEkle(uid, *e);
}

void Esitleme::gecis1()
{
    bool gonderilenVar = false;
    for (const Not& n : std::as_const(m_notlar)) gonderilenVar = gonderilenVar || !n.OUTLOOKID.isEmpty();
    // An empty calendar would take every sent note with it: asked once.
    bool silinebilir = true;
    // Asked only when the calendar is empty and at least one note was sent. After a "no" the sent
    // notes are kept and, finding no event, are sent again as new ones below.
    if (m_olaylar.empty() && gonderilenVar)
        silinebilir = sor(QStringLiteral("Takvimde hiç kayıt yok. Takvime gönderilmiş notların hepsi silinecek, emin misiniz?"));

    for (const Not& n : std::as_const(m_notlar)) {
        ilerle();
        const bool gonderildi = !n.OUTLOOKID.isEmpty();
        bool eslesti = false;
        if (gonderildi) {
            const bool bulundu = m_olayId.contains(n.OUTLOOKID);
            // The match goes by the note's number written in the event, not by the stored id. The
            // id only decides whether a note without a match counts as deleted in the calendar.
            const auto it = n.REFNO != 0 ? m_olayNo.constFind(n.REFNO) : m_olayNo.constEnd();
            if (it != m_olayNo.constEnd()) {
                eslesti = true;
                // A reference into a vector that olayEkle may grow. It holds here because a
                // matched note adds no event before the loop moves on.
                TakvimOlayi& A = m_olaylar[size_t(*it)];
                if (m_yon == QLatin1String("Vorta BYS")
                    && (A.ozet != n.ACIKLAMA || !ayniZaman(A.baslangic, n.baslangic()) || !ayniZaman(A.bitis, n.bitis()))) {
                    // Written only when text, start or end differ, so unchanged events aren't
                    // touched or counted.
                    A.ozet = n.ACIKLAMA;
                    A.baslangic = n.baslangic();
                    A.bitis = n.bitis();
                    m_takvim.yaz(A);
                    ++m_sonuc.guncellenenOlay;
                }
            } else if (!bulundu && silinebilir) {
                // Its event was deleted in the calendar.
                Query d(m_db, QStringLiteral("DELETE FROM UYARI WHERE REFNO=:REFNO"));
                d.bind(QStringLiteral("REFNO"), n.REFNO);
                d.exec();
                // The entry itself stays in m_notlar. Without its number in the map, pass 2 treats
                // an event that still carries that number as an orphan.
                m_notNo.remove(n.REFNO);
                m_notBag[n.OUTLOOKID].removeAll(n.REFNO);
                ++m_sonuc.silinenNot;
                continue;
            }
        }
        if (eslesti) continue;
        // Reached by notes never sent and by sent ones that were neither matched nor deleted; both
        // get a new event and, later, a new link.
        TakvimOlayi e;
        e.refno = numaraMetni(n.REFNO);
        e.ozet = n.ACIKLAMA;
        e.baslangic = n.baslangic();
        e.bitis = n.bitis();
        e.teslim = e.baslangic.toUTC();
        e.hatirlat = true;
        e.hatirlatDakika = kHatirlatmaDakika;
        const QString uid = m_takvim.olustur(e);
        // Added to the lists too, so pass 2 meets the event with a known number and doesn't ask
        // about it.
        olayEkle(uid, e);
        m_bekleyen << std::pair{n.REFNO, uid};
        ++m_sonuc.olusturulanOlay;
    }
}

void Esitleme::baglantilariYaz()
{
    if (m_bekleyen.isEmpty()) return;
    // All links are written in one transaction, and the lists in memory follow only after the
    // commit, so they don't show a link the table lacks.
    Transaction t(m_db);
    Query u(m_db, QStringLiteral("UPDATE UYARI SET OUTLOOKID=:OUTLOOKID WHERE REFNO=:REFNO"));
    for (const auto& [no, uid] : std::as_const(m_bekleyen)) {
        u.bind(QStringLiteral("OUTLOOKID"), uid).bind(QStringLiteral("REFNO"), no);
        u.exec();
    }
    t.commit();
    for (const auto& [no, uid] : std::as_const(m_bekleyen)) {
        const auto it = m_notNo.constFind(no);
        if (it == m_notNo.constEnd()) continue;
        Not& n = m_notlar[*it];
        // A note that was sent again leaves its old event's list, or that event would still look
        // linked in pass 2.
        if (!n.OUTLOOKID.isEmpty()) m_notBag[n.OUTLOOKID].removeAll(no);
        n.OUTLOOKID = uid;
        m_notBag[uid] << no;
    }
    // Emptied only after success: the call made after a failure in calistir then finds just the
    // links still to be written.
    m_bekleyen.clear();
}

// An event taken in as a new note: the insert and the number written into the event
// stand or fall together.
void Esitleme::notEkle(TakvimOlayi& A)
{
    Transaction t(m_db);
    const double no = u4NumaraAlBag(QStringLiteral("REFNO_U"), QStringLiteral("UYARI"), QStringLiteral("REFNO"), m_db);
    Query q(m_db, QStringLiteral("INSERT INTO UYARI (REFNO,OUTLOOKID,KNO,SAAT,SAAT2,ACIKLAMA,GRUP,TARIH,OKUNDU) "
                                 "VALUES (:REFNO,:OUTLOOKID,:KNO,:SAAT,:SAAT2,:ACIKLAMA,:GRUP,:TARIH,'H')"));
    q.bind({{QStringLiteral("REFNO"), no},
            {QStringLiteral("OUTLOOKID"), A.uid},
            {QStringLiteral("KNO"), m_kno},
            {QStringLiteral("SAAT"), saatDegeri(A.baslangic.time())},
            {QStringLiteral("SAAT2"), saatDegeri(A.bitis.time())},
            {QStringLiteral("ACIKLAMA"), A.ozet.left(255)},
            {QStringLiteral("GRUP"), kTakvim},
            {QStringLiteral("TARIH"), QDateTime(A.baslangic.date(), QTime(0, 0))}});
    q.exec();
    // The number goes into a copy, and A takes it over only after the commit. If saving fails, the
    // event in memory still has no number.
    TakvimOlayi yeni = A;
    yeni.refno = numaraMetni(no);
    m_takvim.yaz(yeni);
    t.commit();
    A = yeni;
    Not n;
    n.REFNO = no;
    n.OUTLOOKID = A.uid;
    n.ACIKLAMA = A.ozet.left(255);
    n.gun = A.baslangic.date();
    n.saat = A.baslangic.time();
    n.saat2 = A.bitis.time();
    m_notNo.insert(no, int(m_notlar.size()));
    m_notBag[A.uid] << no;
    m_notlar << n;
    ++m_sonuc.eklenenNot;
}

void Esitleme::gecis2()
{
    // The count can be fixed and A kept as a reference because nothing in this pass adds events.
    const size_t adet = m_olaylar.size();
    for (size_t i = 0; i < adet; ++i) {
        ilerle();
        TakvimOlayi& A = m_olaylar[i];
        if (!m_olayId.contains(A.uid)) continue;
        if (!A.refno.isEmpty()) {
            const double no = numara(A.refno);
            // An event with number 120 and no note 120 among this user's notes lands here. The
            // user may delete it or take it in as a new note; after two refusals it stays as it
            // is.
            if (no == 0 || !m_notNo.contains(no)) {
                // An orphan: its note was deleted, or belongs to another user.
                const QString onu = u'"' + A.ozet + QStringLiteral("\" ");
                if (sor(onu + QStringLiteral("Takvim notu silinecek emin misiniz?"))) {
                    m_takvim.sil(A.uid);
                    m_olayId.remove(A.uid);
                    ++m_sonuc.silinenOlay;
                } else if (sor(onu + QStringLiteral("Takvim notu uyarılara eklensinmi"))) {
                    notEkle(A);
                }
            } else if (m_yon == QLatin1String("Outlook")) {
                // The first note that differs is enough: the update goes by event id and covers
                // every note linked to it, the inner loop repeats it in memory, and the break ends
                // the search.
                for (double r : m_notBag.value(A.uid)) {
                    Not& n = m_notlar[m_notNo.value(r)];
                    const QDate gun = A.baslangic.date();
                    const QTime s = A.baslangic.time(), s2 = A.bitis.time();
                    // The event's text is cut to 255 as it is when stored, so a longer title
                    // doesn't look changed on every run. A note without an end time always differs
                    // and receives the event's end.
                    if (n.gun == gun && n.saat == s && n.saat2 == s2 && n.ACIKLAMA == A.ozet.left(255)) continue;
                    Query u(m_db, QStringLiteral("UPDATE UYARI SET TARIH=:TARIH, SAAT=:SAAT, SAAT2=:SAAT2, ACIKLAMA=:ACIKLAMA "
                                                 "WHERE OUTLOOKID=:OUTLOOKID AND KNO=:KNO AND GRUP='Takvim'"));
                    u.bind({{QStringLiteral("TARIH"), QDateTime(gun, QTime(0, 0))},
                            {QStringLiteral("SAAT"), saatDegeri(s)},
                            {QStringLiteral("SAAT2"), saatDegeri(s2)},
                            {QStringLiteral("ACIKLAMA"), A.ozet.left(255)},
                            {QStringLiteral("OUTLOOKID"), A.uid},
                            {QStringLiteral("KNO"), m_kno}});
                    u.exec();
                    for (double r2 : m_notBag.value(A.uid)) {
                        Not& m = m_notlar[m_notNo.value(r2)];
                        m.gun = gun;
                        m.saat = s;
                        m.saat2 = s2;
                        m.ACIKLAMA = A.ozet.left(255);
                    }
                    ++m_sonuc.guncellenenNot;
                    break;
                }
            }
        } else if (m_notBag.value(A.uid).isEmpty()) {
            // Made in the calendar itself: taken in without asking.
            notEkle(A);
        }
    }
}

TakvimSonucu Esitleme::calistir()
{
    m_yon = u4ParamOku(QStringLiteral("MAILSYNCMASTER"));
    try {
        notlariOku();
        olaylariOku();
        m_enCok = int(m_notlar.size() + m_olaylar.size());
        if (m_k.ilerle) m_k.ilerle(0, m_enCok);
        const int notSayisi = int(m_notlar.size());
        gecis1();
        // Saved before the links are written, so that no note points to an event the calendar
        // doesn't hold yet.
        m_takvim.kaydet();
        // With 10 notes and 5 events the first total is 15; if pass 1 makes 2 events it becomes 10
        // + 7 = 17, which is the number of steps the two passes take.
        baglantilariYaz();
        // Pass 2 walks the events pass 1 made too.
        m_enCok = notSayisi + int(m_olaylar.size());
        gecis2();
        m_takvim.kaydet();
        // Set only when both passes and both saves went through. After a failure the counts so far
        // are still returned, with this left unset.
        m_sonuc.tamam = true;
    } catch (...) {
        // Taken before the rescue below, whose own failure is swallowed, so the user is told the
        // first cause.
        const QString neden = exceptionMessage(std::current_exception());
        // What was done stays: the calendar first, then the links of the events it now holds.
        try {
            // If this save fails, the links are skipped as well, which keeps the order of the
            // normal run.
            m_takvim.kaydet();
            baglantilariYaz();
        } catch (...) {
        }
        bildir(QStringLiteral("Takvim eşitlemesi tamamlanamadı.\r\n") + neden);
    }
    return m_sonuc;
}

} // namespace

TakvimSonucu takvimEsitle(Database& db, TakvimDeposu& Takvim, const QString& Kullanici, const TakvimKancalari& k)
{
    Esitleme e(db, Takvim, Kullanici, k);
    return e.calistir();
}

TakvimSonucu takvimDosyasiEsitle(Database& db, const QString& Dosya, const QString& Kullanici, const TakvimKancalari& k)
{
    // Declared outside the try so that only opening the file is covered by it. A TakvimHatasi
    // there is reported and gives an empty result; other exceptions go on to the caller.
    std::unique_ptr<IcalTakvim> takvim;
    try {
        takvim = std::make_unique<IcalTakvim>(Dosya);
    } catch (const TakvimHatasi& e) {
        if (k.bildir) k.bildir(e.mesaj());
        else u4Uyari(e.mesaj());
        return {};
    }
    return takvimEsitle(db, *takvim, Kullanici, k);
}

bool takvimEsitlemeAcik()
{
    // Both are needed: the parameter must choose this method and the local mail folder must exist
    // on this computer.
    return u4ParamOku(QStringLiteral("MAILYONTEM")) == QLatin1String("Outlook") && QDir(YerelPosta::kokKlasoru()).exists();
}

} // namespace vx
