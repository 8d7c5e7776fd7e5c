// The two-slot save: alternation and generations, a kill after every write step, damaged slots,
// serialised overlapping saves, and a slot opened by tools that share no code with ours.
#include "data/storage/SaveDataManager.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "StorageFixture.h"
#include "data/storage/FileUtil.h"
#include "engine/core/Debug.h"
#include "engine/loop/ThreadPool.h"
#include "serialization/ExternalTool.h"
#include "serialization/Packer.h"

using Ovani::Utility::Bytes;
using Ovani::Utility::FileUtil;
using Ovani::Utility::IFileBackend;
using Ovani::Utility::PosixFileBackend;
using Ovani::Utility::SaveDataManager;
using Ovani::Utility::SaveMode;
using Ovani::Utility::UserDataSerializedObject;
using storage_test::Client;

namespace {

// The real backend until `killAfter` operations have run; from then on every operation fails
// and changes nothing, as if the process had died there.
class KillingBackend : public IFileBackend {
public:
    explicit KillingBackend(int killAfter) : killAfter_(killAfter) {}
    int operations() const { return done_; }
    std::thread::id writerThread;

    bool CreateDirectories(const std::filesystem::path& d, mode_t m, std::string& e) override {
        return Step(e) && real_.CreateDirectories(d, m, e);
    }
    int OpenForWrite(const std::filesystem::path& f, mode_t m, std::string& e) override {
        writerThread = std::this_thread::get_id();
        return Step(e) ? real_.OpenForWrite(f, m, e) : -1;
    }
    bool Write(int fd, std::span<const uint8_t> b, std::string& e) override {
        if (!Step(e)) return false;
        // The last write of a killed run goes out half, as a dying process may leave it.
        if (done_ == killAfter_ && b.size() > 1) return real_.Write(fd, b.first(b.size() / 2), e);
        return real_.Write(fd, b, e);
    }
    bool Sync(int fd, std::string& e) override { return Step(e) && real_.Sync(fd, e); }
    bool Close(int fd, std::string& e) override {
        if (!Step(e)) {
            std::string ignored;
            real_.Close(fd, ignored);  // the kernel closes a dead process's files
            return false;
        }
        return real_.Close(fd, e);
    }
    bool Rename(const std::filesystem::path& a, const std::filesystem::path& b, std::string& e) override {
        return Step(e) && real_.Rename(a, b, e);
    }
    bool SyncDirectory(const std::filesystem::path& d, std::string& e) override { return Step(e) && real_.SyncDirectory(d, e); }
    bool Remove(const std::filesystem::path&) override { return false; }  // a dead process cleans nothing up
    std::optional<Bytes> ReadAll(const std::filesystem::path& f) override { return real_.ReadAll(f); }

private:
    bool Step(std::string& e) {
        if (killAfter_ >= 0 && done_ >= killAfter_) {
            e = "killed";
            return false;
        }
        ++done_;
        return true;
    }
    PosixFileBackend real_;
    int killAfter_;
    int done_ = 0;
};

UserDataSerializedObject State(uint64_t code, size_t cards = 0) {
    UserDataSerializedObject s;
    s.UserCode = code;
    s.GameID = "game-" + std::to_string(code);
    s.ContinueCount = static_cast<uint32_t>(code);
    s.ViewTips = {1, 3, static_cast<uint32_t>(code)};
    for (size_t i = 0; i < cards; ++i) s.NewAcquiredUserCardIds.push_back("card-" + std::to_string(code * 1000 + i));
    s.Dirty = true;
    return s;
}

std::string SlotPath(int slot) {
    return FileUtil::GetFilePath(FileUtil::FolderPathType::SaveData, "", SaveDataManager::kSlotNames[static_cast<size_t>(slot)]);
}

class SaveDataManagerTest : public storage_test::StorageTest {
protected:
    // One start of the game: a fresh client over the same device root.
    struct Session {
        Client client;
        UserDataSerializedObject data;
        SaveDataManager manager;
        bool loaded = false;
        explicit Session(const std::filesystem::path& root, std::shared_ptr<IFileBackend> backend = nullptr) : client(root) {
            FileUtil::Initialize();
            if (backend) FileUtil::SetBackend(backend);
            manager.Initialize(data);
            loaded = manager.Load();
        }
        bool Save(const UserDataSerializedObject& s, SaveMode mode = SaveMode::ForceSave) {
            data = s;
            return client.Await(manager.SaveAsync(mode));
        }
    };
};

}  // namespace

