/*
 * Turns immediate-mode GUI and shape calls into DrawCall records and runs the pass in which
 * components make them. A call fills in a record and hands it to the UISystem of the current
 * world, where it waits in pending_. FrameEnd sends OnGUI to the components that handle it, then
 * moves the pending list to last_ and drops the unused presses. Buttons are answered from that
 * queue of presses, so a press has to be queued before the OnGUI pass that should see it.
 */
#include "engine/ui/ImmediateGUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/UISystem.h"

namespace sortie::engine {

// One value shared by all callers. It is copied into a GUI record when the call is made, so a
// later change does not recolour earlier calls, and it stays in force until set again.
Color GUI::color = Color::white();

namespace {
// With no current world there is nowhere to keep the record, and the call is dropped silently.
void Put(DrawCall call) {
    if (World* w = World::Current()) UISystem::Of(*w).Record(std::move(call));
}
// The text is copied into the record because the record outlives the call, while the caller's view
// may not.
DrawCall Gui(DrawCall::Kind kind, const Rect& r, std::string_view text) {
    DrawCall c;
    c.kind = kind;
    c.rect = r;
    c.text = std::string(text);
    c.color = GUI::color;
    return c;
}
DrawCall Shape(DrawCall::Kind kind, const Vector3& at, const Quaternion& rotation, const Color& color) {
    DrawCall c;
    c.kind = kind;
    c.position = at;
    c.rotation = rotation;
    c.color = color;
    return c;
}
}  // namespace

void GUI::Label(const Rect& r, std::string_view text) {
    Put(Gui(DrawCall::Kind::Label, r, text));
}
void GUI::Box(const Rect& r, std::string_view text) {
    Put(Gui(DrawCall::Kind::Box, r, text));
}
void GUI::DrawTexture(const Rect& r, std::string_view name) {
    Put(Gui(DrawCall::Kind::Texture, r, name));
}

// The button is recorded whether or not it was pressed. A press is used up by the first button
// that asks for it, so of two overlapping buttons the one drawn first gets it.
bool GUI::Button(const Rect& r, std::string_view text) {
    Put(Gui(DrawCall::Kind::Button, r, text));
    World* w = World::Current();
    return w != nullptr && UISystem::Of(*w).ConsumeGuiPress(r);
}

void Draw::Ring(const Vector3& centre, const Quaternion& rotation, float radius, float thickness, const Color& c) {
    DrawCall d = Shape(DrawCall::Kind::Ring, centre, rotation, c);
    d.radius = radius;
    d.thickness = thickness;
    Put(std::move(d));
}

void Draw::Disc(const Vector3& centre, const Quaternion& rotation, float radius, const Color& c) {
    DrawCall d = Shape(DrawCall::Kind::Disc, centre, rotation, c);
    d.radius = radius;
    Put(std::move(d));
}

void Draw::Arc(const Vector3& centre, const Quaternion& rotation, float radius, float thickness, float a0, float a1,
               const Color& c) {
    DrawCall d = Shape(DrawCall::Kind::Arc, centre, rotation, c);
    d.radius = radius;
    d.thickness = thickness;
    d.angleStart = a0;
    d.angleEnd = a1;
    Put(std::move(d));
}

void Draw::Rectangle(const Vector3& centre, const Quaternion& rotation, const Vector2& size, const Color& c) {
    DrawCall d = Shape(DrawCall::Kind::Rectangle, centre, rotation, c);
    d.size = size;
    Put(std::move(d));
}

// A line has no plane, so its rotation is the identity; position holds the first end and end the
// other.
void Draw::Line(const Vector3& a, const Vector3& b, float thickness, const Color& c) {
    DrawCall d = Shape(DrawCall::Kind::Line, a, Quaternion::identity(), c);
    d.end = b;
    d.thickness = thickness;
    Put(std::move(d));
}

// An empty list is still recorded, placed at zero, because points[0] may not be read then.
void Draw::PolygonBorder(const std::vector<Vector3>& points, float thickness, bool closed, const Color& c) {
    DrawCall d =
        Shape(DrawCall::Kind::PolygonBorder, points.empty() ? Vector3::zero() : points[0], Quaternion::identity(), c);
    d.points = points;
    d.thickness = thickness;
    d.closed = closed;
    Put(std::move(d));
}

// The system is added to the world on first use, so callers need not set it up.
UISystem& UISystem::Of(World& world) {
    if (auto* s = world.GetSystem<UISystem>()) return *s;
    return world.AddSystem<UISystem>(world);
}

// Takes at most one press per call, the oldest inside the rect. It returns right after the erase,
// which has made the iterator invalid.
bool UISystem::ConsumeGuiPress(const Rect& r) {
    // GUI rects run from the top left of the screen.
    for (auto it = guiPresses_.begin(); it != guiPresses_.end(); ++it)
        if (r.Contains(*it)) {
            guiPresses_.erase(it);
            return true;
        }
    return false;
}

void UISystem::FrameEnd() {
    // A second pass in the same frame would send OnGUI again and replace the finished list in
    // last_.
    if (lastFrame_ == world_.frameCount()) return;
    lastFrame_ = world_.frameCount();
    // OnGUI handlers draw after the frame's other work; only when some registered type has one.
    Registry& reg = Registry::Instance();
    static const int id = MessageId("OnGUI");  // found once: asked every frame
    bool typesChanged = false;
    // The list of types with a handler is rebuilt only when the registry's generation has moved.
    if (guiTypesGeneration_ != reg.generation()) {
        guiTypesGeneration_ = reg.generation();
        guiTypes_.clear();
        for (const TypeInfo* t : reg.Types())
            if (t->FindMethods(id) != nullptr) guiTypes_.push_back(t);
        // The collected components came from the old type list, so they must be gathered again
        // even if the world has not changed.
        typesChanged = true;
    }
    World* w = guiTypes_.empty() ? nullptr : World::Current();
    if (w != nullptr) {
        // Usually one component draws, or none: it hears the message without a walk over the whole world. With
        // several, the broadcast from each root keeps their order.
        if (!keepGuiDrawers || typesChanged || w != guiDrawersWorld_ || w->structureChanges() != guiDrawersAt_) {
            guiDrawers_.clear();
            for (const TypeInfo* t : guiTypes_)
                w->CollectOfExactType(t, false, guiDrawers_);
            guiDrawersWorld_ = w;
            guiDrawersAt_ = w->structureChanges();
        }
        if (guiDrawers_.size() == 1) {
            guiDrawers_.front()->gameObject()->Deliver(id, {});
        } else if (guiDrawers_.size() > 1) {
            // The roots are gathered before any handler runs, so an object made by a handler
            // cannot disturb the walk over the world's list.
            std::vector<GameObject*> roots;
            for (GameObject* go : w->objects())
                if (go != nullptr && !go->isAsset() && go->parentObject() == nullptr && go->activeInHierarchy())
                    roots.push_back(go);
            for (GameObject* go : roots)
                go->BroadcastMessage("OnGUI");
        }
    }
    // Comes after the OnGUI pass so that its draws belong to this frame. The clear gives the
    // moved-from vector a known empty state, and presses no button took do not carry over.
    last_ = std::move(pending_);
    pending_.clear();
    guiPresses_.clear();
}

}  // namespace sortie::engine
