#include "battle/enemy/kinds/EnemyTheThunderer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/enemy/EnemyManager.h"
#include "battle/field/InterruptedRecordsJson.h"
#include "battle/field/ObjectManager.h"
#include "battle/ports/FormationRecordPorts.h"
#include "data/master/EnemyRecords.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {

using Command = EnemyRaijinThunderParam::Command;
using Boss = EnemyTheThundererController;
using Follower = EnemyTheThundererFollowerController;

constexpr SoundID kSeChargeUp = static_cast<SoundID>(50093);  // se_enemy_active_charge_common_up
// A stocked thunder or a failed cycle comes round again after one frame of live play.
constexpr float kOneFrame = 1.0f / 30.0f;
// The longest charge countdown a command may ask for; anything beyond is not a countdown.
constexpr float kMaxChargeTimer = 3600.0f;

int32_t Hash(const char* name) { return Engine::SimpleAnimator::StringToHash(name); }

BattlePorts::ITargetGauges* Gauges(const EnemyBaseController& enemy) {
    return enemy.sceneObject() ? enemy.sceneObject()->world().Find<BattlePorts::ITargetGauges>() : nullptr;
}

// A kind record read from a suspend line is of the kind only when the line names the kind.
template <class Record>
bool IsOfKind(const std::optional<Record>& r, int32_t objectId) {
    return r && r->objectTypeID == static_cast<int32_t>(ObjectTypeID::Enemy) && r->objectID == objectId;
}

}  // namespace

// ============================================================== the boss

Engine::SceneObject* Boss::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = ChargeBoss::BuildBody(
        scene, "enm001001501", "anm_enm001001501_",
        {{"dead_finish", 0.5f, false}, {"skill", 2.0f, false}, {"attack", 1.0f, false}, {"attack_02", 1.0f, false}});
    o->AddComponent<Boss>();
    return o;
}

Boss::EnemyTheThundererController()
    : WithKindRecord(MotionsOf("anm_enm001001501_")),
      anim_dead_finish(Hash("anm_enm001001501_dead_finish")),
      anim_thunder(Hash("anm_enm001001501_skill")),
      anim_attack(Hash("anm_enm001001501_attack")),
      anim_strong_attack(Hash("anm_enm001001501_attack_02")) {
    // The asset's locators: the root above the head, receivers and batteries round the body.
    locatorRoot = Engine::Vector3(0.0f, 3.0f, 0.0f);
    for (int32_t j = 0; j < MaxReceiverCount; ++j) {
        const float x = -1.0f + 0.5f * static_cast<float>(j);
        locatorReceives[static_cast<size_t>(j)] = Engine::Vector3(x, 2.0f, 0.0f);
        locatorBatteries[static_cast<size_t>(j)] = Engine::Vector3(x, 1.0f, -0.5f);
    }
}

Boss::~EnemyTheThundererController() = default;

int32_t Boss::TotalAttackPower() const {
    return EnemyManager::TruncateToInt(ThunderPowerMultiplier * static_cast<float>(attackPower));
}

void Boss::Init() {
    ThunderState = ThunderExecuteState::NotEnoughPower;
    receivedEnemyRaijinThunderParams.clear();
    runningRoutines.clear();
    nowSupplyingInfos.clear();
    flags.Clear(EnemyTheThundererBits::PerformingThunder);
    flags.Clear(EnemyTheThundererBits::PlayElectricGaugeAnimation);
    currentElectricGauge = 0;
    thunderLock.Reset();
    if (activeAttackInfos && !activeAttackInfos->empty()) ThunderSkillTableID = activeAttackInfos->front().EnemySkillTableID;
    if (const auto* skill = ChargeBoss::TurnSkill(ThunderSkillTableID, "雷神")) {
        ThunderEnemyObstacleTableID = static_cast<uint32_t>(std::max(skill->Param1, 0));
        // The stock time is in whole seconds here, not the thousandths the other skill values use;
        // the master data is written so.
        ThunderStockFireTime = skill->Param2 >= 1 ? static_cast<float>(skill->Param2) : kOneFrame;
        ThunderPowerMultiplier = skill->Param3 >= 1 ? static_cast<float>(skill->Param3) * 0.001f : 1.0f;
    } else {
        ThunderStockFireTime = kOneFrame;
    }
    MakeSource();
}

void Boss::MakeSource() {
    if (!ActiveAttackCancellationTokenSource) ActiveAttackCancellationTokenSource = std::make_unique<Engine::CancellationTokenSource>();
}

void Boss::CancelSource(const char* log) {
    if (log && ActiveAttackCancellationTokenSource) Engine::Debug::Log(log);
    ChargeBoss::Cancel(ActiveAttackCancellationTokenSource);
}

