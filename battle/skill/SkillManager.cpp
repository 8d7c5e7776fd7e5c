#include "battle/skill/SkillManager.h"

#include <fmt/format.h>

#include "app/AppSoundManager.h"
#include "battle/actuator/PlayerSkillActuators.h"
#include "battle/enemyskill/EnemySkillActuators.h"
#include "battle/field/BattleSound.h"
#include "battle/field/ObjectBaseController.h"
#include "battle/field/ObjectManager.h"
#include "engine/core/Coverage.h"
#include "engine/core/Debug.h"
#include "engine/core/KeptLinks.h"
#include "engine/core/World.h"
#include "engine/scene/RememberedCast.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/FieldObjectPorts.h"
#include "net/ports/StagePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani {

namespace Ports = Network::Ports;

namespace {

// `guid` names `text` (none for an empty one) in the storage it or `spare` already has: a
// reused record's Guid text then takes no new block. Returns `guid`.
const std::optional<std::string>& SetKeptGuid(std::optional<std::string>& guid, std::string_view text, std::string& spare) {
    if (text.empty()) {
        if (guid) {
            spare = std::move(*guid);
            guid.reset();
        }
    } else {
        if (!guid) guid.emplace(std::move(spare));
        guid->assign(text);
    }
    return guid;
}

// The first three hand-overs after a clear get the plain cheer, every later one the last.
constexpr int32_t kPlainCheers = 3;

ObjectBaseController* FindObject(const Engine::Guid& guid) {
    const ObjectManager* registry = ObjectManager::Instance();
    return registry && guid != Engine::Guid::Empty() ? registry->FindObject(guid) : nullptr;
}

}  // namespace

SkillManager::SkillManager(Engine::World& world) : world_(world) {
    actuateSkillExec_.AddPlayerSkills(PlayerSkillActuatorTable());
    actuateSkillExec_.AddEnemySkills(EnemySkillActuatorTable());
    orderIndex_ = 0;
}

SkillManager* SkillManager::Of(Engine::World& world) { return Engine::ComponentCast<SkillManager>(world.Find<Ports::ISkillManager>()); }

SkillManager::ActuationRoom& SkillManager::ThisThreadActuationRoom() {
    thread_local ActuationRoom room;
    return room;
}

bool SkillManager::IsMyTurn() const { return AppNetworkManager::Of(world_).IsMyTurn(); }

void SkillManager::ActuateSkill(int32_t cardIndex, bool isSkillItem, const Engine::Vector3& position,
                                const Engine::Vector3& rotation, bool isEnemy, std::string_view guidString) {
    if (!IsMyTurn()) return;
    const auto* quest = world_.Find<Ports::IQuestData>();
    if (!quest) return;
    Engine::LinkLease<ActuationRoom> lease(ThisThreadActuationRoom());
    ActuationRoom& room = lease.link();
    auto& effects = room.effects;
    quest->PlayerSkillEffectsOfCard(cardIndex, effects);
    if (effects.empty()) return;
    // Set only for a card that has effects to run: a panel's card mostly has none here.
    const std::optional<std::string>& guid = SetKeptGuid(room.guid, guidString, room.spareGuid);
    for (const auto& effect : effects) {
        // A behaviour without an actuator is logged where it is dispatched; the card's other
        // effects are independent of it and still run.
        ActuateSkill(PlayerSkillID(effect.behaviorType), isSkillItem, position, rotation, isEnemy, std::nullopt, effect.id,
                     guid, 0.0f, 0, cardIndex);
    }
}

ActuateStatus SkillManager::ActuateSkill(PlayerSkillID skillID, bool isSkillItem, const Engine::Vector3& position,
                                         const Engine::Vector3& rotation, bool isEnemy, const IntList& targetGroupIndices,
                                         uint32_t playerSkillEffectID, const std::optional<std::string>& guidString,
                                         float leftTime, int32_t groupCount, int32_t cardIndex) {
    if (!IsMyTurn()) return ActuateStatus::Done;
    Engine::LinkLease<ActuationRoom> lease(ThisThreadActuationRoom());
    ActuationRoom& room = lease.link();
    ActuateSkillParam& param = room.param;
    param.position = position;
    param.rotation = rotation;
    param.isEnemy = isEnemy;
    param.targetGroupIndices = targetGroupIndices;
    param.targetRootIndices.reset();
    param.randSeed = 0;
    SetKeptGuid(param.guidString, guidString ? std::string_view(*guidString) : std::string_view(), room.spareParamGuid);
    param.skillTableID = playerSkillEffectID;
    param.leftTime = leftTime;
    param.isSkillItem = isSkillItem;
    param.groupCount = groupCount;
    param.cardIndex = cardIndex;
    const ActuateStatus status = Run(skillID, false, param);
    if (status == ActuateStatus::NoActuator) {
        // The own card's data: a behaviour the ball skills run (or one not built) has no actuator.
        Engine::Debug::LogWarning(fmt::format("SkillManager: {} (effect {}, card {})", NoActuatorMessage(skillID),
                                              playerSkillEffectID, cardIndex));
    }
    return status;
}

