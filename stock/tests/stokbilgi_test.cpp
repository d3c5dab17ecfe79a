/*
 * Checks the stock status window and the calculation behind it: balances, orders, last and average
 * prices, turnover, and what a user's rights leave visible. Most tests insert movements with
 * hand-worked totals, open the window and read its labels by caption or its grids as joined text.
 * One test instead runs a large mixed set of movements through stokDurumHesapla and through a
 * plain row-by-row reference, and compares the two results. The last test covers the currency
 * converter that the reference itself relies on. A window is opened again after its data changes,
 * so that the figures are read anew.
 */
#include "stock/stokbilgi.h"

#include "core/db/query.h"
#include "core/db/turkish.h"
#include "stock/currencyconverter.h"
#include "stock/tests/stokharfixture.h"

#include "core/dataset/dataset.h"
#include "framework/datagrid.h"
#include "testing/formopening.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>
#include <map>

using namespace vx;
using vx::testing::day;

namespace {

// The status computed line by line, in (TARIH, REFNO) order, as the rules read: the
// reference the grouped computation must equal.
StokDurum lineByLine(Database& db, const QString& stokKod, const QDateTime& oturum)
{
    const auto upper = [](const QString& t) { return turkishUpper(t).trimmed(); };
    StokDurum d;
    d.malPcns = upper(db.scalar("SELECT MALPCNS FROM STOK WHERE STOKKOD = :S", {{"S", stokKod}}).toString());
    const QString alis = upper("Alış"), satis = upper("Satış"), uretim = upper("Üretim işlem");
    const QDateTime yilBasi(QDate(oturum.date().year(), 1, 1), QTime(0, 0));
    CurrencyConverter kur(db);
    kur.tumKurlariOku();
    // Keyed by the normalised code, so "A1" and "a1" share a group; the map's key order also fixes
    // the order of the resulting lists.
    std::map<QString, StokDurum::Grup> depolar, raflar;
    double alisTutar = 0, alisMiktar = 0, satisTutar = 0, satisMiktar = 0, devirSatirlari = 0, yilOncesi = 0, cikis = 0;
    bool devirVar = false;
    Query q(db, "SELECT A.DEPOKOD, A.RAFKODU, A.GC, A.MIKTAR, A.BCARPAN, A.MIKTAR2, A.FISTURU, A.FISNO, A.TARIH, "
                "A.NETFIYATD, A.NETTUTARD, A.DOVKOD, A.ACIKLAMA, B.DEPOADI FROM STOKHAR A LEFT JOIN DEPO B "
                "ON B.DEPOKOD = A.DEPOKOD WHERE A.STOKKOD = :S ORDER BY A.TARIH, A.REFNO");
    q.bind("S", stokKod);
    q.exec();
    while (q.next()) {
        const QString gc = upper(q.value(2).toString());
        const bool giris = gc == "G", cikisSatiri = gc == "C";
        // A direction other than G or C drops the row from every figure, not just from the
        // balance.
        if (!giris && !cikisSatiri) continue;
        // Quantities count in base units: 2 packs with a factor of 12 are 24. The second quantity,
        // MIKTAR2, is summed without the factor.
        const double miktar = q.value(3).toDouble() * q.value(4).toDouble(), isaretli = giris ? miktar : -miktar;
        const QString fisTuru = upper(q.value(6).toString());
        const QDateTime tarih = dateOfValue(q.value(8));
        d.bakiye += isaretli;
        d.bakiye2 += giris ? q.value(5).toDouble() : -q.value(5).toDouble();
        StokDurum::Grup& g = depolar[upper(q.value(0).toString())];
        // The group shows the spelling and depot name of its first row; later spellings add to the
        // quantity without renaming it.
        if (g.kod.isEmpty()) {
            g.kod = q.value(0).toString();
            g.ad = q.value(13).toString();
        }
        g.miktar += isaretli;
        StokDurum::Grup& r = raflar[upper(q.value(1).toString())];
        if (r.kod.isEmpty()) r.kod = q.value(1).toString();
        r.miktar += isaretli;
        // Rows arrive in date order, so each purchase overwrites the one before and the latest
        // remains, even when its price is zero.
        if (giris && fisTuru == alis) {
            d.sonGirisFiyati = q.value(9).toDouble();
            d.sonGirisDoviz = q.value(11).toString();
            d.sonGirisTarihi = tarih;
        } else if (cikisSatiri && fisTuru == satis) {
            d.sonCikisFiyati = q.value(9).toDouble();
            d.sonCikisDoviz = q.value(11).toString();
            d.sonCikisTarihi = tarih;
        }
        // Averages need a document number above zero. The last prices above and the balances do
        // not, so a row can count there and be missing here.
        if (q.value(7).toDouble() > 0) {
            // Converted at the rate of the row's own date, into the item's currency malPcns; the
            // result is in TL only if that is the item's currency.
            const double tl = kur.dovizCevir(q.value(11).toString(), d.malPcns, tarih, q.value(10).toDouble());
            // Production receipts enter the purchase average although they never set the last
            // purchase price.
            if (giris && (fisTuru == alis || fisTuru == uretim)) {
                alisMiktar += miktar;
                alisTutar += tl;
            } else if (cikisSatiri && fisTuru == satis) {
                satisMiktar += miktar;
                satisTutar += tl;
            }
        }
        // The whole text has to match after normalising: "devir" counts as a carry-over, "Devir
        // farkı" does not.
        if (upper(q.value(12).toString()) == upper("DEVİR")) {
            devirVar = true;
            devirSatirlari += isaretli;
        }
        if (tarih.isValid() && tarih < yilBasi) yilOncesi += isaretli;
        // Outflow runs from 1 January of the session year and has no upper limit, so rows dated
        // after the session still count.
        if (cikisSatiri && tarih.isValid() && tarih >= yilBasi) cikis += miktar;
    }
    // If the latest row has no positive price, its date and currency are cleared too; there is no
    // step back to an earlier priced row.
    if (!(d.sonGirisFiyati > 0)) d.sonGirisFiyati = 0, d.sonGirisDoviz.clear(), d.sonGirisTarihi = {};
    if (!(d.sonCikisFiyati > 0)) d.sonCikisFiyati = 0, d.sonCikisDoviz.clear(), d.sonCikisTarihi = {};
    d.ortAlisFiyati = alisMiktar > 0 ? alisTutar / alisMiktar : 0;
    d.ortSatisFiyati = satisMiktar > 0 ? satisTutar / satisMiktar : 0;
    // Average stock is the mean of balance and opening. The opening is the sum of the carry-over
    // rows if there is at least one, else the movements before the year. With balance 15 and
    // opening 20 it is 17.5, and an outflow of 5 gives about 0.29.
    const double ortalamaStok = (d.bakiye + (devirVar ? devirSatirlari : yilOncesi)) / 2;
    d.devirHizi = ortalamaStok > 0 ? cikis / ortalamaStok : 0;
    // The small tolerance drops groups whose sum is zero apart from rounding in the additions.
    for (auto& [k, g] : depolar)
        if (std::fabs(g.miktar) > 1e-9) d.depolar.push_back(g);
    for (auto& [k, g] : raflar)
        if (std::fabs(g.miktar) > 1e-9) d.raflar.push_back(g);
    return d;
}

class StokbilgiTest : public vx::testing::StokHareketTest {
protected:
    Tfstokbilgi* open(const QString& kod, const QString& gizle = {}) { return keep(stokbilgiAc(kod, gizle)); }
    static QString shown(Tfstokbilgi& f, const char* caption)
    {
        QLabel* l = f.deger(QString::fromUtf8(caption));
        return l ? l->text() : QStringLiteral("<none>");
    }
    static QStringList listRows(DataGrid* g)
    {
        QStringList out;
        // A grid without a data set gives an empty list, the same as one without rows.
        DataSet* d = g->dataSet();
        for (int r = 0; d && r < d->RecordCount(); ++r) {
            QStringList cells;
            for (int i = 0; i < d->fieldCount(); ++i) cells << d->rowValue(r, d->field(i)).toString();
            out << cells.join(u'|');
        }
        return out;
    }
};

TEST_F(StokbilgiTest, BalancesAddUpInBaseUnitsAndListOnlyNonZeroGroups)
{
    card("S1", {{"RAFKODU", "R-A"}});
    // 2 × 12 in and 5 out leave 19 in base units; the second quantity is 4 - 1 = 3, untouched by
    // the factor.
    hareket(1, "S1", day(2024, 1, 5), "G", 2, 12, {{"RAFKODU", "R1"}, {"MIKTAR2", 4}});
    hareket(2, "S1", day(2024, 1, 6), "C", 5, 1, {{"RAFKODU", "R1"}, {"MIKTAR2", 1}});
    // Depot 02 gets 3 and gives 3: it does not appear.
    hareket(3, "S1", day(2024, 1, 7), "G", 3, 1, {{"DEPOKOD", "02"}});
    hareket(4, "S1", day(2024, 1, 8), "C", 3, 1, {{"DEPOKOD", "02"}});
    Tfstokbilgi* f = open("S1");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Stok Durum");
    EXPECT_EQ(shown(*f, "Stok Kodu"), "S1");
    EXPECT_EQ(shown(*f, "Stok Adı"), "Ürün S1");
    EXPECT_EQ(shown(*f, "Raf Kodu"), "R-A");
    EXPECT_EQ(shown(*f, "Bakiye"), "19,00");
    EXPECT_EQ(shown(*f, "Bakiye 2"), "3,00");
    EXPECT_EQ(listRows(f->gridDepo), QStringList{"01|Merkez|19"});
    EXPECT_EQ(listRows(f->gridRaf), QStringList{"R1|19"});
    EXPECT_EQ(f->PageControl1->tabText(0), "Depolar");
    EXPECT_EQ(f->PageControl1->tabText(1), "Raflar");

    // A blank code opens nothing; an unknown one shows zeros.
    EXPECT_EQ(stokbilgiAc("  ", QString()), nullptr);
    Tfstokbilgi* g = open("YOK");
    EXPECT_EQ(shown(*g, "Stok Adı"), "");
    EXPECT_EQ(shown(*g, "Bakiye"), "0,00");
    EXPECT_TRUE(listRows(g->gridDepo).isEmpty());
    // The trailing space is expected: the currency follows the amount after a space, and an
    // unknown item has no currency.
    EXPECT_EQ(shown(*g, "Ort.Alış Fiyatı"), "0,00 ");
}

TEST_F(StokbilgiTest, OrdersReservedAndOpen)
{
    card("S1");
    // The 20 on hand are the base for the available balance, which is this stock less the reserved
    // orders.
    hareket(1, "S1", day(2024, 1, 5), "G", 20, 1);
    const struct {
        double no;
        const char* tur;
        double miktar, teslim;
        const char* rezerve;
        const char* kapali;
    } orders[] = {{1, "Alınan", 10, 4, "E", "H"},  // reserves 6
                  {2, "Alınan", 7, 0, "E", "E"},   // closed: nothing
                  {3, "Alınan", 5, 0, "H", "H"},   // open, not reserved
                  {4, "Verilen", 8, 0, "H", "H"},
                  {5, "Verilen", 9, 0, "H", "E"}};
    for (const auto& o : orders)
        insert("SIPH", {{"SIPHNO", o.no}, {"SIPNO", o.no}, {"FISTURU", o.tur}, {"STOKKOD", "S1"}, {"MIKTAR", o.miktar},
                        {"TESLIMEDILEN", o.teslim}, {"REZERVE", o.rezerve}, {"KAPALI", o.kapali}});
    Tfstokbilgi* f = open("S1");
    // Order 1 reserves what is still to be delivered, 10 - 4 = 6, which leaves 20 - 6 = 14
    // available.
    EXPECT_EQ(shown(*f, "Alınan Rezerv Sip"), "6,00");
    EXPECT_EQ(shown(*f, "Kullanılabilir Bakiye"), "14,00");
    // The total of open orders takes the full ordered quantity, 10 + 5 = 15, without subtracting
    // the 4 delivered; closed orders are left out.
    EXPECT_EQ(shown(*f, "Alınan Toplam Sip"), "15,00");
    EXPECT_EQ(shown(*f, "Verilen Toplam Sip."), "8,00");
}

TEST_F(StokbilgiTest, LastPricesAndAveragesAcrossCurrencies)
{
    card("S1");
    rate("USD", day(2024, 1, 10), 30);
    rate("USD", day(2024, 2, 1), 40);
    // 1000 USD at 30 is 30000 TL. With the 32000 TL of the next row that makes 62000 for 20
    // pieces, hence the average of 3.100,00.
    hareket(1, "S1", day(2024, 1, 10), "G", 10, 1, {{"DOVKOD", "USD"}, {"NETFIYATD", 100}, {"NETTUTARD", 1000}});
    hareket(2, "S1", day(2024, 1, 12), "G", 10, 1, {{"NETFIYATD", 3200}, {"NETTUTARD", 32000}});
    // Not part of the averages: no document, another kind.
    hareket(3, "S1", day(2024, 1, 11), "G", 10, 1, {{"FISNO", 0}, {"NETTUTARD", 1}});
    hareket(4, "S1", day(2024, 1, 14), "G", 10, 1, {{"FISTURU", "Sayım"}, {"NETTUTARD", 1}});
    hareket(5, "S1", QDateTime(QDate(2024, 2, 3), QTime(14, 30)), "C", 2, 1,
            {{"DOVKOD", "USD"}, {"NETFIYATD", 150}, {"NETTUTARD", 300}});
    // A later sale without a price: it hides the last sale price, yet its one piece still counts
    // in the divisor of the sales average.
    hareket(6, "S1", day(2024, 2, 4), "C", 1, 1, {{"NETFIYATD", 0}, {"NETTUTARD", 0}});
    Tfstokbilgi* f = open("S1");
    EXPECT_EQ(shown(*f, "Son Giriş Tarihi"), "12.01.2024 00:00:00");
    EXPECT_EQ(shown(*f, "Son Giriş Fiyatı"), "3.200,00 TL");
    EXPECT_EQ(shown(*f, "Ort.Alış Fiyatı"), "3.100,00 TL");
    // The last sale has no price: nothing is shown of it.
    EXPECT_EQ(shown(*f, "Son Çıkış Tarihi"), "");
    EXPECT_EQ(shown(*f, "Son Çıkış Fiyatı"), "");
    EXPECT_EQ(f->Durum.sonCikisFiyati, 0);
    // (2 × 150 USD at 40 + 0) / 3
    EXPECT_EQ(shown(*f, "Ort.Satış Fiyatı"), "4.000,00 TL");

    // In dollars the local purchase converts at the rate of its own date.
    db().exec("UPDATE STOK SET MALPCNS = 'usd' WHERE STOKKOD = 'S1'");
    Tfstokbilgi* g = open("S1");
    EXPECT_EQ(g->Durum.malPcns, "USD");
    // The 1000 dollars stay as they are and 32000 TL at 30 add about 1066.67; divided by 20 pieces
    // this is about 103.33.
    EXPECT_NEAR(g->Durum.ortAlisFiyati, (1000 + 32000.0 / 30) / 20, 1e-9);
}

TEST_F(StokbilgiTest, TurnoverWithAndWithoutCarryOverRows)
{
    // Session date 15.03.2024: Y = 2024.
    card("S1");
    hareket(1, "S1", day(2023, 6, 1), "G", 30, 1);
    hareket(2, "S1", day(2023, 7, 1), "C", 10, 1);
    hareket(3, "S1", day(2024, 2, 1), "C", 5, 1);
    Tfstokbilgi* f = open("S1");
    // Opening 20, balance 15, outflow 5: 5 / 17.5
    EXPECT_NEAR(f->Durum.devirHizi, 5 / 17.5, 1e-12);
    EXPECT_EQ(shown(*f, "Stok Devir Hızı"), "0,29");

    // A carry-over row makes the opening ignore the dates.
    hareket(4, "S1", day(2024, 1, 1), "G", 12, 1, {{"ACIKLAMA", "devir"}, {"FISTURU", "Devir"}});
    Tfstokbilgi* g = open("S1");
    // Balance 27, opening 12, outflow 5: 5 / 19.5
    EXPECT_NEAR(g->Durum.devirHizi, 5 / 19.5, 1e-12);

    // No average stock: 0.
    card("S2");
    hareket(5, "S2", day(2024, 2, 1), "C", 5, 1);
    // Balance -5 and opening 0 average to -2.5; a stock that is not positive gives 0 rather than a
    // negative turnover.
    EXPECT_EQ(open("S2")->Durum.devirHizi, 0);
}

TEST_F(StokbilgiTest, PanelsAndButtonsFollowTheRights)
{
    // The authority code matters at the end of the test, where the card button is refused until
    // the user holds GIZLI.
    card("S1", {{"YETKIKODU", "GIZLI"}});
    hareket(1, "S1", day(2024, 1, 10), "G", 1, 1, {{"NETFIYATD", 5}, {"NETTUTARD", 5}});
    const char* purchase[] = {"Son Giriş Fiyatı", "Ort.Alış Fiyatı"};
    const char* sale[] = {"Son Çıkış Fiyatı", "Ort.Satış Fiyatı"};

    // The administrator sees everything; from the card the card button is hidden.
    Tfstokbilgi* a = open("S1", "1");
    for (const char* c : purchase) EXPECT_TRUE(a->gorunur(QString::fromUtf8(c))) << c;
    for (const char* c : sale) EXPECT_TRUE(a->gorunur(QString::fromUtf8(c))) << c;
    EXPECT_FALSE(a->btnFinEkstre->isHidden());
    EXPECT_TRUE(a->btnStokKart->isHidden());

    // Without the purchase sub-right, the purchase panel goes.
    user("5", {"M_STOK_KARTLARI", "M_STOK_EKSTREFIN_RAP"}, {{"M_STOK_KARTLARI", "STOK_AFIYAT"}});
    Tfstokbilgi* b = open("S1");
    for (const char* c : purchase) EXPECT_FALSE(b->gorunur(QString::fromUtf8(c))) << c;
    for (const char* c : sale) EXPECT_TRUE(b->gorunur(QString::fromUtf8(c))) << c;
    EXPECT_FALSE(b->btnStokKart->isHidden());

    // Without the financial statement every price goes, and so does its button; without the
    // card's module the card button.
    user("6", {});
    Tfstokbilgi* c = open("S1");
    for (const char* x : purchase) EXPECT_FALSE(c->gorunur(QString::fromUtf8(x))) << x;
    for (const char* x : sale) EXPECT_FALSE(c->gorunur(QString::fromUtf8(x))) << x;
    EXPECT_TRUE(c->btnFinEkstre->isHidden());
    EXPECT_TRUE(c->btnStokKart->isHidden());
    EXPECT_TRUE(c->gorunur("Bakiye"));

    // A user whose authority codes leave the card out is told so; one who holds them opens it.
    scope.user("5");
    QStringList opened;
    // Stands in for the card's opener, records the options it receives and opens no window, so the
    // click can be checked by its arguments.
    ScopedFormOpener spy("Tfstok", [&](const FormOptions& o) -> QWidget* {
        opened << o.filtre + u'|' + vx::testing::boundValues(o) + u'|' + o.liste + u'|' + o.ek.value("StokTipi").toString();
        return nullptr;
    });
    dialogs.clear();
    b->btnStokKart->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Stok Kartını Görme Yetkiniz Yok."});
    EXPECT_TRUE(opened.isEmpty());
    // Granting the code while the window stays open is enough for the second click, so the right
    // is checked at the click and not at opening.
    insert("KULLANH", {{"KNO", "5"}, {"YETKIKODU", "GIZLI"}});
    b->btnStokKart->click();
    EXPECT_EQ(opened, QStringList{"STOKKOD=:STOKKOD|STOKKOD=S1|1|M"});
}

TEST_F(StokbilgiTest, EnterOpensTheStatementAndEscClosesTheWindow)
{
    card("S1");
    QStringList statements;
    // Records the item code and whether the financial variant was asked for: Enter must ask for
    // the plain statement, the button for the financial one.
    ScopedFormOpener spy("Tfstex1s", [&](const FormOptions& o) -> QWidget* {
        statements << o.kod + (o.ek.value("Finansal").toBool() ? "|F" : "|P");
        return nullptr;
    });
    Tfstokbilgi* f = open("S1");
    f->MasterShow(); // the buttons follow the statement's opener
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f, &enter);
    f->btnFinEkstre->click();
    EXPECT_EQ(statements, QStringList({"S1|P", "S1|F"}));
    // Esc may delete the window, and a QPointer turns null in that case, where the plain pointer f
    // would dangle.
    QPointer<Tfstokbilgi> alive(f);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(f, &esc);
    // Deferred deletions wait for an event loop, which does not run here, so they are delivered by
    // hand. The check then accepts a deleted window as well as a hidden one.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull() || alive->isHidden());

}

