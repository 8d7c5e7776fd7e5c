// Declared requests end to end: bodies and headers on the wire (checked with python3-msgpack and
// openssl), the master requests, and the requests that must fail instead of succeeding.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>

#include "serialization/ExternalTool.h"
#include "PipelineFixture.h"
#include "serialization/PythonMsgpack.h"
#include "engine/core/Debug.h"
#include "pipeline/ApiProtocol.h"
#include "serialization/MsgPackWriter.h"

using namespace pipeline_test;
using Kind = Ovani::Network::RecordingConnectionDialogs::Kind;

namespace {

class RequestTableTest : public PipelineTest {};

// Sends a pull without a ticket, a pull with one and a request without a body in one go, then
// compares what reached the server with the output of tools that share no code with the client.
TEST_F(RequestTableTest, BodiesAndHeadersMatchIndependentDecoders) {
    manager().token = "tok-123";
    manager().dataLockVersion = 7;
    auto pull = std::make_shared<GachaPullRequest>();
    pull->body.GachaId = 7;
    pull->body.Count = 300;
    pull->Send();
    auto withTicket = std::make_shared<GachaPullRequest>();
    withTicket->body.GachaId = 1;
    withTicket->body.Count = 1;
    withTicket->body.TicketId = 99;
    withTicket->Send();
    auto time = SendNew<SystemTimeRequest>();
    ASSERT_TRUE(StepUntil([&] { return pull->IsCompleted() && withTicket->IsCompleted() && time->IsCompleted(); }));
    EXPECT_TRUE(pull->IsSucceeded() && withTicket->IsSucceeded() && time->IsSucceeded());

    auto all = server_.captured();
    ASSERT_EQ(all.size(), 3u);
    std::vector<OvaniTest::GameApiServer::Captured> pulls;
    OvaniTest::GameApiServer::Captured timeCapture;
    // The three requests are in flight together, so captures are sorted by path, not by position.
    // The cast to void gives both branches of the conditional the same type, since push_back
    // returns nothing.
    for (auto& c : all) (c.path == "/gacha/pull" ? pulls.push_back(c) : void(timeCapture = c));
    ASSERT_EQ(pulls.size(), 2u);
    // The two pulls may also arrive in either order. The one without a ticket has the shorter
    // body, so ordering by size puts it first, where the decoded strings below expect it.
    if (pulls[0].body.size() > pulls[1].body.size()) std::swap(pulls[0], pulls[1]);
    // An absent optional field is left out with its key.
    EXPECT_EQ(OvaniTest::PythonDecode({pulls[0].body, pulls[1].body}),
              (std::vector<std::string>{"{str:1:int:7,str:2:int:300}", "{str:1:int:1,str:2:int:1,str:3:int:99}"}));
    EXPECT_TRUE(timeCapture.body.empty());  // no fields, no body

    // One request with a body and one without are enough to cover both forms of the signed
    // message.
    for (const auto& c : {pulls[0], timeCapture}) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(c.hashOk);
        EXPECT_EQ(*c.Header("Content-Type"), "application/x-msgpack");
        EXPECT_EQ(*c.Header("X-Korva-App-Version"), "10000");
        EXPECT_EQ(*c.Header("X-Korva-Platform"), "2");
        EXPECT_EQ(*c.Header("X-Korva-Data-Version"), "7");
        EXPECT_EQ(*c.Header("X-Korva-Token"), "tok-123");
        // This is the fixed time that the fixture's server clock returns, so the signed message
        // below can be written with a constant.
        EXPECT_EQ(*c.Header("X-Korva-Timestamp"), "1767225600");
        OvaniTest::TempFile message;
        std::vector<uint8_t> bytes;
        // The signature covers path, timestamp and token, each ended by a newline, and then the
        // raw body bytes. For the time request the body is empty, so the message ends with the
        // newline after the token.
        std::string head = c.path + "\n1767225600\ntok-123\n";
        bytes.assign(head.begin(), head.end());
        bytes.insert(bytes.end(), c.body.begin(), c.body.end());
        message.Write(bytes);
        const std::string out = OvaniTest::RunCommand("openssl dgst -sha256 -hmac '" +
                                                      std::string(Ovani::Network::Protocol::kDefaultRequestHashKey) +
                                                      "' -r " + message.path());
        // With -r openssl prints the digest first and the file name after it; a SHA-256 digest is
        // 32 bytes, hence the first 64 hex digits.
        EXPECT_EQ(out.substr(0, 64), *c.Header("X-Korva-Hash"));
    }
}

