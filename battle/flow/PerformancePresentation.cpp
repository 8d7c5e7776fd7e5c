#include "battle/flow/PerformancePresentation.h"

#include "battle/enemy/EnemyManager.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/FieldIds.h"
#include "battle/field/ObjectSetUp.h"
#include "battle/field/ObjectTypeManager.h"
#include "battle/flow/GameManager.h"
#include "battle/field/BattleSound.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "battle/ports/CardPorts.h"
#include "battle/ports/EnemyTurnPorts.h"
#include "battle/ports/OpeningPorts.h"
#include "battle/ports/PlayerPresentationPorts.h"
#include "battle/ports/QuestDataPorts.h"
#include "battle/ports/StageEventPorts.h"
#include "battle/ports/TurnPresentationPorts.h"
#include "engine/core/KeptNames.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/BattleUiPorts.h"
#include "net/ports/CardSkillInfoPorts.h"
#include "net/ports/CharacterPorts.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle::PerformancePresentation {

namespace {

// The special shot.
constexpr SoundID kSpecialShotTrigger = SoundID(20007);
constexpr SoundID kSpecialShotReserveLoop = SoundID(30000);
constexpr SoundID kSpecialShotAudience = SoundID(500003);
constexpr SoundID kVorchShot = SoundID(20004);
// The turn character's call as the special ball is set up, by character id 1..4.
constexpr const char* kSetupSpecialShotVoices[] = {"vch_00101_shot_sp_start_01", "vch_00102_shot_sp_start_01",
                                                   "vch_00103_shot_sp_start_01", "vch_00104_shot_sp_start_01"};
constexpr float kMusicUnderPerformance = 0.3f;
constexpr float kMusicFadeTime = 0.4f;
// The return shot.
constexpr SoundID kBallReturn = SoundID(80016);
constexpr SoundID kReturnShot = SoundID(80017);
// The union vorch.
constexpr SoundID kTeamBallFly = SoundID(90002);
// The skill item pickup.
constexpr uint32_t kPickupPauseBit = GameEffectLayer::Skill;

template <class I>
I* Find(GameManager& gm) {
    return gm.sceneObject()->world().Find<I>();
}

// The special shot's waiting loop of this world: it plays from the special ball's set-up to
// the release's phase event or the return to the normal ball.
struct SpecialShotLoop {
    uint64_t loop = 0;
};

void SetMainUI(GameManager& gm, bool visible) {
    if (auto* ui = Find<Network::Ports::IBattleUI>(gm)) ui->SetVisibleMainUI(visible);
}

void StopReserveLoop(GameManager& gm) {
    auto& reserve = gm.sceneObject()->world().Get<SpecialShotLoop>();
    StopSELoop(reserve.loop);
    reserve.loop = 0;
}

// The character id (1..4) of the turn's player, from the quest's party (without the quest's
// data the four slots hold the starter characters 1 to 4).
int32_t TurnCharacterId(GameManager& gm) {
    const auto* quest = Find<Ports::IBattleQuestData>(gm);
    const int32_t turn = gm.playerTurnIndex();
    if (!quest || quest->characterIds().empty()) return turn + 1;
    const auto& ids = quest->characterIds();
    const size_t slot = turn >= 0 && static_cast<size_t>(turn) < ids.size() ? static_cast<size_t>(turn) : 0;
    return SplitPlayerId(ids[slot]).characterId;
}

// The screen of a performance that takes the touches: guarded, the main UI and the play
// button away, a drag guide let go.
void GuardScreen(GameManager& gm, BattlePorts::PerformanceTapEffect tap) {
    if (auto* screen = Find<BattlePorts::IPerformancePresentation>(gm)) screen->SetScreenGuard(true);
    if (auto* ui = Find<Network::Ports::IBattleUI>(gm)) {
        ui->SetVisibleMainUI(false);
        ui->SetInteractablePlayButtonUI(false);
    }
    if (auto* guide = Find<Ports::IPlayerControlGuide>(gm)) guide->PlayerControlGuideDragCancel();
    if (auto* screen = Find<BattlePorts::IPerformancePresentation>(gm)) screen->ShowTapEffect(tap);
}

void UnguardScreen(GameManager& gm) {
    if (auto* screen = Find<BattlePorts::IPerformancePresentation>(gm)) screen->SetScreenGuard(false);
    SetMainUI(gm, true);
}

// The items go to the event camera's layer while the union vorch's show plays, and back to
// their own for the attack.
void SetItemLayer(GameManager& gm, LayerID layer) {
    if (auto* items = ObjectTypeManagers::Get(gm.sceneObject()->world(), ObjectTypeID::Item)) items->SetLayerAll(static_cast<int>(layer));
}

// The current player character in its high model for the union vorch's cut-in, in its low one
// for play.
void SetCharacterDetail(Battle::ModelMode mode) {
    PlayerManager* players = PlayerManager::Instance();
    PlayerBaseController* character = players ? players->MyPlayerController() : nullptr;
    if (character && character->dispMode != mode) character->SwitchDispMode(mode);
}

void SetDepthOnlyFloor(GameManager& gm, bool active) {
    if (Engine::SceneObject* floor = gm.presentationObjects[static_cast<size_t>(GameManager::Presentation::DepthOnlyFloor)].get()) {
        floor->SetActive(active);
    }
}

}  // namespace

