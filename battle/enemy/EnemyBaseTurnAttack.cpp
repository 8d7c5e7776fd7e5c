// The enemy base's turn attacks: the countdowns with their numbers on the battle screen, the
// TurnAttack state, the deck-HP attack that fires the attack bullet, and the attack buff.
#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>

#include "battle/enemy/EnemyBaseController.h"
#include "battle/enemy/EnemyManager.h"
#include "battle/field/TimeUtility.h"
#include "battle/ports/EnemyBulletPorts.h"
#include "battle/ports/EnemyTurnSkillInfoPorts.h"
#include "battle/ports/TurnAttackNumberPorts.h"
#include "data/master/EnemyRecords.h"
#include "data/master/MasterDataManager.h"
#include "engine/core/Coverage.h"
#include "engine/core/Debug.h"
#include "engine/core/GuidText.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace {
// The sound of a buff taking hold (se_enemy_twins_active_buff).
constexpr int32_t kBuffAttackSound = 50058;
// The first look for remaining bullets comes a full second after the shot; from then on the look
// repeats every tenth of a second.
constexpr float kDeckHpBulletWait = 1.0f, kDeckHpBulletPoll = 0.1f;
}  // namespace

// Counts the turn down first and moves the numbers afterwards; the result tells the caller whether
// an attack has come due.
bool EnemyBaseController::DecTurnAttackCount() {
    const bool due = turnAttack.UpdateTurnAttackDecCount();
    UpdateTurnAttackPosition();
    return due;
}

// Gives the countdowns their two callbacks, gets a number group if there is none yet, and only
// then restarts them, so that whatever they ask or show during the restart is already in place.
void EnemyBaseController::ReappearTurnAttack() {
    if (!turnAttack.HasTurnAttack()) return;
    // What the countdowns ask of the others: whether a target group has lost an enemy; where the
    // standby mark stands.
    turnAttack.hasDeadEnemies = [this](int32_t group) {
        const EnemyManager* enemies = Enemies();
        // Without an enemy manager the answer is no: no group counts as having lost an enemy.
        return enemies && !enemies->GetDeadEnemies(group).empty();
    };
    turnAttack.onStandby = [this](bool show) {
        isTurnSkillStandbyEffect = show;
        show ? PlayTurnSkillStandbyEffect() : StopTurnSkillStandbyEffect();
    };
    // True only when this call obtained the number group. An enemy that comes back with its group
    // still held keeps it, and its skill infos are not listed in the dialog a second time.
    bool madeNumbers = false;
    if (!turnAttack.numbers && sceneObject()) {
        if (auto* screen = sceneObject()->world().Find<BattlePorts::ITurnAttackNumbers>()) {
            turnAttack.numbers = screen->EntryTurnAttackGroup(position() + dispSkillCountOffset);
            madeNumbers = turnAttack.numbers != nullptr;
        }
    }
    turnAttack.ReappearTurnAttack();
    if (madeNumbers) ListTurnSkillInfos();
}

// Uses sceneObject() unchecked: ReappearTurnAttack gets here only after making the numbers, which
// already needed a scene object.
void EnemyBaseController::ListTurnSkillInfos() const {
    auto* dialog = sceneObject()->world().Find<Ports::IEnemyTurnSkillInfoDialog>();
    const auto* master = Master::MasterDataManager::Instance();
    if (!dialog || !master) return;
    for (const Table::EnemyTurnAttackInfo& attack : turnAttack.TurnAttackInfos) {
        // An attack without a Param, or whose skill the master data does not hold, is passed over
        // and the rest are still listed.
        if (!attack.Param) continue;
        const auto skill = master->GetEnemyTurnSkill(attack.Param->EnemyTurnSkillTableID);
        if (!skill) continue;
        dialog->AddEnemyTurnSkill(skill->InfoId);
        Engine::Coverage::NoteInCurrent(Engine::Coverage::Family::Piece, "EnemyTurnSkillInfo");
    }
}

void EnemyBaseController::RemoveTurnAttack() {
    // The screen may be null here, with no scene object or no number port; the removal still runs
    // and is handed the null.
    BattlePorts::ITurnAttackNumbers* screen =
        sceneObject() ? sceneObject()->world().FindOptional<BattlePorts::ITurnAttackNumbers>() : nullptr;
    turnAttack.RemoveTurnAttack(screen);
}

void EnemyBaseController::UpdateTurnAttackPosition() {
    if (turnAttack.numbers) turnAttack.numbers->UpdatePosition(position() + dispSkillCountOffset);
}

