#include "game/interaction/cameras/CameraMountScript.h"

#include "engine/core/Register.h"
#include "engine/core/World.h"

namespace sortie {

void CameraMountScript::Awake() {
    t = transform();
    if (mountPoint && !t_end) t_end = mountPoint->transform();
}

void CameraMountScript::FixedUpdate() {
    if (delayMode) TakePose();
}

void CameraMountScript::Update() {
    if (!delayMode) TakePose();
}

bool CameraMountScript::Find() {
    if (mountPoint) {
        if (!t_end) t_end = mountPoint->transform();
        return true;
    }
    t_end = nullptr;
    if (mountPointTag.empty()) return false;
    // The aircraft this rig belongs to first: another aircraft built from the same prefab carries a mount point of
    // the same tag, and the scene-wide search could find that one.
    engine::GameObject* found = nullptr;
    for (engine::Transform* tr : transform()->root()->gameObject()->GetComponentsInChildren<engine::Transform>()) {
        if (tr->gameObject()->CompareTag(mountPointTag)) {
            found = tr->gameObject();
            break;
        }
    }
    if (found == nullptr) found = world().FindWithTag(mountPointTag);
    if (found == nullptr) return false;
    mountPoint = found;
    t_end = found->transform();
    return false;  // the copy starts with the next call
}

void CameraMountScript::TakePose() {
    if (!Find() || !t_end) return;
    engine::Vector3 position;
    engine::Quaternion rotation;
    t_end->ReadWorldPose(position, rotation);  // one walk up the mount point's chain for both
    transform()->SetPositionAndRotation(position, rotation);
}

void CameraMountScript::mount_rot() {
    if (!Find() || !t_end) return;
    transform()->SetRotation(t_end->rotation());
}

}  // namespace sortie

using sortie::CameraMountScript;
SORTIE_REGISTER(CameraMountScript) {
    c.Field("mountPoint", &CameraMountScript::mountPoint);
    c.Field("mountPointTag", &CameraMountScript::mountPointTag);
    c.Field("delayMode", &CameraMountScript::delayMode);
    c.Field("t", &CameraMountScript::t);
    c.Field("t_end", &CameraMountScript::t_end);
    c.Method("mount_rot", &CameraMountScript::mount_rot);
}
