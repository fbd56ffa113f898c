#include "game/foundation/copyTransform.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "game/foundation/TransformData.h"

namespace sortie {

namespace {

// Active transforms of a tree: the root first, then depth first, children in order.
std::vector<engine::Ref<engine::Transform>> ActiveTree(engine::Transform* root) {
    std::vector<engine::Ref<engine::Transform>> out;
    if (root == nullptr) return out;
    for (engine::Transform* t : root->GetComponentsInChildren<engine::Transform>())
        out.emplace_back(t);
    return out;
}

}  // namespace

void copyTransform::transformThis() {
    transforms01 = ActiveTree(obj01);
    transforms02 = ActiveTree(obj02);
    transLength01 = static_cast<int>(transforms01.size());
    transLength02 = static_cast<int>(transforms02.size());
    if (transLength02 < transLength01)
        engine::Debug::LogError("copyTransform: the second tree has fewer transforms than the first");
    // The second tree needs at least as many transforms; the extra ones of the first are left out.
    for (std::size_t i = 0; i < transforms01.size() && i < transforms02.size(); ++i)
        TransformData(*transforms01[i]).ApplyTo(*transforms02[i]);
}

}  // namespace sortie

using sortie::copyTransform;
SORTIE_REGISTER(copyTransform) {
    c.Field("obj01", &copyTransform::obj01);
    c.Field("obj02", &copyTransform::obj02);
    c.Field("transforms01", &copyTransform::transforms01);
    c.Field("transforms02", &copyTransform::transforms02);
    c.Field("transLength01", &copyTransform::transLength01);
    c.Field("transLength02", &copyTransform::transLength02);
    c.Method("transformThis", &copyTransform::transformThis);
}
