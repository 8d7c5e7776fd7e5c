#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/player/BattleWorld.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerVoiceController.h"
#include "battle/standin/PlayerEffectStandIns.h"
#include "battle/standin/PlayerStandIns.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/json/JsonUtility.h"
#include "engine/scene/Transform.h"
#include "battle/ports/PlayerFlowPorts.h"
#include "support/PlayerFakes.h"

namespace {

using Ovani::EventType;
using Ovani::ObjectState;
using Ovani::PlayerBaseController;
using Ovani::PlayerChangeType;
using Ovani::Battle::ModelMode;
using Ovani::Battle::PlayerAnimID;

// The sound fake is a member with its own initializer, so it exists before the constructor body
// hands it to the world, and the base's log it writes to exists before that.
class PlayerEventsTest : public OvaniTest::BattleWorldTest {
protected:
    PlayerEventsTest() {
        // The director starts without the turn, so a character that holds it got it from the
        // test's own call or record.
        fakes_.director->myTurn = false;
        world_.Provide<Ovani::Battle::Ports::IBattleSound>(sound);
    }
    // A character as the stand-in template builds it, with a voice controller.
    PlayerBaseController* MakePlayer(int32_t characterId, int32_t playerId = 10101) {
        Engine::SceneObject* o = Ovani::Battle::PlayerStandInKinds()[0].build(scene());
        auto* p = o->GetComponent<PlayerBaseController>();
        // The character id shows up in voice names, as in 00101 for 1 and 00102 for 2; the player
        // id picks out the one-person change clip.
        p->playerCharacterId = characterId;
        p->playerId = playerId;
        auto* voices = o->CreateChild("Voices")->AddComponent<Ovani::Battle::PlayerVoiceController>();
        voices->playerChangeSe = {"player_change", 3};
        voices->waveClearSe = {"btl_wave_clear", 1};
        // Characters are handed out already waiting, so a test starts from a known state and clip.
        p->Wait();
        return p;
    }
    // Gives the hash of the clip last started on a layer: 0 is the body, 1 the material clips
    // whose names begin with mat_. The layer must be a valid index, as nothing here checks it.
    int Layer(const PlayerBaseController* p, int layer) const { return p->playerAnimHashID[static_cast<size_t>(layer)]; }
    static int Hash(PlayerAnimID id) { return Ovani::Battle::HashOf(id); }

