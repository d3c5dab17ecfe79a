#pragma once
#include <QDateTime>
#include <QString>

namespace vx {

// Cash movements (KASAH) that documents paid in cash post as part of their own save. The
// source record is kept in one link column by its kind: "C" (and "CH") an account
// movement in CREFNO, "B" a bank slip in BREFNO, "M" an expense in MSREFNO. Both routines
// run inside the caller's transaction (outside one they raise) and never commit.

// Removes the cash movements of a source; source number 0 removes nothing.
void u4KasaHareketSil(const QString& Tur, double RefNo);

// Writes one cash movement for a source and returns its KREFNO. With a blank EskiKalsin
// the source's earlier movements go first; a non-blank one keeps them. A failed write
// raises an error carrying "Kasa kaydında hata oluştu", a row that cannot be read back
// one carrying "Kasa kaydı yapılamadı"; either leaves none of this routine's writes
// behind, and the caller's save rolls back.
int u4KasaHareketEkle(const QString& KasaKod, const QString& Tur, const QString& Kodu, double RefNo,
                      const QDateTime& Tarih, const QString& BA, double Tutar, double TutarTL, const QString& DovKod,
                      const QString& IslemCinsi, const QString& EvrakNo, const QString& Aciklama,
                      const QString& MasKod, const QString& OkulKodu, const QString& EskiKalsin, double PrjNo,
                      const QString& OzelKod, const QString& OzelKod2, const QString& YetkiKodu,
                      const QString& IslemTur);

} // namespace vx
