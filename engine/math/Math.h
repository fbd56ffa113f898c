#pragma once

// The whole maths module in one include.
#include "engine/math/AnimationCurve.h"
#include "engine/math/Bits.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
