// One stand-in reply per status class: what the request, the dialogs and the reboot come to; the
// request hash after a redirect.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <mutex>

#include "PipelineFixture.h"
#include "engine/core/Debug.h"
#include "pipeline/ApiResponse.h"
#include "serialization/ExternalTool.h"

using namespace pipeline_test;
using Ovani::ErrorStatus;
using Kind = Ovani::Network::RecordingConnectionDialogs::Kind;

namespace {

// One reply status and what the request must come to. `succeeded` also decides whether onFinish
// runs and whether the response's Time is filled in. `storeOpened` is compared only when `fatal`
// is set, since the other rows leave the loop before that check.
struct Row {
    int32_t status;
    bool completed, succeeded;
    std::optional<ErrorStatus> onError;  // none: onError not called
    bool fatal;                          // a fatal dialog is up
    std::string fatalTitle;
    bool storeOpened;
    std::string message = {};            // the envelope's message
};

class StatusTableTest : public PipelineTest {};

TEST_F(StatusTableTest, EachStatusClassEndsAsItShould) {
    // Neighbouring numbers can end differently: 3001 goes to onError, while 3006 ends in a fatal
    // dialog. The last row is the one that gives a message, which the dialog must then show.
    const std::vector<Row> rows = {
        {0, true, true, std::nullopt, false, "", false},
        {2020, false, false, std::nullopt, true, "バージョンアップ", true},
        {2030, false, false, std::nullopt, true, "データ更新", false},
        {2040, false, false, std::nullopt, true, "メンテナンス", false},
        {2060, true, false, ErrorStatus::UserNotAuthorized, false, "", false},
        {3001, true, false, ErrorStatus::RoomNotExist, false, "", false},
        {3006, false, false, std::nullopt, true, "通信エラー", false},
        {11002, true, false, ErrorStatus::PlayerNotFound, false, "", false},
        {12000, true, false, ErrorStatus::MissionNotExists, false, "", false},
        {55555, false, false, std::nullopt, true, "通信エラー", false, "サーバーからのお知らせ"},
    };
    // The rows share the fixture's server, dialogs, reboot and manager. Counts are therefore
    // compared with values taken before the send, and a fatal row has to clean up before the next
    // one starts.
    for (const Row& row : rows) {
        SCOPED_TRACE("status " + std::to_string(row.status));
        OvaniTest::GameApiServer::Script script;
        script.status = row.status;
        script.message = row.message;
        server_.Push("/system/time", script);
        const size_t shownBefore = dialogs_->shown().size();
        const int rebootsBefore = reboot_->reboots;

        // Both handlers are attached before Send, so a callback made during the send itself would
        // be counted too.
        auto r = std::make_shared<SystemTimeRequest>();
        int errors = 0;
        std::optional<ErrorStatus> errorArg;
        int finishes = 0;
        r->onError += [&](std::optional<ErrorStatus> s) {
            ++errors;
            errorArg = s;
        };
        r->onFinish += [&] { ++finishes; };
        r->Send();
        // A fatal row leaves the request uncompleted until Cleanup, so waiting for completion
        // alone would never succeed there.
        ASSERT_TRUE(StepUntil([&] { return r->IsCompleted() || dialogs_->IsOpen(Kind::Fatal); }));
        // Two more loop turns let a late or repeated callback show up in the counts below.
        loop().Run(2);

        EXPECT_EQ(r->IsCompleted(), row.completed);
        EXPECT_EQ(r->IsSucceeded(), row.succeeded);
        ASSERT_TRUE(r->Status.has_value());
        EXPECT_EQ(static_cast<int32_t>(*r->Status), row.status);
        // A count, not a flag, so a handler called twice fails as well. A fatal row must leave it
        // at 0.
        EXPECT_EQ(errors, row.onError ? 1 : 0);
        if (row.onError) {
            EXPECT_EQ(errorArg, row.onError);
        }
        EXPECT_EQ(finishes, row.succeeded ? 1 : 0);
        EXPECT_EQ(r->ResponseData.Time, row.succeeded ? 1767225600u : 0u);
        EXPECT_EQ(dialogs_->IsOpen(Kind::Fatal), row.fatal);
        if (!row.fatal) {
            // A status handed to onError must not put up a dialog as well.
            EXPECT_EQ(dialogs_->shown().size(), shownBefore);
            continue;
        }
        ASSERT_EQ(dialogs_->shown().size(), shownBefore + 1);
        const auto& shown = dialogs_->shown().back();
        EXPECT_EQ(shown.title, row.fatalTitle);
        if (!row.message.empty()) {
            EXPECT_EQ(shown.message, row.message);
        }
        // A second fatal error while the first is up is ignored.
        manager().FatalError("other", "other", false);
        EXPECT_EQ(dialogs_->shown().size(), shownBefore + 1);
        // The reboot waits for the button: the count is unchanged while the dialog is up and one
        // higher after OK.
        EXPECT_EQ(reboot_->reboots, rebootsBefore);
        ASSERT_TRUE(dialogs_->PressOk(Kind::Fatal));
        EXPECT_EQ(reboot_->reboots, rebootsBefore + 1);
        EXPECT_EQ(!reboot_->storeOpened.empty(), row.storeOpened);
        // The 2020 row fills this, and the 2030 row after it expects it to be empty.
        reboot_->storeOpened.clear();
        // The reboot's clean-up ends the request quietly and opens the session again.
        manager().Cleanup();
        EXPECT_TRUE(r->IsCompleted());
        EXPECT_FALSE(r->IsSucceeded());
        // Cleanup completes the request without calling onError, even though it did not succeed.
        EXPECT_EQ(errors, 0);
        EXPECT_FALSE(manager().IsTerminated());
    }
}

// The first server answers 2021 with the second server's address, and the request must finish with
// the second server's answer. The latter half then covers redirects that end in a fatal dialog.
TEST_F(StatusTableTest, RedirectGoesToTheGivenLoopbackServerAndIsCheckedFirst) {
    OvaniTest::GameApiServer second;
    OvaniTest::GameApiServer::Script redirect;
    redirect.status = 2021;
    // The query carries a marker word that the log checks below look for.
    redirect.redirectUrl = second.baseUrl() + "/api/system/time?sig=SECRET";
    server_.Push("/system/time", redirect);
    Engine::LogCapture log;
    auto r = SendNew<SystemTimeRequest>();
    ASSERT_TRUE(StepUntil([&] { return r->IsCompleted(); }));
    EXPECT_TRUE(r->IsSucceeded());
    EXPECT_EQ(r->ResponseData.Time, 1767225600u);
    EXPECT_EQ(second.CountFor("/system/time"), 1u);
    EXPECT_TRUE(second.captured()[0].hashOk);
    // The server-given address is logged by host only.
    EXPECT_TRUE(log.Contains("127.0.0.1"));
    EXPECT_FALSE(log.Contains("SECRET"));
    // Host only means that the port stays out of the log too, not just the path and query.
    EXPECT_FALSE(log.Contains(std::to_string(second.core().port())));

    struct Refused {
        std::string url;
        int hops;  // redirects before the refused one
    };
    // The last address is acceptable in itself, as the first half of the test shows with one
    // redirect to the same server. Four redirects before it are followed, and the fifth in a row
    // is refused.
    const std::vector<Refused> refused = {
        {"http://example.com/api/system/time", 0},  // plain http off this machine
        {"not a url", 0},
        {second.baseUrl() + "/api/system/time", 4},  // too many in a row
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.url);
        OvaniTest::GameApiServer::Script hop;
        hop.status = 2021;
        hop.redirectUrl = server_.baseUrl() + "/api/system/time";
        // Each hop leads back to server_, which then answers with the next pushed script, so the
        // push order is the order of the chain.
        for (int i = 0; i < c.hops; ++i) server_.Push("/system/time", hop);
        hop.redirectUrl = c.url;
        server_.Push("/system/time", hop);
        // A new capture for each case, so the refusal logged for an earlier one cannot satisfy the
        // check.
        Engine::LogCapture quiet;
        auto bad = SendNew<SystemTimeRequest>();
        ASSERT_TRUE(StepUntil([&] { return dialogs_->IsOpen(Kind::Fatal); }));
        // A refused redirect ends like a fatal status: the request stays open until Cleanup
        // completes it without success.
        EXPECT_FALSE(bad->IsCompleted());
        EXPECT_TRUE(quiet.Contains(Engine::LogType::Error, "redirect refused"));
        manager().Cleanup();
        EXPECT_TRUE(bad->IsCompleted());
        EXPECT_FALSE(bad->IsSucceeded());
    }
}

