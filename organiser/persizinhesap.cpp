#include "organiser/persizinhesap.h"

#include "core/dataset/dataset.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/db/transaction.h"
#include "core/db/turkish.h"
#include "core/u4kilit.h"
#include "core/u4numara.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace vx {

namespace {

const QString kTablo = QStringLiteral("PERSIZIN");

QDateTime saat(int h, int m)
{
    return QDateTime(QDate(1899, 12, 30), QTime(h, m));
}

QDate tarihOf(const QVariant& v)
{
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QDate) return v.toDate();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    const QDateTime dt = QDateTime::fromString(s.left(19), Qt::ISODate);
    return dt.isValid() ? dt.date() : QDate::fromString(s.left(10), Qt::ISODate);
}

// One sum of the chart: the days of the rows that meet the condition.
QString toplam(const QString& kosul, const QString& ad)
{
    return QStringLiteral("COALESCE(SUM(CASE WHEN ") + kosul + QStringLiteral(" THEN I.IZINGUN ELSE 0 END),0) ") + ad;
}

// The year's accepted rows summed in one grouped pass, a group for each code as written
// (grouped by its bytes, not under the collation); parameters T1 and T2.
QString izinToplamlariSql(const Dialect& d)
{
    const QString kullanilan = QStringLiteral("I.ISLEMKODU='Kullanılan'");
    const QString gerceklesti = QStringLiteral("I.IZINDURUM='Gerçekleşti'");
    const QString ucretli = QStringLiteral("I.IZINTURU='Ücretli'");
    const QString sums[] = {
        toplam(QStringLiteral("I.ISLEMKODU='Devredilen' AND ") + ucretli + QStringLiteral(" AND ") + gerceklesti, "DEVIR"),
        toplam(kullanilan + QStringLiteral(" AND ") + ucretli + QStringLiteral(" AND ") + gerceklesti +
                   QStringLiteral(" AND I.YILLIKIZINDURUM='Ekle'"),
               QStringLiteral("EKLENEN")),
        toplam(kullanilan + QStringLiteral(" AND ") + ucretli + QStringLiteral(" AND ") + gerceklesti +
                   QStringLiteral(" AND I.YILLIKIZINDURUM='Çıkar'"),
               QStringLiteral("KULLANILAN")),
        toplam(kullanilan + QStringLiteral(" AND ") + gerceklesti + QStringLiteral(" AND I.IZINTURU='Ücretsiz'"),
               QStringLiteral("UCRETSIZ")),
        toplam(kullanilan + QStringLiteral(" AND ") + gerceklesti + QStringLiteral(" AND I.IZINTURU='Doktor Raporu'"),
               QStringLiteral("ISTRAHAT")),
        toplam(kullanilan + QStringLiteral(" AND I.IZINDURUM='İptal Edildi'"), QStringLiteral("IPTAL")),
        toplam(kullanilan + QStringLiteral(" AND I.IZINDURUM='Planlandı'"), QStringLiteral("PLANLANDI")),
        toplam(QStringLiteral("I.ISLEMKODU='Hakediş' AND ") + gerceklesti, QStringLiteral("HAKEDILEN")),
    };
    const QString kod = d.exactText(QStringLiteral("I.PKODU"));
    QString sql = QStringLiteral("SELECT ") + kod + QStringLiteral(" PKODU");
    for (const QString& x : sums) sql += QStringLiteral(", ") + x;
    return sql + QStringLiteral(" FROM PERSIZIN I WHERE I.ONAYDURUM='Kabul Edildi' AND I.BTARIH >= :T1 AND I.BTARIH < :T2"
                                " GROUP BY ") + kod;
}

} // namespace

