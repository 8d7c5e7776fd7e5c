#include "serialization/Packer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "ExternalTool.h"
#include "PythonMsgpack.h"
#include "engine/core/World.h"
#include "serialization/MsgPackReader.h"

using Framework::CryptographicError;
using Framework::Packer;
using Framework::PackerSettings;
using OvaniTest::FromHex;
using OvaniTest::RunCommand;
using OvaniTest::RunPython;
using OvaniTest::TempFile;
using OvaniTest::ToHex;
using Bytes = std::vector<uint8_t>;

namespace {

// A filler that is predictable, so a test can say which bytes the padding holds.
Packer::RandomSource CountingFiller(uint8_t start) {
    return [next = start](std::span<uint8_t> out) mutable {
        for (auto& b : out) b = next++;
    };
}

Bytes Sequence(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + 3);
    return b;
}

struct KeyAndVector {
    Bytes key, iv;
};

KeyAndVector Derive(const std::string& password) {
    KeyAndVector k;
    Packer::GenerateKeyFromPassword(password, k.key, k.iv, 32, 16, 1000);
    return k;
}

std::string FixturePath(const char* name) { return std::string(OVANI_FIXTURES_DIR) + "/serialization/" + name; }

// openssl's own AES-256-CBC, without removing any padding, over `ciphertext`.
Bytes OpensslDecryptRaw(const Bytes& ciphertext, const KeyAndVector& k) {
    TempFile in(".bin"), out(".bin");
    in.Write(ciphertext);
    RunCommand("openssl enc -d -aes-256-cbc -nopad -K " + ToHex(k.key) + " -iv " + ToHex(k.iv) + " -in " + in.path() +
               " -out " + out.path());
    return out.Read();
}

}  // namespace

TEST(PackerTest, SealedLengthsAndPaddingFollowIso10126AndOpensslReadsThem) {
    const KeyAndVector k = Derive("ovani-save-data");
    Packer packer(CountingFiller(0xa0));
    for (size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 100u}) {
        const Bytes plain = Sequence(n);
        const Bytes sealed = packer.EncryptBuffer(plain, k.key, k.iv);
        const size_t pad = 16 - n % 16;  // a whole block when already aligned
        ASSERT_EQ(sealed.size(), n + pad) << n;

        // Random filler, then the count: what the independent cipher sees after decryption.
        const Bytes raw = OpensslDecryptRaw(sealed, k);
        ASSERT_EQ(raw.size(), n + pad) << n;
        EXPECT_TRUE(std::equal(plain.begin(), plain.end(), raw.begin())) << n;
        EXPECT_EQ(raw.back(), pad) << n;
        if (pad > 1) {
            EXPECT_EQ(raw[n] + 1, raw[n + 1]) << "filler comes from the random source";
        }

        EXPECT_EQ(packer.DecryptBuffer(sealed, k.key, k.iv), plain) << n;
    }
}

TEST(PackerTest, SealingTwiceDiffersOnlyInTheLastBlock) {
    const KeyAndVector k = Derive("pw");
    const Bytes plain = Sequence(40);
    Packer first(CountingFiller(0)), second(CountingFiller(100));
    const Bytes a = first.EncryptBuffer(plain, k.key, k.iv);
    const Bytes b = second.EncryptBuffer(plain, k.key, k.iv);
    ASSERT_EQ(a.size(), 48u);
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + 32, b.begin()));
    EXPECT_FALSE(std::equal(a.begin() + 32, a.end(), b.begin() + 32));
    EXPECT_EQ(first.DecryptBuffer(b, k.key, k.iv), plain);
    EXPECT_EQ(second.DecryptBuffer(a, k.key, k.iv), plain);

    // The real source as well: two seals of one record are not the same bytes.
    Packer real;
    EXPECT_NE(real.EncryptBuffer(plain, k.key, k.iv), real.EncryptBuffer(plain, k.key, k.iv));
}

