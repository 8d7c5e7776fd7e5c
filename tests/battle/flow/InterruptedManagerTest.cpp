// The suspend store: the sealed layout against openssl, python3's zlib and md5sum; naming,
// pruning and the newest-valid-file rule; the serialised writes; a write killed at every step.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "SuspendFixture.h"
#include "battle/flow/FileUtility.h"
#include "data/storage/FileBackend.h"
#include "engine/core/Debug.h"
#include "serialization/ExternalTool.h"
#include "support/GatedFiles.h"

namespace {

using namespace Ovani::Battle;
using Ovani::ApplicationState;
using OvaniTest::SuspendStore;

std::string Hex(const std::string& s) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
    }
    return out;
}

std::string OpensslArgs() {
    SuspendCipherSettings defaults;
    return " -aes-128-cbc -nopad -K " + Hex(defaults.aesKey) + " -iv " + Hex(defaults.aesIV);
}

std::string OnlyFile(const SuspendStore& s, const std::string& folder) {
    auto names = s.Names(folder);
    EXPECT_EQ(names.size(), 1u);
    return names.empty() ? std::string() : folder + "/" + names.front();
}

TEST(SuspendSeal, OurFileOpensWithOpensslZlibAndMd5sum) {
    SuspendStore s;
    s.SavePlay(OvaniTest::FittingSave());
    const std::string file = OnlyFile(s, s.store.PlayDataPath());
    ASSERT_EQ(std::filesystem::file_size(file) % 16, 0u);

    OvaniTest::TempFile zipped, body;
    OvaniTest::RunCommand("openssl enc -d" + OpensslArgs() + " -in " + file + " -out " + zipped.path());
    // One gzip member, then at most 15 zero bytes of padding; the check line, then the body.
    const std::string report = OvaniTest::RunPython(
        "import zlib,sys\n"
        "raw=open('" + zipped.path() + "','rb').read()\n"
        "d=zlib.decompressobj(31)\n"
        "text=d.decompress(raw)\n"
        "assert d.eof\n"
        "assert len(d.unused_data)<16 and set(d.unused_data)<=set([0])\n"
        "head,body=text.split(b'\\n',1)\n"
        "open('" + body.path() + "','wb').write(body)\n"
        "sys.stdout.write(head.decode()+' '+str(body.count(b'\\n')))\n");
    const std::string md5 = OvaniTest::RunCommand("md5sum " + body.path() + " | cut -c1-32");
    EXPECT_EQ(report.substr(0, 32), md5.substr(0, 32));
    EXPECT_EQ(report.substr(33), "2");  // the game line and the enemy line, each ending in a line feed
    const auto text = OvaniTest::ReadFile(body.path());
    const std::string bodyText(text.begin(), text.end());
    EXPECT_EQ(bodyText.rfind("{\"objectTypeID\":0,\"objectID\":0,\"GameSaveData\":{\"PlayerTurnIndex\":0,", 0), 0u)
        << bodyText;
    EXPECT_NE(bodyText.find("\"IsItemLastPostionActive\":false"), std::string::npos);
    EXPECT_NE(bodyText.find("\"rotation\":[1,0,0,0]"), std::string::npos) << bodyText;
}

TEST(SuspendSeal, FileSealedByPythonAndOpensslOpensInOurReader) {
    SuspendStore s;
    std::filesystem::create_directories(s.store.PlayDataPath());
    OvaniTest::TempFile zipped;
    GameInterruptedData game;
    game.gameSaveData = OvaniTest::FittingSave();
    const std::string line = InterruptedLines::ToLine(game);
    OvaniTest::TempFile lineFile;
    lineFile.WriteText(line + "\n");
    OvaniTest::RunPython(
        "import gzip,hashlib\n"
        "body=open('" + lineFile.path() + "','rb').read()\n"
        "z=gzip.compress((hashlib.md5(body).hexdigest()+'\\n').encode()+body)\n"
        "z+=bytes((16-len(z)%16)%16)\n"
        "open('" + zipped.path() + "','wb').write(z)\n");
    const std::string file = s.store.PlayDataPath() + "/20251231235959.dat";
    OvaniTest::RunCommand("openssl enc -e" + OpensslArgs() + " -in " + zipped.path() + " -out " + file);

    s.store.LoadPlayInterruptedData();
    ASSERT_EQ(s.store.LoadInterruptedDataList().size(), 1u);
    EXPECT_EQ(s.store.InterruptedGameData(), line);
    EXPECT_EQ(InterruptedLines::ReadGame(s.store.InterruptedGameData()).gameSaveData.DeckHp, 700);
}

