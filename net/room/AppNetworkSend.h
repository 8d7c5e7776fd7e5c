#pragma once
// AppNetworkManager::SendGameEventBinary<T>, with the serializer it needs: include it in the
// .cpp files that send game events (the catalogue's senders).
#include "net/room/AppNetworkManager.h"
#include "serialization/MessagePack.h"
#include "serialization/MessagePackSerializer.h"

namespace Ovani {

template <class T>
void AppNetworkManager::SendGameEventBinary(AppNetworkEventCode eventCode, const T& content, ChannelMessageReceiverGroup receiverGroup) {
    SendGameEventCore(eventCode, receiverGroup, &content, std::type_index(typeid(T)),
                      [&content] { return Ovani::MessagePack::MessagePackSerializer::Serialize(content); });
}

}  // namespace Ovani
