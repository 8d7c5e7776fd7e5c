// The skill-item pause on two clients fed the same events: dark at least its minimum time, held
// while a bullet fades (for a limited time), released by the turn player's two events on both; a second pickup while
// one runs is ignored; no active boss attack during it. And a pickup in a battle built the
// shipping way: what each step of its beginning shows, and what its end gives back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "battle/GalleryQuest.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/BallManager.h"
#include "battle/flow/GameSceneTone.h"
#include "battle/flow/InGameDataManager.h"
#include "battle/flow/SkillItemPickup.h"
#include "battle/ports/CardPorts.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "battle/player/PlayerVoiceController.h"
#include "battle/standin/BattleSoundRecorder.h"
#include "battle/standin/FieldManagerStandIns.h"
#include "battle/standin/PresentationStandIns.h"
#include "net/ports/CardSkillInfoPorts.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace {

using Ovani::Battle::SkillItemPickup;
using State = SkillItemPickup::GetSkillState;

struct Room {
    SkillItemPickup turn, other;
    std::vector<std::string> log;
    Room() {
        for (auto* p : {&turn, &other}) {
            const std::string who = p == &turn ? "turn" : "other";
            p->hooks.freezeField = [this, who](Ovani::Network::Ports::IItem*) { log.push_back(who + " freeze"); };
            p->hooks.releaseField = [this, who] { log.push_back(who + " release"); };
        }
        // The turn player's events run on every client, its own first.
        turn.hooks.sendFadeFinish = [this] {
            turn.GetSkillItemFadeFinish();
            other.GetSkillItemFadeFinish();
        };
        turn.hooks.sendFinish = [this] {
            turn.EndGetSkillItem();
            other.EndGetSkillItem();
        };
    }
    void Frame(bool fading = false) {
        turn.UpdateGetSkillItem(1.0f / 30.0f, true, fading);
        other.UpdateGetSkillItem(1.0f / 30.0f, false, fading);
    }
};

TEST(SkillItemPickupTest, TheTurnPlayerReleasesEveryClientTogether) {
    Room room;
    ASSERT_TRUE(room.turn.BeginGetSkillItem());
    ASSERT_TRUE(room.other.BeginGetSkillItem());
    EXPECT_FALSE(room.turn.BeginGetSkillItem());  // one at a time
    EXPECT_FALSE(room.turn.IsAbleToActiveAttack(true));
    int frames = 0;
    // Six frames make the 0.2 s of dark time; a fading bullet holds it for three more.
    while (!room.turn.IsGetItemFinish() && frames < 100) {
        room.Frame(frames < 9);
        ++frames;
    }
    EXPECT_EQ(frames, 10);
    EXPECT_EQ(room.turn.state(), State::End);
    EXPECT_EQ(room.other.state(), State::End);
    EXPECT_TRUE(room.other.IsGetSkillItem());
    while (room.turn.IsGetSkillItem() && frames < 100) {
        room.Frame();
        ++frames;
    }
    EXPECT_FALSE(room.other.IsGetSkillItem());
    EXPECT_EQ(room.other.state(), State::Exit);
    EXPECT_TRUE(room.turn.IsAbleToActiveAttack(true));
    EXPECT_EQ(room.log, (std::vector<std::string>{"turn freeze", "other freeze", "turn release", "other release"}));
}

// A bullet whose fade waits on the frozen field never stops fading: the hold ends at its limit
// and both clients are released together all the same.
TEST(SkillItemPickupTest, ABulletThatNeverStopsFadingHoldsTheDarkTimeOnlyToItsLimit) {
    Room room;
    room.turn.BeginGetSkillItem();
    room.other.BeginGetSkillItem();
    int frames = 0;
    while (!room.turn.IsGetItemFinish() && frames < 1000) {
        room.Frame(true);
        ++frames;
    }
    // 0.2 s of dark time and the limit's 3 s at 30 frames a second: the frame that passes 3.2 s.
    EXPECT_EQ(frames, 97);
    EXPECT_EQ(room.other.state(), State::End);
    while (room.turn.IsGetSkillItem() && frames < 1000) {
        room.Frame(true);
        ++frames;
    }
    EXPECT_FALSE(room.other.IsGetSkillItem());
    EXPECT_EQ(room.log, (std::vector<std::string>{"turn freeze", "other freeze", "turn release", "other release"}));
}

TEST(SkillItemPickupTest, WithoutTheTurnPlayersEventsTheOthersStayPaused) {
    SkillItemPickup alone;
    alone.BeginGetSkillItem();
    for (int i = 0; i < 100; ++i) alone.UpdateGetSkillItem(1.0f / 30.0f, false, false);
    EXPECT_TRUE(alone.IsGetSkillItem());
    EXPECT_EQ(alone.state(), State::Wait);
}

