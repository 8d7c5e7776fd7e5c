// The player character's staged moments (stage start, player change, union vorch, wave end,
// result), its voices and its display modes.
#include <cstdio>

#include "battle/field/ObjectManager.h"
#include "battle/player/ObjectRandomPlaySE.h"
#include "battle/player/OvaniCharacterToneShaderController.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerVoiceController.h"
#include "battle/ports/EffectPorts.h"
#include "battle/ports/PlayerFlowPorts.h"
#include "battle/ports/PlayerPresentationPorts.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/json/JsonUtility.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

using Battle::PlayerAnimID;

namespace {

constexpr int32_t kPlayerOneKei = 10104;   // the two characters whose one-player change has a clip
constexpr int32_t kPlayerOneKoya = 10105;
constexpr int32_t kCharacterYou = 1;

// Asks the world for the flow port at each call and may give null. Each caller therefore has its
// own fallback: a zero ball wait, the ordinary wave-clear line, or the full choice of result
// lines.
const Battle::Ports::IPlayerEventFlow* EventFlow(const Engine::Component& c) {
    return c.sceneObject()->world().Find<Battle::Ports::IPlayerEventFlow>();
}

}  // namespace

// Nothing is cached here: the search through the children runs on each call. Callers test the
// result and stay silent when there is no voice controller.
Battle::PlayerVoiceController* PlayerBaseController::Voices() const {
    return sceneObject()->GetComponentInChildren<Battle::PlayerVoiceController>(true);
}

void PlayerBaseController::Speak(const std::string& cue) {
    // An empty cue means there is no line to speak. Dropping it here lets callers pass on whatever
    // a lookup gave them without a test of their own.
    if (!cue.empty()) Battle::PlayVoice(cue);
}

// --- stage events --------------------------------------------------------------------------------

void PlayerBaseController::EnterEvent(EventType type) {
    // InitEvent and UpdateEvent choose their branch by this field, so it is written before Event()
    // is called.
    eventType = type;
    Event();
}

void PlayerBaseController::EventGameStart() { EnterEvent(EventType::StageStart); }
void PlayerBaseController::EventResult(bool isMain) {
    // Set before EnterEvent, because InitEvent picks the main or the sub result clips by it.
    isMainPlayer = isMain;
    SetForceRotation(Engine::Quaternion::identity());
    EnterEvent(EventType::Result);
}
void PlayerBaseController::EventTeamSkill() {
    SetForceRotation(Engine::Quaternion::identity());
    EnterEvent(EventType::TeamSkill);
}
void PlayerBaseController::EventTeamSkillAttack() { EnterEvent(EventType::TeamSkillAttack); }
void PlayerBaseController::EventWaveEndWin() {
    nextRotation = Engine::Quaternion::identity();
    EnterEvent(EventType::WaveEndWin);
}
void PlayerBaseController::EventWaveEndLose() {
    nextRotation = Engine::Quaternion::identity();
    EnterEvent(EventType::WaveEndLose);
}
void PlayerBaseController::EventPlayerChangeOnePlayer() {
    AttachRacketEffect();
    EnterEvent(EventType::PlayerChangeOnePlayer);
}

