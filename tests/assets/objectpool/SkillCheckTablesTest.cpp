// The developer skill checker's two lists read from their JSON: entries by object id with their
// names, the special moves' with the special ball's object; a missing name is empty.
#include <gtest/gtest.h>

#include <memory>

#include "assets/objectpool/PoolTables.h"
#include "engine/assets/AssetTypes.h"

namespace {

template <class Table>
std::shared_ptr<Table> Read(const char* className, const char* json) {
    Engine::DataAssetFactories factories;
    Ovani::RegisterPoolTables(factories);
    const auto* make = factories.Find(className);
    EXPECT_NE(make, nullptr);
    return make ? std::dynamic_pointer_cast<Table>((*make)("checks", json)) : nullptr;
}

TEST(SkillCheckTables, EntriesAreFoundByObjectIdWithTheirNames) {
    const auto skills = Read<Ovani::PlayerSkillCheckTable>(
        "PlayerSkillCheckTable", R"({"list": [{"id": 129, "name": "CrossLaser"}, {"id": 225}]})");
    ASSERT_NE(skills, nullptr);
    ASSERT_NE(skills->GetEntity(Ovani::ObjectID(129)), nullptr);
    EXPECT_EQ(skills->GetEntity(Ovani::ObjectID(129))->Name(), "CrossLaser");
    EXPECT_EQ(skills->GetEntity(Ovani::ObjectID(225))->Name(), "");
    EXPECT_EQ(skills->GetEntity(Ovani::ObjectID(1)), nullptr);

    const auto moves = Read<Ovani::SpecialMoveCheckTable>(
        "SpecialMoveCheckTable", R"({"list": [{"id": 2001, "name": "SuperBall", "objectID": 198}]})");
    ASSERT_NE(moves, nullptr);
    ASSERT_NE(moves->GetEntity(Ovani::ObjectID(2001)), nullptr);
    EXPECT_EQ(moves->GetEntity(Ovani::ObjectID(2001))->ObjectID(), Ovani::ObjectID(198));
    EXPECT_EQ(moves->GetEntity(Ovani::ObjectID(2001))->Name(), "SuperBall");
}

}  // namespace
