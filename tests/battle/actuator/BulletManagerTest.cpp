// The bullet manager on a loaded battle: bullets made by skill and index through the pools'
// tables, their shooters, the three passes with the player-skill pause, removal at the end of
// the per-frame pass, RemoveAll, the fade flag the skill pick-up waits on, and the creation
// record's text as another JSON reader sees it and as a peer may send it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/BattleRoom.h"
#include "battle/BattleWorld.h"
#include "battle/actuator/BulletBaseController.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletRecordRoom.h"
#include "battle/field/ObjectManager.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/standin/FieldObjectStandIns.h"
#include "engine/core/Debug.h"
#include "engine/json/JsonUtility.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "battle/field/BallBaseController.h"
#include "framework/input/TouchParameter.h"
#include "serialization/ExternalTool.h"

namespace {

using battle_test::BattleWorld;
using Ovani::BulletCreateParam;
using Ovani::BulletManager;
using Ovani::BulletShooterType;
using Ovani::ObjectID;
using battle_test::RecordingBullet;
namespace IDs = Ovani::Battle::StandInIDs;
namespace Pool = Framework::Utility::ObjectPool;

// The three ids come back as the expected ShooterSubID of the bullets they make: 7, 25 and 77.
constexpr auto kSkill = static_cast<Ovani::PlayerSkillID>(7);
constexpr auto kEnemySkill = static_cast<Ovani::EnemySkillID>(25);
constexpr auto kEnemyExtra = static_cast<ObjectID>(77);

// The pools' tables name the stand-in bullet at index 0 of one player skill, one enemy skill and
// one enemy-extra object.
void UseBulletTables(Pool::ObjectPoolManager& pools) {
    // A table of one row with one bullet: index 0 is the single valid index, and ids other than
    // the row's own find nothing. The failure test below relies on both.
    auto skills = std::make_shared<Ovani::PlayerSkillTable>("test/playerskill");
    skills->list.Edit([](auto& items) {
        items.resize(1);
        items[0].id = kSkill;
        items[0].Bullets = {{battle_test::RecordingIDs::Bullet, {}, {}, {}}};
    });
    // Put in the pools' cached slot, where the bullet manager's lookups by skill find it in place
    // of the game's own table.
    pools.cachedPlayerSkillTable = skills;
    auto enemySkills = std::make_shared<Ovani::EnemySkillDataTable>("test/enemyskill");
    enemySkills->list.Edit([](auto& items) {
        items.resize(1);
        items[0].id = kEnemySkill;
        items[0].SkillObjects = {{battle_test::RecordingIDs::Bullet, {}, {}, {}}};
    });
    pools.cachedEnemySkillDataTable = enemySkills;
    auto extras = std::make_shared<Ovani::EnemyExtraDataTable>("test/enemyextra");
    extras->list.Edit([](auto& items) {
        items.resize(1);
        items[0].id = kEnemyExtra;
        items[0].ExtraObjects = {{battle_test::RecordingIDs::Bullet, {}, {}, {}}};
    });
    pools.cachedEnemyExtraDataTable = extras;
}

// Gives each test a freshly loaded battle with the small tables in place. The manager pointer
// belongs to that battle and is good for as long as it lives.
class Bullets : public ::testing::Test {
protected:
    void SetUp() override {
        battle.Start();
        battle.Frames(3);
        battle.Do([&] {
            manager = BulletManager::Of(battle.world());
            UseBulletTables(*battle.pools);
        });
        // A fatal failure in SetUp keeps the test body from running, so the tests use the manager
        // without checking it again.
        ASSERT_NE(manager, nullptr);
    }

    // A stand-in bullet made directly, for the whole room, as an enemy's or a player's.
    RecordingBullet* Make(bool isEnemy) {
        // Goes by object ID, so it needs none of the skill tables and leaves the shooter out of
        // the matter.
        battle.Do([&] {
            BulletCreateParam p;
            p.IsEnemy = isEnemy;
            manager->Create(battle_test::RecordingIDs::Bullet, {}, {}, p);
        });
        return Last();
    }
    RecordingBullet* Last() {
        // New bullets join at the back. The result is null both for an empty list and for a last
        // bullet of another class, so callers assert on it.
        return manager->Lists().empty() ? nullptr : dynamic_cast<RecordingBullet*>(manager->Lists().back().get());
    }

