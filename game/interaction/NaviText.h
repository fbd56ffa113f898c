#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"

namespace sortie {

// The narrator banner: one outlined line at a time, shown for a number of 0.15 s ticks that grows with its length,
// optionally played from a queue with a full-screen picture per line.
class NaviText : public engine::Component {
public:
    static constexpr float kTickSeconds = 0.15f;

    // The banner may show; kept across scenes.
    static inline bool isActive = true;

    float delayFactor = 0.5f;                       // ticks per character
    engine::Rect viewPort{0.0f, 0.0f, 1.0f, 0.3f};  // screen fractions, from the top left

    std::string textToDisplay;
    bool isDisplaying = false;
    int counter = 0;         // ticks of the current line so far
    float delayTime = 0.0f;  // ticks the current line may stay

    std::vector<std::string> multi_texts;     // the queue; empty for none
    int multi_text_counter = 0;               // next queue index
    std::vector<std::string> multi_textures;  // picture names, index-aligned with the queue
    bool isEnabledTextures = false;
    std::string textureToDisplay;

    bool isPaused = false;

    void Start() override;

    // Narrates one line now (dropped while the banner is hidden).
    void showText(const std::string& text);
    // Replaces the queue; the queue index is kept, so a queue given while another runs continues at that index.
    void showTexts(const std::vector<std::string>& texts);
    void showGUIs(const std::vector<std::string>& textures);
    void disableTextures();
    void GamePause();
    void GameResume();

    // One narrator tick, run every kTickSeconds.
    void SlowUpdate();
    void OnGUI();
};

}  // namespace sortie
