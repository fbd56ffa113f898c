#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sortie::engine {

class EventSystem;
class TouchScreenKeyboard;

// One immediate-mode draw: a GUI label or box in screen space, or a vector shape in world space.
struct DrawCall {
    enum class Kind { Label, Box, Button, Texture, Ring, Disc, Arc, Rectangle, Line, PolygonBorder };
    Kind kind = Kind::Label;
    Rect rect;            // GUI calls
    std::string text;     // GUI calls
    Vector3 position;     // shapes: centre, or the first end of a line
    Vector3 end;          // a line's other end
    Quaternion rotation;  // shapes: the plane of rings, discs and arcs (their normal is the local z)
    float radius = 0.0f;
    float thickness = 0.0f;
    float angleStart = 0.0f;  // radians
    float angleEnd = 0.0f;
    Vector2 size;                 // rectangles
    std::vector<Vector3> points;  // polygon borders
    bool closed = true;
    Color color = Color::white();
};

// The world's UI services: the current event system, the on-screen keyboard, and the immediate-mode draws of the
// frame (collected during the frame, kept as the last frame's at its end).
class UISystem : public WorldSystem {
public:
    explicit UISystem(World& world) : world_(world) {}
    static UISystem& Of(World& world);

    int order() const override { return 300; }
    void FrameEnd() override;

    // The components that draw a GUI are found again only once the world's structure count has moved (an object
    // made, destroyed, activated or moved, a component added or removed) or the registry has changed. Off: they are
    // collected at every frame's end.
    static inline bool keepGuiDrawers = true;

    Ref<EventSystem> eventSystem;
    std::shared_ptr<TouchScreenKeyboard> keyboard;

    void Record(DrawCall call) { pending_.push_back(std::move(call)); }
    const std::vector<DrawCall>& lastFrame() const { return last_; }
    const std::vector<DrawCall>& thisFrame() const { return pending_; }
    // Queues a click for the next GUI.Button drawn whose rect holds the point (a test or front end presses it).
    void PressGuiButtonAt(const Vector2& p) { guiPresses_.push_back(p); }
    bool ConsumeGuiPress(const Rect& r);

private:
    World& world_;
    int lastFrame_ = -1;  // once a frame, even when made inside another system's hook
    std::vector<DrawCall> pending_;
    std::vector<DrawCall> last_;
    std::vector<Vector2> guiPresses_;
    unsigned guiTypesGeneration_ = 0;
    std::vector<const TypeInfo*> guiTypes_;  // registered types with an OnGUI handler
    std::vector<Component*> guiDrawers_;     // this frame's components of those types
    // What guiDrawers_ was collected from: the world and its structure count then.
    const World* guiDrawersWorld_ = nullptr;
    std::uint64_t guiDrawersAt_ = 0;
};

}  // namespace sortie::engine
