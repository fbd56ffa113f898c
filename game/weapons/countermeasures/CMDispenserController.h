#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sortie {

class MultipleGunShootManager;

// Drops chaff, flares or both from two gun stations outside the weapons manager's list; the stations' own rates
// and counts decide whether a shot leaves.
class CMDispenserController : public engine::Component {
public:
    enum class Mode { BOTH = 0, CHAFF = 1, FLARE = 2 };

    engine::Ref<MultipleGunShootManager> chaffDispenser;
    engine::Ref<MultipleGunShootManager> flareDispenser;
    Mode mode = Mode::BOTH;
    int chaff_Counter = 0;
    int flare_counter = 0;

    void Start() override;
    void Trigger();

private:
    void CopyCounts();
};

}  // namespace sortie
