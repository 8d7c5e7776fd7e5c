/*
 * Runs the state of the UI controls: pointer and selection events, or calls from code, go through
 * a setter that clamps or filters the value, stores it, refreshes the visuals and then tells the
 * listeners. Clicks, drags and typing first check that the control is interactable, while values
 * set from code skip that check. Toggles and their group call each other, so a toggle's new state
 * must be stored before its group is told. Text is held as UTF-8, but its length limit is counted
 * in UTF-16 units.
 */
#include "engine/ui/Controls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Utf8.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Text.h"
#include "engine/ui/Canvas.h"

namespace Engine {

namespace {
// Code points of UTF-8 text; a broken sequence gives U+FFFD and moves one byte on.
std::vector<char32_t> CodePoints(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the sequence length; 0 marks a stray continuation byte or
        // an invalid lead.
        int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte. For E2 82 AC, n is 3 and the mask is
        // 0x0F, so c goes 0x2, 0x82, 0x20AC.
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + k]);
            ok = ok && (cb >> 6) == 2;
            c = (c << 6) | (cb & 0x3F);
        }
        // Only the lead byte is skipped, so valid characters after it survive: E2 41 42 gives
        // U+FFFD, 'A', 'B'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += n;
    }
    return out;
}

}  // namespace

// ---- Selectable ----

bool Selectable::IsInteractable() const {
    // A control that is not attached to a scene object counts as not interactable.
    return interactable_ && sceneObject() && EffectiveGroupState(*sceneObject()).interactable;
}
void Selectable::OnPointerDown(PointerEventData&) { pointerDown_ = true; }
void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }
void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }
void Selectable::OnSelect(PointerEventData*) { selected_ = true; }
void Selectable::OnDeselect(PointerEventData*) { selected_ = false; }
// Clears the transient state, so a control disabled in mid-press does not come back still pressed,
// hovered or selected.
void Selectable::OnDisable() {
    pointerInside_ = pointerDown_ = selected_ = false;
}

// ---- Button ----

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// ---- Toggle ----

void ToggleGroup::RegisterToggle(Toggle* t) {
    // Both set_group and OnEnable register the toggle, so a second registration must leave no
    // duplicate; ActiveToggles would count it twice.
    if (std::none_of(toggles_.begin(), toggles_.end(), [t](const Ref<Toggle>& r) { return r.get() == t; }))
        toggles_.push_back(t);
}
void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Empty references are swept out along with the toggle that leaves.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return r.get() == t || !r; });
}
// Expects the toggle passed in to be on already. With that one registered and on, the group has at
// least two on, so Set(false) on the others gets past its keep-one-on check.
void ToggleGroup::NotifyToggleOn(Toggle* on, bool sendCallback) {
    for (auto& r : toggles_) {
        Toggle* t = r.get();
        if (t && t != on && t->isOn()) t->Set(false, sendCallback);
    }
}
bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->isOn(); });
}
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (r && r->isOn()) out.push_back(r.get());
    return out;
}
void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool old = allowSwitchOff;
    // Without this the last toggle still on would refuse to go off. The caller's setting is put
    // back after the loop.
    allowSwitchOff = true;
    for (auto& r : toggles_)
        if (r) r->Set(false, sendCallback);
    allowSwitchOff = old;
}
std::unique_ptr<Component> ToggleGroup::Clone(CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    copy->toggles_.clear();  // the copied toggles register themselves
    return copy;
}

// Leaves the old group before joining the new one. A toggle that arrives switched on turns the new
// group's others off, and their listeners are called.
void Toggle::set_group(ToggleGroup* g) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
    group_ = g;
    if (g) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    ToggleGroup* g = group_.get();
    // A group that forbids switching off refuses to lose its only lit toggle, so clicking that
    // toggle changes nothing and calls no listener.
    if (!value && g && !g->allowSwitchOff && g->AnyTogglesOn() && g->ActiveToggles().size() == 1 &&
        g->ActiveToggles().front() == this)
        return;  // the group keeps one on
    // Stored before the group is told. With A on and B being set, the group then sees two on and
    // lets A go off; A's listeners run before B's.
    isOn_ = value;
    if (Graphic* gr = graphic.get()) gr->set_enabled(value);
    if (value && g) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(value);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    set_isOn(!isOn_);
}
// A cloned group starts with an empty list and is filled from here. Disabling does not unregister,
// so a disabled toggle that is on still counts in its group; only OnDestroy or a change of group
// removes it.
void Toggle::OnEnable() {
    if (ToggleGroup* g = group_.get()) g->RegisterToggle(this);
    if (Graphic* gr = graphic.get()) gr->set_enabled(isOn_);
}
void Toggle::OnDestroy() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
}