QString persIzinKosulu(const PersIzinSuzgeci& s, Params& p)
{
    QString w;
    const std::pair<const QString*, const char*> parts[] = {
        {&s.PKodu1, "Y.PKODU >= :PKODU1"}, {&s.PKodu2, "Y.PKODU <= :PKODU2"}, {&s.OK1, "Y.OK1 = :OK1"}};
    for (const auto& [value, cond] : parts) {
        if (value->trimmed().isEmpty()) continue;
        const QString c = QLatin1String(cond);
        w += QStringLiteral(" AND ") + c;
        p.emplace_back(c.mid(c.indexOf(u':') + 1), value->trimmed());
    }
    if (s.Aktif == QLatin1String("E") || s.Aktif == QLatin1String("H")) {
        w += QStringLiteral(" AND COALESCE(Y.AKTIF,'') = :AKTIF");
        p.emplace_back(QStringLiteral("AKTIF"), s.Aktif);
    }
    return w;
}

Params yilParametreleri(int yil)
{
    return {{QStringLiteral("T1"), QDateTime(QDate(yil, 1, 1), QTime(0, 0))},
            {QStringLiteral("T2"), QDateTime(QDate(yil + 1, 1, 1), QTime(0, 0))}};
}

void izinCizelgesi(Database& db, int yil, const PersIzinSuzgeci& s, DataSet& Kisiler, DataSet& Satirlar, bool Detay)
{
    // The persons of the filter by code; the leave rows find theirs as the columns compare
    // codes (case-insensitive).
    struct Kisi {
        QVariant kod, ad;
        double t[8] = {};
    };
    std::vector<Kisi> kisiler;
    QHash<QString, int> katli;
    {
        Params kp;
        const QString kosul = persIzinKosulu(s, kp);
        Query k(db, QStringLiteral("SELECT Y.PKODU, Y.ADSOYAD FROM PERS Y WHERE 1=1") + kosul + QStringLiteral(" ORDER BY Y.PKODU"));
        k.bind(kp);
        k.exec();
        while (k.next()) {
            katli.insert(turkishUpper(k.value(0).toString()), int(kisiler.size()));
            kisiler.push_back({k.value(0), k.value(1)});
        }
    }
    QHash<QString, int> kisiOf; // a code as read -> person, -1 outside the filter
    const auto kisi = [&](const QString& kod) {
        auto it = kisiOf.constFind(kod);
        if (it == kisiOf.cend()) it = kisiOf.insert(kod, katli.value(turkishUpper(kod), -1));
        return *it;
    };
    {
        Query t(db, izinToplamlariSql(db.dialect()));
        t.bind(yilParametreleri(yil));
        t.exec();
        while (t.next()) {
            const int k = kisi(t.value(0).toString());
            if (k < 0) continue;
            double* x = kisiler[size_t(k)].t;
            for (int i = 0; i < 8; ++i) x[i] += t.value(1 + i).toDouble();
        }
    }

    // With the detail the same rows, every column, unsorted: sorted here.
    Query q(db, QStringLiteral("SELECT I.* FROM PERSIZIN I WHERE ") +
                    (Detay ? QStringLiteral("I.ONAYDURUM='Kabul Edildi' AND I.BTARIH >= :T1 AND I.BTARIH < :T2")
                           : QStringLiteral("1=0")));
    if (Detay) q.bind(yilParametreleri(yil));
    q.exec();
    Satirlar.Close();
    Satirlar.clearFields();
    int cKod = -1, cBas = -1, cRef = -1;
    for (int i = 0; i < q.columnCount(); ++i) {
        const QString name = q.columnName(i).toUpper();
        const bool tarih = name == QLatin1String("BTARIH") || name == QLatin1String("GTARIH") ||
                           name == QLatin1String("BSAAT") || name == QLatin1String("GSAAT");
        const bool sayi = name == QLatin1String("REFNO") || name == QLatin1String("IZINGUN");
        Satirlar.addField(name, tarih ? u'D' : sayi ? u'F' : u'V', 50);
        if (name == QLatin1String("PKODU")) cKod = i;
        else if (name == QLatin1String("BTARIH")) cBas = i;
        else if (name == QLatin1String("REFNO")) cRef = i;
    }
    Satirlar.Open();

    struct Detayli {
        QByteArray kod;
        QDateTime bas;
        double ref;
        DataSet::Row row;
    };
    std::vector<Detayli> detaylar;
    QHash<QString, QByteArray> baytlar;
    // Dates and hours written as text repeat: each converted once.
    QHash<QString, QVariant> tarihler;
    std::vector<bool> tarihli(size_t(q.columnCount()));
    for (int i = 0; i < q.columnCount(); ++i) tarihli[size_t(i)] = Satirlar.field(i).DataType == u'D';
    while (q.next()) {
        const QString kod = q.value(cKod).toString();
        if (kisi(kod) < 0) continue;
        DataSet::Row r;
        r.reserve(q.columnCount());
        for (int i = 0; i < q.columnCount(); ++i) {
            QVariant v = q.value(i);
            if (tarihli[size_t(i)] && !v.isNull() && v.metaType().id() != QMetaType::QDateTime) {
                const QString metin = v.toString();
                auto t = tarihler.constFind(metin);
                if (t == tarihler.cend())
                    t = tarihler.insert(metin, QVariant(QDateTime::fromString(metin.left(19), Qt::ISODate)));
                v = *t;
            }
            r << std::move(v);
        }
        auto b = baytlar.constFind(kod);
        if (b == baytlar.cend()) b = baytlar.insert(kod, kod.toUtf8());
        const QDateTime bas = r[cBas].toDateTime();
        const double ref = r[cRef].toDouble();
        detaylar.push_back({*b, bas, ref, std::move(r)});
    }

    Kisiler.Close();
    Kisiler.clearFields();
    Kisiler.addField(QStringLiteral("PKODU"), u'V', 15);
    Kisiler.addField(QStringLiteral("AD"), u'V', 50);
    for (const QString& f : izinToplamAlanlari()) Kisiler.addField(f, u'F');
    Kisiler.addField(QStringLiteral("TOPLAM"), u'F');
    Kisiler.addField(QStringLiteral("KALAN"), u'F');
    Kisiler.Open();
    for (const Kisi& x : kisiler) {
        DataSet::Row r{x.kod, x.ad};
        r.reserve(12);
        for (double v : x.t) r << v;
        const double top = x.t[0] + x.t[1] + x.t[7];
        r << top << top - x.t[2];
        Kisiler.appendRow(r);
    }
    Kisiler.First();

    // The chart picks a person's rows by the exact code, so the rows only need to stand by
    // code and date: sorted by the code's bytes, not under the Turkish collation.
    std::sort(detaylar.begin(), detaylar.end(), [](const Detayli& a, const Detayli& b) {
        if (a.kod != b.kod) return a.kod < b.kod;
        if (a.bas != b.bas) return a.bas < b.bas;
        return a.ref < b.ref;
    });
    for (const Detayli& x : detaylar) Satirlar.appendRow(x.row);
    Satirlar.First();
}

