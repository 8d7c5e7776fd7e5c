#pragma once
// The scripted player's out-game: once the first frame change has ended (covers down, frame
// root touchable) it names the current frame or top window as a screen and taps what a player
// would: for a new player the footer's gacha tab the tutorial points at, the tutorial gacha's
// draw and the tutorial's finish; the arrival chain's login bonuses and news; the story frame's
// result, and then the footer's Home tab; once, a talk scene on the home view, the present box
// left with the back key, and a tour of the footer's tabs, its back button and the header's
// menu; and, asked for a quest, the home stage button, the quest's row on the mode select and
// the start check's start button.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class World;
class UiDriver;
class SceneObject;
}  // namespace Engine

namespace OvaniClient {

class OutGamePlayer {
public:
    // Taps node as `label` on `screen` (the scripted player's own tap, announced in its trace); no
    // node and the label "BackKey" press the device's back key.
    using Tap = std::function<bool(Engine::SceneObject* node, const std::string& label, const std::string& screen)>;

    OutGamePlayer(Engine::World& world, Tap tap);
    ~OutGamePlayer();

    // False when the out-game is not on screen (the other screens' turn).
    bool Step();

    // The quest to start (0: none); cleared once its start button is tapped, or when the mode
    // select does not list it (then the start failure says so).
    uint32_t questToPick = 0;
    // The screen the out-game shows now ("Home", "ModeSelect", ...; "" when none).
    std::string currentScreen() const;
    // True unless a story result was taken and the player is not back on the home frame yet.
    bool BackHomeAfterStoryResult() const;

private:
    bool TapIfReady(Engine::SceneObject* node, const std::string& screen);
    // The tour's next step; false once it is over (or for a player not signed up).
    bool Tour(const std::string& screen);

    Engine::World& world_;
    Tap tap_;
    std::unique_ptr<Engine::UiDriver> ui_;
    // After a tap the player waits for what it brings (a screen opening over a load) before it
    // taps again on the same screen.
    std::string tappedOn_;
    int waitFrames_ = 0;
    size_t tourStep_ = 0;
    enum class StoryResultStep { None, Taken, HomeTapped };
    StoryResultStep storyResult_ = StoryResultStep::None;
};

}  // namespace OvaniClient
