#include "core/u4genel.h"

#include "core/dataset/field.h"
#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/db/sqltext.h"
#include "core/db/turkish.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/u4yetki.h"

namespace vx {

namespace {



// Day 0 of the original date arithmetic, which a blank date stands for.
const QDateTime kDayZero(QDate(1899, 12, 30), QTime(0, 0));

QDateTime orDayZero(const QDateTime& d)
{
    return d.isValid() ? d : kDayZero;
}

// The text a value reads as, the same on both engines (PostgreSQL hands dates back typed).
QString valueText(const QVariant& v)
{
    // NULL is tested first, so a typed but null date reads as empty text and does not reach the
    // date formatting.
    if (v.isNull()) return QString();
    if (v.typeId() == QMetaType::QDateTime) return canonicalDateText(v.toDateTime());
    if (v.typeId() == QMetaType::QDate) return canonicalDateText(QDateTime(v.toDate(), QTime(0, 0)));
    return v.toString();
}

} // namespace

// --- Database access --------------------------------------------------------------

void u4DegerOkuBag(const QString& Table, const QString& FieldExpr, const QString& Where, QVariant& Value,
                   Database& Connection, const Params& Values)
{
    // Table, FieldExpr and Where are pasted in as SQL; only Values is bound. There is no ORDER BY,
    // so when several rows match, the database decides which one is read. The condition should
    // identify one row, or the expression should be an aggregate.
    QString sql = QStringLiteral("SELECT ") + FieldExpr + QStringLiteral(" AS FLD FROM ") + Table;
    if (!Where.trimmed().isEmpty()) sql += QStringLiteral("\n where ") + Where;
    // On its own line, so a condition that ends in a comment cannot swallow it.
    sql += QStringLiteral("\nLIMIT 1");
    Query q(Connection, sql);
    q.bind(Values).exec();
    // Value ends up holding text, even for a number. A missing row and a NULL look the same to the
    // caller: max() over no rows gives empty text, while count(*) gives "0".
    Value = q.next() ? valueText(q.value(0)) : QString();
}

QString u4DegerOkuBag(const QString& Table, const QString& FieldExpr, const QString& Where, Database& Connection)
{
    return u4DegerOkuBag(Table, FieldExpr, Where, Params{}, Connection);
}

QString u4DegerOkuBag(const QString& Table, const QString& FieldExpr, const QString& Where, const Params& Values,
                      Database& Connection)
{
    QVariant v;
    u4DegerOkuBag(Table, FieldExpr, Where, v, Connection, Values);
    return v.toString();
}

QString u4DegerOku(const QString& Table, const QString& FieldExpr, const QString& Where, const Params& Values)
{
    return u4DegerOkuBag(Table, FieldExpr, Where, Values, dbDeri().connection());
}

QString u4KullaniciYetkiKodu()
{
    return u4KullaniciYetkiKoduBag(dbDeri().connection());
}

QString u4KullaniciYetkiKoduBag(Database& Connection)
{
    return u4DegerOkuBag(QStringLiteral("KULLANH"), QStringLiteral("YETKIKODU"), QStringLiteral("KNO=:KNO"),
                         Params{{QStringLiteral("KNO"), session().KullaniciKodu}}, Connection);
}

void u4DegerOku(const QString& Table, const QString& FieldExpr, const QString& Where, QVariant& Value)
{
    u4DegerOkuBag(Table, FieldExpr, Where, Value, dbDeri().connection());
}

QString u4DegerOku(const QString& Table, const QString& FieldExpr, const QString& Where)
{
    return u4DegerOkuBag(Table, FieldExpr, Where, dbDeri().connection());
}

void u4SqlCalistir(const QString& Sql)
{
    dbDeri().connection().exec(Sql);
}

bool u4SqlDene(const QString& Sql)
{
    // Both ways of failing end in the same answer: a no from tryExec and a DbError it raises.
    // Other exceptions still pass through.
    try {
        return dbDeri().connection().tryExec(Sql);
    } catch (const DbError&) {
        return false;
    }
}

void u4OkodEkle(const QString& FALAN, const QString& OKOD, const QString& ACIKLAMA, const QString& USTOKOD)
{
    // This only inserts, so a code that is already there keeps its old ACIKLAMA and USTOKOD. The
    // answer of tryExec is dropped on purpose of the same rule: the caller is not told whether a
    // row was added.
    try {
        dbDeri().connection().tryExec(QStringLiteral("INSERT INTO OKOD (FALAN,OKOD,ACIKLAMA,USTOKOD) VALUES (:FALAN,:OKOD,:ACIKLAMA,:USTOKOD)"),
                       {{QStringLiteral("FALAN"), FALAN},
                        {QStringLiteral("OKOD"), OKOD},
                        {QStringLiteral("ACIKLAMA"), ACIKLAMA},
                        {QStringLiteral("USTOKOD"), USTOKOD}});
    } catch (const DbError&) {
    }
}

Seam<bool(const QString&, const QString&, QString&, QString&)>& queryScreenSeam()
{
    // A function-local static is built on first use, so the code that installs the dialog and
    // u4SorguEkrani reach the same object whatever the start-up order.
    static Seam<bool(const QString&, const QString&, QString&, QString&)> seam("queryScreen");
    return seam;
}

bool u4SorguEkrani(const QString& Table, const QString& Baslik, QString& Where, QString& Top)
{
    // The outputs are emptied first and filled only at the very end; the work in between uses
    // local copies. A cancel, a refused condition or an error while reading the filters therefore
    // leaves both empty.
    Where.clear();
    Top.clear();
    QString condition, limit;
    if (!queryScreenSeam()(Table, Baslik + QStringLiteral(" Sorgu Ekranı"), condition, limit)) return false;

    // The authority filters are joined after the condition: it must not be able to reach past
    // them, so it goes in parentheses and may hold no comment or second statement.
    if (!condition.trimmed().isEmpty()) {
        if (!detail::isSelfContainedCondition(condition)) {
            u4Uyari(QStringLiteral("Sorgu koşulu kullanılamaz: tırnak dışında açıklama (--, /*), ';' ya da "
                                   "kapanmamış tırnak veya parantez var"));
            // Raised instead of answering no, so that a refusal is not taken for a cancel; the
            // user has already seen the message.
            throw SilentAbort();
        }
    }
    // The table's own field list decides which filters apply. A filter on a column the table lacks
    // would make the list's query fail.
    TableDef def;
    def.fields = readFieldDefs(dbDeri().connection(), Table);
    const auto hasField = [&](const char* name) { return def.field(QLatin1String(name)) != nullptr; };
    // For the administrator the filters are empty: nothing, not even " and ", is appended.
    QStringList filters;
    if (hasField("YETKIKODU")) filters << u4YetkiFiltre(QString());
    if (hasField("KASAKOD")) filters << u4KasaFiltre(QString());
    // With no filter left, the condition goes out exactly as the dialog gave it, without
    // parentheses.
    filters.removeAll(QString());
    if (!filters.isEmpty()) {
        // AND binds tighter than OR: "A=1 OR B=2 and F" would let every row with A=1 past filter
        // F, while "(A=1 OR B=2) and F" does not. A blank condition is left out, as "()" is not
        // valid SQL.
        if (!condition.trimmed().isEmpty()) filters.prepend(u'(' + condition + u')');
        condition = filters.join(QStringLiteral(" and "));
    }
    Where = condition;
    Top = limit;
    return true;
}

void u4SorguDoldur(DataSet&, const QString&)
{
}

// --- SQL literals -----------------------------------------------------------------

QString sqlQuoted(const QString& text)
{
    // For example, KDV'li becomes 'KDV''li'. The outer quotes are included, so the caller must not
    // add its own.
    QString t = text;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

// The canonical date text is what SQLite stores in date columns, and PostgreSQL reads an
// untyped literal of it as a timestamp: one literal serves both engines.
void u4SqlTarih(const QDateTime& Tarih, QString& Sonuc)
{
    // The literal stands for midnight. A column value with a time later on the same day is greater
    // than it, so "<=" with this literal does not cover the whole day.
    Sonuc = sqlQuoted(canonicalDateText(QDateTime(orDayZero(Tarih).date(), QTime(0, 0))));
}

QString u4SqlTarih(const QDateTime& Tarih)
{
    QString s;
    u4SqlTarih(Tarih, s);
    return s;
}

QString u4SqlTarih(const QDate& Tarih)
{
    return u4SqlTarih(Tarih.isValid() ? QDateTime(Tarih, QTime(0, 0)) : QDateTime());
}

void u4SqlTarihSaat(const QDateTime& Tarih, QString& Sonuc)
{
    const QDateTime d = orDayZero(Tarih);
    // Whole seconds: milliseconds would not match what the columns hold.
    Sonuc = sqlQuoted(canonicalDateText(QDateTime(d.date(), QTime(d.time().hour(), d.time().minute(), d.time().second()))));
}

QString u4SqlTarihSaat(const QDateTime& Tarih)
{
    QString s;
    u4SqlTarihSaat(Tarih, s);
    return s;
}

void u4TarihMetin(const QDateTime& Tarih, QString& Sonuc)
{
    // Fixed width with the year first, so these texts sort in date order. An invalid date gives
    // 18991230.
    Sonuc = orDayZero(Tarih).date().toString(QStringLiteral("yyyyMMdd"));
}

QString u4TarihMetin(const QDateTime& Tarih)
{
    QString s;
    u4TarihMetin(Tarih, s);
    return s;
}

void u4AlanSqlDeger(const Field& Alan, QString& Sonuc)
{
    // Chooses the literal by the field's type code; a type other than I, F or D is written as
    // quoted text. The result is never the word NULL: an empty field comes out as whatever its
    // accessor returns.
    if (Alan.DataType == u'I') {
        Sonuc = QString::number(Alan.asInteger());
    } else if (Alan.DataType == u'F') {
        // 'g' with 15 digits is the general format, always with a point.
        Sonuc = QString::number(Alan.asFloat(), 'g', 15);
    } else if (Alan.DataType == u'D') {
        u4SqlTarihSaat(Alan.asDateTime(), Sonuc);
    } else {
        Sonuc = sqlQuoted(Alan.asString());
    }
}

QString u4AlanSqlDeger(const Field& Alan)
{
    QString s;
    u4AlanSqlDeger(Alan, s);
    return s;
}

// --- Code checks ------------------------------------------------------------------

bool u4ProjeNoKontrol(double PRJNO)
{
    // 0 stands for "no project" and passes without a query.
    if (PRJNO == 0) return true;
    Query q(dbDeri().connection(), QStringLiteral("select KODU from TEKPROJE where PRJNO=:PRJNO"));
    q.bind(QStringLiteral("PRJNO"), PRJNO);
    q.exec();
    if (q.next()) return true;
    u4Uyari(QStringLiteral("Proje no bulunamadı"));
    return false;
}

bool u4MasrafKodKontrol(const QString& MASKOD)
{
    // A row that names this code as its USTMASKOD means the code has children, and only codes
    // without children are accepted. A code unknown to the table has none either, so it passes as
    // well.
    if (MASKOD.isEmpty()) return true;
    Query q(dbDeri().connection(), QStringLiteral("select MASKOD from KASAMASRAF where USTMASKOD=:MASKOD"));
    q.bind(QStringLiteral("MASKOD"), MASKOD);
    q.exec();
    if (!q.next()) return true;
    u4Uyari(QStringLiteral("Alt seviye masraf kodu giriniz"));
    return false;
}

bool u4HesapKodKontrol(const QString& HESAPKODU, bool ShowMessage)
{
    if (HESAPKODU.trimmed().isEmpty()) return true;
    Query q(dbDeri().connection(), QStringLiteral("select ALT from MHHESAPPLANVIEW where HESAPKODU=:HESAPKODU"));
    q.bind(QStringLiteral("HESAPKODU"), HESAPKODU);
    q.exec();
    // The account must exist and carry the mark X, so an unknown code fails here, unlike in
    // u4MasrafKodKontrol. With ShowMessage off the caller gets the same answer without a warning.
    if (q.next() && q.value(0).toString() == QLatin1String("X")) return true;
    if (ShowMessage) u4Uyari(QStringLiteral("Alt seviye hesap kodu giriniz\r\n") + HESAPKODU);
    return false;
}

bool u4IsGunu(const QDate& Tarih)
{
    Query q(dbDeri().connection(), QStringLiteral("select ISGUN from CALGUN where TARIH=:TARIH"));
    q.bind(QStringLiteral("TARIH"), Tarih);
    q.exec();
    return q.next() && q.value(0).toString() == QLatin1String("E");
}

bool u4IsGunu(const QDateTime& Tarih)
{
    // The time is dropped so that the lookup compares by day.
    return u4IsGunu(Tarih.date());
}

void u4ArzEkranNo(const QString&, QString& EkranNo)
{
    EkranNo = QStringLiteral("0027");
}

QString u4ArzEkranNo(const QString& FisTuru)
{
    QString s;
    u4ArzEkranNo(FisTuru, s);
    return s;
}

// --- Text helpers -----------------------------------------------------------------

void u4BuyukHarf(const QString& Metin, QString& Sonuc)
{
    Sonuc = turkishUpper(Metin);
}

QString u4BuyukHarf(const QString& Metin)
{
    return turkishUpper(Metin);
}

void u4Tamamla(const QString& Text, const QString& Pad, int Length, bool PadLeft, bool Cut, QString& Result)
{
    QString t = Text;
    // The cut keeps the start of the text, even when padding goes on the left. QString::left()
    // returns the whole string for a negative count, so qMax() is what makes a negative Length
    // give an empty text.
    if (Cut && t.size() > Length) t = t.left(qMax(Length, 0));
    const qsizetype missing = Length - t.size();
    // Pad is repeated once per missing character, so "7" padded left with "0" to 3 gives "007". A
    // Pad of two characters would overshoot: two missing places add four characters.
    const QString fill = missing > 0 ? Pad.repeated(missing) : QString();
    Result = PadLeft ? fill + t : t + fill;
}

QString u4Tamamla(const QString& Text, const QString& Pad, int Length, bool PadLeft, bool Cut)
{
    QString s;
    u4Tamamla(Text, Pad, Length, PadLeft, Cut, s);
    return s;
}

bool u4EmailKontrol(const QString& Adres)
{
    // An address that was not filled in is accepted; a caller that requires one must test for that
    // itself.
    if (Adres.trimmed().isEmpty()) return true;
    const qsizetype at = Adres.indexOf(u'@');
    // Covers both a missing @ (-1) and one with nothing before it (0).
    if (at < 1) return false;
    if (!Adres.mid(at + 1).contains(u'.')) return false;
    const qsizetype dot = Adres.indexOf(u'.');
    return dot >= 0 && !Adres.mid(dot + 1).isEmpty();
}

int u4NoktaSay(const QString& Metin)
{
    return int(Metin.count(u'.'));
}

void u4AyAdi(int Ay, QString& Ad)
{
    static const char* const names[] = {"OCAK",   "SUBAT",   "MART", "NISAN", "MAYIS",  "HAZIRAN",
                                        "TEMMUZ", "AGUSTOS", "EYLUL", "EKIM", "KASIM", "ARALIK"};
    // The returning overload starts from an empty string, so a number outside 1 to 12 gives empty
    // text there.
    if (Ay >= 1 && Ay <= 12) Ad = QString::fromLatin1(names[Ay - 1]);
}

QString u4AyAdi(int Ay)
{
    QString s;
    u4AyAdi(Ay, s);
    return s;
}

void u4TelefonDuzenle(const QString& Telefon, QString& Sonuc)
{
    // Set first, so a number of unexpected length comes back exactly as typed, outer blanks
    // included.
    Sonuc = Telefon;
    QString digits = Telefon.trimmed();
    // Only these separators are removed; other characters, such as "+" or parentheses, stay and
    // count toward the length.
    for (const QChar c : {u' ', u'/', u'\\', u'-'}) digits.remove(c);
    if (digits.size() < 7 || digits.size() > 11) return;
    // Padding to 11 places fixes the groups at 4, 3, 2 and 2. "5551234" becomes "----5551234" and
    // then "---- 555 12 34". Since dashes and blanks are stripped above, formatting that result
    // again gives the same text.
    digits = digits.rightJustified(11, u'-');
    Sonuc = digits.mid(0, 4) + u' ' + digits.mid(4, 3) + u' ' + digits.mid(7, 2) + u' ' + digits.mid(9, 2);
}

QString u4TelefonDuzenle(const QString& Telefon)
{
    QString s;
    u4TelefonDuzenle(Telefon, s);
    return s;
}

} // namespace vx
