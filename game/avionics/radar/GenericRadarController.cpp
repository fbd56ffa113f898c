/*
 * Simulates a radar with two repeating ticks: ScanTick moves the scan angles and follows a tracked
 * target, and BeamTick points the disc and sends the beam. They share current_mode, the angles and
 * the STT_ fields, so a change made by one steers the next run of the other. The beam is a march
 * of growing overlap spheres; a search broadcasts its contacts, an acquisition mode turns the
 * first one into a track, and a track lasts while the beam still meets a reflector inside the
 * gimbal limits. Start must have a disc and a stabiliser, or scanning and beams stay idle.
 */
#include "game/avionics/radar/GenericRadarController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "engine/math/Bits.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/text/AsciiCase.h"
#include "game/ai/UnitMasterSettings.h"
#include "game/avionics/radar/RadarContact.h"
#include "game/avionics/radar/RadarEmission.h"
#include "game/avionics/radar/RadarUIController.h"
#include "game/avionics/sensors/IRSTSensor.h"
#include "game/foundation/Utilities.h"
#include "game/foundation/UtilityFunctions.h"
#include "game/frontend/MainUICanvasController.h"
#include "game/interaction/StatTextManager.h"
#include "game/network/RadarNetworkController.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

using engine::Collider;
using engine::Mathf;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using Mode = GenericRadarController::RADAR_MODE;

namespace {

// A sphere about the collider's object that holds all of its shape; infinite for the shapes without a bound here
// (terrain), which every shell then asks about.
float BoundingRadius(const Collider& c) {
    using Kind = engine::detail::ShapeDesc::Kind;
    // The radius must never come out too small: SendRadarBeam skips the shells it says cannot be
    // reached, so a short bound would hide a target, while a long one costs only extra queries.
    const engine::detail::ShapeDesc d = c.Describe();
    const Vector3 ls = c.transform()->lossyScale();
    // Absolute values, since a mirrored object has a negative scale.
    const Vector3 s(Mathf::Abs(ls.x), Mathf::Abs(ls.y), Mathf::Abs(ls.z));
    const float most = std::max({s.x, s.y, s.z});
    const float offset = Vector3::Scale(d.center, s).magnitude();
    switch (d.kind) {
        case Kind::Box:
            // Half the diagonal reaches the corners in any rotation: a centred 2 x 4 x 4 box at
            // scale 1 gives 0.5 * 6 = 3.
            return offset + 0.5f * Vector3::Scale(d.size, s).magnitude();
        case Kind::Sphere:
            return offset + Mathf::Abs(d.radius) * most;
        case Kind::Capsule:
            // Radius is added to the half height, so the bound holds whether or not the height
            // already counts the caps.
            return offset + (0.5f * Mathf::Abs(d.height) + Mathf::Abs(d.radius)) * most;
        case Kind::ConvexMesh:
        case Kind::TriangleMesh: {
            // The vertices are measured from the object's origin, so their farthest one bounds the
            // mesh.
            float far = 0.0f;
            if (d.vertices != nullptr)
                for (const Vector3& v : *d.vertices)
                    far = std::max(far, Vector3::Scale(v, s).magnitude());
            return offset + far;
        }
        case Kind::None:
        case Kind::Heightfield:
            break;
    }
    // Infinity makes the slack in SendRadarBeam non-finite, which leaves the full range of shells
    // to be marked for this collider.
    return std::numeric_limits<float>::infinity();
}

// "metal" anywhere in the material's name, in any letter case; the beam asks it of every collider it meets, so
// the name is not copied.
bool Reflective(const Collider* c) {
    return engine::ContainsIgnoringCase(c->material, "metal");
}

// Does nothing when the world has no StatTextManager.
void ShowStatus(engine::World& w, const std::string& text) {
    if (auto* line = w.FindObjectOfType<StatTextManager>()) line->AddText(text);
}

}  // namespace

// Hands out string literals, which the caller need not free; a value outside the enumeration gives
// an empty string, not null.
const char* GenericRadarController::ModeName(RADAR_MODE mode) {
    switch (mode) {
        case Mode::OFF:
            return "OFF";
        case Mode::RWS:
            return "RWS";
        case Mode::TWS:
            return "TWS";
        case Mode::STT:
            return "STT";
        case Mode::IRST:
            return "IRST";
        case Mode::BORE:
            return "BORE";
        case Mode::GACQ:
            return "GACQ";
    }
    return "";
}

const char* GenericRadarController::CursorModeName(CURSOR_MODE mode) {
    switch (mode) {
        case CURSOR_MODE::TDC:
            return "TDC";
        case CURSOR_MODE::RANGE:
            return "RANGE";
        case CURSOR_MODE::OFFSET:
            return "OFFSET";
    }
    return "";
}

