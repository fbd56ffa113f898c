/*
 * Turns touches and mouse state into UI events for handler components. Update picks PointerDown,
 * PointerMove or PointerUp for each change; these load the pointer's stored state through Pointer,
 * which also raycasts, then update the hover chain, call handlers through ExecuteEvents, and save
 * the state with Keep. Between events the objects live as Refs in pointers_, and the raw pointers
 * in the event data are refilled from them each time. The world's UISystem holds one active
 * EventSystem, and only that one reads input in Update.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace sortie::engine {

void EventSystem::OnEnable() {
    UISystem& ui = UISystem::Of(world());
    // The first one enabled takes the slot; a later one leaves it alone, and its Update then
    // returns at once.
    if (!ui.eventSystem) ui.eventSystem = this;
}

void EventSystem::OnDisable() {
    UISystem& ui = UISystem::Of(world());
    // Only the holder empties the slot, so disabling a spare does not switch off the active one.
    if (ui.eventSystem.get() == this) ui.eventSystem = nullptr;
}

void EventSystem::Start() {
    if (firstSelectedGameObject) SetSelectedGameObject(firstSelectedGameObject.get());
}

EventSystem* EventSystem::current() {
    World* w = World::Current();
    return w ? UISystem::Of(*w).eventSystem.get() : nullptr;
}

// Selecting the current object again sends nothing, and null just clears. OnDeselect runs while
// the old object is still the selected one; selected_ changes before OnSelect, so a handler asking
// for the selection there gets the new object.
void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = selected_.get();
    if (old == object) return;
    BaseEventData e;
    if (old != nullptr) ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(e); });
    selected_ = object;
    e.selectedObject = object;
    if (object != nullptr) ExecuteEvents::Execute<ISelectHandler>(object, [&](ISelectHandler& h) { h.OnSelect(e); });
}

namespace {
// Sibling indices from the root: a later path is drawn later, so on top.
std::vector<int> DrawPath(const Transform* t) {
    std::vector<int> path;
    for (; t != nullptr; t = t->parent())
        path.push_back(t->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}
}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& p) const {
    struct Hit {
        RaycastResult r;
        int rootOrder;
        int rootId;
        std::vector<int> path;
    };
    std::vector<Hit> hits;
    for (Graphic* g : world().FindObjectsOfType<Graphic>()) {
        if (!g->enabled() || !g->raycastTarget) continue;
        Canvas* c = g->canvas();
        if (c == nullptr || !c->isActiveAndEnabled()) continue;
        Canvas* root = c->rootCanvas();
        // World-space canvases are not laid out in screen pixels, so a screen point cannot be
        // tested against them.
        if (root->renderMode == RenderMode::WorldSpace) continue;
        const RectTransform* rt = g->rectTransform();
        if (rt == nullptr || !rt->ContainsScreenPoint(p)) continue;
        // The groups' interactable flag is not consulted, so a locked graphic is still hit and
        // covers what lies beneath it.
        if (!ui::GroupsBlockRaycasts(g->gameObject()) || !ui::InsideMasks(g->gameObject(), p)) continue;
        Hit h;
        h.r.gameObject = g->gameObject();
        h.r.graphic = g;
        h.r.sortingOrder = c->sortingOrder;
        h.r.screenPosition = p;
        h.rootOrder = root->sortingOrder;
        // Sibling paths compare only within one tree. The id of the topmost object separates trees
        // whose canvases have equal orders, and the higher id goes on top.
        h.rootId = root->transform()->root()->gameObject()->GetInstanceID();
        h.path = DrawPath(g->transform());
        hits.push_back(std::move(h));
    }
    // Stable, so hits that tie on all four keys, such as two graphics on one object, keep the
    // order they were found in.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.rootOrder != b.rootOrder) return a.rootOrder > b.rootOrder;
        if (a.r.sortingOrder != b.r.sortingOrder) return a.r.sortingOrder > b.r.sortingOrder;
        if (a.rootId != b.rootId) return a.rootId > b.rootId;
        // Vectors compare element by element and a longer one beats its own prefix: {0, 2, 1} lies
        // over its parent {0, 2}, and {0, 3} lies over both.
        return a.path > b.path;
    });
    std::vector<RaycastResult> out;
    for (std::size_t i = 0; i < hits.size(); ++i) {
        // Counts down from the number of hits: three hits get depths 3, 2 and 1.
        hits[i].r.depth = static_cast<int>(hits.size() - i);
        out.push_back(hits[i].r);
    }
    return out;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.enter.get() != nullptr;
}

// The returned reference stays valid while handlers add other pointers, since a std::map does not
// move its elements; it ends when PointerUp erases the entry.
PointerEventData& EventSystem::Pointer(int id, const Vector2& position) {
    PointerState& st = pointers_[id];
    PointerEventData& e = st.data;
    // Reloads the raw pointers from the references, so an object destroyed since the last event
    // arrives as null.
    e.pointerEnter = st.enter.get();
    e.pointerPress = st.press.get();
    e.rawPointerPress = st.rawPress.get();
    e.pointerDrag = st.drag.get();
    e.pointerPressRaycast.gameObject = st.pressHit.get();
    // The graphic has no reference of its own, so it is dropped together with its object.
    if (e.pointerPressRaycast.gameObject == nullptr) e.pointerPressRaycast.graphic = nullptr;
    e.pointerId = id;
    // Must come before position is overwritten: moving from (10, 10) to (14, 13) gives (4, 3).
    e.delta = position - e.position;
    e.position = position;
    e.used = false;
    const auto hits = RaycastAll(position);
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    return e;
}

// Has to run after the handlers, because the next Pointer call overwrites the data's objects with
// these references and would lose anything not saved.
void EventSystem::Keep(int id) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    PointerState& st = it->second;
    st.enter = st.data.pointerEnter;
    st.press = st.data.pointerPress;
    st.rawPress = st.data.rawPointerPress;
    st.drag = st.data.pointerDrag;
    st.pressHit = st.data.pointerPressRaycast.gameObject;
}

void EventSystem::Hover(PointerEventData& e, GameObject* target) {
    if (e.pointerEnter == target) return;
    // Exit the old chain up to the common ancestor, enter the new one down from it.
    std::vector<GameObject*> oldChain, newChain;
    for (GameObject* go = e.pointerEnter; go != nullptr; go = go->parentObject())
        oldChain.push_back(go);
    for (GameObject* go = target; go != nullptr; go = go->parentObject())
        newChain.push_back(go);
    // Both loops run from the deepest object upwards and stop at the first shared ancestor. Going
    // from C in A/B/C to D in A/D exits C, then B, and enters D, while A hears nothing. A null
    // target exits the whole old chain.
    for (GameObject* go : oldChain) {
        if (std::find(newChain.begin(), newChain.end(), go) != newChain.end()) break;
        ExecuteEvents::Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    }
    // Switched between the loops, so exit handlers still see the old object and enter handlers the
    // new one.
    e.pointerEnter = target;
    for (GameObject* go : newChain) {
        if (std::find(oldChain.begin(), oldChain.end(), go) != oldChain.end()) break;
        ExecuteEvents::Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
    }
}

void EventSystem::PointerDown(int pointerId, const Vector2& position, InputButton button) {
    PointerEventData& e = Pointer(pointerId, position);
    e.button = button;
    GameObject* hit = e.pointerCurrentRaycast.gameObject;
    // A finger has no hover before it lands, so entering here lets its objects receive enter ahead
    // of down.
    Hover(e, hit);
    e.pressPosition = position;
    e.pointerPressRaycast = e.pointerCurrentRaycast;
    e.eligibleForClick = true;
    e.pressed = true;
    e.delta = Vector2::zero();
    e.dragging = false;
    e.rawPointerPress = hit;
    GameObject* press =
        ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // Without a down handler, the click handler is what the press is on.
    if (press == nullptr) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    const float now = static_cast<float>(world().unscaledTime());
    if (press != nullptr && press == e.pointerPress && now - e.clickTime < 0.3f)
        ++e.clickCount;
    else
        e.clickCount = 1;
    e.clickTime = now;
    e.pointerPress = press;
    // Pressing empty space clears the selection, while a hit that nothing handles leaves it as it
    // was.
    if (press != nullptr || hit == nullptr) SetSelectedGameObject(press);
    // Looked up apart from the press: on a button inside a draggable list, the button is pressed
    // and the list is what would drag.
    e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    // Sent at the press, before any travel is measured, so a handler can clear useDragThreshold in
    // time for MoveOrDrag.
    if (e.pointerDrag != nullptr)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            e.pointerDrag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
    Keep(pointerId);
}

void EventSystem::PointerMove(int pointerId, const Vector2& position) {
    PointerEventData& e = Pointer(pointerId, position);
    Hover(e, e.pointerCurrentRaycast.gameObject);
    MoveOrDrag(e);
    Keep(pointerId);
}

void EventSystem::MoveOrDrag(PointerEventData& e) {
    const Vector2 position = e.position;
    // A pointer that merely hovers, or whose press found no drag handler, stops here.
    if (e.pointerDrag == nullptr || !e.pressed) return;
    if (!e.dragging) {
        const float travelled = (position - e.pressPosition).magnitude();
        // Reaching the threshold is enough: at 10 px, a move from (0, 0) to (6, 8) travels exactly
        // 10 and begins the drag.
        if (e.useDragThreshold && travelled < static_cast<float>(pixelDragThreshold)) return;
        ExecuteEvents::Execute<IBeginDragHandler>(e.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // Set after OnBeginDrag, so that handler still reads dragging as false.
        e.dragging = true;
        // A press that turned into a drag is no click.
        if (e.pointerPress != e.pointerDrag) {
            // The pressed object gets its up event now, as PointerUp will find no press left. When
            // one object is both pressed and dragged, the press is kept and a release over it
            // still clicks.
            ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            e.eligibleForClick = false;
            e.pointerPress = nullptr;
            e.rawPointerPress = nullptr;
        }
    }
    // Also runs on the move that began the drag. The delta covers this move alone; the full
    // distance is position minus pressPosition.
    ExecuteEvents::Execute<IDragHandler>(e.pointerDrag, [&](IDragHandler& h) { h.OnDrag(e); });
}

void EventSystem::PointerUp(int pointerId, const Vector2& position) {
    PointerEventData& e = Pointer(pointerId, position);
    GameObject* hit = e.pointerCurrentRaycast.gameObject;
    if (e.pointerPress != nullptr)
        ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // Compares handlers, not the graphics hit, so pressing a button's label and releasing on its
    // icon is a click. If a child took the press with a down handler of its own, a click handler
    // on its parent does not fire.
    GameObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    if (e.pointerPress != nullptr && e.pointerPress == clickTarget && e.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(clickTarget,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    if (e.dragging) {
        // Drop comes before end drag, while pointerDrag and dragging are still set, so the
        // receiver can tell what was dropped on it.
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(e); });
        ExecuteEvents::Execute<IEndDragHandler>(e.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
    }
    e.eligibleForClick = false;
    e.pressed = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    e.pointerDrag = nullptr;
    e.dragging = false;
    // A finger lifted leaves nothing behind; the mouse stays where it is.
    if (pointerId >= 0) {
        // Sends the exits while the entry still exists; after the erase, e must not be touched.
        Hover(e, nullptr);
        pointers_.erase(pointerId);
    } else {
        Keep(pointerId);
    }
}

void EventSystem::Click(int pointerId, const Vector2& position) {
    PointerDown(pointerId, position);
    PointerUp(pointerId, position);
}

// Goes to the selected object alone without bubbling to its parents, and does nothing when there
// is none.
void EventSystem::Submit() {
    BaseEventData e;
    e.selectedObject = selected_.get();
    ExecuteEvents::Execute<ISubmitHandler>(selected_.get(), [&](ISubmitHandler& h) { h.OnSubmit(e); });
}

void EventSystem::Cancel() {
    BaseEventData e;
    e.selectedObject = selected_.get();
    ExecuteEvents::Execute<ICancelHandler>(selected_.get(), [&](ICancelHandler& h) { h.OnCancel(e); });
}

void EventSystem::Update() {
    if (!processInput || UISystem::Of(world()).eventSystem.get() != this) return;
    InputSystem& input = InputSystem::Of(world());
    // Copied: a handler may read input again.
    const std::vector<Touch> touches = input.touches();
    for (const Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began:
                PointerDown(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A resting finger is fed through as well, so its hover follows UI that moves
                // beneath it and an ongoing drag keeps receiving OnDrag with a zero delta.
                PointerMove(t.fingerId, t.position);
                break;
            default:
                PointerUp(t.fingerId, t.position);
                break;
        }
    }
    const Vector3 m3 = input.current().mousePosition;
    const Vector2 mouse(m3.x, m3.y);
    const bool down = input.GetKey(KeyCode::Mouse0);
    // Presses and releases are found by comparing with the last frame. At most one mouse event
    // goes out per frame; movement in the same frame as a press or release travels in the position
    // passed along.
    if (down && !mouseDown_)
        PointerDown(-1, mouse);
    else if (!down && mouseDown_)
        PointerUp(-1, mouse);
    else if (mouse != lastMouse_)
        PointerMove(-1, mouse);
    mouseDown_ = down;
    lastMouse_ = mouse;
}

// Only the settings are registered; the pointers, the selection and the last mouse state build up
// at run time.
SORTIE_REGISTER(EventSystem) {
    c.Field("processInput", &EventSystem::processInput);
    c.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    c.Field("firstSelectedGameObject", &EventSystem::firstSelectedGameObject);
}

}  // namespace sortie::engine
