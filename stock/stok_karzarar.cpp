#include "stock/stok_karzarar.h"

#include "admin/ortala.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/db/turkish.h"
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
#include <QHash>
#include <QMdiSubWindow>
#include <QToolButton>

namespace vx {

namespace {

QString upper(const QString& s)
{
    return turkishUpper(s).trimmed();
}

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
    Params p;
    QString kosul = kalemKosulu(istek, p);
    const Params kalemParams = p;
    const QString kalemKosul = kosul;
    if (istek.tarih1.isValid()) {
        kosul += QStringLiteral(" AND B.TARIH >= :TARIH1");
        p.emplace_back(QStringLiteral("TARIH1"), istek.tarih1.startOfDay());
    }
    if (istek.tarih2.isValid()) {
        kosul += QStringLiteral(" AND B.TARIH < :TARIH2");
        p.emplace_back(QStringLiteral("TARIH2"), istek.tarih2.addDays(1).startOfDay());
    }
    if (!istek.fOzelKod.trimmed().isEmpty()) {
        kosul += QStringLiteral(" AND B.FOZELKOD = :FOZELKOD");
        p.emplace_back(QStringLiteral("FOZELKOD"), istek.fOzelKod.trimmed());
    }
    std::vector<KarZararSatiri> out;
    QHash<QString, size_t> sira;
    QHash<QString, std::pair<double, QString>> kartFiyati;
    {
        Query q(db, QStringLiteral("SELECT B.STOKKOD, A.CINSI, A.SGRUP1, "
                                   "SUM(CASE WHEN B.GC = 'G' THEN B.NETTUTAR ELSE 0 END), "
                                   "SUM(CASE WHEN B.GC = 'C' THEN B.NETTUTAR ELSE 0 END), "
                                   "SUM(CASE WHEN B.GC = 'G' THEN B.MIKTAR * B.BCARPAN ELSE 0 END), "
                                   "SUM(CASE WHEN B.GC = 'C' THEN B.MIKTAR * B.BCARPAN ELSE 0 END), "
                                   "SUM(CASE WHEN B.GC = 'C' THEN B.NETTUTAR / 100 * B.KDV ELSE 0 END), "
                                   "MAX(A.GIRFIYAT), MAX(A.GIRPCNS) "
                                   "FROM STOKHAR B LEFT JOIN STOK A ON A.STOKKOD = B.STOKKOD WHERE B.KAYNAK = 'F'")
                        + kosul + QStringLiteral(" GROUP BY B.STOKKOD, A.CINSI, A.SGRUP1 ORDER BY B.STOKKOD"));
        q.bind(p);
        q.exec();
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
            kartFiyati.insert(upper(r.stokKod), {q.value(8).toDouble(), q.value(9).toString()});
            sira.insert(upper(r.stokKod), out.size());
            out.push_back(r);
        }
    }

    // Unit costs: Q and A of every item at once.
    QHash<QString, std::pair<double, double>> birim; // Q, A
    if (istek.maliyet == KarZararMaliyet::KartAlisFiyati) {
        CurrencyConverter kur(db);
        const QDateTime bit = istek.tarih2.startOfDay();
        for (auto it = kartFiyati.cbegin(); it != kartFiyati.cend(); ++it)
            birim.insert(it.key(), {1, kur.dovizCevir(it->second, session().DovizKodlari[0], bit, it->first)});
    } else if (!out.empty()) {
        Params ap = kalemParams;
        QString sql = QStringLiteral("SELECT B.STOKKOD, SUM(B.MIKTAR * B.BCARPAN), SUM(B.TUTARTL) FROM STOKHAR B "
                                     "LEFT JOIN STOK A ON A.STOKKOD = B.STOKKOD WHERE B.KAYNAK = 'F' AND B.GC = 'G' "
                                     "AND B.FISTURU = 'Alış' AND B.FISNO > 0")
                      + kalemKosul;
        if (istek.maliyet == KarZararMaliyet::OrtalamaTarihKontrol && istek.tarih2.isValid()) {
            sql += QStringLiteral(" AND B.TARIH < :TARIH2");
            ap.emplace_back(QStringLiteral("TARIH2"), istek.tarih2.addDays(1).startOfDay());
        }
        Query q(db, sql + QStringLiteral(" GROUP BY B.STOKKOD"));
        q.bind(ap);
        q.exec();
        while (q.next()) {
            auto& e = birim[upper(q.value(0).toString())];
            e.first += q.value(1).toDouble();
            e.second += q.value(2).toDouble();
        }
    }
    for (KarZararSatiri& r : out) {
        const auto [miktar, tutar] = birim.value(upper(r.stokKod), {0, 0});
        r.satMaliyet = miktar > 0 ? r.satisMiktar * (tutar / miktar) : 0;
        r.kar = r.satisTutar - r.satMaliyet;
    }
    return out;
}

// --- The window ------------------------------------------------------------------------

Tfstok_karzarar::Tfstok_karzarar(QWidget* parent)
    : StokSorguListeFormu("Tfstok_karzarar", QStringLiteral("Stok Kar Zarar Listesi"), QStringLiteral("Excel Dökümü"), false,
                          QStringLiteral("         Çıkış        "), parent)
{
    tbExcel->setObjectName(QStringLiteral("tbRapor2"));
    const auto okod = [](const char* falan) {
        return QueryLookup{.table = QStringLiteral("OKOD"), .key = QStringLiteral("OKOD"),
                           .filter = QStringLiteral("FALAN='%1'").arg(QLatin1String(falan))};
    };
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
    if (auto* menu = qobject_cast<Tfmenu*>(fmenu)) {
        menu->addMdiChild(f)->resize(f->size());
    } else {
        f->show();
    }
    ortala(*f);
    return f;
}

} // namespace vx
