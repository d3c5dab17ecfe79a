/*
 * Recomputes the derived columns of OTAKIP, among them the date and counter value at which a part
 * is due for change, from sales and counter readings. arz_omurluHesaplaBag loads the parts in
 * scope, then their sales and readings, and groups these in memory by key. omurluParcaHesapla
 * works out one part without touching the database, and yaz stores the parts whose result differs
 * from what was read. The work joins a transaction already open on the connection, otherwise it
 * runs in its own.
 */
#include "service/omurluhesap.h"

#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <cmath>

namespace vx {

namespace {

QDateTime tarih(const QVariant& v)
{
    // A null gives an invalid QDateTime, which the calculation treats as "no date". Drivers that
    // return dates as text go through parseDateText.
    if (v.isNull()) return {};
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : parseDateText(v.toString());
}

int tam(const QVariant& v)
{
    // Null counts as 0, and halves round away from zero: 2.5 becomes 3.
    return v.isNull() ? 0 : int(std::lround(v.toDouble()));
}

// The latest reading on or before `sinir` (any when `sinir` is not given); readings sorted
// by date, then REFNO.
const OmurluNumarator* sonNumarator(const std::vector<OmurluNumarator>& n, const QDateTime* sinir)
{
    if (n.empty()) return nullptr;
    if (!sinir) return &n.back();
    // upper_bound finds the first reading later than the limit, so the one before it is the
    // answer. With readings on 1, 5 and 5 March, a limit of 5 March gives the second of the two on
    // the 5th, and a limit of 28 February gives null. The pointer refers into the vector and holds
    // only while that is unchanged.
    auto it = std::upper_bound(n.begin(), n.end(), *sinir,
                               [](const QDateTime& t, const OmurluNumarator& r) { return t < r.tarih; });
    return it == n.begin() ? nullptr : &*(it - 1);
}

QString anahtar(const QString& kodu, const QString& sisno, const QString& omurkod = QString())
{
    // The separator keeps neighbouring codes apart: "AB" with "C" and "A" with "BC" would
    // otherwise give the same key. Readings belong to a whole system and leave the third part
    // empty.
    return kodu + QChar(0x1f) + sisno + QChar(0x1f) + omurkod;
}

enum class Kapsam { Sistem, Cari, Hepsi };

// The scope's condition on a table's customer and system columns.
QString kosul(Kapsam k, const QString& kodu, const QString& sisno)
{
    // The text starts with AND, so the query it is appended to must already have a WHERE; hence
    // the "WHERE 1=1" of the callers. The arguments are column names, while the codes themselves
    // travel as bound parameters.
    switch (k) {
    case Kapsam::Sistem: return QStringLiteral(" AND %1=:KODU AND %2=:SISNO").arg(kodu, sisno);
    case Kapsam::Cari: return QStringLiteral(" AND %1=:KODU").arg(kodu);
    case Kapsam::Hepsi: break;
    }
    return {};
}

bool cbOmurHesapOku(Database& db)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT PARDATA FROM PARL WHERE upper(PARKOD) = upper(:PARKOD)"),
                                 {{QStringLiteral("PARKOD"), QStringLiteral("CBOMURHES")}});
    // Only "E", in either case and with surrounding blanks ignored, turns the option on.
    return v.toString().trimmed().compare(QLatin1String("E"), Qt::CaseInsensitive) == 0;
}

// The derived columns as they stand, to leave rows that do not change unwritten.
struct Turetilen {
    QDateTime shTarih;
    QString shsKodu;
    double shMiktar = 0;
    int ortOmur = 0, stOmurGun = 0, stOmurAdet = 0, num1 = 0, numSon2 = 0;
    qint64 degisimNo = 0;
    QDateTime degisimTar;
    bool bosSutun = false; // a column the run sets holds NULL
    bool operator==(const Turetilen&) const = default;
};

Turetilen turetilen(const OmurluParca& p)
{
    // The order follows the fields of Turetilen. The last value is false, so a stored row with
    // bosSutun set never compares equal and gets written, even where its NULL was read as 0 and
    // the result is 0 as well.
    return {p.shTarih, p.shsKodu, p.shMiktar, p.ortOmur, p.stOmurGun, p.stOmurAdet, p.num1, p.numSon2,
            p.degisimNo, p.degisimTar, false};
}

