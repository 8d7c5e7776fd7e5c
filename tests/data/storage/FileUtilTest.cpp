// The hashed local file store: paths against md5sum, modes of the save folder, writes that fail
// say so, checked writes tell the player, folder deletion.
#include "data/storage/FileUtil.h"

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <set>
#include <thread>

#include "serialization/ExternalTool.h"
#include "StorageFixture.h"
#include "support/GatedFiles.h"
#include "engine/core/Debug.h"

using Ovani::Utility::Bytes;
using Ovani::Utility::FileUtil;
using Ovani::Utility::FileUtilPlugin;
using Type = FileUtil::FolderPathType;
using storage_test::Client;
using OvaniTest::GatedFiles;

namespace {

std::string Md5sum(const std::string& text) {
    OvaniTest::TempFile file(".txt");
    file.WriteText(text);
    std::string out = OvaniTest::RunCommand("md5sum " + file.path());
    return out.substr(0, 32);
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 0777;
}

class FileUtilTest : public storage_test::StorageTest {};

}  // namespace

TEST_F(FileUtilTest, PathsAreTheMd5sumOfTheirNamesUnderTheThreeRoots) {
    Client client(root_);
    FileUtil::Initialize();
    const std::string persistent = Engine::Application::persistentDataPath();
    const std::string cache = Engine::Application::temporaryCachePath();
    EXPECT_EQ(FileUtil::GetRootPath(Type::Data), persistent + "/data/");
    EXPECT_EQ(FileUtil::GetRootPath(Type::Cache), cache + "/cache/");
    EXPECT_EQ(FileUtil::GetRootPath(Type::SaveData), persistent + "/save/");

    struct Case {
        Type type;
        std::string folder, file, extension;
    } cases[] = {
        {Type::Cache, "Master", "card_masters", ".dat"},
        {Type::Data, "アセット", "ファイル名", ".bin"},  // UTF-8 bytes are hashed as they are
        {Type::Data, "../../etc", "passwd", ""},         // caller text never reaches the path
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileUtil::GetFilePath(c.type, c.folder, c.file, c.extension),
                  FileUtil::GetRootPath(c.type) + Md5sum(c.folder) + "/" + Md5sum(c.file) + c.extension)
            << c.folder << "/" << c.file;
    }
    EXPECT_EQ(FileUtil::GetFilePath(Type::Cache, "Master", "card_masters"),
              FileUtil::GetFilePath(Type::Cache, "Master", "card_masters", ".dat"))
        << ".dat when no extension is given";
    // An empty name hashes to nothing: the save slots sit in the save root itself.
    EXPECT_EQ(FileUtil::HashName(""), "");
    EXPECT_EQ(FileUtil::GetFilePath(Type::SaveData, "", "UserData_1"),
              FileUtil::GetRootPath(Type::SaveData) + Md5sum("UserData_1") + ".dat");
}

TEST_F(FileUtilTest, WritesReadBackAndTheSaveFolderIsPrivate) {
    Client client(root_);
    FileUtil::Initialize();
    EXPECT_EQ(ModeOf(FileUtil::GetRootPath(Type::SaveData)), 0700u);

    const Bytes data = {1, 2, 3, 250};
    EXPECT_TRUE(client.Await(FileUtil::WriteFileAsync(Type::SaveData, "slot", "a", data, true)));
    EXPECT_EQ(ModeOf(FileUtil::GetFolderPath(Type::SaveData, "slot")), 0700u);
    EXPECT_EQ(ModeOf(FileUtil::GetFilePath(Type::SaveData, "slot", "a")), 0600u);
    EXPECT_EQ(client.Await(FileUtil::LoadFileAsync(Type::SaveData, "slot", "a")), std::optional<Bytes>(data));
    EXPECT_FALSE(std::filesystem::exists(FileUtil::GetFilePath(Type::SaveData, "slot", "a") + ".tmp"));

    // Replacing keeps one file; a missing file is nothing, not an error.
    EXPECT_TRUE(client.Await(FileUtil::WriteFileAsync(Type::SaveData, "slot", "a", Bytes{9}, false)));
    EXPECT_EQ(client.Await(FileUtil::LoadFileAsync(Type::SaveData, "slot", "a")), std::optional<Bytes>(Bytes{9}));
    EXPECT_EQ(client.Await(FileUtil::LoadFileAsync(Type::SaveData, "slot", "missing")), std::nullopt);
    // A path that cannot be read as a file gives nothing too, not an exception.
    std::filesystem::create_directories(FileUtil::GetFilePath(Type::SaveData, "slot", "folder"));
    EXPECT_EQ(client.Await(FileUtil::LoadFileAsync(Type::SaveData, "slot", "folder")), std::nullopt);

    // A save folder left open by an older build is made private again.
    ::chmod(FileUtil::GetRootPath(Type::SaveData).c_str(), 0755);
    FileUtil::Initialize();
    EXPECT_EQ(ModeOf(FileUtil::GetRootPath(Type::SaveData)), 0700u);
}

