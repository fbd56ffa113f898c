/*
 * Pairs its own drag table with a lift table shared with another section, ready for the inherited
 * Start to broadcast.
 */
#include "game/aircraft/flightmodel/SimNACA_64A010.h"

#include "engine/core/Register.h"
#include "game/aircraft/flightmodel/SectionTables.h"

namespace sortie {

SimNACA_64A010::SimNACA_64A010() {
    Cd = section_tables::Naca64A010Drag();
    Cl = section_tables::Naca64215LiftHard();
}

}  // namespace sortie

using sortie::SimNACA_64A010;
SORTIE_REGISTER(SimNACA_64A010) {
    c.Base<sortie::SimSectionTable>();
}