TEST_F(StokbilgiTest, GroupedFiguresEqualTheLineByLinePass)
{
    // Depots, shelves, kinds and currencies written in several ways, over several days and
    // both sides of the year start, with carry-over texts, lines without a document or a
    // direction, two units and rates that change every few days.
    insert("DEPO", {{"DEPOKOD", "A1"}, {"DEPOADI", "Ambar"}});
    // Twelve rates, five days apart, from 20 December to 13 February. The first movements fall on
    // 15 December, so conversion before the earliest rate is covered too.
    for (int i = 0; i < 12; ++i) rate("USD", day(2023, 12, 20).addDays(i * 5), 28 + i * 0.7);
    rate("EUR", day(2023, 12, 1), 31.5);
    // A zero rate holds from 1 to 10 February, so EUR rows in those days go through the
    // converter's fallback.
    rate("EUR", day(2024, 2, 1), 0);
    rate("EUR", day(2024, 2, 10), 33.25);
    const char* depots[] = {"01", "02", "A1", "a1", ""};
    const char* shelves[] = {"R1", "r1", " R2", "R2", ""};
    const char* kinds[] = {"Alış", "Satış", "Üretim işlem", "Sayım", "ALIŞ", "satış ", "Devir"};
    const char* currencies[] = {"TL", "USD", "usd", "EUR", ""};
    const char* texts[] = {"", "devir", "DEVİR ", "Devir farkı", "DEVIR"};
    const char* directions[] = {"G", "C", "g", "G", "C", "X"};
    for (const QString item : {"S1", "S2"}) card(item);
    db().exec("UPDATE STOK SET MALPCNS = 'USD' WHERE STOKKOD = 'S2'");
    int refno = 0;
    // The lists are stepped with different divisors, so that kinds, shelves, currencies, texts and
    // directions meet in changing combinations, yet every run produces the same rows.
    for (int i = 0; i < 240; ++i) {
        // The depot is picked by i % 5 as well, so in this loop S2 gets the empty depot, while S1
        // gets the other four spellings, which merge into three groups.
        const QString item = i % 5 == 4 ? "S2" : "S1";
        // Both the day and the hour repeat after 70 rows, so rows 0, 70, 140 and 210 carry the
        // same time. REFNO then has to decide which of them is the latest.
        const QDateTime at = day(2023, 12, 15).addDays(i % 70).addSecs((i % 7) * 3600 + 17);
        const double fisno = i % 11 == 0 ? 0 : i + 1;
        hareket(++refno, item, at, directions[i % 6], 1 + i % 9, i % 13 == 0 ? 12 : 1,
                {{"DEPOKOD", depots[i % 5]},
                 {"RAFKODU", shelves[(i / 5) % 5]},
                 {"FISTURU", kinds[i % 7]},
                 {"DOVKOD", currencies[(i / 3) % 5]},
                 {"FISNO", fisno},
                 {"ACIKLAMA", texts[(i / 7) % 5]},
                 {"MIKTAR2", i % 4},
                 {"NETFIYATD", 10 + i % 17},
                 {"NETTUTARD", (10 + i % 17) * (1 + i % 9) + 0.37}});
    }
    // The latest sale of S2 has no price; its latest purchase lies in the later hours of a day.
    hareket(++refno, "S2", day(2024, 3, 1).addSecs(3600), "C", 1, 1, {{"NETFIYATD", 0}});
    hareket(++refno, "S2", day(2024, 3, 1).addSecs(7200), "G", 1, 1, {{"NETFIYATD", 42}, {"DOVKOD", "EUR"}});
    for (const QString item : {"S1", "S2", "YOK"}) {
        SCOPED_TRACE(item.toStdString());
        const QDateTime oturum = day(2024, 2, 20);
        const StokDurum a = stokDurumHesapla(db(), item, oturum), b = lineByLine(db(), item, oturum);
        // Relative tolerance for large values and 1e-9 absolute below 1, because adding in groups
        // can round differently from adding row by row. Last prices and dates come from a single
        // row and are compared exactly.
        const auto near = [](double x, double y) { return std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(y)); };
        EXPECT_TRUE(near(a.bakiye, b.bakiye)) << a.bakiye << " " << b.bakiye;
        EXPECT_TRUE(near(a.bakiye2, b.bakiye2)) << a.bakiye2 << " " << b.bakiye2;
        EXPECT_EQ(a.sonGirisTarihi, b.sonGirisTarihi);
        EXPECT_EQ(a.sonGirisFiyati, b.sonGirisFiyati);
        EXPECT_EQ(a.sonGirisDoviz, b.sonGirisDoviz);
        EXPECT_EQ(a.sonCikisTarihi, b.sonCikisTarihi);
        EXPECT_EQ(a.sonCikisFiyati, b.sonCikisFiyati);
        EXPECT_EQ(a.sonCikisDoviz, b.sonCikisDoviz);
        EXPECT_TRUE(near(a.ortAlisFiyati, b.ortAlisFiyati)) << a.ortAlisFiyati << " " << b.ortAlisFiyati;
        EXPECT_TRUE(near(a.ortSatisFiyati, b.ortSatisFiyati)) << a.ortSatisFiyati << " " << b.ortSatisFiyati;
        EXPECT_TRUE(near(a.devirHizi, b.devirHizi)) << a.devirHizi << " " << b.devirHizi;
        // Joins code, name and quantity, so the comparison also covers the order of the groups and
        // the spelling chosen for them.
        const auto groups = [](const std::vector<StokDurum::Grup>& v) {
            QStringList out;
            for (const auto& g : v) out << g.kod + u'|' + g.ad + u'|' + QString::number(g.miktar, 'f', 6);
            return out;
        };
        EXPECT_EQ(groups(a.depolar), groups(b.depolar));
        EXPECT_EQ(groups(a.raflar), groups(b.raflar));
    }
    // The fixture reaches what it is meant to: merged spellings, both years, carry-over rows.
    const StokDurum s1 = stokDurumHesapla(db(), "S1", day(2024, 2, 20));
    EXPECT_GE(s1.depolar.size(), 3u);
    EXPECT_GT(s1.devirHizi, 0);
    EXPECT_GT(s1.ortAlisFiyati, 0);
    // That purchase is dated 1 March, after the session date of 20 February, so the session date
    // must not cut off later movements.
    EXPECT_EQ(stokDurumHesapla(db(), "S2", day(2024, 2, 20)).sonGirisDoviz, "EUR");
}