TEST(SuspendSeal, ZeroPaddingOnlyUpToTheBlock) {
    const SuspendCipherSettings cipher;
    for (size_t n : {0u, 1u, 15u, 16u, 17u, 32u}) {
        std::vector<uint8_t> bytes(n, 0x41);
        auto sealed = FileUtility::AESEncrypt(bytes, cipher);
        EXPECT_EQ(sealed.size(), (n + 15) / 16 * 16) << n;
        auto opened = FileUtility::AESDecrypt(sealed, cipher);
        ASSERT_EQ(opened.size(), sealed.size());
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), opened.begin()));
    }
    // A key that is not 16 bytes seals nothing, and its value is not in the log.
    Engine::LogCapture log;
    SuspendCipherSettings bad;
    bad.aesKey = "short-key";
    EXPECT_TRUE(FileUtility::Seal("x\n", bad).empty());
    EXPECT_FALSE(log.Contains("short-key"));
}

TEST(SuspendStoreTest, KeepsTheNewestThreeAndTheSameSecondReplaces) {
    SuspendStore s;
    auto save = OvaniTest::FittingSave();
    for (const char* stamp : {"20260101120001", "20260101120002", "20260101120003", "20260101120004"}) {
        s.stamp = stamp;
        s.SavePlay(save);
    }
    EXPECT_EQ(s.Names(s.store.PlayDataPath()),
              (std::vector<std::string>{"20260101120002.dat", "20260101120003.dat", "20260101120004.dat"}));
    save.DeckHp = 123;
    s.SavePlay(save);  // the same second again
    EXPECT_EQ(s.Names(s.store.PlayDataPath()).size(), 3u);
    s.store.LoadPlayInterruptedData();
    EXPECT_EQ(InterruptedLines::ReadGame(s.store.InterruptedGameData()).gameSaveData.DeckHp, 123);
    EXPECT_TRUE(s.store.StackInterruptedDataDictionary().Count() == 0);
}

TEST(SuspendStoreTest, PauseSaveWritesOnlyItsRecord) {
    SuspendStore s;
    s.store.StackInterruptedData(std::string(kEmptyGuidText), "{\"objectTypeID\":0}");
    s.store.SaveInterruptedData(ApplicationState::Pause, true, Ovani::GameStateID::Play);
    EXPECT_EQ(s.store.StackInterruptedDataDictionary().Count(), 0u);
    EXPECT_FALSE(s.store.IsExistsPlayInterruptedData());
    EXPECT_EQ(s.store.LoadPauseInterruptedData(), Ovani::GameStateID::Play);
    const auto content = OvaniTest::ReadFile(OnlyFile(s, s.store.PauseDataPath()));
    bool corrupted = false;
    auto body = FileUtility::OpenBody(content, SuspendCipherSettings{}, corrupted);
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, "{\"objectTypeID\":0,\"objectID\":0,\"gameStateID\":7}\n");
}

TEST(SuspendStoreTest, LatestApplicationState) {
    struct Case {
        const char* play;
        const char* pause;
        ApplicationState expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, ApplicationState::None},
        {"20260101120000", nullptr, ApplicationState::Play},
        {nullptr, "20260101120000", ApplicationState::Pause},
        {"20260101120000", "20260101120000", ApplicationState::Pause},  // a tie goes to the pause
        {"20260101120001", "20260101120000", ApplicationState::Play},
        {"20260101120000", "20260101120001", ApplicationState::Pause},
    };
    for (const auto& c : cases) {
        SuspendStore s;
        if (c.play) {
            s.stamp = c.play;
            s.SavePlay(OvaniTest::FittingSave());
        }
        if (c.pause) {
            s.stamp = c.pause;
            s.store.SaveInterruptedData(ApplicationState::Pause, true, Ovani::GameStateID::Play);
        }
        EXPECT_EQ(s.store.GetLatestApplicationState(), c.expected) << (c.play ? c.play : "-") << " "
                                                                   << (c.pause ? c.pause : "-");
        EXPECT_EQ(s.store.IsExistsAnyInterruptedData(), c.play || c.pause);
    }
}

