/*
 * Turns movement structs into column-value maps and inserts them through insertValues, which
 * places the values by the table's dictionary definition. The posting and deleting routines open a
 * JoinedWrite on the caller's connection and call done() as their last step, so an exception
 * leaves the write unfinished. A missing number is drawn before the insert, because it goes into
 * the row and back to the caller. A bank pair is written bank row first, since the account row has
 * to carry the bank row's number. For a trade document, belgeCariHareketi first maps the header to
 * an account row, which then takes the same path as the others.
 */
#include "core/u4carihareket.h"

#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/dict/dml.h"
#include "core/dict/tabledef.h"
#include "core/joinedwrite.h"
#include "core/session.h"
#include "core/u4numara.h"

#include <QHash>

namespace vx {

namespace {

constexpr int kAciklamaBoyu = 255;

// Drops the time of day: 5 March 14:30 becomes 5 March 00:00. An unset date stays invalid.
QDateTime gunu(const QDateTime& t)
{
    return t.isValid() ? QDateTime(t.date(), QTime(0, 0)) : QDateTime();
}

// Only the blank test trims; a code that is present is passed on exactly as given. The session
// must already hold at least one currency code.
QString dovizKodu(const QString& kod)
{
    return kod.trimmed().isEmpty() ? session().DovizKodlari[0] : kod;
}

} // namespace

void insertValues(Database& db, const QString& tablo, const QHash<QString, QVariant>& degerler)
{
    const TableDef def = readTableDef(db, tablo);
    if (def.isEmpty()) throw DbError(tablo + QStringLiteral(": tablo tanımı bulunamadı"));
    dml::RowValues row(def.fields.size());
    // The hash has no fixed order, so each value goes to the slot its column has in the
    // definition. An unknown column raises before any SQL runs, which keeps a misspelt name from
    // silently losing its value.
    for (auto it = degerler.begin(); it != degerler.end(); ++it) {
        const int i = def.indexOf(it.key());
        if (i < 0) throw DbError(tablo + u'.' + it.key() + QStringLiteral(": alan tanımı bulunamadı"));
        row[i] = it.value();
    }
    dml::run(db, dml::insertRow(db.dialect(), def, row));
}

double u4CariHareketEkle(Database& db, CariHareket h)
{
    JoinedWrite write(db, QStringLiteral("u4CariHareketEkle"));
    // h is the routine's own copy, so a number drawn here reaches the caller only through the
    // return value. The number is drawn on db, the connection that also writes the row.
    if (h.CREFNO == 0)
        h.CREFNO = u4NumaraAlBag(QStringLiteral("CREFNO"), QStringLiteral("CARIHAR"), QStringLiteral("CREFNO"), db);
    QHash<QString, QVariant> v{{QStringLiteral("CREFNO"), h.CREFNO},
               {QStringLiteral("HTARIH"), h.HTARIH},
               {QStringLiteral("KODU"), h.KODU},
               {QStringLiteral("BA"), h.BA},
               {QStringLiteral("TUTAR"), h.TUTAR},
               {QStringLiteral("TUTARTL"), h.TUTARTL},
               {QStringLiteral("DOVKOD"), dovizKodu(h.DOVKOD)},
               {QStringLiteral("ICINSI"), h.ICINSI},
               {QStringLiteral("FISNO"), h.FISNO},
               {QStringLiteral("OZELKOD"), h.OZELKOD},
               {QStringLiteral("CEVRAK"), h.CEVRAK},
               {QStringLiteral("CACIKLAMA"), h.CACIKLAMA.left(kAciklamaBoyu)},
               {QStringLiteral("CVADE"), h.CVADE},
               {QStringLiteral("KA"), h.KA},
               {QStringLiteral("PRJNO"), h.PRJNO},
               {QStringLiteral("KASAKOD"), h.KASAKOD},
               {QStringLiteral("BREFNO"), h.BREFNO}};
    // These two stay out of the map when unset, so the insert does not name their columns at all.
    // PRJNO and BREFNO above are written even when 0.
    if (h.KREFNO != 0) v.insert(QStringLiteral("KREFNO"), h.KREFNO);
    if (!h.MASKOD.isEmpty()) v.insert(QStringLiteral("MASKOD"), h.MASKOD);
    insertValues(db, QStringLiteral("CARIHAR"), v);
    write.done();
    return h.CREFNO;
}

double u4BankaHareketEkle(Database& db, BankaHareket h)
{
    JoinedWrite write(db, QStringLiteral("u4BankaHareketEkle"));
    if (h.BREFNO == 0)
        h.BREFNO = u4NumaraAlBag(QStringLiteral("BREFNO"), QStringLiteral("BANKAH"), QStringLiteral("BREFNO"), db);
    QHash<QString, QVariant> v{{QStringLiteral("BREFNO"), h.BREFNO},
               {QStringLiteral("KHBREFNO"), h.KHBREFNO},
               {QStringLiteral("TARIH"), h.TARIH},
               {QStringLiteral("BKODU"), h.BKODU},
               {QStringLiteral("KHBKODU"), h.KHBKODU},
               {QStringLiteral("HESTUR"), h.HESTUR},
               {QStringLiteral("TUTAR"), h.TUTAR},
               {QStringLiteral("TUTARTL"), h.TUTARTL},
               {QStringLiteral("DOVKOD"), dovizKodu(h.DOVKOD)},
               {QStringLiteral("ISLEMTUR"), h.ISLEMTUR},
               {QStringLiteral("ACIKLAMA"), h.ACIKLAMA},
               {QStringLiteral("EVRAK"), h.EVRAK},
               {QStringLiteral("KA"), h.KA},
               {QStringLiteral("BA"), h.BA},
               {QStringLiteral("OZELKOD"), h.OZELKOD}};
    if (h.KKREFNO != 0) v.insert(QStringLiteral("KKREFNO"), h.KKREFNO);
    if (h.PRJNO != 0) v.insert(QStringLiteral("PRJNO"), h.PRJNO);
    insertValues(db, QStringLiteral("BANKAH"), v);
    write.done();
    return h.BREFNO;
}

// Whatever BREFNO the caller put in cari is overwritten with the number of the bank row just
// written. That shared number is the only link between the two rows, and u4BankaCiftiSil relies on
// it.
double u4BankaCiftiEkle(Database& db, const BankaHareket& banka, CariHareket cari)
{
    JoinedWrite write(db, QStringLiteral("u4BankaCiftiEkle"));
    cari.BREFNO = u4BankaHareketEkle(db, banka);
    u4CariHareketEkle(db, cari);
    write.done();
    return cari.BREFNO;
}

void u4BankaCiftiSil(Database& db, double BRefNo)
{
    JoinedWrite write(db, QStringLiteral("u4BankaCiftiSil"));
    // Account movements without a bank side are stored with BREFNO 0, so deleting by 0 would
    // remove all of them.
    if (BRefNo > 0) {
        const Params p{{QStringLiteral("BREFNO"), BRefNo}};
        db.exec(QStringLiteral("DELETE FROM BANKAH WHERE BREFNO=:BREFNO"), p);
        db.exec(QStringLiteral("DELETE FROM CARIHAR WHERE BREFNO=:BREFNO"), p);
    }
    write.done();
}

// Apart from outer spaces the match is exact, including case: " Satış " is accepted, "satış" is
// not.
bool u4TicariFisTuru(const QString& FisTuru)
{
    static const QStringList turler{QStringLiteral("Alış"),         QStringLiteral("Satış"),
                                    QStringLiteral("İade alınan"),  QStringLiteral("İade verilen"),
                                    QStringLiteral("Konsinye giriş"), QStringLiteral("Konsinye çıkış")};
    return turler.contains(FisTuru.trimmed());
}

CariHareket belgeCariHareketi(const BelgeCariBasligi& b, bool Odeme, double OdemeRefNo)
{
    const bool cikis = b.GC == QLatin1String("C");
    CariHareket h;
    h.CREFNO = Odeme ? OdemeRefNo : 0;
    h.HTARIH = gunu(b.TARIH);
    h.KODU = b.KODU;
    // The side flips when exactly one of the two flags is set. Goods out gives "B" for the invoice
    // row and "A" for its payment; any other GC gives "A" for the invoice row and "B" for its
    // payment.
    h.BA = (cikis != Odeme) ? QStringLiteral("B") : QStringLiteral("A");
    h.TUTAR = b.GENTOPC;
    h.TUTARTL = b.GENTOP;
    h.DOVKOD = b.DOVKOD;
    h.ICINSI = Odeme ? QStringLiteral("N") : QStringLiteral("F");
    h.FISNO = b.FISNO;
    h.OZELKOD = b.OZELKOD;
    h.CEVRAK = b.EVRAKNO;
    // Kind "Satış" with description "Mart" gives "(Satış) Mart", and as a payment "(Kapalı Fatura
    // - Satış) Mart". The cut comes last, so the prefix survives and the end of a long description
    // is lost.
    h.CACIKLAMA = ((Odeme ? QStringLiteral("(Kapalı Fatura - ") : QStringLiteral("(")) + b.FISTURU.trimmed()
                   + QStringLiteral(") ") + b.ACIKLAMA.trimmed())
                      .left(kAciklamaBoyu);
    h.CVADE = gunu(b.FVADE);
    h.KA = QStringLiteral("F");
    h.PRJNO = 0;
    h.KASAKOD = b.KASAKOD;
    return h;
}

double u4BelgeCariHareketEkle(Database& db, const BelgeCariBasligi& b)
{
    JoinedWrite write(db, QStringLiteral("u4BelgeCariHareketEkle"));
    double crefno = 0;
    // Uses the default arguments, so this posts the invoice row only, under a newly drawn CREFNO.
    // A skipped document still reaches done() and returns 0.
    if (!b.KODU.trimmed().isEmpty() && u4TicariFisTuru(b.FISTURU)) crefno = u4CariHareketEkle(db, belgeCariHareketi(b));
    write.done();
    return crefno;
}

} // namespace vx
