/*
 * Works out service bonuses from two sources, slips in ARZ and manual entries in SERPRIM, counted
 * per bonus code. The monthly routine runs its statement and returns finished rows, while the
 * yearly one only builds a statement with its parameters for the caller to run. The remaining
 * helpers fill a small chart table and name the months.
 */
#include "fieldteams/servisprimhesap.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/u4genel.h"

#include <QDateTime>
#include <QStringList>

namespace vx {

namespace {

QDateTime gece(const QDate& d)
{
    return QDateTime(d, QTime(0, 0));
}

} // namespace

QList<AylikPrim> aylikPrimHesapla(Database& db, const QDate& ay, const QString& pkodu, double primTutar)
{
    // Any day of the month will do: 15 March 2024 gives the period from 1 March up to, but not
    // including, 1 April, so times late on the last day still count.
    const QDate ilk(ay.year(), ay.month(), 1);
    const bool kisi = !pkodu.trimmed().isEmpty();
    // Each side grouped once by code over its month.
    const QString sql =
        QStringLiteral("SELECT K.PRIMKOD, K.PRIMALAN, K.PRIMPUAN, COALESCE(A.N,0) AS TOPLAMARZ, "
                       "COALESCE(S.N,0) AS TOPLAMSERPRIM FROM SERPRIMKOD K "
                       "LEFT JOIN (SELECT ARZ.PRIMKOD, COUNT(*) AS N FROM ARZ JOIN KART ON KART.KODU=ARZ.KODU "
                       "WHERE ARZ.GTARIH >= :BAS AND ARZ.GTARIH < :SON%1 GROUP BY ARZ.PRIMKOD) A ON A.PRIMKOD=K.PRIMKOD "
                       "LEFT JOIN (SELECT SERPRIM.PRIMKOD, COUNT(*) AS N FROM SERPRIM JOIN PERS ON SERPRIM.PKODU=PERS.PKODU "
                       "WHERE SERPRIM.TARIH >= :BAS AND SERPRIM.TARIH < :SON%2 GROUP BY SERPRIM.PRIMKOD) S "
                       "ON S.PRIMKOD=K.PRIMKOD ORDER BY K.PRIMKOD")
            .arg(kisi ? QStringLiteral(" and ARZ.TEKN=:TEKN") : QString(),
                 kisi ? QStringLiteral(" and SERPRIM.PKODU=:PKODU") : QString());
    Query q(db, sql);
    // BAS and SON are bound once, though both subqueries use them.
    q.bind(QStringLiteral("BAS"), gece(ilk));
    q.bind(QStringLiteral("SON"), gece(ilk.addMonths(1)));
    // These placeholders are in the statement only when a person was given, so the binding follows
    // the same condition.
    if (kisi) {
        q.bind(QStringLiteral("TEKN"), pkodu.trimmed());
        q.bind(QStringLiteral("PKODU"), pkodu.trimmed());
    }
    q.exec();
    QList<AylikPrim> out;
    while (q.next()) {
        AylikPrim p;
        p.PRIMKOD = q.text(QStringLiteral("PRIMKOD"));
        p.PRIMALAN = q.text(QStringLiteral("PRIMALAN"));
        p.PRIMPUAN = q.value(QStringLiteral("PRIMPUAN")).toDouble();
        p.TOPLAMARZ = q.value(QStringLiteral("TOPLAMARZ")).toInt();
        p.TOPLAMSERPRIM = q.value(QStringLiteral("TOPLAMSERPRIM")).toInt();
        // For example, 3 slips and 2 entries at 1.5 points and a primTutar of 10 give 5 * 10 * 1.5
        // = 75. A code without occurrences stays in the list with 0.
        p.TUTAR = (p.TOPLAMARZ + p.TOPLAMSERPRIM) * primTutar * p.PRIMPUAN;
        out << p;
    }
    return out;
}

// Slips here need a technician found in PERS, whereas the monthly routine asks for the customer's
// KART row, so twelve monthly results need not add up to the year.
QueryFilter yillikPrimSorgusu(const Dialect& d, int yil, const QString& pkodu, double primTutar)
{
    const bool kisi = !pkodu.trimmed().isEmpty();
    QStringList sayilar, sutunlar, toplam;
    for (int m = 1; m <= 12; ++m) {
        const QString ad = u4AyAdi(m);
        // Both %1 marks take the month: 3 gives a sum over U.AY=3 named M3. The outer columns then
        // read it as X.M3.
        sayilar << QStringLiteral("SUM(CASE WHEN U.AY=%1 THEN 1 ELSE 0 END) AS M%1").arg(m);
        sutunlar << QStringLiteral("COALESCE(X.M%1,0) AS %2").arg(m).arg(ad)
                 << QStringLiteral("COALESCE(X.M%1,0)*K.PRIMPUAN AS AYLIKTOPLAM%2").arg(m).arg(ad);
    }
    const QString tutar = d.typedParam(QStringLiteral(":PRIMTUTAR"), u'F');
    QueryFilter f;
    // UNION ALL matters: the inner rows hold only code and month, so a plain UNION would merge two
    // occurrences in the same month into one. The left join keeps codes with no occurrence, and
    // COALESCE turns their missing counts into 0.
    f.sql = QStringLiteral("SELECT K.PRIMKOD, K.PRIMALAN, K.PRIMPUAN, %1, COALESCE(X.N,0) AS TOPLAM, "
                           "COALESCE(X.N,0)*K.PRIMPUAN AS PTOPLAM, COALESCE(X.N,0)*%2*K.PRIMPUAN AS YTOPLAM "
                           "FROM SERPRIMKOD K LEFT JOIN (SELECT U.PRIMKOD, COUNT(*) AS N, %3 FROM ("
                           "SELECT SERPRIM.PRIMKOD, %4 AS AY FROM SERPRIM JOIN PERS ON SERPRIM.PKODU=PERS.PKODU "
                           "WHERE SERPRIM.TARIH >= :BAS AND SERPRIM.TARIH < :SON%5 UNION ALL "
                           "SELECT ARZ.PRIMKOD, %6 AS AY FROM ARZ JOIN PERS ON ARZ.TEKN=PERS.PKODU "
                           "WHERE ARZ.GTARIH >= :BAS AND ARZ.GTARIH < :SON%7) U GROUP BY U.PRIMKOD) X "
                           "ON X.PRIMKOD=K.PRIMKOD ORDER BY K.PRIMKOD")
                .arg(sutunlar.join(QStringLiteral(", ")), tutar, sayilar.join(QStringLiteral(", ")),
                     d.monthOf(QStringLiteral("SERPRIM.TARIH")), kisi ? QStringLiteral(" AND SERPRIM.PKODU=:PKODU") : QString(),
                     d.monthOf(QStringLiteral("ARZ.GTARIH")), kisi ? QStringLiteral(" AND ARZ.TEKN=:PKODU") : QString());
    f.params = {{QStringLiteral("BAS"), gece(QDate(yil, 1, 1))},
                {QStringLiteral("SON"), gece(QDate(yil + 1, 1, 1))},
                {QStringLiteral("PRIMTUTAR"), primTutar}};
    // A single PKODU serves both halves of the union, unlike the monthly statement with its
    // separate TEKN.
    if (kisi) f.params.push_back({QStringLiteral("PKODU"), pkodu.trimmed()});
    return f;
}

void primGrafikTablosu(DataSet& t)
{
    // Closed and cleared first, so the same dataset can be set up again without doubling its
    // fields.
    t.Close();
    t.clearFields();
    t.addField(QStringLiteral("PRIMALAN"), u'V', 100);
    t.addField(QStringLiteral("TUTAR"), u'F').DisplayFormat = QStringLiteral(",0.00");
    t.addField(QStringLiteral("AA"), u'V', 3);
    t.Open();
}

void primGrafikSatiri(DataSet& t, const QString& primAlan, double tutar)
{
    // The values follow the field order set up in primGrafikTablosu. AA is a short label: "Montaj"
    // becomes "Mon", and a shorter name is kept whole.
    t.appendRow({primAlan, tutar, primAlan.left(3)});
}

QString ayAdiTr(int ay)
{
    static const char* const adlar[] = {"Ocak", "Şubat", "Mart",  "Nisan", "Mayıs", "Haziran",
                                        "Temmuz", "Ağustos", "Eylül", "Ekim", "Kasım", "Aralık"};
    // A month outside 1 to 12 gives an empty string instead of reading past the table.
    return ay >= 1 && ay <= 12 ? QString::fromUtf8(adlar[ay - 1]) : QString();
}

} // namespace vx
