#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/InputTypes.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {

// An object a hand can take: the grip closing (past half travel) within radius selects it for that hand, the grip
// opening lets go. Listeners and the messages "OnSelectEntered" / "OnSelectExited" (the hand as an int) report it.
// While held it follows the hand (keeping the offset it had when taken).
class XRGrabInteractable : public Component {
public:
    float radius = 0.15f;  // m from the hand
    bool trackPosition = true;
    bool trackRotation = true;

    void OnEnable() override;
    void OnDisable() override;

    bool isSelected() const { return selected_; }
    XRNode interactor() const { return interactor_; }

    std::vector<std::function<void(XRNode)>> selectEntered;
    std::vector<std::function<void(XRNode)>> selectExited;

    // Called by the input system.
    void Enter(XRNode hand, const XRControllerState& pose);
    void Follow(const XRControllerState& pose);
    void Exit();

private:
    Vector3 offset_;   // in the hand's frame
    Quaternion turn_;  // the object's rotation relative to the hand
    bool selected_ = false;
    XRNode interactor_ = XRNode::RightHand;
};

}  // namespace sortie::engine
