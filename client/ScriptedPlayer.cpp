#include "ScriptedPlayer.h"

#include "app/title/TitleUIManager.h"
#include "engine/core/World.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiDriver.h"

namespace OvaniClient {

namespace {
using N = Ovani::TitleUIManager::Names;
// The title must rest this many frames with the touch handed back before it is touched again,
// as a player would look at the screen before touching it.
constexpr int kLookFrames = 2;
}  // namespace

ScriptedPlayer::ScriptedPlayer(Engine::World& world) : world_(world), ui_(std::make_unique<Engine::UiDriver>(world)) {}
ScriptedPlayer::~ScriptedPlayer() = default;

void ScriptedPlayer::OpenSystemDialog(const std::string& title, const std::string& message,
                                      std::function<void()> onOk) {
    dialogs.push_back(title + ": " + message);
    pending_.push_back({title, std::move(onOk)});
}

bool ScriptedPlayer::TapNamed(const char* name) {
    const auto result = ui_->Tap(ui_->FindByName(name));
    if (result) {
        taps.emplace_back(name);
    } else {
        missed.push_back(std::string(name) + ": " + result.reason);
    }
    return static_cast<bool>(result);
}

void ScriptedPlayer::Step() {
    if (!pending_.empty()) {
        Pending dialog = std::move(pending_.front());
        pending_.erase(pending_.begin());
        taps.push_back("dialog " + dialog.title + ": OK");
        if (dialog.onOk) dialog.onOk();
        return;
    }
    auto* screen = Ovani::TitleUIManager::Instance();
    if (screen == nullptr || screen->title() == nullptr) {
        idleFrames_ = 0;
        return;
    }
    const auto& shown = screen->activeDialogs();
    if (!shown.empty()) {
        idleFrames_ = 0;
        const std::string top = shown.back()->sceneObject()->name();
        if (top == N::TermsDialog) TapNamed(N::TermsOk);
        else if (top == N::DownloadDialog) TapNamed(N::DownloadOk);
        else if (top == N::ResumeDialog) TapNamed(N::ResumeCancel);
        return;
    }
    if (screen->IsComicNextEnabled()) {
        idleFrames_ = 0;
        // The comic's last page is left once; the scene change follows.
        if (comicLeftOn_ != screen && TapNamed(N::ComicNext)) comicLeftOn_ = screen;
        return;
    }
    if (screen->IsTouchReady() && !screen->IsScreenGuardUp()) {
        if (++idleFrames_ < kLookFrames) return;
        idleFrames_ = 0;
        if (TapNamed(N::TouchArea)) ++touches;
        return;
    }
    idleFrames_ = 0;
}

}  // namespace OvaniClient
