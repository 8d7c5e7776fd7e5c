// The kinds that paint more than the enemy's own model in its attribute's colour, each entered
// through the registry from the shipping kind table: the baku's hat, the ghost's veil and the
// lamps' shades (the lit lamp's off look, then its on look with its head and filament, whatever
// its colour), the crystal's three armours, the present box's figure, the bomb bumpo's body, the
// big shield bumpo's model alone, and the underground boss B's hidden second mesh. Each renderer
// takes a copy of its own, and an enemy of no colour leaves the kind's parts as they were.
#include <gtest/gtest.h>

#include <string>

#include "battle/BattleWorld.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyBakuController.h"
#include "battle/enemy/kinds/EnemyBigShieldBumpoController.h"
#include "battle/enemy/kinds/EnemyBombBumpoController.h"
#include "battle/enemy/kinds/EnemyCrystalController.h"
#include "battle/enemy/kinds/EnemyGhostDeadLightController.h"
#include "battle/enemy/kinds/EnemyGhostInvisibleController.h"
#include "battle/enemy/kinds/EnemyGhostLightController.h"
#include "battle/enemy/kinds/EnemyUnderGroundBossBController.h"
#include "battle/enemy/kinds/EnemyXmasPresentBoxController.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace {

using Ovani::AttributeID;
using namespace Ovani::Battle;

std::string Name(const Engine::Renderer* r) {
    return r && r->sharedMaterial() ? r->sharedMaterial()->name() : std::string("(none)");
}

struct Kinds {
    battle_test::BattleWorld battle;
    Kinds() {
        battle.Start();
        battle.Frames(3);
    }
    // An enemy of the kind entered as the formation enters one, given its colour and painted.
    template <class Kind>
    Kind* Painted(int32_t objectId, AttributeID attribute) {
        Kind* kind = nullptr;
        battle.Do([&] {
            battle.registry->Entry(Ovani::ObjectID(objectId), Ovani::ObjectTypeID::Enemy, {0, 0, 8}, {0, 180, 0}, 0, std::nullopt);
            for (EnemyBaseController* e : EnemyManager::Of(battle.world())->Lists()) {
                if (auto* k = dynamic_cast<Kind*>(e); k && k->objectID == Ovani::ObjectID(objectId)) kind = k;
            }
            if (!kind) return;
            kind->attributeID = attribute;
            kind->InitAttributeMaterial();
        });
        EXPECT_NE(kind, nullptr) << objectId;
        return kind;
    }
};

TEST(KindAttributeMaterials, TheBakusHatTakesItsOwnCopy) {
    Kinds k;
    auto* red = k.Painted<EnemyBakuController>(EnemyBakuController::kObjectId, AttributeID::Red);
    auto* none = k.Painted<EnemyBakuController>(EnemyBakuController::kHighObjectId, AttributeID::None);
    ASSERT_TRUE(red && none);
    EXPECT_EQ(Name(red->hatRenderer.get()), "Enemy_Red");
    EXPECT_NE(red->hatRenderer->sharedMaterial(), red->attributeMaterials.red);
    EXPECT_EQ(Name(none->hatRenderer.get()), "(none)");
}

TEST(KindAttributeMaterials, TheGhostsVeilAndTheLampsShadeTakeTheirColour) {
    Kinds k;
    auto* body = k.Painted<EnemyGhostInvisibleController>(EnemyGhostInvisibleController::kObjectId, AttributeID::Blue);
    ASSERT_TRUE(body && body->anyMeshRenderers.size() == 1);
    EXPECT_EQ(Name(body->meshRenderer.get()), "Enemy_Blue");
    // The veil takes the body's own blue, not the enemies' shared one.
    EXPECT_EQ(Name(body->anyMeshRenderers[0].get()), "EnemyGhostInvisible_Blue");
    EXPECT_NE(body->anyMeshRenderers[0]->sharedMaterial(), body->GetNormalMaterial(AttributeID::Blue));

    auto* lamp = k.Painted<EnemyGhostLightController>(EnemyGhostLightController::kObjectId, AttributeID::Yellow);
    auto* plain = k.Painted<EnemyGhostLightController>(EnemyGhostLightController::kObjectId, AttributeID::Invalid);
    ASSERT_TRUE(lamp && plain && lamp != plain);
    EXPECT_EQ(Name(lamp->meshRenderer.get()), "Enemy_Yellow");
    EXPECT_EQ(Name(lamp->anyAttributeMesh[0].get()), "Enemy_Yellow");
    EXPECT_NE(lamp->anyAttributeMesh[0]->sharedMaterial(), lamp->meshRenderer->sharedMaterial());
    EXPECT_EQ(Name(plain->anyAttributeMesh[0].get()), "(none)");
}

