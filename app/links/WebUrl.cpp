/*
 * Keeps the page addresses from the entry point's reply, plus those registered one by one, in
 * per-world state, and decides from them what the web view may open. IsAllowedForWebView first
 * tests the form of an address and then looks for an exact match among both sets.
 */
#include "app/links/WebUrl.h"

#include <algorithm>
#include <cctype>

#include "engine/core/World.h"

namespace Ovani {

namespace {

struct WebUrlState {
    WebUrlFields fields;
    std::vector<std::string> serverAddresses;
};

WebUrlState& State() { return Engine::World::Current().Get<WebUrlState>(); }

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Only the page fields are replaced; addresses added through RegisterServerAddress stay allowed.
void WebUrl::Initialize(const WebUrlFields& response) { State().fields = response; }

const std::string& WebUrl::Support() { return State().fields.WebUrlSupport; }
const std::string& WebUrl::News() { return State().fields.WebUrlNews; }
const std::string& WebUrl::Legal() { return State().fields.WebUrlLegal; }
const std::string& WebUrl::Privacy() { return State().fields.WebUrlPrivacy; }
const std::string& WebUrl::Copyright() { return State().fields.WebUrlCopyright; }
const std::string& WebUrl::Credit() { return State().fields.WebUrlCredit; }
const std::string& WebUrl::Transaction() { return State().fields.WebUrlTransactionAndroid; }
const std::string& WebUrl::Help() { return State().fields.WebUrlHelp; }
const std::string& WebUrl::HelpBackup() { return State().fields.WebUrlHelpBackup; }
const std::string& WebUrl::Schedule() { return State().fields.WebUrlSchedule; }

void WebUrl::RegisterServerAddress(const std::string& url) {
    // An address of another form is dropped without a warning.
    if (IsHttpAddress(url)) State().serverAddresses.push_back(url);
}

bool WebUrl::IsHttpAddress(const std::string& url) {
    const std::string lower = Lower(url.substr(0, 8));
    const size_t skip = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
    if (skip == 0 || url.size() <= skip) return false;
    for (unsigned char c : url) {
        if (c < 0x21 || c == 0x7f) return false;  // no spaces or control characters
    }
    return true;
}

bool WebUrl::IsAllowedForWebView(const std::string& url) {
    // Initialize stores the fields unchecked, so this test keeps an empty or non-http field from
    // ever allowing a match.
    if (!IsHttpAddress(url)) return false;
    const WebUrlState& s = State();
    const WebUrlFields& f = s.fields;
    for (const std::string* known : {&f.WebUrlSupport, &f.WebUrlNews, &f.WebUrlLegal, &f.WebUrlPrivacy,
                                     &f.WebUrlCopyright, &f.WebUrlCredit, &f.WebUrlTransactionIOS,
                                     &f.WebUrlTransactionAndroid, &f.WebUrlHelp, &f.WebUrlHelpBackup,
                                     &f.WebUrlSchedule}) {
        // Whole strings are compared: an added query, a trailing slash or a different letter case
        // makes it another address.
        if (*known == url) return true;
    }
    return std::find(s.serverAddresses.begin(), s.serverAddresses.end(), url) != s.serverAddresses.end();
}

}  // namespace Ovani
