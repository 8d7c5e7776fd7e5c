// The master load cycle against in-memory stand-ins of the list request and the content server,
// serving what the fixture builder made, with the cache in a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "MasterFakes.h"
#include "MasterTestSupport.h"
#include "data/master/CardRecords.h"
#include "data/master/MasterBody.h"
#include "data/storage/FileUtil.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "fixtures/master/MasterFixtureBuilder.h"
#include "serialization/MsgPackReader.h"

namespace {

using namespace Ovani::Master;
using master_test::Bytes;
using master_test::FakeFileServer;
using master_test::FakeListSource;
using master_test::MemoryCacheStore;
using master_test::TempFolder;
using OvaniFixtures::MasterFixtureTable;

// Ends in a slash, so resolving a relative path against it gives the same URL as the plain joining
// done in Publish and UrlOf.
const char* kEndpoint = "https://master.test/v1/";

// Builds the tables with the client's default download key, so a manager that was given no other
// key can read their bodies.
OvaniFixtures::MasterFixtureOptions Options() {
    OvaniFixtures::MasterFixtureOptions o;
    o.downloadKey = std::string(MasterSettings::DefaultDownloadKey());
    return o;
}

MasterFixtureTable FixtureTable(const std::string& name) {
    std::ifstream in(std::string(OVANI_FIXTURES_DIR) + "/master/tables/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    return OvaniFixtures::BuildMasterTable(text.str(), Options());
}

// The list reply as the request pipeline reads it: a map whose "1" is the entries and "2" the
// endpoint, other keys skipped.
MasterListReply ReadReply(const Bytes& bytes) {
    Framework::MsgPackReader r(bytes);
    MasterListReply reply;
    // Each pass has to use up exactly one key and one value, since the header counts pairs.
    for (int n = r.ReadMapHeader(); n > 0; --n) {
        std::string key = r.ReadString().value_or("");
        if (key == "1") {
            for (int k = r.ReadArrayHeader(); k > 0; --k) {
                Master m;
                m.Unpack(r);
                reply.Masters.push_back(m);
            }
        } else if (key == "2") {
            reply.MasterEndpoint = r.ReadString().value_or("");
        } else {
            // The value is read past even though it is unused; otherwise the next pass would take
            // it for a key.
            r.ReadNextBlock();
        }
    }
    return reply;
}

// Keeps the cache folder, the list source and the file server apart from the managers, so a test
// can start a second manager on what the first one left behind. Each test gets its own set.
class MasterCycleTest : public master_test::MasterTest {
protected:
    MasterCycleTest() {
        // The fourth table is one the client has no reader for. It is downloaded but not cached,
        // so it turns up again among the downloads of a later start. Tests use the positions here:
        // 0 is cards, 1 card_levels, 2 special_moves and 3 the unknown table.
        tables_ = {FixtureTable("cards"), FixtureTable("card_levels"), FixtureTable("special_moves"),
                   OvaniFixtures::BuildMasterTable(
                       R"({"table": "mystery_table", "keys": {"Id": 1}, "rows": [{"Id": 1}]})", Options())};
        Attach(m());
        Publish();
    }

    // Every call makes a new cache object on the same folder, so two managers share the files and
    // nothing held in memory.
    void Attach(MasterDataManager& manager) {
        manager.SetListSource(list_);
        manager.SetFileFetcher(server_);
        manager.SetCacheStore(std::make_shared<MasterFileCache>(folder_.path()));
    }
    // A second client start on the same data folder.
    MasterDataManager& Restart() {
        // The earlier manager stays alive beside the new one; what makes this a restart is that
        // the new component begins without tables.
        auto* next = Engine::SceneObject::Create("Master again")->AddComponent<MasterDataManager>();
        Attach(*next);
        return *next;
    }

    // Rebuilds the list reply and the served files together from tables_, so listed hashes and
    // bodies agree. Call it after changing tables_. A test that wants them to disagree alters
    // list_ or server_ afterwards, because another Publish would undo that.
    void Publish() {
        list_->reply = ReadReply(OvaniFixtures::MasterListReplyBytes(tables_, kEndpoint));
        server_->files.clear();
        for (const auto& t : tables_) server_->files[std::string(kEndpoint) + t.path] = t.body;
    }
    // Replaces the table in place, which keeps its position and with it the order of the requests.
    // A name that is not in tables_ changes nothing.
    void Change(const std::string& name, const std::string& json) {
        for (auto& t : tables_) {
            if (t.name == name) t = OvaniFixtures::BuildMasterTable(json, Options());
        }
        Publish();
    }
    std::string UrlOf(const std::string& name) const { return std::string(kEndpoint) + "tables/" + name + ".bin"; }

    // Looks at the disk through a cache object of its own, so the answer does not depend on what a
    // manager remembers.
    bool Cached(const std::string& name) const {
        return std::filesystem::exists(MasterFileCache(folder_.path()).PathOf(name));
    }

    TempFolder folder_;
    std::shared_ptr<FakeListSource> list_ = std::make_shared<FakeListSource>();
    std::shared_ptr<FakeFileServer> server_ = std::make_shared<FakeFileServer>();
    std::vector<MasterFixtureTable> tables_;
};

TEST_F(MasterCycleTest, FirstRunDownloadsAndCachesThenTheNextStartParsesTheCacheOnAWorker) {
    int completed = 0;
    m().OnCompleteDLMasterData += Engine::Delegate<void()>([&] { ++completed; });
    Prepare(m());
    EXPECT_EQ(list_->languages, (std::vector<Language>{Language::Ja}));
    // The folder is still empty, so all four listed tables are due for download.
    EXPECT_EQ(m().oldDataBinaries().size(), 4u);
    int64_t total = 0;
    for (const auto& t : tables_) total += t.size;
    // The amount to download is the sum of the sizes in the list, known before anything is
    // requested.
    EXPECT_EQ(m().AllDLSize(), total);

    Engine::LogCapture log;
    // The unknown table does not make the download fail. It is fetched and counted into
    // DownloadedSize, then dropped with a warning and without a cache file, and it leaves the
    // pending list like the others.
    EXPECT_TRUE(Download(m()));
    EXPECT_EQ(m().DownloadedSize(), m().AllDLSize());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(server_->requested.size(), 4u);
    EXPECT_TRUE(Cached("cards") && Cached("card_levels") && Cached("special_moves"));
    EXPECT_FALSE(Cached("mystery_table"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "未対応のデータベース名です。[ mystery_table ]"));
    EXPECT_TRUE(log.Contains("サーバーからマスターデータ( mystery_table )をダウンロードしました。"));
    EXPECT_TRUE(log.Contains("Finish UpdateOldDataBinaryAsync success: True"));
    EXPECT_TRUE(m().oldDataBinaries().empty());
    ASSERT_NE(m().GetCard(2001), nullptr);
    EXPECT_EQ(m().GetCard(2001)->Name, "星の魔導士");

    // Next start: the three known tables come from the cache, parsed off the main thread; only
    // the table this client cannot read is fetched again.
    server_->requested.clear();
    MasterDataManager& next = Restart();
    // The steps are run one at a time here, so the state between the cache check and the parse can
    // be looked at.
    auto listed = next.GetMasterDataList();
    Run(listed);
    Run(next.LoadDataBinary());
    // The check puts each listed table in one of two lists: dataBinaries if the cache file
    // matches, oldDataBinaries if it has to be fetched. Here that is 3 + 1 = 4.
    EXPECT_EQ(next.dataBinaries().size(), 3u);
    ASSERT_EQ(next.oldDataBinaries().size(), 1u);
    EXPECT_EQ(next.AllDLSize(), tables_[3].size);
    auto parse = next.DeserializeDataBinariesAsync();
    EXPECT_FALSE(parse.IsCompleted());  // it left the main thread
    Run(parse);
    // Result() throws what the work threw, so a parse that failed cannot pass for one that ended
    // well.
    parse.Result();
    EXPECT_TRUE(next.dataBinaries().empty());
    EXPECT_EQ(next.GetCard(1001)->Subname, "はじまりの剣");
    EXPECT_TRUE(Download(next));
    EXPECT_EQ(server_->requested, (std::vector<std::string>{UrlOf("mystery_table")}));
    // Comes after both the cached and the downloaded tables are in. GetCard has already answered
    // without it above; the lookups by move and by rarity are asked after it.
    next.CreateInnterMaster();
    EXPECT_EQ(next.GetSpecialMove(1001, 1), nullptr);  // player_skill_sets was not listed
    EXPECT_EQ(next.GetCardLevels(3)->size(), 3u);
}

TEST_F(MasterCycleTest, AChangedHashDownloadsOnlyThatTable) {
    Prepare(m());
    ASSERT_TRUE(Download(m()));
    // New rows give the table a new hash in the list, so the trailer of the file cached a moment
    // ago no longer matches.
    Change("card_levels", R"({"table": "card_levels", "keys": {"Id": 1, "Rarity": 2, "Level": 3, "Exp": 4},
                              "rows": [{"Id": 9, "Rarity": 5, "Level": 1, "Exp": 0}]})");
    server_->requested.clear();
    MasterDataManager& next = Restart();
    Prepare(next);
    EXPECT_TRUE(Download(next));
    // Requests go out in list order, card_levels at position 1 before the unknown table at 3.
    EXPECT_EQ(server_->requested, (std::vector<std::string>{UrlOf("card_levels"), UrlOf("mystery_table")}));
    next.CreateInnterMaster();
    // Id 9 is the row served after the change, so the lookup reads the new body and not the cached
    // one.
    EXPECT_EQ(next.GetCardLevel(5, 1)->Id, 9u);
    EXPECT_NE(next.GetCard(1002), nullptr);  // from the cache
}

TEST_F(MasterCycleTest, ADamagedCacheFileIsDeletedAndDownloadedAgainWhileTheOthersParse) {
    Prepare(m());
    ASSERT_TRUE(Download(m()));
    // Flip a byte of the encrypted part; the hash trailer still matches the list.
    const std::string path = MasterFileCache(folder_.path()).PathOf("cards");
    Bytes file = master_test::ReadBinary(path);
    // XOR with a non-zero value changes the byte whatever it was. The check compares the trailer
    // and passes the file; the damage comes to light in the parse.
    file[5] ^= 0x5a;
    master_test::WriteBinary(path, file);

    server_->requested.clear();
    MasterDataManager& next = Restart();
    Engine::LogCapture log;
    Prepare(next);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "the cache file of cards cannot be read"));
    EXPECT_FALSE(Cached("cards"));
    EXPECT_EQ(next.GetCard(1001), nullptr);
    EXPECT_EQ(next.tables().special_moves->size(), 3u);  // the others parsed
    // The amount to download is worked out again after the failed parse: cards is added to the
    // unknown table.
    EXPECT_EQ(next.AllDLSize(), int64_t{tables_[0].size} + tables_[3].size);
    EXPECT_TRUE(Download(next));
    // cards comes last although it is first in the list: the check had already queued the unknown
    // table when the parse gave up on cards and appended it.
    EXPECT_EQ(server_->requested, (std::vector<std::string>{UrlOf("mystery_table"), UrlOf("cards")}));
    EXPECT_TRUE(Cached("cards"));
    EXPECT_NE(next.GetCard(1001), nullptr);
}

