#pragma once
// The pools' player skill table and the strike balls' bullets loaded on a stand-in battle, as the
// shipping battle's loading does for a deck whose cards make those balls.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/actuator/SkillIds.h"

namespace battle_test {

// `frames(n)` runs n frames of every world the battle shares its clock with (a room's, or its own).
inline void LoadStrikeBulletTables(BattleSetup& battle, const std::function<void(int)>& frames) {
    auto table = battle.Do(
        [&] { return battle.pools->LoadTable<Ovani::PlayerSkillTable>(Engine::AssetReference("guid-playerskilltable")); });
    for (int i = 0; i < 30 && !table.IsCompleted(); ++i) frames(1);
    ASSERT_TRUE(table.IsCompleted() && !table.IsFaulted() && table.Result());
    battle.Do([&] {
        battle.pools->cachedPlayerSkillTable = table.Result();
        battle.pools->IsStartupTablesLoaded = true;
    });
    auto skills = battle.Do([&] {
        std::vector<Ovani::PlayerSkillID> ids;
        for (int32_t id : {Ovani::PlayerSkillIDs::BomberBall, Ovani::PlayerSkillIDs::RepeatedlyHit,
                           Ovani::PlayerSkillIDs::LifeConsumptionBall, Ovani::PlayerSkillIDs::AdrenalineRushBall,
                           Ovani::PlayerSkillIDs::NapalmBall, Ovani::PlayerSkillIDs::ExpandingBall,
                           Ovani::PlayerSkillIDs::PoisonRupture, Ovani::PlayerSkillIDs::PoisonFloor}) {
            ids.push_back(Ovani::PlayerSkillID(id));
        }
        return battle.pools->LoadSkills(ids, {}, nullptr);
    });
    for (int i = 0; i < 60 && !skills.IsCompleted(); ++i) frames(1);
    ASSERT_TRUE(skills.IsCompleted() && !skills.IsFaulted());
}

inline void LoadStrikeBulletTables(BattleWorld& battle) {
    LoadStrikeBulletTables(battle, [&battle](int n) { battle.Frames(n); });
}

}  // namespace battle_test