TEST_F(SaveDataManagerTest, SlotsTakeTurnsAndTheNewestGenerationLoads) {
    {
        Session s(root_);
        EXPECT_FALSE(s.loaded) << "nothing saved yet: fresh data";
        EXPECT_EQ(s.data, UserDataSerializedObject{});
        for (uint64_t code = 1; code <= 3; ++code) ASSERT_TRUE(s.Save(State(code)));
        EXPECT_EQ(s.manager.Generation(), 3u);
        EXPECT_EQ(s.manager.CurrentSlot(), 0) << "1 -> slot 0, 2 -> slot 1, 3 -> slot 0";
        EXPECT_FALSE(s.data.Dirty);
        // Nothing changed: a CheckDirty save writes nothing.
        ASSERT_TRUE(s.client.Await(s.manager.SaveAsync(SaveMode::CheckDirty)));
        EXPECT_EQ(s.manager.Generation(), 3u);
    }
    Session next(root_);
    ASSERT_TRUE(next.loaded);
    EXPECT_EQ(next.data, State(3));
    EXPECT_FALSE(next.data.Dirty);
    EXPECT_EQ(next.manager.LastLoadReport()[1].generation, 2u);
    struct stat st {};
    ASSERT_EQ(::stat(SlotPath(0).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SaveDataManagerTest, AKillAfterAnyWriteStepLeavesThePreviousOrTheNewState) {
    // Enough cards that the sealed record takes several write calls.
    const size_t cards = 12000;
    // How many backend operations a whole save takes.
    int total = 0;
    {
        const auto counting = std::make_shared<KillingBackend>(-1);
        Session s(root_ / "count", counting);
        ASSERT_TRUE(s.Save(State(9, cards)));
        total = counting->operations();
    }
    ASSERT_GE(total, 8) << "folder, open, several writes, flush, close, rename, folder flush";

    // Slots already holding states before the killed save: none, one, both.
    for (int before = 0; before <= 2; ++before) {
        for (int killAfter = 0; killAfter <= total; ++killAfter) {
            SCOPED_TRACE("states before " + std::to_string(before) + ", killed after " + std::to_string(killAfter));
            const auto root = root_ / ("k" + std::to_string(before) + "-" + std::to_string(killAfter));
            {
                Session s(root);
                for (int i = 1; i <= before; ++i) ASSERT_TRUE(s.Save(State(static_cast<uint64_t>(i), cards)));
            }
            const UserDataSerializedObject next = State(9, cards);
            {
                Engine::LogCapture quiet;
                Session s(root, std::make_shared<KillingBackend>(killAfter));
                const bool ok = s.Save(next);
                EXPECT_EQ(ok, killAfter == total) << "every failed step reports false";
            }
            Engine::LogCapture quiet;
            Session after(root);
            if (after.loaded && after.data == next) continue;  // the new state made it
            if (before == 0) {
                EXPECT_FALSE(after.loaded);
                EXPECT_EQ(after.data, UserDataSerializedObject{});
            } else {
                ASSERT_TRUE(after.loaded) << "never fresh data while a good slot existed";
                EXPECT_EQ(after.data, State(static_cast<uint64_t>(before), cards));
            }
            // Up to the rename the old state stays; from the rename on the new one is there.
            EXPECT_LT(killAfter, total - 1) << "the renamed file must load";
        }
    }
}

// Where `needle` first stands in `bytes` (npos when it does not).
size_t Find(const Bytes& bytes, std::string_view needle) {
    const auto at = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end(),
                                [](uint8_t b, char c) { return b == static_cast<uint8_t>(c); });
    return at == bytes.end() ? std::string::npos : static_cast<size_t>(at - bytes.begin());
}

// The msgpack key of a field the state leaves at its default, as a slot holds it.
constexpr std::string_view kDefaultFieldKey = "\xadIsGameStarted";

TEST_F(SaveDataManagerTest, DamagedSlotsAreReportedTheOtherOneUsedAndNeverOverwritten) {
    Bytes key, iv;
    auto damage = [&](const std::string& how) {
        const auto root = root_ / how;
        {
            Session s(root);
            ASSERT_TRUE(s.Save(State(1)));
            ASSERT_TRUE(s.Save(State(2)));  // newest, in slot 1
            SaveDataManager::SaveKey(key, iv);
        }
        Client c(root);
        FileUtil::Initialize();
        Bytes bytes = *PosixFileBackend().ReadAll(SlotPath(1));
        if (how == "truncated") bytes.resize(bytes.size() - 7);
        if (how == "flipped") bytes[bytes.size() / 2] ^= 0x40;
        if (how == "empty") bytes.clear();
        if (how == "key of a default field") {
            // A damaged key is skipped by the reader and its field keeps the default it had: the
            // record decodes as it was saved, but the slot's bytes are not what was written.
            Bytes plain = Framework::Packer::Instance().DecryptBuffer(bytes, key, iv);
            const size_t at = Find(plain, kDefaultFieldKey);
            ASSERT_NE(at, std::string::npos);
            plain[at + 8] ^= 0x20;  // "IsGamestarted"
            bytes = Framework::Packer::Instance().EncryptBuffer(plain, key, iv);
        }
        if (how == "forged") {
            // A record that opens and decodes but whose digest is not its own: what a flipped
            // byte that lands on another valid record looks like.
            SaveDataManager::SaveData forged;
            forged.Generation = 7;
            forged.UserData = State(5);
            forged.Digest = SaveDataManager::DigestOf(7, State(6));
            bytes = Framework::Packer::Instance().SerializeObject(forged, key, iv);
        }
        std::string e;
        ASSERT_TRUE(Ovani::Utility::WriteFileAtomically(PosixFileBackend::Shared(), SlotPath(1), bytes, 0600, e));
    };
    for (const std::string how : {"truncated", "flipped", "empty", "forged", "key of a default field"}) {
        SCOPED_TRACE(how);
        damage(how);
        Engine::LogCapture log;
        Session s(root_ / how);
        ASSERT_TRUE(s.loaded);
        EXPECT_EQ(s.data, State(1));
        EXPECT_EQ(s.manager.LastLoadReport()[1].status, SaveDataManager::SlotStatus::Damaged);
        EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "UserData_2 is damaged"));
        // The next save goes to the damaged slot; the only good one keeps its bytes.
        const Bytes good = *PosixFileBackend().ReadAll(SlotPath(0));
        ASSERT_TRUE(s.Save(State(3)));
        EXPECT_EQ(*PosixFileBackend().ReadAll(SlotPath(0)), good);
        Session again(root_ / how);
        EXPECT_EQ(again.data, State(3));
    }
}

