/*
 * Turns the expression texts of layout cells into the strings that get printed. LayoutExpr::parse
 * reduces a text to an operation, a name and arguments; evaluate combines these with the cell's
 * dataset, the page state or a database query into a CellValue; cellText then fits that value to
 * the cell. Parsed expressions hold no dataset, so one can be evaluated again for further records,
 * provided the caller has positioned the datasets and updated PageState. Parsing does not check
 * arguments, so a bad number shows up as an exception from evaluate.
 */
#include "reporting/layoutexpr.h"

#include "core/dataset/dataset.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/rtfreader.h"
#include "core/session.h"
#include "core/u4kontrol.h"
#include "core/u4kur.h"
#include "core/u4yazi.h"
#include "reporting/layout.h"

#include <QLocale>
#include <QTime>

#include <cmath>
#include <stdexcept>

namespace vx {

namespace {

[[noreturn]] void notNumber(const QString& s, bool whole)
{
    throw std::runtime_error(
        QStringLiteral("'%1' geçerli bir %2 değil.").arg(s, whole ? QStringLiteral("tamsayı") : QStringLiteral("sayı")).toStdString());
}

int intArg(const QStringList& args, int i)
{
    // A missing argument comes back from value() as an empty string, which toInt rejects, so
    // leaving a number out throws just as a misspelt one does.
    const QString s = args.value(i).trimmed();
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok) notNumber(s, true);
    return v;
}

// A number as the workstation writes it: decimal comma ("1,18").
double decimalArg(const QStringList& args, int i)
{
    const QString s = args.value(i).trimmed();
    bool ok = false;
    // The point is the group separator in this locale: "1,18" reads as 1.18, but "1.180" as 1180.
    const double v = QLocale(QLocale::Turkish).toDouble(s, &ok);
    if (!ok) notNumber(s, false);
    return v;
}

QString dateText(const QDateTime& d)
{
    if (!d.isValid()) return QString();
    // Midnight stands for "no time", so a moment at exactly 00:00 prints as a bare date.
    return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd.MM.yyyy")) : d.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
}

QString variantText(const QVariant& v)
{
    if (v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::QDateTime: return dateText(v.toDateTime());
    case QMetaType::QDate: return dateText(QDateTime(v.toDate(), QTime(0, 0)));
    // Fifteen significant digits hide binary residue: 0.1 + 0.2 prints as "0,3". From 1e15 upwards
    // the 'g' format changes to an exponent.
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15).replace(u'.', u',');
    default: return v.toString();
    }
}

QString fieldText(const Field& f)
{
    if (f.DataType == u'D') return dateText(f.asDateTime());
    // A null gives an empty text and not "0", which lets IFX tell the two apart.
    if (f.DataType == u'F') return f.isNull() ? QString() : QString::number(f.asFloat(), 'g', 15).replace(u'.', u',');
    return f.asString();
}

// Lines end in CR LF, as the rich-text editor hands its text back.
QString crlfText(const QString& s)
{
    // All line ends are first reduced to a single LF; expanding at once would turn an existing CR
    // LF into CR CR LF.
    QString t = s;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(u'\r', u'\n');
    t.replace(QLatin1String("\n"), QLatin1String("\r\n"));
    return t;
}

// The description field holds rich text; the others plain text.
QString plainText(const Field& f)
{
    const QString t = fieldText(f);
    return f.FieldName.compare(QLatin1String("STOKACIK"), Qt::CaseInsensitive) == 0 ? crlfText(rtfPlainText(t)) : t;
}

// Characters from start (counted from 1), at most count of them.
QString copyText(const QString& s, int start, int count)
{
    if (count <= 0) return QString();
    // A start below 1 counts as 1. From "ABCDE", start 2 and count 3 give "BCD"; start 0 and count
    // 3 give "ABC".
    const qsizetype from = std::max(1, start) - 1;
    if (from >= s.size()) return QString();
    return s.mid(from, count);
}

// The dataset must not be null. For the cell's own dataset this rests on the caller, who learns
// from needsDataSet when one is required.
double number(DataSet* d, const QString& field)
{
    return d->FieldByName(field.trimmed()).asFloat();
}

Database& db()
{
    return dbDeri().connection();
}

