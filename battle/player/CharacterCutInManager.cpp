/*
 * Loads the cut-in pictures of the battle's characters and lends them to the screens that show
 * them. Each character has one animated figure, drawn by its own camera into a render texture, and
 * one view per layout that displays this texture; the navigator has a separate pair.
 * LoadCharactorCutin must have filled the lists before a Get call can succeed. Figures and views
 * share one position index, and a view carries it so that its return finds the figure to hide.
 * Lending starts the figure's animation and camera, and returning stops both and puts the view
 * back under the stash root.
 */
#include "battle/player/CharacterCutInManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "assets/assetsystem/AssetManager.h"
#include "battle/player/CardIllustManager.h"
#include "battle/ports/QuestDataPorts.h"
#include "engine/core/Coverage.h"
#include "engine/core/Debug.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

// ---- SpriteAnimationController ----

void SpriteAnimationController::Initialize() {
    // The camera goes off first and stays off until Show, so a loaded figure that nobody has
    // borrowed draws nothing.
    if (renderCamera) renderCamera->set_enabled(false);
    if (rootAnimation) rootAnimation->Stop();
    if (spriteRoot) spriteRoot->SetActive(false);
}

// Any earlier texture is released first, so a repeated call does not hold two. At 1024 x 1024 with
// four bytes a pixel, each figure takes 4 MiB of colour and, with 0 depth bits, no depth buffer.
void SpriteAnimationController::CreateRenderTexture() {
    ReleaseRenderTexture();
    constexpr int kSpriteAnimationRenderTextureWidth = 1024;  // at every quality level
    renderTexture_ = std::make_shared<Engine::RenderTexture>(kSpriteAnimationRenderTextureWidth,
                                                             kSpriteAnimationRenderTextureWidth, 0,
                                                             Engine::RenderTextureFormat::ARGB32);
    if (renderCamera) renderCamera->targetTexture = renderTexture_;
}

void SpriteAnimationController::Show() {
    if (spriteRoot) spriteRoot->SetActive(true);
    if (renderCamera) renderCamera->set_enabled(true);
}

void SpriteAnimationController::ShowWithAnimation(const std::string& animationName) {
    Show();
    if (!rootAnimation) return;
    // Stopped before playing, so that a figure lent again while still running does not carry on
    // with its old animation. An empty name plays the animation component's default.
    rootAnimation->Stop();
    if (animationName.empty()) {
        rootAnimation->Play();
    } else {
        rootAnimation->Play(animationName);
    }
}

void SpriteAnimationController::Hide() {
    if (rootAnimation) rootAnimation->Stop();
    if (spriteRoot) spriteRoot->SetActive(false);
    if (renderCamera) renderCamera->set_enabled(false);
}

// The camera shares ownership of the texture as its target, so dropping the pointer alone would
// not free it; the explicit Release does.
void SpriteAnimationController::ReleaseRenderTexture() {
    if (renderTexture_) renderTexture_->Release();
    renderTexture_ = nullptr;
}

// ---- InGameUIChracterCutInController ----

void InGameUIChracterCutInController::EnableBackground(bool enabled) {
    if (bgImage) bgImage->set_enabled(enabled);
    if (frameImage) frameImage->set_enabled(enabled);
}

// ---- CharacterCutInManager ----

namespace {
// The layout's part of the view address. A value outside the enumeration gives an empty part, and
// so an address without a layout.
const char* ViewName(CutInType type) {
    switch (type) {
        case CutInType::MainL: return "main_l";
        case CutInType::MainM: return "main_m";
        case CutInType::SubL: return "sub_l";
        case CutInType::SubR: return "sub_r";
        case CutInType::Navi: return "sub_mascot";
    }
    return "";
}
// The layouts loaded for every character. Their enum values index views_ directly and must stay
// within 0 to 3. Navi is left out because its view is held separately.
constexpr CutInType kLayouts[] = {CutInType::MainL, CutInType::MainM, CutInType::SubL, CutInType::SubR};
}  // namespace

// The id is padded to seven digits and used for both folder and file: 12 gives
// cha0000012/cha0000012 between the root path and the suffix.
std::string CharacterCutInManager::FigureAddress(int32_t id) {
    return fmt::format("{0}cha{1:07d}/cha{1:07d}{2}", IllustRootPath, id, kTemplateSuffix);
}

// For SubL and id 12 the middle part reads cha0000012/ingame_cutin_sub_l_cha0000012.
std::string CharacterCutInManager::ViewAddress(CutInType type, int32_t id) {
    return fmt::format("{0}cha{1:07d}/ingame_cutin_{2}_cha{1:07d}{3}", CutInRootPath, id, ViewName(type), kTemplateSuffix);
}

