/*
 * Builds account statements and reconciliation letters from the CARIHAR movements and the KART
 * accounts. A statement run settles the report currency first, then reads the accounts with their
 * opening amounts, then the movements of the accounts it keeps, and last the stock lines of
 * movements flagged as invoices. The SQL builders return text together with named values, and the
 * shared filter helpers extend both at once so that they stay in step. Currency totals live in
 * four slots ordered by statementCurrencies, next to a separate running balance in local currency.
 * Letters need only one summed balance per account and reuse the same filter helpers and number
 * formatting.
 */
#include "accounts/cariekstre.h"

#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/u4fmsg.h"
#include "core/u4sqlfonk.h"
#include "core/ui/dialoghost.h"

#include <QLocale>

#include <cmath>

namespace vx {

namespace {

// Accepts a column that arrives as date and time, as a plain date or as text. A plain date becomes
// midnight of that day, other types go through the text parser, and null gives an invalid
// QDateTime.
QDateTime dateOf(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    return parseDateText(v.toString());
}

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

// "column >= :from" and "column <= :to", each only when its end is given.
void addRange(QString& sql, Params& p, const QString& column, const QString& fromParam, const QString& toParam,
              const QString& from, const QString& to)
{
    // Each end is tested on its own, so one blank end leaves that side open. The placeholder and
    // its value are added in the same branch; adding one without the other would leave the query
    // with an unbound or unknown name.
    if (!blank(from)) {
        sql += QStringLiteral(" AND %1 >= :%2").arg(column, fromParam);
        p.emplace_back(fromParam, from.trimmed());
    }
    if (!blank(to)) {
        sql += QStringLiteral(" AND %1 <= :%2").arg(column, toParam);
        p.emplace_back(toParam, to.trimmed());
    }
}

// The special-code range and the currency of the movements, under the table's alias.
void addMovementFilters(const StatementOptions& o, const QString& alias, QString& sql, Params& p)
{
    // The alias brings its own dot: the statement queries pass "A.", while the letters' balance
    // query has no table alias and passes an empty string.
    addRange(sql, p, alias + QStringLiteral("OZELKOD"), QStringLiteral("Fromozel"), QStringLiteral("Toozel"), o.ozelFrom,
             o.ozelTo);
    if (!blank(o.currency)) {
        sql += QStringLiteral(" AND %1DOVKOD = :DOVKOD").arg(alias);
        p.emplace_back(QStringLiteral("DOVKOD"), o.currency.trimmed().toUpper());
    }
}

// The filters every statement query shares, each only when its field is set.
void addFilters(const StatementOptions& o, QString& sql, Params& p)
{
    addRange(sql, p, QStringLiteral("A.KODU"), QStringLiteral("Fromkod"), QStringLiteral("Tokod"), o.kodFrom, o.kodTo);
    addMovementFilters(o, QStringLiteral("A."), sql, p);
}

// Finds the slot of a currency code, ignoring case and surrounding blanks; the first match wins
// and -1 means none. The blank test comes first because a blank code would otherwise match a
// session currency that is not filled in.
int currencyIndex(const std::array<QString, 4>& currencies, const QString& code)
{
    if (blank(code)) return -1;
    for (int i = 0; i < 4; ++i)
        if (currencies[size_t(i)].trimmed().compare(code.trimmed(), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

} // namespace

std::array<QString, 4> statementCurrencies()
{
    const Session& s = session();
    // Session indexes 2 and 3 change places here. The openings and the debit and credit totals are
    // indexed by this order, so a slot number must not be used directly on DovizKodlari: slot 2 is
    // session index 3.
    return {s.DovizKodlari[0], s.DovizKodlari[1], s.DovizKodlari[3], s.DovizKodlari[2]};
}

// Rewrites o.reportCurrency trimmed and in upper case, so the caller's later bindings and
// comparisons use the same text as the lookup. The lines after each Abort rely on it not
// returning: without a row there is no name to read.
QString statementCheckCurrency(Database& db, StatementOptions& o)
{
    if (!o.singleCurrency) return {};
    o.reportCurrency = o.reportCurrency.trimmed().toUpper();
    if (o.reportCurrency.isEmpty()) {
        u4Uyari(QStringLiteral("Rapor para cinsi belirtilmemiş"));
        Abort();
    }
    Query q(db, QStringLiteral("select DOVADI from DOVIZ where DOVKOD=:DOVKOD"));
    q.bind(QStringLiteral("DOVKOD"), o.reportCurrency);
    q.exec();
    if (!q.next()) {
        u4Uyari(QStringLiteral("Belirtilen döviz kodu bulunamadı"));
        Abort();
    }
    return q.value(0).toString().trimmed();
}

// Gives one row per account with five opening amounts and the count of movements inside the range.
// The date condition has only an upper bound, so an account that last moved before the range comes
// back with XHAREKET 0, and runStatement then decides by its openings whether it stays.
BoundSql statementAccountsSql(const StatementOptions& o, const std::array<QString, 4>& currencies)
{
    BoundSql b;
    static const char* const kColumns[] = {"DEVL", "DEVD", "DEVM", "DEVE"};
    b.sql = QStringLiteral("SELECT A.KODU,(select FIRMA from KART where KODU=A.KODU) as FIRMA");
    // One text template serves all five calls. Only the first placeholder and the result column
    // change; the other names repeat in the text but are bound a single time further down.
    const QString call = QStringLiteral(",devirtutar(A.KODU,:%1,:BASTAR,:RAPDOV,:PCINSI,:OZELKOD,:TEKDOV,:KURTARIH) as %2");
    for (int i = 0; i < 4; ++i) {
        const QString p = QStringLiteral("DOV%1").arg(i);
        b.sql += call.arg(p, QLatin1String(kColumns[i]));
        b.params.emplace_back(p, currencies[size_t(i)]);
    }
    // The fifth call passes the text DEVTL in the place where the others pass a currency code. Its
    // result is read as the local-currency opening.
    b.sql += call.arg(QStringLiteral("DEVTLKOD"), QStringLiteral("DEVTL"));
    b.params.emplace_back(QStringLiteral("DEVTLKOD"), QStringLiteral("DEVTL"));
    // Accounts whose only movements lie before the range still have an opening to show.
    b.sql += QStringLiteral(",SUM(CASE WHEN A.HTARIH >= :BASTAR THEN 1 ELSE 0 END) as XHAREKET"
                            " FROM CARIHAR A JOIN KART B ON B.KODU=A.KODU WHERE A.HTARIH <= :BITTAR");
    b.params.emplace_back(QStringLiteral("BASTAR"), o.from);
    b.params.emplace_back(QStringLiteral("BITTAR"), o.to);
    b.params.emplace_back(QStringLiteral("RAPDOV"), o.reportCurrency.trimmed().toUpper());
    b.params.emplace_back(QStringLiteral("PCINSI"), o.currency.trimmed().toUpper());
    b.params.emplace_back(QStringLiteral("OZELKOD"), o.ozelFrom.trimmed());
    b.params.emplace_back(QStringLiteral("TEKDOV"), o.singleCurrency ? QStringLiteral("E") : QStringLiteral("H"));
    // The placeholder stands in the calls whatever the options are, so it needs a value in each
    // case: the session date for single currency with rateToday, null otherwise.
    b.params.emplace_back(QStringLiteral("KURTARIH"),
                    o.singleCurrency && o.rateToday ? QVariant(session().OturumTarihi) : QVariant());
    addFilters(o, b.sql, b.params);
    b.sql += QStringLiteral(" group by A.KODU order by A.KODU");
    return b;
}

// Only the TUTAR expression depends on the options: the stored amount, the amount converted at the
// session date, or the amount converted at each movement's own date. All three come back under the
// name TUTAR, so the reader needs no case of its own.
BoundSql statementMovementsSql(const StatementOptions& o, const QString& kodu)
{
    BoundSql b;
    b.sql = QStringLiteral(
        "SELECT A.CREFNO,A.HTARIH,COALESCE(A.CVADE,A.HTARIH) AS CVADE,A.KODU,A.BA,B.FIRMA,A.CEVRAK,A.ICINSI,"
        "A.CACIKLAMA,A.TUTARTL,A.DOVKOD,A.FISNO,A.OZELKOD,B.EMAIL,"
        "(SELECT F.ISKTUTAR FROM STKFIS F WHERE F.FISNO=A.FISNO) AS ISKTOP,"
        "(SELECT F.KDVTOP FROM STKFIS F WHERE F.FISNO=A.FISNO) AS KDVTOP,"
        "(SELECT F.TOPTUTAR FROM STKFIS F WHERE F.FISNO=A.FISNO) AS TOPTUTAR,");
    if (!o.singleCurrency) {
        b.sql += QStringLiteral("A.TUTAR");
    } else if (o.rateToday) {
        b.sql += QStringLiteral("paracevir(A.DOVKOD,:RAPDOV,:KURTARIH,A.TUTAR) AS TUTAR");
        b.params.emplace_back(QStringLiteral("KURTARIH"), session().OturumTarihi);
    } else {
        b.sql += QStringLiteral("paracevir(A.DOVKOD,:RAPDOV,A.HTARIH,A.TUTAR) AS TUTAR");
    }
    // Bound only when one of the two conversions above has put :RAPDOV into the text.
    if (o.singleCurrency) b.params.emplace_back(QStringLiteral("RAPDOV"), o.reportCurrency.trimmed().toUpper());
    b.sql += QStringLiteral(" FROM CARIHAR A JOIN KART B ON B.KODU=A.KODU"
                            " WHERE A.HTARIH >= :BASTAR AND A.HTARIH <= :BITTAR");
    b.params.emplace_back(QStringLiteral("BASTAR"), o.from);
    b.params.emplace_back(QStringLiteral("BITTAR"), o.to);
    addFilters(o, b.sql, b.params);
    // The order decides the running balance printed on each row, and CREFNO settles movements of
    // the same day. The account condition is added to the shared filters, which still have to
    // limit the special code and the currency.
    b.sql += QStringLiteral(" AND A.KODU=:KODU order by A.KODU,A.HTARIH,A.CREFNO");
    b.params.emplace_back(QStringLiteral("KODU"), kodu);
    return b;
}

BoundSql statementStockLinesSql(double fisno)
{
    return {QStringLiteral("SELECT A.STOKKOD,B.CINSI,A.MIKTAR,A.FIYAT,A.TUTARTL,A.ACIKLAMA FROM STOKHAR A"
                           " JOIN STOK B ON B.STOKKOD=A.STOKKOD WHERE 1=1 AND A.FISNO = :FISNO ORDER BY A.REFNO"),
            {{QStringLiteral("FISNO"), fisno}}};
}

// Takes the options by value because the currency check changes them; the result keeps the changed
// copy, so it shows the currency code that was really used.
StatementResult runStatement(Database& db, StatementOptions o)
{
    StatementResult r;
    r.reportCurrencyName = statementCheckCurrency(db, o);
    // Comes after the check, so a refused report currency stops the run before this call and
    // before the accounts are read.
    u4DevirTutarOlustur();
    r.options = o;
    r.currencies = statementCurrencies();
    // The report currency only has to exist in DOVIZ, not among the session's four. If it is not
    // one of them the index is -1: the currency totals keep only their openings and the row
    // balances stay 0.
    const int reportIndex = currencyIndex(r.currencies, o.reportCurrency);

    const BoundSql accounts = statementAccountsSql(o, r.currencies);
    Query a(db, accounts.sql);
    a.bind(accounts.params);
    a.exec();
    static const char* const kColumns[] = {"DEVL", "DEVD", "DEVM", "DEVE"};
    while (a.next()) {
        StatementAccount acc;
        acc.kodu = a.text(QStringLiteral("KODU"));
        acc.firma = a.text(QStringLiteral("FIRMA"));
        bool opening = false;
        for (int i = 0; i < 4; ++i) {
            acc.devir[size_t(i)] = a.value(QLatin1String(kColumns[i])).toDouble();
            opening = opening || acc.devir[size_t(i)] != 0;
        }
        acc.devTL = a.value(QStringLiteral("DEVTL")).toDouble();
        opening = opening || acc.devTL != 0;
        // An account without movements in the range is dropped only if all five openings are zero.
        // One nonzero opening, even in a single currency, keeps it on the statement.
        if (a.value(QStringLiteral("XHAREKET")).toInt() == 0 && !opening) continue;
        r.accounts.push_back(std::move(acc));
    }

    // The account rows are read to the end before this second pass starts its own queries for each
    // account.
    for (StatementAccount& acc : r.accounts) {
        // A positive opening is a credit total to start from, any other a debit.
        for (int i = 0; i < 4; ++i) {
            const double d = acc.devir[size_t(i)];
            // The sign is turned into a side so that balance() gives the opening back. An opening
            // of 250 starts the credit at 250; an opening of -80 starts the debit at 80, and 0 -
            // 80 is -80 again.
            if (d > 0) acc.alacak[size_t(i)] = d;
            else acc.borc[size_t(i)] = std::abs(d);
        }
        acc.bakiyeTL = acc.devTL;

        const BoundSql moves = statementMovementsSql(o, acc.kodu);
        Query m(db, moves.sql);
        m.bind(moves.params);
        m.exec();
        while (m.next()) {
            StatementMovement mv;
            mv.crefno = m.value(QStringLiteral("CREFNO")).toDouble();
            mv.tarih = dateOf(m.value(QStringLiteral("HTARIH")));
            mv.vade = dateOf(m.value(QStringLiteral("CVADE")));
            mv.kodu = m.text(QStringLiteral("KODU"));
            mv.ba = m.text(QStringLiteral("BA")).trimmed().toUpper();
            mv.firma = m.text(QStringLiteral("FIRMA"));
            mv.cevrak = m.text(QStringLiteral("CEVRAK"));
            mv.icinsi = m.text(QStringLiteral("ICINSI")).trimmed();
            mv.aciklama = m.text(QStringLiteral("CACIKLAMA"));
            mv.tutarTL = m.value(QStringLiteral("TUTARTL")).toDouble();
            mv.dovkod = m.text(QStringLiteral("DOVKOD")).trimmed();
            mv.fisno = m.value(QStringLiteral("FISNO")).toDouble();
            mv.ozelkod = m.text(QStringLiteral("OZELKOD"));
            mv.email = m.text(QStringLiteral("EMAIL"));
            mv.iskTop = m.value(QStringLiteral("ISKTOP")).toDouble();
            mv.kdvTop = m.value(QStringLiteral("KDVTOP")).toDouble();
            mv.topTutar = m.value(QStringLiteral("TOPTUTAR")).toDouble();
            mv.tutar = m.value(QStringLiteral("TUTAR")).toDouble();
            mv.rowCurrency = o.singleCurrency ? o.reportCurrency : mv.dovkod;
            // In the single-currency case the amounts are already converted, so each movement
            // counts in the report currency's slot; otherwise its own currency picks the slot.
            const int ci = o.singleCurrency ? reportIndex : currencyIndex(r.currencies, mv.dovkod);
            // A debit lowers the local balance and a credit raises it: from an opening of 100, a
            // "B" of 30 gives 70 and an "A" of 50 then gives 120. A row with another letter is
            // still listed, with both columns 0 and the totals unchanged.
            if (mv.ba == QLatin1String("B")) {
                mv.borc = mv.tutar;
                acc.bakiyeTL -= mv.tutarTL;
                if (ci >= 0) acc.borc[size_t(ci)] += mv.tutar;
            } else if (mv.ba == QLatin1String("A")) {
                mv.alacak = mv.tutar;
                acc.bakiyeTL += mv.tutarTL;
                if (ci >= 0) acc.alacak[size_t(ci)] += mv.tutar;
            }
            // Read after the totals have moved, so the balance on a row includes that row. Without
            // single currency it is the local balance, whatever currency the row itself has.
            if (o.singleCurrency) mv.bakiye = ci >= 0 ? acc.balance(ci) : 0;
            else mv.bakiye = acc.bakiyeTL;
            // A missing voucher number converts to 0, which keeps such a row from starting a stock
            // line query.
            mv.invoice = o.invoiceDetail && mv.icinsi == QLatin1String("F") && mv.fisno > 0;
            acc.movements.push_back(mv);
        }
        // stockLines runs parallel to movements: entry i belongs to movement i. It is sized even
        // without invoice detail, so the same index is valid in both.
        acc.stockLines.resize(acc.movements.size());
        for (size_t i = 0; i < acc.movements.size(); ++i) {
            if (!acc.movements[i].invoice) continue;
            const BoundSql lines = statementStockLinesSql(acc.movements[i].fisno);
            Query s(db, lines.sql);
            s.bind(lines.params);
            s.exec();
            while (s.next()) {
                StatementStockLine l;
                l.stokKod = s.text(QStringLiteral("STOKKOD"));
                l.cinsi = s.text(QStringLiteral("CINSI"));
                l.miktar = s.value(QStringLiteral("MIKTAR")).toDouble();
                l.fiyat = s.value(QStringLiteral("FIYAT")).toDouble();
                l.tutarTL = s.value(QStringLiteral("TUTARTL")).toDouble();
                l.aciklama = s.text(QStringLiteral("ACIKLAMA"));
                acc.stockLines[i].push_back(l);
            }
        }
    }
    return r;
}

QString amountText(double v, int decimals)
{
    // The limit is half of the last shown digit. With 2 decimals it is 0.005, so -0.004 becomes 0
    // and prints as "0,00", while -0.006 stays and prints as "-0,01".
    if (std::abs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0; // no "-0,00"
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(v, 'f', decimals);
}

QString balanceText(double v, int decimals)
{
    // The letter replaces the minus sign: -1234.5 with 2 decimals gives "1.234,50 (B)", and 0
    // gives "0,00 (A)".
    return amountText(std::abs(v), decimals) + (v < 0 ? QStringLiteral(" (B)") : QStringLiteral(" (A)"));
}

// Writes a letter for each account in the range, including accounts without movements: a sum over
// no rows is null, reads as 0 and gives a credit of "0,00".
std::vector<ReconciliationLetter> reconciliationLetters(Database& db, const StatementOptions& o)
{
    QString sql = QStringLiteral("select * from kart where 1=1");
    Params p;
    addRange(sql, p, QStringLiteral("KODU"), QStringLiteral("Fromkod"), QStringLiteral("Tokod"), o.kodFrom, o.kodTo);
    sql += QStringLiteral(" ORDER BY KODU");

    QString bsql = QStringLiteral("SELECT SUM(CASE WHEN BA='A' THEN TUTARTL ELSE 0 END)"
                                  "-SUM(CASE WHEN BA='B' THEN TUTARTL ELSE 0 END) from CARIHAR where KODU=:KODU");
    Params bp;
    // Only the end date limits the sum, and an invalid one leaves it open. The start date is
    // merely copied into the letter, because the balance covers everything before the end.
    if (o.to.isValid()) {
        bsql += QStringLiteral(" AND HTARIH <= :BITTAR");
        bp.emplace_back(QStringLiteral("BITTAR"), o.to);
    }
    addMovementFilters(o, QString(), bsql, bp);

    const QString gonderen = u4ServisAlanOku(QStringLiteral("FIRMAADI"));
    const QString tel = u4ServisAlanOku(QStringLiteral("FIRTEL"));
    const QString fax = u4ServisAlanOku(QStringLiteral("FIRFAX"));
    const QString mail = u4ServisAlanOku(QStringLiteral("FIREMAIL"));

    std::vector<ReconciliationLetter> out;
    Query k(db, sql);
    k.bind(p);
    k.exec();
    while (k.next()) {
        ReconciliationLetter l;
        l.kodu = k.text(QStringLiteral("KODU"));
        l.firma = k.text(QStringLiteral("FIRMA"));
        l.faxno = k.text(QStringLiteral("FAX"));
        l.btarih1 = o.from;
        l.btarih2 = o.to;
        // The shared filter values are copied for each account, so that KODU is in the list once
        // and bp stays fit for the next letter.
        Params kp = bp;
        kp.emplace_back(QStringLiteral("KODU"), l.kodu);
        const double balance = db.scalar(bsql, kp).toDouble();
        const QString text = amountText(balance, 2) + u' ' + session().DovizKodlari[0];
        // The side is taken from the formatted text, not from the number, so a balance that rounds
        // to zero counts as a credit. A balance of -1500 formats as "-1.500,00" plus the currency
        // code; the minus is cut off and the wording becomes "borcunuz".
        if (text.startsWith(u'-')) {
            l.xbakiye = text.mid(1);
            l.borcAlacak = QStringLiteral("borcunuz");
        } else {
            l.xbakiye = text;
            l.borcAlacak = QStringLiteral("alacağınız");
        }
        l.gonderen = gonderen;
        l.firTel = tel;
        l.firFax = fax;
        l.firEmail = mail;
        out.push_back(l);
    }
    return out;
}

} // namespace vx
