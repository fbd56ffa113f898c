/*
 * Runs the UI end to end on an 800 x 600 screen: layout, pointer events, widgets, immediate GUI
 * calls and prefabs loaded from content. The UiTest fixture builds a canvas and an event system,
 * and most tests place widgets at known pixels, feed pointer calls straight in and compare what
 * listeners or the journal heard. Work done once a frame, such as layout, touch input and OnGUI,
 * needs a Step before its result is checked. The small components at the top are the receivers:
 * they record pointer events, button calls or GUI labels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Register.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImmediateGUI.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widgets.h"
#include "tests/support/EngineTest.h"

namespace sortie::engine::test {
namespace {

// Writes every pointer event it gets, with the pointer id and position, into the journal.
class PointerProbe : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    // Coordinates are cut to whole numbers so that entries compare as plain strings. The object's
    // name is not added here: the journal puts it in front, so a press on "Pad" reads "Pad.Down 3
    // @190,210".
    void Note(const char* what, const PointerEventData& e) {
        Journal::Note(this, std::string(what) + " " + std::to_string(e.pointerId) + " @" +
                                std::to_string(static_cast<int>(e.position.x)) + "," +
                                std::to_string(static_cast<int>(e.position.y)));
    }
    void OnPointerEnter(PointerEventData& e) override { Note("Enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("Exit", e); }
    void OnPointerDown(PointerEventData& e) override { Note("Down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("Up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("Click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("BeginDrag", e); }
    void OnDrag(PointerEventData& e) override { Note("Drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("EndDrag", e); }
};
SORTIE_REGISTER(PointerProbe) {}

// A content target of button calls, and an OnGUI user.
class Panel : public Component {
public:
    // Calls in the order they came, with any argument, so one comparison checks order, count and
    // values.
    std::vector<std::string> heard;
    void Launch() { heard.push_back("Launch"); }
    void SetCount(int n) { heard.push_back("SetCount " + std::to_string(n)); }
    // Makes exactly one label and one ring, in that order; the recording test relies on both the
    // count and the order.
    void OnGUI() {
        GUI::Label(Rect(10, 10, 200, 20), "Fuel 1200");
        Draw::Ring(Vector3(0, 0, 5), Quaternion::identity(), 2.0f, 0.1f, Color::green());
    }
};
// Named for this suite: content finds it by name in a process shared with other suites.
SORTIE_REGISTER_AS(Panel, "UiTestPanel") {
    // Content finds these methods by the strings given here. The Menu prefab below names "Launch"
    // and "SetCount" in its onClick list, so a name changed here must change there too.
    c.Method("Launch", &Panel::Launch);
    c.Method("SetCount", &Panel::SetCount);
    c.Method("OnGUI", &Panel::OnGUI);
}

// An OnGUI user that says who it is.
class NamedDrawer : public Component {
public:
    // The label is the object's own name, so the list of labels in a frame shows which objects
    // drew and in what order.
    void OnGUI() { GUI::Label(Rect(0, 0, 100, 20), gameObject()->name); }
};
SORTIE_REGISTER_AS(NamedDrawer, "UiTestNamedDrawer") {
    c.Method("OnGUI", &NamedDrawer::OnGUI);
}

class UiTest : public EngineTest {
protected:
    // A 800 x 600 screen with an overlay canvas and an event system fed directly (not from Input).
    UiTest() {
        // The pixel numbers in the tests rest on this size: (400, 300) is the middle of the
        // screen, for example.
        RenderSystem::Of(world).screen = {800, 600};
        canvasObject = Make("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<RectTransform>();
        events = Make("EventSystem")->AddComponent<EventSystem>();
        // With this on, Step also feeds pointers from InputSystem. Off, the only pointer events
        // are those a test sends itself, so the journal and the click counts hold nothing else.
        events->processInput = false;
    }
    // A widget box centred at (x, y) on the screen.
    template <class W>
    W* Widget(const char* name, float x, float y, float w, float h, GameObject* parent = nullptr) {
        GameObject* go = Make(name, parent ? parent : canvasObject);
        auto* rt = go->AddComponent<RectTransform>();
        // Both anchors sit on the parent's lower left corner, so x and y count from there. For a
        // child of the canvas that makes them screen pixels; under a smaller parent they shift
        // with it, and the mask test sets its row's anchors again for that reason.
        rt->anchorMin = rt->anchorMax = {0.0f, 0.0f};
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {w, h};
        // The graphic that a pointer can hit. PointerProbe draws nothing itself, so without the
        // Image the events would find nothing at its place.
        go->AddComponent<Image>();
        return go->AddComponent<W>();
    }

    // Set by the constructor. gtest builds a new fixture for each TEST_F, so changes to the canvas
    // or the event system do not carry over to the next test.
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};

TEST_F(UiTest, RectTransformAnchorsPivotAndScale) {
    GameObject* go = Make("Bar", canvasObject);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = {0.0f, 1.0f};  // stretched across the top
    rt->anchorMax = {1.0f, 1.0f};
    rt->pivot = {0.5f, 1.0f};
    // With anchors apart, sizeDelta is added to the span between them: 800 - 20 = 780 wide,
    // centred, so it starts at x = 10. Vertically the anchors meet, so 50 is the plain height, and
    // the top lies 10 below 600.
    rt->sizeDelta = {-20.0f, 50.0f};
    rt->anchoredPosition = {0.0f, -10.0f};
    const Rect r = rt->screenRect();
    EXPECT_FLOAT_EQ(r.x, 10.0f);
    EXPECT_FLOAT_EQ(r.width, 780.0f);
    EXPECT_FLOAT_EQ(r.yMax(), 590.0f);
    EXPECT_FLOAT_EQ(r.height, 50.0f);
    EXPECT_FLOAT_EQ(rt->rect().width, 780.0f);
    EXPECT_FLOAT_EQ(rt->rect().y, -50.0f);  // the pivot is at the top

    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    // Both axes give the same factor, 800 / 400 = 600 / 300 = 2, so the result does not depend on
    // how width and height are weighed. The canvas is now 400 units wide: the bar is 400 - 20 =
    // 380 units, and its 50 units of height cover 100 pixels.
    scaler->referenceResolution = {400.0f, 300.0f};
    scaler->Apply();
    EXPECT_FLOAT_EQ(canvas->scaleFactor, 2.0f);
    EXPECT_FLOAT_EQ(rt->screenRect().height, 100.0f);
    EXPECT_FLOAT_EQ(rt->rect().width, 380.0f);  // in canvas units
    // Axis 0 is the width. The anchors stay stretched, so the size asked for has to be reached
    // against their 400 unit span.
    rt->SetSizeWithCurrentAnchors(0, 100.0f);
    EXPECT_FLOAT_EQ(rt->rect().width, 100.0f);
}

TEST_F(UiTest, ClickHitsTheTopMostRectThatTakesRaycasts) {
    int lower = 0, upper = 0;
    // Lower covers 50..150 across and Upper 80..180. They share 80..150, so x = 120 lies in both
    // and x = 60 only in Lower.
    auto* bottom = Widget<Button>("Lower", 100, 100, 100, 100);
    auto* top = Widget<Button>("Upper", 130, 100, 100, 100);  // drawn later: on top where they overlap
    bottom->onClick.AddListener([&] { ++lower; });
    top->onClick.AddListener([&] { ++upper; });

    events->Click(0, {120, 100});  // in both
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 0);
    events->Click(0, {60, 100});  // only the lower one
    EXPECT_EQ(lower, 1);
    events->Click(0, {500, 500});  // neither
    EXPECT_EQ(upper + lower, 2);

    top->interactable = false;  // still in the way, but does nothing
    events->Click(0, {120, 100});
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 1);

    top->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;  // now the click goes through
    events->Click(0, {120, 100});
    EXPECT_EQ(lower, 2);

    // A canvas with a higher sorting order is above, whatever the hierarchy.
    GameObject* overlay = Make("Overlay");
    overlay->AddComponent<RectTransform>();
    overlay->AddComponent<Canvas>()->sortingOrder = 10;
    int popup = 0;
    // Covers 35..85 across, so (60, 100) lies in both Popup and Lower. The click must stop at
    // Popup and leave the count of Lower at 2.
    Widget<Button>("Popup", 60, 100, 50, 50, overlay)->onClick.AddListener([&] { ++popup; });
    top->interactable = true;
    events->Click(0, {60, 100});
    EXPECT_EQ(popup, 1);
    EXPECT_EQ(lower, 2);
    ASSERT_FALSE(events->RaycastAll({60, 100}).empty());
    EXPECT_EQ(events->RaycastAll({60, 100}).front().gameObject->name, "Popup");
}

TEST_F(UiTest, PointerEventsCarryIdAndPositionInOrder) {
    auto* probe = Widget<PointerProbe>("Pad", 200, 200, 100, 100);
    (void)probe;
    // The pad covers 150..250 on both axes, so this move is outside it and leaves no entry. The
    // Enter comes with the press, which has to update what is under the pointer before it sends
    // Down.
    events->PointerMove(3, {10, 10});
    events->PointerDown(3, {190, 210});
    events->PointerMove(3, {195, 210});  // under the drag threshold
    // 40 pixels from the press, against 5 before. One move gives both BeginDrag and the first
    // Drag, at the same position.
    events->PointerMove(3, {230, 210});  // now a drag
    // Released over the widget that was pressed, so Click still comes despite the drag. The order
    // is fixed: Up, Click, EndDrag, then Exit.
    events->PointerUp(3, {230, 210});
    EXPECT_EQ(journal.Of("Pad"),
              (std::vector<std::string>{"Pad.Enter 3 @190,210", "Pad.Down 3 @190,210", "Pad.BeginDrag 3 @230,210",
                                        "Pad.Drag 3 @230,210", "Pad.Up 3 @230,210", "Pad.Click 3 @230,210",
                                        "Pad.EndDrag 3 @230,210", "Pad.Exit 3 @230,210"}));
    journal.Clear();
    events->PointerDown(1, {200, 200});
    events->PointerUp(1, {600, 600});  // released elsewhere: up, no click
    EXPECT_EQ(journal.Count("Pad.Click 1 @600,600"), 0);
    EXPECT_EQ(journal.Count("Pad.Up 1 @600,600"), 1);
}

TEST_F(UiTest, APressedWidgetDestroyedMeanwhileIsForgotten) {
    auto* pad = Widget<PointerProbe>("Pad", 200, 200, 100, 100);
    events->PointerDown(-1, {200, 200});
    EXPECT_TRUE(events->IsPointerOverGameObject(-1));
    // The pointer is still down on the pad here. The event system has to notice the loss at once,
    // with no Step between, and the move and release that follow must get through without calling
    // the destroyed component.
    world.DestroyImmediate(pad->gameObject());
    EXPECT_FALSE(events->IsPointerOverGameObject(-1));
    events->PointerMove(-1, {260, 200});
    events->PointerUp(-1, {260, 200});
    EXPECT_EQ(journal.Count("Pad.Up -1 @260,200"), 0);
}

TEST_F(UiTest, TouchesFromInputDriveTheEventSystem) {
    events->processInput = true;
    int clicks = 0;
    Widget<Button>("Fire", 400, 300, 80, 80)->onClick.AddListener([&] { ++clicks; });
    InputSystem& input = InputSystem::Of(world);
    // The first value is the touch's id, which becomes the pointer id: the event system is asked
    // about pointer 7 after the Step.
    input.SetTouches({{7, {400, 300}, {}, 1}});
    Step();
    EXPECT_TRUE(events->IsPointerOverGameObject(7));
    // A touch that is no longer listed counts as lifted. There is no new position for it, so the
    // release has to use the last one, (400, 300), which is on the button and makes the click.
    input.SetTouches({});
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(events->IsPointerOverGameObject(7));
}

TEST_F(UiTest, SliderNotifiesOnlyWhenAskedAndClampsAndRounds) {
    auto* s = Widget<Slider>("Throttle", 400, 100, 200, 20);
    std::vector<float> heard;
    s->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    // Widens the range to 0..10 first; with a lower maximum, 2.5 and 4 could be clamped too.
    s->SetMaxValue(10.0f);
    s->SetValue(2.5f);
    s->SetValueWithoutNotify(4.0f);
    s->SetValue(4.0f);   // unchanged: silent
    s->SetValue(99.0f);  // clamped
    // The value is 10 at this point and already whole, so the switch itself tells the listener
    // nothing. The next call rounds 3.4 to 3.
    s->SetWholeNumbers(true);
    s->SetValue(3.4f);
    EXPECT_EQ(heard, (std::vector<float>{2.5f, 10.0f, 3.0f}));
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.3f);
    // Pressing three quarters along the bar sets it from the pointer.
    events->PointerDown(0, {450, 100});
    EXPECT_FLOAT_EQ(s->value(), 8.0f);  // 7.5 to the even 8
    events->PointerMove(0, {310, 100});
    EXPECT_FLOAT_EQ(s->value(), 0.0f);  // 0.05 of the way: 0.5 to the even 0
    events->PointerUp(0, {310, 100});
}

TEST_F(UiTest, TogglesInAGroupKeepOneOn) {
    GameObject* g = Make("Group", canvasObject);
    auto* group = g->AddComponent<ToggleGroup>();
    auto* a = Widget<Toggle>("A", 100, 500, 40, 40, g);
    auto* b = Widget<Toggle>("B", 200, 500, 40, 40, g);
    for (Toggle* t : {a, b}) {
        // Both start off, so the first click must turn A on. Listeners are added after this loop,
        // so the setup leaves nothing in their list.
        t->SetIsOnWithoutNotify(false);
        t->group = group;
        t->OnEnable();  // joined after it was enabled
    }
    std::vector<std::string> heard;
    a->onValueChanged.AddListener([&](bool on) { heard.push_back(std::string("A ") + (on ? "on" : "off")); });
    b->onValueChanged.AddListener([&](bool on) { heard.push_back(std::string("B ") + (on ? "on" : "off")); });
    events->Click(0, {100, 500});
    // Turning B on switches A off through the group, and A's listener hears that before B's own
    // "on". The second click on B changes nothing and stays silent.
    events->Click(0, {200, 500});
    events->Click(0, {200, 500});  // the last one on stays on
    EXPECT_EQ(heard, (std::vector<std::string>{"A on", "A off", "B on"}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{b});
    // From here the group may be left with none on, so switching off its last toggle is accepted.
    group->allowSwitchOff = true;
    b->SetIsOn(false);
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(UiTest, DropdownOpensChoosesAndShowsTheCaption) {
    auto* d = Widget<Dropdown>("Map", 400, 400, 160, 30);
    auto* caption = Make("Label", d->gameObject())->AddComponent<Text>();
    // The caption lies inside the dropdown; as a raycast target it could take the click meant to
    // open the list.
    caption->raycastTarget = false;
    d->captionText = caption;
    d->AddOptions(std::vector<std::string>{"Iraq", "Kola", "Sinai"});
    EXPECT_EQ(caption->text, "Iraq");
    std::vector<int> heard;
    d->onValueChanged.AddListener([&](int v) { heard.push_back(v); });
    d->Choose(2);  // closed: no choice
    events->Click(0, {400, 400});
    EXPECT_TRUE(d->isExpanded());
    d->Choose(2);
    EXPECT_FALSE(d->isExpanded());
    EXPECT_EQ(caption->text, "Sinai");
    // Clamped to 2, the value it already has, so the listener stays silent. The call after it
    // skips the listener but must still change the caption, so the list holds the one choice made
    // while open.
    d->SetValue(7);  // clamped to the last
    d->SetValueWithoutNotify(0);
    EXPECT_EQ(heard, std::vector<int>{2});
    EXPECT_EQ(caption->text, "Iraq");
}

TEST_F(UiTest, InputFieldFiltersLimitsAndEndsThroughTheKeyboard) {
    auto* f = Widget<InputField>("Callsign", 400, 200, 200, 30);
    // Cuts "Viper 2-1" to its first six characters, "Viper " with the space at the end; the field
    // does not trim it.
    f->characterLimit = 6;
    std::vector<std::string> ended;
    f->onEndEdit.AddListener([&](std::string s) { ended.push_back(s); });
    events->Click(0, {400, 200});
    ASSERT_TRUE(f->isFocused());
    auto keyboard = TouchScreenKeyboard::current();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_TRUE(keyboard->active());
    keyboard->Done("Viper 2-1");
    // The keyboard's result is looked at after a frame: by then the field has taken the text, cut
    // it, sent onEndEdit and given up the focus.
    Step();
    EXPECT_EQ(f->text(), "Viper ");
    EXPECT_EQ(ended, std::vector<std::string>{"Viper "});
    EXPECT_FALSE(f->isFocused());

    events->Click(0, {400, 200});
    // The keyboard is asked for again, because the second click opened the field anew. Cancelling
    // ends the edit like Done does, so listeners are called even though the text stays the same.
    TouchScreenKeyboard::current()->Cancel();
    Step();
    EXPECT_EQ(ended.size(), 2u);  // ended, text unchanged
    EXPECT_EQ(f->text(), "Viper ");

    struct Case {
        ContentType type;
        const char* typed;
        const char* kept;
    };
    // An integer keeps a minus only at the front, and a decimal keeps only its first point. Pin
    // drops all but digits; Alphanumeric drops the dash and the space.
    for (const Case& c :
         {Case{ContentType::IntegerNumber, "-12a3-", "-123"}, Case{ContentType::DecimalNumber, "3.1.4", "3.14"},
          Case{ContentType::Pin, "12ab34", "1234"}, Case{ContentType::Alphanumeric, "F-16 C", "F16C"}}) {
        f->contentType = c.type;
        // Zero means no limit, so what is missing from the result was dropped by the content type
        // alone.
        f->characterLimit = 0;
        EXPECT_EQ(f->Filter(c.typed), c.kept) << c.typed;
    }
}

TEST_F(UiTest, ScrollRectMapsNormalizedPositionToContent) {
    GameObject* view = Make("View", canvasObject);
    auto* vr = view->AddComponent<RectTransform>();
    vr->sizeDelta = {200.0f, 100.0f};
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* list = Make("List", view);
    auto* content = list->AddComponent<RectTransform>();
    // Anchored and pivoted at the view's top left, the content rests at y = 0 when scrolled to the
    // top, and a larger y moves it up.
    content->anchorMin = content->anchorMax = content->pivot = {0.0f, 1.0f};
    content->sizeDelta = {200.0f, 500.0f};
    scroll->content = content;
    scroll->horizontal = false;
    std::vector<float> heard;
    scroll->onValueChanged.AddListener([&](Vector2 p) { heard.push_back(p.y); });
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);  // at the top
    // 500 of content in a view of 100 leaves 400 to scroll. Position 1 is the top and 0 the
    // bottom, so 0.25 puts the content at (1 - 0.25) * 400 = 300.
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 300.0f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.25f);
    // Clamped to 0, the bottom; the listener hears the clamped value, not -3.
    scroll->SetVerticalNormalizedPosition(-3.0f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.0f}));
}

TEST_F(UiTest, MaskedContentOutsideTheViewIsNotHit) {
    GameObject* view = Make("View", canvasObject);
    auto* vr = view->AddComponent<RectTransform>();
    vr->anchorMin = vr->anchorMax = {0.0f, 0.0f};
    vr->anchoredPosition = {100.0f, 100.0f};
    vr->sizeDelta = {100.0f, 100.0f};  // 50..150 on both axes
    auto* mask = view->AddComponent<RectMask2D>();
    int clicks = 0;
    // A list row sticking out of the view to the right.
    auto* row = Widget<Button>("Row", 100, 100, 300, 20, view);
    // Anchored to the middle of the view at x = 100 now, so an offset of 100 puts the row's centre
    // at 200, and its half width of 150 reaches from 50 to 350.
    row->GetComponent<RectTransform>()->anchorMin = row->GetComponent<RectTransform>()->anchorMax = {0.5f, 0.5f};
    row->GetComponent<RectTransform>()->anchoredPosition = {100.0f, 0.0f};  // 50..350 across
    row->onClick.AddListener([&] { ++clicks; });
    events->Click(0, {120, 100});
    events->Click(0, {300, 100});  // outside the view
    EXPECT_EQ(clicks, 1);
    // The same click now lands, which shows that the mask alone held it back and the row does
    // reach that far.
    mask->SetEnabled(false);
    events->Click(0, {300, 100});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, ScrollbarValueFromCodeAndFromThePointer) {
    auto* bar = Widget<Scrollbar>("Bar", 400, 50, 200, 20);  // 300..500 across
    // The handle fills half of the 200 pixel bar, so its centre can travel only from 350 to 450.
    // Pointer positions map to values over that stretch, and x = 350 means 0.
    bar->size = 0.5f;
    std::vector<float> heard;
    bar->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    bar->SetValue(2.0f);
    bar->SetValueWithoutNotify(0.5f);
    events->PointerDown(0, {350, 50});  // the handle's centre at its lowest place
    events->PointerUp(0, {350, 50});
    // Three steps allow 0, 0.5 and 1, and 0.3 goes to the nearest, 0.5. The listener gets this
    // stepped value; the silent 0.5 set earlier is not in its list.
    bar->numberOfSteps = 3;
    bar->SetValue(0.3f);
    EXPECT_EQ(heard, (std::vector<float>{1.0f, 0.0f, 0.5f}));
}

TEST_F(UiTest, CanvasGroupLocksAndFadesItsTree) {
    auto* b = Widget<Button>("Eject", 100, 100, 50, 50);
    // Placed on the canvas, the group covers the button below it: its alpha multiplies the colour
    // drawn, and its lock overrides the button's own interactable flag.
    auto* group = canvasObject->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    group->interactable = false;
    EXPECT_FALSE(b->IsInteractable());
    EXPECT_FLOAT_EQ(b->GetComponent<Image>()->drawnColor().a, 0.5f);
    // A group on the button itself that ignores its parents cuts off the canvas group, so the lock
    // above no longer counts.
    b->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_TRUE(b->IsInteractable());
    Image* img = b->GetComponent<Image>();
    img->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1.0f);
}

TEST_F(UiTest, VerticalLayoutStacksActiveChildren) {
    GameObject* column = Make("Column", canvasObject);
    column->AddComponent<RectTransform>()->sizeDelta = {100.0f, 300.0f};
    auto* layout = column->AddComponent<VerticalLayoutGroup>();
    layout->spacing = 5.0f;
    layout->padding.top = 10;
    std::vector<RectTransform*> rows;
    for (const char* n : {"One", "Two", "Three"}) {
        auto* rt = Make(n, column)->AddComponent<RectTransform>();
        rt->sizeDelta = {100.0f, 20.0f};
        rows.push_back(rt);
    }
    // An inactive child must take neither room nor spacing. Three then follows One with a single
    // gap of 5; with Two counted at its 20 units the gap would be 5 + 20 + 5 = 30.
    rows[1]->gameObject()->SetActive(false);
    // Runs the layout; the rows are compared only after this frame.
    Step();
    EXPECT_FLOAT_EQ(rows[0]->screenRect().yMax(), column->GetComponent<RectTransform>()->screenRect().yMax() - 10.0f);
    EXPECT_FLOAT_EQ(rows[0]->screenRect().yMin() - rows[2]->screenRect().yMax(), 5.0f);
}

TEST_F(UiTest, GuiLabelsAndShapesAreRecordedEachFrame) {
    Make("Hud")->AddComponent<Panel>();
    Step();
    const auto& calls = UISystem::Of(world).lastFrame();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, DrawCall::Kind::Label);
    EXPECT_EQ(calls[0].text, "Fuel 1200");
    EXPECT_EQ(calls[1].kind, DrawCall::Kind::Ring);
    EXPECT_FLOAT_EQ(calls[1].radius, 2.0f);
    // Drawn outside a Step, these go to the frame still being built. Its count of 2 shows that the
    // panel's two calls have moved on to lastFrame.
    Draw::Arc(Vector3::zero(), Quaternion::identity(), 1.0f, 0.1f, 0.0f, 1.5f, Color::red());
    Draw::PolygonBorder({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 0.05f, true, Color::white());
    EXPECT_EQ(UISystem::Of(world).thisFrame().size(), 2u);
    // The press waits for a button whose rectangle holds (5, 5). "Elsewhere" starts at x = 20 and
    // leaves it in place, the first "Here" takes it, and the same button asked again finds
    // nothing.
    UISystem::Of(world).PressGuiButtonAt({5, 5});
    EXPECT_FALSE(GUI::Button(Rect(20, 0, 10, 10), "Elsewhere"));
    EXPECT_TRUE(GUI::Button(Rect(0, 0, 10, 10), "Here"));
    EXPECT_FALSE(GUI::Button(Rect(0, 0, 10, 10), "Here"));  // one press, one click
}

// The frame's GUI pass reaches the drawers of active objects only, root by root and down each tree, whether one
// draws or several; the drawers kept between frames follow every change of the tree (UISystem::keepGuiDrawers),
// frame by frame as when they are collected at each frame's end.
TEST_F(UiTest, GuiDrawersAreCalledInTreeOrderAndOnlyWhenActive) {
    // The switch is shared by the whole process, so it is put back at the end. The checks in
    // between are EXPECT, which carry on after a failure; an ASSERT would return early and leave
    // later tests with the wrong mode.
    const bool saved = UISystem::keepGuiDrawers;
    // Both modes go through the same steps in the same world. Each round therefore has to destroy
    // its objects at the end, or their labels would show up in the next one.
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "drawers kept" : "drawers collected each frame");
        UISystem::keepGuiDrawers = keep;
        auto labels = [&] {
            std::vector<std::string> out;
            for (const DrawCall& call : UISystem::Of(world).lastFrame())
                out.push_back(call.text);
            return out;
        };
        using Labels = std::vector<std::string>;
        GameObject* first = Make("First");
        GameObject* second = Make("Second");
        auto* drawer = second->AddComponent<NamedDrawer>();
        Step();
        EXPECT_EQ(labels(), (Labels{"Second"}));
        Step();  // nothing changed: the same drawer again
        EXPECT_EQ(labels(), (Labels{"Second"}));
        // Made last, but it sits under the first root: the walk reaches it before the second root.
        GameObject* child = world.CreateGameObject("Child", first->transform());
        child->AddComponent<NamedDrawer>();
        Step();
        EXPECT_EQ(labels(), (Labels{"Child", "Second"}));
        // A second drawer on the same object: each component is called, so the name comes twice.
        second->AddComponent<NamedDrawer>();
        Step();
        EXPECT_EQ(labels(), (Labels{"Child", "Second", "Second"}));
        second->SetActive(false);
        Step();
        EXPECT_EQ(labels(), (Labels{"Child"}));
        first->SetActive(false);
        Step();
        EXPECT_TRUE(labels().empty());
        first->SetActive(true);
        Step();
        EXPECT_EQ(labels(), (Labels{"Child"}));
        // Moved under an inactive root, the last drawer goes quiet; back at the top it draws again.
        child->transform()->SetParent(second->transform());
        Step();
        EXPECT_TRUE(labels().empty());
        child->transform()->SetParent(nullptr);
        Step();
        EXPECT_EQ(labels(), (Labels{"Child"}));
        // A drawer removed, or its object destroyed, is not called again.
        second->SetActive(true);
        // Second carries two drawers, and this removes the first, so its name comes once. It now
        // stands before Child, which became the last root when it was moved to the top.
        world.DestroyImmediate(drawer);
        Step();
        EXPECT_EQ(labels(), (Labels{"Second", "Child"}));
        // Destroy need not take effect at once, unlike DestroyImmediate, so the labels are read
        // only after a second Step.
        world.Destroy(child);
        Step();
        Step();
        EXPECT_EQ(labels(), (Labels{"Second"}));
        world.DestroyImmediate(first);
        world.DestroyImmediate(second);
        Step();
        EXPECT_TRUE(labels().empty());
    }
    UISystem::keepGuiDrawers = saved;
}

TEST_F(UiTest, ButtonCallsFromContentReachTheirTarget) {
    std::random_device rd;
    // The random number keeps test runs going on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("sortie-ui-" + std::to_string(rd()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before the library is installed on the folder.
    std::ofstream(folder / "Menu.json") << R"({"kind": "prefab", "object": {"name": "Menu",
        "components": [{"type": "UiTestPanel"}],
        "children": [{"name": "Go", "components": [{"type": "RectTransform", "sizeDelta": [50, 50]},
          {"type": "Image", "sprite": "btn_go", "color": "#FF0000FF"},
          {"type": "Button", "onClick": [{"target": {"ref": "."}, "method": "Launch"},
                                         {"target": {"ref": "."}, "method": "SetCount", "argument": 3}]}]},
          {"name": "MapCamera", "components": [{"type": "Camera", "targetTexture": "Minimap", "depth": -2}]},
          {"name": "Map", "components": [{"type": "RawImage", "texture": "Minimap", "raycastTarget": false}]}]}})";
    ContentLibrary::Install(world, folder);
    GameObject* menu = Instantiate(Resources::Load("Menu"), canvasObject->transform());
    ASSERT_NE(menu, nullptr) << log.Dump();
    auto* image = menu->transform()->Find("Go")->gameObject()->GetComponent<Image>();
    EXPECT_EQ(image->sprite, "btn_go");
    EXPECT_FLOAT_EQ(image->color.g, 0.0f);
    // Go gives no anchors and so sits in the middle of the screen, 375..425 across. Map comes
    // later in the tree but has raycastTarget off, so it cannot take the click.
    events->Click(0, {400, 300});
    // The "." in the prefab leads to the Menu root, where the panel is, not to the button. Both
    // calls arrive in the order listed, the second with its argument.
    EXPECT_EQ(menu->GetComponent<Panel>()->heard, (std::vector<std::string>{"Launch", "SetCount 3"}));
    // The map camera draws into the texture the map image shows.
    auto* cam = menu->transform()->Find("MapCamera")->gameObject()->GetComponent<Camera>();
    auto* map = menu->transform()->Find("Map")->gameObject()->GetComponent<RawImage>();
    ASSERT_NE(cam->targetTexture, nullptr);
    // The same name in two components must give one shared texture, not two equal ones, so the
    // pointers are compared. The cast brings both to the same pointer type.
    EXPECT_EQ(std::static_pointer_cast<Texture>(cam->targetTexture), map->texture);
    EXPECT_EQ(cam->targetTexture->width(), 800);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace sortie::engine::test
