/*
 * Carries the outcome of a deck create, update or delete into the user data manager's slots when
 * the reply is handled.
 */
#include "net/api/deck/DeckRequests.h"

#include "data/user/UserDataManager.h"

OVANI_PACKABLE_DEFINE(Ovani::Api::Deck::DeckBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::Deck::DeckIndexBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::Deck::DeckRenameBody)
OVANI_PACKABLE_DEFINE(Ovani::Api::Deck::DeckResponse)

namespace Ovani::Api::Deck {

void DeckCreateRequest::ResponseCallback() {
    // A reply without a deck leaves the slots untouched.
    if (ResponseData.UserDeck) Utility::UserDataManager::Instance().SetUserDeck(*ResponseData.UserDeck);
}
void DeckUpdateRequest::ResponseCallback() {
    if (ResponseData.UserDeck) Utility::UserDataManager::Instance().SetUserDeck(*ResponseData.UserDeck);
}
// This reply has no deck, so the slot comes from the index that was sent.
void DeckDeleteRequest::ResponseCallback() { Utility::UserDataManager::Instance().DeleteUserDeck(body.DeckIndex); }

}  // namespace Ovani::Api::Deck
