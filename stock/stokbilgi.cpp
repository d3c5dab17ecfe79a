/*
 * Gathers the current state of one stock item and shows it in a window: balances, open orders,
 * last and average prices, turnover, and the split by depot and shelf. stokDurumHesapla does the
 * reading and arithmetic in one call and returns a StokDurum. The window takes its item from
 * StokKod, and MasterShow checks the user's rights, runs the calculation, and fills the caption
 * rows and the two grids. The buttons pass the same code on to the statement and stock-card forms.
 * stokbilgiAc sets the fields before MasterShow, and declareStokbilgi lets other forms open the
 * window by name.
 */
#include "stock/stokbilgi.h"

#include "framework/ortala.h"
#include "framework/plainform.h"
#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/db/turkish.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/session.h"
#include "core/u4liste.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "framework/datagrid.h"
#include "framework/guarded.h"
#include "framework/menu.h"
#include "stock/currencyconverter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <algorithm>
#include <map>
#include <set>

namespace vx {

namespace {

QString upper(const QString& s)
{
    return turkishUpper(s).trimmed();
}

// Writes numbers the Turkish way: 1234.5 with 2 decimals becomes "1.234,50".
QString number(double v, int decimals)
{
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(v, 'f', decimals);
}

// A group balance the floating sums leave a hair off 0 counts as 0.
bool nonZero(double v)
{
    // Adding 0.1 and 0.2 and taking off 0.3, for instance, leaves about 5.6e-17 in a double.
    return std::fabs(v) > 1e-9;
}

// The status's captions in their order; the price rows have their own rights.
const char* const kCaptions[] = {"Stok Kodu",        "Stok Adı",          "Raf Kodu",
                                 "Bakiye",           "Bakiye 2",          "Alınan Rezerv Sip",
                                 "Kullanılabilir Bakiye", "Alınan Toplam Sip", "Verilen Toplam Sip.",
                                 "Son Giriş Tarihi", "Son Giriş Fiyatı",  "Ort.Alış Fiyatı",
                                 "Son Çıkış Tarihi", "Son Çıkış Fiyatı",  "Ort.Satış Fiyatı",
                                 "Stok Devir Hızı"};

double orderSum(Database& db, const QString& sql, const QString& stokKod)
{
    return db.scalar(sql, {{QStringLiteral("STOKKOD"), stokKod}}).toDouble();
}

} // namespace

// Reads the card, the order sums and the grouped movements, then converts amounts, looks up the
// last prices and derives the averages and the turnover. Exits count as negative in the balances,
// and `oturum` decides which year the turnover covers.
StokDurum stokDurumHesapla(Database& db, const QString& stokKod, const QDateTime& oturum)
{
    StokDurum d;
    d.stokKod = stokKod;
    {
        Query q(db, QStringLiteral("SELECT CINSI, RAFKODU, MALPCNS FROM STOK WHERE STOKKOD = :STOKKOD"));
        q.bind(QStringLiteral("STOKKOD"), stokKod);
        q.exec();
        // An unknown code leaves name, shelf and currency empty while the rest is still
        // calculated.
        if (q.next()) {
            d.cinsi = q.value(0).toString();
            d.rafKodu = q.value(1).toString();
            d.malPcns = upper(q.value(2).toString());
        }
    }
    // Counts what is still to be delivered on reserved orders: 10 ordered and 4 delivered leave 6.
    // A null KAPALI counts as not closed.
    d.rezerv = orderSum(db,
                        QStringLiteral("SELECT SUM(COALESCE(MIKTAR, 0) - COALESCE(TESLIMEDILEN, 0)) FROM SIPH "
                                       "WHERE FISTURU = 'Alınan' AND STOKKOD = :STOKKOD AND REZERVE = 'E' "
                                       "AND COALESCE(KAPALI, '') <> 'E'"),
                        stokKod);
    // Unlike the reserved sum, this one and the next take the full ordered quantity, delivered
    // part included, and want KAPALI to be exactly 'H', so a null does not match.
    d.alinanSiparis = orderSum(db,
                               QStringLiteral("SELECT SUM(MIKTAR) FROM SIPH WHERE FISTURU = 'Alınan' "
                                              "AND STOKKOD = :STOKKOD AND KAPALI = 'H'"),
                               stokKod);
    d.verilenSiparis = orderSum(db,
                                QStringLiteral("SELECT SUM(MIKTAR) FROM SIPH WHERE FISTURU = 'Verilen' "
                                               "AND STOKKOD = :STOKKOD AND KAPALI = 'H'"),
                                stokKod);

    // The movements arrive grouped, so that a few hundred rows travel instead of every line:
    // by depot, shelf, direction, kind, side of the year start and carry-over text for the
    // balances; lines of a document also by currency and day, as each day's rate converts
    // their amounts for the averages. Texts are grouped letter for letter and classified
    // here as the per-line rules do (trimmed, Turkish upper case).
    const Dialect& sql = db.dialect();
    // The fixed texts go through the same upper() as the texts from the database, so both sides of
    // each comparison are in one form.
    const QString alis = upper(QStringLiteral("Alış")), satis = upper(QStringLiteral("Satış")),
                  uretim = upper(QStringLiteral("Üretim işlem")), devirText = upper(QStringLiteral("DEVİR"));
    // For any working date in 2024 this is 01.01.2024 00:00. Movements before it form the opening
    // stock, and exits from it on count for the turnover.
    const QDateTime yilBasi(QDate(oturum.date().year(), 1, 1), QTime(0, 0));
    std::map<QString, StokDurum::Grup> depolar, raflar;
    // The raw texts each group key has been seen with; more than one needs the line order.
    std::map<QString, std::set<std::pair<QString, QString>>> depoYazim, rafYazim;
    // devirSatirlari sums the carry-over lines, yilOncesi the signed movements before the year,
    // and cikis the exits of the year.
    double devirSatirlari = 0, yilOncesi = 0, cikis = 0;
    bool devirVar = false;
    struct Tutar {
        QString dovKod;
        QDateTime gun;
        double miktar, tutar;
        bool alis; // else a sale
    };
    std::vector<Tutar> tutarlar;
    std::set<std::pair<QString, QString>> girisTurleri, cikisTurleri; // (GC, FISTURU) as written
    {
        // An item kept in the local currency converts lines in that currency at 1 whatever the day.
        const QString yerel = upper(session().DovizKodlari[0]);
        const bool yerelMaliyet = d.malPcns == yerel;
        // The day joins the grouping only where a rate may depend on it. For an item in the local
        // currency, lines in that currency get NULL instead and fall together over all days; a
        // null currency is treated as different and keeps its day.
        const QString gun = yerelMaliyet ? QStringLiteral("A.FISNO > 0 AND COALESCE(A.DOVKOD, '') <> :YEREL")
                                         : QStringLiteral("A.FISNO > 0");
        const auto exact = [&sql](const char* c) { return sql.exactText(QLatin1String(c)); };
        // Columns 0 to 9 are the grouping keys and 10 to 12 the sums. GROUP BY and the q.value()
        // calls below go by position, so a column added or moved here changes both. A line without
        // a date gets NULL in column 5 and so counts for neither side of the year start.
        Query q(db, QStringLiteral("SELECT %1, %2, %3, %4, %5, CASE WHEN A.TARIH IS NULL THEN NULL WHEN A.TARIH < :YILBASI "
                                   "THEN 0 ELSE 1 END, CASE WHEN LENGTH(A.ACIKLAMA) >= 5 AND A.ACIKLAMA LIKE '%DEVİR%' "
                                   "THEN %6 END, CASE WHEN A.FISNO > 0 THEN 1 ELSE 0 END, CASE WHEN A.FISNO > 0 THEN %7 END, "
                                   "CASE WHEN %8 THEN %9 END, SUM(A.MIKTAR * A.BCARPAN), SUM(A.MIKTAR2), SUM(A.NETTUTARD) "
                                   "FROM STOKHAR A LEFT JOIN DEPO B ON B.DEPOKOD = A.DEPOKOD "
                                   "WHERE A.STOKKOD = :STOKKOD GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9, 10")
                        .arg(exact("A.DEPOKOD"), exact("B.DEPOADI"), exact("A.RAFKODU"), exact("A.GC"), exact("A.FISTURU"),
                             exact("A.ACIKLAMA"), exact("A.DOVKOD"), gun, sql.dateOnly(QStringLiteral("A.TARIH"))));
        q.bind(QStringLiteral("STOKKOD"), stokKod);
        q.bind(QStringLiteral("YILBASI"), yilBasi);
        // The placeholder is in the text only in this case.
        if (yerelMaliyet) q.bind(QStringLiteral("YEREL"), yerel);
        q.exec();
        while (q.next()) {
            const QString gc = upper(q.value(3).toString()), fisTuru = upper(q.value(4).toString());
            const bool giris = gc == QLatin1String("G");
            // Lines that are neither entry nor exit are left out of every figure.
            if (!giris && gc != QLatin1String("C")) continue;
            const double miktar = q.value(10).toDouble(), miktar2 = q.value(11).toDouble();
            const double isaretli = giris ? miktar : -miktar;
            d.bakiye += isaretli;
            d.bakiye2 += giris ? miktar2 : -miktar2;

            const QString depo = q.value(0).toString(), depoAdi = q.value(1).toString(), raf = q.value(2).toString();
            // Keyed by the normalised code, so that "d1" and "D1 " add up in one group. The code
            // shown is the first non-empty spelling met, which the second query may replace.
            StokDurum::Grup& g = depolar[upper(depo)];
            depoYazim[upper(depo)].insert({depo, depoAdi});
            if (g.kod.isEmpty()) {
                g.kod = depo;
                g.ad = depoAdi;
            }
            g.miktar += isaretli;
            StokDurum::Grup& r = raflar[upper(raf)];
            rafYazim[upper(raf)].insert({raf, QString()});
            if (r.kod.isEmpty()) r.kod = raf;
            r.miktar += isaretli;

            // The SQL lets through whatever contains the word; here the whole text must be it.
            // "DEVİR FİŞİ" passes there and fails here.
            if (upper(q.value(6).toString()) == devirText) {
                devirVar = true;
                devirSatirlari += isaretli;
            }
            const QVariant yil = q.value(5);
            if (!yil.isNull() && yil.toInt() == 0) yilOncesi += isaretli;
            if (!giris && !yil.isNull() && yil.toInt() == 1) cikis += miktar;

            const bool sonAlis = giris && fisTuru == alis, sonSatis = !giris && fisTuru == satis;
            // Kept as written, because the query for the last line compares these texts exactly,
            // without trimming or upper casing.
            if (sonAlis) girisTurleri.insert({q.value(3).toString(), q.value(4).toString()});
            if (sonSatis) cikisTurleri.insert({q.value(3).toString(), q.value(4).toString()});
            // Production entries count towards the average purchase price, but not as a last
            // purchase.
            const bool ortalama = giris && (fisTuru == alis || fisTuru == uretim);
            // Only lines with a FISNO above 0 enter the averages; for the others the query leaves
            // currency and day NULL.
            if (q.value(7).toInt() == 1 && (ortalama || sonSatis))
                tutarlar.push_back({q.value(8).toString(), dateOfValue(q.value(9)), miktar, q.value(12).toDouble(), ortalama});
        }
    }
    // A code written in several ways is shown as the earliest line writes it.
    const auto yazimCok = [](const auto& m) {
        // True when some normalised key was seen with more than one spelling, for depots also with
        // more than one name.
        return std::any_of(m.begin(), m.end(), [](const auto& e) { return e.second.size() > 1; });
    };
    if (yazimCok(depoYazim) || yazimCok(rafYazim)) {
        // Only the codes are cleared, which marks the groups as not yet named; their quantities
        // stay as summed.
        for (auto& [k, g] : depolar) g.kod.clear();
        for (auto& [k, g] : raflar) g.kod.clear();
        Query q(db, QStringLiteral("SELECT A.DEPOKOD, B.DEPOADI, A.RAFKODU, A.GC FROM STOKHAR A "
                                   "LEFT JOIN DEPO B ON B.DEPOKOD = A.DEPOKOD "
                                   "WHERE A.STOKKOD = :STOKKOD ORDER BY A.TARIH, A.REFNO"));
        // This query returns a row for each of the item's movements, not groups, which is why it
        // runs only when spellings differ.
        q.setStreaming(true);
        q.bind(QStringLiteral("STOKKOD"), stokKod);
        q.exec();
        while (q.next()) {
            const QString gc = upper(q.value(3).toString());
            // The same direction test as above. Without it a skipped line could name a group, or
            // add one that has no quantity.
            if (gc != QLatin1String("G") && gc != QLatin1String("C")) continue;
            StokDurum::Grup& g = depolar[upper(q.value(0).toString())];
            if (g.kod.isEmpty()) {
                g.kod = q.value(0).toString();
                g.ad = q.value(1).toString();
            }
            StokDurum::Grup& r = raflar[upper(q.value(2).toString())];
            if (r.kod.isEmpty()) r.kod = q.value(2).toString();
        }
    }

    CurrencyConverter kur(db);
    double alisTutar = 0, alisMiktar = 0, satisTutar = 0, satisMiktar = 0;
    for (const Tutar& t : tutarlar) {
        // Brings each amount into the item's own currency at the rate of its day, so that amounts
        // from different currencies can be added.
        const double tl = kur.dovizCevir(t.dovKod, d.malPcns, t.gun, t.tutar);
        (t.alis ? alisMiktar : satisMiktar) += t.miktar;
        (t.alis ? alisTutar : satisTutar) += tl;
    }

    // The last purchase and sale: the latest line of those kinds, whatever its price.
    const auto sonHareket = [&](const std::set<std::pair<QString, QString>>& turler, double& fiyat, QString& doviz,
                                QDateTime& tarih) {
        // With no such kind among the movements, price, currency and date keep their initial
        // values.
        if (turler.empty()) return;
        QStringList kosul;
        Params p{{QStringLiteral("STOKKOD"), stokKod}};
        int i = 0;
        // Each pair of spellings gets its own numbered parameters: the first uses :GC0 and :TUR0,
        // the second :GC1 and :TUR1, joined by OR.
        for (const auto& [gc, tur] : turler) {
            const QString n = QString::number(i++);
            kosul << QStringLiteral("(%1 = :GC%2 AND %3 = :TUR%2)")
                         .arg(sql.exactText(QStringLiteral("GC")), n, sql.exactText(QStringLiteral("FISTURU")));
            p.emplace_back(QStringLiteral("GC") + n, gc);
            p.emplace_back(QStringLiteral("TUR") + n, tur);
        }
        // REFNO settles the order among lines with the same TARIH, and LIMIT 1 keeps just the
        // latest.
        Query q(db, QStringLiteral("SELECT NETFIYATD, DOVKOD, TARIH FROM STOKHAR WHERE STOKKOD = :STOKKOD AND (")
                        + kosul.join(QStringLiteral(" OR ")) + QStringLiteral(") ORDER BY TARIH DESC, REFNO DESC LIMIT 1"));
        q.bind(p);
        q.exec();
        // If the latest line has no price above 0, nothing is filled in; an earlier line with a
        // price is not looked for.
        if (!q.next() || !(q.value(0).toDouble() > 0)) return;
        fiyat = q.value(0).toDouble();
        doviz = q.value(1).toString();
        tarih = dateOfValue(q.value(2));
    };
    sonHareket(girisTurleri, d.sonGirisFiyati, d.sonGirisDoviz, d.sonGirisTarihi);
    sonHareket(cikisTurleri, d.sonCikisFiyati, d.sonCikisDoviz, d.sonCikisTarihi);

    // Weighted by quantity: 10 pieces for 100 and 30 for 500 give 600 / 40 = 15. Without a
    // positive quantity the average is 0.
    d.ortAlisFiyati = alisMiktar > 0 ? alisTutar / alisMiktar : 0;
    d.ortSatisFiyati = satisMiktar > 0 ? satisTutar / satisMiktar : 0;
    // Carry-over lines, where there are any, give the opening stock; otherwise the movements
    // before the year do. Adding both could count the same stock twice.
    const double devir = devirVar ? devirSatirlari : yilOncesi;
    // The mean of the present balance and the opening stock. With 60 now, 40 at the opening and
    // 200 gone out this year, the turnover is 200 / 50 = 4. A mean of 0 or less gives 0.
    const double ortalamaStok = (d.bakiye + devir) / 2;
    d.devirHizi = ortalamaStok > 0 ? cikis / ortalamaStok : 0;
    // The map runs in key order, so the groups come out sorted by their upper-case code, and those
    // at 0 are dropped.
    for (auto& [k, g] : depolar)
        if (nonZero(g.miktar)) d.depolar.push_back(g);
    for (auto& [k, g] : raflar)
        if (nonZero(g.miktar)) d.raflar.push_back(g);
    return d;
}

// --- The window ------------------------------------------------------------------------

Tfstokbilgi::Tfstokbilgi(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fstokbilgi"));
    setWindowTitle(QStringLiteral("Stok Durum"));
    // Qt deletes the window once it is closed, so a pointer from stokbilgiAc must not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* values = new QWidget(this);
    values->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(values);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(3);
    int row = 0;
    for (const char* c : kCaptions) {
        const QString caption = QString::fromUtf8(c);
        auto* l = boldLabel(caption, values);
        auto* v = new QLabel(values);
        v->setObjectName(QStringLiteral("lbl") + QString::number(row));
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        v->setMinimumWidth(180);
        grid->addWidget(l, row, 0);
        grid->addWidget(v, row, 1);
        // The caption is the key by which setRow, deger and gorunur find the row, so a changed
        // text in kCaptions must be changed in their callers too.
        m_rows.append({caption, {l, v}});
        ++row;
    }
    grid->setColumnStretch(2, 1);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    gridDepo = new DataGrid(PageControl1);
    gridDepo->setObjectName(QStringLiteral("gridDepo"));
    gridRaf = new DataGrid(PageControl1);
    gridRaf->setObjectName(QStringLiteral("gridRaf"));
    for (DataGrid* g : {gridDepo, gridRaf}) {
        g->setEditable(false);
        g->groupPanel()->hide();
    }
    PageControl1->addTab(gridDepo, QStringLiteral("Depolar"));
    PageControl1->addTab(gridRaf, QStringLiteral("Raflar"));

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(6, 4, 6, 6);
    // Buttons line up in the order of these calls; the stretch added before the last one pushes it
    // to the right edge.
    const auto button = [this, buttons](const char* name, const char* caption) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(QString::fromUtf8(caption));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumWidth(100);
        buttons->addWidget(b);
        return b;
    };
    btnEkstre = button("btnEkstre", "&Ekstre");
    btnFinEkstre = button("btnFinEkstre", "&Finansal Ekstre");
    btnStokKart = button("btnStokKart", "&Stok Kartı");
    buttons->addStretch(1);
    btnCikis = button("btnCikis", "Çı&kış");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(values);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
    resize(460, 620);

