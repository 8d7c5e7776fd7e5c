#pragma once
// The decoding half of AppNetworkRaiseEvent<T>, with the serializer it needs: include it only in
// the .cpp files that define handlers.
#include "net/room/AppNetworkEvents.h"
#include "serialization/MessagePack.h"
#include "serialization/MessagePackSerializer.h"

namespace Ovani {

template <class T>
void AppNetworkRaiseEvent<T>::OnRaiseEventBytes(AppNetworkEventCode eventCode, std::span<const uint8_t> bytes,
                                                const std::string& senderId) {
    try {
        const T value = Ovani::MessagePack::LZ4MessagePackSerializer::Deserialize<T>(bytes);
        OnRaiseEvent(eventCode, value, senderId);
    } catch (...) {
        // Undecodable payloads and failing handlers are dropped without a log.
    }
}

}  // namespace Ovani
