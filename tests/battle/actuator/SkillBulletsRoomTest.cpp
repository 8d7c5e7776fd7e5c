// The blades, the breath, the bobbling ball and the shock wave in a room of two: the turn player
// fires each as its actuator does; both clients then hold the same bullets under the same Guids,
// each child its own parent's; only the turn player's judgement deals damage, so the enemies'
// lives are equal on both afterwards; and every bullet is gone on both with no fade flag left.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/BattleWorld.h"
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/SkillIds.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/ObjectManager.h"
#include "support/MasterFixtureLoader.h"

namespace {

using battle_test::BattleSetup;
using Ovani::BulletManager;
using Ovani::Battle::EnemyBaseController;

void LoadKinds(BattleSetup& s, OvaniTest::RoomHarness& room) {
    s.Do([&] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/bullets2"); });
    auto table =
        s.Do([&] { return s.pools->LoadTable<Ovani::PlayerSkillTable>(Engine::AssetReference("guid-playerskilltable")); });
    for (int i = 0; i < 30 && !table.IsCompleted(); ++i) room.Frames(1);
    ASSERT_TRUE(table.IsCompleted() && !table.IsFaulted() && table.Result());
    s.Do([&] {
        s.pools->cachedPlayerSkillTable = table.Result();
        s.pools->IsStartupTablesLoaded = true;
    });
    // The skills' bullets and their visuals' tables, as the battle's loading takes them.
    auto skills = s.Do([&] {
        std::vector<Ovani::PlayerSkillID> ids;
        for (int32_t id : {19, 25, 28, 32}) ids.push_back(Ovani::PlayerSkillID(id));
        return s.pools->LoadSkills(ids, {}, nullptr);
    });
    for (int i = 0; i < 60 && !skills.IsCompleted(); ++i) room.Frames(1);
    ASSERT_TRUE(skills.IsCompleted() && !skills.IsFaulted());
}

// Every live bullet of a world by Guid: its kind and its parent's Guid.
std::map<std::string, std::string> Bullets(BattleSetup& s) {
    std::map<std::string, std::string> out;
    s.Do([&] {
        for (const auto& ref : BulletManager::Of(s.world())->Lists()) {
            auto* b = ref.get();
            out[b->guid().ToString()] = std::to_string(static_cast<int32_t>(b->objectID)) + " of " +
                                        (b->parentObject ? b->parentObject->guid().ToString() : std::string("none"));
        }
    });
    return out;
}

std::vector<int32_t> Lives(BattleSetup& s) {
    std::vector<int32_t> lives;
    s.Do([&] {
        for (const auto& e : s.standIns->enemies->objects()) lives.push_back(e->life);
    });
    return lives;
}

struct Kind {
    const char* name;
    int32_t skill;
    uint32_t effect;  // tests/fixtures/master/bullets2
    size_t bullets;   // live once every creation event has come round
    int frames;       // until all have ended
};

TEST(SkillBulletsRoom, EachKindFiredByTheTurnPlayerLivesAndHitsAlikeOnBothClients) {
    const Kind kinds[] = {
        {"rotating blade", Ovani::PlayerSkillIDs::RotatingBlade, 96902, 5, 60},
        {"breath", Ovani::PlayerSkillIDs::Breath, 96910, 1, 30},
        {"bobbling ball", Ovani::PlayerSkillIDs::BobblingBall, 96920, 1, 90},
        {"shock wave", Ovani::PlayerSkillIDs::ExpandingShockWave, 96930, 3, 120},
    };
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    OvaniTest::RoomHarness& room = w.room;
    BattleSetup &a = *w.a, &b = *w.b;
    w.LoadMasterAndDeck(1000);
    LoadKinds(a, room);
    LoadKinds(b, room);
    a.Do([&] {
        for (float x : {-1.5f, 1.5f}) {
            a.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, {x, 0, 1.5f}, {0, 0, 0}, 0, std::nullopt);
        }
    });
    room.Frames(10);
    for (BattleSetup* s : {&a, &b}) {
        s->Do([&] {
            for (const auto& e : s->standIns->enemies->objects()) {
                dynamic_cast<EnemyBaseController*>(e.get())->SetUp(1000000, Ovani::AttributeID::Blue, 0, 0, {});
            }
        });
        s->ForcePlay();
    }
    room.Frames(10);
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        const std::vector<int32_t> before = Lives(a);
        // Only the turn player's call creates.
        for (BattleSetup* s : {&a, &b}) {
            s->Do([&] {
                Ovani::BulletCreateParam p;
                p.SkillTableID = k.effect;
                p.AttackPower = 1000;
                p.IsSkillItem = true;
                BulletManager::Of(s->world())->CreateBullet(Ovani::PlayerSkillID(k.skill), 0, {0, 0, -1.5f}, {}, &p);
            });
        }
        room.Frames(4);
        const auto onA = Bullets(a), onB = Bullets(b);
        EXPECT_EQ(onA, onB);
        EXPECT_EQ(onA.size(), k.bullets);
        room.Frames(k.frames);
        for (BattleSetup* s : {&a, &b}) {
            s->Do([&] {
                BulletManager* bullets = BulletManager::Of(s->world());
                EXPECT_TRUE(bullets->Lists().empty()) << bullets->Lists().size();
                EXPECT_FALSE(bullets->IsAnyOneFadeFlag());
            });
        }
        const std::vector<int32_t> livesA = Lives(a), livesB = Lives(b);
        EXPECT_EQ(livesA, livesB);
        EXPECT_NE(livesA, before);  // it hit
    }
}

}  // namespace
