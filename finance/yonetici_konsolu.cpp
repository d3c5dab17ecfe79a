/*
 * Shows a manager's summary: nine small grids of labels and amounts, and a chart of monthly sales.
 * The free functions each run their SQL and return plain rows; the form's methods choose the
 * period and copy those rows into one memory data set per grid. A period button sets Bas and Bit
 * through gunAl(), then genelsorgu() reloads everything. The cash and bank balances and the chart
 * do not depend on that period. mastershow() has to run before any button, because it gives the
 * data sets their two columns.
 */
#include "finance/yonetici_konsolu.h"

#include "framework/plainform.h"
#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/u4liste.h"
#include "finance/listwindow.h"
#include "finance/moneyreports.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/u4pencere.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineSeries>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vx {

namespace {

// Indexed by month number minus one. Some names hold Turkish letters, so they must be read with
// fromUtf8.
const char* const kAylar[] = {"01-Oca", "02-Şub", "03-Mar", "04-Nis", "05-May", "06-Haz",
                              "07-Tem", "08-Ağu", "09-Eyl", "10-Eki", "11-Kas", "12-Ara"};

// The period as a half-open range: SON is the day after Bit and the queries compare with "<". With
// Bas and Bit both on 15.03.2024 a row at 23:59 counts and one at 00:00 on the 16th does not.
Params donem(const QDate& Bas, const QDate& Bit)
{
    return {{QStringLiteral("BAS"), dayStart(Bas)}, {QStringLiteral("SON"), dayAfter(Bit)}};
}

// Columns are read by name, so each query handed in must call its two results BASLIK and DEGER.
// The amount stays a QVariant, and a query without rows gives an empty list.
QList<KonsolSatiri> okunan(Database& db, const QString& sql, const Params& p)
{
    QList<KonsolSatiri> out;
    Query q(db, sql);
    q.bind(p);
    q.exec();
    while (q.next()) out.append({q.text(QStringLiteral("BASLIK")), q.value(QStringLiteral("DEGER"))});
    return out;
}

QString dateText(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// Returns the same three rows in the same order for every period. Tahsilat switches between
// collections and payments by the codes each query looks for, not by the sign of the amount.
QList<KonsolSatiri> konsolTahsilatOdeme(Database& db, const QDate& Bas, const QDate& Bit, bool Tahsilat)
{
    // Runs one sum over the period. The extra parameter is bound only when ad is given; the cheque
    // query passes nullptr, since its list of status codes is put into the text from literals and
    // one bound value could not stand for a list.
    const auto deger = [&](const QString& sql, const char* ad, const QString& kod) {
        Params p = donem(Bas, Bit);
        if (ad) p.emplace_back(QLatin1String(ad), kod);
        const QVariant v = db.scalar(sql, p);
        // SUM over no rows is null and is kept so, which lets the grid tell "nothing found" from a
        // total of 0.
        return v.isNull() ? QVariant() : QVariant(v.toDouble());
    };
    return {{QStringLiteral("Açık Hesap"),
             deger(QStringLiteral("SELECT SUM(TUTARTL) FROM CARIHAR WHERE KA = 'C' AND BA = :BA AND HTARIH >= :BAS "
                                  "AND HTARIH < :SON"),
                   "BA", Tahsilat ? QStringLiteral("A") : QStringLiteral("B"))},
            {QStringLiteral("Çek"),
             deger(QStringLiteral("SELECT SUM(M.TUTARTL) FROM CEKH H JOIN CEKM M ON M.EREFNO = H.EREFNO "
                                  "JOIN CEKB B ON B.BOREFNO = H.BOREFNO WHERE H.DURUM IN (%1) "
                                  "AND B.TARIH >= :BAS AND B.TARIH < :SON")
                       .arg(Tahsilat ? QStringLiteral("'PO', 'MP', 'MK'") : QStringLiteral("'CI', 'MI'")),
                   nullptr, QString())},
            {QStringLiteral("Kredi Kart"),
             deger(QStringLiteral("SELECT SUM(TUTARTL) FROM KKM WHERE ISLEMTUR = :KK AND TARIH >= :BAS AND TARIH < :SON"),
                   "KK", Tahsilat ? QStringLiteral("42") : QStringLiteral("43"))}};
}

// Cash lines come first, then bank lines, one per currency and per account and currency, over all
// dates.
QList<KonsolSatiri> konsolKasaBanka(Database& db)
{
    // ELSE 0 matters for a currency that has entries on one side only: 300 in and nothing out
    // gives 300 - 0, where a null sum would make the whole difference null. COALESCE keeps the
    // label when the currency is null.
    QList<KonsolSatiri> out = okunan(db,
                                     QStringLiteral("SELECT 'KASA ' || COALESCE(G.DOVKOD, '') AS BASLIK, "
                                                    "SUM(CASE WHEN G.BA = 'A' THEN G.TUTAR ELSE 0 END) - "
                                                    "SUM(CASE WHEN G.BA = 'B' THEN G.TUTAR ELSE 0 END) AS DEGER FROM %1 G "
                                                    "WHERE G.ICINSI IN ('N', 'C') GROUP BY G.DOVKOD ORDER BY 1")
                                         .arg(kasaGruplari(db.dialect(), "TUTARTL")),
                                     {});
    // The join does two things: it drops banks whose BK is not 'B', and it drops groups whose code
    // has no BANKA row.
    out += okunan(db,
                  QStringLiteral("SELECT G.BKODU || ' ' || COALESCE(G.DOVKOD, '') AS BASLIK, G.BCHS - G.ACHS AS DEGER FROM %1 G "
                                 "JOIN BANKA B ON B.BKODU = G.BKODU WHERE B.BK = 'B' ORDER BY G.BKODU, G.DOVKOD")
                      .arg(bankaGruplari(db.dialect())),
                  {});
    return out;
}

// One row per FISTURU with a total above zero. HAVING tests the sum and not the single document,
// so a kind whose documents cancel out disappears as well. Any name other than SIPM reads STKFIS.
QList<KonsolSatiri> konsolBelgeToplamlari(Database& db, const QString& Tablo, const QDate& Bas, const QDate& Bit)
{
    // Only the two document tables: the name never comes from outside.
    const QString tablo = Tablo == QLatin1String("SIPM") ? QStringLiteral("SIPM") : QStringLiteral("STKFIS");
    return okunan(db,
                  QStringLiteral("SELECT FISTURU AS BASLIK, SUM(ARATUTAR) AS DEGER FROM %1 WHERE TARIH >= :BAS AND TARIH < :SON "
                                 "GROUP BY FISTURU HAVING SUM(ARATUTAR) > 0 ORDER BY FISTURU")
                      .arg(tablo),
                  donem(Bas, Bit));
}

// Each 'Verilen' offer is counted once, under the first flag that matches.
QList<KonsolSatiri> konsolTeklifDurumlari(Database& db, const QDate& Bas, const QDate& Bit)
{
    // The order of the WHENs is the order of precedence: an offer with both TAKIPTE and TEKKABUL
    // set goes to 'TAKİPTE'. Moving a line moves amounts between the rows.
    const QString durum = QStringLiteral(
        "CASE WHEN TAKIPTE = 'E' THEN 'TAKİPTE' WHEN VAZGECILDI = 'E' THEN 'VAZGEÇİLDİ' WHEN RAKIPSAT = 'E' THEN 'RAKİP SATTI' "
        "WHEN TEKKABUL = 'E' THEN 'SATILDI' WHEN ESTEKLIF = 'E' THEN 'EŞ TEKLİF' ELSE '' END");
    // The same expression fills both %1 marks, because the grouping has to match the selected
    // label exactly.
    return okunan(db,
                  QStringLiteral("SELECT %1 AS BASLIK, SUM(ARATUTAR) AS DEGER FROM TEKLIF WHERE FISTURU = 'Verilen' "
                                 "AND TARIH >= :BAS AND TARIH < :SON GROUP BY %1 ORDER BY 1")
                      .arg(durum),
                  donem(Bas, Bit));
}

// Grouping by the first column means by the label and not by CKP, so all unlisted codes, and a
// null one, share a single 'Diğer' row. A kind without new cards has no row.
QList<KonsolSatiri> konsolYeniKartlar(Database& db, const QDate& Bas, const QDate& Bit)
{
    return okunan(db,
                  QStringLiteral("SELECT CASE CKP WHEN 'K' THEN 'Cari' WHEN 'P' THEN 'Aday' WHEN 'B' THEN 'Bayi' "
                                 "WHEN 'Y' THEN 'Kişi' ELSE 'Diğer' END AS BASLIK, COUNT(*) AS DEGER FROM KART "
                                 "WHERE RECINSTAR >= :BAS AND RECINSTAR < :SON GROUP BY 1 ORDER BY 1"),
                  donem(Bas, Bit));
}

// Always gives two rows, open and finished, and a count of nothing is 0 here and not null. The
// table and its date column are picked together, as ARZ keeps its date in GTARIH.
QList<KonsolSatiri> konsolIsler(Database& db, const QString& Tablo, const QDate& Bas, const QDate& Bit)
{
    const bool servis = Tablo == QLatin1String("ARZ");
    const QString tablo = servis ? QStringLiteral("ARZ") : QStringLiteral("GORUSMELER");
    const QString tarih = servis ? QStringLiteral("GTARIH") : QStringLiteral("TARIH");
    // Open work is counted without the period, so a task left open last year is still shown today.
    const QVariant acik = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ISLAH IN ('A', 'B', '*')").arg(tablo));
    // Without COALESCE a null ISLAH would make NOT IN neither true nor false, and the row would be
    // counted neither as open nor as finished.
    const QVariant biten =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 >= :BAS AND %2 < :SON AND COALESCE(ISLAH, '') NOT IN ('A', 'B', '*')")
                      .arg(tablo, tarih),
                  donem(Bas, Bit));
    return {{QStringLiteral("Açık İşler"), acik.toInt()}, {QStringLiteral("Biten İşler"), biten.toInt()}};
}

// One entry for each month of the year that has a STKFIS document of any kind; months without one
// are left out.
QList<AylikSatis> konsolAylikSatislar(Database& db, int Yil)
{
    const Dialect& d = db.dialect();
    // The whole part below the amount (floor), also for a negative one.
    const QString tam = d.wholePart(QStringLiteral("ARATUTAR"));
    // Takes one off when the whole part lies above the amount: -2.5 cut to -2 becomes -3, while
    // 299.99 cut to 299 stays.
    const QString taban = QStringLiteral("(%1 - CASE WHEN ARATUTAR < %1 THEN 1 ELSE 0 END)").arg(tam);
    // The kind is tested inside the SUM and not in WHERE, so a month with purchases only still
    // comes back, with 0. Both texts go in through one arg() call, which does not search the
    // inserted text for further marks.
    Query q(db, QStringLiteral("SELECT %1 AS AY, SUM(CASE WHEN FISTURU = 'Satış' THEN %2 ELSE 0 END) AS DEGER FROM STKFIS "
                               "WHERE TARIH >= :BAS AND TARIH < :SON GROUP BY %1 ORDER BY 1")
                    .arg(d.monthOf(QStringLiteral("TARIH")), taban));
    q.bind(QStringLiteral("BAS"), dayStart(QDate(Yil, 1, 1))).bind(QStringLiteral("SON"), dayAfter(QDate(Yil, 12, 31)));
    q.exec();
    QList<AylikSatis> out;
    double toplam = 0;
    while (q.next()) {
        const int ay = q.value(QStringLiteral("AY")).toInt();
        // Also catches a null month, which toInt() turns into 0; kAylar has no entry for it.
        if (ay < 1 || ay > 12) continue;
        AylikSatis a;
        a.BASLIK = QString::fromUtf8(kAylar[ay - 1]);
        a.DEGER = q.value(QStringLiteral("DEGER")).toDouble();
        toplam += a.DEGER;
        // Divides by the month's number, not by the count of rows read. With 600 in January and
        // 1000 in March the second value is 1600 / 3 = 533.33.
        a.DEGER2 = toplam / ay;
        out.append(a);
    }
    return out;
}

// Builds the widgets only. The data sets get no columns and nothing is queried until mastershow().
Tfyonetici_konsolu::Tfyonetici_konsolu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fyonetici_konsolu"));
    setWindowTitle(QStringLiteral("Yönetici Konsolu"));
    // Closing destroys the form, so a pointer kept by a caller is valid only until then.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* ust = new QWidget(this);
    ust->setObjectName(QStringLiteral("Panel1"));
    auto* butonlar = new QHBoxLayout(ust);
    butonlar->setContentsMargins(8, 6, 8, 6);
    const auto buton = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), ust);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(110);
        butonlar->addWidget(b);
        return b;
    };
    PngBitBtn1 = buton("PngBitBtn1", "Bugün");
    PngBitBtn2 = buton("PngBitBtn2", "Bu Hafta");
    PngBitBtn3 = buton("PngBitBtn3", "Bu Ay");
    butonlar->addStretch(1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto* genel = new QWidget(PageControl1);
    genel->setObjectName(QStringLiteral("Genel"));
    auto* g = new QGridLayout(genel);
    g->setContentsMargins(6, 6, 6, 6);
    // Entry i belongs to grid i, so the order must follow the Izgara values; KasaBanka, for
    // example, has to stay on the third entry. A swap would put a title over another grid's rows.
    const struct {
        const char* baslik;
        int satir, sutun;
    } yerler[IzgaraSayisi] = {{"Tahsilatlar", 0, 0}, {"Ödemeler", 0, 1}, {"Genel Durum (Kasa,Banka)", 0, 2},
                              {"Fatura", 1, 0},      {"Sipariş", 1, 1},  {"Teklif", 1, 2},
                              {"Yeni Eklenen", 2, 0}, {"Aktivite/Görüşme", 2, 1}, {"Servis", 2, 2}};
    for (int i = 0; i < IzgaraSayisi; ++i) {
        kutular[i] = new QGroupBox(QString::fromUtf8(yerler[i].baslik), genel);
        kutular[i]->setObjectName(QStringLiteral("cxGroupBox%1").arg(i + 1));
        gridler[i] = new DataGrid(kutular[i]);
        gridler[i]->setObjectName(QStringLiteral("cxGrid%1").arg(i + 1));
        gridler[i]->groupPanel()->hide();
        gridler[i]->setEditable(false);
        gridler[i]->setFilterRowVisible(false);
        auto* l = new QVBoxLayout(kutular[i]);
        l->setContentsMargins(4, 4, 4, 4);
        l->addWidget(gridler[i]);
        g->addWidget(kutular[i], yerler[i].satir, yerler[i].sutun);
    }
    DBChart1 = new QChartView(genel);
    DBChart1->setObjectName(QStringLiteral("DBChart1"));
    DBChart1->setRenderHint(QPainter::Antialiasing);
    DBChart1->setMinimumHeight(220);
    g->addWidget(DBChart1, 3, 0, 1, 3);
    g->setRowStretch(3, 2);
    PageControl1->addTab(genel, QStringLiteral("Genel"));
    // Both pages are added and hidden at once, which leaves Genel as the only visible tab, at
    // index 0.
    for (const char* ad : {"Finans", "Pazarlama"}) {
        auto* p = new QWidget(PageControl1);
        p->setObjectName(QLatin1String(ad));
        PageControl1->setTabVisible(PageControl1->addTab(p, QLatin1String(ad)), false);
    }

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(ust);
    lay->addWidget(PageControl1, 1);
    connect(PngBitBtn1, &QPushButton::clicked, this, guarded(this, &Tfyonetici_konsolu::PngBitBtn1Click));
    connect(PngBitBtn2, &QPushButton::clicked, this, guarded(this, &Tfyonetici_konsolu::PngBitBtn2Click));
    connect(PngBitBtn3, &QPushButton::clicked, this, guarded(this, &Tfyonetici_konsolu::PngBitBtn3Click));
}

