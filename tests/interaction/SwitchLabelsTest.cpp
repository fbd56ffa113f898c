/*
 * Checks the labels drawn over cockpit switches: which switches get one, where it is placed, what
 * a tap on it does and when the set of labels is rebuilt. A search component collects tagged
 * objects on one physics layer, and the display turns that list into labels on a canvas as seen by
 * the main camera. Pressing a label clicks its switch, which in turn sends a message to its
 * controller. Search and refresh run on timers, so cases must let several seconds pass before they
 * look at labels. The static ignoreResetDoubleTap is shared with the camera controls and is
 * therefore reset around each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Register.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/interaction/Interactable_Object.h"
#include "game/interaction/Interactable_UI_Object.h"
#include "game/interaction/cameras/CameraZoomPanTouchController.h"
#include "game/interaction/labels/HUDTargetSearching.h"
#include "game/interaction/labels/Interactable_UI_Display.h"
#include "tests/support/EngineTest.h"

namespace sortie {

// Writes down the switches its clicks came from.
class LabelledSwitchController : public engine::Component {
public:
    // Holds one entry per message in order of arrival, so comparing the whole list also catches a
    // click that was delivered twice.
    std::vector<std::string> told;
    void InteractableObjectUpdate(engine::GameObject* sw) { told.push_back(sw->name); }
};

}  // namespace sortie

using sortie::LabelledSwitchController;
// Switches send their message by method name, so the method has to be registered under exactly
// this name to be reached.
SORTIE_REGISTER(LabelledSwitchController) {
    c.Method("InteractableObjectUpdate", &LabelledSwitchController::InteractableObjectUpdate);
}

namespace sortie {
namespace {

using engine::GameObject;
using engine::Vector3;

// The cockpit camera zoomed to 45 degrees at the origin, the switch-label display with its search on layer 10, and
// cockpit switches tagged "Cockpit_Interactive".
class SwitchLabels : public engine::test::EngineTest {
protected:
    void SetUp() override {
        CameraZoomPanTouchController::ignoreResetDoubleTap = false;
        GameObject* eye = Make("Eye");
        // The display is not handed a camera, so this tag is what marks the one to look through.
        eye->tag = "MainCamera";
        camera = eye->AddComponent<engine::Camera>();
        camera->fieldOfView = 45.0f;
        camera->nearClipPlane = 0.05f;
        controller = Make("Engine")->AddComponent<LabelledSwitchController>();
        GameObject* canvasGo = Make("Canvas");
        canvasGo->AddComponent<engine::Canvas>();
        canvas = canvasGo->AddComponent<engine::RectTransform>();
        // Created inactive so that the references and the template below are in place before
        // either component starts; SetActive at the end of the setup releases them.
        GameObject* displayGo = Make("SwitchLabels", canvasGo, false);
        search = displayGo->AddComponent<HUDTargetSearching>();
        // The mask has one bit per layer. Bit 10 matches the layer that Switch() assigns, and a
        // change to one needs the same change to the other.
        search->layerMask = 1 << 10;
        search->radarRadius = 5.0f;
        display = displayGo->AddComponent<Interactable_UI_Display>();
        display->canvasRect = canvas;
        display->targetSearching = search;
        display->targetTag = "Cockpit_Interactive";
        GameObject* item = world.CreateAsset("Label");
        item->AddComponent<engine::RectTransform>();
        item->AddComponent<engine::Image>();
        auto* button = item->AddComponent<engine::Button>();
        // The call targets the template itself. The tap test depends on a copied label calling
        // OnClick on its own object, as the template has no switch to click.
        button->onClick.calls.push_back({item, "OnClick", {}});
        auto* label = item->AddComponent<Interactable_UI_Object>();
        GameObject* caption = world.CreateAsset("Caption");
        caption->transform()->SetParent(item->transform(), false);
        label->txtLabel = caption->AddComponent<engine::Text>();
        display->itemTemplate = item;
        displayGo->SetActive(true);
    }
    void TearDown() override { CameraZoomPanTouchController::ignoreResetDoubleTap = false; }
    // Builds a switch the search can find: it needs the layer, the tag and a collider. The object
    // stays inactive until all of them and the controller are set, so it never starts half
    // configured. A different tag gives an object that the layer lets through but the tag rule
    // rejects.
    Interactable_Object* Switch(const std::string& name, const Vector3& at,
                                const std::string& tag = "Cockpit_Interactive") {
        GameObject* go = Make(name, nullptr, false);
        go->tag = tag;
        go->SetLayer(10);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->size = {0.04f, 0.04f, 0.04f};
        box->isTrigger = true;
        auto* sw = go->AddComponent<Interactable_Object>();
        sw->connectController = controller->gameObject();
        go->SetActive(true);
        return sw;
    }
    // Past the first search and a refresh of the labels.
    void Settle() { Step(static_cast<int>(6.5f / kFrame)); }
    // Finds a label by its caption and returns null both when there is none and when it exists but
    // is inactive. The items and item_Interactable_UI_Objects lists run in parallel, so one index
    // serves both; an entry whose object is gone is skipped.
    GameObject* Shown(const std::string& name) const {
        for (std::size_t i = 0; i < display->items.size(); ++i) {
            GameObject* label = display->items[i].get();
            if (label && label->activeSelf() && display->item_Interactable_UI_Objects[i]->txtLabel->text == name)
                return label;
        }
        return nullptr;
    }
    engine::Camera* camera = nullptr;
    LabelledSwitchController* controller = nullptr;
    engine::RectTransform* canvas = nullptr;
    HUDTargetSearching* search = nullptr;
    Interactable_UI_Display* display = nullptr;
};

// All six objects lie within the search radius of 5, so whatever is left out is left out by a
// later rule. A distance of 1.5 is within reach and 2.5 is not. The switch named "disabled" is
// near and almost straight ahead, so its name alone keeps it without a label.
TEST_F(SwitchLabels, ASwitchStraightAheadWithinReachGetsALabelAtTheCentreAndOnlyThen) {
    Switch("Ahead", {0, 0, 1.5f});
    Switch("TooFar", {0.1f, 0, 2.5f});
    Switch("Behind", {0, 0, -1.0f});
    Switch("Aside", {1.0f, 0, 1.0f});  // 45 degrees off: far beyond the middle of the view
    Switch("disabled", {0, 0.1f, 1.0f});
    Switch("Untagged", {0, -0.1f, 1.0f}, "Untagged");
    Settle();
    // The five include the switches that get no label: reach, view angle and name are judged by
    // the display and not by the search.
    ASSERT_EQ(display->targetList.size(), 5u) << "the tag rule leaves the untagged object out";
    GameObject* ahead = Shown("Ahead");
    ASSERT_NE(ahead, nullptr);
    EXPECT_TRUE(engine::test::VectorNear(ahead->transform()->localPosition(), Vector3::zero(), 1e-2f));
    for (const char* none : {"TooFar", "Behind", "Aside", "disabled"})
        EXPECT_EQ(Shown(none), nullptr) << none;
    EXPECT_TRUE(CameraZoomPanTouchController::ignoreResetDoubleTap);
    // Wider than 50 degrees: no label at all, and taps reset the view again.
    camera->fieldOfView = 60.0f;
    // A single frame is enough here, because the zoom limit is applied every frame and does not
    // wait for the next search or refresh. The limit itself, 50 degrees, still counts as zoomed
    // in.
    Step();
    EXPECT_EQ(Shown("Ahead"), nullptr);
    EXPECT_FALSE(CameraZoomPanTouchController::ignoreResetDoubleTap);
    camera->fieldOfView = 50.0f;
    Step();
    EXPECT_NE(Shown("Ahead"), nullptr);
}

TEST_F(SwitchLabels, ALabelOffTheMiddlePlacesItselfWhereATouchFindsItAndATapClicksTheSwitch) {
    Interactable_Object* sw = Switch("EngineMaster", {0.06f, -0.09f, 0.65f});
    // Starts at position 1 so that a click that gets through is visible as a return to 0.
    sw->selected_mode = 1;
    Settle();
    GameObject* label = Shown("EngineMaster");
    ASSERT_NE(label, nullptr);
    const engine::Vector3 s = camera->WorldToScreenPoint(sw->transform()->position());
    const engine::Rect box = canvas->rect();
    // Screen pixels become a fraction of the 1920 x 1080 screen, shifted so that the centre is
    // zero, then scaled to the canvas. For example, x = 1440 gives 0.75 - 0.5 = 0.25, a quarter of
    // the canvas width to the right of the middle.
    const Vector3 expected((s.x / 1920 - 0.5f) * box.width, (s.y / 1080 - 0.5f) * box.height, 0);
    EXPECT_TRUE(engine::test::VectorNear(label->transform()->localPosition(), expected, 1e-2f));
    // The label's rectangle is where it is drawn: a click at that point of the screen finds it.
    EXPECT_TRUE(label->GetComponent<engine::RectTransform>()->ContainsScreenPoint({s.x, s.y}));
    label->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(sw->selected_mode, 0);
    EXPECT_EQ(controller->told, (std::vector<std::string>{"EngineMaster"}));
}

// Comparing the pointer of the first label shows whether it was kept or rebuilt. With the number
// of switches unchanged it must be the same object 2.1 s later.
TEST_F(SwitchLabels, LabelsAreMadeAgainOnlyWhenTheNumberOfSwitchesChanges) {
    Interactable_Object* one = Switch("One", {0, 0, 1.0f});
    Settle();
    ASSERT_EQ(display->items.size(), 1u);
    GameObject* first = display->items[0].get();
    Step(static_cast<int>(2.1f / kFrame));
    EXPECT_EQ(display->items[0].get(), first);
    Interactable_Object* two = Switch("Two", {0.05f, 0, 1.0f});
    // A new switch has to be found by the search before the display can make a label for it, so
    // this wait is longer than the one for an unchanged set.
    Step(static_cast<int>(4.1f / kFrame));
    ASSERT_EQ(display->items.size(), 2u);
    EXPECT_NE(Shown("Two"), nullptr);
    EXPECT_TRUE(CameraZoomPanTouchController::ignoreResetDoubleTap);
    // Every switch gone: no labels left, and taps reset the view again.
    world.Destroy(one->gameObject());
    world.Destroy(two->gameObject());
    Step(static_cast<int>(4.1f / kFrame));
    EXPECT_TRUE(display->items.empty());
    EXPECT_FALSE(CameraZoomPanTouchController::ignoreResetDoubleTap);
}

}  // namespace
}  // namespace sortie
