/*
 * Registers a factory that turns the JSON text of a "Sprite" data asset into a SpriteAsset holding
 * a newly made sprite.
 */
#include "app/system/loading/SpriteAsset.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "engine/ui/Graphic.h"

namespace Ovani {

void RegisterSpriteAssets(Engine::DataAssetFactories& factories) {
    factories.Register("Sprite", [](std::string_view name, std::string_view json) -> std::shared_ptr<Engine::DataAsset> {
        // Text that does not parse, a missing width or height, or a value of the wrong type throws
        // here, just as the checks below do.
        const nlohmann::json doc = nlohmann::json::parse(json);
        const int width = doc.at("width").get<int>();
        const int height = doc.at("height").get<int>();
        if (width < 1 || height < 1) throw std::invalid_argument("a sprite needs a size of at least one pixel");
        Engine::Color color(1, 1, 1, 1);
        // The colour is optional; without the key the sprite stays opaque white.
        if (auto it = doc.find("color"); it != doc.end()) {
            if (!it->is_array() || it->size() != 4) throw std::invalid_argument("a sprite colour is four numbers");
            color = Engine::Color((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                                  (*it)[3].get<float>());
        }
        // MakeSprite reads the name before it is moved into the asset, so these steps must keep
        // their order.
        std::string n(name);
        auto sprite = Engine::MakeSprite(n, Engine::Vector2(float(width), float(height)), color);
        return std::make_shared<SpriteAsset>(std::move(n), std::move(sprite));
    });
}

}  // namespace Ovani
