/*
 * Builds a profit list per stock item from invoice lines and shows it in a report window. The
 * window's fields are gathered by istek() into one request, stokKarZarar turns that into a single
 * grouped SQL query, and Sorguhesap adds cost and profit to each row read. SorguAc then copies the
 * rows into the sonuc dataset. Three pairs must stay in step by position: the cost names with the
 * KarZararMaliyet values, the SELECT columns with the q.value indexes, and the sonuc fields with
 * the appended values.
 */
#include "stock/stok_karzarar.h"

#include "framework/ortala.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/session.h"
#include "core/u4alan.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/menu.h"
#include "framework/querypanel.h"
#include "framework/unboundedits.h"
#include "stock/currencyconverter.h"
#include "stock/hareketgruplari.h"

#include <QComboBox>
#include <QStringList>
#include <QMdiSubWindow>
#include <QToolButton>

#include <optional>

namespace vx {

namespace {

// Same order as KarZararMaliyet, because istek() casts the combo box index straight to that enum.
const char* const kMaliyetler[] = {"Ortalama (Tamamı)", "Ortalama (Tarih Kontrol) ", "Stok Kart Alış Fiyatı"};

// " AND …" on the item: its code range on the lines (alias X) into `hat`, its card codes
// (alias A) into `kart`, each when filled.
void kalemKosulu(const KarZararIstegi& r, Params& p, QString& hat, QString& kart)
{
    // A blank field adds neither condition nor parameter, so it sets no limit and no placeholder
    // is left unbound. The typed value is bound, never joined into the SQL text.
    const auto add = [&](QString& sql, const QString& cond, const QString& name, const QString& value) {
        if (value.trimmed().isEmpty()) return;
        sql += QStringLiteral(" AND ") + cond;
        p.emplace_back(name, value.trimmed());
    };
    add(hat, QStringLiteral("X.STOKKOD >= :SKOD1"), QStringLiteral("SKOD1"), r.stokKod1);
    add(hat, QStringLiteral("X.STOKKOD <= :SKOD2"), QStringLiteral("SKOD2"), r.stokKod2);
    add(kart, QStringLiteral("A.SGRUP1 = :SGRUP1"), QStringLiteral("SGRUP1"), r.grup);
    add(kart, QStringLiteral("A.OK1 = :OK1"), QStringLiteral("OK1"), r.ok1);
    add(kart, QStringLiteral("A.OK2 = :OK2"), QStringLiteral("OK2"), r.ok2);
    add(kart, QStringLiteral("A.OK3 = :OK3"), QStringLiteral("OK3"), r.ok3);
}

// The costing of one row: the unit cost is the purchases' amount over their quantity, or with
// Kur one unit at the card's purchase price GirFiyat in GirPcns, in the local currency at the
// end date; it gives the cost of the quantity sold and the profit.
void Sorguhesap(KarZararSatiri& r, double Miktar, double Tutar, CurrencyConverter* Kur, const QString& GirPcns,
                double GirFiyat, const QDate& Tarih2)
{
    // The card price replaces the purchase sums passed in. With a quantity of 1 the division below
    // yields the converted price itself.
    if (Kur) {
        Miktar = 1;
        Tutar = Kur->dovizCevir(GirPcns, session().DovizKodlari[0], Tarih2.startOfDay(), GirFiyat);
    }
    // 100 bought for 500 and 30 sold for 240 give a unit cost of 5, a cost of 150 and a profit of
    // 90. Without a purchased quantity the cost is 0, which avoids dividing by zero and leaves the
    // whole sales amount as profit.
    r.satMaliyet = Miktar > 0 ? r.satisMiktar * (Tutar / Miktar) : 0;
    r.kar = r.satisTutar - r.satMaliyet;
}

} // namespace

std::vector<KarZararSatiri> stokKarZarar(Database& db, const KarZararIstegi& istek)
{
    // One grouped read of the items' invoice lines: the range's sums, and beside them the
    // purchases of any date (or up to the end date) that the averages divide. The lines are
    // first summed per item, direction and kind (in the order of their covering index), the
    // directions and kinds then told apart on those few rows, joined with their cards.
    Params p;
    // hat narrows the lines inside the grouped subquery, kart the joined cards outside it, since
    // alias A exists only there.
    QString hat, kart;
    kalemKosulu(istek, p, hat, kart);
    // These conditions go into the CASE sums and not into the WHERE, because lines outside the
    // range must still reach the purchase averages. The invoice code in fOzelKod therefore limits
    // the range sums but not the averages.
    QStringList donem;
    if (istek.tarih1.isValid()) {
        donem << QStringLiteral("X.TARIH >= :TARIH1");
        p.emplace_back(QStringLiteral("TARIH1"), istek.tarih1.startOfDay());
    }
    // The bound is the start of the following day, exclusive: an end date of 31 December becomes
    // "before 1 January 00:00", so lines with a time on the last day count.
    if (istek.tarih2.isValid()) {
        donem << QStringLiteral("X.TARIH < :TARIH2");
        p.emplace_back(QStringLiteral("TARIH2"), istek.tarih2.addDays(1).startOfDay());
    }
    if (!istek.fOzelKod.trimmed().isEmpty()) {
        donem << QStringLiteral("X.FOZELKOD = :FOZELKOD");
        p.emplace_back(QStringLiteral("FOZELKOD"), istek.fOzelKod.trimmed());
    }
    // With no condition at all the CASE still needs a true expression.
    const QString l = donem.isEmpty() ? QStringLiteral("1 = 1") : donem.join(QStringLiteral(" AND "));
    // The start date never limits the averages. With 10 bought for 100 inside the range and 10 for
    // 300 after it, the full average is 400 / 20 = 20, the date-checked one 100 / 10 = 10.
    QString alis = QStringLiteral("X.FISNO > 0");
    // Reuses the :TARIH2 bound above, so this must stay under the same isValid() test.
    if (istek.maliyet == KarZararMaliyet::OrtalamaTarihKontrol && istek.tarih2.isValid())
        alis += QStringLiteral(" AND X.TARIH < :TARIH2");
    const auto sum = [](const QString& cond, const QString& value) {
        return QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END)").arg(cond, value);
    };
    // PN counts the lines within the range, for the HAVING below. PKDV is the tax on the net
    // amount: 200 at a KDV of 20 gives 40.
    const QString toplamlar = sum(l, QStringLiteral("X.NETTUTAR")) + QStringLiteral(" AS PNT, ")
                              + sum(l, QStringLiteral("X.MIKTAR * X.BCARPAN")) + QStringLiteral(" AS PMB, ")
                              + sum(l, QStringLiteral("X.NETTUTAR / 100 * X.KDV")) + QStringLiteral(" AS PKDV, ")
                              + sum(l, QStringLiteral("1")) + QStringLiteral(" AS PN, ")
                              + sum(alis, QStringLiteral("X.MIKTAR * X.BCARPAN")) + QStringLiteral(" AS AMB, ")
                              + sum(alis, QStringLiteral("X.TUTARTL")) + QStringLiteral(" AS ATL");
    const QString satirlar = hareketGruplari(db.dialect(), {"X.STOKKOD", "X.GC", "X.FISTURU"}, toplamlar,
                                             QStringLiteral("STOKHAR X WHERE X.KAYNAK = 'F'") + hat);
    const QString g = QStringLiteral("G.GC = 'G'"), c = QStringLiteral("G.GC = 'C'");
    // The amounts and quantities take every kind of line in their direction, while the averages
    // take 'Alış' alone. HAVING drops items whose lines all lie outside the range. The LEFT JOIN
    // keeps items without a card, unless a card condition in kart is set, which a missing card
    // cannot meet.
    const QString sql = QStringLiteral("SELECT G.STOKKOD, A.CINSI, A.SGRUP1, ") + sum(g, QStringLiteral("G.PNT")) + u','
                        + sum(c, QStringLiteral("G.PNT")) + u',' + sum(g, QStringLiteral("G.PMB")) + u','
                        + sum(c, QStringLiteral("G.PMB")) + u',' + sum(c, QStringLiteral("G.PKDV"))
                        + QStringLiteral(", MAX(A.GIRFIYAT), MAX(A.GIRPCNS), ")
                        + sum(g + QStringLiteral(" AND G.FISTURU = 'Alış'"), QStringLiteral("G.AMB")) + u','
                        + sum(g + QStringLiteral(" AND G.FISTURU = 'Alış'"), QStringLiteral("G.ATL"))
                        + QStringLiteral(" FROM %1 G LEFT JOIN STOK A ON A.STOKKOD = G.STOKKOD WHERE 1 = 1").arg(satirlar)
                        + kart + QStringLiteral(" GROUP BY G.STOKKOD, A.CINSI, A.SGRUP1 HAVING SUM(G.PN) > 0 ORDER BY G.STOKKOD");
    Query q(db, sql);
    q.bind(p);
    q.exec();
    std::vector<KarZararSatiri> out;
    std::optional<CurrencyConverter> kur;
    // Created just for the card price method and shared by all rows; otherwise Sorguhesap gets a
    // null pointer and uses the averages.
    if (istek.maliyet == KarZararMaliyet::KartAlisFiyati) kur.emplace(db);
    while (q.next()) {
        KarZararSatiri r;
        r.stokKod = q.value(0).toString();
        r.cinsi = q.value(1).toString();
        r.sgrup1 = q.value(2).toString();
        r.alisTutar = q.value(3).toDouble();
        r.satisTutar = q.value(4).toDouble();
        r.alisMiktar = q.value(5).toDouble();
        r.satisMiktar = q.value(6).toDouble();
        r.vergi = q.value(7).toDouble();
        Sorguhesap(r, q.value(10).toDouble(), q.value(11).toDouble(), kur ? &*kur : nullptr, q.value(9).toString(),
                   q.value(8).toDouble(), istek.tarih2);
        out.push_back(r);
    }
    return out;
}

