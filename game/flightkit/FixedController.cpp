/*
 * Assembles a fixed-wing aircraft from the components on its object and drives them from two
 * loops. Initialization finds the parts, gives them their links back to the controller and clears
 * allOk when something needed is absent, after which both loops do nothing. The physics loop runs
 * wheels, core, flight computer, fuselage, wings and engines in that order, so pilot or computer
 * inputs held in the controller reach the surfaces before their forces are worked out. The frame
 * loop handles fuel, actuators, pilot input, throttle and the summed figures such as thrust and
 * fuel flow. The commands for engines, boost, flaps, slats and spoilers pass requests on to the
 * parts.
 */
#include "game/flightkit/FixedController.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/flightkit/FixedComputer.h"
#include "game/flightkit/MathBase.h"
#include "game/flightkit/SkyralisActuator.h"
#include "game/flightkit/SkyralisAerofoil.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/flightkit/SkyralisTank.h"
#include "game/flightkit/SkyralisTurbofan.h"
#include "game/flightkit/SkyralisWheels.h"

namespace sortie {

namespace {
// Wraps raw component pointers in references and keeps their order, which matters because the
// first tank and the first fan later stand for the whole group.
template <class T>
std::vector<engine::Ref<T>> Refs(const std::vector<T*>& list) {
    return {list.begin(), list.end()};
}

// The enum's numeric value indexes the table, so the names must stay in the enum's order. A value
// outside 0 to 9 reads as "Custom".
const char* ActuatorKind(SkyralisActuator::ActuatorType t) {
    static const char* const names[] = {"LandingGear", "Canopy",         "SpeedBrake", "SwingWings", "EngineNozzle",
                                        "Door",        "ControlSurface", "Custom",     "LiftSystem", "GunCover"};
    const auto i = static_cast<int>(t);
    return i >= 0 && i < 10 ? names[i] : "Custom";
}

// Heating value of each fuel, MJ/kg.
double HeatingValue(const Controller& c) {
    // Engine types other than piston read the jet table. A fuel value outside its table gives 0
    // instead of reading past the end.
    if (c.m_engineType == Controller::EngineType::Piston) {
        static const double gas[] = {42.8, 43.5, 43.6};
        const auto i = static_cast<int>(c.gasFuelType);
        return i >= 0 && i < 3 ? gas[i] : 0.0;
    }
    static const double jet[] = {42.8, 43.5, 43.02, 43.28};
    const auto i = static_cast<int>(c.jetFuelType);
    return i >= 0 && i < 4 ? jet[i] : 0.0;
}

// Brings an angle in degrees into -180 to 180. fmod keeps the sign and leaves less than one full
// turn, so a single correction is enough: 270 becomes -90, -200 becomes 160, and 540 becomes 180.
// Both 180 and -180 are left as they are, so the two ends are not merged.
double Fold(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d > 180.0) d -= 360.0;
    if (d < -180.0) d += 360.0;
    return d;
}
}  // namespace

void FixedController::Start() {
    Initialize();
}

void FixedController::FixedUpdate() {
    ComputeFixedUpdate();
}

void FixedController::Update() {
    ComputeUpdate();
}

// Logs the reason and clears allOk, but does not stop the caller, which has to return or test
// allOk itself. The reason is joined straight onto the object's name, so it must bring its own
// separator, as the leading dots do.
void FixedController::Fail(const std::string& reason, bool aircraftPrefix) {
    engine::Debug::LogError(std::string("Prerequisites not met on ") + (aircraftPrefix ? "Aircraft " : "") +
                            gameObject()->name + reason);
    allOk = false;
}

