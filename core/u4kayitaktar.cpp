/*
 * Copies rows from one table to another under new keys, guided by the table definitions of the
 * dictionary. u4KayitAktar() parses its text lists into CopyItems and hands them to RecordCopier,
 * whose copy() reads the source row itself while copyRow() and copyRows() take rows already read.
 * The three meet in rowFor(), which converts the values, draws the key and, for STKFIS, posts an
 * account movement. sourceColumns() has to run before rowFor(), which relies on its name checks.
 * Definitions are loaded once per copier and shared by its methods.
 */
#include "core/u4kayitaktar.h"

#include "core/selectlist.h"

#include "core/typedvalue.h"
#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dict/dml.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/typedvalue.h"
#include "core/u4numara.h"

#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <optional>

namespace vx {

namespace {

// The texts the numbering routines receive, passed in the order flag, table, field. The table name
// is also what counterOf() searches by.
struct Counter {
    const char* table;
    const char* flag;
    const char* field;
};

// The counter each target table draws its keys from.
const Counter kCounters[] = {
    {"STKFIS", "STOKFIS", "FISNO"},          {"STOKHAR", "SHREFNO", "REFNO"},
    {"IRSM", "IRSMREFNO", "FISNO"},          {"SIPM", "SIPNO", "SIPNO"},
    {"SIPH", "SIPHNO", "SIPHNO"},            {"TEKLIF", "TEKLIFFISNO", "FISNO"},
    {"TEKHAR", "TEKHARREFNO", "REFNO"},      {"FIRSAT", "FIRSATFISNO", "FISNO"},
    {"FIRSATH", "FIRSATHREFNO", "REFNO"},    {"ARZ", "AFIS", "AFIS"},
    {"ARZ_OTO", "AFIS_OTO", "AFIS"},         {"STOKHAR_ARZ", "STOKHAR_ARZ", "REFNO"},
    {"RECM", "RREFNOM", "RREFNOM"},          {"RECH", "RREFNO", "RREFNO"},
    {"SEREGITIM", "EGNO", "EGNO"},           {"MHFISM", "MHFISMFISNO", "FISNO"},
    {"MHFISH", "MHFISHREFNO", "REFNO"},
};

// Null means the table has no counter; rowFor() then writes key 0 and reserveKeys() returns
// nothing.
const Counter* counterOf(const QString& table)
{
    for (const Counter& c : kCounters)
        if (table.compare(QLatin1String(c.table), Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

// A null value gives an invalid date-time, which the caller has to replace; a plain date is taken
// at midnight.
QDateTime dateOf(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    return parseDateText(v.toString());
}

// A source value read as its column's kind: numbers, dates and texts; an empty one is
// 0, the zero date or an empty text.
QVariant sourceValue(const QVariant& v, QChar type)
{
    // An integer column is read as a float here. The conversion to a whole number is left to
    // targetValue(), which knows the type of the column being written.
    const QVariant typed = typedValue(v, type == u'I' ? QChar(u'F') : type);
    // A column of type R keeps its missing value, while the other kinds get a default below.
    if (typed.isValid() || type == u'R') return typed;
    if (type == u'F' || type == u'I') return 0.0;
    if (type == u'D') return zeroDateTime();
    return QString(QLatin1String(""));
}

// Fifteen digits keep amounts whole and hide binary noise: 1234567 stays "1234567" where the
// default of six digits would give "1.23457e+06", and 0.1 + 0.2 gives "0.3".
QString numberText(double d)
{
    return QString::number(d, 'g', 15);
}

// A value bound as the target column's kind, so each engine receives what its column takes.
QVariant targetValue(const QVariant& v, const FieldDef& target)
{
    const QChar t = target.type();
    // Only builds the error; each place that uses it has to throw the result.
    const auto refuse = [&]() {
        return DbError(QStringLiteral("%1 alanına uygun olmayan değer: %2").arg(target.name, v.toString()));
    };
    // Reached for a NULL item and for a missing R value. The default follows the target's type, so
    // NULL into a number column writes 0, and only an R column receives an invalid value.
    if (!v.isValid()) {
        if (t == u'F' || t == u'I') return 0.0;
        if (t == u'D') return zeroDateTime();
        if (t == u'R') return QVariant();
        return QString(QLatin1String(""));
    }
    const bool fromDate = v.typeId() == QMetaType::QDateTime;
    const bool fromText = v.typeId() == QMetaType::QString;
    switch (t.unicode()) {
    case 'F':
    case 'I': {
        if (fromDate) throw refuse();
        double d = 0;
        if (fromText) {
            const QString s = v.toString().trimmed();
            // Blank text counts as 0, but text that does not read as a number is refused rather
            // than turned into 0.
            if (!s.isEmpty()) {
                const std::optional<double> n = readTypedNumber(s);
                if (!n) throw refuse();
                d = *n;
            }
        } else {
            d = v.toDouble();
            // NaN and the infinities are refused before they can reach a number column.
            if (!std::isfinite(d)) throw refuse();
        }
        if (t != u'I') return d;
        const std::optional<qlonglong> n = integerColumnValue(d);
        if (!n) throw refuse();
        return *n;
    }
    case 'D': {
        if (fromDate) return v;
        // A bare number is no date. Numeric constants do not stop here, because rowFor() has
        // already turned them into text, which must then parse as a date.
        if (!fromText) throw refuse();
        if (v.toString().trimmed().isEmpty()) return zeroDateTime();
        const QDateTime dt = parseDateText(v.toString());
        if (!dt.isValid()) throw refuse();
        return dt;
    }
    case 'R': return v.toByteArray();
    default:
        // Text columns accept every kind: dates in one canonical form, numbers through
        // numberText(), the rest as their own text.
        if (fromDate) return canonicalDateText(v.toDateTime());
        if (!fromText && v.canConvert<double>()) return numberText(v.toDouble());
        return v.toString();
    }
}

// Surrounding blanks are dropped before the test, and the error shows the name as it was given.
// Only ASCII letters, digits and underscores pass, with no digit first.
QString plainName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString n = name.trimmed();
    if (!re.match(n).hasMatch()) throw DbError(QStringLiteral("Geçersiz alan adı: ") + name);
    return n;
}

// The reference points into the definition itself, so two lookups of one column give the same
// address; sourceColumns() uses this to recognise the key column.
const FieldDef& fieldOf(const TableDef& t, const QString& name)
{
    const FieldDef* f = t.field(name);
    if (!f) throw DbError(QStringLiteral("%1 tablosunda %2 alanı tanımlı değil").arg(t.name, name));
    return *f;
}

} // namespace

// This is a valid QDateTime, so isValid() cannot tell a missing date once it has been replaced by
// this one.
QDateTime zeroDateTime()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// Trimming and upper-casing let different spellings of a name share one entry. A table the
// dictionary lacks raises before anything is stored, so the next call looks again. Callers hold
// several of these references at once, which the map allows because adding an entry does not move
// the others.
const TableDef& RecordCopier::definition(const QString& table)
{
    const QString key = table.trimmed().toUpper();
    auto it = m_defs.find(key);
    if (it != m_defs.end()) return it->second;
    TableDef def = readTableDef(m_db, key);
    if (def.isEmpty()) throw DbError(QStringLiteral("Tablo sözlükte tanımlı değil: ") + table);
    // Statements and counter lookups use the definition's name, so an empty one is filled from the
    // key.
    if (def.name.isEmpty()) def.name = key;
    return m_defs.emplace(key, std::move(def)).first->second;
}

// Checks that each target column exists and is written once, that each source column exists, and
// that the key column is among the targets. One source column may feed several targets, so
// repeated names are removed from the result.
QStringList RecordCopier::sourceColumns(const QString& sourceTable, const QString& targetTable,
                                        const QString& targetKeyField, const QList<CopyItem>& items)
{
    const TableDef& src = definition(sourceTable);
    const TableDef& dst = definition(targetTable);
    const FieldDef& targetKey = fieldOf(dst, targetKeyField);
    QStringList read;
    QSet<QString> seen;
    bool keyListed = false;
    for (const CopyItem& item : items) {
        const FieldDef& t = fieldOf(dst, item.target);
        if (seen.contains(t.name.toUpper())) throw DbError(QStringLiteral("Alan iki kez yazılamaz: ") + t.name);
        seen.insert(t.name.toUpper());
        keyListed = keyListed || &t == &targetKey;
        if (item.source.kind == CopySource::Column) read << fieldOf(src, item.source.column).name;
    }
    // The key must be listed although its item's value is not kept: rowFor() overwrites it with
    // the newly drawn number.
    if (!keyListed) throw DbError(QStringLiteral("Anahtar alan listede yok: ") + targetKey.name);
    read.removeDuplicates();
    return read;
}

double RecordCopier::copy(const QString& sourceTable, const QString& targetTable, const QString& keyField,
                          const QString& targetKeyField, const QList<CopyItem>& items, double keyValue)
{
    // Every name is checked before any statement is made.
    const QStringList columns = sourceColumns(sourceTable, targetTable, targetKeyField, items);
    const TableDef& src = definition(sourceTable);
    const Dialect& d = m_db.dialect();
    const FieldDef& key = fieldOf(src, keyField);
    // The key column leads the select list, so the list is not empty even when all items are
    // constants.
    QStringList read{d.quoteIdent(key.name)};
    for (const QString& c : columns) read << d.quoteIdent(c);

    std::optional<Transaction> tx;
    // With no scope of its own, a failed copy leaves earlier writes for the caller's transaction
    // to undo. Otherwise commit() is reached only when the whole copy has succeeded.
    if (m_perCopyScope || !m_db.inTransaction()) tx.emplace(m_db);
    QHash<QString, QVariant> row;
    {
        // The query has a block of its own, so it is gone before the insert runs on the same
        // connection. Only the first matching row is read.
        Query q(m_db, QStringLiteral("SELECT ") + read.join(u',') + QStringLiteral(" FROM ") + d.quoteIdent(src.name)
                          + QStringLiteral(" WHERE ") + d.quoteIdent(key.name) + QStringLiteral("=:KEY"));
        q.bind(QStringLiteral("KEY"), keyValue);
        q.exec();
        if (!q.next())
            throw DbError(QStringLiteral("Kopyalanacak kayıt bulunamadı: %1 %2").arg(src.name, numberText(keyValue)));
        // Starts at 1 to pass over the leading key column; when an item also reads the key, it
        // appears a second time further on and is stored from there.
        for (int i = 1; i < read.size(); ++i) row.insert(q.columnName(i), q.value(i));
    }
    const double newKey = write(src, definition(targetTable), targetKeyField, items, row);
    if (tx) tx->commit();
    return newKey;
}

// Uses the same counter entry as the draw in rowFor(), so the block covers the keys those copies
// ask for. The result is null for a count of zero or less, and the caller has to keep the block
// until its copies are done.
std::unique_ptr<NumberBlock> RecordCopier::reserveKeys(const QString& targetTable, int count)
{
    const Counter* c = counterOf(targetTable);
    if (!c || count <= 0) return {};
    return std::make_unique<NumberBlock>(QLatin1String(c->flag), QLatin1String(c->table), QLatin1String(c->field), count,
                                         m_db);
}

double RecordCopier::copyRow(const QString& sourceTable, const QString& targetTable, const QString& targetKeyField,
                             const QList<CopyItem>& items, const QHash<QString, QVariant>& row)
{
    // Called for its checks alone; the returned list is not needed because the row has already
    // been read.
    sourceColumns(sourceTable, targetTable, targetKeyField, items);
    std::optional<Transaction> tx;
    if (m_perCopyScope || !m_db.inTransaction()) tx.emplace(m_db);
    const double newKey = write(definition(sourceTable), definition(targetTable), targetKeyField, items, row);
    if (tx) tx->commit();
    return newKey;
}

// Each value is converted twice, first to the kind of its source column and then to that of its
// target. Conversion comes before the key is drawn, so a row with a refused value uses up no
// number.
dml::RowValues RecordCopier::rowFor(const TableDef& src, const TableDef& dst, const QString& targetKeyField,
                                    const QList<CopyItem>& items, const QHash<QString, QVariant>& row, double& newKey)
{
    const FieldDef& targetKey = fieldOf(dst, targetKeyField);
    QHash<QString, QVariant> values; // by upper-case target name
    // One slot per column of the target definition, in its order; columns that no item names stay
    // invalid.
    dml::RowValues insert(dst.fields.size());
    for (int i = 0; i < items.size(); ++i) {
        const CopySource& s = items[i].source;
        const FieldDef& t = fieldOf(dst, items[i].target);
        QVariant v;
        switch (s.kind) {
        case CopySource::Column: {
            // The pointer is not tested because sourceColumns() has already found this name in the
            // source definition.
            const FieldDef& f = *src.field(s.column);
            v = sourceValue(row.value(f.name.toUpper()), f.type());
            // A text keeps within the width of the target column of its own name.
            if (v.typeId() == QMetaType::QString && f.type() != u'T') {
                // The width comes from the target table's column with the source column's name,
                // not from the column being filled: with such a column 50 wide, a text of 80
                // characters is cut to 50 even when the item writes it elsewhere.
                const FieldDef* same = dst.field(f.name);
                if (same && same->type() == u'V' && same->width > 0) v = v.toString().left(same->width);
            }
            break;
        }
        case CopySource::Text: v = s.value.toString(); break;
        // Constants travel as text, so a 5 becomes "5" in a text column and is read back as a
        // number for a numeric one.
        case CopySource::Number: v = numberText(s.value.toDouble()); break;
        case CopySource::Date: v = s.value; break;
        case CopySource::Missing: break;
        }
        v = targetValue(v, t);
        values.insert(t.name.toUpper(), v);
        insert[dst.indexOf(t.name)] = v;
    }

    newKey = 0;
    if (const Counter* c = counterOf(dst.name))
        newKey = u4NumaraAlBag(QLatin1String(c->flag), QLatin1String(c->table), QLatin1String(c->field), m_db);
    // The movement is written before the document row itself, since the insert follows in the
    // caller. It needs the drawn key as its FISNO and the values already in their target types.
    if (postsAccount && dst.name.compare(QLatin1String("STKFIS"), Qt::CaseInsensitive) == 0)
        postAccountMovement(src.name, newKey, values);
    const QVariant keyAsTarget = targetValue(newKey, targetKey);
    // Comes after the item loop on purpose, replacing whatever the key's own item put there.
    insert[dst.indexOf(targetKey.name)] = keyAsTarget;
    return insert;
}

double RecordCopier::write(const TableDef& src, const TableDef& dst, const QString& targetKeyField,
                           const QList<CopyItem>& items, const QHash<QString, QVariant>& row)
{
    double newKey = 0;
    const dml::RowValues insert = rowFor(src, dst, targetKeyField, items, row, newKey);
    dml::run(m_db, dml::insertRow(m_db.dialect(), dst, insert));
    return newKey;
}

// Checks the items of every row first, then prepares all rows, and only then inserts. A refused
// value in the last row therefore stops the call before any target row is written, though keys may
// have been drawn and account movements posted by then.
void RecordCopier::copyRows(const QString& sourceTable, const QString& targetTable, const QString& targetKeyField,
                            const QList<std::pair<QList<CopyItem>, QHash<QString, QVariant>>>& rows)
{
    if (rows.isEmpty()) return;
    for (const auto& r : rows) sourceColumns(sourceTable, targetTable, targetKeyField, r.first);
    const TableDef& src = definition(sourceTable);
    const TableDef& dst = definition(targetTable);
    std::optional<Transaction> tx;
    if (m_perCopyScope || !m_db.inTransaction()) tx.emplace(m_db);
    QVector<dml::RowValues> inserts;
    inserts.reserve(rows.size());
    for (const auto& [items, row] : rows) {
        // The new keys are not reported back; a caller that needs them has to use copyRow().
        double key = 0;
        inserts << rowFor(src, dst, targetKeyField, items, row, key);
    }
    for (const dml::Statement& st : dml::insertRows(m_db.dialect(), dst, inserts, 100, dml::maxBoundValues(m_db.dialect())))
        dml::run(m_db, st);
    if (tx) tx->commit();
}


// Works on the values about to be written to STKFIS, looked up by upper-case target name, so a
// column the items did not fill reads as empty text or 0.
void RecordCopier::postAccountMovement(const QString& sourceTable, double fisNo, const QHash<QString, QVariant>& values)
{
    const auto text = [&](const char* name) { return values.value(QLatin1String(name)).toString(); };
    const QString kodu = text("KODU");
    const QString kind = text("FISTURU").trimmed();
    // Returns of both directions post as well, debit or credit by their in/out code.
    static const QStringList posted{QStringLiteral("Alış"), QStringLiteral("Satış"), QStringLiteral("İade"),
                                    QStringLiteral("İade alınan"), QStringLiteral("İade verilen")};
    // Leaves before a CREFNO is drawn, so documents that do not post use no number. The kind must
    // match one of the listed texts exactly, including case.
    if (kodu.trimmed().isEmpty() || !posted.contains(kind)) return;
    const double crefno = u4NumaraAlBag(QStringLiteral("CREFNO"), QStringLiteral("CARIHAR"), QStringLiteral("CREFNO"), m_db);
    const QDateTime tarih = dateOf(values.value(QStringLiteral("TARIH")));
    const QDateTime vade = dateOf(values.value(QStringLiteral("FVADE")));
    const bool quotation = sourceTable.compare(QLatin1String("TEKLIF"), Qt::CaseInsensitive) == 0;
    const QString dovkod = text("DOVKOD");
    // Keeps the day and drops the time, so 14 March 15:20 is stored as 14 March 00:00; an invalid
    // date becomes the zero date.
    const auto dayOf = [](const QDateTime& dt) {
        return dt.isValid() ? QDateTime(dt.date(), QTime(0, 0)) : zeroDateTime();
    };
    // For a "Satış" document with GC "C", GENTOPC 100 and GENTOP 3200, the row gets BA "B", TUTAR
    // 100, TUTARTL 3200 and the description "(Satış)". Any GC other than "C", a blank one
    // included, gives BA "A".
    const QList<QPair<QString, QVariant>> movement{
        {QStringLiteral("CREFNO"), crefno},
        {QStringLiteral("HTARIH"), dayOf(tarih)},
        {QStringLiteral("KODU"), kodu},
        {QStringLiteral("BA"), text("GC") == QLatin1String("C") ? QStringLiteral("B") : QStringLiteral("A")},
        {QStringLiteral("TUTAR"), values.value(QStringLiteral("GENTOPC")).toDouble()},
        {QStringLiteral("TUTARTL"), values.value(QStringLiteral("GENTOP")).toDouble()},
        {QStringLiteral("DOVKOD"), dovkod.trimmed().isEmpty() ? u4ParamOku(QStringLiteral("DOVKOD1")) : dovkod},
        {QStringLiteral("ICINSI"), QStringLiteral("F")},
        {QStringLiteral("KA"), QStringLiteral("F")},
        {QStringLiteral("FISNO"), fisNo},
        {QStringLiteral("CEVRAK"), QString(QLatin1String(""))},
        {QStringLiteral("CACIKLAMA"), QStringLiteral("(") + kind + QStringLiteral(")")},
        // Quotations carry no due date.
        {QStringLiteral("CVADE"), quotation ? zeroDateTime() : dayOf(vade)},
    };
    const TableDef& cariHar = definition(QStringLiteral("CARIHAR"));
    dml::RowValues row(cariHar.fields.size());
    // Each name is looked up in the CARIHAR definition, so a column missing there raises an error
    // instead of being skipped.
    for (const auto& [name, value] : movement) row[cariHar.indexOf(fieldOf(cariHar, name).name)] = value;
    dml::run(m_db, dml::insertRow(m_db.dialect(), cariHar, row));
}

namespace detail {

QStringList splitSelectList(const QString& list)
{
    bool balanced = true;
    // The vx:: prefix is needed, because the plain name would find this function and not the
    // splitter it wraps.
    QStringList items = vx::splitSelectList(list, &balanced);
    if (!balanced) throw DbError(QStringLiteral("Alan listesi okunamadı: ") + list);
    return items;
}

// Each pattern has to match the whole item, so an expression such as A+B fits none and is refused.
// So are .5 and 1e3, since a number needs a digit before its point and takes no exponent.
CopySource parseCopySource(const QString& item)
{
    const QString s = item.trimmed();
    static const QRegularExpression textRe(QStringLiteral("^'((?:[^']|'')*)'$"));
    static const QRegularExpression numberRe(QStringLiteral("^[+-]?[0-9]+(\\.[0-9]+)?$"));
    static const QRegularExpression dateRe(QStringLiteral("^cast\\s*\\(\\s*'([0-9]{8})'\\s+as\\s+datetime\\s*\\)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression nameRe(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (const auto m = textRe.match(s); m.hasMatch())
        return CopySource::text(m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'")));
    if (numberRe.match(s).hasMatch()) return CopySource::number(s.toDouble());
    if (const auto m = dateRe.match(s); m.hasMatch()) {
        const QDate day = QDate::fromString(m.captured(1), QStringLiteral("yyyyMMdd"));
        // Eight digits are not yet a day: 20240231 passes the pattern and is refused here.
        if (!day.isValid()) throw DbError(QStringLiteral("Geçersiz tarih: ") + s);
        return CopySource::date(QDateTime(day, QTime(0, 0)));
    }
    // Tested before the name pattern, which NULL would also match and so be taken for a column.
    if (s.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return CopySource::missing();
    if (nameRe.match(s).hasMatch()) return CopySource::of(s);
    throw DbError(QStringLiteral("Kopyalanamayan alan ifadesi: ") + s);
}

} // namespace detail

double u4KayitAktar(const QString& KaynakDosya, const QString& HedefDosya, const QString& AnahtarAlan,
                    const QString& HedefAnahtarAlan, const QString& KaynakAlanlar, const QString& HedefAlanlar,
                    double AnahtarDeger)
{
    const QStringList sources = detail::splitSelectList(KaynakAlanlar);
    // Target items are plain names, so a split at every comma is enough. Source items may hold
    // commas inside quotes or brackets and need the splitter: KODU,'a,b',0 is three items.
    const QStringList targets = HedefAlanlar.split(u',');
    // Items are paired by position below, so lists of different length have to be refused first.
    if (sources.size() != targets.size())
        throw DbError(QStringLiteral("Kaynak ve hedef alan listeleri aynı sayıda değil"));
    QList<CopyItem> items;
    for (int i = 0; i < targets.size(); ++i) items << CopyItem{plainName(targets[i]), detail::parseCopySource(sources[i])};
    // The copier lives for this one call and keeps its default scope, so inside a caller's
    // transaction the copy gets a savepoint of its own.
    RecordCopier copier(dbDeri().connection());
    return copier.copy(plainName(KaynakDosya), plainName(HedefDosya), plainName(AnahtarAlan),
                       plainName(HedefAnahtarAlan), items, AnahtarDeger);
}

} // namespace vx
