#pragma once
#include "service/arzetki.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vx {

class Database;

// What a service slip leaves on its system card, its contract visit and its meter reading.
// Every routine runs its statements on `db`, inside the caller's transaction when one is open;
// none asks anything but arz_bBakimSec and arz_omur_kontrol, which come before it.

// SGTARIH = the latest GTARIH of the system's slips (NULL when none has one); when the trimmed
// state is not blank and equals the trimmed DEVKOD, IC_TAR = Tarih and IC_FIR = YETSER too.
void arz_bTekniktGuncelle(Database& db, const QString& Kodu, const QString& SisNo, const QString& Islah,
                          const QDateTime& Tarih);
// PERBASTAR = the latest GTARIH of the system's slips in state SISPERKOD; nothing when the
// parameter is blank, unchanged when no slip is in that state.
void arz_bPeriyotGuncelle(Database& db, const QString& Kodu, const QString& SisNo);
// SGTARIH after a slip was deleted.
void arz_bTekniktTarihGuncelle(Database& db, const QString& Kodu, const QString& SisNo);
// Every system card's SGTARIH at once, as the routine above would leave each; only the cards
// whose date differs are written. One transaction (or the caller's). Returns the cards written.
int arz_bTekniktTarihleriGuncelle(Database& db);

// Whether a slip in this state closes a contract visit: its state is BAKKOD, or BAKIMKAPAT is
// "E", the slip is a maintenance slip (BAKIMFISI "E") and its state is none of the open ones;
// and it has a visit date.
bool arz_bBakimKapatir(const QString& Islah, const QString& BakimFisi, const QDateTime& GTarih);
// The visit the user picks ("Kapatılacak bakım tarihini seçiniz") when the slip closes one and
// the customer has more than one covered system under open contracts, or BAKIMLISTSEC is "E".
// None when nothing is asked or the pick is cancelled.
std::optional<double> arz_bBakimSec(Database& db, const ArzEtkiFisi& Fis);
// The visit the slip would close by itself (BTAKIPHNO), none when no visit qualifies.
std::optional<double> arz_bBakimOtomatik(Database& db, const QString& Kodu, const QString& SisNo,
                                         const QDateTime& GTarih);
// Gives back the visit the slip closed, then closes the visit it carried out: the picked one
// when given (and still there), else the automatic choice.
void arz_bBakimKapat(Database& db, double Afis, std::optional<double> Secilen = std::nullopt);

// The meter reading's checks, before the save's transaction: a system, a visit date, no higher
// reading of the system on an earlier date (the slip's own reading aside). Shows the refusal
// and aborts.
void arz_omur_kontrol(Database& db, const ArzEtkiFisi& Fis);
// The slip's reading written again: its earlier one removed, one header and one line, the
// life-limited parts of the system (and of a system the earlier reading was on) recomputed.
void arz_omur_isle(Database& db, const ArzEtkiFisi& Fis);
// The slip's reading removed; the parts of its system recomputed in every case.
void arz_omur_sil(Database& db, const ArzEtkiFisi& Fis);

// Installs the routines as the slip's effects and the tools' rebuild.
void installArzGuncelle();

} // namespace vx