    std::shared_ptr<OvaniTest::FakeBattleSound> sound = std::make_shared<OvaniTest::FakeBattleSound>(fakes_.log);
};

// The first argument says whether the character is coming in. The change type picks both the clips
// and the voice: KeiToYou adds 101 to the name, Normal does not.
TEST_F(PlayerEventsTest, AChangeHandsOverWithTheTypesClipsAndOnlyTheLeavingCharacterSpeaks) {
    PlayerBaseController* kei = MakePlayer(2);
    PlayerBaseController* you = MakePlayer(1);
    kei->PlayerChange(false, PlayerChangeType::KeiToYou, true);
    you->PlayerChange(true, PlayerChangeType::KeiToYou, true);
    // Both calls pass true as their last argument, yet one voice is recorded, that of the
    // character leaving.
    EXPECT_EQ(sound->voices, std::vector<std::string>{"vch_00102_player_change_101_01"});
    EXPECT_TRUE(kei->IsState(ObjectState::PlayerChange));
    EXPECT_FALSE(kei->isMyTurn);
    EXPECT_TRUE(you->isMyTurn);
    EXPECT_EQ(Layer(kei, 0), Hash(PlayerAnimID::playerchange_previous_fromkei_toyou));
    EXPECT_EQ(Layer(you, 1), Hash(PlayerAnimID::mat_playerchange_next_fromkei_toyou));

    sound->voices.clear();
    you->PlayerChange(false, PlayerChangeType::Normal, true);
    kei->PlayerChange(true, PlayerChangeType::Normal, false);
    EXPECT_EQ(sound->voices, std::vector<std::string>{"vch_00101_player_change_01"});
    EXPECT_EQ(Layer(you, 0), Hash(PlayerAnimID::playerchange_previous));
    EXPECT_EQ(Layer(kei, 0), Hash(PlayerAnimID::playerchange_next));
    EXPECT_EQ(Layer(kei, 1), Hash(PlayerAnimID::mat_playerchange_next));
}

// The voice number is the level plus one, so level 1 plays 02 and level 0 plays 01. The last level
// is remembered and a repeat stays silent.
TEST_F(PlayerEventsTest, ADamageLevelSpeaksOnceUntilItChangesOrIsReset) {
    PlayerBaseController* p = MakePlayer(1);
    p->PlayerDamageVoice(1);
    p->PlayerDamageVoice(1);
    p->PlayerDamageVoice(0);
    EXPECT_EQ(sound->voices, (std::vector<std::string>{"vch_00101_emo_pain_02", "vch_00101_emo_pain_01"}));
    EXPECT_TRUE(p->IsState(ObjectState::Damage));
    p->PlayerVoiceDamageReset();
    p->PlayerDamageVoice(0);
    // Level 0 was also the last one spoken, so the third voice is there only because the reset
    // forgot it.
    EXPECT_EQ(sound->voices.size(), 3u);
}

TEST_F(PlayerEventsTest, StageEventsPlayTheirClipsAndTheWaveEndLoopsAfterIt) {
    struct Case {
        int32_t playerId;
        PlayerAnimID body;
    };
    // Player 10105 has the one-person clip; for 10101 the event leaves the character in its wait
    // loop.
    for (const Case& c : std::vector<Case>{{10105, PlayerAnimID::playerchange_one_person}, {10101, PlayerAnimID::wait_loop}}) {
        PlayerBaseController* p = MakePlayer(1, c.playerId);
        p->EventPlayerChangeOnePlayer();
        EXPECT_EQ(Layer(p, 0), Hash(c.body)) << c.playerId;
    }

    PlayerBaseController* p = MakePlayer(1);
    p->EventResult(true);
    EXPECT_EQ(Layer(p, 0), Hash(PlayerAnimID::gameresult_main));
    EXPECT_EQ(Layer(p, 1), Hash(PlayerAnimID::mat_gameresult_main));
    p->EventWaveEndWin();
    EXPECT_EQ(sound->voices.back(), "vch_00101_btl_wave_clear_01");
    EXPECT_EQ(Layer(p, 0), Hash(PlayerAnimID::waveend_win));
    // Twenty frames, about 0.67 s, are enough for the win clip to end and its loop to take over.
    for (int i = 0; i < 20; ++i) {
        Step();
        p->UpdateObject(1.0f / 30.0f);
    }
    EXPECT_EQ(Layer(p, 0), Hash(PlayerAnimID::waveend_win_loop));

    // The union vorch attack: two swings, then the fall, held while the character is in the air.
    p->transform()->set_position(Engine::Vector3(0, 2, 0));
    // The character was lifted to height 2 first, so after 40 frames, about 1.33 s, the swings are
    // over but the fall cannot finish.
    p->EventTeamSkillAttack();
    for (int i = 0; i < 40; ++i) {
        Step();
        p->UpdateObject(1.0f / 30.0f);
    }
    EXPECT_EQ(p->teamSkillAttackSubState, Ovani::TeamSkillAttackSubState::Loop);
    EXPECT_TRUE(p->IsSkillAttackStartEffect());
    // Back on the ground, a single update moves on to the landing; no clip has to run out first.
    p->transform()->set_position(Engine::Vector3());
    p->UpdateObject(1.0f / 30.0f);
    EXPECT_EQ(p->teamSkillAttackSubState, Ovani::TeamSkillAttackSubState::Landing);
}

// Entry 0 of the transforms is the battle model and entry 1 the detailed one. Switching shows one
// and hides the other.
TEST_F(PlayerEventsTest, TheDetailedModelIsSwitchedToOnceAndTheRacketBonesAndEffectsFollow) {
    PlayerBaseController* p = MakePlayer(1);
    Engine::SceneObject* low = p->sceneObject()->CreateChild("Low");
    Engine::SceneObject* high = p->sceneObject()->CreateChild("High");
    p->transforms[0].model = low;
    p->transforms[1].model = high;
    p->SwitchDispMode(ModelMode::High);
    EXPECT_TRUE(high->activeSelf());
    EXPECT_FALSE(low->activeSelf());
    // Hidden by hand, so a switch that really ran again would show it and be noticed.
    high->SetActive(false);
    p->SwitchDispMode(ModelMode::High);  // the same mode again switches nothing
    EXPECT_FALSE(high->activeSelf());
    EXPECT_TRUE(p->isSwitchDispMode);
    // Switching to the battle model takes its bones, sets the effect calls up on it and ends
    // the special-shot aura; the ground shadow follows the new chest.
    Engine::SceneObject* chest = low->CreateChild("Chest");
    chest->transform()->set_localPosition(Engine::Vector3(0.25f, 1.2f, 0));
    // Set before the switch to Low, which is when the character takes over that model's bones.
    p->transforms[0].chestTransform = chest->transform();
    auto* calls = p->sceneObject()->CreateChild("EffectCalls")->AddComponent<Ovani::Battle::EffectCallStandIn>();
    p->effectCallController = calls;
    Engine::SceneObject* effects = p->sceneObject()->CreateChild("Effects");
    // Kept inactive until the aura object is assigned, so the component is activated with its
    // reference in place.
    effects->SetActive(false);
    auto* aura = effects->AddComponent<Ovani::Battle::PlayerEffectController>();
    aura->effectSpeicalShot = effects->CreateChild("Aura");
    effects->SetActive(true);
    p->playerEffectController = aura;
    // The aura has to be on beforehand, or finding it off after the switch would prove nothing.
    p->PlayEffect(Ovani::Battle::PlayerEffectController::ID::SpecialShot);
    EXPECT_TRUE(aura->effectSpeicalShot->activeSelf());

    p->SwitchDispMode(ModelMode::Low);
    EXPECT_TRUE(low->activeSelf());
    EXPECT_EQ(p->dispMode, ModelMode::Low);
    EXPECT_EQ(p->chestTransform.get(), chest->transform());
    // The order counts: the effect calls are set up on the new model first, and their events are
    // added after that.
    EXPECT_EQ(calls->calls, (std::vector<std::string>{"ReSetupObjects(Low,Model)", "AddEvent()"}));
    EXPECT_FALSE(aura->effectSpeicalShot->activeSelf());
    // The shadow position is checked after an update, which is where it picks up the new chest.
    p->UpdateObject(1.0f / 30.0f);
    EXPECT_EQ(p->circleShadowPosition, chest->transform()->position());
}

TEST_F(PlayerEventsTest, TheRunSoundsItsStepsAtTheAnimationsTimesWithTheFloorsSound) {
    PlayerBaseController* p = MakePlayer(1);
    p->playerFootSteps = {{"move_run_forward", {0.2f, 0.7f}}};
    // The character was created before the steps were assigned, so the control has to be given
    // them again by hand.
    p->playerFootStepControl.Init(p->playerFootSteps);  // the asset's steps, as creation reads them
    EXPECT_EQ(static_cast<int>(p->footStepSoundID), 20010);  // no floor known: the beach step
    p->Wait();
    p->PlayAnimationAnimID(0, PlayerAnimID::move_run_forward);
    // Drops whatever was played during setup, so the comparison sees the run alone.
    sound->se.clear();
    for (int i = 0; i < 30; ++i) {
        Step();
        p->UpdateObject(1.0f / 30.0f);
    }
    // Thirty frames make one second, passing the marks at 0.2 and 0.7 once each, hence two sounds.
    EXPECT_EQ(sound->se, (std::vector<int>{20010, 20010}));
}

struct RecordingFlow final : Ovani::Battle::Ports::IPlayerChangeFlow {
    int finished = 0;
    // Counts calls with true and ignores false, so a change that finished twice would show up as
    // 2.
    void set_isFinishPlayerChange(bool f) override { finished += f ? 1 : 0; }
    void SetPlayerChangeTouchSE(bool) override {}
};

TEST_F(PlayerEventsTest, ASoloEntranceEndsWithItsClipAndFinishesThePlayerChangeThenTheExitWalksOff) {
    auto flow = std::make_shared<RecordingFlow>();
    world_.Provide<Ovani::Battle::Ports::IPlayerChangeFlow>(flow);
    PlayerBaseController* p = MakePlayer(1);
    p->Appear();
    EXPECT_TRUE(p->isMyTurn);
    EXPECT_EQ(Layer(p, 0), Hash(PlayerAnimID::stagein));
    EXPECT_EQ(p->position(), Engine::Vector3(-8, 0.5f, -18));
    // Stops as soon as the character waits. The limit of 20 frames keeps a clip that never ends
    // from hanging the test, and the check after the loop then fails.
    for (int i = 0; i < 20 && !p->IsState(ObjectState::Wait); ++i) {
        Step();
        p->UpdateObject(1.0f / 30.0f);
    }
    EXPECT_TRUE(p->IsState(ObjectState::Wait));
    EXPECT_EQ(flow->finished, 1);

    p->Disappear(false);
    EXPECT_FALSE(p->isMyTurn);
    // Leaving puts the character one unit behind its place at -18 at once, and the walk covers the
    // rest.
    EXPECT_EQ(p->position(), Engine::Vector3(-8, 0.5f, -19));
    // There is no Step() here: the walk runs on the time given to UpdateObject, about 0.53 s in
    // all.
    for (int i = 0; i < 16; ++i) p->UpdateObject(1.0f / 30.0f);
    EXPECT_EQ(p->position(), Engine::Vector3(-8, 0.5f, -28));  // the start position, off the field
}

// A record goes out as JSON and is loaded into a fresh character, which must take over the turn,
// the position and the remaining record.
TEST_F(PlayerEventsTest, TheSuspendRecordKeepsTheTurnAndThePoseAndRefusesOtherText) {
    PlayerBaseController* p = MakePlayer(1);
    p->isMyTurn = true;
    Ovani::PlayerInterruptedData record;
    record.SetTransform(Engine::Vector3(1, 0.5f, -18), Engine::Quaternion::Euler(0, 30, 0), Engine::Vector3::one());
    record.life = 7;
    record.IsMyTurn = true;
    const std::string text = Engine::JsonUtility::ToJson(record);
    // Compares where the two keys start in the text: position is written ahead of the turn flag,
    // and the flag is a bare true.
    EXPECT_LT(text.find("\"position\""), text.find("\"IsMyTurn\":true"));

    PlayerBaseController* resumed = MakePlayer(1);
    resumed->LoadInterruptedData(text);
    EXPECT_TRUE(resumed->isMyTurn);
    EXPECT_EQ(resumed->position(), Engine::Vector3(1, 0.5f, -18));
    // An assertion rather than an expectation, because the next line reads through the optional.
    ASSERT_TRUE(resumed->interruptedData.has_value());
    EXPECT_EQ(resumed->interruptedData->life, 7);

    PlayerBaseController* other = MakePlayer(1);
    // A string where a boolean belongs spoils the whole record: the character neither takes the
    // turn nor keeps any data.
    other->LoadInterruptedData(R"({"IsMyTurn":"yes"})");
    EXPECT_FALSE(other->isMyTurn);
    EXPECT_FALSE(other->interruptedData.has_value());
}

}  // namespace