void Boss::OnApplicationPause(bool paused) {
    if (paused) {
        CancelSource(nullptr);
    } else {
        MakeSource();
    }
}

void Boss::Start() {
    Subscribe();
    ChargeKindBase::Start();
}

void Boss::SetUpFromRows() {
    Init();
    updateState = UpdateState::Normal;
}

void Boss::NotifyGameStateInitPlay() {
    MakeSource();
    WaitFromFirstPlay();
}

void Boss::Subscribe() {
    EnemyManager* enemies = Enemies();
    if (!enemies || !hooks_.empty()) return;
    hooks_.Add(*enemies, &EnemyManager::OnGameStateInitPlay, {this, &Boss::NotifyGameStateInitPlay});
    hooks_.Add(*enemies, &EnemyManager::OnGameStateExitPlay, {this, &Boss::NotifyGameStateExitPlay});
    hooks_.Add(*enemies, &EnemyManager::OnGameStateExitWaitNextTurn, {this, &Boss::NotifyGameStateExitWaitNextTurn});
    hooks_.Add(*enemies, &EnemyManager::OnFinishAppear, {this, &Boss::NotifyFinishAppear});
}

void Boss::NotifyGameStateExitPlay() {
    CancelSource("雷神：Enemy_Raijin:Cancel:ExitPlay");
    // The play's routines end with it, here and now and not at their next frame: the state that
    // follows is compared between the clients as it begins, and this client's routines, run at
    // the pace the turn player's messages came in, may stand some way behind the turn player's.
    // Everything the turn player sent in its play has come by now, since the play's end follows
    // it, and what waited on this client's routines is taken. A routine of this play still held
    // cannot run any more (the turn player's own was cut with the play).
    runningRoutines.clear();
    const auto cut = std::erase_if(receivedEnemyRaijinThunderParams, [](const HeldThunderEvent& e) { return !e.command; });
    if (cut > 0) Engine::Debug::LogWarning(fmt::format("雷神：{} routine(s) held past the end of play are not run", cut));
    if (!IsState(ObjectState::Dead) && TakeHeld()) ShowGauge();
    if (flags.IsPerformingThunder()) EndThunder();
    thunderLock.Reset();
}
void Boss::NotifyGameStateExitWaitNextTurn() {
    // The stock countdown starts afresh at every turn.
    if (updateState == UpdateState::ThunderStocked) ResetStockThunderTimer();
}
void Boss::NotifyFinishAppear() { GroupFollowers(); }

void Boss::GroupFollowers() {
    if (EnemyManager* enemies = Enemies()) dicSkillTableIdToFollowers.RegroupOf<Follower>(*enemies);
}

std::optional<std::vector<Follower*>> Boss::GetFollowers(uint32_t enemySkillTableID) const {
    return dicSkillTableIdToFollowers.FollowersOf<Follower>(*this, enemySkillTableID);
}

std::vector<Follower*> Boss::GetAllFollowers() const { return ChargeBoss::As<Follower>(dicSkillTableIdToFollowers.AllLive(*this)); }

Engine::Vector3 Boss::GetNextReceiverXform() {
    const auto index = static_cast<size_t>(std::clamp(currentReceiverIndex, 0, MaxReceiverCount - 1));
    currentReceiverIndex = (currentReceiverIndex + 1) % MaxReceiverCount;
    return ChargeBoss::LocatorPosition(*this, locatorReceives[index], "receiver");
}

Engine::Vector3 Boss::GetRootXform() const { return ChargeBoss::LocatorPosition(*this, locatorRoot, "root"); }

bool Boss::IsSystemPaused() const {
    const IBattleDirector* director = GameManager();
    const EnemyManager* enemies = Enemies();
    return !director || !director->IsAbleToActiveAttack() || director->isGetSkillItem() || (enemies && enemies->IsMovePaused());
}

bool Boss::IsAbleToAttack() const { return ChargeBoss::InAttackableState(*this); }

const Boss::SupplyingInfo* Boss::SupplyInfoOf(uint32_t group) const {
    for (const auto& [id, info] : nowSupplyingInfos) {
        if (id == group) return &info;
    }
    return nullptr;
}

void Boss::AddFreshSupplyInfo(uint32_t group) {
    for (auto& [id, info] : nowSupplyingInfos) {
        if (id == group) {
            info = SupplyingInfo{};
            return;
        }
    }
    nowSupplyingInfos.emplace_back(group, SupplyingInfo{});
}

void Boss::FinishReceiveFrom(uint32_t group) {
    std::erase_if(nowSupplyingInfos, [&](const auto& entry) { return entry.first == group; });
}

