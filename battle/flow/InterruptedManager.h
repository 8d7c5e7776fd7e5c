#pragma once
// The suspend file store: the records of one snapshot are stacked under their owners' Guid text,
// written as one sealed file named by the save counter ("<n>.dat"; files named by the local time,
// "yyyyMMddHHmmss.dat", are read in the same order), and the newest readable file is handed back
// to the resume. Files left half written by a kill are cleared when the store is made.
//
// Writes are serialised and kept off the battle's thread: a save takes its records' lines at once
// (they are the battle's state at the save point) and queues the sealing and the write, which run
// in save order, one file at a time, each to a temporary file that is flushed and renamed over
// its name, so a killed process leaves either the old file or the new one. Older files are pruned
// only after a write succeeded, so a failed write never costs a good snapshot; a failure is an
// error line in the log. Reading, deleting, asking whether a snapshot exists and a synchronous save
// first wait for the queued writes (a delete drops what is still queued: a battle that ended must
// not come back); the store waits for them when it goes.
#include <cstdint>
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
#include "engine/loop/SerialQueue.h"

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
        // when empty. The store and each write in hand hold it: the caller may drop its own
        // reference at any time.
        std::shared_ptr<Utility::IFileBackend> backend;
        // Seals and writes the queued saves on a worker thread of the store's own, while the
        // saving thread goes on.
        bool ownWriter = false;
        // Else this lends a thread to the queued sealing and writing, later and on any thread
        // (the main-thread queue, a test's own hand); without it an asynchronous save is written
        // at once.
        Engine::SerialQueue::Executor post;
        // The name of a save's file; the store's save counter when empty.
        std::function<std::string()> timeStamp;
    };

    explicit InterruptedManager(Options options);
    ~InterruptedManager();
    InterruptedManager(const InterruptedManager&) = delete;
    InterruptedManager& operator=(const InterruptedManager&) = delete;

    std::string PlayDataPath() const;
    std::string PauseDataPath() const;
    int saveLimitCount() const { return options_.saveLimitCount; }

    // Puts a record line under the key: an existing key is replaced in place, a new one appended.
    void StackInterruptedData(const std::string& guid, std::string line);
    const Engine::OrderedDictionary<std::string, std::string>& StackInterruptedDataDictionary() const {
        return stack_;
    }

    // Writes one snapshot and clears the stack: the lines are taken now, the sealing and the
    // write are queued (and waited for when `isSynchronize`). A pause save writes only the pause
    // record of `currentState` (the stacked records are dropped).
    void SaveInterruptedData(ApplicationState applicationState, bool isSynchronize,
                             GameStateID currentState = GameStateID::Invalid);
    // Returns once what was queued has been written, in order.
    void FlushPendingWrites();
    // Writes queued or under way.
    size_t PendingWriteCount() const { return writes_->pending(); }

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
    // What a write needs, shared with the queued writes: set when the store is made, but for the
    // save counter, which only the write under way touches.
    struct Files;

    Utility::IFileBackend& Backend() const;
    // The body of the newest file of the folder that opens and passes its check.
    std::optional<std::string> NewestValidBody(const std::string& folder,
                                               const std::function<bool(const std::string&)>& accept);

    Options options_;
    std::shared_ptr<Files> files_;
    Engine::OrderedDictionary<std::string, std::string> stack_;
    std::vector<std::string> loaded_;
    std::string gameLine_;
    // Last: it goes first, waiting for the queued writes while the rest is still there.
    std::unique_ptr<Engine::SerialQueue> writes_;
};

}  // namespace Ovani::Battle