// A type outside the four character layouts gets a shared empty list, which is static so that the
// returned reference stays valid.
const std::vector<Engine::Ref<InGameUIChracterCutInController>>& CharacterCutInManager::Views(CutInType type) const {
    static const std::vector<Engine::Ref<InGameUIChracterCutInController>> kNone;
    const auto i = static_cast<int32_t>(type);
    return i >= 0 && i < 4 ? views_[i] : kNone;
}

// The addresses are taken by value because the coroutine outlives the caller's temporaries. Only
// the first address is checked against the catalogue; the fallback is used as it is. Null when
// there is no asset manager.
Engine::Task<Engine::SceneObject*> CharacterCutInManager::Create(std::string address, std::string fallback) {
    auto* assets = AssetSystem::AssetManager::Instance();
    if (!assets) co_return nullptr;
    AssetSystem::HandlePtr handle = assets->InstantiateAsync(assets->IsExist(address) ? address : fallback);
    co_await handle;
    co_return handle->GetResult<Engine::SceneObject*>();
}

Engine::Task<SpriteAnimationController*> CharacterCutInManager::LoadFigure(int32_t id, int32_t fallbackId,
                                                                           Engine::Vector3 localPosition) {
    // The manager can be destroyed while the load is pending. The Ref then tests false, and the
    // finished object is destroyed because nobody is left to own it; members may be touched only
    // after this test.
    Engine::Ref<CharacterCutInManager> self(this);
    Engine::SceneObject* made = co_await Create(FigureAddress(id), FigureAddress(fallbackId));
    auto* figure = made ? made->GetComponent<SpriteAnimationController>() : nullptr;
    if (!self || !figure) {
        if (made) Engine::Destroy(made);
        if (self) Engine::Debug::LogWarning(fmt::format("CharacterCutInManager: no figure for character {}", id));
        co_return nullptr;
    }
    figure->Initialize();
    figure->CreateRenderTexture();
    if (illustRoot) made->SetParent(illustRoot->sceneObject(), false);
    // Set after parenting, so the position counts from illustRoot when there is one.
    made->transform()->set_localPosition(localPosition);
    co_return figure;
}

Engine::Task<InGameUIChracterCutInController*> CharacterCutInManager::LoadView(std::string address, std::string fallback,
                                                                               int index) {
    Engine::Ref<CharacterCutInManager> self(this);
    Engine::SceneObject* made = co_await Create(address, fallback);
    auto* view = made ? made->GetComponent<InGameUIChracterCutInController>() : nullptr;
    if (!self || !view) {
        if (made) Engine::Destroy(made);
        if (self) Engine::Debug::LogWarning("CharacterCutInManager: no cut-in view at " + address);
        co_return nullptr;
    }
    // The position in the loaded lists, not the battle slot; ReturnCutInController looks up the
    // figure with it.
    view->index = index;
    if (stashRoot) made->SetParent(stashRoot->sceneObject(), false);
    co_return view;
}

Engine::Task<void> CharacterCutInManager::LoadCharactorCutin() {
    auto* quest = Engine::World::Current().Find<Ports::IBattleQuestData>();
    if (!quest) co_return;
    // Everything needed from the quest data is copied before the first co_await, so the pointer is
    // not used after a suspension.
    std::vector<int32_t> ids = quest->characterIds();
    // The tutorial battle shows only the third and fourth slots.
    if (quest->isTutorial()) {
        // Slots 0 to 3 holding a, b, c, d leave c, d, so battle slot 2 becomes position 0 and slot
        // 3 position 1. GetCutInController makes the same shift.
        std::vector<int32_t> kept;
        for (size_t i = 2; i < ids.size() && i < 4; ++i) kept.push_back(ids[i]);
        ids = kept;
    }
    const bool hideNavi = quest->isHideNavigationCharacter();
    const int32_t naviId = quest->naviCharacterId();
    Engine::Ref<CharacterCutInManager> self(this);
    // A second load replaces what the first made rather than leaving it in the scene.
    DestroyLoaded();
    // All lists get their full size up front, so a failed load leaves a null at its own position
    // and the others keep their index.
    figures_.assign(ids.size(), {});
    for (auto& list : views_) list.assign(ids.size(), {});
    for (size_t i = 0; i < ids.size(); ++i) {
        const int index = static_cast<int>(i);
        SpriteAnimationController* figure =
            co_await LoadFigure(ids[i], kFallbackCharacterId, Engine::Vector3(static_cast<float>(i) * 100.0f, 0, 0));
        // Repeated after each await, before the result is stored, since the manager may have gone
        // in the meantime.
        if (!self) co_return;
        figures_[i] = figure;
        for (CutInType type : kLayouts) {
            InGameUIChracterCutInController* view =
                co_await LoadView(ViewAddress(type, ids[i]), ViewAddress(type, kFallbackCharacterId), index);
            if (!self) co_return;
            views_[static_cast<int>(type)][i] = view;
        }
    }
    const bool made = std::any_of(figures_.begin(), figures_.end(), [](const auto& f) { return f != nullptr; });
    if (made) sceneObject()->world().Get<Engine::Coverage>().Note(Engine::Coverage::Family::Piece, "CharacterCutIns");
    if (hideNavi) co_return;
    SpriteAnimationController* navi = co_await LoadFigure(naviId, kFallbackNaviId, Engine::Vector3(500, 0, 0));
    if (!self) co_return;
    naviFigure_ = navi;
    InGameUIChracterCutInController* naviView =
        co_await LoadView(ViewAddress(CutInType::Navi, naviId), ViewAddress(CutInType::Navi, kFallbackNaviId), 0);
    if (!self) co_return;
    naviView_ = naviView;
}