QString generalNumber(double v)
{
    return QString::number(v, 'g', 15).replace(u'.', u',');
}

QString balanceText(double balance, const LayoutCell& cell)
{
    // The letter carries the sign, so the amount itself is written without one: -1234.5 with two
    // decimals starts "(B) 1.234,50". Zero falls under "(A)".
    const QString t = (balance >= 0 ? QStringLiteral("(A) ") : QStringLiteral("(B) ")) + turkishNumber(std::abs(balance), cell.GETDEC)
                      + u' ' + session().DovizKodlari[0];
    return u4IkiYanaYasla(cell.BOY, QString(), t);
}

QString carryOverText(const QString& label, double total, const LayoutCell& cell)
{
    // Label and amount share BOY. Both labels have 15 characters, so BOY 30 leaves 15 and
    // "1.234,50" gets seven blanks in front; BOY 20 leaves 5 and the amount becomes "#####".
    const int width = std::max(0, cell.BOY - int(label.size()));
    QString amount = turkishNumber(total, cell.GETDEC);
    if (amount.size() > width) amount = QString(width, u'#');
    return label + amount.rightJustified(width, u' ');
}

// SAHABUL: a table and field of the dictionary, the value bound, never spliced.
QString lookupValue(const QStringList& args, CellKind kind, const PageState& st)
{
    const QString table = args.value(0).trimmed();
    const QString field = args.value(1).trimmed();
    if (table.isEmpty() || field.isEmpty()) return QString();
    // Identifiers cannot be bound as parameters, so the column must be found in the dictionary
    // before its name is quoted into the statement.
    const TableDef def = readTableDef(db(), table);
    const FieldDef* f = def.isEmpty() ? nullptr : def.field(field);
    if (!f) return QString();
    const Dialect& d = db().dialect();
    QString sql = QStringLiteral("select %1 as FLD from %2").arg(d.quoteIdent(f->name), d.quoteIdent(def.name.isEmpty() ? table : def.name));
    Params params;
    const QString upper = table.toUpper();
    if (upper == QLatin1String("STOK") && st.detail && st.detail->Active()) {
        sql += QStringLiteral(" where STOKKOD=:STOKKOD");
        params.emplace_back(QStringLiteral("STOKKOD"), st.detail->FieldByName(QStringLiteral("STOKKOD")).asString());
    } else if (upper == QLatin1String("TEKNIKT") && kind != CellKind::Detail && st.master) {
        sql += QStringLiteral(" where KODU=:KODU and SISNO=:SISNO");
        params.emplace_back(QStringLiteral("KODU"), st.master->FieldByName(QStringLiteral("KODU")).asString());
        params.emplace_back(QStringLiteral("SISNO"), st.master->FieldByName(QStringLiteral("SISNO")).asString());
    }
    // Where no condition was added the row is whichever the database yields first, so the result
    // is definite only for a table with one row.
    sql += QStringLiteral("\nLIMIT 1");
    Query q(db(), sql);
    q.bind(params);
    q.exec();
    return q.next() ? variantText(q.value(0)) : QString();
}

QString serialNumbers(const PageState& st)
{
    Query q(db(), QStringLiteral("select SERINO from STOKHAR_SNO where STHARREFNO=:REFNO order by SERINO"));
    q.bind(QStringLiteral("REFNO"), st.detail->FieldByName(QStringLiteral("REFNO")).asFloat());
    q.exec();
    // Each number is followed by a comma, the last one too, and the commas count as positions:
    // from "A1,A2," SERINO(4,3) takes "A2,".
    QString out;
    while (q.next()) out += q.value(0).toString() + u',';
    return out;
}

