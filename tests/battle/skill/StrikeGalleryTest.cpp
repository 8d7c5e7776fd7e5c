// The strike gallery's quest (9020): its deck's four cards make the adrenaline-rush, life-
// consumption, repeated-hit and bomber balls, and the scripted player makes each serve the gauge
// pays for a special shot of the turn's card. Alone, every ball strikes with its own bullet and
// changes back to a normal ball, the drain takes its share of the deck HP, and the field is left
// as it was (no ball paused); in a room of two the bullets stand on both clients under the same
// Guids, the other client's ball is brought to its strike, and the digests agree.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/FixtureQuest.h"
#include "battle/GalleryQuest.h"
#include "battle/skill/StrikeSkillTables.h"
#include "battle/actuator/BulletAdrenalineRushBallControllaer.h"
#include "battle/actuator/BulletBomberBallController.h"
#include "battle/actuator/BulletLifeConsumptionBallControllaer.h"
#include "battle/actuator/BulletManager.h"
#include "battle/actuator/BulletRepeatedlyHitControllaer.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/skill/BallKinds.h"
#include "engine/json/JsonUtility.h"
#include "serialization/ExternalTool.h"

namespace {

namespace Kinds = Ovani::BallObjectIDs;
using Ovani::ObjectID;

constexpr uint32_t kQuest = 9020;
const std::set<ObjectID> kStrikeBullets = {Ovani::BulletBomberBallController::kObjectID, Ovani::BulletRepeatedlyHitControllaer::kObjectID,
                                           Ovani::BulletLifeConsumptionBallControllaer::kObjectID,
                                           Ovani::BulletAdrenalineRushBallControllaer::kObjectID};

// What one world showed of the strike bullets: each one's kind by its Guid, its sound, and the
// create record of one of each kind as the room carried it.
struct BulletLog {
    std::map<std::string, int32_t> kinds;
    std::map<int32_t, int32_t> sounds;
    std::map<int32_t, std::string> records;
    void Note(Engine::World& world) {
        for (const auto& ref : Ovani::BulletManager::Of(world)->Lists()) {
            Ovani::BulletBaseController* b = ref.get();
            if (!b || !kStrikeBullets.count(b->objectID)) continue;
            kinds[b->guid().ToString()] = static_cast<int32_t>(b->objectID);
            if (b->BulletParameter) records.emplace(static_cast<int32_t>(b->objectID), Engine::JsonUtility::ToJson(*b->BulletParameter));
            if (auto* e = dynamic_cast<Ovani::BulletExplosionBaseController*>(b); e && e->IsState(Ovani::ObjectState::Attack)) {
                sounds[static_cast<int32_t>(b->objectID)] = static_cast<int32_t>(e->explosionSE);
            }
        }
    }
    std::map<int32_t, int> Counts() const {
        std::map<int32_t, int> out;
        for (const auto& [guid, kind] : kinds) ++out[kind];
        return out;
    }
};

// What the solo play showed.
struct Solo {
    bool won = false;
    std::set<int32_t> ballKinds;
    int changesBack = 0;
    BulletLog bullets;
    int32_t deckBeforeDrain = -1, deckAfterDrain = -1;
    bool pausedAtEnd = true, enemiesHeldAtEnd = true;
};

class StrikeGallery : public ::testing::Test {
protected:
    static inline Solo solo;

