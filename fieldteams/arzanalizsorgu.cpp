/*
 * Builds the statements of the service analyses and reads their results into datasets. For each
 * analysis a builder turns the criteria into SQL text with its bound values, and a matching reader
 * runs it through satirlariOku with the field types it wants fixed. The kartGerekir and
 * sistemGerekir tests decide which tables are joined, so they must agree with the conditions the
 * builders add. The builders only compose text and values; the statement itself runs in
 * satirlariOku.
 */
#include "fieldteams/arzanalizsorgu.h"

#include "core/dataset/dataset.h"
#include "core/dataset/dbdataset.h"
#include "core/db/dialect.h"
#include "core/db/plans.h"
#include "core/db/query.h"
#include "core/dict/tabledef.h"
#include "core/params.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/dialoghost.h"
#include "fieldteams/boundrange.h"
#include "fieldteams/calendartext.h"

#include <QRegularExpression>

#include <utility>

namespace vx {

namespace {

bool dolu(const QString& s)
{
    return !s.trimmed().isEmpty();
}

// Only the value counts: field and operator have defaults, so an untouched condition would
// otherwise look filled.
bool dolu(const FreeCondition& c)
{
    return dolu(c.value);
}

// Does not return, so code after a failed check can rely on the check having held.
[[noreturn]] void dur(const QString& metin)
{
    u4Uyari(metin);
    Abort();
}

// The rows of a statement into `d`: the named fields with their types first, the rest as the
// result gives them; date fields take the stored text back as dates.
int satirlariOku(DataSet& d, Database& db, const AnalizSorgusu& s, const QList<std::pair<QString, QChar>>& tipler)
{
    Query q(db, s.sql);
    q.bind(s.params);
    // The rows are copied into `d` one at a time below, in one forward pass.
    q.setStreaming(true);
    q.exec();
    // The same columns again keep their fields: a report printing the set holds them.
    bool ayni = d.fieldCount() == q.columnCount();
    // Same number of fields, and each one found by name in the result. A repeated-calls list per
    // customer has 4 columns and one per system 10, so changing between them rebuilds the fields;
    // loading the next customer's slips with the same layout keeps them. A dataset without fields
    // fails on the count and is built here too.
    for (int i = 0; ayni && i < d.fieldCount(); ++i) ayni = q.columnIndex(d.field(i).FieldName) >= 0;
    d.Close();
    if (!ayni) {
        d.clearFields();
        // Types for columns the result lacks are skipped, so a caller may pass a list wider than
        // its select. Only text fields get a length here.
        for (const auto& [ad, tip] : tipler)
            if (q.columnIndex(ad) >= 0) d.addField(ad, tip, tip == u'V' ? 200 : 0);
        defineFieldsFromQuery(d, q);
    }
    d.Open();
    QList<int> kolonlar;
    QList<bool> tarih;
    // Positions and date flags are worked out once, so that the row loop needs no search by name.
    for (int i = 0; i < d.fieldCount(); ++i) {
        kolonlar << q.columnIndex(d.field(i).FieldName);
        tarih << (d.field(i).DataType == u'D');
    }
    // Paired with EnableControls after the loop, so that bound controls do not follow each
    // appended row.
    d.DisableControls();
    int n = 0;
    while (q.next()) {
        DataSet::Row row;
        row.reserve(kolonlar.size());
        for (qsizetype i = 0; i < kolonlar.size(); ++i) {
            // A field without a column gets a null instead of a read at position -1.
            QVariant v = kolonlar[i] < 0 ? QVariant() : q.value(kolonlar[i]);
            // Nulls and values that already are a QDateTime pass unchanged; a date that arrives in
            // another type goes through its text form.
            if (tarih[i] && !v.isNull() && v.typeId() != QMetaType::QDateTime) v = parseDateText(v.toString());
            row.push_back(v);
        }
        d.appendRow(row);
        ++n;
    }
    d.EnableControls();
    d.First();
    return n;
}

// The types of the slip's, account's and system's columns as the dictionary has them.
QList<std::pair<QString, QChar>> sozlukTipleri(Database& db, const QStringList& tablolar)
{
    QList<std::pair<QString, QChar>> out;
    for (const QString& t : tablolar) {
        const TableDef def = readTableDef(db, t);
        // A column without a type in the dictionary is taken as text. Whole tables can be passed,
        // because satirlariOku drops the names that a result does not have.
        for (const FieldDef& f : def.fields) out.push_back({f.name.toUpper(), f.type().isNull() ? QChar(u'V') : f.type()});
    }
    return out;
}

} // namespace

// --- the monthly and the fault analysis ----------------------------------------------

bool ArzAnalizKriter::kartGerekir() const
{
    // These are the filters that arzAnalizSorgusu puts on alias K. A new filter on K must be added
    // here as well, or the statement would name a table that is not joined.
    return dolu(ozel1a) || dolu(ozel1b) || dolu(ozel2a) || dolu(ozel2b) || dolu(ozel3a) || dolu(ozel3b) || dolu(kart1) ||
           dolu(kart2);
}

bool ArzAnalizKriter::sistemGerekir() const
{
    // "Cihaza Göre" counts only with the fault analysis, the one shape that selects columns of T.
    // The rest are the filters on T, and a new one belongs here too.
    return (ariza && cihazaGore) || dolu(durum1) || dolu(durum2) || dolu(sistem1) || dolu(sistem2) || dolu(urun1) ||
           dolu(urun2) || dolu(marka1) || dolu(marka2) || dolu(model1) || dolu(model2) || dolu(sistem) || dolu(alankod);
}

const QStringList& arzAnalizAyKolonlari()
{
    // The position gives the month number used in the SQL: OCAK at 0 is month 1, ARALIK at 11 is
    // month 12. The names are also the column names of the result, so arzAnalizOku finds its types
    // by them.
    static const QStringList aylar{QStringLiteral("OCAK"),    QStringLiteral("SUBAT"),   QStringLiteral("MART"),
                                   QStringLiteral("NISAN"),   QStringLiteral("MAYIS"),   QStringLiteral("HAZIRAN"),
                                   QStringLiteral("TEMMUZ"),  QStringLiteral("AGUSTOS"), QStringLiteral("EYLUL"),
                                   QStringLiteral("EKIM"),    QStringLiteral("KASIM"),   QStringLiteral("ARALIK")};
    return aylar;
}

// Both analyses share one filter and one list of values; they differ in the select around it. The
// joins to KART and TEKNIKT are inner joins and are made only when a filter or a column needs
// them, so a slip without a matching card drops out just in those cases.
AnalizSorgusu arzAnalizSorgusu(Database& db, const ArzAnalizKriter& k)
{
    const Dialect& di = db.dialect();
    const bool kart = k.kartGerekir(), sistem = k.sistemGerekir();

    QueryFilter f;
    // Only slips that have left the board.
    f.add(QStringLiteral("A.ISLAH NOT IN (:BITKOD, :BEKKOD, :ARTKOD)"),
          {{QStringLiteral("BITKOD"), u4ParamOku(QStringLiteral("BITKOD"))},
           {QStringLiteral("BEKKOD"), u4ParamOku(QStringLiteral("BEKKOD"))},
           {QStringLiteral("ARTKOD"), u4ParamOku(QStringLiteral("ARTKOD"))}});
    // Besides the board's states, a slip with a null ISLAH is gone by now too, as NOT IN is not
    // true for a null.
    boundRange(f, QStringLiteral("A.BTARIH"), QStringLiteral("BTARIH"), k.btarih1, k.btarih2);
    boundRange(f, QStringLiteral("A.GTARIH"), QStringLiteral("GTARIH"), k.gtarih1, k.gtarih2);
    // One row a range: the column, the name its values are bound under, and both ends. The ends
    // are references into `k`, so the table must not outlive this call. All ranges land in one
    // statement, so the names must differ from each other and from the DYN names below.
    const struct {
        const char* kolon;
        const char* ad;
        const QString &alt, &ust;
    } araliklar[] = {
        {"A.KODU", "KODU", k.kodu1, k.kodu2},         {"K.OZELKOD1", "OZELKOD1", k.ozel1a, k.ozel1b},
        {"K.OZELKOD2", "OZELKOD2", k.ozel2a, k.ozel2b}, {"K.OZELKOD3", "OZELKOD3", k.ozel3a, k.ozel3b},
        {"A.ISLAH", "ISLAH", k.takip1, k.takip2},     {"A.ARZKOD", "ARZKOD", k.arzkod1, k.arzkod2},
        {"T.DURUM", "DURUM", k.durum1, k.durum2},     {"T.SISTEM", "SISTEM", k.sistem1, k.sistem2},
        {"T.UKODU", "UKODU", k.urun1, k.urun2},       {"T.MARKA", "MARKA", k.marka1, k.marka2},
        {"T.MOD", "MOD", k.model1, k.model2},
    };
    // A blank upper end means the highest code here, whereas arzTekrarKosulYap leaves it open.
    for (const auto& a : araliklar)
        boundRange(f, QLatin1String(a.kolon), QLatin1String(a.ad), a.alt, a.ust, BlankUpper::Highest);
    // Trimmed, so that a value of blanks counts as empty here as it does in sistemGerekir.
    f.equals(QStringLiteral("T.ALANKOD"), QStringLiteral("ALANKOD"), k.alankod.trimmed());
    // Skipping the two conditions loses nothing: when `kart` is false both have an empty value.
    if (kart) {
        const FreeConditionBuilder b(db, QStringLiteral("KART"), QStringLiteral("K"));
        b.add(f, k.kart1, QStringLiteral("DYN1"));
        b.add(f, k.kart2, QStringLiteral("DYN2"));
    }
    if (sistem) FreeConditionBuilder(db, QStringLiteral("TEKNIKT"), QStringLiteral("T")).add(f, k.sistem, QStringLiteral("DYN3"));
    // Needs no test, because A is in the FROM of both shapes.
    FreeConditionBuilder(db, QStringLiteral("ARZ"), QStringLiteral("A")).add(f, k.fis, QStringLiteral("DYN4"));

    // An inner join: a slip whose state has no OKOD row under 'ISLAH' is not listed. Only the
    // fault analysis uses this text; the monthly one builds its own without B.
    QString from = QStringLiteral(" FROM ARZ A JOIN OKOD B ON B.FALAN='ISLAH' AND B.OKOD=A.ISLAH");
    if (kart) from += QStringLiteral(" JOIN KART K ON K.KODU=A.KODU");
    if (sistem) from += QStringLiteral(" JOIN TEKNIKT T ON T.KODU=A.KODU AND T.SISNO=A.SISNO");
    // 1=1 lets the filter's conditions follow with AND, and the clause stays valid when there are
    // none.
    const QString where = QStringLiteral(" WHERE 1=1") + f.sql;

    AnalizSorgusu s;
    s.params = f.params;
    if (k.ariza) {
        // The COALESCE calls keep a missing code or description from turning the whole joined text
        // into null: a state C without a description reads "C - ".
        s.sql = QStringLiteral("SELECT A.AFIS, A.KODU, A.ISLAH || ' - ' || COALESCE(B.ACIKLAMA, '') AS TAKIPKODU, A.TEKN, "
                               "A.TEKN2, %1 AS YIL, COALESCE(A.ARZKOD, '') || ' - ' || COALESCE(C.ACIKLAMA, '') AS ARZKOD, "
                               "%2 AS AY")
                    .arg(di.yearOf(QStringLiteral("A.GTARIH")), monthLabelSql(di, QStringLiteral("A.GTARIH")));
        if (k.cihazaGore) s.sql += QStringLiteral(", T.SISTEM, T.UKODU, T.MARKA, T.MOD, T.ALANKOD");
        // A left join, so that a slip without a fault code, or with one that OKOD does not have,
        // is still listed.
        s.sql += from + QStringLiteral(" LEFT JOIN OKOD C ON C.FALAN='ARZKOD' AND C.OKOD=A.ARZKOD") + where +
                 QStringLiteral(" ORDER BY A.AFIS");
        return s;
    }
    // Counted per state and month first, so that each slip's month is worked out once and the
    // state's description is read once a state; the months then become the columns of its row.
    QString aylar;
    // For m = 2 this gives "COALESCE(SUM(CASE X.AY WHEN 3 THEN X.N END), 0) AS MART, ". A month
    // without slips sums nothing but nulls, and COALESCE makes that 0.
    for (qsizetype m = 0; m < arzAnalizAyKolonlari().size(); ++m)
        aylar += QStringLiteral("COALESCE(SUM(CASE X.AY WHEN %1 THEN X.N END), 0) AS %2, ")
                     .arg(m + 1)
                     .arg(arzAnalizAyKolonlari().at(m));
    // The description is joined outside the subquery, so B is missing here.
    QString icFrom = QStringLiteral(" FROM ARZ A");
    if (kart) icFrom += QStringLiteral(" JOIN KART K ON K.KODU=A.KODU");
    if (sistem) icFrom += QStringLiteral(" JOIN TEKNIKT T ON T.KODU=A.KODU AND T.SISNO=A.SISNO");
    const QString ay = di.monthOf(QStringLiteral("A.GTARIH"));
    // With 4 slips of state C in January and 2 in March the subquery gives (C, 1, 4) and (C, 3,
    // 2), and the outer select one row with OCAK 4, MART 2, TOPLAM 6. Only the month is grouped,
    // so the same month of two years falls into one column. A row with a null month would enter
    // TOPLAM but no month column. Each arg() works on its own literal, so a % in the filter text
    // is not taken for a placeholder.
    s.sql = QStringLiteral("SELECT X.ISLAH, SUBSTR(B.ACIKLAMA, 1, 20) AS ACIKLAMA, ") + aylar +
            QStringLiteral("SUM(X.N) AS TOPLAM FROM (SELECT A.ISLAH, %1 AS AY, COUNT(*) AS N").arg(ay) + icFrom + where +
            QStringLiteral(" GROUP BY A.ISLAH, %1) X JOIN OKOD B ON B.FALAN='ISLAH' AND B.OKOD=X.ISLAH "
                           "GROUP BY X.ISLAH, SUBSTR(B.ACIKLAMA, 1, 20) ORDER BY X.ISLAH")
                .arg(ay);
    return s;
}

int arzAnalizOku(DataSet& d, Database& db, const ArzAnalizKriter& k)
{
    // Only these columns have their type fixed; the others take what the result gives. Both shapes
    // may go into the same dataset in turn, since satirlariOku rebuilds the fields when the
    // columns differ.
    QList<std::pair<QString, QChar>> tipler;
    if (k.ariza) {
        tipler = {{QStringLiteral("AFIS"), u'F'}, {QStringLiteral("YIL"), u'I'}};
    } else {
        for (const QString& ay : arzAnalizAyKolonlari()) tipler.push_back({ay, u'I'});
        tipler.push_back({QStringLiteral("TOPLAM"), u'I'});
    }
    return satirlariOku(d, db, arzAnalizSorgusu(db, k), tipler);
}

// --- repeated service calls ------------------------------------------------------------

bool ArzTekrarKriter::kartGerekir() const
{
    // The filters that arzTekrarKosulYap puts on the account's alias; the two lists must stay in
    // step.
    return dolu(bolge1) || dolu(bolge2) || dolu(semt1) || dolu(semt2) || dolu(sehir1) || dolu(sehir2) || dolu(kart1) ||
           dolu(kart2);
}

bool ArzTekrarKriter::sistemGerekir() const
{
    // Per customer a filled system filter does not count, just as arzTekrarKosulYap then skips it;
    // otherwise T would be joined for nothing.
    return sistemKarti && (dolu(urun1) || dolu(urun2) || dolu(marka1) || dolu(marka2) || dolu(model1) || dolu(model2) ||
                           dolu(sistem1) || dolu(sistem2) || dolu(durum1) || dolu(durum2) || dolu(sis));
}

ArzTekrarSayilari arzTekrarKontrol(const QString& periyod, const QString& servisAdedi, bool takipKodlari,
                                   const QStringList& durumlar)
{
    // Whole numbers with an optional sign and blanks around them: " +6 " passes and becomes 6,
    // while "1.5" and an empty text are refused.
    static const QRegularExpression tam(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    ArzTekrarSayilari out;
    // A period too large for an int converts to 0 and is refused by the same test.
    if (!tam.match(periyod).hasMatch() || periyod.trimmed().toInt() <= 0)
        dur(QStringLiteral("Lütfen periyod süresi hanesine 0(Sıfır)'dan büyük bir sayı giriniz"));
    out.periyod = periyod.trimmed().toInt();
    // 0 is accepted: a group with a single slip then already has more than the minimum.
    if (!tam.match(servisAdedi).hasMatch() || servisAdedi.trimmed().toInt() < 0)
        dur(QStringLiteral("Lütfen minimum servis adedi hanesine 0(Sıfır)'dan büyük bir sayı giriniz"));
    out.servisAdedi = servisAdedi.trimmed().toInt();
    // Without a state the IN list of arzTekrarKosulYap would match no slip.
    if (takipKodlari && durumlar.isEmpty()) dur(QStringLiteral("\"Takip Kodu\" seçilmedi."));
    return out;
}

// Gives conditions only, so the caller must join the account and system aliases whenever
// kartGerekir and sistemGerekir say so. The service-date range is not among them; arzTekrarSorgusu
// adds it itself.
QueryFilter arzTekrarKosulYap(Database& db, const ArzTekrarKriter& k, const QString& arz, const QString& kart,
                              const QString& sistem)
{
    QueryFilter f;
    // The column name is also the name of the bound value, so a column may stand here once,
    // whatever its alias. `sistemin` marks the ranges on the system's alias.
    const struct {
        const QString& alias;
        const char* kolon;
        const QString &alt, &ust;
        bool sistemin;
    } araliklar[] = {
        {arz, "KODU", k.kodu1, k.kodu2, false},     {sistem, "UKODU", k.urun1, k.urun2, true},
        {sistem, "MARKA", k.marka1, k.marka2, true}, {sistem, "MOD", k.model1, k.model2, true},
        {arz, "TEKN", k.tekn1, k.tekn2, false},     {sistem, "SISTEM", k.sistem1, k.sistem2, true},
        {arz, "ARZKOD", k.arzkod1, k.arzkod2, false}, {kart, "BOLGEKOD", k.bolge1, k.bolge2, false},
        {kart, "SEMT", k.semt1, k.semt2, false},     {kart, "SEHIR", k.sehir1, k.sehir2, false},
        {sistem, "DURUM", k.durum1, k.durum2, true},
    };
    for (const auto& a : araliklar) {
        if (a.sistemin && !k.sistemKarti) continue;
        boundRange(f, a.alias + u'.' + QLatin1String(a.kolon), QLatin1String(a.kolon), a.alt, a.ust, BlankUpper::Open);
    }
    // Each condition its own value, even two on one field.
    const FreeConditionBuilder kartKosulu(db, QStringLiteral("KART"), kart);
    // With ADRES chosen in both conditions the names are DYNK1ADRES and DYNK2ADRES.
    kartKosulu.add(f, k.kart1, QStringLiteral("DYNK1") + k.kart1.field.trimmed().toUpper());
    kartKosulu.add(f, k.kart2, QStringLiteral("DYNK2") + k.kart2.field.trimmed().toUpper());
    if (k.sistemKarti)
        FreeConditionBuilder(db, QStringLiteral("TEKNIKT"), sistem)
            .add(f, k.sis, QStringLiteral("DYNT1") + k.sis.field.trimmed().toUpper());
    const FreeConditionBuilder fisKosulu(db, QStringLiteral("ARZ"), arz);
    fisKosulu.add(f, k.fis1, QStringLiteral("DYNA1") + k.fis1.field.trimmed().toUpper());
    fisKosulu.add(f, k.fis2, QStringLiteral("DYNA2") + k.fis2.field.trimmed().toUpper());
    if (k.takipKodlari) {
        QStringList adlar;
        Params degerler;
        // Three ticked states give IN (:ISLAHL1,:ISLAHL2,:ISLAHL3), with one value bound to each
        // name.
        for (qsizetype i = 0; i < k.durumlar.size(); ++i) {
            const QString ad = QStringLiteral("ISLAHL%1").arg(i + 1);
            adlar << u':' + ad;
            degerler.push_back({ad, k.durumlar[i]});
        }
        // An empty list becomes IN (NULL), which is valid SQL and true for no row; IN () would be
        // a syntax error.
        f.add(arz + QStringLiteral(".ISLAH IN (") + (adlar.isEmpty() ? QStringLiteral("NULL") : adlar.join(u',')) + u')',
              degerler);
    }
    return f;
}

// Three steps: `c` finds the groups that pass, `g` reads their slips again, `s` counts them. With
// a minimum of 3 and a period of 1 month, slips on 1, 5, 10 and 20 March pass: the third slip
// after 1 March is dated 20 March, before the window ends on 1 April. A group of three slips has
// no third one after its first, so LEAD gives null, the comparison is not true and the group is
// left out.
AnalizSorgusu arzTekrarSorgusu(Database& db, const ArzTekrarKriter& k)
{
    const Dialect& di = db.dialect();
    QueryFilter f = arzTekrarKosulYap(db, k, QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("T"));
    // The range limits the slips themselves, so a window that reaches past the last day counts
    // only the slips up to that day.
    boundRange(f, QStringLiteral("A.GTARIH"), QStringLiteral("GTARIH"), k.gtarih1, k.gtarih2);
    const bool sis = k.sistemKarti;
    // The group: the customer, per system also the system.
    const auto grupOf = [&](const QString& a) {
        return sis ? QStringLiteral("%1.KODU, %1.SISNO").arg(a) : a + QStringLiteral(".KODU");
    };
    // Must compare the same columns as grupOf lists, or slips of different groups would be counted
    // together.
    const auto ayni = [&](const QString& a, const QString& b) {
        QString s = QStringLiteral("%1.KODU=%2.KODU").arg(a, b);
        if (sis) s += QStringLiteral(" AND %1.SISNO=%2.SISNO").arg(a, b);
        return s;
    };
    // The slips counted: read in the group's service-date order, so that the window functions
    // need no sort. A slip without a service date counts nowhere.
    const auto fisler = [&](const QString& kolonlar) {
        QString s = QStringLiteral("SELECT %1 FROM %2")
                        .arg(kolonlar, readThrough(di, QStringLiteral("ARZ"),
                                                   sis ? QStringLiteral("IX_ARZ_SISNO_GTARIH") : QStringLiteral("IX_ARZ_KODU_GTARIH"),
                                                   QStringLiteral("A")));
        // Joined only for the filters that read them. The conditions in f.sql use these aliases,
        // so they hold only together with these two tests.
        if (k.kartGerekir()) s += QStringLiteral(" LEFT JOIN KART K ON K.KODU=A.KODU");
        if (k.sistemGerekir()) s += QStringLiteral(" LEFT JOIN TEKNIKT T ON T.KODU=A.KODU AND T.SISNO=A.SISNO");
        return s + QStringLiteral(" WHERE A.GTARIH IS NOT NULL") + f.sql;
    };
    // The window's last day, counted from the slip under alias X. Each query that uses this text
    // must therefore call its starting slip X, as `c` and `s` do.
    const QString bitis = di.addMonthsClamped(QStringLiteral("X.GTARIH"), QStringLiteral(":PERIYODSONRA"));
    // A group passes when some slip's window holds more than N slips: in service-date order the
    // N-th slip after it falls within its window. M months are never more than 31·M days: that
    // cheap bound first, the month step only for the slips within it.
    QString sql = QStringLiteral("WITH c AS (SELECT %1 FROM (%2) X WHERE X.SONRAKI <= %3 AND X.SONRAKI <= %4 GROUP BY %1), ")
                      .arg(grupOf(QStringLiteral("X")),
                           fisler(grupOf(QStringLiteral("A")) +
                                  QStringLiteral(", A.GTARIH, LEAD(A.GTARIH, %1) OVER (PARTITION BY %2 ORDER BY A.GTARIH) AS SONRAKI")
                                      .arg(di.typedParam(QStringLiteral(":SERADET"), u'I'), grupOf(QStringLiteral("A")))),
                           di.addDays(QStringLiteral("X.GTARIH"), QStringLiteral("31 * :PERIYODSONRA")), bitis);
    // The slips of those groups alone, read again through the group's index, and each one's
    // count from its service date on.
    sql += QStringLiteral("g AS (%1 AND EXISTS (SELECT 1 FROM c WHERE %2)), ")
               .arg(fisler(QStringLiteral("A.AFIS, A.KODU, A.SISNO, A.GTARIH")), ayni(QStringLiteral("c"), QStringLiteral("A")));
    // `c` shows only that a group exceeds the minimum, not by how much. Here each slip X is paired
    // with the slips of its group from its own date to the end of its window, itself included, and
    // the largest of these counts is SERADET. For slips on 1, 5, 10 and 20 March and 25 April with
    // one month the counts are 4, 3, 2, 1 and 1, so SERADET is 4.
    sql += QStringLiteral("s AS (SELECT %1, MAX(Y.SONRAKI) AS SERADET FROM (SELECT %2, X.AFIS, COUNT(*) AS SONRAKI "
                          "FROM g X JOIN g XA ON %3 AND XA.GTARIH >= X.GTARIH AND XA.GTARIH <= %4 GROUP BY %2, X.AFIS) Y "
                          "GROUP BY %1 HAVING MAX(Y.SONRAKI) > :SERADET) ")
               .arg(grupOf(QStringLiteral("Y")), grupOf(QStringLiteral("X")), ayni(QStringLiteral("XA"), QStringLiteral("X")), bitis);
    // The latest complaint is the customer's, whatever its date or system, also when the list is
    // per system; it is null when there is none.
    sql += QStringLiteral("SELECT s.KODU, K.FIRMA, (SELECT MAX(SK.TARIH) FROM SIKAYET SK WHERE SK.KODU=s.KODU) AS SONTICKETTAR, "
                          "s.SERADET");
    if (sis) sql += QStringLiteral(", s.SISNO, T.UKODU, T.MARKA, T.MOD, T.DURUM, T.STOKKOD");
    // Left joins keep a group in the list when its card is missing; the card's columns are then
    // null.
    sql += QStringLiteral(" FROM s LEFT JOIN KART K ON K.KODU=s.KODU");
    if (sis) sql += QStringLiteral(" LEFT JOIN TEKNIKT T ON T.KODU=s.KODU AND T.SISNO=s.SISNO");
    sql += QStringLiteral(" ORDER BY s.SERADET DESC, s.KODU");
    if (sis) sql += QStringLiteral(", s.SISNO");
    Params p = f.params;
    // Each value is bound once, though the statement uses both names several times: SERADET as the
    // step of LEAD and as the limit in HAVING, PERIYODSONRA for the months and for the bound in
    // days.
    p.push_back({QStringLiteral("SERADET"), k.servisAdedi});
    p.push_back({QStringLiteral("PERIYODSONRA"), k.periyod});
    return {sql, p};
}

int arzTekrarOku(DataSet& d, Database& db, const ArzTekrarKriter& k)
{
    // The list covers the shape per system; per customer the last six columns are not in the
    // result and satirlariOku passes over them.
    return satirlariOku(d, db, arzTekrarSorgusu(db, k),
                        {{QStringLiteral("KODU"), u'V'},
                         {QStringLiteral("FIRMA"), u'V'},
                         {QStringLiteral("SONTICKETTAR"), u'D'},
                         {QStringLiteral("SERADET"), u'I'},
                         {QStringLiteral("SISNO"), u'V'},
                         {QStringLiteral("UKODU"), u'V'},
                         {QStringLiteral("MARKA"), u'V'},
                         {QStringLiteral("MOD"), u'V'},
                         {QStringLiteral("DURUM"), u'V'},
                         {QStringLiteral("STOKKOD"), u'V'}});
}

// Lists the slips over the whole service-date range, not just those of the window with the largest
// count, and does not apply the ticked states. The lower list can therefore have more rows than
// SERADET says.
AnalizSorgusu arzTekrarFisleri(Database& db, const ArzTekrarKriter& k, const QString& kolonlar, const QString& kodu,
                               const QString& sisno)
{
    QueryFilter f;
    f.add(QStringLiteral("ARZ.KODU=:KODU"), {{QStringLiteral("KODU"), kodu}});
    if (k.sistemKarti) f.add(QStringLiteral("ARZ.SISNO=:SISNO"), {{QStringLiteral("SISNO"), sisno}});
    boundRange(f, QStringLiteral("ARZ.GTARIH"), QStringLiteral("GTARIH"), k.gtarih1, k.gtarih2);
    boundRange(f, QStringLiteral("ARZ.TEKN"), QStringLiteral("TEKN"), k.tekn1, k.tekn2, BlankUpper::Open);
    boundRange(f, QStringLiteral("ARZ.ARZKOD"), QStringLiteral("ARZKOD"), k.arzkod1, k.arzkod2, BlankUpper::Open);
    const FreeConditionBuilder fis(db, QStringLiteral("ARZ"), QStringLiteral("ARZ"));
    fis.add(f, k.fis1, QStringLiteral("DYNA1") + k.fis1.field.trimmed().toUpper());
    fis.add(f, k.fis2, QStringLiteral("DYNA2") + k.fis2.field.trimmed().toUpper());
    QString secim = kolonlar.trimmed();
    // The star is qualified because XFIRMA follows it in the select list, which some engines
    // accept only in that form.
    if (secim.isEmpty() || secim == QLatin1String("*")) {
        secim = QStringLiteral("ARZ.*");
    } else {
        // The detailed report prints these whatever the layout shows.
        const QStringList var = secim.toUpper().split(u',');
        // Inside this loop `k` is a column name and hides the criteria. A layout of "KODU, gtarih"
        // gets AFIS, ISLAH, BARIZ, NETICE and TEKN added.
        for (const char* k : {"AFIS", "GTARIH", "ISLAH", "BARIZ", "NETICE", "TEKN"}) {
            bool bulundu = false;
            // Whole names are compared, so that TEKN2 in the layout does not pass for TEKN.
            for (const QString& v : var) bulundu = bulundu || v.trimmed() == QLatin1String(k);
            if (!bulundu) secim += QStringLiteral(", ARZ.") + QLatin1String(k);
        }
    }
    // The name comes from a subselect rather than a join, so that an unqualified KODU from the
    // layout stays unambiguous although KART has a KODU too. arg() fills in the columns before
    // f.sql is appended, so the filter text is not scanned for placeholders.
    return {QStringLiteral("SELECT %1, (SELECT XK.FIRMA FROM KART XK WHERE XK.KODU=ARZ.KODU) AS XFIRMA FROM ARZ WHERE 1=1")
                    .arg(secim) +
                f.sql + QStringLiteral(" ORDER BY ARZ.GTARIH, ARZ.AFIS"),
            f.params};
}

int arzTekrarFisleriOku(DataSet& d, Database& db, const ArzTekrarKriter& k, const QString& kolonlar,
                        const QString& kodu, const QString& sisno)
{
    auto tipler = sozlukTipleri(db, {QStringLiteral("ARZ")});
    // XFIRMA is computed in the select and has no entry in the dictionary.
    tipler.push_back({QStringLiteral("XFIRMA"), u'V'});
    return satirlariOku(d, db, arzTekrarFisleri(db, k, kolonlar, kodu, sisno), tipler);
}

} // namespace vx
