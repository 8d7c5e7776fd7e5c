/*
 * Hands out effect bodies whose parts can be repainted, and takes them back for reuse. Take looks
 * for a kept body of the same id before making one, then places, layers and shows it; GiveBack
 * hides it, undoes any repainting and stores it. The model table ties everything together: its row
 * picks the name, the parts and the shared materials, and an id with no row gets no body.
 */
#include "battle/standin/EffectModelBodies.h"

#include <array>
#include <string>

#include "engine/core/KeptNames.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Ovani::Battle {

namespace {

// The effects with a model. Their "p_01" part is the one their makers paint; the other shows
// that a part of another name is left as it is.
constexpr size_t kParts = 2;
struct ModelRow {
    int32_t id;
    std::string_view name;
    std::array<std::string_view, kParts> parts;
};
constexpr std::array<ModelRow, 3> kModels{{
    {157, "EnemyBombBumpoSkillBomb", {"p_01", "p_02"}},
    {179, "EnemyBakuHat", {"p_01", "p_02"}},
    {180, "EnemyHighBakuHat", {"p_01", "p_02"}},
}};

// Gives -1 for an effect without a model, which callers must check before using it as an index.
int RowOf(EffectID id) {
    for (size_t i = 0; i < kModels.size(); ++i) {
        if (kModels[i].id == static_cast<int32_t>(id)) return static_cast<int>(i);
    }
    return -1;
}

// Made once a thread for each part and lent to every body: only copies of them are painted.
const std::shared_ptr<Engine::Material>& MaterialOf(size_t row, size_t part) {
    // One flat table, indexed by row and then part: row 2, part 1 is entry 2 * 2 + 1 = 5, the last
    // of six. Being per thread, it needs no lock, but two threads get different materials for the
    // same part.
    thread_local std::array<std::shared_ptr<Engine::Material>, kModels.size() * kParts> made;
    std::shared_ptr<Engine::Material>& m = made[row * kParts + part];
    if (!m) {
        m = std::make_shared<Engine::Material>();
        std::string name(kModels[row].name);
        name += '_';
        name += kModels[row].parts[part];
        m->set_name(name);
    }
    return m;
}

// Matches children to parts by position, not by name, so a body's parts must stay its first
// children in the table's order. Setting the shared material replaces whatever a painter had put
// on the renderer.
void Lend(Engine::SceneObject& body, size_t row) {
    for (size_t part = 0; part < kParts && part < body.childCount(); ++part) {
        if (auto* r = body.GetChild(part)->GetComponent<Engine::Renderer>()) r->set_sharedMaterial(MaterialOf(row, part));
    }
}

void SetLayer(Engine::SceneObject& object, int layer) {
    object.set_layer(layer);
    for (size_t i = 0; i < object.childCount(); ++i) SetLayer(*object.GetChild(i), layer);
}

}  // namespace

std::shared_ptr<Engine::Material> EffectModelBodies::PartMaterial(EffectID id, std::string_view part) {
    const int row = RowOf(id);
    if (row < 0) return nullptr;
    const auto& parts = kModels[static_cast<size_t>(row)].parts;
    for (size_t i = 0; i < parts.size(); ++i) {
        // This is the same pointer Lend sets, so on one thread comparing pointers tells whether a
        // part still has its own material.
        if (parts[i] == part) return MaterialOf(static_cast<size_t>(row), i);
    }
    return nullptr;
}

Engine::SceneObject* EffectModelBodies::Take(Engine::World& world, EffectID id, const Engine::Vector3& position,
                                             const Engine::Vector3& rotation, const Engine::Vector3& scale,
                                             std::string_view layerName) {
    const int row = RowOf(id);
    if (row < 0) return nullptr;
    Engine::SceneObject* body = nullptr;
    // Walks from the newest entry down, so erasing entry i moves only entries already looked at.
    // If the newest match has lost its body, it is erased and the search goes on to an older one.
    for (size_t i = kept_.size(); i-- > 0;) {
        if (kept_[i].id != id) continue;
        // One whose scene has gone with its battle is dropped.
        body = kept_[i].body.get();
        kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(i));
        if (body) break;
    }
    if (!body) {
        const ModelRow& model = kModels[static_cast<size_t>(row)];
        body = Engine::SceneObject::Create(world.Get<Engine::SceneManager>().GetActiveScene(), std::string());
        body->set_kept_name(Engine::KeptNames::Get(model.name));
        for (std::string_view part : model.parts) body->CreateChild(std::string(part))->AddComponent<Engine::MeshRenderer>();
        Lend(*body, static_cast<size_t>(row));
        ++made_;
    }
    // Placed before it is shown, since a kept body still has the position, rotation and scale of
    // its last use.
    Engine::Transform* t = body->transform();
    t->set_position(position);
    t->set_eulerAngles(rotation);
    t->set_localScale(scale);
    if (const int layer = world.Get<Engine::Layers>().NameToLayer(layerName); layer >= 0) SetLayer(*body, layer);
    body->SetActive(true);
    return body;
}

// The id must be the one the body was taken with, as it decides both the materials lent here and
// the effects that may get the body next. Each take allows one return: a second entry would lend
// the same body to two effects. A null body or an id without a model is ignored.
void EffectModelBodies::GiveBack(EffectID id, Engine::SceneObject* body) {
    const int row = RowOf(id);
    if (!body || row < 0) return;
    body->SetActive(false);
    Lend(*body, static_cast<size_t>(row));
    kept_.push_back({id, Engine::Ref<Engine::SceneObject>(body)});
}

void EffectModelBodies::VisitNamed(const Engine::SceneObject& body, std::string_view objectName,
                                   const std::function<void(Engine::Renderer&)>& visit) {
    for (size_t i = 0; i < body.childCount(); ++i) {
        const Engine::SceneObject& child = *body.GetChild(i);
        if (child.name() == objectName) {
            if (auto* r = child.GetComponent<Engine::Renderer>()) visit(*r);
        }
        // Searched whether or not the child matched, so a match without a renderer still has its
        // own children visited.
        VisitNamed(child, objectName, visit);
    }
}

}  // namespace Ovani::Battle
