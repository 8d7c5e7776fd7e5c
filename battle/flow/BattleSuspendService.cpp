/*
 * Builds the store's options, creates one service over them and registers it in the world, then
 * gives the battle flow and finish services a way to delete the suspend files. The chosen write
 * mode decides whether the store gets its own writer or a callback that posts to the main thread.
 */
#include "battle/flow/BattleSuspendService.h"

#include "battle/flow/GameStatesContinue.h"
#include "battle/flow/GameStatesFinish.h"
#include "battle/flow/GameSuspend.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/loop/MainThreadQueue.h"

namespace Ovani::Battle {

std::shared_ptr<BattleSuspendService> InstallBattleSuspendService(Engine::World& world, SuspendCipherSettings cipher,
                                                                  std::string cacheFolder, SnapshotWrites writes) {
    InterruptedManager::Options options;
    options.cacheFolder = cacheFolder.empty() ? Engine::Application::temporaryCachePath() : std::move(cacheFolder);
    options.cipher = std::move(cipher);
    if (writes == SnapshotWrites::OffTheMainThread) {
        options.ownWriter = true;
    } else {
        // The queue is looked up at each post, and the world is held by reference, so it must
        // outlive the store's use of this callback.
        options.post = [&world](std::function<void()> fn) { world.Get<Engine::MainThreadQueue>().Post(std::move(fn)); };
    }
    auto service = std::make_shared<BattleSuspendService>(std::move(options));
    // Both registrations share one object, so a resume flag set through the interface is the one
    // IsResumeRequested returns.
    world.Provide<IBattleResume>(service);
    world.Provide<BattleSuspendService>(service);
    world.Provide<IBattleSuspend>(std::make_shared<DirectorSuspend>(world));
    // A battle that ends normally or is given up leaves no snapshot to come back to.
    std::weak_ptr<BattleSuspendService> weak = service;
    // The weak pointer keeps these hooks from prolonging the service's life; once it is gone, they
    // do nothing.
    auto deleteFiles = [weak] {
        if (auto s = weak.lock()) s->DeleteInterruptedData();
    };
    // A hook that is already set is kept.
    if (!world.Get<BattleFlowServices>().deleteSuspendFiles) world.Get<BattleFlowServices>().deleteSuspendFiles = deleteFiles;
    if (!world.Get<BattleFinishService>().deleteSuspendFiles) world.Get<BattleFinishService>().deleteSuspendFiles = deleteFiles;
    return service;
}

}  // namespace Ovani::Battle
