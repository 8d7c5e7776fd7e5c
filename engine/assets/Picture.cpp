/*
 * Decodes PNG bytes through libpng's simplified API into a texture and can wrap that in a sprite.
 * The header is read first, the size is checked before any pixel memory is reserved, and the rows
 * are then flipped into texture order. The sprite function builds on the decoder and lets its
 * exceptions pass through.
 */
#include "engine/assets/Picture.h"

#include <png.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace Engine {

std::shared_ptr<Texture2D> DecodePngTexture(std::string_view bytes) {
    png_image image;
    // libpng expects a zeroed struct with its version set, and refuses to begin reading otherwise.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        const std::string why = image.message;
        png_image_free(&image);
        throw std::runtime_error("not a readable PNG: " + why);
    }
    // Has to be set before the buffer is sized, since PNG_IMAGE_SIZE depends on it. It also makes
    // libpng convert grey, palette or opaque images to four 8-bit channels.
    image.format = PNG_FORMAT_RGBA;
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    // Pictures are icons and screen art; anything this large is not one of ours.
    if (width < 1 || height < 1 || width > 8192 || height > 8192) {
        png_image_free(&image);
        throw std::runtime_error("PNG size out of range");
    }
    // At the 8192 by 8192 limit this is 268435456 bytes.
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    // The row stride of 0 asks for tightly packed rows, width * 4 bytes each, which the flip below
    // relies on.
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        const std::string why = image.message;
        png_image_free(&image);
        throw std::runtime_error("PNG cannot be decoded: " + why);
    }
    std::vector<Color32> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    // With height 3, y 0 reads PNG row 2, y 1 reads row 1 and y 2 reads row 0.
    for (int y = 0; y < height; ++y) {
        // PNG rows run top first; a texture's row 0 is the bottom one.
        const uint8_t* row = rgba.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = row + static_cast<size_t>(x) * 4;
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                Color32(p[0], p[1], p[2], p[3]);
        }
    }
    auto texture = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32, false);
    texture->SetPixels32(pixels);
    return texture;
}

std::shared_ptr<Sprite> DecodePngSprite(std::string name, std::string_view bytes) {
    auto texture = DecodePngTexture(bytes);
    texture->set_name(name);
    // The size is read here because the texture is moved away in the next step.
    const Rect rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    auto sprite = Sprite::Create(std::move(texture), rect, Vector2(0.5f, 0.5f));
    sprite->set_name(std::move(name));
    return sprite;
}

}  // namespace Engine
