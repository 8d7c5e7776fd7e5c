/*
 * Runs the opening of a boss wave and the end of a won battle as states that GameManager steps
 * through OnInit, OnUpdate and OnExit. Each state works with timers and sub-states and hands on by
 * calling the manager: EnemyAppear after the warning, BossDead after the hold, Finish once the
 * screen has faded in. What passes between the states lives on the manager, such as the current
 * music cue and the clear timers. Field, UI and cameras are ports looked up in the world at each
 * use and skipped when absent. In a room the turn player requests the boss and sends the wave
 * time, while the barrier in the warning keeps the clients together.
 */
#include "battle/flow/GameStatesFinish.h"

#include <cmath>

#include "app/AppSoundManager.h"
#include "battle/field/BattleSound.h"
#include "battle/field/ObjectBaseController.h"  // before the managers, which need it whole
#include "battle/field/BallManager.h"
#include "battle/field/ObjectManager.h"
#include "battle/flow/GamePlayerFlow.h"
#include "battle/ports/AppearPorts.h"
#include "battle/ports/OpeningPorts.h"
#include "battle/ports/PlayerPresentationPorts.h"
#include "battle/ports/TurnPresentationPorts.h"
#include "app/links/Attribution.h"
#include "battle/flow/BattleGameRequests.h"
#include "battle/flow/BattleSuspendService.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameSuspend.h"
#include "battle/flow/GameWaveController.h"
#include "battle/flow/InGameDataManager.h"
#include "data/user/UserDataManager.h"
#include "engine/core/Coverage.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattleUiPorts.h"
#include "net/ports/EnemyPorts.h"
#include "net/ports/SkillPorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

namespace {

Network::Ports::IBattleUI* Ui(GameManager& gm) { return gm.sceneObject()->world().Find<Network::Ports::IBattleUI>(); }

constexpr const char* kStageClearMusic = "bgm_stg_clear";

// Through the battle's sound port, as every sound of the battle.
void PlaySe(SoundID id) { Battle::PlaySE(id, 1.0f); }
void PlayBgs(SoundID id) { Battle::PlayBgs(id, 1.0f); }

// The battle is won from here on: a kill comes back into the finish (which sends the finish
// kept for it, or makes it), never into the last wave again.
void StackPlaySnapshot(GameManager& gm) {
    // Without a suspend service in the world nothing is written and the state simply goes on.
    if (auto* service = gm.sceneObject()->world().Find<Battle::BattleSuspendService>()) {
        Battle::StackInterruptedData(gm, service->store(), ApplicationState::Play, Utility::UserDataManager::Instance().GameID());
    }
}

// Gives null when the world has no such port; the callers here test the pointer and leave that
// step out.
template <class I>
I* Find(GameManager& gm) {
    return gm.sceneObject()->world().Find<I>();
}

// The turn player takes the skill panels off the field for the room.
void RemoveSkillItemAll(GameManager& gm) {
    if (!gm.IsMyTurn()) return;
    if (auto* items = Find<Network::Ports::IItemManager>(gm)) items->RemoveSkillItemAll();
}

}  // namespace

// ----- the end of a won battle -----

void GameManager::SetupBossDead() {
    // The flag makes the set-up run once per wave finish: further calls return here until
    // something clears it, so the stadium sound and the cancelling of the player's control are not
    // repeated.
    if (isSetupWaveFinish) return;
    isSetupWaveFinish = true;
    if (auto* screen = Find<BattlePorts::ITurnStartScreen>(*this)) screen->StopScreenWarning();
    RemoveSkillItemAll(*this);
    if (auto* guide = Find<Battle::Ports::IPlayerControlGuide>(*this)) guide->PlayerControlGuideDragCancel();
    CancelPlayerControl();
    PlayBgs(SoundID::bgs_stadium_aud_wave_clear);
    SetVisibleJudgeGuide(false);
}

void GameManager::SetupFinishPlayer() {
    if (auto* players = Find<BattlePorts::IOpeningPlayers>(*this)) {
        players->ResultEvent(playerTurnIndex());
        // Noted only when the port was there, so the coverage record stands for an event that was
        // really passed on.
        sceneObject()->world().Get<Engine::Coverage>().Note(Engine::Coverage::Family::Piece, "ResultEvent");
    }
}

