#pragma once
// An enemy of a kind made through the registry of a loaded battle, set up from its parameter row
// and standing where it was made (inside the world's Do).
#include <gtest/gtest.h>

#include <cstdint>

#include "battle/BattleWorld.h"

namespace battle_test {

template <class T>
T* MakeEnemy(BattleWorld& battle, int32_t objectId, uint32_t parameter, Engine::Vector3 at) {
    battle.registry->Entry(Ovani::ObjectID(objectId), Ovani::ObjectTypeID::Enemy, at, {0, 180, 0}, 0, std::nullopt);
    const auto& list = battle.standIns->enemies->objects();
    auto* e = list.empty() ? nullptr : dynamic_cast<T*>(list.back().get());
    EXPECT_NE(e, nullptr);
    if (!e) return nullptr;
    e->enemyParameterTableID = parameter;
    e->InitParameter();
    e->SetUp(0, e->attributeID, 0, 0, {});
    e->groundHeight = at.y;
    e->appearPosition = at;
    return e;
}

}  // namespace battle_test