    connect(btnEkstre, &QToolButton::clicked, this, guarded([this] { btnEkstreClick(); }));
    connect(btnFinEkstre, &QToolButton::clicked, this, guarded([this] { btnFinEkstreClick(); }));
    connect(btnStokKart, &QToolButton::clicked, this, guarded([this] { btnStokKartClick(); }));
    connect(btnCikis, &QToolButton::clicked, this, guarded([this] { btnCikisClick(); }));
}

// Members such as m_lists are destroyed before the QWidget base deletes the child grids. Detaching
// the data sets first keeps the grids from holding pointers to freed ones.
Tfstokbilgi::~Tfstokbilgi()
{
    gridDepo->setDataSet(nullptr);
    gridRaf->setDataSet(nullptr);
}

// The caption must match exactly; an unknown one gives nullptr.
QLabel* Tfstokbilgi::deger(const QString& caption) const
{
    for (const auto& [c, r] : m_rows)
        if (c == caption) return r.value;
    return nullptr;
}

bool Tfstokbilgi::gorunur(const QString& caption) const
{
    // isHidden() tells whether the row itself was hidden. isVisible() would be false for all rows
    // while the window is not on screen yet.
    for (const auto& [c, r] : m_rows)
        if (c == caption) return !r.caption->isHidden();
    return false;
}

