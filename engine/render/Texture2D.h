#pragma once
// Pictures made at run time: a readable pixel array (row 0 at the bottom) and a record of the
// uploads asked for. Nothing reaches a GPU. Sprites name a rectangle of a texture.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/MathsGeometry.h"
#include "engine/core/Object.h"

namespace Engine {

enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };

class Texture : public Object {
public:
    Texture(int width, int height) : width_(width), height_(height) {}
    int width() const { return width_; }
    int height() const { return height_; }

protected:
    int width_;
    int height_;
};

class Texture2D : public Texture {
public:
    // Sizes below 1 are refused with std::invalid_argument.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);

    TextureFormat format() const { return format_; }
    int mipmapCount() const { return mipChain_ ? mipCount_ : 1; }
    bool isReadable() const { return readable_; }

    // The array must hold exactly width x height pixels and the texture must be readable.
    void SetPixels32(const std::vector<Color32>& pixels);
    void SetPixels(const std::vector<Color>& pixels);
    std::vector<Color32> GetPixels32() const;
    Color32 GetPixel32(int x, int y) const;
    void SetPixel(int x, int y, const Color32& color);
    // Records an upload; makeNoLongerReadable drops the readable copy.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    int applyCount() const { return applyCount_; }
    // What the last upload carried (the picture as it would be drawn), for checks.
    const std::vector<Color32>& uploadedPixels() const { return uploaded_; }

private:
    void RequireReadable() const;
    TextureFormat format_;
    bool mipChain_;
    int mipCount_ = 1;
    bool readable_ = true;
    int applyCount_ = 0;
    std::vector<Color32> pixels_;
    std::vector<Color32> uploaded_;
};

class Sprite : public Object {
public:
    // `pivot` is normalised within the rectangle: (0, 0) the lower left corner.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                          float pixelsPerUnit = 100.0f);
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    // In pixels from the rectangle's lower left corner.
    Vector2 pivot() const { return Vector2(rect_.width * pivot_.x, rect_.height * pivot_.y); }
    float pixelsPerUnit() const { return pixelsPerUnit_; }

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_ = 100.0f;
};

}  // namespace Engine
