#pragma once
// The application-wide cache of charm effect icons, the small picture of a charm's effect that
// charm icons and the deck screens' charm slots show. A picture loads on its first request and
// stays until the reboot destroys the loader; one per client world.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/loop/Task.h"
#include "engine/render/Texture2D.h"
#include "framework/Singleton.h"

namespace Ovani {

class IconSpriteLoader final : public Framework::Singleton<IconSpriteLoader> {
public:
    IconSpriteLoader();
    ~IconSpriteLoader() override;

    // The world's loader, or none before Init and after Destory.
    static IconSpriteLoader* Instance();
    // Makes the loader when there is none.
    static void Init();
    // Releases every picture and every load in flight (those end with none) and forgets the
    // loader; nothing when there is none.
    static void Destory();

    // CharmEffectIcons/chme<id, 3 digits at least>/ico_chme<id>.png
    static std::string CharmEffectIconAddress(uint32_t id);

    // The effect icon's picture: the cached one at once, else loaded (the id-0 picture when the
    // catalogue lacks the id's). None when nothing could be loaded; that id then keeps its
    // failed entry and is not loaded again. Two overlapping requests for one id both load; the
    // first to finish is cached and the other gives its own handle back.
    Engine::Task<std::shared_ptr<Engine::Sprite>> GetCharmEffectIconSprite(uint32_t id);

    size_t cachedCount() const;
    int loadsStarted() const;

private:
    struct State;
    static Engine::Task<std::shared_ptr<Engine::Sprite>> Get(std::weak_ptr<State> weak, uint32_t id);
    std::shared_ptr<State> state_;
};

}  // namespace Ovani