int yaz(Database& db, const std::vector<const OmurluParca*>& satirlar)
{
    if (satirlar.empty()) return 0;
    const Dialect& d = db.dialect();
    // Each value typed once, so PostgreSQL can tell the columns of the value list.
    const struct {
        // Types and lengths in the order of the value list: three key columns first, then the ten
        // columns that are set. This table, the array `v` and the column numbers in the UPDATE
        // must change together.
        QChar tip;
        int boy;
    } tipler[] = {{u'V', 20}, {u'V', 30}, {u'V', 20}, {u'D', 0}, {u'V', 30}, {u'F', 0}, {u'I', 0},
                  {u'I', 0},  {u'I', 0},  {u'I', 0},  {u'I', 0}, {u'D', 0},  {u'I', 0}};
    constexpr int kSutun = 13;
    // Limits one statement to 500 rows, or 6500 parameters. 1201 rows go out as 500, 500 and 201.
    constexpr int kParti = 500;
    int yazilan = 0;
    for (size_t bas = 0; bas < satirlar.size(); bas += kParti) {
        const size_t son = std::min(satirlar.size(), bas + kParti);
        QStringList degerler;
        for (size_t r = bas; r < son; ++r) {
            QStringList ph;
            // Placeholders are numbered from the start of the batch, so each statement begins
            // again at p0_0; the binding below builds the same names.
            for (int c = 0; c < kSutun; ++c)
                ph << d.typedParam(QStringLiteral(":p%1_%2").arg(r - bas).arg(c), tipler[c].tip, tipler[c].boy);
            degerler << u'(' + ph.join(u',') + u')';
        }
        Query q(db, QStringLiteral("UPDATE OTAKIP SET SHTARIH=V.column4,SHSKODU=V.column5,SHMIKTAR=V.column6,"
                                   "ORTOMUR=V.column7,STOMURGUN=V.column8,STOMURADET=V.column9,NUM1=V.column10,"
                                   "DEGISIMNO=V.column11,DEGISIMTAR=V.column12,NUMSON2=V.column13 FROM (VALUES ")
                        + degerler.join(u',')
                        + QStringLiteral(") AS V WHERE OTAKIP.KODU=V.column1 AND OTAKIP.SISNO=V.column2 "
                                         "AND OTAKIP.OMURKOD=V.column3"));
        for (size_t r = bas; r < son; ++r) {
            const OmurluParca& p = *satirlar[r];
            // An invalid date is bound as NULL. DEGISIMNO is computed in 64 bits and held to the
            // int range here, so a huge product ends at the limit instead of wrapping round.
            const QVariant v[kSutun] = {p.kodu,
                                        p.sisno,
                                        p.omurkod,
                                        p.shTarih.isValid() ? QVariant(p.shTarih) : QVariant(),
                                        p.shsKodu,
                                        p.shMiktar,
                                        p.ortOmur,
                                        p.stOmurGun,
                                        p.stOmurAdet,
                                        p.num1,
                                        int(std::clamp<qint64>(p.degisimNo, INT_MIN, INT_MAX)),
                                        p.degisimTar.isValid() ? QVariant(p.degisimTar) : QVariant(),
                                        p.numSon2};
            for (int c = 0; c < kSutun; ++c) q.bind(QStringLiteral("p%1_%2").arg(r - bas).arg(c), v[c]);
        }
        q.exec();
        // Counts the rows sent, not the rows the database reports as changed.
        yazilan += int(son - bas);
    }
    return yazilan;
}

} // namespace

