#include "sysdef/compiler/sysdefsource.h"

#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/db/turkish.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace vx::sysdef {

QStringList definitionTables()
{
    return {QStringLiteral("YDOSYAL"), QStringLiteral("YSAHA"),  QStringLiteral("YIND"),    QStringLiteral("YINDFIELD"),
            QStringLiteral("YITML"),   QStringLiteral("PARL"),   QStringLiteral("YMENUSYS"), QStringLiteral("YRAPHARM"),
            QStringLiteral("YOKOD"),   QStringLiteral("YVIEW"),  QStringLiteral("YMSG"),    QStringLiteral("YETKIH")};
}

// The columns write() fills in the dictionary tables.
const QMap<QString, QStringList>& writerColumns()
{
    static const QMap<QString, QStringList> m{
        {QStringLiteral("YDOSYAL"), QStringLiteral("PRJKOD,DOSYA,ADI,DPAR,DSART,LOBJ,FOBJ,LOGDOSYA,RLTNDOSYA").split(u',')},
        {QStringLiteral("YSAHA"),
         QStringLiteral("PRJKOD,DOSYA,SIRA,DSART,PDOSYA,PSAHA,AUTOINC,NOTNULL,RAPOR,FORM,LISTE,SADI,SACIK,TIP,BOY").split(u',')},
        {QStringLiteral("YIND"), QStringLiteral("PRJKOD,IKOD,IADI,DOSYA,PK,FK,IUNIQUE").split(u',')},
        {QStringLiteral("YINDFIELD"), QStringLiteral("INDFLDNO,PRJKOD,IKOD,ALANADI,IORDER,DOSYA").split(u',')},
    };
    return m;
}

QString firmTableOf(const QString& t)
{
    return t == QLatin1String("YETKIH") ? QStringLiteral("YETKIHM") : t;
}

const ColumnDef* TableDef::column(const QString& n) const
{
    for (const ColumnDef& c : columns)
        if (c.name == n) return &c;
    return nullptr;
}

TableSchema TableDef::schema() const
{
    TableSchema s;
    s.name = name;
    s.keepsRevisions = log;
    for (const ColumnDef& c : columns) s.columns << ColumnSchema{c.name, c.type, c.width, c.notNull};
    for (const IndexDef& i : indexes) s.indexes << IndexSchema{i.code, i.kind, i.columns};
    return s;
}

const TableDef* Source::table(const QString& name) const
{
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : &m_tables[*it];
}

void Source::error(const QString& file, int line, const QString& text)
{
    m_errors << (line > 0 ? QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(text)
                          : QStringLiteral("%1: %2").arg(file, text));
}

namespace {

struct Tok {
    QString text;
    bool quoted = false;
};

// Splits a line into words and "quoted texts" ("" inside a text is one quote); drops a # comment.
bool splitLine(const QString& line, QList<Tok>& out, QString& err)
{
    out.clear();
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (i < n) {
        const QChar c = line[i];
        if (c.isSpace()) { ++i; continue; }
        if (c == u'#') break;
        if (c == u'"') {
            QString t;
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == u'"') {
                    if (i + 1 < n && line[i + 1] == u'"') { t += u'"'; i += 2; continue; }
                    closed = true;
                    ++i;
                    break;
                }
                t += line[i++];
            }
            if (!closed) { err = QStringLiteral("unterminated quoted text"); return false; }
            out.append({t, true});
            continue;
        }
        qsizetype j = i;
        while (j < n && !line[j].isSpace() && line[j] != u'"' && line[j] != u'#') ++j;
        // A comma ends a word but is a word of its own.
        QString w = line.mid(i, j - i);
        qsizetype k = 0;
        while (k < w.size()) {
            qsizetype comma = w.indexOf(u',', k);
            if (comma < 0) { out.append({w.mid(k), false}); break; }
            if (comma > k) out.append({w.mid(k, comma - k), false});
            out.append({QStringLiteral(","), false});
            k = comma + 1;
        }
        i = j;
    }
    return true;
}

const QRegularExpression& nameRe()
{
    static const QRegularExpression re(QStringLiteral("^[A-Z_][A-Z0-9_]*$"));
    return re;
}

bool isName(const Tok& t) { return !t.quoted && nameRe().match(t.text).hasMatch(); }

int defaultWidth(QChar t)
{
    switch (t.unicode()) {
    case 'F': case 'D': return 8;
    case 'I': return 4;
    case 'T': case 'R': return 16;
    default: return 0;
    }
}

} // namespace

