#include "battle/flow/GameStatesOpening.h"

#include <vector>

#include "app/system/backkey/BackKeyActionManager.h"
#include "app/system/loading/LoadingWindowManager.h"
#include "app/system/touch/TouchEffectManager.h"
#include "battle/flow/GameTurnOrder.h"
#include "battle/field/BallManager.h"
#include "battle/field/ObjectBaseController.h"
#include "battle/flow/GameManager.h"
#include "battle/field/BattleSound.h"
#include "battle/player/PlayerManager.h"
#include "battle/ports/OpeningPorts.h"
#include "battle/ports/QuestDataPorts.h"
#include "battle/ports/StageEventPorts.h"
#include "battle/ports/TurnPresentationPorts.h"
#include "engine/core/Coverage.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/BattleUiPorts.h"
#include "net/ports/CharacterPorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

namespace {

namespace Ports = Network::Ports;
using SupportItemEffectID = BattlePorts::SupportItemEffectID;

template <class I>
I* Find(GameManager& gm) {
    return gm.sceneObject()->world().Find<I>();
}

// The barrier every client reaches when its opening animation has ended.
constexpr GameStateID kGameStartBarrier = GameStateID::Start;
constexpr int kReadyToStartSound = 80002;
// The stadium's murmur under the opening and the battle.
constexpr int kOpeningAmbience = 500000;
// The mascot waits off the stage until the stage-start event calls it on.
const Engine::Vector3 kMascotPosition{-200.0f, 0.0f, 0.0f};

// The battle's characters, one a card slot; without the battle's quest data the four slots take
// the starter characters.
const std::vector<int32_t>& CharacterIds(GameManager& gm) {
    static const std::vector<int32_t> kStarters{10101, 10201, 10301, 10401};
    const auto* quest = Find<Battle::Ports::IBattleQuestData>(gm);
    return quest ? quest->characterIds() : kStarters;
}

// In a room the host makes the characters and the others build them from its creation events,
// which may come after this client's opening has played: the game start readies the turn's
// character, so it waits until every one of the quest's characters is here. Alone, or on
// the stand-ins without a player manager, there is nothing to wait for.
bool AllCharactersArrived(GameManager& gm) {
    const PlayerManager* players = PlayerManager::Instance();
    if (!players || !gm.IsMulti()) return true;
    return players->Count() >= static_cast<int32_t>(CharacterIds(gm).size());
}

}  // namespace

// --- Start ---------------------------------------------------------------------------------------

void GameStateStart::OnInit() {
    isInitStartTask_ = false;
    startTask_ = StartTask();
}

Engine::Task<void> GameStateStart::StartTask() {
    GameManager& gm = *gameManager();
    startWaitTimer_ = Framework::Utility::TimeController(1.0f, false, 0.0f);
    gm.IsClearTimerCountUp = false;
    gm.isPerfectClear = true;
    gm.isAfterReturnShot_ = false;
    gm.isAfterUnionVorch_ = false;
    if (auto* balls = BallManager::Instance()) balls->isFastShot = false;
    if (auto* ui = Find<Ports::IBattleUI>(gm)) ui->SetVisibleMainUI(false);
    if (auto* screen = Find<BattlePorts::IOpeningScreen>(gm)) screen->CreateInGameCard(gm.cardIndex_);
    if (auto* players = Find<BattlePorts::IOpeningPlayers>(gm)) {
        players->CreatePlayers(CharacterIds(gm));
    }
    if (auto* stage = Find<BattlePorts::IStageStartEvent>(gm)) stage->CreateMascot(kMascotPosition);
    // A slow guide holds the opening: the second of Start counts only from here.
    co_await gm.CreateJudgeGuide();
    // The wave's clock and turns start from what the wave set up, and every client of the room
    // takes them from the turn player (the clock) and the host (the turns).
    AppNetworkManager& room = AppNetworkManager::Of(gm.sceneObject()->world());
    if (room.IsMyTurn()) room.WaveTime(gm.waveClearTimer);
    // The turns from what the wave set up; a warning left from the last battle's low deck does
    // not carry into this one.
    gm.turnOrder->SetWaveTurn();
    if (auto* opening = Find<BattlePorts::IOpeningQuestData>(gm)) gm.deckHp->InitDeckHp(opening->InitialDeckHp());
    isInitStartTask_ = true;
    co_await Engine::NextFrame();
    // The union souls are counted afresh; a resumed battle restores its count after this.
    if (auto* souls = Find<BattlePorts::IUnionSoulCount>(gm)) souls->ResetAppearUnionSoulCount();
    co_await Engine::NextFrame();
}