// Starts the clips of the event held in eventType. Layer 0 takes the body clip and layer 1 the
// matching mat_ clip; layer 1 is also where a running character's raised hand plays, which is why
// most branches call StopHandUp.
void PlayerBaseController::InitEvent() {
    CharacterBaseController::InitEvent();
    switch (eventType) {
        case EventType::StageStart:
            PlayAnimationAnimID(0, PlayerAnimID::ingamestart);
            PlayAnimationAnimID(1, PlayerAnimID::mat_ingamestart);
            break;
        case EventType::Result:
            // A forced StopHandUp stops layer 1 outright, so it has to come before the mat_ clip
            // starts there. Called afterwards, it would stop that clip instead of the raised hand.
            StopHandUp(true);
            PlayAnimationAnimID(0, isMainPlayer ? PlayerAnimID::gameresult_main : PlayerAnimID::gameresult_sub);
            PlayAnimationAnimID(1, isMainPlayer ? PlayerAnimID::mat_gameresult_main : PlayerAnimID::mat_gameresult_sub);
            break;
        case EventType::TeamSkill:
            StopHandUp(true);
            AttachRacketEffect();
            PlayAnimationAnimID(0, PlayerAnimID::teamskill);
            PlayAnimationAnimID(1, PlayerAnimID::mat_teamskill);
            break;
        case EventType::TeamSkillAttack: {
            // The chain starts over from its first step; UpdateEvent moves it on from here.
            teamSkillAttackSubState = TeamSkillAttackSubState::Attack;
            StopHandUp(true);
            const auto* flow = EventFlow(*this);
            // emplace builds a new timer in place of one left from an earlier attack, so the wait
            // starts afresh. With no flow port the wait is 0 seconds.
            teamSkillAttackTimer.emplace(flow ? flow->BallBeginWaitTime() : 0.0f, false, 0.0f);
            PlayAnimationAnimID(0, PlayerAnimID::atk_air_attack_first);
            break;
        }
        case EventType::WaveEndWin: {
            const auto* flow = EventFlow(*this);
            // In the last minute the cue is btl_wave_clear with index 3, which needs no voice
            // controller. Otherwise the cue comes from the controller's waveClearSe, and without a
            // controller nothing is spoken.
            if (flow && flow->isLastminute()) {
                Speak(GetPlayCue("btl_wave_clear", 3));
            } else if (Battle::PlayerVoiceController* v = Voices()) {
                Speak(v->waveClearSe.GetPlayCue(playerCharacterId, 0));
            }
            PlayAnimationAnimID(0, PlayerAnimID::waveend_win);
            // Coming after the clip does no harm here: only layer 0 was started, and the forced
            // stop acts on layer 1 and on the enemies' time scale.
            StopHandUp(true);
            break;
        }
        case EventType::WaveEndLose:
            PlayAnimationAnimID(0, PlayerAnimID::waveend_lose);
            StopHandUp(true);
            break;
        case EventType::PlayerChangeOnePlayer:
            if (playerId == kPlayerOneKei || playerId == kPlayerOneKoya) {
                PlayAnimationAnimID(0, PlayerAnimID::playerchange_one_person);
                PlayAnimationAnimID(1, PlayerAnimID::mat_playerchange_one_person);
            } else {
                // Any other player simply stands in wait_loop. No mat_ clip takes over layer 1 in
                // this branch, so whatever was playing there is stopped.
                PlayAnimationAnimID(0, PlayerAnimID::wait_loop);
                StopHandUp(true);
            }
            break;
        case EventType::Invalid: break;
    }
}

// Carries on the events that need more than their opening clips: the two wave ends, which settle
// into a loop, and the team-skill attack, which runs through a chain of steps. The other events
// keep what InitEvent started.
void PlayerBaseController::UpdateEvent(float deltaTime) {
    CharacterBaseController::UpdateEvent(deltaTime);
    switch (eventType) {
        case EventType::WaveEndWin:
        case EventType::WaveEndLose: {
            const PlayerAnimID loop = eventType == EventType::WaveEndWin ? PlayerAnimID::waveend_win_loop : PlayerAnimID::waveend_lose_loop;
            // The loop begins once the opening clip has stopped. The second test keeps it from
            // being started again, frame after frame, if layer 0 reports a stop while the loop is
            // already its clip.
            if (Layer0Stopped() && !Layer0Plays(loop)) PlayAnimationAnimID(0, loop);
            break;
        }
        case EventType::TeamSkillAttack:
            if (teamSkillAttackTimer) teamSkillAttackTimer->Update(deltaTime);
            // Goes Attack, Attack2nd, Loop, Landing, Finish, by at most one step per update, since
            // the sub-state is read once. Each step starts the clip whose end the next update
            // looks for, except Loop, which waits for a height.
            switch (teamSkillAttackSubState) {
                case TeamSkillAttackSubState::Attack:
                    if (Layer0Stopped()) {
                        teamSkillAttackSubState = TeamSkillAttackSubState::Attack2nd;
                        PlayAnimationAnimID(0, PlayerAnimID::atk_air_attack_second);
                        // Gravity comes on with the second attack clip and goes off again at the
                        // landing, so it acts only between those two steps.
                        isGravity = true;
                    }
                    break;
                case TeamSkillAttackSubState::Attack2nd:
                    if (Layer0Stopped()) {
                        teamSkillAttackSubState = TeamSkillAttackSubState::Loop;
                        PlayAnimationAnimID(0, PlayerAnimID::atk_air_loop);
                    }
                    break;
                case TeamSkillAttackSubState::Loop:
                    // This step ends by height, not by the clip. The comparison is exact: at y =
                    // 0.01 the loop goes on, at y = 0 the landing starts with a 0.1 blend.
                    if (position().y == 0.0f) {
                        teamSkillAttackSubState = TeamSkillAttackSubState::Landing;
                        PlayAnimationAnimID(0, PlayerAnimID::atk_air_landing, 0.1f);
                        isGravity = false;
                    }
                    break;
                case TeamSkillAttackSubState::Landing:
                    if (Layer0Stopped()) {
                        teamSkillAttackSubState = TeamSkillAttackSubState::Finish;
                        PlayAnimationAnimID(0, PlayerAnimID::wait_loop);
                    }
                    break;
                case TeamSkillAttackSubState::Finish: break;
            }
            break;
        default: break;
    }
}

