/*
 * The constructor loads the drag and hard-stall lift tables, and Awake picks the lift again from
 * the easy-flight setting.
 */
#include "game/aircraft/flightmodel/SimNACA_64215_right.h"

#include "engine/core/Register.h"
#include "game/aircraft/flightmodel/SectionTables.h"
#include "game/foundation/GlobalInput.h"

namespace sortie {

SimNACA_64215_right::SimNACA_64215_right() {
    Cd = section_tables::Naca64215Drag();
    Cl = section_tables::Naca64215LiftHard();
}

void SimNACA_64215_right::Awake() {
    // Read once, ahead of the broadcast in Start; a later change of the setting is not picked up.
    Cl = GlobalInput::easyFlightModel ? section_tables::Naca64215LiftEasy() : section_tables::Naca64215LiftHard();
}

}  // namespace sortie

using sortie::SimNACA_64215_right;
SORTIE_REGISTER(SimNACA_64215_right) {
    c.Base<sortie::SimSectionTable>();
}
