#include "organiser/persizinhesap.h"

#include "core/dataset/dataset.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/db/scanrow.h"
#include "core/db/transaction.h"
#include "core/db/turkish.h"
#include "core/u4kilit.h"
#include "core/u4numara.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <string_view>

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

// The chart's sums, each the days of the rows with the given texts; no row is in two.
const std::pair<const char*, const char*> kToplamlar[][4] = {
    {{"ISLEMKODU", "Devredilen"}, {"IZINTURU", "Ücretli"}, {"IZINDURUM", "Gerçekleşti"}},
    {{"ISLEMKODU", "Kullanılan"}, {"IZINTURU", "Ücretli"}, {"IZINDURUM", "Gerçekleşti"}, {"YILLIKIZINDURUM", "Ekle"}},
    {{"ISLEMKODU", "Kullanılan"}, {"IZINTURU", "Ücretli"}, {"IZINDURUM", "Gerçekleşti"}, {"YILLIKIZINDURUM", "Çıkar"}},
    {{"ISLEMKODU", "Kullanılan"}, {"IZINDURUM", "Gerçekleşti"}, {"IZINTURU", "Ücretsiz"}},
    {{"ISLEMKODU", "Kullanılan"}, {"IZINDURUM", "Gerçekleşti"}, {"IZINTURU", "Doktor Raporu"}},
    {{"ISLEMKODU", "Kullanılan"}, {"IZINDURUM", "İptal Edildi"}},
    {{"ISLEMKODU", "Kullanılan"}, {"IZINDURUM", "Planlandı"}},
    {{"ISLEMKODU", "Hakediş"}, {"IZINDURUM", "Gerçekleşti"}},
};
constexpr int kFarkli = 9; // the kind of a row whose texts may count otherwise under the collation

// The kind of a row (0-7 the sum it counts in, NULL none, 9 unsure) in one expression with
// few comparisons, letter for letter: the texts the entry form writes compare the same under
// the columns' case-insensitive collation, a row with another text is marked unsure.
QString izinTuruSql(const Dialect& d)
{
    const auto c = [&](const char* ad) { return d.exactText(QStringLiteral("I.") + QLatin1String(ad)); };
    // Any of the column's texts, or none.
    const auto bilinen = [&](const char* ad, const char* liste) {
        return QStringLiteral("I.%1 IS NULL OR %2 IN (%3)").arg(QLatin1String(ad), c(ad), QString::fromUtf8(liste));
    };
    const QString islem = c("ISLEMKODU"), tur = c("IZINTURU"), durum = c("IZINDURUM"), yillik = c("YILLIKIZINDURUM");
    const QString durumlar = bilinen("IZINDURUM", "'Gerçekleşti','Planlandı','İptal Edildi'");
    const QString sql = QStringLiteral(
        "CASE WHEN %1='Kullanılan' THEN "
        " CASE WHEN %3='Gerçekleşti' THEN "
        "  CASE WHEN %2='Ücretli' THEN "
        "   CASE WHEN %4='Çıkar' THEN 2 WHEN %4='Ekle' THEN 1 WHEN %5 THEN NULL ELSE 9 END "
        "  WHEN %2='Ücretsiz' THEN 3 WHEN %2='Doktor Raporu' THEN 4 WHEN I.IZINTURU IS NULL THEN NULL ELSE 9 END "
        " WHEN %3='İptal Edildi' THEN 5 WHEN %3='Planlandı' THEN 6 WHEN I.IZINDURUM IS NULL THEN NULL ELSE 9 END "
        "WHEN %1='Hakediş' THEN CASE WHEN %3='Gerçekleşti' THEN 7 WHEN %6 THEN NULL ELSE 9 END "
        "WHEN %1='Devredilen' THEN "
        " CASE WHEN %2='Ücretli' THEN CASE WHEN %3='Gerçekleşti' THEN 0 WHEN %6 THEN NULL ELSE 9 END "
        " WHEN %7 THEN NULL ELSE 9 END "
        "WHEN I.ISLEMKODU IS NULL THEN NULL ELSE 9 END");
    return sql.arg(islem, tur, durum, yillik, bilinen("YILLIKIZINDURUM", "'İşlem Yapma'"), durumlar,
                   bilinen("IZINTURU", "'Ücretsiz','Doktor Raporu'"));
}

