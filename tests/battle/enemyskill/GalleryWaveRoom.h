#pragma once
// One gallery wave in a room of two built the shipping way, held at its first serve (no player
// shoots), for tests that send an enemy's skill by hand as the turn player's enemy-turn action
// (1050) and wait for both worlds to show it.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "engine/core/Debug.h"
#include "net/room/AppNetworkManager.h"

namespace battle_test {

// Both worlds play `wave` of `quest`, each with Guids of its own, until the turn world (the
// world of seat `turn`) serves.
inline void StartAtFirstServe(BattleRoom& room, uint32_t quest, uint32_t wave, size_t turn = 0) {
    for (size_t i = 0; i < room.size(); ++i) {
        UseGalleryQuest(room.battle(i), quest, {wave});
        room.client(i).world.Get<Engine::GuidSource>().Seed(static_cast<uint32_t>(i + 1));
    }
    room.Start();
    ASSERT_TRUE(room.Until([&] { return room.battle(turn).director->CurrentState() == Ovani::GameStateID::ServiceShot; }, 900));
}

// The first enemy of the kind on this world, or null.
template <class Kind>
Kind* FirstEnemy(BattleSetup& s) {
    for (auto* e : Ovani::Battle::EnemyManager::Of(s.world())->Lists()) {
        if (auto* k = dynamic_cast<Kind*>(e)) return k;
    }
    return nullptr;
}

inline bool ActiveSkillPaused(BattleSetup& s) {
    return s.Do([&] { return Ovani::Battle::EnemyManager::Of(s.world())->IsActiveSkillPaused(); });
}

// The turn world sends skill row `skill` of the enemy `guid` to the room.
inline void SendEnemyTurnAction(BattleSetup& turnWorld, uint32_t skill, const std::string& guid,
                                std::optional<std::vector<int32_t>> groups = std::nullopt) {
    turnWorld.Do([&] {
        Ovani::ActuateSkillParam p;
        p.isEnemy = true;
        p.skillTableID = skill;
        p.guidString = guid;
        p.targetGroupIndices = std::move(groups);
        Ovani::AppNetworkManager::Current().EnemyTurnAction(p);
    });
}

// How many big attacks have run their ending steps, on any world.
inline size_t BigAttacksEnded(const Engine::LogCapture& log) {
    size_t n = 0;
    for (const auto& e : log.Entries()) n += e.message == "Skill finally";
    return n;
}

}  // namespace battle_test
