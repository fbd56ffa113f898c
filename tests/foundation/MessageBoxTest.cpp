/*
 * Drives message boxes from the opening call to the delivered answer and the closing of the box. A
 * MessageBoxCaller clones a template under a UI parent; pressing a button sends a named message to
 * a receiver, where a listener writes it to the journal that the tests compare. Opening a box sets
 * a static camera flag and closing one clears it, so the fixture resets that flag around each
 * test. Answers and the flag are checked right after the press, while the boxes left open are
 * counted after a further Step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Register.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/foundation/MessageBox.h"
#include "game/foundation/MessageBoxCaller.h"
#include "game/frontend/DisableCameraMovement.h"
#include "game/frontend/MainUICanvasController.h"
#include "tests/support/EngineTest.h"

namespace sortie {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::test::Journal;

// A caller's answer handlers.
class AnswerListener : public engine::Component {
public:
    // The noted text is the message name registered at the end, not the C++ method name. The
    // journal puts the object's name in front, so this handler on Form reads
    // "Form.MsgBoxOKButton_clicked".
    void Ok() { Journal::Note(this, "MsgBoxOKButton_clicked"); }
    void Yes() { Journal::Note(this, "MsgBoxYesButton_clicked"); }
    void No() { Journal::Note(this, "MsgBoxNoButton_clicked"); }
    void Cancel() { Journal::Note(this, "MsgBoxCancelButton_clicked"); }
    // The one handler with an argument: the typed text is put in parentheses, so the journal shows
    // what arrived as well as that something did.
    void OkInput(std::string text) { Journal::Note(this, "MsgBoxOKInputButton_clicked(" + text + ")"); }
};

// Builds the scene the tests share: the box parent and the caller under one UI root, and a
// separate Panel as the receiver of answers.
class MessageBoxTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        // Both flags are static and outlive a test's world, so they need a known value before the
        // caller starts.
        DisableCameraMovement::disableCameraMovement = false;
        MainUICanvasController::_isVR = false;
        GameObject* ui = Make("UI");
        parent = Make("Boxes", ui);
        // Off the origin on purpose: a clone that kept its world position would get the local
        // position (-97, -46, 0) here instead of the template's (3, 4, 0).
        parent->transform()->SetPosition({100, 50, 0});
        GameObject* factory = Make("MessageBoxCaller", ui);
        caller = factory->AddComponent<MessageBoxCaller>();
        caller->templateMessageBox_Mobile = Template("MobileBox");
        caller->templateMessageBox_VR = Template("VRBox");
        caller->messageBoxParent = parent->transform();
        receiver = Make("Panel");
        // The listener sits on a child of the receiver, so an answer arrives only if the message
        // is passed down the hierarchy.
        Make("Form", receiver)->AddComponent<AnswerListener>();
        // After this step the caller has chosen its templateMessageBox, the Mobile one, since
        // _isVR is false.
        Step();
    }
    // gtest runs this even after a failed ASSERT, so a test that stops with a box open does not
    // hand a locked camera to the next one.
    void TearDown() override {
        DisableCameraMovement::disableCameraMovement = false;
        MainUICanvasController::_isVR = false;
    }

    // A box template as the UI content has it: the buttons' clicks bound to the box's handlers.
    GameObject* Template(const char* name) {
        GameObject* root = world.CreateAsset(name);
        root->transform()->SetLocalPosition({3, 4, 0});
        // The MessageBox sits on this Frame, one level below the template's root. That is why
        // tests go through parent() to reach the clone's root and through parent()->parent() to
        // reach the UI parent.
        GameObject* frame = world.CreateAsset("Frame");
        frame->transform()->SetParent(root->transform(), false);
        auto* box = frame->AddComponent<MessageBox>();
        auto child = [&](const char* n, GameObject* under) {
            GameObject* go = world.CreateAsset(n);
            go->transform()->SetParent(under->transform(), false);
            return go;
        };
        auto button = [&](const char* n, const char* handler) {
            auto* b = child(n, frame)->AddComponent<engine::Button>();
            // The click is bound by object and handler name, so renaming a handler in MessageBox
            // breaks these buttons at run time and not at compile time.
            b->onClick.calls.push_back({frame, handler, {}});
            return b;
        };
        box->titleText = child("Title", frame)->AddComponent<engine::Text>();
        box->MessageText = child("Message", frame)->AddComponent<engine::Text>();
        box->OkButton = button("Ok", "OkButtonClicked");
        box->YesButton = button("Yes", "YesButtonClicked");
        box->NoButton = button("No", "NoButtonClicked");
        box->yesText = child("YesText", box->YesButton->gameObject())->AddComponent<engine::Text>();
        box->noText = child("NoText", box->NoButton->gameObject())->AddComponent<engine::Text>();
        // Captions that no layout writes, so a box that keeps the template's text can be told from
        // one that sets Yes, No, OK or Cancel.
        box->yesText->text = "Accept";
        box->noText->text = "Decline";
        box->inputfield = child("Input", frame)->AddComponent<engine::InputField>();
        return root;
    }

    // Both templates hold a MessageBox too, but as assets they are not found here; only clones in
    // the world count.
    std::vector<MessageBox*> OpenBoxes() const { return world.FindObjectsOfType<MessageBox>(); }
    // A wrong count is recorded without stopping the test, and null comes back only when no box is
    // open. With several boxes it returns the first one found.
    MessageBox* OnlyBox() const {
        auto boxes = OpenBoxes();
        EXPECT_EQ(boxes.size(), 1u);
        return boxes.empty() ? nullptr : boxes.front();
    }
    // Reads the object's own switch, without regard to its parents.
    static bool Shown(engine::Component* c) { return c->gameObject()->activeSelf(); }

    MessageBoxCaller* caller = nullptr;
    GameObject* parent = nullptr;
    GameObject* receiver = nullptr;
};

TEST_F(MessageBoxTest, EachButtonAnswersWithItsCaption) {
    // open shows a box, press clicks one button, and answers is the whole journal expected
    // afterwards, empty for the box that wants no reply.
    struct Case {
        const char* what;
        std::function<void(MessageBoxCaller*, GameObject*)> open;
        std::function<void(MessageBox*)> press;
        std::vector<std::string> answers;
    };
    auto ok = [](MessageBox* b) { b->OkButton->Press(); };
    // The OK/Cancel and input layouts reuse the Yes and No buttons under other captions. Pressing
    // Yes in an OK/Cancel box must therefore send the OK message, and No the Cancel message.
    auto yes = [](MessageBox* b) { b->YesButton->Press(); };
    auto no = [](MessageBox* b) { b->NoButton->Press(); };
    const Case cases[] = {
        {"OK box, caption of the template kept",
         [](MessageBoxCaller* c, GameObject* r) { c->ShowMessageBox_OK(r, "Saved"); },
         ok,
         {"Form.MsgBoxOKButton_clicked"}},
        {"OK/Cancel, OK",
         [](MessageBoxCaller* c, GameObject* r) { c->ShowMessageBox_OKCancel(r, "Join?"); },
         yes,
         {"Form.MsgBoxOKButton_clicked"}},
        {"OK/Cancel, Cancel",
         [](MessageBoxCaller* c, GameObject* r) { c->ShowMessageBox_OKCancel(r, "Join?"); },
         no,
         {"Form.MsgBoxCancelButton_clicked"}},
        {"Yes/No, Yes",
         [](MessageBoxCaller* c, GameObject* r) { c->ShowMessageBox_YesNo(r, "Quit?"); },
         yes,
         {"Form.MsgBoxYesButton_clicked"}},
        {"Yes/No, No",
         [](MessageBoxCaller* c, GameObject* r) { c->ShowMessageBox_YesNo(r, "Quit?"); },
         no,
         {"Form.MsgBoxNoButton_clicked"}},
        {"input, Cancel",
         [](MessageBoxCaller* c, GameObject* r) { c->ShowMessageBox_Input(r, "Passcode", "", 2, 4); },
         no,
         {"Form.MsgBoxCancelButton_clicked"}},
        {"no reply", [](MessageBoxCaller* c, GameObject*) { c->ShowMessageBox_OK_NoReturn("Hello"); }, ok, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The journal is compared as a whole, so notes from the previous row would make this one
        // fail.
        journal.Clear();
        c.open(caller, receiver);
        EXPECT_TRUE(DisableCameraMovement::disableCameraMovement);
        MessageBox* box = OnlyBox();
        ASSERT_NE(box, nullptr);
        c.press(box);
        EXPECT_EQ(journal.Texts(), c.answers);
        // Press both delivers the answer and releases the camera; neither waits for the next step.
        EXPECT_FALSE(DisableCameraMovement::disableCameraMovement);
        Step();
        EXPECT_TRUE(OpenBoxes().empty());
    }
    // This covers the box without a reply as well: a message sent to nobody would be logged as an
    // error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Dump();
}

TEST_F(MessageBoxTest, LayoutsShowTheirButtonsAndTexts) {
    caller->ShowMessageBox_OK(receiver, "Saved");
    MessageBox* box = OnlyBox();
    EXPECT_EQ(box->MessageText->text, "Saved");
    EXPECT_EQ(box->yesText->text, "Accept");  // captions unchanged
    EXPECT_TRUE(Shown(box->OkButton));
    EXPECT_FALSE(Shown(box->YesButton));
    EXPECT_FALSE(Shown(box->NoButton));
    EXPECT_FALSE(Shown(box->inputfield));
    // Under the UI parent with the template's local layout.
    EXPECT_EQ(box->transform()->root(), parent->transform()->root());
    EXPECT_EQ(box->transform()->parent()->parent(), parent->transform());
    EXPECT_TRUE(engine::test::VectorNear(box->transform()->parent()->localPosition(), {3, 4, 0}, 1e-4f));
    box->OkButton->Press();
    Step();

    caller->ShowMessageBox_YesNo(receiver, "Quit?");
    // The earlier clone is gone after the Step, so the pointer has to be fetched again before any
    // use.
    box = OnlyBox();
    EXPECT_EQ(box->yesText->text, "Yes");
    EXPECT_EQ(box->noText->text, "No");
    EXPECT_FALSE(Shown(box->OkButton));
    EXPECT_TRUE(Shown(box->YesButton));
    EXPECT_FALSE(Shown(box->inputfield));
    box->NoButton->Press();
    Step();

    // In this layout the message goes to the title and not to MessageText. The preset text fills
    // the input field, and the last argument, 20, arrives as its characterLimit.
    caller->ShowMessageBox_Input(receiver, "Your callsign", "Maverick", 5, 20);
    box = OnlyBox();
    EXPECT_EQ(box->titleText->text, "Your callsign");
    EXPECT_EQ(box->yesText->text, "OK");
    EXPECT_EQ(box->noText->text, "Cancel");
    EXPECT_TRUE(Shown(box->inputfield));
    EXPECT_TRUE(Shown(box->YesButton));
    EXPECT_FALSE(Shown(box->OkButton));
    EXPECT_EQ(box->inputfield->text(), "Maverick");
    EXPECT_EQ(box->inputfield->characterLimit, 20);
    EXPECT_EQ(box->inputfield->contentType, engine::ContentType::Name);
}

TEST_F(MessageBoxTest, InputBoxRefusesAnEmptyAnswer) {
    caller->ShowMessageBox_Input(receiver, "Passcode", "", 2, 4);
    MessageBox* box = OnlyBox();
    // With nothing typed, the button captioned OK must neither answer nor close the box, and the
    // camera stays locked.
    box->YesButton->Press();
    Step();
    EXPECT_TRUE(journal.Texts().empty());
    // An ASSERT, because box is used again below and is valid only while it is still open.
    ASSERT_EQ(OpenBoxes().size(), 1u);  // still open
    EXPECT_TRUE(DisableCameraMovement::disableCameraMovement);

    box->inputfield->SetText("1234");
    box->YesButton->Press();
    // The text travels as the argument of the message, and it has to arrive during Press, as no
    // step has run yet.
    EXPECT_EQ(journal.Texts(), std::vector<std::string>{"Form.MsgBoxOKInputButton_clicked(1234)"});
    Step();
    EXPECT_TRUE(OpenBoxes().empty());
}

TEST_F(MessageBoxTest, AnswersNeedAReceiverButTheBoxClosesAnyway) {
    // A caller without handlers: the engine reports the missing receiver.
    GameObject* deaf = Make("Deaf");
    caller->ShowMessageBox_YesNo(deaf, "Delete?");
    OnlyBox()->YesButton->Press();
    Step();
    // Counting by message name keeps unrelated errors out of the result. The box still has to
    // close, so a failed delivery must not cut the click handling short.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "MsgBoxYesButton_clicked"), 1) << log.Dump();
    EXPECT_TRUE(OpenBoxes().empty());

    // A caller gone before the click gets nothing.
    Ref<GameObject> gone = Make("Gone");
    Make("Form", gone)->AddComponent<AnswerListener>();
    caller->ShowMessageBox_OK(gone, "Bye");
    // Takes effect at once, so the receiver is already gone when the button is pressed and the box
    // has to notice that by itself.
    world.DestroyImmediate(gone);
    OnlyBox()->OkButton->Press();
    Step();
    EXPECT_TRUE(journal.Texts().empty());
    EXPECT_TRUE(OpenBoxes().empty());
}

TEST_F(MessageBoxTest, BoxesShareTheCameraFlag) {
    caller->ShowMessageBox_OK_NoReturn("One");
    caller->ShowMessageBox_OK_NoReturn("Two");
    auto boxes = OpenBoxes();
    // The flag is one shared bool and not a count of open boxes, which explains the checks that
    // follow.
    ASSERT_EQ(boxes.size(), 2u);
    boxes[0]->OkButton->Press();
    // The first one closed releases the camera although the other is still open.
    EXPECT_FALSE(DisableCameraMovement::disableCameraMovement);
    Step();
    EXPECT_EQ(OpenBoxes().size(), 1u);

    caller->ShowMessageBox_OK_NoReturn("Three");
    EXPECT_TRUE(DisableCameraMovement::disableCameraMovement);
    // Removing the caller clears the flag too, although nobody has answered the two remaining
    // boxes; otherwise the camera could stay locked after the UI is gone.
    world.DestroyImmediate(caller->gameObject());
    EXPECT_FALSE(DisableCameraMovement::disableCameraMovement);
}

TEST_F(MessageBoxTest, TheVRBuildUsesItsOwnTemplate) {
    // Set before the new caller exists, since a caller makes its choice when it starts. The
    // fixture's caller, started earlier, keeps its Mobile template even though the flag is now
    // true.
    MainUICanvasController::_isVR = true;
    GameObject* factory = Make("VRCaller");
    auto* vr = factory->AddComponent<MessageBoxCaller>();
    vr->templateMessageBox_Mobile = caller->templateMessageBox_Mobile;
    vr->templateMessageBox_VR = caller->templateMessageBox_VR;
    vr->messageBoxParent = parent->transform();
    Step();
    EXPECT_EQ(vr->templateMessageBox, vr->templateMessageBox_VR);
    EXPECT_EQ(caller->templateMessageBox, caller->templateMessageBox_Mobile);
    vr->ShowMessageBox_OK_NoReturn("VR");
    // The clone's root carries the template's name plus "(Clone)", which proves which of the two
    // was copied.
    EXPECT_EQ(OnlyBox()->transform()->parent()->gameObject()->name, "VRBox(Clone)");
}

TEST_F(MessageBoxTest, WithoutATemplateNothingOpens) {
    // The chosen template and its Mobile source are both cleared. The VR one stays set and must
    // not be used as a substitute while _isVR is false.
    caller->templateMessageBox = nullptr;
    caller->templateMessageBox_Mobile = nullptr;
    caller->ShowMessageBox_OK(receiver, "Lost");
    EXPECT_TRUE(OpenBoxes().empty());
    // Without a box there is no button to release the camera, so the flag must not be set before
    // the template has been checked.
    EXPECT_FALSE(DisableCameraMovement::disableCameraMovement);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "template"), 1);
}

}  // namespace
}  // namespace sortie

using sortie::AnswerListener;
// Messages find their handler through these strings, so they must match what the box sends. A
// missing entry would leave the answer unreceived and log an error.
SORTIE_REGISTER(AnswerListener) {
    c.Method("MsgBoxOKButton_clicked", &AnswerListener::Ok);
    c.Method("MsgBoxYesButton_clicked", &AnswerListener::Yes);
    c.Method("MsgBoxNoButton_clicked", &AnswerListener::No);
    c.Method("MsgBoxCancelButton_clicked", &AnswerListener::Cancel);
    c.Method("MsgBoxOKInputButton_clicked", &AnswerListener::OkInput);
}