// Without a player flow nothing asks for hiding, so the answer is false and the event characters
// play their result.
bool GameManager::IsHideEventCharacter() const { return playerFlow_ && playerFlow_->IsHideEventCharacter(); }

void GameManager::SetupFinishEventCharacter() {
    auto* characters = Find<BattlePorts::IEventCharacters>(*this);
    if (!characters) return;
    if (IsHideEventCharacter()) {
        characters->SetVisibleEventCharacters(false);
    } else {
        characters->PlayResultEvent();
    }
}

// ----- BossWarning -----

bool GameStateBossWarning::IsMusicFadedOut(bool hasMusic, float volume, float waited) {
    // One of the three is enough. Volume 0.2 after 1.4 s still waits, volume 0.2 after 1.5 s goes
    // on, and volume 0.0005 goes on at once.
    return !hasMusic || volume <= kSilentVolume || waited >= kFadeTimeout;
}

// Prepares the formation and starts the fade, but does not request the boss: that waits in
// OnUpdate until the music is down.
void GameStateBossWarning::OnInit() {
    GameManager& gm = *gameManager();
    // The boss's formation: the appearance after the warning brings the rest of it.
    if (auto* enemies = gm.sceneObject()->world().Find<BattlePorts::IEnemyAppear>()) {
        // The wave's row by pointer: a conditional with std::nullopt would copy the whole item.
        auto* controller = gm.gameWaveController.get();
        // The pointer reaches into the controller's own optional, so it is used right here and not
        // kept. With no controller or no current row it stays null, and both the set-up and
        // BeginWave are skipped.
        const Table::WaveItem* wave = controller && controller->CurrentWaveItem() ? &*controller->CurrentWaveItem() : nullptr;
        if (wave) {
            enemies->SetupEnemyPosition(*wave);
            controller->BeginWave();
        }
        enemies->CheckBossListCount();
    }
    subState_ = SubState::WaitBGMFade;
    // The silk hat case goes first: its flag keeps the boss flag from being set here, and the same
    // flag picks the condition of the request in OnUpdate.
    if (!gm.isSilkHatOnlyAppear) gm.isBossOnlyAppear = true;
    if (auto* ui = Ui(gm)) ui->SetVisibleMainUI(false);
    gm.isBossWarning = true;
    isBossWarningBGMVolumeZero_ = false;
    waited_ = 0.0f;
    // The cue name is kept while the music fades, because OnUpdate reads the volume and later
    // stops the music by that name.
    if (!gm.currentBGMCueName.empty()) Battle::SetBGMVolume(gm.currentBGMCueName, 0.0f, kBgmFadeTime);
    // As the boss starts to come on, the turn player tells the room, and every client starts the
    // boss music.
    if (auto* enemies = gm.sceneObject()->world().Find<BattlePorts::IEnemyAppear>()) {
        Engine::World* world = &gm.sceneObject()->world();
        // The callback holds the world and not this state, and stays installed in the port until
        // OnExit takes it out.
        enemies->SetOnBeginAppear([world] { AppNetworkManager::Of(*world).OnBeginBossAppear(); });
    }
}

