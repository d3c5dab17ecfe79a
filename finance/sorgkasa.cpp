/*
 * Builds the general cash report: one line for each source of money, with a column for each of
 * four currencies, followed by totals, rates and converted totals. genelKasaHazirla() collects the
 * lines in a vector, sums them and turns them into a data set; genelKasaIstegi() copies that set
 * for printing and describes the print. The order of the lines matters, because the totals cover
 * just what was added before them. The window only starts this chain and supplies the dates shown
 * on the print.
 */
#include "finance/sorgkasa.h"

#include "framework/plainform.h"
#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4kur.h"
#include "core/u4takip.h"
#include "framework/unboundedits.h"

#include <QGridLayout>
#include <QLabel>
#include <QHBoxLayout>

#include <array>
#include <cmath>

namespace vx {

namespace {

const char* const kSutunlar[] = {"KASA_TL", "KASA_D", "KASA_E", "KASA_M"};
const QString kAyrac = QStringLiteral("                        ==========");

using Tutarlar = std::array<std::optional<double>, 4>;

// One report line. An amount without a value prints blank and differs from a real 0, which matters
// for separators, headings and currencies a source does not have.
struct Satir {
    QString ad;
    Tutarlar t;
};

// Adds each (name, currency, amount) row of the query to its line: a name met before is filled
// further unless `yeniSatir`; a currency outside the four is left out.
void satirlaraEkle(Database& db, const QString& sql, std::vector<Satir>& out, bool yeniSatir = false,
                   const Params& p = {})
{
    Query q(db, sql);
    q.bind(p);
    q.exec();
    while (q.next()) {
        const QString ad = q.text(QStringLiteral("AD"));
        // The line is searched again for every row. A pointer kept from the previous row could
        // dangle, because emplace_back() may move the vector's contents.
        Satir* s = nullptr;
        if (!yeniSatir)
            for (Satir& v : out)
                if (v.ad == ad) s = &v;
        if (!s) s = &out.emplace_back(Satir{ad, {}});
        const int c = currencyColumn(q.text(QStringLiteral("DOVKOD")));
        // The line exists by now even if the currency has no column, so a source held only in
        // another currency still shows its name, with blank amounts.
        if (c >= 0) s->t[c] = s->t[c].value_or(0) + q.value(QStringLiteral("TUTAR")).toDouble();
    }
}

// The per-currency sums of a statement's (DOVKOD, TUTAR) rows.
Tutarlar dovizToplamlari(Database& db, const QString& sql)
{
    // A currency that no row mentions stays without a value instead of becoming 0.
    Tutarlar t;
    Query q(db, sql);
    q.exec();
    while (q.next()) {
        const int c = currencyColumn(q.text(QStringLiteral("DOVKOD")));
        if (c >= 0) t[c] = t[c].value_or(0) + q.value(QStringLiteral("TUTAR")).toDouble();
    }
    return t;
}

} // namespace

std::unique_ptr<DataSet> genelKasaHazirla(Database& db, const QDateTime& Tarih)
{
    const Session& ses = session();
    // Slot 0 is the currency the report converts into, so it needs no rate and its entry stays 0.
    // A slot with a blank code also keeps 0 and adds nothing to the converted totals.
    std::array<double, 4> kur{};
    for (int i = 1; i < 4; ++i)
        if (!ses.DovizKodlari[i].trimmed().isEmpty()) kur[i] = u4GunlukKurOku(ses.DovizKodlari[i], Tarih);

    std::vector<Satir> s;
    // Amounts marked 'A' count up and those marked 'B' count down. The result is one line, with
    // each currency in its own column.
    s.push_back({QStringLiteral("KASA"),
                 dovizToplamlari(db, QStringLiteral("SELECT G.DOVKOD, SUM(CASE WHEN G.BA = 'A' THEN G.TUTAR ELSE 0 END) - "
                                                    "SUM(CASE WHEN G.BA = 'B' THEN G.TUTAR ELSE 0 END) AS TUTAR FROM %1 G "
                                                    "WHERE G.ICINSI IN ('N', 'C') GROUP BY G.DOVKOD")
                                         .arg(kasaGruplari(db.dialect(), "TUTAR")))});
    // This SQL text gives the DURUM of a cheque's last movement. Each condition in the table below
    // starts with an operator because it is appended straight to it.
    const QString sonDurum = u4CekSonHareketSql(QStringLiteral("DURUM"), QStringLiteral("M"));
    // The cheques of the third line have a negative sum, so they lower the totals. The
    // multi-argument arg() fills all places in one pass, so a percent sign in an inserted text is
    // not taken for a placeholder.
    const struct {
        const char* ad;
        const char* kosul;
        const char* tutar;
    } cekler[] = {{"Pörtföy Çekler", " IN ('PO', 'BP', 'MP')", "SUM(M.TUTAR)"},
                  {"Takastaki Çekler", " IN ('TK', 'BK')", "SUM(M.TUTAR)"},
                  {"Kesilen Çekler", " = 'CI' AND M.FIRCEK = 'E'", "-SUM(M.TUTAR)"}};
    for (const auto& c : cekler)
        s.push_back({QString::fromUtf8(c.ad),
                     dovizToplamlari(db, QStringLiteral("SELECT M.DOVKOD, %1 AS TUTAR FROM CEKM M WHERE %2%3 GROUP BY M.DOVKOD")
                                             .arg(QLatin1String(c.tutar), sonDurum, QLatin1String(c.kosul)))});
    // Both kinds of bank account from one pass over the movements.
    Query banka(db, QStringLiteral("SELECT B.BK, B.BKODU, G.DOVKOD, G.BCHS, G.ACHS, G.BKRK, G.AKRK FROM %1 G "
                                   "JOIN BANKA B ON B.BKODU = G.BKODU WHERE B.BK IN ('B', 'K') ORDER BY B.BK, B.BKODU, G.DOVKOD")
                                .arg(bankaGruplari(db.dialect())));
    banka.exec();
    while (banka.next()) {
        const bool kart = banka.text(QStringLiteral("BK")) == QLatin1String("K");
        const QString ad = banka.text(QStringLiteral("BKODU")) + (kart ? QStringLiteral(" (KK hesabı)") : QStringLiteral(" Cari hesap"));
        const auto v = [&banka](const char* c) { return banka.value(QLatin1String(c)).toDouble(); };
        // The absolute values make the result independent of the signs of the stored sums. For a
        // 'K' account with BKRK 100, BCHS 50, AKRK 30 and ACHS 0 it is 150 - 30 = 120; a 'B'
        // account uses only BCHS and ACHS.
        const double tutar = kart ? std::abs(v("BKRK") + v("BCHS")) - std::abs(v("AKRK") + v("ACHS"))
                                  : std::abs(v("BCHS")) - std::abs(v("ACHS"));
        // An account with several currencies comes as several rows and is gathered on one line by
        // its name.
        Satir* line = nullptr;
        for (Satir& x : s)
            if (x.ad == ad) line = &x;
        if (!line) line = &s.emplace_back(Satir{ad, {}});
        const int c = currencyColumn(banka.text(QStringLiteral("DOVKOD")));
        if (c >= 0) line->t[c] = line->t[c].value_or(0) + tutar;
    }
    // Unpaid loan instalments enter as negative amounts. The final true gives every row a line of
    // its own, so a bank with loans in two currencies appears twice.
    satirlaraEkle(db, QStringLiteral("SELECT COALESCE(M.BKODUTIC, '') || ' ' || '(Kredi hesabı)' AS AD, H.DOVKOD, "
                                     "-SUM(H.TAKSITTUTARI) AS TUTAR FROM KRH H JOIN KRM M ON M.KREDIKODU = H.KREDIKODU "
                                     "WHERE COALESCE(H.ODENDI, '') <> 'E' AND H.TAKSITTUTARI IS NOT NULL "
                                     "GROUP BY M.BKODUTIC, H.DOVKOD ORDER BY M.BKODUTIC, H.DOVKOD"),
                  s, true);

    // Must run before the lines below are added, or the totals would include themselves and the
    // rates.
    std::array<double, 4> toplam{};
    for (const Satir& v : s)
        for (int k = 0; k < 4; ++k) toplam[k] += v.t[k].value_or(0);
    const bool ytl = ses.DovizKodlari[0].trimmed() == QLatin1String("YTL");
    s.push_back({kAyrac, {}});
    s.push_back({QStringLiteral("                               Toplam"), {toplam[0], toplam[1], toplam[2], toplam[3]}});
    s.push_back({kAyrac, {}});
    // The first column stays blank because the base currency has no rate.
    s.push_back({QStringLiteral("                                 Kurlar"), {std::nullopt, kur[1], kur[2], kur[3]}});
    s.push_back({kAyrac, {}});
    // Each column is converted on its own, and the first is already in the base currency.
    s.push_back({ytl ? QStringLiteral("                         YTL Toplam") : QStringLiteral("                          TL Toplam"),
                 {toplam[0], toplam[1] * kur[1], toplam[2] * kur[2], toplam[3] * kur[3]}});
    s.push_back({kAyrac, {}});
    // The four converted columns in one figure: with totals of 1000, 200, 0 and 0 and kur[1] = 30,
    // the line before shows 1000 and 6000, and this one 7000.
    s.push_back({ytl ? QStringLiteral("                           YTL Mizan") : QStringLiteral("                            TL Mizan"),
                 {toplam[0] + toplam[1] * kur[1] + toplam[2] * kur[2] + toplam[3] * kur[3], std::nullopt, std::nullopt,
                  std::nullopt}});
    for (int i = 0; i < 3; ++i) s.push_back({QString(), {}});
    s.push_back({kAyrac, {}});
    // Open payment plans, outside the totals.
    satirlaraEkle(db, QStringLiteral("SELECT 'Ödeme Planı (' || COALESCE(FISTURU, '') || ')' AS AD, DOVKOD, SUM(TUTAR) AS TUTAR "
                                     "FROM ODEMEPLNH WHERE COALESCE(KAPALI, '') IN ('', 'H') "
                                     "GROUP BY FISTURU, DOVKOD ORDER BY FISTURU, DOVKOD"),
                  s);

    auto d = std::make_unique<DataSet>();
    memoryFields(*d, {{"KASA_NAME", u'V', 50}, {"KASA_TL", u'F', 0}, {"KASA_D", u'F', 0}, {"KASA_E", u'F', 0},
                      {"KASA_M", u'F', 0}});
    for (const Satir& v : s) {
        DataRow r(5);
        // Cut to the declared size of KASA_NAME.
        r[0] = v.ad.left(50);
        // Amounts without a value are not written, so they remain null in the data set.
        for (int k = 0; k < 4; ++k)
            if (v.t[k]) r[k + 1] = *v.t[k];
        d->appendRow(r);
    }
    d->First();
    return d;
}

// Fills baski from kasag and returns a request that points to it, so the caller must keep baski
// alive until the print is done. The two dates are passed on as text only and do not select any
// rows.
RaporYazdirIstegi genelKasaIstegi(const DataSet& kasag, DataSet& baski, const QDate& Bas, const QDate& Bit)
{
    // The fields are dropped and added again, so a baski that was used before does not end up with
    // two sets.
    baski.Close();
    baski.clearFields();
    memoryFields(baski, {{"KASA_NAME", u'V', 50}, {"KASA_TL", u'F', 0}, {"KASA_D", u'F', 0}, {"KASA_E", u'F', 0},
                         {"KASA_M", u'F', 0}});
    for (int i = 0; i < kasag.RecordCount(); ++i) {
        DataRow r(5);
        for (int k = 0; k < 5; ++k) {
            const QVariant v = kasag.rowValue(i, k);
            // A zero amount becomes null and prints blank. Column 0 is the name and is copied as
            // it is.
            r[k] = k > 0 && !v.isNull() && v.toDouble() == 0 ? QVariant() : v;
        }
        baski.appendRow(r);
    }
    baski.First();
    const Session& s = session();
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("genelkasaraporu");
    r.DizaynKodu = QStringLiteral("R_GENELKASARAPORU");
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &baski}};
    r.Parametreler = {{QStringLiteral("btar"), Bas.toString(QStringLiteral("dd.MM.yyyy"))},
                      {QStringLiteral("bittar"), Bit.toString(QStringLiteral("dd.MM.yyyy"))}};
    // dkod1 to dkod4 name the currency columns in the order of the session's codes.
    for (int i = 0; i < 4; ++i) r.Parametreler.append({QStringLiteral("dkod%1").arg(i + 1), s.DovizKodlari[i]});
    return r;
}