// A slot written by a client that knew fewer fields (the entry is missing from its UserData, and
// its digest was taken over the bytes it wrote) opens, the missing field at its default.
TEST_F(SaveDataManagerTest, ASlotWithoutAFieldThisClientKnowsOpens) {
    Bytes key, iv;
    {
        Session s(root_);
        ASSERT_TRUE(s.Save(State(1)));
        SaveDataManager::SaveKey(key, iv);
    }
    Client c(root_);
    FileUtil::Initialize();
    Bytes plain = Framework::Packer::Instance().DecryptBuffer(*PosixFileBackend().ReadAll(SlotPath(0)), key, iv);
    const size_t user = Find(plain, "\xa8UserData");
    const size_t field = Find(plain, kDefaultFieldKey);
    const size_t digest = Find(plain, "\xa6" "Digest\xd9\x40");
    ASSERT_NE(user, std::string::npos);
    ASSERT_NE(field, std::string::npos);
    ASSERT_NE(digest, std::string::npos);
    ASSERT_EQ(plain[user + 9], 0xde);  // map 16 of the fields
    ASSERT_EQ(plain[field + kDefaultFieldKey.size()], 0xc2);  // false
    plain.erase(plain.begin() + static_cast<long>(field),
                plain.begin() + static_cast<long>(field + kDefaultFieldKey.size() + 1));
    --plain[user + 11];
    const std::string hex = SaveDataManager::DigestOfBytes(
        1, std::span<const uint8_t>(plain).subspan(user + 9));
    std::copy(hex.begin(), hex.end(), plain.begin() + static_cast<long>(digest + 9));
    std::string e;
    ASSERT_TRUE(Ovani::Utility::WriteFileAtomically(PosixFileBackend::Shared(), SlotPath(0),
                                                    Framework::Packer::Instance().EncryptBuffer(plain, key, iv), 0600, e));
    Session s(root_);
    ASSERT_TRUE(s.loaded);
    EXPECT_EQ(s.manager.LastLoadReport()[0].status, SaveDataManager::SlotStatus::Good);
    EXPECT_EQ(s.data, State(1));
}

