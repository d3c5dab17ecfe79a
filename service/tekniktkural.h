#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace vx {

class Database;
class Dialect;

// The eight values of a system card's prefill text, split at ";": KODU, SISNO, ADRES1,
// SEMT, SEHIR, TELEFON, ALANKOD, USTSISNO; a value the text does not reach is blank.
QStringList tekniktOnDegerleri(const QString& text);
// The fields the prefill values go into, in the text's order.
const QStringList& tekniktOnDegerAlanlari();

// The warranty end of a card whose GBITTAR is empty: FATTAR, else MONTARIH, plus the
// years of parameter SISGARSURE (a whole number; anything else is 0). Null when no date
// or no years (29 February lands on 28 February in a common year).
QDateTime garantiBitisi(const QDateTime& FATTAR, const QDateTime& MONTARIH, const QString& SISGARSURE);

// The card being saved, as the serial rule reads it.
struct SeriNoKarti {
    QString KODU, SISNO, UKODU, MARKA, MOD, SERINO;
};
struct SeriNoCakisma {
    QString KODU, SISNO, SERINO;
};
// Another card with the same serial: CIFTSERI2 "E" with the same product, brand and
// model; CIFTSERI2 "H" and CIFTSERI "E" whatever they are; any other pair checks nothing.
// A serial "." or blank is never checked; the card never clashes with itself.
std::optional<SeriNoCakisma> seriNoCakisan(Database& db, const SeriNoKarti& kart, const QString& CIFTSERI,
                                           const QString& CIFTSERI2);
// "<code> <number> \r\n<serial> \r\nSerino mevcut"
QString seriNoMesaji(const SeriNoCakisma& c);

// Statements of the card's bottom pages and icons, all parameterised by KODU and SISNO.
// The life-limited parts with every column of OTAKIP and the card's other columns, DEGIS,
// KALANKOPYA, SATADET and FARKNUM (JBUGUN the working date).
QString otakipSQL(Database& db);
QString btakipSQL();
QString dstokSQL();
// The movements of one life code (OMURKOD) with the slip's meter of the same day.
QString ostokSQL();
// Open contracts of the customer that cover the system on TARIH.
QString sozlesmeSayisiSQL();
QString notSayisiSQL();

// The copy: the columns carried over, KODU and SISNO first.
const QStringList& tekniktKopyaAlanlari();
enum class KopyaSonucu { Tamam, SistemMevcut, CariYok };
// Copies the source card to the target code and number in one statement; nothing hangs
// on the copy (accessories, parts, notes, contracts stay with the source).
KopyaSonucu tekniktKopyala(Database& db, const QString& kodu, const QString& sisno, const QString& hedefKodu,
                           const QString& hedefSisno);
QString kopyaMesaji(KopyaSonucu s);

} // namespace vx