// --- the player change ---------------------------------------------------------------------------

void PlayerBaseController::PlayerChange(bool bNextPlayer, PlayerChangeType type, bool isContinue) {
    // UpdatePlayers calls this once for each side of a change: with false for the player who
    // leaves, who also speaks, and with true for the one who comes in.
    HideWeapon();
    playerChangeType = type;
    if (!bNextPlayer) {
        // A voice's variant is this client's own look: it never moves the room's shared sequence
        // nor the turn player's local choices.
        const int variant = isContinue ? 1 : Engine::PresentationRandom::Current().Range(1, 4);
        // Only the two special hand-overs use the drawn variant. A Normal change passes 1 for a
        // continue and 0 otherwise, yet without a continue it has still taken one number from the
        // presentation sequence.
        switch (type) {
            case PlayerChangeType::Normal:
                if (Battle::PlayerVoiceController* v = Voices()) Speak(v->playerChangeSe.GetPlayCue(playerCharacterId, isContinue ? 1 : 0));
                break;
            case PlayerChangeType::KeiToYou: Speak(GetPlayCue("player_change_101", variant)); break;
            case PlayerChangeType::KeiToKoya: Speak(GetPlayCue("player_change_104", variant)); break;
        }
    }
    // The two flags are opposites: the leaving player gets isEventCurrentPlayer true and isMyTurn
    // false, the incoming one the reverse. They are written before SetState because
    // InitPlayerChange reads the first to choose its side's clips.
    isEventCurrentPlayer = !bNextPlayer;
    isMyTurn = bNextPlayer;
    stateMachine.SetState(ObjectState::PlayerChange);
}

void PlayerBaseController::InitPlayerChange() {
    // The offsets of every model set are cleared, not only those of the shown one, so a later
    // switch of display mode does not bring an old offset back.
    for (PlayerTransforms& t : transforms) {
        if (Engine::Transform* offset = t.moveOffsetTransform.get()) offset->set_localPosition(Engine::Vector3());
    }
    StopHandUp(true);
    // PlayerChange stored the leaving side in isEventCurrentPlayer, so its opposite marks the
    // player coming in.
    const bool next = !isEventCurrentPlayer;
    struct Pair {
        PlayerAnimID body, face;
    };
    Pair pair{};
    // Type and side together choose the clips. For KeiToYou the incoming player gets
    // playerchange_next_fromkei_toyou on layer 0 with its mat_ twin on layer 1, while the leaving
    // player gets the playerchange_previous pair of the same hand-over.
    switch (playerChangeType) {
        case PlayerChangeType::Normal:
            pair = next ? Pair{PlayerAnimID::playerchange_next, PlayerAnimID::mat_playerchange_next}
                        : Pair{PlayerAnimID::playerchange_previous, PlayerAnimID::mat_playerchange_previous};
            break;
        case PlayerChangeType::KeiToYou:
            pair = next ? Pair{PlayerAnimID::playerchange_next_fromkei_toyou, PlayerAnimID::mat_playerchange_next_fromkei_toyou}
                        : Pair{PlayerAnimID::playerchange_previous_fromkei_toyou, PlayerAnimID::mat_playerchange_previous_fromkei_toyou};
            break;
        case PlayerChangeType::KeiToKoya:
            pair = next ? Pair{PlayerAnimID::playerchange_next_fromkei_tokoya, PlayerAnimID::mat_playerchange_next_fromkei_tokoya}
                        : Pair{PlayerAnimID::playerchange_previous_fromkei_tokoya, PlayerAnimID::mat_playerchange_previous_fromkei_tokoya};
            break;
    }
    PlayAnimationAnimID(0, pair.body);
    PlayAnimationAnimID(1, pair.face);
}

