// The main job's battle loads through its own scenes, and the session's loading screen follows
// them: at each step the session's CommonObject holds the battle's four progress values, the
// root's nine steps and the pools' first load in thirds, until the screen shows the whole load
// just before the battle begins (and the battle still wins).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ClientSession.h"
#include "SessionSupport.h"
#include "SoloRun.h"
#include "app/common/CommonObject.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace {

// The distinct values of a sequence, in the order they first came.
std::vector<float> Steps(const std::vector<OvaniClient::SoloLoadProgress>& seen, float OvaniClient::SoloLoadProgress::*value) {
    std::vector<float> steps;
    for (const auto& p : seen) {
        if (steps.empty() || steps.back() != p.*value) steps.push_back(p.*value);
    }
    return steps;
}

std::vector<float> Fractions(std::initializer_list<int> numerators, float denominator) {
    std::vector<float> out;
    for (int n : numerators) out.push_back(std::min(1.0f, static_cast<float>(n) / denominator));
    return out;
}

TEST(BattleLoadProgressEndToEnd, TheSessionsLoadingScreenFollowsTheBattlesOwnScenes) {
    Engine::LogCapture log;
    OvaniClient::ClientSession client(e2e_test::FixtureOptions());
    ASSERT_TRUE(e2e_test::ReachOutGame(client, log));
    client.StartQuest(OvaniClient::SoloQuestId());
    ASSERT_TRUE(client.RunUntil([&] { return client.InBattleScene(); }, 1200)) << client.questStartFailure();

    OvaniClient::SoloRunOptions options;
    options.session = &client.world();
    options.stepSession = [&] { client.Step(); };
    std::vector<OvaniClient::SoloLoadProgress> seen;
    int mismatches = 0, afterStart = 0;
    bool started = false;
    OvaniClient::SoloRunEvents events;
    events.onLoadProgress = [&](const OvaniClient::SoloLoadProgress& p) {
        if (started) ++afterStart;
        seen.push_back(p);
        Engine::World::Scope scope(client.world());
        const auto* common = Ovani::CommonObject::Instance();
        if (!common || common->LoadProgressOfGameSceneRoot != p.root || common->LoadProgressOfGameScene != p.scene ||
            common->LoadProgressOfGameManager != p.director || common->LoadProgressOfObjectPool != p.pools ||
            common->GetLoadProgressOfGameSceneRoot() != p.overall) {
            ++mismatches;
        }
    };
    events.onState = [&](const OvaniClient::BattleStateChange&) { started = true; };
    const OvaniClient::SoloRunResult r = OvaniClient::RunSolo(options, events);
    ASSERT_TRUE(r.finished && r.won) << r.reason;

    EXPECT_EQ(mismatches, 0) << "the session's loading screen did not hold the battle's progress";
    EXPECT_EQ(afterStart, 0) << "the load went on after the battle began";
    EXPECT_EQ(Steps(seen, &OvaniClient::SoloLoadProgress::root), Fractions({1, 2, 3, 4, 5, 6, 7, 8, 9}, 9.0f));
    EXPECT_EQ(Steps(seen, &OvaniClient::SoloLoadProgress::pools), Fractions({0, 1, 2, 3}, 3.0f));
    EXPECT_EQ(Steps(seen, &OvaniClient::SoloLoadProgress::scene), Fractions({0, 1, 2, 3, 4}, 4.0f));
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.overall < b.overall; }));
    EXPECT_EQ(seen.back().overall, 1.0f);
    EXPECT_EQ(seen.back().director, 1.0f);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u) << e2e_test::ErrorLines(log);
}

}  // namespace
