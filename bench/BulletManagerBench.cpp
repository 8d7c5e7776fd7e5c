// The bullet manager's work of a frame over 300 live bullets, beside the floor, in the same
// loop: the three passes (the physics step, the frame and the late frame) with a tenth of the
// bullets removed at the end of the frame's pass and as many added again, against a plain vector
// of the same bullets updated directly with the same removals and additions. Counters: each
// one's time per bullet, the ratio (ours over the floor: the goal is at most 1.5) and the heap
// allocations per frame of ours once warmed up (the goal is none).
//
// Beside it, the bullet creation record written and read as its creation event carries it, and
// nlohmann-json's own dump and parse of the same values: records per second of each and the
// ratio (ours over theirs: the goal is at most 1.5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/actuator/BulletManager.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "engine/core/World.h"
#include "engine/json/JsonUtility.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "SideBySide.h"


namespace {

using Clock = std::chrono::steady_clock;
using battle_test::RecordingBullet;

void BM_BulletManagerPasses_SideBySide(benchmark::State& state) {
    constexpr int kCount = 300, kRemoved = 30;
    // A loaded battle, whose director and registry the bullets' steps ask for; the bullets are
    // the manager's alone (not the registry's), so the removals stay within the manager.
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Frames(3);
    Engine::World::Scope scope(battle.world());
    Engine::Scene& scene = battle.world().Get<Engine::SceneManager>().GetActiveScene();
    Ovani::BulletManager& manager = *battle.standIns->bullets;
    std::vector<RecordingBullet*> bullets;
    for (int i = 0; i < kCount; ++i) {
        Engine::SceneObject* o = scene.CreateObject("Bullet");
        o->AddComponent<Engine::SphereCollider>();
        auto* b = o->AddComponent<RecordingBullet>();
        b->objectID = battle_test::RecordingIDs::Bullet;
        b->objectTypeID = Ovani::ObjectTypeID::Bullet;
        bullets.push_back(b);
    }
    // Ours: every bullet in the manager. The floor: a second set of the same bullets in a vector.
    std::vector<RecordingBullet*> plain;
    for (int i = 0; i < kCount; ++i) {
        manager.Add(*bullets[static_cast<size_t>(i)]);
        plain.push_back(bullets[static_cast<size_t>(i)]);
    }
    plain.reserve(kCount + kRemoved);
    constexpr float kFrame = 1.0f / 30.0f, kStep = 1.0f / 60.0f;
    size_t next = 0;
    std::vector<RecordingBullet*> leaving(kRemoved);
    const auto pick = [&] {
        for (int i = 0; i < kRemoved; ++i) leaving[static_cast<size_t>(i)] = bullets[(next + static_cast<size_t>(i) * 10) % kCount];
        next = (next + 1) % kCount;
    };
    const auto ours = [&] {
        manager.FixedUpdateObject(kStep);
        manager.FixedUpdateObject(kStep);
        for (RecordingBullet* b : leaving) manager.Remove(*b);
        manager.UpdateObject(kFrame);
        manager.LateUpdateObject(kFrame);
        for (RecordingBullet* b : leaving) manager.Add(*b);
    };
    const auto floor = [&] {
        for (RecordingBullet* b : plain) b->FixedUpdateObject(kStep);
        for (RecordingBullet* b : plain) b->FixedUpdateObject(kStep);
        for (RecordingBullet* b : plain) b->UpdateObject(kFrame);
        for (RecordingBullet* b : leaving) std::erase(plain, b);
        for (RecordingBullet* b : plain) b->LateUpdateObject(kFrame);
        for (RecordingBullet* b : leaving) {
            b->Appear();
            plain.push_back(b);
        }
    };
    for (int i = 0; i < 5; ++i) {
        pick();
        ours();
        floor();
    }
    bench::SideBySide timing;
    for (auto _ : state) {
        pick();
        timing.Round(ours, floor);
    }
    timing.Report(state, "ns_per_bullet", kCount, 1e9, bench::SideBySide::Ratio::OursOverFloor);
    state.counters["allocations_per_frame"] = benchmark::Counter(timing.OursAllocationsPer(1));
    state.counters["live"] = static_cast<double>(manager.BulletCount());
}
BENCHMARK(BM_BulletManagerPasses_SideBySide);

// --- the creation record -------------------------------------------------------------------------

Ovani::BulletCreateParam Sample(int i) {
    Ovani::BulletCreateParam p(true, 9201, 3, 9801, 0.25f, false, "{\"Count\":4}", "8e1f3c52-0a6b-4d7e-9f10-2233445566ff",
                               1000 + i, 1.5f, 2.0f, 4, 0, 1);
    p.ShooterSubID = 5;
    return p;
}

nlohmann::json ToNlohmann(const Ovani::BulletCreateParam& p) {
    return {{"GeneralObjectString", p.GeneralObjectString}, {"SkillTableID", p.SkillTableID},
            {"EntryBallSkillID", p.EntryBallSkillID},       {"DelayTime", p.DelayTime},
            {"IsEnemy", p.IsEnemy},                         {"GuidString", p.GuidString},
            {"AttackPower", p.AttackPower},                 {"Scale", p.Scale},
            {"IsSkillItem", p.IsSkillItem},                 {"LeftTime", p.LeftTime},
            {"ResourceID", p.ResourceID},                   {"Attribute", p.Attribute},
            {"EnemyTurnSkillTableID", p.EnemyTurnSkillTableID}, {"ShooterType", p.ShooterType},
            {"ShooterSubID", p.ShooterSubID},               {"IsNullData", p.IsNullData}};
}

Ovani::BulletCreateParam FromNlohmann(const nlohmann::json& j) {
    Ovani::BulletCreateParam p;
    j.at("GeneralObjectString").get_to(p.GeneralObjectString);
    j.at("SkillTableID").get_to(p.SkillTableID);
    j.at("EntryBallSkillID").get_to(p.EntryBallSkillID);
    j.at("DelayTime").get_to(p.DelayTime);
    j.at("IsEnemy").get_to(p.IsEnemy);
    j.at("GuidString").get_to(p.GuidString);
    j.at("AttackPower").get_to(p.AttackPower);
    j.at("Scale").get_to(p.Scale);
    j.at("IsSkillItem").get_to(p.IsSkillItem);
    j.at("LeftTime").get_to(p.LeftTime);
    j.at("ResourceID").get_to(p.ResourceID);
    j.at("Attribute").get_to(p.Attribute);
    j.at("EnemyTurnSkillTableID").get_to(p.EnemyTurnSkillTableID);
    j.at("ShooterType").get_to(p.ShooterType);
    j.at("ShooterSubID").get_to(p.ShooterSubID);
    j.at("IsNullData").get_to(p.IsNullData);
    return p;
}

void BM_BulletCreateParamJson_SideBySide(benchmark::State& state) {
    constexpr int kRecords = 10000;
    std::vector<Ovani::BulletCreateParam> records;
    for (int i = 0; i < kRecords; ++i) records.push_back(Sample(i));
    Clock::duration oursTime{}, theirsTime{};
    int64_t checksum = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const auto& r : records) {
            Ovani::BulletCreateParam back;
            std::string why;
            if (Ovani::ReadBulletCreateParam(Engine::JsonUtility::ToJson(r), back, why)) checksum += back.AttackPower;
        }
        const auto t1 = Clock::now();
        for (const auto& r : records) checksum += FromNlohmann(nlohmann::json::parse(ToNlohmann(r).dump())).AttackPower;
        const auto t2 = Clock::now();
        oursTime += t1 - t0;
        theirsTime += t2 - t1;
    }
    benchmark::DoNotOptimize(checksum);
    const double n = static_cast<double>(state.iterations()) * kRecords;
    const double o = std::chrono::duration<double>(oursTime).count();
    const double t = std::chrono::duration<double>(theirsTime).count();
    state.counters["ours_records_per_s"] = benchmark::Counter(o > 0 ? n / o : 0);
    state.counters["nlohmann_records_per_s"] = benchmark::Counter(t > 0 ? n / t : 0);
    state.counters["ratio_ours_to_nlohmann"] = benchmark::Counter(t > 0 ? o / t : 0);
}
BENCHMARK(BM_BulletCreateParamJson_SideBySide)->Unit(benchmark::kMillisecond);

}  // namespace