void GenericRadarController::Awake() {
    // The marker can only switch isAI on; a value set beforehand is never cleared.
    if (const auto* marker = GetComponentInParent<UnitMasterSettings>(); marker != nullptr && marker->isAI) isAI = true;
    myAircraftRig = GetComponentInParent<engine::Rigidbody>();
}

void GenericRadarController::Start() {
    if (radarCamera)
        radarCamera->gameObject()->SetActive(MainGamePlay::extra_instrument_scrs != 0 &&
                                             !MainUICanvasController::_isVR);
    radar_range = radar_max_range;
    // A second try for a body that Awake did not find.
    if (!myAircraftRig) myAircraftRig = GetComponentInParent<engine::Rigidbody>();
    // The unit's root lets IsOwnUnit recognise the radar's own parts. A unit without a body uses
    // its marker instead; with neither, no collider counts as its own.
    if (myAircraftRig)
        unitRoot_ = myAircraftRig->transform();
    else if (auto* marker = GetComponentInParent<UnitMasterSettings>())
        unitRoot_ = marker->transform();
    // Replaces any registered value by the full travel between the stops: 30 and -30 give 60.
    max_Elevation = elevation_pos - elevation_neg;
    radarUniqueSignature = RadarEmission::UniqueSignature(*this);
    t = transform();
    tSeaLevel = RadarEmission::FindSeaLevel();
    // A bar's height as a fraction of the full travel: 3 degrees in 60 give 0.05. ScanTick
    // multiplies by max_Elevation again, and zero travel avoids the division.
    vertical_step = max_Elevation != 0.0f ? elevation_bar_degree / max_Elevation : 0.0f;
    if (!tRadarDisc || !tStabilizer) {
        engine::Debug::LogError("GenericRadarController on '" + gameObject()->name +
                                "': no radar disc or stabiliser; the radar neither scans nor looks");
        return;
    }
    // The looker is a sibling of the disc, so the bearings it measures are in the frame the disc
    // turns in and do not change as the disc sweeps.
    Transform* discParent = tRadarDisc->parent() != nullptr ? tRadarDisc->parent() : transform();
    engine::GameObject* looker = world().CreateGameObject("tLooker", discParent);
    looker->transform()->SetLocalPosition(Vector3::zero());
    looker->transform()->SetLocalRotation(Quaternion::identity());
    tLooker = looker->transform();
}

void GenericRadarController::OnEnable() {
    InvokeRepeating("ScanTick", kScanPeriod, kScanPeriod);
    InvokeRepeating("BeamTick", kBeamPeriod, kBeamPeriod);
}

void GenericRadarController::OnDisable() {
    CancelInvoke("ScanTick");
    CancelInvoke("BeamTick");
}

void GenericRadarController::ClearTarget() {
    STT_target = nullptr;
    STT_target_rig = nullptr;
}

// True only when the OFF branch of BeamTick would change nothing, which is what lets that tick
// stop early. The comparison is by bits, so a negative zero still goes through the branch and
// becomes plain zero.
bool GenericRadarController::OffAtRest() const {
    const float zero = 0.0f;
    return engine::SameBits(vertical_scan, zero) && engine::SameBits(azimuth, zero) &&
           engine::SameBits(azimuth_offset_angle, zero) && engine::SameBits(elevation, zero) &&
           engine::SameBits(elevation_offset_angle, zero) && !STT_target && !STT_target_rig;
}

// Roll is set to zero on each call, and a null transform is ignored.
void GenericRadarController::SetLocalAngles(Transform* tr, float pitch, float yaw) {
    if (tr != nullptr) tr->SetLocalEulerAngles(Vector3(pitch, yaw, 0.0f));
}

// Keeps the platform level while the aircraft pitches and rolls. It sets a world rotation with
// heading only, reads back what that means in the mount's local frame, then limits the local
// pitch.
void GenericRadarController::Stabilize() {
    Transform* st = tStabilizer.get();
    if (st == nullptr) return;
    const float yaw = (t ? t.get() : transform())->eulerAngles().y;
    st->SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
    // Level with the horizon, but never past the platform's own pitch stops.
    const Vector3 local = st->localEulerAngles();
    // Local angles come back as 0 to 360, so they must be made signed before the clamp: 350
    // becomes -10 and stays inside stops of -30 and 30, while a raw 350 would be forced to the
    // upper stop.
    const float pitch =
        Mathf::Clamp(UtilityFunctions::Convert360To180(local.x) + elevation_offset_angle, elevation_neg, elevation_pos);
    st->SetLocalEulerAngles(Vector3(pitch, local.y, local.z));
}