bool Boss::IsReceivedElectricityFrom(uint32_t followerSkillTableId) const {
    if (const SupplyingInfo* info = SupplyInfoOf(followerSkillTableId)) return info->isReceived;
    // Kept as it is: an unknown group answers true so that a routine waiting on it goes on
    // instead of waiting out its time-out.
    Engine::Debug::LogWarning(fmt::format("雷神：指定SkillIDの手下グループが送電リストに存在しません。Wait状態を解除します。followerSkillTableID: {}",
                                          followerSkillTableId));
    return true;
}

void Boss::CheckAndSyncState(UpdateState checkState, uint32_t followerSkillTableID) {
    if (checkState != updateState) {
        auto name = [](UpdateState s) { return s == UpdateState::Normal ? "Normal" : "ThunderStocked"; };
        Engine::Debug::LogWarning(fmt::format("雷神：ユーザー間UpdateStateの同期が取れていません。\nCheck State: {} / A User State: {} \n強制Syncします。",
                                              name(checkState), name(updateState)));
        updateState = checkState;
    }
    if (followerSkillTableID != 0 && !SupplyInfoOf(followerSkillTableID)) {
        // Another client counts no countdowns: its record of a cycle begins here, with the
        // routine. On the turn player's the record is made as the cycle is asked for.
        if (ChargeBoss::IsMyTurn(*this)) {
            Engine::Debug::Log(fmt::format("雷神：指定SkillTableIDの手下グループが作業リストに含まれていません。タイマーがずれている可能性があります。強制Syncします。followerSkillTableID: {}",
                                           followerSkillTableID));
        }
        AddFreshSupplyInfo(followerSkillTableID);
    }
}

void Boss::SetUpdateState(int32_t state) {
    if (state != 0 && state != 1) {
        Engine::Debug::LogError(fmt::format("雷神：SetUpdateState: 不正state値です。処理をスキップします。 state: {}", state));
        return;
    }
    updateState = static_cast<UpdateState>(state);
}

void Boss::StartThunder() {
    ChargeBoss::PlayFromStart(*this, anim_thunder, 0.0f);
    flags.Set(EnemyTheThundererBits::PerformingThunder);
    Attack();
}

void Boss::EndThunder() {
    flags.Clear(EnemyTheThundererBits::PerformingThunder);
    if (IsState(ObjectState::Wait) || IsState(ObjectState::Dead) || IsState(ObjectState::DisAppear)) return;
    if (!IsState(ObjectState::Move) && !IsState(ObjectState::Attack)) {
        Engine::Debug::LogWarning(fmt::format("予期せぬステート変更がありました。 State = {}", static_cast<int32_t>(stateMachine.GetCurrentState())));
    }
    Wait();
}

EnemyRaijinThunderParam Boss::CommandOf(const Engine::Guid& boss, Command command, uint32_t group, int32_t value, int32_t updateState,
                                         float timer, int32_t thunderState) {
    EnemyRaijinThunderParam p;
    p._guidRaijin = boss;
    p._followerSkillTableId = group;
    p._command = static_cast<int32_t>(command);
    p._electricChargeAmountOrForceValue = value;
    p._raijinUpdateState = updateState;
    p._followerElectricChargeTimer = timer;
    p._raijinThunderState = thunderState;
    return p;
}

void Boss::AddEnemyRaijinThunderParam(const EnemyRaijinThunderParam& param) {
    HeldThunderEvent event;
    event.command = param;
    event.group = param._command == static_cast<int32_t>(Command::FinishThunderOnly) ? 0 : param._followerSkillTableId;
    receivedEnemyRaijinThunderParams.push_back(std::move(event));
}

void Boss::StartOrHoldRoutine(uint32_t group, std::function<void(const Engine::CancellationToken&)> start) {
    HeldThunderEvent event;
    event.start = std::move(start);
    event.group = group;
    const bool behindItsCycle = std::any_of(receivedEnemyRaijinThunderParams.begin(), receivedEnemyRaijinThunderParams.end(),
                                            [&](const HeldThunderEvent& e) { return e.group == group; });
    if (!behindItsCycle && !Waits(event)) {
        event.start(ActiveAttackCancellationTokenSource->Token());
        return;
    }
    receivedEnemyRaijinThunderParams.push_back(std::move(event));
}

uint32_t Boss::BeginRoutine(uint32_t group) {
    runningRoutines.push_back({++lastRoutineRun, group, false});
    return lastRoutineRun;
}

