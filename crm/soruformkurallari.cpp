/*
 * Holds the SQL rules between question forms (SORUFORM with its questions SORUFORH) and the sheets
 * filled from them (SORUFORMM with its lines SORUFORMH). A line belongs to a question through its
 * sheet's FORMNO and its own SIRANO, and the counts and the reshaping rest on that pair. The
 * counts let callers refuse a change, and the message functions word the refusal. Only
 * soruformKopyala opens a transaction of its own.
 */
#include "crm/soruformkurallari.h"

#include "core/db/database.h"
#include "core/db/transaction.h"

namespace vx {

void soruformSayfalariniYenile(Database& db, const QString& formNo)
{
    db.exec(QStringLiteral("DELETE FROM SORUFORMH WHERE ANKETNO IN (SELECT ANKETNO FROM SORUFORMM WHERE FORMNO=:F1) "
                           "AND SIRANO NOT IN (SELECT SIRANO FROM SORUFORH WHERE FORMNO=:F2)"),
            {{QStringLiteral("F1"), formNo}, {QStringLiteral("F2"), formNo}});
    // NOT EXISTS leaves present lines and their answers alone, so running this again adds nothing.
    // New lines start with zero points.
    db.exec(QStringLiteral("INSERT INTO SORUFORMH (ANKETNO, SIRANO, PUANS, PUANM) "
                           "SELECT M.ANKETNO, H.SIRANO, 0, 0 FROM SORUFORMM M JOIN SORUFORH H ON H.FORMNO=M.FORMNO "
                           "WHERE M.FORMNO=:F AND H.AKTIF='E' AND NOT EXISTS "
                           "(SELECT 1 FROM SORUFORMH X WHERE X.ANKETNO=M.ANKETNO AND X.SIRANO=H.SIRANO)"),
            {{QStringLiteral("F"), formNo}});
}

int soruformAnketSayisi(Database& db, const QString& formNo)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM SORUFORMM WHERE FORMNO=:F"), {{QStringLiteral("F"), formNo}})
        .toInt();
}

int soruDoldurulmaSayisi(Database& db, const QString& formNo, int siraNo)
{
    // Either text is enough to count as answered. COALESCE turns null into an empty text, so null
    // and blanks both count as unanswered.
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM SORUFORMH H JOIN SORUFORMM M ON M.ANKETNO=H.ANKETNO "
                               "WHERE M.FORMNO=:F AND H.SIRANO=:S "
                               "AND (COALESCE(TRIM(H.ACIKM),'')<>'' OR COALESCE(TRIM(H.ACIKLAMA),'')<>'')"),
                {{QStringLiteral("F"), formNo}, {QStringLiteral("S"), siraNo}})
        .toInt();
}

QString soruformKullanimMesaji(int adet)
{
    return QStringLiteral("Bu soru formu ") + QString::number(adet) + QStringLiteral(" adet ankette kullanılmış.")
         + QStringLiteral("\r\n\r\nİptal edemezsiniz.");
}

QString soruDoldurulmaMesaji(int adet)
{
    return QStringLiteral("Bu soru ") + QString::number(adet) + QStringLiteral(" adet ankette doldurulmuş.")
         + QStringLiteral("\r\n\r\nİptal edemezsiniz.");
}

bool soruformKopyala(Database& db, const QString& kaynak, const QString& yeniKod)
{
    // The check for the new code shares the transaction with the inserts; returning false leaves
    // before anything is written.
    Transaction t(db);
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM SORUFORM WHERE FORMNO=:F"), {{QStringLiteral("F"), yeniKod}})
            .toInt()
        > 0)
        return false;
    // The copied form starts active even if its source is not, while the questions below keep
    // their own AKTIF.
    db.exec(QStringLiteral("INSERT INTO SORUFORM (FORMNO, ACIKLAMA, ANKETMI, AKTIF) "
                           "SELECT :Y, ACIKLAMA, ANKETMI, 'E' FROM SORUFORM WHERE FORMNO=:K"),
            {{QStringLiteral("Y"), yeniKod}, {QStringLiteral("K"), kaynak}});
    db.exec(QStringLiteral("INSERT INTO SORUFORH (FORMNO, SIRANO, SORU, PUAN, ACIKLAMA, AKTIF, TEKNSORU) "
                           "SELECT :Y, SIRANO, SORU, PUAN, ACIKLAMA, AKTIF, TEKNSORU FROM SORUFORH WHERE FORMNO=:K"),
            {{QStringLiteral("Y"), yeniKod}, {QStringLiteral("K"), kaynak}});
    t.commit();
    return true;
}

int anketSatirSayisi(Database& db, double anketNo)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM SORUFORMH WHERE ANKETNO=:A"), {{QStringLiteral("A"), anketNo}})
        .toInt();
}

} // namespace vx
