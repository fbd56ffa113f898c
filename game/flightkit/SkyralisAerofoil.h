#pragma once

// The kit's lifting surface: one wing half, tail half, canard or fin. The design analysis (AerofoilDesign) divides it
// into cells and derives their constants; the force analysis reads them every physics step.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "game/flightkit/MathBase.h"
#include "game/flightkit/SkyralisAirfoil.h"
#include "game/flightkit/Superfoil.h"
#include "game/flightkit/Vector.h"

namespace sortie::engine {
class AudioSource;
class Rigidbody;
class Transform;
}  // namespace sortie::engine

namespace sortie {

class Controller;
class SkyralisActuator;
class SkyralisCore;

class SkyralisAerofoil : public engine::Component {
public:
    enum class AerofoilType { Wing = 0, Stabilizer = 1, Canard = 2, Balance = 3, Stabilator = 4 };
    enum class Position { Right = 0, Left = 1 };
    enum class TwistDirection { Untwisted = 0, Upwards = 1, Downwards = 2 };
    enum class SweepDirection { Unswept = 0, Forward = 1, Backward = 2 };
    enum class ControlType { Stationary = 0, Controllable = 1 };
    enum class AvailableControls { PrimaryOnly = 0, PrimaryPlusSecondary = 1, SecondaryOnly = 2 };
    enum class SurfaceType { Inactive = 0, Elevator = 1, Rudder = 2, Aileron = 3, Ruddervator = 4, Elevon = 5 };
    enum class FlapType { Plain = 0, Split = 1, Flaperon = 2, Flapevon = 3 };
    enum class ControlState { Absent = 0, Active = 1 };
    enum class SpoilerType { Plain = 0, Spoileron = 1 };
    enum class SlatMovement { Deflection = 0, Extension = 1 };
    enum class StabilatorType { Plain = 0, Coupled = 1 };
    enum class DeflectionType { Symmetric = 0, Asymmetric = 1 };
    enum class TrimState { Absent = 0, Available = 1 };
    enum class AnalysisMethod { GeometricOnly = 0, NumericOnly = 1, Combined = 2 };
    enum class NumericCorrection { DATCOM = 0, KhanNahon = 1 };
    enum class ModelType { Internal = 0, Actuator = 1, None = 2 };
    enum class VortexLift { Consider = 0, Neglect = 1 };
    enum class GroundEffectState { Neglect = 0, Consider = 1 };
    enum class SweepCorrection { YoungLE = 0, DATCOM = 1, None = 2 };
    enum class SurfaceFinish {
        SmoothPaint = 0,
        PolishedMetal = 1,
        ProductionSheetMetal = 2,
        MoldedComposite = 3,
        PaintedAluminium = 4
    };
    enum class FoilType { Conventional = 0, Advanced = 1 };
    // The local axis of a control, flap, slat or spoiler model that it turns (or, extending, slides) along, and
    // the sense: CCW turns the other way.
    enum class ModelAxis { X = 0, Y = 1, Z = 2 };
    enum class ModelDirection { CW = 0, CCW = 1 };

