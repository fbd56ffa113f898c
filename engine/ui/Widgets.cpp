/*
 * Implements the behaviour of the interactive widgets: buttons, toggles, sliders, scrollbars,
 * dropdowns, input fields and scroll views. Pointer and submit handlers check the state of the
 * widget and then go through the same setters that code uses. A setter brings the value into
 * range, stops if nothing changed, stores it, and then invokes the change event unless asked to be
 * silent. Toggles also coordinate through their group, and input fields share an on-screen
 * keyboard with the world's UISystem. The last part binds content keys to the fields, including
 * private ones reached through small friend structs.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Register.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/EnumField.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"

namespace sortie::engine {

namespace detail {
// Replaces whatever calls the event had. The reads after each check assume that it held, so Fail
// must not return.
void ReadPersistentCalls(const nlohmann::json& j, std::vector<PersistentCall>& out, FieldReader& r) {
    if (!j.is_array()) r.Fail("expected a list of calls [{\"target\": {\"ref\": ...}, \"method\": ...}]");
    out.clear();
    out.resize(j.size());  // sized first: references bind into the elements later
    for (std::size_t i = 0; i < j.size(); ++i) {
        FieldScope s(r, i);
        const auto& c = j[i];
        if (!c.is_object() || !c.contains("method") || !c["method"].is_string())
            r.Fail("expected {\"target\", \"method\"}");
        out[i].method = c["method"].get<std::string>();
        if (c.contains("target")) {
            FieldScope t(r, "target");
            ReadField(c["target"], out[i].target, r);
        }
        // Without an argument the Value stays none, which is how UIEvent::Invoke knows to pass the
        // event's own value instead.
        if (c.contains("argument")) {
            const auto& a = c["argument"];
            // Integers are tested before numbers in general, since is_number is true for both: 3
            // is kept as an int and 3.0 as a float.
            if (a.is_boolean())
                out[i].argument = a.get<bool>();
            else if (a.is_number_integer())
                out[i].argument = a.get<int>();
            else if (a.is_number())
                out[i].argument = a.get<float>();
            else if (a.is_string())
                out[i].argument = a.get<std::string>();
            else
                r.Fail("an argument is a number, a string or true/false");
        }
    }
}
}  // namespace detail

// Selectable.
bool Selectable::IsInteractable() const {
    return interactable && ui::GroupsAllowInteraction(gameObject());
}

// Only asks the event system; selected_ is set in OnSelect, not here. Without a current event
// system nothing happens.
void Selectable::Select() {
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
}
// Only the left button is tracked, so releasing another button while the left one is held does not
// clear the flag.
void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    pointerDown_ = true;
}
void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    pointerDown_ = false;
}
void Selectable::OnSelect(BaseEventData&) {
    selected_ = true;
}
void Selectable::OnDeselect(BaseEventData&) {
    selected_ = false;
}

// Button.
void Button::Press() {
    // The check sits here because clicks, submits and the registered "Press" method all come this
    // way.
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}
void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    Press();
}
void Button::OnSubmit(BaseEventData&) {
    Press();
}

// Toggle.
void Toggle::OnEnable() {
    // A toggle that is already on when it joins switches the others in the group off, but without
    // events, since enabling is not a user's choice.
    if (ToggleGroup* g = group.get()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this, false);
    }
}

// A disabled toggle leaves the group, so it no longer counts among the group's active toggles.
void Toggle::OnDisable() {
    if (ToggleGroup* g = group.get()) g->UnregisterToggle(this);
}

// The state is stored before anyone is told, so a listener reads the new value. The group comes
// before the toggle's own event: when B replaces A, listeners hear A's false first and then B's
// true.
void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group.get();
    // The last toggle on in a group without switch-off stays on.
    if (!on && g != nullptr && isActiveAndEnabled() && !g->CanSwitchOff(this)) return;
    isOn_ = on;
    // The graphic is the mark that shows the state, so it is switched even when the change is
    // silent.
    if (graphic) graphic->SetEnabled(on);
    if (on && g != nullptr && isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
// The silence extends to the group: toggles switched off by this change do not invoke their events
// either.
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

// The interactable check belongs to the input handlers. Code that calls SetIsOn can change a
// toggle the user cannot.
void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnSubmit(BaseEventData&) {
    if (IsActive() && IsInteractable()) SetIsOn(!isOn_);
}

// A toggle that is already listed is not added again, so registering twice does no harm.
void ToggleGroup::RegisterToggle(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.emplace_back(t);
}

// Also sweeps out references whose toggle is gone.
void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.get() == t; });
}

// Switches the others off by writing isOn_ directly. Going through Set would ask the group whether
// each may switch off, which is not in question when another toggle has just taken over.
void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    for (const auto& r : toggles_) {
        Toggle* t = r.get();
        if (t == nullptr || t == on || !t->isOn_) continue;
        t->isOn_ = false;
        if (t->graphic) t->graphic->SetEnabled(false);
        if (notify) t->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

// Gives the toggles in the order they registered, skipping dead references.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : toggles_)
        if (r && r->isOn()) out.push_back(r.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool keep = allowSwitchOff;
    // Set refuses to switch off a toggle that the group must keep on, so switching off is allowed
    // for the length of the loop and the old setting is put back afterwards.
    allowSwitchOff = true;
    for (const auto& r : toggles_)
        if (r) r->Set(false, notify);
    allowSwitchOff = keep;
}

// Slider.
float Slider::Clean(float v) const {
    // The bounds are sorted first, so a slider with its minimum above its maximum still clamps:
    // with 10 and 0, a value of 12 becomes 10.
    v = Mathf::Clamp(v, std::min(min_, max_), std::max(min_, max_));
    return whole_ ? Mathf::Round(v) : v;  // halves to even
}

// The comparison uses the cleaned value, so pushing a slider further past its end invokes nothing.
// Listeners receive the cleaned value, not the one asked for.
void Slider::Set(float v, bool notify) {
    const float clean = Clean(v);
    if (clean == value_) return;
    value_ = clean;
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}
// The bound is stored first, then the present value is cleaned against it. Raising the minimum to
// 5 with the value at 2 moves the value to 5 and invokes the event.
void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
}
void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
}
void Slider::SetWholeNumbers(bool w) {
    whole_ = w;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // A range with practically equal ends has no meaningful fraction, so it reports 0.
    return Mathf::Approximately(min_, max_) ? 0.0f : Mathf::InverseLerp(min_, max_, value_);
}

// The result still goes through Clean: 0.26 on a whole-number range of 0 to 10 gives 2.6, which is
// stored as 3.
void Slider::SetNormalizedValue(float n) {
    SetValue(Mathf::Lerp(min_, max_, n));
}

void Slider::FromPointer(const PointerEventData& e) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (rt == nullptr) return;
    const Rect r = rt->screenRect();
    float n = 0.0f;
    switch (direction) {
        case SliderDirection::LeftToRight:
            n = r.width > 0.0f ? (e.position.x - r.x) / r.width : 0.0f;
            break;
        case SliderDirection::RightToLeft:
            n = r.width > 0.0f ? 1.0f - (e.position.x - r.x) / r.width : 0.0f;
            break;
        case SliderDirection::BottomToTop:
            n = r.height > 0.0f ? (e.position.y - r.y) / r.height : 0.0f;
            break;
        case SliderDirection::TopToBottom:
            n = r.height > 0.0f ? 1.0f - (e.position.y - r.y) / r.height : 0.0f;
            break;
    }
    // Clamped because a drag may run beyond the rect; the slider then stays at its end.
    SetNormalizedValue(Mathf::Clamp01(n));
}

// The base call keeps the pressed state up to date, even when the slider cannot be used. The value
// jumps to the pointer on the press itself, before any drag.
void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == InputButton::Left && IsActive() && IsInteractable()) FromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button == InputButton::Left && IsActive() && IsInteractable()) FromPointer(e);
}

// Scrollbar.
void Scrollbar::Set(float v, bool notify) {
    float clean = Mathf::Clamp01(v);
    // n steps make n - 1 intervals. With 5 steps, 0.3 * 4 = 1.2 rounds to 1 and gives 0.25. With 0
    // or 1 steps the value is continuous.
    if (numberOfSteps > 1) {
        const float steps = static_cast<float>(numberOfSteps - 1);
        clean = Mathf::Round(clean * steps) / steps;
    }
    if (clean == value_) return;
    value_ = clean;
    if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetValue(float v) {
    Set(v, true);
}
void Scrollbar::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Scrollbar::FromPointer(const PointerEventData& e) {
    const RectTransform* rt = GetComponent<RectTransform>();
    if (rt == nullptr) return;
    const Rect r = rt->screenRect();
    const bool across = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const float length = across ? r.width : r.height;
    // The handle's centre follows the pointer within the part of the track it can travel.
    const float travel = length * (1.0f - Mathf::Clamp01(size));
    // A handle as long as the track has nowhere to go, and the division below needs a travel above
    // 0.
    if (travel <= 0.0f) return;
    const float along = across ? e.position.x - r.x : e.position.y - r.y;
    // Half the handle is taken off so that its centre is what follows. With length 100 and size
    // 0.2 the travel is 80, and a pointer at 50 gives (50 - 10) / 80 = 0.5. Values outside 0 to 1
    // are clamped in Set.
    float n = (along - length * Mathf::Clamp01(size) * 0.5f) / travel;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) n = 1.0f - n;
    SetValue(n);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button == InputButton::Left && IsActive() && IsInteractable()) FromPointer(e);
}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (e.button == InputButton::Left && IsActive() && IsInteractable()) FromPointer(e);
}

// Dropdown.
void Dropdown::Set(int v, bool notify) {
    // The empty list is handled apart because std::clamp requires an upper bound that is not below
    // the lower one, and here it would be -1.
    const int clean = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (clean == value_) return;
    value_ = clean;
    // The caption is updated before the event, so listeners see it match the new value.
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int v) {
    Set(v, true);
}
void Dropdown::SetValueWithoutNotify(int v) {
    Set(v, false);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts)
        options.push_back({t, {}});
    // The value does not change, but the option it points at may have only now come into being, as
    // with value 0 in a list that was empty.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<DropdownOption>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

// Goes back to index 0 and an empty caption without invoking onValueChanged.
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

// Has to be called after options are edited directly. An index outside the list shows an empty
// caption.
void Dropdown::RefreshShownValue() {
    if (Text* caption = captionText.get())
        caption->text = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_].text : "";
}

void Dropdown::Show() {
    if (IsActive() && IsInteractable()) expanded_ = true;
}

// Works only while the list is open. It closes before the value is set, so a listener finds the
// list closed; choosing the current option closes it without an event.
void Dropdown::Choose(int index) {
    if (!expanded_) return;
    expanded_ = false;
    SetValue(index);
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    if (expanded_)
        Hide();
    else
        Show();
}

void Dropdown::OnSubmit(BaseEventData&) {
    Show();
}

// On-screen keyboard.
std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::Open(std::string text, ContentType type) {
    auto k = std::make_shared<TouchScreenKeyboard>();
    k->text = std::move(text);
    k->type = type;
    // The world's system shares ownership and replaces the keyboard it held before. Without a
    // current world the caller still gets a keyboard, but current() will not find it.
    if (World* w = World::Current()) UISystem::Of(*w).keyboard = k;
    return k;
}

std::shared_ptr<TouchScreenKeyboard> TouchScreenKeyboard::current() {
    World* w = World::Current();
    return w ? UISystem::Of(*w).keyboard : nullptr;
}

// Input field.
std::string InputField::Filter(std::string_view t) const {
    // The sign and point rules look at what has been kept so far, not at the position in the
    // input. For an integer, " -5" becomes "-5" because the space was dropped, and "1-2" becomes
    // "12". For a decimal, "1.2.3" becomes "1.23".
    std::string out;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char ch = t[i];
        // The cast is needed because the character functions are undefined for negative char
        // values, which bytes of non-ASCII text can be.
        const bool digit = std::isdigit(static_cast<unsigned char>(ch)) != 0;
        const bool alpha = std::isalpha(static_cast<unsigned char>(ch)) != 0;
        bool keep = true;
        switch (contentType) {
            case ContentType::IntegerNumber:
                keep = digit || (ch == '-' && out.empty());
                break;
            case ContentType::DecimalNumber:
                keep = digit || (ch == '-' && out.empty()) || (ch == '.' && out.find('.') == std::string::npos);
                break;
            case ContentType::Alphanumeric:
                keep = digit || alpha;
                break;
            case ContentType::Pin:
                keep = digit;
                break;
            case ContentType::Name:
                keep = alpha || ch == ' ' || ch == '\'' || ch == '-';
                break;
            case ContentType::EmailAddress:
                keep = ch != ' ' && ch != '\n';
                break;
            default:
                keep = ch != '\n';  // one line
                break;
        }
        if (keep) out.push_back(ch);
    }
    // The limit counts code points, and 0 or less means none. The inner loop takes the
    // continuation bytes along with their lead byte: a limit of 2 on "éab" keeps "éa", which is 3
    // bytes.
    if (characterLimit > 0) {
        // Cut at a code-point boundary.
        std::size_t bytes = 0;
        int chars = 0;
        while (bytes < out.size() && chars < characterLimit) {
            ++bytes;
            while (bytes < out.size() && (static_cast<unsigned char>(out[bytes]) & 0xC0) == 0x80)
                ++bytes;
            ++chars;
        }
        out.resize(bytes);
    }
    return out;
}

// Only the shown text is masked; text_ keeps the real characters, and the events pass those on.
// The placeholder shows only while the field is empty.
void InputField::Refresh() {
    if (Text* t = textComponent.get())
        t->text = contentType == ContentType::Password || contentType == ContentType::Pin
                      ? std::string(text_.size(), '*')
                      : text_;
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

// Filtering comes before the comparison, so a rejected character leaves the text as it was and
// causes no event. The shown text is refreshed before listeners run.
void InputField::Set(std::string t, bool notify) {
    std::string clean = Filter(t);
    if (clean == text_) return;
    text_ = std::move(clean);
    Refresh();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string t) {
    Set(std::move(t), true);
}
void InputField::SetTextWithoutNotify(std::string t) {
    Set(std::move(t), false);
}

// Characters go to the end, and the joined text is filtered as a whole, so the length limit and
// the sign rule see what was there before.
void InputField::Type(std::string_view characters) {
    if (!focused_ || readOnly) return;
    Set(text_ + std::string(characters), true);
}

void InputField::Backspace() {
    if (!focused_ || readOnly || text_.empty()) return;
    std::string t = text_;
    t.pop_back();
    while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80)
        t.pop_back();
    Set(std::move(t), true);
}

// A read-only field can take focus but opens no keyboard. The keyboard starts with the field's
// present text.
void InputField::ActivateInputField() {
    if (!IsActive() || !IsInteractable()) return;
    focused_ = true;
    if (useTouchKeyboard && !readOnly) keyboard_ = TouchScreenKeyboard::Open(text_, contentType);
}

void InputField::DeactivateInputField() {
    // Makes onEndEdit fire once per focus, even when several paths try to end the same edit.
    if (!focused_) return;
    focused_ = false;
    // Focus and keyboard are released before the event, so a listener may activate the field again
    // without having that undone here.
    keyboard_.reset();
    onEndEdit.Invoke(text_);
}

// The keyboard is polled: nothing reaches the field until its status says that it was finished or
// left.
void InputField::Update() {
    if (!keyboard_) return;
    if (keyboard_->status() == TouchScreenKeyboard::Status::Done) {
        // Moved out first, so keyboard_ is already empty while the listeners below run, and the
        // text stays alive in k. Listeners hear the text change first, then the submit, then the
        // end of editing.
        auto k = std::move(keyboard_);
        SetText(k->text);
        onSubmit.Invoke(text_);
        DeactivateInputField();
    } else if (keyboard_->status() == TouchScreenKeyboard::Status::Canceled ||
               keyboard_->status() == TouchScreenKeyboard::Status::LostFocus) {
        // The keyboard's text is not taken over: the field keeps what it had, and only onEndEdit
        // fires.
        DeactivateInputField();
    }
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button == InputButton::Left) ActivateInputField();
}

// The same input starts and ends an edit, depending on whether the field has focus.
void InputField::OnSubmit(BaseEventData&) {
    if (focused_) {
        onSubmit.Invoke(text_);
        DeactivateInputField();
    } else {
        ActivateInputField();
    }
}

// Losing the selection ends the edit. onSubmit does not fire on this path.
void InputField::OnDeselect(BaseEventData& e) {
    Selectable::OnDeselect(e);
    DeactivateInputField();
}

// Scroll view.
Vector2 ScrollRect::Slack() const {
    // The slack is how far the content overhangs the view on each axis. Content of 300 by 500 in a
    // view of 200 by 200 gives (100, 300); an axis where the content fits gives 0. Without a
    // viewport the scroll view's own box is used.
    const RectTransform* c = content.get();
    const RectTransform* v = viewport ? viewport.get() : GetComponent<RectTransform>();
    if (c == nullptr || v == nullptr) return Vector2::zero();
    const Rect cr = c->rect(), vr = v->rect();
    return {std::max(0.0f, cr.width - vr.width), std::max(0.0f, cr.height - vr.height)};
}

// x is 0 at the left and y is 1 at the top. With a vertical slack of 300 and the content moved up
// by 75, y is 1 - 0.25 = 0.75. An axis with nothing to scroll reports the position last stored for
// it.
Vector2 ScrollRect::normalizedPosition() const {
    const RectTransform* c = content.get();
    const Vector2 slack = Slack();
    if (c == nullptr) return stored_;
    // Content anchored at the view's top left: x runs left as it scrolls right, y runs up as it scrolls down.
    return {slack.x > 0.0f ? Mathf::Clamp01(-c->anchoredPosition.x / slack.x) : stored_.x,
            slack.y > 0.0f ? Mathf::Clamp01(1.0f - c->anchoredPosition.y / slack.y) : stored_.y};
}

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
    // Has to be read before stored_ changes, because normalizedPosition falls back on stored_, and
    // the comparison at the end would miss the change.
    const Vector2 before = normalizedPosition();
    const Vector2 clean(Mathf::Clamp01(p.x), Mathf::Clamp01(p.y));
    stored_ = clean;
    if (RectTransform* c = content.get()) {
        const Vector2 slack = Slack();
        // Each axis moves only if it is enabled and has slack. These are the inverses of the
        // formulas in normalizedPosition.
        if (horizontal && slack.x > 0.0f) c->anchoredPosition.x = -clean.x * slack.x;
        if (vertical && slack.y > 0.0f) c->anchoredPosition.y = (1.0f - clean.y) * slack.y;
    }
    if (normalizedPosition() != before) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    // Only a left-button drag that began here sets the flag, and OnDrag ignores movement without
    // it.
    if (e.button != InputButton::Left || !isActiveAndEnabled()) return;
    dragging_ = true;
    StopMovement();
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* c = content.get();
    if (!dragging_ || c == nullptr) return;
    // The pointer's movement is divided by the screen scale to get the content's own units: at
    // scale 2, 10 pixels move it by 5. The clamps keep the content's edges from being pulled
    // inside the view, and with no slack they hold the axis at 0.
    const Vector2 scale = c->screenScale();
    const Vector2 before = normalizedPosition();
    const Vector2 slack = Slack();
    if (horizontal && scale.x != 0.0f)
        c->anchoredPosition.x = Mathf::Clamp(c->anchoredPosition.x + e.delta.x / scale.x, -slack.x, 0.0f);
    if (vertical && scale.y != 0.0f)
        c->anchoredPosition.y = Mathf::Clamp(c->anchoredPosition.y + e.delta.y / scale.y, 0.0f, slack.y);
    // Unscaled time keeps the speed right when game time is slowed or paused. A frame without
    // elapsed time leaves the old velocity instead of dividing by 0.
    const float dt = world().unscaledDeltaTime();
    if (dt > 0.0f) velocity = e.delta / dt;
    if (normalizedPosition() != before) onValueChanged.Invoke(normalizedPosition());
}

// The velocity from the last drag step is left as it is.
void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

// Content fields of the private values.
struct ToggleFields {
    // Access is checked where a member pointer is formed, so these friend structs form it and the
    // registrations below can use it freely.
    static bool Toggle::*on() { return &Toggle::isOn_; }
};
struct SliderFields {
    static float Slider::*min() { return &Slider::min_; }
    static float Slider::*max() { return &Slider::max_; }
    static bool Slider::*whole() { return &Slider::whole_; }
    static float Slider::*value() { return &Slider::value_; }
};
struct ScrollbarFields {
    static float Scrollbar::*value() { return &Scrollbar::value_; }
};
struct DropdownFields {
    static int Dropdown::*value() { return &Dropdown::value_; }
};
struct InputFieldFields {
    static std::string InputField::*text() { return &InputField::text_; }
};

// The enum readers have to come before the registrations that bind fields of these types.
template <>
struct FieldTraits<SliderDirection> {
    static void Read(const nlohmann::json& j, SliderDirection& out, FieldReader& r) {
        static const std::pair<const char*, SliderDirection> kNames[] = {{"LeftToRight", SliderDirection::LeftToRight},
                                                                         {"RightToLeft", SliderDirection::RightToLeft},
                                                                         {"BottomToTop", SliderDirection::BottomToTop},
                                                                         {"TopToBottom", SliderDirection::TopToBottom}};
        detail::ReadEnumByName(j, out, r, kNames);
    }
};
template <>
struct FieldTraits<ContentType> {
    static void Read(const nlohmann::json& j, ContentType& out, FieldReader& r) {
        static const std::pair<const char*, ContentType> kNames[] = {{"Standard", ContentType::Standard},
                                                                     {"Autocorrected", ContentType::Autocorrected},
                                                                     {"IntegerNumber", ContentType::IntegerNumber},
                                                                     {"DecimalNumber", ContentType::DecimalNumber},
                                                                     {"Alphanumeric", ContentType::Alphanumeric},
                                                                     {"Name", ContentType::Name},
                                                                     {"EmailAddress", ContentType::EmailAddress},
                                                                     {"Password", ContentType::Password},
                                                                     {"Pin", ContentType::Pin}};
        detail::ReadEnumByName(j, out, r, kNames);
    }
};

// Describes the entries of a Dropdown's options list, so it stands before the registration that
// uses them.
SORTIE_RECORD(DropdownOption) {
    c.Field("text", &DropdownOption::text);
    c.Field("image", &DropdownOption::image);
}

SORTIE_REGISTER(Selectable) {
    c.Field("interactable", &Selectable::interactable);
    c.Field("targetGraphic", &Selectable::targetGraphic);
}
SORTIE_REGISTER(Button) {
    c.Base<Selectable>();
    c.Field("onClick", &Button::onClick);
    // Registered by name, so a call stored in content can press the button, subject to the same
    // checks as a click.
    c.Method("Press", &Button::Press);
}
SORTIE_REGISTER(Toggle) {
    c.Base<Selectable>();
    // A member pointer writes isOn_ without passing through Set, so loading invokes no event;
    // OnEnable brings the group into line.
    c.Field("isOn", ToggleFields::on());
    c.Field("group", &Toggle::group);
    c.Field("graphic", &Toggle::graphic);
    c.Field("onValueChanged", &Toggle::onValueChanged);
}
SORTIE_REGISTER(ToggleGroup) {
    c.Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
}
SORTIE_REGISTER(Slider) {
    c.Base<Selectable>();
    // Bound straight to the members, so a loaded value is not clamped against a range that has
    // only been read in part.
    c.Field("minValue", SliderFields::min());
    c.Field("maxValue", SliderFields::max());
    c.Field("wholeNumbers", SliderFields::whole());
    c.Field("value", SliderFields::value());
    c.Field("direction", &Slider::direction);
    c.Field("onValueChanged", &Slider::onValueChanged);
}
SORTIE_REGISTER(Scrollbar) {
    c.Base<Selectable>();
    c.Field("value", ScrollbarFields::value());
    c.Field("size", &Scrollbar::size);
    c.Field("numberOfSteps", &Scrollbar::numberOfSteps);
    c.Field("direction", &Scrollbar::direction);
    c.Field("onValueChanged", &Scrollbar::onValueChanged);
}
SORTIE_REGISTER(Dropdown) {
    c.Base<Selectable>();
    c.Field("options", &Dropdown::options);
    c.Field("value", DropdownFields::value());
    c.Field("captionText", &Dropdown::captionText);
    c.Field("onValueChanged", &Dropdown::onValueChanged);
}
SORTIE_REGISTER(InputField) {
    c.Base<Selectable>();
    c.Field("text", InputFieldFields::text());
    c.Field("characterLimit", &InputField::characterLimit);
    c.Field("contentType", &InputField::contentType);
    c.Field("readOnly", &InputField::readOnly);
    c.Field("useTouchKeyboard", &InputField::useTouchKeyboard);
    c.Field("textComponent", &InputField::textComponent);
    c.Field("placeholder", &InputField::placeholder);
    c.Field("onValueChanged", &InputField::onValueChanged);
    c.Field("onEndEdit", &InputField::onEndEdit);
    c.Field("onSubmit", &InputField::onSubmit);
}
// Registered without Selectable as a base; its drag handling checks isActiveAndEnabled, not an
// interactable flag.
SORTIE_REGISTER(ScrollRect) {
    c.Field("content", &ScrollRect::content);
    c.Field("viewport", &ScrollRect::viewport);
    c.Field("horizontal", &ScrollRect::horizontal);
    c.Field("vertical", &ScrollRect::vertical);
    c.Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    c.Field("onValueChanged", &ScrollRect::onValueChanged);
}

}  // namespace sortie::engine
