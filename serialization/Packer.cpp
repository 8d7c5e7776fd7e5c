/*
 * Seals bytes with AES-256-CBC, opens them again, and derives the key and vector for both from a
 * password and a salt. Encryption and decryption check the key and vector first, run the cipher
 * with its own padding off, and add or strip a hand-made padding whose last byte is its length.
 * Two further checks judge the decrypted bytes, one by their first byte and one by how much a
 * decoder consumed. The random source is fixed at construction.
 */
#include "serialization/Packer.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>

#include "engine/core/World.h"

namespace Framework {

namespace {

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// OpenSSL takes the key and vector as bare pointers without lengths, so a short one would be read
// past its end. This has to run before NewCipher.
void CheckKeyAndVector(Packer::ByteView key, Packer::ByteView iv) {
    if (key.size() != static_cast<size_t>(Packer::kKeySize)) {
        throw CryptographicError("Specified key is not a valid size for this algorithm: " +
                                 std::to_string(key.size()) + " bytes, 32 expected.");
    }
    if (iv.size() != static_cast<size_t>(Packer::kBlockSize)) {
        throw CryptographicError("Specified initialization vector (IV) does not match the block size: " +
                                 std::to_string(iv.size()) + " bytes, 16 expected.");
    }
}

struct CipherDeleter {
    void operator()(EVP_CIPHER* cipher) const { EVP_CIPHER_free(cipher); }
};

// The cipher's implementation, looked up once for the process rather than on every set-up.
const EVP_CIPHER* Aes256Cbc() {
    // A local static is initialised once even when several threads arrive together. If the fetch
    // yields null, the built-in cipher object is used instead.
    static const std::unique_ptr<EVP_CIPHER, CipherDeleter> fetched(EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr));
    return fetched ? fetched.get() : EVP_aes_256_cbc();
}

// An unpadded AES-256-CBC context; freed on every path.
CipherContext NewCipher(Packer::ByteView key, Packer::ByteView iv, bool encrypt) {
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw CryptographicError("The cipher could not be created.");
    // Padding is switched off because EncryptBuffer makes its own. Left on, OpenSSL would append a
    // further block when encrypting, and when decrypting would reject padding whose bytes are not
    // all equal to its length.
    if (EVP_CipherInit_ex(ctx.get(), Aes256Cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
        throw CryptographicError("The cipher could not be set up.");
    }
    return ctx;
}

// One unpadded AES-256-CBC pass over whole blocks.
Packer::ByteBuffer RunCipher(Packer::ByteView input, Packer::ByteView key, Packer::ByteView iv, bool encrypt) {
    CipherContext ctx = NewCipher(key, iv, encrypt);
    // The spare block is room for the cipher calls; the resize below cuts the buffer to the bytes
    // they report. The input size is cast to int, so the caller must have bounded it.
    Packer::ByteBuffer out(input.size() + Packer::kBlockSize);
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
        throw CryptographicError("The cipher failed on the input.");
    }
    out.resize(static_cast<size_t>(written) + static_cast<size_t>(last));
    return out;
}

void OpenSslRandom(std::span<uint8_t> out) {
    if (out.empty()) return;
    // The padding asks for at most 15 bytes per envelope; a call into the generator costs more
    // than sealing a small envelope, so each thread draws a few hundred bytes at a time.
    struct Pool {
        std::array<uint8_t, 512> bytes;
        // Starting at 512 marks the pool as used up, so a thread's first request fills it.
        size_t used = 512;
    };
    thread_local Pool pool;
    if (out.size() > pool.bytes.size()) {
        if (RAND_bytes(out.data(), static_cast<int>(out.size())) != 1) throw CryptographicError("The random source failed.");
        return;
    }
    // A remainder too small for the request is dropped, not joined to new bytes. With 505 used, 7
    // are left; a request for 15 refills the pool, takes bytes 0 to 14 and leaves used at 15.
    if (pool.bytes.size() - pool.used < out.size()) {
        if (RAND_bytes(pool.bytes.data(), static_cast<int>(pool.bytes.size())) != 1) {
            throw CryptographicError("The random source failed.");
        }
        pool.used = 0;
    }
    // Each byte is handed out once.
    std::copy_n(pool.bytes.begin() + static_cast<long>(pool.used), out.size(), out.begin());
    pool.used += out.size();
}

}  // namespace

