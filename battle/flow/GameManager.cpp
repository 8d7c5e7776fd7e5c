#include "battle/flow/GameManager.h"
#include "battle/flow/PerformancePresentation.h"
#include "battle/flow/WaveTurnStart.h"
#include "battle/flow/ClappingHandsController.h"
#include "battle/flow/DirectorTurnOrderHost.h"
#include "battle/flow/UnionVorchStrike.h"
#include "battle/flow/BattleCards.h"
#include "battle/flow/GamePlayerFlow.h"
#include "battle/flow/GameSpecialBallAim.h"
#include "battle/flow/ShotAimPose.h"
#include "battle/flow/ShotGuideWiring.h"
#include "battle/ports/PlayerPresentationPorts.h"
#include "battle/ports/ShotHintPorts.h"
#include "battle/flow/GameSuspend.h"
#include "battle/flow/TutorialHooks.h"
#include "battle/ports/OpeningPorts.h"
#include "battle/ports/TurnPresentationPorts.h"
#include "battle/standin/TutorialScriptStandIn.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>

#include "app/AppSoundManager.h"
#include "battle/field/BattleSound.h"
#include "app/boot/ApplicationManager.h"
#include "app/common/CommonObject.h"
#include "app/scene/TransitionManager.h"
#include "app/system/dialog/SystemDialogManager.h"
#include "assets/assetsystem/AssetManager.h"
#include "assets/objectpool/ObjectPoolManager.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/FieldIds.h"
#include "battle/field/ObjectManager.h"
#include "battle/field/ObjectTypeManager.h"
#include "battle/flow/GameEnemyAttack.h"
#include "battle/flow/GameTurnOrder.h"
#include "battle/flow/GameWaveController.h"
#include "battle/player/CardManager.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/player/PlayerManager.h"
#include "battle/ports/PlayerChangePorts.h"
#include "battle/flow/GameWaveHost.h"
#include "battle/ports/BattleCannotGoOnPorts.h"
#include "battle/flow/GameSceneLoading.h"
#include "battle/ports/DeckHpPorts.h"
#include "battle/ports/QuestWavePorts.h"
#include "battle/ports/EnemyTurnPorts.h"
#include "data/user/UserDataManager.h"
#include "framework/input/TouchManager.h"
#include "engine/core/Coverage.h"
#include "engine/core/Debug.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/World.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/loop/FrameClock.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Transform.h"
#include "net/ports/AppPorts.h"
#include "net/ports/BattleUiPorts.h"
#include "net/ports/EnemyPorts.h"
#include "net/ports/SkillPorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"
#include "net/room/BarrierHolds.h"
#include "net/room/PlayStartStep.h"

