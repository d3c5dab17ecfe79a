/*
 * Builds and maintains survey projects: it picks customers by criteria, writes one line for each
 * to ANKETPRJH and marks a random share of each technician's lines with ANKETYAP 'E'.
 * eslesmeKosulu supplies the FROM and WHERE to both the count and the creation, so the two use the
 * same conditions. anketProjeOlustur checks its input, then under a lock and in one transaction
 * writes header and lines, has anketOrneklem size the sample and anketSecimYap draw it. Other
 * functions work on stored projects: they cancel one, replace a customer, drop orphaned lines and
 * keep the black list ANKETPRJKLIST.
 */
#include "crm/anketproje.h"

#include "core/db/database.h"
#include "core/db/databaselock.h"
#include "core/db/highestrow.h"
#include "core/db/query.h"
#include "core/db/scanrow.h"
#include "core/db/transaction.h"
#include "core/db/turkish.h"
#include "core/queryfilter.h"
#include "core/session.h"
#include "core/u4numara.h"
#include "core/u4yazi.h"
#include "core/ui/dialoghost.h"
#include "core/ui/u4fmsg.h"
#include "fieldteams/boundrange.h"
#include "fieldteams/calendartext.h"
#include "fieldteams/numericparameter.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace vx {

namespace {

// Does not return, so code after a failed check can take the condition as met. Called inside a
// transaction's scope, it would show the message before the transaction is undone.
[[noreturn]] void dur(const QString& text)
{
    u4Uyari(text);
    throw SilentAbort();
}

QString tirnak(const QString& s)
{
    return QStringLiteral("\"") + s + QStringLiteral("\"");
}

// FROM and WHERE of the matching slips; K is the customer, A the slip, T its system.
QString eslesmeKosulu(Database& db, const AnketKriter& k, Params& p)
{
    QueryFilter f;
    f.add(QStringLiteral("A.TEKN IS NOT NULL AND TRIM(A.TEKN)<>''"));
    if (k.yetkiliServisModu) f.add(QStringLiteral("A.YSKODU=:YSKODU"), {{QStringLiteral("YSKODU"), k.ysKodu.trimmed()}});
    QStringList durum;
    Params dp;
    for (int i = 0; i < k.durumlar.size(); ++i) {
        const QString n = QStringLiteral("DRM%1").arg(i);
        durum << QLatin1Char(':') + n;
        dp.emplace_back(n, k.durumlar[i]);
    }
    // An empty IN list is not valid in standard SQL, so choosing no status becomes a condition
    // that matches nothing.
    if (durum.isEmpty()) f.add(QStringLiteral("1=0"));
    else f.add(QStringLiteral("A.ISLAH IN (%1)").arg(durum.join(u',')), dp);
    boundRange(f, QStringLiteral("A.GTARIH"), QStringLiteral("GT"), k.tarih1, k.tarih2);
    const auto aralik = [&](const char* col, const char* par, const QString& a, const QString& b) {
        boundRange(f, QString::fromLatin1(col), QString::fromLatin1(par), a.trimmed(), b.trimmed(), BlankUpper::Highest);
    };
    aralik("K.KODU", "KOD", k.kodu1, k.kodu2);
    aralik("K.SEMT", "SEMT", k.semt1, k.semt2);
    aralik("K.SEHIR", "SEHIR", k.sehir1, k.sehir2);
    aralik("K.OZELKOD1", "OZ1", k.ozel11, k.ozel12);
    aralik("K.OZELKOD2", "OZ2", k.ozel21, k.ozel22);
    aralik("K.OZELKOD3", "OZ3", k.ozel31, k.ozel32);
    // TEKNIKT is joined when one of these eight bounds holds more than spaces. The four ranges on
    // T below must add no condition when both bounds are blank, or the SQL would name a table it
    // does not join. A new criterion on T has to go into this sum too.
    const bool sistemli = !(k.sistem1 + k.sistem2 + k.urun1 + k.urun2 + k.marka1 + k.marka2 + k.model1 + k.model2)
                               .trimmed()
                               .isEmpty();
    aralik("T.SISTEM", "SIS", k.sistem1, k.sistem2);
    aralik("T.UKODU", "URUN", k.urun1, k.urun2);
    aralik("T.MARKA", "MARKA", k.marka1, k.marka2);
    aralik("T.MOD", "MODEL", k.model1, k.model2);
    FreeConditionBuilder serbest(db, QStringLiteral("KART"), QStringLiteral("K"));
    serbest.add(f, k.serbest1, QStringLiteral("SK1"));
    serbest.add(f, k.serbest2, QStringLiteral("SK2"));
    if (k.hicAnketYapilmamis) {
        f.add(QStringLiteral("NOT EXISTS (SELECT 1 FROM SORUFORMM S WHERE S.KODU=K.KODU)"));
    } else if (k.periyot > 0) {
        const QString form = k.anketFormu.trimmed();
        // A customer with no survey gets 1900 as the latest date and so passes. The comparison is
        // strict: with a limit of 1 January 2024, a last survey on 31 December 2023 passes and one
        // on 1 January does not.
        f.add(QStringLiteral("COALESCE((SELECT MAX(S.TARIH) FROM SORUFORMM S WHERE S.KODU=K.KODU%1), :ANKILK) < :ANKSINIR")
                  .arg(form.isEmpty() ? QString() : QStringLiteral(" AND S.FORMNO=:ANKFORM")),
              {{QStringLiteral("ANKILK"), QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
               {QStringLiteral("ANKSINIR"),
                QDateTime(anketYasSiniri(session().OturumTarihi.date(), k.periyot, k.periyotBirimi), QTime(0, 0))}});
        // Added under the same test as the :ANKFORM text above, so the names in the SQL and the
        // bound values stay in step.
        if (!form.isEmpty()) f.params.emplace_back(QStringLiteral("ANKFORM"), form);
    }
    p.insert(p.end(), f.params.begin(), f.params.end());
    // The joins can give one customer several rows, one per slip and system, so a caller must
    // reduce them to one per K.KODU. f.sql follows the join directly and has to bring its own
    // leading AND.
    return QStringLiteral(" FROM KART K, ARZ A%1 WHERE A.KODU=K.KODU%2%3")
        .arg(sistemli ? QStringLiteral(", TEKNIKT T") : QString(),
             sistemli ? QStringLiteral(" AND T.KODU=A.KODU AND T.SISNO=A.SISNO") : QString(), f.sql);
}

// Black-list entries are dated by the database's clock, so workstations whose clocks differ agree
// on the six-month limit.
QDateTime sunucuZamani(Database& db)
{
    return db.scalar(QStringLiteral("SELECT ") + db.dialect().currentTimestamp()).toDateTime();
}

} // namespace

std::optional<double> anketOrneklem(double N, const AnketDegerleri& v, QString* hata)
{
    // With N=1000, p=q=0.5, t=2 and d=0.05, tpq is 1, payda is 0.0025·999+1=3.4975, and the
    // quotient is about 285.9 before it is made whole.
    const double tpq = v.t * v.t * v.p * v.q;
    const double payda = v.d * v.d * (N - 1) + tpq;
    if (payda == 0 || !std::isfinite(payda)) {
        if (hata)
            *hata = QStringLiteral("Örneklem hesaplanamıyor: \"ANKETDEGERP\", \"ANKETDEGERQ\", \"ANKETDEGERT\", "
                                   "\"ANKETDEGERD\" parametrelerini kontrol ediniz.");
        return std::nullopt;
    }
    return u4TamYuvarla(N * tpq / payda);
}

int anketTeknisyenAdedi(int c, double r)
{
    // With r=0.25, c=14 gives 3.5 and rounds to 4, while c=10 gives 2.5, rounds to 2 and is then
    // raised to 3.
    int k = int(std::nearbyint(c * r)); // the default rounding mode: half to even
    k = std::max(k, 3);
    // The cap has to come after the minimum: a technician with two lines would otherwise be asked
    // for three, more than anketSecimYap has to sort.
    return std::min(k, c);
}

// Month 1 of 2024 gives 1 to 31 December 2023, month 3 gives 1 to 29 February 2024. A month
// outside 1..12 yields two invalid dates.
std::pair<QDate, QDate> anketDonemTarihleri(int yil, int ay)
{
    const QDate ilk(yil, ay, 1);
    if (!ilk.isValid() || yil <= 0) return {};
    const QDate onceki = ilk.addMonths(-1);
    return {onceki, onceki.addDays(onceki.daysInMonth() - 1)};
}

// The unit must match the Turkish word exactly; an unknown text falls through to months. 29
// February 2024 less one "Yıl" is 28 February 2023.
QDate anketYasSiniri(const QDate& oturum, int n, const QString& birim)
{
    if (birim == QStringLiteral("Gün")) return oturum.addDays(-n);
    if (birim == QStringLiteral("Hafta")) return oturum.addDays(-7 * n);
    if (birim == QStringLiteral("Yıl")) return oturum.addYears(-n);
    return oturum.addMonths(-n); // a day the month lacks becomes its last day
}

// Year 2024, month "Mart" and service " S1 " give "2024 Mart / S1". anketProjeOlustur finds an
// existing project by this text and the form number, so with another format it would create a
// second project instead of rebuilding the first.
QString anketProjeAdi(const AnketKriter& k)
{
    QString ad = QString::number(k.yil) + QLatin1Char(' ') + k.ayAdi;
    if (k.yetkiliServisModu) ad += QStringLiteral(" / ") + k.ysKodu.trimmed();
    return ad.trimmed();
}

int anketEslesenSayisi(Database& db, const AnketKriter& k)
{
    Params p;
    const QString from = eslesmeKosulu(db, k, p);
    // The grouping makes a customer with three matching slips count once.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT K.KODU") + from + QStringLiteral(" GROUP BY K.KODU) X"), p)
        .toInt();
}

namespace {

// The project's lines of one technician: a random number and the customer's code in UTF-8.
struct AnketTeknisyen {
    QString kodu;
    std::vector<std::pair<double, QByteArray>> satirlar;
};

// The lines grouped by technician as the column's case-blind collation does: spellings are
// first grouped by their exact bytes, then compared once each.
struct AnketTeknisyenler {
    std::vector<AnketTeknisyen> liste;
    // Holds an index rather than a pointer, because push_back on liste can move its elements.
    QHash<QByteArray, std::size_t> yazilis; // each spelling of a technician code to its technician

