/*
 * Builds a new period's database from the closing one. run logs in to the server as administrator,
 * creates the target, then copies master tables whole and derives opening rows for stock,
 * accounts, cash, bank, cheques and serial numbers from the old movements. Most of this goes
 * through fill, which creates a target table and inserts the result of a select on the source. The
 * steps depend on their order: cheques numbers its rows after those of accounts, serials points at
 * the row numbers stock wrote, and unmatchedOrders reads what cleanUp left.
 */
#include "core/devirislem.h"

#include "core/db/databaseserver.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/u4takip.h"

#include <utility>

namespace vx {

// copyTables creates each of these in the target. STOKHAR, CARIHAR, KASAH, BANKAH, CEKM, CEKH,
// CEKB and STOKHAR_SNO are absent because their own steps create them; listing one here would
// create it twice and bring in the old movements.
const QStringList& carryOverTables()
{
    static const QStringList tables{
        "AKTSTEP", "AKTSTEPEKR", "AKTSTEPH", "PAZPRJH", "PAZPRJM", "PERS_SATANLM", "PERS_SATANLZ", "ALTTEKTANIM",
        "ANKETPRJM", "ANKETPRJH", "ANKETPRJKLIST", "ARZ", "ARZ_LOG", "ARZ_ISLEM", "ARZ_T", "BANKA", "BELGE",
        "BTAKIPH", "BTAKIPM", "BTAKIPMGH", "NUMARATORM", "NUMARATORH", "CALGUN", "CARIHARGG", "DEPO", "STOKRAF",
        "DOVIZ", "EKIP", "EKIPM", "EKIPT", "EKIPMH", "EXIMPD", "EXIMPM", "GORUSMELER", "GORUSMELER_LOG",
        "GORUSMEKISIT", "FAXSRV", "ISTAKIP", "ISTAKIPTEL", "KART", "KART_LOG", "KARTISK", "KARTISKV", "KARTMARKA",
        "KARTSORU", "KARTADRES", "KARTSEKTOR", "KARTPAZURUN", "KAYITONAY", "KARTTELEFON", "KARTTIPI", "KARTTIPIS",
        "STOKBIRIM", "STOKF", "STOKFIYATKOD", "FGUNCELLEM", "FGUNCELLEH", "KARTX", "KULL", "KASAM", "KASAMASRAF",
        "KARGO", "KONTEYNER", "KOLI", "KOY", "KYSBELGE", "KYSBELGED", "KYSDEGER", "KYSDIZIN", "KYSDOF", "KYSKEKH",
        "KYSKEKM", "KYSOEKBH", "KYSOEKBM", "KYSOELKH", "KYSOELKM", "KYSOSH", "KYSOSM", "KRM", "KRH", "KULLAN",
        "KULLANH", "KULLANHK", "MAILACCOUNT", "MAILFOLDER", "MAILMESSAGE", "MAILMSGPART", "MAILMSGRCPTN",
        "MHENTEGRE", "MHHESAPPLAN", "MHMALIH", "MHMALIM", "MHMASRAF", "MASRAFAVANS", "KUR", "MENUBTN", "MODUL",
        "NOTYAZ", "NOTYAZT", "NOTYAZY", "OKOD", "ODEMESEKLI", "ODEMEPLNM", "ODEMEPLNH", "OTAKIP", "OTAKIPM",
        "OTAKIPH", "OZLUSOZ", "PARL", "PARL2", "PARTEMA", "PERS", "PERSIZIN", "RECH", "RECM", "RENK", "ROOT_BOLGE",
        "ROOTM", "SEMT", "SEHIR", "SERPRIM", "SERPRIMKOD", "SERANKET", "SIKAYET", "SIKAYETESK", "SORUFORM",
        "SORUFORH", "SORUFORMM", "SORUFORMH", "EVRAKT", "SERKART", "SERVIS", "SEYAHAT", "SEVKSTEP", "SEVKSTEPEKR",
        "SEVKSTEPH", "SIPTISLEM", "SIPM", "SIPH", "TEKLIF", "TEKHAR", "TEKLIF_LOG", "TEKHAR_LOG", "TEKHARMAL",
        "TEKLIFNOT", "TEKSTEP2", "TEKSTEPEKR2", "TEKSTEPH2", "FIYATTALEP", "FIYATTALEPH", "FIRSAT", "FIRSATH",
        "TEKPROJE", "TEKPROJEH", "TEKPRJSM", "TEKPRJSH", "TEKPRJPLN", "TALEP", "TOPLANTIA", "TOPLANTIG", "TOPLANTIK",
        "TOPLANTIM", "EMIR", "STKFISTIP", "STOK", "STOKBARKOD", "STOKPAKET", "STOKALT", "STOKARZKOD", "STOKISC",
        "STOKAGAC", "STOKARZGRKOD", "SMS", "SMSH", "SMST", "STOKHAR_ARZ", "STOKHAR_ARZO", "STOKHAR_PRM", "TEKNIKT",
        "TEKNIKT_KLST", "TEKNIKT_AKS", "EGITIM", "EGITIMK", "EGITIMKH", "EGITIMKN", "PRIMTAKIBI", "UYARI", "YDOSYAL",
        "YETKI", "YETKIH", "YETKIHM", "YIND", "YINDFIELD", "YITML", "YITMLKD", "YMENUSYS", "YMSG", "YMSGSRV",
        "YMSGSRV_LOG", "YOKOD", "YRAPHAR", "YRAPHARM", "YSAHA", "YVIEW", "WEBCIHAZGRUPH", "WEBCIHAZGRUPM",
        "WEBDUYURU", "WEBDUYURUMARKA", "WEBDUYURUOKU", "WEBEGITIM", "WEBEGITIMH", "WEBEGITIMM", "WEBHABER",
        "WEBHABERISAK", "WEBITML", "WEBKATALOG", "WEBKATALOGH", "WEBLOGINLOG", "WEBMENU", "WEBMENUISAK",
        "WEBNOBBOLGE", "WEBNOBET", "WEBPARAMETRE", "WEBYARDIM", "YDIL"
    };
    return tables;
}

namespace {

constexpr auto kOpeningText = "DEVİR";
// The new database counts as older than the program, so its first login upgrades it.
constexpr auto kCarriedVersion = "5.0101.01";
// Latest states of a cheque or note that is still open.
constexpr auto kOpenStates = "('PO','TK','TM','PK','BK','MP','BP','MK','CI')";

// A column and the expression that fills it.
using Column = std::pair<QString, QString>;

// Insert columns and select expressions come from one list, here and in selectList, so they stay
// in the same order.
QStringList names(const QList<Column>& cols)
{
    QStringList out;
    for (const Column& c : cols) out << c.first;
    return out;
}

QString selectList(const QList<Column>& cols)
{
    QStringList out;
    for (const Column& c : cols) out << c.second + QStringLiteral(" AS ") + c.first;
    return out.join(QStringLiteral(", "));
}

QString text(const char* s)
{
    return u'\'' + QString::fromUtf8(s) + u'\'';
}

// Incoming minus outgoing quantity in base units.
QString StokBakiyeIfadesi(const QString& alias = QString())
{
    // Incoming 2 units of factor 12 and 10 singles, less 5 singles out, give 24+10-5=29. Each sum
    // is coalesced on its own, since an item with no outgoing rows has a null sum there, and null
    // would swallow the whole difference.
    const QString p = alias.isEmpty() ? QString() : alias + u'.';
    return QStringLiteral("(COALESCE(SUM(CASE %1GC WHEN 'G' THEN %1MIKTAR*%1BCARPAN END),0)"
                          "-COALESCE(SUM(CASE %1GC WHEN 'C' THEN %1MIKTAR*%1BCARPAN END),0))")
        .arg(p);
}

// A(x) - B(x) over the group (or B - A).
QString balance(const QString& x, bool reversed = false)
{
    // With A rows of 150 and B rows of 200 the result is -50, or 50 when reversed. The outer
    // parentheses let callers put ABS in front or >0 behind.
    const QString a = QStringLiteral("COALESCE(SUM(CASE BA WHEN 'A' THEN %1 END),0)").arg(x);
    const QString b = QStringLiteral("COALESCE(SUM(CASE BA WHEN 'B' THEN %1 END),0)").arg(x);
    return u'(' + (reversed ? b + u'-' + a : a + u'-' + b) + u')';
}

} // namespace

PeriodCarryOver::PeriodCarryOver(Database& source, CarryOverOptions options) : m_source(source), m_o(std::move(options)) {}

QDate PeriodCarryOver::defaultChequeDue(const QDate& login)
{
    if (!login.isValid()) return {};
    const QDate first(login.year(), login.month(), 1);
    // A login on 15 March gives 1 February; one in January gives 1 December of the year before.
    return first.addMonths(-1);
}

// run does not repeat these checks, so they belong before it. Names are compared trimmed because
// run trims the target too.
QString PeriodCarryOver::refusal(const QString& sourceName, const CarryOverOptions& o, const QString& password2)
{
    if (sourceName.trimmed().isEmpty()) return QStringLiteral("Üzerinde çalıştığınız firma adı belirtilmemiş");
    if (o.target.trimmed().isEmpty()) return QStringLiteral("Açılacak firma adı belirtilmemiş");
    if (sourceName.trimmed().compare(o.target.trimmed(), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Üzerinde çalıştığınız firma ile yeni firma adları aynı");
    if (o.adminPassword != password2) return QStringLiteral("Şifre farklı girilmiş");
    if (!o.date.isValid()) return QStringLiteral("Devir tarihi girilmemiş");
    if (!o.chequeDue.isValid()) return QStringLiteral("Çek devir vade tarihi girilmemiş");
    // Written as not greater than zero so that a NaN rate is refused along with zero and negative
    // ones.
    if (!(o.dollarRate > 0) || !(o.euroRate > 0)) return QStringLiteral("Döviz kurlarında eksik bilgi var");
    return {};
}

ConnectionInfo PeriodCarryOver::targetConnection() const
{
    return DatabaseServer(serverLogin()).database(m_o.target.trimmed(), m_source.info());
}

ConnectionInfo PeriodCarryOver::serverLogin() const
{
    return DatabaseServer::serverOf(m_source.info(), m_o.adminUser, m_o.adminPassword);
}

void PeriodCarryOver::step(const QString& name)
{
    if (onStep) onStep(name);
}

// One set of values serves the selects given to fill, though a select may name only some of them.
// A new placeholder in such a select needs its value here.
Params PeriodCarryOver::commonParams() const
{
    return {{QStringLiteral("D"), QDateTime(m_o.date, QTime(0, 0))},
            {QStringLiteral("VADE"), QDateTime(m_o.chequeDue, QTime(0, 0))},
            {QStringLiteral("DOLARKUR"), m_o.dollarRate},
            {QStringLiteral("EUROKUR"), m_o.euroRate},
            {QStringLiteral("DOVKOD"), m_o.localCurrency}};
}

// The columns must stand in the order of the select's output. create is false when an earlier call
// has made the table and rows are only added.
void PeriodCarryOver::fill(DatabaseLink& link, const QString& table, const QStringList& columns, const QString& select, bool create)
{
    if (create) {
        // The columns keep the types they have in the closing period; the upgrade adds the rest.
        QHash<QString, Database::ColumnInfo> typed;
        for (const Database::ColumnInfo& c : m_source.columnInfo(table)) typed.insert(c.name.toUpper(), c);
        QList<Database::ColumnInfo> cols;
        for (const QString& c : columns) cols << typed.value(c.toUpper(), Database::ColumnInfo{c, u'F', 0});
        link.createTable(table, cols);
    }
    link.insertSelect(table, columns, select, commonParams());
}

void PeriodCarryOver::copyTables(DatabaseLink& link, CarryOverResult& r)
{
    const Dialect& d = m_source.dialect();
    for (const QString& table : carryOverTables()) {
        if (!m_source.tableExists(table)) {
            r.missingTables << table;
            continue;
        }
        // These updates change the closing database itself and must come before the copy below,
        // which then reads the new values. Repeating them alters nothing more, because a value
        // once raised is no longer smaller than its source column.
        if (table == QLatin1String("OTAKIP")) {
            // Life-limited parts carry their latest change date and meter reading; best effort.
            m_source.tryExec(QStringLiteral("update OTAKIP set DEVIRTAR=DEGISIMTAR where DEGISIMTAR IS NOT NULL and "
                                            "(DEVIRTAR IS NULL or DEGISIMTAR>DEVIRTAR)"));
            m_source.tryExec(QStringLiteral("update OTAKIP set DEVIRNO=DEGISIMNO where COALESCE(DEGISIMNO,0)>COALESCE(DEVIRNO,0)"));
        }
        step(table);
        const QStringList cols = m_source.columnNames(table);
        QStringList quoted;
        for (const QString& c : cols) quoted << d.quoteIdent(c);
        fill(link, table, cols, QStringLiteral("SELECT %1 FROM %2").arg(quoted.join(u','), d.quoteIdent(table)));
    }
}

namespace {

// The opening stock rows before their columns: one row per item, warehouse and shelf,
// numbered in that order. Without negatives, only items whose balance over all
// warehouses and shelves is positive (then with all their rows).
QString openingStock(bool negatives)
{
    // stock and serials both run this query, and serials relies on getting the same REFNO for the
    // same row. That holds because item, warehouse and shelf are unique together after the
    // grouping, which leaves no ties in the numbering. Null and blank shelves fall into one group.
    QString sql = QStringLiteral("(SELECT ROW_NUMBER() OVER (ORDER BY G.STOKKOD, G.DEPOKOD, G.RAFKODU) AS REFNO, "
                                 "G.STOKKOD, G.DEPOKOD, G.RAFKODU, G.MIKTAR FROM "
                                 "(SELECT STOKKOD, DEPOKOD, COALESCE(RAFKODU,'') AS RAFKODU, %1 AS MIKTAR FROM STOKHAR "
                                 "GROUP BY STOKKOD, DEPOKOD, COALESCE(RAFKODU,'')) G")
                      .arg(StokBakiyeIfadesi());
    // An item with 5 in one warehouse and -2 in another totals 3, so both rows are carried; a
    // total of 0 leaves the item out. With negatives allowed nothing is filtered, so rows with a
    // zero quantity come along too. The join takes effect before ROW_NUMBER, so the numbers have
    // no gaps.
    if (!negatives)
        sql += QStringLiteral(" JOIN (SELECT STOKKOD FROM STOKHAR GROUP BY STOKKOD HAVING %1>0) B ON B.STOKKOD=G.STOKKOD")
                   .arg(StokBakiyeIfadesi());
    return sql + u')';
}

} // namespace

void PeriodCarryOver::stock(DatabaseLink& link)
{
    step(QStringLiteral("STOKHAR"));
    const Dialect& d = m_source.dialect();
    // GIRFIYAT 10 with GIRPCNS 'D' and a dollar rate of 30 gives a price of 300, and a quantity of
    // 4 an amount of 1200. Other marks than 'D' and 'E' leave the price as it is.
    const QString rate = QStringLiteral("(CASE S.GIRPCNS WHEN 'D' THEN %1 WHEN 'E' THEN %2 ELSE 1 END)")
                             .arg(d.typedParam(QStringLiteral(":DOLARKUR"), u'F'), d.typedParam(QStringLiteral(":EUROKUR"), u'F'));
    const QString price = QStringLiteral("COALESCE(S.GIRFIYAT*%1,0)").arg(rate);
    const QString amount = QStringLiteral("O.MIKTAR*") + price;
    // MIKTAR is already in base units, hence the factor 1. The rows are all incoming, so a
    // negative balance is carried as 'G' with a negative quantity, which StokBakiyeIfadesi sums
    // correctly.
    const QList<Column> cols{
        {"REFNO", "O.REFNO"},         {"FISNO", "0"},
        {"FISTURU", text("Alış")},    {"GC", "'G'"},
        {"TARIH", d.typedParam(":D", u'D')},
        {"STOKKOD", "O.STOKKOD"},     {"DEPOKOD", "O.DEPOKOD"},
        {"RAFKODU", "O.RAFKODU"},     {"HASARLI", "'H'"},
        {"MIKTAR", "O.MIKTAR"},       {"BCARPAN", "1"},
        {"BIRIM", "COALESCE(S.BIRIM,'')"},
        {"FIYAT", price},             {"NETFIYAT", price},
        {"NETFIYATD", price},         {"TUTAR", amount},
        {"NETTUTAR", amount},         {"NETTUTARD", amount},
        {"TUTARTL", amount},          {"DOVKOD", d.typedParam(":DOVKOD", u'V', 3)},
        {"DOVKUR", "0"},              {"KDV", "COALESCE(S.KDV,0)"},
        {"ISKONTO", "0"},             {"ISKONTO2", "0"},
        {"ISKONTO3", "0"},            {"REFNOK", "0"},
        {"INDIRIM", "0"},             {"INDIRIMD", "0"},
        {"MASRAF1", "0"},             {"MASRAF2", "0"},
        {"ACIKLAMA", text(kOpeningText)},
        {"MD", "'M'"},                {"KAYNAK", "'S'"},
    };
    // The left join keeps stock whose item has no STOK row, at price 0; an inner join would drop
    // the row and leave a hole in the numbers serials points at.
    fill(link, QStringLiteral("STOKHAR"), names(cols),
         QStringLiteral("SELECT %1 FROM %2 O LEFT JOIN STOK S ON S.STOKKOD=O.STOKKOD ORDER BY O.REFNO")
             .arg(selectList(cols), openingStock(m_o.negativeStock)));
}

void PeriodCarryOver::accounts(DatabaseLink& link)
{
    step(QStringLiteral("CARIHAR"));
    const Dialect& d = m_source.dialect();
    // Each account and currency nets to one row: A 1000 against B 1500 becomes TUTAR 500 on side
    // 'B'. ABS takes the sign off the amounts, so the side is told by BA.
    const QList<Column> cols{
        {"CREFNO", "ROW_NUMBER() OVER (ORDER BY KODU, DOVKOD)"},
        {"KODU", "KODU"},
        {"HTARIH", d.typedParam(":D", u'D')},
        {"TUTAR", "ABS" + balance("TUTAR")},
        {"DOVKOD", "DOVKOD"},
        {"TUTARTL", "ABS" + balance("TUTARTL")},
        {"ICINSI", "'F'"},
        {"CACIKLAMA", text(kOpeningText)},
        {"CVADE", d.typedParam(":D", u'D')},
        {"KA", "'C'"},
        {"BA", "CASE WHEN " + balance("TUTAR") + ">0 THEN 'A' ELSE 'B' END"},
    };
    // Pairs whose TUTARTL nets to zero get no opening row. Numbering happens after that filter, so
    // CREFNO runs from 1 without gaps.
    fill(link, QStringLiteral("CARIHAR"), names(cols),
         QStringLiteral("SELECT %1 FROM CARIHAR GROUP BY KODU, DOVKOD HAVING %2<>0 ORDER BY KODU, DOVKOD")
             .arg(selectList(cols), balance(QStringLiteral("TUTARTL"))));
}

void PeriodCarryOver::cash(DatabaseLink& link)
{
    step(QStringLiteral("KASAH"));
    const Dialect& d = m_source.dialect();
    // ISLEMTUR below repeats this test, so 'A' goes with '08' and 'B' with '07'; a change to one
    // must be made to both.
    const QString ba = "CASE WHEN " + balance("TUTAR") + ">0 THEN 'A' ELSE 'B' END";
    const QList<Column> cols{
        {"KREFNO", "ROW_NUMBER() OVER (ORDER BY KASAKOD, DOVKOD)"},
        {"KASAKOD", "KASAKOD"},
        {"HTARIH", d.typedParam(":D", u'D')},
        {"TUTAR", "ABS" + balance("TUTAR")},
        {"DOVKOD", "DOVKOD"},
        {"TUTARTL", "ABS" + balance("TUTARTL")},
        {"ICINSI", "'N'"},
        {"CACIKLAMA", text(kOpeningText)},
        {"KA", "'K'"},
        {"BA", ba},
        {"ISLEMTUR", "CASE WHEN " + balance("TUTAR") + ">0 THEN '08' ELSE '07' END"},
    };
    fill(link, QStringLiteral("KASAH"), names(cols),
         QStringLiteral("SELECT %1 FROM KASAH GROUP BY KASAKOD, DOVKOD HAVING %2<>0 ORDER BY KASAKOD, DOVKOD")
             .arg(selectList(cols), balance(QStringLiteral("TUTARTL"))));
}

void PeriodCarryOver::bank(DatabaseLink& link)
{
    step(QStringLiteral("BANKAH"));
    const Dialect& d = m_source.dialect();
    // Account and credit movements, each pair of kinds netted per bank account and currency.
    auto cols = [&](const char* positive, const char* negative, const QString& first) {
        // Reversed here: B 900 against A 400 gives n=500, so the row gets the positive kind, '37'
        // and side 'B'. Read back through the same formula, that row gives 500 again.
        const QString n = balance(QStringLiteral("TUTAR"), true);
        return QList<Column>{
            {"BREFNO", first + "+ROW_NUMBER() OVER (ORDER BY BKODU, DOVKOD)"},
            {"TARIH", d.typedParam(":D", u'D')},
            {"BKODU", "BKODU"},
            {"HESTUR", QStringLiteral("CASE WHEN %1>0 THEN '%2' ELSE '%3' END").arg(n, QLatin1String(positive), QLatin1String(negative))},
            {"TUTAR", "ABS" + n},
            {"DOVKOD", "DOVKOD"},
            {"TUTARTL", "ABS" + balance(QStringLiteral("TUTARTL"), true)},
            {"ACIKLAMA", text(kOpeningText)},
            {"ISLEMTUR", "CASE WHEN " + n + ">0 THEN '37' ELSE '38' END"},
            {"KA", "'B'"},
            {"BA", "CASE WHEN " + n + ">0 THEN 'B' ELSE 'A' END"},
        };
    };
    // The last argument is put in front of ROW_NUMBER: "0" starts the numbers at 1, and a last of
    // 12 starts the credit rows at 13.
    const auto accounts = cols("BCHS", "ACHS", QStringLiteral("0"));
    // There is no HAVING here, so a pair that nets to zero still gets a row, with the negative
    // kind.
    fill(link, QStringLiteral("BANKAH"), names(accounts),
         QStringLiteral("SELECT %1 FROM BANKAH WHERE HESTUR='BCHS' or HESTUR='ACHS' GROUP BY BKODU, DOVKOD ORDER BY BKODU, DOVKOD")
             .arg(selectList(accounts)));
    // The credit rows continue the numbers of the account rows.
    const qint64 last = link.target().scalar(QStringLiteral("SELECT COALESCE(MAX(BREFNO),0) FROM BANKAH")).toLongLong();
    const auto credits = cols("BKRK", "AKRK", QString::number(last));
    fill(link, QStringLiteral("BANKAH"), names(credits),
         QStringLiteral("SELECT %1 FROM BANKAH WHERE HESTUR='BKRK' or HESTUR='AKRK' GROUP BY BKODU, DOVKOD ORDER BY BKODU, DOVKOD")
             .arg(selectList(credits)),
         false);
}

void PeriodCarryOver::cheques(DatabaseLink& link)
{
    step(QStringLiteral("CEKM"));
    const Dialect& d = m_source.dialect();
    // One condition picks the cheques for the CEKM, CEKH and CEKB selects, so that they agree on
    // which are carried. It names CEKM directly, so a select using it needs that table in scope
    // without an alias.
    const QString open = QStringLiteral("CEKM.VADE >= :VADE and %1 in %2").arg(u4CekSonHareketSql(QStringLiteral("DURUM"), QStringLiteral("CEKM")),
                                                                              QLatin1String(kOpenStates));
    auto all = [&](const QString& table) {
        QStringList q;
        for (const QString& c : m_source.columnNames(table)) q << table + u'.' + d.quoteIdent(c);
        return q.join(u',');
    };
    fill(link, QStringLiteral("CEKM"), m_source.columnNames(QStringLiteral("CEKM")),
         QStringLiteral("SELECT %1 FROM CEKM WHERE %2").arg(all(QStringLiteral("CEKM")), open));
    step(QStringLiteral("CEKH"));
    // The filter is on EREFNO alone, so a carried cheque brings its older movements too, not just
    // the latest.
    fill(link, QStringLiteral("CEKH"), m_source.columnNames(QStringLiteral("CEKH")),
         QStringLiteral("SELECT %1 FROM CEKH WHERE CEKH.EREFNO IN (SELECT CEKM.EREFNO FROM CEKM WHERE %2)").arg(all(QStringLiteral("CEKH")), open));

    step(QStringLiteral("CEKB"));
    // Account rows of the slips follow the opening account rows.
    const qint64 next = link.target().scalar(QStringLiteral("SELECT COALESCE(MAX(CREFNO),0)+1 FROM CARIHAR")).toLongLong();
    // Each slip keeps the total of its carried cheques whose latest movement is on it.
    const QString carried = QStringLiteral("(SELECT %1 AS BOREFNO, SUM(CEKM.TUTAR) AS TUTAR, SUM(CEKM.TUTARTL) AS TUTARTL "
                                           "FROM CEKM WHERE %2 GROUP BY %1) C")
                                .arg(u4CekSonHareketSql(QStringLiteral("BOREFNO"), QStringLiteral("CEKM")), open);
    const QList<Column> cols{
        {"BOREFNO", "B.BOREFNO"},
        {"TARIH", d.typedParam(":D", u'D')},
        {"KODU", "B.KODU"},
        {"BKODU", "B.BKODU"},
        {"CREFNO", QStringLiteral("%1+ROW_NUMBER() OVER (ORDER BY B.BOREFNO)").arg(next - 1)},
        {"ISLEMTUR", "B.ISLEMTUR"},
        {"ACIKLAMA", text(kOpeningText)},
        {"DOVKOD", "B.DOVKOD"},
        {"TUTAR", "C.TUTAR"},
        {"TUTARTL", "C.TUTARTL"},
    };
    fill(link, QStringLiteral("CEKB"), names(cols),
         QStringLiteral("SELECT %1 FROM CEKB B JOIN %2 ON C.BOREFNO=B.BOREFNO ORDER BY B.BOREFNO").arg(selectList(cols), carried));

    // Two account rows per slip with an account, cancelling each other; the first keeps
    // the slip's account-row number.
    Database& t = link.target();
    const Params date{{QStringLiteral("D"), QDateTime(m_o.date, QTime(0, 0))}};
    // Works from the CEKB rows just written to the target, so amounts and numbers are the carried
    // ones. Side 'A' here meets side 'B' in the next insert with equal amounts, which leaves the
    // balance from accounts unchanged. Slips with a null or blank KODU get neither row.
    t.exec(QStringLiteral("INSERT INTO CARIHAR (CREFNO,KODU,HTARIH,TUTAR,DOVKOD,TUTARTL,ICINSI,CACIKLAMA,CVADE,KA,BA) "
                          "SELECT CREFNO,KODU,:D,TUTAR,DOVKOD,TUTARTL,'C',%1,:D,'E','A' FROM CEKB WHERE COALESCE(KODU,'')<>''")
               .arg(text(kOpeningText)),
           date);
    // Read again after the first insert, so the second set starts past the numbers that insert
    // used.
    const qint64 after = t.scalar(QStringLiteral("SELECT COALESCE(MAX(CREFNO),0) FROM CARIHAR")).toLongLong();
    t.exec(QStringLiteral("INSERT INTO CARIHAR (CREFNO,KODU,HTARIH,TUTAR,DOVKOD,TUTARTL,ICINSI,CACIKLAMA,CVADE,KA,BA) "
                          "SELECT %1+ROW_NUMBER() OVER (ORDER BY BOREFNO),KODU,:D,TUTAR,DOVKOD,TUTARTL,'F',%2,:D,'C','B' "
                          "FROM CEKB WHERE COALESCE(KODU,'')<>''")
               .arg(after)
               .arg(text(kOpeningText)),
           date);
}

// A serial received in one warehouse and then moved to another counts 1 in and 1 out at the first,
// so it is dropped there, and 1 in, 0 out at the second, so it goes with that opening row.
void PeriodCarryOver::serials(DatabaseLink& link)
{
    step(QStringLiteral("STOKHAR_SNO"));
    // A serial number stays when its movements at the opening row's item, warehouse and
    // shelf brought it in more often than they took it out.
    const QString moves = QStringLiteral("(SELECT H.STOKKOD, H.DEPOKOD, COALESCE(H.RAFKODU,'') AS RAFKODU, N.SERINO, "
                                         "SUM(CASE H.GC WHEN 'G' THEN 1 ELSE 0 END) AS GIREN, "
                                         "SUM(CASE H.GC WHEN 'C' THEN 1 ELSE 0 END) AS CIKAN "
                                         "FROM STOKHAR_SNO N JOIN STOKHAR H ON H.REFNO=N.STHARREFNO "
                                         "GROUP BY H.STOKKOD, H.DEPOKOD, COALESCE(H.RAFKODU,''), N.SERINO) M");
    // openingStock must get the same flag as in stock, or STHARREFNO would point at other rows.
    // The shelf is coalesced on both sides because null never equals null in a join, and stock
    // without a shelf would lose its serials.
    fill(link, QStringLiteral("STOKHAR_SNO"), {QStringLiteral("STHARREFNO"), QStringLiteral("SERINO"), QStringLiteral("ACIKLAMA"), QStringLiteral("UREFNO")},
         QStringLiteral("SELECT O.REFNO AS STHARREFNO, M.SERINO, ' ' AS ACIKLAMA, 0 AS UREFNO FROM %1 O JOIN %2 "
                        "ON M.STOKKOD=O.STOKKOD AND M.DEPOKOD=O.DEPOKOD AND M.RAFKODU=O.RAFKODU "
                        "WHERE M.GIREN>M.CIKAN GROUP BY O.REFNO, M.SERINO ORDER BY O.REFNO, M.SERINO")
             .arg(openingStock(m_o.negativeStock), moves));
}

void PeriodCarryOver::cleanUp(Database& t)
{
    step(QStringLiteral("Temizlik"));
    // Skips a table the copy did not bring over, since a statement on it would fail and end the
    // whole carry-over.
    auto run = [&](const char* table, const QString& sql, const Params& p = {}) {
        if (t.tableExists(QString::fromLatin1(table))) t.exec(sql, p);
    };
    run("UYARI", QStringLiteral("delete from UYARI where TARIH<:TARIH"), {{QStringLiteral("TARIH"), QDateTime(m_o.date, QTime(0, 0))}});
    run("ODEMEPLNM", QStringLiteral("delete from ODEMEPLNM where KAPALI=:KAPALI"), {{QStringLiteral("KAPALI"), QStringLiteral("E")}});
    run("ODEMEPLNH", QStringLiteral("delete from ODEMEPLNH where KAPALI=:KAPALI"), {{QStringLiteral("KAPALI"), QStringLiteral("E")}});
    // Delivered lines go, orders left without lines with them; the rest keep what is still due.
    run("SIPH", QStringLiteral("delete from SIPH WHERE MIKTAR-COALESCE(TESLIMEDILEN,0)<=0"));
    // The inner select reads SIPH while run checks just SIPM, so SIPH needs its own test. This has
    // to follow the delete above, or fully delivered orders would still have lines and stay.
    if (t.tableExists(QStringLiteral("SIPH")))
        run("SIPM", QStringLiteral("delete from SIPM WHERE NOT EXISTS (SELECT 1 FROM SIPH WHERE SIPH.SIPNO=SIPM.SIPNO)"));
    run("SIPH", QStringLiteral("update SIPH SET MIKTAR=MIKTAR-TESLIMEDILEN where COALESCE(TESLIMEDILEN,0)>0"));
    // Without its dictionary the first login finds every table changed and rebuilds it.
    run("YSAHA", QStringLiteral("delete from YSAHA"));
    run("ARZ", QStringLiteral("update ARZ set IREFNO=0,FATREFNO=0"));
}

QStringList PeriodCarryOver::unmatchedOrders(Database& t)
{
    QStringList out;
    if (!t.tableExists(QStringLiteral("SIPH")) || !t.tableExists(QStringLiteral("SIPM"))) return out;
    // An order with TOPTUTAR 1000 and lines of 600 and 400 is listed once cleanUp has removed the
    // 600 line, as 400 no longer matches. An order with a null TOPTUTAR is not listed, because the
    // comparison is then unknown.
    Query q(t, QStringLiteral("SELECT H.SIPNO FROM SIPH H JOIN SIPM M ON M.SIPNO=H.SIPNO GROUP BY H.SIPNO, M.TOPTUTAR "
                              "HAVING M.TOPTUTAR<>SUM(H.TUTARTL) ORDER BY H.SIPNO"));
    q.exec();
    while (q.next()) out << QString::number(q.value(0).toLongLong());
    return out;
}

CarryOverResult PeriodCarryOver::run()
{
    const QString target = m_o.target.trimmed();
    DatabaseServer server(serverLogin());
    try {
        server.open();
    } catch (const DbError& e) {
        throw CarryOverRefused(QStringLiteral("SQL server'a bağlanılamadı. Lütfen şifrenizi kontrol ediniz\r\n") + e.message());
    }
    try {
        // Thrown into the catch just below, so an existing database and a failed creation reach
        // the caller as the same refusal. This stands outside the block that drops the target, so
        // a database that was there before is left alone.
        if (server.exists(target)) throw DbError(QStringLiteral("\"%1\" veritabanı zaten var").arg(target));
        server.create(target, m_source.info().user);
    } catch (const DbError& e) {
        throw CarryOverRefused(QStringLiteral("Firma oluşturulurken bir hata oluştu.\r\nBu firma önceden tanımlanmış olabilir\r\n")
                               + e.message());
    }

    CarryOverResult r;
    try {
        {
            // The link lives inside the try, so it is destroyed before the catch runs; PostgreSQL
            // does not normally drop a database that still has open connections.
            DatabaseLink link(m_source, server.database(target, m_source.info()));
            copyTables(link, r);
            step(QStringLiteral("SERVIS"));
            if (link.target().tableExists(QStringLiteral("SERVIS")))
                link.target().exec(QStringLiteral("update SERVIS set VERSNO=:V"), {{QStringLiteral("V"), QString::fromLatin1(kCarriedVersion)}});
            // The balances are read from the movements; a firm without one of them carries none.
            auto has = [&](const char* t) {
                // copyTables may already have noted the name, as with STOK, so it is added only
                // once. Because && stops early, the later tables of a condition are not checked
                // after a missing one.
                const bool ok = m_source.tableExists(QString::fromLatin1(t));
                if (!ok && !r.missingTables.contains(QLatin1String(t))) r.missingTables << QString::fromLatin1(t);
                return ok;
            };
            if (has("STOKHAR") && has("STOK")) stock(link);
            if (has("CARIHAR")) accounts(link);
            if (has("KASAH")) cash(link);
            if (has("BANKAH")) bank(link);
            // The last test is on the target's CARIHAR, which accounts creates and cheques both
            // reads for its numbering and writes to.
            if (has("CEKM") && has("CEKH") && has("CEKB") && link.target().tableExists(QStringLiteral("CARIHAR"))) cheques(link);
            if (has("STOKHAR_SNO") && link.target().tableExists(QStringLiteral("STOKHAR"))) serials(link);
            cleanUp(link.target());
            r.ordersToResave = unmatchedOrders(link.target());
            link.close();
        }
    } catch (...) {
        // Nothing half made stays behind: the carry-over can be run again under this name.
        try {
            // A failing drop is swallowed so that the caller still sees the error that stopped the
            // run, rethrown below.
            server.drop(target);
        } catch (...) {
        }
        throw;
    }
    return r;
}

} // namespace vx
