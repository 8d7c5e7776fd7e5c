// A bullet's visual resource turning to its owner's attribute: the hue of each attribute, the
// template's saturation and value kept unless the colour record gives its own, the trails'
// gradients, the template's colours back when the pool hands the instance out again, and missing
// emitters reported once and skipped. Then the bullet base's resource look-ups and explosion.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "battle/BattleWorld.h"
#include "battle/actuator/BulletExplosionBaseController.h"
#include "battle/actuator/BulletResourceBaseController.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"

namespace {

using Ovani::AttributeID;
using Ovani::BulletResourceBaseController;

// The template's emitter colour: a hue of 0.5 at saturation 0.4, value 0.8, half transparent.
const Engine::Color kTemplate = [] {
    Engine::Color c = Engine::Color::HSVToRGB(0.5f, 0.4f, 0.8f);
    // Alpha is set apart from the colour because it tells the outcomes in the tests apart: 0.5
    // means the emitter was left alone, 1 means it was recoloured.
    c.a = 0.5f;
    return c;
}();

// All three channels run from 0 to 1, so a hue in degrees is divided by 360 before it is compared:
// 180 degrees is 0.5.
struct HSV {
    float h, s, v;
};
HSV ToHSV(const Engine::Color& c) {
    HSV out{};
    Engine::Color::RGBToHSV(c, out.h, out.s, out.v);
    return out;
}

// The same colour at every point, so a single sample anywhere along a trail's gradient is enough
// to tell which attribute's gradient it has.
Engine::Gradient Flat(const Engine::Color& c) { return Engine::Gradient::Constant(c); }

// A resource whose emitter list names `present` emitters of the template colour and `missing`
// empty entries (none at all: no list), with one trail that has a gradient per attribute.
struct Resource {
    Engine::World world;
    // Declared after the world it takes, since members are built in order and destroyed in
    // reverse: the scope ends before the world does.
    Engine::World::Scope scope{world};
    // Holds only the emitters really made, never the empty entries, so a test can dereference each
    // one. The pointers are valid only while this fixture's world lives.
    std::vector<Engine::ParticleSystem*> emitters;
    Engine::TrailRenderer* trail = nullptr;
    BulletResourceBaseController* resource = nullptr;

    explicit Resource(int present, int missing = 0, bool withList = true) {
        Engine::Scene& scene = world.Get<Engine::SceneManager>().GetActiveScene();
        Engine::SceneObject* root = scene.CreateObject("Resource");
        // The root stays inactive until the emitter list and trail setting are filled in, so
        // activation at the end meets a complete resource.
        root->SetActive(false);
        resource = root->AddComponent<BulletResourceBaseController>();
        std::vector<Engine::Ref<Engine::ParticleSystem>> list;
        // The missing entries sit between present ones: E N E N E ...
        int left = missing;
        for (int i = 0; i < present + missing; ++i) {
            // Empty entries go to odd indices only. With 3 present and 2 missing, indices 1 and 3
            // are empty and 0, 2 and 4 get emitters. This needs missing to be no larger than
            // present: 1 and 2 would give two emitters and one empty entry.
            if (i % 2 == 1 && left > 0) {
                list.emplace_back(nullptr);
                --left;
                continue;
            }
            auto* p = scene.CreateObject("Emitter")->AddComponent<Engine::ParticleSystem>();
            p->main.startColor = kTemplate;
            emitters.push_back(p);
            list.emplace_back(p);
        }
        // Without the list the member is left unset, which is a different state from a list that
        // is set but has no entries.
        if (withList) resource->particleSystems.emplace(list.begin(), list.end());
        trail = scene.CreateObject("Trail")->AddComponent<Engine::TrailRenderer>();
        BulletResourceBaseController::ColorSetting setting;
        setting.trailRenderer = trail;
        auto& g = setting.attributeGradient;
        g.none = Flat(Engine::Color::white());
        g.red = Flat(Engine::Color::red());
        g.blue = Flat(Engine::Color::blue());
        g.green = Flat(Engine::Color::green());
        g.yellow = Flat(Engine::Color::yellow());
        g.purple = Flat(Engine::Color::magenta());
        resource->trailSetting.colorSettings = {setting};
        root->SetActive(true);
    }
};

TEST(BulletResource, EachAttributeTurnsTheEmittersToItsHueAndTheTrailToItsGradient) {
    struct Case {
        AttributeID attribute;
        std::optional<float> hue;  // none: the template's colour stays
        Engine::Color trail;
    };
    // The hue and the trail colour are independent expectations: the hue is checked on the
    // emitters, while the trail colour repeats what the fixture put in that attribute's gradient.
    // None and Invalid share the white one.
    const Case cases[] = {
        {AttributeID::Red, 0.0f, Engine::Color::red()},
        {AttributeID::Green, 130.0f / 360.0f, Engine::Color::green()},
        {AttributeID::Blue, 240.0f / 360.0f, Engine::Color::blue()},
        {AttributeID::Yellow, 60.0f / 360.0f, Engine::Color::yellow()},
        {AttributeID::Purple, 280.0f / 360.0f, Engine::Color::magenta()},
        {AttributeID::None, std::nullopt, Engine::Color::white()},
        {AttributeID::Invalid, std::nullopt, Engine::Color::white()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.attribute));
        // A new resource for each case, so no colour carries over from the attribute before it.
        Resource r(2);
        r.resource->SetColor(c.attribute);
        for (Engine::ParticleSystem* p : r.emitters) {
            const Engine::Color got = p->main.startColor;
            // With no hue expected the colour must be untouched, so it is compared exactly and its
            // alpha is still 0.5. The recoloured cases go through an HSV conversion and need a
            // tolerance.
            if (!c.hue) {
                EXPECT_EQ(got.r, kTemplate.r);
                EXPECT_EQ(got.a, kTemplate.a);
                continue;
            }
            const HSV hsv = ToHSV(got);
            EXPECT_NEAR(hsv.h, *c.hue, 1e-4f);
            EXPECT_NEAR(hsv.s, 0.4f, 1e-4f);
            EXPECT_NEAR(hsv.v, 0.8f, 1e-4f);
            EXPECT_EQ(got.a, 1.0f);  // the template's alpha is not kept
        }
        EXPECT_EQ(r.trail->colorGradient.Evaluate(0.5f).r, c.trail.r);
        EXPECT_EQ(r.trail->colorGradient.Evaluate(0.5f).g, c.trail.g);
    }
}

