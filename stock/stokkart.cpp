/*
 * Rules and SQL behind the save, delete and copy of a stock card, its units and its package
 * components. The functions keep no state of their own; each works on the database and rows it is
 * handed. Checks and writes are separate calls, so the caller runs the check before the write it
 * covers. A failed check either warns and aborts through refuse(), or warns and returns false as
 * paketKontrol and kopyaKoduUygun do. Components go from paketOku into a memory table, through
 * paketKontrol, and back with paketYaz, which replaces the stored set.
 */
#include "stock/stokkart.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/deleteguard.h"
#include "core/u4alan.h"
#include "core/u4log.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

#include <QScopeGuard>
#include <QSet>

namespace vx {

// The match is exact and case-sensitive. Any other value, blank included, takes the last branch,
// which returns an empty code instead of the value passed in. COALESCE there keeps cards whose
// STOKTIPI is NULL in the list, since NULL <> 'P' is not true in SQL.
StockType stockTypeOf(const QString& StokTipi)
{
    if (StokTipi == QLatin1String("P"))
        return {StokTipi, QStringLiteral("Paket Kartları"), QStringLiteral("STOKTIPI = 'P'"), QStringLiteral("0400"),
                QStringLiteral("M_PAKET_KARTLARI")};
    if (StokTipi == QLatin1String("M"))
        return {StokTipi, QStringLiteral("Malzeme Kartları"), QStringLiteral("STOKTIPI = 'M'"), QStringLiteral("0400"),
                QStringLiteral("M_STOK_KARTLARI")};
    if (StokTipi == QLatin1String("H"))
        return {StokTipi, QStringLiteral("Hizmet Kartları"), QStringLiteral("STOKTIPI = 'H'"), QStringLiteral("0398"),
                QStringLiteral("M_STOK_HIZMET")};
    // A card without a type is stored as "M" and listed with every card but packages.
    return {QString(), QStringLiteral("Stok Kartları"), QStringLiteral("COALESCE(STOKTIPI,'') <> 'P'"),
            QStringLiteral("0400"), QStringLiteral("M_STOK_KARTLARI")};
}

namespace {

// Callers have no return after this call: the checks rely on Abort() leaving by an exception, so
// the lines after a refusal are not reached.
[[noreturn]] void refuse(const QString& text)
{
    u4Uyari(text);
    Abort();
}

Params code(const QString& stokKod)
{
    return {{QStringLiteral("STOKKOD"), stokKod}};
}

} // namespace

// Example: a card has base unit AD and a unit KOLI with MBIRIM AD. Saved with KG, its base row
// becomes KG and the MBIRIM of KOLI becomes KG. Saved with KOLI, it is refused, because KOLI is
// already a dependent unit of the card.
void stokBirimDefteri(Database& db, const QString& stokKod, const QString& birim)
{
    const QString any =
        QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM STOKBIRIM WHERE STOKKOD=:STOKKOD) THEN 1 ELSE 0 END");
    // Only a card with no unit rows at all gets one here. The factor is 1, the value
    // stokbirimKontrol demands of a base unit.
    if (db.scalar(any, code(stokKod)).toInt() == 0)
        db.exec(QStringLiteral("INSERT INTO STOKBIRIM (STOKKOD, BIRIM, BCARPAN) VALUES (:STOKKOD, :BIRIM, 1)"),
                {{QStringLiteral("STOKKOD"), stokKod}, {QStringLiteral("BIRIM"), birim}});
    const QVariant base = db.scalar(
        QStringLiteral("SELECT BIRIM FROM STOKBIRIM WHERE STOKKOD=:STOKKOD AND COALESCE(MBIRIM,'')=''"), code(stokKod));
    // The card has units but none with a blank MBIRIM, so there is no base row to rename.
    if (!base.isValid() || base.isNull()) return;
    const QString old = base.toString();
    // The comparison is case-sensitive, so a change from "ad" to "AD" goes on to the updates.
    if (old == birim) return;
    const Params p{{QStringLiteral("STOKKOD"), stokKod}, {QStringLiteral("BIRIM"), birim},
                   {QStringLiteral("ESKI"), old}};
    // The base row itself is not "used": a rename that only changes letter case goes through.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKBIRIM WHERE STOKKOD=:STOKKOD AND BIRIM=:BIRIM "
                                 "AND COALESCE(MBIRIM,'')<>''"),
                  p)
            .toInt()
        > 0)
        refuse(QStringLiteral("Belirtilen birim kullanılmış"));
    // This rename and the re-pointing below belong together: with only one of them done, the
    // dependent units would name a base unit the card does not have. The caller's transaction has
    // to hold both.
    db.exec(QStringLiteral("UPDATE STOKBIRIM SET BIRIM=:BIRIM WHERE STOKKOD=:STOKKOD AND BIRIM=:ESKI "
                           "AND COALESCE(MBIRIM,'')=''"),
            p);
    db.exec(QStringLiteral("UPDATE STOKBIRIM SET MBIRIM=:BIRIM WHERE STOKKOD=:STOKKOD AND COALESCE(MBIRIM,'')<>''"),
            p);
}

