#pragma once
// Pictures in bundles: a bundle entry of kind "picture" carries PNG bytes (base64 in the
// bundle's JSON). Loading one decodes it into a readable texture and a sprite covering the whole
// texture, named by the address it was loaded by.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture2D.h"

namespace Engine {

// The PNG's pixels as an RGBA texture, row 0 at the bottom as textures keep them. Bytes that are
// not a PNG, or a PNG libpng cannot read, throw std::runtime_error with libpng's reason.
std::shared_ptr<Texture2D> DecodePngTexture(std::string_view bytes);

// A sprite over the whole decoded texture, centred pivot, named `name`.
std::shared_ptr<Sprite> DecodePngSprite(std::string name, std::string_view bytes);

}  // namespace Engine
