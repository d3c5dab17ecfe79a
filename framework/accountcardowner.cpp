/*
 * Keeps a shared list of the open account cards, newest last; it holds bare pointers, so a card
 * must be taken out before it is destroyed.
 */
#include "framework/accountcardowner.h"

#include <QList>

namespace vx {

namespace {
QList<AccountCardLists*>& openCards()
{
    static QList<AccountCardLists*> cards;
    return cards;
}
} // namespace

AccountCardLists* lastAccountCard()
{
    return openCards().isEmpty() ? nullptr : openCards().last();
}

void accountCardMade(AccountCardLists* card)
{
    // Removing first keeps a card listed once, at the end.
    openCards().removeAll(card);
    openCards().append(card);
}

void accountCardGone(AccountCardLists* card)
{
    openCards().removeAll(card);
}

} // namespace vx