// Stops at the first table that uses the code, so the user sees one message at a time. STOKPAKET
// is searched by ALTSTOKKOD: being a component of some package blocks the delete, while the card's
// own components, stored under STOKKOD, do not and are removed by stokSilmeKaydi.
void stokSilmeKontrol(Database& db, const QString& stokKod)
{
    struct Use {
        const char *table, *column, *message;
    };
    static const Use uses[] = {{"STOKHAR", "STOKKOD", "Stok hareket kayıtları var!"},
                               {"STOKPAKET", "ALTSTOKKOD", "Stok Paket elamanı !"},
                               {"TEKHAR", "STOKKOD", "Teklif hareket kayıtları var!"},
                               {"SIPH", "STOKKOD", "Sipariş hareket kayıtları var!"},
                               {"SAYIM", "STOKKOD", "Sayım hareket kayıtları var!"}};
    for (const Use& u : uses)
        if (referencedBy(db, QLatin1String(u.table), QLatin1String(u.column), stokKod))
            refuse(QString::fromUtf8(u.message));
}

// Does not delete the STOK row itself. Tables that this database does not have are skipped. Table
// names cannot be bound as parameters, so they come from the fixed list, while the stock code is
// bound.
void stokSilmeKaydi(Database& db, const QString& stokKod, const QString& cinsi)
{
    for (const char* table : {"STOKBIRIM", "STOKBARKOD", "STOKPAKET", "STOKALT"})
        if (db.tableExists(QLatin1String(table)))
            db.exec(QStringLiteral("DELETE FROM %1 WHERE STOKKOD=:STOKKOD").arg(QLatin1String(table)), code(stokKod));
    // The condition is logged as text, so the code has to be quoted as a literal here instead of
    // being bound.
    u4LogBilgiEkle(QStringLiteral("STOK"), QStringLiteral("D"),
                   QStringLiteral("STOKKOD=") + db.dialect().quoteLiteral(stokKod), QString(),
                   QStringLiteral("Stok Kod: ") + stokKod + QStringLiteral(",Cinsi: ") + cinsi);
}

// --- Package components -----------------------------------------------------------

namespace {

// A field the table does not have counts as 0, so callers need not test for it.
double number(const DataSet& rows, const char* field)
{
    const Field* f = rows.FindField(QLatin1String(field));
    return f ? f->asFloat() : 0;
}

// A field the table does not have is skipped silently.
void put(DataSet& rows, const char* field, const QVariant& v)
{
    if (Field* f = rows.FindField(QLatin1String(field))) f->setValue(v);
}

// Walks every row from the first and comes back to the row it started on.
template <class F>
void eachRow(DataSet& rows, F&& body)
{
    // The body is not called for a closed or empty table.
    if (!rows.Active() || rows.IsEmpty()) return;
    const int at = rows.RecNo();
    rows.DisableControls();
    // The guard also runs when the body throws, so the controls do not stay disabled. The place is
    // kept as a record number, so a body must not add or delete rows.
    const auto back = qScopeGuard([&] {
        rows.setRecNo(at);
        rows.EnableControls();
    });
    // A body that returns false ends the walk early.
    for (rows.First(); !rows.Eof(); rows.Next())
        if (!body()) break;
}

} // namespace

// Two passes are needed, because a share can only be worked out once the totals are complete.
// Example: rows of 2 × 10 and 1 × 30 give a sale total of 50 and ORAN values of 0.4 and 0.6.
PackageTotals paketOranlari(DataSet& rows)
{
    PackageTotals t;
    // Values still being typed are posted first, so that they count in the totals.
    if (rows.State() == DataSetState::Edit || rows.State() == DataSetState::Insert) rows.Post();
    eachRow(rows, [&] {
        t.sale += number(rows, "MIKTAR") * number(rows, "FIYAT");
        t.purchase += number(rows, "MIKTAR") * number(rows, "ALISFIYAT");
        return true;
    });
    // The shares are read-only to the user and are written with the events held.
    const auto quiet = rows.suspendEvents();
    eachRow(rows, [&] {
        rows.Edit();
        const double miktar = number(rows, "MIKTAR");
        // A total of 0, as when no prices are entered, gives shares of 0 instead of a division by
        // zero.
        put(rows, "ORAN", t.sale != 0 ? miktar * number(rows, "FIYAT") / t.sale : 0.0);
        put(rows, "ALISORAN", t.purchase != 0 ? miktar * number(rows, "ALISFIYAT") / t.purchase : 0.0);
        rows.Post();
        return true;
    });
    return t;
}

