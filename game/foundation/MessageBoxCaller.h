#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace sortie {

class MessageBox;

// The scene's message-box factory: each call opens a new modal box from the template. Answers go down the
// caller's tree with a receiver required:
//   OK-only box              "MsgBoxOKButton_clicked"
//   two buttons              "MsgBox" + caption + "Button_clicked"   (MsgBoxYes..., MsgBoxNo..., MsgBoxCancel...)
//   input box, OK            "MsgBoxOKInputButton_clicked" with the entered text (an empty text keeps it open)
class MessageBoxCaller : public engine::Component {
public:
    engine::Ref<engine::GameObject> templateMessageBox_Mobile;
    engine::Ref<engine::GameObject> templateMessageBox_VR;
    engine::Ref<engine::Transform> messageBoxParent;
    engine::Ref<engine::GameObject> templateMessageBox;  // chosen when the component starts

    void Start() override;
    void OnDestroy() override;

    void ShowMessageBox_OK_NoReturn(const std::string& strMessage);
    void ShowMessageBox_OK(engine::GameObject* goCaller, const std::string& strMessage);
    void ShowMessageBox_OKCancel(engine::GameObject* goCaller, const std::string& strMessage);
    void ShowMessageBox_YesNo(engine::GameObject* goCaller, const std::string& strMessage);
    void ShowMessageBox_Input(engine::GameObject* goCaller, const std::string& strMessage,
                              const std::string& defaultValue, int contentType, int characterLimit);

private:
    // A fresh box with its caller set, or nullptr (logged) without a template.
    MessageBox* Create(engine::GameObject* goCaller);
    void Place(MessageBox* box);
};

}  // namespace sortie
