#pragma once
// A loaded battle for the skill bullet kinds' tests: the battle's master rows with a folder of the
// kinds' own over them, the packaged player skill table the battle's loading reads (it names each
// skill's bullets), bullets fired as their skills' actuators fire them, stand-in enemies set up to
// be hit, and the live bullets of a kind.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/actuator/BulletManager.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/ObjectManager.h"
#include "engine/scene/Transform.h"
#include "support/MasterFixtureLoader.h"

namespace battle_test {

class SkillBulletWorld : public ::testing::Test {
protected:
    static constexpr int kFramesPerSecond = 30;

    explicit SkillBulletWorld(std::string masterFolder) : masterFolder_(std::move(masterFolder)) {}

    void SetUp() override {
        battle.Start();
        battle.Frames(3);
        battle.Do([&] {
            OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
            OvaniTest::LoadMasterFixtures(std::string(OVANI_FIXTURES_DIR "/master/") + masterFolder_);
            manager = Ovani::BulletManager::Of(battle.world());
        });
        ASSERT_NE(manager, nullptr);
        // The packaged player skill table, as the battle's loading reads it: it names each
        // skill's bullets.
        auto table = battle.Do(
            [&] { return battle.pools->LoadTable<Ovani::PlayerSkillTable>(Engine::AssetReference("guid-playerskilltable")); });
        for (int i = 0; i < 30 && !table.IsCompleted(); ++i) battle.Frames(1);
        ASSERT_TRUE(table.IsCompleted() && !table.IsFaulted() && table.Result());
        battle.Do([&] {
            battle.pools->cachedPlayerSkillTable = table.Result();
            battle.pools->IsStartupTablesLoaded = true;
        });
        // The skills' bullets and their visuals' tables, as the battle's loading takes them for
        // the deck's skills.
        auto skills = battle.Do([&] {
            std::vector<Ovani::PlayerSkillID> ids;
            for (int32_t id : {9, 12, 18, 19, 21, 25, 28, 29, 32}) ids.push_back(Ovani::PlayerSkillID(id));
            return battle.pools->LoadSkills(ids, {}, nullptr);
        });
        for (int i = 0; i < 60 && !skills.IsCompleted(); ++i) battle.Frames(1);
        ASSERT_TRUE(skills.IsCompleted() && !skills.IsFaulted());
    }

    // What a skill's actuator does: the skill's first bullet at the skill's position.
    void Fire(int32_t skill, uint32_t effect, const Engine::Vector3& at, float yaw = 0.0f, int32_t power = 1000) {
        battle.Do([&] {
            Ovani::BulletCreateParam p;
            p.SkillTableID = effect;
            p.AttackPower = power;
            p.IsSkillItem = true;
            manager->CreateBullet(static_cast<Ovani::PlayerSkillID>(skill), 0, at, {0, yaw, 0}, &p);
        });
    }
    Ovani::Battle::EnemyBaseController* Enemy(const Engine::Vector3& at, float yaw = 0.0f, bool guards = false,
                                              int32_t life = 5000) {
        return battle.Do([&] {
            const size_t before = battle.standIns->enemies->objects().size();
            battle.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, at, {0, yaw, 0}, 0, std::nullopt);
            auto* e = battle.standIns->enemies->objects().size() > before
                          ? dynamic_cast<Ovani::Battle::EnemyBaseController*>(battle.standIns->enemies->objects().back().get())
                          : nullptr;
            if (e) {
                e->SetUp(life, Ovani::AttributeID::Blue, 0, 0, {});
                e->isGuardFront = guards;
            }
            return e;
        });
    }
    template <class T>
    std::vector<T*> Live() const {
        std::vector<T*> out;
        for (const auto& b : manager->Lists()) {
            if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        }
        return out;
    }
    // The yaw in degrees (0..360) to a tenth.
    static float Yaw(const Ovani::ObjectBaseController* o) {
        return std::round(o->transform()->eulerAngles().y * 10.0f) / 10.0f;
    }

    BattleWorld battle;
    Ovani::BulletManager* manager = nullptr;

private:
    std::string masterFolder_;
};

}  // namespace battle_test
