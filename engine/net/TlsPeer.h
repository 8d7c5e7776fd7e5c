#pragma once
// What a TLS client tells OpenSSL about the server it means to reach, for the HTTP client and the
// WebSocket client alike: the certificate is checked against the host (an address literal
// against the certificate's IP entries, any other host against its DNS names, no partial
// wildcards), and the server name (SNI) goes out for a host name only, since RFC 6066 allows no
// address literal there.
#include <string>

#include <openssl/ssl.h>

namespace Engine {

// Empty when done, else what could not be set (the connection must then fail).
std::string NameTlsPeer(SSL* ssl, const std::string& host);

}  // namespace Engine
