// The enemy base's event moves, marks and effects on a loaded battle: moves and escapes that
// end exactly at their target whatever the last frame's length, heals shown once as a sum,
// a damage flash that a second hit does not restart, the target markers' pool, the icons over
// the enemy, the flights of the revive effects and the boss attack positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/enemy/BossAttackPositionController.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/EnemyTurnSkillInfoIcons.h"
#include "battle/enemy/TargetMarkerController.h"
#include "battle/flow/BattleDigest.h"
#include "battle/field/ObjectManager.h"
#include "battle/standin/PresentationStandIns.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "support/MasterFixtureLoader.h"
#include "support/KeptLists.h"

namespace {

using battle_test::BattleWorld;
using Engine::Vector3;
using Ovani::ObjectState;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyFlags;
using Ovani::Battle::TargetMarkerController;

constexpr float kFrame = 1.0f / 30.0f;

class EnemyEventMarkers : public testing::Test {
protected:
    BattleWorld battle;
    EnemyBaseController* enemy = nullptr;

    void SetUp() override {
        battle.Start();
        battle.Frames(3);
        battle.Do([&] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle"); });
        enemy = Enter({0, 0, 4});
        ASSERT_NE(enemy, nullptr);
        ASSERT_TRUE(FramesUntil([&] { return enemy->IsState(ObjectState::Wait); }));
    }

    EnemyBaseController* Enter(const Vector3& at) {
        return battle.Do([&]() -> EnemyBaseController* {
            battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, at, {0, 180, 0}, 0, std::nullopt);
            const auto& list = battle.standIns->enemies->objects();
            auto* e = list.empty() ? nullptr : dynamic_cast<EnemyBaseController*>(list.back().get());
            if (e) {
                e->SetUp(100, Ovani::AttributeID::Red, 0, 0, {});
                e->Wait();
            }
            return e;
        });
    }

    bool FramesUntil(const std::function<bool()>& done, int most = 120) {
        for (int i = 0; i < most; ++i) {
            if (done()) return true;
            battle.Frames(1);
        }
        return done();
    }