void Boss::AwaitSupplyOf(uint32_t run) {
    for (RunningRoutine& r : runningRoutines) {
        if (r.run == run) r.awaitsSupply = true;
    }
}

void Boss::EndRoutine(uint32_t run) {
    std::erase_if(runningRoutines, [&](const RunningRoutine& r) { return r.run == run; });
}

const Boss::RunningRoutine* Boss::OldestRoutineOf(uint32_t group) const {
    for (const RunningRoutine& r : runningRoutines) {
        if (r.group == group) return &r;
    }
    return nullptr;
}

// Takes what may be taken, in order: a command once no command before it waits (the gauge and
// the states follow the turn player's commands in the order it sent them), a routine once nothing
// before it of its own group waits (another group's cycle does not hold it up, as it did not on
// the turn player's client); neither before what came earlier of its own group. True when a
// command was applied.
bool Boss::TakeHeld() {
    bool applied = false;
    for (bool progress = true; progress;) {
        progress = false;
        bool commandWaits = false;
        std::vector<uint32_t> groupsWaiting;
        for (auto it = receivedEnemyRaijinThunderParams.begin(); it != receivedEnemyRaijinThunderParams.end(); ++it) {
            const bool groupWaits = std::find(groupsWaiting.begin(), groupsWaiting.end(), it->group) != groupsWaiting.end();
            const bool waits = groupWaits || (it->command && commandWaits) || Waits(*it);
            if (waits) {
                if (it->command) commandWaits = true;
                groupsWaiting.push_back(it->group);
                continue;
            }
            HeldThunderEvent event = std::move(*it);
            receivedEnemyRaijinThunderParams.erase(it);
            if (event.command) {
                ApplyCommand(*event.command);
                applied = true;
            } else {
                event.start(ActiveAttackCancellationTokenSource->Token());
            }
            // What it did may free what waited before it: the walk starts again.
            progress = true;
            break;
        }
    }
    return applied;
}

bool Boss::Waits(const HeldThunderEvent& event) const {
    if (!event.command) return !ActiveAttackCancellationTokenSource;
    // The turn player sends a group's Supply once its followers' electricity has arrived, and a
    // cycle's finish once its routine has ended: here the command waits for this client's routine
    // of the cycle to come as far. One that finds no such routine running (it ended early here, or
    // never ran) is taken at once.
    switch (event.command->_command) {
        case static_cast<int32_t>(Command::Supply): {
            const RunningRoutine* r = OldestRoutineOf(event.command->_followerSkillTableId);
            return r && !r->awaitsSupply;
        }
        case static_cast<int32_t>(Command::FinishSupplyAndThunder):
            return OldestRoutineOf(event.command->_followerSkillTableId) != nullptr;
        case static_cast<int32_t>(Command::FinishThunderOnly):
            return OldestRoutineOf(0) != nullptr;
        default:
            return false;
    }
}

void Boss::SetElectricity(int32_t value) {
    if (value == currentElectricGauge) return;
    currentElectricGauge = std::clamp(value, 0, MaxElectricGauge);
}

void Boss::ResetStockThunderTimer() { ChargeBoss::RestartTimer(thunderStockTimer, ThunderStockFireTime); }

void Boss::StockThunder() {
    ResetStockThunderTimer();
    SetElectricity(MaxElectricGauge);
    updateState = UpdateState::ThunderStocked;
}

void Boss::UpdateAuraEffect() { eftAuras.Update(*this, currentElectricGauge, locatorBatteries); }

void Boss::PlayFlickeringElectricGaugeUI(bool isSetGaugeUI, int32_t currentGauge) {
    if (flags.IsPlayElectricGaugeAnimation()) return;
    flags.Set(EnemyTheThundererBits::PlayElectricGaugeAnimation);
    auto* gauges = Gauges(*this);
    if (!gauges) return;
    if (isSetGaugeUI) gauges->SetChargeGauge(MaxElectricGauge, currentGauge);
    gauges->PlayChargeGaugeAnimation();
}

void Boss::StopFlickeringElectricGaugeUI(bool isSetGaugeUI, int32_t currentGauge) {
    if (!flags.IsPlayElectricGaugeAnimation()) return;
    flags.Clear(EnemyTheThundererBits::PlayElectricGaugeAnimation);
    auto* gauges = Gauges(*this);
    if (!gauges) return;
    if (isSetGaugeUI) gauges->SetChargeGauge(MaxElectricGauge, currentGauge);
    gauges->StopChargeGaugeAnimation();
}

