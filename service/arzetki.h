#pragma once
#include <QDateTime>
#include <QString>

#include <optional>

class QWidget;

namespace vx {

class Database;

// What the effects read of the slip in hand.
struct ArzEtkiFisi {
    double Afis = 0;
    QString Kodu, SisNo, Islah, BakimFisi;
    QDateTime GTarih; // invalid: none
    int Num1 = 0;
};

// What a saved or deleted service slip changes in system cards, contracts and meter readings.
// The default does nothing; the unit of those effects installs its own.
class ArzEtkileri {
public:
    virtual ~ArzEtkileri() = default;
    // Before the save's transaction: the meter reading's checks (NUM1 > 0; a refusal shows its
    // message and aborts the save) and the contract visit the user picks (none: the automatic choice).
    virtual void arz_omur_kontrol(Database&, const ArzEtkiFisi&) {}
    virtual std::optional<double> arz_bBakimSec(Database&, const ArzEtkiFisi&) { return std::nullopt; }
    // Inside the save's or delete's transaction.
    virtual void arz_omur_isle(Database&, const ArzEtkiFisi&) {}
    virtual void arz_omur_sil(Database&, const ArzEtkiFisi&) {}
    virtual void arz_bTekniktGuncelle(Database&, const QString& /*Kodu*/, const QString& /*SisNo*/,
                                      const QString& /*Islah*/, const QDateTime& /*GTarih*/) {}
    virtual void arz_bPeriyotGuncelle(Database&, const QString& /*Kodu*/, const QString& /*SisNo*/) {}
    virtual void arz_bBakimKapat(Database&, double /*Afis*/, std::optional<double> /*Secilen*/) {}
    virtual void arz_bTekniktTarihGuncelle(Database&, const QString& /*Kodu*/, const QString& /*SisNo*/) {}
};

// The installed effects (the default when none); install returns the one it replaces.
ArzEtkileri& arzEtkileri();
ArzEtkileri* installArzEtkileri(ArzEtkileri* e);

// A form that opens service slips and takes their changes when a slip closes (the dispatch
// board, the technician planner). Mode: the slip was opened to enter one new slip.
class ArzKapanisSahibi {
public:
    virtual ~ArzKapanisSahibi() = default;
    virtual void arzKapandi(bool YeniKayitModu, const QString& SabitFiltre, double SonKayitAfis) = 0;
};

} // namespace vx
