#pragma once
// What the two bars share: loading their views, their lock sets, and the day check that sends the player back to the title once the game day has
// changed.
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/loop/Task.h"
#include "engine/scene/SceneObject.h"
#include "outgame/ports/OutGameUITypes.h"
#include "outgame/window/OutGameResourceLoader.h"

namespace Ovani::OutGame {

// True when the game day has changed; the return to the title has then begun.
bool BarDayChanged();

// The lock set with the flag added or taken away.
OutGameUIHeaderFooterLockFlag WithLock(OutGameUIHeaderFooterLockFlag locks, OutGameUIHeaderFooterLockFlag flag, bool add);
inline bool HasLock(OutGameUIHeaderFooterLockFlag locks, OutGameUIHeaderFooterLockFlag flag) {
    return (static_cast<int32_t>(locks) & static_cast<int32_t>(flag)) != 0;
}

// A bar's view from its template (with the loading indicator), attached under root; a template
// that yields no such view is an error naming the key. Null when alive has turned false meanwhile.
template <class View>
Engine::Task<View*> LoadBarView(OutGameResourceID key, Engine::SceneObject* root, std::shared_ptr<bool> alive) {
    auto* loader = OutGameResourceLoader::Instance();
    if (!loader) throw std::runtime_error("no out-game resource loader for " + DescribeResource(key));
    Engine::Task<Engine::SceneObject*> load = loader->LoadResourceShowLoading(key);
    Engine::SceneObject* made = co_await load;
    if (!*alive) co_return nullptr;
    View* view = made ? made->GetComponent<View>() : nullptr;
    if (!view) throw std::runtime_error(DescribeResource(key) + " yielded no bar view");
    if (root) made->SetParent(root, false);
    co_return view;
}

}  // namespace Ovani::OutGame
