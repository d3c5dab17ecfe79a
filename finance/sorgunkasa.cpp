/*
 * Prints the daily report of one cash box. The window checks the chosen cash box, the user's right
 * to it and the dates, then gunlukKasaHazirla reads the balance carried into the first day and
 * loads the movements of the range into a memory table, adding running balances row by row.
 * gunlukKasaIstegi turns that result into a print request, which goes to the report seam. The
 * request points into the result instead of owning it, so the window keeps the result in `son`.
 */
#include "finance/sorgunkasa.h"

#include "framework/plainform.h"
#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4yetki.h"
#include "core/ui/u4fmsg.h"
#include "finance/financeshared.h"
#include "framework/dblookupedit.h"
#include "framework/unboundedits.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace vx {

// Reads KASAH twice: first the sums of everything before Ilk, which become Devir, then the rows
// from Ilk to Son, which roll Devir forward. A row with BA 'A' adds to the balance. If the first
// currency carries 100 and one day has +50 and -30, the two rows get BAKIYE1 150 and 120, both
// with DEVIR1 100, and the next day opens with DEVIR1 120.
GunlukKasa gunlukKasaHazirla(Database& db, const QString& KasaKod, const QDate& Ilk, const QDate& Son)
{
    GunlukKasa g;
    const QString kasa = KasaKod.trimmed();
    {
        Query q(db, QStringLiteral("SELECT DOVKOD, SUM(CASE WHEN BA = 'A' THEN TUTAR ELSE 0 END) AS GELEN, "
                                   "SUM(CASE WHEN BA = 'B' THEN TUTAR ELSE 0 END) AS GIDEN FROM KASAH "
                                   "WHERE KASAKOD = :KASA AND HTARIH < :ILK GROUP BY DOVKOD"));
        q.bind(QStringLiteral("KASA"), kasa).bind(QStringLiteral("ILK"), dayStart(Ilk));
        q.exec();
        while (q.next()) {
            // A negative column means a currency outside the firm's four, which has no slot in
            // Devir. The sum is added, not assigned, so groups that map to the same column would
            // accumulate.
            const int c = currencyColumn(q.text(QStringLiteral("DOVKOD")));
            if (c >= 0) g.Devir[c] += q.value(QStringLiteral("GELEN")).toDouble() - q.value(QStringLiteral("GIDEN")).toDouble();
        }
    }
    g.Satirlar = std::make_unique<DataSet>();
    DataSet& d = *g.Satirlar;
    // The order of the numbered fields matters: the code below reaches DEVIRn, GELIRn, GIDERn and
    // BAKIYEn by adding 0 to 3 to the index of the first one, so each group of four must stay
    // adjacent and in sequence.
    memoryFields(d, {{"KASAKOD", u'V', 10}, {"KODU", u'V', 20}, {"HTARIH", u'D', 0}, {"GUN", u'D', 0},
                     {"TUTAR", u'F', 0}, {"DOVKOD", u'V', 3}, {"TUTARTL", u'F', 0}, {"ICINSI", u'V', 1},
                     {"CEVRAK", u'V', 30}, {"BA", u'V', 1}, {"CACIKLAMA", u'V', 160}, {"XSATIR", u'I', 0},
                     {"XSAY", u'I', 0}, {"GELIR", u'F', 0}, {"GIDER", u'F', 0}, {"BAKIYE", u'F', 0},
                     {"DEVIR1", u'F', 0}, {"DEVIR2", u'F', 0}, {"DEVIR3", u'F', 0}, {"DEVIR4", u'F', 0},
                     {"GELIR1", u'F', 0}, {"GELIR2", u'F', 0}, {"GELIR3", u'F', 0}, {"GELIR4", u'F', 0},
                     {"GIDER1", u'F', 0}, {"GIDER2", u'F', 0}, {"GIDER3", u'F', 0}, {"GIDER4", u'F', 0},
                     {"BAKIYE1", u'F', 0}, {"BAKIYE2", u'F', 0}, {"BAKIYE3", u'F', 0}, {"BAKIYE4", u'F', 0}});
    // The end bound is exclusive and set to the day after Son, so movements with a time on the
    // last day are included. The left join keeps movements without a matching card, and COALESCE
    // stops a null part from making the whole description null. The sort is needed by the day
    // change and running balances below, with KREFNO fixing the order within equal times.
    Query q(db, QStringLiteral("SELECT H.KASAKOD, H.KODU, H.HTARIH, H.TUTAR, H.DOVKOD, H.TUTARTL, H.ICINSI, H.CEVRAK, H.BA, "
                               "COALESCE(H.CACIKLAMA, '') || ' ' || COALESCE(K.FIRMA, '') AS CACIKLAMA "
                               "FROM KASAH H LEFT JOIN KART K ON K.KODU = H.KODU "
                               "WHERE H.KASAKOD = :KASA AND H.HTARIH >= :ILK AND H.HTARIH < :SON ORDER BY H.HTARIH, H.KREFNO"));
    q.bind(QStringLiteral("KASA"), kasa).bind(QStringLiteral("ILK"), dayStart(Ilk)).bind(QStringLiteral("SON"), dayAfter(Son));
    q.exec();
    // bakiye moves with each row, while gunBasi is the copy taken when a day begins.
    std::array<double, 4> bakiye = g.Devir, gunBasi = g.Devir;
    QHash<QString, double> diger; // running balances of currencies outside the four
    QDate gun;
    int say = 0;
    const auto f = [&d](const char* name) { return d.FindField(QLatin1String(name)); };
    sorguSatirlariniYukle(q, d, [&](DataRow& r, Query& row) {
        const QDate bugun = tarihDegeri(row.value(QStringLiteral("HTARIH")));
        // gun starts as a null date, so the first row opens a day too. The copy is taken before
        // this row's amount is applied, which keeps DEVIRn free of the day's own movements.
        if (bugun != gun) {
            gun = bugun;
            gunBasi = bakiye;
            say = 0;
        }
        const double tutar = row.value(QStringLiteral("TUTAR")).toDouble();
        const bool gelen = row.text(QStringLiteral("BA")) == QLatin1String("A");
        const QString dov = row.text(QStringLiteral("DOVKOD"));
        const int c = currencyColumn(dov);
        double satirBakiye;
        if (c >= 0) {
            bakiye[c] += gelen ? tutar : -tutar;
            satirBakiye = bakiye[c];
            // The column number shifts the index from the first field of the group: an income with
            // c = 2 lands in GELIR3.
            r[f(gelen ? "GELIR1" : "GIDER1")->index() + c] = tutar;
        } else {
            // A currency outside the four still gets a running balance in BAKIYE, but none of the
            // numbered columns change for it.
            satirBakiye = (diger[dov.trimmed()] += gelen ? tutar : -tutar);
        }
        r[f("GUN")->index()] = QDateTime(bugun, QTime(0, 0));
        r[f("XSATIR")->index()] = 1;
        r[f("XSAY")->index()] = ++say;
        r[f(gelen ? "GELIR" : "GIDER")->index()] = tutar;
        r[f("BAKIYE")->index()] = satirBakiye;
        // All four currencies are written on each row, whatever the row's own currency, so any row
        // of a day can supply the day's opening balances.
        for (int i = 0; i < 4; ++i) {
            r[f("DEVIR1")->index() + i] = gunBasi[i];
            r[f("BAKIYE1")->index() + i] = bakiye[i];
        }
    });
    // No movement matched, which is also the case when Ilk is later than Son. One row with zero
    // amounts is added, and its opening and running balances are both Devir since nothing moved.
    if (d.IsEmpty()) {
        // The carried balances print alone under the session's day.
        const QDateTime oturum = session().OturumTarihi;
        DataRow r(d.fieldCount());
        r[f("KASAKOD")->index()] = kasa;
        r[f("HTARIH")->index()] = oturum;
        r[f("GUN")->index()] = QDateTime(oturum.date(), QTime(0, 0));
        r[f("TUTAR")->index()] = 0.0;
        r[f("TUTARTL")->index()] = 0.0;
        r[f("DOVKOD")->index()] = session().DovizKodlari[0];
        r[f("BA")->index()] = QStringLiteral("B");
        r[f("ICINSI")->index()] = QStringLiteral("K");
        r[f("XSAY")->index()] = 0;
        for (int i = 0; i < 4; ++i) {
            r[f("DEVIR1")->index() + i] = g.Devir[i];
            r[f("BAKIYE1")->index() + i] = g.Devir[i];
        }
        d.appendRow(r);
        d.First();
    }
    return g;
}