// Two snapshots, deck HP 700 and then 555; gives the newer one's path.
std::string SaveOlderAndNewer(SuspendStore& s) {
    auto save = OvaniTest::FittingSave();
    s.stamp = "20260101120001";
    s.SavePlay(save);
    save.DeckHp = 555;
    s.stamp = "20260101120002";
    s.SavePlay(save);
    return s.store.PlayDataPath() + "/20260101120002.dat";
}

TEST(SuspendStoreTest, DamagedNewestFileFallsBackToTheOlderOne) {
    SuspendStore s;
    const std::string newest = SaveOlderAndNewer(s);
    {
        // One flipped byte in the last block: the gzip trailer no longer checks out.
        std::fstream f(newest, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(-3, std::ios::end);
        f.put('\x5a');
    }
    // A name the reader never opens, and a file whose opened text has no line feed.
    std::ofstream(s.store.PlayDataPath() + "/20260101120009.dat.meta") << "x";
    {
        auto sealed = FileUtility::AESEncrypt(FileUtility::GZipCompress(std::vector<uint8_t>{'a', 'b'}), {});
        std::ofstream(s.store.PlayDataPath() + "/20260101120008.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(sealed.data()), static_cast<std::streamsize>(sealed.size()));
    }
    Engine::LogCapture log;
    s.store.LoadPlayInterruptedData();
    EXPECT_EQ(InterruptedLines::ReadGame(s.store.InterruptedGameData()).gameSaveData.DeckHp, 700);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "File data is corrupted: " + newest));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    // Its name holds no number: it comes after every numbered file and is never reached.
    EXPECT_FALSE(log.Contains("20260101120009.dat.meta"));
}

// A file that opens (its cipher and gzip are sound) but whose check line is not its body's: only
// the check line tells, and the older file is used.
TEST(SuspendStoreTest, AFileWhoseCheckLineIsNotItsBodysIsCorrupted) {
    SuspendStore s;
    const std::string newest = SaveOlderAndNewer(s);
    std::vector<uint8_t> content;
    {
        std::ifstream in(newest, std::ios::binary);
        content.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto text = FileUtility::OpenText(content, {});
    ASSERT_TRUE(text);
    const size_t lineEnd = text->find('\n');
    ASSERT_NE(lineEnd, std::string::npos);
    const std::string body = text->substr(lineEnd + 1);
    ASSERT_EQ(text->substr(0, lineEnd), FileUtility::CalculateMD5(body));
    // The same body under the check line of a body with one digit changed.
    std::string other = body;
    other[other.find("555")] = '6';
    const std::string stale = FileUtility::CalculateMD5(other) + "\n" + body;
    const auto sealed = FileUtility::AESEncrypt(
        FileUtility::GZipCompress(std::vector<uint8_t>(stale.begin(), stale.end())), {});
    std::ofstream(newest, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(sealed.data()), static_cast<std::streamsize>(sealed.size()));
    Engine::LogCapture log;
    s.store.LoadPlayInterruptedData();
    EXPECT_EQ(InterruptedLines::ReadGame(s.store.InterruptedGameData()).gameSaveData.DeckHp, 700);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "File data is corrupted: " + newest));
}