// Hiding a row also empties its text, so a price the user may not see does not stay behind in the
// label.
void Tfstokbilgi::setRow(const QString& caption, const QString& value, bool shown)
{
    for (auto& [c, r] : m_rows)
        if (c == caption) {
            r.value->setText(shown ? value : QString());
            r.caption->setVisible(shown);
            r.value->setVisible(shown);
        }
}

// Builds an in-memory table for one grid, with the depot name as an extra column for depots.
// m_lists keeps ownership, and the returned pointer is for the grid to read from.
DataSet* Tfstokbilgi::groupRows(const std::vector<StokDurum::Grup>& rows, bool depo)
{
    auto d = std::make_unique<DataSet>();
    const int dec = session().MiktarOndalik;
    if (depo) {
        d->addField(QStringLiteral("DEPOKOD"), u'V', 15).DisplayLabel = QStringLiteral("Depo Kodu");
        d->addField(QStringLiteral("DEPOADI"), u'V', 50).DisplayLabel = QStringLiteral("Depo Adı");
    } else {
        d->addField(QStringLiteral("RAFKODU"), u'V', 20).DisplayLabel = QStringLiteral("Raf.Kodu");
    }
    Field& m = d->addField(QStringLiteral("MIKTAR"), u'F');
    m.DisplayLabel = QStringLiteral("Miktar");
    // Three decimals give ",0.000" and none gives ",0".
    m.DisplayFormat = dec > 0 ? QStringLiteral(",0.") + QString(dec, u'0') : QStringLiteral(",0");
    d->Open();
    for (const StokDurum::Grup& g : rows) {
        d->Append();
        d->FieldByName(depo ? QStringLiteral("DEPOKOD") : QStringLiteral("RAFKODU")).setValue(g.kod);
        if (depo) d->FieldByName(QStringLiteral("DEPOADI")).setValue(g.ad);
        d->FieldByName(QStringLiteral("MIKTAR")).setValue(g.miktar);
        d->Post();
    }
    d->First();
    m_lists.push_back(std::move(d));
    return m_lists.back().get();
}

