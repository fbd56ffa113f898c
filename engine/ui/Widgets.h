#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIEvent.h"

namespace sortie::engine {

class Graphic;
class Image;
class RectTransform;
class Text;

// A widget that can be used: interactable (and no canvas group above forbids it), and tracks the pointer.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    bool IsActive() const { return isActiveAndEnabled(); }
    void Select();

    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    bool hasSelection() const { return selected_; }

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;

private:
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool selected_ = false;
};

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UIEvent<> onClick;

    // Clicks from code, as a user would (nothing when not interactable).
    void Press();
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Ref<ToggleGroup> group;
    Ref<Graphic> graphic;  // the check mark, shown while on
    UIEvent<bool> onValueChanged;

    void OnEnable() override;
    void OnDisable() override;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;

private:
    friend class ToggleGroup;
    friend struct ToggleFields;
    void Set(bool on, bool notify);
    bool isOn_ = true;
};

// At most one toggle of the group is on; with allowSwitchOff, none may be.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    void NotifyToggleOn(Toggle* t, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    bool CanSwitchOff(const Toggle* t) const { return allowSwitchOff || !t->isOn() || ActiveToggles().size() > 1; }

private:
    std::vector<Ref<Toggle>> toggles_;
};

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    UIEvent<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool w);

    float value() const { return value_; }
    // Clamped to min..max (rounded with wholeNumbers); listeners hear a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

private:
    friend struct SliderFields;
    void Set(float v, bool notify);
    float Clean(float v) const;
    void FromPointer(const PointerEventData& e);
    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_ = false;
    float value_ = 0.0f;
};

// A handle along a track: value 0..1, the handle's size as a fraction of the track, optional steps.
class Scrollbar : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    SliderDirection direction = SliderDirection::LeftToRight;
    float size = 0.2f;      // 0..1
    int numberOfSteps = 0;  // 0 or 1: continuous
    UIEvent<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

private:
    friend struct ScrollbarFields;
    void Set(float v, bool notify);
    void FromPointer(const PointerEventData& e);
    float value_ = 0.0f;
};

struct DropdownOption {
    std::string text;
    std::string image;  // sprite name
};

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
public:
    std::vector<DropdownOption> options;
    Ref<Text> captionText;
    UIEvent<int> onValueChanged;

    int value() const { return value_; }
    void SetValue(int v);  // clamped to the options; listeners hear a change
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<DropdownOption>& more);
    void ClearOptions();
    void RefreshShownValue();

    // The list of options: open after a click, closed by a choice or cancel.
    bool isExpanded() const { return expanded_; }
    void Show();
    void Hide() { expanded_ = false; }
    // Picks an option of the open list, as a user would.
    void Choose(int index);

    void Start() override { RefreshShownValue(); }
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    void OnCancel(BaseEventData&) override { Hide(); }

private:
    friend struct DropdownFields;
    void Set(int v, bool notify);
    int value_ = 0;
    bool expanded_ = false;
};

enum class ContentType {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8
};

// The on-screen keyboard, stand-in: opened by an input field on a touch device; a test or front end finishes it.
class TouchScreenKeyboard {
public:
    enum class Status { Visible = 0, Done = 1, Canceled = 2, LostFocus = 3 };

    static std::shared_ptr<TouchScreenKeyboard> Open(std::string text, ContentType type = ContentType::Standard);
    static bool isSupported() { return true; }
    // The keyboard of the current world, or nullptr.
    static std::shared_ptr<TouchScreenKeyboard> current();

    std::string text;
    ContentType type = ContentType::Standard;
    Status status() const { return status_; }
    bool active() const { return status_ == Status::Visible; }
    void Done(std::string finalText) {
        text = std::move(finalText);
        status_ = Status::Done;
    }
    void Cancel() { status_ = Status::Canceled; }

private:
    Status status_ = Status::Visible;
};

class InputField : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    int characterLimit = 0;  // 0: none
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    bool useTouchKeyboard = true;  // a click opens the on-screen keyboard
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;
    UIEvent<std::string> onSubmit;

    void Update() override;

    const std::string& text() const { return text_; }
    // Filtered by the content type and cut to the character limit; listeners hear a change.
    void SetText(std::string t);
    void SetTextWithoutNotify(std::string t);
    // Typing at the end of the text while focused.
    void Type(std::string_view characters);
    void Backspace();

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();  // ends the edit: onEndEdit

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;

    std::string Filter(std::string_view t) const;

private:
    friend struct InputFieldFields;
    void Set(std::string t, bool notify);
    void Refresh();
    std::string text_;
    bool focused_ = false;
    std::shared_ptr<TouchScreenKeyboard> keyboard_;
};

// A view onto content bigger than it: normalized position 0..1 per axis (0 left / bottom).
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // its own RectTransform when null
    bool horizontal = true;
    bool vertical = true;
    float scrollSensitivity = 1.0f;
    UIEvent<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
    Vector2 velocity;
    void StopMovement() { velocity = Vector2::zero(); }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

private:
    Vector2 Slack() const;  // content size minus view size, per axis (>= 0)
    Vector2 stored_ = {0.0f, 1.0f};
    bool dragging_ = false;
};

}  // namespace sortie::engine
