/*
 * Proposes a unit price for a product line, averages the product's entry cost, and writes a last
 * price back to its stock card. The price search tries dated STOKF rows first, then the STOK card,
 * and converts between units through the STOKBIRIM factors. A helper that cannot answer returns an
 * empty optional, which sends the search on to its next step or ends it without a price. The cost
 * average stands apart from this: it reads stock movements and converts currencies with daily
 * rates. Reads and writes share the connection of dbDeri().
 */
#include "core/u4fiyat.h"

#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/joinedwrite.h"
#include "core/u4kur.h"

#include <QHash>

#include <cmath>
#include <optional>

namespace vx {

namespace {

Database& db()
{
    return dbDeri().connection();
}

struct Price {
    double fiyat = 0;
    QString birim, dovkod, aciklama;
};

// The newest dated price of the product on one side that matches the condition.
std::optional<Price> newest(const QString& condition, const Params& params)
{
    // The condition is pasted into the SQL, so it may hold only column expressions and
    // placeholders; values travel in params. Callers pass BIRIM even when the condition does not
    // mention it, so binding has to accept an unused name.
    Query q(db(), QStringLiteral("SELECT FIYAT, BIRIM, DOVKOD, ACIKLAMA FROM STOKF WHERE FCINS=:FCINS"
                                 " AND STOKKOD=:STOKKOD AND ")
                      + condition + QStringLiteral(" ORDER BY TARIH DESC LIMIT 1"));
    q.bind(params);
    q.exec();
    if (!q.next()) return std::nullopt;
    return Price{q.value(0).toDouble(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
}

// Base units in one `unit`; none for a unit without a factor, except the card's own base
// unit, which is 1 by definition.
std::optional<double> factor(const QString& stok, const QString& unit, const QString& baseUnit)
{
    const double f = db().scalar(QStringLiteral("SELECT BCARPAN FROM STOKBIRIM WHERE STOKKOD=:STOKKOD AND BIRIM=:BIRIM"),
                                 {{QStringLiteral("STOKKOD"), stok}, {QStringLiteral("BIRIM"), unit}})
                         .toDouble();
    if (f != 0) return f;
    if (unit.trimmed().compare(baseUnit.trimmed(), Qt::CaseInsensitive) == 0) return 1.0;
    return std::nullopt;
}

// A price per `from` as a price per `to`; none when a factor is missing.
std::optional<double> perUnit(double price, const QString& stok, const QString& from, const QString& to,
                              const QString& baseUnit)
{
    const auto f = factor(stok, from, baseUnit);
    const auto t = factor(stok, to, baseUnit);
    if (!f || !t) return std::nullopt;
    // Dividing by the source factor gives the price of one base unit. A box of 12 at 120 becomes
    // 120 / 12 * 1 = 10 per piece, and a piece at 10 becomes 10 / 1 * 12 = 120 per box.
    return price / *f * *t;
}

// To cents, an exact half to the even cent.
double roundCents(double v)
{
    // Halving an exact half leaves a fraction of .25 or .75, so std::round() meets no tie and
    // doubling gives the even neighbour. For example, 0.125 scales to 12.5, halves to 6.25, rounds
    // to 6 and ends as 0.12, while 0.375 ends as 0.38.
    const double scaled = v * 100.0;
    const double whole = std::fabs(scaled - std::trunc(scaled)) == 0.5 ? 2.0 * std::round(scaled / 2.0) : std::round(scaled);
    return whole / 100.0;
}

// The column names become part of the SQL text and also name the parameters
// ("GIRFIYAT=:GIRFIYAT"), so they must be constants from this file. The number of updated rows is
// not looked at: an unknown StokKod changes nothing and goes unreported here.
void updateCard(const char* routine, const char* priceColumn, const char* currencyColumn, const QString& stok,
                const QString& currency, double price)
{
    Database& d = db();
    JoinedWrite write(d, QLatin1String(routine));
    d.exec(QStringLiteral("UPDATE STOK SET %1=:%1, %2=:%2 WHERE STOKKOD=:STOKKOD")
               .arg(QLatin1String(priceColumn), QLatin1String(currencyColumn)),
           {{QLatin1String(priceColumn), price}, {QLatin1String(currencyColumn), currency}, {QStringLiteral("STOKKOD"), stok}});
    // Reached only when the UPDATE did not raise.
    write.done();
}

} // namespace

void u4SonFiyat(const QString& Kodu, const QString& StokKod, const QString& Birim, const QString& FisTuru,
                double& Fiyat, QString& DovKod, QString& OutBirim, QString& Aciklama)
{
    // Set before the first return, so the caller can tell "no price" from a price of 0. The four
    // outputs are otherwise filled together by take(), after which the search ends.
    Fiyat = -1;
    if (StokKod.trimmed().isEmpty()) return;
    const bool purchase = FisTuru == QStringLiteral("Alış") || FisTuru == QStringLiteral("İade verilen")
                          || FisTuru == QStringLiteral("Verilen");
    // The kind is compared exactly, so a spelling that differs in case or blanks falls to the sale
    // side.
    const QString side = purchase ? QStringLiteral("A") : QStringLiteral("S");
    const bool unitGiven = !Birim.trimmed().isEmpty();
    const auto take = [&](const Price& p, double price, const QString& unit) {
        Fiyat = price;
        OutBirim = unit;
        DovKod = p.dovkod;
        Aciklama = p.aciklama;
    };

    // The wrapped columns compare caseless on both engines, as the columns themselves do.
    const Dialect& dl = db().dialect();
    // Rows with a NULL account or unit would match neither "=" nor "<>"; COALESCE turns them into
    // text that can be compared.
    const QString kodu = dl.caselessText(QStringLiteral("COALESCE(KODU,'')"));
    const QString birim = dl.caselessText(QStringLiteral("COALESCE(BIRIM,'')"));
    const QString inUnit = unitGiven ? QStringLiteral(" AND ") + birim + QStringLiteral("=:BIRIM") : QString();
    // The account's own code goes first, so its price wins over a newer general one. Without a
    // requested unit there is no unit filter, and the newest price in whichever unit is taken.
    for (const QString& account : {Kodu, QString(QLatin1String(""))}) {
        const Params params{{QStringLiteral("FCINS"), side},
                            {QStringLiteral("STOKKOD"), StokKod},
                            {QStringLiteral("KODU"), account},
                            {QStringLiteral("BIRIM"), Birim}};
        if (const auto p = newest(kodu + QStringLiteral("=:KODU") + inUnit, params)) {
            take(*p, p->fiyat, p->birim);
            return;
        }
    }

    // The card is read only now because the direct hits above do not need it. Without a card the
    // next step can still convert, provided STOKBIRIM has both factors.
    Query card(db(), QStringLiteral("SELECT GIRFIYAT, GIRPCNS, SATFIYAT, SATPCNS, BIRIM, ACIKLAMA FROM STOK"
                                    " WHERE STOKKOD=:STOKKOD"));
    card.bind(QStringLiteral("STOKKOD"), StokKod);
    card.exec();
    const bool hasCard = card.next();
    const QString baseUnit = hasCard ? card.text(QStringLiteral("BIRIM")) : QString();

    const Params other{{QStringLiteral("FCINS"), side},
                       {QStringLiteral("STOKKOD"), StokKod},
                       {QStringLiteral("KODU"), Kodu},
                       {QStringLiteral("BIRIM"), Birim}};
    // Matters only when a unit was requested; without one, the first pass above has already taken
    // the account's newest price. Only the newest row in another unit is tried, and if it cannot
    // be converted the search goes on to the card price.
    if (const auto p = newest(kodu + QStringLiteral("=:KODU AND ") + birim + QStringLiteral("<>:BIRIM"), other)) {
        const QString unit = unitGiven ? Birim : p->birim;
        if (const auto price = perUnit(p->fiyat, StokKod, p->birim, unit, baseUnit)) {
            take(*p, *price, unit);
            return;
        }
    }

    if (!hasCard) return;
    const QString unit = unitGiven ? Birim : baseUnit;
    // The card price is per base unit, which has a factor of at least the implied 1, so only the
    // requested unit can make the conversion fail. A card price of 0 is proposed as 0, not as -1.
    const double price = card.value(purchase ? QStringLiteral("GIRFIYAT") : QStringLiteral("SATFIYAT")).toDouble();
    const auto converted = perUnit(price, StokKod, baseUnit, unit, baseUnit);
    if (!converted) return;
    Price p;
    p.dovkod = card.text(purchase ? QStringLiteral("GIRPCNS") : QStringLiteral("SATPCNS"));
    p.aciklama = card.text(QStringLiteral("ACIKLAMA"));
    take(p, *converted, unit);
}

// Sums converted amounts and quantities separately and divides once, so large entries weigh more.
// With 10 units for 100 and 30 units for 360 the result is 460 / 40 = 11.50, not the 11 that
// averaging 10 and 12 would give.
double u4OrtalamaMaliyet(const QString& StokKod, const QString& DepoKod, const QString& RafKodu,
                         const QString& DovKod, const QDateTime& Tarih, bool Once)
{
    if (StokKod.trimmed().isEmpty()) return 0;
    QString sql = QStringLiteral("SELECT TARIH, NETTUTARD, DOVKOD, (MIKTAR*BCARPAN) AS MIKTAR FROM STOKHAR"
                                 " WHERE STOKKOD=:STOKKOD AND GC='G' AND FISNO>0"
                                 " AND (FISTURU=:ALIS OR FISTURU=:URETIM)");
    sql += Once ? QStringLiteral(" AND TARIH<:TARIH") : QStringLiteral(" AND TARIH<=:TARIH");
    // A blank depot or shelf means no restriction. Both values are bound below either way.
    const bool depot = !DepoKod.trimmed().isEmpty(), shelf = !RafKodu.trimmed().isEmpty();
    if (depot) sql += QStringLiteral(" AND DEPOKOD=:DEPOKOD");
    if (shelf) sql += QStringLiteral(" AND RAFKODU=:RAFKODU");
    Query q(db(), sql);
    q.bind({{QStringLiteral("STOKKOD"), StokKod},
            {QStringLiteral("ALIS"), QStringLiteral("Alış")},
            {QStringLiteral("URETIM"), QStringLiteral("Üretim işlem")},
            {QStringLiteral("TARIH"), Tarih},
            {QStringLiteral("DEPOKOD"), DepoKod},
            {QStringLiteral("RAFKODU"), RafKodu}});
    q.exec();

    // Entries share few dates and currencies: each rate is read once per call.
    QHash<QString, double> rates;
    // The key joins the trimmed, upper-case currency code and the day, so spellings that differ
    // only in case or outer blanks share one rate. The time is left out, since rates are asked for
    // at midnight.
    const auto rate = [&](const QString& code, const QDate& day) {
        const QString key = code.trimmed().toUpper() + QLatin1Char('|') + day.toString(Qt::ISODate);
        auto it = rates.constFind(key);
        if (it == rates.constEnd()) it = rates.insert(key, u4KurOku(code, QDateTime(day, QTime(0, 0))));
        return *it;
    };
    double amount = 0, quantity = 0;
    while (q.next()) {
        const QVariant t = q.value(QStringLiteral("TARIH"));
        // The date may arrive typed or as text, depending on the engine; both are reduced to the
        // day used for the rate.
        const QDate day = (t.typeId() == QMetaType::QDateTime ? t.toDateTime() : parseDateText(t.toString())).date();
        // Both rates are of the entry's own day. An amount of 100 at rate 30, with the target
        // currency at 40, adds 100 * 30 / 40 = 75.
        amount += q.value(QStringLiteral("NETTUTARD")).toDouble() * rate(q.text(QStringLiteral("DOVKOD")), day)
                  / rate(DovKod, day);
        quantity += q.value(QStringLiteral("MIKTAR")).toDouble();
    }
    // The total can be 0 without any row or when quantities cancel out; the test avoids dividing
    // by it.
    return quantity != 0 ? roundCents(amount / quantity) : 0;
}

// Writes the pair of columns that u4SonFiyat reads for purchases. Fiyat has to be per the card's
// base unit, because that is how it is read back.
void u4AlisFiyatGuncelle(const QString& StokKod, const QString& DovKod, double Fiyat)
{
    updateCard("u4AlisFiyatGuncelle", "GIRFIYAT", "GIRPCNS", StokKod, DovKod, Fiyat);
}

// The sale-side counterpart, with the same rule about the base unit.
void u4SatisFiyatGuncelle(const QString& StokKod, const QString& DovKod, double Fiyat)
{
    updateCard("u4SatisFiyatGuncelle", "SATFIYAT", "SATPCNS", StokKod, DovKod, Fiyat);
}

} // namespace vx
