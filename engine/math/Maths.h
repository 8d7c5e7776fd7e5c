#pragma once
// The one include for the engine's maths value types.
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Half.h"
#include "engine/math/Mathf.h"
#include "engine/math/MathsGeometry.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
