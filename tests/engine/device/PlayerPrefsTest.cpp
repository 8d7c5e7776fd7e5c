/*
 * Checks that preferences survive a restart byte for byte, that damaged or unopenable files are
 * reported and set aside, and that folders, quitting and host events behave. A restart is played
 * by building a second world on the same root folder, so whatever it reads must have come from
 * disk. The static PlayerPrefs and Application calls act on the world whose Scope is open; the
 * store and the application state are fetched from the world when a test needs their own flags or
 * paths.
 */
#include "engine/device/PlayerPrefs.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/device/Application.h"
#include "engine/core/Debug.h"
#include "engine/loop/FrameClock.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

// Each test gets its own data root; a "device" is a world pointed at it.
class PlayerPrefsTest : public ::testing::Test {
protected:
    // mkdtemp overwrites the trailing X characters in place, so it needs a writable string and not
    // a literal.
    PlayerPrefsTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ovani-prefs-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~PlayerPrefsTest() override {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // The root is set before the world is handed out, so no preference call can run against
    // another folder. Opening a Scope is left to the caller.
    std::unique_ptr<World> Device() {
        auto world = std::make_unique<World>();
        world->Get<ApplicationState>().SetRoot(root_);
        return world;
    }
    std::filesystem::path PrefsFile() const { return root_ / "persistent" / PlayerPrefsStore::kFileName; }
    void WriteFile(const std::string& text) {
        // Tests write the file before any world has run, so the folder may not exist yet.
        std::filesystem::create_directories(PrefsFile().parent_path());
        std::ofstream(PrefsFile(), std::ios::binary) << text;
    }
    std::string ReadFile(const std::filesystem::path& p) const {
        // Binary mode keeps the comparison exact to the byte. A file that cannot be opened reads
        // as empty text.
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path root_;
};

TEST_F(PlayerPrefsTest, ValuesSurviveSaveAndRestart) {
    {
        auto device = Device();
        World::Scope scope(*device);
        PlayerPrefs::SetInt("volume", 7);
        // The smallest int, infinity and a string with line breaks, quotes and non-ASCII text are
        // the values a text format loses most easily.
        PlayerPrefs::SetInt("min", INT32_MIN);
        PlayerPrefs::SetFloat("speed", 0.1f);
        PlayerPrefs::SetFloat("inf", INFINITY);
        PlayerPrefs::SetString("name", "プレイヤー\n\"1\"");
        PlayerPrefs::SetString("gone", "x");
        PlayerPrefs::DeleteKey("gone");
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    auto device = Device();
    World::Scope scope(*device);
    EXPECT_EQ(PlayerPrefs::GetInt("volume"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT32_MIN);
    // Compared exactly, not within a tolerance: the written digits must give back the same float.
    EXPECT_EQ(PlayerPrefs::GetFloat("speed"), 0.1f);
    EXPECT_TRUE(std::isinf(PlayerPrefs::GetFloat("inf")));
    EXPECT_EQ(PlayerPrefs::GetString("name"), "プレイヤー\n\"1\"");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    // Another type or a missing key reads as the default.
    EXPECT_EQ(PlayerPrefs::GetInt("speed", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("volume", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetFloat("missing", 2.5f), 2.5f);
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
}

TEST_F(PlayerPrefsTest, UnsavedChangesAreLostQuitSaves) {
    {
        auto device = Device();
        World::Scope scope(*device);
        // This world ends with neither Save nor Quit, so the value must not reach the disk.
        PlayerPrefs::SetInt("a", 1);
    }
    {
        auto device = Device();
        World::Scope scope(*device);
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        PlayerPrefs::SetInt("b", 2);
        // No Save call here: quitting alone has to write the file.
        Application::Quit();
    }
    auto device = Device();
    World::Scope scope(*device);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

TEST_F(PlayerPrefsTest, CorruptFileIsReportedAndKeptUntilTheNextSave) {
    // Each text breaks one rule: complete JSON, a number where the type says int, the 32-bit range
    // (4294967296 is 2^32), unique keys, an even count of hex digits, a known type, the float
    // range, a known version, or an object at the root.
    const char* corrupt[] = {
        R"({"version":1,"entries":[{"k":"a","t":"int","v":1})",  // cut short
        "\x01\x02garbage",
        R"({"version":1,"entries":[{"k":"a","t":"int","v":"one"}]})",
        R"({"version":1,"entries":[{"k":"a","t":"int","v":4294967296}]})",
        R"({"version":1,"entries":[{"k":"a","t":"int","v":1},{"k":"a","t":"int","v":2}]})",
        R"({"version":1,"entries":[{"k":{"hex":"6"},"t":"int","v":1}]})",
        R"({"version":1,"entries":[{"k":"a","t":"colour","v":1}]})",
        R"({"version":1,"entries":[{"k":"a","t":"float","v":1e300}]})",
        R"({"version":99,"entries":[]})",
        "[]",
        "",
    };
    for (const char* text : corrupt) {
        std::error_code ec;
        // Clears the copy set aside in the previous round, so the later check can only see this
        // round's.
        std::filesystem::remove(PrefsFile().string() + ".corrupt", ec);
        WriteFile(text);
        auto device = Device();
        World::Scope scope(*device);
        // Opened before the first preference call, because that call loads the file and logs the
        // error.
        LogCapture log;
        EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1) << text;
        EXPECT_TRUE(device->Get<PlayerPrefsStore>().loadFailed()) << text;
        EXPECT_TRUE(log.Contains(LogType::Error, "[PlayerPrefs]")) << text;
        // Reading, and saving with nothing changed, leave the file as it was.
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(ReadFile(PrefsFile()), text);
        // The next real save replaces it and keeps the unreadable one aside.
        PlayerPrefs::SetInt("a", 5);
        ASSERT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(ReadFile(PrefsFile().string() + ".corrupt"), text);
        // Reads the file again, so the 5 below comes from disk and not from memory.
        device->Get<PlayerPrefsStore>().Reload();
        EXPECT_FALSE(device->Get<PlayerPrefsStore>().loadFailed());
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
    }
}

// Files that are there but cannot be opened, even by root: a socket (open gives ENXIO) and a
// link to nothing. They are no more "nothing saved" than a damaged file is.
TEST_F(PlayerPrefsTest, AFileThatCannotBeOpenedIsReportedAndKeptAside) {
    const std::filesystem::path aside = PrefsFile().string() + ".corrupt";
    enum class Kind { Socket, BrokenLink };
    for (Kind kind : {Kind::Socket, Kind::BrokenLink}) {
        std::error_code ec;
        std::filesystem::remove(aside, ec);
        // Removal acts on the entry itself, so it also clears a link whose target does not exist.
        std::filesystem::remove(PrefsFile(), ec);
        std::filesystem::create_directories(PrefsFile().parent_path());
        int listener = -1;
        if (kind == Kind::Socket) {
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string where = PrefsFile().string();
            // sun_path is a short fixed array. The strict comparison leaves room for the closing
            // zero, which the zeroed struct supplies.
            ASSERT_LT(where.size(), sizeof(address.sun_path));
            where.copy(address.sun_path, where.size());
            listener = socket(AF_UNIX, SOCK_STREAM, 0);
            // Binding is what creates the socket's file at this path; nobody has to listen on it.
            ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        } else {
            // The target is never created, so opening through the link fails although the entry
            // exists.
            std::filesystem::create_symlink(root_ / "nowhere", PrefsFile());
        }
        {
            auto device = Device();
            World::Scope scope(*device);
            LogCapture log;
            EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
            EXPECT_TRUE(device->Get<PlayerPrefsStore>().loadFailed());
            EXPECT_TRUE(log.Contains(LogType::Error, "[PlayerPrefs]"));
            EXPECT_TRUE(PlayerPrefs::Save());  // nothing changed: left alone
            EXPECT_FALSE(std::filesystem::exists(aside));
            PlayerPrefs::SetInt("a", 5);
            ASSERT_TRUE(PlayerPrefs::Save());
            // symlink_status looks at the entry without following it; a following check would
            // report the broken link as not found. The type also shows that the original was moved
            // aside and not copied.
            const auto kept = std::filesystem::symlink_status(aside).type();
            EXPECT_EQ(kept, kind == Kind::Socket ? std::filesystem::file_type::socket
                                                 : std::filesystem::file_type::symlink);
            device->Get<PlayerPrefsStore>().Reload();
            EXPECT_FALSE(device->Get<PlayerPrefsStore>().loadFailed());
            EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
        }
        // The descriptor stays -1 in the link round. Closing it does not delete the socket's file,
        // which is left to the removals above and the fixture.
        if (listener >= 0) close(listener);
    }
}

TEST_F(PlayerPrefsTest, ReadsTheFileFormatAndKeepsEveryByte) {
    // Strings that are not valid text are stored as hex objects: "ff00" is the two bytes 0xff
    // 0x00, and "c0" is a single byte.
    WriteFile(R"({"version":1,"entries":[{"k":"a","t":"int","v":-3},{"k":"f","t":"float","v":"NaN"},)"
              R"({"k":{"hex":"ff00"},"t":"string","v":{"hex":"c0"}}]})");
    // The length is given because the string would otherwise end at the zero byte.
    const std::string rawKey("\xff\x00", 2);
    {
        auto device = Device();
        World::Scope scope(*device);
        EXPECT_EQ(PlayerPrefs::GetInt("a"), -3);
        EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("f")));
        EXPECT_EQ(PlayerPrefs::GetString(rawKey), "\xc0");
        PlayerPrefs::SetString("bytes", std::string("\x80\xfe\x00z", 4));
        // Saving rewrites the file as a whole, so the entries loaded from it must be written again
        // unchanged; the second world checks the raw key for that.
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    auto device = Device();
    World::Scope scope(*device);
    EXPECT_EQ(PlayerPrefs::GetString("bytes"), std::string("\x80\xfe\x00z", 4));
    EXPECT_EQ(PlayerPrefs::GetString(rawKey), "\xc0");
    EXPECT_FALSE(device->Get<PlayerPrefsStore>().loadFailed());
}

// Two worlds live at once here with no Scope open, so the stores are called directly.
TEST_F(PlayerPrefsTest, WorldsOnDifferentRootsKeepTheirOwnPrefs) {
    auto first = Device();
    // Lies inside the fixture's root, so the cleanup removes it too.
    std::filesystem::path otherRoot = root_ / "other";
    World second;
    second.Get<ApplicationState>().SetRoot(otherRoot);
    first->Get<PlayerPrefsStore>().SetInt("k", 1);
    second.Get<PlayerPrefsStore>().SetInt("k", 2);
    EXPECT_EQ(first->Get<PlayerPrefsStore>().GetInt("k"), 1);
    EXPECT_EQ(second.Get<PlayerPrefsStore>().GetInt("k"), 2);
    EXPECT_NE(first->Get<PlayerPrefsStore>().path(), second.Get<PlayerPrefsStore>().path());
}

TEST_F(PlayerPrefsTest, ApplicationFoldersAndHooks) {
    auto device = Device();
    World::Scope scope(*device);
    // Every folder must be a direct child of the root, given as an absolute path, and must already
    // exist when its path is returned.
    for (const std::string& dir : {Application::persistentDataPath(), Application::temporaryCachePath(),
                                   Application::streamingAssetsPath(), Application::dataPath()}) {
        EXPECT_EQ(std::filesystem::path(dir).parent_path(), std::filesystem::absolute(root_));
        EXPECT_TRUE(std::filesystem::is_directory(dir));
    }
    EXPECT_EQ(Application::version(), OVANI_VERSION);
    Application::set_targetFrameRate(30);
    EXPECT_EQ(device->Get<FrameClock>().targetFrameRate(), 30);
    Application::OpenURL("https://example.invalid/help");
    EXPECT_EQ(device->Get<ApplicationState>().openedUrls().back(), "https://example.invalid/help");

    ApplicationState& app = device->Get<ApplicationState>();
    int quitting = 0;
    bool allow = false;
    // Any hook returning false vetoes the quit. It captures the flag by reference, so flipping the
    // flag later lets the same hook agree.
    app.wantsToQuit.push_back([&] { return allow; });
    app.quitting += [&] { ++quitting; };
    Application::Quit(3);
    EXPECT_FALSE(app.quitRequested());
    allow = true;
    Application::Quit(3);
    // Ignored, because the quit was already accepted: the exit code stays 3 and the quitting event
    // has fired once.
    Application::Quit(4);
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(app.exitCode(), 3);
    EXPECT_EQ(quitting, 1);

    std::vector<bool> focus;
    app.focusChanged += [&](bool f) { focus.push_back(f); };
    app.SetFocus(false);
    // Repeats the current state, so listeners hear nothing; three calls give two events.
    app.SetFocus(false);
    app.SetFocus(true);
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
}

// Records the host's events as the components hear them.
class HostEvents : public Component {
public:
    // One list for all hooks, so the order between different kinds of event can be checked as
    // well.
    std::vector<std::string> seen;
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
    void OnApplicationQuit() override { seen.push_back("quit"); }
};

TEST_F(PlayerPrefsTest, TheHostsPauseFocusAndQuitReachTheComponents) {
    auto device = Device();
    World::Scope scope(*device);
    auto* events = SceneObject::Create("Host")->AddComponent<HostEvents>();
    ApplicationState& app = device->Get<ApplicationState>();
    app.SetPaused(true);
    app.SetPaused(true);  // no change, no hook
    app.SetPaused(false);
    app.SetFocus(false);
    app.SetFocus(true);
    Application::Quit();
    Application::Quit();
    // Seven calls give five entries: the repeated pause and the second quit are dropped.
    EXPECT_EQ(events->seen, (std::vector<std::string>{"pause", "resume", "blur", "focus", "quit"}));
}

}  // namespace
}  // namespace Engine
