/*
 * Turns service slips that have no waybill yet into sales waybills, customer by customer. calistir
 * lists the customers with eligible slips and opens a transaction for each; malzemeleriTopla then
 * merges the slips' material rows into gstokhar and notes the slip numbers in girsm, and yaz
 * checks the stock, writes IRSM and STOKHAR and marks the slips. The two in-memory sets carry the
 * data from one step to the next, so yaz relies on the collection just made for the same customer.
 * uygunServisFisiKosulu gives the slip list, the customer query and the collection one common rule
 * of eligibility.
 */
#include "service/servisirsaliye.h"

#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dict/dml.h"
#include "core/dict/tabledef.h"
#include "core/params.h"
#include "core/recordcycle.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4kontrol.h"
#include "core/u4liste.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "stockdocs/belgeyaris.h"

#include <QHash>

#include <cstring>
#include <map>

namespace vx {

namespace {

const QString kSatis = QStringLiteral("Satış");

// Midnight at the start of the day, the form in which date bounds and document dates are bound.
QDateTime gun(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// A parameter that holds a rate ("18", "18,5").
double oranParametresi(const QString& kod)
{
    QString t = u4ParamOku(kod).trimmed();
    t.replace(u',', u'.');
    return t.toDouble();
}

// Prints whole numbers in full: 1234567 stays as it is, where the default format would give
// 1.23457e+06.
QString sayi(double v)
{
    return QString::number(v, 'f', 0);
}

// Equal lines merge: the same item, unit and currency (exact text), rate and price (exact
// numbers). 0 and -0 are one number.
QString birlesmeAnahtari(const QString& stok, const QString& birim, const QString& dovkod, double kur, double fiyat)
{
    const auto bits = [](double v) {
        if (v == 0) v = 0;
        quint64 b;
        // The key takes the bits of the number, since a text with limited digits could make two
        // slightly different prices look equal.
        std::memcpy(&b, &v, sizeof b);
        return QString::number(b, 16);
    };
    // The separator keeps neighbouring texts apart; without it "AB" + "C" and "A" + "BC" would
    // give the same key.
    return stok + QChar(1) + birim + QChar(1) + dovkod + QChar(1) + bits(kur) + QChar(1) + bits(fiyat);
}

} // namespace

// Returns the condition and appends its values to `p` in the same call, so the two have to be used
// together. A slip qualifies when its ISLAH differs from the three codes held in parameters and it
// carries no waybill number. A NULL ISLAH fails the <> comparisons and is left out. A blank
// customer or an invalid date adds no condition, and an empty alias leaves the column names bare.
QString uygunServisFisiKosulu(const ServisFisSecimi& s, Params& p, const QString& alias)
{
    const QString a = alias.isEmpty() ? QString() : alias + u'.';
    QString k = QStringLiteral("%1ISLAH<>:BITKOD and %1ISLAH<>:BEKKOD and %1ISLAH<>:ARTKOD and COALESCE(%1IREFNO,0)=0")
                    .arg(a);
    p.emplace_back(QStringLiteral("BITKOD"), u4ParamOku(QStringLiteral("BITKOD")));
    p.emplace_back(QStringLiteral("BEKKOD"), u4ParamOku(QStringLiteral("BEKKOD")));
    p.emplace_back(QStringLiteral("ARTKOD"), u4ParamOku(QStringLiteral("ARTKOD")));
    if (!s.Kodu.trimmed().isEmpty()) {
        k += QStringLiteral(" AND %1KODU=:KODU").arg(a);
        p.emplace_back(QStringLiteral("KODU"), s.Kodu.trimmed());
    }
    if (s.Tarih1.isValid()) {
        k += QStringLiteral(" AND %1GTARIH>=:GTARIH1").arg(a);
        p.emplace_back(QStringLiteral("GTARIH1"), gun(s.Tarih1));
    }
    if (s.Tarih2.isValid()) {
        // The upper bound is the next midnight, exclusive, so slips from any hour of the last day
        // count: 31.03 becomes GTARIH < 01.04 00:00.
        k += QStringLiteral(" AND %1GTARIH<:GTARIH2").arg(a);
        p.emplace_back(QStringLiteral("GTARIH2"), gun(s.Tarih2.addDays(1)));
    }
    return k;
}

QString uygunServisFisleriSQL(const ServisFisSecimi& s, Params& p)
{
    // The item by its key; with the customer given, the card's fields are read once as
    // uncorrelated subqueries instead of a lookup per row.
    const QString kosul = uygunServisFisiKosulu(s, p, QStringLiteral("A"));
    QString sql = QStringLiteral("select A.AFIS,A.KODU,A.SISNO,A.GTARIH,A.BTARIH,A.ISLAH,A.BARIZ,A.NETICE,A.IREFNO,A.EVRAK,");
    if (s.Kodu.trimmed().isEmpty()) {
        sql += QStringLiteral("K.ADRES,K.SEMT,K.SEHIR,K.TELEFON,S.MARKA,S.UKODU from ARZ A left join KART K on K.KODU=A.KODU");
    } else {
        // :KODU is the parameter that the condition has already put into `p` for a given customer,
        // so these subqueries need no value of their own.
        for (const char* f : {"ADRES", "SEMT", "SEHIR", "TELEFON"})
            sql += QStringLiteral("(select %1 from KART where KODU=:KODU) as %1,").arg(QLatin1String(f));
        sql += QStringLiteral("S.MARKA,S.UKODU from ARZ A");
    }
    return sql + QStringLiteral(" left join STOK S on S.STOKKOD=A.STOKKOD where ") + kosul + QStringLiteral(" order by A.AFIS");
}

// A layout column whose source starts with a parenthesis is taken as an SQL expression and
// appended as written. One named STOKADI is skipped, because the select already yields a column of
// that name. :AFIS is left for the caller to bind.
QString servisFisiMalzemeleriSQL(const GridDef& sekil)
{
    QString sql = QStringLiteral("select STOKHAR_ARZ.*,(select CINSI from STOK where STOK.STOKKOD=STOKHAR_ARZ.STOKKOD) as "
                                 "STOKADI");
    // The layout's own computed columns.
    for (const GridColumnDef& c : sekil.columns)
        if (c.source.trimmed().startsWith(u'(') && c.fieldName.compare(QLatin1String("STOKADI"), Qt::CaseInsensitive) != 0)
            sql += u',' + c.source;
    return sql + QStringLiteral(" from STOKHAR_ARZ where AFIS=:AFIS order by REFNO");
}

// A blank customer or an invalid date drops its condition, while the FISTURU condition stays in
// place. Tarih2 counts as a whole day, through a comparison with the following midnight. The text
// and `p` belong together, as in uygunServisFisiKosulu.
QString satisIrsaliyeleriSQL(const QString& Kodu, const QDate& Tarih1, const QDate& Tarih2, Params& p)
{
    QString sql = QStringLiteral("select IRSM.*,(select FIRMA from KART where KART.KODU=IRSM.KODU) as XFIRMA from IRSM "
                                 "where FISTURU=:FISTURU");
    p.emplace_back(QStringLiteral("FISTURU"), kSatis);
    if (!Kodu.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND KODU=:KODU");
        p.emplace_back(QStringLiteral("KODU"), Kodu.trimmed());
    }
    if (Tarih1.isValid()) {
        sql += QStringLiteral(" AND TARIH>=:GTARIH1");
        p.emplace_back(QStringLiteral("GTARIH1"), gun(Tarih1));
    }
    if (Tarih2.isValid()) {
        sql += QStringLiteral(" AND TARIH<:GTARIH2");
        p.emplace_back(QStringLiteral("GTARIH2"), gun(Tarih2.addDays(1)));
    }
    return sql + QStringLiteral(" order by TARIH,FISNO");
}

// XARZTUTARTL is worked out from the item card's SATFIYAT and the quantity in base units, not from
// the amounts stored on the slip: MIKTAR 2 with BCARPAN 12 at SATFIYAT 5 gives 120. A slip without
// materials gives NULL there. :FISNO is left for the caller to bind.
QString irsaliyeServisFisleriSQL()
{
    // IREFNO=:FISNO and IREFNO>0 holds exactly where COALESCE(IREFNO,0) does, and can use the index.
    return QStringLiteral(
        "select ARZ.*,(select FIRMA from KART where KART.KODU=ARZ.KODU) as XFIRMA,"
        "(select MARKA from STOK where STOK.STOKKOD=ARZ.STOKKOD) as XMARKA,"
        "(select UKODU from STOK where STOK.STOKKOD=ARZ.STOKKOD) as XUKODU,"
        "(select UALTKODU from STOK where STOK.STOKKOD=ARZ.STOKKOD) as XUALTKODU,"
        "(select SUM(S.SATFIYAT*H.MIKTAR*H.BCARPAN) from STOKHAR_ARZ H, STOK S where H.AFIS=ARZ.AFIS and "
        "S.STOKKOD=H.STOKKOD) as XARZTUTARTL "
        "from ARZ where IREFNO=:FISNO and IREFNO>0 order by AFIS");
}

// Both sets get their fields and are opened once here; malzemeleriTopla then only clears and
// refills them for each customer.
ServisIrsaliyeAktarimi::ServisIrsaliyeAktarimi(Database& db) : m_db(db)
{
    u4AlanlariYapBag(QStringLiteral("STOKHAR"), gstokhar, db);
    gstokhar.Open();
    girsm.addField(QStringLiteral("CAFIS"), u'V', 1000);
    girsm.Open();
}

// Fills gstokhar with the merged waybill lines and girsm with the slip numbers, and returns the
// sum of TUTAR over the rows read. Both sets are emptied first, as they still hold the rows of the
// previous customer. Nothing is written to the database here.
double ServisIrsaliyeAktarimi::malzemeleriTopla(const ServisFisSecimi& secim, const QDate& tarih, const QString& depo)
{
    gstokhar.clearRows();
    girsm.clearRows();
    const QStringList alanlar = gstokhar.fieldNames();
    // Positions are looked up by name once, before the rows are read. A missing column raises
    // DbError, because an index of -1 would reach outside the row.
    const auto at = [&](const char* a) {
        const int i = int(alanlar.indexOf(QLatin1String(a)));
        if (i < 0) throw DbError(QStringLiteral("Alan bulunamadı: ") + QLatin1String(a));
        return i;
    };
    const int iStok = at("STOKKOD"), iBirim = at("BIRIM"), iCarpan = at("BCARPAN"), iMiktar = at("MIKTAR"),
              iFiyat = at("FIYAT"), iTutar = at("TUTAR"), iDov = at("DOVKOD"), iKur = at("DOVKUR"),
              iTutarTl = at("TUTARTL"), iKdv = at("KDV"), iAcik = at("ACIKLAMA"), iKdvDah = at("KDVDAH"),
              iGaranti = at("GARANTI"), iTur = at("FISTURU"), iTarih = at("TARIH"), iGc = at("GC"),
              iIsk1 = at("ISKONTO"), iIsk2 = at("ISKONTO2"), iIsk3 = at("ISKONTO3"), iDepo = at("DEPOKOD"),
              iMd = at("MD");
    const int acikBoyu = gstokhar.field(iAcik).Size;

    // Every material row of the customer's slips, slip by slip in number order.
    Params p;
    // No alias is passed: the condition stands in the inner select, where bare column names mean
    // those of ARZ.
    const QString kosul = uygunServisFisiKosulu(secim, p);
    Query q(m_db, QStringLiteral("select H.* from STOKHAR_ARZ H where H.AFIS in (select AFIS from ARZ where ") + kosul
                      + QStringLiteral(") order by H.AFIS, H.REFNO"));
    q.bind(p);
    q.exec();
    std::vector<DataRow> satirlar;
    // Maps a merge key to a position in satirlar. It holds an index and not a pointer, since the
    // vector may move its rows when it grows.
    QHash<QString, int> ilkSatir;
    double toplam = 0;
    while (q.next()) {
        const QString stok = q.text(QStringLiteral("STOKKOD"));
        const QString birim = q.text(QStringLiteral("BIRIM"));
        const QString dov = q.text(QStringLiteral("DOVKOD"));
        const double kur = q.value(QStringLiteral("DOVKUR")).toDouble();
        const double fiyat = q.value(QStringLiteral("FIYAT")).toDouble();
        const double miktar = q.value(QStringLiteral("MIKTAR")).toDouble();
        const double tutar = q.value(QStringLiteral("TUTAR")).toDouble();
        const double tutarTl = q.value(QStringLiteral("TUTARTL")).toDouble();
        const QString anahtar = birlesmeAnahtari(stok, birim, dov, kur, fiyat);
        const auto bulunan = ilkSatir.constFind(anahtar);
        if (bulunan != ilkSatir.constEnd()) {
            // Only quantity and amounts grow; the other values stay those of the first row.
            // Quantities 2 and 3 at price 10, with TUTAR 20 and 30, become one line of 5 with
            // TUTAR 50.
            DataRow& r = satirlar[size_t(*bulunan)];
            r[iMiktar] = r[iMiktar].toDouble() + miktar;
            r[iTutar] = r[iTutar].toDouble() + tutar;
            r[iTutarTl] = r[iTutarTl].toDouble() + tutarTl;
        } else {
            DataRow r(alanlar.size());
            r[iStok] = q.value(QStringLiteral("STOKKOD"));
            r[iBirim] = q.value(QStringLiteral("BIRIM"));
            r[iCarpan] = q.value(QStringLiteral("BCARPAN"));
            r[iMiktar] = miktar;
            r[iFiyat] = q.value(QStringLiteral("FIYAT"));
            r[iTutar] = tutar;
            r[iDov] = q.value(QStringLiteral("DOVKOD"));
            r[iKur] = q.value(QStringLiteral("DOVKUR"));
            r[iTutarTl] = tutarTl;
            r[iKdv] = q.value(QStringLiteral("KDV"));
            // The text and flags of the row that opens the line, as its unit factor and rate.
            const QVariant acik = q.value(QStringLiteral("ACIKLAMA"));
            // A text longer than the waybill column is cut to the column's size; null stays null,
            // and a size of 0 or less sets no limit.
            r[iAcik] = acik.isNull() || acikBoyu <= 0 ? acik : QVariant(acik.toString().left(acikBoyu));
            r[iKdvDah] = q.value(QStringLiteral("KDVDAH"));
            r[iGaranti] = q.value(QStringLiteral("GARANTI"));
            r[iTur] = kSatis;
            r[iTarih] = gun(tarih);
            r[iGc] = QStringLiteral("C");
            r[iIsk1] = 0;
            r[iIsk2] = 0;
            r[iIsk3] = 0;
            r[iDepo] = depo;
            r[iMd] = QStringLiteral("M");
            ilkSatir.insert(anahtar, int(satirlar.size()));
            satirlar.push_back(std::move(r));
        }
        // Counts merged rows as well as new ones, so the total matches the TUTAR of the finished
        // lines.
        toplam += tutar;
        // Adds one entry per material row, so a slip with three materials appears three times and
        // yaz has to skip the repeats. A slip without materials gets no entry and is not marked.
        girsm.appendRow(DataRow{sayi(q.value(QStringLiteral("AFIS")).toDouble())});
    }
    for (const DataRow& r : satirlar) gstokhar.appendRow(r);
    gstokhar.First();
    girsm.First();
    return toplam;
}

// Writes one customer's waybill from gstokhar and girsm and returns its number. It neither opens
// nor commits a transaction: the caller must hold one, so that header, lines and slip marks stand
// or fall together. Stock warnings are handed back in `uyarilar` and do not stop the save.
double ServisIrsaliyeAktarimi::yaz(const QString& kodu, const ServisIrsaliyeIstegi& istek, double toplam,
                                   QStringList& uyarilar)
{
    const QString depo = istek.Depo;
    // The balance of the items as the waybill's save checks it, each item's row held.
    BelgeYarisi y;
    y.tablo = QStringLiteral("IRSM");
    y.haricSutun = QStringLiteral("IFISNO");
    y.fisturu = kSatis;
    y.gc = QStringLiteral("C");
    y.depokod = depo;
    belgeYarisKontrolu(m_db, gstokhar, y);
    {
        // Demand is added up per item and shelf in base units before it is compared, so that lines
        // which each fit the stock are also weighed together. A line of 2 with BCARPAN 12 and one
        // of 5 with BCARPAN 1 ask for 29.
        std::map<std::pair<QString, QString>, double> miktarlar;
        const Field& sk = gstokhar.FieldByName(QStringLiteral("STOKKOD"));
        const Field& raf = gstokhar.FieldByName(QStringLiteral("RAFKODU"));
        const Field& mik = gstokhar.FieldByName(QStringLiteral("MIKTAR"));
        const Field& car = gstokhar.FieldByName(QStringLiteral("BCARPAN"));
        for (int r = 0; r < gstokhar.rowsAtHand(); ++r)
            miktarlar[{gstokhar.rowValue(r, sk).toString(), gstokhar.rowValue(r, raf).toString()}] +=
                gstokhar.rowValue(r, mik).toDouble() * gstokhar.rowValue(r, car).toDouble();
        for (const auto& [anahtar, miktar] : miktarlar) {
            const QString u = stokBakiyeUyarisi(m_db, anahtar.first, depo, anahtar.second, 0, miktar, "IFISNO");
            if (!u.isEmpty()) uyarilar << u;
        }
    }

    // Drawn before the writes because the header, the lines and the marks on the slips all carry
    // this number.
    const double fisno = u4NumaraAlBag(QStringLiteral("IRSMREFNO"), QStringLiteral("IRSM"), QStringLiteral("FISNO"), m_db);
    const double kdv = oranParametresi(QStringLiteral("KDV"));
    // The rate is a percentage from the KDV parameter: a total of 200 at 18 gives 36 of tax and a
    // GENTOP of 236.
    const double kdvTop = toplam * kdv / 100;
    {
        const TableDef def = readTableDef(m_db, QStringLiteral("IRSM"));
        dml::RowValues v(def.fields.size());
        // Values are placed by the column's position in the table as read from the database. A
        // name the table lacks raises DbError, so a value is not lost silently.
        const auto set = [&](const char* a, const QVariant& x) {
            const int i = def.indexOf(QLatin1String(a));
            if (i < 0) throw DbError(QStringLiteral("Alan bulunamadı: IRSM.") + QLatin1String(a));
            v[i] = x;
        };
        set("FISNO", fisno);
        set("FISTURU", kSatis);
        set("TARIH", gun(istek.IrsaliyeTarihi));
        set("EVRAKNO", QString(""));
        set("GC", QStringLiteral("C"));
        set("KODU", kodu);
        set("FKDV", int(kdv));
        set("KKDV", 0);
        set("ARATUTAR", toplam);
        set("TOPTUTAR", toplam);
        for (const char* a : {"SISKONTO", "FISKONTO", "SATISKTUT", "KDVTOP_2", "ISKTUTAR", "ISKYUZDE"}) set(a, 0);
        set("KDVTOP_1", kdvTop);
        set("KDVTOP", kdvTop);
        set("GENTOP", kdvTop + toplam);
        set("GENTOPC", kdvTop + toplam);
        set("DEPOKOD", depo);
        set("DOVKOD", session().DovizKodlari[0]);
        set("OK1", QString(""));
        dml::run(m_db, dml::insertRow(m_db.dialect(), def, v));
    }
    {
        const TableDef def = readTableDef(m_db, QStringLiteral("STOKHAR"));
        const int n = gstokhar.rowsAtHand();
        // One draw covers all lines, and line r takes ilk + r: with ilk 501 and three lines the
        // numbers are 501, 502 and 503.
        const double ilk = drawNumbers(QStringLiteral("SHREFNO"), QStringLiteral("STOKHAR"), QStringLiteral("REFNO"), n, m_db);
        QVector<dml::RowValues> satirlar;
        satirlar.reserve(n);
        const auto idx = [&](const char* a) {
            const int i = def.indexOf(QLatin1String(a));
            if (i < 0) throw DbError(QStringLiteral("Alan bulunamadı: STOKHAR.") + QLatin1String(a));
            return i;
        };
        // These columns go over as collected. The numbers, date, customer and depot are set for
        // each line in the loop below.
        static const char* const kSatirAlanlari[] = {"STOKKOD", "BIRIM",   "BCARPAN",  "MIKTAR", "FIYAT",  "TUTAR",
                                                     "DOVKOD",  "DOVKUR",  "TUTARTL",  "KDV",    "ACIKLAMA", "KDVDAH",
                                                     "GARANTI", "FISTURU", "ISKONTO",  "ISKONTO2", "ISKONTO3", "MD"};
        std::vector<std::pair<int, const Field*>> kopya;
        // Target position and source field are paired once, so the row loop copies without looking
        // up names. The pointers refer to fields of gstokhar, whose field list must not change
        // meanwhile.
        for (const char* a : kSatirAlanlari) kopya.emplace_back(idx(a), &gstokhar.FieldByName(QLatin1String(a)));
        const int iRef = idx("REFNO"), iRefk = idx("REFNOK"), iFis = idx("FISNO"), iIfis = idx("IFISNO"),
                  iTarih = idx("TARIH"), iGc = idx("GC"), iKaynak = idx("KAYNAK"), iKodu = idx("KODU"),
                  iDepo = idx("DEPOKOD");
        for (int r = 0; r < n; ++r) {
            dml::RowValues v(def.fields.size());
            for (const auto& [i, f] : kopya) v[i] = gstokhar.rowValue(r, *f);
            v[iRef] = ilk + r;
            v[iRefk] = 0;
            // FISNO stays 0; the link from a line to its waybill is IFISNO, the same column that
            // is named to the stock checks above.
            v[iFis] = 0;
            v[iIfis] = fisno;
            v[iTarih] = gun(istek.IrsaliyeTarihi);
            v[iGc] = QStringLiteral("C");
            v[iKaynak] = QStringLiteral("I");
            v[iKodu] = kodu;
            v[iDepo] = depo;
            satirlar << v;
        }
        // The lines can be spread over several statements, as insertRows is given both a row count
        // of 100 and the dialect's limit on bound values. Each statement has to be run.
        for (const dml::Statement& s :
             dml::insertRows(m_db.dialect(), def, satirlar, 100, dml::maxBoundValues(m_db.dialect())))
            dml::run(m_db, s);
    }
    // A slip is marked only while no other waybill holds it: one marked meanwhile by another
    // run takes this customer's waybill back.
    QStringList isaretli;
    const Field& cafis = girsm.FieldByName(QStringLiteral("CAFIS"));
    for (int r = 0; r < girsm.rowsAtHand(); ++r) {
        const QString afis = girsm.rowValue(r, cafis).toString();
        // A repeated slip must be skipped: its second update would find IREFNO already set, change
        // no row and refuse the whole waybill.
        if (isaretli.contains(afis)) continue;
        isaretli << afis;
        // Test and mark are one statement, so no other run can slip in between them. Any row count
        // but 1 throws, and calistir then never reaches its commit.
        const int n = m_db.exec(QStringLiteral("update ARZ set IREFNO=:IREFNO where AFIS=:AFIS and COALESCE(IREFNO,0)=0"),
                                {{QStringLiteral("IREFNO"), fisno}, {QStringLiteral("AFIS"), afis.toDouble()}});
        if (n != 1)
            throw SaveRefused(QStringLiteral("Servis Fiş No: ") + afis
                              + QStringLiteral("\r\nBu servis fişi başka bir irsaliyeye aktarılmış."));
    }
    return fisno;
}

// Gives each customer a transaction of their own: when one fails, the reason goes to Hatalar, the
// loop goes on and waybills committed earlier stay. The customer query runs outside the try, so an
// error there ends the run and reaches the caller.
ServisIrsaliyeSonucu ServisIrsaliyeAktarimi::calistir(const ServisIrsaliyeIstegi& istek)
{
    ServisIrsaliyeSonucu sonuc;
    // The customer codes are read to the end and the query goes out of scope before the first
    // transaction opens.
    QStringList kodlar;
    {
        Params p;
        Query q(m_db, QStringLiteral("select KODU FROM ARZ where ") + uygunServisFisiKosulu(istek.Secim, p)
                          + QStringLiteral(" GROUP BY KODU ORDER BY KODU"));
        q.bind(p);
        q.exec();
        while (q.next()) kodlar << q.text(QStringLiteral("KODU"));
    }
    for (const QString& kodu : kodlar) {
        // A copy keeps the dates of the request while the customer is narrowed to the current one.
        ServisFisSecimi secim = istek.Secim;
        secim.Kodu = kodu;
        QString hata;
        try {
            Transaction t(m_db);
            const double toplam = malzemeleriTopla(secim, istek.IrsaliyeTarihi, istek.Depo);
            // A customer from the list can still have no lines here, when none of the eligible
            // slips holds a material.
            if (gstokhar.rowsAtHand() == 0) continue; // nothing to write: the scope ends empty
            // Kept apart until the commit has succeeded, so a customer whose save fails adds no
            // stock warnings to the result.
            QStringList uyarilar;
            const double fisno = yaz(kodu, istek, toplam, uyarilar);
            t.commit();
            ++sonuc.Adet;
            sonuc.SonFisNo = fisno;
            sonuc.Gunluk << QStringLiteral("Cari Kodu: ") + kodu + QStringLiteral(" İrs.Ref.No: ") + sayi(fisno);
            sonuc.StokUyarilari << uyarilar;
        } catch (const SaveRefused& e) {
            hata = e.text();
        } catch (const DbError& e) {
            hata = e.message();
        } catch (const SilentAbort&) {
            // Without a text here hata would stay empty, and the failed customer would be missing
            // from Hatalar.
            hata = QStringLiteral("İşlem tamamlanamadı.");
        }
        if (!hata.isEmpty())
            sonuc.Hatalar << QStringLiteral("Cari Kodu: ") + kodu + QStringLiteral("\r\nİrsaliye oluşturulamadı.\r\n") + hata;
    }
    // The rows of the last customer are not left behind in the sets after the run.
    gstokhar.clearRows();
    girsm.clearRows();
    // The log closes with the number of committed waybills, also when it is 0.
    sonuc.Gunluk << QString::number(sonuc.Adet) + QStringLiteral(" adet satış irsaliyesi eklendi");
    return sonuc;
}

} // namespace vx
