// The balls' presentation in a battle built the shipping way: the ball manager's back point, each
// ball's marker effect under its visible part (glowing toward the far end, gone when the ball
// goes back to its pool), and the game camera framing a ball made during play from the next
// frame of play on.
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "battle/standin/PresentationStandIns.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace {

using battle_test::BattleWorld;
using Engine::Vector3;
using Ovani::BallBaseController;
using Ovani::BallManager;

TEST(BallPresentation, TheBackPointStandsWhereTheServedBallWaits) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(2);
    battle.Do([&] {
        BallManager* balls = BallManager::Instance();
        ASSERT_NE(balls->ballBackPositionController.get(), nullptr);
        EXPECT_EQ(balls->ballBackPositionController->sceneObject()->parent(), balls->sceneObject());
        const Vector3 back = balls->GetBallBackPosition();
        const Vector3 home = balls->transform()->position() + Vector3(0.0f, 0.0f, 1.2167f);
        EXPECT_NEAR(back.x, home.x, 1e-5f);
        EXPECT_NEAR(back.z, home.z, 1e-5f);
    });
}

TEST(BallPresentation, TheMarkerGlowsTowardTheFarEndInTheBallsBlinkColourAndGoesWithTheBall) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(2);
    BallBaseController* ball = battle.EnterBall({0, 0, -5}, 0.0f, 20000, 0.0f, Ovani::ObjectState::Wait);
    ASSERT_NE(ball, nullptr);
    battle.Do([&] {
        Engine::SceneObject* marker = ball->markerEffect.get();
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->parent(), ball->parentRoot.get());
        EXPECT_EQ(marker->layer(), Engine::LayerMask::NameToLayer("TransparentFX"));
        auto* glow = marker->GetComponent<Engine::ParticleSystem>();
        ASSERT_NE(glow, nullptr);
        EXPECT_FALSE(glow->isPlaying());
        if (const auto* entry = BallManager::Instance()->GetColorTable(ball->attributeID)) {
            EXPECT_EQ(glow->main.startColor, entry->BeginBlinkColor);
        }
        // Halfway between where it begins and where it is full, the marker glows at half size;
        // short of its beginning it is out.
        const struct { float z; Vector3 scale; bool playing; } rows[] = {
            {2.5f, {0.5f, 0.5f, 1.0f}, true}, {4.0f, {1.0f, 1.0f, 1.0f}, true}, {1.9f, {0.0f, 0.0f, 1.0f}, false}};
        for (const auto& r : rows) {
            ball->transform()->set_position({0.0f, 0.0f, r.z});
            ball->UpdateMarker();
            EXPECT_EQ(marker->transform()->localScale(), r.scale) << r.z;
            EXPECT_EQ(glow->isPlaying(), r.playing) << r.z;
        }
        ball->Release();
        EXPECT_EQ(ball->markerEffect.get(), nullptr);
        // It waits under the ball, out of sight and put out, and is the one the ball shows again
        // when it is used next: no new marker is made for each serve.
        EXPECT_EQ(marker->parent(), ball->parentRoot.get());
        EXPECT_FALSE(marker->activeSelf());
        EXPECT_EQ(glow->particleCount(), 0);
        ball->Initialize();
        EXPECT_EQ(ball->markerEffect.get(), marker);
        EXPECT_TRUE(marker->activeSelf());
        EXPECT_FALSE(glow->isPlaying());
        EXPECT_EQ(marker->layer(), Engine::LayerMask::NameToLayer("TransparentFX"));
        EXPECT_EQ(marker->transform()->localScale(), Vector3(0.0f, 0.0f, 1.0f));
    });
}

// The template's glow comes and goes with the ball: shown with it, hidden with it, and put out
// when the ball vanishes at its end while the ball itself stays for its dead time.
TEST(BallPresentation, TheGlowIsShownWithTheBallAndPutOutWhenItHidesOrVanishes) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(2);
    battle.ForcePlay();
    BallBaseController* ball = battle.EnterBall({0, 0, -5}, 0.0f, 20000, 0.0f, Ovani::ObjectState::Wait);
    ASSERT_NE(ball, nullptr);
    Engine::SceneObject* glow = battle.Do([&]() -> Engine::SceneObject* {
        return ball->stopHideObjectList.size() == 1 ? ball->stopHideObjectList.front().get() : nullptr;
    });
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->parent(), ball->sceneObject());
    EXPECT_TRUE(glow->activeSelf());
    battle.Do([&] { ball->Hide(); });
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_FALSE(ball->sceneObject()->activeSelf());
    battle.Do([&] { ball->Show(); });
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_TRUE(ball->sceneObject()->activeSelf());
    battle.Do([&] { ball->SetDead(); });
    battle.Frames(1);
    EXPECT_TRUE(ball->IsState(Ovani::ObjectState::Dead));
    EXPECT_TRUE(ball->sceneObject()->activeSelf()) << "the ball stays for its dead time";
    EXPECT_FALSE(glow->activeSelf()) << "its glow is out from the vanish on";
}

TEST(BallPresentation, ABallMadeInPlayIsFramedFromTheNextFrameOfPlay) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(2);
    // Made outside play, the ball asks nothing of the camera.
    BallBaseController* first = battle.EnterBall({0, 0, -5}, 0.0f, 20000, 0.0f, Ovani::ObjectState::Wait);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(battle.director->isUpdateCameraTarget);
    battle.ForcePlay();
    battle.Frames(1);
    auto& cameras = *battle.standIns->cameras;
    BallBaseController* second = battle.EnterBall({1, 0, -5}, 0.0f, 20000, 0.0f, Ovani::ObjectState::Wait);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(battle.director->isUpdateCameraTarget);
    battle.Frames(1);
    EXPECT_FALSE(battle.director->isUpdateCameraTarget);
    battle.Do([&] {
        // The turn character first when it stands on the field (the opening test sees it there),
        // then both balls.
        auto* players = Ovani::PlayerManager::Instance();
        const auto* player = players ? players->MyPlayerController() : nullptr;
        const size_t at = player ? 1 : 0;
        ASSERT_EQ(cameras.targets.size(), at + 2);
        if (player) {
            EXPECT_EQ(cameras.targets[0].get(), player->transformCache());
        }
        EXPECT_EQ(cameras.targets[at].get(), first->transformCache());
        EXPECT_EQ(cameras.targets[at + 1].get(), second->transformCache());
    });
    // Nothing more to frame: the camera keeps its targets.
    const int updates = cameras.targetUpdates;
    battle.Frames(2);
    EXPECT_EQ(cameras.targetUpdates, updates);
}

}  // namespace
