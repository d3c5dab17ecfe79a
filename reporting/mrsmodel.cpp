/*
 * Turns a report layout stored in the database, together with the criterion values typed for it,
 * into one select statement. DizaynSec comes first: it settles the definition table and the report
 * number by which the criteria and later the columns are read. SorguYap drives the rest, and its
 * condition and column steps both collect the tables they need in m_tablolar, from which the joins
 * are then ordered. A layout naming an unknown table or field, or a value that cannot be read,
 * ends in a message and Abort. The finished text passes through mrsPortableSql for the dialect in
 * use, and the last functions format hours and numbers.
 */
#include "reporting/mrsmodel.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/sqltext.h"
#include "core/dict/tabledef.h"
#include "core/u4genel.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datasetmodel.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>
#include <functional>

namespace vx {

namespace {

// The operator texts are also the keys: KosulYap compares the chosen operator with these exact
// strings, so a changed caption changes what matches.
const QString kArasinda = QStringLiteral("ARASINDA");
const QString kArasindaDegil = QStringLiteral("ARASINDA DEĞİL");
const QString kIcinde = QStringLiteral("İÇİNDE");

// Decides between bare numbers and quoted text in the SQL, and whether "İÇİNDE" is offered.
bool sayiTipi(const QString& tip)
{
    return tip == QLatin1String("F") || tip == QLatin1String("I");
}

// Virtual criteria that compare with "=" alone and their lookups.
struct SanalKriter {
    const char* saha;
    const char* table;
    const char* key;
    // Becomes the FALAN='...' filter of the lookup; null gives a lookup without a filter.
    const char* falan;
};
const SanalKriter kSanal[] = {
    {"XTEKN", "PERS", "PKODU", nullptr},       {"XKANALADI", "KART", "KODU", nullptr},
    {"XSEKTOR", "OKOD", "OKOD", "SEKTORTIP"},  {"XYSMARKA", "OKOD", "OKOD", "STKMARKA"},
    {"XPURUNKOD", "OKOD", "OKOD", "PURUNKOD"}, {"XSURUNKOD", "OKOD", "OKOD", "PURUNKOD"},
    {"XTURUNKOD", "OKOD", "OKOD", "PURUNKOD"},
};

// Matches the exact case. The pointer goes into the static table, so it stays valid, and null
// doubles as "not virtual" for the callers that only test it.
const SanalKriter* sanal(const QString& saha)
{
    for (const SanalKriter& s : kSanal)
        if (saha == QLatin1String(s.saha)) return &s;
    return nullptr;
}

// The alias of "XYIL(field) AS alias": after the first " AS ", any case.
QString aliasOf(const QString& saha)
{
    const int as = saha.indexOf(QLatin1String(" AS "), 0, Qt::CaseInsensitive);
    return as < 0 ? QString() : saha.mid(as + 4).trimmed();
}

// Takes the text between the first "(" and the first ")" after it: "XAY( TARIH ) AS AY" gives
// "TARIH". Without both parentheses the result is empty, which the identifier check in
// kolonIfadesi then refuses.
QString fieldInParens(const QString& saha)
{
    const int open = saha.indexOf(u'(');
    const int close = saha.indexOf(u')', open + 1);
    return open < 0 || close < 0 ? QString() : saha.mid(open + 1, close - open - 1).trimmed();
}

// Guards names from the layout that go into SQL text or to the dictionary: ASCII letters, digits
// and underscore, with no digit in front. An empty name fails.
bool identifier(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

} // namespace

// Blank means no summary, "A" a count and "O" an average; any other text counts as a total. Case
// and outer blanks do not matter, so " a " is a count.
MrsKolon::Ozet MrsKolon::ozet() const
{
    const QString t = TOPLAM.trimmed().toUpper();
    if (t.isEmpty()) return Ozet::Yok;
    if (t == QLatin1String("A")) return Ozet::Sayi;
    if (t == QLatin1String("O")) return Ozet::Ortalama;
    return Ozet::Toplam;
}

ReportQuery::ReportQuery(Database& db) : m_db(db) {}

// Does not look for an earlier entry of the same table; IliskiBul takes the first match, so the
// relation added first wins.
void ReportQuery::TabloEkle(const QString& Tablo, const QString& Iliski)
{
    Iliskiler.append({Tablo, Iliski});
}

// Compares the exact case. The main table and the comma separated second tables go into the from
// list directly, so they need no relation.
bool ReportQuery::TemelTabloMu(const QString& Tablo) const
{
    if (Tablo.isEmpty()) return false;
    if (Tablo == AnaTablo) return true;
    for (const QString& t : IkinciTablolar.split(u','))
        if (t.trimmed() == Tablo) return true;
    return false;
}

// Serves both as a lookup and as a check: some callers drop the result and rely only on the
// message and Abort for a table without a relation. Nothing is returned after Abort, so it must
// not come back.
QString ReportQuery::IliskiBul(const QString& Tablo) const
{
    for (const TRelation& r : Iliskiler)
        if (r.Tablo == Tablo) return r.Iliski.trimmed();
    u4Uyari(QStringLiteral("Rapor dizynında belirtilen \"") + Tablo
            + QStringLiteral("\" dosyası ilişki tablosunda bulunamadı"));
    Abort();
}

// Reads a table's fields once and answers from m_tanimlar afterwards. The reference points into
// that cache, so use it before asking for another table.
const QHash<QString, ReportQuery::SahaTanimi>& ReportQuery::tabloTanimi(const QString& Tablo)
{
    const QString key = Tablo.trimmed().toUpper();
    auto it = m_tanimlar.find(key);
    if (it != m_tanimlar.end()) return *it;
    QHash<QString, SahaTanimi> fields;
    // Text that is no plain name does not reach the database. It gets an empty field set, so each
    // field looked up in it counts as unknown.
    if (identifier(key)) {
        const TableDef def = readTableDef(m_db, key);
        for (const FieldDef& f : def.fields)
            fields.insert(f.name.toUpper(), {f.typeCode.trimmed(), f.lookupTable, f.lookupField, f.lookupFilter});
        // A view or a table the dictionary does not describe: the driver's record.
        if (def.isEmpty() && m_db.tableExists(key))
            for (const Database::ColumnInfo& c : m_db.columnInfo(key))
                fields.insert(c.name.toUpper(), {QString(c.type), QString(), QString(), QString()});
    }
    // An empty set is cached too, so an unknown table is not queried again.
    return *m_tanimlar.insert(key, fields);
}

// Empty covers an unknown table, an unknown field, an unknown Bilgi and a blank attribute alike.
// sahaKontrol relies on this when it takes an empty "TIP" for a field that does not exist.
QString ReportQuery::SahaBilgisi(const QString& Tablo, const QString& Saha, const QString& Bilgi)
{
    const auto& t = tabloTanimi(Tablo);
    const auto it = t.find(Saha.trimmed().toUpper());
    if (it == t.end()) return QString();
    if (Bilgi == QLatin1String("TIP")) return it->TIP;
    if (Bilgi == QLatin1String("PDOSYA")) return it->PDOSYA;
    if (Bilgi == QLatin1String("PSAHA")) return it->PSAHA;
    if (Bilgi == QLatin1String("DSART")) return it->DSART;
    return QString();
}

QString ReportQuery::kriterTablosu(const QString& Dosya) const
{
    return Dosya.trimmed().isEmpty() ? AnaTablo : Dosya.trimmed();
}

// XNGUN is tested apart because it has no lookup in kSanal and, unlike the entries there, offers
// the whole set of number operators.
bool ReportQuery::sanalKriter(const QString& Saha)
{
    return sanal(Saha) || Saha == QLatin1String("XNGUN");
}

// "V" sends a virtual criterion down the text path and "I" makes XNGUN a number. An empty type
// means the field is unknown, and KosulYap then skips the criterion.
QString ReportQuery::kriterTipi(const MrsKriter& k)
{
    if (sanal(k.SAHA)) return QStringLiteral("V");
    if (k.SAHA == QLatin1String("XNGUN")) return QStringLiteral("I");
    return SahaBilgisi(kriterTablosu(k.DOSYA), k.SAHA, QStringLiteral("TIP"));
}

// The first source that applies wins: the fixed lookup of a virtual criterion, the lookup written
// in the layout, then the one in the dictionary.
MrsLookup ReportQuery::kriterLookup(const MrsKriter& k)
{
    // XSEKTOR, for example, gives table OKOD, key OKOD and the filter FALAN='SEKTORTIP'.
    if (const SanalKriter* s = sanal(k.SAHA))
        return {QLatin1String(s->table), QLatin1String(s->key),
                s->falan ? QStringLiteral("FALAN=") + sqlQuoted(QLatin1String(s->falan)) : QString()};
    // A layout's own table replaces the dictionary's lookup as a whole, key and filter included. A
    // filter that mrsGuvenliIfade refuses becomes empty.
    if (!k.RDOSYA.trimmed().isEmpty())
        return {k.RDOSYA.trimmed(), k.RSAHA.trimmed(),
                mrsGuvenliIfade(k.RFILTRE) ? mrsPortableSql(m_db.dialect(), k.RFILTRE.trimmed()) : QString()};
    const QString t = kriterTablosu(k.DOSYA);
    return {SahaBilgisi(t, k.SAHA, QStringLiteral("PDOSYA")).trimmed(),
            SahaBilgisi(t, k.SAHA, QStringLiteral("PSAHA")).trimmed(),
            mrsPortableSql(m_db.dialect(), SahaBilgisi(t, k.SAHA, QStringLiteral("DSART")).trimmed())};
}

// KosulYap checks the chosen operator against this same list and ignores a criterion whose
// operator is not in it, so an operator added here needs its branch there.
QStringList ReportQuery::operatorler(const QString& Tip, const QString& Saha)
{
    if (sanal(Saha)) return {QStringLiteral("=")};
    QStringList ops{kArasinda, kArasindaDegil};
    // "İÇİNDE" becomes a LIKE on text, so numbers and dates do not get it.
    if (!sayiTipi(Tip) && Tip != QLatin1String("D")) ops << kIcinde;
    ops << QStringLiteral("=") << QStringLiteral(">") << QStringLiteral("<") << QStringLiteral(">=")
        << QStringLiteral("<=") << QStringLiteral("<>");
    return ops;
}

// The result has to be one of the operators operatorler gives for the same type and field,
// otherwise KosulYap would drop the criterion.
QString ReportQuery::varsayilanOperator(const QString& Tip, const QString& Saha)
{
    if (sanal(Saha)) return QStringLiteral("=");
    if (Saha == QLatin1String("XNGUN")) return QStringLiteral(">");
    if (sayiTipi(Tip) || Tip == QLatin1String("D")) return kArasinda;
    return kIcinde;
}

// Finds the header row (SECTIP "M") of the report in the current TanimTablosu. On success it sets
// the titles and, when none was given, the report number; on failure it changes nothing, so
// DizaynSec can try again with other arguments.
bool ReportQuery::dizaynOku(bool defrap, bool yetkili)
{
    QString sql = QStringLiteral("select * from ") + TanimTablosu
                  + QStringLiteral(" where SECDIZ=:SECDIZ and SECTIP=:SECTIP and RKODU=:RKODU");
    // The filter is joined on as SQL text, so a blank one must not leave a dangling "and".
    if (yetkili) {
        const QString y = u4YetkiFiltre(QString());
        if (!y.trimmed().isEmpty()) sql += QStringLiteral(" and ") + y;
    }
    Params p{{QStringLiteral("SECDIZ"), QStringLiteral("R")}, {QStringLiteral("SECTIP"), QStringLiteral("M")},
             {QStringLiteral("RKODU"), RaporKodu}};
    // A given report number outranks the default mark: defrap then has no effect, and both tries
    // of DizaynSec ask the same question.
    if (!RaporNo.isEmpty()) {
        sql += QStringLiteral(" and RAPNO=:RAPNO");
        p.push_back({QStringLiteral("RAPNO"), RaporNo});
    } else if (defrap) {
        sql += QStringLiteral(" and DEFRAP=:DEFRAP");
        p.push_back({QStringLiteral("DEFRAP"), QStringLiteral("E")});
    }
    sql += QStringLiteral(" order by RAPHARNO LIMIT 99");
    Query q(m_db, sql);
    q.bind(p);
    q.exec();
    if (!q.next()) return false;
    Baslik = q.text(QStringLiteral("SADI"));
    // The column is optional in the definition table, so its presence is tested before it is read.
    AltBaslik = q.columnIndex(QStringLiteral("ALTBASLIK")) >= 0 ? q.text(QStringLiteral("ALTBASLIK")) : QString();
    // The number found is kept because the criteria and the columns are read by it; without it
    // they could not be tied to this header.
    if (RaporNo.isEmpty()) RaporNo = q.text(QStringLiteral("RAPNO"));
    return true;
}

// Chooses the layout and loads its criteria; the columns wait for KolonlariOku. It is false when
// no table has a header row, and Kriterler and both titles are then empty.
bool ReportQuery::DizaynSec()
{
    Kriterler.clear();
    Baslik.clear();
    AltBaslik.clear();
    bool found = false;
    for (const char* table : {"YRAPHAR", "YRAPHARM"}) {
        // Set before dizaynOku is called, since that builds its query from this member.
        TanimTablosu = QLatin1String(table);
        const bool yetkili = TanimTablosu == QLatin1String("YRAPHAR");
        // Up to four tries in all: the default report of YRAPHAR, any report of YRAPHAR, then the
        // same two in YRAPHARM. The user's filter applies to YRAPHAR alone.
        found = dizaynOku(true, yetkili) || dizaynOku(false, yetkili);
        if (found) break;
    }
    if (!found) {
        // The loop ends on YRAPHARM, so the name is put back for whoever reads TanimTablosu after
        // a failure.
        TanimTablosu = QStringLiteral("YRAPHAR");
        return false;
    }
    // The rows of a layout share one table and are told apart by SECTIP: "M" is the header, "S" a
    // criterion and blank a column.
    Query q(m_db, QStringLiteral("select * from ") + TanimTablosu
                      + QStringLiteral(" where SECDIZ=:SECDIZ and SECTIP=:SECTIP and RKODU=:RKODU and RAPNO=:RAPNO"
                                       " order by RAPHARNO LIMIT 99"));
    q.bind({{QStringLiteral("SECDIZ"), QStringLiteral("R")}, {QStringLiteral("SECTIP"), QStringLiteral("S")},
            {QStringLiteral("RKODU"), RaporKodu}, {QStringLiteral("RAPNO"), RaporNo}});
    q.exec();
    // For columns a definition table may lack: these give an empty string instead of a failed
    // read.
    const auto opt = [&q](const char* name) {
        return q.columnIndex(QLatin1String(name)) >= 0 ? q.text(QLatin1String(name)) : QString();
    };
    while (q.next()) {
        MrsKriter k;
        k.RAPHARNO = int(q.value(QStringLiteral("RAPHARNO")).toDouble());
        k.SAHA = q.text(QStringLiteral("SAHA")).trimmed();
        k.SADI = q.text(QStringLiteral("SADI"));
        k.DOSYA = q.text(QStringLiteral("DOSYA")).trimmed();
        k.BOY = q.value(QStringLiteral("BOY")).toInt();
        k.GETDEC = q.value(QStringLiteral("GETDEC")).toInt();
        k.RDOSYA = opt("RDOSYA");
        k.RSAHA = opt("RSAHA");
        k.RFILTRE = opt("RFILTRE");
        k.SOROPR = opt("SOROPR");
        k.SORDEGER1 = opt("SORDEGER1");
        k.SORDEGER2 = opt("SORDEGER2");
        Kriterler << k;
    }
    return true;
}

// Reads the rows with a blank or null SECTIP as columns, in layout order. Without a definition
// table, or without rows, Kolonlar stays empty and SorguYap selects "*".
void ReportQuery::KolonlariOku()
{
    Kolonlar.clear();
    if (TanimTablosu.isEmpty()) return;
    Query q(m_db, QStringLiteral("select DOSYA,SAHA,SADI,BOY,TOPLAM,GETDEC from ") + TanimTablosu
                      + QStringLiteral(" where SECDIZ=:SECDIZ and COALESCE(SECTIP,'')='' and RKODU=:RKODU and RAPNO=:RAPNO"
                                       " order by RAPHARNO"));
    q.bind({{QStringLiteral("SECDIZ"), QStringLiteral("R")}, {QStringLiteral("RKODU"), RaporKodu}, {QStringLiteral("RAPNO"), RaporNo}});
    q.exec();
    while (q.next()) {
        MrsKolon k;
        k.DOSYA = q.text(QStringLiteral("DOSYA")).trimmed();
        k.SAHA = q.text(QStringLiteral("SAHA")).trimmed();
        k.SADI = q.text(QStringLiteral("SADI"));
        k.BOY = q.value(QStringLiteral("BOY")).toInt();
        k.TOPLAM = q.text(QStringLiteral("TOPLAM"));
        // A null or blank setting leaves the member at its default, because 0 is a real setting:
        // no decimals.
        const QVariant dec = q.value(QStringLiteral("GETDEC"));
        if (!dec.isNull() && !dec.toString().trimmed().isEmpty()) k.GETDEC = dec.toInt();
        // The name the column has in the result: "XYIL(TARIH) AS YIL" gives "YIL", a plain field
        // its own name in capitals. An expression without " AS " gets an empty name.
        k.alan = k.SAHA.contains(u'(') ? aliasOf(k.SAHA).toUpper() : k.SAHA.toUpper();
        if (k.SAHA.isEmpty()) continue;
        Kolonlar << k;
    }
}

QString ReportQuery::kolonAdi(const QString& Tablo, const QString& Saha) const
{
    const Dialect& d = m_db.dialect();
    return d.quoteIdent(Tablo.toUpper()) + u'.' + d.quoteIdent(Saha.toUpper());
}

// Stops the report unless the field is a plain name that the table really has. It runs before a
// layout's field name is put into the SQL.
void ReportQuery::sahaKontrol(const QString& Tablo, const QString& Saha)
{
    if (identifier(Saha) && !SahaBilgisi(Tablo, Saha, QStringLiteral("TIP")).isEmpty()) return;
    u4Uyari(QStringLiteral("Rapor dizaynında belirtilen \"") + Tablo + u'.' + Saha
            + QStringLiteral("\" alanı tabloda bulunamadı"));
    Abort();
}

void ReportQuery::tabloKullan(const QString& Tablo)
{
    // The list is wrapped in commas so that whole names are compared: "STOK" is not taken as
    // present because "STOKHAR" is. Joining first matters too, as one entry may itself hold
    // several names (IkinciTablolar is added unsplit).
    if (!(u',' + m_tablolar.join(u',') + u',').contains(u',' + Tablo + u',')) m_tablolar << Tablo;
}

// Builds the condition of a criterion that has no column of its own. It does not add to
// m_tablolar, so ARZ, FILM or KART must come into the query by another way, such as a base table
// or a column of the layout.
QString ReportQuery::sanalKosul(const QString& Saha, const QString& Op, const QString& v1)
{
    const Dialect& d = m_db.dialect();
    const QString v = d.quoteLiteral(v1);
    if (Saha == QLatin1String("XTEKN")) {
        QStringList parts;
        QStringList cols{QStringLiteral("TEKN"), QStringLiteral("TEKN2")};
        // With TEKN and TEKN2 this makes sixteen columns; a match in one of them is enough.
        for (int i = 10; i <= 23; ++i) cols << QStringLiteral("TEKN%1").arg(i);
        // A function's result has no collation on SQLite: the caseless one is named again.
        for (const QString& c : cols)
            parts << d.caselessText(QStringLiteral("COALESCE(ARZ.") + c + QStringLiteral(",'')")) + QStringLiteral(" = ") + v;
        // The parentheses keep the "or" chain together when KosulYap joins it to other conditions
        // with "and".
        return QStringLiteral("(") + parts.join(QStringLiteral(" or ")) + u')';
    }
    if (Saha == QLatin1String("XKANALADI")) {
        QStringList parts;
        for (int i = 1; i <= 6; ++i)
            parts << d.caselessText(QStringLiteral("COALESCE(FILM.TV%1_KANALADI,'')").arg(i)) + QStringLiteral(" = ") + v;
        return QStringLiteral("(") + parts.join(QStringLiteral(" or ")) + u')';
    }
    // The test is turned round, value in (subselect), so a record with several sectors is found by
    // any of them without being repeated in the result.
    if (Saha == QLatin1String("XSEKTOR"))
        return v + QStringLiteral(" in (select SEKTORKOD FROM KARTSEKTOR X WHERE X.KODU=") + AnaTablo + QStringLiteral(".KODU)");
    if (Saha == QLatin1String("XYSMARKA"))
        return v + QStringLiteral(" in (select MARKA FROM KARTMARKA X WHERE X.KODU=") + AnaTablo + QStringLiteral(".KODU)");
    if (Saha == QLatin1String("XPURUNKOD"))
        return v + QStringLiteral(" in (select PURUNKOD FROM KARTPAZURUN X WHERE X.KODU=KART.KODU)");
    (void)Op;
    // An empty text makes KosulYap leave the criterion out.
    return QString();
}

// Joins the filled criteria with "and" and leaves out the blank ones. Besides the text it records
// each table used in m_tablolar, so SorguYap must reset that list before the call and build the
// joins after it. The result begins with a blank, which SorguYap trims.
QString ReportQuery::KosulYap(const QList<MrsDeger>& Degerler)
{
    const Dialect& d = m_db.dialect();
    QString kosul;
    for (const MrsDeger& g : Degerler) {
        // A second value whose edit is hidden is ignored, even when text was left in it.
        QString v1 = g.Deger1.trimmed(), v2 = g.ikinciGorunur ? g.Deger2.trimmed() : QString();
        // Only a first value without a second is refused. A second value alone passes, and the
        // blank first one becomes the lower bound: 0, 30 December 1899 or the empty text.
        if (g.ikinciGorunur && !v1.isEmpty() && v2.isEmpty()) {
            u4Uyari(u'"' + g.SADI + QStringLiteral("\" alanını için \"ARASINDA\" seçilmiş fakat 2.değer girilmemiş"));
            Abort();
        }
        if (v1.isEmpty() && v2.isEmpty()) continue;
        const QString op = g.Operator.trimmed();
        const QString table = kriterTablosu(g.DOSYA);
        MrsKriter k;
        k.SAHA = g.SAHA;
        k.DOSYA = g.DOSYA;
        const QString tip = kriterTipi(k);
        // No controls were built for it, or an operator the field does not offer.
        if (tip.isEmpty() || !operatorler(tip, g.SAHA).contains(op)) continue;
        QString part;
        // XSURUNKOD and XTURUNKOD have a virtual lookup but are real columns, so they are compared
        // below like other text fields.
        if (sanal(g.SAHA) && g.SAHA != QLatin1String("XSURUNKOD") && g.SAHA != QLatin1String("XTURUNKOD")) {
            if (v1.isEmpty()) continue;
            part = sanalKosul(g.SAHA, op, v1);
        } else {
            QString col;
            if (g.SAHA == QLatin1String("XNGUN")) {
                // Counts the days from the latest GTARIH in ARZ to now. A record without one
                // counts from 1 January 1900, so it has a very large number of days and passes a
                // ">" test.
                col = QStringLiteral("(") + d.daysBetween(QStringLiteral("COALESCE((select max(GTARIH) from ARZ A where A.KODU=KART.KODU),")
                                                              + u4SqlTarih(QDate(1900, 1, 1)) + u')',
                                                          d.currentTimestamp())
                      + u')';
            } else {
                // Called only for its check; the join text itself is fetched later in SorguYap.
                if (!TemelTabloMu(table)) IliskiBul(table);
                sahaKontrol(table, g.SAHA);
                // Without this the condition would name a table that the from list does not have.
                tabloKullan(table);
                col = kolonAdi(table, g.SAHA);
            }
            QString a, b;
            if (sayiTipi(tip)) {
                const auto number = [&g](const QString& s) {
                    if (s.isEmpty()) return QStringLiteral("0");
                    bool ok = false;
                    const double x = s.toDouble(&ok);
                    if (!ok || !std::isfinite(x)) {
                        u4Uyari(u'"' + g.SADI + QStringLiteral("\" alanına geçerli bir sayı giriniz"));
                        Abort();
                    }
                    return QString::number(x, 'g', 15);
                };
                a = number(v1);
                b = number(v2);
                // A null number compares as 0. XNGUN has its own COALESCE inside.
                if (g.SAHA != QLatin1String("XNGUN")) col = QStringLiteral("COALESCE(") + col + QStringLiteral(",0)");
            } else if (tip == QLatin1String("D")) {
                const auto date = [&g](const QString& s) {
                    // A blank first date becomes a lower bound of 30 December 1899. Rows without a
                    // date count as 1 January of year 1 below, so "between" with a blank start
                    // leaves them out.
                    if (s.isEmpty()) return u4SqlTarih(QDate(1899, 12, 30));
                    // Dates must arrive as ISO text, such as 2024-01-31.
                    const QDate dt = QDate::fromString(s, Qt::ISODate);
                    if (!dt.isValid()) {
                        u4Uyari(u'"' + g.SADI + QStringLiteral("\" alanına geçerli bir tarih giriniz"));
                        Abort();
                    }
                    return u4SqlTarih(dt);
                };
                a = date(v1);
                b = date(v2);
                // An empty date sorts before every date, as the empty text did.
                col = QStringLiteral("COALESCE(") + col + u',' + u4SqlTarih(QDate(1, 1, 1)) + u')';
            } else {
                a = d.quoteLiteral(v1);
                b = d.quoteLiteral(v2);
                col = QStringLiteral("COALESCE(") + col + QStringLiteral(",'')");
                // The wrapped column compares as the column does, caseless under Turkish rules,
                // on both engines (SQLite drops the collation of a function's result). LIKE is
                // caseless already.
                if (op != kIcinde) col = d.caselessText(col);
            }
            // The percent signs are added before quoting, so they belong to the literal: "ali"
            // becomes like '%ali%'.
            if (op == kIcinde) part = col + QStringLiteral(" like ") + d.quoteLiteral(u'%' + v1 + u'%');
            else if (op == kArasinda) part = col + QStringLiteral(" between ") + a + QStringLiteral(" and ") + b;
            else if (op == kArasindaDegil) part = col + QStringLiteral(" not between ") + a + QStringLiteral(" and ") + b;
            else {
                // Reached when only the second value is filled; a plain comparison uses the first
                // alone, so there is nothing to compare with.
                if (v1.isEmpty()) continue;
                part = col + op + a;
            }
        }
        if (part.isEmpty()) continue;
        if (!kosul.isEmpty()) kosul += QStringLiteral(" and");
        kosul += u' ' + part;
    }
    return kosul;
}

// Gives the select text of a computed column with its alias, or an empty string. SorguYap reads
// the empty string in two ways: for a field starting with "(" the expression was refused,
// otherwise it is a plain column and must pass sahaKontrol.
QString ReportQuery::kolonIfadesi(const MrsKolon& k)
{
    const Dialect& d = m_db.dialect();
    const QString main = AnaTablo;
    const QString t = kriterTablosu(k.DOSYA);
    const QString s = k.SAHA;
    const QString up = s.toUpper();
    if (up.startsWith(QLatin1String("XYIL(")) || up.startsWith(QLatin1String("XAY(")) || up.startsWith(QLatin1String("XGUN("))) {
        const QString field = fieldInParens(s), alias = aliasOf(s);
        // The alias goes into the SQL unquoted, so it must be a plain name. After this empty
        // result SorguYap hands the whole text to sahaKontrol, which refuses it because of its
        // parentheses.
        if (!identifier(field) || !identifier(alias)) return QString();
        sahaKontrol(t, field);
        // The SUBSTR positions below need text that starts like 2024-03-15: characters 1 to 4 are
        // the year, 6 and 7 the month.
        const QString text = d.dateTimeText(kolonAdi(t, field));
        if (up.startsWith(QLatin1String("XYIL(")))
            return QStringLiteral("(SUBSTR(") + text + QStringLiteral(",1,4)) AS ") + alias;
        QStringList names;
        QString expr;
        if (up.startsWith(QLatin1String("XAY("))) {
            names = {QStringLiteral("01-Ocak"),   QStringLiteral("02-Şubat"),  QStringLiteral("03-Mart"),
                     QStringLiteral("04-Nisan"),  QStringLiteral("05-Mayıs"),  QStringLiteral("06-Haziran"),
                     QStringLiteral("07-Temmuz"), QStringLiteral("08-Ağustos"), QStringLiteral("09-Eylül"),
                     QStringLiteral("10-Ekim"),   QStringLiteral("11-Kasım"),  QStringLiteral("12-Aralık")};
            // For 2024-03-15 this is '03', which the CASE turns into '03-Mart'. The number in
            // front makes the names sort in calendar order; a null date matches no WHEN and stays
            // null.
            expr = QStringLiteral("SUBSTR(") + text + QStringLiteral(",6,2)");
            QString c = QStringLiteral("(CASE ") + expr;
            for (int i = 0; i < 12; ++i) c += QStringLiteral(" WHEN '%1' THEN '").arg(i + 1, 2, 10, QLatin1Char('0')) + names[i] + u'\'';
            return c + QStringLiteral(" END) AS ") + alias;
        }
        // 1 January 1900 was a Monday: the days since then, modulo 7, give the ISO weekday.
        names = {QStringLiteral("Pazartesi"), QStringLiteral("Salı"), QStringLiteral("Çarşamba"), QStringLiteral("Perşembe"),
                 QStringLiteral("Cuma"),      QStringLiteral("Cumartesi"), QStringLiteral("Pazar")};
        const QString days = d.daysBetween(u4SqlTarih(QDate(1900, 1, 1)), kolonAdi(t, field));
        // The remainder of a negative number may be negative, so 7 is added and the remainder
        // taken again. The day before 1 January 1900 is -1, which becomes 6, "Pazar".
        QString c = QStringLiteral("(CASE (((") + days + QStringLiteral(") % 7) + 7) % 7");
        for (int i = 0; i < 7; ++i) c += QStringLiteral(" WHEN %1 THEN '").arg(i) + names[i] + u'\'';
        return c + QStringLiteral(" END) AS ") + alias;
    }
    // Ready-made columns, found by their exact name in capitals; each alias equals its key, so the
    // column's alan finds it in the result. %1 stands for the main table. Entries without it name
    // their tables themselves and work only in reports that have those tables.
    static const QHash<QString, QString> fixed = {
        {QStringLiteral("XFIRMA"), QStringLiteral("(select FIRMA from KART where KART.KODU=%1.KODU) as XFIRMA")},
        {QStringLiteral("XYETKILIFIRMA"), QStringLiteral("(select FIRMA from KART X where X.KODU=%1.USTKODU) as XYETKILIFIRMA")},
        {QStringLiteral("XSTOKADI"), QStringLiteral("(select CINSI from STOK where STOK.STOKKOD=%1.STOKKOD) as XSTOKADI")},
        {QStringLiteral("XDEPOADI"), QStringLiteral("(select DEPOADI from DEPO where DEPO.DEPOKOD=%1.DEPOKOD) as XDEPOADI")},
        {QStringLiteral("XKDEPOADI"), QStringLiteral("(select DEPOADI from DEPO where DEPO.DEPOKOD=%1.DEPOKODK) as XKDEPOADI")},
        {QStringLiteral("XSTOKBAKIYE"),
         QStringLiteral("(select (COALESCE(SUM( CASE GC WHEN 'G' THEN MIKTAR*BCARPAN WHEN 'C' THEN MIKTAR*BCARPAN*-1 END),0)) "
                        "from STOKHAR where STOKHAR.STOKKOD=%1.STOKKOD) as XSTOKBAKIYE")},
        {QStringLiteral("XSTOKBAKIYE2"),
         QStringLiteral("(select (COALESCE(SUM( CASE GC WHEN 'G' THEN MIKTAR2 WHEN 'C' THEN MIKTAR2*-1 END),0)) "
                        "from STOKHAR where STOKHAR.STOKKOD=%1.STOKKOD) as XSTOKBAKIYE2")},
        {QStringLiteral("XMASADI"), QStringLiteral("(select MASADI from KASAMASRAF where KASAMASRAF.MASKOD=%1.MASKOD) as XMASADI")},
        {QStringLiteral("XKOMPLEURUNADI"),
         QStringLiteral("(select ACIKLAMA from OKOD where OKOD.FALAN='BRULOR' and OKOD.OKOD=%1.UKODU) as XKOMPLEURUNADI")},
        {QStringLiteral("XKOMPLEURUNAD2"),
         QStringLiteral("(select ACIKLAMA from OKOD where OKOD.FALAN='BRULOR' and OKOD.OKOD=%1.KOMPLEURNO) as XKOMPLEURUNAD2")},
        {QStringLiteral("XREVADET"),
         QStringLiteral("(select count(*) from TEKLIF_LOG X where X.FISNO=%1.FISNO and X.LOGTIP='R') as XREVADET")},
        {QStringLiteral("XREZERVE"),
         QStringLiteral("(select sum(MIKTAR) from SIPH where FISTURU='Alınan' and STOKKOD=%1.STOKKOD and REZERVE='E' and "
                        "KAPALI='H') as XREZERVE")},
        {QStringLiteral("XGNUM1"),
         QStringLiteral("(select H.NUM1 FROM NUMARATORM M, NUMARATORH H WHERE M.FISNO=H.FISNO and M.KODU=%1.KODU and "
                        "H.SISNO=%1.SISNO and COALESCE(H.NUM1,0)>0 and M.TARIH=ARZ.GTARIH LIMIT 1) AS XGNUM1")},
        {QStringLiteral("XMHFISADI"), QStringLiteral("(select FISKOD from STKFISTIP where FISNO=MHFISM.FISTURU) AS XMHFISADI")},
        {QStringLiteral("XCARIFISAD"), QStringLiteral("(select FISKOD from STKFISTIP where FISNO=CARIHARM.FISTURU) AS XCARIFISAD")},
        {QStringLiteral("XKASAB"), QStringLiteral("(CASE BA WHEN 'B' THEN TUTARTL ELSE 0 END) AS XKASAB")},
        {QStringLiteral("XKASAA"), QStringLiteral("(CASE BA WHEN 'A' THEN TUTARTL ELSE 0 END) AS XKASAA")},
        {QStringLiteral("XPRJCALSURE"), QStringLiteral("(select SUM(SURE) from TEKPRJSH WHERE PRJNO=TEKPROJE.PRJNO ) AS XPRJCALSURE")},
        {QStringLiteral("XPRJSIPVERILEN"),
         QStringLiteral("(select SUM(NETTUTAR) from SIPH WHERE PRJNO=TEKPROJE.PRJNO and FISTURU='Verilen') AS XPRJSIPVERILEN")},
        {QStringLiteral("XPRJSIPALINAN"),
         QStringLiteral("(select SUM(NETTUTAR) from SIPH WHERE PRJNO=TEKPROJE.PRJNO and FISTURU='Alınan') AS XPRJSIPALINAN")},
        {QStringLiteral("XPRJSTKALINAN"),
         QStringLiteral("(select SUM(NETTUTAR) from STOKHAR WHERE PRJNO=TEKPROJE.PRJNO and FISTURU='Alış') AS XPRJSTKALINAN")},
        {QStringLiteral("XPRJURETCIKIS"),
         QStringLiteral("(select SUM(NETTUTAR) from STOKHAR WHERE PRJNO=TEKPROJE.PRJNO and FISTURU='Üretim işlem' and "
                        "GC='C') AS XPRJURETCIKIS")},
        {QStringLiteral("XPRJMASRAF"),
         QStringLiteral("(COALESCE((select SUM(TUTARTL) from CARIHAR WHERE PRJNO=TEKPROJE.PRJNO and KA='C' and BA='B'),0)"
                        "+COALESCE((select SUM(TUTARTL) from KASAH WHERE PRJNO=TEKPROJE.PRJNO and KA='K' and BA='B'),0)"
                        "+COALESCE((select SUM(TUTARTL) from BANKAH WHERE PRJNO=TEKPROJE.PRJNO and KA='B' and BA='A'),0)) AS "
                        "XPRJMASRAF")},
        {QStringLiteral("XPRJKOD"), QStringLiteral("(select PRJKOD from TEKPROJE where TEKPROJE.PRJNO=%1.PRJNO) as XPRJKOD")},
    };
    // arg is called only where there is a %1 to fill; one call fills all places with the same
    // number.
    if (auto it = fixed.find(s); it != fixed.end()) return it->contains(QLatin1String("%1")) ? it->arg(main) : *it;
    for (int n = 1; n <= 3; ++n)
        if (s == QStringLiteral("XSTARZKOD%1").arg(n))
            return QStringLiteral("(select ACIKLAMA from STOKARZKOD where STOKARZKOD.STOKKOD=%1.STOKKOD and "
                                  "STOKARZKOD.FALAN='STARZKOD%2' and STOKARZKOD.STARZKOD=%1.STARZKOD%2) as XSTARZKOD%2")
                .arg(main)
                .arg(n);
    // The stored purchase total when it is above zero, otherwise the sum of quantity times
    // purchase price over the lines whose REFNOK is 0 or null. It needs TEKLIF in the query.
    const QString p = QStringLiteral("(CASE WHEN COALESCE(ALISARATOPLAM,0)>0 THEN ALISARATOPLAM ELSE (select sum(MIKTAR*GIRFIYAT) "
                                     "from TEKHAR H where COALESCE(REFNOK,0)=0 and H.FISNO=TEKLIF.FISNO) END)");
    // The CASE avoids a division by zero. With ARATUTAR 256 and a purchase total of 100 this is
    // 256/100/1.28 = 2, the difference below is 156, and XTARVEL_KXKAR is 312.
    const QString kat = QStringLiteral("(CASE WHEN %1>0 THEN (ARATUTAR/%1)/1.28 ELSE 0 END)").arg(p);
    const QString kar = QStringLiteral("(ARATUTAR-%1)").arg(p);
    if (s == QLatin1String("XTARVEL_K")) return kat + QStringLiteral(" as XTARVEL_K");
    if (s == QLatin1String("XTARVEL_KAR")) return kar + QStringLiteral(" as XTARVEL_KAR");
    if (s == QLatin1String("XTARVEL_KXKAR")) return QStringLiteral("(") + kat + u'*' + kar + QStringLiteral(") as XTARVEL_KXKAR");
    if (s.startsWith(u'(')) return mrsGuvenliIfade(s) ? mrsPortableSql(d, s) : QString();
    return QString(); // a plain column
}

// Builds the whole statement and keeps it in SorguSQL, with Kolonlar and GrupAlanlari set on the
// way. The order matters: conditions and columns first collect their tables, and only then can the
// joins be laid out.
QString ReportQuery::SorguYap(const QList<MrsDeger>& Degerler)
{
    const Dialect& d = m_db.dialect();
    // Starts afresh on each call, so tables from an earlier set of criteria do not stay in the
    // query.
    m_tablolar = QStringList{AnaTablo};
    if (!IkinciTablolar.trimmed().isEmpty()) m_tablolar << IkinciTablolar;
    const QString kriter = KosulYap(Degerler);
    KolonlariOku();
    QString liste;
    GrupAlanlari.clear();
    for (const MrsKolon& k : Kolonlar) {
        const QString t = kriterTablosu(k.DOSYA);
        // Stops at a column whose table has neither a base place nor a relation, before its
        // expression is built.
        if (!TemelTabloMu(t)) IliskiBul(t);
        const QString expr = kolonIfadesi(k);
        if (!expr.isEmpty()) {
            liste += u',' + expr;
        } else if (k.SAHA.startsWith(u'(')) {
            u4Uyari(QStringLiteral("Rapor dizaynındaki \"") + k.SADI + QStringLiteral("\" kolonunun ifadesi geçersiz"));
            Abort();
        } else {
            sahaKontrol(t, k.SAHA);
            const QString col = kolonAdi(t, k.SAHA);
            liste += u',' + col;
            // Only plain columns are grouped; computed ones go into the select list alone.
            if (Grupla) GrupAlanlari += u',' + col;
        }
        // Done for computed columns too, since their text may refer to the table.
        tabloKullan(t);
    }
    // Every table used must be a base table or joinable, before anything runs.
    QStringList bases, joined;
    // Tells whether a condition refers to a table: the name must be followed by a dot and not be
    // the tail of a longer name, so "STOK" is found in "STOK.KODU" but not in "XSTOK.KODU". Each
    // pattern is built once and kept.
    const auto names = [](const QString& text, const QString& table) {
        static QHash<QString, QRegularExpression> cache;
        auto it = cache.find(table);
        if (it == cache.end())
            it = cache.insert(table, QRegularExpression(QStringLiteral("(?<![A-Za-z0-9_])") + QRegularExpression::escape(table)
                                                            + QStringLiteral("\\."),
                                                        QRegularExpression::CaseInsensitiveOption));
        return it->match(text).hasMatch();
    };
    // A joined table whose condition names another joinable table comes after it.
    std::function<void(const QString&, int)> join = [&](const QString& name, int depth) {
        // The depth limit ends the recursion when two relations name each other.
        if (TemelTabloMu(name) || joined.contains(name) || depth > 20) return;
        const QString on = IliskiBul(name);
        for (const TRelation& r : Iliskiler)
            if (r.Tablo != name && !TemelTabloMu(r.Tablo) && names(on, r.Tablo)) join(r.Tablo, depth + 1);
        // Tested again because, with relations that name each other, the inner calls may already
        // have added this table.
        if (!joined.contains(name)) joined << name;
    };
    // Joined and split again because IkinciTablolar stands in the list as one entry with commas in
    // it.
    for (const QString& part : m_tablolar.join(u',').split(u',')) {
        const QString name = part.trimmed();
        if (name.isEmpty()) continue;
        if (!identifier(name)) {
            u4Uyari(QStringLiteral("Rapor dizynında belirtilen \"") + name + QStringLiteral("\" dosyası ilişki tablosunda bulunamadı"));
            Abort();
        }
        // Base and joined tables are kept apart, because the base tables must stand before every
        // left join whose condition names them.
        if (TemelTabloMu(name)) {
            if (!bases.contains(name.toUpper())) bases << name.toUpper();
        } else {
            join(name, 0);
        }
    }
    // The fixed condition may name a joinable table the layout does not use.
    for (const TRelation& r : Iliskiler)
        if (!TemelTabloMu(r.Tablo) && names(SabitFiltre, r.Tablo)) join(r.Tablo, 0);
    QString from = bases.join(QStringLiteral(" CROSS JOIN "));
    // Base tables are cross joined, so that a join condition may name any of them.
    for (const QString& name : joined)
        from += QStringLiteral(" left outer join ") + name.toUpper() + QStringLiteral(" on ") + IliskiBul(name);
    // The dealer list alone reads the latest row of each dealer.
    if (joined.isEmpty() && bases == QStringList{QStringLiteral("TARVELBAYI")})
        from = QStringLiteral("(select * from TARVELBAYI B where TARIH=(select max(TARIH) from TARVELBAYI X "
                              "where X.BAYIKODU=B.BAYIKODU)) as TARVELBAYI");
    // Each column was added with a comma in front; the first one is cut off here, and for the
    // group list below.
    liste = liste.mid(1);
    if (liste.isEmpty()) liste = QStringLiteral("*");
    GrupAlanlari = GrupAlanlari.mid(1);
    QString sql = QStringLiteral("select ") + liste + QStringLiteral(" from ") + from;
    QString kosul = kriter.trimmed();
    if (!SabitFiltre.trimmed().isEmpty())
        kosul = kosul.isEmpty() ? SabitFiltre.trimmed() : kosul + QStringLiteral(" and ") + SabitFiltre.trimmed();
    if (!kosul.isEmpty()) sql += QStringLiteral(" where ") + kosul;
    if (!GrupAlanlari.isEmpty()) sql += QStringLiteral(" group by ") + GrupAlanlari;
    // The whole statement is rewritten at once, so the relations and the fixed condition may use
    // isnull, getdate and top as well. Parts rewritten earlier pass through unchanged.
    SorguSQL = mrsPortableSql(d, sql);
    return SorguSQL;
}

// Empty unless both a detail table and a filter are set, so the detail rows are not read without a
// condition. A blank field list means all fields.
QString ReportQuery::DetaySQL(const QString& SahaListesi) const
{
    if (DetayTablo.trimmed().isEmpty() || DetayFiltre.trimmed().isEmpty()) return QString();
    const QString list = SahaListesi.trimmed().isEmpty() ? QStringLiteral("*") : SahaListesi;
    return mrsPortableSql(m_db.dialect(), QStringLiteral("select ") + list + QStringLiteral(" from ") + DetayTablo
                                                  + QStringLiteral(" where ") + DetayFiltre);
}

// --- Portable text --------------------------------------------------------------------------

namespace {

// Checks only the left edge of the word; each caller tests what follows it. A dot in front means a
// column, so "KART.TOP" is not taken for the keyword.
bool wordAt(const QString& s, int i, QLatin1String word)
{
    if (i + word.size() > s.size()) return false;
    if (QStringView(s).mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0) return false;
    if (i > 0 && (s[i - 1].isLetterOrNumber() || s[i - 1] == u'_' || s[i - 1] == u'.')) return false;
    return true;
}

} // namespace

// Copies the text character by character and rewrites isnull( to COALESCE(, getdate() to the
// dialect's current time and "select top N" to a LIMIT at the end of that same select. For example
// "(select top 1 TARIH from ARZ)" becomes "(select TARIH from ARZ LIMIT 1)".
QString mrsPortableSql(const Dialect& d, const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 16);
    // Per open parenthesis: the LIMIT its select takes from a "top N".
    QList<QString> limits{QString()};
    // Text in quotes is copied as it is. A doubled quote inside a literal closes and at once
    // reopens it, so the state stays right.
    bool quoted = false;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (quoted) {
            out += c;
            if (c == u'\'') quoted = false;
            continue;
        }
        if (c == u'\'') {
            quoted = true;
            out += c;
            continue;
        }
        if (c == u'(') {
            limits << QString();
            out += c;
            continue;
        }
        if (c == u')') {
            // The first entry belongs to the outermost select and must survive a closing
            // parenthesis that has no partner.
            if (limits.size() > 1) {
                const QString l = limits.takeLast();
                // The limit goes in before the parenthesis, so it ends the inner select and not
                // the outer one.
                if (!l.isEmpty()) out += QStringLiteral(" LIMIT ") + l;
            }
            out += c;
            continue;
        }
        if (wordAt(sql, i, QLatin1String("isnull"))) {
            int j = i + 6;
            while (j < sql.size() && sql[j] == u' ') ++j;
            if (j < sql.size() && sql[j] == u'(') {
                out += QStringLiteral("COALESCE");
                // Five letters here and one by the loop skip "isnull"; the parenthesis is then
                // handled as usual, so the arguments are rewritten too.
                i += 5;
                continue;
            }
        }
        if (wordAt(sql, i, QLatin1String("getdate"))) {
            int j = i + 7;
            while (j < sql.size() && sql[j] == u' ') ++j;
            if (j + 1 < sql.size() && sql[j] == u'(') {
                int k = j + 1;
                while (k < sql.size() && sql[k] == u' ') ++k;
                if (k < sql.size() && sql[k] == u')') {
                    out += d.currentTimestamp();
                    // Jumps to the closing parenthesis, so neither of the pair touches the limits
                    // stack.
                    i = k;
                    continue;
                }
            }
        }
        if (wordAt(sql, i, QLatin1String("top")) && i + 3 < sql.size() && sql[i + 3] == u' ') {
            // Only right after "select".
            const QString before = out.trimmed();
            // Looks at the text already written, so a column or alias called top elsewhere stays
            // as it is.
            if (before.endsWith(QLatin1String("select"), Qt::CaseInsensitive)) {
                int j = i + 3;
                while (j < sql.size() && sql[j] == u' ') ++j;
                int k = j;
                while (k < sql.size() && sql[k].isDigit()) ++k;
                if (k > j && k < sql.size() && sql[k] == u' ') {
                    // Stored for the parenthesis now open, so a top in a subselect does not limit
                    // the outer statement.
                    limits.last() = sql.mid(j, k - j);
                    i = k; // the blank after the number is kept by the select's own blank
                    continue;
                }
            }
        }
        out += c;
    }
    if (!limits.first().isEmpty()) out += QStringLiteral(" LIMIT ") + limits.first();
    return out;
}