// Sets up the parts common to the aircraft's systems. Each part gets its link back to this
// controller before its own Initialize is called, and the core is initialized ahead of the
// computer and the wheels. An early return leaves the later parts uninitialized, with allOk false.
void FixedController::InitializeBase() {
    m_rigidbody = GetComponent<engine::Rigidbody>();
    m_controller = this;
    m_flcs = GetComponentInChildren<Computer>();
    m_core = GetComponentInChildren<SkyralisCore>();
    m_wheels = GetComponentInChildren<SkyralisWheels>();
    m_fuelTanks = Refs(GetComponentsInChildren<SkyralisTank>());
    m_actuators = Refs(GetComponentsInChildren<SkyralisActuator>());
    basePosition = transform()->position();
    baseRotation = transform()->rotation();
    m_name = gameObject()->name;

    // Sets allOk from the two parts nothing can run without; the checks that follow can only clear
    // it. The two tests below are separate, so an aircraft missing both gets both messages.
    allOk = m_core && m_rigidbody;
    if (!m_rigidbody) Fail(".... rigidbody not assigned", false);
    if (!m_core) Fail(".... control module not assigned", false);
    if (!allOk) return;

    // Starts the yaw command at the heading the aircraft is placed with, in the -180 to 180 range:
    // a placed heading of 270 is stored as -90.
    if (m_flcs) m_flcs->m_commands.m_commandYawAngle = Fold(transform()->eulerAngles().y);
    m_input._controller = this;
    m_input.Initialize();
    m_core->controller = this;
    m_core->Initialize();
    if (m_flcs) {
        m_flcs->controller = this;
        m_flcs->Initialize();
    }
    if (m_wheels) {
        m_wheels->aircraft = m_rigidbody;
        m_wheels->controller = this;
        m_wheels->Initialize();
    }
    // Other engine types need no tank and skip the fuel check. A failed check returns before the
    // actuators are set up, so none of the actuator references below is assigned.
    if (m_engineType == EngineType::Jet || m_engineType == EngineType::Piston) {
        InitializeFuel();
        if (!allOk) return;
    }
    for (const auto& ref : m_actuators) {
        SkyralisActuator* a = ref.get();
        if (a == nullptr) continue;
        // An actuator that is already initialized is not set up a second time, yet it is still
        // logged and given its role below.
        if (a->initialized)
            engine::Debug::LogWarning("Actuator for " + a->gameObject()->name + " is still in evaluation mode.");
        else
            a->Initialize();
        engine::Debug::Log(std::string("Actuator available: ") + ActuatorKind(a->actuatorType));
        // Keeps a direct reference for the kinds that have a role of their own. With two actuators
        // of one kind the later in the list wins. The remaining kinds get no reference here and
        // are still stepped through m_actuators each frame.
        switch (a->actuatorType) {
            case SkyralisActuator::ActuatorType::LandingGear:
                gearActuator = a;
                break;
            case SkyralisActuator::ActuatorType::Canopy:
                canopyActuator = a;
                break;
            case SkyralisActuator::ActuatorType::SpeedBrake:
                speedBrakeActuator = a;
                break;
            case SkyralisActuator::ActuatorType::SwingWings:
                wingActuator = a;
                break;
            case SkyralisActuator::ActuatorType::LiftSystem:
                liftSystem = a;
                break;
            case SkyralisActuator::ActuatorType::GunCover:
                gunActuator = a;
                break;
            default:
                break;
        }
    }
}

// Accepts the fuel setup only if there is a tank and the first tank's fuel name equals the
// controller's. The tanks are initialized before the fuel system that takes them over.
void FixedController::InitializeFuel() {
    if (m_fuelTanks.empty() || !m_fuelTanks.front()) {
        Fail(".... no fuel tank attached to the aircraft");
        return;
    }
    const std::string mine = FuelTypeName();
    const std::string tank = m_fuelTanks.front()->FuelTypeName();
    if (mine != tank) {
        const char* middle = m_engineType == EngineType::Piston ? ") not a match with tank fuel ("
                                                                : ") not a match with loaded tank fuel (";
        Fail(".... fuel selected on controller (" + mine + middle + tank + ")");
        return;
    }
    // Converts MJ/kg to kJ/kg: a heating value of 42.8 is stored as 42800.
    combustionEnergy = static_cast<float>(1000.0 * HeatingValue(*this));
    for (const auto& t : m_fuelTanks)
        if (t) t->Initialize();
    m_fuelSystem.fuelTanks = m_fuelTanks;
    m_fuelSystem.controller = this;
    m_fuelSystem.Initialize();
}

