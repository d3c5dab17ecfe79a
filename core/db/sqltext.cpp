#include "core/db/sqltext.h"

#include "core/db/dberror.h"

#include <QList>
#include <QRegularExpression>

namespace vx::detail {

namespace {

bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Length of a quoted literal or identifier, or of a comment, starting at i; 0 when none starts there.
qsizetype skipOpaque(const QString& s, qsizetype i)
{
    const QChar c = s[i];
    if (c == u'\'' || c == u'"') {
        qsizetype j = i + 1;
        while (j < s.size()) {
            if (s[j] == c) {
                if (j + 1 < s.size() && s[j + 1] == c) { j += 2; continue; }
                return j + 1 - i;
            }
            ++j;
        }
        return s.size() - i;
    }
    if (c == u'-' && i + 1 < s.size() && s[i + 1] == u'-') {
        qsizetype j = s.indexOf(u'\n', i);
        return (j < 0 ? s.size() : j) - i;
    }
    if (c == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
        qsizetype j = s.indexOf(QStringLiteral("*/"), i + 2);
        return (j < 0 ? s.size() : j + 2) - i;
    }
    return 0;
}

} // namespace

QString likeLiteral(const QString& text)
{
    QString r;
    r.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_') r += u'\\';
        r += c;
    }
    return r;
}

bool isSelfContainedCondition(const QString& condition)
{
    int depth = 0;
    for (qsizetype i = 0; i < condition.size();) {
        const QChar c = condition[i];
        if (c == u'\'' || c == u'"') {
            // E'...' lets a backslash hide a quote from this reading on PostgreSQL.
            if (c == u'\'' && i > 0 && (condition[i - 1] == u'E' || condition[i - 1] == u'e')
                && (i == 1 || !isIdentChar(condition[i - 2])))
                return false;
            // An open quote would take in whatever is joined after the condition.
            qsizetype j = i + 1;
            for (;; ++j) {
                if (j >= condition.size()) return false;
                if (condition[j] != c) continue;
                if (j + 1 < condition.size() && condition[j + 1] == c) ++j;
                else break;
            }
            i = j + 1;
            continue;
        }
        // A comment, a separator, or a dollar quote (PostgreSQL text this reading cannot see).
        if (skipOpaque(condition, i) || c == u';' || c == u'$') return false;
        if (c == u'(') ++depth;
        else if (c == u')' && --depth < 0) return false;
        ++i;
    }
    return depth == 0;
}

namespace {

struct Token {
    qsizetype begin;
    qsizetype end;
    QString upper; // keyword text, empty for non-words
    QChar punct;
};

QList<Token> tokenize(const QString& s)
{
    QList<Token> t;
    qsizetype i = 0;
    while (i < s.size()) {
        if (qsizetype n = skipOpaque(s, i)) {
            t.append({i, i + n, QString(), QChar(u'\'')});
            i += n;
            continue;
        }
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        if (isIdentChar(c)) {
            qsizetype j = i;
            while (j < s.size() && (isIdentChar(s[j]) || s[j] == u'.')) ++j;
            t.append({i, j, s.mid(i, j - i).toUpper(), QChar()});
            i = j;
            continue;
        }
        t.append({i, i + 1, QString(), c});
        ++i;
    }
    return t;
}

// A * that stands for the columns of a table, not a product.
bool readsAllColumns(const QString& sql)
{
    if (!sql.contains(u'*')) return false;
    const QList<Token> t = tokenize(sql);
    for (qsizetype k = 1; k < t.size(); ++k) {
        if (t[k].punct != u'*') continue;
        const Token& before = t[k - 1];
        if (before.punct == u',' || before.upper.endsWith(u'.') || before.upper == QLatin1String("SELECT")
            || before.upper == QLatin1String("DISTINCT") || before.upper == QLatin1String("ALL")
            || before.upper == QLatin1String("RETURNING"))
            return true;
    }
    return false;
}

} // namespace

