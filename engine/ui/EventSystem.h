#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace sortie::engine {

class GameObject;
class Graphic;

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
    int depth = 0;  // draw position: higher is on top
    Vector2 screenPosition;
};

struct BaseEventData {
    bool used = false;
    void Use() { used = true; }
    GameObject* selectedObject = nullptr;
};

// One pointer (a finger or the mouse) as handlers see it.
struct PointerEventData : BaseEventData {
    int pointerId = -1;  // finger id, or -1 for the left mouse button
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    InputButton button = InputButton::Left;
    GameObject* pointerEnter = nullptr;
    GameObject* pointerPress = nullptr;
    GameObject* rawPointerPress = nullptr;
    GameObject* pointerDrag = nullptr;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    int clickCount = 0;
    float clickTime = 0.0f;
    bool dragging = false;
    bool pressed = false;  // between down and up
    bool eligibleForClick = false;
    bool useDragThreshold = true;
};

// Handler interfaces: a component implementing one receives that event for its object (events bubble up the
// tree to the first object with a handler).
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler {
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};
struct ISubmitHandler {
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit(BaseEventData& e) = 0;
};
struct ICancelHandler {
    virtual ~ICancelHandler() = default;
    virtual void OnCancel(BaseEventData& e) = 0;
};
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& e) = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& e) = 0;
};

namespace ExecuteEvents {

// Calls fn on every enabled handler of type H on object; true when there was one.
template <class H, class F>
bool Execute(GameObject* object, F&& fn);
// The first object from object upwards that has an enabled H handler, or nullptr.
template <class H>
GameObject* GetEventHandler(GameObject* object);
// Execute on the first object upwards that handles H; returns that object or nullptr.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* object, F&& fn);

}  // namespace ExecuteEvents

// Routes pointers to the UI: each frame it reads the touches and the mouse from Input (when processInput is
// set) and turns them into enter, exit, down, up, click and drag events on the top-most hit raycast target.
// Tests and front ends may also feed pointers directly.
class EventSystem : public Component {
public:
    bool processInput = true;
    int pixelDragThreshold = 10;  // px a press must travel to start a drag
    Ref<GameObject> firstSelectedGameObject;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* object);

    // Hits under a screen position, top-most first.
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPosition) const;
    bool IsPointerOverGameObject(int pointerId = -1) const;

    void PointerDown(int pointerId, const Vector2& position, InputButton button = InputButton::Left);
    void PointerMove(int pointerId, const Vector2& position);
    void PointerUp(int pointerId, const Vector2& position);
    // Down and up at one place.
    void Click(int pointerId, const Vector2& position);
    void Submit();
    void Cancel();

private:
    // The event data, and its objects held as references so that one destroyed meanwhile reads null.
    struct PointerState {
        PointerEventData data;
        Ref<GameObject> enter, press, rawPress, drag, hit, pressHit;
    };
    PointerEventData& Pointer(int id, const Vector2& position);
    void MoveOrDrag(PointerEventData& e);
    void Keep(int id);  // stores the data's objects back into the references
    void Hover(PointerEventData& e, GameObject* target);

    std::map<int, PointerState> pointers_;
    Ref<GameObject> selected_;
    Vector2 lastMouse_;
    bool mouseDown_ = false;
};

// Template definitions (GameObject comes with Component.h).
namespace ExecuteEvents {

template <class H, class F>
bool Execute(GameObject* object, F&& fn) {
    if (object == nullptr || !object->activeInHierarchy()) return false;
    std::vector<H*> handlers;
    for (const auto& c : object->components())
        if (auto* h = dynamic_cast<H*>(c.get()); h != nullptr && c->enabled()) handlers.push_back(h);
    for (H* h : handlers)
        fn(*h);
    return !handlers.empty();
}

template <class H>
GameObject* GetEventHandler(GameObject* object) {
    for (GameObject* go = object; go != nullptr; go = go->parentObject()) {
        if (!go->activeInHierarchy()) continue;
        for (const auto& c : go->components())
            if (dynamic_cast<H*>(c.get()) != nullptr && c->enabled()) return go;
    }
    return nullptr;
}

template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* object, F&& fn) {
    GameObject* target = GetEventHandler<H>(object);
    if (target != nullptr) Execute<H>(target, fn);
    return target;
}

}  // namespace ExecuteEvents

}  // namespace sortie::engine