// Moves at most one sub-state per update, so even with no music, background or enemy port the
// warning passes through its steps over several frames.
void GameStateBossWarning::OnUpdate(float deltaTime) {
    GameManager& gm = *gameManager();
    Engine::World& world = gm.sceneObject()->world();
    auto* background = world.Find<Network::Ports::IGameBackground>();
    Network::Ports::IBGSignature* signature = background ? background->bgSignatureController() : nullptr;
    switch (subState_) {
        case SubState::WaitBGMFade: {
            if (isBossWarningBGMVolumeZero_) return;
            waited_ += deltaTime;
            // An empty name or a cue that is no longer playing counts as no music, which lets the
            // warning start on this very update; the volume is only asked of a cue that plays.
            const bool hasMusic = !gm.currentBGMCueName.empty() && Battle::IsPlayBGM(gm.currentBGMCueName);
            const float volume = hasMusic ? Battle::GetBGMVolume(gm.currentBGMCueName) : 0.0f;
            if (!IsMusicFadedOut(hasMusic, volume, waited_)) return;
            isBossWarningBGMVolumeZero_ = true;
            PlaySe(SoundID::se_warning);
            // After a timeout the music may still be audible, so it is stopped with no further
            // fade.
            if (hasMusic) Battle::StopBGM(gm.currentBGMCueName, 0.0f);
            // The boss comes on by itself, created by the turn player's client for the room.
            if (auto* enemies = world.Find<BattlePorts::IEnemyAppear>(); enemies && gm.IsMyTurn()) {
                // Cleared before the request goes out: a value left over from an earlier
                // appearance would let WaitAppearBoss pass before this boss has come on.
                enemies->set_isFinishAppear(false);
                enemies->Request(gm.isSilkHatOnlyAppear ? BattlePorts::EnemyAppearCondition::SilkHatOnly
                                                        : BattlePorts::EnemyAppearCondition::BossOnly);
            }
            if (signature) signature->Begin(BGSignatureID::BossWarning, false);
            subState_ = SubState::WaitBossWarning;
            return;
        }
        case SubState::WaitBossWarning:
            // Holds until the background's warning has played out; without a signature the step
            // passes on its first update.
            if (signature && signature->IsPlaying(BGSignatureID::BossWarning)) return;
            if (signature) signature->End(BGSignatureID::BossWarning);
            // This client joins the barrier only after its own warning is over, so the room cannot
            // be ready while a member is still showing it.
            AppNetworkManager::Of(world).StartWaitingState(GameStateID::BossWarning);
            subState_ = SubState::WaitAppearBoss;
            return;
        case SubState::WaitAppearBoss: {
            // The boss has appeared (the others hear it from the turn player) and the room is here.
            auto* enemies = world.Find<BattlePorts::IEnemyAppear>();
            // A request still pending or an appearance not yet finished both hold the state. Only
            // then is the barrier asked.
            if (enemies && (enemies->isRequest() || !enemies->isFinishAppear())) return;
            if (!AppNetworkManager::Of(world).IsWaitingStateReady(GameStateID::BossWarning)) return;
            AppNetworkManager::Of(world).EndWaitingState(GameStateID::BossWarning);
            if (enemies) enemies->set_isFinishAppear(false);
            // Set before EnemyAppear, so an update that still reaches this state afterwards does
            // nothing and the appearance is not asked for twice.
            subState_ = SubState::Exit;
            gm.EnemyAppear();
            return;
        }
        case SubState::Exit: return;
    }
}

// Also covers leaving before the boss has appeared: the callback would otherwise stay in the port
// for later appearances, and the barrier would stay joined.
void GameStateBossWarning::OnExit() {
    Engine::World& world = gameManager()->sceneObject()->world();
    if (auto* enemies = world.Find<BattlePorts::IEnemyAppear>()) enemies->SetOnBeginAppear(nullptr);
    AppNetworkManager::Of(world).EndWaitingState(GameStateID::BossWarning);
}

// ----- WaitBossDead -----

void GameStateWaitBossDead::OnInit() {
    GameManager& gm = *gameManager();
    gm.ClearBall();
    gm.scenePresentation.eventCamera.SetActiveEventCamera(true);
    RemoveSkillItemAll(gm);
    if (auto* cameras = Find<BattlePorts::IOpeningCameras>(gm)) cameras->SetCameraUpdates(false);
    PlaySe(SoundID::se_wave_clear);
    if (auto* ui = Ui(gm)) ui->SetVisibleMainUI(false);
    waitBossTimer_ = Framework::Utility::TimeController(gm.waitBossDeadTime, false, 0.0f);
    StackPlaySnapshot(gm);
}

void GameStateWaitBossDead::OnUpdate(float deltaTime) {
    waitBossTimer_.Update(deltaTime);
    if (waitBossTimer_.IsFinished()) gameManager()->BossDead();
}

void GameStateWaitBossDead::OnExit() {
    GameManager& gm = *gameManager();
    // The bullets stay on the field through the pause and go only as the state is left.
    if (auto* bullets = Find<Network::Ports::IBulletManager>(gm)) bullets->RemoveAll(true);
    gm.scenePresentation.eventCamera.SetActiveEventCamera(false);
}

// ----- BossDead -----

