#include "game/flightkit/SkyralisAerofoil.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

#include <emmintrin.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/flightkit/AerofoilDesign.h"
#include "game/flightkit/Controller.h"
#include "game/flightkit/Handler.h"
#include "game/flightkit/MathBase.h"
#include "game/flightkit/SkinDragShare.h"
#include "game/flightkit/SkyralisActuator.h"
#include "game/flightkit/SkyralisCore.h"
#include "game/flightkit/Transformation.h"
#include "game/flightkit/VectorLanes.h"

namespace sortie {

namespace {
using engine::Vector3;
constexpr double kRad = std::numbers::pi / 180.0;
constexpr double kDeg = 180.0 / std::numbers::pi;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

const char* FoilTypeName(SkyralisAerofoil::AerofoilType t) {
    static const char* const names[] = {"Wing", "Stabilizer", "Canard", "Balance", "Stabilator"};
    const auto i = static_cast<int>(t);
    return i >= 0 && i < 5 ? names[i] : "Surface";
}

double MoveTowards(double current, double target, double maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

double Roughness(SkyralisAerofoil::SurfaceFinish f) {
    switch (f) {
        case SkyralisAerofoil::SurfaceFinish::SmoothPaint:
            return 2.08;
        case SkyralisAerofoil::SurfaceFinish::PolishedMetal:
            return 0.5;
        case SkyralisAerofoil::SurfaceFinish::ProductionSheetMetal:
            return 1.33;
        case SkyralisAerofoil::SurfaceFinish::MoldedComposite:
            return 0.17;
        case SkyralisAerofoil::SurfaceFinish::PaintedAluminium:
            return 3.33;
    }
    return 3.33;
}

double Sample(const engine::AnimationCurve& curve, double x) {
    return curve.Evaluate(static_cast<float>(x));
}

// The same from a segment the reader keeps. Inline: the cell loop reads up to six curves per cell, most of them in
// the segment kept, which takes fewer instructions than the call.
[[gnu::always_inline]] inline double Sample(const engine::AnimationCurve& curve, double x, std::uint8_t& segment) {
    return curve.Evaluate(static_cast<float>(x), segment);
}

// Equal bit for bit, so both evaluate to the same values everywhere.
bool SameCurve(const engine::AnimationCurve& a, const engine::AnimationCurve& b) {
    const auto& x = a.keys();
    const auto& y = b.keys();
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const engine::Keyframe& p, const engine::Keyframe& q) {
        return std::bit_cast<std::uint32_t>(p.time) == std::bit_cast<std::uint32_t>(q.time) &&
               std::bit_cast<std::uint32_t>(p.value) == std::bit_cast<std::uint32_t>(q.value);
    });
}

// The same Mach columns and curves, bit for bit.
bool SameTable(const Superfoil::Table& a, const Superfoil::Table& b) {
    return std::equal(
               a.mach.begin(), a.mach.end(), b.mach.begin(), b.mach.end(),
               [](float p, float q) { return std::bit_cast<std::uint32_t>(p) == std::bit_cast<std::uint32_t>(q); }) &&
           std::equal(a.curves.begin(), a.curves.end(), b.curves.begin(), b.curves.end(), SameCurve);
}

using Foil = SkyralisAerofoil;

// A model's current local pose becomes its rest, with the axis it turns about.
void Rest(const engine::Ref<engine::Transform>& model, Foil::ModelAxis a, Foil::ModelDirection d,
          engine::Quaternion& rotation, Vector3& axis, Vector3* position = nullptr) {
    axis = Foil::ModelAxisVector(a, d);
    if (const engine::Transform* t = model.get()) {
        rotation = t->localRotation();
        if (position != nullptr) *position = t->localPosition();
    }
}

// The rest rotation, then turned about the model's own axis; a missing model is skipped.
void Turn(const engine::Ref<engine::Transform>& model, const engine::Quaternion& rest, const Vector3& axis,
          double degrees) {
    if (engine::Transform* t = model.get())
        t->SetLocalRotation(rest * engine::Quaternion::AngleAxis(static_cast<float>(degrees), axis));
}

// An actuator driven to a share of its travel (0..1); a missing one is skipped.
void Drive(const engine::Ref<SkyralisActuator>& actuator, double share) {
    if (SkyralisActuator* a = actuator.get())
        a->targetActuationLevel = static_cast<float>(std::clamp(FiniteOr0(share), 0.0, 1.0));
}

// Fraction of the commanded deflection that the actuator's torque holds at a speed. An empty curve (no torque
// data) reads 0 and would lock the surface, so it counts as full effectiveness.
double Efficiency(const engine::AnimationCurve& curve, double speed) {
    return curve.length() == 0 ? 1.0 : Sample(curve, speed) * 0.01;
}

// Exact comparisons for the frame cache (the engine's == allows a small difference).
static_assert(sizeof(Vector3) == 3 * sizeof(float));
static_assert(offsetof(SkyralisAerofoil::Cell, m_trailing_tipLocal) -
                  offsetof(SkyralisAerofoil::Cell, m_leading_rootLocal) ==
              3 * sizeof(Vector3));
// A cell's four corners lie one after another from its root leading corner. Compared byte for byte, as three
// 16-byte blocks.
static_assert(sizeof(Vector3[4]) == 3 * sizeof(__m128i));
bool SameCorners(const Vector3 (&kept)[4], const SkyralisAerofoil::Cell& cell) {
    const auto* a = reinterpret_cast<const __m128i*>(kept);
    const auto* b = reinterpret_cast<const __m128i*>(&cell.m_leading_rootLocal);
    const __m128i first = _mm_cmpeq_epi8(_mm_loadu_si128(a), _mm_loadu_si128(b));
    const __m128i second = _mm_cmpeq_epi8(_mm_loadu_si128(a + 1), _mm_loadu_si128(b + 1));
    const __m128i third = _mm_cmpeq_epi8(_mm_loadu_si128(a + 2), _mm_loadu_si128(b + 2));
    return _mm_movemask_epi8(_mm_and_si128(_mm_and_si128(first, second), third)) == 0xFFFF;
}

// A new mark of a surface's frame geometry, never one another surface holds (see _geometry).
std::uint32_t NextGeometry() {
    static std::atomic<std::uint32_t> count{0};
    return count.fetch_add(1, std::memory_order_relaxed) + 1;
}

bool Same(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

bool Same(const engine::Quaternion& a, const engine::Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}
}  // namespace

void SkyralisAerofoil::Initialize() {
    const char* reason = !_aircraft     ? "....Aircraft controller not assigned"
                         : !_core       ? "....Core system not assigned"
                         : !rootAirfoil ? "....Root airfoil has not been assigned"
                         : !tipAirfoil  ? "....Tip airfoil has not been assigned"
                                        : nullptr;
    if (reason != nullptr) {
        engine::Debug::LogError(std::string("Prerequisites not met on ") + FoilTypeName(m_foilType) + " " +
                                gameObject()->name + reason);
        allOk = false;
        return;
    }
    allOk = true;
    m_stallAngle = std::min({90.0, rootAirfoil->stallAngle, tipAirfoil->stallAngle});
    if (m_stallAngle == 0.0) m_stallAngle = 15.0;
    const bool controllable = controlState == ControlType::Controllable;
    if (controllable && flapState == ControlState::Active && flapType != FlapType::Flaperon &&
        flapType != FlapType::Flapevon) {
        if (m_flapSteps.size() < 2) {
            m_flapSteps = {0.0, 30.0};
            f_positiveLimit = 30.0;
            f_negativeLimit = 0.0;
        } else {
            f_positiveLimit = m_flapSteps.back();
            f_negativeLimit = m_flapSteps.front();
        }
    }
    if (controllable) RestModels();
    if (controllable && m_foilType != AerofoilType::Balance)
        AerofoilDesign::PlotControlCurves(*this, m_foilType == AerofoilType::Wing && slatState == ControlState::Active);
    AnalyseStructure();
    // No design editor here: the cells are analysed from the transform when the aircraft is loaded.
    AerofoilDesign::AnalyseAtLoad(*this);
    effectivenessPlot = AerofoilDesign::PlotControlEffectiveness();
    k = Roughness(surfaceFinish);
    if (controllable && m_foilType == AerofoilType::Wing) CreateTravelSounds();
}

Vector3 SkyralisAerofoil::ModelAxisVector(ModelAxis axis, ModelDirection direction) {
    Vector3 v;
    switch (axis) {
        case ModelAxis::X:
            v = Vector3::right();
            break;
        case ModelAxis::Y:
            v = Vector3::up();
            break;
        case ModelAxis::Z:
            v = Vector3::forward();
            break;
    }
    return direction == ModelDirection::CCW ? -v : v;
}

void SkyralisAerofoil::RestModels() {
    if (surfaceType != SurfaceType::Inactive) {
        Rest(_primaryControlModel, _primaryDeflectionAxis, _primaryDeflectionDirection, _primaryControlRotation,
             _primaryControlAxis);
        Rest(_supportControlModel, _supportDeflectionAxis, _supportDeflectionDirection, _supportControlRotation,
             _supportControlAxis);
    }
    // Flaperons and flapevons turn their flap models too, so those keep a rest pose whatever the flap type.
    if (flapState == ControlState::Active) {
        Rest(_primaryFlapModel, _primaryFlapDeflectionAxis, _primaryFlapDeflectionDirection, _primaryFlapRotation,
             _primaryFlapAxis);
        Rest(_supportFlapModel, _supportFlapDeflectionAxis, _supportFlapDeflectionDirection, _supportFlapRotation,
             _supportFlapAxis);
    }
    if (slatState == ControlState::Active) {
        Rest(_primarySlatModel, _primarySlatDeflectionAxis, _primarySlatDeflectionDirection, _primarySlatRotation,
             _primarySlatAxis, &_primarySlatPosition);
        Rest(_supportSlatModel, _supportSlatDeflectionAxis, _supportSlatDeflectionDirection, _supportSlatRotation,
             _supportSlatAxis, &_supportSlatPosition);
    }
    if (spoilerState == ControlState::Active) {
        Rest(_primarySpoilerModel, _primarySpoilerDeflectionAxis, _primarySpoilerDeflectionDirection,
             _primarySpoilerRotation, _primarySpoilerAxis);
        Rest(_supportSpoilerModel, _supportSpoilerDeflectionAxis, _supportSpoilerDeflectionDirection,
             _supportSpoilerRotation, _supportSpoilerAxis);
    }
}

void SkyralisAerofoil::CreateTravelSounds() {
    // Each only for its clip; nothing in the flight loop plays them.
    auto source = [this](const engine::AudioClipRef& clip, const char* name, bool loop,
                         engine::Ref<engine::AudioSource>& into) {
        engine::AudioSource* made = nullptr;
        if (clip && Handler::SetupSoundSource(transform(), clip, name, 80.0f, loop, false, made)) {
            made->volume = 1.0f;
            into = made;
        }
    };
    if (flapState == ControlState::Active) {
        source(_flapClamp, "_flap_clamp", false, _flapClampSource);
        source(_flapLoop, "_flap_loop", true, _flapLoopSource);
    }
    if (slatState == ControlState::Active) {
        source(_slatClamp, "_slat_clamp", false, _slatClampSource);
        source(_slatLoop, "_slat_loop", true, _slatLoopSource);
    }
}

void SkyralisAerofoil::Compute(float dt) {
    if (!allOk) return;
    AnalyseControls(dt);
    AnalyseForces();
}

void SkyralisAerofoil::Compute(float dt, const AirframeFlow& flow, AirframeLoads* loads) {
    if (!allOk) return;
    AnalyseControls(dt);
    AnalyseForces(flow, loads);
}

void SkyralisAerofoil::AirframeLoads::Push(const AirframeFlow& flow) const {
    if (!any) return;
    flow.body->AddForce(flow.bodyRotation * force);
    flow.body->AddTorque(flow.bodyRotation * torque);
}

void SkyralisAerofoil::AnalyseControls(float dt) {
    if (controlState != ControlType::Controllable) return;
    const double V = _core ? _core->V : 0.0;
    const double s = m_section;
    const double pitch = m_pitchInput, roll = m_rollInput, yaw = m_yawInput;
    // The pitch as a mirrored surface takes it: the transform's scale is read only by the surfaces that mix pitch
    // into yaw or roll.
    const auto mirroredPitch = [&] { return transform()->localScale().x < 0.0f ? -pitch : pitch; };
    const bool canard = m_foilType == AerofoilType::Canard;

    if (surfaceType != SurfaceType::Inactive) {
        double base = 0.0, trim = 0.0;
        switch (surfaceType) {
            case SurfaceType::Elevator:
                base = canard ? -pitch : pitch;
                trim = canard ? -m_pitchTrimInput : m_pitchTrimInput;
                if (stabilatorType == StabilatorType::Coupled && std::abs(pitch + m_pitchTrimInput) < 0.4) {
                    const double coupled = roll * s * stabilatorCouplingPercentage / 100.0;
                    if (m_foilType == AerofoilType::Stabilator) base = pitch + coupled;
                    if (canard) base = coupled - pitch;
                }
                break;
            case SurfaceType::Rudder:
                base = yaw * s;
                trim = -m_yawTrimInput;
                break;
            case SurfaceType::Aileron:
                base = roll * s;
                trim = m_rollTrimInput;
                break;
            case SurfaceType::Ruddervator:
                base = yaw * s + mirroredPitch();
                trim = m_pitchTrimInput * s - m_yawTrimInput;
                break;
            case SurfaceType::Elevon:
                base = roll * s + mirroredPitch();
                trim = m_rollTrimInput + m_pitchTrimInput * s;
                break;
            case SurfaceType::Inactive:
                break;
        }
        _baseInput = std::clamp(base, -1.0, 1.0);
        _trimInput = std::clamp(trim, -1.0, 1.0);
        const bool symmetric = deflectionType == DeflectionType::Symmetric;
        m_baseDeflection = _baseInput * (symmetric || _baseInput > 0.0 ? c_positiveLimit : c_negativeLimit);
        const bool trims = trimState == TrimState::Available;
        _trimDeflection = trims ? _positiveTrimLimit * _trimInput : 0.0;
        _trimTabDeflection = trims ? _positiveTrimTabLimit * _trimInput : 0.0;
        _controlActuatorDeflection = std::clamp(m_baseDeflection + _trimDeflection,
                                                symmetric ? -c_positiveLimit : -c_negativeLimit, c_positiveLimit) +
                                     droopDeflection;
        // The curve is keyed in knots and read with metres per second; without one the control is not limited.
        _currentControlEffectiveness = Efficiency(_controlEfficiencyCurve, V);
        if (std::isfinite(_currentControlEffectiveness))
            _controlActuatorDeflection *= std::clamp(_currentControlEffectiveness, 0.0, 1.0);
        m_controlDeflection = MoveTowards(m_controlDeflection, _controlActuatorDeflection, _controlActuationSpeed * dt);
        Turn(_primaryControlModel, _primaryControlRotation, _primaryControlAxis, m_controlDeflection);
        Turn(_supportControlModel, _supportControlRotation, _supportControlAxis, m_controlDeflection);
    }
    if (m_foilType != AerofoilType::Wing) return;

    if (flapState == ControlState::Active && !m_flapSteps.empty()) {
        // A notch index from outside is brought back to the nearest notch.
        m_currentFlapStep = std::clamp(m_currentFlapStep, 0, static_cast<int>(m_flapSteps.size()) - 1);
        const double notch = m_flapSteps[static_cast<std::size_t>(m_currentFlapStep)];
        _baseFlapDeflection = MoveTowards(_baseFlapDeflection, notch, _flapActuationSpeed * 0.2 * dt);
        const double r = roll * s;
        _baseFlaperonDeflection = r * (r > 0.0 ? f_negativeLimit : f_positiveLimit);
        const double m = r + (_aircraft ? _aircraft->pitchInput() : 0.0f);
        _baseFlapevonDeflection = m * (m > 0.0 ? f_negativeLimit : f_positiveLimit);
        double target = _baseFlapDeflection + _flcsFlapCommand;
        if (flapType == FlapType::Flaperon) target += _baseFlaperonDeflection;
        if (flapType == FlapType::Flapevon) target += _baseFlapevonDeflection;
        target = std::min(target, m_flapSteps.back());
        _currentFlapEffectiveness = Efficiency(_flapEfficiencyCurve, V);
        if (std::isfinite(_currentFlapEffectiveness)) target *= std::clamp(_currentFlapEffectiveness, 0.0, 1.0);
        _flapActuatorDeflection = target;
        m_flapDeflection = MoveTowards(m_flapDeflection, _flapActuatorDeflection, _flapActuationSpeed * dt);
        if (flapModelType == ModelType::Internal) {
            Turn(_primaryFlapModel, _primaryFlapRotation, _primaryFlapAxis, m_flapDeflection);
            Turn(_supportFlapModel, _supportFlapRotation, _supportFlapAxis, m_flapDeflection);
        } else if (flapModelType == ModelType::Actuator) {
            Drive(m_flapActuator, std::abs(m_flapDeflection) / f_positiveLimit);
        }
    }
    if (slatState == ControlState::Active) {
        const double command = std::min(_commandSlatMovement, _slatMovementLimit);
        if (slatMovement == SlatMovement::Deflection)
            m_slatDeflection = MoveTowards(m_slatDeflection, command, _slatActuationSpeed * dt);
        else
            m_slatDeflection += (command - m_slatDeflection) * std::clamp(_slatActuationSpeed * dt, 0.0, 1.0);
        if (slatModelType == ModelType::Internal && slatMovement == SlatMovement::Deflection) {
            Turn(_primarySlatModel, _primarySlatRotation, _primarySlatAxis, m_slatDeflection);
            Turn(_supportSlatModel, _supportSlatRotation, _supportSlatAxis, m_slatDeflection);
        } else if (slatModelType == ModelType::Internal) {
            const float travel = static_cast<float>(m_slatDeflection / 100.0);
            if (_primarySlatModel)
                _primarySlatModel->SetLocalPosition(_primarySlatPosition + _primarySlatAxis * travel);
            if (_supportSlatModel)
                _supportSlatModel->SetLocalPosition(_supportSlatPosition + _supportSlatAxis * travel);
        } else if (slatModelType == ModelType::Actuator) {
            Drive(m_slatActuator, std::abs(m_slatDeflection) / _slatMovementLimit);
        }
    }
    if (spoilerState == ControlState::Active) {
        _baseSpoilerDeflection =
            MoveTowards(_baseSpoilerDeflection, _commandSpoilerDeflection, _spoilerActuationSpeed * dt);
        double target = _baseSpoilerDeflection;
        const double q = -roll * s;
        if (spoilerType == SpoilerType::Spoileron && q > 0.0)
            target += q * sp_positiveLimit * spoilerRollCoupling / 100.0;
        _spoilerActuatorDeflection = std::clamp(target, 0.0, sp_positiveLimit);
        _currentSpoilerEffectiveness = 1.0;
        m_spoilerDeflection = MoveTowards(m_spoilerDeflection, _spoilerActuatorDeflection, _spoilerActuationSpeed * dt);
        // Whatever the spoiler model type.
        Turn(_primarySpoilerModel, _primarySpoilerRotation, _primarySpoilerAxis, m_spoilerDeflection);
        Turn(_supportSpoilerModel, _supportSpoilerRotation, _supportSpoilerAxis, m_spoilerDeflection);
    }
}

void SkyralisAerofoil::ReadDeflection(DeflectionReads& reads, double δ, NumericCorrection method) const {
    reads.sine = reads.sinδ.Get({δ}, [&] { return std::sin(δ * kRad); });
    reads.magnitude = std::abs(δ);
    if (method == NumericCorrection::DATCOM) {
        reads.k2 = Sample(k2Curve, reads.magnitude);
        reads.k3 = Sample(k3Curve, reads.magnitude / 60.0);
    } else {
        reads.effectiveness = Sample(effectivenessPlot, reads.magnitude);
    }
    reads.read = true;
}

inline void SkyralisAerofoil::NumericIncrement(const Cell& cell, Memo<2>& chordTerm, Memo<1>& tauTerm,
                                               DeflectionReads& reads, double chord, double wetted, double δ,
                                               NumericCorrection method, double& cl, double& cd) const {
    if (!reads.read) ReadDeflection(reads, δ, method);
    const double sinδ = reads.sine;
    const double chordPower =
        chordTerm.Get({chord, cell.m_meanChord}, [&] { return std::pow(chord / cell.m_meanChord, 1.38); });
    cd = 0.9 * chordPower * (wetted / cell.m_area) * sinδ * sinδ;
    const double magnitude = reads.magnitude;
    if (method == NumericCorrection::DATCOM) {
        cl = Sample(clBaseCurve, 100.0 * cell.m_effectiveThickness) * Sample(k1Curve, 100.0 * chord) * reads.k2 *
             reads.k3;
    } else {
        const double τ = tauTerm.Get({chord}, [&] {
            const double θ = std::acos(2.0 * chord - 1.0);
            return 1.0 - (θ - std::sin(θ)) / std::numbers::pi;
        });
        cl = magnitude * reads.effectiveness * std::abs(cell.m_liftSlope) * τ * kRad;
    }
    if (δ < 0.0) cl = -cl;
}

bool SkyralisAerofoil::CheckSections() {
    _checkedRoot = rootAirfoil;
    _checkedTip = tipAirfoil;
    _oneSection = rootAirfoil && tipAirfoil &&
                  (rootAirfoil == tipAirfoil || (SameCurve(rootAirfoil->liftCurve, tipAirfoil->liftCurve) &&
                                                 SameCurve(rootAirfoil->dragCurve, tipAirfoil->dragCurve) &&
                                                 SameCurve(rootAirfoil->momentCurve, tipAirfoil->momentCurve)));
    return _oneSection;
}

bool SkyralisAerofoil::CheckTables() {
    _checkedRootTable = m_rootSuperfoil;
    _checkedTipTable = m_tipSuperfoil;
    _oneTable = m_rootSuperfoil == m_tipSuperfoil ||
                (m_rootSuperfoil && m_tipSuperfoil && SameTable(m_rootSuperfoil->m_CL, m_tipSuperfoil->m_CL) &&
                 SameTable(m_rootSuperfoil->m_CD, m_tipSuperfoil->m_CD));
    return _oneTable;
}

void SkyralisAerofoil::UpdateBodyFrame(const engine::Transform* bodyTransform) {
    const engine::Transform* t = transform();
    bool same = Same(_bodyScale, bodyTransform->localScale()) && _frameSection == m_section;
    std::size_t depth = 0;
    for (const engine::Transform* link = t; link != bodyTransform; link = link->parent(), ++depth) {
        if (link == nullptr) {
            // Not under the body: from the world, every step.
            const engine::Matrix4x4 rigid =
                engine::Matrix4x4::TRS(bodyTransform->position(), bodyTransform->rotation(), Vector3::one());
            _toBody = rigid.inverse() * t->localToWorldMatrix();
            _inBody = engine::Quaternion::Inverse(bodyTransform->rotation()) * t->rotation();
            _fromBody = engine::Quaternion::Inverse(_inBody);
            _rightInBody = _inBody * Vector3::right();
            _frameLinks.clear();
            _linksWatched = false;
            _geometry = NextGeometry();
            return;
        }
        same = same && depth < _frameLinks.size() && _frameLinks[depth].transform == link &&
               Same(_frameLinks[depth].position, link->localPosition()) &&
               Same(_frameLinks[depth].rotation, link->localRotation()) &&
               Same(_frameLinks[depth].scale, link->localScale());
    }
    if (same && depth == _frameLinks.size()) {
        TakeLinksStamp(bodyTransform);
        return;
    }
    _frameLinks.clear();
    _toBody = engine::Matrix4x4::Scale(bodyTransform->localScale());
    for (const engine::Transform* link = t; link != bodyTransform; link = link->parent())
        _frameLinks.push_back({link, link->localPosition(), link->localScale(), link->localRotation()});
    // Outermost first: body scale, then each transform from the body down to the surface.
    _inBody = engine::Quaternion::identity();
    for (std::size_t i = _frameLinks.size(); i-- > 0;) {
        const FrameLink& l = _frameLinks[i];
        _toBody = _toBody * engine::Matrix4x4::TRS(l.position, l.rotation, l.scale);
        _inBody = _inBody * l.rotation;
    }
    _fromBody = engine::Quaternion::Inverse(_inBody);
    _rightInBody = _inBody * Vector3::right();
    _bodyScale = bodyTransform->localScale();
    _frameSection = m_section;
    _geometry = NextGeometry();
    _linksWatched = false;
    if (watchFrameLinks) {
        for (engine::Transform* link = transform(); link != bodyTransform; link = link->parent())
            if (!link->watched()) link->Watch();
        _linksWatched = true;
    }
    TakeLinksStamp(bodyTransform);
}

void SkyralisAerofoil::TakeLinksStamp(const engine::Transform* bodyTransform) {
    _linksBody = bodyTransform;
    _linksStamp = engine::Transform::latestStamp();
}

bool SkyralisAerofoil::LinksUnedited(const engine::Transform* bodyTransform) const {
    const std::uint64_t stamp = _linksStamp;
    return watchFrameLinks && _linksWatched && _linksBody == bodyTransform && _frameSection == m_section &&
           engine::Transform::lastWatchedEdit() <= stamp && engine::Transform::lastScaleChange() <= stamp &&
           engine::Transform::lastParentChange() <= stamp;
}

SkyralisAerofoil::AirframeFlow SkyralisAerofoil::ReadFlow(engine::Rigidbody* body, SkyralisCore* core) {
    AirframeFlow f;
    f.body = body;
    f.core = core;
    const FAtmosphere& air = core->m_atmosphere;
    const Vector3 worldWind =
        Vector3::forward() * static_cast<float>(air.m_wind.x) + Vector3::right() * static_cast<float>(air.m_wind.y);
    f.world = Vector(body->velocity() + worldWind);
    f.omega = Vector(body->angularVelocity());
    // Both from one walk up the body's chain.
    body->transform()->ReadWorldPose(f.bodyOrigin, f.bodyRotation);
    f.cog = body->centerOfMass();
    const SkyralisCore::BodyMotion& motion =
        core->MotionInBody(f.bodyRotation, f.bodyOrigin, f.world.ToVector3(), f.omega.ToVector3(), f.cog);
    f.flow = motion.airInBody;
    f.spin = motion.spinInBody;
    f.worldCentre = Vector(motion.worldCentre);
    return f;
}

void SkyralisAerofoil::AnalyseForces() {
    engine::Rigidbody* body = _aircraft ? _aircraft->m_rigidbody.get() : nullptr;
    SkyralisCore* core = _core.get();
    if (body == nullptr || core == nullptr) return;
    AnalyseForces(ReadFlow(body, core));
}

void SkyralisAerofoil::AnalyseForces(const AirframeFlow& airframe, AirframeLoads* loads) {
    engine::Rigidbody* body = _aircraft ? _aircraft->m_rigidbody.get() : nullptr;
    SkyralisCore* core = _core.get();
    if (body == nullptr || core == nullptr) return;
    if (airframe.body != body || airframe.core != core) {
        AnalyseForces(ReadFlow(body, core));
        return;
    }
    // The cell loop's working set: the part of a cell it reads for every cell, and a frame's two lines.
    static_assert(offsetof(Cell, _tipSegments) + sizeof(Cell::_tipSegments) <= 7 * 64 && alignof(Cell) == 64);
    // The section increments fill one line of their own, which a cell never incremented leaves alone; its mark is
    // in the lines every step reads.
    static_assert(offsetof(Cell, ΔCLδc) == 3 * 64 && offsetof(Cell, ΔCDvort) + sizeof(double) == 4 * 64 &&
                  offsetof(Cell, ΔCLvort) < 4 * 64 && offsetof(Cell, ΔCDδs) < 4 * 64 &&
                  offsetof(Cell, ΔCLδlf) < 4 * 64 && offsetof(Cell, _incremented) < 7 * 64);
    static_assert(offsetof(Cell, _frame) == 7 * 64);
    static_assert(sizeof(CellFrame) == 2 * 64 && offsetof(CellFrame, P) == 64);
    // A remade frame's two lines, then the numeric increments' two (a control's, then a flap's).
    static_assert(offsetof(Cell, _controlHinged) < 7 * 64 && offsetof(Cell, _flapHinged) < 7 * 64);
    static_assert(offsetof(Cell, _shape) == 9 * 64 && sizeof(CellShape) == 2 * 64);
    static_assert(offsetof(Cell, m_controlChord) == 11 * 64 &&
                  offsetof(Cell, _controlTau) + sizeof(Cell::_controlTau) <= 12 * 64);
    static_assert(offsetof(Cell, m_flapChord) == 12 * 64 &&
                  offsetof(Cell, _flapTau) + sizeof(Cell::_flapTau) <= 13 * 64);
    engine::Transform* t = transform();
    const engine::Transform* bt = body->transform();
    const FAtmosphere& air = core->m_atmosphere;
    m_world = airframe.world;
    m_omega = airframe.omega;
    Lift = Drag = Moment = 0.0;
    m_force = Vector();
    m_maximumAOA = -90.0;

    const double s = m_section;
    const double ρ = core->ρ;
    // Read once: the cell loop's writes could alias them, so the compiler would read them again for every cell.
    const double μ = air.μ, soundSpeed = air.a;
    const bool nearGround = groundEffect == GroundEffectState::Consider && core->AGL < 2.0 * m_span;
    // The rays cast near the ground leave along each cell's axis turned by the surface's world rotation, which
    // nothing in the cell loop moves.
    const engine::Quaternion surfaceRotation = nearGround ? t->rotation() : engine::Quaternion::identity();
    const double AR = m_aspectRatio;
    const bool controllable = controlState == ControlType::Controllable;
    const bool wing = m_foilType == AerofoilType::Wing;
    const bool controlNumeric =
        m_foilType != AerofoilType::Balance && controllable && surfaceType != SurfaceType::Inactive &&
        availableControls != AvailableControls::SecondaryOnly && controlAnalysis != AnalysisMethod::GeometricOnly;
    const bool flapNumeric = wing && flapState == ControlState::Active && flapAnalysis != AnalysisMethod::GeometricOnly;
    const bool spoilers = controllable && wing && spoilerState == ControlState::Active;
    const bool vortex = wing && vortexLift == VortexLift::Consider;

    // The flow in the body's frame: its motion turned once, the cells' frames kept from earlier steps. Usually the
    // transforms between the surface and the body are the ones kept, each as it was: that is checked here, and the
    // rest (a new chain, a change, a surface not under its body) is left to UpdateBodyFrame.
    if (!LinksUnedited(bt)) {
        bool kept = Same(_bodyScale, bt->localScale()) && _frameSection == m_section;
        const engine::Transform* link = t;
        const FrameLink* const links = _frameLinks.data();
        const std::size_t linkCount = _frameLinks.size();
        std::size_t depth = 0;
        for (; kept && depth < linkCount && link != bt && link == links[depth].transform;
             link = link->parent(), ++depth)
            kept = Same(links[depth].position, link->localPosition()) &&
                   Same(links[depth].rotation, link->localRotation()) && Same(links[depth].scale, link->localScale());
        if (!(kept && depth == linkCount && link == bt))
            UpdateBodyFrame(bt);
        else if (_linksWatched)
            TakeLinksStamp(bt);
    }
    if (_frameControlChords[0] != m_controlRootChord || _frameControlChords[1] != m_controlTipChord ||
        _frameControlChords[2] != m_flapRootChord || _frameControlChords[3] != m_flapTipChord) {
        _frameControlChords[0] = m_controlRootChord;
        _frameControlChords[1] = m_controlTipChord;
        _frameControlChords[2] = m_flapRootChord;
        _frameControlChords[3] = m_flapTipChord;
        _geometry = NextGeometry();
    }
    const engine::Quaternion bodyRotation = airframe.bodyRotation;
    const Vector3 bodyOrigin = airframe.bodyOrigin;
    const Vector3 cog = airframe.cog;
    const Vector3 flow = airframe.flow;
    const Vector3 spin = airframe.spin;
    m_wcog = airframe.worldCentre;
    const Vector3 right = _rightInBody;

    // Fresh each step: the curves and deflections they read cannot change during the cell loop.
    DeflectionReads controlReads{_controlSinδ}, flapReads{_flapSinδ};
    // Worked out when a cell first needs them.
    AerofoilDesign::HingeTurn controlTurn, flapTurn;
    bool haveControlTurn = false, haveFlapTurn = false;
    // Both ends usually share one section: its curves are then read once (a + (a - a) f is what the
    // interpolation of equal ends gives).
    const bool oneSection = OneSection();
    const SkyralisAirfoil* rootSection = rootAirfoil.get();
    const SkyralisAirfoil* tipSection = tipAirfoil.get();
    // Read once for every cell (a surface without its sections has failed its set-up and has no cells to read).
    const double rootMcr = rootSection ? rootSection->Mcr : 0.0, tipMcr = tipSection ? tipSection->Mcr : 0.0;
    // Measured at several Mach numbers; a missing table reads as an empty one.
    static const Superfoil kNoTable;
    const Superfoil& rootTable = m_rootSuperfoil ? *m_rootSuperfoil : kNoTable;
    const Superfoil& tipTable = m_tipSuperfoil ? *m_tipSuperfoil : kNoTable;
    // Usually one table for both ends (or copies of one): read once, as for one section.
    const bool oneTable = foilType == FoilType::Advanced && OneTable();
    // Every spoiler cell turns by the same deflection.
    double spoilerLift = 1.0, spoilerDrag = 0.0;
    if (spoilers) {
        const double δs = std::abs(m_spoilerDeflection) * kRad;
        spoilerLift = std::clamp(std::cos(δs), 0.0, 1.0);
        spoilerDrag = std::clamp(0.92 * std::sin(δs), 0.0, 1.0);
    }
    bool pushed = false;
    double machOfPower = std::numeric_limits<double>::quiet_NaN(), machPower = 1.0;
    // Taken when a cell first works out a skin-friction or Mach term.
    SkinDragShare* share = nullptr;
    const auto shared = [&]() -> SkinDragShare& {
        if (share == nullptr) share = &SkinDragShare::ThisThread();
        return *share;
    };
    AerofoilDesign::SkinDragTerms inboardTip;
    double inboardTipRe = 0.0;
    bool haveInboardTip = false;
    // The cut-off's Mach term for a cell above Mach 0.9 whose Mach number is not the last cell's, out of the cell
    // loop's way.
    const auto machPowerAt = [&](double M) __attribute__((noinline)) {
        machOfPower = M;
        machPower = shareSkinTerms ? shared().MachPower(M) : AerofoilDesign::ReCutoffMachPower(M);
    };
    // A cell's skin friction from its root and tip Reynolds numbers, out of the cell loop's way: nearly every cell
    // finds it in its memo.
    const auto skinDragOf = [&](double reR, double reT) __attribute__((noinline)) {
        const double rootTerm = haveInboardTip && reR == inboardTipRe ? inboardTip.root
                                : shareSkinTerms                      ? shared().RootTerm(reR)
                                                                      : AerofoilDesign::EstimateRootSkinDragTerm(reR);
        inboardTip = shareSkinTerms ? shared().Terms(reT) : AerofoilDesign::EstimateSkinDragTerms(reT);
        inboardTipRe = reT;
        haveInboardTip = true;
        return AerofoilDesign::SkinDragFromTerms(rootTerm, inboardTip);
    };
    // What the cell loop reads of the surface, and its sums, in locals: its writes to the cells could alias the
    // surface's members, so the compiler would read them again (and store the sums) for every cell. Nothing in the
    // loop changes them.
    Cell* const cells = m_cells.data();
    const std::size_t cellCount = m_cells.size();
    const std::uint32_t geometry = _geometry;
    const double controlδ = m_controlDeflection, flapδ = m_flapDeflection, slatδ = m_slatDeflection;
    const double roughness = k;
    // Out of the ground's effect every cell's correction is exactly 1, whose square root divides and multiplies
    // nothing away; the cells never incremented add only zeros (skipBlankIncrements).
    const bool groundCorrected = nearGround || !skipBlankIncrements, readIncrements = !skipBlankIncrements;
    const bool advanced = foilType == FoilType::Advanced;
    double sumLift = 0.0, sumDrag = 0.0, sumMoment = 0.0, maximumAOA = m_maximumAOA;
    const __m128 flowLanes = lanes::Load(flow), cogLanes = lanes::Load(cog), rightLanes = lanes::Load(right);
    const __m128 spinLanes = lanes::Load(spin), spinYZX = lanes::YZX(spinLanes), spinZXY = lanes::ZXY(spinLanes);
    // The cells' forces and torques about the centre of mass in the body's frame, turned to the world once.
    __m128 bodyForceLanes = _mm_setzero_ps(), bodyTorqueLanes = _mm_setzero_ps(), allForceLanes = _mm_setzero_ps();
    // A frame's vectors each have a float of the frame after them (read with them, as a fourth lane).
    static_assert(offsetof(CellFrame, P) < offsetof(CellFrame, c) && offsetof(CellFrame, c) < offsetof(CellFrame, n) &&
                  offsetof(CellFrame, n) < offsetof(CellFrame, pitchAxis) &&
                  offsetof(CellFrame, pitchAxis) + 4 * sizeof(float) <= sizeof(CellFrame));
    // A cell's frame, made again when anything it comes from has changed since it was made (in flight, a
    // deflection that moved).
    const auto placeFrame = [&](Cell & cell) __attribute__((always_inline)) {
        CellFrame& frame = cell._frame;
        const bool placed = frame.made && frame.geometry == geometry && SameCorners(frame.corners, cell);
        if (placed && frame.λ == cell.λ && frame.controlActive == cell.m_controlActive &&
            frame.flapActive == cell.m_flapActive && !(cell.m_controlActive && frame.controlδ != controlδ) &&
            !(cell.m_flapActive && frame.flapδ != flapδ))
            return;
        // A deflection alone turns the corners the body's frame already holds.
        CellShape& shape = cell._shape;
        Vector3* held = shape.bodyCorners;
        if (!placed) {
            held[0] = _toBody.MultiplyPoint3x4(cell.m_leading_rootLocal);
            held[1] = _toBody.MultiplyPoint3x4(cell.m_trailing_rootLocal);
            held[2] = _toBody.MultiplyPoint3x4(cell.m_leading_tipLocal);
            held[3] = _toBody.MultiplyPoint3x4(cell.m_trailing_tipLocal);
            cell._controlHinged = cell._flapHinged = false;
        }
        // The corners as held, for the hinge lines that are not kept yet.
        const auto stored = [held] { return AerofoilDesign::CellPoints{held[0], held[1], held[2], held[3]}; };
        if (cell.m_controlActive && !haveControlTurn) {
            controlTurn = AerofoilDesign::HingeTurnOf(*this, controlδ);
            haveControlTurn = true;
        }
        if (cell.m_flapActive && !haveFlapTurn) {
            flapTurn = AerofoilDesign::HingeTurnOf(*this, flapδ);
            haveFlapTurn = true;
        }
        // The corners in lanes: the leading ones as held, the trailing ones as the sections turn them.
        const __m128 RL = lanes::LoadFollowed(held[0]), TL = lanes::LoadFollowed(held[2]);
        __m128 RT = lanes::LoadFollowed(held[1]), TT = lanes::Load(held[3]);
        // AerofoilDesign::TurnAbout's turn of the stored root trailing corner about a hinge line, which moves
        // both trailing corners by the turned offset.
        const __m128 storedRT = RT;
        const auto turnAbout = [&](const HingeLine& hinge, const AerofoilDesign::HingeTurn& turn) {
            engine::Quaternion q = engine::Quaternion::identity();
            if (!(hinge.length < Vector3::kNormalizeEpsilon)) {
                const float sine = turn.sinHalf / hinge.length;
                q = engine::Quaternion(hinge.axis.x * sine, hinge.axis.y * sine, hinge.axis.z * sine, turn.cosHalf);
            }
            const __m128 offset = lanes::Rotate(q, _mm_sub_ps(storedRT, lanes::LoadFollowed(hinge.root)));
            RT = _mm_add_ps(lanes::LoadFollowed(hinge.root), offset);
            TT = _mm_add_ps(lanes::LoadFollowed(hinge.tip), offset);
        };
        if (cell.m_controlActive) {
            if (!cell._controlHinged) {
                shape.controlHinge = AerofoilDesign::HingeLineOf(stored(), m_controlRootChord, m_controlTipChord);
                cell._controlHinged = true;
            }
            turnAbout(shape.controlHinge, controlTurn);
        }
        if (cell.m_flapActive) {
            // After a control the flap's hinge runs through the turned corners.
            HingeLine turnedHinge;
            const HingeLine* hinge = &shape.flapHinge;
            if (cell.m_controlActive) {
                const AerofoilDesign::CellPoints p{held[0], lanes::Store(RT), held[2], lanes::Store(TT)};
                turnedHinge = AerofoilDesign::HingeLineOf(p, m_flapRootChord, m_flapTipChord);
                hinge = &turnedHinge;
            } else if (!cell._flapHinged) {
                shape.flapHinge = AerofoilDesign::HingeLineOf(stored(), m_flapRootChord, m_flapTipChord);
                cell._flapHinged = true;
            }
            turnAbout(*hinge, flapTurn);
        }
        // AerofoilDesign::EstimateGeometricCenter.
        const double r = lanes::Magnitude(_mm_sub_ps(TL, TT)) / lanes::Magnitude(_mm_sub_ps(RL, RT));
        const double f = 1.0 - (1.0 + 2.0 * r) / (6.0 * (1.0 + r));
        const __m128 half = _mm_set1_ps(0.5f);
        const __m128 P =
            _mm_mul_ps(_mm_add_ps(lanes::SectionPosition(RT, RL, f), lanes::SectionPosition(TT, TL, f)), half);
        const __m128 c =
            lanes::Normalized(_mm_sub_ps(_mm_mul_ps(_mm_add_ps(RL, TL), half), _mm_mul_ps(_mm_add_ps(RT, TT), half)));
        const float g = static_cast<float>(1.0 - (1.0 + 2.0 * cell.λ) / (6.0 * (1.0 + cell.λ)));
        const __m128 e = lanes::Normalized(_mm_sub_ps(_mm_add_ps(TT, lanes::Times(_mm_sub_ps(TL, TT), g)),
                                                      _mm_add_ps(RT, lanes::Times(_mm_sub_ps(RL, RT), g))));
        const __m128 n = lanes::Normalized(lanes::Times(lanes::Cross(c, e), static_cast<float>(s)));
        frame.P = lanes::Store(P);
        frame.c = lanes::Store(c);
        frame.n = lanes::Store(n);
        frame.pitchAxis = lanes::Store(lanes::Normalized(lanes::Cross(c, n)));
        frame.noChord = frame.c == Vector3::zero();
        frame.finite = lanes::Finite(P);
        // A frame still placed holds these corners, byte for byte, at this geometry.
        if (!placed) {
            std::memcpy(frame.corners, &cell.m_leading_rootLocal, sizeof(frame.corners));
            frame.geometry = geometry;
            frame.made = true;
        }
        frame.λ = cell.λ;
        frame.controlδ = controlδ;
        frame.flapδ = flapδ;
        frame.controlActive = cell.m_controlActive;
        frame.flapActive = cell.m_flapActive;
    };
    // What a cell reads of its sections, tables, design terms, the ground and its deflected sections at its angle
    // of attack (written before), in the order the cells come: the curves' segments, the memos and the deflections'
    // first reads are the cells' shared state.
    struct SectionTerms {
        double CL, CD, Cm, cosLE, sweepPower;
    };
    const auto sectionTerms = [&](Cell & cell, std::size_t i) __attribute__((always_inline)) {
        const double α = cell.α;
        const double f = cell._mfx;
        double CL, CD;
        if (advanced) {
            // The tables' columns read from the cell's own segments, in place of the section's lift and drag curves.
            const double rootCL = rootTable.CL(α, cell.m_Mach, cell._rootSegments[0]);
            const double rootCD = rootTable.CD(α, cell.m_Mach, cell._rootSegments[1]);
            CL = MathBase::EstimateSection(rootCL,
                                           oneTable ? rootCL : tipTable.CL(α, cell.m_Mach, cell._tipSegments[0]), f);
            CD = MathBase::EstimateSection(rootCD,
                                           oneTable ? rootCD : tipTable.CD(α, cell.m_Mach, cell._tipSegments[1]), f);
        } else {
            const double rootCL = Sample(rootSection->liftCurve, α, cell._rootSegments[0]);
            const double rootCD = Sample(rootSection->dragCurve, α, cell._rootSegments[1]);
            CL = MathBase::EstimateSection(
                rootCL, oneSection ? rootCL : Sample(tipSection->liftCurve, α, cell._tipSegments[0]), f);
            CD = MathBase::EstimateSection(
                rootCD, oneSection ? rootCD : Sample(tipSection->dragCurve, α, cell._tipSegments[1]), f);
        }
        const double rootCm = Sample(rootSection->momentCurve, α, cell._rootSegments[2]);
        const double Cm = MathBase::EstimateSection(
            rootCm, oneSection ? rootCm : Sample(tipSection->momentCurve, α, cell._tipSegments[2]), f);
        const auto [cosLE, sweepPower, rootBase, tipBase] =
            cell._designTerms.GetAll({cell.ᴧLE, cell.ᴧQT, cell.m_rootChord, cell.m_tipChord, roughness}, [&] {
                return std::array<double, 4>{std::cos(cell.ᴧLE * kRad), std::pow(std::cos(cell.ᴧQT * kRad), 2.5),
                                             AerofoilDesign::EstimateReCutoffBase(cell.m_rootChord, roughness),
                                             AerofoilDesign::EstimateReCutoffBase(cell.m_tipChord, roughness)};
            });

        double φ = 1.0;
        if (nearGround) {
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(bodyOrigin + bodyRotation * cell._frame.P, surfaceRotation * cell.groundAxis,
                                         hit, static_cast<float>(m_span), core->groundLayer))
                φ = AerofoilDesign::EstimateGroundEffectFactor(hit.distance, m_span);
        }
        cell.m_groundCorrection = φ;

        const double a = α * kRad;
        if (vortex) {
            const double ca = std::cos(a), sa = std::sin(a);
            cell.ΔCLvort = CL * sa * ca * ca + ca * sa * sa * (CL - cell.m_e * CL * CL / (3.142 * AR)) / cosLE;
            cell.ΔCDvort = std::tan(a) * cell.ΔCLvort;
            cell._incremented = true;
        }
        if (cell.m_slatActive && i < m_slatSections.size() && m_slatSections[i]) {
            cell.ΔCLδlf = Sample(liftDeltaCurve, cell.m_slatChord) *
                          Sample(nMaxCurve, cell.m_edgeRadius / (100.0 * cell.m_effectiveThickness)) *
                          Sample(nDeltaCurve, slatδ) * slatδ;
            cell._incremented = true;
        }
        if (controlNumeric && i < m_controlSections.size() && m_controlSections[i]) {
            NumericIncrement(cell, cell._controlChordTerm, cell._controlTau, controlReads, cell.m_controlChord, SWc,
                             controlδ, controlCorrectionMethod, cell.ΔCLδc, cell.ΔCDδc);
            cell._incremented = true;
        }
        if (flapNumeric && i < m_flapSections.size() && m_flapSections[i]) {
            NumericIncrement(cell, cell._flapChordTerm, cell._flapTau, flapReads, cell.m_flapChord, SWf, flapδ,
                             flapCorrectionMethod, cell.ΔCLδf, cell.ΔCDδf);
            cell._incremented = true;
        }
        cell.ΔCLδs = 1.0;
        if (spoilers && i < m_spoilerSections.size() && m_spoilerSections[i]) {
            cell.ΔCLδs = spoilerLift;
            cell.ΔCDδs = spoilerDrag;
            cell._incremented = true;
        }

        // The Reynolds numbers usually sit at their roughness cut-off, so the skin friction repeats step to step.
        const double M = cell.m_Mach;
        const double speed = cell.m_V * 1.945;
        // Above Mach 0.9 the cut-off moves with the Mach number, so the memo below misses; the cells then share what
        // they can: the Mach term while the flow speed repeats, and a cell's root terms with its inboard
        // neighbour's tip. The other surfaces (a mirror image above all) then find the terms worked out here.
        if (!(M < 0.9) && !(M == machOfPower)) machPowerAt(M);
        const double reR = AerofoilDesign::EstimateReFromBase(speed, cell.m_rootChord, ρ, μ, M, rootBase, machPower);
        const double reT = AerofoilDesign::EstimateReFromBase(speed, cell.m_tipChord, ρ, μ, M, tipBase, machPower);
        cell.ΔCDsfr = FiniteOr0(cell._skinDrag.Get({reR, reT}, [&] { return skinDragOf(reR, reT); }));
        return SectionTerms{CL, CD, Cm, cosLE, sweepPower};
    };
    // A cell's forces as the body takes them: added to the sums, or (anything not finite) handed to the engine
    // alone, which refuses and reports it. With the cell's force (lift and drag) and its moment about the centre of
    // mass, Cross(arm, force); the lift, drag and arm apart are read only when something is not finite.
    const auto addForces = [&](const Cell& cell, __m128 lift, __m128 drag, __m128 cellForce, __m128 cellTorque,
                               __m128 arm, bool forcesFinite) __attribute__((always_inline)) {
        const CellFrame& frame = cell._frame;
        sumLift += cell.m_lift;
        sumDrag += cell.m_drag;
        sumMoment += cell.m_moment;
        if (frame.finite && forcesFinite) {
            bodyForceLanes = _mm_add_ps(bodyForceLanes, cellForce);
            bodyTorqueLanes = _mm_add_ps(bodyTorqueLanes, cellTorque);
            pushed = true;
        } else {
            const __m128 armYZX = lanes::YZX(arm), armZXY = lanes::ZXY(arm);
            for (const __m128* force :
                 {std::isfinite(cell.m_lift) ? &lift : nullptr, std::isfinite(cell.m_drag) ? &drag : nullptr}) {
                if (force == nullptr) continue;
                if (frame.finite && lanes::Finite(*force)) {
                    bodyForceLanes = _mm_add_ps(bodyForceLanes, *force);
                    bodyTorqueLanes = _mm_add_ps(bodyTorqueLanes, lanes::Cross(armYZX, armZXY, *force));
                    pushed = true;
                } else {
                    body->AddForceAtPosition(bodyRotation * lanes::Store(*force), bodyOrigin + bodyRotation * frame.P);
                }
            }
        }
        if (std::isfinite(cell.m_moment)) {
            // About the chord and the lift's direction: the normal's way under positive lift, none without lift.
            const float l = static_cast<float>(cell.m_lift);
            const __m128 axis = !(std::abs(l) > Vector3::kNormalizeEpsilon) ? _mm_setzero_ps()
                                : l > 0.0f                                  ? lanes::LoadFollowed(frame.pitchAxis)
                                           : lanes::Negate(lanes::LoadFollowed(frame.pitchAxis));
            bodyTorqueLanes = _mm_add_ps(bodyTorqueLanes, lanes::Times(axis, static_cast<float>(cell.m_moment)));
            pushed = true;
        }
        allForceLanes = _mm_add_ps(allForceLanes, cellForce);
    };
    // A cell's angle of attack from its flow direction: the cosine of the angle to the chord, the side of the
    // normal the flow comes from, and whether it has an angle (a direction and a chord).
    const auto angleOf = [&](float chordwise, bool below, bool angled) __attribute__((always_inline)) {
        double α = MathBase::EstimateAcos(static_cast<double>(chordwise)) * kDeg;
        if (below) α = -α;
        α = std::clamp(FiniteOr0(α), -89.999, 89.99999);
        // û is zero exactly when the speed gives it no direction (or overflowed); otherwise a unit vector.
        return angled ? α : 0.0;
    };
    // Its flow terms.
    const auto cellFlow = [&](Cell & cell, float flowSpeed, double α) __attribute__((always_inline)) {
        cell.m_V = flowSpeed;
        cell.α = α;
        maximumAOA = std::max(maximumAOA, α);

        cell.m_Qdyn = 0.5 * ρ * cell.m_V * cell.m_V;
        cell.m_Re = ρ * cell.m_V * cell.m_meanChord / μ;
        cell.m_Mach = cell.m_V / soundSpeed;
    };
    // Then its coefficients, lift, drag and moment.
    const auto cellLoads = [&](Cell & cell, std::size_t i) __attribute__((always_inline)) {
        const SectionTerms terms = sectionTerms(cell, i);
        double CL = terms.CL, CD = terms.CD;
        const double f = cell._mfx;
        const double M = cell.m_Mach;
        double Mcr = MathBase::EstimateSection(rootMcr, tipMcr, f);
        if (Mcr < 0.5) Mcr = rootMcr + tipMcr;
        const double D = 1.0 + 0.1 * CL - Mcr;
        // The rise's logistic weight needs no more than float digits (it scales a small drag term).
        const double L =
            1.0 / (1.0 + static_cast<double>(std::exp(static_cast<float>(-8.0 * (M - (1.0 - D / 2.0)) / D))));
        const double wave = terms.sweepPower * 0.0264 * 0.5 * L /
                            std::sqrt(std::sqrt(std::pow((M - 0.05) * (M - 0.05) - 1.0, 2.0) + 0.0625));
        cell.ΔCDw = FiniteOr0(std::max(0.0, wave));
        cell.ΔCDi = FiniteOr0((CL * cell.m_ARf) * (CL * cell.m_ARf) / (3.142 * AR * cell.m_e));

        if (groundCorrected) {
            const double rootφ = std::sqrt(cell.m_groundCorrection);
            CL = CL / rootφ;
            CD = CD * rootφ;
        }
        if (!cell._incremented && !readIncrements) {
            // Each increment is +0: adding the first turns a -0 into +0, and the others add nothing more.
            CL = CL + 0.0;
            CD = CD + 0.0 + cell.ΔCDi + cell.ΔCDw;
        } else {
            CL = CL + cell.ΔCLvort + cell.ΔCLδc + cell.ΔCLδf + cell.ΔCLδlf;
            CD = CD + cell.ΔCDvort + cell.ΔCDδc + cell.ΔCDδf + cell.ΔCDδs + cell.ΔCDi + cell.ΔCDw;
        }
        cell.CL = CL;
        cell.CD = CD;
        cell.Cm = terms.Cm;
        cell.m_lift = cell.m_Qdyn * CL * cell.m_Kθ * cell.ΔCLδs * cell.m_area;
        cell.m_drag = cell.ΔCDsfr * cell.m_Qdyn * cell.m_wettedArea + cell.m_Qdyn * cell.m_area * CD * terms.cosLE;
        cell.m_moment = cell.m_Qdyn * cell.m_area * cell.m_meanChord * cell.m_meanChord * terms.Cm * AR / (AR + 4.0);
    };
    if (cellLanes) {
        // Four cells at a time: their flow and forces with a register per component (a cell to a lane), their
        // angles of attack two to a register of doubles, each lane doing what the cell-by-cell loop does for its
        // cell, operation by operation, so the results are the same bit for bit. The rest (what reads curves, memos
        // and the world, the drag terms, the sums) goes cell by cell in the cells' order. A last group of fewer
        // cells fills its spare lanes with its last cell, whose values are written once.
        const __m128 cogX = _mm_set1_ps(cog.x), cogY = _mm_set1_ps(cog.y), cogZ = _mm_set1_ps(cog.z);
        const __m128 flowX = _mm_set1_ps(flow.x), flowY = _mm_set1_ps(flow.y), flowZ = _mm_set1_ps(flow.z);
        const __m128 spinX = _mm_set1_ps(spin.x), spinY = _mm_set1_ps(spin.y), spinZ = _mm_set1_ps(spin.z);
        const __m128 rightX = _mm_set1_ps(right.x), rightY = _mm_set1_ps(right.y), rightZ = _mm_set1_ps(right.z);
        const __m128 sign = _mm_set1_ps(-0.0f), infinity = _mm_set1_ps(kInfinity);
        const __m128 epsilon = _mm_set1_ps(Vector3::kNormalizeEpsilon);
        const auto finitePs = [&](__m128 v) { return _mm_cmplt_ps(_mm_andnot_ps(sign, v), infinity); };
        for (std::size_t first = 0; first < cellCount; first += 4) {
            const std::size_t count = std::min<std::size_t>(4, cellCount - first);
            Cell* group[4];
            for (std::size_t j = 0; j < 4; ++j)
                group[j] = &cells[first + std::min(j, count - 1)];
            for (std::size_t j = 0; j < count; ++j)
                placeFrame(*group[j]);
            const auto column = [&](Vector3 CellFrame::*v, __m128& x, __m128& y, __m128& z) {
                lanes::Columns(group[0]->_frame.*v, group[1]->_frame.*v, group[2]->_frame.*v, group[3]->_frame.*v, x, y,
                               z);
            };
            __m128 armX, armY, armZ, cX, cY, cZ, nX, nY, nZ;
            column(&CellFrame::P, armX, armY, armZ);
            column(&CellFrame::c, cX, cY, cZ);
            column(&CellFrame::n, nX, nY, nZ);
            armX = _mm_sub_ps(armX, cogX);
            armY = _mm_sub_ps(armY, cogY);
            armZ = _mm_sub_ps(armZ, cogZ);
            // -(flow + Cross(spin, arm)), less its part along the span.
            __m128 uX =
                _mm_xor_ps(sign, _mm_add_ps(flowX, _mm_sub_ps(_mm_mul_ps(spinY, armZ), _mm_mul_ps(spinZ, armY))));
            __m128 uY =
                _mm_xor_ps(sign, _mm_add_ps(flowY, _mm_sub_ps(_mm_mul_ps(spinZ, armX), _mm_mul_ps(spinX, armZ))));
            __m128 uZ =
                _mm_xor_ps(sign, _mm_add_ps(flowZ, _mm_sub_ps(_mm_mul_ps(spinX, armY), _mm_mul_ps(spinY, armX))));
            const __m128 along = lanes::Dot(uX, uY, uZ, rightX, rightY, rightZ);
            uX = _mm_sub_ps(uX, _mm_mul_ps(rightX, along));
            uY = _mm_sub_ps(uY, _mm_mul_ps(rightY, along));
            uZ = _mm_sub_ps(uZ, _mm_mul_ps(rightZ, along));
            const __m128 flowSpeed = _mm_sqrt_ps(lanes::Dot(uX, uY, uZ, uX, uY, uZ));
            const __m128 directed = _mm_cmpgt_ps(flowSpeed, epsilon);
            const __m128 ûX = _mm_and_ps(directed, _mm_div_ps(uX, flowSpeed));
            const __m128 ûY = _mm_and_ps(directed, _mm_div_ps(uY, flowSpeed));
            const __m128 ûZ = _mm_and_ps(directed, _mm_div_ps(uZ, flowSpeed));
            const __m128 chordwise = _mm_xor_ps(sign, lanes::Dot(ûX, ûY, ûZ, cX, cY, cZ));
            const __m128 below = _mm_cmplt_ps(lanes::Dot(ûX, ûY, ûZ, nX, nY, nZ), _mm_setzero_ps());
            // No angle without a direction (or for a speed that overflowed) or without a chord.
            const __m128 angled =
                _mm_andnot_ps(_mm_castsi128_ps(_mm_setr_epi32(-group[0]->_frame.noChord, -group[1]->_frame.noChord,
                                                              -group[2]->_frame.noChord, -group[3]->_frame.noChord)),
                              _mm_and_ps(directed, _mm_cmplt_ps(flowSpeed, infinity)));
            // The angles of attack two to a register of doubles: MathBase::EstimateAcos in degrees, signed by the
            // side of the normal the flow comes from, then std::clamp(FiniteOr0(α), -89.999, 89.99999), and none
            // where there is no angle.
            alignas(16) float speedOf[4];
            alignas(16) double angles[4];
            _mm_store_ps(speedOf, flowSpeed);
            for (int h = 0; h < 2; ++h) {
                const __m128 upper = _mm_movehl_ps(chordwise, chordwise);
                const __m128d x = _mm_cvtps_pd(h == 0 ? chordwise : upper);
                const __m128d belowPair =
                    _mm_castps_pd(h == 0 ? _mm_unpacklo_ps(below, below) : _mm_unpackhi_ps(below, below));
                const __m128d angledPair =
                    _mm_castps_pd(h == 0 ? _mm_unpacklo_ps(angled, angled) : _mm_unpackhi_ps(angled, angled));
                const __m128d signs = _mm_set1_pd(-0.0);
                const __m128d ax = _mm_andnot_pd(signs, x);
                __m128d p = _mm_mul_pd(ax, _mm_set1_pd(-0.0012624911));
                p = _mm_mul_pd(ax, _mm_add_pd(_mm_set1_pd(0.0066700901), p));
                p = _mm_mul_pd(ax, _mm_add_pd(_mm_set1_pd(-0.0170881256), p));
                p = _mm_mul_pd(ax, _mm_add_pd(_mm_set1_pd(0.0308918810), p));
                p = _mm_mul_pd(ax, _mm_add_pd(_mm_set1_pd(-0.0501743046), p));
                p = _mm_mul_pd(ax, _mm_add_pd(_mm_set1_pd(0.0889789874), p));
                p = _mm_mul_pd(ax, _mm_add_pd(_mm_set1_pd(-0.2145988016), p));
                p = _mm_add_pd(_mm_set1_pd(1.5707963050), p);
                const __m128d r = _mm_mul_pd(_mm_sqrt_pd(_mm_sub_pd(_mm_set1_pd(1.0), ax)), p);
                const __m128d mirrored = _mm_cmplt_pd(x, _mm_setzero_pd());
                __m128d α = _mm_or_pd(_mm_and_pd(mirrored, _mm_sub_pd(_mm_set1_pd(3.14159265358979323846), r)),
                                      _mm_andnot_pd(mirrored, r));
                α = _mm_xor_pd(_mm_mul_pd(α, _mm_set1_pd(kDeg)), _mm_and_pd(belowPair, signs));
                α = _mm_and_pd(
                    α, _mm_cmplt_pd(_mm_andnot_pd(signs, α), _mm_set1_pd(std::numeric_limits<double>::infinity())));
                const __m128d low = _mm_set1_pd(-89.999), high = _mm_set1_pd(89.99999);
                const __m128d under = _mm_cmplt_pd(α, low);
                α = _mm_or_pd(_mm_and_pd(under, low), _mm_andnot_pd(under, α));
                const __m128d over = _mm_cmplt_pd(high, α);
                α = _mm_or_pd(_mm_and_pd(over, high), _mm_andnot_pd(over, α));
                _mm_store_pd(angles + 2 * h, _mm_and_pd(α, angledPair));
            }
            alignas(16) float liftOf[4], dragOf[4];
            for (std::size_t j = 0; j < count; ++j) {
                Cell& cell = *group[j];
                cellFlow(cell, speedOf[j], angles[j]);
                cellLoads(cell, first + j);
                liftOf[j] = static_cast<float>(cell.m_lift);
                dragOf[j] = static_cast<float>(cell.m_drag);
            }
            for (std::size_t j = count; j < 4; ++j) {
                liftOf[j] = liftOf[count - 1];
                dragOf[j] = dragOf[count - 1];
            }
            // The forces along the normals and the flow, and their moments about the centre of mass.
            const __m128 l = _mm_load_ps(liftOf), d = _mm_load_ps(dragOf);
            const __m128 liftX = _mm_mul_ps(nX, l), liftY = _mm_mul_ps(nY, l), liftZ = _mm_mul_ps(nZ, l);
            const __m128 dragX = _mm_mul_ps(ûX, d), dragY = _mm_mul_ps(ûY, d), dragZ = _mm_mul_ps(ûZ, d);
            const __m128 FX = _mm_add_ps(liftX, dragX), FY = _mm_add_ps(liftY, dragY), FZ = _mm_add_ps(liftZ, dragZ);
            const int finite =
                _mm_movemask_ps(_mm_and_ps(_mm_and_ps(_mm_and_ps(finitePs(liftX), finitePs(liftY)), finitePs(liftZ)),
                                           _mm_and_ps(_mm_and_ps(finitePs(dragX), finitePs(dragY)), finitePs(dragZ))));
            const __m128 TX = _mm_sub_ps(_mm_mul_ps(armY, FZ), _mm_mul_ps(armZ, FY));
            const __m128 TY = _mm_sub_ps(_mm_mul_ps(armZ, FX), _mm_mul_ps(armX, FZ));
            const __m128 TZ = _mm_sub_ps(_mm_mul_ps(armX, FY), _mm_mul_ps(armY, FX));
            __m128 forces[4], torques[4];
            lanes::Rows(FX, FY, FZ, forces);
            lanes::Rows(TX, TY, TZ, torques);
            // A cell with a force or a centre not finite takes its lift and drag apart, as one cell at a time does.
            __m128 arms[4] = {}, lifted[4] = {}, dragged[4] = {};
            if (finite != 15 || !group[0]->_frame.finite || !group[1]->_frame.finite || !group[2]->_frame.finite ||
                !group[3]->_frame.finite) {
                lanes::Rows(armX, armY, armZ, arms);
                lanes::Rows(liftX, liftY, liftZ, lifted);
                lanes::Rows(dragX, dragY, dragZ, dragged);
            }
            for (std::size_t j = 0; j < count; ++j)
                addForces(*group[j], lifted[j], dragged[j], forces[j], torques[j], arms[j], (finite >> j) & 1);
        }
    } else {
        for (std::size_t i = 0; i < cellCount; ++i) {
            Cell& cell = cells[i];
            placeFrame(cell);
            const CellFrame& frame = cell._frame;
            const Vector3& P = frame.P;
            const __m128 n = lanes::LoadFollowed(frame.n);
            const __m128 arm = _mm_sub_ps(lanes::LoadFollowed(P), cogLanes);

            // -(flow + Cross(spin, arm)), less its part along the span.
            __m128 u = lanes::Negate(_mm_add_ps(flowLanes, lanes::Cross(spinYZX, spinZXY, arm)));
            u = _mm_sub_ps(u, lanes::Times(rightLanes, lanes::Dot(u, rightLanes)));
            // The flow's direction from its speed, as normalized() would give it.
            const float flowSpeed = _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(lanes::Dot(u, u))));
            const __m128 û =
                flowSpeed > Vector3::kNormalizeEpsilon ? _mm_div_ps(u, _mm_set1_ps(flowSpeed)) : _mm_setzero_ps();
            cellFlow(cell, flowSpeed,
                     angleOf(-lanes::Dot(û, lanes::LoadFollowed(frame.c)), lanes::Dot(û, n) < 0.0f,
                             !frame.noChord && flowSpeed > Vector3::kNormalizeEpsilon && flowSpeed < kInfinity));
            cellLoads(cell, i);
            const __m128 lift = lanes::Times(n, static_cast<float>(cell.m_lift));
            const __m128 drag = lanes::Times(û, static_cast<float>(cell.m_drag));
            const __m128 cellForce = _mm_add_ps(lift, drag);
            addForces(cell, lift, drag, cellForce, lanes::Cross(arm, cellForce), arm,
                      lanes::Finite(lift) && lanes::Finite(drag));
        }
    }
    const Vector3 bodyForce = lanes::Store(bodyForceLanes), bodyTorque = lanes::Store(bodyTorqueLanes);
    Lift = sumLift;
    Drag = sumDrag;
    Moment = sumMoment;
    m_maximumAOA = maximumAOA;
    if (pushed && loads != nullptr) {
        loads->force += bodyForce;
        loads->torque += bodyTorque;
        loads->any = true;
    } else if (pushed) {
        body->AddForce(bodyRotation * bodyForce);
        body->AddTorque(bodyRotation * bodyTorque);
    }
    // Into the surface's own frame (the lanes turn it as Quaternion's operator does).
    m_force = Transformation::EngineToEarth(lanes::Store(lanes::Rotate(_fromBody, allForceLanes)));
}

