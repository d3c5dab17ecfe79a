/*
 * Decides whether a form may go on with an entry, mostly from a system parameter, a few rows and
 * what the form passes in. The stock checks share one path: balanceMode picks the mode,
 * stockBalance sums the movements, balanceVerdictOf weighs them, and balanceVerdict shows the
 * text. The two functions that take a Connection stop before the showing step and leave the
 * message to their caller. The meaning of the answer differs: for the black list, the shipment
 * block and stokBakiyeEksiyeDuser a yes is the bad news, while the other yes/no checks answer yes
 * for go on.
 */
#include "core/u4kontrol.h"

#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/formoptions.h"
#include "core/params.h"
#include "core/u4kur.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"

namespace vx {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// This text and the next are parameter values, compared whole with what u4ParamOku returns.
// Changing a letter here would switch off the floor price and ledger checks, because an unmatched
// value counts as no check.
const QString kWarn = QStringLiteral("Kullanıcıyı uyar");
const QString kStop = QStringLiteral("İşlemi durdur");

Database& db()
{
    return dbDeri().connection();
}

bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}

// One-letter codes are compared without the padding a fixed-width column may carry.
bool is(const QVariant& v, const char* code)
{
    return v.toString().trimmed() == QLatin1String(code);
}

// Two blank codes count as equal, so a product without a floor currency matches a line without
// one.
bool sameCode(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

// Debit makes the result negative: 300 in 'A' rows and 1000 in 'B' rows give -700. Rows with
// another BA value enter neither sum, and an account without rows gives 0.
double u4CariBakiye(const QString& Kodu)
{
    if (blank(Kodu)) return 0;
    return db().scalar(QStringLiteral("SELECT (COALESCE(SUM(CASE BA WHEN 'A' THEN TUTARTL END),0)"
                                      " -COALESCE(SUM(CASE BA WHEN 'B' THEN TUTARTL END),0)) AS XBAKIYE"
                                      " FROM CARIHAR WHERE KODU=:KODU"),
                       {{QStringLiteral("KODU"), Kodu}})
        .toDouble();
}

bool u4RiskKontrol(const QString& Tur, const QString& Kodu, double Tutar)
{
    if (blank(Kodu)) return true;
    // The column name goes into the SQL as text, since a column cannot be bound. It must therefore
    // come from this fixed list and not from Tur itself.
    static const struct {
        const char* kind;
        const char* column;
    } columns[] = {{"T", "RISKTEKISLEM"}, {"S", "RISKSIPISLEM"}, {"I", "RISKIRSISLEM"},
                   {"D", "RISKDIGISLEM"}, {"A", "RISKSERISLEM"}};
    QString column;
    for (const auto& c : columns)
        if (Tur == QLatin1String(c.kind)) column = QLatin1String(c.column);
    // An unknown kind has no column to read, so it passes unchecked, as does an account without a
    // card below.
    if (column.isEmpty()) return true;
    Query q(db(), QStringLiteral("SELECT RISKLIMITI, %1 AS ISLEM FROM KART WHERE KODU=:KODU").arg(column));
    q.bind(QStringLiteral("KODU"), Kodu);
    q.exec();
    if (!q.next()) return true;
    const QVariant action = q.value(QStringLiteral("ISLEM"));
    const bool warn = is(action, "1"), stop = is(action, "2");
    // Any action other than 1 or 2, an empty one included, means no check, and the balance query
    // is spared.
    if (!warn && !stop) return true;
    // The limit is how far the balance may fall below 0. With a balance of -700 and a limit of
    // 1000, an amount of 300 ends at exactly 0 and passes, while 400 ends at -100 and exceeds.
    const bool exceeded = u4CariBakiye(Kodu) - Tutar + q.value(QStringLiteral("RISKLIMITI")).toDouble() < 0;
    if (!exceeded) return true;
    if (warn) {
        u4Uyari(QStringLiteral("Bakiye risk limitini aştı"));
        return true;
    }
    u4Uyari(QStringLiteral("Bakiye risk limitini aştı. Kayıt yapamazsınız."));
    return false;
}

namespace {

enum class BalanceMode { Off, Block, Warn, CriticalOnly };

// The order is the precedence: when several parameters are "E", the strictest one read first wins,
// so blocking beats warning.
BalanceMode balanceMode()
{
    if (u4ParamOku(QStringLiteral("STK_BAKIYE_KONT")) == QLatin1String("E")) return BalanceMode::Block;
    if (u4ParamOku(QStringLiteral("STK_BAKIYE_UYAR")) == QLatin1String("E")) return BalanceMode::Warn;
    if (u4ParamOku(QStringLiteral("STK_ASGARI")) == QLatin1String("E")) return BalanceMode::CriticalOnly;
    return BalanceMode::Off;
}

// The defaults also stand for an item without a card: nothing in stock, no critical level and no
// type.
struct StockBalance {
    double balance = 0, critical = 0;
    QString stockType;
};

// The balance of an item in a depot and shelf in base units, without the rows whose
// `excludeColumn` is `excluded` (none when `excluded` is not above 0).
StockBalance stockBalance(Database& d, const QString& stokKod, const QString& depoKod, const QString& rafKodu,
                          const char* excludeColumn, double excluded)
{
    // The depot and shelf conditions sit in the join, so a card without such lines still
    // gives its row (balance 0); the stock type comes with it in the same statement.
    QString sql = QStringLiteral(
        "SELECT COALESCE(SUM(CASE H.GC WHEN 'G' THEN H.MIKTAR*H.BCARPAN WHEN 'C' THEN -H.MIKTAR*H.BCARPAN END),0)"
        " AS BAKIYE, S.KRTSTOK, S.STOKTIPI"
        " FROM STOK S LEFT JOIN STOKHAR H ON H.STOKKOD=S.STOKKOD AND H.DEPOKOD=:DEPOKOD"
        " AND ") + d.dialect().caselessText(QStringLiteral("COALESCE(H.RAFKODU,'')")) + QStringLiteral("=:RAFKODU");
    // This condition belongs to the join as well; in the WHERE it would drop a card whose only
    // lines are the excluded ones. COALESCE keeps rows with a null column, which a plain <> would
    // lose. The column name is spliced in as text, so callers must pass a fixed name from code.
    if (excluded > 0) sql += QStringLiteral(" AND COALESCE(H.%1,0)<>:HARIC").arg(QLatin1String(excludeColumn));
    sql += QStringLiteral(" WHERE S.STOKKOD=:STOKKOD GROUP BY S.KRTSTOK, S.STOKTIPI");
    Query q(d, sql);
    q.bind({{QStringLiteral("DEPOKOD"), depoKod},
            {QStringLiteral("RAFKODU"), rafKodu}, // a null text is bound as an empty one
            {QStringLiteral("HARIC"), excluded},
            {QStringLiteral("STOKKOD"), stokKod}});
    q.exec();
    StockBalance b;
    // The GROUP BY gives no row for an unknown STOKKOD, so the balance stays 0 and any quantity
    // above 0 then counts as going negative.
    if (q.next()) {
        b.balance = q.value(QStringLiteral("BAKIYE")).toDouble();
        b.critical = q.value(QStringLiteral("KRTSTOK")).toDouble();
        b.stockType = q.text(QStringLiteral("STOKTIPI")).trimmed();
    }
    return b;
}

// Text and verdict are kept apart because a message with ok still true is a warning. The default
// value is a silent yes.
struct BalanceVerdict {
    QString message;
    bool ok = true;
};

// Shows nothing itself, so that stokBakiyeUyarisi can use the same decision without a dialog. The
// quantity must already be in base units, like the balance.
BalanceVerdict balanceVerdictOf(BalanceMode mode, const StockBalance& b, const QString& stokKod, double quantity,
                                bool stopped)
{
    // Items of type "H" are exempt in all modes; stokBakiyeEksiyeDuser repeats this test and must
    // stay in step with it.
    if (b.stockType == QLatin1String("H")) return {};
    const double after = b.balance - quantity;
    const QString head = QStringLiteral("Stok Kod: ") + stokKod + kCrLf;
    QString message;
    bool verdict = true;
    if (after >= 0) {
        // With a balance of 10 and a critical level of 5, taking 5 leaves 5 and is silent, while
        // taking 6 leaves 4 and warns. The verdict stays yes even in Block mode.
        if (after < b.critical) message = head + kCrLf + QStringLiteral(" kritik stok seviyesi altında.");
    } else if (mode == BalanceMode::Block) {
        message = head + QStringLiteral("Eksi bakiye veriyor.");
        if (stopped) message += kCrLf + QStringLiteral("İşlem tamamlanamadı.");
        verdict = false;
    } else {
        // Warn and CriticalOnly both end here: the negative balance is told, but the verdict stays
        // yes.
        message = head + kCrLf + QStringLiteral("Eksi bakiye veriyor.");
    }
    return {message, verdict};
}

bool balanceVerdict(BalanceMode mode, const StockBalance& b, const QString& stokKod, double quantity, bool stopped)
{
    const BalanceVerdict v = balanceVerdictOf(mode, b, stokKod, quantity, stopped);
    if (!blank(v.message)) u4Uyari(v.message);
    return v.ok;
}

} // namespace

bool u4StokBakiyeKontrol(const QString& StokKod, const QString& DepoKod, const QString& RafKodu, double HaricRefNo,
                         double Miktar, double Carpan, const QString& GC, bool IslemDurdu)
{
    // Incoming lines pass before any parameter or balance is read.
    if (GC == QLatin1String("G")) return true;
    const BalanceMode mode = balanceMode();
    if (mode == BalanceMode::Off) return true;
    // The edited line is left out so that its stored quantity is not counted twice. If the balance
    // is 10 with a stored issue of 4, it is 14 without it, and a new quantity of 6 leaves 8.
    // Miktar times Carpan gives base units: 3 at a factor of 12 is 36.
    return balanceVerdict(mode, stockBalance(db(), StokKod, DepoKod, RafKodu, "REFNO", HaricRefNo), StokKod,
                          Miktar * Carpan, IslemDurdu);
}

bool u4StokBakiyeKontrolFis(const QString& StokKod, const QString& DepoKod, const QString& RafKodu, double HaricFisNo,
                            double Miktar, const QString& GC, bool IslemDurdu, const char* HaricSutun)
{
    if (GC == QLatin1String("G")) return true;
    const BalanceMode mode = balanceMode();
    if (mode == BalanceMode::Off) return true;
    // Miktar goes in without a factor, unlike in the line check, because it is already a base unit
    // sum.
    return balanceVerdict(mode, stockBalance(db(), StokKod, DepoKod, RafKodu, HaricSutun, HaricFisNo), StokKod, Miktar,
                          IslemDurdu);
}

bool u4StokBakiyeKontrolUretim(const QString& StokKod, const QString& DepoKod, const QString& RafKodu,
                               double HaricUrefNo, double Miktar, double Carpan, bool IslemDurdu)
{
    // There is no GC to look at here, so each call is treated as an outgoing quantity.
    const BalanceMode mode = balanceMode();
    if (mode == BalanceMode::Off) return true;
    return balanceVerdict(mode, stockBalance(db(), StokKod, DepoKod, RafKodu, "UREFNO", HaricUrefNo), StokKod,
                          Miktar * Carpan, IslemDurdu);
}

bool stokBakiyeEksiyeDuser(Database& Connection, const QString& StokKod, const QString& DepoKod,
                           const QString& RafKodu, double HaricFisNo, double Miktar, const char* HaricSutun)
{
    // Only Block can refuse, so in the other modes the balance is not read at all.
    if (balanceMode() != BalanceMode::Block) return false;
    // Reading on the caller's connection lets the sum include rows that its open transaction has
    // written but not yet committed.
    const StockBalance b = stockBalance(Connection, StokKod, DepoKod, RafKodu, HaricSutun, HaricFisNo);
    return b.stockType != QLatin1String("H") && b.balance - Miktar < 0;
}

QString stokBakiyeUyarisi(Database& Connection, const QString& StokKod, const QString& DepoKod, const QString& RafKodu,
                          double HaricFisNo, double Miktar, const char* HaricSutun)
{
    const BalanceMode mode = balanceMode();
    if (mode == BalanceMode::Off) return {};
    const BalanceVerdict v = balanceVerdictOf(
        mode, stockBalance(Connection, StokKod, DepoKod, RafKodu, HaricSutun, HaricFisNo), StokKod, Miktar, true);
    // A refusal is dropped here, not reported, so a caller that needs to know of it must ask
    // stokBakiyeEksiyeDuser too. The true passed above only lengthens that dropped text.
    return v.ok ? v.message : QString();
}

bool u4DipFiyatKontrol(const QString& StokKod, const QString& DovKod, const QString& GC, double FiyatTL,
                       double FiyatDoviz, double, const QDateTime& Tarih)
{
    if (GC == QLatin1String("G")) return true;
    const QString mode = u4ParamOku(QStringLiteral("STK_DIPFIYAT_KO"));
    if (mode != kWarn && mode != kStop) return true;
    Query q(db(), QStringLiteral("SELECT DIPFIYAT, SATPCNS FROM STOK WHERE STOKKOD=:STOKKOD"));
    q.bind(QStringLiteral("STOKKOD"), StokKod);
    q.exec();
    if (!q.next()) return true;
    double floor = q.value(QStringLiteral("DIPFIYAT")).toDouble();
    const QString floorCurrency = q.text(QStringLiteral("SATPCNS"));
    // When the floor and the line share a currency, the foreign price is compared directly and no
    // rate is needed.
    double price = FiyatDoviz;
    if (!sameCode(floorCurrency, DovKod)) {
        // With different currencies both sides are brought to the local one: the line through
        // FiyatTL, the floor through a conversion for Tarih. A floor already in local currency, or
        // one of 0, needs no conversion.
        price = FiyatTL;
        const QString local = u4ParamOku(QStringLiteral("DOVKOD1"));
        if (floor > 0 && !sameCode(floorCurrency, local))
            floor = u4DovizCevir(floorCurrency, local, true, Tarih, floor, 0, 0, 0, 0);
    }
    // A floor of 0 means none is set and lets every price through. A price equal to the floor
    // passes too.
    if (floor > 0 && floor > price) {
        u4Uyari(QStringLiteral("Stok Kod: ") + StokKod + kCrLf + QStringLiteral(" İlgili fiyat dip fiyatın altındadır"));
        return mode != kStop;
    }
    return true;
}

bool u4MuhFisKontrol(const QString&, double FisNo)
{
    const QString mode = u4ParamOku(QStringLiteral("MUH_ENT_KONT"));
    if (mode != kWarn && mode != kStop) return true;
    const int count = db().scalar(QStringLiteral("SELECT COUNT(*) AS CNT FROM MHFISM WHERE FISNO=:FISNO"),
                                  {{QStringLiteral("FISNO"), FisNo}})
                          .toInt();
    if (count <= 0) return true;
    u4Uyari(QStringLiteral("Muhasebe fiş kaydı vardır"));
    // The message appears in both modes; only the stopping one turns it into a no.
    return mode != kStop;
}

bool u4LotKontrol(const QString& FisTuru, const QString& LotNo, const QString& StokKod, const QDateTime& Tarih,
                  double Miktar, double RefNo)
{
    // A purchase line is what brings a batch in, so it cannot be required to exist beforehand.
    if (blank(LotNo) || FisTuru == QStringLiteral("Alış")) return true;
    const QString mode = u4ParamOku(QStringLiteral("STK_LOTKNT"));
    if (mode == QLatin1String("Lot kontrol")) {
        // Only the existence of a purchase row matters here, not its quantity or date, so one row
        // is enough.
        const bool entered = db().scalar(QStringLiteral("SELECT 1 AS VAR FROM STOKHAR WHERE LOTNO=:LOTNO"
                                                        " AND STOKKOD=:STOKKOD AND FISTURU=:FISTURU LIMIT 1"),
                                         {{QStringLiteral("LOTNO"), LotNo},
                                          {QStringLiteral("STOKKOD"), StokKod},
                                          {QStringLiteral("FISTURU"), QStringLiteral("Alış")}})
                                 .isValid();
        if (entered) return true;
        u4Uyari(LotNo + QStringLiteral(" nolu lot stok hareketlerde girişi bulunamadı"));
        return false;
    }
    if (mode == QLatin1String("Lot bakiye")) {
        // The sum runs over all depots and shelves, up to and including Tarih.
        QString sql = QStringLiteral(
            "SELECT COALESCE(SUM(CASE GC WHEN 'G' THEN MIKTAR*BCARPAN WHEN 'C' THEN -MIKTAR*BCARPAN END),0) AS BAKIYE"
            " FROM STOKHAR WHERE LOTNO=:LOTNO AND STOKKOD=:STOKKOD AND TARIH<=:TARIH");
        // This leaves out not only the edited line but also each row with a higher REFNO, so later
        // entries do not affect the check of an earlier one.
        if (RefNo > 0) sql += QStringLiteral(" AND REFNO<:REFNO");
        const double balance = db().scalar(sql, {{QStringLiteral("LOTNO"), LotNo},
                                                 {QStringLiteral("STOKKOD"), StokKod},
                                                 {QStringLiteral("TARIH"), Tarih},
                                                 {QStringLiteral("REFNO"), RefNo}})
                                   .toDouble();
        // Using up the batch exactly is allowed: 10 in stock covers a quantity of 10. Both batch
        // modes refuse; neither merely warns.
        if (balance >= Miktar) return true;
        u4Uyari(LotNo + QStringLiteral(" nolu lot için yeterli stok bakiyesi yoktur"));
        return false;
    }
    return true;
}

bool u4KaraListeKontrol(const QString& SeriNo)
{
    // A blank serial number is answered as not listed, without a query.
    if (blank(SeriNo)) return false;
    Query q(db(), QStringLiteral("SELECT ACIKLAMA FROM TEKNIKT_KLST WHERE SERINO=:SERINO"));
    q.bind(QStringLiteral("SERINO"), SeriNo);
    q.exec();
    if (!q.next()) return false;
    u4Uyari(SeriNo + QStringLiteral(" seri no \"KARA LİSTE\"'de mevcut !!!") + kCrLf + kCrLf
            + q.text(QStringLiteral("ACIKLAMA")));
    return true;
}

bool u4SevkEngelKontrol(const QString& Kodu)
{
    const QVariant blocked = db().scalar(QStringLiteral("SELECT SEVKENGEL FROM KART WHERE KODU=:KODU"),
                                         {{QStringLiteral("KODU"), Kodu}});
    // A missing card or an empty SEVKENGEL counts as not blocked.
    if (!is(blocked, "E")) return false;
    QString person;
    u4PersKodu(person);
    const QVariant mayOverride = db().scalar(QStringLiteral("SELECT SEVKENGELONAY FROM PERS WHERE PKODU=:PKODU"),
                                             {{QStringLiteral("PKODU"), person}});
    // The question is put only to a user whose PERS row allows the override. Any answer other than
    // mrYes stops the shipment.
    if (is(mayOverride, "E"))
        return u4Mesaj(QStringLiteral("Müşterinin sevk engeli vardır.") + kCrLf
                           + QStringLiteral("Devam etmek istediğinize emin misiniz?"),
                       QStringLiteral("Uyarı"), 1)
               != mrYes;
    u4Uyari(QStringLiteral("Müşterinin sevk engeli vardır, devam edemezsiniz."));
    return true;
}

void u4YetkiliKodKontrol(const YetkiliKodEdit& Edit, const QString&, QWidget* Sahip)
{
    if (blank(Edit.XlTable) || blank(Edit.Text)) return;
    // The filter is the edit's own, from the definition; a blank one adds no condition.
    QString sql = QStringLiteral("SELECT COUNT(*) AS CNT FROM KART WHERE KODU=:YKODU");
    // The brackets keep an OR inside the filter from escaping the code condition: without them,
    // KODU=:YKODU AND a OR b would count every card that meets b.
    if (!blank(Edit.XlFilter)) sql += QStringLiteral(" AND (") + Edit.XlFilter + QStringLiteral(")");
    // KODU is supplied for a filter that names the owning record.
    const int count =
        db().scalar(sql, {{QStringLiteral("YKODU"), Edit.Text}, {QStringLiteral("KODU"), Edit.SahipKodu}}).toInt();
    if (count > 0) return;
    if (u4Mesaj(Edit.Text + kCrLf + kCrLf + QStringLiteral("Kod bulunamadı. Yeni Kayıt?"), QStringLiteral("Uyarı"), 1)
        != mrYes)
        return;
    // The new card hangs under the owner's code, so without one it cannot be opened. This is
    // looked at only after the user has agreed to a new card.
    if (blank(Edit.SahipKodu)) {
        u4Mesaj(QStringLiteral("Kişi kodu girilmemiş"), QStringLiteral("Uyarı"), 2);
        // The callback is optional, and calling an empty std::function would throw.
        if (Edit.setFocus) Edit.setFocus();
        return;
    }
    // The typed code and the owner's code are handed over so that the new card starts with both.
    formOpenerSeam()(QStringLiteral("Tfcarikart2"),
                     {.yeni = true,
                      .kod = Edit.Text,
                      .owner = Sahip,
                      .ek = {{QStringLiteral("kartTipi"), QStringLiteral("Y")},
                             {QStringLiteral("ustKod"), Edit.SahipKodu}}});
}

bool u4BankaDovizKontrol(const QString& BKodu, const QString& DovKod)
{
    // A blank bank or currency code skips the query and falls through to the refusal, so missing
    // input is answered no, unlike in most checks above.
    if (!blank(BKodu) && !blank(DovKod)
        && db().scalar(QStringLiteral("SELECT 1 AS VAR FROM BANKA WHERE BKODU=:BKODU AND DOVKOD=:DOVKOD"),
                       {{QStringLiteral("BKODU"), BKodu}, {QStringLiteral("DOVKOD"), DovKod}})
               .isValid())
        return true;
    u4Mesaj(QStringLiteral("Banka kartı para birimi farklı"), QStringLiteral("Uyarı"), 2);
    return false;
}

} // namespace vx
