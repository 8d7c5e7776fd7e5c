#pragma once
// The list a scene keeps its roots in and a scene object its children: both hold the same owning
// handles, so that a node moves between them, and their storage is kept for reuse, as the
// objects' own memory is.
#include <memory>

#include "engine/core/RecycledFrames.h"

namespace Engine {

class SceneObject;

using OwnedObjects = RecycledFrames::Vector<std::unique_ptr<SceneObject>>;

}  // namespace Engine
