/*
 * Packs a body's pose into four stream values and rebuilds it on the receiving side. Write splits
 * the position, measured from sea level, into a sector index and an offset from that sector's
 * corner; Read adds the two again around its own sea level, so both ends must use the same sector
 * size. Order is the only format: sector, offset, rotation, velocity. A change to one method needs
 * the same change in the other.
 */
#include "game/network/PoseRecord.h"

#include <cmath>

#include "game/network/SectorManager.h"

namespace sortie {

using engine::Quaternion;
using engine::Vector3;

namespace {
engine::Vector3 SeaLevelAt(const engine::Transform* seaLevel) {
    return seaLevel ? seaLevel->position() : Vector3::zero();
}
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool WholeSector(float v) {
    // The writer saturates at the 32-bit limits; float holds them as powers of two.
    return std::floor(v) == v && std::fabs(v) <= 2147483648.0f;
}
}  // namespace

void PoseRecord::Write(engine::NetStream& stream, const Vector3& position, const Quaternion& rotation,
                       const Vector3& velocity, engine::Transform* anchor, const engine::Transform* seaLevel,
                       Vector3& sector) {
    const Vector3 sea = SeaLevelAt(seaLevel);
    // With 100 m sectors and the sea at zero, x = 250 gives sector 2 and offset 50, while x = -30
    // gives sector -1 and offset 70.
    const Vector3 origin = SectorManager::GetSectorOriginFromPosition(sector, position - sea);
    if (anchor) anchor->SetPosition(sea + origin);
    stream.SendNext(sector);
    // The anchor's position is read back after the move, so the offset is relative to where the
    // anchor really stands.
    stream.SendNext(position - (anchor ? anchor->position() : sea + origin));
    stream.SendNext(rotation);
    stream.SendNext(velocity);
}

std::optional<PoseRecord::State> PoseRecord::Read(engine::NetStream& stream, double timestamp,
                                                  engine::Transform& anchor, const engine::Transform* seaLevel,
                                                  Vector3& sector, std::string& why) {
    // All four values are taken before any check, so a refused record is still consumed whole.
    const Vector3* s = stream.ReceiveNext().Get<Vector3>();
    const Vector3* offset = stream.ReceiveNext().Get<Vector3>();
    const Quaternion* rot = stream.ReceiveNext().Get<Quaternion>();
    const Vector3* vel = stream.ReceiveNext().Get<Vector3>();
    if (!s || !offset || !rot || !vel) {
        why = "a record without its four values (sector, offset, rotation, velocity)";
        return std::nullopt;
    }
    if (!Finite(*s) || !WholeSector(s->x) || !WholeSector(s->y) || !WholeSector(s->z)) {
        why = "a sector that is not a whole number in range";
        return std::nullopt;
    }
    if (!Finite(*offset) || !Finite(*vel) || !std::isfinite(rot->x) || !std::isfinite(rot->y) ||
        !std::isfinite(rot->z) || !std::isfinite(rot->w)) {
        why = "a value that is not finite";
        return std::nullopt;
    }
    // Summed in double, since squaring a large finite float could overflow. The limit is on the
    // squared length, so a quaternion shorter than 0.001 is refused before normalized() has to
    // divide by it.
    if (double{rot->x} * rot->x + double{rot->y} * rot->y + double{rot->z} * rot->z + double{rot->w} * rot->w < 1e-6) {
        why = "a zero rotation";
        return std::nullopt;
    }
    sector = *s;
    anchor.SetPosition(SeaLevelAt(seaLevel) + SectorManager::GetSectorOrigin(sector));
    State state;
    state.timestamp = timestamp;
    state.pos = anchor.position() + *offset;
    state.velocity = *vel;
    state.rot = rot->normalized();
    return state;
}

}  // namespace sortie
