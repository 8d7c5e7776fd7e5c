// Time-outs on the player's clock (not the frame clock), the one shared retry dialog, resends that
// keep their request id, and the 180-second rule.
#include <gtest/gtest.h>

#include <atomic>

#include "PipelineFixture.h"
#include "engine/core/Debug.h"
#include "pipeline/ApiResponse.h"
#include "serialization/MsgPackWriter.h"

using namespace pipeline_test;
using Kind = Ovani::Network::RecordingConnectionDialogs::Kind;

namespace {

class RetryTest : public PipelineTest {
protected:
    void Hang(const std::string& path) {
        OvaniTest::GameApiServer::Script hang;
        hang.hang = true;
        server_.Push(path, hang);
    }
    Engine::LogCapture log_;
};

TEST_F(RetryTest, TwoTimeOutsShareOneDialogAndOkResendsBothOnce) {
    std::atomic<int> pulls{0};
    server_.SetEffect("/gacha/pull", [&](const OvaniTest::ServerRequest&) -> std::optional<std::vector<uint8_t>> {
        GachaPullReply reply;
        reply.Pulled = static_cast<uint32_t>(++pulls);
        return Pack(reply);
    });
    Hang("/gacha/pull");
    Hang("/system/time");
    auto pull = std::make_shared<GachaPullRequest>();
    pull->body.GachaId = 7;
    pull->body.Count = 10;
    pull->Send();
    auto time = SendNew<SystemTimeRequest>();
    ASSERT_TRUE(StepUntil([&] { return server_.captured().size() == 2; }));
    Advance(4.9, 0.1);
    EXPECT_EQ(dialogs_->shown().size(), 0u);  // not yet: 5000 ms
    Advance(0.2, 0.1);
    ASSERT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_EQ(dialogs_->shown()[0].kind, Kind::Retry);
    EXPECT_EQ(dialogs_->shown()[0].message, "通信エラーが発生しました\nリトライしますか？");
    EXPECT_EQ(manager().retryingCount(), 2u);
    EXPECT_FALSE(pull->IsCompleted());
    EXPECT_FALSE(time->IsCompleted());
    EXPECT_TRUE(log_.Contains(Engine::LogType::Warning, "[Http] タイムアウトしました"));

    ASSERT_TRUE(dialogs_->PressOk(Kind::Retry));
    ASSERT_TRUE(StepUntil([&] { return pull->IsCompleted() && time->IsCompleted(); }));
    EXPECT_TRUE(pull->IsSucceeded());
    EXPECT_TRUE(time->IsSucceeded());
    EXPECT_EQ(pull->ResponseData.Pulled, 1u);
    EXPECT_EQ(pulls.load(), 1);  // the effect ran once
    const auto all = server_.captured();
    ASSERT_EQ(all.size(), 4u);
    for (const std::string path : {"/gacha/pull", "/system/time"}) {
        std::vector<std::string> ids;
        for (const auto& c : all) {
            if (c.path == path) ids.push_back(*c.Header("X-Korva-Request-Id"));
        }
        ASSERT_EQ(ids.size(), 2u);
        EXPECT_EQ(ids[0], ids[1]) << path;
        EXPECT_EQ(ids[0].size(), 32u);
    }
    EXPECT_NE(*all[0].Header("X-Korva-Request-Id"), *all[1].Header("X-Korva-Request-Id"));
    EXPECT_FALSE(all[0].repeated);
    EXPECT_TRUE(all[2].repeated);
    EXPECT_EQ(dialogs_->shown().size(), 1u);
}

TEST_F(RetryTest, ADrippingReplyTimesOutOnThePlayersClockWhateverTheFrameRate) {
    // One byte a second: the connection never goes quiet, the reply never ends.
    OvaniTest::GameApiServer::Script drip;
    drip.dripMs = 1000;
    server_.Push("/system/time", drip);
    auto r = SendNew<SystemTimeRequest>();
    ASSERT_TRUE(StepUntil([&] { return server_.captured().size() == 1; }));
    // Slow frames, as a headless run that waits for the network gives: 1/60 s on the frame clock,
    // half a second of the player's.
    time_->set_delta(1.0 / 60.0);
    auto slowFrames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            waitSeconds_ += 0.5;
            loop().Step();
        }
    };
    slowFrames(9);
    EXPECT_TRUE(dialogs_->shown().empty());  // 4.5 s
    slowFrames(2);
    ASSERT_EQ(dialogs_->shown().size(), 1u);  // 5.5 s, though the frames add up to 0.18 s
    EXPECT_EQ(dialogs_->shown()[0].kind, Kind::Retry);
    EXPECT_TRUE(log_.Contains(Engine::LogType::Warning, "[Http] タイムアウトしました"));
    EXPECT_FALSE(r->IsCompleted());
    // The resend is answered at once (the server replays its answer to the id).
    ASSERT_TRUE(dialogs_->PressOk(Kind::Retry));
    ASSERT_TRUE(StepUntil([&] { return r->IsCompleted(); }));
    EXPECT_TRUE(r->IsSucceeded());

    // Long frames while the player's clock stands: 200 s of frames are no time-out.
    server_.Push("/system/time", drip);
    auto held = SendNew<SystemTimeRequest>();
    ASSERT_TRUE(StepUntil([&] { return server_.captured().size() == 3; }));
    time_->set_delta(10.0);
    loop().Run(20);
    EXPECT_EQ(dialogs_->shown().size(), 1u);
    EXPECT_FALSE(held->IsCompleted());
    manager().Cleanup();

    // Without a clock of its own the manager waits on the machine's: a reply 30 ms away is no
    // time-out, however long the frames say they took.
    manager().SetWaitClock({});
    OvaniTest::GameApiServer::Script late;
    late.delayMs = 30;
    server_.Push("/system/time", late);
    auto quick = SendNew<SystemTimeRequest>();
    ASSERT_TRUE(StepUntil([&] { return quick->IsCompleted(); }));
    EXPECT_TRUE(quick->IsSucceeded());
    EXPECT_EQ(dialogs_->shown().size(), 1u);
}

