/*
 * Selects the section's drag and lift data on construction; sending them to the surfaces is left
 * to the inherited Start.
 */
#include "game/aircraft/flightmodel/SimNACA_TsAGI_S12.h"

#include "engine/core/Register.h"
#include "game/aircraft/flightmodel/SectionTables.h"

namespace sortie {

SimNACA_TsAGI_S12::SimNACA_TsAGI_S12() {
    Cd = section_tables::TsagiS12Drag();
    Cl = section_tables::TsagiS12Lift();
}

}  // namespace sortie

using sortie::SimNACA_TsAGI_S12;
SORTIE_REGISTER(SimNACA_TsAGI_S12) {
    c.Base<sortie::SimSectionTable>();
}
