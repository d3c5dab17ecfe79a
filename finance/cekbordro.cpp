/*
 * Saves and deletes a cheque slip together with the rows that depend on it: movements in CEKH,
 * cards in CEKM and the account, bank and cash postings. A save goes through cekBordroYaz, then
 * the caller writes the slip row itself, then cekBordroYazildi clears cards that lost their last
 * movement. The list for that clearing comes from cekBordroKartlari and has to be read before
 * cekBordroYaz deletes the old movements. A card's position is not taken from the card: it is the
 * status of its movement with the highest EHREFNO. The slip object is shared by the steps, and
 * numbers and totals set by one are used by the next.
 */
#include "finance/cekbordro.h"

#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/rowlock.h"
#include "core/joinedwrite.h"
#include "core/recordcycle.h"
#include "core/u4yazi.h"
#include "core/u4log.h"
#include "core/u4numara.h"
#include "core/u4takip.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "finance/financeshared.h"

#include <QHash>

#include <cmath>

namespace vx {

namespace {

// The code goes into DURUM of a new line, so a "52" slip stamps its movements "CI"; the title ends
// up in the posting descriptions. The title holds Turkish letters and must be read as UTF-8.
const CekBordroTuru kTurler[] = {
    {"51", "PO", "Giriş", CekTaraf::Cari},
    {"52", "CI", "Cari hesaba çıkış", CekTaraf::Cari},
    {"53", "TK", "Banka tahsile çıkış", CekTaraf::Banka},
    {"54", "TM", "Banka teminata çıkış", CekTaraf::Banka},
    {"55", "MI", "Müşteriye iade", CekTaraf::Cari},
    {"56", "PT", "Portföyden tahsil", CekTaraf::Yok},
    {"57", "BT", "Bankada tahsil", CekTaraf::Banka},
    {"58", "PK", "Portföyde karşılıksız", CekTaraf::Yok},
    {"59", "BK", "Bankada karşılıksız", CekTaraf::Banka},
    {"60", "MP", "Müşteriden port.iade", CekTaraf::Cari},
    {"61", "BP", "Bankadan port.iade", CekTaraf::Banka},
    {"62", "MK", "Müşteriden karşıl.iade", CekTaraf::Cari},
    {"63", "KA", "Tahsil edilemiyor", CekTaraf::Yok},
    {"64", "FI", "Müşteriden iade", CekTaraf::Cari},
    {"65", "FT", "Bankada.Müşteri tahsil", CekTaraf::Banka},
    {"66", "KT", "Kasa çek tahsili", CekTaraf::Yok},
    {"67", "KO", "Kasa firma çeki ödemesi", CekTaraf::Yok},
    {"68", "CT", "Ciroda tahsil", CekTaraf::Yok},
};

// The comparison is exact, with no trimming or case folding, so a value with trailing blanks
// matches nothing. Callers trim database text first.
bool oneOf(const QString& v, std::initializer_list<const char*> list)
{
    for (const char* s : list)
        if (v == QLatin1String(s)) return true;
    return false;
}

// A currency made of blanks counts as empty and gives the local currency; any other code comes
// back trimmed.
QString localIfEmpty(const QString& dovkod, const QString& yerel)
{
    return dovkod.trimmed().isEmpty() ? yerel : dovkod.trimmed();
}

// Where a kind takes existing cheques from, by the card's latest movement: its status, the
// card's own flag and the party of the slip that made it.
struct CekYeri {
    QString durum, fircek, kodu, bkodu;
};

// Decides by the latest movement whether a slip of this kind may take the cheque. For example,
// kind "57" accepts a cheque in "TK" or "TM", but only when the slip that put it there names the
// same bank as this one.
bool teklifEdilir(const QString& kind, const CekYeri& y, const CekBordro& b, Database& db, double erefno)
{
    const QString& d = y.durum;
    // Any flag but "E" makes it a customer's cheque, an empty flag included.
    const bool musteriCeki = y.fircek != QLatin1String("E");
    // A blank account on this slip matches nothing, so two blank codes are not taken for the same
    // account. The bank test below follows the same rule.
    const bool buCari = !b.KODU.trimmed().isEmpty() && y.kodu.trimmed() == b.KODU.trimmed();
    const bool buBanka = !b.BKODU.trimmed().isEmpty() && y.bkodu.trimmed() == b.BKODU.trimmed();
    if (oneOf(kind, {"52", "53", "54", "58"})) return oneOf(d, {"PO", "MP", "BP"});
    if (kind == QLatin1String("55")) {
        // The status is tested first, so the query runs only for cheques that could pass. The
        // query looks at the card's whole history for a "PO" movement, not just at the latest one.
        if (!oneOf(d, {"PO", "PK", "MP", "BP", "MK", "KA"})) return false;
        // The cheque came into the portfolio from this same account.
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM CEKH H JOIN CEKB B ON B.BOREFNO = H.BOREFNO "
                                        "WHERE H.EREFNO = :EREFNO AND H.DURUM = 'PO' AND B.KODU = :KODU"),
                         {{QStringLiteral("EREFNO"), erefno}, {QStringLiteral("KODU"), b.KODU.trimmed()}})
                   .toInt()
               > 0;
    }
    if (kind == QLatin1String("56")) return oneOf(d, {"PO", "PK", "MP", "BP", "MK", "KA"});
    if (oneOf(kind, {"57", "59"})) return oneOf(d, {"TK", "TM"}) && buBanka;
    if (oneOf(kind, {"60", "62"})) return d == QLatin1String("CI") && musteriCeki && buCari;
    // Unlike "57" and "59", this kind also takes "BK", so a cheque that bounced at the bank can
    // still be brought back from it.
    if (kind == QLatin1String("61")) return oneOf(d, {"TK", "TM", "BK"}) && buBanka;
    if (kind == QLatin1String("63")) return oneOf(d, {"PO", "PK", "MP", "BP", "MK"});
    if (kind == QLatin1String("64")) return d == QLatin1String("CI") && !musteriCeki && buCari;
    if (kind == QLatin1String("65")) return d == QLatin1String("CI") && !musteriCeki;
    // Any status will do here, but cekSecilenleriTut has already turned away a card without a
    // movement on another slip before it asks.
    if (oneOf(kind, {"66", "67"})) return true;
    if (kind == QLatin1String("68")) return d == QLatin1String("CI") && musteriCeki;
    return false; // "51" takes new cheques only
}