TEST_F(RetryTest, CancelAsksForTheRebootAndTheRequestWaitsForTheCleanup) {
    Hang("/system/time");
    auto time = SendNew<SystemTimeRequest>();
    ASSERT_TRUE(StepUntil([&] { return server_.captured().size() == 1; }));
    Advance(6.0);
    ASSERT_TRUE(dialogs_->PressCancel());
    EXPECT_EQ(reboot_->reboots, 1);
    loop().Run(3);
    EXPECT_FALSE(time->IsCompleted());
    EXPECT_EQ(server_.captured().size(), 1u);
    manager().Cleanup();
    EXPECT_TRUE(time->IsCompleted());
    EXPECT_FALSE(time->IsSucceeded());
}

TEST_F(RetryTest, ARetryOfARequestFirstSent180SecondsBeforeIsFatal) {
    // Failing after 180 s.
    Hang("/system/time");
    auto slow = std::make_shared<SystemTimeRequest>();
    slow->Timeout = 200000;
    slow->Send();
    ASSERT_TRUE(StepUntil([&] { return server_.captured().size() == 1; }));
    Advance(201.0);
    EXPECT_FALSE(dialogs_->IsOpen(Kind::Retry));
    ASSERT_TRUE(dialogs_->IsOpen(Kind::Fatal));
    EXPECT_EQ(dialogs_->shown().back().message, "通信エラーが発生しました\nタイトルへ戻ります");
    manager().Cleanup();
    EXPECT_TRUE(slow->IsCompleted());

    // OK pressed after the dialog stood for three minutes: no resend.
    Hang("/system/time");
    auto late = SendNew<SystemTimeRequest>();
    ASSERT_TRUE(StepUntil([&] { return server_.captured().size() == 2; }));
    Advance(6.0);
    ASSERT_TRUE(dialogs_->IsOpen(Kind::Retry));
    Advance(180.0, 10.0);
    ASSERT_TRUE(dialogs_->PressOk(Kind::Retry));
    EXPECT_TRUE(dialogs_->IsOpen(Kind::Fatal));
    loop().Run(3);
    EXPECT_EQ(server_.captured().size(), 2u);
    EXPECT_FALSE(late->IsCompleted());
}

TEST_F(RetryTest, ErrorHandleTypesOnAnUnusableReply) {
    struct Case {
        Ovani::ErrorHandleType type;
        std::optional<Kind> dialog;
        bool completed;
        int errorCalls;
    };
    const std::vector<Case> cases = {
        {Ovani::ErrorHandleType::ConfirmRetry, Kind::Retry, false, 0},
        {Ovani::ErrorHandleType::ForceRetry, Kind::ForceRetry, false, 0},
        {Ovani::ErrorHandleType::Terminate, Kind::Fatal, false, 0},
        {Ovani::ErrorHandleType::Nothing, std::nullopt, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        OvaniTest::GameApiServer::Script broken;
        broken.httpStatus = 500;
        server_.Push("/system/time", broken);
        const size_t shown = dialogs_->shown().size();
        auto r = std::make_shared<SystemTimeRequest>();
        r->ErrorHandle = c.type;
        int errors = 0;
        std::optional<Ovani::ErrorStatus> arg = Ovani::ErrorStatus::Success;
        r->onError += [&](std::optional<Ovani::ErrorStatus> s) {
            ++errors;
            arg = s;
        };
        r->Send();
        ASSERT_TRUE(StepUntil([&] { return r->IsCompleted() || dialogs_->shown().size() > shown; }));
        loop().Run(2);
        EXPECT_EQ(r->IsCompleted(), c.completed);
        EXPECT_FALSE(r->IsSucceeded());
        EXPECT_EQ(errors, c.errorCalls);
        if (c.errorCalls) {
            EXPECT_EQ(arg, std::nullopt);
        }
        if (c.dialog) {
            ASSERT_EQ(dialogs_->shown().size(), shown + 1);
            EXPECT_EQ(dialogs_->shown().back().kind, *c.dialog);
        } else {
            EXPECT_EQ(dialogs_->shown().size(), shown);
        }
        if (c.type == Ovani::ErrorHandleType::ForceRetry) {
            // OK resends; the second answer is good.
            ASSERT_TRUE(dialogs_->PressOk(Kind::ForceRetry));
            ASSERT_TRUE(StepUntil([&] { return r->IsCompleted(); }));
            EXPECT_TRUE(r->IsSucceeded());
        }
        manager().Cleanup();
    }
}

}  // namespace

