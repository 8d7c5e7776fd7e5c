#include "battle/standin/TeamSkillGaugeStandIn.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "net/ports/BattlePorts.h"
#include "net/room/AppNetworkManager.h"

namespace Ovani::Battle {

namespace Ports = Network::Ports;

int32_t TeamSkillGaugeStandIn::GetScore(float position) {
    const float rate = (kCursorAngle - std::fabs(position)) / kCursorAngle * 51.0f;
    return std::min(100, static_cast<int32_t>(std::floor(rate)) + 50);
}

float TeamSkillGaugeStandIn::PositionOf(int32_t score) {
    score = std::clamp(score, 50, 100);
    if (score == 100) return 0.0f;
    // The middle of the band of angles that score it.
    return kCursorAngle * (1.0f - (static_cast<float>(score - 50) + 0.5f) / 51.0f);
}

TimingJudge TeamSkillGaugeStandIn::CheckTiming(float angle) {
    return angle == 0.0f ? TimingJudge::Perfect : TimingJudge::Nice;
}

void TeamSkillGaugeStandIn::Begin(Engine::World* world) {
    if (performing_) {
        Engine::Debug::LogError("すでに開始済みです");
        return;
    }
    own_.clear();
    world_ = world;
    AppNetworkManager* room = world ? &AppNetworkManager::Of(*world) : nullptr;
    auto* director = world ? world->Find<Ports::IBattleDirector>() : nullptr;
    auto* order = world ? world->Find<Ports::IBattleOrder>() : nullptr;
    if (room && room->IsMultiplay() && director && order && !order->OrderList().empty()) {
        const auto& slots = order->OrderList();
        const size_t members = room->Players().size();
        const int32_t start = director->cardIndex();
        std::vector<std::string> seen;
        for (size_t n = 0; n < slots.size() && seen.size() < members; ++n) {
            const auto& slot = slots[(n + static_cast<size_t>(std::max(start, 0))) % slots.size()];
            if (std::find(seen.begin(), seen.end(), slot.UserId) != seen.end()) continue;
            seen.push_back(slot.UserId);
            own_.push_back(room->CheckOwnUserID(slot.UserId));
        }
    }
    if (own_.empty()) own_.push_back(true);
    scores_.assign(own_.size(), 0);
    inputted_ = 0;
    polls_ = 0;
    complete_ = false;
    performing_ = true;
}

int32_t TeamSkillGaugeStandIn::InputtedCount() {
    if (!performing_ || complete_) return inputted_;
    const size_t member = static_cast<size_t>(inputted_);
    if (own_[member] && ++polls_ >= framesPerInput) {
        polls_ = 0;
        int32_t score = 100;
        if (!script.empty()) score = script[std::min(member, script.size() - 1)];
        const float position = PositionOf(score);
        if (world_) AppNetworkManager::Of(*world_).TeamSkillJudge(static_cast<int32_t>(CheckTiming(position)), position, inputted_);
        else GaugeJudge(CheckTiming(position), position, inputted_);
    }
    return inputted_;
}

bool TeamSkillGaugeStandIn::GaugeJudge(TimingJudge /*judge*/, float position, int32_t index) {
    if (!performing_) {
        Engine::Debug::LogError("開始されていません");
        return false;
    }
    // The judge of another client is outside input: only the member at the gauge, on the dial.
    if (index != inputted_ || complete_ || !std::isfinite(position) || std::fabs(position) > kCursorAngle) {
        Engine::Debug::LogWarning("TeamSkillJudge refused: member " + std::to_string(index) + " at " + std::to_string(position));
        return false;
    }
    scores_[static_cast<size_t>(index)] = GetScore(position);
    ++inputted_;
    polls_ = 0;
    complete_ = inputted_ >= playerCount();
    return true;
}

}  // namespace Ovani::Battle
