/*
 * Start sets a timer that calls Blink by name; each call paints the text and then flips `toggle`,
 * so a full cycle takes two delays, 0.5 s at the default.
 */
#include "game/foundation/TextBlinking.h"

#include "engine/core/Register.h"

namespace sortie {

void TextBlinking::Start() {
    InvokeRepeating("Blink", delay, delay);
}

void TextBlinking::Blink() {
    if (text) text->color = toggle ? engine::Color(0, 0, 0, 0) : engine::Color(1, 0, 0, 1);
    toggle = !toggle;
}

}  // namespace sortie

using sortie::TextBlinking;
SORTIE_REGISTER(TextBlinking) {
    c.Field("delay", &TextBlinking::delay);
    c.Field("text", &TextBlinking::text);
    c.Field("toggle", &TextBlinking::toggle);
    c.Method("Blink", &TextBlinking::Blink);
}
