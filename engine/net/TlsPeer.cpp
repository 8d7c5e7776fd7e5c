#include "engine/net/TlsPeer.h"

#include <openssl/x509v3.h>

namespace Engine {

std::string NameTlsPeer(SSL* ssl, const std::string& host) {
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    // IPv4 and IPv6 literals (without brackets) read as addresses here.
    if (X509_VERIFY_PARAM_set1_ip_asc(param, host.c_str()) == 1) return {};
    if (!SSL_set_tlsext_host_name(ssl, host.c_str())) return "cannot set the server name";
    if (X509_VERIFY_PARAM_set1_host(param, host.c_str(), host.size()) != 1) return "cannot set the host name to verify";
    return {};
}

}  // namespace Engine