// The kind of izinTuruSql worked out on a row's texts as read, letter for letter: 0-7 the sum
// it counts in, -1 none, kFarkli unsure. An empty text is taken as NULL: it equals none of
// the texts under the collation either, so the sums are the same.
int izinTuru(std::string_view islem, std::string_view tur, std::string_view durum, std::string_view yillik)
{
    const auto biri = [](std::string_view m, std::initializer_list<std::string_view> liste) {
        return m.empty() || std::find(liste.begin(), liste.end(), m) != liste.end();
    };
    const auto durumlar = [&] { return biri(durum, {"Gerçekleşti", "Planlandı", "İptal Edildi"}) ? -1 : kFarkli; };
    if (islem == "Kullanılan") {
        if (durum == "Gerçekleşti") {
            if (tur == "Ücretli") return yillik == "Çıkar" ? 2 : yillik == "Ekle" ? 1 : biri(yillik, {"İşlem Yapma"}) ? -1 : kFarkli;
            if (tur == "Ücretsiz") return 3;
            if (tur == "Doktor Raporu") return 4;
            return tur.empty() ? -1 : kFarkli;
        }
        if (durum == "İptal Edildi") return 5;
        if (durum == "Planlandı") return 6;
        return durum.empty() ? -1 : kFarkli;
    }
    if (islem == "Hakediş") return durum == "Gerçekleşti" ? 7 : durumlar();
    if (islem == "Devredilen") {
        if (tur == "Ücretli") return durum == "Gerçekleşti" ? 0 : durumlar();
        return biri(tur, {"Ücretsiz", "Doktor Raporu"}) ? -1 : kFarkli;
    }
    return islem.empty() ? -1 : kFarkli;
}

const QString kYilinKabulleri =
    QStringLiteral(" FROM PERSIZIN I WHERE I.ONAYDURUM='Kabul Edildi' AND I.BTARIH >= :T1 AND I.BTARIH < :T2");

// The year's accepted rows (parameters T1 and T2) in one grouped pass, a group for each code
// as written (its bytes, not under the collation): the code, the eight sums, then whether it
// has unsure rows. The rows are summed by code and kind, those sums pivoted.
QString izinToplamlariSql(const Dialect& d)
{
    QString sql = QStringLiteral("SELECT X.P");
    for (int k = 0; k < 8; ++k) sql += QStringLiteral(", SUM(CASE WHEN X.K = %1 THEN X.G ELSE 0 END)").arg(k);
    sql += QStringLiteral(", SUM(CASE WHEN X.K = %1 THEN 1 ELSE 0 END)").arg(kFarkli);
    // Rows of no kind count nowhere: left out before the grouping sorts the rest.
    const QString tur = izinTuruSql(d);
    return sql + QStringLiteral(" FROM (SELECT ") + d.exactText(QStringLiteral("I.PKODU")) + QStringLiteral(" P, ") + tur +
           QStringLiteral(" K, SUM(I.IZINGUN) G") + kYilinKabulleri + QStringLiteral(" AND ") + tur +
           QStringLiteral(" IS NOT NULL GROUP BY 1, 2) X GROUP BY X.P");
}

// The year's accepted rows one by one, unsorted: the code and the texts of the kind as
// stored, and the days.
const QString kYilinSatirlari = QStringLiteral("SELECT I.PKODU, I.ISLEMKODU, I.IZINTURU, I.IZINDURUM, I.YILLIKIZINDURUM, I.IZINGUN") +
                                kYilinKabulleri;