// Only works out angles in the search and acquisition modes; BeamTick puts them on the disc. In a
// track it turns the disc itself and reads the angles back from it.
void GenericRadarController::ScanTick() {
    // Only the search, the acquisition and the track move the angles: in the other modes the tick ends before it
    // reads the disc and the platform.
    if (idleTicksShortcut && current_mode != Mode::RWS && current_mode != Mode::GACQ && current_mode != Mode::STT)
        return;
    if (!tRadarDisc || !tStabilizer) return;
    switch (current_mode) {
        case Mode::RWS: {
            ClearTarget();
            Stabilize();
            // The offset shifts the sweep, but the gimbal still cuts it: offset 20 with a maximum
            // of 60 gives -40 to 60, not -40 to 80.
            azimuth_limit_left = Mathf::Clamp(azimuth_offset_angle - max_Azimuth, -max_Azimuth, max_Azimuth);
            azimuth_limit_right = Mathf::Clamp(azimuth_offset_angle + max_Azimuth, -max_Azimuth, max_Azimuth);
            azimuth = Mathf::Clamp(azimuth + azimuth_scan_speed, azimuth_limit_left, azimuth_limit_right);
            // Centres the bars on zero: four bars give -1.5, -0.5, 0.5 and 1.5 steps. The result
            // is still a fraction of the travel, not degrees.
            vertical_scan = vertical_step * (static_cast<float>(elevation_bar_index) - (elevation_bars + 1) * 0.5f);
            // The clamp makes the azimuth land exactly on a limit, so each end of the sweep is
            // noticed. The next bar is then taken and the sweep turns round, wrapping from the
            // last bar to the first.
            if (azimuth <= azimuth_limit_left || azimuth >= azimuth_limit_right) {
                if (++elevation_bar_index > elevation_bars) elevation_bar_index = 1;
                azimuth_scan_speed = -azimuth_scan_speed;
            }
            elevation = Mathf::Clamp(vertical_scan * max_Elevation, elevation_neg, elevation_pos);
            break;
        }
        case Mode::GACQ: {
            // Acquisition sweeps a fixed 20 degrees and ignores max_Azimuth and the cursor's
            // offset.
            azimuth = Mathf::Clamp(azimuth + azimuth_scan_speed, -10.0f, 10.0f);
            azimuth_limit_left = -10.0f;
            azimuth_limit_right = 10.0f;
            // Five fixed bars with the third in the middle, whatever elevation_bars says.
            vertical_scan = vertical_step * static_cast<float>(elevation_bar_index - 3);
            if (azimuth <= azimuth_limit_left || azimuth >= azimuth_limit_right) {
                if (++elevation_bar_index > 5) elevation_bar_index = 1;
                azimuth_scan_speed = -azimuth_scan_speed;
            }
            // The 4 degrees come off after the clamp, so the middle bar lies at -4 and the lowest
            // result can be 4 below elevation_neg.
            elevation = Mathf::Clamp(vertical_scan * max_Elevation, elevation_neg, elevation_pos) - 4.0f;
            break;
        }
        case Mode::STT: {
            Transform* target = STT_target.get();
            // The target may have vanished since the last tick; the lock must end before its
            // position is read.
            if (target == nullptr) {
                UnLockTarget();
                break;
            }
            // The platform is levelled before the disc is aimed, because turning a parent
            // afterwards would swing the disc off the target.
            Stabilize();
            tRadarDisc->LookAt(target->position());
            const Vector3 disc = tRadarDisc->localEulerAngles();
            azimuth = disc.y;
            elevation = disc.x;
            // Tested after LookAt, since it judges the rotation the disc needs for this target.
            if (IsGimbalLimit(max_Azimuth, elevation_pos, elevation_neg)) {
                UnLockTarget();
                break;
            }
            // A target without a body (a fixed reflector) has the heading of its own transform.
            const Transform* heading = STT_target_rig ? STT_target_rig->transform() : target;
            const Transform* self = t ? t.get() : transform();
            // A plain difference of headings, not wrapped: 350 against 10 gives 340.
            STT_target_aspect_angle = heading->eulerAngles().y - self->eulerAngles().y;
            // Without a sea-level object heights count from world zero.
            STT_target_altitude = target->position().y - (tSeaLevel ? tSeaLevel->position().y : 0.0f);
            STT_target_range = Vector3::Distance(self->position(), target->position());
            break;
        }
        default:
            break;
    }
}

