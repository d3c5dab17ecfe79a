/*
 * Adds up a bank account's movements and cheques into summary figures and turns them into the
 * numbered texts of a print design. bankaOzetiHesapla combines one grouped query over BANKAH with
 * three cheque sums whose SQL chequeSum builds. bankaOzetiParametreleri then works on that result
 * alone, without the database, and derives the differences and totals itself.
 */
#include "finance/bankaozet.h"

#include "core/dataset/field.h"
#include "core/db/query.h"
#include "core/session.h"
#include "core/u4takip.h"

#include <cmath>

namespace vx {

namespace {

double sumOf(Database& db, const QString& sql, const Params& params)
{
    return std::fabs(db.scalar(sql, params).toDouble());
}

// Cheques whose latest movement has one of the states: the movement's slip or the
// cheque's own bank holds the account.
QString chequeSum(const QString& states, bool bySlip)
{
    const QString latest = u4CekSonHareketSql(QStringLiteral("EHREFNO"), QStringLiteral("M"));
    // The join brings in a row for each movement of a cheque; tying H to the latest EHREFNO counts
    // its amount once, and only if that latest state is in the list.
    if (bySlip)
        return QStringLiteral("SELECT SUM(M.TUTAR) FROM CEKB B JOIN CEKH H ON H.BOREFNO = B.BOREFNO "
                              "JOIN CEKM M ON M.EREFNO = H.EREFNO WHERE B.BKODU = :BKODU AND M.DOVKOD = :DOVKOD "
                              "AND H.DURUM IN (%1) AND H.EHREFNO = %2")
            .arg(states, latest);
    QString sql = QStringLiteral("SELECT SUM(M.TUTAR) FROM CEKM M WHERE M.BKODU = :BKODU AND M.FIRCEK = 'E'");
    // Without states every own cheque of the account counts, whatever has happened to it.
    if (!states.isEmpty())
        sql += QStringLiteral(" AND %1 IN (%2)").arg(u4CekSonHareketSql(QStringLiteral("DURUM"), QStringLiteral("M")), states);
    return sql;
}

} // namespace

BankaOzeti bankaOzetiHesapla(Database& db, const QString& BKodu, const QString& DovKod)
{
    BankaOzeti o;
    const Params p{{QStringLiteral("BKODU"), BKodu}, {QStringLiteral("DOVKOD"), DovKod}};
    Query q(db, QStringLiteral("SELECT HESTUR, SUM(TUTAR) FROM BANKAH WHERE BKODU = :BKODU AND DOVKOD = :DOVKOD "
                               "GROUP BY HESTUR"));
    q.bind(p);
    q.exec();
    while (q.next()) {
        const QString hestur = q.value(0).toString().trimmed();
        const double sum = std::fabs(q.value(1).toDouble());
        if (hestur == QLatin1String("BCHS")) o.D1 = sum;
        else if (hestur == QLatin1String("ACHS")) o.C1 = sum;
        else if (hestur == QLatin1String("BKRK")) o.D4 = sum;
        else if (hestur == QLatin1String("AKRK")) o.C4 = sum;
    }
    o.D2 = sumOf(db, chequeSum(QStringLiteral("'TK','BK'"), true), p);
    // The own-cheque statements have no :DOVKOD placeholder, so they are bound with the account
    // code alone.
    const Params code{{QStringLiteral("BKODU"), BKodu}};
    o.C3 = sumOf(db, chequeSum(QString(), false), code);
    o.D3 = sumOf(db, chequeSum(QStringLiteral("'FT','FI'"), false), code);
    return o;
}

QList<RaporParametre> bankaOzetiParametreleri(const BankaOzeti& o, const QString& BKodu, const QString& HesapNo,
                                             const QString& DovKod)
{
    const int decimals = session().TutarOndalik;
    // Two decimals give ",0.00"; with none the point is left out as well.
    const QString pattern = decimals > 0 ? QStringLiteral(",0.") + QString(decimals, u'0') : QStringLiteral(",0");
    const auto money = [&pattern](double v) { return formatNumber(v, pattern); };
    // With D1 1000, C1 400, D2 200, D3 100, C3 300, D4 50 and C4 20, memo27 is 1350, memo28 is 720
    // and memo29 is 630, which is the sum of the differences 600, 200, -200 and 30 in memo21,
    // memo22, memo23 and memo26.
    const struct {
        int memo;
        double value;
    } amounts[] = {{15, o.D1}, {18, o.C1}, {21, o.D1 - o.C1}, {16, o.D2}, {19, 0}, {22, o.D2},
                   {17, o.D3}, {20, o.C3}, {23, o.D3 - o.C3}, {24, o.D4}, {25, o.C4}, {26, o.D4 - o.C4},
                   {33, 0},    {34, 0},    {35, 0},           {36, 0},    {37, 0}, {38, 0},
                   {27, o.D1 + o.D2 + o.D3 + o.D4},           {28, o.C1 + o.C3 + o.C4},
                   {29, o.D1 + o.D2 + o.D3 + o.D4 - (o.C1 + o.C3 + o.C4)}};
    QList<RaporParametre> out{{QStringLiteral("memo12"), BKodu},
                              {QStringLiteral("memo13"), HesapNo},
                              {QStringLiteral("memo14"), DovKod}};
    for (const auto& a : amounts) out.append({QStringLiteral("memo%1").arg(a.memo), money(a.value)});
    return out;
}

} // namespace vx
