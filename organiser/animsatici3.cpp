/*
 * Writes reminder rows into UYARI for one user from dates and periods that have come due in the
 * business tables. uyari_create passes the session's user and date to uyariCalistir, which takes
 * that user's lock, loads one UyariOrtami and runs the sources one after another. A source selects
 * the records that have no matching reminder yet, builds YeniUyari rows from them and hands these
 * to uyariYaz, which inserts them in one transaction. The NOT EXISTS guard in a source's SELECT
 * must therefore agree with the reference columns it writes, or the next run writes the same
 * reminder again. A source that throws is noted in the result and the later ones still run.
 */
#include "organiser/animsatici3.h"

#include "core/dataset/field.h"
#include "core/db/databaselock.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/typedvalue.h"
#include "core/u4numara.h"
#include "core/u4takip.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "fieldteams/maintenancedue.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace vx {

namespace {

const QString kE = QStringLiteral("E");

// Every parameter the sources read, fetched in one statement at the start of a run.
const char* const kParametreler[] = {
    "BAKIMMSG",    "BAKIMMSG_GRP",  "BAKIMGUN",     "BAKIMSOZMSG",  "BAKIMSOZ_GRP",  "BAKIMSOZGUN",  "GARANTIMSG",
    "GARANTIMSG_GRP", "GARANTIGUN", "CEKMSG",       "CEKMSG_GRP",   "CEKGUN",        "TEKGECGUN",    "TEKTESGUN",
    "TEKGECMSG_GRP", "FVADEMSG",    "FVADEGUN_GRP", "FVADEGUN",     "KISIDOGMSG",    "ESDOGMSG",     "EVLILIKMSG",
    "COCUKDOGMSG", "KISIMSG_GRP",   "KISIMSG_GUN",  "PDOGHATIRLAT", "PKISIMSG_GUN",  "AKTYENIKOD",   "AKTBITKOD",
    "AKTBEKKOD",   "ROOT_GRP",      "ROOT_GUN",     "KREGECMSG_GRP", "KREGECGUN",    "EGTGECGUMSG_GRP", "EGTGECGUN"};

// The KART date columns of the special days.
const QStringList kOzelGunAlanlari{QStringLiteral("DOGTAR"),       QStringLiteral("ESDOGTAR"),
                                   QStringLiteral("EVLENMETAR"),   QStringLiteral("COCUKDOGTAR1"),
                                   QStringLiteral("COCUKDOGTAR2"), QStringLiteral("COCUKDOGTAR3")};

// Midnight at the start of the day. Day limits are bound in this form, so a span of days is
// written as "from this midnight, before that midnight" and holds whatever time of day a column
// carries.
QDateTime gece(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// The time of day alone, as a time field keeps it.
QDateTime saatDegeri(int saat)
{
    // 30 December 1899 is day zero of the OLE date count, so the value holds a time with no day
    // part: 9 gives 1899-12-30 09:00.
    return QDateTime(QDate(1899, 12, 30), QTime(saat, 0));
}

// Reads a column whose type differs by database driver: a date-time as it is, a bare date as its
// midnight, anything else through its text. NULL gives an invalid QDateTime, which callers test
// with isValid or pass on as "no value".
QDateTime tarihDegeri(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate) return gece(v.toDate());
    return parseDateText(v.toString());
}

// A NULL or unreadable date becomes an empty text, so a message built from it still forms, just
// without the date.
QString kisaTarih(const QVariant& v)
{
    const QDateTime t = tarihDegeri(v);
    return t.isValid() ? t.date().toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// A date alone when it has no time of day, else with it.
QString tarihSaatYazi(const QVariant& v)
{
    const QDateTime t = tarihDegeri(v);
    if (!t.isValid()) return QString();
    if (t.time() == QTime(0, 0)) return kisaTarih(v);
    return t.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

// A number as its field shows it plainly ("1250,5"), a whole one without decimals.
QString sayiYazi(const QVariant& v)
{
    return formatNumber(v.toDouble(), QStringLiteral("0.##########"));
}

// Column as message text. Trimming removes the padding of fixed-width columns. Where a value is
// written back as a reference, the sources pass q.value itself instead, so that the guard compares
// the stored key unchanged.
QString metin(const Query& q, int i)
{
    return q.value(i).toString().trimmed();
}

// One reminder to write.
struct YeniUyari {
    // The last three arguments have defaults because only an appointment brings its own times; the
    // other sources give just date, text and references.
    YeniUyari(QDateTime tarih, QString aciklama, Params referans, bool kendiSaati = false, QDateTime saat = {},
              QDateTime saat2 = {})
        : Tarih(std::move(tarih)), Aciklama(std::move(aciklama)), Referans(std::move(referans)),
          KendiSaati(kendiSaati), Saat(std::move(saat)), Saat2(std::move(saat2))
    {
    }
    QDateTime Tarih;
    QString Aciklama;
    Params Referans; // the reference columns, the same names in every row of a source
    // An appointment's own times (empty when it has none); the others are at 09:00.
    bool KendiSaati = false;
    // Start and end time, read only when KendiSaati is true. An invalid value then means that the
    // appointment has no such time.
    QDateTime Saat, Saat2;
};

// Value for SAAT or SAAT2. Without own times both columns get 09:00; with own times a missing one
// is bound as NULL rather than falling back to 09:00.
QVariant saatBag(const YeniUyari& s, const QDateTime& saat)
{
    if (!s.KendiSaati) return saatDegeri(9);
    return saat.isValid() ? QVariant(saat) : QVariant();
}

// The selecting statements of a run, told to whoever measures them.
thread_local std::function<void(const QString&, const Params&)> t_secimKaydi;

// Writes the rows of one source in a transaction of their own (after `once`, when given):
// numbers drawn in one step, one INSERT a row; all or nothing.
int uyariYaz(Database& db, const UyariOrtami& o, const QString& grup, const QList<YeniUyari>& satirlar,
             const std::function<void()>& once = {})
{
    Transaction t(db);
    // This runs before the test for an empty list, because its work is due even when there is
    // nothing to insert: uyari_bakim deletes the reminders of closed visits here.
    if (once) once();
    if (satirlar.isEmpty()) {
        t.commit();
        return 0;
    }
    QStringList sutunlar{QStringLiteral("REFNO"), QStringLiteral("KNO"),   QStringLiteral("TARIH"),
                         QStringLiteral("SAAT"),  QStringLiteral("SAAT2"), QStringLiteral("ACIKLAMA"),
                         QStringLiteral("GRUP"),  QStringLiteral("OKUNDU")};
    // The statement is built once, from the first row's reference names. A row with other names
    // would not fit its placeholders, so a source must give the same names in the same set for all
    // its rows.
    for (const auto& [ad, deger] : satirlar.first().Referans) sutunlar << ad;
    QStringList yerler;
    for (const QString& s : sutunlar) yerler << QLatin1Char(':') + s;
    const QString sql = QStringLiteral("INSERT INTO UYARI (%1) VALUES (%2)").arg(sutunlar.join(u','), yerler.join(u','));
    // The returned number goes to the first row and is counted up by one per row, so the whole
    // block must have been drawn for this list. With three rows and a first number of 41, the rows
    // get 41, 42 and 43.
    double no = drawNumbers(QStringLiteral("REFNO_U"), QStringLiteral("UYARI"), QStringLiteral("REFNO"),
                            int(satirlar.size()), db);
    for (const YeniUyari& s : satirlar) {
        // The fixed columns. TARIH is cut to midnight because the periodic sources and uyari_gorev
        // compare it for equality with a day value in their guards; a time of day left in it would
        // make them miss their own rows. OKUNDU starts as 'H'.
        Params p{{QStringLiteral("REFNO"), no++},
                 {QStringLiteral("KNO"), o.KNO},
                 {QStringLiteral("TARIH"), gece(s.Tarih.date())},
                 {QStringLiteral("SAAT"), saatBag(s, s.Saat)},
                 {QStringLiteral("SAAT2"), saatBag(s, s.Saat2)},
                 // The column holds 255 characters; a longer text would fail the whole source.
                 {QStringLiteral("ACIKLAMA"), s.Aciklama.left(255)},
                 {QStringLiteral("GRUP"), grup},
                 {QStringLiteral("OKUNDU"), QStringLiteral("H")}};
        p.insert(p.end(), s.Referans.begin(), s.Referans.end());
        db.exec(sql, p);
    }
    t.commit();
    return int(satirlar.size());
}

// The sources select without a transaction: the run's user lock (and the route lock) keeps
// other instances from writing the same reminders until the writes have committed.
int kaynak(Database&, const std::function<int()>& is)
{
    return is();
}

// The selection of a source as rows, with the common day values bound.
Query& sec(Query& q, const UyariOrtami& o, const Params& ek = {})
{
    // KNO is bound here for all sources, so `ek` must not bring it again. The recorder is told
    // before the statement runs and thus also sees one that then fails. Afterwards the query
    // stands before its first row and the caller walks it with next().
    Params p{{QStringLiteral("KNO"), o.KNO}};
    p.insert(p.end(), ek.begin(), ek.end());
    if (t_secimKaydi) t_secimKaydi(q.sql(), p);
    q.bind(p);
    q.exec();
    return q;
}

// Due from today up to and with the day `gun` days ahead: :BUGUN and :SINIR.
Params aralik(const UyariOrtami& o, int gun)
{
    // :SINIR is the midnight after the last day wanted and belongs behind a "<". On 10 March with
    // `gun` 5 the values are 10 March and 16 March 00:00, so 15 March still counts with any time
    // of day. With `gun` 0 just today is left.
    return {{QStringLiteral("BUGUN"), gece(o.Bugun)}, {QStringLiteral("SINIR"), gece(o.Bugun.addDays(qint64(gun) + 1))}};
}

// The user's group inside a statement, where a NULL group matches nothing.
QString grupKapisi(const QString& yer)
{
    // `yer` is the name of the placeholder, not the group: the caller must bind the group code
    // under that name. A user outside the group gets an empty selection, where the sources using
    // grupta return before selecting.
    return QStringLiteral("EXISTS (SELECT 1 FROM KULLAN G WHERE G.KNO = :KNO AND G.GRUPKOD = :%1)").arg(yer);
}

// The year of the reminder date, so that next year's day is reminded again.
Params yil(const UyariOrtami& o)
{
    // The year as 1 January up to, but without, the next 1 January. The guards compare it with the
    // TARIH of written reminders, so a yearly day is reminded once per calendar year of the run
    // date.
    return {{QStringLiteral("YILBAS"), gece(QDate(o.Bugun.year(), 1, 1))},
            {QStringLiteral("YILSON"), gece(QDate(o.Bugun.year() + 1, 1, 1))}};
}

// The periodic sources over account cards, system cards and quotations.
struct Periyodik {
    // One periodic source. All four texts are pasted into the statement as they are, so they must
    // be fixed literals. The result columns are UYARI (0), PTARIH (1), BAS (2) and from 3 on the
    // keys in the order given here, which the `satir` functions read by position.
    const char* tablo;
    const char* grupAlani;
    const char* anahtarlar; // selected after UYARI and the period date
    const char* koruma;     // the guard's match of the row's keys
};

// The inner SELECT works out the period date once under the name PTARIH, so that the outer WHERE
// can use it twice. "PTARIH > BAS" leaves out the starting day itself and also rows whose date
// came out NULL, such as an unknown period kind. The guard compares user, group, period date and
// keys: a record is reminded once per period, and again when the next period date is reached.
QString periyodikSql(const Dialect& d, const Periyodik& p)
{
    const QString bas = d.dateOnly(QStringLiteral("X.PERBASTAR"));
    return QStringLiteral("SELECT Y.* FROM (SELECT X.UYARI, %1 AS PTARIH, %2 AS BAS, %3 FROM %4 X "
                          "WHERE COALESCE(X.UYARI, '') <> '' AND X.PERADET > 0 AND X.PERBASTAR IS NOT NULL "
                          "AND COALESCE(X.%5, '') = :GRUPKOD AND X.PERBASTAR < :YARIN) Y "
                          "WHERE Y.PTARIH > Y.BAS AND NOT EXISTS (SELECT 1 FROM UYARI U WHERE U.KNO = :KNO "
                          "AND U.GRUP = :GRUP AND U.TARIH = Y.PTARIH AND %6)")
        .arg(periyotTarihiSql(d, bas, QStringLiteral("X.PERIYOD"), QStringLiteral("X.PERADET")), bas,
             QLatin1String(p.anahtarlar), QLatin1String(p.tablo), QLatin1String(p.grupAlani),
             QLatin1String(p.koruma));
}

// Values for all placeholders of periyodikSql except :KNO, which sec adds. BUGUN and BUGUNAY must
// come from the same day, because the month arithmetic combines them.
Params periyodikDegerler(const UyariOrtami& o, const QString& grup)
{
    return {{QStringLiteral("BUGUN"), gece(o.Bugun)},
            {QStringLiteral("BUGUNAY"), bugunAy(o.Bugun)},
            {QStringLiteral("YARIN"), gece(o.Bugun.addDays(1))},
            {QStringLiteral("GRUPKOD"), o.GRUPKOD.trimmed()},
            {QStringLiteral("GRUP"), grup}};
}

} // namespace

// Reads a parameter as a whole number of days and throws with its code and text when it is empty,
// not a number, has a fraction or lies beyond 100000 either way. The range test comes before the
// conversion to int, which would be undefined for a value too large. Negative counts pass.
int UyariOrtami::gun(const QString& kod) const
{
    const QString v = parametre(kod).trimmed();
    const std::optional<double> n = v.isEmpty() ? std::nullopt : readTypedNumber(v);
    if (!n || *n != std::floor(*n) || std::abs(*n) > 100000)
        throw std::runtime_error(
            QStringLiteral("\"%1\" parametresi gün sayısı değil: \"%2\"").arg(kod, v).toStdString());
    return int(*n);
}

// Gathers what the sources need about the user and the settings in three reads. uyariCalistir
// calls it once per run, so all sources of a run work with the same day and the same parameter
// values, even if someone changes them meanwhile.
UyariOrtami uyariOrtami(Database& db, const QString& kno, const QDate& bugun)
{
    UyariOrtami o;
    o.KNO = kno;
    o.Bugun = bugun;
    o.PKODU = db.scalar(QStringLiteral("SELECT PKODU FROM PERS WHERE KNO = :KNO"), {{QStringLiteral("KNO"), kno}})
                  .toString();
    o.GRUPKOD = db.scalar(QStringLiteral("SELECT GRUPKOD FROM KULLAN WHERE KNO = :KNO"), {{QStringLiteral("KNO"), kno}})
                    .toString();
    QStringList kodlar;
    for (const char* k : kParametreler) kodlar << db.dialect().quoteLiteral(QString::fromLatin1(k));
    // Codes are compared in upper case and stored under their trimmed upper-case form, so a lookup
    // has to use the upper-case name. A code that is read by a source but absent from
    // kParametreler is never fetched.
    Query q(db, QStringLiteral("SELECT PARKOD, PARDATA FROM PARL WHERE upper(PARKOD) IN (%1)").arg(kodlar.join(u',')));
    q.exec();
    while (q.next()) o.Parametreler.insert(q.value(0).toString().trimmed().toUpper(), q.value(1).toString());
    return o;
}

// Months counted without a gap, so that subtracting two of them gives the months between: March
// 2024 is 2024 * 12 + 3 = 24291, and December 2023 is 24288, three less. periyotTarihiSql builds
// the same count for the start date in SQL.
int bugunAy(const QDate& bugun)
{
    return bugun.year() * 12 + bugun.month();
}

// Builds the SQL expression for the latest period date that is not after today: the start plus the
// largest whole multiple of the period that has passed. It is counted from the start each time,
// not from the previous date, so a monthly period begun on 31 January gives 28 February and then
// 31 March again. The statement using it must bind :BUGUN and :BUGUNAY.
QString periyotTarihiSql(const Dialect& d, const QString& bas, const QString& tur, const QString& adet)
{
    const QString n = d.truncToInt(adet);
    const QString gun = d.daysBetween(bas, QStringLiteral(":BUGUN"));
    // Whole months from the start to today, less one when the start moved on by them lies after today.
    const QString ay = QStringLiteral("(:BUGUNAY - (%1 * 12 + %2))").arg(d.yearOf(bas), d.monthOf(bas));
    // The month difference alone counts a month too early. Start 31 January, today 27 February:
    // the difference is 1, but the start moved on by one month is 28 February, after today, so 0
    // months are complete. On 28 February the count becomes 1.
    const QString tamAy = QStringLiteral("(%1 - CASE WHEN %2 > :BUGUN THEN 1 ELSE 0 END)").arg(ay, d.addMonthsClamped(bas, ay));
    // The divisions rely on whole-number division in SQL. Start 1 March, today 25 March, so 24
    // days: every 10 days gives 24 / 10 = 2, times 10, hence 21 March; every 2 weeks gives 24 / 14
    // = 1, times 14, hence 15 March. A count below 1 or another kind letter yields NULL, and the
    // outer test on the count keeps the division from meeting zero.
    return QStringLiteral("CASE WHEN %1 > 0 THEN CASE %2 WHEN 'G' THEN %3 WHEN 'H' THEN %4 WHEN 'A' THEN %5 END END")
        .arg(n, tur, d.addDays(bas, QStringLiteral("(%1 / %2) * %2").arg(gun, n)),
             d.addDays(bas, QStringLiteral("(%1 / (7 * %2)) * 7 * %2").arg(gun, n)),
             d.addMonthsClamped(bas, QStringLiteral("(%1 / %2) * %2").arg(tamAy, n)));
}

// Tells whether `bugun` is exactly a period day of the alarm, where periyotTarihiSql gives the
// last one passed. The alarm day itself counts, since 0 is a multiple of any period. Days before
// the alarm are not turned away here; the SELECT in uyari_gorev does that.
bool gorevPeriyoduGeldi(const QDate& alarm, const QDate& bugun, const QString& tur, int adet)
{
    if (!alarm.isValid() || !bugun.isValid() || adet < 1) return false;
    // With the alarm on 1 March and kind G every 3 days, 4 March gives 3 % 3 = 0 and is due, 5
    // March gives 4 % 3 = 1 and is not.
    const qint64 gun = alarm.daysTo(bugun);
    const QString t = tur.trimmed().toUpper();
    if (t == QLatin1String("G")) return gun % adet == 0;
    // Widened before multiplying, so that a very large period count from the database cannot
    // overflow an int.
    if (t == QLatin1String("H")) return gun % (7 * qint64(adet)) == 0;
    if (t == QLatin1String("A")) {
        // Month steps by calendar month. Alarm on 31 January, today 30 April: the day test
        // compares min(31, 30) with 30 and holds, and `ay` is 3. A period of 1 or 3 months is due
        // then, one of 2 months is not because 3 % 2 is 1.
        const int ay = (bugun.year() - alarm.year()) * 12 + bugun.month() - alarm.month();
        // An alarm on a day the month does not have (the 31st) falls on the month's last day.
        return std::min(alarm.day(), bugun.daysInMonth()) == bugun.day() && ay % adet == 0;
    }
    return false;
}

// --- The sources -------------------------------------------------------------------

int uyari_garanti(Database& db, const UyariOrtami& o)
{
    if (!o.grupta(QStringLiteral("GARANTIMSG_GRP"))) return 0;
    const int gun = o.gun(QStringLiteral("GARANTIGUN"));
    return kaynak(db, [&] {
        // Takes warranties ending from today up to the limit; those that ended earlier are not
        // picked up. The guard holds no date, so a system gets one such reminder per user for as
        // long as that row exists, even if its end date is moved later.
        Query q(db, QStringLiteral("SELECT T.KODU, T.SISNO FROM TEKNIKT T WHERE T.GBITTAR >= :BUGUN AND T.GBITTAR < :SINIR "
                                   "AND NOT EXISTS (SELECT 1 FROM UYARI U WHERE U.KNO = :KNO AND U.GRUP = 'Garanti' "
                                   "AND U.KODU = T.KODU AND U.SISNO = T.SISNO) ORDER BY T.KODU, T.SISNO"));
        sec(q, o, aralik(o, gun));
        QList<YeniUyari> r;
        while (q.next())
            r.push_back({gece(o.Bugun),
                         QStringLiteral("(%1 %2) Garanti tarihi bitti.").arg(metin(q, 0), metin(q, 1)),
                         {{QStringLiteral("KODU"), q.value(0)}, {QStringLiteral("SISNO"), q.value(1)}}});
        return uyariYaz(db, o, QStringLiteral("Garanti"), r);
    });
}

namespace {

// Shared course of the three periodic sources: select, turn rows into reminders, write. `satir` is
// called with the query on the current row and must not move it; it also gets column 1, the period
// date, which becomes the date of the reminder instead of today. There is no group parameter here,
// because periyodikSql compares the record's own group with the user's.
int periyodik(Database& db, const UyariOrtami& o, const Periyodik& p, const QString& grup,
              const std::function<YeniUyari(const Query&, const QDateTime&)>& satir)
{
    return kaynak(db, [&] {
        Query q(db, periyodikSql(db.dialect(), p));
        sec(q, o, periyodikDegerler(o, grup));
        QList<YeniUyari> r;
        while (q.next()) r.push_back(satir(q, tarihDegeri(q.value(1))));
        return uyariYaz(db, o, grup, r);
    });
}

} // namespace

int uyari_teknik(Database& db, const UyariOrtami& o)
{
    // The keys are selected after three fixed columns, so KODU is column 3 and SISNO column 4.
    // Both are written as references because the guard text compares both; dropping one would let
    // the reminder repeat on each run.
    return periyodik(db, o, {"TEKNIKT", "GRUPKOD", "X.KODU, X.SISNO", "U.KODU = Y.KODU AND U.SISNO = Y.SISNO"},
                     QStringLiteral("Teknik"), [](const Query& q, const QDateTime& t) {
                         return YeniUyari{t,
                                          QStringLiteral("%1 (%2 %3)").arg(metin(q, 0), metin(q, 3), metin(q, 4)),
                                          {{QStringLiteral("KODU"), q.value(3)}, {QStringLiteral("SISNO"), q.value(4)}}};
                     });
}

int uyari_kart(Database& db, const UyariOrtami& o)
{
    // One key only, so the row function reads just column 3. The group name given here is both
    // written to GRUP and compared in the guard, so changing it would bring the reminders of
    // current periods a second time.
    return periyodik(db, o, {"KART", "GRUPKOD", "X.KODU", "U.KODU = Y.KODU"}, QStringLiteral("Pazarlama"),
                     [](const Query& q, const QDateTime& t) {
                         return YeniUyari{t, QStringLiteral("%1 (%2)").arg(metin(q, 0), metin(q, 3)),
                                          {{QStringLiteral("KODU"), q.value(3)}}};
                     });
}

int uyari_teklifhat(Database& db, const UyariOrtami& o)
{
    // FISNO is the key and is stored in EREFNO; EVRAKNO is selected for the text alone. Cheques
    // and the offer dates of uyari_teklif use EREFNO too, and the group in the guard keeps those
    // rows from counting here.
    return periyodik(db, o, {"TEKLIF", "UYARIGRKOD", "X.FISNO, X.EVRAKNO", "U.EREFNO = Y.FISNO"},
                     QStringLiteral("Teklif Hat."), [](const Query& q, const QDateTime& t) {
                         return YeniUyari{t,
                                          QStringLiteral("%1 (%2 / %3)").arg(metin(q, 0), sayiYazi(q.value(3)), metin(q, 4)),
                                          {{QStringLiteral("EREFNO"), q.value(3)}}};
                     });
}

int uyari_rota(Database& db, const UyariOrtami& o)
{
    const QString grup = o.parametre(QStringLiteral("ROOT_GRP")).trimmed();
    // Here the user's group is compared directly with the parameter, and an empty parameter
    // switches the source off. The group code also serves as the GRUP of the rows written below.
    if (grup.isEmpty() || grup != o.GRUPKOD.trimmed()) return 0;
    const int gun = o.gun(QStringLiteral("ROOT_GUN"));
    // The guard looks at every user's reminders: one run at a time writes the regions'.
    DatabaseLock kilit(db, QStringLiteral("UYARI.ROOT_BOLGE"));
    // A busy lock is reported by throwing, not by returning 0, so uyariCalistir lists this source
    // as failed and goes on with the next. The lock lives until the function returns and so covers
    // both the selection and the commit.
    if (!kilit.acquire()) throw std::runtime_error("Rota bölgeleri başka bir oturumda işleniyor");
    return kaynak(db, [&] {
        QStringList parcalar;
        // One SELECT for each of the three date and ACIK column pairs, since a region holds them
        // side by side in one row. One date before :SINIR brings in the region, and then its
        // slices whose own date is set are taken. The slice number goes to REFFNO, so each slice
        // has its own reminder. The guard leaves out the user: once somebody has the reminder,
        // nobody else gets it.
        for (int n = 1; n <= 3; ++n)
            parcalar << QStringLiteral("SELECT B.BOLGEKODU, %1 AS DILIM, B.ACIK%1 AS ACIK FROM ROOT_BOLGE B "
                                       "WHERE (B.TARIH1 < :SINIR OR B.TARIH2 < :SINIR OR B.TARIH3 < :SINIR) "
                                       "AND B.TARIH%1 > :SIFIR AND NOT EXISTS (SELECT 1 FROM UYARI U WHERE "
                                       "U.REFFTUR = 'BOLGEKODU' AND U.REFFNO = %1 AND U.KODU = B.BOLGEKODU)")
                            .arg(n);
        // The parts of a UNION have no common table name to sort by, so the order is given by
        // column position: region, then slice.
        Query q(db, parcalar.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY 1, 2"));
        // :SIFIR is the zero day of the date count; a date column at or before it is treated as
        // not filled in.
        sec(q, o,
            {{QStringLiteral("SINIR"), gece(o.Bugun.addDays(qint64(gun) + 1))},
             {QStringLiteral("SIFIR"), gece(QDate(1899, 12, 30))}});
        QList<YeniUyari> r;
        while (q.next())
            r.push_back({gece(o.Bugun), QStringLiteral("%1- %2").arg(metin(q, 0), metin(q, 2)),
                         {{QStringLiteral("KODU"), q.value(0)},
                          {QStringLiteral("REFFTUR"), QStringLiteral("BOLGEKODU")},
                          {QStringLiteral("REFFNO"), q.value(1).toDouble()}}});
        return uyariYaz(db, o, grup, r);
    });
}

int uyari_bakim(Database& db, const UyariOrtami& o)
{
    if (!o.grupta(QStringLiteral("BAKIMMSG_GRP"))) return 0;
    const int gun = o.gun(QStringLiteral("BAKIMGUN"));
    return kaynak(db, [&] {
        // Three cases by contract. OTELE 'H' takes visits planned before the limit; OTELE 'E' with
        // OTELEBAS 'H' takes those planned in the current month, whatever the day count; OTELE 'E'
        // with OTELEBAS 'E' goes by the limit again. The two limit cases have no lower bound, so
        // open visits from the past come along. The guard is by visit number, one reminder per
        // user and visit.
        Query q(db, QStringLiteral(
                        "SELECT H.BTAKIPHNO, H.BTAKIPMNO, H.BAKTAR, M.KODU, M.OTELE FROM BTAKIPH H "
                        "JOIN BTAKIPM M ON M.BTAKIPMNO = H.BTAKIPMNO "
                        "WHERE COALESCE(H.KAPALI, 'H') <> 'E' AND COALESCE(M.KAPALI, 'H') <> 'E' AND H.BAKTAR < :UST "
                        "AND ((M.OTELE = 'H' AND H.BAKTAR < :SINIR) "
                        "OR (M.OTELE = 'E' AND M.OTELEBAS = 'H' AND H.BAKTAR >= :AYBAS AND H.BAKTAR < :AYSON) "
                        "OR (M.OTELE = 'E' AND M.OTELEBAS = 'E' AND H.BAKTAR < :SINIR)) "
                        "AND NOT EXISTS (SELECT 1 FROM UYARI U WHERE U.KNO = :KNO AND U.BTAKIPHNO = H.BTAKIPHNO) "
                        "ORDER BY H.BAKTAR, H.BTAKIPHNO"));
        const QDate ayBas(o.Bugun.year(), o.Bugun.month(), 1);
        // On 10 March with 5 days the limit is 16 March and the month ends before 1 April, so :UST
        // is 1 April. With 30 days the limit is 10 April and becomes :UST. It must be the later of
        // the two, otherwise it would cut off visits that a branch wants.
        const QDate sinir = o.Bugun.addDays(qint64(gun) + 1);
        // :UST bounds every branch, so that a contract's visits are sought up to it in the index.
        sec(q, o,
            {{QStringLiteral("SINIR"), gece(sinir)},
             {QStringLiteral("AYBAS"), gece(ayBas)},
             {QStringLiteral("AYSON"), gece(ayBas.addMonths(1))},
             {QStringLiteral("UST"), gece(std::max(sinir, ayBas.addMonths(1)))}});
        struct Ziyaret {
            double no, sozlesme;
            QDateTime planli;
            QString kodu;
            bool otele;
        };
        QList<Ziyaret> ziyaretler;
        // A set, because several visits can belong to one contract and its shifted dates need
        // reading only once.
        QSet<double> otelenen;
        while (q.next()) {
            ziyaretler.push_back({q.value(0).toDouble(), q.value(1).toDouble(), tarihDegeri(q.value(2)), metin(q, 3),
                                  metin(q, 4) == kE});
            if (ziyaretler.last().otele) otelenen.insert(ziyaretler.last().sozlesme);
        }
        // The shifted dates of the postponing contracts, read in one pass per 500 contracts.
        QHash<double, QDate> kaymis;
        QList<double> sozlesmeler(otelenen.begin(), otelenen.end());
        // Done in blocks to keep the IN list short enough for the database. With 1200 contracts
        // this makes three reads of 500, 500 and 200; without a postponing contract the loop does
        // not run.
        for (qsizetype i = 0; i < sozlesmeler.size(); i += 500) {
            QStringList nolar;
            // Written out with no decimals and no exponent. The default number format keeps six
            // digits and would turn 1234567 into 1.23457e+06, which names another contract.
            for (double n : sozlesmeler.mid(i, 500)) nolar << QString::number(n, 'f', 0);
            kaymis.insert(maintenanceDueDates(db, QStringLiteral("A.BTAKIPMNO IN (%1)").arg(nolar.join(u','))));
        }
        QList<YeniUyari> r;
        for (const Ziyaret& z : ziyaretler) {
            // The text shows the shifted date of a postponing contract and falls back to the
            // planned one when no shifted date was found for the visit. The map is looked up by
            // visit number, not by contract.
            const QDate gosterilen = z.otele ? kaymis.value(z.no, z.planli.date()) : z.planli.date();
            // The reminder is never dated in the future: today is 10 March, a visit planned for 5
            // March is dated 5 March, one planned for 14 March is dated today. This uses the
            // planned date even where the text shows a shifted one.
            const QDate tarih = z.planli.date() < o.Bugun ? z.planli.date() : o.Bugun;
            // BTAKIPHNO is what the guard above and the deletion below look for. The contract goes
            // to REFFNO under the same REFFTUR that uyari_bakimsoz uses, and the filled BTAKIPHNO
            // is what tells the two kinds apart.
            r.push_back({gece(tarih),
                         QStringLiteral("%1 %2 tarihinde bakım sözünüz var")
                             .arg(z.kodu, gosterilen.toString(QStringLiteral("dd.MM.yyyy"))),
                         {{QStringLiteral("BTAKIPHNO"), z.no},
                          {QStringLiteral("REFFTUR"), QStringLiteral("BTAKIPMNO")},
                          {QStringLiteral("REFFNO"), z.sozlesme}}});
        }
        // The reminders of visits closed since go in the same transaction.
        return uyariYaz(db, o, QStringLiteral("Bakım"), r, [&] {
            db.exec(QStringLiteral("DELETE FROM UYARI WHERE KNO = :KNO AND BTAKIPHNO IN "
                                   "(SELECT H.BTAKIPHNO FROM BTAKIPH H WHERE H.KAPALI = 'E')"),
                    {{QStringLiteral("KNO"), o.KNO}});
        });
    });
}

int uyari_bakimsoz(Database& db, const UyariOrtami& o)
{
    if (!o.grupta(QStringLiteral("BAKIMSOZ_GRP"))) return 0;
    const int gun = o.gun(QStringLiteral("BAKIMSOZGUN"));
    return kaynak(db, [&] {
        // Visit reminders carry the same REFFTUR and contract number, so the guard counts just
        // rows without a visit number; otherwise one visit reminder would suppress the notice that
        // the contract ends. There is no lower date bound: a contract already past its end but not
        // closed is reminded too, once per user.
        Query q(db, QStringLiteral("SELECT M.BTAKIPMNO, M.KODU, M.BITTAR FROM BTAKIPM M "
                                   "WHERE COALESCE(M.KAPALI, 'H') <> 'E' AND M.BITTAR < :SINIR "
                                   "AND NOT EXISTS (SELECT 1 FROM UYARI U WHERE U.KNO = :KNO AND U.REFFTUR = 'BTAKIPMNO' "
                                   "AND U.REFFNO = M.BTAKIPMNO AND COALESCE(U.BTAKIPHNO, 0) < 1) ORDER BY M.BTAKIPMNO"));
        sec(q, o, {{QStringLiteral("SINIR"), gece(o.Bugun.addDays(qint64(gun) + 1))}});
        QList<YeniUyari> r;
        while (q.next())
            r.push_back({gece(o.Bugun),
                         QStringLiteral("%1 %2 tarihinde bakım anlaşmanız bitiyor").arg(metin(q, 1), kisaTarih(q.value(2))),
                         {{QStringLiteral("REFFTUR"), QStringLiteral("BTAKIPMNO")},
                          {QStringLiteral("REFFNO"), q.value(0).toDouble()}}});
        return uyariYaz(db, o, QStringLiteral("BakımSöz"), r);
    });
}

namespace {

// Day and month of the day `gun` days ahead in a date column. A 29 February falls on the
// 28th in a year without one (GUN2), so it is remembered every year.
Params gunAy(const UyariOrtami& o, int gun)
{
    // One exact day is sought, not a span: on 10 March with `gun` 3 it is 13 March of any year.
    const QDate hedef = o.Bugun.addDays(gun);
    // On 28 February 2023 GUN2 becomes 29, so people born on 29 February are found that day. In
    // 2024 it stays 28, and they are found on the 29th itself. On other days GUN and GUN2 are
    // equal and the IN list has no further effect.
    const bool subat28 = hedef.month() == 2 && hedef.day() == 28 && !QDate::isLeapYear(hedef.year());
    return {{QStringLiteral("AY"), hedef.month()}, {QStringLiteral("GUN"), hedef.day()},
            {QStringLiteral("GUN2"), subat28 ? 29 : hedef.day()}};
}

// Matches month and day and ignores the year stored in the column. The placeholders are those that
// gunAy fills, so the two belong together. `alan` is pasted into the statement and must be a fixed
// or checked column name.
QString gunAyKosulu(const Dialect& d, const QString& alan)
{
    return QStringLiteral("%1 = :AY AND %2 IN (:GUN, :GUN2)").arg(d.monthOf(alan), d.dayOf(alan));
}

} // namespace

int uyari_persdogum(Database& db, const UyariOrtami& o)
{
    if (!o.grupta(QStringLiteral("KISIMSG_GRP"))) return 0;
    const int gun = o.gun(QStringLiteral("PKISIMSG_GUN"));
    return kaynak(db, [&] {
        // Shares the group parameter with the special days of uyari_ozelgun but has its own day
        // count. The fixed REFFTUR and the year limits in the guard let the same person be
        // reminded again next year, while repeated runs on one day add nothing.
        Query q(db, QStringLiteral("SELECT P.PKODU FROM PERS P WHERE P.DTARIH IS NOT NULL AND %1 "
                                   "AND NOT EXISTS (SELECT 1 FROM UYARI U WHERE U.KNO = :KNO AND U.PKODU = P.PKODU "
                                   "AND U.REFFTUR = 'PKODUDTARIH' AND U.GRUP = 'Doğum Günü' "
                                   "AND U.TARIH >= :YILBAS AND U.TARIH < :YILSON) ORDER BY P.PKODU")
                        .arg(gunAyKosulu(db.dialect(), QStringLiteral("P.DTARIH"))));
        Params p = gunAy(o, gun);
        const Params y = yil(o);
        // Three sets of values are needed in one statement: the day sought from gunAy, the year
        // limits for the guard, and KNO from sec.
        p.insert(p.end(), y.begin(), y.end());
        sec(q, o, p);
        QList<YeniUyari> r;
        while (q.next())
            r.push_back({gece(o.Bugun), QStringLiteral("(%1 Doğum Günü )").arg(metin(q, 0)),
                         {{QStringLiteral("PKODU"), q.value(0)}, {QStringLiteral("REFFTUR"), QStringLiteral("PKODUDTARIH")}}});
        return uyariYaz(db, o, QStringLiteral("Doğum Günü"), r);
    });
}

int uyari_ozelgun(Database& db, const UyariOrtami& o, const QString& TarihAlani, const QString& Ozel)
{
    const QString alan = TarihAlani.trimmed().toUpper();
    // The column name goes into the SQL as text, where it cannot be a bound value, so it must be
    // one of the known columns. This test comes before the group test and therefore throws for a
    // wrong name even when the user is not in the group.
    if (!kOzelGunAlanlari.contains(alan)) throw std::runtime_error(("Özel gün alanı değil: " + alan).toStdString());
    if (!o.grupta(QStringLiteral("KISIMSG_GRP"))) return 0;
    const int gun = o.gun(QStringLiteral("KISIMSG_GUN"));
    return kaynak(db, [&] {
        // K is a card below another one: the upper card is written to KODU and the person's own to
        // KULKODU. REFFTUR holds the column name, so one person's birthday, wedding day and three
        // child dates are guarded apart although they share the GRUP.
        Query q(db, QStringLiteral("SELECT K.USTKODU, K.KODU FROM KART K WHERE K.USTKODU > '' "
                                   "AND K.%1 IS NOT NULL AND %2 "
                                   "AND NOT EXISTS (SELECT 1 FROM UYARI U WHERE U.KNO = :KNO AND U.KODU = K.USTKODU "
                                   "AND U.KULKODU = K.KODU AND U.REFFTUR = :ALAN AND U.GRUP = 'Doğum Günü' "
                                   "AND U.TARIH >= :YILBAS AND U.TARIH < :YILSON) ORDER BY K.USTKODU, K.KODU")
                        .arg(alan, gunAyKosulu(db.dialect(), QStringLiteral("K.") + alan)));
        Params p = gunAy(o, gun);
        const Params y = yil(o);
        p.insert(p.end(), y.begin(), y.end());
        p.push_back({QStringLiteral("ALAN"), alan});
        sec(q, o, p);
        QList<YeniUyari> r;
        while (q.next())
            r.push_back({gece(o.Bugun), QStringLiteral("(%1 %2) %3").arg(metin(q, 0), metin(q, 1), Ozel),
                         {{QStringLiteral("KODU"), q.value(0)},
                          {QStringLiteral("KULKODU"), q.value(1)},
                          {QStringLiteral("REFFTUR"), alan}}});
        return uyariYaz(db, o, QStringLiteral("Doğum Günü"), r);
    });
}

int uyari_cek(Database& db, const UyariOrtami& o)
{
    if (!o.grupta(QStringLiteral("CEKMSG_GRP"))) return 0;
    const int gun = o.gun(QStringLiteral("CEKGUN"));
    return kaynak(db, [&] {
        // The expression is put into the statement twice, once per accepted state: 'PO' counts for
        // any cheque, 'CI' only when FIRCEK is 'E'.
        const QString durum = u4CekSonHareketSql(QStringLiteral("DURUM"), QStringLiteral("C"));
        // Because EREFNO also holds offer numbers in other reminders, the guard adds the group;
        // without it an offer with the same number would hide the cheque. Cheques whose due date
        // lies before today are not selected.
        Query q(db, QStringLiteral("SELECT C.EREFNO, C.FIRCEK, C.VADE, C.TUTARTL FROM CEKM C "
                                   "WHERE C.VADE >= :BUGUN AND C.VADE < :SINIR "
                                   "AND (%1 = 'PO' OR (C.FIRCEK = 'E' AND %1 = 'CI')) "
                                   "AND NOT EXISTS (SELECT 1 FROM UYARI U WHERE U.KNO = :KNO AND U.GRUP = 'Çek' "
                                   "AND U.EREFNO = C.EREFNO) ORDER BY C.VADE, C.EREFNO")
                        .arg(durum));
        sec(q, o, aralik(o, gun));
        QList<YeniUyari> r;
        while (q.next())
            r.push_back({gece(o.Bugun),
                         (metin(q, 1) == kE ? QStringLiteral("Cirolu, ") : QStringLiteral("Pörtföy de "))
                             + kisaTarih(q.value(2)) + QStringLiteral(" vadeli çekiniz var. (")
                             + formatNumber(q.value(3).toDouble(), QStringLiteral(",0")) + QStringLiteral(")"),
                         {{QStringLiteral("EREFNO"), q.value(0).toDouble()}}});
        return uyariYaz(db, o, QStringLiteral("Çek"), r);
    });
}

int uyari_teklif(Database& db, const UyariOrtami& o, const QString& Tur)
{
    // "G" goes by the validity date with TEKGECGUN, "T" by the delivery date with TEKTESGUN.
    // Anything else throws rather than being taken for one of them.
    const bool gecerlilik = Tur == QLatin1String("G");
    if (!gecerlilik && Tur != QLatin1String("T")) throw std::runtime_error("Teklif uyarı türü \"G\" ya da \"T\" olmalı");
    const int gun = o.gun(gecerlilik ? QStringLiteral("TEKGECGUN") : QStringLiteral("TEKTESGUN"));
    return kaynak(db, [&] {
        // `Tur` is written to REFFTUR and compared in the guard, so an offer can have one reminder
        // of each kind. The periodic offer reminders also use EREFNO but set no REFFTUR, so they
        // do not block these. An overdue date still counts while TAKIPTE is 'E'.
        Query q(db, QStringLiteral("SELECT T.FISNO, T.KODU, T.EVRAKNO FROM TEKLIF T WHERE T.TAKIPTE = 'E' "
                                   "AND T.%1 < :SINIR AND %2 "
                                   "AND NOT EXISTS (SELECT 1 FROM UYARI U WHERE U.KNO = :KNO AND U.EREFNO = T.FISNO "
                                   "AND U.REFFTUR = :TUR) ORDER BY T.FISNO")
                        .arg(gecerlilik ? QStringLiteral("GECERTAR") : QStringLiteral("TESLIMTAR"),
                             grupKapisi(QStringLiteral("GRP"))));
        sec(q, o,
            {{QStringLiteral("SINIR"), gece(o.Bugun.addDays(qint64(gun) + 1))},
             {QStringLiteral("GRP"), o.parametre(QStringLiteral("TEKGECMSG_GRP"))},
             {QStringLiteral("TUR"), Tur}});
        const QString son = gecerlilik ? QStringLiteral("  teklifin geçerlilik tarihi doluyor")
                                       : QStringLiteral("  teklifin teslim tarihi doluyor");
        QList<YeniUyari> r;
        while (q.next())
            r.push_back({gece(o.Bugun), QStringLiteral("C.H.Kodu: %1 Teklif No: %2").arg(metin(q, 1), metin(q, 2)) + son,
                         {{QStringLiteral("EREFNO"), q.value(0).toDouble()}, {QStringLiteral("REFFTUR"), Tur}}});
        return uyariYaz(db, o, QStringLiteral("Teklif"), r);
    });
}

int uyari_fatura(Database& db, const UyariOrtami& o)
{
    if (!o.grupta(QStringLiteral("FVADEGUN_GRP"))) return 0;
    const int gun = o.gun(QStringLiteral("FVADEGUN"));
    return kaynak(db, [&] {
        // Guarded by the invoice number alone, so an invoice is reminded once per user even when
        // its due date is changed afterwards. Invoices due before today are not selected.
        Query q(db, QStringLiteral("SELECT S.FISNO, S.KODU, S.FVADE FROM STKFIS S WHERE S.FVADE >= :BUGUN AND S.FVADE < :SINIR "
                                   "AND NOT EXISTS (SELECT 1 FROM UYARI U WHERE U.KNO = :KNO AND U.FISNO = S.FISNO) "
                                   "ORDER BY S.FVADE, S.FISNO"));
        sec(q, o, aralik(o, gun));
        QList<YeniUyari> r;
        while (q.next())
            r.push_back({gece(o.Bugun), QStringLiteral("%1 %2 vadeli fatura var").arg(metin(q, 1), tarihSaatYazi(q.value(2))),
                         {{QStringLiteral("KODU"), q.value(1)}, {QStringLiteral("FISNO"), q.value(0).toDouble()}}});
        return uyariYaz(db, o, QStringLiteral("Fatura"), r);
    });
}

int uyari_randevu(Database& db, const UyariOrtami& o)
{
    // The selection goes by the user's person code; a user without one has no appointments to
    // find, and an empty code must not be compared with the column.
    if (o.PKODU.trimmed().isEmpty()) return 0;
    return kaynak(db, [&] {
        // There is no upper date limit: all coming appointments in one of the three states are
        // written at once. They are dated on their own day rather than today, so they can be
        // entered ahead. The state codes come from parameters, not from fixed letters.
        Query q(db, QStringLiteral("SELECT G.GORUSNO, G.KODU, K.FIRMA, K.TELEFON, G.ACIKLAMA, G.RTARIH, G.RSAAT, G.RSAAT2 "
                                   "FROM GORUSMELER G JOIN KART K ON K.KODU = G.KODU "
                                   "WHERE G.RTARIH >= :BUGUN AND G.GORUSEN = :PKODU AND G.ISLAH IN (:D1, :D2, :D3) "
                                   "AND NOT EXISTS (SELECT 1 FROM UYARI U WHERE U.KNO = :KNO AND U.KODU = G.KODU "
                                   "AND U.REFFTUR = 'GORUSNO' AND U.REFFNO = G.GORUSNO) ORDER BY G.RTARIH, G.GORUSNO"));
        sec(q, o,
            {{QStringLiteral("BUGUN"), gece(o.Bugun)},
             {QStringLiteral("PKODU"), o.PKODU},
             {QStringLiteral("D1"), o.parametre(QStringLiteral("AKTYENIKOD"))},
             {QStringLiteral("D2"), o.parametre(QStringLiteral("AKTBITKOD"))},
             {QStringLiteral("D3"), o.parametre(QStringLiteral("AKTBEKKOD"))}});
        QList<YeniUyari> r;
        while (q.next()) {
            // The company name is cut to 50 characters so that a long one does not use up the room
            // of the phone number and the note behind it; the whole text is cut to 255 below.
            const QString metni = QStringLiteral("(%1 %2 %3 randevunuz var) %4")
                                      .arg(metin(q, 1), metin(q, 2).left(50), metin(q, 3), metin(q, 4));
            r.push_back({tarihDegeri(q.value(5)), metni.left(255),
                         {{QStringLiteral("KODU"), q.value(1)},
                          {QStringLiteral("REFFTUR"), QStringLiteral("GORUSNO")},
                          {QStringLiteral("REFFNO"), q.value(0).toDouble()}},
                         true, tarihDegeri(q.value(6)), tarihDegeri(q.value(7))});
        }
        return uyariYaz(db, o, QStringLiteral("Takvim"), r);
    });
}

int uyari_sikayet(Database& db, const UyariOrtami& o)
{
    if (o.PKODU.trimmed().isEmpty()) return 0;
    return kaynak(db, [&] {
        // Open complaints of this person that are due today or overdue, since :YARIN is tomorrow's
        // midnight behind a "<". The guard needs REFFTUR beside the number because REFFNO holds
        // numbers from several tables, which may coincide.
        Query q(db, QStringLiteral("SELECT S.REFNO, S.KODU, S.SIKAYET FROM SIKAYET S WHERE COALESCE(S.KAPALI, 'H') <> 'E' "
                                   "AND S.TERMINTAR < :YARIN AND S.ILGILIPKODU = :PKODU "
                                   "AND NOT EXISTS (SELECT 1 FROM UYARI U WHERE U.KNO = :KNO AND U.REFFTUR = 'SIKAYETREFNO' "
                                   "AND U.REFFNO = S.REFNO) ORDER BY S.REFNO"));
        sec(q, o, {{QStringLiteral("YARIN"), gece(o.Bugun.addDays(1))}, {QStringLiteral("PKODU"), o.PKODU}});
        QList<YeniUyari> r;
        while (q.next())
            r.push_back({gece(o.Bugun), QStringLiteral("(Müşteri Takibi) %1; %2").arg(metin(q, 1), metin(q, 2)),
                         {{QStringLiteral("REFFTUR"), QStringLiteral("SIKAYETREFNO")},
                          {QStringLiteral("REFFNO"), q.value(0).toDouble()}}});
        return uyariYaz(db, o, QStringLiteral("Kalite"), r);
    });
}

int uyari_dof(Database& db, const UyariOrtami& o)
{
    // This source tests neither a parameter nor the user's group or person code, so each user for
    // whom a run is made gets a reminder for an open action that is due.
    return kaynak(db, [&] {
        // A closed action is no longer reminded.
        Query q(db, QStringLiteral("SELECT D.REFNO, D.KODU FROM KYSDOF D WHERE D.TERMINTAR < :YARIN "
                                   "AND COALESCE(D.DOFKAPATILDI, 'H') <> 'E' "
                                   "AND NOT EXISTS (SELECT 1 FROM UYARI U WHERE U.KNO = :KNO AND U.REFFTUR = 'DOFREFNO' "
                                   "AND U.REFFNO = D.REFNO) ORDER BY D.REFNO"));
        sec(q, o, {{QStringLiteral("YARIN"), gece(o.Bugun.addDays(1))}});
        QList<YeniUyari> r;
        while (q.next())
            r.push_back({gece(o.Bugun), QStringLiteral("(DÖF Takibi) C.H.Kodu=%1").arg(metin(q, 1)),
                         {{QStringLiteral("REFFTUR"), QStringLiteral("DOFREFNO")},
                          {QStringLiteral("REFFNO"), q.value(0).toDouble()}}});
        return uyariYaz(db, o, QStringLiteral("Kalite-Döf"), r);
    });
}

int uyari_kredi(Database& db, const UyariOrtami& o)
{
    const int gun = o.gun(QStringLiteral("KREGECGUN"));
    return kaynak(db, [&] {
        // Instalments due before the limit, overdue ones included, as long as ODENDI does not mark
        // them paid. The group test sits in the statement, so the day count is read first and a
        // bad KREGECGUN is reported even for users outside the group.
        Query q(db, QStringLiteral("SELECT K.REFNO, K.KREDIKODU, K.VADE, K.TAKSITTUTARI FROM KRH K WHERE K.ODENDI <> 'E' "
                                   "AND K.VADE < :SINIR AND %1 "
                                   "AND NOT EXISTS (SELECT 1 FROM UYARI U WHERE U.KNO = :KNO AND U.REFFTUR = 'KRHREFNO' "
                                   "AND U.REFFNO = K.REFNO) ORDER BY K.VADE, K.REFNO")
                        .arg(grupKapisi(QStringLiteral("GRP"))));
        sec(q, o,
            {{QStringLiteral("SINIR"), gece(o.Bugun.addDays(qint64(gun) + 1))},
             {QStringLiteral("GRP"), o.parametre(QStringLiteral("KREGECMSG_GRP"))}});
        QList<YeniUyari> r;
        while (q.next())
            r.push_back({gece(o.Bugun),
                         QStringLiteral("Kredi taksidi; Kredi Kod: %1 Vade: %2 Tutar: %3")
                             .arg(metin(q, 1), tarihSaatYazi(q.value(2)), sayiYazi(q.value(3))),
                         {{QStringLiteral("REFFTUR"), QStringLiteral("KRHREFNO")},
                          {QStringLiteral("REFFNO"), q.value(0).toDouble()}}});
        return uyariYaz(db, o, QStringLiteral("Kredi"), r);
    });
}

int uyari_egitim(Database& db, const UyariOrtami& o)
{
    const int gun = o.gun(QStringLiteral("EGTGECGUN"));
    return kaynak(db, [&] {
        // The WHERE test on K.EGITIMGECTAR drops participant rows without a training record,
        // because NULL fails the comparison; the LEFT JOIN thus works like an inner one. H.REFNO
        // is the participant's row, so each participant of a training gets an own reminder.
        Query q(db, QStringLiteral("SELECT H.REFNO, H.PKODU, K.DERSKODU FROM EGITIMKH H LEFT JOIN EGITIMK K ON K.FISNO = H.FISNO "
                                   "WHERE K.EGITIMGECTAR < :SINIR AND %1 "
                                   "AND NOT EXISTS (SELECT 1 FROM UYARI U WHERE U.KNO = :KNO AND U.REFFTUR = 'EGTREFNO' "
                                   "AND U.REFFNO = H.REFNO) ORDER BY H.REFNO")
                        .arg(grupKapisi(QStringLiteral("GRP"))));
        sec(q, o,
            {{QStringLiteral("SINIR"), gece(o.Bugun.addDays(qint64(gun) + 1))},
             {QStringLiteral("GRP"), o.parametre(QStringLiteral("EGTGECGUMSG_GRP"))}});
        QList<YeniUyari> r;
        while (q.next())
            r.push_back({gece(o.Bugun),
                         QStringLiteral("Eğitim tekrarı; Personel Kod: %1 Eğitim: %2").arg(metin(q, 1), metin(q, 2)),
                         {{QStringLiteral("REFFTUR"), QStringLiteral("EGTREFNO")},
                          {QStringLiteral("REFFNO"), q.value(0).toDouble()}}});
        return uyariYaz(db, o, QStringLiteral("Egitim"), r);
    });
}

int uyari_gorev(Database& db, const UyariOrtami& o, const QString& Rol)
{
    const bool alan = Rol == QLatin1String("A");
    if (!alan && Rol != QLatin1String("V")) throw std::runtime_error("Görev rolü \"A\" ya da \"V\" olmalı");
    if (o.PKODU.trimmed().isEmpty()) return 0;
    // The role picks three names together: the person column, the alarm switch of that person and
    // the REFFTUR written. "A" means the one in GALAN, "V" the one in GVEREN.
    const QString kisi = alan ? QStringLiteral("GALAN") : QStringLiteral("GVEREN");
    const QString alarm = alan ? QStringLiteral("ALARMGALAN") : QStringLiteral("ALARMGVEREN");
    const QString tur = alan ? QStringLiteral("ISTAKIPREFNO") : QStringLiteral("ISTAKIPREFNO2");
    return kaynak(db, [&] {
        // A first choice only: tasks with a period whose alarm date is set and has been reached.
        // Whether today is a period day is tested per row below. The guard goes by task and day
        // and not by REFFTUR, so someone who is both GALAN and GVEREN is reminded by the first
        // role run and not again by the second.
        Query q(db, QStringLiteral("SELECT I.REFNO, I.KODU, I.GOREV, I.ALARMATARIH, I.PERIYOD, I.PERADET FROM ISTAKIP I "
                                   "WHERE I.ALARMATARIH > :T1900 AND I.ALARMATARIH < :YARIN "
                                   "AND COALESCE(NULLIF(I.ISLAH, ''), 'A') IN ('A', 'B', '*') AND I.%1 = 'E' "
                                   "AND COALESCE(I.PERIYOD, '') <> '' AND I.PERADET > 0 AND I.%2 = :PKODU "
                                   "AND NOT EXISTS (SELECT 1 FROM UYARI U WHERE U.KNO = :KNO AND U.REFFNO = I.REFNO "
                                   "AND U.GRUP = 'Görev' AND U.TARIH = :BUGUN) ORDER BY I.REFNO")
                        .arg(alarm, kisi));
        sec(q, o,
            {{QStringLiteral("T1900"), gece(QDate(1900, 1, 1))},
             {QStringLiteral("YARIN"), gece(o.Bugun.addDays(1))},
             {QStringLiteral("BUGUN"), gece(o.Bugun)},
             {QStringLiteral("PKODU"), o.PKODU}});
        QList<YeniUyari> r;
        while (q.next()) {
            // Rows that are not due today are passed over without a trace and looked at again in
            // the next run. Since the test wants the exact day, nothing is carried over to a later
            // one.
            if (!gorevPeriyoduGeldi(tarihDegeri(q.value(3)).date(), o.Bugun, metin(q, 4), q.value(5).toInt())) continue;
            r.push_back({gece(o.Bugun), QStringLiteral("(Görev) %1 %2").arg(metin(q, 1), metin(q, 2)).left(255),
                         {{QStringLiteral("REFFTUR"), tur}, {QStringLiteral("REFFNO"), q.value(0).toDouble()}}});
        }
        return uyariYaz(db, o, QStringLiteral("Görev"), r);
    });
}

// --- The run -----------------------------------------------------------------------

UyariSonucu uyariCalistir(Database& db, const QString& kno, const QDate& bugun)
{
    UyariSonucu s;
    // Two program instances of one user take turns; the later one finds the rows written.
    DatabaseLock kilit(db, QStringLiteral("UYARI.") + kno);
    // Another run of the same user holds the lock. The result then has BaskaOturum set, nothing
    // written and no error, so a caller must look at that flag to tell this from a run that found
    // nothing.
    if (!kilit.acquire()) {
        s.BaskaOturum = true;
        return s;
    }
    // Read after the lock is held. An error in here is not caught by `calis` and leaves
    // uyariCalistir altogether, since without these values no source can run.
    const UyariOrtami o = uyariOrtami(db, kno, bugun);
    // Runs one source and keeps its failure to itself. The count is added when the source returns,
    // so one that throws adds nothing, which fits its rolled-back transaction. A SilentAbort is
    // listed by name alone, other exceptions with their message.
    const auto calis = [&](const char* ad, const std::function<int()>& kaynak) {
        try {
            s.Yazilan += kaynak();
        } catch (const SilentAbort&) {
            s.Hatalar << QString::fromLatin1(ad);
        } catch (const std::exception& e) {
            s.Hatalar << QString::fromLatin1(ad) + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
    };
    // A day count that is no number fails its source only.
    const auto sayiUstu = [&](const char* kod, const char* ad, const std::function<int()>& kaynak) {
        // The count is read inside `calis`, so the exception of a bad value is caught and listed
        // like any other. Zero or a negative count switches the source off.
        calis(ad, [&] { return o.gun(QString::fromLatin1(kod)) > 0 ? kaynak() : 0; });
    };
    // Sources with an on/off parameter are asked for it here; those called without a test decide
    // inside by group, person code or the records themselves.
    if (o.acik(QStringLiteral("GARANTIMSG"))) calis("uyari_garanti", [&] { return uyari_garanti(db, o); });
    calis("uyari_teknik", [&] { return uyari_teknik(db, o); });
    calis("uyari_rota", [&] { return uyari_rota(db, o); });
    if (o.acik(QStringLiteral("BAKIMMSG"))) calis("uyari_bakim", [&] { return uyari_bakim(db, o); });
    if (o.acik(QStringLiteral("BAKIMSOZMSG"))) calis("uyari_bakimsoz", [&] { return uyari_bakimsoz(db, o); });
    if (o.acik(QStringLiteral("PDOGHATIRLAT"))) calis("uyari_persdogum", [&] { return uyari_persdogum(db, o); });
    calis("uyari_kart", [&] { return uyari_kart(db, o); });
    // One entry per date column. The children's parameter stands three times because a card has
    // three child dates; each entry is a run with its own transaction, so one failing leaves the
    // others written.
    const struct {
        const char* anahtar;
        const char* alan;
        const char* ozel;
    } gunler[] = {{"KISIDOGMSG", "DOGTAR", "kendisinin doğum günü"},
                  {"ESDOGMSG", "ESDOGTAR", "eşinin doğum günü"},
                  {"EVLILIKMSG", "EVLENMETAR", "evlilik yıldönümü"},
                  {"COCUKDOGMSG", "COCUKDOGTAR1", "çocuğunun doğum günü"},
                  {"COCUKDOGMSG", "COCUKDOGTAR2", "çocuğunun doğum günü"},
                  {"COCUKDOGMSG", "COCUKDOGTAR3", "çocuğunun doğum günü"}};
    for (const auto& g : gunler)
        if (o.acik(QString::fromLatin1(g.anahtar)))
            calis("uyari_ozelgun", [&] {
                // The column names are plain ASCII, but the message texts hold Turkish letters and
                // must be read as UTF-8; as Latin-1 they would be garbled in the reminder.
                return uyari_ozelgun(db, o, QString::fromLatin1(g.alan), QString::fromUtf8(g.ozel));
            });
    if (o.acik(QStringLiteral("CEKMSG"))) calis("uyari_cek", [&] { return uyari_cek(db, o); });
    sayiUstu("TEKGECGUN", "uyari_teklif (G)", [&] { return uyari_teklif(db, o, QStringLiteral("G")); });
    sayiUstu("TEKTESGUN", "uyari_teklif (T)", [&] { return uyari_teklif(db, o, QStringLiteral("T")); });
    calis("uyari_teklifhat", [&] { return uyari_teklifhat(db, o); });
    if (o.acik(QStringLiteral("FVADEMSG"))) calis("uyari_fatura", [&] { return uyari_fatura(db, o); });
    calis("uyari_randevu", [&] { return uyari_randevu(db, o); });
    calis("uyari_sikayet", [&] { return uyari_sikayet(db, o); });
    calis("uyari_dof", [&] { return uyari_dof(db, o); });
    calis("uyari_kredi", [&] { return uyari_kredi(db, o); });
    calis("uyari_egitim", [&] { return uyari_egitim(db, o); });
    calis("uyari_gorev (A)", [&] { return uyari_gorev(db, o, QStringLiteral("A")); });
    calis("uyari_gorev (V)", [&] { return uyari_gorev(db, o, QStringLiteral("V")); });
    // Released after the last source has committed. Giving it up earlier would let a second
    // instance select before the rows are visible and write them twice.
    kilit.release();
    return s;
}

void uyariSecimKaydi(std::function<void(const QString& Sql, const Params& Degerler)> Kayit)
{
    // The recorder belongs to the calling thread, so it must be set on the thread that runs the
    // sources. An empty function switches recording off again; otherwise it stays set, and
    // whatever it refers to must live as long.
    t_secimKaydi = std::move(Kayit);
}

// The run for the signed-in user, with the session date as "today" instead of the computer's
// clock. Failed sources are shown together in one message after the run, when the other reminders
// are already written. A run held off by another instance shows nothing and is seen only in the
// returned result.
UyariSonucu uyari_create()
{
    const UyariSonucu s =
        uyariCalistir(dbDeri().connection(), session().KullaniciKodu, session().OturumTarihi.date());
    if (!s.Hatalar.isEmpty())
        u4Uyari(QStringLiteral("Şu anımsatıcılar oluşturulamadı:\r\n") + s.Hatalar.join(QStringLiteral("\r\n")));
    return s;
}

} // namespace vx
