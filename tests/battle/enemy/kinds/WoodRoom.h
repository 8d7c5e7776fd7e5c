#pragma once
// Two worlds in one room with enemies of the wood family entered by the turn player's creation
// events through the shipping set-up; each appears and waits on both worlds, and the battle is
// in play on both.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/ObjectManager.h"
#include "ChargeBossRoom.h"
#include "serialization/ExternalTool.h"

namespace battle_test {

struct WoodRoom {
    HarnessBattles w;

    // Enters (kind, position) in order on the turn player's world; false when they do not all come.
    // `beforeAppear` runs on each world once they are there, before they appear (parts join
    // their parents so).
    bool Start(const std::vector<std::pair<int32_t, Engine::Vector3>>& enemies,
               const std::function<void(BattleSetup&)>& beforeAppear = nullptr) {
        if (!w.Start()) return false;
        w.LoadMasterAndDeck(10000);
        // The served set holds the wood family's kinds beside the battle's.
        for (BattleSetup* s : {w.a.get(), w.b.get()}) {
            s->Do([] { OvaniTest::LoadMasterFixtures(OVANI_FIXTURES_DIR "/master/served"); });
        }
        w.a->Do([&] {
            for (const auto& [kind, at] : enemies) {
                w.a->registry->Entry(Ovani::ObjectID(kind), Ovani::ObjectTypeID::Enemy, at, {0, 180, 0}, 0, std::nullopt);
            }
        });
        w.room.Frames(3);
        for (BattleSetup* s : {w.a.get(), w.b.get()}) {
            if (Ovani::Battle::EnemyManager::Of(s->world())->Lists().size() != enemies.size()) return false;
            s->Do([&] {
                if (beforeAppear) beforeAppear(*s);
                for (auto* e : Ovani::Battle::EnemyManager::Of(s->world())->Lists()) e->Appear();
            });
        }
        w.room.Frames(40);
        // Entered without a parameter row: each gets a life of its own to lose.
        for (BattleSetup* s : {w.a.get(), w.b.get()}) {
            for (auto* e : Ovani::Battle::EnemyManager::Of(s->world())->Lists()) e->life = e->maxlife = 5000;
        }
        w.a->ForcePlay();
        w.b->ForcePlay();
        return true;
    }
    template <class T>
    T& One(BattleSetup& s, size_t index = 0) {
        return *EnemiesOf<T>(s).at(index);
    }
    // Runs `f` on both worlds.
    template <class F>
    void Both(F&& f) {
        for (BattleSetup* s : {w.a.get(), w.b.get()}) s->Do([&] { f(*s); });
    }
    std::vector<std::string> Digest(BattleSetup& s) {
        std::vector<std::string> out;
        for (auto* e : Ovani::Battle::EnemyManager::Of(s.world())->Lists()) out.push_back(e->DigestState());
        return out;
    }
    void ExpectAlike() {
        EXPECT_EQ(Digest(*w.a), Digest(*w.b));
        EXPECT_EQ(ObjectTable(*w.a), ObjectTable(*w.b));
    }
};

// What python3's json reads from a record line and prints back (`r` is the record).
inline std::string PythonJson(const std::string& line, const std::string& body) {
    OvaniTest::TempFile in;
    in.WriteText(line);
    return OvaniTest::RunPython("import json\nr = json.loads(open('" + in.path() + "').read())\n" + body);
}

}  // namespace battle_test
