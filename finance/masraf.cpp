/*
 * Takes expense lines from entry checks through approval to posting. One viewer condition feeds
 * both the panel totals and the list SQL, so the two agree on which lines a user sees. Approval
 * steps are decided by masrafGecisi, which touches no database, and written by MasrafOnay_Update.
 * That step and the two postings share one pattern: open a transaction, read the line through
 * holdLine, test what was read, write, commit. A line has to be approved before it posts, and a
 * posted line takes no further step.
 */
#include "finance/masraf.h"

#include "core/dataset/dataset.h"
#include "core/dataset/field.h"
#include "core/db/query.h"
#include "core/db/rowlock.h"
#include "core/db/transaction.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4carihareket.h"
#include "core/u4genel.h"
#include "core/u4kasa.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "finance/financeshared.h"
#include "finance/kredik.h"

#include <cmath>
#include <optional>

namespace vx {

namespace {

const QString kNakit = QStringLiteral("Nakit");
const QString kKrediKarti = QStringLiteral("Kredi Kartı");
const QString kBanka = QStringLiteral("Banka");

bool exists(const QString& sql, const Params& p)
{
    return dbDeri().connection().scalar(sql, p).isValid();
}

// Table, field and extra enter the SQL as plain text and must be literals from the code; the code
// looked for is bound. extra follows the placeholder directly, so it begins with a space.
bool codeExists(const char* table, const char* field, const QString& code, const QString& extra = QString())
{
    return exists(QStringLiteral("SELECT 1 FROM %1 WHERE %2=:KOD%3").arg(QLatin1String(table), QLatin1String(field), extra),
                  {{QStringLiteral("KOD"), code}});
}

QString text(const DataSet& d, const char* f)
{
    return d.FieldByName(QLatin1String(f)).asString();
}

double number(const DataSet& d, const char* f)
{
    return d.FieldByName(QLatin1String(f)).asFloat();
}

// The expense line as read inside a posting's transaction, held until it ends.
struct HeldLine {
    QString durum, odeme, kodu, bkodu, dovkod, maskod, aciklama, aciklama2;
    double tutar = 0, tutartl = 0, prjno = 0;
    int taksit = 0;
    QDateTime vtarih;
};

// Call it inside an open transaction: the lock clause on the SELECT makes a second user wait, and
// the hold ends with that transaction. An unknown REFNO gives nullopt, which callers treat as
// nothing to do.
std::optional<HeldLine> holdLine(Database& db, double refNo)
{
    Query q(db, QStringLiteral("SELECT MASONAYKOD, ODEMESEKLI, KODU, BKODU, DOVKOD, MASKOD, ACIKLAMA, ACIKLAMA2, TUTAR, "
                               "TUTARTL, PRJNO, TAKSIT, VTARIH FROM MASRAFH WHERE REFNO=:REFNO")
                    + rowLockClause(db.dialect()));
    q.bind(QStringLiteral("REFNO"), refNo);
    q.exec();
    if (!q.next()) return std::nullopt;
    // The values are taken by position, so the column list above and these indexes have to change
    // together.
    HeldLine l;
    l.durum = q.value(0).toString();
    l.odeme = q.value(1).toString();
    l.kodu = q.value(2).toString();
    l.bkodu = q.value(3).toString();
    l.dovkod = q.value(4).toString();
    l.maskod = q.value(5).toString();
    l.aciklama = q.value(6).toString();
    l.aciklama2 = q.value(7).toString();
    l.tutar = q.value(8).toDouble();
    l.tutartl = q.value(9).toDouble();
    l.prjno = q.value(10).toDouble();
    l.taksit = q.value(11).toInt();
    l.vtarih = q.value(12).toDateTime();
    // A blank currency is taken as the local one, the first of the session's currencies, so
    // postings made from this copy carry a code; the stored line is not changed.
    if (l.dovkod.trimmed().isEmpty()) l.dovkod = session().DovizKodlari[0];
    return l;
}

// Ask this after holdLine and on the same connection; asked earlier, the answer could be out of
// date by the time the line is held.
bool cashPosted(Database& db, double refNo)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM KASAH WHERE MSREFNO=:REFNO"), {{QStringLiteral("REFNO"), refNo}})
        .isValid();
}

bool cardPosted(Database& db, double refNo)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM KKM WHERE MSREFNO=:REFNO"), {{QStringLiteral("REFNO"), refNo}})
        .isValid();
}