// --- the special shot --------------------------------------------------------------------------

void SpecialShotChosen(GameManager& gm, bool isGo, bool fromUIButton) {
    if (fromUIButton && isGo) PlaySE(kSpecialShotTrigger, 1.0f);
    if (fromUIButton) {
        if (auto* screen = Find<BattlePorts::IPerformancePresentation>(gm)) screen->SetTurnCharacterSpecialShotEffect(isGo);
    }
    if (!gm.gameShotController->isSpecialShot()) {
        StopReserveLoop(gm);
        return;
    }
    const int32_t character = TurnCharacterId(gm);
    // The cue's text is kept: a special shot in every battle names one of the same four.
    if (character >= 1 && character <= 4) PlayVoice(Engine::KeptNames::Get(kSetupSpecialShotVoices[character - 1]));
    auto& reserve = gm.sceneObject()->world().Get<SpecialShotLoop>();
    if (reserve.loop == 0) reserve.loop = PlaySELoop(kSpecialShotReserveLoop);
}

void SpecialShotPhaseEvent(GameManager& gm, SpecialShotPhase phase) {
    StopReserveLoop(gm);
    switch (phase) {
        case SpecialShotPhase::Start:
        case SpecialShotPhase::WaitStart: SetMainUI(gm, false); break;
        case SpecialShotPhase::Finish: {
            gm.scenePresentation.eventCamera.SetActiveEventCamera(false);
            SetMainUI(gm, true);
            // The floor under the turn character lights as the ball leaves.
            BallBaseController::CreateVorchFloor(gm.sceneObject()->world());
            break;
        }
        default: break;
    }
}

void SpecialShotEnter(GameManager& gm) {
    gm.scenePresentation.eventCamera.SetActiveEventCamera(true);
    if (!gm.currentBGMCueName.empty()) SetBGMVolume(gm.currentBGMCueName, kMusicUnderPerformance, kMusicFadeTime);
}

void SpecialShotStep(GameManager& gm, SpecialShotPerformance::SubState from, SpecialShotPhase fromPhase,
                     const SpecialShotPerformance& now) {
    using S = SpecialShotPerformance::SubState;
    if (from == S::BGToneDown && now.subState() == S::CutScene) PlayBgs(kSpecialShotAudience, 1.0f);
    // The cut-in is over: the music comes back, whether the tone rises now or a meteor holds it.
    const bool toneUp = from == S::CutScene && now.subState() == S::BGToneUp;
    const bool meteorHolds = fromPhase == SpecialShotPhase::WaitStart && now.phase() == SpecialShotPhase::WaitLoop;
    if (toneUp || meteorHolds) gm.ReturnBGM();
}

void SpecialShotExit(GameManager& /*gm*/) { PlaySE(kVorchShot, 1.0f); }

// --- the return shot ---------------------------------------------------------------------------