Tfyonetici_konsolu::~Tfyonetici_konsolu()
{
    // The data sets are members and are destroyed before QWidget deletes the child grids.
    // Detaching here keeps a grid from pointing at a data set that is gone, also when the form is
    // deleted without being closed.
    for (DataGrid* grid : gridler) grid->setDataSet(nullptr);
}

void Tfyonetici_konsolu::mastershow()
{
    setListColour(*this);
    // List definitions in the order of the grids. The first three grids share one and so do the
    // last three.
    const char* const listeler[IzgaraSayisi] = {"L_YKTAH", "L_YKTAH", "L_YKTAH", "L_YKFAT", "L_YKSIP",
                                                "L_YKTEK", "L_YKKAR", "L_YKKAR", "L_YKKAR"};
    for (int i = 0; i < IzgaraSayisi; ++i) {
        // Two columns in a fixed order: doldur() appends and satirlar() reads by position, label
        // at 0 and amount at 1.
        memoryFields(veriler[i], {{"BASLIK", u'V', 50}, {"DEGER", u'F', 0}});
        GridDef shape;
        QString title, columns;
        u4cxListeSahaYap(&shape, nullptr, QString::fromLatin1(listeler[i]), title, columns);
        gridler[i]->setGridDef(shape);
    }
    u4FormDiziEkle(metaObject());
    // Opens on the day's figures. This has to come last, as it fills the data sets prepared above.
    PngBitBtn1Click();
}

