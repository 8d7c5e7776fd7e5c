// An enemy's colour: the renderer of an enemy of each colour attribute takes its own copy of that
// attribute's material from its kind's template as it appears (or is resumed), so that a colour
// set on one enemy leaves the others of its colour as they are; an enemy of no colour keeps the
// asset's own material. One battle of the fixture quest, built the shipping way, shows its first
// wave's red enemies in their copies of the red material.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BattleDriver.h"
#include "battle/BattleWorld.h"
#include "battle/FixtureQuest.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/flow/InGameDataManager.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "support/MasterFixtureLoader.h"

namespace {

using Ovani::AttributeID;
using Ovani::Battle::EnemyBaseController;
using Ovani::Battle::EnemyManager;

// A base enemy entered through the registry, as the formation enters one.
EnemyBaseController* Enter(battle_test::BattleWorld& battle, float x) {
    battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {x, 0, 8}, {0, 180, 0}, 0, std::nullopt);
    const auto list = EnemyManager::Of(battle.world())->Lists();
    return list.empty() ? nullptr : list.back();
}

std::string MaterialName(const Engine::Renderer* r) {
    return r && r->sharedMaterial() ? r->sharedMaterial()->name() : std::string("(none)");
}

struct Battle {
    battle_test::BattleWorld battle;
    Battle() {
        battle.Start();
        battle.Frames(3);
        battle.Do([] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle"); });
    }
};

TEST(EnemyAttributeMaterial, EachColourTakesItsOwnCopyAndNoColourKeepsTheAssetsMaterial) {
    struct Case {
        AttributeID attribute;
        const char* material;
    };
    const std::vector<Case> cases = {
        {AttributeID::Red, "Enemy_Red"},       {AttributeID::Blue, "Enemy_Blue"},     {AttributeID::Green, "Enemy_Green"},
        {AttributeID::Yellow, "Enemy_Yellow"}, {AttributeID::Purple, "Enemy_Purple"}, {AttributeID::None, "Enemy_Base"},
        {AttributeID::Invalid, "Enemy_Base"},
    };
    Battle b;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.attribute));
        b.battle.Do([&] {
            EnemyBaseController* e = Enter(b.battle, 0.0f);
            ASSERT_NE(e, nullptr);
            ASSERT_NE(e->meshRenderer.get(), nullptr);
            const int32_t copiesBefore = e->attributeMaterialCopies;
            const auto assetMaterial = e->meshRenderer->sharedMaterial();
            e->attributeID = c.attribute;
            e->Appear();
            EXPECT_EQ(MaterialName(e->meshRenderer.get()), c.material);
            const auto template_ = e->GetAttributeMaterial();
            if (template_) {
                // A copy of the template's, not the template's itself.
                EXPECT_NE(e->meshRenderer->sharedMaterial(), template_);
                EXPECT_EQ(e->attributeMaterialCopies, copiesBefore + 1);
            } else {
                EXPECT_EQ(e->meshRenderer->sharedMaterial(), assetMaterial);
                EXPECT_EQ(e->attributeMaterialCopies, copiesBefore);
            }
        });
    }
}

TEST(EnemyAttributeMaterial, AFlashOnOneRedEnemyLeavesTheOtherRedEnemyAndTheTemplateAsTheyAre) {
    Battle b;
    b.battle.Do([&] {
        EnemyBaseController* first = Enter(b.battle, -1.0f);
        EnemyBaseController* second = Enter(b.battle, 1.0f);
        ASSERT_TRUE(first && second && first != second);
        for (EnemyBaseController* e : {first, second}) {
            e->attributeID = AttributeID::Red;
            e->Appear();
        }
        const Engine::Color flash(1.0f, 0.5f, 0.25f, 1.0f);
        first->SetMaterialColor(flash);
        const auto firstMaterial = first->meshRenderer->sharedMaterial();
        const auto secondMaterial = second->meshRenderer->sharedMaterial();
        ASSERT_NE(firstMaterial, secondMaterial);
        EXPECT_EQ(firstMaterial->GetColor("_AddColor"), flash);
        EXPECT_NE(secondMaterial->GetColor("_AddColor"), flash);
        EXPECT_NE(first->attributeMaterials.red->GetColor("_AddColor"), flash);
        EXPECT_NE(second->attributeMaterials.red->GetColor("_AddColor"), flash);
        // The copy keeps the colour of the red material it came from.
        EXPECT_EQ(secondMaterial->color(), second->attributeMaterials.red->color());
    });
}

// A resumed enemy takes its colour from its record's parameter row, as an appearing one does.
TEST(EnemyAttributeMaterial, AResumedEnemyTakesTheColourOfItsRecordedRow) {
    Battle b;
    b.battle.Do([&] {
        EnemyBaseController* saved = Enter(b.battle, -1.0f);
        EnemyBaseController* resumed = Enter(b.battle, 1.0f);
        ASSERT_TRUE(saved && resumed);
        saved->enemyParameterTableID = 9005;  // a blue row
        ASSERT_TRUE(saved->InitParameter());
        resumed->enemyInterruptedData = saved->MakeInterruptedData();
        ASSERT_EQ(MaterialName(resumed->meshRenderer.get()), "Enemy_Base");
        resumed->SetInterruptedData();
        EXPECT_EQ(resumed->attributeID, AttributeID::Blue);
        EXPECT_EQ(MaterialName(resumed->meshRenderer.get()), "Enemy_Blue");
    });
}

// The fixture quest's first wave (its bumpos and shield bumpo of the red row) stands in its
// copies of the red material.
TEST(EnemyAttributeMaterial, TheFixtureQuestsRedEnemiesStandInTheirCopiesOfTheRedMaterial) {
    battle_test::BattleWorld battle;
    battle_test::UseFixtureQuest(battle);
    battle.Start();
    OvaniClient::BattleDriver driver(battle.world(), battle_test::MainJobScript());
    driver.Observe(0);
    struct Seen {
        std::string material;
        bool ownCopy = false;
        const Engine::Material* copy = nullptr;
    };
    std::vector<Seen> red;
    for (long long frame = 1; frame <= 900 && red.size() < 2 && !driver.IsOver(); ++frame) {
        driver.BeforeFrame();
        battle.Frames(1);
        driver.Observe(frame);
        battle.Do([&] {
            red.clear();
            for (EnemyBaseController* e : EnemyManager::Of(battle.world())->Lists()) {
                if (e->attributeID != AttributeID::Red || !e->meshRenderer || e->IsState(Ovani::ObjectState::Invalid)) continue;
                red.push_back({MaterialName(e->meshRenderer.get()),
                               e->meshRenderer->sharedMaterial() != e->attributeMaterials.red && e->attributeMaterialCopies >= 1,
                               e->meshRenderer->sharedMaterial().get()});
            }
        });
    }
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    ASSERT_GE(red.size(), 2u);
    for (const Seen& s : red) {
        EXPECT_EQ(s.material, "Enemy_Red");
        EXPECT_TRUE(s.ownCopy);
    }
    EXPECT_NE(red[0].copy, red[1].copy);
}

}  // namespace