void ReturnShotEvent(GameManager& gm) {
    if (auto* camera = Find<Network::Ports::IGameCamera>(gm)) camera->EndBlur(false);
}

void ReturnShotEnter(GameManager& gm) {
    GuardScreen(gm, BattlePorts::PerformanceTapEffect::ReturnShot);
    PlaySE(kBallReturn, 1.0f);
    gm.scenePresentation.eventCamera.StartLayerSelectiveEventCamera(GameEventCamera::kShotLayers);
    SetDepthOnlyFloor(gm, true);
}

void ReturnShotStep(GameManager& /*gm*/, ReturnShotPerformance::SubState from, ReturnShotPerformance::SubState now) {
    using S = ReturnShotPerformance::SubState;
    if (from == S::StartCutin && now == S::WaitCutin) PlaySE(kReturnShot, 1.0f);
}

void ReturnShotExit(GameManager& gm) {
    UnguardScreen(gm);
    // A special ball still chosen for the returned ball's shot keeps its aura.
    if (gm.gameShotController->isSpecialShot()) {
        if (auto* screen = Find<BattlePorts::IPerformancePresentation>(gm)) screen->SetTurnCharacterSpecialShotEffect(true);
    }
    gm.scenePresentation.eventCamera.EndLayerSelectiveEventCamera();
    SetDepthOnlyFloor(gm, false);
}

// --- the union vorch ---------------------------------------------------------------------------

void UnionVorchEnter(GameManager& gm) {
    gm.scenePresentation.eventCamera.StartLayerSelectiveEventCamera(GameEventCamera::kShotLayers);
    if (auto* cameras = Find<BattlePorts::IOpeningCameras>(gm)) cameras->SetEnableAllCameras(false);
    GuardScreen(gm, BattlePorts::PerformanceTapEffect::UnionVorch);
    if (auto* screen = Find<BattlePorts::ITurnStartScreen>(gm)) screen->StopScreenWarning();
    SetItemLayer(gm, LayerID::SkillEvent);
}

void UnionVorchStep(GameManager& gm, UnionVorchPerformance::SubState from, UnionVorchPerformance::SubState now) {
    using S = UnionVorchPerformance::SubState;
    if (from == now) return;
    if (now == S::BallExplosion) PlaySE(kTeamBallFly, 1.0f);
    // The gauge is complete: the cut-in films the character in its high model through the game
    // camera, which draws all its layers again.
    if (now == S::Cutin) {
        SetCharacterDetail(Battle::ModelMode::High);
        gm.scenePresentation.eventCamera.RestoreGameCameraCullingMask();
        if (auto* cameras = Find<BattlePorts::IBattleCameras>(gm)) cameras->SwitchGameCamera();
    }
    auto* screen = Find<BattlePorts::IPerformancePresentation>(gm);
    if (from == S::Cutin && screen) screen->SetVisibleStage(false);
    if (now == S::AttackCutin) {
        // The cut-in is over (or there was none): the character plays on in its low model, and
        // the items are seen on the field again.
        SetCharacterDetail(Battle::ModelMode::Low);
        SetItemLayer(gm, LayerID::Item);
        if (screen) screen->SetVisibleStage(true);
        gm.scenePresentation.eventCamera.EndLayerSelectiveEventCamera();
        if (auto* cameras = Find<BattlePorts::IOpeningCameras>(gm)) cameras->SetEnableAllCameras(true);
        if (auto* cameras = Find<BattlePorts::ITurnCameras>(gm)) cameras->InitGameCamera();
        if (gm.deckHp && gm.deckHp->IsWarningDeckHp()) {
            if (auto* warning = Find<BattlePorts::ITurnStartScreen>(gm)) warning->StartScreenWarning();
        }
    }
    if (now == S::SkillExecute) SetMainUI(gm, true);
}

void UnionVorchExit(GameManager& gm) {
    // A show left before its attack leaves neither the game camera's layers, the items nor the
    // character as the show had them.
    gm.scenePresentation.eventCamera.RestoreGameCameraCullingMask();
    gm.scenePresentation.eventCamera.SetActiveEventCamera(false);
    UnguardScreen(gm);
    SetItemLayer(gm, LayerID::Item);
    SetCharacterDetail(Battle::ModelMode::Low);
}