    // A control section's hinge line through a cell: its ends, the line between them and its length.
    struct HingeLine {
        engine::Vector3 root, tip, axis;
        float length = 0.0f;
    };

private:
    // The cells' frames are worked out in the body's frame (its transform's rotation and position) and kept while
    // everything they come from is as it was: the transforms between the surface and the body, the corners, the
    // taper and the deflections that turn the cell. Each step then only turns the body's motion into that frame.
    // Each cell holds its own, right after what the force analysis reads of the cell in every step (what only a
    // remade frame reads at the cell's end), so a surface's cells and frames are one block, cell after cell.
    // Two cache lines: the first holds what tells whether the frame still stands for its cell (all that a cell
    // without a deflected section reads of it before its flow), the second what the flow and forces read.
    struct alignas(64) CellFrame {
        engine::Vector3 corners[4];  // the corners (surface frame) it was made from, as the cell lists them
        double λ = 0.0;
        std::uint32_t geometry = 0;  // the surface's geometry mark it was made at
        bool made = false;
        bool controlActive = false, flapActive = false;  // the cell's sections it was turned by
        bool finite : 1 = true;                          // the centre is finite
        bool noChord : 1 = false;                        // the chordwise axis is (near) zero
        engine::Vector3 P, c, n;                         // centre, chordwise axis and normal in the body's frame
        engine::Vector3 pitchAxis;                       // of the section moment under positive lift
        double controlδ = 0.0, flapδ = 0.0;              // the deflections it was turned by
    };
    // Two cache lines, all that a remade frame reads of the cell past its first nine (whether its hinge lines are
    // kept is with the cell's sections, in the lines every step reads).
    struct alignas(64) CellShape {
        engine::Vector3 bodyCorners[4];  // the corners in the body's frame, before any deflection
        // The hinge lines through those corners: the control's, and the flap's when no control turned the
        // corners before it. Kept while the corners are (a deflection only turns about them).
        HingeLine controlHinge, flapHinge;
    };

public:
    // One spanwise cell: its design results (stored with the content) and its per-step flow values.
    struct alignas(64) Cell {
        // Laid out for the force analysis: what it reads and writes for every cell in every step first, packed
        // into the cell's first seven cache lines, then the frame it keeps in the body's frame (the two lines after
        // them); then what only a remade frame reads (two lines) and what only the cells with a numeric section
        // increment read (two more; all checked where the analysis is), and the design's working values after that.
        // Corners in the surface object's local frame.
        engine::Vector3 m_leading_rootLocal, m_trailing_rootLocal, m_leading_tipLocal, m_trailing_tipLocal;
        // Span position, chords (metres) and section constants.
        double _mfx = 0.0, m_rootChord = 0.0, m_tipChord = 0.0;
        double λ = 1.0;  // this cell's tip chord over the surface's root chord
        double m_meanChord = 0.0, m_area = 0.0, m_wettedArea = 0.0;
        double ᴧLE = 0.0, ᴧQT = 0.0;  // degrees
        double m_Kθ = 1.0, m_e = 1.0, m_ARf = 1.0;
        // Per-step flow values.
        double m_V = 0.0, α = 0.0, m_Qdyn = 0.0, m_Re = 0.0, m_Mach = 0.0, m_groundCorrection = 1.0;
        // The section increments, one line of their own: a cell never incremented (_incremented) leaves it alone.
        double ΔCLδc = 0.0, ΔCLδf = 0.0, ΔCLδlf = 0.0, ΔCLvort = 0.0;
        double ΔCDδc = 0.0, ΔCDδf = 0.0, ΔCDδs = 0.0, ΔCDvort = 0.0, ΔCDw = 0.0, ΔCDi = 0.0, ΔCDsfr = 0.0;
        double ΔCLδs = 1.0;
        double CL = 0.0, CD = 0.0, Cm = 0.0;
        double m_lift = 0.0, m_drag = 0.0, m_moment = 0.0;
        // Terms of the force analysis reused while their inputs are unchanged (not part of the content): those
        // every cell reads.
        // The cell's own constants, all looked up with one test: the sweep's cosine and wave-drag power, and the
        // Reynolds numbers' cut-off bases at the root and the tip, by the sweeps, the chords and the roughness.
        Memo<5, 4> _designTerms;
        Memo<2> _skinDrag;  // by root and tip Reynolds number
        // The sections it has that the force analysis asks every cell about.
        bool m_controlActive = false, m_flapActive = false, m_slatActive = false;
        // The segments of the root's and the tip's lift, drag and moment curves that this cell read last (the
        // sections are shared by the cells, each reading them at its own angle of attack). An Advanced surface
        // reads its tables' lift and drag columns from the first two in place of the section's lift and drag.
        std::uint8_t _rootSegments[3] = {}, _tipSegments[3] = {};
        // Whether the shape holds the control's and the flap's hinge lines.
        bool _controlHinged = false, _flapHinged = false;
        // Whether the force analysis has written any of the section increments above (vortex, slat, control, flap
        // or spoiler terms), which a cell keeps while its sections are off. Only the force analysis writes them, so
        // a cell never marked holds each as the +0 it was made with.
        bool _incremented = false;
        CellFrame _frame;
        // What a remade frame reads (in flight, the cells of a moving section), two lines.
        CellShape _shape;
        // What the numeric increments of a control or flap read, two lines: the control's in the first (all that a
        // cell with a control alone reads of them), the flap's and the DATCOM method's thickness in the second.
        double m_controlChord = 0.0, m_liftSlope = 5.73;
        Memo<2> _controlChordTerm;  // by section chord and mean chord
        Memo<1> _controlTau;        // by section chord
        alignas(64) double m_flapChord = 0.0;
        double m_effectiveThickness = 0.0;
        Memo<2> _flapChordTerm;
        Memo<1> _flapTau;
        // The slat's, and the spoiler's (not read by the force analysis).
        double m_edgeRadius = 0.0, m_slatChord = 0.0, m_spoilerChord = 0.0;
        bool m_spoilerActive = false;
        // Read near the ground only.
        engine::Vector3 groundAxis{0.0f, -1.0f, 0.0f};
        // Designer's adjustments.
        double m_spanFill = 0.0;                                // percent of the cell's span share left out
        double m_taper = 0.0;                                   // percent
        double m_sweep = 0.0, m_twist = 0.0, m_dihedral = 0.0;  // degrees
        bool m_reset = false;
        // Span share; geometry (metres, degrees); construction points in world space at the last analysis.
        double _frc = 0.0, _ftc = 0.0;
        double m_span = 0.0;
        double m_rθ = 0.0, m_tθ = 0.0, _dihedral = 0.0;
        engine::Vector3 m_rootCenter, m_tipCenter, m_quater_root, m_quater_tip, m_quaterCenter;
        // Section layout.
        double _controlRootChord = 0.0, _controlTipChord = 0.0, _flapRootChord = 0.0, _flapTipChord = 0.0;
        double m_controlRootCorrection = 0.0, m_controlTipCorrection = 0.0;
        double m_flapRootCorrection = 0.0, m_flapTipCorrection = 0.0;
        double m_slatRootCorrection = 0.0, m_slatTipCorrection = 0.0;
        double m_spoilerRootCorrection = 0.0, m_spoilerTipCorrection = 0.0;
    };

