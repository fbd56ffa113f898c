/*
 * Carries chat lines from the touch keyboard or the VR field to the clients and shows them in a
 * panel that folds on a timer. Typed text passes through chatInput and SendLine to Broadcast; on
 * arrival RPC_SendChatMessage filters and prefixes it, and AddMessage stores it and rewrites both
 * text widgets. Broadcast displays nothing itself, so a sent line becomes visible only through
 * that handler. Unfold and hideChatText share stepCount, and the latest Unfold decides height and
 * delay.
 */
#include "game/network/ChatQuor.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Register.h"
#include "engine/net/NetworkView.h"
#include "engine/text/Utf8.h"
#include "game/network/NetworkCatalogue.h"
#include "game/session/MainGamePlay.h"

namespace sortie {

using engine::NetClient;

void ChatQuor::Awake() {
    // Kept for the component's whole life: leaving a room disables the panel and joining one brings it back.
    NetClient::Current().AddCallbackTarget(this);
    listening_ = true;
}

void ChatQuor::OnDestroy() {
    // The flag limits the removal to a target that Awake really added.
    if (listening_) NetClient::Current().RemoveCallbackTarget(this);
    listening_ = false;
}

void ChatQuor::Start() {
    if (chatText) chatText->supportRichText = false;
    Unfold(chatPanelDrop, 5.0f);
}

void ChatQuor::OnEnable() {
    InvokeRepeating("SlowUpdate", kTickSeconds, kTickSeconds);
}

void ChatQuor::OnDisable() {
    CancelInvoke("SlowUpdate");
}

void ChatQuor::TouchTap(const std::string& source) {
    if (source != "tapChat" || NetClient::Current().offlineMode()) return;
    keyboard = engine::TouchScreenKeyboard::Open(chatInput);
    Unfold(chatPanelDrop, 5.0f);
}

void ChatQuor::SlowUpdate() {
    if (!keyboard || keyboard->status() != engine::TouchScreenKeyboard::Status::Done) return;
    chatInput = keyboard->text;
    // Dropping the keyboard makes a finished entry count once; if it were kept, its Done status
    // would send the same text again on every tick.
    keyboard.reset();
    SendLine();
    // Follows the send because a line shown in the meantime unfolds the panel only to
    // chatPanelDrop_small.
    Unfold(chatPanelDrop, 5.0f);
}

void ChatQuor::VR_ChatSend() {
    if (!chatText_VR_Input) return;
    chatInput = chatText_VR_Input->text();
    SendLine();
    chatText_VR_Input->SetText(std::string());
}

void ChatQuor::SendLine() {
    if (chatInput.empty()) return;
    SendChatForReal(chatInput);
    chatInput.clear();
}

void ChatQuor::SendChatForReal(const std::string& text) {
    if (!text.empty()) Broadcast(text, false);
}

void ChatQuor::SendSystemMessage(const std::string& text) {
    Broadcast(text, true);
}

void ChatQuor::Broadcast(const std::string& text, bool systemMessage) {
    auto* view = GetComponent<engine::NetworkView>();
    if (!view) {
        engine::Debug::LogError("ChatQuor on '" + gameObject()->name + "': no network view to send the line through");
        return;
    }
    // The sender's team travels with the line because each receiver compares it with its own team.
    view->RPC(NetworkCatalogue::RPC_SendChatMessage, engine::NetTarget::All, text, MainGamePlay::playerTeamId,
              systemMessage, false);
}

void ChatQuor::RPC_SendChatMessage(std::string text, int mySide, bool systemMessage, bool silent,
                                   const engine::NetMessageInfo& info) {
    if (silent) return;
    std::string prefix;
    if (!systemMessage) {
        // The period is looked for on the receiving side and before the cut below, so one beyond
        // msgMaxLen still opens the line to both teams. "Go." from Ann, actor 3, is shown as
        // "[Ann(3)] [ALL]: Go."
        if (text.find('.') != std::string::npos)
            text = "[ALL]: " + text;
        else if (mySide != MainGamePlay::playerTeamId)
            return;  // the other team's talk
        // The service names the sender; a line whose sender has gone cannot say who spoke.
        if (!info.sender) return;
        prefix = "[" + info.sender->nickName() + "(" + std::to_string(info.sender->actorNumber()) + ")] ";
    }
    // The "[ALL]: " tag is already part of text and takes 7 characters, so a limit of 60 leaves 53
    // typed ones. A negative msgMaxLen means no limit.
    if (msgMaxLen >= 0 && engine::Utf8::Length(text) > static_cast<std::size_t>(msgMaxLen))
        text = engine::Utf8::First(text, static_cast<std::size_t>(msgMaxLen));
    AddMessage(prefix + text);
}

void ChatQuor::AddMessage(const std::string& text) {
    if (auto* sound = GetComponent<engine::AudioSource>()) sound->Play();
    messages.push_back(text);
    // The oldest lines go first; a negative maxChatMessage keeps them all, and zero leaves none to
    // show.
    while (maxChatMessage >= 0 && messages.size() > static_cast<std::size_t>(maxChatMessage))
        messages.erase(messages.begin());
    std::string shown;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (i > 0) shown += '\n';
        shown += messages[i];
    }
    // Keeps the tail so that the newest text survives; the first visible line may therefore begin
    // in the middle.
    if (engine::Utf8::Length(shown) >= kShownCharacters) shown = engine::Utf8::Last(shown, kShownCharacters);
    if (chatText) chatText->text = shown;
    if (chatText_VR) chatText_VR->text = shown;
    Unfold(chatPanelDrop_small, 5.0f);
}

