#pragma once
// The app's icon services, provided by the kit: the card and item icon factories, the battle's
// card illustrations between them and the icon sprite loader, started by the title and the
// new-user scene and stopped by the reboot.
#include "app/ports/IconServices.h"

namespace Engine {
class World;
}

namespace Ovani {

class KitIconServices final : public IIconServices {
public:
    explicit KitIconServices(Engine::World& world) : world_(world) {}
    Engine::Task<bool> CreateFactories() override;
    Engine::Task<void> CreateStampService() override;
    void DestroyCardIcon() override;
    void DestroyItemIcon() override;
    void DestroyIconSpriteLoader() override;
    void DestroyStampManager() override;
    void UnloadCardIconSprites() override;

private:
    Engine::World& world_;
};

// Registers the icon templates in the world (the out-game's charm and deck icons' too) and
// provides the icon services port.
void InstallKitIconServices(Engine::World& world);

}  // namespace Ovani
