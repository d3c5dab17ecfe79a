#pragma once

namespace vx {

// A form that lists activities and reads them again when an activity it opened closes
// (a service contract's activity page).
class AktiviteSahibi {
public:
    virtual ~AktiviteSahibi() = default;
    virtual void Aktivite_Refresh() = 0;
};

} // namespace vx