void ChatQuor::ClearChat() {
    messages.clear();
    if (chatText) chatText->text.clear();
    if (chatText_VR) chatText_VR->text.clear();
}

void ChatQuor::Unfold(float height, float seconds) {
    // Ends a fold still running from an earlier call, which would otherwise shrink the new height
    // before its delay is over.
    CancelInvoke("hideChatText");
    if (panelTextChat) panelTextChat->sizeDelta = engine::Vector2(chatPanelWidth, height);
    stepCount = static_cast<int>(height);
    InvokeRepeating("hideChatText", seconds, kFoldStepSeconds);
}

void ChatQuor::hideChatText() {
    stepCount -= 2;
    // About two lines stay visible.
    const float lineHeight = chatText ? static_cast<float>(chatText->fontSize) * chatText->lineSpacing : 0.0f;
    // With font size 14 and spacing 1 the limit is 28: a panel of 100 loses 2 per step and stops
    // at 28 after 36 steps, about 1.8 s. One unfolded to 23 is already below the limit, so it
    // takes a single step to 21.
    if (2.0f * lineHeight >= static_cast<float>(stepCount)) CancelInvoke("hideChatText");
    if (panelTextChat) panelTextChat->sizeDelta.y = static_cast<float>(stepCount);
}

void ChatQuor::OnJoinedRoom() {
    SetEnabled(true);
    // An offline join leaves firstTime set, so the hint waits for the first online room.
    if (NetClient::Current().offlineMode() || !firstTime) return;
    firstTime = false;
    AddMessage("To chat with ALL people on both teams,");
    AddMessage("include a period (.) in your sentence.");
    // Must come after both AddMessage calls, since each of them restarts the fold at the small
    // height with a 5 s delay.
    Unfold(chatPanelDrop, 15.0f);
}

void ChatQuor::OnCreatedRoom() {
    SetEnabled(true);
}

void ChatQuor::OnLeftRoom() {
    SetEnabled(false);
}

}  // namespace sortie

using sortie::ChatQuor;
SORTIE_REGISTER(ChatQuor) {
    c.Field("chatText", &ChatQuor::chatText);
    c.Field("chatText_VR", &ChatQuor::chatText_VR);
    c.Field("chatText_VR_Input", &ChatQuor::chatText_VR_Input);
    c.Field("panelTextChat", &ChatQuor::panelTextChat);
    c.Field("chatPanelWidth", &ChatQuor::chatPanelWidth);
    c.Field("chatPanelDrop", &ChatQuor::chatPanelDrop);
    c.Field("chatPanelDrop_small", &ChatQuor::chatPanelDrop_small);
    c.Field("maxChatMessage", &ChatQuor::maxChatMessage);
    c.Field("msgMaxLen", &ChatQuor::msgMaxLen);
    c.Method("SendSystemMessage", &ChatQuor::SendSystemMessage);
    c.Method("AddMessage", &ChatQuor::AddMessage);
    c.Method("ClearChat", &ChatQuor::ClearChat);
    c.Method("VR_ChatSend", &ChatQuor::VR_ChatSend);
    c.Method("TouchTap", &ChatQuor::TouchTap);
    // SlowUpdate and hideChatText are also started and cancelled by name as strings above, so a
    // rename has to change both places.
    c.Method("SlowUpdate", &ChatQuor::SlowUpdate);
    c.Method("hideChatText", &ChatQuor::hideChatText);
}
SORTIE_NET_CALLS(ChatQuor) {
    c.Call(sortie::NetworkCatalogue::RPC_SendChatMessage, &ChatQuor::RPC_SendChatMessage);
}
