/*
 * Sends the plate tables down its own object tree and then down the tree of each surface listed in
 * extAirfoils.
 */
#include "game/aircraft/flightmodel/SimNACA_plate.h"

#include "engine/core/Register.h"
#include "game/aircraft/flightmodel/SectionTables.h"

namespace sortie {

SimNACA_plate::SimNACA_plate() {
    Cd = section_tables::PlateDrag();
    Cl = section_tables::PlateLift();
}

void SimNACA_plate::Start() {
    // Without the base call the component's own tree would get no tables.
    SimSectionTable::Start();
    for (const engine::Ref<SimAirfoil>& surface : extAirfoils)
        if (surface) SendTables(surface->gameObject());
}

}  // namespace sortie

using sortie::SimNACA_plate;
SORTIE_REGISTER(SimNACA_plate) {
    c.Base<sortie::SimSectionTable>();
    c.Field("extAirfoils", &SimNACA_plate::extAirfoils);
}
