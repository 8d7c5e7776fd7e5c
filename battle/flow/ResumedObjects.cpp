#include "battle/flow/ResumedObjects.h"

#include <exception>

#include "battle/field/InterruptedRecords.h"
#include "battle/field/ObjectBaseController.h"  // before the registry, whose index needs it whole
#include "battle/field/ObjectManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Guid.h"

namespace Ovani::Battle {

bool IsCreateItem(bool isSkillItem, GameStateID resumeGameStateID) {
    return !(isSkillItem && resumeGameStateID == GameStateID::EnemyAttack);
}

ResumedObjects PlanResumedObjects(const std::vector<std::string>& lines, GameStateID resumeGameStateID) {
    ResumedObjects plan;
    std::vector<std::string> children;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        switch (InterruptedLines::ReadBase(line).ObjectTypeId()) {
            case ObjectTypeID::Player:
                Engine::Debug::Log("CreateObject-Player DataIndex(" + std::to_string(i) + ")");
                if (InterruptedLines::ReadPlayer(line).IsMyTurn) plan.myPlayerLine = line;
                break;
            case ObjectTypeID::Enemy:
                Engine::Debug::Log("Create Skip-Enemy DataIndex(" + std::to_string(i) + ")");
                (InterruptedLines::ReadEnemy(line).isChild ? children : plan.enemyLines).push_back(line);
                break;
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

void CreateResumedObjects(const ResumedObjects& plan, GameStateID /*resumeGameStateID*/) {
    auto* registry = ObjectManager::Instance();
    if (!registry) return;
    const auto make = [registry](const std::string& line) {
        try {
            const ObjectInterruptedData record = InterruptedLines::ReadObject(line);
            ObjectBaseController* o = registry->LocalEntry(
                Engine::Guid::NewGuid(), static_cast<ObjectID>(record.objectID), record.ObjectTypeId(), record.Position(),
                record.Rotation().eulerAngles(), std::nullopt, true);
            if (o) o->LoadInterruptedData(line);
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("[Resume] an object was not made again: ") + e.what());
        }
    };
    for (const auto& line : plan.itemLines) make(line);
    for (const auto& line : plan.enemyLines) make(line);
}

}  // namespace Ovani::Battle
