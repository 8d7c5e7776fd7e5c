#pragma once
// The addresses of the operator's web pages, as the system entry point's reply gives them, and
// the one rule for what the in-app web view may open: an http or https address that a server
// reply gave.
#include <string>
#include <vector>

namespace Ovani {

// The entry point reply's page addresses.
struct WebUrlFields {
    std::string WebUrlSupport, WebUrlNews, WebUrlLegal, WebUrlPrivacy, WebUrlCopyright, WebUrlCredit,
        WebUrlTransactionIOS, WebUrlTransactionAndroid, WebUrlHelp, WebUrlHelpBackup, WebUrlSchedule;
};

class WebUrl {
public:
    // Overwrites all eleven addresses.
    static void Initialize(const WebUrlFields& response);

    static const std::string& Support();
    static const std::string& News();
    static const std::string& Legal();
    static const std::string& Privacy();
    static const std::string& Copyright();
    static const std::string& Credit();
    // The Android transactions page.
    static const std::string& Transaction();
    static const std::string& Help();
    static const std::string& HelpBackup();
    static const std::string& Schedule();

    // Another address a server reply gave (a notice's link, a redirect).
    static void RegisterServerAddress(const std::string& url);
    // True for an http or https address that one of the server's replies gave; never for
    // javascript:, file:, intent:, data: or an address typed or linked from elsewhere.
    static bool IsAllowedForWebView(const std::string& url);
    static bool IsHttpAddress(const std::string& url);
};

}  // namespace Ovani
