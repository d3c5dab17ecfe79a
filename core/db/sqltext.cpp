/*
 * Examines SQL text character by character, without a full parser, to decide whether it may be
 * sent and to rewrite it for the engine. statementEnd and oneStatement find the end of a single
 * statement with a separate scanner for each engine. toPositional replaces named parameters and
 * classifies the statement, and nullsLowest extends ORDER BY; these two rely on skipOpaque and
 * tokenize. Throughout, quoted text and comments are stepped over as a whole, so that a semicolon,
 * colon or keyword inside them has no effect.
 */
#include "core/db/sqltext.h"

#include "core/db/dberror.h"

#include <QList>
#include <QRegularExpression>

namespace vx::detail {

namespace {

bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

} // namespace

// Length of a quoted literal or identifier, or of a comment, starting at i; 0 when none starts there.
// Also read by scan.cpp.
qsizetype skipOpaque(const QString& s, qsizetype i)
{
    // The caller must pass a position inside the text; it is not checked.
    const QChar c = s[i];
    if (c == u'\'' || c == u'"') {
        qsizetype j = i + 1;
        while (j < s.size()) {
            if (s[j] == c) {
                // A doubled quote is part of the text, so 'it''s' is one literal of 7 characters.
                if (j + 1 < s.size() && s[j + 1] == c) { j += 2; continue; }
                return j + 1 - i;
            }
            ++j;
        }
        return s.size() - i;
    }
    if (c == u'-' && i + 1 < s.size() && s[i + 1] == u'-') {
        // The line break is not counted, so it remains in the text as a separator. A comment on
        // the last line runs to the end.
        qsizetype j = s.indexOf(u'\n', i);
        return (j < 0 ? s.size() : j) - i;
    }
    if (c == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
        // The first closing mark ends the comment, without nesting; pgBlockCommentEnd below counts
        // levels instead.
        qsizetype j = s.indexOf(QStringLiteral("*/"), i + 2);
        return (j < 0 ? s.size() : j + 2) - i;
    }
    return 0;
}

// Makes the text match itself in a LIKE pattern: 50%_a becomes 50\%\_a. PostgreSQL takes the
// backslash as escape by default, but SQLite needs an ESCAPE clause in the statement. Quotes are
// left alone, so the result is meant to be bound.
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

// True when the text can be joined into a larger condition without reaching beyond itself: quotes
// are closed, parentheses balance, and there is no comment, semicolon or dollar sign. It does not
// check that the text is valid SQL, and an empty text passes.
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
            // A doubled quote is stepped over in two parts, once here and once by the loop, so
            // only a single quote ends the text.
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
        // Equal counts are not enough: "a) OR (b" has one of each but closes a parenthesis it
        // never opened, so going below zero fails at once.
        if (c == u'(') ++depth;
        else if (c == u')' && --depth < 0) return false;
        ++i;
    }
    return depth == 0;
}

namespace {

// Positions refer to the original text, with end just past the last character, so they can serve
// as insert positions. A word has upper filled and punct null; for other tokens it is the reverse.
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
            // Literals, quoted names and comments all become one token with a quote as punct,
            // whatever they hold, so their contents are never taken for keywords.
            t.append({i, i + n, QString(), QChar(u'\'')});
            i += n;
            continue;
        }
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        if (isIdentChar(c)) {
            qsizetype j = i;
            while (j < s.size() && (isIdentChar(s[j]) || s[j] == u'.')) ++j;
            // Dots belong to the word, so T.NAME is one token, while T.* gives the word "T."
            // followed by a star.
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
        // The token before the star decides. In "SELECT *", "A, *" and "T.*" it stands for
        // columns; after the parenthesis of COUNT(*) or after an operand, as in "A * B", it does
        // not.
        if (before.punct == u',' || before.upper.endsWith(u'.') || before.upper == QLatin1String("SELECT")
            || before.upper == QLatin1String("DISTINCT") || before.upper == QLatin1String("ALL")
            || before.upper == QLatin1String("RETURNING"))
            return true;
    }
    return false;
}

} // namespace