// Ends at the first failing row, but that row may raise several warnings, for example for a
// repeated code with quantity 0. An empty table passes.
bool paketKontrol(Database& db, DataSet& rows)
{
    bool failed = false;
    QSet<QString> earlier;
    eachRow(rows, [&] {
        const QString kod = rows.FieldByName(QStringLiteral("ALTSTOKKOD")).asString();
        const QString tip =
            db.scalar(QStringLiteral("SELECT STOKTIPI FROM STOK WHERE STOKKOD=:STOKKOD"), code(kod)).toString();
        if (tip == QLatin1String("P")) {
            u4Uyari(QStringLiteral("Paket stok elemanı bir paket kodu olamaz"));
            failed = true;
        }
        // Codes are compared in upper case, so "a1" and "A1" count as the same component.
        if (earlier.contains(kod.toUpper())) {
            u4Uyari(QStringLiteral("Paket stok elemanlarında aynı stok kodu iki defa kullanılmış"));
            failed = true;
        }
        // Written as "not greater than 0" so that negative quantities fail as well as 0.
        if (!(number(rows, "MIKTAR") > 0)) {
            u4Uyari(QStringLiteral("Paket stoklarında miktar 0 girilmiş"));
            failed = true;
        }
        earlier.insert(kod.toUpper());
        return !failed;
    });
    return !failed;
}

void paketOku(Database& db, const QString& stokKod, DataSet& rows)
{
    rows.Close();
    rows.Open();
    {
        // The block ends the hold on events before First() is called below.
        const auto quiet = rows.suspendEvents();
        Query q(db, QStringLiteral("select * from STOKPAKET where STOKKOD=:STOKKOD"));
        q.bind(code(stokKod));
        q.exec();
        while (q.next()) {
            rows.Append();
            for (int i = 0; i < rows.fieldCount(); ++i) {
                Field& f = rows.field(i);
                // Only data fields are filled; a column the query does not deliver leaves its
                // field as Append made it.
                if (!f.isData()) continue;
                const QVariant v = q.value(f.FieldName);
                if (v.isValid()) f.setValue(v);
            }
            rows.Post();
        }
    }
    rows.First();
}

// The stored components are replaced as a whole, so the table must hold the full set. A closed or
// empty table leaves the card with none.
void paketYaz(Database& db, const QString& stokKod, DataSet& rows)
{
    // Shares are recomputed before writing, so the stored ORAN and ALISORAN match the quantities
    // and prices stored with them.
    if (rows.Active()) paketOranlari(rows);
    db.exec(QStringLiteral("delete from STOKPAKET where STOKKOD=:STOKKOD"), code(stokKod));
    if (!rows.Active() || rows.IsEmpty()) return;
    Query ins(db);
    u4InsertSQLYapBag(QStringLiteral("STOKPAKET"), ins, db);
    // Binding follows the parameter names of the generated insert. A parameter without a data
    // field of that name is bound as null.
    const QStringList names = db.prepared(ins.sql()).names;
    eachRow(rows, [&] {
        for (const QString& name : names) {
            // The rows belong to the card being saved, whatever code they were made under.
            if (name.compare(QLatin1String("STOKKOD"), Qt::CaseInsensitive) == 0) {
                ins.bind(name, stokKod);
                continue;
            }
            const Field* f = rows.FindField(name);
            ins.bind(name, f && f->isData() ? f->value() : QVariant());
        }
        ins.exec();
        return true;
    });
}

// --- Card copy --------------------------------------------------------------------

const QStringList& kopyaAlanlari()
{
    // STOKKOD, SATFIYAT and GIRFIYAT must stay out of this list: stokKopyala names them itself,
    // and SQL refuses an insert that names a column twice.
    static const QStringList fields{
        "DEPOKOD",  "CINSI",   "CINSI2",   "SGRUP1",   "BIRIM",     "STOKTIPI", "FIREDEPO",   "URETICIKOD", "SATICIKOD",
        "USTOKKOD", "KDV",     "OK1",      "OK2",      "OK3",       "OK4",      "ACIKLAMA",   "ACIKLAMA2",  "MALPCNS",
        "RAFKODU",  "STOKDETAY", "STOKDETAY2", "OMURKOD", "OMURGUN", "OMURADET", "UGRUBU",    "KOLIKODU",   "MARKA",
        "UKODU",    "UALTKODU", "STOKKODM", "STOKKODG", "YETKIKODU", "STOKISCGRUP", "SATPCNS", "GIRPCNS"};
    return fields;
}

