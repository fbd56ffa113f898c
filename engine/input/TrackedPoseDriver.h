#pragma once

#include "engine/core/Component.h"
#include "engine/input/InputTypes.h"

namespace sortie::engine {

// Puts its object where a tracked device is, relative to its parent (the headset rig): every frame, while the
// device is tracked, before the other scripts' Update read the pose. An untracked device leaves the pose alone.
class TrackedPoseDriver : public Component {
public:
    XRNode device = XRNode::RightHand;
    bool trackPosition = true;
    bool trackRotation = true;

    void Update() override;
    void FixedUpdate() override;

private:
    void Apply();
};

}  // namespace sortie::engine