void GameStateStart::OnUpdate(float deltaTime) {
    if (!isInitStartTask_) return;
    startWaitTimer_.Update(deltaTime);
    if (!startWaitTimer_.IsFinished()) return;
    GameManager& gm = *gameManager();
    if (gm.isResumePlay) {
        gm.Resume();
    } else {
        gm.OpeningProgress();
    }
}

// --- OpeningProgress -----------------------------------------------------------------------------

void GameStateOpeningProgress::OnInit() {
    GameManager& gm = *gameManager();
    if (auto* cameras = Find<BattlePorts::IOpeningCameras>(gm)) cameras->SetEnableAllCameras(false);
    isInitOpeningProgressTask_ = false;
    Engine::Time::set_timeScale(1.0f);
    auto* players = Find<BattlePorts::IOpeningPlayers>(gm);
    if (players) players->SetCurrentPlayer(0);
    auto* ui = Find<Ports::IBattleUI>(gm);
    if (!gm.isSkipOpening) {
        // The stage-start event plays with or without the navigation character; the wait lasts
        // its animation and a little more. Without a stage event only the closing wait runs.
        const auto* quest = Find<Battle::Ports::IBattleQuestData>(gm);
        const bool isHideNavigation = quest && quest->isHideNavigationCharacter();
        float eventTime = 0.0f;
        if (auto* stage = Find<BattlePorts::IStageStartEvent>(gm)) {
            stage->Activate(!isHideNavigation);
            gm.sceneObject()->world().Get<Engine::Coverage>().Note(Engine::Coverage::Family::Piece, "StageStartEvent");
            eventTime = stage->CurrentAnimationDuration();
            stage->SetPlayersHighDetail(true);
            stage->PlayPlayersStageStartEvent();
            stage->PlayMyWeaponStageStartEvent();
            if (isHideNavigation) {
                stage->HideAllEventCharacters();
            } else {
                stage->PlayEventCharactersStageStartEvent();
            }
        }
        waitTimer_ = Framework::Utility::TimeController(eventTime + gm.stageStartEventEndWaitTime, false, 0.0f);
        if (ui) ui->SetVisibleMainUI(false);
        openingSubState_ = OpeningSubState::Start;
    }
    Battle::StopBGM(0.5f);
    Battle::PlayBgs(static_cast<SoundID>(kOpeningAmbience), 1.0f);
    gm.PlayBattleBGM();
    // No touch ripples over the opening; the loading window has done its part; back-key actions
    // of screens that are gone go.
    if (auto* touch = TouchEffectManager::Instance()) touch->set_Enable(false);
    if (auto* loading = LoadingWindowManager::Instance()) loading->HideLoading();
    if (auto* back = BackKeyActionManager::Instance()) back->RemoveInvalid();
    isInitOpeningProgressTask_ = true;
    isBeginEvent_ = false;
}

void GameStateOpeningProgress::StartGameStartBarrier() {
    GameManager& gm = *gameManager();
    gm.isDispOpening = true;
    openingSubState_ = OpeningSubState::WaitGameStart;
    if (auto* ui = Find<Ports::IBattleUI>(gm)) ui->HideTransition();
    AppNetworkManager::Of(gm.sceneObject()->world()).StartWaitingState(kGameStartBarrier);
}