// With no good slot the damaged ones are the only copies of the account: they are moved aside
// before the new account's first save, each under a name no earlier move has taken.
TEST_F(SaveDataManagerTest, WithNoGoodSlotTheDamagedOnesAreKeptAsideAndNeverWrittenOver) {
    auto asidePath = [](int slot, int n) {
        return FileUtil::GetFilePath(FileUtil::FolderPathType::SaveData, "",
                                     std::string(SaveDataManager::kSlotNames[static_cast<size_t>(slot)]) + ".damaged." +
                                         std::to_string(n));
    };
    auto flip = [](int slot) {
        Bytes bytes = *PosixFileBackend().ReadAll(SlotPath(slot));
        bytes[bytes.size() / 2] ^= 0x40;
        std::string e;
        EXPECT_TRUE(Ovani::Utility::WriteFileAtomically(PosixFileBackend::Shared(), SlotPath(slot), bytes, 0600, e));
        return bytes;
    };
    {
        Session s(root_);
        ASSERT_TRUE(s.Save(State(1)));
        ASSERT_TRUE(s.Save(State(2)));
    }
    std::array<Bytes, 2> flipped;
    {
        Client c(root_);
        FileUtil::Initialize();
        flipped = {flip(0), flip(1)};
    }
    {
        Engine::LogCapture log;
        Session s(root_);
        EXPECT_FALSE(s.loaded);
        EXPECT_TRUE(s.manager.LostDamagedSave());
        EXPECT_EQ(s.data, UserDataSerializedObject{});
        for (int slot = 0; slot < 2; ++slot) {
            SCOPED_TRACE(slot);
            EXPECT_EQ(s.manager.LastLoadReport()[static_cast<size_t>(slot)].keptAs,
                      std::string(SaveDataManager::kSlotNames[static_cast<size_t>(slot)]) + ".damaged.1");
            EXPECT_EQ(PosixFileBackend().ReadAll(asidePath(slot, 1)), flipped[static_cast<size_t>(slot)]);
            EXPECT_FALSE(std::filesystem::exists(SlotPath(slot)));
        }
        EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "UserData_1 is kept as UserData_1.damaged.1"));
        ASSERT_TRUE(s.Save(State(9)));  // the new account
    }
    {
        Session s(root_);
        EXPECT_TRUE(s.loaded);
        EXPECT_FALSE(s.manager.LostDamagedSave());
        EXPECT_EQ(s.data, State(9));
        EXPECT_EQ(PosixFileBackend().ReadAll(asidePath(0, 1)), flipped[0]);
        EXPECT_EQ(PosixFileBackend().ReadAll(asidePath(1, 1)), flipped[1]);
    }
    // The new account's only slot is damaged in turn: it takes the next free name.
    Bytes again;
    {
        Client c(root_);
        FileUtil::Initialize();
        again = flip(0);
    }
    Session s(root_);
    EXPECT_TRUE(s.manager.LostDamagedSave());
    EXPECT_EQ(s.manager.LastLoadReport()[0].keptAs, "UserData_1.damaged.2");
    EXPECT_EQ(s.manager.LastLoadReport()[1].status, SaveDataManager::SlotStatus::Missing);
    EXPECT_EQ(PosixFileBackend().ReadAll(asidePath(0, 2)), again);
    EXPECT_EQ(PosixFileBackend().ReadAll(asidePath(0, 1)), flipped[0]);
}

TEST_F(SaveDataManagerTest, SavesAskedForDuringAWriteAreServedByOneFollowUpWrite) {
    Session s(root_);
    Engine::LogCapture log;
    s.data = State(1);
    auto first = s.manager.SaveAsync(SaveMode::ForceSave);  // not awaited, as the battle does
    EXPECT_TRUE(s.manager.IsSaving());
    s.data.IsGameStarted = true;
    s.data.Dirty = true;
    auto second = s.manager.SaveAsync(SaveMode::ForceSave);
    s.data.ContinueCount = 77;
    auto third = s.manager.SaveAsync(SaveMode::CheckDirty);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, SaveDataManager::kOverlapWarning));
    EXPECT_TRUE(s.client.StepUntil([&] { return !s.manager.IsSaving(); }));
    ASSERT_TRUE(first.IsCompleted() && second.IsCompleted() && third.IsCompleted());
    EXPECT_TRUE(first.Result() && second.Result() && third.Result());
    EXPECT_EQ(s.manager.Generation(), 2u) << "the two waiting saves share one follow-up write";
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);

    Session next(root_);
    EXPECT_TRUE(next.data.IsGameStarted);
    EXPECT_EQ(next.data.ContinueCount, 77u) << "the follow-up wrote the newest state";
}