void Source::parseBlocks(const QString& text, const QString& file, const QString& owner)
{
    const QStringList lines = text.split(u'\n');
    TableDef* cur = nullptr;
    TableDef building;
    bool inBlock = false;
    QSet<QString> colNames;
    auto finish = [&](int line) {
        if (building.view) {
            if (!building.indexes.isEmpty()) error(file, building.line, QStringLiteral("view %1 has keys").arg(building.name));
        } else if (building.indexes.isEmpty() || building.indexes.first().kind != IndexSchema::Primary) {
            bool hasPk = false;
            for (const IndexDef& i : building.indexes) hasPk |= i.kind == IndexSchema::Primary;
            if (!hasPk) error(file, building.line, QStringLiteral("table %1 has no pk").arg(building.name));
        }
        if (building.columns.isEmpty()) error(file, building.line, QStringLiteral("table %1 has no columns").arg(building.name));
        if (m_byName.contains(building.name)) {
            const TableDef& other = m_tables[m_byName[building.name]];
            error(file, building.line,
                  QStringLiteral("duplicate table %1 (first defined at %2:%3)").arg(building.name, other.file).arg(other.line));
        } else {
            m_byName.insert(building.name, int(m_tables.size()));
            m_tables << building;
        }
        (void)line;
        inBlock = false;
        cur = nullptr;
    };
    for (int ln = 1; ln <= lines.size(); ++ln) {
        QString raw = lines[ln - 1];
        if (raw.endsWith(u'\r')) raw.chop(1);
        QList<Tok> t;
        QString err;
        if (!splitLine(raw, t, err)) { error(file, ln, err); continue; }
        if (t.isEmpty()) continue;
        const QString kw = t[0].quoted ? QString() : t[0].text;
        if (!inBlock) {
            if (kw != QLatin1String("table") && kw != QLatin1String("view")) {
                error(file, ln, QStringLiteral("expected 'table' or 'view', found '%1'").arg(t[0].text));
                continue;
            }
            building = TableDef();
            building.view = kw == QLatin1String("view");
            building.file = file;
            building.owner = owner;
            building.line = ln;
            colNames.clear();
            if (t.size() < 2 || !isName(t[1])) { error(file, ln, QStringLiteral("table needs an upper-case name")); }
            else building.name = t[1].text;
            for (int k = 2; k < t.size(); ++k) {
                if (t[k].quoted) { building.displayName = t[k].text; continue; }
                if (t[k].text == QLatin1String("log")) { building.log = true; continue; }
                if (t[k].text == QLatin1String("master") && k + 1 < t.size() && isName(t[k + 1])) {
                    building.master = t[++k].text;
                    continue;
                }
                error(file, ln, QStringLiteral("unknown table attribute '%1'").arg(t[k].text));
            }
            inBlock = true;
            cur = &building;
            continue;
        }
        if (kw == QLatin1String("end")) { finish(ln); continue; }
        if (kw == QLatin1String("table") || kw == QLatin1String("view")) {
            error(file, ln, QStringLiteral("table %1 has no 'end'").arg(building.name));
            finish(ln);
            --ln;
            continue;
        }
        if (kw == QLatin1String("pk") || kw == QLatin1String("unique") || kw == QLatin1String("index")) {
            IndexDef ix;
            ix.line = ln;
            int k = 1;
            if (kw == QLatin1String("pk")) {
                ix.kind = IndexSchema::Primary;
                ix.code = QStringLiteral("PK_") + cur->name;
                // "pk PK_NAME: cols" names the key explicitly.
                if (t.size() > 1 && t[1].text.endsWith(u':')) { ix.code = t[1].text.chopped(1); k = 2; }
            } else {
                ix.kind = kw == QLatin1String("unique") ? IndexSchema::Unique : IndexSchema::Plain;
                if (t.size() < 2 || !t[1].text.endsWith(u':') || !nameRe().match(t[1].text.chopped(1)).hasMatch()) {
                    error(file, ln, QStringLiteral("%1 needs a code: '%1 IKOD: COL, ...'").arg(kw));
                    continue;
                }
                ix.code = t[1].text.chopped(1);
                k = 2;
            }
            bool expectCol = true;
            for (; k < t.size(); ++k) {
                const QString& w = t[k].text;
                if (w == QLatin1String(",")) { expectCol = true; continue; }
                if (w == QLatin1String("desc") && !expectCol && !ix.columns.isEmpty()) { ix.columns.last().second = true; continue; }
                if (w == QLatin1String("asc") && !expectCol) continue;
                if (!expectCol || !isName(t[k])) { error(file, ln, QStringLiteral("bad column list near '%1'").arg(w)); break; }
                if (!colNames.contains(w)) error(file, ln, QStringLiteral("%1 names column %2 that table %3 lacks").arg(ix.code, w, cur->name));
                ix.columns.append({w, false});
                expectCol = false;
            }
            if (ix.columns.isEmpty()) error(file, ln, QStringLiteral("%1 has no columns").arg(ix.code));
            for (const IndexDef& o : cur->indexes)
                if (o.code == ix.code) error(file, ln, QStringLiteral("duplicate index code %1").arg(ix.code));
            if (ix.kind == IndexSchema::Primary)
                for (const IndexDef& o : cur->indexes)
                    if (o.kind == IndexSchema::Primary) error(file, ln, QStringLiteral("second pk in table %1").arg(cur->name));
            cur->indexes << ix;
            continue;
        }
        if (kw == QLatin1String("exists") || kw == QLatin1String("link")) {
            QStringList cols;
            bool expectCol = true, bad = false;
            for (int k = 1; k < t.size(); ++k) {
                if (t[k].text == QLatin1String(",") && !t[k].quoted) { expectCol = true; continue; }
                if (!expectCol || !isName(t[k])) { error(file, ln, QStringLiteral("bad column list near '%1'").arg(t[k].text)); bad = true; break; }
                if (!colNames.contains(t[k].text)) error(file, ln, QStringLiteral("%1 names column %2 that table %3 lacks").arg(kw, t[k].text, cur->name));
                else if (cols.contains(t[k].text) || (kw == QLatin1String("exists") && cur->exists.contains(t[k].text)))
                    error(file, ln, QStringLiteral("%1 names column %2 twice").arg(kw, t[k].text));
                cols << t[k].text;
                expectCol = false;
            }
            if (bad) continue;
            if (cols.isEmpty()) { error(file, ln, QStringLiteral("%1 has no columns").arg(kw)); continue; }
            if (kw == QLatin1String("exists")) {
                for (const QString& n : cols) {
                    const ColumnDef* c = cur->column(n);
                    if (c && c->lookupTable.isEmpty()) error(file, ln, QStringLiteral("exists names column %1 that has no lookup").arg(n));
                }
                cur->exists << cols;
                if (!cur->existsLine) cur->existsLine = ln;
            } else {
                if (!cur->link.isEmpty()) error(file, ln, QStringLiteral("second link in table %1").arg(cur->name));
                if (cur->master.isEmpty()) error(file, ln, QStringLiteral("link in table %1, which has no master").arg(cur->name));
                cur->link = cols;
                cur->linkLine = ln;
            }
            continue;
        }
        // A column line.
        if (!isName(t[0])) { error(file, ln, QStringLiteral("unknown keyword '%1'").arg(t[0].text)); continue; }
        ColumnDef c;
        c.line = ln;
        c.name = t[0].text;
        if (colNames.contains(c.name)) error(file, ln, QStringLiteral("duplicate column %1").arg(c.name));
        if (!cur->indexes.isEmpty()) error(file, ln, QStringLiteral("column %1 after the keys").arg(c.name));
        static const QRegularExpression typeRe(QStringLiteral("^([A-Za-z])([0-9]*)$"));
        const auto m = t.size() > 1 && !t[1].quoted ? typeRe.match(t[1].text) : QRegularExpressionMatch();
        if (!m.hasMatch()) { error(file, ln, QStringLiteral("column %1 needs a type (V20, C1, F, I, D, T, R)").arg(c.name)); continue; }
        c.type = m.captured(1).at(0);
        if (!QStringLiteral("VCFIDTR").contains(c.type)) { error(file, ln, QStringLiteral("unknown type letter '%1'").arg(c.type)); continue; }
        c.width = m.captured(2).isEmpty() ? defaultWidth(c.type) : m.captured(2).toInt();
        if ((c.type == u'V' || c.type == u'C') && c.width <= 0) error(file, ln, QStringLiteral("column %1 needs a width").arg(c.name));
        for (int k = 2; k < t.size(); ++k) {
            const QString& w = t[k].text;
            if (t[k].quoted) {
                if (k == 2) c.caption = w;
                else error(file, ln, QStringLiteral("unexpected text \"%1\"").arg(w));
                continue;
            }
            if (w == QLatin1String("default")) {
                if (k + 1 >= t.size()) { error(file, ln, QStringLiteral("default needs a value")); continue; }
                const Tok& v = t[++k];
                static const QRegularExpression numberRe(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
                if (v.quoted || numberRe.match(v.text).hasMatch()) {
                    c.defaultKind = ColumnDef::Default::Constant;
                    c.defaultValue = v.text;
                } else if (v.text == QLatin1String("today")) {
                    c.defaultKind = ColumnDef::Default::WorkingDate;
                } else if (v.text == QLatin1String("param") && k + 1 < t.size() && isName(t[k + 1])) {
                    c.defaultKind = ColumnDef::Default::Parameter;
                    c.defaultValue = t[++k].text;
                } else {
                    error(file, ln, QStringLiteral("default needs \"text\", a number, today or param NAME"));
                }
                continue;
            }
            if (w == QLatin1String("shows")) {
                bool expect = true;
                while (k + 1 < t.size() && !t[k + 1].quoted) {
                    const Tok& n = t[k + 1];
                    if (n.text == QLatin1String(",")) { expect = true; ++k; continue; }
                    if (!expect) {
                        if (n.text == QLatin1String("as") && k + 2 < t.size() && isName(t[k + 2]) && !c.shows.isEmpty()) {
                            c.shows.last().second = t[k + 2].text;
                            k += 2;
                            continue;
                        }
                        break;
                    }
                    if (!isName(n)) break;
                    c.shows.append({n.text, n.text});
                    expect = false;
                    ++k;
                }
                if (c.shows.isEmpty() || expect) error(file, ln, QStringLiteral("shows needs the lookup's columns: 'shows COL [as NAME], ...'"));
                continue;
            }
            if (w == QLatin1String("notnull")) c.notNull = true;
            else if (w == QLatin1String("autoinc")) c.autoInc = true;
            else if (w == QLatin1String("noreport")) c.report = false;
            else if (w == QLatin1String("noform")) c.form = false;
            else if (w == QLatin1String("nolist")) c.list = false;
            else if (w == QLatin1String("lookup") && k + 1 < t.size() && !t[k + 1].quoted) {
                const QStringList parts = t[++k].text.split(u'.');
                if (parts.size() != 2) error(file, ln, QStringLiteral("lookup needs TABLE.FIELD"));
                else { c.lookupTable = parts[0]; c.lookupField = parts[1]; }
            } else if (w == QLatin1String("filter") && k + 1 < t.size() && t[k + 1].quoted) c.filter = t[++k].text;
            else error(file, ln, QStringLiteral("unknown flag '%1'").arg(w));
        }
        colNames.insert(c.name);
        cur->columns << c;
    }
    if (inBlock) {
        error(file, building.line, QStringLiteral("table %1 has no 'end'").arg(building.name));
        finish(int(lines.size()));
    }
}

namespace {

QString unescapeCell(const QString& cell)
{
    if (cell == QLatin1String("\\N")) return QString();
    QString out;
    out.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        if (cell[i] == u'\\' && i + 1 < cell.size()) {
            const QChar n = cell[i + 1];
            if (n == u't') { out += u'\t'; ++i; continue; }
            if (n == u'n') { out += u'\n'; ++i; continue; }
            if (n == u'r') { out += u'\r'; ++i; continue; }
            if (n == u'\\') { out += u'\\'; ++i; continue; }
        }
        out += cell[i];
    }
    return out.isNull() ? QStringLiteral("") : out;
}

} // namespace