TEST_F(RequestTableTest, AnApiReplyOverItsCapIsRefusedByItsLengthWhileMasterTablesKeepTheirs) {
    const size_t cap = Ovani::Network::Protocol::kMaxReplyBytes;
    Engine::LogCapture log;
    // Sends a request that the server answers with `size` bytes; true when it ended unsucceeded.
    auto failsWith = [&](size_t size, int64_t dripMs) {
        OvaniTest::GameApiServer::Script script;
        script.rawBody = std::vector<uint8_t>(size, 0xc0);
        script.dripMs = dripMs;
        server_.Push("/system/time", script);
        auto r = std::make_shared<SystemTimeRequest>();
        // With Nothing a failed request completes at once. The other handle types would open a
        // dialog and leave it uncompleted, and the wait below would run out.
        r->ErrorHandle = Ovani::ErrorHandleType::Nothing;
        r->Send();
        // A request that never completes gives false as well, so a hang cannot pass for the
        // expected failure.
        return StepUntil([&] { return r->IsCompleted(); }) && !r->IsSucceeded();
    };
    // Dripped, the body would take months: only a refusal by the announced length ends it.
    ASSERT_TRUE(failsWith(cap + 1, 1000));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "error: TooLarge"));
    // The numbers are written out on purpose: 8388608 is 8 * 1024 * 1024 and the body is one byte
    // more. Changing kMaxReplyBytes means changing this text too.
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "a body of 8388609 bytes is over the limit of 8388608"));
    // One at the cap is read and judged: here it is no envelope, so unusable, not too large.
    ASSERT_TRUE(failsWith(cap, 0));
    // The HTTP status in the message shows that the reply came through whole and failed at
    // decoding, a later stage than the length check.
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "statusCode: 200 (malformed reply envelope"));

    // A master table is no API reply: it may be larger.
    OvaniTest::LoopbackServer files;
    files.Route("/master/card.bin", [&](const OvaniTest::ServerRequest&) {
        OvaniTest::ServerReply out;
        // The same size that was refused above, so the kind of request is what makes the
        // difference.
        out.body.assign(cap + 1, 'm');
        return out;
    });
    auto card = std::make_shared<Ovani::Network::MasterDataRequest>();
    card->Send(files.baseUrl() + "/master/card.bin", "Card");
    ASSERT_TRUE(StepUntil([&] { return card->IsCompleted(); }));
    EXPECT_TRUE(card->IsSucceeded());
    EXPECT_EQ(card->ResponseData.size(), cap + 1);
}

TEST_F(RequestTableTest, HeadersLeftOutWhileUnsetAndAWrongHashIsRefused) {
    // Now the server checks with a key the client does not sign with, so even a well-formed
    // request is refused.
    server_.SetHashKey("another key");
    auto time = SendNew<SystemTimeRequest>();
    // The wait is for the dialog, not for completion: a fatal status leaves the request open until
    // Cleanup, as the checks below confirm.
    ASSERT_TRUE(StepUntil([&] { return dialogs_->IsOpen(Kind::Fatal); }));
    auto c = server_.captured().at(0);
    EXPECT_FALSE(c.hashOk);
    // Neither the token nor dataLockVersion was set in this test, and an unset value means no
    // header at all, not an empty one.
    EXPECT_EQ(c.Header("X-Korva-Token"), nullptr);
    EXPECT_EQ(c.Header("X-Korva-Data-Version"), nullptr);
    EXPECT_FALSE(time->IsCompleted());
    EXPECT_EQ(static_cast<int32_t>(*time->Status), OvaniTest::GameApiServer::kStatusBadHash);
    // Ends the request that the fatal status left open, so the next one starts from a clean
    // manager.
    manager().Cleanup();

    // The client signs under a key changed between requests.
    manager().settings().requestHashKey = "another key";
    auto again = SendNew<SystemTimeRequest>();
    ASSERT_TRUE(StepUntil([&] { return again->IsCompleted(); }));
    EXPECT_TRUE(again->IsSucceeded());
    // Index 1 is the second request; the refused one stays at index 0 of the captures.
    EXPECT_TRUE(server_.captured().at(1).hashOk);
}

