#pragma once
// An icon that carries optional part views, one per bit of its family's 32-bit part set, each
// under its own locator. The factory attaches and detaches parts by bit; what a screen asked a
// part to show is kept by the icon's family view and applied when the part is attached, so a
// part that arrives late shows the state set before it came.
#include <array>
#include <cstdint>
#include <vector>

#include "kit/icons/BaseIconView.h"
#include "kit/icons/IconPartsView.h"

namespace Ovani {

class PartedIconView : public BaseIconView {
public:
    static constexpr int kPartBits = 32;

    // One locator per part bit, set in the template; a bit without a locator has no part kind.
    std::vector<Engine::Ref<Engine::Transform>> locators = std::vector<Engine::Ref<Engine::Transform>>(kPartBits);

    uint32_t partsFlag() const { return partsFlag_; }
    void set_partsFlag(uint32_t flag) { partsFlag_ = flag; }
    uint32_t currentPartsFlag() const { return currentPartsFlag_; }
    void set_currentPartsFlag(uint32_t flag) { currentPartsFlag_ = flag; }
    // The picture's id in its factory's cache (a card id, an item sprite id, a charm id).
    int64_t pictureId() const { return pictureId_; }
    void set_pictureId(int64_t id) { pictureId_ = id; }
    bool isSetSprite() const { return isSetSprite_; }
    void set_isSetSprite(bool set) { isSetSprite_ = set; }
    // Every wanted part attached and the picture set.
    bool IsCompleteLoading() const { return partsFlag_ == currentPartsFlag_ && isSetSprite_; }

    // Attaches the part of one bit: under that bit's locator, local placement from its template,
    // then the stored state of that kind applied.
    void AttachPart(int bit, IconPartsView* part);
    // The attached part of one bit, taken off the icon (none when not attached).
    IconPartsView* DetachPart(int bit);
    // The attached part of exactly one kind; none for 0, several bits or a kind not attached.
    IconPartsView* GetReturnParts(uint32_t flag) const;
    IconPartsView* PartAt(int bit) const { return bit >= 0 && bit < kPartBits ? parts_[bit].get() : nullptr; }

    // Back to the pooled form: no actions, scale 1, masks and id 0, state Normal, visible, and
    // the family's stored part state at its defaults.
    virtual void ResetParam();

    OVANI_REFS(PartedIconView, locators)

protected:
    PartedIconView() = default;
    PartedIconView(const PartedIconView&) = default;
    // Shows the stored state of one kind on its newly attached part.
    virtual void ApplyPartState(int bit, IconPartsView& part) = 0;
    virtual void ResetPartState() = 0;
    // The attached part of a bit as the family's view class, for the per-part operations.
    template <class T>
    T* Part(int bit) const {
        return dynamic_cast<T*>(PartAt(bit));
    }

private:
    std::array<Engine::Ref<IconPartsView>, kPartBits> parts_;
    uint32_t partsFlag_ = 0;
    uint32_t currentPartsFlag_ = 0;
    int64_t pictureId_ = 0;
    bool isSetSprite_ = false;
};

// The bit of a one-bit flag, or -1.
int SingleBit(uint32_t flag);

}  // namespace Ovani