void GenericRadarController::BeamTick() {
    // Caps the range before any mode uses it, so a value set from outside cannot exceed the
    // radar's maximum here.
    radar_range = Mathf::Min(radar_range, radar_max_range);
    const Transform* self = t ? t.get() : transform();
    altitude = self->position().y - (tSeaLevel ? tSeaLevel->position().y : 0.0f);
    // The shortcut comes after the altitude, which therefore stays current while the radar is off.
    if (idleTicksShortcut && current_mode == Mode::OFF && OffAtRest()) return;
    if (!tRadarDisc || !tStabilizer) return;
    switch (current_mode) {
        case Mode::OFF:
            vertical_scan = azimuth = azimuth_offset_angle = elevation = elevation_offset_angle = 0.0f;
            ClearTarget();
            break;
        case Mode::RWS:
            SetLocalAngles(tRadarDisc.get(), elevation, azimuth);
            // FOV_scan doubles its argument, so the search cone is 8 times radar_disc_fov. With a
            // value of 2 the search is 16 degrees wide, the acquisition modes 4 and the track 2.
            FOV_scan(4.0f * radar_disc_fov);
            break;
        case Mode::STT: {
            // The ray cast runs before the signal is sent, as it may hand the track to another
            // reflector, which is then the one to be warned.
            if (!STT_target || !TargetLockRayCast()) {
                UnLockTarget();
                break;
            }
            // A target without a body counts as not closing; if this radar has no body, the last
            // speed stays.
            if (myAircraftRig)
                STT_target_closing_speed =
                    STT_target_rig ? UtilityFunctions::ClosingSpeedCompute(myAircraftRig.get(), STT_target_rig.get())
                                   : 0.0f;
            // The lock signal is repeated on each beam tick of the track, with the range ScanTick
            // last measured.
            SendRadarScan(SignalObject(), STT_target_range, radar_max_range, RadarNetworkController::kLock,
                          radarThreatType, radarThreatLevel, radarSignalString, radarUniqueSignature);
            break;
        }
        case Mode::BORE:
            // Written on each tick, so a range change made during boresight does not last.
            radar_range = radar_boresight_range;
            ClearTarget();
            // Platform and disc are both zeroed, so the beam follows the mount and not the
            // horizon.
            SetLocalAngles(tStabilizer.get(), 0.0f, 0.0f);
            SetLocalAngles(tRadarDisc.get(), 0.0f, 0.0f);
            vertical_scan = azimuth = azimuth_offset_angle = elevation = elevation_offset_angle = 0.0f;
            FOV_scan(radar_disc_fov);
            break;
        case Mode::GACQ:
            // The cursor's offsets are dropped, but azimuth and elevation are kept: they carry
            // ScanTick's sweep.
            azimuth_offset_angle = elevation_offset_angle = 0.0f;
            radar_range = radar_GACQ_range;
            ClearTarget();
            SetLocalAngles(tRadarDisc.get(), elevation, azimuth);
            SetLocalAngles(tStabilizer.get(), 0.0f, 0.0f);
            FOV_scan(radar_disc_fov);
            break;
        // Neither mode sends a beam from this tick.
        case Mode::TWS:
        case Mode::IRST:
            break;
    }
}

void GenericRadarController::FOV_scan(float fov) {
    // In a search the result is not needed, because SendRadarBeam has already reported each
    // contact.
    Collider* found = SendRadarBeam(2.0f * fov, radar_range);
    if (found == nullptr || (current_mode != Mode::BORE && current_mode != Mode::GACQ)) return;
    // The acquisition modes lock the first contact by themselves, without a status text.
    STT_target = found->transform();
    STT_target_rig = found->GetComponentInParent<engine::Rigidbody>();
    // The range must be set before the first track beam, which marches only as far as
    // STT_target_range.
    STT_target_range = Vector3::Distance((t ? t.get() : transform())->position(), STT_target->position());
    // Remembers the acquisition mode, so that UnLockTarget goes back to it and can pick up a new
    // contact.
    previous_mode = current_mode;
    current_mode = Mode::STT;
    BroadcastMessage("UpdateRadarMode");
}

bool GenericRadarController::IsOwnUnit(const Collider* c) const {
    // Parts attached to the aircraft's body are caught here; the hierarchy test below also covers
    // colliders without that body.
    if (myAircraftRig && c->attachedRigidbody() == myAircraftRig.get()) return true;
    return unitRoot_ && c->transform()->IsChildOf(unitRoot_.get());
}

// Tells whether a collider is too close to ground or water to stand out. The ray starts 5 above
// it, so a pivot on or slightly under the surface still finds it, and is 5 longer to match: with a
// minimum of 30, ground up to 30 below hides the target.
bool GenericRadarController::InClutter(const Collider* c) const {
    const Vector3 from = c->transform()->position() + Vector3::up() * 5.0f;
    return engine::Physics::Raycast(from, Vector3::down(), miniumTargetAlt + 5.0f, kGroundMask,
                                    engine::QueryTriggerInteraction::Ignore);
}