    // The members are laid out for the physics step: what every step reads or writes of each surface first, packed
    // (its links, kinds, geometry, inputs, primary control and the force analysis's outputs, and the private step
    // state after them), then what only some surfaces read in a step (the numeric section increments, a wing's
    // flaps, slats and spoilers), and last what the surface is set up from.

    // Links.
    engine::Ref<Controller> _aircraft;
    engine::Ref<SkyralisCore> _core;
    SkyralisAirfoilRef rootAirfoil;
    SkyralisAirfoilRef tipAirfoil;
    SuperfoilRef m_rootSuperfoil;  // lift and drag by Mach, for Advanced surfaces
    SuperfoilRef m_tipSuperfoil;
    std::vector<Cell> m_cells;

    // Every physics step from here on.
    // Kinds.
    AerofoilType m_foilType = AerofoilType::Wing;
    Position m_position = Position::Right;
    FoilType foilType = FoilType::Conventional;
    GroundEffectState groundEffect = GroundEffectState::Neglect;
    ControlType controlState = ControlType::Stationary;
    AvailableControls availableControls = AvailableControls::PrimaryOnly;
    SurfaceType surfaceType = SurfaceType::Aileron;
    DeflectionType deflectionType = DeflectionType::Symmetric;
    TrimState trimState = TrimState::Absent;
    StabilatorType stabilatorType = StabilatorType::Plain;
    AnalysisMethod controlAnalysis = AnalysisMethod::GeometricOnly;
    bool allOk = false;
    // The force analysis works four cells at a time in SSE lanes (the same results bit for bit); off, one at a time.
    bool cellLanes = true;

    // Geometry.
    float m_section = 1.0f;  // +1 right, -1 left
    double m_span = 0.0;     // metres
    double m_area = 0.0, m_aspectRatio = 0.0;
    double k = 3.33;  // surface roughness, 1e-5 ft

    // Inputs, -1..1, written each physics step by the aircraft root.
    double m_pitchInput = 0.0, m_rollInput = 0.0, m_yawInput = 0.0;
    double m_pitchTrimInput = 0.0, m_rollTrimInput = 0.0, m_yawTrimInput = 0.0;
    // The flight computer's flap command (degrees), written with the inputs to every surface, flapped or not; it
    // sits on their lines so that the write touches no line of its own on a surface without flaps.
    double _flcsFlapCommand = 0.0;