namespace {

// Each way a game API reply can fail its request is kept with the request's path and a cause
// that says what happened: a time-out says it timed out (and its HTTP record too, never
// "canceled", though the pipeline ends the call itself), a reply that cannot be read says why,
// an error status gives its number and class.
TEST_F(RetryTest, EachFailureIsKeptWithItsRequestAndCause) {
    struct Case {
        const char* name;
        OvaniTest::GameApiServer::Script script;
        const char* cause;  // how the kept cause begins
    };
    auto script = [](auto fill) {
        OvaniTest::GameApiServer::Script s;
        fill(s);
        return s;
    };
    const std::string html = "<html><body>Bad gateway</body></html>";
    const std::vector<Case> cases = {
        {"time-out", script([](auto& s) { s.hang = true; }), "timed out: no whole reply within 5000 ms"},
        {"no MessagePack", script([](auto& s) { s.rawBody = std::vector<uint8_t>{0xc1, 0x00}; }), "an unusable reply (HTTP 200): "},
        {"an HTML page", script([&](auto& s) { s.rawBody = std::vector<uint8_t>(html.begin(), html.end()); }),
         "an unusable reply (HTTP 200): "},
        {"HTTP 302", script([](auto& s) { s.httpStatus = 302; }), "an unusable reply (HTTP 302): "},
        {"half an envelope", script([](auto& s) {
             std::vector<uint8_t> bytes = Ovani::Network::ApiResponse{}.Encode();
             bytes.resize(bytes.size() / 2);
             s.rawBody = std::move(bytes);
         }),
         "an unusable reply (HTTP 200): "},
        {"status 20001", script([](auto& s) { s.status = 20001; }), "error status 20001 ("},
        // Last: a fatal status ends the session's requests (the way back to the title).
        {"status 4242", script([](auto& s) { s.status = 4242; }), "error status 4242 (fatal)"},
    };
    std::vector<Engine::HttpCallRecord> calls;
    world_.Get<Engine::HttpClient>().SetObserver([&](const Engine::HttpCallRecord& r) { calls.push_back(r); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.Push("/system/time", c.script);
        const size_t before = manager().failures().size();
        const size_t seen = server_.captured().size();
        calls.clear();
        auto r = std::make_shared<SystemTimeRequest>();
        r->ErrorHandle = Ovani::ErrorHandleType::Nothing;
        r->Send();
        if (c.script.hang) {
            ASSERT_TRUE(StepUntil([&] { return server_.captured().size() > seen; }));
            Advance(5.1, 0.1);
        }
        ASSERT_TRUE(StepUntil([&] { return manager().failures().size() > before; }));
        ASSERT_EQ(manager().failures().size(), before + 1);
        const auto& failure = manager().failures().back();
        EXPECT_EQ(failure.path, "/api/system/time");
        EXPECT_EQ(failure.cause.rfind(c.cause, 0), 0u) << failure.cause;
        if (c.script.hang) {
            ASSERT_TRUE(StepUntil([&] { return !calls.empty(); }));
            EXPECT_EQ(calls.back().error, Engine::HttpError::Timeout);
            EXPECT_EQ(calls.back().errorMessage, "no whole reply within 5000 ms");
        }
    }
    world_.Get<Engine::HttpClient>().SetObserver(nullptr);
}

// A redirect (status 2021) to a host the client may not go to is a failure of its own, kept with
// the host it named; it ends the session's requests as a fatal status does.
TEST_F(RetryTest, ARefusedRedirectIsKeptWithTheHostItNamed) {
    OvaniTest::GameApiServer::Script redirect;
    redirect.status = 2021;
    redirect.redirectUrl = "http://elsewhere.example/api/system/time";
    server_.Push("/system/time", redirect);
    auto r = std::make_shared<SystemTimeRequest>();
    r->ErrorHandle = Ovani::ErrorHandleType::Nothing;
    r->Send();
    ASSERT_TRUE(StepUntil([&] { return !manager().failures().empty(); }));
    ASSERT_EQ(manager().failures().size(), 1u);
    EXPECT_EQ(manager().failures().back().path, "/api/system/time");
    EXPECT_EQ(manager().failures().back().cause, "a redirect refused (to host elsewhere.example)");
}

}  // namespace
