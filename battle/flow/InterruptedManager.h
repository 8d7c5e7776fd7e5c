#pragma once
// The suspend file store: the records of one snapshot are stacked under their owners' Guid text,
// written as one sealed file named by the save counter ("<n>.dat"; files named by the local time,
// "yyyyMMddHHmmss.dat", are read in the same order), and the newest readable file is handed back
// to the resume. Files left half written by a kill are cleared when the store is made.
//
// Writes are serialised: an asynchronous save is sealed at once and queued; the queue is written
// in order, one file at a time, each to a temporary file renamed over its name, so a killed
// process leaves either the old file or the new one. Older files are pruned only after a write
// succeeded, so a failed write never costs a good snapshot. Reading, deleting and a synchronous
// save first settle the queue (a delete drops what is still queued: a battle that ended must not
// come back).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ports/BattleSuspend.h"
#include "battle/flow/FileUtility.h"
#include "battle/flow/GameStateID.h"
#include "engine/core/OrderedDictionary.h"

namespace Ovani::Utility {
class IFileBackend;
}

namespace Ovani::Battle {

class InterruptedManager {
public:
    static constexpr std::string_view kExtension = ".dat";

    struct Options {
        // The application's temporary cache folder; the two suspend folders go inside it.
        std::string cacheFolder;
        SuspendCipherSettings cipher;
        int saveLimitCount = 3;
        // Files are written and deleted through it (tests inject faults); the shared POSIX one
        // when empty.
        Utility::IFileBackend* backend = nullptr;
        // Runs a queued write later on the main thread; without it an asynchronous save is
        // written at once.
        std::function<void(std::function<void()>)> post;
        // The name of a save's file; the store's save counter when empty.
        std::function<std::string()> timeStamp;
    };

    explicit InterruptedManager(Options options);

    std::string PlayDataPath() const;
    std::string PauseDataPath() const;
    int saveLimitCount() const { return options_.saveLimitCount; }

    // Puts a record line under the key: an existing key is replaced in place, a new one appended.
    void StackInterruptedData(const std::string& guid, std::string line);
    const Engine::OrderedDictionary<std::string, std::string>& StackInterruptedDataDictionary() const {
        return stack_;
    }

    // Writes one snapshot and clears the stack. A pause save writes only the pause record of
    // `currentState` (the stacked records are dropped).
    void SaveInterruptedData(ApplicationState applicationState, bool isSynchronize,
                             GameStateID currentState = GameStateID::Invalid);
    // Writes what is queued, in order.
    void FlushPendingWrites();
    size_t PendingWriteCount() const { return pending_.size(); }

    bool IsExistsPlayInterruptedData() const;
    bool IsExistsPauseInterruptedData() const;
    bool IsExistsAnyInterruptedData() const;
    ApplicationState GetLatestApplicationState();

    // Fills the record lines and the game line from the newest valid play file.
    void LoadPlayInterruptedData();
    std::optional<GameStateID> LoadPauseInterruptedData();
    const std::vector<std::string>& LoadInterruptedDataList() const { return loaded_; }
    const std::string& InterruptedGameData() const { return gameLine_; }

    void DeleteInterruptedData();

private:
    struct PendingWrite {
        std::string folder;
        std::string path;
        std::vector<uint8_t> content;
    };

    Utility::IFileBackend& Backend() const;
    // The name of the next file (without its extension).
    std::string TimeStamp();
    void WriteNow(const PendingWrite& write);
    void Prune(const std::string& folder);
    // The body of the newest file of the folder that opens and passes its check.
    std::optional<std::string> NewestValidBody(const std::string& folder,
                                               const std::function<bool(const std::string&)>& accept);

    Options options_;
    Engine::OrderedDictionary<std::string, std::string> stack_;
    std::deque<PendingWrite> pending_;
    std::vector<std::string> loaded_;
    uint64_t saveCounter_ = 0;
    std::string gameLine_;
    // Queued writes outlive nothing: a write posted by a manager that is gone does nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Ovani::Battle