    // Primary control.
    double m_controlRootChord = 10.0, m_controlTipChord = 10.0;                    // percent of chord
    double c_positiveLimit = 30.0, c_negativeLimit = 20.0, droopDeflection = 0.0;  // degrees
    double _controlActuationSpeed = 60.0;                                          // deg/s
    engine::AnimationCurve _controlEfficiencyCurve;                                // percent by knots
    double _baseInput = 0.0, _trimInput = 0.0, m_baseDeflection = 0.0, _trimDeflection = 0.0;
    double _trimTabDeflection = 0.0, _controlActuatorDeflection = 0.0, _currentControlEffectiveness = 1.0;
    double m_controlDeflection = 0.0;  // degrees
    engine::Ref<engine::Transform> _primaryControlModel, _supportControlModel;

    // What every cell's frame and force analysis reads of the other sections.
    double m_flapRootChord = 10.0, m_flapTipChord = 10.0;
    double m_flapDeflection = 0.0, m_slatDeflection = 0.0;

    // Physics state of the last step: air-relative velocity, centre of mass and angular velocity (world).
    Vector m_world, m_wcog, m_omega;

    // Outputs of the last force analysis.
    double Lift = 0.0, Drag = 0.0, Moment = 0.0;
    Vector m_force;
    double m_maximumAOA = 0.0;
    // While set, the skin-friction terms and the cut-off's Mach term that a cell works out are kept for the next
    // cells and surfaces of the thread that ask for the same Reynolds or Mach number (SkinDragShare); unset, each
    // works them out for itself.
    static inline bool shareSkinTerms = true;
    // While set, the transforms between a surface and its body are watched once its frame links are taken, and a
    // step compares them with the links only when a watched transform, a scale or a parent has changed anywhere
    // since (Transform's stamps); unset, every step compares them.
    static inline bool watchFrameLinks = true;
    // While set, a cell never marked as incremented (Cell::_incremented) adds its section increments as the zeros
    // they are without reading them (their cache line stays untouched), and a cell out of the ground's effect
    // (a correction of exactly 1) takes its coefficients as they are; unset, every cell reads and applies both.
    static inline bool skipBlankIncrements = true;

    // The aircraft's motion as each of its surfaces reads it in a physics step. Nothing a surface does in the step
    // moves the body (forces act at the physics step), so the controller reads it once for all of its surfaces.
    struct AirframeFlow {
        engine::Rigidbody* body = nullptr;
        SkyralisCore* core = nullptr;
        Vector world, omega, worldCentre;  // air-relative velocity, angular velocity, centre of mass (world)
        engine::Quaternion bodyRotation;   // the body's world pose
        engine::Vector3 bodyOrigin;
        engine::Vector3 cog;         // the centre of mass in the body's frame
        engine::Vector3 flow, spin;  // air-relative velocity and angular velocity in the body's frame
    };
    // Body and core both present.
    static AirframeFlow ReadFlow(engine::Rigidbody* body, SkyralisCore* core);
    // The surfaces' force and torque in the body's frame (about its centre of mass), summed for one push to the
    // body after the last surface.
    struct AirframeLoads {
        engine::Vector3 force, torque;
        bool any = false;
        // Turned into the world with the flow's rotation and pushed, if any surface added to it.
        void Push(const AirframeFlow& flow) const;
    };