// --- the skill item pickup ------------------------------------------------------------------

namespace {

// The players may keep moving through a pickup when the players' tuning says so.
bool PlayersHeld() {
    const PlayerManager* players = PlayerManager::Instance();
    return players && !players->isGetSkillItemEnableMovePlayer;
}

}  // namespace

void SkillItemPickupLift(GameManager& gm, Network::Ports::IItem* item) {
    if (auto* panel = dynamic_cast<ObjectBaseController*>(item)) panel->PlayOneShotPan(SoundID::se_btl_card_get, 1.0f);
    gm.getItemMaskLayer = GameEventCamera::LayerMaskOf(GameEventCamera::kPerformanceLayers);
    gm.scenePresentation.eventCamera.LiftLayers(gm.getItemMaskLayer);
}

void SkillItemPickupFreeze(GameManager& gm, Network::Ports::IItem* item) {
    auto* panel = dynamic_cast<Network::Ports::ISkillItem*>(item);
    if (auto* ui = Find<Network::Ports::IBattleUI>(gm); ui && panel) {
        const auto* cards = Find<Network::Ports::ICardSkillInfo>(gm);
        // Kept on the thread: every pick-up fills the same record.
        thread_local Network::Ports::CardSkillInfo info;
        if (cards) cards->SkillInfoOfCard(panel->cardIndex(), info);
        else Network::Ports::ClearCardSkillInfo(info);
        ui->ShowSkillInfo(info.cardID, info.skillLevel, info.playerSkills);
    }
    if (auto* object = dynamic_cast<ObjectBaseController*>(item)) {
        if (auto* items = Find<Ports::ICardItems>(gm)) items->set_currentSkillID(static_cast<int32_t>(object->objectID));
    }
    if (auto* enemies = Find<BattlePorts::IEnemyPlay>(gm)) enemies->MovePausedAll(static_cast<int32_t>(kPickupPauseBit));
    if (auto* balls = BallManager::Instance()) balls->PausedAll();
    if (PlayersHeld()) {
        PlayerManager* players = PlayerManager::Instance();
        if (PlayerBaseController* own = players->MyPlayerController()) own->Wait();
        players->PausedAll();
    }
}

void SkillItemPickupPresent(GameManager& gm) {
    if (const PlayerManager* players = PlayerManager::Instance()) {
        if (PlayerBaseController* own = players->MyPlayerController()) PlayVoice(own->GetSkillVoice());
    }
    SetDepthOnlyFloor(gm, true);
    if (auto* ui = Find<Network::Ports::IBattleUI>(gm)) ui->SetInteractablePlayButtonUI(false);
}

void SkillItemPickupFollow(GameManager& gm) { gm.scenePresentation.eventCamera.UpdateEventCamera(); }

void SkillItemPickupRelease(GameManager& gm) {
    gm.scenePresentation.eventCamera.EndLayerSelectiveEventCamera();
    // An enemy's active skill that paused the balls meanwhile keeps them.
    const EnemyManager* enemyManager = EnemyManager::Of(gm.sceneObject()->world());
    if (!(enemyManager && enemyManager->IsActiveSkillPaused())) {
        if (auto* balls = BallManager::Instance()) balls->UnPausedAll();
    }
    if (auto* enemies = Find<BattlePorts::IEnemyPlay>(gm)) enemies->MoveUnPausedAll(static_cast<int32_t>(kPickupPauseBit));
    if (PlayersHeld()) PlayerManager::Instance()->UnPausedAll();
}

void SkillItemPickupRestoreScreen(GameManager& gm) {
    auto* ui = Find<Network::Ports::IBattleUI>(gm);
    if (ui && !gm.isWaveClear) ui->SetInteractablePlayButtonUI(true);
    if (ui) ui->HideSkillInfo();
    SetDepthOnlyFloor(gm, false);
}

}  // namespace Ovani::Battle::PerformancePresentation
