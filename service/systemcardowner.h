#pragma once

namespace vx {

// A form that opens system cards and takes their changes when a card closes (the customer
// service card re-reads its card, the systems picker its list).
class SystemCardOwner {
public:
    virtual ~SystemCardOwner() = default;
    virtual void systemCardClosed() = 0;
    // The customer service card: the card's "Cari Kart" opens the account card itself.
    virtual bool customerServiceCard() const { return false; }
};

} // namespace vx