TEST_F(FileUtilTest, FailedWritesAreFalseAndOnlyCheckedOnesTellThePlayer) {
    Client client(root_);
    FileUtil::Initialize();
    std::vector<FileUtil::StorageMessage> told;
    FileUtil::OnStorageMessage().Add([&](FileUtil::StorageMessage m) { told.push_back(m); });
    Engine::LogCapture log;

    // Too little space: nothing written, the low-storage message.
    FileUtil::SetFreeSpaceQuery([](const std::filesystem::path&) { return int64_t{3}; });
    EXPECT_FALSE(client.Await(FileUtil::WriteFileAsync(Type::Data, "f", "big", Bytes(4), true)));
    EXPECT_FALSE(std::filesystem::exists(FileUtil::GetFilePath(Type::Data, "f", "big")));
    // An unchecked write does not ask for the free space.
    EXPECT_TRUE(client.Await(FileUtil::WriteFileAsync(Type::Data, "f", "big", Bytes(4), false)));

    // A write that fails: false whether checked or not; the message only when checked.
    FileUtil::SetFreeSpaceQuery({});
    const std::string folder = FileUtil::GetFolderPath(Type::Data, "ro");
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), 0500);
    if (::geteuid() != 0) {
        EXPECT_FALSE(client.Await(FileUtil::WriteFileAsync(Type::Data, "ro", "x", Bytes{1}, false)));
        EXPECT_FALSE(client.Await(FileUtil::WriteFileAsync(Type::Data, "ro", "x", Bytes{1}, true)));
    }
    ::chmod(folder.c_str(), 0755);
    client.StepUntil([] { return true; });
    client.loop().Step();

    std::vector<FileUtil::StorageMessage> expected = {FileUtil::StorageMessage::LowStorage};
    if (::geteuid() != 0) expected.push_back(FileUtil::StorageMessage::WriteError);
    EXPECT_EQ(told, expected);
}

TEST_F(FileUtilTest, DeleteFolderEmptiesTheHashedFolderAndKeepsIt) {
    Client client(root_);
    FileUtil::Initialize();
    ASSERT_TRUE(FileUtil::WriteFile(Type::Cache, "Master", "t1", Bytes{1}, false));
    const std::filesystem::path folder = FileUtil::GetFolderPath(Type::Cache, "Master");
    std::filesystem::create_directories(folder / "a" / "b");
    { std::ofstream(folder / "a" / "b" / "deep.bin") << "x"; }
    { std::ofstream(folder / "a" / "ro.bin") << "x"; }
    std::filesystem::permissions(folder / "a" / "ro.bin", std::filesystem::perms::owner_read);
    ASSERT_TRUE(FileUtil::WriteFile(Type::Cache, "Other", "t2", Bytes{2}, false));

    FileUtil::DeleteFolder(Type::Cache, "Master");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    size_t files = 0;
    for (auto& e : std::filesystem::recursive_directory_iterator(folder)) files += e.is_regular_file();
    EXPECT_EQ(files, 0u) << "files at every depth go, read-only ones too";
    // Sub-folders go shortest path first, each only when already empty: the leaf goes, its parent
    // (not empty when its turn came) stays, as the store has always left it.
    EXPECT_FALSE(std::filesystem::exists(folder / "a" / "b"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "a"));
    EXPECT_TRUE(FileUtil::LoadFile(Type::Cache, "Other", "t2").has_value()) << "other folders are untouched";
    FileUtil::DeleteFolder(Type::Cache, "NeverWritten");  // nothing to do, no error
}

