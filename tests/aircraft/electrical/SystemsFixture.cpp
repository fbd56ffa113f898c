/*
 * Registers PowerProbe and its PowerSourceUpdate method, so messages sent by name reach it.
 */
#include "tests/aircraft/electrical/SystemsFixture.h"

#include "engine/core/Register.h"

SORTIE_REGISTER_AS(sortie::test::PowerProbe, "PowerProbe") {
    c.Method("PowerSourceUpdate", &sortie::test::PowerProbe::PowerSourceUpdate);
}