QString previousVisit(const QString& column, const PageState& st)
{
    DataSet& m = *st.master;
    Query q(db(), QStringLiteral("select SISNO,GTARIH,TEKN,BARIZ from ARZ where KODU=:KODU AND ")
                      + db().dialect().caselessText(QStringLiteral("COALESCE(SISNO,'')"))
                      + QStringLiteral("=:SISNO AND GTARIH<:GTARIH AND AFIS<>:AFIS order by GTARIH"));
    q.bind(QStringLiteral("KODU"), m.FieldByName(QStringLiteral("KODU")).asString());
    q.bind(QStringLiteral("SISNO"), m.FieldByName(QStringLiteral("SISNO")).asString() + QStringLiteral(""));
    q.bind(QStringLiteral("GTARIH"), m.FieldByName(QStringLiteral("BTARIH")).asDateTime());
    q.bind(QStringLiteral("AFIS"), m.FieldByName(QStringLiteral("AFIS")).asFloat());
    q.exec();
    // The rows arrive in ascending GTARIH, so the one left after the loop is the latest before the
    // master's BTARIH. Dropping the order by would make the choice arbitrary.
    QVariant last;
    bool any = false;
    while (q.next()) {
        last = q.value(column);
        any = true;
    }
    if (!any) return QString();
    // The column can arrive as text. An ISO moment down to the seconds takes 19 characters, so
    // whatever follows them is cut before parsing.
    if (column == QLatin1String("GTARIH") && last.typeId() == QMetaType::QString)
        return dateText(QDateTime::fromString(last.toString().left(19), Qt::ISODate));
    return variantText(last);
}

QString serviceNote(int n, const PageState& st)
{
    if (n < 1) return QString();
    Query q(db(), QStringLiteral("select YAZI from NOTYAZ where YAZIKODU=:YAZIKODU order by NOTNO"));
    q.bind(QStringLiteral("YAZIKODU"), QStringLiteral("AF~") + fieldText(st.master->FieldByName(QStringLiteral("AFIS"))));
    q.exec();
    // n is a position in NOTNO order, not a NOTNO: with notes 5 and 9, n = 2 returns note 9. Past
    // the last note the result is empty.
    for (int i = 1; q.next(); ++i)
        if (i == n) return q.value(0).toString();
    return QString();
}

QString amountInWords(const QString& currency, double v)
{
    // The helpers write into s, so a currency word that matches no branch returns an empty text.
    // The words are those parse cuts from the PARAYAZ names.
    QString s;
    if (currency == QLatin1String("YTL")) u4TutarYaziylaYtl(s, v, true);
    else if (currency == QLatin1String("TL")) u4TutarYaziylaTl(s, v, true);
    else if (currency == QLatin1String("EURO")) u4TutarYaziylaEuro(s, v, true);
    else if (currency == QLatin1String("AZM")) u4TutarYaziylaManat(s, v, true);
    else if (currency == QLatin1String("DOLAR")) u4TutarYaziylaDolar(s, v, true);
    else if (currency == QLatin1String("STERLIN")) u4TutarYaziylaSterlin(s, v, true);
    return s;
}

// Operations with a meaning in detail cells alone; in other cells evaluate takes the whole text as
// a field name. An operation listed neither here nor in headerOnly keeps its meaning in both.
bool detailOnly(LayoutExpr::Op op)
{
    return op == LayoutExpr::DetSira || op == LayoutExpr::BolDbKur || op == LayoutExpr::SeriNo || op == LayoutExpr::MBirFiyat;
}

// The counterpart for detail cells: there SAATNOW, for example, is read as a field called SAATNOW.
bool headerOnly(LayoutExpr::Op op)
{
    switch (op) {
    case LayoutExpr::SaatNow: case LayoutExpr::PrevVisit: case LayoutExpr::ArzNot: case LayoutExpr::OBakiye:
    case LayoutExpr::OBakiye2: case LayoutExpr::SBakiye: case LayoutExpr::UsdKur: case LayoutExpr::EuroKur:
    case LayoutExpr::Literal: case LayoutExpr::ParaYaz: case LayoutExpr::ParaYazPara: case LayoutExpr::IfNotNull:
    case LayoutExpr::Ifx: case LayoutExpr::AllTrim: case LayoutExpr::Isky: case LayoutExpr::Iskt:
    case LayoutExpr::NakliAlt: case LayoutExpr::NakliUst:
        return true;
    default:
        return false;
    }
}

CellValue text(const QString& s)
{
    return {CellValue::Text, s, 0};
}

CellValue num(double v, CellValue::Kind k = CellValue::Number)
{
    return {k, QString(), v};
}

} // namespace

