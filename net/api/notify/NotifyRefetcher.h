#pragma once
// The refetch request behind each notify id of a reply: the list or record the server says has
// changed, read again into the user data.
#include <memory>

#include "pipeline/ports/NotifyRefetcher.h"

namespace Ovani::Api::Notify {

class CatalogueNotifyRefetcher : public Network::INotifyRefetcher {
public:
    // Null for an id this client does not know; the connection manager skips it.
    std::shared_ptr<Network::GameRequestCore> CreateRefetch(NotifyId id) override;
};

}  // namespace Ovani::Api::Notify
