#pragma once
// The one include for the engine's maths value types.
#include "engine/AnimationCurve.h"
#include "engine/Color.h"
#include "engine/Half.h"
#include "engine/Mathf.h"
#include "engine/MathsGeometry.h"
#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/Vector.h"