// Reports the first unmet requirement and no more, since the tests form one chain; fixing one may
// bring up the next. It never sets allOk back to true, so a failure from InitializeBase stands.
void FixedController::CheckPrerequisites() {
    const bool jet = m_engineType == EngineType::Jet;
    if (m_wings.empty())
        Fail(".... aerofoil System not assigned");
    else if (!m_fuselage._leftWing || !m_fuselage._rightWing)
        Fail(".... fuselage components missing");
    else if (!m_computer)
        Fail(".... flight computer not connected to aircraft");
    else if (jet && jetType == JetType::Turbojet && m_jets.empty())
        Fail(".... Selected engine is Turbojet but you don't have any Turbojet engines connected");
    else if (jet && jetType == JetType::Turboprop && m_props.empty())
        Fail(".... Selected engine is Turboprop but you don't have any Turboprop engines connected");
    else if (jet && jetType == JetType::Turbofan && m_fans.empty())
        Fail(".... Selected engine is Turbofan but you don't have any Turbofan engines connected");
    else if (m_engineType == EngineType::Piston)
        Fail(".... Selected engine is Piston but you don't have any Piston engines connected");
}

// Runs the shared setup first, because the wings and fans are handed the core it finds. The lists
// are gathered before CheckPrerequisites, which tests whether they are empty. Nothing inside the
// allOk block runs after a failure, so m_computer can be used there without a null test.
void FixedController::Initialize() {
    InitializeBase();
    m_aircraft = this;
    m_computer = GetComponentInChildren<FixedComputer>();
    m_wings = Refs(GetComponentsInChildren<SkyralisAerofoil>());
    m_fans = Refs(GetComponentsInChildren<SkyralisTurbofan>());
    CheckPrerequisites();
    if (allOk) {
        m_computer->m_aircraft = this;
        for (const auto& ref : m_wings) {
            SkyralisAerofoil* w = ref.get();
            if (w == nullptr) continue;
            w->_aircraft = this;
            w->_core = m_core;
            w->Initialize();
            // Tail and other surfaces are initialized like the rest but stop here: only main wings
            // may supply the flap, slat and spoiler readings shown for the aircraft. If several
            // wings have an active device, the last one becomes the reference.
            if (w->m_foilType != SkyralisAerofoil::AerofoilType::Wing) continue;
            if (w->flapState == SkyralisAerofoil::ControlState::Active) {
                m_flapWing = w;
                // The last flap step is taken as the limit, so steps of 0, 10 and 20 give 20, and
                // a wing without steps gives 0.
                m_flapLimit = w->m_flapSteps.empty() ? 0.0f : static_cast<float>(w->m_flapSteps.back());
            }
            if (w->slatState == SkyralisAerofoil::ControlState::Active) m_slatWing = w;
            if (w->spoilerState == SkyralisAerofoil::ControlState::Active) {
                m_spoilerWing = w;
                m_spoilerLimit = static_cast<float>(w->sp_positiveLimit);
            }
        }
        // The wings analyse their cells as they are set up, so the fuselage takes their geometry afterwards.
        if (m_core) {
            m_fuselage._aircraft = this;
            m_fuselage.Initialize();
        }
        if (jetType == JetType::Turbofan) {
            for (const auto& ref : m_fans) {
                SkyralisTurbofan* fan = ref.get();
                if (fan == nullptr) continue;
                fan->controller = this;
                fan->computer = m_core;
                fan->Initialize();
            }
        }
    }
    // Reached even when the checks failed. isInitialized then becomes true while allOk stays
    // false, which is why the loops test both.
    FinishInitialization();
}