void GameStateOpeningProgress::OnUpdate(float deltaTime) {
    if (!isInitOpeningProgressTask_) return;
    GameManager& gm = *gameManager();
    if (gm.isSkipOpening && openingSubState_ == OpeningSubState::Start) StartGameStartBarrier();
    auto* ui = Find<Ports::IBattleUI>(gm);
    switch (openingSubState_) {
        case OpeningSubState::Start:
            waitTimer_.Update(deltaTime);
            if (!waitTimer_.IsFinished()) return;
            openingSubState_ = OpeningSubState::BreakCut;
            if (auto* screen = Find<BattlePorts::IOpeningScreen>(gm)) screen->StartReadyToStartTransition();
            Battle::PlaySE(static_cast<SoundID>(kReadyToStartSound), 1.0f);
            return;
        case OpeningSubState::BreakCut:
            if (ui && !ui->IsTransitionFadedIn()) return;
            if (!AllCharactersArrived(gm)) return;
            openingSubState_ = OpeningSubState::BreakCutWaitFade;
            // Under the transition the stage-start event gives way to the field of play.
            if (auto* stage = Find<BattlePorts::IStageStartEvent>(gm)) {
                stage->Deactivate();
                stage->HideEventCharactersOpeningEffect();
                stage->HideAllEventCharacters();
                stage->HideAllPlayers();
                stage->SetStageLightingGameMode();
            }
            if (!isBeginEvent_) {
                isBeginEvent_ = true;
                if (auto* stage = Find<BattlePorts::IStageStartEvent>(gm)) stage->SetPlayersHighDetail(false);
                gm.InitGameStart(true, false);
                waitTimer_ = Framework::Utility::TimeController(0.2f, false, 0.0f);
            }
            return;
        case OpeningSubState::BreakCutWaitFade:
            waitTimer_.Update(deltaTime);
            if (waitTimer_.IsFinished()) gm.UnPauseGameStart();
            // A transition shorter than the wait must not skip the players' appearance.
            if (!waitTimer_.IsFinish() || (ui && ui->IsPlayingTransition())) return;
            if (gm.IsTurnCharacterEntering()) return;
            StartGameStartBarrier();
            return;
        case OpeningSubState::WaitGameStart: {
            AppNetworkManager& room = AppNetworkManager::Of(gm.sceneObject()->world());
            if (!room.IsWaitingStateReady(kGameStartBarrier)) return;
            room.EndWaitingState(kGameStartBarrier);
            gm.GameStart();
            openingSubState_ = OpeningSubState::Exit;
            return;
        }
        case OpeningSubState::Exit: return;
    }
}

void GameStateOpeningProgress::OnExit() {
    GameManager& gm = *gameManager();
    if (auto* cameras = Find<BattlePorts::IOpeningCameras>(gm)) {
        cameras->SetEnableAllCameras(true);
        cameras->SetCameraUpdates(true);
    }
    auto* turnScreen = Find<BattlePorts::ITurnStartScreen>(gm);
    if (turnScreen) turnScreen->HidePlayerChangePanel();
    if (auto* ui = Find<Ports::IBattleUI>(gm)) ui->SetVisibleMainUI(true);
    // The game-start UI comes with the first service shot; the tutorial's script shows its own.
    if (turnScreen && !gm.isTutorialPlay()) turnScreen->SetVisibleGameStartUI(false);
    auto* stage = Find<BattlePorts::IStageStartEvent>(gm);
    if (!gm.isSkipOpening) {
        if (stage) stage->Destroy();
    } else {
        if (stage) stage->SetPlayersHighDetail(false);
        gm.InitGameStart(false, false);
    }
    AppNetworkManager::Of(gm.sceneObject()->world()).EndWaitingState(kGameStartBarrier);
}

// --- DispInformation -----------------------------------------------------------------------------