void omurluParcaHesapla(OmurluParca& p, std::vector<OmurluSatis> satislar, std::vector<OmurluNumarator> numaratorler,
                        bool cbOmurHesap)
{
    // Newest sale first (an undated one last), then by stock code, so equal dates always pick the same line.
    std::sort(satislar.begin(), satislar.end(), [](const OmurluSatis& a, const OmurluSatis& b) {
        // An undated sale is never preferred to a dated one; if one still comes first, no sale has
        // a date.
        if (a.tarih.isValid() != b.tarih.isValid()) return a.tarih.isValid();
        if (a.tarih != b.tarih) return a.tarih > b.tarih;
        return a.stokKod < b.stokKod;
    });
    // Ascending by date is what the binary search in sonNumarator relies on; REFNO decides which
    // of several readings on one date is the last.
    std::sort(numaratorler.begin(), numaratorler.end(), [](const OmurluNumarator& a, const OmurluNumarator& b) {
        return a.tarih != b.tarih ? a.tarih < b.tarih : a.refNo < b.refNo;
    });

    // Everything derived is cleared first, so a part whose sales are gone does not keep old
    // results. ortOmur is left alone, as a positive value in it is kept.
    p.shTarih = {};
    p.shsKodu.clear();
    p.shMiktar = 0;
    p.stOmurGun = p.stOmurAdet = 0;
    p.degisimTar = {};
    p.num1 = 0;
    p.degisimNo = 0;

    const bool toplam = p.omurMikHesap.trimmed().compare(QLatin1String("E"), Qt::CaseInsensitive) == 0;
    const qint64 devir = p.devirNo.value_or(0);
    if (!satislar.empty()) {
        const OmurluSatis& son = satislar.front();
        qint64 q = 0;
        // With "E" all sales count, otherwise just the newest. Each quantity is rounded before it
        // is added, so 1.4 and 1.4 make 2.
        if (toplam)
            for (const OmurluSatis& s : satislar) q += std::llround(s.miktar);
        else q = std::llround(son.miktar);
        p.shTarih = son.tarih;
        p.shsKodu = son.stokKod;
        p.shMiktar = double(q);
        // Filled from the stock card only while it has no positive value; once stored, it stays
        // for later runs.
        if (p.ortOmur <= 0) p.ortOmur = son.omurAdet;
        const qint64 omur = son.omurAdet;
        p.stOmurGun = son.omurGun;
        p.stOmurAdet = son.omurAdet;
        if (son.tarih.isValid()) {
            // The part's own days come before those of the stock card. For a sale on 1 March with
            // cbOmurGun 30 and quantity 2, the date is 30 April when cbOmurHesap is on and 31
            // March when it is off. The stock card's days are multiplied by the quantity in either
            // case.
            if (p.cbOmurGun > 0) p.degisimTar = son.tarih.addDays(cbOmurHesap ? qint64(p.cbOmurGun) * q : p.cbOmurGun);
            else if (son.omurGun > 0) p.degisimTar = son.tarih.addDays(q * son.omurGun);
        }
        const OmurluNumarator* o = son.tarih.isValid() ? sonNumarator(numaratorler, &son.tarih) : nullptr;
        // When no reading exists up to the sale date, the NUM1 already stored with the part is
        // used.
        const qint64 m = o ? o->num1 : p.num1Eski;
        p.num1 = int(m);
        // With m 12000, devir 10000, quantity 2 and a life of 5000, the newest sale alone gives
        // 12000 + 10000 = 22000. When all sales are summed, the count starts at the carried-over
        // value instead: 10000 + 10000 = 20000. The 64-bit operands keep the product from
        // overflowing an int.
        p.degisimNo = (!toplam && m > devir ? m : devir) + q * omur;
    }
    // The latest reading of all, whatever the sale date, so it is set for parts without a sale
    // too.
    const OmurluNumarator* enSon = sonNumarator(numaratorler, nullptr);
    p.numSon2 = enSon ? enSon->num1 : 0;

    // The carried-over values are floors of the change date and reading.
    if (p.devirTar.isValid() && (!p.degisimTar.isValid() || p.devirTar > p.degisimTar)) p.degisimTar = p.devirTar;
    // A part without a sale arrives here with 0, so a carried-over 8000 becomes its change
    // reading. A missing devirNo sets no floor.
    if (p.devirNo && *p.devirNo > p.degisimNo) p.degisimNo = *p.devirNo;
}

