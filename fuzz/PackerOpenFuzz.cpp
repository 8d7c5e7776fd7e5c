// Opens arbitrary bytes as a stored envelope (save file, cloud backup, master-data cache) the
// way their owners do. The first byte picks what the rest is:
//   even: a ciphertext, opened with the default save key as it is;
//   odd:  a plaintext, sealed first so that the fuzzer reaches the record read behind the cipher.
// Opening may fail with a cryptographic or MessagePack error; it must never crash, and a sealed
// plaintext must open to exactly itself.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fuzz/FuzzRecords.h"
#include "serialization/MessagePackBinary.h"
#include "serialization/MsgPackReader.h"
#include "serialization/Packer.h"

namespace {

using Framework::CryptographicError;
using Framework::Packer;
using Framework::PackerSettings;
using Ovani::MessagePack::ByteBuffer;
using Ovani::MessagePack::ByteView;
using Ovani::MessagePack::MessagePackError;

void Check(bool ok) {
    if (!ok) std::abort();
}

struct DefaultKey {
    ByteBuffer key, iv;
    DefaultKey() {
        const PackerSettings settings;
        Packer::GenerateKeyFromPassword(settings.savePassword, settings.salt, key, iv, Packer::kKeySize,
                                        Packer::kBlockSize, settings.iterationCount);
    }
};

// The derivation costs a thousand rounds; once per fuzzing process is enough.
const DefaultKey& Key() {
    static const DefaultKey key;
    return key;
}

// The record read behind the cipher, as the save and backup owners make it.
template <class T>
void ReadRecord(const Packer& packer, const ByteBuffer& plain) {
    try {
        packer.Deserialize<T>(plain);
    } catch (const MessagePackError&) {
    }
}

void ReadRecords(const Packer& packer, const ByteBuffer& plain) {
    ReadRecord<FuzzRecords::FieldNamed>(packer, plain);
    ReadRecord<FuzzRecords::Keyed>(packer, plain);
    // The master-data cache: a list of records in the record codec, read untyped here.
    Framework::MsgPackReader reader(plain);
    try {
        while (!reader.AtEnd()) reader.Unpack();
    } catch (const MessagePackError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const ByteView rest(data + 1, size - 1);
    const DefaultKey& k = Key();
    // A filler that depends only on the input keeps every run reproducible.
    Packer packer([seed = size](std::span<uint8_t> out) {
        for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<uint8_t>(seed + i);
    });
    if (data[0] % 2 == 0) {
        try {
            const ByteBuffer sealed(rest.begin(), rest.end());
            ReadRecords(packer, packer.ExtractBuffer(packer.DecryptBuffer(sealed, k.key, k.iv)));
            try {
                packer.Deserialize<FuzzRecords::FieldNamed>(sealed, k.key, k.iv);
            } catch (const MessagePackError&) {
            }
        } catch (const CryptographicError&) {
        }
    } else {
        const ByteBuffer plain(rest.begin(), rest.end());
        const ByteBuffer sealed = packer.EncryptBuffer(packer.CommpressBuffer(plain), k.key, k.iv);
        Check(sealed.size() % 16 == 0 && sealed.size() > plain.size());
        const ByteBuffer opened = packer.ExtractBuffer(packer.DecryptBuffer(sealed, k.key, k.iv));
        Check(opened == plain);
        ReadRecords(packer, opened);
    }
    return 0;
}