// gunAl() goes first in all three handlers, because the queries read the Bas and Bit it sets.
void Tfyonetici_konsolu::PngBitBtn1Click()
{
    gunAl(1);
    genelsorgu();
}

void Tfyonetici_konsolu::PngBitBtn2Click()
{
    gunAl(2);
    genelsorgu();
}

void Tfyonetici_konsolu::PngBitBtn3Click()
{
    gunAl(3);
    genelsorgu();
}

void Tfyonetici_konsolu::gunAl(int Tur)
{
    // The day comes from the session and not from the computer's clock, so a session opened for an
    // earlier date shows that date's periods.
    const QDate bugun = session().OturumTarihi.date();
    const QString baslik = QStringLiteral("Yönetici Konsolu");
    if (Tur == 2) {
        // dayOfWeek() is 1 for Monday and 7 for Sunday. Friday 15 March gives 1 - 5 = -4 days,
        // Monday the 11th, and six days on is Sunday the 17th.
        Bas = bugun.addDays(1 - bugun.dayOfWeek());
        Bit = Bas.addDays(6);
    } else if (Tur == 3) {
        Bas = QDate(bugun.year(), bugun.month(), 1);
        // One day before the first of the next month, which gives the right end for months of any
        // length and for December.
        Bit = Bas.addMonths(1).addDays(-1);
    } else {
        // Every value other than 2 and 3 means the single day, whose caption has one date and no
        // brackets.
        Bas = Bit = bugun;
        setWindowTitle(baslik + QStringLiteral(" ") + dateText(bugun));
        return;
    }
    setWindowTitle(baslik + QStringLiteral(" (") + dateText(Bas) + QStringLiteral(" ") + dateText(Bit) + QStringLiteral(")"));
}

