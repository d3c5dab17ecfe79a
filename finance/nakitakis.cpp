/*
 * Builds a cash-flow forecast as a list of dated rows with an outflow, an inflow and a running
 * balance. nakitAkisi calls one reader per source, and each reader appends its rows to the same
 * vector in whatever order it reads them. The rows are sorted and given their running balance only
 * after the last reader is done, since the balance depends on the final order. Weekly and monthly
 * totals are then derived from those finished rows without going back to the database. The last
 * two functions copy rows or totals into a DataSet for display. Invoices are the one source whose
 * amount is not read directly: their open part is worked out from the account's movements.
 */
#include "finance/nakitakis.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/u4sqlfonk.h"
#include "core/u4takip.h"
#include "finance/financeshared.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>

namespace vx {

namespace {

// Used for both kinds of date bound: ">=" with this value takes in the whole day, and "<" with the
// next day's value takes in the day before to its end.
QDateTime midnight(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

// Halves go away from zero, as std::round does. With 2 decimals 12.346 becomes 1234.6, then 1235,
// then 12.35.
double rounded(double v, int decimals)
{
    const double f = std::pow(10.0, decimals);
    return std::round(v * f) / f;
}

// Fixed notation without decimals, because the default format would turn a key such as 1234567
// into "1.23457e+06" and spoil the condition built from it.
QString number(double v)
{
    return QString::number(v, 'f', 0);
}

void keep(std::vector<NakitSatiri>& out, NakitSatiri r)
{
    out.push_back(std::move(r));
}

// One balance row dated at the login day: sums of the outflow and the inflow side.
void bakiyeSatiri(Database& db, const QString& sql, const NakitAkisSorgusu& s, NakitKaynak k, const char* kaynak,
                  const char* aciklama, std::vector<NakitSatiri>& out)
{
    // The statement must give the outflow sum in its first column and the inflow sum in its
    // second, and must have a :SON placeholder.
    Query q(db, sql);
    // Up to the end of the login day, whatever the stored time.
    q.bind(QStringLiteral("SON"), midnight(s.oturumTarihi.addDays(1)));
    q.exec();
    NakitSatiri r;
    r.TARIH = s.oturumTarihi;
    r.kaynak = k;
    r.KAYNAK = QString::fromLatin1(kaynak);
    r.ACIKLAMA = QString::fromUtf8(aciklama);
    // SUM over no rows gives NULL in a single row. The balance row is appended in any case, with
    // amounts of 0 if nothing was read.
    if (q.next()) {
        r.BTUTAR = q.value(0).toDouble();
        r.ATUTAR = q.value(1).toDouble();
    }
    keep(out, std::move(r));
}

// Every source statement starts with the same columns: key, date, currency, source amount,
// account, description, account name; what follows is the source's own.
NakitSatiri kaynakSatiri(const Query& q, NakitKaynak k, const char* kaynak, const char* anahtar)
{
    NakitSatiri r;
    r.kaynak = k;
    r.KAYNAK = QString::fromLatin1(kaynak);
    r.anahtar = q.value(0).toDouble();
    r.TARIH = tarihDegeri(q.value(1));
    r.DOVKOD = q.value(2).toString();
    r.TUTAR = q.value(3).toDouble();
    r.KODU = q.value(4).toString();
    r.ACIKLAMA = q.value(5).toString();
    r.XFIRMA = q.value(6).toString();
    // Gives a condition such as "EREFNO=1234" that leads back to the source row. A null anahtar
    // leaves XWHERE empty.
    if (anahtar) r.XWHERE = QString::fromLatin1(anahtar) + u'=' + number(r.anahtar);
    return r;
}

// The local amount comes from TUTARTL and goes to one side by BA. A row whose BA is neither "B"
// nor "A" is still appended, with both sides 0.
void tahminiSatirlar(Database& db, const NakitAkisSorgusu& s, std::vector<NakitSatiri>& out)
{
    Query q(db, QStringLiteral("SELECT G.REFNO, G.TARIH, G.DOVKOD, G.TUTAR, G.KODU, G.ACIKLAMA, K.FIRMA, G.BA, G.TUTARTL "
                               "FROM CARIHARGG G LEFT JOIN KART K ON K.KODU=G.KODU WHERE G.TARIH>=:T"));
    q.bind(QStringLiteral("T"), midnight(s.raporTarihi));
    q.exec();
    while (q.next()) {
        NakitSatiri r = kaynakSatiri(q, NakitKaynak::Tahmini, "TGG", "REFNO");
        const QString ba = q.value(7).toString().trimmed();
        if (ba == QLatin1String("B")) r.BTUTAR = q.value(8).toDouble();
        if (ba == QLatin1String("A")) r.ATUTAR = q.value(8).toDouble();
        keep(out, std::move(r));
    }
}

void cekSatirlar(Database& db, const NakitAkisSorgusu& s, std::vector<NakitSatiri>& out)
{
    const bool gelir = s.secenek[NakitAkisSecenek::CekGelir], gider = s.secenek[NakitAkisSecenek::CekGider];
    // Without this return the list of conditions would be empty and the statement would end in a
    // bare WHERE.
    if (!gelir && !gider) return;
    QStringList kosul;
    if (gelir) kosul << QStringLiteral("(C.FIRCEK='H' AND C.XDURUM IN ('PO','MP','BP','TK','TM'))");
    if (gider) kosul << QStringLiteral("(C.FIRCEK='E' AND C.XDURUM='CI')");
    // A cheque names no account nor text of its own here.
    Query q(db, QStringLiteral("SELECT C.EREFNO, C.VADE, C.DOVKOD, C.TUTAR, '', '', '', C.TUTARTL, C.FIRCEK FROM (SELECT "
                               "M.EREFNO, M.VADE, M.TUTARTL, M.DOVKOD, M.TUTAR, M.FIRCEK, %1 AS XDURUM FROM CEKM M "
                               "WHERE M.VADE>=:T) C WHERE %2")
                    .arg(u4CekSonHareketSql(QStringLiteral("DURUM"), QStringLiteral("M")), kosul.join(QStringLiteral(" OR "))));
    q.bind(QStringLiteral("T"), midnight(s.raporTarihi));
    q.exec();
    while (q.next()) {
        // FIRCEK alone settles the direction: "E" is an outflow, anything else an inflow. The
        // conditions above let through just "E" and "H", each when its box is ticked.
        const bool ciro = q.value(8).toString().trimmed() == QLatin1String("E");
        NakitSatiri r = kaynakSatiri(q, ciro ? NakitKaynak::CekGider : NakitKaynak::CekGelir, "CEK", "EREFNO");
        (ciro ? r.BTUTAR : r.ATUTAR) = q.value(7).toDouble();
        keep(out, std::move(r));
    }
}

// Up to this many invoice accounts, their movements are sought by account.
constexpr qsizetype kAzHesap = 500;

// An invoice waiting for its open amount. satis remembers the side that amount goes to: inflow for
// a sale, outflow for a purchase.
struct Fatura {
    NakitSatiri satir;
    bool satis = false;
};

// Declared here because faturaSatirlar needs it before its definition. The movements must already
// be ordered latest first.
std::vector<double> sonrakiIlkAcikKisimlar(const std::vector<FaturaHareketi>& sonrakiIlk, const std::vector<double>& fisnolar);

// Works in two reads. The first collects the invoices due from the report day on, grouped by
// account; the second runs through the movements ordered by account and settles an account's
// invoices as soon as its last movement has passed. This way the movements of just one account are
// held in memory at a time.
void faturaSatirlar(Database& db, const NakitAkisSorgusu& s, std::vector<NakitSatiri>& out)
{
    const bool satis = s.secenek[NakitAkisSecenek::SatisFatura], alis = s.secenek[NakitAkisSecenek::AlisFatura];
    if (!satis && !alis) return;
    QString turler;
    Params p{{QStringLiteral("T"), midnight(s.raporTarihi)}};
    if (satis && alis)
        turler = QStringLiteral("F.FISTURU IN (:SATIS,:ALIS)");
    else
        turler = satis ? QStringLiteral("F.FISTURU=:SATIS") : QStringLiteral("F.FISTURU=:ALIS");
    // Each type is bound only if its placeholder is in the text chosen above.
    if (satis) p.push_back({QStringLiteral("SATIS"), QStringLiteral("Satış")});
    if (alis) p.push_back({QStringLiteral("ALIS"), QStringLiteral("Alış")});
    // Kept apart because the same condition serves the invoice read and, for few accounts, the
    // subquery of the movement read. Both therefore take the same parameters.
    const QString secim = QStringLiteral(" WHERE ") + turler + QStringLiteral(" AND F.FVADE>=:T");

    // The invoices by account, then the movements of those accounts in one read.
    QHash<QString, std::vector<Fatura>> faturalar;
    {
        // Only the due day counts: PostgreSQL hands it over as a date, with no time zone to apply.
        const QString vade = db.dialect().dayOnly(QStringLiteral("F.FVADE"));
        Query q(db, QStringLiteral("SELECT F.FISNO, %1, F.DOVKOD, F.GENTOPC, F.KODU, F.ACIKLAMA, K.FIRMA, F.FISTURU "
                                   "FROM STKFIS F LEFT JOIN KART K ON K.KODU=F.KODU")
                            .arg(vade)
                        + secim);
        q.bind(p);
        q.setStreaming(true);
        q.exec();
        while (q.next()) {
            Fatura f;
            f.satis = q.value(7).toString() == QStringLiteral("Satış");
            f.satir = kaynakSatiri(q, f.satis ? NakitKaynak::SatisFatura : NakitKaynak::AlisFatura, "FAT", "FISNO");
            const QString kodu = f.satir.KODU;
            faturalar[kodu].push_back(std::move(f));
        }
    }
    if (faturalar.isEmpty()) return;
    // Settles one account: computes the open parts, moves its rows to out and erases it from the
    // hash. What is left in the hash after the read is thus exactly the accounts that were never
    // settled.
    const auto hesapBitti = [&](const QString& kodu, std::vector<FaturaHareketi>& hareketler) {
        auto it = faturalar.find(kodu);
        if (it == faturalar.end()) return;
        // The statement delivers earliest first, while the calculation needs latest first.
        std::reverse(hareketler.begin(), hareketler.end());
        std::vector<double> fisnolar;
        fisnolar.reserve(it->size());
        // Filled in the order of the account's invoices, so acik[i] below belongs to invoice i.
        for (const Fatura& f : *it) fisnolar.push_back(f.satir.anahtar);
        const std::vector<double> acik = sonrakiIlkAcikKisimlar(hareketler, fisnolar);
        for (size_t i = 0; i < it->size(); ++i) {
            Fatura& f = (*it)[i];
            (f.satis ? f.satir.ATUTAR : f.satir.BTUTAR) = acik[i];
            keep(out, std::move(f.satir));
        }
        faturalar.erase(it);
    };
    {
        // The movements come account by account in date and number order (the account index
        // covers them), so no date is read: each account's rows are passed once, latest first.
        // Few accounts: only theirs through the index. Many: every movement, those of
        // accounts without an invoice passed over.
        QString sql = QStringLiteral("SELECT C.KODU, C.BA, C.TUTARTL, C.FISNO FROM CARIHAR C");
        if (faturalar.size() <= kAzHesap) sql += QStringLiteral(" WHERE C.KODU IN (SELECT F.KODU FROM STKFIS F") + secim + u')';
        // An undated movement counts as the earliest on both engines.
        sql += QStringLiteral(" ORDER BY C.KODU, ") + db.dialect().ascNullsFirst(QStringLiteral("C.HTARIH"))
               + QStringLiteral(", C.CREFNO");
        Query q(db, sql);
        // The unrestricted statement has no placeholders, so there is nothing to bind. No account
        // has been erased yet, so this test gives the same answer as the one that built the text.
        if (faturalar.size() <= kAzHesap) q.bind(p);
        q.setStreaming(true);
        q.exec();
        QString hesap;
        bool aranan = false;
        std::vector<FaturaHareketi> hareketler;
        while (q.next()) {
            const QString kodu = q.value(0).toString();
            // A change of account closes the previous one. This relies on the ORDER BY keeping an
            // account's rows together.
            if (kodu != hesap) {
                if (aranan) hesapBitti(hesap, hareketler);
                hareketler.clear();
                hesap = kodu;
                aranan = faturalar.contains(kodu);
            }
            if (!aranan) continue;
            FaturaHareketi h;
            const QString ba = q.value(1).toString();
            // An empty BA becomes a null character, which counts towards neither side. HTARIH and
            // CREFNO stay unset because the order already comes from the statement.
            h.BA = ba.isEmpty() ? QChar() : ba.at(0);
            h.TUTARTL = q.value(2).toDouble();
            h.FISNO = q.value(3).toDouble();
            hareketler.push_back(h);
        }
        // No row follows the last account to trigger the change, so it is settled here.
        if (aranan) hesapBitti(hesap, hareketler);
    }
    // Accounts without any movement: nothing open.
    std::vector<FaturaHareketi> yok;
    // keys() returns a separate list, so erasing from the hash inside hesapBitti does not disturb
    // the loop. With no movements the open part is 0, yet the invoice rows are still appended.
    for (const QString& kodu : faturalar.keys()) hesapBitti(kodu, yok);
}

// Type '43' goes to the outflow side and '42' to the inflow side. With neither box ticked it
// returns early, as the IN list would be empty.
void kartSlipSatirlar(Database& db, const NakitAkisSorgusu& s, std::vector<NakitSatiri>& out)
{
    const bool alis = s.secenek[NakitAkisSecenek::KkAlis], satis = s.secenek[NakitAkisSecenek::KkSatis];
    if (!alis && !satis) return;
    QStringList turler;
    if (alis) turler << QStringLiteral("'43'");
    if (satis) turler << QStringLiteral("'42'");
    Query q(db, QStringLiteral("SELECT H.REFNO, H.VTARIH, H.DOVKOD, H.TUTAR, M.KODU, M.ACIKLAMA, K.FIRMA, H.TUTARTL, "
                               "M.ISLEMTUR FROM KKH H JOIN KKM M ON M.REFNO=H.REFNOM LEFT JOIN KART K ON K.KODU=M.KODU "
                               "WHERE H.VTARIH>=:T AND M.ISLEMTUR IN (%1)")
                    .arg(turler.join(u',')));
    q.bind(QStringLiteral("T"), midnight(s.raporTarihi));
    q.exec();
    while (q.next()) {
        const bool alisSlip = q.value(8).toString().trimmed() == QLatin1String("43");
        NakitSatiri r = kaynakSatiri(q, alisSlip ? NakitKaynak::KkAlis : NakitKaynak::KkSatis, "KKA", "REFNO");
        (alisSlip ? r.BTUTAR : r.ATUTAR) = q.value(7).toDouble();
        keep(out, std::move(r));
    }
}

void krediSatirlar(Database& db, const NakitAkisSorgusu& s, std::vector<NakitSatiri>& out)
{
    // Comes first because the statement below calls paracevir.
    u4ParaCevirOlustur();
    // The instalment is converted inside the database, with the report day passed as the date, not
    // the instalment's own due day. An instalment whose ODENDI is NULL counts as unpaid.
    Query q(db, QStringLiteral("SELECT H.REFNO, H.VADE, H.DOVKOD, H.TAKSITTUTARI, M.BKODU, M.KREDIADI, K.FIRMA, "
                               "paracevir(H.DOVKOD,:YEREL,:T,H.TAKSITTUTARI) AS XTL "
                               "FROM KRH H JOIN KRM M ON M.KREDIKODU=H.KREDIKODU LEFT JOIN KART K ON K.KODU=M.BKODU "
                               "WHERE COALESCE(H.ODENDI,'H')<>'E' AND H.VADE>=:T"));
    q.bind(QStringLiteral("YEREL"), s.yerelDoviz);
    q.bind(QStringLiteral("T"), midnight(s.raporTarihi));
    q.exec();
    while (q.next()) {
        // No key column is passed, so these rows have an empty XWHERE.
        NakitSatiri r = kaynakSatiri(q, NakitKaynak::Kredi, "KRB", nullptr);
        r.BTUTAR = rounded(q.value(7).toDouble(), s.ondalik);
        keep(out, std::move(r));
    }
}

// Adds rows up under an integer key that key() derives from the date, together with a label. The
// map walks its keys in ascending order, so the running balance comes out in time order whatever
// the order of the rows. Periods without rows do not appear.
template <class Key>
std::vector<NakitToplam> grupla(const std::vector<NakitSatiri>& satirlar, Key key)
{
    std::map<int, NakitToplam> g;
    for (const NakitSatiri& r : satirlar) {
        // An undated row belongs to no period and is left out of the totals.
        if (!r.TARIH.isValid()) continue;
        const auto [k, label] = key(r.TARIH);
        NakitToplam& t = g[k];
        t.anahtar = k;
        t.etiket = label;
        t.BTUTAR += r.BTUTAR;
        t.ATUTAR += r.ATUTAR;
    }
    std::vector<NakitToplam> out;
    double bakiye = 0;
    for (auto& [k, t] : g) {
        bakiye += t.ATUTAR - t.BTUTAR;
        t.BAKIYE = bakiye;
        out.push_back(t);
    }
    return out;
}

// Pads the parts to four and two digits: 2024 and 5 give "2024 05".
QString etiket(int yil, int n)
{
    return QStringLiteral("%1 %2").arg(yil, 4, 10, QLatin1Char('0')).arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

QString NakitAkisSecenek::harfler() const
{
    QString s;
    for (bool b : kutu) s += b ? u'E' : u'H';
    return s;
}

// Only a capital "E" ticks a box; any other letter clears it. "EH" ticks Kasa, clears Banka and
// leaves the rest as they were. Letters past the stored boxes are ignored, and kredi is not
// touched.
void NakitAkisSecenek::harflerdenOku(const QString& h)
{
    if (h.trimmed().isEmpty()) return;
    for (int i = 0; i < SakliKutuSayisi && i < h.size(); ++i) kutu[i] = h.at(i) == u'E';
}

// Takes the movements by value because it sorts them. CREFNO decides between movements of the same
// time.
std::vector<double> faturaAcikKisimlari(std::vector<FaturaHareketi> hareketler, const std::vector<double>& fisnolar)
{
    // Latest first: a row's later movements are the ones met before it.
    std::sort(hareketler.begin(), hareketler.end(), [](const FaturaHareketi& a, const FaturaHareketi& b) {
        if (a.HTARIH != b.HTARIH) return a.HTARIH > b.HTARIH;
        return a.CREFNO > b.CREFNO;
    });
    return sonrakiIlkAcikKisimlar(hareketler, fisnolar);
}

namespace {

// Spreads the account's balance over its latest movements first. Take, latest first, B 100, B 200,
// A 250, B 300: the sums are 600 and 250, so 350 is open on the B side. The B movements get 100,
// then min(200, 350-100)=200, then min(300, 350-300)=50, which add up to 350.
std::vector<double> sonrakiIlkAcikKisimlar(const std::vector<FaturaHareketi>& hareketler, const std::vector<double>& fisnolar)
{
    std::vector<double> out(fisnolar.size(), 0.0);
    if (hareketler.empty()) return out;
    struct Bulunan {
        double tutar = 0, sonraki = 0;
        QChar ba;
    };
    std::map<double, Bulunan> aranan;
    // An amount of -1 marks a number not met yet. A number asked for twice shares one entry, so
    // both positions get the same result.
    for (double f : fisnolar) aranan.emplace(f, Bulunan{-1, 0, QChar()});
    double borc = 0, alacak = 0; // sums of "B" and "A" so far, that is of the later rows
    for (const FaturaHareketi& h : hareketler) {
        auto it = aranan.find(h.FISNO);
        if (it != aranan.end() && it->second.tutar < 0) {
            it->second.tutar = h.TUTARTL;
            it->second.ba = h.BA;
            // Noted before this movement is added to the sums below, so it holds just the later
            // movements of the same side.
            it->second.sonraki = h.BA == u'B' ? borc : alacak;
        }
        if (h.BA == u'B') borc += h.TUTARTL;
        if (h.BA == u'A') alacak += h.TUTARTL;
    }
    for (size_t i = 0; i < fisnolar.size(); ++i) {
        const Bulunan& b = aranan.at(fisnolar[i]);
        if (b.tutar < 0) continue;
        // The balance seen from the movement's own side, known only now that the whole account has
        // been passed. If it is zero or negative, the other side has covered everything and the
        // invoice stays at 0.
        const double taraf = b.ba == u'B' ? borc - alacak : alacak - borc;
        if (taraf <= 0) continue;
        // The lower limit applies when later movements already use up the balance, the upper one
        // when the whole movement is still open.
        out[i] = std::max(0.0, std::min(b.tutar, taraf - b.sonraki));
    }
    return out;
}

} // namespace

std::vector<NakitSatiri> nakitAkisi(Database& db, const NakitAkisSorgusu& s)
{
    std::vector<NakitSatiri> out;
    const NakitAkisSecenek& o = s.secenek;
    if (o[NakitAkisSecenek::Kasa])
        bakiyeSatiri(db,
                     QStringLiteral("SELECT SUM(CASE WHEN BA='B' THEN TUTARTL ELSE 0 END), SUM(CASE WHEN BA='A' THEN TUTARTL "
                                    "ELSE 0 END) FROM KASAH WHERE HTARIH<:SON AND ICINSI IN ('N','C')"),
                     s, NakitKaynak::Kasa, "KAS", "GENEL KASA", out);
    // The sides are the reverse of the cash statement: here "A" sums go to the outflow column and
    // "B" sums to the inflow column.
    if (o[NakitAkisSecenek::Banka])
        bakiyeSatiri(db,
                     QStringLiteral("SELECT SUM(CASE WHEN H.BA='A' THEN H.TUTARTL ELSE 0 END), SUM(CASE WHEN H.BA='B' THEN "
                                    "H.TUTARTL ELSE 0 END) FROM BANKAH H JOIN BANKA K ON K.BKODU=H.BKODU WHERE H.TARIH<:SON "
                                    "AND H.HESTUR IN ('ACHS','BCHS') AND K.BK='B'"),
                     s, NakitKaynak::Banka, "BAN", "BANKALAR", out);
    if (o[NakitAkisSecenek::Tahmini]) tahminiSatirlar(db, s, out);
    cekSatirlar(db, s, out);
    faturaSatirlar(db, s, out);
    kartSlipSatirlar(db, s, out);
    if (o.kredi) krediSatirlar(db, s, out);

    // The readers append source by source, and invoices in no fixed account order, so the sort
    // alone gives the list its order. The balance rows take their place by the login day, like any
    // other date.
    std::stable_sort(out.begin(), out.end(), [](const NakitSatiri& a, const NakitSatiri& b) {
        if (a.TARIH != b.TARIH) return a.TARIH < b.TARIH;
        if (a.kaynak != b.kaynak) return a.kaynak < b.kaynak;
        return a.anahtar < b.anahtar;
    });
    // Must follow the sort. An inflow of 500 and then an outflow of 200 give balances of 500 and
    // 300.
    double bakiye = 0;
    for (NakitSatiri& r : out) {
        bakiye += r.ATUTAR - r.BTUTAR;
        r.BAKIYE = bakiye;
    }
    return out;
}

std::vector<NakitToplam> haftalikAkis(const std::vector<NakitSatiri>& satirlar)
{
    return grupla(satirlar, [](const QDate& d) {
        int yil = 0;
        // weekNumber also sets the year the ISO week belongs to, which can differ from the
        // calendar year: 30 December 2024 falls in week 1 of 2025, key 202501. Using d.year() here
        // would put it into 202401.
        const int hafta = d.weekNumber(&yil);
        return std::pair<int, QString>(yil * 100 + hafta, etiket(yil, hafta));
    });
}

std::vector<NakitToplam> aylikAkis(const std::vector<NakitSatiri>& satirlar)
{
    return grupla(satirlar, [](const QDate& d) {
        return std::pair<int, QString>(d.year() * 100 + d.month(), etiket(d.year(), d.month()));
    });
}

// Rebuilds the field list from scratch, so the set must be closed first and opened before rows are
// added. The values in appendRow follow the order of the addField calls.
void gunlukSonucYaz(const std::vector<NakitSatiri>& satirlar, DataSet& out)
{
    out.Close();
    out.clearFields();
    out.addField(QStringLiteral("TARIH"), u'D');
    out.addField(QStringLiteral("BTUTAR"), u'F');
    out.addField(QStringLiteral("ATUTAR"), u'F');
    out.addField(QStringLiteral("BAKIYE"), u'F');
    out.addField(QStringLiteral("DOVKOD"), u'V', 10);
    out.addField(QStringLiteral("TUTAR"), u'F');
    out.addField(QStringLiteral("KODU"), u'V', 30);
    out.addField(QStringLiteral("ACIKLAMA"), u'V', 100);
    out.addField(QStringLiteral("KAYNAK"), u'V', 10);
    out.addField(QStringLiteral("XWHERE"), u'V', 100);
    out.addField(QStringLiteral("XFIRMA"), u'V', 100);
    out.Open();
    for (const NakitSatiri& r : satirlar) {
        // BAKIYE was computed before this filter, so leaving out a row with two zero amounts does
        // not change the balances shown.
        if (!(r.ATUTAR > 0 || r.BTUTAR > 0)) continue;
        // Texts are cut to the widths declared above.
        out.appendRow({midnight(r.TARIH), r.BTUTAR, r.ATUTAR, r.BAKIYE, r.DOVKOD.left(10), r.TUTAR, r.KODU.left(30),
                       r.ACIKLAMA.left(100), r.KAYNAK, r.XWHERE.left(100), r.XFIRMA.left(100)});
    }
    out.First();
}

// The caller names the label column, so one function serves both the weekly and the monthly set.
// Unlike the daily set, periods with zero totals are kept.
void toplamSonucYaz(const std::vector<NakitToplam>& toplamlar, const QString& etiketAlani, DataSet& out)
{
    out.Close();
    out.clearFields();
    out.addField(etiketAlani, u'V', 10);
    out.addField(QStringLiteral("BTUTAR"), u'F');
    out.addField(QStringLiteral("ATUTAR"), u'F');
    out.addField(QStringLiteral("BAKIYE"), u'F');
    out.Open();
    for (const NakitToplam& t : toplamlar) out.appendRow({t.etiket, t.BTUTAR, t.ATUTAR, t.BAKIYE});
    out.First();
}

} // namespace vx