void Source::parseRows(const QString& text, const QString& file, const QString& table)
{
    RowSet rs;
    rs.table = table;
    rs.file = file;
    const QStringList lines = text.split(u'\n');
    for (int ln = 1; ln <= lines.size(); ++ln) {
        QString l = lines[ln - 1];
        if (l.endsWith(u'\r')) l.chop(1);
        if (l.isEmpty() || l.startsWith(u'#')) continue;
        const QStringList cells = l.split(u'\t');
        if (rs.header.isEmpty()) {
            for (const QString& h : cells) rs.header << h.trimmed().toUpper();
            rs.headerLine = ln;
            continue;
        }
        if (cells.size() != rs.header.size()) {
            error(file, ln, QStringLiteral("%1 cells where the header has %2").arg(cells.size()).arg(rs.header.size()));
            continue;
        }
        QStringList row;
        for (const QString& c : cells) row << unescapeCell(c);
        rs.rows << row;
        rs.lines << ln;
    }
    if (rs.header.isEmpty()) error(file, 0, QStringLiteral("no header line"));
    m_rows << rs;
}

void Source::validate(bool lenient)
{
    QMap<QString, QString> codes;
    for (const TableDef& t : m_tables) {
        for (const IndexDef& i : t.indexes) {
            if (codes.contains(i.code))
                error(t.file, i.line, QStringLiteral("index code %1 is used again (also in %2)").arg(i.code, codes[i.code]));
            else codes.insert(i.code, t.name);
        }
        if (!t.master.isEmpty() && !table(t.master) && !lenient)
            error(t.file, t.line, QStringLiteral("master table %1 is not defined").arg(t.master));
        for (const ColumnDef& c : t.columns) {
            if (c.lookupTable.isEmpty()) continue;
            const TableDef* target = table(c.lookupTable);
            if (!target) {
                if (!lenient) error(t.file, c.line, QStringLiteral("lookup to undefined table %1").arg(c.lookupTable));
            } else if (!target->column(c.lookupField)) {
                error(t.file, c.line, QStringLiteral("lookup to undefined column %1.%2").arg(c.lookupTable, c.lookupField));
            } else {
                for (const auto& [shown, name] : c.shows)
                    if (!target->column(shown))
                        error(t.file, c.line, QStringLiteral("shows undefined column %1.%2").arg(c.lookupTable, shown));
            }
        }
        for (const ColumnDef& c : t.columns) {
            if (!c.shows.isEmpty() && c.lookupTable.isEmpty())
                error(t.file, c.line, QStringLiteral("column %1 shows columns but has no lookup").arg(c.name));
            for (const auto& [shown, name] : c.shows)
                if (t.column(name)) error(t.file, c.line, QStringLiteral("shown column %1 is a column of %2 already").arg(name, t.name));
        }
        if (const TableDef* m = t.link.isEmpty() ? nullptr : table(t.master)) {
            QStringList key;
            for (const IndexDef& i : m->indexes)
                if (i.kind == IndexSchema::Primary)
                    for (const auto& col : i.columns) key << col.first;
            if (key.size() != t.link.size())
                error(t.file, t.linkLine,
                      QStringLiteral("link of %1 has %2 columns where the key of %3 has %4").arg(t.name).arg(t.link.size()).arg(m->name).arg(key.size()));
        }
    }
    const QStringList defs = definitionTables();
    for (const RowSet& r : m_rows) {
        if (!defs.contains(r.table) || r.table == QLatin1String("YDOSYAL") || r.table == QLatin1String("YSAHA")
            || r.table == QLatin1String("YIND") || r.table == QLatin1String("YINDFIELD")) {
            error(r.file, 0, QStringLiteral("%1 is not a table whose rows the definition file carries").arg(r.table));
            continue;
        }
        const TableDef* t = table(firmTableOf(r.table));
        if (!t) { error(r.file, 0, QStringLiteral("table %1 is not defined").arg(firmTableOf(r.table))); continue; }
        for (const QString& h : r.header)
            if (!t->column(h)) error(r.file, r.headerLine, QStringLiteral("%1 has no column %2").arg(t->name, h));
    }
    validateRowKeys();
    // The dictionary tables are written column by column from the blocks.
    for (auto it = writerColumns().begin(); it != writerColumns().end(); ++it) {
        const TableDef* t = table(it.key());
        if (!t) continue;
        for (const QString& c : it.value())
            if (!t->column(c)) error(t->file, t->line, QStringLiteral("%1 lacks the column %2 that the definition file needs").arg(t->name, c));
    }
}

