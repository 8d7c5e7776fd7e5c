#pragma once
// The value part views that several icon families show in the same form (rarity and grade marks,
// level numbers, counts, a status line, the event bonus, ball time in seconds), each a kind of
// its family's part base so that every family keeps its own part classes and pools.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "kit/icons/IconPartsView.h"

namespace Ovani {

namespace IconPartWrites {
inline void SetAlpha(Engine::CanvasGroup* group, float alpha) {
    if (group) group->set_alpha(alpha);
}
inline void SetText(Engine::Text* text, std::string value) {
    if (text) text->set_text(std::move(value));
}
}  // namespace IconPartWrites

// "{0:0.#}": at most one decimal digit, no trailing zero (3, 2.5, and 1.04 as 1).
std::string FormatOneDecimal(float value);

template <class Family>
class IconRarityView : public Family {
public:
    Engine::Ref<Engine::CanvasGroup> rarity3Root, rarity4Root, rarity5Root;
    void Initialize() override {
        IconPartWrites::SetAlpha(rarity3Root.get(), 0);
        IconPartWrites::SetAlpha(rarity4Root.get(), 0);
        IconPartWrites::SetAlpha(rarity5Root.get(), 0);
    }
    // Rarity 3, 4 or 5 shows its mark; any other shows none.
    void SetRarity(uint32_t rarity) {
        Initialize();
        if (rarity == 3) IconPartWrites::SetAlpha(rarity3Root.get(), 1);
        if (rarity == 4) IconPartWrites::SetAlpha(rarity4Root.get(), 1);
        if (rarity == 5) IconPartWrites::SetAlpha(rarity5Root.get(), 1);
    }
    OVANI_REFS(IconRarityView, rarity3Root, rarity4Root, rarity5Root)
};

template <class Family>
class IconGradeView : public Family {
public:
    Engine::Ref<Engine::Text> numText;
    Engine::Ref<Engine::CanvasGroup> normalGradeRoot, maxGradeRoot;
    void Initialize() override {
        IconPartWrites::SetText(numText.get(), "");
        IconPartWrites::SetAlpha(normalGradeRoot.get(), 0);
        IconPartWrites::SetAlpha(maxGradeRoot.get(), 0);
    }
    // The maximum shows its mark and leaves the number as it was.
    void SetGrade(uint32_t grade, bool isMaxGrade) {
        IconPartWrites::SetAlpha(normalGradeRoot.get(), 0);
        IconPartWrites::SetAlpha(maxGradeRoot.get(), 0);
        if (isMaxGrade) {
            IconPartWrites::SetAlpha(maxGradeRoot.get(), 1);
            return;
        }
        IconPartWrites::SetAlpha(normalGradeRoot.get(), 1);
        IconPartWrites::SetText(numText.get(), std::to_string(grade));
    }
    OVANI_REFS(IconGradeView, numText, normalGradeRoot, maxGradeRoot)
};

// Level and skill level: the number, or the max mark instead of it (the number is written in
// both cases).
template <class Family>
class IconLevelNumberView : public Family {
public:
    Engine::Ref<Engine::CanvasGroup> numberRoot, maxRoot;
    Engine::Ref<Engine::Text> numText;
    OVANI_REFS(IconLevelNumberView, numberRoot, maxRoot, numText)

protected:
    void Show(uint32_t value, bool isMax) {
        IconPartWrites::SetAlpha(numberRoot.get(), isMax ? 0.0f : 1.0f);
        IconPartWrites::SetAlpha(maxRoot.get(), isMax ? 1.0f : 0.0f);
        IconPartWrites::SetText(numText.get(), std::to_string(value));
    }
};
template <class Family>
class IconLvView final : public IconLevelNumberView<Family> {
public:
    void Initialize() override { IconPartWrites::SetText(this->numText.get(), ""); }
    void SetLv(uint32_t setLv, bool isMaxLv) { this->Show(setLv, isMaxLv); }
};
template <class Family>
class IconSkillLvView final : public IconLevelNumberView<Family> {
public:
    void Initialize() override { this->SetVisible(false); }
    void SetSkillLv(uint32_t skillLv, bool isMaxSkillLv) { this->Show(skillLv, isMaxSkillLv); }
};

template <class Family>
class IconBonusNumberView final : public Family {
public:
    Engine::Ref<Engine::Text> numText;
    void Initialize() override { IconPartWrites::SetText(numText.get(), ""); }
    void SetBonusNumber(uint32_t bonusNumber) { IconPartWrites::SetText(numText.get(), std::to_string(bonusNumber)); }
    OVANI_REFS(IconBonusNumberView, numText)
};

template <class Family>
class IconCountView final : public Family {
public:
    Engine::Ref<Engine::Text> numText;
    void Initialize() override { IconPartWrites::SetText(numText.get(), ""); }
    // Written in full: these counts have no cap.
    void SetCount(uint64_t count) { IconPartWrites::SetText(numText.get(), std::to_string(count)); }
    OVANI_REFS(IconCountView, numText)
};

template <class Family>
class IconStatusView final : public Family {
public:
    Engine::Ref<Engine::Text> statusText, numText;
    void Initialize() override { this->SetVisible(false); }
    void SetStatus(const std::string& labelName, uint32_t count) {
        IconPartWrites::SetText(statusText.get(), labelName);
        IconPartWrites::SetText(numText.get(), std::to_string(count));
    }
    OVANI_REFS(IconStatusView, statusText, numText)
};

template <class Family>
class IconEventBonusNumberView final : public Family {
public:
    Engine::Ref<Engine::Text> numText;
    Engine::Ref<Engine::Image> eventCoinImage;
    void Initialize() override { IconPartWrites::SetText(numText.get(), ""); }
    void SetBonusNumber(uint32_t bonusNumber) { IconPartWrites::SetText(numText.get(), std::to_string(bonusNumber)); }
    void SetBonusEventSprite(std::shared_ptr<Engine::Sprite> setSprite) {
        if (Engine::Image* im = eventCoinImage.get()) im->set_sprite(std::move(setSprite));
    }
    OVANI_REFS(IconEventBonusNumberView, numText, eventCoinImage)
};

template <class Family>
class IconParamBallTimeView final : public Family {
public:
    Engine::Ref<Engine::Text> numText;
    void Initialize() override { IconPartWrites::SetText(numText.get(), ""); }
    void SetBallTime(float viewSec) { IconPartWrites::SetText(numText.get(), FormatOneDecimal(viewSec)); }
    OVANI_REFS(IconParamBallTimeView, numText)
};

}  // namespace Ovani
