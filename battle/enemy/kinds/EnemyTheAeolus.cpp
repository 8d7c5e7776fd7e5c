#include "battle/enemy/kinds/EnemyTheAeolus.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "battle/enemy/EnemyManager.h"
#include "battle/field/ObstacleObjectBase.h"
#include "data/master/EnemyRecords.h"
#include "engine/anim/SimpleAnimator.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "net/ports/BattlePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace {

using Boss = EnemyTheAeolusController;
using Follower = EnemyTheAeolusFollowerController;

// A stocked hurricane fires after this when its skill names no stock time.
constexpr float kDefaultStockFireTime = 5.0f;

int32_t Hash(const char* name) { return Engine::SimpleAnimator::StringToHash(name); }

bool IsAbleToActiveAttack(const EnemyBaseController& enemy) {
    const Network::Ports::IBattleDirector* director = enemy.GameManager();
    return director && director->IsAbleToActiveAttack();
}

}  // namespace

// ============================================================== the boss

Engine::SceneObject* Boss::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = ChargeBoss::BuildBody(scene, "enm001002101", "anm_enm001002101_",
                                                   {{"dead_finish", 0.5f, false}, {"skill", 3.0f, false}, {"chargerelease", 1.0f, false}});
    o->AddComponent<Boss>();
    return o;
}

Boss::EnemyTheAeolusController()
    : ChargeKindBase(MotionsOf("anm_enm001002101_")),
      anim_dead_finish(Hash("anm_enm001002101_dead_finish")),
      anim_skill(Hash("anm_enm001002101_skill")),
      anim_charge_release(Hash("anm_enm001002101_chargerelease")) {
    locatorAura = Engine::Vector3(0.0f, 3.0f, 0.0f);
    for (int32_t j = 0; j < MaxReceiverCount; ++j) {
        locatorReceives[static_cast<size_t>(j)] = Engine::Vector3(-1.0f + 0.5f * static_cast<float>(j), 1.5f, 0.0f);
    }
}

Boss::~EnemyTheAeolusController() = default;

void Boss::MakeSource() {
    if (!ActiveAttackCancellationTokenSource) ActiveAttackCancellationTokenSource = std::make_unique<Engine::CancellationTokenSource>();
}

void Boss::NotifyGameStateInitPlay() {
    inPlay_ = true;
    MakeSource();
    WaitFromFirstPlay();
}

void Boss::Start() {
    if (EnemyManager* enemies = Enemies(); enemies && hooks_.empty()) {
        hooks_.Add(*enemies, &EnemyManager::OnGameStateInitPlay, {this, &Boss::NotifyGameStateInitPlay});
        hooks_.Add(*enemies, &EnemyManager::OnGameStateExitPlay, {this, &Boss::NotifyGameStateExitPlay});
        hooks_.Add(*enemies, &EnemyManager::OnGameStateExitWaitNextTurn, {this, &Boss::NotifyGameStateExitWaitNextTurn});
        hooks_.Add(*enemies, &EnemyManager::OnFinishAppear, {this, &Boss::NotifyFinishAppear});
    }
    ChargeKindBase::Start();
}

void Boss::NotifyGameStateExitPlay() {
    if (ActiveAttackCancellationTokenSource) Engine::Debug::Log("Enemy_Fuujin:Cancel:ExitPlay");
    ChargeBoss::Cancel(ActiveAttackCancellationTokenSource);
    inPlay_ = playAwaited_ = false;
    if (heldPlayEndStep_) ApplyStep(*std::exchange(heldPlayEndStep_, std::nullopt), Engine::Vector3());
    // A hurricane under way is settled by the play's end after this, and sends the step itself.
    if (!IsHurricaneLocked()) SendPlayEnd();
}

void Boss::SendPlayEnd() {
    if (!sceneObject() || IsState(ObjectState::Dead)) return;
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    if (!room.IsMultiplay() || !room.IsMyTurn()) return;
    room.StageKindStep(*this, PlayEndStepOf(currentWindGauge, updateState));
}

bool Boss::ApplyStep(int32_t step, const Engine::Vector3& /*position*/) {
    if (step < kPlayEndStep) return false;
    const int32_t gauge = (step - kPlayEndStep) / 2;
    const auto state = static_cast<UpdateState>((step - kPlayEndStep) % 2);
    if (gauge > MaxWindGauge) return false;
    // The turn player's own client holds what it sent; a dead boss is off the field.
    if (ChargeBoss::IsMyTurn(*this) || IsState(ObjectState::Dead)) return true;
    if (inPlay_ || playAwaited_) {
        heldPlayEndStep_ = step;
        return true;
    }
    TakePlayEnd(gauge, state);
    return true;
}