void Source::validateRowKeys()
{
    // First occurrence of each key per table, across all of that table's row files.
    QMap<QString, QHash<QString, QString>> seen;
    for (const RowSet& r : m_rows) {
        const TableDef* t = table(firmTableOf(r.table));
        if (!t) continue;
        QStringList needed;
        QList<int> keyCells;
        for (const IndexDef& i : t->indexes)
            if (i.kind == IndexSchema::Primary)
                for (const auto& c : i.columns) needed << c.first;
        const qsizetype keyCount = needed.size();
        for (const ColumnDef& c : t->columns)
            if (c.notNull && !c.autoInc && !needed.contains(c.name)) needed << c.name;
        bool complete = true;
        for (qsizetype k = 0; k < needed.size(); ++k) {
            const qsizetype at = r.header.indexOf(needed[k]);
            if (at < 0) {
                error(r.file, r.headerLine,
                      QStringLiteral("%1 needs the column %2%3").arg(t->name, needed[k], k < keyCount ? QStringLiteral(" (key)") : QString()));
                complete = false;
            } else if (k < keyCount) {
                keyCells << int(at);
            }
        }
        if (!complete || keyCells.isEmpty()) continue;
        QHash<QString, QString>& first = seen[t->name];
        for (qsizetype n = 0; n < r.rows.size(); ++n) {
            QStringList parts, shown;
            for (int k = 0; k < keyCells.size(); ++k) {
                const QString& cell = r.rows[n][keyCells[k]];
                const ColumnDef* c = t->column(r.header[keyCells[k]]);
                // Compared as the compiled file compares: numbers by value, text without letter case.
                const bool number = c && (c->type == u'I' || c->type == u'F');
                parts << (number ? QString::number(cell.toDouble(), 'g', 17) : turkishUpper(cell));
                shown << r.header[keyCells[k]] + u'=' + cell;
            }
            const QString key = parts.join(QChar(0x1F));
            const QString here = QStringLiteral("%1:%2").arg(r.file).arg(r.lines[n]);
            if (first.contains(key))
                error(r.file, r.lines[n], QStringLiteral("duplicate key %1 (first at %2)").arg(shown.join(u','), first[key]));
            else first.insert(key, here);
        }
    }
}

