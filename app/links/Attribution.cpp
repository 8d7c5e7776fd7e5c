/*
 * Records marketing events in the current world's AttributionService, adding the install id to
 * each AdUtility event and facts about the room to the battle-start one. The join route and the
 * install-id source share one per-world state: callers set them through the references AdUtility
 * returns, and the values are read when an event is sent. AttributionObject starts the service,
 * but SendEvent does not test for that, so an earlier event is recorded too.
 */
#include "app/links/Attribution.h"

#include "app/ports/RoomFacts.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

namespace {
struct AdState {
    JoinRoute route = JoinRoute::None;
    std::function<std::string()> installId;
};
AdState& State() { return Engine::World::Current().Get<AdState>(); }
}  // namespace

AttributionService& AttributionService::Current() { return Engine::World::Current().Get<AttributionService>(); }

void AttributionService::Start(const std::string& key, const std::string& receiver) {
    developerKey = key;
    receiverName = receiver;
    started = true;
}

void AttributionService::SendEvent(const std::string& name, Parameters parameters) {
    events.push_back({name, std::move(parameters)});
}

const char* ToString(JoinRoute route) {
    switch (route) {
        case JoinRoute::None: return "None";
        case JoinRoute::Host: return "Host";
        case JoinRoute::Random: return "Random";
        case JoinRoute::InputRoomId: return "InputRoomId";
        case JoinRoute::QR: return "QR";
        case JoinRoute::Twitter: return "Twitter";
        case JoinRoute::Line: return "Line";
        case JoinRoute::LinkCopy: return "LinkCopy";
    }
    // Reached only by a number outside the enum, such as a cast 9, which then reads as "None".
    return "None";
}

JoinRoute& AdUtility::MultiJoinRoute() { return State().route; }
std::function<std::string()>& AdUtility::InstallIdSource() { return State().installId; }

namespace {
AttributionService::Parameters Common() {
    const auto& source = State().installId;
    // Calling an empty std::function throws, so without a source the id goes out as an empty
    // string.
    return {{"install_id", source ? source() : std::string()}};
}
}  // namespace

void AdUtility::LogCommon(const std::string& logName) { AttributionService::Current().SendEvent(logName, Common()); }

void AdUtility::LogMultiBattleStart() {
    // Without a room port both flags stay false and the event is still sent, with "0" for each.
    const IRoomFacts* room = Engine::World::Current().Find<IRoomFacts>();
    bool isFriend = false, isPrivate = false;
    if (room) {
        isPrivate = room->IsRoomPrivate();
        if (State().route == JoinRoute::Host) {
            isFriend = room->IsFriend(room->HostPlayerUserId());
        } else {
            // One friend among the players is enough: after the first hit the || skips further
            // IsFriend calls.
            for (const std::string& id : room->PlayerUserIds()) isFriend = isFriend || room->IsFriend(id);
        }
    }
    auto parameters = Common();
    parameters["is_private"] = isPrivate ? "1" : "0";
    parameters["is_friend"] = isFriend ? "1" : "0";
    parameters["join_route"] = ToString(State().route);
    AttributionService::Current().SendEvent("multi_battle_start", std::move(parameters));
}

void AttributionObject::Start() {
    AttributionService& service = AttributionService::Current();
    service.SetCurrencyCode("JPY");
    service.SetIsDebug(false);
    service.Start(developerKey, sceneObject() ? sceneObject()->name() : std::string());
}

}  // namespace Ovani
