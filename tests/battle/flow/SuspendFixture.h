/*
 * Gives tests a suspend store that writes under its own temporary folder, plus a save record and a
 * set of resume facts that agree with each other. Building the store hands it callbacks into the
 * fixture, so work it posts collects in a list until the test runs it, and the time it asks for is
 * whatever the test has set. Tests stack and save lines, run the posted jobs, then list the folder
 * to see what was written.
 */
#pragma once
// A suspend store in a temporary cache folder, with its clock and its write queue in the test's
// hands: `stamp` is the local time of the next save, `RunPosted` performs the queued writes.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/flow/BattleResume.h"
#include "battle/flow/InterruptedManager.h"
#include "battle/flow/GameInterruptedRecords.h"

namespace OvaniTest {

struct SuspendFolder {
    std::string root;
    SuspendFolder() {
        char dir[] = "/tmp/ovani-suspend-XXXXXX";
        // mkdtemp fills in the X's in place, so `dir` holds the created path afterwards; a null
        // result selects the fixed name.
        root = mkdtemp(dir) ? dir : "/tmp/ovani-suspend-fallback";
    }
    ~SuspendFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

// Member order matters: `store` is built last, because MakeOptions reads `folder.root`, and
// destroyed first, before the folder is removed. Its callbacks hold `this`, so the fixture must
// stay where it was built.
struct SuspendStore {
    SuspendFolder folder;
    std::string stamp = "20260101120000";
    std::vector<std::function<void()>> posted;
    Ovani::Battle::InterruptedManager store;

    explicit SuspendStore(std::shared_ptr<Ovani::Utility::IFileBackend> backend = nullptr)
        : store(MakeOptions(std::move(backend))) {}

    Ovani::Battle::InterruptedManager::Options MakeOptions(std::shared_ptr<Ovani::Utility::IFileBackend> backend) {
        Ovani::Battle::InterruptedManager::Options o;
        o.cacheFolder = folder.root;
        o.backend = std::move(backend);
        o.post = [this](std::function<void()> fn) { posted.push_back(std::move(fn)); };
        // Read at each call, so a new `stamp` between two saves takes effect.
        o.timeStamp = [this] { return stamp; };
        return o;
    }

    void RunPosted() {
        // The queue is emptied before the jobs run, so a job that posts another leaves it for the
        // next call.
        auto jobs = std::move(posted);
        posted.clear();
        for (auto& job : jobs) job();
    }

    std::vector<std::string> Names(const std::string& folderPath) const {
        std::vector<std::string> names;
        std::error_code ec;
        // A missing folder sets `ec` and yields an empty list; directory order is unspecified,
        // hence the sort.
        for (const auto& e : std::filesystem::directory_iterator(folderPath, ec)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A game line of the given state and counters, stacked with one enemy line, saved in Play.
    void SavePlay(const Ovani::Battle::GameSaveData& save, bool sync = true) {
        Ovani::Battle::GameInterruptedData game;
        game.gameSaveData = save;
        store.StackInterruptedData(std::string(Ovani::Battle::kEmptyGuidText),
                                   Ovani::Battle::InterruptedLines::ToLine(game));
        Ovani::Battle::EnemyInterruptedData enemy;
        enemy.objectTypeID = static_cast<int32_t>(Ovani::ObjectTypeID::Enemy);
        enemy.objectID = 501;
        enemy.life = 40;
        store.StackInterruptedData("6f9619ff-8b86-d011-b42d-00c04fc964ff",
                                   Ovani::Battle::InterruptedLines::ToLine(enemy));
        store.SaveInterruptedData(Ovani::ApplicationState::Play, sync);
    }
};

// A record that fits the facts below.
inline Ovani::Battle::GameSaveData FittingSave() {
    Ovani::Battle::GameSaveData s;
    s.GameId = "game-1";
    s.QuestId = 1001;
    s.WaveIndex = 1;
    s.CurrentWaveID = 20;
    s.CardIndex = 2;
    s.PlayerTurnIndex = 0;
    s.DeckHp = 700;
    s.DeckHpMax = 1000;
    s.SpecialShotChargeNumber = 3;
    s.UnionVorchChargeNumber = 5;
    s.ComboCount = 12;
    s.IsFirstServiceShot = true;
    s.GamsStateID = Ovani::GameStateID::ServiceShot;
    return s;
}

// Matches FittingSave: WaveIndex 1 picks wave 20 and objects {501, 502}, which include SavePlay's
// enemy 501; CardIndex 2 is below 4 cards.
inline Ovani::Battle::BattleResume::ResumeFacts FittingFacts() {
    Ovani::Battle::BattleResume::ResumeFacts f;
    f.gameId = "game-1";
    f.questId = 1001;
    f.waveIds = {10, 20};
    f.cardCount = 4;
    f.playerCount = 1;
    f.waveObjectIds = {{500}, {501, 502}};
    return f;
}

}  // namespace OvaniTest
