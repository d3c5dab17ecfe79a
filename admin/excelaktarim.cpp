/*
 * Imports pasted cells into a database table and stores column layouts as named templates.
 * AktarimTablosu keeps the cells as text, with every row as wide as the list of names. excelAktar
 * checks rights, names, keys, required fields and cell values, asks for confirmation, and then
 * writes all rows in one transaction; a failed check warns and aborts before anything is written.
 * Templates have a head row in EXIMPM and one EXIMPD row per column, tied together by MREFNO.
 */
#include "admin/excelaktarim.h"

#include "framework/formregistry.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dict/tabledef.h"
#include "core/params.h"
#include "core/session.h"
#include "core/typedvalue.h"
#include "core/u4genel.h"
#include "core/u4kur.h"
#include "core/u4numara.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

#include <optional>

namespace vx {

namespace {

const QString kStok = QStringLiteral("STOK");
const QString kBakiye = QStringLiteral("STOKBAKIYE");

bool sameName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Doesn't return: callers carry on after it as if the refused case were excluded.
[[noreturn]] void refuse(const QString& text)
{
    u4Uyari(text);
    Abort();
}

// Numbers and dates as the user's program pasted them, read as anywhere else in the program.
std::optional<double> readNumber(const QString& text)
{
    return readTypedNumber(text);
}

std::optional<qlonglong> readInteger(const QString& text)
{
    return readTypedInteger(text);
}

// Turns an invalid date into an empty optional, so that the three readers can be tested in the
// same way.
std::optional<QDateTime> readDate(const QString& text)
{
    const QDateTime d = readTypedDateTime(text);
    if (!d.isValid()) return std::nullopt;
    return d;
}

bool isPhone(const QString& field)
{
    static const QStringList phones = {"TELEFON", "TELEFON2", "CEPTEL", "CEPTEL2", "FAX"};
    return phones.contains(field.trimmed().toUpper());
}

// A column as the statements use it: its field and what the dictionary says of it.
struct Column {
    QString name; // trimmed
    QChar type;   // F I D T C V, or another letter read as text
    int width = 0;
    bool balance = false; // STOKBAKIYE of STOK: not a field
};

// Converts a cell to the type of its column. The fallbacks serve blank cells, since excelAktar has
// already refused unreadable ones: a blank number is stored as 0, a blank date as today at
// midnight. Key lookups and writes both go through here, so a row is searched for under the same
// value it is stored with.
QVariant bindValue(const Column& c, const QString& cell)
{
    switch (c.type.unicode()) {
    case 'F': return readNumber(cell).value_or(0.0);
    case 'I': return readInteger(cell).value_or(0);
    case 'D': return readDate(cell).value_or(QDateTime(QDate::currentDate(), QTime()));
    case 'T': return cell;
    case 'C':
    case 'V': {
        // Cut to the field's width, where 0 means no limit: "ABCDEF" with width 4 becomes "ABCD".
        // Phone fields are formatted after the cut.
        QString v = c.width > 0 ? cell.left(c.width) : cell;
        if (isPhone(c.name)) v = u4TelefonDuzenle(v);
        return v;
    }
    default: return cell;
    }
}

// Finds the fields of the index marked as primary key in the dictionary. The caller must refuse an
// empty list, since the where clauses are built from it.
QStringList keyFieldsOf(Database& db, const QString& T)
{
    Query q(db, QStringLiteral("select ALANADI from YINDFIELD F where DOSYA=:DOSYA and "
                               "(select PK from YIND X where X.IKOD=F.IKOD)='T'"));
    q.bind(QStringLiteral("DOSYA"), T);
    q.exec();
    QStringList keys;
    while (q.next()) keys << q.value(0).toString().trimmed();
    return keys;
}

// Starting values for required STOK columns missing from the paste. A field not listed gives an
// empty text, which the user has to fill in.
QString stokDefault(const QString& field)
{
    static const QHash<QString, QString> defaults = {
        {"BIRIM", "ADET"}, {"STOKTIPI", "M"}, {"SATFIYAT", "0"}, {"SATPCNS", "L"},
        {"GIRFIYAT", "0"}, {"GIRPCNS", "L"},  {"MALPCNS", "L"}};
    return defaults.value(field.trimmed().toUpper());
}

// Books the balance of an imported item as a stock movement. Price, currency, unit and KDV are
// read from the STOK row just written, so they are right even when the paste had no such columns.
// It runs on the caller's connection and so inside its transaction.
void addOpeningMovement(Database& db, const QString& stokkod, double balance)
{
    Query item(db, QStringLiteral("select * from STOK where STOKKOD=:STOKKOD"));
    item.bind(QStringLiteral("STOKKOD"), stokkod);
    item.exec();
    if (!item.next()) return;
    const QDateTime today = session().OturumTarihi;
    const double price = item.value(QStringLiteral("GIRFIYAT")).toDouble();
    const QString currency = item.text(QStringLiteral("GIRPCNS"));
    const QString local = session().DovizKodlari[0];
    const double amount = balance * price;
    double amountLocal = amount;
    double rate = 1;
    // In local currency the amount is kept and the rate is 1: a balance of 10 at price 25 gives
    // 250 for both TUTAR and TUTARTL. Other currencies are converted for the session date.
    if (currency != local) {
        amountLocal = u4DovizCevir(currency, local, true, today, amount, 0, 0, 0, 0);
        rate = u4GunlukKurOku(currency, today);
    }
    const double refno = u4NumaraAlBag(QStringLiteral("SHREFNO"), QStringLiteral("STOKHAR"), QStringLiteral("REFNO"), db);
    db.exec(QStringLiteral("insert into STOKHAR (REFNO,MD,FISNO,FISTURU,TARIH,GC,KAYNAK,DEPOKOD,STOKKOD,BIRIM,BCARPAN,"
                           "MIKTAR,FIYAT,TUTAR,TUTARTL,DOVKUR,ACIKLAMA,DOVKOD,KDV,ISKONTO,ISKONTO2,ISKONTO3,REFNOK) "
                           "values (:REFNO,:MD,:FISNO,:FISTURU,:TARIH,:GC,:KAYNAK,:DEPOKOD,:STOKKOD,:BIRIM,:BCARPAN,"
                           ":MIKTAR,:FIYAT,:TUTAR,:TUTARTL,:DOVKUR,:ACIKLAMA,:DOVKOD,:KDV,:ISKONTO,:ISKONTO2,:ISKONTO3,"
                           ":REFNOK)"),
            {{QStringLiteral("REFNO"), refno},
             {QStringLiteral("MD"), QStringLiteral("M")},
             {QStringLiteral("FISNO"), 0},
             {QStringLiteral("FISTURU"), QStringLiteral("Alış")},
             {QStringLiteral("TARIH"), today},
             {QStringLiteral("GC"), QStringLiteral("G")},
             {QStringLiteral("KAYNAK"), QStringLiteral("S")},
             {QStringLiteral("DEPOKOD"), u4ParamOku(QStringLiteral("STK_DEPO"))},
             {QStringLiteral("STOKKOD"), stokkod},
             {QStringLiteral("BIRIM"), item.text(QStringLiteral("BIRIM"))},
             {QStringLiteral("BCARPAN"), 1},
             {QStringLiteral("MIKTAR"), balance},
             {QStringLiteral("FIYAT"), price},
             {QStringLiteral("TUTAR"), amount},
             {QStringLiteral("TUTARTL"), amountLocal},
             {QStringLiteral("DOVKUR"), rate},
             {QStringLiteral("ACIKLAMA"), QStringLiteral("Data Aktarım")},
             {QStringLiteral("DOVKOD"), currency},
             {QStringLiteral("KDV"), item.value(QStringLiteral("KDV"))},
             {QStringLiteral("ISKONTO"), 0},
             {QStringLiteral("ISKONTO2"), 0},
             {QStringLiteral("ISKONTO3"), 0},
             {QStringLiteral("REFNOK"), 0}});
}

} // namespace

// One unnamed column and one empty row are the smallest table, so the grid has a cell to work in.
void AktarimTablosu::sifirla()
{
    alanlar = QStringList{QString()};
    satirlar = {QStringList{QString()}};
}

void AktarimTablosu::sablondan(const QStringList& fields)
{
    alanlar = fields.isEmpty() ? QStringList{QString()} : fields;
    satirlar = {QStringList(alanlar.size())};
}

// Replaces the rows with tab-separated text. The first line fixes the number of columns, and
// existing names are kept from the left: with names A, B, C, two pasted columns keep A and B,
// while four give A, B, C and an unnamed one. False means there was no line, and nothing has
// changed.
bool AktarimTablosu::yapistir(const QString& text)
{
    QString t = text;
    // The pair is replaced first; otherwise each CR LF would become two line ends.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    QStringList lines = t.split(u'\n');
    // A closing line end leaves one empty piece after the split, which isn't a row. An empty text
    // leaves nothing at all.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.isEmpty()) return false;
    // Two tabs in the first line mean three columns.
    const int columns = int(lines.first().count(u'\t')) + 1;
    QStringList names = alanlar.mid(0, columns);
    while (names.size() < columns) names << QString();
    alanlar = names;
    satirlar.clear();
    for (const QString& line : lines) {
        // Lines of only tabs and spaces are skipped. The test works on a copy because remove()
        // changes the string.
        if (QString(line).remove(u'\t').trimmed().isEmpty()) continue;
        // Longer lines are cut and shorter ones padded, which keeps all rows as wide as the names.
        QStringList cells = line.split(u'\t').mid(0, columns);
        while (cells.size() < columns) cells << QString();
        satirlar << cells;
    }
    // When all lines were blank one empty row stays, because later code reads row 0.
    if (satirlar.isEmpty()) satirlar << QStringList(columns);
    return true;
}

// Extends the names and every row together; adding to only one of them would break the equal
// widths.
void AktarimTablosu::sutunEkle(const QString& field, const QString& value)
{
    alanlar << field;
    for (QStringList& r : satirlar) r << value;
}

// The last remaining column can't be removed, and an index out of range is ignored.
void AktarimTablosu::sutunSil(int column)
{
    if (sutunSayisi() <= 1 || column < 0 || column >= sutunSayisi()) return;
    alanlar.removeAt(column);
    for (QStringList& r : satirlar) r.removeAt(column);
}

// A null newValue changes the name only. A pointer to an empty text clears the column's cells.
void AktarimTablosu::sutunDuzelt(int column, const QString& field, const QString* newValue)
{
    if (column < 0 || column >= sutunSayisi()) return;
    alanlar[column] = field;
    if (newValue)
        for (QStringList& r : satirlar) r[column] = *newValue;
}

// Returns the first match when a name occurs twice, and -1 when it doesn't occur.
int AktarimTablosu::sutun(const QString& field) const
{
    for (int i = 0; i < alanlar.size(); ++i)
        if (sameName(alanlar.at(i), field)) return i;
    return -1;
}

// Tables that take no import whoever the user is: names that begin with Y, names that end in _LOG,
// and the fixed list. The prefix test is broad, so a new table whose name starts with Y is closed
// as well.
bool aktarimaKapali(const QString& T)
{
    static const QStringList closed = {
        "KULLAN", "KULL",  "PARL2",   "YETKI",    "YETKIH",   "KULLANH", "KULLANHK", "MAILACCOUNT",
        "SERVIS", "PARL",  "NOLAR",   "LOGBILGI", "BELGE",    "BACKUPJOB"};
    const QString t = T.trimmed().toUpper();
    return t.startsWith(u'Y') || t.endsWith(QLatin1String("_LOG")) || closed.contains(t);
}

namespace {

// The module of the form that edits T; blank when no declared form does.
QString moduleOfTable(const QString& T)
{
    // Forms without a module are passed over, so another form on the same table can still supply
    // one.
    for (const DeclaredForm* f : declaredForms())
        if (!f->declaration.module.isEmpty() && f->declaration.table.compare(T.trimmed(), Qt::CaseInsensitive) == 0)
            return f->declaration.module;
    return {};
}

} // namespace

// The closed tables come first and hold even for user 99, who skips the remaining tests. Others
// need a form module for the table, the right to that module and its INS right; a table without a
// module is refused.
bool aktarimYetkisi(const QString& T)
{
    if (aktarimaKapali(T)) return false;
    if (session().KullaniciKodu == QLatin1String("99")) return true;
    const QString modul = moduleOfTable(T);
    return !modul.isEmpty() && u4ModulYetkiKontrol(modul, false) && u4AltYetkiKontrol(modul, QStringLiteral("INS"), false);
}

// Tests the closed tables separately only to give them their own message. Both refusals end in an
// abort, so returning means the import is allowed.
void aktarimYetkiKontrol(const QString& T)
{
    if (aktarimaKapali(T))
        refuse(QStringLiteral("\"") + T.trimmed() + QStringLiteral("\" dosyasına Excel'den aktarım yapılamaz."));
    if (!aktarimYetkisi(T))
        refuse(QStringLiteral("\"") + T.trimmed() + QStringLiteral("\" dosyasına kayıt ekleme yetkiniz yok."));
}

// Lists only the tables this user may import into, so the choice box doesn't offer one that would
// be refused later.
QStringList aktarimTablolari(Database& db)
{
    Query q(db, QStringLiteral("select DOSYA from YDOSYAL order by DOSYA"));
    q.exec();
    QStringList tables;
    while (q.next()) {
        const QString t = q.value(0).toString().trimmed();
        if (aktarimYetkisi(t)) tables << t;
    }
    return tables;
}

QString yontemAdi(AktarimYontemi y)
{
    switch (y) {
    case AktarimYontemi::Silerek: return QStringLiteral("Silerek Aktar");
    case AktarimYontemi::Duzelterek: return QStringLiteral("Düzelterek Aktar");
    case AktarimYontemi::Yenileri: return QStringLiteral("Yenileri Aktar");
    }
    return {};
}

// The difference between the two counts is the rows the chosen method passed over.
QString aktarimSonucMetni(const AktarimSonucu& s)
{
    return QStringLiteral("Aktarım işlemi tamamlandı\r\n\r\nToplam   : ") + QString::number(s.toplam) +
           QStringLiteral("\r\n") + QStringLiteral("Aktarılan : ") + QString::number(s.aktarilan);
}

// The table isn't const because missing required columns are added to it, and the caller should
// show it again even after a refusal. Cheap checks on names come before the cell checks, and the
// first write comes after all of them.
AktarimSonucu excelAktar(Database& db, const QString& T, AktarimTablosu& t, AktarimYontemi yontem,
                         const AktarimIzleyici& izleyici)
{
    const bool stok = sameName(T, kStok);
    const bool duzelterek = yontem == AktarimYontemi::Duzelterek;
    // Repeated here although the dialog checks too, so the engine doesn't depend on its caller.
    aktarimYetkiKontrol(T);
    for (const QString& f : t.alanlar)
        if (f.trimmed().isEmpty()) refuse(QStringLiteral("Alan adı girilmemiş sütun var"));

    // Table and column names go into the statements: only the dictionary's are taken.
    if (!readTableInfo(db, T).listed)
        refuse(QStringLiteral("\"") + T + QStringLiteral("\" dosyası tanımlı değil."));
    const QList<FieldDef> defs = readFieldDefs(db, T);
    // Gives a pointer into defs, valid as long as that list isn't changed, or null for an unknown
    // name.
    const auto defOf = [&defs](const QString& name) -> const FieldDef* {
        for (const FieldDef& d : defs)
            if (sameName(d.name, name)) return &d;
        return nullptr;
    };
    // STOKBAKIYE is let through for STOK although it isn't a field: it is a quantity to be booked
    // as a movement.
    for (const QString& f : t.alanlar)
        if (!defOf(f) && !(stok && sameName(f, kBakiye)))
            refuse(QStringLiteral("\"") + f.trimmed() + QStringLiteral("\" alanı \"") + T +
                   QStringLiteral("\" dosyasında tanımlı değil."));

    const QStringList keys = keyFieldsOf(db, T);
    if (keys.isEmpty())
        refuse(QStringLiteral("\"") + T +
               QStringLiteral("\" dosyasına ait anahtar alan listesi bulunamadı. Lütfen satıcınızla görüşünüz."));
    // Each key needs a column, because the lookup, update and delete of a row are all limited by
    // the keys.
    for (const QString& k : keys)
        if (t.sutun(k) < 0)
            refuse(QStringLiteral("\"") + k +
                   QStringLiteral("\" anahtar alanı bulunamadı. Lütfen Excel'den bu alanla birlikte kopyalayınız"));

    if (duzelterek) {
        // All keys are present by now, so having more columns than keys means there is something
        // to update.
        if (t.sutunSayisi() <= keys.size())
            refuse(QStringLiteral("Düzelterek aktarma işleminde anahtar alanlar haricinde en az 1 sütun daha olmalı"));
    } else {
        // Missing required columns are all added before the refusal, so the user gets them in one
        // go. The run stops after adding even if defaults filled them, and the next attempt goes
        // on from there.
        bool appended = false, unset = false;
        for (const FieldDef& req : defs) {
            if (!req.required) continue;
            const QString field = req.name;
            int c = t.sutun(field);
            if (c < 0) {
                t.sutunEkle(field, stok ? stokDefault(field) : QString());
                c = t.sutunSayisi() - 1;
                appended = true;
            }
            if (t.hucre(0, c).trimmed().isEmpty()) unset = true;
        }
        if (appended) refuse(QStringLiteral("Bazı zorunlu alanlar eklendi, lütfen değer atayınız"));
        if (unset) refuse(QStringLiteral("Bazı zorunlu alanlar için değer atanmamış"));
    }

    // Has one entry per column of t in the same order, so one index serves both columns and cells.
    // The balance column therefore keeps its place here and is skipped later.
    QList<Column> columns;
    for (const QString& f : t.alanlar) {
        Column c{f.trimmed(), QChar(), 0, false};
        if (const FieldDef* d = defOf(f)) {
            // The dictionary's spelling goes into the statements, not the pasted one.
            c.name = d->name;
            // A blank type code gives a null character, which bindValue treats as text.
            c.type = d->typeCode.trimmed().isEmpty() ? QChar() : d->typeCode.trimmed().at(0).toUpper();
            c.width = d->width;
        } else {
            c.balance = true;
            c.type = u'F';
        }
        columns << c;
    }

    // A number or date that is not one would be stored as 0 or today: refused with its place.
    for (int r = 0; r < t.satirlar.size(); ++r)
        for (int c = 0; c < columns.size(); ++c) {
            const QString cell = t.hucre(r, c);
            // Blank cells pass and get bindValue's fallback.
            if (cell.trimmed().isEmpty()) continue;
            const QChar k = columns.at(c).type;
            const bool bad = (k == u'F' && !readNumber(cell)) || (k == u'I' && !readInteger(cell)) ||
                             (k == u'D' && !readDate(cell));
            if (!bad) continue;
            // Rows are counted from 1 for the user: index 4 is reported as row 5.
            refuse(QString::number(r + 1) + QStringLiteral(". satırdaki \"") + columns.at(c).name +
                   QStringLiteral("\" alanının değeri (") + cell.trimmed() +
                   (k == u'D' ? QStringLiteral(") geçerli bir tarih değil.") : QStringLiteral(") geçerli bir sayı değil.")));
        }

    // Any answer but yes aborts, with nothing written to the table.
    if (u4Mesaj(QStringLiteral("Kullanılacak Yöntem :\r\n   ") + yontemAdi(yontem) + QStringLiteral("\r\n\r\n") +
                    QStringLiteral("Aktarım işlemini başlatmak istediğinize emin misiniz?"),
                QStringLiteral("Uyarı"), 1) != mrYes)
        Abort();

    const int balanceColumn = stok ? t.sutun(kBakiye) : -1;
    // An update meets items that already exist, and each would get a further opening movement.
    if (stok && duzelterek && balanceColumn >= 0) refuse(QStringLiteral("STOKBAKIYE alanını kaldırınız."));

    const Dialect& d = db.dialect();
    const QString table = d.quoteIdent(T.trimmed());
    QStringList names, values, sets;
    // Names and placeholders are filled in step, so they pair up. Columns STOKKOD and BIRIM give,
    // quoting aside, "(STOKKOD,BIRIM) values (:STOKKOD,:BIRIM)".
    for (const Column& c : columns) {
        if (c.balance) continue;
        names << d.quoteIdent(c.name);
        values << u':' + c.name;
        sets << d.quoteIdent(c.name) + QStringLiteral("=:") + c.name;
    }
    QStringList keyTerms;
    QList<int> keyColumns;
    for (const QString& k : keys) {
        const int c = t.sutun(k);
        keyColumns << c;
        keyTerms << d.quoteIdent(columns.at(c).name) + QStringLiteral("=:") + columns.at(c).name;
    }
    // Never empty, since a table without keys was refused above. Without these terms the delete
    // and update would hit the whole table.
    const QString where = QStringLiteral(" where ") + keyTerms.join(QStringLiteral(" and "));
    const QString insertSql = QStringLiteral("insert into ") + table + QStringLiteral(" (") + names.join(u',') +
                              QStringLiteral(") values (") + values.join(u',') + u')';
    // The keys are set as well, to the values they were matched by, so one parameter list serves
    // both the set part and the where part.
    const QString updateSql = QStringLiteral("update ") + table + QStringLiteral(" set ") + sets.join(u',') + where;
    const QString countSql = QStringLiteral("select count(*) from ") + table + where;
    const QString deleteSql = QStringLiteral("delete from ") + table + where;
    const int stokkodColumn = stok ? t.sutun(QStringLiteral("STOKKOD")) : -1;
    const int birimColumn = stok ? t.sutun(QStringLiteral("BIRIM")) : -1;

    AktarimSonucu result;
    result.toplam = int(t.satirlar.size());
    // One step more than there are rows: 3 rows give a range of 0 to 4, and the bar stands at 3
    // when the loop ends.
    if (izleyici.basla) izleyici.basla(int(t.satirlar.size()) + 1);
    {
        // The panel goes whatever happens; an error rolls back every row written so far.
        struct Finish {
            const AktarimIzleyici& i;
            ~Finish()
            {
                if (i.bitir) i.bitir();
            }
        } finish{izleyici};
        // One transaction covers all rows: an error at row 50 also undoes rows 1 to 49. It is
        // declared after finish and so destroyed before it, which means the rollback is over when
        // the panel goes.
        Transaction tr(db);
        for (int r = 0; r < t.satirlar.size(); ++r) {
            Params keyParams, all;
            for (int c : keyColumns) keyParams.emplace_back(columns.at(c).name, bindValue(columns.at(c), t.hucre(r, c)));
            for (int c = 0; c < columns.size(); ++c)
                if (!columns.at(c).balance) all.emplace_back(columns.at(c).name, bindValue(columns.at(c), t.hucre(r, c)));
            // The count also sees rows written earlier in this run. If a new key occurs twice,
            // Yenileri inserts the first and skips the second, while Silerek replaces the first
            // with the second.
            bool exists = db.scalar(countSql, keyParams).toLongLong() > 0;
            if (yontem == AktarimYontemi::Silerek && exists) {
                db.exec(deleteSql, keyParams);
                // Sends the row on to the insert branch below.
                exists = false;
            }
            bool written = false;
            // Updates need an existing row and inserts a free key. What is left, an unknown key
            // when updating or a known one when adding, writes nothing and isn't counted.
            if (exists && duzelterek) {
                db.exec(updateSql, all);
                written = true;
            } else if (!exists && !duzelterek) {
                db.exec(insertSql, all);
                written = true;
            }
            if (written) {
                ++result.aktarilan;
                if (stok) {
                    // Taken through bindValue so that the code is cut like the stored one; the raw
                    // cell might not find its STOK row.
                    const QString stokkod = bindValue(columns.at(stokkodColumn), t.hucre(r, stokkodColumn)).toString();
                    const QString birim = birimColumn >= 0
                                              ? bindValue(columns.at(birimColumn), t.hucre(r, birimColumn)).toString()
                                              : QString();
                    const Params unit{{QStringLiteral("STOKKOD"), stokkod}, {QStringLiteral("BIRIM"), birim}};
                    // The item's unit gets a STOKBIRIM row with multiplier 1 unless it has one, so
                    // importing an item again doesn't duplicate it. A blank or missing unit adds
                    // nothing.
                    if (!birim.trimmed().isEmpty() &&
                        db.scalar(QStringLiteral("select count(*) as CNT from STOKBIRIM where STOKKOD=:STOKKOD and BIRIM=:BIRIM"),
                                  unit)
                                .toLongLong() == 0) {
                        Params p = unit;
                        p.emplace_back(QStringLiteral("BCARPAN"), 1);
                        db.exec(QStringLiteral("insert into STOKBIRIM (STOKKOD,BIRIM,BCARPAN) values (:STOKKOD,:BIRIM,:BCARPAN)"),
                                p);
                    }
                    if (balanceColumn >= 0) {
                        const double balance = readNumber(t.hucre(r, balanceColumn)).value_or(0.0);
                        // Zero, negative and blank balances create no movement.
                        if (balance > 0) addOpeningMovement(db, stokkod, balance);
                    }
                }
            }
            // Called for skipped rows too, because the bar counts rows read rather than rows
            // written.
            if (izleyici.ilerle) izleyici.ilerle();
        }
        tr.commit();
    }
    // Shown after the block, when the data is committed and the panel has been taken down.
    u4Uyari(aktarimSonucMetni(result));
    return result;
}

QStringList sablonAdlari(Database& db)
{
    Query q(db, QStringLiteral("select BASLIK from EXIMPM order by BASLIK"));
    q.exec();
    QStringList names;
    while (q.next()) names << q.value(0).toString();
    return names;
}

QString sablonDosyasi(Database& db, const QString& baslik)
{
    return db.scalar(QStringLiteral("select DOSYA from EXIMPM where BASLIK=:BASLIK"), {{QStringLiteral("BASLIK"), baslik}})
        .toString();
}

// REFNO keeps the column order: sablonKaydet draws one number per column from left to right, and
// this relies on the numbers rising.
QStringList sablonAlanlari(Database& db, const QString& baslik)
{
    Query q(db, QStringLiteral("select SADI from EXIMPD where MREFNO=(select MREFNO from EXIMPM where BASLIK=:BASLIK) "
                               "order by REFNO"));
    q.bind(QStringLiteral("BASLIK"), baslik);
    q.exec();
    QStringList fields;
    while (q.next()) fields << q.value(0).toString();
    return fields;
}

// Saves the column names, not the rows. baslik goes in as the suggested name and takes the new one
// only on success. A blank name, a declined overwrite or a database error gives a warning and
// false.
bool sablonKaydet(Database& db, const QString& T, const AktarimTablosu& t, QString& baslik)
{
    for (const QString& f : t.alanlar)
        if (f.trimmed().isEmpty()) refuse(QStringLiteral("Alan adı girilmemiş sütun var"));
    QString value = baslik, name;
    u4InputBox(QStringLiteral("Şablon Adı"), QStringLiteral("Şablonun adını yazınız."), value, false, false, name);
    const QString failed = QStringLiteral("Şablon kaydedilemedi.");
    if (name.trimmed().isEmpty()) {
        u4Uyari(failed);
        return false;
    }
    const Params byName{{QStringLiteral("BASLIK"), name}};
    const bool exists = db.scalar(QStringLiteral("select count(*) from EXIMPM where BASLIK=:BASLIK"), byName).toLongLong() > 0;
    if (exists && u4Mesaj(QStringLiteral("Şablon adı mevcut üzerine yazılsın mı?"), QStringLiteral("Uyarı"), 1) != mrYes) {
        u4Uyari(failed);
        return false;
    }
    // Removing the old template and writing the new one share a transaction, so a failure leaves
    // the old one in place.
    try {
        Transaction tr(db);
        if (exists) {
            // Columns go first, because their head number is looked up through the EXIMPM row
            // deleted next.
            db.exec(QStringLiteral("delete from EXIMPD where MREFNO in (select MREFNO from EXIMPM where BASLIK=:BASLIK)"),
                    byName);
            db.exec(QStringLiteral("delete from EXIMPM where BASLIK=:BASLIK"), byName);
        }
        const double mrefno = u4NumaraAlBag(QStringLiteral("EXIMPMREFNO"), QStringLiteral("EXIMPM"), QStringLiteral("MREFNO"), db);
        db.exec(QStringLiteral("insert into EXIMPM (MREFNO,DOSYA,BASLIK) values (:MREFNO,:DOSYA,:BASLIK)"),
                {{QStringLiteral("MREFNO"), mrefno}, {QStringLiteral("DOSYA"), T}, {QStringLiteral("BASLIK"), name}});
        for (const QString& f : t.alanlar) {
            const double refno = u4NumaraAlBag(QStringLiteral("EXIMPDREFNO"), QStringLiteral("EXIMPD"), QStringLiteral("REFNO"), db);
            db.exec(QStringLiteral("insert into EXIMPD (REFNO,MREFNO,SADI) values (:REFNO,:MREFNO,:SADI)"),
                    {{QStringLiteral("REFNO"), refno}, {QStringLiteral("MREFNO"), mrefno}, {QStringLiteral("SADI"), f.trimmed()}});
        }
        tr.commit();
    } catch (const SilentAbort&) {
        // An abort is passed on as it is, without the save warning that other errors get.
        throw;
    } catch (const std::exception&) {
        u4Uyari(failed);
        return false;
    }
    baslik = name;
    u4Uyari(QStringLiteral("Şablon Kaydedildi"));
    return true;
}

// Asks first, then finds the template's number by its title; an unknown title gives a warning and
// false. Errors during the deletes aren't caught here and go to the caller.
bool sablonSil(Database& db, const QString& baslik)
{
    if (u4Mesaj(QStringLiteral("Şablonu silmek istediğinize emin misiniz?"), QString(), 1) != mrYes) return false;
    const Params byName{{QStringLiteral("BASLIK"), baslik}};
    const QVariant mrefno = db.scalar(QStringLiteral("select MREFNO from EXIMPM where BASLIK=:BASLIK"), byName);
    if (!mrefno.isValid() || mrefno.isNull()) {
        u4Uyari(QStringLiteral("Şablon silinemedi."));
        return false;
    }
    // Both deletes belong together, or columns could be left without a head row.
    Transaction tr(db);
    db.exec(QStringLiteral("delete from EXIMPD where MREFNO=:MREFNO"), {{QStringLiteral("MREFNO"), mrefno}});
    db.exec(QStringLiteral("delete from EXIMPM where MREFNO=:MREFNO"), {{QStringLiteral("MREFNO"), mrefno}});
    tr.commit();
    return true;
}

} // namespace vx