// Destroys the whole scene object behind each component and skips empty references. Afterwards the
// lists are empty, so Get calls return null until a new load fills them, and any view still on
// loan is gone as well.
void CharacterCutInManager::DestroyLoaded() {
    auto destroy = [](Engine::Component* c) {
        if (c) Engine::Destroy(c->sceneObject());
    };
    for (auto& figure : figures_) destroy(figure.get());
    for (auto& list : views_) {
        for (auto& view : list) destroy(view.get());
        list.clear();
    }
    destroy(naviFigure_.get());
    destroy(naviView_.get());
    figures_.clear();
    naviFigure_ = {};
    naviView_ = {};
}

// All layouts of a character show the same figure, so two of its views lent together play the same
// picture, and returning either one hides it. The view is not moved out of the stash here; placing
// it is up to the borrower.
void CharacterCutInManager::Lend(InGameUIChracterCutInController& view, SpriteAnimationController& figure, bool bgEnabled) {
    view.EnableBackground(bgEnabled);
    if (view.rawImage) view.rawImage->texture = figure.RenderTexture();
    figure.ShowWithAnimation();
    sceneObject()->world().Get<Engine::Coverage>().Note(Engine::Coverage::Family::Piece, "CharacterCutInLent");
}

InGameUIChracterCutInController* CharacterCutInManager::GetCutInController(CutInType type, int index, bool bgEnabled) {
    const auto layout = static_cast<int32_t>(type);
    if (layout < 0 || layout > 3) {
        Engine::Debug::LogWarning(fmt::format("CharacterCutInManager: no cut-in layout {}", layout));
        return nullptr;
    }
    auto* quest = Engine::World::Current().Find<Ports::IBattleQuestData>();
    // The callers pass battle slots; the tutorial loaded only slots 2 and 3.
    const int position = quest && quest->isTutorial() ? index - 2 : index;
    const auto& views = views_[layout];
    // Checking the size of views covers figures_ too, because a load gives both the same length.
    // Either entry may still be null after a failed load, or while loading is under way.
    if (position < 0 || static_cast<size_t>(position) >= views.size() || !views[static_cast<size_t>(position)] ||
        !figures_[static_cast<size_t>(position)]) {
        Engine::Debug::LogWarning(fmt::format("CharacterCutInManager: no cut-in at position {} (layout {})", index, layout));
        return nullptr;
    }
    InGameUIChracterCutInController* view = views[static_cast<size_t>(position)].get();
    Lend(*view, *figures_[static_cast<size_t>(position)], bgEnabled);
    return view;
}

InGameUIChracterCutInController* CharacterCutInManager::GetNaviController(bool bgEnabled) {
    // Also the result before the navigator's load has finished, or when its figure or view could
    // not be made.
    if (!naviView_ || !naviFigure_) {
        Engine::Debug::LogWarning("CharacterCutInManager: the navigator is hidden in this battle; no navigator cut-in");
        return nullptr;
    }
    Lend(*naviView_, *naviFigure_, bgEnabled);
    return naviView_.get();
}

void CharacterCutInManager::Stash(InGameUIChracterCutInController& view) {
    if (stashRoot) view.sceneObject()->SetParent(stashRoot->sceneObject(), false);
}

void CharacterCutInManager::ReturnCutInController(InGameUIChracterCutInController* controller) {
    if (!controller) return;
    // Put away before the index is checked, so the view leaves the screen even when its figure no
    // longer exists.
    Stash(*controller);
    // Already a list position, so the tutorial's shift by 2 must not be applied again.
    const int position = controller->index;
    if (position < 0 || static_cast<size_t>(position) >= figures_.size() || !figures_[static_cast<size_t>(position)]) {
        Engine::Debug::LogWarning(fmt::format("CharacterCutInManager: no figure at position {}", position));
        return;
    }
    figures_[static_cast<size_t>(position)]->Hide();
}

// The figure is hidden even for a null controller, which lets a caller that has lost its view
// still stop the navigator's animation and camera.
void CharacterCutInManager::ReturnNaviCutInController(InGameUIChracterCutInController* controller) {
    if (controller) Stash(*controller);
    if (naviFigure_) naviFigure_->Hide();
}

}  // namespace Ovani::Battle
