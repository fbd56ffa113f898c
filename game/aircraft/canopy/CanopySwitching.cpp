/*
 * Toggles a canopy and shows the command on its switch and status line.
 */
#include "game/aircraft/canopy/CanopySwitching.h"

#include "game/aircraft/canopy/SimAutoCanopy.h"
#include "game/interaction/Interactable_Object.h"
#include "game/interaction/StatTextManager.h"

namespace sortie::canopy {

void Operate(SimAutoCanopy* canopy, Interactable_Object* sw, int openPosition, int closePosition,
             StatTextManager* status) {
    if (canopy == nullptr) return;
    // Read before the command, since OpenCanopy changes this flag and the lines below need the
    // earlier state. A press during closing asks for a close again, which CloseCanopy ignores.
    const bool close = canopy->isCanopyOpen;
    if (close)
        canopy->CloseCanopy(false);
    else
        canopy->OpenCanopy();
    if (sw != nullptr) sw->UpdateRender(close ? closePosition : openPosition);
    if (status != nullptr) status->AddText(close ? "Closing Canopy" : "Opening Canopy");
}

}  // namespace sortie::canopy
