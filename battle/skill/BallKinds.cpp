/*
 * Holds two constant tables, each built on its first use and handed out by reference: which ball
 * objects a ball skill makes, and how those objects are built. They are tied by object ID: a
 * special ball named in a skill row has a kind with the same ID, whose builder makes the scene
 * object. The builders are one template that differs in the controller it puts on the normal
 * ball's body. A new special ball therefore needs an object ID, a place in a row and a kind; a row
 * without its kind names a ball that this table cannot build.
 */
#include "battle/skill/BallKinds.h"

#include "battle/field/BallNormalController.h"
#include "battle/skill/BallAliceBallController.h"
#include "battle/skill/BallMultiBallController.h"
#include "battle/skill/BallMeteoController.h"
#include "battle/skill/BallOptionController.h"
#include "battle/skill/BallPlasmaBallController.h"
#include "battle/skill/BallSuperBallController.h"
#include "battle/skill/BallCuttingIronSwordController.h"
#include "battle/skill/BallNapalmBallController.h"
#include "battle/skill/BallWeaverWallController.h"
#include "battle/skill/BallBomberBallController.h"
#include "battle/skill/BallLifeConsumptionBallController.h"
#include "battle/skill/BallRepeatedlyHitController.h"
#include "battle/skill/BallTimeIncreaseController.h"
#include "battle/skill/BallExpandingBallController.h"
#include "battle/skill/BallPoisonFloorController.h"
#include "battle/skill/BallPoisonRuptureController.h"
#include "battle/skill/BallSwingPowerController.h"
#include "battle/skill/BallWallHitSpreadBulletController.h"
#include "engine/scene/SceneObject.h"

