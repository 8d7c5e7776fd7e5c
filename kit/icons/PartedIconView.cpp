/*
 * Keeps an icon's part views in an array indexed by bit. A part enters through AttachPart, which
 * sets its parent and then has the family class push the stored state to it; DetachPart only
 * empties the slot and does not reparent. Neither touches the part masks, so the caller has to
 * keep currentPartsFlag in step.
 */
#include "kit/icons/PartedIconView.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani {

void IconPartsView::SetVisible(bool isVisible) { SetGroupVisible(canvasGroup.get(), isVisible); }

bool IconPartsView::IsShown() const { return !canvasGroup || canvasGroup->alpha() > 0.0f; }

int SingleBit(uint32_t flag) {
    // flag & (flag - 1) drops the lowest set bit: 0x40 leaves 0 and yields bit 6, while 0x41
    // leaves 0x40 and yields -1.
    if (flag == 0 || (flag & (flag - 1)) != 0) return -1;
    int bit = 0;
    while ((flag >> bit) != 1u) ++bit;
    return bit;
}

void PartedIconView::AttachPart(int bit, IconPartsView* part) {
    if (bit < 0 || bit >= kPartBits) return;
    parts_[bit] = Engine::Ref<IconPartsView>(part);
    if (!part || !part->sceneObject()) return;
    if (Engine::Transform* t = part->sceneObject()->transform()) t->SetParent(locators[bit].get(), false);
    ApplyPartState(bit, *part);
}

IconPartsView* PartedIconView::DetachPart(int bit) {
    if (bit < 0 || bit >= kPartBits) return nullptr;
    IconPartsView* part = parts_[bit].get();
    parts_[bit].reset();
    return part;
}

IconPartsView* PartedIconView::GetReturnParts(uint32_t flag) const {
    const int bit = SingleBit(flag);
    return bit < 0 ? nullptr : parts_[bit].get();
}

void PartedIconView::ResetParam() {
    ResetAction();
    if (Engine::Transform* t = sceneObject()->transform()) t->set_localScale(Engine::Vector3(1.0f, 1.0f, 1.0f));
    pictureId_ = 0;
    isSetSprite_ = false;
    partsFlag_ = currentPartsFlag_ = 0;
    set_IconState(IconState::Normal);
    SetVisible(true);
    ResetPartState();
}

}  // namespace Ovani
