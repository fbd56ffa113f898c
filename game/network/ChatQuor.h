#pragma once

// The gameplay scene's chat panel: a few lines at the screen edge that unfold when something is said and fold back
// a few seconds later. Typed lines go to the own team unless they hold a period; system lines (kill notices) go to
// everybody; other parts of the game add local lines directly.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/net/NetCalls.h"
#include "engine/net/NetClient.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

namespace sortie {

class ChatQuor : public engine::Component, public engine::NetCallbacks {
public:
    static constexpr float kTickSeconds = 0.25f;  // keyboard check
    static constexpr float kFoldStepSeconds = 0.05f;
    static constexpr std::size_t kShownCharacters = 240;

    engine::Ref<engine::Text> chatText;
    engine::Ref<engine::Text> chatText_VR;  // optional copy for VR
    engine::Ref<engine::InputField> chatText_VR_Input;
    engine::Ref<engine::RectTransform> panelTextChat;  // the panel that folds and unfolds
    float chatPanelWidth = 300.0f;
    float chatPanelDrop = 100.0f;       // unfolded height
    float chatPanelDrop_small = 23.0f;  // partly unfolded: a new line arrived
    std::vector<std::string> messages;  // the lines shown, oldest first
    std::string chatInput;              // the line being typed
    int maxChatMessage = 6;
    int msgMaxLen = 60;  // characters kept of a received line, before the sender's prefix
    int stepCount = 0;   // the panel's height while it folds
    std::shared_ptr<engine::TouchScreenKeyboard> keyboard;
    bool firstTime = true;  // the hint on how to chat has not been shown

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // A team line, typed or a call-out echo.
    void SendChatForReal(const std::string& text);
    // A system line to everybody (message "SendSystemMessage").
    void SendSystemMessage(const std::string& text);
    // Shows a local line.
    void AddMessage(const std::string& text);
    void ClearChat();
    void VR_ChatSend();
    void TouchTap(const std::string& source);

    void SlowUpdate();
    void hideChatText();

    void RPC_SendChatMessage(std::string text, int mySide, bool systemMessage, bool silent,
                             const engine::NetMessageInfo& info);

    void OnJoinedRoom() override;
    void OnCreatedRoom() override;
    void OnLeftRoom() override;

private:
    void SendLine();
    void Unfold(float height, float seconds);
    void Broadcast(const std::string& text, bool systemMessage);
    bool listening_ = false;
};

}  // namespace sortie
