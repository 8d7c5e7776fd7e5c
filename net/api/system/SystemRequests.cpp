/*
 * Takes the start-up replies apart and hands their values to the parts of the client that use
 * them. The entry point does most of the work: an address goes through Check before it is stored
 * or registered, and one that is empty or refused leaves the earlier value in place. Sinks and the
 * crash reporter are looked up in the current world and skipped when absent.
 */
#include "net/api/system/SystemRequests.h"

#include "data/user/UserDataManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/net/Url.h"
#include "net/api/system/ServerAddresses.h"
#include "net/ports/ContentAddressSink.h"
#include "net/ports/CrashReporter.h"
#include "net/ports/SystemTimeSink.h"
#include "pipeline/HttpConnectionManager.h"
#include "pipeline/URLSetting.h"

OVANI_PACKABLE_DEFINE(Ovani::Api::System::SystemEntrypointResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::System::SystemVersionResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::System::SystemTimeResponse)
OVANI_PACKABLE_DEFINE(Ovani::Api::System::TutorialStartBody)

namespace Ovani::Api::System {

namespace {

// Empty means "not given" and is no error; anything else must pass the check.
bool Check(const std::string& url, AddressKind kind, const char* what, int& refused) {
    // Returns false without counting, so the caller keeps its old value and the refused total
    // stays unchanged.
    if (url.empty()) return false;
    // Passes the singleton's own scheme list instead of the function's default, so a change to
    // that list takes effect here.
    if (IsAllowedAddress(url, kind, ServerAddresses::Instance().storeSchemes)) return true;
    // Host only: a refused address may still carry a query with something private in it.
    Engine::Debug::LogError(std::string("[Http] 使用できないアドレスです: ") + what);
    ++refused;
    return false;
}

}  // namespace

// One refusal does not stop the rest. With an empty asset address, a refused sound address and a
// refused store address, the result is 2, and a valid socket address is still registered.
int ApplyEntrypoint(const SystemEntrypointResponse& reply) {
    auto& addresses = ServerAddresses::Instance();
    int refused = 0;
    const bool asset = Check(reply.AssetUrl, AddressKind::Web, "asset", refused);
    const bool sound = Check(reply.SoundUrl, AddressKind::Web, "sound", refused);
    if (asset) addresses.assetUrl = reply.AssetUrl;
    if (sound) addresses.soundUrl = reply.SoundUrl;
    auto& world = Engine::World::Current();
    // Runs after the two assignments because the sink takes both addresses at once. If just one of
    // them was accepted, the other is sent with the value it had before.
    if (auto* sink = world.Find<IContentAddressSink>(); sink && (asset || sound))
        sink->RegisterAddress(addresses.assetUrl, addresses.soundUrl);
    if (Check(reply.SocketUrl, AddressKind::Socket, "socket", refused))
        Network::URLSetting::Current().RegisterSocketEndpoint(reply.SocketUrl);
    if (Check(reply.StoreUrl, AddressKind::Store, "store", refused))
        Network::HttpConnectionManager::Current().settings().storeUrl = reply.StoreUrl;

    // Pairs a field of the reply with the WebUrls member it fills, so a single loop can check and
    // copy the pages. A new page needs a row here as well as a field on both sides.
    const std::pair<const std::string*, std::string WebUrls::*> pages[] = {
        {&reply.WebUrlSupport, &WebUrls::Support},
        {&reply.WebUrlNews, &WebUrls::News},
        {&reply.WebUrlLegal, &WebUrls::Legal},
        {&reply.WebUrlPrivacy, &WebUrls::Privacy},
        {&reply.WebUrlCopyright, &WebUrls::Copyright},
        {&reply.WebUrlTransactionIOS, &WebUrls::TransactionIOS},
        {&reply.WebUrlTransactionAndroid, &WebUrls::TransactionAndroid},
        {&reply.WebUrlHelp, &WebUrls::Help},
        {&reply.WebUrlHelpBackup, &WebUrls::HelpBackup},
        {&reply.WebUrlCredit, &WebUrls::Credit},
        {&reply.WebUrlSchedule, &WebUrls::Schedule},
    };
    for (const auto& [from, to] : pages)
        if (Check(*from, AddressKind::Web, "web", refused)) addresses.web.*to = *from;

    // The version is not an address and skips Check; an empty one keeps the stored version.
    if (!reply.AssetVersion.empty()) addresses.assetVersion = reply.AssetVersion;
    // Reports the stored values, not the reply's, so the metadata shows what is in use even after
    // a refusal.
    if (auto* crash = world.Find<ICrashReporter>()) {
        crash->SetMetadata("asset_url", Engine::UrlForLog(addresses.assetUrl));
        crash->SetMetadata("sound_url", Engine::UrlForLog(addresses.soundUrl));
        crash->SetMetadata("asset_version", addresses.assetVersion);
    }
    return refused;
}

// The refused count is dropped here, so a refused address does not show in the request's result.
void SystemEntrypointRequest::ResponseCallback() { ApplyEntrypoint(ResponseData); }

void SystemVersionRequest::ResponseCallback() {
    Network::HttpConnectionManager::Current().dataLockVersion = ResponseData.DataLockVersion;
    Utility::UserDataManager::Instance().CurrentTermVersion = ResponseData.TermVersion;
}

void SystemTimeRequest::ResponseCallback() {
    auto* sink = Engine::World::Current().Find<ISystemTimeSink>();
    // The time is optional in the reply; without it, the sink's clock is left alone.
    if (ResponseData.Time && sink) sink->SetSystemTime(*ResponseData.Time);
}

}  // namespace Ovani::Api::System
