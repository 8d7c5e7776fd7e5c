#pragma once
// Drives a screen the way a player would, for tests: finds nodes by path, name or text, taps,
// long-presses and drags through injected touches (so the event system's own rules decide what
// happens), presses the back key, reads what is shown, and dumps the visible tree. A tap that
// cannot land is refused with the reason ("covered by LoadingIndicator", "inactive", "not
// interactable") and injects nothing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/MathsGeometry.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

class World;

class UiDriver {
public:
    struct Result {
        bool ok = true;
        std::string reason;
        explicit operator bool() const { return ok; }
        static Result Fail(std::string why) { return {false, std::move(why)}; }
    };

    explicit UiDriver(World& world);

    // --- finding ---
    // "Root/Child/Leaf" from a root of a loaded scene; "*" matches one level, "**" any number.
    // Inactive nodes are found too (a tap on one says why it cannot land).
    SceneObject* Find(std::string_view path) const;
    std::vector<SceneObject*> FindAll(std::string_view path) const;
    SceneObject* FindByName(std::string_view name) const;
    // The node of an active Text showing this text (rich-text markup left out).
    SceneObject* FindByText(std::string_view text) const;

    // --- acting ---
    // Whether a tap at the node's centre would reach it, and why not.
    Result CanTap(SceneObject* node) const;
    Result Tap(SceneObject* node);
    // A press and release at the screen point over two frames, with no check of what is there:
    // for a caller that has just asked CanTap of the node at that point, in the same frame.
    void TapAt(Vector2 at);
    Result Tap(std::string_view path) { return Tap(Resolve(path)); }
    Result TapText(std::string_view text) { return Tap(FindByText(text)); }
    Result LongPress(SceneObject* node, float seconds);
    // Presses at the node's centre, moves by `delta` in even steps over `frames` frames, releases.
    Result Drag(SceneObject* node, Vector2 delta, int frames = 5);
    void BackKey();
    void Frames(int n = 1);
    // Steps until pred holds, at most maxFrames; false when it never did.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 600);

    // --- reading ---
    std::string TextOf(SceneObject* node) const;
    std::string SpriteOf(SceneObject* node) const;
    float FillOf(SceneObject* node) const;
    // Active in the hierarchy, not faded out by its canvas groups, its graphic enabled.
    bool IsVisible(SceneObject* node) const;
    // The screen point where a tap on the node lands.
    Vector2 CenterOf(SceneObject* node) const;
    // One line per visible node: indentation, name, and what it shows.
    std::string Dump(SceneObject* root = nullptr) const;
    // A PNG of the screen as it stands (see CanvasSnapshot); false when it cannot be written.
    bool SaveSnapshot(const std::string& path, float scale = 0.5f) const;

private:
    SceneObject* Resolve(std::string_view path) const;
    void DumpNode(SceneObject& node, int depth, std::string& out) const;
    World& world_;
};

}  // namespace Engine