TEST_F(SaveDataManagerTest, TheRecordIsCopiedWhenAskedAndWrittenOffTheMainThread) {
    const auto held = std::make_shared<KillingBackend>(-1);
    const KillingBackend& watching = *held;
    {
        Session s(root_, held);
        s.data = State(1);
        auto save = s.manager.SaveAsync(SaveMode::ForceSave);
        // A change made while the write runs (and not saved) must not reach this write.
        s.data.ContinueCount = 999;
        s.data.GameID = "changed";
        ASSERT_TRUE(s.client.StepUntil([&] { return save.IsCompleted(); }));
        EXPECT_TRUE(save.Result());
        EXPECT_NE(watching.writerThread, std::this_thread::get_id());
        EXPECT_NE(watching.writerThread, std::thread::id());
    }
    Session next(root_);
    EXPECT_EQ(next.data, State(1));
}

TEST_F(SaveDataManagerTest, AFailedWriteIsFalseAndLeavesTheRecordDirty) {
    Session s(root_);
    ASSERT_TRUE(s.Save(State(1)));
    FileUtil::SetBackend(std::make_shared<KillingBackend>(0));
    Engine::LogCapture quiet;
    EXPECT_FALSE(s.Save(State(2)));
    EXPECT_TRUE(s.data.Dirty);
    FileUtil::SetBackend(nullptr);
    EXPECT_TRUE(s.client.Await(s.manager.SaveAsync(SaveMode::CheckDirty)));
    Session next(root_);
    EXPECT_EQ(next.data, State(2));
}

TEST_F(SaveDataManagerTest, ASlotOpensWithPythonOpensslAndMsgpack) {
    Bytes key, iv;
    std::string slot;
    {
        Session s(root_);
        slot = SlotPath(0);
        UserDataSerializedObject state = State(42);
        state.UUID = "0b3f2c1e-9a7d-4c2b-8e5f-6a1d2c3b4e5f";
        state.NewAcquiredUserCardIds = {"u1", "ユーザー"};
        ASSERT_TRUE(s.Save(state));
        SaveDataManager::SaveKey(key, iv);
    }
    const Framework::PackerSettings settings;
    const std::string salt(settings.salt.begin(), settings.salt.end());
    OvaniTest::TempFile plain(".bin");
    std::string hex = [&] {
        std::string h;
        for (unsigned char c : salt) {
            static const char* d = "0123456789abcdef";
            h += d[c >> 4];
            h += d[c & 15];
        }
        return h;
    }();
    // Key and vector from the password by python's own PBKDF2; the cipher by openssl; the record
    // by python3-msgpack; the digest by hashlib.
    const std::string derived = OvaniTest::RunPython(
        "import hashlib\n"
        "k = hashlib.pbkdf2_hmac('sha1', " "'" + settings.savePassword + "'.encode(), bytes.fromhex('" + hex +
        "'), " + std::to_string(settings.iterationCount) + ", 48)\n"
        "print(k[:32].hex(), k[32:].hex())\n");
    const std::string pyKey = derived.substr(0, 64), pyIv = derived.substr(65, 32);
    OvaniTest::RunCommand("openssl enc -d -aes-256-cbc -nopad -K " + pyKey + " -iv " + pyIv + " -in " + slot +
                          " -out " + plain.path());
    const std::string out = OvaniTest::RunPython(
        "import msgpack, hashlib\n"
        "raw = open('" + plain.path() + "', 'rb').read()\n"
        "raw = raw[:len(raw) - raw[-1]]\n"  // ISO 10126: the last byte counts the padding
        "obj = msgpack.unpackb(raw, raw=False)\n"
        "u = obj['UserData']\n"
        "print(sorted(obj.keys()))\n"
        "print(obj['Generation'], u['UserCode'], u['GameID'], u['ViewTips'], u['NewAcquiredUserCardIds'])\n"
        "print('Dirty' in u, len(u))\n"
        "d = hashlib.sha256(obj['Generation'].to_bytes(8, 'big') + msgpack.packb(u)).hexdigest()\n"
        "print(d == obj['Digest'])\n");
    EXPECT_EQ(out,
              "['Digest', 'Generation', 'UserData']\n"
              "1 42 game-42 [1, 3, 42] ['u1', 'ユーザー']\n"
              "False 21\n"
              "True\n");
}

