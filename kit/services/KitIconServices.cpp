/*
 * Starts and stops the icon factories, the sprite loader and the stamp manager for callers that
 * know only the IIconServices port. InstallKitIconServices comes first: it registers the templates
 * and the stamp group class, then provides the service. The create methods later initialise the
 * singletons one after another, and each destroy method takes down one of them, so the caller
 * decides the order. The service itself holds nothing but the world.
 */
#include "kit/services/KitIconServices.h"

#include <memory>

#include "app/ports/BattleCardAssets.h"
#include "engine/core/Debug.h"
#include "engine/assets/AssetTypes.h"
#include "engine/core/World.h"
#include "engine/scene/Templates.h"
#include "kit/icons/IconSpriteLoader.h"
#include "kit/icons/card/CardIconFactory.h"
#include "kit/icons/charm/CharmIconFactory.h"
#include "kit/icons/deck/DeckIconFactory.h"
#include "kit/icons/item/ItemIconFactory.h"
#include "kit/stamps/StampManager.h"

namespace Ovani {

// A failed card init does not cut the sequence short: the items, the illustrations and the sprite
// loader are still started. The result is true only when both factories report success; the
// illustration step has no say in it.
Engine::Task<bool> KitIconServices::CreateFactories() {
    Engine::Debug::Log("[Icons] CardIconFactory.Init(" + std::to_string(CardIconFactory::DefaultCacheCapacity) + ")");
    const bool cards = co_await CardIconFactory::Init(CardIconFactory::DefaultCacheCapacity);
    Engine::Debug::Log("[Icons] ItemIconFactory.Init(" + std::to_string(ItemIconFactory::DefaultCacheCapacity) + ")");
    const bool items = co_await ItemIconFactory::Init(ItemIconFactory::DefaultCacheCapacity);
    // The card illustrations come between the icons and the icon pictures (the battle provides them).
    if (auto* cards = world_.Find<IBattleCardAssets>()) {
        Engine::Debug::Log("[Icons] CardIllustManager.Init");
        co_await cards->CreateCardIllustService();
    }
    Engine::Debug::Log("[Icons] IconSpriteLoader.Init");
    IconSpriteLoader::Init();
    co_return cards && items;
}

Engine::Task<void> KitIconServices::CreateStampService() {
    Engine::Debug::Log("[Icons] StampManager.Init");
    // Returns at once when a stamp manager already exists, so a repeated call loads nothing anew.
    co_await StampManager::Init();
}

void KitIconServices::DestroyCardIcon() {
    Engine::Debug::Log("[Icons] CardIconFactory.Destory");
    CardIconFactory::Destory();
}
void KitIconServices::DestroyItemIcon() {
    Engine::Debug::Log("[Icons] ItemIconFactory.Destory");
    ItemIconFactory::Destory();
}
void KitIconServices::DestroyIconSpriteLoader() {
    Engine::Debug::Log("[Icons] IconSpriteLoader.Destory");
    IconSpriteLoader::Destory();
}
void KitIconServices::DestroyStampManager() { StampManager::Destory(); }

void KitIconServices::UnloadCardIconSprites() {
    // Without a card factory there are no sprites to unload and the call does nothing.
    if (CardIconFactory* cards = CardIconFactory::Instance()) cards->UnloadIconSprites();
}

void InstallKitIconServices(Engine::World& world) {
    CardIconFactory::RegisterTemplates(world.Get<Engine::Templates>());
    ItemIconFactory::RegisterTemplates(world.Get<Engine::Templates>());
    CharmIconFactory::RegisterTemplates(world.Get<Engine::Templates>());
    DeckIconFactory::RegisterTemplates(world.Get<Engine::Templates>());
    // Has to precede StampManager::Init, whose group loads need the "StampGroup" class to be
    // known.
    RegisterStampGroupAssets(world.Get<Engine::DataAssetFactories>());
    // The service keeps a reference to the world, not a copy, so the world must outlive it.
    world.Provide<IIconServices>(std::make_shared<KitIconServices>(world));
}

}  // namespace Ovani