TEST(PackerTest, KeyAndVectorAreTheFirst48BytesOfPbkdf2HmacSha1) {
    const std::vector<std::string> passwords = {"ovani-save-data", "ovani-backup-data", "", "パスワード"};
    std::string list;
    for (const auto& p : passwords) list += "'" + ToHex(Bytes(p.begin(), p.end())) + "',";
    const std::string out = RunPython(
        "import hashlib, binascii\n"
        "for p in [" + list + "]:\n"
        "    print(hashlib.pbkdf2_hmac('sha1', binascii.unhexlify(p), b'Ovani-Salt-01', 1000, 48).hex())\n"
        "print(hashlib.pbkdf2_hmac('sha1', b'pw', b'another-salt!', 1000, 48).hex())\n");
    std::vector<std::string> lines;
    for (size_t at = 0, nl; (nl = out.find('\n', at)) != std::string::npos; at = nl + 1) lines.push_back(out.substr(at, nl - at));
    ASSERT_EQ(lines.size(), passwords.size() + 1);

    for (size_t i = 0; i < passwords.size(); ++i) {
        const KeyAndVector k = Derive(passwords[i]);
        EXPECT_EQ(ToHex(k.key) + ToHex(k.iv), lines[i]) << passwords[i];
        EXPECT_EQ(Derive(passwords[i]).key, k.key) << "the same password always gives the same key";
    }

    // A client whose settings carry another salt derives with that salt.
    Engine::World world;
    Engine::World::Scope scope(world);
    const std::string salt = "another-salt!";
    std::copy(salt.begin(), salt.end(), world.Get<PackerSettings>().salt.begin());
    const KeyAndVector k = Derive("pw");
    EXPECT_EQ(ToHex(k.key) + ToHex(k.iv), lines.back());
}

TEST(PackerTest, EnvelopeSealedByOpensslWithTheDefaultsOpensWithDefaultSettings) {
    const Bytes sealed = OvaniTest::ReadFile(FixturePath("envelope-default-save.sealed.bin"));
    const Bytes plain = OvaniTest::ReadFile(FixturePath("envelope-default-save.plain.bin"));
    const PackerSettings settings;
    KeyAndVector k;
    Packer::GenerateKeyFromPassword(settings.savePassword, settings.salt, k.key, k.iv, Packer::kKeySize,
                                    Packer::kBlockSize, settings.iterationCount);
    EXPECT_EQ(ToHex(k.key), "35d48f84892b27d95d8dc8055a393e9b5203485182157c45f8d27d21644f514e");

    const Bytes opened = Packer().DecryptBuffer(sealed, k.key, k.iv);
    ASSERT_EQ(opened, plain);
    Framework::MsgPackReader reader(opened);
    EXPECT_EQ(reader.Unpack().Find("userName")->AsString(), "オヴァニ");
    EXPECT_TRUE(reader.AtEnd());

    // And what we seal with the defaults, openssl opens to the same plaintext.
    const Bytes ours = Packer().EncryptBuffer(plain, k.key, k.iv);
    const Bytes raw = OpensslDecryptRaw(ours, k);
    EXPECT_EQ(Bytes(raw.begin(), raw.begin() + static_cast<long>(plain.size())), plain);
}

TEST(PackerTest, TheMasterCachePasswordHasItsFixedLength) {
    // The master cache password has a fixed form of 15 characters; the setting keeps its default.
    EXPECT_EQ(PackerSettings::DefaultMasterCachePassword().size(), 15u);
    EXPECT_EQ(PackerSettings().masterCachePassword, PackerSettings::DefaultMasterCachePassword());
}

TEST(PackerTest, TruncatedDamagedOrWronglyKeyedCiphertextFailsCleanly) {
    const KeyAndVector k = Derive("ovani-save-data");
    const Packer packer;
    const Bytes sealed = packer.EncryptBuffer(Sequence(40), k.key, k.iv);

    for (size_t cut : {0u, 1u, 15u, 16u, 47u}) {
        EXPECT_THROW(packer.DecryptBuffer(Bytes(sealed.begin(), sealed.begin() + static_cast<long>(cut)), k.key, k.iv),
                     CryptographicError)
            << "cut to " << cut;
    }
    // A flipped byte of the last block almost always breaks the count byte; the forms that
    // happen to survive give a different plaintext, never the sealed one.
    int rejected = 0;
    for (size_t at = 32; at < 48; ++at) {
        Bytes damaged = sealed;
        damaged[at] ^= 0x01;
        try {
            EXPECT_NE(packer.DecryptBuffer(damaged, k.key, k.iv), Sequence(40));
        } catch (const CryptographicError&) {
            ++rejected;
        }
    }
    EXPECT_GE(rejected, 1);

    // Bad key material is refused before the cipher runs.
    EXPECT_THROW(packer.DecryptBuffer(sealed, Bytes(31), k.iv), CryptographicError);
    EXPECT_THROW(packer.EncryptBuffer(sealed, k.key, Bytes(8)), CryptographicError);
}

