// The simple kinds in two client worlds of one room, made from the turn player's creation events:
// a push on the bumper and a guard of the shield bumpo sent by the turn player leave both worlds
// with the same field, the kinds' bit sets (two-motion idle, spring, shield and guard) included;
// and the gallery's wave of the bumpo family played by the scripted players, where a ball meets
// the shield bumpo's shield and is turned away before the wave is won.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/BattleWorld.h"
#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyBubbleController.h"
#include "battle/enemy/kinds/EnemyBumperController.h"
#include "battle/enemy/kinds/EnemyShieldBumpoController.h"
#include "battle/field/ObjectManager.h"
#include "battle/flow/BattleDigest.h"
#include "battle/flow/GameManager.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "net/room/AppNetworkManager.h"

namespace {

using battle_test::BattleSetup;
using Ovani::Battle::EnemyBaseController;

template <class Kind>
Kind* Find(BattleSetup& s) {
    for (const auto& o : s.standIns->enemies->objects()) {
        if (auto* k = dynamic_cast<Kind*>(o.get())) return k;
    }
    return nullptr;
}

std::string Field(BattleSetup& s) {
    return s.Do([&] { return Ovani::Battle::SharedBattleState("check", *s.director, s.registry); });
}

TEST(SimpleKindsRoom, BothWorldsHoldTheSameKindsAndTheirBitSets) {
    battle_test::HarnessBattles w;
    ASSERT_TRUE(w.Start());
    BattleSetup &a = *w.a, &b = *w.b;
    w.LoadMasterAndDeck(1000);
    // A bumpo, a shield bumpo and a bumper, raised by the turn player.
    a.Do([&] {
        for (auto [id, x] : {std::pair{101, -2.0f}, std::pair{103, 0.0f}, std::pair{109, 2.0f}}) {
            a.registry->Entry(Ovani::ObjectID(id), Ovani::ObjectTypeID::Enemy, {x, 0, 4}, {0, 180, 0}, 0, std::nullopt);
        }
    });
    w.room.Frames(5);
    for (BattleSetup* s : {&a, &b}) {
        ASSERT_EQ(s->standIns->enemies->objects().size(), 3u);
        s->Do([&] {
            for (const auto& o : s->standIns->enemies->objects()) {
                auto* e = static_cast<EnemyBaseController*>(o.get());
                e->SetUp(5000, Ovani::AttributeID::Red, 0, 0, {});
                e->Appear();
            }
        });
    }
    w.room.Frames(40);
    a.Do([&] {
        auto& net = Ovani::AppNetworkManager::Current();
        net.EnemyDamage(*Find<Ovani::Battle::EnemyBumperController>(a), 300, false, Engine::Vector3(2, 0, 0),
                        static_cast<int32_t>(Ovani::AttributeID::Red), false, 0, true, true, std::nullopt);
        Ovani::DispGuardUIParameter guard;
        guard.guid = Find<Ovani::Battle::EnemyShieldBumpoController>(a)->guid();
        net.SendDispGuardUI(guard);
    });
    w.room.Frames(60);
    // Raised out of play, they are compared from the next play on.
    for (BattleSetup* s : {&a, &b}) s->Do([&] { Ovani::Battle::EnemyManager::Of(s->world())->NotifyGameStateInitPlay(); });
    const std::string fieldA = Field(a), fieldB = Field(b);
    EXPECT_EQ(fieldA, fieldB);
    EXPECT_NE(fieldA.find("|bumpo1"), std::string::npos) << fieldA;
    EXPECT_NE(fieldA.find("|shield3"), std::string::npos) << fieldA;
    EXPECT_NE(fieldA.find("|bumper1"), std::string::npos) << fieldA;
    for (BattleSetup* s : {&a, &b}) {
        EXPECT_EQ(Find<Ovani::Battle::EnemyBumperController>(*s)->life, 4700);
        EXPECT_EQ(Find<Ovani::Battle::EnemyShieldBumpoController>(*s)->guardCount, 1);
    }
    EXPECT_EQ(battle_test::ObjectTable(a), battle_test::ObjectTable(b));
}

// A room of two playing the gallery's `waves` after the quest's own as the shipping client does,
// with a sound recorder on each client; `counter` reads a figure off each client's world every
// frame, and the highest each reached is kept.
struct SoundedRoom {
    battle_test::GalleryRun run;
    std::vector<std::shared_ptr<Ovani::Battle::BattleSoundRecorder>> sounds;
    std::vector<int32_t> highest = std::vector<int32_t>(2, 0);
};

SoundedRoom PlayWithSounds(const std::vector<uint32_t>& waves, const std::function<int32_t(Engine::World&)>& counter) {
    SoundedRoom out;
    out.run = battle_test::PlayGalleryRoom(
        2, battle_test::kEnemyGalleryQuestId, waves, 36000, battle_test::GalleryScript(),
        [&](battle_test::BattleRoom& room, long long) {
            for (size_t i = 0; i < 2; ++i) out.highest[i] = std::max(out.highest[i], counter(room.client(i).world));
        },
        [&](battle_test::BattleRoom& room) {
            for (size_t i = 0; i < 2; ++i) {
                BattleSetup& s = room.battle(i);
                s.Do([&] { out.sounds.push_back(Ovani::Battle::BattleSoundRecorder::ProvideTo(s.world())); });
            }
        });
    return out;
}

// The gallery's wave 91001 (tests/fixtures/waves/gallery/simple.py) as the shipping client plays
// it, after the quest's first wave as in the main job's room: the shield bumpo stands turned toward the left wall, so a ball coming off that side is
// turned away without damage (its guard sound on both clients, the turn player's notice sent to
// the other), and the wave is still won, the shield bumpo with it.
TEST(SimpleKindsRoom, TheGallerysShieldBumpoTurnsABallAwayAndItsWaveIsStillWon) {
    const SoundedRoom room = PlayWithSounds({90001, 91001}, [](Engine::World& world) {
        int32_t guards = 0;
        for (auto* shield : battle_test::EnemiesOf<Ovani::Battle::EnemyShieldBumpoController>(world)) {
            guards = std::max(guards, shield->guardCount);
        }
        return guards;
    });
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(room.run, {.waves = 2}));
    EXPECT_GE(room.highest[0], 1);
    EXPECT_EQ(room.highest[0], room.highest[1]);
    ASSERT_EQ(room.sounds.size(), 2u);
    EXPECT_GE(room.sounds[0]->Count("SE(50000)"), 1);
    EXPECT_EQ(room.sounds[0]->Count("SE(50000)"), room.sounds[1]->Count("SE(50000)"));
}

// The gallery's wave 91002 as the shipping client plays it: its bubble drifts along its move list
// while the balls fly, and its movement sound plays on both clients alike, once per loop of its
// move clip.
TEST(SimpleKindsRoom, TheGallerysDriftingBubblePlaysItsMovementSoundOnBothClients) {
    const SoundedRoom room = PlayWithSounds({91002}, [](Engine::World& world) {
        int32_t played = 0;
        for (auto* bubble : battle_test::EnemiesOf<Ovani::Battle::EnemyBubbleController>(world)) {
            played = std::max(played, bubble->moveSECount);
        }
        return played;
    });
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(room.run, {.waves = 1}));
    EXPECT_GE(room.highest[0], 1);
    EXPECT_EQ(room.highest[0], room.highest[1]);
    ASSERT_EQ(room.sounds.size(), 2u);
    EXPECT_GE(room.sounds[0]->Count("SE(50044)"), room.highest[0]);
    EXPECT_EQ(room.sounds[0]->Count("SE(50044)"), room.sounds[1]->Count("SE(50044)"));
}

}  // namespace