// A write cut short by a power loss, down to nothing or to less than its trailer: the file is
// taken for no cache at all, deleted at the check, and the table downloaded and cached again.
TEST_F(MasterCycleTest, ATruncatedCacheFileIsDeletedAndDownloadedAgain) {
    Prepare(m());
    ASSERT_TRUE(Download(m()));
    const std::string path = MasterFileCache(folder_.path()).PathOf("cards");
    const Bytes whole = master_test::ReadBinary(path);
    // Half a file ends in bytes that are no hash, 40 bytes are fewer than the 64 of a trailer, and
    // 0 is a file that exists but holds nothing.
    for (size_t keep : {whole.size() / 2, size_t{40}, size_t{0}}) {
        SCOPED_TRACE("kept " + std::to_string(keep) + " bytes");
        master_test::WriteBinary(path, Bytes(whole.begin(), whole.begin() + static_cast<long>(keep)));
        server_->requested.clear();
        MasterDataManager& next = Restart();
        Engine::LogCapture log;
        auto listed = next.GetMasterDataList();
        Run(listed);
        Run(next.LoadDataBinary());
        EXPECT_FALSE(Cached("cards"));
        if (keep > 0) {
            EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "the cache file of cards is damaged"));
        }
        // The check alone finds this damage, so the size is right before any parse has run.
        EXPECT_EQ(next.AllDLSize(), int64_t{tables_[0].size} + tables_[3].size);
        auto parse = next.DeserializeDataBinariesAsync();
        Run(parse);
        EXPECT_EQ(next.GetCard(1001), nullptr);
        EXPECT_TRUE(Download(next));
        // Here cards comes first, because the check that rejected it fills the pending list in
        // list order. A file that fails in the parse is appended at the end instead.
        EXPECT_EQ(server_->requested, (std::vector<std::string>{UrlOf("cards"), UrlOf("mystery_table")}));
        EXPECT_TRUE(Cached("cards"));
        // The file is whole again at the end of each pass, so the next cut starts from the same
        // state.
        EXPECT_EQ(master_test::ReadBinary(path).size(), whole.size());
        EXPECT_NE(next.GetCard(1001), nullptr);
    }
    // A file of an older table (another hash in its trailer) is no damage: it stays until its
    // download replaces it.
    Bytes older(100, 'x');
    // The last 64 of the 100 bytes have the form of a hash, just not the listed one. That form
    // separates an outdated file, which is kept, from a cut one, which is deleted.
    std::fill(older.end() - 64, older.end(), 'c');
    const std::string levels = MasterFileCache(folder_.path()).PathOf("card_levels");
    master_test::WriteBinary(levels, older);
    MasterDataManager& next = Restart();
    auto listed = next.GetMasterDataList();
    Run(listed);
    Run(next.LoadDataBinary());
    // Unchanged after the check: if the download never comes about, the old file is still there.
    EXPECT_EQ(master_test::ReadBinary(levels), older);
    ASSERT_EQ(next.oldDataBinaries().size(), 2u);
    EXPECT_EQ(next.oldDataBinaries()[0].Master.Name, "card_levels");
}

