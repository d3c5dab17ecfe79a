/*
 * Computes survey statistics for a chosen scope and period and returns them in one result.
 * anketAnaliziYap checks the input, derives the periods and runs its blocks in order, while Analiz
 * supplies the SQL pieces and parameters they share. Sheet scores are subqueries that the blocks
 * count, average or group by month. Survey figures use the survey months, and slip counts use
 * months shifted one back. A threshold above zero leaves out services with too few sheets. Analiz
 * keeps references to the criteria and periods, so both must outlive it.
 */
#include "fieldteams/anketanaliz.h"

#include "core/db/database.h"
#include "core/db/dialect.h"
#include "core/db/query.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "fieldteams/surveyscore.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <memory>
#include <QStringList>

namespace vx {

namespace {

// Shows the message and aborts without returning, so the checks that call it need no return of
// their own.
[[noreturn]] void dur(const QString& metin)
{
    u4Uyari(metin);
    Abort();
}

// An invalid date stays an invalid date-time, so a missing period is passed on as missing.
QDateTime gun(const QDate& d)
{
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

QDate ayBasi(const QDate& d)
{
    return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}

// What the statements of one build share: the form, the question maxima, the scope and the periods.
class Analiz {
public:
    // Reads the form's questions once and turns them into two SQL fragments used by the later
    // statements: the maximum per question and the list of technician questions.
    Analiz(Database& db, const AnketAnalizKriter& k, const AnketAnalizDonemi& d, int karne)
        : m_db(db), k(k), d(d), karne(karne)
    {
        Query q(db, QStringLiteral("SELECT SIRANO, PUAN, TEKNSORU FROM SORUFORH WHERE FORMNO=:F"));
        q.bind(QStringLiteral("F"), k.FormNo);
        q.exec();
        QStringList durum, teknik;
        while (q.next()) {
            const int no = q.value(QStringLiteral("SIRANO")).toInt();
            // Numbers of our own: written into the statement as they are.
            durum << QStringLiteral("WHEN %1 THEN %2").arg(no).arg(anketSoruMaksimum(q.text(QStringLiteral("PUAN"))));
            if (q.text(QStringLiteral("TEKNSORU")).trimmed() == QLatin1String("E")) teknik << QString::number(no);
        }
        // With maxima 5 and 10 for questions 1 and 2 this gives "(CASE H.SIRANO WHEN 1 THEN 5 WHEN
        // 2 THEN 10 ELSE 0 END)". A form without questions needs the plain "0", as a CASE with no
        // WHEN is not valid SQL.
        maks = durum.isEmpty() ? QStringLiteral("0") : QStringLiteral("(CASE H.SIRANO %1 ELSE 0 END)").arg(durum.join(u' '));
        // An empty IN list is not valid in standard SQL, so -1 fills it when the form has no
        // technician question.
        teknikSorular = teknik.isEmpty() ? QStringLiteral("-1") : teknik.join(u',');
    }

    bool teknisyen() const { return k.Kapsam == AnketKapsam::Teknisyen; }

    // The answered lines of the form's survey sheets that have a slip, with their service and technician.
    // The sheets are read only within [:<alt>, :<ust>), so the form-and-date index bounds the read.
    QString satirlar(bool sadeceTeknik, const QString& alt, const QString& ust) const
    {
        // `alt` and `ust` are parameter names, not dates. Blank answers are left out here, so an
        // unanswered question adds neither points nor a maximum to a score.
        QString s = QStringLiteral("FROM SORUFORMM M JOIN ARZ A ON A.AFIS=M.AFIS JOIN SORUFORMH H ON H.ANKETNO=M.ANKETNO "
                                   "WHERE M.ANKETMI='E' AND M.FORMNO=:FORM AND M.TARIH>=:%1 AND M.TARIH<:%2 "
                                   "AND COALESCE(TRIM(H.ACIKM),'')<>''")
                        .arg(alt, ust);
        // The technician scope keeps to the technician questions even when the caller does not ask
        // for it.
        if (sadeceTeknik || teknisyen()) s += QStringLiteral(" AND H.SIRANO IN (") + teknikSorular + u')';
        return s;
    }
    // A sheet's score: its points against the maxima of its answered questions, in per cent.
    QString puanlar(bool sadeceTeknik = false, const QString& alt = QStringLiteral("ANKET1")) const
    {
        // Points 4 and 6 against maxima 5 and 10 give 10*100/15 = 66.67. A maximum sum of 0 gives
        // 0 and avoids the division. The factor 100.0 prevents integer division, and the cast is
        // there because PostgreSQL rounds to a number of places only for NUMERIC.
        return QStringLiteral("(SELECT M.ANKETNO, M.TARIH, A.YSKODU, A.TEKN, CASE WHEN SUM(%1)=0 THEN 0 ELSE "
                              "ROUND(CAST(SUM(H.PUANM)*100.0/SUM(%1) AS NUMERIC),2) END AS PUAN %2 "
                              "GROUP BY M.ANKETNO, M.TARIH, A.YSKODU, A.TEKN)")
            .arg(maks, satirlar(sadeceTeknik, alt, QStringLiteral("ANKET2")));
    }
    // One question's line scores over the trend's months, in the shape of the sheets' scores. A
    // sheet has one line per question, so grouping by the sheet keeps each line; a grouped set is
    // also read first on PostgreSQL, before the threshold's months are joined to it.
    QString soruPuanlari(int siraNo) const
    {
        // The question number goes in with a second arg call, so the fragments inserted by the
        // first must not contain a percent marker of their own.
        return QStringLiteral("(SELECT M.ANKETNO, M.TARIH, A.YSKODU, A.TEKN, MAX(%1) AS PUAN %2 AND H.SIRANO=%3 "
                              "GROUP BY M.ANKETNO, M.TARIH, A.YSKODU, A.TEKN)")
            .arg(satirPuani(), satirlar(false, QStringLiteral("TREND1"), QStringLiteral("ANKET2")))
            .arg(siraNo);
    }
    // One line's score in per cent: 4 points of 5 give 80. A question with no maximum, or one not
    // on the form, scores 0.
    QString satirPuani() const
    {
        return QStringLiteral("CASE WHEN %1<=0 THEN 0 ELSE ROUND(CAST(H.PUANM*100.0/%1 AS NUMERIC),2) END").arg(maks);
    }

    // The authorised services of the scope, before the threshold.
    QString kapsamServisleri() const
    {
        // Each scope except the whole country adds one condition on :DEGER, and params() supplies
        // that value in exactly the same cases. A new scope has to be handled in both. A
        // technician's services are those where an active PERS row has the code.
        QString s = QStringLiteral("SELECT K.KODU FROM KART K WHERE K.CKP='S'");
        switch (k.Kapsam) {
        case AnketKapsam::Turkiye:
            break;
        case AnketKapsam::Bolge:
            s += QStringLiteral(" AND K.BOLGEKOD=:DEGER");
            break;
        case AnketKapsam::Sehir:
            s += QStringLiteral(" AND K.SEHIR=:DEGER");
            break;
        case AnketKapsam::ServisSorumlusu:
            s += QStringLiteral(" AND K.TEMSILCI=:DEGER");
            break;
        case AnketKapsam::YetkiliServis:
            s += QStringLiteral(" AND K.KODU=:DEGER");
            break;
        case AnketKapsam::Teknisyen:
            s += QStringLiteral(" AND K.KODU IN (SELECT P.YSKODU FROM PERS P WHERE P.PKODU=:DEGER AND P.AKTIF='E')");
            break;
        }
        return s;
    }
    // The scope condition on a service column over the chosen months.
    QString kapsam(const QString& sutun) const
    {
        QString s = sutun + QStringLiteral(" IN (") + kapsamServisleri() + u')';
        // The threshold counts a service's sheets over the whole survey period: with 5 required, a
        // service with 4 drops out entirely. At 0 the condition is left out, and so is the KARNE
        // parameter.
        if (karne > 0)
            s += QStringLiteral(" AND %1 IN (SELECT A2.YSKODU FROM SORUFORMM M2 JOIN ARZ A2 ON A2.AFIS=M2.AFIS "
                                "WHERE M2.FORMNO=:FORM AND M2.TARIH>=:ANKET1 AND M2.TARIH<:ANKET2 "
                                "GROUP BY A2.YSKODU HAVING COUNT(*)>=:KARNE)")
                     .arg(sutun);
        return s;
    }
    // The technician condition on a slip's technician column (the technician scope only).
    QString teknisyenKosulu(const QString& sutun) const
    {
        // The text starts with " AND ", so it can only follow an existing condition. For the other
        // scopes it is empty.
        return teknisyen() ? QStringLiteral(" AND ") + sutun + QStringLiteral("=:DEGER") : QString();
    }

    Params params() const
    {
        Params p{{QStringLiteral("FORM"), k.FormNo},
                 {QStringLiteral("ANKET1"), d.Anket1},
                 {QStringLiteral("ANKET2"), d.Anket2},
                 {QStringLiteral("SERVIS1"), d.Servis1},
                 {QStringLiteral("SERVIS2"), d.Servis2}};
        if (k.Kapsam != AnketKapsam::Turkiye) p.push_back({QStringLiteral("DEGER"), k.Deger.trimmed()});
        if (karne > 0) p.push_back({QStringLiteral("KARNE"), karne});
        return p;
    }
    // Only the parameters the statement names.
    Params params(const QString& sql, Params extra = {}) const
    {
        Params out;
        // The test is a plain text search for the colon and name, so no parameter name may be the
        // beginning of another. The extra values are added without this test, and the statement
        // must therefore use them.
        for (auto& p : params())
            if (sql.contains(u':' + p.first)) out.push_back(std::move(p));
        for (auto& p : extra) out.push_back(std::move(p));
        return out;
    }
    // Runs a statement with just the parameters it needs and notes both in the current block when
    // one is being measured. The query comes back executed but not yet on a row, so callers begin
    // with next().
    std::unique_ptr<Query> ac(const QString& sql, const Params& extra = {}) const
    {
        auto q = std::make_unique<Query>(m_db, sql);
        const Params p = params(sql, extra);
        if (blok) blok->Cumleler.push_back({sql, p});
        q->bind(p);
        q->exec();
        return q;
    }

    // Scores grouped by survey month, the months from February of the service period's year up to
    // the end month; a sheet counts only when its service has enough sheets in that month.
    QList<AnketTrendSatiri> trend(const QString& kaynak) const
    {
        // `kaynak` must be a score subquery that starts at TREND1; one starting at ANKET1 would
        // have no rows for the earlier months.
        const Dialect& di = m_db.dialect();
        const QString yil = di.yearOf(QStringLiteral("X.TARIH")), ay = di.monthOf(QStringLiteral("X.TARIH"));
        QString sql = QStringLiteral("SELECT %1 AS YIL, %2 AS AY, AVG(COALESCE(X.PUAN,0)) AS PUANORT, COUNT(*) AS ADET "
                                     "FROM %3 X ")
                          .arg(yil, ay, kaynak);
        // Here the threshold holds per service and month, unlike kapsam(), which counts the whole
        // period. A service with enough sheets in March but too few in April counts in March only.
        if (karne > 0) {
            const QString yil2 = di.yearOf(QStringLiteral("M2.TARIH")), ay2 = di.monthOf(QStringLiteral("M2.TARIH"));
            sql += QStringLiteral("JOIN (SELECT A2.YSKODU AS TYS, %1 AS TYIL, %2 AS TAY FROM SORUFORMM M2 JOIN ARZ A2 "
                                  "ON A2.AFIS=M2.AFIS WHERE M2.FORMNO=:FORM AND M2.TARIH>=:TREND1 AND M2.TARIH<:ANKET2 "
                                  "GROUP BY A2.YSKODU, %1, %2 HAVING COUNT(*)>=:KARNE) T ON T.TYS=X.YSKODU AND "
                                  "T.TYIL=%3 AND T.TAY=%4 ")
                       .arg(yil2, ay2, yil, ay);
        }
        sql += QStringLiteral("WHERE X.TARIH>=:TREND1 AND X.TARIH<:ANKET2 AND X.YSKODU IN (%1)").arg(kapsamServisleri());
        // Without the Karne option the earlier months are cut off and the trend covers just the
        // chosen survey months.
        if (!k.Karne) sql += QStringLiteral(" AND X.TARIH>=:ANKET1");
        sql += teknisyenKosulu(QStringLiteral("X.TEKN"));
        sql += QStringLiteral(" GROUP BY %1, %2 ORDER BY 1, 2").arg(yil, ay);
        // For a first survey month of March 2024 the service period begins in February 2024, and
        // the trend does too. For January 2024 it begins in December 2023, so the trend starts in
        // February 2023 and covers a full year.
        const QDateTime trend1 = d.Servis1.isValid() ? gun(QDate(d.Servis1.date().year(), 2, 1)) : QDateTime();
        auto q = ac(sql, {{QStringLiteral("TREND1"), trend1}});
        QList<AnketTrendSatiri> out;
        while (q->next()) {
            AnketTrendSatiri r;
            r.Yil = q->value(QStringLiteral("YIL")).toInt();
            r.Ay = q->value(QStringLiteral("AY")).toInt();
            // The label is the month before the survey month, matching the shift of the service
            // period: surveys of January 2024 appear as "2023-12".
            const QDate once = QDate(r.Yil, r.Ay, 1).addMonths(-1);
            r.YILAY = QStringLiteral("%1-%2").arg(once.year(), 4, 10, QChar(u'0')).arg(once.month(), 2, 10, QChar(u'0'));
            r.PUANORT = q->value(QStringLiteral("PUANORT")).toDouble();
            r.ADET = q->value(QStringLiteral("ADET")).toInt();
            out << r;
        }
        // The running average depends on the rows being in month order, which the ORDER BY above
        // provides.
        anketAgirlikliOrtalama(out);
        return out;
    }

    Database& m_db;
    const AnketAnalizKriter& k;
    const AnketAnalizDonemi& d;
    int karne;
    QString maks, teknikSorular;
    AnketAnalizBlogu* blok = nullptr; // the block being measured, when asked

};

} // namespace

// Both periods are half-open ranges of whole months. Dates in March and May 2024 give surveys from
// 1 March up to 1 June and services from 1 February up to 1 May, whatever days were entered. If
// either date is invalid the default periods are returned.
AnketAnalizDonemi anketAnalizDonemi(const QDate& Donem1, const QDate& Donem2)
{
    AnketAnalizDonemi d;
    const QDate a1 = ayBasi(Donem1), a2 = ayBasi(Donem2);
    if (!a1.isValid() || !a2.isValid()) return d;
    d.Anket1 = gun(a1);
    d.Anket2 = gun(a2.addMonths(1));
    d.Servis1 = gun(a1.addMonths(-1));
    d.Servis2 = gun(a2);
    return d;
}

// Each row gets the average of itself and the rows before it, weighted by sheet count. With 10
// sheets at 80 and then 30 at 60, the results are 80 and (800+1800)/40 = 65; a plain mean would
// give 70. Leading rows without sheets get 0.
void anketAgirlikliOrtalama(QList<AnketTrendSatiri>& Satirlar)
{
    double toplam = 0, adet = 0;
    for (AnketTrendSatiri& r : Satirlar) {
        toplam += r.ADET * r.PUANORT;
        adet += r.ADET;
        r.AGIRLIKLIORT = adet > 0 ? toplam / adet : 0;
    }
}

// The country scope leaves the switch and takes the last return, which also covers a value outside
// the enum.
QString anketAnalizBasligi(AnketKapsam k)
{
    switch (k) {
    case AnketKapsam::YetkiliServis:
        return QStringLiteral("YETKİLİ SERVİS ANKET İSTATİSTİKLERİ");
    case AnketKapsam::Bolge:
        return QStringLiteral("BÖLGE ANKET İSTATİSTİKLERİ");
    case AnketKapsam::Sehir:
        return QStringLiteral("ŞEHİR ANKET İSTATİSTİKLERİ");
    case AnketKapsam::ServisSorumlusu:
        return QStringLiteral("SERVİS SORUMLUSU ANKET İSTATİSTİKLERİ");
    case AnketKapsam::Teknisyen:
        return QStringLiteral("TEKNİSYEN ANKET İSTATİSTİKLERİ");
    case AnketKapsam::Turkiye:
        break;
    }
    return QStringLiteral("TÜRKİYE GENEL ANKET İSTATİSTİKLERİ");
}

QString anketKarneKonusu(AnketKapsam k)
{
    switch (k) {
    case AnketKapsam::YetkiliServis:
        return QStringLiteral("Yetkili Servis Anket Karnesi");
    case AnketKapsam::Bolge:
        return QStringLiteral("Bölge Anket Karnesi");
    case AnketKapsam::Sehir:
        return QStringLiteral("Şehir Anket Karnesi");
    case AnketKapsam::ServisSorumlusu:
        return QStringLiteral("Servis Sorumlusu Anket Karnesi");
    case AnketKapsam::Teknisyen:
        return QStringLiteral("Teknisyen Anket Karnesi");
    case AnketKapsam::Turkiye:
        break;
    }
    return QStringLiteral("Türkiye Genel Anket Karnesi");
}

// Builds the name from the scope's value, which may hold characters a file name cannot: "34/A"
// becomes "34_A.pdf".
QString anketKarneDosyaAdi(AnketKapsam k, const QString& Deger)
{
    QString ad = k == AnketKapsam::Turkiye ? QStringLiteral("TÜRKİYE") : Deger.trimmed();
    // A plain file name: no folder separator, no drive, no "..", nothing the shell reads apart.
    static const QRegularExpression yasak(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    ad.replace(yasak, QStringLiteral("_"));
    while (ad.contains(QLatin1String(".."))) ad.replace(QLatin1String(".."), QLatin1String("_"));
    ad = ad.trimmed();
    // This check comes after the replacements and the trim, as those decide the first character.
    // An empty value gives "_.pdf" and ".x" gives "_.x.pdf".
    if (ad.isEmpty() || ad.startsWith(u'.')) ad.prepend(u'_');
    return ad + QStringLiteral(".pdf");
}

// The input checks come first and stop the run before any statement is sent. The optional `gozlem`
// is called after each block with its name, statements and time.
AnketAnalizi anketAnaliziYap(Database& db, const AnketAnalizKriter& k, const AnketAnalizGozlem& gozlem)
{
    // 1. The scope's value.
    static const QHash<int, QString> adlar{{int(AnketKapsam::Bolge), QStringLiteral("Bölge Kodu")},
                                           {int(AnketKapsam::Sehir), QStringLiteral("Şehir")},
                                           {int(AnketKapsam::ServisSorumlusu), QStringLiteral("Servis Sorumlusu")},
                                           {int(AnketKapsam::YetkiliServis), QStringLiteral("Yetkili Servis Kodu")},
                                           {int(AnketKapsam::Teknisyen), QStringLiteral("Teknisyen Kodu")}};
    if (k.Kapsam != AnketKapsam::Turkiye && k.Deger.trimmed().isEmpty())
        dur(u'"' + adlar.value(int(k.Kapsam)) + QStringLiteral("\" girilmemiş"));
    // 2. The period and the form.
    if (!k.Donem1.isValid() || !k.Donem2.isValid()) dur(QStringLiteral("\"Dönem Tarihi\" girilmemiş"));
    // Whole months are compared, so 20 March to 5 March of the same year is accepted as one month.
    if (ayBasi(k.Donem2) < ayBasi(k.Donem1)) dur(QStringLiteral("\"Dönem Tarihi\" hatalı girilmiş"));
    if (k.FormNo.trimmed().isEmpty()) dur(QStringLiteral("\"Anket Form Kodu\" girilmemiş"));

    // 3. The periods and the threshold.
    AnketAnalizi out;
    out.Donem = anketAnalizDonemi(k.Donem1, k.Donem2);
    // An empty KARNEADET reads as 0, which turns the threshold off in the conditions built from
    // it.
    out.KarneAdet = db.scalar(QStringLiteral("SELECT KARNEADET FROM SORUFORM WHERE FORMNO=:F"),
                              {{QStringLiteral("F"), k.FormNo}})
                        .toInt();
    Analiz a(db, k, out.Donem, out.KarneAdet);
    AnketAnalizBlogu blok;
    QElapsedTimer saat;
    // Opens a measured block: from here to bitir, each statement run through `a` is recorded in
    // `blok`. Blocks cannot be nested, as there is one `blok` and one clock. Without an observer
    // both lambdas do nothing.
    const auto basla = [&](const char* ad) {
        if (!gozlem) return;
        blok = AnketAnalizBlogu{QString::fromLatin1(ad), {}, 0};
        a.blok = &blok;
        saat.start();
    };
    const auto bitir = [&] {
        if (!gozlem) return;
        blok.Ms = saat.nsecsElapsed() / 1e6;
        // Recording stops before the block is handed over, so the observer receives a finished
        // one.
        a.blok = nullptr;
        gozlem(blok);
    };

    // 4. The slip counts of the service period, and the surveys of the survey period.
    AnketGenelBilgi& g = out.Genel;
    basla("Sayilar");
    {
        // One pass over the slips gives the total and the count per state. With no slips the sums
        // are null, which toInt turns into 0.
        const QString sql = QStringLiteral("SELECT COUNT(*) AS N, SUM(CASE WHEN A.ISLAH='G' THEN 1 ELSE 0 END) AS G, "
                                           "SUM(CASE WHEN A.ISLAH='S' THEN 1 ELSE 0 END) AS S, "
                                           "SUM(CASE WHEN A.ISLAH='C' THEN 1 ELSE 0 END) AS C, "
                                           "SUM(CASE WHEN A.ISLAH='R' THEN 1 ELSE 0 END) AS R FROM ARZ A "
                                           "WHERE A.GTARIH>=:SERVIS1 AND A.GTARIH<:SERVIS2 AND ") +
                            a.kapsam(QStringLiteral("A.YSKODU")) + a.teknisyenKosulu(QStringLiteral("A.TEKN"));
        auto q = a.ac(sql);
        if (q->next()) {
            g.ARZCNT = q->value(QStringLiteral("N")).toInt();
            g.ARZGCNT = q->value(QStringLiteral("G")).toInt();
            g.ARZSCNT = q->value(QStringLiteral("S")).toInt();
            g.ARZCCNT = q->value(QStringLiteral("C")).toInt();
            g.ARZRCNT = q->value(QStringLiteral("R")).toInt();
        }
        // The score subquery has one row per sheet, so COUNT gives sheets and not answered lines.
        const QString anket = QStringLiteral("SELECT COUNT(*) FROM %1 X WHERE X.TARIH>=:ANKET1 AND X.TARIH<:ANKET2 AND ")
                                  .arg(a.puanlar()) +
                              a.kapsam(QStringLiteral("X.YSKODU")) + a.teknisyenKosulu(QStringLiteral("X.TEKN"));
        auto n = a.ac(anket);
        g.ANKETCNT = n->next() ? n->value(0).toInt() : 0;
        bitir();
    }

    // 5. The general information: the first service of the scope, described by scope.
    basla("GenelBilgi");
    {
        const QString sql = QStringLiteral("SELECT K.KODU, K.FIRMA, K.SEHIR, K.BOLGEKOD, (SELECT MAX(P.ADSOYAD) FROM PERS P "
                                           "WHERE P.PKODU=K.TEMSILCI AND P.AKTIF='E') AS TEMSILCI FROM KART K WHERE ") +
                            a.kapsam(QStringLiteral("K.KODU")) + QStringLiteral(" ORDER BY K.KODU");
        auto q = a.ac(sql);
        // Only the first service by code is used. Var records that the scope has at least one
        // service that passes the threshold.
        if (q->next()) {
            g.Var = true;
            const auto col = [&](const char* c) { return q->text(QLatin1String(c)); };
            // Only values that describe the chosen scope are filled in. In a region, for instance,
            // the firm of the first service would say nothing about the others.
            switch (k.Kapsam) {
            case AnketKapsam::YetkiliServis:
            case AnketKapsam::Teknisyen:
                g.KODU = col("KODU");
                g.FIRMA = col("FIRMA");
                g.SEHIR = col("SEHIR");
                g.TEMSILCI = col("TEMSILCI");
                g.BOLGEKOD = col("BOLGEKOD");
                break;
            case AnketKapsam::Bolge:
                g.BOLGEKOD = col("BOLGEKOD");
                break;
            case AnketKapsam::Sehir:
                g.SEHIR = col("SEHIR");
                break;
            case AnketKapsam::ServisSorumlusu:
                g.TEMSILCI = col("TEMSILCI");
                break;
            case AnketKapsam::Turkiye:
                break;
            }
        }
        // The technician's name is looked up separately, so it is filled in even when no service
        // row was found.
        if (k.Kapsam == AnketKapsam::Teknisyen) {
            g.TEKN = k.Deger.trimmed();
            g.TEKNADI = db.scalar(QStringLiteral("SELECT MAX(ADSOYAD) FROM PERS WHERE PKODU=:P AND AKTIF='E'"),
                                  {{QStringLiteral("P"), g.TEKN}})
                            .toString();
        }
        bitir();
        // A scope without a service counts as 0 sheets. With a threshold of 0 the comparison fails
        // and the run goes on, with empty results if need be. The block is closed first, so the
        // observer still receives it.
        if (k.Karne && (g.Var ? g.ANKETCNT : 0) < out.KarneAdet)
            dur(QStringLiteral("Belirtilen şartlara uygun kayıt bulunamadı."));
    }

    // 6, 7. The satisfaction trend with its running weighted average.
    basla("Trend");
    // The scores are read from TREND1 on, because the trend can begin before the survey period.
    out.Trend = a.trend(a.puanlar(false, QStringLiteral("TREND1")));
    bitir();

    // 8. The technicians' scores over the technician questions.
    basla("Teknisyenler");
    {
        // The slip count repeats on each sheet row of a technician, so MAX picks it once where SUM
        // would multiply it. ORDER BY uses column positions: 4 is the average, 5 the sheets and 6
        // the slips, so inserting a column before them changes the sorting.
        const QString sql =
            // The slips of the service period counted once per service and technician, not per row.
            QStringLiteral("SELECT X.YSKODU, X.TEKN, MAX(P.ADSOYAD) AS ADSOYAD, AVG(COALESCE(X.PUAN,0)) AS PUANORT, "
                           "COUNT(*) AS ANKETCNT, COALESCE(MAX(SC.N),0) AS SERVISCNT "
                           "FROM %1 X JOIN PERS P ON P.PKODU=X.TEKN AND P.AKTIF='E' "
                           "LEFT JOIN (SELECT A3.YSKODU, A3.TEKN, COUNT(*) AS N FROM ARZ A3 WHERE A3.GTARIH>=:SERVIS1 "
                           "AND A3.GTARIH<:SERVIS2 GROUP BY A3.YSKODU, A3.TEKN) SC ON SC.YSKODU=X.YSKODU AND SC.TEKN=X.TEKN "
                           "WHERE X.TARIH>=:ANKET1 AND X.TARIH<:ANKET2 AND ")
                .arg(a.puanlar(true)) +
            a.kapsam(QStringLiteral("X.YSKODU")) + a.teknisyenKosulu(QStringLiteral("X.TEKN")) +
            QStringLiteral(" GROUP BY X.YSKODU, X.TEKN ORDER BY X.YSKODU, 4 DESC, 5 DESC, 6 DESC");
        auto q = a.ac(sql);
        while (q->next())
            out.Teknisyenler << AnketTeknisyenPuani{q->text(QStringLiteral("YSKODU")), q->text(QStringLiteral("TEKN")),
                                                    q->text(QStringLiteral("ADSOYAD")),
                                                    q->value(QStringLiteral("PUANORT")).toDouble(),
                                                    q->value(QStringLiteral("ANKETCNT")).toInt(),
                                                    q->value(QStringLiteral("SERVISCNT")).toInt()};
    }
    bitir();

    // 9. The questions' average line scores.
    basla("Sorular");
    {
        // The join to the sheet scores brings in each sheet's date, service and technician, which
        // the answer lines lack. The average is taken over the line scores, not over the score of
        // the sheet.
        const QString sql =
            QStringLiteral("SELECT H.SIRANO, AVG(%1) AS PUANORT FROM SORUFORMH H JOIN %2 X ON X.ANKETNO=H.ANKETNO "
                           "WHERE COALESCE(TRIM(H.ACIKM),'')<>'' AND X.TARIH>=:ANKET1 AND X.TARIH<:ANKET2 AND ")
                .arg(a.satirPuani(), a.puanlar()) +
            a.kapsam(QStringLiteral("X.YSKODU")) + a.teknisyenKosulu(QStringLiteral("X.TEKN")) +
            QStringLiteral(" GROUP BY H.SIRANO");
        auto q = a.ac(sql);
        QHash<int, double> ort;
        while (q->next()) ort.insert(q->value(QStringLiteral("SIRANO")).toInt(), q->value(QStringLiteral("PUANORT")).toDouble());
        // The result follows the order of the caller's question list, not that of the database. A
        // question without answers still gets an entry, with score 0.
        for (const AnketAnalizSorusu& s : k.Sorular) out.Sorular << AnketSoruPuani{s.SiraNo, s.Soru, ort.value(s.SiraNo)};
    }
    bitir();

    // 10. The trend of each question whose chart is asked for.
    basla("SoruTrendleri");
    // Each question with Trend set costs one more statement. Its result is stored under the
    // question number, so a repeated number would replace the earlier trend.
    for (const AnketAnalizSorusu& s : k.Sorular)
        if (s.Trend) out.SoruTrendleri.insert(s.SiraNo, a.trend(a.soruPuanlari(s.SiraNo)));
    bitir();
    return out;
}

} // namespace vx
