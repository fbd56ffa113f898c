/*
 * Sets the drag table and the hard-stall lift table once, at construction, and leaves their
 * distribution to the base class.
 */
#include "game/aircraft/flightmodel/SimNACA_64215.h"

#include "engine/core/Register.h"
#include "game/aircraft/flightmodel/SectionTables.h"

namespace sortie {

SimNACA_64215::SimNACA_64215() {
    Cd = section_tables::Naca64215Drag();
    Cl = section_tables::Naca64215LiftHard();
}

}  // namespace sortie

using sortie::SimNACA_64215;
SORTIE_REGISTER(SimNACA_64215) {
    c.Base<sortie::SimSectionTable>();
}
