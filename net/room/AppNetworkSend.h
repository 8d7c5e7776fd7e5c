#pragma once
// AppNetworkManager::SendGameEventBinary<T>, with the serializer it needs: include it in the
// .cpp files that send game events (the catalogue's senders).
#include "net/room/AppNetworkManager.h"
#include "serialization/MessagePack.h"
#include "serialization/MessagePackSerializer.h"

namespace Ovani {

template <class T>
void AppNetworkManager::SendGameEventBinary(AppNetworkEventCode eventCode, const T& content, ChannelMessageReceiverGroup receiverGroup) {
    // Written into the room's scratch buffer: no allocation per event.
    SendGameEventCore(eventCode, receiverGroup, &content, std::type_index(typeid(T)),
                      [](const void* value, std::vector<uint8_t>& scratch) {
                          const auto& resolver = Ovani::MessagePack::MessagePackSerializer::DefaultResolver();
                          return resolver.GetFormatterWithVerify<T>().Serialize(scratch, 0, *static_cast<const T*>(value), resolver);
                      });
}

}  // namespace Ovani