void SkyralisAerofoil::LowerFlap() {
    if (!FlapsOnWing()) return;
    m_currentFlapStep = std::min(m_currentFlapStep + 1, std::max(0, static_cast<int>(m_flapSteps.size()) - 1));
    _flapDeflectionEngaged = true;
    _flapSoundMode = 2;
}

void SkyralisAerofoil::RaiseFlap() {
    if (!FlapsOnWing()) return;
    m_currentFlapStep = std::max(m_currentFlapStep - 1, 0);
    _flapDeflectionEngaged = true;
    _flapSoundMode = 1;
}

void SkyralisAerofoil::ActuateSlat() {
    if (slatExtended) {
        _commandSlatMovement = 0.0;
        StartCoroutine(RetractSlat(), "RetractSlat");
    } else {
        _commandSlatMovement = _slatMovementLimit;
        StartCoroutine(ExtendSlat(), "ExtendSlat");
    }
}

void SkyralisAerofoil::ActuateSpoiler() {
    if (spoilerExtended) {
        _commandSpoilerDeflection = 0.0;
        StartCoroutine(RetractSpoiler(), "RetractSpoiler");
    } else {
        _commandSpoilerDeflection = sp_positiveLimit;
        StartCoroutine(ExtendSpoiler(), "ExtendSpoiler");
    }
}

