#pragma once
// The in-app web view, as a recording stand-in: nothing is fetched or drawn, but every address
// loaded, the user agent, the show settings and the close requests are kept for tests and for a
// headless run to report. The page (or the device back button inside it) asks to close through
// RequestClose; the view closes when every close handler allows it.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace Ovani {

class WebView : public Engine::Component {
public:
    static constexpr const char* kDefaultUserAgent =
        "Mozilla/5.0 (Linux; Android 10; Mobile) AppleWebKit/537.36 (KHTML, like Gecko) Mobile Safari/537.36";
    using ShouldClose = std::function<bool()>;

    struct ShowSettings {
        bool fade = true;
        bool edgeAnimation = true;
        float duration = 0.0f;
    };

    std::string GetUserAgent() const { return userAgent_; }
    void SetUserAgent(std::string agent) { userAgent_ = std::move(agent); }
    static std::string DefaultUserAgent() { return kDefaultUserAgent; }

    void Load(const std::string& url) { loads_.push_back(url); }
    void Show(bool fade, bool edgeAnimation, float duration);
    void SetHorizontalScrollBarEnabled(bool enabled) { horizontalScrollBar_ = enabled; }
    void SetBouncesEnabled(bool enabled) { bounces_ = enabled; }
    void SetBackButtonEnabled(bool enabled) { backButton_ = enabled; }
    void AddShouldCloseHandler(ShouldClose handler) { shouldClose_.push_back(std::move(handler)); }

    // What the page asks: the view closes (its object goes) unless a handler refuses. True when
    // it closed.
    bool RequestClose();

    const std::vector<std::string>& loads() const { return loads_; }
    bool isShown() const { return shown_; }
    const ShowSettings& showSettings() const { return showSettings_; }
    bool horizontalScrollBarEnabled() const { return horizontalScrollBar_; }
    bool bouncesEnabled() const { return bounces_; }
    bool backButtonEnabled() const { return backButton_; }

    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override;

private:
    std::string userAgent_ = kDefaultUserAgent;
    std::vector<std::string> loads_;
    std::vector<ShouldClose> shouldClose_;
    ShowSettings showSettings_;
    bool shown_ = false;
    bool horizontalScrollBar_ = true;
    bool bounces_ = true;
    bool backButton_ = false;
};

}  // namespace Ovani
