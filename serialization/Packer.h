#pragma once
// The encrypted envelope of the locally stored records (save file, cloud backup, master-data
// cache): the record's MessagePack bytes, AES-256-CBC encrypted with ISO 10126 padding, key and
// vector derived from a password by PBKDF2-HMAC-SHA1. The envelope has no header, length or
// checksum, and so no integrity check: a wrong password or damaged bytes most often show up as
// a padding error or as a record that does not decode (both raised to the caller), but a damaged
// block can also open into a different record that decodes well. CBC confines the damage to the
// damaged block and the one after it. Stored files that must detect damage (the save slots) keep
// their own digest beside the envelope.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Singleton.h"
#include "serialization/resolvers/MsgPackResolver.h"

namespace Framework {

// A failure of the cipher: a bad key or vector size, a ciphertext that is not whole blocks,
// a padding that cannot be removed (most often a wrong password or damaged data).
class CryptographicError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The fixed values every installation of the game must share for its stored envelopes to open.
// They were built into the program; they are settings now, with the old values as defaults, so
// a build can change them without touching code. One copy per client (an Engine::World service).
struct PackerSettings {
    static constexpr size_t kSaltSize = 13;
    std::array<uint8_t, kSaltSize> salt = DefaultSalt();
    // The passwords the envelope's users take from here (each user has its own).
    std::string savePassword = std::string(DefaultSavePassword());
    std::string backupPassword = std::string(DefaultBackupPassword());
    std::string masterCachePassword = std::string(DefaultMasterCachePassword());
    // Every user derives its key with this many rounds, 32 key bytes and 16 vector bytes.
    int iterationCount = 1000;

    static std::array<uint8_t, kSaltSize> DefaultSalt();
    static std::string_view DefaultSavePassword();
    static std::string_view DefaultBackupPassword();
    static std::string_view DefaultMasterCachePassword();
};

class Packer : public Singleton<Packer> {
public:
    using ByteBuffer = std::vector<uint8_t>;
    using ByteView = std::span<const uint8_t>;
    // Fills the span with random bytes (the padding's filler). Defaults to OpenSSL's RAND_bytes.
    using RandomSource = std::function<void(std::span<uint8_t>)>;

    static constexpr int kKeySize = 32;
    static constexpr int kBlockSize = 16;

    Packer();
    explicit Packer(RandomSource random);

    // The current client's Packer (disposable like every singleton); on a thread that carries no
    // client a shared one, which is safe since a Packer keeps no state beyond its random source.
    static Packer& Instance();

    // AES-256-CBC over the whole buffer with ISO 10126 padding: 1..16 bytes are added, the last
    // holding their count, the others random. Throws CryptographicError on a bad key or vector.
    ByteBuffer EncryptBuffer(ByteView data, ByteView key, ByteView iv) const;
    // The inverse. Throws CryptographicError when the input is not a whole, non-zero number of
    // blocks or when the last decrypted byte is not a pad count of 1..16.
    ByteBuffer DecryptBuffer(ByteView data, ByteView key, ByteView iv) const;

    // Compression hooks around the cipher; both hand back the very buffer they are given.
    const ByteBuffer& CommpressBuffer(const ByteBuffer& bytes) const { return bytes; }
    const ByteBuffer& ExtractBuffer(const ByteBuffer& bytes) const { return bytes; }

    // The record's bytes as the stored records are written (through MsgPackResolver), passed
    // through the compression hook. Errors of the serializer reach the caller unchanged. These
    // forms take the save records (OVANI_RECORD); a decimal-key record (OVANI_PACKABLE) is not
    // one, and is sealed as the bytes of its own Pack with EncryptBuffer.
    template <class T>
        requires(!Ovani::MessagePack::HasPackableMembers<T>)
    ByteBuffer SerializeObject(const T& record) const {
        return SerializeObject(record, Serialize::Resolvers::MsgPackResolver::Instance());
    }
    // The sealed envelope of the record.
    template <class T>
        requires(!Ovani::MessagePack::HasPackableMembers<T>)
    ByteBuffer SerializeObject(const T& record, ByteView key, ByteView iv) const {
        return EncryptBuffer(SerializeObject(record), key, iv);
    }
    // The record read back from its bytes. The bytes must hold exactly one record: nil, nothing,
    // or bytes after the record mean the envelope was opened with the wrong key or is damaged,
    // and raise a MessagePackError rather than giving an empty or partial record. This catches
    // much damage but not all: bytes that still form one whole record open into that record.
    template <class T>
        requires(!Ovani::MessagePack::HasPackableMembers<T>)
    T Deserialize(const ByteBuffer& bytes) const {
        return Deserialize<T>(bytes, Serialize::Resolvers::MsgPackResolver::Instance());
    }
    // The record in a sealed envelope; a padding failure raises CryptographicError, a plaintext
    // that is not one whole record a MessagePackError. A damaged envelope whose padding and
    // record still read opens into a different record without an error (no integrity check).
    template <class T>
        requires(!Ovani::MessagePack::HasPackableMembers<T>)
    T Deserialize(ByteView bytes, ByteView key, ByteView iv) const {
        return Deserialize<T>(DecryptBuffer(bytes, key, iv));
    }

    // The same through another resolver (tests, and records that are not stored records).
    template <class T>
    ByteBuffer SerializeObject(const T& record, const Ovani::MessagePack::IFormatterResolver& resolver) const {
        ByteBuffer bytes = Ovani::MessagePack::MessagePackSerializer::Serialize(record, resolver);
        return CommpressBuffer(bytes);
    }
    template <class T>
    T Deserialize(const ByteBuffer& bytes, const Ovani::MessagePack::IFormatterResolver& resolver) const {
        const ByteBuffer& plain = ExtractBuffer(bytes);
        CheckHoldsRecord(plain);
        int readSize = 0;
        T record = resolver.GetFormatterWithVerify<T>().Deserialize(plain, 0, resolver, readSize);
        CheckWhollyRead(plain, readSize);
        return record;
    }

    // PBKDF2-HMAC-SHA1 over the password's UTF-8 bytes: `key` receives the first keySize bytes of
    // the derived stream, `iv` the next blockSize. This form takes the salt from the current
    // client's PackerSettings (the built-in default when no client is current on this thread).
    static void GenerateKeyFromPassword(std::string_view password, ByteBuffer& key, ByteBuffer& iv, int keySize,
                                        int blockSize, int iterationCount);
    static void GenerateKeyFromPassword(std::string_view password, ByteView salt, ByteBuffer& key, ByteBuffer& iv,
                                        int keySize, int blockSize, int iterationCount);

private:
    // An empty or nil plaintext is no record: the key was wrong or the envelope is damaged.
    static void CheckHoldsRecord(ByteView plain);
    static void CheckWhollyRead(ByteView plain, int readSize);

    RandomSource random_;
};

}  // namespace Framework
