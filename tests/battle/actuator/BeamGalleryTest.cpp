// The single-object beams in the shipping battle: quest 9027's first card fires the straight laser (its
// X-shape skill, turned -45 degrees) and the one-way line beam from every panel it picks up. On
// the battle's frames of 1/30 s, longer than the laser's 0.02 s opening, every laser opens in one
// frame to its full capsule (13.333333 long, 0.8333333 wide) and shines a second, and every line beam
// shines for its second and is gone on the first frame or two past it. In a room of two both
// clients see the same beams under the same Guids and pass the same barriers with equal digests.
// Quests 9001, 9002 and 9027 deal each card of their decks a panel that is taken, alone and in a
// room.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "battle/GalleryQuest.h"
#include "battle/actuator/BulletLineBeamController.h"
#include "battle/actuator/BulletManager.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/skill/SkillManager.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"

namespace {

constexpr uint32_t kBeamQuest = 9027;
constexpr int kFramesPerSecond = 30;

// What one client saw of its beams, frame by frame.
struct BeamWatch {
    struct Laser {
        int appearFrames = 0;  // frames seen still opening
        int shiningFrames = 0;
        float shiningHeight = 0, shiningRadius = 0, maxHeight = 0, yaw = 0;
    };
    std::map<std::string, Laser> lasers;
    std::map<std::string, int> lineBeamFrames;  // frames each line beam was seen

    void Observe(battle_test::BattleSetup& s) {
        s.Do([&] {
            auto* bullets = Ovani::BulletManager::Of(s.world());
            if (!bullets) return;
            for (const auto& b : bullets->Lists()) {
                if (auto* laser = dynamic_cast<Ovani::BulletLaserController*>(b.get())) {
                    const Engine::CapsuleCollider* capsule = laser->BeamCollider();
                    if (!capsule) continue;
                    Laser& seen = lasers[laser->guid().ToString()];
                    // A laser a peer made may be seen once before its first update, still shut.
                    if (laser->IsState(Ovani::ObjectState::Appear)) ++seen.appearFrames;
                    if (laser->IsState(Ovani::ObjectState::Attack)) {
                        if (seen.shiningFrames++ == 0) {
                            seen.shiningHeight = capsule->height;
                            seen.shiningRadius = capsule->radius;
                        }
                        seen.yaw = laser->transform()->eulerAngles().y;
                    }
                    seen.maxHeight = std::max(seen.maxHeight, capsule->height);
                } else if (auto* beam = dynamic_cast<Ovani::BulletLineBeamController*>(b.get())) {
                    ++lineBeamFrames[beam->guid().ToString()];
                }
            }
        });
    }
    std::set<std::string> Guids() const {
        std::set<std::string> out;
        for (const auto& [guid, _] : lasers) out.insert(guid);
        for (const auto& [guid, _] : lineBeamFrames) out.insert("beam " + guid);
        return out;
    }
};

void ExpectTheBeamsNumbers(const BeamWatch& watch) {
    ASSERT_FALSE(watch.lasers.empty());
    ASSERT_FALSE(watch.lineBeamFrames.empty());
    for (const auto& [guid, laser] : watch.lasers) {
        SCOPED_TRACE("laser " + guid);
        // A frame of 1/30 s is longer than the 0.02 s opening: fully open after one frame,
        // then shining for its second.
        EXPECT_LE(laser.appearFrames, 1);
        EXPECT_GE(laser.shiningFrames, kFramesPerSecond - 1);
        EXPECT_NEAR(laser.shiningHeight, 13.333333f, 1e-4f);
        EXPECT_NEAR(laser.shiningRadius, 0.8333333f, 1e-5f);
        EXPECT_NEAR(laser.maxHeight, 13.333333f, 1e-4f);
        // The X-shape skill turns its bullet by -45 degrees.
        EXPECT_NEAR(std::fmod(laser.yaw + 360.0f, 360.0f), 315.0f, 1e-3f);
    }
    for (const auto& [guid, frames] : watch.lineBeamFrames) {
        // Its second of shining, then the frame it asks to end on and the one that ends it.
        EXPECT_GE(frames, kFramesPerSecond) << guid;
        EXPECT_LE(frames, kFramesPerSecond + 3) << guid;
    }
}

TEST(BeamGallery, TheCardsLasersOpenAtOnceAndItsLineBeamsShineTheirSecondSolo) {
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, kBeamQuest, {});
    battle.Start();
    OvaniClient::BattleDriver driver(battle.world(), battle_test::GalleryScript());
    BeamWatch watch;
    battle_test::PlayBattle(battle, driver, 30 * 60 * 10, [&] { watch.Observe(battle); });
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    EXPECT_TRUE(driver.IsWon());
    ExpectTheBeamsNumbers(watch);
}

