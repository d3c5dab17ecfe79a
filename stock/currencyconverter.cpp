/*
 * Converts amounts between currencies using the dated selling rates in the KUR table. Rates are
 * held in memory as one date-ordered series per currency code, read when a code is first needed or
 * all together by tumKurlariOku(). The conversions find their rate by binary search in these
 * series. paracevir() and dovizCevir() differ in what they do when a rate is missing or zero, so
 * they are not interchangeable.
 */
#include "stock/currencyconverter.h"

#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/db/turkish.h"
#include "core/session.h"

#include <algorithm>

namespace vx {

namespace {

// Codes from callers, from the full read of the table and from the session pass through here, so
// different spellings meet under one key.
QString codeKey(const QString& code)
{
    return turkishUpper(code).trimmed();
}

} // namespace

// Null gives an invalid date, and the readers below skip such rows. A plain date counts as the
// start of its day.
QDateTime dateOfValue(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime();
    if (v.metaType().id() == QMetaType::QDate) return v.toDate().startOfDay();
    return parseDateText(v.toString());
}

CurrencyConverter::CurrencyConverter(Database& db) : m_db(db), m_local(codeKey(session().DovizKodlari[0])) {}

const std::vector<CurrencyConverter::Rate>& CurrencyConverter::series(const QString& code)
{
    // A pass converts line after line from a few codes: each spelling is folded once.
    auto k = m_keys.constFind(code);
    if (k == m_keys.constEnd()) k = m_keys.insert(code, codeKey(code));
    const QString& key = *k;
    if (auto it = m_series.constFind(key); it != m_series.constEnd()) return *it;
    std::vector<Rate> s;
    // After a full read, a code without a series has no rates, so no query is made. The empty
    // series is stored as well, which spares a second query for an unknown code.
    if (!key.isEmpty() && !m_hepsi) {
        Query q(m_db, QStringLiteral("SELECT TARIH, SATIS FROM KUR WHERE DOVKOD = :DOVKOD ORDER BY TARIH"));
        q.bind(QStringLiteral("DOVKOD"), key);
        q.exec();
        ++m_reads;
        while (q.next()) {
            const QDateTime t = dateOfValue(q.value(0));
            if (!t.isValid()) continue;
            const QVariant r = q.value(1);
            // A null rate keeps its place in the series as an empty value. It can therefore be the
            // entry found for a date, and hides older rates.
            s.push_back({t, r.isNull() ? std::nullopt : std::optional<double>(r.toDouble())});
        }
        // The engines order text and timestamps alike; sorting again costs nothing and keeps
        // the binary search right for any stored spelling.
        std::stable_sort(s.begin(), s.end(), [](const Rate& a, const Rate& b) { return a.tarih < b.tarih; });
    }
    return *m_series.insert(key, std::move(s));
}

void CurrencyConverter::tumKurlariOku()
{
    Query q(m_db, QStringLiteral("SELECT DOVKOD, TARIH, SATIS FROM KUR ORDER BY DOVKOD, TARIH"));
    q.exec();
    ++m_reads;
    m_series.clear();
    while (q.next()) {
        const QDateTime t = dateOfValue(q.value(1));
        if (!t.isValid()) continue;
        const QVariant r = q.value(2);
        m_series[codeKey(q.value(0).toString())].push_back(
            {t, r.isNull() ? std::nullopt : std::optional<double>(r.toDouble())});
    }
    // Spellings folded into one key arrive as separate runs of dates, so the query's order is not
    // enough for the binary search.
    for (auto it = m_series.begin(); it != m_series.end(); ++it)
        std::stable_sort(it->begin(), it->end(), [](const Rate& a, const Rate& b) { return a.tarih < b.tarih; });
    m_hepsi = true;
}

// The outer value is empty when no rate is dated that early, the inner one when the rate found is
// null. With rates on 1 and 5 March, 4 March finds the first, 5 March the second and 28 February
// none.
std::optional<std::optional<double>> CurrencyConverter::onOrBefore(const std::vector<Rate>& s, const QDateTime& t) const
{
    const auto it = std::upper_bound(s.begin(), s.end(), t, [](const QDateTime& d, const Rate& r) { return d < r.tarih; });
    if (it == s.begin()) return std::nullopt;
    return std::prev(it)->satis;
}

std::optional<double> CurrencyConverter::paracevir(const QString& kaynak, const QString& hedef, const QDateTime& tarih,
                                                   std::optional<double> tutar)
{
    if (!tutar) return std::nullopt;
    const std::vector<Rate>& from = series(kaynak);
    const std::vector<Rate>& to = series(hedef);
    const auto flat = [](const std::optional<std::optional<double>>& r) { return r ? *r : std::optional<double>(); };
    std::optional<double> src = flat(onOrBefore(from, tarih));
    std::optional<double> dst = flat(onOrBefore(to, tarih));
    // The later rates are tried only when the source rate is exactly 0 and the target has none,
    // and both sides are then replaced. In other cases a missing or zero rate counts as 1. With
    // rates 30 and 40, an amount of 100 becomes 75.
    if (src && *src == 0 && !dst) {
        // The newest rate of each side, when it is dated on or after the date.
        const auto newest = [&tarih](const std::vector<Rate>& s) {
            return !s.empty() && s.back().tarih >= tarih ? s.back().satis : std::optional<double>();
        };
        src = newest(from);
        dst = newest(to);
    }
    const double a = src && *src != 0 ? *src : 1.0;
    const double b = dst && *dst != 0 ? *dst : 1.0;
    return (*tutar * a) / b;
}

double CurrencyConverter::paracevir(const QString& kaynak, const QString& hedef, const QDateTime& tarih, double tutar)
{
    // The result is empty only for an empty amount, so it can be dereferenced here.
    return *paracevir(kaynak, hedef, tarih, std::optional<double>(tutar));
}

double CurrencyConverter::kurOku(const QString& dovKod, const QDateTime& tarih)
{
    if (codeKey(dovKod) == m_local) return 1;
    const QDateTime day = tarih.date().startOfDay();
    const std::vector<Rate>& s = series(dovKod);
    const auto before = onOrBefore(s, day);
    double rate = before && *before ? **before : 0;
    // Falls forward to the first rate dated on or after the start of the day. With 0 on 10 May and
    // 32 on 12 May, 11 May gives 32. Just that one entry is tried; if it is empty or zero, the
    // answer is 1.
    if (rate == 0) {
        const auto it = std::lower_bound(s.begin(), s.end(), day, [](const Rate& r, const QDateTime& d) { return r.tarih < d; });
        rate = it != s.end() && it->satis ? *it->satis : 0;
    }
    return rate == 0 ? 1 : rate;
}

double CurrencyConverter::dovizCevir(const QString& kaynak, const QString& hedef, const QDateTime& tarih, double tutar)
{
    // kurOku() does not return 0, so the division is defined. With rates 40 and 50, 100 becomes
    // 80.
    return tutar * kurOku(kaynak, tarih) / kurOku(hedef, tarih);
}

} // namespace vx