    // Set-up: prerequisites, flap limits, numeric curves, structure and the design analysis of the cells.
    void Initialize();
    // One physics step: controls toward their commands, then the cell forces on the aircraft's body. With the
    // flow read for this step (a flow of another body or core is not used: the surface reads its own and pushes
    // its own forces).
    // With loads, a surface of the flow's body adds its force and torque to them instead of pushing them itself.
    void Compute(float dt);
    void Compute(float dt, const AirframeFlow& flow, AirframeLoads* loads = nullptr);
    void AnalyseControls(float dt);
    void AnalyseForces();
    void AnalyseForces(const AirframeFlow& flow, AirframeLoads* loads = nullptr);
    void LowerFlap();
    void RaiseFlap();
    // Toggles: out to the limit or back in; the flag changes once the travel has arrived.
    void ActuateSlat();
    void ActuateSpoiler();
    engine::Routine ExtendSlat();
    engine::Routine RetractSlat();
    engine::Routine ExtendSpoiler();
    engine::Routine RetractSpoiler();
    // Derives span, chords, side and signed twist and sweep from the transform and the settings.
    void AnalyseStructure(bool draw = false);
    // The unit vector of a model axis, negated for CCW.
    static engine::Vector3 ModelAxisVector(ModelAxis axis, ModelDirection direction);

private:
    // Rest poses and axes of the models, at set-up.
    void RestModels();
    void CreateTravelSounds();
    bool FlapsOnWing() const {
        return controlState == ControlType::Controllable && m_foilType == AerofoilType::Wing &&
               flapState == ControlState::Active;
    }
    // True when the root and tip sections read the same lift, drag and moment curves (one shared section, or
    // copies of one), so the interpolation between them needs one reading. Checked again when either is replaced;
    // holding the checked sections keeps a replacement from reusing their address.
    // Inline while the sections are the ones checked, as they are in nearly every step.
    bool OneSection() {
        return rootAirfoil == _checkedRoot && tipAirfoil == _checkedTip ? _oneSection : CheckSections();
    }
    [[gnu::noinline]] bool CheckSections();
    SkyralisAirfoilRef _checkedRoot, _checkedTip;
    // A transform between the surface and the body, as its local pose was when the frames were made.
    struct FrameLink {
        const engine::Transform* transform = nullptr;
        engine::Vector3 position, scale;
        engine::Quaternion rotation;
    };
    // Brings the surface-to-body matrix up to date; a change of the transforms between them, the body's scale or
    // the side counts a new geometry. A surface that is not under its body is measured from the world each step.
    void UpdateBodyFrame(const engine::Transform* bodyTransform);
    // The links are current now (as UpdateBodyFrame leaves them, or as compared).
    void TakeLinksStamp(const engine::Transform* bodyTransform);
    // True when the links taken for this body are watched and nothing that could change them (an edit of a
    // watched transform, any scale or parent change) has been stamped since they were last current.
    bool LinksUnedited(const engine::Transform* bodyTransform) const;
    // The links as last found current, with their transforms watched: the body they lead to and the stamp then.
    const engine::Transform* _linksBody = nullptr;
    std::uint64_t _linksStamp = 0;
    bool _linksWatched = false;
    bool _oneSection = false;      // of the sections checked above; here, in the padding after the flag
    engine::Quaternion _fromBody;  // the surface's rotation in the body's frame, inverted
    engine::Vector3 _rightInBody;
    float _frameSection = 0.0f;
    double _frameControlChords[4] = {};
    // Marks what every frame is made from: a new mark at each change, and a frame is current when made at this one.
    // Marks come from one count for all surfaces, so that a frame only ever matches the surface that made it (its
    // cell may be copied or moved to another, and cells move with their vector). The count wraps only after 2^32
    // changes, while a surface's force analysis looks at all its frames, so no old frame is left to match.
    std::uint32_t _geometry = 0;
    // The section increment of a control or flap (lift into cl, drag into cd).
    // Terms of one deflection that all cells share within a step: read by the first cell that needs them, then
    // reused by the others (the deflection and the curves stay as they are through the cell loop). The curve reads
    // start afresh each step (the curves may be replaced between steps); the sine, a function of the deflection
    // alone, is kept from step to step with the surface.
    struct DeflectionReads {
        Memo<1>& sinδ;
        bool read = false;
        double sine = 0.0, magnitude = 0.0;
        double k2 = 0.0, k3 = 0.0;   // the DATCOM method's
        double effectiveness = 0.0;  // the other method's
    };
    // The control's, just before the numeric control's terms that a surface with one reads with it; the flap's is
    // after the Advanced surfaces' table checks, which the others never read.
    Memo<1> _controlSinδ;
    // The first cell's reads of a deflection in a step, out of the cell loop's way.
    [[gnu::noinline]] void ReadDeflection(DeflectionReads& reads, double δ, NumericCorrection method) const;
    // Inline in the cell loop: most of it is a few products of terms kept from the last step, which a call's
    // argument passing and register saves would cost more than.
    [[gnu::always_inline]] inline void NumericIncrement(const Cell& cell, Memo<2>& chordTerm, Memo<1>& tauTerm,
                                                        DeflectionReads& reads, double chord, double wetted, double δ,
                                                        NumericCorrection method, double& cl, double& cd) const;

public:
    // What only some surfaces read in a step.
    // Numeric increments of the primary control.
    NumericCorrection controlCorrectionMethod = NumericCorrection::DATCOM;
    std::vector<bool> m_controlSections;
    double SWc = 0.0;  // wetted area of the control cells
    // The other method's numeric-control curve, built at set-up.
    engine::AnimationCurve effectivenessPlot;

private:
    // As OneSection, for the Mach tables of an Advanced surface: ends that name one table each get copies of it.
    bool OneTable() {
        return m_rootSuperfoil == _checkedRootTable && m_tipSuperfoil == _checkedTipTable ? _oneTable : CheckTables();
    }
    [[gnu::noinline]] bool CheckTables();
    SuperfoilRef _checkedRootTable, _checkedTipTable;
    bool _oneTable = false;
    Memo<1> _flapSinδ;

public:
    // A wing's flaps.
    ControlState flapState = ControlState::Absent;
    FlapType flapType = FlapType::Plain;
    AnalysisMethod flapAnalysis = AnalysisMethod::GeometricOnly;
    NumericCorrection flapCorrectionMethod = NumericCorrection::DATCOM;
    ModelType flapModelType = ModelType::Internal;
    int m_currentFlapStep = 0;
    std::vector<bool> m_flapSections;
    std::vector<double> m_flapSteps{0.0, 30.0};  // flap angle of each notch, degrees
    double f_positiveLimit = 30.0, f_negativeLimit = 20.0;
    double _flapActuationSpeed = 30.0;
    engine::AnimationCurve _flapEfficiencyCurve;
    double _baseFlapDeflection = 0.0, _baseFlaperonDeflection = 0.0, _baseFlapevonDeflection = 0.0;
    double _flapActuatorDeflection = 0.0, _currentFlapEffectiveness = 1.0;
    double SWf = 0.0;  // wetted area of the flap cells
    engine::Ref<engine::Transform> _primaryFlapModel, _supportFlapModel;

