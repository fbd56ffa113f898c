#pragma once

// A part of a player aircraft whose local rotation the owner streams (a turret, a stick, a head): on a copy it
// turns smoothly toward the received angles while it is seen, jumps to them when it comes into view, and hands
// its angles to its mirror parts.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace sortie {

class TransformRotationSyncTarget : public engine::Component {
public:
    engine::Ref<engine::Transform> symmetryTransform;                     // mirror part, copies this part's angles
    std::vector<engine::Ref<engine::Transform>> extraSymmetryTransforms;  // further mirror parts
    bool symmetryInvertMovement = false;                                  // mirror parts take the negated angles
    float smoothFactor = 4.0f;                                            // interpolation rate, per s
    bool limitAngles = false;                                             // clamp received angles
    engine::Vector3 max_limit_angles;                                     // upper clamp per axis, degrees
    engine::Vector3 min_limit_angles;                                     // lower clamp per axis, degrees
    bool isRemote = false;                                                // set by the reader: a copy's part
    engine::Vector3 output;                                               // clamped target angles, degrees
    engine::Vector3 input;                                                // received angles, degrees
    engine::Ref<engine::Renderer> myRenderer;                             // visibility test; unset: the part's own
    engine::Ref<engine::Transform> t;                                     // the part's transform

    void Start() override;
    void Update() override;
    void OnBecameVisible() override;

    // AI aircraft do not stream part rotations: the component goes.
    void SetAIAircraft();

    void ClampStep();

private:
    void ApplyToMirrors();
};

}  // namespace sortie
