/*
 * Turns the item filter of a query panel into SQL conditions and reads the stock movements they
 * select. The condition builders add each placeholder and its bound value together, so a text and
 * its Params must travel as a pair. Both readers load the cards first into a KartListesi, then
 * scan STOKHAR and report to callbacks by the card's index in the list they return.
 * stokKartlariniTara goes line by line in date order and can feed a FIFO valuator per card;
 * stokSatirlariniTopla lets the database do the sums. Both compute base units and value by the
 * same rule.
 */
#include "stock/stokdegerleme.h"

#include "core/db/query.h"
#include "core/db/scanrow.h"
#include "core/db/turkish.h"
#include "framework/dblookupedit.h"
#include "framework/querypanel.h"
#include "stock/currencyconverter.h"
#include "stock/hareketgruplari.h"
#include "stock/stoksorguliste.h"

#include <QComboBox>
#include <QHash>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>
#include <tuple>

namespace vx {

namespace {

// Adds a range on a column in one of two ways. With `arasinda` a single BETWEEN covers both ends,
// and a blank end is filled in: from "" to "M" binds an empty text and "M", from "A" to "" binds
// "A" and a run of Z's. Without it each filled end gets its own comparison and a blank end gets
// none. Two blank ends add nothing in either case. The parameters are the name plus A or B, such
// as :SKODA and :SKODB.
void aralik(QStringList& out, Params& params, const QString& column, const QString& name, const QString& from,
            const QString& to, bool arasinda)
{
    if (arasinda) {
        if (from.trimmed().isEmpty() && to.trimmed().isEmpty()) return;
        out << QStringLiteral("%1 BETWEEN :%2A AND :%2B").arg(column, name);
        params.emplace_back(name + u'A', from.trimmed());
        params.emplace_back(name + u'B', to.trimmed().isEmpty() ? QStringLiteral("ZZZZZZZZZZZZZZZ") : to.trimmed());
        return;
    }
    if (!from.trimmed().isEmpty()) {
        out << QStringLiteral("%1 >= :%2A").arg(column, name);
        params.emplace_back(name + u'A', from.trimmed());
    }
    if (!to.trimmed().isEmpty()) {
        out << QStringLiteral("%1 <= :%2B").arg(column, name);
        params.emplace_back(name + u'B', to.trimmed());
    }
}

// A blank value adds neither a condition nor a parameter, so an empty field on the panel means no
// restriction.
void esit(QStringList& out, Params& params, const QString& column, const QString& name, const QString& value)
{
    if (value.trimmed().isEmpty()) return;
    out << QStringLiteral("%1 = :%2").arg(column, name);
    params.emplace_back(name, value.trimmed());
}

// The texts of a column that takes few values (G/Ç, a currency, a kind), each made once;
// past a few dozen values each is made as read.
class KisaMetinler {
public:
    // Looks the raw UTF-8 up in a short list before building a QString; a repeated value returns
    // the stored text, whose data Qt shares between copies. NULL gives a null text and is not
    // stored.
    QString metin(const ScanRow& q, int i)
    {
        if (q.isNull(i)) return {};
        const std::string_view v = q.utf8(i);
        for (const auto& [u, t] : m_gorulen)
            if (u == v) return t;
        QString t = q.text(i);
        // The view does not own its characters, so the key is kept as a string of its own. The
        // limit keeps the linear search above short when a column turns out to have many values.
        if (m_gorulen.size() < 48) m_gorulen.emplace_back(std::string(v), t);
        return t;
    }

private:
    std::vector<std::pair<std::string, QString>> m_gorulen;
};

// Puts AND in front of each condition, the first included, so the result can follow "WHERE 1 = 1"
// directly and an empty list adds nothing.
QString ve(const QStringList& k)
{
    QString s;
    for (const QString& c : k) s += QStringLiteral(" AND ") + c;
    return s;
}

} // namespace

// Builds the filter fields on the panel and keeps their pointers for oku, which must therefore run
// after it. `grupAraligi` decides whether the item group is a range or a single code; in the
// second case grup2 is not assigned here.
void StokSuzgecAlanlari::kur(QueryPanel* panel, bool grupAraligi)
{
    const auto okod = stokOzelKodArama;
    std::tie(stokKod1, stokKod2) = panel->addRange(QStringLiteral("Stok Kodu"), "edStokKod1", "edStokKod2",
                                                   {.field = QString(), .table = QStringLiteral("STOK"),
                                                    .key = QStringLiteral("STOKKOD"), .filter = QString()});
    const char* const aileler[] = {"STOK", "STOK2", "STOK3", "STK_KTIPI"};
    static const char* const adlar[4][2] = {{"edOk11", "edOk12"}, {"edOk21", "edOk22"}, {"edOk31", "edOk32"}, {"edOk41", "edOk42"}};
    for (int i = 0; i < 4; ++i)
        std::tie(ok[i][0], ok[i][1]) = panel->addRange(QStringLiteral("Stok Özel Kod %1").arg(i + 1), adlar[i][0],
                                                       adlar[i][1], okod(aileler[i]));
    std::tie(hOzel1, hOzel2) = panel->addRange(QStringLiteral("Stok H. Özel Kod"), "edHOzel1", "edHOzel2", okod("STHAR"));
    if (grupAraligi) std::tie(grup1, grup2) = panel->addRange(QStringLiteral("Stok Grup"), "edGrup1", "edGrup2", okod("SGRUP"));
    else grup1 = panel->addCode(QStringLiteral("Stok Grup"), "edGrup", okod("SGRUP"));
    // The empty first choice stands for no restriction, since esit skips a blank value.
    kartTipi = panel->addChoice(QStringLiteral("Kart Tipi"), "cbKartTipi",
                                {QString(), QStringLiteral("M"), QStringLiteral("H"), QStringLiteral("P")});
    tedarikci = panel->addCode(QStringLiteral("Tedarikci Kod"), "edTedarikci",
                               {.field = QString(), .table = QStringLiteral("KART"), .key = QStringLiteral("KODU"),
                                .filter = QStringLiteral("CKP IN ('K','B','P')")});
    depo = panel->addCode(QStringLiteral("Depo Kodu"), "edDepo",
                          {.field = QString(), .table = QStringLiteral("DEPO"), .key = QStringLiteral("DEPOKOD"), .filter = QString()});
    raf = panel->addCode(QStringLiteral("Raf Kodu"), "edRaf",
                         {.field = QString(), .table = QStringLiteral("STOKRAF"), .key = QStringLiteral("RAFKODU"), .filter = QString()});
}

// Copies the texts as typed; trimming is left to aralik and esit. `arasinda` is passed through to
// choose how those ranges are written later.
StokSuzgeci StokSuzgecAlanlari::oku(bool arasinda) const
{
    StokSuzgeci s;
    s.arasinda = arasinda;
    s.stokKod1 = stokKod1->text();
    s.stokKod2 = stokKod2->text();
    // Points at the four two-element arrays so that one loop can fill them: index i is the code
    // family, 0 and 1 its lower and upper end.
    QString* kodlar[4] = {s.ozelKod1, s.ozelKod2, s.ozelKod3, s.ozelKod4};
    for (int i = 0; i < 4; ++i) {
        kodlar[i][0] = ok[i][0]->text();
        kodlar[i][1] = ok[i][1]->text();
    }
    s.hOzelKod1 = hOzel1->text();
    s.hOzelKod2 = hOzel2->text();
    s.grup = grup1->text();
    // Tested because a panel with a single group code has no second field.
    if (grup2) s.grup2 = grup2->text();
    s.kartTipi = kartTipi->currentText();
    s.tedarikci = tedarikci->text();
    s.depo = depo->text();
    s.raf = raf->text();
    return s;
}

// Conditions on the card (alias A), each with a leading AND. The result is empty when no card
// field is filled, and both readers use that to decide whether the lines need a join with STOK.
QString stokKartKosullari(const StokSuzgeci& s, Params& params)
{
    QStringList k;
    const bool b = s.arasinda;
    aralik(k, params, QStringLiteral("A.STOKKOD"), QStringLiteral("SKOD"), s.stokKod1, s.stokKod2, b);
    aralik(k, params, QStringLiteral("A.OK1"), QStringLiteral("OK1"), s.ozelKod1[0], s.ozelKod1[1], b);
    aralik(k, params, QStringLiteral("A.OK2"), QStringLiteral("OK2"), s.ozelKod2[0], s.ozelKod2[1], b);
    aralik(k, params, QStringLiteral("A.OK3"), QStringLiteral("OK3"), s.ozelKod3[0], s.ozelKod3[1], b);
    aralik(k, params, QStringLiteral("A.OK4"), QStringLiteral("OK4"), s.ozelKod4[0], s.ozelKod4[1], b);
    // In BETWEEN mode the group is a range; otherwise only the first code counts, compared for
    // equality, and grup2 is ignored.
    if (b) aralik(k, params, QStringLiteral("A.SGRUP1"), QStringLiteral("SGRUP1"), s.grup, s.grup2, true);
    else esit(k, params, QStringLiteral("A.SGRUP1"), QStringLiteral("SGRUP1"), s.grup);
    esit(k, params, QStringLiteral("A.STOKTIPI"), QStringLiteral("STOKTIPI"), s.kartTipi);
    esit(k, params, QStringLiteral("A.SATICIKOD"), QStringLiteral("SATICIKOD"), s.tedarikci);
    return ve(k);
}

// Conditions on the movement line (alias B), joined without a leading AND because the text also
// goes inside a CASE WHEN.
QString stokSatirKosulu(const StokSuzgeci& s, Params& params)
{
    QStringList k;
    // With no depot chosen, only lines whose DEPOKODK is empty or NULL match. Choosing a depot
    // drops this condition, so the result is never empty while the depot is blank.
    if (s.depo.trimmed().isEmpty()) k << QStringLiteral("COALESCE(B.DEPOKODK, '') = ''");
    aralik(k, params, QStringLiteral("B.OZELKOD"), QStringLiteral("HOZEL"), s.hOzelKod1, s.hOzelKod2, s.arasinda);
    return k.join(QStringLiteral(" AND "));
}

// Depot and shelf are kept apart from the other line filters because they go into the WHERE clause
// of the ordered pass and so also limit what the FIFO layers see.
QString stokDepoRafKosulu(const StokSuzgeci& s, Params& params)
{
    QStringList k;
    esit(k, params, QStringLiteral("B.DEPOKOD"), QStringLiteral("DEPOKOD"), s.depo);
    esit(k, params, QStringLiteral("B.RAFKODU"), QStringLiteral("RAFKODU"), s.raf);
    return ve(k);
}

namespace {

// The cards the filter selects, in the list's order, and a line's card by its code.
struct KartListesi {
    std::vector<StokKarti> kartlar;
    // Both map a code to its index in `kartlar`: `sira` by the code as written, `katli` by its
    // upper-case form, filled only when first needed.
    QHash<QString, size_t> sira, katli;
    KartListesi(Database& db, const QString& kartKosul, const Params& kartParams, bool adSirali)
    {
        Query q(db, QStringLiteral("SELECT A.STOKKOD, A.CINSI, A.BIRIM, A.SGRUP1, A.SATICIKOD, A.GIRPCNS, A.GIRFIYAT, "
                                   "A.SATFIYAT, A.SATPCNS, A.KRTSTOK, A.KDV FROM STOK A WHERE 1 = 1")
                        + kartKosul
                        + (adSirali ? QStringLiteral(" ORDER BY A.CINSI, A.STOKKOD") : QStringLiteral(" ORDER BY A.STOKKOD")));
        q.bind(kartParams);
        q.exec();
        while (q.next()) {
            // The values follow the member order of StokKarti, not the SELECT: column 8, SATPCNS,
            // comes before the prices in columns 6 and 7.
            StokKarti k{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                        q.value(4).toString(), q.value(5).toString(), q.value(8).toString(), q.value(6).toDouble(),
                        q.value(7).toDouble(), q.value(9).toDouble(), q.value(10).toDouble()};
            // The size before the push is the index the card is about to get; the code must be
            // read here, before `k` is moved from.
            sira.insert(k.stokKod, kartlar.size());
            kartlar.push_back(std::move(k));
        }
    }
    // A line's code as the join compares it: as written, else (when the lines are read
    // without the join) without case.
    std::optional<size_t> bul(const QString& kod, bool kartlaBirlikte)
    {
        if (const auto it = sira.constFind(kod); it != sira.constEnd()) return *it;
        // With the join the code read is the card's own A.STOKKOD, so the exact lookup is enough.
        if (kartlaBirlikte) return std::nullopt;
        if (katli.isEmpty())
            for (auto it = sira.constBegin(); it != sira.constEnd(); ++it) katli.insert(turkishUpper(it.key()), *it);
        const auto it = katli.constFind(turkishUpper(kod));
        return it == katli.constEnd() ? std::nullopt : std::optional<size_t>(*it);
    }
};

// The line filters other than depot and shelf, `ekKosul` with them; its values added to `p`.
QString satirKosulu(const StokSuzgeci& s, const QString& ekKosul, const Params& ekParams, Params& p)
{
    QString k = stokSatirKosulu(s, p);
    // `ekKosul` is joined without brackets, so a caller's condition with OR at its top level has
    // to bring its own.
    if (!ekKosul.isEmpty()) k += (k.isEmpty() ? QString() : QStringLiteral(" AND ")) + ekKosul;
    p.insert(p.end(), ekParams.begin(), ekParams.end());
    return k;
}

} // namespace

// Reads the cards, then all their lines in one scan ordered by code, date and REFNO. `satir` gets
// each line that has a card, with `eslesti` telling whether it passed the line filters. `kartSonu`
// gets a card's valuator after its last line; leaving it empty turns the FIFO work off and selects
// fewer columns. A card without lines causes no callback but is still in the returned list.
std::vector<StokKarti> stokKartlariniTara(Database& db, const StokSuzgeci& s, const QString& ekKosul,
                                          const Params& ekParams, bool adSirali, CurrencyConverter& kur,
                                          const QString& doviz,
                                          const std::function<void(size_t, const StokKarti&, const StokTaramaSatiri&)>& satir,
                                          const std::function<void(size_t, const FifoValuator&)>& kartSonu,
                                          bool turVeKdv, const QString& yalniz)
{
    Params kartParams;
    const QString kartKosul = stokKartKosullari(s, kartParams);
    KartListesi kl(db, kartKosul, kartParams, adSirali);
    std::vector<StokKarti>& kartlar = kl.kartlar;

    // The FIFO layers take every line at the depot and shelf; the figures only those that
    // match the line filters too.
    Params p = kartParams;
    const QString depoRaf = stokDepoRafKosulu(s, p);
    const QString satirKosul = satirKosulu(s, ekKosul, ekParams, p);
    // The line filters become a 0 or 1 column instead of a WHERE condition, so lines that fail
    // them still reach the valuator. With no depot and no other filter the column is CASE WHEN
    // COALESCE(B.DEPOKODK, '') = '' THEN 1 ELSE 0 END.
    const QString eslesme = satirKosul.isEmpty() ? QStringLiteral("1")
                                                 : QStringLiteral("CASE WHEN ") + satirKosul + QStringLiteral(" THEN 1 ELSE 0 END");
    const bool fifoVar = bool(kartSonu);
    // Without card conditions the lines are read alone (the covering index in the pass's order
    // serves them) and matched to their cards here; with them, through the join.
    const bool kartlaBirlikte = !kartKosul.isEmpty();
    // The base units and the value come computed, or (for the layers) from the line's own columns.
    QString sql = kartlaBirlikte ? QStringLiteral("SELECT A.STOKKOD, B.TARIH, B.GC, B.DOVKOD, ") : QStringLiteral("SELECT B.STOKKOD, B.TARIH, B.GC, B.DOVKOD, ");
    // The scan reads columns by position: 0 to 3 are code, date, direction and currency, 4 is the
    // match flag, and the amounts start at 5. A column added here shifts the indexes used in the
    // callback.
    sql += eslesme
           + (fifoVar ? QStringLiteral(", B.REFNO, B.FISNO, B.MIKTAR, B.BCARPAN, B.NETFIYATD, B.NETTUTARD, B.TUTAR")
                      : QStringLiteral(", COALESCE(B.MIKTAR * B.BCARPAN, 0), "
                                       "CASE WHEN B.NETTUTARD > 0 THEN B.NETTUTARD ELSE COALESCE(B.TUTAR, 0) END"));
    if (fifoVar || turVeKdv) sql += QStringLiteral(", B.FISTURU, B.KDV");
    sql += kartlaBirlikte ? QStringLiteral(" FROM STOKHAR B JOIN STOK A ON A.STOKKOD = B.STOKKOD WHERE 1 = 1") + kartKosul
                          : QStringLiteral(" FROM STOKHAR B WHERE 1 = 1");
    kur.tumKurlariOku();
    const auto kartBul = [&](const QString& kod) { return kl.bul(kod, kartlaBirlikte); };
    std::unique_ptr<FifoValuator> fifo;
    std::optional<size_t> kart;
    std::string kartKodu; // the code of the lines before, as read
    bool ilk = true;
    // Hands over the layers of the card just finished. It does nothing before the first line,
    // after lines with no card, or when no valuator is wanted.
    const auto bitir = [&] {
        if (kart && fifo) kartSonu(*kart, *fifo);
    };
    // FISTURU follows the amounts: seven of them (5 to 11) put it at 12, two (5 and 6) put it at
    // 7. KDV is the next column.
    const int tur = fifoVar ? 12 : 7;
    // G/Ç, currency and kind take a few values: each is made into a text once.
    KisaMetinler gc, dov, fisTuru;
    // Unlike `ekKosul`, this condition goes into the WHERE clause, so the lines it excludes are
    // missing from the FIFO layers too.
    if (!yalniz.isEmpty()) sql += QStringLiteral(" AND ") + yalniz;
    // Grouping relies on this order: the lines of a card must be adjacent, or its layers would be
    // split and `kartSonu` called more than once.
    db.scan(sql + depoRaf + QStringLiteral(" ORDER BY B.STOKKOD, B.TARIH, B.REFNO"), p, [&](const ScanRow& q) {
        const std::string_view kod = q.utf8(0);
        // Comparing the raw code with the line before avoids a card lookup on each line; only a
        // changed spelling goes further.
        if (ilk || kod != kartKodu) {
            const std::optional<size_t> yeni = kartBul(q.text(0));
            // Lines of one card spelt otherwise stay with it (the pass orders codes without case).
            if (ilk || !yeni || yeni != kart) {
                bitir();
                // A code without a card leaves this empty, which ends the previous card and makes
                // the lines that follow be skipped below.
                kart = yeni;
                if (fifoVar) fifo = std::make_unique<FifoValuator>(kur, doviz);
            }
            ilk = false;
            kartKodu.assign(kod);
        }
        // Keeps NULL apart from 0 for the line fields that are optional.
        const auto sayi = [&q](int i) { return q.isNull(i) ? std::optional<double>() : std::optional<double>(q.toDouble(i)); };
        StokTaramaSatiri r;
        r.h.tarih = q.dateTime(1);
        r.h.gc = gc.metin(q, 2);
        r.h.dovKod = dov.metin(q, 3);
        if (fifoVar) {
            r.h.refno = q.toDouble(5);
            r.h.fisNo = q.toDouble(6);
            r.h.miktar = sayi(7);
            r.h.bcarpan = sayi(8);
            r.h.netFiyatD = sayi(9);
            r.h.netTutarD = sayi(10);
            r.tutar = q.toDouble(11);
            // Base units: a quantity of 3 with factor 12 gives 36. A NULL in either gives 0, as
            // COALESCE does in the shorter query.
            r.adet = r.h.miktar && r.h.bcarpan ? *r.h.miktar * *r.h.bcarpan : 0;
            // The net amount counts only when above 0; with 0 or NULL the value is TUTAR, matching
            // the CASE of the shorter query.
            r.deger = r.h.netTutarD.value_or(0) > 0 ? *r.h.netTutarD : r.tutar;
        } else {
            r.adet = q.toDouble(5);
            r.deger = q.toDouble(6);
        }
        if (fifoVar || turVeKdv) {
            r.h.fisTuru = fisTuru.metin(q, tur);
            r.kdv = q.toDouble(tur + 1);
        }
        // Comes before the match flag is read, because the layers need each line the scan returns,
        // whether or not it is reported as matching.
        if (fifo) fifo->add(r.h);
        if (!kart) return;
        r.eslesti = q.toLongLong(4) == 1;
        satir(*kart, kartlar[*kart], r);
    });
    // No change of code follows the last line, so the last card is closed here.
    bitir();
    return kartlar;
}

// Reports sums instead of lines. One card can get several calls, one for each spelling of its
// code, direction and currency, so the caller has to add them up. Cards with no matching line get
// no call but are in the returned list.
std::vector<StokKarti> stokSatirlariniTopla(Database& db, const StokSuzgeci& s, const QString& ekKosul, const Params& ekParams,
                                            bool adSirali,
                                            const std::function<void(size_t, const StokKarti&, const StokSatirToplami&)>& grup)
{
    Params p;
    const QString kartKosul = stokKartKosullari(s, p);
    KartListesi kl(db, kartKosul, p, adSirali);
    const QString depoRaf = stokDepoRafKosulu(s, p);
    const QString satirKosul = satirKosulu(s, ekKosul, ekParams, p);
    const bool kartlaBirlikte = !kartKosul.isEmpty();
    // The same base units and value as the ordered pass, summed per spelling of code,
    // direction and currency (see hareketGruplari).
    const QString toplamlar = QStringLiteral("SUM(COALESCE(B.MIKTAR * B.BCARPAN, 0)) AS ADET, "
                                             "SUM(CASE WHEN B.NETTUTARD > 0 THEN B.NETTUTARD ELSE COALESCE(B.TUTAR, 0) END) AS DEGER");
    // With no layers to feed, the line filters can go straight into the WHERE clause, and lines
    // that fail them are not summed.
    const QString kaynak = (kartlaBirlikte ? QStringLiteral("STOKHAR B JOIN STOK A ON A.STOKKOD = B.STOKKOD WHERE 1 = 1") + kartKosul
                                           : QStringLiteral("STOKHAR B WHERE 1 = 1"))
                           + depoRaf + (satirKosul.isEmpty() ? QString() : QStringLiteral(" AND ") + satirKosul);
    const QString sql = QStringLiteral("SELECT G.STOKKOD, G.GC, G.DOVKOD, G.ADET, G.DEGER FROM ")
                        + hareketGruplari(db.dialect(), {kartlaBirlikte ? "A.STOKKOD" : "B.STOKKOD", "B.GC", "B.DOVKOD"},
                                          toplamlar, kaynak)
                        + QStringLiteral(" G");
    db.scan(sql, p, [&](const ScanRow& q) {
        const std::optional<size_t> kart = kl.bul(q.text(0), kartlaBirlikte);
        // Without the join, lines can carry a code that is not in the card list; their sums are
        // dropped.
        if (!kart) return;
        grup(*kart, kl.kartlar[*kart], StokSatirToplami{q.text(1), q.text(2), q.toDouble(3), q.toDouble(4)});
    });
    // A member of a local object is not moved on return by itself, so the move is written out to
    // avoid copying the list.
    return std::move(kl.kartlar);
}

} // namespace vx
