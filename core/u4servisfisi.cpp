/*
 * Finds the service slip made from a source document, or writes a new one as one ARZ header row
 * plus one STOKHAR_ARZ row per material line. The slip points back to its source through a link
 * column named by the caller, which both functions pass through bagAlani before quoting it into
 * the SQL. Writing draws the header's AFIS first, because every line row repeats it, and then
 * draws a REFNO for each line. It does not look for an earlier slip, so a caller that wants one
 * slip per source has to ask u4ServisFisiBul beforehand.
 */
#include "core/u4servisfisi.h"

#include "core/db/database.h"
#include "core/db/dberror.h"
#include "core/db/transaction.h"
#include "core/params.h"
#include "core/session.h"
#include "core/u4numara.h"

#include <QTime>

#include <optional>

namespace vx {

namespace {

// The link column is one of the code's own names, never outside input.
const QString& bagAlani(const QString& Alan)
{
    static const QStringList izinli{QStringLiteral("SIPREFNO"), QStringLiteral("TEKREFNO")};
    if (!izinli.contains(Alan)) throw DbError(QStringLiteral("Servis fişi bağlantı alanı tanımsız: ") + Alan);
    return Alan;
}

} // namespace

// MIN over no matching rows yields NULL, which becomes 0 here; a negative number is raised to 0 as
// well, so callers can test for a result above 0.
double u4ServisFisiBul(Database& db, const QString& BagAlan, double BagNo)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT MIN(AFIS) FROM ARZ WHERE ") + db.dialect().quoteIdent(bagAlani(BagAlan))
                                     + QStringLiteral("=:NO"),
                                 {{QStringLiteral("NO"), BagNo}});
    return v.isNull() ? 0 : std::max(0.0, v.toDouble());
}

double u4ServisFisiYaz(Database& db, const ServisFisiBasligi& B, const std::vector<ServisFisiSatiri>& Satirlar)
{
    const QString bag = db.dialect().quoteIdent(bagAlani(B.BagAlan));
    const QString depo = u4ParamOku(QStringLiteral("STK_DEPO"));
    const Session& s = session();
    std::optional<Transaction> t;
    // Inside a caller's transaction t stays empty, so the commit at the end is skipped and the
    // caller decides over header, lines and drawn numbers together.
    if (!db.inTransaction()) t.emplace(db);
    const double afis = u4NumaraAlBag(QStringLiteral("AFIS"), QStringLiteral("ARZ"), QStringLiteral("AFIS"), db);
    // The totals start at 0 because the lines carry no price. SAAT joins the working date to the
    // present clock time, so a slip written for an earlier working day still gets that day.
    db.exec(QStringLiteral("INSERT INTO ARZ (AFIS, ATARIH, BTARIH, RTARIH, ISLAH, SAAT, AKTAR, AKTAR2, ACIL, ODENDI, "
                           "DOVKOD, IREFNO, TOPTUTAR, FISKONTO, SISKONTO, FKDV, KDVTOP, GENTOP, GENTOPC, KODU, BARIZ, ")
                + bag
                + QStringLiteral(", EKIPNO) VALUES (:AFIS, :TARIH, :TARIH, :TARIH, :ISLAH, :SAAT, '', '', 'H', 'H', "
                                 ":DOVKOD, 0, 0, 0, 0, 0, 0, 0, 0, :KODU, :BARIZ, :BAGNO, :EKIPNO)"),
            {{QStringLiteral("AFIS"), afis},
             {QStringLiteral("TARIH"), s.OturumTarihi},
             {QStringLiteral("ISLAH"), u4ParamOku(QStringLiteral("ARTKOD"))},
             {QStringLiteral("SAAT"), QDateTime(s.OturumTarihi.date(), QTime::currentTime())},
             {QStringLiteral("DOVKOD"), s.DovizKodlari[0]},
             {QStringLiteral("KODU"), B.Kodu},
             {QStringLiteral("BARIZ"), B.Bariz.left(255)},
             {QStringLiteral("BAGNO"), B.BagNo},
             {QStringLiteral("EKIPNO"), std::max(0.0, B.EkipNo)}});
    for (const ServisFisiSatiri& r : Satirlar) {
        const double refno =
            u4NumaraAlBag(QStringLiteral("STOKHAR_ARZ"), QStringLiteral("STOKHAR_ARZ"), QStringLiteral("REFNO"), db);
        // REFNOK 0 marks a main line that belongs to no other line. A missing quantity is stored
        // as 0 rather than NULL.
        db.exec(QStringLiteral("INSERT INTO STOKHAR_ARZ (AFIS, TARIH, REFNO, REFNOK, STOKKOD, BIRIM, DOVKOD, ACIKLAMA, "
                               "MIKTAR, BCARPAN, DOVKUR, FIYAT, TUTAR, TUTARTL, KDV, ISKONTO, ISKONTO2, ISKONTO3, INDIRIM, "
                               "DEPOKOD, RAFKODU, GARANTI) VALUES (:AFIS, :TARIH, :REFNO, 0, :STOKKOD, :BIRIM, :DOVKOD, "
                               ":ACIKLAMA, :MIKTAR, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, :DEPOKOD, '', 'H')"),
                {{QStringLiteral("AFIS"), afis},
                 {QStringLiteral("TARIH"), r.Tarih},
                 {QStringLiteral("REFNO"), refno},
                 {QStringLiteral("STOKKOD"), r.StokKod},
                 {QStringLiteral("BIRIM"), r.Birim},
                 {QStringLiteral("DOVKOD"), r.DovKod},
                 {QStringLiteral("ACIKLAMA"), r.Aciklama},
                 {QStringLiteral("MIKTAR"), r.Miktar.isNull() ? QVariant(0.0) : r.Miktar},
                 {QStringLiteral("DEPOKOD"), depo}});
    }
    if (t) t->commit();
    return afis;
}

} // namespace vx
