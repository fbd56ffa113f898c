/*
 * Works out how many kilograms a tank starts with, from either its dimensions or a stated
 * capacity, using the density and unit tables here. Initialize sets _actualAmount and
 * _currentAmount equal; the fuel system then changes only the current amount and takes the other
 * as the tank's full mark.
 */
#include "game/flightkit/SkyralisTank.h"

#include "engine/core/Register.h"

namespace sortie {

// Densities in kg/m³; 840 answers for a value outside the listed types.
double SkyralisTank::FuelDensity(FuelType type) {
    switch (type) {
        case FuelType::JetB:
            return 781.0;
        case FuelType::JetA1:
            return 790.0;
        case FuelType::JP6:
            return 810.0;
        case FuelType::JP8:
            return 804.0;
        case FuelType::AVGas100:
            return 721.0;
        case FuelType::AVGas100LL:
            return 769.0;
        case FuelType::AVGas82UL:
            return 730.0;
    }
    return 840.0;
}

// The result has two meanings: kilograms per unit for the weights, litres per unit for the
// gallons. Initialize therefore handles the two kinds separately.
double SkyralisTank::UnitFactor(FuelUnit unit) {
    switch (unit) {
        case FuelUnit::Kilogram:
            return 1.0;
        case FuelUnit::Pounds:
            return 0.4535147547721863;
        case FuelUnit::USLiquidGallon:
            return 3.785409927368164;
        case FuelUnit::ImperialGallon:
            return 4.546090126037598;
    }
    return 1.0;
}

// The enum's value indexes the table, so the names must stay in the enum's order; a value out of
// range gives an empty name.
std::string SkyralisTank::FuelTypeName() const {
    static const char* const names[] = {"JetB", "JetA1", "JP6", "JP8", "AVGas100", "AVGas100LL", "AVGas82UL"};
    const auto i = static_cast<int>(fuelType);
    return i >= 0 && i < 7 ? names[i] : "";
}

void SkyralisTank::Initialize() {
    const double density = FuelDensity(fuelType);
    const double unit = UnitFactor(fuelUnit);
    m_density = static_cast<float>(density);
    if (mode == Mode::Volume) {
        // Depth times the mean of the two end areas: a depth of 2 with areas 3 and 5 gives 8.
        m_volume = m_depth * (m_topArea + m_bottomArea) * 0.5f;
        m_mass = _capacity = static_cast<float>(m_volume * density * m_fillLevel / 100.0);
        _actualAmount = static_cast<float>(m_mass * unit);
    } else {
        const double a = _capacity * unit;
        if (fuelUnit == FuelUnit::Kilogram || fuelUnit == FuelUnit::Pounds) {
            _actualAmount = static_cast<float>(a * m_fillLevel / 100.0);
        } else {
            // Litres to cubic metres, to match the density: 1000 US gallons are about 3.785 m³,
            // which as JetB at a 50 percent fill is about 1478 kg.
            m_volume = static_cast<float>(a * 0.001);
            m_mass = static_cast<float>(m_volume * density * m_fillLevel / 100.0);
            _actualAmount = m_mass;
        }
    }
    // The fill level is already in _actualAmount, so a refill stops at the starting load, even for
    // a tank set up partly filled.
    _currentAmount = _actualAmount;
}

}  // namespace sortie

SORTIE_REGISTER_AS(sortie::SkyralisTank, "SkyralisTank") {
    using T = sortie::SkyralisTank;
    c.Field("tankType", &T::tankType);
    c.Field("tankPosition", &T::tankPosition);
    c.Field("fuelType", &T::fuelType);
    c.Field("fuelUnit", &T::fuelUnit);
    c.Field("mode", &T::mode);
    c.Field("m_length", &T::m_length);
    c.Field("m_width", &T::m_width);
    c.Field("m_depth", &T::m_depth);
    c.Field("m_rightTaper", &T::m_rightTaper);
    c.Field("m_leftTaper", &T::m_leftTaper);
    c.Field("m_fillLevel", &T::m_fillLevel);
    c.Field("_capacity", &T::_capacity);
    c.Field("attached", &T::attached);
    c.Field("m_topArea", &T::m_topArea);
    c.Field("m_bottomArea", &T::m_bottomArea);
}