// The gate for free SQL from a layout: kriterLookup drops a filter that is refused, while a
// refused column expression makes SorguYap stop with a message.
bool mrsGuvenliIfade(const QString& text)
{
    return detail::isSelfContainedCondition(text);
}

// --- Footers --------------------------------------------------------------------------------

QString mrsSaatMetni(const QVariant& gun)
{
    if (gun.isNull() || !gun.isValid() || gun.toString().isEmpty()) return QString();
    // The value is in days. Rounding the whole to minutes before splitting avoids a result like
    // 1:60; 1.5 days are 2160 minutes and print as "36:00", so the hours run past 24.
    const qint64 minutes = qRound64(gun.toDouble() * 24 * 60);
    const qint64 h = minutes / 60, m = std::llabs(minutes % 60);
    return QStringLiteral("%1:%2").arg(h, 2, 10, QLatin1Char('0')).arg(m, 2, 10, QLatin1Char('0'));
}

// No setting gives an empty format, which leaves the choice to the caller; 2 gives ",0.00", and 0
// or less gives ",0".
QString mrsSayiFormati(const std::optional<int>& dec)
{
    if (!dec) return QString();
    return *dec > 0 ? QStringLiteral(",0.") + QString(*dec, u'0') : QStringLiteral(",0");
}

QString mrsSayiMetni(double v, const std::optional<int>& dec)
{
    const QString f = mrsSayiFormati(dec);
    // Without a setting the number is shown with no decimals.
    return DataSetModel::displayText(v, u'F', f.isEmpty() ? QStringLiteral(",0") : f);
}

} // namespace vx
