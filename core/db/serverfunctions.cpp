/*
 * Offers currency conversion, account carry-over, stock valuation by layers and month arithmetic
 * as SQL functions on both engines. On SQLite they are C++ callbacks that query through the
 * connection calling them; on PostgreSQL the same algorithms are function texts which
 * installServerFunctions executes. In the callbacks, arguments arrive as Arg, are bound again
 * through Statement, and amounts travel as Num so that NULL survives the arithmetic. A failing
 * statement throws, and guardedCall turns that into an SQL error before it reaches SQLite. A
 * change to one engine's algorithm has to be made in the other's too, or the same report shows
 * different figures.
 */
#include "core/db/serverfunctions.h"

#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/turkish.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <tuple>
#include <utility>
#include <stdexcept>

#include <sqlite3.h>

namespace vx {

namespace {

// --- SQLite ------------------------------------------------------------------------
// The functions read the firm's tables through the connection that calls them. NULL is
// kept as the server keeps it: an empty sum is NULL, arithmetic with NULL gives NULL and
// a comparison with NULL is false.

using Num = std::optional<double>;

// An empty operand empties the result: 5 + NULL is NULL, not 5. A running total that meets one
// NULL therefore stays NULL, and callers that want it skipped test for it first.
Num operator+(Num a, Num b) { return a && b ? Num(*a + *b) : Num(); }
Num operator-(Num a, Num b) { return a && b ? Num(*a - *b) : Num(); }
Num operator*(Num a, Num b) { return a && b ? Num(*a * *b) : Num(); }
// The comparison built into std::optional would rank an empty value below any number and answer
// true here. SQL answers "unknown", which IF treats as false, and the layer loop depends on that.
bool lessOrEqual(Num a, Num b) { return a && b && *a <= *b; }
bool positive(Num a) { return a && *a > 0; }

// An argument as it is bound again: NULL, a number or a text.
struct Arg {
    // The kind says which field counts: real for Real, text (UTF-8) for Text, neither for Null.
    enum Kind { Null, Real, Text } kind = Null;
    double real = 0;
    QByteArray text;