void FixedController::FinishInitialization() {
    // An internally controlled aircraft waits for its pilot to board.
    isControllable = m_controlType == ControlType::External;
    isInitialized = true;
}

// Turns the force gathered since the last step into load factors, clears the totals, then steps
// wheels, core and computer.
void FixedController::BaseFixedUpdate() {
    if (!allOk || !isInitialized) return;
    // Each reference is read once for its uses here.
    engine::Rigidbody* body = m_rigidbody.get();
    SkyralisCore* core = m_core.get();
    if (core != nullptr && body != nullptr) {
        // Dividing by weight gives the load along each axis in g: with a mass of 10000 and g of
        // 9.81 the weight is 98100, so a force.y of 196200 gives 2. A zero weight would make the
        // quotient infinite or NaN, hence the FiniteOr0 around each one.
        const double weight = core->m_atmosphere.g * body->mass;
        core->m_Ax = FiniteOr0(force.x / weight);
        core->m_Ay = FiniteOr0(force.y / weight);
        core->m_Az = FiniteOr0(force.z / weight);
    }
    // Must follow the load factors above, which read these totals, and precede the step's work, so
    // that one step's forces are not counted again in the next.
    force = moment = engine::Vector3::zero();
    _fixedTimestep = engine::Time::fixedDeltaTime();
    // The wheels run ahead of the control test, so an aircraft waiting for its pilot still has
    // working wheels while its core and computer stand idle.
    if (SkyralisWheels* wheels = m_wheels.get()) wheels->ComputeFixedUpdate();
    if (!isControllable) return;
    if (core != nullptr) core->Compute(_fixedTimestep);
    if (Computer* flcs = m_flcs.get()) flcs->Compute(_fixedTimestep);
}

void FixedController::ComputeFixedUpdate() {
    // Core before computer (it reads the new state), computer before the surfaces. The computer hands the
    // controller what it worked out in the previous step (augmented and autonomous modes), so its outputs act on
    // the surfaces one physics step later whatever the frame rate.
    BaseFixedUpdate();
    // Repeated because the return inside BaseFixedUpdate leaves only that function.
    if (!allOk || !isInitialized) return;
    // The body's motion once for all surfaces (their controls and the forces pushed in the step do not move it
    // within the step), and their forces summed in the body's frame for one push. Its world centre of mass is the
    // one the fuselage's and the engines' pushes would work out again.
    engine::Rigidbody* body = m_rigidbody.get();
    SkyralisCore* core = m_core.get();
    // The shared flow needs body and core, and is read only while the surfaces are going to be
    // computed.
    const bool flowRead = isControllable && body != nullptr && core != nullptr;
    const SkyralisAerofoil::AirframeFlow flow =
        flowRead ? SkyralisAerofoil::ReadFlow(body, core) : SkyralisAerofoil::AirframeFlow{};
    const engine::Vector3 centre = flow.worldCentre.ToVector3();
    // Points at the local above, so it is good for this call only. It is null when no flow was
    // read or keepStepWork is off.
    const engine::Vector3* centreAtHand = flowRead && SkyralisCore::keepStepWork ? &centre : nullptr;
    if (isControllable) {
        m_fuselage.Compute();
        // The centre belongs to this controller's body, so it is handed over only when the part is
        // tied to this same controller. The fans below are tested in the same way.
        m_fuselage.ApplyForces(m_fuselage._aircraft.get() == this ? centreAtHand : nullptr);
        // Comes after the computer has run and before the wings compute, so the surfaces work with
        // the inputs held at this point of the step.
        HandInputsToWings();
        // With a shared flow the wings add to one sum, and nothing from that sum reaches the body
        // until Push after the last wing. Without it each wing computes from its own readings.
        if (flowRead) {
            SkyralisAerofoil::AirframeLoads loads;
            for (const auto& ref : m_wings)
                if (SkyralisAerofoil* w = ref.get()) w->Compute(_fixedTimestep, flow, &loads);
            loads.Push(flow);
        } else {
            for (const auto& ref : m_wings)
                if (SkyralisAerofoil* w = ref.get()) w->Compute(_fixedTimestep);
        }
    }
    // Outside the control test, so the engines keep computing when control is given up.
    for (const auto& ref : m_fans)
        if (SkyralisTurbofan* fan = ref.get())
            fan->Compute(_fixedTimestep, fan->controller.get() == this ? centreAtHand : nullptr);
}