QDateTime dayOf(const QDateTime& t)
{
    return QDateTime(t.date(), QTime(0, 0));
}

} // namespace

// An approver with an empty person box gets 1=1 and binds nothing. Otherwise alias M gives
// M.PKODU=:PKODU and one value is added to params, so each query needs its own list and must bind
// it whole.
QString masrafGorunumKosulu(const MasrafGorunum& g, const QString& alias, Params& params)
{
    const QString pers = g.onayci ? g.secilenPers.trimmed() : g.persKodu;
    if (g.onayci && pers.isEmpty()) return QStringLiteral("1=1");
    params.push_back({QStringLiteral("PKODU"), pers});
    return alias + QStringLiteral(".PKODU=:PKODU");
}

MasrafToplamlari masrafToplamlari(Database& db, const MasrafGorunum& g)
{
    MasrafToplamlari t;
    {
        Params p;
        const QString kosul = masrafGorunumKosulu(g, QStringLiteral("A"), p);
        Query q(db, QStringLiteral("SELECT A.FISTURU, SUM(A.TUTARTL) FROM MASRAFAVANS A WHERE ") + kosul
                        + QStringLiteral(" GROUP BY A.FISTURU"));
        q.bind(p);
        q.exec();
        while (q.next()) {
            const QString tur = q.value(0).toString();
            if (tur == QLatin1String("Verilen Avans")) t.verilenAvans += q.value(1).toDouble();
            else if (tur == QStringLiteral("İade Avans")) t.iadeAvans += q.value(1).toDouble();
        }
    }
    Params p;
    const QString kosul = masrafGorunumKosulu(g, QStringLiteral("M"), p);
    Query q(db, QStringLiteral("SELECT M.MASONAYKOD, COUNT(*), SUM(M.TUTARTL) FROM MASRAFH M WHERE ") + kosul
                    + QStringLiteral(" GROUP BY M.MASONAYKOD"));
    q.bind(p);
    q.exec();
    while (q.next()) {
        const QString durum = q.value(0).toString();
        const int sayi = q.value(1).toInt();
        const double tutar = q.value(2).toDouble();
        // The entered total and overall count take in each state, even one not named below. Three
        // new lines worth 300 and two approved worth 200 give tum 5, girilenMasraf 500 and
        // onayliMasraf 200.
        t.girilenMasraf += tutar;
        t.tum += sayi;
        if (durum == masrafdurum::YeniKayit) t.yeni += sayi;
        else if (durum == masrafdurum::OnayBekliyor) t.bekleyen += sayi;
        else if (durum == masrafdurum::Onaylandi) {
            t.onaylanan += sayi;
            t.onayliMasraf += tutar;
        } else if (durum == masrafdurum::Onaylanmadi) t.reddedilen += sayi;
    }
    return t;
}

QString masrafPanelMetni(double v)
{
    return formatNumber(std::round(v), QStringLiteral(",0"));
}

QString avansAyrintisi(const MasrafToplamlari& t)
{
    if (t.iadeAvans == 0) return QString();
    return u'(' + masrafPanelMetni(t.verilenAvans) + u'-' + masrafPanelMetni(t.iadeAvans) + u')';
}

QString masrafListeSql(const MasrafGorunum& g, const QString& durum, Params& params)
{
    // MAX keeps each posting lookup to one value when several rows point at the line, and gives
    // null when none does, which tells an unposted line apart.
    QString sql = QStringLiteral(
        "SELECT M.*, (SELECT P.ADSOYAD FROM PERS P WHERE P.PKODU=M.PKODU) AS XADSOYAD,"
        " (SELECT K.MASADI FROM KASAMASRAF K WHERE K.MASKOD=M.MASKOD) AS XMASADI,"
        " (SELECT MAX(H.MSREFNO) FROM KASAH H WHERE H.MSREFNO=M.REFNO) AS XMSREFNO,"
        " (SELECT MAX(S.MSREFNO) FROM KKM S WHERE S.MSREFNO=M.REFNO) AS XKMSREFNO,"
        " (SELECT MAX(B.MSREFNO) FROM BANKAH B WHERE B.MSREFNO=M.REFNO) AS XbMSREFNO"
        " FROM MASRAFH M WHERE ");
    sql += masrafGorunumKosulu(g, QStringLiteral("M"), params);
    if (!durum.isEmpty()) {
        sql += QStringLiteral(" AND M.MASONAYKOD=:DURUM");
        params.push_back({QStringLiteral("DURUM"), durum});
    }
    return sql + QStringLiteral(" ORDER BY M.REFNO DESC");
}

