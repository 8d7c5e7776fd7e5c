#include "battle/flow/GameWaveController.h"

#include <fmt/format.h>

#include <exception>

#include "data/master/MasterDataManager.h"
#include "data/master/QuestRecords.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

std::optional<Table::WaveItem> GameWaveController::LoadWaveItem(uint32_t questWaveId) const {
    const auto bytes = host_.GetWaveItemBytes(questWaveId);
    if (!bytes) {
        Engine::Debug::LogError(fmt::format("GameWaveController: no wave asset for QuestWave {}", questWaveId));
        return std::nullopt;
    }
    try {
        return Table::DecodeWaveItem(*bytes);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(fmt::format("GameWaveController: the wave of QuestWave {} does not decode: {}", questWaveId, e.what()));
        return std::nullopt;
    }
}

bool GameWaveController::Load(uint32_t questWaveId, int32_t index) {
    isIncWaveIndex = false;
    currentWaveId = questWaveId;
    waveIndex = index;
    currentWaveItem = LoadWaveItem(questWaveId);
    isWaveItemLoaded = currentWaveItem.has_value();
    if (!isWaveItemLoaded) Fail(fmt::format("the wave of QuestWave {} cannot be loaded", questWaveId));
    return isWaveItemLoaded;
}

bool GameWaveController::Setup(uint32_t questWaveId) { return Load(questWaveId, 0); }

bool GameWaveController::Resume(uint32_t questWaveId, int32_t index) {
    isWaitLoadInterruptedData = true;
    return Load(questWaveId, index);
}

void GameWaveController::Fail(const std::string& reason) {
    if (isFailed) return;
    isFailed = true;
    Engine::Debug::LogError(fmt::format("GameWaveController: {}", reason));
    host_.FailBattle(reason);
}

void GameWaveController::UpdateGameWave(float) {
    if (!AppNetworkManager::Of(world_).IsMyTurn()) return;
    if (isFinish || isFailed || isWaitLoadInterruptedData || !isUpdateWaveIndex) return;
    UpdateWaveScore();
}

void GameWaveController::UpdateWaveScore() {
    if (host_.IsWaveAdvanceHeldBack()) return;
    if (waveIndex == host_.MaxQuestWave() || !isUpdateWaveIndex) return;
    isUpdateWaveIndex = false;
    if (isIncWaveIndex) return;
    // Asked once per clear, even when the formation reports it again before the event returns.
    isIncWaveIndex = true;
    AppNetworkManager::Of(world_).IncWaveIndex();
}

std::optional<uint32_t> GameWaveController::GetNextWaveID(uint32_t currentWaveID) const {
    const auto* master = Master::MasterDataManager::Instance();
    if (master) {
        if (auto route = master->GetQuestWaveRoutes(currentWaveID)) return route->NextQuestWaveId;
    }
    Engine::Debug::LogError("GameWaveController: 次のQuestWaveRouteがnullです。０を返します。");
    return std::nullopt;
}

void GameWaveController::IncWaveIndex() {
    const auto next = GetNextWaveID(currentWaveId);
    const bool wasLastWave = waveIndex + 1 == host_.MaxQuestWave();
    ++waveIndex;
    isWaveItemLoaded = false;
    auto& room = AppNetworkManager::Of(world_);
    // A missing route ends the quest only after its last wave; in the middle of the quest it is
    // broken data, and a broken quest is not won.
    if (!next && !wasLastWave) {
        currentWaveId = 0;
        Fail(fmt::format("no route after wave {} of {}", waveIndex, host_.MaxQuestWave()));
        return;
    }
    currentWaveId = next.value_or(0);
    if (currentWaveId == 0) {
        isFinish = true;
        if (room.IsMyTurn()) host_.GameFinish(true);
        return;
    }
    if (!room.IsMyTurn()) return;
    const Engine::Vector3 last = host_.LastBallPosition();
    if (host_.IsUnionVorchPerformance()) {
        host_.DeferWaitWaveResult(last);
    } else {
        room.WaitWaveResult(last);
    }
}

void GameWaveController::UpdateCurrentWave() {
    isIncWaveIndex = false;
    host_.StopFormationUpdates();
    if (isWaveItemLoaded || isFailed || currentWaveId == 0) return;
    currentWaveItem = LoadWaveItem(currentWaveId);
    if (!currentWaveItem) {
        Fail(fmt::format("the wave of QuestWave {} cannot be loaded", currentWaveId));
        return;
    }
    isWaveItemLoaded = true;
    host_.NotifyStartLoadWave(currentWaveId, *currentWaveItem);
}

}  // namespace Ovani
