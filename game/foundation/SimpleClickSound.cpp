/*
 * At start, hooks one shared callback to whichever of button and toggle the object has.
 */
#include "game/foundation/SimpleClickSound.h"

#include "engine/core/Register.h"
#include "engine/ui/Widgets.h"

namespace sortie {

void SimpleClickSound::Start() {
    // The listeners may outlive this component, so they hold a reference that is tested at each
    // click.
    engine::Ref<SimpleClickSound> self(this);
    auto report = [self] {
        if (self) self->SendMessageUpwards("PlaySound", {}, engine::SendMessageOptions::RequireReceiver);
    };
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener(report);
    // Fires on switching either way; the new value is dropped.
    if (auto* toggle = GetComponent<engine::Toggle>()) toggle->onValueChanged.AddListener([report](bool) { report(); });
}

}  // namespace sortie

using sortie::SimpleClickSound;
SORTIE_REGISTER(SimpleClickSound) {}
