#pragma once
// A client world (frozen frame and wait clocks unless a test moves them) talking to the stand-in
// game API server, with recording dialogs and reboot, and the small request table the tests send.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GameApiServer.h"
#include "engine/core/World.h"
#include "engine/loop/FrameClock.h"
#include "engine/loop/PlayerLoop.h"
#include "pipeline/ApiRequest.h"
#include "pipeline/HttpConnectionManager.h"
#include "pipeline/MasterRequests.h"
#include "pipeline/RecordingPorts.h"
#include "pipeline/ports/NotifyRefetcher.h"
#include "serialization/Packable.h"

namespace pipeline_test {

struct TimeReply : Framework::IPackable, Framework::IUnpackable<TimeReply> {
    OVANI_PACKABLE(TimeReply, (1, uint64_t, Time))
};
OVANI_API_REQUEST_PLAIN(SystemTime, "/system/time", Ovani::Network::NoBody, TimeReply)

struct GachaPullBody : Framework::IPackable, Framework::IUnpackable<GachaPullBody> {
    OVANI_PACKABLE(GachaPullBody, (1, uint32_t, GachaId), (2, uint32_t, Count), (3, std::optional<uint32_t>, TicketId))
};
struct GachaPullReply : Framework::IPackable, Framework::IUnpackable<GachaPullReply> {
    OVANI_PACKABLE(GachaPullReply, (1, uint32_t, Pulled))
};
OVANI_API_REQUEST_PLAIN(GachaPull, "/gacha/pull", GachaPullBody, GachaPullReply)

struct TestItem : Framework::IPackable, Framework::IUnpackable<TestItem> {
    OVANI_PACKABLE(TestItem, (1, Ovani::ItemCategory, ItemCategory), (2, uint32_t, ItemId), (3, uint64_t, Count),
                   (4, uint32_t, Grade))
};
struct ItemListReply : Framework::IPackable, Framework::IUnpackable<ItemListReply> {
    OVANI_PACKABLE(ItemListReply, (1, std::vector<TestItem>, Items))
};
OVANI_API_REQUEST_PLAIN(UserItemList, "/user_item/list", Ovani::Network::NoBody, ItemListReply)

// The master list's record as the master-data layer declares it.
struct TestMaster : Framework::IPackable, Framework::IUnpackable<TestMaster> {
    OVANI_PACKABLE(TestMaster, (1, std::string, Name), (2, std::string, Hash), (3, std::string, Path), (4, uint32_t, Size))
};

// A request to any path that records its reply handling.
class PathRequest : public Ovani::Network::GameRequestBase<Ovani::Network::NoReply> {
public:
    PathRequest(std::string path, std::vector<std::string>* log) : log_(log) { SetApiName(std::move(path)); }

protected:
    void ResponseCallback() override {
        if (log_) log_->push_back("done " + ApiName());
    }

private:
    std::vector<std::string>* log_;
};

std::string Text(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> Pack(const Framework::IPackable& record);

class PipelineTest : public ::testing::Test {
protected:
    using Dialogs = Ovani::Network::RecordingConnectionDialogs;

    PipelineTest();
    ~PipelineTest() override;

    Ovani::Network::HttpConnectionManager& manager() { return world_.Get<Ovani::Network::HttpConnectionManager>(); }
    Engine::PlayerLoop& loop() { return world_.Get<Engine::PlayerLoop>(); }
    // Steps until done() holds (false after a few seconds of wall time).
    template <class F>
    bool StepUntil(F done) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            loop().Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // Moves the player's wait clock and the world's frame clock on by the seconds, in frames of
    // `step` seconds.
    void Advance(double seconds, double step = 1.0);

    template <class R>
    std::shared_ptr<R> SendNew() {
        auto r = std::make_shared<R>();
        r->Send();
        return r;
    }

    Engine::World world_;
    Engine::World::Scope scope_{world_};
    Engine::FixedFrameTimeSource* time_ = nullptr;
    // The manager's wait clock (its time-outs): stands still unless a test moves it.
    double waitSeconds_ = 1000.0;
    OvaniTest::GameApiServer server_;
    std::shared_ptr<Dialogs> dialogs_ = std::make_shared<Dialogs>();
    std::shared_ptr<Ovani::Network::RecordingReboot> reboot_ = std::make_shared<Ovani::Network::RecordingReboot>();
};

}  // namespace pipeline_test