TEST_F(StokbilgiTest, TheConverterReadsEachCurrencyOnceAndFollowsBothRuleSets)
{
    rate("USD", day(2024, 1, 10), 30);
    rate("USD", day(2024, 1, 20), 0);
    rate("USD", day(2024, 1, 25), 35);
    rate("EUR", day(2024, 1, 10), 33);
    CurrencyConverter c(db());
    const struct {
        const char *from, *to;
        QDateTime at;
        // The last two numbers are the expected results under the two rule sets: paracevir is
        // checked against the first, dovizCevir against kurOku.
        double amount, paracevir, kurOku;
    } cases[] = {
        {"TL", "TL", day(2024, 1, 15), 100, 100, 100},
        {"USD", "TL", day(2024, 1, 15), 100, 3000, 3000},
        {"usd ", "EUR", day(2024, 1, 15), 100, 3000.0 / 33, 3000.0 / 33},
        // Before the first rate: 1 for paracevir, the earliest after it for u4KurOku.
        {"USD", "TL", day(2024, 1, 1), 100, 100, 3000},
        // A zero rate with no target rate: paracevir takes the newest rates on or after the
        // date; u4KurOku the earliest after it.
        {"USD", "TL", day(2024, 1, 22), 100, 3500, 3500},
        {"USD", "EUR", day(2024, 1, 22), 100, 100.0 / 33, 3500.0 / 33},
    };
    for (const auto& k : cases) {
        EXPECT_NEAR(c.paracevir(k.from, k.to, k.at, k.amount), k.paracevir, 1e-9) << k.from << ">" << k.to;
        EXPECT_NEAR(c.dovizCevir(k.from, k.to, k.at, k.amount), k.kurOku, 1e-9) << k.from << ">" << k.to;
        // The database function agrees on its rules.
        EXPECT_NEAR(db().scalar("SELECT paracevir(:A, :B, :T, :X)",
                                {{"A", QString(k.from).trimmed().toUpper()}, {"B", k.to}, {"T", k.at}, {"X", k.amount}})
                        .toDouble(),
                    k.paracevir, 1e-9)
            << k.from << ">" << k.to;
    }
    // An empty amount stays empty instead of turning into zero.
    EXPECT_FALSE(c.paracevir("USD", "TL", day(2024, 1, 15), std::optional<double>()).has_value());
    // Twelve conversions over six cases cost three reads. "usd " shares the entry of USD, and TL
    // is counted although it has no rate rows.
    EXPECT_EQ(c.reads(), 3); // TL, USD, EUR
}

} // namespace