bool Source::load(const QString& dir, bool lenient)
{
    const QDir root(dir);
    QStringList files;
    QDirIterator it(dir, {QStringLiteral("*.vxd"), QStringLiteral("*.tsv")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
    files.sort();
    for (const QString& path : files) {
        QFile f(path);
        const QString rel = root.relativeFilePath(path);
        if (!f.open(QIODevice::ReadOnly)) { error(rel, 0, QStringLiteral("cannot read")); continue; }
        const QString text = QString::fromUtf8(f.readAll());
        const QFileInfo fi(path);
        if (path.endsWith(QLatin1String(".vxd"))) parseBlocks(text, rel, fi.completeBaseName());
        else parseRows(text, rel, fi.fileName().section(u'.', 0, 0).toUpper());
    }
    validate(lenient);
    return m_errors.isEmpty();
}

void Source::write(const QString& path, const QString& version) const
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    ConnectionInfo ci;
    ci.engine = Engine::SQLite;
    ci.database = path;
    Database db(ci);
    db.open();
    // The statements end before the journal mode changes back: SQLite cannot leave WAL
    // while one of them is still open.
    {
        const QStringList defs = definitionTables();
        Transaction tx(db);
        for (int n = 0; n < defs.size(); ++n) {
            const TableDef* t = table(firmTableOf(defs[n]));
            if (!t) throw DbError(QStringLiteral("table %1 is not defined").arg(firmTableOf(defs[n])));
            TableSchema s = t->schema();
            s.name = defs[n];
            for (IndexSchema& i : s.indexes) i.code = QStringLiteral("VXSYS_") + i.code;
            if (n < 10) s.columns << ColumnSchema{QStringLiteral("VERSNO"), u'V', 15, false};
            createTable(db, s);
        }
        const QString prj = QStringLiteral("VX");
        Query qd(db, QStringLiteral("INSERT INTO YDOSYAL (PRJKOD,DOSYA,ADI,DPAR,DSART,LOBJ,FOBJ,LOGDOSYA,RLTNDOSYA,VERSNO) "
                                    "VALUES (:PRJKOD,:DOSYA,:ADI,:DPAR,'','','',:LOGDOSYA,:RLTNDOSYA,:VERSNO)"));
        Query qs(db, QStringLiteral("INSERT INTO YSAHA (PRJKOD,DOSYA,SIRA,DSART,PDOSYA,PSAHA,AUTOINC,\"notnull\",RAPOR,FORM,LISTE,"
                                    "SADI,SACIK,TIP,BOY,VERSNO) VALUES (:PRJKOD,:DOSYA,:SIRA,:DSART,:PDOSYA,:PSAHA,:AUTOINC,"
                                    ":NOTNULL,:RAPOR,:FORM,:LISTE,:SADI,:SACIK,:TIP,:BOY,:VERSNO)"));
        Query qi(db, QStringLiteral("INSERT INTO YIND (PRJKOD,IKOD,IADI,DOSYA,PK,FK,IUNIQUE,VERSNO) "
                                    "VALUES (:PRJKOD,:IKOD,:IKOD,:DOSYA,:PK,:FK,:IUNIQUE,:VERSNO)"));
        Query qf(db, QStringLiteral("INSERT INTO YINDFIELD (INDFLDNO,PRJKOD,IKOD,ALANADI,IORDER,DOSYA,VERSNO) "
                                    "VALUES (:INDFLDNO,:PRJKOD,:IKOD,:ALANADI,:IORDER,:DOSYA,:VERSNO)"));
        const auto yn = [](bool b) { return b ? QStringLiteral("E") : QStringLiteral("H"); };
        const auto tf = [](bool b) { return b ? QStringLiteral("T") : QStringLiteral("F"); };
        double fieldNo = 0;
        for (const TableDef& t : m_tables) {
            qd.bind({{QStringLiteral("PRJKOD"), prj}, {QStringLiteral("DOSYA"), t.name}, {QStringLiteral("ADI"), t.displayName},
                     {QStringLiteral("DPAR"), t.view ? QStringLiteral("VIEW") : QStringLiteral("")},
                     {QStringLiteral("LOGDOSYA"), yn(t.log)}, {QStringLiteral("RLTNDOSYA"), t.master},
                     {QStringLiteral("VERSNO"), version}});
            qd.exec();
            int sira = 0;
            for (const ColumnDef& c : t.columns) {
                qs.bind({{QStringLiteral("PRJKOD"), prj}, {QStringLiteral("DOSYA"), t.name}, {QStringLiteral("SIRA"), ++sira},
                         {QStringLiteral("DSART"), c.filter}, {QStringLiteral("PDOSYA"), c.lookupTable},
                         {QStringLiteral("PSAHA"), c.lookupField}, {QStringLiteral("AUTOINC"), yn(c.autoInc)},
                         {QStringLiteral("NOTNULL"), yn(c.notNull)}, {QStringLiteral("RAPOR"), yn(c.report)},
                         {QStringLiteral("FORM"), yn(c.form)}, {QStringLiteral("LISTE"), yn(c.list)},
                         {QStringLiteral("SADI"), c.name}, {QStringLiteral("SACIK"), c.caption},
                         {QStringLiteral("TIP"), QString(c.type)}, {QStringLiteral("BOY"), c.width},
                         {QStringLiteral("VERSNO"), version}});
                qs.exec();
            }
            for (const IndexDef& i : t.indexes) {
                const bool pk = i.kind == IndexSchema::Primary;
                qi.bind({{QStringLiteral("PRJKOD"), prj}, {QStringLiteral("IKOD"), i.code}, {QStringLiteral("DOSYA"), t.name},
                         {QStringLiteral("PK"), tf(pk)}, {QStringLiteral("FK"), tf(!pk)},
                         {QStringLiteral("IUNIQUE"), tf(i.kind != IndexSchema::Plain)}, {QStringLiteral("VERSNO"), version}});
                qi.exec();
                for (const auto& [col, desc] : i.columns) {
                    qf.bind({{QStringLiteral("INDFLDNO"), ++fieldNo}, {QStringLiteral("PRJKOD"), prj},
                             {QStringLiteral("IKOD"), i.code}, {QStringLiteral("ALANADI"), col},
                             {QStringLiteral("IORDER"), desc ? QStringLiteral("D") : QStringLiteral("A")},
                             {QStringLiteral("DOSYA"), t.name}, {QStringLiteral("VERSNO"), version}});
                    qf.exec();
                }
            }
        }
        for (int n = 0; n < defs.size(); ++n) {
            const QString& def = defs[n];
            const TableDef* t = table(firmTableOf(def));
            for (const RowSet& r : m_rows) {
                if (r.table != def) continue;
                QStringList cols = r.header;
                if (n < 10 && !cols.contains(QLatin1String("VERSNO"))) cols << QStringLiteral("VERSNO");
                QStringList ph;
                for (int k = 0; k < cols.size(); ++k) ph << QStringLiteral(":P%1").arg(k);
                Query ins(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(def, cols.join(u','), ph.join(u',')));
                for (const QStringList& row : r.rows) {
                    for (int k = 0; k < cols.size(); ++k) {
                        QVariant v;
                        if (k < row.size()) {
                            const ColumnDef* c = t->column(cols[k]);
                            const QString& cell = row[k];
                            if (cell.isNull()) v = QVariant();
                            else if (c && c->type == u'I') v = cell.isEmpty() ? QVariant() : QVariant(cell.toLongLong());
                            else if (c && c->type == u'F') v = cell.isEmpty() ? QVariant() : QVariant(cell.toDouble());
                            else v = cell;
                        } else {
                            v = version;
                        }
                        ins.bind(QStringLiteral("P%1").arg(k), v);
                    }
                    ins.exec();
                }
            }
        }
        tx.commit();
    }
    db.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
}

QString Source::listing() const
{
    QString out;
    out += QStringLiteral("# Tables of the system definition\n\n");
    out += QStringLiteral("Generated from `sysdef/schema` by `vxsysdef --listing`; do not edit by hand.\n");
    out += QStringLiteral("%1 tables. \"log\" marks tables with revision copies in `<table>_LOG`.\n\n").arg(m_tables.size());
    QMap<QString, QList<const TableDef*>> byOwner;
    for (const TableDef& t : m_tables) byOwner[t.owner] << &t;
    for (auto it = byOwner.begin(); it != byOwner.end(); ++it) {
        out += QStringLiteral("## %1\n\n| Table | Name | Key | Columns |\n|---|---|---|---|\n").arg(it.key());
        QList<const TableDef*> list = it.value();
        std::sort(list.begin(), list.end(), [](auto a, auto b) { return a->name < b->name; });
        for (const TableDef* t : list) {
            QStringList key;
            for (const IndexDef& i : t->indexes)
                if (i.kind == IndexSchema::Primary)
                    for (const auto& c : i.columns) key << c.first;
            QStringList cols;
            for (const ColumnDef& c : t->columns)
                cols << c.name + QStringLiteral(" ") + c.type + (c.type == u'V' || c.type == u'C' ? QString::number(c.width) : QString());
            out += QStringLiteral("| `%1`%2 | %3 | %4 | %5 |\n")
                       .arg(t->name, t->log ? QStringLiteral(" log") : (t->view ? QStringLiteral(" view") : QString()),
                            t->displayName, key.join(QStringLiteral(", ")),
                            cols.join(QStringLiteral(", ")));
        }
        out += u'\n';
    }
    return out;
}

namespace {

QString cppText(const QString& s)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : s) {
        if (c == u'"' || c == u'\\') out += u'\\';
        out += c;
    }
    return out + u'"';
}

} // namespace

