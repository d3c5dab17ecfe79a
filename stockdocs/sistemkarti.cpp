/*
 * Turns the serial numbers on a sale's lines into TEKNIKT cards, and works out the warranty end
 * and the transfer method those cards depend on. The customer's KART columns and the warranty date
 * are fetched once; then each line's serials come from STOKHAR_SNO, and each serial is checked
 * against the existing cards before its insert. Both methods share one parameter list and part
 * only at the system number and the product columns. Cards go in one at a time, so the check for a
 * later serial also sees the cards written earlier in the same run.
 */
#include "stockdocs/sistemkarti.h"

#include "core/dataset/dataset.h"
#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/joinedwrite.h"
#include "core/params.h"

#include <QSet>

namespace vx {

namespace {

// Pads only below ten: 7 gives "07", 12 gives "12", 100 gives "100". The result is compared as
// text with the stored numbers, so a stored "7" does not block "07".
QString sistemNo(int n)
{
    return n < 10 ? QStringLiteral("0") + QString::number(n) : QString::number(n);
}

struct Musteri {
    QVariant adres, semt, sehir, telefon, bolge, bayi;
};

// Without a KART row the struct keeps its null values, and the cards are still written with those
// columns null.
Musteri musteriOku(Database& db, const QString& kodu)
{
    Query q(db, QStringLiteral("select ADRES,SEMT,SEHIR,TELEFON,BOLGEKOD,BAYI from KART where KODU=:KODU"));
    q.bind(QStringLiteral("KODU"), kodu);
    q.exec();
    Musteri m;
    if (q.next())
        m = {q.value(QStringLiteral("ADRES")),   q.value(QStringLiteral("SEMT")),
             q.value(QStringLiteral("SEHIR")),   q.value(QStringLiteral("TELEFON")),
             q.value(QStringLiteral("BOLGEKOD")), q.value(QStringLiteral("BAYI"))};
    return m;
}

// A null result converts to 0, which the callers read as "no such card".
int sayi(Database& db, const QString& sql, const Params& p)
{
    return db.scalar(sql, p).toInt();
}

} // namespace

QDateTime garantiBitisTarihi(const QDateTime& sevkTarihi)
{
    // addYears keeps the day where it exists and takes the month's last day where not.
    return QDateTime(sevkTarihi.date().addYears(2), sevkTarihi.time());
}

int sistemAktarimYontemi()
{
    // The whole text must match, accent and dot included; any other value ends in 0, with which
    // sistemKartlariYap returns at once.
    const QString p = u4ParamOku(QStringLiteral("SISAKTAR"));
    if (p == QStringLiteral("1.Yöntem")) return 1;
    if (p == QStringLiteral("2.Yöntem")) return 2;
    return 0;
}

void sistemKartlariYap(Database& db, const SistemKartiBelgesi& belge, DataSet& satirlar, int Yontem)
{
    // These guards stand before JoinedWrite, so a document that gets no cards starts no write.
    if (Yontem != 1 && Yontem != 2) return;
    if (belge.FISTURU.trimmed() != QStringLiteral("Satış") || !belge.SEVKTAR.isValid()) return;
    if (!satirlar.Active() || satirlar.IsEmpty()) return;
    JoinedWrite write(db, QStringLiteral("sistemKartlariYap"));
    const Musteri m = musteriOku(db, belge.KODU);
    const QVariant gbittar = garantiBitisTarihi(belge.SEVKTAR);

    // The customer's system numbers, read once: the free numbers are looked up here.
    QSet<QString> alinan;
    if (Yontem == 1) {
        Query q(db, QStringLiteral("select SISNO from TEKNIKT where KODU=:KODU"));
        q.bind(QStringLiteral("KODU"), belge.KODU);
        q.exec();
        while (q.next()) alinan.insert(q.value(0).toString().trimmed());
    }
    const QString ekle1 = QStringLiteral(
        "insert into TEKNIKT (KODU,SISNO,MOD,UKODU,KAPASITE,SERINO,FATTAR,FATNO,BAYI,AKUADET,AKUGUC,"
        "GBITTAR,ADRES1,SEMT,SEHIR,TELEFON,ALANKOD) values (:KODU,:SISNO,:MOD,:UKODU,:KAPASITE,:SERINO,:FATTAR,"
        ":FATNO,:BAYI,:AKUADET,:AKUGUC,:GBITTAR,:ADRES1,:SEMT,:SEHIR,:TELEFON,:ALANKOD)");
    const QString ekle2 = QStringLiteral(
        "insert into TEKNIKT (KODU,SISNO,SISTEM,MARKA,MOD,UKODU,KAPASITE,SERINO,FATTAR,FATNO,BAYI,AKUADET,AKUGUC,"
        "GBITTAR,ADRES1,SEMT,SEHIR,TELEFON,ALANKOD) values (:KODU,:SISNO,:SISTEM,:MARKA,:MOD,:UKODU,:KAPASITE,"
        ":SERINO,:FATTAR,:FATNO,:BAYI,:AKUADET,:AKUGUC,:GBITTAR,:ADRES1,:SEMT,:SEHIR,:TELEFON,:ALANKOD)");

    // A column the data set lacks gives a null value instead of an error.
    const auto alan = [&](int r, const char* ad) {
        const Field* f = satirlar.FindField(QLatin1String(ad));
        return f ? satirlar.rowValue(r, *f) : QVariant();
    };
    // Shared by all lines and only ever raised: with 01 and 03 taken, three new serials get 02, 04
    // and 05.
    int n = 1;
    const int satirSayisi = satirlar.rowsAtHand();
    for (int r = 0; r < satirSayisi; ++r) {
        QStringList seriler;
        {
            Query q(db, QStringLiteral("select SERINO from STOKHAR_SNO where STHARREFNO=:STHARREFNO"));
            q.bind(QStringLiteral("STHARREFNO"), alan(r, "REFNO"));
            q.exec();
            while (q.next()) seriler << q.value(0).toString();
        }
        if (seriler.isEmpty()) continue;
        QVariant sistem, marka, ukodu = alan(r, "URUN"), mod = alan(r, "MODEL");
        if (Yontem == 2) {
            Query q(db, QStringLiteral("select SGRUP1,MARKA,UKODU,UALTKODU from STOK where STOKKOD=:STOKKOD"));
            q.bind(QStringLiteral("STOKKOD"), alan(r, "STOKKOD"));
            q.exec();
            // Cleared before the read, so an item without a STOK row gives nulls and not the
            // line's own URUN and MODEL.
            sistem = marka = ukodu = mod = QVariant();
            if (q.next()) {
                sistem = q.value(QStringLiteral("SGRUP1"));
                marka = q.value(QStringLiteral("MARKA"));
                ukodu = q.value(QStringLiteral("UKODU"));
                mod = q.value(QStringLiteral("UALTKODU"));
            }
        }
        for (const QString& seri : seriler) {
            Params p{{QStringLiteral("KODU"), belge.KODU},
                     {QStringLiteral("MOD"), mod},
                     {QStringLiteral("UKODU"), ukodu},
                     {QStringLiteral("KAPASITE"), alan(r, "BATARYA")},
                     {QStringLiteral("SERINO"), seri},
                     {QStringLiteral("FATTAR"), belge.FATTAR},
                     {QStringLiteral("FATNO"), belge.FATNO},
                     {QStringLiteral("BAYI"), m.bayi},
                     {QStringLiteral("AKUADET"), alan(r, "AKUADET").toDouble()},
                     {QStringLiteral("AKUGUC"), alan(r, "AKUGUC")},
                     {QStringLiteral("GBITTAR"), gbittar},
                     {QStringLiteral("ADRES1"), m.adres},
                     {QStringLiteral("SEMT"), m.semt},
                     {QStringLiteral("SEHIR"), m.sehir},
                     {QStringLiteral("TELEFON"), m.telefon},
                     {QStringLiteral("ALANKOD"), m.bolge}};
            if (Yontem == 2) {
                const Params s{{QStringLiteral("SISNO"), seri}, {QStringLiteral("KODU"), belge.KODU}};
                // Looks within this customer only: the same serial on another customer's card does
                // not stop the insert.
                if (sayi(db, QStringLiteral("select count(*) as CNT from TEKNIKT where SISNO=:SISNO"), s) != 0) continue;
                p.emplace_back(QStringLiteral("SISNO"), seri);
                p.emplace_back(QStringLiteral("SISTEM"), sistem);
                p.emplace_back(QStringLiteral("MARKA"), marka);
                db.exec(ekle2, p);
                continue;
            }
            // Here the search has no KODU, so a card of any customer makes the serial skip and no
            // number is used up.
            if (sayi(db, QStringLiteral("select count(*) as CNT from TEKNIKT where SERINO=:SERINO"),
                     {{QStringLiteral("SERINO"), seri}})
                != 0)
                continue;
            p.emplace_back(QStringLiteral("SISNO"), QVariant());
            // Another save may take a number between the read and the insert: the key
            // refuses the second card, which then takes the next free number.
            for (;;) {
                while (alinan.contains(sistemNo(n))) ++n;
                // SISNO was appended last, which is why back() reaches it; a parameter added after
                // it would be overwritten here.
                p.back().second = sistemNo(n);
                QString hata;
                if (db.tryExec(ekle1, p, &hata)) break;
                const Params k{{QStringLiteral("KODU"), belge.KODU}, {QStringLiteral("SISNO"), sistemNo(n)}};
                // Tells a taken number from another failure. If "04" is now on a card of this
                // customer, it joins the set and the loop moves on to "05"; if no such card
                // exists, the insert failed for another reason, and retrying would never end.
                if (sayi(db, QStringLiteral("select count(*) as CNT from TEKNIKT where KODU=:KODU and SISNO=:SISNO"), k) == 0)
                    throw DbError(hata, ekle1);
                alinan.insert(sistemNo(n));
            }
            alinan.insert(sistemNo(n));
        }
    }
    // Reached only when every line went through; an exception leaves the function without it.
    write.done();
}

} // namespace vx