// Each button press reads everything again, so the balances and the chart are refreshed too,
// although the period does not change them. Only TahSorgu() uses Bas and Bit.
void Tfyonetici_konsolu::genelsorgu()
{
    AylikSatisSorgu();
    KasaBankaSorgu();
    TahSorgu();
}

// Replaces all rows of one grid. The grid is detached first and attached again last, so it never
// sees the data set half filled.
void Tfyonetici_konsolu::doldur(Izgara g, const QList<KonsolSatiri>& rows)
{
    DataSet& d = veriler[g];
    gridler[g]->setDataSet(nullptr);
    d.DisableControls();
    d.clearRows();
    // A null amount stays null; all others, counts included, are stored as double to suit the
    // numeric column.
    for (const KonsolSatiri& r : rows) d.appendRow({r.BASLIK, r.DEGER.isNull() ? QVariant() : QVariant(r.DEGER.toDouble())});
    d.EnableControls();
    d.First();
    u4AlanFormatla(d);
    gridler[g]->setDataSet(&d);
}

// Reads back from the memory data set and not from the database, so it returns what the last
// doldur() put there.
QList<KonsolSatiri> Tfyonetici_konsolu::satirlar(Izgara g) const
{
    QList<KonsolSatiri> out;
    const DataSet& d = veriler[g];
    for (int i = 0; i < d.RecordCount(); ++i) out.append({d.rowValue(i, 0).toString(), d.rowValue(i, 1)});
    return out;
}