engine::Routine SkyralisAerofoil::ExtendSlat() {
    co_await engine::Until([this] { return m_slatDeflection >= _slatMovementLimit - 1.0; });
    slatExtended = true;
}

engine::Routine SkyralisAerofoil::RetractSlat() {
    co_await engine::Until([this] { return m_slatDeflection <= 1.0; });
    slatExtended = false;
}

engine::Routine SkyralisAerofoil::ExtendSpoiler() {
    co_await engine::Until([this] { return std::abs(m_spoilerDeflection) >= sp_positiveLimit - 1.0; });
    spoilerExtended = true;
}

engine::Routine SkyralisAerofoil::RetractSpoiler() {
    co_await engine::Until([this] { return std::abs(m_spoilerDeflection) <= 1.0; });
    spoilerExtended = false;
}

void SkyralisAerofoil::AnalyseStructure(bool) {
    engine::Transform* t = transform();
    m_section = m_position == Position::Left ? -1.0f : 1.0f;
    const double thickness =
        rootAirfoil && tipAirfoil ? 0.5 * (rootAirfoil->maximumThickness + tipAirfoil->maximumThickness) : 0.15;
    engine::Vector3 scale = t->localScale();
    // The thickness follows the root chord of the last pass; on the first pass that is the chord set below, so a
    // fresh surface never gets a flat (singular) scale.
    const double chord = m_rootChord > 0.0 ? m_rootChord : scale.z;
    scale.y = static_cast<float>(0.5 * thickness * chord);
    t->SetLocalScale(scale);
    _twist = twistDirection == TwistDirection::Upwards     ? -m_twist
             : twistDirection == TwistDirection::Downwards ? m_twist
                                                           : 0.0;
    _sweep = sweepDirection == SweepDirection::Backward  ? -m_sweep
             : sweepDirection == SweepDirection::Forward ? m_sweep
                                                         : 0.0;
    m_rootChord = scale.z;
    m_span = scale.x;
    m_tipChord = m_rootChord * (100.0 - m_taper) / 100.0;
}

}  // namespace sortie