// Bound placeholders ":<prefix>0,:<prefix>1,..." for the numbers, added to the parameters.
QString numberList(const QList<double>& numbers, const QString& prefix, Params& p)
{
    // With prefix "E" and the numbers 7 and 9 this returns ":E0,:E1" and adds E0 = 7 and E1 = 9 to
    // p. An empty list would give an empty IN list, so callers pass at least one number.
    QStringList names;
    for (int i = 0; i < numbers.size(); ++i) {
        names << u':' + prefix + QString::number(i);
        p.emplace_back(prefix + QString::number(i), numbers[i]);
    }
    return names.join(u',');
}

} // namespace

// Has to run before the lines get their movement numbers, because EHREFNO 0 together with a card
// number is what marks a picked line. It also needs an open transaction, or the row locks would
// not last until the movements are written.
void cekSecilenleriTut(Database& db, const CekBordro& b, bool yeni)
{
    // A line with EREFNO 0 is a new card and has no history to check. A card picked twice is
    // checked once.
    QList<double> picked;
    for (const CekSatiri& s : b.satirlar)
        if (s.EHREFNO == 0 && s.EREFNO > 0 && !picked.contains(s.EREFNO)) picked << s.EREFNO;
    // A slip's cheques in chunks, two statements a chunk.
    constexpr int kChunk = 200;
    // With 450 picked cheques the chunks hold 200, 200 and 50; mid() cuts the last one to what is
    // left.
    for (int from = 0; from < picked.size(); from += kChunk) {
        const QList<double> part = picked.mid(from, kChunk);
        {
            // The result is not read; the statement is there for its row locks. Another slip that
            // wants one of these cards has to wait, so the position read next cannot change before
            // this save ends.
            Params p;
            const QString in = numberList(part, QStringLiteral("E"), p);
            db.exec(QStringLiteral("SELECT EREFNO FROM CEKM WHERE EREFNO IN (") + in + u')' + rowLockClause(db.dialect()), p);
        }
        // A statement of its own: on PostgreSQL it sees what a slip that held a card committed.
        // An existing slip's own movements are left out: this save writes them again.
        Params p;
        const QString in = numberList(part, QStringLiteral("E"), p);
        QString own;
        if (!yeni) {
            // The condition sits inside the MAX subquery, so the latest movement is chosen among
            // the other slips' movements. Applied outside, it would drop a card whose newest
            // movement is this slip's own.
            own = QStringLiteral(" AND X.BOREFNO <> :BOREFNO");
            p.emplace_back(QStringLiteral("BOREFNO"), b.BOREFNO);
        }
        // The LEFT JOIN keeps a movement whose slip row is not found; its account and bank are
        // then empty and match no slip. A card with no movement on another slip gives no row at
        // all.
        Query q(db, QStringLiteral("SELECT M.EREFNO, M.FIRCEK, H.DURUM, B.KODU, B.BKODU FROM CEKM M JOIN CEKH H ON "
                                   "H.EREFNO = M.EREFNO LEFT JOIN CEKB B ON B.BOREFNO = H.BOREFNO WHERE M.EREFNO IN (")
                        + in + QStringLiteral(") AND H.EHREFNO = (SELECT MAX(X.EHREFNO) FROM CEKH X WHERE X.EREFNO = M.EREFNO")
                        + own + u')');
        q.bind(p);
        q.exec();
        // Keyed by whole number, so the lookup does not depend on comparing doubles.
        QHash<qint64, CekYeri> yer;
        while (q.next()) {
            CekYeri& y = yer[qint64(q.value(0).toDouble())];
            y.fircek = q.text(QStringLiteral("FIRCEK")).trimmed();
            y.durum = q.text(QStringLiteral("DURUM")).trimmed();
            y.kodu = q.text(QStringLiteral("KODU"));
            y.bkodu = q.text(QStringLiteral("BKODU"));
        }
        // A card without a position is refused just like one in the wrong place. The contains()
        // test must stay first, since operator[] would otherwise add an empty position for the
        // missing card. The first cheque that fails ends the save.
        for (double e : part)
            if (!yer.contains(qint64(e)) || !teklifEdilir(b.ISLEMTUR, yer[qint64(e)], b, db, e))
                throw SaveRefused(cekYeriDegistiMesaji(e));
    }
}

