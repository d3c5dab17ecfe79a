/*
 * Works out how many days, on average, one unit of a stock item takes to sell in a period, leaving
 * out the days without stock. One query lists the cards, a second feeds their movements in date
 * order to one accumulator per card, and the results are copied into rows. The window takes its
 * criteria from the edits, fills an in-memory table from those rows and shows it in the grid.
 */
#include "stock/rapstokortsatsure.h"

#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "framework/formregistry.h"
#include "core/queryfilter.h"
#include "core/session.h"
#include "core/u4yetki.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "core/ui/u4inputbox.h"
#include "framework/datagrid.h"
#include "framework/dblookupedit.h"
#include "framework/formseams.h"
#include "framework/unboundedits.h"

#include <QToolButton>

#include <cmath>

namespace vx {

// Needs the movements in date order, since gaps are measured from one call to the next. If stock
// ran out on 10 March and the next in is on 15 March, bosluk grows by 5.
void SatisSuresiHesabi::hareket(const QDate& tarih, double miktar, bool cikisMi)
{
    if (m_bitti && !cikisMi) {
        bosluk += int(m_bittigi.daysTo(tarih));
        m_bitti = false;
    }
    // The period's ends only ever widen to take in a movement; they are not narrowed to the first
    // and last movement.
    if (tarih < baslangic) baslangic = tarih;
    if (cikisMi) cikis += miktar;
    else giris += miktar;
    // Exactly as many in as out: the stock ran out on this day; an out while it is out
    // does not end the gap, only the next in does.
    if (giris == cikis) {
        m_bitti = true;
        m_bittigi = tarih;
    }
    if (tarih > bitis) bitis = tarih;
}

// With 90 days in stock and 40 units out the result is 2.25. Halves go to even, so 1 day over 8
// units, 0.125, gives 0.12.
double SatisSuresiHesabi::sure() const
{
    const double gunler = gun();
    const double t = cikis != 0 ? gunler / cikis : gunler;
    return std::nearbyint(t * 100) / 100; // the default rounding mode takes halves to even
}

// Every selected card gets a row, with or without movements. The rows come back in STOKKOD order.
std::vector<OrtSatisSuresiSatiri> ortalamaSatisSuresi(Database& db, const OrtSatisSuresiIstegi& istek)
{
    QueryFilter kart;
    kart.ends(QStringLiteral("S.STOKKOD"), QStringLiteral("SKOD1"), QStringLiteral("SKOD2"), istek.stokKod1, istek.stokKod2);
    kart.equals(QStringLiteral("S.SGRUP1"), QStringLiteral("SGRUP1"), istek.grup.trimmed());
    kart.equals(QStringLiteral("S.OK1"), QStringLiteral("OK1"), istek.ok1.trimmed());
    kart.equals(QStringLiteral("S.OK2"), QStringLiteral("OK2"), istek.ok2.trimmed());
    kart.equals(QStringLiteral("S.OK3"), QStringLiteral("OK3"), istek.ok3.trimmed());

    std::vector<OrtSatisSuresiSatiri> out;
    std::vector<SatisSuresiHesabi> hesap;
    // Maps a stock code to its index, which is the same in out and hesap because both grow
    // together in the loop below.
    QHash<QString, int> yer;
    {
        Query q(db, QStringLiteral("SELECT S.STOKKOD, S.CINSI FROM STOK S WHERE 1 = 1") + kart.sql
                        + QStringLiteral(" ORDER BY S.STOKKOD"));
        q.bind(kart.params);
        q.exec();
        while (q.next()) {
            OrtSatisSuresiSatiri r;
            r.stokKod = q.value(0).toString();
            r.cinsi = q.value(1).toString();
            yer.insert(r.stokKod, int(out.size()));
            out.push_back(r);
            hesap.emplace_back(istek.tarih1, istek.tarih2);
        }
    }

    // The movement query starts from the card filter and adds the dates. Both statements must
    // therefore keep the alias S for STOK.
    QueryFilter har = kart;
    har.dates(QStringLiteral("H.TARIH"), QStringLiteral("TARIH1"), QStringLiteral("TARIH2"), istek.tarih1, istek.tarih2);
    Query q(db, QStringLiteral("SELECT S.STOKKOD, H.TARIH, H.MIKTAR * H.BCARPAN, H.GC FROM STOKHAR H"
                               " JOIN STOK S ON S.STOKKOD = H.STOKKOD WHERE 1 = 1")
                    + har.sql + QStringLiteral(" ORDER BY H.STOKKOD, H.TARIH, H.REFNO"));
    q.bind(har.params);
    q.setStreaming(true);
    q.exec();
    while (q.next()) {
        const auto it = yer.constFind(q.value(0).toString());
        // A card that the first query did not return has no accumulator, so its movement is passed
        // over.
        if (it == yer.constEnd()) continue;
        const QVariant t = q.value(1);
        // The date may arrive as text or as a date-time. The time of day is dropped, so gaps are
        // counted in whole days.
        const QDate tarih = (t.typeId() == QMetaType::QString ? parseDateText(t.toString()) : t.toDateTime()).date();
        // Only "C" counts as an out; any other GC value is added to the ins.
        hesap[*it].hareket(tarih, q.value(2).toDouble(), q.value(3).toString() == QLatin1String("C"));
    }

    for (size_t i = 0; i < out.size(); ++i) {
        const SatisSuresiHesabi& h = hesap[i];
        const double sure = h.sure();
        // The time is 0 when no days are left or when the ratio rounds away: 30 days over 10000
        // units is 0.003, which becomes 0.00. Such a row keeps hesaplandi false.
        if (sure == 0) continue;
        OrtSatisSuresiSatiri& r = out[i];
        r.hesaplandi = true;
        r.ftc = h.cikis;
        r.fgun = h.gun();
        r.fsure = sure;
        r.faragun = h.bosluk;
        r.basTar = h.baslangic;
        r.bitTar = h.bitis;
    }
    return out;
}

// --- The window ------------------------------------------------------------------------

Tfrapstokortsatsure::Tfrapstokortsatsure(QWidget* parent)
    : StokSorguListeFormu("frapstokortsatsure", QStringLiteral("Stokların Ortalama Satış Süresi"),
                          QStringLiteral("Excel Dökümü"), false, QStringLiteral("         Çıkış        "), parent)
{
    tbExcel->setObjectName(QStringLiteral("tbRapor2"));
    const auto okod = stokOzelKodArama;
    std::tie(edTarih1, edTarih2) = panel->addDates(QStringLiteral("Tarih"), "edTarih1", "edTarih2");
    std::tie(edStokKod1, edStokKod2) = panel->addRange(QStringLiteral("Stok Kodu"), "edStokKod1", "edStokKod2",
                                                       {.table = QStringLiteral("STOK"), .key = QStringLiteral("STOKKOD")});
    edGrup = panel->addCode(QStringLiteral("Stok Grubu"), "edGrup", okod("SGRUP"));
    edOk1 = panel->addCode(QStringLiteral("Özel Kod 1"), "edOk1", okod("STOK"));
    edOk2 = panel->addCode(QStringLiteral("Özel Kod 2"), "edOk2", okod("STOK2"));
    edOk3 = panel->addCode(QStringLiteral("Özel Kod 3"), "edOk3", okod("STOK3"));

    // The order of these fields is the order of the values that surehesap passes to appendRow;
    // change both together.
    sonuc.addField(QStringLiteral("STOKKOD"), u'V', 30);
    sonuc.addField(QStringLiteral("CINSI"), u'V', 255);
    sonuc.addField(QStringLiteral("BASTAR"), u'D');
    sonuc.addField(QStringLiteral("BITTAR"), u'D');
    for (const char* f : {"FTC", "FGUN", "FSURE", "FARAGUN"}) sonuc.addField(QLatin1String(f), u'F');
    sonuc.FieldByName(QStringLiteral("FSURE")).DisplayFormat = QStringLiteral(",0.00");
    for (const char* f : {"FGUN", "FARAGUN"}) sonuc.FieldByName(QLatin1String(f)).DisplayFormat = QStringLiteral(",0");
    resize(860, 560);
}

// Starts with the period from 1 January of the session date's year up to the session date.
void Tfrapstokortsatsure::FormShow()
{
    const QDate bugun = session().OturumTarihi.date();
    edTarih1->setDate(QDate(bugun.year(), 1, 1));
    edTarih2->setDate(bugun);
    listeHazirla(QString::fromLatin1(kOrtSatSureListe));
}

OrtSatisSuresiIstegi Tfrapstokortsatsure::istek() const
{
    OrtSatisSuresiIstegi r;
    r.tarih1 = edTarih1->date();
    r.tarih2 = edTarih2->date();
    r.stokKod1 = edStokKod1->text();
    r.stokKod2 = edStokKod2->text();
    r.grup = edGrup->text();
    r.ok1 = edOk1->text();
    r.ok2 = edOk2->text();
    r.ok3 = edOk3->text();
    return r;
}

void Tfrapstokortsatsure::listeOncesi()
{
    tarihleriIste(edTarih1->date(), edTarih2->date());
}

// Rebuilds the whole table while its controls are disabled. A card without a computed time still
// gets a row, with six empty values after its code and name.
void Tfrapstokortsatsure::surehesap()
{
    sonuc.DisableControls();
    sonuc.clearRows();
    for (const OrtSatisSuresiSatiri& x : ortalamaSatisSuresi(dbDeri().connection(), istek())) {
        if (!x.hesaplandi) {
            sonuc.appendRow({x.stokKod, x.cinsi, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
            continue;
        }
        sonuc.appendRow({x.stokKod, x.cinsi, QDateTime(x.basTar, QTime(0, 0)), QDateTime(x.bitTar, QTime(0, 0)), x.ftc,
                         x.fgun, x.fsure, x.faragun});
    }
    sonuc.EnableControls();
    sonuc.First();
}

// The rows must be filled first, because the record count is shown from them.
void Tfrapstokortsatsure::SorguAc()
{
    surehesap();
    kayitSayisiGoster();
}

void Tfrapstokortsatsure::tbRapor1Click()
{
    baslikSorupYazdir();
}

// Opens the stock card of the current row, if there is one and the user has the right to the stock
// card module.
void Tfrapstokortsatsure::cxGrid1DblClick()
{
    if (sonuc.RecordCount() == 0) return;
    if (!u4ModulYetkiKontrol(QStringLiteral("M_STOK_KARTLARI"), false)) return;
    openDeclaredForm(QStringLiteral("Tfstokbilgi"), {.kod = sonuc.FieldByName(QStringLiteral("STOKKOD")).asString()});
}

} // namespace vx