CellKind cellKindOf(const QString& doktip)
{
    const QString k = doktip.trimmed().toUpper();
    if (k.isEmpty()) return CellKind::Header;
    if (k == QLatin1String("H")) return CellKind::Detail;
    if (k == QLatin1String("N")) return CellKind::CarryOver;
    if (k == QLatin1String("S")) return CellKind::Footer;
    return CellKind::None;
}

QString layoutLookupValue(const QStringList& args, CellKind kind, const PageState& st)
{
    return lookupValue(args, kind, st);
}

DataSet* NamedDataSets::find(const QString& name, bool exchange) const
{
    const QString up = name.trimmed().toUpper();
    if (up.isEmpty()) return nullptr;
    // Tested ahead of the form's datasets, so one added under the name GECFAT is not reached.
    if (up == QLatin1String("GECFAT")) return detail;
    // The form's datasets win over the data module's: one added as "SERVIS" hides the servis
    // member.
    if (DataSet* d = form(up)) return d;
    if (up == QLatin1String("SERVIS") && servis) return servis;
    if (up == QLatin1String("KARTADR") && kartAdr) return kartAdr;
    // The swap is tried after the direct lookup has failed, and through form() and not find(), so
    // two missing names cannot send the search round in circles.
    if (exchange && up == QLatin1String("STKFIS")) return form(QStringLiteral("SERFATURA"));
    if (exchange && up == QLatin1String("SERFATURA")) return form(QStringLiteral("STKFIS"));
    return nullptr;
}

