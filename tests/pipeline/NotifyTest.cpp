// The serial notify queue: refetches one at a time, in order, before the carrying request ends.
#include <gtest/gtest.h>

#include <limits>

#include "PipelineFixture.h"

using namespace pipeline_test;

namespace {

class LogRefetcher : public Ovani::Network::INotifyRefetcher {
public:
    LogRefetcher(Ovani::Network::HttpConnectionManager& m, std::vector<std::string>& log) : manager_(m), log_(log) {}
    std::shared_ptr<Ovani::Network::GameRequestCore> CreateRefetch(Ovani::NotifyId id) override {
        std::string path;
        switch (id) {
            case Ovani::NotifyId::UpdateUserItem: path = "/user_item/list"; break;
            case Ovani::NotifyId::UpdateUserCharm: path = "/user_charm/list"; break;
            case Ovani::NotifyId::UpdateMission: path = "/user_mission/list"; break;
            default: return nullptr;
        }
        // One in flight at a time: nothing else is being sent when the next one is made.
        log_.push_back("start " + path + (manager_.sendingCount() == 0 ? "" : " (overlapping)"));
        return std::make_shared<PathRequest>(path, &log_);
    }

private:
    Ovani::Network::HttpConnectionManager& manager_;
    std::vector<std::string>& log_;
};

class LoggedGachaPull : public GachaPullRequestBase {
public:
    explicit LoggedGachaPull(std::vector<std::string>* log) : log_(log) {}

protected:
    void ResponseCallback() override { log_->push_back("callback"); }

private:
    std::vector<std::string>* log_;
};

class NotifyTest : public PipelineTest {
protected:
    NotifyTest() {
        world_.Provide<Ovani::Network::INotifyRefetcher>(std::make_shared<LogRefetcher>(manager(), log_));
    }
    std::shared_ptr<LoggedGachaPull> SendCarrier() {
        OvaniTest::GameApiServer::Script script;
        script.notifies = {2, 9, 21};
        server_.Push("/gacha/pull", script);
        auto r = std::make_shared<LoggedGachaPull>(&log_);
        r->onFinish += [this] { log_.push_back("finish"); };
        r->onError += [this](std::optional<Ovani::ErrorStatus> status) {
            log_.push_back("error " + (status ? std::to_string(static_cast<int32_t>(*status)) : std::string("none")));
        };
        r->Send();
        return r;
    }
    std::vector<std::string> log_;
};

TEST_F(NotifyTest, RefetchesRunInOrderThenTheReplyHandlingThenFinish) {
    auto r = SendCarrier();
    ASSERT_TRUE(StepUntil([&] { return r->IsCompleted(); }));
    EXPECT_TRUE(r->IsSucceeded());
    const std::vector<std::string> expected = {
        "start /user_item/list",   "done /user_item/list",   "start /user_charm/list", "done /user_charm/list",
        "start /user_mission/list", "done /user_mission/list", "callback",               "finish",
    };
    EXPECT_EQ(log_, expected);
    EXPECT_EQ(manager().pendingNotifyCount(), 0u);
}

TEST_F(NotifyTest, CleanupDuringTheSecondRefetchFailsEverythingWaiting) {
    OvaniTest::GameApiServer::Script hang;
    hang.hang = true;
    server_.Push("/user_charm/list", hang);
    manager().dataLockVersion = 12;
    manager().nextMaintenanceTime = 1900000000;
    auto r = SendCarrier();
    ASSERT_TRUE(StepUntil([&] { return server_.CountFor("/user_charm/list") == 1; }));
    loop().Run(2);
    EXPECT_FALSE(r->IsCompleted());
    EXPECT_EQ(manager().pendingNotifyCount(), 2u);  // the one in flight and the mission list
    manager().Cleanup();
    EXPECT_TRUE(r->IsCompleted());
    EXPECT_FALSE(r->IsSucceeded());
    EXPECT_EQ(manager().pendingNotifyCount(), 0u);
    EXPECT_EQ(manager().dataLockVersion, 0u);
    EXPECT_EQ(manager().nextMaintenanceTime, std::numeric_limits<uint64_t>::max());
    loop().Run(5);
    const std::vector<std::string> expected = {"start /user_item/list", "done /user_item/list", "start /user_charm/list"};
    EXPECT_EQ(log_, expected);  // no reply handling, no finish, no error handler
    EXPECT_EQ(server_.CountFor("/user_mission/list"), 0u);
}

// A refetch the server refuses leaves the user data short of what the reply changed: the request
// that carried it fails with that status, and its later refetches are not sent.
TEST_F(NotifyTest, ARefusedRefetchFailsTheCarryingRequest) {
    OvaniTest::GameApiServer::Script refused;
    refused.status = 2060;  // handed to the caller
    server_.Push("/user_charm/list", refused);
    auto r = SendCarrier();
    ASSERT_TRUE(StepUntil([&] { return r->IsCompleted(); }));
    EXPECT_FALSE(r->IsSucceeded());
    const std::vector<std::string> expected = {"start /user_item/list", "done /user_item/list", "start /user_charm/list",
                                               "error 2060"};
    EXPECT_EQ(log_, expected);  // no reply handling, no finish
    EXPECT_EQ(manager().pendingNotifyCount(), 0u);
    loop().Run(5);
    EXPECT_EQ(server_.CountFor("/user_mission/list"), 0u);
    EXPECT_EQ(dialogs_->shown().size(), 0u);

    // The queue goes on for the next request.
    log_.clear();
    auto next = SendCarrier();
    ASSERT_TRUE(StepUntil([&] { return next->IsCompleted(); }));
    EXPECT_TRUE(next->IsSucceeded());
    EXPECT_EQ(log_.back(), "finish");
}

}  // namespace
