// The movement and boss-part skills on their whole road in a room of two: a gallery wave of
// quest 9013 played through the real director, the turn player sending each skill as the room's
// enemy-turn action (1050) with its seed, both clients running the registered actuator on the
// caster of that wave. Each row names the wave, the caster and the turn skill row, and checks
// what both worlds show afterwards.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyDarumaHeadBaseController.h"
#include "battle/enemy/kinds/EnemyBumpoController.h"
#include "battle/enemy/kinds/EnemyMagus.h"
#include "battle/enemyskill/EnemyBossPartSkillActuators.h"
#include "battle/enemyskill/EnemySkillActuation.h"
#include "battle/field/ObjectManager.h"
#include "engine/core/World.h"
#include "battle/flow/GameManager.h"
#include "battle/skill/SkillManager.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "battle/standin/BattleStandIns.h"
#include "net/room/AppNetworkManager.h"

namespace battle_test {
namespace {

using Ovani::ActuateSkillParam;
using Ovani::GameStateID;
using Ovani::Battle::EnemyBaseController;

constexpr uint32_t kQuest = 9013;
// tests/fixtures/master/gallery/move: the waves and the turn skill rows.
constexpr uint32_t kWalkers = 107001, kMagus = 107003;
constexpr uint32_t kMoveAside = 107101, kMovePoint = 107102, kMoveMiddle = 107103, kEscapeAside = 107104,
                   kEscapeNowhere = 107106, kRestack = 107105, kSummonBoth = 107121,
                   kSummonType4 = 107122;

// A room of two on one wave of the gallery quest, started and past the first serve's set-up.
class SkillRoom {
public:
    explicit SkillRoom(uint32_t wave) {
        for (size_t i = 0; i < 2; ++i) {
            UseGalleryQuest(room.battle(i), kQuest, {wave});
            room.client(i).world.Get<Engine::GuidSource>().Seed(i + 1);
        }
        room.Start();
        if (::testing::Test::HasFatalFailure()) return;
        started = room.Until([&] { return a().director->CurrentState() == GameStateID::ServiceShot; }, 900);
        room.Frames(20);
        for (BattleSetup* s : {&a(), &b()}) {
            s->Do([&, s] {
                s->standIns->skills->OnActuated += [this](const Ovani::SkillManager::Actuated& x) {
                    if (x.isEnemy) ++actuated[static_cast<size_t>(x.status == Ovani::ActuateStatus::NoActuator)];
                };
            });
        }
    }
    BattleSetup& a() { return room.battle(0); }
    BattleSetup& b() { return room.battle(1); }

    // The enemy of `group` in world `s`, as `Kind` (the first one of that kind in the group).
    template <class Kind = EnemyBaseController>
    Kind* In(BattleSetup& s, int32_t group) {
        for (const auto& r : s.standIns->enemies->objects()) {
            auto* e = dynamic_cast<Kind*>(r.get());
            if (e && e->groupIndex == group) return e;
        }
        return nullptr;
    }
    template <class Kind>
    std::vector<Kind*> All(BattleSetup& s) {
        std::vector<Kind*> out;
        for (const auto& r : s.standIns->enemies->objects()) {
            if (auto* e = dynamic_cast<Kind*>(r.get())) out.push_back(e);
        }
        return out;
    }

    // Turn skill `skill` of the caster in `group`, on `groups`, sent by the turn player.
    void Send(uint32_t skill, int32_t group, std::vector<int32_t> groups) {
        const std::string caster = a().Do([&] {
            EnemyBaseController* e = In(a(), group);
            return e ? e->guid().ToString() : std::string();
        });
        ASSERT_FALSE(caster.empty()) << "no caster in group " << group;
        a().Do([&] {
            ActuateSkillParam p;
            p.isEnemy = true;
            p.skillTableID = skill;
            p.targetGroupIndices = groups;
            p.groupCount = static_cast<int32_t>(groups.size());
            p.guidString = caster;
            Ovani::AppNetworkManager::Current().EnemyTurnAction(p);
        });
    }
    void Both(const std::function<void(BattleSetup&)>& f) {
        for (BattleSetup* s : {&a(), &b()}) s->Do([&] { f(*s); });
    }
    bool Processing(BattleSetup& s) { return s.Do([&] { return s.standIns->enemies->IsProcessingTurnSkill(); }); }