TEST_F(FileUtilTest, AvailableStorageCountsOneFilesystemOnce) {
    Client client(root_);
    // Cache and persistent folders are on the temporary root's filesystem here.
    const int64_t once = FileUtilPlugin::GetFreeSpace(root_);
    const int64_t reported = FileUtilPlugin::GetAvailableStorageSize(false);
    ASSERT_GT(once, 0);
    EXPECT_LT(reported, once + once / 2) << "the shared filesystem is not counted twice";
    EXPECT_GT(reported, once / 2);
}

namespace {

std::set<std::string> FileUtilFolderNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

}  // namespace

// A client that goes while a load or a write of its is in the pool's hands ends that work
// first, so the backend it set may go right after the client: the write is on disk whole (or,
// when its flush fails, not at all and logged), never a file half-written beside it.
TEST_F(FileUtilTest, AClientThatGoesWithALoadOrWriteUnderWayEndsItFirst) {
    enum class Work { Write, FailingWrite, Load };
    struct Case {
        const char* name;
        Work work;
    };
    const Case cases[] = {{"a write", Work::Write}, {"a write whose flush fails", Work::FailingWrite},
                          {"a load", Work::Load}};
    const Bytes data(1 << 16, 0x5a);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto root = root_ / c.name;
        Engine::LogCapture log;
        auto files = std::make_shared<storage_test::HeldFiles>(c.work == Work::FailingWrite, true);
        std::filesystem::path folder, file;
        {
            Client client(root);
            FileUtil::Initialize();
            folder = FileUtil::GetFolderPath(Type::Data, "held");
            file = FileUtil::GetFilePath(Type::Data, "held", "f");
            if (c.work == Work::Load) {
                ASSERT_TRUE(FileUtil::WriteFile(Type::Data, "held", "f", data, false));
            }
            FileUtil::SetBackend(files);
            Engine::Task<bool> write;
            Engine::Task<std::optional<Bytes>> load;
            if (c.work == Work::Load) {
                load = FileUtil::LoadFileAsync(Type::Data, "held", "f");
            } else {
                write = FileUtil::WriteFileAsync(Type::Data, "held", "f", data, true);
            }
            const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!files->begun && std::chrono::steady_clock::now() < limit) std::this_thread::yield();
            ASSERT_TRUE(files->begun);
            EXPECT_FALSE(write.IsCompleted() || load.IsCompleted());
        }
        // The client has gone, without a step of its loop: the work has ended, and its backend
        // may go.
        if (c.work == Work::Load) {
            EXPECT_EQ(files->readsEnded, 1);
        }
        files.reset();
        if (c.work == Work::FailingWrite) {
            EXPECT_EQ(FileUtilFolderNames(folder), std::set<std::string>{}) << "no file, nothing half-written";
            EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "the disk went away"));
        } else {
            EXPECT_EQ(FileUtilFolderNames(folder), std::set<std::string>{file.filename().string()})
                << "the file, and nothing half-written beside it";
            Client after(root);
            EXPECT_EQ(FileUtil::LoadFile(Type::Data, "held", "f"), std::optional<Bytes>(data));
        }
    }
}

// The backend a caller sets is kept by the client and by each write in hand: the caller may set
// none and drop its own reference while a write is flushing, and the write still ends through
// the backend it began with, which goes only then.
TEST_F(FileUtilTest, ABackendDroppedByItsCallerLivesUntilTheWriteInHandEnds) {
    Client client(root_);
    FileUtil::Initialize();
    auto files = std::make_shared<GatedFiles>();
    const std::weak_ptr<GatedFiles> watch = files;
    FileUtil::SetBackend(files);
    EXPECT_EQ(&FileUtil::Backend(), files.get());
    const Bytes data(1 << 12, 0x3c);
    Engine::Task<bool> write = FileUtil::WriteFileAsync(Type::Data, "gated", "f", data, true);
    ASSERT_TRUE(files->AwaitFlushing());

    GatedFiles& flushing = *files;
    FileUtil::SetBackend(nullptr);
    files.reset();
    EXPECT_FALSE(watch.expired()) << "the write in hand keeps its backend";
    EXPECT_NE(&FileUtil::Backend(), &flushing) << "the client reads the device's files again";
    flushing.letGo = true;
    EXPECT_TRUE(client.Await(write));
    EXPECT_TRUE(watch.expired()) << "and lets it go once it has ended";
    EXPECT_EQ(FileUtil::LoadFile(Type::Data, "gated", "f"), std::optional<Bytes>(data));
}
