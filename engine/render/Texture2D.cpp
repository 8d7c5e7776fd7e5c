/*
 * Keeps a picture as a row-major array of Color32 that can be edited until it is given up, plus a
 * second array with what the last Apply carried. Edits touch only the working array, so
 * uploadedPixels() shows them only after the next Apply. Access to the working array goes through
 * RequireReadable first, which throws once Apply has dropped that array. Sprite::Create ties a
 * shared texture to a rectangle and a pivot.
 */
#include "engine/render/Texture2D.h"

namespace Engine {

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : Texture(width, height), format_(format), mipChain_(mipChain) {
    if (width < 1 || height < 1) throw std::invalid_argument("Texture2D: width and height must be at least 1");
    // Counts the halvings of the longer side down to 1: 256 x 64 takes 8, which with the starting
    // 1 makes 9 levels.
    for (int size = width > height ? width : height; size > 1; size /= 2) ++mipCount_;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32(205, 205, 205, 255));
}

void Texture2D::RequireReadable() const {
    if (!readable_) throw std::runtime_error("Texture '" + name() + "' is not readable");
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    RequireReadable();
    if (pixels.size() != pixels_.size()) {
        throw std::invalid_argument("Texture2D.SetPixels32: size of data does not match the texture");
    }
    pixels_ = pixels;
}

void Texture2D::SetPixels(const std::vector<Color>& pixels) {
    std::vector<Color32> converted;
    converted.reserve(pixels.size());
    for (const Color& c : pixels) converted.emplace_back(c);
    SetPixels32(converted);
}

std::vector<Color32> Texture2D::GetPixels32() const {
    RequireReadable();
    return pixels_;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    RequireReadable();
    // Clamped, as a texture sampled outside its edge.
    x = x < 0 ? 0 : (x >= width_ ? width_ - 1 : x);
    y = y < 0 ? 0 : (y >= height_ ? height_ - 1 : y);
    // Rows follow one another, so in a texture 4 wide the pixel (1, 2) is at 2 * 4 + 1 = 9.
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture2D::SetPixel(int x, int y, const Color32& color) {
    RequireReadable();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color;
}

void Texture2D::Apply(bool /*updateMipmaps*/, bool makeNoLongerReadable) {
    RequireReadable();
    ++applyCount_;
    // Copied before the clear below, so uploadedPixels() still has the picture once the texture is
    // unreadable.
    uploaded_ = pixels_;
    if (makeNoLongerReadable) {
        readable_ = false;
        pixels_.clear();
        pixels_.shrink_to_fit();
    }
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit) {
    if (!texture) throw std::invalid_argument("Sprite.Create: texture");
    auto sprite = std::make_shared<Sprite>();
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    return sprite;
}

}  // namespace Engine
