// The pauses of the enemies' appearances in the main job's battle on the stand-ins at 30 fps,
// played by its scripted driver: an ordinary appearance makes its enemies 0.3 s after the turn
// player's enemy manager takes the request and ends 0.5 s after it made them; the boss brought on
// by its warning comes 0.1 s after and its appearance ends 0.2 s after; an ordinary wave's enemy leaves
// its own appearance for Wait once its AppearTime (1 s) has run. Besides, a table of every condition's two
// pauses counted in frames of 60 and 30 fps, whose deltas do not add up to the pause exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleDriver.h"
#include "battle/BattleWorld.h"
#include "battle/FixtureQuest.h"
#include "battle/enemy/EnemyAppearTiming.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/flow/InGameDataManager.h"

namespace {

using Ovani::BattlePorts::EnemyAppearCondition;
using Ovani::Battle::EnemyAppearPause;
using Ovani::Battle::EnemyAppearTiming;

// Frames after the one a pause began in until it is over.
int FramesOf(int32_t milliseconds, float deltaTime) {
    EnemyAppearPause pause;
    pause.Begin(milliseconds);
    int frames = 1;
    while (!pause.Step(deltaTime) && frames < 1000) ++frames;
    return frames;
}

TEST(EnemyAppearTiming, EachConditionsPausesLastTheirWholeFramesAtSixtyAndThirtyFramesASecond) {
    struct Case {
        EnemyAppearCondition condition;
        int32_t startMs, endMs;
        int start60, end60, start30, end30;
    };
    const std::vector<Case> cases{
        {EnemyAppearCondition::All, 300, 500, 18, 30, 9, 15},
        {EnemyAppearCondition::WithoutBoss, 300, 500, 18, 30, 9, 15},
        {EnemyAppearCondition::WithoutSilkHat, 300, 500, 18, 30, 9, 15},
        {EnemyAppearCondition::BossOnly, 100, 200, 6, 12, 3, 6},
        {EnemyAppearCondition::SilkHatOnly, 100, 200, 6, 12, 3, 6},
    };
    const EnemyAppearTiming timing;
    for (const Case& c : cases) {
        const auto delays = timing.For(c.condition);
        const std::string name = std::to_string(static_cast<int>(c.condition));
        EXPECT_EQ(delays.startMs, c.startMs) << name;
        EXPECT_EQ(delays.endMs, c.endMs) << name;
        EXPECT_EQ(FramesOf(delays.startMs, 1.0f / 60.0f), c.start60) << name;
        EXPECT_EQ(FramesOf(delays.endMs, 1.0f / 60.0f), c.end60) << name;
        EXPECT_EQ(FramesOf(delays.startMs, 1.0f / 30.0f), c.start30) << name;
        EXPECT_EQ(FramesOf(delays.endMs, 1.0f / 30.0f), c.end30) << name;
    }
    // Settings are truncated to whole milliseconds; a pause of none is over in the next frame.
    EnemyAppearTiming tuned;
    tuned.enemyAppearStartDelayTime = 0.0339f;
    tuned.enemyAppearEndDelayTime = -1.0f;
    EXPECT_EQ(tuned.For(EnemyAppearCondition::All).startMs, 33);
    EXPECT_EQ(tuned.For(EnemyAppearCondition::All).endMs, 0);
    EXPECT_EQ(FramesOf(0, 1.0f / 30.0f), 1);
}

// One appearance as the turn player's client saw it, in battle frames.
struct Seen {
    long long requested = -1, firstCreated = -1, finished = -1, firstWaits = -1;
    bool bossAlone = false;  // asked for by the boss's warning
};

TEST(AppearTimingBattle, TheWavesAndTheBossComeOnAndEndAfterTheirPausesInTheMainJobsBattle) {
    battle_test::BattleWorld battle;
    auto waves = battle_test::UseFixtureQuest(battle);
    battle.Start();
    OvaniClient::BattleDriver driver(battle.world(), battle_test::MainJobScript());
    std::vector<Seen> seen;
    std::vector<Engine::Guid> firstMade;
    long long frame = 0;
    bool hooked = false, wasRequested = false;
    battle_test::PlayBattle(battle, driver, 30 * 60 * 10, [&] {
        ++frame;
        auto* enemies = Ovani::Battle::EnemyManager::Of(battle.world());
        if (!enemies) return;
        if (!hooked) {
            hooked = true;
            enemies->OnEnemyCreated += [&](const Ovani::Battle::EnemyBaseController& e) {
                if (seen.empty() || seen.back().finished >= 0) return;
                if (seen.back().firstCreated >= 0) return;
                seen.back().firstCreated = frame + 1;
                firstMade.push_back(e.guid());
            };
            enemies->OnFinishAppear += [&] {
                if (!seen.empty() && seen.back().finished < 0) seen.back().finished = frame + 1;
            };
        }
        // A request stands at the end of the frame the director asked in.
        if (enemies->isRequest() && !wasRequested) {
            seen.push_back({frame});
            seen.back().bossAlone = battle.director->CurrentState() == Ovani::GameStateID::BossWarning;
        }
        wasRequested = enemies->isRequest();
        if (!seen.empty() && seen.back().firstWaits < 0 && firstMade.size() == seen.size()) {
            const auto* first = dynamic_cast<const Ovani::Battle::EnemyBaseController*>(enemies->FindRegistered(firstMade.back()));
            if (first && first->IsState(Ovani::ObjectState::Wait)) seen.back().firstWaits = frame;
        }
    });
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    ASSERT_TRUE(driver.IsWon());
    // Every wave's appearance, and the boss wave's boss first, after its warning.
    ASSERT_GE(seen.size(), 4u);
    int bossAlone = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        const Seen& s = seen[i];
        SCOPED_TRACE("appearance " + std::to_string(i) + (s.bossAlone ? " (the boss alone)" : ""));
        ASSERT_GE(s.firstCreated, 0);
        bossAlone += s.bossAlone ? 1 : 0;
        // Taken in the manager's update of the next frame, which the pause does not count; each
        // creation is set up as it is sent.
        EXPECT_EQ(s.firstCreated - s.requested, 1 + (s.bossAlone ? 3 : 9));
        EXPECT_EQ(s.finished - s.firstCreated, s.bossAlone ? 6 : 15);
        // 1 s of its own appearance, at 30 frames a second (the golem boss has its own states).
        if (!s.bossAlone) {
            EXPECT_EQ(s.firstWaits - s.firstCreated, 30);
        }
    }
    EXPECT_EQ(bossAlone, 1);
}

}  // namespace