Tfsorgkasa::Tfsorgkasa(QWidget* parent)
    : CashReportWindow("fsorgkasa", QStringLiteral("Genel Kasa"), QStringLiteral("     &Liste     "),
                       QStringLiteral("Çıkış"), parent)
{
    QGridLayout* g = panelGrid();
    QHBoxLayout* tarihler = dateRange(Tarih1, Tarih2);
    // dateRange() has to come first, as this loop uses the two fields it sets. They only show the
    // period.
    for (TaDateEdit* t : {Tarih1, Tarih2}) t->setEnabled(false);
    g->addWidget(boldLabel(QStringLiteral("Tarih"), Panel1), 0, 0);
    g->addLayout(tarihler, 0, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(1, 1);
    resize(420, 150);
}

Tfsorgkasa::~Tfsorgkasa() = default;

void Tfsorgkasa::FormShow()
{
    setListColour(*this);
    // The period is the whole calendar year of the session's date, from 1 January to 31 December.
    const int yil = session().OturumTarihi.date().year();
    Tarih1->setDate(QDate(yil, 1, 1));
    Tarih2->setDate(QDate(yil, 12, 31));
}

void Tfsorgkasa::ToolButton3Click()
{
    // The session's date decides which day's rates are used. The result is kept in the member and
    // replaces that of the previous run.
    kasag = genelKasaHazirla(dbDeri().connection(), session().OturumTarihi);
    // Local to this call, while the request points to it, so the print must be finished with the
    // data when the last line returns.
    DataSet baski;
    RaporYazdirIstegi r = genelKasaIstegi(*kasag, baski, Tarih1->date(), Tarih2->date());
    r.Owner = this;
    raporYazdirSeam()(r);
}

} // namespace vx
