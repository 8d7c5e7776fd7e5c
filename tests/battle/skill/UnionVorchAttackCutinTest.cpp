// The union vorch's attack cut-in as the battle's template makes it: the attack ball's arc from
// the character to the impact point, its landing, and the colour layers of the ball and of its
// launch flash (an attribute that is not a colour shows the base effect alone).
#include <gtest/gtest.h>

#include "battle/BattleWorld.h"
#include "battle/flow/GameManager.h"
#include "battle/skill/TeamSkillEffectIds.h"
#include "battle/skill/UnionVorchAttackCutinController.h"
#include "battle/skill/UnionVorchCutinCameraSupporter.h"
#include "engine/render/Graphics.h"

namespace attack_cutin_test {

using Ovani::AttributeID;
using Ovani::Battle::EffectRecorder;
using Ovani::Battle::UnionVorchAttackCutinController;
namespace FX = Ovani::Battle::TeamSkillEffects;

UnionVorchAttackCutinController* AttackCutin(battle_test::BattleSetup& s) {
    Engine::SceneObject* o = s.director->presentationObjects[static_cast<size_t>(Ovani::GameManager::Presentation::TeamSkillAttackCutin)].get();
    return o ? o->GetComponent<UnionVorchAttackCutinController>() : nullptr;
}

const EffectRecorder::Effect* Only(const EffectRecorder& effects, Ovani::EffectID id) {
    const auto all = effects.Of(id);
    return all.size() == 1 ? all[0] : nullptr;
}

Ovani::EffectID Layer(Ovani::EffectID base, AttributeID a) { return Ovani::EffectID(static_cast<int32_t>(base) + static_cast<int32_t>(a)); }

void ExpectNear(const Engine::Vector3& got, const Engine::Vector3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST(UnionVorchAttackCutin, TheBallArcsThroughItsControlPointAndLandsAfterItsTime) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Do([&] {
        UnionVorchAttackCutinController* cutin = AttackCutin(battle);
        ASSERT_NE(cutin, nullptr);
        const EffectRecorder& effects = *battle.standIns->effects;
        // The battle's template lands the strike among the enemies, before the far wall.
        ExpectNear(cutin->ImpactPosition(), {0.0f, 0.0f, 2.5f});
        cutin->BeginAttackBall({0.0f, 6.5f, -5.0f}, AttributeID::Blue);
        auto& ball = *cutin->attackBallController;
        ExpectNear(ball.centerPosition(), {0.0f, 5.25f, -1.25f});
        const auto* base = Only(effects, FX::AttackBall);
        const auto* blue = Only(effects, Layer(FX::AttackBall, AttributeID::Blue));
        ASSERT_NE(base, nullptr);
        ASSERT_NE(blue, nullptr);
        ExpectNear(base->position, {0.0f, 6.5f, -5.0f});
        // 1.5 s in six quarter seconds: half way it passes the curve's middle point.
        for (int i = 1; i <= 6; ++i) {
            EXPECT_FALSE(cutin->IsFinishAttackBall()) << "before step " << i;
            ball.Step(0.25f);
            if (i == 3) ExpectNear(base->position, {0.0f, 4.25f, -1.25f});
        }
        EXPECT_TRUE(cutin->IsFinishAttackBall());
        ExpectNear(base->position, cutin->ImpactPosition());
        EXPECT_EQ(blue->position, base->position);
        // Landed, both fade out where it struck.
        EXPECT_TRUE(base->stopped);
        EXPECT_TRUE(blue->stopped);
        ball.Step(0.25f);
        ExpectNear(base->position, {0.0f, 0.0f, 2.5f});
        // A new launch starts again.
        cutin->BeginAttackBall({0.0f, 6.5f, -5.0f}, AttributeID::Blue);
        EXPECT_FALSE(cutin->IsFinishAttackBall());
        EXPECT_FALSE(base->stopped);
    });
}

// The ball and the flash show the layer of a colour attribute; any other attribute shows the base
// effect only, with every layer hidden.
TEST(UnionVorchAttackCutin, OnlyTheFiveColoursHaveALayer) {
    battle_test::BattleWorld battle;
    battle.Start();
    const struct {
        AttributeID attribute;
        bool layered;
    } cases[] = {{AttributeID::Red, true},     {AttributeID::Blue, true},    {AttributeID::Green, true},
                 {AttributeID::Yellow, true},  {AttributeID::Purple, true},  {AttributeID::None, false},
                 {AttributeID::Invalid, false}, {static_cast<AttributeID>(42), false}};
    battle.Do([&] {
        UnionVorchAttackCutinController* cutin = AttackCutin(battle);
        ASSERT_NE(cutin, nullptr);
        const EffectRecorder& effects = *battle.standIns->effects;
        for (const auto& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.attribute));
            cutin->BeginAttackBall({1.0f, 2.0f, 3.0f}, c.attribute);
            for (Ovani::EffectID base : {FX::AttackBall, FX::AttackBallImpact}) {
                const auto* b = Only(effects, base);
                ASSERT_NE(b, nullptr);
                EXPECT_TRUE(b->active);
                EXPECT_FALSE(b->stopped);
                int shown = 0;
                for (int a = static_cast<int>(AttributeID::Red); a <= static_cast<int>(AttributeID::Purple); ++a) {
                    const auto* layer = Only(effects, Layer(base, static_cast<AttributeID>(a)));
                    ASSERT_NE(layer, nullptr);
                    if (!layer->active) continue;
                    ++shown;
                    EXPECT_EQ(static_cast<AttributeID>(a), c.attribute);
                    EXPECT_EQ(layer->position, b->position);
                }
                EXPECT_EQ(shown, c.layered ? 1 : 0);
            }
            // The flash stands where the ball leaves.
            EXPECT_EQ(Only(effects, FX::AttackBallImpact)->position, Engine::Vector3(1.0f, 2.0f, 3.0f));
        }
    });
}

}  // namespace

