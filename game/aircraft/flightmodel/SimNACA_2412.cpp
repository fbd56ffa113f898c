/*
 * Fills the inherited Cd and Cl at construction; the base class then hands them to the surfaces
 * when it starts.
 */
#include "game/aircraft/flightmodel/SimNACA_2412.h"

#include "engine/core/Register.h"
#include "game/aircraft/flightmodel/SectionTables.h"

namespace sortie {

SimNACA_2412::SimNACA_2412() {
    Cd = section_tables::Naca2412Drag();
    Cl = section_tables::Naca2412Lift();
}

}  // namespace sortie

using sortie::SimNACA_2412;
SORTIE_REGISTER(SimNACA_2412) {
    c.Base<sortie::SimSectionTable>();
}
