/*
 * Builds the address of a player's socket and decides what the socket answers after a connection
 * error. CreateUrl joins the endpoints' current address, EndPoint and the encoded query. An error
 * first goes through the base, which steps the address list; UserSocket then reads the refused
 * upgrade's body to see whether its answer turns to false. UrlSettingEndpoints passes both
 * endpoint calls on to the current URL settings.
 */
#include "net/room/UserSocket.h"

#include <fmt/format.h>

#include "engine/core/Debug.h"
#include "pipeline/ErrorStatus.h"
#include "pipeline/URLSetting.h"

namespace Ovani::Network {

using Engine::Debug;
using PhoenixChannels::Payload;

std::string EscapeDataString(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned char, so a byte above 127 gives hex indices of 0 to 15 and not negative
    // ones: the byte 0xC3 becomes "%C3".
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                                c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string SocketBase::CreateUrl() const {
    std::string url = endpoints_.GetSocketUrl() + EndPoint;
    bool first = true;
    for (const auto& [key, value] : RequestParam) {
        url += first ? '?' : '&';
        first = false;
        url += key;
        url += '=';
        url += EscapeDataString(value);
    }
    return url;
}

bool SocketBase::OnError(int, const Engine::WebSocket*, const PhoenixChannels::SocketError&) {
    endpoints_.NextSocketEndpoint();
    return true;
}

UserSocket::UserSocket(Ports::ISocketEndpoints& endpoints, const std::string& token) : SocketBase(endpoints) {
    EndPoint = "/socket/websocket";
    RequestParam.emplace_back("token", token);
}

bool UserSocket::OnError(int socketId, const Engine::WebSocket* connection, const PhoenixChannels::SocketError& error) {
    // The base runs first, so the address list has moved on whichever way this call returns, even
    // with the false for maintenance.
    const bool answer = SocketBase::OnError(socketId, connection, error);
    if (!connection || connection->upgradeStatus() == 0) return answer;
    Debug::LogWarning(fmt::format("StatusCode:{}", connection->upgradeStatus()));
    const auto& body = connection->upgradeBody();
    if (connection->upgradeStatus() != 400 || body.empty()) return answer;
    Payload map;
    try {
        int readSize = 0;
        map = Payload::Deserialize(body, 0, readSize);
        // Thrown inside the try, so a body that decodes to something other than a map ends in the
        // same log lines and base answer as one that does not decode.
        if (map.kind() != Payload::Kind::Map) throw Ovani::MessagePack::InvalidDataError("the body is not a map");
    } catch (const std::exception& e) {
        Debug::LogError(fmt::format("UserSocket.OnError response unpack is failed: {}",
                                    std::string(reinterpret_cast<const char*>(body.data()), body.size())));
        Debug::LogException(e);
        return answer;
    }
    const Payload* status = map.Find("status");
    const auto* value = status ? status->TryGet<int32_t>() : nullptr;
    if (value && *value == static_cast<int32_t>(ErrorStatus::UnderMaintenance)) return false;
    return answer;
}

std::string UrlSettingEndpoints::GetSocketUrl() const { return URLSetting::Current().GetSocketUrl(); }
void UrlSettingEndpoints::NextSocketEndpoint() { URLSetting::Current().NextSocketEndpoint(); }

}  // namespace Ovani::Network