namespace attack_cutin_test {

// The cut-in camera draws each frame over its last finished picture: the kept picture goes back
// onto the target before it draws, and the finished one is kept after its image effects.
TEST(UnionVorchAttackCutin, TheCameraKeepsItsLastPictureForTheNext) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Do([&] {
        UnionVorchAttackCutinController* cutin = AttackCutin(battle);
        ASSERT_NE(cutin, nullptr);
        auto* supporter = cutin->sceneObject()->GetComponentInChildren<Ovani::Battle::UnionVorchCutinCameraSupporter>(true);
        ASSERT_NE(supporter, nullptr);
        ASSERT_NE(supporter->camera(), nullptr);
        Engine::Camera& camera = *supporter->camera();
        cutin->sceneObject()->SetActive(true);
        camera.Render();
        const auto kept = supporter->feedbackTexture();
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->name(), "Unionvorch feedback blur");
        EXPECT_EQ(kept->format(), Engine::RenderTextureFormat::ARGB32);
        EXPECT_EQ(kept->depth(), 0);
        EXPECT_EQ(kept->width(), camera.pixelWidth());
        EXPECT_EQ(kept->height(), camera.pixelHeight());
        camera.targetTexture = std::make_shared<Engine::RenderTexture>(kept->width(), kept->height(), 24);
        auto& log = Engine::Graphics::log();
        log.Record();
        camera.Render();
        ASSERT_EQ(log.blits.size(), 3u);
        EXPECT_EQ(log.blits[0].source, kept);  // restored onto the target
        EXPECT_EQ(log.blits[0].destination, camera.targetTexture);
        EXPECT_EQ(log.blits[1].destination, camera.targetTexture);  // the picture drawn
        EXPECT_EQ(log.blits[2].source, camera.targetTexture);  // kept for the next frame
        EXPECT_EQ(log.blits[2].destination, kept);
    });
}

}  // namespace
