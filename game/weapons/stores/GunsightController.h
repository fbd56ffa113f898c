#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

// The marker on a station's sight object; the sight goes when the pilot ejects or the aircraft is lost.
class GunsightController : public engine::Component {
public:
    engine::Ref<engine::Transform> tGunAim;  // the aim marker of this sight

    void PilotEjected() { Hide(); }
    void PlayerDestroyed() { Hide(); }
    void Explode() { Hide(); }
    void ActiveGunsight() {}  // a lead sight announces itself; nothing to do

private:
    void Hide();
};

}  // namespace sortie