// Either yeniDurum or mesaj is filled, and MasrafOnay_Update looks at mesaj to tell a refusal. The
// posting test comes first, so a posted line gets the general message whatever its state.
MasrafGecis masrafGecisi(MasrafAdim adim, const QString& durum, bool onayci, bool postalanmis)
{
    using namespace masrafdurum;
    const QString yapilmadi = QStringLiteral("İşlem yapılmadı");
    if (postalanmis) return {QString(), yapilmadi};
    switch (adim) {
    case MasrafAdim::Onay:
    case MasrafAdim::Red:
        // The commands are offered to approvers only; a call without the right changes nothing.
        if (!onayci) return {QString(), yapilmadi};
        if (durum != OnayBekliyor) return {QString(), QStringLiteral("Masraf, onay bekliyor konumunda değil")};
        return {adim == MasrafAdim::Onay ? Onaylandi : Onaylanmadi, QString()};
    case MasrafAdim::Talep:
        if (durum != YeniKayit) return {QString(), QStringLiteral("Masraf, yeni kayıt konumunda değil")};
        return {OnayBekliyor, QString()};
    case MasrafAdim::GeriAl:
        // Taking back goes one stage at a time: Onaylandi to OnayBekliyor, and a second call to
        // YeniKayit. Without the approver's right the first of these is refused, so a user can
        // withdraw a request but not undo a decision.
        if (!onayci && durum != OnayBekliyor) return {QString(), yapilmadi};
        if (durum == OnayBekliyor) return {YeniKayit, QString()};
        if (durum == Onaylandi || durum == Onaylanmadi) return {OnayBekliyor, QString()};
        return {QString(), yapilmadi};
    }
    return {QString(), yapilmadi};
}

bool MasrafOnay_Update(Database& db, double refNo, MasrafAdim adim, bool onayci)
{
    QString mesaj;
    {
        Transaction t(db);
        const std::optional<HeldLine> l = holdLine(db, refNo);
        if (!l) return false;
        // Judged on the state and links read while the line is held, not on what the board
        // displayed: of two users approving at once, the second finds Onaylandi and is refused.
        const MasrafGecis g = masrafGecisi(adim, l->durum, onayci, cashPosted(db, refNo) || cardPosted(db, refNo));
        if (g.mesaj.isEmpty()) {
            db.exec(QStringLiteral("UPDATE MASRAFH SET MASONAYKOD=:DURUM, RECUPDUSER=:KNO, RECUPDTAR=:TARIH WHERE REFNO=:REFNO"),
                    {{QStringLiteral("DURUM"), g.yeniDurum},
                     {QStringLiteral("KNO"), session().KullaniciKodu},
                     {QStringLiteral("TARIH"), u4SunucuTarihSaat()},
                     {QStringLiteral("REFNO"), refNo}});
            t.commit();
            return true;
        }
        mesaj = g.mesaj;
    }
    // Shown once the line is let go.
    u4Mesaj(mesaj, QStringLiteral("Uyarı"), 2);
    return false;
}

int masrafKasaSatiri(double refNo, const QString& kasaKod)
{
    // The transaction is opened on the session's connection because u4KasaHareketEkle takes no
    // database argument and works there; on another connection the cash row would fall outside
    // this transaction.
    Database& db = dbDeri().connection();
    Transaction t(db);
    const std::optional<HeldLine> l = holdLine(db, refNo);
    if (!l || l->durum != masrafdurum::Onaylandi || l->odeme != kNakit || cashPosted(db, refNo)) return 0;
    const int krefno = u4KasaHareketEkle(kasaKod, QStringLiteral("M"), QString(), refNo, session().OturumTarihi,
                                         QStringLiteral("B"), l->tutar, l->tutartl, l->dovkod, QStringLiteral("N"),
                                         QString(), l->aciklama.left(50) + u' ' + l->aciklama2, l->maskod, QString(),
                                         QString(), l->prjno, QString(), QString(), QString(), QStringLiteral("02"));
    t.commit();
    return krefno;
}