void Boss::ApplyFinish(const EnemyRaijinThunderParam& p, bool isThunderOnly) {
    // Each value is checked on its own: one that is out of range is logged and skipped, and the
    // rest of the command still applies, so that every client ends in the same state.
    const bool timerValid = std::isfinite(p._followerElectricChargeTimer) && p._followerElectricChargeTimer >= 0.0f &&
                            p._followerElectricChargeTimer <= kMaxChargeTimer;
    const auto followers = isThunderOnly ? std::optional(GetAllFollowers()) : GetFollowers(p._followerSkillTableId);
    if (!isThunderOnly && !timerValid) {
        Engine::Debug::LogError(fmt::format("雷神：不正な手下タイマー値です。タイマーはそのままです：{}", p._followerElectricChargeTimer));
    }
    for (Follower* f : followers.value_or(std::vector<Follower*>{})) {
        if (isThunderOnly) {
            f->ResetSupplyElectricityTimer(f->ElectricChargeTimer);
        } else if (timerValid) {
            f->ResetSupplyElectricityTimer(p._followerElectricChargeTimer);
        }
        f->SupplyStatus = Follower::ElectricSupplyStatus::NotStarted;
    }
    SetUpdateState(p._raijinUpdateState);
    switch (p._raijinThunderState) {
        case static_cast<int32_t>(ThunderExecuteState::NotEnoughPower):
        case static_cast<int32_t>(ThunderExecuteState::Canceled):
            SetElectricity(p._electricChargeAmountOrForceValue);
            break;
        case static_cast<int32_t>(ThunderExecuteState::Succeed):
            SetElectricity(0);
            break;
        default:
            Engine::Debug::LogError(fmt::format("雷神：不正なThunderExecuteStateです：{}", p._raijinThunderState));
            break;
    }
    ThunderState = ThunderExecuteState::NotEnoughPower;
    const bool stocked = p._raijinUpdateState == static_cast<int32_t>(UpdateState::ThunderStocked);
    if (stocked || (!isThunderOnly && IsFullElectricity())) StockThunder();
    if (!isThunderOnly) FinishReceiveFrom(p._followerSkillTableId);
}

void Boss::ConsumeEnemyRaijinThunderParams() {
    if (IsState(ObjectState::Dead)) {
        if (!receivedEnemyRaijinThunderParams.empty()) {
            Engine::Debug::LogWarning("雷神：ExecuteEnemyRaijinThunderParams: 既にDead stateの状態なので処理をスキップします。");
        }
        receivedEnemyRaijinThunderParams.clear();
        return;
    }
    if (receivedEnemyRaijinThunderParams.empty()) return;
    // The turn player's routines and commands interleave here as they did there, however late or
    // bunched they arrive, so that each routine reads the gauge, and finds the lock, as the turn
    // player's did.
    if (TakeHeld()) ShowGauge();
}

void Boss::ShowGauge() {
    UpdateAuraEffect();
    if (auto* gauges = Gauges(*this)) gauges->SetChargeGauge(MaxElectricGauge, currentElectricGauge);
    if (currentElectricGauge == MaxElectricGauge) {
        PlayFlickeringElectricGaugeUI(false, currentElectricGauge);
    } else {
        StopFlickeringElectricGaugeUI(false, currentElectricGauge);
    }
}

void Boss::ApplyCommand(const EnemyRaijinThunderParam& p) {
    switch (p._command) {
        case static_cast<int32_t>(Command::Supply): {
            Engine::Debug::Log("雷神：Networkコマンド：Supply を受け取りました。");
            auto it = std::find_if(nowSupplyingInfos.begin(), nowSupplyingInfos.end(),
                                   [&](const auto& e) { return e.first == p._followerSkillTableId; });
            if (it == nowSupplyingInfos.end()) {
                Engine::Debug::LogError("雷神：SupplyElectricity：指定SkillIDの手下グループは今送電中ではありません。処理をスキップします。");
            } else {
                it->second.isReceived = true;
                if (p._electricChargeAmountOrForceValue < 0) {
                    Engine::Debug::LogError(fmt::format("雷神：不正な送電量です。加算をスキップします：{}", p._electricChargeAmountOrForceValue));
                } else {
                    // Summed wide: a peer's huge amount fills the gauge, it does not wrap.
                    const int64_t sum = int64_t{currentElectricGauge} + p._electricChargeAmountOrForceValue;
                    SetElectricity(static_cast<int32_t>(std::min<int64_t>(sum, MaxElectricGauge)));
                }
            }
            PlayOneShotPan(kSeChargeUp, 1.0f);
            break;
        }
        case static_cast<int32_t>(Command::FinishSupplyAndThunder):
            Engine::Debug::Log("雷神：Networkコマンド：FinishSupplyAndThunder を受け取りました。");
            ApplyFinish(p, false);
            break;
        case static_cast<int32_t>(Command::FinishThunderOnly):
            Engine::Debug::Log("雷神：Networkコマンド：FinishThunderOnly を受け取りました。");
            ApplyFinish(p, true);
            break;
        default:
            Engine::Debug::LogError(fmt::format("雷神：AppNetworkRaiseEventEnemyRaijinThunder: 不正なEnemyRaijinThunderParam.Commandです。Raw Command: {}", p._command));
            break;
    }
}