// Serves key derivation when no World is current. A change here changes the keys derived from it,
// so data sealed under the old salt no longer opens.
std::array<uint8_t, PackerSettings::kSaltSize> PackerSettings::DefaultSalt() {
    return {0x4f, 0x76, 0x61, 0x6e, 0x69, 0x2d, 0x53, 0x61, 0x6c, 0x74, 0x2d, 0x30, 0x31};
}
std::string_view PackerSettings::DefaultSavePassword() { return "ovani-save-data"; }
std::string_view PackerSettings::DefaultBackupPassword() { return "ovani-backup-data"; }
// The master cache password has a fixed form of 15 characters; caches sealed with another
// length are not ours.
std::string_view PackerSettings::DefaultMasterCachePassword() { return "ovani-mst-cache"; }

Packer::Packer() : random_(OpenSslRandom) {}
// An empty source is replaced by the OpenSSL one, so EncryptBuffer can call random_ without
// testing it.
Packer::Packer(RandomSource random) : random_(random ? std::move(random) : RandomSource(OpenSslRandom)) {}

// The answer depends on whether a World is current at the call, so calls before and after one
// starts can return different objects.
Packer& Packer::Instance() {
    if (Engine::World::CurrentOrNull()) return Singleton<Packer>::Instance();
    static Packer shared;
    return shared;
}

// The output is the input rounded up to the next whole block, with a full extra block when it is
// already aligned. For 20 bytes, whole is 16, tail 4 and pad 12: the last block holds 4 data
// bytes, 11 random ones and the value 12, and the output is 32 bytes. Empty input gives one block.
Packer::ByteBuffer Packer::EncryptBuffer(ByteView data, ByteView key, ByteView iv) const {
    CheckKeyAndVector(key, iv);
    // The margin of two blocks keeps the int casts and the sum of written sizes below from
    // overflowing.
    if (data.size() > static_cast<size_t>(INT_MAX - 2 * kBlockSize)) {
        throw CryptographicError("The input is too large to encrypt.");
    }
    const size_t tail = data.size() % kBlockSize;
    const size_t whole = data.size() - tail;
    const size_t pad = kBlockSize - tail;  // 1..16, a whole block when aligned
    // The whole blocks are encrypted straight from the caller's bytes; only the last block, the
    // tail and its padding, is put together apart, so the plaintext is never copied.
    std::array<uint8_t, kBlockSize> last{};
    std::copy(data.begin() + static_cast<long>(whole), data.end(), last.begin());
    // With a tail of 15 the span is empty, so a random source must accept a request for no bytes.
    random_(std::span<uint8_t>(last.data() + tail, pad - 1));
    last.back() = static_cast<uint8_t>(pad);

    CipherContext ctx = NewCipher(key, iv, true);
    ByteBuffer out(whole + kBlockSize);
    int written = 0, lastWritten = 0, final = 0;
    // Both updates run on one context, so the last block is chained to the ciphertext before it;
    // they must keep this order. Input shorter than a block skips the first update.
    if ((whole > 0 && EVP_CipherUpdate(ctx.get(), out.data(), &written, data.data(), static_cast<int>(whole)) != 1) ||
        EVP_CipherUpdate(ctx.get(), out.data() + written, &lastWritten, last.data(), kBlockSize) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), out.data() + written + lastWritten, &final) != 1 ||
        static_cast<size_t>(written + lastWritten + final) != out.size()) {
        throw CryptographicError("The cipher failed on the input.");
    }
    return out;
}