    static Arg of(sqlite3_value* v)
    {
        // Integers and floats both become Real, so a whole number is bound again as a double.
        Arg a;
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: break;
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            a.kind = Real;
            a.real = sqlite3_value_double(v);
            break;
        default:
            a.kind = Text;
            // The bytes are copied because SQLite's buffer is valid only until the value is
            // converted again or the callback returns.
            a.text = QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
        }
        return a;
    }
    // Dates are compared as the stored text, so a date given in another spelling is
    // brought to it first.
    static Arg date(sqlite3_value* v)
    {
        // A text that cannot be read as a date stays as it came and is then compared as plain
        // text.
        Arg a = of(v);
        if (a.kind == Text) {
            const QDateTime dt = parseDateText(QString::fromUtf8(a.text));
            if (dt.isValid()) a.text = canonicalDateText(dt).toUtf8();
        }
        return a;
    }
    // Turns a computed number back into something bindable; an empty Num becomes SQL NULL, so
    // comparisons with it match no row.
    static Arg number(Num n)
    {
        Arg a;
        if (n) {
            a.kind = Real;
            a.real = *n;
        }
        return a;
    }
    // Upper case without trailing blanks, the way the server compares codes.
    QString code() const { return kind == Null ? QString() : turkishUpper(QString::fromUtf8(text)).trimmed(); }
    bool blank() const { return kind == Null || QString::fromUtf8(text).trimmed().isEmpty(); }
    // Keeps the case, unlike code(): this form is bound against a column, while code() is for
    // comparing with fixed words in C++.
    Arg trimmed() const
    {
        Arg a = *this;
        if (a.kind == Text) a.text = QString::fromUtf8(text).trimmed().toUtf8();
        return a;
    }
};

// Owns one prepared statement and finalizes it on destruction. Copying is off because two owners
// would finalize the same handle twice. Errors leave as std::runtime_error, so the callbacks here
// use it inside guardedCall.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql)
    {
        const QByteArray u = sql.toUtf8();
        // When preparing fails SQLite leaves the handle null, so nothing leaks although the
        // destructor does not run for an object whose constructor threw.
        if (sqlite3_prepare_v2(db, u.constData(), int(u.size()), &m_stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        m_db = db;
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds a named parameter when the statement has it.
    Statement& bind(const char* name, const Arg& a)
    {
        // SQLite numbers parameters from 1 and answers 0 for a name the statement lacks. Ignoring
        // that lets one bindAll serve several queries whose optional conditions differ; the price
        // is that a misspelt name goes unnoticed and its parameter stays NULL.
        const int i = sqlite3_bind_parameter_index(m_stmt, name);
        if (i == 0) return *this;
        switch (a.kind) {
        case Arg::Null: sqlite3_bind_null(m_stmt, i); break;
        case Arg::Real: sqlite3_bind_double(m_stmt, i, a.real); break;
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the Arg may be a temporary that is
        // gone before the first step.
        case Arg::Text: sqlite3_bind_text(m_stmt, i, a.text.constData(), int(a.text.size()), SQLITE_TRANSIENT); break;
        }
        return *this;
    }
    // True while a row is ready to read, false at the end. Any other outcome throws, so a loop
    // over step() cannot mistake an error for the end of the rows.
    bool step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    Num number(int column) const
    {
        // The type is asked first because sqlite3_column_double reports NULL as 0, which would
        // make "no amount" look like a zero amount.
        if (sqlite3_column_type(m_stmt, column) == SQLITE_NULL) return {};
        return sqlite3_column_double(m_stmt, column);
    }
    // The first column of the first row; NULL when there is no row.
    Num firstNumber() { return step() ? number(0) : Num(); }
    void reset() { sqlite3_reset(m_stmt); }
    // Lent to columnArg for reading; the Statement keeps ownership and must outlive the use.
    sqlite3_stmt* handle() const { return m_stmt; }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

void result(sqlite3_context* ctx, Num n)
{
    if (n) sqlite3_result_double(ctx, *n);
    else sqlite3_result_null(ctx);
}

// SQLite calls the callbacks from C code, through which an exception must not unwind. The message
// becomes the error of the SQL statement that made the call; the -1 tells SQLite to read it up to
// its terminating zero.
template <class F>
void guardedCall(sqlite3_context* ctx, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

// Selling rates as paracevir reads them. One reader serves one call, so what it keeps
// cannot outlive a change of KUR; FIFO_OrtFiyat converts thousands of lines of a few
// dates with one.
class Rates {
public:
    // Both statements are prepared once and bound anew for each lookup. Both sort by date
    // descending, so m_before finds the nearest rate on or before the date, whereas m_after finds
    // the newest rate of all from that date on, not the next one.
    explicit Rates(sqlite3* db)
        : m_before(db, QStringLiteral("SELECT SATIS FROM KUR WHERE TARIH <= :TARIH AND DOVKOD = :DOVKOD "
                                      "ORDER BY TARIH DESC LIMIT 1")),
          m_after(db, QStringLiteral("SELECT SATIS FROM KUR WHERE TARIH >= :TARIH AND DOVKOD = :DOVKOD "
                                     "ORDER BY TARIH DESC LIMIT 1"))
    {
    }

    // amount × the source's rate ÷ the target's rate; NULL for no amount.
    Num convert(const Arg& source, const Arg& target, const Arg& date, Num amount)
    {
        // Without an amount the result is NULL whatever the rates are, so KUR is not read.
        if (!amount) return {};
        Num src = rate(source, date, true);
        Num dst = rate(target, date, true);
        // A zero rate before the date and none for the target: the newest rates after it.
        if (src && *src == 0 && !dst) {
            // Both sides are read again, not just the missing one, so that the two rates come from
            // the same side of the date. The target may still be missing afterwards and then
            // counts 1 below.
            src = rate(source, date, false);
            dst = rate(target, date, false);
        }
        // No rate and a zero rate both count 1, which also rules out a division by zero. For
        // example, 100 at source rate 30 and target rate 40 gives 100 × 30 ÷ 40 = 75, and with no
        // target rate 100 × 30 ÷ 1 = 3000.
        if (!src || *src == 0) src = 1;
        if (!dst || *dst == 0) dst = 1;
        return (*amount * *src) / *dst;
    }

private:
    Num rate(const Arg& currency, const Arg& date, bool onOrBefore)
    {
        // NULL arguments match no row; the key keeps them apart from texts.
        const QByteArray key = QByteArray::number(int(currency.kind)) + currency.text + '\x1f'
                               + QByteArray::number(int(date.kind)) + date.text + '\x1f' + QByteArray::number(date.real)
                               + (onOrBefore ? "<" : ">");
        // The separators in the key keep neighbouring parts from running together, and the last
        // character keeps the two directions apart. Both matter because one table holds the
        // answers of both statements.
        if (const auto it = m_known.constFind(key); it != m_known.constEnd()) return *it;
        Statement& s = onOrBefore ? m_before : m_after;
        // The previous lookup stopped on its row, and SQLite refuses new bindings on a statement
        // that is still running, so the reset has to come before the binds.
        s.reset();
        s.bind(":TARIH", date).bind(":DOVKOD", currency);
        const Num r = s.firstNumber();
        // A missing rate is stored as well, as an empty Num, so a currency without rates costs one
        // query per date and not one per line.
        m_known.insert(key, r);
        return r;
    }

    Statement m_before, m_after;
    QHash<QByteArray, Num> m_known;
};

// A text argument goes through SQLite's own conversion: '12.5' gives 12.5, and a text that does
// not begin with a number gives 0. NULL has to be caught first because it would convert to 0 too.
Num numberArg(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL ? Num() : Num(sqlite3_value_double(v));
}

void fnParacevir(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guardedCall(ctx, [&] {
        // The calling connection's handle is used, so uncommitted changes to KUR in its own
        // transaction are seen. Each SQL call builds its own reader and prepares two statements,
        // which is why the functions below convert through a Rates of their own rather than
        // calling paracevir in their queries.
        Rates rates(sqlite3_context_db_handle(ctx));
        result(ctx, rates.convert(Arg::of(argv[0]), Arg::of(argv[1]), Arg::date(argv[2]), numberArg(argv[3])));
    });
}

// A column of the current row as an argument.
Arg columnArg(sqlite3_stmt* s, int i)
{
    Arg a;
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_NULL: break;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        a.kind = Arg::Real;
        a.real = sqlite3_column_double(s, i);
        break;
    default:
        a.kind = Arg::Text;
        // Copied because the column buffer becomes invalid at the statement's next step.
        a.text = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
    }
    return a;
}

// devirtutar(account, currency, date, report currency, currency filter, special code,
// single-currency flag, rate date): credits minus debits of the account's movements before
// the date; "DEVTL" sums the local-currency amounts of every currency. With the flag "E" the
// report currency's own column holds every movement converted (at the rate date, else each
// movement's date) and the other currencies give 0.
enum DevirArg { dKodu, dDovkod, dTarih, dDovkod2, dPcinsi, dOzelkod, dTekdov, dKurtarih, dCount };

// A common WHERE part is built first, then one of three branches fills alacak and borc. When none
// applies both stay 0, so an account without movements and a currency that is not the report
// currency give 0 rather than NULL.
void fnDevirtutar(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guardedCall(ctx, [&] {
        sqlite3* db = sqlite3_context_db_handle(ctx);
        const Arg kodu = Arg::of(argv[dKodu]), dovkod = Arg::of(argv[dDovkod]), tarih = Arg::date(argv[dTarih]);
        const Arg dovkod2 = Arg::of(argv[dDovkod2]), pcinsi = Arg::of(argv[dPcinsi]).trimmed();
        const Arg ozelkod = Arg::of(argv[dOzelkod]).trimmed(), kurtarih = Arg::date(argv[dKurtarih]);
        const bool devtl = dovkod.code() == QLatin1String("DEVTL");
        const bool tekdov = Arg::of(argv[dTekdov]).code() == QLatin1String("E");

        QString where = QStringLiteral(" FROM CARIHAR WHERE KODU = :KODU AND HTARIH < :TARIH");
        // A filter's condition is added only when the argument holds text. The value itself is
        // bound and never joined into the SQL.
        if (!pcinsi.blank()) where += QStringLiteral(" AND DOVKOD = :PCINSI");
        if (!ozelkod.blank()) where += QStringLiteral(" AND OZELKOD = :OZELKOD");
        const auto bindAll = [&](Statement& s) {
            s.bind(":KODU", kodu).bind(":TARIH", tarih).bind(":PCINSI", pcinsi).bind(":OZELKOD", ozelkod);
            s.bind(":DOVKOD", dovkod);
        };
        // The amount column is put into the text because a column name cannot be bound; it comes
        // only from the constants below. Rows of the other BA kind give NULL in the CASE, which
        // SUM skips. Movements A 100, A 50 and B 30 give the pair (150, 30), hence a result of
        // 120.
        const auto sums = [&](const char* amount, const QString& more) {
            Statement s(db, QStringLiteral("SELECT SUM(CASE WHEN BA = 'A' THEN %1 END), SUM(CASE WHEN BA = 'B' THEN %1 END)")
                                    .arg(QLatin1String(amount))
                                + where + more);
            bindAll(s);
            // An aggregate without GROUP BY yields one row even when nothing matches, so the
            // answer of step() needs no test; the sums are then NULL and become 0.
            s.step();
            return std::pair{s.number(0).value_or(0.0), s.number(1).value_or(0.0)};
        };

        double alacak = 0, borc = 0;
        if (devtl) {
            std::tie(alacak, borc) = sums("TUTARTL", QString());
        } else if (!tekdov) {
            // This condition comes on top of the currency filter. If the filter names another
            // currency, no movement meets both and the result is 0.
            std::tie(alacak, borc) = sums("TUTAR", QStringLiteral(" AND DOVKOD = :DOVKOD"));
        } else if (dovkod.code() == dovkod2.code()) {
            // Movements are read one by one here because each may need the rate of its own
            // currency and date. One reader for the whole loop keeps repeated currency and date
            // pairs from being queried again.
            Rates rates(db);
            Statement s(db, QStringLiteral("SELECT BA, DOVKOD, HTARIH, TUTAR") + where);
            bindAll(s);
            while (s.step()) {
                const QString ba = columnArg(s.handle(), 0).code();
                const Arg when = kurtarih.kind == Arg::Null ? columnArg(s.handle(), 2) : kurtarih;
                const Num v = rates.convert(columnArg(s.handle(), 1), dovkod, when, s.number(3));
                // A movement without an amount is left out, as SUM would leave it out in the
                // PostgreSQL version.
                if (!v) continue;
                if (ba == QLatin1String("A")) alacak += *v;
                else if (ba == QLatin1String("B")) borc += *v;
            }
        }
        result(ctx, alacak - borc);
    });
}

// Positions of the SQL arguments. The order has to match the parameter list of the PostgreSQL
// function, since the same call text serves both engines; aCount is also the argument count given
// at registration.
enum FifoArg { aStok, aTarih, aFifoOrt, aGirisCikis, aFisNo, aDevir, aBasTar, aBitTar, aDepo, aRaf, aDoviz, aCount };

// Works in four steps: choose the layers (incoming lines) and their order, find the quantity that
// went out before (miktar) and the quantity to value (miktar2), total the value of the entries
// (tut), then walk the layers. The walk first uses up miktar and then prices miktar2 from what is
// left. The answer is that price, or for "D" and a NULL carry argument the entries' value less
// what was consumed.
void fnFifoOrtFiyat(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guardedCall(ctx, [&] {
        sqlite3* db = sqlite3_context_db_handle(ctx);
        const Arg stok = Arg::of(argv[aStok]), tarih = Arg::date(argv[aTarih]);
        const Arg basTar = Arg::date(argv[aBasTar]), bitTar = Arg::date(argv[aBitTar]);
        const Arg depo = Arg::of(argv[aDepo]), raf = Arg::of(argv[aRaf]), doviz = Arg::of(argv[aDoviz]);
        const Arg fifoOrt = Arg::of(argv[aFifoOrt]), devirArg = Arg::of(argv[aDevir]);
        const Num fisNo = Arg::of(argv[aFisNo]).kind == Arg::Null ? Num() : Num(sqlite3_value_double(argv[aFisNo]));
        // Anything but "F", NULL included, takes the other branch and consumes the newest layers
        // first.
        const bool fifo = fifoOrt.kind != Arg::Null && fifoOrt.code() == QLatin1String("F");
        // NULL is kept apart from a blank text. A blank values the single line, while NULL matches
        // none of the three cases below, leaves both quantities empty and so ends with the full
        // value of the entries.
        const std::optional<QString> devir = devirArg.kind == Arg::Null ? std::nullopt : std::optional(devirArg.code());

        // Joined to the entries, the outgoing sums and the layers alike. If one of them missed it,
        // goods leaving one depot would use up layers of another.
        QString place;
        if (!depo.blank()) place += QStringLiteral(" AND DEPOKOD = :DEPOKOD");
        if (!raf.blank()) place += QStringLiteral(" AND RAFKODU = :RAFKODU");
        const Arg depoCode = depo.trimmed(), rafCode = raf.trimmed();
        const auto bindAll = [&](Statement& s) {
            s.bind(":STOKKOD", stok).bind(":TARIH", tarih).bind(":FISNO", Arg::number(fisNo));
            s.bind(":BASTAR", basTar).bind(":BITTAR", bitTar).bind(":DOVKOD", doviz);
            s.bind(":DEPOKOD", depoCode).bind(":RAFKODU", rafCode);
        };

        QString layers;
        if (fifo) {
            // The layers up to the line in (TARIH, REFNO) order; line 0 takes every entry of the date.
            layers = QStringLiteral("WHERE (GC = 'G') AND (FISTURU = 'Alış' OR FISTURU = 'Üretim işlem') "
                                    "AND STOKKOD = :STOKKOD AND (TARIH < :TARIH OR (TARIH = :TARIH "
                                    "AND (:FISNO = 0 OR REFNO <= :FISNO)))")
                     + place + QStringLiteral(" ORDER BY TARIH ASC, REFNO ASC");
        } else {
            layers = QStringLiteral("WHERE (GC = 'G') AND FISNO > 0 AND (FISTURU = 'Alış' OR FISTURU = 'Üretim işlem') "
                                    "AND STOKKOD = :STOKKOD AND (TARIH <= :TARIH)")
                     + place + QStringLiteral(" ORDER BY TARIH DESC, REFNO DESC");
        }

        // Sums in base units, so lines entered in different units can be added: 3 units with
        // factor 12 count 36. Without a matching line the result is NULL, not 0, and the loop
        // below treats that case on its own.
        const auto outgoing = [&](const QString& when) {
            Statement s(db, QStringLiteral("SELECT SUM(MIKTAR * BCARPAN) FROM STOKHAR WHERE FISNO > 0 AND GC = 'C' "
                                           "AND STOKKOD = :STOKKOD AND ")
                                + when + place);
            bindAll(s);
            return s.firstNumber();
        };
        Num miktar, miktar2;
        if (devir && *devir != QLatin1String("D") && *devir != QLatin1String("C")) {
            // Line mode: what went out before the line in (TARIH, REFNO) order, then the line
            // itself. The parameter :FISNO is matched against REFNO here; the column FISNO is a
            // different one and is only tested for being above 0.
            miktar = outgoing(QStringLiteral("(TARIH < :TARIH OR (TARIH = :TARIH AND REFNO < :FISNO))"));
            miktar2 = outgoing(QStringLiteral("REFNO = :FISNO"));
        } else if (devir && *devir == QLatin1String("C")) {
            // Period mode: everything that left before the period is absorbed first, then the
            // exits of the period, both end dates included, are valued.
            miktar = outgoing(QStringLiteral("(TARIH < :BASTAR)"));
            miktar2 = outgoing(QStringLiteral("TARIH >= :BASTAR AND TARIH <= :BITTAR"));
        } else if (devir && *devir == QLatin1String("D")) {
            // Carry mode: only earlier exits are absorbed. With miktar2 at 0 the second phase adds
            // nothing and ends at the next layer that holds goods.
            miktar = outgoing(QStringLiteral("(TARIH < :TARIH)"));
            miktar2 = 0;
        }

        // paracevir in C++ with one rate reader, which knows each date's rates once read.
        Rates rates(db);
        Num tut;
        {
            // Takes every incoming line up to the date, not only the two FISTURU kinds that form
            // layers.
            Statement s(db, QStringLiteral("SELECT DOVKOD, TARIH, NETTUTARD FROM STOKHAR WHERE FISNO > 0 "
                                           "AND (TARIH <= :TARIH) AND GC = 'G' AND STOKKOD = :STOKKOD")
                                + place);
            bindAll(s);
            while (s.step()) {
                const Num v = rates.convert(columnArg(s.handle(), 0), doviz, columnArg(s.handle(), 1), s.number(2));
                // A line without an amount adds 0 yet still makes tut a number. With no line at
                // all tut stays empty, as SUM would in SQL, and the final result then becomes 0.
                tut = (tut ? *tut : 0.0) + (v ? *v : 0.0);
            }
        }

        // The layers first absorb what went out before; then toptutar collects the cost
        // of the next miktar2 units. tut2 is the value of everything consumed.
        Statement c(db, QStringLiteral("SELECT COALESCE(MIKTAR * BCARPAN, 0), DOVKOD, TARIH, COALESCE(NETFIYATD, 0), "
                                       "REFNO, BCARPAN FROM STOKHAR ")
                            + layers);
        bindAll(c);
        // A layer holds MIKTAR × BCARPAN base units, so its unit cost is the price of its own
        // unit divided by the factor (none or 0 counts 1).
        const auto price = [&] {
            const Num factor = c.number(5);
            // The price is converted at the layer's own date. A price of 120 for a unit with
            // factor 12 gives 10 per base unit, which fits quantities that are already multiplied
            // by the factor.
            const Num p = rates.convert(columnArg(c.handle(), 1), doviz, columnArg(c.handle(), 2), c.number(3));
            return p ? Num(*p / (factor && *factor != 0 ? *factor : 1.0)) : Num();
        };
        // kalan is what the current phase still has to take. topla is 0 while earlier exits are
        // absorbed and 1 while cost is collected; kalan2 drops to 0 to end the loop. Layers 10 at
        // 5 and 10 at 8 with miktar 4 and miktar2 9: 4 units are absorbed, then 6 × 5 + 3 × 8 = 54
        // is collected in toptutar, and tut2 ends at 20 + 54 = 74.
        Num kalan = miktar, toptutar = 0.0, tut2 = 0.0;
        int kalan2 = 1, topla = 0;
        bool fetched = c.step();
        Num sMiktar = fetched ? c.number(0) : Num(), sTutar = fetched ? price() : Num();
        while (fetched && kalan2 > 0) {
            // The whole layer is used up. Equality belongs here: a layer that exactly covers the
            // need leaves kalan at 0, and the next layer with goods then triggers the change of
            // phase. If the layers run out first, only what they covered has been valued.
            if (lessOrEqual(sMiktar, kalan)) {
                if (topla == 1) toptutar = toptutar + sTutar * sMiktar;
                kalan = kalan - sMiktar;
                tut2 = tut2 + sTutar * sMiktar;
                fetched = c.step();
                if (fetched) {
                    sMiktar = c.number(0);
                    sTutar = price();
                }
            } else {
                // The need ends inside this layer, so only kalan units of it are consumed. An
                // empty kalan, when nothing went out before, skips this; adding it would turn tut2
                // into NULL.
                if (positive(kalan)) tut2 = tut2 + sTutar * kalan;
                if (topla == 1) {
                    toptutar = toptutar + kalan * sTutar;
                    kalan2 = 0;
                } else {
                    // The part already absorbed leaves the layer, and the next round looks at the
                    // same layer again with the rest. When nothing went out before, kalan is empty
                    // and neither test holds, so the layer stays whole; subtracting would make its
                    // quantity NULL.
                    if (positive(miktar) || lessOrEqual(miktar2, kalan)) sMiktar = sMiktar - kalan;
                    kalan = miktar2;
                    topla = 1;
                }
            }
        }
        // No result (no line, no layer price) counts 0.
        const Num out = devir && *devir != QLatin1String("D") ? toptutar : tut - tut2;
        result(ctx, out ? out : Num(0.0));
    });
}

// vx_add_months(date, months): the date that many months later (or earlier), a day past the
// end of the target month clamped to its last day; NULL for a NULL or unreadable argument.
void fnAddMonths(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    const QDateTime date = parseDateText(text);
    if (!date.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    const double months = sqlite3_value_double(argv[1]);
    // The negated form also rejects NaN, which fails both comparisons. The limits keep the
    // conversion to int below well defined.
    if (!(months > -120000 && months < 120000)) {
        sqlite3_result_null(ctx);
        return;
    }
    // The conversion to int cuts towards zero, as TRUNC does in the PostgreSQL version: 1.9 adds
    // one month and -1.9 takes one away. The time of day is kept.
    const QByteArray out = canonicalDateText(QDateTime(date.date().addMonths(int(months)), date.time())).toUtf8();
    // SQLite has to copy the text, since the local buffer is gone when the callback returns.
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

// --- PostgreSQL -------------------------------------------------------------------
// The same algorithms in PL/pgSQL; statements and NULL rules line up with the SQLite ones.

const char* const kPgFunctions[] = {
    // PostgreSQL's month step already ends on the target month's last day.
    R"SQL(CREATE OR REPLACE FUNCTION vx_add_months(p_tarih timestamp, p_ay double precision)
RETURNS timestamp LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$
  SELECT p_tarih + CAST(TRUNC(p_ay) AS INTEGER) * INTERVAL '1 month'
$$)SQL",
    R"SQL(CREATE OR REPLACE FUNCTION paracevir(p_kaynak text, p_hedef text, p_tarih timestamp, p_tutar double precision)
RETURNS double precision LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_kaynak double precision;
  v_hedef double precision;
BEGIN
  v_kaynak := (SELECT SATIS FROM KUR WHERE TARIH <= p_tarih AND DOVKOD = p_kaynak ORDER BY TARIH DESC NULLS LAST LIMIT 1);
  v_hedef := (SELECT SATIS FROM KUR WHERE TARIH <= p_tarih AND DOVKOD = p_hedef ORDER BY TARIH DESC NULLS LAST LIMIT 1);
  IF (v_kaynak = 0) AND (v_hedef IS NULL) THEN
    v_kaynak := (SELECT SATIS FROM KUR WHERE TARIH >= p_tarih AND DOVKOD = p_kaynak ORDER BY TARIH DESC NULLS LAST LIMIT 1);
    v_hedef := (SELECT SATIS FROM KUR WHERE TARIH >= p_tarih AND DOVKOD = p_hedef ORDER BY TARIH DESC NULLS LAST LIMIT 1);
  END IF;
  IF (v_kaynak = 0) OR (v_kaynak IS NULL) THEN v_kaynak := 1; END IF;
  IF (v_hedef = 0) OR (v_hedef IS NULL) THEN v_hedef := 1; END IF;
  RETURN (p_tutar * v_kaynak) / v_hedef;
END
$$)SQL",
    R"SQL(CREATE OR REPLACE FUNCTION devirtutar(p_kodu text, p_dovkod text, p_tarih timestamp, p_dovkod2 text,
  p_pcinsi text, p_ozelkod text, p_tekdov text, p_kurtarih timestamp)
RETURNS double precision LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_alacak double precision;
  v_borc double precision;
  v_dovkod text := COALESCE(upper(btrim(p_dovkod)), '');
  v_pcinsi text := COALESCE(btrim(p_pcinsi), '');
  v_ozelkod text := COALESCE(btrim(p_ozelkod), '');
BEGIN
  IF v_dovkod = 'DEVTL' THEN
    SELECT SUM(CASE WHEN BA = 'A' THEN TUTARTL END), SUM(CASE WHEN BA = 'B' THEN TUTARTL END) INTO v_alacak, v_borc
      FROM CARIHAR WHERE KODU = p_kodu AND HTARIH < p_tarih
        AND (v_pcinsi = '' OR DOVKOD = v_pcinsi) AND (v_ozelkod = '' OR OZELKOD = v_ozelkod);
  ELSIF COALESCE(upper(btrim(p_tekdov)), '') <> 'E' THEN
    SELECT SUM(CASE WHEN BA = 'A' THEN TUTAR END), SUM(CASE WHEN BA = 'B' THEN TUTAR END) INTO v_alacak, v_borc
      FROM CARIHAR WHERE KODU = p_kodu AND HTARIH < p_tarih AND DOVKOD = p_dovkod
        AND (v_pcinsi = '' OR DOVKOD = v_pcinsi) AND (v_ozelkod = '' OR OZELKOD = v_ozelkod);
  ELSIF v_dovkod = COALESCE(upper(btrim(p_dovkod2)), '') THEN
    SELECT SUM(CASE WHEN BA = 'A' THEN paracevir(DOVKOD, p_dovkod, COALESCE(p_kurtarih, HTARIH), TUTAR) END),
           SUM(CASE WHEN BA = 'B' THEN paracevir(DOVKOD, p_dovkod, COALESCE(p_kurtarih, HTARIH), TUTAR) END)
      INTO v_alacak, v_borc
      FROM CARIHAR WHERE KODU = p_kodu AND HTARIH < p_tarih
        AND (v_pcinsi = '' OR DOVKOD = v_pcinsi) AND (v_ozelkod = '' OR OZELKOD = v_ozelkod);
  END IF;
  RETURN COALESCE(v_alacak, 0) - COALESCE(v_borc, 0);
END
$$)SQL",
    R"SQL(CREATE OR REPLACE FUNCTION FIFO_OrtFiyat(p_stokkod text, p_tarih timestamp, p_fifo_ort text,
  p_giriscikis text, p_fisno double precision, p_devir text, p_bastar timestamp, p_bittar timestamp,
  p_depokod text, p_rafkodu text, p_dovkod text)
RETURNS double precision LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_miktar double precision;
  v_miktar2 double precision;
  v_smiktar double precision;
  v_stutar double precision;
  v_ssatirno double precision;
  v_kalan double precision;
  v_kalan2 double precision := 1;
  v_toptutar double precision := 0;
  v_tut double precision;
  v_tut2 double precision := 0;
  v_topla integer := 0;
  v_fisno double precision := p_fisno;
  v_fifo text := upper(btrim(p_fifo_ort));
  v_devir text := upper(btrim(p_devir));
  v_depo text := COALESCE(btrim(p_depokod), '');
  v_raf text := COALESCE(btrim(p_rafkodu), '');
  c refcursor;
BEGIN
  IF v_fifo = 'F' THEN
    OPEN c FOR SELECT COALESCE(MIKTAR * BCARPAN, 0),
        paracevir(DOVKOD, p_dovkod, TARIH, COALESCE(NETFIYATD, 0)) / (CASE WHEN COALESCE(BCARPAN, 0) = 0 THEN 1 ELSE BCARPAN END),
        REFNO FROM STOKHAR
      WHERE (GC = 'G') AND (FISTURU = 'Alış' OR FISTURU = 'Üretim işlem') AND STOKKOD = p_stokkod
        AND (TARIH < p_tarih OR (TARIH = p_tarih AND (v_fisno = 0 OR REFNO <= v_fisno)))
        AND (v_depo = '' OR DEPOKOD = v_depo) AND (v_raf = '' OR RAFKODU = v_raf)
      ORDER BY TARIH ASC NULLS FIRST, REFNO ASC NULLS FIRST;
  ELSE
    OPEN c FOR SELECT COALESCE(MIKTAR * BCARPAN, 0),
        paracevir(DOVKOD, p_dovkod, TARIH, COALESCE(NETFIYATD, 0)) / (CASE WHEN COALESCE(BCARPAN, 0) = 0 THEN 1 ELSE BCARPAN END),
        REFNO FROM STOKHAR
      WHERE (GC = 'G') AND FISNO > 0 AND (FISTURU = 'Alış' OR FISTURU = 'Üretim işlem') AND STOKKOD = p_stokkod
        AND (TARIH <= p_tarih)
        AND (v_depo = '' OR DEPOKOD = v_depo) AND (v_raf = '' OR RAFKODU = v_raf)
      ORDER BY TARIH DESC NULLS LAST, REFNO DESC NULLS LAST;
  END IF;

  IF v_devir <> 'D' AND v_devir <> 'C' THEN
    v_miktar := (SELECT SUM(MIKTAR * BCARPAN) FROM STOKHAR WHERE FISNO > 0 AND GC = 'C' AND STOKKOD = p_stokkod
      AND (TARIH < p_tarih OR (TARIH = p_tarih AND REFNO < v_fisno))
      AND (v_depo = '' OR DEPOKOD = v_depo) AND (v_raf = '' OR RAFKODU = v_raf));
    v_miktar2 := (SELECT SUM(MIKTAR * BCARPAN) FROM STOKHAR WHERE FISNO > 0 AND GC = 'C' AND STOKKOD = p_stokkod
      AND REFNO = v_fisno
      AND (v_depo = '' OR DEPOKOD = v_depo) AND (v_raf = '' OR RAFKODU = v_raf));
  ELSIF v_devir = 'C' THEN
    v_miktar := (SELECT SUM(MIKTAR * BCARPAN) FROM STOKHAR WHERE FISNO > 0 AND GC = 'C' AND STOKKOD = p_stokkod
      AND (TARIH < p_bastar)
      AND (v_depo = '' OR DEPOKOD = v_depo) AND (v_raf = '' OR RAFKODU = v_raf));
    v_miktar2 := (SELECT SUM(MIKTAR * BCARPAN) FROM STOKHAR WHERE FISNO > 0 AND GC = 'C' AND STOKKOD = p_stokkod
      AND TARIH >= p_bastar AND TARIH <= p_bittar
      AND (v_depo = '' OR DEPOKOD = v_depo) AND (v_raf = '' OR RAFKODU = v_raf));
  ELSIF v_devir = 'D' THEN
    v_miktar := (SELECT SUM(MIKTAR * BCARPAN) FROM STOKHAR WHERE FISNO > 0 AND GC = 'C' AND STOKKOD = p_stokkod
      AND (TARIH < p_tarih)
      AND (v_depo = '' OR DEPOKOD = v_depo) AND (v_raf = '' OR RAFKODU = v_raf));
    v_miktar2 := 0;
  END IF;

  v_tut := (SELECT SUM(COALESCE(paracevir(DOVKOD, p_dovkod, TARIH, NETTUTARD), 0)) FROM STOKHAR
    WHERE FISNO > 0 AND (TARIH <= p_tarih) AND GC = 'G' AND STOKKOD = p_stokkod
      AND (v_depo = '' OR DEPOKOD = v_depo) AND (v_raf = '' OR RAFKODU = v_raf));

  v_kalan := v_miktar;
  FETCH c INTO v_smiktar, v_stutar, v_ssatirno;
  WHILE FOUND AND v_kalan2 > 0 LOOP
    IF v_smiktar <= v_kalan THEN
      IF v_topla = 1 THEN v_toptutar := v_toptutar + v_stutar * v_smiktar; END IF;
      v_kalan := v_kalan - v_smiktar;
      v_tut2 := v_tut2 + v_stutar * v_smiktar;
      FETCH c INTO v_smiktar, v_stutar, v_ssatirno;
    ELSE
      IF v_kalan > 0 THEN v_tut2 := v_tut2 + v_stutar * v_kalan; END IF;
      IF v_topla = 1 THEN
        v_toptutar := v_toptutar + v_kalan * v_stutar;
        v_kalan2 := 0;
      ELSE
        IF (v_miktar > 0) OR (v_miktar2 <= v_kalan) THEN v_smiktar := v_smiktar - v_kalan; END IF;
        v_kalan := v_miktar2;
        v_topla := 1;
      END IF;
    END IF;
  END LOOP;
  CLOSE c;
  IF v_devir <> 'D' THEN
    RETURN COALESCE(v_toptutar, 0);
  END IF;
  RETURN COALESCE(v_tut - v_tut2, 0);
END
$$)SQL",
};

} // namespace

