/*
 * A repeating named call flips one object's active state from enable until disable.
 */
#include "game/foundation/ObjectBlinking.h"

#include "engine/core/Register.h"

namespace sortie {

void ObjectBlinking::OnEnable() {
    InvokeRepeating("Blink", delay, delay);
}

void ObjectBlinking::OnDisable() {
    CancelInvoke("Blink");
}

void ObjectBlinking::Blink() {
    // While toggle is false the tick shows the object, otherwise it hides it; toggle flips even
    // with go empty.
    if (go) go->SetActive(!toggle);
    toggle = !toggle;
}

}  // namespace sortie

using sortie::ObjectBlinking;
SORTIE_REGISTER(ObjectBlinking) {
    c.Field("delay", &ObjectBlinking::delay);
    c.Field("go", &ObjectBlinking::go);
    c.Field("toggle", &ObjectBlinking::toggle);
    c.Method("Blink", &ObjectBlinking::Blink);
}