    BattleWorld battle;
    BulletManager* manager = nullptr;
};

// Five ways of making a bullet, each checked for the shooter and id it ends up with. A player
// skill fills in the shooter only when the record names none, while enemy skills and enemy-extra
// objects overwrite it.
TEST_F(Bullets, ABulletTakesItsKindAndShooterFromTheSkillThatMadeIt) {
    struct Case {
        const char* what;
        // Takes a pointer so that a case can pass null for no record at all.
        std::function<void(const BulletCreateParam*)> create;
        bool withRecord;
        int32_t recordShooter;
        BulletShooterType shooter;
        uint32_t subID;
        bool nullData;
    };
    // The type of the id picks the overload of CreateBullet, which is why the constants are typed
    // and not plain integers.
    const auto player = [&](const BulletCreateParam* p) { manager->CreateBullet(kSkill, 0, {}, {}, p); };
    const auto enemySkill = [&](const BulletCreateParam* p) { manager->CreateBullet(kEnemySkill, 0, {}, {}, p); };
    // This overload takes the record by reference, so an enemy-extra case must have withRecord
    // set; without it a null pointer would be dereferenced.
    const auto enemyExtra = [&](const BulletCreateParam* p) { manager->CreateBullet(kEnemyExtra, 0, {}, {}, *p); };
    // Traced: a record with shooter 3 stays EnemySkill although player skill 7 made the bullet,
    // and its sub id is still 7. A record with shooter 1 given to the enemy skill comes out as
    // EnemySkill with 25.
    const Case cases[] = {
        {"a player skill's bullet without a record", player, false, 0, BulletShooterType::PlayerSkill, 7, true},
        {"a player skill's record of no shooter", player, true, 0, BulletShooterType::PlayerSkill, 7, false},
        {"a player skill keeps a record's own shooter", player, true, 3, BulletShooterType::EnemySkill, 7, false},
        {"an enemy skill always names itself", enemySkill, true, 1, BulletShooterType::EnemySkill, 25, false},
        {"an enemy-extra object always names itself", enemyExtra, true, 4, BulletShooterType::EnemyExtra, 77, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Bullets of earlier cases stay in the list, so each case checks for one more and not for
        // a total.
        const size_t before = manager->Lists().size();
        battle.Do([&] {
            BulletCreateParam record;
            record.ShooterType = c.recordShooter;
            record.AttackPower = 40;
            c.create(c.withRecord ? &record : nullptr);
        });
        ASSERT_EQ(manager->Lists().size(), before + 1);
        RecordingBullet* b = Last();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->ShooterType, c.shooter);
        EXPECT_EQ(b->ShooterSubID, c.subID);
        // Without a record the bullet has no parameter and its attack is 0. With one it takes the
        // 40 set above.
        EXPECT_EQ(b->BulletParameter.has_value(), !c.nullData);
        EXPECT_EQ(b->attackPower, c.nullData ? 0 : 40);
        // Every kind but the few that fly off at once appears.
        EXPECT_TRUE(b->IsState(Ovani::ObjectState::Appear));
    }
}

// Bad requests fail with a log line and no bullet. A known id with an index past its list and an
// unknown id are both covered.
TEST_F(Bullets, AnIndexWithoutABulletMakesNothingAndSaysWhy) {
    // Capturing starts before the calls, since the messages are looked for afterwards.
    Engine::LogCapture logs;
    const size_t before = manager->Lists().size();
    battle.Do([&] {
        manager->CreateBullet(kSkill, 1, {}, {}, nullptr);
        manager->CreateBullet(static_cast<Ovani::PlayerSkillID>(99), 0, {}, {}, nullptr);
        manager->CreateBullet(kEnemySkill, 3, {}, {}, nullptr);
        manager->CreateBullet(kEnemyExtra, 2, {}, {}, BulletCreateParam{});
    });
    // Two frames pass before the count, so that a bullet made late would show as well.
    battle.Frames(2);
    EXPECT_EQ(manager->Lists().size(), before);
    EXPECT_TRUE(logs.Contains("BulletManager:CreateBullet:不正なPlayerSkillIDです。Bullet生成に失敗しました。"));
    EXPECT_TRUE(logs.Contains("BulletManager:CreateBullet:不正なEnemySkillIDです。Bullet生成に失敗しました。"));
    EXPECT_TRUE(logs.Contains("BulletManager:CreateBullet:不正なObjectIDです。Bullet生成に失敗しました。"));
}

// Covers a bullet removed twice from outside and one that asks for its own removal during its
// update. Both must be gone after one frame, with the third untouched.
TEST_F(Bullets, RemovalTakesEffectOnceAtTheEndOfTheFramesPass) {
    RecordingBullet* twice = Make(false);
    RecordingBullet* self = Make(false);
    RecordingBullet* stays = Make(false);
    ASSERT_TRUE(twice && self && stays);
    // The ids are copied now because the pointers may not be followed once the bullets have been
    // removed.
    const Engine::Guid twiceGuid = twice->guid(), selfGuid = self->guid();
    battle.Do([&] {
        manager->Remove(*twice);
        // The second request must change nothing: after the pass exactly one bullet of the three
        // is left, so no neighbour was taken in its place.
        manager->Remove(*twice);
        self->removeSelf = true;
    });
    battle.Frames(1);
    // Both leave the list in the same pass; the one asking for itself took that pass's update.
    EXPECT_EQ(manager->FindBullet(twiceGuid), nullptr);
    EXPECT_EQ(manager->FindBullet(selfGuid), nullptr);
    EXPECT_EQ(manager->Lists().size(), 1u);
    EXPECT_EQ(manager->Lists().front().get(), stays);
    battle.Frames(2);
    // Leaving the manager's list is one step; two frames later the object manager must not find
    // the bullet by its id either.
    battle.Do([&] { EXPECT_EQ(Ovani::ObjectManager::Instance()->FindObject(twiceGuid), nullptr); });
}

// The pause is set before the counters are read, so all that is counted after that falls within
// it.
TEST_F(Bullets, DuringThePlayerSkillPauseOnlyEnemyBulletsTakeTheirPasses) {
    RecordingBullet* enemy = Make(true);
    RecordingBullet* player = Make(false);
    ASSERT_TRUE(enemy && player);
    battle.Do([&] { manager->SetPlayerSkillPause(true); });
    const int enemyBefore = enemy->updates, playerBefore = player->updates;
    const int playerFixed = player->fixedUpdates, playerLate = player->lateUpdates;
    const int enemyFixed = enemy->fixedUpdates, enemyLate = enemy->lateUpdates;
    battle.Frames(3);
    EXPECT_EQ(enemy->updates, enemyBefore + 3);
    // Just more than before, since the number of fixed steps in three frames is not pinned here,
    // while update and late update run once a frame.
    EXPECT_GT(enemy->fixedUpdates, enemyFixed);
    EXPECT_EQ(enemy->lateUpdates, enemyLate + 3);
    EXPECT_EQ(player->updates, playerBefore);
    EXPECT_EQ(player->fixedUpdates, playerFixed);
    EXPECT_EQ(player->lateUpdates, playerLate);
    battle.Do([&] { manager->SetPlayerSkillPause(false); });
    battle.Frames(1);
    // Exactly one more: the frames missed during the pause are not made up afterwards.
    EXPECT_EQ(player->updates, playerBefore + 1);
}

// With false the manager clears for a return shot, with true it takes everything. Both bullets
// here are plain, so the first call removes none and the second removes both.
TEST_F(Bullets, RemoveAllTakesEveryBulletButTheReturnShotStopsAtAPlainOne) {
    Make(false);
    Make(true);
    battle.Do([&] { manager->SetTouchInfomation({Engine::Vector3(1, 0, 2)}); });
    ASSERT_EQ(manager->TouchPositionList().size(), 1u);
    // A plain bullet first: the return shot's walk ends there.
    battle.Do([&] { manager->RemoveAll(false); });
    battle.Frames(1);
    EXPECT_EQ(manager->Lists().size(), 2u);
    // The collected touch positions are dropped by the return shot even though no bullet went.
    EXPECT_TRUE(manager->TouchPositionList().empty());
    battle.Do([&] { manager->RemoveAll(true); });
    battle.Frames(1);
    EXPECT_TRUE(manager->Lists().empty());
}

// A targeting bullet made for the manager alone: whether it has a parent decides the return shot.
class TargetBullet final : public Ovani::BulletTargetBaseController {};

// The walk goes from the front of the list and ends at the first bullet that is not a targeting
// one. On its way it removes targeting bullets that have a parent and passes over those without.
TEST_F(Bullets, TheReturnShotTakesTargetingChildrenUpToTheFirstPlainBullet) {
    Ovani::BallBaseController* ball = battle.EnterBall({0, 0, -5}, 0, 100000, 5.0f);
    ASSERT_NE(ball, nullptr);
    RecordingBullet* plain = Make(false);
    ASSERT_NE(plain, nullptr);
    std::vector<TargetBullet*> targets;
    battle.Do([&] {
        Engine::Scene& scene = battle.world().Get<Engine::SceneManager>().GetActiveScene();
        for (int i = 0; i < 4; ++i) {
            auto* t = scene.CreateObject("Target")->AddComponent<TargetBullet>();
            // Set by hand because the component is added straight to a scene object and does not
            // come out of the pools.
            t->objectTypeID = Ovani::ObjectTypeID::Bullet;
            // The third target alone stays without a parent, and so it is the one that must
            // survive.
            if (i != 2) t->parentObject = plain;
            targets.push_back(t);
        }
        // The plain bullet first: the walk stops at once.
        for (TargetBullet* t : targets) manager->Add(*t);
        manager->RemoveAll(false);
    });
    battle.Frames(1);
    // One plain bullet and four targets. The plain one was made first and stands at the front, so
    // the walk ended before it reached a target.
    EXPECT_EQ(manager->Lists().size(), 5u);
    // Targets first: those with a parent go, the walk passing the one without, until the plain one.
    battle.Do([&] {
        // Taking the plain bullet out and adding it again moves it to the back, giving target 0,
        // 1, 2, 3, plain. The next walk then removes 0, 1 and 3.
        manager->RemoveList(*plain);
        manager->Add(*plain);
        manager->RemoveAll(false);
    });
    battle.Frames(1);
    std::vector<Ovani::BulletBaseController*> left;
    for (const auto& ref : manager->Lists()) left.push_back(ref.get());
    // Compares order as well as content: the parentless target keeps its place ahead of the plain
    // bullet.
    EXPECT_EQ(left, (std::vector<Ovani::BulletBaseController*>{targets[2], plain}));
}

// No ball is entered in this test, which is what leaves the first kind waiting in Invalid.
TEST_F(Bullets, ABulletThatFollowsTheBallWaitsWhenNoBallIsInPlayAndOthersStartByKind) {
    struct Case {
        int32_t kind;
        Ovani::ObjectState state;
    };
    // The diffusion penetrator with no ball; the bomb, which flies off at once; any other kind.
    const Case cases[] = {{27, Ovani::ObjectState::Invalid}, {37, Ovani::ObjectState::Move}, {129, Ovani::ObjectState::Appear}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        battle.Do([&] {
            Engine::Scene& scene = battle.world().Get<Engine::SceneManager>().GetActiveScene();
            // The same class serves for each kind; the object ID set below is what decides the
            // starting state.
            auto* b = scene.CreateObject("Kind")->AddComponent<TargetBullet>();
            b->objectTypeID = Ovani::ObjectTypeID::Bullet;
            b->objectID = static_cast<ObjectID>(c.kind);
            manager->Add(*b);
            // Read within the same call as Add, so this is the state Add itself gives, before a
            // frame can change it.
            EXPECT_TRUE(b->IsState(c.state));
        });
    }
}

// One bullet with the flag up is enough for the manager to report it, and a reused bullet must
// raise it again on its own.
TEST_F(Bullets, TheFadeFlagHoldsFromEachReuseAndTheSkillPickUpWaitsOnIt) {
    RecordingBullet* b = Make(false);
    ASSERT_NE(b, nullptr);
    // The stand-in has no performance to wait for: it clears its flag as it appears.
    EXPECT_FALSE(manager->IsAnyOneFadeFlag());
    battle.Do([&] {
        b->SetFadeFlag(true);
        EXPECT_TRUE(manager->IsAnyOneFadeFlag());
        // The network port has to give the same answer as the manager, since it is another way to
        // the same question.
        EXPECT_TRUE(battle.world().Find<Ovani::Network::Ports::IBulletManager>()->IsAnyOneFadeFlag());
        b->SetFadeFlag(false);
        // The order imitates the pool's cycle: release first, then allocation. The flag is down at
        // the release, so its being up afterwards can come only from NotifyAllocated.
        b->NotifyReleased();
        EXPECT_FALSE(b->FadeFlag());
        // Cleared before its release or not, a reused bullet holds the phase again.
        b->NotifyAllocated(true);
        EXPECT_TRUE(b->FadeFlag());
    });
}

// Zero stands for "use the bullet's own value", argument by argument. A caller therefore cannot
// ask for a real zero where the bullet's own setting is something else.
TEST_F(Bullets, ACameraShakeTakesTheBulletsOwnSettingForEachZeroArgument) {
    RecordingBullet* b = Make(false);
    ASSERT_NE(b, nullptr);
    auto& calls = battle.standIns->turnPresentation->calls;
    battle.Do([&] {
        // Drops what the battle recorded up to here, so the list holds just the three shakes.
        calls.clear();
        b->ShakeCamera();
        b->ShakeCamera(0.0f, 2.5f);
        b->ShakeCamera(0, 0, 0, 0, 0, 0, 0, 0, 3.0f);
    });
    // With no arguments the bullet's own nine values come through. Passing 2.5 second replaces 0.8
    // alone, and passing 3 ninth replaces the final 1 alone.
    const std::vector<std::string> expected = {"ShakeGameCamera(0.1,0.8,0.05,0,0,0,1,0,1)",
                                               "ShakeGameCamera(0.1,2.5,0.05,0,0,0,1,0,1)",
                                               "ShakeGameCamera(0.1,0.8,0.05,0,0,0,1,0,3)"};
    EXPECT_EQ(calls, expected);
}

// A tap counts only while IsTouchEnabled is set, when it is not on the UI, and when the gesture
// really is a tap.
TEST_F(Bullets, ATapIsCollectedOnlyWhileAskedForAndComesBackThroughTheRoom) {
    Framework::Touch::TouchParameter tap;
    tap.Gesture = Framework::Touch::TouchGesture::Tap;
    tap.Position = Engine::Vector2(540.0f, 900.0f);
    battle.Do([&] { manager->OnTouchEvent(tap); });
    // Time for a position to come back, had the tap been taken. The list must still be empty.
    battle.Frames(3);
    EXPECT_TRUE(manager->TouchPositionList().empty());
    battle.Do([&] {
        // Of the three events sent now, the tap on the UI and the drag must be dropped, and just
        // the last one kept.
        manager->IsTouchEnabled = true;
        tap.IsOnUI = true;
        manager->OnTouchEvent(tap);
        tap.IsOnUI = false;
        tap.Gesture = Framework::Touch::TouchGesture::Drag;
        manager->OnTouchEvent(tap);
        tap.Gesture = Framework::Touch::TouchGesture::Tap;
        manager->OnTouchEvent(tap);
    });
    // The position is not there at once, as it travels through the room first, so the test steps
    // up to 10 frames for it.
    ASSERT_TRUE(battle_test::StepUntil(battle.world(), [&] { return !manager->TouchPositionList().empty(); }, 10));
    // Two more frames, so that a wrongly accepted second event would have arrived before the
    // count.
    battle.Frames(2);
    ASSERT_EQ(manager->TouchPositionList().size(), 1u);
    // The tap was given in screen coordinates, and what is stored is a point in the world at
    // ground height, with y at 0.
    EXPECT_NEAR(manager->TouchPositionList()[0].y, 0.0f, 1e-3f);
}

// --- the creation record as text ----------------------------------------------------------------

struct KindRecord {
    // A small record such as one kind of bullet would carry in its general text. The default of 0
    // differs from the 4 in the sample, so a read that did nothing would show.
    int32_t Count = 0;
    OVANI_RECORD(KindRecord, Field("Count", &KindRecord::Count));
};

// Filled mostly with values that differ from one another, so that two swapped fields would show in
// the values Python prints.
BulletCreateParam Sample() {
    BulletCreateParam p(true, 9201, 3, 9801, 0.25f, false, "{\"Count\":4}", "8e1f3c52-0a6b-4d7e-9f10-2233445566ff",
                        1851, 1.5f, 2.0f, 4, 0, 1);
    // Set apart from the rest, since it is not among the constructor's arguments.
    p.ShooterSubID = 5;
    return p;
}

// Sends the record to an independent JSON reader and back. Changed key order, an unknown nested
// key and a missing null mark must not alter what is read.
TEST(BulletCreateParamText, PythonsJsonReadsOursAndWeReadItsInAnyOrder) {
    OvaniTest::TempFile ours(".json");
    ours.WriteText(Engine::JsonUtility::ToJson(Sample()));
    // Python reads our keys and values, then writes the record back in reverse key order with a
    // key of its own and without the null mark.
    const std::string out = OvaniTest::RunPython(
        "import json\n"
        "d = json.load(open('" + ours.path() + "', encoding='utf-8'))\n"
        "print(sorted(d.keys()))\n"
        "print(d['SkillTableID'], d['AttackPower'], d['Attribute'], d['ShooterType'], d['ShooterSubID'], d['Scale'],\n"
        "      d['IsSkillItem'], json.loads(d['GeneralObjectString'])['Count'])\n"
        "del d['IsNullData']\n"
        "d['Unknown'] = {'deep': [1, 2]}\n"
        "print(json.dumps(dict(reversed(list(d.items())))))\n");
    // The script prints three lines, which are the sorted keys, the chosen values and the
    // rewritten record, and they have to be read in that order.
    std::istringstream lines(out);
    std::string keys, values, back;
    std::getline(lines, keys);
    std::getline(lines, values);
    std::getline(lines, back);
    // Pins the full set of 16 key names. A renamed, added or dropped field breaks the text for
    // peers and fails here.
    EXPECT_EQ(keys,
              "['AttackPower', 'Attribute', 'DelayTime', 'EnemyTurnSkillTableID', 'EntryBallSkillID', 'GeneralObjectString', "
              "'GuidString', 'IsEnemy', 'IsNullData', 'IsSkillItem', 'LeftTime', 'ResourceID', 'Scale', 'ShooterSubID', "
              "'ShooterType', 'SkillTableID']");
    // The last value, 4, comes from parsing GeneralObjectString a second time: it is JSON held as
    // a string within the JSON, so its inner quotes must have been escaped properly.
    EXPECT_EQ(values, "9201 1851 4 1 5 1.5 True 4");
    BulletCreateParam read;
    std::string why;
    ASSERT_TRUE(Ovani::ReadBulletCreateParam(back, read, why)) << why;
    // Comparing the two texts covers all the written fields at once, including the null mark that
    // had to fall back to its default.
    EXPECT_EQ(Engine::JsonUtility::ToJson(read), Engine::JsonUtility::ToJson(Sample()));
}

// Each case spoils one thing in an otherwise good record, so the refusal can be put down to that
// one change.
TEST(BulletCreateParamText, APeersRecordOutOfRangeOrOutOfBoundsIsRefused) {
    const std::string sample = Engine::JsonUtility::ToJson(Sample());
    // Cuts out the value between the key's colon and the next comma or closing brace and puts
    // another there, so "ShooterType":1 becomes "ShooterType":5. The key must exist, and its old
    // value must hold neither a comma nor a brace, which rules out GeneralObjectString.
    const auto with = [&](const std::string& key, const std::string& value) {
        const size_t at = sample.find("\"" + key + "\":");
        const size_t from = sample.find(':', at) + 1;
        const size_t to = sample.find_first_of(",}", from);
        return sample.substr(0, from) + value + sample.substr(to);
    };
    struct Case {
        const char* what;
        std::string text;
        const char* why;
    };
    const Case cases[] = {
        {"a shooter past the last", with("ShooterType", "5"), "ShooterType 5"},
        {"a negative shooter", with("ShooterType", "-1"), "ShooterType -1"},
        {"an attribute past purple", with("Attribute", "7"), "Attribute 7"},
        {"a negative id", with("SkillTableID", "-3"), ""},
        {"an oversized text", with("GuidString", "\"" + std::string(5000, 'a') + "\""), ""},
        {"a record nested too deep", with("IsEnemy", "[[[[[[[1]]]]]]]"), ""},
        {"no record at all", "[1,2]", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BulletCreateParam read;
        std::string why;
        EXPECT_FALSE(Ovani::ReadBulletCreateParam(c.text, read, why));
        // The reason must name the field and the value where the case gives them, so that a log
        // tells which part of a peer's record was bad.
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    // A kind's own record in the text is read within the same bounds.
    KindRecord count;
    std::string why;
    ASSERT_TRUE(Ovani::ReadGeneralObject(Sample(), count, why)) << why;
    EXPECT_EQ(count.Count, 4);
    BulletCreateParam deep = Sample();
    // The outer record is still well formed, as this is just a string to it. The nesting is met
    // only when the inner text is read, which is where it must be refused.
    deep.GeneralObjectString = "{\"Count\":[[[[[[[[1]]]]]]]]}";
    EXPECT_FALSE(Ovani::ReadGeneralObject(deep, count, why));
}

// --- in a room ---------------------------------------------------------------------------------

TEST(BulletsInARoom, OnlyTheTurnPlayersSkillMakesABulletAndEveryClientBuildsIt) {
    // Two battles joined in one room. The first belongs to the turn player and the second to a
    // client that looks on.
    battle_test::BattleRoom room;
    room.Start();
    room.Frames(3);
    auto& alice = room.battle(0);
    auto& bob = room.battle(1);
    BulletManager* managers[2] = {};
    for (int i = 0; i < 2; ++i) {
        room.battle(i).Do([&] {
            managers[i] = BulletManager::Of(room.battle(i).world());
            // Both clients need the tables, since each builds the bullet for itself.
            UseBulletTables(*room.battle(i).pools);
        });
    }
    ASSERT_TRUE(managers[0] && managers[1]);
    // Tried first by the player whose turn it is not. Ten frames leave time for a message to
    // cross, and neither list may have gained a bullet.
    bob.Do([&] { managers[1]->CreateBullet(kSkill, 0, {}, {}, nullptr); });
    room.Frames(10);
    EXPECT_TRUE(managers[0]->Lists().empty());
    EXPECT_TRUE(managers[1]->Lists().empty());
    alice.Do([&] { managers[0]->CreateBullet(kSkill, 0, {}, {}, nullptr); });
    ASSERT_TRUE(room.Until([&] { return managers[1]->Lists().size() == 1; }, 30));
    ASSERT_EQ(managers[0]->Lists().size(), 1u);
    // The shared id is what lets a later message, such as the removal, name the same bullet on
    // both clients.
    EXPECT_EQ(managers[0]->Lists()[0]->guid(), managers[1]->Lists()[0]->guid());
    EXPECT_EQ(managers[1]->Lists()[0]->ShooterType, BulletShooterType::PlayerSkill);
    // Its removal on the turn player's client takes it from both.
    alice.Do([&] { managers[0]->Remove(*managers[0]->Lists()[0]); });
    // Waits for both counts to reach 0, as the other client hears of the removal some frames
    // later.
    EXPECT_TRUE(room.Until([&] { return managers[0]->Count() == 0 && managers[1]->Count() == 0; }, 30));
}

// Each battle's pools make their bullet bodies afresh: a body of the next battle copies its record
// into the room a gone body left, the record reading as sent, and a record larger than any room
// left takes its own.
TEST(BulletRecordRoom, TheNextBattlesBulletsCopyTheirRecordsIntoTheRoomTheLastOnesLeft) {
    BulletCreateParam record;
    record.GuidString = "0f8fad5b-d9cb-469f-a165-70867728950e";
    record.GeneralObjectString = R"({"Count":3,"Interval":250,"Scale":1500,"Targets":"nearest"})";
    record.AttackPower = 120;
    // Makes one bullet with the given record in the given battle and returns it. The battle's own
    // pools build the body, so the second battle cannot be reusing the first one's body.
    const auto makeIn = [](BattleWorld& battle, const BulletCreateParam& p) {
        RecordingBullet* made = nullptr;
        battle.Do([&] {
            BulletManager* manager = BulletManager::Of(battle.world());
            UseBulletTables(*battle.pools);
            manager->Create(battle_test::RecordingIDs::Bullet, {}, {}, p);
            made = dynamic_cast<RecordingBullet*>(manager->Lists().back().get());
        });
        return made;
    };
    // Declared outside the block because the second reading is taken after the first battle has
    // been destroyed at the block's end.
    std::size_t leftBefore = 0, leftAfterFirst = 0;
    {
        BattleWorld first;
        first.Start();
        first.Frames(3);
        // Read after the start, so that the bullet's making and the battle's end both fall between
        // the two readings.
        leftBefore = Ovani::BulletRecordRoom::LeftCount();
        ASSERT_NE(makeIn(first, record), nullptr);
    }
    leftAfterFirst = Ovani::BulletRecordRoom::LeftCount();
    // Asks for more and not for exactly one more, as the battle's end may leave other rooms too.
    EXPECT_GT(leftAfterFirst, leftBefore) << "the gone battle's bullet left its record's room";

    BattleWorld second;
    second.Start();
    second.Frames(3);
    // A new reading, since starting the second battle may itself have changed the count.
    const std::size_t leftAtStart = Ovani::BulletRecordRoom::LeftCount();
    RecordingBullet* bullet = makeIn(second, record);
    ASSERT_NE(bullet, nullptr);
    // Must hold before the parameter is dereferenced in the checks that follow.
    ASSERT_TRUE(bullet->BulletParameter.has_value());
    EXPECT_EQ(bullet->BulletParameter->GuidString, record.GuidString);
    EXPECT_EQ(bullet->BulletParameter->GeneralObjectString, record.GeneralObjectString);
    EXPECT_EQ(bullet->BulletParameter->AttackPower, 120);
    // Exactly one fewer: the body took a room already there instead of making its own.
    EXPECT_EQ(Ovani::BulletRecordRoom::LeftCount(), leftAtStart - 1) << "the new body took a room left";

    BulletCreateParam larger = record;
    // 1000 characters and two quotes, which is still valid JSON, and far longer than the general
    // text of the first record.
    larger.GeneralObjectString = "\"" + std::string(1000, 'x') + "\"";
    const std::size_t leftBeforeLarger = Ovani::BulletRecordRoom::LeftCount();
    RecordingBullet* big = makeIn(second, larger);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->BulletParameter->GeneralObjectString, larger.GeneralObjectString);
    // The count is unchanged, so the large record got new room and the smaller ones were left for
    // others, while its text above still reads back whole.
    EXPECT_EQ(Ovani::BulletRecordRoom::LeftCount(), leftBeforeLarger) << "no room left holds it";
}

}  // namespace
