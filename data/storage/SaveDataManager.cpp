#include "data/storage/SaveDataManager.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <optional>
#include <filesystem>

#include "data/storage/FileUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/RecycledFrames.h"
#include "engine/core/World.h"
#include "engine/loop/PoolWorkGate.h"
#include "serialization/MsgPackReader.h"
#include "serialization/Packer.h"

namespace Ovani::Utility {

namespace {
constexpr const char* kLog = "[SaveData] ";

// Moves a damaged slot to the first free "<slot>.damaged.<n>" of the save folder; the name kept
// under, or empty when it could not be moved (logged). A rename within the folder needs no free
// space; when it fails, the bytes are copied instead, so the slot itself may then be written.
std::string KeepDamagedSlot(const char* slot, const Bytes& bytes) {
    IFileBackend& backend = FileUtil::Backend();
    const auto type = FileUtil::FolderPathType::SaveData;
    const std::filesystem::path from = FileUtil::GetFilePath(type, "", slot);
    for (int n = 1; n < 1000; ++n) {
        const std::string name = std::string(slot) + ".damaged." + std::to_string(n);
        const std::filesystem::path to = FileUtil::GetFilePath(type, "", name);
        std::error_code ec;
        if (std::filesystem::exists(to, ec) || ec) continue;
        std::string error;
        if (backend.Rename(from, to, error)) {
            if (!backend.SyncDirectory(to.parent_path(), error)) {
                Engine::Debug::LogWarning(std::string(kLog) + "the save folder could not be flushed: " + error);
            }
            return name;
        }
        Engine::Debug::LogWarning(std::string(kLog) + "slot " + slot + " could not be renamed: " + error);
        if (!FileUtil::PrepareWrite(type, "", name).TryWrite(bytes)) return name;
        break;
    }
    Engine::Debug::LogError(std::string(kLog) + "the damaged slot " + slot + " could not be kept aside");
    return {};
}

}  // namespace

// The password and salt are settings with the values every installation shares as defaults. A key
// shipped inside the client is no secret: it keeps the slot from being read in passing, not from
// its owner. What protects the account UUID in the slot is the private save folder (0700/0600).
void SaveDataManager::SaveKey(Bytes& key, Bytes& iv) {
    const auto& settings = Engine::World::Current().Get<Framework::PackerSettings>();
    Framework::Packer::GenerateKeyFromPassword(settings.savePassword, settings.salt, key, iv, Framework::Packer::kKeySize,
                                               Framework::Packer::kBlockSize, settings.iterationCount);
}

void SaveDataManager::Initialize(UserDataSerializedObject& userData) {
    userData_ = &userData;
    *userData_ = UserDataSerializedObject{};
    SaveKey(key_, iv_);
    generation_ = 0;
    currentSlot_ = -1;
    report_ = {};
    lostDamagedSave_ = false;
}

// What the pool needs for one slot write, taken on the main thread.
struct SaveDataManager::SlotWrite {
    FileUtil::WriteTarget target;
    std::shared_ptr<const Framework::Packer> packer;
    Bytes key, iv;
};

// A Packer keeps nothing but its random source (the system's), so the save seals with one of its
// own, held here and by the write under way: the client's Packer goes with its world, which may
// be going while the pool still seals.
struct SaveDataManager::Writer {
    const std::shared_ptr<const Framework::Packer> packer =
        std::allocate_shared<Framework::Packer>(Engine::RecycledFrames::Allocator<Framework::Packer>{});
    // A slot write is in the pool's hands from before it is queued until it has ended.
    Engine::PoolWorkGate gate;
};

// Made with each client world (a battle's own, say): the blocks are the last manager's.
SaveDataManager::SaveDataManager() : writer_(std::allocate_shared<Writer>(Engine::RecycledFrames::Allocator<Writer>{})) {}

// The write in hand ends first, whatever the world's teardown order: the services it uses are
// then no longer touched off the main thread. The saves' tasks (current_, next_) are abandoned
// here, on this thread, rather than by a frame that the pool destroys once the world has gone.
SaveDataManager::~SaveDataManager() { writer_->gate.Retire(); }

std::string SaveDataManager::DigestOf(uint64_t generation, const UserDataSerializedObject& userData) {
    return DigestOf(generation, userData, Framework::Packer::Instance());
}

std::string SaveDataManager::DigestOf(uint64_t generation, const UserDataSerializedObject& userData,
                                      const Framework::Packer& packer) {
    return DigestOfBytes(generation, packer.SerializeObject(userData));
}

std::string SaveDataManager::DigestOfBytes(uint64_t generation, std::span<const uint8_t> packedUserData) {
    std::array<uint8_t, 8> big{};
    for (int i = 0; i < 8; ++i) big[static_cast<size_t>(i)] = static_cast<uint8_t>(generation >> (56 - 8 * i));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const bool ok = ctx != nullptr && EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr) == 1 &&
                    EVP_DigestUpdate(ctx, big.data(), big.size()) == 1 &&
                    EVP_DigestUpdate(ctx, packedUserData.data(), packedUserData.size()) == 1 &&
                    EVP_DigestFinal_ex(ctx, digest, &size) == 1;
    EVP_MD_CTX_free(ctx);
    if (!ok) throw std::runtime_error("the save digest could not be computed");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 15]);
    }
    return hex;
}

