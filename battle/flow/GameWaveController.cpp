#include "battle/flow/GameWaveController.h"

#include <fmt/format.h>

#include <exception>

#include "data/master/MasterDataManager.h"
#include "data/master/QuestRecords.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/room/AppNetworkManager.h"
#include "net/room/FirstWaveHold.h"

namespace Ovani {

namespace {
// The last ended battle's wave records, by load order, kept so that each wave of the next battle
// decodes into the storage of the record loaded at its place before (the same quest's same wave,
// as often as not) instead of growing new lists. A decode writes over every field, so nothing of
// the old battle is read; a record that failed to decode is dropped, never kept. The first battle
// on a thread has its later waves decoded here at its load (FillSpareRecords), so that it too
// decodes each wave into lists already made. At most as many as the longest battle on this
// thread loaded, or as the longest quest it set up has waves.
thread_local std::vector<std::unique_ptr<Table::WaveItem>> spareWaveRecords;
}  // namespace

GameWaveController::WaveRecords::WaveRecords(const WaveRecords& other) {
    loaded.reserve(other.loaded.size());
    for (const auto& record : other.loaded) {
        loaded.push_back(std::make_unique<Table::WaveItem>(*record));
        if (record.get() == other.current) current = loaded.back().get();
    }
}

GameWaveController::WaveRecords& GameWaveController::WaveRecords::operator=(const WaveRecords& other) {
    if (this != &other) {
        WaveRecords copy(other);
        loaded = std::move(copy.loaded);
        current = copy.current;
    }
    return *this;
}

GameWaveController::~GameWaveController() {
    // A second battle on this thread (a room's other client) that ends later keeps its own only
    // where the first left a place empty.
    auto& loaded = records.loaded;
    if (spareWaveRecords.size() < loaded.size()) spareWaveRecords.resize(loaded.size());
    for (size_t i = 0; i < loaded.size(); ++i) {
        if (!spareWaveRecords[i]) spareWaveRecords[i] = std::move(loaded[i]);
    }
}

void GameWaveController::Awake() {
    Engine::World& world = sceneObject()->world();
    world.ProvideUnowned<Network::Ports::IGameWaveController>(this);
    // Until the first wave is set up, the current record is the one it is set up from.
    world.Get<FirstWaveHold>().firstWaveRecord = [this]() -> const Table::WaveItem* { return records.current; };
}

void GameWaveController::OnDestroy() {
    Engine::World& world = sceneObject()->world();
    if (auto* hold = world.FindOptional<FirstWaveHold>()) hold->firstWaveRecord = nullptr;
    world.Withdraw<Network::Ports::IGameWaveController>(this);
}

bool GameWaveController::IsMyTurn() const { return AppNetworkManager::Of(sceneObject()->world()).IsMyTurn(); }

bool GameWaveController::DecodeWaveItem(uint32_t questWaveId, Table::WaveItem& into) const {
    if (!host_) return false;
    const std::vector<uint8_t>* bytes = host_->GetWaveItemBytes(questWaveId);
    if (!bytes) {
        Engine::Debug::LogError(fmt::format("GameWaveController: no wave asset for QuestWave {}", questWaveId));
        return false;
    }
    try {
        Table::DecodeWaveItem(*bytes, into);
        return true;
    } catch (const std::exception& e) {
        Engine::Debug::LogError(fmt::format("GameWaveController: the wave of QuestWave {} does not decode: {}", questWaveId, e.what()));
        return false;
    }
}

std::optional<Table::WaveItem> GameWaveController::LoadWaveItem(uint32_t questWaveId) const {
    std::optional<Table::WaveItem> wave(std::in_place);
    if (!DecodeWaveItem(questWaveId, *wave)) wave.reset();
    return wave;
}

bool GameWaveController::LoadCurrentWaveItem(uint32_t questWaveId) {
    // A record of its own, so that the earlier waves' stay whole: the last battle's record of the
    // same place in the load order when there is one, so that its lists keep their storage.
    const size_t place = records.loaded.size();
    std::unique_ptr<Table::WaveItem> record;
    if (place < spareWaveRecords.size()) record = std::move(spareWaveRecords[place]);
    if (!record) record = std::make_unique<Table::WaveItem>();
    records.current = nullptr;
    if (!DecodeWaveItem(questWaveId, *record)) return false;
    records.current = record.get();
    records.loaded.push_back(std::move(record));
    return true;
}

bool GameWaveController::Load(uint32_t questWaveId, int32_t index) {
    isIncWaveIndex = false;
    isNextWaveAwaited = false;
    IsUpdateWaveIndex = false;
    CurrentWaveID = questWaveId;
    WaveIndex = index;
    if (!host_) return true;
    isWaveItemLoaded = LoadCurrentWaveItem(questWaveId);
    if (!isWaveItemLoaded) Fail(fmt::format("the wave of QuestWave {} cannot be loaded", questWaveId));
    return isWaveItemLoaded;
}

bool GameWaveController::Setup(uint32_t questWaveId) {
    if (!Load(questWaveId, 0)) return false;
    FillSpareRecords(questWaveId);
    return true;
}

void GameWaveController::FillSpareRecords(uint32_t currentWaveId) const {
    const auto* master = Master::MasterDataManager::Instance();
    if (!host_ || !master || records.loaded.empty()) return;
    // Only storage is made here: the battle reads none of it, and each wave is decoded again,
    // with its errors reported, when the battle reaches it. So a wave whose route, bytes or
    // record is missing or broken is passed over without a word.
    const size_t current = records.loaded.size() - 1;
    uint32_t id = currentWaveId;
    for (int32_t later = 1; later < host_->MaxQuestWave(); ++later) {
        const auto route = master->GetQuestWaveRoutes(id);
        if (!route || route->NextQuestWaveId == 0) return;
        id = route->NextQuestWaveId;
        const size_t place = current + static_cast<size_t>(later);
        if (spareWaveRecords.size() <= place) spareWaveRecords.resize(place + 1);
        if (spareWaveRecords[place]) continue;
        const std::vector<uint8_t>* bytes = host_->GetWaveItemBytes(id);
        if (!bytes) continue;
        auto record = std::make_unique<Table::WaveItem>();
        try {
            Table::DecodeWaveItem(*bytes, *record);
        } catch (const std::exception&) {
            continue;
        }
        spareWaveRecords[place] = std::move(record);
    }
}

bool GameWaveController::Resume(uint32_t questWaveId, int32_t index) {
    IsWaitLoadInterruptedData = true;
    return Load(questWaveId, index);
}

void GameWaveController::Fail(const std::string& reason) {
    if (isFailed) return;
    isFailed = true;
    Engine::Debug::LogError(fmt::format("GameWaveController: {}", reason));
    if (host_) host_->FailBattle(reason);
}

void GameWaveController::UpdateGameWave(float) {
    if (!host_ || !IsMyTurn()) return;
    if (isFinish || isFailed || IsWaitLoadInterruptedData || !IsUpdateWaveIndex) return;
    UpdateWaveScore();
}

void GameWaveController::UpdateWaveScore() {
    if (!host_ || host_->IsWaveAdvanceHeldBack()) return;
    if (WaveIndex == host_->MaxQuestWave() || !IsUpdateWaveIndex) return;
    IsUpdateWaveIndex = false;
    if (isIncWaveIndex || isNextWaveAwaited) return;
    // Asked once per clear, even when the formation reports it again before the event returns.
    isIncWaveIndex = true;
    AppNetworkManager::Of(sceneObject()->world()).IncWaveIndex();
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
    if (!host_) {
        ++WaveIndex;
        return;
    }
    const auto next = GetNextWaveID(CurrentWaveID);
    const bool wasLastWave = WaveIndex + 1 == host_->MaxQuestWave();
    ++WaveIndex;
    isNextWaveAwaited = true;
    IsUpdateWaveIndex = false;
    isWaveItemLoaded = false;
    auto& room = AppNetworkManager::Of(sceneObject()->world());
    // A missing route ends the quest only after its last wave; in the middle of the quest it is
    // broken data, and a broken quest is not won.
    if (!next && !wasLastWave) {
        CurrentWaveID = 0;
        Fail(fmt::format("no route after wave {} of {}", WaveIndex, host_->MaxQuestWave()));
        return;
    }
    // A route on from the last counted wave leads to a wave the quest does not count, whose
    // clear would never be asked for: broken data as well.
    if (wasLastWave && next.value_or(0) != 0) {
        CurrentWaveID = 0;
        Fail(fmt::format("a route after the last wave {} of {}", WaveIndex, host_->MaxQuestWave()));
        return;
    }
    CurrentWaveID = next.value_or(0);
    if (CurrentWaveID == 0) {
        isFinish = true;
        if (room.IsMyTurn()) host_->GameFinish(true);
        return;
    }
    if (!room.IsMyTurn()) return;
    const Engine::Vector3 last = host_->LastBallPosition();
    if (host_->IsUnionVorchPerformance()) {
        host_->DeferWaitWaveResult(last);
    } else {
        room.WaitWaveResult(last);
    }
}

void GameWaveController::UpdateCurrentWave() {
    isIncWaveIndex = false;
    if (!host_) return;
    host_->StopFormationUpdates();
    if (isWaveItemLoaded || isFailed || CurrentWaveID == 0) return;
    if (!LoadCurrentWaveItem(CurrentWaveID)) {
        Fail(fmt::format("the wave of QuestWave {} cannot be loaded", CurrentWaveID));
        return;
    }
    isWaveItemLoaded = true;
    host_->NotifyStartLoadWave(CurrentWaveID, *records.current);
}

}  // namespace Ovani