// The eight sums of the unsure rows alone, their texts compared under the collation.
QString farkliToplamlarSql(const Dialect& d)
{
    QString sql = QStringLiteral("SELECT ") + d.exactText(QStringLiteral("I.PKODU"));
    for (const auto& toplam : kToplamlar) {
        QStringList k;
        for (const auto& [ad, metin] : toplam)
            if (ad) k << QStringLiteral("I.") + QLatin1String(ad) + QStringLiteral("='") + QString::fromUtf8(metin) + u'\'';
        sql += QStringLiteral(", SUM(CASE WHEN ") + k.join(QStringLiteral(" AND ")) + QStringLiteral(" THEN I.IZINGUN ELSE 0 END)");
    }
    return sql + kYilinKabulleri + QStringLiteral(" AND ") + izinTuruSql(d) + QStringLiteral(" = %1 GROUP BY 1").arg(kFarkli);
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
    // The persons of the filter by code; the rows find theirs as the columns compare codes
    // (case-insensitive).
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
    // The sums; the rows of unsure kind summed again under the collation.
    const auto topla = [&](const QString& sql) {
        Query t(db, sql);
        t.bind(yilParametreleri(yil));
        t.exec();
        qint64 farkli = 0;
        while (t.next()) {
            if (t.columnCount() > 9) farkli += t.value(9).toLongLong();
            const int k = kisi(t.value(0).toString());
            if (k < 0) continue;
            double* x = kisiler[size_t(k)].t;
            for (int i = 0; i < 8; ++i) x[i] += t.value(1 + i).toDouble();
        }
        return farkli;
    };
    // SQLite groups by sorting, which costs more than the read: there the rows are read as
    // stored, their kind worked out and summed here by the code's bytes, each code looked up
    // once.
    qint64 farkli = 0;
    if (db.dialect().groupsBySorting()) {
        QHash<QByteArray, int> baytKisi; // a code's bytes -> person, -1 outside the filter
        db.scan(kYilinSatirlari, yilParametreleri(yil), [&](const ScanRow& r) {
            const int tur = izinTuru(r.utf8(1), r.utf8(2), r.utf8(3), r.utf8(4));
            if (tur == kFarkli) ++farkli;
            if (tur < 0 || tur >= 8) return;
            const std::string_view kod = r.utf8(0);
            auto it = baytKisi.constFind(QByteArray::fromRawData(kod.data(), qsizetype(kod.size())));
            if (it == baytKisi.cend()) it = baytKisi.insert(QByteArray(kod.data(), qsizetype(kod.size())), kisi(r.text(0)));
            if (*it >= 0) kisiler[size_t(*it)].t[tur] += r.toDouble(5);
        });
    } else {
        farkli = topla(izinToplamlariSql(db.dialect()));
    }
    if (farkli > 0) topla(farkliToplamlarSql(db.dialect()));

    // With the detail the same rows, every column, unsorted: sorted here. The dates come as
    // text, each distinct one converted once, not once a row by the driver.
    const auto tarihAlani = [](const QString& name) {
        return name == QLatin1String("BTARIH") || name == QLatin1String("GTARIH") || name == QLatin1String("BSAAT") ||
               name == QLatin1String("GSAAT");
    };
    QStringList sutunlar;
    {
        Query bos(db, QStringLiteral("SELECT I.* FROM PERSIZIN I WHERE 1=0"));
        bos.exec();
        for (int i = 0; i < bos.columnCount(); ++i) sutunlar << bos.columnName(i).toUpper();
    }
    QStringList secim;
    for (const QString& name : sutunlar)
        secim << (tarihAlani(name) ? QStringLiteral("CAST(I.%1 AS VARCHAR(30)) %1").arg(name) : QStringLiteral("I.") + name);
    Query q(db, QStringLiteral("SELECT ") + secim.join(QStringLiteral(", ")) +
                    QStringLiteral(" FROM PERSIZIN I WHERE I.ONAYDURUM='Kabul Edildi' AND I.BTARIH >= :T1 AND I.BTARIH < :T2"));
    if (Detay) {
        q.bind(yilParametreleri(yil));
        q.exec();
    }
    Satirlar.Close();
    Satirlar.clearFields();
    int cKod = -1, cBas = -1, cRef = -1;
    for (int i = 0; i < sutunlar.size(); ++i) {
        const QString& name = sutunlar[i];
        const bool sayi = name == QLatin1String("REFNO") || name == QLatin1String("IZINGUN");
        Satirlar.addField(name, tarihAlani(name) ? u'D' : sayi ? u'F' : u'V', 50);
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
    const int n = int(sutunlar.size());
    std::vector<bool> tarihli(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) tarihli[size_t(i)] = Satirlar.field(i).DataType == u'D';
    while (Detay && q.next()) {
        const QString kod = q.value(cKod).toString();
        if (kisi(kod) < 0) continue;
        DataSet::Row r;
        r.reserve(n);
        for (int i = 0; i < n; ++i) {
            QVariant v = q.value(i);
            if (tarihli[size_t(i)] && !v.isNull() && v.metaType().id() != QMetaType::QDateTime) {
                const QString metin = v.toString();
                auto t = tarihler.constFind(metin);
                if (t == tarihler.cend()) t = tarihler.insert(metin, QVariant(parseDateText(metin)));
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
