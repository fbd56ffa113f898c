#pragma once

#include <functional>
#include <utility>

#include "engine/input/InputSystem.h"

namespace sortie::engine {

// Input written by code each frame: a scripted pilot, a test, or a front end's bridge.
class InputScript : public InputSource {
public:
    using Step = std::function<void(double time, InputFrame& frame)>;
    explicit InputScript(Step step) : step_(std::move(step)) {}
    void Poll(double time, InputFrame& frame) override {
        if (step_) step_(time, frame);
    }

private:
    Step step_;
};

}  // namespace sortie::engine
