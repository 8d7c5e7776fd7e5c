// The actuation registries: an id reaches the one actuator registered first for it, an id
// without one runs nothing and says so, and the shipping tables leave the ids that have no
// actuator empty.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/actuator/ActuateSkillExec.h"
#include "battle/actuator/PlayerSkillActuators.h"
#include "battle/actuator/SkillIds.h"
#include "battle/enemyskill/EnemySkillActuators.h"
#include "engine/core/World.h"

namespace {

using Ovani::ActuateSkillBase;
using Ovani::ActuateSkillExec;
using Ovani::ActuateSkillParam;
using Ovani::ActuateStatus;
using Ovani::EnemySkillID;
using Ovani::PlayerSkillID;

// Each actuator object writes its own tag for every call; the count of objects made goes up too.
std::vector<int>& Ran() {
    static std::vector<int> ran;
    return ran;
}
int& Made() {
    static int made = 0;
    return made;
}

template <int Tag>
struct Tagged final : ActuateSkillBase {
    Tagged() { ++Made(); }
    void Exec(Engine::World&, const ActuateSkillParam& content) override {
        Ran().push_back(Tag * 1000 + static_cast<int>(content.skillTableID));
    }
};

class Registries : public ::testing::Test {
protected:
    void SetUp() override {
        Ran().clear();
        Made() = 0;
    }
    Engine::World world;
};

TEST_F(Registries, TheFirstRegistrationOfAnIdWinsInBothTables) {
    ActuateSkillExec exec;
    // Tables, as the skill manager reads them: the second line of id 5 makes no object.
    exec.AddPlayerSkills({{5, Ovani::MakeActuator<Tagged<1>>}, {5, Ovani::MakeActuator<Tagged<2>>}, {7, Ovani::MakeActuator<Tagged<3>>}});
    exec.AddEnemySkills({{18, Ovani::MakeActuator<Tagged<4>>}});
    EXPECT_EQ(Made(), 3);
    // One by one: a taken id keeps its actuator and refuses the new one.
    EXPECT_FALSE(exec.AddEnemySkill(EnemySkillID(18), std::make_unique<Tagged<5>>()));
    EXPECT_TRUE(exec.AddEnemySkill(EnemySkillID(1), std::make_unique<Tagged<6>>()));
    EXPECT_FALSE(exec.AddEnemySkill(EnemySkillID(2), nullptr));
    EXPECT_EQ(exec.PlayerSkillCount(), 2u);
    EXPECT_EQ(exec.EnemySkillCount(), 2u);

    ActuateSkillParam p;
    p.skillTableID = 9;
    EXPECT_EQ(exec.Exec(PlayerSkillID(5), world, p), ActuateStatus::Done);
    EXPECT_EQ(exec.Exec(PlayerSkillID(7), world, p), ActuateStatus::Done);
    EXPECT_EQ(exec.Exec(EnemySkillID(18), world, p), ActuateStatus::Done);
    EXPECT_EQ(exec.Exec(EnemySkillID(1), world, p), ActuateStatus::Done);
    EXPECT_EQ(Ran(), (std::vector<int>{1009, 3009, 4009, 6009}));
}

// The player and enemy ids are apart: a player id registered does not answer for the same
// number as an enemy id, and an id without an actuator runs nothing.
TEST_F(Registries, AnIdWithoutAnActuatorRunsNothingAndSaysSo) {
    ActuateSkillExec exec;
    exec.AddPlayerSkill(PlayerSkillID(5), std::make_unique<Tagged<1>>());
    ActuateSkillParam p;
    EXPECT_EQ(exec.Exec(EnemySkillID(5), world, p), ActuateStatus::NoActuator);
    EXPECT_EQ(exec.Exec(PlayerSkillID(6), world, p), ActuateStatus::NoActuator);
    EXPECT_TRUE(Ran().empty());
    EXPECT_NE(Ovani::NoActuatorMessage(EnemySkillID(25)).find("25"), std::string::npos);
}

// The ids that name no actuator stay without one in the shipping tables, whatever lines the
// kinds add: the special balls' bullet keys, the genies, the dummies, and the enemies' none and
// ride limit.
TEST_F(Registries, TheShippingTablesLeaveTheIdsWithoutActuatorsEmpty) {
    ActuateSkillExec exec;
    exec.AddPlayerSkills(Ovani::PlayerSkillActuatorTable());
    exec.AddEnemySkills(Ovani::EnemySkillActuatorTable());
    std::vector<int> none = {0, 2, 8, 10, 26, 27, 38, 39};
    for (int id = 40; id <= 54; ++id) none.push_back(id);
    for (int id : none) EXPECT_EQ(exec.FindPlayerSkill(PlayerSkillID(id)), nullptr) << "player skill " << id;
    for (int id : {0, 25}) EXPECT_EQ(exec.FindEnemySkill(EnemySkillID(id)), nullptr) << "enemy skill " << id;
    // Every other enemy skill has its actuator.
    for (int id = 1; id < Ovani::EnemySkillIDs::Count; ++id) {
        if (id == 25) continue;
        EXPECT_NE(exec.FindEnemySkill(EnemySkillID(id)), nullptr) << "enemy skill " << id;
    }
    // Every line of a table names an id in range and makes its actuator.
    for (const auto& line : Ovani::PlayerSkillActuatorTable()) {
        EXPECT_GT(line.id, 0);
        EXPECT_LT(line.id, Ovani::PlayerSkillIDs::Count);
        EXPECT_NE(line.make, nullptr);
    }
    for (const auto& line : Ovani::EnemySkillActuatorTable()) {
        EXPECT_GT(line.id, 0);
        EXPECT_LT(line.id, Ovani::EnemySkillIDs::Count);
        EXPECT_NE(line.make, nullptr);
    }
}

}  // namespace
