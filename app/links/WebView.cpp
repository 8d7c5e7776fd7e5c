#include "app/links/WebView.h"

#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace Ovani {

void WebView::Show(bool fade, bool edgeAnimation, float duration) {
    shown_ = true;
    showSettings_ = {fade, edgeAnimation, duration};
}

bool WebView::RequestClose() {
    // A copy: a handler may add another.
    const auto handlers = shouldClose_;
    for (const auto& h : handlers)
        if (h && !h()) return false;
    shown_ = false;
    Engine::Destroy(sceneObject());
    return true;
}

std::unique_ptr<Engine::Component> WebView::Clone(Engine::CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    // A new view from the template: nothing loaded, nobody listening.
    copy->loads_.clear();
    copy->shouldClose_.clear();
    copy->shown_ = false;
    return copy;
}

}  // namespace Ovani