// Marches spheres out along the disc's forward axis, each as wide as the cone at its distance, and
// returns a collider from the nearest shell with an accepted one, or null. fov is the full cone
// angle in degrees. The work goes in three stages: gather possible reflectors, mark the shells
// they could touch, then query only those shells.
Collider* GenericRadarController::SendRadarBeam(float fov, float range) {
    // Written as a negated comparison so that a range that is not a number is refused too.
    if (!tRadarDisc || !(range >= radar_min_range)) return nullptr;
    const bool near = range < kNearStepLimit;
    // A short range is cut in hundredths: 10 km gives shells 100 m apart, the last at 9.9 km. A
    // long one uses the fixed step, and the count stops below the range: 10.5 steps give 10
    // shells, exactly 10 give 9.
    const float step = near ? range / 100.0f : kFarStep;
    // Also stops a zero range, whose step would be zero.
    if (!(range > step)) return nullptr;
    // d = step, 2 step, ... while d < range: 99 shells below 20 km.
    const int shells = near ? 99 : static_cast<int>(std::ceil(range / kFarStep)) - 1;
    const float tanHalf = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    const Vector3 origin = tRadarDisc->position();
    const Vector3 axis = tRadarDisc->forward();

    // Every shell lies inside one sphere around the middle of the beam: what a shell can report is among the
    // reflectors of that sphere. An empty one ends the march at once, which is what an empty sky costs, and a shell
    // that none of them can reach reports nothing, so it is not asked. Until a shell reports, the march has no
    // side effect that could move or add a reflector.
    const float reach = static_cast<float>(shells) * step;
    // Member buffers are reused between beams to spare allocations; their contents mean nothing
    // after the call.
    std::vector<Collider*>& found = beamFound_;
    std::vector<Reflector>& reflectors = beamReflectors_;
    reflectors.clear();
    // Appends to the list, so several spheres can add to it. The clutter test is left for the
    // final query, because it casts a ray for each collider.
    auto gather = [&](const Vector3& centre, float radius) {
        engine::Physics::OverlapSphere(centre, radius, found, radarHitLayer);
        for (Collider* c : found)
            if (Reflective(c) && !IsOwnUnit(c)) reflectors.push_back({c->transform()->position(), BoundingRadius(*c)});
    };
    if (narrowBeamBounds) {
        // A narrow beam (a track's) is cut into runs of shells, each inside a sphere around the run's middle that
        // reaches its far shell's rim with the shells' margin to spare: every shell of the run lies inside it, so a
        // reflector a shell can report is among those of its run's sphere (found there once or, near the ends of two
        // runs, twice, which asks no other shell).
        const int runs = tanHalf < kNarrowBeam ? kBeamRuns : 1;
        for (int run = 0; run < runs; ++run) {
            // The integer division leaves no gap and no overlap: 99 shells in 4 runs give 1-24,
            // 25-49, 50-74 and 75-99.
            const int first = 1 + run * shells / runs, last = (run + 1) * shells / runs;
            // With fewer shells than runs some runs hold none.
            if (last < first) continue;
            const float nearest = static_cast<float>(first) * step, farthest = static_cast<float>(last) * step;
            // Half the run's length plus the rim of its widest shell bounds the distance from the
            // middle to any point of the run.
            gather(origin + axis * (0.5f * (nearest + farthest)),
                   0.5f * (farthest - nearest) + farthest * tanHalf + kShellMargin + kShellMarginShare * farthest);
        }
    } else {
        // One sphere for the whole beam: a reach of 10000 with tanHalf 0.1 is covered by a radius
        // of 6000 around the point at 5000.
        gather(origin + axis * (0.5f * reach), reach * (0.5f + tanHalf));
    }
    if (reflectors.empty()) return nullptr;

    // The shells each reflector can reach: a shell at d reaches a point `along` the axis and `aside` off it while
    // (along - d)^2 + aside^2 <= (d tanHalf + slack)^2, an interval of d. Only the shells in it (one more on either
    // side for the rounding) take the full test.
    std::vector<unsigned char>& ask = beamShells_;
    // One entry more than there are shells, so that index k is shell k; entry 0 is unused.
    ask.assign(static_cast<std::size_t>(shells) + 1, 0);
    // The margin of the farthest shell is the largest, so using it for each shell can only widen
    // the interval.
    const double widest = kShellMargin + kShellMarginShare * reach;
    const double tangent = tanHalf;
    for (const Reflector& r : reflectors) {
        const double ox = static_cast<double>(r.at.x) - origin.x, oy = static_cast<double>(r.at.y) - origin.y,
                     oz = static_cast<double>(r.at.z) - origin.z;
        const double along = ox * axis.x + oy * axis.y + oz * axis.z;
        // Pythagoras gives the squared distance from the axis; rounding could make it slightly
        // negative for a reflector on the axis, hence the floor at zero.
        const double aside2 = std::max(0.0, ox * ox + oy * oy + oz * oz - along * along);
        const double slack = static_cast<double>(r.radius) + widest;
        int first = 1, last = shells;
        // The factor of d squared once the inequality is rearranged. From a half angle of 45
        // degrees it is zero or less and the roots no longer enclose the answer, so the full range
        // of shells is kept.
        const double a = 1.0 - tangent * tangent;
        if (std::isfinite(along) && std::isfinite(slack) && a > 1e-6) {
            // Solves a d^2 - 2 b d + c <= 0. With a tangent near 0, a reflector 1000 along the
            // axis and a slack of 50, the roots are 950 and 1050; at a step of 100 that becomes
            // shells 8 to 12 after rounding outwards.
            const double b = along + tangent * slack;
            const double c = along * along + aside2 - slack * slack;
            // A negative discriminant is taken as zero; the few shells this leaves are still
            // checked below.
            const double root = std::sqrt(std::max(0.0, b * b - a * c));
            const double shellsAbove = static_cast<double>(shells) + 2.0;
            // Clamped before the cast, because converting a double too large for an int is
            // undefined. The limits lie just outside the real shells, so a reflector beyond the
            // beam leaves an empty or very short loop.
            first = static_cast<int>(std::floor(std::clamp((b - root) / a / step, -1.0, shellsAbove))) - 1;
            last = static_cast<int>(std::ceil(std::clamp((b + root) / a / step, -1.0, shellsAbove))) + 1;
            first = std::max(first, 1);
            last = std::min(last, shells);
        }
        for (int k = first; k <= last; ++k) {
            // Another reflector has already marked this shell, and one mark is enough.
            if (ask[static_cast<std::size_t>(k)] != 0) continue;
            const float d = static_cast<float>(k) * step;
            // The margin covers the rounding between a shape and its collision box and the query's own tolerance.
            const float within = d * tanHalf + r.radius + kShellMargin + kShellMarginShare * d;
            // A mark only permits a query. A shell marked needlessly finds nothing and the march
            // goes on.
            if ((r.at - (origin + axis * d)).sqrMagnitude() <= within * within) ask[static_cast<std::size_t>(k)] = 1;
        }
    }

    // Taken once, before any report can change the mode.
    const bool searching = current_mode == Mode::RWS || current_mode == Mode::TWS;
    const Transform* self = t ? t.get() : transform();
    // Nearest shell first, so a close reflector hides the ones behind it.
    for (int k = 1; k <= shells; ++k) {
        if (ask[static_cast<std::size_t>(k)] == 0) continue;
        const float d = static_cast<float>(k) * step;
        const Vector3 centre = origin + axis * d;
        const float radius = d * tanHalf;
        // A list of its own: what the reports set off may come back into this radar's beam.
        Collider* last = nullptr;
        for (Collider* c : engine::Physics::OverlapSphere(centre, radius, radarHitLayer)) {
            // Reflector and ownership are tested again, since this query returns everything on the
            // layer within the shell.
            if (!Reflective(c) || IsOwnUnit(c) || InClutter(c)) continue;
            if (searching) {
                float bearing = 0.0f;
                if (tLooker) {
                    // The looker is turned to the contact only to read its bearing; without one
                    // the bearing stays 0.
                    tLooker->LookAt(c->transform()->position());
                    bearing = UtilityFunctions::Convert360To180(tLooker->localEulerAngles().y);
                }
                const float contactRange = Vector3::Distance(self->position(), c->transform()->position());
                // Each contact of a search gets its own signal, unlike a track, which signals only
                // its target.
                SendRadarScan(c->gameObject(), contactRange, radar_max_range, RadarNetworkController::kSearch,
                              radarThreatType, radarThreatLevel, radarSignalString, radarUniqueSignature);
                RadarContact contact{c->transform(), contactRange, bearing, current_mode == Mode::TWS, 0};
                BroadcastMessage("RadarHitUpdate", engine::Value::Record(contact));
            }
            // When a shell holds several contacts the last one in the query's order is returned.
            last = c;
        }
        // Ending here also protects the marks: a report may re-enter this method and refill them,
        // and they are not read again after a shell has reported.
        if (last != nullptr) return last;
    }
    return nullptr;
}

