#pragma once
// The deck requests: the reply's deck goes into its slot (a slot index out of range is refused
// by the user data, with an error in the log).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/user/UserRecords.h"
#include "net/pipeline/ApiRequest.h"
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

OVANI_API_REQUEST(DeckCreate, "/deck/create", DeckBody, DeckResponse)
class DeckCreateRequest : public DeckCreateRequestBase {
protected:
    void ResponseCallback() override;
};
OVANI_API_REQUEST(DeckUpdate, "/deck/update", DeckBody, DeckResponse)
class DeckUpdateRequest : public DeckUpdateRequestBase {
protected:
    void ResponseCallback() override;
};
// The slot is emptied once the server has deleted the deck.
OVANI_API_REQUEST(DeckDelete, "/deck/delete", DeckIndexBody, Ovani::Network::NoReply)
class DeckDeleteRequest : public DeckDeleteRequestBase {
protected:
    void ResponseCallback() override;
};
// The caller puts the renamed deck in place.
OVANI_API_REQUEST_PLAIN(DeckRename, "/deck/rename", DeckRenameBody, DeckResponse)

}  // namespace Ovani::Api::Deck