void GameStateDispInformation::SupportItemSafetyBarrier(GameManager& gm) {
    gm.isSafetyBarrier = true;
    if (auto* stage = Find<BattlePorts::ISafetyBarrierStage>(gm)) {
        stage->ShowSafetyDamageWall();
        stage->StartSafetyLine(Engine::Vector3(gm.damageWallPosition.x, 0.0f, gm.damageWallPosition.z));
    }
}

void GameStateDispInformation::SupportItemJustHitRangeUp(GameManager& gm) {
    gm.isJustHitRangeUp = true;
    if (auto* players = Find<BattlePorts::IOpeningPlayers>(gm)) players->SetJustHitRangeSupport(true);
}

void GameStateDispInformation::OnInit() {
    GameManager& gm = *gameManager();
    auto* opening = Find<BattlePorts::IOpeningQuestData>(gm);
    const std::vector<BattlePorts::HeldSupportItem> held = opening ? opening->HeldSupportItems() : std::vector<BattlePorts::HeldSupportItem>{};
    std::vector<SupportItemEffectID> shown;
    auto holds = [&](SupportItemEffectID id) -> const BattlePorts::HeldSupportItem* {
        for (const auto& item : held) {
            if (item.effect == id) return &item;
        }
        return nullptr;
    };
    // The battle's four, always in this order; the reward items act on the result only.
    if (holds(SupportItemEffectID::InitialSpecialShotGaugeUp)) {
        gm.specialShotParameter.Max();
        shown.push_back(SupportItemEffectID::InitialSpecialShotGaugeUp);
    }
    if (const auto* item = holds(SupportItemEffectID::InitialBallCountUp)) {
        gm.deckHp->AddInitDeckHp(static_cast<int32_t>(item->parameter));
        shown.push_back(SupportItemEffectID::InitialBallCountUp);
    }
    if (holds(SupportItemEffectID::SafetyBarrier)) {
        SupportItemSafetyBarrier(gm);
        shown.push_back(SupportItemEffectID::SafetyBarrier);
    }
    if (holds(SupportItemEffectID::JustHitRangeUp)) {
        SupportItemJustHitRangeUp(gm);
        shown.push_back(SupportItemEffectID::JustHitRangeUp);
    }
    hasSupportItem_ = !held.empty();
    if (!hasSupportItem_) return;
    for (const auto& item : held) {
        if (item.effect == SupportItemEffectID::ResultRewardBonusUp || item.effect == SupportItemEffectID::ResultRewardCoinUp) {
            shown.push_back(item.effect);
        }
    }
    if (auto* screen = Find<BattlePorts::IOpeningScreen>(gm)) screen->OpenSupportItemWindow(shown);
}

void GameStateDispInformation::OnUpdate(float /*deltaTime*/) {
    GameManager& gm = *gameManager();
    auto* screen = Find<BattlePorts::IOpeningScreen>(gm);
    if (hasSupportItem_ && screen && screen->IsPlayingSupportItemWindow()) return;
    auto* opening = Find<BattlePorts::IOpeningQuestData>(gm);
    if (opening && opening->HasOpeningTalk()) {
        gm.OpeningTalk();
    } else {
        gm.EnemyAppear();
    }
}

// --- OpeningTalk ---------------------------------------------------------------------------------

void GameStateOpeningTalk::OnUpdate(float /*deltaTime*/) {
    GameManager& gm = *gameManager();
    auto* screen = Find<BattlePorts::IOpeningScreen>(gm);
    if (!isWaitPlayerAppear_) {
        auto* players = Find<BattlePorts::IOpeningPlayers>(gm);
        if (players && !players->IsMyPlayerWaiting()) return;
        if (screen) screen->StartOpeningTalk();
        isWaitPlayerAppear_ = true;
        return;
    }
    if (!screen || screen->IsOpeningTalkFinished()) gm.EnemyAppear();
}

}  // namespace Ovani