// Applies the rights, calculates the state anew and fills the rows and grids. StokKod and
// KartGizle must be set before the call.
void Tfstokbilgi::MasterShow()
{
    setListColour(*this);
    const bool alisGorur = u4AltYetkiKontrol(QStringLiteral("M_STOK_KARTLARI"), QStringLiteral("STOK_AFIYAT"), false);
    const bool satisGorur = u4AltYetkiKontrol(QStringLiteral("M_STOK_KARTLARI"), QStringLiteral("STOK_SFIYAT"), false);
    const bool finansal = u4ModulYetkiKontrol(QStringLiteral("M_STOK_EKSTREFIN_RAP"), false);
    btnFinEkstre->setVisible(finansal);
    // Both statement buttons open this form, so they are enabled only if it has been declared.
    const bool ekstre = declaredForm(QStringLiteral("Tfstex1s")) != nullptr;
    btnEkstre->setEnabled(ekstre);
    btnFinEkstre->setEnabled(ekstre);
    // Either a non-empty KartGizle or a missing right hides the button.
    btnStokKart->setVisible(KartGizle.isEmpty() && u4ModulYetkiKontrol(QStringLiteral("M_STOK_KARTLARI"), false));

    Durum = stokDurumHesapla(dbDeri().connection(), StokKod, session().OturumTarihi);
    const StokDurum& d = Durum;
    const Session& s = session();
    const auto miktar = [&s](double v) { return number(v, s.MiktarOndalik); };
    const auto tutar = [&s](double v) { return number(v, s.TutarOndalik); };
    const auto zaman = [](const QDateTime& t) { return t.isValid() ? t.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : QString(); };
    setRow(QStringLiteral("Stok Kodu"), d.stokKod, true);
    setRow(QStringLiteral("Stok Adı"), d.cinsi, true);
    setRow(QStringLiteral("Raf Kodu"), d.rafKodu, true);
    setRow(QStringLiteral("Bakiye"), miktar(d.bakiye), true);
    setRow(QStringLiteral("Bakiye 2"), miktar(d.bakiye2), true);
    setRow(QStringLiteral("Alınan Rezerv Sip"), miktar(d.rezerv), true);
    setRow(QStringLiteral("Kullanılabilir Bakiye"), miktar(d.kullanilabilir()), true);
    setRow(QStringLiteral("Alınan Toplam Sip"), miktar(d.alinanSiparis), true);
    setRow(QStringLiteral("Verilen Toplam Sip."), miktar(d.verilenSiparis), true);
    // The date rows depend on a price having been found, not on the user's rights.
    setRow(QStringLiteral("Son Giriş Tarihi"), zaman(d.sonGirisTarihi), d.sonGirisFiyati > 0);
    // The four price rows need both the purchase or sale price right and the financial statement
    // right. With the rights but no price found, the row is shown blank.
    setRow(QStringLiteral("Son Giriş Fiyatı"),
           d.sonGirisFiyati > 0 ? tutar(d.sonGirisFiyati) + u' ' + d.sonGirisDoviz : QString(), alisGorur && finansal);
    setRow(QStringLiteral("Ort.Alış Fiyatı"), tutar(d.ortAlisFiyati) + u' ' + d.malPcns, alisGorur && finansal);
    setRow(QStringLiteral("Son Çıkış Tarihi"), zaman(d.sonCikisTarihi), d.sonCikisFiyati > 0);
    setRow(QStringLiteral("Son Çıkış Fiyatı"),
           d.sonCikisFiyati > 0 ? tutar(d.sonCikisFiyati) + u' ' + d.sonCikisDoviz : QString(), satisGorur && finansal);
    setRow(QStringLiteral("Ort.Satış Fiyatı"), tutar(d.ortSatisFiyati) + u' ' + d.malPcns, satisGorur && finansal);
    setRow(QStringLiteral("Stok Devir Hızı"), tutar(d.devirHizi), true);

    // Builds a grid layout from caption, field and width. The field names must be those that
    // groupRows gives its table.
    const auto shape = [](std::initializer_list<std::tuple<const char*, const char*, int>> columns) {
        GridDef g;
        for (const auto& [caption, field, width] : columns) {
            GridColumnDef c;
            c.caption = QString::fromUtf8(caption);
            c.fieldName = c.source = QLatin1String(field);
            c.width = width;
            g.columns << c;
        }
        return g;
    };
    gridDepo->setGridDef(shape({{"Depo Kodu", "DEPOKOD", 90}, {"Depo Adı", "DEPOADI", 210}, {"Miktar", "MIKTAR", 110}}));
    gridRaf->setGridDef(shape({{"Raf.Kodu", "RAFKODU", 120}, {"Miktar", "MIKTAR", 110}}));
    gridDepo->setDataSet(groupRows(d.depolar, true));
    gridRaf->setDataSet(groupRows(d.raflar, false));
}