    // A wing's vortex lift, slats and spoilers.
    VortexLift vortexLift = VortexLift::Consider;
    ControlState slatState = ControlState::Absent;
    SlatMovement slatMovement = SlatMovement::Deflection;
    ModelType slatModelType = ModelType::Internal;
    ControlState spoilerState = ControlState::Absent;
    std::vector<bool> m_slatSections;
    double _slatActuationSpeed = 30.0, _slatMovementLimit = 25.0, _commandSlatMovement = 0.0;
    // Deflecting slats turn about the axis; extending ones slide along it, 1 local unit per 100 of deflection.
    engine::Ref<engine::Transform> _primarySlatModel, _supportSlatModel;
    engine::AnimationCurve liftDeltaCurve, nMaxCurve, nDeltaCurve;

    double m_spoilerDeflection = 0.0;

    // The DATCOM method's numeric-control curves, built at set-up.
    engine::AnimationCurve clBaseCurve, k1Curve, k2Curve, k3Curve;

    // Actuators that a surface of the Actuator model type drives (flaps and slats; the others are carried).
    engine::Ref<SkyralisActuator> m_controlActuator, m_flapActuator, m_slatActuator, m_spoilerActuator;

    // Kinds, set-up.
    TwistDirection twistDirection = TwistDirection::Untwisted;
    SweepDirection sweepDirection = SweepDirection::Unswept;
    SweepCorrection sweepCorrectionMethod = SweepCorrection::YoungLE;
    SurfaceFinish surfaceFinish = SurfaceFinish::PaintedAluminium;

    // Geometry, set-up.
    int subdivision = 1;
    double m_rootChord = 0.0, m_tipChord = 0.0;  // metres
    double m_twist = 0.0, m_sweep = 0.0;         // degrees
    double m_taper = 0.0;                        // percent
    double _twist = 0.0, _sweep = 0.0;           // signed by direction
    double m_axisScale = 0.25;
    double m_wettedArea = 0.0;
    engine::Vector3 leadingRoot;

    // Primary control, set-up.
    // Read in a step only by a coupled stabilator's or canard's elevator, and by a surface with trims.
    double stabilatorCouplingPercentage = 30.0;
    double _positiveTrimLimit = 5.0, _positiveTrimTabLimit = 3.0;
    double _maximumControlTorque = 5000.0;                                             // N m
    double m_controlArea = 0.0;                                                        // m², design result
    double _controlNullPoint = 0.0, _controlLockPoint = 0.0, _controlFullPoint = 0.0;  // m/s
    // Models turned by the deflection from their rest rotations (read by the design view and a renderer).
    ModelAxis _primaryDeflectionAxis = ModelAxis::X, _supportDeflectionAxis = ModelAxis::X;
    ModelDirection _primaryDeflectionDirection = ModelDirection::CW, _supportDeflectionDirection = ModelDirection::CW;
    engine::Quaternion _primaryControlRotation, _supportControlRotation;
    engine::Vector3 _primaryControlAxis, _supportControlAxis;

