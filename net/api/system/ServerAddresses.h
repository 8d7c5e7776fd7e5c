#pragma once
// The addresses the entry point hands out: content servers, the real-time server, the store and
// the web pages. They come from the network, so each one is checked before anything may use it:
// https (wss for the socket) anywhere, plain http/ws only to this machine; the store may also be
// one of the store schemes of the platform.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Singleton.h"

namespace Ovani::Api::System {

enum class AddressKind { Web, Socket, Store };

// Whether an address from the server may be used for the kind.
bool IsAllowedAddress(std::string_view url, AddressKind kind,
                      const std::vector<std::string>& storeSchemes = {"market", "itms-apps"});

// The web page addresses of the menus.
struct WebUrls {
    std::string Support, News, Legal, Privacy, Copyright, TransactionIOS, TransactionAndroid, Help, HelpBackup,
        Credit, Schedule;
};

class ServerAddresses : public Framework::Singleton<ServerAddresses> {
public:
    std::string assetUrl;
    std::string soundUrl;
    std::string assetVersion;
    WebUrls web;
    std::vector<std::string> storeSchemes{"market", "itms-apps"};
};

}  // namespace Ovani::Api::System