// The slip row comes first because its number ties the rest together: REFNOM of the instalments,
// KREFNO of the account entry and KKREFNO of the bank entry. With TAKSIT 3 this makes one KKM row,
// three KKH rows, one account entry and one bank entry.
double masrafKKSatiri(Database& db, double refNo)
{
    Transaction t(db);
    const std::optional<HeldLine> l = holdLine(db, refNo);
    if (!l || l->durum != masrafdurum::Onaylandi || l->odeme != kKrediKarti || cardPosted(db, refNo)) return 0;
    const QDateTime tarih = dayOf(session().OturumTarihi);
    const double slip = u4NumaraAlBag(QStringLiteral("KKMREFNO"), QStringLiteral("KKM"), QStringLiteral("REFNO"), db);
    // MSREFNO here is what cardPosted looks for later; without it the line could be posted again.
    insertValues(db, QStringLiteral("KKM"),
                 {{QStringLiteral("REFNO"), slip},
                  {QStringLiteral("TARIH"), tarih},
                  {QStringLiteral("KODU"), l->kodu},
                  {QStringLiteral("BKODU"), l->bkodu},
                  {QStringLiteral("ISLEMTUR"), QStringLiteral("43")},
                  {QStringLiteral("TUTAR"), l->tutar},
                  {QStringLiteral("TUTARTL"), l->tutartl},
                  {QStringLiteral("DOVKOD"), l->dovkod},
                  {QStringLiteral("ACIKLAMA"), (QStringLiteral("KK Alış ") + l->aciklama2).left(255)},
                  {QStringLiteral("MASKOD"), l->maskod},
                  {QStringLiteral("EVRAKNO"), QString()},
                  {QStringLiteral("MSREFNO"), refNo},
                  {QStringLiteral("PRJNO"), l->prjno}});

    const int n = qMax(1, l->taksit);
    const QDate ilk = l->vtarih.date();
    const int ondalik = session().TutarOndalik;
    // The two amounts are split separately, each with the session's decimals. Both plans are read
    // at the same index up to n-1, so they must have n entries; the due dates come from the first.
    // A TAKSIT of 0 counts as one instalment.
    const QList<KKTaksit> tutar = kkPlan(l->tutar, n, ilk, ondalik);
    const QList<KKTaksit> tutarTL = kkPlan(l->tutartl, n, ilk, ondalik);
    for (int i = 0; i < n; ++i) {
        insertValues(db, QStringLiteral("KKH"),
                     {{QStringLiteral("REFNO"), u4NumaraAlBag(QStringLiteral("KKHREFNO"), QStringLiteral("KKH"),
                                                              QStringLiteral("REFNO"), db)},
                      {QStringLiteral("REFNOM"), slip},
                      {QStringLiteral("VTARIH"), QDateTime(tutar[i].vade, QTime(0, 0))},
                      // One instalment carries the amounts as they are, unrounded.
                      {QStringLiteral("TUTAR"), n == 1 ? l->tutar : tutar[i].tutar},
                      {QStringLiteral("TUTARTL"), n == 1 ? l->tutartl : tutarTL[i].tutar},
                      {QStringLiteral("DOVKOD"), l->dovkod}});
    }

    // The whole amount goes to the account once, due on VTARIH. BA B with KA K and ICINSI K is a
    // combination kaynakSql picks from CARIHAR, so the expense reaches the balance report through
    // this entry.
    CariHareket c;
    c.HTARIH = tarih;
    c.KODU = l->kodu;
    c.BA = QStringLiteral("B");
    c.TUTAR = l->tutar;
    c.TUTARTL = l->tutartl;
    c.DOVKOD = l->dovkod;
    c.ICINSI = QStringLiteral("K");
    c.KREFNO = slip;
    c.CACIKLAMA = QStringLiteral("(KK.Slip) ") + l->aciklama2;
    c.CVADE = l->vtarih;
    c.KA = QStringLiteral("K");
    c.MASKOD = l->maskod;
    c.PRJNO = l->prjno;
    u4CariHareketEkle(db, c);

    // The bank side of the same slip. Its KA and HESTUR differ from those kaynakSql asks of
    // BANKAH, so the report does not count the amount twice.
    BankaHareket b;
    b.KKREFNO = slip;
    b.TARIH = tarih;
    b.BKODU = l->bkodu;
    b.HESTUR = QStringLiteral("AKRK");
    b.TUTAR = l->tutar;
    b.TUTARTL = l->tutartl;
    b.DOVKOD = l->dovkod;
    b.ISLEMTUR = QStringLiteral("43");
    b.ACIKLAMA = (QStringLiteral("KK Alış ") + l->kodu + u' ' + l->aciklama).left(255);
    b.KA = QStringLiteral("K");
    b.BA = QStringLiteral("A");
    b.PRJNO = l->prjno;
    u4BankaHareketEkle(db, b);
    // Committed last, so an exception from a write above leaves neither slip nor entries behind.
    t.commit();
    return slip;
}