// Without a clock of its own the store names each file by its save counter, above every file
// either folder holds (those named by the local time too): two saves in one second are two
// files and the last saved is the newest. A temporary file a kill left is gone at the next start.
TEST(SuspendStoreTest, FilesAreNamedByTheSaveCounterAndLeftoversOfAKillAreCleared) {
    OvaniTest::SuspendFolder folder;
    InterruptedManager::Options options;
    options.cacheFolder = folder.root;
    const std::string play = folder.root + "/PlayInterruptedData";
    const std::string pause = folder.root + "/PauseInterruptedData";
    {
        // A file of the older naming, and a write the process was killed in.
        OvaniTest::SuspendStore old;
        auto save = OvaniTest::FittingSave();
        save.DeckHp = 100;
        old.stamp = "20260101120000";
        old.SavePlay(save);
        std::filesystem::create_directories(play);
        std::filesystem::create_directories(pause);
        std::filesystem::copy_file(old.store.PlayDataPath() + "/20260101120000.dat", play + "/20260101120000.dat");
        std::ofstream(play + "/20260101120001.dat.tmp") << "half";
        std::ofstream(pause + "/20260101120002.dat.tmp") << "half";
    }
    InterruptedManager store(options);
    EXPECT_FALSE(std::filesystem::exists(play + "/20260101120001.dat.tmp"));
    EXPECT_FALSE(std::filesystem::exists(pause + "/20260101120002.dat.tmp"));
    auto save = OvaniTest::FittingSave();
    for (int32_t deck : {200, 300}) {
        save.DeckHp = deck;
        GameInterruptedData game;
        game.gameSaveData = save;
        store.StackInterruptedData(std::string(kEmptyGuidText), InterruptedLines::ToLine(game));
        store.SaveInterruptedData(ApplicationState::Play, true);
    }
    EXPECT_TRUE(std::filesystem::exists(play + "/20260101120001.dat"));
    EXPECT_TRUE(std::filesystem::exists(play + "/20260101120002.dat"));
    store.LoadPlayInterruptedData();
    EXPECT_EQ(InterruptedLines::ReadGame(store.InterruptedGameData()).gameSaveData.DeckHp, 300);
    // A pause save counts on from the play files: it is the newer snapshot.
    store.SaveInterruptedData(ApplicationState::Pause, true, Ovani::GameStateID::Play);
    EXPECT_TRUE(std::filesystem::exists(pause + "/20260101120003.dat"));
    EXPECT_EQ(store.GetLatestApplicationState(), ApplicationState::Pause);
    // A store of the next start goes on from the files it finds.
    InterruptedManager next(options);
    next.StackInterruptedData(std::string(kEmptyGuidText), InterruptedLines::ToLine(GameInterruptedData{}));
    next.SaveInterruptedData(ApplicationState::Play, true);
    EXPECT_TRUE(std::filesystem::exists(play + "/20260101120004.dat"));
    EXPECT_EQ(next.GetLatestApplicationState(), ApplicationState::Play);
    // Three are kept: the oldest, of the older naming, went first.
    EXPECT_FALSE(std::filesystem::exists(play + "/20260101120000.dat"));
}

TEST(SuspendStoreTest, AsynchronousWritesLandInOrderAndDeleteDropsTheQueue) {
    SuspendStore s;
    auto save = OvaniTest::FittingSave();
    s.SavePlay(save, false);
    save.DeckHp = 10;
    s.SavePlay(save, false);  // same second, queued behind the first
    EXPECT_TRUE(s.Names(s.store.PlayDataPath()).empty());
    EXPECT_EQ(s.store.PendingWriteCount(), 2u);
    s.RunPosted();
    s.store.LoadPlayInterruptedData();
    EXPECT_EQ(InterruptedLines::ReadGame(s.store.InterruptedGameData()).gameSaveData.DeckHp, 10);

    s.stamp = "20260101120100";
    s.SavePlay(save, false);
    s.store.DeleteInterruptedData();
    s.RunPosted();
    EXPECT_FALSE(s.store.IsExistsAnyInterruptedData());
    EXPECT_TRUE(std::filesystem::is_directory(s.store.PlayDataPath()));
}

// Dies at one step of the write: every operation from that one on fails, a write in flight goes
// out half, and a dead process cleans nothing up.
class KillingBackend : public Ovani::Utility::IFileBackend {
public:
    int killAt = -1;
    int steps = 0;
    bool CreateDirectories(const std::filesystem::path& d, mode_t m, std::string& e) override {
        return real_.CreateDirectories(d, m, e);
    }
    int OpenForWrite(const std::filesystem::path& f, mode_t m, std::string& e) override {
        return Step(e) ? real_.OpenForWrite(f, m, e) : -1;
    }
    bool Write(int fd, std::span<const uint8_t> b, std::string& e) override {
        if (!Step(e)) {
            real_.Write(fd, b.first(b.size() / 2), e);
            return false;
        }
        return real_.Write(fd, b, e);
    }
    bool Sync(int fd, std::string& e) override { return Step(e) && real_.Sync(fd, e); }
    bool Close(int fd, std::string& e) override {
        if (!Step(e)) {
            std::string ignored;
            real_.Close(fd, ignored);
            return false;
        }
        return real_.Close(fd, e);
    }
    bool Rename(const std::filesystem::path& a, const std::filesystem::path& b, std::string& e) override {
        return Step(e) && real_.Rename(a, b, e);
    }
    bool SyncDirectory(const std::filesystem::path& d, std::string& e) override {
        return Step(e) && real_.SyncDirectory(d, e);
    }
    bool Remove(const std::filesystem::path& f) override { return killed() ? false : real_.Remove(f); }
    std::optional<Ovani::Utility::Bytes> ReadAll(const std::filesystem::path& f) override { return real_.ReadAll(f); }
    bool killed() const { return killAt >= 0 && steps > killAt; }

private:
    bool Step(std::string& e) {
        if (killAt >= 0 && steps++ >= killAt) {
            e = "killed";
            return false;
        }
        return true;
    }
    Ovani::Utility::PosixFileBackend real_;
};

