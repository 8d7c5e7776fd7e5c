/*
 * Keeps the state of a charm icon's parts and passes it on to the parts that are attached. Setters
 * store the value first and then forward it, so a part attached later gets the same state through
 * ApplyPartState. The effect icon part also loads its own sprite in a coroutine, where a
 * generation counter decides whether a finished load may still write.
 */
#include "kit/icons/charm/CharmIconView.h"

#include "kit/icons/IconSpriteLoader.h"

namespace Ovani {

using F = CharmIconPartsTemplateFlag;

// --- the effect icon part

void CharmIconEffectIconView::SetEffectIconSpriteId(uint32_t id) {
    if (id == 0) return;
    // If id 5 starts as generation 1 and id 9 as generation 2, the load of 5 ends with 1 against 2
    // and touches neither the sprite nor loading_, which still belongs to 9.
    const uint64_t generation = ++generation_;
    loading_ = true;
    Load(id, generation).Forget("[Icons] charm effect icon: ");
}

Engine::Task<void> CharmIconEffectIconView::Load(uint32_t id, uint64_t generation) {
    // Taken before the first suspension, because this may be destroyed during the wait; self must
    // be tested before any member is read.
    Engine::Ref<CharmIconEffectIconView> self(this);
    IconSpriteLoader* loader = IconSpriteLoader::Instance();
    if (!loader) {
        loading_ = false;
        co_return;
    }
    Engine::Task<std::shared_ptr<Engine::Sprite>> load = loader->GetCharmEffectIconSprite(id);
    std::shared_ptr<Engine::Sprite> sprite = co_await load;
    // Destroyed, or a newer id or a return to the pool meanwhile: this result is stale.
    if (!self || generation_ != generation) co_return;
    loading_ = false;
    if (Engine::Image* im = effectIconImage.get()) im->set_sprite(std::move(sprite));
}

void CharmIconEffectIconView::Initialize() {
    SetVisible(false);
    ++generation_;
    loading_ = false;
    // Clearing matters for reuse: a later id of 0 returns early and would leave the previous
    // picture in place.
    if (Engine::Image* im = effectIconImage.get()) im->set_sprite(nullptr);
}

void CharmIconEffectIconView::OnDestroy() {
    ++generation_;
    loading_ = false;
}

// --- the icon

bool CharmIconView::PartVisible(F kind) const {
    // Tag_New, value 128, becomes index 7. A result outside 0 to 20 reads as not visible.
    const int bit = SingleBit(ToMask(kind));
    return bit >= 0 && bit < kCharmIconPartBits && visible_[static_cast<size_t>(bit)];
}

void CharmIconView::SetPartVisible(F kind, bool isVisible) {
    const int bit = SingleBit(ToMask(kind));
    if (bit < 0 || bit >= kCharmIconPartBits) return;
    visible_[static_cast<size_t>(bit)] = isVisible;
    if (IconPartsView* part = PartAt(bit)) part->SetVisible(isVisible);
}

void CharmIconView::CountViewSetCount(uint64_t count) {
    count_ = count;
    if (auto* p = Part<CharmIconCountView>(SingleBit(ToMask(F::CountText)))) p->SetCount(count);
}

void CharmIconView::GradeViewSetGrade(uint32_t grade, bool setIsMaxGrade) {
    grade_ = grade;
    isMaxGrade_ = setIsMaxGrade;
    if (auto* p = Part<CharmIconGradeView>(SingleBit(ToMask(F::Param_Grade)))) p->SetGrade(grade, setIsMaxGrade);
}

void CharmIconView::RarityViewSetRarity(uint32_t rarity) {
    rarity_ = rarity;
    if (auto* p = Part<CharmIconRarityView>(SingleBit(ToMask(F::Param_Rarity)))) p->SetRarity(rarity);
}

void CharmIconView::EffectIconViewSetSpriteId(uint32_t id) {
    effectIconSpriteId_ = id;
    if (auto* p = Part<CharmIconEffectIconView>(SingleBit(ToMask(F::EffectIcon)))) p->SetEffectIconSpriteId(id);
}

// Replays the stored state on a part; the casts pick out the kinds that carry a value. For the
// effect icon this starts a load unless the stored id is 0.
void CharmIconView::ApplyPartState(int bit, IconPartsView& part) {
    if (bit < 0 || bit >= kCharmIconPartBits) return;
    part.SetVisible(visible_[static_cast<size_t>(bit)]);
    if (auto* p = dynamic_cast<CharmIconCountView*>(&part)) p->SetCount(count_);
    if (auto* p = dynamic_cast<CharmIconGradeView*>(&part)) p->SetGrade(grade_, isMaxGrade_);
    if (auto* p = dynamic_cast<CharmIconRarityView*>(&part)) p->SetRarity(rarity_);
    if (auto* p = dynamic_cast<CharmIconEffectIconView*>(&part)) p->SetEffectIconSpriteId(effectIconSpriteId_);
}

// Clears the stored values and leaves attached parts as they are.
void CharmIconView::ResetPartState() {
    visible_.fill(false);
    rarity_ = grade_ = 0;
    isMaxGrade_ = false;
    count_ = 0;
    effectIconSpriteId_ = 0;
}

}  // namespace Ovani
