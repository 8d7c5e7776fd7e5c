// The twins' wave in a room of two built the shipping way. The first twin's act after death runs
// on each client's own clock, and the room's barriers wait for it. The last twin is killed while
// the second client is held, so that it hears the killing blow, the wave result's departures and
// the turn's passing late and together; both clients still count both groups down alike, and no
// enemy of the wave stays registered on either client once its result has gone out.
// A twin's act after death does not pause the balls: a ball that stops while it runs ends its
// turn, on each client, only once that client's act is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleRoom.h"
#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyFlags.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/enemy/kinds/EnemyTwinsBossController.h"
#include "engine/core/Coverage.h"
#include "engine/math/Vector.h"
#include "net/ports/EnemyPorts.h"
#include "net/room/AppNetworkEvents.h"
#include "net/room/AppNetworkManager.h"

namespace battle_test {
namespace {

using Twin = Ovani::Battle::EnemyTwinsBossController;
using Ovani::ObjectState;

// tests/fixtures/master/gallery/seal: the twins' wave, and the silk-hat boss's after it.
constexpr uint32_t kSealQuest = 9011, kTwinsWave = 105002, kHatsWave = 105003;

bool IsMyTurn(BattleSetup& s) {
    return s.Do([&] { return Ovani::AppNetworkManager::Of(s.world()).IsMyTurn(); });
}

void Kill(BattleSetup& turnWorld, Twin& twin) {
    turnWorld.Do([&] {
        Ovani::AppNetworkManager::Current().EnemyDamage(twin, twin.life * 10, false, Engine::Vector3(),
                                                        static_cast<int32_t>(twin.attributeID), true, 0, true, true, std::nullopt);
    });
}

// Every client of the room on the seal gallery's quest with these waves, its Guids seeded by its
// place.
void UseSealWaves(BattleRoom& room, const std::vector<uint32_t>& waves) {
    for (size_t i = 0; i < room.size(); ++i) {
        UseGalleryQuest(room.battle(i), kSealQuest, waves);
        room.client(i).world.Get<Engine::GuidSource>().Seed(static_cast<uint32_t>(i + 1));
    }
}

// How often the client sent one event code.
uint64_t Sent(BattleSetup& s, Ovani::AppNetworkEventCode code) {
    const auto counts = s.world().Get<Engine::Coverage>().Snapshot();
    const auto& codes = counts.Codes(Engine::Coverage::Family::EventSent);
    const auto it = codes.find(static_cast<int>(code));
    return it == codes.end() ? 0 : it->second;
}

// What a client holds of the twins' wave once its result has passed the turn on.
struct Left {
    size_t enemies = 0;              // enemies still registered
    std::vector<int32_t> deadGroups;  // the enemy manager's dead groups, as a set
    std::string formations;          // the formations' digest, their dead groups too
};

Left LeftOf(BattleSetup& s) {
    return s.Do([&] {
        const auto* enemies = Ovani::Battle::EnemyManager::Of(s.world());
        Left l;
        l.enemies = enemies->Lists().size();
        l.deadGroups.assign(enemies->deadGroups.begin(), enemies->deadGroups.end());
        std::sort(l.deadGroups.begin(), l.deadGroups.end());
        if (const auto* f = s.world().Find<Ovani::Network::Ports::IEnemyPositionManager>()) l.formations = f->GroupsDigest();
        return l;
    });
}

TEST(TwinsLateDeathRoom, EachTwinsActAfterDeathIsWaitedForAndTheWaveLeavesBothClientsAlike) {
    BattleRoom room;
    UseSealWaves(room, {kTwinsWave, kHatsWave});
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    // Each client's barriers are recorded from the first.
    for (BattleSetup* s : {&alice, &bob}) Digests(*s);
    room.Start();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(room.Until([&] { return alice.director->CurrentState() == Ovani::GameStateID::ServiceShot; }, 900));
    ASSERT_TRUE(IsMyTurn(alice));
    const std::vector<Twin*> twins = EnemiesOf<Twin>(alice.world());
    ASSERT_EQ(twins.size(), 2u);
    const std::vector<Twin*> bobsTwins = EnemiesOf<Twin>(bob.world());
    ASSERT_EQ(bobsTwins.size(), 2u);

    // The first twin dies on both clients alike, through its act after death (its partner stands,
    // so it buffs it, for two seconds of its own clock). While the act plays the field is still
    // reacting, so that the item move's barrier waits for its end on each client: one whose act
    // began later would otherwise join the barrier with the twin's group not yet counted down.
    Kill(alice, *twins[1]);
    room.Frames(1);
    ASSERT_TRUE(twins[1]->IsState(ObjectState::SkillAfterDead));
    ASSERT_TRUE(room.Until([&] { return bobsTwins[1]->IsState(ObjectState::SkillAfterDead); }, 30));
    EXPECT_TRUE(alice.Do([&] { return alice.director->IsAnyObjectStillReacting(); }));
    EXPECT_TRUE(bob.Do([&] { return bob.director->IsAnyObjectStillReacting(); }));
    ASSERT_TRUE(room.Until([&] { return twins[1]->IsDown() && !twins[1]->IsState(ObjectState::SkillAfterDead) &&
                                        bobsTwins[1]->IsDown() && !bobsTwins[1]->IsState(ObjectState::SkillAfterDead); },
                           300));
    EXPECT_FALSE(alice.Do([&] { return alice.director->IsAnyObjectStillReacting(); }));

    // The last one, with Bob held until Alice's wave result has passed the turn to him.
    bool bobHeld = true;
    room.held = [&bobHeld](size_t client, long long) { return bobHeld && client == 1; };
    Kill(alice, *twins[0]);
    ASSERT_TRUE(room.Until([&] { return !IsMyTurn(alice); }, 900));
    const Left alices = LeftOf(alice);
    ASSERT_TRUE(bobsTwins[0]->IsState(ObjectState::Wait) || bobsTwins[0]->IsState(ObjectState::Move));

    bobHeld = false;
    room.held = nullptr;
    std::optional<Left> bobs;
    ASSERT_TRUE(room.Until([&] {
        if (!bobs && IsMyTurn(bob)) bobs = LeftOf(bob);
        return bobs.has_value();
    }, 30));

    // Neither keeps an enemy of the wave, and both counted both groups down.
    EXPECT_EQ(alices.enemies, 0u);
    EXPECT_EQ(bobs->enemies, 0u);
    EXPECT_EQ(alices.deadGroups, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(bobs->deadGroups, alices.deadGroups);
    EXPECT_NE(alices.formations.find(" dead 0 1"), std::string::npos) << alices.formations;
    EXPECT_EQ(bobs->formations, alices.formations);

    // Both go on to the silk-hat wave alike.
    ASSERT_TRUE(room.Until([&] { return bob.director->CurrentState() == Ovani::GameStateID::ServiceShot; }, 900));
    room.Frames(30);
    for (BattleSetup* s : {&alice, &bob}) EXPECT_EQ(s->director->gameWaveController->WaveIndex, 1) << (s == &alice ? "alice" : "bob");
    EXPECT_EQ(ObjectTable(bob), ObjectTable(alice));
    GalleryRun run;
    run.digests = {Digests(alice), Digests(bob)};
    EXPECT_EQ(FirstParting(run), "");
}

// Alice's serve is out when the right twin falls: its partner stands, so it plays its act after
// death (1.5 s to the buff) with the ball still moving, and the ball stops a moment into it.
// Neither client leaves play while its own copy of the act runs, and Alice reports the ball's
// end only once hers is over; then both move on to the item placement.
TEST(TwinsLateDeathRoom, ABallStoppingDuringATwinsActEndsTheTurnOnlyOnceTheActIsOver) {
    using Ovani::GameStateID;
    using Ovani::Battle::EnemyFlags;
    BattleRoom room;
    UseSealWaves(room, {kTwinsWave});
    BattleSetup& alice = room.battle(0);
    BattleSetup& bob = room.battle(1);
    room.Start();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(room.Until([&] { return alice.director->CurrentState() == GameStateID::ServiceShot; }, 900));
    ASSERT_TRUE(IsMyTurn(alice));
    // The floor hint's second, then the serve straight ahead.
    room.Frames(40);
    ReleaseShot(alice);
    ASSERT_TRUE(room.Until([&] { return alice.director->isPlay() && bob.director->isPlay(); }, 60));
    Ovani::BallBaseController* ball = alice.Do([&] { return alice.balls->CurrentBallController(); });
    ASSERT_NE(ball, nullptr);

    BattleSetup* worlds[] = {&alice, &bob};
    Twin* acting[] = {EnemiesOf<Twin>(alice.world()).at(1), EnemiesOf<Twin>(bob.world()).at(1)};
    const auto marked = [&](size_t i) { return acting[i]->IsEnemyFlags(EnemyFlags::ProcessingActiveSkill); };
    Kill(alice, *acting[0]);
    ASSERT_TRUE(room.Until([&] { return marked(0) && marked(1); }, 30));
    alice.Do([&] { ball->SetBallFlags(Ovani::Flag(Ovani::BallFlags::Finish)); });

    // Frame by frame, each world's state and mark, until both have left play.
    int playFramesMarked[] = {0, 0};
    bool leftWhileMarked[] = {false, false};
    bool reportedWhileMarked = false;
    ASSERT_TRUE(room.Until([&] {
        for (size_t i = 0; i < 2; ++i) {
            const bool inPlay = worlds[i]->director->CurrentState() == GameStateID::Play;
            if (marked(i)) {
                if (inPlay) ++playFramesMarked[i];
                else leftWhileMarked[i] = true;
            }
        }
        if (marked(0) && Sent(alice, Ovani::AppNetworkEventCode::CheckNextTurn) > 0) reportedWhileMarked = true;
        return alice.director->CurrentState() == GameStateID::WaitItemNextPosition &&
               bob.director->CurrentState() == GameStateID::WaitItemNextPosition;
    }, 30 * 4));
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "alice" : "bob");
        EXPECT_FALSE(leftWhileMarked[i]);
        // Most of the act's second and a half came after the ball had stopped.
        EXPECT_GE(playFramesMarked[i], 30);
        EXPECT_FALSE(marked(i));
    }
    // The act ran to its buff, not cut short.
    EXPECT_EQ(acting[0]->buffRequests, 1);
    EXPECT_FALSE(reportedWhileMarked);
    EXPECT_EQ(Sent(alice, Ovani::AppNetworkEventCode::CheckNextTurn), 1u);
    EXPECT_EQ(Sent(bob, Ovani::AppNetworkEventCode::CheckNextTurn), 0u);
}

}  // namespace
}  // namespace battle_test
