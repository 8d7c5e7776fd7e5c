#include "pipeline/ApiProtocol.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace Ovani::Network::Protocol {
namespace {

std::string Hex(const unsigned char* data, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

}  // namespace

std::string RequestHash(std::string_view key, std::string_view path, std::string_view timestamp,
                        std::string_view token, std::span<const uint8_t> body) {
    std::string message;
    message.reserve(path.size() + timestamp.size() + token.size() + body.size() + 3);
    message.append(path).append("\n").append(timestamp).append("\n").append(token).append("\n");
    message.append(reinterpret_cast<const char*>(body.data()), body.size());
    std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac.data(), &length)) {
        throw std::runtime_error("HMAC-SHA256 failed");
    }
    return Hex(mac.data(), length);
}

std::string NewRequestId() {
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) throw std::runtime_error("no secure random bytes");
    return Hex(bytes.data(), bytes.size());
}

}  // namespace Ovani::Network::Protocol
