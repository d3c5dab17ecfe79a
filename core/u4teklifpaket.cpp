/*
 * Splits the package lines of a stored quotation into component lines, and fills a newly opened
 * quotation form from existing quotations. The first job works straight on the database in one
 * transaction, the second on the form's header and line datasets. REFNOK links the two: a
 * component holds its package line's REFNO there, and copying takes only lines where it is 0 or
 * empty, so components do not come along as ordinary lines.
 */
#include "core/u4teklifpaket.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dict/dml.h"
#include "core/dict/tabledef.h"
#include "core/dmderi.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4numara.h"
#include "core/ui/u4fmsg.h"

#include <QHash>

namespace vx {

// A window that does not offer the interface gives an empty form, so callers test its datasets
// before use.
QuotationForm quotationFormOf(QWidget* opened)
{
    QuotationFormAccess* const form = formInterface<QuotationFormAccess>(opened);
    return form ? form->quotationForm() : QuotationForm{};
}

namespace {

using Row = QHash<QString, QVariant>; // by upper-case column name

// Runs the query itself, so parameters must be bound beforehand. Of two columns with the same name
// the later one wins, which is why the package query gives the line number a name of its own.
QList<Row> readRows(Query& q)
{
    QList<Row> rows;
    q.exec();
    while (q.next()) {
        Row r;
        for (int i = 0; i < q.columnCount(); ++i) r.insert(q.columnName(i), q.value(i));
        rows << r;
    }
    return rows;
}

// A column that is missing, NULL or not a number counts as 0.
double numberOf(const Row& r, const char* column)
{
    return r.value(QLatin1String(column)).toDouble();
}

} // namespace

// Expects a quotation whose packages have not been split yet, as nothing here looks for or removes
// earlier components. It goes one level deep: a component that is itself a package is written as a
// single line, because the parts are read before any row is added.
void u4TeklifPaketAc(double FisNo)
{
    Database& db = dbDeri().connection();
    Transaction tx(db);
    const TableDef tekhar = readTableDef(db, QStringLiteral("TEKHAR"));
    if (tekhar.isEmpty()) throw DbError(QStringLiteral("Tablo sözlükte tanımlı değil: TEKHAR"));
    QHash<double, Row> lines; // by REFNO
    {
        Query q(db, QStringLiteral("select * from TEKHAR where FISNO=:FISNO order by REFNO"));
        q.bind(QStringLiteral("FISNO"), FisNo);
        for (const Row& r : readRows(q)) lines.insert(numberOf(r, "REFNO"), r);
    }
    // The components of every package line, by line and component code: one statement.
    QList<Row> parts;
    {
        Query q(db, QStringLiteral("select L.REFNO as VX_SATIR, P.* from TEKHAR L, STOKPAKET P where L.FISNO=:FISNO "
                                   "and P.STOKKOD=L.STOKKOD and exists (select 1 from STOK S where S.STOKKOD=L.STOKKOD "
                                   "and S.STOKTIPI='P') order by L.REFNO, P.ALTSTOKKOD"));
        q.bind(QStringLiteral("FISNO"), FisNo);
        parts = readRows(q);
    }
    // Without package lines nothing is written or drawn from the counter; the commit just ends the
    // transaction.
    if (parts.isEmpty()) {
        tx.commit();
        return;
    }
    // Copied unchanged from the package line to each of its components.
    static const char* const kept[] = {"FISTURU", "TARIH",    "BIRIM",    "DOVKOD",  "KDV",    "ISKONTO",
                                       "ISKONTO2", "ISKONTO3", "OZELKOD", "FOZELKOD", "ACIKLAMA", "MD",
                                       "KDVDAH",  "FATTAR",   "SIPTAR",   "TESLIMTAR", "ODEMETAR"};
    // Unit prices are shared by ORAN and divided by the component's quantity, amounts by ORAN
    // alone. For a package line of 2 at 100, a component with ORAN 0.25 and MIKTAR 5 gets quantity
    // 10, price 100*0.25/5 = 5 and amount 200*0.25 = 50, so quantity times price still agrees with
    // the amount.
    static const char* const unitPrices[] = {"FIYAT", "NETFIYAT", "NETFIYATD"};
    static const char* const amounts[] = {"TUTAR", "TUTARTL", "INDIRIM", "INDIRIMD", "NETTUTAR", "NETTUTARD"};
    // The numbers in one step, handed out in line and component order.
    const NumberBlock numbers(QStringLiteral("TEKHARREFNO"), QStringLiteral("TEKHAR"), QStringLiteral("REFNO"),
                              int(parts.size()), db);
    QVector<dml::RowValues> rows;
    rows.reserve(parts.size());
    for (const Row& part : parts) {
        const Row line = lines.value(numberOf(part, "VX_SATIR"));
        const double share = numberOf(part, "ORAN");
        const double partQty = numberOf(part, "MIKTAR");
        QHash<QString, QVariant> v;
        for (const char* c : kept) v.insert(QLatin1String(c), line.value(QLatin1String(c)));
        // The counter name has to be the block's, or the numbers would not come from it. One is
        // drawn per part, which uses the block up exactly.
        v.insert(QStringLiteral("REFNO"), u4NumaraAl(QStringLiteral("TEKHARREFNO"), QStringLiteral("TEKHAR"), QStringLiteral("REFNO")));
        v.insert(QStringLiteral("FISNO"), FisNo);
        v.insert(QStringLiteral("REFNOK"), numberOf(line, "REFNO"));
        v.insert(QStringLiteral("STOKKOD"), part.value(QStringLiteral("ALTSTOKKOD")));
        v.insert(QStringLiteral("MIKTAR"), numberOf(line, "MIKTAR") * partQty);
        // A component without a quantity has no unit price to share.
        for (const char* c : unitPrices)
            v.insert(QLatin1String(c), partQty == 0 ? 0.0 : numberOf(line, c) * share / partQty);
        for (const char* c : amounts) v.insert(QLatin1String(c), numberOf(line, c) * share);
        dml::RowValues row(tekhar.fields.size());
        for (auto it = v.cbegin(); it != v.cend(); ++it) {
            // Values are placed by the dictionary's field order, and a name the dictionary does
            // not know is left out.
            const int i = tekhar.indexOf(it.key());
            if (i >= 0) row[i] = typedValue(it.value(), tekhar.fields[i].type());
        }
        rows << row;
    }
    // The rows may be spread over several statements; all of them run before the commit.
    for (const dml::Statement& s : dml::insertRows(db.dialect(), tekhar, rows, 100, dml::maxBoundValues(db.dialect())))
        dml::run(db, s);
    tx.commit();
}

// The source header and the quotation numbers are checked before the form is opened, so a deleted
// source or a bad number leaves no half-filled form behind. A deleted source ends with a message,
// a bad number with an exception.
void u4YeniTeklifOlustur(const QStringList& TeklifNolar, const QStringList& Mahaller, QWidget* Sahip, bool KonuAl,
                         double UstTeklifNo)
{
    Database& db = dbDeri().connection();
    Row header;
    {
        Query q(db, QStringLiteral("select * from TEKLIF where FISNO=:FISNO"));
        q.bind(QStringLiteral("FISNO"), UstTeklifNo);
        const QList<Row> rows = readRows(q);
        if (rows.isEmpty()) {
            u4Uyari(QStringLiteral("Üst bilgilerin alınacağı teklif silinmiş, lütfen yeni bir teklif seçiniz."));
            return;
        }
        header = rows.first();
    }
    QList<double> numbers;
    for (const QString& t : TeklifNolar) {
        bool ok = false;
        const double n = t.trimmed().toDouble(&ok);
        if (!ok) throw DbError(QStringLiteral("Geçersiz teklif numarası: ") + t);
        numbers << n;
    }

    const QuotationForm form = quotationFormOf(
        formOpenerSeam()(QStringLiteral("Tfteklif"), {.yeni = true, .owner = Sahip, .tur = QStringLiteral("Verilen")}));
    if (!form.teklif || !form.tekhar) {
        u4Uyari(QStringLiteral("Yeni teklif oluşturulamadı"));
        return;
    }

    DataSet& teklif = *form.teklif;
    // A dataset already inserting takes values as it is; only a browsing one has to be put into
    // edit.
    if (teklif.State() == DataSetState::Browse) teklif.Edit();
    for (auto it = header.cbegin(); it != header.cend(); ++it) {
        // The new quotation keeps its own number and date. Columns the form's dataset lacks are
        // passed over.
        if (it.key() == QLatin1String("FISNO") || it.key() == QLatin1String("TARIH")) continue;
        if (Field* f = teklif.FindField(it.key())) f->setValue(it.value());
    }
    const auto setIfThere = [](DataSet& d, const char* name, const QString& v) {
        if (Field* f = d.FindField(QLatin1String(name))) f->setValue(v);
    };
    // These must follow the header copy, because they replace values it has just brought over.
    setIfThere(teklif, "EVRAKNO", QStringLiteral("-"));
    setIfThere(teklif, "REVIZYON", QStringLiteral("H"));
    setIfThere(teklif, "REVNO", QString());
    // The approval is a state of the quotation it was given to, not a header value: the new
    // quotation starts where every new one does.
    setIfThere(teklif, "ONAYKODU", u4ParamOku(QStringLiteral("TEKONAY")));

    // The locations are bound, never written into the statement.
    // Package components are not copied: the new quotation's save makes them once.
    QString sql = QStringLiteral("select * from TEKHAR where FISNO=:FISNO and COALESCE(REFNOK,0)=0");
    Params filter;
    // An empty list takes the lines of all locations. The list {"A", ""} adds (MAHAL=:M0 or
    // COALESCE(TRIM(MAHAL),'')=''), with "A" bound to M0. Names follow the list position, so a
    // blank entry leaves a gap in the numbering but name and value still pair up.
    if (!Mahaller.isEmpty()) {
        QStringList any;
        for (int i = 0; i < Mahaller.size(); ++i) {
            // The empty location is a line without one, empty or missing.
            if (Mahaller[i].trimmed().isEmpty()) {
                any << QStringLiteral("COALESCE(TRIM(MAHAL),'')=''");
                continue;
            }
            any << QStringLiteral("MAHAL=:M%1").arg(i);
            filter.emplace_back(QStringLiteral("M%1").arg(i), Mahaller[i]);
        }
        // The parentheses are needed because "and" binds tighter than "or"; without them a second
        // location would bring in lines of other quotations.
        sql += QStringLiteral("\nand (") + any.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    sql += QStringLiteral(" order by REFNO");
    DataSet& tekhar = *form.tekhar;
    // The empty line a new quotation starts with gives way to the copied ones.
    if (tekhar.State() == DataSetState::Insert) tekhar.Cancel();
    while (tekhar.Active() && !tekhar.IsEmpty()) tekhar.Delete();
    // Quotations are taken in the caller's order and their lines by REFNO, and the same location
    // filter applies to each.
    for (const double no : numbers) {
        Query q(db, sql);
        q.bind(QStringLiteral("FISNO"), no);
        q.bind(filter);
        const QList<Row> lines = readRows(q);
        const QVariant subject = KonuAl ? db.scalar(QStringLiteral("select TEKLIFKONU from TEKLIF where FISNO=:FISNO"),
                                                    {{QStringLiteral("FISNO"), no}})
                                        : QVariant();
        for (const Row& line : lines) {
            tekhar.Append();
            // The new line keeps its own number, so the lines stay in list order.
            for (auto it = line.cbegin(); it != line.cend(); ++it)
                if (it.key() != QLatin1String("REFNO") && it.key() != QLatin1String("FISNO"))
                    if (Field* f = tekhar.FindField(it.key())) f->setValue(it.value());
            // Set after the copy so that the quotation's subject replaces the line's location. The
            // filter is not affected, as it ran on the source rows.
            if (KonuAl)
                if (Field* f = tekhar.FindField(QStringLiteral("MAHAL"))) f->setValue(subject);
            tekhar.Post();
        }
    }
    tekhar.First();
}

} // namespace vx
