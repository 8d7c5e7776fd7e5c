#pragma once
// The battle's one entry point for skills. It owns the actuation registries and fills them once,
// from the actuator tables, when it is made; it turns a card's skill, a ball's pending skill or
// the union vorch into the actuation record and runs it on the turn player's client; it runs a
// received enemy skill on every client; and it hands the picked-up field items over one at a
// time, with a crowd cheer that changes after the third.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/actuator/ActuateSkillExec.h"
#include "battle/ports/PlayerSkillPorts.h"
#include "engine/core/Event.h"
#include "engine/core/Guid.h"
#include "engine/core/RecycledFrames.h"
#include "engine/math/Vector.h"
#include "net/ports/BattlePorts.h"
#include "net/ports/SkillPorts.h"

namespace Engine {
class World;
}

namespace Ovani {

class SkillManager final : public Network::Ports::ISkillManager, public BattlePorts::IPlayerSkillActuator {
public:
    explicit SkillManager(Engine::World& world);
    // The manager the world's skill port is, or null.
    static SkillManager* Of(Engine::World& world);

    ActuateSkillExec& actuateSkillExec() { return actuateSkillExec_; }
    const ActuateSkillExec& actuateSkillExec() const { return actuateSkillExec_; }

    // Every player skill effect of the battle card, in the card's order, each by its behaviour's
    // actuator. An effect without an actuator is logged and the card's next effect still runs.
    // Only on the turn player's client.
    void ActuateSkill(int32_t cardIndex, bool isSkillItem, const Engine::Vector3& position,
                      const Engine::Vector3& rotation, bool isEnemy, std::string_view guidString);
    // One player skill, on the turn player's client only (elsewhere Done: there is nothing to run).
    ActuateStatus ActuateSkill(PlayerSkillID skillID, bool isSkillItem, const Engine::Vector3& position,
                               const Engine::Vector3& rotation, bool isEnemy, const IntList& targetGroupIndices,
                               uint32_t playerSkillEffectID, const std::optional<std::string>& guidString,
                               float leftTime, int32_t groupCount, int32_t cardIndex);

    // --- BattlePorts::IPlayerSkillActuator
    void ActuateSkill(const BattlePorts::PlayerSkillActuation& actuation) override;
    void ActuateSkillByCard(const BattlePorts::PlayerCardSkillActuation& actuation) override;

    // --- ISkillManager
    // Every client runs it as received; an id without an actuator is logged and runs nothing.
    void ActuateEnemySkill(int32_t enemySkillID, const ActuateSkillParam& param) override;
    void Enqueue(Network::Ports::IItem* item, Network::Ports::IBall* ball) override;
    void ExecQue() override;
    void ClearQue() override;

    // A picked-up item waiting to be handed over, with the ball that took it. Both are held by
    // Guid: an item or ball that leaves the field while queued is then simply not found.
    struct SkillQueInfo {
        Engine::Guid Item;
        Engine::Guid Ball;  // empty: no ball
    };
    // On recycled blocks: every battle's pick-ups queue anew.
    using SkillQue = std::deque<SkillQueInfo, Engine::RecycledFrames::Allocator<SkillQueInfo>>;
    const SkillQue& skillQue() const { return skillQue_; }
    int32_t orderIndex() const { return orderIndex_; }

    // One actuation as it ran on this client (the turn player's for player skills, every client
    // for enemy skills): its id, the record, whether an actuator ran and how many bullets it
    // asked the room for.
    struct Actuated {
        bool isEnemy = false;
        int32_t skillID = 0;
        ActuateSkillParam param;
        ActuateStatus status = ActuateStatus::Done;
        uint64_t bullets = 0;
    };
    Engine::Event<void(const Actuated&)> OnActuated;

private:
    bool IsMyTurn() const;
    // Runs one actuation and tells the listeners what it came to.
    template <class Id>
    ActuateStatus Run(Id id, bool isEnemy, const ActuateSkillParam& param);

    // What an actuation fills in as it runs, kept across actuations so that a card's skills are
    // dispatched without new lists or Guid texts; an actuation started while another is held (a
    // card's effect dispatched to its skill) takes the next link. Kept on the thread, not in the
    // manager: each battle has a manager of its own, and the next battle's actuations then reuse
    // the room the last one's grew.
    struct ActuationRoom {
        bool inUse = false;
        std::unique_ptr<ActuationRoom> inner;
        std::vector<Network::Ports::IQuestData::PlayerSkillEffectOfCard> effects;
        std::optional<std::string> guid;
        ActuateSkillParam param;
        // The text of a Guid set aside while the record names none, so the next one reuses it.
        std::string spareGuid, spareParamGuid;
    };

    Engine::World& world_;
    ActuateSkillExec actuateSkillExec_;
    SkillQue skillQue_;
    int32_t orderIndex_ = 0;
    static ActuationRoom& ThisThreadActuationRoom();
};

}  // namespace Ovani
