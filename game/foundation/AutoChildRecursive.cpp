/*
 * Merges its own tree into another by name. Awake walks everything below parentTransform, Collect
 * pairs each node with the own part of the same name, and only then are the pairs moved. The list
 * is just working storage between those two passes.
 */
#include "game/foundation/AutoChildRecursive.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"

namespace sortie {

void AutoChildRecursive::Awake() {
    t = transform();
    if (!parentTransform) return;
    // Pairs first, moves after: moving while walking would change the trees being walked.
    for (engine::Transform* child : parentTransform->children())
        Collect(child);
    // Pairs already in the list before Awake are moved too. If two target nodes share a name, both
    // pair with the same part, and the later pair decides where it ends up.
    for (const TwoTransforms& pair : list) {
        if (!pair.myTransform || !pair.targetParent) continue;
        pair.myTransform->SetParent(pair.targetParent, true);
        if (zeroOutLocalEulerAngle) pair.myTransform->SetLocalEulerAngles(engine::Vector3::zero());
        if (zeroOutLocalPosition) pair.myTransform->SetLocalPosition(engine::Vector3::zero());
    }
    list.clear();
}

// Visits the node before its children, so pairs for outer nodes come first in the list.
void AutoChildRecursive::Collect(engine::Transform* node) {
    engine::Transform* found = FindOwn(t, node->gameObject()->name);
    // A part cannot go under itself or under one of its own children.
    if (found != nullptr && !node->IsChildOf(found)) list.push_back({found, node});
    for (engine::Transform* child : node->children())
        Collect(child);
}

// Depth-first search that includes the starting transform itself, so a node named like the root
// would claim the whole own tree. The first match wins when names repeat.
engine::Transform* AutoChildRecursive::FindOwn(engine::Transform* from, const std::string& name) const {
    if (from == nullptr) return nullptr;
    if (from->gameObject()->name == name) return from;
    for (engine::Transform* child : from->children())
        if (engine::Transform* found = FindOwn(child, name)) return found;
    return nullptr;
}

}  // namespace sortie

using sortie::AutoChildRecursive;
SORTIE_RECORD_AS(AutoChildRecursive::TwoTransforms, "AutoChildRecursive.TwoTransforms") {
    c.Field("myTransform", &AutoChildRecursive::TwoTransforms::myTransform);
    c.Field("targetParent", &AutoChildRecursive::TwoTransforms::targetParent);
}
SORTIE_REGISTER(AutoChildRecursive) {
    c.Field("parentTransform", &AutoChildRecursive::parentTransform);
    c.Field("zeroOutLocalPosition", &AutoChildRecursive::zeroOutLocalPosition);
    c.Field("zeroOutLocalEulerAngle", &AutoChildRecursive::zeroOutLocalEulerAngle);
    c.Field("list", &AutoChildRecursive::list);
    c.Field("t", &AutoChildRecursive::t);
}