void Boss::SendRoutine(Routine routine, uint32_t skillTableID, std::optional<int32_t> targetGroup) {
    ++routineRequests;
    // Only a name of the fixed table goes out; the receiver looks the routine up in the same one.
    ChargeBoss::SendRoutine(*this, NameOf(routine), skillTableID, targetGroup);
}

void Boss::ReceiveElectricityFrom(int32_t enemyGroupIndex, uint32_t group) {
    SendRoutine(Routine::SupplyAndThunder, group, enemyGroupIndex);
}

void Boss::FireThunder(uint32_t skillTableID) { SendRoutine(Routine::ThunderOnly, skillTableID, std::nullopt); }

void Boss::UpdateObject(float deltaTime) {
    EnemyBaseController::UpdateObject(deltaTime);
    ConsumeEnemyRaijinThunderParams();
    // Only the turn player's client starts the supply cycles and fires a stocked thunder, so only
    // it counts their countdowns. Another client plays the turn on the frames the turn player's
    // messages reach it in: a countdown counted there would carry that pace into the client's own
    // next turn, and start its supplies, so its thunders and what they strike, some frames earlier
    // or later from run to run. The finish command that ends a cycle restarts its followers'
    // countdowns on every client alike; another client's record of the cycle begins with the
    // routine.
    if (!ActiveAttackCancellationTokenSource || IsSystemPaused() || !IsAbleToAttack() || !ChargeBoss::IsMyTurn(*this)) return;
    if (updateState == UpdateState::Normal) {
        for (const auto& group : dicSkillTableIdToFollowers.groups()) {
            const uint32_t id = group.first;
            if (SupplyInfoOf(id)) continue;
            bool ready = false;
            ChargeBoss::FollowerGroups::ForEachLive<Follower>(*this, group, [&](Follower& f) { ready = f.UpdateSupplyTimer(deltaTime) || ready; });
            if (!ready) continue;
            AddFreshSupplyInfo(id);
            ReceiveElectricityFrom(groupIndex, id);
        }
        return;
    }
    if (!thunderStockTimer || thunderStockTimer->finished) return;
    thunderStockTimer->Update(deltaTime);
    if (thunderStockTimer->justFinished) {
        thunderStockTimer.reset();
        FireThunder(ThunderSkillTableID);
    }
}

void Boss::InitDead() {
    ChargeKindBase::InitDead();
    currentElectricGauge = 0;
    StopFlickeringElectricGaugeUI(true, 0);
    UpdateAuraEffect();
    CancelSource("雷神：Enemy_Raijin:Cancel:Dead");
}

void Boss::InitTurnAttack() {
    turnAttackTime = DeckHpAttackTime;
    EnemyBaseController::InitTurnAttack();
    if (isDeckHpAttack) ChargeBoss::PlayFromStart(*this, isStrongAttack ? anim_strong_attack : anim_attack, 0.0f);
}

std::string Boss::DigestState() const {
    // What the turn player's commands and routines set alike on every client; the countdowns'
    // progress is counted by the turn player's client alone and another client's supply records
    // begin with the routine, on that client's own frame, so they stay out. So does the receiver
    // index: each supply takes the next receiver as it starts, and a cycle asked for just before
    // play ends may start on one client and find play over on another (the index only places the
    // arriving glow).
    return EnemyBaseController::DigestState() +
           fmt::format("|thunder!{},{},{},{},{},{}", flags.value, currentElectricGauge, static_cast<int32_t>(updateState),
                       static_cast<int32_t>(ThunderState), IsThunderLocked() ? 1 : 0, eftAuras.Lit());
}

void Boss::FillKindRecord(EnemyTheThundererInterruptedData& record) {
    record._updateState = static_cast<int32_t>(updateState);
    record._currentElectricGauge = currentElectricGauge;
    record._currentReceiverIndex = currentReceiverIndex;
}

