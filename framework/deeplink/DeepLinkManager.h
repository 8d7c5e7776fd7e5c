#pragma once
// The registry of deep-link routes. A link scheme://host/method?key=value&key=value goes to the
// callback registered under its method name (case-sensitive) with its parameters, undecoded.
// The scheme and host are not examined: the app's link registration with the OS decides which
// links arrive. Routes must verify what they act on themselves. Log lines never carry the
// query's values (see RedactForLog).
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Framework {

class DeepLinkManager {
public:
    using Parameters = std::map<std::string, std::string>;
    // The whole link as received and its parameters (the callee owns the map).
    using Callback = std::function<void(const std::string& url, Parameters parameters)>;

    // The callback name is only shown in the log line.
    static void RegisterMethod(const std::string& method, Callback callback,
                               std::string_view callbackName = "callback");
    static void UnregisterMethod(const std::string& method);
    static bool IsRegistered(const std::string& method);

    // Subscribes to the engine's link-activation event and handles the launch link, if any, at
    // once. Call once.
    static void StartReceive();

    // Handles one link. Never throws: malformed links (no scheme, no host, unknown method, a
    // repeated key) are refused with an error line, and a throwing route is logged.
    static void OnDeepLinkActivated(const std::string& url);

    // A link (or the part of it after the host) as it may appear in a log line or a crash
    // breadcrumb: every query value is masked ("usercode=***"), a query part without "=" too,
    // as links carry user codes and room ids. Keys, scheme, host and method stay readable.
    static std::string RedactForLog(std::string_view link);
};

}  // namespace Framework
