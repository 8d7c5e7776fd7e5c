#pragma once
// The base of the title and new-user dialogs: a canvas group that shows and hides the whole
// dialog, a full-screen touch guard behind it that dims and blocks, and a clip player whose
// "DialogIn" and "DialogOut" clips bring the contents in and out. Hide resolves only once the
// out clip has stopped; the dialog is then invisible and lets touches through, unless it was
// shown again meanwhile. Every dialog of the title, new-user and comic screens is one of these
// (built by app/ui/dialog/DialogKit.h); a derived dialog adds only its parts.
#include <string>

#include "engine/anim/Animation.h"
#include "engine/loop/Task.h"
#include "engine/math/Color.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Ovani {

class TitleBaseDialogController : public Engine::Component {
public:
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Graphic> touchGuard;
    Engine::Ref<Engine::Animation> contentsAnimation;
    std::string inAnimationName = "DialogIn";
    std::string outAnimationName = "DialogOut";

    const Engine::Color& defaultTouchGuardColor() const { return defaultTouchGuardColor_; }
    const Engine::Color& hideTouchGuardColor() const { return hideTouchGuardColor_; }

    // Takes the guard's colour as its shown colour (the hidden one is the same, transparent) and
    // hides the dialog.
    virtual void Initialize();
    virtual void Show();
    virtual Engine::Task<void> Hide();
    // Between Show and Hide (a hiding dialog is no longer shown).
    bool IsShown() const { return shown_; }
    // Alpha 1 and blocking touches, or alpha 0 and letting them through; each written only when
    // it changes.
    void SetVisible(bool visible);
    // A hidden guard still blocks touches; it only stops dimming.
    void SetTouchGuardVisible(bool visible);

    OVANI_REFS(TitleBaseDialogController, canvasGroup, touchGuard, contentsAnimation)

protected:
    void StopContents();

private:
    bool shown_ = false;
    Engine::Color defaultTouchGuardColor_ = Engine::Color(1, 1, 1, 1);
    Engine::Color hideTouchGuardColor_ = Engine::Color(1, 1, 1, 1);
};

}  // namespace Ovani