// Goes from quoted literals through the fixed words and the functions to the field name, which
// takes whatever is left. Parsing therefore does not fail: a misspelt word becomes a field name,
// and the error waits until evaluate looks that field up.
LayoutExpr LayoutExpr::parse(const QString& source)
{
    LayoutExpr e;
    const QString t = source.trimmed();
    e.m_text = t;
    if (t.isEmpty()) return e;
    if (t.startsWith(u'"') || t.startsWith(u'\'')) {
        e.m_op = Literal;
        // The last character is dropped as the closing quote; a lone quote has none and gives an
        // empty literal.
        e.m_name = t.size() >= 2 ? t.mid(1, t.size() - 2) : QString();
        return e;
    }
    const QString lower = t.toLower();
    if (lower == QLatin1String("mbirfiyat")) {
        e.m_op = MBirFiyat;
        return e;
    }
    // The values are columns that previousVisit selects, so a new word here also needs its column
    // in that query.
    static const QHash<QString, QString> visit = {
        {QStringLiteral("xgtarih"), QStringLiteral("GTARIH")}, {QStringLiteral("xtekn"), QStringLiteral("TEKN")},
        {QStringLiteral("xbariz"), QStringLiteral("BARIZ")}};
    if (visit.contains(lower)) {
        e.m_op = PrevVisit;
        e.m_name = visit.value(lower);
        return e;
    }
    const QString up = t.toUpper();
    static const QHash<QString, Op> words = {
        {QStringLiteral("DETSIRA"), DetSira},   {QStringLiteral("DETSAYI"), DetSayi},
        {QStringLiteral("SAATNOW"), SaatNow},   {QStringLiteral("OBAKIYE"), OBakiye},
        {QStringLiteral("OBAKIYE2"), OBakiye2}, {QStringLiteral("SBAKIYE"), SBakiye},
        {QStringLiteral("USDKUR"), UsdKur},     {QStringLiteral("EUROKUR"), EuroKur},
        {QStringLiteral("NAKLI_ALTYEKUN"), NakliAlt}, {QStringLiteral("NAKLI_USTYEKUN"), NakliUst}};
    // The whole text has to match, so "DETSIRA(1)" is no special word and ends up as a field name.
    if (const auto it = words.constFind(up); it != words.constEnd()) {
        e.m_op = *it;
        return e;
    }
    const qsizetype open = t.indexOf(u'(');
    if (open > 0) {
        struct Fn {
            Op op;
            QChar separator; // a null one: a single argument
            int maxParts;    // 0: as many as there are
        };
        // The arithmetic functions split at ";" because a number may contain a decimal comma:
        // CARP(FIYAT;1,18) yields "FIYAT" and "1,18".
        static const QHash<QString, Fn> functions = {
            {QStringLiteral("CARP"), {Carp, u';', 0}},          {QStringLiteral("CARPDB"), {CarpDb, u';', 0}},
            {QStringLiteral("BOLDB"), {BolDb, u';', 0}},        {QStringLiteral("BOLDBKUR"), {BolDbKur, QChar(), 0}},
            {QStringLiteral("TOPLA"), {Topla, u';', 0}},        {QStringLiteral("SUBSTR"), {Substr, u',', 0}},
            {QStringLiteral("XSUBSTR"), {XSubstr, u',', 0}},    {QStringLiteral("BSUBSTR"), {BSubstr, u',', 0}},
            {QStringLiteral("SERINO"), {SeriNo, u',', 0}},      {QStringLiteral("SAHABUL"), {SahaBul, u',', 0}},
            {QStringLiteral("ARZNOT"), {ArzNot, QChar(), 0}},   {QStringLiteral("PARAYAZ"), {ParaYaz, QChar(), 0}},
            {QStringLiteral("PARAYAZYTL"), {ParaYazPara, QChar(), 0}}, {QStringLiteral("PARAYAZTL"), {ParaYazPara, QChar(), 0}},
            {QStringLiteral("PARAYAZEURO"), {ParaYazPara, QChar(), 0}}, {QStringLiteral("PARAYAZAZM"), {ParaYazPara, QChar(), 0}},
            {QStringLiteral("PARAYAZDOLAR"), {ParaYazPara, QChar(), 0}},
            {QStringLiteral("PARAYAZSTERLIN"), {ParaYazPara, QChar(), 0}},
            {QStringLiteral("IFNOTNULL"), {IfNotNull, u',', 2}}, {QStringLiteral("IFX"), {Ifx, u',', 2}},
            {QStringLiteral("ALLTRIM"), {AllTrim, QChar(), 0}},  {QStringLiteral("ISKY"), {Isky, QChar(), 0}},
            {QStringLiteral("ISKT"), {Iskt, QChar(), 0}}};
        const QString fname = up.left(open).trimmed();
        if (const auto it = functions.constFind(fname); it != functions.constEnd()) {
            QString inner = t.mid(open + 1);
            // The last ")" ends the arguments, so brackets inside them survive. Without one the
            // rest of the text is taken; anything after it is dropped.
            const qsizetype close = inner.lastIndexOf(u')');
            if (close >= 0) inner.truncate(close);
            e.m_op = it->op;
            // Cuts the seven letters of PARAYAZ, so PARAYAZEURO leaves "EURO" for amountInWords.
            if (it->op == ParaYazPara) e.m_name = fname.mid(7);
            if (it->separator.isNull()) {
                e.m_args << inner.trimmed();
            } else if (it->maxParts == 2) {
                // Only the first comma separates, which keeps later ones in the second argument:
                // IFNOTNULL(TUTAR,'a,b') gives "TUTAR" and "'a,b'".
                const qsizetype at = inner.indexOf(it->separator);
                e.m_args << (at < 0 ? inner : inner.left(at)).trimmed();
                if (at >= 0) e.m_args << inner.mid(at + 1).trimmed();
            } else {
                for (const QString& a : inner.split(it->separator)) e.m_args << a.trimmed();
            }
            return e;
        }
    }
    e.m_op = Field;
    e.m_name = t;
    return e;
}

QList<LayoutExpr> LayoutExpr::parseParts(const QString& saha)
{
    // "+" joins the parts; one inside a quoted literal is the literal's own.
    QList<LayoutExpr> out;
    // Null while outside quotes, else the quote that must close the literal. ADI+' + '+SOYADI thus
    // gives three parts, and an unclosed quote takes the rest of the text.
    QChar quote;
    qsizetype from = 0;
    for (qsizetype i = 0; i < saha.size(); ++i) {
        const QChar c = saha.at(i);
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'+') {
            out << parse(saha.mid(from, i - from));
            from = i + 1;
        }
    }
    // The tail is parsed even when blank, so the list has at least one entry: an empty text gives
    // one Empty part, and "A+" gives A and an Empty one.
    out << parse(saha.mid(from));
    return out;
}

