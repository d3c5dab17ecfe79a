/*
 * Keeps currency rates in table KUR and converts amounts with them. A rate is the local-currency
 * price of one unit, so converting multiplies by the source's rate and divides by the target's.
 * Dates are cut to midnight both when rows are written and when they are looked up, so equality on
 * TARIH means the same day. u4KurIndir fills the table from a web page through ratesFromPage.
 * u4KurOku reads it with fallbacks down to 1, u4GunlukKurOku for the exact day alone, and
 * u4DovizCevir turns to u4KurOku for a side left without a given rate.
 */
#include "core/u4kur.h"

#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/installsettings.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4http.h"

#include <cmath>

namespace vx {

namespace {


QVariant dayOf(const QDateTime& t)
{
    return QDateTime(t.date(), QTime(0, 0));
}

// Gives 0 for a missing row as for a null or zero SATIS, so callers take 0 to mean no rate.
double selling(const QString& sql, const QString& code, const QDateTime& day)
{
    Query q(dbDeri().connection(), sql);
    q.bind(QStringLiteral("TARIH"), dayOf(day));
    q.bind(QStringLiteral("DOVKOD"), code);
    q.exec();
    return q.next() ? q.value(0).toDouble() : 0;
}

// A rate beyond this is a misread column, not a price of a currency in local money.
constexpr double kMaxRate = 1e6;

// The page prints a decimal point; the value reads as the local decimal comma, so a
// text with grouping or two separators is no number.
bool rateValue(const QString& column, double& value)
{
    // "34.1250" passes as 34.125, but "1.234,56" turns into "1,234,56" with two separators and is
    // refused.
    QString t = column.trimmed();
    t.replace(u'.', u',');
    if (t.isEmpty() || t.count(u',') > 1) return false;
    t.replace(u',', u'.');
    bool ok = false;
    value = t.toDouble(&ok);
    return ok && std::isfinite(value) && value > 0 && value < kMaxRate;
}

} // namespace

double u4KurOku(const QString& DovKod, const QDateTime& Tarih)
{
    if (DovKod.trimmed().toUpper() == session().DovizKodlari[0].trimmed().toUpper()) return 1;
    double rate = selling(QStringLiteral("select SATIS from KUR where TARIH<=:TARIH AND DOVKOD=:DOVKOD "
                                         "order by TARIH desc LIMIT 1"),
                          DovKod, Tarih);
    // A day before the first stored rate takes the nearest later one, for instance day 5 when the
    // table starts on day 10.
    if (rate == 0)
        rate = selling(QStringLiteral("select SATIS from KUR where TARIH>=:TARIH AND DOVKOD=:DOVKOD "
                                      "order by TARIH LIMIT 1"),
                       DovKod, Tarih);
    return rate == 0 ? 1 : rate;
}

double u4DovizCevir(const QString& Kaynak, const QString& Hedef, bool KurBul, const QDateTime& Tarih, double Tutar,
                    double UsdKur, double EurKur, double GbpKur, double JpyKur)
{
    const QString from = Kaynak.trimmed().toUpper(), to = Hedef.trimmed().toUpper();
    double fromRate = 0, toRate = 0;
    const struct {
        const char* code;
        double rate;
    } given[] = {{"D", UsdKur}, {"E", EurKur}, {"S", GbpKur}, {"Y", JpyKur}};
    for (const auto& g : given) {
        if (g.rate <= 0) continue;
        if (from == QLatin1String(g.code)) fromRate = g.rate;
        if (to == QLatin1String(g.code)) toRate = g.rate;
    }
    if (KurBul) {
        if (fromRate == 0) fromRate = u4KurOku(Kaynak, Tarih);
        if (toRate == 0) toRate = u4KurOku(Hedef, Tarih);
    }
    // Still 0 here only without KurBul, because u4KurOku answers 1 in place of 0.
    if (fromRate == 0) fromRate = 1;
    if (toRate == 0) toRate = 1;
    // 100 "D" into "E" at rates 30 and 33 gives 100 * 30 / 33, about 90.91.
    return Tutar * fromRate / toRate;
}

double u4GunlukKurOku(const QString& DovKod, const QDateTime& Tarih)
{
    Query q(dbDeri().connection(), QStringLiteral("select * from KUR where TARIH=:TARIH AND DOVKOD= :DOVKOD"));
    q.bind(QStringLiteral("TARIH"), dayOf(Tarih));
    q.bind(QStringLiteral("DOVKOD"), DovKod);
    q.exec();
    // Unlike u4KurOku this tries no neighbouring day and has no default of 1; a null, zero or
    // negative SATIS also counts as none.
    if (!q.next()) return 0;
    const double rate = q.value(QStringLiteral("SATIS")).toDouble();
    return rate > 0 ? rate : 0;
}

QList<PageRate> ratesFromPage(const QString& page, const QString& kural)
{
    QList<PageRate> out;
    const bool doviz = kural == QStringLiteral("Döviz");
    if (!doviz && kural != QStringLiteral("Efektif")) return out;
    if (!page.contains(QStringLiteral("1 ABD DOLARI"))) return out;
    const struct {
        QString marker;
        const char* code;
        double per; // units the page quotes at once
    } currencies[] = {{QStringLiteral("1 ABD DOLARI"), "D", 1},
                      {QStringLiteral("1 EURO"), "E", 1},
                      {QStringLiteral("100 JAPON YENİ"), "Y", 100},
                      {QStringLiteral("1 İNGİLİZ STERLİNİ"), "S", 1}};
    for (const auto& c : currencies) {
        const qsizetype at = page.indexOf(c.marker);
        if (at < 0) continue;
        // Trimming puts the first printed character at position 1, from which the fixed columns
        // below are counted.
        const QString text = page.mid(at + c.marker.size()).trimmed();
        const bool dollar = qstrcmp(c.code, "D") == 0;
        // 1-based positions of the page's fixed columns.
        const int buyFrom = doviz ? 1 : 28, buyLen = doviz ? (dollar ? 9 : 10) : 8;
        const int sellFrom = doviz ? 14 : 41, sellLen = doviz ? (dollar ? 9 : 10) : 8;
        PageRate r;
        r.code = QLatin1String(c.code);
        // mid counts from 0, hence the - 1. On a text that ends too early it gives an empty
        // string, which rateValue refuses, and the currency is skipped.
        if (!rateValue(text.mid(buyFrom - 1, buyLen), r.buying) || !rateValue(text.mid(sellFrom - 1, sellLen), r.selling))
            continue;
        // The yen is quoted per 100, so 21.50 on the page becomes 0.215 per unit.
        r.buying /= c.per;
        r.selling /= c.per;
        out << r;
    }
    return out;
}

void u4KurIndir(int timeoutMs)
{
    const QString kural = u4ParamOku(QStringLiteral("KURAL")).trimmed();
    if (kural != QStringLiteral("Döviz") && kural != QStringLiteral("Efektif")) return;
    Database& db = dbDeri().connection();
    const QVariant today = dayOf(session().OturumTarihi);
    // One row of any currency for the session date is enough to skip the download, whoever wrote
    // it.
    if (db.scalar(QStringLiteral("select TARIH as TARIH from KUR where TARIH=:TARIH LIMIT 1"),
                  {{QStringLiteral("TARIH"), today}})
            .isValid())
        return;
    try {
        // Fetching and parsing come before the transaction, so a slow server does not keep one
        // open for up to timeoutMs.
        const HttpResult page = httpGet(QUrl(InstallSettings::exchangeRateUrl()), timeoutMs);
        if (!page.ok()) return;
        const QList<PageRate> rates = ratesFromPage(page.text(), kural);
        if (rates.isEmpty()) return;
        // The day's rows together or none; a row another workstation wrote first (the key)
        // is kept as it is.
        Transaction tx(db);
        for (const PageRate& r : rates)
            db.exec(QStringLiteral("insert into KUR\n(DOVKOD,TARIH,ALIS,SATIS)\nVALUES\n(:DOVKOD,:TARIH,:ALIS,:SATIS)\nON CONFLICT DO NOTHING"),
                    {{QStringLiteral("DOVKOD"), r.code},
                     {QStringLiteral("TARIH"), today},
                     {QStringLiteral("ALIS"), r.buying},
                     {QStringLiteral("SATIS"), r.selling}});
        tx.commit();
    } catch (...) {
        // Best effort: the user is not troubled; the next start-up tries again.
    }
}

} // namespace vx
