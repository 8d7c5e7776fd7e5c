#pragma once
// Two worlds in one room with a charging boss and its follower groups made from the turn
// player's creation events through the shipping set-up, the battle in play on both.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyTheAeolus.h"
#include "battle/enemy/kinds/EnemyTheThunderer.h"
#include "battle/field/ObjectManager.h"

namespace battle_test {

// The enemies of kind T in world s, in the manager's order.
template <class T>
std::vector<T*> EnemiesOf(BattleSetup& s) {
    std::vector<T*> out;
    for (auto* e : Ovani::Battle::EnemyManager::Of(s.world())->Lists()) {
        if (auto* t = dynamic_cast<T*>(e)) out.push_back(t);
    }
    return out;
}

// A thunder boss's command (room event 1077) as the turn player's routines send it.
inline Ovani::EnemyRaijinThunderParam ThunderCommand(const Ovani::Battle::EnemyTheThundererController& boss,
                                                     Ovani::EnemyRaijinThunderParam::Command command, uint32_t group, int32_t value,
                                                     int32_t updateState = 0, float timer = 0.0f, int32_t thunderState = 0) {
    return Ovani::Battle::EnemyTheThundererController::CommandOf(boss.guid(), command, group, value, updateState, timer, thunderState);
}

// `Boss` with the follower groups of `groupIds` (each id one group of `perGroup` followers),
// through the turn player's creation events; on both worlds each follower then charges
// `amount` every `timer` seconds and the boss regroups them.
template <class Boss, class Follower>
struct ChargeBossRoom {
    HarnessBattles w;

    void Start(const std::vector<uint32_t>& groupIds, int perGroup, float timer) {
        ASSERT_TRUE(w.Start());
        w.LoadMasterAndDeck(1000);
        w.a->Do([&] {
            w.a->registry->Entry(Ovani::ObjectID(Boss::kObjectId), Ovani::ObjectTypeID::Enemy, {0, 0, 6}, {0, 180, 0}, 0, std::nullopt);
            for (size_t g = 0; g < groupIds.size() * static_cast<size_t>(perGroup); ++g) {
                w.a->registry->Entry(Ovani::ObjectID(Follower::kObjectId), Ovani::ObjectTypeID::Enemy,
                                     {-3.0f + 1.5f * static_cast<float>(g), 0, 3}, {0, 180, 0}, 0, std::nullopt);
            }
        });
        w.room.Frames(3);
        // They appear on every world as a formation has them, and wait once it is over.
        for (BattleSetup* s : {w.a.get(), w.b.get()}) {
            ASSERT_EQ(EnemiesOf<Boss>(*s).size(), 1u);
            ASSERT_EQ(EnemiesOf<Follower>(*s).size(), groupIds.size() * static_cast<size_t>(perGroup));
            s->Do([&] {
                for (auto* e : Ovani::Battle::EnemyManager::Of(s->world())->Lists()) e->Appear();
            });
        }
        w.room.Frames(30);
        for (BattleSetup* s : {w.a.get(), w.b.get()}) {
            ASSERT_TRUE(boss(*s).IsState(Ovani::ObjectState::Wait));
            s->Do([&] {
                auto followers = EnemiesOf<Follower>(*s);
                for (size_t i = 0; i < followers.size(); ++i) SetUpFollower(*followers[i], groupIds[i / static_cast<size_t>(perGroup)], timer);
                boss(*s).GroupFollowers();
            });
        }
        ASSERT_EQ(boss(*w.a).guid(), boss(*w.b).guid());
        w.a->ForcePlay();
        w.b->ForcePlay();
    }

    static void SetUpFollower(Ovani::Battle::EnemyTheThundererFollowerController& f, uint32_t group, float timer) {
        f.SupplyElectricitySkillTableID = group;
        f.ElectricChargeAmount = 20;
        f.ElectricChargeTimer = timer;
        f.ResetSupplyElectricityTimer(timer);
    }
    static void SetUpFollower(Ovani::Battle::EnemyTheAeolusFollowerController& f, uint32_t group, float timer) {
        f.SendWindSkillTableID = group;
        f.WindChargeAmount = 20;
        f.WindChargeTime = timer;
        f.ResetSendWindTimer();
    }

    Boss& boss(BattleSetup& s) { return *EnemiesOf<Boss>(s).front(); }
    std::vector<Follower*> followers(BattleSetup& s) { return EnemiesOf<Follower>(s); }
    // Every enemy's digest on world s, the boss first.
    std::vector<std::string> Digest(BattleSetup& s) {
        std::vector<std::string> out{boss(s).DigestState()};
        for (auto* f : followers(s)) out.push_back(f->DigestState());
        return out;
    }
    void ExpectAlike() {
        EXPECT_EQ(Digest(*w.a), Digest(*w.b));
        EXPECT_EQ(ObjectTable(*w.a), ObjectTable(*w.b));
    }
};

}  // namespace battle_test
