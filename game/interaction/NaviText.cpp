/*
 * Narrates lines one at a time, with a voice and an optional picture. SlowUpdate, repeated by a
 * timer, ages the current line and, once it has run out, hands the next queued text to showText,
 * which restarts the age and works out the new duration. OnGUI only draws the state these two
 * leave behind. Texts and pictures share the index multi_text_counter, so their order must match.
 */
#include "game/interaction/NaviText.h"

#include <cmath>
#include <cstddef>

#include "engine/audio/AudioSource.h"
#include "engine/core/Register.h"
#include "engine/math/Color.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/Utf8.h"
#include "engine/ui/ImmediateGUI.h"
#include "game/foundation/Utils.h"

namespace sortie {

void NaviText::Start() {
    // The flag is static, so this lets the banner show for every NaviText.
    isActive = true;
    InvokeRepeating("SlowUpdate", 0.0f, kTickSeconds);
}

void NaviText::showText(const std::string& text) {
    if (!isActive) return;
    counter = 0;
    textToDisplay = text;
    isDisplaying = true;
    // Based on characters rather than bytes, so accented or non-Latin text does not stay longer
    // for its encoding.
    delayTime = delayFactor * static_cast<float>(engine::Utf8::Length(text));
    if (auto* voice = GetComponent<engine::AudioSource>()) {
        voice->Stop();
        voice->Play();
    }
}

void NaviText::showTexts(const std::vector<std::string>& texts) {
    multi_texts = texts;
}

// Shows nothing by itself; a picture is chosen when SlowUpdate starts the next queued line.
void NaviText::showGUIs(const std::vector<std::string>& textures) {
    multi_textures = textures;
    isEnabledTextures = true;
}

void NaviText::disableTextures() {
    isEnabledTextures = false;
    // Cleared so that enabling pictures again does not bring back the old one.
    textureToDisplay.clear();
}

void NaviText::GamePause() {
    isPaused = true;
}

void NaviText::GameResume() {
    isPaused = false;
}

void NaviText::SlowUpdate() {
    // A paused narrator drops its line; the queue waits for the resume.
    if (isPaused) {
        isDisplaying = false;
        return;
    }
    bool free = true;
    if (isDisplaying) {
        ++counter;
        // The comparison is strict: 20 characters at a factor of 0.5 give 10 ticks, and the line
        // ends on the 11th, after about 1.65 s.
        if (delayTime < static_cast<float>(counter)) {
            isDisplaying = false;
            counter = 0;
        } else {
            free = false;
        }
    }
    if (multi_texts.empty()) return;
    const auto next = static_cast<std::size_t>(multi_text_counter);
    // Runs on the tick after the last text was started, while that line may still be showing; the
    // index returns to 0 for the next queue.
    if (next >= multi_texts.size()) {
        multi_texts.clear();
        multi_text_counter = 0;
        return;
    }
    if (!free) return;
    // While isActive is false the text is dropped, yet the index still moves on.
    showText(multi_texts[next]);
    // If there are fewer pictures than texts, the last picture chosen stays.
    if (isEnabledTextures && next < multi_textures.size()) textureToDisplay = multi_textures[next];
    ++multi_text_counter;
}

void NaviText::OnGUI() {
    if (!isDisplaying || !isActive) return;
    const auto w = static_cast<float>(engine::Screen::width());
    const auto h = static_cast<float>(engine::Screen::height());
    const engine::Rect area(viewPort.x * w, viewPort.y * h, viewPort.width * w, viewPort.height * h);
    Utils::DrawOutline(area, textToDisplay, engine::Color(0.0f, 0.0f, 0.0f, 1.0f),
                       engine::Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f));
    if (isEnabledTextures && !multi_textures.empty() && !textureToDisplay.empty())
        engine::GUI::DrawTexture(engine::Rect(0.0f, 0.0f, w, h), textureToDisplay);
}

}  // namespace sortie

using sortie::NaviText;
SORTIE_REGISTER(NaviText) {
    c.Field("delayFactor", &NaviText::delayFactor);
    c.Field("multi_textures", &NaviText::multi_textures);
    c.Field("isEnabledTextures", &NaviText::isEnabledTextures);
    c.Method("showText", &NaviText::showText);
    c.Method("showTexts", &NaviText::showTexts);
    c.Method("showGUIs", &NaviText::showGUIs);
    c.Method("disableTextures", &NaviText::disableTextures);
    c.Method("GamePause", &NaviText::GamePause);
    c.Method("GameResume", &NaviText::GameResume);
    c.Method("SlowUpdate", &NaviText::SlowUpdate);
    c.Method("OnGUI", &NaviText::OnGUI);
}