TEST(SuspendStoreTest, KilledAtEveryWriteStepKeepsTheNewestValidFile) {
    // open, write, sync, close, rename, folder sync: six steps of one write.
    for (int step = 0; step < 6; ++step) {
        auto held = std::make_shared<KillingBackend>();
        KillingBackend& backend = *held;
        SuspendStore s(held);
        auto save = OvaniTest::FittingSave();
        for (const char* stamp : {"20260101120001", "20260101120002", "20260101120003"}) {
            s.stamp = stamp;
            save.DeckHp = std::stoi(std::string(stamp).substr(12));
            s.SavePlay(save);
        }
        backend.killAt = backend.steps + step;
        s.stamp = "20260101120004";
        save.DeckHp = 4;
        {
            Engine::LogCapture quiet;
            s.SavePlay(save);
        }
        backend.killAt = -1;
        s.store.LoadPlayInterruptedData();
        const int found = InterruptedLines::ReadGame(s.store.InterruptedGameData()).gameSaveData.DeckHp;
        // Before the rename the old three stand untouched; from the rename on the new file is in.
        EXPECT_EQ(found, step < 5 ? 3 : 4) << "killed at step " << step;
        const auto names = s.Names(s.store.PlayDataPath());
        for (const char* kept : {"20260101120002.dat", "20260101120003.dat"})
            EXPECT_NE(std::find(names.begin(), names.end(), kept), names.end()) << step;
        if (step < 5) {
            EXPECT_NE(std::find(names.begin(), names.end(), "20260101120001.dat"), names.end()) << step;
        }
    }
}

