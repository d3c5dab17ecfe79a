/*
 * Opens a pick list for a table and returns the chosen record's fields as text. u4listAc adds the
 * default connection and passes the request to u4listAcBaglanti, which lets diyalogSec choose the
 * dialog and runs either a handler plugged into a seam or the general list, Tfu4list. The
 * functions in listac are the parts such a list is made of: the rights filter, the title, the
 * query with its parameters and the result text. Throughout, Result is written only when a dialog
 * reports a choice, so a cancelled list leaves the caller's value alone.
 */
#include "framework/u4listac.h"

#include "core/dataset/dataset.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/sqltext.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/u4yetki.h"
#include "framework/fu4list.h"

namespace vx {

// The seam is created on the first call and shared by all callers, so a handler installed through
// one reference is the one u4listAcBaglanti later runs. The two seams below work the same way.
Seam<bool(Database&, QString&)>& stokAgacListeSeam()
{
    static Seam<bool(Database&, QString&)> seam("stokAgacListe");
    return seam;
}

Seam<bool(const QString&, Database&, QString&)>& hesapPlaniListeSeam()
{
    static Seam<bool(const QString&, Database&, QString&)> seam("hesapPlaniListe");
    return seam;
}

Seam<bool(const ListeAcIstegi&, Database&, QString&)>& klasikListeSeam()
{
    static Seam<bool(const ListeAcIstegi&, Database&, QString&)> seam("klasikListe");
    return seam;
}

namespace listac {

// The two tables with a dialog of their own are settled before any parameter is read. For the rest
// the user's list type decides, with a separate parameter for TEKNIKT; any value but exactly
// "Standart", a blank one included, gives the general list. Table names are compared as they come,
// without trimming or changing case.
Diyalog diyalogSec(const QString& Table)
{
    if (Table.trimmed().isEmpty()) return Diyalog::Yok;
    if (Table == QLatin1String("XSTOKAGAC")) return Diyalog::StokAgaci;
    if (Table == QLatin1String("MHHESAPPLAN")) return Diyalog::HesapPlani;
    const QString tip = u4ParamOku(Table == QLatin1String("TEKNIKT") ? QStringLiteral("U4LISTTIP_TEKN")
                                                                     : QStringLiteral("U4LISTTIP"));
    return tip == QLatin1String("Standart") ? Diyalog::Klasik : Diyalog::Genel;
}

namespace {

QStringList alanAdlari(Database& db, const QString& table)
{
    QStringList names;
    // The dictionary table is tested first because a database without it would make readFieldDefs
    // fail.
    if (db.tableExists(QStringLiteral("YSAHA")))
        for (const FieldDef& f : readFieldDefs(db, table)) names << f.name.toUpper();
    // A view or a table the dictionary does not describe: its columns.
    if (names.isEmpty() && db.tableExists(table)) names = db.columnNames(table);
    return names;
}

// The brackets keep an "or" in the caller's filter from escaping the added condition: "A=1 or B=2"
// with "C=3" becomes "(A=1 or B=2) and C=3". If either side is blank the other is returned
// unchanged.
QString ekle(const QString& filter, const QString& condition)
{
    if (condition.trimmed().isEmpty()) return filter;
    if (filter.trimmed().isEmpty()) return condition;
    return u'(' + filter + QStringLiteral(") and ") + condition;
}

} // namespace

// Narrows the filter to what the user may see, but only by columns the table really has: a
// condition on a missing YETKIKODU or KASAKOD would make the query fail. Where neither applies,
// Filter comes back as it was.
QString yetkiliFiltre(Database& db, const QString& Table, const QString& Filter)
{
    const QString table = Table.trimmed().toUpper();
    // A FROM list ("A X,B Y") has no dictionary of its own.
    if (table.contains(u',') || table.contains(u' ')) return Filter;
    const QStringList names = alanAdlari(db, table);
    QString condition;
    if (names.contains(QLatin1String("YETKIKODU"))) condition = u4YetkiFiltre(QString());
    if (names.contains(QLatin1String("KASAKOD"))) {
        const QString kasa = u4KasaFiltre(QString());
        if (!kasa.isEmpty()) condition = condition.isEmpty() ? kasa : condition + QStringLiteral(" and ") + kasa;
    }
    return ekle(Filter, condition);
}

// Looks up the title of a code family in YOKOD. The family comes from the parameter FALAN when the
// filter is exactly "FALAN=:FALAN", or from a literal at the very start of the filter. Any other
// filter, or a family without a record, gives an empty title.
QString okodBaslik(Database& db, const QString& Filter, const Params& Values)
{
    QString family;
    if (Filter.trimmed().compare(QLatin1String("FALAN=:FALAN"), Qt::CaseInsensitive) == 0) {
        for (const auto& [name, value] : Values)
            if (name.compare(QLatin1String("FALAN"), Qt::CaseInsensitive) == 0) family = value.toString();
        if (family.isEmpty()) return QString();
    } else {
        if (!Filter.left(7).toUpper().startsWith(QLatin1String("FALAN='"))) return QString();
        // The text before the family is 7 characters long. In "FALAN='ABC' and X=1" the closing
        // quote is found at 10, so mid(7, 3) gives ABC. Without a closing quote the rest of the
        // filter is taken.
        const int end = Filter.indexOf(u'\'', 7);
        family = Filter.mid(7, end < 0 ? -1 : end - 7);
    }
    Query q(db, QStringLiteral("select ACIKLAMA from YOKOD where FALAN=:FALAN"));
    q.bind(QStringLiteral("FALAN"), family);
    q.exec();
    return q.next() ? q.value(0).toString().trimmed() : QString();
}

QStringList anahtarAlanlar(Database& db, const QString& Table)
{
    QStringList keys;
    // Without the index table there are simply no known keys, and sahaListesi leaves the field
    // list as given.
    if (!db.tableExists(QStringLiteral("YINDFIELD"))) return keys;
    Query q(db, QStringLiteral("select ALANADI from YINDFIELD WHERE DOSYA=:DOSYA AND IKOD LIKE :LIKE"));
    q.bind(QStringLiteral("DOSYA"), Table);
    q.bind(QStringLiteral("LIKE"), QStringLiteral("PK_%"));
    q.exec();
    while (q.next()) keys << q.value(0).toString().trimmed();
    return keys;
}

// Gives a value to each parameter the statement names and params does not hold yet. Values already
// there win over the caller's fields, and a name used twice is added once, since the first push
// makes it count as bound. A name that neither side knows raises here, with the parameter's name
// in the message, before the query runs.
void parametreDoldur(Database& db, const QString& sql, DataSet* caller, Params& params, const QString& except)
{
    for (const QString& name : db.prepared(sql).names) {
        if (name.compare(except, Qt::CaseInsensitive) == 0) continue;
        bool bound = false;
        for (const auto& p : params) bound = bound || p.first.compare(name, Qt::CaseInsensitive) == 0;
        if (bound) continue;
        Field* f = caller ? caller->FindField(name) : nullptr;
        if (!f) throw DbError(QStringLiteral("Liste koşulundaki %1 parametresinin değeri yok.").arg(name), sql);
        params.push_back({name, f->asString()});
    }
}

// Puts key fields the list lacks in front of it, so the chosen record can still be identified.
// Each goes to the very front: keys A and B with the list C give "B,A,C". A blank list becomes
// "*", which already includes them.
QString sahaListesi(Database& db, const QString& Table, const QString& SahaListesi)
{
    QString list = SahaListesi.trimmed().isEmpty() ? QStringLiteral("*") : SahaListesi;
    if (list != QLatin1String("*"))
        for (const QString& key : anahtarAlanlar(db, Table))
            if (!key.isEmpty() && !list.contains(key)) list = key + u',' + list;
    return list;
}

// Two paths. A given Select text runs as it stands: the search and sort field are ignored, and
// kosul and sira stay empty. Otherwise the statement is put together from table, filter, search
// and order, and kosul and sira also keep its parts for the caller.
ListeSorgusu listeSorgusu(Database& db, const ListeTanimi& t, const QString& AramaAlani, const QString& AramaMetni)
{
    ListeSorgusu s;
    s.params = t.Degerler;
    if (!t.Select.trimmed().isEmpty()) {
        s.sql = t.Select;
        // A select text's parameters take the caller's fields with their types.
        for (const QString& name : db.prepared(s.sql).names) {
            bool bound = false;
            for (const auto& p : s.params) bound = bound || p.first.compare(name, Qt::CaseInsensitive) == 0;
            if (bound) continue;
            Field* f = t.CallerDataSet ? t.CallerDataSet->FindField(name) : nullptr;
            if (!f) throw DbError(QStringLiteral("Liste koşulundaki %1 parametresinin değeri yok.").arg(name), s.sql);
            s.params.push_back({name, f->value()});
        }
        return s;
    }
    // A condition that is always true lets every later one be added with "and", whether or not a
    // filter was given.
    s.kosul = QStringLiteral("1=1");
    if (!t.Filter.trimmed().isEmpty()) s.kosul += QStringLiteral("\nand ") + t.Filter;
    // Of TEKNIKT only the top rows are listed, those without a parent; COALESCE makes a null
    // parent count as blank.
    if (t.Table == QLatin1String("TEKNIKT")) s.kosul += QStringLiteral("\nand COALESCE(USTSISNO,'')=''");
    const QString arama = QString::fromUtf16(kAramaParametresi);
    if (!AramaMetni.isEmpty() && !AramaAlani.isEmpty()) {
        // The searched text matches itself: its % and _ are no wildcards.
        s.kosul += QStringLiteral("\nand ") + AramaAlani + QStringLiteral(" LIKE :") + arama + QString::fromUtf16(detail::kLikeEscape);
        s.params.push_back({arama, u'%' + detail::likeLiteral(AramaMetni) + u'%'});
    }
    s.sira = AramaAlani;
    s.sql = QStringLiteral("select ") + sahaListesi(db, t.Table, t.SahaListesi) + QStringLiteral(" from ") + t.Table
            + QStringLiteral("\nwhere ") + s.kosul;
    if (!AramaAlani.isEmpty()) s.sql += QStringLiteral("\norder by ") + AramaAlani;
    // Must wait until the statement is complete, because the names are read from its text. The
    // search parameter is left out: its value comes from AramaMetni and not from a field of the
    // caller.
    parametreDoldur(db, s.sql, t.CallerDataSet, s.params, arama);
    return s;
}

// Text between two asterisks asks for a search on the server: "*abc*" gives abc. Plain "abc" gives
// an empty string, and so does "**", since more than two characters are needed.
QString sunucuAramasi(const QString& text)
{
    if (text.size() > 2 && text.startsWith(u'*') && text.endsWith(u'*')) return text.mid(1, text.size() - 2);
    return QString();
}

// Builds the answer from one field or from several separated by ";". The separator is written only
// once the result holds something: values x, blank, y give "x;;y", but blank, x, y give "x;y".
QString sonucMetni(const QString& DonusAlanlari, const std::function<QVariant(const QString&)>& deger)
{
    if (!DonusAlanlari.contains(u';')) return deger(DonusAlanlari).toString();
    QString result;
    for (const QString& part : DonusAlanlari.split(u';')) {
        if (part.isEmpty()) continue;
        if (!result.trimmed().isEmpty()) result += u';';
        result += deger(part).toString();
    }
    return result;
}

QString kayitSonucu(const DataSet* Liste, const QString& DonusAlanlari)
{
    // No list, a closed one or one without records gives an empty answer instead of an error; only
    // a field the list lacks raises.
    if (!Liste || !Liste->Active() || Liste->IsEmpty()) return QString();
    return sonucMetni(DonusAlanlari, [Liste](const QString& field) {
        const Field* f = Liste->FindField(field);
        if (!f) throw DbError(QStringLiteral("Listede %1 alanı yok; seçilen kaydın değeri okunamadı.").arg(field));
        return f->isNull() ? QVariant(QString()) : f->value();
    });
}

// Counts TEKNIKT rows whose link to a parent is wrong, for one KODU or, when it is null, for all.
// A parent must exist and be a top row itself. If row 3 points to 2 and 2 points to 1, row 3 is
// counted because its parent has a parent. The separate count(*)=0 test is needed for a missing
// parent, which COALESCE would otherwise make look like a top row.
int tekniktHataliBaglanti(Database& db, const QVariant& Kodu)
{
    QString sql = QStringLiteral("select count(*) as CNT from TEKNIKT T\nwhere 1=1");
    if (!Kodu.isNull()) sql += QStringLiteral("\n  and T.KODU=:KODU");
    sql += QStringLiteral(
        "\n  and COALESCE(USTSISNO,'')<>''"
        "\n  and ((COALESCE((select X.USTSISNO from TEKNIKT X where X.KODU=T.KODU and X.SISNO=T.USTSISNO),'')<>'' or"
        "\n       (select count(*) from TEKNIKT X where X.KODU=T.KODU and X.SISNO=T.USTSISNO)=0))");
    Query q(db, sql);
    if (!Kodu.isNull()) q.bind(QStringLiteral("KODU"), Kodu.toString());
    q.exec();
    return q.next() ? q.value(0).toInt() : 0;
}

} // namespace listac

void u4listAcBaglanti(const ListeAcIstegi& Istek, Database& Connection, QString& Result)
{
    switch (listac::diyalogSec(Istek.Table)) {
    case listac::Diyalog::Yok: return;
    case listac::Diyalog::StokAgaci: {
        // The handler fills a local text, so whatever it writes before reporting false never
        // reaches Result.
        QString kod;
        if (stokAgacListeSeam()(Connection, kod)) Result = kod;
        return;
    }
    case listac::Diyalog::HesapPlani: {
        QString kod;
        if (hesapPlaniListeSeam()(Istek.LayoutCode, Connection, kod)) Result = kod;
        return;
    }
    case listac::Diyalog::Klasik:
        // This seam alone is tested for a handler first: without one the request goes on to the
        // general list below, so the "Standart" setting still opens something.
        if (klasikListeSeam().installed()) {
            QString sonuc;
            if (klasikListeSeam()(Istek, Connection, sonuc)) Result = sonuc;
            return;
        }
        break;
    case listac::Diyalog::Genel: break;
    }
    QString sonuc;
    if (Tfu4list::listele(Istek, Connection, sonuc)) Result = sonuc;
}

void u4listAcBaglanti(const QString& Table, const QString& Filter, const QString& Order, const QString& KeyField,
    const QString& ReturnFields, const QString& SelectText, DataSet* CallerDataSet, const QString& StartText,
    const QString& LayoutCode, const QString& Caption, Database& Connection, QString& Result)
{
    // The members are filled by position, so the order here has to follow the declaration of
    // ListeAcIstegi.
    u4listAcBaglanti(ListeAcIstegi{Table, Filter, Order, KeyField, ReturnFields, SelectText, CallerDataSet, StartText,
                         LayoutCode, Caption},
        Connection, Result);
}

void u4listAc(const ListeAcIstegi& Istek, QString& Result)
{
    u4listAcBaglanti(Istek, dbDeri().connection(), Result);
}

void u4listAc(const QString& Table, const QString& Filter, const QString& Order, const QString& KeyField,
    const QString& ReturnFields, const QString& SelectText, DataSet* CallerDataSet, const QString& StartText,
    const QString& LayoutCode, const QString& Caption, QString& Result)
{
    u4listAcBaglanti(Table, Filter, Order, KeyField, ReturnFields, SelectText, CallerDataSet, StartText, LayoutCode,
        Caption, dbDeri().connection(), Result);
}

QString listColumnLookup(const ColumnLookup& lookup, DataSet& lines, const QString& text)
{
    // The typed text serves twice: as the list's start text and as the preset result, so a
    // cancelled list returns it unchanged. The lines dataset is passed as the caller, whose fields
    // supply parameters named in the filter.
    QString result = text;
    u4listAc(lookup.table, lookup.filter, QString(), lookup.keyField, QString(), QString(), &lines, text, QString(),
        QString(), result);
    return result;
}

} // namespace vx
