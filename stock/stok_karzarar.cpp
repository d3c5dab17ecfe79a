#include "stock/stok_karzarar.h"

#include "admin/ortala.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/openroutines.h"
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

#include <QComboBox>
#include <QStringList>
#include <QMdiSubWindow>
#include <QToolButton>

#include <optional>

namespace vx {

namespace {

const char* const kMaliyetler[] = {"Ortalama (Tamamı)", "Ortalama (Tarih Kontrol) ", "Stok Kart Alış Fiyatı"};

// " AND …" on the item: its code range and card codes, each when filled.
QString kalemKosulu(const KarZararIstegi& r, Params& p)
{
    QString sql;
    const auto add = [&](const QString& cond, const QString& name, const QString& value) {
        if (value.trimmed().isEmpty()) return;
        sql += QStringLiteral(" AND ") + cond;
        p.emplace_back(name, value.trimmed());
    };
    add(QStringLiteral("B.STOKKOD >= :SKOD1"), QStringLiteral("SKOD1"), r.stokKod1);
    add(QStringLiteral("B.STOKKOD <= :SKOD2"), QStringLiteral("SKOD2"), r.stokKod2);
    add(QStringLiteral("A.SGRUP1 = :SGRUP1"), QStringLiteral("SGRUP1"), r.grup);
    add(QStringLiteral("A.OK1 = :OK1"), QStringLiteral("OK1"), r.ok1);
    add(QStringLiteral("A.OK2 = :OK2"), QStringLiteral("OK2"), r.ok2);
    add(QStringLiteral("A.OK3 = :OK3"), QStringLiteral("OK3"), r.ok3);
    return sql;
}

} // namespace

std::vector<KarZararSatiri> stokKarZarar(Database& db, const KarZararIstegi& istek)
{
    // One grouped read of the items' invoice lines: the range's sums, and beside them the
    // purchases of any date (or up to the end date) that the averages divide.
    Params p;
    const QString kalem = kalemKosulu(istek, p);
    QStringList donem;
    if (istek.tarih1.isValid()) {
        donem << QStringLiteral("B.TARIH >= :TARIH1");
        p.emplace_back(QStringLiteral("TARIH1"), istek.tarih1.startOfDay());
    }
    if (istek.tarih2.isValid()) {
        donem << QStringLiteral("B.TARIH < :TARIH2");
        p.emplace_back(QStringLiteral("TARIH2"), istek.tarih2.addDays(1).startOfDay());
    }
    if (!istek.fOzelKod.trimmed().isEmpty()) {
        donem << QStringLiteral("B.FOZELKOD = :FOZELKOD");
        p.emplace_back(QStringLiteral("FOZELKOD"), istek.fOzelKod.trimmed());
    }
    const QString l = donem.isEmpty() ? QStringLiteral("1 = 1") : donem.join(QStringLiteral(" AND "));
    QString alis = QStringLiteral("B.GC = 'G' AND B.FISTURU = 'Alış' AND B.FISNO > 0");
    if (istek.maliyet == KarZararMaliyet::OrtalamaTarihKontrol && istek.tarih2.isValid())
        alis += QStringLiteral(" AND B.TARIH < :TARIH2");
    // Each line is classified once (direction, in the range, a purchase the average takes) and
    // summed per item and class; the classes are added up here.
    const QString sql =
        QStringLiteral("SELECT B.STOKKOD, A.CINSI, A.SGRUP1, CASE WHEN B.GC = 'G' THEN 'G' WHEN B.GC = 'C' THEN 'C' ELSE '' END, "
                       "CASE WHEN %1 THEN 1 ELSE 0 END, CASE WHEN %2 THEN 1 ELSE 0 END, SUM(B.NETTUTAR), "
                       "SUM(B.MIKTAR * B.BCARPAN), SUM(B.NETTUTAR / 100 * B.KDV), SUM(B.TUTARTL), MAX(A.GIRFIYAT), "
                       "MAX(A.GIRPCNS) FROM STOKHAR B LEFT JOIN STOK A ON A.STOKKOD = B.STOKKOD WHERE B.KAYNAK = 'F'")
            .arg(l, alis)
        + kalem + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6 ORDER BY 1");
    Query q(db, sql);
    q.bind(p);
    q.exec();
    std::vector<KarZararSatiri> out;
    std::optional<CurrencyConverter> kur;
    if (istek.maliyet == KarZararMaliyet::KartAlisFiyati) kur.emplace(db);
    struct Kalem {
        KarZararSatiri r;
        bool donemde = false;
        double miktar = 0, tutar = 0; // Q and A of the average
        double girFiyat = 0;
        QString girPcns;
    };
    std::optional<Kalem> k;
    const auto bitir = [&] {
        if (!k || !k->donemde) return;
        KarZararSatiri& r = k->r;
        double miktar = k->miktar, tutar = k->tutar;
        if (kur) {
            // The card's price in the local currency at the end date, per one unit.
            miktar = 1;
            tutar = kur->dovizCevir(k->girPcns, session().DovizKodlari[0], istek.tarih2.startOfDay(), k->girFiyat);
        }
        r.satMaliyet = miktar > 0 ? r.satisMiktar * (tutar / miktar) : 0;
        r.kar = r.satisTutar - r.satMaliyet;
        out.push_back(r);
    };
    while (q.next()) {
        const QString kod = q.value(0).toString();
        if (!k || kod != k->r.stokKod) {
            bitir();
            k.emplace();
            k->r.stokKod = kod;
            k->r.cinsi = q.value(1).toString();
            k->r.sgrup1 = q.value(2).toString();
            k->girFiyat = q.value(10).toDouble();
            k->girPcns = q.value(11).toString();
        }
        const QString gc = q.value(3).toString();
        const double tutar = q.value(6).toDouble(), adet = q.value(7).toDouble();
        if (q.value(4).toInt() == 1) {
            k->donemde = true;
            if (gc == QLatin1String("G")) {
                k->r.alisTutar += tutar;
                k->r.alisMiktar += adet;
            } else if (gc == QLatin1String("C")) {
                k->r.satisTutar += tutar;
                k->r.satisMiktar += adet;
                k->r.vergi += q.value(8).toDouble();
            }
        }
        if (q.value(5).toInt() == 1) {
            k->miktar += adet;
            k->tutar += q.value(9).toDouble();
        }
    }
    bitir();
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

    sonuc.addField(QStringLiteral("STOKKOD"), u'V', 30);
    sonuc.addField(QStringLiteral("CINSI"), u'V', 100);
    sonuc.addField(QStringLiteral("SGRUP1"), u'V', 30);
    for (const char* f : {"ALISTUTAR", "SATISTUTAR", "ALISMIKTAR", "SATISMIKTAR", "SATMALIYET", "VERGI", "KAR"})
        sonuc.addField(QLatin1String(f), u'F');
    resize(900, 600);
}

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
    r.maliyet = KarZararMaliyet(std::max(0, cbMaliyet->currentIndex()));
    return r;
}