Packer::ByteBuffer Packer::DecryptBuffer(ByteView data, ByteView key, ByteView iv) const {
    CheckKeyAndVector(key, iv);
    // Empty input must be refused here, since reading the last plain byte below needs at least one
    // block.
    if (data.empty() || data.size() % kBlockSize != 0 || data.size() > static_cast<size_t>(INT_MAX - kBlockSize)) {
        throw CryptographicError("The input data is not a complete block: " + std::to_string(data.size()) +
                                 " bytes.");
    }
    ByteBuffer plain = RunCipher(data, key, iv, false);
    const uint8_t pad = plain.back();
    // The other padding bytes are random, so only the length byte can be tested. A wrong key still
    // gives a value from 1 to 16 about once in 16 tries, so passing does not prove the key right.
    if (pad == 0 || pad > kBlockSize) {
        throw CryptographicError("Padding is invalid and cannot be removed (wrong password or damaged data).");
    }
    plain.resize(plain.size() - pad);
    return plain;
}

// The empty test must come first, as the next one reads byte 0. A plaintext is empty when its
// single block was all padding.
void Packer::CheckHoldsRecord(ByteView plain) {
    if (plain.empty()) throw Ovani::MessagePack::InvalidDataError("The envelope holds no record (wrong key or damaged data).");
    if (plain[0] == Ovani::MessagePack::MessagePackCode::Nil) {
        throw Ovani::MessagePack::InvalidDataError("The envelope holds nil instead of a record (wrong key or damaged data).");
    }
}

// Catches a decode that succeeds on the front of the bytes only: 40 plain bytes with a record of
// 37 leave 3 over and throw.
void Packer::CheckWhollyRead(ByteView plain, int readSize) {
    if (readSize < 0 || static_cast<size_t>(readSize) != plain.size()) {
        throw Ovani::MessagePack::InvalidDataError(
            "The envelope holds " + std::to_string(plain.size() - static_cast<size_t>(readSize)) +
            " bytes after its record (wrong key or damaged data).");
    }
}

void Packer::GenerateKeyFromPassword(std::string_view password, ByteBuffer& key, ByteBuffer& iv, int keySize,
                                     int blockSize, int iterationCount) {
    if (Engine::World* world = Engine::World::CurrentOrNull()) {
        // The current World's salt takes precedence over the default. Sealing and opening must
        // therefore happen under the same salt, or the same password gives different keys.
        const auto salt = world->Get<PackerSettings>().salt;
        GenerateKeyFromPassword(password, salt, key, iv, keySize, blockSize, iterationCount);
    } else {
        const auto salt = PackerSettings::DefaultSalt();
        GenerateKeyFromPassword(password, salt, key, iv, keySize, blockSize, iterationCount);
    }
}

void Packer::GenerateKeyFromPassword(std::string_view password, ByteView salt, ByteBuffer& key, ByteBuffer& iv,
                                     int keySize, int blockSize, int iterationCount) {
    if (keySize < 0 || blockSize < 0 || keySize > 4096 || blockSize > 4096 || iterationCount < 1) {
        throw std::invalid_argument("GenerateKeyFromPassword: sizes must be 0..4096 and the iteration count positive.");
    }
    // Key and vector are cut from one derived stream, key first. Sizes 32 and 16 give 48 bytes: 0
    // to 31 become the key, 32 to 47 the vector. Changing the key size therefore moves the vector
    // too, and another hash or iteration count changes both.
    ByteBuffer stream(static_cast<size_t>(keySize) + static_cast<size_t>(blockSize));
    // When both sizes are 0 nothing is derived and both outputs come back empty.
    if (!stream.empty() &&
        PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterationCount, EVP_sha1(), static_cast<int>(stream.size()),
                          stream.data()) != 1) {
        throw CryptographicError("The key derivation failed.");
    }
    // The outputs are assigned only after the derivation succeeded, so a throw above leaves the
    // caller's buffers as they were.
    key.assign(stream.begin(), stream.begin() + keySize);
    iv.assign(stream.begin() + keySize, stream.end());
}

}  // namespace Framework