// Three saves queued and not yet written (the executor has not come round): each read of the
// suspend data waits for them and sees the last; the executor's later turns write nothing older
// over it.
TEST(SuspendStoreTest, AReadAfterQueuedWritesSeesTheLastOne) {
    struct Case {
        const char* read;
        std::function<void(SuspendStore&)> run;
    };
    const Case cases[] = {
        {"resume's load", [](SuspendStore& s) { s.store.LoadPlayInterruptedData(); }},
        {"latest state", [](SuspendStore& s) { EXPECT_EQ(s.store.GetLatestApplicationState(), ApplicationState::Play); }},
        {"title's offer", [](SuspendStore& s) { EXPECT_TRUE(s.store.IsExistsAnyInterruptedData()); }},
        {"pause load", [](SuspendStore& s) { EXPECT_FALSE(s.store.LoadPauseInterruptedData()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        SuspendStore s;
        auto save = OvaniTest::FittingSave();
        for (int i = 1; i <= 3; ++i) {
            s.stamp = "2026010112000" + std::to_string(i);
            save.DeckHp = i * 100;
            s.SavePlay(save, false);
        }
        ASSERT_EQ(s.store.PendingWriteCount(), 3u);
        c.run(s);
        EXPECT_EQ(s.store.PendingWriteCount(), 0u);
        EXPECT_EQ(s.Names(s.store.PlayDataPath()),
                  (std::vector<std::string>{"20260101120001.dat", "20260101120002.dat", "20260101120003.dat"}));
        s.RunPosted();
        s.store.LoadPlayInterruptedData();
        EXPECT_EQ(InterruptedLines::ReadGame(s.store.InterruptedGameData()).gameSaveData.DeckHp, 300);
        EXPECT_EQ(s.Names(s.store.PlayDataPath()).size(), 3u);
    }
}

// A write that fails in the executor's turn is an error line naming the file and the cause; the
// snapshot before it stays the one read, and the next write goes through.
TEST(SuspendStoreTest, AFailedQueuedWriteIsReportedAndKeepsTheOlderSnapshot) {
    auto held = std::make_shared<KillingBackend>();
    KillingBackend& backend = *held;
    SuspendStore s(held);
    auto save = OvaniTest::FittingSave();
    save.DeckHp = 1;
    s.stamp = "20260101120001";
    s.SavePlay(save);
    save.DeckHp = 2;
    s.stamp = "20260101120002";
    s.SavePlay(save, false);
    backend.killAt = backend.steps + 2;  // its sync fails
    {
        Engine::LogCapture log;
        s.RunPosted();
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "[Suspend] the snapshot was not written: " +
                                                             s.store.PlayDataPath() + "/20260101120002.dat: killed"));
        EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    }
    EXPECT_EQ(s.store.PendingWriteCount(), 0u);
    backend.killAt = -1;
    s.store.LoadPlayInterruptedData();
    EXPECT_EQ(InterruptedLines::ReadGame(s.store.InterruptedGameData()).gameSaveData.DeckHp, 1);
    save.DeckHp = 3;
    s.stamp = "20260101120003";
    s.SavePlay(save, false);
    s.RunPosted();
    s.store.LoadPlayInterruptedData();
    EXPECT_EQ(InterruptedLines::ReadGame(s.store.InterruptedGameData()).gameSaveData.DeckHp, 3);
}

// As the client writes them: sealed and written on the store's own worker while the saving thread
// goes on, named by the save counter. Each save hands over its own lines; the last saved is the
// one read, and the newest three are kept.
TEST(SuspendStoreTest, WritesOnTheOwnWorkerLandInSaveOrder) {
    OvaniTest::SuspendFolder folder;
    InterruptedManager::Options options;
    options.cacheFolder = folder.root;
    options.ownWriter = true;
    InterruptedManager store(options);
    auto save = OvaniTest::FittingSave();
    for (int32_t i = 1; i <= 20; ++i) {
        save.DeckHp = i;
        GameInterruptedData game;
        game.gameSaveData = save;
        store.StackInterruptedData(std::string(kEmptyGuidText), InterruptedLines::ToLine(game));
        store.SaveInterruptedData(ApplicationState::Play, false);
    }
    store.LoadPlayInterruptedData();
    EXPECT_EQ(InterruptedLines::ReadGame(store.InterruptedGameData()).gameSaveData.DeckHp, 20);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(store.PlayDataPath())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"18.dat", "19.dat", "20.dat"}));
}

// The backend a caller hands the store is held by the store and by each write in hand: the
// caller may drop its own reference while the worker is flushing a save, and the write still
// ends through the backend it began with, which goes only with the store.
TEST(SuspendStoreTest, ABackendDroppedByItsCallerLivesUntilTheWriteInHandEnds) {
    OvaniTest::SuspendFolder folder;
    auto files = std::make_shared<OvaniTest::GatedFiles>();
    const std::weak_ptr<OvaniTest::GatedFiles> watch = files;
    InterruptedManager::Options options;
    options.cacheFolder = folder.root;
    options.ownWriter = true;
    options.backend = files;
    auto store = std::make_unique<InterruptedManager>(options);
    options = {};
    auto save = OvaniTest::FittingSave();
    save.DeckHp = 77;
    GameInterruptedData game;
    game.gameSaveData = save;
    store->StackInterruptedData(std::string(kEmptyGuidText), InterruptedLines::ToLine(game));
    store->SaveInterruptedData(ApplicationState::Play, false);
    ASSERT_TRUE(files->AwaitFlushing());

    OvaniTest::GatedFiles& flushing = *files;
    files.reset();
    EXPECT_FALSE(watch.expired()) << "the write in hand keeps its backend";
    flushing.letGo = true;
    store->FlushPendingWrites();
    EXPECT_FALSE(watch.expired()) << "the store keeps it for the writes to come";
    store->LoadPlayInterruptedData();
    EXPECT_EQ(InterruptedLines::ReadGame(store->InterruptedGameData()).gameSaveData.DeckHp, 77);
    store.reset();
    EXPECT_TRUE(watch.expired()) << "and lets it go with the store";
}

}  // namespace