// --- The window ------------------------------------------------------------------------

Tfstok_karzarar::Tfstok_karzarar(QWidget* parent)
    : StokSorguListeFormu("Tfstok_karzarar", QStringLiteral("Stok Kar Zarar Listesi"), QStringLiteral("Excel Dökümü"), false,
                          QStringLiteral("         Çıkış        "), parent)
{
    tbExcel->setObjectName(QStringLiteral("tbRapor2"));
    const auto okod = stokOzelKodArama;
    std::tie(edTarih1, edTarih2) = panel->addDates(QStringLiteral("Tarih"), "edTarih1", "edTarih2");
    std::tie(edStokKod1, edStokKod2) = panel->addRange(QStringLiteral("Stok Kodu"), "edStokKod1", "edStokKod2",
                                                       {.table = QStringLiteral("STOK"), .key = QStringLiteral("STOKKOD")});
    edGrup = panel->addCode(QStringLiteral("Stok Grubu"), "edGrup", okod("SGRUP"));
    edOk1 = panel->addCode(QStringLiteral("Stok Kart Ö.Kod 1"), "edOk1", okod("STOK"));
    edOk2 = panel->addCode(QStringLiteral("Stok Kart Ö.Kod 2"), "edOk2", okod("STOK2"));
    edOk3 = panel->addCode(QStringLiteral("Stok Kart Ö.Kod 3"), "edOk3", okod("STOK3"));
    QStringList maliyetler;
    for (const char* m : kMaliyetler) maliyetler << QString::fromUtf8(m);
    cbMaliyet = panel->addChoice(QStringLiteral("Maliyet Hesabı"), "cbMaliyet", maliyetler);
    edFOzel = panel->addCode(QStringLiteral("Fat.Özel Kod"), "edFOzel", okod("MOKOD1"));

    // SorguAc appends its values by position, so the order of these fields and of the numeric ones
    // below must match its appendRow call.
    sonuc.addField(QStringLiteral("STOKKOD"), u'V', 30);
    sonuc.addField(QStringLiteral("CINSI"), u'V', 100);
    sonuc.addField(QStringLiteral("SGRUP1"), u'V', 30);
    for (const char* f : {"ALISTUTAR", "SATISTUTAR", "ALISMIKTAR", "SATISMIKTAR", "SATMALIYET", "VERGI", "KAR"})
        sonuc.addField(QLatin1String(f), u'F');
    resize(900, 600);
}