// The store's steps for one table, in order, on a backend that records them.
class RecordingBackend : public Ovani::Utility::IFileBackend {
public:
    // Guards `steps`, since a backend may be called from other threads than the test's.
    std::mutex mutex;
    std::vector<std::string> steps;
    int64_t freeSpace = -1;

    // Creating folders, removing and reading are passed on without a note, so `steps` holds the
    // write sequence alone.
    bool CreateDirectories(const std::filesystem::path& d, mode_t m, std::string& e) override {
        return real_.CreateDirectories(d, m, e);
    }
    int OpenForWrite(const std::filesystem::path& f, mode_t m, std::string& e) override {
        // Noted before the real call, here and below, so a step that fails still appears in the
        // list.
        Note("open " + f.filename().string());
        return real_.OpenForWrite(f, m, e);
    }
    bool Write(int fd, std::span<const uint8_t> b, std::string& e) override {
        Note("write");
        return real_.Write(fd, b, e);
    }
    bool Sync(int fd, std::string& e) override {
        Note("sync file");
        return real_.Sync(fd, e);
    }
    bool Close(int fd, std::string& e) override {
        Note("close");
        return real_.Close(fd, e);
    }
    bool Rename(const std::filesystem::path& a, const std::filesystem::path& b, std::string& e) override {
        Note("rename " + a.filename().string() + " " + b.filename().string());
        return real_.Rename(a, b, e);
    }
    bool SyncDirectory(const std::filesystem::path& d, std::string& e) override {
        Note("sync folder " + d.filename().string());
        return real_.SyncDirectory(d, e);
    }
    bool Remove(const std::filesystem::path& f) override { return real_.Remove(f); }
    std::optional<Bytes> ReadAll(const std::filesystem::path& f) override { return real_.ReadAll(f); }

private:
    // Takes a finished string, so the lock covers little more than the push.
    void Note(std::string step) {
        std::lock_guard<std::mutex> lock(mutex);
        steps.push_back(std::move(step));
    }
    Ovani::Utility::PosixFileBackend real_;
};