Bytes SaveDataManager::Seal(SaveData record, const Bytes& key, const Bytes& iv) {
    return Seal(std::move(record), key, iv, Framework::Packer::Instance());
}

Bytes SaveDataManager::Seal(SaveData record, const Bytes& key, const Bytes& iv, const Framework::Packer& packer) {
    record.Digest = DigestOf(record.Generation, record.UserData, packer);
    return packer.SerializeObject(record, key, iv);
}

// The digest is checked against the UserData bytes as the slot holds them, not against the record
// they decode into: a damaged block that falls on a key the reader skips (and so decodes into the
// same record) is still damage, and a later client that adds a field still opens an earlier slot.
SaveDataManager::SaveData SaveDataManager::Open(const Bytes& sealed, const Bytes& key, const Bytes& iv) {
    const Framework::Packer& packer = Framework::Packer::Instance();
    const Bytes plain = packer.DecryptBuffer(sealed, key, iv);
    SaveData record = packer.Deserialize<SaveData>(plain);
    if (record.Digest != DigestOfBytes(record.Generation, StoredUserData(plain))) {
        throw std::runtime_error("the record does not match its digest");
    }
    return record;
}

std::span<const uint8_t> SaveDataManager::StoredUserData(std::span<const uint8_t> plain) {
    Framework::MsgPackReader reader(plain);
    std::optional<std::span<const uint8_t>> found;
    for (int n = reader.ReadMapHeader(); n > 0; --n) {
        const bool isUserData = reader.ReadStringSegment().view() == "UserData";
        const int start = reader.offset();
        reader.ReadNextBlock();
        if (!isUserData) continue;
        if (found) throw std::runtime_error("the record holds UserData twice");
        found = plain.subspan(static_cast<size_t>(start), static_cast<size_t>(reader.offset() - start));
    }
    if (!found) throw std::runtime_error("the record holds no UserData");
    return *found;
}