// --- voices --------------------------------------------------------------------------------------

void PlayerBaseController::PlayerVoiceStartGame() {
    if (Battle::PlayerVoiceController* v = Voices()) Speak(v->stageStartSe.GetPlayCue(playerCharacterId, 0));
}

void PlayerBaseController::PlayerVoiceGameFinish() {
    const auto* flow = EventFlow(*this);
    // n is how many result lines there are to draw from: 2 for character 1 while the event
    // character is hidden, otherwise 3. The draw counts from 0 and the cues from 1, so a draw of 0
    // asks for btl_result 1.
    const int n = playerCharacterId == kCharacterYou && flow && flow->IsHideEventCharacter() ? 2 : 3;
    // The result line is this client's own look, like every other voice variant.
    Speak(GetPlayCue("btl_result", 1 + Engine::PresentationRandom::Current().Range(0, n)));
}

void PlayerBaseController::PlayVoiceGameover() {
    if (Battle::PlayerVoiceController* v = Voices()) Speak(v->gameoverSe.GetPlayCue(playerCharacterId, 0));
}

void PlayerBaseController::PlayVoiceUnionStart() { Speak(GetPlayCue("shot_union_start", 1)); }
void PlayerBaseController::PlayVoiceFromCategory(const std::string& categoryName, int voiceIndex) {
    Speak(GetPlayCue(categoryName, voiceIndex));
}
// Returns the cue and speaks nothing itself. With no voice controller the cue is empty, which
// Speak would drop.
std::string PlayerBaseController::GetSkillVoice() {
    Battle::PlayerVoiceController* v = Voices();
    return v ? v->shotSkillSe.GetPlayInOrderCue(playerCharacterId) : std::string();
}
void PlayerBaseController::PlayerVoiceHpWarning() { Speak(GetPlayCue("emo_inspire_self", 2)); }

void PlayerBaseController::PlayerDamageVoice(int damageParam) {
    // The pain line is spoken only when the value differs from the last one spoken for. After a 1,
    // another 1 is silent, and a 0 then speaks with variant 1. The turn to identity and the Damage
    // state below follow on every call.
    if (damageParam != voiceDamageParam) {
        Speak(GetPlayCue("emo_pain", damageParam != 0 ? 2 : 1));
        voiceDamageParam = damageParam;
    }
    SetForceRotation(Engine::Quaternion::identity());
    stateMachine.SetState(ObjectState::Damage);
}

// --- the suspend file -----------------------------------------------------------------------------

void PlayerBaseController::StackInterruptedData() {
    PlayerInterruptedData record;
    FillInterruptedData(record);
    record.IsMyTurn = isMyTurn;
    // The record is stored as one line of text beside this object's guid. With no ObjectManager it
    // is dropped without a message.
    if (ObjectManager* registry = objectManager()) {
        registry->interruptedRecords().emplace_back(guid().ToString(), Battle::InterruptedLines::ToLine(record));
    }
}