TEST(PackerTest, CompressionHooksHandBackTheVeryBuffer) {
    const Packer packer;
    const Bytes bytes = Sequence(10);
    EXPECT_EQ(&packer.CommpressBuffer(bytes), &bytes);
    EXPECT_EQ(&packer.ExtractBuffer(bytes), &bytes);
}

namespace {

// The fixture's record as the game would declare it: no KeyedContract, so its fields are keyed
// by their names.
struct SaveLikeRecord {
    std::string userName;
    int32_t level = 0;
    int32_t coins = 0;
    bool tutorialDone = false;
    float ratio = 0;
    OVANI_RECORD(SaveLikeRecord, Field("userName", &SaveLikeRecord::userName), Field("level", &SaveLikeRecord::level),
                 Field("coins", &SaveLikeRecord::coins), Field("tutorialDone", &SaveLikeRecord::tutorialDone),
                 Field("ratio", &SaveLikeRecord::ratio));
    friend bool operator==(const SaveLikeRecord&, const SaveLikeRecord&) = default;
};

KeyAndVector DefaultSaveKey() {
    const PackerSettings settings;
    KeyAndVector k;
    Packer::GenerateKeyFromPassword(settings.savePassword, settings.salt, k.key, k.iv, Packer::kKeySize,
                                    Packer::kBlockSize, settings.iterationCount);
    return k;
}

}  // namespace

const SaveLikeRecord kFixtureRecord{"オヴァニ", 12, 3400, true, 0.5f};

TEST(PackerRecordTest, TheDefaultFixtureOpensIntoItsRecordAndSealsFromTheSameBytes) {
    const Bytes sealed = OvaniTest::ReadFile(FixturePath("envelope-default-save.sealed.bin"));
    const Bytes plain = OvaniTest::ReadFile(FixturePath("envelope-default-save.plain.bin"));
    const KeyAndVector k = DefaultSaveKey();
    const Packer packer;
    EXPECT_EQ(packer.Deserialize<SaveLikeRecord>(sealed, k.key, k.iv), kFixtureRecord);
    // The plaintext we write is python3-msgpack's byte for byte: the stored form is shared.
    EXPECT_EQ(ToHex(packer.SerializeObject(kFixtureRecord)), ToHex(plain));

    const Bytes ours = packer.SerializeObject(kFixtureRecord, k.key, k.iv);
    EXPECT_EQ(ours.size(), sealed.size());
    EXPECT_EQ(packer.Deserialize<SaveLikeRecord>(ours, k.key, k.iv), kFixtureRecord);
}

TEST(PackerRecordTest, AWrongPasswordNeverOpensIntoARecord) {
    const Bytes sealed = OvaniTest::ReadFile(FixturePath("envelope-default-save.sealed.bin"));
    const Packer packer;
    int paddingFailures = 0, decodeFailures = 0;
    for (int i = 0; i < 200; ++i) {
        const KeyAndVector k = Derive("not-the-password-" + std::to_string(i));
        try {
            packer.Deserialize<SaveLikeRecord>(sealed, k.key, k.iv);
            ADD_FAILURE() << "password " << i << " opened the envelope";
        } catch (const CryptographicError&) {
            ++paddingFailures;
        } catch (const Ovani::MessagePack::MessagePackError&) {
            ++decodeFailures;  // the padding happened to look right; the record did not
        }
    }
    EXPECT_GT(paddingFailures, 150);
    EXPECT_GT(decodeFailures, 0) << "some wrong keys must get past the padding and be caught by the record read";
}

TEST(PackerRecordTest, EveryFlippedByteAndEveryTruncationIsRejected) {
    // The envelope has no checksum; the record's own structure is what catches damage. The
    // fixture's record is compact enough that every block holds structure.
    const Bytes sealed = OvaniTest::ReadFile(FixturePath("envelope-default-save.sealed.bin"));
    const KeyAndVector k = DefaultSaveKey();
    const Packer packer;
    for (size_t at = 0; at < sealed.size(); ++at) {
        for (uint8_t flip : {0x01, 0x80, 0xff}) {
            Bytes damaged = sealed;
            damaged[at] ^= flip;
            EXPECT_ANY_THROW(packer.Deserialize<SaveLikeRecord>(damaged, k.key, k.iv)) << "byte " << at << " ^ " << int{flip};
        }
    }
    for (size_t cut = 0; cut < sealed.size(); ++cut) {
        EXPECT_ANY_THROW(packer.Deserialize<SaveLikeRecord>(Bytes(sealed.begin(), sealed.begin() + static_cast<long>(cut)),
                                                            k.key, k.iv))
            << "cut to " << cut;
    }
}