// Opens the same form as btnFinEkstreClick; the "Finansal" option alone tells them apart.
void Tfstokbilgi::btnEkstreClick()
{
    openDeclaredForm(QStringLiteral("Tfstex1s"), {.kod = StokKod, .ek = {{QStringLiteral("Finansal"), false}}});
}

void Tfstokbilgi::btnFinEkstreClick()
{
    openDeclaredForm(QStringLiteral("Tfstex1s"), {.kod = StokKod, .ek = {{QStringLiteral("Finansal"), true}}});
}

// Looks the item up again under the user's row filter before opening its card, so the card opens
// only for an item the filter admits.
void Tfstokbilgi::btnStokKartClick()
{
    Database& db = dbDeri().connection();
    QString sql = QStringLiteral("SELECT STOKKOD, STOKTIPI FROM STOK WHERE STOKKOD = :STOKKOD");
    const QString yetki = u4YetkiFiltre(QString());
    // The brackets keep an OR inside the filter from undoing the condition on STOKKOD.
    if (!yetki.trimmed().isEmpty()) sql += QStringLiteral(" AND (") + yetki + u')';
    Query q(db, sql);
    q.bind(QStringLiteral("STOKKOD"), StokKod);
    q.exec();
    // An item that is not in STOK ends here with the same message as one the filter excludes.
    if (!q.next()) {
        u4Mesaj(QStringLiteral("Stok Kartını Görme Yetkiniz Yok."), QStringLiteral("Uyarı"), 2);
        return;
    }
    // The card form is given the item's type along with its code.
    const QString tip = q.value(1).toString();
    openDeclaredForm(QStringLiteral("Tfstok"), oneRecord(QStringLiteral("STOKKOD"), q.value(0).toString(), {.ek = {{QStringLiteral("StokTipi"), tip}}}));
}