void Boss::SetInterruptedData() {
    EnemyBaseController::SetInterruptedData();
    if (!IsOfKind(kindRecord, kObjectId)) {
        Engine::Debug::LogError("雷神：EnemyTheThundererController: 中断データのタイプが合っていません。");
        return;
    }
    const auto& r = *kindRecord;
    // A value outside its range is the file's fault: it is logged and the default kept.
    if (r._updateState == 0 || r._updateState == 1) {
        updateStateTmp = static_cast<UpdateState>(r._updateState);
    } else {
        Engine::Debug::LogError(fmt::format("雷神：中断データのupdateStateが不正です：{}", r._updateState));
    }
    currentElectricGaugeTmp = r._currentElectricGauge;
    if (r._currentReceiverIndex >= 0 && r._currentReceiverIndex < MaxReceiverCount) {
        currentReceiverIndexTmp = r._currentReceiverIndex;
    } else {
        Engine::Debug::LogError(fmt::format("雷神：中断データのreceiverIndexが不正です：{}", r._currentReceiverIndex));
    }
}

void Boss::NotifyFinishedEnemyPositionManagerAdd() {
    EnemyBaseController::NotifyFinishedEnemyPositionManagerAdd();
    Init();
    updateState = updateStateTmp;
    if (updateState == UpdateState::ThunderStocked) ResetStockThunderTimer();
    currentReceiverIndex = currentReceiverIndexTmp;
    SetElectricity(currentElectricGaugeTmp);
    UpdateAuraEffect();
    if (currentElectricGauge != 0) {
        if (auto* gauges = Gauges(*this)) gauges->SetChargeGauge(MaxElectricGauge, currentElectricGauge);
        if (currentElectricGauge == MaxElectricGauge) PlayFlickeringElectricGaugeUI(false, currentElectricGauge);
    }
}

void Boss::NotifyInterruptedFinishAppear() {
    EnemyBaseController::NotifyInterruptedFinishAppear();
    GroupFollowers();
}

void Boss::Release() {
    CancelSource(nullptr);
    eftAuras.Release();
    hooks_.RemoveAll(*this);
    EnemyBaseController::Release();
}

void Boss::OnDestroy() {
    CancelSource("Enemy_Raijin:Cancel:Destroy");
    eftAuras.Release();
    hooks_.RemoveAll(*this);
    EnemyBaseController::OnDestroy();
}

// ============================================================== the follower

Engine::SceneObject* Follower::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = ChargeBoss::BuildBody(scene, "enm001001601", "anm_enm001001601_",
                                                   {{"skill", 1.7f, false}, {"attack", 1.0f, false}});
    o->AddComponent<Follower>();
    return o;
}

Follower::EnemyTheThundererFollowerController()
    : WithKindRecord(MotionsOf("anm_enm001001601_")),
      anim_electricSupply(Hash("anm_enm001001601_skill")),
      anim_attack(Hash("anm_enm001001601_attack")) {
    locatorSend = Engine::Vector3(0.0f, 1.5f, 0.0f);
}

Follower::~EnemyTheThundererFollowerController() = default;

void Follower::Init() {
    if (activeAttackInfos && !activeAttackInfos->empty()) SupplyElectricitySkillTableID = activeAttackInfos->front().EnemySkillTableID;
    if (const auto* skill = ChargeBoss::TurnSkill(SupplyElectricitySkillTableID, "雷神の手下")) {
        ElectricChargeTimer = static_cast<float>(skill->Param2) / 1000.0f;
        ElectricChargeAmount = skill->Param1 / 1000;
    }
    flags.Clear(EnemyTheThundererFollowerBits::ElectricSupplying);
}

void Follower::MakeSource() {
    if (ActiveAttackCancellationTokenSource) return;
    ActiveAttackCancellationTokenSource = std::make_unique<Engine::CancellationTokenSource>();
    ActiveAttackCancelDescription = CancelDesc::Invalid;
}

void Follower::CancelSource(CancelDesc why, const char* log) {
    if (!ActiveAttackCancellationTokenSource) return;
    if (log) Engine::Debug::Log(log);
    ActiveAttackCancelDescription = why;
    ChargeBoss::Cancel(ActiveAttackCancellationTokenSource);
}

void Follower::OnApplicationPause(bool paused) {
    if (paused) {
        CancelSource(CancelDesc::ApplicationPaused, nullptr);
    } else {
        MakeSource();
    }
}

void Follower::NotifyGameStateInitPlay() {
    MakeSource();
    WaitFromFirstPlay();
}

void Follower::SetUpFromRows() {
    Init();
    ResetSupplyElectricityTimer(ElectricChargeTimer);
}

void Follower::Start() {
    ChargeKindBase::Start();
    if (EnemyManager* enemies = Enemies(); enemies && hooks_.empty()) {
        hooks_.Add(*enemies, &EnemyManager::OnGameStateInitPlay, {this, &Follower::NotifyGameStateInitPlay});
        hooks_.Add(*enemies, &EnemyManager::OnGameStateExitPlay, {this, &Follower::NotifyGameStateExitPlay});
    }
}

