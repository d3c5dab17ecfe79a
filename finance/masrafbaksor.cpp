/*
 * Totals expense movements by code and currency, carries them up the code tree and hands the
 * result to one of three report designs. The list button fills tmpdata through
 * masrafBakiyeleriHazirla from the form's choices, keeps the returned totals in toplamlar, and
 * istek then builds the print request from both. Tur, set before FormShow, decides which inputs
 * are visible and which design is used. The second table, grafik, holds twelve month rows: those
 * of the current row, or the overall totals for the monthly list.
 */
#include "finance/masrafbaksor.h"

#include "framework/plainform.h"
#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/db/turkish.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "finance/moneyreports.h"
#include "framework/dblookupedit.h"
#include "framework/guarded.h"
#include "framework/unboundedits.h"
#include "stock/hareketgruplari.h"
#include "reporting/modalform.h"

#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QSet>
#include <QSpinBox>
#include <QToolButton>

namespace vx {

// The same spelling serves as SQL alias, tmpdata field and AYLAR text, and the position gives the
// month number less one, so order and names must stay as they are.
const char* const kMasrafAylar[12] = {"OCAK", "SUBAT", "MART",  "NISAN", "MAYIS",  "HAZIRAN",
                                      "TEMMUZ", "AGUSTOS", "EYLUL", "EKIM", "KASIM", "ARALIK"};

namespace {

Tfmasrafbaksor* fmasrafbaksor = nullptr;
QString gTur = QStringLiteral("Bakiye");

const char* const kAyAdlari[12] = {"Ocak", "Şubat", "Mart", "Nisan", "Mayıs", "Haziran",
                                   "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};

struct IsSatiri {
    QString ust, kod, ad, dov;
    double tutar = 0, tutartl = 0, bakiye = 0;
    std::array<double, 12> ay{};
};

// The currency as the movements' grouping compares it (without case), so a group spelt in
// small letters still finds its row.
QString anahtar(const QString& kod, const QString& dov)
{
    // The separator keeps the halves apart: without it code 1 with currency 2X and code 12 with
    // currency X would share a key.
    return kod.trimmed() + u'\x1f' + turkishUpper(dov.trimmed());
}

// One source of the expense amounts, grouped by code and currency (first as the source's
// covering index keeps them, see hareketGruplari), then joined with its code for the parent
// and the name.
QString kaynakSql(const Dialect& d, const MasrafSorgusu& s, const char* tablo, const char* tarih, const char* kosul)
{
    const QString t = QStringLiteral("X.") + QLatin1String(tarih);
    QString toplam = QStringLiteral("SUM(X.TUTAR) AS TUTAR, SUM(X.TUTARTL) AS TUTARTL");
    QString orta = QStringLiteral("SELECT G1.MASKOD, G1.DOVKOD, SUM(G1.TUTAR) AS TUTAR, SUM(G1.TUTARTL) AS TUTARTL");
    QString dis = QStringLiteral("SELECT K.USTMASKOD, K.MASKOD, K.MASADI, G.DOVKOD, G.TUTAR, G.TUTARTL");
    // The CASE needs no year because the dates are bound to a single year whenever aylik() holds.
    // With m at 0 the column OCAK sums the rows whose month is 1.
    if (s.aylik())
        for (int m = 0; m < 12; ++m) {
            const QLatin1String ay(kMasrafAylar[m]);
            toplam += QStringLiteral(", SUM(CASE WHEN %1 = %2 THEN X.TUTARTL ELSE 0 END) AS %3").arg(d.monthOf(t)).arg(m + 1).arg(ay);
            orta += QStringLiteral(", SUM(G1.%1) AS %1").arg(ay);
            dis += QStringLiteral(", G.") + ay;
        }
    QString kaynak = QStringLiteral("%1 X WHERE %2 AND X.MASKOD <> ''").arg(QLatin1String(tablo), QLatin1String(kosul));
    // Each condition adds a placeholder, and masrafBakiyeleriHazirla repeats the same tests when
    // binding, so change both together. The currency choice is ignored for the monthly kinds,
    // whose form hides it.
    if (!s.aylik() && !s.DovKod.trimmed().isEmpty()) kaynak += QStringLiteral(" AND X.DOVKOD = :DOVKOD");
    if (s.aylik() || s.Tarih1.isValid()) kaynak += QStringLiteral(" AND %1 >= :TARIH1").arg(t);
    // The upper bound is exclusive and bound to the following day, so movements at any hour of the
    // last day count.
    if (s.aylik() || s.Tarih2.isValid()) kaynak += QStringLiteral(" AND %1 < :TARIH2").arg(t);
    // Groups whose local amounts cancel out are dropped here and never reach the tree.
    orta += QStringLiteral(" FROM %1 G1 GROUP BY G1.MASKOD, G1.DOVKOD HAVING SUM(G1.TUTARTL) <> 0")
                .arg(hareketGruplari(d, {"X.MASKOD", "X.DOVKOD"}, toplam, kaynak));
    dis += QStringLiteral(" FROM (%1) G JOIN KASAMASRAF K ON K.MASKOD = G.MASKOD WHERE 1 = 1").arg(orta);
    // The range applies to the code that was posted to; codes above it still receive its amount in
    // the climb even if they lie outside.
    if (!s.Kod1.trimmed().isEmpty() || !s.Kod2.trimmed().isEmpty()) dis += QStringLiteral(" AND K.MASKOD >= :KOD1 AND K.MASKOD <= :KOD2");
    if (!s.OzelKod.trimmed().isEmpty()) dis += QStringLiteral(" AND K.MASOKOD1 = :OZELKOD");
    return dis;
}

QByteArray grafikResmi(const DataSet& g, const QString& baslik)
{
    auto* chart = new QChart;
    chart->setTitle(baslik);
    auto* set = new QBarSet(QStringLiteral("Tutar"));
    QStringList aylar;
    double top = 0;
    for (int i = 0; i < g.RecordCount(); ++i) {
        // Column 2 is TUTAR in the layout given to memoryFields, and row i is month i.
        const double v = g.rowValue(i, 2).toDouble();
        *set << v;
        top = std::max(top, v);
        aylar << QString::fromUtf8(kAyAdlari[i % 12]).left(3);
    }
    auto* bars = new QBarSeries;
    bars->append(set);
    chart->addSeries(bars);
    monthAxes(chart, {bars}, aylar, top);
    // The view takes ownership of the chart, which owns the series and its set, so all are freed
    // when the view leaves scope.
    QChartView view(chart);
    view.setRenderHint(QPainter::Antialiasing);
    view.resize(1436, 400); // twice the printed size, so the axes keep their labels
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    view.grab().save(&buf, "PNG");
    return out;
}

} // namespace

// Works in a fixed order: a row for each code and currency, movements added up the tree, empty
// rows dropped, balances taken from children, sub-codes removed when no detail is wanted, then
// tmpdata rebuilt. The month and grand totals it returns are summed for the monthly kinds alone.
MasrafBakiyeleri masrafBakiyeleriHazirla(Database& db, const MasrafSorgusu& s, DataSet& tmpdata)
{
    const Session& ses = session();
    MasrafBakiyeleri out;
    std::vector<IsSatiri> satirlar;
    QHash<QString, qsizetype> yer;
    QSet<QString> ebeveynler; // codes that have a child
    {
        Query q(db, QStringLiteral("SELECT MASKOD, USTMASKOD, MASADI FROM KASAMASRAF ORDER BY MASKOD"));
        q.exec();
        while (q.next()) {
            const QString kod = q.text(QStringLiteral("MASKOD")), ust = q.text(QStringLiteral("USTMASKOD"));
            if (!ust.trimmed().isEmpty()) ebeveynler.insert(ust.trimmed());
            // A code gets a row for each filled session currency, so the climb can find ancestors
            // that have no movements themselves. With two currencies filled, one code makes two
            // rows.
            for (int c = 0; c < 4; ++c) {
                const QString dov = ses.DovizKodlari[c];
                if (dov.trimmed().isEmpty()) continue;
                yer.insert(anahtar(kod, dov), qsizetype(satirlar.size()));
                satirlar.push_back({ust.trimmed(), kod.trimmed(), q.text(QStringLiteral("MASADI")), dov.trimmed()});
            }
        }
    }

    const Dialect& d = db.dialect();
    // The three sources use the same parameter names, so one bind serves them all. The ORDER BY
    // goes by position because it covers the whole union: parent, code, currency.
    const QString sql =
        kaynakSql(d, s, "KASAH", "HTARIH", "X.BA = 'B'") + QStringLiteral(" UNION ALL ") +
        kaynakSql(d, s, "CARIHAR", "HTARIH",
                  "X.BA = 'B' AND ((X.KA = 'C' AND X.ICINSI = 'F') OR (X.KA = 'K' AND X.ICINSI = 'K') OR "
                  "(X.KA = 'E' AND X.ICINSI = 'C'))") +
        QStringLiteral(" UNION ALL ") +
        kaynakSql(d, s, "BANKAH", "TARIH",
                  "X.BA = 'A' AND X.KA = 'B' AND X.HESTUR = 'ACHS' AND COALESCE(X.ISLEMTUR, '') <> '41'") +
        QStringLiteral(" ORDER BY 1, 2, 4");
    Query q(db, sql);
    if (!s.Kod1.trimmed().isEmpty() || !s.Kod2.trimmed().isEmpty()) {
        q.bind(QStringLiteral("KOD1"), s.Kod1.trimmed());
        // One filled end is enough to switch the range on; Kod1 100 with Kod2 blank runs from 100
        // to the string of Zs.
        q.bind(QStringLiteral("KOD2"), s.Kod2.trimmed().isEmpty() ? QStringLiteral("ZZZZZZZZZZZZZZZ") : s.Kod2.trimmed());
    }
    if (!s.aylik() && !s.DovKod.trimmed().isEmpty()) q.bind(QStringLiteral("DOVKOD"), s.DovKod.trimmed());
    if (!s.OzelKod.trimmed().isEmpty()) q.bind(QStringLiteral("OZELKOD"), s.OzelKod.trimmed());
    if (s.aylik()) {
        q.bind(QStringLiteral("TARIH1"), dayStart(QDate(s.Yil, 1, 1)));
        q.bind(QStringLiteral("TARIH2"), dayStart(QDate(s.Yil + 1, 1, 1)));
    } else {
        if (s.Tarih1.isValid()) q.bind(QStringLiteral("TARIH1"), dayStart(s.Tarih1));
        if (s.Tarih2.isValid()) q.bind(QStringLiteral("TARIH2"), dayAfter(s.Tarih2));
    }
    q.exec();
    while (q.next()) {
        // tmpdatayaz: the group onto its row and every ancestor's row of its currency; a code met
        // before on the way up ends the climb, so a cycle of parents cannot loop.
        const QString dov = q.text(QStringLiteral("DOVKOD"));
        const double tutar = q.value(QStringLiteral("TUTAR")).toDouble(), tutartl = q.value(QStringLiteral("TUTARTL")).toDouble();
        std::array<double, 12> ay{};
        if (s.aylik())
            for (int m = 0; m < 12; ++m) ay[m] = q.value(QLatin1String(kMasrafAylar[m])).toDouble();
        QSet<QString> gecilen;
        QString kod = q.text(QStringLiteral("MASKOD")).trimmed();
        // With C under B under A, a group of 50 on C adds 50 to the rows of C, B and A in that
        // currency. A code and currency without a row stops the climb, leaving the codes above it
        // unchanged.
        while (!kod.isEmpty() && !gecilen.contains(kod)) {
            gecilen.insert(kod);
            const auto it = yer.constFind(anahtar(kod, dov));
            if (it == yer.constEnd()) break;
            IsSatiri& r = satirlar[size_t(*it)];
            r.tutar += tutar;
            r.tutartl += tutartl;
            r.bakiye = 0;
            for (int m = 0; m < 12; ++m) r.ay[m] += ay[m];
            kod = r.ust;
        }
    }
    // Erasing shifts the rows, so the positions kept in yer are no longer valid from here on.
    std::erase_if(satirlar, [](const IsSatiri& r) { return r.tutar == 0; });

    // Balances of the top-level codes in the local currency from their listed children.
    QHash<QString, double> cocukTL;
    QHash<QString, std::array<double, 12>> cocukAy;
    for (const IsSatiri& r : satirlar) {
        if (r.ust.isEmpty()) continue;
        // After the climb a child already contains its own descendants, so adding direct children
        // is enough and going deeper would count amounts twice. TUTARTL is used, so children in
        // different currencies add up: 30 and 20 give 50.
        cocukTL[r.ust] += r.tutartl;
        auto& a = cocukAy[r.ust];
        for (int m = 0; m < 12; ++m) a[m] += r.ay[m];
    }
    const QString yerel = ses.DovizKodlari[0].trimmed();
    for (IsSatiri& r : satirlar) {
        // Sub-codes and rows in other currencies keep BAKIYE at 0; the local row speaks for the
        // whole top-level code.
        if (!r.ust.isEmpty() || r.dov != yerel) continue;
        r.bakiye = cocukTL.value(r.kod);
        std::array<double, 12> ay = cocukAy.value(r.kod);
        // A top-level code that is no one's parent has no children to sum, so its own amount is
        // its balance.
        if (!ebeveynler.contains(r.kod)) {
            r.bakiye += r.tutartl;
            for (int m = 0; m < 12; ++m) ay[m] += r.ay[m];
        }
        // The totals gather top-level rows alone; adding sub-codes as well would count their
        // amounts twice.
        if (s.aylik()) {
            r.ay = ay;
            for (int m = 0; m < 12; ++m) out.Aylar[m] += ay[m];
            out.Toplam += r.tutartl;
        }
    }
    // Must come after the balances, which are read from these sub-code rows.
    if (!s.Detay) std::erase_if(satirlar, [](const IsSatiri& r) { return !r.ust.isEmpty(); });

    tmpdata.Close();
    // The rows are filled by index further down, so the order of these fields is binding: months
    // at 7 to 18, then XSTIL 19, XORAN 20, XORT 21 and GRAFIK 22, which stays empty until istek
    // draws it.
    tmpdata.clearFields();
    for (const auto& [name, type, size] :
         {std::tuple{"USTMASKOD", u'V', 20}, std::tuple{"MASKOD", u'V', 20}, std::tuple{"MASADI", u'V', 50},
          std::tuple{"DOVKOD", u'V', 3}, std::tuple{"TUTAR", u'F', 0}, std::tuple{"TUTARTL", u'F', 0},
          std::tuple{"BAKIYE", u'F', 0}})
        tmpdata.addField(QLatin1String(name), type, size);
    for (const char* m : kMasrafAylar) tmpdata.addField(QLatin1String(m), u'F');
    tmpdata.addField(QStringLiteral("XSTIL"), u'V', 2);
    tmpdata.addField(QStringLiteral("XORAN"), u'F');
    tmpdata.addField(QStringLiteral("XORT"), u'F');
    tmpdata.addField(QStringLiteral("GRAFIK"), u'B');
    tmpdata.Open();
    tmpdata.DisableControls();
    for (const IsSatiri& r : satirlar) {
        DataRow row(tmpdata.fieldCount());
        row[0] = r.ust;
        row[1] = r.kod;
        row[2] = r.ad;
        row[3] = r.dov;
        row[4] = r.tutar;
        row[5] = r.tutartl;
        row[6] = r.bakiye;
        int dolu = 0;
        for (int m = 0; m < 12; ++m) {
            row[7 + m] = r.ay[m];
            if (r.ay[m] > 0) ++dolu;
        }
        if (r.ust.isEmpty()) row[19] = s.aylik() ? QStringLiteral("I") : QStringLiteral("R");
        // Share of the grand total: 250 of 1000 gives 25. Toplam is not summed for the balance
        // list, so XORAN is 0 there.
        row[20] = out.Toplam > 0 ? r.tutartl / out.Toplam * 100 : 0.0;
        // The average is over months with a positive amount, so 1200 spread over three of them
        // gives 400, not 100.
        row[21] = dolu > 0 ? r.tutartl / dolu : 0.0;
        tmpdata.appendRow(row);
    }
    tmpdata.EnableControls();
    tmpdata.First();
    u4AlanFormatla(tmpdata);
    return out;
}

Tfmasrafbaksor::Tfmasrafbaksor(QWidget* parent)
    : ReportDialog("fmasrafbaksor", QStringLiteral("Masraf Merkezleri Bakiye Listesi"), Shape::Flush, parent)
{
    ToolBar1 = toolBar();
    setToolBar({ReportButton::liste("ToolButton3", QStringLiteral("     &Liste     ")).runs([this] { ToolButton3Click(); })
                    .into(&ToolButton3),
                ReportButton::cikis("ToolButton4", QStringLiteral("Çı&kış")).afterSeparator().runs([this] { ToolButton4Click(); })
                    .into(&ToolButton4)});
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(16, 12, 16, 12);
    // Builds a lookup box whose key column also sets its order; of the four boxes, OzelKod alone
    // passes a filter.
    const auto kod = [panel](const char* name, const char* table, const char* key, const char* filter = nullptr) {
        auto* e = new TaComboEdit(panel);
        e->setObjectName(QLatin1String(name));
        e->XlTable = QLatin1String(table);
        e->XlKey = e->XlOrder = QLatin1String(key);
        if (filter) e->XlFilter = QString::fromUtf8(filter);
        e->setFixedWidth(140);
        return e;
    };
    MasKod1 = kod("MasKod1", "KASAMASRAF", "MASKOD");
    MasKod2 = kod("MasKod2", "KASAMASRAF", "MASKOD");
    DovKod = kod("DovKod", "DOVIZ", "DOVKOD");
    OzelKod = kod("OzelKod", "OKOD", "OKOD", "FALAN='MASOKOD1'");
    Tarih1 = new TaDateEdit(panel, "Tarih1");
    Tarih2 = new TaDateEdit(panel, "Tarih2");
    Yil = new QSpinBox(panel);
    Yil->setObjectName(QStringLiteral("Yil"));
    Yil->setRange(1900, 2999);
    Yil->setFixedWidth(90);
    CheckBox1 = new QCheckBox(QStringLiteral("Detay Rapor"), panel);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    lblDov = boldLabel(QStringLiteral("Döv.Kodu"), panel);
    lblTarih = boldLabel(QStringLiteral("Tarih"), panel);
    auto* kodlar = new QHBoxLayout;
    kodlar->addWidget(MasKod1);
    kodlar->addWidget(MasKod2);
    kodlar->addStretch(1);
    auto* tarihler = new QHBoxLayout;
    tarihler->addWidget(Tarih1);
    tarihler->addWidget(Tarih2);
    tarihler->addWidget(Yil);
    tarihler->addStretch(1);
    g->addWidget(boldLabel(QStringLiteral("Masraf Kodu"), panel), 0, 0);
    g->addLayout(kodlar, 0, 1);
    g->addWidget(lblDov, 1, 0);
    g->addWidget(DovKod, 1, 1);
    g->addWidget(lblTarih, 2, 0);
    g->addLayout(tarihler, 2, 1);
    g->addWidget(boldLabel(QStringLiteral("Mas.Ö.Kod"), panel), 3, 0);
    g->addWidget(OzelKod, 3, 1);
    g->addWidget(CheckBox1, 4, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(5, 1);
    body()->addWidget(panel, 1);
    resize(460, 250);
    // The appendRow calls and grafikResmi depend on this column order, so a new column belongs at
    // the end, with a value in each appended row.
    memoryFields(grafik, {{"MASKOD", u'V', 20}, {"AYLAR", u'V', 20}, {"TUTAR", u'F', 0}});
}

Tfmasrafbaksor::~Tfmasrafbaksor() = default;

// Hidden inputs are read too; the query building leaves out the two dates and the currency for
// monthly kinds, so their values have no effect.
MasrafSorgusu Tfmasrafbaksor::sorgu() const
{
    MasrafSorgusu s;
    s.Tur = Tur;
    s.Kod1 = MasKod1->text();
    s.Kod2 = MasKod2->text();
    s.DovKod = DovKod->text();
    s.OzelKod = OzelKod->text();
    s.Tarih1 = Tarih1->date();
    s.Tarih2 = Tarih2->date();
    s.Yil = Yil->value();
    s.Detay = CheckBox1->isChecked();
    return s;
}

// Tur has to be set by now. Each call puts the dates back to the first and last day of the
// session's year and turns detail on.
void Tfmasrafbaksor::FormShow()
{
    setListColour(*this);
    const QDate bugun = session().OturumTarihi.date();
    Tarih1->setDate(QDate(bugun.year(), 1, 1));
    Tarih2->setDate(QDate(bugun.year(), 12, 31));
    Yil->setValue(bugun.year());
    CheckBox1->setChecked(true);
    const bool aylik = Tur != QLatin1String("Bakiye");
    // The monthly kinds ask for a year alone; the rows below close up by themselves.
    for (QWidget* w : {static_cast<QWidget*>(Tarih1), static_cast<QWidget*>(Tarih2), static_cast<QWidget*>(DovKod),
                       static_cast<QWidget*>(lblDov)})
        w->setVisible(!aylik);
    Yil->setVisible(aylik);
    if (Tur == QLatin1String("AylikBakiye")) setWindowTitle(QStringLiteral("Masraf Merkezi Aylık Bakiye Listesi"));
    else if (Tur == QLatin1String("AylikGrafik")) setWindowTitle(QStringLiteral("Masraf Merkezi Grafik Listesi"));
    else setWindowTitle(QStringLiteral("Masraf Merkezleri Bakiye Listesi"));
}

void Tfmasrafbaksor::tmpdataAfterScroll()
{
    grafik.DisableControls();
    grafik.clearRows();
    const Field* kod = tmpdata.FindField(QStringLiteral("MASKOD"));
    // RecNo counts from 1 and rowValue from 0, hence the step back by one.
    for (const char* m : kMasrafAylar)
        grafik.appendRow({kod ? tmpdata.rowValue(tmpdata.RecNo() - 1, *kod) : QVariant(), QLatin1String(m),
                          tmpdata.FieldByName(QLatin1String(m)).asFloat()});
    grafik.EnableControls();
    grafik.First();
}

// The request points at tmpdata and grafik themselves, so the form must outlive its use and
// tmpdata must be filled before the call.
RaporYazdirIstegi Tfmasrafbaksor::istek()
{
    const MasrafSorgusu s = sorgu();
    RaporYazdirIstegi r;
    r.Owner = this;
    r.Veriler = {{QStringLiteral("frxDBDataset1"), &tmpdata}, {QStringLiteral("frxDBDataset2"), &grafik}};
    if (Tur == QLatin1String("AylikBakiye")) {
        r.RaporAdi = QStringLiteral("aylikmasrafbak");
        r.DizaynKodu = QStringLiteral("R_AYLIKMASRAFBAK");
        grafik.DisableControls();
        grafik.clearRows();
        for (int m = 0; m < 12; ++m) grafik.appendRow({QStringLiteral("TOPLAM"), QLatin1String(kMasrafAylar[m]), toplamlar.Aylar[m]});
        grafik.EnableControls();
        grafik.First();
        // The month totals as the design's o, s, m ... ar; top the grand total, ytop the sum of the
        // top-level percentages, atop the grand total over the months with a total.
        const char* const adlar[12] = {"o", "s", "m", "n", "ma", "h", "t", "a", "e", "ek", "k", "ar"};
        int dolu = 0;
        for (int m = 0; m < 12; ++m) {
            r.Parametreler.append({QLatin1String(adlar[m]), moneyText(toplamlar.Aylar[m])});
            if (toplamlar.Aylar[m] > 0) ++dolu;
        }
        double oran = 0;
        const Field& ust = tmpdata.FieldByName(QStringLiteral("USTMASKOD"));
        const Field& xoran = tmpdata.FieldByName(QStringLiteral("XORAN"));
        // Sub-codes are skipped because their share is already inside the parent's.
        for (int i = 0; i < tmpdata.RecordCount(); ++i)
            if (tmpdata.rowValue(i, ust).toString().trimmed().isEmpty()) oran += tmpdata.rowValue(i, xoran).toDouble();
        r.Parametreler.append({QStringLiteral("baktop"), toplamlar.Toplam});
        r.Parametreler.append({QStringLiteral("top"), moneyText(toplamlar.Toplam)});
        r.Parametreler.append({QStringLiteral("ytop"), moneyText(oran)});
        r.Parametreler.append({QStringLiteral("atop"), moneyText(dolu > 0 ? toplamlar.Toplam / dolu : 0.0)});
        r.Parametreler.append({QStringLiteral("tarih"), QString::number(s.Yil)});
    } else if (Tur == QLatin1String("AylikGrafik")) {
        r.RaporAdi = QStringLiteral("masrafgrafik");
        r.DizaynKodu = QStringLiteral("R_MASRAFGRAFIK");
        // Each row's chart from the chart table of that row.
        const Field& resim = tmpdata.FieldByName(QStringLiteral("GRAFIK"));
        for (int i = 0; i < tmpdata.RecordCount(); ++i) {
            // refreshCurrentRow works on the current record, so the position is set first, and
            // grafik is refilled for it before the picture is drawn. The whole row is copied and
            // one cell replaced, keeping the other values.
            tmpdata.setRecNo(i + 1);
            tmpdataAfterScroll();
            DataRow row;
            for (int k = 0; k < tmpdata.fieldCount(); ++k) row << tmpdata.rowValue(i, k);
            row[resim.index()] = grafikResmi(grafik, QString());
            tmpdata.refreshCurrentRow(row);
        }
        tmpdata.First();
        r.Parametreler.append({QStringLiteral("tarih"), QString::number(s.Yil)});
    } else {
        r.RaporAdi = QStringLiteral("masraf_merkezi");
        r.DizaynKodu = QStringLiteral("R_MASRAF_MERKEZI");
        r.Parametreler.append({QStringLiteral("Memo16"), QStringLiteral("Tarih Aralığı : ") +
                                                             s.Tarih1.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ") +
                                                             s.Tarih2.toString(QStringLiteral("dd.MM.yyyy"))});
    }
    return r;
}

void Tfmasrafbaksor::ToolButton3Click()
{
    // The order matters: istek reads both the filled table and these totals.
    toplamlar = masrafBakiyeleriHazirla(dbDeri().connection(), sorgu(), tmpdata);
    raporYazdirSeam()(istek());
}

void Tfmasrafbaksor::ToolButton4Click()
{
    reject();
}

void Tfmasrafbaksor::closeEvent(QCloseEvent* e)
{
    tmpdata.Close();
    ReportDialog::closeEvent(e);
}

void masrafbaksorAc(const QString& Tur)
{
    // Kept apart from the form, so masrafbaksorTuru can answer after the form is gone; it gives
    // Bakiye until a first opening.
    gTur = Tur;
    Tfmasrafbaksor form;
    // Tur goes in before FormShow, which chooses the visible inputs and the title from it.
    form.Tur = Tur;
    form.FormShow();
    showModal(QStringLiteral("Tfmasrafbaksor"), form, fmasrafbaksor);
}

QString masrafbaksorTuru()
{
    return gTur;
}

} // namespace vx
