#pragma once
// Pictures as assets: a data asset of class "Sprite" holding one sprite. Its JSON gives the
// picture's size in pixels and, as the pictures here are data, its colour:
//     {"width": 1080, "height": 1920, "color": [r, g, b, a]}
#include <memory>

#include "engine/assets/AssetTypes.h"
#include "engine/render/Texture2D.h"

namespace Ovani {

class SpriteAsset : public Engine::DataAsset {
public:
    SpriteAsset(std::string name, std::shared_ptr<Engine::Sprite> sprite)
        : Engine::DataAsset(std::move(name)), sprite_(std::move(sprite)) {}
    const std::shared_ptr<Engine::Sprite>& sprite() const { return sprite_; }

private:
    std::shared_ptr<Engine::Sprite> sprite_;
};

// Registers the "Sprite" class. A size below one pixel or a colour that is not four numbers
// fails the load.
void RegisterSpriteAssets(Engine::DataAssetFactories& factories);

}  // namespace Ovani
