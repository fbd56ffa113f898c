#include "game/foundation/TimedDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/net/NetClient.h"
#include "engine/net/NetworkView.h"

namespace sortie {

void TimedDestroy::Start() {
    Invoke("DestroyNow", timeOut);
}

void TimedDestroy::ApplyTime(float time) {
    CancelInvoke("DestroyNow");
    timeOut = time;
    Invoke("DestroyNow", time);
}

void TimedDestroy::DestroyNow() {
    if (detachChildren) transform()->DetachChildren();
    // A network object goes for every client; the room service refuses (and logs) a client that does not control it.
    if (auto* view = GetComponent<engine::NetworkView>(); view != nullptr && view->client() != nullptr) {
        view->client()->Destroy(gameObject());
        return;
    }
    engine::Object::Destroy(gameObject());
}

}  // namespace sortie

using sortie::TimedDestroy;
SORTIE_REGISTER(TimedDestroy) {
    c.Field("timeOut", &TimedDestroy::timeOut);
    c.Field("detachChildren", &TimedDestroy::detachChildren);
    c.Method("ApplyTime", &TimedDestroy::ApplyTime);
    c.Method("DestroyNow", &TimedDestroy::DestroyNow);
}
