// Contacts as the ball meets them on the stand-in stage: the back line, obstacles, and a
// bullet resting in enemies; and the base movement of a slowed object.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/EventTap.h"
#include "battle/actuator/BulletPoisonFloorController.h"
#include "battle/actuator/BulletUnionVorchController.h"
#include "battle/actuator/BulletWallHitSpreadBulletController.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/FieldIds.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "battle/standin/StageStandIn.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/events/EventRecords.h"

namespace battle_test {
namespace {

using Engine::Vector3;
using Ovani::BallBaseController;
using Ovani::ObjectBaseController;
using Ovani::ObjectID;
using Ovani::ObjectTypeID;
using Ovani::ObstacleID;
using Ovani::ObstacleTriggerParameter;
using Ovani::Battle::ObstacleStandIn;
using Ovani::Battle::StageStandIn;

class Contacts : public ::testing::Test {
protected:
    void SetUp() override {
        battle.Start();
        battle.Frames(2);
        battle.ForcePlay();
        battle.Do([&] {
            triggers = EventTap<ObstacleTriggerParameter>::On(Ovani::AppNetworkEventCode::ObstacleTrigger);
            misses = EventTap<Engine::Guid>::On(Ovani::AppNetworkEventCode::MissJudgeDamage);
        });
    }
    ObstacleStandIn* Obstacle(ObjectID id, const Vector3& at) {
        return battle.Do([&]() -> ObstacleStandIn* {
            battle.registry->Entry(id, ObjectTypeID::Placement, at, {0, 0, 0}, 0, std::nullopt);
            return dynamic_cast<ObstacleStandIn*>(battle.registry->lists().back().get());
        });
    }
    // Flies a fresh ball from `from` at `yaw` for `frames`, then takes it off the field.
    void Fly(const Vector3& from, float yaw, int frames = 20) {
        BallBaseController* ball = battle.EnterBall(from, yaw, 60000, 16.0f);
        ASSERT_NE(ball, nullptr);
        battle.Frames(frames);
        battle.Do([&] { battle.balls->DestroyAll(); });
        battle.Frames(1);
    }
    size_t MissEffects() const { return battle.standIns->effects->Of(Ovani::EffectIDs::MissHit).size(); }