// --- in a battle -------------------------------------------------------------------------------

// Quest 9002's cards carry player skills, and the main job's driver aims at their panels.
constexpr uint32_t kPanelQuest = 9002;
constexpr long long kPickupFrames = 30 * 60 * 3;

struct PickupCase {
    const char* name;
    bool playersMayMove;  // the players' tuning lets them move through a pickup
};

// The pickup's beginning as the frame it ran on left the battle: its sounds, the cameras, the
// screen, the item manager and the frozen field.
void ExpectBegun(battle_test::BattleWorld& battle, const PickupCase& c, const std::vector<std::string>& sounds, int32_t lifted,
                 int defaultGameMask) {
    Ovani::GameManager& gm = *battle.director;
    using P = Ovani::GameManager::Presentation;
    // The panel's sound, then the own player's skill voice (as the players' voices below name it).
    const Ovani::PlayerManager& players = *Ovani::PlayerManager::Instance();
    const auto cardGet = std::find(sounds.begin(), sounds.end(), "SE(40002)");
    ASSERT_NE(cardGet, sounds.end());
    const std::string voice =
        "Voice(" + Ovani::Battle::ObjectRandomPlaySE::CueName(players.MyPlayerController()->playerCharacterId, "shot_skill", 0);
    const std::string voicePrefix = voice.substr(0, voice.size() - 2);
    EXPECT_TRUE(std::any_of(cardGet, sounds.end(), [&](const std::string& s) { return s.rfind(voicePrefix, 0) == 0; }))
        << voicePrefix;
    // The field's objects go to the event camera.
    Engine::Camera* game = battle.standIns->cameras->gameCamera.get();
    Engine::Camera* event = gm.presentationObjects[static_cast<size_t>(P::EventCamera)]->GetComponent<Engine::Camera>();
    EXPECT_EQ(gm.getItemMaskLayer, lifted);
    EXPECT_TRUE(event->sceneObject()->activeSelf());
    EXPECT_EQ(game->cullingMask, defaultGameMask & ~lifted);
    EXPECT_EQ(event->cullingMask & lifted, lifted);
    // The taken panel's card, its level and its skills on the screen; the panel the current skill.
    const auto& ui = *battle.standIns->ui;
    const auto* quest = battle.world().Find<Ovani::Network::Ports::IQuestData>();
    const auto* cards = battle.world().Find<Ovani::Network::Ports::ICardSkillInfo>();
    EXPECT_TRUE(ui.skillInfo.visible);
    int32_t card = -1;
    for (int32_t i = 0; i < quest->InGameCardCount(); ++i) {
        if (quest->CardIdOfCard(i) == ui.skillInfo.cardID) card = i;
    }
    ASSERT_GE(card, 0) << ui.skillInfo.cardID;
    const Ovani::Network::Ports::CardSkillInfo info = cards->SkillInfoOfCard(card);
    EXPECT_EQ(ui.skillInfo.skillLevel, info.skillLevel);
    EXPECT_GE(info.skillLevel, 1u);
    std::vector<uint32_t> skills;
    for (const auto& skill : info.playerSkills) skills.push_back(skill.id);
    EXPECT_FALSE(skills.empty());
    EXPECT_EQ(std::vector<uint32_t>(ui.skillInfo.playerSkillIds.begin(), ui.skillInfo.playerSkillIds.end()), skills);
    EXPECT_EQ(battle.world().Find<Ovani::Battle::Ports::ICardItems>()->currentSkillID(), static_cast<int32_t>(Ovani::ObjectID(14)));
    // Enemies stand under the skill bit, balls stop, the players too unless they may move.
    const Ovani::Battle::EnemyManager* enemies = Ovani::Battle::EnemyManager::Of(battle.world());
    EXPECT_NE(enemies->movePause.gameEffectLayer.bitFlag & Ovani::GameEffectLayer::Skill, 0u);
    EXPECT_TRUE(enemies->IsMovePaused());
    const auto balls = Ovani::BallManager::Instance()->Balls();
    EXPECT_FALSE(balls.empty());
    for (const auto* ball : balls) EXPECT_TRUE(ball->isPaused);
    for (const auto* player : players.Players()) EXPECT_EQ(player->isPaused, !c.playersMayMove);
    if (!c.playersMayMove) {
        EXPECT_TRUE(players.MyPlayerController()->IsState(Ovani::ObjectState::Wait));
    }
    // The floor under the lifted objects, and no play button.
    EXPECT_TRUE(gm.presentationObjects[static_cast<size_t>(P::DepthOnlyFloor)]->activeSelf());
    EXPECT_FALSE(ui.playButtonInteractable);
}

