/*
 * Holds the state changes and point tests behind the UI's graphics, images, texts, masks and
 * raycast filters. Setters count each write, and those that can alter a preferred size tell the
 * layout only when something really changed. Graphic::Raycast tests a single graphic by climbing
 * its parents, asking the groups and filters it meets, among them the two filter tests at the end.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/text/Text.h"
#include "engine/ui/Canvas.h"

namespace Engine {

// The size lives in the sprite's rectangle, not in the texture: asking for 100 by 40 still makes a
// single pixel, with the pivot in the middle.
std::shared_ptr<Sprite> MakeSprite(std::string name, Vector2 size, Color color) {
    auto texture = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32, false);
    texture->SetPixels({color});
    auto sprite = Sprite::Create(std::move(texture), Rect(0, 0, size.x, size.y), {0.5f, 0.5f});
    sprite->set_name(std::move(name));
    return sprite;
}

// Reads only the first pixel, which is the whole picture for sprites from MakeSprite. On false,
// color is left untouched.
bool SpriteColor(const Sprite& sprite, Color& color) {
    const auto& t = sprite.texture();
    if (!t || !t->isReadable() || t->width() < 1 || t->height() < 1) return false;
    color = Color(t->GetPixel32(0, 0));
    return true;
}

void Graphic::set_color(const Color& c) {
    ++colorWrites;
    color_ = c;
}

RectTransform* Graphic::rectTransform() const { return sceneObject() ? sceneObject()->rectTransform() : nullptr; }

Canvas* Graphic::canvas() const { return sceneObject() ? sceneObject()->GetComponentInParent<Canvas>() : nullptr; }

// Checks the rectangle first, then every node up to the root. It does not look at raycastTarget or
// at whether this graphic is enabled; that is left to the caller.
bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    const RectTransform* rt = rectTransform();
    if (!rt) return false;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, eventCamera, local)) return false;
    if (!rt->rect().Contains(local)) return false;
    bool groupsDone = false;
    for (const SceneObject* o = sceneObject(); o; o = o->parent()) {
        for (size_t i = 0; i < o->componentCount(); ++i) {
            Component* c = o->GetComponentAt(i);
            if (!c->enabled()) continue;
            if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
                if (groupsDone) continue;
                if (!g->blocksRaycasts()) return false;
                // From here on further groups are skipped, but the climb continues because filters
                // higher up must still be asked.
                if (g->ignoreParentGroups) groupsDone = true;
            } else if (auto* f = dynamic_cast<const ICanvasRaycastFilter*>(c)) {
                if (!f->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
            }
        }
    }
    return true;
}

namespace {
Vector2 SpriteSize(const std::shared_ptr<Sprite>& s) { return s ? s->rect().size() : Vector2::zero(); }
}  // namespace

void Image::set_sprite(std::shared_ptr<Sprite> s) {
    ++spriteWrites;
    const Vector2 before = SpriteSize(sprite_);
    sprite_ = std::move(s);
    // Its preferred size is the sprite's.
    const Vector2 after = SpriteSize(sprite_);
    // Swapping one 32 by 32 sprite for another needs no layout; going to 64 by 32 does. No sprite
    // counts as zero size.
    if (before.x != after.x || before.y != after.y) {
        if (RectTransform* rt = rectTransform()) rt->NotifyLayout(LayoutChange::Layout);
    }
}

void Image::set_fillAmount(float value) {
    ++fillAmountWrites;
    // 1.5 is stored as 1 and -0.2 as 0.
    fillAmount_ = std::clamp(value, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    if (RectTransform* rt = rectTransform()) {
        // The anchors are brought together first, so that sizeDelta is the size itself and not an
        // addition to a stretched span.
        rt->set_anchorMax(rt->anchorMin());
        rt->set_sizeDelta(sprite_->rect().size());
    }
}

void Text::set_text(std::string value) {
    ++textWrites;
    // Setting the same text still counts as a write but causes no layout.
    if (value == text_) return;
    text_ = std::move(value);
    // Its preferred size follows its content.
    if (RectTransform* rt = rectTransform()) rt->NotifyLayout(LayoutChange::Layout);
}

// Removes known tags singly, without pairing them: "<b>Hi</b> <x>" becomes "Hi <x>". Names are
// matched case by case as written, so "<B>" stays.
std::string StripRichText(const std::string& text) {
    static const char* const kTags[] = {"b", "i", "size", "color", "material", "quad"};
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string_view tag(text.data() + i + 1, close - i - 1);
                if (!tag.empty() && tag[0] == '/') tag.remove_prefix(1);
                // The name ends at '=' or a space, so "size=20" is matched as "size"; with
                // neither, the whole tag is the name.
                const size_t stop = tag.find_first_of("= ");
                const std::string_view tagName = tag.substr(0, stop);
                bool known = false;
                for (const char* k : kTags) known = known || tagName == k;
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // For an unknown tag only the '<' is copied and scanning resumes right after it, so in
        // "<<b>" the inner tag is still found and "<" remains.
        out.push_back(text[i++]);
    }
    return out;
}

std::string Text::visibleText() const { return supportRichText ? StripRichText(text_) : text_; }

float Text::preferredWidth() const {
    // Widest line, half an em per unit.
    const std::string v = visibleText();
    size_t widest = 0, start = 0;
    // Using <= lets the empty line after a final newline, or an empty text, take one pass and then
    // stop. "ab\nabcd" at font size 20 gives 4 * 20 * 0.5 = 40.
    while (start <= v.size()) {
        size_t end = v.find('\n', start);
        if (end == std::string::npos) end = v.size();
        widest = std::max(widest, Strings::Utf16Length(std::string_view(v).substr(start, end - start)));
        start = end + 1;
    }
    return static_cast<float>(widest) * static_cast<float>(fontSize) * 0.5f;
}

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    const RectTransform* rt = sceneObject()->rectTransform();
    // A mask without a rectangle refuses every point, unlike RaycastFilter below, which then
    // accepts.
    return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}

bool RaycastFilter::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
    const RectTransform* rt = sceneObject()->rectTransform();
    if (!rt || !accepts) return true;
    Vector2 local;
    // The accepts callback works in this node's local space, so a point that cannot be brought
    // into it is refused without asking.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, eventCamera, local)) return false;
    return accepts(local);
}

}  // namespace Engine
