/*
 * Turns stored list layouts into grid columns and the matching SQL select list, searches grids
 * incrementally and copies delivered designs into YRAPHAR. Both builders read a layout, let
 * ListColumnCheck drop columns that are not allowed, then add a grid column and a select item for
 * each one left; detail::listeSahaIfadesi writes the item. The search walks the records and their
 * detail levels in up to two passes, carrying its state in one Search. The copying functions meet
 * in copyDesigns, which works in one transaction, and rapharm_maslisAc prepares the designs before
 * it calls the installed list.
 */
#include "core/u4liste.h"

#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/db/turkish.h"
#include "core/dict/listlayout.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

#include <QHash>
#include <QRegularExpression>

namespace vx {

namespace detail {

namespace {

// Computed lookups of the standard builder; "%T" stands for the list's table.
const QHash<QString, QString>& standardLookups()
{
    // A lookup that names its outer table outright, such as STOK, STOKLOT, ARZ or CARIHARM, only
    // works in a list that selects from that table; the ones with %T fit other tables that have
    // the linking field. In the stock balances G adds and C subtracts: 10 in and 3 out with
    // BCARPAN 1 give 7.
    static const QHash<QString, QString> table = {
        {"XFIRMA", "(select FIRMA from KART where KART.KODU=%T.KODU) as XFIRMA"},
        {"XYETKILIFIRMA", "(select FIRMA from KART X where X.KODU=%T.USTKODU) as XYETKILIFIRMA"},
        {"XADSOYAD", "(select ADSOYAD from PERS where PERS.PKODU=%T.PKODU) as XADSOYAD"},
        {"XSTOKADI", "(select CINSI from STOK where STOK.STOKKOD=%T.STOKKOD) as XSTOKADI"},
        {"XDEPOADI", "(select DEPOADI from DEPO where DEPO.DEPOKOD=%T.DEPOKOD) as XDEPOADI"},
        {"XKDEPOADI", "(select DEPOADI from DEPO where DEPO.DEPOKOD=%T.DEPOKODK) as XKDEPOADI"},
        {"XSTOKBAKIYE",
            "(select (COALESCE(SUM( CASE GC  WHEN 'G' THEN MIKTAR*BCARPAN WHEN 'C' THEN MIKTAR*BCARPAN*-1 END),0)) "
            "from STOKHAR where STOKHAR.STOKKOD=STOK.STOKKOD) as XSTOKBAKIYE"},
        {"XSTOKBAKIYE2",
            "(select (COALESCE(SUM( CASE GC  WHEN 'G' THEN MIKTAR2 WHEN 'C' THEN MIKTAR2*-1 END),0)) "
            "from STOKHAR where STOKHAR.STOKKOD=STOK.STOKKOD) as XSTOKBAKIYE2"},
        {"XLOTBAKIYE",
            "(select (COALESCE(SUM( CASE GC  WHEN 'G' THEN MIKTAR*BCARPAN WHEN 'C' THEN MIKTAR*BCARPAN*-1 END),0)) "
            "from STOKHAR where STOKHAR.STOKKOD=STOKLOT.STOKKOD and STOKHAR.LOTNO=STOKLOT.LOTNO) as XLOTBAKIYE"},
        {"XKOMPLEURUNADI",
            "(select ACIKLAMA from OKOD where OKOD.FALAN='BRULOR' and OKOD.OKOD=%T.UKODU) as XKOMPLEURUNADI"},
        {"XKOMPLEURUNAD2",
            "(select ACIKLAMA from OKOD where OKOD.FALAN='BRULOR' and OKOD.OKOD=%T.KOMPLEURNO) as XKOMPLEURUNAD2"},
        {"XMASADI", "(select MASADI from KASAMASRAF where KASAMASRAF.MASKOD=%T.MASKOD) as XMASADI"},
        {"XREVADET", "(select count(*) from TEKLIF_LOG X where X.FISNO=%T.FISNO and X.LOGTIP='R') as XREVADET"},
        {"XMARKA", "(select MARKA from STOK where STOK.STOKKOD=%T.STOKKOD) as XMARKA"},
        {"XUKODU", "(select UKODU from STOK where STOK.STOKKOD=%T.STOKKOD) as XUKODU"},
        {"XUALTKODU", "(select UALTKODU from STOK where STOK.STOKKOD=%T.STOKKOD) as XUALTKODU"},
        {"XARZTUTARTL",
            "(select sum(XXX) from (select ((select SATFIYAT from STOK X where X.STOKKOD=H.STOKKOD)*H.MIKTAR*H.BCARPAN) "
            "as XXX from STOKHAR_ARZ H where H.AFIS=ARZ.AFIS) a) as XARZTUTARTL"},
        {"XUKODUT", "(select UKODU from TEKNIKT where TEKNIKT.KODU=%T.KODU and TEKNIKT.SISNO=%T.SISNO) as XUKODUT"},
        {"XGNUM1",
            "(select H.NUM1 FROM NUMARATORM M, NUMARATORH H WHERE  M.FISNO=H.FISNO AND M.KODU=ARZ.KODU AND "
            "H.SISNO=ARZ.SISNO and  COALESCE(H.NUM1,0)>0 and M.TARIH=ARZ.GTARIH LIMIT 1) AS XGNUM1"},
        {"XMHFISADI", "(select FISKOD from STKFISTIP where FISNO=MHFISM.FISTURU) AS XMHFISADI"},
        {"XPRJKOD", "(select PRJKOD from TEKPROJE where TEKPROJE.PRJNO=%T.PRJNO) as XPRJKOD"},
        {"XCARIFISAD", "(select FISKOD from STKFISTIP where FISNO=CARIHARM.FISTURU) AS XCARIFISAD"},
        {"XBANKFISAD", "(select FISKOD from STKFISTIP where FISNO=BANKAHARM.FISTURU) AS XBANKFISAD"},
        // Rounded to cents on both engines (a cast to a decimal type does not round on SQLite).
        {"XCARIBAKIYE",
            "ROUND(CAST((select (COALESCE(sum(case BA when 'A' then TUTARTL end),0)"
            "-COALESCE(sum(case BA when 'B' then TUTARTL end),0)) "
            "from CARIHAR where CARIHAR.KODU=%T.KODU) AS NUMERIC),2) AS XCARIBAKIYE"},
    };
    return table;
}

// Where the DevExpress builder differs: its own balance texts; an empty text is a name it
// does not know (the bare name goes into the list).
const QHash<QString, QString>& devExpressLookups()
{
    // Each of the two sums has its own COALESCE: for an item with G rows but no C rows the
    // subtraction would otherwise be 10 minus null, which is null.
    static const QHash<QString, QString> table = {
        {"XREVADET", ""},
        {"XBANKFISAD", ""},
        {"XSTOKBAKIYE",
            "(select (COALESCE(SUM( CASE GC  WHEN 'G' THEN MIKTAR*BCARPAN END),0)"
            "        -COALESCE(SUM( CASE GC  WHEN 'C' THEN MIKTAR*BCARPAN END),0))"
            "from STOKHAR where STOKHAR.STOKKOD=STOK.STOKKOD) as XSTOKBAKIYE"},
        {"XSTOKBAKIYE2",
            "(select (COALESCE(SUM( CASE GC  WHEN 'G' THEN MIKTAR2 END),0)"
            "        -COALESCE(SUM( CASE GC  WHEN 'C' THEN MIKTAR2 END),0))"
            "from STOKHAR where STOKHAR.STOKKOD=STOK.STOKKOD) as XSTOKBAKIYE2"},
        {"XLOTBAKIYE",
            "(select (COALESCE(SUM( CASE GC  WHEN 'G' THEN MIKTAR*BCARPAN END),0)"
            "        -COALESCE(SUM( CASE GC  WHEN 'C' THEN MIKTAR*BCARPAN END),0))"
            "from STOKHAR where STOKHAR.STOKKOD=STOKLOT.STOKKOD and STOKHAR.LOTNO=STOKLOT.LOTNO) as XLOTBAKIYE"},
    };
    return table;
}

} // namespace

// Names are matched exactly, including case. A saha found in no table comes back unchanged, which
// is how plain fields and stored "(...) AS NAME" expressions reach the select list. XFIRMA for
// table TEKLIF gives a sub-select with KART.KODU=TEKLIF.KODU.
QString listeSahaIfadesi(const QString& saha, const QString& table, bool devExpress)
{
    // Only the names listed in the DevExpress table differ; any other falls through to the
    // standard texts.
    if (devExpress) {
        const auto own = devExpressLookups().constFind(saha);
        if (own != devExpressLookups().constEnd())
            return own->isEmpty() ? saha : QString(*own).replace(QLatin1String("%T"), table);
    }
    const auto it = standardLookups().constFind(saha);
    return it == standardLookups().constEnd() ? saha : QString(*it).replace(QLatin1String("%T"), table);
}

} // namespace detail

namespace {

const QString kLogSuffix = QStringLiteral("_LOG");

// The layout code a list reads: upper case, a revision list's without "_LOG".
QString baseCode(const QString& code)
{
    QString c = code.toUpper();
    if (c.endsWith(kLogSuffix)) c.chop(kLogSuffix.size());
    return c;
}

// The columns left out of a list, in one message.
void reportLeftOut(const QStringList& sahalar)
{
    if (sahalar.isEmpty()) return;
    u4Uyari(QStringLiteral("Liste dizaynındaki şu sütunlar tanımlı olmadığından listeye alınmadı:\r\n") +
            sahalar.join(QStringLiteral("\r\n")));
}

// The layout's columns that a list may select; the others go to `leftOut`. The delivered
// layout passes as it stands.
QList<ListColumn> checkedColumns(Database& db, const ListLayout& layout, QStringList& leftOut, const QString& table)
{
    // A delivered layout skips the check and its two queries. Otherwise the layout's order is
    // kept, and the refused names are collected for the caller to report once the list is built.
    if (layout.delivered || layout.columns.isEmpty()) return layout.columns;
    const ListColumnCheck check(db, layout.code, table);
    QList<ListColumn> out;
    for (const ListColumn& c : layout.columns) {
        if (check.allows(c.field)) out << c;
        else leftOut << c.field.trimmed();
    }
    return out;
}

GridColumnDef columnOf(const ListColumn& c)
{
    GridColumnDef s;
    s.caption = c.caption;
    s.fieldName = c.boundField();
    s.source = c.field;
    s.typeCode = c.typeCode;
    s.width = c.width;
    s.totalled = c.totalled;
    return s;
}

// Title font of the standard grid's columns.
void captionFont(GridColumnDef& s)
{
    s.titleFontSize = 9;
    s.titleBold = true;
    s.titleColor = session().TemaRenkleri.LISTECAPTEXT;
}

QString totalFormat(int decimals)
{
    // 3 gives ",0.000"; zero and negative values give ",0".
    return decimals > 0 ? QStringLiteral(",0.") + QString(decimals, u'0') : QStringLiteral(",0");
}

} // namespace

ListColumnCheck::ListColumnCheck(Database& db, const QString& RKodu, const QString& Tablo)
{
    // "L_STOK_LOG" becomes "L_STOK" here, and mid(2) below then names STOK as the table whose
    // dictionary fields count, so a revision list is held to the base table's fields.
    const QString code = baseCode(RKodu);
    Query f(db, QStringLiteral("select SADI from YSAHA where DOSYA=:DOSYA"));
    f.bind(QStringLiteral("DOSYA"), Tablo.trimmed().isEmpty() ? code.mid(2) : Tablo.trimmed());
    f.exec();
    while (f.next()) m_fields << f.value(0).toString().trimmed().toUpper();
    // These texts keep their case because allows compares them exactly, while the field names
    // above are upper-cased to be compared without regard to case.
    Query d(db, QStringLiteral("select SAHA from YRAPHARM where SECDIZ=:SECDIZ and RKODU=:RKODU"));
    d.bind(QStringLiteral("SECDIZ"), QStringLiteral("L")).bind(QStringLiteral("RKODU"), code);
    d.exec();
    while (d.next()) m_delivered << d.value(0).toString().trimmed();
}

bool ListColumnCheck::allows(const QString& Saha) const
{
    const QString s = Saha.trimmed();
    if (s.isEmpty()) return false;
    // standardLookups serves for both builders, because every name in devExpressLookups also
    // appears there. An expression passes only when it equals a delivered text after trimming, so
    // an edited copy of one is refused.
    return m_fields.contains(s.toUpper()) || detail::standardLookups().contains(s) || m_delivered.contains(s);
}

void ListColumnCheck::refuseUnknown(const QStringList& Sahalar) const
{
    // Ends at the first refused column, unlike the list builders, which go on without such columns
    // and name them all in one message.
    for (const QString& s : Sahalar) {
        if (allows(s)) continue;
        u4Uyari(QStringLiteral("Hatalı bilgi girdiniz.\r\n\"") + s.trimmed() +
                QStringLiteral("\" sütunu bu listenin tablosunda bir alan ya da tanımlı bir hesaplanan sütun değil."));
        Abort();
    }
}

void u4ListeSahaYap(GridDef* Grid, const QString& RKodu, QString& Baslik, QString& SahaListesi, const QString& Tablo)
{
    u4ListeSahaYapBag(Grid, RKodu, Baslik, SahaListesi, dbDeri().connection(), Tablo);
}

void u4ListeSahaYapBag(GridDef* Grid, const QString& RKodu, QString& Baslik, QString& SahaListesi,
    Database& Connection, const QString& Tablo)
{
    SahaListesi.clear();
    QString code = RKodu.toUpper();
    // Taken before the suffix is cut: for "L_TEKLIF_LOG" table is TEKLIF_LOG and baseTable is
    // TEKLIF, while the layout is read under L_TEKLIF.
    const QString table = code.mid(2);
    const bool revisions = code.endsWith(kLogSuffix);
    if (revisions) code.chop(kLogSuffix.size());
    const QString baseTable = code.mid(2);

    const ListLayout layout = readListLayout(Connection, code);
    if (Grid) {
        Grid->color = session().TemaRenkleri.LISTEZEMIN;
        Grid->fixedColor = session().TemaRenkleri.LISTECAPZEMIN;
    }
    // The revision columns go in front of the layout's own, in the grid as in the select list. An
    // empty layout gets none, so its select list stays empty.
    if (revisions && Grid && !layout.isEmpty()) {
        static const struct {
            const char* field;
            const char* caption;
            int width;
        } logColumns[] = {{"LOGREFNO", "Log Ref.No", 75}, {"LOGUSER", "İşlemi Yapan", 100},
            {"LOGTARIH", "İşlem Tarihi", 120}, {"LOGTIP", "İşl.Tipi", 50}};
        for (const auto& l : logColumns) {
            GridColumnDef s;
            s.fieldName = QString::fromLatin1(l.field);
            s.caption = QString::fromUtf8(l.caption);
            s.width = l.width;
            captionFont(s);
            Grid->columns << s;
        }
        // Each item starts with a comma, and the very first comma is cut off after the loop. The
        // alias keeps the name LOGTIP for the grid column bound to it; a code other than I, U or D
        // reads as null.
        SahaListesi = QStringLiteral(",LOGREFNO,LOGUSER,LOGTARIH,(case when LOGTIP='I' then 'Yeni Kayıt' "
                                     "when LOGTIP='U' then 'Düzeltme' when LOGTIP='D' then 'Kayıt İptal' end) as LOGTIP");
    }
    if (layout.hasHeader) Baslik = layout.title;
    QStringList leftOut;
    // A revision list ignores Tablo: given an empty name, ListColumnCheck takes the table from the
    // layout code.
    for (const ListColumn& c : checkedColumns(Connection, layout, leftOut, revisions ? QString() : Tablo)) {
        if (Grid) {
            GridColumnDef s = columnOf(c);
            captionFont(s);
            Grid->columns << s;
        }
        SahaListesi += u',' + detail::listeSahaIfadesi(c.field, table, false);
    }
    SahaListesi.remove(0, 1);
    // Expressions written against the base table read the revision table.
    if (revisions) SahaListesi.replace(baseTable + u'.', table + u'.');
    reportLeftOut(leftOut);
}

void u4cxListeSahaYap(GridDef* View, GridDef* BandedView, const QString& RKodu, QString& Baslik,
    QString& SahaListesi, const QString& Tablo)
{
    u4cxListeSahaYapBag(View, BandedView, RKodu, Baslik, SahaListesi, dbDeri().connection(), Tablo);
}

void u4cxListeSahaYapBag(GridDef* View, GridDef* BandedView, const QString& RKodu, QString& Baslik,
    QString& SahaListesi, Database& Connection, const QString& Tablo)
{
    SahaListesi.clear();
    const QString code = RKodu.toUpper();
    const QString table = code.mid(2);
    const ListLayout layout = readListLayout(Connection, code);
    // Both views are marked as configured, although the layout's columns go to only one of them.
    for (GridDef* v : {View, BandedView})
        if (v) v->viewOptions = true;

    GridDef* target = View ? View : BandedView;
    QStringList leftOut;
    for (const ListColumn& c : checkedColumns(Connection, layout, leftOut, Tablo)) {
        if (target) {
            GridColumnDef s = columnOf(c);
            s.richText = c.typeCode.trimmed() == QLatin1String("T");
            // The decimals are optional: a stored 0 still gives the format ",0", while a total
            // without the setting stays unformatted.
            if (c.totalled && c.decimals) {
                s.totalDecimals = c.decimals;
                s.totalFormat = totalFormat(*c.decimals);
            }
            target->columns << s;
            if (c.totalled) target->footerVisible = true;
        }
        SahaListesi += u',' + detail::listeSahaIfadesi(c.field, table, true);
    }
    if (layout.hasHeader) Baslik = layout.title;

    // Also reached when the check refused every column of the layout, not just when it has none;
    // the refused ones are still reported at the end.
    if (SahaListesi.trimmed().isEmpty() && (View || BandedView)) {
        // No columns of its own: every dictionary field of the table, the select list stays empty.
        Query q(Connection, QStringLiteral("SELECT * FROM YSAHA where DOSYA=:DOSYA order by SIRA"));
        q.bind(QStringLiteral("DOSYA"), QString(code).remove(QStringLiteral("L_")));
        q.exec();
        while (q.next()) {
            GridColumnDef s;
            s.caption = s.fieldName = q.text(QStringLiteral("SADI"));
            for (GridDef* v : {View, BandedView})
                if (v) v->columns << s;
        }
    }
    SahaListesi.remove(0, 1);
    reportLeftOut(leftOut);
}

namespace {

int columnIndex(const GridDef& g, const QString& field, Qt::CaseSensitivity cs)
{
    for (int i = 0; i < g.columns.size(); ++i) {
        if (cs == Qt::CaseSensitive ? g.columns[i].fieldName == field
                                    : turkishUpper(g.columns[i].fieldName) == turkishUpper(field))
            return i;
    }
    return -1;
}

} // namespace

int u4GridKolonNo(const GridDef& Grid, const QString& FieldName)
{
    return columnIndex(Grid, FieldName, Qt::CaseSensitive);
}

int u4cxKolonNo(const GridDef& View, const QString& FieldName)
{
    return columnIndex(View, FieldName, Qt::CaseInsensitive);
}

int u4cxBandKolonNo(const GridDef& BandedView, const QString& FieldName)
{
    return columnIndex(BandedView, FieldName, Qt::CaseSensitive);
}

void u4GridKolonTemizle(GridDef& View)
{
    while (!View.columns.isEmpty()) View.columns.removeLast();
}

// --- incremental search ------------------------------------------------------------------

namespace {

// State of one u4GridAra call, shared by all levels of the recursion and kept across both passes;
// only passed is cleared in between.
struct Search {
    QString text; // trimmed, upper case
    QString field;
    bool allColumns = false;
    bool next = false;
    bool secondPass = false;
    bool passed = false;  // the focused record has been reached
    bool stopped = false; // second pass: back at the focused record
    GridAraVeri* focusedMaster = nullptr;
    int focusedMasterRecord = -1;
};

// A level that lacks the field has column -1 and matches nothing, yet searchLevel still goes into
// its details, where the field may exist.
bool matches(const GridAraVeri& data, int record, int column, const Search& s)
{
    if (s.allColumns) {
        for (int c = 0; c < data.columnCount(); ++c)
            if (turkishUpper(data.value(record, c)).contains(s.text)) return true;
        return false;
    }
    return column >= 0 && turkishUpper(data.value(record, column).trimmed()).startsWith(s.text);
}

// Goes depth first: a record is tested before its detail level is opened. With records 0 to 4 and
// the focus on 2, the first pass tests 2, 3 and 4 (with Next only 3 and 4) and the second 0 and 1.
// When no record is focused, the first pass tests nothing and the second tests them all.
bool searchLevel(GridAraVeri& data, GridAraVeri* master, int masterRecord, Search& s)
{
    const int column = data.columnOf(s.field);
    for (int r = 0; r < data.recordCount(); ++r) {
        bool test = s.passed || s.secondPass;
        if (!s.passed && data.isFocused(r)) {
            // The second pass is back where the first began testing; stopped makes the outer
            // levels end as well.
            if (s.secondPass) {
                s.stopped = true;
                return false;
            }
            s.passed = true;
            // Remembered because the collapse further down may close the record that holds the
            // focus; u4GridAra opens it again when nothing is found.
            s.focusedMaster = master;
            s.focusedMasterRecord = masterRecord;
            test = !s.next;
        }
        if (test && matches(data, r, column, s)) {
            if (master) master->focus(masterRecord);
            data.focus(r);
            return true;
        }
        // Records before the focused one are expanded too, since the focus may lie inside a detail
        // level. After a match the record stays expanded; collapse is reached only when its
        // details gave nothing.
        if (GridAraVeri* detail = data.expand(r)) {
            if (searchLevel(*detail, &data, r, s)) return true;
            data.collapse(r);
            if (s.stopped) return false;
        }
    }
    return false;
}

} // namespace

bool u4GridAra(GridAraVeri& Veri, const QString& Text, const QString& FieldName, bool AllColumns, bool Next)
{
    Search s;
    s.text = turkishUpper(Text.trimmed());
    s.field = FieldName;
    s.allColumns = AllColumns;
    s.next = Next;
    if (searchLevel(Veri, nullptr, -1, s)) return true;
    // Without this reset the test for the focused record would be skipped, and the second pass
    // would run past it to the end.
    s.passed = false;
    s.secondPass = true;
    if (searchLevel(Veri, nullptr, -1, s)) return true;
    // focusedMaster was set in the first pass and is used after levels have been collapsed, so a
    // GridAraVeri must stay valid until the search is over.
    if (s.focusedMaster) s.focusedMaster->expand(s.focusedMasterRecord);
    return false;
}

// --- copies of the delivered designs -----------------------------------------------------

namespace {

// Copied with every design row; the authority code is the firm's own.
const char* const kDesignColumns[]
    = {"PRJKOD", "RKODU", "RAPNO", "SECTIP", "SECDIZ", "DEFRAP", "SADI", "TIP", "DOSYA", "DEF2", "SAHA", "ACIKLAMA",
        "YATAY", "DIKEY", "BOY", "DOKTIP", "TOPLAM", "XLEFT", "XTOP", "XWIDTH", "XHEIGHT", "YCINS", "YAZTIP",
        "YAZFONTNAME", "YAZFONTSIZE", "YAZPRNNAME", "YAZSATIRARA", "RDOSYA", "RSAHA", "RFILTRE", "GETDEC"};

// code and group are either both null or both set: group is read only when code is given. With
// null every delivered row is copied.
int copyDesigns(Database& db, const QString* code, const QString* group)
{
    // The same list of names builds the insert columns, the placeholders and the select, so
    // position i means the same column in all three.
    QStringList cols;
    for (const char* c : kDesignColumns) cols << QString::fromLatin1(c);

    QStringList marks;
    for (const QString& c : cols) marks << u':' + c;
    // Declared before the transaction, so that a failed copy has rolled back when it goes.
    Query ins(db,
        QStringLiteral("insert into YRAPHAR (RAPHARNO,%1) values (:RAPHARNO,%2)")
            .arg(cols.join(u','), marks.join(u',')));

    Transaction tx(db);
    // The rows are read in full and src is gone before the first insert, so this read is not open
    // on the connection while numbers are drawn and rows written.
    QList<QList<QVariant>> rows;
    {
        Query src(db,
            QStringLiteral("select %1 from YRAPHARM%2 order by RAPHARNO")
                .arg(cols.join(u','), code ? QStringLiteral(" where RKODU=:RKODU and SECDIZ=:SECDIZ") : QString()));
        if (code) src.bind(QStringLiteral("RKODU"), *code).bind(QStringLiteral("SECDIZ"), *group);
        src.exec();
        while (src.next()) {
            QList<QVariant> row;
            for (int i = 0; i < cols.size(); ++i) row << src.value(i);
            rows << row;
        }
    }
    for (const QList<QVariant>& row : rows) {
        // Each copy draws its own number over the connection the transaction runs on; the order by
        // RAPHARNO above means they are drawn in delivered order.
        ins.bind(QStringLiteral("RAPHARNO"),
            u4NumaraAlBag(QStringLiteral("RAPHARNO"), QStringLiteral("YRAPHAR"), QStringLiteral("RAPHARNO"), db));
        for (int i = 0; i < cols.size(); ++i) ins.bind(cols[i], row[i]);
        ins.exec();
    }
    // An exception before this point leaves no copied row behind. When nothing matches, an empty
    // transaction is committed and the answer is 0.
    tx.commit();
    return int(rows.size());
}

} // namespace

int u4DizaynKopyala(const QString& RKodu, const QString& SecDiz)
{
    return u4DizaynKopyalaBag(RKodu, SecDiz, dbDeri().connection());
}

int u4DizaynKopyalaBag(const QString& RKodu, const QString& SecDiz, Database& Connection)
{
    return copyDesigns(Connection, &RKodu, &SecDiz);
}

int u4DizaynKopyala(const QString& Filter)
{
    if (Filter.trimmed().isEmpty()) return copyDesigns(dbDeri().connection(), nullptr, nullptr);
    // Only this one form is parsed, and its two values are then bound as parameters, so the filter
    // itself never becomes part of a statement. "RKODU='A''B' and SECDIZ='L'" yields A'B and L,
    // the doubled quote being undone by unquote.
    static const QRegularExpression form(QStringLiteral("^\\s*RKODU\\s*=\\s*'((?:[^']|'')*)'\\s+AND\\s+SECDIZ\\s*="
                                                        "\\s*'((?:[^']|'')*)'\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(Filter);
    if (!m.hasMatch()) throw DbError(QStringLiteral("Geçersiz dizayn süzgeci: %1").arg(Filter));
    const auto unquote = [](QString v) { return v.replace(QLatin1String("''"), QLatin1String("'")); };
    return u4DizaynKopyala(unquote(m.captured(1)), unquote(m.captured(2)));
}

bool u4DizaynHazirla(const QString& RKodu, const QString& SecDiz, Database& Connection)
{
    // Rows with SECTIP 'M' count as headers. A single one is enough to leave the firm's designs
    // alone, even when other delivered rows have no copy.
    const QVariant headers = Connection.scalar(QStringLiteral("select count(*) from YRAPHAR where RKODU=:RKODU and "
                                                              "COALESCE(SECTIP,'')=:SECTIP and SECDIZ=:SECDIZ"),
        {{QStringLiteral("RKODU"), RKodu}, {QStringLiteral("SECTIP"), QStringLiteral("M")},
            {QStringLiteral("SECDIZ"), SecDiz}});
    if (headers.toInt() > 0) return false;
    u4DizaynKopyalaBag(RKodu, SecDiz, Connection);
    // True says that a copy was run, not that there were delivered rows to copy.
    return true;
}

// --- the design list ---------------------------------------------------------------------

Seam<void(const RaporListesiArgs&)>& rapharmMaslisSeam()
{
    // One instance for the whole process, made at the first call, so whoever installs the list and
    // whoever opens it share the same seam.
    static Seam<void(const RaporListesiArgs&)> seam("rapharmMaslis");
    return seam;
}

void rapharm_maslisAc(const QString& RKodu, const QString& SecDiz, DataSet* DetayData, DataSet* MasterData,
    DataSet* CariData, const QString& KeyField, const QString& CariKod, QWidget* Owner, int CiktiTipi,
    const QString& DosyaAdi, const QString& EvrakNo, double DigerNo, bool TxtCikti)
{
    Seam<void(const RaporListesiArgs&)>& show = rapharmMaslisSeam();
    // Tested before the copy, so that without an installed list no rows are written to YRAPHAR
    // either.
    if (!show.installed()) return;
    u4DizaynHazirla(RKodu, SecDiz, dbDeri().connection());
    // The values fill RaporListesiArgs by position, so their order must follow the struct's
    // fields; Baslik, the last one, is not given and stays empty.
    show({RKodu, SecDiz, DetayData, MasterData, CariData, KeyField, CariKod, Owner, CiktiTipi, DosyaAdi, EvrakNo,
        DigerNo, TxtCikti});
}

} // namespace vx
