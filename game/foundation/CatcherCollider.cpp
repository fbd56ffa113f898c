/*
 * Destroys whatever enters its trigger, through the network client when the object has one and
 * locally otherwise.
 */
#include "game/foundation/CatcherCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/Collider.h"

namespace sortie {

void CatcherCollider::Start() {
    Invoke("EnableCollider", 10.0f);
}

void CatcherCollider::EnableCollider() {
    // Nothing here turns the collider off first, so the delay matters only if it is set up
    // disabled.
    if (auto* trigger = GetComponent<engine::Collider>()) trigger->SetEnabled(true);
}

void CatcherCollider::OnTriggerEnter(engine::Collider* other) {
    if (other == nullptr) return;
    engine::GameObject* go = other->gameObject();
    // The view is looked for on the collider's own object, not its parents. The return keeps a
    // networked object from being destroyed a second time locally.
    if (auto* view = go->GetComponent<engine::NetworkView>(); view != nullptr && view->client() != nullptr) {
        view->client()->Destroy(go);
        return;
    }
    engine::Object::Destroy(go);
}

}  // namespace sortie

using sortie::CatcherCollider;
SORTIE_REGISTER(CatcherCollider) {
    c.Method("EnableCollider", &CatcherCollider::EnableCollider);
}
