// The skill panels of a gallery quest in the shipping battle: each stands on one of its wave's
// three spots; an effect-only panel (the later turns' flight of the next cards) flies in, is never
// taken, writes no suspend record, holds the turn back while it is on the field and is gone once
// it has landed. Quest 9002 plays four waves of four cards, so both kinds of turn come often.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/field/ObjectManager.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/skill/SkillManager.h"
#include "battle/standin/AppearStandIns.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "engine/scene/Transform.h"

namespace {

constexpr uint32_t kQuest = 9002;

struct PanelSeen {
    bool effectOnly = false;
    long long firstFrame = 0, lastFrame = 0;
    float x = 0, y = 0, z = 0;
    bool everTakeable = false;
    // Records it wrote when asked while on the field.
    int records = 0;
};

struct PanelWatch {
    std::map<std::string, PanelSeen> panels;
    // Frames on which an effect-only panel was on the field and the items counted as appeared.
    int appearedWithEffectOnly = 0;
    std::set<int32_t> takenCards;
    bool hooked = false;
    long long frame = 0;

    void Observe(battle_test::BattleSetup& s) {
        ++frame;
        s.Do([&] {
            if (!hooked) {
                if (auto* skills = Ovani::SkillManager::Of(s.world())) {
                    hooked = true;
                    skills->OnActuated += [this](const Ovani::SkillManager::Actuated& a) {
                        if (!a.isEnemy && a.param.isSkillItem) takenCards.insert(a.param.cardIndex);
                    };
                }
            }
            auto* items = dynamic_cast<Ovani::Battle::ItemManagerStandIn*>(s.world().Find<Ovani::Network::Ports::IItemManager>());
            if (!items) return;
            bool effectOnlyOnField = false;
            for (auto* port : items->skillItemLists()) {
                auto* panel = dynamic_cast<Ovani::Battle::SkillPanelStandIn*>(port);
                if (!panel) continue;
                const std::string guid = panel->guid().ToString();
                const bool fresh = !panels.count(guid);
                PanelSeen& seen = panels[guid];
                if (fresh) {
                    const Engine::Vector3 at = panel->transform()->position();
                    seen = {panel->effectOnly, frame, frame, at.x, at.y, at.z};
                }
                seen.lastFrame = frame;
                seen.everTakeable = seen.everTakeable || panel->isHit;
                if (panel->effectOnly) {
                    effectOnlyOnField = true;
                    auto* registry = Ovani::ObjectManager::Instance();
                    const size_t before = registry->interruptedRecords().size();
                    panel->StackInterruptedData();
                    seen.records += static_cast<int>(registry->interruptedRecords().size() - before);
                    registry->interruptedRecords().resize(before);
                }
            }
            if (effectOnlyOnField && items->IsSkillItemAppeared()) ++appearedWithEffectOnly;
        });
    }
};

TEST(GalleryPanels, PanelsStandOnTheirSpotsAndEffectOnlyOnesOnlyFlyIn) {
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, kQuest, {});
    battle.Start();
    // The main job's script.
    OvaniClient::BattleScript script = battle_test::GalleryScript();
    script.aimAtSkillPanel = true;
    script.panelSkillOfWave = {0, 19, 19};
    script.specialShotWhenCharged = true;
    script.aimAtRemainingPanels = true;
    OvaniClient::BattleDriver driver(battle.world(), script);
    PanelWatch watch;
    battle_test::PlayBattle(battle, driver, 30 * 60 * 10, [&] { watch.Observe(battle); });
    int appearFrames = 0;
    battle.Do([&] {
        appearFrames =
            dynamic_cast<Ovani::Battle::ItemManagerStandIn*>(battle.world().Find<Ovani::Network::Ports::IItemManager>())->appearFrames;
        Ovani::Battle::InGameDataManager::Instance().Dispose();
    });
    EXPECT_TRUE(driver.IsWon());

    const std::vector<float> spotsX = {-1.0f, 0.0f, 1.0f};
    int effectOnly = 0, real = 0;
    for (const auto& [guid, panel] : watch.panels) {
        const auto& seen = panel;  // a lambda captures variables, not bindings
        SCOPED_TRACE("panel " + guid + (seen.effectOnly ? " (effect only)" : ""));
        // Made on one of the wave's spots, none at the origin.
        EXPECT_TRUE(std::any_of(spotsX.begin(), spotsX.end(), [&](float x) { return std::abs(seen.x - x) < 1e-4f; })) << seen.x;
        EXPECT_NEAR(seen.y, 0.0f, 1e-4f);
        EXPECT_NEAR(seen.z, 0.0f, 1e-4f);
        if (seen.effectOnly) {
            ++effectOnly;
            EXPECT_FALSE(seen.everTakeable);
            EXPECT_EQ(seen.records, 0);
            // Gone once landed: its flight and the frame the removal comes back on.
            EXPECT_LE(seen.lastFrame - seen.firstFrame, appearFrames + 1);
        } else {
            ++real;
            EXPECT_TRUE(seen.everTakeable);
        }
    }
    // Later turns deal two effect-only panels each beside the three real ones.
    EXPECT_GT(effectOnly, 0);
    EXPECT_GT(real, effectOnly);
    EXPECT_EQ(watch.appearedWithEffectOnly, 0);
    // Every card's panel is taken at least once, so every card fired from its panel.
    EXPECT_EQ(watch.takenCards, (std::set<int32_t>{0, 1, 2, 3}));
}

}  // namespace
