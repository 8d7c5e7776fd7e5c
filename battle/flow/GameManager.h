#pragma once
// GameManager: the one director of a battle. It loads the battle's presentation objects, owns
// the battle state machine and its transition table, drives once a frame the update of every
// field object, the enemy formations, the wave controller and the state machine in a fixed
// order, runs the field objects' physics steps and late steps, pauses and resumes the field,
// and answers whose turn it is and whether this client is the host.
//
// Every client of a room runs its own director; they stay in step because every decision goes
// out as a room event that every client executes, and because phase boundaries are held by
// waiting barriers. Nothing runs before loading has ended, and a load that fails is reported and
// leaves the battle instead of leaving the loop with nothing to do.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ports/BattleScene.h"
#include "assets/objectpool/PoolTables.h"
#include "battle/flow/GameDeckHp.h"
#include "battle/flow/GameShotController.h"
#include "battle/flow/GameShotStates.h"
#include "battle/flow/GameSpecialShotParameter.h"
#include "battle/flow/GameScenePresentation.h"
#include "battle/flow/GameStateID.h"
#include "battle/flow/SkillItemPickup.h"
#include "battle/flow/GameStates.h"
#include "battle/flow/UnionVorchPerformance.h"
#include "battle/ports/PlayLifeStopPorts.h"
#include "battle/ports/AppearPorts.h"
#include "battle/ports/EnemyDeathPorts.h"
#include "battle/ports/SpecialGaugePorts.h"
#include "battle/ports/WaveTurnPorts.h"
#include "battle/skill/UnionVorchAttackPowerController.h"
#include "engine/core/Event.h"
#include "engine/core/RecycledFrames.h"
#include "engine/core/SmallFunction.h"
#include "engine/loop/Task.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "framework/SingletonComponent.h"
#include "framework/StateMachine.h"
#include "framework/TimeController.h"
#include "net/ports/BattlePorts.h"

namespace Engine {
class PrefabAsset;
}