void ExpectEnded(battle_test::BattleWorld& battle, int defaultGameMask) {
    Ovani::GameManager& gm = *battle.director;
    using P = Ovani::GameManager::Presentation;
    EXPECT_EQ(gm.skillItemPickup.state(), Ovani::Battle::SkillItemPickup::GetSkillState::Exit);
    EXPECT_EQ(battle.standIns->cameras->gameCamera->cullingMask, defaultGameMask);
    EXPECT_FALSE(gm.presentationObjects[static_cast<size_t>(P::EventCamera)]->activeSelf());
    for (const auto* ball : Ovani::BallManager::Instance()->Balls()) EXPECT_FALSE(ball->isPaused);
    EXPECT_EQ(Ovani::Battle::EnemyManager::Of(battle.world())->movePause.gameEffectLayer.bitFlag & Ovani::GameEffectLayer::Skill, 0u);
    for (const auto* player : Ovani::PlayerManager::Instance()->Players()) EXPECT_FALSE(player->isPaused);
    const auto& ui = *battle.standIns->ui;
    // The play button comes back unless the pickup's skill has cleared the wave.
    EXPECT_EQ(ui.playButtonInteractable, !gm.isWaveClear);
    EXPECT_FALSE(ui.skillInfo.visible);
    EXPECT_FALSE(gm.presentationObjects[static_cast<size_t>(P::DepthOnlyFloor)]->activeSelf());
}

// Every pickup of the battle until one that cleared its wave and one that did not have ended.
TEST(SkillItemPickupTest, InABattleEachStepOfTheBeginningShowsAndTheEndGivesItBack) {
    const PickupCase cases[] = {
        {"the players held", false},
        {"the players may move", true},
    };
    for (const PickupCase& c : cases) {
        SCOPED_TRACE(c.name);
        battle_test::BattleWorld battle;
        battle_test::UseGalleryQuest(battle, kPanelQuest, {});
        battle.Start();
        auto sound = battle.Do([&] { return Ovani::Battle::BattleSoundRecorder::ProvideTo(battle.world()); });
        battle.Do([&] { Ovani::PlayerManager::Instance()->isGetSkillItemEnableMovePlayer = c.playersMayMove; });
        OvaniClient::BattleScript script = battle_test::GalleryScript();
        script.aimAtSkillPanel = true;
        OvaniClient::BattleDriver driver(battle.world(), script);
        Ovani::GameManager& gm = *battle.director;
        const int defaultGameMask = battle.standIns->cameras->gameCamera->cullingMask;
        const int32_t lifted = battle.Do(
            [] { return Ovani::GameEventCamera::LayerMaskOf(Ovani::GameEventCamera::kPerformanceLayers); });
        ASSERT_NE(lifted, 0);

        bool running = false;
        int endedClearing = 0, endedInPlay = 0;
        driver.Observe(0);
        long long frame = 0;
        while (frame < kPickupFrames && !driver.IsOver() && (endedClearing == 0 || endedInPlay == 0)) {
            const size_t soundsBefore = sound->calls.size();
            driver.BeforeFrame();
            battle.Frames(1);
            driver.Observe(++frame);
            battle.Do([&] {
                // The stand-in characters have no voices: each gets its skill voices.
                for (auto* player : Ovani::PlayerManager::Instance()->Players()) {
                    if (player->sceneObject()->GetComponentInChildren<Ovani::Battle::PlayerVoiceController>(true)) continue;
                    player->sceneObject()->CreateChild("Voices")->AddComponent<Ovani::Battle::PlayerVoiceController>()->shotSkillSe = {
                        "shot_skill", 2};
                }
                if (!running && gm.isGetSkillItem()) {
                    running = true;
                    ExpectBegun(battle, c, {sound->calls.begin() + static_cast<std::ptrdiff_t>(soundsBefore), sound->calls.end()},
                                lifted, defaultGameMask);
                } else if (running && !gm.isGetSkillItem()) {
                    running = false;
                    ExpectEnded(battle, defaultGameMask);
                    ++(gm.isWaveClear ? endedClearing : endedInPlay);
                }
            });
        }
        EXPECT_GT(endedClearing, 0) << "no pickup cleared its wave in " << frame << " frames";
        EXPECT_GT(endedInPlay, 0) << "no pickup left its wave to play on in " << frame << " frames";
        battle.Do([] { Ovani::Battle::InGameDataManager::Instance().Dispose(); });
    }
}

}  // namespace
