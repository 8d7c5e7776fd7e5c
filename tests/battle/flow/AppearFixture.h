#pragma once
// What the appearance tests share: the waves python3 writes (tests/fixtures/waves/write_wave.py),
// a wave host that hands them to the director's wave controller, and a run that records the
// states a director passes through.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/flow/GameStatesAppear.h"
#include "battle/flow/GameWaveController.h"
#include "battle/standin/AppearStandIns.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "serialization/ExternalTool.h"
#include "support/MasterFixtureLoader.h"

namespace battle_test {

// The wave asset of `kind`, written by python3: 47 (appear: two basic enemies, two sealing
// enemies, a boss, three panel positions), 48 (appear1: the same with one panel position),
// 42 (turn: one basic enemy).
inline std::vector<uint8_t> WaveBytes(const std::string& kind, uint32_t id) {
    static std::map<std::string, std::vector<uint8_t>> cache;
    if (auto it = cache.find(kind); it != cache.end()) return it->second;
    char dir[] = "/tmp/ovani-appear-XXXXXX";
    if (!mkdtemp(dir)) throw std::runtime_error("no temporary folder");
    OvaniTest::RunCommand(std::string("/usr/bin/python3 " OVANI_FIXTURES_DIR "/waves/write_wave.py ") + dir + " " + kind);
    auto bytes = OvaniTest::ReadFile(std::string(dir) + "/" + Ovani::Table::WaveAssetAddress(id));
    OvaniTest::RunCommand(std::string("rm -rf ") + dir);
    return cache[kind] = bytes;
}

// One quest wave (101) of the given bytes.
class OneWaveHost final : public Ovani::GameWaveController::Host {
public:
    explicit OneWaveHost(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    const std::vector<uint8_t>* GetWaveItemBytes(uint32_t) const override { return &bytes_; }
    int32_t MaxQuestWave() const override { return 1; }
    bool IsWaveAdvanceHeldBack() const override { return false; }
    bool IsUnionVorchPerformance() const override { return false; }
    void DeferWaitWaveResult(const Engine::Vector3&) override {}
    Engine::Vector3 LastBallPosition() const override { return {}; }
    void GameFinish(bool) override {}
    void FailBattle(const std::string&) override {}
    void StopFormationUpdates() override {}
    void NotifyStartLoadWave(uint32_t, const Ovani::Table::WaveItem&) override {}

private:
    std::vector<uint8_t> bytes_;
};

// Gives a loaded battle the master rows and the wave (before the opening reaches EnemyAppear).
inline void UseWave(BattleSetup& s, OneWaveHost& host) {
    s.Do([&] {
        OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
        s.director->gameWaveController->SetHost(&host);
        ASSERT_TRUE(s.director->gameWaveController->Setup(101));
    });
}

// The states a director entered, each once per entry.
struct StateTrace {
    std::vector<Ovani::GameStateID> states;
    void Note(const Ovani::GameManager& d) {
        if (states.empty() || states.back() != d.CurrentState()) states.push_back(d.CurrentState());
    }
    // The trace from the first entry of `from` on.
    std::vector<Ovani::GameStateID> From(Ovani::GameStateID from) const {
        auto it = std::find(states.begin(), states.end(), from);
        return {it, states.end()};
    }
};

// The enemies of a world in list order, each "guid:kind:life".
inline std::vector<std::string> EnemyTable(BattleSetup& s) {
    std::vector<std::string> out;
    for (const auto& ref : s.standIns->enemies->objects()) {
        if (ref) {
            out.push_back(ref->guid().ToString() + ":" + std::to_string(static_cast<int32_t>(ref->objectID)) + ":" +
                          std::to_string(ref->life));
        }
    }
    return out;
}

// A walk for an enemy standing at `slot`: one unit to the right in the world, then back to where
// it appeared, with a wait before each step.
inline Ovani::Table::MoveParamItem WalkOutAndBack(const Ovani::Battle::EnemyPositionInfo& slot) {
    Ovani::Table::MoveParam out;
    out.WaitTime = 0.1f;
    out.MoveTime = 0.5f;
    out.MoveSpaceTypeID = Ovani::ObjectMeveSpaceTypeID::World;
    out.Position = slot.position + Engine::Vector3(1.0f, 0.0f, 0.0f);
    out.Rotation = slot.rotation;
    Ovani::Table::MoveParam back = out;
    back.WaitTime = 0.3f;
    back.MoveSpaceTypeID = Ovani::ObjectMeveSpaceTypeID::Local;
    back.Position = Engine::Vector3();
    Ovani::Table::MoveParamItem moves;
    moves.IsLoop = false;
    moves.MoveParams = std::vector<Ovani::Table::MoveParam>{out, back};
    return moves;
}

// The enemy obstacles of a world in list order (those being taken off left out).
inline std::vector<Ovani::Battle::ObstacleStandIn*> ObstaclesOf(BattleSetup& s) {
    std::vector<Ovani::Battle::ObstacleStandIn*> out;
    for (const auto& ref : s.standIns->placements->objects()) {
        if (auto* o = dynamic_cast<Ovani::Battle::ObstacleStandIn*>(ref.get()); o && !o->isDestroying()) out.push_back(o);
    }
    return out;
}

// The panels of a world in list order, each "guid:card index:guid of the enemy sealing it".
inline std::vector<std::string> PanelTable(BattleSetup& s) {
    std::vector<std::string> out;
    for (auto* item : s.standIns->items->skillItemLists()) {
        auto* panel = dynamic_cast<Ovani::Battle::SkillPanelStandIn*>(item);
        if (!panel) continue;
        out.push_back(panel->guid().ToString() + ":" + std::to_string(panel->cardIndex()) + ":" +
                      (panel->sealedBy == Engine::Guid() ? std::string("-") : panel->sealedBy.ToString()));
    }
    return out;
}

}  // namespace battle_test