void refuseNul(QStringView text, const QString& what)
{
    if (!text.contains(QChar(0))) return;
    const QString msg = QStringLiteral("Metinde NUL karakteri (kod 0) olamaz");
    throw DbError(what.isEmpty() ? msg : msg + QStringLiteral(": ") + what);
}

PreparedText toPositional(const QString& sql)
{
    PreparedText out;
    out.sql.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        if (qsizetype n = skipOpaque(sql, i)) {
            out.sql += QStringView(sql).mid(i, n);
            i += n;
            continue;
        }
        const QChar c = sql[i];
        if (c == u':') {
            if (i + 1 < sql.size() && sql[i + 1] == u':') { // PostgreSQL cast
                out.sql += QStringLiteral("::");
                i += 2;
                continue;
            }
            const bool afterIdent = i > 0 && isIdentChar(sql[i - 1]);
            if (!afterIdent && i + 1 < sql.size() && isIdentStart(sql[i + 1])) {
                qsizetype j = i + 1;
                while (j < sql.size() && isIdentChar(sql[j])) ++j;
                out.names << sql.mid(i + 1, j - i - 1);
                out.keys << out.names.last().toUpper();
                out.sql += u'?';
                i = j;
                continue;
            }
        }
        out.sql += c;
        ++i;
    }
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|ALTER|DROP)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    out.changesSchema = ddl.match(out.sql).hasMatch();
    static const QRegularExpression dml(QStringLiteral("^\\s*(SELECT|INSERT|UPDATE|DELETE|WITH)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    out.preparable = dml.match(out.sql).hasMatch();
    out.allColumns = readsAllColumns(out.sql);
    return out;
}

QString nullsLowest(const QString& sql)
{
    if (!sql.contains(QLatin1String("order"), Qt::CaseInsensitive)) return sql;
    const QList<Token> t = tokenize(sql);
    // Insert positions with their text, applied back to front.
    QList<QPair<qsizetype, QString>> inserts;
    int depth = 0;
    for (qsizetype k = 0; k + 1 < t.size(); ++k) {
        if (t[k].punct == u'(') ++depth;
        if (t[k].punct == u')') --depth;
        if (t[k].upper != QLatin1String("ORDER") || t[k + 1].upper != QLatin1String("BY")) continue;
        const int clauseDepth = depth;
        int d = depth;
        bool desc = false;
        bool hasNulls = false;
        qsizetype itemEnd = -1;
        auto closeItem = [&]() {
            if (itemEnd >= 0 && !hasNulls)
                inserts.append({itemEnd, desc ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST")});
            desc = false;
            hasNulls = false;
            itemEnd = -1;
        };
        qsizetype m = k + 2;
        for (; m < t.size(); ++m) {
            const Token& tk = t[m];
            if (tk.punct == u'(') { ++d; itemEnd = tk.end; continue; }
            if (tk.punct == u')') {
                if (d == clauseDepth) break;
                --d;
                itemEnd = tk.end;
                continue;
            }
            if (d == clauseDepth) {
                if (tk.punct == u',') { closeItem(); continue; }
                if (tk.punct == u';') break;
                const QString& w = tk.upper;
                if (w == QLatin1String("LIMIT") || w == QLatin1String("OFFSET") || w == QLatin1String("FOR")
                    || w == QLatin1String("UNION") || w == QLatin1String("FETCH") || w == QLatin1String("ROWS")
                    || w == QLatin1String("RANGE") || w == QLatin1String("EXCEPT") || w == QLatin1String("INTERSECT"))
                    break;
                if (w == QLatin1String("DESC")) { desc = true; itemEnd = tk.end; continue; }
                if (w == QLatin1String("ASC")) { itemEnd = tk.end; continue; }
                if (w == QLatin1String("NULLS")) { hasNulls = true; continue; }
            }
            itemEnd = tk.end;
        }
        closeItem();
        k = m - 1;
    }
    if (inserts.isEmpty()) return sql;
    QString out = sql;
    for (qsizetype n = inserts.size() - 1; n >= 0; --n) out.insert(inserts[n].first, inserts[n].second);
    return out;
}

} // namespace vx::detail