void Boss::TakePlayEnd(int32_t gauge, UpdateState state) {
    if (state == UpdateState::HurricaneStocked && updateState != UpdateState::HurricaneStocked) ResetStockHurricaneTimer();
    updateState = state;
    currentWindGauge = gauge;
    UpdateAuraEffect();
    // The hurricane's obstacle reached this client as the room's creation of a child; it stands
    // as it does on the turn player's, where it stood as the ball was struck.
    for (const auto& child : childObjectLists) {
        if (auto* obstacle = dynamic_cast<ObstacleObjectBaseController*>(child.get())) obstacle->StandAtOnce();
    }
}

void Boss::NotifyGameStateExitWaitNextTurn() {
    if (updateState == UpdateState::HurricaneStocked) ResetStockHurricaneTimer();
}

void Boss::GroupFollowers() {
    if (EnemyManager* enemies = Enemies()) dicSkillTableIdToFollowers.RegroupOf<Follower>(*enemies);
}

std::optional<std::vector<Follower*>> Boss::GetFollowers(uint32_t enemySkillTableID) const {
    return dicSkillTableIdToFollowers.FollowersOf<Follower>(*this, enemySkillTableID);
}

Engine::Vector3 Boss::GetNextReceiverXform() {
    const auto index = static_cast<size_t>(std::clamp(currentReceiverIndex, 0, MaxReceiverCount - 1));
    currentReceiverIndex = (currentReceiverIndex + 1) % MaxReceiverCount;
    return ChargeBoss::LocatorPosition(*this, locatorReceives[index], "receiver");
}

Engine::Vector3 Boss::GetRootXform() const { return ChargeBoss::LocatorPosition(*this, locatorAura, "aura"); }

bool Boss::IsAbleToAttack() const { return IsAbleToActiveAttack(*this) && ChargeBoss::InAttackableState(*this); }

void Boss::SendWindPower(int32_t add) {
    // Summed wide so that no amount wraps; there is no lower clamp, as the routines only add.
    currentWindGauge = static_cast<int32_t>(std::min<int64_t>(int64_t{currentWindGauge} + add, MaxWindGauge));
    UpdateAuraEffect();
}

void Boss::ResetWindPower() {
    currentWindGauge = 0;
    UpdateAuraEffect();
}

void Boss::ResetStockHurricaneTimer() { ChargeBoss::RestartTimer(hurricaneStockTimer, HurricaneStockFireTime); }

void Boss::StockHurricane() {
    ResetStockHurricaneTimer();
    SendWindPower(MaxWindGauge);
    updateState = UpdateState::HurricaneStocked;
}

void Boss::StartHurricane() {
    ChargeBoss::PlayFromStart(*this, anim_skill, 0.0f);
    flags.Set(EnemyTheAeolusBits::PerformingHurricane);
    Attack();
}

void Boss::EndHurricane() {
    flags.Clear(EnemyTheAeolusBits::PerformingHurricane);
    if (IsState(ObjectState::Attack)) Wait();
}

void Boss::EndSendAndHurricane(uint32_t sendWindSkillTableID) { std::erase(nowSupplyingList, sendWindSkillTableID); }

void Boss::CheckAndSyncUpdateState(UpdateState checkState) {
    if (checkState == updateState) return;
    auto name = [](UpdateState s) { return s == UpdateState::Normal ? "Normal" : "HurricaneStocked"; };
    Engine::Debug::LogError(fmt::format("風神のユーザー間UpdateStateの同期が取れていません。\nCheck State: {} / A User State: {} \n強制Syncします。",
                                        name(checkState), name(updateState)));
    updateState = checkState;
}

void Boss::SendRoutine(Routine routine, uint32_t skillTableID, std::optional<int32_t> targetGroup) {
    ++routineRequests;
    ChargeBoss::SendRoutine(*this, NameOf(routine), skillTableID, targetGroup);
}

void Boss::ReceiveWindFrom(int32_t enemyGroupIndex, uint32_t skillTableID) {
    SendRoutine(Routine::SendAndHurricane, skillTableID, enemyGroupIndex);
}

void Boss::FireHurricane(uint32_t skillTableID) { SendRoutine(Routine::HurricaneOnly, skillTableID, std::nullopt); }