namespace {

// The cast to a whole number matters: QString::number on a double would write 1234567 as
// "1.23457e+06" and the condition would miss the slip.
QString slipCondition(double borefno)
{
    return QStringLiteral("BOREFNO=") + QString::number(qint64(borefno));
}

// One row from its column values; the names come from the program.
// What every posting of a slip carries: its totals, currency, source and project.
Params postingValues(const CekBordro& b, const QString& yerelDoviz)
{
    // The three posting functions add their own key and columns to this list, so a column added
    // here must exist in CARIHAR, BANKAH and KASAH alike.
    return {{QStringLiteral("TUTAR"), b.TUTAR},
            {QStringLiteral("TUTARTL"), b.TUTARTL},
            {QStringLiteral("DOVKOD"), localIfEmpty(b.DOVKOD, yerelDoviz)},
            {QStringLiteral("KA"), QStringLiteral("E")},
            {QStringLiteral("PRJNO"), b.PRJNO}};
}

// The posting's number: the slip's link reused with its old row removed, or a new one.
double reuseOrDraw(Database& db, const char* table, const char* key, double current)
{
    // Table and key names are joined into the SQL text, so they must be constants of the program;
    // only the number is bound.
    const QString t = QLatin1String(table), k = QLatin1String(key);
    // The old row is deleted so that the caller can insert its replacement under the same number,
    // which keeps the slip's link valid. The caller must do that insert, or the link is left
    // without a row.
    if (current > 0) {
        db.exec(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE ") + k + QStringLiteral(" = :") + k,
                {{k, current}});
        return current;
    }
    return u4NumaraAlBag(k, t, k, db);
}

// CekSatirlariYaz deletes the card before calling this, so the row is rebuilt from the line alone.
// A column added to CEKM must also be carried by CekSatiri and listed here, or a re-save would
// lose its value.
void insertCard(Database& db, const CekSatiri& s)
{
    insertRow(db, QStringLiteral("CEKM"),
               {{QStringLiteral("EREFNO"), s.EREFNO},
                {QStringLiteral("BORCLU"), s.BORCLU},
                {QStringLiteral("BKODU"), s.BKODU},
                {QStringLiteral("BANKA"), s.BANKA},
                {QStringLiteral("SUBE"), s.SUBE},
                {QStringLiteral("HESAPNO"), s.HESAPNO},
                {QStringLiteral("CEKNO"), s.CEKNO},
                {QStringLiteral("TUTAR"), s.TUTAR},
                {QStringLiteral("DOVKOD"), s.DOVKOD},
                {QStringLiteral("TUTARTL"), s.TUTARTL},
                {QStringLiteral("VADE"), s.VADE},
                {QStringLiteral("FIRCEK"), s.FIRCEK},
                {QStringLiteral("DOVKUR"), s.DOVKUR}});
}

// Movements and cards rewritten from the lines; a movement keeps its number, so a
// re-saved slip keeps its place in each card's history.
void CekSatirlariYaz(Database& db, CekBordro& b)
{
    // Deleting by slip also removes the movements of lines taken off since the last save. The
    // lines still present are put back below under their old EHREFNO.
    db.exec(QStringLiteral("delete from CEKH where BOREFNO=:BOREFNO"), {{QStringLiteral("BOREFNO"), b.BOREFNO}});
    for (CekSatiri& s : b.satirlar) {
        // The number drawn is kept in the line, so the movement and the card share it and the
        // caller sees it after the save.
        if (s.EREFNO == 0) s.EREFNO = u4NumaraAlBag(QStringLiteral("EREFNO"), QStringLiteral("CEKM"), QStringLiteral("EREFNO"), db);
        db.exec(QStringLiteral("delete from CEKM where EREFNO=:EREFNO"), {{QStringLiteral("EREFNO"), s.EREFNO}});
        db.exec(QStringLiteral("INSERT INTO CEKH (EHREFNO,EREFNO,BOREFNO,DURUM) VALUES (:EHREFNO,:EREFNO,:BOREFNO,:DURUM)"),
                {{QStringLiteral("EHREFNO"), s.EHREFNO},
                 {QStringLiteral("EREFNO"), s.EREFNO},
                 {QStringLiteral("BOREFNO"), b.BOREFNO},
                 {QStringLiteral("DURUM"), s.DURUM}});
        insertCard(db, s);
    }
}

// Cards of these numbers that no movement refers to.
void sweepCards(Database& db, const QList<double>& cards)
{
    // NOT EXISTS is evaluated for each card at the moment of deletion, so a number still used by
    // some slip may be in the list and its card stays.
    for (double e : cards)
        db.exec(QStringLiteral("DELETE FROM CEKM WHERE EREFNO = :EREFNO AND NOT EXISTS "
                               "(SELECT 1 FROM CEKH B WHERE B.EREFNO = CEKM.EREFNO)"),
                {{QStringLiteral("EREFNO"), e}});
}

} // namespace

