#include "battle/flow/ResumedObjects.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "battle/field/InterruptedRecords.h"
#include "battle/field/ObjectBaseController.h"  // before the registry, whose index needs it whole
#include "battle/field/ObjectManager.h"
#include "battle/field/ObjectTypeManager.h"
#include "battle/ports/FormationRecordPorts.h"
#include "engine/core/World.h"
#include "engine/core/Debug.h"
#include "engine/core/Guid.h"

namespace Ovani::Battle {

namespace {
bool IsGoneState(const EnemyInterruptedData& enemy, bool formationsBack) {
    switch (static_cast<ObjectState>(enemy.objectState)) {
        case ObjectState::Dead: case ObjectState::EventDead: case ObjectState::SkillAfterDead:
            return true;
        case ObjectState::DisAppear:
            // Sent off the field alive (a candidate its group keeps hidden, one a multi-elimination
            // took off, one waiting for a revive) it is still its group's: it is made again and
            // goes off the field at once with its life. Without its group (a resume past its
            // wave's end) nothing could bring it on again.
            return enemy.life <= 0 || !formationsBack;
        default:
            return false;
    }
}
}  // namespace

bool IsCreateItem(bool isSkillItem, GameStateID resumeGameStateID) {
    return !(isSkillItem && resumeGameStateID == GameStateID::EnemyAttack);
}

ResumedObjects PlanResumedObjects(const std::vector<std::string>& lines, GameStateID resumeGameStateID, bool formationsBack) {
    ResumedObjects plan;
    std::vector<std::string> children;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        switch (InterruptedLines::ReadBase(line).ObjectTypeId()) {
            case ObjectTypeID::Player:
                Engine::Debug::Log("CreateObject-Player DataIndex(" + std::to_string(i) + ")");
                if (InterruptedLines::ReadPlayer(line).IsMyTurn) plan.myPlayerLine = line;
                break;
            case ObjectTypeID::Enemy: {
                Engine::Debug::Log("Create Skip-Enemy DataIndex(" + std::to_string(i) + ")");
                // A battle saved after its last boss fell resumes into its finish without taking
                // up its last wave again: the field is the first wave's, whose pools and groups
                // have no place for that wave's enemies, and nothing is played with them.
                if (resumeGameStateID == GameStateID::Finish) break;
                const EnemyInterruptedData enemy = InterruptedLines::ReadEnemy(line);
                // One that had gone when the battle was saved would only leave the field again at
                // once: it is not made.
                if (IsGoneState(enemy, formationsBack)) break;
                (enemy.isChild ? children : plan.enemyLines).push_back(line);
                break;
            }
            case ObjectTypeID::Item:
                Engine::Debug::Log("CreateObject-Item DataIndex(" + std::to_string(i) + ")");
                if (IsCreateItem(InterruptedLines::ReadItem(line).IsSkillItem, resumeGameStateID))
                    plan.itemLines.push_back(line);
                break;
            case ObjectTypeID::Placement:
                Engine::Debug::Log("CreateObject-Placement DataIndex(" + std::to_string(i) + ")");
                break;
            default:
                break;
        }
    }
    plan.enemyLines.insert(plan.enemyLines.end(), children.begin(), children.end());
    return plan;
}

