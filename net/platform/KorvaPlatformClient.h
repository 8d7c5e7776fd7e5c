#pragma once
// The account platform client: the player logs in to the platform in the in-app web view
// (OAuth2 authorization code with PKCE), then the client makes signed calls with the access
// token it got, and moves the backup through the storage addresses the platform presigns.
//
// The access token, the authorization code, the PKCE verifier and the presigned addresses stay
// in memory and out of every log line (addresses are logged by host only).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/loop/Task.h"
#include "net/platform/PlatformProtocol.h"
#include "net/platform/PlatformWebView.h"

namespace KOrva::KorvaPlatform {

struct KorvaPlatformSettings {
    // The platform's address (login pages, token endpoint, calls).
    std::string baseUrl = "https://127.0.0.1";
    std::string clientId{Protocol::kDefaultClientId};
    std::string redirectUri{Protocol::kDefaultRedirectUri};
    std::string signingKey{Protocol::kDefaultSigningKey};
    std::string scope = "backup";
    // The app's user agent; the web view gets it with " appwebview" added.
    std::string userAgent = "OvaniClient";
    int64_t timeoutMs = 10000;
};

enum class PlatformError {
    None,
    Canceled,       // the player closed the login
    AccessDenied,   // the platform or the player refused the login
    BadRedirect,    // the redirect back was not ours, had a wrong state, or no code
    Network,        // no answer (transport failure or time-out)
    Rejected,       // the platform answered with an error status
    BadAnswer,      // an answer that does not decode, or a signature that does not verify
    InsecureUrl,    // an address that is not https (plain http only to this machine)
    NotFound,       // nothing stored (no backup yet)
    NotLoggedIn,
};
const char* PlatformErrorName(PlatformError error);

class KorvaPlatformClient {
public:
    // `unixClock` gives the Unix seconds that signed calls carry and answers are checked against.
    explicit KorvaPlatformClient(KorvaPlatformSettings settings, std::function<uint64_t()> unixClock = {});
    ~KorvaPlatformClient();
    KorvaPlatformClient(const KorvaPlatformClient&) = delete;
    KorvaPlatformClient& operator=(const KorvaPlatformClient&) = delete;

    const KorvaPlatformSettings& settings() const;

    // Opens the login page in the web view and waits for the redirect back; then trades the code
    // for an access token. Ends with None when logged in.
    Engine::Task<PlatformError> Login(IPlatformWebView& webView);
    bool IsLoggedIn() const;
    // Forgets the access token.
    void Logout();

    struct UrlResult {
        PlatformError error = PlatformError::None;
        std::string url;
    };
    // The presigned address to upload this account's backup to.
    Engine::Task<UrlResult> StartBackup();
    // The presigned address of this account's backup; NotFound when there is none.
    Engine::Task<UrlResult> StartRestore();
    struct RestoreResult {
        PlatformError error = PlatformError::None;
        std::string uuid;  // the game account's UUID from now on
    };
    // Tells the platform that the backup holding this game account is restored here; the answer
    // is the UUID the account goes on with (the old device's UUID stops working).
    Engine::Task<RestoreResult> CompleteRestore(std::string uuid, uint64_t userCode);

    // The storage transfers; the address must be https (or http to this machine).
    Engine::Task<PlatformError> Upload(std::string url, std::vector<uint8_t> bytes);
    struct DownloadResult {
        PlatformError error = PlatformError::None;
        std::vector<uint8_t> bytes;
    };
    Engine::Task<DownloadResult> Download(std::string url);

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace KOrva::KorvaPlatform