TEST(BeamGallery, BothClientsOfARoomSeeTheSameBeamsAndAgree) {
    BeamWatch watch[2];
    const auto run = battle_test::PlayGalleryRoom(2, kBeamQuest, {}, 36000, battle_test::GalleryScript(),
                                                  [&](battle_test::BattleRoom& room, long long) {
                                                      for (size_t i = 0; i < 2; ++i) watch[i].Observe(room.battle(i));
                                                  });
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run, {.waves = 2, .minBarriers = 2}));
    ExpectTheBeamsNumbers(watch[0]);
    EXPECT_EQ(watch[1].Guids(), watch[0].Guids());
}

// The player skills each client's own turns fired from its panels.
struct FiredSkills {
    std::set<int32_t> skills;
    bool hooked = false;
    void Hook(battle_test::BattleSetup& s) {
        if (hooked) return;
        s.Do([&] {
            if (auto* manager = Ovani::SkillManager::Of(s.world())) {
                hooked = true;
                manager->OnActuated += [this](const Ovani::SkillManager::Actuated& a) {
                    if (!a.isEnemy && a.param.isSkillItem) skills.insert(a.skillID);
                };
            }
        });
    }
};

// The bullet galleries' decks: 9001's lock-on meteor and lightning, thunder and flare, circle
// laser and lay storm, boomerang and one-way laser; 9002's satellites and spread shots, blade and
// shock wave, target penetrator and plasma, breath and bobbling ball (each of the two plays its
// own wave three times after the core wave); 9027's two beams, and its bomb and penetrators.
struct DeckGallery {
    uint32_t quest;
    std::set<int32_t> skills;
    int32_t waves;
};
const DeckGallery kDeckGalleries[] = {{9001, {23, 33, 1, 22, 24, 31, 30, 11}, 4},
                                      {9002, {18, 12, 19, 32, 21, 29, 28, 25}, 4},
                                      {kBeamQuest, {6, 11, 9, 7}, 2}};

TEST(BeamGallery, EveryCardOfTheBulletGalleriesFiresItsSkillsAloneAndInARoom) {
    for (const DeckGallery& gallery : kDeckGalleries) {
        SCOPED_TRACE("quest " + std::to_string(gallery.quest));
        {
            battle_test::BattleWorld battle;
            battle_test::UseGalleryQuest(battle, gallery.quest, {});
            battle.Start();
            // The main job's script: the first serve of each wave aims at a panel, the others at
            // the panels still on the field.
            OvaniClient::BattleScript script = battle_test::GalleryScript();
            script.aimAtSkillPanel = true;
            script.panelSkillOfWave = {0, 19, 19};
            script.specialShotWhenCharged = true;
            script.aimAtRemainingPanels = true;
            OvaniClient::BattleDriver driver(battle.world(), script);
            FiredSkills fired;
            battle_test::PlayBattle(battle, driver, 30 * 60 * 10, [&] { fired.Hook(battle); });
            battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
            EXPECT_TRUE(driver.IsWon());
            EXPECT_EQ(fired.skills, gallery.skills) << "solo";
        }
        FiredSkills fired[2];
        OvaniClient::BattleScript script = battle_test::GalleryScript();
        script.panelSkillOfWave = {0, 19, 19};
        script.aimAtRemainingPanels = true;
        const auto run = battle_test::PlayGalleryRoom(2, gallery.quest, {}, 36000, script, [&](battle_test::BattleRoom& room, long long) {
            for (size_t i = 0; i < 2; ++i) fired[i].Hook(room.battle(i));
        });
        ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run, {.waves = gallery.waves, .minBarriers = 2}));
        std::set<int32_t> both = fired[0].skills;
        both.insert(fired[1].skills.begin(), fired[1].skills.end());
        EXPECT_EQ(both, gallery.skills) << "in a room";
    }
}

}  // namespace