void Follower::NotifyGameStateExitPlay() {
    CancelSource(CancelDesc::GameStateExitPlay, "雷神：Enemy_Raijin_Minion:Cancel:ExitPlay");
    // A supply cut off by the end of play ends here and now, not at the routine's next frame: the
    // state that follows is compared between the clients as it begins, and the routine on each
    // client stands at its own frame.
    if (flags.IsElectricSupplying()) EndElectricSupply();
}

uint32_t Follower::GroupSkillTableID() const {
    return activeAttackInfos && !activeAttackInfos->empty() ? activeAttackInfos->front().EnemySkillTableID : SupplyElectricitySkillTableID;
}

bool Follower::IsAbleToAttack() const { return ActiveAttackCancellationTokenSource && ChargeBoss::InAttackableState(*this); }

Engine::Vector3 Follower::GetElectricSendXform() const { return ChargeBoss::LocatorPosition(*this, locatorSend, "send"); }

void Follower::StartElectricSupply() {
    ChargeBoss::PlayFromStart(*this, anim_electricSupply, 0.0f);
    flags.Set(EnemyTheThundererFollowerBits::ElectricSupplying);
}

void Follower::EndElectricSupply() {
    flags.Clear(EnemyTheThundererFollowerBits::ElectricSupplying);
    if (IsState(ObjectState::Attack)) Wait();
}

bool Follower::UpdateSupplyTimer(float deltaTime) { return ChargeBoss::AdvanceChargeTimer(supplyTimer, IsAbleToAttack(), deltaTime); }

void Follower::ResetSupplyElectricityTimer(float timer) { ChargeBoss::RestartTimer(supplyTimer, timer); }

std::string Follower::DigestState() const {
    // Its supply status and countdown stay out: the supply routine moves the status on each
    // client's own frames; the countdown's progress is counted by the turn player's client alone,
    // and the finish command that restarts it is sent as the routine ends on the turn player's, so
    // at a barrier the clients may be a cycle's end apart while they agree.
    return EnemyBaseController::DigestState() + fmt::format("|supply!{}", flags.value);
}

void Follower::InitDead() {
    ChargeKindBase::InitDead();
    CancelSource(CancelDesc::Dead, "雷神：Enemy_Raijin_Minion:Cancel:Dead");
}

void Follower::InitTurnAttack() {
    turnAttackTime = DeckHpAttackTime;
    EnemyBaseController::InitTurnAttack();
    ChargeBoss::PlayFromStart(*this, anim_attack, 0.0f);
}

void Follower::InitAttack() {
    EnemyBaseController::InitAttack();
    MakeSource();
}

void Follower::ExitAttack() {
    EnemyBaseController::ExitAttack();
    if (flags.IsElectricSupplying()) CancelSource(CancelDesc::ExitAttack, "雷神：Enemy_Raijin_Minion:Cancel:ExitAttack");
}

void Follower::FillKindRecord(EnemyTheThundererFollowerInterruptedData& record) {
    record._supplyTimer = supplyTimer ? supplyTimer->length : ElectricChargeTimer;
}

void Follower::SetInterruptedData() {
    EnemyBaseController::SetInterruptedData();
    if (!IsOfKind(kindRecord, kObjectId)) {
        Engine::Debug::LogError("雷神：EnemyTheThundererFollowerController: 中断データのタイプが合っていません。");
        return;
    }
    const float saved = kindRecord->_supplyTimer;
    if (std::isfinite(saved) && saved >= 0.0f && saved <= kMaxChargeTimer) {
        supplyTimerTmp = saved;
    } else {
        Engine::Debug::LogError(fmt::format("雷神：中断データの_supplyTimerが不正です：{}", saved));
    }
}

void Follower::NotifyFinishedEnemyPositionManagerAdd() {
    EnemyBaseController::NotifyFinishedEnemyPositionManagerAdd();
    Init();
    ResetSupplyElectricityTimer(supplyTimerTmp.value_or(ElectricChargeTimer));
    supplyTimerTmp.reset();
}

void Follower::Release() {
    CancelSource(CancelDesc::Destroy, nullptr);
    hooks_.RemoveAll(*this);
    EnemyBaseController::Release();
}

void Follower::OnDestroy() {
    CancelSource(CancelDesc::Destroy, "雷神：Enemy_Raijin_Minion:Cancel:Destroy");
    hooks_.RemoveAll(*this);
    EnemyBaseController::OnDestroy();
}

}  // namespace Ovani::Battle
