#pragma once
// Marketing events to the install-attribution service. The service is a platform SDK; here it is
// a recorder with the operations the game uses (currency, developer key, start, named events
// with string parameters), one per world.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/RecycledFrames.h"
#include "engine/scene/Component.h"

namespace Ovani {

class AttributionService {
public:
    // On recycled storage: each battle's world records its conversion event anew, and the blocks
    // the last world's record gave back serve the next one's.
    using Parameters = Engine::RecycledFrames::Map<std::string, std::string>;
    struct Event {
        std::string name;
        Parameters parameters;
    };
    static AttributionService& Current();

    void SetCurrencyCode(const std::string& code) { currencyCode = code; }
    void SetIsDebug(bool debug) { isDebug = debug; }
    void Start(const std::string& developerKey, const std::string& receiverName);
    void SendEvent(const std::string& name, Parameters parameters);

    std::string currencyCode, developerKey, receiverName;
    bool isDebug = false, started = false;
    Engine::RecycledFrames::Vector<Event> events;
};

enum class JoinRoute : int32_t { None = 0, Host = 1, Random = 2, InputRoomId = 3, QR = 4, Twitter = 5, Line = 6, LinkCopy = 7 };
const char* ToString(JoinRoute route);

class AdUtility {
public:
    // How the player entered the current room (the room screens set it).
    static JoinRoute& MultiJoinRoute();
    // The install id of the save data.
    static std::function<std::string()>& InstallIdSource();

    // Sends the event with "install_id".
    static void LogCommon(const std::string& logName);
    // "multi_battle_start" with "is_private", "is_friend" and "join_route" (the room and the
    // friend list through the IRoomFacts port).
    static void LogMultiBattleStart();
};

// Starts the service on its first frame.
class AttributionObject : public Engine::Component {
public:
    // A client key of the service, public by nature; a build may supply its own.
#ifdef OVANI_ATTRIBUTION_DEV_KEY
    std::string developerKey = OVANI_ATTRIBUTION_DEV_KEY;
#else
    std::string developerKey = "Tn4GpRk8YwM2JzVc6HsLqD";
#endif
    void Start() override;
};

}  // namespace Ovani
