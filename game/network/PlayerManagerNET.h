#pragma once

// The player's network object: the owner's client builds the player's aircraft from it, every other client builds a
// copy of that aircraft placed from the creation data. Both learn by set-up messages whose aircraft it is and which
// side it flies for; a copy learns its owning player 5 s later, once the owner is surely known, and its relay is
// tied to this object so that what happens to the copy reaches the owner.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/net/NetValue.h"
#include "engine/net/NetworkView.h"
#include "game/network/RemoteSmoothing.h"

namespace sortie::engine {
class NetworkView;
}

namespace sortie {

class PlayerManagerNET : public engine::Component, public engine::NetObservable {
public:
    // What a peer sent as creation data, once checked: [0] position from the "SeaLevel" object, [1] team.
    struct CreationData {
        engine::Vector3 fromSeaLevel;
        int team = 0;
    };

    static constexpr float kOwnerForRemoteDelay = 5.0f;  // s after a copy is set up
    static constexpr float kCopyAfterLoad = 2.0f;        // s from the copy's content loaded to the copy, inactive
    static constexpr float kCopyActivation = 4.0f;       // s more until it shows and moves
    static constexpr float kFirstCheck = 20.0f;          // s to the first check for a lost copy or owner
    static constexpr float kCheckEvery = 10.0f;          // s between the later ones

    std::string aircraftPrefab;                // content name of the aircraft this object flies ("F16C")
    std::string obsrvrPrefabName;              // content name of the copy the other clients show; none: the aircraft
    int team = 0;                              // the owner's side, from the creation data; 0 until known
    engine::Ref<engine::GameObject> aircraft;  // the player's aircraft on the owner, the copy elsewhere
    engine::Ref<engine::NetworkView> networkView2;  // the view the relays call through; unset: this object's view

    void Awake() override;
    void OnDestroy() override;
    // Other clients, every 10 s from 20 s on: gone when the owner has left, a lost copy made again.
    void CheckMissingPlayerObj();
    // Other clients: the copy made inactive where the stream has the owner, then shown, set up and moving.
    void CreateRemoteCopy();
    void ActivateRemoteCopy();
    // 5 s after a copy is set up: its owning player, and its copy modes once more for what has appeared since.
    void SetOwnerForRemote();

    // Handed down the aircraft.
    void GamePause();
    void GameResume();
    void GameRestart(engine::Transform* spot);
    void AccelerometerCalibrate();
    void SetHome(engine::Transform* home);
    // Sent when the owner's aircraft goes away: removes this object on every client.
    void PlayerDestroyed();

    bool isRemote() const { return remote_; }
    engine::NetworkView* RemoteCallView() const;

    // Pose stream: the owner writes its aircraft's pose record; every other client pulls its copy toward it each
    // physics step, and keeps the copy hidden until the first record.
    int vehicleType = 0;            // 0 aircraft smoothing, 1 ground or naval, other values none
    engine::Vector3 currentSector;  // of the last record written or read
    RemoteSmoothing smoothing;
    void FixedUpdate() override;
    void OnSerializeNetworkView(engine::NetStream& stream, const engine::NetMessageInfo& info) override;

    // The creation data, or nullopt with the reason in `why` (missing entries, wrong types, a non-finite
    // position, a team other than 1 or 2).
    static std::optional<CreationData> ReadCreationData(const engine::NetValue::Array& data, std::string& why);

private:
    engine::GameObject* CreateAircraft(const std::string& prefab, const engine::Vector3& position,
                                       const engine::Quaternion& rotation);
    // The set-up messages that tell a new aircraft or copy whose it is and which side it flies for.
    void SetUpOwnAircraft();
    void SetUpCopy();
    void StartRemoteCopy();
    // Aircraft and copies end their names in "~" and the view id, so that every client names them alike.
    void NameAircraft();
    engine::Vector3 CopyPlace() const;
    bool remote_ = false;
    bool copyPending_ = false;          // a copy is on its way: the lost-copy check waits for it
    bool moving_ = false;               // the copy is shown and follows the stream
    std::optional<CreationData> data_;  // as checked at creation
    bool loggedBadRecord_ = false;
};

}  // namespace sortie