QDate tahakkukGunu(const QDate& baslangic, int yil)
{
    if (!baslangic.isValid()) return {};
    const QDate d(yil, baslangic.month(), baslangic.day());
    return d.isValid() ? d : QDate(yil, 2, 28);
}

IzinTahakkukSonucu izinTahakkukOlustur(Database& db, int yil, const PersIzinSuzgeci& s, const QString& Kullanici)
{
    IzinTahakkukSonucu sonuc;
    // Two runs at once: the second finds the table locked and writes nothing.
    const QString istasyon = lockWorkstation();
    sonuc.Red = tryRecordLock(db, kTablo, kTablo, Kullanici, QDateTime::currentDateTime(), istasyon);
    if (!sonuc.Red.isEmpty()) return sonuc;
    struct Kilit {
        Database& db;
        const QString& kullanici;
        const QString& istasyon;
        ~Kilit()
        {
            try {
                db.exec(QStringLiteral("DELETE FROM YKILIT WHERE DOSYA=:DOSYA AND XWHERE=:DOSYA AND KNO=:KNO AND ISTASYON=:ISTASYON"),
                        {{QStringLiteral("DOSYA"), kTablo}, {QStringLiteral("KNO"), kullanici}, {QStringLiteral("ISTASYON"), istasyon}});
            } catch (...) {
                // A lock left behind is cleared at the user's next login.
            }
        }
    } kilit{db, Kullanici, istasyon};

    Transaction t(db);
    Params p = yilParametreleri(yil);
    const QString kosul = persIzinKosulu(s, p);
    const int var = db.scalar(QStringLiteral("SELECT COUNT(*) FROM PERSIZIN I JOIN PERS Y ON Y.PKODU=I.PKODU WHERE "
                                             "I.ISLEMKODU='Hakediş' AND I.BTARIH >= :T1 AND I.BTARIH < :T2") +
                                  kosul,
                              p)
                        .toInt();
    if (var > 0) {
        sonuc.Red = kTahakkukVar;
        return sonuc;
    }
    struct Kisi {
        QString kodu;
        double gun;
        QDate baslangic;
    };
    std::vector<Kisi> kisiler;
    {
        Params k;
        const QString w = persIzinKosulu(s, k);
        Query q(db, QStringLiteral("SELECT Y.PKODU, Y.IZINGUN, Y.GTARIH FROM PERS Y WHERE COALESCE(Y.AKTIF,'')='E' AND "
                                   "COALESCE(Y.IZINGUN,0)<>0") +
                        w + QStringLiteral(" ORDER BY Y.PKODU"));
        q.bind(k);
        q.exec();
        while (q.next()) kisiler.push_back({q.text(QStringLiteral("PKODU")), q.value(1).toDouble(), tarihOf(q.value(2))});
    }
    const auto tarihli = std::count_if(kisiler.begin(), kisiler.end(), [](const Kisi& k) { return k.baslangic.isValid(); });
    // The numbers in one step; each insert takes the next.
    std::optional<NumberBlock> numaralar;
    if (tarihli > 0) numaralar.emplace(QStringLiteral("PERSIZINREFNO"), kTablo, QStringLiteral("REFNO"), int(tarihli), db);
    for (const Kisi& k : kisiler) {
        if (!k.baslangic.isValid()) {
            sonuc.Tarihsizler << k.kodu;
            continue;
        }
        const double refno = u4NumaraAlBag(QStringLiteral("PERSIZINREFNO"), kTablo, QStringLiteral("REFNO"), db);
        db.exec(QStringLiteral("INSERT INTO PERSIZIN (REFNO, ISLEMKODU, IZINTURU, PKODU, BTARIH, BSAAT, GTARIH, GSAAT, "
                               "IZINGUN, IZINDURUM, YILLIKIZINDURUM, ONAYDURUM, BORDAKTAR) VALUES (:REFNO, 'Hakediş', "
                               "'Ücretli', :PKODU, :BTARIH, :BSAAT, :GTARIH, :GSAAT, :IZINGUN, 'Gerçekleşti', 'İşlem Yapma', "
                               "'Kabul Edildi', 'Hayır')"),
                {{QStringLiteral("REFNO"), refno},
                 {QStringLiteral("PKODU"), k.kodu},
                 {QStringLiteral("BTARIH"), QDateTime(tahakkukGunu(k.baslangic, yil), QTime(0, 0))},
                 {QStringLiteral("BSAAT"), saat(0, 0)},
                 {QStringLiteral("GTARIH"), QDateTime(tahakkukGunu(k.baslangic, yil + 5), QTime(0, 0))},
                 {QStringLiteral("GSAAT"), saat(23, 59)},
                 {QStringLiteral("IZINGUN"), k.gun}});
        ++sonuc.Yazilan;
    }
    t.commit();
    return sonuc;
}

} // namespace vx