void Tfstok_karzarar::listeOncesi()
{
    if (edTarih1->date().isValid() && edTarih2->date().isValid()) return;
    u4Mesaj(QStringLiteral("Başlangıç ve bitiş tarihlerini giriniz"), QStringLiteral("Uyarı"), 2);
    throw SilentAbort();
}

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
    QString baslik = windowTitle(), sonucYazi;
    u4InputBox(QStringLiteral("Rapor"), QStringLiteral("Başlık"), baslik, false, false, sonucYazi);
    if (sonucYazi.trimmed().isEmpty()) return;
    formSeams().DBGridYazdir(cxGrid1, sonucYazi, QString());
}

void Tfstok_karzarar::cxGrid1DblClick()
{
    if (sonuc.RecordCount() == 0) return;
    Database& db = dbDeri().connection();
    const QString kod = sonuc.FieldByName(QStringLiteral("STOKKOD")).asString();
    const QString tip =
        db.scalar(QStringLiteral("SELECT STOKTIPI FROM STOK WHERE STOKKOD = :STOKKOD"), {{QStringLiteral("STOKKOD"), kod}})
            .toString();
    stokAcSeam()(false, 0, QStringLiteral("STOKKOD=") + db.dialect().quoteLiteral(kod), QStringLiteral("1"), QString(), tip);
}

Tfstok_karzarar* stok_karzararAc()
{
    auto* f = new Tfstok_karzarar;
    f->mastershow();
    stokRaporuGoster(*f);
    return f;
}

} // namespace vx