void Tfstokbilgi::btnCikisClick()
{
    closeForm(*this);
}

void Tfstokbilgi::keyPressEvent(QKeyEvent* e)
{
    // Keys that formKey does not take go on to Qt's own handling.
    if (!formKey(e, [this] { btnEkstreClick(); }, [this] { btnCikisClick(); })) QWidget::keyPressEvent(e);
}

// Returns nullptr for a blank code, so callers must be ready for no window.
Tfstokbilgi* stokbilgiAc(const QString& StokKod, const QString& KartGizle)
{
    if (StokKod.trimmed().isEmpty()) return nullptr;
    auto* f = new Tfstokbilgi;
    f->StokKod = StokKod;
    f->KartGizle = KartGizle;
    f->MasterShow();
    // Inside the main menu window it becomes a frameless MDI child, sized like the form because
    // the frame widget has a size of its own. Without that menu it opens as a separate window.
    if (auto* menu = qobject_cast<Tfmenu*>(fmenu)) {
        QMdiSubWindow* w = menu->addMdiChild(f);
        w->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
        w->resize(f->size());
        w->show();
    } else {
        f->show();
    }
    ortala(*f);
    return f;
}

void declareStokbilgi()
{
    // The item in `kod`; "KartGizle" (any text) hides its stock-card button.
    declareForm(DeclaredForm{{.formClass = QStringLiteral("Tfstokbilgi")}, [](const FormOptions& o) -> QWidget* {
                                 // A missing "KartGizle" option reads as an empty text, which
                                 // leaves the button to the user's rights.
                                 return stokbilgiAc(o.kod, o.ek.value(QStringLiteral("KartGizle")).toString());
                             }});
}

} // namespace vx