bool LayoutExpr::needsDataSet(CellKind kind) const
{
    // Must stay in step with evaluate, which turns these two names into exchange rates in a
    // footer. The match is case-sensitive, and in other kinds they are ordinary fields.
    if (kind == CellKind::Footer && m_op == Field && (m_name == QLatin1String("D") || m_name == QLatin1String("E")))
        return false;
    switch (m_op) {
    case SaatNow: case ArzNot: case SahaBul: case UsdKur: case EuroKur: case DetSayi: case OBakiye: case OBakiye2:
    case SBakiye: case NakliAlt: case NakliUst: case Isky: case Iskt: case Literal: case PrevVisit: case Empty:
        return false;
    default:
        return true;
    }
}

// Settles first what the operation means in this kind of cell, then computes it. Carry-over cells
// leave early, since they need nothing but the page numbers and totals; the other kinds read the
// datasets at their current record.
CellValue LayoutExpr::evaluate(CellKind kind, const LayoutCell& cell, DataSet* cellSet, const PageState& st) const
{
    if (kind == CellKind::None || m_op == Empty) return {};
    if (kind == CellKind::CarryOver) {
        // A single page has nothing to carry. With three pages NAKLI_ALTYEKUN prints on 1 and 2,
        // NAKLI_USTYEKUN on 2 and 3; with page totals 100 and 50, page 2 starts at 100 and ends at
        // 150.
        if (st.pageCount <= 1) return {};
        if (m_op == NakliAlt && st.page != st.pageCount)
            return text(carryOverText(QStringLiteral("ARA TOPLAM   : "), st.runningTotal, cell));
        if (m_op == NakliUst && st.page != 1)
            return text(carryOverText(QStringLiteral("NAKLİ YEKÜN  : "), st.pageStartTotal, cell));
        return {};
    }
    const bool detail = kind == CellKind::Detail;
    // Local copies, because the meaning depends on the kind passed in while the parsed expression
    // stays unchanged for the next call.
    Op op = m_op;
    QString fieldName = m_name;
    // Words of the other vocabulary are field names here.
    if ((detail && headerOnly(op)) || (!detail && detailOnly(op))) {
        op = Field;
        fieldName = m_text;
    }
    if (!detail && (op == NakliAlt || op == NakliUst)) return {};
    const bool footer = kind == CellKind::Footer;
    if (footer && (op == OBakiye || op == OBakiye2 || op == SBakiye || op == ArzNot)) return {};
    if (footer && op == Field) {
        if (fieldName == QLatin1String("D")) op = UsdKur;
        else if (fieldName == QLatin1String("E")) op = EuroKur;
    }
    // In detail cells the arithmetic reads the cell's dataset, the rest the detail record.
    DataSet* rec = detail ? st.detail : cellSet;
    DataSet* arith = cellSet;

    switch (op) {
    case Empty: return {};
    case Literal: return text(m_name);
    case DetSira: return num(st.detSira);
    // Counts the records of the whole detail dataset, not those of the current page; a closed one
    // counts as 0.
    case DetSayi: return num(st.detail && st.detail->Active() ? st.detail->RecordCount() : 0);
    case Carp: return num(number(arith, m_args.value(0)) * decimalArg(m_args, 1));
    case CarpDb: return num(number(arith, m_args.value(0)) * number(arith, m_args.value(1)));
    case BolDb: {
        const double b = number(arith, m_args.value(1));
        const double a = number(arith, m_args.value(0));
        // A zero divisor leaves the cell blank instead of printing an infinity.
        if (b == 0) return {};
        return num(a / b);
    }
    case BolDbKur: {
        const double v = number(arith, m_args.value(0));
        const double kur = number(st.detail, QStringLiteral("DOVKUR"));
        // The rate comes from the detail record even if the cell names another dataset. 100 at
        // DOVKUR 4 gives 25; a rate of 0 leaves 100 as it is.
        return num(kur == 0 ? v : v / kur);
    }
    case Topla: return num(number(arith, m_args.value(0)) + number(arith, m_args.value(1)));
    case Substr:
        return text(copyText(plainText(rec->FieldByName(m_args.value(0))), intArg(m_args, 1), intArg(m_args, 2)));
    case XSubstr:
        return text(xsubstrLine(plainText(rec->FieldByName(m_args.value(0))), intArg(m_args, 1), intArg(m_args, 2)));
    case BSubstr:
        // Converts from rich text whatever the field is called, whereas plainText does so for
        // STOKACIK alone.
        return text(bsubstrLine(crlfText(rtfPlainText(fieldText(rec->FieldByName(m_args.value(0))))), intArg(m_args, 1),
                                intArg(m_args, 2)));
    case SeriNo: return text(copyText(serialNumbers(st), intArg(m_args, 0), intArg(m_args, 1)));
    case SahaBul: return text(lookupValue(m_args, kind, st));
    case MBirFiyat: {
        const double fiyat = number(st.detail, QStringLiteral("FIYAT"));
        const double kur = number(st.detail, QStringLiteral("DOVKUR"));
        // Multiplies where BOLDBKUR divides: FIYAT 10 at DOVKUR 4 gives 40, and at DOVKUR 0 stays
        // 10.
        return num(kur != 0 ? fiyat * kur : fiyat);
    }
    case SaatNow: return text(QTime::currentTime().toString(QStringLiteral("HH:mm")));
    case PrevVisit:
        if (cell.DOSYA.trimmed().compare(QLatin1String("GECFAT"), Qt::CaseInsensitive) == 0 || !st.master) return {};
        return text(previousVisit(m_name, st));
    case ArzNot: return st.master ? text(serviceNote(intArg(m_args, 0), st)) : CellValue{};
    case OBakiye:
    case OBakiye2:
    case SBakiye: {
        if (!st.master) return {};
        DataSet& m = *st.master;
        double balance = u4CariBakiye(m.FieldByName(QStringLiteral("KODU")).asString());
        // SBAKIYE prints the balance as read. For the others, a balance of 500 and GENTOPC 200
        // give 700 when GC is "C" and 300 otherwise; OBAKIYE2 adds ARATUTAR on top.
        if (op != SBakiye) {
            const double total = number(&m, QStringLiteral("GENTOPC"));
            balance += m.FieldByName(QStringLiteral("GC")).asString() == QLatin1String("C") ? total : -total;
            if (op == OBakiye2) balance += number(&m, QStringLiteral("ARATUTAR"));
        }
        return text(balanceText(balance, cell));
    }
    case UsdKur:
    case EuroKur: {
        if (!st.master) return {};
        // Entries 1 and 2 of the session's currency codes serve USDKUR and EUROKUR, and the rate
        // is that of the master's TARIH, not of today.
        const QString code = session().DovizKodlari[op == UsdKur ? 1 : 2];
        return num(u4GunlukKurOku(code, st.master->FieldByName(QStringLiteral("TARIH")).asDateTime()), CellValue::NumberLeft);
    }
    case ParaYaz: {
        // The qualified name is needed because Field alone means the enumerator inside this class.
        const ::vx::Field& f = rec->FieldByName(m_args.value(0));
        // Only the whole part is put into words. Truncating comes first because formatting with no
        // decimals would round 12.75 to 13; a text field is cut at its first comma instead.
        const QString whole = f.isNumeric() ? QString::number(std::trunc(std::abs(f.asFloat())), 'f', 0)
                                            : fieldText(f).section(u',', 0, 0).trimmed();
        return text(u4SayiYaziyla(whole));
    }
    case ParaYazPara: return text(amountInWords(m_name, number(rec, m_args.value(0))));
    case IfNotNull: {
        // The first field is tested as a number, so 0 leaves the cell blank. Otherwise a quoted
        // second argument prints as text, and an unquoted one is read as a numeric field.
        if (number(rec, m_args.value(0)) == 0) return {};
        const QString other = m_args.value(1);
        if (other.startsWith(u'"') || other.startsWith(u'\''))
            return text(other.size() >= 2 ? other.mid(1, other.size() - 2) : QString());
        return num(number(rec, other));
    }
    // Compares texts, exactly and with case. A floating-point field holding 1.5 reads "1,5", so
    // IFX(ORAN,1,5) matches it, as the second argument keeps its comma.
    case Ifx: return fieldText(rec->FieldByName(m_args.value(0))) == m_args.value(1) ? text(QStringLiteral("X")) : CellValue{};
    case AllTrim: return text(fieldText(rec->FieldByName(m_args.value(0))).trimmed());
    case Isky:
    case Iskt: {
        const int n = intArg(m_args, 0);
        // n counts from 1. The check looks at the rates alone, so discountSums must hold an entry
        // for each rate.
        if (n < 1 || n > st.discountRates.size()) return {};
        return op == Isky ? text(generalNumber(st.discountRates.at(n - 1))) : num(st.discountSums.at(n - 1), CellValue::NumberLeft);
    }
    case NakliAlt:
    case NakliUst: return {};
    case Field: {
        const ::vx::Field& f = rec->FieldByName(fieldName);
        // In a detail cell the value comes from the detail record, but the field of that name in
        // the cell's own dataset decides whether it prints as a number; both must have the field.
        const bool numeric = (detail ? arith : rec)->FieldByName(fieldName).isNumeric();
        return numeric ? num(f.asFloat()) : text(fieldText(f));
    }
    }
    return {};
}