float GameStateBossDead::SlowTimeScale(float slowRate, float progress, bool finished) {
    // Once finished the result is exactly 1, whatever rounding is left in the progress. With a
    // slow rate of 0.5, progress 0 gives 0.5, progress 0.25 gives about 0.57, progress 0.5 gives
    // 0.75 and progress 1 gives 1.
    if (finished) return 1.0f;
    const float e = -(std::cos(3.14159265f * progress) - 1.0f) / 2.0f;  // sine ease in and out
    return slowRate + (1.0f - slowRate) * e;
}

// Starts two independent timers: one for the slow motion, one for how long the death is watched
// before the screen fades. The boss death event enabled here is disabled again by the Finish
// state.
void GameStateBossDead::OnInit() {
    GameManager& gm = *gameManager();
    if (auto* cameras = Find<BattlePorts::IOpeningCameras>(gm)) cameras->SetEnableAllCameras(false);
    if (auto* enemies = Find<Network::Ports::IEnemyManager>(gm)) enemies->SetLastWaveEnemyStateDead();
    waitFinishTimer_ = Framework::Utility::TimeController(gm.WaitFinishTime, false, 0.0f);
    // Only the turn player's clear time goes out, so the room works with one value instead of each
    // client's own.
    if (gm.IsMyTurn()) AppNetworkManager::Of(gm.sceneObject()->world()).WaveTime(gm.waveClearTimer);
    gm.EnableBossDeadEvent(gm.WaitFinishTime);
    bossDeadSlowTimer_ = Framework::Utility::TimeController(gm.bossDeadSlowTime, false, 0.0f);
    initWaitFinishTransition_ = false;
    finished_ = false;
    // Set here so that eventTimeScale() already gives the slow rate before the first update.
    eventTimeScale_ = gm.bossDeadSlowRate;
    StackPlaySnapshot(gm);
}

void GameStateBossDead::OnUpdate(float deltaTime) {
    GameManager& gm = *gameManager();
    // The timer's progress feeds the easing directly, and the speed is passed to the manager on
    // every update, including the final 1.
    const float rate = bossDeadSlowTimer_.Update(deltaTime);
    waitFinishTimer_.Update(deltaTime);
    eventTimeScale_ = SlowTimeScale(gm.bossDeadSlowRate, rate, bossDeadSlowTimer_.IsFinish());
    gm.SetBossDeadEventTimeScale(eventTimeScale_);
    auto* ui = Ui(gm);
    if (waitFinishTimer_.IsFinish() && !initWaitFinishTransition_) {
        initWaitFinishTransition_ = true;
        if (ui) ui->StartTransition();
    }
    // The transition is started once and then polled. Finish is called once, when the fade covers
    // the screen; with no UI both steps happen in the same update.
    if (initWaitFinishTransition_ && !finished_ && (!ui || ui->IsTransitionFadedIn())) {
        finished_ = true;
        gm.Finish();
    }
}

// ----- Finish -----

void GameStateFinish::OnInit() {
    resultShown_ = false;
    finishUnanswered_ = false;
    // The sequence waits for the server, so it runs as a task of its own while OnUpdate goes on.
    // The flags are reset first because Run sets one of them at its end.
    Run().Forget("[Battle] finish");
}

