/*
 * Binds the symbol's fields to their content names; `template` is a C++ keyword, hence template_.
 */
#include "game/interaction/map/MapSymbolText.h"

#include "engine/core/Register.h"

using sortie::MapSymbolText;
SORTIE_REGISTER(MapSymbolText) {
    c.Field("myText", &MapSymbolText::myText);
    c.Field("template", &MapSymbolText::template_);
    c.Field("mySide", &MapSymbolText::mySide);
}
