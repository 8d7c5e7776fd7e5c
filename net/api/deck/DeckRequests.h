#pragma once
// The deck requests: the reply's deck goes into its slot (a slot index out of range is refused
// by the user data, with an error in the log).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/user/UserRecords.h"
#include "net/api/common/HandledRequest.h"
#include "pipeline/ApiRequest.h"
#include "serialization/Packable.h"

namespace Ovani::Api::Deck {

struct DeckBody : Framework::IPackable, Framework::IUnpackable<DeckBody> {
    OVANI_PACKABLE(DeckBody, (1, uint32_t, DeckIndex), (2, std::string, DeckName),
                   (3, std::vector<Ovani::Utility::UserDeckCardSlot>, CardSlots))
};
struct DeckIndexBody : Framework::IPackable, Framework::IUnpackable<DeckIndexBody> {
    OVANI_PACKABLE(DeckIndexBody, (1, uint32_t, DeckIndex))
};
struct DeckRenameBody : Framework::IPackable, Framework::IUnpackable<DeckRenameBody> {
    OVANI_PACKABLE(DeckRenameBody, (1, uint32_t, DeckIndex), (2, std::string, DeckName))
};
struct DeckResponse : Framework::IPackable, Framework::IUnpackable<DeckResponse> {
    OVANI_PACKABLE(DeckResponse, (1, std::shared_ptr<Ovani::Utility::UserDeckInfo>, UserDeck))
};

OVANI_API_REQUEST_HANDLED(DeckCreate, "/deck/create", DeckBody, DeckResponse)
OVANI_API_REQUEST_HANDLED(DeckUpdate, "/deck/update", DeckBody, DeckResponse)
// The slot is emptied once the server has deleted the deck.
OVANI_API_REQUEST_HANDLED(DeckDelete, "/deck/delete", DeckIndexBody, Ovani::Network::NoReply)
// The caller puts the renamed deck in place.
OVANI_API_REQUEST_PLAIN(DeckRename, "/deck/rename", DeckRenameBody, DeckResponse)

}  // namespace Ovani::Api::Deck
