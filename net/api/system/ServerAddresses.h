#pragma once
// The addresses the entry point hands out: content servers, the real-time server, the store and
// the web pages. They come from the network, so each one is checked before anything may use it:
// https (wss for the socket) anywhere, plain http/ws only to this machine; the store may also be
// one of the store schemes of the platform.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Singleton.h"

namespace Ovani::Api::System {

enum class AddressKind { Web, Socket, Store };

// Whether an address from the server may be used for the kind.
bool IsAllowedAddress(std::string_view url, AddressKind kind,
                      const std::vector<std::string>& storeSchemes = {"market", "itms-apps"});

// Where the content addresses go (the asset download manager implements it above this layer).
class IContentAddressSink {
public:
    virtual ~IContentAddressSink() = default;
    virtual void RegisterAddress(const std::string& assetUrl, const std::string& soundUrl) = 0;
};

// The crash reporter's metadata. Only addresses and versions go there, never ids or tokens.
class ICrashReporter {
public:
    virtual ~ICrashReporter() = default;
    virtual void SetMetadata(const std::string& key, const std::string& value) = 0;
};

// Keeps what it was given, until a crash reporter exists on this machine.
class RecordingCrashReporter : public ICrashReporter {
public:
    void SetMetadata(const std::string& key, const std::string& value) override { metadata[key] = value; }
    std::map<std::string, std::string> metadata;
};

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
    // Where the server time of the time reply goes (the app's clock, above this layer).
    std::function<void(uint64_t)> systemTimeSink;

    void SetContentSink(std::shared_ptr<IContentAddressSink> sink) { sink_ = std::move(sink); }
    IContentAddressSink* contentSink() const { return sink_.get(); }
    void SetCrashReporter(std::shared_ptr<ICrashReporter> reporter) { crash_ = std::move(reporter); }
    ICrashReporter& crashReporter();

private:
    std::shared_ptr<IContentAddressSink> sink_;
    std::shared_ptr<ICrashReporter> crash_;
};

}  // namespace Ovani::Api::System
