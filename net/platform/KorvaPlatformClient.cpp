/*
 * Talks to the account platform: an OAuth login with PKCE in a web view, signed JWT calls, and
 * plain transfers to presigned storage addresses. Login has to succeed first, as it stores the
 * access token the signed calls need; StartBackup or StartRestore then yields an address for
 * Upload or Download, and CompleteRestore reports the account from an opened record. Settings,
 * clock and token live in one State, which the coroutines hold through a shared_ptr, so a step
 * under way does not depend on the client object. Expected failures come back as PlatformError
 * values, with details in the log.
 */
#include "net/platform/KorvaPlatformClient.h"

#include <cctype>
#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"

namespace KOrva::KorvaPlatform {

using nlohmann::json;

namespace {

constexpr const char* kLog = "[Korva] ";

uint64_t SystemUnixNow() {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

// Turns the callback of Send into a task: the callback's copy of done completes the task returned
// here.
Engine::Task<Engine::HttpResponse> SendHttp(Engine::HttpRequest request) {
    Engine::TaskCompletionSource<Engine::HttpResponse> done;
    Engine::HttpClient::Current().Send(std::move(request),
                                       [done](Engine::HttpResponse response) mutable { done.TrySetResult(std::move(response)); });
    return done.task();
}

// The common test for the base address at login and for storage addresses, both when the platform
// hands them out and when they are used. Text that does not parse is refused.
bool AllowedAddress(const std::string& url) {
    const auto parsed = Engine::ParseUrl(url);
    return parsed && Engine::IsAllowedUrl(*parsed);
}

// The address with its scheme (the letters, digits, "+", "-" and "." before the first ":") in
// lower case; an address without one unchanged.
std::string SchemeLowered(std::string url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return url;
    for (size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        // A character no scheme may hold means the colon belongs to something else, as in "/cb:1",
        // so the text stays as it is. "MyApp:/Cb" passes and becomes "myapp:/Cb".
        if (!(std::isalnum(c) || c == '+' || c == '-' || c == '.') || (i == 0 && !std::isalpha(c))) return url;
    }
    for (size_t i = 0; i < colon; ++i) url[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    return url;
}

std::string ContentTypeOf(const Engine::HttpResponse& response) {
    const std::string* type = response.Header("Content-Type");
    if (!type) return {};
    // Without a ";" find gives npos and substr keeps the whole value; "application/json;
    // charset=utf-8" gives "application/json".
    return type->substr(0, type->find(';'));
}

}  // namespace

const char* PlatformErrorName(PlatformError error) {
    switch (error) {
        case PlatformError::None: return "None";
        case PlatformError::Canceled: return "Canceled";
        case PlatformError::AccessDenied: return "AccessDenied";
        case PlatformError::BadRedirect: return "BadRedirect";
        case PlatformError::Network: return "Network";
        case PlatformError::Rejected: return "Rejected";
        case PlatformError::BadAnswer: return "BadAnswer";
        case PlatformError::InsecureUrl: return "InsecureUrl";
        case PlatformError::NotFound: return "NotFound";
        case PlatformError::NotLoggedIn: return "NotLoggedIn";
    }
    return "Unknown";
}

struct KorvaPlatformClient::State {
    KorvaPlatformSettings settings;
    std::function<uint64_t()> clock;
    std::string accessToken;  // memory only

    // Unix seconds, the unit of the iat and exp claims.
    uint64_t Now() const { return clock ? clock() : SystemUnixNow(); }

    Engine::HttpRequest Request(Engine::HttpMethod method, std::string url) const {
        Engine::HttpRequest r;
        r.method = method;
        r.url = std::move(url);
        r.connectTimeoutMs = settings.timeoutMs;
        r.inactivityTimeoutMs = settings.timeoutMs;
        r.headers.push_back({"User-Agent", settings.userAgent});
        return r;
    }

    // A signed call: the claims carry the call's parameters, the path, the audience, a fresh id
    // and a short lifetime; the answer must be a token the platform signed for this client.
    struct CallOutcome {
        PlatformError error = PlatformError::None;
        json claims;
    };
    // A member coroutine keeps only the raw this, so its caller has to hold the State's shared_ptr
    // until the call ends, as CallForUrl and CompleteRestore do. params comes by value because the
    // standard claims are added to it.
    Engine::Task<CallOutcome> Call(std::string path, json params) {
        if (accessToken.empty()) co_return CallOutcome{PlatformError::NotLoggedIn, {}};
        const uint64_t now = Now();
        params["iss"] = settings.clientId;
        params["aud"] = std::string(Protocol::kPlatformName);
        params["path"] = path;
        params["iat"] = now;
        params["exp"] = now + Protocol::kCallLifetimeSeconds;
        params["jti"] = Protocol::RandomToken(16);
        const std::string token = Protocol::SignJwt(params.dump(), settings.signingKey);
        Engine::HttpRequest r = Request(Engine::HttpMethod::Post, settings.baseUrl + path);
        r.headers.push_back({"Authorization", "Bearer " + accessToken});
        r.headers.push_back({"Content-Type", std::string(Protocol::kJwtContentType)});
        r.body.assign(token.begin(), token.end());
        Engine::HttpResponse response = co_await SendHttp(std::move(r));
        if (!response.ok()) {
            Engine::Debug::LogWarning(std::string(kLog) + "call " + path + " failed: " +
                                      Engine::HttpErrorName(response.error));
            co_return CallOutcome{response.error == Engine::HttpError::InsecureUrl ? PlatformError::InsecureUrl
                                                                                   : PlatformError::Network,
                                  {}};
        }
        // Kept apart from the other statuses, because BackupManager shows NotFound as a missing
        // backup. Of the rest, 401 and 403 end as a login failure there and, say, 500 as a
        // communication error.
        if (response.status == 404) co_return CallOutcome{PlatformError::NotFound, {}};
        if (response.status != 200) {
            Engine::Debug::LogWarning(std::string(kLog) + "call " + path + " answered " +
                                      std::to_string(response.status));
            co_return CallOutcome{response.status == 401 || response.status == 403 ? PlatformError::AccessDenied
                                                                                   : PlatformError::Rejected,
                                  {}};
        }
        const std::string body(response.body.begin(), response.body.end());
        // The clock is read again rather than reusing now, since the request may have taken a
        // while and the answer is checked at the moment of its arrival.
        const Protocol::JwtCheck check = Protocol::VerifyJwt(body, settings.signingKey, Now(), settings.clientId);
        if (!check.ok) {
            Engine::Debug::LogWarning(std::string(kLog) + "call " + path + " answer refused: " + check.error);
            co_return CallOutcome{PlatformError::BadAnswer, {}};
        }
        json claims = json::parse(check.claimsJson, nullptr, false);
        // The same signingKey signs calls and checks answers, so the key alone does not tell the
        // two sides apart; the issuer has to be the platform. The parse above does not throw, and
        // a discarded value contains no key, so unreadable claims are refused here too.
        if (!claims.contains("iss") || claims["iss"] != std::string(Protocol::kPlatformName)) {
            Engine::Debug::LogWarning(std::string(kLog) + "call " + path + " answer refused: wrong issuer");
            co_return CallOutcome{PlatformError::BadAnswer, {}};
        }
        co_return CallOutcome{PlatformError::None, std::move(claims)};
    }

    // A call without parameters whose answer's claim `name` is a presigned address we may use.
    static Engine::Task<UrlResult> CallForUrl(std::shared_ptr<State> s, std::string path, const char* name) {
        const CallOutcome outcome = co_await s->Call(std::move(path), json::object());
        UrlResult result;
        result.error = outcome.error;
        if (outcome.error != PlatformError::None) co_return result;
        // contains has to come first: operator[] on a const json object requires the key to exist.
        if (!outcome.claims.contains(name) || !outcome.claims[name].is_string()) {
            result.error = PlatformError::BadAnswer;
            co_return result;
        }
        std::string url = outcome.claims[name].get<std::string>();
        if (!AllowedAddress(url)) {
            Engine::Debug::LogWarning(std::string(kLog) + "storage address refused (host " + Engine::HostForLog(url) + ")");
            result.error = PlatformError::InsecureUrl;
            co_return result;
        }
        result.url = std::move(url);
        co_return result;
    }
};

KorvaPlatformClient::KorvaPlatformClient(KorvaPlatformSettings settings, std::function<uint64_t()> unixClock)
    : state_(std::make_shared<State>()) {
    state_->settings = std::move(settings);
    state_->clock = std::move(unixClock);
}

KorvaPlatformClient::~KorvaPlatformClient() = default;

const KorvaPlatformSettings& KorvaPlatformClient::settings() const { return state_->settings; }

bool KorvaPlatformClient::IsLoggedIn() const { return !state_->accessToken.empty(); }

// Forgets the token in memory; no request goes to the platform. A call that has already built its
// request still runs to its end.
void KorvaPlatformClient::Logout() { state_->accessToken.clear(); }

// Works in two legs: the web view brings back a code, then a POST exchanges it for the access
// token. The old token is dropped first, so a login that fails leaves the client logged out.
// webView is held by reference and must stay valid until the page has redirected or closed.
Engine::Task<PlatformError> KorvaPlatformClient::Login(IPlatformWebView& webView) {
    std::shared_ptr<State> s = state_;
    s->accessToken.clear();
    const KorvaPlatformSettings& cfg = s->settings;
    if (!AllowedAddress(cfg.baseUrl)) co_return PlatformError::InsecureUrl;

    // The PKCE secret: only its S256 challenge goes into the authorize address, and the verifier
    // itself is first sent with the token exchange, which ties the code to this login.
    const std::string verifier = Protocol::RandomToken(32);
    const std::string expectedState = Protocol::RandomToken(32);
    const std::string authorizeUrl =
        cfg.baseUrl + std::string(Protocol::kAuthorizePath) + "?" +
        Protocol::FormEncode({{"response_type", "code"},
                              {"client_id", cfg.clientId},
                              {"redirect_uri", cfg.redirectUri},
                              {"scope", cfg.scope},
                              {"state", expectedState},
                              {"code_challenge", Protocol::CodeChallengeS256(verifier)},
                              {"code_challenge_method", std::string(Protocol::kChallengeMethod)}});

    struct Redirect {
        PlatformError error = PlatformError::None;
        std::string code;
    };
    Engine::TaskCompletionSource<Redirect> redirected;
    // A scheme is the same in any case (RFC 3986), so addresses are compared with theirs lowered.
    const std::string redirectUri = SchemeLowered(cfg.redirectUri);
    // With no ":" find gives npos, and npos + 1 wraps to 0, so the scheme is empty; the test in
    // onNavigate then keeps the empty prefix from matching every address.
    const std::string redirectScheme = redirectUri.substr(0, redirectUri.find(':') + 1);
    IPlatformWebView* view = &webView;
    // Returns false for pages that are not ours and true for an address taken here. With a
    // redirect address of "app:/cb", "APP:/cb?code=x" goes on to the state check, "app:/other" is
    // taken but ends as BadRedirect, and an https page is left to the web view.
    auto onNavigate = [redirected, redirectUri, redirectScheme, expectedState, view](const std::string& rawUrl) mutable {
        const std::string url = SchemeLowered(rawUrl);
        const bool exact = Protocol::WithoutQuery(url) == redirectUri;
        // Anything in our own scheme is ours to take: a web view must never load it.
        const bool ours = exact || (!redirectScheme.empty() && url.compare(0, redirectScheme.size(), redirectScheme) == 0);
        if (!ours) return false;
        view->Close();
        if (!exact) {
            Engine::Debug::LogWarning(std::string(kLog) + "login redirect refused: not the registered address");
            redirected.TrySetResult(Redirect{PlatformError::BadRedirect, {}});
            return true;
        }
        const auto query = Protocol::ParseForm(Protocol::QueryOf(url));
        // The state is compared before error and code are read, so a redirect that does not belong
        // to this login is refused whatever else it carries.
        const auto state = query.find("state");
        if (state == query.end() || state->second != expectedState) {
            Engine::Debug::LogWarning(std::string(kLog) + "login redirect refused: state does not match");
            redirected.TrySetResult(Redirect{PlatformError::BadRedirect, {}});
            return true;
        }
        if (query.count("error")) {
            Engine::Debug::LogWarning(std::string(kLog) + "login refused by the platform");
            redirected.TrySetResult(Redirect{PlatformError::AccessDenied, {}});
            return true;
        }
        const auto code = query.find("code");
        if (code == query.end() || code->second.empty()) {
            redirected.TrySetResult(Redirect{PlatformError::BadRedirect, {}});
            return true;
        }
        redirected.TrySetResult(Redirect{PlatformError::None, code->second});
        return true;
    };
    // A page closed by the player ends the wait as Canceled, which BackupManager::LogIn treats as
    // a quiet end without a dialog.
    auto onClosed = [redirected]() mutable { redirected.TrySetResult(Redirect{PlatformError::Canceled, {}}); };
    Engine::Debug::Log(std::string(kLog) + "login opened (host " + Engine::HostForLog(cfg.baseUrl) + ")");
    webView.Open(authorizeUrl, cfg.userAgent + " appwebview", onNavigate, onClosed);
    const Redirect back = co_await redirected.task();
    if (back.error != PlatformError::None) co_return back.error;

    Engine::HttpRequest r = s->Request(Engine::HttpMethod::Post, cfg.baseUrl + std::string(Protocol::kTokenPath));
    r.headers.push_back({"Content-Type", std::string(Protocol::kFormContentType)});
    // redirect_uri repeats the configured text, as in the authorize address, and not the lowered
    // copy, since OAuth servers compare the two.
    const std::string form = Protocol::FormEncode({{"grant_type", "authorization_code"},
                                                   {"code", back.code},
                                                   {"redirect_uri", cfg.redirectUri},
                                                   {"client_id", cfg.clientId},
                                                   {"code_verifier", verifier}});
    r.body.assign(form.begin(), form.end());
    Engine::HttpResponse response = co_await SendHttp(std::move(r));
    if (!response.ok()) {
        Engine::Debug::LogWarning(std::string(kLog) + "token exchange failed: " + Engine::HttpErrorName(response.error));
        co_return PlatformError::Network;
    }
    if (response.status != 200) {
        Engine::Debug::LogWarning(std::string(kLog) + "token exchange answered " + std::to_string(response.status));
        // OAuth token endpoints answer 400 or 401 for a refused code or client; any other status
        // counts as Rejected.
        co_return response.status == 400 || response.status == 401 ? PlatformError::AccessDenied : PlatformError::Rejected;
    }
    const json answer = json::parse(response.body.begin(), response.body.end(), nullptr, false);
    // The order matters: object, then key, then type, then value, as each test relies on those
    // before it. A body that is not JSON parses to a discarded value, which is no object, so it is
    // refused without an exception.
    if (ContentTypeOf(response) != "application/json" || !answer.is_object() || !answer.contains("access_token") ||
        !answer["access_token"].is_string() || answer["access_token"].get<std::string>().empty() ||
        !answer.contains("token_type") || !answer["token_type"].is_string()) {
        co_return PlatformError::BadAnswer;
    }
    std::string type = answer["token_type"].get<std::string>();
    // OAuth token types are case-insensitive, so "Bearer" and "BEARER" both pass.
    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (type != "bearer") co_return PlatformError::BadAnswer;
    s->accessToken = answer["access_token"].get<std::string>();
    Engine::Debug::Log(std::string(kLog) + "logged in");
    co_return PlatformError::None;
}

// Not a coroutine itself: it hands CallForUrl its own shared_ptr to the State. The claim name is a
// literal, so the pointer stays valid while the call is suspended.
Engine::Task<KorvaPlatformClient::UrlResult> KorvaPlatformClient::StartBackup() {
    return State::CallForUrl(state_, std::string(Protocol::kBackupStartPath), "upload_url");
}

Engine::Task<KorvaPlatformClient::UrlResult> KorvaPlatformClient::StartRestore() {
    return State::CallForUrl(state_, std::string(Protocol::kRestoreStartPath), "download_url");
}

// Sends the account as signed claims and returns the UUID from the answer, which is not compared
// with the one sent. Only its JSON type is checked here; BackupManager checks its form.
Engine::Task<KorvaPlatformClient::RestoreResult> KorvaPlatformClient::CompleteRestore(std::string uuid,
                                                                                        uint64_t userCode) {
    std::shared_ptr<State> s = state_;
    json params = json::object();
    params["uuid"] = uuid;
    params["user_code"] = userCode;
    const State::CallOutcome outcome = co_await s->Call(std::string(Protocol::kRestoreCompletePath), std::move(params));
    RestoreResult result;
    result.error = outcome.error;
    if (outcome.error != PlatformError::None) co_return result;
    if (!outcome.claims.contains("uuid") || !outcome.claims["uuid"].is_string()) {
        result.error = PlatformError::BadAnswer;
        co_return result;
    }
    result.uuid = outcome.claims["uuid"].get<std::string>();
    co_return result;
}

// A plain PUT without bearer token or signature, as the presigned address itself carries the
// permission. The address is tested again because this method takes it from its caller.
Engine::Task<PlatformError> KorvaPlatformClient::Upload(std::string url, std::vector<uint8_t> bytes) {
    std::shared_ptr<State> s = state_;
    if (!AllowedAddress(url)) co_return PlatformError::InsecureUrl;
    Engine::HttpRequest r = s->Request(Engine::HttpMethod::Put, url);
    r.headers.push_back({"Content-Type", "application/octet-stream"});
    r.body = std::move(bytes);
    Engine::HttpResponse response = co_await SendHttp(std::move(r));
    if (!response.ok()) {
        // Just the host is logged: the full presigned address would give access to whoever reads
        // the log.
        Engine::Debug::LogWarning(std::string(kLog) + "upload to " + Engine::HostForLog(url) +
                                  " failed: " + Engine::HttpErrorName(response.error));
        co_return PlatformError::Network;
    }
    if (response.status != 200 && response.status != 201 && response.status != 204) {
        Engine::Debug::LogWarning(std::string(kLog) + "upload to " + Engine::HostForLog(url) + " answered " +
                                  std::to_string(response.status));
        co_return PlatformError::Rejected;
    }
    co_return PlatformError::None;
}

Engine::Task<KorvaPlatformClient::DownloadResult> KorvaPlatformClient::Download(std::string url) {
    std::shared_ptr<State> s = state_;
    DownloadResult result;
    if (!AllowedAddress(url)) {
        result.error = PlatformError::InsecureUrl;
        co_return result;
    }
    Engine::HttpRequest r = s->Request(Engine::HttpMethod::Get, url);
    // 1u << 20 is 1048576 bytes, or 1 MiB, which leaves a record ample room while bounding what a
    // storage answer may take up.
    r.bodyLimit = 1u << 20;  // a backup record is a few hundred bytes
    Engine::HttpResponse response = co_await SendHttp(std::move(r));
    if (!response.ok()) {
        Engine::Debug::LogWarning(std::string(kLog) + "download from " + Engine::HostForLog(url) +
                                  " failed: " + Engine::HttpErrorName(response.error));
        result.error = PlatformError::Network;
        co_return result;
    }
    // BackupManager turns this into NoBackup, so the player reads that nothing is stored and not
    // that the connection failed.
    if (response.status == 404) {
        result.error = PlatformError::NotFound;
        co_return result;
    }
    // Stricter than Upload: a 204 carries no body and a 206 only part of one, so neither could
    // bring the whole record.
    if (response.status != 200) {
        Engine::Debug::LogWarning(std::string(kLog) + "download from " + Engine::HostForLog(url) + " answered " +
                                  std::to_string(response.status));
        result.error = PlatformError::Rejected;
        co_return result;
    }
    result.bytes = std::move(response.body);
    co_return result;
}

}  // namespace KOrva::KorvaPlatform
