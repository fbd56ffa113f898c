#pragma once

#include <string>

#include "engine/core/Component.h"

namespace sortie {

// A fuel tank below a kit aircraft's root: internal (left, right, centre) or an external drop tank.
class SkyralisTank : public engine::Component {
public:
    enum class TankType { Internal = 0, External = 1 };
    enum class TankPosition { Left = 0, Right = 1, Center = 2 };
    enum class FuelType { JetB = 0, JetA1 = 1, JP6 = 2, JP8 = 3, AVGas100 = 4, AVGas100LL = 5, AVGas82UL = 6 };
    enum class FuelUnit { Kilogram = 0, Pounds = 1, USLiquidGallon = 2, ImperialGallon = 3 };
    enum class Mode { Static = 0, Volume = 1 };

    TankType tankType = TankType::Internal;
    TankPosition tankPosition = TankPosition::Center;
    FuelType fuelType = FuelType::JetB;
    FuelUnit fuelUnit = FuelUnit::Kilogram;
    Mode mode = Mode::Volume;
    float m_length = 1.0f, m_width = 1.0f, m_depth = 1.0f;  // m
    float m_rightTaper = 0.0f, m_leftTaper = 0.0f;          // m
    float m_volume = 0.0f;                                  // m³
    float m_density = 840.0f;                               // kg/m³
    float m_mass = 0.0f;                                    // kg
    float m_fillLevel = 100.0f;                             // percent
    float _capacity = 100.0f;                               // in fuelUnit (Static), kg (Volume)
    float _currentAmount = 0.0f;                            // kg on board
    float _actualAmount = 0.0f;                             // kg, the initial load
    bool attached = true;
    float fuelFactor = 0.0f;
    float m_topArea = 0.0f, m_bottomArea = 0.0f;  // m²

    float currentAmount() const { return _currentAmount; }

    void Initialize();
    // The content name of the tank's fuel ("JetA1", ...).
    std::string FuelTypeName() const;
    static double FuelDensity(FuelType type);  // kg/m³
    static double UnitFactor(FuelUnit unit);   // kg per unit (litres per gallon for the volumes)
};

}  // namespace sortie
