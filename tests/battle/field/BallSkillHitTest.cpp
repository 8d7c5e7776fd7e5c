// An object whose own collider is tagged BallSkill touching an enemy of the shipping battle: the
// turn player's client sends one damage that is never critical, has no attribute and changes the
// enemy's state, with the plain hit mark; a guarded enemy shows the miss and the guard instead;
// an enemy that only balls can hit, or one in its invincible time, takes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "battle/BattleWorld.h"
#include "battle/EventTap.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/EnemyDamageRules.h"
#include "battle/field/FieldIds.h"
#include "battle/skill/SkillBaseController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "net/room/events/EventRecords.h"
#include "support/MasterFixtureLoader.h"

namespace battle_test {
namespace {

using Engine::Vector3;
using Ovani::AttributeID;
using Ovani::Battle::EnemyBaseController;

// A skill object of the field: nothing in the battle steps this kind, so it takes its own steps.
class BallSkillProbe final : public Ovani::SkillBaseController {
public:
    void FixedUpdate() override { FixedUpdateObject(static_cast<float>(kFrame) * 0.5f); }
};

TEST(BallSkillHit, AnObjectTaggedBallSkillHitsAnEnemyOnceWithThePlainRule) {
    struct Case {
        const char* what;
        bool guardFront, hitBallOnly, invincible;
        size_t damages, hitMarks, missMarks, guards;
    };
    const Case cases[] = {
        {"a plain hit", false, false, false, 1, 1, 0, 0},
        {"the enemy guards its front", true, false, false, 0, 0, 1, 1},
        {"only balls can hit the enemy", false, true, false, 0, 0, 0, 0},
        {"the enemy's invincible time", false, false, true, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleWorld battle;
        battle.Start();
        battle.Frames(3);
        battle.ForcePlay();
        auto* enemy = battle.Do([&]() -> EnemyBaseController* {
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
            battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {0, 0, 8}, {0, 180, 0}, 0, std::nullopt);
            const auto& enemies = battle.standIns->enemies->objects();
            auto* e = enemies.empty() ? nullptr : dynamic_cast<EnemyBaseController*>(enemies.back().get());
            if (e) {
                e->SetUp(100000, AttributeID::Green, 0, 0, {});
                e->maxlife = 100000;
            }
            return e;
        });
        ASSERT_NE(enemy, nullptr);
        battle.Frames(1);
        auto damages = battle.Do([&] { return EventTap<Ovani::EnemyDamageParameter>::On(Ovani::AppNetworkEventCode::EnemyDamage); });
        auto guards = battle.Do([&] { return EventTap<Ovani::DispGuardUIParameter>::On(Ovani::AppNetworkEventCode::DispGuardUI); });
        const size_t hitsBefore = battle.standIns->effects->Of(Ovani::EnemyDamageRules::Effects::Hit).size();
        const size_t missesBefore = battle.standIns->effects->Of(Ovani::EffectIDs::MissHit).size();
        battle.Do([&] {
            ASSERT_TRUE(enemy->isHit);
            enemy->isGuardFront = c.guardFront;
            enemy->isHitBallOnly = c.hitBallOnly;
            if (c.invincible) enemy->invincibleTimer = 5.0f;
            // In front of the enemy, which faces the players, and inside it.
            Engine::SceneObject* o = battle.world().Get<Engine::SceneManager>().GetActiveScene().CreateObject("ballskill");
            o->set_tag("BallSkill");
            o->set_layer(static_cast<int>(Ovani::LayerID::BallSkill));
            o->AddComponent<Engine::Rigidbody>()->isKinematic = true;
            o->AddComponent<Engine::SphereCollider>()->radius = 0.5f;
            auto* probe = o->AddComponent<BallSkillProbe>();
            probe->attackPower = 300;
            probe->attributeID = AttributeID::Red;
            probe->set_position({0, 0, 7.6f});
        });
        battle.Frames(10);
        ASSERT_EQ(damages->seen.size(), c.damages);
        EXPECT_EQ(battle.standIns->effects->Of(Ovani::EnemyDamageRules::Effects::Hit).size() - hitsBefore, c.hitMarks);
        EXPECT_EQ(battle.standIns->effects->Of(Ovani::EffectIDs::MissHit).size() - missesBefore, c.missMarks);
        EXPECT_EQ(guards->seen.size(), c.guards);
        if (c.damages == 0) continue;
        const Ovani::EnemyDamageParameter& d = damages->seen[0];
        EXPECT_EQ(d.Guid, enemy->guid());
        EXPECT_FALSE(d.IsCritical);
        // Its own attribute does not count: a red object on a green enemy is no weak hit.
        EXPECT_EQ(d.AttackAttributeId, static_cast<int32_t>(AttributeID::None));
        EXPECT_TRUE(d.IsAddBulletCount);
        EXPECT_EQ(d.DamageEffectType, static_cast<int32_t>(Ovani::DamageEffectType::None));
        EXPECT_TRUE(d.IsChangeDamage);
        EXPECT_TRUE(d.IsChangeDead);
        EXPECT_GE(d.Damage, 300);
        EXPECT_LT(d.Damage, 300 + 50);
        const auto* mark = battle.standIns->effects->Of(Ovani::EnemyDamageRules::Effects::Hit).back();
        EXPECT_NEAR(mark->position.z, (8.0f + 7.6f) * 0.5f, 1e-4f);
    }
}

}  // namespace
}  // namespace battle_test
