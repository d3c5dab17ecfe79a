#pragma once
#include <QString>

namespace vx {

// A form that lists activities and reads them again when an activity it opened closes
// (a service contract's activity page).
class AktiviteSahibi {
public:
    virtual ~AktiviteSahibi() = default;
    virtual void Aktivite_Refresh() = 0;
};

// A form that opened the activity form and is told when that form closes: whether it was
// opened for a new activity, its fixed condition, the number saved last while it was open
// (0 when none) and the activity on screen, on which the caller's list is positioned.
class GorusmeSahibi {
public:
    virtual ~GorusmeSahibi() = default;
    virtual void gorusmeKapandi(bool YeniKayitModu, const QString& SabitFiltre, double SonGorusNo, double GorusNo) = 0;
};

// The route form: its activities are read again when an activity form it opened leaves
// by "Çıkış".
class RotaAktiviteSahibi {
public:
    virtual ~RotaAktiviteSahibi() = default;
    virtual void Aktivite_Refresh() = 0;
};

} // namespace vx