    bool IsRegistered(const EnemyBaseController* e) const {
        for (const auto& ref : battle.standIns->enemies->objects()) {
            if (ref.get() == e) return true;
        }
        return false;
    }
};

// --- event moves -------------------------------------------------------------------------------

struct MoveCase {
    const char* name;
    float distance;
    // The object's time factor on the move's last frame (a frame that long).
    float lastFrameScale;
};

class EnemyEventMoves : public EnemyEventMarkers, public testing::WithParamInterface<MoveCase> {};

// A move ends exactly at its target and lets the enemy wait there, its appear place moved with
// it: a target within 0.9 x the frame's step ends on the first update without a step; a final
// frame three times as long as the others is clamped instead of passing the target (which a
// fixed step would do, the enemy then walking away for ever).
TEST_P(EnemyEventMoves, EndExactlyAtTheTargetAndWait) {
    const MoveCase c = GetParam();
    const float step = enemy->moveSpeedInTurnSkill * kFrame;
    const Vector3 start = enemy->position();
    const Vector3 target = start + Vector3(0, 0, c.distance * step);
    battle.Do([&] { enemy->StartEventMove(target, 0.0f); });
    ASSERT_TRUE(enemy->IsState(ObjectState::Event));
    int frames = 0;
    while (enemy->IsState(ObjectState::Event) && frames < 60) {
        const float left = (target - enemy->position()).magnitude();
        // The last frame runs long: from under one step left, three frames' worth at once.
        if (left < step && left > 0.0f) enemy->timeScale = c.lastFrameScale;
        battle.Frames(1);
        ++frames;
    }
    enemy->timeScale = 1.0f;
    // Within the first step it stays where it is.
    const Vector3 end = c.distance < 0.9f ? start : target;
    EXPECT_TRUE(enemy->IsState(ObjectState::Wait)) << c.name;
    EXPECT_EQ(enemy->position(), end) << c.name;
    EXPECT_EQ(enemy->appearPosition, end) << c.name;
    if (c.distance < 0.9f) {
        EXPECT_EQ(frames, 1) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EnemyEventMoves,
                         testing::Values(MoveCase{"within the first step", 0.5f, 1.0f}, MoveCase{"even steps", 4.0f, 1.0f},
                                         MoveCase{"a last frame three times as long", 3.75f, 3.0f}),
                         [](const auto& info) { return std::string(info.index == 0 ? "WithinFirstStep"
                                                                       : info.index == 1 ? "EvenSteps"
                                                                                         : "LongLastFrame"); });

// A turn skill's walk steps on each client's own clock and no barrier waits for it: the room's
// shared state leaves the walking enemy out (two clients passing a barrier a frame apart would
// hold it at two points of its way) and has it again, at its target, once it stands there.
TEST_F(EnemyEventMarkers, AWalkingEnemyIsLeftOutOfTheSharedStateUntilItStands) {
    const std::string guid = enemy->guid().ToString();
    const auto shared = [&] { return battle.Do([&] { return Ovani::Battle::SharedBattleState("check", *battle.director, battle.registry); }); };
    ASSERT_NE(shared().find(guid), std::string::npos) << "a standing enemy is compared";
    const Vector3 target = enemy->position() + Vector3(0, 0, 6 * enemy->moveSpeedInTurnSkill * kFrame);
    battle.Do([&] { enemy->StartEventMove(target, 0.0f); });
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(enemy->IsState(ObjectState::Event));
        EXPECT_EQ(shared().find(guid), std::string::npos) << "frame " << frame << " of the walk";
        battle.Frames(1);
    }
    ASSERT_TRUE(FramesUntil([&] { return enemy->IsState(ObjectState::Wait); }));
    EXPECT_NE(shared().find(guid), std::string::npos) << "the enemy stands again";
}

// An escape turns the enemy toward its way, and once there it ends its turn skill and leaves the
// field for good, though its turn is not over.
TEST_F(EnemyEventMarkers, AnEscapeTurnsAwayEndsItsTurnSkillAndRemovesTheEnemy) {
    const Vector3 target = enemy->position() + Vector3(6, 0, 0);
    battle.Do([&] {
        enemy->turnSkillMarks.Set(Ovani::Battle::TurnSkillMark::Escape);
        enemy->StartEventEscape(target, 0.0f);
    });
    ASSERT_TRUE(FramesUntil([&] { return !enemy->IsState(ObjectState::Event); }, 60));
    EXPECT_EQ(enemy->position(), target);
    EXPECT_FALSE(enemy->IsProcessingTurnSkill());
    EXPECT_TRUE(enemy->IsState(ObjectState::DisAppear));
    // It turned toward the way it went (+x; its last turn step may go a little past).
    EXPECT_EQ(enemy->eventMoveAddAngle, 0.0f);
    EXPECT_GT(enemy->forward().x, 0.5f);
    EXPECT_TRUE(FramesUntil([&] { return !IsRegistered(enemy); }, 90));
}

// While an enemy skill moves it, the enemy counts no turn attack down; back, it counts again.
TEST_F(EnemyEventMarkers, AMovingEnemyIsOffTheTurnAttackList) {
    auto& enemies = *battle.standIns->enemies;
    battle.Do([&] {
        Ovani::Table::EnemyTurnAttackInfo attack;
        attack.Param->EnemyTurnSkillTableID = 9201;  // a deck attack of the battle fixtures
        attack.Param->Interval = 1;
        attack.TargetGroupIndexes = std::vector<int32_t>{0};
        attack.GroupCount = 1;
        enemy->SetUp(100, Ovani::AttributeID::Red, 0, 0, OvaniTest::KeptAttacks({attack}));
        enemy->ReappearTurnAttack();
        enemy->StartEventMove(enemy->position() + Vector3(0, 0, 2), 0.0f);
    });
    EXPECT_TRUE(enemy->isOutOfTurnAttackList);
    const auto dueNow = [&] {
        return battle.Do([&] {
            // A list that held an enemy: the call leaves only this turn's in it.
            Ovani::BattlePorts::IEnemyTurnAttacks::Enemies due{enemy};
            enemies.UpdateTurnAttackDecCountEnemy(due);
            return due;
        });
    };
    EXPECT_TRUE(dueNow().empty());
    ASSERT_TRUE(FramesUntil([&] { return enemy->IsState(ObjectState::Wait); }, 30));
    EXPECT_FALSE(enemy->isOutOfTurnAttackList);
    EXPECT_EQ(dueNow().size(), 1u);
}

// --- heals, gauges and the flash ---------------------------------------------------------------

// Heals of 10, 20 and 30 within 0.1 s on an enemy missing 40 show one number, 60, the boss gauge
// gains the 40 really added, and the turn skill ends.
TEST_F(EnemyEventMarkers, HealsCloseTogetherShowOnceAndFeedTheBossGaugeWhatTheyAdded) {
    auto& ui = *battle.standIns->ui;
    battle.Do([&] {
        enemy->SetObjectBaseFlags(Ovani::Flag(Ovani::ObjectBaseFlags::DispBossGauge));
        enemy->life = 60;
        ui.calls.clear();
        enemy->HealLife(10, true);
    });
    battle.Frames(1);
    EXPECT_TRUE(enemy->IsProcessingTurnSkill());  // the enemies' turn waits for the number
    battle.Do([&] { enemy->HealLife(20, true); });
    battle.Do([&] { enemy->HealLife(30, true); });
    battle.Frames(6);
    std::vector<std::string> numbers;
    for (const auto& call : ui.calls) {
        if (call.rfind("CreateDamageNum(", 0) == 0) numbers.push_back(call);
    }
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_NE(numbers[0].find(",60,1)"), std::string::npos) << numbers[0];  // 60, shown as a heal
    EXPECT_EQ(ui.bossGaugeHeal, 40);
    EXPECT_EQ(enemy->life, 100);
    EXPECT_FALSE(enemy->IsProcessingTurnSkill());
    EXPECT_FALSE(enemy->isStartTotalAddedLifeDisp);
}

// A boss hiding its gauge keeps the gauge as it was while its life drops; others show theirs.
TEST_F(EnemyEventMarkers, AHiddenBossGaugeKeepsItsLife) {
    battle.Do([&] { enemy->AddLifeGauge(); });
    auto* gauge = dynamic_cast<Ovani::Battle::LifeGaugeRecord*>(enemy->lifeGaugeItemController);
    ASSERT_NE(gauge, nullptr);
    battle.Do([&] {
        enemy->SetEnemyFlags(EnemyFlags::HpGuageHideBoss);
        enemy->life = 40;
        enemy->DispLifeGauge();
    });
    EXPECT_EQ(gauge->life, 100);
    battle.Do([&] {
        enemy->ClearEnemyFlags(EnemyFlags::HpGuageHideBoss);
        enemy->DispLifeGauge();
    });
    EXPECT_EQ(gauge->life, 40);
}

// A second flash during a running one does not restart it: the first ends at its own time, and
// the add colour fades from the damage colour to black.
TEST_F(EnemyEventMarkers, ASecondDamageFlashDoesNotRestartTheFirst) {
    auto& enemies = *battle.standIns->enemies;
    battle.Do([&] {
        enemies.damageColor = Engine::Color(1, 0, 0, 1);
        enemy->InitDamageColor(0.5f);
    });
    battle.Frames(1);
    EXPECT_GT(enemy->materialAddColor.r, 0.5f);
    battle.Frames(6);  // 0.23 s in
    battle.Do([&] { enemy->InitDamageColor(0.5f); });
    EXPECT_EQ(enemy->damageColorFlashes, 1);
    battle.Frames(9);  // 0.53 s: the first flash is over
    EXPECT_FALSE(enemy->damageFlashTimer.has_value());
    EXPECT_EQ(enemy->materialAddColor.r, 0.0f);
    // Without a duration it takes the manager's.
    battle.Do([&] {
        enemies.damageColorTime = 2.0f;
        enemy->InitDamageColor(0.0f);
    });
    EXPECT_FLOAT_EQ(enemy->damageFlashTimer->length, 2.0f);
}

// --- target markers and icons ------------------------------------------------------------------

// A target takes one marker however often it is asked; markers lie under their enemy; the pool
// grows to three for three targets and hands an idle one to the next.
TEST_F(EnemyEventMarkers, TargetMarkersComeFromAPoolOnePerTarget) {
    auto& enemies = *battle.standIns->enemies;
    EnemyBaseController* second = Enter({3, 0, 4});
    EnemyBaseController* third = Enter({-3, 0, 4});
    ASSERT_TRUE(second && third);
    battle.Do([&] {
        for (EnemyBaseController* e : {enemy, second, third}) {
            e->SetEnemyFlags(EnemyFlags::WaveClearTarget);
            e->SetTargetMarker();
        }
        enemy->SetTargetMarker();
    });
    ASSERT_EQ(enemies.targetMarkerLists.size(), 3u);
    EXPECT_EQ(enemies.targetMarkers.size(), 3u);
    battle.Frames(1);
    Engine::Transform* marker = enemy->targetMarkerController->sceneObject()->transform();
    EXPECT_EQ(marker->position(), Vector3(enemy->position().x, 0.1f, enemy->position().z));

    TargetMarkerController* handedBack = second->targetMarkerController.get();
    battle.Do([&] {
        second->RemoveTargetMarker();
        third->RemoveTargetMarker();
    });
    EXPECT_FALSE(handedBack->sceneObject()->activeSelf());
    EnemyBaseController* fourth = Enter({0, 0, 8});
    battle.Do([&] {
        fourth->SetEnemyFlags(EnemyFlags::WaveClearTarget);
        fourth->SetTargetMarker();
    });
    EXPECT_EQ(enemies.targetMarkerLists.size(), 3u);
    ASSERT_NE(fourth->targetMarkerController.get(), nullptr);
    EXPECT_TRUE(fourth->targetMarkerController->sceneObject()->activeSelf());
    EXPECT_NE(fourth->targetMarkerController.get(), enemy->targetMarkerController.get());

    // Hidden all together (the union vorch's cut-in), and back.
    battle.Do([&] { enemies.SetActiveTargetMakerAll(false); });
    EXPECT_FALSE(enemy->targetMarkerController->sceneObject()->activeSelf());
    battle.Do([&] { enemies.SetActiveTargetMakerAll(true); });
    EXPECT_TRUE(enemy->targetMarkerController->sceneObject()->activeSelf());
}

// The attention icon stands at the manager's offset (the enemy has none of its own), follows the
// enemy and goes back to the screen as the enemy dies.
TEST_F(EnemyEventMarkers, TheAttentionIconFollowsTheEnemyUntilItDies) {
    auto& ui = *battle.standIns->ui;
    battle.Do([&] { enemy->PlayTurnSkillStandbyEffect(); });
    battle.Do([&] { enemy->PlayTurnSkillStandbyEffect(); });
    ASSERT_EQ(ui.attentionIcons.size(), 1u);
    EXPECT_TRUE(ui.attentionIcons[0]->visible);
    EXPECT_EQ(ui.attentionIcons[0]->position, enemy->position() + Vector3(-0.5f, 0, 2.5f));
    EXPECT_EQ(enemy->AttentionIconScale(), Vector3(0.5f, 0.5f, 0.5f));
    battle.Do([&] { enemy->transform()->set_position({1, 0, 6}); });
    battle.Frames(1);
    EXPECT_EQ(ui.attentionIcons[0]->position, Vector3(0.5f, 0, 8.5f));
    battle.Do([&] { enemy->Dead(500, Vector3()); });
    EXPECT_TRUE(ui.attentionIcons.empty());
    EXPECT_EQ(enemy->attentionIconController, nullptr);
}

// --- flying effects ----------------------------------------------------------------------------

// The revive effect flies from the enemy up an arc to its target and is given back, and its aura
// stays there; a group revive's flies from the turn-skill locator, and its aura goes 0.5 s later.
TEST_F(EnemyEventMarkers, ReviveEffectsFlyAlongAnArcToTheirTarget) {
    auto& fx = *battle.standIns->effects;
    const Vector3 target(4, 0, 0);
    battle.Do([&] { enemy->EmitReviveEffect(target); });
    auto flying = fx.Of(static_cast<Ovani::EffectID>(59));
    ASSERT_EQ(flying.size(), 1u);
    battle.Frames(15);  // half way: above the straight way
    EXPECT_GT(flying[0]->position.y, 4.0f);
    battle.Frames(20);
    EXPECT_EQ(flying[0]->position, target);
    EXPECT_TRUE(flying[0]->destroyed);
    auto auras = fx.Of(static_cast<Ovani::EffectID>(60));
    ASSERT_EQ(auras.size(), 1u);
    EXPECT_EQ(auras[0]->position, target);
    EXPECT_EQ(auras[0]->layer, "TransparentFX");
    EXPECT_FALSE(auras[0]->destroyed);

    battle.Do([&] {
        enemy->LocatorTurnSkill = Vector3(0, 2, 0);
        enemy->LocatorTurnSkillDelayTime = 0.2f;
        enemy->EmitReviveEffect(target, EnemyBaseController::LocatorType::TurnSkill);
    });
    EXPECT_EQ(fx.Of(static_cast<Ovani::EffectID>(59)).size(), 1u);  // not before its delay
    battle.Frames(8);
    flying = fx.Of(static_cast<Ovani::EffectID>(59));
    ASSERT_EQ(flying.size(), 2u);
    battle.Frames(35);
    auras = fx.Of(static_cast<Ovani::EffectID>(60));
    ASSERT_EQ(auras.size(), 2u);
    EXPECT_FALSE(auras[1]->destroyed);
    battle.Frames(18);
    EXPECT_TRUE(auras[1]->destroyed);
}

// --- boss attack positions ---------------------------------------------------------------------

// Points are drawn without repeats; asking for more than there are gives them all.
TEST_F(EnemyEventMarkers, BossAttackPositionsAreDistinctAndNeverOverdrawn) {
    battle.Do([&] {
        auto& scene = battle.world().Get<Engine::SceneManager>().GetActiveScene();
        Engine::SceneObject* holder = scene.CreateObject("BossAttackPositions");
        holder->SetActive(false);
        Engine::SceneObject* root = holder->CreateChild("Root");
        for (int i = 0; i < 3; ++i) root->CreateChild("Point");
        auto* positions = holder->AddComponent<Ovani::Battle::BossAttackPositionController>();
        positions->positionRoot = root;
        holder->SetActive(true);
        EXPECT_FALSE(root->activeSelf());
        ASSERT_EQ(positions->positionArray.size(), 4u);
        Engine::Random random(7);
        const auto two = positions->GetPositionArray(2, random);
        ASSERT_EQ(two.size(), 2u);
        EXPECT_NE(two[0], two[1]);
        const auto all = positions->GetPositionArray(9, random);
        EXPECT_EQ(std::set<Engine::Transform*>(all.begin(), all.end()).size(), 4u);
        EXPECT_TRUE(positions->GetPositionArray(-1, random).empty());
    });
}

}  // namespace

