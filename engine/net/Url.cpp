/*
 * Splits an address string into the parts a connection needs and decides whether plain http may go
 * to it. ParseUrl also normalises: lower-case scheme and host, a numeric port, a target that
 * starts with a slash. IsAllowedUrl works on that result, and its loopback test compares text
 * without resolving names. Of the two log helpers, UrlForLog cuts the raw text, while HostForLog
 * needs a successful parse.
 */
#include "engine/net/Url.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Engine {

std::string Url::Authority() const {
    // A colon in the host marks an IPv6 literal, whose brackets ParseUrl took off; they go back on
    // to keep the port distinct, as in [::1]:443.
    const bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::optional<Url> ParseUrl(std::string_view text) {
    // A space or a control character would end the request line early and let the rest pass as
    // headers of its own: an address from a server must come percent-encoded.
    if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; })) return std::nullopt;
    const size_t sep = text.find("://");
    if (sep == std::string_view::npos) return std::nullopt;
    Url url;
    url.scheme.assign(text.substr(0, sep));
    std::transform(url.scheme.begin(), url.scheme.end(), url.scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (url.scheme != "http" && url.scheme != "https") return std::nullopt;
    std::string_view rest = text.substr(sep + 3);
    const size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    std::string_view tail = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
    std::string_view portText;
    if (authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        url.host.assign(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            portText = after.substr(1);
        }
    } else {
        const size_t colon = authority.rfind(':');
        url.host.assign(authority.substr(0, colon));
        if (colon != std::string_view::npos) portText = authority.substr(colon + 1);
    }
    if (url.host.empty()) return std::nullopt;
    std::transform(url.host.begin(), url.host.end(), url.host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // A missing port and a bare trailing colon both end up here and get the scheme's default.
    if (portText.empty()) {
        url.port = url.secure() ? 443 : 80;
    } else {
        unsigned value = 0;
        auto [p, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), value);
        // The digits must fill the whole text: 80a stops short of the end and is refused, as are 0
        // and 65536.
        if (ec != std::errc() || p != portText.data() + portText.size() || value == 0 || value > 65535) {
            return std::nullopt;
        }
        url.port = static_cast<uint16_t>(value);
    }
    const size_t hash = tail.find('#');
    if (hash != std::string_view::npos) tail = tail.substr(0, hash);
    // The fragment is cut because it is not sent to a server. A query without a path gets its
    // slash here: ?x=1#top becomes /?x=1.
    if (tail.empty() || tail.front() != '/') url.target = "/" + std::string(tail);
    else url.target.assign(tail);
    return url;
}

bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "::1") return true;
    if (host.substr(0, 4) != "127.") return false;
    // Four decimal parts, each 0..255.
    int parts = 0;
    size_t i = 0;
    // The bound includes size(), so a trailing dot yields an empty last part and fails: 127.0.0.1.
    // is refused, as is 127.1 with its two parts.
    while (i <= host.size()) {
        size_t dot = host.find('.', i);
        if (dot == std::string_view::npos) dot = host.size();
        std::string_view part = host.substr(i, dot - i);
        unsigned value = 0;
        auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || ec != std::errc() || p != part.data() + part.size() || value > 255) return false;
        ++parts;
        i = dot + 1;
        if (dot == host.size()) break;
    }
    return parts == 4;
}

bool IsAllowedUrl(const Url& url) { return url.secure() || IsLoopbackHost(url.host); }

std::string UrlForLog(std::string_view url) {
    const size_t cut = url.find_first_of("?#");
    return std::string(url.substr(0, cut));
}

std::string HostForLog(std::string_view url) {
    auto parsed = ParseUrl(url);
    return parsed ? parsed->host : std::string();
}

}  // namespace Engine
