#include "engine/assets/HttpContentTransport.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/loop/LoopFixture.h"
#include "engine/assets/HttpContent.h"

namespace {

using Engine::FetchResult;
using OvaniTest::StaticMount;

const std::filesystem::path kRemote = std::filesystem::path(OVANI_FIXTURES_DIR) / "assets/remote/Android";
const StaticMount kMount{"/content/Android/", kRemote};

std::string FileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class HttpContentTransportTest : public loop_test::LoopTest {
protected:
    HttpContentTransportTest() : content_(world_, {kMount}) {
        std::string pattern = (std::filesystem::temp_directory_path() / "ovani-http-content-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
    }
    ~HttpContentTransportTest() override {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    std::string Url(const std::string& rest) const { return content_.baseUrl() + rest; }
    Engine::HttpContentTransport& transport() { return *content_.transport(); }

    content_test::HttpContent content_;
    std::filesystem::path root_;
};

TEST_F(HttpContentTransportTest, FetchReportsProgressOnTheLoopAndTheBytes) {
    std::vector<std::pair<int64_t, int64_t>> progress;
    std::optional<FetchResult> got;
    transport().Fetch(
        Url("/content/Android/bundles/pool.bundle?t=123"),
        [&](int64_t received, int64_t total) { progress.emplace_back(received, total); },
        [&](const FetchResult& r) { got = r; });
    EXPECT_FALSE(got.has_value()) << "the end is reported in a later frame, never inside the call";
    ASSERT_TRUE(loop_test::StepUntil(loop(), [&] { return got.has_value(); }));
    const std::string expected = FileText(kRemote / "bundles/pool.bundle");
    EXPECT_TRUE(got->ok) << got->error;
    EXPECT_EQ(got->statusCode, 200);
    EXPECT_EQ(got->body, expected) << "the query is not part of the served path";
    EXPECT_EQ(got->receivedBytes, static_cast<int64_t>(expected.size()));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), std::make_pair(got->receivedBytes, got->receivedBytes));
    EXPECT_EQ(transport().pendingCount(), 0u);
}

TEST_F(HttpContentTransportTest, FetchToFileCreatesTheFolderAndReplacesTheFile) {
    const auto target = root_ / "sound/movie/pool.bin";
    std::filesystem::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << std::string(5000, 'x');
    std::optional<FetchResult> got;
    int64_t lastReceived = -1;
    transport().FetchToFile(
        Url("/content/Android/bundles/ui.bundle"), target, [&](int64_t received, int64_t) { lastReceived = received; },
        [&](const FetchResult& r) { got = r; });
    ASSERT_TRUE(loop_test::StepUntil(loop(), [&] { return got.has_value(); }));
    const std::string expected = FileText(kRemote / "bundles/ui.bundle");
    EXPECT_TRUE(got->ok) << got->error;
    EXPECT_TRUE(got->body.empty());
    EXPECT_EQ(got->receivedBytes, static_cast<int64_t>(expected.size()));
    EXPECT_EQ(lastReceived, got->receivedBytes);
    EXPECT_EQ(FileText(target), expected);

    // Into a folder that is not there yet.
    got.reset();
    const auto fresh = root_ / "new/deeper/ui.bin";
    transport().FetchToFile(Url("/content/Android/bundles/ui.bundle"), fresh, nullptr,
                            [&](const FetchResult& r) { got = r; });
    ASSERT_TRUE(loop_test::StepUntil(loop(), [&] { return got.has_value(); }));
    EXPECT_TRUE(got->ok) << got->error;
    EXPECT_EQ(FileText(fresh), expected);
}

TEST_F(HttpContentTransportTest, OnlyA2xxReplyIsASuccess) {
    content_.SetStatus("/content/Android/gone", 500);
    content_.SetStatus("/content/Android/moved", 302);
    struct Case {
        std::string url;
        int status;
        bool toFile;
    };
    const std::vector<Case> cases = {
        {Url("/content/Android/missing.json"), 404, false},
        {Url("/content/Android/gone"), 500, false},
        {Url("/content/Android/moved"), 302, false},
        {Url("/content/Android/missing.json"), 404, true},
        {Url("/elsewhere/catalog_1.json"), 404, false},
        // Nothing listens there: no reply, so no status.
        {"http://127.0.0.1:1/x", 0, false},
        // Plain http is for this machine only.
        {"http://content.example/x", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::optional<FetchResult> got;
        const auto target = root_ / "failed.bin";
        auto done = [&](const FetchResult& r) { got = r; };
        if (c.toFile) {
            transport().FetchToFile(c.url, target, nullptr, done);
        } else {
            transport().Fetch(c.url, nullptr, done);
        }
        ASSERT_TRUE(loop_test::StepUntil(loop(), [&] { return got.has_value(); }));
        EXPECT_FALSE(got->ok);
        EXPECT_EQ(got->statusCode, c.status);
        EXPECT_FALSE(got->error.empty());
        EXPECT_FALSE(std::filesystem::exists(target)) << "a failed download leaves no file";
    }
}

TEST_F(HttpContentTransportTest, CancelledAndOrphanedRequestsReportNothing) {
    content_.server().Route("/content/Android/slow", [](const OvaniTest::ServerRequest&) {
        OvaniTest::ServerReply reply;
        reply.hang = true;
        return reply;
    });
    int reports = 0;
    auto count = [&](const FetchResult&) { ++reports; };
    auto id = transport().Fetch(Url("/content/Android/slow"), [&](int64_t, int64_t) { ++reports; }, count);
    auto quick = transport().Fetch(Url("/content/Android/catalog_1.json"), [&](int64_t, int64_t) { ++reports; }, count);
    transport().Cancel(id);
    transport().Cancel(quick);
    transport().Cancel(999);  // unknown: nothing happens
    EXPECT_EQ(transport().pendingCount(), 0u);
    ASSERT_TRUE(loop_test::StepUntil(loop(), [&] {
        return world_.Get<Engine::HttpClient>().active() + world_.Get<Engine::HttpClient>().queued() == 0;
    }));
    loop_test::StepUntil(loop(), [&] { return world_.Get<Engine::MainThreadQueue>().channel()->pending() == 0; });
    loop().Step();
    EXPECT_EQ(reports, 0);

    // A transport dropped with a request in flight reports nothing afterwards.
    {
        Engine::HttpContentTransport orphan(world_.Get<Engine::HttpClient>());
        orphan.Fetch(Url("/content/Android/slow"), nullptr, count);
    }
    ASSERT_TRUE(loop_test::StepUntil(loop(), [&] {
        return world_.Get<Engine::HttpClient>().active() + world_.Get<Engine::HttpClient>().queued() == 0;
    }));
    loop().Step();
    EXPECT_EQ(reports, 0);
}

// The static stand-in serves plain paths under its folder and nothing else.
TEST(StaticFilesTest, ServesOnlyPlainFilesUnderTheFolder) {
    const std::string ui = FileText(kRemote / "bundles/ui.bundle");
    struct Case {
        std::string path;
        int status;
    };
    const std::vector<Case> cases = {
        {"/content/Android/bundles/ui.bundle", 200},
        {"/content/Android/bundles", 404},            // a folder
        {"/content/Android/", 404},                   // the root itself
        {"/content/Android/nothing.json", 404},
        {"/content/Android/../Android/catalog_1.json", 404},
        {"/content/Android/bundles/../catalog_1.json", 404},
        {"/content/Android/%2e%2e/remote-bad/Android/catalog_1.json", 404},
        {"/content/Android/bundles%2fui.bundle", 404},
        {"/content/Android//etc/passwd", 404},
        {"/content/Android/./catalog_1.json", 404},
        {"/content/Android/bundles\\ui.bundle", 404},
        {"/content/Androidx/catalog_1.json", 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const OvaniTest::ServerReply reply = OvaniTest::ServeStaticFile(kMount, c.path);
        EXPECT_EQ(reply.status, c.status);
        if (c.status == 200) {
            EXPECT_EQ(std::string(reply.body.begin(), reply.body.end()), ui);
        }
    }
}

}  // namespace
