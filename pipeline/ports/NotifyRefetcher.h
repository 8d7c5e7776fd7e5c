#pragma once
// Makes the request that fetches again what a notify of a reply names; the request catalogue
// provides it. Without it, or for an id with no refetch, the notify is passed over.
#include <memory>

#include "pipeline/SharedEnums.h"

namespace Ovani::Network {

class GameRequestCore;

class INotifyRefetcher {
public:
    virtual ~INotifyRefetcher() = default;
    // Null for an id with no refetch.
    virtual std::shared_ptr<GameRequestCore> CreateRefetch(NotifyId id) = 0;
};

}  // namespace Ovani::Network
