#pragma once
// The controls: buttons, toggles, sliders, input fields and dropdowns, on the event system's
// pointer events. A control is interactable when its own flag is on and every canvas group above
// it lets interaction through; a control that is not still catches the pointer (it covers what
// lies under it) but does nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// A listener list of a control. Copies (Instantiate) start without listeners: the listeners
// of the original point at the original's world.
template <class... Args>
class UiEvent {
public:
    using Listener = Delegate<void(Args...)>;
    UiEvent() = default;
    UiEvent(const UiEvent&) {}
    UiEvent& operator=(const UiEvent&) { return *this; }
    void AddListener(Listener l) { event_.Add(std::move(l)); }
    void RemoveListener(const Listener& l) { event_.Remove(l); }
    void RemoveAllListeners() { event_.Clear(); }
    void Invoke(Args... args) const { event_.Invoke(args...); }
    size_t listenerCount() const { return event_.size(); }

private:
    Event<void(Args...)> event_;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable() const { return interactable_; }
    void set_interactable(bool value) { interactable_ = value; }
    // Own flag and the canvas groups above.
    bool IsInteractable() const;
    Ref<Graphic> targetGraphic;

    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    bool hasSelection() const { return selected_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect(PointerEventData* e) override;
    void OnDeselect(PointerEventData* e) override;
    void OnDisable() override;

    OVANI_REFS(Selectable, targetGraphic)

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool selected_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;
    void OnPointerClick(PointerEventData& e) override;
};

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Turns the others off.
    void NotifyToggleOn(Toggle* t, bool sendCallback = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    std::unique_ptr<Component> Clone(CloneContext& ctx) const override;

private:
    std::vector<Ref<Toggle>> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    UiEvent<bool> onValueChanged;
    // Shown while on.
    Ref<Graphic> graphic;
    bool isOn() const { return isOn_; }
    void set_isOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    Ref<ToggleGroup> group() const { return group_; }
    void set_group(ToggleGroup* g);
    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDestroy() override;
    OVANI_REFS(Toggle, graphic, group_)

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    bool isOn_ = true;
    Ref<ToggleGroup> group_;
};

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    UiEvent<float> onValueChanged;
    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float minValue() const { return min_; }
    void set_minValue(float v);
    float maxValue() const { return max_; }
    void set_maxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void set_wholeNumbers(bool v);
    float value() const { return value_; }
    void set_value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void set_normalizedValue(float v);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    OVANI_REFS(Slider, fillRect, handleRect)

protected:
    void Set(float v, bool notify);

private:
    void UpdateFromPointer(const PointerEventData& e);
    void UpdateVisuals();
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };
    // Returns the character to insert, or 0 to refuse it. Called per character typed.
    using Validator = std::function<char32_t(const std::string& text, int charIndex, char32_t added)>;

    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;
    UiEvent<std::string> onSelect;
    UiEvent<std::string> onDeselect;
    Validator onValidateInput;
    ContentType contentType = ContentType::Standard;
    // In UTF-16 units; 0 is no limit.
    int characterLimit = 0;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;

    const std::string& text() const { return text_; }
    // Programmatic text: the limit applies, the per-character validator does not.
    void set_text(std::string value) { SetText(std::move(value), true); }
    void SetTextWithoutNotify(std::string value) { SetText(std::move(value), false); }
    bool isFocused() const { return focused_; }
    // What the on-screen keyboard would do: open, type, delete, submit.
    bool keyboardOpen() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // Types UTF-8 text character by character through the content type and the validator.
    void Type(std::string_view utf8);
    void Backspace();
    void Submit();

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect(PointerEventData* e) override;
    void OnDeselect(PointerEventData* e) override;
    std::unique_ptr<Component> Clone(CloneContext& ctx) const override;
    OVANI_REFS(InputField, textComponent, placeholder)

private:
    void SetText(std::string value, bool notify);
    void Show();
    bool Accepts(char32_t c) const;
    std::string text_;
    bool focused_ = false;
};

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };
    std::vector<OptionData> options;
    UiEvent<int> onValueChanged;
    Ref<Text> captionText;
    Ref<Image> captionImage;

    int value() const { return value_; }
    void set_value(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();
    bool IsExpanded() const { return expanded_; }
    void Show();
    void Hide();
    // What a tap on an item of the open list does.
    void Select(int index);

    void OnPointerClick(PointerEventData& e) override;
    std::unique_ptr<Component> Clone(CloneContext& ctx) const override;
    OVANI_REFS(Dropdown, captionText, captionImage)

private:
    void Set(int v, bool notify);
    int value_ = 0;
    bool expanded_ = false;
};

}  // namespace Engine