    // Flaps, set-up.
    double _maximumFlapTorque = 7000.0;
    double m_flapArea = 0.0;  // m², design result
    double _flapNullPoint = 0.0, _flapLockPoint = 0.0, _flapFullPoint = 0.0;
    ModelAxis _primaryFlapDeflectionAxis = ModelAxis::X, _supportFlapDeflectionAxis = ModelAxis::X;
    ModelDirection _primaryFlapDeflectionDirection = ModelDirection::CW;
    ModelDirection _supportFlapDeflectionDirection = ModelDirection::CW;
    engine::Quaternion _primaryFlapRotation, _supportFlapRotation;
    engine::Vector3 _primaryFlapAxis, _supportFlapAxis;
    // Sounds of the flap travel ("_flap_clamp" plays once, "_flap_loop" loops) and of the slats; set up, not played.
    engine::AudioClipRef _flapClamp, _flapLoop;
    engine::Ref<engine::AudioSource> _flapClampSource, _flapLoopSource;

    // Slats, set-up.
    double m_slatRootChord = 10.0, m_slatTipChord = 10.0;
    bool slatExtended = false;
    ModelAxis _primarySlatDeflectionAxis = ModelAxis::X, _supportSlatDeflectionAxis = ModelAxis::X;
    ModelDirection _primarySlatDeflectionDirection = ModelDirection::CW;
    ModelDirection _supportSlatDeflectionDirection = ModelDirection::CW;
    engine::Quaternion _primarySlatRotation, _supportSlatRotation;
    engine::Vector3 _primarySlatPosition, _supportSlatPosition;
    engine::Vector3 _primarySlatAxis, _supportSlatAxis;
    engine::AudioClipRef _slatClamp, _slatLoop;
    engine::Ref<engine::AudioSource> _slatClampSource, _slatLoopSource;

    // Spoilers: a surface without them reads only its state and deflection each step.
    SpoilerType spoilerType = SpoilerType::Plain;
    ModelType spoilerModelType = ModelType::Internal;
    double m_spoilerHinge = 10.0, m_spoilerChord = 10.0;  // percent
    std::vector<bool> m_spoilerSections;
    double sp_positiveLimit = 60.0, spoilerRollCoupling = 60.0, _spoilerActuationSpeed = 50.0;
    double _maximumSpoilerTorque = 7000.0, _commandSpoilerDeflection = 0.0;
    double _baseSpoilerDeflection = 0.0, _spoilerActuatorDeflection = 0.0, _currentSpoilerEffectiveness = 1.0;
    bool spoilerExtended = false;
    engine::Ref<engine::Transform> _primarySpoilerModel, _supportSpoilerModel;
    ModelAxis _primarySpoilerDeflectionAxis = ModelAxis::X, _supportSpoilerDeflectionAxis = ModelAxis::X;
    ModelDirection _primarySpoilerDeflectionDirection = ModelDirection::CW;
    ModelDirection _supportSpoilerDeflectionDirection = ModelDirection::CW;
    engine::Quaternion _primarySpoilerRotation, _supportSpoilerRotation;
    engine::Vector3 _primarySpoilerAxis, _supportSpoilerAxis;

    double m_stallAngle = 15.0;
    bool m_updateData = true;
    // Flap notch state for the sounds (2 lowering, 1 raising).
    bool _flapDeflectionEngaged = false;
    int _flapSoundMode = 0;

private:
    // Out of the lines every step reads: what only a step whose links may have changed (a stamp since they were
    // last current, or no watch) and a rebuilt body frame read, the links as they were, the body's scale then and
    // the surface's rotation in the body's frame; and the surface-to-body matrix, which only a frame made at a new
    // geometry reads (a deflection alone turns the corners the frame holds).
    std::vector<FrameLink> _frameLinks;
    engine::Vector3 _bodyScale;
    engine::Quaternion _inBody;
    engine::Matrix4x4 _toBody;
};

}  // namespace sortie