// The pointer leads into the static table, so it stays valid while the program runs and must not
// be deleted.
const CekBordroTuru* cekBordroTuru(const QString& kind)
{
    for (const CekBordroTuru& t : kTurler)
        if (kind == QLatin1String(t.kind)) return &t;
    return nullptr;
}

// Kept separately from the party in kTurler: "56" and "58" have no party there but print the
// account here, while the other kinds agree. A new kind has to be added in both places.
CekTaraf cekBaskiTarafi(const QString& kind)
{
    if (oneOf(kind, {"51", "52", "55", "56", "58", "60", "62", "64"})) return CekTaraf::Cari;
    if (oneOf(kind, {"53", "54", "57", "59", "61", "65"})) return CekTaraf::Banka;
    return CekTaraf::Yok;
}

// Every kind but "52" and "55" gives 1, an unknown one included.
int CariYonu(const QString& kind)
{
    return oneOf(kind, {"52", "55"}) ? -1 : 1;
}

QString cariYonuBA(const QString& kind)
{
    return CariYonu(kind) < 1 ? QStringLiteral("B") : QStringLiteral("A");
}

// Slip 12 of kind "51" with the description "Ocak" gives "Bordro No: 12, Giriş Ocak". An unknown
// kind leaves the title empty. The cut falls at the end, so a long description is shortened and
// the slip number stays readable.
QString cekHareketAciklamasi(double borefno, const QString& kind, const QString& aciklama, bool kasa)
{
    const CekBordroTuru* t = cekBordroTuru(kind);
    const QString text = (kasa ? QStringLiteral("B.No: ") : QStringLiteral("Bordro No: "))
                         + QString::number(qint64(borefno)) + QStringLiteral(", ")
                         + (t ? QString::fromUtf8(t->title) : QString()) + u' ' + aciklama;
    return text.left(kasa ? 50 : 255);
}

