/*
 * Sends an enemy's own active skills to the room and keeps the rate markers on its life gauges. A
 * skill id is matched to one of the enemy's attacks through the master table before anything is
 * sent. Markers sit in two lists, one for the enemy's own gauge and one for the target gauge;
 * adding a marker returns its places in them, and the animation calls take those places back.
 * Death hides the markers but keeps the lists, while disappearing empties them and so ends every
 * index handed out before.
 */
#include "battle/enemy/EnemyExecActiveSkillBaseController.h"

#include <fmt/format.h>

#include "battle/enemy/EnemyManager.h"
#include "battle/field/BallBaseController.h"
#include "battle/field/BallManager.h"
#include "battle/ports/FormationRecordPorts.h"
#include "battle/ports/LifeGaugePorts.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "net/room/AppNetworkManager.h"
#include "net/room/events/ActuateSkillParamRoom.h"

namespace Ovani::Battle {

namespace {

uint32_t MasterSkillId(uint32_t enemySkillTableID) {
    const auto* master = Master::MasterDataManager::Instance();
    const auto skill = master ? master->GetEnemyTurnSkill(enemySkillTableID) : nullptr;
    // A missing table or row reads as id 0, so a nonzero skill id never matches such an attack.
    return skill ? skill->EnemySkillId : 0;
}

BattlePorts::ITargetGauges* TargetGauges(const EnemyBaseController& enemy) {
    return enemy.sceneObject() ? enemy.sceneObject()->world().Find<BattlePorts::ITargetGauges>() : nullptr;
}

}  // namespace

void EnemyExecActiveSkillBaseController::ActuateActiveSkill(int32_t enemySkillID, const Table::EnemyActiveAttackInfo* specificationInfo) {
    if (!sceneObject()) return;
    AppNetworkManager& room = AppNetworkManager::Of(sceneObject()->world());
    // The call may be reached on every client; sending from one keeps the room from getting the
    // same skill once per client.
    if (!room.IsMyTurn()) return;
    const Table::EnemyActiveAttackInfo* info = specificationInfo;
    // An attack passed in is used as it is, without comparing it with enemySkillID. Otherwise the
    // first match wins when several attacks name the same master skill.
    if (!info && activeAttackInfos) {
        for (const Table::EnemyActiveAttackInfo& candidate : *activeAttackInfos) {
            if (MasterSkillId(candidate.EnemySkillTableID) == static_cast<uint32_t>(enemySkillID)) {
                info = &candidate;
                break;
            }
        }
    }
    if (!info) return;
    // On this thread's kept storage: every timed skill of every battle's enemies sends one.
    thread_local ActuateSkillParamRoom kept;
    ActuateSkillParam param = kept.Take(info->TargetGroupIndices, info->TargetRootIndices, guid());
    param.position = position();
    param.rotation = Engine::Vector3();
    // An attack without a target list counts as zero groups.
    param.groupCount = static_cast<int32_t>(info->TargetGroupIndices ? info->TargetGroupIndices->size() : 0);
    param.skillTableID = info->EnemySkillTableID;
    param.isSkillItem = false;
    room.EnemyTurnAction(param);
    // The storage goes back after the send, because the param is still read by EnemyTurnAction.
    kept.GiveBack(param);
}

bool EnemyExecActiveSkillBaseController::CheckActiveSkillInfoInData(int32_t enemySkillID, bool /*isCheckOnly*/) const {
    if (!activeAttackInfos) return false;
    for (const Table::EnemyActiveAttackInfo& info : *activeAttackInfos) {
        if (MasterSkillId(info.EnemySkillTableID) == static_cast<uint32_t>(enemySkillID)) return true;
    }
    return false;
}

bool EnemyExecActiveSkillBaseController::IsUpdateActiveSkillExecTimer() const {
    const IBattleDirector* director = DirectorIfAlive();
    if (!director || !director->isPlay() || director->isGetSkillItem()) return false;
    const BallManager* balls = BallManager::Instance();
    const BallBaseController* ball = balls ? balls->CurrentBallController() : nullptr;
    // With no director, ball manager or current ball the answer is false, so a charge stands still
    // instead of running on outside a shot.
    return ball && !ball->isPaused && !ball->IsScreenGuradedFlag && !ball->IsBuzzerBeater();
}

bool EnemyExecActiveSkillBaseController::IsUniqueBossGauge() const {
    const EnemyManager* enemies = Enemies();
    // Read from the boss list at each call, so the answer changes as bosses join or leave it.
    return bossMarking.bossGauge && bossMarking.uniqueBoss && enemies && enemies->bossList.size() == 1;
}

std::pair<int32_t, int32_t> EnemyExecActiveSkillBaseController::AddLifeGaugeRateMarker(int32_t rate) {
    std::pair<int32_t, int32_t> made{-1, -1};
    if (!lifeGaugeItemController) return made;
    gaugeMarkerControllerList.push_back({rate, true, false, lifeGaugeItemController->CreateGaugeMarker(rate)});
    // The index is the place just filled, so the third marker gets 2. The target gauge's list can
    // be shorter than this one, which is why both places are returned as a pair.
    made.first = static_cast<int32_t>(gaugeMarkerControllerList.size()) - 1;
    if (IsUniqueBossGauge()) made.second = AddTotalLifeGaugeRateMarker(rate);
    return made;
}

int32_t EnemyExecActiveSkillBaseController::AddTotalLifeGaugeRateMarker(int32_t rate) {
    BattlePorts::ITargetGauges* gauges = TargetGauges(*this);
    // Without a target gauge the record is still added, with drawn at -1, so that its index stays
    // valid and ShowMarker merely updates the record.
    totalLifeGaugeMarkerControllerList.push_back({rate, true, false, gauges ? gauges->CreateTargetLifeGaugeMarker(rate) : -1});
    return static_cast<int32_t>(totalLifeGaugeMarkerControllerList.size()) - 1;
}

// The marker's own record and the gauge that draws it change together.
void EnemyExecActiveSkillBaseController::ShowMarker(LifeGaugeRateMarker& marker, bool onTargetGauge, bool isVisible,
                                                    bool isAnimation) {
    marker.visible = isVisible;
    marker.animated = isAnimation;
    // The record is already changed here, so an undrawn marker still reports its visibility to
    // DigestState.
    if (marker.drawn < 0) return;
    if (!onTargetGauge) {
        if (lifeGaugeItemController) lifeGaugeItemController->SetGaugeMarkerVisible(marker.drawn, isVisible, isAnimation);
    } else if (BattlePorts::ITargetGauges* gauges = TargetGauges(*this)) {
        gauges->SetTargetLifeGaugeMarkerVisible(marker.drawn, isVisible, isAnimation);
    }
}

void EnemyExecActiveSkillBaseController::StartAnimationLifeGaugeRateMarker(int32_t index, bool isVisible, bool isAnimation) {
    // One index is tried on both lists and becomes -1 where it does not fit, which the pair
    // version skips. Index 2 with three own markers and two on the target gauge gives {2, -1}.
    const int32_t own = index >= 0 && index < static_cast<int32_t>(gaugeMarkerControllerList.size()) ? index : -1;
    const int32_t total =
        IsUniqueBossGauge() && index >= 0 && index < static_cast<int32_t>(totalLifeGaugeMarkerControllerList.size()) ? index : -1;
    StartAnimationLifeGaugeRateMarker({own, total}, isVisible, isAnimation);
}

void EnemyExecActiveSkillBaseController::StartAnimationLifeGaugeRateMarker(std::pair<int32_t, int32_t> markers, bool isVisible,
                                                                           bool isAnimation) {
    // The hide flag holds back the enemy's own marker, its record included; the target gauge's
    // marker below still changes.
    if (markers.first >= 0 && markers.first < static_cast<int32_t>(gaugeMarkerControllerList.size()) &&
        !IsEnemyFlags(EnemyFlags::HpGuageHideBoss)) {
        ShowMarker(gaugeMarkerControllerList[markers.first], false, isVisible, isAnimation);
    }
    if (markers.second >= 0 && markers.second < static_cast<int32_t>(totalLifeGaugeMarkerControllerList.size())) {
        ShowMarker(totalLifeGaugeMarkerControllerList[markers.second], true, isVisible, isAnimation);
    }
}

void EnemyExecActiveSkillBaseController::HideAllLifeGaugeRateMarker() {
    if (!lifeGaugeItemController) return;
    for (LifeGaugeRateMarker& m : gaugeMarkerControllerList) ShowMarker(m, false, false, false);
    if (!IsUniqueBossGauge()) return;
    for (LifeGaugeRateMarker& m : totalLifeGaugeMarkerControllerList) ShowMarker(m, true, false, false);
}

void EnemyExecActiveSkillBaseController::InitDead() {
    HideAllLifeGaugeRateMarker();
    EnemyBaseController::InitDead();
}

void EnemyExecActiveSkillBaseController::InitDisAppear() {
    // Hiding needs the drawn numbers held in the records, so it has to come before the lists are
    // cleared.
    HideAllLifeGaugeRateMarker();
    gaugeMarkerControllerList.clear();
    totalLifeGaugeMarkerControllerList.clear();
    EnemyBaseController::InitDisAppear();
}

std::string EnemyExecActiveSkillBaseController::DigestState() const {
    std::string out = EnemyBaseController::DigestState();
    // A shown marker at 50 and a hidden one at 25 add "%50+%25-".
    for (const LifeGaugeRateMarker& m : gaugeMarkerControllerList) out += fmt::format("%{}{}", m.rate, m.visible ? '+' : '-');
    return out;
}

}  // namespace Ovani::Battle