bool kopyaKoduUygun(Database& db, const QString& yeniKod)
{
    if (!yeniKod.isEmpty()
        && db.scalar(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE STOKKOD=:STOKKOD"), code(yeniKod)).toInt() > 0) {
        u4Uyari(QStringLiteral("Stokkod mevcut."));
        return false;
    }
    // A code of blanks only ends as quietly as an empty one.
    if (yeniKod.trimmed().isEmpty()) return false;
    // 30 characters pass, 31 are refused.
    if (yeniKod.size() > 30) {
        u4Uyari(QStringLiteral("Stokkod 30 karakteri geçemez."));
        return false;
    }
    return true;
}

// Makes no checks of its own, so kopyaKoduUygun has to come first. Only the STOK row is copied;
// units, barcodes and components are not.
void stokKopyala(Database& db, const QString& kaynak, const QString& yeniKod)
{
    const QString columns = kopyaAlanlari().join(u',');
    Transaction t(db, Transaction::Join);
    // arg() fills both places of %1 with the same text, which keeps the target and source columns
    // in the same order.
    db.exec(QStringLiteral("INSERT INTO STOK (STOKKOD,%1,SATFIYAT,GIRFIYAT) SELECT :YENIKOD,%1,0,0 FROM STOK "
                           "WHERE STOKKOD=:STOKKOD")
                .arg(columns),
            {{QStringLiteral("YENIKOD"), yeniKod}, {QStringLiteral("STOKKOD"), kaynak}});
    t.commit();
}

// --- Units ------------------------------------------------------------------------

void stokbirimKontrol(Database& db, const DataSet& unit)
{
    const QString stokKod = unit.FieldByName(QStringLiteral("STOKKOD")).asString();
    const QString birim = unit.FieldByName(QStringLiteral("BIRIM")).asString();
    const QString mbirim = unit.FieldByName(QStringLiteral("MBIRIM")).asString();
    const double carpan = unit.FieldByName(QStringLiteral("BCARPAN")).asFloat();
    // This also catches a row with both names empty.
    if (birim == mbirim) refuse(QStringLiteral("Birim ve ana birim aynı olamaz"));
    const Params p{{QStringLiteral("STOKKOD"), stokKod}, {QStringLiteral("BIRIM"), birim},
                   {QStringLiteral("MBIRIM"), mbirim}};
    // A filled MBIRIM makes this a dependent unit, such as KOLI with MBIRIM AD and factor 12. A
    // blank one makes it the card's base unit.
    if (!mbirim.trimmed().isEmpty()) {
        if (!(carpan > 1)) refuse(QStringLiteral("Çarpan \"1\"den büyük olmalı"));
        // The main unit must itself be a base row of the same card, so units are one level deep
        // and do not chain.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKBIRIM WHERE STOKKOD=:STOKKOD AND BIRIM=:MBIRIM "
                                     "AND COALESCE(MBIRIM,'')=''"),
                      p)
                .toInt()
            == 0)
            refuse(QStringLiteral("Belirtilen ana birim tanımlı değil"));
        return;
    }
    if (carpan != 1) refuse(QStringLiteral("Bir ana birim tanıtıyorsunuz çarpan \"1\" olmalı"));
    // BIRIM<>:BIRIM leaves the row's own name out, so saving the existing base unit again is not
    // refused.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKBIRIM WHERE STOKKOD=:STOKKOD AND BIRIM<>:BIRIM "
                                 "AND COALESCE(MBIRIM,'')=''"),
                  p)
            .toInt()
        > 0)
        refuse(QStringLiteral("Bir ana birim zaten var"));
}

// Only a unit that others name as their MBIRIM is held back; the base unit can go once its
// dependent units are gone.
void stokbirimSilmeKontrol(Database& db, const DataSet& unit)
{
    const Params p{{QStringLiteral("STOKKOD"), unit.FieldByName(QStringLiteral("STOKKOD")).asString()},
                   {QStringLiteral("BIRIM"), unit.FieldByName(QStringLiteral("BIRIM")).asString()}};
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM STOKBIRIM WHERE STOKKOD=:STOKKOD AND MBIRIM=:BIRIM"), p).toInt()
        > 0)
        refuse(QStringLiteral("Bu ana birim kullanılmış silemezsiniz"));
}

// Example: "A/1:2" becomes "A_1_2.txt", "..x" becomes "__x.txt", and an empty code becomes
// "_.txt".
QString stokTxtDosyaAdi(const QString& stokKod)
{
    QString name;
    for (const QChar c : stokKod) {
        const bool unsafe = c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c);
        name += unsafe ? QChar(u'_') : c;
    }
    // No hidden file, no "." or ".." of the folder.
    for (int i = 0; i < name.size() && name[i] == u'.'; ++i) name[i] = u'_';
    if (name.trimmed().isEmpty()) name = QStringLiteral("_");
    return name + QStringLiteral(".txt");
}

} // namespace vx
