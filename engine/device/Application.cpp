/*
 * Holds one world's application state and turns host calls into notifications. Focus, pause and
 * quit share a pattern: a guard drops repeats, the new state is stored, the event runs, then the
 * SceneManager is told if the world has one. Folder paths are built from the root on each request,
 * so a new root affects later requests but not strings already handed out. The frame rate is kept
 * in FrameClock, not here.
 */
#include "engine/device/Application.h"

#include <cctype>
#include <cstdlib>
#include <system_error>

#include "engine/core/Debug.h"
#include "engine/loop/FrameClock.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

#ifndef OVANI_VERSION
#define OVANI_VERSION "0.0.0"
#endif

namespace Engine {
namespace {
std::filesystem::path DefaultRoot() {
    // An empty variable counts as unset and falls through to the next choice.
    if (const char* root = std::getenv("OVANI_DATA_ROOT"); root && *root) return root;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "ovani-client";
    return std::filesystem::current_path() / "ovani-data";
}
}  // namespace

ApplicationState::ApplicationState(World& world) : world_(world), root_(DefaultRoot()), version_(OVANI_VERSION) {}

// A relative root is resolved against the working directory now, so a later change of directory
// does not move the folders.
void ApplicationState::SetRoot(const std::filesystem::path& root) { root_ = std::filesystem::absolute(root); }

std::string ApplicationState::Folder(const char* name) const {
    std::filesystem::path dir = root_ / name;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // An existing folder is no error. On failure the path is still returned, so the caller meets
    // the problem when it uses the folder.
    if (ec) Debug::LogError("Cannot create folder " + dir.string() + ": " + ec.message());
    return dir.string();
}

void ApplicationState::SetFocus(bool focused) {
    if (focused == isFocused_) return;
    // Stored before the event, so a handler that reads isFocused() sees the new value.
    isFocused_ = focused;
    focusChanged.Invoke(focused);
    if (SceneManager* scenes = world_.Find<SceneManager>()) scenes->SendApplicationFocus(focused);
}

void ApplicationState::SetPaused(bool paused) {
    if (paused == isPaused_) return;
    isPaused_ = paused;
    pauseChanged.Invoke(paused);
    if (SceneManager* scenes = world_.Find<SceneManager>()) scenes->SendApplicationPause(paused);
}

void ApplicationState::Quit(int exitCode) {
    if (quitRequested_) return;
    // Iterates over a copy, so a handler may change wantsToQuit while being asked. A refusal
    // leaves quitRequested_ false, and a later Quit asks again.
    for (const auto& ask : std::vector<std::function<bool()>>(wantsToQuit))
        if (ask && !ask()) return;
    // Set before the hooks run: a Quit from inside one returns at once and the first exit code
    // stands.
    quitRequested_ = true;
    exitCode_ = exitCode;
    quitting.Invoke();
    if (SceneManager* scenes = world_.Find<SceneManager>()) scenes->SendApplicationQuit();
}

bool ApplicationState::IsOpenableURL(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string scheme = url.substr(0, colon);
    // The cast matters because tolower is undefined for negative char values.
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;  // no spaces or control characters anywhere
    }
    if (scheme == "https") {
        // A host must follow; "https:/x" or "https://" alone opens nothing sensible.
        return url.compare(colon, 3, "://") == 0 && url.size() > colon + 3 && url[colon + 3] != '/';
    }
    return scheme == "market" || scheme == "itms-apps";
}

bool ApplicationState::OpenURL(const std::string& url) {
    if (!IsOpenableURL(url)) {
        Debug::LogWarning("OpenURL refused an address that is neither https nor a store page");
        return false;
    }
    openedUrls_.push_back(url);
    return true;
}

void ApplicationState::ActivateDeepLink(const std::string& url) {
    absoluteURL_ = url;
    deepLinkActivated.Invoke(url);
}

int ApplicationState::targetFrameRate() const { return world_.Get<FrameClock>().targetFrameRate(); }
void ApplicationState::set_targetFrameRate(int rate) { world_.Get<FrameClock>().set_targetFrameRate(rate); }

ApplicationState& Application::state() { return World::Current().Get<ApplicationState>(); }

}  // namespace Engine
