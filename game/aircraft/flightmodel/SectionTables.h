#pragma once

// The section tables of the own flight model: lift and drag coefficients of seven sections, 47 entries each from
// -23 to +23 degrees. They are constants of the program, made once and shared by every surface that uses them.

#include "game/aircraft/flightmodel/SimAirfoil.h"

namespace sortie::section_tables {

const SectionTableRef& Naca2412Lift();
const SectionTableRef& Naca2412Drag();
const SectionTableRef& Naca64215LiftHard();  // "Cl_Hard": also the 64A010's lift
const SectionTableRef& Naca64215LiftEasy();  // "Cl_Easy"
const SectionTableRef& Naca64215Drag();
const SectionTableRef& Naca64A010Drag();
const SectionTableRef& PlateLift();
const SectionTableRef& PlateDrag();
const SectionTableRef& TsagiS12Lift();
const SectionTableRef& TsagiS12Drag();
const SectionTableRef& Hq2512Lift();
const SectionTableRef& Hq2512Drag();

}  // namespace sortie::section_tables
