#pragma once

namespace sortie::engine {
class Camera;
class Component;
class GameObject;
class TextMesh;
}  // namespace sortie::engine

namespace sortie {

// The weapon view both air-to-air missiles open for their own pilot: the chase camera and the cockpit's weapon-view
// screen, kept open while the missile guides, and the missile's Mach read-out. A view of the missile's own fields,
// taken when needed; the timers run on the missile under its named call "KeepWeaponViewOpen".
class MissileWeaponView {
public:
    static constexpr float kKeepOpenSeconds = 1.0f;

    engine::Camera* camera = nullptr;
    engine::GameObject* screen = nullptr;
    engine::TextMesh* speedText = nullptr;

    void Show(bool on) const;
    // Shows the view and keeps the screen open every second (the cockpit closes it on other events).
    void Open(engine::Component& missile) const;
    void KeepOpen() const;
    // Guidance over: the pilot's view closes, the read-out hides.
    void Close(engine::Component& missile, bool localHuman) const;
    // The Mach number at the speed (m/s) and altitude (m); raises topMach to it and writes both to the read-out.
    float ReadMach(float speed, float altitude, float& topMach) const;
};

}  // namespace sortie