int arz_omurluHesaplaBag(Database& db, const QString& Kodu, const QString& SisNo)
{
    // The customer is tested first, so a system given without a customer is ignored and the whole
    // table is recomputed.
    const Kapsam k = Kodu.trimmed().isEmpty()   ? Kapsam::Hepsi
                     : SisNo.trimmed().isEmpty() ? Kapsam::Cari
                                                 : Kapsam::Sistem;
    // Holds exactly the names that kosul puts into the queries for this scope, so the same set is
    // bound to all three.
    Params params;
    if (k != Kapsam::Hepsi) params.emplace_back(QStringLiteral("KODU"), Kodu);
    if (k == Kapsam::Sistem) params.emplace_back(QStringLiteral("SISNO"), SisNo);

    std::optional<Transaction> kendi;
    // A transaction opened by the caller is left for the caller to commit; the commits below apply
    // only to one started here.
    if (!db.inTransaction()) kendi.emplace(db);

    const bool cbOmurHesap = cbOmurHesapOku(db);

    std::vector<OmurluParca> parcalar;
    std::vector<Turetilen> onceki;
    {
        Query q(db, QStringLiteral("SELECT KODU,SISNO,OMURKOD,ORTOMUR,OMURMIKHESAP,CBOMURGUN,DEVIRNO,DEVIRTAR,NUM1,"
                                   "SHTARIH,SHSKODU,SHMIKTAR,STOMURGUN,STOMURADET,DEGISIMNO,DEGISIMTAR,NUMSON2 "
                                   "FROM OTAKIP O WHERE 1=1")
                        + kosul(k, QStringLiteral("O.KODU"), QStringLiteral("O.SISNO")));
        q.bind(params);
        q.exec();
        while (q.next()) {
            OmurluParca p;
            p.kodu = q.text(QStringLiteral("KODU"));
            p.sisno = q.text(QStringLiteral("SISNO"));
            p.omurkod = q.text(QStringLiteral("OMURKOD"));
            p.ortOmur = tam(q.value(QStringLiteral("ORTOMUR")));
            p.omurMikHesap = q.text(QStringLiteral("OMURMIKHESAP"));
            p.cbOmurGun = tam(q.value(QStringLiteral("CBOMURGUN")));
            const QVariant devir = q.value(QStringLiteral("DEVIRNO"));
            if (!devir.isNull()) p.devirNo = tam(devir);
            p.devirTar = tarih(q.value(QStringLiteral("DEVIRTAR")));
            p.num1Eski = tam(q.value(QStringLiteral("NUM1")));
            // The values as stored, in the field order of Turetilen. ortOmur is captured now,
            // before the calculation may fill it.
            Turetilen t{tarih(q.value(QStringLiteral("SHTARIH"))),
                        q.text(QStringLiteral("SHSKODU")),
                        q.value(QStringLiteral("SHMIKTAR")).toDouble(),
                        p.ortOmur,
                        tam(q.value(QStringLiteral("STOMURGUN"))),
                        tam(q.value(QStringLiteral("STOMURADET"))),
                        p.num1Eski,
                        tam(q.value(QStringLiteral("NUMSON2"))),
                        qint64(tam(q.value(QStringLiteral("DEGISIMNO")))),
                        tarih(q.value(QStringLiteral("DEGISIMTAR"))),
                        false};
            // The date columns are left out on purpose of the comparison: NULL is a regular result
            // for them, and including them would rewrite undated parts on each run.
            for (const char* c : {"SHSKODU", "SHMIKTAR", "ORTOMUR", "STOMURGUN", "STOMURADET", "NUM1", "DEGISIMNO", "NUMSON2"})
                if (q.value(QLatin1String(c)).isNull()) t.bosSutun = true;
            parcalar.push_back(std::move(p));
            // Pushed together with the part, so the same index in both vectors means the same row.
            onceki.push_back(std::move(t));
        }
    }
    if (parcalar.empty()) {
        if (kendi) kendi->commit();
        return 0;
    }

    QHash<QString, std::vector<OmurluSatis>> satislar;
    {
        // Joined with the parts themselves, so codes match as the database compares them.
        Query q(db, QStringLiteral("SELECT O.KODU,O.SISNO,O.OMURKOD,A.STOKKOD,A.TARIH,B.OMURADET,B.OMURGUN,"
                                   "SUM(A.MIKTAR*A.BCARPAN) AS MIKTAR FROM OTAKIP O, STOKHAR A, STOK B "
                                   "WHERE A.FISTURU='Satış' AND A.KODU=O.KODU AND A.SISNO=O.SISNO "
                                   "AND A.STOKKOD=B.STOKKOD AND B.OMURKOD=O.OMURKOD")
                        + kosul(k, QStringLiteral("O.KODU"), QStringLiteral("O.SISNO"))
                        + kosul(k, QStringLiteral("A.KODU"), QStringLiteral("A.SISNO"))
                        + QStringLiteral(" GROUP BY O.KODU,O.SISNO,O.OMURKOD,A.STOKKOD,A.TARIH,B.OMURADET,B.OMURGUN"));
        q.bind(params);
        q.exec();
        while (q.next())
            satislar[anahtar(q.text(QStringLiteral("KODU")), q.text(QStringLiteral("SISNO")),
                             q.text(QStringLiteral("OMURKOD")))]
                .push_back({q.text(QStringLiteral("STOKKOD")), tarih(q.value(QStringLiteral("TARIH"))),
                            q.value(QStringLiteral("MIKTAR")).toDouble(), tam(q.value(QStringLiteral("OMURADET"))),
                            tam(q.value(QStringLiteral("OMURGUN")))});
    }

    QHash<QString, std::vector<OmurluNumarator>> numaratorler;
    {
        // DISTINCT brings a reading once per system, however many parts the system has. Undated
        // readings are excluded because the search by date could not place them, and a NUM1 of 0
        // or less does not count as a reading.
        Query q(db, QStringLiteral("SELECT T.KODU,T.SISNO,M.TARIH,H.REFNO,H.NUM1 FROM "
                                   "(SELECT DISTINCT KODU,SISNO FROM OTAKIP O WHERE 1=1")
                        + kosul(k, QStringLiteral("O.KODU"), QStringLiteral("O.SISNO"))
                        + QStringLiteral(") T, NUMARATORM M, NUMARATORH H WHERE M.FISNO=H.FISNO AND M.KODU=T.KODU "
                                         "AND H.SISNO=T.SISNO AND H.NUM1>0 AND M.TARIH IS NOT NULL")
                        + kosul(k, QStringLiteral("M.KODU"), QStringLiteral("H.SISNO")));
        q.bind(params);
        q.exec();
        while (q.next())
            numaratorler[anahtar(q.text(QStringLiteral("KODU")), q.text(QStringLiteral("SISNO")))].push_back(
                {tarih(q.value(QStringLiteral("TARIH"))), q.value(QStringLiteral("REFNO")).toDouble(),
                 tam(q.value(QStringLiteral("NUM1")))});
    }

    // Points into parcalar, which must not grow or be reordered until yaz has run.
    std::vector<const OmurluParca*> degisen;
    static const std::vector<OmurluNumarator> kYok;
    for (size_t i = 0; i < parcalar.size(); ++i) {
        OmurluParca& p = parcalar[i];
        auto s = satislar.find(anahtar(p.kodu, p.sisno, p.omurkod));
        auto n = numaratorler.find(anahtar(p.kodu, p.sisno));
        // The sales are moved out of the hash, while the readings are copied, because the other
        // parts of the same system need them again.
        omurluParcaHesapla(p, s == satislar.end() ? std::vector<OmurluSatis>{} : std::move(*s),
                           n == numaratorler.end() ? kYok : *n, cbOmurHesap);
        if (!(turetilen(p) == onceki[i])) degisen.push_back(&p);
    }
    const int yazilan = yaz(db, degisen);
    if (kendi) kendi->commit();
    return yazilan;
}

void arz_omurluHesapla(const QString& Kodu, const QString& SisNo)
{
    // Works on the shared connection of dbDeri and drops the count of rows written.
    arz_omurluHesaplaBag(dbDeri().connection(), Kodu, SisNo);
}

} // namespace vx