void PlayerBaseController::LoadInterruptedData(const std::string& originText) {
    // Suspend records are our own files, but they are read back like any outside text.
    constexpr Engine::JsonLimits kLimits{64 * 1024, 8, 1024};
    PlayerInterruptedData record;
    try {
        record = Engine::JsonUtility::FromJson<PlayerInterruptedData>(originText, kLimits);
    } catch (const Engine::JsonException& e) {
        // A text that fails to parse clears any earlier record and ends the load here. Parsing
        // went into a local, so the turn flag, position and rotation are still as they were.
        interruptedData.reset();
        Engine::Debug::LogError(std::string("PlayerBaseController: LoadInterruptedData: ") + e.what());
        return;
    }
    // The cast copies only the ObjectInterruptedData part of the record. The player's own field,
    // the turn flag, is taken over separately on the next line.
    interruptedData = static_cast<const ObjectInterruptedData&>(record);
    isMyTurn = record.IsMyTurn;
    transform()->set_position(record.Position());
    transform()->set_rotation(record.Rotation());
    // The rotation target gets the same value as the transform, so the two agree after a load.
    nextRotation = record.Rotation();
}

// --- display modes and lights --------------------------------------------------------------------

void PlayerBaseController::SwitchDispMode(Battle::ModelMode mode) {
    // Shows the model of the given mode and moves everything tied to a model over to it. This flag
    // and the stage light are set before the early return below, so they are applied even when the
    // mode does not change.
    isSwitchDispMode = true;
    if (auto* light = sceneObject()->world().Find<Battle::Ports::IStageLightMode>()) {
        if (mode == Battle::ModelMode::High) {
            light->SetEventLightMode();
        } else {
            light->SetGameLightMode();
        }
    }
    const size_t index = static_cast<size_t>(mode);
    bool force = false;
    // On the first call no model is current yet. The requested one is taken and the other hidden
    // (for index 0 that is 1 - 0 = 1), and force carries the call past the next test, since
    // dispMode may already equal the requested mode.
    if (!currentModel.get()) {
        currentModel = transforms[index].model;
        if (Engine::SceneObject* other = transforms[1 - index].model.get()) other->SetActive(false);
        force = true;
    }
    if (mode == dispMode && !force) return;
    // On a forced call this is the very model about to be shown, so it goes off and straight on
    // again.
    if (Engine::SceneObject* shown = currentModel.get()) shown->SetActive(false);
    PlayerTransforms& t = transforms[index];
    currentModel = t.model;
    if (Engine::SceneObject* model = currentModel.get()) {
        model->SetActive(true);
        // One animator serves both models: it takes the new set's mask for layer 1 and is then set
        // up on the model now shown.
        if (Engine::SimpleAnimator* a = Animator()) {
            a->SetAvatarMask(1, t.avatarMask);
            a->SetupAnimator(model);
        }
    }
    // These references must follow the shown model; left alone, they would still point into the
    // one just hidden.
    rightHandTransform = t.rightHandTransform;
    leftHandTransform = t.leftHandTransform;
    chestTransform = t.chestTransform;
    headTransform = t.headTransform;
    moveOffsetTransform = t.moveOffsetTransform;
    constexpr int32_t kCasualMask = 5;
    // Only costume 5 has its option parts turned on here. For other costumes they keep the state
    // they had.
    if (playerCostumeId == kCasualMask) {
        for (auto& part : t.OptionParts) {
            if (Engine::SceneObject* p = part.get()) p->SetActive(true);
        }
    }
    // The cast gives null both for no controller and for one without this interface. The step
    // comes after the animator's set-up so that the effect calls are tied to the new model.
    if (auto* calls = dynamic_cast<Battle::Ports::IEffectCalls*>(effectCallController.get())) {
        calls->ReSetupObjects(currentModel.get(), Animator());
        calls->AddEvent();
    }
    dispMode = mode;
    // The special-shot effect is not carried over a switch; it has to be played again afterwards.
    StopEffect(Battle::PlayerEffectController::ID::SpecialShot);
    if (Battle::WeaponBaseController* w = weaponController.get()) w->SwitchDispMode(mode);
}

void PlayerBaseController::SetLowModelToneLight(Engine::Light* light) {
    for (auto& c : toneShaderController) {
        if (auto* t = c.get()) t->set_MainLight(light);
    }
}

void PlayerBaseController::SetHighModelToneLight(Engine::Light* light) {
    for (auto& c : toneShaderControllerHigh) {
        if (auto* t = c.get()) t->set_MainLight(light);
    }
    // The weapon gets its light only through this high-model call; the low-model one leaves it
    // alone.
    if (Battle::WeaponBaseController* w = weaponController.get()) w->SetHighModelToneLight(light);
}

}  // namespace Ovani
