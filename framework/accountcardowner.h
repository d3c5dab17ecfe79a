#pragma once
#include <QString>

namespace vx {

// A form that opens an account card and takes the card's changes when that card closes
// (an account card's contact list, a quotation's account fields, a campaign's contacts).
class AccountCardOwner {
public:
    virtual ~AccountCardOwner() = default;
    // The card of that code and name has closed.
    virtual void accountCardClosed(const QString& kodu, const QString& firma) = 0;
};

} // namespace vx
