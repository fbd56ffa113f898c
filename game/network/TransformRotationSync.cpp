/*
 * Writes one entry per target on the sending side and, on the receiving side, hands each entry to
 * the target at the same index. A received record passes an age check and then a check of all its
 * values before any target is touched. The reader only sets input and isRemote; the targets turn
 * themselves later in their own updates, so the order of the list is the sole link between both
 * sides.
 */
#include "game/network/TransformRotationSync.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "game/network/PlayerManagerNET.h"

namespace sortie {

void TransformRotationSync::Awake() {
    if (!playerManagerNET) playerManagerNET = GetComponent<PlayerManagerNET>();
}

void TransformRotationSync::FindTargets() {
    // A list that already has entries is kept. While it is empty the search repeats on every
    // serialize call, so an aircraft that appears late is still found.
    if (!targets.empty()) return;
    const PlayerManagerNET* manager = playerManagerNET.get();
    const engine::GameObject* aircraft = manager ? manager->aircraft.get() : nullptr;
    if (!aircraft) return;
    for (TransformRotationSyncTarget* target : aircraft->GetComponentsInChildren<TransformRotationSyncTarget>(true))
        targets.emplace_back(target);
}

void TransformRotationSync::OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo& info) {
    FindTargets();
    if (stream.isWriting()) {
        for (const engine::Ref<TransformRotationSyncTarget>& target : targets) {
            if (target)
                stream.SendNext(target->transform()->localEulerAngles());
            else
                stream.SendNext(engine::NetValue());
        }
        return;
    }
    if (stream.count() == 0) return;
    // The stamp counts only after a first accepted record, since lastStamp_ starts at 0. After a
    // record stamped 5.0, one stamped 4.9 is dropped, while another stamped 5.0 is still taken.
    if (records_ > 0 && info.timestamp < lastStamp_) return;  // overtaken on the line by a newer record
    const engine::NetValue::Array& values = stream.values();
    // Checked whole first: a record with one bad value moves no part.
    for (const engine::NetValue& v : values) {
        const engine::Vector3* angles = v.Get<engine::Vector3>();
        const bool fine =
            v.isNull() || (angles && std::isfinite(angles->x) && std::isfinite(angles->y) && std::isfinite(angles->z));
        if (fine) continue;
        if (!loggedBadRecord_)
            engine::Debug::LogWarning("TransformRotationSync on '" + gameObject()->name + "': dropped a record with " +
                                      v.Describe() + " where angles or nothing belong; repeats are not logged");
        loggedBadRecord_ = true;
        return;
    }
    // Entries beyond either list stay as they are: contents of both sides carry the same parts in the same order.
    const std::size_t n = std::min(values.size(), targets.size());
    // With 5 values and 3 targets, n is 3 and the last two values are ignored; with no targets,
    // nothing moves.
    for (std::size_t i = 0; i < n; ++i) {
        TransformRotationSyncTarget* target = targets[i].get();
        const engine::Vector3* angles = values[i].Get<engine::Vector3>();
        // A null placeholder leaves the part's last input in place, and the index still advances
        // so the following parts get their own angles.
        if (!target || !angles) continue;
        target->isRemote = true;
        target->input = *angles;
    }
    lastStamp_ = info.timestamp;
    ++records_;
}

}  // namespace sortie

using sortie::TransformRotationSync;
SORTIE_REGISTER(TransformRotationSync) {
    c.Field("playerManagerNET", &TransformRotationSync::playerManagerNET);
    c.Field("targets", &TransformRotationSync::targets);
}
