// The battle's start loads side by side (the pools' start-up objects and players, the scenes'
// managers, the director's presentation objects and first wave) and each builds its objects
// once what it follows has loaded. Held back so that they end in another order than usual, the
// same session's battle makes the same objects in the same order and plays the same battle.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "BattleCreationOrder.h"
#include "ClientSession.h"
#include "SessionSupport.h"
#include "SoloRun.h"
#include "engine/assets/AssetPackage.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace {

struct StartRun {
    std::vector<std::string> order;
    std::vector<std::string> battle;  // the result, each wave's end and each enemy's set-up and death
    std::string errors;
};

// One solo battle of the main job's quest, with the given loads held back by frames.
StartRun RunHeldBack(const std::vector<std::pair<std::string, int>>& heldBack) {
    StartRun run;
    Engine::LogCapture log;
    OvaniClient::ClientSession client(e2e_test::FixtureOptions());
    if (!e2e_test::ReachOutGame(client, log)) {
        run.errors = "the out-game was not reached";
        return run;
    }
    for (const auto& [key, frames] : heldBack) {
        client.world().Get<Engine::AssetPackage>().SetFault(key, Engine::AssetFault::Delay, frames);
    }
    client.StartQuest(OvaniClient::SoloQuestId());
    if (!client.RunUntil([&] { return client.InBattleScene(); }, 1200)) {
        run.errors = "no battle: " + client.questStartFailure();
        return run;
    }
    OvaniClient::SoloRunOptions options;
    options.session = &client.world();
    options.stepSession = [&] { client.Step(); };
    OvaniClient::SoloRunEvents events;
    events.onState = [&](const OvaniClient::BattleStateChange&) {
        if (run.order.empty()) run.order = e2e_test::BattleCreationOrder();
    };
    events.onWave = [&](const OvaniClient::SoloWaveEnd& w) {
        run.battle.push_back("wave " + std::to_string(w.wave) + " at " + std::to_string(w.frame) + ": damage " +
                             std::to_string(w.damage) + ", deck " + std::to_string(w.deckHp));
    };
    events.onEnemy = [&](const OvaniClient::SoloEnemy& e) {
        run.battle.push_back(std::string(e.killed ? "killed " : "set up ") + std::to_string(e.objectId) + " at " +
                             std::to_string(e.frame) + " group " + std::to_string(e.group) + " life " +
                             std::to_string(e.life));
    };
    const OvaniClient::SoloRunResult r = OvaniClient::RunSolo(options, events);
    run.battle.push_back(r.state + (r.won ? " won" : " not won") + " in " + std::to_string(r.frames) + " frames, score " +
                         std::to_string(r.score) + ", deck " + std::to_string(r.deckHp) + "/" + std::to_string(r.deckHpMax) +
                         (r.reason.empty() ? "" : ": " + r.reason));
    run.errors = e2e_test::ErrorLines(log);
    return run;
}

TEST(BattleStartOrderEndToEnd, LoadsHeldBackIntoAnotherOrderMakeTheSameObjectsInTheSameOrderAndTheSameBattle) {
    const StartRun usual = RunHeldBack({});
    ASSERT_FALSE(usual.order.empty()) << usual.errors;
    EXPECT_EQ(usual.errors, "");
    const StartRun held = RunHeldBack(e2e_test::HeldBackStartLoads());
    EXPECT_EQ(held.errors, "");
    EXPECT_TRUE(held.order == usual.order) << "the battle's objects were made in another order, "
                                           << e2e_test::FirstDifference(held.order, usual.order);
    EXPECT_EQ(held.battle, usual.battle);
}

}  // namespace