// With amount 100, rate 32.5 and two decimals a foreign line gives 3250.00. With rate 0 the stored
// TUTARTL comes back unchanged, so a typed local amount survives repeated total runs.
double cekSatirTL(const CekSatiri& s, const QString& yerelDoviz, int ondalik)
{
    if (s.DOVKOD != yerelDoviz) return s.DOVKUR > 0 ? u4Yuvarla(ondalik, s.TUTAR * s.DOVKUR) : s.TUTARTL;
    return s.TUTAR;
}

// Two cheques of 100 due in 10 days and 300 due in 30 days give 1000 + 9000 = 10000, divided by
// 400 = 25 days. VADEGUN becomes 25 and VADETAR the slip date plus 25 days.
void bordroToplamla(CekBordro& b, const QString& yerelDoviz, int ondalik)
{
    double tutar = 0, tutarTL = 0, gunTutar = 0;
    for (CekSatiri& s : b.satirlar) {
        // The local amount is stored in the line before it is summed, so the slip's TUTARTL equals
        // the sum of the rounded line amounts.
        s.TUTARTL = cekSatirTL(s, yerelDoviz, ondalik);
        tutar += s.TUTAR;
        tutarTL += s.TUTARTL;
        // Days with their time fraction, as the due date and the slip date stand.
        const double gun = b.TARIH.isValid() && s.VADE.isValid() ? b.TARIH.secsTo(s.VADE) / 86400.0 : 0;
        // The weight is the amount in the line's own currency. A line without a valid date adds 0
        // days, yet its amount still counts in the divisor and pulls the average down.
        gunTutar += s.TUTAR * gun;
    }
    const double ortalama = tutar != 0 ? gunTutar / tutar : gunTutar;
    // Cutting toward zero turns 25.9 into 25 and -1.5 into -1; negative days arise when cheques
    // fell due before the slip date.
    const int gun = int(std::trunc(ortalama));
    b.ADET = int(b.satirlar.size());
    b.VADEGUN = gun;
    b.VADETAR = b.TARIH.isValid() ? b.TARIH.addDays(gun) : QDateTime();
    b.TUTAR = tutar;
    b.TUTARTL = tutarTL;
}