void Tfyonetici_konsolu::AylikSatisSorgu()
{
    aylik = konsolAylikSatislar(dbDeri().connection(), session().OturumTarihi.date().year());
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Aylık Satış Tutarları"));
    auto* set = new QBarSet(QStringLiteral("Satış"));
    auto* bars = new QBarSeries;
    auto* line = new QLineSeries;
    line->setName(QStringLiteral("Ortalama"));
    line->setColor(Qt::red);
    QStringList labels;
    // The highest of both bars and averages. The average can be above its bar, as in a month
    // without sales, and must still fit on the axis.
    double top = 0;
    for (qsizetype i = 0; i < aylik.size(); ++i) {
        *set << aylik[i].DEGER;
        // The x value is the position in the list, as for the bars. When February is missing,
        // March stands at 1 for both.
        line->append(double(i), aylik[i].DEGER2);
        labels << aylik[i].BASLIK;
        top = std::max({top, aylik[i].DEGER, aylik[i].DEGER2});
    }
    bars->append(set);
    chart->addSeries(bars);
    chart->addSeries(line);
    // Comes after both addSeries() calls, since Qt attaches an axis only to a series that is
    // already in a chart.
    monthAxes(chart, {bars, line}, labels, top);
    // setChart() takes over the new chart and hands the previous one back to the caller, so it is
    // fetched before and deleted after. Without this each button press would leave a chart behind.
    QChart* old = DBChart1->chart();
    DBChart1->setChart(chart);
    delete old;
}

