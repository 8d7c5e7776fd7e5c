#include "battle/flow/GameSuspend.h"

#include <algorithm>

#include "battle/field/ObjectBaseController.h"  // before the registries, whose index templates need it whole
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/field/ObjectManager.h"
#include "app/common/DictionarySerializerJson.h"
#include "battle/flow/BattleResume.h"
#include "battle/flow/BattleSuspendService.h"
#include "battle/flow/GameManager.h"
#include "battle/flow/GameSceneLoading.h"
#include "battle/flow/GameStatesItemMove.h"
#include "battle/flow/GameStatesPerformance.h"
#include "battle/flow/GameWaveController.h"
#include "battle/flow/InterruptedManager.h"
#include "battle/flow/ResumedObjects.h"
#include "battle/flow/WaveTurnStart.h"
#include "battle/player/JudgeGuideController.h"
#include "battle/player/PlayerBaseController.h"
#include "battle/ports/AppearPorts.h"
#include "battle/ports/OpeningPorts.h"
#include "battle/ports/TurnPresentationPorts.h"
#include "battle/ports/FormationRecordPorts.h"
#include "engine/core/Coverage.h"
#include "engine/core/Cancellation.h"
#include "engine/core/Debug.h"
#include "data/master/MasterDataManager.h"
#include "data/user/UserDataManager.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/CharacterPorts.h"
#include "net/ports/EnemyPorts.h"
#include "net/ports/StagePorts.h"