// Later means a higher EHREFNO. A line that has not been saved yet has number 0 and gives false
// without a query.
bool cekSonrakiHareketVarBag(Database& db, double EHREFNO, double EREFNO)
{
    if (EHREFNO <= 0 || EREFNO <= 0) return false;
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM CEKH WHERE EREFNO = :EREFNO AND EHREFNO > :EHREFNO"),
                     {{QStringLiteral("EREFNO"), EREFNO}, {QStringLiteral("EHREFNO"), EHREFNO}})
               .toInt()
           > 0;
}

// Zero is not filtered out here: with EHREFNO 0 every movement of the card counts as another one.
bool cekBaskaHareketYokBag(Database& db, double EHREFNO, double EREFNO)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM CEKH WHERE EREFNO = :EREFNO AND EHREFNO <> :EHREFNO"),
                     {{QStringLiteral("EREFNO"), EREFNO}, {QStringLiteral("EHREFNO"), EHREFNO}})
               .toInt()
           == 0;
}

QString cekYeriDegistiMesaji(double EREFNO)
{
    return QStringLiteral("%1 portföy numaralı çek siz bordroya aldıktan sonra başka bir bordroda işlem görmüş; "
                          "bu bordroya alınamaz.")
        .arg(qint64(EREFNO));
}

// Pass the result to cekBordroYazildi as eskiKartlar. A slip without movements gives an empty
// list, and nothing is swept.
QList<double> cekBordroKartlari(Database& db, double borefno)
{
    QList<double> out;
    Query q(db, QStringLiteral("SELECT EREFNO FROM CEKH WHERE BOREFNO = :BOREFNO"));
    q.bind(QStringLiteral("BOREFNO"), borefno);
    q.exec();
    while (q.next()) out << q.value(0).toDouble();
    return out;
}

// Needs the totals and the average due date in b, so bordroToplamla has to run first. The number
// returned must be stored in b.CREFNO, or the next save would draw a new one and leave this row
// behind.
double CariHareketYaz(Database& db, const CekBordro& b, const QString& yerelDoviz)
{
    const double crefno = reuseOrDraw(db, "CARIHAR", "CREFNO", b.CREFNO);
    Params p = postingValues(b, yerelDoviz);
    p.insert(p.end(), {{QStringLiteral("CREFNO"), crefno},
                       {QStringLiteral("HTARIH"), b.TARIH},
                       {QStringLiteral("KODU"), b.KODU},
                       {QStringLiteral("BA"), cariYonuBA(b.ISLEMTUR)},
                       {QStringLiteral("ICINSI"), QStringLiteral("C")},
                       {QStringLiteral("CEVRAK"), b.EVRAK},
                       {QStringLiteral("CACIKLAMA"), cekHareketAciklamasi(b.BOREFNO, b.ISLEMTUR, b.ACIKLAMA, false)},
                       {QStringLiteral("CVADE"), b.VADETAR},
                       {QStringLiteral("OZELKOD"), b.OZELKOD},
                       {QStringLiteral("MASKOD"), b.MASKOD}});
    insertRow(db, QStringLiteral("CARIHAR"), p);
    return crefno;
}

double BankaHareketYaz(Database& db, const CekBordro& b, const QString& yerelDoviz)
{
    // Of the two kinds that cekBordroYaz sends here, "57" is posted as "B" with "BCHS" and "65" as
    // "A" with "ACHS".
    const bool giris = b.ISLEMTUR == QLatin1String("57");
    const double brefno = reuseOrDraw(db, "BANKAH", "BREFNO", b.BREFNO);
    Params p = postingValues(b, yerelDoviz);
    p.insert(p.end(), {{QStringLiteral("BREFNO"), brefno},
                       {QStringLiteral("BHREFNO"), 0},
                       {QStringLiteral("TARIH"), b.TARIH},
                       {QStringLiteral("BA"), giris ? QStringLiteral("B") : QStringLiteral("A")},
                       {QStringLiteral("HESTUR"), giris ? QStringLiteral("BCHS") : QStringLiteral("ACHS")},
                       {QStringLiteral("BKODU"), b.BKODU},
                       {QStringLiteral("EVRAK"), b.EVRAK},
                       {QStringLiteral("ACIKLAMA"), cekHareketAciklamasi(b.BOREFNO, b.ISLEMTUR, b.ACIKLAMA, false)},
                       {QStringLiteral("ISLEMTUR"), b.ISLEMTUR}});
    insertRow(db, QStringLiteral("BANKAH"), p);
    return brefno;
}