// Checks that the track still has a return, using the narrow cone along the disc as ScanTick left
// it. Whatever the beam meets first becomes the target, so a reflector in between can take over
// the lock; false means nothing was met.
bool GenericRadarController::TargetLockRayCast() {
    Collider* c = SendRadarBeam(radar_disc_fov, STT_target_range);
    if (c == nullptr) return false;
    if (c->CompareTag("CounterMeasure")) {
        // A chaff cloud ahead of the target seduces the track only now and then.
        if (engine::Random::value() > chaffResistanceFactor) STT_target = c->transform();
    } else {
        STT_target = c->transform();
    }
    // Looked up again, as the target may just have changed and the old body would give a wrong
    // speed and heading.
    STT_target_rig = STT_target ? STT_target->GetComponentInParent<engine::Rigidbody>() : nullptr;
    return true;
}

// Prefers the object that carries the body, because the tracked collider may be a child part of
// the unit.
engine::GameObject* GenericRadarController::SignalObject() const {
    if (STT_target_rig) return STT_target_rig->gameObject();
    return STT_target ? STT_target->gameObject() : nullptr;
}

// The single way out for search, lock and launch signals, so the rule for AI radars applies to all
// three.
void GenericRadarController::SendRadarScan(engine::GameObject* target, float range, float maxRange, int signalType,
                                           int threatType, float threatLevel, const std::string& signalText,
                                           const std::string& uniqueSignature) {
    // Every client runs the AI's radars, but only the master's copy may be heard, or each would warn once per peer.
    if (isAI && !RadarEmission::IsMasterClient()) return;
    // An AI gives up a downed target here. The signal in hand still goes out, as target and range
    // were passed in by value.
    if (isAI && target != nullptr && current_mode == Mode::STT && Utilities::CheckTargetDowned(target->transform()))
        UnLockTarget();
    const Transform* self = t ? t.get() : transform();
    RadarEmission::Send(target, self->position(), tSeaLevel.get(), range, maxRange, signalType, threatType, threatLevel,
                        signalText, uniqueSignature);
}