TEST(BulletResource, ARecordsOwnSaturationAndValueReplaceTheTemplates) {
    Resource r(1);
    // The record is given on a scale of 360: a saturation of 180 comes out as 180 / 360 = 0.5 in
    // place of the template's 0.4, while a value of 0 counts as not given and leaves the
    // template's 0.8.
    r.resource->bulletColorInfoBlue = Ovani::BulletColorInfo(240.0f, 180.0f, 0.0f);
    r.resource->SetColor(AttributeID::Blue);
    const HSV hsv = ToHSV(r.emitters[0]->main.startColor);
    EXPECT_NEAR(hsv.s, 0.5f, 1e-4f);
    EXPECT_NEAR(hsv.v, 0.8f, 1e-4f);
    // Comparing addresses shows that the look-up returns the resource's own record, not a copy,
    // and that Invalid falls back to the record for None.
    EXPECT_EQ(&r.resource->GetBulletColorInfo(AttributeID::Blue), &r.resource->bulletColorInfoBlue);
    EXPECT_EQ(&r.resource->GetBulletColorInfo(AttributeID::Invalid), &r.resource->bulletColorInfoNone);
}

TEST(BulletResource, AReusedInstanceComesBackInItsTemplateColours) {
    Resource r(2);
    r.resource->SetColor(AttributeID::Purple);
    // Release comes before allocation, as in one trip through the pool. The purple hue must be
    // gone afterwards, but the alpha comes back as 1, not as the template's 0.5.
    r.resource->NotifyReleased();
    r.resource->NotifyAllocated(true);
    for (Engine::ParticleSystem* p : r.emitters) {
        const HSV hsv = ToHSV(p->main.startColor);
        EXPECT_NEAR(hsv.h, 0.5f, 1e-4f);
        EXPECT_NEAR(hsv.s, 0.4f, 1e-4f);
        EXPECT_NEAR(hsv.v, 0.8f, 1e-4f);
        EXPECT_EQ(p->main.startColor.a, 1.0f);
    }
}

TEST(BulletResource, MissingEmittersAreReportedOnceAndTheRestRecoloured) {
    // The capture must exist before the resource, because the first warning is logged while the
    // resource is being built.
    Engine::LogCapture logs;
    Resource r(3, 2);
    ASSERT_EQ(r.emitters.size(), 3u);
    EXPECT_EQ(r.resource->effectiveColoredParticles().size(), 3u);
    // Two entries are empty yet there is one warning: the report is made once per check, not once
    // per entry. The explicit call below is a second check and so adds a second warning.
    EXPECT_EQ(logs.Count(Engine::LogType::Warning), 1u);
    r.resource->CheckMissingReferences();
    EXPECT_EQ(logs.Count(Engine::LogType::Warning), 2u);
    r.resource->SetColor(AttributeID::Red);
    for (Engine::ParticleSystem* p : r.emitters) EXPECT_NEAR(ToHSV(p->main.startColor).h, 0.0f, 1e-4f);
}

TEST(BulletResource, WithoutEmittersNothingIsRecolouredNotEvenTheTrails) {
    for (const bool withList : {true, false}) {
        SCOPED_TRACE(withList);
        Resource r(0, 0, withList);
        // The fixture gives the trail a red gradient to turn to, so an unchanged gradient means
        // that SetColor stopped before reaching the trails.
        const Engine::Gradient before = r.trail->colorGradient;
        r.resource->SetColor(AttributeID::Red);
        EXPECT_EQ(r.trail->colorGradient, before);
    }
}