// Fills the defaults: from 1 January of the session date's year to the session date, with the full
// average as cost method.
void Tfstok_karzarar::mastershow()
{
    const QDate bugun = session().OturumTarihi.date();
    edTarih1->setDate(QDate(bugun.year(), 1, 1));
    edTarih2->setDate(bugun);
    cbMaliyet->setCurrentIndex(0);
    listeHazirla(QString::fromLatin1(kStokKarZararListe));
    u4AlanFormatla(sonuc);
}

KarZararIstegi Tfstok_karzarar::istek() const
{
    KarZararIstegi r;
    r.tarih1 = edTarih1->date();
    r.tarih2 = edTarih2->date();
    r.stokKod1 = edStokKod1->text();
    r.stokKod2 = edStokKod2->text();
    r.grup = edGrup->text();
    r.ok1 = edOk1->text();
    r.ok2 = edOk2->text();
    r.ok3 = edOk3->text();
    r.fOzelKod = edFOzel->text();
    // A combo box without a selection reports -1, which becomes 0, the full average.
    r.maliyet = KarZararMaliyet(std::max(0, cbMaliyet->currentIndex()));
    return r;
}

void Tfstok_karzarar::listeOncesi()
{
    tarihleriIste(edTarih1->date(), edTarih2->date());
}

// Replaces the previous result entirely, reading the window's fields anew on each run. The
// controls are disabled while the rows are swapped, and the cursor then goes to the first row.
void Tfstok_karzarar::SorguAc()
{
    sonuc.DisableControls();
    sonuc.clearRows();
    for (const KarZararSatiri& x : stokKarZarar(dbDeri().connection(), istek()))
        sonuc.appendRow({x.stokKod, x.cinsi, x.sgrup1, x.alisTutar, x.satisTutar, x.alisMiktar, x.satisMiktar,
                         x.satMaliyet, x.vergi, x.kar});
    sonuc.EnableControls();
    sonuc.First();
    kayitSayisiGoster();
}

void Tfstok_karzarar::tbRapor1Click()
{
    baslikSorupYazdir();
}

void Tfstok_karzarar::cxGrid1DblClick()
{
    satirinStokKartiniAc();
}

// mastershow() runs before the window is shown, so it opens with its dates and list already set
// up.
Tfstok_karzarar* stok_karzararAc()
{
    auto* f = new Tfstok_karzarar;
    f->mastershow();
    stokRaporuGoster(*f);
    return f;
}

} // namespace vx
