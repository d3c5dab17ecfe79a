/*
 * Turns typed text into numbers, column values and dates, and gives nothing or an invalid date
 * when the text does not fit. For a number, the sign and exponent are split off, the mantissa is
 * rewritten with a point as decimal sign, and the reassembled text goes to Qt's locale-independent
 * conversion; whole numbers build on that result and add a range check. A date is matched against
 * three patterns and then judged by QDate. A date with a time is split first, and its date part
 * takes the same path.
 */
#include "core/typedvalue.h"

#include <QRegularExpression>

#include <cmath>

namespace vx {

namespace {

// Accepts 0 to 9 only, whereas QChar::isDigit also takes digits of other scripts. An empty text
// returns true, so callers test for that themselves.
bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// "1.234" or "12.345.678": a first group of one to three digits without a leading zero, then
// groups of exactly three.
bool groupedThousands(QStringView s)
{
    const auto groups = s.split(u'.');
    if (groups.size() < 2) return false;
    const QStringView head = groups.first();
    // Refusing a leading zero keeps 0.125 a decimal number, while 1.234 is read as 1234.
    if (head.isEmpty() || head.size() > 3 || head.front() == u'0' || !allDigits(head)) return false;
    for (qsizetype k = 1; k < groups.size(); ++k)
        if (groups[k].size() != 3 || !allDigits(groups[k])) return false;
    return true;
}

// The mantissa as C-locale text ("1234.5"), empty when it is not a number.
QString plainMantissa(QStringView m)
{
    const qsizetype comma = m.indexOf(u',');
    QStringView whole = m;
    QStringView frac;
    bool hasFrac = false;
    // With a comma present, dots can only group: 1.234,5 becomes 1234.5, and 12.34,5 is refused
    // because 34 is no group of three.
    if (comma >= 0) {
        if (m.indexOf(u',', comma + 1) >= 0) return {};
        whole = m.left(comma);
        frac = m.mid(comma + 1);
        hasFrac = true;
        if (whole.contains(u'.') && !groupedThousands(whole)) return {};
    } else {
        const qsizetype dots = m.count(u'.');
        // A single dot is a decimal point in 36.75, but 1.234 skips both branches, stays whole and
        // loses its dot below.
        if (dots == 1 && !groupedThousands(m)) {
            const qsizetype dot = m.indexOf(u'.');
            whole = m.left(dot);
            frac = m.mid(dot + 1);
            hasFrac = true;
        } else if (dots > 1 && !groupedThousands(m)) {
            return {};
        }
    }
    QString digits = whole.toString();
    digits.remove(u'.');
    // Also stops a dot after the comma: 1,234.5 leaves "234.5" as the fraction.
    if (!allDigits(digits) || !allDigits(frac)) return {};
    if (hasFrac && frac.isEmpty()) return {};      // "5," and "5." are unfinished
    if (digits.isEmpty() && frac.isEmpty()) return {};
    // So ",5" is read as 0.5.
    if (digits.isEmpty()) digits = QStringLiteral("0");
    return hasFrac ? digits + u'.' + frac.toString() : digits;
}

} // namespace

std::optional<double> readTypedNumber(const QString& text)
{
    QStringView s = QStringView(text).trimmed();
    QString sign;
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
        if (s.front() == u'-') sign = QStringLiteral("-");
        s = s.mid(1);
    }
    QStringView exponent;
    // indexOf gives -1 for the letter that is absent, so the maximum is the position of the one
    // present.
    const qsizetype e = std::max(s.indexOf(u'e'), s.indexOf(u'E'));
    if (e >= 0) {
        exponent = s.mid(e + 1);
        s = s.left(e);
        QStringView digits = exponent;
        if (!digits.isEmpty() && (digits.front() == u'-' || digits.front() == u'+')) digits = digits.mid(1);
        if (digits.isEmpty() || digits.size() > 5 || !allDigits(digits)) return std::nullopt;
    }
    const QString m = plainMantissa(s);
    if (m.isEmpty()) return std::nullopt;
    QString c = sign + m;
    if (e >= 0) c += u'e' + exponent.toString();
    bool ok = false;
    const double v = c.toDouble(&ok);
    // Catches what is well formed but too large, such as 1e999.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<qlonglong> integerColumnValue(double v)
{
    if (!std::isfinite(v)) return std::nullopt;
    const double w = std::trunc(v);
    // The test uses the truncated value, so 2147483647.9 still fits, and it comes before the cast
    // because converting an out-of-range double to an integer is undefined.
    if (w < double(kIntegerColumnMin) || w > double(kIntegerColumnMax)) return std::nullopt;
    return qlonglong(w);
}

std::optional<qlonglong> readTypedInteger(const QString& text)
{
    const std::optional<double> v = readTypedNumber(text);
    if (!v || std::trunc(*v) != *v) return std::nullopt;
    return integerColumnValue(*v);
}

std::optional<QVariant> typedNumberValue(const QString& text, QChar type)
{
    // Has to come first: the readers below would report an empty text as unreadable instead of as
    // an empty value.
    if (text.trimmed().isEmpty()) return QVariant();
    if (type == u'I') {
        if (const auto n = readTypedInteger(text)) return QVariant(*n);
        return std::nullopt;
    }
    if (const auto d = readTypedNumber(text)) return QVariant(*d);
    return std::nullopt;
}

int fullYear(int twoDigitYear)
{
    return twoDigitYear < 50 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

QDate readTypedDate(const QString& text)
{
    const QString t = text.trimmed();
    // The \2 demands the same separator twice, so 01.11/2026 does not match.
    static const QRegularExpression separated(QStringLiteral("^(\\d{1,2})([./-])(\\d{1,2})\\2(\\d{2}|\\d{4})$"));
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression joined(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    const auto year = [](const QString& y) { return y.size() == 2 ? fullYear(y.toInt()) : y.toInt(); };
    // A match settles the result: 31.02.2026 returns an invalid date and no other pattern is
    // tried.
    if (const auto m = separated.match(t); m.hasMatch())
        return QDate(year(m.captured(4)), m.captured(3).toInt(), m.captured(1).toInt());
    if (const auto m = iso.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (const auto m = joined.match(t); m.hasMatch())
        return QDate(year(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt());
    return {};
}

QDateTime readTypedDateTime(const QString& text)
{
    const QString t = text.trimmed();
    static const QRegularExpression timed(QStringLiteral("^(\\S+?)(?:[ ]+|T)(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    if (const auto m = timed.match(t); m.hasMatch()) {
        const QDate d = readTypedDate(m.captured(1));
        // The pattern lets 25:70 through; QTime then reports it as invalid.
        const QTime time(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).isEmpty() ? 0 : m.captured(4).toInt());
        if (!d.isValid() || !time.isValid()) return {};
        return QDateTime(d, time);
    }
    const QDate d = readTypedDate(t);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

} // namespace vx