void EnemyBaseController::GetTurnAttackInfos(std::vector<TurnAttackInfo>& out) const {
    // Cleared before the state check, so a dying or leaving enemy gives an empty list and not what
    // the caller's vector held before.
    out.clear();
    if (IsTurnAttackImpossibleState()) return;
    turnAttack.GetTurnAttackInfos(out);
}

// The dying and leaving states. They both hide the enemy's attacks from GetTurnAttackInfos and
// keep OnTurnAttack from pulling it back into the TurnAttack state.
bool EnemyBaseController::IsTurnAttackImpossibleState() const {
    return IsState(ObjectState::Dead) || IsState(ObjectState::DisAppear) || IsState(ObjectState::EventDead) ||
           IsState(ObjectState::SkillAfterDead);
}

void EnemyBaseController::OnTurnAttack(int32_t index, bool deck, bool strong, bool isTurnAttackChenge) {
    isDeckHpAttack = deck;
    isStrongAttack = strong;
    // The kind of attack is recorded before TurnAttack() is called, because InitTurnAttack chooses
    // its duration by it.
    SettingEnemyFlags(EnemyFlags::DeckHPAttack, deck);
    SettingEnemyFlags(EnemyFlags::StrongAttack, strong);
    if (isTurnAttackChenge && !IsTurnAttackImpossibleState()) TurnAttack();
    // Runs even when the state was not changed, so the attack at this index is still passed on.
    turnAttack.OnTurnAttack(index);
}

void EnemyBaseController::UpdateTurnAttackWork() { turnAttack.UpdateTurnAttackWork(); }

void EnemyBaseController::UpdateTurnSkillStandbyEffect() { turnAttack.UpdateTurnSkillStandbyEffect(); }

void EnemyBaseController::IncreaseTurnAttackNumber(int32_t incrementCount) { turnAttack.IncreaseTurnAttackNumber(incrementCount); }

// The result says whether the enemy is alive, not whether a number changed: a living enemy without
// turn attacks also gives true.
bool EnemyBaseController::ApplyTimeIncrease(int32_t increase) {
    if (life < 1) return false;
    if (turnAttack.HasTurnAttack()) IncreaseTurnAttackNumber(increase);
    return true;
}

void EnemyBaseController::InitTurnAttack() {
    const bool deck = IsDeckHPAttack();
    // Strength matters only for a deck attack; any other attack lasts turnAttackTime, strong or
    // not.
    const float length = deck ? (IsStrongAttack() ? DeckHpStorngAttackTime : DeckHpAttackTime) : turnAttackTime;
    turnAttackMotion.Init(length, deck, sceneObject()->transform()->rotation());
}

void EnemyBaseController::UpdateTurnAttack(float deltaTime) {
    // The turn and its way back follow the state's time; the state itself ends with the turn's
    // attacks (FinishTurnAttack), at the same step of the turn on every client.
    if (const auto rotation = turnAttackMotion.Update(deltaTime)) sceneObject()->transform()->set_rotation(*rotation);
}

void EnemyBaseController::FinishTurnAttack() {
    // An enemy that has left the TurnAttack state meanwhile, by dying for example, must not be
    // sent back to waiting.
    if (!IsState(ObjectState::TurnAttack)) return;
    // A deck attack turns the enemy, so its rotation is put back outright, however far the way
    // back had come.
    if (IsDeckHPAttack()) sceneObject()->transform()->set_rotation(turnAttackMotion.backupRotationDeckAttack);
    Wait();
}

void EnemyBaseController::SetDeckAttackParam(DeckHpAttackTimes& times) const {
    times.turnSkillTableID = turnSkillTableID;
    times.chargeDispTime = AttackChargeDispTime;
    times.shotStartTime = AttackShotStartTime;
    times.strongChargeDispTime = StrongAttackChargeDispTime;
    times.strongShotStartTime = StrongAttackShotStartTime;
}