// Needs no world or server, so it is a plain TEST. All 300 ids come from one source, and the set's
// insert reports a repeat by returning false.
TEST(RequestIdTest, IdsAre32HexDigitsAndNeverRepeatAcrossBatches) {
    Ovani::Network::Protocol::RequestIdSource ids;
    std::set<std::string> seen;
    for (int i = 0; i < 300; ++i) {
        const std::string id = ids.Next();
        ASSERT_EQ(id.size(), 32u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
        EXPECT_TRUE(seen.insert(id).second) << id;
    }
}

TEST_F(RequestTableTest, MasterListReadsItsRecordsAndMasterDataDownloads) {
    auto list = std::make_shared<Ovani::Network::MasterAllRequest<TestMaster>>();
    list->body.Language = Ovani::Language::En;
    list->Send();
    ASSERT_TRUE(StepUntil([&] { return list->IsCompleted(); }));
    ASSERT_TRUE(list->IsSucceeded());
    const auto& reply = list->ResponseData;
    // Stops the test here on a wrong count, because the lines below index both records.
    ASSERT_EQ(reply.Masters.size(), 2u);  // the nil element is dropped
    EXPECT_EQ(reply.Masters[0].Name, "Card");
    EXPECT_EQ(reply.Masters[0].Size, 2048u);
    EXPECT_EQ(reply.Masters[1].Path, "quest.bin");
    EXPECT_EQ(reply.Masters[0].Hash.size(), 64u);
    EXPECT_EQ(reply.MasterEndpoint, "master/v1");
    // The language travels as its number: En is packed as 2 under key 1, the body's one field.
    EXPECT_EQ(OvaniTest::PythonDecode({server_.captured().at(0).body}), (std::vector<std::string>{"{str:1:int:2}"}));

    // Master tables come from a plain file server with no game headers.
    OvaniTest::LoopbackServer files;
    std::string seenUa;
    bool gameHeader = false;
    // The wildcard route takes both the existing table and the missing one, so the 404 below is
    // the handler's own answer.
    files.Route("/master/v1/*", [&](const OvaniTest::ServerRequest& r) {
        seenUa = r.Header("User-Agent") ? *r.Header("User-Agent") : "";
        gameHeader = r.Header("X-Korva-Hash") != nullptr;
        OvaniTest::ServerReply out;
        if (r.path == "/master/v1/card.bin") out.body = {'I', 'V', 'x'};
        else out.status = 404;
        return out;
    });
    Engine::LogCapture log;
    auto card = std::make_shared<Ovani::Network::MasterDataRequest>();
    std::vector<uint8_t> handed;
    // Takes its own copy of the bytes, so that what the callback was given can be compared with
    // ResponseData afterwards.
    card->onFinished = [&](const std::vector<uint8_t>& bytes) { handed = bytes; };
    // The query stands for a signed download link. It must reach the server but stay out of the
    // log, so the expected log lines give the URL without it.
    card->Send(files.baseUrl() + "/master/v1/card.bin?X-Sig=SECRET", "Card");
    ASSERT_TRUE(StepUntil([&] { return card->IsCompleted(); }));
    EXPECT_TRUE(card->IsSucceeded());
    EXPECT_EQ(handed, (std::vector<uint8_t>{'I', 'V', 'x'}));
    EXPECT_EQ(card->ResponseData, handed);
    EXPECT_FALSE(gameHeader);
    EXPECT_FALSE(seenUa.empty());
    EXPECT_TRUE(log.Contains("[Http] ダウンロードに成功しました url: " + files.baseUrl() + "/master/v1/card.bin masterName: Card"));

    auto missing = std::make_shared<Ovani::Network::MasterDataRequest>();
    missing->ErrorHandle = Ovani::ErrorHandleType::Nothing;
    missing->Send(files.baseUrl() + "/master/v1/none.bin?X-Sig=SECRET", "None");
    ASSERT_TRUE(StepUntil([&] { return missing->IsCompleted(); }));
    EXPECT_FALSE(missing->IsSucceeded());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning,
                             "[Http] 通信に失敗しました url: " + files.baseUrl() + "/master/v1/none.bin masterName: None statusCode: 404"));
    // The capture has been open since before both downloads, so this covers the success line and
    // the failure line alike.
    EXPECT_FALSE(log.Contains("SECRET"));
}