TEST(PackerRecordTest, ADamagedBlockInsideAStringOpensIntoADifferentRecord) {
    // The envelope has no integrity check. Damage to a ciphertext block garbles that block and
    // flips the same bit in the next; inside a long string both still read, and the envelope
    // opens into another record without an error. Files that must notice keep a digest.
    SaveLikeRecord record = kFixtureRecord;
    record.userName = std::string(64, 'a');
    const KeyAndVector k = DefaultSaveKey();
    const Packer packer;
    Bytes sealed = packer.SerializeObject(record, k.key, k.iv);
    // Plaintext bytes 12..75 are the name's text, so blocks 2 and 3 (bytes 32..63) lie inside it.
    sealed[32 + 5] ^= 0x01;
    const SaveLikeRecord opened = packer.Deserialize<SaveLikeRecord>(sealed, k.key, k.iv);
    EXPECT_NE(opened.userName, record.userName);
    EXPECT_EQ(opened.userName.size(), record.userName.size());
    EXPECT_EQ(opened.userName[48 - 12 + 5], 'a' ^ 0x01);
    EXPECT_EQ(opened.level, record.level);
    EXPECT_EQ(opened.coins, record.coins);
}

TEST(PackerRecordTest, APlaintextThatIsNotOneWholeRecordIsAnErrorNotAnEmptyRecord) {
    const Packer packer;
    const Bytes record = packer.SerializeObject(kFixtureRecord);
    Bytes trailing = record;
    trailing.push_back(0x00);
    for (const Bytes& plain : {Bytes{}, Bytes{0xc0}, trailing, Bytes(record.begin(), record.end() - 1)}) {
        EXPECT_THROW(packer.Deserialize<SaveLikeRecord>(plain), Ovani::MessagePack::MessagePackError) << ToHex(plain);
    }
    // The same through the cipher: a sealed nil is refused on opening.
    const KeyAndVector k = DefaultSaveKey();
    const Bytes sealedNil = packer.EncryptBuffer(Bytes{0xc0}, k.key, k.iv);
    EXPECT_THROW(packer.Deserialize<SaveLikeRecord>(sealedNil, k.key, k.iv), Ovani::MessagePack::MessagePackError);
}

TEST(PackerRecordTest, ATypeWithoutFormatterIsTheNotRegisteredError) {
    struct Unregistered {
        int x = 0;
    };
    const Packer packer;
    EXPECT_THROW(packer.SerializeObject(Unregistered{}), Ovani::MessagePack::FormatterNotRegisteredError);
}

TEST(PackerTest, InstanceIsPerClientAndDisposable) {
    Engine::World a, b;
    Packer* first = nullptr;
    {
        Engine::World::Scope scope(a);
        first = &Packer::Instance();
        EXPECT_EQ(&Packer::Instance(), first);
    }
    {
        Engine::World::Scope scope(b);
        EXPECT_NE(&Packer::Instance(), first);
    }
    {
        Engine::World::Scope scope(a);
        Packer::Instance().Dispose();
        EXPECT_NE(&Packer::Instance(), first) << "a disposed Packer is replaced on the next read";
    }
    // A worker thread without a client still gets a working Packer.
    const KeyAndVector k = Derive("pw");
    EXPECT_EQ(Packer::Instance().DecryptBuffer(Packer::Instance().EncryptBuffer(Sequence(5), k.key, k.iv), k.key, k.iv),
              Sequence(5));
}

namespace {
// Used by the threads test only, so that its formatter is first looked up there.
struct ThreadedRecord {
    std::string name;
    uint64_t value = 0;
    OVANI_RECORD(ThreadedRecord, Field("name", &ThreadedRecord::name), Field("value", &ThreadedRecord::value));
    friend bool operator==(const ThreadedRecord&, const ThreadedRecord&) = default;
};
}  // namespace

TEST(PackerRecordTest, WorkerThreadsSealAndOpenAtTheSameTime) {
    const KeyAndVector k = DefaultSaveKey();
    std::vector<std::thread> threads;
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                const ThreadedRecord record{"worker-" + std::to_string(t), static_cast<uint64_t>(i) << 40};
                const Bytes sealed = Packer::Instance().SerializeObject(record, k.key, k.iv);
                if (!(Packer::Instance().Deserialize<ThreadedRecord>(sealed, k.key, k.iv) == record)) ++failures[t];
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures, std::vector<int>(8, 0));
}