// Uses the range last measured by the track; without a target there is nobody to warn.
void GenericRadarController::SendRadarMissileLaunch() {
    if (!STT_target) return;
    SendRadarScan(SignalObject(), STT_target_range, radar_max_range, RadarNetworkController::kLaunch, radarThreatType,
                  radarThreatLevel, radarSignalString, radarUniqueSignature);
}

// Tells whether the disc is turned past its stops, measured against the stabiliser's parent:
// against the levelled platform itself, the aircraft's own pitch and roll would not count.
bool GenericRadarController::IsGimbalLimit(float turnLimit, float upLimit, float downLimit) {
    if (!tRadarDisc) return false;
    const Transform* mount = tStabilizer && tStabilizer->parent() ? tStabilizer->parent() : nullptr;
    const Quaternion base = mount != nullptr ? mount->rotation() : Quaternion::identity();
    radarDiscTrueRotation = Quaternion::Inverse(base) * tRadarDisc->rotation();
    const Vector3 e = UtilityFunctions::Convert360To180_Euler(radarDiscTrueRotation.eulerAngles());
    // A positive x turn points down, so it is negated to compare with the stops: a disc at x = -10
    // looks 10 up.
    return -e.x > upLimit || -e.x < downLimit || Mathf::Abs(e.y) > turnLimit;
}

void GenericRadarController::SetRadarMode(int code) {
    // An inactive radar ignores mode changes, including the ones from Explode and EjectNow.
    if (!gameObject()->activeInHierarchy()) return;
    // Stored before the switch and for an unknown code too, which leaves the mode alone but makes
    // both fields equal.
    previous_mode = current_mode;
    switch (code) {
        case kCodeOFF:
            // Angles and target are left for BeamTick, whose OFF branch clears them.
            current_mode = Mode::OFF;
            if (IRSensor) IRSensor->gameObject()->SetActive(false);
            break;
        case kCodeRWS:
            // The range control answers by putting back the selected range scale.
            BroadcastMessage("UpdateRadarRange");
            current_mode = Mode::RWS;
            break;
        case kCodeBORE:
            current_mode = Mode::BORE;
            radar_range = radar_boresight_range;
            break;
        case kCodeIRST:
            // Without a sensor this code turns the radar off.
            if (IRSensor) {
                IRSensor->gameObject()->SetActive(true);
                current_mode = Mode::IRST;
            } else {
                current_mode = Mode::OFF;
            }
            break;
        case kCodeGACQ:
            current_mode = Mode::GACQ;
            radar_range = radar_GACQ_range;
            break;
        default:
            break;
    }
    if (radarUIController && MainGamePlay::extra_instrument_scrs == 1) {
        if (current_mode != Mode::OFF)
            radarUIController->ExtraRadarScreenON();
        else
            radarUIController->ExtraRadarScreenOFF();
    }
    // Sent last, so receivers that read the radar already see the new mode and range.
    BroadcastMessage("UpdateRadarMode");
}

void GenericRadarController::cycle_radar_mode() {
    // Steps past the last usable code back to OFF; that last code is IRST with a sensor and BORE
    // without. SetRadarMode does not write radar_mode, so the cycle goes on from its own count.
    if (++radar_mode > (IRSensor ? kCodeIRST : kCodeBORE)) radar_mode = kCodeOFF;
    SetRadarMode(radar_mode);
}

