/*
 * Removes and adds rows of KASAH that belong to a source record, found through one of three link
 * columns. Both public routines open a JoinedWrite on the shared connection and call done() as
 * their last database step, so an exception leaves without it. Adding a row runs in a fixed order:
 * clear the source's earlier rows, draw the key, insert, then read the row back.
 */
#include "core/u4kasa.h"

#include "core/db/dberror.h"
#include "core/db/query.h"
#include "core/dmderi.h"
#include "core/joinedwrite.h"
#include "core/params.h"
#include "core/u4numara.h"

namespace vx {

namespace {

// CACIKLAMA keeps this many characters of the description; the rest is dropped without an error.
constexpr int kDescriptionLength = 50;

// The result is spliced into SQL text, so it comes from fixed literals and not from the caller's
// kind. The comparison is exact: a lower-case "c" gives an empty name.
QString linkColumn(const QString& kind)
{
    if (kind == QLatin1String("C") || kind == QLatin1String("CH")) return QStringLiteral("CREFNO");
    if (kind == QLatin1String("B")) return QStringLiteral("BREFNO");
    if (kind == QLatin1String("M")) return QStringLiteral("MSREFNO");
    return QString();
}

// The zero check protects other sources' rows: an insert stores 0 in the link columns it does not
// use, so deleting where CREFNO = 0 would also take the movements of bank slips and expenses. An
// unknown kind has no column and deletes nothing.
void deleteMovements(Database& db, const QString& kind, double refNo)
{
    const QString column = linkColumn(kind);
    if (refNo == 0 || column.isEmpty()) return;
    db.exec(QStringLiteral("DELETE FROM KASAH WHERE %1 = :CREFNO").arg(column), {{QStringLiteral("CREFNO"), refNo}});
}

} // namespace

void u4KasaHareketSil(const QString& Tur, double RefNo)
{
    Database& db = dbDeri().connection();
    JoinedWrite write(db, QStringLiteral("u4KasaHareketSil"));
    deleteMovements(db, Tur, RefNo);
    write.done();
}

int u4KasaHareketEkle(const QString& KasaKod, const QString& Tur, const QString& Kodu, double RefNo,
                      const QDateTime& Tarih, const QString& BA, double Tutar, double TutarTL, const QString& DovKod,
                      const QString& IslemCinsi, const QString& EvrakNo, const QString& Aciklama,
                      const QString& MasKod, const QString& OkulKodu, const QString& EskiKalsin, double PrjNo,
                      const QString& OzelKod, const QString& OzelKod2, const QString& YetkiKodu,
                      const QString& IslemTur)
{
    Database& db = dbDeri().connection();
    JoinedWrite write(db, QStringLiteral("u4KasaHareketEkle"));
    double krefno = 0;
    bool readBack = false;
    // Clearing old rows and drawing the key are inside the try as well, so their failures carry
    // the same message prefix as a failed insert.
    try {
        if (EskiKalsin.trimmed().isEmpty()) deleteMovements(db, Tur, RefNo);
        // Drawn as late as possible: the counter row stays locked until the save ends.
        krefno = u4NumaraAl(QStringLiteral("KREFNO"), QStringLiteral("KASAH"), QStringLiteral("KREFNO"));
        // Gives RefNo to the column whose kind equals Tur and 0 to the others: Tur "B" with RefNo
        // 52 stores CREFNO 0, BREFNO 52, MSREFNO 0.
        const auto link = [&](const char* kind) { return Tur == QLatin1String(kind) ? RefNo : 0.0; };
        // Some values are not stored as passed: a blank KasaKod becomes "KASA", a blank DovKod
        // becomes the DOVKOD1 parameter, and kind "M" is written to KA as "K".
        db.exec(QStringLiteral("INSERT INTO KASAH "
                               "(KREFNO,CREFNO,BREFNO,MSREFNO,KASAKOD,KA,HTARIH,KODU,BA,TUTAR,TUTARTL,DOVKOD,ICINSI,"
                               "CEVRAK,CACIKLAMA,MASKOD,OKULKODU,OZELKOD,OZELKOD2,YETKIKODU,ISLEMTUR,PRJNO)"
                               " VALUES "
                               "(:KREFNO,:CREFNO,:BREFNO,:MSREFNO,:KASAKOD,:KA,:HTARIH,:KODU,:BA,:TUTAR,:TUTARTL,"
                               ":DOVKOD,:ICINSI,:CEVRAK,:CACIKLAMA,:MASKOD,:OKULKODU,:OZELKOD,:OZELKOD2,:YETKIKODU,"
                               ":ISLEMTUR,:PRJNO)"),
                {{QStringLiteral("KREFNO"), krefno},
                 {QStringLiteral("CREFNO"), link("C")},
                 {QStringLiteral("BREFNO"), link("B")},
                 {QStringLiteral("MSREFNO"), link("M")},
                 {QStringLiteral("KASAKOD"), KasaKod.trimmed().isEmpty() ? QStringLiteral("KASA") : KasaKod},
                 {QStringLiteral("KA"), Tur == QLatin1String("M") ? QStringLiteral("K") : Tur},
                 {QStringLiteral("HTARIH"), Tarih},
                 {QStringLiteral("KODU"), Kodu},
                 {QStringLiteral("BA"), BA},
                 {QStringLiteral("TUTAR"), Tutar},
                 {QStringLiteral("TUTARTL"), TutarTL},
                 {QStringLiteral("DOVKOD"), DovKod.trimmed().isEmpty() ? u4ParamOku(QStringLiteral("DOVKOD1")) : DovKod},
                 {QStringLiteral("ICINSI"), IslemCinsi},
                 {QStringLiteral("CEVRAK"), EvrakNo},
                 {QStringLiteral("CACIKLAMA"), Aciklama.left(kDescriptionLength)},
                 {QStringLiteral("MASKOD"), MasKod},
                 {QStringLiteral("OKULKODU"), OkulKodu},
                 {QStringLiteral("OZELKOD"), OzelKod},
                 {QStringLiteral("OZELKOD2"), OzelKod2},
                 {QStringLiteral("YETKIKODU"), YetkiKodu},
                 {QStringLiteral("ISLEMTUR"), IslemTur},
                 {QStringLiteral("PRJNO"), PrjNo}});
        readBack = db.scalar(QStringLiteral("SELECT KREFNO FROM KASAH WHERE KREFNO = :KREFNO"),
                             {{QStringLiteral("KREFNO"), krefno}})
                       .isValid();
    } catch (const DbError& e) {
        // A database error is raised again with its SQL text kept; the general handler below has
        // only a message to pass on.
        throw DbError(QStringLiteral("Kasa kaydında hata oluştu\r\n") + e.message(), e.sql());
    } catch (const std::exception& e) {
        throw DbError(QStringLiteral("Kasa kaydında hata oluştu\r\n") + QString::fromUtf8(e.what()));
    }
    // Thrown outside the try, so this message does not get the prefix of the handlers above.
    if (!readBack) throw DbError(QStringLiteral("Kasa kaydı yapılamadı"));
    write.done();
    return int(krefno);
}

} // namespace vx