TEST(KindAttributeMaterials, TheLitLampShowsItsOffLookUntilItsLightComesOn) {
    Kinds k;
    auto* purple = k.Painted<EnemyGhostDeadLightController>(EnemyGhostDeadLightController::kObjectId, AttributeID::Purple);
    auto* none = k.Painted<EnemyGhostDeadLightController>(EnemyGhostDeadLightController::kObjectId, AttributeID::None);
    ASSERT_TRUE(purple && none && purple != none);
    const auto& m = purple->materials;
    EXPECT_EQ(Name(m.attributeMeshList[0].get()), "EnemyGhostLightOff_Purple");
    EXPECT_EQ(Name(m.lightHeadMesh.get()), "EnemyGhostLightHeadOff");
    EXPECT_EQ(Name(m.lightFilamentMesh.get()), "EnemyGhostLightFilamentOff");
    // Its own model keeps the asset's: the lamp's look is its parts'.
    EXPECT_EQ(purple->attributeMaterialCopies, 1);
    k.battle.Do([&] {
        purple->SetLightMaterial(true);
        none->SetLightMaterial(true);
    });
    EXPECT_EQ(Name(m.attributeMeshList[0].get()), "EnemyGhostLightOn_Purple");
    EXPECT_EQ(Name(m.lightHeadMesh.get()), "EnemyGhostLightHeadOn");
    EXPECT_EQ(Name(m.lightFilamentMesh.get()), "EnemyGhostLightFilamentOn");
    EXPECT_NE(m.lightHeadMesh->sharedMaterial(), m.lightHeadOn);
    // No colour: the shade stays as it was, the head and the filament light up all the same.
    EXPECT_EQ(Name(none->materials.attributeMeshList[0].get()), "(none)");
    EXPECT_EQ(Name(none->materials.lightHeadMesh.get()), "EnemyGhostLightHeadOn");
    EXPECT_EQ(Name(none->materials.lightFilamentMesh.get()), "EnemyGhostLightFilamentOn");
}

TEST(KindAttributeMaterials, TheCrystalsThreeArmoursTakeTheArmourColourOfItsAttribute) {
    Kinds k;
    auto* green = k.Painted<EnemyCrystalController>(EnemyCrystalController::kObjectId, AttributeID::Green);
    auto* none = k.Painted<EnemyCrystalController>(EnemyCrystalController::kObjectId, AttributeID::Invalid);
    ASSERT_TRUE(green && none && green != none);
    EXPECT_EQ(Name(green->meshRenderer.get()), "Enemy_Green");
    for (const Engine::Renderer* armour : {green->leftProtectRenderer, green->tailProtectRenderer, green->rightProtectRenderer}) {
        EXPECT_EQ(Name(armour), "EnemyCrystalProtect_Green");
        EXPECT_NE(armour->sharedMaterial(), green->protectMaterials.green);
    }
    EXPECT_NE(green->leftProtectRenderer->sharedMaterial(), green->rightProtectRenderer->sharedMaterial());
    for (const Engine::Renderer* armour : {none->leftProtectRenderer, none->tailProtectRenderer, none->rightProtectRenderer}) {
        EXPECT_EQ(Name(armour), "(none)");
    }
}

TEST(KindAttributeMaterials, TheBoxFigureAndTheBombBumposBodyTakeTheirKindsColour) {
    Kinds k;
    auto* box = k.Painted<EnemyXmasPresentBoxController>(EnemyXmasPresentBoxController::kObjectId, AttributeID::Red);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Name(box->inBoxEnemyRenderer.get()), "EnemyXmasInBox_Red");
    EXPECT_NE(box->inBoxEnemyRenderer->sharedMaterial(), box->GetInBoxEnemyAttributeMaterial());

    auto* bomb = k.Painted<EnemyBombBumpoController>(EnemyBombBumpoController::kObjectId, AttributeID::Blue);
    auto* big = k.Painted<EnemyBombBumpoController>(EnemyBombBumpoController::kBigObjectId, AttributeID::None);
    ASSERT_TRUE(bomb && big);
    EXPECT_EQ(Name(bomb->meshRenderer.get()), "Enemy_Blue");
    EXPECT_EQ(Name(bomb->bumpoRenderer.get()), "EnemyBumpo_Blue");
    EXPECT_EQ(Name(big->bumpoRenderer.get()), "(none)");
}

// The big shield bumpo paints its model only; the enemy base paints a skinned model beside it.
TEST(KindAttributeMaterials, TheBigShieldBumpoPaintsItsModelAlone) {
    Kinds k;
    auto* shield = k.Painted<EnemyBigShieldBumpoController>(EnemyBigShieldBumpoController::kObjectId, AttributeID::None);
    auto* base = k.Painted<EnemyBaseController>(501, AttributeID::None);
    ASSERT_TRUE(shield && base);
    k.battle.Do([&] {
        for (EnemyBaseController* e : {static_cast<EnemyBaseController*>(shield), base}) {
            e->skinnedMeshRenderer = e->sceneObject()->AddComponent<Engine::SkinnedMeshRenderer>();
            e->attributeID = AttributeID::Red;
            e->InitAttributeMaterial();
        }
    });
    EXPECT_EQ(Name(shield->meshRenderer.get()), "Enemy_Red");
    EXPECT_EQ(Name(shield->skinnedMeshRenderer.get()), "(none)");
    EXPECT_EQ(Name(base->meshRenderer.get()), "Enemy_Red");
    EXPECT_EQ(Name(base->skinnedMeshRenderer.get()), "Enemy_Red");
    EXPECT_NE(base->skinnedMeshRenderer->sharedMaterial(), base->meshRenderer->sharedMaterial());
}

TEST(KindAttributeMaterials, TheUndergroundBossBsSecondMeshTakesItsColourAndStaysHidden) {
    Kinds k;
    auto* green = k.Painted<EnemyUnderGroundBossBController>(EnemyUnderGroundBossBController::kObjectId, AttributeID::Green);
    ASSERT_NE(green, nullptr);
    Engine::Renderer* second = green->meshRenderer01.get();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Name(second), "Enemy_Green");
    EXPECT_NE(second->sharedMaterial(), green->attributeMaterials.green);
    EXPECT_FALSE(second->sceneObject()->activeSelf());
    // Its dying performance still shows it.
    k.battle.Do([&] { green->GetDeadFinishAnimeNameHash(0); });
    EXPECT_TRUE(second->sceneObject()->activeSelf());
}

}  // namespace