// A failure leaves by exception through refuseSave or Abort, so the user meets one message at a
// time and the order of the checks decides which. The Abort calls add no message here.
void masrafSatirKontrol(const DataSet& line, bool banka, bool ozelKod)
{
    const QString maskod = text(line, "MASKOD");
    if (maskod.trimmed().isEmpty() || !codeExists("KASAMASRAF", "MASKOD", maskod))
        refuseSave(QStringLiteral("Masraf kodu giriniz"));
    if (!u4MasrafKodKontrol(maskod)) Abort();
    // Both amounts must reach 1, so 0.50 is refused, as is a foreign amount whose TUTARTL is still
    // 0.
    if (number(line, "TUTAR") < 1 || number(line, "TUTARTL") < 1) refuseSave(QStringLiteral("Tutar giriniz"));
    const QString dovkod = text(line, "DOVKOD");
    if (dovkod.trimmed().isEmpty() || !codeExists("DOVIZ", "DOVKOD", dovkod))
        refuseSave(QStringLiteral("Döviz kodu giriniz"));
    const QString odeme = text(line, "ODEMESEKLI");
    if (odeme != kNakit && odeme != kKrediKarti && !(banka && odeme == kBanka))
        refuseSave(QStringLiteral("Ödeme şekli giriniz"));
    const QString kodu = text(line, "KODU"), bkodu = text(line, "BKODU");
    // masrafKKSatiri copies account, bank and due date into its rows without testing them, so a
    // card line lacking one is stopped here.
    if (odeme == kKrediKarti
        && (kodu.trimmed().isEmpty() || bkodu.trimmed().isEmpty() || line.FieldByName(QStringLiteral("VTARIH")).isNull()))
        refuseSave(QStringLiteral("C.Kod, Banka veya vade bilgisini giriniz"));
    if (!bkodu.trimmed().isEmpty() && !codeExists("BANKA", "BKODU", bkodu)) refuseSave(QStringLiteral("Banka kodu giriniz"));
    if (!kodu.trimmed().isEmpty() && !codeExists("KART", "KODU", kodu)) refuseSave(QStringLiteral("Cari kod giriniz"));
    const QString ozel = text(line, "MSOKOD1");
    if (ozelKod && !ozel.trimmed().isEmpty() && !codeExists("OKOD", "OKOD", ozel, QStringLiteral(" AND FALAN='MSOKOD1'")))
        refuseSave(QStringLiteral("Özel kod giriniz"));
    if (!u4ProjeNoKontrol(number(line, "PRJNO"))) Abort();
}

void masrafAvansKontrol(const DataSet& avans)
{
    if (number(avans, "TUTAR") < 1 || number(avans, "TUTARTL") < 1) refuseSave(QStringLiteral("Tutar giriniz"));
    const QString dovkod = text(avans, "DOVKOD");
    if (dovkod.trimmed().isEmpty() || !codeExists("DOVIZ", "DOVKOD", dovkod))
        refuseSave(QStringLiteral("Döviz kodu giriniz"));
}

void masrafTutarDegisti(DataSet& d)
{
    // In a foreign currency TUTARTL is left as it is, because no rate is applied here.
    if (text(d, "DOVKOD") == session().DovizKodlari[0])
        d.FieldByName(QStringLiteral("TUTARTL")).setValue(d.FieldByName(QStringLiteral("TUTAR")).value());
}

void masrafDamga(DataSet& d, bool yeni)
{
    const QString prefix = yeni ? QStringLiteral("RECINS") : QStringLiteral("RECUPD");
    d.FieldByName(prefix + QStringLiteral("USER")).setValue(session().KullaniciKodu);
    d.FieldByName(prefix + QStringLiteral("TAR")).setValue(u4SunucuTarihSaat());
}

} // namespace vx
