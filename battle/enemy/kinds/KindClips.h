#pragma once
// The clips most kinds play for the shared states: on entering appear, move, wait, damage and
// dead, the model's clip of that name ("anm_<model>_<motion>"), the appearance and the move at
// once, the rest blended (or all at once where the kind says so); and the three getters of the
// wait, damage and dead clips. A kind names its model and overrides what it plays otherwise.
#include <cstdint>
#include <string>

#include "battle/enemy/kinds/SimpleKindBody.h"

namespace Ovani::Battle {

template <class Base>
class KindClips : public Base {
public:
    int32_t GetWaitAnimeNameHash(int32_t) const override { return Clip(waitMotion); }
    int32_t GetDamageAnimeNameHash(int32_t) const override { return Clip("damage"); }
    int32_t GetDeadAnimeNameHash(int32_t) const override { return Clip("dead"); }

protected:
    // The model whose clips it plays.
    virtual std::string ClipModel() const = 0;
    const char* waitMotion = "wait";
    // Wait, damage and dead blend over the enemy's blend time; false: all at once.
    bool blendsClips = true;

    int32_t Clip(const char* motion) const { return SimpleKindBody::MotionHash(ClipModel(), motion); }
    void PlayClip(const char* motion, float fade = 0.0f) const { SimpleKindBody::Play(*this, Clip(motion), fade); }
    float Blend() const { return blendsClips ? this->blendTime : 0.0f; }

    void InitAppear() override {
        Base::InitAppear();
        PlayClip("appear");
    }
    void InitMove() override {
        Base::InitMove();
        PlayClip("move");
    }
    void InitWait() override {
        Base::InitWait();
        PlayClip(waitMotion, Blend());
    }
    void InitDamage() override {
        Base::InitDamage();
        PlayClip("damage", Blend());
    }
    void InitDead() override {
        Base::InitDead();
        PlayClip("dead", Blend());
    }
};

}  // namespace Ovani::Battle