namespace {

// The dialog's picture of a turn skill: its icon's, else entry 0's; a missing info row reads
// "未設定" and shows entry 0.
TEST(EnemyTurnSkillInfoIcons, AnIconTheTableLacksShowsEntryZero) {
    Engine::World world;
    Engine::World::Scope scope(world);
    OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/tables");  // infos 1 and 2, both of icon 1
    const auto table = [](std::vector<uint32_t> ids) {
        auto t = std::make_shared<Ovani::EnemyTurnSkillInfoIconResourceTable>("icons");
        t->list.Edit([&](auto& items) {
            for (uint32_t id : ids) {
                Ovani::EnemyTurnSkillInfoIconResourceTableEntity e;
                e.id = id;
                e.ImageSprite = Engine::AssetReference("icon" + std::to_string(id));
                items.push_back(e);
            }
        });
        return t;
    };
    const auto withIcon = table({0, 1}), withoutIcon = table({0, 5});
    struct Case {
        uint32_t info;
        std::shared_ptr<const Ovani::EnemyTurnSkillInfoIconResourceTable> icons;
        const char* name;
        const char* picture;
    } cases[] = {
        {1, withIcon, "Name 1", "icon1"},
        {1, withoutIcon, "Name 1", "icon0"},
        {99, withIcon, "未設定", "icon0"},
        {2, nullptr, "Name 2", ""},
    };
    for (const Case& c : cases) {
        const auto shown = Ovani::Battle::DescribeEnemyTurnSkillInfo(c.info, c.icons);
        EXPECT_EQ(shown.name, c.name) << c.info;
        EXPECT_EQ(shown.ImageKey(), c.picture) << c.info;
    }
    EXPECT_EQ(Ovani::Battle::DescribeEnemyTurnSkillInfo(99, withIcon).description, "未設定");
}

}  // namespace