namespace {

// --- one statement per text -------------------------------------------------------
// Each engine's own reading of quotes, comments and dollar quotes: whatever one engine
// takes for quoted text the other may run, so neither borrows the other's rules.

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
// PostgreSQL accepts any character beyond ASCII in a name, so Turkish letters count here.
bool pgIdentStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c.unicode() >= 0x80;
}
// A dollar sign may continue a name but not start one. In a$b$ it therefore opens no dollar quote,
// and reading it as one would hide the text that follows.
bool pgIdentCont(QChar c) { return pgIdentStart(c) || isAsciiDigit(c) || c == u'$'; }
bool pgSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }
bool pgNewline(QChar c) { return c == u'\n' || c == u'\r'; }

// Stops on the line break, not past it, because pgQuotedEnd needs to see that break.
qsizetype pgLineCommentEnd(const QString& s, qsizetype i)
{
    while (i < s.size() && !pgNewline(s[i])) ++i;
    return i;
}

// Block comments nest on PostgreSQL; one left open takes the rest of the text.
qsizetype pgBlockCommentEnd(const QString& s, qsizetype i)
{
    int depth = 0;
    while (i < s.size()) {
        if (s[i] == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
            ++depth;
            i += 2;
        } else if (s[i] == u'*' && i + 1 < s.size() && s[i + 1] == u'/') {
            i += 2;
            if (--depth == 0) return i;
        } else {
            ++i;
        }
    }
    return s.size();
}

// Where a quoted text that opens at `i` ends. A quote after blanks holding a line break
// (and line comments) continues the same text, with the same escapes.
qsizetype pgQuotedEnd(const QString& s, qsizetype i, bool backslash)
{
    const QChar q = s[i];
    for (;;) {
        qsizetype j = i + 1;
        for (;; ++j) {
            if (j >= s.size()) return s.size();
            // The character after a backslash is skipped unread, so an escaped quote does not
            // close the text.
            if (backslash && s[j] == u'\\') {
                ++j;
                continue;
            }
            if (s[j] != q) continue;
            if (j + 1 < s.size() && s[j + 1] == q) {
                ++j;
                continue;
            }
            break;
        }
        const qsizetype end = j + 1;
        // Only single-quoted text can continue on a later line; a quoted name ends at its quote.
        if (q != u'\'') return end;
        qsizetype k = end;
        bool lineBreak = false;
        while (k < s.size()) {
            if (pgSpace(s[k])) {
                lineBreak = lineBreak || pgNewline(s[k]);
                ++k;
            } else if (s[k] == u'-' && k + 1 < s.size() && s[k + 1] == u'-') {
                k = pgLineCommentEnd(s, k);
                if (k >= s.size()) break;
            } else {
                break;
            }
        }
        // 'a' and 'b' on separate lines form one text, but on the same line the first ends at its
        // own quote. The end returned is the one before the blanks, so the caller reads them
        // itself.
        if (!lineBreak || k >= s.size() || s[k] != u'\'') return end;
        i = k;
    }
}