QString turkishNumber(double v, int decimals)
{
    // Keeps the precision within 0 to 15 whatever GETDEC holds; a negative one prints no decimals.
    const int d = std::clamp(decimals, 0, 15);
    double r = u4Yuvarla(d, v);
    // Negative zero compares equal to 0, so the assignment removes its sign.
    if (r == 0) r = 0; // no "-0,00"
    return QLocale(QLocale::Turkish).toString(r, 'f', d);
}

QString cellText(const CellValue& v, int boy, int getdec)
{
    QString s;
    switch (v.kind) {
    case CellValue::Nothing: return QString();
    case CellValue::Text: s = v.text; break;
    case CellValue::Number:
    case CellValue::NumberLeft:
        s = turkishNumber(v.number, getdec);
        // A number cut short would read as a different amount, hence the "#": 1234.5 with two
        // decimals needs 8 characters, so BOY 6 prints "######".
        if (boy > 0 && s.size() > boy) s = QString(boy, u'#');
        else if (v.kind == CellValue::Number && boy > 0) s = s.rightJustified(boy, u' ');
        break;
    }
    s.replace(u'\r', u' ');
    s.remove(u'\n');
    // BOY 0 means no limit, while a negative BOY empties the text. Line feeds are already gone
    // here and do not use up width.
    if (boy != 0) s.truncate(std::max(0, boy));
    return s;
}