TEST_F(MasterCycleTest, ACacheFileIsFlushedBeforeItsRenameAndItsFolderAfter) {
    // The test keeps its own reference, so the steps can still be read after the backend has been
    // taken out of FileUtil.
    const auto held = std::make_shared<RecordingBackend>();
    const RecordingBackend& backend = *held;
    Ovani::Utility::FileUtil::SetBackend(held);
    // The order is what makes the write survive a power loss. Flushing the temporary file before
    // the rename means the final name does not come to stand for data still unwritten; flushing
    // the folder afterwards makes the rename itself last. With the rename first, a cut could leave
    // a short file under the real name.
    MasterFileCache cache(folder_.path());
    ASSERT_EQ(cache.Write("cards", Bytes(70000, 7)), CacheWrite::Written);
    // The backend belongs to FileUtil as a whole, not to this cache, so it is taken out before the
    // file is read back.
    Ovani::Utility::FileUtil::SetBackend(nullptr);
    const std::string file = Md5Hex("cards") + ".dat";
    // A 70,000-byte file goes out in two writes.
    EXPECT_EQ(backend.steps, (std::vector<std::string>{"open " + file + ".tmp", "write", "write", "sync file", "close",
                                                       "rename " + file + ".tmp " + file, "sync folder " + Md5Hex("Master")}));
    EXPECT_EQ(*cache.Load("cards"), Bytes(70000, 7));
}

TEST_F(MasterCycleTest, AFullStorageTellsThePlayerOnceAndTheTablesStayParsed) {
    // Ten free bytes are too few for any of the tables, so their cache writes are refused.
    Ovani::Utility::FileUtil::SetFreeSpaceQuery([](const std::filesystem::path&) { return int64_t{10}; });
    Attach(m());  // a store made now takes the storage as it is
    std::vector<Ovani::Utility::FileUtil::StorageMessage> told;
    Ovani::Utility::FileUtil::OnStorageMessage().Add([&](Ovani::Utility::FileUtil::StorageMessage s) { told.push_back(s); });
    Prepare(m());
    Engine::LogCapture log;
    EXPECT_TRUE(Download(m()));
    loop().Step();  // the message comes through the main thread's queue
    // Three tables could not be stored, yet there is one message.
    EXPECT_EQ(told, (std::vector<Ovani::Utility::FileUtil::StorageMessage>{Ovani::Utility::FileUtil::StorageMessage::LowStorage}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "the cache file of cards could not be written"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "the cache file of card_levels could not be written"));
    EXPECT_FALSE(Cached("cards") || Cached("card_levels") || Cached("special_moves"));
    // A refused cache write does not undo the parse: the table serves this run and is downloaded
    // again at the next start.
    EXPECT_NE(m().GetCard(1001), nullptr);

    // With room again, the next start downloads them and says nothing.
    Ovani::Utility::FileUtil::SetFreeSpaceQuery({});
    server_->requested.clear();
    MasterDataManager& next = Restart();
    Prepare(next);
    EXPECT_TRUE(Download(next));
    loop().Step();
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(server_->requested.size(), 4u);
    EXPECT_TRUE(Cached("cards") && Cached("card_levels") && Cached("special_moves"));
}

