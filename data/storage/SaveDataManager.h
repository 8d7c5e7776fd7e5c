#pragma once
// The save: the saved part of the user data in two slot files ("UserData_1", "UserData_2") in the
// save folder, each the record sealed in the Packer envelope.
//
// A write never touches the slot that holds the newest good state: the slots take turns, each
// record carries a generation one above the last, and the file is replaced atomically. The
// envelope itself cannot tell a damaged file from another valid record, so each record also
// carries a SHA-256 over its generation and its packed user data; a slot whose digest does not
// match is damaged. Load takes the newest slot that opens.
//
// Saves are serialised: a save asked for while one is writing is not refused but waits, and all
// such waiters are served by one follow-up write of the state as it is when the running write
// ends. The record is copied on the main thread (so it cannot tear while the game changes it)
// and packed, sealed and written on the thread pool.
//
// The manager goes only once a write handed to the pool has ended, so a save under way when its
// client goes is written in full: what the worker uses (the sealing Packer, the file backend a
// caller set) must only outlive the manager. The tasks of the saves it holds are abandoned with
// it, as every wait of a world that goes: the write in hand has landed, saves waiting for a
// follow-up write are not written.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/storage/FileBackend.h"
#include "data/storage/UserDataSerializedObject.h"
#include "engine/loop/Task.h"
#include "framework/Singleton.h"
#include "serialization/Record.h"

namespace Framework {
class Packer;
}

namespace Ovani::Utility {

enum class SaveMode { CheckDirty = 0, ForceSave = 1 };

class SaveDataManager : public Framework::Singleton<SaveDataManager> {
public:
    SaveDataManager();
    // Waits for a slot write that the pool has in hand (queued or running).
    ~SaveDataManager() override;

    struct SaveData {
        uint64_t Generation = 0;
        // Lower-case hex SHA-256 of the generation (8 bytes, big-endian) and the packed UserData.
        std::string Digest;
        UserDataSerializedObject UserData;
        OVANI_RECORD(SaveData, AutoProperty("Generation", &SaveData::Generation),
                     AutoProperty("Digest", &SaveData::Digest), AutoProperty("UserData", &SaveData::UserData));
    };

    static constexpr std::array<const char*, 2> kSlotNames = {"UserData_1", "UserData_2"};
    // Logged when a save is asked for while one is writing; the save is queued, not refused.
    static constexpr const char* kOverlapWarning = "複数のセーブ処理が同時に実行されようとしました。";

    enum class SlotStatus { Missing, Damaged, Good };
    struct SlotReport {
        SlotStatus status = SlotStatus::Missing;
        uint64_t generation = 0;
        std::string error;
        // The name the damaged slot was kept under (see Load); empty when it was not moved.
        std::string keptAs;
    };

    // Registers the record to save (the user data's saved part: UserDataManager::SavedData()),
    // puts fresh data in place and derives the envelope key from the client's settings.
    void Initialize(UserDataSerializedObject& userData);

    // Reads both slots and applies the newest good one (true). Damaged slots are logged; with no
    // good slot the fresh data stays (false). When no slot is good, every damaged one is first
    // moved aside under a name of its own ("UserData_1.damaged.1", the next free number), so that
    // the new account's saves never write over the only copies of the old one.
    bool Load();
    // The last Load found damaged slots and no good one: the player must be told that the save
    // could not be read (and that an account can still be restored) before a new one begins.
    bool LostDamagedSave() const { return lostDamagedSave_; }

    // Writes when the record is dirty, or always with ForceSave. Completes with false when the
    // write failed (the record is then dirty again). Main thread only.
    Engine::Task<bool> SaveAsync(SaveMode mode);

    bool IsSaving() const { return writing_; }
    uint64_t Generation() const { return generation_; }
    // Index (0, 1) of the slot holding the newest good state; -1 when none.
    int CurrentSlot() const { return currentSlot_; }
    const std::array<SlotReport, 2>& LastLoadReport() const { return report_; }

    // The sealed bytes of a record and the record of sealed bytes (with its digest checked);
    // Open throws on a damaged slot.
    // (Any thread, given the client's Packer; the short forms take the current client's.)
    static Bytes Seal(SaveData record, const Bytes& key, const Bytes& iv);
    static Bytes Seal(SaveData record, const Bytes& key, const Bytes& iv, const Framework::Packer& packer);
    static SaveData Open(const Bytes& sealed, const Bytes& key, const Bytes& iv);
    static std::string DigestOf(uint64_t generation, const UserDataSerializedObject& userData);
    static std::string DigestOf(uint64_t generation, const UserDataSerializedObject& userData,
                                const Framework::Packer& packer);
    // The digest of the generation and UserData's packed bytes.
    static std::string DigestOfBytes(uint64_t generation, std::span<const uint8_t> packedUserData);
    // The key and vector of the save envelope under the current client's settings.
    static void SaveKey(Bytes& key, Bytes& iv);

private:
    // The bytes of the UserData value inside a record's plain MessagePack (throws when there is
    // none, or more than one).
    static std::span<const uint8_t> StoredUserData(std::span<const uint8_t> plain);
    Engine::Task<void> RunWriter();
    struct SlotWrite;
    // What the manager shares with the write it has handed to the pool.
    struct Writer;
    static bool WriteSlot(SaveData snapshot, const SlotWrite& job);

    UserDataSerializedObject* userData_ = nullptr;
    Bytes key_, iv_;
    uint64_t generation_ = 0;
    int currentSlot_ = -1;
    bool writing_ = false;
    std::vector<Engine::TaskCompletionSource<bool>> current_;
    std::vector<Engine::TaskCompletionSource<bool>> next_;
    std::array<SlotReport, 2> report_{};
    bool lostDamagedSave_ = false;
    std::shared_ptr<Writer> writer_;
};

}  // namespace Ovani::Utility
