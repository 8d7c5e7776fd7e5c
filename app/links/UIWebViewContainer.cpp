/*
 * Load checks the address, makes the web view from the template if there is none yet and passes
 * the address on; later loads reuse that view. Show takes the back key and configures the existing
 * view, so Load has to come first. Hide gives the key back and destroys the view, after which the
 * next Load builds a new one.
 */
#include "app/links/UIWebViewContainer.h"

#include "app/links/WebUrl.h"
#include "app/system/backkey/BackKeyActionManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/scene/Templates.h"

namespace Ovani {

namespace {
void ReleaseBackKey(UIWebViewContainer* container) {
    if (auto* backKey = BackKeyActionManager::Instance()) backKey->UnregisterWebView(container);
}
}  // namespace

bool UIWebViewContainer::Load(const std::string& url) {
    if (url.empty()) return false;
    if (!WebUrl::IsAllowedForWebView(url)) {
        // The address itself stays out of the log: it may carry a token.
        Engine::Debug::LogWarning("[WebView] refused an address that no server reply gave");
        return false;
    }
    if (!webViewInstance_) {
        if (!webViewTemplate) {
            Engine::Debug::LogError("[WebView] no web-view template");
            return false;
        }
        Engine::SceneObject* copy = Engine::Instantiate(webViewTemplate.get(), webViewRoot.get(), false);
        if (!copy) return false;
        copy->SetActive(true);
        WebView* view = copy->GetComponent<WebView>();
        if (!view) {
            Engine::Debug::LogError("[WebView] the template has no web view");
            // Without this, each failed attempt would leave another useless copy under
            // webViewRoot.
            Engine::Destroy(copy);
            return false;
        }
        view->SetUserAgent(WebView::DefaultUserAgent() + kUserAgentSuffix);
        // Stored only once the copy has proved usable, so after a failure the next Load tries
        // again from the template.
        webViewInstance_ = view;
    }
    webViewInstance_->Load(url);
    return true;
}

void UIWebViewContainer::Show() {
    if (auto* backKey = BackKeyActionManager::Instance()) backKey->RegisterWebView(this);
    registered_ = true;
    WebView* view = webViewInstance_.get();
    if (!view) return;
    view->SetHorizontalScrollBarEnabled(false);
    view->SetBouncesEnabled(false);
    view->SetBackButtonEnabled(true);
    // The handler is kept by the view and may run after this container is gone, so it holds a Ref
    // it can test instead of a bare this. It returns true in either case and never blocks the
    // close.
    Engine::Ref<UIWebViewContainer> self(this);
    view->AddShouldCloseHandler([self] {
        if (self && self->ActionOnWebViewClose) self->ActionOnWebViewClose();
        return true;
    });
    view->Show(false, false, kShowSeconds);
}

void UIWebViewContainer::Hide() {
    if (registered_) {
        ReleaseBackKey(this);
        registered_ = false;
    }
    if (WebView* view = webViewInstance_.get()) Engine::Destroy(view->sceneObject());
    webViewInstance_ = {};
}

void UIWebViewContainer::OnDestroy() {
    // A container that goes while shown must not leave the back key held.
    if (registered_) {
        // The flag limits the release to a container that registered and has not been hidden
        // since.
        ReleaseBackKey(this);
        registered_ = false;
    }
}

std::unique_ptr<Engine::Component> UIWebViewContainer::Clone(Engine::CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    // A clone starts without a view and without the back key: hiding it must not destroy the
    // original's page or release a key it never took.
    copy->webViewInstance_ = {};
    copy->registered_ = false;
    return copy;
}

}  // namespace Ovani
