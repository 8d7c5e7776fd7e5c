// What every special ball shares, on the balls' gallery quest (9003) played the shipping way
// (the real director, the shipping set-up, the main job's scripted player): a screen guard held
// on a special ball in play darkens the scene to the level, holds the enemies and the play
// button, and gives all of it back on its exit, once however often it is started or ended; a
// guard still on when its ball leaves the field is lifted with it; an AliceBall rolls without
// its trails through its special moment and the normal ball that takes over has them; and the
// quest is still won.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "battle/FixtureQuest.h"
#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/BallManager.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/skill/BallAliceBallController.h"
#include "battle/skill/BallKinds.h"
#include "battle/skill/SpecialBallController.h"
#include "battle/standin/PresentationStandIns.h"

namespace {

using Ovani::GameEffectLayer;
using Ovani::GameStateID;
using Ovani::SpecialBallController;

// What the guard touches, as the frame leaves it.
struct Scene {
    float brightness = 1.0f;
    uint32_t toneBits = 0;
    bool enemiesHeld = false;
    uint32_t holdBits = 0;
    bool playButton = true;
    bool guarded = false;
};

struct Play {
    bool won = false;
    std::optional<Scene> darkened, darkenedTwice, lightened, lifted;
    bool aliceRolledWithoutTrails = false;
    bool normalBallHasTrails = true;
};

class SpecialBallGallery : public ::testing::Test {
protected:
    static void SetUpTestSuite() { play_ = new Play(Run()); }
    static void TearDownTestSuite() {
        delete play_;
        play_ = nullptr;
    }
    static Play Run();
    static inline Play* play_ = nullptr;
};

Scene Look(battle_test::BattleWorld& battle, const SpecialBallController* ball) {
    Scene s;
    s.brightness = battle.director->scenePresentation.tone.filterColor().r;
    s.toneBits = battle.director->scenePresentation.tone.bitFlag();
    if (const auto* enemies = Ovani::Battle::EnemyManager::Of(battle.world())) {
        s.enemiesHeld = enemies->IsMovePaused();
        s.holdBits = enemies->movePause.gameEffectLayer.bitFlag;
    }
    s.playButton = battle.standIns->ui->playButtonInteractable;
    s.guarded = ball && ball->IsScreenGuradedFlag;
    return s;
}

Play SpecialBallGallery::Run() {
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, 9003, {});
    battle.Start();
    OvaniClient::BattleDriver driver(battle.world(), battle_test::SpecialShotScript());
    Play out;
    // The steps of the guard, each taken on the frame its condition first holds.
    enum class Step { WaitFirst, Darkened, Lightened, WaitSecond, Held, Done } step = Step::WaitFirst;
    int wait = 0;
    SpecialBallController* guarded = nullptr;
    Engine::Guid guardedGuid;
    driver.Observe(0);
    for (long long frame = 1; frame <= 30 * 60 * 2 && !driver.IsOver(); ++frame) {
        battle.Do([&] {
            if (battle.director->CurrentState() == GameStateID::ServiceShot) battle.director->specialShotParameter.Max();
        });
        driver.BeforeFrame();
        battle.Frames(1);
        driver.Observe(frame);
        battle.Do([&] {
            const bool inPlay = battle.director->CurrentState() == GameStateID::Play;
            SpecialBallController* special = nullptr;
            for (auto* ball : battle.balls->Balls()) {
                if (auto* alice = dynamic_cast<Ovani::BallAliceBallController*>(ball); alice && alice->IsState(Ovani::ObjectState::Move)) {
                    if (alice->InSpecialMoment() && !alice->IsTrailsActive()) out.aliceRolledWithoutTrails = true;
                }
                if (ball->objectID == Ovani::ObjectIDs::Ball_Normal) {
                    const auto* normal = dynamic_cast<const Ovani::BallNormalController*>(ball);
                    if (normal && out.aliceRolledWithoutTrails && !normal->IsTrailsActive()) out.normalBallHasTrails = false;
                }
                auto* s = dynamic_cast<SpecialBallController*>(ball);
                if (s && !special && s->objectID != Ovani::BallObjectIDs::Ball_Multi_Child && s->IsSpecialMoveActive()) special = s;
            }
            // The guarded ball, looked up afresh each frame (it may have left the field).
            guarded = nullptr;
            for (auto* ball : battle.balls->Balls()) {
                if (ball->guid() == guardedGuid) guarded = dynamic_cast<SpecialBallController*>(ball);
            }
            switch (step) {
                case Step::WaitFirst:
                    if (inPlay && special) {
                        guarded = special;
                        guardedGuid = special->guid();
                        guarded->StartScreenGuard();
                        wait = 10;
                        step = Step::Darkened;
                    }
                    break;
                case Step::Darkened:
                    if (--wait > 0) break;
                    if (!guarded) {
                        step = Step::WaitFirst;  // it changed back too soon: take the next one
                        break;
                    }
                    out.darkened = Look(battle, guarded);
                    // A second start while the guard is on takes nothing more.
                    guarded->StartScreenGuard();
                    out.darkenedTwice = Look(battle, guarded);
                    guarded->ExitScreenGuard();
                    guarded->ExitScreenGuard();
                    wait = 10;
                    step = Step::Lightened;
                    break;
                case Step::Lightened:
                    if (--wait > 0) break;
                    out.lightened = Look(battle, guarded);
                    step = Step::WaitSecond;
                    break;
                case Step::WaitSecond:
                    // The next special ball keeps its guard on until it leaves the field.
                    if (inPlay && special && special->guid() != guardedGuid) {
                        guarded = special;
                        guardedGuid = special->guid();
                        guarded->StartScreenGuard();
                        step = Step::Held;
                    }
                    break;
                case Step::Held:
                    if (guarded) break;
                    wait = 10;
                    step = Step::Done;
                    break;
                case Step::Done:
                    if (wait > 0 && --wait == 0) out.lifted = Look(battle, nullptr);
                    break;
            }
        });
    }
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    out.won = driver.IsWon();
    return out;
}