void GenericRadarController::cycle_cursor_mode() {
    if (current_mode == Mode::IRST) return;
    // The cast below relies on the three cursor modes having the values 0 to 2.
    cursor_mode = (cursor_mode + 1) % 3;
    current_cursor_mode = static_cast<CURSOR_MODE>(cursor_mode);
}

// Starts a track chosen from outside the beam. previous is the mode UnLockTarget will return to. A
// null target still enters the track, and the next working tick breaks it.
void GenericRadarController::LockTarget(Transform* target, RADAR_MODE previous) {
    ShowStatus(world(), "TARGET TRACKING!");
    STT_target = target;
    STT_target_rig = target != nullptr ? target->GetComponentInParent<engine::Rigidbody>() : nullptr;
    // Measured at once: a beam tick before the next scan tick would otherwise check the track out to no range
    // and break the new lock.
    if (target != nullptr)
        STT_target_range = Vector3::Distance((t ? t.get() : transform())->position(), target->position());
    current_mode = Mode::STT;
    previous_mode = previous;
    BroadcastMessage("UpdateRadarMode");
}

void GenericRadarController::UnLockTarget() {
    // Target and mode are both settled before the broadcast, so receivers never see a finished
    // track with its old target.
    ClearTarget();
    // A lock that would fall back into the track it ends (a set-mode code the radar ignored while it tracked)
    // returns to the search instead of breaking again on every tick.
    current_mode = previous_mode == Mode::STT ? Mode::RWS : previous_mode;
    STT_target_range = 0.0f;
    BroadcastMessage("UpdateRadarMode");
    // Only a radar that is not an AI's shows the text, or each lock lost by an AI would appear on
    // the status line.
    if (!isAI) ShowStatus(world(), "BREAK LOCK!");
}

// Goes through SetRadarMode so that the sensor and the displays follow, as they do for EjectNow.
void GenericRadarController::Explode() {
    SetRadarMode(kCodeOFF);
}

void GenericRadarController::EjectNow() {
    SetRadarMode(kCodeOFF);
}

}  // namespace sortie

using sortie::GenericRadarController;
// The names by which settings and methods can be reached. Track state such as STT_target is not
// among them.
SORTIE_REGISTER(GenericRadarController) {
    using G = GenericRadarController;
    c.Field("radarUIController", &G::radarUIController);
    c.Field("tStabilizer", &G::tStabilizer);
    c.Field("tRadarDisc", &G::tRadarDisc);
    c.Field("radarHitLayer", &G::radarHitLayer);
    c.Field("IRSensor", &G::IRSensor);
    c.Field("radarCamera", &G::radarCamera);
    c.Field("isAI", &G::isAI);
    c.Field("radarSignalString", &G::radarSignalString);
    c.Field("radarThreatLevel", &G::radarThreatLevel);
    c.Field("radarThreatType", &G::radarThreatType);
    c.Field("radar_disc_fov", &G::radar_disc_fov);
    c.Field("max_Azimuth", &G::max_Azimuth);
    // Start overwrites this with the travel between the two stops, so a value set before then does
    // not last.
    c.Field("max_Elevation", &G::max_Elevation);
    c.Field("elevation_pos", &G::elevation_pos);
    c.Field("elevation_neg", &G::elevation_neg);
    c.Field("elevation_bars", &G::elevation_bars);
    c.Field("elevation_bar_degree", &G::elevation_bar_degree);
    c.Field("miniumTargetAlt", &G::miniumTargetAlt);
    c.Field("azimuth_scan_speed", &G::azimuth_scan_speed);
    c.Field("chaffResistanceFactor", &G::chaffResistanceFactor);
    c.Field("radar_max_range", &G::radar_max_range);
    c.Field("radar_min_range", &G::radar_min_range);
    c.Field("radar_boresight_range", &G::radar_boresight_range);
    c.Field("radar_GACQ_range", &G::radar_GACQ_range);
    c.Field("current_mode", &G::current_mode);
    c.Field("current_cursor_mode", &G::current_cursor_mode);
    c.Field("weapon_max_range", &G::weapon_max_range);
    c.Field("weapon_eff_range", &G::weapon_eff_range);
    c.Field("weapon_min_range", &G::weapon_min_range);
    // OnEnable and OnDisable use the same two strings for the ticks, so a rename must change them
    // together.
    c.Method("ScanTick", &G::ScanTick);
    c.Method("BeamTick", &G::BeamTick);
    c.Method("SetRadarMode", &G::SetRadarMode);
    c.Method("cycle_radar_mode", &G::cycle_radar_mode);
    c.Method("cycle_cursor_mode", &G::cycle_cursor_mode);
    c.Method("UnLockTarget", &G::UnLockTarget);
    c.Method("SendRadarMissileLaunch", &G::SendRadarMissileLaunch);
    c.Method("Explode", &G::Explode);
    c.Method("EjectNow", &G::EjectNow);
}
