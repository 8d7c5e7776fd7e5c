#pragma once
// The battle's suspend files as the rest of the application sees them: the title asks whether an
// unfinished battle exists, deletes the files when the player declines, and sets the resume flag
// the next battle scene reads. One per world, over the application's temporary cache folder.
#include <memory>
#include <string>

#include "app/ports/BattleResume.h"
#include "battle/flow/InterruptedManager.h"

namespace Engine {
class World;
}

namespace Ovani::Battle {

class BattleSuspendService : public IBattleResume {
public:
    explicit BattleSuspendService(InterruptedManager::Options options) : store_(std::move(options)) {}

    bool IsExistsAnyInterruptedData() const override { return store_.IsExistsAnyInterruptedData(); }
    void DeleteInterruptedData() override { store_.DeleteInterruptedData(); }
    void SetStateResume(bool resume) override { resumeRequested_ = resume; }

    // Read by the next battle's director when it is made: the title offered the resume and the
    // player took it.
    bool IsResumeRequested() const { return resumeRequested_; }
    InterruptedManager& store() { return store_; }

private:
    InterruptedManager store_;
    bool resumeRequested_ = false;
};

// Where a battle's queued snapshots are sealed and written: from the world's main-thread queue at
// the start of the next frame, or on the store's own worker thread while the battle goes on.
enum class SnapshotWrites { NextFrame, OffTheMainThread };

// Provides the service (as IBattleResume and as itself) in the world: files under the world's
// temporary cache folder (or `cacheFolder` when given), queued writes run as `writes` says, the
// cipher settings' defaults unless given.
std::shared_ptr<BattleSuspendService> InstallBattleSuspendService(Engine::World& world,
                                                                  SuspendCipherSettings cipher = {},
                                                                  std::string cacheFolder = {},
                                                                  SnapshotWrites writes = SnapshotWrites::NextFrame);

}  // namespace Ovani::Battle
