#pragma once
// The body every enemy template is built on: the object tagged and layered as an enemy, its box
// collider, and an animator holding the enemy base's clips at their compiled lengths (the wait
// loops, a damage and a death play once), so that clip ends come round headless. A kind adds its
// own clips and its controller.
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "engine/math/Vector.h"

namespace Engine {
class AnimationClip;
class MeshRenderer;
class Scene;
class SceneObject;
}  // namespace Engine

namespace Ovani::Battle::EnemyBaseBody {

// `kindClips`: how many clips the kind adds, so that the animator's list is made at its size once.
Engine::SceneObject* Build(Engine::Scene& scene, const char* name, const Engine::Vector3& size = Engine::Vector3(1.0f, 2.0f, 1.0f),
                           size_t kindClips = 0);

// A part of a body's model that has a renderer of its own (a hat, an armour, a shade): a child
// named `name` carrying a mesh renderer.
Engine::MeshRenderer* AddPart(Engine::Scene& scene, Engine::SceneObject* body, const char* name);

// A clip for a body's animator, on a recycled block: every pooled copy of every wave makes its
// own, and a battle's copies go with it. Its name, the parts joined in order, is a kept one that
// every copy of the kind reads, so that no copy formats or holds its own.
std::shared_ptr<Engine::AnimationClip> NewClip(std::initializer_list<std::string_view> nameParts, float length, bool loop);

}  // namespace Ovani::Battle::EnemyBaseBody