std::optional<std::string> RefusedResumedObject(const ResumedObjects& plan) {
    const ObjectManager* registry = ObjectManager::Instance();
    const auto check = [&](const std::string& line, bool isEnemy) -> std::optional<std::string> {
        try {
            const ObjectInterruptedData record = InterruptedLines::ReadObject(line);
            if (!isEnemy) InterruptedLines::ReadItem(line);
            std::string why;
            if (const ObjectTypeManager* kind = registry ? registry->TypeManager(record.ObjectTypeId()) : nullptr;
                kind && !kind->AdmitsResumedRecord(line, why))
                return why;
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::nullopt;
    };
    for (const auto& line : plan.itemLines) {
        if (auto why = check(line, false)) return why;
    }
    for (const auto& line : plan.enemyLines) {
        if (auto why = check(line, true)) return why;
    }
    return std::nullopt;
}

std::optional<std::string> CreateResumedObjects(const ResumedObjects& plan, GameStateID resumeGameStateID) {
    auto* registry = ObjectManager::Instance();
    if (!registry) return std::nullopt;
    if (auto why = RefusedResumedObject(plan)) {
        Engine::Debug::LogError("[Resume] an object was not made again: " + *why);
        return why;
    }
    std::optional<std::string> failed;
    const auto make = [&](const std::string& line, bool isEnemy) {
        try {
            const ObjectInterruptedData record = InterruptedLines::ReadObject(line);
            // An item is made with the parameter its record gives (a panel or a supply item, its
            // card); an enemy's kind and place come from its record as it reads it.
            std::optional<std::string> param;
            if (!isEnemy) param = InterruptedLines::ToText(ItemCreateParam::Resumed(InterruptedLines::ReadItem(line)));
            ObjectBaseController* o = registry->LocalEntry(
                Engine::Guid::NewGuid(), static_cast<ObjectID>(record.objectID), record.ObjectTypeId(), record.Position(),
                record.Rotation().eulerAngles(), param, true);
            if (!o) {
                if (!failed) failed = "object kind " + std::to_string(record.objectID) + " could not be made";
                Engine::Debug::LogError("[Resume] an object was not made again: " + *failed);
                return;
            }
            if (!isEnemy) {
                o->LoadInterruptedData(line);
                return;
            }
            if (auto* enemy = dynamic_cast<BattlePorts::IResumedEnemy*>(o))
                enemy->SetResumeInEnemyAttack(resumeGameStateID == GameStateID::EnemyAttack);
            o->LoadInterruptedData(line);
            // Registered as a resumed enemy (its formation group comes back with the formation
            // record), then it takes up the state it was saved in.
            if (ObjectTypeManager* kind = registry->TypeManager(o->objectTypeID)) kind->AddResume(*o);
            o->ChangeInterruptedObjectState();
        } catch (const std::exception& e) {
            if (!failed) failed = e.what();
            Engine::Debug::LogError(std::string("[Resume] an object was not made again: ") + e.what());
        }
    };
    for (const auto& line : plan.itemLines) make(line, false);
    for (const auto& line : plan.enemyLines) make(line, true);
    if (auto* formation = registry->sceneObject()->world().Find<BattlePorts::IResumedFormation>()) {
        formation->NotifyFinishedCreateObject();
    }
    return failed;
}

int32_t CheckAfterEnemyManagerAddResumeAll(Engine::World& world, WaveClearConditions condition, int32_t toLastGauge) {
    auto* formation = world.Find<BattlePorts::IResumedFormation>();
    auto* enemies = ObjectTypeManagers::Get(world, ObjectTypeID::Enemy);
    const bool bossDead = condition == WaveClearConditions::BossDead;
    int32_t life = 0;
    if (formation) formation->ClearBossList();
    if (enemies) {
        for (const auto& ref : enemies->objects()) {
            ObjectBaseController* enemy = ref.get();
            if (!enemy) continue;
            if (formation) formation->NotifyFinishedEnemyPositionManagerAdd(enemy->guid());
            if (!enemy->IsObjectBaseFlags(Flag(ObjectBaseFlags::DispBossGauge)) || enemy->IsDisAppeared()) continue;
            // Summed in 64 bits: a file's lives are outside input.
            if (bossDead) life = static_cast<int32_t>(std::clamp<int64_t>(int64_t{life} + enemy->life, 0, INT32_MAX));
            if (formation) formation->AddBossList(enemy->guid());
        }
    }
    if (formation) formation->NotifyInterruptedFinishAppear();
    auto* gauges = world.Find<BattlePorts::ITargetGauges>();
    if (!formation || !gauges) return life;
    if (bossDead && formation->ShowsTotalLifeTargetGauge()) gauges->SetTotalLifeTargetLifeGauge(life, formation->BossTotalLife());
    gauges->SetEnableTargetLifeGauge(formation->ShowsTotalLifeTargetGauge(), toLastGauge);
    gauges->SetEnableTargetChargeGauge(formation->ShowsTargetChargeGauge());
    return life;
}

}  // namespace Ovani::Battle
