/*
 * Declares a stateless set of easing functions behind one public entry. EasingLerp takes a family
 * and a direction and passes the numbers on unchanged, first to the family's function and then to
 * its in, out or in-out variant. The target is a + b, so a move from 10 to 30 passes a = 10 and b
 * = 20. The duration serves as a divisor and must not be zero.
 */
#pragma once
// The easing equations: time, start, change and duration in, eased value out.
#include <cstdint>

namespace Ovani {

class EasingLerps {
public:
    // The numbers are written out, so adding a name in between does not shift the others. A value
    // outside the list is eased as Sine.
    enum class EasingLerpsType : int32_t {
        Sine = 0,
        Quad = 1,
        Cubic = 2,
        Quint = 3,
        Expo = 4,
        Circ = 5,
        Back = 6,
        Elastic = 7,
        Bounce = 8,
    };
    // A value outside the list is treated as EaseIn.
    enum class EasingInOutType : int32_t { EaseIn = 0, EaseOut = 1, EaseInOut = 2 };

    // a: start value, b: change (end minus start), lerpTotal: duration. Nothing is clamped.
    static float EasingLerp(EasingLerpsType type, EasingInOutType inOutType, float time, float a, float b,
                            float lerpTotal);

private:
    // The family functions only choose the direction; their d is EasingLerp's lerpTotal.
    static float EaseSine(EasingInOutType io, float time, float a, float b, float d);
    static float EaseQuad(EasingInOutType io, float time, float a, float b, float d);
    static float EaseCubic(EasingInOutType io, float time, float a, float b, float d);
    static float EaseQuint(EasingInOutType io, float time, float a, float b, float d);
    static float EaseExpo(EasingInOutType io, float time, float a, float b, float d);
    static float EaseCirc(EasingInOutType io, float time, float a, float b, float d);
    // Supplies the fixed s that the three Back variants expect.
    static float EaseBack(EasingInOutType io, float time, float a, float b, float d);
    static float EaseElastic(EasingInOutType io, float time, float a, float b, float d);
    static float EaseBounce(EasingInOutType io, float time, float a, float b, float d);

    // In these variants time and d must share a unit, because the curve depends on their ratio.
    static float EaseInSine(float time, float a, float b, float d);
    static float EaseOutSine(float time, float a, float b, float d);
    static float EaseInOutSine(float time, float a, float b, float d);
    static float EaseInQuad(float time, float a, float b, float d);
    static float EaseOutQuad(float time, float a, float b, float d);
    static float EaseInOutQuad(float time, float a, float b, float d);
    static float EaseInCubic(float time, float a, float b, float d);
    static float EaseOutCubic(float time, float a, float b, float d);
    static float EaseInOutCubic(float time, float a, float b, float d);
    static float EaseInQuint(float time, float a, float b, float d);
    static float EaseOutQuint(float time, float a, float b, float d);
    static float EaseInOutQuint(float time, float a, float b, float d);
    static float EaseInExpo(float time, float a, float b, float d);
    static float EaseOutExpo(float time, float a, float b, float d);
    static float EaseInOutExpo(float time, float a, float b, float d);
    static float EaseInCirc(float time, float a, float b, float d);
    static float EaseOutCirc(float time, float a, float b, float d);
    static float EaseInOutCirc(float time, float a, float b, float d);
    // s sets how far the curve swings past its ends: 0 gives the plain cubic, and larger positive
    // values swing further.
    static float EaseInBack(float time, float a, float b, float d, float s);
    static float EaseOutBack(float time, float a, float b, float d, float s);
    static float EaseInOutBack(float time, float a, float b, float d, float s);
    static float EaseInElastic(float time, float a, float b, float d);
    static float EaseOutElastic(float time, float a, float b, float d);
    static float EaseInOutElastic(float time, float a, float b, float d);
    static float EaseInBounce(float time, float a, float b, float d);
    // The other two bounce variants are computed from this one, so a change here alters all three.
    static float EaseOutBounce(float time, float a, float b, float d);
    static float EaseInOutBounce(float time, float a, float b, float d);
};

}  // namespace Ovani
