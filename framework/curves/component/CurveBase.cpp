/*
 * Holds what the curve kinds share: storing points, notifying listeners and fitting the sample
 * count.
 */
#include "framework/curves/component/CurveBase.h"

namespace Curve {

void CurveBase::Validate() {
    if (points) DispatchValueChanged();
}

void CurveBase::SetPoints(const std::vector<Vector3>& newPoints) { points = newPoints; }

void CurveBase::DispatchValueChanged() {
    // A handler may subscribe others; they hear the next one.
    const std::vector<Handler> handlers = ValueChanged;
    for (const Handler& handler : handlers)
        if (handler) handler(*this);
}

int CurveBase::FitDividedCount(int segments) {
    // Needs segments >= 1. A count of 100 over 3 segments becomes 99, 33 each; 2 over 3 drops to 0
    // and is then raised to 3.
    if (dividedCount % segments != 0) dividedCount = (dividedCount / segments) * segments;
    if (dividedCount < segments) dividedCount = segments;
    return dividedCount / segments;
}

std::vector<Vector3> CurveBase::Corners() const {
    std::vector<Vector3> copy(*points);
    if (closed) copy.push_back((*points)[0]);
    return copy;
}

}  // namespace Curve
