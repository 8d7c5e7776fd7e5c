/*
 * Signs requests with HMAC-SHA256 through OpenSSL and makes random request ids, both written out
 * by the same hex helper. A signer prepares its context in the constructor and restarts it for
 * each message, while RequestHash builds a signer for a single use. Sign and Next change their
 * object's state without a lock, so calls on one object must not overlap.
 */
#include "pipeline/ApiProtocol.h"

#include <openssl/evp.h>
#include <openssl/core_names.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace Ovani::Network::Protocol {
namespace {

std::string Hex(const unsigned char* data, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        // High half first: byte 0x4f becomes "4f".
        out[2 * i] = digits[data[i] >> 4];
        out[2 * i + 1] = digits[data[i] & 15];
    }
    return out;
}

}  // namespace

std::string RequestHash(std::string_view key, std::string_view path, std::string_view timestamp,
                        std::string_view token, std::span<const uint8_t> body) {
    return RequestSigner(key).Sign(path, timestamp, token, body);
}

// A keyed HMAC-SHA256 context: set up (algorithm fetched, key scheduled) once, then started
// afresh from the same key for each message.
struct RequestSigner::Mac {
    EVP_MAC* mac = nullptr;
    EVP_MAC_CTX* ctx = nullptr;
    // Both free functions accept null, so this also cleans up when set-up stops halfway and the
    // constructor throws.
    ~Mac() {
        EVP_MAC_CTX_free(ctx);
        EVP_MAC_free(mac);
    }
};

RequestSigner::RequestSigner(std::string_view key) : key_(key), mac_(std::make_unique<Mac>()) {
    mac_->mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    if (mac_->mac) mac_->ctx = EVP_MAC_CTX_new(mac_->mac);
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0), OSSL_PARAM_END};
    // A zero-length key still needs a non-null pointer.
    static const unsigned char none = 0;
    const auto* bytes = key_.empty() ? &none : reinterpret_cast<const unsigned char*>(key_.data());
    if (!mac_->ctx || EVP_MAC_init(mac_->ctx, bytes, key_.size(), params) != 1) {
        throw std::runtime_error("cannot set up HMAC-SHA256");
    }
}

// Defined here because Mac is incomplete in the header, and unique_ptr needs the full type to
// delete it.
RequestSigner::~RequestSigner() = default;

std::string RequestSigner::Sign(std::string_view path, std::string_view timestamp, std::string_view token,
                                std::span<const uint8_t> body) {
    EVP_MAC_CTX* ctx = mac_->ctx;
    // An empty piece counts as success without a call, since its data pointer may be null.
    auto update = [ctx](const void* data, size_t size) {
        return size == 0 || EVP_MAC_update(ctx, static_cast<const unsigned char*>(data), size) == 1;
    };
    // Separates the fields, so that moving characters from one to the next changes the message.
    // Empty fields keep their newline: path "/a", time "1", no token and no body sign "/a\n1\n\n".
    static const char newline = '\n';
    std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
    size_t length = 0;
    // A null key starts again from the key given at set-up.
    const bool ok = EVP_MAC_init(ctx, nullptr, 0, nullptr) == 1 && update(path.data(), path.size()) &&
                    update(&newline, 1) && update(timestamp.data(), timestamp.size()) && update(&newline, 1) &&
                    update(token.data(), token.size()) && update(&newline, 1) && update(body.data(), body.size()) &&
                    EVP_MAC_final(ctx, out.data(), &length, out.size()) == 1;
    if (!ok) throw std::runtime_error("HMAC-SHA256 failed");
    return Hex(out.data(), length);
}

// Upper-case digits are refused, matching what Hex writes.
bool RequestIdSource::IsRequestId(std::string_view id) {
    return id.size() == kIdBytes * 2 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string RequestIdSource::Next() {
    // The pool holds 1024 bytes, enough for 64 ids. used_ starts at the pool's size, so the first
    // call fills it. It returns to 0 only after a successful draw, so a failed one leaves the pool
    // spent and the next call draws again.
    if (used_ + kIdBytes > pool_.size()) {
        if (RAND_bytes(pool_.data(), static_cast<int>(pool_.size())) != 1) throw std::runtime_error("no secure random bytes");
        used_ = 0;
    }
    std::string id = Hex(pool_.data() + used_, kIdBytes);
    used_ += kIdBytes;
    return id;
}

}  // namespace Ovani::Network::Protocol
