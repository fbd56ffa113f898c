#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace sortie {

class VR_Grabable;

// A cockpit lever worked by a VR hand: while its grab point is held it reports where the point is, in the lever's
// frame, and how it is turned; the VR stick input makes flight commands of that.
class VR_GenericLever : public engine::Component {
public:
    static inline bool mainGunControlGrabbed = false;
    static inline bool secondGunControlGrabbed = false;

    engine::Ref<VR_Grabable> grabPoint;
    bool _resetToZeroWhenRelease = true;
    engine::Vector3 OutputPosition;  // the grab point in the lever's frame, m
    engine::Vector3 OutputAngles;    // the grab point's turn relative to the lever, degrees 0..360
    bool isMainGunControl = false;
    bool isSecondaryGunControl = false;
    engine::Vector3 grabPointOrgLocalPos;
    engine::Vector3 grabPointOrgLocalAngles;

    void Start() override;
    void Update() override;

    void OnSelectEntered() {}
    void OnSelectExited();
};

}  // namespace sortie