// Frame work that goes on without a pilot: fuel, wheels and actuators. Only the input step depends
// on isControllable.
void FixedController::BaseUpdate() {
    if (!allOk || !isInitialized) return;
    // The frame's length first: the fuel system draws the engines' flow over it.
    _timestep = engine::Time::deltaTime();
    m_fuelSystem.Compute();
    // Each reference is read once for its uses here.
    if (SkyralisWheels* wheels = m_wheels.get()) wheels->ComputeUpdate();
    const float frame = _timestep;
    for (const auto& ref : m_actuators)
        if (SkyralisActuator* a = ref.get()) a->Compute(frame);
    if (isControllable) m_input.Compute(_timestep);
    // The gear state changes only when the actuator reports one of its end states; while the gear
    // is travelling the previous state stands.
    if (const SkyralisActuator* gear = gearActuator.get()) {
        if (gear->actuatorState == SkyralisActuator::ActuatorState::Engaged) m_gearState = GearState::Down;
        if (gear->actuatorState == SkyralisActuator::ActuatorState::Disengaged) m_gearState = GearState::Up;
    }
}

// Pilot input is read in BaseUpdate first, so the throttle handed to the engines here is the
// current frame's.
void FixedController::ComputeUpdate() {
    BaseUpdate();
    if (!allOk || !isInitialized || !isControllable) return;
    UpdateComponentInputs();
    ComputeData();
    for (const auto& ref : m_fans)
        if (SkyralisTurbofan* fan = ref.get()) fan->SlowCompute();
}

void FixedController::UpdateComponentInputs() {
    if (!allOk) return;
    // The floor is written back to the fields, so later readers also see 0.01 for a closed lever,
    // never 0.
    _throttleInput = std::max(_throttleInput, 0.01f);
    _propPitchInput = std::max(_propPitchInput, 0.01f);
    _mixtureInput = std::max(_mixtureInput, 0.01f);
    // The surfaces take their inputs in the physics step (HandInputsToWings); the engines spool in the frame step.
    const float throttle = _throttleInput;
    for (const auto& ref : m_fans)
        if (SkyralisTurbofan* fan = ref.get()) fan->core.controlInput = throttle;
}