void SkillManager::ActuateSkill(const BattlePorts::PlayerSkillActuation& a) {
    IntList targets;
    if (!a.targetGroupIndices.empty()) targets = a.targetGroupIndices;
    std::optional<std::string> guid;
    if (!a.guidString.empty()) guid = a.guidString;
    ActuateSkill(PlayerSkillID(a.skillID), a.isSkillItem, a.position, a.rotation, a.isEnemy, targets,
                 a.playerSkillEffectID, guid, a.leftTime, a.groupCount, a.cardIndex);
}

void SkillManager::ActuateSkillByCard(const BattlePorts::PlayerCardSkillActuation& a) {
    ActuateSkill(a.cardIndex, a.isSkillItem, a.position, a.rotation, a.isEnemy, a.guidString);
}

void SkillManager::ActuateEnemySkill(int32_t enemySkillID, const ActuateSkillParam& param) {
    const ActuateStatus status = Run(EnemySkillID(enemySkillID), true, param);
    // Counted by id so that a run can say which of the actuators its battles reached.
    if (status == ActuateStatus::Done) world_.Get<Engine::Coverage>().NoteCode(Engine::Coverage::Family::EnemySkill, enemySkillID);
    if (status == ActuateStatus::NoActuator) {
        Engine::Debug::LogError(fmt::format("SkillManager: {} (turn skill {})", NoActuatorMessage(EnemySkillID(enemySkillID)),
                                            param.skillTableID));
    }
}

template <class Id>
ActuateStatus SkillManager::Run(Id id, bool isEnemy, const ActuateSkillParam& param) {
    const ObjectManager* registry = ObjectManager::Instance();
    const uint64_t before = registry ? registry->EntryCount(ObjectTypeID::Bullet) : 0;
    const ActuateStatus status = actuateSkillExec_.Exec(id, world_, param);
    registry = ObjectManager::Instance();
    const uint64_t after = registry ? registry->EntryCount(ObjectTypeID::Bullet) : 0;
    if (!OnActuated.empty()) {
        OnActuated.Invoke(Actuated{isEnemy, static_cast<int32_t>(id), param, status, after >= before ? after - before : 0});
    }
    return status;
}

void SkillManager::Enqueue(Ports::IItem* item, Ports::IBall* ball) {
    if (!item) return;
    skillQue_.push_back(SkillQueInfo{item->guid(), ball ? ball->guid() : Engine::Guid()});
}

void SkillManager::ExecQue() {
    while (!skillQue_.empty()) {
        const SkillQueInfo head = skillQue_.front();
        auto* item = Engine::ComponentCast<Ports::IItem>(FindObject(head.Item));
        if (!item) {
            // The item left the field while it waited: it is no hand-over; the next may be.
            skillQue_.pop_front();
            continue;
        }
        // A skill panel waits while another panel's pick-up performance runs, and holds up what
        // is queued behind it.
        const auto* director = world_.Find<Ports::IBattleDirector>();
        if (director && director->isGetSkillItem() && item->isSkillItem()) return;
        skillQue_.pop_front();
        // The hand-over is the room's item-get event: every client, this one included, gives the
        // item to the ball from it (and starts a panel's pick-up performance).
        AppNetworkManager::Of(world_).ItemGet(item, FindObject(head.Ball));
        Battle::PlaySE(orderIndex_ < kPlainCheers ? SoundID::bgs_stadium_aud_skill_normal : SoundID::bgs_stadium_aud_skill_last,
                       1.0f);
        ++orderIndex_;
        return;
    }
}

void SkillManager::ClearQue() {
    orderIndex_ = 0;
    skillQue_.clear();
}

}  // namespace Ovani