bool SaveDataManager::Load() {
    if (!userData_) {
        Engine::Debug::LogError(std::string(kLog) + "Load before Initialize");
        return false;
    }
    std::optional<SaveData> best;
    int bestSlot = -1;
    uint64_t highest = 0;
    std::array<std::optional<Bytes>, 2> damaged;
    for (int slot = 0; slot < 2; ++slot) {
        SlotReport& r = report_[static_cast<size_t>(slot)];
        r = {};
        auto bytes = FileUtil::LoadFile(FileUtil::FolderPathType::SaveData, "", kSlotNames[static_cast<size_t>(slot)]);
        if (!bytes) continue;
        try {
            SaveData record = Open(*bytes, key_, iv_);
            r.status = SlotStatus::Good;
            r.generation = record.Generation;
            if (!best || record.Generation > best->Generation) {
                best = std::move(record);
                bestSlot = slot;
            }
        } catch (const std::exception& e) {
            r.status = SlotStatus::Damaged;
            r.error = e.what();
            damaged[static_cast<size_t>(slot)] = std::move(bytes);
            Engine::Debug::LogWarning(std::string(kLog) + "slot " + kSlotNames[static_cast<size_t>(slot)] +
                                      " is damaged and is not used: " + e.what());
        }
        highest = std::max(highest, r.generation);
    }
    lostDamagedSave_ = !best && std::any_of(damaged.begin(), damaged.end(), [](const auto& d) { return d.has_value(); });
    if (!best) {
        for (size_t slot = 0; slot < 2; ++slot) {
            if (!damaged[slot]) continue;
            report_[slot].keptAs = KeepDamagedSlot(kSlotNames[slot], *damaged[slot]);
            if (!report_[slot].keptAs.empty()) {
                Engine::Debug::LogWarning(std::string(kLog) + "no slot is good: " + kSlotNames[slot] + " is kept as " +
                                          report_[slot].keptAs);
            }
        }
        *userData_ = UserDataSerializedObject{};
        generation_ = highest;
        currentSlot_ = -1;
        return false;
    }
    *userData_ = std::move(best->UserData);
    userData_->Dirty = false;
    generation_ = best->Generation;
    currentSlot_ = bestSlot;
    return true;
}

Engine::Task<bool> SaveDataManager::SaveAsync(SaveMode mode) {
    if (!userData_) {
        // One literal: a world that keeps no save (a battle's alone) asks at every finish, and
        // saying so builds no text.
        Engine::Debug::LogError("[SaveData] SaveAsync before Initialize");
        return Engine::FromResult(false);
    }
    if (mode == SaveMode::CheckDirty && !userData_->Dirty) return Engine::FromResult(true);
    Engine::TaskCompletionSource<bool> done;
    if (writing_) {
        Engine::Debug::LogWarning(std::string(kLog) + kOverlapWarning);
        next_.push_back(done);
        return done.task();
    }
    current_.push_back(done);
    writing_ = true;
    RunWriter().Forget(kLog);
    return done.task();
}

bool SaveDataManager::WriteSlot(SaveData snapshot, const SlotWrite& job) {
    try {
        Bytes sealed = Seal(std::move(snapshot), job.key, job.iv, *job.packer);
        return job.target.Write(sealed, true);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string(kLog) + "the save record could not be written: " + e.what());
        return false;
    }
}

Engine::Task<void> SaveDataManager::RunWriter() {
    // The frame's own hold: its way back may find the manager gone.
    const std::shared_ptr<Writer> writer = writer_;
    while (true) {
        // On the main thread: a copy of the record as it is now. The saves it serves stay in
        // current_ (new ones wait in next_ while writing_).
        SaveData snapshot;
        snapshot.Generation = generation_ + 1;
        snapshot.UserData = *userData_;
        userData_->Dirty = false;
        const int target = currentSlot_ < 0 ? 0 : 1 - currentSlot_;
        const uint64_t generation = snapshot.Generation;
        const SlotWrite job{FileUtil::PrepareWrite(FileUtil::FolderPathType::SaveData, "",
                                                   kSlotNames[static_cast<size_t>(target)]),
                            writer->packer, key_, iv_};

        Engine::PoolWorkGate::Hold inHand(writer->gate);
        co_await Engine::SwitchToThreadPool();
        const bool ok = WriteSlot(std::move(snapshot), job);
        inHand.Release();
        co_await Engine::SwitchToMainThread();
        if (writer->gate.Gone()) co_return;

        if (ok) {
            generation_ = generation;
            currentSlot_ = target;
        } else {
            // The newest good slot is untouched; the next write tries the same target again.
            userData_->Dirty = true;
        }
        std::vector<Engine::TaskCompletionSource<bool>> waiters = std::move(current_);
        current_.clear();
        for (auto& w : waiters) w.TrySetResult(ok);
        // A waiter resumed here may have ended the client.
        if (writer->gate.Gone()) co_return;
        if (next_.empty()) break;
        current_ = std::move(next_);
        next_.clear();
    }
    writing_ = false;
}

}  // namespace Ovani::Utility
