/*
 * Builds the playable copy of a loaded talk scene setting and logs whatever it leaves out. A
 * missing setting or frame rejects the scene, while a missing buddy or a bad event only shrinks
 * it. The buddy is settled before the events are walked, because buddy events are judged by the id
 * left in the copy. Kept events stay in their original order, and balloons are also weighed
 * against those kept earlier in the list.
 */
#include "outgame/home/OutGameHomeAdventureContentCheck.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"

namespace Ovani::OutGame {

namespace {

using Type = OutGameHomeAdventureEventType;

// At most this many balloons of one id can be out at once: the copies made of each.
constexpr int kBalloonCopies = 4;

std::string Scene(uint32_t id) { return "[HomeAdventure] talk scene " + std::to_string(id) + ": "; }

// A face without a mouth image passes, as there is nothing to move. With an image it needs two
// shapes, because talking switches to a different shape each time.
bool FaceCanTalk(const OutGameHomeAdventureCharacterSetting& face) {
    return !face.mouthImage || face.mouthSprites.size() >= 2;
}

}  // namespace

std::shared_ptr<const OutGameHomeAdventureSetting> CheckHomeAdventureContent(uint32_t id, const HomeAdventureContent& content) {
    if (!content.setting) {
        Engine::Debug::LogWarning(Scene(id) + "its setting did not load; left out");
        return nullptr;
    }
    if (!content.frame) {
        Engine::Debug::LogWarning(Scene(id) + "frame " + std::to_string(content.setting->FrameTemplateId()) +
                                  " did not load; left out");
        return nullptr;
    }
    const OutGameHomeAdventureFrameView& frame = *content.frame;
    // The result is a new object; the loaded setting is const here and stays as it was.
    auto checked = std::make_shared<OutGameHomeAdventureSetting>(content.setting->name());
    checked->frameTemplateId = content.setting->FrameTemplateId();
    checked->buddyAIId = content.setting->BuddyAIId();
    // An id of 0 means no buddy. A loaded buddy still needs a picture in the frame to be seen in,
    // so either lack turns the id to 0, and the loop below then drops each event that drives the
    // buddy.
    if (checked->buddyAIId != 0 && (!content.buddyLoaded || !frame.BuddyRawImage())) {
        Engine::Debug::LogWarning(Scene(id) + (content.buddyLoaded ? "its frame has no buddy picture" : "its buddy did not load") +
                                  "; played without the buddy");
        checked->buddyAIId = 0;
    }
    const auto& faces = frame.CharacterSettings();
    for (size_t f = 0; f < faces.size(); ++f) {
        const auto& face = faces[f];
        // Only logged: the face stays in the scene, and the blink code skips an eye this short of
        // frames.
        if ((face.rightEyeImage && face.rightEyeSprites.size() < 3) || (face.leftEyeImage && face.leftEyeSprites.size() < 3))
            Engine::Debug::LogWarning(Scene(id) + "face " + std::to_string(f) + " has an eye with fewer than three blink frames; it does not blink");
    }

    // Balloons out at once, per id: [start, end) of each kept one.
    std::map<int32_t, std::vector<std::pair<float, float>>> shown;
    const auto& events = content.setting->Events();
    for (size_t i = 0; i < events.size(); ++i) {
        const auto& event = events[i];
        const std::string which = "event " + std::to_string(i) + " ";
        // This only logs; the caller still has to skip the event.
        auto drop = [&](const std::string& why) { Engine::Debug::LogWarning(Scene(id) + which + why + "; dropped"); };
        const Type type = event.EventType();
        if (IsBuddyEvent(type) && checked->buddyAIId == 0) {
            drop("drives a buddy the scene does not have");
            continue;
        }
        if (type == Type::Voice) {
            // The flag carries the result out of the inner loop, where a continue would move on to
            // the next face and not to the next event.
            bool bad = false;
            for (int32_t face : event.TalkCharacterIndices()) {
                // Negative entries name no face and do not spoil the event; playback skips them
                // too.
                if (face < 0) continue;
                if (face >= static_cast<int32_t>(faces.size())) {
                    drop("names face " + std::to_string(face) + " of " + std::to_string(faces.size()));
                    bad = true;
                    break;
                }
                if (!FaceCanTalk(faces[static_cast<size_t>(face)])) {
                    drop("makes face " + std::to_string(face) + " talk with fewer than two mouth shapes");
                    bad = true;
                    break;
                }
            }
            if (bad) continue;
        }
        if (type == Type::Balloon) {
            // An unset callback counts as no balloon loaded.
            if (!content.balloonLoaded || !content.balloonLoaded(event.BalloonId())) {
                drop("names balloon " + std::to_string(event.BalloonId()) + ", which did not load");
                continue;
            }
            const int32_t at = event.BalloonLocatorIndex();
            if (at < 0 || at >= static_cast<int32_t>(frame.BalloonLocators().size())) {
                drop("names balloon place " + std::to_string(at) + " of " + std::to_string(frame.BalloonLocators().size()));
                continue;
            }
            auto& out = shown[event.BalloonId()];
            const float start = event.Delay(), end = event.Delay() + event.BalloonInterval();
            // The most out at once during this one's time: counted at its start and at every
            // kept one's start inside it (an end meeting a start counts as both out).
            long overlapping = 0;
            auto outAt = [&out](float t) {
                return std::count_if(out.begin(), out.end(), [t](const std::pair<float, float>& b) { return b.first <= t && t <= b.second; });
            };
            // The count can rise only where a balloon starts, so checking starts is enough. With
            // 0-5, 1-6, 2-7 and 3-8 kept, a new one from 2.5 to 4 finds three out at 2.5 but four
            // at 3, and is dropped.
            overlapping = outAt(start);
            for (const auto& b : out)
                if (b.first >= start && b.first <= end) overlapping = std::max<long>(overlapping, outAt(b.first));
            if (overlapping >= kBalloonCopies) {
                drop("would be balloon " + std::to_string(event.BalloonId()) + "'s fifth at once");
                continue;
            }
            // Only kept balloons are recorded, so a dropped one takes no copy away from later
            // events.
            out.emplace_back(start, end);
        }
        checked->events.push_back(event);
    }
    return checked;
}

}  // namespace Ovani::OutGame
