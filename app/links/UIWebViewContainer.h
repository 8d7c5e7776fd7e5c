#pragma once
// Shows a web page in the in-app web view (made from its template under webViewRoot on the
// first load, destroyed on Hide). Only http and https addresses that a server reply gave are
// loaded: a page address in the view can come from a link, and anything else (javascript:,
// file:, intent:, an address from elsewhere) is refused with a warning. While it shows a page it
// holds the back key: the back-key manager's presses close the page.
#include <functional>
#include <string>

#include "app/links/WebView.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

class UIWebViewContainer : public Engine::Component {
public:
    static constexpr const char* kUserAgentSuffix = " appwebview";
    static constexpr float kShowSeconds = 0.4f;

    // Set in the editor: the web-view template (its object holds a WebView) and its parent.
    Engine::Ref<Engine::SceneObject> webViewTemplate;
    Engine::Ref<Engine::SceneObject> webViewRoot;
    // Run when the page asks to close.
    std::function<void()> ActionOnWebViewClose;

    // Creates the view on first use, then loads the address. Empty addresses are ignored; an
    // address no server reply gave is refused. True when it was loaded.
    bool Load(const std::string& url);
    void Show();
    void Hide();
    WebView* webView() const { return webViewInstance_.get(); }

    void OnDestroy() override;
    std::unique_ptr<Engine::Component> Clone(Engine::CloneContext& ctx) const override;
    OVANI_REFS(UIWebViewContainer, webViewTemplate, webViewRoot, webViewInstance_)

private:
    Engine::Ref<WebView> webViewInstance_;
    bool registered_ = false;
};

}  // namespace Ovani
