// The golem boss and its hands: the orbit's arithmetic (slots, triangle radius, facing, a period
// of 0), the gallery's golem wave through the real director and the scripted player (the hands
// circle their boss, one at no life sinks and waits, the revival brings it back, the boss dies
// and takes its hands along), a room of two whose clocks differ by an offset running the same
// orbit after the turn player's 1076, 1076 through python3-msgpack both ways, and the hands'
// resume record through python3's json.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyGolemBossController.h"
#include "battle/enemy/EnemyKindRecords.h"
#include "battle/enemy/kinds/EnemyGolemHandController.h"
#include "battle/field/InterruptedRecordsJson.h"
#include "battle/flow/InGameDataManager.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "engine/loop/WaitClock.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"
#include "serialization/ExternalTool.h"
#include "serialization/MessagePackSerializer.h"
#include "serialization/PythonMsgpack.h"

namespace {

using GolemGalleryBoss = Ovani::Battle::EnemyGolemBossController;
using Hand = Ovani::Battle::EnemyGolemHandController;
namespace Orbit = Ovani::Battle::GolemOrbit;
using Ovani::ObjectState;

constexpr uint32_t kGolemQuest = 9007;
constexpr float kRadiusMin = 1.5f, kRadiusMax = 2.5f;  // the gallery golem's Param2 and Param3

// ----- the orbit's arithmetic

TEST(GolemOrbit, SlotsSpreadEvenlyAndLeftHandsFaceTheOtherWay) {
    struct Case {
        float rotRate;
        int32_t k, count;
        float angle;
    };
    const Case cases[] = {
        {0.0f, 0, 1, 0.0f},   {0.25f, 0, 1, 90.0f}, {0.0f, 1, 1, 0.0f},  // one hand: 360° apart, its own slot again
        {0.0f, 1, 4, 90.0f},  {0.0f, 3, 4, 270.0f}, {0.5f, 3, 4, 90.0f},  // four: 90° apart, past 360 wraps
        {0.75f, 1, 2, 90.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Orbit::SlotAngle(c.rotRate, c.k, c.count), c.angle) << c.rotRate << " " << c.k << "/" << c.count;
    }
    for (float a : {0.0f, 45.0f, 180.0f, 300.0f}) {
        const float right = Orbit::HandYaw(a, false), left = Orbit::HandYaw(a, true);
        EXPECT_GE(right, 0.0f);
        EXPECT_GE(left, 0.0f);
        EXPECT_FLOAT_EQ(std::fmod(right - left + 360.0f, 360.0f), 180.0f) << a;
    }
    EXPECT_FLOAT_EQ(Orbit::HandYaw(90.0f, false), 270.0f);
}

TEST(GolemOrbit, TheRadiusSwellsAndShrinksOverItsPeriod) {
    // Param4 2000: a swell and a shrink in 4 s.
    const float period = 2000 / 1000.0f * 2.0f;
    EXPECT_FLOAT_EQ(Orbit::Radius(Orbit::Phase(0.0f, 0.0, period), 1.0f, 3.0f), 1.0f);
    EXPECT_FLOAT_EQ(Orbit::Radius(Orbit::Phase(0.0f, 1.0, period), 1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Orbit::Radius(Orbit::Phase(0.0f, 2.0, period), 1.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(Orbit::Radius(Orbit::Phase(0.0f, 3.0, period), 1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(Orbit::Radius(Orbit::Phase(0.0f, 4.0, period), 1.0f, 3.0f), 1.0f);
    // The phase goes on from where it was frozen and wraps at 1.
    EXPECT_FLOAT_EQ(Orbit::Phase(0.75f, 2.0, period), 0.25f);
}

TEST(GolemOrbit, APeriodOfZeroKeepsTheOrbitFrozen) {
    // As written, fmod(t, 0) makes every phase, and so every hand's place, NaN.
    for (float period : {0.0f, -1.0f, std::nanf("")}) {
        for (double t : {0.0, 1.5, 1000.0}) {
            const float phase = Orbit::Phase(0.4f, t, period);
            EXPECT_FLOAT_EQ(phase, 0.4f) << period << " " << t;
        }
    }
}

// The slot's angle is the remainder of its turn, as fmod gives it, bit for bit: phases by a
// stride through 0..1 and at its edges, every slot of up to four hands and slots counted past
// them (past one turn and past two).
TEST(GolemOrbit, ASlotsAngleIsTheRemainderOfItsTurnBitForBit) {
    const auto reference = [](float rotRate, int32_t k, int32_t count) {
        float a = rotRate * 360.0f + static_cast<float>(k) * 360.0f / static_cast<float>(count);
        a = std::fmod(a, 360.0f);
        if (a < 0.0f) a += 360.0f;
        return a;
    };
    std::vector<float> phases{0.0f, -0.0f, 0.5f, std::nextafter(1.0f, 0.0f), 1.0f, 1.5f, 2.0f, -0.25f, 1e-30f};
    for (uint32_t bits = std::bit_cast<uint32_t>(1e-6f); bits < std::bit_cast<uint32_t>(1.0f); bits += 4099) {
        phases.push_back(std::bit_cast<float>(bits));
    }
    for (float rotRate : phases) {
        for (int32_t count = 1; count <= 4; ++count) {
            for (int32_t k = 0; k <= 2 * count + 1; ++k) {
                const float want = reference(rotRate, k, count), got = Orbit::SlotAngle(rotRate, k, count);
                ASSERT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want)) << rotRate << " " << k << "/" << count;
            }
        }
    }
    EXPECT_TRUE(std::isnan(Orbit::SlotAngle(std::nanf(""), 0, 2)));
}

// A kept place holds for the very orbit it was worked out on and the hand's side: any of the
// phase, the count, the radius or the boss's ground position moved lets every place go.
TEST(GolemOrbit, AKeptPlaceHoldsOnlyOnTheOrbitItWasWorkedOutOn) {
    Ovani::Battle::GolemHandPlaces places;
    const Engine::Vector3 at(1.0f, 2.0f, 3.0f);
    const Engine::Quaternion yaw = Engine::Quaternion::Euler(0.0f, 30.0f, 0.0f);
    EXPECT_FALSE(places.Again(0.25f, 2, 1.5f, at));
    EXPECT_EQ(places.Kept(0, false), nullptr);
    places.Keep(1, true, {4.0f, 0.0f, 5.0f}, yaw);
    ASSERT_TRUE(places.Again(0.25f, 2, 1.5f, at));
    ASSERT_NE(places.Kept(1, true), nullptr);
    EXPECT_EQ(places.Kept(1, true)->position.x, 4.0f);
    EXPECT_EQ(places.Kept(1, false), nullptr);  // the other side faces elsewhere
    EXPECT_EQ(places.Kept(0, true), nullptr);
    EXPECT_EQ(places.Kept(7, true), nullptr);
    // The boss standing higher puts the hands on the same ground places.
    EXPECT_TRUE(places.Again(0.25f, 2, 1.5f, {1.0f, 9.0f, 3.0f}));
    struct Moved {
        const char* what;
        float rotRate;
        int32_t count;
        float radius;
        Engine::Vector3 at;
    };
    const Moved moved[] = {{"phase", 0.26f, 2, 1.5f, at},
                           {"count", 0.25f, 3, 1.5f, at},
                           {"radius", 0.25f, 2, 1.6f, at},
                           {"boss x", 0.25f, 2, 1.5f, {1.5f, 2.0f, 3.0f}},
                           {"boss z", 0.25f, 2, 1.5f, {1.0f, 2.0f, -3.0f}},
                           {"a zero's sign", -0.0f, 2, 1.5f, at}};
    for (const Moved& m : moved) {
        places.Again(0.25f, 2, 1.5f, at);
        places.Keep(1, true, {4.0f, 0.0f, 5.0f}, yaw);
        EXPECT_FALSE(places.Again(m.rotRate, m.count, m.radius, m.at)) << m.what;
        EXPECT_EQ(places.Kept(1, true), nullptr) << m.what;
        // Back on the first orbit, the place is worked out again.
        EXPECT_FALSE(places.Again(0.25f, 2, 1.5f, at)) << m.what;
        EXPECT_EQ(places.Kept(1, true), nullptr) << m.what;
    }
}

// ----- the gallery's golem wave, solo

GolemGalleryBoss* FindBoss(Engine::World& world) {
    auto* enemies = Ovani::Battle::EnemyManager::Of(world);
    if (!enemies) return nullptr;
    for (const auto& ref : enemies->objects()) {
        if (auto* boss = dynamic_cast<GolemGalleryBoss*>(ref.get())) return boss;
    }
    return nullptr;
}

std::vector<Hand*> HandsOf(const GolemGalleryBoss& boss) {
    std::vector<Hand*> out;
    for (const auto& ref : boss.childObjectLists) {
        if (auto* h = dynamic_cast<Hand*>(ref.get())) out.push_back(h);
    }
    return out;
}

float Distance2D(const Engine::Vector3& a, const Engine::Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// One play of the golem wave, shared by the solo checks: the hands' places while both circle,
// a hand knocked to no life (as any hit that takes its last life does), a revival call as the
// revival skill makes it, and the rest played out by the scripted player.
struct SoloPlay {
    bool won = false;
    std::map<int32_t, int> created, killed;
    int32_t handCount = 0;
    std::vector<int32_t> slots;
    bool leftIsLeft = false;
    float minDistance = 1e9f, maxDistance = 0.0f, slotGap = 0.0f;
    bool orbitFinite = true;
    // The knocked-out hand: its state and scale once its dead clip has played, and whether it
    // went on round the orbit meanwhile.
    bool sunkInEvent = false, sunkAtZeroScale = false, sunkMoved = false, stayedDown = false;
    // The revival: with no hand down it ends at once; with one down the hand's summon ends it.
    bool emptyRevivalEndedAtOnce = false, revivalHeldWhileSummoning = false, revivedWaiting = false;
    int32_t revivedLife = 0, revivedMaxLife = 0;
    int32_t rotateParametersReceived = 0;
    bool handsGoneWithBoss = false;
    std::string handRecord;
    // Every frame, every standing hand where the orbit's arithmetic puts it, bit for bit: the
    // frames checked, those with the orbit held, the hands found elsewhere, and a hand moved by
    // hand while the orbit held put back the next frame.
    int placedFrames = 0, heldFrames = 0, offOrbit = 0;
    bool nudged = false, nudgedBack = false, nudgedBackHeld = false;
};

// Where the orbit puts a hand in `slot`, as the boss's arithmetic has it written out whole.
bool OnOrbit(const GolemGalleryBoss& boss, const Hand& hand, int32_t slot) {
    const float r = Orbit::Radius(boss.radRate, boss.rotateRadiusMin, boss.rotateRadiusMax);
    float a = boss.rotRate * 360.0f + static_cast<float>(slot) * 360.0f / static_cast<float>(boss.handCount);
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) a += 360.0f;
    const float rad = a * (3.14159265358979323846f / 180.0f);
    const Engine::Vector3 at = boss.position();
    const Engine::Vector3 want(at.x + r * std::cos(rad), 0.0f, at.z + r * std::sin(rad));
    const Engine::Quaternion yaw = Engine::Quaternion::Euler(0.0f, Orbit::HandYaw(a, hand.IsLeft()), 0.0f);
    const Engine::Transform* t = hand.transformCache();
    const Engine::Transform* parent = t->parent();
    const Engine::Quaternion local = parent ? Engine::Quaternion::Inverse(parent->rotation()) * yaw : yaw;
    const Engine::Vector3 p = t->position();
    const Engine::Quaternion q = t->localRotation();
    const auto same = [](float x, float y) { return std::bit_cast<uint32_t>(x) == std::bit_cast<uint32_t>(y); };
    return same(p.x, want.x) && same(p.y, want.y) && same(p.z, want.z) && same(q.x, local.x) && same(q.y, local.y) &&
           same(q.z, local.z) && same(q.w, local.w);
}

SoloPlay PlaySolo() {
    SoloPlay p;
    battle_test::BattleWorld battle;
    battle_test::UseGalleryQuest(battle, kGolemQuest, {});
    battle.Start();
    battle.Do([&] {
        auto* enemies = Ovani::Battle::EnemyManager::Of(battle.world());
        enemies->OnEnemyCreated += [&](const Ovani::Battle::EnemyBaseController& e) { ++p.created[static_cast<int32_t>(e.objectID)]; };
        enemies->OnEnemyKilled += [&](const Ovani::Battle::EnemyBaseController& e) { ++p.killed[static_cast<int32_t>(e.objectID)]; };
    });
    OvaniClient::BattleDriver driver(battle.world(), battle_test::GalleryScript());
    driver.Observe(0);
    long long waitingSince = -1, knockedAt = -1, revivedAt = -1;
    Engine::Vector3 sunkAt;
    for (long long frame = 1; frame <= 30 * 60 * 4 && !driver.IsOver(); ++frame) {
        driver.BeforeFrame();
        battle.Frames(1);
        driver.Observe(frame);
        battle.Do([&] {
            GolemGalleryBoss* boss = FindBoss(battle.world());
            if (!boss || boss->IsDown()) return;
            const std::vector<Hand*> hands = HandsOf(*boss);
            if (hands.size() != 2) return;
            p.handCount = boss->handCount;
            p.rotateParametersReceived = boss->rotateParametersReceived;
            if (boss->handCount == 2 && !boss->IsState(ObjectState::Appear)) {
                const bool held = !boss->isPrevUpdate;
                bool placed = false;
                for (int32_t slot = 0; slot < 2; ++slot) {
                    const Hand& h = *hands[static_cast<size_t>(slot)];
                    if (h.IsState(ObjectState::DisAppear) || h.IsState(ObjectState::Dead)) continue;
                    placed = true;
                    if (!OnOrbit(*boss, h, slot)) ++p.offOrbit;
                }
                if (placed) {
                    ++p.placedFrames;
                    if (held) ++p.heldFrames;
                }
                if (p.nudged && !p.nudgedBack) {
                    p.nudgedBack = OnOrbit(*boss, *hands[1], 1);
                    p.nudgedBackHeld = held;
                }
                if (held && !p.nudged && p.heldFrames > 3) {
                    hands[1]->set_position(hands[1]->position() + Engine::Vector3(0.0f, 0.125f, 0.0f));
                    hands[1]->transformCache()->set_rotation(Engine::Quaternion::identity());
                    p.nudged = true;
                }
            }
            const bool bothWait = hands[0]->IsState(ObjectState::Wait) && hands[1]->IsState(ObjectState::Wait);
            if (waitingSince < 0 && bothWait) waitingSince = frame;
            if (waitingSince < 0) return;
            if (knockedAt < 0) {
                // Both circle: on the ground, between the bounds, opposite each other.
                for (Hand* h : hands) {
                    const float d = Distance2D(h->position(), boss->position());
                    p.orbitFinite = p.orbitFinite && std::isfinite(d);
                    p.minDistance = std::min(p.minDistance, d);
                    p.maxDistance = std::max(p.maxDistance, d);
                }
                const Engine::Vector3 a = hands[0]->position() - boss->position(), b = hands[1]->position() - boss->position();
                p.slotGap = std::fabs(std::remainder(std::atan2(a.z, a.x) - std::atan2(b.z, b.x), 2.0 * M_PI)) * 180.0f / M_PI;
                p.slots = {hands[0]->HandIndex(), hands[1]->HandIndex()};
                p.leftIsLeft = !hands[0]->IsLeft() && hands[1]->IsLeft();
                if (frame - waitingSince < 60) return;
                // The right hand loses its last life.
                hands[0]->Damage(hands[0]->life, Engine::Vector3(), true, true);
                knockedAt = frame;
                return;
            }
            Hand& down = *hands[0];
            if (revivedAt < 0) {
                if (frame - knockedAt == 45) {
                    p.sunkInEvent = down.IsState(ObjectState::Event) && down.eventState == Hand::EventState::SummonWait;
                    p.sunkAtZeroScale = down.IsSunk() && down.transformCache()->localScale().x == 0.0f;
                    sunkAt = down.position();
                }
                if (frame - knockedAt == 75) {
                    p.sunkMoved = Distance2D(down.position(), sunkAt) > 0.01f;
                    p.stayedDown = down.IsSunk() && down.life == 0;
                    // The revival skill with a hand still up elsewhere but none but this one down.
                    boss->turnSkillMarks.Set(Ovani::Battle::TurnSkillMark::ReviveGolemHand);
                    boss->ReviveAllGolemHand();
                    p.revivalHeldWhileSummoning = boss->IsProcessingTurnSkill();
                    revivedAt = frame;
                }
                return;
            }
            if (frame - revivedAt == 45) {
                p.revivedWaiting = down.IsState(ObjectState::Wait);
                p.revivedLife = down.life;
                p.revivedMaxLife = down.maxlife;
                p.emptyRevivalEndedAtOnce = !boss->IsProcessingTurnSkill();
                boss->turnSkillMarks.Set(Ovani::Battle::TurnSkillMark::ReviveGolemHand);
                boss->ReviveAllGolemHand();
                p.emptyRevivalEndedAtOnce = p.emptyRevivalEndedAtOnce && !boss->IsProcessingTurnSkill();
                hands[1]->StackInterruptedData();
                p.handRecord = battle.registry->interruptedRecords().back().second;
            }
        });
    }
    p.won = driver.IsWon();
    battle.Do([&] {
        if (auto* enemies = Ovani::Battle::EnemyManager::Of(battle.world())) {
            for (const auto& ref : enemies->objects()) {
                auto* boss = dynamic_cast<GolemGalleryBoss*>(ref.get());
                if (!boss) continue;
                p.handsGoneWithBoss = true;
                for (Hand* h : HandsOf(*boss)) p.handsGoneWithBoss = p.handsGoneWithBoss && h->IsDown();
            }
        }
        Ovani::Battle::InGameDataManager::Instance().Dispose();
    });
    return p;
}

class GolemGallery : public ::testing::Test {
protected:
    static void SetUpTestSuite() { play_ = std::make_unique<SoloPlay>(PlaySolo()); }
    static void TearDownTestSuite() { play_.reset(); }
    static const SoloPlay& play() { return *play_; }

private:
    static inline std::unique_ptr<SoloPlay> play_;
};

TEST_F(GolemGallery, TheGolemComesOnWithTwoHandsAndDiesSolo) {
    EXPECT_TRUE(play().won);
    const std::map<int32_t, int> kinds{{218, 1}, {219, 1}, {220, 1}};
    EXPECT_EQ(play().created, kinds);
    EXPECT_EQ(play().killed.count(218), 1u);
    // A hand never dies: it leaves the field with its boss.
    EXPECT_EQ(play().killed.count(219), 0u);
    EXPECT_TRUE(play().handsGoneWithBoss);
    // The orbit began with the turn player's 1076, received on its own client too.
    EXPECT_GE(play().rotateParametersReceived, 1);
}

TEST_F(GolemGallery, TheHandsCircleTheirBossInTheirOwnSlots) {
    EXPECT_EQ(play().handCount, 2);
    EXPECT_EQ(play().slots, (std::vector<int32_t>{0, 1}));
    EXPECT_TRUE(play().leftIsLeft);
    EXPECT_TRUE(play().orbitFinite);
    EXPECT_GE(play().minDistance, kRadiusMin - 1e-3f);
    EXPECT_LE(play().maxDistance, kRadiusMax + 1e-3f);
    // In the live play of those two seconds the radius swelled beyond its minimum.
    EXPECT_GT(play().maxDistance, kRadiusMin + 0.1f);
    EXPECT_NEAR(play().slotGap, 180.0f, 0.5f);
}

TEST_F(GolemGallery, EveryFrameTheHandsStandWhereTheOrbitPutsThemHeldOrTurning) {
    EXPECT_EQ(play().offOrbit, 0);
    EXPECT_GT(play().placedFrames, 300);
    EXPECT_GT(play().heldFrames, 60);
    EXPECT_LT(play().heldFrames, play().placedFrames);
    EXPECT_TRUE(play().nudged);
    EXPECT_TRUE(play().nudgedBack);
    EXPECT_TRUE(play().nudgedBackHeld);
}

TEST_F(GolemGallery, AHandAtNoLifeSinksKeepsItsSlotAndComesBackOnRevival) {
    EXPECT_TRUE(play().sunkInEvent);
    EXPECT_TRUE(play().sunkAtZeroScale);
    EXPECT_TRUE(play().sunkMoved);
    EXPECT_TRUE(play().stayedDown);
    EXPECT_TRUE(play().revivalHeldWhileSummoning);
    EXPECT_TRUE(play().revivedWaiting);
    EXPECT_EQ(play().revivedLife, play().revivedMaxLife);
    EXPECT_GT(play().revivedMaxLife, 0);
    EXPECT_TRUE(play().emptyRevivalEndedAtOnce);
}

std::string Python(const std::string& line, const std::string& body) {
    OvaniTest::TempFile in;
    in.WriteText(line);
    return OvaniTest::RunPython("import json\nr = json.loads(open('" + in.path() + "').read())\n" + body);
}

TEST_F(GolemGallery, TheHandsResumeRecordRoundTripsThroughPythonsJson) {
    const std::string& line = play().handRecord;
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(Python(line, "print(r['objectID'], r['handIndex'], r['eventState'])\n"), "220 1 0\n");
    // python marks it sunk in another slot, in its own key order; the record reads back whole.
    const std::string theirs =
        Python(line, "r['handIndex'] = 3\nr['eventState'] = 1\nr = dict(reversed(list(r.items())))\nprint(json.dumps(r))\n");
    const auto back = Engine::JsonUtility::FromJson<Ovani::Battle::GolemHandInterruptedData>(theirs);
    EXPECT_EQ(back.handIndex, 3);
    EXPECT_EQ(back.eventState, 1);
    EXPECT_EQ(back.objectID, 220);
    // A hand takes only a line of its own kind for its record.
    EXPECT_TRUE(Ovani::Battle::InterruptedLineHasKey(theirs, "handIndex"));
    EXPECT_FALSE(Ovani::Battle::InterruptedLineHasKey(R"({"objectID": 220, "life": 3})", "handIndex"));
}

// ----- 1076 on the wire

// A live solo battle of the gallery's golem wave, played by the scripted player.
class GolemWire : public ::testing::Test {
protected:
    void SetUp() override {
        battle_test::UseGalleryQuest(battle, kGolemQuest, {});
        battle.Start();
        driver.emplace(battle.world(), battle_test::GalleryScript());
    }
    void TearDown() override {
        battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    }
    // The golem once it stands on the field (`turning`: once its orbit turns in play); null when
    // a minute of play brings none.
    GolemGalleryBoss* PlayUntilBoss(bool turning) {
        GolemGalleryBoss* boss = nullptr;
        const auto found = [&] { return boss && (!turning || boss->isPrevUpdate); };
        for (long long frame = 0; frame < 30 * 60 && !found(); ++frame) {
            Step(frame);
            battle.Do([&] { boss = FindBoss(battle.world()); });
        }
        return found() ? boss : nullptr;
    }
    // One frame of the scripted player's play.
    void Step(long long frame) {
        driver->BeforeFrame();
        battle.Frames(1);
        driver->Observe(frame + 1);
    }
    battle_test::BattleWorld battle;
    std::optional<OvaniClient::BattleDriver> driver;
};

TEST_F(GolemWire, RotationParameterDecodesInPythonAndPythonsAppliesToTheBoss) {
    Ovani::EnemyGolemRotationParameter ours;
    ours.guid = Engine::Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
    ours.prevRadRate = 0.25f;
    ours.prevRotRate = 0.5f;
    const std::vector<uint8_t> bytes = battle.Do([&] { return Ovani::MessagePack::MessagePackSerializer::Serialize(ours); });
    EXPECT_EQ(OvaniTest::PythonDecode({bytes})[0],
              "{str:guid:str:" + ours.guid.ToString() + ",str:prevRadRate:f64:0.25,str:prevRotRate:f64:0.5}");

    // What python writes for the boss of a live battle reaches it through the room's handler.
    GolemGalleryBoss* boss = PlayUntilBoss(false);
    ASSERT_NE(boss, nullptr);
    battle.Frames(40);
    const auto theirs = OvaniTest::PythonEncode("[({'guid': '" + boss->guid().ToString() +
                                                "', 'prevRadRate': 0.125, 'prevRotRate': 0.75}, True), ({'guid': '" +
                                                boss->guid().ToString() + "', 'prevRadRate': float('nan'), 'prevRotRate': 2.5}, True)]");
    ASSERT_EQ(theirs.size(), 2u);
    battle.Do([&] {
        // From this client's own player, the turn player of a solo battle.
        const std::string self = Ovani::AppNetworkManager::Current().selfPlayer().UserId;
        const int32_t before = boss->rotateParametersReceived;
        Ovani::AppNetworkManager::Current().EventExecutor().ExecuteBytes(Ovani::AppNetworkEventCode::EnemyGolemRotationParam, theirs[0], self);
        EXPECT_EQ(boss->rotateParametersReceived, before + 1);
        EXPECT_FLOAT_EQ(boss->prevRadRate, 0.125f);
        EXPECT_FLOAT_EQ(boss->prevRotRate, 0.75f);
        // The orbit turns on from these phases, its battle time since them starting at 0.
        EXPECT_EQ(boss->orbitElapsed, 0.0);
        // A phase that is no number never reaches the hands' places.
        Ovani::AppNetworkManager::Current().EventExecutor().ExecuteBytes(Ovani::AppNetworkEventCode::EnemyGolemRotationParam, theirs[1], self);
        EXPECT_EQ(boss->rotateParametersReceived, before + 1);
        EXPECT_FLOAT_EQ(boss->prevRadRate, 0.125f);
        EXPECT_FLOAT_EQ(boss->prevRotRate, 0.75f);
    });
}

// When the orbit stops for a hold the turn player sends the phases it stopped at, and a held orbit
// stands at the phases a 1076 brings: the next turn player turns it on from the last one's
// phases, not from where its own frames had left it.
TEST_F(GolemWire, TheOrbitsStopIsSentAndAHeldOrbitStandsAtThePhasesItIsSent) {
    GolemGalleryBoss* boss = PlayUntilBoss(true);
    ASSERT_NE(boss, nullptr);
    const int32_t turnedOn = boss->rotateParametersReceived;
    ASSERT_GE(turnedOn, 1);
    // Play on until the orbit holds (the play's end).
    for (long long frame = 0; frame < 30 * 60 && boss->isPrevUpdate; ++frame) Step(frame);
    ASSERT_FALSE(boss->isPrevUpdate);
    // The stop's 1076, taken on its own client too: the phases it stopped at.
    EXPECT_EQ(boss->rotateParametersReceived, turnedOn + 1);
    EXPECT_EQ(boss->lastReceivedRadRate, boss->prevRadRate);
    EXPECT_EQ(boss->lastReceivedRotRate, boss->prevRotRate);
    // Another seat's stop (its phases elsewhere) reaches the held orbit, which stands there, and
    // turns on from there when the hold ends.
    const auto theirs = OvaniTest::PythonEncode("[({'guid': '" + boss->guid().ToString() +
                                                "', 'prevRadRate': 0.375, 'prevRotRate': 0.625}, True)]");
    ASSERT_EQ(theirs.size(), 1u);
    battle.Do([&] {
        const std::string self = Ovani::AppNetworkManager::Current().selfPlayer().UserId;
        Ovani::AppNetworkManager::Current().EventExecutor().ExecuteBytes(Ovani::AppNetworkEventCode::EnemyGolemRotationParam, theirs[0], self);
    });
    EXPECT_FLOAT_EQ(boss->radRate, 0.375f);
    EXPECT_FLOAT_EQ(boss->rotRate, 0.625f);
    battle.Frames(1);
    EXPECT_FLOAT_EQ(boss->prevRadRate, 0.375f);
    EXPECT_FLOAT_EQ(boss->prevRotRate, 0.625f);
}

// The golem's resume record keeps its orbit's phases (python3's json reads and rewrites them), and
// the resumed boss goes on from them; a phase outside the cycle is the file's fault and starts
// the orbit afresh. As written the orbit restarted at phase 0 on every resume.
TEST_F(GolemWire, TheBossesResumeRecordKeepsItsOrbitsPhases) {
    GolemGalleryBoss* boss = PlayUntilBoss(true);
    ASSERT_NE(boss, nullptr);
    battle.Frames(20);
    std::string line;
    battle.Do([&] {
        boss->StackInterruptedData();
        line = battle.registry->interruptedRecords().back().second;
    });
    EXPECT_EQ(Python(line, "print(r['objectID'], r['golemRadRate'] == " + fmt::format("{}", boss->radRate) + ", r['golemRotRate'] == " +
                               fmt::format("{}", boss->rotRate) + ")\n"),
              "218 True True\n");
    struct Case {
        const char* rad;
        const char* rot;
        float radRate, rotRate;
        bool error;
    };
    const Case cases[] = {
        {"0.375", "0.625", 0.375f, 0.625f, false},
        {"1.5", "0.25", 0.0f, 0.25f, true},
        {"0.5", "-0.25", 0.5f, 0.0f, true},
        {"'NaN'", "0.125", 0.0f, 0.125f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rad) + " " + c.rot);
        const std::string theirs = Python(line, std::string("r['golemRadRate'] = ") + c.rad + "\nr['golemRotRate'] = " + c.rot +
                                                    "\nr = dict(reversed(list(r.items())))\nprint(json.dumps(r))\n");
        Engine::LogCapture log;
        battle.Do([&] {
            boss->LoadInterruptedData(theirs);
            boss->SetInterruptedData();
        });
        EXPECT_FLOAT_EQ(boss->radRate, c.radRate);
        EXPECT_FLOAT_EQ(boss->prevRadRate, c.radRate);
        EXPECT_FLOAT_EQ(boss->rotRate, c.rotRate);
        EXPECT_FLOAT_EQ(boss->prevRotRate, c.rotRate);
        EXPECT_EQ(log.Contains("outside 0..1"), c.error);
    }
}

// ----- a room of two whose real-time clocks differ

// The battle's frames, with the clock's real time once pushed ahead by `offset` (the room's
// timers kept on their own count, so the jump is the orbit's alone).
class OffsetFrameSource final : public Engine::FrameTimeSource {
public:
    OffsetFrameSource(Engine::FrameClock& clock, double delta, double offset) : clock_(clock), delta_(delta), offset_(offset) {}
    double NextDelta() override {
        if (step_++ == 0) {
            saved_ = clock_.maximumDeltaTime();
            clock_.set_maximumDeltaTime(static_cast<float>(delta_));
            return delta_ + offset_;
        }
        if (step_ == 2) clock_.set_maximumDeltaTime(saved_);
        return delta_;
    }

private:
    Engine::FrameClock& clock_;
    double delta_, offset_;
    float saved_ = 0.0f;
    int step_ = 0;
};

// How far the second client's real-time clock runs ahead of the first's.
constexpr double kOffset = 123.456;

TEST(GolemRoom, ClocksApartByAnOffsetRunTheSameOrbitAfterTheResync) {
    constexpr long long kSampleAfter = 20;  // frames after each client took the 1076
    std::vector<std::vector<float>> phases(2);
    std::vector<double> starts(2, 0.0);
    std::vector<long long> receivedAt(2, -1);
    const auto run = battle_test::PlayGalleryRoom(
        2, kGolemQuest, {}, 20000, battle_test::GalleryScript(), [&](battle_test::BattleRoom& room, long long frame) {
            if (frame == 1) {
                Engine::World& w = room.client(1).world;
                ASSERT_EQ(FindBoss(w), nullptr);
                w.Get<Engine::PlayerLoop>().SetTimeSource(
                    std::make_unique<OffsetFrameSource>(w.Get<Engine::FrameClock>(), Ovani::Battle::kBattleFrame, kOffset));
                w.Get<Engine::WaitClock>().Set([&w] { return w.Get<Engine::FrameClock>().realtimeSinceStartup() - kOffset; });
            }
            for (size_t i = 0; i < 2; ++i) {
                Engine::World& w = room.client(i).world;
                Engine::World::Scope scope(w);
                GolemGalleryBoss* boss = FindBoss(w);
                if (!boss || boss->IsDown() || boss->rotateParametersReceived < 1) continue;
                if (receivedAt[i] < 0) receivedAt[i] = frame;
                if (frame - receivedAt[i] == kSampleAfter && phases[i].empty()) {
                    // The phases it runs, and where the orbit it took from the 1076 puts it now.
                    const double elapsed = boss->orbitElapsed;
                    starts[i] = elapsed;
                    phases[i] = {boss->radRate, boss->rotRate, boss->prevRadRate, boss->prevRotRate,
                                 Orbit::Phase(boss->prevRadRate, elapsed, boss->radiusAroundTime),
                                 Orbit::Phase(boss->prevRotRate, elapsed, boss->rotationAroundTime)};
                }
            }
        });
    // The digests carry the hands' states and lives and the last 1076, not their places.
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run));
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(phases[i].size(), 6u) << "client " << i;
        // Each runs the orbit from the phases it was sent, on the time since it took them.
        EXPECT_NEAR(phases[i][0], phases[i][4], 1e-4f) << "client " << i;
        EXPECT_NEAR(phases[i][1], phases[i][5], 1e-4f) << "client " << i;
    }
    // The orbit runs on the battle's frames, not on the clocks' readings: the offset shows
    // nowhere, both ran the same time from the same phases.
    EXPECT_DOUBLE_EQ(starts[1], starts[0]);
    EXPECT_EQ(phases[1][2], phases[0][2]);
    EXPECT_EQ(phases[1][3], phases[0][3]);
    // Twenty frames on, they are at most the message's frames apart on the orbit.
    EXPECT_NEAR(phases[1][0], phases[0][0], 0.05f);
    EXPECT_NEAR(phases[1][1], phases[0][1], 0.05f);
}

}  // namespace