// The request stores a bare pointer to g.Satirlar, so g must outlive its use.
RaporYazdirIstegi gunlukKasaIstegi(const GunlukKasa& g, const QString& KasaKod, bool YeniSayfa)
{
    const Session& s = session();
    RaporYazdirIstegi r;
    r.RaporAdi = QStringLiteral("gunkasarapor");
    r.DizaynKodu = QStringLiteral("R_GUNKASARAPOR");
    r.Veriler = {{QStringLiteral("frxDBDataset1"), g.Satirlar.get()}};
    // The design pairs tbake and dkod3 with currency 4, tbakm and dkod4 with currency 3.
    r.Parametreler = {{QStringLiteral("tbakl"), g.Devir[0]},
                      {QStringLiteral("tbakd"), g.Devir[1]},
                      {QStringLiteral("tbake"), g.Devir[3]},
                      {QStringLiteral("tbakm"), g.Devir[2]},
                      {QStringLiteral("dkod1"), s.DovizKodlari[0]},
                      {QStringLiteral("dkod2"), s.DovizKodlari[1]},
                      {QStringLiteral("dkod3"), s.DovizKodlari[3]},
                      {QStringLiteral("dkod4"), s.DovizKodlari[2]},
                      {QStringLiteral("YeniSayfa"), YeniSayfa ? QStringLiteral("E") : QStringLiteral("H")},
                      {QStringLiteral("Memo1"), QStringLiteral("(") + KasaKod.trimmed() + QStringLiteral(")") +
                                                    QStringLiteral(" Kasa Raporu")},
                      {QStringLiteral("tutarl"), moneyText(g.Devir[0])},
                      {QStringLiteral("tutard"), moneyText(g.Devir[1])},
                      {QStringLiteral("tutarm"), moneyText(g.Devir[3])},
                      {QStringLiteral("tutare"), moneyText(g.Devir[2])}};
    // These names follow the array order, unlike dkod3 and dkod4 above: d3 and dov3 both carry
    // DovizKodlari[2].
    for (int i = 0; i < 4; ++i) {
        r.Parametreler.append({QStringLiteral("d%1").arg(i + 1), s.DovizKodlari[i]});
        r.Parametreler.append({QStringLiteral("dov%1").arg(i + 1), s.DovizKodlari[i]});
    }
    return r;
}