Engine::Task<void> GameStateFinish::Run() {
    GameManager& gm = *gameManager();
    // A weak hold on the manager, tested after each await: the battle may be torn down while the
    // server answers, and then neither the manager nor this state may be touched.
    const Engine::Ref<GameManager> director(&gm);
    Engine::World& world = gm.sceneObject()->world();
    AdUtility::LogCommon("conversion");
    if (auto* ui = Ui(gm)) ui->SetVisibleMainUI(false);
    AppNetworkManager& room = AppNetworkManager::Of(world);
    room.OnGameEnd();
    gm.DisableBossDeadEvent();
    auto* players = Find<BattlePorts::IOpeningPlayers>(gm);
    if (players) players->SetVisiblePlayers(true);
    BallManager* balls = BallManager::Instance();
    // Listeners get the current ball while it is still on the field, before HideAll below.
    if (gm.OnBallFinishEvent) {
        if (BallBaseController* ball = balls ? balls->CurrentBallController() : nullptr) gm.OnBallFinishEvent(ball);
    }
    gm.set_isPlay(false);
    // The clear timer stops here, before the clear time is worked out from it for the request.
    gm.IsClearTimerCountUp = false;
    Engine::Time::set_timeScale(1.0f);
    // The field's balls and items give the stage to the finish event.
    if (balls) balls->HideAll();
    if (auto* registry = ObjectManager::Instance()) registry->SetActive(ObjectTypeID::Item, false);
    gm.SetupFinishPlayer();
    gm.SetupFinishEventCharacter();
    // The tutorial destroys its balls instead of only hiding them, and removes the panels without
    // asking whose turn it is.
    if (gm.isTutorialPlay_) {
        if (balls) balls->DestroyAll();
        if (auto* items = Find<Network::Ports::IItemManager>(gm)) items->RemoveSkillItemAll();
    }
    if (!gm.currentBGMCueName.empty()) Battle::StopBGM(gm.currentBGMCueName, 1.0f);
    // The name changes only if the new cue started, so it keeps naming a cue that was really
    // played.
    if (Battle::PlayBGM(kStageClearMusic, true, 0.0f)) gm.currentBGMCueName = kStageClearMusic;
    PlayBgs(SoundID::bgs_stadium_aud_result_win_loop);

    auto& data = Battle::InGameDataManager::Instance();
    // The tutorial sends nothing and goes straight on to showing the result.
    if (!data.isTutorial()) {
        // The cast drops the fraction: 12.7 and 30.6 add up to 43.3 and are sent as 43.
        const uint32_t clearTime = static_cast<uint32_t>(gm.waveClearTimer + gm.stageClearTimer);
        // Stays empty outside a room.
        std::vector<std::string> roomUserIds;
        if (room.IsMultiplay()) {
            for (const auto& player : room.Players()) roomUserIds.push_back(player.UserId);
        }
        BattleFinishService& service = world.Get<BattleFinishService>();
        // Kept apart from the await: a conditional inside it would make both tasks here.
        const bool hooked = static_cast<bool>(service.finishGame);
        using Send = decltype(service.finishGame);
        // A copy in the coroutine's frame, so the callable lives through the await even if the
        // service's own is replaced meanwhile.
        Send send = hooked ? service.finishGame : Send([&world](const Api::Game::GameFinishBody& body) {
            return Battle::BattleGameRequests::Of(world).Finish(body);
        });
        const Api::Game::GameFinishBody& body = data.MakeFinishBody(clearTime, roomUserIds);
        std::shared_ptr<const Api::Game::GameFinishResponse> reply = co_await send(body);
        // Comes before the look at the reply, since the unanswered branch writes to a member of
        // this state.
        if (!director) co_return;
        if (!reply) {
            // The game stays open on the server: no result to show and no way to the result
            // screen. The game data, the finish kept for it and the suspend files stay, so the
            // next start comes back here and sends that finish again.
            Engine::Debug::LogWarning("[Battle] the finish was not answered; the game and its finish are kept for the next start");
            finishUnanswered_ = true;
            co_return;
        }
        auto& user = Utility::UserDataManager::Instance();
        user.outGameTransitionID = data.QuestCategory() == static_cast<int32_t>(QuestCategory::Story)
                                       ? Utility::OutGameTransitionID::StoryResult
                                       : Utility::OutGameTransitionID::HomeResult;
        // Stored before ShowResult below, so the result is in place when the screen is told to
        // show it.
        Api::Game::GameResultStore::Instance().gameResultInfo = reply->GameResult;
        // The game API's own finish forgot the game where its answer landed; a finish of
        // another kind leaves it to the battle.
        if (hooked) {
            // This is a second wait, so the manager is tested again before the files go. They are
            // deleted only after the reset has ended.
            co_await user.ResetGameData();
            if (!director) co_return;
            if (service.deleteSuspendFiles) service.deleteSuspendFiles();
        }
    }
    PlaySe(SoundID::se_stg_clear);
    if (auto* ui = Ui(gm)) ui->ShowResult();
    // Looked up anew, because the pointer taken at the start may be stale after the awaits.
    if (BallManager* sleeping = BallManager::Instance()) sleeping->SleepAll();
    resultShown_ = true;
}

// Takes the fade begun in BossDead off the screen once it has stopped playing, whether or not the
// finish has been answered.
void GameStateFinish::OnUpdate(float /*deltaTime*/) {
    auto* ui = Ui(*gameManager());
    if (ui && !ui->IsPlayingTransition()) ui->HideTransition();
}

}  // namespace Ovani