// Registration: the design marks are plain lists of true and false.
namespace sortie::engine {
template <>
struct FieldTraits<std::vector<bool>> {
    static void Read(const nlohmann::json& j, std::vector<bool>& out, FieldReader& r) {
        if (!j.is_array()) r.Fail("expected a list of true and false");
        out.assign(j.size(), false);
        for (std::size_t i = 0; i < j.size(); ++i) {
            FieldScope s(r, i);
            if (!j[i].is_boolean()) r.Fail("expected true or false");
            out[i] = j[i].get<bool>();
        }
    }
};
}  // namespace sortie::engine

#include "engine/core/Register.h"

SORTIE_RECORD_AS(sortie::SkyralisAerofoil::Cell, "SkyralisAerofoil::Cell") {
    using C = sortie::SkyralisAerofoil::Cell;
    c.Field("m_spanFill", &C::m_spanFill);
    c.Field("m_taper", &C::m_taper);
    c.Field("m_sweep", &C::m_sweep);
    c.Field("m_twist", &C::m_twist);
    c.Field("m_dihedral", &C::m_dihedral);
    c.Field("m_reset", &C::m_reset);
    c.Field("_frc", &C::_frc);
    c.Field("_ftc", &C::_ftc);
    c.Field("_mfx", &C::_mfx);
    c.Field("m_span", &C::m_span);
    c.Field("m_rootChord", &C::m_rootChord);
    c.Field("m_tipChord", &C::m_tipChord);
    c.Field("m_rθ", &C::m_rθ);
    c.Field("m_tθ", &C::m_tθ);
    c.Field("_dihedral", &C::_dihedral);
    c.Field("m_leading_rootLocal", &C::m_leading_rootLocal);
    c.Field("m_trailing_rootLocal", &C::m_trailing_rootLocal);
    c.Field("m_leading_tipLocal", &C::m_leading_tipLocal);
    c.Field("m_trailing_tipLocal", &C::m_trailing_tipLocal);
    c.Field("groundAxis", &C::groundAxis);
    c.Field("λ", &C::λ);
    c.Field("m_meanChord", &C::m_meanChord);
    c.Field("m_area", &C::m_area);
    c.Field("m_wettedArea", &C::m_wettedArea);
    c.Field("ᴧLE", &C::ᴧLE);
    c.Field("ᴧQT", &C::ᴧQT);
    c.Field("m_Kθ", &C::m_Kθ);
    c.Field("m_e", &C::m_e);
    c.Field("m_ARf", &C::m_ARf);
    c.Field("m_effectiveThickness", &C::m_effectiveThickness);
    c.Field("m_edgeRadius", &C::m_edgeRadius);
    c.Field("m_liftSlope", &C::m_liftSlope);
    c.Field("m_controlActive", &C::m_controlActive);
    c.Field("m_flapActive", &C::m_flapActive);
    c.Field("m_slatActive", &C::m_slatActive);
    c.Field("m_controlChord", &C::m_controlChord);
    c.Field("m_flapChord", &C::m_flapChord);
    c.Field("m_slatChord", &C::m_slatChord);
    c.Field("m_spoilerChord", &C::m_spoilerChord);
    c.Field("_controlRootChord", &C::_controlRootChord);
    c.Field("_controlTipChord", &C::_controlTipChord);
    c.Field("_flapRootChord", &C::_flapRootChord);
    c.Field("_flapTipChord", &C::_flapTipChord);
    c.Field("m_controlRootCorrection", &C::m_controlRootCorrection);
    c.Field("m_controlTipCorrection", &C::m_controlTipCorrection);
    c.Field("m_flapRootCorrection", &C::m_flapRootCorrection);
    c.Field("m_flapTipCorrection", &C::m_flapTipCorrection);
    c.Field("m_slatRootCorrection", &C::m_slatRootCorrection);
    c.Field("m_slatTipCorrection", &C::m_slatTipCorrection);
    c.Field("m_spoilerRootCorrection", &C::m_spoilerRootCorrection);
    c.Field("m_spoilerTipCorrection", &C::m_spoilerTipCorrection);
}