namespace Ovani {

using Engine::Debug;
namespace Ports = Network::Ports;
using Framework::Utility::ObjectPool::ObjectPoolManager;

namespace {

// The director's deck HP as the port gives it.
class DeckHpOf final : public BattlePorts::IDeckHp {
public:
    explicit DeckHpOf(const GameDeckHp& deck) : deck_(deck) {}
    int32_t CurrentDeckHp() const override { return deck_.DeckHp; }
    int32_t CurrentDeckHpMax() const override { return deck_.DeckHpMax; }

private:
    const GameDeckHp& deck_;
};

// A battle that cannot go on leaves as one whose load failed does, once.
class LeaveAsAFailedLoad final : public BattlePorts::IBattleCannotGoOn {
public:
    void CannotGoOn(const std::string& reason) override {
        if (reported_) return;
        reported_ = true;
        Battle::FailBattleLoad(reason);
    }

private:
    bool reported_ = false;
};

}  // namespace
using Framework::Utility::ObjectPool::PoolType;

namespace {

constexpr const char* kLoadFailedTitle = "エラー";
constexpr const char* kLoadFailedMessage = "バトルの読み込みに失敗しました";

template <class I>
I* Port(const Engine::Component& c) {
    return c.sceneObject()->world().Find<I>();
}

}  // namespace

GameManager::GameManager() {
    presentationAssetPaths[static_cast<int>(Presentation::ObjectRegistry)] =
        std::string(ObjectManager::kTemplateAddress) + ".prefab";
    presentationAssetPaths[static_cast<int>(Presentation::GameShot)] = "";
    // Every field object joins these hooks while it lives: room for a full field from the start,
    // so that the lists do not grow as each wave's objects arrive.
    constexpr size_t kFieldObjects = 256;
    auto& h = battleHooks;
    const auto reserve = [](auto&... hooks) { (hooks.Reserve(kFieldObjects), ...); };
    reserve(h.OnShotService, h.OnStartTeamSkill, h.OnUpdateTeamSkill, h.OnFinishTeamSkill, h.OnStartBulletTime,
            h.OnUpdateBulletTime, h.OnFinishBulletTime, h.OnStartBallReturn, h.OnUpdateBallReturn, h.OnFinishBallReturn,
            h.OnBeginDragEvent, h.OnDragEvent, h.OnEndDragEvent);
}

// What the deck HP asks of the director and the battle screen. The screen shows the numbers
// it is given; the gauge and its warning belong to the battle screen's own work.
class GameManager::DeckHpHost final : public GameDeckHp::Host {
public:
    explicit DeckHpHost(GameManager& director) : director_(director) {}
    bool isTutorialPlay() const override { return director_.isTutorialPlay_; }
    AttributeID CurrentCardAttribute() const override {
        auto* quest = Port<Ports::IQuestData>(director_);
        return quest ? quest->AttributeOfCard(director_.cardIndex_) : AttributeID::None;
    }
    bool IsEnemyAttackState() const override { return director_.currentState == GameStateID::EnemyAttack; }
    void InitHpGauge(int32_t, int32_t, int32_t) override {}
    void ShowHp(int32_t) override {}
    void StartWarning() override {
        if (auto* screen = Port<BattlePorts::ITurnStartScreen>(director_)) screen->StartScreenWarning();
    }
    void StopWarning() override {
        if (auto* screen = Port<BattlePorts::ITurnStartScreen>(director_)) screen->StopScreenWarning();
    }
    void CreatePenaltyNum(int32_t damage) override { Number(damage, InGameDamageCondition::Normal); }
    void CreateHealNum(int32_t heal) override { Number(heal, InGameDamageCondition::Heal); }
    void StartPenaltyLine() override {}
    void PlayDamageReaction(int32_t) override {}
    void SetComboCount(uint32_t, bool) override {}
    void ClearCombo() override {}
    bool isSafetyBarrier() const override { return director_.isSafetyBarrier; }
    int32_t TutorialProgress() const override { return 0; }
    // The quest's back-wall damage, read at the miss: a resumed battle has it as a new one does.
    int32_t BackWallDamage() const override {
        auto* quest = Port<BattlePorts::IOpeningQuestData>(director_);
        return quest ? quest->BackWallDamage() : 0;
    }
    // The crowd's groan at a back-line miss, from where the ball is.
    void PlayMissSound() override {
        constexpr SoundID kMissSound = SoundID(500012);
        BallManager* balls = BallManager::Instance();
        if (BallBaseController* ball = balls ? balls->CurrentBallController() : nullptr) {
            ball->PlayOneShotPan(kMissSound, 1.0f);
        } else {
            Battle::PlaySE(kMissSound, 1.0f);
        }
    }

private:
    void Number(int32_t value, InGameDamageCondition condition) const {
        if (auto* ui = Port<Ports::IBattleUI>(director_)) ui->CreateDamageNum(director_.lastBallPosition, value, condition);
    }
    GameManager& director_;
};

// What the enemy turn asks of the director. The enemy-attack camera and banner belong to the
// presentation; the banner is done at once until it comes.
class GameManager::EnemyAttackHost final : public GameEnemyAttack::Director {
public:
    explicit EnemyAttackHost(GameManager& director) : director_(director) {}
    int32_t DeckHp() const override { return director_.deckHp->DeckHp; }
    void SwitchEnemyAttackCamera() override { director_.SwitchEnemyAttackCamera(); }
    void PlayEnemyTurnSound() override { Battle::PlaySE(SoundID::se_phase_enemy_turn, 1.0f); }
    Engine::Task<void> ShowEnemyTurnInfoAsync() override { return Engine::CompletedTask(); }
    void UpdateCameraTarget() override { director_.UpdateCameraTarget(); }
    void UpdatePlacementObjectTurnEvent() override {
        if (auto* placements = Port<Ports::IPlacementObjectManager>(director_)) placements->UpdatePlacementObjectTurnEvent();
    }
    void CheckWaveRemainingTurn() override { director_.turnOrder->CheckWaveRemainingTurn(); }

private:
    GameManager& director_;
};

GameManager::~GameManager() = default;

GameManagerStatics& GameManager::statics() const { return sceneObject()->world().Get<GameManagerStatics>(); }

// --- creation and loading ----------------------------------------------------------------------

void GameManager::Awake() {
    SingletonComponent::Awake();
    Engine::World& world = sceneObject()->world();
    // Another member's play given here by its event begins at once, before the room's next event
    // runs, as it began on the turn player's client before what it sent from within it.
    world.Get<PlayStartStep>().beginGivenPlay = [this] {
        if (!isPlay_ || stateMachine.GetCurrentState() != GameStateID::PlayWait || IsMyTurn()) return;
        Play();
        RefreshCurrentState();
    };
    deckHpHost_ = std::make_unique<DeckHpHost>(*this);
    deckHp = std::make_unique<GameDeckHp>(world, *deckHpHost_);
    enemyAttackHost_ = std::make_unique<EnemyAttackHost>(*this);
    enemyAttack = std::make_unique<GameEnemyAttack>(world, *enemyAttackHost_);
    turnOrderHost_ = std::make_unique<TurnOrderHost>(*this);
    turnOrder = std::make_unique<GameTurnOrder>(
        world, *turnOrderHost_, GameTurnOrder::SharedFlags{isCheckNextTurn, isDecRemainingTurn, isTurnover, remainingTurnBefore},
        GameTurnOrder::Counters{playerTurnIndex_, cardIndex_, turnIndex, remainingTurn_, waveClearTimer, stageClearTimer,
                                IsClearTimerCountUp, IsTimeCount, waveClearTimerRemainder, limitTime});
    gameShotController = std::make_unique<GameShotController>();
    gameShotController->SetupTouchArea(Engine::Screen::width(), Engine::Screen::height());
    world.ProvideUnowned<Ports::IGameShotController>(gameShotController.get());
    gameShotController->OnBeginDragEvent += [this] { OnShotBeginDragEvent(); };
    gameShotController->OnDragEvent += [this](float angle, float length) { OnShotDragEvent(angle, length); };
    gameShotController->OnStationaryEvent += [this](float angle, float) {
        HideFloorPullInfo();
        gameShotController->Simulated(angle, gameShotController->SimulatedMode());
    };
    gameShotController->OnEndDragEvent += [this](float angle, float length, bool special) {
        OnShotEndDragEvent(angle, length, special);
    };
    gameShotController->OnCancelDragEvent += [this] { OnShotCancelDragEvent(); };
    WirePerformances();
    gameShotController->OnPlaySound += [](int32_t id) { Battle::PlaySE(static_cast<SoundID>(id), 1.0f); };
    // An aim past the limit takes the guide away on the turn player's client and on the others.
    gameShotController->guide.sendStopSimulated = [this] { AppNetworkManager::Of(sceneObject()->world()).ShotStopSimulated(); };
    specialShotParameter.onFull = [] { Battle::PlaySE(SoundID::se_sp_gauge_max, 1.0f); };
    world.ProvideUnowned<Ports::IBattleDirector>(this);
    world.ProvideUnowned<IBattleScene>(this);
    world.ProvideUnowned<BattlePorts::IEnemyDeathStage>(this);
    world.ProvideUnowned<BattlePorts::ISceneTone>(&scenePresentation);
    world.ProvideUnowned<BattlePorts::IPlayLifeStop>(this);
    world.Provide<BattlePorts::IDeckHp>(std::make_shared<DeckHpOf>(*deckHp));
    world.Provide<BattlePorts::IBattleCannotGoOn>(std::make_shared<LeaveAsAFailedLoad>());
    world.ProvideUnowned<BattlePorts::ISpecialMoveGauge>(this);
    world.ProvideUnowned<BattlePorts::IWaveRemainingTurn>(this);
    playerFlow_ = std::make_unique<Battle::GamePlayerFlow>(*this);
    playerFlow_->ProvideTo(world);
    world.Provide<BattlePorts::ISpecialBallAim>(std::make_shared<Battle::GameSpecialBallAim>(*this));
    cards_ = std::make_unique<Battle::BattleCards>(*this);
    world.ProvideUnowned<Battle::Ports::ICardBattle>(cards_.get());
    NameBattleLayers();
    creation_ = Create();
}

Engine::Task<void> GameManager::Create() {
    // The load boundary: whatever fails in the creation or the loading is reported here and
    // leaves the battle, so the frame loop is never left waiting for a battle that cannot start.
    try {
        statics().IsExit = false;
        statics().IsOk = false;
        isResourcesLoaded = false;
        isStartTakenUp_ = false;
        isDestroyed = false;
        turnEndHandler_ = Engine::Delegate<void()>([this] {
            if (auto* ui = Port<Ports::IBattleUI>(*this)) ui->HideSpecialShotCardGauge();
        });
        OnTurnEndEvent += turnEndHandler_;
        gameWaveController = GetComponent<GameWaveController>();
        if (!gameWaveController.get()) gameWaveController = sceneObject()->AddComponent<GameWaveController>();
        // With the quest's wave assets the waves are stepped with their records; without them
        // they are only counted.
        if (Port<BattlePorts::IQuestWaves>(*this)) {
            waveHost_ = std::make_unique<GameWaveHost>(*this);
            gameWaveController->SetHost(waveHost_.get());
        }
        auto* quest = Port<Ports::IQuestData>(*this);
        gameWaveController->Setup(quest ? quest->GameStartWaveId() : 0);
        if (auto* app = ApplicationManager::Instance()) {
            isVibration = app->GameSettings().IsVibration;
            isEasyPlayerMode = app->GameSettings().IsEasyPlayerMode;
        }
        questId = quest ? quest->QuestId() : 0;
        isTutorialPlay_ = quest && quest->IsTutorial();
        // A play suspend file from an unfinished battle: the Start state resumes instead of opening.
        isResumePlay = !isTutorialPlay_ && Battle::HasPlaySuspendFile(sceneObject()->world());
        RegisterStates();
        if (auto* sound = AppSoundManager::Instance()) sound->ClearTempoEvent();
        isTransfixCount = true;
        SetFrameRate(30);
        isWaveSetupFinished = false;
        isFirstServiceShot = false;
        co_await LoadResources();
    } catch (const std::exception& e) {
        ReportLoadFailure(e.what());
    }
}

void GameManager::AddLoadedSegment() {
    ++loadedSegments_;
    if (auto* common = CommonObject::Instance()) {
        common->LoadProgressOfGameManager =
            Engine::Mathf::Clamp01(static_cast<float>(loadedSegments_) / static_cast<float>(loadSegments_));
    }
}

Engine::Task<void> GameManager::LoadPresentation(int index) {
    const std::string& address = presentationAssetPaths[static_cast<size_t>(index)];
    if (!address.empty()) {
        auto* assets = AssetSystem::AssetManager::Instance();
        if (!assets) throw std::runtime_error("no asset manager to load " + address);
        // Only the template here: the objects are made together once every load is in
        // (MakePresentations), so which file comes first never orders their making.
        AssetSystem::HandlePtr handle = assets->LoadAsync<std::shared_ptr<Engine::PrefabAsset>>(address);
        co_await handle;
        auto prefab = handle->Error() == AssetSystem::ErrorCode::None ? handle->GetResult<std::shared_ptr<Engine::PrefabAsset>>()
                                                                       : nullptr;
        const std::string error = AssetSystem::ToString(handle->Error());
        handle->Dispose();
        if (!prefab) throw std::runtime_error("the template " + address + " did not load (" + error + ")");
        presentationTemplates_[static_cast<size_t>(index)] = std::move(prefab);
    }
    AddLoadedSegment();
}

void GameManager::MakePresentations() {
    // In the order of the list, after every template has come: the same creation order (and so
    // instance numbers, step and contact order) on every client however the loads ended.
    for (int i = 0; i < kPresentationCount; ++i) {
        std::shared_ptr<Engine::PrefabAsset> prefab = std::move(presentationTemplates_[static_cast<size_t>(i)]);
        if (!prefab) continue;
        Engine::SceneObject* made = Engine::Instantiate(prefab->templateAddress());
        if (!made) throw std::runtime_error("the template " + presentationAssetPaths[static_cast<size_t>(i)] + " did not build");
        presentationObjects[static_cast<size_t>(i)] = made;
        sceneObject()->world().Get<Engine::Coverage>().Note(Engine::Coverage::Family::Object,
                                                            PresentationName(static_cast<Presentation>(i)));
    }
}

Engine::Task<void> GameManager::LoadComboAttackRate() {
    deckHp->comboAttackRateController.reset();
    if (comboAttackRateTableAddress.empty()) co_return;
    auto* assets = AssetSystem::AssetManager::Instance();
    if (!assets) throw std::runtime_error("no asset manager to load " + comboAttackRateTableAddress);
    auto& factories = sceneObject()->world().Get<Engine::DataAssetFactories>();
    if (!factories.Find("ComboAttackRateTable")) RegisterComboAttackRateTable(factories);
    AssetSystem::HandlePtr handle = assets->LoadAsync<std::shared_ptr<ComboAttackRateTable>>(comboAttackRateTableAddress);
    co_await handle;
    auto table = handle->Error() == AssetSystem::ErrorCode::None ? handle->GetResult<std::shared_ptr<ComboAttackRateTable>>()
                                                                  : nullptr;
    const std::string error = AssetSystem::ToString(handle->Error());
    handle->Dispose();
    if (!table) throw std::runtime_error("the combo table " + comboAttackRateTableAddress + " did not load (" + error + ")");
    deckHp->comboAttackRateController.emplace(table->attackRateParams);
    deckHp->comboAttackRateController->Set(0);
}

Engine::Task<void> GameManager::LoadResources() {
    loadedSegments_ = 0;
    loadSegments_ = kLoadSegments;
    std::vector<Engine::Task<void>> loaders;
    loaders.reserve(kPresentationCount + 1);
    // The first wave's pools load beside the presentation objects (a resume loads its own wave).
    loaders.push_back(LoadFirstWavePools());
    for (int i = 0; i < kPresentationCount; ++i) loaders.push_back(LoadPresentation(i));
    co_await Engine::WhenAll(loaders);
    for (const auto& loader : loaders) loader.Result();  // a loader's failure fails the load
    MakePresentations();
    TakeUpWave();
    isStartTakenUp_ = true;
    Battle::WireShotGuide(*this);
    if (OnCompletedLoadResource) OnCompletedLoadResource();
    SetUpEventCamera();
    if (auto* audience = ClappingHands()) audience->OnGameManagerPrepared();
    Battle::UnionVorchStrike::Prepare(*this);
    isBossWarning = isBossOnlyAppear = isSilkHatOnlyAppear = false;
    isFirstEnemyAppear = true;
    gameStateController = std::make_unique<GameStateController>(this);
    co_await LoadComboAttackRate();
    while (GameManager::Instance() != this) co_await Engine::NextFrame();
    if (auto* ui = Port<Ports::IBattleUI>(*this)) co_await ui->Initialize();
    if (auto* common = CommonObject::Instance()) common->LoadProgressOfGameManager = 1.0f;
    GameInitialize();
    isResourcesLoaded = true;
    statics().IsOk = true;
}

void GameManager::ReportLoadFailure(const std::string& reason) {
    Debug::LogError("GameManager: the battle did not load: " + reason);
    statics().IsExit = true;
    auto leave = [] {
        if (auto* transition = TransitionManager::Instance()) transition->TransitionOutGameScene();
    };
    Engine::World& world = sceneObject()->world();
    if (auto* dialogs = world.Find<Ports::IRoomDialogs>()) {
        dialogs->CreateOkDialog(kLoadFailedTitle, kLoadFailedMessage, leave);
    } else if (auto* system = SystemDialogManager::Instance(); system && system->IsInitialized()) {
        system->CreateOkDialog(kLoadFailedTitle, kLoadFailedMessage, leave);
    } else {
        leave();
    }
}

void GameManager::GameInitialize() {
    remainingTurn_ = 0;
    playerTurnIndex_ = 0;
    cardIndex_ = 0;
    turnIndex = 0;
    Engine::World& world = sceneObject()->world();
    world.Get<WaveTurnStart>().turnIndex = 0;
    if (auto* cameras = world.Find<Ports::IGameCameraManager>()) cameras->UpdateFilterColor(filterColor);
    InitGauges();
    auto* ui = world.Find<Ports::IBattleUI>();
    auto* quest = world.Find<Ports::IQuestData>();
    if (ui) {
        ui->SetVisibleMainUI(false);
        ui->SetWaveCount(gameWaveController->WaveIndex + 1, quest ? quest->MaxQuestWave() : 1);
    }
    if (auto* bg = world.Find<Ports::IGameBackground>()) {
        bg->SetDamageWallPosition(damageWallPosition);
        bg->SetDamageWallSafeCount(1);
    }
    if (isTutorialPlay_ && ui) {
        ui->SetVisibleMainUI(false);
        ui->HideTransition();
    }
    ChangeState(GameStateID::Wait);
    RefreshCurrentState();
}

void GameManager::InitGauges() {
    // The union gauge and the special-shot gauges of the sizes the scene gives the director.
    unionVorchParameter.ChargeMaxNumber = std::max(unionVorchChargeNum, 0);
    unionVorchParameter.ChargeNumber = std::clamp(unionVorchParameter.ChargeNumber, 0, unionVorchParameter.ChargeMaxNumber);
    specialShotParameter.GaugeCount = std::max(specialShotGaugeCount, 0);
    specialShotParameter.GaugeChargeMaxNumber = std::max(specialShotGaugeChargeMaxNum, 0);
    specialShotParameter.ChargeMaxNumber = specialShotParameter.GaugeCount * specialShotParameter.GaugeChargeMaxNumber;
    specialShotParameter.ChargeNumber = std::clamp(specialShotParameter.ChargeNumber, 0, specialShotParameter.ChargeMaxNumber);
}

// --- the states --------------------------------------------------------------------------------

void GameManager::RegisterStates() {
    stateMachine.Add(GameStateID::Invalid, nullptr, nullptr, nullptr, nullptr);
    // The states the director handles itself; the others forward to their state objects.
    auto forward = [this](GameStateID id) {
        stateMachine.Add(
            id, [this, id] { gameStateController->Init(id); },
            [this, id](float dt) { gameStateController->Update(id, dt); }, nullptr,
            [this, id] { gameStateController->Exit(id); });
    };
    auto own = [this](GameStateID id, std::function<void()> enter, std::function<void(float)> update,
                      std::function<void()> exit) { stateMachine.Add(id, std::move(enter), std::move(update), nullptr, std::move(exit)); };
    for (int32_t i = 1; i <= 34; ++i) {
        const auto id = static_cast<GameStateID>(i);
        switch (id) {
            case GameStateID::Wait:
                own(id, [this] { InitWait(); }, [this](float dt) { UpdateWait(dt); }, [this] { ExitWait(); });
                break;
            case GameStateID::ServiceShot:
                stateMachine.Add(
                    id, [this] { gameStateController->Init(GameStateID::ServiceShot); },
                    [this](float dt) { gameStateController->Update(GameStateID::ServiceShot, dt); }, nullptr,
                    [this] {
                        gameStateController->Exit(GameStateID::ServiceShot);
                        isResumePlay = false;
                    });
                break;
            case GameStateID::Turnover:
                stateMachine.Add(
                    id,
                    [this] {
                        gameStateController->Init(GameStateID::Turnover);
                        // The turn player takes the skill panels off the field.
                        if (IsMyTurn()) {
                            if (auto* items = Port<Ports::IItemManager>(*this)) items->RemoveSkillItemAll();
                        }
                    },
                    [this](float dt) { gameStateController->Update(GameStateID::Turnover, dt); }, nullptr,
                    [this] { gameStateController->Exit(GameStateID::Turnover); });
                break;
            case GameStateID::UnionVorchPerformance:
                stateMachine.Add(
                    id,
                    [this] {
                        gameStateController->Init(GameStateID::UnionVorchPerformance);
                        battleHooks.OnStartTeamSkill.Invoke();
                    },
                    [this](float dt) {
                        gameStateController->Update(GameStateID::UnionVorchPerformance, dt);
                        battleHooks.OnUpdateTeamSkill.Invoke(dt);
                    },
                    nullptr,
                    [this] {
                        gameStateController->Exit(GameStateID::UnionVorchPerformance);
                        battleHooks.OnFinishTeamSkill.Invoke();
                    });
                break;
            case GameStateID::BallReturn:
                stateMachine.Add(
                    id,
                    [this] {
                        gameStateController->Init(GameStateID::BallReturn);
                        battleHooks.OnStartBallReturn.Invoke();
                    },
                    [this](float dt) {
                        gameStateController->Update(GameStateID::BallReturn, dt);
                        battleHooks.OnUpdateBallReturn.Invoke(dt);
                    },
                    nullptr,
                    [this] {
                        gameStateController->Exit(GameStateID::BallReturn);
                        battleHooks.OnFinishBallReturn.Invoke();
                    });
                break;
            case GameStateID::ReturnShotEvent:
                stateMachine.Add(
                    id,
                    [this] {
                        gameStateController->Init(GameStateID::ReturnShotEvent);
                        battleHooks.OnStartBulletTime.Invoke();
                    },
                    [this](float dt) {
                        gameStateController->Update(GameStateID::ReturnShotEvent, dt);
                        battleHooks.OnUpdateBulletTime.Invoke(dt);
                    },
                    nullptr,
                    [this] {
                        gameStateController->Exit(GameStateID::ReturnShotEvent);
                        battleHooks.OnFinishBulletTime.Invoke();
                    });
                break;
            case GameStateID::Play:
                own(id, [this] { InitPlay(); }, [this](float dt) { UpdatePlay(dt); }, [this] { ExitPlay(); });
                break;
            case GameStateID::EnemyAttack:
                own(id, [this] { InitEnemyAttack(); }, [this](float dt) { enemyAttack->Update(dt); },
                    [this] { ExitEnemyAttack(); });
                break;
            // The director's own states, whose work comes with the turn and the flow (the
            // wave-clear pause has its state object).
            case GameStateID::Tutorial: own(id, nullptr, nullptr, nullptr); break;
            case GameStateID::EnemyAppear:
                own(id, [this] { InitEnemyAppear(); }, [this](float dt) { UpdateEnemyAppear(dt); }, [this] { ExitEnemyAppear(); });
                break;
            case GameStateID::EnemyActiveSkillTriggerSign:
                own(id, [this] { InitEnemyActiveSkillTriggerSign(); }, [this](float dt) { UpdateEnemyActiveSkillTriggerSign(dt); },
                    [this] { ExitEnemyActiveSkillTriggerSign(); });
                break;
            case GameStateID::TurnAnnounce:
                own(id, [this] { InitTurnAnnounce(); }, [this](float dt) { UpdateTurnAnnounce(dt); }, nullptr);
                break;
            case GameStateID::WaitNextTurn:
                own(id, [this] { InitWaitNextTurn(); }, [this](float) { UpdateWaitNextTurn(); }, [this] { ExitWaitNextTurn(); });
                break;
            case GameStateID::Resume:
                own(id, [this] { Battle::InitResume(*this); }, [this](float dt) { Battle::UpdateResume(*this, dt); },
                    [this] { Battle::ExitResume(*this); });
                break;
            default: forward(id); break;
        }
    }
}

void GameManager::InitEnemyAttack() {
    Engine::World& world = sceneObject()->world();
    auto* enemies = world.Find<BattlePorts::IEnemyTurnAttacks>();
    // The enemies' obstacles count this turn first: one on its last turn leaves now.
    if (enemies) enemies->UpdateDecreaseObstacleLifeTurn();
    isPlay_ = false;
    enemyAttack->Init();
    if (auto* players = PlayerManager::Instance()) {
        if (PlayerBaseController* me = players->MyPlayerController()) me->transform()->set_rotation(Engine::Quaternion::identity());
    }
    if (enemies) enemies->NotifyGameStateInitEnemyAttack();
    if (auto* ui = world.Find<Ports::IBattleUI>()) ui->SetVisibleCurrentPositionDispEnableSkill(false);
}

void GameManager::ExitEnemyAttack() {
    if (auto* players = PlayerManager::Instance()) players->PlayerVoiceDamageResetAll();
    SwitchGameCamera();
    deckHp->InitDecDeckHpUIDispParam();
    enemyAttack->Exit();
}

void GameManager::SwitchGameCamera() {
    Engine::World& world = sceneObject()->world();
    if (auto* ui = world.Find<Ports::IBattleUI>()) ui->SetVisibleForGameCameraUI(true);
    if (auto* cameras = world.Find<BattlePorts::IBattleCameras>()) cameras->SwitchGameCamera();
}

void GameManager::InitWait() {
    isWaveClear = false;
    isHostOK = false;
    isPlay_ = false;
    isPlayerShot = true;
    AppNetworkManager::Of(sceneObject()->world()).StartWaitingState(GameStateID::Wait);
    if (auto* cameras = Port<BattlePorts::IOpeningCameras>(*this)) cameras->SetCameraUpdates(false);
}

void GameManager::InitTurnAnnounce() {
    Engine::World& world = sceneObject()->world();
    // The shot is aimed through the game camera, framing the field as it is now.
    if (auto* cameras = world.Find<BattlePorts::IBattleCameras>()) {
        cameras->SwitchGameCamera();
    }
    UpdateCameraTarget();
    // After a return shot or a union vorch the same turn goes on: nothing to announce.
    if (isAfterUnionVorch_ || isAfterReturnShot_) return;
    auto* screen = world.Find<BattlePorts::ITurnAnnounceScreen>();
    if (!screen) return;
    AppNetworkManager& room = AppNetworkManager::Of(world);
    std::vector<std::string> ids;
    std::string name;
    if (auto* order = world.Find<Ports::IBattleOrder>()) {
        const auto& list = order->OrderList();
        for (const auto& p : list) ids.push_back(p.UserId);
        if (playerTurnIndex_ >= 0 && static_cast<size_t>(playerTurnIndex_) < list.size()) {
            name = list[static_cast<size_t>(playerTurnIndex_)].UserName;
        }
    }
    const int32_t turns =
        room.IsMultiplay()
            ? GameTurnOrder::RemainingTurns(playerTurnIndex_, static_cast<int32_t>(room.Players().size()), ids, room.selfPlayer().UserId)
            : 0;
    screen->ShowTurnOrderPanel(name, cardIndex_, turns);
}

void GameManager::UpdateTurnAnnounce(float /*deltaTime*/) {
    auto* screen = Port<BattlePorts::ITurnAnnounceScreen>(*this);
    if (screen && screen->IsShowingTurnOrderPanel()) return;
    GoShot();
}

void GameManager::InitGameStart(bool isPause, bool isResume) {
    Engine::World& world = sceneObject()->world();
    isPlay_ = false;
    if (!isResume) WaveStartCamera(isPause);
    auto* players = world.Find<BattlePorts::IOpeningPlayers>();
    if (players) players->InitGameStart(playerTurnIndex_, isPause);
    isDispSpecialShotPerformance = false;
    isFinishPlayerChange = false;
    turnOrder->isLastminute = false;
    Engine::Time::set_timeScale(1.0f);
    if (players) players->SetCurrentPlayer(playerTurnIndex_);
    if (auto* screen = world.Find<BattlePorts::IOpeningScreen>()) screen->SetVisibleStampListButton(IsMulti());
    isFirstSpecialShot = false;
    isMovePlayerDefaultPosition = false;
    // A resume right after a return shot keeps the character where the return left it.
    if (!(isResume && isAfterReturnShot_)) MovePlayerDefaultPosition();
    isCheckShot = false;
    isFinishPlayerChange = true;
    if (players) players->HideOtherPlayers();
    if (auto* cameras = world.Find<BattlePorts::IOpeningCameras>()) cameras->SetCameraUpdates(true);
    if (auto* screen = world.Find<BattlePorts::ITurnStartScreen>()) screen->HidePlayerChangePanel();
    if (auto* line = world.Find<BattlePorts::IStageGuideLine>()) line->BeginGuideLine();
}

void GameManager::MovePlayerDefaultPosition() {
    if (isMovePlayerDefaultPosition) return;
    isMovePlayerDefaultPosition = true;
    if (auto* players = Port<BattlePorts::IOpeningPlayers>(*this)) players->MoveMyPlayerToDefaultPosition();
}

void GameManager::UnPauseGameStart() {
    if (auto* players = Port<BattlePorts::IOpeningPlayers>(*this)) players->PlayMyPlayerAppear();
    if (auto* cameras = Port<BattlePorts::IBattleCameras>(*this)) cameras->SetWaveStartCameraPause(false);
}

void GameManager::GameStart() {
    if (isTutorialPlay_) {
        Tutorial();
    } else {
        CreateTurnBall();
        ChangeState(GameStateID::DispInformation);
    }
    if (auto* ui = Port<Ports::IBattleUI>(*this)) ui->SetVisibleMainUI(true);
}

void GameManager::CreateTurnBall() {
    // A life of 0 gives the ball its card's ball time.
    CreateBalls(0.0f, 0, 0.0f, 0.0f, 0);
}

void GameManager::UpdateWait(float /*deltaTime*/) {
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    if (!room.IsWaitingStateReady(GameStateID::Wait)) return;
    room.EndWaitingState(GameStateID::Wait);
    room.OnLoadingEnd();
    // Only now, with every member here, can a client act as the host.
    isHostOK = true;
    ChangeState(GameStateID::Start);
}

void GameManager::ChangeState(GameStateID id) {
    nextState = id;
    OnChangeState.Invoke(id);
    stateMachine.SetState(id);
    sceneObject()->world().Get<Engine::Coverage>().Note(Engine::Coverage::Family::State, GameStateName(id));
}

void GameManager::GuardedChange(GameStateID id) {
    if (stateMachine.GetCurrentState() == id) return;
    ChangeState(id);
}

bool GameManager::IsGameState(std::initializer_list<GameStateID> ids) const {
    for (GameStateID id : ids) {
        if (currentState == id) return true;
    }
    return false;
}

void GameManager::CheckShot() {
    // The judge guide comes back for the shot (a cleared wave hid it).
    SetVisibleJudgeGuide(true);
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    if (!room.IsMultiplay()) {
        if (isTutorialPlay_) {
            Tutorial();
        } else {
            GoShot();
        }
        return;
    }
    if (IsMyTurn()) room.TurnAnnounce();
}

void GameManager::PlayWait() {
    // The turn player's release can reach a client still showing the turn's announcement: that
    // client takes its serve first, as the others did, so that its enemies walk again for the
    // play (they stand from the last play's end until the serve) and its balls start unpaused.
    if (stateMachine.GetCurrentState() == GameStateID::TurnAnnounce) GoShot();
    ChangeState(GameStateID::PlayWait);
}

void GameManager::GoShot() {
    // Whatever paused the balls before the serve is over: the count starts again from nothing.
    if (auto* balls = BallManager::Instance()) {
        balls->ResetPaused();
        balls->SetBallLayerAll("Ball");
    }
    ChangeState(IsMyTurn() ? GameStateID::ServiceShot : GameStateID::ServiceShotWait);
    // The turn's serve: a battle killed from here on resumes in it (the shot after a return shot
    // or the union vorch has its turn's snapshot already).
    if (!isAfterReturnShot_ && !isAfterUnionVorch_) Battle::SavePlaySnapshot(*this);
}

void GameManager::WaitWaveResult(const Engine::Vector3& position) {
    // The wave counts as cleared, and the marker stands where the ball was, before the state's
    // entry celebrates it and snapshots it.
    WaveClear();
    lastBallPosition = position;
    if (!isTutorialPlay_) {
        MoveLastBallPositionItemActiveAndPosition(position);
    } else {
        if (auto* screen = Port<BattlePorts::IWaveClearScreen>(*this)) screen->HideTutorialPlayGuide();
        // The tutorial brings the marker in only with its fourth wave.
        if (waveIndex() == 3) MoveLastBallPositionItemActiveAndPosition(position);
    }
    ChangeState(GameStateID::WaitWaveResult);
    isPlay_ = false;
    Engine::Time::set_timeScale(1.0f);
}

void GameManager::WaveResult(int32_t waveTimer, int32_t stageTimer) {
    waveClearTimer = waveTimer;
    stageClearTimer = stageTimer;
    isPlay_ = false;
    // The cleared wave's combo and touches do not carry into the next turn.
    deckHp->ResetComboCount();
    if (auto* touch = Framework::Touch::TouchManager::Instance()) touch->Clear();
    isPlayerShot = false;
    StopFormationUpdates();
    IncTurnIndex();
    sceneObject()->world().Get<WaveTurnStart>().turnIndex = turnIndex;
    // On the device that now has the turn (the removal reaches the whole room).
    ClearBall();
    deckHp->InitDecDeckHpUIDispParam();
    CheckPlayerChange(true);
    isCheckNextTurn = false;
    ReturnBGM();
    Engine::Time::set_timeScale(1.0f);
}

void GameManager::IncTurnIndex() { turnOrder->IncTurnIndex(); }

int32_t GameManager::DecWaveRemainingTurn(int32_t dec) {
    waveTurnsTaken += dec;
    return turnOrder->DecWaveRemainingTurn(dec);
}

void GameManager::StopFormationUpdates() {
    if (auto* formations = Port<Ports::IEnemyPositionManager>(*this)) formations->StopUpdate();
}

void GameManager::ResetSS() {
    // A special shot chosen for a ball that is no longer in flight goes back to the normal ball.
    if (gameShotController && gameShotController->isSpecialShot() && IsResetSpecailShot()) {
        gameShotController->SetupSpecialShot(Battle::SpecialShotChoice{});
    }
}

void GameManager::SetPlayerChangeTouchSE(bool isNotTouch) {
    if (auto* event = sceneObject()->world().Find<BattlePorts::IPlayerChangeEvent>()) event->SetPlayerChangeTouchSE(isNotTouch);
}

void GameManager::CheckPlayerChange(bool bDispResult) {
    isDecRemainingTurn = false;
    isSkillPerformance = false;
    // The turn's bullets go with it, removed once for the room.
    if (IsHost()) {
        if (auto* bullets = Port<Ports::IBulletManager>(*this)) bullets->RemoveAll(true);
    }
    if (isWaveClear) {
        if (IsMyTurn()) itemNextState = GameStateID::PlayerChange;
        waveResultBallPosition = lastBallPosition;
        ItemNextPosition(lastBallPosition);
        return;
    }
    isDispResult = bDispResult;
    isPlay_ = false;
    turnOrder->isLastminute = false;
    ChangeState(GameStateID::PlayerChange);
}

void GameManager::NextTurn(bool /*isShowWaveResult*/) {
    deckHp->ResetComboCount();
    IncTurnIndex();
    CheckPlayerChange(true);
}

void GameManager::InitWaitNextTurn() {
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    // The others take the turn player's wave clock before the turn passes.
    if (IsMyTurn()) room.WaveTime(waveClearTimer);
    room.StartWaitingState(GameStateID::WaitNextTurn);
}

void GameManager::UpdateWaitNextTurn() {
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    if (!room.IsWaitingStateReady(GameStateID::WaitNextTurn)) return;
    room.EndWaitingState(GameStateID::WaitNextTurn);
    NextTurn(true);
}

void GameManager::ExitWaitNextTurn() {
    AppNetworkManager::Of(sceneObject()->world()).EndWaitingState(GameStateID::WaitNextTurn);
    if (auto* enemies = sceneObject()->world().Find<BattlePorts::IEnemyTurnAttacks>()) enemies->NotifyGameStateExitWaitNextTurn();
}

void GameManager::WaveClear() {
    isPlay_ = false;
    isWaveClear = true;
    // A sign of the cleared wave's enemies has nothing left to show.
    ClearEnemyActiveSkillTriggerSign();
    Battle::PlayBgs(SoundID::bgs_stadium_aud_wave_clear, 1.0f);
}

void GameManager::ItemNextPosition(const Engine::Vector3& position) {
    lastBallPosition = position;
    ChangeState(GameStateID::ItemNextPosition);
}

void GameManager::ExitItemNextPosition(GameStateID next) {
    if (next == GameStateID::PlayerChange) {
        isDispResult = true;
        isPlay_ = false;
    } else if (next == GameStateID::Turnover) {
        if (auto* balls = BallManager::Instance()) balls->DestroyAll();
    } else if (next != GameStateID::EnemyAttack) {
        return;  // the item move ends only in these three
    }
    ChangeState(next);
}

void GameManager::CheckNextTurn(const Engine::Vector3& position) {
    lastBallPosition = position;
    turnOrder->CheckNextTurn(position);
}

void GameManager::ContinueYes(bool isResume) {
    Battle::PlaySE(SoundID::se_continue, 1.0f);
    StopFormationUpdates();
    deckHp->DeckHp = deckHp->DeckHpMax;
    deckHp->UpdateDeckHpUI();
    specialShotParameter.Max();
    deckHp->ResetComboCount();
    // A continue resumed from a snapshot was counted when it was first accepted. The count is
    // saved in the background: the battle goes on whatever the save does.
    if (!isResume) {
        auto& user = Utility::UserDataManager::Instance();
        user.SetAndSaveContinueCount(user.ContinueCount() + 1, false).Forget("[Battle] continue count");
    }
    ChangeState(GameStateID::ContinueYes);
}

// --- the shot --------------------------------------------------------------------------------

void GameManager::ShowFloorPullInfo() {
    BallManager* balls = BallManager::Instance();
    infoServiceShot.view = Port<BattlePorts::IServiceShotHintView>(*this);
    infoServiceShot.Show(isTutorialPlay_, balls ? balls->CurrentLife() : 0, pullFloorPosition);
}

void GameManager::OnShotBeginDragEvent() {
    shotPower = 0.0f;
    shotDragAngle = 0.0f;
    HideFloorPullInfo();
    Battle::ShotAimPose::TakeAim();
    CreateBallGenerate();
    if (auto* balls = BallManager::Instance()) balls->SetNextDispScaleRateAll(1.0f, 0.5f);
    if (auto* ui = Port<Ports::IBattleUI>(*this)) {
        ui->HideTurnInfo();
        ui->SetVisibleEnemySkillInfo(false);
    }
    if (IsMyTurn()) AppNetworkManager::Of(sceneObject()->world()).BallDispScale(1.0f, 0.5f);
}

void GameManager::OnShotDragEvent(float angle, float length) {
    auto& shot = *gameShotController;
    AppNetworkManager::Of(sceneObject()->world())
        .ShotSimulated(angle, length, static_cast<int32_t>(shot.SimulatedMode()), shot.PullLengthRate());
    ShotDragEvent(angle);
    shot.Simulated(angle, shot.SimulatedMode());
}

void GameManager::ShotDragEvent(float angle) {
    shotDragAngle = angle;
    ShotAngle = -(angle + 180.0f);
    Battle::ShotAimPose::PoseTurnPlayer(*gameShotController, angle);
}

void GameManager::OnShotEndDragEvent(float angle, float /*length*/, bool isSpecialShot) {
    ShotAngle = -(angle + 180.0f);
    BallManager* balls = BallManager::Instance();
    auto& room = AppNetworkManager::Of(sceneObject()->world());
    if (isAfterReturnShot_ || gameShotController->isShotTransfix) {
        // A just-hit shot leaves at the Just speed.
        shotPower = balls ? balls->justSpeed : 16.0f;
        if (auto* cameras = Port<BattlePorts::ITurnCameras>(*this)) cameras->ShakeGameCamera();
        if (!isSpecialShot) BallBaseController::CreateVorchFloor(sceneObject()->world());
        if (IsMyTurn()) room.InitShotAll();
    } else {
        shotPower = balls ? balls->initBallSpeed : 0.5f;
    }
    // A special shot leaves after its performance, unless its move already runs.
    BallBaseController* current = balls ? balls->CurrentBallController() : nullptr;
    if (IsMyTurn() && (!isSpecialShot || (current && current->IsSpecialMoveActive()))) {
        room.ExitShot(ShotAngle, shotPower, 20004, false);
    }
    HideFloorPullInfo();
    SetupShot(isSpecialShot);
}

void GameManager::OnShotCancelDragEvent() {
    shotPower = 0.0f;
    if (auto* balls = BallManager::Instance()) balls->SetNextDispScaleRateAll(0.0f, 0.0f);
    if (auto* ui = Port<Ports::IBattleUI>(*this)) {
        if (!isAfterReturnShot_ && !isAfterUnionVorch_) ui->ShowTurnInfo(true);
        ui->SetVisibleEnemySkillInfo(true);
    }
    if (IsMyTurn()) AppNetworkManager::Of(sceneObject()->world()).BallDispScale(0.0f, 0.0f);
    // The aim stays locked until the floor hint unlocks it again.
    ShowFloorPullInfo();
    gameShotController->isActive = false;
    Battle::ShotAimPose::CancelAim();
    gameShotController->StopSimulated();
    StopEffectBallGenerate();
}

void GameManager::CreateBallGenerate() {
    BallManager* balls = BallManager::Instance();
    BallBaseController* current = balls ? balls->CurrentBallController() : nullptr;
    if (!current) return;
    StopEffectBallGenerate();
    if (auto* effects = Port<Ports::IEffectManager>(*this)) {
        const Engine::Vector3 centre = current->sphere.get() ? current->sphere->transform()->position() : current->position();
        effectItemBallGenerate = effects->Create(EffectIDs::BallGenerate, centre, Engine::Vector3(), Engine::Vector3::one(),
                                                 "TransparentFX");
    }
    current->PlayOneShot(current->BuildSoundId());
}

void GameManager::StopEffectBallGenerate() {
    if (!effectItemBallGenerate) return;
    effectItemBallGenerate->Stop();
    effectItemBallGenerate = nullptr;
}

void GameManager::UpdateEffectBallGenerate() {
    if (effectItemBallGenerate && effectItemBallGenerate->isStop()) StopEffectBallGenerate();
}

void GameManager::SetupShot(bool isSpecialShot) {
    Battle::ShotAimPose::SetUpShot(isSpecialShot);
    if (isSpecialShot) {
        if (auto* ui = Port<Ports::IBattleUI>(*this)) ui->SetCurrentPositionSpecialShotCardIcon(true);
        isFirstSpecialShot = true;
    }
    gameShotController->StopSimulated();
    StopEffectBallGenerate();
    BallManager* balls = BallManager::Instance();
    BallBaseController* current = balls ? balls->CurrentBallController() : nullptr;
    if (current && current->objectID == ObjectIDs::Ball_NapalmBall) {
        // The napalm ball is lobbed, not rolled: after its performance it jumps and the card's
        // special-move cost is spent; the play button takes no press while it flies.
        // (Its cost was paid as its performance began.)
        if (isDispSpecialShotPerformance) current->Jump();
        if (auto* ui = Port<Ports::IBattleUI>(*this)) ui->SetInteractablePlayButtonUI(false);
    } else if (balls) {
        // The released shot sets the turn's balls moving; entering Play gives them the aim and speed.
        for (BallBaseController* ball : balls->ControlBallsNow()) ball->Move();
    }
    gameShotController->isActive = false;
    // The release is felt by the hand that made it.
    if (IsMyTurn()) Vibrate(kVibrationSingleMedium);
    // The skills that rode on the last shot's ball start again on this one, once.
    if (balls) {
        balls->ExecSkill();
        balls->ClearSkill();
    }
}

void GameManager::Vibrate(int32_t vibrationType) {
    if (!isVibration) return;
    if (auto* haptics = Port<BattlePorts::ITurnHaptics>(*this)) haptics->Vibrate(vibrationType);
}

void GameManager::PlayBallParameter() {
    if (!IsMyTurn()) return;
    BallManager* balls = BallManager::Instance();
    if (!balls) return;
    for (BallBaseController* ball : balls->ControlBallsNow()) {
        ball->set_judgeID(JudgeID::Invalid);
        if (ball->objectID != ObjectIDs::Ball_CuttingIronSword) ball->speedPower = shotPower;
        ball->transform()->set_eulerAngles(Engine::Vector3(0.0f, 180.0f - ShotAngle, 0.0f));
        // The aim leaves from rest: the step the ball worked out before it (facing wherever its
        // last flight left it, pushed by whatever it rests against) is no part of this shot.
        ball->speed = Engine::Vector3();
        ball->Bound(JudgeID::Invalid);
        ball->CalcSpeedPower();
        ball->SendBallInfo();
    }
    balls->InitShotAll();
}

void GameManager::InitPlay() {
    isActiveSkillHolding_ = false;
    activeSkillWaited_ = 0.0f;
    if (isSkillPerformance) {
        isSkillPerformance = false;
        return;
    }
    BallManager* balls = BallManager::Instance();
    playHadBall_ = balls && balls->ControlBallCount() > 0;
    turnOrder->BeginTurnBall();
    PlayBallParameter();
    specialShotRecovery.Reset();
    Engine::World& world = sceneObject()->world();
    if (auto* enemies = world.Find<BattlePorts::IEnemyPlay>()) enemies->NotifyGameStateInitPlay();
    if (auto* guide = world.Find<Battle::Ports::IPlayerControlGuide>()) guide->SetVisiblePlayerControlGuide(true);
    if (IsMyTurn()) {
        if (auto* screen = world.Find<BattlePorts::IWaveClearScreen>()) screen->SetPlayerListShotMode(true);
    }
    // The shot has gone on every client, not only on the one that launched it: the item
    // appearance after it takes the same path, and waits at the same barriers, everywhere.
    if (balls) balls->isFastShot = true;
}

void GameManager::ExitPlay() {
    FlushRecoverSpecialShot();
    isPlay_ = false;
    Engine::World& world = sceneObject()->world();
    if (auto* ui = world.Find<Ports::IBattleUI>()) ui->SetInteractablePlayButtonUI(false);
    if (auto* guide = world.Find<Battle::Ports::IPlayerControlGuide>()) guide->SetVisiblePlayerControlGuide(false);
    if (IsMyTurn()) {
        if (auto* screen = world.Find<BattlePorts::IWaveClearScreen>()) screen->SetPlayerListShotMode(false);
    }
    // The enemies stand from here until the next service shot lets them walk again.
    if (auto* enemies = world.Find<BattlePorts::IEnemyPlay>()) {
        enemies->NotifyGameStateExitPlay();
        enemies->SetMovePausedAll(true);
    }
    if (auto* skills = world.Find<Ports::ISkillManager>()) skills->ClearQue();
}

void GameManager::UpdatePlay(float deltaTime) {
    scenePresentation.eventCamera.UpdateLayerSelectiveEventCamera();
    if (isUpdateCameraTarget) {
        UpdateCameraTarget();
        isUpdateCameraTarget = false;
        sceneObject()->world().Get<Engine::Coverage>().Note(Engine::Coverage::Family::Piece, "CameraTargetOfBallInPlay");
    }
    UpdateRecoverSpecialShot(deltaTime);
    isActiveSkillHolding_ = UpdateActiveSkillHold(deltaTime);
    // The turn player's client reports the end of the ball once; every client then moves the
    // last-ball item on.
    if (IsMyTurn()) turnOrder->UpdateBall();
    if (!isCheckNextTurn) return;
    // The report comes from a client whose skill has ended; this one may still be running its
    // own copy of it, a frame or two behind. It waits for that here, before the barrier of the
    // item placement, so every client leaves play with the skill done.
    if (isActiveSkillHolding_) return;
    turnOrder->ClearCheckNextTurn();
    ChangeState(GameStateID::WaitItemNextPosition);
    if (auto* ui = Port<Ports::IBattleUI>(*this)) ui->SetCurrentPositionSpecialShotCardIcon(false);
}

bool GameManager::UpdateActiveSkillHold(float deltaTime) {
    Engine::World& world = sceneObject()->world();
    const auto* enemies = world.Find<BattlePorts::IEnemyPlay>();
    if (!enemies || !enemies->CheckProcessingActiveSkill()) {
        activeSkillWaited_ = 0.0f;
        return false;
    }
    // Already given up on this mark: it no longer holds play.
    if (activeSkillWaited_ >= activeSkillWaitTimeOut) return false;
    activeSkillWaited_ += deltaTime;
    if (activeSkillWaited_ < activeSkillWaitTimeOut) {
        world.Get<Engine::Coverage>().Note(Engine::Coverage::Family::Piece, "PlayHeldByEnemyActiveSkill");
        return true;
    }
    Engine::Debug::LogError(fmt::format("GameManager: an enemy active skill is still running after {:.1f} s of play; the turn goes on",
                                        activeSkillWaited_));
    return false;
}

void GameManager::RecvSpecialMoveEnd() {
    if (auto* cards = Battle::CardManager::Instance()) cards->EmptySpecialMoveGauge();
    if (auto* ui = Port<Ports::IBattleUI>(*this)) ui->SetCurrentPositionSpecialShotCardIcon(false);
}

void GameManager::ClearBall() {
    if (auto* balls = BallManager::Instance()) balls->DestroyAll();
}

void GameManager::BuzzerBeater(bool /*isAlready*/) {
    ++buzzerBeaterCount;
    if (auto* ui = Port<Ports::IBattleUI>(*this)) ui->SetInteractablePlayButtonUI(false);
}

int32_t GameManager::waveIndex() const { return gameWaveController.get() ? gameWaveController->WaveIndex : 0; }

bool GameManager::isFinalWave() const {
    auto* quest = Port<Ports::IQuestData>(*this);
    return quest && gameWaveController.get() && gameWaveController->WaveIndex + 1 >= quest->MaxQuestWave();
}

// --- turn ownership ----------------------------------------------------------------------------

bool GameManager::IsMyTurn() const { return AppNetworkManager::Of(sceneObject()->world()).IsMyTurn(); }

bool GameManager::IsHost() const { return AppNetworkManager::Of(sceneObject()->world()).IsHost() && isHostOK; }

bool GameManager::IsMulti() const { return AppNetworkManager::Of(sceneObject()->world()).IsMultiplay(); }

// --- the field ---------------------------------------------------------------------------------

void GameManager::PauseAll() {
    Engine::World& world = sceneObject()->world();
    for (ObjectTypeID type : {ObjectTypeID::Enemy, ObjectTypeID::Placement}) {
        if (auto* m = ObjectTypeManagers::Get(world, type)) m->PausedAll();
    }
    if (auto* balls = BallManager::Instance()) {
        balls->PausedAll();
        balls->SetBallLayerAll("SkillEvent");
    }
    if (auto* formations = world.Find<Ports::IEnemyPositionManager>()) formations->set_IsClearTargetOnlyUpdate(true);
}

void GameManager::BeginGetSkillItem(Network::Ports::IItem* item) {
    namespace Show = Battle::PerformancePresentation;
    Battle::SkillItemPickup::Hooks& h = skillItemPickup.hooks;
    if (!h.sendFinish) {
        skillItemPickup.getItemTime = getItemTime;
        skillItemPickup.getItemFadeAlpha = getItemFadeAlpha;
        h.lift = [this](Network::Ports::IItem* taken) { Show::SkillItemPickupLift(*this, taken); };
        h.startTone = [this](float from, float to, float seconds) { scenePresentation.InitBGTone(from, to, seconds, false); };
        h.freezeField = [this](Network::Ports::IItem* taken) { Show::SkillItemPickupFreeze(*this, taken); };
        h.present = [this] { Show::SkillItemPickupPresent(*this); };
        h.follow = [this] { Show::SkillItemPickupFollow(*this); };
        h.releaseField = [this] { Show::SkillItemPickupRelease(*this); };
        h.restoreScreen = [this] { Show::SkillItemPickupRestoreScreen(*this); };
        h.sendFadeFinish = [this] { AppNetworkManager::Of(sceneObject()->world()).GetSkillItemFadeFinish(); };
        h.sendFinish = [this] { AppNetworkManager::Of(sceneObject()->world()).GetSkillItemFinish(); };
    }
    skillItemPickup.BeginGetSkillItem(item);
}

void GameManager::TutorialNextStep() {
    if (auto* script = sceneObject()->world().Find<Battle::TutorialScriptStandIn>()) script->NextStep();
}

void GameManager::IncTutorialReturnCount(bool isFlick) {
    Battle::TutorialHooks::IncTutorialReturnCount(sceneObject()->world().Find<Battle::TutorialScriptStandIn>(), isFlick);
}

void GameManager::TutorialEntryEnemyFromGroupIndex() {
    Battle::TutorialHooks::TutorialEntryEnemyFromGroupIndex(sceneObject()->world().Find<Battle::TutorialScriptStandIn>(),
                                                            isTutorialPlay_);
}

void GameManager::UnPauseAll() {
    Engine::World& world = sceneObject()->world();
    for (ObjectTypeID type : {ObjectTypeID::Enemy, ObjectTypeID::Placement}) {
        if (auto* m = ObjectTypeManagers::Get(world, type)) m->UnPausedAll();
    }
    // The balls stay paused: their callers resume them when they need to.
    if (auto* balls = BallManager::Instance()) balls->SetBallLayerAll("Ball");
    if (auto* formations = world.Find<Ports::IEnemyPositionManager>()) formations->set_IsClearTargetOnlyUpdate(false);
}

Engine::SceneObject* GameManager::LaserWall() {
    if (!laserWall_.get()) laserWall_ = Engine::SceneObject::FindWithTag("LaserWall");
    return laserWall_.get();
}

Engine::SceneObject* GameManager::BumperWall() {
    if (!bumperWall_.get()) bumperWall_ = Engine::SceneObject::FindWithTag("BumperWall");
    return bumperWall_.get();
}

Engine::Vector3 GameManager::BumperWallPosition() {
    Engine::SceneObject* wall = BumperWall();
    return wall ? wall->transform()->position() : Engine::Vector3::forward() * 15.0f;
}

const std::vector<Engine::Ref<Engine::SceneObject>>& GameManager::SideWalls() {
    if (sideWalls_.empty()) {
        for (Engine::SceneObject* wall : Engine::SceneObject::FindGameObjectsWithTag("Wall")) {
            if (wall->transform()->position().x != 0.0f) sideWalls_.emplace_back(wall);
        }
    }
    return sideWalls_;
}

// --- music -------------------------------------------------------------------------------------

// The music goes through the battle's music seam (the application's sound manager behind it
// unless the world gives another).
namespace {
// The stage's own cue ("bgm_stg_" + stage + suffix), else the default stage's: true when one
// plays, which becomes `current`. The candidates are written into this thread's kept line, so a
// battle's music asks for none of its own.
bool PlayStageMusic(const std::string& stageName, std::string_view defaultStage, std::string_view suffix, std::string& current) {
    thread_local std::string cue;
    const std::string_view stage = stageName.empty() ? defaultStage : std::string_view(stageName);
    for (const std::string_view s : {stage, defaultStage}) {
        cue.assign("bgm_stg_").append(s).append(suffix);
        if (Battle::PlayBGM(cue, true, 0.0f)) {
            current = cue;
            return true;
        }
    }
    return false;
}
}  // namespace

void GameManager::PlayBattleBGM() {
    // No music when neither exists.
    if (!PlayStageMusic(stageName, kDefaultStageName, "", currentBGMCueName)) Battle::StopBGM(0.0f);
}

void GameManager::PlayBossBattleBGM() { PlayStageMusic(stageName, kDefaultStageName, "_boss", currentBGMCueName); }

void GameManager::ReturnBGM() {
    if (!currentBGMCueName.empty()) Battle::SetBGMVolume(currentBGMCueName, 1.0f, 0.4f);
}

// --- timed routines ----------------------------------------------------------------------------

std::shared_ptr<Engine::Coroutine> GameManager::StartTimer(std::shared_ptr<Engine::Enumerator> routine) {
    if (!routine || isDestroyed) return nullptr;
    return StartCoroutine(std::move(routine));
}

void GameManager::StopTimer(const std::shared_ptr<Engine::Enumerator>& routine) {
    if (routine) StopCoroutine(routine);
}

// --- the frame ---------------------------------------------------------------------------------

void GameManager::Update() {
    if (!isResourcesLoaded || isDestroyed) return;
    const float dt = Engine::Time::deltaTime();
    Engine::World& world = sceneObject()->world();
    {
        BallManager* balls = BallManager::Instance();
        turnOrder->UpdateWaveClock(dt, balls ? balls->AnySlowRate() : 1.0, isPlay_);
    }
    deckHp->Update(dt);
    if (auto* registry = ObjectManager::Instance()) registry->UpdateObject(dt);
    // The formations' waits decide when the turn player brings a formation back, and with it
    // where its creation falls among that player's other creations (their guids): they count the
    // battle's own steps, which every run of the same events counts alike, and not the frames the
    // last one stood held at a barrier, whose number follows how soon the relay came.
    DirectorHeld& held = world.Get<DirectorHeld>();
    if (auto* formations = world.Find<Ports::IEnemyPositionManager>()) {
        formations->UpdateEnemyPosition(held.atBarrier ? 0.0f : dt);
    }
    if (gameWaveController.get()) gameWaveController->UpdateGameWave(dt);
    const uint64_t polls = world.Get<BarrierHolds>().polls;
    stateMachine.Update(dt);
    held.atBarrier = world.Get<BarrierHolds>().polls != polls;
    RefreshCurrentState();
    const auto* bullets = Port<Ports::IBulletManager>(*this);
    skillItemPickup.UpdateGetSkillItem(dt, IsMyTurn(), bullets && bullets->IsAnyOneFadeFlag());
    UpdateEffectBallGenerate();
    // A ball whose life ran out beyond the stage ends here; an ended ball on an empty deck ends
    // the battle.
    if (isPlay_ && IsMyTurn()) turnOrder->UpdateWaveTurn();
    scenePresentation.Update(dt, filterColor);
    auto* cameras = world.Find<Ports::IGameCameraManager>();
    if (cameras) {
        cameras->UpdateGameCamera(dt);
        cameras->UpdateFilterColor(filterColor);
    }
}

void GameManager::FixedUpdate() {
    if (!isResourcesLoaded || isDestroyed) return;
    if (auto* registry = ObjectManager::Instance()) registry->FixedUpdateObject(Engine::Time::deltaTime());
}

void GameManager::LateUpdate() {
    if (!isResourcesLoaded || isDestroyed) return;
    const float dt = Engine::Time::deltaTime();
    if (auto* registry = ObjectManager::Instance()) registry->LateUpdateObject(dt);
    if (auto* cameras = Port<Ports::IGameCameraManager>(*this)) cameras->LateUpdateGameCamera(dt);
}

// --- leaving -----------------------------------------------------------------------------------

void GameManager::Exit() { statics().IsExit = true; }

bool GameManager::IsExit() const { return statics().IsExit; }

void GameManager::PreDestroy() { TearDown(); }

void GameManager::OnDestroy() {
    if (gameWaveController.get()) gameWaveController->SetHost(nullptr);
    TearDown();
    Engine::World& world = sceneObject()->world();
    world.Withdraw<Ports::IBattleDirector>(this);
    world.Withdraw<IBattleScene>(this);
    world.Withdraw<BattlePorts::IEnemyDeathStage>(this);
    world.Withdraw<BattlePorts::ISceneTone>(&scenePresentation);
    world.Withdraw<BattlePorts::IPlayLifeStop>(this);
    if (const auto* deck = world.Find<BattlePorts::IDeckHp>()) world.Withdraw<BattlePorts::IDeckHp>(deck);
    if (const auto* out = world.Find<BattlePorts::IBattleCannotGoOn>()) world.Withdraw<BattlePorts::IBattleCannotGoOn>(out);
    world.Withdraw<BattlePorts::IWaveRemainingTurn>(this);
    if (auto* step = world.FindOptional<PlayStartStep>()) step->beginGivenPlay = nullptr;
    if (playerFlow_) playerFlow_->WithdrawFrom(world);
    Battle::GameSpecialBallAim::WithdrawFrom(world, *this);
    if (cards_) world.Withdraw<Battle::Ports::ICardBattle>(cards_.get());
}

void GameManager::SetFrameRate(int rate) {
    if (auto* app = ApplicationManager::Instance()) {
        app->ChangeFrameRate(rate);
    } else {
        Engine::Application::set_targetFrameRate(rate);
    }
}

void GameManager::TearDown() {
    if (isDestroyed) return;
    Engine::World& world = sceneObject()->world();
    if (auto* app = ApplicationManager::Instance()) {
        app->GameSettings().IsEasyPlayerMode = isEasyPlayerMode;
        app->GameSettings().Save();
    }
    SetFrameRate(60);
    if (auto* ui = world.Find<Ports::IBattleUI>()) ui->SetVisibleMainUI(false);
    OnTurnEndEvent -= turnEndHandler_;
    // The presentation objects go in the order the battle has always destroyed them.
    static constexpr Presentation kOrder[] = {
        Presentation::UnionVorchAttackPower, Presentation::ClappingHands,      Presentation::GameOverCamera,
        Presentation::WaveStartCamera,       Presentation::EventCamera,        Presentation::BossDeadEvent,
        Presentation::EnemyAttackEvent,      Presentation::ServiceShotInfo,    Presentation::UnionVorchTrigger,
        Presentation::PlayerChangeSingle,    Presentation::TeamSkillAttackCutin, Presentation::TeamSkill,
        Presentation::TeamSkillCutin,        Presentation::LastBallMarker,     Presentation::GameShot,
        Presentation::ObjectRegistry,        Presentation::DepthOnlyFloor,
    };
    for (Presentation p : kOrder) {
        auto& slot = presentationObjects[static_cast<size_t>(p)];
        if (Engine::SceneObject* o = slot.get()) Engine::Destroy(o);
        slot = nullptr;
    }
    SingletonComponent::OnDestroy();
    if (auto* sound = AppSoundManager::Instance(); sound && sound->soundController) {
        sound->StopSEAll(0.0f);
        sound->StopBgsAll(0.0f);
    }
    OnCompletedLoadResource = nullptr;
    if (auto* pools = ObjectPoolManager::Instance()) {
        pools->UnloadAllWaves();
        pools->UnloadPlayers(PoolType::Temporary);
        pools->DestroyTemporaryInstances();
    }
    isDestroyed = true;
    statics().IsOk = false;
}

}  // namespace Ovani
