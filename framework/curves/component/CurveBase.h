#pragma once
// Editor-set curves that turn control points into a polyline of sample points. Every kind keeps
// its points, adjusts the requested sample count to fit its segments and writes it back.
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/math/Vector.h"

namespace Curve {

using Engine::Vector3;

// A refused input; the message says which.
class CurveError : public std::runtime_error {
public:
    explicit CurveError(const std::string& message) : std::runtime_error(message) {}
};

namespace Messages {
inline constexpr const char* kNotEnoughPoints = "必要な数の点が設定されていません。";
inline constexpr const char* kBadDegree = "次数の設定が相応しくありません。";
inline constexpr const char* kThreeOrMorePoints = "点は3つ以上指定する必要があります。";
inline constexpr const char* kHandlesDoNotFit = "点とハンドルの数が相応しくありません。";
inline constexpr const char* kHandleCountDoesNotFit = "点の数とハンドルの数が相応しくありません。";
inline constexpr const char* kVectorCountDiffers = "点とベクトルの数が一致しません。";
inline constexpr const char* kWeightCountDiffers = "点と重みの数が違います。";
inline constexpr const char* kHandleWeightCountDiffers = "ハンドルと重みの数に違いがあります。";
inline constexpr const char* kDegree2NeedsThree = "2次の場合は点の数が3つである必要があります。";
inline constexpr const char* kDegree3NeedsFour = "3次の場合は点の数が4つである必要があります。";
inline constexpr const char* kKnotsOutOfOrder = "ノットの値が前後のノットより小さい、もしくは大きくなっています。";
inline constexpr const char* kNotSupported = "サポートされていません。knots及びweightsを直接操作する必要があります。";
}  // namespace Messages

// At most one curve component sits on one scene object.
class CurveBase : public Engine::Component {
public:
    using Handler = std::function<void(CurveBase& sender)>;

    CurveBase() = default;

    // Raised after a validation.
    std::vector<Handler> ValueChanged;

    bool closed = false;
    int dividedCount = 100;

    // Runs when a setting is changed in the editor.
    virtual void Validate();
    virtual void SetPoints(const std::vector<Vector3>& points);
    virtual std::vector<Vector3> Evaluate() = 0;

    void DispatchValueChanged();
    const std::optional<std::vector<Vector3>>& Points() const { return points; }

protected:
    // Cuts the curve into `segments` pieces with the same number of samples each: adjusts and
    // writes back dividedCount, and returns the samples per segment.
    int FitDividedCount(int segments);
    // k samples of each of `segments` pieces, at u = 0, 1/k, ..., then the end (u = 1) of the
    // last piece. sample(segment, u) gives a point.
    template <class Sample>
    std::vector<Vector3> SampleSegments(int segments, int k, const Sample& sample) const {
        std::vector<Vector3> result;
        result.reserve(static_cast<size_t>(dividedCount) + 1);
        const float step = 1.0f / static_cast<float>(k);
        for (int s = 0; s < segments; ++s)
            for (int j = 0; j < k; ++j) result.push_back(sample(s, j * step));
        result.push_back(sample(segments - 1, 1.0f));
        return result;
    }
    // One sample a segment: the points themselves, the first again at the end when closed.
    std::vector<Vector3> Corners() const;

    std::optional<std::vector<Vector3>> points;
};

}  // namespace Curve