// Where the statement ends in PostgreSQL's reading: the position of its closing ';' or the
// text's length; -1 when another statement follows. `backslashQuotes` reads plain quoted
// text as with standard_conforming_strings off, which a session may set.
qsizetype pgStatementEnd(const QString& s, bool backslashQuotes)
{
    // Holds the position of the first semicolon once it is seen. After that only blanks and
    // comments may come: "SELECT 1; -- x" gives 8, while a second statement or even a second
    // semicolon gives -1.
    qsizetype ended = -1;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (pgSpace(c)) {
            ++i;
            continue;
        }
        if (c == u'-' && next == u'-') {
            i = pgLineCommentEnd(s, i);
            continue;
        }
        if (c == u'/' && next == u'*') {
            i = pgBlockCommentEnd(s, i);
            continue;
        }
        if (ended >= 0) return -1;
        if (c == u';') {
            ended = i;
            ++i;
        } else if (c == u'\'') {
            i = pgQuotedEnd(s, i, backslashQuotes);
        } else if (c == u'"') {
            i = pgQuotedEnd(s, i, false);
        } else if (pgIdentStart(c)) {
            const QChar l = c.toLower();
            // A prefix letter counts only directly before the quote, and it must be tested before
            // the name loop, which would swallow it. E always reads backslashes as escapes, N
            // follows the session setting, and B and X do not use them.
            if (next == u'\'' && (l == u'e' || l == u'b' || l == u'x' || l == u'n')) {
                i = pgQuotedEnd(s, i + 1, l == u'e' || (l == u'n' && backslashQuotes));
            } else if (l == u'u' && next == u'&' && i + 2 < n && (s[i + 2] == u'\'' || s[i + 2] == u'"')) {
                i = pgQuotedEnd(s, i + 2, false);
            } else {
                while (i < n && pgIdentCont(s[i])) ++i;
            }
        } else if (isAsciiDigit(c)) {
            // A number; letters straight after one are refused by the server.
            while (i < n && (isAsciiDigit(s[i]) || s[i] == u'.' || pgIdentStart(s[i]))) ++i;
        } else if (c == u'$') {
            // A dollar sign can begin a parameter such as $1, a dollar quote, or neither. Only a
            // complete tag, $$ or $name$, opens a quote, and only the same tag closes it: in $a$ ;
            // $b$ ; $a$ both semicolons are text. Without the closing tag the rest of the text is
            // taken.
            qsizetype j = i + 1;
            if (j < n && isAsciiDigit(s[j])) {
                while (j < n && isAsciiDigit(s[j])) ++j;
                i = j;
                continue;
            }
            if (j < n && pgIdentStart(s[j]))
                while (j < n && (pgIdentStart(s[j]) || isAsciiDigit(s[j]))) ++j;
            if (j < n && s[j] == u'$') {
                const QString tag = s.mid(i, j + 1 - i);
                const qsizetype close = s.indexOf(tag, j + 1);
                i = close < 0 ? n : close + tag.size();
            } else {
                i = j;
            }
        } else {
            ++i;
        }
    }
    return ended >= 0 ? ended : n;
}

// Gives the same kind of answer as pgStatementEnd under SQLite's rules: backslashes and dollar
// signs mean nothing, comments do not nest, and names may also stand in backticks or square
// brackets.
qsizetype sqliteStatementEnd(const QString& s)
{
    qsizetype ended = -1;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == u'-' && next == u'-') {
            const qsizetype j = s.indexOf(u'\n', i);
            i = j < 0 ? n : j;
            continue;
        }
        if (c == u'/' && next == u'*') {
            const qsizetype j = s.indexOf(QStringLiteral("*/"), i + 2);
            i = j < 0 ? n : j + 2;
            continue;
        }
        if (ended >= 0) return -1;
        if (c == u';') {
            ended = i;
            ++i;
        } else if (c == u'\'' || c == u'"' || c == u'`') {
            qsizetype j = i + 1;
            while (j < n && !(s[j] == c && !(j + 1 < n && s[j + 1] == c))) j += s[j] == c ? 2 : 1;
            // For an unclosed quote this lands beyond the end, which simply stops the outer loop.
            i = j + 1;
        } else if (c == u'[') {
            const qsizetype j = s.indexOf(u']', i + 1);
            i = j < 0 ? n : j + 1;
        } else {
            ++i;
        }
    }
    return ended >= 0 ? ended : n;
}

} // namespace

