#pragma once
// The real-time room's connection as scene changes and the reboot drive it. The room provides it
// once it is built; without it there is no connection to keep or close.
namespace Ovani {

class IRoomConnection {
public:
    virtual ~IRoomConnection() = default;
    // The room's loading state: its channel stays alive while the battle scene loads.
    virtual void BeginLoading() = 0;
    virtual void Disconnect() = 0;
};

}  // namespace Ovani