// Follows the same pattern as the account posting but goes to the cash box from cekKasaKodu, with
// the description cut to 50 characters. For kind "56" the side comes out as "A".
double KasaHareketYaz(Database& db, const CekBordro& b, const QString& yerelDoviz)
{
    const double krefno = reuseOrDraw(db, "KASAH", "KREFNO", b.KREFNO);
    Params p = postingValues(b, yerelDoviz);
    p.insert(p.end(), {{QStringLiteral("KREFNO"), krefno},
                       {QStringLiteral("CREFNO"), 0},
                       {QStringLiteral("BREFNO"), 0},
                       {QStringLiteral("KASAKOD"), cekKasaKodu()},
                       {QStringLiteral("HTARIH"), b.TARIH},
                       {QStringLiteral("KODU"), b.KODU},
                       {QStringLiteral("BA"), cariYonuBA(b.ISLEMTUR)},
                       {QStringLiteral("ICINSI"), QStringLiteral("C")},
                       {QStringLiteral("ISLEMTUR"), b.ISLEMTUR},
                       {QStringLiteral("CEVRAK"), b.EVRAK},
                       {QStringLiteral("CACIKLAMA"), cekHareketAciklamasi(b.BOREFNO, b.ISLEMTUR, b.ACIKLAMA, true)}});
    insertRow(db, QStringLiteral("KASAH"), p);
    return krefno;
}

// The order of the steps matters. Picked cheques are checked before numbering removes their mark,
// totals are worked out before the lines store their local amounts, and postings come last because
// they carry the totals. An exception in any step leaves before write.done().
void cekBordroYaz(Database& db, CekBordro& b, bool yeni, const QString& yerelDoviz, int ondalik)
{
    JoinedWrite write(db, QStringLiteral("cekBordroYaz"));
    cekSecilenleriTut(db, b, yeni);
    // The revision copy is taken while the slip row still holds its old values; the caller writes
    // the new ones after this function returns.
    if (!yeni) u4LogKaydetBag(QStringLiteral("CEKB"), slipCondition(b.BOREFNO), QString(), QStringLiteral("U"), 0, false, db);
    // New lines get their numbers.
    const CekBordroTuru* tur = cekBordroTuru(b.ISLEMTUR);
    for (CekSatiri& s : b.satirlar) {
        // A line saved before keeps both its number and its status. Only a new line takes the
        // status of the slip's kind, replacing whatever DURUM held.
        if (s.EHREFNO != 0) continue;
        s.EHREFNO = u4NumaraAlBag(QStringLiteral("EHREFNO"), QStringLiteral("CEKH"), QStringLiteral("EHREFNO"), db);
        s.DURUM = tur ? QString::fromLatin1(tur->code) : QString();
    }
    // Totals and lines.
    bordroToplamla(b, yerelDoviz, ondalik);
    CekSatirlariYaz(db, b);
    // The account, bank and cash movements of the slip.
    if (!b.KODU.trimmed().isEmpty()) b.CREFNO = CariHareketYaz(db, b, yerelDoviz);
    // This does not depend on the account posting: a "57" slip that names an account gets both
    // rows.
    if (oneOf(b.ISLEMTUR, {"57", "65"})) b.BREFNO = BankaHareketYaz(db, b, yerelDoviz);
    if (b.ISLEMTUR == QLatin1String("56")) b.KREFNO = KasaHareketYaz(db, b, yerelDoviz);
    write.done();
}