TEST_F(MasterCycleTest, ABodylessReplyStopsTheWaitingTablesAndARetryRetriesThem) {
    // Six tables for four download slots: the first four start at once, while abilities and series
    // wait.
    tables_ = {FixtureTable("cards"),         FixtureTable("card_levels"), FixtureTable("special_moves"),
               FixtureTable("player_skills"), FixtureTable("abilities"),   FixtureTable("series")};
    Publish();
    server_->bodyless.insert(UrlOf("cards"));
    int completed = 0;
    m().OnCompleteDLMasterData += Engine::Delegate<void()>([&] { ++completed; });
    Prepare(m());
    Engine::LogCapture log;
    EXPECT_FALSE(Download(m()));
    // The event is raised for a cancelled download as well; the result, false, tells it from a
    // success. A download that ends in an exception does not raise it.
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "マスタデータダウンロードがキャンセルされました"));
    EXPECT_TRUE(log.Contains("Finish UpdateOldDataBinaryAsync success: False"));
    EXPECT_EQ(server_->maxInFlight, 4);
    // The four that had a slot finished; the three under way were stored and counted.
    EXPECT_EQ(server_->requested.size(), 4u);
    EXPECT_TRUE(Cached("card_levels") && Cached("special_moves") && Cached("player_skills"));
    // Tables 1 to 3 are counted. cards was answered, but without a body, so it adds nothing.
    EXPECT_EQ(m().DownloadedSize(), int64_t{tables_[1].size} + tables_[2].size + tables_[3].size);
    std::vector<std::string> waiting;
    for (const auto& info : m().oldDataBinaries()) waiting.push_back(info.Master.Name);
    // What is left keeps its list order: the table that failed, then the two that were not asked
    // for.
    EXPECT_EQ(waiting, (std::vector<std::string>{"cards", "abilities", "series"}));

    server_->bodyless.clear();
    server_->requested.clear();
    // The retry uses the same manager without a new list or cache check: DownloadMaster works off
    // what is still in oldDataBinaries.
    EXPECT_TRUE(Download(m()));
    EXPECT_EQ(server_->requested,
              (std::vector<std::string>{UrlOf("cards"), UrlOf("abilities"), UrlOf("series")}));
    EXPECT_TRUE(m().oldDataBinaries().empty());
    EXPECT_TRUE(Download(m()));  // nothing left: sends nothing
    EXPECT_EQ(server_->requested.size(), 3u);
}

TEST_F(MasterCycleTest, AnErrorWaitsForTheStartedDownloadsThenReachesTheCaller) {
    // The server sends a body that is not the listed one.
    server_->files[UrlOf("cards")] = tables_[1].body;
    int completed = 0;
    m().OnCompleteDLMasterData += Engine::Delegate<void()>([&] { ++completed; });
    Prepare(m());
    // Running the task does not throw; the exception stays in it until Result() is asked.
    auto done = m().DownloadMaster();
    Run(done);
    EXPECT_THROW(done.Result(), MasterDataError);
    EXPECT_EQ(completed, 0);
    // The error is held back until the other downloads have ended. Nothing is in flight when the
    // caller sees it, and the good tables have been cached.
    EXPECT_EQ(server_->inFlight, 0);
    EXPECT_FALSE(Cached("cards"));
    EXPECT_TRUE(Cached("card_levels") && Cached("special_moves"));
    EXPECT_EQ(m().GetCard(1001), nullptr);
    // The other tables are done with, so a further download would have just this one to fetch.
    ASSERT_EQ(m().oldDataBinaries().size(), 1u);
    EXPECT_EQ(m().oldDataBinaries()[0].Master.Name, "cards");
}

TEST_F(MasterCycleTest, TableFilesComeOnlyOverHttpsOrFromThisMachine) {
    for (const char* endpoint : {"http://master.example/", "ftp://master.test/", "master.test/v1", "file:///tmp/",
                                 "http://127.example.com/"}) {
        // Changes the endpoint alone, so the tables and their relative paths are the same in every
        // round. `127.example.com` begins like a loopback address but is an ordinary host name.
        list_->reply->MasterEndpoint = endpoint;
        Prepare(m());
        auto done = m().DownloadMaster();
        Run(done);
        EXPECT_THROW(done.Result(), MasterDataError) << endpoint;
        // The rule is applied before a request goes out, not after the reply.
        EXPECT_TRUE(server_->requested.empty()) << endpoint;
        // The same manager is prepared again in each round, and the count stays at 4: a new check
        // replaces the pending list and does not add to it.
        EXPECT_EQ(m().oldDataBinaries().size(), 4u);
    }
    // A listed path may be absolute, but is held to the same rule.
    Publish();
    // The endpoint is good again after Publish, and a single bad path is still enough to make the
    // whole download throw.
    list_->reply->Masters[0].Path = "http://elsewhere.example/cards.bin";
    Prepare(m());
    auto done = m().DownloadMaster();
    Run(done);
    EXPECT_THROW(done.Result(), MasterDataError);
    EXPECT_FALSE(Cached("cards"));
}

TEST_F(MasterCycleTest, DeletingTheCacheMakesTheNextStartDownloadEverything) {
    Prepare(m());
    ASSERT_TRUE(Download(m()));
    m().DeleteCache();
    // The unknown table is left out of this check because it has no cache file to begin with.
    EXPECT_FALSE(Cached("cards") || Cached("card_levels") || Cached("special_moves"));
    MasterDataManager& next = Restart();
    Prepare(next);
    EXPECT_EQ(next.oldDataBinaries().size(), 4u);
    // Nothing was downloaded, so four tables are still pending at this point; Terminate drops
    // them.
    next.Terminate();
    EXPECT_TRUE(next.oldDataBinaries().empty() && next.dataBinaries().empty());
}

