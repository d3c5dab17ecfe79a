#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace vx {

class Database;
class Dialect;
using Params = std::vector<std::pair<QString, QVariant>>;

// What one user's reminder run reads once at its start: the user, his personnel code and
// user group (KULLAN.GRUPKOD), the day it runs for and the reminder parameters of PARL.
struct UyariOrtami {
    QString KNO;
    QString PKODU;   // blank when the user has no personnel record
    QString GRUPKOD; // blank when the user has none
    QDate Bugun;
    QHash<QString, QString> Parametreler; // by upper-case code; a missing one reads blank

    QString parametre(const QString& kod) const { return Parametreler.value(kod.toUpper()); }
    // A switch is on only when exactly "E".
    bool acik(const QString& kod) const { return parametre(kod) == QLatin1String("E"); }
    // The user group named by a group parameter, compared as text in the program: a
    // missing group and a missing parameter are equal blanks.
    bool grupta(const QString& kod) const { return parametre(kod).trimmed() == GRUPKOD.trimmed(); }
    // A whole number of days; a blank or other text raises, naming the parameter.
    int gun(const QString& kod) const;
};

// Reads the user's personnel code and group and every reminder parameter on `db`.
UyariOrtami uyariOrtami(Database& db, const QString& kno, const QDate& bugun);

// The reminder sources. Each selects its due items with its gate and guard in one
// statement and writes one UYARI row per item, all in a transaction of its own on `db`;
// each answers the number of rows it wrote and raises on failure (nothing written then).
int uyari_garanti(Database& db, const UyariOrtami& o);
int uyari_teknik(Database& db, const UyariOrtami& o);
int uyari_rota(Database& db, const UyariOrtami& o);
int uyari_bakim(Database& db, const UyariOrtami& o);
int uyari_bakimsoz(Database& db, const UyariOrtami& o);
int uyari_persdogum(Database& db, const UyariOrtami& o);
int uyari_kart(Database& db, const UyariOrtami& o);
// A contact's day in a KART date column (DOGTAR, ESDOGTAR, EVLENMETAR, COCUKDOGTAR1..3).
int uyari_ozelgun(Database& db, const UyariOrtami& o, const QString& TarihAlani, const QString& Ozel);
int uyari_cek(Database& db, const UyariOrtami& o);
// Kind "G" the validity date, "T" the delivery date.
int uyari_teklif(Database& db, const UyariOrtami& o, const QString& Tur);
int uyari_teklifhat(Database& db, const UyariOrtami& o);
int uyari_fatura(Database& db, const UyariOrtami& o);
int uyari_randevu(Database& db, const UyariOrtami& o);
int uyari_sikayet(Database& db, const UyariOrtami& o);
int uyari_dof(Database& db, const UyariOrtami& o);
int uyari_kredi(Database& db, const UyariOrtami& o);
int uyari_egitim(Database& db, const UyariOrtami& o);
// Role "A" the task's receiver, "V" its giver.
int uyari_gorev(Database& db, const UyariOrtami& o, const QString& Rol);

// The last period date of a periodic reminder as an SQL expression: start `bas`, kind `tur`
// ("G" days, "H" weeks, "A" months, clamped and counted from the start) and count `adet`,
// as of the bound :BUGUN (a date) and :BUGUNAY (its year × 12 + month). NULL for another
// kind or a count below 1.
QString periyotTarihiSql(const Dialect& d, const QString& bas, const QString& tur, const QString& adet);
// Values for the placeholders periyotTarihiSql names.
int bugunAy(const QDate& bugun);

// A task alarm on `alarm` with period `tur`/`adet` is due on `bugun`: "G" every `adet`
// days, "H" every `adet` weeks, "A" on the same day every `adet` months; days between
// the calendar dates.
bool gorevPeriyoduGeldi(const QDate& alarm, const QDate& bugun, const QString& tur, int adet);

// One run of every source in its order and under its switch.
struct UyariSonucu {
    int Yazilan = 0;
    QStringList Hatalar;     // "<routine>: <reason>" of each source that failed
    bool BaskaOturum = false; // another program instance of the user is running it
};
// The run for `kno` on `db`: a user lock keeps two program instances of one user apart; a
// source that fails is rolled back and named, the others still run.
UyariSonucu uyariCalistir(Database& db, const QString& kno, const QDate& bugun);

// Tells `Kayit` each selecting statement a source runs, with its values, until it is given
// an empty one: for measuring a run beside its bare statements.
void uyariSecimKaydi(std::function<void(const QString& Sql, const Params& Degerler)> Kayit);

// The run of the session's user on the shared connection for the session date; the failed
// sources are named in one warning at the end.
UyariSonucu uyari_create();

} // namespace vx