void Tfyonetici_konsolu::KasaBankaSorgu()
{
    doldur(KasaBanka, konsolKasaBanka(dbDeri().connection()));
}

// Fills the seven grids that follow the period, all over the same connection and with the same two
// dates.
void Tfyonetici_konsolu::TahSorgu()
{
    Database& db = dbDeri().connection();
    doldur(Tah, konsolTahsilatOdeme(db, Bas, Bit, true));
    doldur(Odm, konsolTahsilatOdeme(db, Bas, Bit, false));
    doldur(Fatura, konsolBelgeToplamlari(db, QStringLiteral("STKFIS"), Bas, Bit));
    doldur(Siparis, konsolBelgeToplamlari(db, QStringLiteral("SIPM"), Bas, Bit));
    doldur(Teklif, konsolTeklifDurumlari(db, Bas, Bit));
    doldur(YeniEklenen, konsolYeniKartlar(db, Bas, Bit));
    doldur(Aktivite, konsolIsler(db, QStringLiteral("GORUSMELER"), Bas, Bit));
    doldur(Servis, konsolIsler(db, QStringLiteral("ARZ"), Bas, Bit));
}

void Tfyonetici_konsolu::keyPressEvent(QKeyEvent* e)
{
    // Keys that formKey() does not handle go on to QWidget.
    if (!formKey(e, {}, [this] { closeForm(*this); })) QWidget::keyPressEvent(e);
}

// Lets go of the data sets as soon as the window closes; Qt deletes the form itself only later,
// from the event loop.
void Tfyonetici_konsolu::closeEvent(QCloseEvent* e)
{
    for (DataGrid* grid : gridler) grid->setDataSet(nullptr);
    QWidget::closeEvent(e);
}

// The form is filled before it is shown, so it appears with the day's figures. It belongs to
// itself after that and goes away on closing.
Tfyonetici_konsolu* yonetici_konsoluAc()
{
    auto* f = new Tfyonetici_konsolu;
    f->mastershow();
    showListWindow(f, QSize(1100, 760));
    return f;
}

} // namespace vx