Tfsorgunkasa::Tfsorgunkasa(QWidget* parent)
    : CashReportWindow("fsorgunkasa", QStringLiteral("Günlük Kasa"), QStringLiteral("    &Liste     "),
                       QStringLiteral("Çı&kış"), parent)
{
    QGridLayout* g = panelGrid();
    KasaKod = new TaComboEdit(Panel1);
    KasaKod->setObjectName(QStringLiteral("KasaKod"));
    KasaKod->setFixedWidth(140);
    QHBoxLayout* tarihler = dateRange(Tarih1, Tarih2);
    CheckBox1 = new QCheckBox(QStringLiteral("Her gün yeni sayfada listelensin."), Panel1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    g->addWidget(boldLabel(QStringLiteral("Kasa Kodu"), Panel1), 0, 0);
    g->addWidget(KasaKod, 0, 1);
    g->addWidget(boldLabel(QStringLiteral("Tarih"), Panel1), 1, 0);
    g->addLayout(tarihler, 1, 1);
    g->addWidget(CheckBox1, 2, 1);
    // The empty column and row take up the spare space, which keeps the inputs together at the top
    // left.
    g->setColumnStretch(2, 1);
    g->setRowStretch(3, 1);
    resize(420, 210);
}

// Defined here because the header only forward-declares DataSet, and destroying the unique_ptr
// inside `son` needs the complete type.
Tfsorgunkasa::~Tfsorgunkasa() = default;

// Both dates start on the session's day, so the untouched form reports a single day.
void Tfsorgunkasa::FormShow()
{
    setListColour(*this);
    const QDate bugun = session().OturumTarihi.date();
    Tarih1->setDate(bugun);
    Tarih2->setDate(bugun);
    u4KasaLookupAyarla(*KasaKod);
    CheckBox1->setChecked(true);
}

// The checks run from the cheapest input to the dates, and each one returns before the database is
// read for the report, leaving the previous `son` as it was.
void Tfsorgunkasa::ToolButton3Click()
{
    const QString kasa = KasaKod->text().trimmed();
    if (kasa.isEmpty()) {
        u4Uyari(QStringLiteral("Bir Kasa Seçiniz."));
        return;
    }
    if (!u4KasaYetkiKontrol(kasa, true)) return;
    if (!Tarih1->date().isValid() || !Tarih2->date().isValid()) {
        u4Uyari(QStringLiteral("Tarih aralığını giriniz."));
        return;
    }
    // Assigning destroys the previous run's rows, so a request built from them must no longer be
    // in use. The request below has to be built from the member, not from a temporary, for its
    // data pointer to stay valid.
    son = gunlukKasaHazirla(dbDeri().connection(), kasa, Tarih1->date(), Tarih2->date());
    RaporYazdirIstegi r = gunlukKasaIstegi(son, kasa, CheckBox1->isChecked());
    r.Owner = this;
    raporYazdirSeam()(r);
}

} // namespace vx
