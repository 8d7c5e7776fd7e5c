/*
 * Flattens the tree under the root into a list of points once, at Awake; each draw then works on
 * its own copy of that list, so every call chooses among all the points again.
 */
#include "battle/enemy/BossAttackPositionController.h"

#include <algorithm>

#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace {
void Collect(Engine::SceneObject& object, std::vector<Engine::Ref<Engine::Transform>>& out) {
    out.emplace_back(object.transform());
    for (size_t i = 0; i < object.childCount(); ++i) Collect(*object.GetChild(i), out);
}
}  // namespace

void BossAttackPositionController::Awake() {
    // Without a root the list stays empty, and every draw returns an empty vector.
    positionArray.clear();
    if (!positionRoot) return;
    positionRoot->SetActive(false);
    Collect(*positionRoot, positionArray);
}

std::vector<Engine::Transform*> BossAttackPositionController::GetPositionArray(int num) const {
    return GetPositionArray(num, Engine::Random::Current());
}

std::vector<Engine::Transform*> BossAttackPositionController::GetPositionArray(int num, Engine::Random& random) const {
    std::vector<Engine::Transform*> left;
    left.reserve(positionArray.size());
    for (const auto& t : positionArray) left.push_back(t.get());
    // More than there are would run the draw past the copy's end.
    const size_t count = std::min(static_cast<size_t>(std::max(num, 0)), left.size());
    std::vector<Engine::Transform*> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // Each pick shortens the list: 5 points and a num of 2 call Range(0, 5), then Range(0, 4).
        // Erasing keeps the remaining order, which decides the point a given random sequence
        // picks.
        const int index = random.Range(0, static_cast<int>(left.size()));
        out.push_back(left[static_cast<size_t>(index)]);
        left.erase(left.begin() + index);
    }
    return out;
}

}  // namespace Ovani::Battle