void Boss::UpdateObject(float deltaTime) {
    EnemyBaseController::UpdateObject(deltaTime);
    // Only the turn player's client starts the send cycles and fires a stocked hurricane, so only
    // it counts their countdowns. Another client plays the turn on the frames the turn player's
    // messages reach it in: a countdown counted there would carry that pace into the client's own
    // next turn, and start its sends, so its hurricane and the spot the ball is taken from, some
    // frames earlier or later from run to run. A routine's end restarts a follower's countdown on
    // every client alike.
    if (!IsAbleToAttack() || !ChargeBoss::IsMyTurn(*this)) return;
    if (updateState == UpdateState::Normal) {
        for (const auto& group : dicSkillTableIdToFollowers.groups()) {
            const uint32_t id = group.first;
            // The routine's target is the group's first follower's formation group (-1: none left).
            int32_t target = -1;
            bool first = true, ready = false;
            ChargeBoss::FollowerGroups::ForEachLive<Follower>(*this, group, [&](Follower& f) {
                if (first) target = f.groupIndex;
                first = false;
                ready = f.UpdateSendTimer(deltaTime) || ready;
            });
            if (!ready || std::find(nowSupplyingList.begin(), nowSupplyingList.end(), id) != nowSupplyingList.end()) continue;
            nowSupplyingList.push_back(id);
            ReceiveWindFrom(target, id);
        }
        return;
    }
    if (!hurricaneStockTimer || hurricaneStockTimer->finished) return;
    hurricaneStockTimer->Update(deltaTime);
    if (hurricaneStockTimer->justFinished) {
        hurricaneStockTimer.reset();
        FireHurricane(HurricaneSkillTableID);
    }
}

void Boss::InitDead() {
    ChargeKindBase::InitDead();
    currentWindGauge = 0;
    UpdateAuraEffect();
    if (ActiveAttackCancellationTokenSource) Engine::Debug::Log("Enemy_Fuujin:Cancel:Dead");
    ChargeBoss::Cancel(ActiveAttackCancellationTokenSource);
}

void Boss::SetUpFromRows() {
    nowSupplyingList.clear();
    flags.Clear(EnemyTheAeolusBits::PerformingHurricane);
    hurricaneLock.Reset();
    if (activeAttackInfos && !activeAttackInfos->empty()) HurricaneSkillTableID = activeAttackInfos->front().EnemySkillTableID;
    HurricaneStockFireTime = kDefaultStockFireTime;
    if (const auto* skill = ChargeBoss::TurnSkill(HurricaneSkillTableID, "風神")) {
        HurricaneEnemyObstacleTableID = static_cast<uint32_t>(std::max(skill->Param1, 0));
        // Whole seconds here, not the thousandths the other skill values use; the master data is
        // written so.
        if (skill->Param2 >= 1) HurricaneStockFireTime = static_cast<float>(skill->Param2);
    }
    // Kept as it is: the gauge is not reset here, and nothing of the wind state is in the suspend
    // file, so a boss made again from it starts from these values with the constructor's gauge.
    updateState = UpdateState::Normal;
    MakeSource();
}

std::string Boss::DigestState() const {
    // The list of running send cycles is the turn player's alone and stays out. So does the
    // receiver index: each send takes the next receiver as it starts, on each client's own frame
    // from the turn player's message, and a cycle asked for just before play ends may start on one
    // client and find play over on another (the index only places the arriving wind).
    return EnemyBaseController::DigestState() + fmt::format("|wind!{},{},{},{},{}", flags.value, currentWindGauge,
                                                            static_cast<int32_t>(updateState), IsHurricaneLocked() ? 1 : 0,
                                                            eftAuras.Lit());
}

void Boss::Release() {
    ChargeBoss::Cancel(ActiveAttackCancellationTokenSource);
    eftAuras.Release();
    hooks_.RemoveAll(*this);
    EnemyBaseController::Release();
}

void Boss::OnDestroy() {
    if (ActiveAttackCancellationTokenSource) Engine::Debug::Log("Enemy_Fuujin:Cancel:Destroy");
    ChargeBoss::Cancel(ActiveAttackCancellationTokenSource);
    eftAuras.Release();
    hooks_.RemoveAll(*this);
    EnemyBaseController::OnDestroy();
}

// ============================================================== the follower