TEST_F(MasterCycleTest, AnEmptyListDownloadsNothingAndSucceeds) {
    list_->reply->Masters.clear();
    int completed = 0;
    m().OnCompleteDLMasterData += Engine::Delegate<void()>([&] { ++completed; });
    Engine::LogCapture log;
    Prepare(m());
    EXPECT_EQ(m().AllDLSize(), 0);
    EXPECT_TRUE(log.Contains("Finish DeserializeDataBinariesAsync"));
    EXPECT_TRUE(Download(m()));
    EXPECT_TRUE(server_->requested.empty());
    // A list without tables still raises the event once, so a caller waiting for it can go on.
    EXPECT_EQ(completed, 1);
}

TEST_F(MasterCycleTest, AFailedListRequestIsReportedToTheCaller) {
    // An empty optional stands for a request that failed. The manager reports it as a false
    // result, not as an exception, and keeps no list.
    list_->reply.reset();
    auto listed = m().GetMasterDataList();
    Run(listed);
    EXPECT_FALSE(listed.Result());
    EXPECT_FALSE(m().masterList().has_value());
}

// Which list each cached table lands in, by what its file holds.
TEST_F(MasterCycleTest, TheCacheCheckSortsByTheHashTrailer) {
    auto store = std::make_shared<MemoryCacheStore>();
    m().SetCacheStore(store);
    const std::string hash(64, 'a');
    // The last character takes two bytes in UTF-8. A file is compared by its last 64 bytes, which
    // cannot equal a 65-byte hash, so this table is downloaded even though its file ends in the
    // very same text.
    const std::string wide = std::string(63, 'a') + "é";  // 64 characters, 65 bytes
    auto withTrailer = [](const std::string& trailer) {
        // 32 filler bytes and then the trailer: a 64-byte hash makes a file of 96 bytes.
        Bytes b(32 + trailer.size(), 1);
        std::copy(trailer.begin(), trailer.end(), b.begin() + 32);
        return b;
    };
    struct Case {
        const char* name;
        std::string listed;
        std::optional<Bytes> file;
        bool unreadable;
        bool fromCache;
    };
    // `short_file` is one byte short of a trailer, while `only_trailer` is exactly one and passes,
    // as the check does not ask for contents before it. Letter case counts. A table listed without
    // a hash matches no file, whatever that file ends in.
    const Case cases[] = {
        {"no_file", hash, std::nullopt, false, false},
        {"short_file", hash, Bytes(63, 'a'), false, false},
        {"matching", hash, withTrailer(hash), false, true},
        {"only_trailer", hash, Bytes(hash.begin(), hash.end()), false, true},
        {"other_hash", hash, withTrailer(std::string(64, 'b')), false, false},
        {"case_differs", hash, withTrailer(std::string(64, 'A')), false, false},
        {"unreadable", hash, withTrailer(hash), true, false},
        {"wide_hash", wide, withTrailer(wide), false, false},
        {"no_hash_listed", "", Bytes(70, 'a'), false, false},
    };
    std::vector<Master> masters;
    for (const Case& c : cases) {
        masters.push_back(Master{});
        masters.back().Name = c.name;
        masters.back().Hash = c.listed;
        masters.back().Size = 1;
        if (c.file) store->files[c.name] = *c.file;
        // This file has the right trailer too, so it is the failed read that sends the table to
        // the downloads.
        if (c.unreadable) store->unreadable.insert(c.name);
    }
    // Far more tables than any fixed ring would hold: all of them take part.
    for (int i = 0; i < 300; ++i) {
        masters.push_back(Master{});
        masters.back().Name = "extra_" + std::to_string(i);
        masters.back().Size = 2;
    }
    // Hands the tables to the check directly, so no list request is needed.
    Run(m().LoadDataBinaryAsync(masters));
    std::set<std::string> fromCache;
    for (const auto& info : m().dataBinaries()) fromCache.insert(info.Master.Name);
    for (const Case& c : cases) EXPECT_EQ(fromCache.count(c.name) == 1, c.fromCache) << c.name;
    // Two of the nine cases, `matching` and `only_trailer`, come from the cache. The other seven
    // and the 300 extras are left, 307 in all.
    EXPECT_EQ(m().oldDataBinaries().size(), masters.size() - 2);
    // Seven cases of size 1 and 300 extras of size 2.
    EXPECT_EQ(m().CalcOldDataBinarySize(), 7 + 600);
}

