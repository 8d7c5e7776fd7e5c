// The single-object beams in the shipping battle: quest 9027's first card fires the straight laser (its
// X-shape skill, turned -45 degrees) and the one-way line beam from every panel it picks up. On
// the battle's frames of 1/30 s, longer than the laser's 0.02 s opening, every laser opens in one
// frame to its full capsule (13.333333 long, 0.8333333 wide) and shines a second, and every line beam
// shines for its second and is gone on the first frame or two past it. In a room of two both
// clients see the same beams under the same Guids and pass the same barriers with equal digests.
// Quests 9001, 9002, 9027 and 9028 deal each card of their decks a panel that is taken, alone and
// in a room. 9028's lasers show what each kind adds: a reflecting laser bounces off a wall into a
// further beam, the cross fires four of them on the diagonals at once, the horizontal twin shines
// back to back across the field, the lock-on beams head for an enemy, and the trident fans out
// around its aim with each side beam at half the power of the one before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "battle/GalleryQuest.h"
#include "battle/actuator/BulletLineBeamController.h"
#include "battle/actuator/BulletLockOn.h"
#include "battle/actuator/BulletLockOnLaserController.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletReflectLaserController.h"
#include "battle/actuator/BulletTwinLaserController.h"
#include "battle/actuator/LaserRules.h"
#include "battle/actuator/SkillIds.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/skill/SkillManager.h"
#include "engine/core/Coverage.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"