namespace {

// The names in the save folder (slot files and anything a write left beside them).
std::set<std::string> SaveFolderNames() {
    std::set<std::string> names;
    const std::filesystem::path folder = FileUtil::GetFolderPath(FileUtil::FolderPathType::SaveData, "");
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) names.insert(entry.path().string());
    return names;
}

}  // namespace

// A client that goes while its save is under way (sealing, flushing, with another save waiting
// behind it, failing) frees nothing the writer still uses: the write in hand ends first, whole,
// and the next start loads it; a save that had not begun is not written at all, a failed one
// is logged and leaves the previous slot. The worlds here make their Packer after the save's
// manager, so it goes first in their teardown.
TEST_F(SaveDataManagerTest, AClientThatGoesWithASaveUnderWayLeavesTheWholeSlotOrTheOldOne) {
    enum class Leave { Sealing, Flushing, FlushingWithASaveWaiting, FlushFailing };
    struct Case {
        const char* name;
        Leave when;
        bool newStateKept;
    };
    const Case cases[] = {
        {"while it seals", Leave::Sealing, true},
        {"while it flushes", Leave::Flushing, true},
        {"with a save waiting behind it", Leave::FlushingWithASaveWaiting, true},
        {"while a failing flush runs", Leave::FlushFailing, false},
    };
    // Enough cards that sealing the record takes a while.
    const UserDataSerializedObject before = State(1, 3000), next = State(2, 3000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto root = root_ / c.name;
        Engine::LogCapture log;
        const auto held = std::make_shared<storage_test::HeldFiles>(c.when == Leave::FlushFailing);
        const storage_test::HeldFiles& files = *held;
        {
            Client client(root);
            FileUtil::Initialize();
            UserDataSerializedObject data;
            SaveDataManager& manager = SaveDataManager::Instance();
            Framework::Packer::Instance();
            manager.Initialize(data);
            manager.Load();
            data = before;
            ASSERT_TRUE(client.Await(manager.SaveAsync(SaveMode::ForceSave)));
            FileUtil::SetBackend(held);
            data = next;
            Engine::Task<bool> save = manager.SaveAsync(SaveMode::ForceSave);
            ASSERT_TRUE(manager.IsSaving());
            if (c.when != Leave::Sealing) {
                const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
                while (!files.begun && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
                ASSERT_TRUE(files.begun);
            }
            if (c.when == Leave::FlushingWithASaveWaiting) {
                data.ContinueCount = 555;
                data.Dirty = true;
                (void)manager.SaveAsync(SaveMode::ForceSave);
            }
            EXPECT_FALSE(save.IsCompleted());
        }
        // The client has gone: the write in hand has ended by now, without any step of a loop.
        {
            Client look(root);
            FileUtil::Initialize();
            std::set<std::string> expected = {SlotPath(0)};
            if (c.newStateKept) expected.insert(SlotPath(1));
            EXPECT_EQ(SaveFolderNames(), expected) << "a slot, and nothing half-written beside it";
        }
        Session after(root);
        ASSERT_TRUE(after.loaded);
        EXPECT_EQ(after.data, c.newStateKept ? next : before) << "the waiting save is not written";
        if (!c.newStateKept) {
            EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "the disk went away"));
        }
    }
}

// A manager may go before its client's world (a test's own, an account switch): once it has,
// the write's way back on the main thread must not reach it.
TEST_F(SaveDataManagerTest, AManagerThatGoesBeforeItsWorldIsNotReachedByItsWritesWayBack) {
    Client client(root_);
    FileUtil::Initialize();
    FileUtil::SetBackend(std::make_shared<storage_test::HeldFiles>());
    UserDataSerializedObject data;
    Engine::Task<bool> save;
    {
        auto manager = std::make_unique<SaveDataManager>();
        manager->Initialize(data);
        data = State(3);
        save = manager->SaveAsync(SaveMode::ForceSave);
    }
    // Its write came back to this thread's queue; running it touches no manager.
    EXPECT_TRUE(client.StepUntil([] { return Engine::ThreadPool::Shared().pendingCount() == 0; }));
    for (int i = 0; i < 3; ++i) client.loop().Step();
    EXPECT_FALSE(save.IsCompleted()) << "its waiters went with the manager";
    FileUtil::SetBackend(nullptr);
    Session after(root_);
    ASSERT_TRUE(after.loaded);
    EXPECT_EQ(after.data, State(3));
}
