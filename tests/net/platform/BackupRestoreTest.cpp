// The data transfer end to end: one device backs the account up through the platform login and
// the presigned storage, another restores it and reboots, and the first one is locked out. Then
// the ways a transfer stops: a redirect that is not ours, a platform answer that does not verify,
// a storage address that is not safe, and a backup that must not be saved.
#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "engine/core/Debug.h"
#include "serialization/ExternalTool.h"
#include "serialization/Packer.h"
#include "serialization/PythonMsgpack.h"

namespace platform_test {
namespace {

using Ovani::Network::BackupFailure;
using Ovani::Network::BackupManager;
using Ovani::Network::KORVABackupData;

constexpr const char* kUuidA = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr uint64_t kCodeA = 120034567;

void SaveAccount(Device& d, const std::string& uuid, uint64_t code) {
    d.Await(d.user().SetAndSaveUUID(uuid));
    EXPECT_TRUE(d.Await(d.user().SetAndSaveUserCode(code)));
}

// Steps until the screens show `dialog`.
bool Reaches(Device& d, const std::string& dialog) {
    auto& ui = d.Screens();
    return d.StepUntil([&] { return ui.open() == dialog; });
}

// The backup key of the current client, as the openssl command takes it.
std::pair<std::string, std::string> BackupKeyHex() {
    const auto& settings = Engine::World::Current().Get<Framework::PackerSettings>();
    Framework::Packer::ByteBuffer key, iv;
    Framework::Packer::GenerateKeyFromPassword(settings.backupPassword, settings.salt, key, iv, 32, 16,
                                               settings.iterationCount);
    return {OvaniTest::ToHex(key), OvaniTest::ToHex(iv)};
}

TEST_F(PlatformTest, BackupOnOneDeviceRestoresOnAnotherAndLocksTheFirstOut) {
    Engine::LogCapture logs;
    AddAccount(kUuidA, kCodeA);
    const std::string object = OvaniTest::PlatformServer::BackupObject(platform_.PlatformUserOf("player-a"));

    {  // Device A backs up. A redirect carrying another state is refused before any code is used.
        auto a = MakeDevice(rootA_);
        SaveAccount(*a, kUuidA, kCodeA);
        BackupManager& transfer = a->Transfer();
        auto& ui = a->Screens();

        transfer.StartBackup();
        EXPECT_EQ(ui.open(), "BackupStart");
        EXPECT_TRUE(ui.screenGuard);
        EXPECT_EQ(ui.backKeyDepth(), 1u);
        ASSERT_TRUE(ui.PressOk());
        EXPECT_EQ(ui.backKeyDepth(), 0u);
        ASSERT_TRUE(a->webView->isOpen);
        EXPECT_EQ(a->webView->userAgent, "OvaniClient/test appwebview");
        EXPECT_NE(a->webView->openedUrl.find("code_challenge_method=S256"), std::string::npos);
        platform_.ForgeNextState("forged-state");
        EXPECT_TRUE(a->SignIn("player-a"));
        ASSERT_TRUE(Reaches(*a, "Failure"));
        EXPECT_EQ(ui.failures.back(), BackupFailure::Login);
        EXPECT_EQ(platform_.seen().tokenRequests, 0u);
        EXPECT_FALSE(storage_.Has(object));
        ASSERT_TRUE(ui.PressOk());
        EXPECT_FALSE(transfer.IsRunning());
        EXPECT_FALSE(ui.screenGuard);

        transfer.StartBackup();
        ASSERT_TRUE(ui.PressOk());
        EXPECT_TRUE(a->SignIn("player-a"));
        EXPECT_FALSE(a->webView->isOpen);
        ASSERT_TRUE(Reaches(*a, "BackupDone"));
        EXPECT_EQ(platform_.seen().challengeMethod, "S256");
        EXPECT_EQ(platform_.seen().tokensIssued, 1u);
        ASSERT_TRUE(storage_.Has(object));
        ASSERT_TRUE(ui.PressOk());
        EXPECT_FALSE(transfer.IsRunning());
        EXPECT_FALSE(ui.screenGuard);
        // The redirect was taken by the client, never loaded as a page.
        for (const std::string& page : a->webView->loaded) EXPECT_EQ(page.rfind("ovani-korva:", 0), std::string::npos);

        // The stored backup, opened with openssl and read with python: the account by field name.
        const auto [key, iv] = BackupKeyHex();
        OvaniTest::TempFile blob, plain;
        blob.Write(*storage_.Object(object));
        OvaniTest::RunCommand("openssl enc -d -aes-256-cbc -nopad -K " + key + " -iv " + iv + " -in " + blob.path() +
                              " -out " + plain.path());
        std::vector<uint8_t> bytes = plain.Read();
        ASSERT_FALSE(bytes.empty());
        bytes.resize(bytes.size() - bytes.back());  // the padding's count is its last byte
        EXPECT_EQ(OvaniTest::PythonDecode({bytes})[0],
                  std::string("{str:UUID:str:") + kUuidA + ",str:UserCode:int:" + std::to_string(kCodeA) + "}");
    }

    std::string moved;
    {  // Device B, with an account of its own making, restores A's.
        auto b = MakeDevice(rootB_);
        ASSERT_TRUE(b->user().InitializeUUID());
        const std::string ownUuid = b->user().UUID();
        BackupManager& transfer = b->Transfer();
        auto& ui = b->Screens();
        transfer.StartRestore();
        EXPECT_EQ(ui.open(), "RestoreStart");
        EXPECT_EQ(ui.backKeyDepth(), 1u);
        ASSERT_TRUE(ui.PressOk());
        EXPECT_TRUE(b->SignIn("player-a"));
        ASSERT_TRUE(Reaches(*b, "RestoreDone"));
        const auto account = AccountWithCode(kCodeA);
        ASSERT_TRUE(account.has_value());
        moved = *account;
        EXPECT_EQ(b->user().UUID(), moved);
        EXPECT_NE(moved, kUuidA);
        EXPECT_NE(moved, ownUuid);
        EXPECT_EQ(b->user().MyCode(), kCodeA);
        EXPECT_EQ(b->reboot->reboots, 0);
        ASSERT_TRUE(ui.PressOk());
        EXPECT_EQ(b->reboot->reboots, 1);
        EXPECT_FALSE(transfer.IsRunning());
    }
    {  // B's next start reads the restored account and is authorised with it.
        auto b = MakeDevice(rootB_);
        EXPECT_EQ(b->user().UUID(), moved);
        EXPECT_EQ(b->user().MyCode(), kCodeA);
        EXPECT_EQ(b->Authorize(), Ovani::ErrorStatus::Success);
    }
    {  // A's next authorisation is refused.
        auto a = MakeDevice(rootA_);
        EXPECT_EQ(a->user().UUID(), kUuidA);
        EXPECT_EQ(a->Authorize(), Ovani::ErrorStatus::UserNotAuthorized);
    }

    // No secret reached the log: codes, tokens, UUIDs, signed addresses.
    std::vector<std::string> secrets = platform_.seen().secrets;
    secrets.insert(secrets.end(), {kUuidA, moved, "signature=", "code_verifier", "Bearer"});
    for (const Engine::LogEntry& line : logs.Entries()) {
        for (const std::string& secret : secrets) {
            EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;
        }
    }
    EXPECT_TRUE(logs.Contains("[Korva] "));
}

// A restore that must not be saved: the record stays as it was and no reboot is asked for.
TEST_F(PlatformTest, RestoreRefusesWhatItCannotTrust) {
    const std::string object = OvaniTest::PlatformServer::BackupObject(platform_.PlatformUserOf("player-b"));
    auto b = MakeDevice(rootB_);
    ASSERT_TRUE(b->Await(b->user().SetAndSaveUUID(Ovani::Utility::UserDataManager::NewUUID())));
    const std::string ownUuid = b->user().UUID();
    BackupManager& transfer = b->Transfer();
    auto& ui = b->Screens();

    auto sealed = [](const KORVABackupData& record, const std::string& password) {
        const auto& settings = Engine::World::Current().Get<Framework::PackerSettings>();
        Framework::Packer::ByteBuffer key, iv;
        Framework::Packer::GenerateKeyFromPassword(password, settings.salt, key, iv, 32, 16, settings.iterationCount);
        return Framework::Packer::Instance().SerializeObject(record, key, iv);
    };
    const std::string backupPassword = Engine::World::Current().Get<Framework::PackerSettings>().backupPassword;
    struct Row {
        const char* name;
        std::function<void()> arrange;
        BackupFailure failure;
    };
    const std::vector<Row> rows = {
        {"no backup yet", [&] {}, BackupFailure::NoBackup},
        {"bytes that are no envelope", [&] { storage_.PutObject(object, std::vector<uint8_t>(37, 0x5a)); },
         BackupFailure::BrokenBackup},
        {"sealed under another password",
         [&] { storage_.PutObject(object, sealed({kUuidA, kCodeA}, "not-the-backup-password")); },
         BackupFailure::BrokenBackup},
        {"a malformed UUID", [&] { storage_.PutObject(object, sealed({"../../etc", kCodeA}, backupPassword)); },
         BackupFailure::BrokenBackup},
        {"an upper-case UUID",
         [&] { storage_.PutObject(object, sealed({"0F8FAD5B-D9CB-469F-A165-70867728950E", kCodeA}, backupPassword)); },
         BackupFailure::BrokenBackup},
        {"no user code", [&] { storage_.PutObject(object, sealed({kUuidA, 0}, backupPassword)); },
         BackupFailure::BrokenBackup},
        {"an answer signed with alg none",
         [&] {
             storage_.PutObject(object, sealed({kUuidA, kCodeA}, backupPassword));
             platform_.ForgeNextAnswerAlgorithm("none");
         },
         BackupFailure::Network},
        {"an expired answer", [&] { platform_.ForgeNextAnswerLifetime(0); }, BackupFailure::Network},
        {"a plain http storage address",
         [&] { platform_.ForgeNextUrl("http://storage.example/objects/" + object + "?signature=x"); },
         BackupFailure::Network},
        {"an account the game does not know", [&] {}, BackupFailure::Network},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.arrange();
        const size_t storageRefusedBefore = storage_.refused();
        transfer.StartRestore();
        ASSERT_TRUE(ui.PressOk());
        EXPECT_TRUE(b->SignIn("player-b"));
        ASSERT_TRUE(Reaches(*b, "Failure"));
        EXPECT_EQ(ui.failures.back(), row.failure);
        EXPECT_EQ(ui.failureMessages.back(), Ovani::Network::BackupFailureMessage(row.failure));
        ASSERT_TRUE(ui.PressOk());
        EXPECT_FALSE(transfer.IsRunning());
        EXPECT_FALSE(ui.screenGuard);
        EXPECT_EQ(b->user().UUID(), ownUuid);
        EXPECT_EQ(b->user().MyCode(), 0u);
        EXPECT_EQ(b->reboot->reboots, 0);
        EXPECT_EQ(storage_.refused(), storageRefusedBefore);
    }
    // Nothing was written to the slot either: the next start reads the device's own account.
    b.reset();
    auto again = MakeDevice(rootB_);
    EXPECT_EQ(again->user().UUID(), ownUuid);
    EXPECT_EQ(again->user().MyCode(), 0u);
}

TEST_F(PlatformTest, TransferStopsQuietlyWhenThePlayerBacksOut) {
    auto a = MakeDevice(rootA_);
    BackupManager& transfer = a->Transfer();
    auto& ui = a->Screens();

    // Without an account there is nothing to back up: no login page opens.
    transfer.StartBackup();
    ASSERT_TRUE(ui.PressOk());
    ASSERT_TRUE(Reaches(*a, "Failure"));
    EXPECT_EQ(ui.failures.back(), BackupFailure::NoAccount);
    EXPECT_EQ(a->webView->openCount, 0);
    ui.PressOk();

    SaveAccount(*a, kUuidA, kCodeA);
    // The back key cancels a start dialog.
    for (auto start : {&BackupManager::StartBackup, &BackupManager::StartRestore}) {
        (transfer.*start)();
        ASSERT_TRUE(ui.PressBack());
        EXPECT_EQ(ui.open(), "");
        EXPECT_EQ(ui.backKeyDepth(), 0u);
        EXPECT_FALSE(transfer.IsRunning());
        EXPECT_FALSE(ui.screenGuard);
    }
    // Closing the login page ends the transfer without a dialog.
    const size_t shown = ui.shown.size();
    transfer.StartBackup();
    ASSERT_TRUE(ui.PressOk());
    a->webView->PressClose();
    ASSERT_TRUE(a->StepUntil([&] { return !transfer.IsRunning(); }));
    EXPECT_EQ(ui.shown.size(), shown + 1);  // the start dialog only
    EXPECT_FALSE(ui.screenGuard);

    // An address in our scheme that is not the registered redirect is taken, refused, not loaded;
    // a scheme is the same in any case, so the upper-case forms are ours too.
    for (const char* url : {"ovani-korva://oauth/elsewhere?code=x&state=y", "OVANI-KORVA://oauth/elsewhere?code=x",
                            "Ovani-Korva://oauth/callback?code=x&state=wrong"}) {
        SCOPED_TRACE(url);
        transfer.StartBackup();
        ASSERT_TRUE(ui.PressOk());
        const size_t loaded = a->webView->loaded.size();  // the login page
        EXPECT_TRUE(a->webView->Navigate(url));
        ASSERT_TRUE(Reaches(*a, "Failure"));
        EXPECT_EQ(ui.failures.back(), BackupFailure::Login);
        EXPECT_EQ(a->webView->loaded.size(), loaded);
        ui.PressOk();
    }
    // Other pages load as usual.
    transfer.StartBackup();
    ASSERT_TRUE(ui.PressOk());
    EXPECT_FALSE(a->webView->Navigate("https://127.0.0.1/help"));
    EXPECT_EQ(a->webView->loaded.back(), "https://127.0.0.1/help");
    a->webView->PressClose();
    ASSERT_TRUE(a->StepUntil([&] { return !transfer.IsRunning(); }));
    EXPECT_EQ(platform_.seen().tokenRequests, 0u);
}

// The stand-in is a checker in its own right: a client that sent a plain challenge, a wrong
// verifier, another redirect address or a used code would be refused.
TEST_F(PlatformTest, StandInRefusesWhatAFaultyClientWouldSend) {
    auto d = MakeDevice(rootA_);
    auto get = [&](const std::string& url) {
        Engine::HttpRequest r;
        r.url = url;
        std::optional<Engine::HttpResponse> answer;
        Engine::HttpClient::Current().Send(r, [&](Engine::HttpResponse x) { answer = std::move(x); });
        EXPECT_TRUE(d->StepUntil([&] { return answer.has_value(); }));
        return *answer;
    };
    auto post = [&](const std::string& form) {
        Engine::HttpRequest r;
        r.method = Engine::HttpMethod::Post;
        r.url = platform_.baseUrl() + "/oauth/token";
        r.headers.push_back({"Content-Type", "application/x-www-form-urlencoded"});
        r.body.assign(form.begin(), form.end());
        std::optional<Engine::HttpResponse> answer;
        Engine::HttpClient::Current().Send(r, [&](Engine::HttpResponse x) { answer = std::move(x); });
        EXPECT_TRUE(d->StepUntil([&] { return answer.has_value(); }));
        return answer->status;
    };
    namespace P = KOrva::KorvaPlatform::Protocol;
    const std::string verifier = P::RandomToken(32);
    auto authorize = [&](const std::string& method, const std::string& challenge, const std::string& redirect) {
        return platform_.baseUrl() + "/oauth/authorize?" +
               P::FormEncode({{"response_type", "code"}, {"client_id", "ovani-client"}, {"redirect_uri", redirect},
                              {"state", "s1"}, {"code_challenge", challenge}, {"code_challenge_method", method},
                              {"login", "player-a"}});
    };
    const std::string redirect = "ovani-korva://oauth/callback";
    const std::string challenge = P::CodeChallengeS256(verifier);

    const auto plain = get(authorize("plain", verifier, redirect));
    ASSERT_EQ(plain.status, 302);
    EXPECT_NE(plain.Header("Location")->find("error=invalid_request"), std::string::npos);
    EXPECT_EQ(get(authorize("S256", challenge, "ovani-korva://oauth/other")).status, 400);

    auto codeOf = [&](const Engine::HttpResponse& r) {
        return P::ParseForm(P::QueryOf(*r.Header("Location"))).at("code");
    };
    auto exchange = [&](const std::string& code, const std::string& v) {
        return post(P::FormEncode({{"grant_type", "authorization_code"}, {"code", code}, {"redirect_uri", redirect},
                                   {"client_id", "ovani-client"}, {"code_verifier", v}}));
    };
    const std::string code = codeOf(get(authorize("S256", challenge, redirect)));
    EXPECT_EQ(exchange(code, P::RandomToken(32)), 400);  // wrong verifier: the code is spent too
    EXPECT_EQ(exchange(code, verifier), 400);
    const std::string fresh = codeOf(get(authorize("S256", challenge, redirect)));
    EXPECT_EQ(exchange(fresh, verifier), 200);
    EXPECT_EQ(exchange(fresh, verifier), 400);  // single use
}

}  // namespace
}  // namespace platform_test