namespace Ovani {

class GameWaveController;
class GameWaveHost;
class IWaveItem;
class GameEnemyAttack;
class GameTurnOrder;
namespace Battle {
class GamePlayerFlow;
class BattleCards;
}
namespace Network::Ports {
class IEffectItem;
}
class ObjectManager;
class BallManager;
class BallBaseController;
class ClappingHandsController;
namespace Battle {
class PresentationObjectStandIn;
}

// What outlives one director: the battle is being left, and the battle has loaded and not been
// torn down. The next director's creation clears both.
struct GameManagerStatics {
    bool IsExit = false;
    bool IsOk = false;
};

class GameManager : public Framework::SingletonComponent<GameManager>,
                    public Network::Ports::IBattleDirector,
                    public IBattleScene,
                    public BattlePorts::IPlayLifeStop,
                    public BattlePorts::IEnemyDeathStage,
                    public BattlePorts::ISpecialMoveGauge,
                    public BattlePorts::IWaveRemainingTurn {
public:
    GameManager();
    ~GameManager() override;

    // --- 1. lifecycle
    bool isResourcesLoaded = false;
    bool isDestroyed = false;
    std::function<void()> OnCompletedLoadResource;

    // --- 2. the state machine
    Framework::Utility::StateMachine<GameStateID> stateMachine;
    std::unique_ptr<GameStateController> gameStateController;
    GameStateID currentState = GameStateID::Invalid;
    GameStateID nextState = GameStateID::Invalid;

    // --- 3. quest and settings
    uint32_t questId = 0;
    bool isTutorialPlay_ = false;
    bool isResumePlay = false;
    // The resume: the state the battle continues in, and whether the rebuild has finished.
    GameStateID resumeGameStateID = GameStateID::Invalid;
    GameStateID ResumedGameState() const override { return resumeGameStateID; }
    bool isResumeFinish = false;
    bool isVibration = true;
    // A haptic pulse of the device's strength (0 light, 1 medium, 2 heavy), when the player has
    // vibration on.
    static constexpr int32_t kVibrationSingleMedium = 1;
    void Vibrate(int32_t vibrationType);
    bool isEasyPlayerMode = true;
    bool isTransfixCount = true;

    // --- 4. turn, waves and time
    int32_t playerTurnIndex_ = 0;
    int32_t cardIndex_ = 0;
    uint32_t turnIndex = 0;
    int32_t remainingTurn_ = 0, remainingTurnBefore = 0;
    bool isDecRemainingTurn = false, isTurnover = false;
    bool isPlay_ = false;
    bool isPlayLifeStop_ = false;
    bool isHostOK = false;
    bool isCheckNextTurn = false;
    bool isDispResult = false;
    bool isWaveClear = false;
    bool isPlayerShot = false;
    int32_t waveClearTimer = 0, stageClearTimer = 0;
    int32_t limitTime = 5999999;
    // The wave clock's share of a millisecond not counted yet, carried to the next frame.
    double waveClearTimerRemainder = 0.0;
    bool IsClearTimerCountUp = false;
    bool IsTimeCount = false;
    bool isWaveSetupFinished = false, isFirstServiceShot = false;
    bool isBossWarning = false, isBossOnlyAppear = false, isSilkHatOnlyAppear = false;
    Engine::Ref<GameWaveController> gameWaveController;
    // The turn player's end-of-ball and wave-turn checks (made at Awake), working on the flags
    // above.
    std::unique_ptr<GameTurnOrder> turnOrder;

    // --- 5. deck HP, combo and score: the shared deck HP, the combo and the score live in
    // deckHp (made at Awake), which every deck HP event of the room reaches through here.
    std::unique_ptr<GameDeckHp> deckHp;
    bool isMissionComplete = false;
    // Set by the opening's safety barrier: back-line misses cost nothing while it stands.
    bool isSafetyBarrier = false;

    // --- 6. the screen tone
    Engine::Color filterColor{1, 1, 1, 1};
    float toneDownTimer = 0.0f, startFadeRate = 0.0f, endFadeRate = 0.0f;
    uint32_t gameEffectLayer = 0;
    // The tone the performances darken and lighten and the event camera, advanced each frame;
    // the world has it as BattlePorts::ISceneTone.
    GameScenePresentation scenePresentation;

    // --- the shot and the performances
    float shotPower = 0.5f;
    float ShotAngle = 0.0f;
    float shotDragAngle = 0.0f;
    // The time-up shot has gone out; no second one.
    bool isExitShot = false;
    // The aim of the turn player (made at Awake) and the floor hint that unlocks it.
    std::unique_ptr<GameShotController> gameShotController;
    InfoServiceShotController infoServiceShot;
    // The enemies' turn (made at Awake), run by the EnemyAttack state.
    std::unique_ptr<GameEnemyAttack> enemyAttack;
    // A room's service shot has a time limit.
    bool IsShotTimeOutMultiPlay() const { return isShotTimeOut && IsMulti(); }
    void ShowFloorPullInfo();
    // The turn player's release of a special shot: its performance's first phase to the room.
    void OnShotSpecialShotPhase();
    // The ball re-made for a special-shot choice (every client runs the choice).
    void OnSpecialShotChosen(bool isGo, bool fromUIButton);
    // The shot's handlers (the aim's events on the turn player's client).
    void OnShotBeginDragEvent();
    void OnShotDragEvent(float angle, float length);
    void OnShotEndDragEvent(float angle, float length, bool isSpecialShot);
    void OnShotCancelDragEvent();
    // Launches the controlled balls with the shot's angle and power (turn player).
    void PlayBallParameter();
    // The turn's ball from the current card (turn player; the others get it by its creation
    // event): at the turn character, at a given position, or at a given place and heading.
    void CreateBalls(float angle, int32_t life, float ballSkillLife, float movedDistance, int32_t ballIndex);
    void CreateBallsWithPosition(float angle, int32_t life, float ballSkillLife, const Engine::Vector3& position,
                                 float movedDistance);
    void CreateBall(const Engine::Vector3& position, const Engine::Vector3& rotation, int32_t life, float ballSkillLife,
                    float movedDistance, int32_t ballIndex);
    bool isSkillPerformance = false;
    // --- the performances of a turn (GameStatesPerformance.cpp)
    bool isSpecialMoveActivated_ = false;
    // A running special move is being resumed: the next service shot arms it again.
    bool isSpecialMoveResume = false;
    bool isSpecialShotPerformance = false;
    int32_t specialShotSkillID = 0;
    // The object id of the ball a return shot or a union vorch took (none: 0).
    ObjectID bulletTimeBallObjectID = ObjectID::Invalid;
    // The skill time a resumed special move's ball comes back with.
    float currentBallSkillLife = 0.0f;
    // A resumed turn that went on after a return shot or a union vorch: that ball's life and way.
    int32_t currentBallLife = 0;
    float currentMovedDistance = 0.0f;
    // The battle screen's buttons, on the turn player's client: each raises its room event only
    // when its rules allow it, and says whether it did.
    bool RequestSpecialShot(int32_t cardIndex);
    bool RequestReturnShot();
    bool RequestUnionVorch();
    // The bullet-time button is offered while the gauge can pay a return shot (1, else 0).
    float GetBulletTimeRate() const;
    // The special-move cost of the card the shot was chosen from.
    int32_t SpecialShotCost() const;
    // Spends that cost when the shot is a special one; false (nothing paid) when the gauge
    // refuses it.
    bool UseSpecialShot();
    // The last performance's ball was none or a normal one: the service shot resets the choice.
    bool IsSpecialShotReset() const;
    // No special ball is in flight: a chosen special shot goes back to the normal ball.
    bool IsResetSpecailShot() const;
    // The service shot's special-shot arming: back to the normal ball, or a resumed move again.
    void ArmSpecialShot();
    // Where a served or returned ball waits: at the turn character, by the ball manager's offset
    // (on the pull floor while no character stands on the field).
    Engine::Vector3 BallHomePosition() const;
    void InitPlay();
    void UpdatePlay(float deltaTime);
    // An enemy's active skill still runs: the turn player's client holds the report of the
    // ball's end, and every client holds the move to the next turn's item placement, until it
    // ends. A mark left set by a fault gives way after `activeSkillWaitTimeOut` seconds of play.
    bool UpdateActiveSkillHold(float deltaTime);
    float activeSkillWaitTimeOut = 20.0f;
    // The game camera frames the turn character and every controlled ball: on entering and in
    // the service shot, at the turn announce, in the enemies' turn, and in play once a ball was
    // made there (`isUpdateCameraTarget`).
    void UpdateCameraTarget();
    bool isUpdateCameraTarget = false;
    void ExitPlay();
    // The gauge's recovery in Play, measured on the turn player's client and added on every
    // client through the room (`SpecialShotRecovery`); the flush hands out what is held back as
    // Play ends.
    void UpdateRecoverSpecialShot(float deltaTime);
    void FlushRecoverSpecialShot();
    Battle::SpecialShotRecovery specialShotRecovery;
    SpecialShotPhase specialShotPhase_ = SpecialShotPhase::None;
    bool isAfterReturnShot_ = false, isAfterUnionVorch_ = false;
    Engine::Vector3 lastBallPosition;
    Engine::Vector3 waveResultBallPosition;
    GameStateID itemNextState = GameStateID::Invalid;
    // Counts of the play button made non-interactable by a ball running out of life.
    int buzzerBeaterCount = 0;

    // --- compiled defaults (the scene may set other values)
    float stageStartEventEndWaitTime = 0.5f;
    float enemySleepTime = 1.0f;
    float EnemySleepTime() const override { return enemySleepTime; }
    int32_t specialShotGaugeCount = 4, specialShotGaugeChargeMaxNum = 1000, specialShotGaugeChargeAddNumItem = 1000;
    int32_t specialShotGaugeRecoverNum = 100, returnShotUseCost = 1;
    // The shared special-shot gauge (made at game initialisation from the two values above).
    Battle::GameSpecialShotParameter specialShotParameter;
    // The gauge as the enemies that drain it see it.
    int32_t ChargeNumber() const override { return specialShotParameter.ChargeNumber; }
    int32_t ChargeMaxNumber() const override { return specialShotParameter.ChargeMaxNumber; }
    void Del(int32_t num) override { specialShotParameter.Del(num); }
    // Sizes the union gauge and the special-shot gauges from the fields above (game
    // initialisation).
    void InitGauges();
    int32_t unionVorchChargeNum = 4, unionVorchAddNum = 1;
    // The shared union gauge: the turn player's AssistInfo sets it on every client, and a
    // snapshot carries it.
    Battle::UnionVorchParameter unionVorchParameter;
    // The union vorch button shows the gauge as it is now (after every change of it).
    void RefreshUnionVorchGauge() const;
    float shotWaitTime = 3.0f;
    float turnAttackIntervalTime = 1.2f;
    int32_t playerControlType = 1;  // JumpAttack; DoubleJump is 0
    int32_t addBulletTimeLife = 1000;
    bool isAppearEnemyAndItem = true;
    Engine::Vector3 teamSkillCutinPosition{200.0f, 0.0f, 0.0f};
    Engine::Vector3 damageWallPosition{0.0f, 0.0f, -8.441801f};
    Engine::Vector3 pullFloorPosition{0.0f, 0.0f, -5.05f};
    bool isFirstEnemyAppear = true;
    bool isSaveInterrupt = true;
    bool isShotTimeOut = true;
    float continueFadeRate = 0.5f;
    float specialShotFadeAlpha = 0.2f;
    float bossDeadSlowRate = 0.5f, waitBossDeadTime = 2.0f, bossDeadSlowTime = 1.666f;
    // The length of the last boss's death event; the boss writes it when it vanishes.
    float WaitFinishTime = 0.0f;
    bool isSetupWaveFinish = false;
    // The wave-clear pause: the weak enemy's death performance writes it; a wave cleared inside a
    // union vorch performance (teamSkillGameStateId WaitWaveResult) has had its pause already.
    float WaitWaveResultTime = 0.0f;
    GameStateID teamSkillGameStateId = GameStateID::Invalid;
    float enemyActiveSkillTriggerSignStateTime = 2.5f, enemyActiveSkillTriggerSignCreateNotifyTimeRate = 0.6f;
    float getItemTime = 0.2f, getItemFadeAlpha = 0.5f;
    // The layers a skill pickup moves from the game camera to the event camera.
    int32_t getItemMaskLayer = 0;

    // --- the presentation objects: their templates, in loading order (an empty address: the
    // scene has none of that kind), and what they made
    enum class Presentation : int {
        ObjectRegistry, GameShot, TeamSkill, TeamSkillCutin, TeamSkillAttackCutin, UnionVorchTrigger, PlayerChangeSingle,
        ServiceShotInfo, WaveStartCamera, GameOverCamera, ClappingHands, LastBallMarker, EnemyAttackEvent, BossDeadEvent,
        UnionVorchAttackPower, EventCamera, DepthOnlyFloor, Count
    };
    static constexpr int kPresentationCount = static_cast<int>(Presentation::Count);
    // The object's name, as the coverage of a run lists it ("LastBallMarker").
    static std::string_view PresentationName(Presentation p);
    std::array<std::string, kPresentationCount> presentationAssetPaths;
    std::array<Engine::Ref<Engine::SceneObject>, kPresentationCount> presentationObjects;
    std::string skillCheckerAssetPath = "ingame/skillchecker/skillchecker.prefab";
    // The combo's steps in the battle's content (an empty address: no steps, every combo at
    // 1000 per mille).
    static constexpr const char* kComboAttackRateTableAddress = "ingame/gamemanager/comboattackrate";
    std::string comboAttackRateTableAddress = kComboAttackRateTableAddress;
    // The judge guide, made by the Start state at the players' default position (an empty
    // address: the scene has none).
    std::string judgeGuideAssetPath;
    Engine::Ref<Engine::SceneObject> judgeGuideObject;
    Engine::Task<void> CreateJudgeGuide();
    // The wave-start camera's flight, held while `isPause`; its end.
    void WaveStartCamera(bool isPause);
    bool IsWaveStartCameraFinish() const;
    // The objects the states show and hide (none when the scene has not made them).
    ClappingHandsController* ClappingHands() const;
    Battle::PresentationObjectStandIn* PresentationStandIn(Presentation p) const;
    void SetActiveGameOverCamera(bool isActive);
    void SetActiveEnemyAttackEvent(bool isActive);
    // The enemy-attack event's camera move from the current camera to the own player.
    void SwitchEnemyAttackCamera();
    // The boss's death on the floor where it fell: its event shown, its animation scaled to
    // `eventTime`, the stadium's end ambience, the players hidden and the field cleaned up.
    Engine::Vector3 bossDeadEventPosition{};
    void EnableBossDeadEvent(float eventTime);
    void DisableBossDeadEvent();
    void SetBossDeadEventTimeScale(float timeScale);
    // --- what an enemy's death asks of the battle
    void SetBossDeadEventPosition(const Engine::Vector3& position) override { bossDeadEventPosition = position; }
    float BossDeadSlowRate() const override { return bossDeadSlowRate; }
    void StopClearTimer() override { IsClearTimerCountUp = false; }
    void ForceBossDeadTimeScale(float timeScale) override { SetBossDeadEventTimeScale(timeScale); }
    static constexpr int kLoadSegments = 18;

    // --- hooks
    std::function<void(BallBaseController*)> OnBallFinishEvent;
    Engine::Event<void()> OnTurnEndEvent;
    Network::Ports::BattleHooks battleHooks;

    // --- the statics
    GameManagerStatics& statics() const;

    // --- turn ownership and mode
    bool IsMyTurn() const override;
    bool IsHost() const override;
    bool IsMulti() const;
    bool IsGameState(std::initializer_list<GameStateID> ids) const;

    // --- state changes (the transition table)
    void ChangeState(GameStateID id);
    // Heard as each state is about to be entered; changes chained inside one frame are heard in
    // their order.
    Engine::Event<void(GameStateID)> OnChangeState;
    GameStateID CurrentState() const { return currentState; }
    GameStateID NextState() const { return nextState; }
    void OpeningProgress() { ChangeState(GameStateID::OpeningProgress); }
    void OpeningTalk() { ChangeState(GameStateID::OpeningTalk); }
    void Resume() { ChangeState(GameStateID::Resume); }
    void Tutorial() { ChangeState(GameStateID::Tutorial); }
    // The end of the opening: the tutorial's own script, or the turn's ball and the support items.
    void GameStart();
    // The turn's ball, waiting before the turn character: the ball of the turn's card (its
    // special move's first effect and the shot's ball skill) with the card's ball time. Its
    // creation goes to the whole room, so only the turn player's client makes it.
    void CreateTurnBall();
    // The turn after a continue (the break cut plays the audience's continue sound).
    bool isContinueYes = false;
    // Readies the players and the camera for the first turn (paused while the transition still
    // covers the field) and places the own character.
    void InitGameStart(bool isPause, bool isResume);
    void MovePlayerDefaultPosition();
    void UnPauseGameStart();
    // The opening: it can be skipped (nothing in the battle asks it yet), it has been shown, and
    // the support items' effects.
    bool isSkipOpening = false;
    bool isDispOpening = false;
    bool isJustHitRangeUp = false;
    bool isMovePlayerDefaultPosition = false;
    bool isFinishPlayerChange = false;
    bool isCheckShot = false;
    bool isFirstSpecialShot = false;
    bool isDispSpecialShotPerformance = false;
    // Every clear so far was without a miss.
    bool isPerfectClear = true;
    // What the players read of the turn besides (battle/flow/GamePlayerFlow): the developer
    // switch that judges every swing Just, and the union vorch attack cut-in's wait before its
    // ball.
    bool isDebugSupportItemJustHit = false;
    float ballBeginWaitTime = 1.0f;
    void CheckShot();
    void GoShot();
    void PlayWait() override;
    void Play() { ChangeState(GameStateID::Play); }
    void BallReturn(const Engine::Vector3& startPosition) override;
    void WaitWaveResult(const Engine::Vector3& lastBallPosition) override;
    void WaveResult(int32_t waveClearTimer, int32_t stageClearTimer) override;
    // The formations stop moving (a wave's end, a continue).
    void StopFormationUpdates();
    void CheckPlayerChange(bool bDispResult);
    // Tells the stage's change event whether the coming change passes without a touch.
    void SetPlayerChangeTouchSE(bool isNotTouch);
    void NextTurn(bool isShowWaveResult);
    // Next player slot and card (the turn order's rule).
    void IncTurnIndex();
    // At every turn change: a special shot whose ball is gone goes back to the normal ball.
    void ResetSS();
    // The pools of the current wave are loaded (the player change waits for them).
    bool IsWaveLoaded() const { return isWaveLoaded_; }
    // Makes the current wave's loaded objects ahead, once per load: called where the battle takes
    // the wave up (its start, a resume, a player change that found it loaded), so that they are
    // built at the same point of the battle however soon their files came.
    void TakeUpWave();
    // The wave controller's notice of a new current wave: its pools start loading, not awaited;
    // once they are in, the gate opens and the oldest loaded wave is given back.
    void NotifyStartLoadWave(uint32_t waveId, const Table::WaveItem& waveItem);
    void NotifyCompleteLoadWave();
    // The resumed wave's pools, before its objects are made again; opens the gate.
    Engine::Task<void> ResumeWaveLoad();
    void ItemNextPosition(const Engine::Vector3& lastPosition);
    void ExitItemNextPosition(GameStateID nextState) override;
    void CheckNextTurn(const Engine::Vector3& lastPosition) override;
    void WaitNextTurn() override { ChangeState(GameStateID::WaitNextTurn); }
    void Turnover() override { ChangeState(GameStateID::Turnover); }
    void Continue() override { ChangeState(GameStateID::Continue); }
    void ContinueYes(bool isResume) override;
    void Gameover() override { ChangeState(GameStateID::Gameover); }
    void BossWarning() { ChangeState(GameStateID::BossWarning); }
    void WaitBossDead() override { ChangeState(GameStateID::WaitBossDead); }
    void BossDead() { ChangeState(GameStateID::BossDead); }
    // The end of a won battle: the clean-up of the field (once per battle, also run by the boss's
    // death event, above), and the players' and event characters' finish.
    void SetupBossDead();
    void SetupFinishPlayer();
    void SetupFinishEventCharacter();
    bool IsHideEventCharacter() const;
    void Finish() { ChangeState(GameStateID::Finish); }
    void TurnAnnounce() override { ChangeState(GameStateID::TurnAnnounce); }
    void ReturnShotEvent() override;
    void SpecialShotPerformance(SpecialShotPhase phase) override;
    void UnionVorchPerformance(bool isBegin) override;
    // Guarded: each enters its state only when the machine is not in it already.
    void EnemyAttack() { GuardedChange(GameStateID::EnemyAttack); }
    void EnemyAppear() { GuardedChange(GameStateID::EnemyAppear); }
    void ItemAppear() { GuardedChange(GameStateID::ItemAppear); }
    void EnemyActiveSkillTriggerSign() { GuardedChange(GameStateID::EnemyActiveSkillTriggerSign); }
    void EnemyPrank() { GuardedChange(GameStateID::EnemyPrank); }

    // --- enemy and item appearance (GameStatesAppear.cpp)
    BattlePorts::EnemyAppearCondition enemyAppearCondition = BattlePorts::EnemyAppearCondition::All;
    // The running trigger sign, its start and whether the enemies were notified.
    std::optional<Framework::Utility::TimeController> triggerStateTimer;
    bool isTriggerSignStart = false, isTriggerSignNotify = false;
    bool IsFirstEnemyAppear() const { return isFirstEnemyAppear; }
    bool IsEnemyAppearBossOnly() const { return isBossOnlyAppear; }
    bool IsEnemyAppearSilkhatOnly() const { return isSilkHatOnlyAppear; }
    void ClearEnemyActiveSkillTriggerSign();
    // The supply items of the current ItemAppear exist (the suspend snapshot keeps it).
    bool IsAppearSupplyItem() const;
    void SetAppearSupplyItem(bool flag);

    // --- the field
    void PauseAll() override;
    void UnPauseAll() override;
    Engine::SceneObject* LaserWall();
    Engine::SceneObject* BumperWall();
    Engine::Vector3 BumperWallPosition();
    const std::vector<Engine::Ref<Engine::SceneObject>>& SideWalls();

    // --- music
    void PlayBattleBGM();
    void PlayBossBattleBGM() override;
    void ReturnBGM();
    // The name of the stage whose music plays (the stage sets it); the default stage's otherwise.
    std::string stageName;
    static constexpr const char* kDefaultStageName = "80001";
    std::string currentBGMCueName;

    // --- timed routines
    std::shared_ptr<Engine::Coroutine> StartTimer(std::shared_ptr<Engine::Enumerator> routine) override;
    void StopTimer(const std::shared_ptr<Engine::Enumerator>& routine) override;

    // --- leaving the battle
    void Exit() override;
    bool IsExit() const override;
    bool IsWaveCleared() const override { return isWaveClear; }
    void PreDestroy();
    // The creation and loading; ended (successfully or not) once loading is over.
    const Engine::Task<void>& creation() const { return creation_; }
    // The objects of the battle's start loads are made: the presentation objects and the first
    // wave's instances. What the battle scene makes after them waits for this.
    bool IsStartTakenUp() const { return isStartTakenUp_; }

    // --- the frame
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void Awake() override;
    void OnDestroy() override;

    // --- IBattleDirector
    int playerTurnIndex() const override { return playerTurnIndex_; }
    void set_waveClearTimer(int32_t time) override { waveClearTimer = time; }
    void set_WaitWaveResultTime(float time) override { WaitWaveResultTime = time; }
    void set_WaitFinishTime(float time) override { WaitFinishTime = time; }
    void set_remainingTurn(int32_t turn) override { remainingTurn_ = turn; }
    void set_score(int32_t value) override { deckHp->SetScore(value); }
    void set_isMissionComplete(bool complete) override { isMissionComplete = complete; }
    void set_isPlay(bool isPlay) override { isPlay_ = isPlay; }
    void set_shotPower(float power) override { shotPower = power; }
    void set_ShotAngle(float angle) override { ShotAngle = angle; }
    void set_IsTimeCount(bool count) override { IsTimeCount = count; }
    bool IsPlayState() const override { return currentState == GameStateID::Play; }
    GameStateID CurrentGameState() const override { return currentState; }
    void set_IsUpdateCameraTarget(bool update) override { isUpdateCameraTarget = update; }
    bool isTutorialPlay() const override { return isTutorialPlay_; }
    bool IsAppearEnemyAndItem() const override { return isAppearEnemyAndItem; }
    bool isFinalWave() const override;
    int32_t turnsPlayed() const override { return static_cast<int32_t>(std::min<uint32_t>(turnIndex, INT32_MAX)); }
    int32_t waveIndex() const override;
    // Set when the team attack's gauge completes, read by the union vorch bullet.
    AttributeID unionVorchAttributeId = AttributeID::None;
    int32_t unionVorchAttackPower_ = 0;
    Battle::UnionVorchAttackPowerController unionVorchAttackPowerController;
    // The team attack's power and attribute from the members' gauge scores.
    void CalcUnionVorchAttackPower(const std::vector<int32_t>& scores);
    float UnionVorchAttributeDamageRate(AttributeUtil::DamageType type) const {
        return unionVorchAttackPowerController.AttributeDamageRate(type);
    }
    int32_t unionVorchAttribute() const override { return static_cast<int32_t>(unionVorchAttributeId); }
    int32_t unionVorchAttackPower() const override { return unionVorchAttackPower_; }
    bool isAfterReturnShot() const override { return isAfterReturnShot_; }
    bool isAfterUnionVorch() const override { return isAfterUnionVorch_; }
    bool IsSpecialMoveActivated() const override { return isSpecialMoveActivated_; }
    int32_t DeckHpMax() const override { return deckHp->DeckHpMax; }
    void InvokeOnTurnEndEvent() override { OnTurnEndEvent.Invoke(); }
    void TutorialNextStep() override;
    // The tutorial's hooks: the player control's returns and the enemy manager's new groups.
    void IncTutorialReturnCount(bool isFlick);
    void TutorialEntryEnemyFromGroupIndex();
    void BeginGetSkillItem(Network::Ports::IItem* item) override;
    void EndGetSkillItem() override { skillItemPickup.EndGetSkillItem(); }
    void GetSkillItemFadeFinish() override { skillItemPickup.GetSkillItemFadeFinish(); }
    bool isGetSkillItem() const override { return skillItemPickup.IsGetSkillItem(); }
    bool IsAbleToActiveAttack() const override { return skillItemPickup.IsAbleToActiveAttack(currentState == GameStateID::Play); }
    // The pause of a picked-up skill panel, advanced after the state machine each frame.
    Battle::SkillItemPickup skillItemPickup;
    void StackDecreaseDeckHp(int32_t playerDamage, AttributeID sourceAttributeID) override {
        deckHp->StackDecreaseDeckHp(playerDamage, sourceAttributeID);
    }
    int32_t DecDeckHp(int32_t decValue, AttributeID attributeID, int32_t damageParam) override {
        return deckHp->DecDeckHp(decValue, attributeID, damageParam);
    }
    int32_t AddDeckHp(int32_t addValue, AttributeID attributeId) override { return deckHp->AddDeckHp(addValue, attributeId); }
    void AddScore(int32_t addValue) override { deckHp->AddScore(addValue); }
    void RecvAddChargeValue(AttributeID /*attributeID*/, int32_t addValue) override {
        specialShotParameter.Add(addValue);
        specialShotParameter.Refresh();
    }
    void RecvSpecialMoveEnd() override;
    void ShotDragEvent(float angle) override;
    // The glow at the current ball while the shot is aimed, with the ball's build sound.
    void CreateBallGenerate() override;
    void StopEffectBallGenerate();
    // Each frame: the glow is forgotten once it has played out.
    void UpdateEffectBallGenerate();
    Network::Ports::IEffectItem* effectItemBallGenerate = nullptr;
    void ResetIsBulletAndIsAfterTeamSkill() override { isAfterReturnShot_ = isAfterUnionVorch_ = false; }
    void DisappearResistGimmick() override {}
    void CancelSpecialShot(bool isShotTimeup) override;
    void SetupShot(bool isSpecialShot) override;
    void HideFloorPullInfo() override { infoServiceShot.Hide(); }
    void HideTurnInfo() override {}
    void ResetUnionVorchParameter() override {
        unionVorchParameter.ChargeNumber = 0;
        RefreshUnionVorchGauge();
    }
    void SetupUnionVorchParameter(int32_t num, int32_t maxNum) override {
        unionVorchParameter.ChargeMaxNumber = std::max(maxNum, 0);
        unionVorchParameter.ChargeNumber = std::clamp(num, 0, unionVorchParameter.ChargeMaxNumber);
        RefreshUnionVorchGauge();
    }
    void ReturnShotCutin() override;
    void ClearBall() override;
    // When the machine is in EnemyPrank, the prank is complete on this client.
    void SetCompleteEnemyPrank(PrankList prank) override;
    // Event 1074: a trigger sign starts unless one runs; it plays when its state is next entered.
    void SetEnemyActiveSkillTriggerSign() override;
    bool isPlay() const override { return isPlay_; }
    bool isPlayLifeStop() const override { return isPlayLifeStop_; }
    void SetPlayLifeStop(bool stop) override { isPlayLifeStop_ = stop; }
    int32_t remainingTurn() const override { return remainingTurn_; }
    // --- IWaveRemainingTurn (the turns an enemy skill takes away)
    int32_t DecWaveRemainingTurn(int32_t dec) override;
    int32_t WaveRemainingTurn() const override { return remainingTurn_; }
    // The turns enemy skills have asked to take away in this battle, the part a count already at
    // 0 could not give included (the main job reports them per wave).
    int64_t waveTurnsTaken = 0;
    int32_t cardIndex() const override { return cardIndex_; }
    SpecialShotPhase specialShotPhase() const override { return specialShotPhase_; }
    void BuzzerBeater(bool isAlready) override;
    void MissJudgeDamage() override { deckHp->MissJudgeDamage(); }
    void AddComboCount(uint32_t count, uint32_t damage) override { deckHp->AddComboCount(count, damage); }
    uint32_t GetComboAttackRate() const override { return deckHp->GetComboAttackRate(); }
    uint32_t comboCount() const override { return deckHp->ComboCount(); }
    void WaveClear() override;
    // At the end of a turn's ball, on every client: the turn's character leaves whatever it was
    // doing (a swing still playing) for its wave-end pose, a win after a cleared wave, else a
    // loss. Entered before the barrier that follows, so each client holds it when the room meets.
    void PlayerWaveEndAction();
    // The battle screen's combo counter cleared; the return-shot and union vorch buttons shown
    // or hidden together with the wave count. The tutorial's own script keeps both.
    void HideComboUI();
    // Back to the game camera, with the parts of the screen that belong to it.
    void SwitchGameCamera();
    void SetVisibleActionButtonUI(bool isVisible);
    // The turn player's timing-judge guide, when it has loaded.
    void SetVisibleJudgeGuide(bool visible);
    // The own character lets go of whatever the finger was doing with it.
    void CancelPlayerControl();
    // The last-ball marker put at `position` at once and shown, with the ball manager's last
    // position and the item layout's starting point there too.
    void MoveLastBallPositionItemActiveAndPosition(const Engine::Vector3& position);
    // In a room each client plays the turn character's entrance by its own clock; a barrier met
    // while it plays would see it entering on one client and standing on another, so the
    // barriers after an entrance are met once it is over (alone: never held).
    bool IsTurnCharacterEntering() const;
    // Likewise each client plays out the ball's events by its own clock (a hit's damage reaction,
    // a stack's drop after a body's death, a wheel's owed turn): the barrier after a ball is met
    // once no field object is still reacting (alone: never held).
    bool IsAnyObjectStillReacting() const;
    bool CollisionBreakObstacle(Network::Ports::IFieldObject* /*obstacle*/) override { return false; }
    Network::Ports::BattleHooks& hooks() override { return battleHooks; }

    // --- IBattleScene
    void RaiseExitFlag() override { Exit(); }
    bool DisposeUI() override { return false; }
    // The battle cards' pictures go with the battle scene.
    void UnloadCardResources() override;
    void TearDownDirector() override { PreDestroy(); }

private:
    Engine::Task<void> Create();
    Engine::Task<void> LoadResources();
    Engine::Task<void> LoadPresentation(int index);
    void MakePresentations();
    Engine::Task<void> LoadComboAttackRate();
    Engine::Task<void> LoadFirstWavePools();
    Engine::Task<void> LoadNextWavePools(uint32_t waveId, std::shared_ptr<IWaveItem> wave);
    // `loaded` holds the manager's reference in place: every wave hands one over.
    Engine::Task<void> LoadWavePools(uint32_t waveId, std::shared_ptr<IWaveItem> wave, bool resident,
                                     Engine::SmallFunction<void()> loaded);
    void GameInitialize();
    void SetUpEventCamera();
    void RegisterStates();
    void AddLoadedSegment();
    void ReportLoadFailure(const std::string& reason);
    void TearDown();
    void GuardedChange(GameStateID id);
    // Gives the shot controller and the gauge what they ask of the director.
    void WirePerformances();
    void RefreshCurrentState() { currentState = stateMachine.GetCurrentState(); }
    void SetFrameRate(int rate);

    // The director's own states.
    void InitWait();
    void UpdateWait(float deltaTime);
    // The enemies' turn: its entry and exit around the turn's own steps (GameEnemyAttack).
    void InitEnemyAttack();
    void ExitEnemyAttack();
    void ExitWait() {}
    void InitEnemyAppear();
    void UpdateEnemyAppear(float deltaTime);
    void ExitEnemyAppear();
    void InitEnemyActiveSkillTriggerSign();
    void UpdateEnemyActiveSkillTriggerSign(float deltaTime);
    void ExitEnemyActiveSkillTriggerSign();
    void InitTurnAnnounce();
    void UpdateTurnAnnounce(float deltaTime);
    void InitWaitNextTurn();
    void UpdateWaitNextTurn();
    void ExitWaitNextTurn();

    bool playHadBall_ = false;
    // This frame of play waits for an enemy's active skill, and for how long it has waited.
    bool isActiveSkillHolding_ = false;
    float activeSkillWaited_ = 0.0f;
    class DeckHpHost;
    class EnemyAttackHost;
    // Reused by UpdateCameraTarget; on recycled storage, so that a later battle's director takes
    // the room an earlier one left.
    Engine::RecycledFrames::Vector<Engine::Transform*> cameraTargets_;
    class TurnOrderHost;
    std::unique_ptr<TurnOrderHost> turnOrderHost_;
    std::unique_ptr<EnemyAttackHost> enemyAttackHost_;
    std::unique_ptr<DeckHpHost> deckHpHost_;
    std::unique_ptr<GameWaveHost> waveHost_;
    std::unique_ptr<Battle::GamePlayerFlow> playerFlow_;
    std::unique_ptr<Battle::BattleCards> cards_;
    Engine::Task<void> creation_;
    // The presentation templates loaded and not yet made, by presentation.
    std::array<std::shared_ptr<Engine::PrefabAsset>, kPresentationCount> presentationTemplates_;
    bool isStartTakenUp_ = false;
    int loadedSegments_ = 0;
    int loadSegments_ = kLoadSegments;
    bool isWaveLoaded_ = false;
    Engine::Delegate<void()> turnEndHandler_;
    std::vector<Engine::Ref<Engine::SceneObject>> sideWalls_;
    Engine::Ref<Engine::SceneObject> laserWall_, bumperWall_;
};

}  // namespace Ovani