qsizetype statementEnd(const QString& sql, Engine engine)
{
    if (!sql.contains(u';')) return sql.size();
    if (engine == Engine::SQLite) return sqliteStatementEnd(sql);
    // Both readings must find the same end, whichever the session uses.
    const qsizetype end = pgStatementEnd(sql, false);
    // With SELECT 'a\'; the plain reading finds the semicolon at 11, while the backslash reading
    // sees the quote still open and runs to the end at 12. As the ends differ, the text is refused
    // with -1.
    return end >= 0 && pgStatementEnd(sql, true) == end ? end : -1;
}

// Returns the text without its closing semicolon and whatever blanks or comments follow it. Throws
// DbError when more than one statement is found or, on PostgreSQL, when the two readings disagree.
QString oneStatement(const QString& sql, Engine engine)
{
    const qsizetype end = statementEnd(sql, engine);
    if (end < 0) throw DbError(QStringLiteral("Bir komut metninde tek bir SQL cümlesi olabilir"), sql);
    return end == sql.size() ? sql : sql.left(end);
}

void refuseNul(QStringView text, const QString& what)
{
    if (!text.contains(QChar(0))) return;
    const QString msg = QStringLiteral("Metinde NUL karakteri (kod 0) olamaz");
    throw DbError(what.isEmpty() ? msg : msg + QStringLiteral(": ") + what);
}

// Each named parameter becomes a question mark and its name is appended to the lists in order of
// appearance. A name used twice is listed twice, so the n-th entry belongs to the n-th mark; keys
// holds the same names in upper case.
PreparedText toPositional(const QString& sql)
{
    PreparedText out;
    out.sql.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        // Copied unchanged, so a colon in a literal such as '12:30' does not become a parameter.
        if (qsizetype n = skipOpaque(sql, i)) {
            out.sql += QStringView(sql).mid(i, n);
            i += n;
            continue;
        }
        const QChar c = sql[i];
        if (c == u':') {
            // Both colons are taken together; otherwise the second one in A::text would start a
            // parameter named text.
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
    static const QRegularExpression read(QStringLiteral("^\\s*SELECT\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression cached(
        QStringLiteral("\\b(YSAHA|YINDFIELD|YDOSYAL|YIND|YITMLKD|YITML|YRAPHAR|YRAPHARM|YETKIH)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    // Errs towards yes: anything that does not begin with SELECT and mentions one of these tables
    // counts, even an INSERT that merely reads from YSAHA.
    out.writesDictionary = !read.match(out.sql).hasMatch() && cached.match(out.sql).hasMatch();
    return out;
}

// Makes PostgreSQL sort NULL below every value, as SQLite does, where its own default puts it
// above. "ORDER BY A, B DESC" becomes "ORDER BY A NULLS FIRST, B DESC NULLS LAST".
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
        // The depth at which the clause stands. Only commas and keywords at this depth separate or
        // end items, so the comma in COALESCE(A, 0) does not split one.
        const int clauseDepth = depth;
        int d = depth;
        bool desc = false;
        bool hasNulls = false;
        qsizetype itemEnd = -1;
        auto closeItem = [&]() {
            // An item that already names its NULLS order is left as written, and an empty one gets
            // nothing.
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
                // A parenthesis closing at the clause's own depth belongs to the surrounding
                // subquery or window, so the ORDER BY list ends there.
                if (d == clauseDepth) break;
                --d;
                itemEnd = tk.end;
                continue;
            }
            if (d == clauseDepth) {
                if (tk.punct == u',') { closeItem(); continue; }
                if (tk.punct == u';') break;
                const QString& w = tk.upper;
                // These words begin the next part of the statement, so the addition has to go
                // before them.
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
        // The outer loop continues on the token that ended the clause, because a closing
        // parenthesis there still has to lower depth.
        k = m - 1;
    }
    if (inserts.isEmpty()) return sql;
    QString out = sql;
    // Inserting from the back keeps the earlier positions valid, since they were measured in the
    // unchanged text.
    for (qsizetype n = inserts.size() - 1; n >= 0; --n) out.insert(inserts[n].first, inserts[n].second);
    return out;
}

} // namespace vx::detail
