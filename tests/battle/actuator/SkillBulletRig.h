#pragma once
// A loaded solo battle for the skill bullets' tests: the battle's master rows with the skill
// bullets' effects over them, the packaged player skill table cached as the battle's loading
// caches it, and the steps a skill's actuator takes to fire its bullet.
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleWorld.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/SkillIds.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/field/ObjectManager.h"
#include "support/MasterFixtureLoader.h"

namespace battle_test {

inline constexpr int kBulletFramesPerSecond = 30;

// The packaged player skill table, as the battle's loading reads it.
inline void CachePlayerSkillTable(BattleSetup& s, const std::function<void()>& frame) {
    auto table = s.Do([&] { return s.pools->LoadTable<Ovani::PlayerSkillTable>(Engine::AssetReference("guid-playerskilltable")); });
    for (int i = 0; i < 30 && !table.IsCompleted(); ++i) frame();
    ASSERT_TRUE(table.IsCompleted() && !table.IsFaulted() && table.Result());
    s.Do([&] { s.pools->cachedPlayerSkillTable = table.Result(); });
}

inline void LoadSkillBullets(BattleSetup& s, const std::function<void()>& frame) {
    s.Do([&] {
        OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/battle");
        OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/skillbullets");
    });
    CachePlayerSkillTable(s, frame);
    // Bullets hit enemies only in play.
    s.Do([&] { s.director->set_isPlay(true); });
}

// What a skill's actuator does: the skill's first bullet at `at`, with the effect and an attack.
inline void FireSkill(BattleSetup& s, int32_t skill, uint32_t effect, const Engine::Vector3& at, int32_t power = 1000) {
    s.Do([&] {
        Ovani::BulletCreateParam p;
        p.SkillTableID = effect;
        p.AttackPower = power;
        p.IsSkillItem = true;
        Ovani::BulletManager::Of(s.world())->CreateBullet(static_cast<Ovani::PlayerSkillID>(skill), 0, at, {}, &p);
    });
}

// What the meteor ball does once its special shot waits: the meteor shower of its move at `at`
// (tests/fixtures/master/meteor's move 9801: three meteors). It takes taps once it has risen and
// launched, `kShowerLaunchFrames` on.
inline constexpr int kShowerLaunchFrames = kBulletFramesPerSecond * 3 / 2 + 5;
inline void CallMeteorShower(BattleSetup& s, const Engine::Vector3& at = {0, 0, -4}) {
    s.Do([&] {
        Ovani::BulletCreateParam p;
        p.EntryBallSkillID = 9801;
        p.AttackPower = 1000;
        Ovani::BulletManager::Of(s.world())->CreateBullet(Ovani::PlayerSkillID(Ovani::PlayerSkillIDs::Meteo), 0, at, {}, &p);
    });
}

// A touch as the room hands it to the bullets.
inline void Touch(BattleSetup& s, const Engine::Vector3& at) {
    s.Do([&] {
        Ovani::TouchInfomationParameter t;
        t.TouchPosition = at;
        Ovani::BulletManager::Of(s.world())->SetTouchInfomation(t);
    });
}

// A plain enemy at `at`, still appearing.
inline Ovani::Battle::EnemyBaseController* AddEnemy(BattleSetup& s, const Engine::Vector3& at, int32_t life = 5000) {
    return s.Do([&] {
        const size_t before = s.standIns->enemies->objects().size();
        s.registry->Entry(Ovani::ObjectID(501), Ovani::ObjectTypeID::Enemy, at, {0, 180, 0}, 0, std::nullopt);
        auto* e = s.standIns->enemies->objects().size() > before
                      ? dynamic_cast<Ovani::Battle::EnemyBaseController*>(s.standIns->enemies->objects().back().get())
                      : nullptr;
        if (e) e->SetUp(life, Ovani::AttributeID::Blue, 0, 0, {});
        return e;
    });
}

template <class T>
std::vector<T*> LiveBullets(BattleSetup& s) {
    std::vector<T*> out;
    s.Do([&] {
        for (const auto& b : Ovani::BulletManager::Of(s.world())->Lists()) {
            if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        }
    });
    return out;
}

}  // namespace battle_test