namespace Ovani::BallKinds {

using Framework::Utility::ObjectPool::PoolType;
using namespace BallObjectIDs;

namespace {

// The normal ball's body under the kind's own controller.
template <class TBall>
Engine::SceneObject* Build(Engine::Scene& scene) {
    // The body has to exist first, as the controller is added to its root object. The caller gets
    // that root back, and nothing here keeps a pointer to it.
    Engine::SceneObject* root = BallNormalController::BuildBody(scene);
    // TBall is the one thing that differs between the kinds, so &Build<TBall> gives each table
    // line its own function with the same signature and no captured state.
    root->AddComponent<TBall>();
    return root;
}

}  // namespace

// The place of an object inside a row is its ball index, so the order within the braces matters.
// In the MultiBall row the parent is index 0, the ball the special shot makes, and the child is
// index 1; swapped, the shot would start with a child.
const std::vector<BallSkillRow>& Rows() {
    // The bare names come from BallObjectIDs through the using directive above, while those
    // written with ObjectIDs:: are the field's own. The static is built once, on the first call.
    static const std::vector<BallSkillRow> rows = {
        {BallSkillIDs::Normal, {ObjectIDs::Ball_Normal}},
        {BallSkillIDs::AliceBall, {Ball_AliceBall}},
        {BallSkillIDs::MultiBall, {Ball_Multi_Parent, Ball_Multi_Child}},
        {BallSkillIDs::PlasmaBall, {Ball_PlasmaBall}},
        {BallSkillIDs::NapalmBall, {ObjectIDs::Ball_NapalmBall}},
        {BallSkillIDs::BomberBall, {Ball_BomberBall}},
        {BallSkillIDs::Meteo, {ObjectIDs::Ball_Meteo}},
        {BallSkillIDs::RepeatedlyHit, {Ball_RepeatedlyHit}},
        {BallSkillIDs::CuttingIronSword, {ObjectIDs::Ball_CuttingIronSword}},
        {BallSkillIDs::Option, {Ball_Option}},
        {BallSkillIDs::LifeConsumptionBall, {Ball_LifeConsumptionBall}},
        {BallSkillIDs::AdrenalineRushBall, {Ball_AdrenalineRushBall}},
        {BallSkillIDs::PoisonFloor, {Ball_PoisonFloor}},
        {BallSkillIDs::PoisonRupture, {Ball_PoisonRupture}},
        {BallSkillIDs::SuperBall, {Ball_SuperBall}},
        {BallSkillIDs::SwingPower, {Ball_SwingPower}},
        {BallSkillIDs::TimeIncrease, {Ball_TimeIncrease}},
        {BallSkillIDs::WeaverWall, {ObjectIDs::Ball_WeaverWall}},
        {BallSkillIDs::ExpandingBall, {Ball_ExpandingBall}},
        {BallSkillIDs::WallHitSpreadBullet, {Ball_WallHitSpreadBullet}},
    };
    return rows;
}

// Ball_Normal stands in the rows but has no line here; every other object of the rows has one. The
// lines do not follow ID order (198 comes before 126), so find a kind by its ID and not by its
// position.
const std::vector<ObjectKind>& Kinds() {
    static const std::vector<ObjectKind> kinds = [] {
        // The adrenaline-rush controller and the multi-ball child have no header of their own;
        // they come with the life-consumption and multi-ball headers.
        std::vector<ObjectKind> k = {
            {Ball_AliceBall, ObjectTypeID::Ball, "ball/aliceball", &Build<BallAliceBallController>, PoolType::Temporary},
            {Ball_Multi_Parent, ObjectTypeID::Ball, "ball/multiball_parent", &Build<BallMultiBallParentController>,
             PoolType::Temporary},
            {Ball_Multi_Child, ObjectTypeID::Ball, "ball/multiball_child", &Build<BallMultiBallChildController>,
             PoolType::Temporary},
            {Ball_SuperBall, ObjectTypeID::Ball, "ball/superball", &Build<BallSuperBallController>, PoolType::Temporary},
            {Ball_PlasmaBall, ObjectTypeID::Ball, "ball/plasmaball", &Build<BallPlasmaBallController>, PoolType::Temporary},
            {Ball_Option, ObjectTypeID::Ball, "ball/option", &Build<BallOptionController>, PoolType::Temporary},
            {ObjectIDs::Ball_Meteo, ObjectTypeID::Ball, "ball/meteo", &Build<BallMeteoController>, PoolType::Temporary},
            {ObjectIDs::Ball_NapalmBall, ObjectTypeID::Ball, "ball/napalmball", &Build<BallNapalmBallController>, PoolType::Temporary},
            {ObjectIDs::Ball_CuttingIronSword, ObjectTypeID::Ball, "ball/cuttingironsword", &Build<BallCuttingIronSwordController>,
             PoolType::Temporary},
            {ObjectIDs::Ball_WeaverWall, ObjectTypeID::Ball, "ball/weaverwall", &Build<BallWeaverWallController>, PoolType::Temporary},
            {Ball_BomberBall, ObjectTypeID::Ball, "ball/bomberball", &Build<BallBomberBallController>, PoolType::Temporary},
            {Ball_RepeatedlyHit, ObjectTypeID::Ball, "ball/repeatedlyhit", &Build<BallRepeatedlyHitController>, PoolType::Temporary},
            {Ball_LifeConsumptionBall, ObjectTypeID::Ball, "ball/lifeconsumptionball", &Build<BallLifeConsumptionBallController>,
             PoolType::Temporary},
            {Ball_AdrenalineRushBall, ObjectTypeID::Ball, "ball/adrenalinerushball", &Build<BallAdrenalineRushBallController>,
             PoolType::Temporary},
            {Ball_TimeIncrease, ObjectTypeID::Ball, "ball/timeincrease", &Build<BallTimeIncreaseController>, PoolType::Temporary},
            {Ball_PoisonFloor, ObjectTypeID::Ball, "ball/poisonfloor", &Build<BallPoisonFloorController>, PoolType::Temporary},
            {Ball_PoisonRupture, ObjectTypeID::Ball, "ball/poisonrupture", &Build<BallPoisonRuptureController>, PoolType::Temporary},
            {Ball_SwingPower, ObjectTypeID::Ball, "ball/swingpower", &Build<BallSwingPowerController>, PoolType::Temporary},
            {Ball_WallHitSpreadBullet, ObjectTypeID::Ball, "ball/wallhitspreadbullet", &Build<BallWallHitSpreadBulletController>,
             PoolType::Temporary},
            {Ball_ExpandingBall, ObjectTypeID::Ball, "ball/expandingball", &Build<BallExpandingBallController>, PoolType::Temporary},
        };
        return k;
    }();
    return kinds;
}

}  // namespace Ovani::BallKinds