QString Source::rules() const
{
    QString out;
    out += QStringLiteral("// Generated from sysdef/schema by `vxsysdef --rules`; do not edit by hand.\n");
    out += QStringLiteral("// table, column, rule, value, lookup table, lookup column, lookup condition\n");
    QList<const TableDef*> list;
    for (const TableDef& t : m_tables) list << &t;
    std::sort(list.begin(), list.end(), [](auto a, auto b) { return a->name < b->name; });
    const auto row = [&out](const TableDef& t, const QString& column, const char* rule, const QString& value,
                            const ColumnDef* c) {
        out += QStringLiteral("{%1, %2, ColumnRule::%3, %4, %5, %6, %7},\n")
                   .arg(cppText(t.name), cppText(column), QLatin1String(rule), cppText(value),
                        cppText(c ? c->lookupTable : QString()), cppText(c ? c->lookupField : QString()),
                        cppText(c ? c->filter : QString()));
    };
    for (const TableDef* t : list) {
        for (const ColumnDef& c : t->columns) {
            switch (c.defaultKind) {
            case ColumnDef::Default::None: break;
            case ColumnDef::Default::Constant: row(*t, c.name, "Constant", c.defaultValue, nullptr); break;
            case ColumnDef::Default::WorkingDate: row(*t, c.name, "WorkingDate", QString(), nullptr); break;
            case ColumnDef::Default::Parameter: row(*t, c.name, "Parameter", c.defaultValue, nullptr); break;
            }
        }
        for (const QString& n : t->exists) row(*t, n, "Exists", QString(), t->column(n));
        for (const ColumnDef& c : t->columns)
            for (const auto& [shown, name] : c.shows) row(*t, c.name, "Shows", shown + u'=' + name, &c);
        QStringList key;
        if (const TableDef* m = t->link.isEmpty() ? nullptr : table(t->master))
            for (const IndexDef& i : m->indexes)
                if (i.kind == IndexSchema::Primary)
                    for (const auto& col : i.columns) key << col.first;
        for (int n = 0; n < t->link.size(); ++n)
            row(*t, t->link[n], "Link", t->master + u'.' + key.value(n), nullptr);
    }
    return out;
}

} // namespace vx::sysdef
