#pragma once
// Addresses as the HTTP layer needs them: split into parts, checked against the rule that plain
// http only goes to this machine, and made safe to log (no query string: tokens, signed storage
// addresses and ids travel there).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct Url {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // without brackets for IPv6 literals
    uint16_t port = 0;
    std::string target;  // path and query, at least "/"

    bool secure() const { return scheme == "https"; }
    // "host:port", the key under which kept-alive connections wait.
    std::string Authority() const;
};

// Splits an absolute http(s) address; none for anything else (other schemes, user info, a bad
// port, no host, a space or a control character anywhere).
std::optional<Url> ParseUrl(std::string_view text);

// localhost, 127.0.0.0/8 and ::1.
bool IsLoopbackHost(std::string_view host);

// Whether a request may go to the address: https anywhere, http only to a loopback host.
bool IsAllowedUrl(const Url& url);

// The address without its query string and fragment, for log lines.
std::string UrlForLog(std::string_view url);

// The host alone (empty when the address does not parse), for log lines about server-given
// addresses.
std::string HostForLog(std::string_view url);

}  // namespace Engine