// The hand check of docs/protocol.md, as the document gives it.
std::string DocumentedHashCheck() {
    // Returns the first matching line without its leading blanks. An unreadable document or a
    // missing line gives an empty string, which the caller's assertion reports.
    std::ifstream doc(std::string(OVANI_SOURCE_DIR) + "/docs/protocol.md");
    std::string line;
    while (std::getline(doc, line)) {
        if (line.find("| openssl dgst -sha256 -hmac") != std::string::npos) return line.substr(line.find_first_not_of(' '));
    }
    return {};
}

TEST_F(StatusTableTest, AfterARedirectTheHashCoversTheRequestsOwnPathAsTheProtocolDocumentSays) {
    const std::string check = DocumentedHashCheck();
    // Confirms what the documented command hashes before running it: the path, the time, then an
    // empty token and an empty body. The doubled backslashes match the document's literal \n,
    // which printf turns into line breaks.
    ASSERT_NE(check.find("printf '/system/time\\n1767225600\\n\\n'"), std::string::npos) << check;
    std::string documented = OvaniTest::RunCommand(check);
    // Keeps the 64 hex digits of the SHA-256 value that follow "= " and drops the label and the
    // line end.
    documented = documented.substr(documented.find("= ") + 2, 64);

    // The redirect goes to another server under another path; the hash there is the one the
    // document gives for a "/system/time" sent at 1767225600 without a token or a body.
    OvaniTest::LoopbackServer elsewhere;
    // The route handler and the test both touch `seen`, so both take this lock.
    std::mutex mutex;
    std::vector<OvaniTest::ServerRequest> seen;
    elsewhere.Route("/api/v2/*", [&](const OvaniTest::ServerRequest& r) {
        std::lock_guard lock(mutex);
        seen.push_back(r);
        Ovani::Network::ApiResponse ok;
        // The reply carries the usual data for this request, so it parses although it comes from
        // another path.
        ok.data = server_.FixtureData("/system/time");
        OvaniTest::ServerReply out;
        out.body = ok.Encode();
        return out;
    });
    OvaniTest::GameApiServer::Script redirect;
    redirect.status = 2021;
    redirect.redirectUrl = elsewhere.baseUrl() + "/api/v2/time?r=1";
    server_.Push("/system/time", redirect);
    auto r = SendNew<SystemTimeRequest>();
    ASSERT_TRUE(StepUntil([&] { return r->IsCompleted(); }));
    EXPECT_TRUE(r->IsSucceeded());
    std::lock_guard lock(mutex);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].target, "/api/v2/time?r=1");
    ASSERT_NE(seen[0].Header("X-Korva-Hash"), nullptr);
    // A hash made from the redirect's own path, /api/v2/time, would differ from the documented
    // one.
    EXPECT_EQ(*seen[0].Header("X-Korva-Hash"), documented);
    EXPECT_EQ(*server_.captured().at(0).Header("X-Korva-Hash"), documented);  // the same before the redirect
}

