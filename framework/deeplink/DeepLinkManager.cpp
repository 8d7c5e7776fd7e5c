/*
 * Keeps a table of routes and hands an incoming link to the callback named by the part after its
 * host. The link is cut from the left, scheme, host, method, then query, and the method is looked
 * up before the query is parsed. The cuts are views into the received string, while the parameters
 * are copied out so that the route can own them. A link refused on the way is logged and reaches
 * no route.
 */
#include "framework/deeplink/DeepLinkManager.h"

#include <exception>
#include <vector>

#include "engine/device/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace Framework {
namespace {

// The routes of one client.
struct DeepLinkRegistry {
    // The transparent comparator lets OnDeepLinkActivated search with a string_view without
    // building a string.
    std::map<std::string, DeepLinkManager::Callback, std::less<>> methods;
};

DeepLinkRegistry& Registry() { return Engine::World::Current().Get<DeepLinkRegistry>(); }

// Keeps empty parts, so "a&&b" gives three and an empty text gives one; the result is never empty.
// The parts are views into text, which must outlive them.
std::vector<std::string_view> SplitAll(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

constexpr std::string_view kMask = "***";

// One key=value part of a query, masked.
std::string RedactPiece(std::string_view piece) {
    const size_t eq = piece.find('=');
    // A piece without "=" may itself be a value, so it is masked whole.
    if (eq == std::string_view::npos) return piece.empty() ? std::string() : std::string(kMask);
    // Cut at the first "=": "a=b=c" becomes "a=***", while "a=" stays as it is and shows that no
    // value came.
    std::string out(piece.substr(0, eq + 1));
    if (eq + 1 < piece.size()) out += kMask;
    return out;
}

}  // namespace

std::string DeepLinkManager::RedactForLog(std::string_view link) {
    const size_t q = link.find('?');
    if (q == std::string_view::npos) return std::string(link);
    std::string out(link.substr(0, q + 1));
    const std::vector<std::string_view> pieces = SplitAll(link.substr(q + 1), '&');
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += '&';
        out += RedactPiece(pieces[i]);
    }
    return out;
}

void DeepLinkManager::RegisterMethod(const std::string& method, Callback callback, std::string_view callbackName) {
    Engine::Debug::Log("[DeepLink] RegisterMethod. method=" + method + ", callback=" + std::string(callbackName));
    auto& methods = Registry().methods;
    // The first registration wins; replacing a route takes an UnregisterMethod first.
    if (methods.contains(method)) {
        Engine::Debug::LogWarning("[DeepLink] Register failed. method=" + method);
        return;
    }
    methods.emplace(method, std::move(callback));
}

void DeepLinkManager::UnregisterMethod(const std::string& method) {
    Engine::Debug::Log("[DeepLink] UnregisterMethod. method=" + method);
    Registry().methods.erase(method);
}

bool DeepLinkManager::IsRegistered(const std::string& method) { return Registry().methods.contains(method); }

void DeepLinkManager::OnDeepLinkActivated(const std::string& url) {
    Engine::Debug::Log("[DeepLink] OnDeepLinkActivated. url:" + RedactForLog(url));

    std::string_view rest = url;
    const size_t schemeEnd = rest.find("://");
    if (schemeEnd == std::string_view::npos) {
        Engine::Debug::LogError("[DeepLink] is not exist scheme. url=" + RedactForLog(url));
        return;
    }
    rest.remove_prefix(schemeEnd + 3);

    const size_t hostEnd = rest.find('/');
    if (hostEnd == std::string_view::npos) {
        Engine::Debug::LogError("[DeepLink] is not exist host. url=" + RedactForLog(rest));
        return;
    }
    rest.remove_prefix(hostEnd + 1);

    std::string_view method = rest;
    std::string_view query = rest;
    // Without a "?" both views keep the whole rest; the test for a leading "?" further down then
    // skips the parsing.
    const size_t queryStart = rest.find('?');
    if (queryStart != std::string_view::npos) {
        method = rest.substr(0, queryStart);
        query = rest.substr(queryStart);
    }

    auto& methods = Registry().methods;
    auto it = methods.find(method);
    // A route registered with an empty callback is refused like an unknown one, although
    // IsRegistered reports it.
    if (it == methods.end() || !it->second) {
        Engine::Debug::LogError("[DeepLink] invalid method. url=" + RedactForLog(query) +
                                ", methodName=" + std::string(method));
        return;
    }

    Parameters parameters;
    if (!query.empty() && query.front() == '?') {
        for (std::string_view piece : SplitAll(query.substr(1), '&')) {
            const std::vector<std::string_view> pair = SplitAll(piece, '=');
            // Exactly one "=" is needed. "a=" passes with an empty value; "a", "a=b=c" and the
            // empty piece after a trailing "&" are logged and dropped, and the route still runs
            // with the other parameters.
            if (pair.size() != 2) {
                Engine::Debug::LogError("[DeepLink] invalid parameter. url=" + RedactForLog(query) +
                                        ", parameter=" + RedactPiece(piece));
                continue;
            }
            // A key given twice makes the link ambiguous: refuse it rather than guess a value.
            if (!parameters.emplace(std::string(pair[0]), std::string(pair[1])).second) {
                Engine::Debug::LogError("[DeepLink] duplicate parameter. url=" + RedactForLog(query) +
                                        ", parameter=" + RedactPiece(piece));
                return;
            }
        }
    }

    // A copy: the route may unregister itself while it runs.
    Callback callback = it->second;
    // Exceptions end here instead of travelling back into whoever raised the event; the second
    // handler covers types not derived from std::exception.
    try {
        callback(url, std::move(parameters));
    } catch (const std::exception& e) {
        Engine::Debug::LogError("[DeepLink] route failed. method=" + std::string(method));
        Engine::Debug::LogException(e);
    } catch (...) {
        Engine::Debug::LogError("[DeepLink] route failed. method=" + std::string(method));
    }
}

void DeepLinkManager::StartReceive() {
    Engine::Debug::Log("[DeepLink] StartReceive.");
    Engine::ApplicationState& app = Engine::Application::state();
    app.deepLinkActivated += &DeepLinkManager::OnDeepLinkActivated;
    // The link the app was launched with, if any, is handled before returning.
    const std::string launchUrl = app.absoluteURL();
    // Runs synchronously, so a route has to be registered before StartReceive to get the launch
    // link.
    if (!launchUrl.empty()) OnDeepLinkActivated(launchUrl);
}

}  // namespace Framework