    BattleWorld battle;
    std::shared_ptr<EventTap<ObstacleTriggerParameter>> triggers;
    std::shared_ptr<EventTap<Engine::Guid>> misses;
};

TEST_F(Contacts, TheBackLine) {
    const float nearLine = StageStandIn::kBackLineZ + 1.0f;
    struct Case {
        const char* what;
        int safeCount;      // of the damage wall; 0: the back line has none
        float yaw;          // 180: toward the players
        float startZ;
        size_t missEffects; // misses judged (over three balls)
        size_t damages;     // miss damages sent
    };
    const Case cases[] = {
        {"toward the players, safe count 1", 1, 180.0f, nearLine, 3, 3},
        {"from the third on, safe count 3", 3, 180.0f, nearLine, 1, 1},
        // Started inside the line, moving away: no miss.
        {"moving away", 1, 0.0f, StageStandIn::kBackLineZ + 0.1f, 0, 0},
        // Kept: without a damage wall the miss is judged, and costs nothing.
        {"no damage wall", 0, 180.0f, nearLine, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t effectsBefore = MissEffects();
        misses->seen.clear();
        auto& background = *battle.standIns->background;
        battle.Do([&] {
            if (c.safeCount > 0) {
                background.damageWall->safeCount = c.safeCount;
            } else {
                Engine::DestroyImmediate(background.damageWall.get());
            }
        });
        for (int i = 0; i < 3; ++i) Fly({0, 0, c.startZ}, c.yaw);
        EXPECT_EQ(MissEffects() - effectsBefore, c.missEffects);
        EXPECT_EQ(misses->seen.size(), c.damages);
        battle.Do([&] {
            if (!background.damageWall.get()) {
                background.damageWall = background.backLine->AddComponent<Ovani::Battle::BGDamageWallStandIn>();
            }
        });
    }
}

TEST_F(Contacts, Obstacles) {
    struct Case {
        const char* what;
        ObjectID id;
        bool resistant;
        ObstacleID reported;
        bool reportedResist;
        bool inWarpHole;  // the ball's flag afterwards
    };
    const Case cases[] = {
        {"warp hole", Ovani::ObjectIDs::Obstacle_WarpHole, false, ObstacleID::WarpHole, false, true},
        {"warp hole, resistant", Ovani::ObjectIDs::Obstacle_WarpHole, true, ObstacleID::WarpHole, true, false},
        {"radial wind", Ovani::ObjectIDs::Obstacle_WindZoneRadial, false, ObstacleID::WindZoneRadial, false, false},
        // Kept: the directional zone goes out as the radial one too.
        {"directional wind", Ovani::ObjectIDs::Obstacle_WindZoneDirectional, false, ObstacleID::WindZoneRadial, false, false},
        {"spike", Ovani::ObjectIDs::Obstacle_Spike, false, ObstacleID::Spike, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObstacleStandIn* obstacle = Obstacle(c.id, {0, 0, 0});
        ASSERT_NE(obstacle, nullptr);
        obstacle->resistant = c.resistant;
        triggers->seen.clear();
        BallBaseController* ball = battle.EnterBall({0, 0, -3}, 0.0f, 60000, 16.0f);
        ASSERT_NE(ball, nullptr);
        bool sawWarpFlag = false;
        for (int i = 0; i < 8; ++i) {
            battle.Frames(1);
            sawWarpFlag = sawWarpFlag || ball->InWarpHole();
        }
        ASSERT_FALSE(triggers->seen.empty());
        EXPECT_EQ(triggers->seen.front().ObstacleId, static_cast<int32_t>(c.reported));
        EXPECT_EQ(triggers->seen.front().IsResist, c.reportedResist);
        EXPECT_EQ(triggers->seen.front().ObstacleGuid, obstacle->guid());
        EXPECT_EQ(sawWarpFlag, c.inWarpHole);
        if (c.id == Ovani::ObjectIDs::Obstacle_WarpHole && !c.resistant) {
            // Kept: with no other hole to go to, the warp goes to the middle of the field.
            EXPECT_EQ(triggers->seen.front().Position, Vector3());
        }
        battle.Do([&] {
            battle.balls->DestroyAll();
            battle.registry->Remove(obstacle);
        });
        battle.Frames(1);
    }
}

// A multistage bullet resting in two enemies hits each at most once per half second, each
// enemy on its own clock, though its collider goes off and on every other step.
TEST_F(Contacts, AMultistageBulletHitsEachEnemyOncePerInterval) {
    battle.Do([&] {
        battle.registry->Entry(battle_test::RecordingIDs::Enemy, ObjectTypeID::Enemy, {0, 0, 0}, {0, 0, 0}, 0, std::nullopt);
    });
    battle.Frames(9);  // the second enemy comes later, so the two clocks differ
    battle.Do([&] {
        battle.registry->Entry(battle_test::RecordingIDs::Enemy, ObjectTypeID::Enemy, {0.6f, 0, 0}, {0, 0, 0}, 0, std::nullopt);
    });
    auto* bullet = battle.Do([&] {
        battle.registry->Entry(battle_test::RecordingIDs::Bullet, ObjectTypeID::Bullet, {0.3f, 0, 0}, {0, 0, 0}, 0, std::nullopt);
        return dynamic_cast<battle_test::RecordingBullet*>(battle.registry->lists().back().get());
    });
    ASSERT_NE(bullet, nullptr);
    bullet->multistageHitInterval = 0.5f;
    battle.Frames(60);  // two seconds
    std::map<int, std::vector<double>> byEnemy;
    for (const auto& h : bullet->hits) byEnemy[h.enemy].push_back(h.time);
    ASSERT_EQ(byEnemy.size(), 2u);
    for (const auto& [enemy, times] : byEnemy) {
        EXPECT_GE(times.size(), 3u) << enemy;
        EXPECT_LE(times.size(), 4u) << enemy;
        for (size_t i = 1; i < times.size(); ++i) {
            EXPECT_GE(times[i] - times[i - 1], 0.5 - 1e-6) << enemy;
            // Again soon after: the interval's routine ends a frame after its time is up, and the
            // next fresh enter follows within a frame.
            EXPECT_LE(times[i] - times[i - 1], 0.5 + 3.0 / 30.0 + 1e-6) << enemy;
        }
    }
}

// A bullet resting in an enemy hits it on the enter, then on a staying contact only while it is
// set to judge one: once, and the setting is taken back.
TEST_F(Contacts, ABulletRestingInAnEnemyHitsAgainOnlyWhenSetToJudge) {
    battle.Do([&] {
        battle.registry->Entry(battle_test::RecordingIDs::Enemy, ObjectTypeID::Enemy, {0, 0, 0}, {0, 0, 0}, 0, std::nullopt);
        battle.registry->Entry(battle_test::RecordingIDs::Bullet, ObjectTypeID::Bullet, {0.3f, 0, 0}, {0, 0, 0}, 0, std::nullopt);
    });
    auto* bullet = battle.Do(
        [&] { return dynamic_cast<battle_test::RecordingBullet*>(battle.registry->lists().back().get()); });
    ASSERT_NE(bullet, nullptr);
    battle.Frames(10);
    ASSERT_EQ(bullet->hits.size(), 1u);
    battle.Frames(10);
    EXPECT_EQ(bullet->hits.size(), 1u);  // resting, not judging
    battle.Do([&] { bullet->set_IsJudgeCollision(true); });
    battle.Frames(2);
    EXPECT_EQ(bullet->hits.size(), 2u);
    EXPECT_FALSE(battle.Do([&] { return bullet->IsJudgeCollision(); }));
    battle.Frames(10);
    EXPECT_EQ(bullet->hits.size(), 2u);
}

// The add force changes the speed of an object unless it is slowed; the heading is updated either way.
TEST_F(Contacts, UpdateSpeedLeavesASlowObjectsSpeedPower) {
    BallBaseController* ball = battle.EnterBall({0, 0, 0}, 180.0f, 60000, 10.0f);
    ASSERT_NE(ball, nullptr);
    battle.Frames(1);
    battle.Do([&] { battle.balls->PausedAll(); });  // keep the loop's own steps out of it
    for (bool slow : {false, true}) {
        battle.Do([&] {
            battle.balls->addForce = Vector3(0, 0, -6.0f);
            ball->SettingObjectBaseFlags(Ovani::Flag(Ovani::ObjectBaseFlags::Slow), slow);
            ball->speedPower = 10.0f;
            ball->UpdateSpeedNormal(1.0f / 60.0f);
            ball->UpdateSpeed(1.0f / 60.0f);
        });
        EXPECT_FLOAT_EQ(ball->addForceValue, -0.1f) << slow;
        EXPECT_FLOAT_EQ(ball->speedPower, slow ? 10.0f : 9.9f) << slow;
        EXPECT_NEAR(ball->speed.magnitude(), ball->speedPower / 60.0f, 1e-6f) << slow;
        EXPECT_LT(ball->speed.z, 0.0f);
    }
    // A speed power driven below zero stops the ball and turns it toward the players.
    battle.Do([&] {
        ball->SettingObjectBaseFlags(Ovani::Flag(Ovani::ObjectBaseFlags::Slow), false);
        ball->speedPower = 0.05f;
        ball->UpdateSpeed(1.0f / 60.0f);
    });
    EXPECT_EQ(ball->speedPower, 0.0f);
    EXPECT_NEAR(battle.Do([&] { return ball->transform()->eulerAngles().y; }), 180.0f, 1e-3f);
}

// The stays a bullet takes: an enemy's only where its kind judges a hit on what it rests in
// (the union vorch's strike, and the stand-in, which tests set to judge), a laser wall's always
// (its hook hears them), no trigger's. The collision world sends no other.
TEST_F(Contacts, OnlyAKindThatJudgesStayingHitsTakesAnEnemysStays) {
    struct Row {
        const char* kind;
        std::function<ObjectBaseController*(Engine::SceneObject&)> make;
        bool enemy;
    };
    const Row rows[] = {
        {"poison floor", [](Engine::SceneObject& o) { return o.AddComponent<Ovani::BulletPoisonFloorController>(); }, false},
        {"wall-hit spread", [](Engine::SceneObject& o) { return o.AddComponent<Ovani::BulletWallHitSpreadBulletController>(); }, false},
        {"union vorch", [](Engine::SceneObject& o) { return o.AddComponent<Ovani::BulletUnionVorchController>(); }, true},
        {"stand-in", [](Engine::SceneObject& o) { return o.AddComponent<battle_test::RecordingBullet>(); }, true},
    };
    for (const Row& row : rows) {
        battle.Do([&] {
            Engine::SceneObject* o = Engine::SceneObject::Create(row.kind);
            ObjectBaseController* bullet = row.make(*o);
            ASSERT_NE(bullet, nullptr) << row.kind;
            EXPECT_EQ(bullet->TakesStays("Enemy", false), row.enemy) << row.kind;
            EXPECT_TRUE(bullet->TakesStays("LaserWall", false)) << row.kind;
            EXPECT_FALSE(bullet->TakesStays("Wall", false)) << row.kind;
            EXPECT_FALSE(bullet->TakesStays("Enemy", true)) << row.kind;
        });
    }
}

// The look-ahead ray passes through the walls a bullet's resource makes: a wall belongs to the
// field object of its collider's body (the nearest object with a Rigidbody, from the collider's
// own up) when that object has one, else to the nearest field object from the collider's own
// object up, past the body if need be. Each wall here sits in its own hierarchy along the ray,
// high above the stage's own walls.
TEST(LookAheadCasts, TheWallRayPassesTheWallsOfBulletsByTheirFieldObjects) {
    BattleWorld battle;
    battle.Start();
    battle.Frames(2);
    const std::vector<std::string> kept = battle.Do([&] {
        const int wall = Engine::LayerMask::NameToLayer("Wall");
        float z = 2.0f;
        // A wall collider at the bottom of a chain of objects, the first one at the ray's next
        // stop; each level may have a field object of a type and a body.
        struct Level {
            std::optional<ObjectTypeID> field;
            bool body;
        };
        const auto chain = [&](const std::string& name, std::vector<Level> levels) {
            Engine::SceneObject* o = Engine::SceneObject::Create(name + "0");
            o->transform()->set_position(Vector3(0, 100, z));
            z += 2.0f;
            for (size_t i = 0; i < levels.size(); ++i) {
                if (i > 0) o = o->CreateChild(name + std::to_string(i));
                if (levels[i].field) o->AddComponent<ObjectBaseController>()->objectTypeID = *levels[i].field;
                if (levels[i].body) o->AddComponent<Engine::Rigidbody>();
            }
            o->set_layer(wall);
            o->AddComponent<Engine::BoxCollider>()->size = Vector3(1, 1, 0.2f);
        };
        const ObjectTypeID bullet = ObjectTypeID::Bullet, enemy = ObjectTypeID::Enemy;
        chain("own", {{bullet, false}});
        chain("above", {{bullet, false}, {std::nullopt, false}});
        chain("pastBody", {{bullet, false}, {std::nullopt, true}, {std::nullopt, false}});
        chain("bodyWins", {{bullet, true}, {enemy, false}});
        chain("bodyKeeps", {{enemy, true}, {bullet, false}});
        chain("belowBody", {{std::nullopt, true}, {bullet, false}});
        chain("bodyOwn", {{bullet, true}});
        chain("plain", {{std::nullopt, false}});
        chain("enemyAbove", {{enemy, false}, {std::nullopt, true}});
        Engine::SceneObject* from = Engine::SceneObject::Create("caster");
        auto* caster = from->AddComponent<ObjectBaseController>();
        std::vector<std::string> names;
        for (const Engine::RaycastHit& h : caster->GetRaycastHitWallList(Vector3(0, 100, 0), 100)) {
            names.push_back(h.collider->sceneObject()->root()->name());
        }
        return names;
    });
    EXPECT_EQ(kept, (std::vector<std::string>{"bodyKeeps0", "plain0", "enemyAbove0"}));
}

}  // namespace
// Every contact reads the colliders' tags: each name reads back as its id, and anything else
// (a near miss in case, length or spelling) is no tag.
TEST(ColliderTags, EachNameReadsBackAndNothingElse) {
    using Ovani::ColliderTagID;
    for (int id = -1; id <= 15; ++id) {
        const auto tag = static_cast<ColliderTagID>(id);
        const std::string_view name = Ovani::ColliderTagName(tag);
        ASSERT_FALSE(name.empty()) << id;
        EXPECT_EQ(Ovani::ParseColliderTag(name), tag) << name;
        EXPECT_EQ(Ovani::ParseColliderTag(std::string(name) + "s"), std::nullopt) << name;
        EXPECT_EQ(Ovani::ParseColliderTag(name.substr(0, name.size() - 1)), std::nullopt) << name;
        std::string lower(name);
        lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
        EXPECT_EQ(Ovani::ParseColliderTag(lower), std::nullopt) << name;
        std::string lastChanged(name);
        lastChanged.back() = '_';
        EXPECT_EQ(Ovani::ParseColliderTag(lastChanged), std::nullopt) << name;
    }
    for (const std::string_view other : {"", "B", "Bass", "Bell", "Wal", "Untagged", "MainCamera", "Respawn"}) {
        EXPECT_EQ(Ovani::ParseColliderTag(other), std::nullopt) << other;
    }
}

}  // namespace battle_test
