#pragma once
// What the attribution events read of the room and the friend list. The room screens provide it;
// without it a battle start reports a public room of strangers.
#include <string>
#include <vector>

namespace Ovani {

class IRoomFacts {
public:
    virtual ~IRoomFacts() = default;
    virtual bool IsRoomPrivate() const = 0;
    virtual std::string HostPlayerUserId() const = 0;
    virtual std::vector<std::string> PlayerUserIds() const = 0;
    virtual bool IsFriend(const std::string& userId) const = 0;
};

}  // namespace Ovani
