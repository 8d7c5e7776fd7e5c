#pragma once
// Things drawn on a canvas. Nothing is rasterised in the loop: a graphic holds what it shows
// (colour, sprite, text, fill) and takes part in raycasts when `raycastTarget` is on. Sprites
// and fonts are data. Raycast filters on a graphic's node or its ancestors (canvas groups, masks,
// custom cut-outs) can refuse a point.
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/MathsGeometry.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Engine {

class Camera;
class Canvas;

// A sprite of one colour, named: enough for screens whose pictures are data. The texture is a
// single pixel of that colour; the rect gives the size.
std::shared_ptr<Sprite> MakeSprite(std::string name, Vector2 size, Color color = Color(1, 1, 1, 1));
// The colour a snapshot paints for a sprite (its texture's first pixel), and whether it has one.
bool SpriteColor(const Sprite& sprite, Color& color);

class Font : public Object {
public:
    explicit Font(std::string name = "Default", int size = 32) : Object(std::move(name)), fontSize(size) {}
    int fontSize;
};

// A component that can refuse a raycast at a point.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;
};

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void set_color(const Color& c);
    int colorWrites = 0;
    bool raycastTarget = true;
    // The material it is drawn with (none: the default UI material); screens set its properties.
    std::shared_ptr<Material> material;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Inside the rect and let through by every filter up the hierarchy.
    bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;


private:
    Color color_ = Color(1, 1, 1, 1);
};

// A graphic that only takes part in raycasts (a tap area, a screen guard): it draws nothing.
class NonDrawingGraphic : public Graphic {
public:
};

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void set_sprite(std::shared_ptr<Sprite> s);
    int spriteWrites = 0;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool preserveAspect = false;
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void set_fillAmount(float value);
    int fillAmountWrites = 0;
    // Sizes the rect to the sprite.
    void SetNativeSize();

private:
    std::shared_ptr<Sprite> sprite_;
    float fillAmount_ = 1.0f;
};

// An image of a texture (a render texture, an illustration): only its name is kept.
class RawImage : public Graphic {
public:
    std::string textureName;
    // The picture shown, when it is made at run time (a render target) rather than named.
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
};

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void set_text(std::string value);
    int textWrites = 0;
    std::shared_ptr<Font> font;
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    // Without rich-text markup ("<color=red>a</color>" reads "a").
    std::string visibleText() const;
    // A fixed advance per UTF-16 unit: enough for layout and tests.
    float preferredWidth() const;
    float preferredHeight() const { return static_cast<float>(fontSize); }

private:
    std::string text_;
};

// Lets raycasts through only inside its node's rect (children outside it are cut off).
class Mask : public Component, public ICanvasRaycastFilter {
public:
    bool showMaskGraphic = true;
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
};
class RectMask2D : public Mask {
public:
};

// A raycast filter of the test's or screen's own: a predicate on the local point.
class RaycastFilter : public Component, public ICanvasRaycastFilter {
public:
    std::function<bool(Vector2 localPoint)> accepts;
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
};

// Strips "<tag>" / "</tag>" markup of the known rich-text tags.
std::string StripRichText(const std::string& text);

}  // namespace Engine
