#pragma once
// The battle's character cut-ins: one animated figure per playing character (and the navigator),
// each drawn by its own camera into its own square render texture, and four views per character
// (one per layout) that the battle screen borrows to show that texture. Everything is made once
// when the battle screen starts and lent and given back afterwards. Figures and views are filed
// by character position, so a template that fails to load leaves a gap, never a shift.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/loop/Task.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Graphic.h"
#include "framework/SingletonComponent.h"

namespace Ovani::Battle {

// A small animated 2D figure with its own camera and render texture.
class SpriteAnimationController : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> renderCamera;
    Engine::Ref<Engine::Animation> rootAnimation;
    Engine::Ref<Engine::SceneObject> spriteRoot;

    const std::shared_ptr<Engine::RenderTexture>& RenderTexture() const { return renderTexture_; }
    void Initialize();
    void CreateRenderTexture();
    void Show();
    // The named clip, or the default clip for an empty name.
    void ShowWithAnimation(const std::string& animationName = {});
    void Hide();
    void ReleaseRenderTexture();
    void OnDestroy() override { ReleaseRenderTexture(); }

private:
    std::shared_ptr<Engine::RenderTexture> renderTexture_;
};

// One cut-in view of the battle screen: a raw image of a figure's texture over a background and
// a frame.
class InGameUIChracterCutInController : public Engine::Component {
public:
    Engine::Ref<Engine::RawImage> rawImage;
    Engine::Ref<Engine::Image> bgImage;
    Engine::Ref<Engine::Image> frameImage;
    int index = 0;

    void EnableBackground(bool enabled);
};

enum class CutInType : int32_t { MainL = 0, MainM = 1, SubL = 2, SubR = 3, Navi = 4 };

class CharacterCutInManager : public Framework::SingletonComponent<CharacterCutInManager> {
public:
    static constexpr const char* IllustRootPath = "2DAnimation/Charactor/";
    static constexpr const char* CutInRootPath = "InGameCutin/";
    static constexpr int32_t kFallbackCharacterId = 10101;
    static constexpr int32_t kFallbackNaviId = 10901;

    Engine::Ref<Engine::Transform> illustRoot;
    Engine::Ref<Engine::Transform> stashRoot;

    static std::string FigureAddress(int32_t characterId);
    static std::string ViewAddress(CutInType type, int32_t characterId);

    Engine::Task<void> LoadCharactorCutin();
    // None (with a warning) for the navigator's layout, another value, or a position without a
    // view or figure.
    InGameUIChracterCutInController* GetCutInController(CutInType type, int index, bool bgEnabled);
    // None (with a warning) while the navigator is hidden.
    InGameUIChracterCutInController* GetNaviController(bool bgEnabled);
    void ReturnCutInController(InGameUIChracterCutInController* controller);
    void ReturnNaviCutInController(InGameUIChracterCutInController* controller);

    // By position; null where a creation failed.
    const std::vector<Engine::Ref<SpriteAnimationController>>& spriteAnimationControllers() const { return figures_; }
    const std::vector<Engine::Ref<InGameUIChracterCutInController>>& Views(CutInType type) const;
    SpriteAnimationController* naviSpriteAnimationController() const { return naviFigure_.get(); }
    InGameUIChracterCutInController* naviCutInController() const { return naviView_.get(); }

private:
    // Instantiates the address (the fall-back id's when the catalogue lacks it) and waits.
    Engine::Task<Engine::SceneObject*> Create(std::string address, std::string fallback);
    Engine::Task<SpriteAnimationController*> LoadFigure(int32_t id, int32_t fallbackId, Engine::Vector3 localPosition);
    Engine::Task<InGameUIChracterCutInController*> LoadView(std::string address, std::string fallback, int index);
    void DestroyLoaded();
    void Lend(InGameUIChracterCutInController& view, SpriteAnimationController& figure, bool bgEnabled);
    void Stash(InGameUIChracterCutInController& view);

    std::vector<Engine::Ref<SpriteAnimationController>> figures_;
    std::vector<Engine::Ref<InGameUIChracterCutInController>> views_[4];
    Engine::Ref<SpriteAnimationController> naviFigure_;
    Engine::Ref<InGameUIChracterCutInController> naviView_;
};

}  // namespace Ovani::Battle