// ---- Slider ----

void Slider::set_minValue(float v) {
    min_ = v;
    // Runs the current value through the new range, so listeners are called if it has to move.
    Set(value_, true);
}
void Slider::set_maxValue(float v) {
    max_ = v;
    Set(value_, true);
}
void Slider::set_wholeNumbers(bool v) {
    whole_ = v;
    Set(value_, true);
}
float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed range works: min 10, max 0 and value 7.5
    // give 0.25.
    if (max_ == min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}
void Slider::set_normalizedValue(float v) { set_value(min_ + (max_ - min_) * std::clamp(v, 0.0f, 1.0f)); }

void Slider::Set(float v, bool notify) {
    // Sorting the bounds keeps std::clamp valid while min is above max, as can happen between two
    // setter calls. From 0..1, setting min to 2 clamps to 1..2 until max follows.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    float next = std::clamp(v, lo, hi);
    if (whole_) next = std::nearbyint(next);
    if (next == value_) {
        // An unchanged value can still need redrawing, because the range may have changed: value 5
        // moves from 0.5 to 0.25 when max goes from 10 to 20.
        UpdateVisuals();
        return;
    }
    value_ = next;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

// Places the parts through their anchors, as fractions of the parent rect, and leaves the other
// axis alone. At n = 0.25 the fill spans 0 to 0.25 left to right, or 0.75 to 1 right to left, and
// both handle anchors sit at the moving edge.
void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    if (RectTransform* f = fillRect.get()) {
        Vector2 amin = f->anchorMin(), amax = f->anchorMax();
        if (reverse) {
            (axis == 0 ? amin.x : amin.y) = 1 - n;
            (axis == 0 ? amax.x : amax.y) = 1;
        } else {
            (axis == 0 ? amin.x : amin.y) = 0;
            (axis == 0 ? amax.x : amax.y) = n;
        }
        f->set_anchorMin(amin);
        f->set_anchorMax(amax);
    }
    if (RectTransform* h = handleRect.get()) {
        Vector2 amin = h->anchorMin(), amax = h->anchorMax();
        const float p = reverse ? 1 - n : n;
        (axis == 0 ? amin.x : amin.y) = p;
        (axis == 0 ? amax.x : amax.y) = p;
        h->set_anchorMin(amin);
        h->set_anchorMax(amax);
    }
}

void Slider::UpdateFromPointer(const PointerEventData& e) {
    const RectTransform* area = sceneObject()->rectTransform();
    // The fill's anchors are relative to its parent, so the pointer is measured against that same
    // rect. Without a fill parent the slider's own rect serves.
    if (RectTransform* f = fillRect.get(); f && f->parent()) area = dynamic_cast<RectTransform*>(f->parent());
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, e.pressEventCamera(), local)) return;
    const Rect r = area->rect();
    const int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    const float size = axis == 0 ? r.width : r.height;
    if (size <= 0) return;
    // With r.x = -100, width 200 and local.x = 50 this gives 0.75, which a right-to-left slider
    // turns into 0.25 below.
    float n = axis == 0 ? (local.x - r.x) / size : (local.y - r.y) / size;
    n = std::clamp(n, 0.0f, 1.0f);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
    set_normalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Selectable::OnPointerDown(e);
    UpdateFromPointer(e);
}
void Slider::OnDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    UpdateFromPointer(e);
}

// ---- InputField ----

