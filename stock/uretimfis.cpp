/*
 * Posts the stock side of a production work order: it turns the order's recipe into transfer,
 * consumption and receipt vouchers and, where asked, into further orders for semi-finished
 * components. hazirla() loads and checks the recipe lines into m_satirlar, swapping short
 * components for alternatives; yaz() then deletes the order's old rows and writes the new ones
 * from that same list, so check and posting agree on the components. Voucher heads go to STKFIS
 * and their lines to STOKHAR, tied by the voucher number. Refusals in hazirla() end in Abort(),
 * while yaz() reports its own failures by throwing, before the joined write is marked done.
 */
#include "stock/uretimfis.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/joinedwrite.h"
#include "core/params.h"
#include "core/u4fiyat.h"
#include "core/u4kontrol.h"
#include "core/u4kur.h"
#include "core/u4numara.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "stock/stokfistip.h"
#include "stock/topluserino.h"

namespace vx {

namespace {

// Padding around the flag is ignored, but the match is exact otherwise: a lower-case "e", an empty
// text or any other letter counts as no.
bool evet(const QString& s)
{
    return s.trimmed() == QLatin1String("E");
}

// A number as the descriptions show it: a whole number without decimals.
QString genelSayi(double v)
{
    // The 'g' format drops trailing zeros, and 15 digits hide binary rounding: 1250.0 gives "1250"
    // and 0.1 + 0.2 gives "0.3". Qt's default of 6 digits would turn 1234567 into "1.23457e+06" in
    // the descriptions.
    return QString::number(v, 'g', 15);
}

// Voucher heads carry the bare day at midnight, whereas their STOKHAR lines keep the order's full
// date and time.
QDateTime gunu(const QDateTime& t)
{
    return QDateTime(t.date(), QTime(0, 0));
}

// Used as the cut-off of the average cost, so that the whole day of the order lies before it and
// not just the hours up to the order's own time.
QDateTime gunSonu(const QDateTime& t)
{
    return QDateTime(t.date(), QTime(23, 59, 59));
}

// An invalid date becomes a null value, so a date the order lacks is also stored as empty in its
// sub work orders.
QVariant tarihDegeri(const QDateTime& t)
{
    return t.isValid() ? QVariant(t) : QVariant();
}

} // namespace

double stokBirimCarpani(Database& db, const QString& stokKod, const QString& birim)
{
    const QVariant v = db.scalar(QStringLiteral("select BCARPAN from STOKBIRIM where STOKKOD=:S and BIRIM=:B"),
                                 {{QStringLiteral("S"), stokKod}, {QStringLiteral("B"), birim}});
    bool ok = false;
    const double c = v.toDouble(&ok);
    // The fallback covers only a null or non-numeric value; a stored 0 is returned as 0.
    return v.isNull() || !ok ? 1.0 : c;
}

// Copies the current record of the data set, so the result no longer depends on where the cursor
// moves afterwards.
IsEmri isEmriOku(const DataSet& d)
{
    const auto s = [&](const char* a) { return d.FieldByName(QLatin1String(a)).asString(); };
    const auto n = [&](const char* a) { return d.FieldByName(QLatin1String(a)).asFloat(); };
    const auto t = [&](const char* a) {
        const Field& f = d.FieldByName(QLatin1String(a));
        // A null date becomes an invalid QDateTime, which tarihDegeri() later turns back into
        // null.
        return f.isNull() ? QDateTime() : f.asDateTime();
    };
    IsEmri e;
    e.urefno = n("UREFNO");
    e.tarih = t("TARIH");
    e.bittarih = t("BITTARIH");
    e.testtestar = t("TESTTESTAR");
    e.testtar = t("TESTTAR");
    e.evrakno = s("EVRAKNO");
    e.kapali = s("KAPALI");
    e.stokkod = s("STOKKOD");
    e.birim = s("BIRIM");
    e.depokod = s("DEPOKOD");
    e.uruncek = s("URUNCEK");
    e.uruncekdepo = s("URUNCEKDEPO");
    e.kullanisle = s("KULLANISLE");
    e.uretisle = s("URETISLE");
    e.altemirisle = s("ALTEMIRISLE");
    e.recetekod = s("RECETEKOD");
    e.aciklama = s("ACIKLAMA");
    e.duzenleyen = s("DUZENLEYEN");
    e.sorumlu = s("SORUMLU");
    e.serino = s("SERINO");
    e.miktar = n("MIKTAR");
    e.rrefnom = n("RREFNOM");
    e.siphno = n("SIPHNO");
    e.prjno = n("PRJNO");
    return e;
}

// The order is copied, but the database is held by reference and must outlive this object. A
// partiMiktari above 0 switches to batch mode, in which a component is posted with one recipe
// quantity instead of being multiplied by the order quantity.
UretimFisleri::UretimFisleri(Database& db, const IsEmri& emir, double partiMiktari)
    : m_db(db), m_emir(emir), m_parti(partiMiktari)
{
}

// Works by UREFNO alone and opens no transaction of its own, so a caller that needs all three
// deletions to stand or fall together must provide one. EMIR rows, sub work orders included, stay
// untouched.
void UretimFisleri::UretimFisleriSil(Database& db, double urefno)
{
    const Params p{{QStringLiteral("UREFNO"), urefno}};
    db.exec(QStringLiteral("DELETE from STOKHAR where UREFNO=:UREFNO"), p);
    db.exec(QStringLiteral("DELETE from STKFIS where UREFNO=:UREFNO"), p);
    db.exec(QStringLiteral("DELETE from STOKHAR_SNO where UREFNO=:UREFNO"), p);
}

// Fills m_satirlar afresh on each call and may change the component codes in it. It writes nothing
// to the database, so an Abort() here leaves the old vouchers as they were.
void UretimFisleri::hazirla()
{
    m_maliyetOrtalama = u4ParamOku(QStringLiteral("URECIKMALIYET")) == QLatin1String("E");
    m_girisMaliyet = u4ParamOku(QStringLiteral("UREGIRMALIYET")) == QLatin1String("E");
    m_yerel = u4ParamOku(QStringLiteral("DOVKOD1"));
    m_satirlar.clear();
    Query q(m_db, QStringLiteral("select RSTOKKOD, ADET, BIRIM, BCARPAN from RECH where RREFNOM=:R and RECETEKOD=:K"
                                 " order by RREFNO"));
    q.bind({{QStringLiteral("R"), m_emir.rrefnom}, {QStringLiteral("K"), m_emir.recetekod}});
    q.exec();
    while (q.next()) {
        Satir s;
        s.stokkod = q.text(QStringLiteral("RSTOKKOD"));
        s.adet = q.value(QStringLiteral("ADET")).toDouble();
        s.birim = q.text(QStringLiteral("BIRIM"));
        bool ok = false;
        s.bcarpan = q.value(QStringLiteral("BCARPAN")).toDouble(&ok);
        // A recipe line without a usable factor counts in the base unit.
        if (!ok || q.value(QStringLiteral("BCARPAN")).isNull()) s.bcarpan = 1;
        m_satirlar << s;
    }
    // Must follow the component rule in UretimHareketiEkle(), or the check would ask for another
    // quantity than is posted. With ADET 2 and an order of 10 it asks for 20; in batch mode it
    // asks for 2.
    const double carpan = m_parti > 0 ? 1 : m_emir.miktar;
    // Stock is checked where it will leave: in the source depot when a transfer comes first,
    // otherwise in the order's own depot.
    const QString depo = evet(m_emir.uruncek) ? m_emir.uruncekdepo : m_emir.depokod;
    // The order number goes along so that the order's earlier vouchers, which yaz() deletes
    // anyway, do not use up the balance when an order is saved again.
    const auto yeterli = [&](const QString& kod, const Satir& s) {
        return u4StokBakiyeKontrolUretim(kod, depo, QString(), m_emir.urefno, s.adet * carpan, s.bcarpan, false);
    };
    // Taken by reference, since an alternative found below replaces the code in the working copy
    // itself.
    for (Satir& s : m_satirlar) {
        if (s.stokkod.trimmed().isEmpty() || s.adet == 0 || s.birim.trimmed().isEmpty()) {
            u4Uyari(QStringLiteral("Reçete hareket bilgilerinde eksik var"));
            Abort();
        }
        QString sonuc;
        u4KodKontrol(QStringLiteral("STOK"), QStringLiteral("STOKKOD"), QString(), QString(), QString(),
                     QStringLiteral("0"), s.stokkod, sonuc);
        // A result of "0" means the component's code was not accepted; the work stops without a
        // message from this method.
        if (sonuc == QLatin1String("0")) Abort();
        // A line posted nowhere (negative) needs no stock.
        if (s.adet < 0 || yeterli(s.stokkod, s)) continue;
        Query a(m_db, QStringLiteral("select STOKKODA1, STOKKODA2, STOKKODA3 from STOK where STOKKOD=:K"));
        a.bind(QStringLiteral("K"), s.stokkod);
        a.exec();
        bool bulundu = false;
        if (a.next()) {
            // Alternatives are tried in card order and the first with enough stock wins; blank
            // slots are skipped. Only the code is replaced, while the unit and quantity remain
            // those of the recipe line.
            for (int i = 0; i < 3 && !bulundu; ++i) {
                const QString alt = a.value(i).toString();
                if (alt.trimmed().isEmpty()) continue;
                if (yeterli(alt, s)) {
                    s.stokkod = alt;
                    bulundu = true;
                }
            }
        }
        if (!bulundu) {
            u4Uyari(QStringLiteral("Yetersiz bakiye, işlem kesildi"));
            Abort();
        }
    }
    // Set only once all lines have passed, so after a first run that aborted, yaz() checks again
    // instead of posting a half-checked list.
    m_hazir = true;
}

// Gives the depot and counter depot of a row. With DEPOKOD "A" and URUNCEKDEPO "B", a transfer's
// "C" row has depot B and counter A, its "G" row depot A and counter B. For other voucher types
// the order's depot applies and the counter depot stays empty.
void UretimFisleri::depolar(const QString& fisTuru, const QString& gc, QString& depo, QString& depoK) const
{
    depo = m_emir.depokod;
    depoK.clear();
    if (fisTuru != fisturu::depoTransfer()) return;
    if (gc == QLatin1String("C")) {
        depo = m_emir.uruncekdepo;
        depoK = m_emir.depokod;
    } else {
        depo = m_emir.depokod;
        depoK = m_emir.uruncekdepo;
    }
}

// Writes one voucher head and returns its number, which the caller hands to each line. It must run
// before the lines, since their FISNO and their description both contain that number. The total
// columns are written as 0.
double UretimFisleri::UretimFisiEkle(const QString& fisTuru, const QString& gc, const QString& aciklama)
{
    const double fisno = u4NumaraAlBag(QStringLiteral("STOKFIS"), QStringLiteral("STKFIS"), QStringLiteral("FISNO"), m_db);
    QString depo, depoK;
    depolar(fisTuru, gc, depo, depoK);
    bool ok = false;
    // A KDV parameter that is not a whole number leaves ok false, and 0 is stored instead.
    const int kdv = u4ParamOku(QStringLiteral("KDV")).trimmed().toInt(&ok);
    const bool transfer = fisTuru == fisturu::depoTransfer();
    m_db.exec(QStringLiteral("insert into STKFIS (FISNO, UREFNO, FISTURU, TARIH, GC, GCOLD, EVRAKNO, ACIKLAMA, MD, KAPALI,"
                             " DEPOKOD, DEPOKODK, FKDV, TOPTUTAR, SISKONTO, FISKONTO, KDVFARK, KDVTOP, GENTOP, GENTOPC,"
                             " DOVKOD) values (:FISNO, :UREFNO, :FISTURU, :TARIH, :GC, :GC, :EVRAKNO, :ACIKLAMA, 'M', :KAPALI,"
                             " :DEPOKOD, :DEPOKODK, :FKDV, 0, 0, 0, 0, 0, 0, 0, :DOVKOD)"),
              {{QStringLiteral("FISNO"), fisno},
               {QStringLiteral("UREFNO"), m_emir.urefno},
               {QStringLiteral("FISTURU"), fisTuru},
               {QStringLiteral("TARIH"), gunu(m_emir.tarih)},
               {QStringLiteral("GC"), gc},
               {QStringLiteral("EVRAKNO"), m_emir.evrakno},
               {QStringLiteral("ACIKLAMA"), aciklama},
               {QStringLiteral("KAPALI"), m_emir.kapali},
               {QStringLiteral("DEPOKOD"), depo},
               {QStringLiteral("DEPOKODK"), transfer ? QVariant(depoK) : QVariant()},
               {QStringLiteral("FKDV"), ok ? kdv : 0},
               {QStringLiteral("DOVKOD"), m_yerel}});
    return fisno;
}

// Writes one STOKHAR row and returns its REFNO, which yaz() needs to link the second half of a
// transfer and the serial numbers. bazMiktar is the quantity per product unit; urunSatiri marks
// the receipt of the product itself.
double UretimFisleri::UretimHareketiEkle(const QString& stokKod, const QString& birim, const QString& fisTuru,
                                  const QString& gc, double fisno, double refnok, double bazMiktar, double fiyat,
                                  const QString& dovkod, const QString& aciklama, bool urunSatiri)
{
    const double refno = u4NumaraAlBag(QStringLiteral("SHREFNO"), QStringLiteral("STOKHAR"), QStringLiteral("REFNO"), m_db);
    QString depo, depoK;
    depolar(fisTuru, gc, depo, depoK);
    const bool parti = m_parti > 0;
    // Order of 10, ADET 2: normally a component gets 10 * 2 = 20. In batch mode a component gets 1
    // * 2 = 2, while the product row still gets 10 * 1 = 10.
    const double q = parti && !urunSatiri ? 1 : m_emir.miktar;
    const double b = parti && urunSatiri ? 1 : bazMiktar;
    const double miktar = q * b;
    // A card without a currency is priced in the local one, so a rate is never looked up for a
    // blank code.
    const QString dov = dovkod.trimmed().isEmpty() ? m_yerel : dovkod;
    const double kur = u4KurOku(dov, m_emir.tarih);
    Query ins(m_db, QStringLiteral(
        "insert into STOKHAR (REFNO, REFNOK, UREFNO, SIPHNO, PRJNO, MD, FISNO, FISTURU, GC, TARIH, DEPOKOD, DEPOKODK,"
        " STOKKOD, BIRIM, ACIKLAMA, BCARPAN, MIKTAR, DOVKOD, DOVKUR, FIYAT, NETFIYATD, NETFIYAT, TUTAR, NETTUTARD,"
        " TUTARTL, NETTUTAR, KDV, ISKONTO, ISKONTO2, ISKONTO3, INDIRIM, INDIRIMD, HASARLI, KAYNAK)"
        " values (:REFNO, :REFNOK, :UREFNO, :SIPHNO, :PRJNO, 'M', :FISNO, :FISTURU, :GC, :TARIH, :DEPOKOD, :DEPOKODK,"
        " :STOKKOD, :BIRIM, :ACIKLAMA, :BCARPAN, :MIKTAR, :DOVKOD, :DOVKUR, :FIYAT, :FIYAT, :NETFIYAT, :TUTAR, :TUTAR,"
        " :TUTARTL, :TUTARTL, 0, 0, 0, 0, 0, 0, 'H', 'U')"));
    // FIYAT and TUTAR stay in the row's currency, NETFIYAT and TUTARTL are multiplied by the rate.
    // Price 5, quantity 20 and rate 30 give TUTAR 100, NETFIYAT 150 and TUTARTL 3000. BCARPAN is
    // read for the code actually posted, which may be an alternative.
    ins.bind({{QStringLiteral("REFNO"), refno},
              {QStringLiteral("REFNOK"), refnok},
              {QStringLiteral("UREFNO"), m_emir.urefno},
              {QStringLiteral("SIPHNO"), m_emir.siphno},
              {QStringLiteral("PRJNO"), m_emir.prjno},
              {QStringLiteral("FISNO"), fisno},
              {QStringLiteral("FISTURU"), fisTuru},
              {QStringLiteral("GC"), gc},
              {QStringLiteral("TARIH"), m_emir.tarih},
              {QStringLiteral("DEPOKOD"), depo},
              {QStringLiteral("DEPOKODK"), fisTuru == fisturu::depoTransfer() ? QVariant(depoK) : QVariant()},
              {QStringLiteral("STOKKOD"), stokKod},
              {QStringLiteral("BIRIM"), birim},
              {QStringLiteral("ACIKLAMA"), aciklama},
              {QStringLiteral("BCARPAN"), stokBirimCarpani(m_db, stokKod, birim)},
              {QStringLiteral("MIKTAR"), miktar},
              {QStringLiteral("DOVKOD"), dov},
              {QStringLiteral("DOVKUR"), kur},
              {QStringLiteral("FIYAT"), fiyat},
              {QStringLiteral("NETFIYAT"), fiyat * kur},
              {QStringLiteral("TUTAR"), fiyat * miktar},
              {QStringLiteral("TUTARTL"), fiyat * miktar * kur}});
    ins.exec();
    return refno;
}

// Depending on URECIKMALIYET, the price is the average cost up to the end of the order's day or
// the card's purchase price. An item without a card yields price 0 and no currency.
UretimFisleri::Fiyat UretimFisleri::bilesenFiyati(const QString& stokKod)
{
    Query q(m_db, QStringLiteral("select GIRFIYAT, GIRPCNS from STOK where STOKKOD=:K"));
    q.bind(QStringLiteral("K"), stokKod);
    q.exec();
    Fiyat f;
    if (!q.next()) return f;
    // Has to be set before the price, because the average cost is asked for in this currency.
    f.dovkod = q.text(QStringLiteral("GIRPCNS"));
    f.fiyat = m_maliyetOrtalama
                  ? u4OrtalamaMaliyet(stokKod, QString(), QString(), f.dovkod, gunSonu(m_emir.tarih), false)
                  : q.value(QStringLiteral("GIRFIYAT")).toDouble();
    return f;
}

// Runs in a fixed order: old rows out, transfer, consumption, receipt, sub work orders. The
// receipt can only be priced after the consumption has been added up.
void UretimFisleri::yaz()
{
    if (!m_hazir) hazirla();
    JoinedWrite yazim(m_db, QStringLiteral("UretimFisleriOlustur"));
    m_altEmirler.clear();
    // Must come before the first insert: the new rows carry the same UREFNO and would be deleted
    // with the old ones.
    UretimFisleriSil(m_db, m_emir.urefno);
    const QString recete = m_emir.recetekod;
    // Shared by the row count and both posting loops, which must skip the same lines.
    const auto postalanir = [](const Satir& s) { return !s.stokkod.trimmed().isEmpty() && s.adet > 0; };

    // The product's card, and the voucher lines' numbers drawn in one step.
    Query u(m_db, QStringLiteral("select GIRFIYAT, GIRPCNS from STOK where STOKKOD=:K"));
    u.bind(QStringLiteral("K"), m_emir.stokkod);
    u.exec();
    const bool urunVar = u.next();
    const double urunFiyat = urunVar ? u.value(QStringLiteral("GIRFIYAT")).toDouble() : 0;
    const QString urunDoviz = urunVar ? u.text(QStringLiteral("GIRPCNS")) : QString();
    // Counts the STOKHAR rows written below: two per component for a transfer, one for
    // consumption, one for the receipt. Three posted components with all three flags on give 3 * 3
    // + 1 = 10. A new kind of row must be added here too.
    int satirSayisi = 0;
    for (const Satir& s : m_satirlar)
        if (postalanir(s)) satirSayisi += (evet(m_emir.uruncek) ? 2 : 0) + (evet(m_emir.kullanisle) ? 1 : 0);
    if (evet(m_emir.uretisle)) ++satirSayisi;
    std::optional<NumberBlock> numaralar;
    if (satirSayisi > 1)
        numaralar.emplace(QStringLiteral("SHREFNO"), QStringLiteral("STOKHAR"), QStringLiteral("REFNO"), satirSayisi, m_db);

    // Each component is priced once per run, so its transfer and consumption rows carry the same
    // price even though rows are inserted in between.
    QHash<QString, Fiyat> fiyatlar;
    const auto fiyatOf = [&](const QString& kod) {
        auto it = fiyatlar.constFind(kod);
        if (it == fiyatlar.constEnd()) it = fiyatlar.insert(kod, bilesenFiyati(kod));
        // Returned by value, since a later insert may rehash the table and move its entries.
        return *it;
    };

    // One voucher holds both halves of the transfer. The "C" row goes first because its REFNO is
    // stored as REFNOK in the matching "G" row.
    if (evet(m_emir.uruncek)) {
        const QString tur = fisturu::depoTransfer();
        const double fisno = UretimFisiEkle(tur, QStringLiteral("C"), QString());
        const QString aciklama = genelSayi(fisno) + QStringLiteral(" nolu depo transfer fişi (") + recete + u')';
        for (const Satir& s : m_satirlar) {
            if (!postalanir(s)) continue;
            const Fiyat f = fiyatOf(s.stokkod);
            const double cikis = UretimHareketiEkle(s.stokkod, s.birim, tur, QStringLiteral("C"), fisno, 0, s.adet, f.fiyat,
                                             f.dovkod, aciklama, false);
            UretimHareketiEkle(s.stokkod, s.birim, tur, QStringLiteral("G"), fisno, cikis, s.adet, f.fiyat, f.dovkod, aciklama,
                        false);
        }
    }

    // The receipt's price from the consumption: the lines' amounts in the product's currency.
    double tuketimTutari = 0;
    // Tells "nothing consumed" apart from a consumption whose amount happens to be 0.
    bool tuketimVar = false;
    if (evet(m_emir.kullanisle)) {
        const QString tur = fisturu::uretimIslem();
        const double fisno = UretimFisiEkle(tur, QStringLiteral("C"), QStringLiteral("Üretime çıkış"));
        const QString aciklama = genelSayi(fisno) + QStringLiteral(" nolu üretime çıkış fişi (") + recete + u')';
        // The same component multiplier as in UretimHareketiEkle(), so the total summed here
        // belongs to the quantities posted.
        const double q = m_parti > 0 ? 1 : m_emir.miktar;
        for (const Satir& s : m_satirlar) {
            if (!postalanir(s)) continue;
            const Fiyat f = fiyatOf(s.stokkod);
            UretimHareketiEkle(s.stokkod, s.birim, tur, QStringLiteral("C"), fisno, 0, s.adet, f.fiyat, f.dovkod, aciklama, false);
            // Components may be priced in different currencies, so each amount is converted to the
            // product's currency before it is added.
            tuketimTutari += u4DovizCevir(f.dovkod, urunDoviz, true, m_emir.tarih, f.fiyat * q * s.adet, 0, 0, 0, 0);
            tuketimVar = true;
        }
    }

    if (evet(m_emir.uretisle)) {
        const QString tur = fisturu::uretimIslem();
        // The receipt's unit comes from the recipe head, not from the order.
        const QVariant birim = m_db.scalar(QStringLiteral("select BIRIM from RECM where RREFNOM=:R and RECETEKOD=:K"),
                                           {{QStringLiteral("R"), m_emir.rrefnom}, {QStringLiteral("K"), recete}});
        double fiyat = urunFiyat;
        // With UREGIRMALIYET on, the price is the consumption spread over the order quantity:
        // amounts of 300 and 200 for 10 pieces give 50. Without consumption, or with quantity 0,
        // it is 0, which also avoids the division. Otherwise the card's price stands.
        if (m_girisMaliyet) fiyat = tuketimVar && m_emir.miktar != 0 ? tuketimTutari / m_emir.miktar : 0;
        const double fisno = UretimFisiEkle(tur, QStringLiteral("G"), QStringLiteral("Üretimden giriş"));
        const QString aciklama = genelSayi(fisno) + QStringLiteral(" nolu üretimden giriş fişi (") + recete + u')';
        // The base quantity of 1 makes this row's MIKTAR equal to the order quantity.
        const double refno = UretimHareketiEkle(m_emir.stokkod, birim.toString(), tur, QStringLiteral("G"), fisno, 0, 1, fiyat,
                                         urunDoviz, aciklama, true);
        // Serial numbers are tied to the receipt row through refno, so they can only be saved
        // after it. Both data sets must be set; a failed save throws and yazim.done() is not
        // reached.
        if (seriTampon && seriSahibi
            && !topluserinoKaydet(QStringLiteral("UREFNO"), *seriTampon, *seriSahibi, false, refno))
            throw UretimHatasi(QStringLiteral("Seri numaraları kaydedilemedi"));
    }

    // The visited set and the counter are reset here and not in the recursion, because they have
    // to span the whole recipe tree.
    if (altEmirEtkin && evet(m_emir.altemirisle)) {
        m_ziyaret.clear();
        m_altSayac = 0;
        YariMamulEmirOlustur(recete, m_emir.stokkod, 0, QString(), m_emir.miktar, m_emir.birim);
    }
    yazim.done();
}

// Walks the recipe depth first and writes the order for an item after those of its components.
// Product P needs 2 A, and A needs 3 B: for 10 P, B is written first with 10 * 2 * 3 = 60, then A
// with 20. ustNo and ustKod describe the recipe line that led here and serve only the error text.
void UretimFisleri::YariMamulEmirOlustur(const QString& receteKod, const QString& stokKod, double ustNo,
                                         const QString& ustKod, double miktar, const QString& birim)
{
    // The lines of this recipe whose component has an active recipe of its own.
    struct AltSatir {
        double rrefnom = 0, adet = 0;
        QString stokkod, rstokkod, birim, ymRecete;
        int receteSayisi = 0;
    };
    // Lines are collected first and the query ends with its block, so it is not left open during
    // the recursion and the inserts.
    QList<AltSatir> altlar;
    {
        Query q(m_db, QStringLiteral(
            "select H.RREFNOM, H.STOKKOD, H.RSTOKKOD, H.ADET, H.BIRIM,"
            " (select min(M.RECETEKOD) from RECM M where M.STOKKOD=H.RSTOKKOD and M.AKTIF='E') as YMRECETEKOD,"
            " (select count(*) from RECM M where M.STOKKOD=H.RSTOKKOD and M.AKTIF='E') as RECETESAYISI"
            " from RECH H where H.AKTIF='E' and H.STOKKOD=:S and H.RECETEKOD=:R"
            " and exists (select 1 from RECM M where M.STOKKOD=H.RSTOKKOD and M.AKTIF='E') order by H.RREFNO"));
        q.bind({{QStringLiteral("S"), stokKod}, {QStringLiteral("R"), receteKod}});
        q.exec();
        while (q.next()) {
            AltSatir a;
            a.rrefnom = q.value(QStringLiteral("RREFNOM")).toDouble();
            a.stokkod = q.text(QStringLiteral("STOKKOD"));
            a.rstokkod = q.text(QStringLiteral("RSTOKKOD"));
            a.adet = q.value(QStringLiteral("ADET")).toDouble();
            a.birim = q.text(QStringLiteral("BIRIM"));
            a.ymRecete = q.text(QStringLiteral("YMRECETEKOD"));
            a.receteSayisi = q.value(QStringLiteral("RECETESAYISI")).toInt();
            altlar << a;
        }
    }
    for (const AltSatir& a : altlar) {
        // Lines without a positive quantity order nothing, as in the postings; they also skip the
        // recipe checks below.
        if (a.adet <= 0) continue;
        // The query picks the lowest recipe code, which is a sound choice only when there is just
        // one active recipe; with more, the user has to decide.
        if (a.receteSayisi > 1)
            throw UretimHatasi(QStringLiteral("\"") + a.rstokkod
                               + QStringLiteral("\" yarı mamulünün birden fazla aktif reçetesi var"));
        const QString anahtar = a.rstokkod.trimmed().toUpper();
        // Stops endless recursion when a recipe leads back to itself. Codes are not removed on the
        // way back, so a component may occur only once in the whole tree, and a second branch
        // using it is refused as well.
        if (m_ziyaret.contains(anahtar))
            throw UretimHatasi(QStringLiteral("Hatalı reçete :   ") + genelSayi(ustNo) + QStringLiteral("  -  ") + ustKod);
        m_ziyaret.insert(anahtar);
        YariMamulEmirOlustur(a.ymRecete, a.rstokkod, a.rrefnom, a.stokkod, miktar * a.adet, a.birim);
    }
    // The top level stands for the order already being saved, so it gets no sub order of its own.
    if (stokKod == m_emir.stokkod) return;
    ++m_altSayac;
    const double urefno = u4NumaraAlBag(QStringLiteral("EMIR"), QStringLiteral("EMIR"), QStringLiteral("UREFNO"), m_db);
    const QVariant rrefnom = m_db.scalar(QStringLiteral("select RREFNOM from RECM where RECETEKOD=:R and AKTIF='E'"),
                                         {{QStringLiteral("R"), receteKod}});
    // Sub orders number the main document: "F12" gives "F12-1" and "F12-2" in the order written. A
    // blank number stays blank rather than becoming "-1".
    const QString evrak = m_emir.evrakno.trimmed().isEmpty()
                              ? QString()
                              : m_emir.evrakno + u'-' + QString::number(m_altSayac);
    // The three posting flags and KAPALI start as 'H', so a sub order begins open and with no
    // vouchers requested; only ALTEMIRISLE is 'E'.
    m_db.exec(QStringLiteral("insert into EMIR (UREFNO, TARIH, BITTARIH, DEPOKOD, SIPHNO, ACIKLAMA, DUZENLEYEN, SORUMLU,"
                             " SERINO, TESTTESTAR, TESTTAR, STOKKOD, RECETEKOD, RREFNOM, MIKTAR, EVRAKNO, BIRIM, URUNCEK,"
                             " URETISLE, KULLANISLE, KAPALI, ALTEMIRISLE) values (:UREFNO, :TARIH, :BITTARIH, :DEPOKOD,"
                             " :SIPHNO, :ACIKLAMA, :DUZENLEYEN, :SORUMLU, :SERINO, :TESTTESTAR, :TESTTAR, :STOKKOD,"
                             " :RECETEKOD, :RREFNOM, :MIKTAR, :EVRAKNO, :BIRIM, 'H', 'H', 'H', 'H', 'E')"),
              {{QStringLiteral("UREFNO"), urefno},
               {QStringLiteral("TARIH"), tarihDegeri(m_emir.tarih)},
               {QStringLiteral("BITTARIH"), tarihDegeri(m_emir.bittarih)},
               {QStringLiteral("DEPOKOD"), m_emir.depokod},
               {QStringLiteral("SIPHNO"), m_emir.siphno},
               {QStringLiteral("ACIKLAMA"), m_emir.aciklama},
               {QStringLiteral("DUZENLEYEN"), m_emir.duzenleyen},
               {QStringLiteral("SORUMLU"), m_emir.sorumlu},
               {QStringLiteral("SERINO"), m_emir.serino},
               {QStringLiteral("TESTTESTAR"), tarihDegeri(m_emir.testtestar)},
               {QStringLiteral("TESTTAR"), tarihDegeri(m_emir.testtar)},
               {QStringLiteral("STOKKOD"), stokKod},
               {QStringLiteral("RECETEKOD"), receteKod},
               {QStringLiteral("RREFNOM"), rrefnom.isNull() ? QVariant(0.0) : rrefnom},
               {QStringLiteral("MIKTAR"), miktar},
               {QStringLiteral("EVRAKNO"), evrak},
               {QStringLiteral("BIRIM"), birim}});
    m_altEmirler << urefno;
}

} // namespace vx
