#include "battle/standin/TeamSkillGaugeStandIn.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "battle/field/BattleSound.h"
#include "battle/player/CutInVoices.h"
#include "battle/ports/QuestDataPorts.h"
#include "battle/standin/CharacterCutInPlaces.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "net/ports/BattlePorts.h"
#include "net/room/AppNetworkManager.h"
#include "net/room/BarrierHolds.h"
#include "net/room/BarrierNames.h"
#include "net/room/events/EventChecks.h"
#include "net/room/events/TeamSkillGaugeMembers.h"

namespace Ovani::Battle {

namespace NetPorts = Network::Ports;

namespace {

// In a room each member's turn at the gauge begins only once every client is at the gauge (the
// barrier WaitFor.CursorMove), so that no stop reaches a client before its gauge is there to take
// it; and the gauge completes only once every client has taken the last stop (WaitFor.Complete),
// so that the room leaves it together. While a turn (or the completion) waits for its barrier,
// `polls_` holds one of these instead of the polls since the turn began.
constexpr int kBarrierToOpen = -2;
constexpr int kAtBarrier = -1;

const std::string& CursorMoveBarrier() {
    static const std::string name = BarrierName(BarrierTypeName::WaitFor, "CursorMove");
    return name;
}
const std::string& CompleteBarrier() {
    static const std::string name = BarrierName(BarrierTypeName::WaitFor, "Complete");
    return name;
}

AppNetworkManager* RoomOf(Engine::World* world) {
    AppNetworkManager* room = world ? &AppNetworkManager::Of(*world) : nullptr;
    return room && room->IsMultiplay() ? room : nullptr;
}

// The barrier before the next turn, or before completion when `last`: opened, then passed once
// every client is there (at once outside a room).
void PassBarrier(Engine::World* world, bool last, int& polls, bool& complete) {
    AppNetworkManager* room = RoomOf(world);
    const std::string& barrier = last ? CompleteBarrier() : CursorMoveBarrier();
    if (polls == kBarrierToOpen) {
        if (room) room->StartWaitingState(barrier);
        polls = kAtBarrier;
    }
    if (polls != kAtBarrier) return;
    if (room) {
        if (!room->IsWaitingStateReady(barrier)) return;
        room->EndWaitingState(barrier);
    }
    polls = 0;
    complete = last;
}

constexpr SoundID kTap = SoundID(90004);              // se_team_skill_tap
constexpr SoundID kMax = SoundID(90005);              // se_team_skill_max
constexpr SoundID kGood = SoundID(90009);             // se_team_skill_good
constexpr SoundID kCutInMax = SoundID(90017);         // se_team_skill_cutin_max
constexpr SoundID kCutInExcellent = SoundID(90016);   // se_team_skill_cutin_excellent
constexpr SoundID kCutInGreat = SoundID(90015);       // se_team_skill_cutin_great
constexpr SoundID kCutInGood = SoundID(90014);        // se_team_skill_cutin_good

// The result's two sounds, in order: the total's, then the rating's (by the mean score).
std::array<SoundID, 2> ResultSounds(int32_t total, int32_t members) {
    const float rating = members > 0 ? static_cast<float>(total) / static_cast<float>(members) : 0.0f;
    const bool four = members == 4;
    const SoundID totalSound = rating >= 100.0f && four ? kMax : kGood;
    SoundID ratingSound = kCutInGood;
    if (rating >= 100.0f) ratingSound = four ? kCutInMax : kCutInExcellent;
    else if (rating > 70.0f) ratingSound = kCutInGreat;
    return {totalSound, ratingSound};
}

// Whether this client stops the gauge for `member` now: its own member, or one who has left the
// room and whom this client plays for (the host, as for the member's slots). The host stops for it
// only once the departure's place in the queue is reached here: a stop the member sent before
// leaving has run by then, here as on every other client, and the host's comes after it or not at
// all.
bool StopsHere(Engine::World* world, const std::vector<bool>& own, size_t member) {
    if (own[member]) return true;
    AppNetworkManager* room = RoomOf(world);
    const TeamSkillGaugeMembers* members = room ? world->FindOptional<TeamSkillGaugeMembers>() : nullptr;
    if (!members || member >= members->users.size()) return false;
    return room->CheckOwnUserID(room->PlayedBy(members->users[member]));
}

}  // namespace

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

TeamSkillGaugeStandIn::TeamSkillGaugeStandIn() {
    // A gauge has a member for each player a room holds at most: the lists are made at that
    // size with the battle, not at its first gauge.
    own_.reserve(AppNetworkManager::MAX_PLAYERS);
    characters_.reserve(AppNetworkManager::MAX_PLAYERS);
    scores_.reserve(AppNetworkManager::MAX_PLAYERS);
    steps_.reserve(AppNetworkManager::MAX_PLAYERS);
}

void TeamSkillGaugeStandIn::Begin(Engine::World* world) {
    if (performing_) {
        Engine::Debug::LogError("すでに開始済みです");
        return;
    }
    own_.clear();
    world_ = world;
    AppNetworkManager* room = world ? &AppNetworkManager::Of(*world) : nullptr;
    auto* director = world ? world->Find<NetPorts::IBattleDirector>() : nullptr;
    // A member n steps round the order from the current card plays the character n steps on from
    // the turn player's.
    steps_.clear();
    if (world) {
        if (auto* kept = world->FindOptional<TeamSkillGaugeMembers>()) kept->users.clear();
    }
    // The members are the owners of the slots as they were dealt, a member who has left among
    // them (the host stops for it): each client hears of a departure at a moment of its own, and
    // a gauge whose members hung on whether it began before or after would part the room.
    const std::vector<Api::Game::PlayerInfo> dealt =
        room && room->IsMultiplay() ? room->DealtOrder() : std::vector<Api::Game::PlayerInfo>{};
    if (director && !dealt.empty()) {
        auto& kept = world->Get<TeamSkillGaugeMembers>();
        for (const std::string& user : TeamSkillMembers(dealt, director->cardIndex(), AppNetworkManager::MAX_PLAYERS)) {
            own_.push_back(room->CheckOwnUserID(user));
            kept.users.push_back(user);
        }
        const std::vector<size_t> steps = TeamSkillMemberSteps(dealt, director->cardIndex(), AppNetworkManager::MAX_PLAYERS);
        steps_.assign(steps.begin(), steps.end());
    }
    if (own_.empty()) {
        own_.push_back(true);
        steps_.assign(1, 0);
    }
    characters_.clear();
    const auto* quest = world ? world->Find<Ports::IBattleQuestData>() : nullptr;
    const size_t characters = quest ? quest->characterIds().size() : 0;
    if (characters > 0 && director) {
        const size_t turn = static_cast<size_t>(std::max(director->playerTurnIndex(), 0));
        for (size_t n : steps_) characters_.push_back(static_cast<int>((n + turn) % characters));
    }
    if (cutIns) {
        cutIns->GiveBack(CharacterCutInPlaces::Place::TeamSkillOperating);
        cutIns->GiveBack(CharacterCutInPlaces::Place::TeamSkillResult);
    }
    scores_.assign(own_.size(), 0);
    inputted_ = 0;
    polls_ = kBarrierToOpen;
    complete_ = false;
    performing_ = true;
    // The first turn's barrier is opened by the first poll: what the performance sends as the
    // gauge begins (the turn player's removal of the balls) then comes before it in the room's
    // order, and every client holds the same field when the barrier passes.
}

void TeamSkillGaugeStandIn::Hide() {
    performing_ = false;
    if (world_) {
        if (auto* kept = world_->FindOptional<TeamSkillGaugeMembers>()) kept->users.clear();
    }
    if (!cutIns) return;
    cutIns->GiveBack(CharacterCutInPlaces::Place::TeamSkillOperating);
    cutIns->GiveBack(CharacterCutInPlaces::Place::TeamSkillResult);
}

int32_t TeamSkillGaugeStandIn::InputtedCount() {
    if (performing_ && !complete_) PassBarrier(world_, inputted_ >= playerCount(), polls_, complete_);
    if (!performing_ || complete_ || polls_ < 0) return inputted_;
    const size_t member = static_cast<size_t>(inputted_);
    if (!StopsHere(world_, own_, member)) {
        // Another client's stop comes through the relays: a frame spent waiting for it is held
        // for the room, as one at a barrier is, since how many there are follows their pace.
        if (world_ && RoomOf(world_)) ++world_->Get<BarrierHolds>().polls;
        return inputted_;
    }
    if (++polls_ >= framesPerInput) {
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
    if (index != inputted_ || inputted_ >= playerCount() || !std::isfinite(position) || std::fabs(position) > kCursorAngle) {
        Engine::Debug::LogWarning("TeamSkillJudge refused: member " + std::to_string(index) + " at " + std::to_string(position));
        return false;
    }
    AppNetworkManager* room = RoomOf(world_);
    // The member's client stops the needle only once every client has reached the turn's barrier,
    // so this one has all the arrivals even when its own poll has not seen the barrier pass.
    if (room && polls_ == kAtBarrier) room->EndWaitingState(CursorMoveBarrier());
    scores_[static_cast<size_t>(index)] = GetScore(position);
    ++inputted_;
    // The stop's tap and the member's line as it is scored; after the last, the result's sounds
    // and the navigator's word.
    if (world_) {
        Engine::World::Scope scope(*world_);
        PlaySE(kTap, 1.0f);
        CutInVoices::SayUnionStop(*world_, characters_, index, scores_[static_cast<size_t>(index)]);
    }
    const bool last = inputted_ >= playerCount();
    if (cutIns && static_cast<size_t>(index) < characters_.size()) {
        if (!last) {
            cutIns->TakeMainM(CharacterCutInPlaces::Place::TeamSkillOperating, characters_[static_cast<size_t>(index)]);
        } else {
            cutIns->GiveBack(CharacterCutInPlaces::Place::TeamSkillOperating);
            cutIns->TakeResult(characters_);
        }
    }
    if (last && world_) {
        int32_t total = 0;
        for (int32_t score : scores_) total += score;
        Engine::World::Scope scope(*world_);
        for (SoundID sound : ResultSounds(total, playerCount())) PlaySE(sound, 1.0f);
        CutInVoices::SayUnionResult(*world_, characters_, total);
    }
    // The next barrier is opened by the next poll, not in here: this runs inside the judge's
    // handler, and the arrival must follow the judge in the room's order.
    polls_ = kBarrierToOpen;
    if (!room) PassBarrier(world_, inputted_ >= playerCount(), polls_, complete_);
    return true;
}

}  // namespace Ovani::Battle