QString xsubstrLine(const QString& text, int line, int width)
{
    if (line < 1 || line > 5 || width < 1) return QString();
    // Indexed from 1. Entry 6 is never filled, so k + 1 stays inside the array and the fifth line
    // has no successor to push a word into.
    QString seg[7];
    for (int k = 1; k <= 5; ++k) seg[k] = text.mid(qsizetype(k - 1) * width, width);
    for (int k = 1; k <= 5; ++k) {
        if (!seg[k].isEmpty() && !seg[k + 1].isEmpty() && seg[k].back() != u' ' && seg[k + 1].front() != u' ') {
            const qsizetype blank = seg[k].lastIndexOf(u' ');
            if (blank >= 0) {
                // "AB CDE FG" at width 5 splits into "AB CD" and "E FG"; moving " CD" leaves "AB"
                // and " CDE FG". The second line may thus exceed width. Without a blank in the
                // line the word stays cut.
                seg[k + 1].prepend(seg[k].mid(blank));
                seg[k].truncate(blank);
            }
        }
        if (k == line) {
            // Skips the blank that came along with a moved word, as well as others at the front.
            qsizetype i = 0;
            while (i < seg[k].size() && seg[k].at(i) == u' ') ++i;
            return seg[k].mid(i);
        }
    }
    return QString();
}

QString bsubstrLine(const QString& text, int line, int width)
{
    QString t = text;
    for (int i = 1; i < line; ++i) {
        const qsizetype cr = t.indexOf(u'\r');
        if (cr < 0) return QString();
        t.remove(0, cr + 1);
    }
    const qsizetype cr = t.indexOf(u'\r');
    // The closing CR stays if width allows; cellText later turns it into a blank.
    if (cr >= 0) t.truncate(cr + 1);
    return width > 0 ? t.left(width) : QString();
}

} // namespace vx
