// The codecs of the room's records: the name-keyed event payloads of RoomEventRecords.h, the
// game-channel records and the game records, and their entry into the generated resolver.
#include <mutex>

#include "engine/math/Half.h"
#include "framework/utility/EasingID.h"
#include "net/room/GameChannelRecords.h"
#include "net/room/GameRecords.h"
#include "net/room/RoomEventRecords.h"
#include "serialization/MapRecordCodec.h"
#include "serialization/resolvers/GeneratedResolver.h"

namespace Ovani {

// Each component is converted by itself. A half keeps 11 significant bits, so 2049 lies midway
// between 2048 and 2050 and becomes 2048, and 65520 or more becomes infinity, the largest finite
// half being 65504.
HalfVector3::HalfVector3(const Engine::Vector3& v)
    : x(Engine::FloatToHalfBits(v.x)), y(Engine::FloatToHalfBits(v.y)), z(Engine::FloatToHalfBits(v.z)) {}

// Every half has an exact float, so widening loses nothing, and converting the result back gives
// the same bits for any number. A sender that reads its own value back works with what the
// receivers decode.
HalfVector3::operator Engine::Vector3() const {
    return Engine::Vector3(Engine::HalfBitsToFloat(x), Engine::HalfBitsToFloat(y), Engine::HalfBitsToFloat(z));
}

void RegisterRoomEventFormatters() {
    // Callers that arrive while the first one is registering wait until it has finished, so none
    // goes on with a half-filled resolver. If the registration throws, the flag stays unset and
    // the next call tries again.
    static std::once_flag once;
    std::call_once(once, [] {
        // The same nine records stand in the OVANI_MAP_RECORD_DEFINE list below; a new record
        // needs its entry in both. EventParameter is listed beside the record that holds it, since
        // nested types are entered one by one.
        GeneratedResolver::RegisterMapRecord<HalfVector3, NullParameter, CombinedEventsParameter,
                                             CombinedEventsParameter::EventParameter, DecrementDeckHpParameter,
                                             PhaseResultParameter, FinishGameParameter, DebugCompareParameter,
                                             HostOkParameter>();
        // The list of event headers is a type of its own for the resolver, apart from its element.
        GeneratedResolver::RegisterMapList<std::vector<CombinedEventsParameter::EventParameter>>();
        // EasingID comes from the framework, not from RoomEventRecords.h, but payloads carry it
        // too, so it is entered here with the rest.
        GeneratedResolver::RegisterMapEnum<AttributeID, BulletShooterType, SpecialShotPhase, ObjectMeveSpaceTypeID,
                                           PhaseSupplyItemPositionID, WaveClearConditions, Framework::EasingID>();
    });
}

}  // namespace Ovani

OVANI_MAP_RECORD_DEFINE(Ovani::HalfVector3)
OVANI_MAP_RECORD_DEFINE(Ovani::NullParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::CombinedEventsParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::CombinedEventsParameter::EventParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::DecrementDeckHpParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::PhaseResultParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::FinishGameParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::DebugCompareParameter)
OVANI_MAP_RECORD_DEFINE(Ovani::HostOkParameter)

namespace Ovani::Socket::Channel::Base {

// No fields to write, yet the reader still meets a map, here one with no pairs.
void EventContent::Pack(Framework::MsgPackWriter& writer) const { writer.WriteMapHeader(0); }
EventContent& EventContent::Unpack(Framework::MsgPackReader& reader) {
    const int pairs = reader.ReadMapHeader();
    // A pair is two blocks, its key and its value: a map of 3 pairs skips 6. The reader then
    // stands just behind the map, so content with keys unknown here does not upset what follows
    // it.
    for (int i = 0; i < 2 * pairs; ++i) reader.ReadNextBlock();
    return *this;
}

}  // namespace Ovani::Socket::Channel::Base

// These records use the packable form and have no entry in RegisterRoomEventFormatters.
OVANI_PACKABLE_DEFINE(Ovani::Data::Game::GameResult)
OVANI_PACKABLE_DEFINE(Ovani::Data::Game::PlayerProperty)
OVANI_PACKABLE_DEFINE(Ovani::Data::Game::Player)
OVANI_PACKABLE_DEFINE(Ovani::Socket::Channel::Base::JoinParam)
OVANI_PACKABLE_DEFINE(Ovani::Socket::Channel::Base::GameEventBinaryTurnData)
OVANI_PACKABLE_DEFINE(Ovani::Socket::Channel::Base::GameEventTurnData)
OVANI_PACKABLE_DEFINE(Ovani::Socket::Channel::Base::SendStampParam)
OVANI_PACKABLE_DEFINE(Ovani::Socket::Channel::Base::UpdateDeckOrderParam)
OVANI_PACKABLE_DEFINE(Ovani::Socket::Channel::Base::UpdatePlayerGameStateParam)
OVANI_PACKABLE_DEFINE(Ovani::Socket::Channel::Base::UpdatePlayerParam)
OVANI_PACKABLE_DEFINE(Ovani::Socket::Channel::Base::UpdateRoomParam)
OVANI_PACKABLE_DEFINE(Ovani::Socket::Channel::Base::GameStartedNotificationData)
OVANI_PACKABLE_DEFINE(Ovani::Socket::Channel::Base::PlayerJoinedNotificationData)
OVANI_PACKABLE_DEFINE(Ovani::Socket::Channel::Base::PlayerLeftNotificationData)
OVANI_PACKABLE_DEFINE(Ovani::Socket::Channel::Base::PlayerUpdatedNotificationData)
OVANI_PACKABLE_DEFINE(Ovani::Socket::Channel::Base::RoomCreatedNotificationData)
OVANI_PACKABLE_DEFINE(Ovani::Socket::Channel::Base::RoomUpdatedNotificationData)
OVANI_PACKABLE_DEFINE(Ovani::Socket::Channel::Base::SendStampNotificationData)