// The header comes with a successful reply, so the first request still succeeds and only later
// ones are held back.
TEST_F(StatusTableTest, MaintenanceHeaderEndsLaterRequestsAndCleanupResetsIt) {
    OvaniTest::GameApiServer::Script script;
    script.headers = {{"X-Korva-Maintenance-At", "1767225600"}};
    server_.Push("/system/time", script);
    auto first = SendNew<SystemTimeRequest>();
    ASSERT_TRUE(StepUntil([&] { return first->IsCompleted(); }));
    EXPECT_TRUE(first->IsSucceeded());
    EXPECT_EQ(manager().nextMaintenanceTime, 1767225600u);
    // The clock is at that second: the next request does not go out.
    auto second = SendNew<SystemTimeRequest>();
    // Checked before the test steps the loop again. A maintenance time equal to the clock already
    // counts as begun.
    EXPECT_TRUE(dialogs_->IsOpen(Kind::Fatal));
    EXPECT_EQ(dialogs_->shown().back().title, "メンテナンス");
    // Three loop turns give a wrongly sent request the chance to reach the server. The count must
    // stay at the first request's 1.
    loop().Run(3);
    EXPECT_EQ(server_.CountFor("/system/time"), 1u);
    // Set by hand to a non-zero value so that the reset below can be seen.
    manager().dataLockVersion = 9;
    manager().Cleanup();
    EXPECT_TRUE(second->IsCompleted());
    // No real clock reaches the largest value, so after the clean-up no request is held back for
    // maintenance.
    EXPECT_EQ(manager().nextMaintenanceTime, std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(manager().dataLockVersion, 0u);
}

}  // namespace