namespace Ovani::Battle {

namespace {

// The shared random sequence a resumed battle goes on with, put back as the resumed state is
// entered (empty: none saved, or the battle opens afresh).
struct ResumedRandomState {
    std::vector<uint32_t> words;
};

// The ball a return shot or a union vorch took, as the turn it continues must get it back.
struct TakenBall {
    int32_t life = 0;
    float skillLife = 0;
    float movedDistance = 0;
};

TakenBall TakenBallOf(const GameManager& d) {
    if (!d.gameStateController) return {};
    if (d.isAfterUnionVorch_) {
        if (const auto* state = dynamic_cast<const GameStateUnionVorchPerformance*>(
                &d.gameStateController->GetGameState(GameStateID::UnionVorchPerformance))) {
            const auto& p = state->performance;
            return {p.currentBallLife, p.currentBallSkillLife, p.currentMovedDistance};
        }
    }
    if (d.isAfterReturnShot_) {
        if (const auto* state = dynamic_cast<const GameStateReturnShotEvent*>(
                &d.gameStateController->GetGameState(GameStateID::ReturnShotEvent))) {
            const auto& p = state->performance;
            return {p.currentBallLife, p.currentBallSkillLife, p.currentMovedDistance};
        }
    }
    return {};
}

}  // namespace

std::string SerializeDictionary(const BallRegisters& registers) {
    DictionarySerializer<BallSkillParam, int32_t> serializer;
    for (const auto& [addIndex, pending] : registers.BallSkillDictionary()) serializer.Target.Set(pending.param, pending.cardIndex);
    return ToJson(serializer);
}

BallSkillDictionary DeserializeDictionary(std::string_view text) {
    DictionarySerializer<BallSkillParam, int32_t> serializer;
    FromJson(text, serializer);
    return std::move(serializer.Target);
}

GameSaveData SaveGameData(const GameManager& d, const std::string& gameId) {
    GameSaveData s;
    s.PlayerTurnIndex = d.playerTurnIndex_;
    s.CardIndex = d.cardIndex_;
    if (const auto* waves = d.gameWaveController.get()) {
        s.WaveIndex = waves->WaveIndex;
        s.CurrentWaveID = waves->CurrentWaveID;
    }
    s.StageClearTimer = d.stageClearTimer;
    s.WaveClearTimer = d.waveClearTimer;
    s.QuestId = d.questId;
    s.ItemLastPosition = d.lastBallPosition;
    // Saved in play, the last ball's place is where the ball is now.
    if (d.nextState == GameStateID::Play) {
        if (const BallManager* balls = BallManager::Instance()) {
            if (const BallBaseController* ball = balls->CurrentBallController()) s.ItemLastPosition = ball->position();
        }
    }
    const TakenBall taken = TakenBallOf(d);
    s.CurrentBallLife = taken.life;
    s.CurrentBallSkillLife = taken.skillLife;
    s.CurrentMovedDistance = taken.movedDistance;
    if (const auto* souls = d.sceneObject()->world().Find<BattlePorts::IUnionSoulCount>())
        s.AppearUnionSoulCount = souls->AppearUnionSoulCount();
    if (d.deckHp) {
        s.DeckHp = d.deckHp->DeckHp;
        s.DeckHpMax = d.deckHp->DeckHpMax;
        s.ComboCount = d.deckHp->ComboCount();
        s.ComboCountMax = d.deckHp->ComboCountMax();
        s.TotalHitDamage = d.deckHp->TotalHitDamage();
        s.Score = d.deckHp->Score();
    }
    s.IsFirstServiceShot = d.isFirstServiceShot;
    s.SpecialShotChargeNumber = d.specialShotParameter.ChargeNumber;
    s.UnionVorchChargeNumber = d.unionVorchParameter.ChargeNumber;
    s.IsSpecialMoveActivated = d.IsSpecialMoveActivated();
    s.SpecialMoveRemainTime = 0;
    s.IsBossWarning = d.isBossWarning;
    s.IsAfterReturnShot = d.isAfterReturnShot_;
    s.IsAfterUnionVorch = d.isAfterUnionVorch_;
    s.IsWaveClear = d.isWaveClear;
    s.IsAppearSupplyItem = d.IsAppearSupplyItem();
    if (const auto* balls = BallManager::Instance()) {
        s.IsFastShot = balls->isFastShot;
        s.BallSkillJsonText = SerializeDictionary(balls->registers);
    }
    if (const Engine::SceneObject* marker =
            d.presentationObjects[static_cast<size_t>(GameManager::Presentation::LastBallMarker)].get()) {
        if (const auto* controller = marker->GetComponent<LastBallPositionMarkerController>())
            s.IsItemLastPostionActive = controller->IsActive();
    }
    s.GamsStateID = d.nextState;
    s.IsDispResult = d.isDispResult;
    s.GameId = gameId;
    s.TurnIndex = d.turnIndex;
    s.WaveFirstTurn = d.sceneObject()->world().Get<WaveTurnStart>().turnIndex;
    const Engine::Random::State random = d.sceneObject()->world().Get<Engine::Random>().state();
    s.RandomState = {random.s0, random.s1, random.s2, random.s3};
    if (const auto* cameras = d.sceneObject()->world().Find<Network::Ports::IGameCameraManager>()) {
        const auto pose = cameras->SaveCamera();
        s.cameraPosition = pose.position;
        s.cameraRotation = pose.rotation;
        s.cameraFov = pose.fieldOfView;
    }
    return s;
}

void RestoreGameData(GameManager& d, const GameSaveData& s) {
    d.cardIndex_ = s.CardIndex;
    d.playerTurnIndex_ = s.PlayerTurnIndex;
    d.turnIndex = s.TurnIndex;
    d.sceneObject()->world().Get<WaveTurnStart>().turnIndex = s.WaveFirstTurn;
    d.sceneObject()->world().Get<ResumedRandomState>().words = s.RandomState;
    d.stageClearTimer = s.StageClearTimer;
    d.waveClearTimer = s.WaveClearTimer;
    d.isAfterReturnShot_ = s.IsAfterReturnShot;
    d.isAfterUnionVorch_ = s.IsAfterUnionVorch;
    d.questId = s.QuestId;
    d.isWaveClear = s.IsWaveClear;
    // A battle that had its supply items when it was saved does not make them again.
    d.SetAppearSupplyItem(s.IsAppearSupplyItem);
    d.isFirstServiceShot = s.IsFirstServiceShot;
    d.isBossWarning = s.IsBossWarning;
    d.isDispResult = s.IsDispResult;
    d.currentBallLife = s.CurrentBallLife;
    d.currentBallSkillLife = s.CurrentBallSkillLife;
    d.currentMovedDistance = s.CurrentMovedDistance;
    if (auto* souls = d.sceneObject()->world().Find<BattlePorts::IUnionSoulCount>())
        souls->SetAppearUnionSoulCount(s.AppearUnionSoulCount);
    if (auto* balls = BallManager::Instance()) balls->isFastShot = s.IsFastShot;
    // The return shot's bullet time moved the camera; the resumed shot must see what was saved.
    if (s.IsAfterReturnShot) {
        if (auto* cameras = d.sceneObject()->world().Find<Network::Ports::IGameCameraManager>())
            cameras->LoadCamera({s.cameraPosition, s.cameraRotation, s.cameraFov});
    }
    if (d.deckHp) {
        d.deckHp->RestoreDeckHp(s.DeckHp, s.DeckHpMax);
        if (s.IsAfterReturnShot || s.IsAfterUnionVorch) d.deckHp->RestoreComboCount(s.ComboCount);
        d.deckHp->RestoreComboRecord(s.ComboCountMax, s.TotalHitDamage);
        d.deckHp->SetScore(s.Score);
    }
    // A special move that was running when the snapshot was taken is armed again by the resumed
    // service shot; a resume into the enemy's turn has no shot to arm it for.
    const std::optional<GameStateID> resumed = BattleResume::ResumeGameState(s.GamsStateID, s.DeckHp);
    if (resumed != GameStateID::EnemyAttack) {
        d.isSpecialMoveActivated_ = s.IsSpecialMoveActivated;
        d.isSpecialMoveResume = s.IsSpecialMoveActivated;
        // The skills that rode on the ball into the next shot ride on the resumed one.
        if (!s.BallSkillJsonText.empty()) {
            if (auto* balls = BallManager::Instance()) {
                std::vector<std::pair<BallSkillParam, int32_t>> skills;
                try {
                    for (const auto& [param, card] : DeserializeDictionary(s.BallSkillJsonText)) skills.emplace_back(param, card);
                } catch (const std::exception& e) {
                    Engine::Debug::LogError(std::string("[Battle] the saved ball skills do not read (") + e.what() +
                                            "); the resumed ball has none");
                    skills.clear();
                }
                balls->registers.RestoreSkills(skills);
            }
        }
    }
    d.lastBallPosition = s.ItemLastPosition;
    // The last ball's marker where it was, shown as it was (the serve hides it again).
    if (auto* marker = LastBallMarkerOf(d)) {
        marker->SetPosition(s.ItemLastPosition);
        marker->SetActive(s.IsItemLastPostionActive && resumed != GameStateID::ServiceShot);
    }
    d.specialShotParameter.Resume(s.SpecialShotChargeNumber);
    d.unionVorchParameter.ChargeNumber = std::clamp(s.UnionVorchChargeNumber, 0, d.unionVorchParameter.ChargeMaxNumber);
    d.RefreshUnionVorchGauge();
    if (s.GamsStateID != GameStateID::WaitBossDead && s.GamsStateID != GameStateID::BossDead) {
        // The saved wave's own record (its clear condition, formations and item positions), not
        // the first wave's that the controller was set up with.
        if (auto* waves = d.gameWaveController.get()) waves->Resume(s.CurrentWaveID, s.WaveIndex);
    }
}

bool StackInterruptedData(GameManager& d, InterruptedManager& store, ApplicationState applicationState,
                          const std::string& gameId) {
    BattleResume::StackConditions c;
    c.isSaveInterrupt = d.isSaveInterrupt;
    c.inRoom = d.IsMulti();
    c.isResumePlay = d.isResumePlay;
    c.isTutorialPlay = d.isTutorialPlay_;
    c.isAfterUnionVorch = d.isAfterUnionVorch_;
    c.isAfterReturnShot = d.isAfterReturnShot_;
    if (!BattleResume::ShouldStack(applicationState, d.nextState, c)) return false;
    GameInterruptedData game;
    game.gameSaveData = SaveGameData(d, gameId);
    if (const auto* formation = d.sceneObject()->world().Find<BattlePorts::IEnemyFormationRecord>())
        game.enemyPositionManagerInterruptedData = formation->SaveInterruptedData();
    store.StackInterruptedData(std::string(kEmptyGuidText), InterruptedLines::ToLine(game));
    if (auto* registry = ObjectManager::Instance()) {
        registry->StackInterruptedDataAll();
        for (auto& [guid, line] : registry->interruptedRecords()) store.StackInterruptedData(guid, line);
    }
    store.SaveInterruptedData(applicationState, applicationState != ApplicationState::Play, d.nextState);
    // A play snapshot is a save point, known by the state it records.
    if (applicationState == ApplicationState::Play) {
        d.sceneObject()->world().Get<Engine::Coverage>().Note(Engine::Coverage::Family::SavePoint, GameStateName(d.nextState));
    }
    return true;
}

bool SavePlaySnapshot(GameManager& d) {
    auto* service = d.sceneObject()->world().Find<BattleSuspendService>();
    if (!service) return false;
    return StackInterruptedData(d, service->store(), ApplicationState::Play, Utility::UserDataManager::Instance().GameID());
}

bool DirectorSuspend::IsOk() const { return world_.Get<GameManagerStatics>().IsOk; }

bool DirectorSuspend::IsMultiplay() const {
    const auto* d = GameManager::Instance();
    return d && d->IsMulti();
}

void DirectorSuspend::StackInterruptedData(ApplicationState state) {
    auto* d = GameManager::Instance();
    auto* service = world_.Find<BattleSuspendService>();
    if (!d || !service) return;
    Battle::StackInterruptedData(*d, service->store(), state, Utility::UserDataManager::Instance().GameID());
}

}  // namespace Ovani::Battle