bool InputField::Accepts(char32_t c) const {
    // Type is the one that asks this; SetText does not, so text set from code can hold characters
    // that typing would drop.
    switch (contentType) {
        case ContentType::Standard:
            return c != 0;
        case ContentType::IntegerNumber:
            return (c >= '0' && c <= '9') || c == '-';
        case ContentType::DecimalNumber:
            return (c >= '0' && c <= '9') || c == '-' || c == '.';
        case ContentType::Alphanumeric:
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    return true;
}

void InputField::SetText(std::string value, bool notify) {
    // The cut comes before the comparison: with a limit of 3 and "abc" stored, setting "abcd"
    // changes nothing and calls no listener.
    if (characterLimit > 0 && Strings::Utf16Length(value) > static_cast<size_t>(characterLimit))
        value = Strings::Utf16Substring(value, 0, static_cast<size_t>(characterLimit));
    if (value == text_) return;
    text_ = std::move(value);
    Show();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::Show() {
    if (Text* t = textComponent.get()) t->set_text(text_);
    if (Graphic* p = placeholder.get()) p->set_enabled(text_.empty());
}

void InputField::Type(std::string_view utf8) {
    if (!focused_ || !IsInteractable()) return;
    // Edits gather in a copy, so listeners hear once per call with the finished text, not once per
    // character.
    std::string next = text_;
    bool changed = false;
    for (char32_t c : CodePoints(utf8)) {
        // A line break ends the edit. Pending text is stored and reported first so that onEndEdit
        // gets it; typing "ab\ncd" submits "ab" and drops the rest.
        if (c == '\n' || c == '\r') {
            if (changed) {
                text_ = next;
                Show();
                onValueChanged.Invoke(text_);
                changed = false;
            }
            Submit();
            return;
        }
        if (!Accepts(c)) continue;
        // Characters from U+10000 up take two UTF-16 units. One that does not fit is skipped, and
        // a shorter one after it may still go in.
        const size_t units = c >= 0x10000 ? 2 : 1;
        if (characterLimit > 0 && Strings::Utf16Length(next) + units > static_cast<size_t>(characterLimit)) continue;
        if (onValidateInput) {
            // The validator sees the text built so far, with the index at its end in UTF-16 units.
            c = onValidateInput(next, static_cast<int>(Strings::Utf16Length(next)), c);
            if (c == 0) continue;
        }
        Utf8::Append(next, c);
        changed = true;
    }
    if (changed) {
        text_ = std::move(next);
        Show();
        onValueChanged.Invoke(text_);
    }
}

void InputField::Backspace() {
    if (!focused_ || text_.empty()) return;
    // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a whole code point goes:
    // in "a€" i moves from 3 to 1 and "a" remains.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    text_.erase(i);
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::Submit() {
    if (!focused_) return;
    // Focus is dropped before the listeners run, so a deselect during or after the submit does not
    // raise onEndEdit again. Submitting does not raise onDeselect.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    // A click and a selection both lead here; the check keeps onSelect to one call per activation.
    if (!focused_) {
        focused_ = true;
        onSelect.Invoke(text_);
    }
}
void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Invoke(text_);
    onDeselect.Invoke(text_);
}
void InputField::OnPointerClick(PointerEventData&) {
    if (isActiveAndEnabled()) ActivateInputField();
}
void InputField::OnSelect(PointerEventData* e) {
    Selectable::OnSelect(e);
    ActivateInputField();
}
void InputField::OnDeselect(PointerEventData* e) {
    Selectable::OnDeselect(e);
    DeactivateInputField();
}
std::unique_ptr<Component> InputField::Clone(CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    // Otherwise the copy would accept typing without ever having been activated.
    copy->focused_ = false;
    return copy;
}

// ---- Dropdown ----

void Dropdown::Set(int v, bool notify) {
    const int count = static_cast<int>(options.size());
    // An empty list gives index 0, clears the caption and calls no listener.
    const int next = count == 0 ? 0 : std::clamp(v, 0, count - 1);
    if (next == value_ && count > 0) {
        // The index is the same, but the option's text or image may have been edited.
        RefreshShownValue();
        return;
    }
    value_ = next;
    RefreshShownValue();
    if (notify && count > 0) onValueChanged.Invoke(value_);
}
void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    // The index stays put, so after ClearOptions the first added option becomes the caption
    // without a callback.
    RefreshShownValue();
}
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}
void Dropdown::RefreshShownValue() {
    // The options list is public and can shrink without the index following; the caption is then
    // blank.
    const bool has = value_ >= 0 && value_ < static_cast<int>(options.size());
    if (Text* t = captionText.get()) t->set_text(has ? options[value_].text : std::string());
    if (Image* i = captionImage.get()) i->set_sprite(has ? options[value_].image : nullptr);
}
void Dropdown::Show() {
    if (IsInteractable() && !options.empty()) expanded_ = true;
}
void Dropdown::Hide() { expanded_ = false; }
void Dropdown::Select(int index) {
    if (!expanded_) return;
    // Closes first, so listeners find the list already shut. The index is clamped: 7 among three
    // options picks 2.
    Hide();
    set_value(index);
}
void Dropdown::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (expanded_) {
        Hide();
    } else {
        Show();
    }
}
std::unique_ptr<Component> Dropdown::Clone(CloneContext& ctx) const {
    auto copy = ctx.Copy(*this);
    // The copy starts closed even when the original's list is open.
    copy->expanded_ = false;
    return copy;
}

}  // namespace Engine
