/*
 * Loads the section's drag and lift tables in the constructor, so that both are filled before the
 * inherited Start broadcasts them.
 */
#include "game/aircraft/flightmodel/SimHQ_2512.h"

#include "engine/core/Register.h"
#include "game/aircraft/flightmodel/SectionTables.h"

namespace sortie {

SimHQ_2512::SimHQ_2512() {
    Cd = section_tables::Hq2512Drag();
    Cl = section_tables::Hq2512Lift();
}

}  // namespace sortie

using sortie::SimHQ_2512;
SORTIE_REGISTER(SimHQ_2512) {
    c.Base<sortie::SimSectionTable>();
}