// --- the bullet base's resources and the explosion -------------------------------------------

class ExplosionBullet final : public Ovani::BulletExplosionBaseController {};

TEST(BulletBaseResources, TablesBySizeAndWhyAResourceIsNotMade) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Frames(2);
    battle.Do([&] {
        Engine::Scene& scene = Engine::World::Current().Get<Engine::SceneManager>().GetActiveScene();
        Engine::SceneObject* o = scene.CreateObject("Explosion");
        o->AddComponent<Engine::SphereCollider>();
        auto* b = o->AddComponent<ExplosionBullet>();
        // Three different keys make the fallback visible: a size of None has to give the middle
        // table.
        b->bulletResourceTableSmall = Engine::AssetReference("small");
        b->bulletResourceTableMiddle = Engine::AssetReference("middle");
        b->bulletResourceTableLarge = Engine::AssetReference("large");
        using Size = Ovani::BulletResourceSize;
        EXPECT_EQ(b->GetResourceTable(Size::Small).RuntimeKey(), "small");
        EXPECT_EQ(b->GetResourceTable(Size::Large).RuntimeKey(), "large");
        EXPECT_EQ(b->GetResourceTable(Size::Middle).RuntimeKey(), "middle");
        EXPECT_EQ(b->GetResourceTable(Size::None).RuntimeKey(), "middle");
        Engine::LogCapture logs;
        // Neither number is accepted as a shooter type. The call returns null and logs the raw
        // number, so each pass looks for its own message.
        for (const int shooter : {0, 5}) {
            b->ShooterType = static_cast<Ovani::BulletShooterType>(shooter);
            EXPECT_EQ(b->InstantiateResource(1, 0, false, nullptr, {}, 2), nullptr);
            EXPECT_TRUE(logs.Contains(
                "BulletBaseController: InstantiateResource: BulletResourceBaseController生成に失敗しました：BulletShooterType." +
                std::to_string(shooter) + "は存在しないタイプです。"));
        }
        b->ShooterType = Ovani::BulletShooterType::PlayerSkill;
        b->ShooterSubID = 7;
        // This shooter type is accepted, so the failure is reported with the whole look-up path:
        // type 1, sub ID 7, then the first two arguments, resource ID 3 and index 1.
        EXPECT_EQ(b->InstantiateResource(3, 1, false, nullptr, {}, 2), nullptr);
        EXPECT_TRUE(logs.Contains(
            "BulletBaseController: InstantiateResource: BulletResourceBaseController生成に失敗しました：BulletShooterType.1->ShooterSubID:7->ResourceID:3->Index:1"));
    });
}

TEST(BulletBaseResources, AnExplosionStrikesAtOnceAndLeavesJustAfterItsTime) {
    battle_test::BattleWorld battle;
    battle.Start();
    battle.Frames(2);
    ExplosionBullet* b = nullptr;
    battle.Do([&] {
        Engine::Scene& scene = Engine::World::Current().Get<Engine::SceneManager>().GetActiveScene();
        Engine::SceneObject* o = scene.CreateObject("Explosion");
        o->AddComponent<Engine::SphereCollider>();
        b = o->AddComponent<ExplosionBullet>();
        // Set before Appear, from which the explosion's time is counted.
        b->explosionDuration = 0.5f;
        b->explosionSE = static_cast<Ovani::SoundID>(0);
        b->InitResource();
        EXPECT_EQ(b->ResourceID, 1u);
        // The fade flag is up after InitResource and Appear clears it, so the two checks only hold
        // in this order.
        EXPECT_TRUE(b->FadeFlag());
        b->Appear();
        // It holds no skill phase open and strikes at once.
        EXPECT_FALSE(b->FadeFlag());
        EXPECT_TRUE(b->IsState(Ovani::ObjectState::Attack));
    });
    // The bullet may be destroyed during the later frames, which would leave the plain pointer
    // dangling. The reference turns null instead, so it is tested before the bullet is used again.
    const Engine::Ref<ExplosionBullet> ref(b);
    battle.Frames(1);
    EXPECT_TRUE(b->collider()->enabled());
    // Together with the frame above this makes 13 frames at 30 a second, just short of the 0.5 s
    // duration, so the bullet must still be attacking.
    battle.Frames(12);  // 0.43 s
    ASSERT_NE(ref.get(), nullptr);
    EXPECT_TRUE(b->IsState(Ovani::ObjectState::Attack));
    // Now 17 frames, about 0.57 s, have passed, which is beyond the duration.
    battle.Frames(4);
    // It has left: on its way out, or already gone from the field.
    EXPECT_TRUE(!ref.get() || ref->IsState(Ovani::ObjectState::DisAppear));
}

}  // namespace