// The check reads every file, and deletes the damaged ones, on the thread pool.
TEST_F(MasterCycleTest, CacheFilesAreReadOffTheMainThread) {
    struct ThreadRecordingStore : MemoryCacheStore {
        std::set<std::thread::id> readers;
        std::optional<std::vector<uint8_t>> Load(const std::string& name) override {
            {
                // Several files may be read at once, so the set needs the lock. The inner block
                // lets go of it before the base's Load, which can then take the same mutex itself.
                std::lock_guard<std::mutex> lock(mutex);
                readers.insert(std::this_thread::get_id());
            }
            return MemoryCacheStore::Load(name);
        }
    };
    auto store = std::make_shared<ThreadRecordingStore>();
    store->files["cards"] = Bytes(10, 1);  // shorter than a trailer
    m().SetCacheStore(store);
    auto listed = m().GetMasterDataList();
    Run(listed);
    auto check = m().LoadDataBinary();
    // Checked before the loop has taken a step: had the files been read in the call itself, the
    // task could already be done.
    EXPECT_FALSE(check.IsCompleted());
    Run(check);
    ASSERT_FALSE(store->readers.empty());
    // The test body runs on the main thread, so its own id must not be among the readers.
    EXPECT_EQ(store->readers.count(std::this_thread::get_id()), 0u);
    EXPECT_EQ(store->files.count("cards"), 0u);
    EXPECT_EQ(m().oldDataBinaries().size(), 4u);
}

namespace {

// A cache in memory whose reads, writes and removals, once told to hold, each take a while;
// counts from any thread those begun and those ended.
struct MasterHeldCacheStore : MemoryCacheStore {
    // Starts off, so the downloads that fill the cache beforehand run without delay and are not
    // counted.
    std::atomic<bool> hold{false};
    // Atomic because pool threads raise them while the test reads them.
    std::atomic<int> begun{0}, ended{0};
    std::optional<std::vector<uint8_t>> Load(const std::string& name) override {
        Begin();
        auto bytes = MemoryCacheStore::Load(name);
        End();
        return bytes;
    }
    CacheWrite Write(const std::string& name, const std::vector<uint8_t>& bytes) override {
        Begin();
        const CacheWrite written = MemoryCacheStore::Write(name, bytes);
        End();
        return written;
    }
    void Remove(const std::string& name) override {
        Begin();
        MemoryCacheStore::Remove(name);
        End();
    }

private:
    void Begin() {
        if (!hold) return;
        // Raised before the sleep, so a test that sees it has some 60 ms in which the operation is
        // still under way.
        ++begun;
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    void End() {
        // Comes after the base's call, so `ended` equal to `begun` means that each held operation
        // has had its effect on the store.
        if (hold) ++ended;
    }
};

}  // namespace

// A manager that goes (its scene object destroyed) while the pool has its cache check, its parse
// of the cached tables or a cache write in hand waits for that work: the parse still fills live
// tables, the store is left whole (a table written with its trailer, a damaged one removed), and
// nothing on the way back reaches the manager; its tasks are abandoned.
TEST_F(MasterCycleTest, AManagerThatGoesWithCacheWorkUnderWayWaitsForItAndIsNotReachedAgain) {
    enum class Work { Check, Parse, Write };
    struct Case {
        const char* name;
        Work work;
    };
    const Case cases[] = {
        {"the cache check", Work::Check}, {"the parse of the cached tables", Work::Parse}, {"a cache write", Work::Write}};
    tables_ = {FixtureTable("cards")};
    Publish();
    // A whole cache file ends in this listed hash, which the checks at the end compare with the
    // last 64 bytes.
    const std::string hash = list_->reply->Masters.at(0).Hash;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto store = std::make_shared<MasterHeldCacheStore>();
        auto attach = [&](const char* name) {
            auto* manager = Engine::SceneObject::Create(name)->AddComponent<MasterDataManager>();
            manager->SetListSource(list_);
            manager->SetFileFetcher(server_);
            manager->SetCacheStore(store);
            return manager;
        };
        MasterDataManager* manager = attach("Master held");
        Prepare(*manager);
        // The check and the parse need a filled cache. For the write it has to stay empty,
        // otherwise cards would not be downloaded.
        if (c.work != Work::Write) {
            // Cached by a first start; a second start works on the cache.
            ASSERT_TRUE(Download(*manager));
            // The first manager goes before the hold is set, so the counts below belong to the
            // second one alone.
            Engine::DestroyImmediate(manager->sceneObject());
            manager = attach("Master held again");
            auto listed = manager->GetMasterDataList();
            Run(listed);
        }
        if (c.work == Work::Parse) {
            // Damaged past the trailer check, so the parse removes it.
            Bytes& file = store->files.at("cards");
            std::fill(file.begin(), file.end() - 64, uint8_t{0});
            Run(manager->LoadDataBinary());
            ASSERT_EQ(manager->dataBinaries().size(), 1u);
        }
        // Set as late as this, so that just the operation under test is slowed and counted.
        store->hold = true;
        // One of the two tasks is started per case. The other stays empty and does not count as
        // completed, so the check at the end can ask both.
        Engine::Task<void> work;
        Engine::Task<bool> download;
        if (c.work == Work::Check) work = manager->LoadDataBinary();
        if (c.work == Work::Parse) work = manager->DeserializeDataBinariesAsync();
        if (c.work == Work::Write) download = manager->DownloadMaster();
        // Waits until a pool thread is inside the store; destroying the manager sooner could come
        // before the work had begun.
        ASSERT_TRUE(loop_test::StepUntil(loop(), [&] { return store->begun > 0; }));
        Engine::DestroyImmediate(manager->sceneObject());

        // Gone, without a step of the loop: the pool's work for it has ended.
        EXPECT_EQ(store->ended.load(), store->begun.load());
        // With one table each case comes to a single store operation: the check loads, the parse
        // removes the damaged file and the download writes.
        EXPECT_EQ(store->begun.load(), 1);
        // Gives anything still queued for the main thread its chance to run, now that the manager
        // is gone.
        for (int i = 0; i < 5; ++i) loop().Step();
        EXPECT_FALSE(work.IsCompleted() || download.IsCompleted()) << "its tasks went with it";
        if (c.work == Work::Parse) {
            // The parse got as far as removing the damaged file, although its manager was being
            // destroyed meanwhile.
            EXPECT_EQ(store->files.count("cards"), 0u);
        } else {
            const Bytes& file = store->files.at("cards");
            ASSERT_GT(file.size(), 64u);
            EXPECT_EQ(std::string(file.end() - 64, file.end()), hash) << "the whole file, trailer and all";
        }
    }
}

