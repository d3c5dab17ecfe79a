#pragma once

namespace vx {

// What the unit and price editors ask of the stock card that opened them when they close.
class StockCardOwner {
public:
    virtual ~StockCardOwner() = default;
    // The entry page shows with the unit page active.
    virtual bool birimSayfasiGorunuyor() const = 0;
    virtual void BirimListele() = 0;
    virtual void FiyatListele() = 0;
};

} // namespace vx
