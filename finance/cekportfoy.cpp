/*
 * Works out which cheques a slip may move and prepares the selection totals, cheque series,
 * listings and movement history built around them. A card in CEKM has movements in CEKH, each tied
 * to a slip in CEKB, and its current status is that of the movement with the highest EHREFNO. For
 * the picker, cekKartlariOku puts the text and parameters from cekKartSorgusu into a
 * CekKartListesi, which reads chunks and computes the marks from a shared CekIsaretleri.
 * cekListesiHazirla runs its own query and fills a dataset, while cekHareketSorgusu only returns
 * text and parameters. Both listings turn a position index into status codes through the same
 * table.
 */
#include "finance/cekportfoy.h"

#include "core/dataset/dataset.h"
#include "core/dataset/dbdataset.h"
#include "core/dataset/field.h"
#include "core/dataset/keysetrows.h"
#include "core/db/dberror.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/session.h"
#include "core/u4takip.h"

#include <algorithm>

namespace vx {

namespace {

QString qs(const char* s)
{
    return QString::fromUtf8(s);
}

// " IN (:P0, :P1 ...)" with the codes bound.
QString inList(const QString& prefix, const QStringList& codes, Params& p)
{
    // The parameter names are the prefix plus an index, so two codes with prefix D give " IN (:D0,
    // :D1)". A prefix may serve only one list per statement, and the list must not be empty, or
    // the SQL would read "IN ()".
    QStringList names;
    for (int i = 0; i < codes.size(); ++i) {
        const QString n = prefix + QString::number(i);
        names << u':' + n;
        p.push_back({n, codes[i]});
    }
    return QStringLiteral(" IN (") + names.join(QStringLiteral(", ")) + u')';
}

// Entries are not trimmed, so the lists must be written without spaces around the commas.
QStringList codes(const char* list)
{
    return QString::fromLatin1(list).split(u',');
}

// What a slip of the kind takes from the portfolio, on the card's latest status.
struct Teklif {
    const char* kinds;
    const char* states; // nullptr: no condition on the status
    const char* party;  // "K" the slip's account, "B" its bank
    const char* fircek; // "E" own cheques, "H" customer cheques
};
// teklif() takes the first row whose kinds contain the slip's kind. The party and fircek texts are
// tested by their first character, so no condition is written as "" and never as nullptr; only
// states may be null.
const Teklif kTeklifler[] = {
    {"52,53,54,58", "PO,MP,BP", "", ""},
    {"55", "PO,PK,MP,BP,MK,KA", "K", ""},
    {"56", "PO,PK,MP,BP,MK,KA", "", ""},
    {"57,59", "TK,TM", "B", ""},
    {"60,62", "CI", "K", "H"},
    {"61", "TK,TM,BK", "B", ""},
    {"63", "PO,PK,MP,BP,MK", "", ""},
    {"64", "CI", "K", "E"},
    {"65", "CI", "", "E"},
    {"68", "CI", "", "H"},
    {"66,67", nullptr, "", ""},
};

const Teklif* teklif(const QString& tur)
{
    for (const Teklif& t : kTeklifler)
        if (codes(t.kinds).contains(tur)) return &t;
    return nullptr;
}

// Both cekIslemAdi and the CASE in cekHareketSorgusu read this table. That query casts the name to
// VARCHAR(30), so a new name has to fit in 30 characters.
const char* const kIslemler[][2] = {
    {"51", "Portföye girdi"},      {"52", "Ciro edildi"},        {"53", "Banka tahsile verildi"},
    {"54", "Banka teminata verildi"}, {"55", "Müş.iade edildi"}, {"56", "Portföyden tahsil"},
    {"57", "Bankada tahsil edi."}, {"58", "Portf. karşılıksız"}, {"59", "Bankada karşılıksız"},
    {"60", "Müş. portf.iade"},     {"61", "Bankadan port.iade"}, {"62", "Müş. karşıl.iade"},
    {"63", "Tahsil edilemiyor"},   {"64", "Müşteriden iade"},    {"65", "Bankada.müş. tahsil"},
    {"68", "Ciroda tahsil"},
};

} // namespace

// --- Portfolio picker ---------------------------------------------------------------------

QString cekKartSorgusu(const QString& KartModu, const QString& tur, const QString& kodu, const QString& bkodu,
                       Params& p)
{
    // Any mode other than "S" adds no condition, and tur, kodu and bkodu then have no effect. The
    // joins to CEKH and CEKB are inner ones, so a card without a movement is not listed even in
    // browse mode.
    const bool secim = KartModu == QLatin1String("S");
    // A return to the customer looks at the slip the cheque came in on, whatever moved it since.
    const bool giris = secim && tur == QLatin1String("55");
    // Each card's latest movement (and its latest entry): the one with no later one, looked up
    // by the card's key.
    QString sql = QStringLiteral("SELECT A.EREFNO, C.KODU AS CKODU, K.FIRMA AS XFIRMA, C.BKODU, C.ISLEMTUR, "
                                 "A.BKODU AS ABKODU, A.BANKA, A.SUBE, A.HESAPNO, A.CEKNO, A.VADE, A.TUTAR, A.DOVKUR, "
                                 "A.DOVKOD, A.TUTARTL, A.FIRCEK, A.BORCLU, H.DURUM AS DURUM FROM CEKM A "
                                 "JOIN CEKH H ON H.EREFNO = A.EREFNO AND NOT EXISTS "
                                 "(SELECT 1 FROM CEKH X WHERE X.EREFNO = A.EREFNO AND X.EHREFNO > H.EHREFNO) ");
    // P is the card's latest movement with status PO, and C becomes the slip of that movement. If
    // a cheque came in from customer A and later returned from a bank with status BP, H still
    // supplies BP for the status test while C.KODU gives A for the account test. In the other
    // cases C is the slip of the latest movement itself.
    if (giris)
        sql += QStringLiteral("JOIN CEKH P ON P.EREFNO = A.EREFNO AND P.DURUM = 'PO' AND NOT EXISTS (SELECT 1 FROM CEKH X "
                              "WHERE X.EREFNO = A.EREFNO AND X.DURUM = 'PO' AND X.EHREFNO > P.EHREFNO) "
                              "JOIN CEKB C ON C.BOREFNO = P.BOREFNO");
    else
        sql += QStringLiteral("JOIN CEKB C ON C.BOREFNO = H.BOREFNO");
    // An outer join keeps a card whose slip has no matching account; XFIRMA is then null.
    sql += QStringLiteral(" LEFT JOIN KART K ON K.KODU = C.KODU");
    const QString durum = QStringLiteral("H.DURUM");
    QStringList kosul;
    if (secim) {
        if (const Teklif* t = teklif(tur)) {
            // Kinds 66 and 67 have null states and no party or fircek, so they end up with no
            // WHERE and offer the same cards as browse mode.
            if (t->states) kosul << durum + inList(QStringLiteral("D"), codes(t->states), p);
            if (*t->party == 'K') {
                kosul << QStringLiteral("C.KODU = :KODU");
                p.push_back({QStringLiteral("KODU"), kodu});
            } else if (*t->party == 'B') {
                kosul << QStringLiteral("C.BKODU = :BKODU");
                p.push_back({QStringLiteral("BKODU"), bkodu});
            }
            if (*t->fircek == 'E') kosul << QStringLiteral("A.FIRCEK = 'E'");
            // In SQL a null FIRCEK compared with 'E' is neither true nor false and would drop the
            // row; COALESCE makes such a card count as a customer cheque.
            if (*t->fircek == 'H') kosul << QStringLiteral("COALESCE(A.FIRCEK, '') <> 'E'");
        } else {
            // "51" takes new cheques only; an unknown kind offers nothing either.
            kosul << durum + QStringLiteral(" = :BOS");
            p.push_back({QStringLiteral("BOS"), QString()});
        }
    }
    if (!kosul.isEmpty()) sql += QStringLiteral(" WHERE ") + kosul.join(QStringLiteral(" AND "));
    // EREFNO settles the order of cards due on the same date. The list is read in chunks, and an
    // order with ties could repeat or miss a card between two reads.
    return sql + QStringLiteral(" ORDER BY A.VADE, A.EREFNO");
}

// The order of the tests is the precedence: a card already in the slip shows X even if it is also
// ticked, and a ticked card shows E even if it is also among the released ones. A card in none of
// the sets gets an empty mark.
QString CekIsaretleri::isaret(qint64 erefno) const
{
    if (Slipte.contains(erefno)) return QStringLiteral("X");
    if (Secilen.contains(erefno)) return QStringLiteral("E");
    if (Birakilan.contains(erefno)) return QStringLiteral("H");
    return QString();
}

// The container's key order says nothing about Sira, so the keys are sorted by it here;
// cekSecimOzeti walks the cards through this list.
QList<qint64> CekIsaretleri::secilenler() const
{
    QList<qint64> out = Secilen.keys();
    std::sort(out.begin(), out.end(), [this](qint64 a, qint64 b) { return Secilen.value(a).Sira < Secilen.value(b).Sira; });
    return out;
}

// The list keeps only a pointer to the marks and reads them at each calculation, so they must
// outlive it; Tfcekkart declares Isaretler before cekkart for that order of destruction. A null
// pointer leaves OKUNDU empty.
CekKartListesi::CekKartListesi(const CekIsaretleri* isaretler) : QueryDataSet(nullptr), m_isaretler(isaretler)
{
    addCalcField(QStringLiteral("OKUNDU"), u'V', 1);
    addCalcField(QStringLiteral("CEKDURUM"), u'V', 26);
    // The card's dates and amounts keep their types whatever the engine reports.
    addField(QStringLiteral("EREFNO"), u'F').DisplayFormat = QStringLiteral("0");
    addField(QStringLiteral("VADE"), u'D');
    for (const char* f : {"TUTAR", "DOVKUR", "TUTARTL"}) addField(QLatin1String(f), u'F');
    FieldByName(QStringLiteral("TUTAR")).DisplayFormat = QStringLiteral(",0.00");
    FieldByName(QStringLiteral("TUTARTL")).DisplayFormat = QStringLiteral(",0.00");
    OnCalcFields = [this](DataSet& d) {
        // EREFNO is held as a floating-point field; whole numbers convert back exactly up to 2^53.
        const qint64 e = qint64(d.FieldByName(QStringLiteral("EREFNO")).asFloat());
        d.FieldByName(QStringLiteral("OKUNDU")).setValue(m_isaretler ? m_isaretler->isaret(e) : QString());
        d.FieldByName(QStringLiteral("CEKDURUM"))
            .setValue(u4CekDurumAdi(d.FieldByName(QStringLiteral("ISLEMTUR")).asString().trimmed()).trimmed());
    };
}

// Connection is dereferenced here, so it must be set, along with SQL and Parameters, before Open;
// cekKartlariOku does this.
void CekKartListesi::doOpen()
{
    // The first chunk is a screenful; the count follows when the list asks for it.
    auto rows = std::make_unique<OffsetRows>(*Connection, *this, SQL, Parameters, ChunkSize);
    // The rows are opened before the list takes them over, so if opening throws, setStore is not
    // reached and the unique_ptr frees them.
    rows->open(*this);
    setStore(std::move(rows));
}

// Closing comes first, so the query is not changed under an open list. The parameters are cleared
// because cekKartSorgusu only appends, and a second call would otherwise bind the same names
// twice. The list keeps the address of db for later reads, so db has to outlive its use.
void cekKartlariOku(Database& db, CekKartListesi& out, const QString& KartModu, const QString& tur, const QString& kodu,
                    const QString& bkodu)
{
    out.Close();
    out.Connection = &db;
    out.Parameters.clear();
    out.SQL = cekKartSorgusu(KartModu, tur, kodu, bkodu, out.Parameters);
    out.Open();
}

// The average term is weighted by amount. With 100 due 10 days after the slip date and 300 due
// after 30, the weight is 1000 + 9000 = 10000, which over 400 gives 25 days, and OrtVade is the
// slip date plus 25 days. A cheque due before the slip date counts with negative days.
CekSecimOzeti cekSecimOzeti(const CekIsaretleri& i, const QDateTime& BordroTarihi)
{
    CekSecimOzeti o;
    double agirlik = 0;
    for (const qint64 e : i.secilenler()) {
        const CekSecimi& c = i.Secilen[e];
        const double gun = BordroTarihi.msecsTo(c.VADE) / 86400000.0;
        ++o.Adet;
        o.Tutar += c.TUTAR;
        agirlik += c.TUTAR * gun;
    }
    // The test avoids dividing by zero; with nothing ticked Gun is 0 and OrtVade equals the slip
    // date.
    o.Gun = o.Tutar != 0 ? agirlik / o.Tutar : agirlik;
    o.OrtVade = BordroTarihi.addMSecs(qint64(o.Gun * 86400000.0));
    return o;
}

// --- Series of cheques --------------------------------------------------------------------

QList<CekSeriSatiri> cekSerisi(const QDate& IlkVade, int Adet, const QString& CekNo)
{
    // Starting at 31 January with number "100" and Adet 3, the rows are 31 January/100, the last
    // day of February/101 and 31 March/102. An Adet of zero or less gives an empty list.
    QList<CekSeriSatiri> out;
    QString no = CekNo;
    for (int i = 0; i < Adet; ++i) {
        if (i > 0 && !no.trimmed().isEmpty()) {
            bool sayi = false;
            const qlonglong n = no.toLongLong(&sayi);
            // Only a plain whole number is counted up. toLongLong accepts surrounding spaces,
            // hence the comparison with the trimmed text; a number with spaces or letters is
            // repeated unchanged on each row.
            if (sayi && no.trimmed() == no) no = QString::number(n + 1);
        }
        // Months are added to the first date and not to the previous row, so a short February does
        // not pull the later dates back to its last day.
        out.push_back({IlkVade.addMonths(i), no});
    }
    return out;
}

// Returns the message of the first failed check, or an empty string when the input is usable. An
// amount under 1 is refused, and the count must lie between 1 and 100.
QString cekSeriKontrol(double Tutar, int Adet, const QDate& IlkVade)
{
    if (Tutar < 1) return QStringLiteral("Tutar girilmemiş");
    if (Adet < 1 || Adet > 100) return QStringLiteral("Lütfen taksit sayısını kontrol ediniz");
    if (!IlkVade.isValid()) return QStringLiteral("İlk vade girilmemiş");
    return QString();
}

// --- Lists --------------------------------------------------------------------------------

const QList<CekPozisyonu>& cekPozisyonlari()
{
    // The position in this list is the index that callers pass as Pozisyon, so names and codes
    // must stay in one row and reordering changes what an index means. The first entry groups six
    // statuses, some of which also have an entry of their own.
    static const QList<CekPozisyonu> list{
        {"Portföyde", codes("PO,PK,MP,BP,MK,KA")},
        {"Müşteride cirolu", codes("CI")},
        {"Banka tahsilat", codes("TK")},
        {"Banka teminat", codes("TM")},
        {"Müşteriye iade", codes("MI")},
        {"Portföyden tahsil", codes("PT")},
        {"Bankada tahsil", codes("BT")},
        {"Portföyde karşılıksız", codes("PK")},
        {"Bankada karşılıksız", codes("BK")},
        {"Müşteriden port.iade", codes("MP")},
        {"Bankadan port.iade", codes("BP")},
        {"Müşteriden karşıl.iade", codes("MK")},
        {"Tahsil edilemiyor", codes("KA")},
        {"Ciroda tahsil", codes("CT")},
        {"Müşteriden iade", codes("FI")},
        {"Müşteride tahsil", codes("FT")},
        {"Kasa müşteri port. çek tahsili", codes("KT")},
        {"Kasa firma çeki ödemesi", codes("KO")},
    };
    return list;
}

// "Tamamı" comes after the 18 positions and so has index 18, which lies outside the table;
// cekPozisyonKodlari returns no codes for it and the queries leave out the status condition.
QStringList cekPozisyonAdlari(bool tamami)
{
    QStringList out;
    for (const CekPozisyonu& p : cekPozisyonlari()) out << qs(p.entry);
    if (tamami) out << QStringLiteral("Tamamı");
    return out;
}

// An empty result means no filter to the callers, and a negative index such as -1 has the same
// effect.
QStringList cekPozisyonKodlari(int index)
{
    if (index < 0 || index >= cekPozisyonlari().size()) return {};
    return cekPozisyonlari()[index].codes;
}

// The kind is compared as given, without trimming, and one not in the table, such as 66, gives an
// empty name.
QString cekIslemAdi(const QString& tur)
{
    for (const auto& k : kIslemler)
        if (tur == QLatin1String(k[0])) return qs(k[1]);
    return QString();
}

// Blank text is an error here too, so the queries test for a blank number before they convert it.
// "12" and " 12 " pass, "12a" does not.
QString cekPortfoyNoHatasi(const QString& text)
{
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok ? QString() : QStringLiteral("'%1' geçerli bir tam sayı değil").arg(text);
}

// Throws DbError with the message from cekPortfoyNoHatasi instead of returning a substitute
// number.
double cekPortfoyNo(const QString& text)
{
    if (const QString hata = cekPortfoyNoHatasi(text); !hata.isEmpty()) throw DbError(hata);
    return double(text.trimmed().toLongLong());
}

CekListesi cekListesiHazirla(Database& db, const CekListesiSorgu& s, DataSet& rows)
{
    CekListesi out;
    for (int i = 0; i < 4; ++i) out.Dovizler << session().DovizKodlari[i];
    // The range runs from the start of the first day to 23:59:59 of the last, so a due date stored
    // with a time on the last day is still included.
    Params p{{QStringLiteral("V1"), QDateTime(s.Vade1, QTime(0, 0))},
             {QStringLiteral("V2"), QDateTime(s.Vade2, QTime(23, 59, 59))},
             {QStringLiteral("FIRCEK"), s.FirmaCeki ? QStringLiteral("E") : QStringLiteral("H")}};
    // The latest movement of each card, and its latest of the three states that name an account.
    QString sql = QStringLiteral(
        "SELECT A.EREFNO, A.TUTAR, A.VADE, A.DOVKOD, A.BANKA, A.SUBE, A.BORCLU, A.CEKNO, BCI.KODU AS CKODU, "
        "KC.FIRMA AS CFIRMA, BPO.KODU AS GKODU, KG.FIRMA AS GFIRMA, BTK.BKODU AS TBKODU, BS.ISLEMTUR AS SONTUR "
        "FROM CEKM A "
        "LEFT JOIN (SELECT EREFNO, MAX(EHREFNO) AS SON, MAX(BOREFNO) AS SONB, "
        "MAX(CASE WHEN DURUM = 'CI' THEN EHREFNO END) AS SCI, MAX(CASE WHEN DURUM = 'PO' THEN EHREFNO END) AS SPO, "
        "MAX(CASE WHEN DURUM = 'TK' THEN EHREFNO END) AS STK FROM CEKH GROUP BY EREFNO) M ON M.EREFNO = A.EREFNO "
        "LEFT JOIN CEKH HS ON HS.EHREFNO = M.SON "
        "LEFT JOIN CEKH HCI ON HCI.EHREFNO = M.SCI LEFT JOIN CEKB BCI ON BCI.BOREFNO = HCI.BOREFNO "
        "LEFT JOIN CEKH HPO ON HPO.EHREFNO = M.SPO LEFT JOIN CEKB BPO ON BPO.BOREFNO = HPO.BOREFNO "
        "LEFT JOIN CEKH HTK ON HTK.EHREFNO = M.STK LEFT JOIN CEKB BTK ON BTK.BOREFNO = HTK.BOREFNO "
        "LEFT JOIN CEKB BS ON BS.BOREFNO = M.SONB "
        "LEFT JOIN KART KC ON KC.KODU = BCI.KODU LEFT JOIN KART KG ON KG.KODU = BPO.KODU "
        "WHERE A.VADE >= :V1 AND A.VADE <= :V2 AND A.FIRCEK = :FIRCEK");
    if (!s.PortfoyNo.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND A.EREFNO = :EREFNO");
        p.push_back({QStringLiteral("EREFNO"), cekPortfoyNo(s.PortfoyNo)});
    }
    // HS is the card's latest movement, so the position filter looks at where the cheque is now
    // and not at where it has been.
    if (const QStringList k = cekPozisyonKodlari(s.Pozisyon); !k.isEmpty())
        sql += QStringLiteral(" AND HS.DURUM") + inList(QStringLiteral("D"), k, p);
    sql += QStringLiteral(" ORDER BY A.VADE, A.EREFNO");
    Query q(db, sql);
    q.bind(p);
    q.exec();

    // The old rows are dropped only after the query has run, so a bad portfolio number or a failed
    // query leaves the caller's list as it was.
    rows.Close();
    // The fields are created only on a dataset that has none; a later call reuses them. Except for
    // DURUM, their names must match the column names of the query, because the copy loop below
    // looks values up by FieldName.
    if (rows.fieldCount() == 0) {
        const std::tuple<const char*, QChar, int> alanlar[] = {
            {"EREFNO", u'F', 0},  {"CKODU", u'V', 20}, {"CFIRMA", u'V', 50}, {"GKODU", u'V', 20},
            {"TBKODU", u'V', 50}, {"GFIRMA", u'V', 50}, {"DURUM", u'V', 50}, {"VADE", u'D', 0},
            {"TUTAR", u'F', 0},   {"DOVKOD", u'V', 3}, {"BORCLU", u'V', 50}, {"BANKA", u'V', 50},
            {"SUBE", u'V', 50},   {"CEKNO", u'V', 50}};
        for (const auto& [ad, tip, boy] : alanlar) rows.addField(QLatin1String(ad), tip, boy);
        rows.FieldByName(QStringLiteral("EREFNO")).DisplayFormat = QStringLiteral("0");
    }
    rows.Open();
    const auto quiet = rows.suspendEvents();
    rows.DisableControls();
    // A blank filter lets every card through. Otherwise the whole code must match apart from case
    // and outer spaces, so " a1 " accepts "A1" but not "A10", and a card without that account is
    // left out.
    const auto skip = [](const QString& filtre, const QString& deger) {
        return !filtre.trimmed().isEmpty() && filtre.trimmed().compare(deger.trimmed(), Qt::CaseInsensitive) != 0;
    };
    // One buffer serves all rows; each pass sets every cell again, so nothing carries over from
    // the card before.
    DataSet::Row r(rows.fieldCount());
    while (q.next()) {
        const QString ckodu = q.text(QStringLiteral("CKODU")), gkodu = q.text(QStringLiteral("GKODU")),
                      tbkodu = q.text(QStringLiteral("TBKODU"));
        if (skip(s.CekiVeren, gkodu) || skip(s.CiroEdilen, ckodu) || skip(s.TakasBanka, tbkodu)) continue;
        for (int i = 0; i < rows.fieldCount(); ++i) {
            const Field& f = rows.field(i);
            // DURUM is not a column of the query; its text is derived from the slip kind in
            // SONTUR. The other values are converted to the type of their field.
            r[i] = f.FieldName == QLatin1String("DURUM")
                       ? QVariant(u4CekDurumAdi(q.text(QStringLiteral("SONTUR")).trimmed()).trimmed())
                       : f.normalize(q.value(f.FieldName));
        }
        rows.appendRow(r);
        const QString dov = q.text(QStringLiteral("DOVKOD")).trimmed();
        // Toplamlar and Dovizler share the index. The break keeps an amount from being added twice
        // should two of the four codes be equal. A card with a blank or different currency stays
        // in the list but enters no total, and filtered cards never get this far.
        for (int i = 0; i < 4; ++i)
            if (!dov.isEmpty() && dov == out.Dovizler[i].trimmed()) {
                out.Toplamlar[i] += q.value(QStringLiteral("TUTAR")).toDouble();
                break;
            }
    }
    rows.EnableControls();
    rows.First();
    return out;
}

QString cekHareketSorgusu(const CekHareketSorgu& s, Params& p)
{
    // Builds a CASE with one bound pair per table row, :I0 and :T0 for the first, so the database
    // itself returns the name of the operation. A kind not in the table gives NULL.
    QString islem = QStringLiteral("CASE B.ISLEMTUR");
    for (int i = 0; i < int(std::size(kIslemler)); ++i) {
        islem += QStringLiteral(" WHEN :I%1 THEN :T%1").arg(i);
        p.push_back({QStringLiteral("I%1").arg(i), QLatin1String(kIslemler[i][0])});
        p.push_back({QStringLiteral("T%1").arg(i), qs(kIslemler[i][1])});
    }
    islem += QStringLiteral(" ELSE NULL END");
    QString sql = QStringLiteral("SELECT M.FIRCEK, B.KODU, K.FIRMA, B.BKODU, N.BADI, M.BKODU AS FIRBANKA, M.TUTAR, "
                                 "M.DOVKOD, M.TUTARTL, M.VADE, CAST(")
                  + islem
                  + QStringLiteral(" AS VARCHAR(30)) AS CEKISLEM, H.EHREFNO, H.EREFNO, H.BOREFNO, H.DURUM, M.BORCLU, "
                                   "M.BANKA, M.SUBE, M.HESAPNO, M.CEKNO, M.DOVKUR, B.TARIH, B.ISLEMTUR, B.DOVKOD AS "
                                   "BDOVKOD, B.EVRAK, B.ACIKLAMA, B.OZELKOD, B.PRJNO "
                                   "FROM CEKH H LEFT JOIN CEKM M ON M.EREFNO = H.EREFNO "
                                   "LEFT JOIN CEKB B ON B.BOREFNO = H.BOREFNO LEFT JOIN KART K ON K.KODU = B.KODU "
                                   "LEFT JOIN BANKA N ON N.BKODU = B.BKODU WHERE M.FIRCEK = :FIRCEK");
    p.push_back({QStringLiteral("FIRCEK"), s.FirmaCeki ? QStringLiteral("E") : QStringLiteral("H")});
    // The due date range applies only when both dates are valid; one date alone does not limit the
    // list.
    if (s.Vade1.isValid() && s.Vade2.isValid()) {
        sql += QStringLiteral(" AND M.VADE >= :V1 AND M.VADE <= :V2");
        p.push_back({QStringLiteral("V1"), QDateTime(s.Vade1, QTime(0, 0))});
        p.push_back({QStringLiteral("V2"), QDateTime(s.Vade2, QTime(23, 59, 59))});
    }
    if (!s.PortfoyNo.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND H.EREFNO = :EREFNO");
        p.push_back({QStringLiteral("EREFNO"), cekPortfoyNo(s.PortfoyNo)});
    }
    // Account and bank are compared by the database here, after trimming the input, whereas
    // cekListesiHazirla filters them in memory without regard to case.
    if (!s.CariKod.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND B.KODU = :KODU");
        p.push_back({QStringLiteral("KODU"), s.CariKod.trimmed()});
    }
    if (!s.BankaKod.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND B.BKODU = :BKODU");
        p.push_back({QStringLiteral("BKODU"), s.BankaKod.trimmed()});
    }
    // The status tested is that of each movement and not the card's latest one, so position 1
    // finds each CI movement even if the cheque has moved on since.
    if (const QStringList k = cekPozisyonKodlari(s.Pozisyon); !k.isEmpty())
        sql += QStringLiteral(" AND H.DURUM") + inList(QStringLiteral("D"), k, p);
    // Keeps the movements of one card together, in ascending EHREFNO.
    return sql + QStringLiteral(" ORDER BY H.EREFNO, H.EHREFNO");
}

} // namespace vx