// Does nothing on SQLite, where functions belong to a connection and not to the database. The
// texts use CREATE OR REPLACE, so running this again is harmless. PostgreSQL tells functions apart
// by their argument types, however, so a changed parameter list adds a second function beside the
// old one.
void installServerFunctions(Database& db)
{
    if (db.engine() != Engine::PostgreSQL) return;
    // Decoded as UTF-8 because some texts hold Turkish letters in literals that are compared with
    // stored values.
    for (const char* f : kPgFunctions) db.exec(QString::fromUtf8(f));
}

namespace detail {

// Has to run for each new connection handle, since SQLite forgets the functions when the
// connection closes.
void registerSqliteServerFunctions(sqlite3* h)
{
    // The result depends on the arguments alone, so the deterministic flag lets SQLite reuse it
    // for constant arguments.
    sqlite3_create_function_v2(h, "vx_add_months", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnAddMonths,
                               nullptr, nullptr, nullptr);
    // Not deterministic: they read tables.
    sqlite3_create_function_v2(h, "paracevir", 4, SQLITE_UTF8, nullptr, fnParacevir, nullptr, nullptr, nullptr);
    // The closing enum member is the argument count, so a new argument placed before it changes
    // the registration as well. SQLite refuses a call with any other count.
    sqlite3_create_function_v2(h, "devirtutar", dCount, SQLITE_UTF8, nullptr, fnDevirtutar, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(h, "FIFO_OrtFiyat", aCount, SQLITE_UTF8, nullptr, fnFifoOrtFiyat, nullptr, nullptr,
                               nullptr);
}

} // namespace detail

} // namespace vx
