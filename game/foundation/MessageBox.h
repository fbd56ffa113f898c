#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

namespace sortie {

// One open modal box. Its answer goes down `goCaller`'s tree, named after the caption of the pressed button; the
// box then closes itself.
class MessageBox : public engine::Component {
public:
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> MessageText;
    engine::Ref<engine::Text> yesText;
    engine::Ref<engine::Text> noText;
    engine::Ref<engine::InputField> inputfield;
    engine::Ref<engine::Image> topBorderImage;
    engine::Ref<engine::Button> OkButton;
    engine::Ref<engine::Button> YesButton;
    engine::Ref<engine::Button> NoButton;
    engine::Ref<engine::GameObject> goCaller;  // none for a box without reply

    void SetText(const std::string& text);
    void OkDisplay();
    void YesNoDisplay();
    void InputDisplay();

    void OkButtonClicked();
    void YesButtonClicked();
    void NoButtonClicked();

    // The captions as the box shows them now.
    std::string yesCaption() const { return yesText ? yesText->text : std::string(); }
    std::string noCaption() const { return noText ? noText->text : std::string(); }
    bool inputShown() const { return inputfield && inputfield->gameObject()->activeSelf(); }

private:
    void Layout(bool input, bool yesNo, bool ok);
    void Answer(const std::string& message, const engine::Value& arg = {});
    void Close();
};

}  // namespace sortie