// Copies the controller's inputs and trims to the surfaces, with slat and flap commands added only
// when the computer is in augmented mode.
void FixedController::HandInputsToWings() {
    FixedComputer* flcs = m_computer.get();
    const bool augmented = flcs != nullptr && flcs->m_mode == Computer::Mode::Augmented;
    // What every surface takes, read and turned into its kind once for all of them.
    const double pitch = _pitchInput, roll = _rollInput, yaw = _yawInput;
    const double pitchTrim = _pitchTrimInput, pitchTrimFlipped = -_pitchTrimInput;
    const double rollTrim = _rollTrimInput, rollTrimFlipped = -_rollTrimInput, yawTrim = _yawTrimInput;
    const bool slats = augmented && flcs->m_autoSlat == FixedComputer::ControlState::Active;
    const double slatCommand = slats ? flcs->m_commandAugmentation.m_slatCommand : 0.0;
    // Custom stands for "leave the flaps alone": outside augmented mode it makes the flag below
    // false, so each surface keeps the flap command it last had. The slat command is left in the
    // same way when slats is false.
    const FixedComputer::ControlMode flapMode = augmented ? flcs->m_flapControl : FixedComputer::ControlMode::Custom;
    const bool flaps =
        flapMode == FixedComputer::ControlMode::Manual || flapMode == FixedComputer::ControlMode::Automatic;
    // Manual mode hands over 0, which clears a command left from automatic mode; only Automatic
    // passes the computed one.
    const double flapCommand =
        flapMode == FixedComputer::ControlMode::Automatic ? flcs->m_commandAugmentation.m_flapCommand : 0.0;
    for (const auto& ref : m_wings) {
        SkyralisAerofoil* w = ref.get();
        if (w == nullptr) continue;
        w->m_pitchInput = pitch;
        w->m_rollInput = roll;
        w->m_yawInput = yaw;
        const bool left = w->m_position == SkyralisAerofoil::Position::Left;
        // Elevons take pitch trim with opposite signs on the two sides: a trim of 0.2 gives 0.2 on
        // the left and -0.2 on the right. Other surfaces get 0.2 on both. Roll trim is mirrored
        // for all surfaces.
        if (w->surfaceType == SkyralisAerofoil::SurfaceType::Elevon)
            w->m_pitchTrimInput = left ? pitchTrim : pitchTrimFlipped;
        else
            w->m_pitchTrimInput = pitchTrim;
        w->m_rollTrimInput = left ? rollTrim : rollTrimFlipped;
        w->m_yawTrimInput = yawTrim;
        if (slats) w->_commandSlatMovement = slatCommand;
        if (flaps) w->_flcsFlapCommand = flapCommand;
    }
}

// Refreshes the figures for the whole aircraft once per frame from the parts' latest state.
void FixedController::ComputeData() {
    // Each reference is read once for its uses here.
    m_wowForce = 0.0f;
    // Thrust and flow are summed over the fans below, so both must start from zero each frame.
    fuelFlow = 0.0f;
    if (engine::Rigidbody* body = m_rigidbody.get()) {
        const FixedComputer* computer = m_computer.get();
        const double kias = computer != nullptr ? computer->m_KIAS : 0.0;
        // Below 50 knots the damping is 0.05; from there on it is 4 on the ground and 0.1 in the
        // air. Without a computer the speed counts as 0, which gives 0.05.
        body->angularDrag = kias < 50.0 ? 0.05f : m_grounded ? 4.0f : 0.1f;
    }
    if (jetType == JetType::Turbofan && !m_fans.empty()) {
        m_engineCount = static_cast<int>(m_fans.size());
        // The first fan alone supplies the power state and level, while thrust and fuel flow are
        // added up over the running fans.
        if (const SkyralisTurbofan* first = m_fans.front().get()) {
            m_powerState = first->core.active;
            m_powerLevel = first->core.coreFactor;
        }
        for (const auto& ref : m_fans) {
            const SkyralisTurbofan* fan = ref.get();
            if (fan == nullptr || !fan->core.active) continue;
            m_wowForce += fan->engineThrust;
            fuelFlow += fan->mf;
        }
    }
    if (const SkyralisAerofoil* w = m_flapWing.get()) m_flapDeflection = static_cast<float>(w->m_flapDeflection);
    if (const SkyralisAerofoil* w = m_slatWing.get()) m_slatDeflection = static_cast<float>(w->m_slatDeflection);
    if (const SkyralisAerofoil* w = m_spoilerWing.get())
        m_spoilerDeflection = static_cast<float>(w->m_spoilerDeflection);
    // The fuselage takes the complement of the actuator's level: 0.25 gives 0.75. Gear that is not
    // retractable leaves m_gearNorm untouched.
    if (const SkyralisActuator* gear = gearActuator.get(); gear != nullptr && m_gearMode == GearMode::Retractable)
        m_fuselage.m_gearNorm = 1.0 - gear->currentActuationLevel;
}