// A manager that goes while it waits on the main thread (for the list's reply, for a table's
// reply, or for a download slot behind the others) is not reached by what comes back: nothing is
// asked for or stored after it has gone, and its tasks go with it.
TEST_F(MasterCycleTest, AManagerThatGoesWhileItWaitsForARequestIsNotReachedByWhatComesBack) {
    // Five tables for four slots: one waits for a slot.
    tables_.push_back(OvaniFixtures::BuildMasterTable(
        R"({"table": "another_mystery_table", "keys": {"Id": 1}, "rows": [{"Id": 1}]})", Options()));
    Publish();
    enum class Wait { List, Downloads };
    for (const Wait wait : {Wait::List, Wait::Downloads}) {
        SCOPED_TRACE(wait == Wait::List ? "the list request" : "the downloads");
        // A new store for each round, so whatever it holds at the end was put there by this
        // manager.
        auto store = std::make_shared<MemoryCacheStore>();
        auto* manager = Engine::SceneObject::Create("Master leaving")->AddComponent<MasterDataManager>();
        manager->SetListSource(list_);
        manager->SetFileFetcher(server_);
        manager->SetCacheStore(store);
        // A download needs the list and the cache check first. The list round skips them, as its
        // own request is the one to be left open.
        if (wait == Wait::Downloads) Prepare(*manager);
        // Both rounds share the two fakes, so the checks compare the growth from here on and not
        // the totals.
        const size_t asked = server_->requested.size();
        const size_t listed = list_->languages.size();
        Engine::Task<bool> task = wait == Wait::List ? manager->GetMasterDataList() : manager->DownloadMaster();
        if (wait == Wait::Downloads) {
            // No step of the loop has run yet: DownloadMaster fills its four slots within the
            // call.
            ASSERT_EQ(server_->inFlight, MasterDataManager::MaxParallelSendAPIRequest);
            ASSERT_EQ(server_->requested.size() - asked, tables_.size() - 1) << "one table waits for a slot";
        } else {
            ASSERT_EQ(list_->languages.size(), listed + 1);
        }
        Engine::DestroyImmediate(manager->sceneObject());
        // The replies arrive during these steps. The slots they free must not start the fifth
        // table.
        for (int i = 0; i < 6; ++i) loop().Step();
        EXPECT_EQ(server_->inFlight, 0) << "every reply came back";
        EXPECT_FALSE(task.IsCompleted()) << "its tasks went with it";
        EXPECT_EQ(server_->requested.size() - asked, wait == Wait::List ? 0u : tables_.size() - 1)
            << "no table asked for after it went";
        // The store is also written from pool threads, so its map is read under its mutex.
        std::lock_guard<std::mutex> lock(store->mutex);
        EXPECT_TRUE(store->files.empty()) << "nothing stored for it";
    }
}

TEST(MasterFileCacheTest, FilesLiveUnderHashedNames) {
    TempFolder folder;
    MasterFileCache cache(folder.path());
    EXPECT_EQ(cache.PathOf("cards"), folder.path() + "/data/" + Md5Hex("Master") + "/" + Md5Hex("cards") + ".dat");
    // Compared with the system's md5sum, so the function is not measured against itself. printf
    // adds no line break, which would change the sum.
    EXPECT_EQ(Md5Hex("Master"), master_test::RunCommand("printf Master | md5sum | cut -c1-32").substr(0, 32));
    EXPECT_FALSE(cache.Load("cards").has_value());
    ASSERT_EQ(cache.Write("cards", Bytes{1, 2, 3}), CacheWrite::Written);
    EXPECT_EQ(*cache.Load("cards"), (Bytes{1, 2, 3}));
    // The name is hashed before it becomes part of a path, so its `../` cannot lead out of the
    // cache folder: it turns into 32 hex digits like other names.
    cache.Write("../../escape", Bytes{4});
    EXPECT_TRUE(std::filesystem::exists(cache.PathOf("../../escape")));
    cache.Clear();
    // Clear takes away the folder itself and not just the files in it.
    EXPECT_FALSE(std::filesystem::exists(cache.Folder()));
}

}  // namespace
