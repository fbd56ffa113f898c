#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

// Carries a camera chain with the aircraft: copies the world pose of a tagged mount point, once per physics step
// (delayMode) or once per rendered frame.
class CameraMountScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> mountPoint;
    std::string mountPointTag = "CamMount1";
    bool delayMode = true;
    engine::Ref<engine::Transform> t;
    engine::Ref<engine::Transform> t_end;  // the mount point's transform

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;

    // Copies only the mount point's rotation.
    void mount_rot();
    bool hasMountPoint() const { return static_cast<bool>(t_end); }

private:
    void TakePose();
    bool Find();
};

}  // namespace sortie
