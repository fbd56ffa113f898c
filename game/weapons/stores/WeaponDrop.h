#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/foundation/WeaponUnitLib.h"

namespace sortie {

// A store station: releases one store per trigger from its hard points, taking them from alternate ends of its
// list (front, back, front, ...), no faster than its rate counter allows; jettisons all of them on command; reloads
// them after fixed delays when the room grants unlimited ammunition; answers the cockpit panel's description
// requests. On the master client it reports each release of an AI aircraft to the AI fire relay.
class WeaponDrop : public engine::Component {
public:
    static constexpr float kTickSeconds = 0.2f;        // one rate tick
    static constexpr float kLateStart1Seconds = 3.0f;  // automatic hard-point search
    static constexpr float kLateStart2Seconds = 5.0f;  // full load counted
    static constexpr float kDescDelaySeconds = 0.15f;
    static constexpr float kReloadStartSeconds = 1.0f;     // after the last release
    static constexpr float kJettisonReloadSeconds = 5.0f;  // after a jettison
    static constexpr float kReloadSeconds = 60.0f;         // then the stores are back
    static constexpr float kJettisonSeconds = 0.5f;        // the whole list goes within this
    static constexpr float kLateDescSeconds = 1.0f;

    engine::Ref<engine::GameObject> weaponDropNET;  // the AI fire relay's object
    WeaponUnitLib::WeaponUnit autoFindWeaponUnit = WeaponUnitLib::UNKNOWN;
    engine::Ref<engine::GameObject> pylons;  // root of the automatic hard-point search
    std::vector<engine::Ref<engine::GameObject>> loads;
    std::string weaponDesc = "Mk7 Napalms";
    int fullLoad = 4;
    int count = 4;
    bool willJettison = false;
    float fireRate = 2.5f;  // ticks of kTickSeconds between releases
    bool isAI = false;
    bool autoOpenBombBay = false;
    bool alwaysOpenBombBay = false;
    int myWeaponIndex = 0;
    int load_index = 0;
    int inv_load_index = 0;
    engine::Ref<engine::GameObject> weaponManager;

    void Awake() override;
    void Start() override;

    // Messages.
    void SetAIAircraft();
    void SetRemoteMode();
    void SetWeaponIndex(int index) { myWeaponIndex = index; }
    void SetWeaponManager(engine::GameObject* manager) { weaponManager = manager; }
    void WeaponAct();
    void WeaponDeAct();
    void Trigger();
    void Trigger(int /*stationIndex*/) { Trigger(); }
    // The master's release of an AI unit's station, replayed on this client's copy: hard point index goes, whatever
    // this copy's own alternation, rate count or bomb-bay pause would pick, since the master chose and paced it.
    void TriggerRelayed(int index);
    void FireOnceReset() { fireOnce = false; }
    void ReplyWithDesc();
    void JettisonNow();
    void ReLoad();

    // Loaded hard points now, also stored in count.
    int WeaponCount();
    void SkipToActiveLoad();
    // The hard point the next trigger releases; nullptr when that entry is empty (the indices move on) or the
    // list is.
    engine::GameObject* active_load();

    // Named calls.
    void LateStart1();
    void LateStart2();
    void SlowUpdate();
    void LateWeaponAct() { tempPause = false; }
    void JetRepeat();
    void StartReloadProcess();
    void AutoReLoad();
    void LateUpdateDesc() { ReplyWithDesc(); }

    bool remote() const { return isRemote; }
    int rateTicks() const { return rateCounter; }

private:
    void Release(int index);
    bool OwnStation() const { return !isRemote && !isAI; }
    void StatusText(const std::string& text) const;
    engine::GameObject* LoadAt(int index) const;

    bool isRemote = false;
    int rateCounter = 0;
    bool tempPause = false;
    int j = 0;
    bool fireOnce = false;
    bool alt = false;
};

}  // namespace sortie