SORTIE_REGISTER_AS(sortie::SkyralisAerofoil, "SkyralisAerofoil") {
    using A = sortie::SkyralisAerofoil;
    c.Field("_aircraft", &A::_aircraft);
    c.Field("_core", &A::_core);
    c.Field("rootAirfoil", &A::rootAirfoil);
    c.Field("tipAirfoil", &A::tipAirfoil);
    c.Field("m_rootSuperfoil", &A::m_rootSuperfoil);
    c.Field("m_tipSuperfoil", &A::m_tipSuperfoil);
    c.Field("m_cells", &A::m_cells);
    c.Field("m_controlActuator", &A::m_controlActuator);
    c.Field("m_flapActuator", &A::m_flapActuator);
    c.Field("m_slatActuator", &A::m_slatActuator);
    c.Field("m_spoilerActuator", &A::m_spoilerActuator);
    c.Field("m_foilType", &A::m_foilType);
    c.Field("m_position", &A::m_position);
    c.Field("twistDirection", &A::twistDirection);
    c.Field("sweepDirection", &A::sweepDirection);
    c.Field("sweepCorrectionMethod", &A::sweepCorrectionMethod);
    c.Field("surfaceFinish", &A::surfaceFinish);
    c.Field("foilType", &A::foilType);
    c.Field("vortexLift", &A::vortexLift);
    c.Field("groundEffect", &A::groundEffect);
    c.Field("subdivision", &A::subdivision);
    c.Field("m_twist", &A::m_twist);
    c.Field("m_sweep", &A::m_sweep);
    c.Field("m_taper", &A::m_taper);
    c.Field("m_axisScale", &A::m_axisScale);
    c.Field("m_area", &A::m_area);
    c.Field("m_wettedArea", &A::m_wettedArea);
    c.Field("m_aspectRatio", &A::m_aspectRatio);
    c.Field("controlState", &A::controlState);
    c.Field("availableControls", &A::availableControls);
    c.Field("surfaceType", &A::surfaceType);
    c.Field("deflectionType", &A::deflectionType);
    c.Field("trimState", &A::trimState);
    c.Field("stabilatorType", &A::stabilatorType);
    c.Field("controlAnalysis", &A::controlAnalysis);
    c.Field("controlCorrectionMethod", &A::controlCorrectionMethod);
    c.Field("m_controlRootChord", &A::m_controlRootChord);
    c.Field("m_controlTipChord", &A::m_controlTipChord);
    c.Field("m_controlSections", &A::m_controlSections);
    c.Field("c_positiveLimit", &A::c_positiveLimit);
    c.Field("c_negativeLimit", &A::c_negativeLimit);
    c.Field("droopDeflection", &A::droopDeflection);
    c.Field("stabilatorCouplingPercentage", &A::stabilatorCouplingPercentage);
    c.Field("_positiveTrimLimit", &A::_positiveTrimLimit);
    c.Field("_positiveTrimTabLimit", &A::_positiveTrimTabLimit);
    c.Field("_controlActuationSpeed", &A::_controlActuationSpeed);
    c.Field("_maximumControlTorque", &A::_maximumControlTorque);
    c.Field("m_controlArea", &A::m_controlArea);
    c.Field("_controlEfficiencyCurve", &A::_controlEfficiencyCurve);
    c.Field("_primaryControlModel", &A::_primaryControlModel);
    c.Field("_supportControlModel", &A::_supportControlModel);
    c.Field("_primaryDeflectionAxis", &A::_primaryDeflectionAxis);
    c.Field("_primaryDeflectionDirection", &A::_primaryDeflectionDirection);
    c.Field("_supportDeflectionAxis", &A::_supportDeflectionAxis);
    c.Field("_supportDeflectionDirection", &A::_supportDeflectionDirection);
    c.Field("flapState", &A::flapState);
    c.Field("flapType", &A::flapType);
    c.Field("flapAnalysis", &A::flapAnalysis);
    c.Field("flapCorrectionMethod", &A::flapCorrectionMethod);
    c.Field("flapModelType", &A::flapModelType);
    c.Field("m_flapRootChord", &A::m_flapRootChord);
    c.Field("m_flapTipChord", &A::m_flapTipChord);
    c.Field("m_flapSections", &A::m_flapSections);
    c.Field("m_flapSteps", &A::m_flapSteps);
    c.Field("m_currentFlapStep", &A::m_currentFlapStep);
    c.Field("f_positiveLimit", &A::f_positiveLimit);
    c.Field("f_negativeLimit", &A::f_negativeLimit);
    c.Field("_flapActuationSpeed", &A::_flapActuationSpeed);
    c.Field("_maximumFlapTorque", &A::_maximumFlapTorque);
    c.Field("m_flapArea", &A::m_flapArea);
    c.Field("_flapEfficiencyCurve", &A::_flapEfficiencyCurve);
    c.Field("SWf", &A::SWf);
    c.Field("_primaryFlapModel", &A::_primaryFlapModel);
    c.Field("_supportFlapModel", &A::_supportFlapModel);
    c.Field("_primaryFlapDeflectionAxis", &A::_primaryFlapDeflectionAxis);
    c.Field("_primaryFlapDeflectionDirection", &A::_primaryFlapDeflectionDirection);
    c.Field("_supportFlapDeflectionAxis", &A::_supportFlapDeflectionAxis);
    c.Field("_supportFlapDeflectionDirection", &A::_supportFlapDeflectionDirection);
    c.Field("_flapClamp", &A::_flapClamp);
    c.Field("_flapLoop", &A::_flapLoop);
    c.Field("SWc", &A::SWc);
    c.Field("slatState", &A::slatState);
    c.Field("slatMovement", &A::slatMovement);
    c.Field("slatModelType", &A::slatModelType);
    c.Field("m_slatRootChord", &A::m_slatRootChord);
    c.Field("m_slatTipChord", &A::m_slatTipChord);
    c.Field("m_slatSections", &A::m_slatSections);
    c.Field("_slatActuationSpeed", &A::_slatActuationSpeed);
    c.Field("_slatMovementLimit", &A::_slatMovementLimit);
    c.Field("_primarySlatModel", &A::_primarySlatModel);
    c.Field("_supportSlatModel", &A::_supportSlatModel);
    c.Field("_primarySlatDeflectionAxis", &A::_primarySlatDeflectionAxis);
    c.Field("_primarySlatDeflectionDirection", &A::_primarySlatDeflectionDirection);
    c.Field("_supportSlatDeflectionAxis", &A::_supportSlatDeflectionAxis);
    c.Field("_supportSlatDeflectionDirection", &A::_supportSlatDeflectionDirection);
    c.Field("_slatClamp", &A::_slatClamp);
    c.Field("_slatLoop", &A::_slatLoop);
    c.Field("spoilerState", &A::spoilerState);
    c.Field("spoilerType", &A::spoilerType);
    c.Field("spoilerModelType", &A::spoilerModelType);
    c.Field("m_spoilerHinge", &A::m_spoilerHinge);
    c.Field("m_spoilerChord", &A::m_spoilerChord);
    c.Field("m_spoilerSections", &A::m_spoilerSections);
    c.Field("sp_positiveLimit", &A::sp_positiveLimit);
    c.Field("spoilerRollCoupling", &A::spoilerRollCoupling);
    c.Field("_spoilerActuationSpeed", &A::_spoilerActuationSpeed);
    c.Field("_maximumSpoilerTorque", &A::_maximumSpoilerTorque);
    c.Field("_primarySpoilerModel", &A::_primarySpoilerModel);
    c.Field("_supportSpoilerModel", &A::_supportSpoilerModel);
    c.Field("_primarySpoilerDeflectionAxis", &A::_primarySpoilerDeflectionAxis);
    c.Field("_primarySpoilerDeflectionDirection", &A::_primarySpoilerDeflectionDirection);
    c.Field("_supportSpoilerDeflectionAxis", &A::_supportSpoilerDeflectionAxis);
    c.Field("_supportSpoilerDeflectionDirection", &A::_supportSpoilerDeflectionDirection);
    c.Field("m_updateData", &A::m_updateData);
    c.Method("LowerFlap", &A::LowerFlap);
    c.Method("RaiseFlap", &A::RaiseFlap);
    c.Method("ActuateSlat", &A::ActuateSlat);
    c.Method("ActuateSpoiler", &A::ActuateSpoiler);
}