    BattleRoom room;
    bool started = false;
    // Enemy skills run on both worlds: [0] by an actuator, [1] with none registered.
    int actuated[2] = {0, 0};
};

void ExpectAt(const EnemyBaseController* e, Engine::Vector3 at, const char* what) {
    ASSERT_NE(e, nullptr) << what;
    EXPECT_NEAR(e->position().x, at.x, 1e-3f) << what;
    EXPECT_NEAR(e->position().y, at.y, 1e-3f) << what;
    EXPECT_NEAR(e->position().z, at.z, 1e-3f) << what;
}

TEST(BossPartSkillsRoom, TheMoveTargetOfEachModeTruncatesItsThousandths) {
    using Ovani::Battle::EventMoveTarget;
    Engine::World world;
    Engine::World::Scope scope(world);
    struct Case {
        int32_t p1, p2, p3, p4;
        Engine::Vector3 from;
        std::optional<Engine::Vector3> to;
    };
    const Case cases[] = {
        {0, 2500, 0, 0, {-3, 0.5f, 4}, Engine::Vector3(-2, 0.5f, 4)},
        // The side is the caster's, whatever the sign of the distance; 1999 reads as 1.
        {-999, -2500, 0, 0, {3, 0, 4}, Engine::Vector3(2, 0, 4)},
        {999, 1999, 0, 0, {0.25f, 0, 2}, Engine::Vector3(1, 0, 2)},
        {1500, 1999, 0, -1999, {3, 0, 4}, Engine::Vector3(1, 0, -1)},
        {1000, -2500, 999, 4000, {3, 0, 4}, Engine::Vector3(-2, 0, 4)},
        {2000, 1000, 1000, 1000, {3, 0, 4}, std::nullopt},
        {-1000, 1000, 0, 0, {3, 0, 4}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto to = EventMoveTarget(c.p1, c.p2, c.p3, c.p4, c.from, 5);
        ASSERT_EQ(to.has_value(), c.to.has_value()) << c.p1;
        if (!to) continue;
        EXPECT_EQ(to->x, c.to->x) << c.p1;
        EXPECT_EQ(to->y, c.to->y) << c.p1;
        EXPECT_EQ(to->z, c.to->z) << c.p1;
    }
    // At x = 0 the seed picks the side: the same seed the same side, and both sides are taken;
    // a reversed draw ("1 to 0") is taken in order.
    for (int32_t seed : {1, 7, 123456, 2147483646}) {
        const int32_t n = Ovani::Battle::EnemySkill::SeededDraw(seed, 1, 0);
        EXPECT_TRUE(n == 0 || n == 1) << seed;
        EXPECT_EQ(Ovani::Battle::EnemySkill::SeededDraw(seed, 0, 1), n) << seed;
    }
    bool left = false, right = false;
    for (int32_t seed = 1; seed <= 16; ++seed) {
        const float x = EventMoveTarget(0, 2000, 0, 0, {0, 0, 3}, seed)->x;
        EXPECT_EQ(EventMoveTarget(0, 2000, 0, 0, {0, 0, 3}, seed)->x, x);
        EXPECT_EQ(std::fabs(x), 2.0f);
        (x > 0 ? right : left) = true;
    }
    EXPECT_TRUE(left && right);
}

TEST(BossPartSkillsRoom, WalkersMoveAsideToAPointOrTheMiddleAndEscapeOrStay) {
    SkillRoom r(kWalkers);
    ASSERT_TRUE(r.started);
    // The runner is a rare bumpo, which sounds its escape on each client as it starts to run.
    std::vector<std::shared_ptr<Ovani::Battle::BattleSoundRecorder>> sounds;
    for (BattleSetup* s : {&r.a(), &r.b()}) {
        ASSERT_NE(r.In<Ovani::Battle::EnemyRarebumpoController>(*s, 4), nullptr);
        s->Do([&] { sounds.push_back(Ovani::Battle::BattleSoundRecorder::ProvideTo(s->world())); });
    }
    const std::string escapeSound = "SE(50075)";
    // Caster group, row, where both worlds show it afterwards.
    struct Row {
        const char* what;
        int32_t group;
        uint32_t skill;
        Engine::Vector3 at;
        bool holds;
    };
    const Row rows[] = {
        {"aside from x = -3 by 2.5: to -2, its y and z kept", 1, kMoveAside, {-2.0f, 0.0f, 3.0f}, true},
        {"to the point 1999, 0, -1999: (1, 0, -1)", 2, kMovePoint, {1.0f, 0.0f, -1.0f}, true},
        {"a mode of 2000: the field's middle", 3, kMoveMiddle, {0.0f, 0.0f, 0.0f}, true},
        {"an escape of a mode of 2000 leaves it where it stands", 4, kEscapeNowhere, {1.5f, 0.0f, 2.5f}, false},
    };
    for (const Row& row : rows) {
        r.Send(row.skill, row.group, {row.group});
        r.room.Frames(2);
        // A move holds the enemies' turn on the turn player's world from its send until the
        // walker stands; an escape that goes nowhere holds nothing.
        EXPECT_EQ(r.Processing(r.a()), row.holds) << row.what;
        ASSERT_TRUE(r.room.Until([&] { return !r.Processing(r.a()) && !r.Processing(r.b()); }, 300)) << row.what;
        ExpectAt(r.In(r.a(), row.group), row.at, row.what);
        ExpectAt(r.In(r.b(), row.group), row.at, row.what);
    }
    r.room.Frames(150);
    for (const Row& row : rows) {
        ExpectAt(r.In(r.a(), row.group), row.at, row.what);
        ExpectAt(r.In(r.b(), row.group), row.at, row.what);
    }
    // An escape that goes nowhere does not start, and makes no sound.
    for (const auto& heard : sounds) EXPECT_EQ(heard->Count(escapeSound), 0);
    // The escape aside from x = 1.5 runs to x = 4, holding the turn until it is there, and leaves.
    r.Send(kEscapeAside, 4, {4});
    r.room.Frames(1);
    EXPECT_TRUE(r.Processing(r.a()));
    // The other world holds its turn as soon as the skill's event reaches it.
    EXPECT_TRUE(r.room.Until([&] { return r.Processing(r.b()); }, 30));
    EXPECT_TRUE(r.Processing(r.a()));
    ASSERT_TRUE(r.room.Until([&] { return !r.Processing(r.a()) && !r.Processing(r.b()); }, 300));
    for (BattleSetup* s : {&r.a(), &r.b()}) {
        // Gone from the field (and then from the registry).
        const EnemyBaseController* e = r.In(*s, 4);
        EXPECT_TRUE(e == nullptr || e->IsDown());
    }
    for (const auto& heard : sounds) EXPECT_EQ(heard->Count(escapeSound), 1);
    EXPECT_EQ(r.actuated[0], 2 * 5);
    EXPECT_EQ(r.actuated[1], 0);
}

// Where a walker stands on a world once its enemies' turn is no longer held: a world that may go
// on to the turn's next barrier must show it where the turn player's shows it there.
std::string WalkerOnceLetGo(const EnemyBaseController* e) {
    if (!e) return "gone";
    // Still leaving (a state of the digest's) until its disappearance ends.
    if (e->IsEnemyFlags(Ovani::Battle::EnemyFlags::DisAppeared)) return "off the field";
    return fmt::format("state {} at {:.3f}/{:.3f}/{:.3f}", static_cast<int>(e->stateMachine.GetCurrentState()), e->position().x,
                       e->position().y, e->position().z);
}

// The other world hears the turn player's move or escape late, as a relay that stalls brings the
// skill just before the turn player's arrival at the turn attack's end: from the moment the skill
// reaches a world until the walker stands at its target (a move) or has left the field (an
// escape, whose leaving runs on each world's own clock), that world's enemies' turn is held, so
// the next barrier finds the walker alike on both.
TEST(BossPartSkillsRoom, AWalkHeardLateHoldsTheTurnUntilTheWalkerStandsOrHasLeft) {
    struct Row {
        const char* what;
        int32_t group;
        uint32_t skill;
        int64_t relayDelayMs;
        const char* expected;
    };
    const Row rows[] = {
        {"a move aside, heard 0.5 s late", 1, kMoveAside, 500, "state 1 at -2.000/0.000/3.000"},
        {"a move to the middle, heard 1.5 s late", 3, kMoveMiddle, 1500, "state 1 at 0.000/0.000/0.000"},
        {"an escape aside, heard 0.5 s late", 4, kEscapeAside, 500, "gone"},
        {"an escape aside, heard 1.5 s late", 4, kEscapeAside, 1500, "gone"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SkillRoom r(kWalkers);
        ASSERT_TRUE(r.started);
        r.room.rooms().SetRelayDelayMs(row.relayDelayMs);
        r.Send(row.skill, row.group, {row.group});
        // Each world, from the frame the skill's hold first shows on it, until it lets go.
        std::string seen[2];
        bool heard[2] = {false, false};
        BattleSetup* worlds[2] = {&r.a(), &r.b()};
        for (int frame = 0; frame < 900 && (seen[0].empty() || seen[1].empty()); ++frame) {
            r.room.Frames(1);
            for (size_t w = 0; w < 2; ++w) {
                if (!seen[w].empty()) continue;
                const bool processing = r.Processing(*worlds[w]);
                if (processing) heard[w] = true;
                if (heard[w] && !processing) seen[w] = worlds[w]->Do([&] { return WalkerOnceLetGo(r.In(*worlds[w], row.group)); });
            }
        }
        EXPECT_TRUE(heard[0] && heard[1]);
        EXPECT_EQ(seen[0], row.expected) << "turn world";
        EXPECT_EQ(seen[1], row.expected) << "late world";
    }
}

TEST(BossPartSkillsRoom, TheDarumaRestacksTheBodiesItLostFromItsOwnRecords) {
    SkillRoom r(kWalkers);
    ASSERT_TRUE(r.started);
    using Head = Ovani::Battle::EnemyDarumaHeadBaseController;
    // The turn player's ball brings both bodies down on both worlds.
    r.Both([&](BattleSetup& s) {
        for (auto* body : r.In<Head>(s, 0)->Bodies()) body->Damage(body->life + 5000, {0, 0, 1}, true, true);
    });
    ASSERT_TRUE(r.room.Until([&] { return r.In<Head>(r.a(), 0)->Bodies().empty() && r.In<Head>(r.b(), 0)->Bodies().empty(); }, 200));
    r.Send(kRestack, 0, {0});
    // The other world marks the head once the turn action reaches it through the room.
    EXPECT_TRUE(r.room.Until([&] { return r.Processing(r.b()); }, 30));
    // The turn player makes the bodies from the head's records; the other takes them as creations.
    ASSERT_TRUE(r.room.Until([&] { return !r.Processing(r.a()) && !r.Processing(r.b()); }, 300));
    for (BattleSetup* s : {&r.a(), &r.b()}) {
        Head* head = r.In<Head>(*s, 0);
        ASSERT_EQ(head->Bodies().size(), 2u);
        EXPECT_EQ(head->Bodies().size(), head->childParamData.size());
        for (auto* body : head->Bodies()) EXPECT_GT(body->life, 0);
    }
    // With nothing lost, the restack ends at once.
    r.Send(kRestack, 0, {0});
    r.room.Frames(2);
    EXPECT_FALSE(r.Processing(r.a()));
    EXPECT_FALSE(r.Processing(r.b()));
}

using Magus = Ovani::Battle::EnemyMagusController;
using MagusHand = Ovani::Battle::EnemyMagusHandController;

// The wave's magus is tougher for the scripted player; here it stands at 740 of 1000 on both
// worlds, and checks whether it summons.
void MagusAtThreeQuarters(SkillRoom& r) {
    r.Both([&](BattleSetup& s) {
        Magus* m = r.In<Magus>(s, 0);
        m->maxlife = 1000;
        m->life = 740;
        m->CheckSummon();
    });
}

// The turn player sends the summon of both hands: both worlds run it (the turn action comes back
// through the room) and end it, and the other world takes the hands as creations through the
// room, some frames later.
bool SummonBothHands(SkillRoom& r) {
    r.Send(kSummonBoth, 0, {1, 2});
    if (!r.room.Until([&] { return !r.Processing(r.a()) && !r.Processing(r.b()); }, 600)) return false;
    return r.room.Until([&] { return r.All<MagusHand>(r.a()).size() == 2 && r.All<MagusHand>(r.b()).size() == 2; }, 600);
}

TEST(BossPartSkillsRoom, TheMagusSummonsOnceAQuarterOfItsLifeIsGoneAndAnUnknownTypeHoldsNothing) {
    SkillRoom r(kMagus);
    ASSERT_TRUE(r.started);
    // A type outside 1..3 summons nothing and leaves the magus unmarked.
    MagusAtThreeQuarters(r);
    r.Send(kSummonType4, 0, {1, 2});
    r.room.Frames(2);
    EXPECT_FALSE(r.Processing(r.a()));
    EXPECT_FALSE(r.Processing(r.b()));
    // Life 1000 down to 740 with a step of 25 %: one summon of both hands.
    r.Both([&](BattleSetup& s) { r.In<Magus>(s, 0)->CheckSummon(); });
    const int before = r.actuated[0];
    EXPECT_TRUE(SummonBothHands(r));
    EXPECT_GE(r.actuated[0], before + 2) << "the summon ran on both worlds";
    r.room.Frames(30);
    for (BattleSetup* s : {&r.a(), &r.b()}) {
        EXPECT_EQ(r.In<Magus>(*s, 0)->summonsStarted, 1);
        EXPECT_EQ(r.All<MagusHand>(*s).size(), 2u) << (s == &r.a() ? "turn world" : "other world");
    }
    // Still within the first quarter: the check does not pass again, nothing more is summoned.
    r.Both([&](BattleSetup& s) { r.In<Magus>(s, 0)->CheckSummon(); });
    r.Send(kSummonBoth, 0, {1, 2});
    r.room.Frames(30);
    for (BattleSetup* s : {&r.a(), &r.b()}) EXPECT_EQ(r.In<Magus>(*s, 0)->summonsStarted, 1);
    EXPECT_FALSE(r.Processing(r.a()));
}

// A lost hand's hiding plays on each world from the hand's death, so a world that plays its frames
// later (it heard the hit later) still hides when the turn world has finished: the barriers'
// digests compare the body alike all the same, and both end waiting.
TEST(BossPartSkillsRoom, TheMagusHidesALostHandOnEachWorldsOwnClockAndTheDigestsCompareItAlike) {
    SkillRoom r(kMagus);
    ASSERT_TRUE(r.started);
    MagusAtThreeQuarters(r);
    ASSERT_TRUE(SummonBothHands(r));
    ASSERT_TRUE(r.room.Until([&] { return r.a().Do([&] { return r.In<Magus>(r.a(), 0)->IsState(Ovani::ObjectState::Wait); }) &&
                                         r.b().Do([&] { return r.In<Magus>(r.b(), 0)->IsState(Ovani::ObjectState::Wait); }); }, 600));
    // The turn player's ball takes one hand's last life (a hand's damage reaches the body too,
    // which stands it here); the other world plays on later.
    r.Both([&](BattleSetup& s) {
        Magus* m = r.In<Magus>(s, 0);
        m->maxlife = 1000000;
        m->life = 740000;
        MagusHand* h = r.All<MagusHand>(s).front();
        h->life = 1;
        h->Damage(1000, Engine::Vector3(), true, true);
    });
    const auto body = [&](BattleSetup& s) {
        return s.Do([&] {
            const Magus* m = r.In<Magus>(s, 0);
            return std::make_pair(static_cast<int32_t>(m->BarrierState()), m->DigestState());
        });
    };
    r.room.held = [](size_t i, long long) { return i == 1; };
    ASSERT_TRUE(r.room.Until([&] { return r.a().Do([&] { return r.In<Magus>(r.a(), 0)->IsState(Ovani::ObjectState::Event); }); }, 60));
    EXPECT_EQ(body(r.a()), body(r.b())) << "the turn world hides, the other has not begun";
    ASSERT_TRUE(r.room.Until([&] { return r.a().Do([&] { return r.In<Magus>(r.a(), 0)->IsState(Ovani::ObjectState::Wait); }); }, 300));
    r.room.held = nullptr;
    r.room.Frames(2);
    EXPECT_TRUE(r.b().Do([&] { return r.In<Magus>(r.b(), 0)->IsState(Ovani::ObjectState::Event); }));
    EXPECT_EQ(body(r.a()), body(r.b())) << "the turn world stands again, the other hides";
    ASSERT_TRUE(r.room.Until([&] { return r.b().Do([&] { return r.In<Magus>(r.b(), 0)->IsState(Ovani::ObjectState::Wait); }); }, 300));
    EXPECT_EQ(body(r.a()), body(r.b()));
}

}  // namespace
}  // namespace battle_test