TEST_F(RequestTableTest, EmptyNameAndUndecodableRepliesFailInsteadOfSucceeding) {
    Engine::LogCapture log;
    auto unnamed = std::make_shared<PathRequest>("", nullptr);
    int errors = 0;
    unnamed->onError += [&](std::optional<Ovani::ErrorStatus>) { ++errors; };
    unnamed->Send();
    // Checked without a single step of the loop: a request with no name fails inside Send, before
    // anything goes to the server.
    EXPECT_TRUE(unnamed->IsCompleted());
    EXPECT_FALSE(unnamed->IsSucceeded());
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[Http] ApiNameが設定されていません"));
    EXPECT_EQ(server_.captured().size(), 0u);

    // A map whose one field, key 1, holds text where TimeReply expects a number. Keys are written
    // as strings because that is how the packed records carry them.
    auto stringData = [] {
        Framework::MsgPackWriter w;
        w.WriteMapHeader(1);
        w.Write("1");
        w.Write("not a number");
        return w.ToArray();
    }();
    auto notAMap = [] {
        Framework::MsgPackWriter w;
        w.Write("text");
        return w.ToArray();
    }();
    // A case fills at most one of the two: data replaces the reply's payload, while raw replaces
    // the entire body.
    struct Case {
        std::string name;
        std::optional<std::vector<uint8_t>> data;
        std::optional<std::vector<uint8_t>> raw;
    };
    const std::vector<Case> cases = {
        {"field of the wrong type", stringData, std::nullopt},
        {"data not a map", notAMap, std::nullopt},
        {"not MessagePack", std::nullopt, std::vector<uint8_t>{0xc1, 0x00}},
        {"truncated envelope", std::nullopt, std::vector<uint8_t>{0x85, 0xa6, 's', 't'}},
        {"empty reply", std::nullopt, std::vector<uint8_t>{}},
    };
    // Each script is pushed just before its request and used up by it, so the cases do not affect
    // one another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OvaniTest::GameApiServer::Script script;
        script.data = c.data;
        script.rawBody = c.raw;
        server_.Push("/system/time", script);
        auto r = std::make_shared<SystemTimeRequest>();
        r->ErrorHandle = Ovani::ErrorHandleType::Nothing;
        r->Send();
        ASSERT_TRUE(StepUntil([&] { return r->IsCompleted(); }));
        EXPECT_FALSE(r->IsSucceeded());
        // The field keeps its default, so nothing of a reply that failed to decode shows in
        // ResponseData.
        EXPECT_EQ(r->ResponseData.Time, 0u);
        EXPECT_EQ(r->Status, std::nullopt) << "an unusable reply is no success";
    }
    // Covers the unnamed request and the five cases together: with Nothing, failures go to the
    // caller and open no dialog.
    EXPECT_EQ(dialogs_->shown().size(), 0u);
}

TEST_F(RequestTableTest, WaitEndsOnTheFrameAfterCompletionAndNeverForAGoneOwner) {
    auto r = SendNew<UserItemListRequest>();
    bool resumed = false;
    // The request and the flag are passed as parameters, not captured. A coroutine copies its
    // parameters into its frame, whereas captures live in the lambda object, which is gone once
    // this statement ends while the task is still suspended.
    auto task = [](std::shared_ptr<UserItemListRequest> req, bool* flag) -> Engine::Task<void> {
        co_await req->Wait();
        *flag = true;
    }(r, &resumed);
    // Waits for the flag rather than for IsCompleted, because the coroutine resumes a frame after
    // the request completes.
    ASSERT_TRUE(StepUntil([&] { return resumed; }));
    EXPECT_TRUE(r->IsSucceeded());
    ASSERT_EQ(r->ResponseData.Items.size(), 2u);
    EXPECT_EQ(r->ResponseData.Items[0].ItemCategory, Ovani::ItemCategory::Crystal);
    EXPECT_EQ(r->ResponseData.Items[0].Count, 300u);

    // The owner goes while the request waits for its retry; the clean-up later ends the request,
    // but the owner's code after the wait never runs.
    OvaniTest::GameApiServer::Script hang;
    // The server never answers and the wait clock stands still, so the request neither completes
    // nor times out before Cleanup.
    hang.hang = true;
    server_.Push("/system/time", hang);
    auto pending = SendNew<SystemTimeRequest>();
    bool after = false;
    Engine::CancellationTokenSource owner;
    auto waiting = [](std::shared_ptr<SystemTimeRequest> req, Engine::CancellationToken token, bool* flag) -> Engine::Task<void> {
        co_await req->Wait(token);
        *flag = true;
    }(pending, owner.Token(), &after);
    loop().Run(3);
    // The order matters: were Cleanup to come first, the request would complete with a live owner,
    // the wait would end normally and the flag would be set.
    owner.Cancel();
    loop().Run(2);
    manager().Cleanup();
    // Gives a wait that was still alive the frames it would need to resume, so that the unset flag
    // below means something.
    loop().Run(3);
    EXPECT_TRUE(pending->IsCompleted());
    EXPECT_FALSE(after);
    // Tells a task that ended by cancellation from one that is merely still suspended; the flag
    // would be unset in both.
    EXPECT_TRUE(waiting.IsCanceled());
}

}  // namespace