    static void SetUpTestSuite() {
        battle_test::BattleWorld battle;
        battle_test::UseGalleryQuest(battle, kQuest, {});
        battle.Start();
        battle_test::LoadStrikeBulletTables(battle);
        OvaniClient::BattleDriver driver(battle.world(), battle_test::SpecialShotScript());
        driver.Observe(0);
        bool special = false;
        int32_t deck = 0;
        for (long long frame = 1; frame <= 30 * 60 * 12 && !driver.IsOver(); ++frame) {
            battle.Do([&] {
                if (battle.director->CurrentState() == Ovani::GameStateID::ServiceShot) battle.director->specialShotParameter.Max();
                deck = battle.director->deckHp->DeckHp;
            });
            driver.BeforeFrame();
            battle.Frames(1);
            driver.Observe(frame);
            battle.Do([&] {
                const bool hadDrain = solo.bullets.Counts().count(static_cast<int32_t>(Ovani::BulletLifeConsumptionBallControllaer::kObjectID));
                solo.bullets.Note(battle.world());
                const bool hasDrain = solo.bullets.Counts().count(static_cast<int32_t>(Ovani::BulletLifeConsumptionBallControllaer::kObjectID));
                // The first change of the deck HP once the drain is out is the drain's.
                (void)hadDrain;
                if (hasDrain && solo.deckAfterDrain < 0 && battle.director->deckHp->DeckHp != deck) {
                    solo.deckBeforeDrain = deck;
                    solo.deckAfterDrain = battle.director->deckHp->DeckHp;
                }
                bool nowSpecial = false, normal = false;
                for (const auto* ball : battle.balls->Balls()) {
                    solo.ballKinds.insert(static_cast<int32_t>(ball->objectID));
                    nowSpecial = nowSpecial || ball->objectID != Ovani::ObjectIDs::Ball_Normal;
                    normal = normal || ball->objectID == Ovani::ObjectIDs::Ball_Normal;
                }
                if (special && !nowSpecial && normal) ++solo.changesBack;
                special = nowSpecial;
            });
        }
        solo.won = driver.IsWon();
        solo.pausedAtEnd = battle.Do([&] { return battle.balls->IsPaused(); });
        solo.enemiesHeldAtEnd = battle.Do([&] { return Ovani::Battle::EnemyManager::Of(battle.world())->IsMovePaused(); });
        battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    }
};

TEST_F(StrikeGallery, EveryBallStrikesWithItsBulletAndChangesBack) {
    EXPECT_TRUE(solo.won);
    for (ObjectID kind : {Kinds::Ball_AdrenalineRushBall, Kinds::Ball_LifeConsumptionBall, Kinds::Ball_RepeatedlyHit, Kinds::Ball_BomberBall}) {
        EXPECT_TRUE(solo.ballKinds.count(static_cast<int32_t>(kind))) << static_cast<int32_t>(kind);
    }
    const auto counts = solo.bullets.Counts();
    for (ObjectID kind : kStrikeBullets) EXPECT_GE(counts.count(static_cast<int32_t>(kind)), 1u) << static_cast<int32_t>(kind);
    EXPECT_GE(solo.changesBack, 4);
    // Every hold the strikes took on the enemies is given back.
    EXPECT_FALSE(solo.enemiesHeldAtEnd);
}

TEST_F(StrikeGallery, TheDeckHpExplosionsAreSilentAndTheBombIsNot) {
    EXPECT_EQ(solo.bullets.sounds.at(static_cast<int32_t>(Ovani::BulletAdrenalineRushBallControllaer::kObjectID)), 0);
    EXPECT_EQ(solo.bullets.sounds.at(static_cast<int32_t>(Ovani::BulletLifeConsumptionBallControllaer::kObjectID)), 0);
    EXPECT_EQ(solo.bullets.sounds.at(static_cast<int32_t>(Ovani::BulletBomberBallController::kObjectID)), 30006);
}

TEST_F(StrikeGallery, TheDrainTakesItsShareOfTheDeckHp) {
    ASSERT_GT(solo.deckBeforeDrain, 0);
    // The gallery's life-consumption move asks for 150 per mille; the deck takes it at the rate
    // its attribute rules give the bullet's attribute.
    const int32_t drop = solo.deckBeforeDrain - solo.deckAfterDrain;
    EXPECT_GT(drop, 0);
    EXPECT_LE(drop, Ovani::BulletLifeConsumptionBallControllaer::DrainOf(solo.deckBeforeDrain, 150));
}

TEST_F(StrikeGallery, TheStrikeRecordsRoundTripThroughPythonsJson) {
    ASSERT_EQ(solo.bullets.records.size(), kStrikeBullets.size());
    for (const auto& [kind, text] : solo.bullets.records) {
        OvaniTest::TempFile ours(".json");
        ours.WriteText(text);
        // Python reads the record and writes it back in reverse key order.
        const std::string back = OvaniTest::RunPython("import json\n"
                                                      "d = json.load(open('" + ours.path() + "', encoding='utf-8'))\n"
                                                      "assert d['ShooterType'] == 4 and d['GuidString']\n"
                                                      "print(json.dumps(dict(reversed(list(d.items())))))\n");
        Ovani::BulletCreateParam read;
        std::string why;
        ASSERT_TRUE(Ovani::ReadBulletCreateParam(back, read, why)) << kind << ": " << why;
        EXPECT_EQ(Engine::JsonUtility::ToJson(read), text) << kind;
    }
}

// The stand-in room's clients start without the pools' player skill table, which the shipping
// battle's loading reads for its deck: each loads it before the first serve, as alone.
TEST(StrikeGalleryRoom, TheBulletsAreAlikeAndTheOtherClientsBallComesToTheStrike) {
    std::vector<BulletLog> logs(2);
    std::vector<float> pullDistances;
    std::set<std::string> pulled;
    const auto run = battle_test::PlayGalleryRoom(
        2, kQuest, {}, 36000, battle_test::SpecialShotScript(), [&logs, &pullDistances, &pulled](battle_test::BattleRoom& room, long long frame) {
            if (frame == 1) {
                for (size_t i = 0; i < 2; ++i) battle_test::LoadStrikeBulletTables(room.battle(i), [&room](int n) { room.Frames(n); });
            }
            for (size_t i = 0; i < 2; ++i) {
                battle_test::BattleSetup& s = room.battle(i);
                s.Do([&] {
                    logs[i].Note(s.world());
                    if (s.director->IsMyTurn()) return;
                    // The first frame another client shows a strike, its ball stands there.
                    for (const auto& ref : Ovani::BulletManager::Of(s.world())->Lists()) {
                        Ovani::BulletBaseController* b = ref.get();
                        if (!b || pulled.count(b->guid().ToString())) continue;
                        if (b->objectID != Ovani::BulletAdrenalineRushBallControllaer::kObjectID &&
                            b->objectID != Ovani::BulletLifeConsumptionBallControllaer::kObjectID) {
                            continue;
                        }
                        pulled.insert(b->guid().ToString());
                        if (auto* ball = s.balls->CurrentBallController()) {
                            pullDistances.push_back((ball->position() - b->position()).magnitude());
                        }
                    }
                });
            }
        });
    ASSERT_NO_FATAL_FAILURE(battle_test::ExpectAllWonAlike(run));
    EXPECT_EQ(logs[0].kinds, logs[1].kinds);
    EXPECT_EQ(logs[0].Counts().size(), kStrikeBullets.size());
    ASSERT_FALSE(pullDistances.empty());
    for (float d : pullDistances) EXPECT_LT(d, 0.05f);
}

}  // namespace