namespace {

constexpr uint32_t kBeamQuest = 9027;
constexpr uint32_t kLaserQuest = 9028;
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
// own wave three times after the core wave); 9027's two beams, and its bomb and penetrators;
// 9028's reflecting and lock-on lasers, horizontal twin and reflecting cross, and lock-on trident.
struct DeckGallery {
    uint32_t quest;
    std::set<int32_t> skills;
    int32_t waves;
};
const DeckGallery kDeckGalleries[] = {{9001, {23, 33, 1, 22, 24, 31, 30, 11}, 4},
                                      {9002, {18, 12, 19, 32, 21, 29, 28, 25}, 4},
                                      {kBeamQuest, {6, 11, 9, 7}, 2},
                                      {kLaserQuest, {16, 20, 35, 36, 37}, 2}};

// The table's solo script: the first serve of each wave aims at a panel, as the main job's does.
// The main job's gallery script: the first serve of each wave aims at a panel, the others at the
// panels still on the field.
OvaniClient::BattleScript PanelScript() {
    OvaniClient::BattleScript script = battle_test::GalleryScript();
    script.aimAtSkillPanel = true;
    script.panelSkillOfWave = {0, 19, 19};
    script.specialShotWhenCharged = true;
    script.aimAtRemainingPanels = true;
    return script;
}

TEST(BeamGallery, EveryCardOfTheBulletGalleriesFiresItsSkillsAloneAndInARoom) {
    for (const DeckGallery& gallery : kDeckGalleries) {
        SCOPED_TRACE("quest " + std::to_string(gallery.quest));
        {
            battle_test::BattleWorld battle;
            battle_test::UseGalleryQuest(battle, gallery.quest, {});
            battle.Start();
            OvaniClient::BattleDriver driver(battle.world(), PanelScript());
            FiredSkills fired;
            battle_test::PlayBattle(battle, driver, 30 * 60 * 10, [&] { fired.Hook(battle); });
            battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
            EXPECT_TRUE(driver.IsWon());
            EXPECT_EQ(fired.skills, gallery.skills) << "solo";
            if (gallery.skills.count(Ovani::PlayerSkillIDs::CircleLaser)) {
                // Each circle laser's marks loop their effect through the sweep, and each stops
                // looping at its burst.
                const Engine::Coverage::Counts counts = battle.world().Get<Engine::Coverage>().Snapshot();
                const auto& pieces = counts.Names(Engine::Coverage::Family::Piece);
                const auto count = [&](const char* name) {
                    const auto it = pieces.find(name);
                    return it == pieces.end() ? uint64_t{0} : it->second;
                };
                EXPECT_GT(count("CircleLaserMarkLoops"), 0u);
                EXPECT_EQ(count("CircleLaserMarkLoopEnds"), count("CircleLaserMarkLoops"));
            }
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

// The difference of two headings in degrees, folded into -180..180.
float HeadingGap(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

// 9028's laser parents and their beams, as first seen.
struct LaserKindWatch {
    enum class Kind { Reflect, Twin, LockOn, Trident, Other };
    struct Parent {
        Kind kind = Kind::Other;
        long long frame = 0;
        Engine::Vector3 position;
        float yaw = 0;
        std::vector<std::string> beams;
    };
    struct Beam {
        float yaw = 0;
        int32_t power = 0;
        Engine::Vector3 position;
        // The smallest gap between its heading and one to an enemy it could lock on; 360 with none
        // left standing (it then aims at an appearing enemy or the bumper wall).
        float enemyGap = 360;
    };
    std::map<std::string, Parent> parents;
    std::map<std::string, Beam> beams;
    long long frame = 0;

    static Kind KindOf(const Ovani::BulletBaseController& parent) {
        if (dynamic_cast<const Ovani::BulletReflectLaserParentController*>(&parent)) return Kind::Reflect;
        if (dynamic_cast<const Ovani::BulletTwinLaserParentController*>(&parent)) return Kind::Twin;
        if (dynamic_cast<const Ovani::BulletLockOnLaserParentController*>(&parent)) return Kind::LockOn;
        if (dynamic_cast<const Ovani::BulletLockOnTridentLaserParentController*>(&parent)) return Kind::Trident;
        return Kind::Other;
    }

    void Observe(battle_test::BattleSetup& s) {
        ++frame;
        s.Do([&] {
            auto* bullets = Ovani::BulletManager::Of(s.world());
            if (!bullets) return;
            for (const auto& b : bullets->Lists()) {
                const std::string guid = b->guid().ToString();
                if (dynamic_cast<Ovani::BulletLaserParentBaseController*>(b.get())) {
                    Parent& p = parents[guid];  // its beams may be listed before it
                    if (p.frame != 0) continue;
                    p.kind = KindOf(*b);
                    p.frame = frame;
                    p.position = b->position();
                    p.yaw = b->transform()->eulerAngles().y;
                    continue;
                }
                auto* beam = dynamic_cast<Ovani::BulletLaserChildBaseController*>(b.get());
                if (!beam || beams.count(guid)) continue;
                auto* parent = dynamic_cast<Ovani::BulletBaseController*>(beam->parentObject.get());
                if (!parent) continue;
                Beam& seen = beams[guid];
                seen.yaw = beam->transform()->eulerAngles().y;
                seen.power = beam->attackPower;
                seen.position = beam->position();
                for (auto* enemy : Ovani::BulletLockOn::LockonTarget(*parent, 100, false)) {
                    const float heading = Ovani::LaserRules::LockOnHeading(parent->position(), enemy->position());
                    seen.enemyGap = std::min(seen.enemyGap, std::fabs(HeadingGap(seen.yaw, heading)));
                }
                parents[parent->guid().ToString()].beams.push_back(guid);
            }
        });
    }
};

TEST(BeamGallery, TheLasersGalleryBouncesLocksOnAndFansItsBeamsSolo) {
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, kLaserQuest, {});
    battle.Start();
    OvaniClient::BattleDriver driver(battle.world(), PanelScript());
    LaserKindWatch watch;
    battle_test::PlayBattle(battle, driver, 30 * 60 * 10, [&] { watch.Observe(battle); });
    battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    ASSERT_TRUE(driver.IsWon());
    using Kind = LaserKindWatch::Kind;
    std::map<Kind, int> count;
    bool bounced = false, cross = false;
    int lockedOn = 0;  // lock-on and trident beams fired while an enemy stood
    std::map<std::pair<long long, std::string>, std::set<int>> reflectYawsAt;  // by frame and place
    for (const auto& [guid, p] : watch.parents) {
        SCOPED_TRACE("parent " + guid);
        ++count[p.kind];
        switch (p.kind) {
        case Kind::Reflect: {
            // Its first beam, then one per bounce: two at most for the single laser, one for the cross.
            EXPECT_GE(p.beams.size(), 1u);
            EXPECT_LE(p.beams.size(), 3u);
            if (p.beams.size() > 1) {
                // A bounce starts where the beam before it struck, away from the muzzle.
                const Engine::Vector3 at = watch.beams.at(p.beams[1]).position;
                EXPECT_GT(std::hypot(at.x - p.position.x, at.z - p.position.z), 1.0f);
                bounced = true;
            }
            const std::string place = std::to_string(std::lround(p.position.x * 100)) + "," +
                                      std::to_string(std::lround(p.position.z * 100));
            reflectYawsAt[{p.frame, place}].insert(static_cast<int>(std::lround(std::fmod(p.yaw + 360.0f, 360.0f))));
            break;
        }
        case Kind::Twin: {
            // Across the field, back to back.
            EXPECT_NEAR(HeadingGap(p.yaw, 90.0f), 0.0f, 1e-3f);
            ASSERT_EQ(p.beams.size(), 2u);
            EXPECT_NEAR(std::fabs(HeadingGap(watch.beams.at(p.beams[0]).yaw, watch.beams.at(p.beams[1]).yaw)), 180.0f, 1e-3f);
            break;
        }
        case Kind::LockOn: {
            ASSERT_EQ(p.beams.size(), 3u);
            for (const std::string& beam : p.beams) {
                const float gap = watch.beams.at(beam).enemyGap;
                if (gap == 360) continue;
                EXPECT_LT(gap, 0.5f) << beam;
                ++lockedOn;
            }
            break;
        }
        case Kind::Trident: {
            // The centre beam on its enemy, the two side beams 30 degrees either side at half and a
            // quarter of its power.
            ASSERT_EQ(p.beams.size(), 3u);
            const auto& centre = watch.beams.at(p.beams[0]);
            if (centre.enemyGap != 360) {
                EXPECT_LT(centre.enemyGap, 0.5f);
                ++lockedOn;
            }
            std::set<int> sides;
            for (size_t i = 1; i < 3; ++i) {
                sides.insert(static_cast<int>(std::lround(HeadingGap(watch.beams.at(p.beams[i]).yaw, centre.yaw))));
            }
            EXPECT_EQ(sides, (std::set<int>{-30, 30}));
            EXPECT_EQ(watch.beams.at(p.beams[1]).power, centre.power / 2);
            EXPECT_EQ(watch.beams.at(p.beams[2]).power, centre.power / 2 / 2);
            break;
        }
        case Kind::Other:
            break;
        }
    }
    for (const auto& [at, yaws] : reflectYawsAt) {
        if (yaws == std::set<int>{45, 135, 225, 315}) cross = true;
    }
    EXPECT_TRUE(bounced) << "no reflecting laser bounced";
    EXPECT_TRUE(cross) << "no cross of four reflecting lasers";
    EXPECT_GT(count[Kind::Twin], 0);
    EXPECT_GT(count[Kind::LockOn], 0);
    EXPECT_GT(lockedOn, 0);
    EXPECT_GT(count[Kind::Trident], 0);
}

}  // namespace