void cekBordroYazildi(Database& db, const CekBordro& b, bool yeni, const QList<double>& eskiKartlar)
{
    JoinedWrite write(db, QStringLiteral("cekBordroYazildi"));
    // The insert copy belongs here and not in cekBordroYaz, since a new slip has its CEKB row only
    // from this point on.
    if (yeni) u4LogKaydetBag(QStringLiteral("CEKB"), slipCondition(b.BOREFNO), QString(), QStringLiteral("I"), 0, false, db);
    // Only this slip's cards can have lost their last movement here: those of lines taken off.
    sweepCards(db, eskiKartlar);
    write.done();
}

// Refusal is settled over all lines before the first write. The order of the deletes after that
// matters, because the card test reads the movements and the final sweep needs them gone.
void cekBordroSil(Database& db, const CekBordro& b, const QString& bilgi)
{
    JoinedWrite write(db, QStringLiteral("cekBordroSil"));
    const Params key{{QStringLiteral("BOREFNO"), b.BOREFNO}};
    // A cheque that has moved on keeps its slip.
    for (const CekSatiri& s : b.satirlar) {
        if (!cekSonrakiHareketVarBag(db, s.EHREFNO, s.EREFNO)) continue;
        u4Uyari(QStringLiteral("Çek işlem görmüş, iptal edilemez"));
        Abort();
    }
    // Taken before the deletes, while there is still something to copy.
    u4LogKaydetBag(QStringLiteral("CEKB"), slipCondition(b.BOREFNO), QString(), QStringLiteral("D"), 0, false, db);
    // The account, bank and cash movements go.
    if (b.CREFNO > 0)
        db.exec(QStringLiteral("DELETE FROM CARIHAR WHERE CREFNO=:CREFNO"), {{QStringLiteral("CREFNO"), b.CREFNO}});
    // The guard also protects other rows: BankaHareketYaz stores BHREFNO 0, so a slip without a
    // bank posting would otherwise delete every row holding 0 there.
    if (b.BREFNO > 0)
        db.exec(QStringLiteral("DELETE FROM BANKAH WHERE BREFNO=:BREFNO OR BHREFNO=:BREFNO"),
                {{QStringLiteral("BREFNO"), b.BREFNO}});
    if (b.KREFNO > 0)
        db.exec(QStringLiteral("DELETE FROM KASAH WHERE KREFNO=:KREFNO"), {{QStringLiteral("KREFNO"), b.KREFNO}});
    // The cards that came into being on this slip (an entry, an own cheque issued).
    const QString son = u4CekSonHareketSql(QStringLiteral("DURUM"), QStringLiteral("CEKM"));
    QList<double> kartlar;
    for (const CekSatiri& s : b.satirlar) {
        kartlar << s.EREFNO;
        // Must run before the slip's movements go, since it tests the latest status. A received
        // cheque ("PO") and an own cheque given out ("CI" with FIRCEK "E") lose their card. A
        // customer's cheque passed on is "CI" without the "E", so its card stays and returns to
        // its earlier position.
        db.exec(QStringLiteral("DELETE FROM CEKM WHERE EREFNO = :EREFNO AND (") + son + QStringLiteral(" = 'PO' OR (") + son
                    + QStringLiteral(" = 'CI' AND FIRCEK = 'E'))"),
                {{QStringLiteral("EREFNO"), s.EREFNO}});
    }
    // From here on the remaining cards show the position their previous slip gave them, and the
    // sweep can find those with no movement left.
    db.exec(QStringLiteral("DELETE FROM CEKH WHERE BOREFNO=:BOREFNO"), key);
    // An own cheque given on a bank slip has no earlier position to fall back to.
    sweepCards(db, kartlar);
    u4LogBilgiEkle(QStringLiteral("CEKB"), QStringLiteral("D"), QStringLiteral("OLDBOREFNO=") + QString::number(qint64(b.BOREFNO)),
                   QString(), bilgi);
    write.done();
}

} // namespace vx
