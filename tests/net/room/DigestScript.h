#pragma once
// One client's part in the digest script, stepped once per frame after its world: the room is
// made (the first client) or joined, the host starts the game, loading ends at the barrier on
// GameStateID.Wait, then each phase's turn holder sends AllUsers test events that change a small
// replicated state and every client starts the phase's barrier. At every barrier each client
// writes a digest of that state and of its transcript of executed events; equal digests on all
// clients mean every client ran the same events in the same order.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "net/room/AppNetworkManager.h"
#include "net/room/AppNetworkRaiseEvent.h"
#include "net/room/AppNetworkSend.h"
#include "support/RoomFakes.h"

namespace OvaniTest {

class DigestScript {
public:
    static constexpr auto kEvent = Ovani::AppNetworkEventCode::AddScore;
    static constexpr const char* kLoadBarrier = "Ovani.GameStateID.Wait";
    static constexpr const char* kPhaseBarrier = "Ovani.GameStateID.WaitNextTurn";

    struct Options {
        std::string roomId = "digest";
        int members = 4;
        int phases = 6;
        int eventsPerTurn = 5;
        bool creator = false;
    };

    DigestScript(Engine::World& world, RoomFakes& fakes, Options options) : world_(world), fakes_(fakes), options_(options) {
        room_ = &Ovani::AppNetworkManager::Of(world_);
        room_->EventExecutor().Remove(kEvent);  // the catalogue's own handler gives way to the script's
        room_->EventExecutor().Add(kEvent, std::make_shared<Handler>(*this));
        fakes_.transition->onTransition = [this] { room_->OnLoadingBegin(); };
    }

    // One frame of the script, after the world stepped; true once every phase has passed.
    bool Step() {
        Engine::World::Scope scope(world_);
        switch (stage_) {
            case Stage::Enter:
                if (wait_ > 0) {
                    --wait_;
                    break;
                }
                if (room_->socketManager().closing()) break;
                left_ = false;
                if (options_.creator ? room_->CreateRoom(options_.roomId, 1001, false) : room_->JoinRoom(options_.roomId)) {
                    room_->onRoomLeave.push_back([this] { left_ = true; });
                    stage_ = Stage::Members;
                }
                break;
            case Stage::Members:
                if (left_) {  // a join before the room existed: leave as a room screen does, try again
                    room_->Disconnect();
                    wait_ = 10;
                    stage_ = Stage::Enter;
                    break;
                }
                if (static_cast<int>(room_->Players().size()) == options_.members && room_->IsOnline()) {
                    std::vector<std::pair<std::string, std::string>> order;
                    for (const auto& p : room_->Players()) order.emplace_back(p.UserId, p.UserName);
                    while (order.size() < 4) order.push_back(order[order.size() % room_->Players().size()]);
                    fakes_.order->Set(order);
                    if (room_->IsHost()) room_->SetPlayerState(Ovani::PlayerGameState::GameStart);
                    stage_ = Stage::Loading;
                }
                break;
            case Stage::Loading:
                if (room_->state() != Ovani::AppNetworkManager::State::Load) break;
                if (!startedBarrier_) {
                    room_->StartWaitingState(kLoadBarrier);
                    startedBarrier_ = true;
                }
                if (room_->IsWaitingStateReady(kLoadBarrier)) {
                    room_->EndWaitingState(kLoadBarrier);
                    room_->OnLoadingEnd();
                    startedBarrier_ = false;
                    stage_ = Stage::Phase;
                }
                break;
            case Stage::Phase:
                if (!startedBarrier_) {
                    fakes_.director->turn = phase_ % 4;
                    if (room_->IsMyTurn()) {
                        for (int i = 0; i < options_.eventsPerTurn; ++i) {
                            Ovani::DebugCompareParameter p;
                            p.tag = "phase" + std::to_string(phase_);
                            p.id = phase_ * 100 + i;
                            p.value = room_->selfPlayer().UserId;
                            room_->SendGameEventBinary(kEvent, p, Ovani::ChannelMessageReceiverGroup::AllUsers);
                        }
                    }
                    room_->StartWaitingState(kPhaseBarrier);
                    startedBarrier_ = true;
                }
                if (room_->IsWaitingStateReady(kPhaseBarrier)) {
                    room_->EndWaitingState(kPhaseBarrier);
                    digests_.push_back(Digest());
                    startedBarrier_ = false;
                    if (++phase_ == options_.phases) stage_ = Stage::Done;
                }
                break;
            case Stage::Done:
                return true;
        }
        return stage_ == Stage::Done;
    }

    bool done() const { return stage_ == Stage::Done; }
    const std::vector<std::string>& digests() const { return digests_; }
    uint64_t state() const { return state_; }
    size_t executed() const { return transcript_.size(); }

private:
    enum class Stage { Enter, Members, Loading, Phase, Done };

    class Handler final : public Ovani::AppNetworkRaiseEvent<Ovani::DebugCompareParameter> {
    public:
        explicit Handler(DigestScript& s) : s_(s) {}
        void OnRaiseEvent(Ovani::AppNetworkEventCode, const Ovani::DebugCompareParameter& p, const std::string& sender) override {
            s_.state_ = s_.state_ * 1099511628211ull ^ static_cast<uint64_t>(p.id);
            s_.transcript_.push_back(sender + "|" + p.tag.value_or("") + "|" + std::to_string(p.id) + "|" + p.value.value_or(""));
        }

    private:
        DigestScript& s_;
    };

    // FNV-1a over the state and the transcript, as hex.
    std::string Digest() const {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&](std::string_view text) {
            for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
        };
        mix(std::to_string(state_));
        for (const auto& line : transcript_) mix(line), mix("\n");
        char out[17];
        std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
        return out;
    }

    Engine::World& world_;
    RoomFakes& fakes_;
    Options options_;
    Ovani::AppNetworkManager* room_ = nullptr;
    Stage stage_ = Stage::Enter;
    bool startedBarrier_ = false;
    bool left_ = false;
    int wait_ = 0;
    int phase_ = 0;
    uint64_t state_ = 0;
    std::vector<std::string> transcript_;
    std::vector<std::string> digests_;
};

}  // namespace OvaniTest
