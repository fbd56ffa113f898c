#include "game/foundation/MessageBox.h"

#include "engine/core/Register.h"
#include "game/frontend/DisableCameraMovement.h"

namespace sortie {

namespace {

void Show(engine::Component* c, bool on) {
    if (c != nullptr) c->gameObject()->SetActive(on);
}

}  // namespace

void MessageBox::SetText(const std::string& text) {
    if (MessageText) MessageText->text = text;
}

void MessageBox::Layout(bool input, bool yesNo, bool ok) {
    Show(inputfield, input);
    Show(YesButton, yesNo);
    Show(NoButton, yesNo);
    Show(OkButton, ok);
}

void MessageBox::OkDisplay() {
    Layout(false, false, true);
}

void MessageBox::YesNoDisplay() {
    Layout(false, true, false);
}

void MessageBox::InputDisplay() {
    Layout(true, true, false);
}

void MessageBox::Answer(const std::string& message, const engine::Value& arg) {
    // A caller destroyed before the click gets nothing; the box still closes.
    if (goCaller) goCaller->BroadcastMessage(message, arg, engine::SendMessageOptions::RequireReceiver);
}

void MessageBox::Close() {
    // Shared by every open box: the first one closed releases the camera.
    DisableCameraMovement::disableCameraMovement = false;
    engine::Object::Destroy(gameObject());
}

void MessageBox::OkButtonClicked() {
    // Fixed name whatever the caption, so every OK-only caller hears the same answer.
    Answer("MsgBoxOKButton_clicked");
    Close();
}

void MessageBox::NoButtonClicked() {
    Answer("MsgBox" + noCaption() + "Button_clicked");
    Close();
}

void MessageBox::YesButtonClicked() {
    if (!goCaller) {
        Close();
        return;
    }
    if (inputShown()) {
        const std::string& text = inputfield->text();
        if (text.empty()) return;  // an empty answer is refused silently; the box stays open
        Answer("MsgBox" + yesCaption() + "InputButton_clicked", engine::Value(text));
        Close();
        return;
    }
    Answer("MsgBox" + yesCaption() + "Button_clicked");
    Close();
}

}  // namespace sortie

using sortie::MessageBox;
SORTIE_REGISTER(MessageBox) {
    c.Field("titleText", &MessageBox::titleText);
    c.Field("MessageText", &MessageBox::MessageText);
    c.Field("yesText", &MessageBox::yesText);
    c.Field("noText", &MessageBox::noText);
    c.Field("inputfield", &MessageBox::inputfield);
    c.Field("topBorderImage", &MessageBox::topBorderImage);
    c.Field("OkButton", &MessageBox::OkButton);
    c.Field("YesButton", &MessageBox::YesButton);
    c.Field("NoButton", &MessageBox::NoButton);
    c.Field("goCaller", &MessageBox::goCaller);
    c.Method("SetText", &MessageBox::SetText);
    c.Method("OkDisplay", &MessageBox::OkDisplay);
    c.Method("YesNoDisplay", &MessageBox::YesNoDisplay);
    c.Method("InputDisplay", &MessageBox::InputDisplay);
    c.Method("OkButtonClicked", &MessageBox::OkButtonClicked);
    c.Method("YesButtonClicked", &MessageBox::YesButtonClicked);
    c.Method("NoButtonClicked", &MessageBox::NoButtonClicked);
}
