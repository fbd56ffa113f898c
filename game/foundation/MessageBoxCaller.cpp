#include "game/foundation/MessageBoxCaller.h"

#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/core/World.h"
#include "game/foundation/MessageBox.h"
#include "game/frontend/DisableCameraMovement.h"
#include "game/frontend/MainUICanvasController.h"

namespace sortie {

namespace {

void SetCaption(const engine::Ref<engine::Text>& text, const char* caption) {
    if (text) text->text = caption;
}

}  // namespace

void MessageBoxCaller::Start() {
    templateMessageBox = MainUICanvasController::_isVR ? templateMessageBox_VR : templateMessageBox_Mobile;
}

void MessageBoxCaller::OnDestroy() {
    DisableCameraMovement::disableCameraMovement = false;
}

MessageBox* MessageBoxCaller::Create(engine::GameObject* goCaller) {
    // A call in the same frame as the factory's creation comes before its Start.
    if (!templateMessageBox)
        templateMessageBox = MainUICanvasController::_isVR ? templateMessageBox_VR : templateMessageBox_Mobile;
    // Without a box the camera is not locked, or nothing would ever release it.
    if (!templateMessageBox) {
        engine::Debug::LogError("MessageBoxCaller: no message box template");
        return nullptr;
    }
    engine::GameObject* instance = world().Instantiate(templateMessageBox);
    auto* box = instance->GetComponentInChildren<MessageBox>(true);
    if (box == nullptr) {
        engine::Debug::LogError("MessageBoxCaller: the template has no MessageBox");
        engine::Object::Destroy(instance);
        return nullptr;
    }
    DisableCameraMovement::disableCameraMovement = true;
    box->goCaller = goCaller;
    return box;
}

void MessageBoxCaller::Place(MessageBox* box) {
    // Under the UI parent with its own local layout, not its world position.
    box->transform()->root()->SetParent(messageBoxParent, false);
}

void MessageBoxCaller::ShowMessageBox_OK_NoReturn(const std::string& strMessage) {
    MessageBox* box = Create(nullptr);
    if (box == nullptr) return;
    box->SetText(strMessage);
    box->OkDisplay();
    Place(box);
}

void MessageBoxCaller::ShowMessageBox_OK(engine::GameObject* goCaller, const std::string& strMessage) {
    MessageBox* box = Create(goCaller);
    if (box == nullptr) return;
    box->SetText(strMessage);
    box->OkDisplay();
    Place(box);
}

void MessageBoxCaller::ShowMessageBox_OKCancel(engine::GameObject* goCaller, const std::string& strMessage) {
    MessageBox* box = Create(goCaller);
    if (box == nullptr) return;
    box->SetText(strMessage);
    SetCaption(box->yesText, "OK");
    SetCaption(box->noText, "Cancel");
    box->YesNoDisplay();
    Place(box);
}

void MessageBoxCaller::ShowMessageBox_YesNo(engine::GameObject* goCaller, const std::string& strMessage) {
    MessageBox* box = Create(goCaller);
    if (box == nullptr) return;
    box->SetText(strMessage);
    SetCaption(box->yesText, "Yes");
    SetCaption(box->noText, "No");
    box->YesNoDisplay();
    Place(box);
}

void MessageBoxCaller::ShowMessageBox_Input(engine::GameObject* goCaller, const std::string& strMessage,
                                            const std::string& defaultValue, int contentType, int characterLimit) {
    MessageBox* box = Create(goCaller);
    if (box == nullptr) return;
    if (box->titleText) box->titleText->text = strMessage;
    SetCaption(box->yesText, "OK");
    SetCaption(box->noText, "Cancel");
    box->InputDisplay();
    if (box->inputfield) {
        // Text first, then the limits, as the field was filled before its rules were applied.
        box->inputfield->SetTextWithoutNotify(defaultValue);
        box->inputfield->characterLimit = characterLimit;
        box->inputfield->contentType = static_cast<engine::ContentType>(contentType);
    }
    Place(box);
}

}  // namespace sortie

using sortie::MessageBoxCaller;
SORTIE_REGISTER(MessageBoxCaller) {
    c.Field("templateMessageBox_Mobile", &MessageBoxCaller::templateMessageBox_Mobile);
    c.Field("templateMessageBox_VR", &MessageBoxCaller::templateMessageBox_VR);
    c.Field("messageBoxParent", &MessageBoxCaller::messageBoxParent);
    c.Method("ShowMessageBox_OK_NoReturn", &MessageBoxCaller::ShowMessageBox_OK_NoReturn);
}
