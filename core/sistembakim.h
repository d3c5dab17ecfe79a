#pragma once
#include "core/seam.h"

#include <QString>

namespace vx {

class Database;

// Routines of the service and field-team modules the tools call; each does nothing by default.
// The system card's last-visit date from its service slips (no state code, no date).
Seam<void(const QString& Kodu, const QString& SisNo)>& arz_bTekniktGuncelleSeam();
// Every system card's last-visit date at once; when installed, the tool runs it instead of the
// routine above for each card.
Seam<void(Database& Connection)>& arz_bTekniktTarihleriSeam();
// Recomputes the life-limited parts of one system.
Seam<void(const QString& Kodu, const QString& SisNo)>& arz_omurluHesaplaSeam();

// "Sistem Son Gidilen Tarih Düzenle": every system card's last-visit date.
void sonGidilenTarihDuzenle();
// "Sistem Kartlarına Model Bazlı Ömürlü Kod Ekleme": the rules of each system's model it
// has no part row for are added (one statement, in one transaction with the recomputes of
// the systems that got rows); existing rows stay. Returns the rows added.
int omurluKodEkle();

// After login: closes the contracts that ended before the session date and refreshes
// their customers' systems, all in one transaction. Best effort: an error undoes it and
// is not shown. A contract whose KAPALI is NULL is not closed.
void BakimSozlesmeKapat();
// After login: systems whose warranty ended, and systems under contract that no open
// contract covers, become paid-service systems; each statement on its own, errors not shown.
void SistemDurumGuncelle();

} // namespace vx
