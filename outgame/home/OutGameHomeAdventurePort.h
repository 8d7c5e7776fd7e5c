#pragma once
// The talk scenes as the home frame and the window framework reach them: the frame places and
// preloads them and plays one per tap; the framework stops a playing scene and tears them down.
#include "outgame/ports/OutGameUIPorts.h"

namespace Ovani::OutGame {

class OutGameHomeAdventurePort final : public IOutGameHomeAdventure {
public:
    void Init(Engine::SceneObject* root, Engine::SceneObject* locator) override;
    Engine::Task<void> LoadResource(std::vector<uint32_t> adventureIds) override;
    bool IsPlay() const override;
    void Play(uint32_t adventureId, bool isNight) override;
    void Stop() override;
    void Destory() override;
};

}  // namespace Ovani::OutGame