// The DeckHpAttack mark is set at once and stays through the whole chain of timers: locator delay,
// shot, wait, polling. With a locator delay of 0.5 seconds, the bullet is made at about 0.5 and
// first looked for at about 1.5. Every way the chain can finish has to clear the mark.
void EnemyBaseController::EmitAttackDeckHp(uint32_t enemyTurnSkillTableID) {
    turnSkillMarks.Set(TurnSkillMark::DeckHpAttack);
    ClearEnemyFlags(EnemyFlags::StrongAttack);
    turnSkillTableID = enemyTurnSkillTableID;
    const auto* master = Master::MasterDataManager::Instance();
    const auto skill = master ? master->GetEnemyTurnSkill(enemyTurnSkillTableID) : nullptr;
    if (!skill) {
        // Nothing to fire: the turn skill must not hold the enemies' turn.
        Engine::Debug::LogError(fmt::format("EmitAttackDeckHp: no enemy turn skill {}", enemyTurnSkillTableID));
        turnSkillMarks.Clear(TurnSkillMark::DeckHpAttack);
        return;
    }
    // A Param2 above zero fires from the strong attack's locator, and that locator's own delay
    // applies. Param1 is the percentage given to the bullet's power.
    const LocatorType locator = skill->Param2 > 0 ? LocatorType::StrongAttack : LocatorType::Attack;
    const int32_t percent = skill->Param1;
    // The callbacks hold a bare this, so each timer is also entered among the enemy's own through
    // AddTimer.
    const auto keep = [this](const TimeUtility::Routine& routine) { AddTimer(routine); };
    TimeUtility::SetTimer(
        std::max(GetLocatorDelayTime(locator), 0.0f), nullptr, nullptr,
        [this, locator, percent, keep] {
            // The shooter's Guid text goes into storage kept on this thread, so that a deck
            // attack takes no new block: the bullet copies the record into its own.
            thread_local std::string guidRoom;
            BulletCreateParam param;
            param.IsEnemy = true;
            param.GuidString = std::move(guidRoom);
            Engine::AssignGuidText(guid(), param.GuidString);
            // The percentage was fixed when the attack was ordered, but attackPower is read at the
            // shot, so a buff that starts or ends during the delay counts.
            param.AttackPower = DeckHpAttackBulletPower(attackPower, percent);
            param.Scale = 1.0f;
            param.LeftTime = 10.0f;
            param.DelayTime = 0.0f;
            param.Attribute = static_cast<int32_t>(attributeID);
            param.EnemyTurnSkillTableID = turnSkillTableID;
            if (auto* bullets = sceneObject()->world().Find<BattlePorts::IEnemyBullets>()) {
                bullets->CreateBullet(static_cast<ObjectID>(BattlePorts::kEnemyBaseBulletObjectID), 0, GetLocatorPosition(locator),
                                      Engine::Vector3(), param);
            }
            // Taken back only after CreateBullet has read the record; the next shot on this thread
            // then reuses the string's capacity.
            guidRoom = std::move(param.GuidString);
            // Started whether or not a bullet could be made, since WaitDeckHpBullets is what
            // clears the mark.
            TimeUtility::SetTimer(kDeckHpBulletWait, nullptr, nullptr, [this] { WaitDeckHpBullets(); }, keep, true);
        },
        keep, true);
}

void EnemyBaseController::WaitDeckHpBullets() {
    const auto* bullets = sceneObject()->world().FindOptional<BattlePorts::IEnemyBullets>();
    if (!bullets || !bullets->IsExistAttackDeckHp()) {
        turnSkillMarks.Clear(TurnSkillMark::DeckHpAttack);
        return;
    }
    // Sets one new timer per look. If the bullet goes 1.25 seconds after the shot, the looks at
    // about 1.0, 1.1 and 1.2 find it and the one at 1.3 clears the mark.
    TimeUtility::SetTimer(kDeckHpBulletPoll, nullptr, nullptr, [this] { WaitDeckHpBullets(); },
                          [this](const TimeUtility::Routine& routine) { AddTimer(routine); }, true);
}

void EnemyBaseController::SetBuffAttack(int32_t buffAttackRate, int32_t lastBuffTurn) {
    if (IsLifeZero()) return;
    lastBuffTurnCount = lastBuffTurn;
    // Worked out from defaultAttackPower, which InitAppear saved, so a second buff replaces the
    // first and does not multiply it.
    attackPower = BuffAttackPower(buffAttackRate, defaultAttackPower);
    CreateBuffAttackEffect();
    PlayBuffAttackSE();
}

void EnemyBaseController::PlayBuffAttackSE() { PlayOneShotPan(static_cast<SoundID>(kBuffAttackSound), 1.0f); }

// Counts one turn off the buff per call. With a count of 2, the first call leaves 1 and the buff
// holds; the second reaches 0, stops the effect and restores the power. A count below 1 means
// there is nothing to count.
void EnemyBaseController::CheckBuffAttack() {
    if (lastBuffTurnCount < 1) return;
    if (--lastBuffTurnCount > 0) return;
    if (buffEffect) buffEffect->Stop();
    buffEffect = nullptr;
    attackPower = defaultAttackPower;
}

}  // namespace Ovani::Battle
