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

// The account card's sub-lists, as the forms it opens see them: each reloads the list it
// changed when it closes (the address form its addresses, the phone form its phones ...).
class AccountCardLists {
public:
    virtual ~AccountCardLists() = default;
    virtual void gorusmeler_refresh() = 0;
    virtual void adresler_refresh() = 0;
    virtual void digertelefon_refresh() = 0;
    virtual void kisit_refresh() = 0;
    virtual void teklif_refresh() = 0;
    virtual void siparis_refresh() = 0;
    virtual void sikayet_refresh() = 0;
    // The complaints reloaded and the list on that complaint (a complaint form closing).
    virtual void sikayetGoster(double RefNo)
    {
        (void)RefNo;
        sikayet_refresh();
    }
};

// The account card created last that is still open; none when there is none.
AccountCardLists* lastAccountCard();
// A card says when it is made and when it goes.
void accountCardMade(AccountCardLists* card);
void accountCardGone(AccountCardLists* card);

} // namespace vx