TEST_F(SpecialBallGallery, TheQuestIsWon) { EXPECT_TRUE(play_->won); }

TEST_F(SpecialBallGallery, AScreenGuardDarkensHoldsAndGivesEverythingBack) {
    ASSERT_TRUE(play_->darkened && play_->darkenedTwice && play_->lightened);
    const Scene& dark = *play_->darkened;
    EXPECT_TRUE(dark.guarded);
    EXPECT_FLOAT_EQ(dark.brightness, 0.5f);  // Middle
    EXPECT_TRUE(dark.toneBits & GameEffectLayer::SpecialShot);
    EXPECT_TRUE(dark.enemiesHeld);
    EXPECT_TRUE(dark.holdBits & GameEffectLayer::SpecialShot);
    EXPECT_FALSE(dark.playButton);
    const Scene& twice = *play_->darkenedTwice;
    EXPECT_EQ(twice.toneBits, dark.toneBits);
    EXPECT_EQ(twice.holdBits, dark.holdBits);
    // Two exits after two starts: everything back, nothing held.
    const Scene& light = *play_->lightened;
    EXPECT_FALSE(light.guarded);
    EXPECT_FLOAT_EQ(light.brightness, 1.0f);
    EXPECT_EQ(light.toneBits, 0u);
    EXPECT_EQ(light.holdBits, 0u);
    EXPECT_FALSE(light.enemiesHeld);
    EXPECT_TRUE(light.playButton);
}

TEST_F(SpecialBallGallery, AGuardStillOnLeavesWithItsBall) {
    ASSERT_TRUE(play_->lifted);
    EXPECT_EQ(play_->lifted->toneBits & GameEffectLayer::SpecialShot, 0u);
    EXPECT_EQ(play_->lifted->holdBits, 0u);
}

TEST_F(SpecialBallGallery, AnAliceBallRollsWithoutItsTrailsAndTheNormalBallHasThem) {
    EXPECT_TRUE(play_->aliceRolledWithoutTrails);
    EXPECT_TRUE(play_->normalBallHasTrails);
}

}  // namespace