    void ekle(std::string_view tekn, double rastgele, std::string_view kodu)
    {
        // The search key borrows the engine's bytes to spare a copy per line. The key stored below
        // is a real copy, since it must outlive the row's buffer.
        auto it = yazilis.constFind(QByteArray::fromRawData(tekn.data(), qsizetype(tekn.size())));
        if (it == yazilis.cend()) {
            const QByteArray yazi(tekn.data(), qsizetype(tekn.size()));
            const QString t = QString::fromUtf8(yazi);
            // Reached once per distinct spelling. A spelling that turkishCompare finds equal to a
            // known code joins that technician, who keeps the code as first read.
            std::size_t i = 0;
            while (i < liste.size() && turkishCompare(liste[i].kodu, t) != 0) ++i;
            if (i == liste.size()) liste.push_back({t, {}});
            it = yazilis.insert(yazi, i);
        }
        liste[*it].satirlar.emplace_back(rastgele, QByteArray(kodu.data(), qsizetype(kodu.size())));
    }
};

// Per technician of the project's lines with his count c: k = c·r (`anketTeknisyenAdedi`) of his
// lines drawn by the database's random order. The lines are read once with a random number
// each, straight from the engine's buffers, and drawn here. The drawn lines are then marked one
// key at a time: a list of keys would make the planner, which does not yet know the new lines,
// filter every line of the project with it.
void anketSecimYap(Database& db, double no, double r)
{
    AnketTeknisyenler teknisyenler;
    db.scan(QStringLiteral("SELECT KODU, TEKN, %1 FROM ANKETPRJH WHERE ANKPRJMNO=:NO").arg(db.dialect().randomOrder()),
            {{QStringLiteral("NO"), no}},
            [&](const ScanRow& satir) { teknisyenler.ekle(satir.utf8(1), satir.toDouble(2), satir.utf8(0)); });
    Query isaret(db, QStringLiteral("UPDATE ANKETPRJH SET ANKETYAP='E' WHERE ANKPRJMNO=:NO AND KODU=:K"));
    for (AnketTeknisyen& t : teknisyenler.liste) {
        auto& s = t.satirlar;
        const auto k = std::size_t(anketTeknisyenAdedi(int(s.size()), r));
        // Brings the k smallest random numbers to the front without ordering the rest, which makes
        // these lines a random draw. k is at most s.size(), so begin() + k stays in range.
        std::partial_sort(s.begin(), s.begin() + k, s.end(),
                          [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < k; ++i) {
            isaret.bind(QStringLiteral("NO"), no);
            isaret.bind(QStringLiteral("K"), QString::fromUtf8(s[i].second));
            isaret.exec();
        }
    }
}

} // namespace

// Blank fields are refused first, then codes the database does not know, and the overwrite
// question follows once the input has passed. Each dur call ends the function by exception, so 0
// is returned just for the user's no.
double anketProjeOlustur(Database& db, const AnketKriter& k, const std::function<bool(const QString&)>& ustuneYaz)
{
    const Session& s = session();
    if (k.kno.trimmed().isEmpty()) dur(tirnak(QStringLiteral("Kullanıcı Kodu")) + QStringLiteral(" girilmemiş"));
    if (k.formNo.trimmed().isEmpty()) dur(tirnak(QStringLiteral("Anket Form Kodu")) + QStringLiteral(" girilmemiş"));
    if (k.yetkiliServisModu && k.ysKodu.trimmed().isEmpty())
        dur(tirnak(QStringLiteral("Yetkili Servis Kodu")) + QStringLiteral(" girilmemiş"));
    if (k.yil <= 0) dur(tirnak(QStringLiteral("Yıl")) + QStringLiteral(" girilmemiş"));
    if (k.ayAdi.trimmed().isEmpty()) dur(tirnak(QStringLiteral("Dönem")) + QStringLiteral(" girilmemiş"));
    const auto var = [&](const QString& sql, const QString& v) {
        return db.scalar(sql, {{QStringLiteral("V"), v.trimmed()}}).toInt() > 0;
    };
    if (!var(QStringLiteral("SELECT COUNT(*) FROM KULLAN WHERE KNO=:V"), k.kno))
        dur(tirnak(QStringLiteral("Kullanıcı Kodu")) + QStringLiteral(" bulunamadı."));
    if (!var(QStringLiteral("SELECT COUNT(*) FROM SORUFORM WHERE FORMNO=:V"), k.formNo))
        dur(tirnak(QStringLiteral("Anket Form Kodu")) + QStringLiteral(" bulunamadı."));
    if (k.yetkiliServisModu && !var(QStringLiteral("SELECT COUNT(*) FROM KART WHERE KODU=:V AND CKP='S'"), k.ysKodu))
        dur(tirnak(QStringLiteral("Yetkili Servis Kodu")) + QStringLiteral(" bulunamadı."));
    if (k.durumlar.isEmpty()) dur(tirnak(QStringLiteral("Takip Kodu")) + QStringLiteral(" seçilmedi."));

    const QString ad = anketProjeAdi(k);
    const QString formNo = k.formNo.trimmed();
    const Params adParams{{QStringLiteral("AD"), ad}, {QStringLiteral("FORM"), formNo}};
    const QString adSql = QStringLiteral("SELECT ANKPRJMNO FROM ANKETPRJM WHERE PROJEADI=:AD AND FORMNO=:FORM");
    // Asked before the lock is taken, so a user who hesitates does not keep others waiting.
    if (!db.scalar(adSql, adParams).isNull() &&
        !ustuneYaz(tirnak(ad) + QStringLiteral(" isimli bir proje var üzerine yazılsın mı?")))
        return 0;

    // The parameters are checked before anything is written.
    AnketDegerleri v;
    v.p = numericParameter(db, QStringLiteral("ANKETDEGERP"));
    v.q = numericParameter(db, QStringLiteral("ANKETDEGERQ"));
    v.t = numericParameter(db, QStringLiteral("ANKETDEGERT"));
    v.d = numericParameter(db, QStringLiteral("ANKETDEGERD"));
    const double asgari = db.scalar(QStringLiteral("SELECT ANKETADET FROM SORUFORM WHERE FORMNO=:V"),
                                    {{QStringLiteral("V"), formNo}})
                              .toDouble();

    QString red; // the sample size refused: the message, shown once the transaction is undone
    double no = 0;
    {
        // Declared before the transaction and so destroyed after it: the commit or the undo
        // happens while the lock object still exists.
        DatabaseLock kilit(db, QStringLiteral("ANKETPRJM"));
        if (!kilit.acquire())
            dur(QStringLiteral("Anket projeleri başka bir kullanıcı tarafından güncelleniyor, tekrar deneyiniz."));
        Transaction tr(db);
        const QDateTime bugun = QDateTime(s.OturumTarihi.date(), QTime(0, 0));
        // Looked up again under the lock: a project the other manager created just now is reused.
        QVariant mevcut = db.scalar(adSql, adParams);
        // The project keeps its number when it is rebuilt, so survey sheets that refer to it by
        // ANKPRJMNO stay attached.
        if (!mevcut.isNull()) {
            no = mevcut.toDouble();
            db.exec(QStringLiteral("UPDATE ANKETPRJM SET KNO=:KNO, BASTAR=:T1, BITTAR=:T2, TAMAMLANDI='' WHERE ANKPRJMNO=:NO"),
                    {{QStringLiteral("KNO"), k.kno.trimmed()}, {QStringLiteral("T1"), bugun}, {QStringLiteral("T2"), bugun},
                     {QStringLiteral("NO"), no}});
        } else {
            no = u4NumaraAlBag(QStringLiteral("ANKPRJMNO"), QStringLiteral("ANKETPRJM"), QStringLiteral("ANKPRJMNO"), db);
            db.exec(QStringLiteral("INSERT INTO ANKETPRJM (ANKPRJMNO, PROJEADI, FORMNO, KNO, BASTAR, BITTAR, TAMAMLANDI) "
                                   "VALUES (:NO, :AD, :FORM, :KNO, :T1, :T2, '')"),
                    {{QStringLiteral("NO"), no}, {QStringLiteral("AD"), ad}, {QStringLiteral("FORM"), formNo},
                     {QStringLiteral("KNO"), k.kno.trimmed()}, {QStringLiteral("T1"), bugun}, {QStringLiteral("T2"), bugun}});
        }
        // Old lines go first, so that the draw, which reads by project number, meets just the
        // lines inserted below.
        db.exec(QStringLiteral("DELETE FROM ANKETPRJH WHERE ANKPRJMNO=:NO"), {{QStringLiteral("NO"), no}});
        // One line per matching customer with its highest matching slip and that slip's technician;
        // the match runs once: the lines written are N.
        Params p;
        const QString from = eslesmeKosulu(db, k, p);
        // The number goes in as a literal: a bound value in an INSERT's SELECT list has no type on PostgreSQL.
        const QString noText = QString::number(qint64(no));
        // The customer's highest matching slip and its technician in one pass; KART's key is
        // unique case aside.
        const int N = db.exec(QStringLiteral("INSERT INTO ANKETPRJH (ANKPRJMNO, KODU, ANKETYAP, AFIS, TEKN) "
                                             "SELECT %1, X.KODU, 'H', X.AFIS, X.TEKN FROM (%2) X")
                                  .arg(noText, rowOfHighest(db.dialect(), QStringLiteral("K.KODU"), QStringLiteral("A.AFIS"),
                                                            {QStringLiteral("A.TEKN")}, from)),
                              p);
        QString hata;
        // Sized from the lines just written, not from an earlier count, so a slip changed in
        // between cannot make N and the lines disagree.
        const std::optional<double> n = anketOrneklem(N, v, &hata);
        if (!n) red = hata;
        else if (*n < asgari)
            red = QStringLiteral("Listelenecek Kayıt Sayısı ") + QString::number(asgari) +
                  QStringLiteral(" den fazla olmalıdır.");
        if (red.isEmpty()) {
            // N=1000 and n=286 make a share of 0.286: a technician with 40 lines gets 11, one with
            // 5 lines gets 3. Rounding and the minimum of three mean the marked lines need not add
            // up to n. The test on N avoids dividing 0 by 0.
            anketSecimYap(db, no, N == 0 ? 0 : *n / N);
            tr.commit();
        } // refused: the transaction is undone as it goes, and the old project stays as it was
    }
    if (!red.isEmpty()) dur(red);
    return no;
}

// The order matters: answer lines are found through their sheets in SORUFORMM, so deleting the
// sheets first would leave the answers behind. An error midway skips the commit and the deletes
// are undone.
void anketProjeIptal(Database& db, double projeNo)
{
    const Params p{{QStringLiteral("NO"), projeNo}};
    Transaction tr(db);
    db.exec(QStringLiteral("DELETE FROM SORUFORMH WHERE ANKETNO IN (SELECT ANKETNO FROM SORUFORMM WHERE ANKPRJMNO=:NO)"), p);
    db.exec(QStringLiteral("DELETE FROM SORUFORMM WHERE ANKPRJMNO=:NO"), p);
    db.exec(QStringLiteral("DELETE FROM ANKETPRJH WHERE ANKPRJMNO=:NO"), p);
    db.exec(QStringLiteral("DELETE FROM ANKETPRJM WHERE ANKPRJMNO=:NO"), p);
    tr.commit();
}

// The replacement is drawn before karaListeyeEkle is called, so without a candidate the user gets
// no question and nothing changes.
QString anketMusteriDegistir(Database& db, double projeNo, const QString& kodu,
                             const std::function<bool()>& karaListeyeEkle)
{
    const QDateTime simdi = sunucuZamani(db);
    QString yeni;
    {
        // A line with a null ANKETYAP counts as unselected. An entry dated exactly six months ago
        // no longer blocks its customer, as TARIH must be later than the limit. The enclosing
        // block ends the query before the callback runs.
        Query q(db, QStringLiteral("SELECT H.KODU FROM ANKETPRJH H WHERE H.ANKPRJMNO=:NO AND COALESCE(H.ANKETYAP,'')<>'E' "
                                   "AND NOT EXISTS (SELECT 1 FROM ANKETPRJKLIST L WHERE L.KODU=H.KODU AND L.TARIH>:SINIR) "
                                   "ORDER BY ") +
                        db.dialect().randomOrder());
        q.bind(QStringLiteral("NO"), projeNo);
        q.bind(QStringLiteral("SINIR"), simdi.addMonths(-6));
        q.exec();
        if (q.next()) yeni = q.value(0).toString();
    }
    if (yeni.isEmpty()) return {};
    const bool liste = karaListeyeEkle();
    Transaction tr(db);
    if (liste) {
        anketKaraListeSil(db, kodu);
        db.exec(QStringLiteral("INSERT INTO ANKETPRJKLIST (KODU, TARIH) VALUES (:K, :T)"),
                {{QStringLiteral("K"), kodu.left(20)}, {QStringLiteral("T"), simdi}});
    }
    // The replaced customer stays in the project as 'H'; without a fresh black-list entry a later
    // change can draw it again.
    db.exec(QStringLiteral("UPDATE ANKETPRJH SET ANKETYAP='H' WHERE ANKPRJMNO=:NO AND KODU=:K"),
            {{QStringLiteral("NO"), projeNo}, {QStringLiteral("K"), kodu}});
    db.exec(QStringLiteral("UPDATE ANKETPRJH SET ANKETYAP='E' WHERE ANKPRJMNO=:NO AND KODU=:K"),
            {{QStringLiteral("NO"), projeNo}, {QStringLiteral("K"), yeni}});
    tr.commit();
    return yeni;
}

void anketKayipMusterileriSil(Database& db)
{
    // Headers are not touched: a project whose customers are all gone remains, without lines.
    db.exec(QStringLiteral("DELETE FROM ANKETPRJH WHERE NOT EXISTS (SELECT 1 FROM KART K WHERE K.KODU=ANKETPRJH.KODU)"));
}

// Does not look for an earlier entry. A caller that wants a single one calls anketKaraListeSil
// first, as anketMusteriDegistir does.
void anketKaraListeEkle(Database& db, const QString& kodu)
{
    db.exec(QStringLiteral("INSERT INTO ANKETPRJKLIST (KODU, TARIH) VALUES (:K, :T)"),
            {{QStringLiteral("K"), kodu.left(20)}, {QStringLiteral("T"), sunucuZamani(db)}});
}

void anketKaraListeSil(Database& db, const QString& kodu)
{
    // Cut to 20 characters just as on insert; the full text of a 25-character code would not match
    // its own entry.
    db.exec(QStringLiteral("DELETE FROM ANKETPRJKLIST WHERE KODU=:K"), {{QStringLiteral("K"), kodu.left(20)}});
}

} // namespace vx