Engine::SceneObject* Follower::BuildTemplate(Engine::Scene& scene) {
    Engine::SceneObject* o = ChargeBoss::BuildBody(scene, "enm001001602", "anm_enm001001602_s_minion_", {});
    o->AddComponent<Follower>();
    return o;
}

Follower::EnemyTheAeolusFollowerController() : ChargeKindBase(MotionsOf("anm_enm001001602_s_minion_")) {
    locatorSend = Engine::Vector3(0.0f, 1.5f, 0.0f);
}

Follower::~EnemyTheAeolusFollowerController() = default;

void Follower::MakeSource() {
    if (!ActiveAttackCancellationTokenSource) ActiveAttackCancellationTokenSource = std::make_unique<Engine::CancellationTokenSource>();
}

void Follower::CancelSource(const char* log) {
    if (log && ActiveAttackCancellationTokenSource) Engine::Debug::Log(log);
    ChargeBoss::Cancel(ActiveAttackCancellationTokenSource);
}

void Follower::NotifyGameStateInitPlay() {
    MakeSource();
    WaitFromFirstPlay();
}

void Follower::Start() {
    ChargeKindBase::Start();
    if (EnemyManager* enemies = Enemies(); enemies && hooks_.empty()) {
        hooks_.Add(*enemies, &EnemyManager::OnGameStateInitPlay, {this, &Follower::NotifyGameStateInitPlay});
        hooks_.Add(*enemies, &EnemyManager::OnGameStateExitPlay, {this, &Follower::NotifyGameStateExitPlay});
    }
}

void Follower::NotifyGameStateExitPlay() {
    CancelSource("Enemy_Fuujin_Minion:Cancel:ExitPlay");
    // A send cut off by the end of play ends here and now, not at the routine's next frame: the
    // state that follows is compared between the clients as it begins, and the routine on each
    // client stands at a frame of that client's own.
    if (flags.IsWindSending() || IsState(ObjectState::Attack)) EndWindSend();
}

uint32_t Follower::GroupSkillTableID() const {
    return activeAttackInfos && !activeAttackInfos->empty() ? activeAttackInfos->front().EnemySkillTableID : SendWindSkillTableID;
}

bool Follower::IsAbleToAttack() const { return IsAbleToActiveAttack(*this) && ChargeBoss::InAttackableState(*this); }

Engine::Vector3 Follower::GetWindSendXform() const { return ChargeBoss::LocatorPosition(*this, locatorSend, "send"); }

void Follower::EndWindSend() {
    flags.Clear(EnemyTheAeolusFollowerBits::WindSending);
    ResetSendWindTimer();
    if (IsState(ObjectState::Attack)) Wait();
}

bool Follower::UpdateSendTimer(float deltaTime) { return ChargeBoss::AdvanceChargeTimer(sendTimer, IsAbleToAttack(), deltaTime); }

std::string Follower::DigestState() const {
    // The countdown's progress is counted by the turn player's client alone; its length is the
    // master's.
    return EnemyBaseController::DigestState() + fmt::format("|send!{},{}", flags.value, sendTimer ? sendTimer->length : -1.0f);
}

void Follower::InitDead() {
    ChargeKindBase::InitDead();
    CancelSource("Enemy_Fuujin_Minion:Cancel:Dead");
}

void Follower::SetUpFromRows() {
    if (activeAttackInfos && !activeAttackInfos->empty()) SendWindSkillTableID = activeAttackInfos->front().EnemySkillTableID;
    if (const auto* skill = ChargeBoss::TurnSkill(SendWindSkillTableID, "風神の手下")) {
        WindChargeAmount = skill->Param1 / 1000;
        WindChargeTime = static_cast<float>(skill->Param2) * 0.001f;
    }
    ResetSendWindTimer();
    flags.Clear(EnemyTheAeolusFollowerBits::WindSending);
}

void Follower::InitAttack() {
    EnemyBaseController::InitAttack();
    MakeSource();
}

void Follower::ExitAttack() {
    EnemyBaseController::ExitAttack();
    if (flags.IsWindSending()) CancelSource("Enemy_Fuujin_Minion:Cancel:ExitAttack");
}

void Follower::Release() {
    CancelSource(nullptr);
    hooks_.RemoveAll(*this);
    EnemyBaseController::Release();
}

void Follower::OnDestroy() {
    CancelSource("Enemy_Fuujin_Minion:Cancel:Destroy");
    hooks_.RemoveAll(*this);
    EnemyBaseController::OnDestroy();
}

}  // namespace Ovani::Battle
