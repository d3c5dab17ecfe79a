/*
 * Checks a screen design and writes it to the YITMLKD table. A lookup filter is cut into tokens,
 * which a recursive-descent parser then accepts or refuses; dizaynHatasi joins that test with
 * those for fields, tables, order and key, and answers with the first offending entry as text.
 * ekranDizaynKaydet runs dizaynHatasi before it writes, then deletes the screen's rows and inserts
 * the new set in one transaction. The checks work by allow-list: what the grammar or the
 * dictionary does not know is refused.
 */
#include "framework/dizaynkayit.h"

#include "core/db/database.h"
#include "core/db/transaction.h"
#include "core/dict/tabledef.h"
#include "core/ui/u4fmsg.h"

#include <QSet>

#include <optional>

namespace vx {

namespace {

// --- The filter check ------------------------------------------------------------------

struct Token {
    // End closes the list that tokens() returns. The parser tests for it but does not take it, so
    // reading m_t[m_i] needs no bounds check.
    enum Kind { Name, Param, Number, Text, Op, Open, Close, Comma, Minus, End } kind;
    QString text; // names upper-cased
};

// ASCII only, unlike QChar::isLetter: a letter such as "Ş" outside a text literal makes tokens()
// refuse the filter. The underscore counts as a letter, so it may also start a name.
bool asciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool asciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Blanks as both engines read them between tokens; a vertical tab or a no-break space is none.
bool sqlBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// The tokens of a filter; nothing when it holds a character or sequence we refuse.
std::optional<QList<Token>> tokens(const QString& s)
{
    // For KODU = 'A''1' the list becomes Name KODU, Op =, Text 'A''1', End. Each branch has to
    // move i past what it read, or the loop would not end.
    QList<Token> out;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        const QChar c = s[i];
        if (sqlBlank(c)) {
            ++i;
        } else if (asciiLetter(c)) {
            int j = i;
            while (j < n && (asciiLetter(s[j]) || asciiDigit(s[j]))) ++j;
            // Upper-cased because both keywords() and the column set hold upper-case names; "and"
            // and "kodu" then match in any case.
            out.append({Token::Name, s.mid(i, j - i).toUpper()});
            i = j;
        } else if (c == u':') {
            int j = i + 1;
            if (j >= n || !asciiLetter(s[j])) return std::nullopt; // "::" casts, a bare ":"
            while (j < n && (asciiLetter(s[j]) || asciiDigit(s[j]))) ++j;
            out.append({Token::Param, s.mid(i, j - i)});
            i = j;
        } else if (asciiDigit(c)) {
            int j = i;
            while (j < n && asciiDigit(s[j])) ++j;
            // "12." and "12.5" are both numbers, while ".5" is refused because no token starts
            // with a point.
            if (j < n && s[j] == u'.') {
                ++j;
                while (j < n && asciiDigit(s[j])) ++j;
            }
            // Digits running straight into a letter, as in "12AB" or "1e5", are refused instead of
            // being split into a number and a name.
            if (j < n && asciiLetter(s[j])) return std::nullopt;
            out.append({Token::Number, s.mid(i, j - i)});
            i = j;
        } else if (c == u'\'') {
            int j = i + 1;
            for (;;) {
                if (j >= n) return std::nullopt; // unterminated
                if (s[j] == u'\'') {
                    // Two quotes in a row are a quote inside the literal. In 'A''B' the pair after
                    // A is jumped over, and the quote after B ends the text.
                    if (j + 1 < n && s[j + 1] == u'\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out.append({Token::Text, s.mid(i, j - i + 1)});
            i = j + 1;
        } else if (c == u'=' ) {
            out.append({Token::Op, QStringLiteral("=")});
            ++i;
        } else if (c == u'<' || c == u'>' || c == u'!') {
            QString op(c);
            // Gives <, <=, <>, >, >= and !=. A "!" without "=" is dropped by the next test.
            if (i + 1 < n && (s[i + 1] == u'=' || (c == u'<' && s[i + 1] == u'>'))) op += s[i + 1];
            if (op == QLatin1String("!")) return std::nullopt;
            out.append({Token::Op, op});
            i += int(op.size());
        } else if (c == u'(') {
            out.append({Token::Open, QString(c)});
            ++i;
        } else if (c == u')') {
            out.append({Token::Close, QString(c)});
            ++i;
        } else if (c == u',') {
            out.append({Token::Comma, QString(c)});
            ++i;
        } else if (c == u'-') {
            if (i + 1 < n && s[i + 1] == u'-') return std::nullopt; // a comment
            out.append({Token::Minus, QString(c)});
            ++i;
        } else {
            return std::nullopt; // ";", "/*", quoted names, anything else
        }
    }
    out.append({Token::End, QString()});
    return out;
}

// operand() consults this set so that a column that happens to be named like a keyword cannot
// stand as a value.
const QSet<QString>& keywords()
{
    static const QSet<QString> k{QStringLiteral("AND"), QStringLiteral("OR"),   QStringLiteral("NOT"),
                                 QStringLiteral("IS"),  QStringLiteral("NULL"), QStringLiteral("LIKE"),
                                 QStringLiteral("IN"),  QStringLiteral("BETWEEN")};
    return k;
}

// Recursive descent over the condition grammar; any surprise refuses.
class FilterParser {
public:
    // Both arguments are kept by reference, so they have to outlive the parser.
    FilterParser(const QList<Token>& t, const QSet<QString>& columns) : m_t(t), m_columns(columns) {}

    // The End test refuses leftovers: in "A = 1 B" the condition parses, but B remains.
    bool whole() { return condition() && at(Token::End); }

private:
    bool at(Token::Kind k) const { return m_t[m_i].kind == k; }
    bool word(const char* w) const { return at(Token::Name) && m_t[m_i].text == QLatin1String(w); }
    // Moves on only when the token matches. A failed take leaves the position as it was, so
    // callers can try one alternative after another without backtracking.
    bool take(const char* w)
    {
        if (!word(w)) return false;
        ++m_i;
        return true;
    }
    bool take(Token::Kind k)
    {
        if (!at(k)) return false;
        ++m_i;
        return true;
    }

    bool condition()
    {
        // OR binds loosest, then AND, then NOT, each level calling the next tighter one. No tree
        // is built; the result is only whether the text fits the grammar.
        if (!conjunction()) return false;
        while (take("OR"))
            if (!conjunction()) return false;
        return true;
    }
    bool conjunction()
    {
        if (!negation()) return false;
        while (take("AND"))
            if (!negation()) return false;
        return true;
    }
    // Each NOT and each opening parenthesis goes one level deeper, and the predicate itself takes
    // a level too. With a limit of 100, a comparison inside 99 parentheses passes and one inside
    // 100 is refused.
    bool negation()
    {
        // Deeper nesting than any design needs is refused before it can exhaust the stack.
        if (++m_depth > kMaxDepth) return false;
        bool ok;
        if (take("NOT")) ok = negation();
        else if (take(Token::Open)) ok = condition() && take(Token::Close);
        else ok = predicate();
        // Stepping back makes the count a nesting depth, so a long chain of ANDs does not use it
        // up. The early return above skips this, which does not matter because a false ends the
        // whole parse.
        --m_depth;
        return ok;
    }
    bool operand()
    {
        // A minus is taken only as the sign of a number: "-5" passes, "-KODU" and "5 - 3" do not,
        // as the grammar has no arithmetic.
        if (take(Token::Minus)) return take(Token::Number);
        if (take(Token::Param) || take(Token::Number) || take(Token::Text)) return true;
        if (at(Token::Name) && !keywords().contains(m_t[m_i].text) && m_columns.contains(m_t[m_i].text)) {
            ++m_i;
            return true;
        }
        return false; // unknown names, functions, SELECT ...
    }
    bool predicate()
    {
        // A value alone is no condition: after the first operand a comparison, IS, LIKE, BETWEEN
        // or IN must follow, so "KODU" by itself is refused.
        if (!operand()) return false;
        if (take(Token::Op)) return operand();
        if (take("IS")) {
            // The result is ignored because NOT is optional here.
            take("NOT");
            return take("NULL");
        }
        // Comparisons and IS were tried already, so a NOT at this point can only lead to LIKE,
        // BETWEEN or IN; "A NOT = 1" ends in the false below.
        take("NOT");
        if (take("LIKE")) return operand();
        // BETWEEN takes its own AND. In "A BETWEEN 1 AND 5 AND B = 2" the second AND is left for
        // conjunction().
        if (take("BETWEEN")) return operand() && take("AND") && operand();
        if (take("IN")) {
            // At least one operand is required, so "IN ()" is refused, and a sub-query fails
            // because SELECT is a keyword to SQL but no known operand here.
            if (!take(Token::Open) || !operand()) return false;
            while (take(Token::Comma))
                if (!operand()) return false;
            return take(Token::Close);
        }
        return false;
    }

    static constexpr int kMaxDepth = 100;
    const QList<Token>& m_t;
    const QSet<QString>& m_columns;
    int m_i = 0;
    int m_depth = 0;
};

QSet<QString> upperNames(const QStringList& names)
{
    QSet<QString> out;
    for (const QString& n : names) out.insert(n.trimmed().toUpper());
    return out;
}

// "COL [ASC|DESC], ..." over the columns.
bool orderValid(const QString& order, const QSet<QString>& columns)
{
    // An empty part, from "A,,B" or a trailing comma, yields no words and is refused. A wholly
    // blank order would be refused as well, so dizaynHatasi tests for blank first.
    for (const QString& part : order.split(u',')) {
        QStringList words;
        QString word;
        // The blank added to the end flushes the last word; without it "KODU DESC" would lose DESC
        // and "KODU" would give no word.
        for (const QChar c : part + u' ') {
            if (!sqlBlank(c)) {
                word += c;
            } else if (!word.isEmpty()) {
                words << word;
                word.clear();
            }
        }
        if (words.isEmpty() || words.size() > 2) return false;
        if (!columns.contains(words[0].toUpper())) return false;
        if (words.size() == 2 && words[1].toUpper() != QLatin1String("ASC") && words[1].toUpper() != QLatin1String("DESC"))
            return false;
    }
    return true;
}

// The table's flag columns hold "E" for yes and stay empty for no.
QString yesNo(bool b)
{
    return b ? QStringLiteral("E") : QString();
}

} // namespace

bool dizaynBagli(DizaynTuru t)
{
    return t != DizaynTuru::Etiket && t != DizaynTuru::Diger;
}

// "U1~U2~U3" gives "U1" and "U2~U3": only the first "~" separates, later ones stay in the second
// part.
void dizaynKullanicilari(const QString& yardim, QString& gorebilen, QString& duzeltebilen)
{
    const qsizetype i = yardim.indexOf(u'~');
    gorebilen = i < 0 ? yardim : yardim.left(i);
    duzeltebilen = i < 0 ? QString() : yardim.mid(i + 1);
}

bool sorguFiltreGecerli(const QString& filtre, const QStringList& kolonlar)
{
    if (filtre.trimmed().isEmpty()) return true;
    // No token list means a refused character or sequence, so the parser is not run at all.
    const auto t = tokens(filtre);
    if (!t) return false;
    const QSet<QString> columns = upperNames(kolonlar);
    return FilterParser(*t, columns).whole();
}

QString dizaynHatasi(Database& db, const QString& tablo, const QList<DizaynElemani>& elemanlar)
{
    // Without a screen table the list stays empty, and an item that names a field is then refused.
    const QList<FieldDef> fields = tablo.trimmed().isEmpty() ? QList<FieldDef>() : readFieldDefs(db, tablo.trimmed());
    auto fieldOf = [&](const QString& name) -> const FieldDef* {
        for (const FieldDef& f : fields)
            if (f.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return &f;
        return nullptr;
    };
    for (const DizaynElemani& e : elemanlar) {
        if (!dizaynBagli(e.tur)) continue;
        const FieldDef* field = nullptr;
        if (!e.alan.trimmed().isEmpty()) {
            field = fieldOf(e.alan);
            if (!field) return QStringLiteral("Alan Adı: ") + e.alan;
        }
        if (e.tur != DizaynTuru::Secimli) continue;
        // The table the lookup reads: the design's, else the dictionary's of the field.
        QString lookup = e.sorguDosya.trimmed();
        QSet<QString> columns;
        // The column set stays empty for a colour choice. An order or key is therefore refused,
        // and a filter can use only parameters and literals.
        if (lookup.toUpper() == QLatin1String("XCOLOR")) {
            // a colour choice reads no table
        } else {
            if (!lookup.isEmpty() && !readTableInfo(db, lookup).listed) return QStringLiteral("Sorgu Dosya: ") + lookup;
            // A table named in the design wins; the field's dictionary lookup fills in only when
            // the design leaves it blank. With neither, the column set is empty, as for a colour
            // choice.
            if (lookup.isEmpty() && field) lookup = field->lookupTable.trimmed();
            if (!lookup.isEmpty()) {
                QStringList names;
                for (const FieldDef& f : readFieldDefs(db, lookup)) names << f.name;
                columns = upperNames(names);
            }
        }
        if (!e.sorguSiralama.trimmed().isEmpty() && !orderValid(e.sorguSiralama.trimmed(), columns))
            return QStringLiteral("Sorgu Sıralama: ") + e.sorguSiralama;
        if (!e.sorguAnahtar.trimmed().isEmpty() && !columns.contains(e.sorguAnahtar.trimmed().toUpper()))
            return QStringLiteral("Sorgu Anahtar Alan: ") + e.sorguAnahtar;
        if (!sorguFiltreGecerli(e.sorguFiltre, QStringList(columns.cbegin(), columns.cend())))
            return QStringLiteral("Sorgu Filtre: ") + e.sorguFiltre;
    }
    return QString();
}

bool ekranDizaynKaydet(Database& db, const QString& ekranKodu, const DizaynFormu& form,
                       const QList<DizaynElemani>& elemanlar)
{
    // Runs before the transaction is opened, so a refused design leaves the stored one as it was.
    // The user sees one general message; the text naming the entry comes from calling dizaynHatasi
    // directly.
    if (!dizaynHatasi(db, form.tablo, elemanlar).isEmpty()) {
        u4Uyari(QStringLiteral("Hatalı bilgi girdiniz"));
        return false;
    }
    // Read again here because dizaynHatasi keeps its list to itself; this copy serves only the
    // required flag.
    const QList<FieldDef> fields = form.tablo.trimmed().isEmpty() ? QList<FieldDef>() : readFieldDefs(db, form.tablo.trimmed());
    auto dictionaryRequired = [&](const QString& name) {
        for (const FieldDef& f : fields)
            if (f.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) return f.required;
        return false;
    };

    const QString insert = QStringLiteral(
        "insert into YITMLKD"
        "(PRJKOD,XOBJ,XOBJNAME,XSEKTOR,XITM,XTYP,XLEFT,"
        " XTOP,XWIDTH,XHEIGHT,XPARENT,XITMGET,XITMTIP,"
        " XITMSAY,XLTABLE,XLFILTER,XLORDER,XLKEY,XINDEX,"
        " XTAB,XNULL,XTABLE,XREADONLY,ITEMLIST,ITEMVALUE,"
        " VISUSERS,UPDUSERS)"
        "values"
        "(:PRJKOD,:XOBJ,:XOBJNAME,:XSEKTOR,:XITM,:XTYP,:XLEFT,"
        " :XTOP,:XWIDTH,:XHEIGHT,:XPARENT,:XITMGET,:XITMTIP,"
        " :XITMSAY,:XLTABLE,:XLFILTER,:XLORDER,:XLKEY,:XINDEX,"
        " :XTAB,:XNULL,:XTABLE,:XREADONLY,:ITEMLIST,:ITEMVALUE,"
        " :VISUSERS,:UPDUSERS)");
    // Texts start empty and numbers at zero, so each kind of item fills in just what it uses and
    // the other columns are written blank.
    struct Row {
        QString xitm, xtyp, xobjname, xitmget, xitmtip, xitmsay, xltable, xlfilter, xlorder, xlkey, xindex, xnull,
            xtable, xreadonly, itemlist, itemvalue, visusers, updusers;
        int left = 0, top = 0, width = 0, height = 0, tab = 0;
    };
    // The form row and the items share this one statement, so a column added to the insert needs
    // its parameter here and, if it varies, a member in Row.
    auto put = [&](const Row& r) {
        db.exec(insert, {{QStringLiteral("PRJKOD"), QStringLiteral("Vortanix4")},
                         {QStringLiteral("XOBJ"), ekranKodu},
                         {QStringLiteral("XOBJNAME"), r.xobjname},
                         {QStringLiteral("XSEKTOR"), QString()},
                         {QStringLiteral("XITM"), r.xitm},
                         {QStringLiteral("XTYP"), r.xtyp},
                         {QStringLiteral("XLEFT"), r.left},
                         {QStringLiteral("XTOP"), r.top},
                         {QStringLiteral("XWIDTH"), r.width},
                         {QStringLiteral("XHEIGHT"), r.height},
                         {QStringLiteral("XPARENT"), QString()},
                         {QStringLiteral("XITMGET"), r.xitmget},
                         {QStringLiteral("XITMTIP"), r.xitmtip},
                         {QStringLiteral("XITMSAY"), r.xitmsay},
                         {QStringLiteral("XLTABLE"), r.xltable},
                         {QStringLiteral("XLFILTER"), r.xlfilter},
                         {QStringLiteral("XLORDER"), r.xlorder},
                         {QStringLiteral("XLKEY"), r.xlkey},
                         {QStringLiteral("XINDEX"), r.xindex},
                         {QStringLiteral("XTAB"), r.tab},
                         {QStringLiteral("XNULL"), r.xnull},
                         {QStringLiteral("XTABLE"), r.xtable},
                         {QStringLiteral("XREADONLY"), r.xreadonly},
                         {QStringLiteral("ITEMLIST"), r.itemlist},
                         {QStringLiteral("ITEMVALUE"), r.itemvalue},
                         {QStringLiteral("VISUSERS"), r.visusers},
                         {QStringLiteral("UPDUSERS"), r.updusers}});
    };

    Transaction t(db);
    // The old rows have to go first, since the items are numbered afresh from "0001" and a shorter
    // design would otherwise leave old ones behind.
    db.exec(QStringLiteral("delete from YITMLKD where XOBJ=:XOBJ"), {{QStringLiteral("XOBJ"), ekranKodu}});
    Row formRow;
    // "0000" sets the form row apart from the items, whose numbers start at "0001".
    formRow.xitm = QStringLiteral("0000");
    formRow.xobjname = form.baslik;
    formRow.left = form.left;
    formRow.top = form.top;
    formRow.width = form.width;
    formRow.height = form.height;
    formRow.xtable = form.tablo;
    put(formRow);

    int p = 0;
    for (const DizaynElemani& e : elemanlar) {
        Row r;
        // Padded to four digits, so that text order equals list order: 2 becomes "0002" and 10
        // becomes "0010". From 10000 on the number has five digits and that no longer holds.
        r.xitm = QStringLiteral("%1").arg(++p, 4, 10, QLatin1Char('0'));
        r.left = e.left;
        r.top = e.top;
        r.width = e.width;
        r.height = e.height;
        dizaynKullanicilari(e.yardim, r.visusers, r.updusers);
        switch (e.tur) {
        case DizaynTuru::Etiket:
            r.xtyp = QStringLiteral("label");
            r.xitmsay = e.baslik;
            // Takes out the offset contained in the surface position: a label at 106 is stored as
            // 100. The bound label below has an offset of 4 instead.
            r.top = e.top - 6;
            break;
        case DizaynTuru::VeriEtiket:
            r.xtyp = QStringLiteral("dblabel");
            r.xitmget = e.alan;
            r.top = e.top - 4;
            break;
        case DizaynTuru::Metin:
            r.xtyp = QStringLiteral("dbedit");
            r.xitmtip = e.altTur.isEmpty() ? QStringLiteral("V") : e.altTur;
            break;
        case DizaynTuru::Tarih:
            r.xtyp = QStringLiteral("dbedit");
            r.xitmtip = QStringLiteral("D");
            break;
        case DizaynTuru::Sayi:
            r.xtyp = QStringLiteral("dbedit");
            r.xitmtip = QStringLiteral("F");
            break;
        case DizaynTuru::Secimli:
            r.xtyp = QStringLiteral("dbledit");
            // Stored as checked: the names without the blanks around them.
            r.xltable = e.sorguDosya.trimmed();
            // Unlike the names, the filter is stored exactly as typed; blanks around it do not
            // change what the parser accepted.
            r.xlfilter = e.sorguFiltre;
            r.xlorder = e.sorguSiralama.trimmed();
            r.xlkey = e.sorguAnahtar.trimmed();
            break;
        case DizaynTuru::Liste:
            r.xtyp = QStringLiteral("dbcedit");
            r.itemlist = e.listeElemanlari.join(u';');
            r.itemvalue = e.listeDegerleri.join(u';');
            break;
        case DizaynTuru::Saat: r.xtyp = QStringLiteral("dbtime"); break;
        case DizaynTuru::Isaret: r.xtyp = QStringLiteral("dbchkbx"); break;
        case DizaynTuru::Genis: r.xtyp = QStringLiteral("dbmemo"); break;
        case DizaynTuru::Resim: r.xtyp = QStringLiteral("dbimage"); break;
        case DizaynTuru::Bolumlu: r.xtyp = QStringLiteral("dbtkbar"); break;
        // The type stays empty; such an item keeps its position, size and user lists.
        case DizaynTuru::Diger: break;
        }
        // The bound label has set its field above and takes no input, so it gets no tab order and
        // no flags.
        if (dizaynBagli(e.tur) && e.tur != DizaynTuru::VeriEtiket) {
            r.xitmget = e.alan;
            r.tab = e.sira;
            // The bits combine: a tag of 5 is 1 + 4, which marks the item as key and required but
            // leaves it writable.
            if (e.tur != DizaynTuru::Resim) r.xindex = yesNo(e.etiket & 1);
            r.xreadonly = yesNo(e.etiket & 2);
            // The dictionary can only add the requirement: a field it marks required is stored so
            // even when bit 4 is off, but it does not clear a bit the designer set.
            r.xnull = yesNo((e.etiket & 4) || (!e.alan.trimmed().isEmpty() && dictionaryRequired(e.alan)));
        }
        put(r);
    }
    t.commit();
    return true;
}

} // namespace vx
