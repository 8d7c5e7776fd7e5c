#pragma once
// The application as the game sees it: its folders (persistent data, cache, temporary, packaged
// assets, data) under one configurable root, version and platform, play state, focus and pause,
// quitting with hooks, deep links, OpenURL (recorded: there is no browser here) and the target
// frame rate, which goes to the world's FrameClock. One ApplicationState per world; Application
// is the current world's, as the game code calls it.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace Engine {

class World;

enum class RuntimePlatform { LinuxPlayer = 13, Android = 11, IPhonePlayer = 8, WindowsEditor = 7 };

class ApplicationState {
public:
    explicit ApplicationState(World& world);

    // The root of every folder. By default $OVANI_DATA_ROOT, else ~/.local/share/ovani-client,
    // else ./ovani-data; the client sets it from --data-root, tests to a temporary folder.
    void SetRoot(const std::filesystem::path& root);
    const std::filesystem::path& root() const { return root_; }

    // Created on first request, as on the device.
    std::string persistentDataPath() const { return Folder("persistent"); }
    std::string temporaryCachePath() const { return Folder("cache"); }
    std::string temporaryPath() const { return Folder("temporary"); }
    std::string streamingAssetsPath() const { return Folder("streaming"); }
    std::string dataPath() const { return Folder("data"); }

    std::string version() const { return version_; }
    void set_version(std::string v) { version_ = std::move(v); }
    std::string productName() const { return productName_; }
    void set_productName(std::string v) { productName_ = std::move(v); }
    std::string identifier() const { return identifier_; }
    void set_identifier(std::string v) { identifier_ = std::move(v); }
    RuntimePlatform platform() const { return platform_; }
    void set_platform(RuntimePlatform p) { platform_ = p; }
    bool isMobilePlatform() const {
        return platform_ == RuntimePlatform::Android || platform_ == RuntimePlatform::IPhonePlayer;
    }
    bool isEditor() const { return platform_ == RuntimePlatform::WindowsEditor; }

    bool isPlaying() const { return isPlaying_; }
    void set_isPlaying(bool v) { isPlaying_ = v; }
    bool isFocused() const { return isFocused_; }
    bool isPaused() const { return isPaused_; }
    bool runInBackground = false;

    // Driven by the host (or a test): when the state changes, raise the change event, then the
    // components' OnApplicationFocus / OnApplicationPause hooks.
    void SetFocus(bool focused);
    void SetPaused(bool paused);
    Event<void(bool)> focusChanged;
    Event<void(bool)> pauseChanged;

    // Quit asks every wantsToQuit handler; any false cancels. Otherwise quitting runs once, then
    // the components' OnApplicationQuit, and the host sees quitRequested() and ends its loop
    // with exitCode().
    void Quit(int exitCode = 0);
    std::vector<std::function<bool()>> wantsToQuit;
    Event<void()> quitting;
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

    // Deep links: the URL the app was opened with, and the event when one arrives later.
    std::string absoluteURL() const { return absoluteURL_; }
    void ActivateDeepLink(const std::string& url);
    Event<void(const std::string&)> deepLinkActivated;

    // Opens an address outside the app: only https and the stores' schemes ("market",
    // "itms-apps"), since addresses reach here from servers. Anything else is refused with a
    // warning (which does not repeat the address) and false.
    bool OpenURL(const std::string& url);
    static bool IsOpenableURL(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    int targetFrameRate() const;
    void set_targetFrameRate(int rate);

private:
    std::string Folder(const char* name) const;

    World& world_;
    std::filesystem::path root_;
    std::string version_;
    std::string productName_ = "ovani-client";
    std::string identifier_ = "jp.ovani.client";
    RuntimePlatform platform_ = RuntimePlatform::LinuxPlayer;
    bool isPlaying_ = true;
    bool isFocused_ = true;
    bool isPaused_ = false;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    std::string absoluteURL_;
    std::vector<std::string> openedUrls_;
};

struct Application {
    static ApplicationState& state();
    static std::string persistentDataPath() { return state().persistentDataPath(); }
    static std::string temporaryCachePath() { return state().temporaryCachePath(); }
    static std::string streamingAssetsPath() { return state().streamingAssetsPath(); }
    static std::string dataPath() { return state().dataPath(); }
    static std::string version() { return state().version(); }
    static RuntimePlatform platform() { return state().platform(); }
    static bool isPlaying() { return state().isPlaying(); }
    static bool isMobilePlatform() { return state().isMobilePlatform(); }
    static bool isEditor() { return state().isEditor(); }
    static void Quit(int exitCode = 0) { state().Quit(exitCode); }
    static bool OpenURL(const std::string& url) { return state().OpenURL(url); }
    static std::string absoluteURL() { return state().absoluteURL(); }
    static int targetFrameRate() { return state().targetFrameRate(); }
    static void set_targetFrameRate(int rate) { state().set_targetFrameRate(rate); }
};

}  // namespace Engine