// Starting needs control of the aircraft; shutting down below does not, so the engines can be
// stopped after control is released.
void FixedController::TurnOnEngines() {
    if (!isControllable || m_engineType != EngineType::Jet || jetType != JetType::Turbofan) return;
    for (const auto& fan : m_fans)
        if (fan && !fan->core.active) fan->core.StartEngine();
}

void FixedController::TurnOffEngines() {
    if (m_engineType != EngineType::Jet || jetType != JetType::Turbofan) return;
    for (const auto& fan : m_fans)
        if (fan && fan->core.active) fan->core.ShutDownEngine();
}

void FixedController::EngageBoost() {
    if (!isControllable || m_engineType != EngineType::Jet) return;
    for (const auto& fan : m_fans) {
        // Fans already in reheat are passed over. Of the others, only a running fan fitted with an
        // afterburning system is lit.
        if (!fan || fan->core.afterburnerOperative) continue;
        if (fan->reheatSystem == SkyralisTurbofan::ReheatSystem::Afterburning && fan->core.active)
            fan->core.afterburnerOperative = true;
    }
    boostRunning = true;
    m_boostState = BoostState::Active;
}

void FixedController::DisEngageBoost() {
    if (m_fans.empty()) return;
    for (const auto& fan : m_fans)
        if (fan) fan->DisEngageAfterburner();
    boostRunning = false;
    m_boostState = BoostState::Off;
}

// The request goes to each surface in the list, tail included; whether a surface responds is
// decided in its own call, and the same holds for slats and spoilers.
void FixedController::LowerFlaps() {
    for (const auto& w : m_wings)
        if (w) w->LowerFlap();
}

void FixedController::RaiseFlaps() {
    // The surface steps only when it is a controllable main wing with flaps, and never below notch 0.
    for (const auto& w : m_wings)
        if (w) w->RaiseFlap();
}

void FixedController::ToggleSlatState() {
    for (const auto& w : m_wings)
        if (w) w->ActuateSlat();
}

void FixedController::ToggleSpoilerState() {
    for (const auto& w : m_wings)
        if (w) w->ActuateSpoiler();
}

}  // namespace sortie

// Each name is a string separate from the member pointer beside it, so renaming a member does not
// rename its entry. m_gearNorm is not listed; ComputeData works it out at run time for retractable
// gear.
SORTIE_RECORD_AS(sortie::FixedController::Fuselage, "FixedController::Fuselage") {
    using F = sortie::FixedController::Fuselage;
    c.Field("_rightWing", &F::_rightWing);
    c.Field("_leftWing", &F::_leftWing);
    c.Field("m_referenceLength", &F::m_referenceLength);
    c.Field("m_forwardLength", &F::m_forwardLength);
    c.Field("m_rearLength", &F::m_rearLength);
    c.Field("m_meanDiameter", &F::m_meanDiameter);
    c.Field("Clβ", &F::Clβ);
    c.Field("CYβ", &F::CYβ);
    c.Field("Cnβ", &F::Cnβ);
}

// Lists the fields and commands this class adds to those of its Controller base. The methods are
// registered by name, so a caller using a name depends on these strings staying the same.
SORTIE_REGISTER_AS(sortie::FixedController, "FixedController") {
    using F = sortie::FixedController;
    c.Base<sortie::Controller>();
    c.Field("jetType", &F::jetType);
    c.Field("m_fuselage", &F::m_fuselage);
    c.Method("TurnOnEngines", &F::TurnOnEngines);
    c.Method("TurnOffEngines", &F::TurnOffEngines);
    c.Method("EngageBoost", &F::EngageBoost);
    c.Method("DisEngageBoost", &F::DisEngageBoost);
    c.Method("RaiseFlaps", &F::RaiseFlaps);
    c.Method("LowerFlaps", &F::LowerFlaps);
    c.Method("ToggleSlatState", &F::ToggleSlatState);
    c.Method("ToggleSpoilerState", &F::ToggleSpoilerState);
}