namespace Ovani::Battle {

bool HasPlaySuspendFile(Engine::World& world) {
    auto* service = world.Find<BattleSuspendService>();
    return service && service->store().IsExistsPlayInterruptedData();
}

namespace {

BattleResume::ResumeFacts FactsOf(GameManager& d) {
    Engine::World& world = d.sceneObject()->world();
    BattleResume::ResumeFacts f;
    f.gameId = Utility::UserDataManager::Instance().GameID();
    if (auto* quest = world.Find<Network::Ports::IQuestData>()) {
        f.questId = quest->QuestId();
        f.maxQuestWave = quest->MaxQuestWave();
        f.waveIds = quest->QuestWaveIds();
        f.cardCount = quest->InGameCardCount();
    }
    // The enemy kinds each wave brings, from its own record: an enemy line of another kind
    // could never be cleared. Unknown for all when a wave's record or the master data is missing.
    // The kinds are the enemy manager's when it makes others than the record names.
    const auto* master = Master::MasterDataManager::Instance();
    const auto* appear = world.Find<BattlePorts::IEnemyAppear>();
    if (const GameWaveController* waves = d.gameWaveController.get(); waves && master) {
        for (const uint32_t id : f.waveIds) {
            const auto wave = waves->LoadWaveItem(id);
            if (!wave) {
                f.waveObjectIds.clear();
                break;
            }
            std::vector<ObjectID> made = appear ? appear->WaveEnemyKinds(*wave) : std::vector<ObjectID>{};
            if (made.empty()) {
                const Table::IdList<ObjectID> listed = wave->GetEnemyObjectIDList(*master);
                made.assign(listed.begin(), listed.end());
                if (wave->BossObjectIDArray) made.insert(made.end(), wave->BossObjectIDArray->begin(), wave->BossObjectIDArray->end());
                made.push_back(wave->BossObjectID);
            }
            std::vector<int32_t> kinds;
            for (const ObjectID kind : made) kinds.push_back(static_cast<int32_t>(kind));
            f.waveObjectIds.push_back(std::move(kinds));
        }
    }
    // The turn index is an order slot; a battle always has four.
    f.playerCount = 4;
    if (auto* order = world.Find<Network::Ports::IBattleOrder>()) {
        if (!order->OrderList().empty()) f.playerCount = static_cast<int32_t>(order->OrderList().size());
    }
    return f;
}

// The item spots as the battle had them in the resumed wave: each wave's appearance takes its
// wave's spots (which a resume skips), and a wave without any keeps the previous wave's, so the
// waves before it are set up in their order first.
void SetUpResumedItemSpots(GameManager& d) {
    Engine::World& world = d.sceneObject()->world();
    auto* items = world.Find<BattlePorts::IItemAppear>();
    const GameWaveController* waves = d.gameWaveController.get();
    if (!items || !waves || !waves->CurrentWaveItem()) return;
    if (const auto* quest = world.Find<Network::Ports::IQuestData>()) {
        const std::vector<uint32_t> ids = quest->QuestWaveIds();
        for (size_t i = 0; i < ids.size() && static_cast<int64_t>(i) < waves->WaveIndex; ++i) {
            if (const auto wave = waves->LoadWaveItem(ids[i])) items->SetupSupplyItemPosition(*wave);
        }
    }
    items->SetupSupplyItemPosition(*waves->CurrentWaveItem());
}

// The saved turn's character becomes the current one and takes up its record: its place (the
// turn's ball is made in front of it), its wait state and the battle's judge guide. The other
// characters' records are not applied.
void ApplyResumedPlayer(GameManager& d, const std::optional<std::string>& myPlayerLine) {
    Engine::World& world = d.sceneObject()->world();
    if (auto* players = world.Find<BattlePorts::IOpeningPlayers>()) players->SetCurrentPlayer(d.playerTurnIndex_);
    auto* manager = world.Find<Network::Ports::IPlayerManager>();
    auto* player = manager ? dynamic_cast<PlayerBaseController*>(manager->myPlayerController()) : nullptr;
    if (!player || !myPlayerLine) return;
    player->LoadInterruptedData(*myPlayerLine);
    player->stateMachine.SetState(ObjectState::Wait);
    if (Engine::SceneObject* guide = d.judgeGuideObject.get()) player->SetJudgeGuide(guide->GetComponent<JudgeGuideController>());
}

void FinishResume(GameManager& d, const BattleResume::ResumeOutcome& outcome);

// The resumed wave's groups and their slots, built before its enemies are made again.
void SetUpResumedFormation(GameManager& d) {
    const GameWaveController* waves = d.gameWaveController.get();
    if (!waves || !waves->CurrentWaveItem()) return;
    if (auto* appear = d.sceneObject()->world().Find<BattlePorts::IEnemyAppear>())
        appear->SetupEnemyPosition(*waves->CurrentWaveItem());
}

// The resume's rebuild: the record first (it names the wave), then the wave's pools, then the
// wave's objects. A load takes frames, so the Resume state waits for `isResumeFinish`.
Engine::Task<void> ResumeTask(GameManager& d) {
    const Engine::Ref<GameManager> self(&d);
    auto* service = d.sceneObject()->world().Find<BattleSuspendService>();
    BattleResume::ResumeHooks hooks;
    // What the director held before the resume, put back when a record that was applied is
    // refused afterwards: the battle then opens as a new one.
    const std::string gameId = Utility::UserDataManager::Instance().GameID();
    const GameSaveData fresh = SaveGameData(d, gameId);
    auto applied = std::make_shared<bool>(false);
    hooks.restoreGameData = [&d, applied](const GameSaveData& save) {
        *applied = true;
        RestoreGameData(d, save);
    };
    hooks.createObjects = [&d](const std::vector<std::string>& lines, GameStateID state) {
        // The items made again take their spots from the wave's, so those come first; and the
        // enemies their slots (their attacks, active attacks and moves) from the wave's groups.
        SetUpResumedItemSpots(d);
        const bool formationsBack = BattleResume::RestoresFormation(state, d.isWaveClear);
        if (formationsBack) SetUpResumedFormation(d);
        const ResumedObjects plan = PlanResumedObjects(lines, state, formationsBack);
        ApplyResumedPlayer(d, plan.myPlayerLine);
        // A battle with one of its objects left out could not be played to its end.
        if (auto why = CreateResumedObjects(plan, state))
            throw BattleResume::RefusedSnapshot("an object was not made again: " + *why);
    };
    hooks.restoreFormation = [&d](const BattlePorts::EnemyPositionManagerInterruptedData& record) {
        Engine::World& world = d.sceneObject()->world();
        // The groups of the resumed wave were built before its enemies; the record puts them back.
        auto* formation = world.Find<BattlePorts::IEnemyFormationRecord>();
        if (formation && !formation->LoadInterruptedData(record)) {
            Engine::Debug::LogWarning("[Resume] the formation record does not fit the wave's groups; not applied");
            return;
        }
        // With the enemies back in their groups, the boss list and the target gauges follow.
        if (auto* appear = world.Find<BattlePorts::IEnemyAppear>()) appear->CheckBossListCount();
        WaveClearConditions condition = WaveClearConditions::Invalid;
        int32_t waveIndex = 0;
        if (const GameWaveController* waves = d.gameWaveController.get()) {
            if (waves->CurrentWaveItem()) condition = waves->CurrentWaveItem()->WaveClearCondition;
            waveIndex = waves->WaveIndex;
        }
        auto* quest = world.Find<Network::Ports::IQuestData>();
        CheckAfterEnemyManagerAddResumeAll(world, condition, (quest ? quest->MaxQuestWave() : 1) - waveIndex);
        if (auto* enemies = world.Find<Network::Ports::IEnemyManager>()) enemies->InvokeOnFinishAppear();
    };
    BattleResume::PendingResume pending = BattleResume::ReadResume(service->store(), FactsOf(d), hooks);
    // The saved wave's objects are made from its pools. A wave that cannot load cannot be played:
    // the battle ends with the reason rather than wait in the Resume state.
    try {
        co_await d.ResumeWaveLoad();
        if (!self.get()) co_return;
        const auto outcome = BattleResume::CompleteResume(service->store(), std::move(pending), hooks);
        if (*applied && !outcome.restored) {
            RestoreGameData(d, fresh);
            // The battle opens in the wave it held before the refused record.
            co_await d.ResumeWaveLoad();
            if (!self.get()) co_return;
        }
        FinishResume(d, outcome);
    } catch (const Engine::OperationCanceledException&) {
        // The pools went with the battle.
    } catch (const std::exception& e) {
        if (self.get()) FailBattleLoad(std::string("the resumed wave's pools did not load: ") + e.what());
    }
}

void FinishResume(GameManager& d, const BattleResume::ResumeOutcome& outcome) {
    // A record that was restored but taken before the first service shot still opens the battle.
    if (outcome.restored && !outcome.restored->IsFirstServiceShot) d.isFirstServiceShot = false;
    d.resumeGameStateID = outcome.resumeGameStateID;
    // The restored wave waits for its objects only until the resume has made them; a battle
    // that starts at its opening makes its enemies itself, and a wave check held back there
    // would never clear the wave.
    if (auto* waves = d.gameWaveController.get()) waves->IsWaitLoadInterruptedData = false;
    // A battle that opens afresh draws from where this one stands.
    if (!outcome.restored || outcome.resumeGameStateID == GameStateID::OpeningProgress)
        d.sceneObject()->world().Get<ResumedRandomState>().words.clear();
    if (outcome.restored && outcome.resumeGameStateID != GameStateID::OpeningProgress) {
        // The resumed wave's enemies are on the field already, so its next appearance is not
        // the battle's first.
        d.isFirstEnemyAppear = false;
        // Balls are not made from the file: the resumed turn gets its ball here (the enemy's
        // turn makes none), since no player change runs before its items or its service shot.
        if (outcome.resumeGameStateID != GameStateID::EnemyAttack) {
            if (const BallManager* balls = BallManager::Instance(); balls && balls->Count() == 0) {
                // A turn that went on after a return shot or a union vorch gets that ball's life back.
                const bool continued = d.isAfterReturnShot_ || d.isAfterUnionVorch_;
                d.CreateBalls(0.0f, continued ? d.currentBallLife : 0, 0.0f, 0.0f, 0);
            }
        }
        // The saved turn's character becomes the current one and takes its place, as the
        // opening's game start would have done.
        d.InitGameStart(false, true);
    }
    d.isResumeFinish = true;
}

}  // namespace

void InitResume(GameManager& d) {
    d.isResumeFinish = false;
    d.resumeGameStateID = GameStateID::Invalid;
    if (!d.sceneObject()->world().Find<BattleSuspendService>()) {
        d.resumeGameStateID = GameStateID::OpeningProgress;
        d.isResumeFinish = true;
        return;
    }
    ResumeTask(d).Forget("[Resume]");
}

void UpdateResume(GameManager& d, float /*deltaTime*/) {
    if (!d.isResumeFinish) return;
    // The shared sequence as the killed battle had it when it entered the saved state.
    std::vector<uint32_t>& saved = d.sceneObject()->world().Get<ResumedRandomState>().words;
    if (saved.size() == 4) d.sceneObject()->world().Get<Engine::Random>().set_state({saved[0], saved[1], saved[2], saved[3]});
    saved.clear();
    const bool continuePending = Utility::UserDataManager::Instance().IsContinueState();
    switch (BattleResume::DecideResumeAction(d.resumeGameStateID, continuePending)) {
        case BattleResume::ResumeAction::OpeningProgress: d.OpeningProgress(); break;
        case BattleResume::ResumeAction::CheckShot: d.CheckShot(); break;
        case BattleResume::ResumeAction::WaveResult:
            // The snapshot was taken as the turn ended with the wave cleared: the next turn is due.
            d.IncTurnIndex();
            d.sceneObject()->world().Get<WaveTurnStart>().turnIndex = d.turnIndex;
            d.isDispResult = true;
            d.isPlay_ = false;
            d.ChangeState(GameStateID::PlayerChange);
            break;
        case BattleResume::ResumeAction::PlayerChange:
            d.isPlay_ = false;
            d.ChangeState(GameStateID::PlayerChange);
            break;
        case BattleResume::ResumeAction::Finish: d.Finish(); break;
        case BattleResume::ResumeAction::EnemyAttack: d.EnemyAttack(); break;
        case BattleResume::ResumeAction::Turnover:
            d.Turnover();
            d.ClearBall();
            break;
        case BattleResume::ResumeAction::ContinueYes: d.ContinueYes(true); break;
        case BattleResume::ResumeAction::ItemAppear: d.ItemAppear(); break;
        case BattleResume::ResumeAction::Continue: d.Continue(); break;
    }
}

void ExitResume(GameManager& d) { d.isResumePlay = false; }

}  // namespace Ovani::Battle
